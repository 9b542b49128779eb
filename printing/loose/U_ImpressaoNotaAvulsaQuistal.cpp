// Quistal loose invoices: 66 x 160 form at 6 lines per inch, one form per invoice,
// due dates as one flowing text, whole descriptions, thirteen body lines.
#include <memory>
#include <string>

#include "framework/routines/SqlTexto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

const char* const MOEDA = "###,###,##0.00";

// The pairs passed to imprimeCaixaCliente are line and column of the client boxes and are matched
// by position, so exchanging two of them sends data to the wrong box.
void cabecalho(print::MatrixPrinter& p, const data::Query& q, double nota)
{
    p.Imp(4, 96, "XX");
    p.ImpF(4, 128, numeroNota(nota), {print::comp12});
    imprimeCaixaCliente(p, q, {{9, 1}, {9, 52},
                                {12, 1}, {12, 96}, {12, 138},
                                {14, 1}, {14, 83}, {14, 111}, {14, 138},
                                {16, 1}, {16, 68}, {16, 89}, {16, 96}}, false);
}

// One text per title from line 18, column 1; a text that would pass column 146 goes
// to the start of the next line.
void vencimentos(print::MatrixPrinter& p, const data::Value& seq)
{
    auto v = abreVencimentos(seq, sqlVencimentos());
    int linha = 18, coluna = 1;
    for (v->first(); !v->eof(); v->next()) {
        std::string t = frame::texto(*v, "numero_titulo") + "  " + frame::data(*v, "data_vencimento") + "  " +
                        fmt(MOEDA, v->fieldByName("VALOR").asFloat());
        int n = rtl::length(t);
        if (coluna + n > 146) {
            ++linha;
            coluna = 1;
        }
        p.Imp(linha, coluna, t);
        coluna += n + 10;
    }
}

// Serves as the column callback of Corpo: the line comes from the caller, and the description is
// left out because its column is set in Corpo.
void colunasItem(print::MatrixPrinter& p, int linha, const data::Query& i)
{
    p.Imp(linha, 1, AlinhaDireita(frame::texto(i, "CODIGO_PRODUTO"), 5));
    p.Imp(linha, 76, frame::texto(i, "CODIGO_CLASSIFICACAO", 4));
    p.Imp(linha, 84, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
    p.Imp(linha, 93, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
    p.Imp(linha, 97, alinhado("#####.00", i.fieldByName("PESO").asFloat(), 6));
    p.Imp(linha, 108, alinhado("###,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
    p.Imp(linha, 127, alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
    p.Imp(linha, 145, fmt("#0.0", i.fieldByName("ICMS").asFloat()));
}

void totaisETransportadora(print::MatrixPrinter& p, const data::Query& q)
{
    auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
    p.Imp(41, 19, valor("BASE_ICMS"));
    p.Imp(41, 50, valor("IMPOSTO_ICMS"));
    // This box and the next carry a fixed zero rather than a header column.
    p.Imp(41, 85, "0,00");
    p.Imp(41, 115, "0,00");
    p.Imp(41, 140, valor("TOTAL_PRODUTOS"));
    p.Imp(43, 19, caixaFrete(q));
    p.Imp(43, 50, "0,00");
    p.Imp(43, 85, valor("DESPESAS_ACESSORIAS"));
    p.Imp(43, 115, valor("VALOR_TOTAL_IPI"));
    p.Imp(43, 140, valor("VALOR_TOTAL"));
    imprimeTransportadora(p, q, {{46, 2}, {46, 73}, {46, 79}, {46, 105},
                                  {48, 2}, {48, 70}, {48, 97}, {48, 105},
                                  {50, 11}, {50, 20}});
    p.Imp(50, 105, fmt("###.000", q.fieldByName("PESO_BRUTO").asFloat()));
    p.Imp(50, 138, fmt("###.000", q.fieldByName("PESO_LIQUIDO").asFloat()));
}

} // namespace

void ImpressaoNotaAvulsaQuistal(ui::Component* /*owner*/, print::MatrixPrinter* printer)
{
    auto& p = *printer;
    // Held by the function and not by a component, so the early return after a cancelled set-up
    // frees it too.
    auto q = std::make_unique<data::Query>();
    q->sql.setText(sqlCabecalho());
    q->open();
    q->first();
    preparaPagina(p, {66, 160, print::Seis, print::S20cpp, true});
    p.Abrir();
    // A cancelled set-up prints and marks nothing; a preview marks what is printed from it.
    if (!p.Setup()) return;
    // Created only after the set-up is accepted; it is given each invoice once that form is fully
    // drawn.
    Marcacao marcacao(p, nullptr, sqlMarcacao());

    Corpo corpo;
    corpo.linhaInicial = 21;
    corpo.colunaDescricao = 9;
    corpo.descricaoLimpa = false;
    corpo.colunaObservacao = 9;
    corpo.colunaContinuacao = 9;
    corpo.larguraObservacao = 150;
    corpo.larguraIcms = 143;
    corpo.colunaFrete = 11;
    corpo.capacidade = 13;
    corpo.colunasItem = colunasItem;
    // The item's own unit, not the product's weight unit.
    const std::string sqlItensProprios = U_KALDO::SubstituiTexto(
        sqlItens(), "NVL(P.CODIGO_UNIDADE_PESO, I.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA", "I.CODIGO_UNIDADE_MEDIDA");
    while (!q->eof()) {
        double nota = q->fieldByName("NOTA_SAIDA").asFloat();
        const data::Value seq = q->fieldValue("SEQUENCIAL_NOTA_SAIDA");
        {
            // The item SQL had its unit column swapped by text, which depends on sqlItens holding
            // that expression word for word. The inner block ends the life of both detail queries
            // before the totals are printed.
            auto itens = abreLivre(sqlItensProprios, seq);
            cabecalho(p, *q, nota);
            vencimentos(p, seq);
            auto obs = abreLivre(sqlObservacoesIcms(), seq);
            imprimeCorpo(p, corpo, *q, *itens, *obs);
        }
        totaisETransportadora(p, *q);
        // Reads the header's current row, so it has to stay ahead of next.
        marcacao.marca(*q, nota);
        q->next();
        if (!q->eof()) p.Novapagina();
    }
    // Frees the header query before the job is closed; q is null from here on.
    q.reset();
    p.Fechar();
    // Comes last, when the job is closed and the invoices have all been handed to marca.
    marcacao.fim();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_ImpressaoNotaAvulsaQuistal, ImpressaoNotaAvulsaQuistal)

} // namespace printing
