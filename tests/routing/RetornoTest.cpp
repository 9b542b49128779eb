// "Processar Retorno" of the route-planning window by planner, the Visilog route service and
// its reader, and the imports' list: undo and the stored return file.
#include "Fixture.h"

#include <cstdlib>

#include "platform/files/Folders.h"
#include "platform/files/Shell.h"
#include "platform/net/Errors.h"
#include "routing/C_ImportacaoRotas.h"
#include "routing/LeituraRetorno.h"
#include "routing/testing/VisilogStandin.h"

class Retorno : public Roteirizacao {
protected:
    Retorno() {
        cliente({.codigo = 100});
        for (int p : {601, 602, 603}) pedido({.seq = p});
        veiculo(7, "ABC1234");
        ::setenv("BRENVO_VISILOG_SERVIDOR", visilog.servidor().c_str(), 1);
        ::setenv("BRENVO_VISILOG_CONTA", "123", 1);
        ::setenv("BRENVO_VISILOG_LOCAL", "007", 1);
    }
    // The environment belongs to the whole process, so the variables must go with the fixture;
    // otherwise a later test would inherit the address of a server that has ended.
    ~Retorno() override {
        for (const char* v : {"BRENVO_VISILOG_SERVIDOR", "BRENVO_VISILOG_CONTA", "BRENVO_VISILOG_LOCAL"}) ::unsetenv(v);
    }

    void processa() {
        ui.answerNext("Deseja Confirmar o Processo de Retorno?", ui::Result_Yes);
        ui::runUserAction([&] { janela().B_ProcessarRetornoClick(); });
    }
    // Writes two stops of one trip, orders 601 and 602, and leaves 603 out, so an import of this
    // file links exactly two orders. The test of the stored file compares this text byte for byte,
    // line ends included.
    std::filesystem::path roadnet() {
        auto caminho = pasta.path / "rotas roadnet.txt";
        files::writeTextFile(caminho, "ABC1234;10;1;2024-06-13;601;1\r\nABC1234;10;2;2024-06-13;602;1\r\n");
        return caminho;
    }

    // As a member it is built before the constructor body reads its address, and it outlives the
    // destructor body that unsets the variables.
    routing::testing::VisilogStandin visilog;
};

TEST_F(Retorno, RoadnetReturnPickedByTheUserIsImportedAndListed) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(5));
    janela();
    ui.answerFile(roadnet().string());
    ui.acknowledgeOkBoxes();
    processa();
    EXPECT_EQ(ui.fileDialogs().back().filter, "Arquivos de Texto (*.txt)|*.TXT");
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo importado com sucesso!");
    EXPECT_TRUE(ui.windows().empty());   // the importer is shown only with inconsistencies
    ASSERT_TRUE(janela().qryRetorno->active());
    EXPECT_EQ(janela().qryRetorno->recordCount(), 1);
    EXPECT_EQ(janela().qryRetorno->fieldByName("NOME_ARQUIVO").asString(), "rotas roadnet.txt");
    EXPECT_EQ(janela().qryRetorno->fieldByName("SITUACAODESC").asString(), "Finalizado");
}

// An import that creates nothing must still show its inconsistencies. The checks inside the modal
// handler run only if the form opens, which is why scriptDone is verified afterwards.
TEST_F(Retorno, AnImportWithInconsistenciesShowsItsListAndIsReleased) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(3));
    parametro("ID_TIPO_DESPESA_PEDAGIO", data::Value());
    janela();
    auto caminho = pasta.path / "pathfind.txt";
    std::string cabecalho = "HEADER ZZZ9999" + std::string(76, ' ');
    // The fields are found by position, counted here from 0. Each replacement is as long as the
    // text it covers, so the later offsets stay valid: "HEADER " fills 0 to 6 and the plate 7 to
    // 13, the same place as in the order line.
    cabecalho.replace(24, 2, "01").replace(75, 2, "10").replace(83, 1, "0");
    std::string pedido = std::string(82, ' ');
    // Customer 100 and order 601 are zero-filled to 15 characters, at 19 to 33 and 43 to 57. The
    // plate ZZZ9999 is not that of the fixture's vehicle.
    pedido.replace(7, 7, "ZZZ9999").replace(16, 3, "001").replace(19, 15, "000000000000100").replace(43, 15,
                                                                                                  "000000000000601");
    files::writeTextFile(caminho, cabecalho + "\r\n" + pedido + "\r\n");
    ui.answerFile(caminho.string());
    ui.acknowledgeOkBoxes();
    ui.onModal("TF_ImportacaoPathFindRotas", [](ui::Form& f) {
        auto& imp = dynamic_cast<TCF_ImportacaoRotas&>(f);
        EXPECT_EQ(imp.caption(), "Importação Pathfind Inconsistências");
        EXPECT_EQ(imp.qryInconsistencias->recordCount(), 1);
        f.setModalResult(ui::Result_OK);
    });
    processa();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "0");
    // The importer must not remain among the window's components once the import ends, or each run
    // would leave one more until the window itself is destroyed.
    for (ui::Component* c : janela().components()) EXPECT_NE(c->className(), "TF_ImportacaoPathFindRotas");
}

