// Velmora_Kestov loose invoices: 96 x 150 form at 8 lines per inch, one form per
// invoice with a receipt stub and a lower item list.
#include <string>

#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Prints each invoice of the header query on one form, at fixed lines from the client block down
// to a receipt stub and a second, shorter item list. The main function opens the queries of each
// invoice and hands them to small helpers that each fill one area. The item columns go to
// imprimeCorpo as a callback in Corpo. The items query is walked twice, once for the body and once
// for the lower list. Marking follows the printing of each invoice and is left out in a preview.
const char* const MOEDA = "###,###,##0.00";

void cabecalho(print::MatrixPrinter& p, const data::Query& q, double nota)
{
    p.Imp(3, 87, "XX");
    p.ImpF(3, 120, numeroNota(nota), {print::comp12});
    // The pairs are line and column, matched to the client fields by their order in the list, so a
    // position can be changed but not moved within it. The departure time is printed separately
    // below.
    imprimeCaixaCliente(p, q, {{8, 5}, {8, 48},
                                {11, 5}, {11, 92}, {11, 123},
                                {13, 5}, {13, 81}, {13, 104}, {13, 123},
                                {15, 5}, {15, 61}, {15, 83}, {15, 92}}, false);
    p.Imp(15, 123, frame::texto(q, "HORA_SAIDA"));
}

void vencimentos(print::MatrixPrinter& p, const data::Query& q)
{
    // Two slots a line; the fifth title takes the right-hand slot of line 19.
    auto v = abreVencimentos(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), sqlVencimentos());
    // Each entry is a line followed by three columns, and the order of the entries is the order in
    // which titles take them: left, then right, line by line.
    imprimeVencimentos(p, *v,
                       {{17, 12, 38, 57}, {17, 79, 104, 123}, {18, 12, 38, 57}, {18, 79, 104, 123}, {19, 79, 104, 123}});
}

