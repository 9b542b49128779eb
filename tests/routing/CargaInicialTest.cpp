// The tab "Carga Inicial": products of the ticked families and groups, vehicles and the
// clients of a billing period sent to the planner.
#include "Fixture.h"

// Sets up a small grid of families and groups with one product in each active pair, plus three
// vehicles, and opens the tab so that both lists are loaded. Each test then ticks rows, scripts
// the answer to the question and reads the file written to the export folder.
class CargaInicial : public Roteirizacao {
protected:
    CargaInicial() {
        for (auto [f, nome] : {std::pair{1, "BOVINOS"}, {2, "SUINOS"}})
            exec("INSERT INTO KALDO_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (:f, :n)", binds({{"f", f}, {"n", nome}}));
        // Group 2.3 is inactive, so the product list shows four of these five rows.
        for (auto [f, g, ativo] : {std::tuple{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 0}})
            exec("INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES (:f, :g, :d, :a)",
                 binds({{"f", f}, {"g", g}, {"d", "GRUPO " + std::to_string(f) + "." + std::to_string(g)}, {"a", ativo}}));
        // Materials 1 to 4: family 1 group 1, family 1 group 2, family 2 group 1, family 2 group 2.
        for (int m = 1; m <= 4; ++m)
            exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (:m, :f, :g)",
                 binds({{"m", m}, {"f", (m + 1) / 2}, {"g", 2 - m % 2}}));
        // Adds only products 3 and 4; the tests also rely on products 1001 and 2002, which are
        // there already. The number serves as product and material alike: product 3 has code 3003
        // and material 3, and so family 2 group 1, while product 4 falls in family 2 group 2.
        for (int p = 3; p <= 4; ++p)
            exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SITUACAO, "
                 "CODIGO_MATERIAL, QUANTIDADE_CAIXA, PESO_BRUTO, PESO_LIQUIDO, SEQUENCIAL_LINHA) "
                 "VALUES (:p, :c, :d, 0, :p, 2, 0.5, 0.45, 1)",
                 binds({{"p", p}, {"c", std::to_string(p * 1000 + p)}, {"d", "PRODUTO " + std::to_string(p)}}));
        // One plate has a blank and one has none, so the vehicle file shows how both are written.
        // Vehicle 9 is inactive and must not appear in the list.
        veiculo(7, "ABC 1234");
        veiculo(8, "XYZ9876");
        veiculo(9, "OLD0001", "I");
        auto& j = janela();
        // The main tab is opened before its inner pages. The tests tick rows in both lists without
        // selecting a page first, so both are visited here.
        j.pgPrincipal->selectPage(j.tsCargaInicial);
        j.pgCargaInicial->selectPage(j.tsProdutos);
        j.pgCargaInicial->selectPage(j.tsVeiculos);
        // Boxes with only an OK button need no scripted answer from here on; tests read their text
        // through lastMessage. Questions still need answerNext.
        ui.acknowledgeOkBoxes();
    }

    // Ticks the rows of a list where `linha` says so.
    static void marcaLinhas(data::Query& q, const std::function<bool(data::Query&)>& linha) {
        // Rows that do not match are set to 0, so a call replaces earlier ticks instead of adding
        // to them. The query is left at its end.
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.fieldByName("SELECIONADO").setInteger(linha(q) ? 1 : 0);
            q.post();
        }
    }
};

