// A clerk types a new order from the order list on the demo database, reopens and closes it,
// and opens the demo's orders, in the windows drawn by the Qt renderer offscreen and driven
// with real keys and clicks. With BRENVO_TELAS set to a folder, the pictures are written there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "host/Seed.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/qt/QtDriver.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/CabecalhosQt.h"
#include "tests/support/StandInTest.h"

namespace {

using data::Value;

class EstradaPedido : public StandInTest {
protected:
    EstradaPedido() {
        auto& c = mem.connection();
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 9, 30)));   // a Wednesday
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 9, 30));
        host::completaStandIn(c);
        host::semeiaDemo(c);
        // the host's demo rows, in its order
        for (auto semeia : {standin::seedDemo, standin::seedDemoEDoc, standin::seedDemoNotasFaturadas,
                            standin::seedDemoNotasEntrada, standin::seedDemoImportacao, standin::seedDemoCadastroFiscal,
                            standin::seedDemoMotivosCancelamento, standin::seedDemoPagar, standin::seedDemoReceber,
                            standin::seedDemoBoletoLista, standin::seedDemoInstrucoes, standin::seedDemoDocumentos,
                            standin::seedDemoFrete, standin::seedDemoDevolucao, standin::seedDemoEstrada})
            semeia(c);
        // the route planner's layout: a new order needs its delivery date before its items
        standin::seedDemoRoteirizacao(c, std::filesystem::temp_directory_path().string());
        standin::advanceSequences(c);
        mem.session().setUser("DEMO", 100);
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        c.commit();
        respondeJanelas();
        lista = new TF_DigitacaoPedido(nullptr);
        lista->show();
        qt.sync();
    }
    ~EstradaPedido() override {
        lista->release();
        qt.sync();
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        rtl::clearNow();
    }
    template <class T> T* widget(ui::Control* c) { return qobject_cast<T*>(qt.widgetOf(c)); }
    QLineEdit* linha(ui::Control* c) {
        QWidget* e = qt.widgetOf(c);
        auto* le = qobject_cast<QLineEdit*>(e);
        return le ? le : e->findChild<QLineEdit*>();
    }
    // Keys into an edit, then Tab to leave it.
    void digita(ui::Control* c, const QString& texto) {
        QLineEdit* le = linha(c);
        ASSERT_NE(le, nullptr) << c->name();
        le->setFocus();
        le->selectAll();
        QTest::keyClicks(le, texto);
        QTest::keyClick(le, Qt::Key_Tab);
        qt.sync();
    }
    void tecla(ui::Control* c, Qt::Key k) {
        QTest::keyClick(linha(c), k);
        qt.sync();
    }
    void clica(ui::Control* c) {
        QTest::mouseClick(widget<QAbstractButton>(c), Qt::LeftButton);
        qt.sync();
    }
    void foto(ui::Form& f, const char* nome) {
        if (const char* pasta = std::getenv("BRENVO_TELAS")) {
            EXPECT_TRUE(qt.screenshot(f, std::string(pasta) + "/" + nome + ".png"));
        }
    }
    // Every dialog that opens: message boxes are noted and answered by `respostas` (else by
    // their first button), windows by the next step given for their caption (else closed).
    void respondeJanelas() {
        qt.onNextDialog([this](QWidget* d) {
            respondeJanelas();
            if (auto* box = qobject_cast<QMessageBox*>(d)) {
                const std::string t = box->text().toStdString();
                mensagens.push_back(t);
                auto r = respostas.find(t);
                for (QAbstractButton* b : box->buttons())
                    if (r != respostas.end() && b->text().remove('&').toStdString() == r->second) {
                        b->click();
                        return;
                    }
                box->buttons().front()->click();
                return;
            }
            auto it = roteiros.find(d->windowTitle().toStdString());
            if (it == roteiros.end() || it->second.empty()) {
                d->close();
                return;
            }
            auto passo = it->second.front();
            it->second.erase(it->second.begin());
            passo(d);
        });
    }
    void digitaCabecalho(TF_DigitacaoPedidoDetalhe& w, std::function<void(TF_DigitacaoPedidoDetalheProduto&)> itens);
    void roteiro(const std::string& titulo, std::function<void(QWidget*)> passo) {
        roteiros[titulo].push_back(std::move(passo));
    }
    // The order window the list opened.
    TF_DigitacaoPedidoDetalhe& janela() {
        for (ui::Component* c : lista->components())
            if (auto* x = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(c)) return *x;
        throw std::logic_error("a janela do pedido não abriu");
    }
    // The lookup that opens next takes the row whose column 2 reads `texto`.
    void escolhe(const std::string& texto) {
        roteiro("Pesquisa", [this, texto](QWidget*) {
            data::Query& q = *F_PesquisaGlobal5->Query;
            for (q.first(); !q.eof() && q.fields().at(1)->asString() != texto;) q.next();
            EXPECT_FALSE(q.eof()) << texto;
            clica(F_PesquisaGlobal5->B_OK);
        });
    }
    // When the window is still up once the step's loop goes on, it could not be left: its
    // changes are dropped so that it closes, and the test is told.
    void confereQueFechou(QWidget* d, TF_DigitacaoPedidoDetalhe& w) {
        QTimer::singleShot(0, qApp, [this, p = QPointer<QWidget>(d), &w] {
            if (!p || !p->isVisible()) return;
            presa = true;
            w.MainTable->cancel();
            p->close();
        });
    }
    // "Sair" on the order window, its changes not saved; the window must close.
    void saiSemGravar(QWidget* d, TF_DigitacaoPedidoDetalhe& w) {
        respostas["Dados alterados. Deseja gravar o registro?"] = "Não";
        clica(w.B_Sair);
        confereQueFechou(d, w);
    }
    std::string pedidoNovo() {
        return valor("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE USUARIO_DIGITACAO = 'DEMO' "
                     "AND DATA_EMISSAO = TRUNC(SYSDATE) AND CODIGO_CLIENTE = 201");
    }

    qt::QtDriver qt;
    TF_DigitacaoPedido* lista = nullptr;
    std::vector<std::string> mensagens;
    std::map<std::string, std::string> respostas;
    std::map<std::string, std::vector<std::function<void(QWidget*)>>> roteiros;
    bool presa = false;
};

