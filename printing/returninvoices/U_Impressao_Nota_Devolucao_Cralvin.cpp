// Cralvin return invoices: 66 x 96 form at six lines per inch after the window's print
// dialog; items with the returned invoices' body observations, continued on further
// pages with a carried total, asterisks and a page count. Company 6 prints in the
// chemical plant's layout (IPI columns, no weights).
#include <cmath>

#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

const char* const MOEDA = "###,###,##0.00";

// Rows of body observations of the returned invoices, 130 characters each, up to 390.
void observacoesCorpo(std::vector<std::string>& sql, bool ipi)
{
    const char* fim = ipi ? ", NULL, 0, 0, 0, 0, 0 VALOR_IPI, 0 ALIQUOTA_IPI" : ", NULL, 0, 0, 0, 0";
    for (int inicio : {1, 131, 261}) {
        sql.push_back("UNION ALL");
        sql.push_back("SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL,");
        sql.push_back("       SUBSTR(N.OBSERVACOES_CORPO," + std::to_string(inicio) + ",130) OBSERVACAO" + fim);
        sql.push_back("  FROM KALDO_MAT.NOTA_SAIDA N, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN");
        sql.push_back(" WHERE N.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA");
        sql.push_back("   AND DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE");
        sql.push_back("   AND N.OBSERVACOES_CORPO IS NOT NULL");
        if (inicio > 1) sql.push_back("   AND LENGTH(N.OBSERVACOES_CORPO) > " + std::to_string(inicio - 1));
    }
}

class Cralvin : public Devolucoes {
public:
    Cralvin(JanelaDevolucao& w, print::MatrixPrinter& p, bool quimica)
        : Devolucoes(w, p, quimica ? "" : "/*PRG#6214*/"), q(quimica)
    {
    }

protected:
    void montaItens(data::Query& consulta) override
    {
        std::vector<std::string> sql = sqlItens();
        if (q)
            for (std::string& l : sql) {
                auto troca = [&l](const std::string& de, const std::string& para) {
                    auto pos = l.find(de);
                    if (pos != std::string::npos) l.replace(pos, de.size(), para);
                };
                troca("IGI.OBSERVACAO,", "DECODE(IGI.REGIME_RICMS_DECRETO_49113, 1, DECODE(CLIENTE.REGIME_RICMS_DECRETO_49113, "
                                         "1, IGI.OBSERVACAO, NULL), IGI.OBSERVACAO) OBSERVACAO,");
                troca("0 VALOR_DESCONTO", "0 VALOR_DESCONTO, ISP.VALOR_IPI, PRODUTO.ALIQUOTA_IPI");
                troca("0, 0, 0, NSD.VALOR", "0, 0, 0, NSD.VALOR, 0 VALOR_IPI, 0 ALIQUOTA_IPI");
            }
        observacoesCorpo(sql, q);
        sql.push_back(" ORDER BY 11 NULLS LAST, 1");
        if (!q) sql[0] = "SELECT /*PRG#6214*/" + sql[0].substr(6);
        consulta.sql = sql;
    }

    // The window's print dialog came first: no set-up of the component.
    bool abreJob() override
    {
        p.Abrir();
        return !p.OpcoesPreview.Preview;
    }

    // The entry invoice's state decides.
    bool deveMarcar() const override
    {
        std::string situacao = texto("SITUACAO");
        return situacao != "I" && situacao != "C";
    }