TEST_F(CargaInicial, ProductsOfTheTickedFamiliesAndGroupsGoToTheProductFileAlsoWhenTickedOnOtherRows) {
    auto& j = janela();
    EXPECT_EQ(j.qryProdutos->recordCount(), 4);   // active groups only
    // Family 1 group 2 and family 2 group 1: family 1 with group 1 and family 2 with group 2 match as well.
    marcaLinhas(*j.qryProdutos, [](data::Query& q) {
        // True for rows 1.2 and 2.1. The ticked families are then {1, 2} and the ticked groups {1,
        // 2}, and since the two sets are applied independently, all four products go out.
        return q.fieldByName("CODIGO_FAMILIA").asInteger() != q.fieldByName("CODIGO_GRUPO").asInteger();
    });
    ui.answerNext("Deseja gerar a carga inicial dos produtos selecionados?", ui::Result_Yes);
    j.btnCargaProdutosClick();
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"REMESSA_PRODUTO-12-06-2024.txt"}));
    confereGolden("pathfind_carga_produto.txt", pasta.texto("REMESSA_PRODUTO-12-06-2024.txt"));
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo gerado com sucesso!");
    // Families and groups are stored as two separate number lists, under keys 3 and 4. Each value
    // appears once and nothing records which family was ticked with which group, which is why the
    // unticked pairs match too.
    EXPECT_EQ(linhas("SELECT CHAVE, NUMERO, CARACTER FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (3, 4) ORDER BY CHAVE, NUMERO"),
              (std::vector<std::vector<std::string>>{{"3", "1", ""}, {"3", "2", ""}, {"4", "1", ""}, {"4", "2", ""}}));
}

TEST_F(CargaInicial, ProductsOfAnUntickedGroupStayOut) {
    auto& j = janela();
    // Both families, group 1 only.
    marcaLinhas(*j.qryProdutos, [](data::Query& q) { return q.fieldByName("CODIGO_GRUPO").asInteger() == 1; });
    // The ticked rows are 1.1 and 2.1, giving families {1, 2} and group {1}: products 1 and 3
    // match, 2 and 4 do not.
    ui.answerNext("Deseja gerar a carga inicial dos produtos selecionados?", ui::Result_Yes);
    j.btnCargaProdutosClick();
    const std::string texto = pasta.texto("REMESSA_PRODUTO-12-06-2024.txt");
    EXPECT_NE(texto.find("PICANHA BOVINA"), std::string::npos);
    EXPECT_NE(texto.find("PRODUTO 3"), std::string::npos);
    // The search text stops before the Ç, so this check does not depend on how the file encodes
    // that letter.
    EXPECT_EQ(texto.find("CARCA"), std::string::npos);
    EXPECT_EQ(texto.find("PRODUTO 4"), std::string::npos);
}

TEST_F(CargaInicial, RoadnetProductsAndNothingTickedRefused) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(5));
    auto& j = janela();
    // The window was opened by the fixture under the previous layout, so the parameters have to be
    // read again for the new one to count.
    j.AbreParametros();
    // The question comes before the check for ticked rows, so it needs an answer even when the
    // load is then refused.
    ui.answerNext("Deseja gerar a carga inicial dos produtos selecionados?", ui::Result_Yes);
    j.btnCargaProdutosClick();
    EXPECT_EQ(ui.lastMessage()->text,
              "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.");
    EXPECT_TRUE(pasta.arquivos().empty());
    marcaLinhas(*j.qryProdutos, [](data::Query&) { return true; });
    ui.answerNext("Deseja gerar a carga inicial dos produtos selecionados?", ui::Result_Yes);
    j.btnCargaProdutosClick();
    // This layout writes code and description, each closed by a semicolon. The rows come in order
    // of description, not code: 2002 (CARCAÇA) stands before 1001 (PICANHA).
    EXPECT_EQ(pasta.texto("REMESSA_PRODUTO-12-06-2024.txt"), "2002;CARCAÇA CCO;\r\n1001;PICANHA BOVINA;\r\n3003;PRODUTO 3;\r\n4004;PRODUTO 4;\r\n");
    // With Roadnet the tab offers products and clients.
    j.pgPrincipal->selectPage(j.tsPedidos);
    // The tab was first entered under the other layout; it is left and entered again before the
    // visibility of its pages is read.
    j.pgPrincipal->selectPage(j.tsCargaInicial);
    EXPECT_FALSE(j.tsVeiculos->tabVisible());
    EXPECT_TRUE(j.tsProdutos->tabVisible());
}

