// The receivable-titles list: states, search and sort, the colours of the grid, the defaults
// of a new title and the checks and steps around saving one.
#include "tests/receivables/TituloFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exceptions.h"
#include "billing/TitulosNotaSaida.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "receivables/TitulosDaNota.h"
#include "receivables/U_Titulo_Receber_Inconsistencias.h"

using data::Value;
using rtl::DateTime;

namespace {

// Walks the whole query and leaves it at its end, so a caller that needs a current row must move
// to one again. The keys come back sorted: comparisons made with this tell which titles are
// listed, not their order. Tests of a sort read the rows themselves.
std::vector<long long> chaves(data::Query& q) {
    std::vector<long long> v;
    for (q.first(); !q.eof(); q.next()) v.push_back(q.fieldByName("CHAVE").asInteger());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// Three titles cover the states: open and due today, open and past due, and settled after its due
// date. The list as first shown has title 1 alone, so a title due today does not yet count as
// overdue.
TEST_F(Receber, TheStateBoxesChooseOpenOverdueAndSettledTitles) {
    titulo({.chave = 1, .vencimento = hoje});                                      // open, due today
    titulo({.chave = 2, .vencimento = hoje.addDays(-1)});                          // overdue
    // Due nine days ago but settled, so it belongs to the settled box only: the case with just the
    // overdue box checked expects title 2 and not this one.
    titulo({.chave = 3, .vencimento = hoje.addDays(-9), .baixa = hoje});           // settled late
    auto& l = mostra();
    EXPECT_EQ(chaves(*l.Q_Titulo_Receber), (std::vector<long long>{1}));
    // The boxes add up, and "abertos" does not include overdue titles: open with settled gives 1
    // and 3, while title 2 needs its own box.
    struct Caso {
        bool abertos, liquidados, vencidos;
        std::vector<long long> esperado;
    } casos[] = {
        {true, false, true, {1, 2}},  {false, false, true, {2}},        {false, true, false, {3}},
        {true, true, true, {1, 2, 3}}, {false, true, true, {2, 3}},    {true, true, false, {1, 3}},
    };
    for (const Caso& c : casos) {
        l.CheckBox1->setChecked(c.abertos);
        l.CheckBox2->setChecked(c.liquidados);
        l.CheckBox3->setChecked(c.vencidos);
        l.B_PesquisaClick();
        // The three flags are printed as digits, so a failure of the first case ends in 101.
        EXPECT_EQ(chaves(*l.Q_Titulo_Receber), c.esperado) << c.abertos << c.liquidados << c.vencidos;
    }
    // the boxes never end all unchecked
    l.CheckBox1->setChecked(true);
    l.CheckBox2->setChecked(false);
    l.CheckBox3->setChecked(false);
    // CheckBox1 is now the only box checked, and the click clears it; the list answers by checking
    // the settled box, so a search has at least one state to look for.
    l.CheckBox1->userClick();
    EXPECT_TRUE(l.CheckBox2->checked());
}

// Title 2 is settled, a state the list leaves out when first shown, yet asking for its key lists
// it and leaves title 1 out. The client's name is read too, to show that the row comes with its
// joined data.
TEST_F(Receber, ACallerThatSetsTheKeyGetsThatTitleWhateverItsState) {
    titulo({.chave = 1});
    titulo({.chave = 2, .baixa = hoje});
    auto& l = naChave(2);
    EXPECT_EQ(chaves(*l.Q_Titulo_Receber), (std::vector<long long>{2}));
    EXPECT_EQ(l.Q_Titulo_Receber->fieldByName("RAZAO_SOCIAL_CLIENTE").asString(), "Açougue Alfa");
}

TEST_F(Receber, ASearchByFieldFollowsTheOperatorAndTheValueType) {
    titulo({.chave = 1, .numero = "NF-10/1", .valor = 500});
    titulo({.chave = 2, .numero = "NF-20/1", .valor = 800, .cliente = 11});
    // Title 1 alone gets a boleto row, which is what separates the two "Boleto Gerado" cases:
    // "SIM" finds 1 and "nao" finds 2.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1)");
    auto& l = mostra();
    // Each case has one title on either side of its condition. "Chave > 1" leaves out key 1
    // itself, while "Valor <= 500" keeps the title of exactly 500 and drops the one of 800.
    struct Caso {
        const char* campo;
        const char* operador;
        const char* texto;
        std::vector<long long> esperado;
    } casos[] = {
        {"Numero Titulo", "Contendo", "nf-2", {2}},     // capitals by default
        {"Numero Titulo", "Iniciado", "NF-1", {1}},
        {"Chave", ">", "1", {2}},
        {"Valor", "<=", "500", {1}},
        {"Nome Fantasia Cliente", "Finalizado", "eta", {2}},
        {"Boleto Gerado", "=", "nao", {2}},           // no boleto, or an inconsistent one
        {"Boleto Gerado", "=", "SIM", {1}},
    };
    for (const Caso& c : casos) {
        const auto& itens = l.ComboBox1->items();
        // The index is the distance from the first item, so the field's caption has to match the
        // combo's text exactly; one that is not found gives the size of the list.
        l.ComboBox1->select(int(std::find(itens.begin(), itens.end(), c.campo) - itens.begin()));
        const auto& ops = l.ComboBox2->items();
        // The operators are looked up after the field is selected, so the index fits whatever list
        // that selection leaves in the second combo.
        l.ComboBox2->setItemIndex(int(std::find(ops.begin(), ops.end(), c.operador) - ops.begin()));
        l.Word_Search->setText(c.texto);
        l.B_PesquisaClick();
        EXPECT_EQ(chaves(*l.Q_Titulo_Receber), c.esperado) << c.campo << " " << c.texto;
    }
    // The last case typed "SIM". The box now holds the list's own spelling, so an answer typed in
    // capitals is accepted and rewritten.
    EXPECT_EQ(l.Word_Search->text(), "Sim");
    // a key that is no number stops before the query opens
    l.ComboBox1->select(1);
    l.Word_Search->setText("um");
    EXPECT_ANY_THROW(l.B_PesquisaClick());
    // The query was open from the last case's search, so finding it inactive shows that the failed
    // search had closed it and did not leave the former rows on display.
    EXPECT_FALSE(l.Q_Titulo_Receber->active());
}

TEST_F(Receber, AGridSortOnTwoColumnsOrdersTheReopenedQuery) {
    titulo({.chave = 1, .numero = "B", .valor = 100});
    titulo({.chave = 2, .numero = "A", .valor = 300});
    titulo({.chave = 3, .numero = "A", .valor = 200});
    auto& l = mostra();
    ui::GridView* v = l.DBGrid1->view();
    v->clickTitle(v->columnByFieldName("NUMERO_TITULO"));
    // The second argument adds the column to the sort already there instead of replacing it. The
    // first such click gives VALOR ascending, the next one turns it to descending, and
    // NUMERO_TITULO stays the first key.
    v->clickTitle(v->columnByFieldName("VALOR"), true);
    v->clickTitle(v->columnByFieldName("VALOR"), true);   // descending
    EXPECT_EQ(l.OrdenacaoCxGrid, "NUMERO_TITULO ASC,VALOR DESC ");
    // Read row by row because chaves would sort the keys. The two titles numbered "A" come first,
    // 300 before 200, then "B": keys 2, 3, 1.
    std::vector<long long> ordem;
    data::Query& q = *l.Q_Titulo_Receber;
    for (q.first(); !q.eof(); q.next()) ordem.push_back(q.fieldByName("CHAVE").asInteger());
    EXPECT_EQ(ordem, (std::vector<long long>{2, 3, 1}));
    EXPECT_NE(q.text().find("ORDER BY NUMERO_TITULO ASC,VALOR DESC"), std::string::npos);
}

// The global filter narrows the list's own search; the grid's sort and a new search still work.
TEST_F(Receber, TheGlobalFilterNarrowsTheSearchAndTheGridStillSorts) {
    titulo({.chave = 1, .numero = "B", .valor = 100});
    titulo({.chave = 2, .numero = "A", .valor = 300});
    titulo({.chave = 3, .numero = "A", .valor = 200});
    auto& l = mostra();
    // The filter names the column as the query returns it, in quotes, and leaves out title 1,
    // whose number is "B".
    l.AplicaFiltro("\"NUMERO_TITULO\" = 'A'");
    EXPECT_EQ(chaves(*l.Q_Titulo_Receber), (std::vector<long long>{2, 3}));
    ui::GridView* v = l.DBGrid1->view();
    // One click sorts by value ascending within the filter: title 3 with 200, then title 2 with
    // 300. Title 1 has the lowest value, so it would come first if the sort had dropped the
    // filter.
    v->clickTitle(v->columnByFieldName("VALOR"));
    std::vector<long long> ordem;
    data::Query& q = *l.Q_Titulo_Receber;
    for (q.first(); !q.eof(); q.next()) ordem.push_back(q.fieldByName("CHAVE").asInteger());
    EXPECT_EQ(ordem, (std::vector<long long>{3, 2}));
    // A new search starts without the filter, so all three titles are back.
    l.B_PesquisaClick();
    EXPECT_EQ(chaves(*l.Q_Titulo_Receber), (std::vector<long long>{1, 2, 3}));
}

// The colour depends on the settlement first and the due date second: title 3 is as late as title
// 2 but black, because it is settled. Blue still holds on the due date itself; red starts the day
// after.
TEST_F(Receber, OpenTitlesAreBlueOrRedByTheirDueDateAndSettledOnesBlack) {
    titulo({.chave = 1, .vencimento = hoje});
    titulo({.chave = 2, .vencimento = hoje.addDays(-1)});
    titulo({.chave = 3, .vencimento = hoje.addDays(-1), .baixa = hoje});
    auto& l = mostra();
    l.CheckBox2->setChecked(true);
    l.CheckBox3->setChecked(true);
    l.B_PesquisaClick();
    ui::GridView* v = l.DBGrid1->view();
    std::map<long long, ui::Color> cor;
    // The draw handler is called by hand for each row, counted from zero. The colour is stored
    // under the key read from that same row, so the checks do not depend on the order of the list.
    for (int r = 0; r < l.Q_Titulo_Receber->recordCount(); ++r) {
        ui::CellDraw c;
        c.view = v;
        c.dataRow = r;
        c.column = v->columnByFieldName("VALOR");
        v->onCustomDrawCell(c);
        cor[data::valueAsInteger(c.valueOf("CHAVE"))] = c.fontColor;
    }
    EXPECT_EQ(cor[1], ui::clBlue);
    EXPECT_EQ(cor[2], ui::clRed);
    EXPECT_EQ(cor[3], ui::clBlack);
}

// A new title takes the company of the company list's current row: the one chosen, the first
// row of a caller that reopened the list, or the current company at "<Todas>".
TEST_F(Receber, ANewTitleTakesTheCompanyOfTheCompanyListsCurrentRow) {
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) VALUES (2, 'FRIGORIFICO DOIS', 1)");
    // Company 2 becomes the current one while company 1 is the first row of the list, so the two
    // sources of the default give different numbers.
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(2); END;");
    struct Caso {
        const char* nome;
        bool reabre;
        int empresa;
    } casos[] = {{"the list at <Todas>", false, 2}, {"a caller that reopened the list", true, 1}};
    for (const Caso& c : casos) {
        auto& l = cria();
        // Reopening puts the company query on its first row, company 1, and that row now decides
        // the default instead of the current company.
        if (c.reabre) {
            l.Q_Empresa->close();
            l.Q_Empresa->open();
        }
        data::Query& q = *l.Q_Titulo_Receber;
        // The test opens the titles query itself, without a search to prepare it, so every
        // parameter needs its value before the open.
        q.paramByName("EMPRESA").setValue(Value(0));
        q.paramByName("CHAVE").setValue(Value(0));
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setValue(Value(std::string("S")));
        q.open();
        q.insert();
        EXPECT_EQ(campo("CODIGO_EMPRESA").asInteger(), c.empresa) << c.nome;
        EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").asInteger(), c.empresa) << c.nome;
        q.cancel();
        l.release();
        // The window is released, so the fixture's pointer is cleared too; otherwise later code
        // would reach a window that is gone. The next case creates its own.
        lista = nullptr;
    }
}

TEST_F(Receber, ANewTitleWithoutClientIsSavedWithItsDefaultsAndTheAccountingItemAsFavoured) {
    auto& l = mostra();
    // The handler has to be registered before the click below: the title window is modal, and the
    // handler runs while that call is still waiting. It checks the defaults first, then fills in
    // only what the clerk would type, so everything else saved comes from the list.
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        EXPECT_EQ(campo("ORIGEM").asString(), "D");
        EXPECT_EQ(campo("SITUACAO_APROVACAO").asString(), "P");
        EXPECT_EQ(campo("CODIGO_ESPECIE").asString(), "TIT");   // the greatest species code
        EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").asInteger(), 1);
        campo("NUMERO_TITULO").setString("AV-1");
        campo("CODIGO_EMPENHO").setValue(Value(310));
        campo("VALOR").setFloat(250);
        campo("DATA_VENCIMENTO_ORIGINAL").setDateTime(DateTime::encode(2024, 6, 15));   // a Saturday
        campo("DATA_VENCIMENTO").setDateTime(DateTime::encode(2024, 6, 15));
        w.B_Grava->click();
    });
    l.B_NovoClick();
    EXPECT_TRUE(ui.scriptDone());
    // The literal NULL holds the place of index 3, so the due date is read at index 4 and the
    // species at index 5.
    auto r = mem.query("SELECT NUMERO_TITULO, MANUAL, VALOR, NULL, DATA_VENCIMENTO, SEQUENCIAL_ESPECIE_TITULO "
                       "FROM KALDO_FIN.TITULO_RECEBER");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "AV-1");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][1]), 1);
    EXPECT_EQ(data::valueAsFloat(r.rows[0][2]), 250);
    // the due date moved from the weekend to the next working day
    EXPECT_EQ(data::valueAsDateTime(r.rows[0][4]).value, DateTime::encode(2024, 6, 17).value);
    // No species was chosen in the window, so the stored 2 comes from the default the handler saw
    // as "TIT".
    EXPECT_EQ(data::valueAsInteger(r.rows[0][5]), 2);
    // Neither a client nor a description was typed; the text was filled in by the save.
    EXPECT_EQ(campo("DESCRICAO_TITULO").asString(), "VENDAS A PRAZO");
}

