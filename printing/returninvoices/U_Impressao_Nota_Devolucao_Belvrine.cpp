// Belvrine return invoices: 66 x 140 form at six lines per inch and 12 characters per
// inch; the entry invoice's own number, 18 rows a page with the carried total, the items'
// ICMS-group notes under them; a printed return is only marked printed.
#include <cmath>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

// The zeros in this mask force a units digit and two decimals, so a zero amount still prints as
// figures instead of leaving its box empty.
const char* const MOEDA = "###,###,##0.00";

std::string pls(const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); }

// Prints one return at a time at fixed line and column positions. The base class walks the returns
// and calls imprime(), which draws the heading, lists the items with page breaks and running
// totals, then fills the totals, carrier and volumes boxes once, on the last page. The hooks above
// it choose the queries, how the job opens and what is written when a return is marked. The
// inherited counter linha ties the methods together: imprime() moves it and itemLinha() prints
// wherever it stands.
class Belvrine : public Devolucoes {
public:
    using Devolucoes::Devolucoes;

protected:
    // Only the statement's text is set here; no value is bound, so the :ID_DEVOLUCAO_CLIENTE name
    // has to stay. The left join keeps items whose product has no fiscal classification. The
    // aliases chosen here are the field names itemLinha() and imprime() read.
    void montaItens(data::Query& q) override
    {
        q.sql = sqlItensDaSaida(
            {
                "SELECT DEVOLUCAO_CLIENTE_ITEM.*, ",
                "       DEVOLUCAO_CLIENTE_ITEM.QUANTIDADE * DEVOLUCAO_CLIENTE_ITEM.VALOR_UNITARIO VALOR_TOTAL_PRODUTO,",
                "       PRODUTO.CODIGO_PRODUTO, PRODUTO.DESCRICAO_FATURAMENTO DESCRICAO_PRODUTO, PRODUTO.CODIGO_UNIDADE_MEDIDA,",
                "       PRODUTO.ALIQUOTA_IPI, CLASSIFICACAO_FISCAL.CODIGO_CLASSIFICACAO,",
                "       ITEM_GRUPO_ICMS.CODIGO_SITUACAO_TRIBUTARIA, ITEM_GRUPO_ICMS.OBSERVACAO, PRODUTO.EMBALAGEM,",
                "       ITEM_SAIDA_PRODUTO.DESCONTO DESCONTO, ITEM_GRUPO_ICMS.ALIQUOTA ALIQUOTA_ICMS, NOTA_SAIDA.NOTA_SAIDA",
            },
            {
                "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CLASSIFICACAO_FISCAL",
                "    ON CLASSIFICACAO_FISCAL.ID_CLASSIFICACAO_FISCAL = PRODUTO.ID_CLASSIFICACAO_FISCAL",
                " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
                " ORDER BY PRODUTO.CODIGO_PRODUTO",
            });
    }

    // Opens the printer without the Setup call that the default version also makes.
    void abreJob() override { p.Abrir(); }

    // A return in situation C still prints but keeps its situation; marking it would overwrite the
    // C with I.
    bool deveMarcar() const override { return texto("SITUACAO") != "C"; }

    bool razaoDoCliente() const override { return true; }
    bool cgcDoCadastro() const override { return true; }
    bool jobAposPrincipal() const override { return true; }
    std::string ordemPrincipal() const override { return "ORDER BY NOTA_ENTRADA.NOTA_ENTRADA  "; }

    // Only the printed state; no number and no sequence.
    void marca(const data::Value& id, const data::Value&, double) override
    {
        // The number passed in is ignored: the key handed to the numbering is the entry invoice's
        // number with the company code, and the block itself changes only situacao.
        numerador.grava({nota, principal.fieldValue("CODIGO_EMPRESA")},
                        {"BEGIN",
                         "  UPDATE kaldo_ven.devolucao_cliente SET situacao = 'I'",
                         "   WHERE id_devolucao_cliente = :id_devolucao_cliente;",
                         "END;"},
                        {{"id_devolucao_cliente", id}});
    }

