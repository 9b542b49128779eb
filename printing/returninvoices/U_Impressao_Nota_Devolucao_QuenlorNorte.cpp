// QuenlorNorte and Wendal return invoices: after the window's print dialog, one page per
// return with its own number (the company's next one when forms are not controlled),
// the items in one block, the return's observation and the ICMS breakdown of the entry
// invoice. Wendal's form goes to the preview.
#include <map>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

const char* const MOEDA = "###,###,##0.00";

// Prints both plants' forms with one sequence of steps; wd picks the coordinates and the few boxes
// that differ. For each return, imprime takes the number, prints the header, the items, the
// observation, the totals, the carrier and the ICMS breakdown, and ends with the number again at
// the foot. The items and the main row come from the queries held by the base, while the breakdown
// is read by a query of its own.
class QuenlorNorte : public Devolucoes {
public:
    QuenlorNorte(JanelaDevolucao& w, print::MatrixPrinter& p, bool wendal) : Devolucoes(w, p), wd(wendal) {}

protected:
    // The substitution columns are asked for on Wendal's form only, the one whose totals read
    // them; this flag and the tests on wd in the totals have to stay in step.
    ColunasPrincipal colunasPrincipal() const override { return {.horaETipo = false, .substituicao = wd, .volumesZero = true}; }

    void montaItens(data::Query& q) override
    {
        // Products sold by KG are valued by weight and the others by quantity: 12.5 kg at 4.00
        // give 50.00 whatever the quantity says. The aliases in this list are the names imprime
        // reads, so renaming one means changing both places. Sorting by the item's own id keeps
        // the items in a fixed order on a reprint.
        q.sql = sqlItensDaSaida(
            {
                "SELECT DEVOLUCAO_CLIENTE_ITEM.*,",
                "       DECODE(PRODUTO.CODIGO_UNIDADE_MEDIDA, 'KG', DEVOLUCAO_CLIENTE_ITEM.PESO * DEVOLUCAO_CLIENTE_ITEM.VALOR_UNITARIO,",
                "              DEVOLUCAO_CLIENTE_ITEM.QUANTIDADE * DEVOLUCAO_CLIENTE_ITEM.VALOR_UNITARIO) VALOR_TOTAL_PRODUTO,",
                "       PRODUTO.CODIGO_PRODUTO, PRODUTO.DESCRICAO_FATURAMENTO DESCRICAO_PRODUTO, PRODUTO.CODIGO_UNIDADE_MEDIDA,",
                "       PRODUTO.CLASSIFICACAO_FISCAL, ITEM_GRUPO_ICMS.CODIGO_SITUACAO_TRIBUTARIA, ITEM_GRUPO_ICMS.OBSERVACAO,",
                "       PRODUTO.EMBALAGEM, ITEM_SAIDA_PRODUTO.DESCONTO DESCONTO, ITEM_GRUPO_ICMS.ALIQUOTA ALIQUOTA_ICMS,",
                "       NOTA_SAIDA.NOTA_SAIDA",
            },
            {
                " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
                " ORDER BY DEVOLUCAO_CLIENTE_ITEM.ID_DEVOLUCAO_CLIENTE_ITEM, PRODUTO.DESCRICAO_FATURAMENTO ",
            });
    }

    // The window's print dialog came first: no set-up of the component.
    void abreJob() override { p.Abrir(); }

    // A reprint is never marked, nor is a return whose entry invoice has status I. Status C
    // separates the plants: Wendal still marks such a return, QuenlorNorte does not.
    bool deveMarcar() const override
    {
        std::string situacao = texto("SITUACAO");
        return !reimpressao() && situacao != "I" && (wd || situacao != "C");
    }

    // Without form control a return whose entry invoice is not printed takes the
    // company's next number, under the sequence lock; a reprint keeps its own.
    void numera()
    {
        // A missing setting counts as controlled forms, so only an explicit zero goes on to take a
        // number. Each early exit leaves nota with the value it already had.
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        if (controla.isNull() || data::valueAsFloat(controla) != 0) return;
        if (reimpressao() || texto("SITUACAO") == "I") return;
        nota = proximoNumero("", false);
    }