TEST_F(Receber, SavingRefusesWhatTheTitleMayNotBe) {
    titulo({.chave = 1});
    struct Caso {
        const char* nome;
        // Runs after the insert and after a valid accounting item is set, so each case breaks one
        // rule only. The expense case replaces item 310 with 410.
        std::function<void()> prepara;
        const char* mensagem;
    } casos[] = {
        {"origem faturamento", [&] { campo("ORIGEM").setString("F"); },
         "Não é possível incluir títulos com a Origem Faturamento!"},
        {"despesa", [&] { campo("CODIGO_EMPENHO").setValue(Value(410)); },
         "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"},
        {"cliente inativo",
         [&] {
             campo("CODIGO_CLIENTE").setValue(Value(11));
             campo("RAZAO_SOCIAL_CLIENTE").setString("Mercado Beta");
         },
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    for (const Caso& c : casos) {
        auto& l = mostra();
        l.Q_Titulo_Receber->insert();
        campo("CODIGO_EMPENHO").setValue(Value(310));
        c.prepara();
        // Drops the messages shown so far, so that the last one checked below can only come from
        // this post.
        ui.clearRecords();
        // The reason is shown in a message box and the post then ends with Abort, the exception
        // that carries no message for the user.
        EXPECT_THROW(l.Q_Titulo_Receber->post(), rtl::Abort) << c.nome;
        ASSERT_NE(ui.lastMessage(), nullptr) << c.nome;
        EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        // A refused title stays in insert with what was typed, so the clerk can correct it; the
        // test has to cancel it before it closes the window.
        EXPECT_EQ(l.Q_Titulo_Receber->state(), data::DatasetState::Insert);
        l.Q_Titulo_Receber->cancel();
        l.release();
        lista = nullptr;
    }
    // Only the title created at the start is stored: none of the refused ones reached the table.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER")), 1);
}

TEST_F(Receber, TheEmissionDateOfANewLooseTitleStaysInsideItsWindowOfDays) {
    // Three days back are allowed and none ahead. With today at 12/06/2024 the window starts on
    // 09/06/2024, so -3 is its first day, -4 falls on 08/06 and 1 on 13/06.
    exec("INSERT INTO KALDO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$dias_emissao_titulo_avulso', 3)");
    auto& l = mostra();
    struct Caso {
        int dias;
        bool aceita;
    } casos[] = {{-3, true}, {0, true}, {-4, false}, {1, false}};
    for (const Caso& c : casos) {
        l.Q_Titulo_Receber->insert();
        campo("CODIGO_EMPENHO").setValue(Value(310));
        campo("DATA_EMISSAO").setDateTime(hoje.addDays(c.dias));
        ui.clearRecords();
        if (c.aceita) {
            EXPECT_NO_THROW(l.Q_Titulo_Receber->post()) << c.dias;
            // The accepted row was posted and has to be dropped from the dataset's pending
            // updates, while a refused one is still being inserted and only needs cancel. Either
            // way the next case starts without it.
            l.Q_Titulo_Receber->cancelUpdates();
        } else {
            EXPECT_THROW(l.Q_Titulo_Receber->post(), rtl::Abort) << c.dias;
            EXPECT_EQ(ui.lastMessage()->text, "Data de Emissão não permitida!\r Informe uma data entre 09/06/2024 e 12/06/2024");
            l.Q_Titulo_Receber->cancel();
        }
    }
}

TEST_F(Receber, ATitleSavedForABilledInvoiceIsTiedToItAndItsOrder) {
    titulo({.chave = 1, .origem = "F"});
    auto& l = naChave(1);
    // The invoice comes first and the order second: 500 has to end in SEQUENCIAL_NOTA_SAIDA and 77
    // in SEQUENCIAL_PEDIDO. They are given before the post, since it is the post that writes the
    // tie.
    l.ServeNotaSaida(Value(500), Value(77));
    l.Q_Titulo_Receber->edit();
    campo("VALOR").setFloat(900);
    // posted as the title window's save posts it, inside the save's transaction
    db.startTransaction();
    l.Q_Titulo_Receber->post();
    db.commit();
    auto r = mem.query("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 77);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][1]), 500);
    EXPECT_EQ(data::valueAsFloat(valor("SELECT VALOR FROM KALDO_FIN.TITULO_RECEBER")), 900);
}

TEST_F(Receber, TheBilledInvoiceAddsATitleOfOriginFaturamentoTiedToTheInvoice) {
    // This species carries title species 1 and accounting item 310. The invoice's data below names
    // neither, so finding both in the saved title shows that they were taken from here.
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, SEQUENCIAL_ESPECIE_TITULO, "
         "CODIGO_EMPENHO) VALUES (5, 'CA', 'CARTEIRA', 1, 310)");
    receber::instalaTitulosDaNota();
    // The installed window is global to the program. A destructor removes it because a failed
    // ASSERT returns from the test at once, and the tests that follow would otherwise find it
    // still installed.
    struct Desinstala {
        ~Desinstala() { billing::setJanelaTitulosNota({}); }
    } desinstala;
    billing::TituloDaNota t;
    t.notaSaida = Value(500);
    t.pedido = Value(77);
    t.empresa = Value(1);
    t.cliente = Value(10);
    t.emissao = Value(hoje);
    t.especieCobranca = Value(5);
    t.agente = Value();
    t.valor = Value(1234.5);
    t.numero = Value(std::string("8801-1"));
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // A title of an invoice is added one at a time and its origin is fixed, so the window
        // offers no new title and its radio group is locked.
        EXPECT_FALSE(w.B_Novo->visible());
        EXPECT_FALSE(w.AdrockDBRadioGroup1->enabled());
        data::Query& q = *w.MainTable;
        // The invoice's data has no due date, so the handler supplies it. Today plus 28 days is
        // 10/07/2024, a Wednesday, which no weekend rule moves.
        q.fieldByName("DATA_VENCIMENTO_ORIGINAL").setDateTime(hoje.addDays(28));
        q.fieldByName("DATA_VENCIMENTO").setDateTime(hoje.addDays(28));
        w.B_Grava->click();
    });
    // Goes through the installed function, as billing does, with no parent window.
    billing::janelaTitulosNota()(nullptr, t);
    EXPECT_TRUE(ui.scriptDone());
    // The inner join gives a row only if the tie to the invoice was saved with the title; a title
    // alone would fail the count below.
    auto r = mem.query("SELECT T.ORIGEM, T.NUMERO_TITULO, T.VALOR, T.CODIGO_EMPENHO, T.SEQUENCIAL_ESPECIE_TITULO, "
                       "R.SEQUENCIAL_NOTA_SAIDA, R.SEQUENCIAL_PEDIDO FROM KALDO_FIN.TITULO_RECEBER T "
                       "JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "F");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "8801-1");
    EXPECT_EQ(data::valueAsFloat(r.rows[0][2]), 1234.5);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][3]), 310);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][4]), 1);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][5]), 500);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][6]), 77);
}

