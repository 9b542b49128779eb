// Loose invoices on the Cralvin, Cralvin_Quimica and Dremvik forms.
#include "FormularioTeste.h"

// The entries have C linkage and take two untyped pointers, first the owner window and then the
// printer, in the order the fixture's imprime passes them. Swapping the two would still compile.
extern "C" void ex_impressao_nota_avulsa_cralvin(void*, void*);
extern "C" void ex_impressao_nota_avulsa_dremvik(void*, void*);
extern "C" void ex_impressao_nota_avulsa_skelvar(void*, void*);

namespace avulsa_cralvin {
namespace {

// Cralvin: 13 items carry to a second form; a second invoice follows on its own page.
TEST_F(Avulsa, CralvinCarriesToASecondFormAndMarksAfterTheJob)
{
    insere({.seq = 1, .numero = 4711});
    // Eleven short rows and the two pushed below make the 13; the long description and the row
    // with zero quantity and zero total test wrapping and blank figures on the same pages.
    auto lista = curtos(11);
    lista.push_back({.descricao = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA COM CAPA DE GORDURA"
                                  " SELECIONADA PARA CHURRASCARIA"});
    lista.push_back({.descricao = "EMBALAGEM RETORNAVEL", .quantidade = 0, .total = 0});
    itens(1, lista);
    observacaoIcms("ICMS DIFERIDO CONFORME REGULAMENTO ESTADUAL");
    // One title number has a hyphen and the other has none, because marking the invoice rewrites
    // both in different ways, as checked below.
    titulo(11, 1, "PROV-1", "15/01/2027");
    titulo(12, 1, "SEMHIFEN", "15/02/2027");
    // A second invoice of another person type, with 500 characters of additional notes, shares the
    // job, so anything left over from the first one would show up in the golden pages.
    insere({.seq = 2, .numero = 4712, .tipoPessoa = "E", .adicionais = std::string(500, 'X')});
    itens(2, curtos(2));
    seleciona({1, 2});
    ui.answerPrint();

    imprime(ex_impressao_nota_avulsa_cralvin);

    confereGolden("cralvin.txt");
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(situacao(2), "I");
    // The part before the hyphen gives way to the invoice number and the suffix stays: PROV-1
    // becomes 4711-1. A number without a hyphen, SEMHIFEN, becomes plain 4711.
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = 11")),
              "4711-1");
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER"
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = 12")),
              "4711");
    // The fixture starts this company at 4700; after invoices 4711 and 4712 the counter stands at
    // the higher of the two.
    EXPECT_EQ(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              4712);
}

// An invoice numbered below the company's counter (4700) leaves the counter where it is:
// setting it back would hand the numbers in between out again.
TEST_F(Avulsa, AnInvoiceBelowTheCounterLeavesTheCounterWhereItWas)
{
    // 4650 is 50 below the counter the fixture stores for company 1.
    insere({.seq = 1, .numero = 4650});
    itens(1, curtos(1));
    titulo(11, 1, "PROV-1", "15/01/2027");
    seleciona({1});
    ui.answerPrint();

    imprime(ex_impressao_nota_avulsa_dremvik);

    EXPECT_EQ(situacao(1), "I");
    // The title is still renumbered although the counter does not move. The query has no WHERE and
    // valor reads the first row, so this test must keep to one title.
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER")), "4650-1");
    EXPECT_EQ(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              4700);
}

// The eleventh row has no quantity but still a total of 35. It puts a row without a quantity on
// the second form, next to the brought-forward amount.
TEST_F(Avulsa, DremvikCarriesAfterTenItems)
{
    insere({.seq = 1, .numero = 815});
    auto lista = curtos(10);
    lista.push_back({.descricao = "MIUDOS", .quantidade = 0, .total = 35});
    itens(1, lista);
    seleciona({1});
    ui.answerPrint();

    imprime(ex_impressao_nota_avulsa_dremvik);

    confereGolden("dremvik.txt");
    EXPECT_EQ(situacao(1), "I");
}

// Company 6 goes to the Quimica form, which prints the due dates; the caller gets the silent abort.
TEST_F(Avulsa, CralvinHandsCompanySixToQuimica)
{
    // The companies differ on purpose: the first invoice belongs to company 6 and the second to
    // company 1, both selected in one run.
    insere({.seq = 1, .numero = 901, .empresa = 6});
    itens(1, curtos(14));
    titulo(11, 1, "901-1", "15/01/2027");
    // The last two titles share 15/02/2027, so the due-date line has a repeated date to deal with.
    titulo(12, 1, "901-2", "15/02/2027");
    titulo(13, 1, "901-3", "15/02/2027");
    insere({.seq = 2, .numero = 902, .empresa = 1});
    itens(2, curtos(1));
    titulo(14, 2, "902-1", "20/01/2027");
    // insere leaves this column out, so the flag is set here, after both clients exist. The two
    // observations below match in group, destination and category and differ in their regime flag
    // and text.
    exec("UPDATE KALDO_FIN.CLIENTE SET REGIME_RICMS_DECRETO_49113 = 0");
    observacaoIcms("SO PARA O REGIME ESPECIAL", 1);
    observacaoIcms("PARA TODOS OS CLIENTES", 0);
    seleciona({1, 2});
    ui.answerPrint();

    // The abort reaches the caller after the work is done: the checks below still find both
    // invoices marked.
    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_cralvin), rtl::Abort);

    // Passing from one form to the other must not ask the user for the printer a second time.
    EXPECT_EQ(ui.printDialogs(), 1);
    confereGolden("cralvin_quimica.txt");
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(situacao(2), "I");
}

