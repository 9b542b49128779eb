// The route-planning window: what the planner of the company offers, the order lists and
// the selection walks.
#include "Fixture.h"

#include "framework/bases/U_Preview.h"
#include "platform/ui/Grid.h"
#include "routing/Consultas.h"
#include "tests/support/PlanoConsulta.h"

namespace {

std::vector<int> pedidosDe(data::Query& q) {
    std::vector<int> r;
    if (!q.active()) return r;
    for (q.first(); !q.eof(); q.next()) r.push_back(int(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
    return r;
}

} // namespace

TEST_F(Roteirizacao, ShowingSetsTheCompanyPeriodAndTheCaptionOfThePlanner) {
    auto& j = janela();
    EXPECT_EQ(j.caption(), "Integração Pedidos Pathfind");
    EXPECT_EQ(j.empresaSelecionada(), 1);
    EXPECT_EQ(j.edtDataInicial->text(), "13/05/2024");
    EXPECT_EQ(j.edtDataFinal->text(), "12/06/2024");
    EXPECT_EQ(j.cxDtInicialCargaDados->text(), "18/06/2023");
    EXPECT_TRUE(j.B_ProcessarRetorno->visible());
    EXPECT_TRUE(j.tsRoteirizados->tabVisible());
    EXPECT_TRUE(j.tsCargaInicial->tabVisible());
    EXPECT_EQ(j.pgPedidos->activePage(), j.tsPendentes);
}

TEST_F(Roteirizacao, PendingListShowsClosedOrdersNotSentWithTheirTotals) {
    cliente({.codigo = 100});
    cliente({.codigo = 101, .razao = "SEM ESTADO", .uf = "XX"});
    pedido({.seq = 1});
    pedido({.seq = 2, .situacao = "C"});              // cancelled: never pending
    pedido({.seq = 3, .fechado = 0});                 // open
    pedido({.seq = 4, .sintegra = "B"});              // blocked at the registry: inconsistent
    pedido({.seq = 5, .cliente = 101});               // client's state unknown
    pedido({.seq = 6, .emissao = rtl::DateTime::encode(2024, 1, 1)});   // out of the period
    pedido({.seq = 7});
    pedido({.seq = 8, .situacao = "E", .sintegra = "B"});   // blocked, but not in the situation planned
    pedido({.seq = 9, .emissao = rtl::DateTime::encode(2024, 6, 12, 8, 0)});   // past the period's last day at midnight
    exec("INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) "
         "VALUES (1, 7, 'E')");
    item(81, 1, 1, 3, 10, "U");   // a unit item: 3 units of 1,2 kg
    auto& j = janela();
    j.B_LocalizarClick();
    EXPECT_EQ(pedidosDe(*j.Q_Pedidos), (std::vector<int>{1}));
    j.Q_Pedidos->first();
    EXPECT_DOUBLE_EQ(j.Q_Pedidos->fieldByName("TOTAL_PESO").asFloat(), 12 + 3 * 1.2);
    EXPECT_DOUBLE_EQ(j.Q_Pedidos->fieldByName("TOTAL_QTDE").asFloat(), 10 + 3);   // 12 kg of 1,2 kg = 10 boxes
    EXPECT_DOUBLE_EQ(j.Q_Pedidos->fieldByName("VALOR_TOTAL").asFloat(), 306 + 3 * 1.2 * 10);   // a unit item in KG
    EXPECT_EQ(j.Q_Pedidos->fieldByName("ENDERECO").asString(), "RUA UM, 10");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("ESTADO").asString(), "SAO PAULO");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("CEP").asString(), "01000000");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("REPRESENTANTE").asString(), "REP UM");
    EXPECT_EQ(j.Q_Pedidos->fieldByName("TEMPO_SERVICO").asInteger(), 20);
    // the representative's trade name alone: none when its entity has none
    exec("UPDATE KALDO_VEN.ENTIDADE SET FANTASIA = NULL WHERE ID_ENTIDADE = 900");
    j.B_LocalizarClick();
    EXPECT_TRUE(j.Q_Pedidos->fieldByName("REPRESENTANTE").isNull());

    j.pgPedidos->setActivePage(j.tsInconsistentes);
    j.B_LocalizarClick();
    EXPECT_EQ(pedidosDe(*j.Q_PedidosInconsistentes), (std::vector<int>{4}));
    j.pgPedidos->setActivePage(j.tsEnviados);
    j.B_LocalizarClick();
    EXPECT_EQ(pedidosDe(*j.Q_PedidosEnviados), (std::vector<int>{7}));
}