    void imprime() override
    {
        // Has to run before the number is turned into text below, because that one text prints
        // both at the top and at the foot.
        numera();
        // The number prints whole, however many digits it has.
        const std::string impresso = rtl::formatFloat("0", nota);
        auto L = [this](int q, int w) { return wd ? w : q; };
        p.Imp(L(2, 8), L(101, 119), "XX");
        p.ImpF(L(2, 7), L(145, 144), impresso, {print::expandido});
        if (wd)
            p.Imp(14, 8, texto("DESCRICAO_NATUREZA_OPERACAO", 40));
        else
            p.ImpF(7, 2, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
        p.Imp(L(7, 14), L(51, 52), texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(L(10, 17), L(2, 9), texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(L(10, 17), L(110, 115), frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(L(10, 17), L(145, 150), frame::data(principal, "DATA_EMISSAO"));
        p.Imp(L(12, 19), L(2, 9), texto("ENDERECO_CLIENTE"));
        p.Imp(L(12, 19), L(90, 89), texto("BAIRRO_CLIENTE"));
        p.Imp(L(12, 19), L(123, 128), texto("CEP_CLIENTE"));
        p.Imp(L(12, 19), L(145, 150), frame::data(principal, "DATA_ENTRADA"));
        p.Imp(L(14, 21), L(2, 9), texto("CIDADE_CLIENTE"));
        p.Imp(L(14, 21), L(64, 70), texto("FONE_CLIENTE"));
        p.Imp(L(14, 21), L(94, 98), texto("UF_CLIENTE"));
        p.Imp(L(14, 21), L(110, 120), texto("INSCRICAO_ESTADUAL_CLIENTE"));

        // The loop below does not go to the first row itself; it relies on abreItens leaving the
        // query there.
        abreItens();
        // Each item takes one line and the block does not change pages. Up to the observation's
        // line there are 14 lines on QuenlorNorte's form, 22 to 35, and 13 on Wendal's, 28 to 40.
        linha = L(22, 28);
        for (; !itens.eof(); itens.next(), ++linha) {
            // Wendal's form gets no product code; its rows begin with the description.
            if (!wd) p.Imp(linha, 2, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
            p.Imp(linha, L(11, 18), textoItem("DESCRICAO_PRODUTO", 53));
            p.Imp(linha, L(86, 91), textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, L(91, 97), textoItem("CODIGO_UNIDADE_MEDIDA", 3));
            p.Imp(linha, L(97, 100), direita("00#.###", valorItem("QUANTIDADE"), 7));
            // The weight sits between quantity and unit price on QuenlorNorte's form but left of
            // the tax code on Wendal's, so the order of these calls is not the order of the
            // columns there.
            p.Imp(linha, L(105, 70), direita("#,###,###.000", valorItem("PESO"), 12));
            p.Imp(linha, L(117, 108), direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
            p.Imp(linha, L(138, 135), direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
            p.Imp(linha, L(157, 156), mascara(wd ? "##0.00" : "#0.0", valorItem("ALIQUOTA_ICMS")));
        }

        std::string observacao = U_KALDO::TextoEmLinhaUnica(texto("OBSERVACAO"));
        // Up to 120 characters print on one line. A longer text is cut after character 150, and
        // the last argument of copy is a length, so the second line takes up to 300 more: 200
        // characters print as 150 and 50.
        if (rtl::length(observacao) <= 120) {
            p.Imp(L(36, 41), L(11, 9), observacao);
        } else {
            p.Imp(L(36, 41), L(11, 9), rtl::copy(observacao, 1, 150));
            p.Imp(L(37, 42), L(11, 9), rtl::copy(observacao, 151, 300));
        }

        // The two lines of the totals block; both use the same five columns, so each box of the
        // second line stands under one of the first.
        int t1 = L(40, 45), t2 = L(42, 47);
        p.Imp(t1, L(12, 26), mascara(MOEDA, valor("BASE_ICMS")));
        p.Imp(t1, L(44, 60), mascara(MOEDA, valor("IMPOSTO_ICMS")));
        // Only Wendal's query brings the substitution values; the other form prints a fixed zero
        // in both boxes.
        p.Imp(t1, L(80, 90), wd ? mascara(MOEDA, valor("BASE_ICMS_SUBSTITUICAO")) : "0,00");
        p.Imp(t1, L(110, 120), wd ? mascara(MOEDA, valor("IMPOSTO_ICMS_SUBSTITUICAO")) : "0,00");
        p.Imp(t1, L(138, 148), mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        p.Imp(t2, L(12, 26), mascara(MOEDA, valor("FRETE")));
        p.Imp(t2, L(44, 60), "0,00");
        p.Imp(t2, L(80, 90), mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        p.Imp(t2, L(110, 120), mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        p.Imp(t2, L(138, 148), mascara(MOEDA, valor("VALOR_TOTAL")));
        int c1 = L(45, 50), c2 = L(47, 52), v = L(49, 54);
        p.Imp(c1, L(4, 9), texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(c1, L(94, 92), texto("TIPO_FRETE"));
        p.ImpF(c1, 103, texto("PLACA_VEICULO"), {print::comp12});
        p.Imp(c1, L(128, 138), texto("CGC_TRANSPORTADORA"));
        p.Imp(c2, L(4, 9), texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(c2, L(82, 79), texto("CIDADE_TRANSPORTADORA"));
        p.Imp(c2, L(120, 122), texto("UF_TRANSPORTADORA"));
        p.Imp(c2, L(128, 138), texto("INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(v, L(15, 20), texto("QUANTIDADE_VOLUMES"));
        p.Imp(v, 34, texto("ESPECIE_VOLUMES"));
        p.Imp(v, L(116, 130), mascara("###.000", valor("PESO_BRUTO")));
        p.Imp(v, L(142, 152), mascara("###.000", valor("PESO_LIQUIDO")));

        // DISTINCT merges entries that agree in all five columns, so two identical tax rows print
        // as one line. The observation is cut to 20 characters before the comparison, so a
        // difference further on does not keep rows apart.
        auto icms = U_KALDO::detail::abre({"SELECT DISTINCT CODIGO_NATUREZA_OPERACAO, ",
                                           "       BASE_CALCULO, ",
                                           "       ALIQUOTA,   ",
                                           "       IMPOSTO_CREDITADO, ",
                                           "       SUBSTR(OBSERVACOES,1,20) OBSERVACAO ",
                                           "  FROM KALDO_MAT.TRIBUTACAO_ENTRADA ",
                                           " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ",
                                           "   AND CODIGO_TIPO_IMPOSTO = 1 ",
                                           "   AND CODIGO_TIPO_TRIBUTACAO = 3           "},
                                          {{"SEQUENCIAL_NOTA_ENTRADA", principal.fieldValue("SEQUENCIAL_NOTA_ENTRADA")}});
        // The heading prints even when no row follows. Rows start one line below it, which leaves
        // 8 lines before the number at the foot on QuenlorNorte's form, 53 to 60, and 10 on
        // Wendal's, 58 to 67.
        int l = L(52, 57), c = L(4, 10);
        p.Imp(l, c, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
        for (icms->first(); !icms->eof(); icms->next()) {
            ++l;
            // The columns are offsets from c and follow the heading's text, so moving the block
            // means changing c alone. With c at 4 they start at 4, 13, 26, 51 and 68, and the
            // padded widths of 7, 12, 22 and 12 end before the next one.
            p.Imp(l, c, Rotinas::PadLeftSpaces(icms->fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
            p.Imp(l, c + 9,
                  Rotinas::PadLeftSpaces(mascara("#,###,##0.00", icms->fieldByName("BASE_CALCULO").asFloat()), 12));
            p.Imp(l, c + 22, Rotinas::PadRightSpaces(icms->fieldByName("OBSERVACAO").asString(), 22));
            p.Imp(l, c + 47,
                  Rotinas::PadLeftSpaces(mascara("#,###,##0.00", icms->fieldByName("IMPOSTO_CREDITADO").asFloat()), 12));
            p.Imp(l, c + 64, mascara("##0.00", icms->fieldByName("ALIQUOTA").asFloat()));
        }
        p.ImpF(L(61, 68), L(142, 107), impresso, {print::expandido});
    }

private:
    // True for Wendal's form; set once in the constructor and valid for the whole job.
    bool wd;
};

void imprime(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, bool wendal)
{
    // Tested before the dialog, which is reached through Owner.
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // Nothing is opened, printed or written unless the user confirms the dialog.
    if (!Owner->PrintDialog1.Execute()) return;
    // Has to be set before executa, which opens the job. For QuenlorNorte the printer's own
    // preview setting is left as the caller had it.
    if (wendal) RDprint->OpcoesPreview.Preview = true;
    // The page lengths go with the coordinates: Wendal's last line is 68 of 72, QuenlorNorte's 61
    // of 66.
    QuenlorNorte(*Owner, *RDprint, wendal)
        .executa(wendal ? Pagina{72, 170, print::Seis, print::S20cpp} : Pagina{66, 166, print::Seis, print::S20cpp});
}

} // namespace

void Impressao_Nota_Devolucao_QuenlorNorte(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    imprime(Owner, RDprint, false);
}

void Impressao_Nota_Devolucao_Wendal(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    imprime(Owner, RDprint, true);
}

} // namespace printing
