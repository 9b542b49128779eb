// The complementary and substitute boleto window: the proposed number, due date and bank,
// generating and undoing the new title, and how the title window's boleto tab opens it.
#include "tests/receivables/TituloFixture.h"

#include <algorithm>

#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

using data::Value;

namespace {

// Each case runs one number through SeparaNumeroTitulo and checks all three parts. In "1234-1-2-X"
// the text before the first separator is the prefix 1234, the digits of "1-2" between the first
// and the third separator join into instalment 12, and X after the third is the suffix.
TEST(SeparaNumeroTitulo, SplitsPrefixInstalmentAndSuffix) {
    struct Caso {
        // The cases are filled by position, so the four strings come first and parcela last; a new
        // field has to go at the end or every row shifts.
        const char *numero, *separador, *prefixo, *sufixo;
        long long parcela;
    };
    const Caso casos[] = {
        {"1234-1", "-", "1234", "", 1},
        {"1234/3", "-", "1234", "", 3},         // "/" counts as the separator
        {"1234/3", ".", "1234", "", 3},         // and becomes the company's
        {"1234-12", "", "1234", "", 12},        // no separator configured: "-"
        {"1234-1-2-X", "-", "1234", "X", 12},   // digits between the first and the third separator
        {"1234", "-", "", "", 1234},            // no separator: the whole number is the instalment
        {"ABC-", "-", "ABC", "", 1},            // no digits: instalment 1
    };
    for (const Caso& c : casos) {
        // Names the failing number. "1234/3" appears twice, so for that one the separator has to
        // be read from the position in the table.
        SCOPED_TRACE(c.numero);
        auto r = receber::SeparaNumeroTitulo(c.numero, c.separador);
        EXPECT_EQ(r.prefixo, c.prefixo);
        EXPECT_EQ(r.sufixo, c.sufixo);
        EXPECT_EQ(r.parcela, c.parcela);
    }
}

// Adds to Receber what the complementary window reads: a separator for company 1 and two
// collection species. A test opens one window with abre and moves to another title with reabre;
// the tab fixtures further down derive from this class and start from the same rows.
class BoletoComplementar : public Receber {
protected:
    BoletoComplementar() {
        // With '-' configured for company 1, the numbers proposed below take the form 1234-2.
        exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, SEPARADOR_SUFIXO_PARCELA) VALUES (1, '-')");
        // Species 5 carries bank 237 and species 6, written next, carries none. The test of the
        // locked bank needs this pair.
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, CODIGO_BANCO) "
             "VALUES (5, 'CO', 'COBRANCA BRADESCO', 237)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (6, 'CA', 'CARTEIRA')");
    }
    // This body runs before the Receber part of the fixture is torn down, so the window goes
    // before the list whose query it was built on. Tests that never called abre delete a null
    // pointer, which does nothing.
    ~BoletoComplementar() override { delete janelaComplementar; }
    // The open window and its list closed, the window opened again on another title.
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& reabre(int chave) {
        // The window goes before the list because it was built on the list's query. Both pointers
        // are nulled so the destructor cannot delete the window a second time, and naChave starts
        // without the released list.
        delete janelaComplementar;
        janelaComplementar = nullptr;
        lista->release();
        lista = nullptr;
        return abre(chave);
    }
    // Opens the window on the title `chave`. The pointer is overwritten without deleting an
    // earlier window, so a test calls this once and goes through reabre for a second title.
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& abre(int chave) {
        naChave(chave);
        // The window gets no owner, so the fixture has to delete it. naChave must have run first,
        // since the query passed here belongs to the list it leaves in `lista`.
        janelaComplementar = new TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(nullptr, *lista->Q_Titulo_Receber);
        janelaComplementar->show();
        return *janelaComplementar;
    }
    // Gives the single value as text, so the tests compare counts with "1" or "3" rather than with
    // numbers.
    std::string texto(const std::string& sql) { return data::valueAsString(valor(sql)); }
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar* janelaComplementar = nullptr;
};