    // Runs at the top of every page; primeira changes nothing but the CEP's format.
    void cabecalho(bool primeira)
    {
        p.Imp(2, 109, "X");
        p.Imp(3, 124, numero());
        p.Imp(7, 2, texto("DESCRICAO_NATUREZA_OPERACAO", 25));
        p.Imp(7, 47, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(10, 2, texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(10, 90, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(10, 125, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(12, 2, texto("ENDERECO_CLIENTE"));
        p.Imp(12, 65, texto("BAIRRO_CLIENTE"));
        std::string cep = texto("CEP_CLIENTE");
        // Continuation pages put the CEP's digits in the form 99999-999.
        std::string digitos = Rotinas::SomenteNumeros(cep);
        // copy counts from 1, so the digits 12345678 become 12345-678; the first page prints the
        // CEP as the query returned it.
        p.Imp(12, 104, primeira ? cep : rtl::copy(digitos, 1, 5) + "-" + rtl::copy(digitos, 6, 3));
        p.Imp(12, 125, rtl::copy(frame::data(principal, "DATA_ENTRADA"), 1, 10));
        p.Imp(14, 2, texto("CIDADE_CLIENTE"));
        p.Imp(14, 84, texto("UF_CLIENTE"));
        p.Imp(14, 90, texto("INSCRICAO_ESTADUAL_CLIENTE"));
        // The workstation's time, on every page.
        p.Imp(14, 126, rtl::formatDateTime("hh:nn:ss", rtl::now()));
    }

    // Finishes a page that has a successor, so it must run before Novapagina(), while that page is
    // still current. The real totals are printed only after the item loop.
    void continuacao()
    {
        frame::anulaCaixasBelvrin(p);
        p.Imp(63, 124, numero());
    }

    void itemLinha() override
    {
        const auto& aliquota = itens.fieldByName("ALIQUOTA_ICMS");
        p.Imp(linha, 1, pls(textoItem("CODIGO_PRODUTO"), 8));
        p.Imp(linha, 10, textoItem("DESCRICAO_PRODUTO", 50));
        p.Imp(linha, 62, textoItem("CODIGO_CLASSIFICACAO"));
        p.Imp(linha, 67, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 74, textoItem("CODIGO_UNIDADE_MEDIDA"));
        // At least three decimals and at most four: 2.5 is shown with three, 2.1234 with four.
        p.Imp(linha, 84, pls(mascara("##0.000#", valorItem("QUANTIDADE")), 10));
        p.Imp(linha, 95, pls(mascara(MOEDA, valorItem("VALOR_UNITARIO")), 10));
        p.Imp(linha, 115, pls(mascara(MOEDA, valorItem("VALOR_TOTAL_PRODUTO")), 11));
        // A null rate uses a mask that forces no digit, which keeps it distinct from a stored rate
        // of zero, printed with its 0.
        p.Imp(linha, 132, pls(mascara(aliquota.isNull() ? "###%" : "0%", aliquota.asFloat()), 5));
    }

    void imprime() override
    {
        abreItens();
        int linhas = 0;
        // The items are counted ahead because the page break below depends on the total; first()
        // then rewinds the query, which the count left at its end.
        for (; !itens.eof(); itens.next()) ++linhas;
        itens.first();
        // An upper bound on page changes, rounded up: 40 items give 3.
        double folhasRestantes = std::ceil(linhas / 18.0);
        cabecalho(true);
        linha = 20;
        int naFolha = 0, transporteImpresso = 0;
        bool pendente = false;
        double transportado = 0;
        for (; !itens.eof(); itens.next()) {
            ++linha;
            if (pendente && transportado != 0) {
                p.Imp(linha, 10, "DE TRANSPORTE .....  " + mascara(MOEDA, transportado));
                transporteImpresso = 1;
                pendente = false;
                ++linha;
            }
            ++naFolha;
            itemLinha();
            // An item with a note takes two rows, and both count towards the page's limit.
            if (!itens.fieldByName("OBSERVACAO").isNull()) {
                ++naFolha;
                ++linha;
                p.Imp(linha, 15, rtl::copy(U_KALDO::TextoEmLinhaUnica(textoItem("OBSERVACAO")), 1, 80));
            }
            // Accumulates over the whole return and is not reset at a page break: 18 items of
            // 10.00 carry 180.00, and the next page adds to that.
            transportado += valorItem("VALOR_TOTAL_PRODUTO");
            if (naFolha > 17 - transporteImpresso && linhas > 17) {
                pendente = true;
                ++linha;
                p.Imp(linha, 28, "A TRANSPORTAR....    " + mascara("##,###,##0.00", transportado));
                if (folhasRestantes != 0) {
                    continuacao();
                    p.Novapagina();
                    cabecalho(false);
                    linha = 20;
                    --folhasRestantes;
                    naFolha = 0;
                }
            }
        }

        // Flattened first so that line breaks in the text cannot shift the fixed rows. A text of
        // 200 characters fills 80, 80 and 40; anything past 240 is not printed.
        std::string observacao = U_KALDO::TextoEmLinhaUnica(texto("OBSERVACAO"));
        p.Imp(36, 30, rtl::copy(observacao, 1, 80));
        p.Imp(37, 30, rtl::copy(observacao, 81, 80));
        p.Imp(38, 30, rtl::copy(observacao, 161, 80));
        p.Imp(42, 10, pls(mascara(MOEDA, valor("BASE_ICMS")), 15));
        p.Imp(42, 35, pls(mascara(MOEDA, valor("IMPOSTO_ICMS")), 15));
        p.Imp(42, 72, "0,00");
        p.Imp(42, 99, "0,00");
        p.Imp(42, 114, pls(mascara(MOEDA, valor("TOTAL_PRODUTOS")), 21));
        p.Imp(44, 10, pls(mascara(MOEDA, valor("FRETE")), 15));
        p.Imp(44, 72, "0,00");
        p.Imp(44, 91, pls(mascara(MOEDA, valor("VALOR_TOTAL_IPI")), 15));
        p.Imp(44, 114, pls(mascara(MOEDA, valor("VALOR_TOTAL")), 21));
        p.Imp(47, 2, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(47, 81, texto("TIPO_FRETE"));
        p.Imp(47, 85, texto("PLACA_VEICULO"));
        p.Imp(47, 107, texto("CGC_TRANSPORTADORA"));
        p.Imp(49, 2, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(49, 64, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(49, 101, texto("UF_TRANSPORTADORA"));
        p.Imp(49, 107, texto("INSCRICAO_ESTADUAL_TRANSP"));
        // Volumes come from the outgoing invoices linked to this return. A SUM without GROUP BY
        // yields one row even when nothing matches, so the field can be read without testing for
        // an empty result.
        auto volumes = U_KALDO::detail::abre({" SELECT SUM(ns.quantidade_volumes) volumes ",
                                              " FROM kaldo_mat.nota_saida ns, ",
                                              "      kaldo_ven.devolucao_cliente_nota dcn ",
                                              " WHERE dcn.id_devolucao_cliente = :id_devolucao_cliente ",
                                              " AND ns.sequencial_nota_saida =  dcn.sequencial_nota_saida "},
                                             {{"id_devolucao_cliente", principal.fieldValue("ID_DEVOLUCAO_CLIENTE")}});
        p.Imp(51, 4, volumes->fieldByName("volumes").asString());
        p.Imp(51, 21, texto("ESPECIE_VOLUMES"));
        p.Imp(51, 103, pls(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        p.Imp(51, 126, pls(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));
        referencias(53, 57, 23);
        p.Imp(62, 124, numero());
    }
};

} // namespace

void Impressao_Nota_Devolucao_Belvrine(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // Both pointers are checked before they are dereferenced to build the job.
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    Belvrine(*Owner, *RDprint).executa({66, 140, print::Seis, print::S12cpp});
}

} // namespace printing
