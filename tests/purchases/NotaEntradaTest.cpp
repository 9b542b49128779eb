// The purchase-invoice browser: creation, its list, the record's defaults and effects, the
// search bar, and the checks and numbering before a post.
#include "framework/routines/Digitos.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Fixture.h"

using data::Value;

namespace {
// Reads the document numbers in row order from the first row. A closed query gives an empty list,
// just as an open one without rows does, so tests that care check active() apart. The cursor is
// left at the end: a caller that needs a certain row has to locate it again.
std::vector<std::string> documentos(data::Query& q) {
    std::vector<std::string> r;
    if (!q.active()) return r;
    q.first();
    while (!q.eof()) {
        r.push_back(q.fieldByName("NOTA_ENTRADA").asString());
        q.next();
    }
    return r;
}
} // namespace

TEST_F(Compras, DisabledByConfigurationTheBrowserSaysSoAndCreatesNoWindow) {
    // The switch goes off before browser() builds the window, so that creation already runs under
    // it.
    exec("UPDATE KALDO.CONFIG_KALDO SET ATIVA_NOTA_ENTRADA_UNIFICADA = 0");
    auto& w = browser();
    EXPECT_FALSE(w.vAtivaCadNotaEntrada);
    EXPECT_EQ(w.F_Nota_Entrada_Detalhe_Novo, nullptr);
    ASSERT_TRUE(ui.lastMessage());
    EXPECT_NE(ui.lastMessage()->text.find("Ative o parâmetro \"Ativa Nota de Entrada Unificada\""), std::string::npos);
    EXPECT_FALSE(w.Q_Nota_Entrada->active());
}

// Invoice 103 is dated 2024-03-01. Sixty days back from 2024-06-12, the entry date the defaults
// test expects of a new record, is 2024-04-13, so the period alone leaves it out. Invoice 102 is
// within reach of its situation only, and the two left show that "A" and "V" are ticked from the
// start.
TEST_F(Compras, ShowingListsOpenAndDivergentInvoicesOfTheLastSixtyDays) {
    nota(1, 101, "A");
    nota(2, 102, "F");                        // closed: its box is not ticked
    nota(3, 103, "D", "2024-03-01");          // before the period
    nota(4, 104, "V", "2024-06-12");
    auto& w = browser();
    EXPECT_EQ(w.F_Nota_Entrada_Detalhe_Novo, janela);
    EXPECT_EQ(documentos(*w.Q_Nota_Entrada), (std::vector<std::string>{"101", "104"}));
    w.Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(101));
    EXPECT_EQ(w.Q_Nota_Entrada->fieldByName("DESCRICAO_SITUACAO").asString(), "ABERTA");
    EXPECT_EQ(w.Q_Nota_Entrada->fieldByName("NOME_CLIENTE_FORNECEDOR").asString(), "CASA DAS EMBALAGENS LTDA");
    EXPECT_EQ(w.Q_Nota_Entrada->fieldByName("VALOR_TOTAL").displayText(), "1.500,50");
    // the "MDe" cell shows the last event; the history's button only on imported or confirmed invoices
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1 WHERE NOTA_ENTRADA = 104");
    // The UPDATE went straight to the table, past the rows the list has fetched. Only closing and
    // opening again brings in IMPORTADA = 1 for invoice 104.
    w.Q_Nota_Entrada->close();
    w.Q_Nota_Entrada->open();
    ui::GridColumn* mde = w.tela().view_NotasEntrada->columnByFieldName("ULTIMO_EVENTO");
    EXPECT_NE(mde->kind, ui::ColumnKind::Button);
    ASSERT_TRUE(w.Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(104)));
    // recNo() counts from 1 and the grid's rows from 0, hence the minus 1. The button depends on
    // the row asked for: 104 is imported and shows it, 101 is not and does not.
    EXPECT_TRUE(mde->buttonsShown(w.Q_Nota_Entrada->recNo() - 1));
    ASSERT_TRUE(w.Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(101)));
    EXPECT_FALSE(mde->buttonsShown(w.Q_Nota_Entrada->recNo() - 1));
    // the captions come from the database by its own codes of the screens (open D, divergent I)
    EXPECT_EQ(w.tela().CkbAbertas->caption(), "Abertas");
    EXPECT_EQ(w.tela().CkbDivergentes->caption(), "Divergentes");
    EXPECT_EQ(w.tela().CkbDivergentes->font().color, ui::clRed);
    EXPECT_FALSE(w.tela().ChkAgAnalise->visible());
}

