// Imports of planned routes: the Pathfind and Roadnet return files (all or nothing) and
// what they write: load lists, the orders on them, the import with its file, tolls,
// polylines and coordinates.
#include "Fixture.h"

#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#include "routing/U_ImportacaoRotas.h"

namespace {

// A fixed-width line: each text at its 1-based position, blanks between, `largura` long.
std::string fixa(std::initializer_list<std::pair<int, std::string>> campos, int largura) {
    std::string l(size_t(largura), ' ');
    for (const auto& [pos, texto] : campos) l.replace(size_t(pos - 1), texto.size(), texto);
    return l;
}

std::string cabecalho(const std::string& placa, const std::string& km, const std::string& pedagio,
                      const std::string& entregas = "02") {
    return fixa({{1, "HEADER "}, {8, placa}, {25, entregas}, {76, km}, {84, pedagio}}, 90);
}

std::string pedidoPathfind(const std::string& placa, int ordem, int cliente, int pedido) {
    char o[4], c[16], p[16];
    std::snprintf(o, sizeof o, "%03d", ordem);
    std::snprintf(c, sizeof c, "%015d", cliente);
    std::snprintf(p, sizeof p, "%015d", pedido);
    return fixa({{8, placa}, {17, o}, {20, c}, {44, p}, {62, "-22.123456"}, {73, "-47.654321"}}, 82);
}

} // namespace

class Importacao : public Roteirizacao {
protected:
    Importacao() {
        cliente({.codigo = 100});
        for (int p : {601, 602, 603, 604}) pedido({.seq = p});
        veiculo(7, "ABC 1234");
        veiculo(8, "XYZ-9876");
        veiculo(9, "OLD 0001", "I");
    }

    std::filesystem::path arquivo(const std::vector<std::string>& linhas, const char* nome = "retorno.txt") {
        std::string t;
        for (const auto& l : linhas) t += l + "\r\n";
        auto caminho = pasta.path / nome;
        files::writeTextFile(caminho, t);
        return caminho;
    }

    double importaPathfind(const std::filesystem::path& caminho, bool monitoramento = false) {
        janela();
        ui::Released<TF_ImportacaoPathFindRotas> imp(new TF_ImportacaoPathFindRotas(w));
        imp->idTipoDespesaPedagio = tipoPedagio;
        double r = monitoramento ? imp->processaRetorno14_6(caminho.string(), 1) : imp->processaRetorno(caminho.string(), 1);
        inconsistencias.clear();
        auto& q = *imp->qryInconsistencias;
        if (q.active())
            for (q.first(); !q.eof(); q.next())
                inconsistencias.push_back(q.fieldByName("SEQUENCIAL_PEDIDO").asString() + " " +
                                          q.fieldByName("PLACA").asString() + " " +
                                          q.fieldByName("DESCRICAO_INCONSISTENCIA").asString());
        return r;
    }

    double importaRoadnet(const std::filesystem::path& caminho) {
        janela();
        ui::Released<TF_ImportacaoRoadnetRotas> imp(new TF_ImportacaoRoadnetRotas(w));
        return imp->processaRetorno(caminho.string(), 1);
    }

    // Nothing of an import is left: no import row, no load list, no order moved.
    void nadaGravado() {
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR"), "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), "0");
    }

    data::Value tipoPedagio = data::Value(0);
    std::vector<std::string> inconsistencias;
};

TEST_F(Importacao, PathfindFileBecomesLoadListsWithTheOrdersInLoadingOrder) {
    ui.acknowledgeOkBoxes();
    auto caminho = arquivo({cabecalho("ABC-1234", "   152.5", "   48.9"), pedidoPathfind("ABC-1234", 2, 100, 602),
                            pedidoPathfind("ABC-1234", 1, 100, 601), fixa({{1, "X"}, {10, "POLY"}, {17, "abc~{}"}}, 22),
                            cabecalho("XYZ 9876", "      80", "      0"), pedidoPathfind("XYZ 9876", 5, 100, 603)});
    const double id = importaPathfind(caminho);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo importado com sucesso!");
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_ROMANEIO, CODIGO_VEICULO, KM_FINAL, KM_TOTAL_VIAGEM_ROTEIRIZACAO, VALOR_PEDAGIO, "
                     "TIPO_TRANSPORTE, LOCAL_EXPEDICAO, FRETE, CODIGO_MODALIDADE_FRETE, LIBERADO, EXPEDIDO, "
                     "USUARIO_VISTO, POLYLINE_ROTEIRIZADOR FROM KALDO_VEN.ROMANEIO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{
                  {"1", "7", "152,5", "152,5", "48,9", "PR", "L", "E", "1", "1", "0", "ROTEIRISTA", "abc~{}"},
                  {"2", "8", "80", "80", "0", "PR", "L", "E", "1", "1", "0", "ROTEIRISTA", ""}}));
    // The database renumbered each load list's loading sequence.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, USUARIO_INCLUSAO_ROMANEIO "
                     "FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY 1"),
              (std::vector<std::vector<std::string>>{
                  {"601", "1", "1", "ROTEIRISTA"}, {"602", "1", "2", "ROTEIRISTA"}, {"603", "2", "1", "ROTEIRISTA"}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, PLACA, ORDEM_CARREGAMENTO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "
                     "ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"601", "ABC-1234", "1"}, {"602", "ABC-1234", "2"},
                                                     {"603", "XYZ 9876", "5"}}));
    EXPECT_EQ(linhas("SELECT NOME_ARQUIVO, SITUACAO, CODIGO_EMPRESA FROM KALDO_VEN.RETORNO_ROTEIRIZADOR"),
              (std::vector<std::vector<std::string>>{{"retorno.txt", "F", "1"}}));
    auto arq = query("SELECT ARQUIVO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR").rows.at(0).at(0);
    EXPECT_EQ(arq.blob(), files::readFile(caminho));
}

