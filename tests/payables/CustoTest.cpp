// The cost-line window of a payable title ("Distribuição Financeira").
#include <functional>

#include "Fixture.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"

using data::Value;
using Janela = TF_Titulo_Pagar_Detalhe_Custo;

// Adds commitments, accounts, cost objects and title 101 to the Pagar data, and opens the cost
// window the way the clerk reaches it, from the list through the editor. The constructor relies on
// company 1 and employee 1, which the base constructor has already written.
class Custo : public Pagar {
protected:
    Custo() {
        exec("INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (1, 'DESPESAS', 'D')");
        for (auto [codigo, descricao] : std::initializer_list<std::pair<int, const char*>>{
                 {3101, "EMBALAGENS"}, {3102, "MANUTENCAO"}})
            exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
                 "CODIGO_GRUPO_EMPENHO) VALUES (:c, :d, 1, 1, 1)",
                 binds({{"c", codigo}, {"d", descricao}}));
        // 3101 takes cost objects and has exactly one; 3102 takes none
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
             "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (50, 3101, 'EMBALAGENS', 1, 1, 1)");
        // CODIGO_CONTA_CONTABIL (50, 51) is the row's key, while CONTA holds the number the clerk
        // types, equal to the commitment's code. Links to cost objects use the key, as the row for
        // 50 and 11 below shows.
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
             "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (51, 3102, 'MANUTENCAO', 1, 0, 1)");
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (11, 'ABATE', 1)");
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (50, 11)");
        // Employee 1 is PAGADOR. The object needs this link to the clerk besides the one to the
        // account.
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (11, 1)");
        titulo({.chave = 101, .valor = 1000});
        // A standing answer for the question asked when a window closes with changes. Most tests
        // here leave an unfinished line behind, and "No" drops it.
        ui.answerWhen("Dados alterados", ui::Result_No);
    }
    // Runs fn inside the cost window. The windows are modal and nested, so each handler must be
    // registered before the click that opens its window: B_AlteraClick opens the editor, whose
    // handler registers the inner one and then clicks b_adiciona. Both windows end with Cancel.
    void naJanela(const std::function<void(Janela&)>& fn) {
        naChave(101);
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            ui.onModal<Janela>([&](Janela& c) {
                fn(c);
                // fn may already have closed the window, and its result is then left alone.
                if (c.visible()) c.setModalResult(ui::Result_Cancel);
            });
            controle<ui::Button>(d, "b_adiciona")->click();
            d.setModalResult(ui::Result_Cancel);
        });
        lista->B_AlteraClick();
    }
    // The cost line being edited. Tests set its fields directly and then fire the control's exit,
    // which runs the lookup.
    static data::Query& linha(Janela& c) { return *c.MainTable; }
    // Chooses between accounts (1) and plain commitments (0). The tests call it before naJanela,
    // because the window's label already depends on it when fn starts.
    void unificado(int v) { exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = :v", binds({{"v", v}})); }
};

// Leaves the account's edit twice in one window, first with 3101 and then with 3102, so the second
// step also shows that the values filled by the first are taken away again.
TEST_F(Custo, AnAccountWithOneCostObjectFillsAndLocksIt) {
    unificado(1);
    naJanela([&](Janela& c) {
        EXPECT_EQ(controle<ui::Label>(c, "lblEmpenho")->caption(), "Conta Contábil");
        linha(c).fieldByName("CODIGO_EMPENHO").setInteger(3101);
        controle<ui::DbEdit>(c, "edtEmpenho")->exit();
        // The object was never typed: 11 comes from the single link of account 3101.
        EXPECT_EQ(linha(c).fieldByName("CODIGO_OBJETO_CUSTO").asInteger(), 11);
        EXPECT_EQ(linha(c).fieldByName("DESCRICAO_EMPENHO").asString(), "(3101) EMBALAGENS");
        EXPECT_FALSE(controle<ui::DbEdit>(c, "edtObjetoCusto")->enabled());
        // an account without cost objects clears and locks the object
        linha(c).fieldByName("CODIGO_EMPENHO").setInteger(3102);
        controle<ui::DbEdit>(c, "edtEmpenho")->exit();
        // The object must become null, not keep the 11 left by 3101.
        EXPECT_TRUE(linha(c).fieldByName("CODIGO_OBJETO_CUSTO").isNull());
        EXPECT_FALSE(controle<ui::Button>(c, "btnObjetoCusto")->enabled());
    });
    // The closing question is the one message expected here. Any other means the lookup complained
    // about a valid account.
    for (const auto& m : ui.messages())
        if (m.text.find("Dados alterados") == std::string::npos) ADD_FAILURE() << m.text;
}

// The account data are those of a commitment: an account whose code is no commitment gives none.
TEST_F(Custo, AnAccountThatIsNoCommitmentGivesNoAccountData) {
    unificado(1);
    // Account 3103 is set up like 3101, with cost objects allowed and object 11 linked. It differs
    // in having no EMPENHO row, so the result can only come from that.
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (52, 3103, 'SEM EMPENHO', 1, 1, 1)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (52, 11)");
    naJanela([&](Janela& c) {
        // An object is put in first, so that the null below proves the call cleared it.
        linha(c).fieldByName("CODIGO_OBJETO_CUSTO").setInteger(11);
        c.verifica_conta_contabil(Value(3103));
        EXPECT_TRUE(linha(c).fieldByName("CODIGO_OBJETO_CUSTO").isNull());
        // The same call with a real commitment fills the object again, which shows that the
        // refusal depends on the account and not on the window's state.
        c.verifica_conta_contabil(Value(3101));
        EXPECT_EQ(linha(c).fieldByName("CODIGO_OBJETO_CUSTO").asInteger(), 11);
    });
}

