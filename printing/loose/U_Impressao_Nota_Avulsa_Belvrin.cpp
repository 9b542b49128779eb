// Loose invoices on the Belvrin form: the client from its own register, items ordered by
// product code with the ICMS-group observations after them, carried over further forms.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

void Impressao_Nota_Avulsa_Belvrin(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }
std::string direita(const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); }

// The number's decimal text, its last 6 characters when longer.
std::string numeroTexto(double n)
{
    std::string t = rtl::floatToStr(n);
    int tamanho = rtl::length(t);
    // Positions count from 1, so the start tamanho - 5 leaves six characters: 1234567 has seven,
    // starts at 2 and gives 234567, while 4567 is returned whole.
    return tamanho > 6 ? rtl::copy(t, tamanho - 5, 6) : t;
}

// Client and order category are inner joins, so an invoice lacking either is left out, while one
// without a carrier still comes with those columns null. For a client in state EX the tax number,
// registration, phone, postcode and state are null and their boxes stay blank. The invoices are
// those listed in CLAUSULA_IN under key 0, in no fixed order.
const char* const kCabecalho =
    "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.DATA_EMISSAO,"
    " NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.OBSERVACOES, NOTA_SAIDA.DESCONTO,"
    " NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,"
    " NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS, NOTA_SAIDA.QUANTIDADE_VOLUMES,"
    " NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA,"
    " CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,"
    " NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.VALOR_IPI,"
    " CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO ENDERECO_CLIENTE,"
    " CLIENTE.BAIRRO BAIRRO_CLIENTE,"
    " CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.CGC END CGC_CLIENTE,"
    " CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.INSCRICAO_ESTADUAL END INSCRICAO_ESTADUAL_CLIENTE,"
    " CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.FONE END FONE_CLIENTE,"
    " CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.CEP END CEP_CLIENTE,"
    " CLIENTE.CIDADE CIDADE_CLIENTE, CLIENTE.TIPO_PESSOA,"
    " CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.UF END UF_CLIENTE, CLIENTE.SUFRAMA,"
    " TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA, TRANSPORTADORA.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,"
    " TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,"
    " TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,"
    " TRANSPORTADORA.CEP CEP_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,"
    " TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,"
    " NOTA_SAIDA.PLACA_VEICULO,"
    " KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,"
    " KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,"
    " KALDO_FIS.ALIQUOTA_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) ALIQUOTA_ICMS,"
    " KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,"
    " KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,"
    " KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) VALOR_TOTAL_IPI,"
    " CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA"
    " FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA"
    " JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
    " LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA"
    "   ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA"
    " JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO"
    "   ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
    " LEFT JOIN KALDO_FIN.TIPO_CLIENTE TIPO_CLIENTE"
    "   ON TIPO_CLIENTE.SEQUENCIAL_TIPO_CLIENTE = CLIENTE.SEQUENCIAL_TIPO_CLIENTE"
    " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)";

// Item rows, then the ICMS-group observations as rows without a product (products first,
// by code; observations last).
const char* const kItens =
    " SELECT V.* FROM ( "
    " SELECT NULL OBSERVACAO, I.SEQUENCIAL_ITEM_NOTA_SERVICO ID_ITEM_SAIDA_PRODUTO, I.CODIGO_SITUACAO_TRIBUTARIA,"
    "        I.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, I.VALOR_UNITARIO, I.DESCRICAO NOME_PRODUTO,"
    "        I.ICMS ALIQUOTA_ICMS, I.VALOR_TOTAL VALOR_TOTAL_PRODUTO, I.CODIGO_PRODUTO,"
    "        I.IPI ALIQUOTA_IPI, I.IPI_VALOR VALOR_IPI, C.CODIGO_CLASSIFICACAO"
    "   FROM KALDO_MAT.ITEM_NOTA_SERVICO I"
    "   LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO"
    "   LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL"
    "  WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota"
    " UNION ALL "
    " SELECT DISTINCT ITEM_GRUPO_ICMS.OBSERVACAO, 0, NULL, NULL, 0, 0, NULL, 0, 0, NULL, 0, 0, NULL"
    "   FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
    "   JOIN KALDO_MAT.NOTA_SAIDA NOTA_SAIDA ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA"
    "   JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
    "   JOIN KALDO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF"
    "   JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
    "   JOIN KALDO_VEN.GRUPO_ICMS GRUPO_ICMS ON GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS"
    "   JOIN KALDO_VEN.ITEM_GRUPO_ICMS ITEM_GRUPO_ICMS"
    "     ON ITEM_GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS"
    "    AND ITEM_GRUPO_ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
    "    AND ITEM_GRUPO_ICMS.CODIGO_SITUACAO_TRIBUTARIA = NS.CODIGO_SITUACAO_TRIBUTARIA"
    "    AND ITEM_GRUPO_ICMS.DESTINO = ESTADO.CODIGO_REGIAO_UF"
    "  WHERE NS.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota"
    "    AND RTRIM(ITEM_GRUPO_ICMS.OBSERVACAO) IS NOT NULL"
    "   ) V "
    " ORDER BY V.CODIGO_PRODUTO ";

