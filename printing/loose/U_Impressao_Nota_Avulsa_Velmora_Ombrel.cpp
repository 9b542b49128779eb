// Velmora_Ombrel loose invoices: 96 x 150 form at 8 lines per inch, one form per
// invoice with a receipt stub; every query carries the program number and is freed
// as soon as its area is printed.
#include <memory>
#include <string>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Prints each invoice of the header query on one form with a receipt stub, tagging its SQL with
// the program text. The helpers each fill one area at fixed lines, while imprimeCorpo prints the
// body and calls colunasItem for each item's columns. Queries are owned locally: inner blocks end
// the life of the detail queries before the next area opens its own. Marking goes through one
// Marcacao object, told of each invoice in the loop and finished after the printer is closed.
const char* const PRG = "/*PRG#7919*/";
const char* const MOEDA = "###,###,##0.00";

void cabecalho(print::MatrixPrinter& p, const data::Query& q, double nota)
{
    p.Imp(2, 85, "XX");
    p.ImpF(2, 120, numeroNota(nota), {print::comp12});
    // The pairs are line and column, taken by order. Fields of one box row may differ by a line,
    // such as 10 and 11 or 14 and 15, so the rows cannot be reduced to one line number each.
    imprimeCaixaCliente(p, q, {{7, 5}, {7, 47},
                                {10, 5}, {11, 88}, {11, 123},
                                {12, 5}, {13, 81}, {13, 103}, {13, 123},
                                {14, 5}, {15, 61}, {15, 81}, {15, 92}}, false);
    p.Imp(15, 123, frame::texto(q, "HORA_SAIDA"));
}

