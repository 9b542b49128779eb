// SardionsTravuna loose invoices on the continuous form: 88 x 165 at 8 lines per inch,
// the amount in words and due dates on the first form, a moving area carried over
// further forms, the totals on the last one.
#include <memory>
#include <string>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Unlike the marks that bring their own blank, this one has none after it, so code that splices it
// into SQL must supply the separation.
const char* const PRG = "/*PRG#7962*/";
const char* const MOEDA = "###,###,##0.00";

std::string direita(const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); }

// The marking block with the program mark after BEGIN and after its two UPDATEs.
std::string sqlMarcacaoSardions()
{
    std::string s = sqlMarcacao(PRG);
    for (const char* t : {"UPDATE KALDO_MAT.NOTA_SAIDA SET", "UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET"})
        s = U_KALDO::SubstituiTexto(s, t, std::string("UPDATE ") + PRG + std::string(t).substr(6));
    return s;
}

// Draws one invoice over as many forms as it needs. The steps share the line counters and must run
// in order: header, first form, moving area, last form. It keeps references only, so the header
// query must stay on the same row until the last step is done.
struct Sardions {
    print::MatrixPrinter& p;
    const data::Query& q;
    double numero = 0;
    // Line last used, not the next free one: VerificaQuebraPagina raises it before each moving
    // line is printed.
    int linha = 0;
    // Moving lines used on the current form, including the one about to be printed.
    int paginaLinhas = 0;
    int capacidade = 32;
    // Running sum of the item totals of this invoice, printed at the foot of a full form and again
    // at the top of the next.
    double transportado = 0;

    void ImprimeCabecalho()
    {
        p.Imp(3, 107, "XX");
        p.ImpF(3, 147, numeroNota(numero), {print::negrito, print::comp12});
        // The number is repeated in the strip at the bottom of the form, on carried forms too,
        // since this method heads each of them.
        p.ImpF(83, 147, numeroNota(numero), {print::comp12});
        imprimeCaixaCliente(p, q, {{9, 1}, {9, 62},
                                    {12, 1}, {12, 112}, {12, 142},
                                    {14, 1}, {14, 83}, {14, 120}, {14, 142},
                                    {16, 1}, {16, 72}, {16, 101}, {16, 107}}, false);
        p.Imp(16, 142, frame::texto(q, "HORA_SAIDA"));
        // Leaves the first moving line at 24, and with 32 lines the area ends at 55.
        linha = 23;
        paginaLinhas = 0;
    }

    // Strikes out the boxes that ultimoFormulario fills, for forms that are not the last. The
    // positions are written out in both methods, so a box moved in one has to be moved in the
    // other.
    void InutilizaTotais()
    {
        const std::string m(8, '*');
        for (int c : {17, 50, 82, 115, 150}) {
            p.Imp(59, c, m);
            p.Imp(61, c, m);
        }
        for (int c : {3, 107, 135}) p.Imp(64, c, m);
        p.Imp(64, 101, "*");
        for (int c : {3, 76, 135}) p.Imp(66, c, m);
        p.Imp(66, 129, "**");
        for (int c : {5, 27, 125, 150}) p.Imp(68, c, m);
    }

    // Raises the line before a moving line and closes a full form.
    void VerificaQuebraPagina()
    {
        ++linha;
        ++paginaLinhas;
        // The 33rd line of a form finds linha at 56: the carried sum goes there, outside the 32
        // lines, and the caller's own line moves to the next form.
        if (paginaLinhas <= capacidade) return;
        p.Imp(linha, 10, "A TRANSPORTAR....           " + fmt("##,###,##0.00", transportado));
        InutilizaTotais();
        p.Novapagina();
        ImprimeCabecalho();
        ++linha;
        p.Imp(linha, 10, "DE TRANSPORTE....           " + fmt("##,###,##0.00", transportado));
        paginaLinhas = 2;
        ++linha;
    }

