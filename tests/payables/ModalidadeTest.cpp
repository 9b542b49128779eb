// The payment modality window, driven from the title editor's "Modalidade Pagamento" tab.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>

#include "Fixture.h"
#include "framework/routines/LeitorSerial.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Text.h"
#include "payables/U_Banco.h"
#include "payables/U_TipoCodBar.h"
#include "payables/U_Banco_Cheque.h"
#include "payables/U_Banco_Detalhe_Extrato_Bancario.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/ui/Grid.h"
#include "platform/ui/SerialPortDialog.h"

using data::Value;
using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {
// The 44 digits divide into bank 001, currency 9, check digit 3 at position 5, due factor 3737,
// the amount 0000000100 at positions 10 to 19 (1,00 with two implied decimals) and a free field of
// 25 digits from position 20. The tests rely on these places: they change index 4 to break the
// check digit and cut from index 19 to read the free field.
const std::string kBoleto = "00193373700000001000500940144816060680935031";
// The same slip as a typeable line of 47 digits. The free field is cut into blocks that each end
// in a check digit of their own, and the due factor and the amount close the line. The amount
// therefore sits at positions 38 to 47 here and at 10 to 19 in the bar code, so a field's position
// holds for one of the two forms only.
const std::string kLinha = "00190500954014481606906809350314337370000000100";
} // namespace

// The constructor stores banks, a supplier account, a bar-code type and title 101. naJanela then
// opens the windows through the clerk's own buttons, and a test's lambda works on the record
// through registro and on the screen through named controls. Opening a modal window runs it to its
// end, so handlers and answers have to be queued before the click that needs them.
class Modalidade : public Pagar {
protected:
    // gtest builds a new fixture object for each test, so this runs before every test body. The
    // literals expected further down rest on these rows: supplier 10 banks with 341, type 5 is the
    // default of bank 1, and title 101 is the one being paid. A number changed here has to be
    // followed into the tests.
    Modalidade() {
        // REMESSA_PAGAMENTO_ELETRONICO is left null here and filled by banco() later, which lets a
        // test take it away from one bank. Bank 237 starts on CNAB 400 because its two layouts
        // have different tabs, and 104 is there as a payer without a tab. Tests that need further
        // banks insert them before opening the window.
        for (auto [codigo, nome, leiaute] : std::initializer_list<std::tuple<int, const char*, const char*>>{
                 {1, "BANCO DO BRASIL", "CNAB 240"},
                 {41, "BANRISUL", "CNAB 240"},
                 {237, "BRADESCO", "CNAB 400"},
                 {341, "ITAU", "CNAB 240"},
                 {104, "CAIXA", "CNAB 240"}})
            exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (:c, :n, :l)",
                 binds({{"c", codigo}, {"n", nome}, {"l", leiaute}}));
        // The supplier's bank differs from bank 1, the payer used most here, so an assertion can
        // tell a payee bank proposed from the supplier's record from one copied off the paying
        // bank.
        exec("UPDATE KALDO_MAT.FORNECEDOR SET CODIGO_BANCO = 341, CODIGO_AGENCIA = 1234, DIGITO_AGENCIA = '5', "
             "CONTA_CORRENTE_FORNECEDOR = 98765, DIGITO_CONTA_CORRENTE = '1' WHERE CODIGO_FORNECEDOR = 10");
        // Banco do Brasil's default bar-code type: bank, amount and free field of the bar code,
        // and bank and amount of the typeable line
        exec("INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
             "VALUES (5, 1, 'BOLETO BB', 1)");
        // The six rows take the numbers 100 to 105. A test that adds layout rows of its own has to
        // stay clear of them, as the one that starts at 200 does.
        int seq = 100;   // apart from the sequence
        // TIPO 0 rows cut the bar code and TIPO 1 rows the typeable line, with positions counted
        // from 1: position 20 and size 11 is substr(19, 11). The last bar-code row ends at 42 + 3
        // - 1 = 44, so this type needs the whole code. ORDEM matters as well: the split follows
        // it, and a value that fails leaves the later fields empty.
        for (auto [tipo, ordem, nome, descricao, posicao, tamanho] :
             std::initializer_list<std::tuple<int, int, const char*, const char*, int, int>>{
                 {0, 1, "CODIGO_BANCO", "Banco", 1, 3},
                 {0, 2, "VALOR_DOCUMENTO", "Valor", 10, 10},
                 {0, 3, "NOSSO_NUMERO", "Nosso Número", 20, 11},
                 {0, 4, "CARTEIRA", "Carteira", 42, 3},
                 {1, 1, "CODIGO_BANCO", "Banco", 1, 3},
                 {1, 2, "VALOR_DOCUMENTO", "Valor", 38, 10}})
            exec("INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, TIPO, ORDEM, NOME_CAMPO, "
                 "DESCRICAO, POSICAO, TAMANHO) VALUES (:s, 5, :t, :o, :n, :d, :p, :m)",
                 binds({{"s", seq++}, {"t", tipo}, {"o", ordem}, {"n", nome}, {"d", descricao}, {"p", posicao},
                        {"m", tamanho}}));
        titulo({.chave = 101, .valor = 1000});
        // A standing answer, unlike the one-time answers of answerNext. naJanela cancels windows
        // whose record a test has changed, and the answer "No" lets them close without storing.
        // Tests that go through ui.messages() looking for unexpected text have to pass over this
        // one.
        ui.answerWhen("Dados alterados", ui::Result_No);
    }

    // Opens the editor on title 101 and the modality window on a new modality (or the first
    // one); fn drives it and the window is closed afterwards unless fn closed it.
    void naJanela(const std::function<void(Janela&)>& fn, bool nova = true) {
        // Title 101 has to be the current one before the editor opens, because the list's change
        // button acts on the chosen title.
        naChave(101);
        // The handlers are nested in the order the windows open: the outer one runs inside
        // B_AlteraClick and registers the inner one just before pressing the tab's button. An
        // assertion of the ASSERT kind inside fn leaves only that lambda, so the closing steps
        // below still run.
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            ui.onModal<Janela>([&](Janela& m) {
                fn(m);
                // A test may have saved or closed the window itself. Setting a result again on a
                // window that is no longer visible would be pointless, so the cancel is sent only
                // while it is still open.
                if (m.visible()) m.setModalResult(ui::Result_Cancel);
            });
            // SpeedButton1 starts an inserted record and SpeedButton2 opens the stored one. The
            // difference decides much of what the tests see, since several defaults are given to
            // an inserted record and withheld from one in edit.
            controle<ui::Button>(d, nova ? "SpeedButton1" : "SpeedButton2")->click();
            d.setModalResult(ui::Result_Cancel);
        });
        // Nothing has happened up to this call; it runs both handlers and returns after the editor
        // is closed. Database checks placed after naJanela therefore see what was really written,
        // not what the window held.
        lista->B_AlteraClick();
    }
    // A stored modality of the title.
    void modalidade(int banco, const char* codigo, const char* extra = "") {
        // With extra empty the statement ends in ":b, :c)"; with "PIX_QRCODE" it gains that column
        // and ":x", which puts the text X in it. The key is fixed at 1, so a test that stores one
        // modality after another deletes the earlier row first. The amount of 100 is what the
        // totals test multiplies.
        exec(std::string("INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, "
                         "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO") +
                 (*extra ? ", " : "") + extra + ") VALUES (1, 101, 100, :b, :c" + (*extra ? ", :x" : "") + ")",
             binds({{"b", banco}, {"c", codigo}, {"x", "X"}}));
    }
    static data::Query& registro(Janela& m) { return *m.MainTable; }
    // Chooses a paying bank; every bank of the tests sends electronic payments.
    void banco(Janela& m, int codigo) {
        // Banks are completed here and not in the constructor so that those a test inserted later
        // are covered too. The filter on null leaves a bank that already has a remittance alone,
        // and NVL keeps the layout a test chose, such as CNAB 400 for bank 237. A test that wants
        // a bank without electronic payments has to avoid this helper for it.
        exec("UPDATE KALDO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'PAGFOR', "
             "LEIAUTE_PAGFOR = NVL(LEIAUTE_PAGFOR, 'CNAB 240') WHERE REMESSA_PAGAMENTO_ELETRONICO IS NULL");
        // Writing the field changes only the record. The lookup of the bank, its tab and the
        // proposed payee hang on leaving the edit, so the exit below has to follow, and the
        // database must already hold the layout the test wants.
        registro(m).fieldByName("CODIGO_BANCO_MODALIDADE").setInteger(codigo);
        dynamic_cast<ui::Control*>(m.findComponent("DBEdit2"))->exit();
    }
    // Collects names in page order, so a comparison with a one-element list proves two things at
    // once: that the expected tab is shown and that no other is.
    std::vector<std::string> abasVisiveis(Janela& m) {
        std::vector<std::string> v;
        auto* pc = controle<ui::PageControl>(m, "PageControl1");
        for (int i = 0; i < pc->pageCount(); ++i)
            if (pc->page(i)->tabVisible()) v.push_back(pc->page(i)->name());
        return v;
    }
    // The text goes through the form as keystrokes, so the filters that drop or add characters
    // while typing take part. setText on the control puts the whole text in at once and suits the
    // tests that look at what happens on leaving.
    static void digita(ui::Form& f, ui::Control& c, const std::string& texto) {
        c.setFocus();
        f.typeText(texto);
    }
};

// The cases run in one window, one bank after another, so each also shows that the tab of the bank
// before is hidden again. Bank 104 comes last with an empty list: after three banks with a tab it
// has to leave none.
TEST_F(Modalidade, ThePayingBankShowsItsOwnTabOnly) {
    struct Caso {
        int banco;
        std::vector<std::string> abas;
    } casos[] = {{1, {"TabBrasil"}}, {237, {"TabBradesco"}}, {341, {"TabItau"}}, {104, {}}};
    naJanela([&](Janela& m) {
        EXPECT_TRUE(abasVisiveis(m).empty());   // no paying bank yet
        for (const Caso& c : casos) {
            banco(m, c.banco);
            EXPECT_EQ(abasVisiveis(m), c.abas) << c.banco;
        }
        // The layout is changed in the table while the window is open. Choosing 237 again has to
        // read it afresh, and the CNAB 240 tab replaces the one seen in the loop.
        exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
        banco(m, 237);
        EXPECT_EQ(abasVisiveis(m), std::vector<std::string>{"TabBradescoCNAB240"});
        EXPECT_EQ(controle<ui::TabSheet>(m, "TabBradescoCNAB240")->caption(), "Bradesco");
        // the supplier's bank is proposed as the payee's
        EXPECT_EQ(registro(m).fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 341);
        // The name comes with the code: 341 was proposed from the supplier, and ITAU is the name
        // stored for that bank.
        EXPECT_EQ(registro(m).fieldByName("BANCO_CREDITO").asString(), "ITAU");
        // Bradesco CNAB 240 names an unknown payee bank
        registro(m).fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(999);
        // The message is only acknowledged here; the exit goes on without an exception. Other
        // payers raise rtl::Abort for an unknown payee bank, so the two behaviours must not be
        // merged.
        ui.answerNext("Banco não encontrado. Verifique!", ui::Result_OK);
        controle<ui::DbEdit>(m, "dbeCodBancoFornBradesco")->exit();
    });
    // Everything said during the test is looked through afterwards, so a message that no step
    // expected fails the test even though it was shown in the middle of the window's work.
    for (const auto& msg : ui.messages())
        if (msg.text.find("Dados alterados") == std::string::npos && msg.text.find("Banco não encontrado") == std::string::npos)
            ADD_FAILURE() << msg.text;
    EXPECT_TRUE(ui.scriptDone());
}

// The title's totals of settled and rejected modalities count a modality once per item of the
// electronic payments that returned it.
TEST_F(Modalidade, TheModalityTotalsCountEachReturnedItem) {
    // One modality of 100 is returned by three items. Two carry R, which makes the rejected total
    // 2 x 100 = 200, and one carries O, which makes the settled total 100. VALOR_TOTAL_LANCADO
    // stays at 100 because it takes the modality once, however many items there are.
    modalidade(1, "01");
    for (auto [item, retorno] : {std::pair{1, "R"}, std::pair{2, "R"}, std::pair{3, "O"}})
        exec("INSERT INTO KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, "
             "ID_TITULO_PAGAR_MODALIDADE, RETORNO) VALUES (:i, 101, 1, :r)",
             binds({{"i", item}, {"r", retorno}}));
    naChave(101);
    // Only the editor is opened. The totals are columns of its modality query, so no handler for
    // the modality window is needed.
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        data::Query& m = *d.Q_Titulo_Modalidade;
        ASSERT_FALSE(m.isEmpty());
        EXPECT_DOUBLE_EQ(m.fieldByName("VALOR_TOTAL_REJEITADO").asFloat(), 200);
        EXPECT_DOUBLE_EQ(m.fieldByName("VALOR_TOTAL_LIQUIDADO").asFloat(), 100);
        EXPECT_DOUBLE_EQ(m.fieldByName("VALOR_TOTAL_LANCADO").asFloat(), 100);
        d.setModalResult(ui::Result_Cancel);
    });
    lista->B_AlteraClick();
}

// A bank can exist and still be refused as payer when it has no remittance of electronic payments.
// Such a bank must not leave the tab and name of the one chosen before on the screen.
TEST_F(Modalidade, APayingBankWithoutElectronicPaymentsIsNotFound) {
    naJanela([&](Janela& m) {
        // A payer with a tab is chosen first, so that the empty list and empty name checked below
        // prove a clearing and not just the state of a new window.
        banco(m, 1);
        exec("UPDATE KALDO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = NULL WHERE CODIGO_BANCO = 341");
        // The field is written directly because banco() would give bank 341 its remittance back
        // and the refusal could not be seen.
        registro(m).fieldByName("CODIGO_BANCO_MODALIDADE").setInteger(341);
        ui.answerNext("Banco não Localizado! Por favor, verifique!", ui::Result_OK);
        controle<ui::Control>(m, "DBEdit2")->exit();
        EXPECT_TRUE(abasVisiveis(m).empty());
        EXPECT_TRUE(registro(m).fieldByName("BANCO_MODALIDADE").asString().empty());
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The test walks three forms in one new modality: one that needs no account, one that does, and a
// slip. Each step checks what the form before left behind, both in the record and in the enabled
// state of the edits.
TEST_F(Modalidade, ANewModalityTakesTheSupplierAccountAndTheFormPicksThePage) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 341);
        EXPECT_EQ(q.fieldByName("CONTA_CORRENTE_FORNECEDOR").asString(), "98765");
        banco(m, 1);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamento");
        // Item 5 stores code "10". A payment order has no account to credit, so the account
        // proposed from the supplier is emptied and its edits are closed.
        forma->select(5);   // "OP à disposição"
        EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "10");
        EXPECT_TRUE(q.fieldByName("CODIGO_BANCO_FORNECEDOR").isNull());
        EXPECT_TRUE(q.fieldByName("CONTA_CORRENTE_FORNECEDOR").isNull());
        EXPECT_FALSE(controle<ui::DbEdit>(m, "dbeContaBB")->enabled());       // no account for "OP à disposição"
        EXPECT_FALSE(controle<ui::DbEdit>(m, "dbeCodBancoForn")->enabled());
        // Going back to the first form has to open the account edit again; the closed state
        // belongs to the form, not to the window.
        forma->select(0);
        EXPECT_TRUE(controle<ui::DbEdit>(m, "dbeContaBB")->enabled());
        // Item 6 stores "30", a slip. It brings the purpose "98" and moves to the slip page, with
        // the credit page hidden, while the favoured name keeps the supplier's.
        forma->select(6);   // "Liquidação de Títulos do próprio Banco"
        EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "30");
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "98");
        auto* paginas = controle<ui::PageControl>(m, "pgFormaLancBB");
        EXPECT_EQ(paginas->activePage()->name(), "TabDupBB");
        EXPECT_FALSE(controle<ui::TabSheet>(m, "TabCreditoCCBB")->tabVisible());
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").asString(), "Fornecedor Alfa");
    });
}

