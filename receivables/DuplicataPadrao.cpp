// The standard duplicata of the invoices in key 8: one page per title with two copies, shown
// by the e-document console when no customer-specific duplicata routine is configured.
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using report::BandKind;

namespace {

// The selection of one branch: the invoice through the relation row (1), or through the
// invoice's order when the relation names no invoice (2).
std::string selecao(bool peloPedido) {
    // The branch through the order takes the invoice's total in place of the title's value. A
    // title of 300 whose order led to an invoice of 100 shows 100, both in figures and in words.
    const std::string valor = peloPedido ? "n.VALOR_TOTAL" : "t.VALOR";
    // Both branches must yield the same columns in the same order, since criaDuplicata joins them
    // with UNION; they differ only in the value and in the join to the invoice. The aliases are
    // the field names the layout binds, so renaming one here means changing it there too. The
    // joins are inner: a title without a collection species, a customer or a company gives no row,
    // although nothing of the species is selected.
    return std::string("SELECT e.RAZAO_SOCIAL EMPRESA, e.ENDERECO || ' ' || e.NUMERO ENDERECO_EMPRESA,") +
           " e.BAIRRO BAIRRO_EMPRESA,"
           " e.CIDADE || '-' || e.UF || '             Fone ' || e.FONE CIDADE_FONE_EMPRESA,"
           " 'Insc. CNPJ: ' || e.CGC || '             Insc. Est.: ' || e.INSCRICAO CNPJ_INSC_EMPRESA,"
           " n.NOTA_SAIDA NUMERO_FATURA, n.VALOR_TOTAL VALOR_FATURA, t.NUMERO_TITULO NUMERO_DUPLICATA, " +
           valor + " VALOR_DUPLICATA, t.DATA_EMISSAO, t.DATA_VENCIMENTO, t.DESCONTO, t.DATA_DESCONTO,"
           " c.RAZAO_SOCIAL SACADO, c.ENDERECO || ' ' || c.NUMERO ENDERECO, c.CIDADE, c.UF, c.CEP,"
           " c.INSCRICAO_ESTADUAL, KALDO.FORMATA_CNPJ(c.CGC) CNPJ,"
           " '**' || KALDO.EXTENSO(" + valor + ") || '**' VALOR_EXTENSO, e.LOGOTIPO,"
           " 'Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que pagarei à ' ||"
           " e.RAZAO_SOCIAL || '., ou à sua ordem na praça e vencimento acima indicados.' MENSAGEM,"
           " n.SEQUENCIAL_NOTA_SAIDA, t.SEQUENCIAL_TITULO_RECEBER"
           "  FROM KALDO_FIN.TITULO_RECEBER t"
           "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r ON r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER"
           "  JOIN KALDO_FIN.ESPECIE_COBRANCA ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA"
           "  JOIN KALDO_MAT.NOTA_SAIDA n ON " +
           std::string(peloPedido ? "n.SEQUENCIAL_PEDIDO = r.SEQUENCIAL_PEDIDO AND r.SEQUENCIAL_NOTA_SAIDA IS NULL"
                                  : "n.SEQUENCIAL_NOTA_SAIDA = r.SEQUENCIAL_NOTA_SAIDA") +
           "  JOIN KALDO_FIN.CLIENTE c ON c.CODIGO_CLIENTE = n.CODIGO_CLIENTE"
           "  JOIN KALDO_FIS.EMPRESA e ON e.CODIGO_EMPRESA = t.CODIGO_EMPRESA"
           " WHERE KALDO.PERMISSAO_EMPRESA(t.CODIGO_EMPRESA) = 1"
           "   AND n.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 8)";
}

} // namespace

