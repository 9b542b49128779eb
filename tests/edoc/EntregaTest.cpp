// The billing window hands its ticked load lists and MDF-e over to the console.
#include "billing/U_Faturamento.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// Three load lists cover the cases: 1 is a billed master, 2 is billed and becomes its child, and 3
// holds an order without an invoice. A test opens the billing window, ticks rows with marca() and
// presses a hand-over button, then checks either the console that opened or the refusal message.
class Entrega : public Edoc {
protected:
    Entrega() {
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        romaneioFaturado(1, 1);
        romaneioFaturado(2, 1, 202);
        // The link lets a tick on list 1 alone bring two notes to the console, one from each list.
        exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 1 WHERE SEQUENCIAL_ROMANEIO = 2");
        // A pending list: its order not billed.
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO) VALUES (3, 1, SYSDATE, 'A')");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE) VALUES (31, 31, 1, 3, 'A', 1, 201)");
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
             "QUANTIDADE_FATURAR) VALUES (31, 31, 301, 10, 10)");
    }
    ~Entrega() override {
        // The pointer stays null until faturamento() runs, so teardown must check it before
        // releasing.
        if (fat) fat->release();
    }
    TF_Faturamento& faturamento() {
        // Call this once per test: a second call would overwrite the pointer, and the destructor
        // would release only the later window.
        fat = new TF_Faturamento(nullptr);
        fat->show();
        for (auto* cb : {fat->cbAptos, fat->cbFaturados, fat->cbAutorizados}) cb->setChecked(true);
        return *fat;
    }
    void marca(TF_Faturamento& f, int romaneio) {
        // A failed ASSERT returns from this helper only. The tick is skipped but the calling test
        // goes on.
        ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(romaneio)));
        f.Q_Romaneio->edit();
        f.Q_Romaneio->fieldByName("SELECAO_EDOC").setInteger(1);
        f.Q_Romaneio->post();
    }
    TF_Faturamento* fat = nullptr;
};

TEST_F(Entrega, ABilledMasterListGoesToTheConsoleWithItsChildLists) {
    auto& f = faturamento();
    // The handler has to be registered before the click, because the console runs modally inside
    // it. F_eDoc points to the console only during that time and is null again afterwards.
    ui.onModal<TF_eDoc>([&](TF_eDoc& c) {
        EXPECT_EQ(F_eDoc, &c);
        EXPECT_EQ(c.tela().Q_Romaneio->recordCount(), 2);   // the master's note and its child's
        EXPECT_EQ(c.vParametroDataFaturamento, 0);
        c.setModalResult(ui::Result_OK);
    });
    marca(f, 1);
    f.b_eDoc->userClick();
    // The expectations in the handler prove nothing if the console never opened; this check
    // catches that.
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(F_eDoc, nullptr);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14"), "0");
    EXPECT_EQ(f.exibindoNotasPaineis, 0);
}

TEST_F(Entrega, NothingTickedOrAListNotBilledRefusesTheHandOver) {
    auto& f = faturamento();
    f.b_eDoc->userClick();
    EXPECT_EQ(ui.messages().back().text, "Selecione um romaneio para continuar.");
    // List 1 would pass alone, as the first test shows. Adding list 3 makes the whole selection
    // refused.
    marca(f, 1);
    marca(f, 3);
    f.b_eDoc->userClick();
    EXPECT_EQ(ui.messages().back().text,
              "Para continuar todos os romaneios selecionados devem estar na situação \"Faturado\" ou \"Autorizado\".");
    EXPECT_TRUE(ui.windows().empty() || ui.windows().back().className != "TF_eDoc");
}

TEST_F(Entrega, WithBillingDateControlTheConsoleGetsTheDateAndCompany) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
    exec("INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, DATA_FATURAMENTO, "
         "SITUACAO) VALUES (1, 1, TO_DATE('12/06/2024', 'DD/MM/YYYY'), 'A')");
    auto& f = faturamento();
    marca(f, 1);
    ui.onModal<TF_eDoc>([&](TF_eDoc& c) {
        EXPECT_EQ(c.vParametroDataFaturamento, 1);
        EXPECT_EQ(c.vDataFaturamento, "12/06/2024");
        EXPECT_EQ(c.vCodigoEmpresa, 1);
        c.setModalResult(ui::Result_OK);
    });
    f.b_eDoc->userClick();
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Entrega, TheMdfeTabHandsOverOnlyListsWithAnMdfe) {
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC) VALUES (5, 'TRANSP', '1')");
    exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 5");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I'");
    auto& f = faturamento();
    f.pgcPrincipal->selectPage(f.tbsMDFe);
    f.b_eDocMDFe->userClick();
    EXPECT_EQ(ui.messages().back().text, "Selecione um romaneio para continuar!");
    // The tab lists rows before any MDF-e exists, so a list without one can be ticked and is
    // refused only at the button.
    ASSERT_FALSE(f.Q_MDFe->isEmpty());
    f.MarcaMDFe(1);
    f.b_eDocMDFe->userClick();
    EXPECT_EQ(ui.messages().back().text,
              "Para continuar todos os romaneios selecionados devem estar com situação diferente de \"Sem MDFe\".");
    exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO) VALUES (5, 'D', 1, 1)");
    // The search is run again so that the row just inserted reaches the grid and can be located.
    f.b_executaClick();
    ASSERT_TRUE(f.Q_MDFe->locate("ID_MDFE", Value(5)));
    f.Q_MDFe->edit();
    f.Q_MDFe->fieldByName("SELECAO").setInteger(1);
    f.Q_MDFe->post();
    f.b_eDocMDFe->userClick();
    // An MDF-e not yet closed for sending is not listed: the console does not open.
    EXPECT_EQ(ui.messages().back().text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
    // The id is still under key 16, so the selection passed the tab's own checks and was written
    // before the console declined to open.
    EXPECT_EQ(texto("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 16"), "5");
    EXPECT_EQ(F_eDoc, nullptr);
}
