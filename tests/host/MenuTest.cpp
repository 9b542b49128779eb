// The host's menu opens the windows a clerk reaches by hand: the billing window through the
// library and the freight-bill list, which no entry point of the library opens.
#include <gtest/gtest.h>

#include "host/MenuHost.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/StandInTest.h"
#include "transport/freight/U_Fretes_CTRC.h"

namespace {

class MenuHost : public StandInTest {
protected:
    MenuHost() {
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO DEMO', 'SP')");
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 9, 30)));
    }
};

} // namespace

TEST_F(MenuHost, TheFreightBillsOpenFromTheMenuAndTheBillingThroughTheLibrary) {
    int faturamentos = 0;
    host::TF_MenuHost menu(nullptr, host::entradasMenu([&] { ++faturamentos; }));
    ASSERT_NE(menu.mainMenu(), nullptr);
    std::vector<std::string> grupos;
    for (ui::MenuItem* g : menu.mainMenu()->items()) grupos.push_back(g->caption());
    EXPECT_EQ(grupos, (std::vector<std::string>{"&Faturamento", "&Vendas", "&Compras", "F&inanceiro"}));

    ui::MenuItem* fretes = menu.item("Conhecimentos de Transporte (CTRC)");
    ASSERT_NE(fretes, nullptr);
    bool aberta = false;
    ui.onModal<TF_Fretes_CTRC>([&](TF_Fretes_CTRC& f) {
        aberta = true;
        EXPECT_EQ(f.caption(), "Conhecimento de Transportes Rodoviário de Cargas");
        f.setModalResult(ui::Result_Cancel);
    });
    EXPECT_TRUE(fretes->userClick());
    EXPECT_TRUE(aberta);

    ui::MenuItem* faturamento = menu.item("Faturamento de Romaneios");
    ASSERT_NE(faturamento, nullptr);
    EXPECT_TRUE(faturamento->userClick());
    EXPECT_EQ(faturamentos, 1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}
