// The host's menu opens the windows a clerk reaches by hand: the billing window through the
// library and the freight-bill list, which no entry point of the library opens.
#include <gtest/gtest.h>

#include "framework/bases/U_EntryGrid.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/bases/U_Filtro.h"
#include "host/DevolucaoHost.h"
#include "host/MenuHost.h"
#include "host/Seed.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_LiberacaoPreco.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/StandInTest.h"
#include "transport/freight/U_Fretes_CTRC.h"

namespace {

// Clicks entries of the host's menu by their caption and checks which window comes up, with what
// caption and data. Each test builds a TF_MenuHost from entradasMenu, whose callback stands for
// the billing entry, and registers with onModal a handler that plays the clerk while the window is
// up. Handlers and typed answers must be queued before the click, since the window opens and
// closes inside userClick. A handler ends its window through the modal result, and flags captured
// by reference show that it ran. MenuHost inserts a single company, while the MenuListas tests
// seed the demo data themselves.
class MenuHost : public StandInTest {
protected:
    MenuHost() {
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO DEMO', 'SP')");
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        // Fixes the session's date at 12 June 2024, 09:30, so that what a window derives from it
        // does not change with the day of the run.
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 9, 30)));
    }
};

} // namespace

TEST_F(MenuHost, TheFreightBillsOpenFromTheMenuAndTheBillingThroughTheLibrary) {
    // Counts the calls of the billing callback, so that this entry can be checked without opening
    // a billing window.
    int faturamentos = 0;
    host::TF_MenuHost menu(nullptr, host::entradasMenu([&] { ++faturamentos; }));
    ASSERT_NE(menu.mainMenu(), nullptr);
    std::vector<std::string> grupos;
    for (ui::MenuItem* g : menu.mainMenu()->items()) grupos.push_back(g->caption());
    // The whole vector is compared, so an added, missing or reordered group fails. The ampersand
    // is part of the caption and marks the shortcut letter.
    EXPECT_EQ(grupos, (std::vector<std::string>{"&Faturamento", "&Vendas", "&Compras", "F&inanceiro"}));
    // the windows a clerk opens by hand, each with its entry
    for (const char* item : {"Faturamento de Romaneios", "Notas Faturadas", "Conhecimentos de Transporte (CTRC)",
                             "Pedidos de Venda", "Liberação de Preço", "Devolução de Produtos",
                             "Exportação de Produtos Expedidos", "Notas de Entrada", "Títulos a Pagar",
                             "Títulos a Receber"})
        EXPECT_NE(menu.item(item), nullptr) << item;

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

    // Cleared because the true left by the freight window would otherwise satisfy the check for
    // this second one.
    aberta = false;
    ui.onModal<TF_ExportacaoProdutosExpedidos>([&](TF_ExportacaoProdutosExpedidos& f) {
        aberta = true;
        EXPECT_EQ(f.caption(), "Exportação de Produtos Expedidos");
        f.setModalResult(ui::Result_Cancel);
    });
    EXPECT_TRUE(menu.item("Exportação de Produtos Expedidos")->userClick());
    EXPECT_TRUE(aberta);

    ui::MenuItem* faturamento = menu.item("Faturamento de Romaneios");
    ASSERT_NE(faturamento, nullptr);
    EXPECT_TRUE(faturamento->userClick());
    // Exactly one: the two clicks on other entries above must not have reached the callback.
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
    // Closes the seeding's own transaction, so the check at the end of the test speaks only of
    // what the menu left open.
    mem.connection().commit();
    host::TF_MenuHost menu(nullptr, host::entradasMenu([] {}));
    ui::MenuItem* notas = menu.item("Notas Faturadas");
    ASSERT_NE(notas, nullptr);
    // Answers the input box in which the entry asks for the load list; it has to be queued before
    // the click.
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
    // The pointer is set only while the window is up; once it has closed, nothing can reach the
    // old window through it.
    EXPECT_EQ(F_Nota_Faturada, nullptr);

    // Load list 1001 has no invoices. No window handler is queued this time: the refusal is a
    // message box, closed by the queued OK, and the click still counts as handled.
    ui.answerInput("1001");
    ui.answerNext(ui::Result_OK);
    EXPECT_TRUE(notas->userClick());
    EXPECT_EQ(ui.messages().back().text, "O romaneio 1001 não possui notas faturadas.");
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}