// A bar code accepted on leaving its edit is split only on Enter, by the layout the clerk chose;
// the grid shows numbers as "0.##" and writes every value back as its text.
TEST_F(Modalidade, ABarCodeIsSplitOnEnterByTheChosenLayoutAndTheGridWritesBack) {
    // The order of the steps matters throughout: the payee bank brings the type, the type brings
    // the layout rows, and only then can Enter split a code. Later steps start from the values the
    // earlier ones left, so moving one changes what the next proves.
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(6);
        auto* bancoBoleto = controle<ui::DbEdit>(m, "dbtCodBancoFornBB");
        // The payee bank is set to 1 by hand because the supplier's 341 has no bar-code type.
        // Leaving the edit looks for the type marked as default, which is number 5.
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(1);
        bancoBoleto->exit();   // bank 1 brings its default type
        EXPECT_EQ(q.fieldByName("ID_TIPO_CODBAR").asInteger(), 5);
        EXPECT_EQ(controle<ui::Label>(m, "lblTipoCodBarBB")->caption(), "BOLETO BB");
        auto* cod = controle<ui::Edit>(m, "edtCodBarBB");
        // The edit takes both forms of the code: 44 digits of the bar code and 47 of the typeable
        // line, so the longer one sets the limit.
        EXPECT_EQ(cod->maxLength(), 47);
        cod->setText(kBoleto);
        cod->exit();   // checked, not split, nothing kept
        EXPECT_TRUE(q.fieldByName("NOSSO_NUMERO").isNull());
        EXPECT_TRUE(q.fieldByName("CODIGO_BARRA_BOLETO").isNull());
        EXPECT_TRUE(q.fieldByName("LINHA_DIGITAVEL_BOLETO").isNull());
        int enter = ui::key::Enter;
        cod->keyDown(enter);
        // Enter runs the four TIPO 0 rows over the code. Position 20 with size 11 gives
        // 05009401448, position 42 with size 3 gives 031, and the amount 0000000100 is divided by
        // 100 to become 1.
        EXPECT_EQ(q.fieldByName("NOSSO_NUMERO").asString(), kBoleto.substr(19, 11));
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO").asInteger(), 1);
        EXPECT_EQ(q.fieldByName("CARTEIRA").asString(), "031");
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DOCUMENTO").asFloat(), 1);
        // the grid shows the fields; a value typed there reaches the record
        data::Dataset& grade = *controle<ui::Grid>(m, "grdCampoBoletoBB")->view()->dataSet();
        // Type 5 has six rows, of which four belong to the bar code. The grid lists those of the
        // chosen layout only, so the two of the typeable line are not counted.
        ASSERT_EQ(grade.recordCount(), 4);
        ASSERT_TRUE(grade.locate("NOME_CAMPO", Value("VALOR_DOCUMENTO")));
        EXPECT_EQ(grade.fieldByName("VALOR_CAMPO").asString(), "1");
        // The row is edited and not posted. SetaValorCampoBoleto has to carry the typed text into
        // the record all the same, reading the comma as the decimal sign: "1560,4" becomes
        // 1560.40.
        grade.edit();
        grade.fieldByName("VALOR_CAMPO").setString("1560,4");
        m.SetaValorCampoBoleto(1);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DOCUMENTO").asFloat(), 1560.40);
        // Rebuilding the grid reads the record back. The value comes out as "1560,4", without a
        // closing zero, which shows that it really passed through the number in the record and its
        // display form.
        bancoBoleto->exit();   // builds the grid again
        ASSERT_TRUE(grade.locate("NOME_CAMPO", Value("VALOR_DOCUMENTO")));
        EXPECT_EQ(grade.fieldByName("VALOR_CAMPO").asString(), "1560,4");
        // an amount that is not a number reaches the error dialog; the bank split before it stays
        std::string letras = kBoleto;
        // Letters take positions 10 to 19, the amount. By ORDEM the bank is written first and
        // succeeds, the amount then raises the conversion error, and NOSSO_NUMERO is never
        // reached. Both later fields held values from the steps above, so finding them null shows
        // that the split empties its fields before it writes.
        letras.replace(9, 10, "ABCDEFGHIJ");
        cod->setText(letras);
        EXPECT_THROW(cod->keyDown(enter), rtl::ConvertError);
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO").asInteger(), 1);
        EXPECT_TRUE(q.fieldByName("VALOR_DOCUMENTO").isNull());
        EXPECT_TRUE(q.fieldByName("NOSSO_NUMERO").isNull());
        // the grid is built again: an empty amount shows 0, an empty text nothing, written back as such
        ASSERT_TRUE(grade.locate("NOME_CAMPO", Value("VALOR_DOCUMENTO")));
        // The two kinds of empty field differ in the grid: a number shows "0", a text shows
        // nothing. Writing the grid back has to keep the text null and not turn it into an empty
        // or zero value.
        EXPECT_EQ(grade.fieldByName("VALOR_CAMPO").asString(), "0");
        ASSERT_TRUE(grade.locate("NOME_CAMPO", Value("NOSSO_NUMERO")));
        EXPECT_TRUE(grade.fieldByName("VALOR_CAMPO").isNull());
        m.SetaValorCampoBoleto(1);
        EXPECT_TRUE(q.fieldByName("NOSSO_NUMERO").isNull());
        // a value typed in the grid reaches the modality when another row is chosen; the grid adds no row
        ASSERT_TRUE(grade.locate("NOME_CAMPO", Value("NOSSO_NUMERO")));
        // The typed value waits in the grid's row while that row is current. Moving to the first
        // row leaves it and passes the value on, so the record is still null just before and holds
        // 12345 just after. NOSSO_NUMERO works for this because it is not itself the first row.
        grade.edit();
        grade.fieldByName("VALOR_CAMPO").setString("12345");
        EXPECT_TRUE(q.fieldByName("NOSSO_NUMERO").isNull());
        grade.first();
        EXPECT_EQ(q.fieldByName("NOSSO_NUMERO").asString(), "12345");
        const int linhas = grade.recordCount();
        // The record of messages is emptied so that the check below speaks of the insert alone. A
        // row can be refused in silence here: the abort stops it, the count stays and nothing is
        // said.
        ui.clearRecords();
        EXPECT_THROW(grade.insert(), rtl::Abort);
        EXPECT_EQ(grade.recordCount(), linhas);
        EXPECT_TRUE(ui.messages().empty());
        // the layout is the clerk's choice: a bar code in "Linha Digitável" and a line in
        // "Código de Barra" are refused
        auto* leiaute = controle<ui::RadioGroup>(m, "rgTipoLayoutBB");
        // A wrong layout is refused with a message that fits the layout chosen, not the code
        // entered: the bar code fails the check digits of a line, and the 47 digits of the line
        // fail the length of a bar code. The group keeps the clerk's choice in both cases.
        leiaute->setItemIndex(1);
        cod->setText(kBoleto);
        ui.answerNext("Dac´s da Linha Digitável não conferem!", ui::Result_OK);
        EXPECT_THROW(cod->exit(), rtl::Abort);
        leiaute->setItemIndex(0);
        cod->setText(kLinha);
        ui.answerNext("Atenção! Quantidade de dígitos do Código de Barra Incorreta!", ui::Result_OK);
        EXPECT_THROW(cod->exit(), rtl::Abort);
        EXPECT_EQ(leiaute->itemIndex(), 0);
    });
    EXPECT_TRUE(ui.scriptDone());
}

// Three ways of leaving the edit are compared. A code with a wrong check digit is stopped on exit,
// a short one is stopped on Enter, and a typeable line is both checked and split on exit, with no
// Enter needed.
TEST_F(Modalidade, WrongOrShortCodesAreRefusedAndTypeableLinesSplitOnLeaving) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(7);   // "31"
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(1);
        controle<ui::DbEdit>(m, "dbtCodBancoFornBB")->exit();
        auto* cod = controle<ui::Edit>(m, "edtCodBarBB");
        std::string errado = kBoleto;
        // Index 4 is the check digit. The slip's own is 3, so 7 cannot agree while every other
        // digit stays valid.
        errado[4] = '7';
        cod->setText(errado);
        ui.answerNext("Dígito verificador do Código de Barras não confere!", ui::Result_OK);
        EXPECT_THROW(cod->exit(), rtl::Abort);
        // Cut to 43 digits the code ends one short of what the type asks for: its last field
        // starts at 42 and takes 3, so it reaches 42 + 3 - 1 = 44. The message names both numbers,
        // and nothing is split.
        cod->setText(kBoleto.substr(0, 43));
        int enter = ui::key::Enter;
        ui.answerNext("até a posição 44 e o código de barras informado possui apenas 43 posições.", ui::Result_OK);
        EXPECT_THROW(cod->keyDown(enter), rtl::Abort);
        EXPECT_TRUE(q.fieldByName("NOSSO_NUMERO").isNull());
        // Switching the layout changes the label over the edit and the rows used for the split
        // from TIPO 0 to TIPO 1.
        controle<ui::RadioGroup>(m, "rgTipoLayoutBB")->setItemIndex(1);
        EXPECT_EQ(controle<ui::Label>(m, "lblCodBarBB")->caption(), "Linha Digitável");
        cod->setText(kLinha);
        cod->exit();
        // The line's row for the amount is position 38, size 10: the closing 0000000100, hence 1.
        // It arrives on exit alone.
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DOCUMENTO").asFloat(), 1);
        // A text that is no code at all is let go without a message; an unexpected one would have
        // no answer queued.
        cod->setText("!");
        cod->keyDown(enter);   // nothing split
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The slip entry checks the codes of its bank's slip forms: a bill (11) of Banco do Brasil or
// Real carries another check digit and is left to its own page; Santander checks it too.
TEST_F(Modalidade, TheSlipEntryChecksOnlyItsBanksSlipForms) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (356, 'REAL')");
    // verificado tells whether leaving the edit tests the check digit. Code "11" is the telling
    // case: banks 1 and 356 let it pass in the slip entry and 33 does not, while "31" is tested at
    // both banks that have a row for it. The rule thus depends on bank and form together.
    struct Caso {
        int banco;
        const char *seletor, *edit;
        int item;
        const char* codigo;
        bool verificado;
    } casos[] = {
        {1, "dbFormaLancamento", "edtCodBarBB", 7, "31", true},
        {1, "dbFormaLancamento", "edtCodBarBB", 8, "11", false},
        {356, "dbFormaLancamentoReal", "edtCodBarReal", 4, "11", false},
        {356, "dbFormaLancamentoReal", "edtCodBarReal", 16, "31", true},
        {33, "dbFormaLancamentoSantander", "edtCodBarSantander", 4, "11", true},
    };
    std::string errado = kBoleto;
    errado[4] = '7';
    naJanela([&](Janela& m) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.banco) + " " + c.codigo);
            banco(m, c.banco);
            controle<ui::DbComboBox>(m, c.seletor)->select(c.item);
            // The item index is only a place in a list. This makes sure it still means the code of
            // the case before the result is judged; otherwise a list with one more item would test
            // a different form unnoticed.
            ASSERT_EQ(registro(m).fieldByName("MODALIDADE_PAGAMENTO").asString(), c.codigo);
            auto* cod = controle<ui::Edit>(m, c.edit);
            cod->setText(errado);
            if (c.verificado) {
                ui.answerNext("Dígito verificador do Código de Barras não confere!", ui::Result_OK);
                EXPECT_THROW(cod->exit(), rtl::Abort);
            } else {
                EXPECT_NO_THROW(cod->exit());
            }
            // The script is checked in each pass, so a case that failed to show its message is
            // reported under its own bank and code and does not leave its answer for the next one.
            EXPECT_TRUE(ui.scriptDone());
        }
    });
    for (const auto& msg : ui.messages())
        if (msg.text.find("Dados alterados") == std::string::npos && msg.text.find("não confere") == std::string::npos &&
            msg.text.find("Santander") == std::string::npos)
            ADD_FAILURE() << msg.text;
}

// A bill due on the day of the title's issue keeps its due date, whatever the issue's time of day.
TEST_F(Modalidade, ABillDueOnTheIssueDayLocksItsDueDate) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    // The issue is given the time 10:30, while a due date read from a bar code has no time and so
    // stands at midnight. Compared as whole date-times the due date would be earlier than the
    // issue on the same day; only a comparison by day accepts it.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET DATA_EMISSAO = :d WHERE SEQUENCIAL_TITULO_PAGAR = 101",
         binds({{"d", rtl::DateTime::encode(2024, 6, 30, 10, 30)}}));
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 33);
        controle<ui::DbComboBox>(m, "dbFormaLancamentoSantander")->select(4);   // 11
        auto* vencimento = controle<ui::Control>(m, "EdtDataVencimentoSantanderCtaTriComCodigoBarra");
        // In this bill the amount is 00000015000 at positions 5 to 15, which is 150,00, and the
        // due date fills positions 20 to 27 as year, month and day. Leaving the edit fills both
        // fields and locks the due date, since it comes from the code.
        q.fieldByName("CODIGO_BARRA_BOLETO").setString("82620000001500000002024063000000000000000000");
        controle<ui::Control>(m, "edtCodBarraSantanderCtaTriComCodigoBarra")->exit();
        EXPECT_EQ(q.fieldByName("DATA_VENCIMENTO_BOLETO").asDateTime().value, rtl::DateTime::encode(2024, 6, 30).value);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 150);
        EXPECT_TRUE(vencimento->readOnly());
    });
}

// The clearing house "009" stands for PIX and is valid with code "45" alone. A transfer then needs
// a key type, and type "04" needs a key as well. Type "05" is saved with an empty key, which is
// the case that keeps the rule from being simply "no PIX without a key".
TEST_F(Modalidade, BanrisulRefusesPixWithoutItsTransferOrKey) {
    struct Caso {
        const char *codigo, *compensacao, *tipo, *chave;
        const char* mensagem;   // nullptr: saved
    } casos[] = {
        {"01", "009", "", "", "Somente é permitido PIX"},
        {"45", "009", "", "", "\"Tipo PIX\""},
        {"45", "009", "04", "", "\"CHAVE PIX\""},
        {"45", "009", "05", "", nullptr},
    };
    // Each pass opens a new window and starts with an empty list of messages, so neither a refused
    // record nor an old message can influence the next case.
    for (const Caso& c : casos) {
        ui.clearRecords();
        naJanela([&](Janela& m) {
            data::Query& q = registro(m);
            banco(m, 41);
            q.fieldByName("MODALIDADE_PAGAMENTO").setString(c.codigo);
            q.fieldByName("CODIGO_COMPENSACAO").setString(c.compensacao);
            q.fieldByName("TIPO_CHAVE").setString(c.tipo);
            q.fieldByName("CHAVE_PIX").setString(c.chave);
            if (c.mensagem) {
                ui.answerNext(c.mensagem, ui::Result_OK);
                // The refusal comes as rtl::Abort after the message, so nothing is posted and the
                // window stays open for naJanela to cancel.
                EXPECT_THROW(m.Grava(), rtl::Abort) << c.codigo << c.tipo;
            } else {
                m.Grava();
            }
        });
        // The count is taken after the window has closed. It shows that a refused modality left no
        // row behind and that the accepted one left exactly one.
        EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE")), c.mensagem ? 0 : 1)
            << c.codigo << c.tipo;
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
    }
}

// The key is followed from typing to leaving. While typing, a phone key loses its letters and
// gains the country prefix; on leaving, an e-mail key is checked for its form and stored in upper
// case.
TEST_F(Modalidade, APixKeyIsTypedAndCheckedByItsKind) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 341);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamentoItau");
        // Item 21 stores "45". A PIX transfer finds the payee by the key, so the payee bank
        // proposed from the supplier is emptied and the page of the key takes the place of the
        // credit page.
        forma->select(21);   // "PIX TRANSFERÊNCIA"
        EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "45");
        EXPECT_TRUE(q.fieldByName("CODIGO_BANCO_FORNECEDOR").isNull());
        // choosing the PIX form goes to the PIX page, the credit page hidden
        auto* paginas = controle<ui::PageControl>(m, "pgFormaLancItau");
        EXPECT_EQ(paginas->activePage()->name(), "tbPIX");
        EXPECT_FALSE(controle<ui::TabSheet>(m, "TabCreditoCCItau")->tabVisible());
        ASSERT_TRUE(controle<ui::TabSheet>(m, "tbPIX")->tabVisible());
        paginas->setActivePage(controle<ui::TabSheet>(m, "tbPIX"));
        EXPECT_FALSE(controle<ui::TabSheet>(m, "TabDupItau")->tabVisible());
        // The key type is open and the QR code closed, because this form uses the one and not the
        // other.
        EXPECT_TRUE(controle<ui::DbRadioGroup>(m, "cxTipoChave")->enabled());
        EXPECT_FALSE(controle<ui::DbMemo>(m, "DBM_pix_qrcodeItau")->enabled());
        auto* chave = controle<ui::DbMemo>(m, "memoChave");
        q.fieldByName("TIPO_CHAVE").setString("01");
        q.fieldByName("CHAVE_PIX").clear();
        // The letter is dropped and the eleven remaining digits get the prefix: 47999990000
        // becomes +5547999990000. That is 14 characters, just the length allowed for this kind of
        // key.
        digita(m, *chave, "47a999990000");
        EXPECT_EQ(chave->text(), "+5547999990000");
        // a refused key still puts the prefix in front of a lone digit
        q.fieldByName("CHAVE_PIX").clear();
        digita(m, *chave, "1a");
        EXPECT_EQ(chave->text(), "+551");
        q.fieldByName("TIPO_CHAVE").setString("02");
        // The text has no @, so leaving the memo shows the message and aborts, which holds the
        // clerk in the field until the key is corrected.
        q.fieldByName("CHAVE_PIX").setString("financeiro.alfa");
        ui.answerNext("O padrão do Tipo Chave E-mail está incorreto", ui::Result_OK);
        EXPECT_THROW(chave->exit(), rtl::Abort);
        q.fieldByName("CHAVE_PIX").setString("financeiro@alfa.com.br");
        chave->exit();
        EXPECT_EQ(q.fieldByName("CHAVE_PIX").asString(), "FINANCEIRO@ALFA.COM.BR");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The button writes to the supplier's own record, apart from the modality being edited. After "No"
// the table still has 341; after "Yes" it has the account typed.
TEST_F(Modalidade, UpdatingTheSupplierWritesItsAccountOnlyWhenConfirmed) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(1);
        q.fieldByName("CODIGO_AGENCIA_FORNECEDOR").setString("3030");
        q.fieldByName("CONTA_CORRENTE_FORNECEDOR").setString("5555");
        auto* b = controle<ui::Button>(m, "B_AtualizaCadForn");
        ui.answerNext("Confirma a atualização", ui::Result_No);
        b->click();
        EXPECT_EQ(data::valueAsInteger(valor("SELECT CODIGO_BANCO FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 10")), 341);
        ui.answerNext("Confirma a atualização", ui::Result_Yes);
        ui.answerNext("Dados atualizados!", ui::Result_OK);
        b->click();
    });
    EXPECT_TRUE(ui.scriptDone());
    // naJanela has cancelled the modality by now. The supplier keeps its new bank, branch and
    // account all the same, so the button's work does not wait for the modality to be saved.
    auto r = query("SELECT CODIGO_BANCO, CODIGO_AGENCIA, CONTA_CORRENTE_FORNECEDOR FROM KALDO_MAT.FORNECEDOR "
                   "WHERE CODIGO_FORNECEDOR = 10");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 1);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][1]), 3030);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][2]), 5555);
}

// With a PIX form the same button writes the key type and the key in place of the account. It must
// run the check made on leaving the key, because the clerk can press it without leaving the memo.
TEST_F(Modalidade, UpdatingTheSupplierFromAPixModalityWritesItsKeyAsLeavingItWould) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 341);
        controle<ui::DbComboBox>(m, "dbFormaLancamentoItau")->select(21);   // PIX transfer
        q.fieldByName("TIPO_CHAVE").setString("02");
        q.fieldByName("CHAVE_PIX").setString("financeiro.alfa");
        auto* b = controle<ui::Button>(m, "B_AtualizaCadForn");
        ui.answerNext("Confirma a atualização", ui::Result_Yes);
        // The order of the two answers is the order of the steps: confirmation first, then the
        // check of the key. A refused key aborts after the clerk has already said yes, and nothing
        // reaches the supplier.
        ui.answerNext("O padrão do Tipo Chave E-mail está incorreto", ui::Result_OK);
        EXPECT_THROW(b->click(), rtl::Abort);
        q.fieldByName("CHAVE_PIX").setString("financeiro@alfa.com.br");
        ui.answerNext("Confirma a atualização", ui::Result_Yes);
        // The successful path ends without the message that closes an update of the account. The
        // key has become upper case in the record and is written to the supplier in that form.
        b->click();   // no message follows
        EXPECT_EQ(q.fieldByName("CHAVE_PIX").asString(), "FINANCEIRO@ALFA.COM.BR");
    });
    EXPECT_TRUE(ui.scriptDone());
    auto r = query("SELECT TIPO_CHAVE, CHAVE_PIX FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 10");
    EXPECT_EQ(data::valueAsString(r.rows[0][0]), "02");
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "FINANCEIRO@ALFA.COM.BR");
}