// One object serves the whole job: executa walks the header and calls nota for each invoice, and
// nota prints the items, calling AvancaLinha wherever a form may be full. The members are shared
// by these steps, so what belongs to a single invoice has to be set again at the start of nota.
class Impressao {
public:
    Impressao(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void cabecalho(bool continuacao);
    void AvancaLinha();
    void nota();

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Set by executa before the first invoice; cabecalho and nota read its current row.
    data::Query* cab_ = nullptr;
    // Number printed on the forms. It lives across invoices because, without form control, it is
    // counted on from one to the next.
    double nota_ = 0;
    // Worked out once per invoice in nota and kept here because cabecalho prints it again on each
    // carried form.
    std::string documento_;
    // Next line to print on, so code that prints raises it afterwards.
    int linha_ = 0;
    av::Transporte t_{.capacidade = 14, .linhaItens = 20, .colunaDe = 10, .textoDe = "DE TRANSPORTE .....  ",
                      .linhaAntesA = true};
};

void Impressao::cabecalho(bool continuacao)
{
    const data::Query& q = *cab_;
    imp(2, 90, "X");
    imp(3, 124, numeroTexto(nota_));
    // A carried form shows up to 30 characters of the operation, the first form 25; both end well
    // before the code at column 47.
    imp(7, 2, rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, continuacao ? 30 : 25));
    imp(7, 47, campo(q, "CODIGO_NATUREZA_OPERACAO"));
    imp(10, 2, campo(q, "RAZAO_SOCIAL_CLIENTE"));
    imp(10, 90, documento_);
    imp(10, 125, fr::data(q, "DATA_EMISSAO"));
    imp(12, 2, campo(q, "ENDERECO_CLIENTE"));
    imp(12, 65, campo(q, "BAIRRO_CLIENTE"));
    imp(12, 104, campo(q, "CEP_CLIENTE"));
    imp(12, 125, rtl::copy(fr::data(q, "DATA_SAIDA"), 1, 10));
    imp(14, 2, campo(q, "CIDADE_CLIENTE"));
    imp(14, 84, campo(q, "UF_CLIENTE"));
    imp(14, 90, campo(q, "INSCRICAO_ESTADUAL_CLIENTE"));
    // The time is that of printing and is read anew for each form, so forms of one invoice can
    // differ by seconds.
    imp(14, 126, rtl::formatDateTime("hh:nn:ss", rtl::now()));
}

// Callers raise linha_ before calling; this method decides only whether the form is to be changed.
// The callback finishes the old form first, with its boxes struck out and the number at its foot,
// since neither can be reached after Novapagina, and then heads the new one.
void Impressao::AvancaLinha()
{
    t_.quebra(p_, linha_, false, [&] {
        fr::anulaCaixasBelvrin(p_);
        imp(63, 124, numeroTexto(nota_));
        p_.Novapagina();
        cabecalho(true);
    });
}