// The source is 1234-1. Instalment 2 is taken by title 2, and 1234-3 exists only for client 11, so
// the first free number for this client is 1234-3.
TEST_F(BoletoComplementar, ProposesTheNextFreeInstalmentAndTodayForAPastDueDate) {
    titulo({.chave = 1, .numero = "1234-1", .banco = 237, .conta = 2371});
    titulo({.chave = 2, .numero = "1234-2"});                       // taken: same company, client, species
    titulo({.chave = 3, .numero = "1234-3", .cliente = 11});        // another client's number does not count
    auto& w = abre(1);
    EXPECT_EQ(w.edtTitulo->text(), "1234-3");
    // Checks the position inside the toolbar; the lines after it check the order in the owner's
    // component list, which is kept separately.
    EXPECT_EQ(w.ToolBar1->control(0), w.B_Gravar);
    auto& dono = w.components();   // the layout's order among controls of one owner
    EXPECT_LT(std::find(dono.begin(), dono.end(), w.B_Gravar), std::find(dono.begin(), dono.end(), w.B_Sair));
    EXPECT_FALSE(w.B_Localiza->visible());
}

// The two due dates are fixed, so the fixture's `hoje` has to lie between 1 June and 1 July 2024.
// The first is then replaced by today and the second kept.
TEST_F(BoletoComplementar, DueDateIsTodayWhenPastAndKeptWhenAhead) {
    titulo({.chave = 1, .numero = "50-1", .vencimento = rtl::DateTime::encode(2024, 6, 1)});
    titulo({.chave = 2, .numero = "60-1", .vencimento = rtl::DateTime::encode(2024, 7, 1)});
    EXPECT_EQ(abre(1).edtDataVencimento->dateOr().value, hoje.value);
    EXPECT_EQ(reabre(2).edtDataVencimento->dateOr().value, rtl::DateTime::encode(2024, 7, 1).value);
}

// Walks one title through the whole cycle: generate, an undo refused because a boleto exists, then
// an undo that succeeds. The steps build on each other and cannot be reordered.
TEST_F(BoletoComplementar, GeneratesTheNewTitleAndUndoesIt) {
    titulo({.chave = 901, .numero = "1234-1", .valor = 800, .vencimento = rtl::DateTime::encode(2024, 7, 1),
            .banco = 237, .conta = 2371});
    auto& w = abre(901);
    EXPECT_EQ(w.B_Gravar->caption(), "&Gravar");
    EXPECT_FALSE(w.b_detalhe->enabled());
    // With option 0 the new title takes the whole 800 of the source, as the check of VALOR below
    // shows. The click handler is called directly so the choice is in effect before B_Gravar.
    w.cxRadioGroupValor->setItemIndex(0);
    w.cxRadioGroupValorClick();
    w.B_Gravar->click();
    // The generated key is found as the smallest one, which works because the source has the high
    // key 901 and the new one falls below it. Were the new key higher, MIN would return 901 and
    // the next check would fail.
    const std::string nova = texto("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KALDO_FIN.TITULO_RECEBER");
    EXPECT_NE(nova, "901");
    EXPECT_EQ(ui.lastMessage()->text, "Conversão realizada com sucesso! Gerado a Chave " + nova);
    // Four columns are joined so that one comparison covers them. 1234-1 becomes 1234-2, while
    // bank 237 and account 2371 are carried over from the source title.
    EXPECT_EQ(texto("SELECT NUMERO_TITULO || '|' || VALOR || '|' || CODIGO_BANCO || '|' || SEQUENCIAL_CONTA_CORRENTE "
                    "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + nova),
              "1234-2|800|237|2371");
    // The same button does both jobs: after a conversion it reads Desfazer and the next click
    // undoes it. The captions checked in this test follow that switch.
    EXPECT_EQ(w.B_Gravar->caption(), "&Desfazer");
    EXPECT_TRUE(w.b_detalhe->enabled());
    EXPECT_TRUE(w.b_imprime->enabled());

    // a printed boleto of the new title forbids undoing
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) VALUES (1, " + nova + ")");
    // The answer is queued before the click because the question comes up while the click is being
    // handled. The refusal appears only after the clerk has said yes.
    ui.answerNext("Deseja realmente desfazer a Conversão do Título?", ui::Result_Yes);
    w.B_Gravar->click();
    EXPECT_EQ(ui.lastMessage()->text, "Operação não permitida o boleto já foi impresso!");
    // A refused undo leaves the window in its converted state, so the same button can be tried
    // again below.
    EXPECT_EQ(w.B_Gravar->caption(), "&Desfazer");

    // Removes the only boleto, so the second undo differs from the refused one in nothing but that
    // row.
    exec("DELETE FROM KALDO_FIN.TITULO_RECEBER_BOLETO");
    ui.answerNext("Deseja realmente desfazer a Conversão do Título?", ui::Result_Yes);
    w.B_Gravar->click();
    EXPECT_EQ(ui.lastMessage()->text, "Conversão desfeita com sucesso!");
    // Only source title 901 is left, and the conversion rows that tied the two titles together are
    // gone as well.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), "1");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER"), "0");
    EXPECT_EQ(w.B_Gravar->caption(), "&Gravar");
    EXPECT_FALSE(w.b_imprime->enabled());
    // Both queued answers must have been used, which shows that the confirmation was asked on each
    // of the two undo clicks.
    EXPECT_TRUE(ui.scriptDone());
}

