// The invoice detail window opened from the billed-invoice window: its totals by branch and
// billing method, the order check of the meat plants, the titles page and the item window.
#include "NotaFaturadaFixture.h"

#include "tests/support/ModoConsulta.h"
#include "billing/U_Faturamento_Nota_Saida.h"
#include "billing/U_Faturamento_Nota_Saida_Item.h"
#include "billing/U_Nota_Fiscal_Cancela.h"
#include "billing/TitulosNotaSaida.h"
#include "platform/data/Field.h"

namespace {

constexpr int FRIGORIFICO = 1021;

class NotaSaidaDetalhe : public NotaFaturadaDemo {
protected:
    // Opens the invoice in the detail window ("&Modifica") and runs `fn` in it; `fn` leaves
    // the window closed.
    void detalhe(long long nota, std::function<void(TF_Faturamento_Nota_Saida&)> fn) {
        auto& w = abre(FRIGORIFICO);
        ASSERT_TRUE(w.Q_Nota_Fiscal.locate("SEQUENCIAL_NOTA_SAIDA", data::Value(nota)));
        ui.onModal<TF_Faturamento_Nota_Saida>([&](TF_Faturamento_Nota_Saida& d) { fn(d); });
        w.b_modifica->setVisible(true);
        w.b_modifica->setEnabled(true);
        w.b_modifica->userClick();
    }
    double numero(const std::string& sql) { return data::valueAsFloat(query(sql).rows.at(0).at(0)); }
    std::string mensagens() const {
        std::string t;
        for (const auto& m : ui.messages()) t += m.text + " | ";
        return t;
    }
};

TEST(ItemNota, TotalOnTheBranchsBasisRoundedHalfToEven) {
    struct Caso {
        bool frig, porUnidade;
        double quantidade, peso, unitario, desconto, total;
    };
    for (Caso c : {Caso{true, false, 10, 250, 2.0, 10, 450.00},    // weight basis at the meat plant
                   Caso{false, false, 10, 250, 2.0, 10, 18.00},    // quantity basis elsewhere
                   Caso{true, true, 10, 250, 2.0, 10, 18.00},      // priced by unit
                   Caso{false, false, 1, 0, 0.125, 0, 0.12},
                   Caso{false, false, 1, 0, 0.375, 0, 0.38}}) {
        EXPECT_DOUBLE_EQ(TotalItemNota(c.frig, c.porUnidade, c.quantidade, c.peso, c.unitario, c.desconto), c.total)
            << c.frig << " " << c.unitario;
    }
}

// Invoice total by branch and method: the meat plant lists an "ES" discount without taking
// it off; elsewhere "METODO_D" leaves the freight out and takes the IPI line in.
TEST_F(NotaSaidaDetalhe, TotalsFollowTheBranchAndTheBillingMethod) {
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_DESCONTO (ID_NOTA_SAIDA_DESCONTO, SEQUENCIAL_NOTA_SAIDA, TIPO, PERCENTUAL, VALOR) "
         "VALUES (900, 10212, 'ES', 1, 50)");
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES (10212, 2, 1, 1000, 5, 30)");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET FRETE = 100 WHERE SEQUENCIAL_NOTA_SAIDA = 10212");
    // The meat plant prices the items by their weight; elsewhere an item without weighings
    // counts its quantity.
    double porPeso = numero("SELECT SUM(ROUND(PESO * VALOR_UNITARIO, 2)) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO "
                            "WHERE SEQUENCIAL_NOTA_SAIDA = 10212");
    double porQuantidade = numero("SELECT SUM(ROUND(QUANTIDADE * VALOR_UNITARIO, 2)) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO "
                                  "WHERE SEQUENCIAL_NOTA_SAIDA = 10212");
    struct Caso {
        const char* ramo;
        const char* metodo;
        double produtos, total;
    };
    for (Caso c : {Caso{"FRIG", "C", porPeso, porPeso + 30},                           // ES kept in, IPI in
                   Caso{"OUTR", "C", porQuantidade, porQuantidade - 50 + 100},          // discount and freight
                   Caso{"OUTR", "METODO_D", porQuantidade, porQuantidade - 50 + 30}}) {   // IPI, not freight
        SCOPED_TRACE(std::string(c.ramo) + " " + c.metodo);
        exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = :r WHERE CODIGO_EMPRESA = 1", binds({{"r", data::Value(c.ramo)}}));
        exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_FATURAMENTO = :m", binds({{"m", data::Value(c.metodo)}}));
        detalhe(10212, [&](TF_Faturamento_Nota_Saida& d) {
            d.Atualiza_Totais();
            EXPECT_NEAR(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), c.total, 0.005);
            EXPECT_NEAR(d.MainTable->fieldByName("TOTAL_PRODUTOS").asFloat(), c.produtos, 0.005);
            d.B_Grava->userClick();
        });
        EXPECT_NEAR(numero("SELECT VALOR_TOTAL FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10212"), c.total, 0.005);
        faturamento->release();
        faturamento = nullptr;
    }
}