TEST_F(Compras, ShowingSearchesTheListOnceAndTakesTheEntryFlowOfItsFirstInvoicesCompany) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET FLUXO_ENTRADA = 'EN' WHERE CODIGO_EMPRESA = 1");
    // A second company with another flow makes the check on "EN" tell which company's parameters
    // were read; with a single row any lookup would pass.
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, FLUXO_ENTRADA) VALUES (2, 'XX')");
    nota(1, 101, "A");
    // With false the browser is not shown yet, so the counter below can be hooked in before the
    // first opening of the list.
    auto& w = browser(false);
    // The text is kept from before FormShow, which puts its filter on the list. At the end
    // GetSQLPrincipal() must still give this text; if it gave the filtered one, each search would
    // pile its conditions on those of the search before.
    const std::string desenho = w.Q_Nota_Entrada->text();
    int aberturas = 0;
    auto depois = w.Q_Nota_Entrada->afterOpen;
    // The counter wraps the browser's own handler and still calls it. Replacing it outright would
    // count the openings but drop whatever the browser does after one.
    w.Q_Nota_Entrada->afterOpen = [&](data::Dataset& d) {
        ++aberturas;
        depois(d);
    };
    w.FormShow();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(documentos(*w.Q_Nota_Entrada), (std::vector<std::string>{"101"}));
    EXPECT_EQ(w.vFluxoEntrada, "EN");
    EXPECT_EQ(w.GetSQLPrincipal(), desenho);   // the filter starts from the list's own text
}

// FormShow is not called here: the parameter has to be in the table before the browser is created,
// because the boxes are already visible and moved by the time browser(false) returns.
TEST_F(Compras, TheDivergenceConsoleShowsTheAnalysisBoxes) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 1");
    auto& w = browser(false);
    EXPECT_TRUE(w.tela().ChkAgAnalise->visible());
    EXPECT_TRUE(w.tela().ChkAnalisado->visible());
    EXPECT_EQ(w.tela().CkbFechadas->left(), 1079);
}

TEST_F(Compras, SearchingByKeyIgnoresPeriodAndSituationsAndBindsTheDigits) {
    // Invoice 101 is closed and dated 2023-01-05, so both the situations and the period would hide
    // it. Finding it proves that a search by key sets both aside.
    nota(1, 101, "F", "2023-01-05", ", CHAVE_ACESSO_NFE", ", '" + chaveNFe(101) + "'");
    nota(2, 102, "A");
    auto& w = browser();
    auto& t = w.tela();
    t.ComboCampo->setItemIndex(purchases::cpChaveAcesso);
    t.ComboOperador->setItemIndex(3);
    std::string k = chaveNFe(101);
    // The key is typed with a hyphen after its second digit and a dot after its sixth. The stored
    // key has neither, so the search can match only if it strips them first.
    t.Word_Search->setText(k.substr(0, 2) + "-" + k.substr(2, 4) + "." + k.substr(6));
    // The test calls the change handler itself after setting the text; it is what disables the
    // dates and the situation boxes while a key is being searched.
    w.Word_SearchChange();
    EXPECT_FALSE(t.DataInicialEd->enabled());
    EXPECT_FALSE(t.CkbAbertas->enabled());
    w.btnLocalizaClick();
    EXPECT_EQ(documentos(*w.Q_Nota_Entrada), (std::vector<std::string>{"101"}));
    // Only the digits 1 and 1 can be taken from this text, and no key equals "11", so the list
    // comes back empty. Pasted into the SQL as typed, the condition would have held for all rows.
    t.Word_Search->setText("X' OR '1'='1");
    w.btnLocalizaClick();
    EXPECT_TRUE(w.Q_Nota_Entrada->isEmpty());
    // An empty text gives the period and the situations back. The next search then lists 102
    // alone, since 101 fails both again.
    t.Word_Search->setText("");
    w.Word_SearchChange();
    EXPECT_TRUE(t.DataInicialEd->enabled());
    w.btnLocalizaClick();
    EXPECT_EQ(documentos(*w.Q_Nota_Entrada), (std::vector<std::string>{"102"}));
}