// The agent and the client typed as the list shows them, the terms their registry gives, the
// species typed; the item window opens by itself, two products priced from the agent's table;
// "Grava" stores the order open; "Altera" reopens it and "Fechar" closes it.
TEST_F(EstradaPedido, ANewOrderIsTypedFromZeroSavedReopenedAndClosed) {
    const std::string antes = pedidoNovo();
    roteiro("Detalhe Pedido", [&](QWidget*) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        data::Query& q = *w.MainTable;
        digita(w.DBEdit1, "1");
        EXPECT_EQ(q.fieldByName("NOME_FANTASIA_REPRESENTANTE").asString(), "Carlos Vendas");
        digita(w.DBEdit4, "1021");
        EXPECT_EQ(q.fieldByName("CODIGO_CLIENTE").asString(), "201");
        EXPECT_EQ(q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asString(), "1");
        EXPECT_EQ(q.fieldByName("NUMERO_TABELA").asString(), "1");
        EXPECT_EQ(q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString(), "3060");
        // the category's "..." lists the agent's categories
        escolhe("Venda mercado interno");
        clica(w.B_Categoria);
        roteiro("Detalhe Itens", [&](QWidget*) {
            TF_DigitacaoPedidoDetalheProduto* e = nullptr;
            for (ui::Component* c : w.components())
                if (auto* x = dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(c)) e = x;
            ASSERT_NE(e, nullptr);
            for (auto [produto, quantidade] : {std::pair{"3001", "100"}, std::pair{"3002", "50"}}) {
                digita(e->DBEdit1, produto);
                digita(e->DBEdit2, quantidade);
                tecla(e->DBEdit3, Qt::Key_Return);   // past the table's price: the item is stored, the next begins
            }
            foto(*e, "TF_DigitacaoPedidoDetalheProduto-novo");
            EXPECT_EQ(cabecalhosCrus(qt, *e), std::vector<std::string>{});
            clica(e->B_Sair);
        });
        clica(w.CheckBox1);                         // "Data Entrega"
        digita(w.AdrockDBDateTimeEdit1, "13062024");
        EXPECT_EQ(q.fieldByName("DATA_ENTREGA").asString(), "13/06/2024");
        digita(w.DBEdit11, "1");                     // the last term settled: the items
        EXPECT_EQ(w.Q_Item_Pedido->recordCount(), 2);
        foto(w, "TF_DigitacaoPedidoDetalhe-novo");
        EXPECT_EQ(cabecalhosCrus(qt, w), std::vector<std::string>{});
        respostas["Fechar o pedido?"] = "Não";
        clica(w.B_Grava);
    });
    clica(lista->B_Novo);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Fechar o pedido?"});
    const std::string pedido = pedidoNovo();
    ASSERT_NE(pedido, antes);
    EXPECT_EQ(linhas("SELECT CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO, "
                     "SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, FECHADO FROM KALDO_VEN.PEDIDO "
                     "WHERE SEQUENCIAL_PEDIDO = " + pedido),
              (std::vector<std::vector<std::string>>{{"1", "1", "1", "1", "1", "0"}}));
    // the table's prices (its minimum where it has one)
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO FROM KALDO_VEN.ITEM_PEDIDO "
                     "WHERE SEQUENCIAL_PEDIDO = " + pedido + " ORDER BY SEQUENCIAL_PRODUTO"),
              (std::vector<std::vector<std::string>>{{"301", "100", "23,5"}, {"302", "50", "49,9"}}));
    // the list shows the new order, which "Altera" reopens
    ASSERT_EQ(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asString(), pedido);
    foto(*lista, "TF_DigitacaoPedido-novo");
    mensagens.clear();
    roteiro("Detalhe Pedido", [&](QWidget*) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        EXPECT_EQ(w.Q_Item_Pedido->recordCount(), 2);
        EXPECT_EQ(w.B_FecharPedido->caption(), "&Fechar");
        clica(w.B_FecharPedido);
    });
    clica(lista->B_Altera);
    EXPECT_EQ(mensagens, std::vector<std::string>{});
    EXPECT_EQ(valor("SELECT FECHADO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + pedido), "1");
    EXPECT_FALSE(db.inTransaction());
}

// A client code no client has is said to be unknown, not to lack a sales region.
TEST_F(EstradaPedido, AClientCodeOfNoClientIsRefusedAsUnknown) {
    for (bool agenteAntes : {false, true}) {
        SCOPED_TRACE(agenteAntes ? "the agent typed first" : "the client alone");
        mensagens.clear();
        roteiro("Detalhe Pedido", [&](QWidget* d) {
            TF_DigitacaoPedidoDetalhe& w = janela();
            if (agenteAntes) digita(w.DBEdit1, "1");
            digita(w.DBEdit4, "9999");
            EXPECT_TRUE(w.DBEdit4->focused());
            saiSemGravar(d, w);
        });
        clica(lista->B_Novo);
        EXPECT_FALSE(presa);
        EXPECT_EQ(mensagens,
                  (std::vector<std::string>{"Cliente não cadastrado!", "Dados alterados. Deseja gravar o registro?"}));
    }
}

// The item window as the header settled opens it: the agent, the client, the delivery date and
// the species typed; `itens` runs in it.
void EstradaPedido::digitaCabecalho(TF_DigitacaoPedidoDetalhe& w, std::function<void(TF_DigitacaoPedidoDetalheProduto&)> itens) {
    digita(w.DBEdit1, "1");
    digita(w.DBEdit4, "1021");
    roteiro("Detalhe Itens", [&w, itens](QWidget*) {
        TF_DigitacaoPedidoDetalheProduto* e = nullptr;
        for (ui::Component* c : w.components())
            if (auto* x = dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(c)) e = x;
        ASSERT_NE(e, nullptr);
        itens(*e);
    });
    clica(w.CheckBox1);
    digita(w.AdrockDBDateTimeEdit1, "13062024");
    digita(w.DBEdit11, "1");
}

// "Grava" in the item window, with the price just typed, stores that item and closes the
// window: the price's own advance does not start an empty item that "Grava" then refuses.
TEST_F(EstradaPedido, GravaStoresTheItemTypedAndClosesTheItemWindow) {
    roteiro("Detalhe Pedido", [&](QWidget* d) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        bool fechou = false;
        digitaCabecalho(w, [&](TF_DigitacaoPedidoDetalheProduto& e) {
            digita(e.DBEdit1, "3001");
            digita(e.DBEdit2, "100");
            EXPECT_TRUE(e.DBEdit3->focused());
            clica(e.B_Grava);
            qt.sync();
            fechou = e.modalResult() != ui::Result_None;
            if (!fechou) clica(e.B_Sair);
        });
        EXPECT_TRUE(fechou);
        EXPECT_EQ(w.Q_Item_Pedido->recordCount(), 1);
        respostas["Fechar o pedido?"] = "Não";
        clica(w.B_Grava);
        confereQueFechou(d, w);
    });
    clica(lista->B_Novo);
    EXPECT_FALSE(presa);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Fechar o pedido?"});
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                     pedidoNovo()),
              (std::vector<std::vector<std::string>>{{"301", "100"}}));
}