TEST_F(Roteirizacao, ThePlannerOfTheCompanyDecidesCaptionsTabsAndButtons) {
    struct Caso {
        int layout;
        const char* caption;
        bool retorno, cargaInicial;
        const char* gerar;
    } casos[] = {
        {1, "Integração Pedidos Roteirizador", false, false, "&Gerar"},
        {2, "Integração Pedidos - Visilog", true, false, "&Gerar"},
        {3, "Integração Pedidos Pathfind", true, true, "&Gerar"},
        {4, "Integração Pedidos Ravex 2.0", true, true, "Enviar"},
        {5, "Integração Pedidos Roadnet", true, true, "&Gerar"},
        {7, "Integração Roteirização", false, false, "&Gerar"},
    };
    for (const Caso& c : casos) {
        parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(c.layout));
        reabre();
        auto& j = janela();
        EXPECT_EQ(j.caption(), c.caption);
        EXPECT_EQ(j.B_ProcessarRetorno->visible(), c.retorno) << c.layout;
        EXPECT_EQ(j.tsRoteirizados->tabVisible(), c.retorno) << c.layout;
        EXPECT_EQ(j.tsCargaInicial->tabVisible(), c.cargaInicial) << c.layout;
        EXPECT_EQ(j.B_Gerar->caption(), c.gerar) << c.layout;
    }
}

TEST_F(Roteirizacao, ChangingTheCompanyFollowsItsPlannerButKeepsTheCaption) {
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FRIGORIFICO DOIS')");
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS) VALUES (2, 1)");
    auto& j = janela();
    ASSERT_EQ(j.cmbEmpresa->listItems().size(), 2u);
    EXPECT_EQ(j.cmbEmpresa->listItems()[1].second, "02 - FRIGORIFICO DOIS");
    j.cmbEmpresa->select(1);
    EXPECT_EQ(j.empresaSelecionada(), 2);
    EXPECT_FALSE(j.B_ProcessarRetorno->visible());
    EXPECT_FALSE(j.tsCargaInicial->tabVisible());
    EXPECT_EQ(j.caption(), "Integração Pedidos Pathfind");
}

TEST_F(Roteirizacao, RavexSendsThroughTheTripMonitoringWindow) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(4));
    cliente({.codigo = 100});
    pedido({.seq = 1});
    auto& j = janela();
    j.pgPedidos->setActivePage(j.tsEnviados);   // works on the pending list whatever tab is active
    j.B_LocalizarClick();
    ui.acknowledgeOkBoxes();
    j.B_GerarClick();
    EXPECT_EQ(ui.lastMessage()->text, "É necessário selecionar ao menos um pedido. Por favor verifique.");
    j.pgPedidos->setActivePage(j.tsPendentes);
    j.B_LocalizarClick();
    marca(*j.Q_Pedidos, {1});
    bool abriu = false;
    ui.onModal<TF_IntegracaoMonitoramentoViagens>([&](TF_IntegracaoMonitoramentoViagens& m) {
        abriu = true;
        EXPECT_FALSE(m.pnlRomaneio->visible());
        // As the platform's send would record it.
        exec("INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) "
             "VALUES (1, 1, 'E')");
        m.setModalResult(ui::Result_OK);
    });
    j.B_GerarClick();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(j.Q_Pedidos->isEmpty()) << "the list is searched again after the send";
    EXPECT_EQ(linhas("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1"), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_FALSE(j.pnlProgressBar->visible());
}