TEST_F(Receber, InvertingTheSelectionChecksTheOthersAndWritesNoTitle) {
    for (int k = 1; k <= 5; ++k) titulo({.chave = k});
    auto& l = mostra();
    data::Query& q = *l.Q_Titulo_Receber;
    ui::GridView* v = l.DBGrid1->view();
    for (int k : {2, 4}) {
        ASSERT_TRUE(q.locate("CHAVE", Value(k)));
        // recNo counts from one and the grid's rows from zero. The click goes through the grid's
        // own handler, so the box is checked as a user would check it.
        v->onCellClick(q.recNo() - 1, v->columnByFieldName("check"));
    }
    l.btnInverterSelecaoClick();
    std::vector<long long> marcados;
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("check").asInteger() == 1) marcados.push_back(q.fieldByName("CHAVE").asInteger());
    std::sort(marcados.begin(), marcados.end());
    EXPECT_EQ(marcados, (std::vector<long long>{1, 3, 5}));
    EXPECT_TRUE(ui.messages().empty());   // no save check ran
}

TEST_F(Receber, TheExportWritesTheListedTitlesWithDotDecimals) {
    titulo({.chave = 1, .numero = "AV-1", .valor = 1234.5});
    auto& l = mostra();
    // The process number keeps test runs at the same time from writing to one file. The name
    // already ends in .csv, and the export still adds its own, giving .csv.csv.
    const std::string base = (std::filesystem::temp_directory_path() / ("titulos_" + std::to_string(getpid()) + ".csv")).string();
    ui.answerFile(base);
    l.B_ExportarClick();
    const std::string arquivo = base + ".csv";   // the extension is always appended
    std::ifstream f(arquivo, std::ios::binary);
    std::stringstream conteudo;
    conteudo << f.rdbuf();
    // Removed once read and before the checks, so a failed one leaves no file behind.
    std::filesystem::remove(arquivo);
    // The file is in Windows-1252; without the conversion the "ç" of the client's name would not
    // match the text below.
    const std::string t = rtl::fromWindows1252(conteudo.str());
    EXPECT_EQ(t.substr(0, 16), "Empresa ,Chave ,");
    // The value has two decimals and a dot. A decimal comma would split it into two columns, since
    // the comma separates the fields.
    EXPECT_NE(t.find(",1234.50,"), std::string::npos) << t;
    EXPECT_NE(t.find("AV-1,Açougue Alfa,10,310,"), std::string::npos) << t;
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo gerado !");
}

