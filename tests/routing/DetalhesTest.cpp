// The route details of an import and cross docking of its load lists.
#include "Fixture.h"

#include "routing/U_RoteirizadosDetalhes.h"

// Seeds one import with two load lists, opens its details window and checks the listing, the cross
// docking switches and the loading order they rewrite. The constructor writes all rows first, then
// searches in the main window and runs the details window's create and show events by hand, so a
// test starts with d ready. Actions go through d, and the results are read back from the tables
// with ordens() and crossDocking(). List 1 is free to change, while list 2 counts as started and
// serves as the counterexample.
class Detalhes : public Roteirizacao {
protected:
    Detalhes() {
        parametro("ROTEIRIZACAO_CROSSDOCKING", data::Value(1));
        cliente({.codigo = 100});
        exec("INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, "
             "SITUACAO) VALUES (9, 1, :d, 'F')",
             binds({{"d", rtl::DateTime::encode(2024, 6, 12, 9, 0)}}));
        veiculo(7, "ABC1234");
        for (int r : {1, 2})
            exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, CODIGO_VEICULO, DATA_SAIDA) "
                 "VALUES (:r, 1, 7, :d)",
                 binds({{"r", r}, {"d", rtl::DateTime::encode(2024, 6, 12, 14, 45)}}));
        int ordem = 0;
        for (int p : {801, 802, 803, 804}) {
            pedido({.seq = p});
            const int romaneio = p == 804 ? 2 : 1;
            // The braced list is evaluated left to right, so ++ordem runs before 4 - ordem: order
            // 801 gets delivery 1 and loading 3, 802 gets 2 and 2, 803 gets 3 and 1, and 804 gets
            // 4 and 0.
            exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :r, ORDEM_ENTREGA = :o, ORDEM_CARREGAMENTO = :c "
                 "WHERE SEQUENCIAL_PEDIDO = :p",
                 binds({{"r", romaneio}, {"o", ++ordem}, {"c", 4 - ordem}, {"p", p}}));
            exec("INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                 "ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_PEDIDO) VALUES (:p, 9, :p)",
                 binds({{"p", p}}));
        }
        // Loading of load list 2 has started.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 8040)");
        janela().B_LocalizarClick();
        d = janela().F_RoteirizadosDetalhes;
        d->dsrRetorno = janela().dsrRetorno;
        d->created();
        d->onShow();
    }

    // Lists the loading orders by order number, not by loading position, so "3 2 1 " means 801
    // loads third and 803 first. The trailing space is part of the result.
    std::string ordens(int romaneio) {
        std::string r;
        for (auto& l : linhas("SELECT ORDEM_CARREGAMENTO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = " +
                              std::to_string(romaneio) + " ORDER BY SEQUENCIAL_PEDIDO"))
            r += l[0] + " ";
        return r;
    }
    // A NULL flag reads as off, so a list never switched counts as false.
    bool crossDocking(int romaneio) {
        return valor("SELECT NVL(CROSS_DOCKING, 0) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                     std::to_string(romaneio)) == "1";
    }

    TF_RoteirizadosDetalhes* d = nullptr;
};