TEST_F(Modalidade, AChangedPixModalityShowsWithoutTheAccount) {
    // The stored row has an X as QR code and no payee account. Showing it must not propose the
    // supplier's account, which a new modality would receive, and must empty the QR code, since
    // "45" pays by key.
    modalidade(341, "45", "PIX_QRCODE");
    naJanela(
        [&](Janela& m) {
            data::Query& q = registro(m);
            EXPECT_TRUE(q.fieldByName("CODIGO_BANCO_FORNECEDOR").isNull());
            EXPECT_TRUE(q.fieldByName("PIX_QRCODE").isNull());
            EXPECT_EQ(abasVisiveis(m), std::vector<std::string>{"TabItau"});
        },
        false);
}

// Showing a stored Banco do Brasil modality applies its form again: the GPS code is emptied even
// for a code the list lacks (the code stays), and a slip form shows its type's fields.
TEST_F(Modalidade, AStoredBancoDoBrasilModalityIsShownThroughItsForm) {
    // Code "99" is in none of the list's items, so no form can be selected for it. It has to
    // survive in the record, the GPS parameter 7 has to go, and the grid stays closed. Code "31"
    // with type 5 opens the grid with its four bar-code rows.
    struct Caso {
        const char* codigo;
        int linhasGrade;   // -1: no grid
    } casos[] = {{"99", -1}, {"31", 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The key is fixed at 1, so the row of the pass before has to be gone before the next can
        // be stored.
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, VALOR, "
             "CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, ID_PARAMETRO_PAGAMENTO_INSS, ID_TIPO_CODBAR, "
             "CODIGO_BANCO_FORNECEDOR, CODIGO_BARRA_BOLETO) VALUES (1, 101, 100, 1, :c, 7, 5, 1, :cb)",
             binds({{"c", c.codigo}, {"cb", kBoleto}}));
        naJanela(
            [&](Janela& m) {
                data::Query& q = registro(m);
                EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), c.codigo);
                EXPECT_TRUE(q.fieldByName("ID_PARAMETRO_PAGAMENTO_INSS").isNull());
                // every bar-code edit starts empty, also for a stored slip
                EXPECT_EQ(controle<ui::Edit>(m, "edtCodBarBB")->text(), "");
                // The stored row does have a bar code, yet only the grid shows the effect of its
                // type; the edit itself starts blank, so leaving it checks nothing left over from
                // storage.
                data::Dataset* grade = controle<ui::Grid>(m, "grdCampoBoletoBB")->view()->dataSet();
                if (c.linhasGrade < 0) EXPECT_FALSE(grade->active());
                else {
                    ASSERT_TRUE(grade->active());
                    EXPECT_EQ(grade->recordCount(), c.linhasGrade);
                }
            },
            false);
    }
}

// A PIX modality of Itaú or Bradesco CNAB 240 shown for change takes the purpose of its PIX page
// (suppliers, credit in account) in FINALIDADE_DOC, where the page's purpose group shows it.
TEST_F(Modalidade, APixModalityShowsItsPurposeOnThePixPage) {
    // banco() is not called when a stored modality is opened, so layout and remittance are set
    // here. The CNAB 240 layout also matters for bank 237, whose PIX page belongs to that layout.
    exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240', REMESSA_PAGAMENTO_ELETRONICO = 'PAGFOR'");
    struct Caso {
        int banco;
        const char *grupo, *finalidade;
    } casos[] = {{341, "cxDBRG_itau_pix", "20"}, {237, "cxDBRG_tipo_do_pagamento", "01"}};
    // The two banks fill the same column with different codes, "20" and "01". Both the record and
    // the group on the page are checked, because a value the group does not know would be stored
    // but shown as no choice.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
        modalidade(c.banco, "45");
        naJanela(
            [&](Janela& m) {
                data::Query& q = registro(m);
                EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), c.finalidade);
                EXPECT_TRUE(q.fieldByName("INDICATIVO_FORMA_PAGAMENTO").isNull());
                EXPECT_EQ(controle<ui::DbRadioGroup>(m, c.grupo)->value(), c.finalidade);
            },
            false);
    }
}

// A pseudo-terminal plays the reader. The window opens its slave end as a serial port by the name
// in the workstation's row, and the test writes to the master end what a reader would send.
TEST_F(Modalidade, TheReaderOpensOnTheWorkstationPortAndFillsTheBarCode) {
    // grantpt and unlockpt have to come before the slave is opened, or the opening fails. O_NOCTTY
    // keeps the terminal from becoming the controlling one of the test process.
    int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    // ptsname returns a buffer that a later call overwrites, so the name is copied into a string
    // at once.
    std::string porta = ptsname(mestre);
    // The row is found by the workstation's name in upper case. Its values are chosen to differ
    // from the defaults where possible; 57600 is a speed the reader does not offer, which leaves
    // 9600 in force.
    exec("INSERT INTO KALDO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, "
         "BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR) VALUES (1, :e, :p, 57600, 7, 2, 'Qualquer')",
         binds({{"e", rtl::upper(U_KALDO::NomeEstacao())}, {"p", porta}}));
    naJanela([&](Janela& m) {
        banco(m, 1);
        ASSERT_TRUE(m.PortaLeitor().connected());
        EXPECT_EQ(m.PortaLeitor().settings().baudRate, 9600);   // 57600 is not taken
        EXPECT_EQ(m.PortaLeitor().settings().dataBits, 7);
        EXPECT_EQ(m.PortaLeitor().settings().parity, files::Parity::Space);
        EXPECT_EQ(m.PortaLeitor().settings().stopBits, files::StopBits::Two);
        EXPECT_EQ(m.PortaLeitor().settings().flowControl, files::FlowControl::Hardware);   // the row names none
        // The blank before the code and the line end after it are there on purpose: the edit has
        // to receive the bare 44 digits.
        std::string pacote = " " + kBoleto + "\r\n";
        ASSERT_EQ(write(mestre, pacote.data(), pacote.size()), ssize_t(pacote.size()));
        // The reading is asynchronous, so the loop waits 2 ms and fires the packet timer by hand,
        // because no event loop does it here. It stops as soon as the edit is filled and gives up
        // after 50 rounds, about 100 ms of waiting.
        for (int i = 0; i < 50 && controle<ui::Edit>(m, "edtCodBarBB")->text().empty(); ++i) {
            usleep(2000);
            controle<ui::Timer>(m, "ComDataPacketLeitor")->fire();
        }
        EXPECT_EQ(controle<ui::Edit>(m, "edtCodBarBB")->text(), kBoleto);
        EXPECT_EQ(controle<ui::Label>(m, "lblCodBarBrasil")->caption(), "Leitor CodBar ativado");
        EXPECT_EQ(controle<ui::Panel>(m, "ComLed3")->color(), ui::clLime);
        // a bank with no tab cannot take the reading
        banco(m, 104);
        ui.answerNext("Informe o Banco da Modalidade para Ler o Codbar!", ui::Result_OK);
        // The packet is handed over directly, without the port. Bank 104 has no tab and so no edit
        // to receive it, which is why a message appears and the code is dropped.
        m.ComDataPacketLeitorPacket(kBoleto);
        // "Leitor" sets the open port up again
        ui.onModal<ui::SerialPortDialog>([](ui::SerialPortDialog& d) {
            d.BaudRate->setText("19200");
            d.B_OK->click();
        });
        controle<ui::Button>(m, "B_Leitor")->click();
        ASSERT_TRUE(m.PortaLeitor().connected());
        EXPECT_EQ(m.PortaLeitor().settings().baudRate, 19200);
        EXPECT_EQ(m.PortaLeitor().settings().port, porta);
    });
    // The master end stays open until the window has let go of the port, because closing it hangs
    // up the slave.
    close(mestre);
    for (const auto& msg : ui.messages())
        if (msg.text.find("Dados alterados") == std::string::npos && msg.text.find("Ler o Codbar") == std::string::npos)
            ADD_FAILURE() << msg.text;
}

// A reading goes, trimmed, to the bar-code edit of the paying bank's tab: the utility-bill edit
// for modality "11" where the bank has one, Bradesco's by its layout.
TEST_F(Modalidade, AReadingGoesToTheBarCodeEditOfThePayingBank) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    // The same bank and code can lead to different edits: 33 has one for "11" and one for "31",
    // and so has 237 under CNAB 240. Under CNAB 400 bank 237 takes even "11" in its ordinary edit,
    // so the layout has to be asked before the code.
    struct Caso {
        int banco;
        const char *leiaute, *modalidade, *edit;
    } casos[] = {{33, "CNAB 240", "11", "edtCodBarraSantanderCtaTriComCodigoBarra"},
                 {33, "CNAB 240", "31", "edtCodBarSantander"},
                 {237, "CNAB 240", "31", "edtCodBarBradesco"},
                 {237, "CNAB 240", "11", "edtCodBarraBradescoCtaTriComCodigoBarra"},
                 {237, "CNAB 400", "11", "ed_Codigo_Barra"}};
    for (const Caso& c : casos) {
        // The layout is stored before the window opens, and banco() leaves it as it is because NVL
        // replaces nulls only.
        exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = :l WHERE CODIGO_BANCO = :b",
             binds({{"l", c.leiaute}, {"b", c.banco}}));
        naJanela([&](Janela& m) {
            banco(m, c.banco);
            // Only the code in the record is changed and no form is selected. The packet's target
            // therefore follows from the record, not from the page shown.
            registro(m).fieldByName("MODALIDADE_PAGAMENTO").setString(c.modalidade);
            m.ComDataPacketLeitorPacket(" " + kBoleto + " ");
            EXPECT_EQ(controle<ui::Edit>(m, c.edit)->text(), kBoleto) << c.banco << " " << c.leiaute << " " << c.modalidade;
        });
    }
}

// A reader that cannot be opened must not keep the clerk from the window. The process number in
// the path makes it unlikely that such a device exists.
TEST_F(Modalidade, AReaderPortThatCannotOpenIsReportedAndTheWindowGoesOn) {
    exec("INSERT INTO KALDO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR) VALUES (1, :e, :p)",
         binds({{"e", rtl::upper(U_KALDO::NomeEstacao())}, {"p", "/nonexistent/leitor" + std::to_string(getpid())}}));
    // The answer has to be queued before naJanela: the port is opened while the window opens,
    // before the lambda gets its turn. No bank has been chosen at that time.
    ui.answerNext("Problemas ao abrir conexão com o leitor de CodBar!", ui::Result_OK);
    naJanela([&](Janela& m) { EXPECT_FALSE(m.PortaLeitor().connected()); });
    EXPECT_TRUE(ui.scriptDone());
}

// The workstation row over the port's current settings: a cleared port is no port (the
// current one is not kept), values not offered keep the current ones or fall back.
TEST_F(Modalidade, TheReaderRowOverTheCurrentSettings) {
    // The second case is the decisive one: the current port is COM2, the row's port is null, and
    // the result is an empty name, while its speed of 57600 falls back to the current 9600. The
    // last case shows the other rule: stop bits of 0 give two. A speed such as 38400, being
    // offered, is taken from the row.
    struct Caso {
        const char* porta;
        int bps;
        double parada;
        const char* paridade;
        std::string portaEsperada;
        int bpsEsperado;
        files::StopBits paradaEsperada;
        files::Parity paridadeEsperada;
    } casos[] = {
        {"/dev/ttyUSB0", 19200, 1, "Par", "/dev/ttyUSB0", 19200, files::StopBits::One, files::Parity::Even},
        {nullptr, 57600, 1.5, "Ímpar", "", 9600, files::StopBits::OneAndHalf, files::Parity::Odd},
        {"COM3", 0, 2, "Qualquer", "COM3", 9600, files::StopBits::Two, files::Parity::Space},
        {"COM3", 38400, 0, "Marca", "COM3", 38400, files::StopBits::Two, files::Parity::Mark},
    };
    for (const Caso& c : casos) {
        data::Query q;
        // The row is made of parameters over DUAL, so odd combinations can be tried without
        // storing them. Data bits are fixed at 8 and flow control is null in every case.
        q.sql = {"SELECT :p PORTA_LEITOR, :b BITS_SEGUNDOS_LEITOR, 8 BITS_DADOS_LEITOR, :s BITS_PARADA_LEITOR,",
                 "       :r PARIDADE_LEITOR, NULL CONTROLE_FLUXO_LEITOR FROM DUAL"};
        // A null pointer has to become a null value. An empty text is a different value to the
        // query, and the case is about a port that was cleared.
        q.paramByName("p").setValue(c.porta ? data::Value(c.porta) : data::Value());
        q.paramByName("b").setValue(data::Value(c.bps));
        q.paramByName("s").setValue(data::Value(c.parada));
        q.paramByName("r").setValue(data::Value(c.paridade));
        q.open();
        files::SerialSettings atual;
        // COM2 is the port in force before the call. It appears in none of the expected results,
        // so any trace of it would show that a cleared port was wrongly kept.
        atual.port = "COM2";
        atual.baudRate = 9600;
        const files::SerialSettings s = U_KALDO::ConfiguracaoLeitor(q, atual);
        const std::string nome = c.porta ? c.porta : "(nula)";
        EXPECT_EQ(s.port, c.portaEsperada) << nome;
        EXPECT_EQ(s.baudRate, c.bpsEsperado) << nome;
        EXPECT_EQ(s.stopBits, c.paradaEsperada) << nome;
        EXPECT_EQ(s.parity, c.paridadeEsperada) << nome;
    }
}

// The defaults are there as soon as the record window opens on an insert. The remittance number is
// corrected on saving: 0 is entered and 1 is stored, so a first file never gets the number zero.
TEST_F(Modalidade, ANewBankTakesItsDefaultsAndARemittanceNumberOfAtLeastOne) {
    // The window is made without an owner, so the test has to release it itself at the end.
    auto* bancos = new TF_Banco(nullptr);
    bancos->show();
    data::Query& q = *bancos->Q_Banco;
    ui.onModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        EXPECT_EQ(q.fieldByName("LEIAUTE_PAGFOR").asString(), "CNAB 240");
        EXPECT_EQ(q.fieldByName("ANO_QUANTIDADE_CASAS").asInteger(), 4);
        EXPECT_EQ(q.fieldByName("DESCRICAO_VENCIMENTO").asString(), "BOM PARA ");
        q.fieldByName("CODIGO_BANCO").setInteger(756);
        q.fieldByName("NOME").setString("SICOOB");
        q.fieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").setInteger(0);
        auto* ispb = controle<ui::DbEdit>(d, "edtCodigoIspb");
        // One letter is typed among eight digits. It is dropped, and the eight digits are what the
        // edit keeps.
        digita(d, *ispb, "12a345678");
        EXPECT_EQ(ispb->text(), "12345678");
        controle<ui::Button>(d, "B_Grava")->click();
    });
    // The click opens the record window and comes back only after B_Grava has closed it, so the
    // query below reads the stored row.
    bancos->B_Novo->click();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT NUMERO_INICIAL_REMESSA_PAGFOR FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 756")), 1);
    bancos->release();
}

// What the clerk types in the bank's finance fields is stored, on a new bank and on a change.
TEST_F(Modalidade, TheBanksFinanceFieldsTypedAreStored) {
    auto* bancos = new TF_Banco(nullptr);
    bancos->show();
    data::Query& q = *bancos->Q_Banco;
    ui.onModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        q.fieldByName("CODIGO_BANCO").setInteger(756);
        q.fieldByName("NOME").setString("SICOOB");
        // The values are typed key by key and not written to the fields, which proves that each
        // edit is bound to the column read back below. The comma in "1,25" is the decimal sign and
        // arrives as 1.25.
        digita(d, *controle<ui::DbEdit>(d, "dbeTaxa"), "1,25");
        digita(d, *controle<ui::DbEdit>(d, "dbeEndereco"), "Rua Um, 10");
        digita(d, *controle<ui::DbEdit>(d, "dbeCidade"), "Brasília");
        digita(d, *controle<ui::DbEdit>(d, "dbeCep"), "70000-000");
        digita(d, *controle<ui::DbEdit>(d, "dbeContaGarantida"), "7");
        digita(d, *controle<ui::DbEdit>(d, "dbeContaCobranca"), "8");
        controle<ui::DbCheckBox>(d, "dbcIncideFluxo")->setChecked(true);
        controle<ui::Button>(d, "B_Grava")->click();
    });
    bancos->B_Novo->click();
    // The lambda reads the row again on each call, and its result is a copy that outlives the
    // temporary query result. at(0) throws if the bank is not there, so a save that did nothing
    // cannot pass for a row of empty values.
    auto linha = [&] {
        return mem.query("SELECT TAXA, ENDERECO, CIDADE, CEP, SEQUENCIAL_CONTA_GARANTIDA, INCIDE_FLUXO, "
                         "SEQUENCIAL_CONTA_COBRANCA FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 756").rows.at(0);
    };
    auto r = linha();
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[0]), 1.25);
    EXPECT_EQ(data::valueAsString(r[1]), "Rua Um, 10");
    EXPECT_EQ(data::valueAsString(r[2]), "Brasília");
    EXPECT_EQ(data::valueAsString(r[3]), "70000-000");
    EXPECT_EQ(data::valueAsInteger(r[4]), 7);
    EXPECT_EQ(data::valueAsInteger(r[5]), 1);
    EXPECT_EQ(data::valueAsInteger(r[6]), 8);

    // The change button works on the current row, so the list has to stand on the new bank first.
    ASSERT_TRUE(q.locate("CODIGO_BANCO", Value(756)));
    ui.onModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        EXPECT_EQ(controle<ui::DbEdit>(d, "dbeCidade")->text(), "Brasília");
        auto* cidade = controle<ui::DbEdit>(d, "dbeCidade");
        cidade->setFocus();
        cidade->setText("Goiânia");
        controle<ui::DbCheckBox>(d, "dbcIncideFluxo")->setChecked(false);
        controle<ui::Button>(d, "B_Grava")->click();
    });
    bancos->B_AlteraClick();
    r = linha();
    EXPECT_EQ(data::valueAsString(r[2]), "Goiânia");
    EXPECT_EQ(data::valueAsInteger(r[5]), 0);
    // The address was not touched in the second visit. That it is still there shows that a change
    // writes back the loaded values and does not blank the rest.
    EXPECT_EQ(data::valueAsString(r[1]), "Rua Um, 10");
    bancos->release();
}

TEST_F(Modalidade, ABankWithHomologatedBoletosKeepsItsCodeAndName) {
    // The link runs from the homologation to the account and from the account to the bank, so all
    // three rows are needed before bank 41 counts as having one. Bank 1 has none and serves as the
    // counter-example.
    exec("INSERT INTO KALDO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO) VALUES (1, 41)");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, SEQUENCIAL_AGENCIA) VALUES (7, 41, 1)");
    exec("INSERT INTO KALDO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, SEQUENCIAL_CONTA_CORRENTE) VALUES (1, 7)");
    EXPECT_TRUE(TF_Banco_Detalhe::BancoPossuiHomologacao(Value(41)));
    EXPECT_FALSE(TF_Banco_Detalhe::BancoPossuiHomologacao(Value(1)));
    auto* bancos = new TF_Banco(nullptr);
    bancos->show();
    ASSERT_TRUE(bancos->Q_Banco->locate("CODIGO_BANCO", Value(41)));
    ui.onModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        // The code becomes read-only and the check box is disabled. Other records hang on such a
        // bank, and a new code would leave them pointing at the old one.
        EXPECT_TRUE(controle<ui::DbEdit>(d, "DBEdit1")->readOnly());
        EXPECT_FALSE(controle<ui::DbCheckBox>(d, "DBCheckBox1")->enabled());
        d.setModalResult(ui::Result_Cancel);
    });
    bancos->B_AlteraClick();
    bancos->release();
}

