// Lustav return invoices, older and newer layouts of one 68-line form at eight lines per
// inch: the client's address from the entry invoice's rural property, a new return takes
// the company's next number, 19 rows a page with the carried total and asterisks.
#include <cmath>
#include <map>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/PostoFiscalLustav.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

const char* const MOEDA = "###,###,##0.00";

// Right-aligns a text in a field of n characters; with n = 7, "123" gets four leading spaces.
std::string pls(const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); }

// Supplies the queries, the numbering and the page drawing for both layouts. They share everything
// except the item rows, where the flag n picks the columns.
class Lustav : public Devolucoes {
public:
    Lustav(JanelaDevolucao& w, print::MatrixPrinter& p, bool novo) : Devolucoes(w, p), n(novo) {}

protected:
    bool propriedadeDaNota() const override { return true; }
    bool razaoDoCliente() const override { return true; }
    bool jobAposPrincipal() const override { return true; }
    std::string ordemPrincipal() const override { return "   ORDER BY NOTA_ENTRADA.NOTA_ENTRADA"; }

    void montaItens(data::Query& q) override
    {
        // Only the select list and the tail are given here; the tables and joins come from
        // sqlItensDaSaida, so aliases such as DCN and ITEM_SAIDA_PRODUTO must match the ones it
        // uses.
        q.sql = sqlItensDaSaida(
            {
                "SELECT DEVOLUCAO_CLIENTE_ITEM.*, ",
                "       DEVOLUCAO_CLIENTE_ITEM.QUANTIDADE * DEVOLUCAO_CLIENTE_ITEM.VALOR_UNITARIO VALOR_TOTAL_PRODUTO,",
                "       PRODUTO.CODIGO_PRODUTO, PRODUTO.DESCRICAO_FATURAMENTO DESCRICAO_PRODUTO, PRODUTO.CODIGO_UNIDADE_MEDIDA,",
                "       PRODUTO.CLASSIFICACAO_FISCAL, ITEM_GRUPO_ICMS.CODIGO_SITUACAO_TRIBUTARIA, ITEM_GRUPO_ICMS.OBSERVACAO,",
                "       PRODUTO.EMBALAGEM, ITEM_SAIDA_PRODUTO.DESCONTO DESCONTO, ITEM_GRUPO_ICMS.ALIQUOTA ALIQUOTA_ICMS,",
                "       ITEM_SAIDA_PRODUTO.ALIQUOTA_IPI, ITEM_SAIDA_PRODUTO.VALOR_IPI, NOTA_SAIDA.NOTA_SAIDA",
            },
            {
                " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
                " ORDER BY DEVOLUCAO_CLIENTE_ITEM.ID_DEVOLUCAO_CLIENTE_ITEM, PRODUTO.DESCRICAO_FATURAMENTO ",
            });
    }

    void abreJob() override { p.Abrir(); }

    bool deveMarcar() const override
    {
        std::string situacao = texto("SITUACAO");
        return texto("SITUACAO_DEVOLUCAO") != "I" && situacao != "I" && situacao != "C";
    }

    // A return not printed yet takes the company's next number under the sequence lock;
    // later returns of the company in this job take the numbers after it.
    void numera()
    {
        // Leaves before nota is touched, so printing the return again shows the number it already
        // has.
        if (texto("SITUACAO_DEVOLUCAO") == "I") return;
        nota = proximoNumero("", true);
    }