// Called back through corpo.colunasItem with the line already chosen. The order of the fields is
// that of the Kestov form, but from the quantity on most columns differ, so the two are not
// interchangeable.
void colunasItem(print::MatrixPrinter& p, int linha, const data::Query& i)
{
    p.Imp(linha, 6, AlinhaDireita(frame::texto(i, "CODIGO_PRODUTO"), 7));
    p.Imp(linha, 72, alinhado("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
    p.Imp(linha, 83, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
    p.Imp(linha, 87, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
    p.Imp(linha, 91, alinhado("#####.00", i.fieldByName("PESO").asFloat(), 6));
    p.Imp(linha, 100, alinhado("###,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat(), 12));
    p.Imp(linha, 118, alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
    p.Imp(linha, 133, fmt("#0.0", i.fieldByName("ICMS").asFloat()));
}

// Reads VALOR_ICMS_SUBSTITUICAO, a name that exists only because the main function replaces the
// alias in the header SQL; with the plain query this field would have to be read under the other
// name.
void totaisETransportadora(print::MatrixPrinter& p, const data::Query& q)
{
    auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
    p.Imp(39, 21, valor("BASE_ICMS"));
    p.Imp(39, 46, valor("IMPOSTO_ICMS"));
    p.Imp(39, 75, valor("BASE_ICMS_SUBSTITUICAO"));
    p.Imp(39, 101, valor("VALOR_ICMS_SUBSTITUICAO"));
    p.Imp(39, 126, valor("TOTAL_PRODUTOS"));
    p.Imp(41, 21, caixaFrete(q));
    p.Imp(41, 46, "0,00");
    p.Imp(41, 75, valor("DESPESAS_ACESSORIAS"));
    p.Imp(41, 101, valor("VALOR_TOTAL_IPI"));
    p.Imp(41, 126, valor("VALOR_TOTAL"));
    imprimeTransportadora(p, q, {{44, 5}, {45, 89}, {45, 91}, {45, 120},
                                  {46, 5}, {47, 74}, {47, 102}, {47, 120},
                                  {48, 11}, {48, 32}});
    p.Imp(49, 100, fmt("###.00", q.fieldByName("PESO_BRUTO").asFloat()));
    p.Imp(49, 120, fmt("###.00", q.fieldByName("PESO_LIQUIDO").asFloat()));
}

void canhoto(print::MatrixPrinter& p, const data::Query& q, double nota)
{
    p.Imp(64, 20, frame::data(q, "DATA_EMISSAO"));
    // Cut to 52 letters with the label, so the text ends at column 87 and stays clear of the total
    // at 90.
    p.Imp(64, 36, rtl::copy("Cliente: " + frame::texto(q, "NOME_CLIENTE"), 1, 52));
    p.Imp(64, 90, "Valor Total: " + fmt(MOEDA, q.fieldByName("VALOR_TOTAL").asFloat()));
    p.ImpF(64, 118, numeroNota(nota), {print::comp12});
}

} // namespace

void Impressao_Nota_Avulsa_Velmora_Ombrel(ui::Component* /*owner*/, print::MatrixPrinter* printer)
{
    auto& p = *printer;
    // Column 86 goes by the name of its function here.
    std::string sql = U_KALDO::SubstituiTexto(sqlCabecalho(PRG), ") IMPOSTO_ICMS_SUBSTITUICAO,",
                                              ") VALOR_ICMS_SUBSTITUICAO,");
    // Held by unique_ptr, so the early return after a cancelled Setup frees the query without an
    // explicit close.
    auto q = std::make_unique<data::Query>();
    q->sql.setText(sql);
    q->open();
    q->first();
    preparaPagina(p, {96, 150, print::Oito, print::S20cpp, std::nullopt});
    p.Abrir();
    // A cancelled set-up prints and marks nothing; a preview marks what is printed from it.
    if (!p.Setup()) return;
    // Created only once Setup has been accepted, and kept outside the loop so that one object sees
    // all invoices until fim.
    Marcacao marcacao(p, nullptr, sqlMarcacao(PRG));

    Corpo corpo;
    corpo.linhaInicial = 20;
    corpo.colunasItem = colunasItem;
    while (!q->eof()) {
        double nota = q->fieldByName("NOTA_SAIDA").asFloat();
        const data::Value seq = q->fieldValue("SEQUENCIAL_NOTA_SAIDA");
        {
            auto itens = abreLivre(sqlItens(PRG), seq);
            cabecalho(p, *q, nota);
            auto v = abreVencimentos(seq, sqlVencimentos(PRG));
            imprimeVencimentos(p, *v, {{17, 12, 38, 57}, {17, 79, 104, 123}, {18, 12, 38, 57}, {18, 79, 104, 123}});
            // Frees the due dates at once rather than at the end of the block, before the notes
            // query is opened.
            v.reset();
            auto obs = abreLivre(sqlObservacoesIcms(PRG), seq);
            // Needs itens and obs open together, which is why both live in this block; they are
            // freed at its closing brace.
            imprimeCorpo(p, corpo, *q, *itens, *obs);
        }
        totaisETransportadora(p, *q);
        imprimeCaixaInferior(p, *q, 51, 5);
        {
            auto trib = abreLivre(sqlTributacao(PRG), seq);
            // With no tax rows the area stays blank, and the query is still freed at the end of
            // the block.
            if (!trib->isEmpty()) imprimeTributacao(p, *trib, 51, {54, 63, 76, 95, 111});
        }
        {
            auto ncm = abreLivre(sqlNcm(PRG), seq);
            imprimeNcm(p, *ncm, 59, {54, 70, 86, 102});
        }
        canhoto(p, *q, nota);
        // Must stay before next(): it is given the current row, which after the move would be
        // another invoice or the end.
        marcacao.marca(*q, nota);
        q->next();
        if (!q->eof()) p.Novapagina();
    }
    // The header query is gone before fim runs, so whatever marcacao keeps for that call must not
    // point into q.
    q.reset();
    p.Fechar();
    // Runs once, after Fechar, when the whole output has been handed over; with no invoices it is
    // still called.
    marcacao.fim();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_velmora_ombrel, Impressao_Nota_Avulsa_Velmora_Ombrel)

} // namespace printing