TEST_F(Retorno, TheCompanyMustBeChosenAndRavexImportsThroughTheTripMonitoringWindow) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(4));
    ui.acknowledgeOkBoxes();
    // A selector left empty (its close-up is what reopens the parameters).
    auto fechou = janela().cmbEmpresa->onChange;
    // With the handler detached, neither the 0 set here nor the later 1 reopens the parameters. It
    // is put back only after the second assignment.
    janela().cmbEmpresa->onChange = nullptr;
    janela().cmbEmpresa->setKeyValue(data::Value(0));
    processa();
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Selecione a empresa que deseja fazer a importação.");
    janela().cmbEmpresa->setKeyValue(data::Value(1));
    janela().cmbEmpresa->onChange = fechou;
    bool abriu = false;
    esperaMonitoramentoRavex(abriu);
    processa();
    EXPECT_TRUE(abriu);
    // For Ravex the button opens the other window and writes no row of its own in the list of
    // returns.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR"), "0");
}

TEST_F(Retorno, VisilogRoutesComeFromTheServiceForThePeriod) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(2));
    // The quotation mark in the user name checks the JSON escaping: it must arrive as \" inside
    // the SeacAut text.
    parametro("USUARIO_WS_VISILOG", data::Value("roteiro\"x"));
    parametro("SENHA_WS_VISILOG", data::Value("s3nh@"));
    // The reply carries "T:" before the JSON, and order 602 comes as a string while the others are
    // numbers; the reader has to accept both forms. The plate has a hyphen that the registered
    // ABC1234 lacks, yet it must still find vehicle 7 and be stored as received.
    visilog.responde(R"(T:[{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"R1","ROT_LISTPED":[)"
                     R"({"PED_DOC":601,"PED_ROTA_SEQ":1,"PED_ROTA":"R1-A"},{"PED_DOC":"602","PED_ROTA_SEQ":2,"PED_ROTA":"R1-B"},)"
                     R"({"PED_DOC":603,"PED_ROTA_SEQ":3,"PED_ROTA":"R1-C"}]}])");
    ui.acknowledgeOkBoxes();
    processa();
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo importado com sucesso!");
    auto chamadas = visilog.chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0]["#operacao"], "getRotasPer");
    EXPECT_EQ(chamadas[0]["#acao"], "\"http://tempuri.org/getRotasPer\"");
    EXPECT_EQ(chamadas[0]["#namespace"], "http://tempuri.org/");
    // The account "123" is sent as a number, but the location "007" stays a string, which keeps
    // its leading zeros.
    EXPECT_EQ(chamadas[0]["SeacAut"],
              R"([{"AUT_CONTA":123,"AUT_LOCAL":"007","AUT_SENHA":"s3nh@","AUT_USUARIO":"roteiro\"x"}])");
    EXPECT_EQ(chamadas[0]["dateI"], "13/05/2024");
    EXPECT_EQ(chamadas[0]["dateF"], "12/06/2024");
    EXPECT_EQ(chamadas[0]["Lote"], "");
    // The last delivery is loaded first.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, CODIGO_ROTA_VISILOG, PLACA FROM "
                     "KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{
                  {"601", "3", "R1-A", "ABC-1234"}, {"602", "2", "R1-B", "ABC-1234"}, {"603", "1", "R1-C", "ABC-1234"}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"601", "3", "1"}, {"602", "2", "1"}, {"603", "1", "1"}}));
    EXPECT_EQ(linhas("SELECT TIPO_TRANSPORTE, CODIGO_VEICULO, PLACA_VEICULO, CODIGO_MODALIDADE_FRETE, FRETE, KM_FINAL "
                     "FROM KALDO_VEN.ROMANEIO"),
              (std::vector<std::vector<std::string>>{{"TE", "7", "ABC-1234", "1", "", "0"}}));
    // No file is picked for this planner, so the list shows a fixed name in its place.
    EXPECT_EQ(linhas("SELECT NOME_ARQUIVO, SITUACAO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR"),
              (std::vector<std::vector<std::string>>{{"WSVisilog.txt", "F"}}));
}