// Bar-code types of a bank, from its record window.
class TiposCodBar : public Modalidade {
protected:
    // The counterpart of naJanela for the bank's record window. The bank must already be in the
    // table, because it is looked up in the list before the change button is pressed. The window
    // is always left by Cancel, so what a test finds stored afterwards was written by the inner
    // windows themselves.
    void naBanco(int codigo, const std::function<void(TF_Banco_Detalhe&)>& fn) {
        auto* bancos = new TF_Banco(nullptr);
        bancos->show();
        ASSERT_TRUE(bancos->Q_Banco->locate("CODIGO_BANCO", Value(codigo)));
        ui.onModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
            fn(d);
            d.setModalResult(ui::Result_Cancel);
        });
        bancos->B_AlteraClick();
        bancos->release();
    }
    // Reads the first column of the first row as a number, which suits the counts and single keys
    // the tests ask for.
    long long conta(const std::string& sql) { return data::valueAsInteger(valor(sql)); }
};

// Bank 1 already has type 5 as its default, and the lookups that propose a type rely on there
// being one at most. The refused window stays open, so the same record can be saved once its mark
// is taken back.
TEST_F(TiposCodBar, ASecondDefaultTypeOfABankIsRefused) {
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        ui.onModal<TF_TipoCodBar>([&](TF_TipoCodBar& t) {
            t.MainTable->fieldByName("DESCRICAO").setString("CONCESSIONÁRIAS");
            t.MainTable->fieldByName("CODIGO_BARRA_PADRAO").setString("1");
            ui.answerNext("Já existe um Tipo de Codigo de Barras Padrão para este Banco.", ui::Result_OK);
            // Grava is called directly to catch the abort; the second attempt uses the button,
            // which also closes the window.
            EXPECT_THROW(t.Grava(), rtl::Abort);
            t.MainTable->fieldByName("CODIGO_BARRA_PADRAO").setString("0");
            controle<ui::Button>(t, "B_Grava")->click();
        });
        controle<ui::Button>(d, "btnAdicionaTipo")->click();
        // the default type is drawn in blue, the other in black, white while selected
        ui::GridView* v = controle<ui::Grid>(d, "grdTipoCodBar")->view();
        // Both rows are drawn, the default one and the one just added. Selection wins over the
        // default's colour, because blue text on the selection bar would be hard to read, so the
        // expected colour asks for the selection first.
        for (int linha : {0, 1}) {
            ui::CellDraw c = v->cellStyle(linha, v->column(1));
            bool padrao = data::valueAsInteger(c.valueOf("CODIGO_BARRA_PADRAO")) == 1;
            ui::Color esperada = c.selected ? ui::clWhite : padrao ? ui::clBlue : ui::clBlack;
            EXPECT_EQ(c.fontColor, esperada) << linha;
        }
    });
    // The second type was stored and the number of defaults is still one.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1 AND CODIGO_BARRA_PADRAO = 1"), 1);
    EXPECT_TRUE(ui.scriptDone());
}

// ORDEM is counted separately for each TIPO. The first field added belongs to the typeable line
// and gets 1; the next two belong to the bar code and get 1 and 2, not 2 and 3.
TEST_F(TiposCodBar, NewFieldsAreNumberedWithinTheBarCodeFieldsAndMustNameAModalityColumn) {
    exec("INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) VALUES (8, 41, 'NOVO', 0)");
    naBanco(41, [&](TF_Banco_Detalhe& d) {
        ui.onModal<TF_TipoCodBar>([&](TF_TipoCodBar& t) {
            // The lambda adds one field through the real windows: it registers the handler,
            // presses the button, and the handler fills and saves. campo and tipo are captured by
            // copy, so the handler holds its own.
            auto adiciona = [&](const char* campo, int tipo) {
                ui.onModal<TF_Config_Boleto>([&, campo, tipo](TF_Config_Boleto& c) {
                    data::Query& q = *c.MainTable;
                    q.fieldByName("NOME_CAMPO").setString(campo);
                    q.fieldByName("POSICAO").setInteger(1);
                    q.fieldByName("TAMANHO").setInteger(3);
                    q.fieldByName("TIPO").setInteger(tipo);
                    if (std::string(campo) == "NAO_EXISTE") {
                        // said on leaving the field, and again when the post is refused
                        ui.answerWhen("Nome de Campo Inválido!", ui::Result_OK, 2);
                        // A name that is no column of the modality could never receive a value
                        // from a split, so it is refused before it is stored. The window has to be
                        // cancelled here because the refusal leaves it open.
                        EXPECT_THROW(c.Grava(), rtl::Abort);
                        c.setModalResult(ui::Result_Cancel);
                        return;
                    }
                    controle<ui::Button>(c, "B_Grava")->click();
                });
                controle<ui::Button>(t, "B_Adiciona")->click();
            };
            adiciona("CODIGO_BANCO", 1);
            adiciona("VALOR_DOCUMENTO", 0);
            adiciona("NOSSO_NUMERO", 0);
            adiciona("NAO_EXISTE", 0);
            t.setModalResult(ui::Result_Cancel);
        });
        controle<ui::Button>(d, "btnModificaTipo")->click();
    });
    auto r = query("SELECT NOME_CAMPO, TIPO, ORDEM, DESCRICAO FROM KALDO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 8 "
                   "ORDER BY SEQUENCIAL_CONFIG_BOLETO");
    // Three rows for four attempts: the invalid name left nothing. The key gives the order in
    // which they were added, which the checks by index depend on.
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][2]), 1);   // typeable line
    EXPECT_EQ(data::valueAsInteger(r.rows[1][2]), 1);   // first bar-code field
    EXPECT_EQ(data::valueAsInteger(r.rows[2][2]), 2);
    EXPECT_EQ(data::valueAsString(r.rows[2][3]), "NOSSO_NUMERO");   // the name as description
}

TEST_F(TiposCodBar, DeletingATypeWithFieldsAsksFirst) {
    // Deleting can ask twice. The first question warns of the type's fields, and the second, about
    // the record itself, comes only after a "Yes" to the first, so its answer is queued under that
    // condition; otherwise it would wait for a question that is never put.
    auto exclui = [&](ui::ModalResult resposta, ui::ModalResult doRegistro = ui::Result_Yes) {
        naBanco(1, [&](TF_Banco_Detalhe& d) {
            ui.answerNext("Existem registros de campos para esse tipo de CodBar.", resposta);
            if (resposta == ui::Result_Yes) ui.answerNext("Deseja excluir registro?", doRegistro);
            controle<ui::Button>(d, "btnExcluiTipo")->click();
        });
    };
    // "No" to the warning ends it there, with all six fields still stored.
    exclui(ui::Result_No);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 5"), 6);
    // a "Não" to the record's question deletes nothing, not even the fields a later commit would take
    exclui(ui::Result_Yes, ui::Result_No);
    // The commit is the point of this step. If the fields had been deleted before the second
    // question and merely left in an open transaction, this would make the loss final and the
    // count would drop to 0.
    data::Database::byName("Data_Base").commitActive();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 5"), 6);
    // Both questions answered "Yes" remove the six fields and the type together.
    exclui(ui::Result_Yes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 5"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = 5"), 0);
    ui.answerNext("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!", ui::Result_OK);
    // Bank 1 has no type left now. The menu entry must end in the same message as the button, and
    // no question about fields may come first.
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        // the grid's menu: Ctrl+Del deletes as the button does
        auto* menu = controle<ui::Menu>(d, "PopupTipoCodBar");
        ASSERT_NE(menu->findShortCut(ui::shortCut(ui::key::Insert)), nullptr);
        ASSERT_NE(menu->findShortCut(ui::shortCut(ui::key::Enter, ui::ssAlt)), nullptr);
        EXPECT_EQ(menu->items().back()->caption(), "Cópia");
        menu->findShortCut(ui::shortCut(ui::key::Delete, ui::ssCtrl))->userClick();
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The copy is a new type with its own fields: it takes the bank given in the dialog, while the
// source keeps its six rows.
TEST_F(TiposCodBar, ATypeIsCopiedWithItsFieldsToAnotherBankOnly) {
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        ui.onModal<TF_Copia_Config_Boleto>([&](TF_Copia_Config_Boleto& c) {
            auto* destino = controle<ui::Edit>(c, "edtBancoDestino");
            destino->setText("999");
            ui.answerNext("Banco Destino informado (999) não encontrado !", ui::Result_OK);
            // An unknown bank is reported and the dialog stays open, so the clerk can correct the
            // number and press OK again in the same window.
            controle<ui::Button>(c, "B_OK")->click();
            EXPECT_TRUE(c.visible());
            destino->setText("341");
            controle<ui::Button>(c, "B_OK")->click();
        });
        controle<ui::Button>(d, "btnCopiaTipo")->click();
    });
    // The source is the default of its bank, but the copy arrives with CODIGO_BARRA_PADRAO 0. That
    // way it cannot become a second default in a bank that already has one.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 341 AND CODIGO_BARRA_PADRAO = 0 "
                    "AND DESCRICAO = 'BOLETO BB'"),
              1);
    // The join counts only fields whose own bank agrees with the bank of their type, so fields
    // copied with the old bank number would be found out here.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONFIG_BOLETO C JOIN KALDO_FIN.TIPO_CODBAR T ON T.ID_TIPO_CODBAR = "
                    "C.ID_TIPO_CODBAR WHERE T.CODIGO_BANCO = 341 AND C.CODIGO_BANCO = 341"),
              6);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 5"), 6);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Modalidade, ABanrisulFormComesFromItsListAndResetsANewModality) {
    // This payer's forms come from a table and not from a fixed list, so the test has to store
    // them. The combo sorts them by description: "Liquidação" is item 0 and "TED" is item 1, the
    // reverse of the order in which they are inserted.
    for (auto [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
             {"41", "TED - Outra Titularidade"}, {"30", "Liquidação de Títulos"}})
        exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
             "VALUES (41, :c, :d)",
             binds({{"c", codigo}, {"d", descricao}}));
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 41);
        auto* lista = controle<ui::DbLookupCombo>(m, "cmbBanrisulModalidade");
        ASSERT_EQ(lista->listItems().size(), 2u);
        lista->select(1);   // "TED - Outra Titularidade" (ordered by description)
        EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "41");
        controle<ui::DbEdit>(m, "edtBanrisulBancoFornecedor")->setFocus();
        // The unknown payee bank aborts the exit and empties the name that belonged to the bank
        // before. The form chosen earlier is untouched: its code, description, clearing house
        // "018" and purpose "20" are still there.
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(999);   // a payee bank nobody registered
        ui.answerNext("Banco do Fornecedor não Localizado! Por favor, verifique!", ui::Result_OK);
        EXPECT_THROW(controle<ui::DbEdit>(m, "edtBanrisulBancoFornecedor")->exit(), rtl::Abort);
        EXPECT_TRUE(q.fieldByName("BANCO_CREDITO").isNull());
        EXPECT_EQ(q.fieldByName("DESCRICAO_MODALIDADE").asString(), "TED - Outra Titularidade");
        EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "018");
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "20");
        // Moving from a transfer to a slip on an unsaved modality replaces the earlier form's
        // defaults: the clearing house is emptied, the purpose becomes "3" and the slip page comes
        // forward.
        lista->select(0);
        EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "30");
        EXPECT_TRUE(q.fieldByName("CODIGO_COMPENSACAO").isNull());
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "3");
        EXPECT_EQ(controle<ui::PageControl>(m, "pgcBanrisulTipoDocumentos")->activePage()->name(), "tabBanrisulTT");
    });
}

// Each form chosen on a new Banrisul row starts without the clearing house and key type of the
// form before: a bill with bar code does not keep the PIX house of a PIX transfer.
TEST_F(Modalidade, ANewBanrisulRowDropsThePreviousFormsClearingHouseAndKeyType) {
    for (auto [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
             {"11", "Pagamento de Contas com Código de Barras"}, {"45", "Transferências via PIX"}})
        exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
             "VALUES (41, :c, :d)",
             binds({{"c", codigo}, {"d", descricao}}));
    // The supplier has a PIX key of its own, so choosing the transfer fills the key type "02"
    // without any typing. That gives the later form something to get rid of.
    exec("UPDATE KALDO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'financeiro@alfa.com.br' WHERE CODIGO_FORNECEDOR = 10");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 41);
        auto* lista = controle<ui::DbLookupCombo>(m, "cmbBanrisulModalidade");
        ASSERT_EQ(lista->listItems().size(), 2u);
        // By description the bill is item 0 and the transfer item 1. The transfer is chosen first
        // to leave "009" and "02" in the record, and the bill after it has to drop both.
        lista->select(1);
        ASSERT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "45");
        EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "009");
        EXPECT_EQ(q.fieldByName("TIPO_CHAVE").asString(), "02");
        lista->select(0);
        ASSERT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "11");
        EXPECT_TRUE(q.fieldByName("CODIGO_COMPENSACAO").isNull());
        EXPECT_TRUE(q.fieldByName("TIPO_CHAVE").isNull());
    });
}

// The species of movement decides whether a history counts as credit: 10 belongs to species 1 with
// type C and is taken, 20 belongs to species 2 with type D and is refused. An unknown code such as
// 99 has a message of its own.
TEST_F(TiposCodBar, AStatementHistoryStartsUpdatingAndTakesOnlyACreditHistoryForCredit) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES (1, 'ENTRADAS', 'C')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES (2, 'SAIDAS', 'D')");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) "
         "VALUES (10, 'DEPOSITO', 1)");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) "
         "VALUES (20, 'TARIFA', 2)");
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        ui.onModal<TF_Banco_Detalhe_Extrato_Bancario>([&](TF_Banco_Detalhe_Extrato_Bancario& h) {
            data::Query& q = *h.MainTable;
            EXPECT_EQ(q.fieldByName("ATUALIZA_EXTRATO").asInteger(), 1);
            EXPECT_EQ(q.fieldByName("FORMA_BUSCA_HIST_BANCARIO").asInteger(), 0);
            // The description is the first thing asked for on saving, before a history has been
            // entered.
            ui.answerNext("Campo descrição precisa ser preenchido.", ui::Result_OK);
            EXPECT_THROW(h.Grava(), rtl::Abort);
            q.fieldByName("HISTORICO_CORRESPONDENTE").setString("DEP DINHEIRO");
            q.fieldByName("CODIGO_HISTORICO_BANCARIO").setInteger(20);
            ui.answerNext("Histórico Bancário não é do tipo 'Crédito'.", ui::Result_OK);
            EXPECT_THROW(controle<ui::DbEdit>(h, "edtCredito")->exit(), rtl::Abort);
            q.fieldByName("CODIGO_HISTORICO_BANCARIO").setInteger(99);
            ui.answerNext("Histórico Bancário Inexistente.", ui::Result_OK);
            EXPECT_THROW(controle<ui::DbEdit>(h, "edtCredito")->exit(), rtl::Abort);
            q.fieldByName("CODIGO_HISTORICO_BANCARIO").setInteger(10);
            // The exit that succeeds also fetches the description, so the clerk sees which history
            // the number stands for.
            controle<ui::DbEdit>(h, "edtCredito")->exit();
            EXPECT_EQ(q.fieldByName("DESC_HIST_CRE").asString(), "DEPOSITO");
            controle<ui::Button>(h, "B_Grava")->click();
        });
        // Insert on the grid's menu adds, as the button does
        controle<ui::Menu>(d, "PopupExtrato")->findShortCut(ui::shortCut(ui::key::Insert))->userClick();
    });
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(conta("SELECT CODIGO_HISTORICO_BANCARIO FROM KALDO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE CODIGO_BANCO = 1"), 10);
}

// The dialog edits the record of the bank window and closes by a plain exit button. The number is
// still in the focused edit when the button is pressed, so closing must pass it to the record;
// otherwise the last entry would be lost.
TEST_F(TiposCodBar, AChequePositionTypedIsKeptWhenTheDialogCloses) {
    auto* bancos = new TF_Banco(nullptr);
    bancos->show();
    data::Query& q = *bancos->Q_Banco;
    ui.onModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        q.fieldByName("CODIGO_BANCO").setInteger(748);
        ui.onModal<TF_Detalhe_Banco_Cheque_Ano>([&](TF_Detalhe_Banco_Cheque_Ano& a) {
            // A new bank has 4 as its default number of year digits, and the combo shows that
            // value in its own wording.
            EXPECT_EQ(controle<ui::DbComboBox>(a, "cmbCasas")->text(), "4 - AAAA");
            auto* linha = controle<ui::DbNumberEdit>(a, "edtLinha");
            linha->setFocus();
            a.typeText("12");
            controle<ui::Button>(a, "B_Sair")->click();
        });
        controle<ui::Button>(d, "b_ano")->click();
        EXPECT_EQ(q.fieldByName("LINHA_ANO").asInteger(), 12);
        // The bank itself is cancelled. What is checked is the record in memory, not the table.
        d.setModalResult(ui::Result_Cancel);
    });
    bancos->B_Novo->click();
    bancos->release();
}

