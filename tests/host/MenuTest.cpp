// The host's menu opens the windows a clerk reaches by hand: the billing window through the
// library and the freight-bill list, which no entry point of the library opens.
#include <gtest/gtest.h>

#include "framework/bases/U_EntryGrid.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/bases/U_Filtro.h"
#include "host/MenuHost.h"
#include "host/Seed.h"
#include "orders/U_DigitacaoPedido.h"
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

// Every list of the menu takes the global filter on its own search, whatever the search's
// text holds (subqueries, its own order): the filtered search opens on the demo data.
class MenuListas : public StandInTest {};

// "Notas Faturadas" opens the billed-invoice window on the load list the clerk types, where no
// billing window is open: its invoices, printed from there; a list without invoices is refused.
TEST_F(MenuListas, TheBilledInvoicesOfATypedLoadListOpenFromTheMenu) {
    host::completaStandIn(mem.connection());
    host::semeiaDemo(mem.connection());
    standin::seedDemo(mem.connection());
    mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    mem.connection().commit();
    host::TF_MenuHost menu(nullptr, host::entradasMenu([] {}));
    ui::MenuItem* notas = menu.item("Notas Faturadas");
    ASSERT_NE(notas, nullptr);
    ui.answerInput("1005");
    bool aberta = false;
    ui.onModal<TF_Nota_Faturada>([&](TF_Nota_Faturada& f) {
        aberta = true;
        EXPECT_EQ(f.caption(), "Notas Faturadas  -  Romaneio: 1005");
        EXPECT_EQ(f.Q_Nota_Fiscal.recordCount(), 1);
        EXPECT_EQ(f.Q_Nota_Fiscal.fieldByName("SEQUENCIAL_NOTA_SAIDA").asInteger(), 10051);
        EXPECT_EQ(F_Nota_Faturada, &f);   // the layouts reach it while it is up
        f.setModalResult(ui::Result_Cancel);
    });
    EXPECT_TRUE(notas->userClick());
    EXPECT_TRUE(aberta);
    EXPECT_EQ(F_Nota_Faturada, nullptr);

    ui.answerInput("1001");
    ui.answerNext(ui::Result_OK);
    EXPECT_TRUE(notas->userClick());
    EXPECT_EQ(ui.messages().back().text, "O romaneio 1001 não possui notas faturadas.");
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(MenuListas, EveryListTakesTheGlobalFilter) {
    host::completaStandIn(mem.connection());
    host::semeiaDemo(mem.connection());
    standin::seedDemo(mem.connection());
    standin::seedDemoNotasEntrada(mem.connection());
    standin::seedDemoPagar(mem.connection());
    standin::seedDemoReceber(mem.connection());
    standin::seedDemoFrete(mem.connection());
    mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    mem.connection().commit();
    host::TF_MenuHost menu(nullptr, host::entradasMenu([] {}));
    struct Lista {
        const char* item;
        const char* classe;
    } listas[] = {{"Conhecimentos de Transporte (CTRC)", "TF_Fretes_CTRC"},
                  {"Notas de Entrada", "TF_Nota_Entrada_Novo"},
                  {"Títulos a Pagar", "TF_Titulo_Pagar"},
                  {"Títulos a Receber", "TF_Titulo_Receber_Novo"}};
    for (const Lista& l : listas) {
        bool filtrada = false;
        ui.onModal(l.classe, [&](ui::Form& f) {
            auto& lista = dynamic_cast<TF_EntryGrid2&>(f);
            ASSERT_NE(lista.MainTableFiltro, nullptr) << l.classe;
            const int antes = lista.MainTableFiltro->recordCount();
            ui.onModal<TF_FiltroGlobal>([](TF_FiltroGlobal& d) {
                d.MemoWhere->setText("1 = 1");
                d.B_OK->click();
            });
            EXPECT_NO_THROW(lista.B_Filtro->click()) << l.classe;
            EXPECT_TRUE(lista.MainTableFiltro->active()) << l.classe;
            EXPECT_EQ(lista.MainTableFiltro->recordCount(), antes) << l.classe;
            EXPECT_NE(lista.MainTableFiltro->text().find("1 = 1"), std::string::npos) << l.classe;
            filtrada = true;
            f.setModalResult(ui::Result_Cancel);
        });
        ui::MenuItem* it = menu.item(l.item);
        ASSERT_NE(it, nullptr) << l.item;
        EXPECT_TRUE(it->userClick()) << l.item;
        EXPECT_TRUE(filtrada) << l.item;
    }
    // the order list's filter takes criteria rows: one that no order meets
    bool filtrada = false;
    ui.onModal<TF_DigitacaoPedido>([&](TF_DigitacaoPedido& lista) {
        const std::string campo = lista.MainTable->fieldNames().at(0);
        ui.onModal<TF_FiltroGlobal2>([campo](TF_FiltroGlobal2& d) {
            d.DBNavigator1Insert->click();
            d.Q_Criterio->fieldByName("CAMPO").setString(campo);
            d.Q_Criterio->fieldByName("OPERADOR").setString("NULO");
            d.Q_Criterio->post();
            d.B_OK->click();
        });
        EXPECT_NO_THROW(lista.B_Filtro->click());
        EXPECT_TRUE(lista.MainTable->active());
        EXPECT_EQ(lista.MainTable->recordCount(), 0);
        EXPECT_NE(lista.MainTable->text().find("IS NULL"), std::string::npos);
        filtrada = true;
        lista.setModalResult(ui::Result_Cancel);
    });
    EXPECT_TRUE(menu.item("Pedidos de Venda")->userClick());
    EXPECT_TRUE(filtrada);
    EXPECT_TRUE(ui.scriptDone());
}