// Handed over as corpo.colunasItem; the line comes from the caller, so this must print on that
// line alone. The description is not printed here, and columns 13 to 67 stay free between code and
// quantity.
void colunasItem(print::MatrixPrinter& p, int linha, const data::Query& i)
{
    p.Imp(linha, 6, AlinhaDireita(frame::texto(i, "CODIGO_PRODUTO"), 7));
    p.Imp(linha, 68, alinhado("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
    p.Imp(linha, 78, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
    p.Imp(linha, 82, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
    p.Imp(linha, 91, alinhado("#####.00", i.fieldByName("PESO").asFloat(), 6));
    p.Imp(linha, 104, alinhado("###,###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat(), 12));
    p.Imp(linha, 122, alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
    p.Imp(linha, 134, fmt("#0.0", i.fieldByName("ICMS").asFloat()));
}

// Reads IMPOSTO_ICMS_SUBSTITUICAO because this form runs the header query with its original alias;
// the Ombrel form renames that column and reads it under the other name.
void totaisETransportadora(print::MatrixPrinter& p, const data::Query& q)
{
    auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
    p.Imp(43, 21, valor("BASE_ICMS"));
    p.Imp(43, 46, valor("IMPOSTO_ICMS"));
    p.Imp(43, 75, valor("BASE_ICMS_SUBSTITUICAO"));
    p.Imp(43, 101, valor("IMPOSTO_ICMS_SUBSTITUICAO"));
    p.Imp(43, 126, valor("TOTAL_PRODUTOS"));
    p.Imp(45, 21, caixaFrete(q));
    // This box takes a fixed text, not a field of the query.
    p.Imp(45, 46, "0,00");
    p.Imp(45, 75, valor("DESPESAS_ACESSORIAS"));
    p.Imp(45, 101, valor("VALOR_TOTAL_IPI"));
    p.Imp(45, 126, valor("VALOR_TOTAL"));
    imprimeTransportadora(p, q, {{48, 5}, {48, 89}, {48, 92}, {48, 120},
                                  {50, 5}, {50, 74}, {50, 102}, {50, 120},
                                  {52, 11}, {52, 32}});
    p.Imp(52, 100, fmt("###.00", q.fieldByName("PESO_BRUTO").asFloat()));
    p.Imp(52, 120, fmt("###.00", q.fieldByName("PESO_LIQUIDO").asFloat()));
}

// Needs the items query still open after imprimeCorpo; first() takes it back to the top for the
// second list.
void canhotoEItens(print::MatrixPrinter& p, const data::Query& q, data::Query& itens, double nota)
{
    p.Imp(66, 20, frame::data(q, "DATA_EMISSAO"));
    // The 52 letters include the 9 of the label, so 43 are left for the name. From column 36 the
    // text ends at 87, before the total at 90.
    p.Imp(66, 36, rtl::copy("Cliente: " + frame::texto(q, "NOME_CLIENTE"), 1, 52));
    p.Imp(66, 90, "Valor Total: " + fmt(MOEDA, q.fieldByName("VALOR_TOTAL").asFloat()));
    p.ImpF(66, 118, numeroNota(nota), {print::comp12});
    p.Imp(70, 11, frame::texto(q, "NOME_CLIENTE", 52));
    p.Imp(70, 75, numeroNota(nota));
    p.Imp(70, 114, frame::data(q, "DATA_EMISSAO"));
    int linha = 71;
    for (itens.first(); !itens.eof(); itens.next()) {
        ++linha;
        p.Imp(linha, 9, AlinhaDireita(frame::texto(itens, "CODIGO_PRODUTO"), 7));
        // Only the first 50 letters are shown, in columns 17 to 66. With no continuation lines,
        // each item takes exactly one line here.
        p.Imp(linha, 17, pedaco(descricaoItem(itens), 1, 50));
        p.Imp(linha, 101, alinhado("#####.00", itens.fieldByName("PESO").asFloat(), 6));
        p.Imp(linha, 108, alinhado("###,###,##0.0000", itens.fieldByName("VALOR_UNITARIO").asFloat(), 12));
        p.Imp(linha, 122, alinhado(MOEDA, itens.fieldByName("VALOR_TOTAL").asFloat(), 10));
    }
}

} // namespace

void Impressao_Nota_Avulsa_Velmora_Kestov(ui::Component* owner, print::MatrixPrinter* printer)
{
    auto& p = *printer;
    data::Query* q = abreCabecalho(owner, sqlCabecalho());
    preparaPagina(p, {96, 150, print::Oito, print::S20cpp, std::nullopt});
    p.Abrir();
    // A cancelled set-up prints and marks nothing; a preview marks nothing.
    if (!p.Setup()) {
        q->close();
        return;
    }
    // Read once, after Setup has returned, and valid for the whole run.
    const bool marcar = !p.OpcoesPreview.Preview;

    // Built once for all invoices; its start line is left at the default, whereas the Ombrel form
    // sets its own.
    Corpo corpo;
    corpo.colunasItem = colunasItem;
    while (!q->eof()) {
        double nota = q->fieldByName("NOTA_SAIDA").asFloat();
        const data::Value seq = q->fieldValue("SEQUENCIAL_NOTA_SAIDA");
        data::Query* itens = abreDetalhe(owner, "Q_Itens", sqlItens(), seq);
        cabecalho(p, *q, nota);
        vencimentos(p, *q);
        data::Query* obs = abreDetalhe(owner, "Q_Observacao", sqlObservacoesIcms(), seq);
        imprimeCorpo(p, corpo, *q, *itens, *obs);
        totaisETransportadora(p, *q);
        imprimeCaixaInferior(p, *q, 55, 5);
        data::Query* trib = abreDetalhe(owner, "Q_Tributacao", sqlTributacao(), seq);
        // An invoice without tax rows leaves the area untouched.
        if (!trib->isEmpty()) imprimeTributacao(p, *trib, 54, {54, 63, 76, 95, 111});
        data::Query* ncm = abreDetalhe(owner, "Q_Ncm", sqlNcm(), seq);
        imprimeNcm(p, *ncm, 62, {54, 70, 86, 102});
        canhotoEItens(p, *q, *itens, nota);
        // Comes after all areas are printed and before next(), because it takes the invoice from
        // the current row of q.
        if (marcar) marca(owner, *q, nota, sqlMarcacao());
        q->next();
        // The form is advanced only when another invoice follows, so the run does not end on an
        // empty form.
        if (!q->eof()) p.Novapagina();
    }
    q->close();
    p.Fechar();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_velmora_kestov, Impressao_Nota_Avulsa_Velmora_Kestov)

} // namespace printing