// Prepares the query, its pipeline and the page layout, without opening the query or printing. The
// invoices must be in key 8 of CLAUSULA_IN by the time the query is opened.
void TF_eDocImpressaoBoleto::criaDuplicata() {
    Q_Duplicata = create<data::Query>("Q_Duplicata");
    // UNION drops identical rows, so a title related twice to the same invoice comes out once. The
    // outer SELECT sorts both branches together, by the aliases: customer, then invoice, then due
    // date.
    Q_Duplicata->sql = {"/*PRG# 9070*/ SELECT * FROM (", selecao(false), "UNION", selecao(true),
                        ") ORDER BY SACADO, NUMERO_FATURA, DATA_VENCIMENTO"};
    pipelineDuplicata_ = std::make_unique<report::DatasetPipeline>(*Q_Duplicata);
    auto& r = ppRpDuplicata;
    r.title = "Duplicata";
    r.page = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    // The report holds a plain pointer and pipelineDuplicata_ keeps the ownership, so that member
    // must live as long as the report is used.
    r.pipeline = pipelineDuplicata_.get();
    // One row fills one page: A4 is 297 mm high, less two margins of 6.35 mm leaves 284.3, which
    // holds one band of 280 but not a second.
    auto& d = r.addBand(BandKind::Detail, "ppDetailBand1", 280);
    const char* kValor = "#,0.00;-#,0.00";
    // Each copy owns a slot of 140, half the band. Its lowest labels end at 121 + 4 = 125, so the
    // first copy never reaches the second, which ends at 265.
    for (int via = 0; via < 2; ++via) {
        const double y = via * 140;
        // Appended to the item names to tell the second copy's items from the first's; the field
        // names go without it, as both copies show the same row.
        const std::string s = std::to_string(via + 1);
        // One string serves as field name and, with the copy's suffix, as item name. Positions are
        // relative to the copy, since y is added here. The item is returned so that the caller can
        // still adjust it, as the bold company name does.
        auto campo = [&](const char* nome, double x, double yy, double w, const char* fmt = "") {
            auto& i = d.dataText(std::string(nome) + s, x, y + yy, w, 4.5, nome);
            i.displayFormat = fmt;
            return &i;
        };
        auto rotulo = [&](const std::string& nome, double x, double yy, double w, const std::string& texto) {
            auto& i = d.label(nome + s, x, y + yy, w, 4, texto);
            i.font.size = 7;
            return &i;
        };
        report::Item logo;
        logo.kind = report::ItemKind::Image;
        logo.name = "ppDBImage" + s;
        logo.field = "LOGOTIPO";
        // Items built by hand do not pass through campo or rotulo, so the copy's offset must be
        // added explicitly. The left edge is not set and keeps the default of report::Item.
        logo.top = y;
        logo.width = 30;
        logo.height = 20;
        d.add(logo);
        campo("EMPRESA", 34, 0, 110)->font.bold = true;
        campo("ENDERECO_EMPRESA", 34, 5, 110);
        campo("CIDADE_FONE_EMPRESA", 34, 10, 110);
        campo("CNPJ_INSC_EMPRESA", 34, 15, 110);
        rotulo("lblVia", 160, 0, 30, via == 0 ? "1ª Via" : "2ª Via");
        rotulo("lblEmissao", 145, 8, 30, "DATA DE EMISSÃO:");
        campo("DATA_EMISSAO", 170, 8, 25, "dd/mm/yyyy");
        rotulo("lblFatura", 0, 24, 50, "F A T U R A");
        rotulo("lblValorFatura", 0, 28, 25, "Valor R$");
        campo("VALOR_FATURA", 0, 32, 25, kValor);
        rotulo("lblNumeroFatura", 27, 28, 23, "Número");
        campo("NUMERO_FATURA", 27, 32, 23);
        rotulo("lblDuplicata", 52, 24, 50, "D U P L I C A T A");
        rotulo("lblValorDuplicata", 52, 28, 25, "Valor R$");
        campo("VALOR_DUPLICATA", 52, 32, 25, kValor);
        rotulo("lblOrdem", 79, 28, 23, "N° Ordem");
        campo("NUMERO_DUPLICATA", 79, 32, 23);
        rotulo("lblVencimento", 104, 24, 30, "VENCIMENTO");
        campo("DATA_VENCIMENTO", 104, 32, 30, "dd/mm/yyyy");
        rotulo("lblInstituicao", 136, 24, 55, "Para uso da Instituição Financeira");
        rotulo("lblDesconto", 0, 40, 20, "Desconto de ");
        campo("DESCONTO", 20, 40, 20, kValor);
        rotulo("lblAte", 42, 40, 8, "até");
        campo("DATA_DESCONTO", 50, 40, 25, "dd/mm/yyyy");
        struct Linha {
            const char *rotulo, *campo;
            double yy;
        };
        // CIDADE serves two rows, the customer's city at 58 and the place of payment at 73, so the
        // height becomes part of the item names.
        for (auto [t, c, yy] : {Linha{"Nome Sacado:", "SACADO", 48}, Linha{"Endereço:", "ENDERECO", 53},
                                Linha{"Município:", "CIDADE", 58}, Linha{"Estado:", "UF", 63}, Linha{"Cep:", "CEP", 68},
                                Linha{"Praça Pagto.:", "CIDADE", 73}, Linha{"Insc. CNPJ N°:", "CNPJ", 78},
                                Linha{"Inscr. Est. N°:", "INSCRICAO_ESTADUAL", 83}}) {
            rotulo(std::string("lbl") + c + std::to_string(int(yy)), 0, yy, 28, t);
            // campo would give field and item the same base name. Here they differ: in the first
            // copy the item "CIDADE581" shows the field CIDADE, and "CIDADE731" shows it again.
            auto& i = d.dataText(std::string(c) + std::to_string(int(yy)) + s, 30, y + yy, 150, 4.5, c);
            (void)i;
        }
        rotulo("lblValorPor", 0, 90, 28, "VALOR POR");
        rotulo("lblExtenso", 0, 94, 28, "EXTENSO");
        campo("VALOR_EXTENSO", 30, 91, 160);
        report::Item m;
        m.kind = report::ItemKind::Memo;
        m.name = "MENSAGEM" + s;
        m.field = "MENSAGEM";
        // The memo runs from 101 to 110 within the copy, just above the issuer's name at 112; a
        // taller memo would run into it.
        m.top = y + 101;
        m.width = 190;
        m.height = 9;
        d.add(m);
        rotulo("lblAceite", 0, 116, 60, "Em ______/_______/_______");
        rotulo("lblDataAceite", 0, 121, 60, "Data do Aceite");
        rotulo("lblAssinaturaSacado", 65, 121, 60, "Assinatura do Sacado");
        // The issuer's name is printed a second time, above the caption of its signature.
        campo("EMPRESA", 130, 112, 60);
        rotulo("lblAssinaturaEmitente", 130, 121, 60, "Assinatura do emitente");
    }
}