// A title converted before opens on its conversion; a window opened before the conversion (or
// pressed twice) cannot convert it again, nor convert a title settled meanwhile into a title of
// nothing: the clerk is told why in Portuguese and nothing is written or left open.
TEST_F(BoletoComplementar, ATitleIsConvertedOnceAndNeverIntoATitleOfNothing) {
    titulo({.chave = 901, .numero = "1234-1", .valor = 800, .vencimento = rtl::DateTime::encode(2024, 7, 1),
            .banco = 237, .conta = 2371});
    titulo({.chave = 902, .numero = "1235-1", .valor = 300, .vencimento = rtl::DateTime::encode(2024, 7, 1),
            .banco = 237, .conta = 2371});
    auto& w = abre(901);
    // A second window on the same title, shown before the conversion. What it loaded is out of
    // date once the first window generates the new title.
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar antes(nullptr, *lista->Q_Titulo_Receber);
    antes.show();
    w.B_Gravar->click();
    const std::string nova = texto("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KALDO_FIN.TITULO_RECEBER");
    // The three titles are 901, 902 and the generated one. The test stops here if that fails,
    // because the later counts rely on the same three.
    ASSERT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), "3");

    // This window was loaded while 901 was still unconverted, so the refusal has to come from a
    // check made at the click and not from the state it was opened with.
    antes.B_Gravar->userClick();
    EXPECT_EQ(ui.lastMessage()->text, "O título já foi convertido na chave " + nova +
                                          ". Desfaça essa conversão antes de gerar outra.");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), "3");
    EXPECT_EQ(antes.B_Gravar->caption(), "&Desfazer") << "it shows the conversion it met";

    // A window opened after the conversion finds it by itself: it starts on Desfazer with the
    // detail button enabled, without any click.
    auto& depois = reabre(901);
    EXPECT_EQ(depois.B_Gravar->caption(), "&Desfazer");
    EXPECT_TRUE(depois.b_detalhe->enabled());

    // settled by another workstation while the window was open
    auto& outra = reabre(902);
    EXPECT_EQ(outra.B_Gravar->caption(), "&Gravar");
    // The title is worth 300 and 300 is now received, so 300 - 300 leaves nothing to convert. The
    // window still shows the title as it was before this update.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 300, DATA_BAIXA = SYSDATE WHERE SEQUENCIAL_TITULO_RECEBER = 902");
    outra.B_Gravar->userClick();
    EXPECT_EQ(ui.lastMessage()->text, "O título não tem valor em aberto para converter (já foi recebido ou baixado): "
                                      "nenhum título foi gerado.");
    // Still 901, 902 and the one generated from 901: the refused click has added nothing.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), "3");
    EXPECT_EQ(outra.B_Gravar->caption(), "&Gravar");
    // Goes through the messages of the whole test, not just the last one, so a raw database error
    // shown at any step would fail here.
    for (const std::string& m : ui.messageTexts()) EXPECT_EQ(m.find("ORA-"), std::string::npos) << m;
}