// Several small lookups are walked through by changing the paying bank in one window. They differ
// in what happens to an unknown code: one payer reports it, one is silent, and a branch label
// simply goes blank.
TEST_F(Modalidade, PaymentCodesGpsCodesAndBranchesAreLookedUp) {
    exec("INSERT INTO KALDO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) "
         "VALUES (7, '2100', 'Empresas em Geral CNPJ')");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (399, 'HSBC')");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (409, 'UNIBANCO')");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (745, 'CITIBANK')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 341);
        controle<ui::DbComboBox>(m, "dbFormaLancamentoItau")->select(8);   // "DARF NORMAL"
        EXPECT_EQ(controle<ui::PageControl>(m, "pgFormaLancItau")->activePage()->name(), "TabTributoItau");
        EXPECT_EQ(controle<ui::Label>(m, "lblEXERCICIOItauTabTributoItau")->caption(), "Exercício (DDMMAAAA)");
        auto* codigo = controle<ui::DbEdit>(m, "dbtCodigoPagamentoItau");
        // Leaving the edit turns the code typed into the key and description of the GPS parameter.
        // The unknown 9999 that follows empties the key again, so the record cannot keep parameter
        // 7 under another code.
        q.fieldByName("CODIGO_PARAMETRO_PAG_INSS").setString("2100");
        codigo->exit();
        EXPECT_EQ(q.fieldByName("ID_PARAMETRO_PAGAMENTO_INSS").asInteger(), 7);
        EXPECT_EQ(q.fieldByName("DESCRICAO_PARAMETRO_PAG_INSS").asString(), "Empresas em Geral CNPJ");
        q.fieldByName("CODIGO_PARAMETRO_PAG_INSS").setString("9999");
        ui.answerNext("Código de Pagamento não localizado!", ui::Result_OK);
        codigo->exit();
        EXPECT_TRUE(q.fieldByName("ID_PARAMETRO_PAGAMENTO_INSS").isNull());
        // HSBC takes an unknown code silently
        banco(m, 399);
        q.fieldByName("CODIGO_PARAMETRO_PAG_INSS").setString("9999");
        controle<ui::DbEdit>(m, "DBEdit11")->exit();
        EXPECT_TRUE(q.fieldByName("DESCRICAO_PARAMETRO_PAG_INSS").isNull());
        // Unibanco: the GPS list gives the code and its document type
        banco(m, 409);
        // The same dialog is used by two buttons and gives two different columns: the first takes
        // the code 2100, the second the document type "3" that belongs to it. The handler is
        // registered anew for each opening.
        auto escolhe = [&](const char* botao) {
            ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
                EXPECT_EQ(p.Query->recordCount(), 75);   // the fixed list of GPS codes
                ASSERT_TRUE(p.Query->locate("Código", Value(2100)));
                p.B_OK->click();
            });
            controle<ui::Button>(m, botao)->click();
        };
        escolhe("psqCodPagGPSUnb");
        EXPECT_EQ(q.fieldByName("CODIGO_RECEITA_TRIBUTO").asString(), "2100");
        escolhe("psqTipoDocUnb");
        EXPECT_EQ(q.fieldByName("TIPO_DOCUMENTO").asString(), "3");
        // CitiBank's branch shows its name
        banco(m, 745);
        auto* rotulo = controle<ui::Label>(m, "lblFilialCitiBank");
        // The second branch is not in the list. Its empty label proves that the name found for the
        // first is not left standing.
        for (auto [filial, nome] : {std::pair{"010", "CURITUBA"}, std::pair{"002", ""}}) {
            q.fieldByName("CODIGO_FILIAL").setString(filial);
            controle<ui::DbEdit>(m, "dbeFilialCitiBank")->exit();
            EXPECT_EQ(rotulo->caption(), nome);
        }
    });
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(TiposCodBar, AFinancialProductIsLinkedOnceAndRemovedAtOnce) {
    for (auto [id, nome] : {std::pair{1, "CAPITAL DE GIRO"}, std::pair{2, "CONTA GARANTIDA"}})
        exec("INSERT INTO KALDO_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO) VALUES (:i, :d)",
             binds({{"i", id}, {"d", nome}}));
    // The link gets number 100, apart from those the program gives out, and already joins product
    // 1 to the bank. The search should then offer product 2 alone.
    exec("INSERT INTO KALDO_FIN.BANCO_PRODUTO_FINANCEIRO (ID_BANCO_PRODUTO_FINANCEIRO, ID_PRODUTO_FINANCEIRO, CODIGO_BANCO) "
         "VALUES (100, 1, 1)");
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
            EXPECT_EQ(f.Query->recordCount(), 1);   // only the product the bank has not got
            f.B_OK->click();
        });
        controle<ui::Button>(d, "btnAdicionaProduto")->click();
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE CODIGO_BANCO = 1"), 2);
    // naBanco closes the window by Cancel, yet the link is gone afterwards. The deletion is final
    // once the question is answered and does not wait for the bank to be saved.
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        ui.answerNext("Deseja excluir o registro ?", ui::Result_Yes);
        controle<ui::Button>(d, "btnExcluiProduto")->click();
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE CODIGO_BANCO = 1"), 1);
}

// One window covers two payers. For 237 the purposes offered depend on whether the holder is the
// same person, and for bank 1 the FGTS box opens the tax page for a bill that otherwise has none.
TEST_F(Modalidade, BradescoDocPurposesFollowTheHolderAndTheFgtsBoxSetsTheContributor) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 237);   // PAGFOR layout
        controle<ui::DbComboBox>(m, "DBComboBox1")->select(2);   // "DOC - Documento Ordem de Crédito"
        EXPECT_EQ(controle<ui::PageControl>(m, "PageControl2")->activePage()->name(), "TabSheet_doc");
        auto* tipo = controle<ui::DbRadioGroup>(m, "AdrockRadioGroup2");
        // The choice of the holder swaps the two groups of purposes, so only the one that applies
        // can be seen. Leaving the group with no purpose chosen fills in "1".
        tipo->select(1);   // "D (Mesma Titularidade)"
        EXPECT_TRUE(controle<ui::DbRadioGroup>(m, "AdrockRadioGroup4")->visible());
        EXPECT_FALSE(controle<ui::DbRadioGroup>(m, "AdrockRadioGroup3")->visible());
        q.fieldByName("FINALIDADE_DOC").clear();
        tipo->exit();
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "1");
        tipo->select(0);
        // "2" is stored by hand to see the correction: leaving the group of purposes for another
        // holder makes the account type "01".
        q.fieldByName("TIPO_CONTA").setString("2");
        controle<ui::DbRadioGroup>(m, "AdrockRadioGroup3")->exit();
        EXPECT_EQ(q.fieldByName("TIPO_CONTA").asString(), "01");
        // the payee bank is looked up on the DOC page too (F3), and its name follows
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            ASSERT_TRUE(p.Query->locate("Código", Value(1)));
            p.B_OK->click();
        });
        int f3 = ui::key::F3;
        // F3 in the edit opens the same search as the button would, and the bank's name has to
        // follow the code that comes back.
        controle<ui::DbEdit>(m, "DBEdit26")->keyDown(f3);
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 1);
        EXPECT_FALSE(q.fieldByName("BANCO_CREDITO").isNull());
        // the bank registry opens from the PAGFOR boleto page as from the header
        bool aberta = false;
        ui.onModal<TF_Banco>([&](TF_Banco& b) {
            aberta = true;
            b.setModalResult(ui::Result_Cancel);
        });
        controle<ui::Button>(m, "SpeedButton5")->click();
        EXPECT_TRUE(aberta);
        for (const char* nome : {"SpeedButton31", "SpeedButton35", "SpeedButton36", "btnCadastraBancoSafra"})
            EXPECT_EQ(controle<ui::Button>(m, nome)->hint(), "Cadastrar Bancos") << nome;
        // Banco do Brasil: a new FGTS bill takes contributor type 2 and reaches the tax page
        banco(m, 1);
        // Before the box is ticked the tax page is hidden for code "11". Ticking it stores the
        // mark, sets contributor type "2" and brings the page out; userClick is used so that the
        // box acts as it does for the clerk.
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(8);   // "11"
        auto* fgts = controle<ui::DbCheckBox>(m, "ckPagFGTSBB");
        EXPECT_TRUE(fgts->visible());
        EXPECT_FALSE(controle<ui::TabSheet>(m, "TabTributoBB")->tabVisible());
        fgts->userClick();
        EXPECT_EQ(q.fieldByName("PAGAMENTO_FGTS").asString(), "1");
        EXPECT_EQ(q.fieldByName("TIPO_CONTRIBUINTE").asString(), "2");
        EXPECT_TRUE(controle<ui::TabSheet>(m, "TabTributoBB")->tabVisible());
    });
}

// A credit in account at bank 33 needs an account in that same bank. The supplier banks with 341,
// so a notice appears and the payee bank becomes 33. Another form has to undo this and bring 341
// and its name back, with the clearing house going from "000" to "700".
TEST_F(Modalidade, SantanderCreditNeedsASantanderAccountAndOtherFormsBringTheSupplierBankBack) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 33);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamentoSantander");
        ui.answerNext("É necessário que o fornecedor, possua uma conta no Banco Santander", ui::Result_OK);
        forma->select(0);   // "Crédito em Conta Corrente"
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 33);
        EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "000");
        forma->select(1);   // "Transferências para outros bancos"
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 341);
        EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "ITAU");
        EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "700");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// A form of payment presets the payee's kind and purposes only on a new modality; a tax of
// Real keeps no payee; Santander's own bank goes back to the supplier's, none when it has none.
TEST_F(Modalidade, AFormOfPaymentPresetsOnInsertOnlyAndRestoresTheSuppliersBankAsFound) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (356, 'REAL')");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 356);
        // The favoured party is written first, so that the nulls found after choosing the tax
        // prove that it was taken away.
        q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").setString("Fornecedor Alfa");
        q.fieldByName("CNPJ_CPF_FAVORECIDO").setString("11444777000161");
        controle<ui::DbComboBox>(m, "dbFormaLancamentoReal")->select(5);   // "Tributo - DARF Normal"
        EXPECT_TRUE(q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").isNull());
        EXPECT_TRUE(q.fieldByName("TIPO_PESSOA_FAVORECIDO").isNull());
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "22");
    });
    // With no bank in the supplier's record there is nothing to restore. The next window has to
    // leave the payee bank empty, not keep the 33 that the credit form had put there.
    exec("UPDATE KALDO_MAT.FORNECEDOR SET CODIGO_BANCO = NULL WHERE CODIGO_FORNECEDOR = 10");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 33);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamentoSantander");
        ui.answerNext("É necessário que o fornecedor, possua uma conta no Banco Santander", ui::Result_OK);
        forma->select(0);
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 33);
        forma->select(2);   // "Crédito em Conta Poupança": the supplier has no bank of its own
        EXPECT_TRUE(q.fieldByName("CODIGO_BANCO_FORNECEDOR").isNull());
        EXPECT_TRUE(q.fieldByName("BANCO_CREDITO").isNull());
    });
    // a stored modality keeps its payee kind and contributor; its purpose too, but for the PIX
    // page's own (credit in account on Bradesco's)
    exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240', REMESSA_PAGAMENTO_ELETRONICO = 'PAGFOR' "
         "WHERE CODIGO_BANCO IN (237, 341)");
    // The same stored purpose "10" meets two forms. The first leaves it alone, as a stored
    // modality expects; the second is a PIX form, whose page has a purpose of its own and
    // overwrites it with "01".
    for (auto [banco, forma, item, finalidade] : {std::tuple{341, "dbFormaLancamentoItau", 0, "10"},
                                                  std::tuple{237, "DBCBFormaLancamentoBradesco", 18, "01"}}) {
        SCOPED_TRACE(forma);
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
        // The stored person type F does not agree with the company document beside it. That is
        // useful here: a form that applied its presets in edit would change it.
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, VALOR, "
             "CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, TIPO_PESSOA_FAVORECIDO, CNPJ_CPF_FAVORECIDO, FINALIDADE_DOC, "
             "TIPO_CONTRIBUINTE) VALUES (1, 101, 100, :b, '03', 'F', '11444777000161', '10', 1)",
             binds({{"b", banco}}));
        // The names from the structured binding are captured again by name because a C++17 lambda
        // cannot capture them through the default capture.
        naJanela(
            [&, forma = forma, item = item, finalidade = finalidade](Janela& m) {
                data::Query& q = registro(m);
                // The state decides the whole case. Presets belong to an insert, so the checks
                // would mean nothing on a new record.
                ASSERT_EQ(q.state(), data::DatasetState::Edit);
                ASSERT_TRUE(controle<ui::DbComboBox>(m, forma)->select(item));
                EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "F");
                EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), finalidade);
                EXPECT_EQ(q.fieldByName("TIPO_CONTRIBUINTE").asString(), "1");
            },
            false);
    }
}

// Bradesco PAGFOR's DOC page chooses the title's own purpose for a transfer to the same holder.
TEST_F(Modalidade, PagforDocToTheSameHolderWritesTheTitlesPurpose) {
    // The group of purposes for the same holder is bound to the title, not to the modality.
    // Choosing "DOC para Depósito Judicial" therefore writes "12" to the title's query in the
    // list, and the modality's column of the same name must not receive it.
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 237);
        controle<ui::DbComboBox>(m, "DBComboBox1")->select(2);   // "DOC - Documento Ordem de Crédito"
        ASSERT_TRUE(controle<ui::DbRadioGroup>(m, "AdrockRadioGroup2")->select(1));   // "D (Mesma Titularidade)"
        auto* titulo = controle<ui::DbRadioGroup>(m, "AdrockRadioGroup4");
        ASSERT_TRUE(titulo->visible());
        ASSERT_TRUE(titulo->select(1));   // "DOC para Depósito Judicial"
        EXPECT_EQ(lista->Q_TituloPagar->fieldByName("FINALIDADE_DOC").asString(), "12");
        EXPECT_NE(q.fieldByName("FINALIDADE_DOC").asString(), "12");
    });
}

TEST_F(Modalidade, EachFormOfPaymentShowsItsTaxPanelsAndEnablesItsFields) {
    for (auto [codigo, nome] : {std::pair{356, "REAL"}, std::pair{33, "SANTANDER"}, std::pair{409, "UNIBANCO"}})
        exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:c, :n)", binds({{"c", codigo}, {"n", nome}}));
    // A case names only what it cares about; lists left out are empty and are passed over. The
    // caption is tested only when its page pointer is set, and a default pair has a null pointer
    // there.
    struct Caso {
        int banco;
        const char* seletor;
        int item;
        std::vector<std::string> visiveis, ocultos, habilitados{}, desabilitados{};
        std::pair<const char*, const char*> titulo{};   // a page and its caption
    };
    // The cases run in this order in one window, and neighbours are chosen to undo each other:
    // item 5 of bank 356 enables the reference number and item 6 disables it, items 8 and 6 of
    // bank 409 swap the GPS search for the revenue code. A panel that is shown but never hidden
    // again would fail in the following case.
    const Caso casos[] = {
        {1, "dbFormaLancamento", 9,   // 16 DARF Normal
         {"pnlDataExercicioBB", "pnlValorOutrasEntidadesBB"},
         {"pnlReceitaTributoBB", "pnlIeTributoBB", "pnlFGTSBB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB"}},
        {1, "dbFormaLancamento", 13,   // 22 GARE-SP ICMS
         {"pnlDataExercicioBB", "pnlParcelaTributoBB", "pnlIeTributoBB", "pnlDividaAtivaTributoBB"},
         {"pnlReceitaTributoBB", "pnlTipoServicoTributoBB"}},
        {1, "dbFormaLancamento", 5, {}, {}, {}, {"dbeCodBancoForn", "psqBancoBB1", "dbeContaBB"}},   // 10 OP
        {341, "dbFormaLancamentoItau", 10,   // 18 DARF Simples
         {"pnlDataExercicioItau", "pnlReceitaTributoItau", "pnlValorOutrasEntidadesItau", "pnlTipoServicoTributoItau",
          "pnlFavorecidoItau"},
         {"pnlParcelaTributoItau", "pnlHonorarioItau", "pnlCodigoPagamentoItau", "pnlDadosFavorecidoItau"}},
        {341, "dbFormaLancamentoItau", 8, {"pnlCodigoPagamentoItau", "pnlNumReferenciaItau"}, {"pnlReceitaTributoItau"}},
        {356, "dbFormaLancamentoReal", 5, {}, {}, {"dbeNUMERO_REFERENCIA_TRIBUTORealTabTributoReal"}},   // 16
        {356, "dbFormaLancamentoReal", 6, {"pnlTipoServicoTributoReal"}, {}, {}, {"dbeNUMERO_REFERENCIA_TRIBUTORealTabTributoReal"}},
        {356, "dbFormaLancamentoReal", 0, {}, {}, {}, {"dbeCodBancoFornReal", "psqBancoReal1"}},   // 01
        {356, "dbFormaLancamentoReal", 2, {}, {}, {"dbeCodBancoFornReal", "psqBancoReal1"}},       // 03
        {33, "dbFormaLancamentoSantander", 0, {"pnlObservacao"}, {"pnlTipoContaSantander", "pnlCompensacaoSantander"},
         {}, {"psqBancoSantander1"}},   // 01
        {33, "dbFormaLancamentoSantander", 1, {"pnlTipoContaSantander", "pnlCompensacaoSantander", "pnlObservacao"}, {},
         {"psqBancoSantander1"}},   // 03
        {33, "dbFormaLancamentoSantander", 17, {}, {"pnlObservacao"}},   // 35
        {33, "dbFormaLancamentoSantander", 5, {}, {"pnlObservacao"}, {}, {},
         {"TabTributoSantander", "Tributos e Impostos SEM código de barras - Tributo - DARF Normal"}},
        {409, "dbFormaLancamentoUnb", 8, {"psqCodPagGPSUnb", "pnlTipoDocumentoTribUnb"}, {"pnlReceitaTributoUnb"}},   // 07
        {409, "dbFormaLancamentoUnb", 6, {"pnlReceitaTributoUnb"}, {"psqCodPagGPSUnb", "pnlTipoDocumentoTribUnb"}},   // 05
    };
    // Choosing the credit of bank 33 brings its notice about the account. The answer stands by
    // text because the table, not the script, decides when that case comes.
    ui.answerWhen("conta no Banco Santander", ui::Result_OK);
    naJanela([&](Janela& m) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.banco) + " item " + std::to_string(c.item));
            banco(m, c.banco);
            controle<ui::DbComboBox>(m, c.seletor)->select(c.item);
            for (const auto& n : c.visiveis)
                EXPECT_TRUE(controle<ui::Control>(m, n.c_str())->visible()) << n;
            for (const auto& n : c.ocultos) EXPECT_FALSE(controle<ui::Control>(m, n.c_str())->visible()) << n;
            for (const auto& n : c.habilitados) EXPECT_TRUE(controle<ui::Control>(m, n.c_str())->enabled()) << n;
            for (const auto& n : c.desabilitados) EXPECT_FALSE(controle<ui::Control>(m, n.c_str())->enabled()) << n;
            if (c.titulo.first) { EXPECT_EQ(controle<ui::TabSheet>(m, c.titulo.first)->caption(), c.titulo.second); }
        }
    });
    EXPECT_TRUE(ui.scriptDone());
}