TEST_F(Importacao, OneRefusedOrderRejectsTheWholeFileAndListsEveryInconsistency) {
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'OUTRA')");
    pedido({.seq = 700, .situacao = "C", .empresa = 2});   // another company and cancelled
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'R' WHERE SEQUENCIAL_PEDIDO = 604");
    ui.acknowledgeOkBoxes();
    auto caminho = arquivo({cabecalho("ABC 1234", "10", "0"), pedidoPathfind("ABC 1234", 1, 100, 601),
                            pedidoPathfind("ABC 1234", 2, 100, 700), pedidoPathfind("ABC 1234", 3, 100, 604),
                            cabecalho("ZZZ 0000", "10", "0"), pedidoPathfind("ZZZ 0000", 1, 100, 602),
                            cabecalho("OLD 0001", "10", "0"), pedidoPathfind("OLD 0001", 1, 100, 603)});
    EXPECT_EQ(importaPathfind(caminho), 0);
    EXPECT_EQ(ui.lastMessage()->text,
              "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
    EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Error);
    EXPECT_EQ(inconsistencias, (std::vector<std::string>{"700 ABC 1234 O pedido não é da empresa selecionada.",
                                                         "604 ABC 1234 O pedido está cancelado ou reprovado.",
                                                         "0 ZZZ 0000 Veículo não cadastrado.",
                                                         "0 OLD 0001 Veículo não cadastrado."}));
    nadaGravado();
}

TEST_F(Importacao, ImportingTheSameFileTwiceRefusesEveryOrder) {
    ui.acknowledgeOkBoxes();
    auto caminho = arquivo({cabecalho("ABC 1234", "10", "0"), pedidoPathfind("ABC 1234", 1, 100, 601),
                            pedidoPathfind("ABC 1234", 2, 100, 602)});
    ASSERT_EQ(importaPathfind(caminho), 1);
    EXPECT_EQ(importaPathfind(caminho), 0);
    EXPECT_EQ(inconsistencias, (std::vector<std::string>{"601 ABC 1234 O pedido já está vinculado ao romaneio 1.",
                                                         "602 ABC 1234 O pedido já está vinculado ao romaneio 1."}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR"), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "1");
}

TEST_F(Importacao, AMalformedPathfindFileIsRefusedNamingItsLineAndField) {
    const std::string boa = cabecalho("ABC 1234", "10", "0");
    struct Caso {
        std::vector<std::string> linhas;
        std::string mensagem;
    } casos[] = {
        {{boa.substr(0, 89)}, "Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. Cabeçalho com "
                              "tamanho diferente de 90"},
        {{boa + " "}, "Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. Cabeçalho com "
                      "tamanho diferente de 90"},
        {{"HEADERX" + boa.substr(7)}, "Não foi possível importar o arquivo!\rO arquivo selecionado não é um arquivo de "
                                      "retorno. Cabeçalho não inicia como HEADER"},
        {{}, "Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. Cabeçalho com tamanho "
             "diferente de 90"},
        {{boa, pedidoPathfind("ABC 1234", 1, 100, 601).replace(55, 3, "6X1")},
         "Não foi possível importar o arquivo. Ocorreu o seguinte erro: Linha 2: o campo número do pedido não é um "
         "número válido (\"0000000000006X1\")."},
        {{boa, pedidoPathfind("ABC 1234", 1, 100, 601), ""},
         "Não foi possível importar o arquivo. Ocorreu o seguinte erro: Linha 3: o campo ordem de carregamento não é "
         "um número válido (\"\")."},
        {{cabecalho("ABC 1234", "1O", "0")},
         "Não foi possível importar o arquivo. Ocorreu o seguinte erro: Linha 1: o campo distância da rota não é um "
         "número válido (\"1O\")."},
    };
    ui.acknowledgeOkBoxes();
    for (const Caso& c : casos) {
        EXPECT_EQ(importaPathfind(arquivo(c.linhas)), -1);
        EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        nadaGravado();
    }
    EXPECT_EQ(janela().Q_Parametros->active(), true);
}

TEST_F(Importacao, TripMonitoringLayoutKeepsTheRouteOfTheFirstOrderLine) {
    auto linha = [](const std::string& id, int pedido) {
        char p[16];
        std::snprintf(p, sizeof p, "%015d", pedido);
        return fixa({{1, "R01"}, {10, id}, {35, "ABC 1234"}, {44, "001"}, {47, "000000000000100"}, {71, p},
                     {87, "Açougue"}, {105, "-22.1"}, {116, "-47.2"}},
                    125);
    };
    ui.acknowledgeOkBoxes();
    // Cp1252: "Açougue" as one byte per letter.
    std::string t = cabecalho("ABC 1234", "10", "0") + "\r\n" + rtl::toWindows1252(linha("ROUTE-9", 601)) + "\r\n" +
                    rtl::toWindows1252(linha("ROUTE-9", 602)) + "\r\n";
    files::writeTextFile(pasta.path / "m.txt", t);
    ASSERT_GT(importaPathfind(pasta.path / "m.txt", true), 0);
    EXPECT_EQ(linhas("SELECT ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_CODIGO, ROTA_MONITORAMENTO_POI FROM "
                     "KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 602"),
              (std::vector<std::vector<std::string>>{{"ROUTE-9", "R01", "Açougue"}}));

    // An order of another route at the end: the whole file is refused with its own message.
    auto outro = arquivo({cabecalho("ABC 1234", "10", "0"), linha("ROUTE-1", 603), linha("ROUTE-2", 604)}, "m2.txt");
    EXPECT_EQ(importaPathfind(outro, true), -1);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção, todos os pedidos devem ter o mesmo idRoute.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (603, 604) AND "
                    "SEQUENCIAL_ROMANEIO IS NOT NULL"),
              "0");
}