TEST_F(CargaInicial, TickedActiveVehiclesGoToTheVehicleFile) {
    auto& j = janela();
    // Vehicles 7 and 8; the inactive 9 is filtered out when the list is loaded.
    EXPECT_EQ(j.qryVeiculos->recordCount(), 2);
    marcaLinhas(*j.qryVeiculos, [](data::Query&) { return true; });
    ui.answerNext("Deseja gerar a carga inicial dos veículos selecionados?", ui::Result_Yes);
    j.btnCargaVeiculosClick();
    confereGolden("pathfind_veiculo.txt", pasta.texto("REMESSA_VEICULO-12-06-2024.txt"));
}

// The file takes the vehicles the list ticked, as the registry has them when it is written.
TEST_F(CargaInicial, AVehicleTickedAndInactivatedSinceStillGoesToTheVehicleFile) {
    auto& j = janela();
    marcaLinhas(*j.qryVeiculos, [](data::Query& q) { return q.fieldByName("CODIGO").asInteger() == 7; });
    // Done after the list was loaded and ticked. The row keeps its tick, and the writer must go by
    // the ticked code without filtering on the active state again.
    exec("UPDATE KALDO_FRO.EQUIPAMENTO SET ATIVO_INATIVO = 'I' WHERE CODIGO_EQUIPAMENTO = 7");
    ui.answerNext("Deseja gerar a carga inicial dos veículos selecionados?", ui::Result_Yes);
    j.btnCargaVeiculosClick();
    // The plate "ABC 1234" loses its blank and is padded on the right, while the code 7 is filled
    // with zeros on the left.
    EXPECT_EQ(pasta.texto("REMESSA_VEICULO-12-06-2024.txt"),
              "ABC1234             000000000000007001001200050000000000000000000004500\r\n");
}

TEST_F(CargaInicial, RavexVehiclesGoThroughTheTripMonitoringWindow) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(4));
    // The button's caption and the visible pages are checked on a window opened under the new
    // layout. The reference is taken after reopening, so it refers to the new window.
    reabre();
    auto& j = janela();
    EXPECT_EQ(j.btnCargaVeiculos->caption(), "Enviar");
    EXPECT_FALSE(j.tsProdutos->tabVisible());
    EXPECT_FALSE(j.tsClientes->tabVisible());
    EXPECT_TRUE(j.cxGridVeiculosDBTV->columnByFieldName("ID_INTEGRACAO_RAVEX")->visible);
    j.pgPrincipal->selectPage(j.tsCargaInicial);
    j.pgCargaInicial->selectPage(j.tsVeiculos);
    marcaLinhas(*j.qryVeiculos, [](data::Query&) { return true; });
    ui.answerNext("Deseja gerar a carga inicial dos veículos selecionados?", ui::Result_Yes);
    bool abriu = false;
    // Registered before the click, since the window opens during it; the flag is set by reference
    // when it does.
    esperaMonitoramentoRavex(abriu);
    j.btnCargaVeiculosClick();
    EXPECT_TRUE(abriu);
    // With this layout the vehicles go out through the other window and no file is written.
    EXPECT_TRUE(pasta.arquivos().empty());
}

TEST_F(CargaInicial, ClientsOfTheBillingPeriodGoToTheClientFile) {
    // Only client 100 should be found: 101 has an order but its state is "EX", and 102 has no
    // order in the period.
    cliente({.codigo = 100});
    cliente({.codigo = 101, .razao = "FORA", .uf = "EX"});
    cliente({.codigo = 102, .razao = "SEM PEDIDO"});
    pedido({.seq = 1, .cliente = 100});
    pedido({.seq = 2, .cliente = 101});
    exec("INSERT INTO KALDO_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, NUMERO, CIDADE, UF, CEP) "
         "VALUES (5, 100, 'RUA DOIS', '20', 'CAMPINAS', 'SP', '13000-000')");
    auto& j = janela();
    j.pgCargaInicial->selectPage(j.tsClientes);
    j.B_LocalizarClick();
    EXPECT_EQ(j.Q_CargaIinicialCliente->recordCount(), 1);
    j.SpeedButton2Click();
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"REMESSA_CLIENTE-12-06-2024.txt"}));
    // Street and number come from the delivery place inserted above, written one directly after
    // the other.
    EXPECT_NE(pasta.texto("REMESSA_CLIENTE-12-06-2024.txt").find("RUA DOIS20"), std::string::npos);
    EXPECT_TRUE(j.Q_CargaIinicialCliente->active());
}