TEST_F(Roteirizacao, GeneratingFromTheInconsistentOrImportedTabDoesNothing) {
    auto& j = janela();
    for (ui::TabSheet* t : {j.tsInconsistentes, j.tsRoteirizados}) {
        j.pgPedidos->setActivePage(t);
        j.B_GerarClick();
        EXPECT_FALSE(j.pnlProgressBar->visible());
    }
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Roteirizacao, SelectionButtonsActOnTheRowsTheGridShows) {
    cliente({.codigo = 100});
    for (int p : {1, 2, 3}) pedido({.seq = p});
    auto& j = janela();
    j.B_LocalizarClick();
    j.cxGridPendentesDBTV->addFilter(j.cxGridPendentesDBTV->columnByFieldName("SEQUENCIAL_PEDIDO"),
                                     ui::FilterOp::NotEqual, data::Value(2));
    auto marcados = [&] {
        std::vector<int> r;
        for (j.Q_Pedidos->first(); !j.Q_Pedidos->eof(); j.Q_Pedidos->next())
            if (j.Q_Pedidos->fieldByName("SELECIONADO").asInteger() == 1)
                r.push_back(int(j.Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
        return r;
    };
    j.b_SelecionarTodos->click();
    EXPECT_EQ(marcados(), (std::vector<int>{1, 3}));
    j.cxGridPendentesDBTV->clearFilter();
    j.b_InverterSelecao->click();
    EXPECT_EQ(marcados(), (std::vector<int>{2}));
    j.b_DesmarcarTodos->click();
    EXPECT_TRUE(marcados().empty());
}

TEST_F(Roteirizacao, CancelledAndRejectedSentOrdersShowInRed) {
    cliente({.codigo = 100});
    pedido({.seq = 1, .situacao = "R"});
    pedido({.seq = 2});
    for (int p : {1, 2})
        exec("INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) "
             "VALUES (:p, :p, 'E')",
             binds({{"p", p}}));
    auto& j = janela();
    j.pgPedidos->setActivePage(j.tsEnviados);
    j.B_LocalizarClick();
    auto* coluna = j.cxGridEnviadosDBTV->columnByFieldName("RAZAO_SOCIAL");
    EXPECT_EQ(j.cxGridEnviadosDBTV->cellStyle(0, coluna).fontColor, ui::clRed);
    EXPECT_EQ(j.cxGridEnviadosDBTV->cellStyle(1, coluna).fontColor, ui::clBlack);
}

TEST_F(Roteirizacao, PrintingTheInconsistentListNeedsRowsToPrint) {
    cliente({.codigo = 100});
    auto& j = janela();
    j.pgPedidos->setActivePage(j.tsInconsistentes);
    j.B_LocalizarClick();
    ui.acknowledgeOkBoxes();
    j.SpeedButton3Click();
    EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão");
    pedido({.seq = 1, .sintegra = "B"});
    j.B_LocalizarClick();
    // A4 landscape, every visible column fitted into the printable width
    ui.onModal<TF_Preview>([](TF_Preview& p) {
        p.ProduzRelatorio();
        const report::Page& pagina = p.Documento()->pages.at(0);
        for (const char* titulo : {"Pedido", "Razão Social", "Quantidade", "Peso", "Valor", "Romaneio", "Situação Sefaz"})
            EXPECT_TRUE(pagina.contains(titulo)) << titulo;
        double direita = 0;
        for (const report::Element& e : pagina.elements)
            if (e.band == "ColumnHeaderBand1") direita = std::max(direita, e.x + e.w);
        EXPECT_LE(direita, 297 - 12.7 + 0.01);
        EXPECT_GT(direita, 297 - 12.7 - 5);
        // Header and footer 6.35 mm from the edges, the column titles on grey.
        const report::Document& d = *p.Documento();
        EXPECT_DOUBLE_EQ(d.page.headerDistance, 6.35);
        EXPECT_DOUBLE_EQ(d.page.footerDistance, 6.35);
        double topo = 1e9, base = 0;
        bool cinza = false;
        for (const report::Element& e : pagina.elements) {
            if (e.band == "QRBand2") topo = std::min(topo, e.y);
            if (e.band == "QRBandRodape") base = std::max(base, e.y + e.h);
            if (e.band == "ColumnHeaderBand1" && e.kind == report::Element::Rect && e.filled)
                cinza = e.fillColor == 0xC0C0C0;
        }
        EXPECT_NEAR(topo, 6.35, 0.01);
        EXPECT_LE(base, 210 - 6.35 + 0.01);
        EXPECT_GT(base, 210 - 12.7);
        EXPECT_TRUE(cinza);
        p.B_Sair->click();
    });
    j.SpeedButton3Click();
    EXPECT_TRUE(ui.scriptDone());
}

// Each order list, by each date column the period may filter, and the imports find the
// company's rows of the period through an index.
TEST_F(Roteirizacao, TheListsFindThePeriodThroughAnIndex) {
    auto texto = [](const routing::Sql& sql) {
        std::string t;
        for (const auto& l : sql) t += l + "\n";
        return t;
    };
    std::vector<std::pair<std::string, std::string>> listas{{"retornos", texto(routing::SqlRetornos())}};
    for (const char* filtro : {"F", "E", "T"}) {
        listas.push_back({std::string("pendentes ") + filtro, texto(routing::SqlPedidosPendentes(filtro))});
        listas.push_back({std::string("inconsistentes ") + filtro, texto(routing::SqlPedidosInconsistentes(filtro))});
        listas.push_back({std::string("enviados ") + filtro, texto(routing::SqlPedidosEnviados(filtro))});
    }
    for (const auto& [nome, sql] : listas) {
        const std::string plano = support::planoDe(mem.session(), sql);
        EXPECT_EQ(support::varreduras(mem.session(), sql), std::vector<std::string>{}) << nome << "\n" << plano;
        EXPECT_EQ(support::soPorEmpresa(mem.session(), sql), std::vector<std::string>{}) << nome << "\n" << plano;
    }
}