    // Repeated at the top of every page; primeira changes nothing but the way the CEP is written.
    void cabecalho(bool primeira)
    {
        p.Imp(3, 112, "X");
        p.Imp(3, 130, numero());
        p.Imp(8, 24, texto("DESCRICAO_NATUREZA_OPERACAO", 25));
        p.Imp(8, 50, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(11, 24, texto("CODIGO_CLIENTE") + "- " + texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(11, 101, texto("CGC_PROPRIEDADE"));
        p.Imp(11, 126, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(13, 24, texto("ENDERECO_CLIENTE"));
        p.Imp(13, 81, texto("BAIRRO_CLIENTE"));
        std::string cep = texto("CEP_CLIENTE");
        // Continuation pages put the CEP's digits in the form 99999-999.
        std::string digitos = Rotinas::SomenteNumeros(cep);
        // Stored separators are dropped before the hyphen is put in, so 12345678 and 12345-678
        // both come out as 12345-678.
        p.Imp(13, 109, primeira ? cep : rtl::copy(digitos, 1, 5) + "-" + rtl::copy(digitos, 6, 3));
        p.Imp(13, 126, rtl::copy(frame::data(principal, "DATA_ENTRADA"), 1, 10));
        p.Imp(15, 24, texto("CIDADE_CLIENTE"));
        p.Imp(15, 75, texto("FONE_PROPRIEDADE"));
        p.Imp(15, 92, texto("UF_CLIENTE"));
        p.Imp(15, 102, texto("INSCRICAO_ESTADUAL_CLIENTE"));
        // The time part of the entry date's text (none when it has no time).
        const auto& entrada = principal.fieldByName("DATA_ENTRADA");
        // With a ten-character date the text from position 11 on is the space and the time. A null
        // date is skipped, as there is no moment to convert.
        if (!entrada.isNull()) p.Imp(15, 126, rtl::copy(rtl::dateTimeToStr(entrada.asDateTime()), 11, 20));
    }

    // Closes a page that is not the last, so it must be called before Novapagina. Asterisks stand
    // in for the totals and transport data, which imprime prints only at the end.
    void continuacao()
    {
        for (int col : {24, 52, 72, 94, 114}) p.Imp(41, col, "******");
        for (int col : {24, 52, 94, 114}) p.Imp(43, col, "******");
        p.Imp(46, 24, "****************");
        p.Imp(46, 109, "***");
        p.Imp(46, 114, "********");
        p.Imp(48, 24, "****************");
        p.Imp(48, 81, "*******");
        p.Imp(48, 114, "*********");
        p.Imp(50, 30, "***");
        p.Imp(50, 46, "*****");
        p.Imp(50, 64, "DIVERSAS");
        p.Imp(50, 102, "*******");
        p.Imp(50, 119, "*******");
        // The tax post line and the number belong on every page. imprime prints them again at the
        // same positions because the last page never passes through here.
        p.Imp(53, 78, linhaPostoFiscalLustav());
        p.Imp(64, 124, numero());
    }

    // Tells a missing rate from a zero one: a null field uses the mask nulo, whose # places do not
    // force a digit, while any other value uses "0%", which shows a zero as a digit.
    std::string percentual(const char* campo, const char* nulo, int largura) const
    {
        const auto& f = itens.fieldByName(campo);
        return pls(mascara(f.isNull() ? nulo : "0%", f.asFloat()), largura);
    }

    void itemLinha() override
    {
        p.Imp(linha, 24, pls(mascara("######", valorItem("CODIGO_PRODUTO")), 7));
        p.Imp(linha, 33, textoItem("DESCRICAO_PRODUTO", 25));
        // In each pair the first column belongs to the newer layout and the second to the older
        // one. The newer one sits further left to make room for the IPI rate and value.
        p.Imp(linha, n ? 80 : 89, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, n ? 88 : 95, pls(mascara("##0.000#", valorItem("QUANTIDADE")), 10));
        p.Imp(linha, n ? 96 : 107, pls(mascara(MOEDA, valorItem("VALOR_UNITARIO")), 10));
        p.Imp(linha, n ? 111 : 122, pls(mascara(MOEDA, valorItem("VALOR_TOTAL_PRODUTO")), 11));
        if (n) {
            p.Imp(linha, 123, percentual("ALIQUOTA_ICMS", "##%", 3));
            p.Imp(linha, 127, percentual("ALIQUOTA_IPI", "##%", 3));
            p.Imp(linha, 129, pls(mascara("###,##0.00", valorItem("VALOR_IPI")), 9));
        } else {
            p.Imp(linha, 133, percentual("ALIQUOTA_ICMS", "###%", 5));
        }
    }

    // Settles the number before the first heading, counts the rows before any page is drawn, and
    // prints observation and totals after the loop, so that they fall on the last page.
    void imprime() override
    {
        numera();
        abreItens();
        int linhas = 0;
        // An item with an observation counts twice because it fills two lines. 15 items, 6 of them
        // with one, make 21 rows and so 2 pages.
        for (; !itens.eof(); itens.next()) linhas += itens.fieldByName("OBSERVACAO").isNull() ? 1 : 2;
        itens.first();
        double totalFolhas = std::ceil(linhas / 20.0), folhasRestantes = totalFolhas;
        cabecalho(true);
        linha = 18;
        int naFolha = 0, transporteImpresso = 0;
        bool pendente = false;
        double transportado = 0;
        for (; !itens.eof(); itens.next()) {
            ++linha;
            // Held back until the next item, so the line appears at the top of the new page, above
            // that item. A carried total of zero prints nothing.
            if (pendente && transportado != 0) {
                p.Imp(linha, 32, "DE TRANSPORTE .....  " + mascara(MOEDA, transportado));
                transporteImpresso = 1;
                pendente = false;
                ++linha;
            }
            ++naFolha;
            itemLinha();
            if (!itens.fieldByName("OBSERVACAO").isNull()) {
                ++naFolha;
                ++linha;
                // The text is first joined into one line and then cut to 80 characters, since the
                // count above reserves just one line for it.
                p.Imp(linha, 33, rtl::copy(U_KALDO::TextoEmLinhaUnica(textoItem("OBSERVACAO")), 1, 80));
            }
            transportado += valorItem("VALOR_TOTAL_PRODUTO");
            if (naFolha >= 19 - transporteImpresso && totalFolhas > 1) {
                pendente = true;
                ++linha;
                p.Imp(linha, 32, "A TRANSPORTAR....    " + mascara("##,###,##0.00", transportado));
                if (folhasRestantes != 0) {
                    // The foot goes on the old page before the new one opens; then the line and
                    // the row count start over, while transportado keeps adding up across pages.
                    continuacao();
                    p.Novapagina();
                    cabecalho(false);
                    linha = 18;
                    --folhasRestantes;
                    naFolha = 0;
                }
            }
        }

        // The return's own observation is laid out as characters 1 to 80, 81 to 160 and 161 to
        // 240; whatever lies beyond is not printed.
        std::string observacao = U_KALDO::TextoEmLinhaUnica(texto("OBSERVACAO"));
        p.Imp(36, 33, rtl::copy(observacao, 1, 80));
        p.Imp(37, 33, rtl::copy(observacao, 81, 80));
        p.Imp(38, 33, rtl::copy(observacao, 161, 80));
        p.Imp(41, 24, pls(mascara(MOEDA, valor("BASE_ICMS")), 15));
        p.Imp(41, 41, pls(mascara(MOEDA, valor("IMPOSTO_ICMS")), 15));
        p.Imp(41, 72, "0,00");
        p.Imp(41, 94, "0,00");
        p.Imp(41, 105, pls(mascara(MOEDA, valor("TOTAL_PRODUTOS")), 21));
        p.Imp(43, 24, pls(mascara(MOEDA, valor("FRETE")), 15));
        p.Imp(43, 52, "0,00");
        p.Imp(43, 94, "0,00");
        p.Imp(43, 105, pls(mascara(MOEDA, valor("VALOR_TOTAL")), 21));
        p.Imp(46, 24, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(46, 91, texto("TIPO_FRETE"));
        p.Imp(46, 109, texto("UF_TRANSPORTADORA"));
        p.Imp(46, 114, texto("CGC_TRANSPORTADORA"));
        p.Imp(48, 24, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(48, 81, texto("CIDADE_TRANSPORTADORA"));
        // The volumes of this form are always zero.
        p.Imp(50, 30, "0");
        p.Imp(50, 46, texto("ESPECIE_VOLUMES"));
        p.Imp(50, 102, pls(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        p.Imp(50, 119, pls(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));
        p.Imp(53, 78, linhaPostoFiscalLustav());
        p.Imp(64, 124, numero());
    }

private:
    // True for the newer layout; only itemLinha reads it.
    bool n;
};

// Both public functions end up here and differ only in novo. The pointers are tested first because
// they are dereferenced to build the form, which lives only for this one run.
void imprime(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, bool novo)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    Lustav(*Owner, *RDprint, novo).executa({68, 80, print::Oito, print::S17cpp});
}

} // namespace

void Impressao_Nota_Devolucao_Lustav(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    imprime(Owner, RDprint, false);
}

void ImpressaoNotaDevolucaoLustavNovo(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    imprime(Owner, RDprint, true);
}

} // namespace printing