TEST_F(Importacao, TollsBecomeFleetExpensesAndCoordinatesGoToTheClient) {
    parametro("ID_CATEGORIA_VIAGEM", data::Value(3));
    parametro("ATUALIZAR_COORDENADAS_CLIENTE", data::Value(1));
    exec("INSERT INTO KALDO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, DESCRICAO, ID_GRUPO_DESPESA, NECESSITA_APROVACAO) "
         "VALUES (4, 'PEDAGIO', 40, 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES (1, 'FRIGORIFICO UM', "
         "'11.222.333/0001-81')");
    exec("UPDATE KALDO_FRO.EQUIPAMENTO SET CODIGO_PROPRIETARIO = 12 WHERE CODIGO_EQUIPAMENTO = 7");
    tipoPedagio = data::Value(4);
    ui.acknowledgeOkBoxes();
    auto caminho = arquivo({cabecalho("ABC 1234", "152.5", "48.9", "01"), pedidoPathfind("ABC 1234", 1, 100, 601)});

    // Without the company's own supplier the toll cannot be recorded: nothing is imported.
    EXPECT_EQ(importaPathfind(caminho), 0);
    EXPECT_EQ(inconsistencias,
              (std::vector<std::string>{"0 ABC 1234 Não Existe nenhuma Fornecedor vinculados a Empresa."}));
    nadaGravado();

    exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (33, 'PROPRIA', 1)");
    ASSERT_GT(importaPathfind(caminho), 0);
    EXPECT_EQ(linhas("SELECT CODIGO_EQUIPAMENTO, CODIGO_PROPRIETARIO, QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, "
                     "SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM, DATA_VIAGEM FROM KALDO_FRO.LANCAMENTO_DESPESA"),
              (std::vector<std::vector<std::string>>{{"7", "12", "1", "0", "152,5", "2", "3", "12/06/2024"}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_TIPO_DESPESA, VALOR_DESPESA, ID_GRUPO_DESPESA, ORIGEM, CODIGO_FORNECEDOR, "
                     "SITUACAO_APROVACAO, USUARIO_CRIACAO FROM KALDO_FRO.ITEM_LANCAMENTO_DESPESA"),
              (std::vector<std::vector<std::string>>{{"4", "48,9", "40", "A", "33", "P", "ROTEIRISTA"}}));
    EXPECT_EQ(linhas("SELECT LATITUDE, LONGITUDE FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 100"),
              (std::vector<std::vector<std::string>>{{"-22.123456", "-47.654321"}}));
}

TEST_F(Importacao, RoadnetLinesOfARouteShareOneLoadList) {
    ui.acknowledgeOkBoxes();
    // Route 0 on the first line opens a load list too; route 0 again after route 7 opens a third.
    auto caminho = arquivo({"ABC-1234;152,5;2;2024-06-13;601;0", "XYZ9876 ;152.5;1;2024-06-13;602;0;extra",
                            "XYZ9876;80;1;2024-06-13;603;7", "ABC1234;10;1;2024-06-13;604;0"});
    ASSERT_GT(importaRoadnet(caminho), 0);
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_ROMANEIO, CODIGO_VEICULO, KM_FINAL, KM_TOTAL_VIAGEM_ROTEIRIZACAO, "
                     "VALOR_PEDAGIO, TIPO_TRANSPORTE FROM KALDO_VEN.ROMANEIO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "7", "152,5", "152,5", "0", "PR"},
                                                     {"2", "8", "80", "80", "0", "PR"},
                                                     {"3", "7", "10", "10", "0", "PR"}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, ORDEM_ENTREGA "
                     "FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY 1"),
              (std::vector<std::vector<std::string>>{
                  {"601", "1", "2", "2"}, {"602", "1", "1", "1"}, {"603", "2", "1", "1"}, {"604", "3", "1", "1"}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, PLACA FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{
                  {"601", "ABC-1234"}, {"602", "XYZ9876"}, {"603", "XYZ9876"}, {"604", "ABC1234"}}));
}