TEST_F(Detalhes, ShowsTheLoadListsOfTheImportWithTheirOrdersInLoadingOrder) {
    EXPECT_EQ(d->caption(), "Pedidos Detalhes");
    EXPECT_EQ(d->lblRetorno->caption(), "Retorno: 9");
    EXPECT_EQ(d->qryRomaneios->recordCount(), 2);
    d->qryRomaneios->first();
    EXPECT_EQ(d->qryRomaneios->fieldByName("NUMERO_PLACA").asString(), "ABC1234");
    EXPECT_EQ(d->qryRomaneios->fieldByName("HORA_SAIDA").asString(), "14:45");
    std::vector<std::string> pedidos;
    for (d->qryPedidos->first(); !d->qryPedidos->eof(); d->qryPedidos->next())
        pedidos.push_back(d->qryPedidos->fieldByName("SEQUENCIAL_PEDIDO").asString());
    // Sorted by load list first: 803, 802 and 801 carry loading orders 1, 2 and 3, and 804 comes
    // last although its loading order is 0.
    EXPECT_EQ(pedidos, (std::vector<std::string>{"803", "802", "801", "804"}));
    EXPECT_DOUBLE_EQ(d->qryPedidos->fieldByName("VALOR").asFloat(), 306);
    EXPECT_TRUE(d->cxGridRomaneiosDBTV->columnByFieldName("CROSS_DOCKING")->visible);
    EXPECT_FALSE(d->cxGridRomaneiosDBTV->columnByFieldName("ID_INTEGRACAO_RAVEX")->visible);
    EXPECT_TRUE(d->pnlBotoes->visible());
}

TEST_F(Detalhes, CrossDockingOnCopiesTheDeliveryOrderAndOffReversesIt) {
    EXPECT_EQ(ordens(1), "3 2 1 ");
    d->ativarCrossDocking(1);
    EXPECT_EQ(ordens(1), "1 2 3 ");
    EXPECT_TRUE(crossDocking(1));
    d->desativarCrossDocking(1);
    EXPECT_EQ(ordens(1), "3 2 1 ");
    EXPECT_FALSE(crossDocking(1));
}

TEST_F(Detalhes, TheSelectionButtonsSkipStartedLoadListsAndThoseAlreadySet) {
    d->marcarCrossDocking(1);
    EXPECT_TRUE(crossDocking(1));
    EXPECT_FALSE(crossDocking(2));   // loading started
    EXPECT_EQ(ordens(1), "1 2 3 ");
    d->marcarCrossDocking(0);
    EXPECT_EQ(ordens(1), "3 2 1 ");
    // Clearing again changes nothing: the loading order is not reversed once more.
    d->marcarCrossDocking(0);
    EXPECT_EQ(ordens(1), "3 2 1 ");
    // List 1 is off here, so inverting turns it on and copies the delivery order; list 2 keeps its
    // 0 because its loading has started.
    d->inverterCrossDocking();
    EXPECT_EQ(ordens(1), "1 2 3 ");
    EXPECT_EQ(ordens(2), "0 ");
}

TEST_F(Detalhes, ALoadListWithLoadingStartedCannotBeTicked) {
    auto* coluna = d->cxGridRomaneiosDBTV->columnByFieldName("CROSS_DOCKING");
    ui.acknowledgeOkBoxes();
    // Row 1 is load list 2, whose item 8040 belongs to a started loading; row 0 is list 1.
    ui::runUserAction([&] { d->cxGridRomaneiosDBTV->clickCell(1, coluna); });
    EXPECT_EQ(ui.lastMessage()->text, "Não é possível selecionar um Romaneio com o carregamento já iniciado!");
    d->qryRomaneios->locate("SEQUENCIAL_ROMANEIO", data::Value(2));
    EXPECT_EQ(d->qryRomaneios->fieldByName("CROSS_DOCKING").asInteger(), 0);
    EXPECT_FALSE(crossDocking(2));
    // Ticking a list whose loading has not started switches it on.
    ui::runUserAction([&] { d->cxGridRomaneiosDBTV->clickCell(0, coluna); });
    EXPECT_TRUE(crossDocking(1));
}

TEST_F(Detalhes, WithoutCrossDockingTheWindowOnlyShows) {
    parametro("ROTEIRIZACAO_CROSSDOCKING", data::Value(0));
    // The window was opened with the parameter at 1, so the parameters are opened again and the
    // show event repeated before the check.
    janela().AbreParametros();
    d->onShow();
    EXPECT_FALSE(d->cxGridRomaneiosDBTV->columnByFieldName("CROSS_DOCKING")->visible);
    EXPECT_FALSE(d->pnlBotoes->visible());
}