void Impressao::nota()
{
    const data::Query& q = *cab_;
    const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    // The carry object is a member used for the whole job, so it is restarted before this
    // invoice's lines are counted.
    t_.inicia();
    documento_ = fr::documentoCliente(campo(q, "TIPO_PESSOA"), campo(q, "CGC_CLIENTE"), false);

    // Read twice, once to count lines and once to print, so it has to be able to go back to its
    // first row. Oracle puts nulls last in ascending order, which is what places the observation
    // rows, with their null product code, after the products.
    data::Query* itens = av::abreDetalhe(owner_, "Q_Item_Nota", kItens, seq);
    for (itens->first(); !itens->eof(); itens->next()) {
        const auto& obs = itens->fieldByName("OBSERVACAO");
        // One line per row, two for an observation longer than 55 characters. Continued
        // descriptions are not foreseen here; they are added as they are printed.
        t_.linhasItens += !obs.isNull() && rtl::length(obs.asString()) > 55 ? 2 : 1;
    }
    // The 14 is the capacity given to t_, and the two have to change together.
    t_.folhas = std::ceil(t_.linhasItens / 14);

    // Comes after documento_ is set, since the header prints it.
    cabecalho(false);

    // Due dates two to a line, by date.
    auto v = U_KALDO::detail::abre(
        {"SELECT T.NUMERO_TITULO, T.VALOR VALOR_PARCELA,",
         "       CASE WHEN C.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL",
         "            ELSE T.DATA_VENCIMENTO END VENCIMENTO",
         "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
         "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
         "  CROSS JOIN KALDO.CONFIG_KALDO C",
         " WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
         " ORDER BY 3"},
        {{"SEQUENCIAL_NOTA_SAIDA", seq}});
    // The query sorts by its third column by position, so a column inserted before the due date
    // would change the order of the titles. Whether that date is the original one or the current
    // one is chosen by the configuration row.
    int k = 0;
    for (v->first(); !v->eof(); v->next(), ++k) {
        const int l = 17 + k / 2;
        const bool esquerda = k % 2 == 0;
        imp(l, esquerda ? 2 : 70, campo(*v, "NUMERO_TITULO"));
        imp(l, esquerda ? 24 : 89, fr::data(*v, "VENCIMENTO"));
        imp(l, esquerda ? 44 : 108, direita(fr::fmt(kValor, numero(*v, "VALOR_PARCELA")), 21));
    }
    v.reset();

    // First item line, one below the linhaItens of t_.
    linha_ = 21;
    for (itens->first(); !itens->eof(); itens->next()) {
        const data::Query& i = *itens;
        // Counts the row's first line: the product line, or the blank line before an observation.
        ++t_.linhasPagina;
        const auto& obs = i.fieldByName("OBSERVACAO");
        // Observation rows carry 0 here, so they skip the product columns and add nothing to the
        // carried value.
        if (numero(i, "ID_ITEM_SAIDA_PRODUTO") != 0) {
            imp(linha_, 1, direita(campo(i, "CODIGO_PRODUTO"), 8));
            imp(linha_, 62, campo(i, "CODIGO_CLASSIFICACAO"));
            imp(linha_, 67, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            imp(linha_, 74, campo(i, "CODIGO_UNIDADE_MEDIDA"));
            imp(linha_, 84, direita(fr::fmt(",0.00", numero(i, "QUANTIDADE")), 6));
            imp(linha_, 95, direita(fr::fmt("#,##0.00####", numero(i, "VALOR_UNITARIO")), 12));
            imp(linha_, 115, direita(fr::fmt(kValor, numero(i, "VALOR_TOTAL_PRODUTO")), 14));
            const auto& aliquota = i.fieldByName("ALIQUOTA_ICMS");
            // A null rate gets its own mask, without a mandatory digit, which keeps it apart from
            // a rate that is really zero.
            imp(linha_, 132, direita(aliquota.isNull() ? fr::fmt("##%", 0) : fr::fmt("0%", aliquota.asFloat()), 5));
            // Added before the description is continued, so a form that fills up inside the
            // description already counts this item.
            t_.valor += numero(i, "VALOR_TOTAL_PRODUTO");
            std::string d = U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(campo(i, "NOME_PRODUTO")));
            imp(linha_, 10, rtl::copy(d, 1, 50));
            // A description of 120 characters prints 1 to 50 beside the columns, 51 to 100 at p 1
            // and 101 to 120 at p 2. Three continuations are the limit, so what lies past
            // character 200 is not printed.
            for (int p = 1; p <= 3 && rtl::length(d) > 50 * p; ++p) {
                ++linha_;
                ++t_.linhasPagina;
                // Both counters are raised before the check, so that AvancaLinha sees the line
                // about to be printed.
                t_.linhasItens += 1;
                AvancaLinha();
                imp(linha_, 10, rtl::copy(d, 50 * p + 1, 50));
            }
        }
        if (obs.isNull()) {
            ++linha_;
        } else {
            // A blank line, then the observation in one or two lines.
            std::string o = obs.asString();
            ++linha_;
            for (int p = 0; p < 2; ++p) {
                if (p == 1 && rtl::length(o) <= 55) break;
                ++t_.linhasPagina;
                AvancaLinha();
                // The second piece may hold 100 characters in place of 55, so an observation is
                // printed up to its character 155.
                p_.ImpF(linha_, 7, p == 0 ? rtl::copy(o, 1, 55) : rtl::copy(o, 56, 100), {print::comp17});
                ++linha_;
            }
        }
        // The line was already moved on above, so this tests the form before the next row is
        // printed, whichever kind of row came before.
        AvancaLinha();
    }

    std::string b = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO"));
    for (int p = 0; p < 4 && (p == 0 || rtl::length(b) > 90 * p); ++p) imp(36 + p, 7, rtl::copy(b, 90 * p + 1, 90));

    // Formats a header amount and pads it on the left to the width of its box, so that amounts
    // line up at the right edge.
    auto valor = [&](const char* c, int largura) { return direita(fr::fmt(kValor, numero(q, c)), largura); };
    imp(42, 10, valor("BASE_ICMS", 15));
    imp(42, 35, valor("IMPOSTO_ICMS", 15));
    imp(42, 72, "0,00");
    imp(42, 99, "0,00");
    imp(42, 114, valor("TOTAL_PRODUTOS", 21));
    imp(44, 10, valor("FRETE", 15));
    imp(44, 72, "0,00");
    imp(44, 91, valor("VALOR_IPI", 12));
    imp(44, 114, valor("VALOR_TOTAL", 21));
    imp(47, 2, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(47, 81, campo(q, "TIPO_FRETE"));
    imp(47, 85, campo(q, "PLACA_VEICULO"));
    imp(47, 107, campo(q, "CGC_TRANSPORTADORA"));
    imp(49, 2, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(49, 64, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(49, 101, campo(q, "UF_TRANSPORTADORA"));
    imp(49, 107, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(51, 4, campo(q, "QUANTIDADE_VOLUMES"));
    imp(51, 21, campo(q, "ESPECIE_VOLUMES"));
    imp(51, 103, direita(fr::fmt("#,##0.000", numero(q, "PESO_BRUTO")), 9));
    imp(51, 126, direita(fr::fmt("#,##0.000", numero(q, "PESO_LIQUIDO")), 9));
    // Same place that AvancaLinha uses for the forms it closes, so each form of the invoice has
    // the number at its foot.
    imp(63, 124, numeroTexto(nota_));
}

void Impressao::executa()
{
    cab_ = av::abreCabecalho(owner_, kCabecalho);
    // The form's size and type are set before Abrir, so that the job starts with them.
    p_.FonteTamanhoPadrao = print::S17cpp;
    p_.TamanhoQteLPP = print::Seis;
    p_.TamanhoQteLinhas = 66;
    p_.TamanhoQteColunas = 140;
    p_.Abrir();

    // Invoices are marked once the job has gone out printed (also from its preview); when a
    // failure ends it, the invoices printed before it are.
    std::vector<data::Value> marcar;
    // Must run after Fechar, since it asks the printer how the last job ended; if nothing was
    // printed, no invoice is changed.
    auto marca = [&] {
        if (!p_.lastJobPrinted()) return;
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        // Form control counts as on only when the setting exists and is zero; a null falls on the
        // other side. The same test stands in the print loop and has to stay equal to this one, so
        // that numbering and marking agree.
        const bool controlada = !controla.isNull() && data::valueAsFloat(controla) == 0;
        for (const data::Value& seq : marcar) {
            // With form control only the status changes; without it the series is set to U as
            // well.
            data::Query* b = av::novaConsulta(owner_, "Q_Marca",
                                              controlada ? "UPDATE KALDO_MAT.NOTA_SAIDA    SET SITUACAO = 'I'  WHERE "
                                                           "SEQUENCIAL_NOTA_SAIDA = :1 "
                                                         : "UPDATE KALDO_MAT.NOTA_SAIDA    SET SITUACAO = 'I' ,"
                                                           "       SERIE = 'U'  WHERE SEQUENCIAL_NOTA_SAIDA = :1 ");
            // Bound by position, which fits the single parameter :1 in both texts.
            b->params()[0].setValue(seq);
            b->execSql();
        }
    };
    try {
        while (!cab_->eof()) {
            data::Value controla = U_KALDO::ConfigValue("controla_formulario");
            const bool controlada = !controla.isNull() && data::valueAsFloat(controla) == 0;
            // With form control the number comes from the invoice itself and has to be set before
            // nota prints it; otherwise the running count is used.
            if (controlada) nota_ = numero(*cab_, "NOTA_SAIDA");
            nota();
            // Noted only after nota returns, so an invoice that fails midway is not among those
            // marked. The key is copied now because next moves the row.
            marcar.push_back(cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            // Raised after printing, so the number stays the same on all the forms of one invoice.
            if (!controlada) nota_ += 1;
            cab_->next();
            if (!cab_->eof()) p_.Novapagina();
        }
        cab_->close();
    } catch (...) {
        // The job ends on every path, with the pages handed over so far.
        p_.Fechar();
        marca();
        // Passed on after closing and marking, so the caller still learns of the failure.
        throw;
    }
    p_.Fechar();
    marca();
}

} // namespace

void Impressao_Nota_Avulsa_Belvrin(ui::Component* owner, print::MatrixPrinter* printer)
{
    // The object lives only for this call, so no number or carry state passes from one job to the
    // next.
    Impressao(owner, *printer).executa();
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Belvrin;

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_belvrin, Impressao_Nota_Avulsa_Belvrin)