// Which purposes can be chosen depends on the form, and they are disabled one by one inside a
// group. The slip form adds a payer panel, filled from the company, and takes the favoured party
// as drawer.
TEST_F(Modalidade, ItauPurposesFollowTheCodeAndItsBoletoTakesTheCompanyAsPayer) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (409, 'UNIBANCO')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 341);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamentoItau");
        auto* credito = controle<ui::RadioGroup>(m, "rgTipoServicoItau");
        auto* boleto = controle<ui::RadioGroup>(m, "rgTipoServicoDupItau");
        // For savings, items 1 and 3 are closed and item 0 is open. The payer panel has nothing to
        // show here and stays hidden until a slip is chosen.
        forma->select(3);   // 05 poupança
        EXPECT_TRUE(credito->itemEnabled(0));
        EXPECT_FALSE(credito->itemEnabled(1));
        EXPECT_FALSE(credito->itemEnabled(3));
        EXPECT_TRUE(credito->itemEnabled(8));   // the ninth takes the later rule
        EXPECT_FALSE(controle<ui::Control>(m, "pnlPagadorItau")->visible());
        forma->select(16);   // 30 títulos no Itaú
        EXPECT_TRUE(controle<ui::Control>(m, "pnlPagadorItau")->visible());
        EXPECT_TRUE(boleto->itemEnabled(0));
        EXPECT_FALSE(boleto->itemEnabled(2));
        // Payer and drawer are filled from different sides: the payer is the company that owes the
        // title, and the drawer repeats the name and document of the favoured party already in the
        // record.
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_PAGADOR").asString(), "FRIGORIFICO UM");
        EXPECT_EQ(q.fieldByName("CNPJ_CPF_PAGADOR").asString(), "11222333000181");
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_SACADOR").asString(), q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").asString());
        EXPECT_EQ(q.fieldByName("CNPJ_CPF_SACADOR").asString(), q.fieldByName("CNPJ_CPF_FAVORECIDO").asString());
        // Unibanco: "TED Especial" only for 01, salaries to services for 01 and 02, the last two for 04
        banco(m, 409);
        auto* camara = controle<ui::RadioGroup>(m, "rgCamaraCompensacaoUnb");
        auto* servico = controle<ui::RadioGroup>(m, "rgTipoServicoUnb");
        for (auto [item, especial, salarios, ordem] : {std::tuple{0, true, true, false}, std::tuple{3, false, false, true}}) {
            controle<ui::DbComboBox>(m, "dbFormaLancamentoUnb")->select(item);
            EXPECT_EQ(camara->itemEnabled(2), especial) << item;
            EXPECT_EQ(servico->itemEnabled(0), salarios) << item;
            EXPECT_EQ(servico->itemEnabled(4), ordem) << item;
        }
    });
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Modalidade, HsbcFormsProposeTheirOwnBankForAnEmptyPayeeBank) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (399, 'HSBC')");
    // The rule has three parts: forms that pay inside bank 399 fill an empty payee bank with 399,
    // a bank already typed is respected, and the form for slips of other banks removes 399 because
    // it cannot be right there.
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 399);
        auto* forma = controle<ui::DbComboBox>(m, "DBComboBox2");
        data::Field& pagador = q.fieldByName("CODIGO_BANCO_FORNECEDOR");
        // The supplier's 341 was proposed on opening. It is emptied because the proposal is made
        // for an empty field only.
        pagador.clear();
        forma->select(2);   // 03: the payee keeps any bank
        EXPECT_TRUE(pagador.isNull());
        forma->select(0);   // 01
        EXPECT_EQ(pagador.asInteger(), 399);
        EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "HSBC");
        pagador.setInteger(341);
        forma->select(3);   // 05: a bank typed stays
        EXPECT_EQ(pagador.asInteger(), 341);
        // The payee bank is set to the payer's own before the form for other banks is chosen,
        // which is the one combination that form has to empty. Choosing the slips of the bank
        // itself then brings 399 back.
        pagador.setInteger(399);
        forma->select(7);   // 31: boletos of other banks
        EXPECT_TRUE(pagador.isNull());
        forma->select(6);   // 30: boletos of HSBC
        EXPECT_EQ(pagador.asInteger(), 399);
    });
}

// Switching the Bradesco PAGFOR slip layout with a payee bank typed takes that bank's default type,
// as leaving the bank would.
TEST_F(Modalidade, APagforLayoutSwitchTakesThePayeeBanksDefaultType) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 237);
        controle<ui::DbComboBox>(m, "DBComboBox1")->select(6);
        ASSERT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "31");
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(1);
        // Type and bank are set in the record without leaving the edit, so no default type has
        // been looked up. The switch of layout has to do it: bank 1 has type 5 as its default, and
        // the bank's name appears with it.
        q.fieldByName("ID_TIPO_CODBAR").clear();
        controle<ui::RadioGroup>(m, "rg_Linha_Barra")->select(1);
        EXPECT_EQ(controle<ui::Label>(m, "lb_Linha_Barra")->caption(), "Linha Digitável");
        EXPECT_EQ(q.fieldByName("ID_TIPO_CODBAR").asInteger(), 5);
        EXPECT_EQ(controle<ui::Label>(m, "lbbanco")->caption(), "BANCO DO BRASIL");
    });
}

// Leaving the time edit fills in a holder only when there is none. The D written first has to
// stay, which rules out a plain assignment of C.
TEST_F(Modalidade, LeavingPagforTedTimeMakesAnEmptyHolderOtherHolder) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 237);   // PAGFOR layout
        controle<ui::DbComboBox>(m, "DBComboBox1")->select(5);   // "TED STR"
        auto* hora = controle<ui::DbEdit>(m, "dbepnlHoraConsultaSaldoDoc");
        q.fieldByName("CAMPO_LIVRE").setString("D");
        hora->exit();
        EXPECT_EQ(q.fieldByName("CAMPO_LIVRE").asString(), "D");
        q.fieldByName("CAMPO_LIVRE").clear();
        hora->exit();
        EXPECT_EQ(q.fieldByName("CAMPO_LIVRE").asString(), "C");
    });
}

// Captions, locked edits and panels all follow the code, for two payers one after the other. The
// captions are compared letter by letter, so a text corrected on the screen has to be corrected
// here too.
TEST_F(Modalidade, HsbcAndPagforPagesFollowTheCode) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (399, 'HSBC')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 399);
        auto* forma = controle<ui::DbComboBox>(m, "DBComboBox2");
        auto* conta = controle<ui::DbEdit>(m, "dbeContaHSBC");
        auto* agencia = controle<ui::DbEdit>(m, "dbeAgenciaHSBC");
        // Code 02 locks the account but leaves the branch open; code 34 locks the branch as well
        // and shows the payment code. The colour goes with the lock, which is how the clerk sees
        // that an edit is closed.
        forma->select(1);   // 02
        EXPECT_EQ(controle<ui::TabSheet>(m, "TabSheet1")->caption(), "Crédito Administrativo");
        EXPECT_TRUE(conta->readOnly());
        EXPECT_EQ(conta->color(), ui::clMenu);
        EXPECT_FALSE(agencia->readOnly());
        EXPECT_FALSE(controle<ui::Control>(m, "DBEdit11")->visible());
        forma->select(5);   // 34
        EXPECT_EQ(controle<ui::TabSheet>(m, "TabSheet1")->caption(), "Arrecadação de Tributos Federeais");
        EXPECT_TRUE(agencia->readOnly());
        EXPECT_TRUE(controle<ui::Control>(m, "DBEdit11")->visible());
        forma->select(7);   // 31
        EXPECT_EQ(controle<ui::TabSheet>(m, "TabSheet2")->caption(), "Liquidação de Títulos em Carteira de Cobrança em outros Bancos");
        // Bradesco PAGFOR
        banco(m, 237);
        forma = controle<ui::DbComboBox>(m, "DBComboBox1");
        forma->select(0);   // 01
        EXPECT_EQ(q.fieldByName("TIPO_DOCUMENTO").asString(), "05");
        EXPECT_EQ(controle<ui::DbRadioGroup>(m, "rgTipoDocumentoPagfor")->value(), "05");
        EXPECT_TRUE(controle<ui::Control>(m, "pnlTipoDocumentoPagfor")->visible());
        EXPECT_FALSE(controle<ui::Control>(m, "pnlHoraConsultaSaldoPagfor")->visible());
        forma->select(3);   // 05
        EXPECT_EQ(controle<ui::TabSheet>(m, "TabSheet_cc")->caption(), "Crédito em Conta Corrente Real Time");
        EXPECT_FALSE(controle<ui::Control>(m, "pnlTipoDocumentoPagfor")->visible());
        EXPECT_TRUE(controle<ui::Control>(m, "pnlHoraConsultaSaldoPagfor")->visible());
        forma->select(4);   // 07
        EXPECT_EQ(q.fieldByName("CAMPO_LIVRE").asString(), "C");
        EXPECT_EQ(controle<ui::TabSheet>(m, "TabSheet_doc")->caption(), "TED CIP");
        EXPECT_TRUE(controle<ui::DbEdit>(m, "DBEdit1")->readOnly());
        // The currency panel of a slip under DDA depends on the payee bank: shown for 341, hidden
        // for 237, which is the payer itself. The return to the first form at the end of each pass
        // makes the next choice of item 7 a real change.
        for (auto [fornecedor, moeda] : {std::pair{341, true}, std::pair{237, false}}) {
            q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(fornecedor);
            forma->select(7);   // 30 DDA
            EXPECT_EQ(controle<ui::Control>(m, "Panel14")->visible(), moeda) << fornecedor;
            forma->select(0);
        }
        // leaving the payee's bank shows the currency again
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(341);
        controle<ui::DbEdit>(m, "DBEdit115")->exit();
        EXPECT_TRUE(controle<ui::Control>(m, "Panel14")->visible());
    });
    EXPECT_TRUE(ui.scriptDone());
}

// HSBC and Bradesco PAGFOR take none of the other fixed lists' defaults; their account-type
// groups fill the purpose and the document kind they need; their lists ignore the keyboard.
TEST_F(Modalidade, HsbcAndPagforFormsKeepToTheirOwnColumns) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (399, 'HSBC')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 399);
        auto* forma = controle<ui::DbComboBox>(m, "DBComboBox2");
        forma->select(2);   // 03
        // The list answers each of these keys with 0 and stays on item 2, so moving through the
        // window with the keyboard cannot change the form of payment by accident.
        for (int tecla : {ui::key::Down, ui::key::Tab, ui::key::Enter}) EXPECT_EQ(forma->keyDown(tecla), 0) << tecla;
        EXPECT_EQ(forma->itemIndex(), 2);
        auto* conta = controle<ui::DbRadioGroup>(m, "AdrockDBRadioGroup6");
        q.fieldByName("FINALIDADE_DOC").clear();
        // Leaving the group supplies "20" for an empty purpose and respects the "10" that follows.
        // The empty field and the filled one are both tried because only the pair shows the
        // condition.
        conta->exit();
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "20");
        q.fieldByName("FINALIDADE_DOC").setString("10");
        conta->exit();
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "10");

        banco(m, 237);   // PAGFOR
        forma = controle<ui::DbComboBox>(m, "DBComboBox1");
        // Purpose and instruction are put into a known state first. The next two forms differ: 02
        // adds no purpose of its own, and 01 empties the instruction.
        q.fieldByName("FINALIDADE_DOC").clear();
        q.fieldByName("INSTRUCAO").setString("X");
        forma->select(1);   // 02: the cheque keeps the account, the new modality gets no CNAB 240 defaults
        EXPECT_EQ(q.fieldByName("CONTA_CORRENTE_FORNECEDOR").asString(), "98765");
        EXPECT_TRUE(q.fieldByName("FINALIDADE_DOC").isNull());
        EXPECT_TRUE(q.fieldByName("TIPO_CONTRIBUINTE").isNull());
        forma->select(0);   // 01
        EXPECT_TRUE(q.fieldByName("INSTRUCAO").isNull());
        forma->select(7);   // 30 DDA
        q.fieldByName("TIPO_DOCUMENTO").clear();
        controle<ui::DbRadioGroup>(m, "cxDBRadioGroup10")->exit();
        EXPECT_EQ(q.fieldByName("TIPO_DOCUMENTO").asString(), "01");
        forma->select(6);   // 31: the third party's page alone
        EXPECT_TRUE(controle<ui::TabSheet>(m, "TabSheet_terceiro")->tabVisible());
        EXPECT_FALSE(controle<ui::TabSheet>(m, "TabDDA")->tabVisible());
    });
}

// Itaú's credit page is hidden by every form and shown again by the page switch for a credit.
TEST_F(Modalidade, ItauFormsOfTaxesAndPixLeaveTheCreditPageHidden) {
    naJanela([&](Janela& m) {
        // The switching back and forth in the table is intended. The credit page has to come back
        // after a tax or a PIX form, so item 0 is tried both before and after item 8, and item 6
        // after the two PIX forms.
        banco(m, 341);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamentoItau");
        auto* credito = controle<ui::TabSheet>(m, "TabCreditoCCItau");
        struct Caso {
            int item;
            bool credito;
        } casos[] = {{0, true}, {8, false}, {0, true}, {21, false}, {22, false}, {6, true}};
        for (const Caso& c : casos) {
            forma->select(c.item);
            EXPECT_EQ(credito->tabVisible(), c.credito) << c.item;
        }
    });
}

TEST_F(Modalidade, SofisaAndSicoobTransfersSetTheClearingHouseOfAStoredModality) {
    // Both payers read their forms from the table, so each gets the same three. By description
    // they stand as credit, DOC and TED, items 0, 1 and 2.
    for (int pagador : {637, 756})
        for (auto [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"01", "Crédito em Conta Corrente"}, {"03", "DOC"}, {"41", "TED - Outra Titularidade"}})
            exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
                 "VALUES (:b, :c, :d)",
                 binds({{"b", pagador}, {"c", codigo}, {"d", descricao}}));
    for (auto [pagador, seletor, nomeCamara] :
         {std::tuple{637, "cmbSofisaModalidade", "rgpSofisaCamaraCompensacao"},
          std::tuple{756, "DBLkC_ModalidadeSicoob", "cxDBRadioGroup28"}}) {
        SCOPED_TRACE(pagador);
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
        // The row is stored with an X in the clearing house. It is then changed in edit, where
        // presets are withheld; the clearing house is set even so, because it follows from the
        // code and is not a proposal.
        modalidade(pagador, "01", "CODIGO_COMPENSACAO");
        naJanela(
            [&](Janela& m) {
                data::Query& q = registro(m);
                ASSERT_EQ(q.state(), data::DatasetState::Edit);
                auto* lista = controle<ui::DbLookupCombo>(m, seletor);
                ASSERT_EQ(lista->listItems().size(), 3u);   // ordered by description
                // TED gives "018" and DOC gives "700", and the group is locked, since another
                // house would contradict the code. The credit empties the column and opens the
                // group, and the clerk's choice of its second item stores "018" again.
                lista->select(2);   // "41"
                EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "018");
                lista->select(1);   // "03"
                EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "700");
                auto* camara = controle<ui::DbRadioGroup>(m, nomeCamara);
                EXPECT_FALSE(camara->enabled());   // the code carries its clearing house
                lista->select(0);   // "01"
                EXPECT_TRUE(q.fieldByName("CODIGO_COMPENSACAO").isNull());
                // a credit lets the clerk choose DOC or TED
                ASSERT_TRUE(camara->enabled());
                camara->select(1);
                EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "018");
            },
            false);
    }
}

// Sofisa's PIX page: the key for "45", the QR code for "47", and the payment type set to its
// first item, credit in account.
TEST_F(Modalidade, SofisaPixTakesCreditInAccountAsItsPaymentType) {
    // By description the QR code comes before the transfer, so item 0 is "47" and item 1 is "45".
    for (auto [codigo, descricao] : {std::pair{"45", "PIX TRANSFERENCIA"}, std::pair{"47", "PIX QR-CODE"}})
        exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
             "VALUES (637, :c, :d)",
             binds({{"c", codigo}, {"d", descricao}}));
    exec("DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
    // The purpose is stored as X, so the "01" found after choosing the form was put there by it,
    // even though the record is in edit.
    modalidade(637, "41", "FINALIDADE_DOC");
    naJanela(
        [&](Janela& m) {
            data::Query& q = registro(m);
            auto* lista = controle<ui::DbLookupCombo>(m, "cmbSofisaModalidade");
            ASSERT_EQ(lista->listItems().size(), 2u);
            lista->select(1);   // "45"
            ASSERT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "45");
            EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "01");
            auto* tipo = controle<ui::DbRadioGroup>(m, "ckb_sofisa_tipo_do_pagamento");
            EXPECT_EQ(tipo->itemIndex(), 0);
            // Key and QR code exclude each other: the transfer opens the key and closes the code,
            // and the other form turns this round.
            EXPECT_TRUE(controle<ui::Control>(m, "edt_Sofisa_chave_pix")->enabled());
            EXPECT_FALSE(controle<ui::Control>(m, "DBM_pix_qrcodeSofisa")->enabled());
            lista->select(0);   // "47"
            EXPECT_FALSE(controle<ui::Control>(m, "edt_Sofisa_chave_pix")->enabled());
            EXPECT_TRUE(controle<ui::Control>(m, "DBM_pix_qrcodeSofisa")->enabled());
        },
        false);
}

TEST_F(Modalidade, BanrisulClearingHouseTakesPixOnlyForAPixTransfer) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 41);
        auto* camara = controle<ui::DbRadioGroup>(m, "rgpBanrisulCamaraCompensacao");
        // The code is written to the record and the key filled in, to set up a credit that still
        // carries a PIX key. Choosing the PIX house is refused, and the key, which makes no sense
        // for a credit, is emptied on the way.
        q.fieldByName("MODALIDADE_PAGAMENTO").setString("01");
        q.fieldByName("CHAVE_PIX").setString("12345678909");
        ui.answerNext("Somente é permitido PIX", ui::Result_OK);
        EXPECT_THROW(camara->select(2), rtl::Abort);
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_EQ(ui.lastMessage()->title, ".:: Opção Não Disponível ::.");
        EXPECT_TRUE(q.fieldByName("CHAVE_PIX").isNull());
        // TED is valid for the credit, so it is stored, and the PIX panel stays closed.
        camara->select(1);   // TED
        EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "018");
        EXPECT_FALSE(controle<ui::Control>(m, "pnlBanrisulPix")->enabled());
    });
    EXPECT_TRUE(ui.scriptDone());
}

// A new Bradesco CNAB 240 tax form shows the favoured panel but not its data panel, where that
// bank keeps the favoured name: the name proposed is emptied again.
TEST_F(Modalidade, ABradescoCnab240TaxFormKeepsNoFavouredName) {
    // The layout has to be stored before the bank is chosen, because it decides which of the two
    // tabs of bank 237 opens.
    exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 237);
        auto* forma = controle<ui::DbComboBox>(m, "DBCBFormaLancamentoBradesco");
        forma->select(22);   // 16, "Tributo - DARF Normal"
        ASSERT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "16");
        EXPECT_TRUE(controle<ui::Panel>(m, "pnlFavorecidoBradesco")->visible());
        EXPECT_TRUE(q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").isNull());
    });
}