TEST_F(Compras, ALetterInTheDocumentNumberIsRefusedAndLeavesTheListClosed) {
    nota(1, 101, "A");
    auto& w = browser();
    // The middle character is the letter O, not a zero. No field was chosen, so the message also
    // shows that a new browser searches by "Documento".
    w.tela().Word_Search->setText("1O1");
    w.btnLocalizaClick();
    ASSERT_TRUE(ui.lastMessage());
    EXPECT_EQ(ui.lastMessage()->text, "Conteúdo digitado é inválido para pesquisar o campo \"Documento\".");
    // The refusal leaves the list closed, so the rows of the earlier search cannot be taken for
    // the answer to this one.
    EXPECT_FALSE(w.Q_Nota_Entrada->active());
}

TEST_F(Compras, ChoosingTheIssuerCodeNarrowsTheEditAndShowsTheLookup) {
    auto& w = browser();
    auto& t = w.tela();
    t.ComboCampo->setItemIndex(purchases::cpCodigoEmitente);
    // Choosing the index in code is followed by a direct call of the close-up handler, which
    // resizes the edit and shows or hides the lookup. The same pair is needed for the change back
    // to the issuer's name below.
    w.ComboCampoCloseUp();
    EXPECT_EQ(t.Word_Search->width(), 50);
    EXPECT_TRUE(t.btnPesquisaEmitente->visible());
    t.Word_Search->setText("501");
    // The issuer's name is looked up when the edit is left, not while typing, so the exit handler
    // has to run before the caption is read.
    w.Word_SearchExit();
    EXPECT_EQ(t.lbEmitente->caption(), "CASA DAS EMBALAGENS LTDA");
    t.ComboCampo->setItemIndex(purchases::cpNomeEmitente);
    w.ComboCampoCloseUp();
    EXPECT_EQ(t.Word_Search->width(), 280);
    EXPECT_EQ(t.ComboOperador->text(), "Contendo");
}

TEST_F(Compras, NewInvoiceNeedsACompanyAndStartsWithItsDefaults) {
    auto& w = browser();
    // Key 0 stands for no company chosen. The first click tells so and opens nothing, but it
    // leaves Q_Empresa on company 1, which is why the second click works without another choice.
    w.tela().Combo_Empresa->setKeyValue(Value(0));
    w.B_NovoClick();
    EXPECT_EQ(ui.lastMessage()->text, "Empresa não foi selecionada.");
    EXPECT_EQ(janela->novos, 0);
    EXPECT_EQ(w.Q_Empresa->fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    w.B_NovoClick();
    EXPECT_EQ(janela->novos, 1);

    // The defaults are set by the append itself, before any post; even the sequential key is
    // already there. The record is then cancelled, so nothing of it is stored.
    w.Q_Nota_Entrada->append();
    data::Query& q = *w.Q_Nota_Entrada;
    EXPECT_EQ(q.fieldByName("SITUACAO").asString(), "A");
    EXPECT_EQ(q.fieldByName("ORIGEM").asString(), "M");
    EXPECT_EQ(q.fieldByName("TIPO_FRETE").asString(), "C");
    EXPECT_EQ(q.fieldByName("TIPO_DOCUMENTOS_RELACIONADOS").asString(), "NE");
    EXPECT_TRUE(q.fieldByName("SERIE").isNull());
    // The expected date is a constant, so the day the defaults take as today must be held fixed
    // for the tests.
    EXPECT_EQ(q.fieldByName("DATA_ENTRADA").asDateTime().value, rtl::DateTime::encode(2024, 6, 12).value);
    EXPECT_GT(q.fieldByName("SEQUENCIAL_NOTA_ENTRADA").asInteger(), 0);
    q.cancel();
    // The default series follows the row Q_Empresa stands on: company 1 gives null, company 2
    // gives "A". The row has to be changed before append(), as the defaults are taken at that
    // moment.
    w.Q_Empresa->locate("CODIGO_EMPRESA", Value(2));
    q.append();
    EXPECT_EQ(q.fieldByName("SERIE").asString(), "A");
    q.cancel();
}

TEST_F(Compras, AValidInvoiceIsWrittenThroughTheRecord) {
    auto& w = browser();
    novaNotaValida(777);
    ASSERT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    // The post leaves the record among the cached changes. applyUpdates() sends it to the
    // database, commitUpdates() marks it as written and db.commit() makes it lasting; only then
    // does the count below speak of stored data.
    w.Q_Nota_Entrada->applyUpdates();
    w.Q_Nota_Entrada->commitUpdates();
    db.commit();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = 777 AND SITUACAO = 'A' "
                    "AND CONFERIDA = 'N' AND CODIGO_EMPRESA = 1"),
              "1");
}