    void primeiroFormulario()
    {
        linha = 18;
        std::string palavras = rtl::extenso(q.fieldByName("VALOR_TOTAL").asFloat());
        for (int k = 0; !rtl::copy(palavras, 80 * k + 1, 80).empty(); ++k)
            p.Imp(++linha, 17, rtl::upperAccents(Rotinas::RemoveCaracteresEspeciais(rtl::copy(palavras, 80 * k + 1, 80))));
        auto v = abreVencimentos(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), sqlVencimentos(PRG));
        for (linha = 17, v->first(); !v->eof() && linha <= 23; v->next()) {
            ++linha;
            p.Imp(linha, 107, frame::texto(*v, "numero_titulo"));
            p.Imp(linha, 130, frame::data(*v, "data_vencimento"));
            p.Imp(linha, 149, direita(fmt(MOEDA, v->fieldByName("VALOR").asFloat()), 10));
        }
        // Both loops above moved the line, so it is put back here; otherwise the items would start
        // wherever the due dates ended.
        linha = 23;
        paginaLinhas = 0;
        capacidade = 32;
        transportado = 0;
    }

    // Pieces of a text while what is left, trimmed, is not empty.
    template <class F> static void pedacos(const std::string& t, int n, F f)
    {
        // The test looks at the whole remainder, not at the piece, so blanks inside a text don't
        // end it while trailing ones take no line. A text of 100 characters with n 45 gives pieces
        // of 45, 45 and 10; a blank text gives none, and so uses no line of the form.
        for (int k = 0; !rtl::trim(rtl::copy(t, n * k + 1, rtl::length(t))).empty(); ++k) f(k, rtl::copy(t, n * k + 1, n));
    }

    void areaMovel(data::Query& itens, data::Query& obs)
    {
        for (itens.first(); !itens.eof(); itens.next()) {
            const auto& i = itens;
            std::string d = descricaoItem(i);
            // Runs before this item's value is added, so an item pushed to the next form is not in
            // the sum carried from the previous one.
            VerificaQuebraPagina();
            p.Imp(linha, 1, AlinhaDireita(frame::texto(i, "CODIGO_PRODUTO"), 8));
            p.Imp(linha, 66, frame::texto(i, "CODIGO_CLASSIFICACAO", 5));
            p.Imp(linha, 73, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, 79, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
            p.Imp(linha, 85, direita(fmt("000#.###", i.fieldByName("QUANTIDADE").asFloat()), 8));
            p.Imp(linha, 104, direita(fmt("###,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat()), 10));
            p.Imp(linha, 136, direita(fmt(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat()), 10));
            p.Imp(linha, 150, fmt("#0.0", i.fieldByName("ICMS").asFloat()));
            p.Imp(linha, 157, fmt("#0.0", i.fieldByName("IPI").asFloat()));
            // Added before the description is continued: when the break falls inside the
            // description, the item's columns are already on the closing form and its value
            // belongs to that form's sum.
            transportado += i.fieldByName("VALOR_TOTAL").asFloat();
            pedacos(d, 45, [&](int k, const std::string& t) {
                // The first piece shares the line of the item's columns; only the later ones ask
                // for a new line.
                if (k > 0) VerificaQuebraPagina();
                p.Imp(linha, 10, t);
            });
        }
        pedacos(U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_CORPO")), 150, [&](int, const std::string& t) {
            VerificaQuebraPagina();
            p.Imp(linha, 7, t);
        });
        for (obs.first(); !obs.eof(); obs.next())
            pedacos(U_KALDO::TextoEmLinhaUnica(frame::texto(obs, "OBSERVACAO")), 145, [&](int, const std::string& t) {
                VerificaQuebraPagina();
                p.Imp(linha, 11, t);
            });
        // Printed through the same line check as the items, so this sentence can itself open
        // another form.
        if (frame::texto(q, "TIPO_FRETE") == "1" && q.fieldByName("FRETE").asFloat() > 0) {
            VerificaQuebraPagina();
            p.Imp(linha, 11, "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                                 fmt("#,###,##0.00", q.fieldByName("FRETE").asFloat()));
        }
    }

    // Fills the boxes on the form where the moving area ended; the earlier forms had them struck
    // out.
    void ultimoFormulario()
    {
        auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
        p.Imp(59, 17, valor("BASE_ICMS"));
        p.Imp(59, 50, valor("IMPOSTO_ICMS"));
        p.Imp(59, 82, valor("BASE_ICMS_SUBSTITUICAO"));
        p.Imp(59, 115, valor("VALOR_ICMS_SUBSTITUICAO"));
        p.Imp(59, 150, valor("TOTAL_PRODUTOS"));
        p.Imp(61, 17, caixaFrete(q));
        p.Imp(61, 50, "0,00");
        p.Imp(61, 82, valor("DESPESAS_ACESSORIAS"));
        p.Imp(61, 115, valor("VALOR_TOTAL_IPI"));
        p.Imp(61, 150, valor("VALOR_TOTAL"));
        imprimeTransportadora(p, q, {{64, 3}, {64, 101}, {64, 107}, {64, 135},
                                      {66, 3}, {66, 76}, {66, 129}, {66, 135},
                                      {68, 5}, {68, 27}});
        p.Imp(68, 123, direita(fmt("###.00", q.fieldByName("PESO_BRUTO").asFloat()), 10));
        p.Imp(68, 150, direita(fmt("###.00", q.fieldByName("PESO_LIQUIDO").asFloat()), 10));
        p.Imp(71, 3, "MERCADORIA PRODUZIDA POR " + frame::texto(q, "RAZAO_SOCIAL_EMPRESA") + " SIF " +
                         frame::texto(q, "SIF"));
        if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
            std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_ADICIONAIS"));
            p.Imp(72, 3, pedaco(o, 1, 70));
            if (rtl::length(o) > 70) p.Imp(73, 3, pedaco(o, 71, 70));
        }
        // The limit of 60 includes the nine characters of the label, so 51 are left for the name,
        // and the text ends at column 94, before the total at column 100.
        p.Imp(83, 35, rtl::copy("Cliente: " + frame::texto(q, "NOME_CLIENTE"), 1, 60));
        p.Imp(83, 100, "Valor Total: " + fmt(MOEDA, q.fieldByName("VALOR_TOTAL").asFloat()));
    }
};

} // namespace

void ImpressaoNotaAvulsaSardionsTravuna(ui::Component* owner, print::MatrixPrinter* printer)
{
    auto& p = *printer;
    // Renames the column to the name ultimoFormulario reads. The parenthesis and comma in the
    // search text tie the match to the alias, so a change in how sqlCabecalho writes it must be
    // followed here.
    std::string sql = U_KALDO::SubstituiTexto(sqlCabecalho(PRG), ") IMPOSTO_ICMS_SUBSTITUICAO,",
                                              ") VALOR_ICMS_SUBSTITUICAO,");
    data::Query* q = abreCabecalho(owner, sql);
    preparaPagina(p, {88, 165, print::Oito, print::S20cpp, true});
    p.Abrir();
    // A cancelled set-up prints and marks nothing; a preview marks what is printed from it.
    if (!p.Setup()) {
        q->close();
        return;
    }
    Marcacao marcacao(p, owner, sqlMarcacaoSardions());
    while (!q->eof()) {
        const data::Value seq = q->fieldValue("SEQUENCIAL_NOTA_SAIDA");
        // A fresh object for each invoice, so the counters and the carried sum never pass from one
        // invoice to the next.
        Sardions r{p, *q};
        r.numero = q->fieldByName("NOTA_SAIDA").asFloat();
        r.ImprimeCabecalho();
        r.primeiroFormulario();
        data::Query* itens = abreDetalhe(owner, "Q_Itens", sqlItens(PRG), seq);
        data::Query* obs = abreDetalhe(owner, "Q_Observacao", sqlObservacoesIcms(PRG), seq);
        r.areaMovel(*itens, *obs);
        r.ultimoFormulario();
        // Placed after the last form, so an invoice that fails halfway through is not handed over
        // for marking.
        marcacao.marca(*q, r.numero);
        q->next();
        if (!q->eof()) p.Novapagina();
    }
    q->close();
    p.Fechar();
    // Needs the job closed first, as the marking depends on what became of it.
    marcacao.fim();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_ImpressaoNotaAvulsaSardionsTravuna, ImpressaoNotaAvulsaSardionsTravuna)

} // namespace printing