TEST_F(Importacao, AMalformedRoadnetFileIsRefusedNamingItsLineAndField) {
    struct Caso {
        std::vector<std::string> linhas;
        std::string erro;
    } casos[] = {
        {{"ABC1234;10;1;2024-02-30;601;1"}, "Linha 1: o campo data não é uma data válida (\"2024-02-30\")."},
        {{"ABC1234;10;1;2024-06-13;601;1", ""}, "Linha 2: o campo distância da rota não é um número válido (\"\")."},
        {{"ABC1234;1O;1;2024-06-13;601;1"}, "Linha 1: o campo distância da rota não é um número válido (\"1O\")."},
        {{"ABC1234;10;1;2024-06-13;601"}, "Linha 1: o campo número da rota não é um número válido (\"\")."},
        {{"ABC1234;10;1;20240613;601;1"}, "Linha 1: o campo data não é uma data válida (\"20240613\")."},
    };
    ui.acknowledgeOkBoxes();
    for (const Caso& c : casos) {
        EXPECT_EQ(importaRoadnet(arquivo(c.linhas)), -1);
        EXPECT_EQ(ui.lastMessage()->text, "Não foi possível importar o arquivo. Ocorreu o seguinte erro: " + c.erro);
        nadaGravado();
    }
}

namespace {

// The Roadnet importer with its way of recording an inconsistency within reach.
struct ImportadorAberto : TF_ImportacaoRoadnetRotas {
    using TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas;
    using TCF_ImportacaoRotas::registraInconsistencia;
};

} // namespace

// A database's message can be long and accented: the list keeps its first 250 characters,
// never half a letter.
TEST_F(Importacao, TheListOfAFileImportKeepsTheFirst250CharactersOfAMessage) {
    janela();
    ui::Released<ImportadorAberto> imp(new ImportadorAberto(w));
    const std::string longa = std::string(248, 'x') + "ção recusada";
    imp->registraInconsistencia(1, 601, 1, "ABC1234", longa);
    const std::string lista = imp->qryInconsistencias->fieldByName("DESCRICAO_INCONSISTENCIA").asString();
    EXPECT_EQ(lista, std::string(248, 'x') + "çã");
    EXPECT_EQ(rtl::length(lista), 250);
}

// The import is committed before the file is stored and the loading order renumbered: when
// the database refuses the renumbering, the clerk is told with nothing left held, and the
// import stays with its file.
TEST_F(Importacao, ARenumberingRefusedAfterTheCommitIsToldWithTheImportAndItsFileKept) {
    sqlite::Routine falha;
    falha.name = "KALDO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS";
    falha.params = {{"P_SEQUENCIAL_ROMANEIO"}};
    falha.isFunction = false;
    falha.body = [](sqlite::RoutineCall&) -> data::Value { sqlite::raiseApplicationError(-20001, "sequência presa"); };
    mem.session().addRoutine(falha);
    ui.acknowledgeOkBoxes();
    auto caminho = arquivo({cabecalho("ABC 1234", "10", "0"), pedidoPathfind("ABC 1234", 1, 100, 601)});
    EXPECT_EQ(importaPathfind(caminho), -1);
    EXPECT_EQ(ui.lastMessage()->text.rfind("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ", 0), 0u);
    EXPECT_FALSE(mem.connection().transactionActive());
    EXPECT_EQ(valor("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 601"), "1");
    auto arq = query("SELECT ARQUIVO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR").rows.at(0).at(0);
    EXPECT_EQ(arq.blob(), files::readFile(caminho));
}