// Walks one line from refused to accepted with the unified chart off. Each expected message is
// queued before the call that raises it, because the dialog opens and is answered inside that
// call.
TEST_F(Custo, AnUnknownCommitmentOrNoneIsRefused) {
    unificado(0);
    naJanela([&](Janela& c) {
        EXPECT_EQ(controle<ui::Label>(c, "lblEmpenho")->caption(), "Empenho");
        ui.answerNext("Cadastre um empenho válido!", ui::Result_OK);
        // The line is still empty, so saving stops at the commitment check.
        EXPECT_THROW(c.Grava(), rtl::Abort);
        linha(c).fieldByName("CODIGO_EMPENHO").setInteger(3101);   // not linked to an object the user may use
        ui.answerNext("Este empenho pode não estar cadastrado ou então não permitido para o usuário", ui::Result_OK);
        EXPECT_THROW(controle<ui::DbEdit>(c, "edtEmpenho")->exit(), rtl::Abort);
        // The missing link is written while the window is open. The next exit succeeds, so the
        // lookup reads the database again and keeps no earlier answer.
        exec("INSERT INTO KALDO_GER.EMPENHO_CONTA (CODIGO_EMPENHO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO) VALUES (3101, 1, 11)");
        controle<ui::DbEdit>(c, "edtEmpenho")->exit();
        EXPECT_EQ(linha(c).fieldByName("DESCRICAO_EMPENHO").asString(), "(3101) EMBALAGENS");
        linha(c).fieldByName("CODIGO_OBJETO_CUSTO").setInteger(11);
        controle<ui::DbEdit>(c, "edtObjetoCusto")->exit();
        EXPECT_EQ(linha(c).fieldByName("DESCRICAO_OBJETO_CUSTO").asString(), "ABATE");
        EXPECT_EQ(controle<ui::Label>(c, "lblConta")->caption(), "3101 - EMBALAGENS");
    });
    // Both queued answers must have been used. Otherwise a refusal could have come without its
    // message.
    EXPECT_TRUE(ui.scriptDone());
}

// Opens the window without the parameter's row and then with its value at 1, so a missing
// parameter counts as not asked for.
TEST_F(Custo, TheHistoryPanelShowsOnlyWhenTheParameterAsksForIt) {
    naJanela([&](Janela& c) { EXPECT_FALSE(controle<ui::Panel>(c, "pnlHistorico")->visible()); });
    exec("INSERT INTO KALDO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$_visualiza_historico_titulo_pagar', 1)");
    // The list is dropped and the pointer cleared so that naJanela builds a new one after the
    // parameter exists. Without the null, naChave would go on with the released list, and the
    // destructor would release it again.
    lista->release();
    lista = nullptr;
    naJanela([&](Janela& c) { EXPECT_TRUE(controle<ui::Panel>(c, "pnlHistorico")->visible()); });
}

// With the unified chart and an account of several cost objects, the clerk must hold an object
// linked to that account: an object of his linked to no account does not let the line through.
TEST_F(Custo, AUnifiedLineNeedsAnObjectOfTheUserLinkedToItsAccount) {
    unificado(1);
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, CODIGO_GRUPO_EMPENHO) "
         "VALUES (3103, 'FRETES', 1, 1, 1)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (60, 3103, 'FRETES', 1, 1, 1)");
    for (auto [objeto, descricao] : std::initializer_list<std::pair<int, const char*>>{
             {12, "DESOSSA"}, {13, "EXPEDICAO"}, {14, "ADMINISTRACAO"}})
        exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (:o, :d, 1)",
             binds({{"o", objeto}, {"d", descricao}}));
    // Account 60 takes objects 12 and 13. Object 14 is left out, so it belongs to no account.
    for (int objeto : {12, 13})
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (60, :o)",
             binds({{"o", objeto}}));
    // the clerk's objects: 11 of another account, 14 of none
    exec("INSERT INTO KALDO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (14, 1)");
    naJanela([&](Janela& c) {
        data::Query& l = linha(c);
        l.fieldByName("CODIGO_EMPENHO").setInteger(3103);
        // Object 12 fits the account but is not one of the clerk's, and his own objects 11 and 14
        // do not fit the account. The line is otherwise filled in, with the title's whole value of
        // 1000.
        l.fieldByName("CODIGO_OBJETO_CUSTO").setInteger(12);
        l.fieldByName("VALOR").setFloat(1000);
        ui.answerNext("Conta Contábil Inexistente ou não permitida para o usuário!", ui::Result_OK);
        EXPECT_THROW(c.Grava(), rtl::Abort);
    });
    EXPECT_TRUE(ui.scriptDone());
    // The refusal must come before anything is written.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.CUSTO_TITULO_PAGAR")), 0);
}
