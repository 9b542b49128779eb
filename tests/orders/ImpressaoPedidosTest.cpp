// Printing orders from the list: which orders print, the layouts' page formats, the unit
// price decimals, the divergence note, the model-B lock and the dot-matrix printout.
#include "framework/bases/U_Preview.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "tests/orders/Fixture.h"

namespace {

class ImpressaoPedidos : public Pedidos {
protected:
    ImpressaoPedidos() { ui.acknowledgeOkBoxes(); }

    // The list on the orders, `atual` the current one, `marcados` ticked to print.
    void lista(int atual, std::initializer_list<int> marcados = {}) {
        Pedidos::lista = new TF_DigitacaoPedido(nullptr);
        Pedidos::lista->show();
        data::Query& q = *Pedidos::lista->MainTable;
        for (int m : marcados) {
            ASSERT_TRUE(q.locate("SEQUENCIAL_PEDIDO", data::Value(m)));
            q.edit();
            q.fieldByName("SELECIONA").setInteger(1);
            q.post();
        }
        ASSERT_TRUE(q.locate("SEQUENCIAL_PEDIDO", data::Value(atual)));
    }
    // Prints through the list: the grid's listing is closed, then the print window runs `acao`.
    void imprime(std::function<void(TF_DigitacaoPedidoParametroRelatorio&)> acao) {
        ui.onModal<TF_Preview>([](TF_Preview& p) { p.B_Sair->click(); });   // the list's own listing
        ui.onModal<TF_DigitacaoPedidoParametroRelatorio>([acao](TF_DigitacaoPedidoParametroRelatorio& w) {
            acao(w);
            w.B_Sair->click();
        });
        Pedidos::lista->B_Print->click();
        EXPECT_TRUE(ui.scriptDone());
    }
    // The report the preview button shows, as pages.
    report::Document previa(TF_DigitacaoPedidoParametroRelatorio& w) {
        report::Document doc;
        ui.onModal<TF_Preview>([&doc](TF_Preview& p) {
            p.ProduzRelatorio();
            doc = *p.Documento();
            p.B_Sair->click();
        });
        w.B_Visualiza->click();
        return doc;
    }
    static int paginaCom(const report::Document& d, const std::string& texto) {
        for (const auto& p : d.pages)
            for (const auto& e : p.elements)
                if (e.item == "NUMERO_PEDIDO" && e.text == texto) return p.number;
        return 0;
    }
};

TEST_F(ImpressaoPedidos, WithNoRowTickedTheCurrentOrderPrintsAlone) {
    pedido(1);
    pedido(2);
    lista(2);
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        EXPECT_EQ(w.Label2->caption(), "FRIGORIFICO UM");
        report::Document d = previa(w);
        EXPECT_EQ(paginaCom(d, "2"), 1);
        EXPECT_EQ(paginaCom(d, "1"), 0);
        EXPECT_TRUE(d.pages[0].contains("Pedidos de Venda"));
        EXPECT_TRUE(d.pages[0].contains("VARQUEL Software"));
        EXPECT_TRUE(d.pages[0].contains("11.222.333/0001-81"));   // the company's CNPJ, masked
    });
}

TEST_F(ImpressaoPedidos, TwoPerPagePutsTheThirdOrderOnPageTwo) {
    for (int p : {1, 2, 3}) pedido(p);
    lista(1, {1, 2, 3});
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        w.RadioGroup2->setItemIndex(2);
        for (int layout : {0, 2}) {
            SCOPED_TRACE(layout);
            w.RadioGroup1->setItemIndex(layout);
            report::Document d = previa(w);
            EXPECT_EQ(paginaCom(d, "1"), 1);
            EXPECT_EQ(paginaCom(d, "2"), 1);
            EXPECT_EQ(paginaCom(d, "3"), 2);
        }
        w.RadioGroup2->setItemIndex(1);
        report::Document d = previa(w);
        EXPECT_EQ(paginaCom(d, "2"), 2);
        EXPECT_EQ(paginaCom(d, "3"), 3);
    });
}

TEST_F(ImpressaoPedidos, AFourDecimalPriceWidensEveryPriceOfItsOrderAndAMissingIcmsRuleIsMarked) {
    pedido(1, 2);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 1.2345 WHERE SEQUENCIAL_ITEM_PEDIDO = 101");
    lista(1);
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        report::Document d = previa(w);
        std::vector<std::string> precos;
        for (const auto& e : d.pages[0].elements)
            if (e.item == "VALOR_UNITARIO" && e.band == "ppDetailItens") precos.push_back(e.text);
        EXPECT_EQ(precos, (std::vector<std::string>{"1,2345", "5,0000"}));
        // No ICMS group rule for the product: "*" in "Div" and the note under the order.
        EXPECT_TRUE(d.pages[0].contains("* Divergência: Favor Verificar !"));
    });
}