TEST_F(Retorno, VisilogKeepsWhatItCouldImportAndStoresTheRest) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(2));
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 603");
    // Each route brings one inconsistency: a plate without a vehicle, a cancelled order, and an
    // empty plate in a route that has no order list at all. Only the first still links its order.
    visilog.responde(R"([{"ROT_PLACA":"QQQ0000","ROT_CODROTA":"R1","ROT_LISTPED":[{"PED_DOC":601,"PED_ROTA_SEQ":1}]},)"
                     R"({"ROT_PLACA":"ABC1234","ROT_CODROTA":"R2","ROT_LISTPED":[{"PED_DOC":603,"PED_ROTA_SEQ":1}]},)"
                     R"({"ROT_PLACA":"","ROT_CODROTA":"R3"}])");
    ui.acknowledgeOkBoxes();
    ui.onModal("TF_ImportacaoVisilogRotas", [](ui::Form& f) {
        auto& imp = dynamic_cast<TCF_ImportacaoRotas&>(f);
        EXPECT_EQ(imp.qryInconsistencias->recordCount(), 3);
        f.setModalResult(ui::Result_OK);
    });
    processa();
    EXPECT_TRUE(ui.scriptDone());
    // A plate without vehicle keeps its load list (vehicle 0); a route whose every order was
    // refused leaves none.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_ROMANEIO, CODIGO_VEICULO, PLACA_VEICULO FROM KALDO_VEN.ROMANEIO"),
              (std::vector<std::vector<std::string>>{{"1", "0", "QQQ0000"}}));
    EXPECT_EQ(valor("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 601"), "1");
    // Inconsistencies of a whole route are stored with order 0, and those of one order with its
    // number. Sorting by the identifier shows that they are written in the order of the routes.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, PLACA, DESCRICAO_INCONSISTENCIA FROM "
                     "KALDO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS ORDER BY ID_INCONSISTENCIA"),
              (std::vector<std::vector<std::string>>{{"0", "QQQ0000", "Veículo não cadastrado."},
                                                     {"603", "ABC1234", "O pedido está cancelado ou reprovado."},
                                                     {"0", "", "Placa não Cadastrada para a Rota: R3"}}));
}

TEST_F(Retorno, VisilogAnswersWithoutRoutesOrWithNonsense) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(2));
    ui.acknowledgeOkBoxes();
    // An empty list is a valid answer and gives a warning; the two replies after it are errors,
    // one for text that is not JSON and one for JSON that is an object instead of a list.
    visilog.responde("T:[]");
    processa();
    EXPECT_EQ(ui.lastMessage()->text, "Não foi Encontrada rotas Ativas nesse Período!");
    EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Warning);
    visilog.responde("<html>manutenção</html>");
    processa();
    EXPECT_EQ(ui.lastMessage()->text, "Não foi possível importar o arquivo. Ocorreu o seguinte erro: A resposta do "
                                      "serviço Visilog não é um texto JSON válido.");
    visilog.responde(R"({"ROT_PLACA":"ABC1234"})");
    processa();
    EXPECT_EQ(ui.lastMessage()->text, "Não foi possível importar o arquivo. Ocorreu o seguinte erro: A resposta do "
                                      "serviço Visilog não é uma lista de rotas.");
    // Checked after all three replies: none of them may leave a row in the list of returns.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.RETORNO_ROTEIRIZADOR"), "0");
    // A service that fails raises its error to the window's caller (the error dialog).
    visilog.falha(500);
    // The click is made directly and not through processa, because here the exception leaving the
    // handler is the thing to check.
    ui.answerNext("Deseja Confirmar o Processo de Retorno?", ui::Result_Yes);
    EXPECT_THROW(janela().B_ProcessarRetornoClick(), net::HttpError);
}

// Starts each test from a finished Roadnet import of orders 601 and 602, listed again by
// B_LocalizarClick. The driver's records are cleared last, so that message checks see only what
// the test itself causes.
class ImportacaoDesfeita : public Retorno {
protected:
    ImportacaoDesfeita() {
        parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(5));
        janela();
        ui.answerFile(roadnet().string());
        ui.acknowledgeOkBoxes();
        processa();
        janela().B_LocalizarClick();
        ui.clearRecords();
    }
    void desfaz() {
        ui.answerNext("Deseja desfazer a rota importada pelo sistema?", ui::Result_Yes);
        janela().btnExcluirRotaClick();
    }
};

TEST_F(ImportacaoDesfeita, UndoingAnImportFreesItsOrders) {
    desfaz();
    EXPECT_EQ(ui.lastMessage()->text, "Processo desfazer rota concluído.");
    EXPECT_EQ(ui.lastMessage()->title, janela().caption());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "0");
    EXPECT_EQ(janela().qryRetorno->recordCount(), 0);
}