// Numbers read as the clerk reads them while being typed too: the price the product brings, in
// the price edit the focus is in, and the item's total under it ("23500" before), in Brazilian
// thousands and decimals.
TEST_F(EstradaPedido, TheItemsNumbersAreShownFormattedWhileTyped) {
    roteiro("Detalhe Pedido", [&](QWidget* d) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        digitaCabecalho(w, [&](TF_DigitacaoPedidoDetalheProduto& e) {
            digita(e.DBEdit1, "3001");
            digita(e.DBEdit2, "1000");
            ASSERT_TRUE(e.DBEdit3->focused());
            EXPECT_EQ(linha(e.DBEdit3)->text().toStdString(), "23,5000");
            // a new order's items have no row that typed their computed columns: a number
            // written there is a number, and reads as one
            EXPECT_EQ(e.lblTotalItem->caption(), "23.500,00");
            clica(e.B_Sair);
        });
        saiSemGravar(d, w);
    });
    clica(lista->B_Novo);
}

// A product of another price table is refused once, where it is typed, and leaves no empty row
// among the order's items.
TEST_F(EstradaPedido, AProductOfAnotherPriceTableIsRefusedOnceAndLeavesNoRow) {
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA)"
         " VALUES (2, '2', 'TABELA ATACADO', 'UN', 1)");
    exec("INSERT INTO KALDO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (2, 303, 60)");
    exec("DELETE FROM KALDO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = 1 AND SEQUENCIAL_PRODUTO = 303");
    const std::string recusa = "Este produto não pertence à tabela de preço selecionada ! ";
    roteiro("Detalhe Pedido", [&](QWidget* d) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        digitaCabecalho(w, [&](TF_DigitacaoPedidoDetalheProduto& e) {
            for (Qt::Key sai : {Qt::Key_Tab, Qt::Key_Return}) {
                QLineEdit* le = linha(e.DBEdit1);
                le->setFocus();
                QTest::keyClicks(le, "3003");
                QTest::keyClick(le, sai);
                qt.sync();
                EXPECT_TRUE(e.DBEdit1->focused());
                EXPECT_EQ(e.DBEdit1->text(), "");
            }
            EXPECT_EQ(mensagens, (std::vector<std::string>{recusa, recusa}));
            // the clerk types a product of the table: it is the one item
            digita(e.DBEdit1, "3001");
            digita(e.DBEdit2, "5");
            tecla(e.DBEdit3, Qt::Key_Return);
            clica(e.B_Sair);
        });
        EXPECT_EQ(w.Q_Item_Pedido->recordCount(), 1);
        saiSemGravar(d, w);
    });
    clica(lista->B_Novo);
    EXPECT_FALSE(presa);
    EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), recusa), 2);   // once for each product typed
}