TEST_F(ImpressaoPedidos, WithAnIcmsRuleThereIsNoDivergenceAndTheTaxesPrint) {
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (1, 'CARNES')");
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO,"
         " SEQUENCIAL_CATEGORIA_PEDIDO, ALIQUOTA) VALUES (1, 1, 3, 1, 12)");
    exec("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 1");
    exec("UPDATE KALDO_VEN.PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B'");
    pedido(1);
    pedido(2);
    lista(1, {1, 2});
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        // Model B: layout and page format fixed, one order per page.
        EXPECT_FALSE(w.RadioGroup1->enabled());
        EXPECT_FALSE(w.RadioGroup2->enabled());
        EXPECT_EQ(w.RadioGroup2->itemIndex(), 1);
        report::Document d = previa(w);
        EXPECT_EQ(paginaCom(d, "2"), 2);
        EXPECT_FALSE(d.pages[0].contains("Divergência"));
        EXPECT_TRUE(d.pages[0].contains("12,00"));      // ICMS (%)
        EXPECT_TRUE(d.pages[0].contains("Usuário: "));
    });
}

TEST_F(ImpressaoPedidos, OnlyNotPrintedKeepsTheOrdersMarkedZero) {
    for (int p : {1, 2, 3, 4}) pedido(p);
    exec("UPDATE KALDO_VEN.PEDIDO SET IMPRESSO = 0 WHERE SEQUENCIAL_PEDIDO = 1");
    exec("UPDATE KALDO_VEN.PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = 2");
    exec("UPDATE KALDO_VEN.PEDIDO SET IMPRESSO = NULL WHERE SEQUENCIAL_PEDIDO = 3");
    lista(1, {1, 2, 3, 4});
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        w.RadioGroup1->setItemIndex(2);
        w.CheckBox2->setChecked(true);
        report::Document d = previa(w);
        EXPECT_EQ(paginaCom(d, "1"), 1);
        EXPECT_EQ(paginaCom(d, "2"), 0);
        EXPECT_EQ(paginaCom(d, "3"), 0);   // never marked: not an order with IMPRESSO 0
        EXPECT_NE(paginaCom(d, "4"), 0);   // a new order is not printed yet
    });
}

TEST_F(ImpressaoPedidos, TheDotMatrixLayoutRefusesContinuousPages) {
    pedido(1);
    lista(1);
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        w.RadioGroup1->setItemIndex(1);
        EXPECT_EQ(w.RadioGroup2->itemIndex(), 2);
        w.RadioGroup2->setItemIndex(0);
        EXPECT_EQ(ui.lastMessage()->text, "Opção não permitida para \"Venda (Matricial)\"");
        EXPECT_EQ(w.RadioGroup2->itemIndex(), 2);
        EXPECT_FALSE(w.CheckBox2->enabled());
        w.RadioGroup1->setItemIndex(2);
        EXPECT_TRUE(w.CheckBox2->enabled());
    });
}

TEST_F(ImpressaoPedidos, TheDotMatrixPrintoutPutsTwoOrdersOnASheet) {
    exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = 'CENTRO', FONE = '1133334444',"
         " CIDADE = 'SAO PAULO'");
    exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_UNIDADE_PESO = 'KG'");
    pedido(1);
    pedido(2);
    lista(1, {1, 2});
    imprime([&](TF_DigitacaoPedidoParametroRelatorio& w) {
        w.RadioGroup1->setItemIndex(1);
        w.B_Visualiza->click();
        const print::Job& job = w.Matricial.lastJob();
        ASSERT_EQ(job.pages.size(), 1u);
        auto g = job.pages[0].grid();
        auto linha = [](std::string esquerda, const std::string& direita) {
            esquerda.resize(80 - direita.size(), ' ');
            return esquerda + direita;
        };
        EXPECT_EQ(g[1], linha(" PEDIDO 1", "DATA 12/06/2024"));
        EXPECT_EQ(g[2], std::string(80, '-'));
        EXPECT_EQ(g[5].substr(0, 24), " CIDADE     SAO PAULO-SP");
        EXPECT_EQ(g[8].substr(0, 20), " PRODUTO DESCRIÇÃO");
        // Code at 2, name at 10, unit at 52, quantity at 60, price ending at 80.
        std::string item = " 100     PICANHA";
        item.resize(51, ' ');
        item += "KG";
        item.resize(59, ' ');
        EXPECT_EQ(g[10], linha(item + "10,00", "5,00"));
        EXPECT_EQ(g[28], "  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
        EXPECT_EQ(g[35].substr(0, 9), " PEDIDO 2");
    });
}

} // namespace