// One billed order holds back the whole import: only 602 is billed, but 601 keeps its load list
// too, hence the count of 2. The reason is written to the row and names the load list.
TEST_F(ImportacaoDesfeita, AnImportWithBilledOrdersStaysWithItsReason) {
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 602");
    desfaz();
    EXPECT_EQ(ui.lastMessage()->text, "A rota não pode ser desfeita, verifique o motivo no campo inconsistências.");
    EXPECT_EQ(janela().qryRetorno->fieldByName("INCONSISTENCIAS").asString(), "O romaneio 1 possui pedidos faturados.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), "2");
}

TEST_F(ImportacaoDesfeita, RavexImportsAreNotUndone) {
    // The import in the list came from Roadnet; only the current parameter says Ravex. The refusal
    // therefore follows the parameter, which the window rereads in AbreParametros.
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(4));
    janela().AbreParametros();
    desfaz();
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{
                                     "Deseja desfazer a rota importada pelo sistema?",
                                     "Processo desfazer rota Ravex não permitido.",
                                     "A rota não pode ser desfeita, verifique o motivo no campo inconsistências."}));
}

TEST_F(ImportacaoDesfeita, TheStoredReturnFileOpensFromTheTemporaryFolder) {
    std::vector<std::string> aberto;
    // The launcher only records its arguments, so no viewer starts. It holds a reference to a
    // local variable and must be reset before the test ends.
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        aberto = argv;
        return true;
    });
    ::setenv("TMPDIR", pasta.path.c_str(), 1);
    // The stored name mixes both separators and parent folders; only its last part, rotas.txt, may
    // name the file that is opened. The list is reloaded next so that the window sees the new
    // name.
    exec("UPDATE KALDO_VEN.RETORNO_ROTEIRIZADOR SET NOME_ARQUIVO = '..\\..\\x/../rotas.txt'");
    janela().B_LocalizarClick();
    EXPECT_TRUE(janela().btnVisualizarArq->enabled());
    janela().btnVisualizarArqClick();
    // Read while TMPDIR still points into the test's folder; after the unsetenv it would give
    // another place.
    const auto temporaria = files::tempFolder();
    ::unsetenv("TMPDIR");
    files::setShellLauncher({});
    ASSERT_FALSE(aberto.empty());
    EXPECT_EQ(aberto.back(), (temporaria / "rotas.txt").string());
    EXPECT_EQ(temporaria.parent_path(), pasta.path);
    EXPECT_EQ(pasta.texto(temporaria.filename().string() + "/rotas.txt"),
              "ABC1234;10;1;2024-06-13;601;1\r\nABC1234;10;2;2024-06-13;602;1\r\n");
}

// A missing list means a route without orders, but a list field of another type refuses the whole
// text. The bad route comes second, so the message also shows that routes are counted from 1.
TEST(LeituraRetorno, VisilogRouteWhoseOrderListIsNotAListStopsTheImport) {
    EXPECT_TRUE(routing::LeRotasVisilog(R"([{"ROT_PLACA":"A"}])")[0].pedidos.empty());   // missing: none
    for (const char* lista : {"null", "{}", "\"601\""}) {
        try {
            routing::LeRotasVisilog(std::string(R"([{"ROT_PLACA":"A","ROT_LISTPED":[]},{"ROT_PLACA":"B","ROT_LISTPED":)") +
                                    lista + "}]");
            ADD_FAILURE() << lista;
        } catch (const routing::ArquivoInvalido& e) {
            EXPECT_EQ(e.message(), "Rota 2: o campo ROT_LISTPED não é uma lista.") << lista;
        }
    }
}

TEST(LeituraRetorno, VisilogNumbersOutsideTheirRangeAreRefused) {
    auto le = [](const std::string& pedido, const std::string& seq) {
        return routing::LeRotasVisilog(R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":)" + pedido +
                                       R"(,"PED_ROTA_SEQ":)" + seq + "}]}]");
    };
    EXPECT_EQ(le("601.0", "1")[0].pedidos[0].pedido, 601);
    EXPECT_EQ(le("9223372036854775807", "\"1\"")[0].pedidos[0].pedido, 9223372036854775807);
    // One order with sequence 3 gives 1 - 3 + 1 = -1.
    EXPECT_EQ(le("601", "3")[0].pedidos[0].ordem, -1);   // a sequence past the list's end is kept
    // The cases sit at the edges of the types: 9223372036854775808 is one above the 64-bit maximum
    // accepted earlier, 18446744073709551615 would wrap to -1, and 4294967296 would become 0 in 32
    // bits. Sequence -2147483648 fits 32 bits, but the loading order computed from it would not.
    for (const auto& [pedido, seq] : std::vector<std::pair<std::string, std::string>>{
             {"6.03222e+35", "1"}, {"-9.3e18", "1"}, {"9223372036854775808", "1"}, {"18446744073709551615", "1"},
             {"601", "-2147483648"}, {"601", "4294967296"}, {"601", "1.5"}}) {
        try {
            le(pedido, seq);
            ADD_FAILURE() << pedido << " " << seq;
        } catch (const routing::ArquivoInvalido& e) {
            EXPECT_NE(e.message().find("não é um número válido"), std::string::npos) << e.message();
        }
    }
}