// The client taken from its lookup before any agent: the registry finds its agent in the
// clerk's region; the agent then typed by his code is his.
TEST_F(EstradaPedido, TheClientOfTheLookupIsTakenAndThenItsAgent) {
    roteiro("Detalhe Pedido", [&](QWidget* d) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        escolhe("Mercado Central");
        tecla(w.DBEdit4, Qt::Key_F3);
        EXPECT_EQ(w.MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").asString(), "1021");
        EXPECT_EQ(w.MainTable->fieldByName("CODIGO_CLIENTE").asString(), "201");
        digita(w.DBEdit1, "1");
        EXPECT_EQ(w.MainTable->fieldByName("CODIGO_REPRESENTANTE").asString(), "1");
        saiSemGravar(d, w);
    });
    clica(lista->B_Novo);
    EXPECT_FALSE(presa);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
}

// A payment condition the client may not use is refused where it is typed, and again on
// "Sair", which keeps the window up; once the code is cleared, "Sair" asks the close question
// and "Não" lets the clerk out.
TEST_F(EstradaPedido, ARefusedPaymentConditionKeepsTheWindowUpUntilCleared) {
    const std::string recusa = "Esta Condição de Pagamento não é autorizada para este Cliente!";
    roteiro("Detalhe Pedido", [&](QWidget* d) {
        TF_DigitacaoPedidoDetalhe& w = janela();
        digita(w.DBEdit4, "1021");
        digita(w.DBEdit1, "1");
        digita(w.DBEdit3, "1");
        digita(w.DBEdit5, "1");
        digita(w.DBEdit6, "999");
        EXPECT_EQ(mensagens, std::vector<std::string>{recusa});
        clica(w.B_Sair);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(mensagens, (std::vector<std::string>{recusa, recusa}));
        QLineEdit* le = linha(w.DBEdit6);
        le->setFocus();
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Backspace);
        QTest::keyClick(le, Qt::Key_Tab);
        qt.sync();
        saiSemGravar(d, w);
    });
    clica(lista->B_Novo);
    EXPECT_FALSE(presa) << "a janela não deixou o usuário sair";
    EXPECT_EQ(mensagens, (std::vector<std::string>{recusa, recusa, "Dados alterados. Deseja gravar o registro?"}));
}