// The insert stores a supplier or customer 0 as null; the update so only the customer.
TEST_F(Compras, TheUpdateStoresACustomerZeroAsNullAndASupplierZeroAsIs) {
    nota(1, 101, "A");
    auto& w = browser();
    data::Query& q = *w.Q_Nota_Entrada;
    // The checks before the post are taken out so that both zeros reach the update statement as
    // they are, and the test sees what the statement makes of them.
    q.beforePost = nullptr;
    q.edit();
    q.fieldByName("CODIGO_FORNECEDOR").setInteger(0);
    q.fieldByName("CODIGO_CLIENTE").setInteger(0);
    q.post();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    // The cached changes are given up only after the database has committed. In the reverse order
    // a failed commit would lose them.
    q.commitUpdates();
    // NVL turns a null into "nulo", so the result tells a stored zero from a null: "0/nulo" means
    // supplier 0 was kept and customer 0 was not.
    EXPECT_EQ(texto("SELECT NVL(TO_CHAR(CODIGO_FORNECEDOR), 'nulo') || '/' || NVL(TO_CHAR(CODIGO_CLIENTE), 'nulo') "
                    "FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "0/nulo");
}

TEST_F(Compras, AnInvoiceWithAPurchaseOrderIsNotDeleted) {
    nota(1, 101, "A");
    // The link carries no order number or year. Its pointing to invoice 1 is enough to stop the
    // deletion.
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 1)");
    auto& w = browser();
    // The user has been told by then, so the refusal goes out as Abort, the exception that shows
    // no message of its own. The row must still be in the list afterwards.
    EXPECT_THROW(w.Q_Nota_Entrada->deleteRecord(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE "
                                      "COMPRA ANTES DE EXCLUIR A NOTA");
    EXPECT_EQ(w.Q_Nota_Entrada->recordCount(), 1);
}

TEST_F(Compras, ClosingAnInvoiceWithAReturnBulletinMarksTheBulletin) {
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SITUACAO) VALUES (9, 'A')");
    // The key is built from the invoice's own number and the supplier's CNPJ, because closing the
    // invoice runs the key check; a key that disagreed would hide the effect under test.
    nota(1, 101, "A", "2024-06-10", ", ID_BOLETIM_OCORRENCIA_DEV, CHAVE_ACESSO_NFE", ", 9, '" + chaveNFe(101, "44555666000181") + "'");
    auto& w = browser();
    data::Query& q = *w.Q_Nota_Entrada;
    q.edit();
    q.fieldByName("SITUACAO").setString("F");
    q.fieldByName("DESCRICAO_SITUACAO").setString("FECHADA");
    ASSERT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    // The test applies nothing after grava(), so the bulletin's change from "A" to "I" comes with
    // the saving of the closed invoice.
    EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 9"), "I");
}

TEST_F(Compras, AnImportedInvoiceShowsTheSefazMarkWhenCurrent) {
    struct Marca : JanelaTeste {
        // The value starts at -1 to tell "not called yet" from a call with false, which stores 0.
        int visivel = -1;
        void ExibeChaveValidaSefaz(bool v) override { visivel = v; }
    };
    auto* marca = new Marca;
    // reset() destroys the fixture's first window, so janela must be pointed at the new one at
    // once. Both steps come before browser(), which takes its invoice window from the fixture.
    janelaDona.reset(marca);
    janela = marca;
    nota(1, 101, "A");
    // The UPDATE has no condition, so it has to run before invoice 102 is inserted; otherwise both
    // would be imported and the second check would fail.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1");
    nota(2, 102, "A", "2024-06-11");
    auto& w = browser();
    w.Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(101));
    EXPECT_EQ(marca->visivel, 1);
    w.Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(102));
    EXPECT_EQ(marca->visivel, 0);
}

// ---------------------------------------------------------------- checks before posting

struct Recusa {
    const char* caso;
    // Runs on an invoice that is already filled in and valid, and breaks one thing: a field of the
    // record, an answer of the window or a row in the database.
    std::function<void(data::Query&, JanelaTeste&)> prepara;
    const char* mensagem;   // nullptr: the post goes through
};