TEST_F(Receber, TheReasonsOfAFailedBoletoAreKeptAndShownInTheirOrder) {
    titulo({.chave = 1});
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1)");
    auto& l = mostra();
    l.InsereInconsistencia(Value(1), "Não é permitido gerar boleto de títulos liquidados!");
    l.InsereInconsistencia(Value(1), "Conta sem convênio");
    db.commit();   // the service writes in its caller's transaction, which the caller ends
    l.B_PesquisaClick();
    data::Query& q = *l.Q_Titulo_Receber;
    // The title does have a boleto row, but its recorded reasons weigh more: the list shows it as
    // not generated until they are gone.
    EXPECT_EQ(q.fieldByName("GERADO").asString(), "Não");
    EXPECT_EQ(q.fieldByName("QTDE_INCONSISTENCIAS").asInteger(), 2);
    ui.onModal<TF_Titulo_Receber_Inconsistencias>([](TF_Titulo_Receber_Inconsistencias& v) {
        ASSERT_EQ(v.Q_Inconsistencias->recordCount(), 2);
        v.Q_Inconsistencias->first();
        EXPECT_EQ(v.Q_Inconsistencias->fieldByName("MENSAGEM").asString(),
                  "Não é permitido gerar boleto de títulos liquidados!");
        v.close();
    });
    // Clicking the "GERADO" cell of the first row is what opens the window of reasons, so its
    // handler is registered before.
    l.DBGrid1->view()->onCellClick(0, l.DBGrid1->view()->columnByFieldName("GERADO"));
    EXPECT_TRUE(ui.scriptDone());
}