// The demo's orders open in the window without a refusal, and leaving without a change
// brings the list back with its orders: today's 5002 and 5005, yesterday's 10011.
TEST_F(EstradaPedido, TheDemoOrdersOpenAndLeaveTheListAsItWas) {
    for (int pedido : {5002, 5005, 10011}) {
        SCOPED_TRACE(pedido);
        if (pedido == 10011) {
            lista->ComboPeriodo->setItemIndex(1);   // "Ontem"
            lista->ComboPeriodoCloseUp();
            lista->Localiza();
        }
        const int linhasAntes = lista->MainTable->recordCount();
        ASSERT_TRUE(lista->MainTable->locate("NUMERO_PEDIDO", Value(pedido)));
        bool abriu = false;
        roteiro("Detalhe Pedido", [&](QWidget* d) {
            abriu = true;
            TF_DigitacaoPedidoDetalhe& w = janela();
            if (pedido == 5002) foto(w, "TF_DigitacaoPedidoDetalhe-5002");
            clica(w.B_Sair);
            confereQueFechou(d, w);
        });
        mensagens.clear();
        clica(lista->B_Altera);
        EXPECT_TRUE(abriu);
        EXPECT_FALSE(presa);
        EXPECT_EQ(mensagens, std::vector<std::string>{});
        EXPECT_EQ(lista->MainTable->recordCount(), linhasAntes);
        EXPECT_EQ(lista->MainTable->fieldByName("NUMERO_PEDIDO").asInteger(), pedido);
    }
}

// An order whose billing species its client may not use opens with the refusal and the
// species field open for the clerk to mend it.
TEST_F(EstradaPedido, AnOrderWhoseSpeciesTheClientMayNotUseOpensToBeMended) {
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (102, 2)");
    lista->Localiza();
    ASSERT_TRUE(lista->MainTable->locate("NUMERO_PEDIDO", Value(5005)));
    bool abriu = false, especieAberta = false;
    roteiro("Detalhe Pedido", [&](QWidget* d) {
        abriu = true;
        TF_DigitacaoPedidoDetalhe& w = janela();
        especieAberta = w.DBEdit11->enabled() && !w.DBEdit11->readOnly() && w.DBEdit11->focused();
        clica(w.B_Sair);
        confereQueFechou(d, w);
    });
    clica(lista->B_Altera);
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(especieAberta);
    EXPECT_FALSE(presa);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Essa Espécie Cobrança não é autorizada para este Cliente!"});
}

} // namespace
