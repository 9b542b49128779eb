// The search dialogs in the real renderer: the search text the clerk left is selected when
// the dialog opens again, so that what is typed replaces it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/qt/QtDriver.h"
#include "platform/sqlite/Sqlite.h"

namespace {

class PesquisaQt : public ::testing::Test {
protected:
    PesquisaQt() {
        db.attach(sqlite::attach(mem.handle()));
        mem.exec("CREATE TABLE KALDO.TESTE_CLIENTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), ATIVO NUMBER(1))");
        for (const char* v : {"1, 'ALFA', 1", "2, 'BETA', 1", "3, 'BETANIA', 1"})
            mem.exec(std::string("INSERT INTO KALDO.TESTE_CLIENTE VALUES (") + v + ")");
        mem.connection().commit();
    }
    // Types "BET" into the dialog as it opens; what was selected and what the edit holds after.
    void digita(ui::Edit* busca, ui::Button* cancela) {
        qt.onNextDialog([this, busca, cancela](QWidget* janela) {
            auto* e = qobject_cast<QLineEdit*>(qt.widgetOf(busca));
            focado = e && janela->focusWidget() == e;
            if (e) {
                selecionado = e->selectedText().toStdString();
                QTest::keyClicks(e, "BET");
            }
            depois = busca->text();
            cancela->click();
        });
    }
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    qt::QtDriver qt;
    bool focado = false;
    std::string selecionado, depois;
};

TEST_F(PesquisaQt, TypingReplacesTheLastSearchText) {
    TF_PesquisaGlobal5 d(nullptr);
    d.Word_Search->setText("ALFA");
    digita(d.Word_Search, d.B_Cancela);
    EXPECT_TRUE(d.Open("SELECT ID, NOME FROM KALDO.TESTE_CLIENTE", 1, 2, 1, pgWordSearch, "").isNull());
    EXPECT_TRUE(focado);
    EXPECT_EQ(selecionado, "ALFA");
    EXPECT_EQ(depois, "BET");
}

TEST_F(PesquisaQt, TypingReplacesTheLastSearchTextOfTheMultipleSelection) {
    TF_PesquisaGlobal5Report d(nullptr);
    d.Word_Search->setText("A");
    d.parametrosPesquisa.Sql = "SELECT ID, NOME, ATIVO FROM KALDO.TESTE_CLIENTE";
    digita(d.Word_Search, d.B_Cancela);
    EXPECT_FALSE(d.Open());
    EXPECT_TRUE(focado);
    EXPECT_EQ(selecionado, "A");
    EXPECT_EQ(depois, "BET");
}

} // namespace
