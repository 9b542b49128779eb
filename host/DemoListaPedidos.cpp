/*
 * Walks the order list through printing, typing a new order, checking that it is listed, and
 * previewing. Each step casts the form it is given to the window class it expects and does nothing
 * on another class. Windows that a click opens are handled by callbacks registered under their
 * class name, so registration has to come before the click. Searches repeat one sequence: period
 * index, the combo's close-up handler, then Localiza.
 */
#include "host/DemoListaPedidos.h"

#include "framework/bases/U_Preview.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Form.h"

namespace host {

void mostraListaPedidos() {
    ui::Released<TF_DigitacaoPedido> lista(new TF_DigitacaoPedido(nullptr));
    lista->showModal();
}

void imprimePedidoDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_DigitacaoPedido*>(&f);
    if (!lista) return;
    // The demo orders were issued yesterday.
    ui::runUserAction([lista] {
        lista->ComboPeriodo->setItemIndex(1);
        lista->ComboPeriodoCloseUp();
        lista->Localiza();
    });
    // With no order found the print button is not pressed, so no print window follows.
    if (!lista->MainTable->active() || lista->MainTable->isEmpty()) return;
    ui::runUserAction([lista] { lista->B_Print->click(); });
}

namespace {

// A field typed as the clerk types it: the focus comes in, the text, and the focus goes on.
void digita(ui::Control* campo, const std::string& texto, ui::Control* proximo) {
    // Moving the focus on is what leaves the field; text set without it would stay as if still
    // being typed.
    campo->setFocus();
    campo->setText(texto);
    proximo->setFocus();
}

} // namespace

// The item script and the order script are both registered before B_Novo is clicked. The order
// window is then registered a second time, with a script that closes the order, before B_Altera is
// clicked.
void digitaPedidoNovoDemo(ui::Form& f,
                          const std::function<void(const std::string&, std::function<void(ui::Form&)>)>& roteiro,
                          const std::function<void(ui::ModalResult)>& respondeProxima) {
    auto* lista = dynamic_cast<TF_DigitacaoPedido*>(&f);
    if (!lista) return;
    ui::runUserAction([lista] {
        lista->ComboPeriodo->setItemIndex(0);   // "Hoje"
        lista->ComboPeriodoCloseUp();
        lista->Localiza();
    });
    roteiro("TF_DigitacaoPedidoDetalheProduto", [](ui::Form& e) {
        auto* itens = dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(&e);
        if (!itens) return;
        for (const char* produto : {"3001", "3002"})
            ui::runUserAction([itens, produto] {
                digita(itens->DBEdit1, produto, itens->DBEdit2);
                // The last digit picks the quantity: "3001" has '1' at index 3 and gets 100,
                // "3002" gets 50.
                digita(itens->DBEdit2, produto[3] == '1' ? "100" : "50", itens->DBEdit3);
                itens->DBEdit1->setFocus();   // past the table's price: the item is stored, the next begins
            });
        ui::runUserAction([itens] { itens->B_Sair->click(); });
    });
    // The answer callback is captured by copy, so the stored script does not depend on this
    // function's reference parameter.
    roteiro("TF_DigitacaoPedidoDetalhe", [respondeProxima](ui::Form& d) {
        auto* w = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(&d);
        if (!w) return;
        ui::runUserAction([w] {
            digita(w->DBEdit1, "1", w->DBEdit4);
            digita(w->DBEdit4, "1021", w->DBEdit11);
            w->CheckBox1->click();   // "Data Entrega": tomorrow
            // Date values count in days, so adding 1 gives tomorrow at midnight. It goes straight
            // into the dataset field, after the checkbox click.
            w->MainTable->fieldByName("DATA_ENTREGA").setDateTime(rtl::DateTime(rtl::date().value + 1));
            w->AdrockDBDateTimeEdit1->setFocus();
            digita(w->DBEdit11, "1", w->CheckBox1);      // the header settled: the item window
        });
        // Set before the click on B_Grava, because the question comes up while that click is still
        // running.
        respondeProxima(ui::Result_No);               // "Fechar o pedido?": stored open
        ui::runUserAction([w] { w->B_Grava->click(); });
    });
    ui::runUserAction([lista] { lista->B_Novo->click(); });
    roteiro("TF_DigitacaoPedidoDetalhe", [](ui::Form& d) {
        if (auto* w = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(&d)) ui::runUserAction([w] { w->B_FecharPedido->click(); });
    });
    ui::runUserAction([lista] { lista->B_Altera->click(); });
}

void mostraPedidoNovoDemo(ui::Form& f, const std::function<void(const std::string&)>& falha) {
    auto* lista = dynamic_cast<TF_DigitacaoPedido*>(&f);
    if (!lista) return;
    data::Query novo;
    novo.sql = {"SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO",
                " WHERE USUARIO_DIGITACAO = 'DEMO' AND DATA_EMISSAO = TRUNC(SYSDATE)"};
    // The highest number issued today by user DEMO is taken as the new order. The aggregate
    // returns one row even without a match, so field 0 can be read and is null when there is no
    // such order.
    novo.open();
    const data::Value pedido = novo.fields().at(0)->value();
    novo.close();
    ui::runUserAction([lista] {
        lista->ComboPeriodo->setItemIndex(0);   // "Hoje"
        lista->ComboPeriodoCloseUp();
        lista->Localiza();
    });
    // A null number, a closed list and an order missing from today's search all end in the same
    // failure report.
    if (pedido.isNull() || !lista->MainTable->active() || !lista->MainTable->locate("SEQUENCIAL_PEDIDO", pedido))
        falha("o pedido novo não aparece na lista de pedidos reaberta");
}

void visualizaPedidosDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_DigitacaoPedidoParametroRelatorio*>(&f);
    if (!w) return;
    ui::runUserAction([w] { w->B_Visualiza->click(); });
}

void produzVisualizacao(ui::Form& f, const std::string& pdf) {
    auto* p = dynamic_cast<TF_Preview*>(&f);
    if (!p) return;
    ui::runUserAction([p, &pdf] {
        // The report is produced before it is exported; with an empty path it is only produced and
        // no PDF is written.
        p->ProduzRelatorio();
        if (!pdf.empty()) p->ExportaPDF(pdf);
    });
}

} // namespace host