TEST_F(Modalidade, ATitleWithItsOwnFavouredPartyLocksTheFavouredAccount) {
    // The favoured party here is supplier 10 again. What matters is that the title names one: its
    // account is then the title's business, and the window shows it without letting the clerk
    // change it, search for another bank or write it to the supplier.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 10 WHERE SEQUENCIAL_TITULO_PAGAR = 101");
    naJanela([&](Janela& m) {
        banco(m, 341);
        EXPECT_FALSE(controle<ui::Button>(m, "psqBancoItau1")->enabled());
        EXPECT_FALSE(controle<ui::Button>(m, "B_AtualizaCadForn")->enabled());
        // Bank, account and document are all checked for both the lock and the grey background,
        // since a locked edit that looked open would mislead the clerk.
        for (const char* nome : {"dbeCodBancoFornItau", "dbeContaItau", "dbeCnpjCpfItau"}) {
            EXPECT_TRUE(controle<ui::DbEdit>(m, nome)->readOnly()) << nome;
            EXPECT_EQ(controle<ui::DbEdit>(m, nome)->color(), ui::clBtnFace) << nome;
        }
        EXPECT_TRUE(controle<ui::DbRadioGroup>(m, "rgTipoPessoaItau")->readOnly());
    });
    EXPECT_TRUE(ui.scriptDone());
}

// A new modality of a title with its own favoured party takes its name and document, but a tax
// form, which shows no favoured party, leaves them empty.
TEST_F(Modalidade, ATitlesOwnFavouredPartyIsNotKeptOnATaxForm) {
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 10 WHERE SEQUENCIAL_TITULO_PAGAR = 101");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamento");
        forma->select(0);   // 01
        // The document is kept in a variable and checked to be filled, so the last comparison
        // cannot succeed on two empty texts.
        std::string documento = q.fieldByName("CNPJ_CPF_FAVORECIDO").asString();
        EXPECT_FALSE(documento.empty());
        EXPECT_FALSE(q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").asString().empty());
        forma->select(9);   // 16, "Tributo - DARF Normal"
        EXPECT_TRUE(q.fieldByName("RAZAO_SOCIAL_FAVORECIDO").isNull());
        EXPECT_TRUE(q.fieldByName("CNPJ_CPF_FAVORECIDO").isNull());
        // Going back to the credit has to bring the party back. It is read again from the title
        // and was not lost when the tax form emptied the record.
        forma->select(0);
        EXPECT_EQ(q.fieldByName("CNPJ_CPF_FAVORECIDO").asString(), documento);
    });
}

// The same caption can store different codes: "CNPJ" is "2" on some tax pages and "1" on others,
// even between two pages of bank 33. The purposes come from a fixed group, from a list in the
// database, or are not offered at all, and the table has a row for each of the three.
TEST_F(Modalidade, TaxPagesOfferTheirBanksPurposesAndContributorTypes) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
    exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
         "VALUES (41, '16', 'DARF Normal')");
    // The payer with list-driven forms has its purposes in a table as well. One row is stored, so
    // the combo must show one item.
    exec("INSERT INTO KALDO_FIN.LISTA_PAGTO_BANCO (LISTA, CODIGO_BANCO, CODIGO, DESCRICAO) "
         "VALUES ('FINALIDADE_DOC', 41, '22', 'Tributos Banrisul')");
    struct Caso {
        int banco;
        const char* seletor;
        int item;
        const char* pagina;         // suffix and page of the tax page's controls
        const char* cnpj;           // TIPO_CONTRIBUINTE stored for "CNPJ"
        const char* finalidade;     // first purpose of the page ("" a list of the bank)
    };
    const Caso casos[] = {
        {33, "dbFormaLancamentoSantander", 5, "SantanderTabTributoSantander", "2", "Consulta de Tributos a pagar"},   // 16
        {33, "dbFormaLancamentoSantander", 12, "SantanderTabIpvaSantander", "1", nullptr},                          // 25
        {237, "DBCBFormaLancamentoBradesco", 22, "BradescoTabTributoBradesco", "1", "Pagamento de Tributos"},        // 16
        {1, "dbFormaLancamento", 9, "BBTabTributoBB", "1", "Consulta de Tributos a pagar"},                          // 16
        {41, nullptr, 0, "BanrisultabBanrisulTributo", "2", ""},                                                     // 16
    };
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.pagina);
            banco(m, c.banco);
            if (c.seletor) controle<ui::DbComboBox>(m, c.seletor)->select(c.item);
            else controle<ui::DbLookupCombo>(m, "cmbBanrisulModalidade")->select(c.item);
            // The controls of a tax page are named by a prefix, the bank's suffix and the page, so
            // a single text in the table is enough to reach all of them.
            auto* tipo = controle<ui::DbRadioGroup>(m, (std::string("rgTipoContribuinte") + c.pagina).c_str());
            ASSERT_EQ(tipo->items().size(), 8u);
            tipo->setItemIndex(0);   // "CNPJ"
            EXPECT_EQ(q.fieldByName("TIPO_CONTRIBUINTE").asString(), c.cnpj);
            tipo->setItemIndex(6);
            EXPECT_EQ(q.fieldByName("TIPO_CONTRIBUINTE").asString(), "8");   // "DEBCAD" on every bank
            // A null pointer means that the page has no purposes, and the control must not even
            // exist. An empty text means a combo filled from the table. Any other text is the
            // first item of a fixed group, whose last item stores "98".
            if (!c.finalidade) {
                EXPECT_EQ(m.findComponent(std::string("rgFinalidadeTributo") + c.pagina), nullptr);
            } else if (*c.finalidade) {
                auto* g = controle<ui::DbRadioGroup>(m, (std::string("rgFinalidadeTributo") + c.pagina).c_str());
                EXPECT_EQ(g->items().front(), c.finalidade);
                g->setItemIndex(int(g->items().size()) - 1);
                EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "98");
            } else {
                auto* lista = controle<ui::DbLookupCombo>(m, (std::string("cmbFinalidadeTributo") + c.pagina).c_str());
                ASSERT_EQ(lista->listItems().size(), 1u);
                EXPECT_EQ(lista->listItems()[0].second, "Tributos Banrisul");
                lista->select(0);
                EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "22");
            }
        }
    });
}

TEST_F(Modalidade, SafraTransfersTakeOtherDocumentsAndBoletosKeepTheirs) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (422, 'SAFRA')");
    // By description the three forms stand as cheque, slip and TED, items 0, 1 and 2; the codes
    // are letters here.
    for (auto [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CHQ", "Cheque Administrativo"}, {"COB", "Cobrança"}, {"TED", "TED"}})
        exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
             "VALUES (422, :c, :d)",
             binds({{"c", codigo}, {"d", descricao}}));
    // A stored modality is opened without banco(), so every bank gets layout and remittance
    // directly, among them the one just inserted.
    exec("UPDATE KALDO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'PAGFOR', LEIAUTE_PAGFOR = 'CNAB 240'");
    // The slip is stored with a document kind and no occurrence, which separates the two rules:
    // the first has to be kept, the second has to be filled with "01".
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, VALOR, "
         "CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, TIPO_DOCUMENTO) VALUES (1, 101, 100, 422, 'COB', 'DUP')");
    naJanela(
        [&](Janela& m) {
            data::Query& q = registro(m);
            auto* paginas = controle<ui::PageControl>(m, "pgcSafraTipoDocumentos");
            // a boleto keeps its document and takes "Inclusão" when it has no occurrence
            EXPECT_EQ(paginas->activePage()->name(), "tabSafraTitulo");
            EXPECT_EQ(q.fieldByName("TIPO_DOCUMENTO").asString(), "DUP");
            EXPECT_EQ(q.fieldByName("INDICATIVO_FORMA_PAGAMENTO").asString(), "01");
            EXPECT_EQ(controle<ui::DbRadioGroup>(m, "rgSafraTipoDocumento")->itemIndex(), 0);
            // The occurrence is moved to "05" so that the TED chosen next can be seen to set it
            // back to "01".
            controle<ui::DbRadioGroup>(m, "rgSafraOcorrencia")->setItemIndex(4);
            EXPECT_EQ(q.fieldByName("INDICATIVO_FORMA_PAGAMENTO").asString(), "05");   // "Bloqueio"
            auto* lista = controle<ui::DbLookupCombo>(m, "cmbSafraModalidade");
            // The transfer replaces the slip's document kind by "OUT" and sets clearing house
            // "02". Its panel is shown for information only, with the group inside disabled, and a
            // cheque hides the panel and reuses the same page under another caption.
            lista->select(2);   // TED
            EXPECT_EQ(paginas->activePage()->name(), "tabSafraContaCorrente");
            EXPECT_EQ(paginas->activePage()->caption(), "DOC / TED / Crédito em Conta");
            EXPECT_EQ(q.fieldByName("TIPO_DOCUMENTO").asString(), "OUT");
            EXPECT_EQ(q.fieldByName("INDICATIVO_FORMA_PAGAMENTO").asString(), "01");
            EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "02");
            EXPECT_TRUE(controle<ui::Control>(m, "pnlSafraCamaraCompensacao")->visible());
            EXPECT_FALSE(controle<ui::Control>(m, "rgpSafraCamaraCompensacao")->enabled());
            lista->select(0);   // CHQ
            EXPECT_EQ(paginas->activePage()->caption(), "Cheque Administrativo");
            EXPECT_FALSE(controle<ui::Control>(m, "pnlSafraCamaraCompensacao")->visible());
        },
        false);
}

// A bill can be entered as one bar code or as blocks of the typeable line, and only one of the two
// is open at a time. The due date and the amount are locked when the code itself carries them.
TEST_F(Modalidade, BillsWithBarCodeTakeTheBarCodeOrTheTypeableLine) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'SANTANDER')");
    exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
    struct Caso {
        int banco;
        const char *seletor, *sufixo;
        int item;
    };
    const Caso casos[] = {{33, "dbFormaLancamentoSantander", "Santander", 4}, {237, "DBCBFormaLancamentoBradesco", "Bradesco", 15}};
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.sufixo);
            std::string s = c.sufixo;
            banco(m, c.banco);
            auto* codigo = controle<ui::Control>(m, ("EdtCodBarra" + s + "CtaTriComCodigoBarra").c_str());
            auto* bloco = controle<ui::Control>(m, ("EdtLinDig3" + s + "CtaTriComCodigoBarra").c_str());
            auto* vencimento = controle<ui::Control>(
                m, c.banco == 237 ? "edtDataVencimentoCtaTriComCodigoBarra" : "edtDataVencimentoSantanderCtaTriComCodigoBarra");
            auto* leiaute = controle<ui::RadioGroup>(m, ("rgTipoLayout" + s + "CtaTriComCodigoBarra").c_str());
            // The layout is put on the typeable line beforehand, so finding item 0 after the form
            // is chosen shows that the form resets it.
            leiaute->setItemIndex(1);   // left on the typeable line by an earlier form
            q.fieldByName("CODIGO_BARRA_BOLETO").clear();
            controle<ui::DbComboBox>(m, c.seletor)->select(c.item);   // 11
            if (c.banco == 33) { EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "98"); }
            EXPECT_EQ(leiaute->itemIndex(), 0);
            EXPECT_FALSE(codigo->readOnly());
            EXPECT_TRUE(bloco->readOnly());
            EXPECT_FALSE(vencimento->readOnly());
            // "L" opens the blocks of the line and closes the bar code; "B" does the reverse. The
            // due date is judged again on each switch, from whatever code is in the record.
            m.AlternaCodigoBarraLinhaDigitavel("L");
            EXPECT_TRUE(codigo->readOnly());
            EXPECT_FALSE(bloco->readOnly());
            q.fieldByName("CODIGO_BARRA_BOLETO").setString(kBoleto);   // a bar code without a due date
            m.AlternaCodigoBarraLinhaDigitavel("B");
            EXPECT_FALSE(codigo->readOnly());
            EXPECT_TRUE(bloco->readOnly());
            EXPECT_FALSE(vencimento->readOnly());
            // a bill whose bar code carries the due date, on or after the title's issue (01/06/2024)
            q.fieldByName("CODIGO_BARRA_BOLETO").setString("8262000000150000000" "20240601" "00000000000000000");
            m.AlternaCodigoBarraLinhaDigitavel("L");
            EXPECT_TRUE(vencimento->readOnly());
            q.fieldByName("CODIGO_BARRA_BOLETO").setString("8262000000150000000" "20240531" "00000000000000000");
            m.AlternaCodigoBarraLinhaDigitavel("B");
            EXPECT_FALSE(vencimento->readOnly());
            EXPECT_TRUE(controle<ui::Control>(m, c.banco == 237 ? "edtValorCtaTriComCodigoBarra"
                                                                 : "edtValorSantanderCtaTriComCodigoBarra")
                            ->readOnly());
        }
    });
}

// Leaving the payee bank names it, but each payer has its own exceptions: some refuse an unknown
// bank, one also empties the clearing house for its own accounts, and one ignores the number 0.
// The test sets the bank and leaves the right edit for each.
TEST_F(Modalidade, EachPayingBankNamesThePayeeBankByItsOwnRule) {
    for (auto [codigo, nome] : std::initializer_list<std::pair<int, const char*>>{
             {756, "SICOOB"}, {422, "SAFRA"}, {637, "SOFISA"}, {399, "HSBC"}})
        exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:c, :n)", binds({{"c", codigo}, {"n", nome}}));
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        // Takes a value and not a number so that an empty payee bank can be tried too. The field
        // is written first and the exit does the work.
        auto sai = [&](const char* edit, const Value& banco) {
            q.fieldByName("CODIGO_BANCO_FORNECEDOR").setValue(banco);
            controle<ui::DbEdit>(m, edit)->exit();
        };
        // Sicoob, Safra and Sofisa refuse an unknown payee bank as Banrisul does; blank does nothing
        for (auto [pagador, edit] : {std::pair{756, "DBEdit156"}, std::pair{422, "edtSafraBancoFornecedor"},
                                     std::pair{637, "edtSofisaBancoFornecedor"}}) {
            SCOPED_TRACE(pagador);
            banco(m, pagador);
            controle<ui::Control>(m, "DBEdit1")->setFocus();   // the paying bank is left once
            // "ANTES" is a mark. If it is still there after a blank bank was left, the name was
            // not looked up or emptied; after 999 it has to be gone, because the name would belong
            // to no bank.
            q.fieldByName("BANCO_CREDITO").setString("ANTES");
            sai(edit, Value());
            EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "ANTES");
            ui.answerNext("Banco do Fornecedor não Localizado! Por favor, verifique!", ui::Result_OK);
            EXPECT_THROW(sai(edit, Value(999)), rtl::Abort);
            EXPECT_TRUE(q.fieldByName("BANCO_CREDITO").isNull());
            sai(edit, Value(341));
            EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "ITAU");
        }
        // Banco do Brasil into its own account takes no clearing house; into another it keeps it
        banco(m, 1);
        controle<ui::Control>(m, "DBEdit1")->setFocus();
        // A clearing house is needed between two banks, so "018" survives for payee 341 and is
        // dropped for payee 1, where payer and payee are the same bank.
        q.fieldByName("CODIGO_COMPENSACAO").setString("018");
        sai("dbeCodBancoForn", Value(341));
        EXPECT_EQ(q.fieldByName("CODIGO_COMPENSACAO").asString(), "018");
        sai("dbeCodBancoForn", Value(1));
        EXPECT_TRUE(q.fieldByName("CODIGO_COMPENSACAO").isNull());
        EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "BANCO DO BRASIL");
        // HSBC names a code other than 0 only
        banco(m, 399);
        controle<ui::Control>(m, "DBEdit1")->setFocus();
        q.fieldByName("BANCO_CREDITO").setString("ANTES");
        sai("DBEdit6", Value(0));
        EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "ANTES");
        sai("DBEdit6", Value(237));
        EXPECT_EQ(q.fieldByName("BANCO_CREDITO").asString(), "BRADESCO");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// Types belong to a bank, so neither the search nor the type's edit can work before the payee bank
// is known. The button answers by moving the focus, the edit by a message and an abort.
TEST_F(Modalidade, TheBarCodeTypeAndItsLookupNeedThePayeeBankFirst) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(6);
        controle<ui::Control>(m, "DBEdit1")->setFocus();   // the paying bank is left once
        // Both fields are emptied by hand, as the supplier's bank was proposed on opening and
        // would satisfy the condition.
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").clear();
        q.fieldByName("ID_TIPO_CODBAR").clear();
        // no lookup before the bank: the focus goes to the bank edit
        controle<ui::Button>(m, "psqTipoCodBarBB")->click();
        EXPECT_TRUE(controle<ui::DbEdit>(m, "dbtCodBancoFornBB")->focused());
        ui.answerNext("Informe o banco do fornecedor/pagamento para continuar!", ui::Result_OK);
        EXPECT_THROW(controle<ui::DbEdit>(m, "dbtTipoCodBarBB")->exit(), rtl::Abort);
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_EQ(ui.lastMessage()->title, ".:: Advertência ::.");
        // with the bank the lookup lists its types
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(1);
        // The search lists the types of bank 1 only, hence one row. Choosing it fills both the key
        // and the description beside the edit.
        ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);
            p.B_OK->click();
        });
        controle<ui::Button>(m, "psqTipoCodBarBB")->click();
        EXPECT_EQ(q.fieldByName("ID_TIPO_CODBAR").asInteger(), 5);
        EXPECT_EQ(controle<ui::Label>(m, "lblTipoCodBarBB")->caption(), "BOLETO BB");
    });
    EXPECT_TRUE(ui.scriptDone());
}

// Two things the clerk decided have to survive a code that suggests otherwise: the layout selected
// and the payee bank typed. The slip is from bank 237 while the payee bank is 1, and 237 has its
// own default type 7, so a replacement of either would be visible.
TEST_F(Modalidade, ASlipsCodeKeepsTheChosenLayoutAndThePayeeBankTyped) {
    // Bradesco's default type: bank and amount of the bar code
    exec("INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
         "VALUES (7, 237, 'BOLETO BRADESCO', 1)");
    exec("INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, TIPO, ORDEM, NOME_CAMPO, "
         "DESCRICAO, POSICAO, TAMANHO) VALUES (200, 7, 0, 1, 'VALOR_DOCUMENTO', 'Valor', 10, 10)");
    // a Bradesco slip of R$ 1,00 (the Banco do Brasil one with its bank and check digit changed)
    std::string bradesco = "2379" + kBoleto.substr(4);
    // The check digit is weighed from right to left over the other 43 digits, with weights 2 to 9
    // starting over. For this slip the sum is 741, the remainder by 11 is 4 and the digit is 11 -
    // 4 = 7. Results of 10 or 11, from remainders 1 and 0, give 1 instead.
    bradesco[4] = char('0' + [&] {
        std::string base = bradesco.substr(0, 4) + bradesco.substr(5);
        int soma = 0, peso = 2;
        for (auto it = base.rbegin(); it != base.rend(); ++it) {
            soma += (*it - '0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        int d = 11 - soma % 11;
        return d == 0 || d == 10 || d == 11 ? 1 : d;
    }());
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(7);   // another bank's slip
        q.fieldByName("CODIGO_BANCO_FORNECEDOR").setInteger(1);          // the payee bank the clerk typed
        // The type is set directly to that of the payee bank typed. Should the slip's bank take
        // over, it would change to 7 along with it.
        q.fieldByName("ID_TIPO_CODBAR").setInteger(5);
        auto* leiaute = controle<ui::RadioGroup>(m, "rgTipoLayoutBB");
        auto* cod = controle<ui::Edit>(m, "edtCodBarBB");
        // left on the typeable line, a bar code is refused, not switched to its layout
        leiaute->setItemIndex(1);
        cod->setText(bradesco);
        ui.answerNext("Dac´s da Linha Digitável não conferem!", ui::Result_OK);
        EXPECT_THROW(cod->exit(), rtl::Abort);
        EXPECT_EQ(leiaute->itemIndex(), 1);
        // accepted in its layout, the slip's bank does not replace the payee bank typed
        leiaute->setItemIndex(0);
        // The text is still the one refused above. Only the layout has changed, and the same code
        // now passes on leaving.
        cod->exit();
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 1);
        EXPECT_EQ(q.fieldByName("ID_TIPO_CODBAR").asInteger(), 5);
    });
    EXPECT_TRUE(ui.scriptDone());
}