// One loop puts a valid invoice 777 through each case. As a case breaks a single rule, the text
// found in the message shows that this rule, and no other, refused the post.
TEST_F(Compras, ChecksRefuseWhatBreaksTheRulesAndLetTheRestThrough) {
    const Recusa casos[] = {
        {"valid", [](data::Query&, JanelaTeste&) {}, nullptr},
        {"accounting API", [](data::Query& q, JanelaTeste&) { q.fieldByName("IMPORTACAO_VARQUEL_API").setInteger(1); },
         "Esse Documento foi importado pela API Contábil"},
        {"key not found at SEFAZ", [](data::Query&, JanelaTeste& j) { j.erroSefaz = " NÃO LOCALIZADA "; },
         "pois ela se encontra com a situação  NÃO LOCALIZADA , na SEFAZ!"},
        {"rural series 919",
         [](data::Query& q, JanelaTeste& j) { j.produtorRural = 1; q.fieldByName("SERIE").setString("919"); },
         "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)!"},
        {"no supplier", [](data::Query& q, JanelaTeste&) { q.fieldByName("CODIGO_FORNECEDOR").clear(); },
         "Informe o Fornecedor para prosseguir com o cadastro da Nota de Entrada"},
        {"no model", [](data::Query& q, JanelaTeste&) { q.fieldByName("CODIGO_MODELO_DOCUMENTO").clear(); },
         "É necessário informar o Modelo do Documento na Aba Dados! "},
        {"letter series on an NF-e", [](data::Query& q, JanelaTeste&) { q.fieldByName("SERIE").setString("A"); },
         "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!"},
        {"empty key on an NF-e", [](data::Query& q, JanelaTeste&) { q.fieldByName("CHAVE_ACESSO_NFE").clear(); },
         "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!"},
        // a closed invoice without its key reopens, so the key can be typed
        {"empty key while reopening",
         [](data::Query& q, JanelaTeste& j) {
             q.fieldByName("CHAVE_ACESSO_NFE").clear();
             j.reabrindo = true;
         },
         nullptr},
        {"complement of itself",
         [](data::Query& q, JanelaTeste&) {
             // Number and series must both equal the invoice's own, 777 and "1", for it to count
             // as its own complement; the message repeats both pairs.
             q.fieldByName("NOTA_COMPLEMENTO").setInteger(777);
             q.fieldByName("SERIE_COMPLEMENTO").setString("1");
         },
         "O N° da NF(777/1) não pode ser igual ao N° da NF Complementar(777/1)"},
        {"negative total", [](data::Query& q, JanelaTeste&) { q.fieldByName("VALOR_TOTAL").setFloat(-0.01); },
         "O valor total não pode ser negativo!"},
        {"zero total", [](data::Query& q, JanelaTeste&) { q.fieldByName("VALOR_TOTAL").setFloat(0); }, nullptr},
        {"freight model without cities",
         [](data::Query& q, JanelaTeste&) {
             // The two model fields describe one model and are changed together. The valid invoice
             // has no cities filled in, so the model alone brings on the refusal.
             q.fieldByName("ID_MODELO_DOCUMENTO_EFD").setInteger(57);
             q.fieldByName("CODIGO_MODELO_DOCUMENTO").setString("57");
         },
         "é obrigatório informar o campo Município Origem"},
        // an expense contract's instalment falls due on or after the entry
        {"contract instalment due before the entry",
         [](data::Query& q, JanelaTeste& j) {
             j.contrato = 1;
             q.fieldByName("ID_CONTRATO").setInteger(4);
             // The date's value counts days, so minus 1 is the day before the entry. Together with
             // the two cases below this fixes the limit: the day before is refused, a missing date
             // is refused with the same text, the entry day itself passes.
             q.fieldByName("VENCIMENTO_PARCELA").setDateTime(rtl::DateTime(q.fieldByName("DATA_ENTRADA").asDateTime().value - 1));
         },
         "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela"},
        {"contract instalment without a due date",
         [](data::Query& q, JanelaTeste& j) {
             j.contrato = 1;
             q.fieldByName("ID_CONTRATO").setInteger(4);
         },
         "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela"},
        {"contract instalment due on the entry day",
         [](data::Query& q, JanelaTeste& j) {
             j.contrato = 1;
             q.fieldByName("ID_CONTRATO").setInteger(4);
             q.fieldByName("VENCIMENTO_PARCELA").setDateTime(q.fieldByName("DATA_ENTRADA").asDateTime());
         },
         nullptr},
        {"inactive supplier entity",
         [this](data::Query&, JanelaTeste&) { exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 901"); },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema."},
        {"category not active (null)",
         [this](data::Query&, JanelaTeste&) { exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = NULL"); },
         "Categoria informada não está ativa!"},
        // the supplier's document booked already in the company, under another number (last: it stays)
        {"key of another invoice of the company",
         [this](data::Query& q, JanelaTeste&) {
             // The key is read from the record being tested, so the two agree to the last digit
             // while the numbers, 555 and 777, differ. The stored invoice is closed, which shows
             // that the search for a repeated key is not limited to open ones.
             nota(50, 555, "F", "2024-06-10", ", CHAVE_ACESSO_NFE",
                  ", '" + q.fieldByName("CHAVE_ACESSO_NFE").asString() + "'");
         },
         "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: 555"},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one database. These two updates undo the cases that make the supplier or
        // the category inactive, which would otherwise refuse all that follow.
        exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 1");
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = 1");
        *janela = JanelaTeste();
        // Without this, lastMessage() could still return the text of an earlier case and a silent
        // refusal would go unnoticed.
        ui.clearRecords();
        // The browser is created in the first round and kept for the rest, so each round has to
        // leave its list free of pending records.
        if (!b) browser();
        novaNotaValida(777);
        // The change comes after the valid values are filled in; before them it would be
        // overwritten.
        c.prepara(*b->Q_Nota_Entrada, *janela);
        bool gravou = grava();
        if (!c.mensagem) {
            EXPECT_TRUE(gravou) << (ui.lastMessage() ? ui.lastMessage()->text : "");
            // An accepted invoice waits among the cached changes. Dropping it keeps 777 out of the
            // list and the database, so that the next case can insert the same number.
            b->Q_Nota_Entrada->cancelUpdates();
        } else {
            EXPECT_FALSE(gravou);
            ASSERT_TRUE(ui.lastMessage());
            EXPECT_NE(ui.lastMessage()->text.find(c.mensagem), std::string::npos) << ui.lastMessage()->text;
            // A refused post leaves the record in insertion with its values, so the user can
            // correct it. The test then cancels it to start the next case from a clean record.
            EXPECT_EQ(b->Q_Nota_Entrada->state(), data::DatasetState::Insert);
            b->Q_Nota_Entrada->cancel();
        }
    }
}

TEST_F(Compras, ASpeciesDifferingOnlyInCaseAsksAndNoKeepsTheRecordInEdit) {
    // The stored invoice has no key, so the new one cannot be refused for a repeated key before
    // the question about the species is reached.
    nota(1, 777, "A", "2024-06-10", ", CHAVE_ACESSO_NFE", ", NULL");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ESPECIE = 'nfe'");
    browser();
    novaNotaValida(777);
    ui.answerNext("divergindo apenas caracteres em maiúsculo ou minúsculo", ui::Result_No);
    EXPECT_FALSE(grava());
    EXPECT_EQ(b->Q_Nota_Entrada->state(), data::DatasetState::Insert);
    // "No" kept the record as typed, so the same post can be tried again; it asks anew and "Yes"
    // lets it through. scriptDone() then confirms that both questions were really asked.
    ui.answerNext("divergindo apenas", ui::Result_Yes);
    EXPECT_TRUE(grava());
    EXPECT_TRUE(ui.scriptDone());
}

// The same data with the same species asks as well, and "Sim" saves it; a post inside a
// write asks only for data new or changed, the window's save asks before its write.
TEST_F(Compras, AnInvoiceWithTheSameDataAndSpeciesAsksAndAPostOfStoredDataInsideAWriteDoesNot) {
    nota(1, 777, "A", "2024-06-10", ", CHAVE_ACESSO_NFE", ", NULL");
    browser();
    novaNotaValida(777);
    ui.answerNext("divergindo apenas caracteres em maiúsculo ou minúsculo", ui::Result_No);
    EXPECT_FALSE(grava());
    ui.answerNext("divergindo apenas", ui::Result_Yes);
    EXPECT_TRUE(grava());
    // The three later posts change only the total. No answer is scripted for them, and the count
    // below must stay at the two questions of the insertion.
    for (int i = 0; i < 3; ++i) {
        b->Q_Nota_Entrada->edit();
        b->Q_Nota_Entrada->fieldByName("VALOR_TOTAL").setFloat(250 + i);
        EXPECT_TRUE(grava());
    }
    int perguntas = 0;
    for (const auto& m : ui.messageTexts()) perguntas += m.find("divergindo apenas") != std::string::npos;
    EXPECT_EQ(perguntas, 2);
    // before a save's write it is asked at every save
    b->Q_Nota_Entrada->edit();
    ui.answerNext("divergindo apenas", ui::Result_No);
    // With true the question comes even though the record's identifying data has not changed since
    // the last post. "No" ends in Abort, which stops the save before anything is written.
    EXPECT_THROW(b->ConfirmaQuaseDuplicada(*b->Q_Nota_Entrada, true), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    b->Q_Nota_Entrada->cancel();
}

TEST_F(Compras, AKeyThatDisagreesIsRefusedOnScreenButWrittenByAnImport) {
    browser();
    novaNotaValida(777);
    // The key carries number 778 while the invoice is 777; the supplier's CNPJ in it is right, so
    // the number is the one thing that disagrees.
    b->Q_Nota_Entrada->fieldByName("CHAVE_ACESSO_NFE").setString(chaveNFe(778, "44555666000181"));
    janela->mostrando = true;
    EXPECT_FALSE(grava());
    EXPECT_EQ(janela->focoChave, 1);
    EXPECT_TRUE(b->encontrouDivergencia);
    // The record and its key stay as they were; only the window no longer counts as showing. That
    // alone turns the refusal into a write.
    janela->mostrando = false;
    EXPECT_TRUE(grava());
}

// The key check's text is shown as it comes, "Estado inválido" among its lines.
TEST_F(Compras, AnInvalidStateIsToldWithTheKeyChecksOwnText) {
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_ORGAO_SEFAZ) VALUES ('PR', 'PARANA', 41)");
    // Builds a key with only the state changed. Of the 44 digits the first two (state) and the
    // last (check digit) are dropped, leaving 41; "41" in front makes 43, and the check digit
    // worked out anew makes 44. With the old check digit the key would be wrong in two ways.
    std::string k = chaveNFe(777, "44555666000181").substr(2, 41);
    k = "41" + k;
    k += Rotinas::Modulo11(k, 9, false);
    browser();
    novaNotaValida(777);
    b->Q_Nota_Entrada->fieldByName("CHAVE_ACESSO_NFE").setString(k);
    janela->mostrando = true;
    ui.clearRecords();
    EXPECT_FALSE(grava());
    ASSERT_NE(ui.lastMessage(), nullptr);
    const std::string& m = ui.lastMessage()->text;
    EXPECT_NE(m.find("   Estado inválido\r\n"), std::string::npos) << m;
    // The line must end right after the words. A colon would mean that the text had been rebuilt
    // instead of passed on.
    EXPECT_EQ(m.find("Estado inválido:"), std::string::npos) << m;
}

TEST_F(Compras, FreightDocumentsNeedBothCitiesUntilClosed) {
    nota(1, 101, "F", "2024-06-10", ", ORIGEM_FRETE", ", NULL");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 57");
    auto& w = browser();
    // Closed invoices are not listed by default, so the box has to be ticked and the search
    // repeated before there is a row to edit.
    w.tela().CkbFechadas->setChecked(true);
    w.btnLocalizaClick();
    ASSERT_FALSE(w.Q_Nota_Entrada->isEmpty());
    w.Q_Nota_Entrada->edit();
    w.Q_Nota_Entrada->fieldByName("OBSERVACOES").setString("revista");
    // The table of refusals shows model 57 without cities being turned away. Here the same lack
    // passes, because the stored invoice is already closed.
    EXPECT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
}

TEST_F(Compras, OwnInvoicesOfAReturnCategoryTakeTheReturnNumberKind) {
    struct Numeros : JanelaTeste {
        // Keeps each kind asked for, in order. The comparison with a list of one "DS" therefore
        // also proves that a single number was requested for the invoice.
        std::vector<std::string> tipos;
        data::Value NumeroNFe(const data::Value&, const std::string& tipo) override {
            tipos.push_back(tipo);
            return data::Value(9001);
        }
    };
    auto* numeros = new Numeros;
    janelaDona.reset(numeros);
    janela = numeros;
    // The helper opens the browser itself, so the window that records the numbers has to be in
    // place before this call.
    data::Query& q = novaDevolucaoPropria();
    ASSERT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    EXPECT_EQ(numeros->tipos, (std::vector<std::string>{"DS"}));
    EXPECT_EQ(q.fieldByName("NOTA_ENTRADA").asInteger(), 9001);
    EXPECT_EQ(q.fieldByName("ORIGEM").asString(), "D");
}

// In the NF-e production environment an own return invoice is numbered under the invoice
// tables' exclusive lock: a refusal of the checks after it is told with nothing held.
TEST_F(Compras, AnOwnReturnInvoiceRefusedLaterIsToldWithoutTheNumberingLockHeld) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1");
    data::Query& q = novaDevolucaoPropria();
    q.fieldByName("VALOR_TOTAL").setFloat(-0.01);
    EXPECT_FALSE(grava());
    ASSERT_TRUE(ui.lastMessage());
    // rfind() with position 0 matches only at the start of the text, so nothing, such as a
    // database error, may come before the refusal.
    EXPECT_EQ(ui.lastMessage()->text.rfind("O valor total não pode ser negativo!", 0), 0u) << ui.lastMessage()->text;
    // The same record is corrected and posted again, which shows that the refused attempt left
    // neither the record nor the numbering unusable.
    q.fieldByName("VALOR_TOTAL").setFloat(250);
    ASSERT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    EXPECT_EQ(q.fieldByName("ORIGEM").asString(), "D");
    EXPECT_GT(q.fieldByName("NOTA_ENTRADA").asInteger(), 0);
}

TEST_F(Compras, AReturnComplementWithoutItsOriginIsSavedOpenButNotClosed) {
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, DEVOLUCAO, "
         "NOTA_COMPLEMENTO, IMPRIME_NOTA_DEVOLUCAO, ID_MODELO_DOCUMENTO_EFD, UTILIZA_PERMISSAO_USUARIO) "
         "VALUES (3, 'COMPLEMENTO DE DEVOLUCAO', 1, 1, 1, 0, 1, 0)");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE) "
         "VALUES (201, 'MERCADO CENTRAL', '45997418000153', 'SP', 901)");
    browser();
    novaNotaValida(778);
    data::Query& q = *b->Q_Nota_Entrada;
    // The category's name and return flag are copied into the record by hand, since no lookup
    // fills them here. A return comes from a customer, so the supplier is cleared and customer 201
    // takes its place.
    q.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(3);
    q.fieldByName("NOME_CATEGORIA").setString("COMPLEMENTO DE DEVOLUCAO");
    q.fieldByName("DEVOLUCAO").setInteger(1);
    q.fieldByName("CODIGO_FORNECEDOR").clear();
    q.fieldByName("CODIGO_CLIENTE").setInteger(201);
    q.fieldByName("ID_MODELO_DOCUMENTO_EFD").setInteger(1);
    q.fieldByName("CODIGO_MODELO_DOCUMENTO").setString("01");
    q.fieldByName("NOTA_COMPLEMENTO").setInteger(500);
    q.fieldByName("SERIE_COMPLEMENTO").setString("1");
    ASSERT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
    q.edit();
    // Only the situation changes between the two posts. The missing origin, 500 series 1, is
    // tolerated while the invoice is open and refused once it is to be closed.
    q.fieldByName("SITUACAO").setString("F");
    EXPECT_FALSE(grava());
    EXPECT_NE(ui.lastMessage()->text.find("é do tipo \"Nota de Complemento\" e necessita da NF de Origem."),
              std::string::npos);
    EXPECT_NE(ui.lastMessage()->text.find("A NF informada (500-1) não existe."), std::string::npos);
}

TEST_F(Compras, AKeyNotFoundAtSefazPassesOnceTheKeyIsCleared) {
    browser();
    novaNotaValida(777);
    janela->erroSefaz = "NÃO LOCALIZADA";
    data::Query& q = *b->Q_Nota_Entrada;
    q.fieldByName("ID_MODELO_DOCUMENTO_EFD").setInteger(1);   // a model that takes no key
    q.fieldByName("CODIGO_MODELO_DOCUMENTO").setString("01");
    EXPECT_FALSE(grava());
    // The window still answers "NÃO LOCALIZADA", so the empty key is what lets the post through:
    // without a key there is nothing for that answer to refer to.
    q.fieldByName("CHAVE_ACESSO_NFE").clear();
    EXPECT_TRUE(grava()) << (ui.lastMessage() ? ui.lastMessage()->text : "");
}