// Saving checks the bank first, then whether the account belongs to it. Account 23710 cannot
// belong to the unknown bank 999 either, yet the bank's message is the one expected; with bank 1
// the account is what gets refused.
TEST_F(BoletoComplementar, RefusesAnUnknownBankOrAnAccountOfAnotherBank) {
    titulo({.chave = 1, .numero = "7-1", .banco = 237, .conta = 2371});
    auto& w = abre(1);
    struct Caso {
        const char *banco, *conta, *texto;
    };
    const Caso casos[] = {
        {"999", "23710", "Banco inválido! Verifique!"},
        {"1", "23710", "Número da conta inválido ou não pertence ao Banco! Verifique!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        w.edtBanco->setText(c.banco);
        w.edtContaCorrente->setText(c.conta);
        // The handler is called directly so that its Abort reaches EXPECT_THROW; the message has
        // been shown by then.
        EXPECT_THROW(w.B_GravarClick(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, c.texto);
    }
    // Only the source title exists, so neither refusal left a new title behind.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), "1");
}

// Starts on bank 1 with account 11 so that a species of bank 237 has something to replace and
// clear.
TEST_F(BoletoComplementar, ACollectionSpeciesSetsAndLocksTheBank) {
    titulo({.chave = 1, .numero = "7-1", .banco = 1, .conta = 11});
    auto& w = abre(1);
    // Filled in only to show later that changing the bank does not touch it.
    w.edtContaContabil->setText("30101");
    // The account key must be set at this point; otherwise finding 0 after the change would prove
    // nothing.
    ASSERT_NE(w.v_sequencial_conta_corrente, 0);
    w.edtEspecieCobranca->setText("5");
    // The species is looked up when its field is left, so setting the text has no effect on the
    // bank until this handler runs.
    w.edtEspecieCobrancaExit();
    EXPECT_EQ(w.edtBanco->text(), "237");
    EXPECT_EQ(w.lblDescBanco->caption(), "BANCO BRADESCO");
    EXPECT_FALSE(w.edtBanco->enabled());
    EXPECT_FALSE(w.btnBanco->enabled());
    // the bank account of the old bank is cleared; the accounting item stays
    EXPECT_EQ(w.edtContaCorrente->text(), "");
    EXPECT_EQ(w.lblDescContaCorrente->caption(), "");
    // The key is cleared along with the visible text. If it stayed, an account of bank 1 could be
    // saved under bank 237.
    EXPECT_EQ(w.v_sequencial_conta_corrente, 0);
    EXPECT_EQ(w.edtContaContabil->text(), "30101");
    // an emptied species leaves the bank as it was
    w.edtEspecieCobranca->setText("");
    w.edtEspecieCobrancaExit();
    EXPECT_EQ(w.lblDescEspecieCobranca->caption(), "< Todos >");
    // Emptying the species does not unlock the bank set by species 5; only the switch to species
    // 6, which has no bank, enables the field again.
    EXPECT_FALSE(w.edtBanco->enabled());
    w.edtEspecieCobranca->setText("6");
    w.edtEspecieCobrancaExit();
    EXPECT_TRUE(w.edtBanco->enabled());
}

TEST_F(BoletoComplementar, AnAccountNumberOfTwoAccountsIsChosenInTheSearch) {
    titulo({.chave = 1, .numero = "7-1", .banco = 1, .conta = 11});
    // Adds account 12 with the number 00110 under another agency of bank 1, so the number alone no
    // longer points to one account.
    exec("INSERT INTO KALDO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (3, 1, '5555')");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_BANCO, "
         "NUMERO_CONTA, NOME, CODIGO_EMPRESA) VALUES (12, 3, 1, '00110', 'MOVIMENTO BB 2', 1)");
    auto& w = abre(1);
    // Choosing comes first and cancelling second on purpose: the second pass starts with account
    // 12 in place, so the 0 and the empty texts after it show that cancelling clears the earlier
    // choice.
    for (bool escolhe : {true, false}) {
        SCOPED_TRACE(escolhe);
        // Registered before the field is left, since the search opens and closes inside
        // edtContaCorrenteExit. Each pass registers its own handler.
        ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            if (!escolhe) return p.B_Cancela->click();
            p.B_Pesquisa->click();
            // The rows share the same number, so the wanted one is located by its key.
            p.Query->locate("ID", Value(12));
            p.B_OK->click();
        });
        w.edtContaCorrente->setText("00110");
        w.edtContaCorrenteExit();
        EXPECT_EQ(ui.messages().back().text, "Existem várias contas correntes com o número informado..\r Informe a "
                                             "conta corrente desejada na pesquisa a seguir!");
        EXPECT_EQ(w.v_sequencial_conta_corrente, escolhe ? 12 : 0);
        EXPECT_EQ(w.edtContaCorrente->text(), escolhe ? "00110" : "");
        EXPECT_EQ(w.lblDescContaCorrente->caption(), escolhe ? "MOVIMENTO BB 2" : "");
    }
}