// Read-only, the lookup buttons of the header, the carrier and the titles are disabled.
TEST_F(NotaSaidaDetalhe, ConsultModeDisablesTheLookupButtons) {
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        EXPECT_EQ(habilitadosEmConsulta(d, {"b_pedido", "b_cliente", "b_categoria", "b_transportadora", "b_especie",
                                            "b_agente", "b_condicao"}),
                  std::vector<std::string>{});
        EXPECT_TRUE(d.B_Sair->enabled());
        d.MainTable->cancel();
        d.close();
    });
}

// A meat plant's invoice takes only orders of the load list.
TEST_F(NotaSaidaDetalhe, OrderOffTheLoadListIsRefused) {
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        d.DBEditPedido->setEnabled(true);
        d.DBEditPedido->setFocus();
        d.MainTable->fieldByName("NUMERO_PEDIDO").setValue(data::Value(99999));
        d.DBEditPedidoExit();
        EXPECT_TRUE(d.DBEditPedido->focused());
        d.MainTable->cancel();
        d.close();
    });
    EXPECT_NE(mensagens().find("O Pedido digitado não consta no Romaneio a ser Faturado !!!"), std::string::npos)
        << mensagens();
}

// Freight, totals, volumes and weights of the invoice read with two decimals.
TEST_F(NotaSaidaDetalhe, AmountsVolumesAndWeightsShowTwoDecimals) {
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET FRETE = 1234.5, QUANTIDADE_VOLUMES = 12, PESO_BRUTO = 1500.25, "
         "PESO_LIQUIDO = 1450 WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        EXPECT_EQ(d.DBEditFrete->text(), "1.234,50");
        EXPECT_EQ(d.DBEditQuantidadeVolumes->text(), "12,00");
        EXPECT_EQ(d.DBEditPesoBruto->text(), "1.500,25");
        EXPECT_EQ(d.DBEditPesoLiquido->text(), "1.450,00");
        for (const char* campo : {"VALOR_TOTAL", "TOTAL_PRODUTOS"})
            EXPECT_EQ(d.MainTable->fieldByName(campo).displayFormat(), ",0.00") << campo;
        d.MainTable->cancel();
        d.close();
    });
}

// Outside a hand-distributed load list a billed invoice opened for change keeps its number,
// dates, parties, freight, items and discounts as billed.
TEST_F(NotaSaidaDetalhe, BilledInvoiceKeepsItsBilledPartsOutsideHandDistributedLists) {
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        EXPECT_EQ(d.MainTable->state(), data::DatasetState::Edit);
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 d.DBEditNota, d.DBDateEmissao, d.DBDateSaida, d.DBEditPedido, d.b_pedido, d.DBEditCliente, d.b_cliente,
                 d.DBEditCategoria, d.b_categoria, d.DBEditFrete, d.DBEditAliquotaFrete, d.b_item_adiciona,
                 d.b_item_modifica, d.b_item_exclui, d.b_desconto_adiciona, d.b_desconto_modifica, d.b_desconto_exclui})
            EXPECT_FALSE(c->enabled()) << c->name();
        d.MainTable->cancel();
        d.close();
    });
}

// Titles: generation refused while titles exist, and for a condition that does not exist;
// generated by the package otherwise.
TEST_F(NotaSaidaDetalhe, TitlesAreGeneratedOnceWithTheirAgentSpeciesAndCondition) {
    standin::advanceSequences(mem.connection());   // as the host does after the demo: titles take the sequence
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        EXPECT_FALSE(d.b_GerarTitulos->enabled());   // the demo invoice has its titles
        EXPECT_FALSE(d.edtAgente->enabled());
        d.close();
    });
    exec("DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER "
         "FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
    exec("DELETE FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    faturamento->release();
    faturamento = nullptr;
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        EXPECT_TRUE(d.b_GerarTitulos->enabled());
        d.PageControl1->setActivePage(d.tsTitulos);
        d.edtAgente->setValue(1);
        d.edtEspecieCobranca->setValue(1);
        for (const char* codigo : {"999", ""}) {   // an empty box is looked up like any code
            ui.clearRecords();
            d.edtCondicaoPagamento->setText(codigo);
            d.b_GerarTitulos->userClick();
            EXPECT_EQ(mensagens(), "Condição de Pagamento não cadastrada! | ") << codigo;
        }
        d.edtCondicaoPagamento->setText(valor("SELECT CODIGO_CONDICAO_PAGAMENTO FROM KALDO_VEN.CONDICAO_PAGAMENTO "
                                              "WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 1"));
        d.grdTitulos->setFocus();
        d.sendKey('G', ui::ssCtrl);                 // "Gerar Títulos" of the titles' menu
        EXPECT_FALSE(d.b_GerarTitulos->enabled());
        d.close();
    });
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211"),
              "2");
}

// A title without index (no mask) shows its value in the general format.
TEST_F(NotaSaidaDetalhe, ATitleWithoutIndexShowsItsValueInTheGeneralFormat) {
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_INDICE = NULL, VALOR = 1234.5 WHERE SEQUENCIAL_TITULO_RECEBER IN "
         "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        auto* v = d.grdTitulos->view();
        ASSERT_GT(v->dataSet()->recordCount(), 0);
        EXPECT_EQ(v->displayText(0, v->columnByFieldName("VALOR")), "1234,5");
        d.close();
    });
}