TEST_F(CargaInicial, InvertingAFilteredListChangesOnlyTheRowsItShows) {
    auto& j = janela();
    // The filter is set on the grid, while the loop below walks the query behind it. Nothing is
    // ticked at the start, so inverting ticks the two SUINOS rows and must leave the BOVINOS rows
    // at 0.
    j.cxGridProdutosDBTV->addFilter(j.cxGridProdutosDBTV->columnByFieldName("FAMILIA"), ui::FilterOp::Equal,
                                    data::Value("SUINOS"));
    j.btnInverterProdutos->click();
    std::vector<std::string> marcados;
    for (j.qryProdutos->first(); !j.qryProdutos->eof(); j.qryProdutos->next())
        if (j.qryProdutos->fieldByName("SELECIONADO").asInteger() == 1)
            marcados.push_back(j.qryProdutos->fieldByName("GRUPO").asString());
    EXPECT_EQ(marcados, (std::vector<std::string>{"GRUPO 2.1", "GRUPO 2.2"}));
    EXPECT_FALSE(j.pnlProgressBar->visible());
}

// The loads hand the folder to the writers as it is stored; with none set, the writer's own
// failure is what the user sees.
TEST_F(CargaInicial, WithNoExportFolderEachLoadEndsInItsWritersFailure) {
    // Gives the client load a row to write, so that it gets as far as the writer.
    cliente({.codigo = 100});
    pedido({.seq = 1, .cliente = 100});
    parametro("CAMINHO_GRAVACAO_ARQUIVO_EXP", data::Value());
    auto& j = janela();
    // The open window still works with the folder read earlier; reading the parameters again makes
    // it see the empty one.
    j.AbreParametros();
    marcaLinhas(*j.qryProdutos, [](data::Query&) { return true; });
    marcaLinhas(*j.qryVeiculos, [](data::Query&) { return true; });
    struct Caso {
        const char* nome;
        std::function<void()> carga;
        const char* texto;
    };
    // The lambdas run only in the loop below, so each question is scripted just before its own
    // click. The client load asks no question and scripts none.
    const Caso casos[] = {
        {"produtos",
         [&] {
             ui.answerNext("Deseja gerar a carga inicial dos produtos selecionados?", ui::Result_Yes);
             j.btnCargaProdutosClick();
         },
         "Não foi possível gerar o arquivo de remessa para produtos! \rOcorreu o seguinte erro: "},
        {"veículos",
         [&] {
             ui.answerNext("Deseja gerar a carga inicial dos veículos selecionados?", ui::Result_Yes);
             j.btnCargaVeiculosClick();
         },
         "Não foi possível gerar o arquivo de remessa para veículos! \rOcorreu o seguinte erro: "},
        {"clientes", [&] { j.SpeedButton2Click(); },
         "Não foi possível gerar o arquivo de remessa para clientes! \rOcorreu o seguinte erro: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The failure has to end as a message to the user; no exception may leave the click
        // handler.
        EXPECT_NO_THROW(c.carga());
        ASSERT_TRUE(ui.lastMessage());
        // Only the beginning is compared, because the rest is the writer's own error text. The
        // full message is printed if the check fails.
        EXPECT_EQ(ui.lastMessage()->text.rfind(c.texto, 0), 0u) << ui.lastMessage()->text;
    }
    EXPECT_TRUE(pasta.arquivos().empty());
}