// Reaches the complementary window the way a clerk does, through the title window opened from the
// list, where the fixture above builds it directly.
class AbaComplementar : public BoletoComplementar {
protected:
    // The title window on title 901 with a filed boleto; `fn` runs while it is shown.
    void naJanela(std::function<void(TF_Titulo_Receber_Novo_Detalhe&)> fn) {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER) "
             "VALUES (1, 901)");
        naChave(901);
        // B_AlteraClick shows the window modally and returns only when it is closed, so the
        // handler must be in place first. `fn` therefore runs inside that call, and what a test
        // checks after naJanela sees the state with the window gone.
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
            fn(w);
            // Drops an edit that `fn` may have left pending in the list's query, so that closing
            // starts from a dataset at rest. In Browse there is nothing to cancel.
            if (lista->Q_Titulo_Receber->state() != data::DatasetState::Browse) lista->Q_Titulo_Receber->cancel();
            w.close();
        });
        lista->B_AlteraClick();
    }
};

// Presses the same button twice: without the instruction it is refused, and once the row is
// written it opens the window as a substitute boleto.
TEST_F(AbaComplementar, SubstituteNeedsTheWithdrawalInstruction) {
    // Makes 9 the withdrawal instruction of company 1; the refusal quotes this number and the row
    // inserted later uses it.
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, CODIGO_INSTRUCAO_CANCELAMENTO) VALUES (1, 9)");
    titulo({.chave = 901, .numero = "1234-1", .vencimento = rtl::DateTime::encode(2024, 7, 1), .banco = 237,
            .conta = 2371});
    naJanela([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        w.btnSubstituirBoleto->click();
        EXPECT_EQ(ui.lastMessage()->text,
                  "Operação não permitida! O título não possui a instrução (9) de retirada do banco. Por favor verifique!");
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA) VALUES (901, 9)");
        // The handler copies these out because the window is already closed when the click returns
        // and the checks run.
        std::string caption, origem;
        // Registered only after the refused click, which must not open this window.
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>(
            [&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& c) {
                caption = c.caption();
                origem = c.v_origem_processo;
                c.B_Gravar->click();
                c.close();
            });
        w.btnSubstituirBoleto->click();
        EXPECT_EQ(caption, "Título a Receber Detalhe - Boleto Substituto");
        EXPECT_EQ(origem, "S");
    });
    // The condition leaves out the source, so the value read is the generated title's: 1234-1
    // gives 1234-2 for a substitute too.
    EXPECT_EQ(texto("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER <> 901"), "1234-2");
    EXPECT_TRUE(ui.scriptDone());
}