    void cabecalho()
    {
        p.Imp(4, q ? 108 : 123, "XX");
        p.ImpF(4, 144, mascara("000000", nota), {print::expandido});
        p.ImpF(9, q ? 5 : 2, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
        p.Imp(9, q ? 50 : 49, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(12, q ? 5 : 2, texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(12, q ? 105 : 104, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(12, 148, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(14, q ? 5 : 4, texto("ENDERECO_CLIENTE"));
        p.Imp(14, 90, texto("BAIRRO_CLIENTE"));
        p.Imp(14, 124, texto("CEP_CLIENTE"));
        p.Imp(14, 148, frame::data(principal, "DATA_ENTRADA"));
        p.Imp(16, q ? 5 : 4, texto("CIDADE_CLIENTE"));
        p.Imp(16, 66, texto("FONE_CLIENTE"));
        p.Imp(16, q ? 96 : 95, texto("UF_CLIENTE"));
        p.Imp(16, 106, texto("INSCRICAO_ESTADUAL_CLIENTE"));
    }

    std::string contaFolhas(double folha) const
    {
        return "Folha " + mascara("00", folha) + " / " + mascara("00", totalFolhas);
    }

    void continuacao()
    {
        p.Imp(q ? 37 : 36, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
        for (int l : {39, 41})
            for (int col : {12, 44, 80, 110, 138}) p.Imp(l, col, "******");
        p.Imp(44, q ? 4 : 2, "****************");
        p.Imp(44, q ? 100 : 98, "**");
        p.Imp(44, q ? 104 : 102, "********");
        p.Imp(44, 128, "********");
        p.Imp(46, q ? 4 : 2, "****************");
        p.Imp(46, q ? 84 : 82, "****************");
        p.Imp(46, q ? 122 : 120, "***");
        p.Imp(46, 128, "*********");
        p.Imp(48, 12, "***");
        p.Imp(48, q ? 22 : 20, "*****");
        p.Imp(48, q ? 118 : 116, "*******");
        p.Imp(48, q ? 144 : 142, "*******");
        p.Imp(56, q ? 3 : 2, contaFolhas(folha) + " - Continua...");
        p.ImpF(62, q ? 142 : 144, mascara("000000", nota), {print::expandido});
    }

    void itemLinha() override
    {
        p.Imp(linha, q ? 6 : 2, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
        p.Imp(linha, q ? 22 : 12, textoItem("DESCRICAO_PRODUTO", 40));
        if (!q) p.Imp(linha, 55, direita("#,###,###.000", valorItem("PESO"), 12));
        p.Imp(linha, q ? 67 : 75, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, q ? 75 : 81, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, q ? 82 : 87, direita("00#.###", valorItem("QUANTIDADE"), 7));
        p.Imp(linha, q ? 97 : 100, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
        p.Imp(linha, q ? 112 : 120, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        if (q) {
            p.Imp(linha, 135, mascara("#0", valorItem("ALIQUOTA_ICMS")));
            p.Imp(linha, 142, mascara("#0", valorItem("ALIQUOTA_IPI")));
            p.Imp(linha, 150, mascara(MOEDA, valorItem("VALOR_IPI")));
        } else {
            p.Imp(linha, 136, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
        }
    }

    void itensComQuebra()
    {
        abreItens();
        int linhas = 0;
        for (; !itens.eof(); itens.next()) ++linhas;
        itens.first();
        totalFolhas = std::ceil(linhas / 13.0);
        double folhasRestantes = totalFolhas;
        folha = 0;
        linha = 19;
        int naFolha = 0, transporteImpresso = 0;
        bool transportePendente = false;
        double transportado = 0;
        for (; !itens.eof(); itens.next()) {
            ++linha;
            if (transportePendente && transportado > 0) {
                p.Imp(linha, 10, "DE TRANSPORTE .....  " + mascara("###,##0.00", transportado));
                transporteImpresso = 1;
                transportePendente = false;
                ++linha;
            }
            ++naFolha;
            if (!itens.fieldByName("CODIGO_PRODUTO").isNull()) {
                itemLinha();
            } else if (itens.fieldByName("OBSERVACAO").isNull()) {
                p.Imp(linha, 12, textoItem("DESCRICAO_PRODUTO", 40));
                if (valorItem("VALOR_DESCONTO") > 0)
                    p.Imp(linha, 120, direita("#,0.00;0", valorItem("VALOR_DESCONTO"), 10));
            } else {
                ImprimeLinhas(textoItem("OBSERVACAO"), linha, 2);
            }
            transportado += valorItem("VALOR_TOTAL_PRODUTO");
            if (naFolha > 13 - transporteImpresso && linhas > 13) {
                transportePendente = true;
                ++linha;
                p.Imp(linha, 28, "A TRANSPORTAR....    " + mascara("##,###,##0.00", transportado));
                if (folhasRestantes != 0) {
                    ++folha;
                    continuacao();
                    p.Novapagina();
                    cabecalho();
                    linha = q ? 19 : 20;
                    --folhasRestantes;
                    naFolha = 0;
                }
            }
        }
    }

    void imprime() override
    {
        cabecalho();
        itensComQuebra();

        p.Imp(39, 12, mascara(MOEDA, valor("BASE_ICMS")));
        p.Imp(39, 44, mascara(MOEDA, valor("IMPOSTO_ICMS")));
        p.Imp(39, 80, "0,00");
        p.Imp(39, 110, "0,00");
        p.Imp(39, 138, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        // The freight box always shows zero.
        p.Imp(41, 12, mascara(MOEDA, 0));
        p.Imp(41, 44, "0,00");
        p.Imp(41, 80, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        p.Imp(41, 110, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        p.Imp(41, 138, mascara(MOEDA, valor("VALOR_TOTAL")));
        p.Imp(44, q ? 4 : 2, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(44, q ? 100 : 98, texto("TIPO_FRETE"));
        p.ImpF(44, q ? 104 : 102, texto("PLACA_VEICULO"), {print::comp12});
        p.Imp(44, 128, texto("CGC_TRANSPORTADORA"));
        p.Imp(46, q ? 4 : 2, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(46, q ? 84 : 82, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(46, q ? 122 : 120, texto("UF_TRANSPORTADORA"));
        p.Imp(46, 128, texto("INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(48, 12, texto("QUANTIDADE_VOLUMES"));
        p.Imp(48, q ? 21 : 20, texto("ESPECIE_VOLUMES"));
        p.Imp(48, q ? 52 : 50, "CRALVIN");
        if (!q) {
            p.Imp(48, 96, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
            p.Imp(48, 118, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));
        }
        if (totalFolhas > 1) p.Imp(56, q ? 3 : 2, contaFolhas(totalFolhas));
        referencias(53, 57, 23);
        p.ImpF(62, q ? 142 : 144, mascara("000000", nota), {print::expandido});
    }

private:
    bool q;
    double totalFolhas = 0, folha = 0;
};

void imprime(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, bool quimica)
{
    // Nothing is opened, printed or written unless the user confirms the dialog.
    if (!Owner->PrintDialog1.Execute()) return;
    Cralvin(*Owner, *RDprint, quimica).executa({66, 96, print::Seis, print::S20cpp});
}

} // namespace

void Impressao_Nota_Devolucao_Cralvin(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    if (empresaDaDevolucao(*Owner, "/*PRG#6214*/") == 6) {
        Impressao_Nota_Devolucao_Cralvin_Quimica(Owner, RDprint);
        frame::abortaSilencioso();
    }
    imprime(Owner, RDprint, false);
}

void Impressao_Nota_Devolucao_Cralvin_Quimica(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    imprime(Owner, RDprint, true);
}

} // namespace printing