// Four lists get a condition that is true for every row, so the count must not change and the
// condition must show up in the SQL text. The order list uses another filter dialog, built from
// criteria rows, and gets a condition that no order meets.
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
    // Pairs a menu caption with the class name of its window. The name lets one handler serve
    // windows of four different types.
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
            // A cast to a reference throws if the window is not a TF_EntryGrid2, so a wrong window
            // cannot pass unnoticed.
            auto& lista = dynamic_cast<TF_EntryGrid2&>(f);
            // Inside the lambda a failed ASSERT leaves only the lambda. The flag filtrada then
            // stays false and the check after the click fails as well.
            ASSERT_NE(lista.MainTableFiltro, nullptr) << l.classe;
            const int antes = lista.MainTableFiltro->recordCount();
            // Registered from within the list's handler, before B_Filtro is clicked, because the
            // filter dialog opens during that click.
            ui.onModal<TF_FiltroGlobal>([](TF_FiltroGlobal& d) {
                d.MemoWhere->setText("1 = 1");
                d.B_OK->click();
            });
            EXPECT_NO_THROW(lista.B_Filtro->click()) << l.classe;
            EXPECT_TRUE(lista.MainTableFiltro->active()) << l.classe;
            EXPECT_EQ(lista.MainTableFiltro->recordCount(), antes) << l.classe;
            // The equal count alone would also fit a filter that was ignored; finding the
            // condition in the query's text shows that it was applied.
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
        // The criterion is built on the list's first field, whatever it is called, so the test
        // does not depend on a column name.
        const std::string campo = lista.MainTable->fieldNames().at(0);
        ui.onModal<TF_FiltroGlobal2>([campo](TF_FiltroGlobal2& d) {
            d.DBNavigator1Insert->click();
            d.Q_Criterio->fieldByName("CAMPO").setString(campo);
            // NULO takes no value and becomes IS NULL in the search. The first field is filled in
            // each demo order, so no row remains.
            d.Q_Criterio->fieldByName("OPERADOR").setString("NULO");
            // The criteria row must be posted before B_OK is clicked; until then it is only an
            // insert in progress.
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

// "Devolução de Produtos": the clerk types the order whose billed goods come back and how many
// of each; "Assistente" hands that return to the library's wizard (whose "Baixa Título" opens the
// settlement of the client's titles); a number of no order is refused.
TEST_F(MenuListas, TheReturnWizardOpensFromTheReturnWindowOnTheTypedOrder) {
    host::completaStandIn(mem.connection());
    host::semeiaDemo(mem.connection());
    // The seeds run in the order listed, the returns last, after the orders, invoices and titles.
    for (auto semeia : {standin::seedDemo, standin::seedDemoEDoc, standin::seedDemoNotasFaturadas, standin::seedDemoReceber,
                        standin::seedDemoDevolucao})
        semeia(mem.connection());
    mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    mem.connection().commit();
    // The clerk types the order's number, while the checks below use its internal key 10211.
    // Reading the number here ties the two together, and at(0) throws if the demo order is absent.
    const std::string numero =
        data::valueAsString(mem.query("SELECT NUMERO_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10211").rows.at(0).at(0));
    host::TF_MenuHost menu(nullptr, host::entradasMenu([] {}));
    bool assistente = false;
    // Takes copies of the context while the wizard is up, because F_DevolucaoMercadoria is null
    // again by the time the values are checked.
    ContextoDevolucao visto;
    ui.onModal<host::TF_DevolucaoMercadoria>([&](host::TF_DevolucaoMercadoria& d) {
        EXPECT_EQ(d.caption(), "Devolução de Produtos");
        d.E_Pedido->setFocus();
        d.E_Pedido->setText("999999");
        ui.answerNext("Pedido 999999 não encontrado!", ui::Result_OK);
        // Leaving the field with Tab starts the search for the order. A refused number keeps the
        // focus in the field, so the clerk can type again.
        d.sendKey(ui::key::Tab);
        EXPECT_TRUE(d.E_Pedido->focused());
        d.E_Pedido->setText(numero);
        d.sendKey(ui::key::Tab);
        ASSERT_FALSE(d.Q_WorkItemPedido.isEmpty());
        EXPECT_NE(d.L_Cliente->caption().find("201 - "), std::string::npos) << d.L_Cliente->caption();
        // two of the first item come back
        d.Q_WorkItemPedido.first();
        // Kept for the expected total: at 15.00 a unit, two units must reach the wizard as 30.00.
        const double unitario = d.Q_WorkItemPedido.fieldByName("VALOR_UNITARIO").asFloat();
        for (d.Q_WorkItemPedido.first(); !d.Q_WorkItemPedido.eof(); d.Q_WorkItemPedido.next()) {
            d.Q_WorkItemPedido.edit();
            // recNo counts from 1, so the first item gets 2 and the others 0.
            d.Q_WorkItemPedido.fieldByName("QUANTIDADE").setFloat(d.Q_WorkItemPedido.recNo() == 1 ? 2 : 0);
            d.Q_WorkItemPedido.post();
        }
        ui.onModal<TF_DevolucaoMercadoriaAssistente>([&](TF_DevolucaoMercadoriaAssistente& a) {
            assistente = true;
            ASSERT_NE(F_DevolucaoMercadoria, nullptr);
            visto.sequencial_pedido = F_DevolucaoMercadoria->sequencial_pedido;
            visto.sequencial_nota_saida = F_DevolucaoMercadoria->sequencial_nota_saida;
            visto.codigo_cliente = F_DevolucaoMercadoria->codigo_cliente;
            visto.valor_devolucao = F_DevolucaoMercadoria->valor_devolucao;
            visto.tipo_operacao = F_DevolucaoMercadoria->tipo_operacao;
            // Only the item with a quantity is handed over; those set to 0 are left out.
            EXPECT_EQ(F_DevolucaoMercadoria->Q_WorkItemPedido->recordCount(), 1);
            EXPECT_DOUBLE_EQ(visto.valor_devolucao, 2 * unitario);
            a.setModalResult(ui::Result_Cancel);
        });
        d.B_Assistente->click();
        d.setModalResult(ui::Result_Cancel);
    });
    EXPECT_TRUE(menu.item("Devolução de Produtos")->userClick());
    EXPECT_TRUE(assistente);
    EXPECT_EQ(visto.sequencial_pedido, 10211);
    EXPECT_EQ(visto.sequencial_nota_saida, 10211);
    EXPECT_EQ(visto.codigo_cliente, 201);
    EXPECT_EQ(visto.tipo_operacao, 0);   // "Devolução"
    EXPECT_EQ(F_DevolucaoMercadoria, nullptr);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}