// Under the unified chart the accounting item is a ledger account of the title's company
// without children: the lookup offers only those, and leaving the field refuses the others.
TEST_F(AbaComplementar, UnderTheUnifiedChartTheAccountingItemIsALedgerAccountOfTheCompany) {
    titulo({.chave = 901, .numero = "1234-1", .banco = 237, .conta = 2371});
    // Item 320 exists and is active, but only in EMPENHO. It must be neither offered nor accepted
    // once the unified chart is on.
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, "
         "TIPO_EMPENHO_FINANCEIRO) VALUES (320, 'VENDAS A VISTA', 1, 1, 1)");
    // The key 31 and the account 310 differ on purpose: the lookup and the field show 310, while
    // the cost object below is linked through 31.
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO) VALUES (31, 310, 'VENDAS A PRAZO', 1, 1)");
    // the ledger account goes to one cost object
    exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (77, 'DESOSSA', 1)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (31, 77)");
    naJanela([&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // Set on the title window before the complementary window is created with that window as
        // its owner.
        w.plano_contas_unificado = 1;
        // The holder goes out of scope at the end of this lambda, before naJanela cancels the edit
        // and closes the owner.
        ui::Released<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar> c(
            new TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(&w, *lista->Q_Titulo_Receber));
        c->show();
        std::vector<std::string> oferecidas;
        ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            p.B_Pesquisa->click();
            // Walks all rows of the search, so an item that should be left out, such as 320, would
            // show up as an extra entry in the comparison.
            for (p.Query->first(); !p.Query->eof(); p.Query->next()) oferecidas.push_back(p.Query->field(1).asString());
            p.B_OK->click();
        });
        c->btnContaContabilClick();
        EXPECT_EQ(oferecidas, std::vector<std::string>{"310"});
        EXPECT_EQ(c->edtContaContabil->text(), "310");
        // the title window's cost-object rule ran for the chosen account
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO").asInteger(), 77);
        EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO").asString(), "DESOSSA");
        EXPECT_FALSE(w.btnObjetoCusto->enabled());
        // Typing the number goes around the search, so leaving the field has to apply the same
        // rule again.
        c->edtContaContabil->setText("320");
        EXPECT_THROW(c->edtContaContabilExit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Conta Contábil Desativada!!");
    });
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace

namespace {

// The read-only tabs "Negociação", "Serasa/PEFIN" and "Comissão".
class AbasTitulo : public BoletoComplementar {
protected:
    // Opens the title window on any key and writes no boleto. A second call in one test needs the
    // list released and nulled first.
    void naJanela(int chave, std::function<void(TF_Titulo_Receber_Novo_Detalhe&)> fn) {
        naChave(chave);
        ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& w) {
            fn(w);
            if (lista->Q_Titulo_Receber->state() != data::DatasetState::Browse) lista->Q_Titulo_Receber->cancel();
            w.close();
        });
        lista->B_AlteraClick();
    }
    // The handler is called by hand once the page is set, so that it sees the new tab as the
    // active one.
    void aba(TF_Titulo_Receber_Novo_Detalhe& w, ui::TabSheet* t) {
        w.PageControl1->setActivePage(t);
        w.PageControl1Change();
    }
};

TEST_F(AbasTitulo, ATitleWithoutPortfolioHasNoNegotiationTabAndOneInABankBorderoShowsIt) {
    titulo({.chave = 1});
    titulo({.chave = 2});
    titulo({.chave = 3});
    exec("INSERT INTO KALDO_FIN.CARTEIRA_COBRANCA (ID_CARTEIRA_COBRANCA, DESCRICAO) VALUES (4, 'DESCONTO')");
    exec("INSERT INTO KALDO_FIN.BORDERO (SEQUENCIAL_BORDERO, NUMERO_BORDERO, ID_CARTEIRA_COBRANCA, CODIGO_BANCO, "
         "VALOR_BRUTO, JUROS) VALUES (70, 7, 4, 237, 2000, 15.5)");
    // Titles 2 and 3 share bordero 70, which is where the count of 2 comes from; title 1 stays
    // without one and so has no tab.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 70, RETORNADO_CARTEIRA_COBRANCA = 1 "
         "WHERE SEQUENCIAL_TITULO_RECEBER IN (2, 3)");
    naJanela(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) { EXPECT_FALSE(w.TabSheetNegociacao->tabVisible()); });
    // The list still stands on title 1; it is dropped so that naJanela sets one up for title 2.
    lista->release();
    lista = nullptr;
    naJanela(2, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // Stops here when the tab is hidden, as the checks after it read what choosing the tab has
        // loaded.
        ASSERT_TRUE(w.TabSheetNegociacao->tabVisible());
        aba(w, w.TabSheetNegociacao);
        EXPECT_EQ(w.Q_Bordero->fieldByName("QUANTIDADE_TITULOS").asInteger(), 2);
        EXPECT_EQ(w.Q_Bordero->fieldByName("DESCRICAO_CARTEIRA").asString(), "DESCONTO");
        EXPECT_EQ(w.Q_Bordero->fieldByName("TARIFA").asFloat(), 0);   // missing values count 0
        EXPECT_TRUE(w.rbBanco->checked());
        EXPECT_FALSE(w.rbFactoring->checked());
        // The option shows the kind of bordero but cannot be changed here.
        EXPECT_FALSE(w.rbBanco->enabled());
        EXPECT_TRUE(w.chkRetornadoCarteira->checked());
    });
}