// The amount is typed with its cents: it showed "1560,4" while the clerk edited it.
TEST_F(Modalidade, TheValueIsEditedWithItsCents) {
    // The title's value is what a new modality proposes. The amount ends in a zero cent because a
    // display that trims zeros would show "1560,4" for it.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET VALOR = 1560.40");
    naJanela([&](Janela& m) {
        banco(m, 1);
        auto* valor = controle<ui::DbEdit>(m, "DBEdit1");
        // The window is shown and the edit focused because the text of an edit in focus is the
        // editing form, which is the one under test.
        m.show();
        valor->setFocus();
        EXPECT_EQ(valor->text(), "1560,40");
    });
}

// The grid of the tab shows the amounts with thousands and cents; typing keeps its plain cents.
TEST_F(Modalidade, TheModalitiesAmountsShowThousandsAndCents) {
    modalidade(1, "01");
    // The amounts cover the cases of the format: one cent digit short, five digits before the
    // comma, a round thousand and full cents. So 1234.5 has to read "1.234,50".
    exec("UPDATE KALDO_FIN.TITULO_PAGAR_MODALIDADE SET VALOR = 1234.5, VALOR_DOCUMENTO = 1234.5, "
         "VALOR_RECEITA_BRUTA_ACUMULADA = 12345.6, VALOR_HONORARIO = 1000, VALOR_OUTRAS_ENTIDADES = 2000.25");
    naJanela(
        [&](Janela& m) {
            data::Query& q = registro(m);
            for (auto [c, texto] : std::initializer_list<std::pair<const char*, const char*>>{
                     {"VALOR", "1.234,50"},
                     {"VALOR_DOCUMENTO", "1.234,50"},
                     {"VALOR_RECEITA_BRUTA_ACUMULADA", "12.345,60"},
                     {"VALOR_HONORARIO", "1.000,00"},
                     {"VALOR_OUTRAS_ENTIDADES", "2.000,25"}})
                EXPECT_EQ(q.fieldByName(c).displayText(), texto) << c;
            // text() is the form used while editing. It keeps the two cents but has no thousands
            // point, so that what the clerk edits can be read back as a number.
            EXPECT_EQ(q.fieldByName("VALOR").text(), "1234,50");
        },
        false);
}

// The person type is derived from the document: 14 digits make a company (J), 11 digits a person
// (F), with or without punctuation. The payers differ in which edit triggers it.
TEST_F(Modalidade, ThePayeesPersonTypeFollowsItsDocument) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (399, 'HSBC')");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(0);
        // the supplier's CNPJ is proposed, and with it a company
        EXPECT_EQ(q.fieldByName("CNPJ_CPF_FAVORECIDO").asString(), "11444777000161");
        EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "J");
        // The document carries dots and a hyphen. Only its 11 digits count, so leaving the edit
        // changes J to F.
        q.fieldByName("CNPJ_CPF_FAVORECIDO").setString("529.982.247-25");
        controle<ui::DbEdit>(m, "dbeCnpjCpfBB")->exit();
        EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "F");
        // HSBC: leaving the name makes the payee a person unless the document is a CNPJ;
        // leaving the document gives an empty purpose 20
        banco(m, 399);
        q.fieldByName("FINALIDADE_DOC").clear();
        // J is written against the CPF still in the record, so that leaving the name can be seen
        // to set it back to F. Once a CNPJ is there, leaving the name again has to keep J.
        q.fieldByName("TIPO_PESSOA_FAVORECIDO").setString("J");
        controle<ui::DbEdit>(m, "DBEdit4")->exit();
        EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "F");
        q.fieldByName("CNPJ_CPF_FAVORECIDO").setString("11.444.777/0001-61");
        controle<ui::DbEdit>(m, "DBEdit5")->exit();
        EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "J");
        EXPECT_EQ(q.fieldByName("FINALIDADE_DOC").asString(), "20");
        controle<ui::DbEdit>(m, "DBEdit4")->exit();
        EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "J");
    });
    // the forms whose defaults name a person keep a company's CNPJ a company (Itaú's PIX
    // transfer stored "F" for one)
    for (auto [forma, item] : {std::pair{"dbFormaLancamentoItau", 21}, {"dbFormaLancamentoItau", 0}}) {
        naJanela([&, forma = forma, item = item](Janela& m) {
            data::Query& q = registro(m);
            banco(m, 341);
            controle<ui::DbComboBox>(m, forma)->select(item);
            EXPECT_EQ(q.fieldByName("CNPJ_CPF_FAVORECIDO").asString(), "11444777000161") << item;
            EXPECT_EQ(q.fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "J") << item;
        });
    }
}

TEST_F(Modalidade, TheKindOfPixKeyLimitsItsLengthAndEachBankKeepsOrClearsIt) {
    exec("UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 341);
        controle<ui::DbComboBox>(m, "dbFormaLancamentoItau")->select(21);   // PIX transfer
        auto* tipo = controle<ui::DbRadioGroup>(m, "cxTipoChave");
        auto* chave = controle<ui::DbMemo>(m, "memoChave");
        // The maximum follows the kind of key: 14 for a phone with its prefix (+55 and 11 digits),
        // 77 for an e-mail, 14 for a document and 40 for the last kind. An x is stored before each
        // choice to show that this payer empties the key when the kind changes.
        for (auto [item, maximo] : {std::pair{0, 14}, std::pair{1, 77}, std::pair{2, 14}, std::pair{3, 40}}) {
            q.fieldByName("CHAVE_PIX").setString("x");
            ASSERT_TRUE(tipo->select(item));
            EXPECT_EQ(chave->maxLength(), maximo) << item;
            EXPECT_TRUE(q.fieldByName("CHAVE_PIX").isNull()) << "Itaú starts the key again";
        }
        // a CPF pasted with its dots and hyphen is 14 characters and stays as pasted
        ASSERT_TRUE(tipo->select(2));
        q.fieldByName("CHAVE_PIX").setString("529.982.247-25");
        chave->exit();
        EXPECT_EQ(q.fieldByName("CHAVE_PIX").asString(), "529.982.247-25");
        // The field is written directly, so the limit of the memo does not cut it. With 15
        // characters the check on leaving is the one that has to stop it, while the 14 of a CPF
        // with its punctuation were taken above.
        q.fieldByName("CHAVE_PIX").setString("529.982.247-250");
        ui.answerNext("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!", ui::Result_OK);
        EXPECT_THROW(chave->exit(), rtl::Abort);

        // Bradesco CNAB 240 keeps the key and stores its QR code in upper case
        banco(m, 237);
        controle<ui::DbComboBox>(m, "DBCBFormaLancamentoBradesco")->select(0);
        // The code is put into the record without choosing its form, which is enough for the
        // groups and memos tried below.
        q.fieldByName("MODALIDADE_PAGAMENTO").setString("47");
        q.fieldByName("CHAVE_PIX").setString("financeiro@alfa.com.br");
        // Unlike the payer above, this one keeps the key when its kind changes; only the length
        // allowed follows the choice.
        ASSERT_TRUE(controle<ui::DbRadioGroup>(m, "cxDBRG_tipo_chave_pix")->select(1));
        EXPECT_EQ(q.fieldByName("CHAVE_PIX").asString(), "financeiro@alfa.com.br");
        EXPECT_EQ(controle<ui::DbMemo>(m, "DBM_chave_pix")->maxLength(), 77);
        q.fieldByName("PIX_QRCODE").setString("00020126br.gov.bcb.pix");
        controle<ui::DbMemo>(m, "DBM_pix_qrcode")->exit();
        EXPECT_EQ(q.fieldByName("PIX_QRCODE").asString(), "00020126BR.GOV.BCB.PIX");
    });
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Modalidade, BanrisulOpensThePayeeAccountOnlyForBankDetails) {
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 41);
        q.fieldByName("MODALIDADE_PAGAMENTO").setString("45");
        auto* tipo = controle<ui::DbRadioGroup>(m, "ckb_Banrisul_tipo_chave_pix");
        // The code was written to the record and not chosen from the list, so the group has not
        // been opened by the form. The test opens it itself to be able to choose.
        tipo->setEnabled(true);
        auto* conta = controle<ui::DbEdit>(m, "edtBanrisulContaCorrenteFornecedor");
        auto* pesquisa = controle<ui::Button>(m, "btnBanrisulBancoFornecedor");
        // With bank details as the key type the payee's account is what identifies it, so account
        // and search are open. Any change to an e-mail key closes them again.
        ASSERT_TRUE(tipo->select(4));   // "Dados Bancários"
        EXPECT_FALSE(conta->readOnly());
        EXPECT_TRUE(pesquisa->enabled());
        // The number is remembered before the switch. Closing the account only locks it; the value
        // in the record stays.
        std::string numero = q.fieldByName("CONTA_CORRENTE_FORNECEDOR").asString();
        ASSERT_TRUE(tipo->select(1));   // "E-mail"
        EXPECT_TRUE(conta->readOnly());
        EXPECT_TRUE(controle<ui::DbEdit>(m, "edtBanrisulBancoFornecedor")->readOnly());
        EXPECT_FALSE(pesquisa->enabled());
        EXPECT_EQ(q.fieldByName("CONTA_CORRENTE_FORNECEDOR").asString(), numero);   // not cleared
    });
}

// Leaving Banrisul's PIX transfer for a credit gives the payee account back to typing.
TEST_F(Modalidade, BanrisulCreditAfterAPixKeyOpensThePayeeAccountAgain) {
    for (auto [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
             {"01", "Crédito em Conta Corrente"}, {"45", "Transferências via PIX"}})
        exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
             "VALUES (41, :c, :d)",
             binds({{"c", codigo}, {"d", descricao}}));
    // The stored modality is opened without banco(), so the payer's remittance has to be set here.
    exec("UPDATE KALDO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'PAGFOR' WHERE CODIGO_BANCO = 41");
    modalidade(41, "45", "TIPO_CHAVE");
    // modalidade() put an X in the key type. It is replaced by a real type and key, so the window
    // opens with the account already locked, which is the state the credit has to undo.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR_MODALIDADE SET TIPO_CHAVE = '02', CHAVE_PIX = 'financeiro@alfa.com.br'");
    naJanela(
        [&](Janela& m) {
            auto* conta = controle<ui::DbEdit>(m, "edtBanrisulContaCorrenteFornecedor");
            auto* lista = controle<ui::DbLookupCombo>(m, "cmbBanrisulModalidade");
            ASSERT_EQ(registro(m).fieldByName("MODALIDADE_PAGAMENTO").asString(), "45");
            ASSERT_TRUE(conta->readOnly());
            lista->select(0);
            ASSERT_EQ(registro(m).fieldByName("MODALIDADE_PAGAMENTO").asString(), "01");
            EXPECT_FALSE(conta->readOnly());
            EXPECT_TRUE(controle<ui::Button>(m, "btnBanrisulBancoFornecedor")->enabled());
        },
        false);
}

// A boleto form of a list-driven bank goes through the payee bank shown: its default bar-code type.
TEST_F(Modalidade, ABanrisulBoletoTakesThePayeeBanksDefaultType) {
    for (auto [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
             {"01", "Crédito em Conta Corrente"}, {"30", "Liquidação de Títulos"}})
        exec("INSERT INTO KALDO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
             "VALUES (41, :c, :d)",
             binds({{"c", codigo}, {"d", descricao}}));
    // The type belongs to 341, the supplier's bank, not to the payer. Finding number 6 in the
    // record shows that the payee bank shown on the page was used for the lookup.
    exec("INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
         "VALUES (6, 341, 'BOLETO ITAU', 1)");
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 41);
        ASSERT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 341);   // the supplier's
        // By description the credit is item 0 and the slip item 1. The payee bank was only
        // proposed and never left by the clerk, so the choice of the form has to trigger the
        // lookup itself.
        controle<ui::DbLookupCombo>(m, "cmbBanrisulModalidade")->select(1);
        ASSERT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "30");
        EXPECT_EQ(q.fieldByName("ID_TIPO_CODBAR").asInteger(), 6);
        EXPECT_EQ(controle<ui::Label>(m, "LblTipoCodigoBarraBanrisul")->caption(), "BOLETO ITAU");
    });
}

// The button has to close the port before its dialog can change it. Whatever the outcome of the
// dialog, the port is opened again afterwards, so a cancelled dialog must not leave the reader
// dead.
TEST_F(Modalidade, TheReaderButtonReopensThePortEvenWhenItsDialogIsCancelled) {
    int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    // The row names no speed, and its port is the slave end of the pseudo-terminal made above.
    exec("INSERT INTO KALDO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, BITS_PARADA_LEITOR, "
         "PARIDADE_LEITOR) VALUES (1, :e, :p, 1, 'Nenhum')",
         binds({{"e", rtl::upper(U_KALDO::NomeEstacao())}, {"p", std::string(ptsname(mestre))}}));
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (756, 'SICOOB')");
    naJanela([&](Janela& m) {
        ASSERT_TRUE(m.PortaLeitor().connected());
        // the bills page of Sicoob has its own light
        EXPECT_EQ(controle<ui::Label>(m, "LblCodBarCtoSicoob")->caption(), "Leitor CodBar ativado");
        EXPECT_EQ(controle<ui::Panel>(m, "ComLedCtoSicoob")->color(), ui::clLime);
        // Cancelling keeps the old settings, and the port has to be connected again after the
        // click.
        ui.onModal<ui::SerialPortDialog>([](ui::SerialPortDialog& d) { d.B_Cancel->click(); });
        controle<ui::Button>(m, "B_Leitor")->click();
        EXPECT_TRUE(m.PortaLeitor().connected());
        // a port that cannot open again is silent; the lights go out
        ui.onModal<ui::SerialPortDialog>([](ui::SerialPortDialog& d) {
            d.Port->setText("/nonexistent/leitor");
            d.B_OK->click();
        });
        controle<ui::Button>(m, "B_Leitor")->click();
        EXPECT_FALSE(m.PortaLeitor().connected());
        EXPECT_EQ(controle<ui::Label>(m, "Label263")->caption(), "Leitor CodBar desativado");
        EXPECT_EQ(controle<ui::Panel>(m, "ComLed10")->color(), ui::clGray);
    });
    close(mestre);
    for (const auto& msg : ui.messages())
        if (msg.text.find("Dados alterados") == std::string::npos) ADD_FAILURE() << msg.text;
}

// A window the host opens itself finds no search dialog made at start-up: the modality's and
// the bar-code types' searches make theirs on first use.
TEST_F(TiposCodBar, SearchesMakeTheirDialogWhereStartUpMadeNone) {
    // The global dialog is released and its pointer emptied, as in a host that never made one. The
    // pointer is what the searches test before they make their own, so leaving it set would send
    // them to a released window.
    F_PesquisaGlobal->release();
    F_PesquisaGlobal = nullptr;
    // Registers the answer to the next search: find the row by a column of the search's own query,
    // then press OK. Column and value are captured by copy because the handler runs after this
    // lambda has returned.
    auto escolhe = [&](const char* coluna, Value valor) {
        ui.onModal<TF_PesquisaGlobal>([coluna, valor](TF_PesquisaGlobal& p) {
            ASSERT_TRUE(p.Query->locate(coluna, valor));
            p.B_OK->click();
        });
    };
    naJanela([&](Janela& m) {
        data::Query& q = registro(m);
        banco(m, 1);
        controle<ui::DbComboBox>(m, "dbFormaLancamento")->select(6);
        // The first search makes the dialog and the second finds it already there, so both paths
        // are walked. The column names are those of each search's query, which is why they change
        // from one to the next.
        escolhe("Nome", Value("BANCO DO BRASIL"));
        controle<ui::Button>(m, "psqBancoBB")->click();
        EXPECT_EQ(q.fieldByName("CODIGO_BANCO_FORNECEDOR").asInteger(), 1);
        escolhe("Código", Value(5));
        controle<ui::Button>(m, "psqTipoCodBarBB")->click();
        EXPECT_EQ(q.fieldByName("ID_TIPO_CODBAR").asInteger(), 5);
    });
    // The windows of the bank's record search through the same dialog: the bank to copy to and the
    // name of a field. Each search is queued just before its button, and the windows are
    // cancelled, so nothing is stored.
    naBanco(1, [&](TF_Banco_Detalhe& d) {
        ui.onModal<TF_Copia_Config_Boleto>([&](TF_Copia_Config_Boleto& c) {
            escolhe("Nome", Value("ITAU"));
            controle<ui::Button>(c, "btnPesquisaBanco")->click();
            EXPECT_EQ(controle<ui::Edit>(c, "edtBancoDestino")->text(), "341");
            c.setModalResult(ui::Result_Cancel);
        });
        controle<ui::Button>(d, "btnCopiaTipo")->click();
        ui.onModal<TF_TipoCodBar>([&](TF_TipoCodBar& t) {
            ui.onModal<TF_Config_Boleto>([&](TF_Config_Boleto& c) {
                escolhe("Nome do Campo", Value("NOSSO_NUMERO"));
                controle<ui::Button>(c, "btnPesquisaCampo")->click();
                EXPECT_EQ(c.MainTable->fieldByName("NOME_CAMPO").asString(), "NOSSO_NUMERO");
                c.setModalResult(ui::Result_Cancel);
            });
            controle<ui::Button>(t, "B_Adiciona")->click();
            t.setModalResult(ui::Result_Cancel);
        });
        controle<ui::Button>(d, "btnModificaTipo")->click();
    });
    EXPECT_TRUE(ui.scriptDone());
}