// A title typed by hand for a meat plant's invoice without titles is numbered with the invoice
// number and a bare "-"; the receivable-title window gets the invoice's value.
TEST_F(NotaSaidaDetalhe, FirstHandTypedTitleOfAMeatPlantsInvoiceIsNumberedWithABareDash) {
    exec("DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER "
         "FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
    exec("DELETE FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 211 WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    billing::JanelaTitulosNota antes = billing::janelaTitulosNota();
    std::vector<billing::TituloDaNota> abertos;
    billing::setJanelaTitulosNota([&](ui::Component*, const billing::TituloDaNota& t) { abertos.push_back(t); });
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        d.PageControl1->setActivePage(d.tsTitulos);
        d.edtAgente->setValue(1);
        d.edtEspecieCobranca->setValue(1);
        d.b_AdicionarTitulos->userClick();
        d.close();
    });
    billing::setJanelaTitulosNota(antes);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(data::valueAsString(abertos[0].numero), "211-");
}

// With the audit log on, an action's entry is stored before its window waits on the clerk:
// the invoice's change, its item's change and the invoice's cancelling.
TEST_F(NotaSaidaDetalhe, AuditEntriesAreStoredBeforeTheirWindowsWait) {
    exec("UPDATE KALDO.CONFIG_KALDO SET ATIVA_LOG_AUDITORIA = 0");
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        ui.onModal<TF_Faturamento_Nota_Saida_Item>([](TF_Faturamento_Nota_Saida_Item& i) {
            i.MainTable->cancel();
            i.close();
        });
        d.pnlItens->setEnabled(true);
        d.b_item_modifica->setEnabled(true);
        d.b_item_modifica->userClick();
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        d.close();
    });
    auto& w = *F_Nota_Faturada;
    ui.onModal<TF_Nota_Fiscal_Cancela>([](TF_Nota_Fiscal_Cancela& c) { c.close(); });
    w.b_Cancelar->setVisible(true);
    w.b_Cancelar->setEnabled(true);
    w.b_Cancelar->userClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.LOG_KALDO WHERE FORM = 'F_Nota_Faturada' AND OBSERVACAO LIKE '(Alteração)%'"),
              "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.LOG_KALDO WHERE FORM = 'F_Nota_Faturada' "
                    "AND OBSERVACAO LIKE '(Cancelamento)%'"),
              "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.LOG_KALDO WHERE FORM = 'F_Faturamento_Nota_Saida' "
                    "AND OBSERVACAO LIKE '(Alteração - Itens NF)%'"),
              "1");
}

// The weighings of an item priced by unit are counted against its quantity; a changed
// weighing moves the invoice's net weight by the difference, a deleted one takes its weight off.
TEST_F(NotaSaidaDetalhe, WeighingsMatchTheItemAndKeepTheNetWeight) {
    exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR' WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_VEN.ITEM_SAIDA_PRODUTO SET TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 4 "
         "WHERE ID_ITEM_SAIDA_PRODUTO = 102113");
    double liquido = numero("SELECT PESO_LIQUIDO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    detalhe(10211, [&](TF_Faturamento_Nota_Saida& d) {
        ASSERT_TRUE(d.Q_Item_Saida->locate("ID_ITEM_SAIDA_PRODUTO", data::Value(102113)));
        ui.onModal<TF_Faturamento_Nota_Saida_Item>([&](TF_Faturamento_Nota_Saida_Item& i) {
            EXPECT_EQ(i.Q_Item_Lote->recordCount(), 3);
            i.Verifica_Pesagens();   // three weighings for four units
            EXPECT_NE(mensagens().find("O total de pesagens ( 3 ), não confere com a quantidade do item ( 4 ) !"),
                      std::string::npos)
                << mensagens();
            i.MainTable->fieldByName("QUANTIDADE").setValue(data::Value(3));
            ui.clearRecords();
            i.Verifica_Pesagens();
            EXPECT_TRUE(ui.messages().empty()) << mensagens();
            // 10.4 becomes 12.4: two more kilos on the invoice.
            i.Q_Item_Lote->first();
            i.b_lote_modificaClick();
            i.Q_Item_Lote->fieldByName("PESO").setValue(data::Value(12.4));
            i.Q_Item_Lote->post();
            EXPECT_NEAR(F_Nota_Faturada->Q_Nota_Fiscal.fieldByName("PESO_LIQUIDO").asFloat(), liquido + 2, 0.0005);
            ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
            i.Q_Item_Lote->first();
            i.b_lote_excluiClick();
            EXPECT_NEAR(F_Nota_Faturada->Q_Nota_Fiscal.fieldByName("PESO_LIQUIDO").asFloat(), liquido + 2 - 12.4, 0.0005);
            EXPECT_EQ(i.Q_Item_Lote->recordCount(), 2);
            i.MainTable->cancel();
            i.close();
        });
        d.b_item_modifica->setEnabled(true);
        d.b_item_modifica->userClick();
        d.close();
    });
}

} // namespace