// There are two ways out before printing: first the print dialog is cancelled, then that dialog is
// accepted and the form's setup is refused. The invoice must stay at F after both.
TEST_F(Avulsa, CancelledDialogOrSetUpPrintsAndMarksNothing)
{
    insere({.seq = 1});
    itens(1, curtos(2));
    seleciona({1});

    ui.cancelPrint();
    imprime(ex_impressao_nota_avulsa_cralvin);
    EXPECT_TRUE(impressora.jobs().empty());
    EXPECT_FALSE(impressora.jobOpen());

    // This replaces the accepting handler installed by the fixture's constructor; returning false
    // stands for a refused setup.
    print::setSetupDialog([](print::SetupChoices&) { return false; });
    ui.answerPrint();
    imprime(ex_impressao_nota_avulsa_cralvin);
    EXPECT_FALSE(impressora.jobOpen());
    EXPECT_EQ(situacao(1), "F");
}

// The first run is a preview of an unprinted invoice, the second a real print of one already at I.
// Neither may renumber the title or move the counter.
TEST_F(Avulsa, PreviewAndReprintLeaveTheDatabaseAlone)
{
    insere({.seq = 1, .numero = 500});
    itens(1, curtos(1));
    titulo(11, 1, "PROV-1", "15/01/2027");
    seleciona({1});

    print::setSetupDialog([](print::SetupChoices& c) {
        c.preview = true;
        return true;
    });
    ui.answerPrint();
    imprime(ex_impressao_nota_avulsa_cralvin);
    EXPECT_EQ(situacao(1), "F");

    // The preview left the invoice at F, so the printed state is set by hand to make the next run
    // a reprint.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I'");
    // The handler above stays installed until it is replaced; without this line the second run
    // would be a preview too.
    print::setSetupDialog([](print::SetupChoices&) { return true; });
    ui.answerPrint();
    imprime(ex_impressao_nota_avulsa_dremvik);
    // The preview counts as a job of the printer, which makes two with the reprint.
    EXPECT_EQ(impressora.jobs().size(), 2u);
    EXPECT_EQ(data::valueAsString(valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER")), "PROV-1");
    EXPECT_EQ(data::valueAsFloat(valor("SELECT SEQUENCIA_NOTA FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA"
                                       " WHERE CODIGO_EMPRESA = 1")),
              4700);
}

// 19 one-line items fill the second Dremvik form exactly: a third form carries only the
// header, the brought-forward line and the lower part.
TEST_F(Avulsa, DremvikNineteenItemsOpenAThirdForm)
{
    insere({.seq = 1});
    itens(1, curtos(19));
    seleciona({1});
    ui.answerPrint();
    imprime(ex_impressao_nota_avulsa_dremvik);

    const auto& paginas = impressora.lastJob().pages;
    ASSERT_EQ(paginas.size(), 3u);
    auto segunda = paginas[1].grid();
    // Grid rows and substr columns count from 0. Row 24 takes the brought-forward line, so items
    // 11 to 19 fill rows 25 to 33 and the carry line falls on row 34.
    EXPECT_EQ(segunda.at(24).substr(9, 21), "DE TRANSPORTE .....  ");
    EXPECT_NE(segunda.at(33).find("CORTE BOVINO 19"), std::string::npos);
    EXPECT_EQ(segunda.at(34).substr(27, 21), "A TRANSPORTAR....    ");
    auto terceira = paginas[2].grid();
    // The carried amount is the sum of the item totals: 100 + 200 + ... + 1900 = 19.000,00. The
    // 2.650,50 of the lower part is the total stored by insere, which does not depend on the
    // items.
    EXPECT_NE(terceira.at(24).find("19.000,00"), std::string::npos);
    EXPECT_EQ(terceira.at(25).find("CORTE"), std::string::npos);
    EXPECT_NE(terceira.at(43).find("2.650,50"), std::string::npos);
}

// A priced row of 201 characters becomes a text line of two pieces, outside the carried
// total; an ICMS-group observation of 300 characters takes three lines.
TEST_F(Avulsa, CralvinTextLinesAndObservationPieces)
{
    insere({.seq = 1});
    // 140 T and 61 U make the 201 characters, with the letter changing exactly where the line has
    // to break.
    itens(1, {{.descricao = std::string(140, 'T') + std::string(61, 'U'), .total = 999},
              {.descricao = "CORTE", .total = 5, .tipo = "S"}});
    // 139 + 159 + 2 = 300 characters: the first line holds 139, the second 159, and the last two
    // go to a third.
    observacaoIcms(std::string(139, 'A') + std::string(159, 'B') + "CC");
    seleciona({1});
    ui.answerPrint();
    imprime(ex_impressao_nota_avulsa_cralvin);

    auto g = impressora.lastJob().pages.at(0).grid();
    EXPECT_EQ(g.at(19).substr(11), std::string(140, 'T'));
    EXPECT_EQ(g.at(20).substr(11), std::string(61, 'U'));
    // substr runs to the end of the row, so this also proves that nothing is printed to the right
    // of the description of this type S row, neither quantity nor price.
    EXPECT_EQ(g.at(21).substr(11), "CORTE");
    EXPECT_EQ(g.at(31).substr(5), std::string(139, 'A'));
    EXPECT_EQ(g.at(32).substr(5), std::string(159, 'B'));
    EXPECT_EQ(g.at(33).substr(5), "CC");
}

// An item without a unit keeps its quantity and prints a unit value of 0, on each form that
// reads the item's own unit.
TEST_F(Avulsa, AnItemWithoutUnitPrintsNoUnitValue)
{
    // linha is a grid index counted from 0, while the two columns count from 1 as on the form,
    // hence the - 1 in the checks.
    struct Caso { const char* nome; void (*entrada)(void*, void*); int linha, colunaQuantidade, colunaUnitario; };
    for (const Caso& c : {Caso{"Cralvin", ex_impressao_nota_avulsa_cralvin, 19, 87, 100},
                          Caso{"Dremvik", ex_impressao_nota_avulsa_dremvik, 23, 99, 119},
                          Caso{"Skelvar", ex_impressao_nota_avulsa_skelvar, 34, 79, 124}}) {
        SCOPED_TRACE(c.nome);
        // Every pass inserts invoice 1 again under the same keys, so the previous pass's rows go
        // first, in the reverse of the order in which insere and itens wrote them.
        exec("DELETE FROM KALDO_MAT.ITEM_NOTA_SERVICO");
        exec("DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA");
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_FIN.CLIENTE");
        exec("DELETE FROM KALDO_VEN.ENTIDADE");
        insere({.seq = 1});
        itens(1, {{.descricao = "CORTE", .quantidade = 3, .unitario = 20, .total = 60, .unidade = ""}});
        seleciona({1});
        ui.answerPrint();
        imprime(c.entrada);

        auto g = impressora.lastJob().pages.at(0).grid();
        // The quantity 3 appears as three digits with leading zeros, right-aligned in seven
        // columns; the unit value is zero although the item carries a price of 20.
        EXPECT_EQ(g.at(c.linha).substr(c.colunaQuantidade - 1, 7), "    003");
        EXPECT_EQ(g.at(c.linha).substr(c.colunaUnitario - 1, 10), "    0,0000");
    }
}

// The Quimica due-date line: one title's date alone; no titles leave the caption alone; when the
// first date's last title is not the first row, every date follows " / ".
TEST_F(Avulsa, QuimicaDueDateLine)
{
    // Three invoices of company 6 give the three cases in one job, one page each: one title, no
    // title, and two titles with the same date.
    insere({.seq = 1, .numero = 1, .empresa = 6});
    itens(1, curtos(1));
    titulo(11, 1, "1-1", "15/01/2027");
    insere({.seq = 2, .numero = 2, .empresa = 6});
    itens(2, curtos(1));
    insere({.seq = 3, .numero = 3, .empresa = 6});
    itens(3, curtos(1));
    titulo(31, 3, "3-1", "28/01/2027");
    titulo(32, 3, "3-2", "28/01/2027");
    seleciona({1, 2, 3});
    ui.answerPrint();
    EXPECT_THROW(imprime(ex_impressao_nota_avulsa_cralvin), rtl::Abort);

    const auto& paginas = impressora.lastJob().pages;
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0].grid().at(55).substr(4), "Data Vencimento: 15/01/2027");
    EXPECT_EQ(paginas[1].grid().at(55).substr(4), "Data Vencimento:");
    // Both titles fall on 28/01/2027, so the date appears once. The last title of that date is the
    // second row, not the first, and the separator is therefore printed ahead of it.
    EXPECT_EQ(paginas[2].grid().at(55).substr(4), "Data Vencimento:  / 28/01/2027");
}

} // namespace
} // namespace avulsa_cralvin