TEST_F(AbasTitulo, CreditBureauAndCommissionTabsReadTheirRowsWhenChosen) {
    titulo({.chave = 1, .numero = "S-1"});
    titulo({.chave = 2, .numero = "S-2"});
    titulo({.chave = 5, .numero = "N-5"});
    exec("INSERT INTO KALDO_FIN.SERASA_PEFIN_ITEM (ID_SERASA_PEFIN_ITEM, INDICADOR_TIPO_COMUNICADO, CODIGO_EMPRESA, "
         "NUMERO_TITULO, VALOR) VALUES (30, 'B', 1, 'PEFIN-30', 1500)");
    // Item 30 covers titles 1 and 2, so opening title 1 alone still lists two origin rows.
    exec("INSERT INTO KALDO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO (ID_SERASA_PEFIN_ITEM, SEQUENCIAL_TITULO_RECEBER) VALUES (30, 1)");
    exec("INSERT INTO KALDO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO (ID_SERASA_PEFIN_ITEM, SEQUENCIAL_TITULO_RECEBER) VALUES (30, 2)");
    exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (8, 'AGENTE OITO')");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_REPRESENTANTE, "
         "SEQUENCIAL_TITULO_RECEBER, VALOR_BASE, VALOR_COMISSAO) VALUES (90, 8, 1, 1000, 30)");
    exec("INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, GERAR_ESTORNO_COMISSAO) VALUES (6, 'CONVERSAO', 2)");
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_TIPO_BAIXA = 6 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    // Conversion 40 is stored as two rows, one naming the origin 1 and the other the destination
    // 5. The commission label gets from title 1 to N-5 through the shared conversion key.
    exec("INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM) VALUES (40, 1)");
    exec("INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO) VALUES (40, 5)");
    naJanela(1, [&](TF_Titulo_Receber_Novo_Detalhe& w) {
        // The button stays off until the tab has been chosen and its boleto row read.
        EXPECT_FALSE(w.btnVisualizaBoletoSerasa->enabled());
        aba(w, w.TabSheetSerasa);
        EXPECT_EQ(w.Q_OrigemSerasa->recordCount(), 2);
        EXPECT_EQ(w.Q_BoletoSerasa->fieldByName("NUMERO_TITULO").asString(), "PEFIN-30");
        EXPECT_TRUE(w.btnVisualizaBoletoSerasa->enabled());
        // The commission row is already there although its own tab has not been chosen yet.
        EXPECT_EQ(w.Q_Comissao->fieldByName("RAZAO_SOCIAL").asString(), "AGENTE OITO");
        aba(w, w.TabSheetComissao);
        // The entry ends in a carriage return even when it is the only one.
        EXPECT_EQ(w.lblComissaoTransferida->caption(), "N-5, chave 5\r");
        EXPECT_GT(w.pnlComissaoTransferida->height(), 0);
        aba(w, w.TabSheetSerasa);
        // The panel is hidden by collapsing its height to 0, so leaving the commission tab has to
        // bring it back to 0.
        EXPECT_EQ(w.pnlComissaoTransferida->height(), 0);
    });
}

} // namespace
