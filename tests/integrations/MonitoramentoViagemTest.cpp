// Trip monitoring of a load list at PathFind, Trafegus, Ravex and ApisulLog: validation,
// authentication, the providers' calls against stand-ins, the status kept on the load list and
// the integration log.
#include "Fixture.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "integrations/ApisulLog.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "integrations/MonitoramentoViagemDados.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "integrations/testing/MonitoramentoViagemStandin.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TimeZone.h"

namespace {

using integrations::testing::ApisulStandin;
using integrations::testing::PathFindStandin;
using net::testing::Reply;

// Base fixture for the four provider fixtures. Its constructor runs before theirs, so load list 10
// with its vehicle, driver, carrier, client and two orders already exists when a derived
// constructor calls api() and layout() and adds what its own provider needs.
class MonitoramentoViagem : public Integracoes {
protected:
    MonitoramentoViagem() {
        // This row has to be there before layout() runs: layout() is an UPDATE, and without a row
        // for company 1 it would change nothing and the window would find no provider configured.
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM) VALUES (1, 1)");
        exec("INSERT INTO KALDO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO) VALUES (2, 'TRUCK')");
        exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, UF_PLACA, TIPO_RODADO, CODIGO_TIPO, "
             "ATIVO_INATIVO) VALUES (3, 'ABC-1234', 'SP', '01', 2, 'A')");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (4, 'JOAO MOTORISTA', 40)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CPF_CNPJ, TIPO_ENTIDADE) VALUES (40, '12345678909', 'F')");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC) VALUES (6, "
             "'TRANSPORTES SUL', '99888777000100')");
        // The load list writes the plate with a space and the vehicle with a hyphen, so a test
        // that expects ABC1234 shows both are stripped. The exit time of 15:30 makes a dropped
        // time of day visible. STATUS_MONITORAMENTO is left out and starts as NULL, the state of a
        // trip that was not sent.
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, CODIGO_VEICULO, "
             "CODIGO_MOTORISTA, SEQUENCIAL_TRANSPORTADORA, DATA_SAIDA, OBSERVACOES) VALUES (10, 1, 'ABC 1234', 3, 4, 6, "
             ":saida, 'CARGA RESFRIADA')",
             binds({{"saida", rtl::DateTime::encode(2024, 3, 15, 15, 30).value}}));
        // The inherited helper creates client 20 first, because the UPDATE that follows only fills
        // in the address of an existing row. That address is what the stops are built from when an
        // order has no delivery place.
        cliente(20, "11.111.111/0001-91");
        exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA DAS FLORES', NUMERO = '12', CIDADE = 'CAMPINAS', "
             "BAIRRO = 'CENTRO', CEP = '13000-000' WHERE CODIGO_CLIENTE = 20");
        // The loading orders run against the order numbers, 100 second and 101 first, so a list
        // sorted by one cannot be mistaken for a list sorted by the other.
        pedido(100, 20, 2);
        pedido(101, 20, 1);
    }

    // Each order is created with situation 'F' and, by default, on load list 10. A test that needs
    // a free or cancelled order changes the row afterwards, since the int parameter cannot bind a
    // NULL load list.
    void pedido(int numero, int cliente, int ordem, int romaneio = 10) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, "
             "ORDEM_CARREGAMENTO, SITUACAO) VALUES (:p, 1, :r, :c, :o, 'F')",
             binds({{"p", numero}, {"c", cliente}, {"o", ordem}, {"r", romaneio}}));
    }

    // API 5 at the server, its resources (name, path); every resource has a login.
    void api(const std::string& url, const std::vector<std::pair<std::string, std::string>>& recursos,
             const char* token = nullptr) {
        // The id is fixed at 5, the number layout() writes to the provider's column and the tests
        // pass to the form's methods. A null token is bound as a database NULL rather than as
        // text, which is how a provider that has not logged in yet starts.
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, DOMINIO, TOKEN) "
             "VALUES (5, 'MONITORAMENTO', :url, 'frigo', 's3gredo', 'OP1', :token)",
             binds({{"url", url}, {"token", token ? data::Value(token) : data::Value()}}));
        // Resources get ids from 50 upwards in list order. Ten resources take 50 to 59, which is
        // why tests that add their own rows start at 70 or above.
        int id = 50;
        for (auto& [nome, caminho] : recursos)
            exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
                 "STORED_PROCEDURE) VALUES (:id, 5, :n, :c)",
                 binds({{"id", id++}, {"n", nome}, {"c", caminho}}));
    }

    // Selects the provider by its layout letter and points that provider's own column at API 5.
    // The column name is joined into the SQL because a bind can carry a value but not an
    // identifier, so callers pass literals only. The 77 set here comes back in the Trafegus trip
    // body.
    void layout(const char* letra, const char* coluna) {
        exec("UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = :l, " + std::string(coluna) +
                 " = 5, CODIGO_PGR_PADRAO = '77' WHERE CODIGO_EMPRESA = 1",
             binds({{"l", letra}}));
    }

    // Builds the window as if opened on load list 10. Company and load list are set before
    // FormShow so that whatever it loads already sees them. The window has no owner, so the
    // unique_ptr alone destroys it.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> janela() {
        auto w = std::make_unique<TF_IntegracaoMonitoramentoViagens>(nullptr);
        w->vCodigoEmpresa = 1;
        w->vSequencialRomaneio = 10;
        w->FormShow();
        return w;
    }

    // A column that is still NULL reads here as an empty text. Tests that must tell NULL from an
    // empty value query it through NVL instead.
    std::string status() { return valor("SELECT STATUS_MONITORAMENTO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 10"); }
    // Rows come oldest first, so back() is the latest call. In each row, index 0 is the
    // identifier, 1 the situation and 2 the key of the record concerned.
    std::vector<std::vector<std::string>> logs() {
        return linhas("SELECT IDENTIFICADOR, SITUACAO, CHAVE FROM KALDO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    }
    // Looks for the text inside single lines of the result memo, so a fragment is enough but a
    // message split over two lines would not be found.
    static bool contem(const TF_IntegracaoMonitoramentoViagens& w, const std::string& texto) {
        for (auto& l : w.memoRetorno->lines())
            if (l.find(texto) != std::string::npos) return true;
        return false;
    }
};

// ------------------------------------------------------------------ field search and texts

TEST(CamposJson, FindsTheFirstMatchDepthFirst) {
    using integrations::monitoramento::campoJson;
    // The rules the cases pin down: a nested match wins over a later sibling (7, not 8), an empty
    // list met on the way ends the search with nothing, names match regardless of case and outer
    // spaces, and numbers come back as text. A character outside ASCII becomes one question mark
    // although it takes two bytes. An object as value and text that is not JSON both give an empty
    // result instead of an exception.
    struct Caso {
        const char* json;
        const char* nome;
        const char* esperado;
    } casos[] = {
        {R"({"a":{"codigo":"7"},"codigo":"8"})", "codigo", "7"},
        {R"({"lista":[],"codigo":"8"})", "codigo", ""},
        {R"({"lista":[{"CODIGO":5}],"codigo":"8"})", "codigo", "5"},
        {R"({" Codigo ":"x"})", "codigo", "x"},
        {R"({"nome":"São"})", "nome", "S?o"},
        {R"({"a":{"b":1}})", "a", ""},
        {"não é json", "a", ""},
    };
    // The JSON is added to the failure text, because otherwise a failing row of the table could
    // not be told from the others.
    for (auto& c : casos) EXPECT_EQ(campoJson(c.json, c.nome), c.esperado) << c.json;
}

// Covers the small text helpers shared by the providers: status messages, address cutting, decimal
// points, masking of tokens and placing values in a URL.
TEST(CamposJson, StatusTextsAndLongAddresses) {
    using namespace integrations::monitoramento;
    EXPECT_EQ(textoStatusHttp(404), "Falha de Comunicação, verifique a URL no Cadastro de API");
    EXPECT_EQ(textoStatusHttp(401), "Acesso não Autorizado, verifique as Credenciais no Cadastro de API");
    EXPECT_EQ(textoStatusHttp(403), "Falha de Comunicação, verifique as regras de Acesso a Internet");
    EXPECT_EQ(textoStatusHttp(422), "Falha de Comunicação");
    // A server error has no fixed text, just like a success, so an empty result must not be read
    // as meaning that the call worked.
    EXPECT_EQ(textoStatusHttp(500), "");
    EXPECT_EQ(textoStatusHttp(201), "");
    // Address and number are both trimmed before they are joined, and the comma has no space after
    // it.
    EXPECT_EQ(enderecoComNumero(" RUA A ", " 12 "), "RUA A,12");
    const std::string longo(60, 'X');
    // With a long address the cut leaves room for the number: 49 less 3 digits keeps 46
    // characters, and the comma and the number bring the total to 50.
    EXPECT_EQ(enderecoComNumero(longo, "123"), std::string(46, 'X') + ",123");
    // shorter than 49 but too long with its number: cut to 49 less the number, 50 in all
    EXPECT_EQ(enderecoComNumero(std::string(45, 'X'), "1234567890"), std::string(39, 'X') + ",1234567890");
    // the SMP's points cut from the shorter of the address and 49
    EXPECT_EQ(enderecoComNumero(std::string(45, 'X'), "1234567890", true), std::string(35, 'X') + ",1234567890");
    // Amounts arrive with a decimal comma and go to the providers with a point. The result stays
    // text, which is why the bodies below are compared with strings such as "1234.5".
    EXPECT_EQ(decimalPonto("1234,5"), "1234.5");
    // Only the secret's value is replaced. The key and the other fields stay, so the logged JSON
    // still parses and still shows what was sent.
    EXPECT_EQ(semSegredos(R"({"token":"abc","x":1})"), R"({"token":"***","x":1})");
    // Values from the database stay one value of the address.
    EXPECT_EQ(naUrl("http://h/v/:id/x?i=:id", ":id", "a/b c?d"), "http://h/v/a%2Fb%20c%3Fd/x?i=a%2Fb%20c%3Fd");
    // comValor appends the value at the end of the address, for resources whose path ends in a
    // slash, while naUrl replaces a named placeholder wherever it occurs. A hyphen needs no
    // escaping and passes unchanged.
    EXPECT_EQ(comValor("http://h/placa/", "ABC-1234"), "http://h/placa/ABC-1234");
    // and never a dot segment, which would name another resource of the service
    EXPECT_THROW(naUrl("http://h/v/:id/x", ":id", ".."), rtl::Exception);
    EXPECT_THROW(comValor("http://h/placa/", "."), rtl::Exception);
}

// ------------------------------------------------------------------ PathFind

class PathFind : public MonitoramentoViagem {
protected:
    PathFind() {
        api(pf.url(), PathFindStandin::recursos());
        layout("P", "ID_API_CARGA_PATHFIND");
        exec("UPDATE KALDO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = 'R9', ROTA_MONITORAMENTO_POI = 'POI-' || "
             "SEQUENCIAL_PEDIDO");
    }
    PathFindStandin pf;
};

// The whole path of a first send. With no stored token there are three requests in a fixed order:
// login, confirmation of the loading, request for the release. Status 2 means that the release was
// requested, not that it was granted.
TEST_F(PathFind, EnviaConfirmsTheLoadingAndRequestsTheRelease) {
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_EQ(status(), "2");
    auto reqs = pf.servidor().requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].path, "/pathfind/login");
    // Orders of one route are grouped into a single element that lists their points. Both sides
    // are parsed before comparing, so spacing and key order do not matter.
    EXPECT_EQ(nlohmann::json::parse(reqs[1].body), nlohmann::json::parse(R"([{"idRoute":"R9","pois":["POI-100","POI-101"]}])"));
    EXPECT_EQ(reqs[1].header("Authorization"), "Bearer pf-token-1");
    EXPECT_EQ(reqs[2].query, "idRoute=R9");
    // The token is written back to the API's row, which lets a later window use it without another
    // login.
    EXPECT_EQ(valor("SELECT TOKEN FROM KALDO_MAT.INTEGRACAO_API"), "pf-token-1");
    // Each of the three requests leaves one log row, in the order of the calls, and the identifier
    // tells how far the trip had come.
    auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0][0], "Atualização Token INCLUSÃO");
    EXPECT_EQ(l[1][0], "Confirmação de Careregamento Concluído INCLUSÃO");
    EXPECT_EQ(l[2][0], "Liberação de Viagem Concluído INCLUSÃO");
    EXPECT_EQ(l[2][1], "Integração Concluida");
    // The password does not reach the log.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.INTEGRACAO_LOG WHERE JSON_ENVIO LIKE '%s3gredo%'"), "0");
    EXPECT_EQ(valor("SELECT JSON_ENVIO FROM KALDO_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR LIKE 'Libera%'"),
              pf.url() + "/pathfind/liberar?idRoute=R9");
}

// The age of a token is kept in PONTEIRO_INTEGRACAO of the Authenticate resource, not beside the
// token. At one hour old it is still used, so only the two business calls go out.
TEST_F(PathFind, AFreshTokenIsUsedWithoutLoggingIn) {
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = 'guardado'");
    // DateTime counts in days, so 1.0 / 24 is one hour. The pointer is written with the production
    // formatter, because the form has to be able to read it back.
    exec("UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :p WHERE NOME_RECURSO = 'Authenticate'",
         binds({{"p", integrations::monitoramento::textoPonteiro(rtl::DateTime(rtl::now().value - 1.0 / 24))}}));
    auto w = janela();
    w->btn_EnviaClick();
    auto reqs = pf.servidor().requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].header("Authorization"), "Bearer guardado");
}

// The counterpart of the fresh token: at three hours old the stored one is dropped, so the limit
// lies somewhere between one and three hours. The first request is the login and the new token
// replaces 'velho'.
TEST_F(PathFind, AnExpiredTokenLogsInAgain) {
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = 'velho'");
    exec("UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :p WHERE NOME_RECURSO = 'Authenticate'",
         binds({{"p", integrations::monitoramento::textoPonteiro(rtl::DateTime(rtl::now().value - 3.0 / 24))}}));
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_EQ(pf.servidor().requests().at(0).path, "/pathfind/login");
    EXPECT_EQ(valor("SELECT TOKEN FROM KALDO_MAT.INTEGRACAO_API"), "pf-token-1");
}

// For the release a plain 200 is not enough to count as success. The confirmation before it did go
// through, so the load list stays at status 1, between confirmed and release requested, and the
// log row is marked pending.
TEST_F(PathFind, AReleaseAnsweredWith200FailsAndLeavesStatus1) {
    // Registering a route again replaces its earlier reply. Tests rely on this to change a single
    // answer after the fixture has set up the normal ones.
    pf.servidor().on("POST", "/pathfind/liberar", Reply::json(R"({"erro":"x"})", 200));
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_EQ(status(), "1");
    // The provider's reply body is appended to the message as it came, so the user sees the reason
    // even when its format is unknown.
    EXPECT_TRUE(contem(*w, "Atenção! Falha na Liberação da Viagem - {\"erro\":\"x\"}"));
    auto l = logs();
    EXPECT_EQ(l.back()[0], "Liberação de Viagem Pendente INCLUSÃO");
    EXPECT_EQ(l.back()[2], "10");
}

// From status 2, Resolve asks the provider whether the release was granted. A pending answer
// changes neither the status nor the log, so the user can repeat the query without filling the
// log. Only a finished one moves the status to 3.
TEST_F(PathFind, ResolveAdvancesOneStepAndAPendingQueryWritesNoRow) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '2'");
    pf.servidor().on("GET", "/pathfind/liberacao", Reply::json(R"({"status":"PENDING"})"));
    auto w = janela();
    w->btnCorrigeClick();
    EXPECT_EQ(status(), "2");
    EXPECT_TRUE(contem(*w, "Processo de Liberação Viagem pendente no Pathfind"));
    EXPECT_EQ(logs().size(), 1u);  // the login only
    // The same window is clicked a second time, which shows that a pending answer leaves it
    // usable.
    pf.servidor().on("GET", "/pathfind/liberacao", Reply::json(R"({"status":"DONE"})"));
    w->btnCorrigeClick();
    EXPECT_EQ(status(), "3");
}

// Cancelling needs status 3. With the status still NULL the action stops after the confirmation
// question, before any request. From status 3 it returns the load list to 0.
TEST_F(PathFind, CancelaRevertsAReleasedTripOnly) {
    auto w = janela();
    // The answer has to be queued before the click, because the click opens the question and waits
    // for it.
    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w->btnCancelaClick();
    EXPECT_TRUE(contem(*w, "Atenção viagem não liberada!"));
    EXPECT_EQ(pf.servidor().requestCount(), 0u);

    exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '3'");
    // A new window is opened after the status changed in the database, so the test does not depend
    // on when the form reads the load list.
    auto w2 = janela();
    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w2->btnCancelaClick();
    EXPECT_EQ(status(), "0");
}

// At PathFind, Envia refuses a trip that is awaiting release or released, and Resolve refuses one
// that was not sent or is already released. The table holds those refusals with the text the user
// sees.
TEST_F(PathFind, ValidationRefusesByStatusAndAction) {
    struct Caso {
        const char* status;
        const char* acao;
        const char* mensagem;
    } casos[] = {
        {"2", "Envia", "Viagem em Liberação, utilize a opção Resolve"},
        {"3", "Envia", "Viagem Liberada"},
        {"0", "Resolve", "Atenção, viagem não enviada, utilize o botão Envia"},
        {"3", "Resolve", "Viagem Liberada"},
    };
    for (auto& c : casos) {
        // No WHERE is needed, because load list 10 is the only one in this fixture.
        exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :s", binds({{"s", c.status}}));
        auto w = janela();
        if (std::string(c.acao) == "Envia") w->btn_EnviaClick();
        else w->btnCorrigeClick();
        EXPECT_TRUE(contem(*w, c.mensagem)) << c.status << " " << c.acao;
        // 999 marks a refusal by the form's own validation and not an HTTP status. The request
        // count checked after the loop confirms that no case reached the provider.
        EXPECT_EQ(w->vStatusCode, 999);
    }
    EXPECT_EQ(pf.servidor().requestCount(), 0u);
}

// One incomplete order is enough to refuse the whole load list, and the message names it: only 101
// lacks the route here.
TEST_F(PathFind, OrdersWithoutRouteOrPoiAreRefused) {
    exec("UPDATE KALDO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = NULL WHERE SEQUENCIAL_PEDIDO = 101");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Atenção, pedido 101 não possui id de monitoramento informado "));
    // The route is given back to both orders at the same time, so the missing point is the only
    // reason left for the second refusal.
    exec("UPDATE KALDO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = 'R9', ROTA_MONITORAMENTO_POI = NULL");
    auto w2 = janela();
    w2->btn_EnviaClick();
    EXPECT_TRUE(contem(*w2, "não possui poi de monitoramento informado "));
    EXPECT_EQ(pf.servidor().requestCount(), 0u);
}

// Without the login resource the action writes both the general line and the one that names the
// resource and the API, and sends nothing.
TEST_F(PathFind, AMissingLoginResourceWritesBothMessages) {
    exec("DELETE FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'Authenticate'");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Atenção, recurso login não parametrizado no Console de Integração"));
    EXPECT_TRUE(contem(*w, "Atenção, recurso Authenticate não parametrizado na API 5, verifique no console de Integração."));
    EXPECT_EQ(pf.servidor().requestCount(), 0u);
}

// A call whose resource is missing stops at the first refusal: the login line alone.
TEST_F(PathFind, AMissingCallResourceStopsAtTheLoginMessage) {
    // The login resource is still there, so the login succeeds and the gap shows only when the
    // confirmation looks for its path. The user gets the same line as for a missing login, so that
    // text alone does not tell which resource is absent.
    exec("DELETE FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'confirmarCarregamento'");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Atenção, recurso login não parametrizado no Console de Integração"));
    EXPECT_FALSE(contem(*w, "Atenção, recurso confirmarCarregamento não parametrizado"));
    EXPECT_EQ(w->vIdentificador, "Autenticação Pendente");
    EXPECT_EQ(pf.servidor().requestCount(), 1u);   // the login only
}

// A connection that fails is reported with the message of the step that failed, and the status
// stays NULL because no step was completed.
TEST_F(PathFind, AProviderThatIsDownIsReportedAndChangesNothing) {
    pf.servidor().stop();
    exec("UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = 'guardado'");
    // A token stamped with the present moment keeps the login out of the way, so the first call to
    // fail is the confirmation and the message under test is the one that appears.
    exec("UPDATE KALDO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :p WHERE NOME_RECURSO = 'Authenticate'",
         binds({{"p", integrations::monitoramento::textoPonteiro(rtl::now())}}));
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(valor("SELECT NVL(STATUS_MONITORAMENTO, 'nulo') FROM KALDO_VEN.ROMANEIO") == "nulo");
    EXPECT_TRUE(contem(*w, "Atenção! Falha na Confirmação do Carregamento de Pedidos - "));
}

// ------------------------------------------------------------------ Trafegus

class Trafegus : public MonitoramentoViagem {
protected:
    // Prepares a send in which everything is already known at Trafegus, so a test only replaces
    // the reply it is about. Paths ending in a slash get the plate or document appended, and
    // :id_viagem is replaced by the trip's code.
    Trafegus() {
        api(srv.url(), {{"Authenticate", "/login"},
                        {"BuscarVeiculo", "/veiculo/"},
                        {"EnviarVeiculo", "/veiculo"},
                        {"BuscarMotorista", "/motorista/"},
                        {"EnviarMotorista", "/motorista"},
                        {"BuscarTransportador", "/transportador/"},
                        {"EnviarTransportador", "/transportador"},
                        {"InserirViagem", "/viagem"},
                        {"AtualizarViagem", "/viagem/:id_viagem/status"},
                        {"cancelarViagem", "/viagem/:id_viagem/status"}});
        layout("T", "ID_API_CARGA_TRAFEGUS");
        // The company's state is the same as that of both invoices, which makes the trip one
        // within the state. A test changes one invoice to get the other kind.
        exec("UPDATE KALDO_FIS.EMPRESA SET UF = 'SP', NOME_FANTASIA = 'FRIGO UM', CIDADE = 'SAO PAULO'");
        // The base fixture sets no situation, and a load list without one produces an empty trip,
        // so each send in this fixture depends on this line.
        exec("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 10");
        // The two amounts add up to the 1234.5 expected as the cargo's value. The fraction makes
        // the decimal separator visible in the body.
        nota(1, 100, "SP", 1000);
        nota(2, 101, "SP", 234.5);
        // The lookups of vehicle, driver and carrier each return a code, so nothing has to be
        // registered before the trip. The plate is searched without separators and the people by
        // their document.
        srv.on("GET", "/veiculo/ABC1234", Reply::json(R"({"veiculo":[{"codigo":"V1"}]})"));
        srv.on("GET", "/motorista/12345678909", Reply::json(R"({"motorista":[{"codigo":"M1"}]})"));
        srv.on("GET", "/transportador/99888777000100", Reply::json(R"({"transportador":[{"codigo":"T1"}]})"));
        // The code 555 returned here is used in the path of the status call below, so the two
        // replies have to be changed together.
        srv.on("POST", "/viagem", Reply::json(R"({"viagem":{"cod_viagem":"555"},"mensagem":[]})"));
        srv.on("PUT", "/viagem/555/status", Reply::json(R"({"ok":true})", 201));
    }
    // Adds an invoice of client 20 on load list 10. State and amount are the parameters because
    // the trip's type and the cargo's value depend on them.
    void nota(int seq, int pedido, const char* uf, double valor) {
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
             "SEQUENCIAL_ROMANEIO, UF, VALOR_TOTAL, CODIGO_CLIENTE) VALUES (:s, :p, 1, 10, :uf, :v, 20)",
             binds({{"s", seq}, {"p", pedido}, {"uf", uf}, {"v", valor}}));
    }
    net::testing::StandinServer srv;
};

// A missing lookup resource ends the send with the general login line, as at PathFind, and leaves
// the status untouched.
TEST_F(Trafegus, AMissingDriverLookupStopsAtTheLoginMessage) {
    exec("DELETE FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'BuscarMotorista'");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Atenção, recurso login não parametrizado no Console de Integração"));
    EXPECT_FALSE(contem(*w, "Atenção, recurso BuscarMotorista não parametrizado"));
    EXPECT_EQ(status(), "");
}

// The send has two halves: the trip is inserted, and then a status call confirms it under the code
// just received. Only after both does the load list reach status 2.
TEST_F(Trafegus, EnviaInsertsAndConfirmsTheTrip) {
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_EQ(status(), "2");
    EXPECT_EQ(w->vViagemFaturada, 1);
    EXPECT_EQ(valor("SELECT ID_VIAGEM_TRAFEGUS FROM KALDO_VEN.ROMANEIO"), "555");
    // Codes found by a lookup are stored on the vehicle and the driver, not just used for this
    // trip.
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_TRAFEGUS FROM KALDO_FRO.EQUIPAMENTO"), "V1");
    EXPECT_EQ(valor("SELECT ID_MOTORISTA_TRAFEGUS FROM KALDO_RH.FUNCIONARIO WHERE ID_ENTIDADE = 40"), "M1");
    auto reqs = srv.requests();
    // Five requests cover the three lookups, the insertion and the confirmation. Trafegus takes
    // Basic credentials on each request, so no separate login is among them.
    ASSERT_EQ(reqs.size(), 5u);
    for (auto& r : reqs) {
        EXPECT_EQ(r.header("X-App-Trafegus"), "001");
        // rfind with position 0 tests the start of the header only, so the encoded credentials
        // stay out of the expectation.
        EXPECT_EQ(r.header("Authorization").rfind("Basic ", 0), 0u);
    }
    EXPECT_EQ(reqs[4].method, "PUT");
    EXPECT_EQ(nlohmann::json::parse(reqs[4].body)["status_viagem"]["id_novo_status"], 1);
    EXPECT_EQ(valor("SELECT MENSAGEM_RETORNO FROM KALDO_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR LIKE 'Efetivando%'"),
              "Sucesso");
}

// Builds the body directly, without sending it. The address of 60 characters shows where the cut
// applies: a stop keeps 47 characters plus ",12", which is 50 in all, while the destination keeps
// its full 60.
TEST_F(Trafegus, TheTripBodyCarriesTheLoadListsData) {
    exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO = :e WHERE CODIGO_CLIENTE = 20", binds({{"e", std::string(60, 'R')}}));
    auto w = janela();
    auto corpo = w->CorpoViagemTrafegus()["viagem"][0];
    EXPECT_EQ(corpo["viag_ttra_codigo"], "1");
    EXPECT_EQ(corpo["viag_valor_carga"], "1234.5");
    EXPECT_EQ(corpo["viag_pgpg_codigo"], "77");
    // Unlike the lookup's path, the body carries the plate with its hyphen, as it stands on the
    // vehicle.
    EXPECT_EQ(corpo["veiculos"][0]["placa"], "ABC-1234");
    EXPECT_EQ(corpo["motoristas"][0]["cpf_moto"], "12345678909");
    EXPECT_EQ(corpo["locais"][0]["logradouro"], std::string(47, 'R') + ",12");
    EXPECT_FALSE(corpo["locais"][0].contains("conhecimentos"));
    EXPECT_EQ(corpo["destino"]["logradouro"], std::string(60, 'R'));
    EXPECT_EQ(corpo["origem"]["vloc_descricao"], "FRIGO UM");

    // One invoice to another state is enough to change the type from 1 to 2. The same window is
    // asked again, which shows that the body is built from the database at each call.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET UF = 'RJ' WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    EXPECT_EQ(w->CorpoViagemTrafegus()["viagem"][0]["viag_ttra_codigo"], "2");
}

// Only a load list whose situation is other than cancelled makes a trip; one without a situation does not.
TEST_F(Trafegus, ACancelledLoadListOrOneWithoutASituationMakesNoTrip) {
    auto w = janela();
    // The values are pieces of SQL, quotes included, because NULL has to reach the statement as a
    // keyword and not as a text.
    for (const char* situacao : {"'C'", "NULL"}) {
        exec(std::string("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = ") + situacao + " WHERE SEQUENCIAL_ROMANEIO = 10");
        EXPECT_TRUE(w->CorpoViagemTrafegus()["viagem"].empty()) << situacao;
    }
    // A different situation on the same load list brings the trip back, so the empty results above
    // came from the situation and not from missing data.
    exec("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 10");
    EXPECT_EQ(w->CorpoViagemTrafegus()["viagem"].size(), 1u);
}

// A stop at a delivery place carries the place's city code, a stop at the client the client's.
TEST_F(Trafegus, AStopCarriesTheCityCodeOfItsPlace) {
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, CODIGO_MUNICIPIO_IBGE) VALUES (1, 'SAO PAULO', 3550308), "
         "(2, 'CAMPINAS', 3509502)");
    // The orders have no delivery place yet, so the stop falls back on the client's city and its
    // code 3550308.
    exec("UPDATE KALDO_FIN.CLIENTE SET CODIGO_CIDADE = 1 WHERE CODIGO_CLIENTE = 20");
    auto w = janela();
    EXPECT_EQ(w->CorpoViagemTrafegus()["viagem"][0]["locais"][0]["cida_descricao_ibge"], "3550308");
    exec("INSERT INTO KALDO_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, NUMERO, CIDADE, UF, "
         "CODIGO_CIDADE) VALUES (7, 20, 'RUA DAS FLORES', '12', 'CAMPINAS', 'SP', 2)");
    // Once the orders name place 7, its city takes precedence although the client still has its
    // own, and the code changes to 3509502.
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LOCAL_ENTREGA = 7");
    EXPECT_EQ(w->CorpoViagemTrafegus()["viagem"][0]["locais"][0]["cida_descricao_ibge"], "3509502");
}

// An empty list from the lookup means the vehicle is unknown, so the form registers it before
// going on. The provider refuses the registration with an error list, which is shown as JSON text.
TEST_F(Trafegus, UnknownObjectsAreRegisteredAndARefusalStopsTheChain) {
    srv.on("GET", "/veiculo/ABC1234", Reply::json(R"({"veiculo":[]})"));
    srv.on("POST", "/veiculo", Reply::json(R"({"error":["placa inválida"]})"));
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Falha! [\"placa inválida\"]"));
    // The two requests are the lookup and the refused registration. Driver and carrier are not
    // even looked up.
    EXPECT_EQ(srv.requestCount(), 2u);  // no trip after a refused registration
    EXPECT_EQ(valor("SELECT NVL(STATUS_MONITORAMENTO, 'nulo') FROM KALDO_VEN.ROMANEIO"), "nulo");
}

// A 401 on a lookup must not be taken for an unknown vehicle, which would lead to a registration.
// The send ends with the credentials message instead.
TEST_F(Trafegus, AnUnauthorisedLookupIsReportedAndLogged) {
    srv.on("GET", "/veiculo/ABC1234", Reply::json(R"({"erro":"credenciais"})", 401));
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES "
         "(99, 5, 'BuscarVeiculo2')");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Acesso não Autorizado, verifique as Credenciais no Cadastro de API"));
    auto l = logs();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back()[0], "BuscarVeiculo Placa: ABC1234 INCLUSÃO");
    // The situation in the log separates the two kinds of failure: a 4xx answer is pending on the
    // client's side, while the 500 of the ApisulLog fault is pending on the server's.
    EXPECT_EQ(l.back()[1], "Integração Pendente (Cliente)");
}

// Follows one trip through Resolve (1 to 2), a cancellation (2 to 3) and a second cancellation
// that is refused. The numbers are the provider's own: here 3 means cancelled, while at PathFind
// it means released.
TEST_F(Trafegus, StatusRulesOfEachAction) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '1', ID_VIAGEM_TRAFEGUS = 555");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Atenção Viagem Agendada, utilize a opção resolve!"));
    EXPECT_EQ(srv.requestCount(), 0u);
    // Each action gets its own window, so the steps are linked only by what was stored in the
    // database.
    auto w2 = janela();
    w2->btnCorrigeClick();
    EXPECT_EQ(status(), "2");
    auto w3 = janela();
    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w3->btnCancelaClick();
    EXPECT_EQ(status(), "3");
    auto w4 = janela();
    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w4->btnCancelaClick();
    EXPECT_TRUE(contem(*w4, "Atenção, Viagem Cancelada"));
}

// An update is addressed by the code already stored, M0, and the code in the reply replaces it.
// The log row says ALTERAÇÃO, where the sends above say INCLUSÃO.
TEST_F(Trafegus, AnUpdateStoresTheReturnedCodeAndLogsAnAlteration) {
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
         "STORED_PROCEDURE) VALUES (98, 5, 'AtualizarMotorista', '/motorista/')");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = 'M0'");
    srv.on("PUT", "/motorista/M0", Reply::json(R"({"codigo":"M2"})"));
    auto w = janela();
    // The error flag is cleared by hand, because the step is called directly and not through a
    // button's action.
    w->vErro = false;
    // steps of an action, which stores what they sent when it ends
    db.runAutoCommit([&] {
        // The authentication goes first, since the update relies on the access it prepares.
        w->Autenticacao(5, "Authenticate");
        EXPECT_TRUE(w->AtualizarMotorista(5, "AtualizarMotorista"));
    });
    EXPECT_EQ(valor("SELECT ID_MOTORISTA_TRAFEGUS FROM KALDO_RH.FUNCIONARIO"), "M2");
    EXPECT_EQ(logs().back()[0], "10 ALTERAÇÃO");
    // The key is 40, the driver's ID_ENTIDADE, and not the employee code 4. A search in the log
    // for a driver has to use that id.
    EXPECT_EQ(logs().back()[2], "40");
}

// ------------------------------------------------------------------ ApisulLog

class Apisul : public MonitoramentoViagem {
protected:
    Apisul() {
        // The variable redirects the SOAP calls to the local service and has to be set before a
        // window sends anything. The API row's own URL points at a port where no service is
        // expected, so a call that ignored the variable would fail.
        setenv("BRENVO_APISUL_SMP_URL", smp.url().c_str(), 1);
        // The token comes from the API row and not from a login, and it appears in the envelope as
        // the token element. The SMP resource has to exist but needs no path.
        api("http://127.0.0.1:1", {{"SMP", ""}}, "4321");
        layout("A", "ID_API_APISUL");
        // Only order 100 has an invoice, so the load list's value is 500. The points' values in
        // the tests below are multiples of it.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
             "SEQUENCIAL_ROMANEIO, VALOR_TOTAL) VALUES (1, 100, 1, 10, 500)");
        exec("UPDATE KALDO_FIN.CLIENTE SET UF = 'SP'");
    }
    // Environment variables outlive the test, so this one is removed here to keep the next fixture
    // from inheriting the address of a service that has stopped.
    ~Apisul() override { unsetenv("BRENVO_APISUL_SMP_URL"); }
    ApisulStandin smp;
};

// A successful insertion leaves the number and year as one reference, "1234/2024", on the load
// list and sets status 1. One SOAP call does all of it.
TEST_F(Apisul, EnviaRegistersTheSmpAndKeepsItsReference) {
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_APISUL FROM KALDO_VEN.ROMANEIO"), "1234/2024");
    EXPECT_EQ(status(), "1");
    auto c = smp.chamadas();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].acao, "\"http://tempuri.org/ISMP/InsereSMP\"");
    EXPECT_NE(c[0].corpo.find("<token>4321</token>"), std::string::npos);
    // The exit was stored with 15:30 but only its day is sent, at midnight with the plant's
    // offset.
    EXPECT_NE(c[0].corpo.find(">2024-03-15T00:00:00.000-03:00</DataInicioViagem>"), std::string::npos);
    EXPECT_NE(c[0].corpo.find("<Placa>ABC1234</Placa>"), std::string::npos);
    // Both orders go to the same address and become one point. It carries the load list's 500 once
    // per stop, hence 1000.
    EXPECT_NE(c[0].corpo.find("<ValorCarga>1000</ValorCarga>"), std::string::npos);  // two stops of one client
    // The window shows the request exactly as sent. The captured body is compared from its XML
    // declaration on, so anything that precedes the envelope is left out.
    EXPECT_EQ(w->mmRequest->text(), c[0].corpo.substr(c[0].corpo.find("<?xml")));
    EXPECT_TRUE(contem(*w, "SMP Inserido"));
    EXPECT_EQ(logs().back()[1], "Integração Concluida");
}

// A client's stops are one point only where every place column agrees; each point carries the
// load list's value once per stop.
TEST_F(Apisul, StopsOfOneClientAtPlacesThatDifferMakeTwoPoints) {
    // The delivery place repeats the client's address in each column but has a latitude, which the
    // client lacks. That single difference has to be enough to keep the points apart.
    exec("INSERT INTO KALDO_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, NUMERO, CIDADE, BAIRRO, CEP, "
         "UF, LATITUDE) VALUES (7, 20, 'RUA DAS FLORES', '12', 'CAMPINAS', 'CENTRO', '13000-000', 'SP', '-22.9')");
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_LOCAL_ENTREGA = 7 WHERE SEQUENCIAL_PEDIDO = 101");
    janela()->btn_EnviaClick();
    auto c = smp.chamadas();
    ASSERT_EQ(c.size(), 1u);
    size_t pontos = 0;
    // Counts the occurrences by searching again from one past the last hit. Two points with 500
    // each are expected, where a merged point would show 1000 and match nothing.
    for (size_t p = 0; (p = c[0].corpo.find("<ValorCarga>500</ValorCarga>", p)) != std::string::npos; ++p) ++pontos;
    EXPECT_EQ(pontos, 2u) << c[0].corpo;
}

// The trip starts on its exit day at midnight with the offset the plant's zone keeps that day.
TEST_F(Apisul, TheTripsStartIsItsExitDayWithThePlantsOffset) {
    // Manaus keeps four hours behind UTC, against the three of the default case, so an offset
    // fixed in the code would be caught. The zone has to be in place before the click that builds
    // the request.
    rtl::setWorkstationZone("America/Manaus");
    janela()->btn_EnviaClick();
    auto c = smp.chamadas();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NE(c[0].corpo.find(">2024-03-15T00:00:00.000-04:00</DataInicioViagem>"), std::string::npos) << c[0].corpo;
}

// Stamps labelled UTC carry the UTC instant of the plant's clock; a day stays its day; a stamp
// with an offset carries the plant's.
TEST(CarimbosDeHora, UtcStampsCarryTheInstantAndDaysStayTheirDay) {
    using namespace integrations::monitoramento;
    // At three hours behind UTC, 22:30 on the last day of the year is already 01:30 of the next
    // year, so day, month and year all have to change with the hour.
    rtl::setWorkstationZone("America/Sao_Paulo");
    EXPECT_EQ(isoZ(rtl::DateTime::encode(2026, 12, 31, 22, 30, 0, 250)), "2027-01-01T01:30:00.250Z");
    // A value at exactly midnight is taken as a plain day and not converted. Otherwise it would
    // read 03:00 here, and in zones ahead of UTC it would fall on the day before.
    EXPECT_EQ(isoZ(rtl::DateTime::encode(2026, 12, 31)), "2026-12-31T00:00:00.000Z");
    EXPECT_EQ(isoComFuso(rtl::DateTime::encode(2026, 12, 31, 22, 30)), "2026-12-31T22:30:00.000-03:00");
    rtl::setWorkstationZone("Asia/Tokyo");
    // The same rule on the other side of UTC: 10:30 less nine hours is 01:30 on the same day.
    EXPECT_EQ(isoZ(rtl::DateTime::encode(2027, 1, 1, 10, 30)), "2027-01-01T01:30:00.000Z");
    EXPECT_EQ(isoComFuso(rtl::DateTime::encode(2027, 1, 1, 10, 30)), "2027-01-01T10:30:00.000+09:00");
    rtl::setWorkstationZone("UTC");
    // A zone without an offset is written as Z and not as +00:00.
    EXPECT_EQ(isoComFuso(rtl::DateTime::encode(2027, 1, 1, 1, 30)), "2027-01-01T01:30:00.000Z");
}

// The fields are assigned in the reverse of the contract's order on purpose, so the result shows
// that the writer decides the order and not the caller.
TEST_F(Apisul, WriterSendsOnlyTheFieldsThatAreSetInContractOrder) {
    apisul::SMPModeloIntegracao s;
    s.Observacao = "X";
    s.IdTipoOperacao = 2;
    s.DataInicioViagem = "2024-03-15T00:00:00.000-03:00";
    std::string env = apisul::ISMP::envelopeInsereSMP(1, s);
    // The names are searched without the closing bracket, since an opening tag may carry
    // attributes.
    auto a = env.find("<DataInicioViagem"), b = env.find("<IdTipoOperacao"), o = env.find("<Observacao");
    EXPECT_TRUE(a < b && b < o);
    // Fields that were not set are left out altogether and not sent as empty elements.
    EXPECT_EQ(env.find("Veiculos"), std::string::npos);
    EXPECT_EQ(env.find("CNPJ"), std::string::npos);
}

// The stored reference guards against a second insertion: Envia stops before calling the service.
// Cancelling splits "1234/2024" at the slash into number and year, then clears the reference and
// returns the status to 0, so the load list can be sent again.
TEST_F(Apisul, AnExistingReferenceIsNotSentAgainAndCanBeCancelled) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET ID_INTEGRACAO_APISUL = '1234/2024', STATUS_MONITORAMENTO = '1'");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Romaneio já possui SMP"));
    EXPECT_TRUE(smp.chamadas().empty());
    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w->btnCancelaClick();
    auto c = smp.chamadas();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NE(c[0].corpo.find(">2024</AnoSMP>"), std::string::npos);
    EXPECT_NE(c[0].corpo.find(">1234</NumeroSMP>"), std::string::npos);
    EXPECT_EQ(valor("SELECT NVL(ID_INTEGRACAO_APISUL, 'nulo') FROM KALDO_VEN.ROMANEIO"), "nulo");
    EXPECT_EQ(status(), "0");
}

// A refusal is a normal reply that carries messages. Each is listed with its code, no reference is
// stored, and the log counts it as pending on the client's side.
TEST_F(Apisul, ARefusalListsTheMessagesAndChangesNothing) {
    smp.recusa(12, "CNPJ inválido");
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Código: 12 - Mensagem: CNPJ inválido"));
    EXPECT_EQ(valor("SELECT NVL(ID_INTEGRACAO_APISUL, 'nulo') FROM KALDO_VEN.ROMANEIO"), "nulo");
    EXPECT_EQ(logs().back()[1], "Integração Pendente (Cliente)");
}

// A SOAP fault is different from a refusal: it is shown as an error and logged as a server
// failure.
TEST_F(Apisul, AFaultIsShownAndLoggedWith500) {
    smp.falha(true);
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_TRUE(contem(*w, "Erro: "));
    EXPECT_EQ(logs().back()[1], "Integração Pendente (Servidor)");
}

// ------------------------------------------------------------------ Ravex

class Ravex : public MonitoramentoViagem {
protected:
    Ravex() {
        api(srv.url(), {{"Authenticate", "/token"},
                        {"obterRotas", "/rotas?"},
                        {"obterItensRota", "/rotas/:id_rota/itens"},
                        {"localizarViagemFaturadaIdentificador", "/viagens/identificador/"},
                        {"enviarViagemFaturada", "/viagens"},
                        {"localizarEntrega", "/viagens/:id_viagem_monitoramento/entregas/busca"},
                        {"enviarEntregas", "/viagens/:id_viagem_monitoramento/entregas"},
                        {"enviarNotasFiscais", "/viagens/:id_viagem_monitoramento/notas"},
                        {"enviarItensNotasFiscais", "/viagens/:id_viagem_monitoramento/itens"},
                        {"cancelarViagemFaturada", "/viagens/:id_viagem_monitoramento/cancelar"}});
        layout("X", "ID_API_RAVEX");
        srv.on("POST", "/token", Reply::json(R"({"access_token":"rx-1"})"));
        exec("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 10");
        // The billed trip is read only when this configuration table has a row. One is added only
        // if there is none, so the table does not end up with two.
        if (valor("SELECT COUNT(*) FROM KALDO.CONFIG_KALDO") == "0")
            exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_LOG_AUDITORIA) VALUES (0)");
    }
    net::testing::StandinServer srv;
};

// Each route received becomes a new load list with the route's id, vehicle and distance, and its
// orders are attached to it. A cancelled order is left out with a message but does not stop the
// rest of the route.
TEST_F(Ravex, RoutesBecomeLoadListsWithTheirOrders) {
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL");
    pedido(102, 20, 0, 0);
    // The helper could only bind 0 as the load list, so the order is set free here and cancelled,
    // which makes it the one order of the route that must be skipped.
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 102");
    srv.on("GET", "/rotas", Reply::json(R"({"success":true,"data":[{"id":"RT1","distanciaAjustadaemMetros":12500,
        "veiculo":{"Placa":"ABC 1234"}}]})"));
    srv.on("GET", "/rotas/RT1/itens", Reply::json(R"({"success":true,"data":[
        {"pedido":{"numero":100,"ordemCarregamento":1}},{"pedido":{"numero":102,"ordemCarregamento":2}},
        {"pedido":{"numero":101,"ordemCarregamento":3}}]})"));
    // Routes create their load lists, so the window is opened with a company only, without the
    // load list that janela() would set.
    TF_IntegracaoMonitoramentoViagens w(nullptr);
    w.vCodigoEmpresa = 1;
    w.FormShow();
    w.btnProcessaRetornoClick();
    auto rom = linhas("SELECT SEQUENCIAL_ROMANEIO, ID_INTEGRACAO_RAVEX, KM_FINAL, CODIGO_VEICULO, LIBERADO FROM "
                      "KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 10");
    ASSERT_EQ(rom.size(), 1u);
    EXPECT_EQ(rom[0][1], "RT1");
    // The distance arrives in metres and is stored in kilometres, 12500 as 12.5, which this query
    // returns with a decimal comma.
    EXPECT_EQ(rom[0][2], "12,5");
    // The route's "ABC 1234" has to find the vehicle stored as "ABC-1234", so plates are compared
    // without their separators.
    EXPECT_EQ(rom[0][3], "3");
    auto placed = linhas("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "
                         "ORDER BY SEQUENCIAL_PEDIDO");
    // Orders 100 and 101 were placed and 102 is absent, although it stood between them in the
    // reply.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1][0], "101");
    EXPECT_EQ(valor("SELECT NVL(SEQUENCIAL_ROMANEIO, 0) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 102"), "0");
    EXPECT_TRUE(contem(w, "O Pedido 102 está cancelado e não será vinculado ao Romaneio " + rom[0][0]));
    EXPECT_TRUE(contem(w, "Roteirização id: RT1 concluída..."));
    // The pointer is written once the routes are processed. The test with an unknown plate shows
    // that it stays NULL after a failure.
    EXPECT_NE(valor("SELECT PONTEIRO_INTEGRACAO FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'obterRotas'"), "");
}

// Two calls in a fixed order: first the route is cancelled, then its orders. Both use the same id
// in their paths, which is 0 here because the window has no load list with a route.
TEST_F(Ravex, CancellingRoutesPutsTheRouteThenItsOrders) {
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE) "
         "VALUES (70, 5, 'cancelarRota', '/roteiros/:roteiro_integracao_ravex/cancelar')");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE) "
         "VALUES (71, 5, 'cancelarPedido', '/roteiros/:roteiro_integracao_ravex/pedidos/cancelar')");
    srv.on("PUT", "/roteiros/0/cancelar", Reply::json(R"({"success":true})"));
    srv.on("PUT", "/roteiros/0/pedidos/cancelar", Reply::json(R"({"success":true})"));
    TF_IntegracaoMonitoramentoViagens w(nullptr);
    w.vCodigoEmpresa = 1;
    w.FormShow();
    w.btnCancelaRotaClick();
    // The login comes first, so at least three requests are expected and the two cancellations are
    // picked from the end.
    ASSERT_GE(srv.requestCount(), 3u);
    EXPECT_EQ(srv.requests()[srv.requestCount() - 2].path, "/roteiros/0/cancelar");
    EXPECT_EQ(srv.lastRequest().method, "PUT");
    EXPECT_EQ(srv.lastRequest().path, "/roteiros/0/pedidos/cancelar");
    // With no orders to name, the second call still goes out, with an empty object as its body.
    EXPECT_EQ(nlohmann::json::parse(srv.lastRequest().body), nlohmann::json::object());
    EXPECT_TRUE(contem(w, "Roteirização Cancelada com sucesso..."));
    EXPECT_FALSE(contem(w, "ainda não está disponível"));
}

// When the provider refuses the route, its orders must not be cancelled either, so the last
// request is still the one for the route. The provider's message reaches the user.
TEST_F(Ravex, ARouteTheProviderWillNotCancelKeepsItsOrders) {
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE) "
         "VALUES (70, 5, 'cancelarRota', '/roteiros/:roteiro_integracao_ravex/cancelar')");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE) "
         "VALUES (71, 5, 'cancelarPedido', '/roteiros/:roteiro_integracao_ravex/pedidos/cancelar')");
    srv.on("PUT", "/roteiros/0/cancelar", Reply::json(R"({"success":false,"message":"Rota em execução"})"));
    TF_IntegracaoMonitoramentoViagens w(nullptr);
    w.vCodigoEmpresa = 1;
    w.FormShow();
    w.btnCancelaRotaClick();
    EXPECT_EQ(srv.lastRequest().path, "/roteiros/0/cancelar");
    EXPECT_TRUE(contem(w, "Rota em execução"));
    EXPECT_FALSE(contem(w, "Roteirização Cancelada com sucesso..."));
}

// A vehicle that is not registered cannot be given a load list. The plate is recorded as an
// inconsistency, no load list is created beside the seeded one, and the pointer does not move.
TEST_F(Ravex, AnUnknownPlateRecordsAnInconsistencyAndStops) {
    srv.on("GET", "/rotas", Reply::json(R"({"success":true,"data":[{"id":"RT1","distanciaAjustadaemMetros":100,
        "veiculo":{"Placa":"ZZZ9999"}}]})"));
    TF_IntegracaoMonitoramentoViagens w(nullptr);
    w.vCodigoEmpresa = 1;
    w.FormShow();
    w.btnProcessaRetornoClick();
    EXPECT_EQ(valor("SELECT DESCRICAO_INCONSISTENCIA || '/' || PLACA FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"),
              "Veículo não cadastrado./ZZZ9999");
    EXPECT_TRUE(contem(w, "Atenção! Falha na Atualização de Rotas"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO"), "1");
    EXPECT_EQ(valor("SELECT NVL(PONTEIRO_INTEGRACAO, 'nulo') FROM KALDO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = "
                    "'obterRotas'"),
              "nulo");
}

// Follows a billed trip through its chain, where each level needs the id of the one before: trip
// V77, delivery E1, invoice N1, item I1. Afterwards it checks a repeated send and a cancellation.
TEST_F(Ravex, TheBilledTripIsSentOnceAndCancelledWhole) {
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, NUMERO_DOCUMENTO, SERIE) VALUES (7, 'A', 321, 1)");
    exec("INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, CODIGO_PRODUTO, QUANTIDADE, UNIDADE_MEDIDA, "
         "QUANTIDADE_TRIBUTAVEL, QUANTIDADE_VOLUMES) VALUES (70, 7, 'P1', 10, 'KG', 10, 4)");
    // an item whose product is not registered does not go
    exec("INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, CODIGO_PRODUTO, QUANTIDADE, UNIDADE_MEDIDA, "
         "QUANTIDADE_TRIBUTAVEL, QUANTIDADE_VOLUMES) VALUES (71, 7, 'P9', 3, 'UN', 3, 1)");
    // Only P1 is registered, which is what separates the item that is sent from the one that is
    // held back.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, 'P1', 'PICANHA')");
    // The invoice reaches the trip through this row, which ties it to order 100 and load list 10.
    // Its gross weight of 10.5 is the whole trip's weight, since order 101 has no invoice.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
         "SEQUENCIAL_ROMANEIO, ID_NOTA_FISCAL, PESO_BRUTO, VALOR_TOTAL) VALUES (1, 100, 1, 10, 7, 10.5, 99)");
    // The lookups for trip and delivery answer that nothing was found, which is what leads to the
    // registrations that follow.
    srv.on("GET", "/viagens/identificador/10", Reply::json(R"({"success":false})"));
    srv.on("POST", "/viagens", Reply::json(R"({"success":true,"data":"V77"})"));
    srv.on("GET", "/viagens/V77/entregas/busca", Reply::json(R"({"success":false})"));
    srv.on("POST", "/viagens/V77/entregas", Reply::json(R"({"success":true,"data":"E1"})"));
    srv.on("POST", "/viagens/V77/notas", Reply::json(R"({"success":true,"data":"N1"})"));
    srv.on("POST", "/viagens/V77/itens", Reply::json(R"({"success":true,"data":"I1"})"));
    srv.on("PUT", "/viagens/V77/cancelar", Reply::json(R"({"success":true})"));
    auto w = janela();
    w->btn_EnviaClick();
    EXPECT_EQ(valor("SELECT ID_VIAGEM_MONITORAMENTO FROM KALDO_VEN.ROMANEIO"), "V77");
    // Both orders belong to the same client and share the one delivery, so its id is stored twice.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE ID_ENTREGA_MONITORAMENTO = 'E1'"), "2");
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KALDO_NFE.NOTA_FISCAL"), "N1");
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KALDO_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = 70"), "I1");
    EXPECT_TRUE(contem(*w, "Notas Fiscal Concluída"));
    // Index 2 is the trip because the login and the lookup come before it.
    auto viagem = nlohmann::json::parse(srv.requests().at(2).body);
    EXPECT_EQ(viagem["pesoBrutoTotal"], "10.5");
    EXPECT_EQ(viagem["identificador"], "10");
    // The item goes with its boxes as quantity and its kilograms as weights.
    int itens = 0;
    for (const auto& r : srv.requests())
        if (r.method == "POST" && r.path == "/viagens/V77/itens") {
            ++itens;
            auto item = nlohmann::json::parse(r.body);
            EXPECT_EQ(item["quantidade"], "4");
            EXPECT_EQ(item["pesoBruto"], "10");
        }
    EXPECT_EQ(itens, 1);

    // Sent again: only lookups, nothing registered twice.
    const size_t antes = srv.requestCount();
    w->btn_EnviaClick();
    for (size_t i = antes; i < srv.requestCount(); ++i) EXPECT_EQ(srv.requests()[i].method, "GET");

    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w->btnCancelaClick();
    EXPECT_EQ(valor("SELECT NVL(ID_VIAGEM_MONITORAMENTO, 'nulo') FROM KALDO_VEN.ROMANEIO"), "nulo");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE ID_ENTREGA_MONITORAMENTO IS NOT NULL"), "0");
    // Both items count: item 70 lost its id in the cancellation and item 71 had none. Trip,
    // deliveries and items are all forgotten together, so a new send starts from the beginning.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_NFE.ITEM_NOTA WHERE ID_INTEGRACAO_MONITORAMENTO IS NULL"), "2");
    EXPECT_EQ(nlohmann::json::parse(srv.lastRequest().body)["motivoId"], 20020);
}

// A cancellation the provider refuses shows its reply as it came and forgets no id.
TEST_F(Ravex, ALoadListWithoutASituationOrWithoutConfigurationIsNotReadForTheBilledTrip) {
    // The path ends without a number, because a load list that is not read gives no identifier to
    // look for.
    srv.on("GET", "/viagens/identificador/", Reply::json(R"({"success":false})"));
    srv.on("POST", "/viagens", Reply::json(R"({"success":false})"));
    for (const char* antes : {"UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = NULL WHERE SEQUENCIAL_ROMANEIO = 10",
                              "DELETE FROM KALDO.CONFIG_KALDO"}) {
        SCOPED_TRACE(antes);
        // The situation is restored at the start of each pass, so the second one lacks only the
        // configuration row and the two causes stay separate.
        exec("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'A' WHERE SEQUENCIAL_ROMANEIO = 10");
        exec(antes);
        const size_t chamadas = srv.requestCount();
        auto w = janela();
        // The trip's registration is refused here, and the action may end by raising Abort. The
        // test is about what was sent, so that ending is accepted while other exceptions still
        // fail it.
        try {
            w->btn_EnviaClick();
        } catch (const rtl::Abort&) {
        }
        int viagens = 0;
        const auto pedidos = srv.requests();
        for (size_t i = chamadas; i < pedidos.size(); ++i) {
            const auto& r = pedidos[i];
            if (r.method == "POST" && r.path == "/viagens") {
                ++viagens;
                // The trip still goes out, but with an empty identifier, which is how the unread
                // load list shows in the body.
                EXPECT_EQ(nlohmann::json::parse(r.body)["identificador"], "");
            }
        }
        EXPECT_EQ(viagens, 1);
    }
}

// The trip and delivery ids are dropped only after the provider accepts the cancellation. Kept
// after a refusal, they allow another attempt on the same trip V77.
TEST_F(Ravex, ARefusedCancellationShowsTheReplyAndKeepsTheIds) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'V77' WHERE SEQUENCIAL_ROMANEIO = 10");
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'E1' WHERE SEQUENCIAL_ROMANEIO = 10");
    const std::string recusa = R"({"success":false,"message":"Viagem em trânsito"})";
    srv.on("PUT", "/viagens/V77/cancelar", Reply::json(recusa));
    auto w = janela();
    ui.answerNext("Atenção! Confirma o cancelamento?!", ui::Result_Yes);
    w->btnCancelaClick();
    EXPECT_EQ(srv.lastRequest().path, "/viagens/V77/cancelar");
    EXPECT_TRUE(contem(*w, "Viagem em trânsito"));
    // The provider's own reply takes the place of the general failure line, so both must not
    // appear together.
    EXPECT_FALSE(contem(*w, "Atenção! Falha no Cancelamento da Viagem Faturada"));
    EXPECT_EQ(valor("SELECT ID_VIAGEM_MONITORAMENTO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 10"), "V77");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE ID_ENTREGA_MONITORAMENTO = 'E1'"), "2");
}

} // namespace

namespace {

// Adds the registration side of Ravex: client groups, reference points, products, orders and
// vehicles. The records start without Ravex ids, so a send has to register what an order or
// vehicle depends on before the thing itself.
class RavexCadastros : public Ravex {
protected:
    RavexCadastros() {
        // These ids start at 80 to stay clear of the resources the parent fixture inserted from 50
        // on, and they end at 89.
        int id = 80;
        for (auto [nome, caminho] : std::vector<std::pair<const char*, const char*>>{
                 {"enviarGrupoReferencia", "/grupos"},
                 {"obterEstado", "/estados?sigla=:sigla&pais=:pais"},
                 {"obterCidade", "/cidades?estado=:estadoId&nome=:nome"},
                 {"enviarPontoReferencia", "/pontos"},
                 {"enviarProdutos", "/produtos"},
                 {"enviarPedido", "/pedidos"},
                 {"enviarItensPedido", "/pedidos/:id_pedido/itens"},
                 {"enviarTipoVeiculo", "/tipos"},
                 {"localizarTransportadora", "/transportadoras/"},
                 {"enviarVeiculo", "/veiculos"}})
            exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
                 "STORED_PROCEDURE) VALUES (:id, 5, :n, :c)",
                 binds({{"id", id++}, {"n", nome}, {"c", caminho}}));
        exec("INSERT INTO KALDO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (3, 'VAREJO')");
        exec("UPDATE KALDO_FIN.CLIENTE SET SEQUENCIAL_TIPO_CLIENTE = 3");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_BRUTO, PESO_LIQUIDO) "
             "VALUES (1, 'P1', 'PICANHA', 1, 1)");
        // Two items of the same product with different prices, 42.5 and 40, make it possible to
        // tell from a body which item it belongs to.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, VALOR_UNITARIO) VALUES (1, 100, 1, 10, 42.5)");
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, VALOR_UNITARIO) VALUES (2, 100, 1, 5, 40)");
        // Registrations return their id under "data" and lookups under "id". Each reply has a
        // distinct id, so a value stored in the wrong table would be noticed.
        srv.on("POST", "/grupos", Reply::json(R"({"success":true,"data":"G1"})"));
        srv.on("GET", "/estados", Reply::json(R"({"success":true,"id":"UF35"})"));
        srv.on("GET", "/cidades", Reply::json(R"({"success":true,"id":"C99"})"));
        srv.on("POST", "/pontos", Reply::json(R"({"success":true,"data":"PT1"})"));
        srv.on("POST", "/produtos", Reply::json(R"({"success":true,"data":"PR1"})"));
        srv.on("POST", "/pedidos", Reply::json(R"({"success":true,"data":"PED1"})"));
        srv.on("POST", "/pedidos/PED1/itens", Reply::json(R"({"success":true,"data":"IT"})"));
    }
    // Opens the window with a company but no load list, since orders and vehicles are sent before
    // a route exists.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> planejador() {
        auto w = std::make_unique<TF_IntegracaoMonitoramentoViagens>(nullptr);
        w->vCodigoEmpresa = 1;
        w->FormShow();
        return w;
    }
};

TEST_F(RavexCadastros, AnOrderIsRegisteredWithWhatRavexDoesNotKnowYet) {
    // The orders to send are chosen through this table. Only 100 is listed, so 101 must not be
    // sent.
    exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 100)");
    // shipped items without a shipping mode weigh their quantity, not their weighed quantity
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_PESO = QUANTIDADE + 1");
    auto w = planejador();
    w->btnEnviaPedidosClick();
    int pedidos = 0;
    for (const auto& r : srv.requests()) {
        if (r.method == "POST" && r.path == "/pedidos") {
            auto pedido = nlohmann::json::parse(r.body);
            // The quantities 10 and 5 give 15, with a product that weighs 1 per unit. The weighed
            // quantities, 11 and 6, would have given 17.
            EXPECT_EQ(pedido["pesoBruto"], "15.00");
            EXPECT_EQ(pedido["pesoLiquido"], "15.00");
            ++pedidos;
        }
    }
    EXPECT_EQ(pedidos, 1);
    // Each registration stores its id on its own record: the group on the client type, state and
    // point on the client, the order and its items on theirs. These stored ids are what make the
    // second send silent.
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FIN.TIPO_CLIENTE"), "G1");
    EXPECT_EQ(valor("SELECT ID_UF_RAVEX || '/' || ID_INTEGRACAO_RAVEX FROM KALDO_FIN.CLIENTE"), "UF35/PT1");
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 100"), "PED1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE ID_INTEGRACAO_RAVEX = 'IT'"), "2");
    EXPECT_EQ(valor("SELECT SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO"), "EAPI");
    EXPECT_TRUE(contem(*w, "Pedido 100 integrado com sucesso..."));
    auto itens = srv.requests();
    // The items are the last step and go in their own order, so the last request is the second
    // item with its price of 40.
    EXPECT_EQ(nlohmann::json::parse(itens.back().body)["valorUnitario"], "40");
    // Sent again: everything has its id, nothing goes out.
    const size_t antes = srv.requestCount();
    auto w2 = planejador();
    w2->btnEnviaPedidosClick();
    EXPECT_EQ(srv.requestCount(), antes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO"), "1");
}

// A client's reference point needs the id of its city. When the lookup finds none, the chain ends
// there: the order gets no id and no integration row is written, so it can be sent again once the
// city is known.
TEST_F(RavexCadastros, AClientWithoutCityStopsTheOrder) {
    srv.on("GET", "/cidades", Reply::json(R"({"success":false})"));
    exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 100)");
    auto w = planejador();
    w->btnEnviaPedidosClick();
    EXPECT_TRUE(contem(*w, "Cidade não encontrada"));
    EXPECT_TRUE(contem(*w, "cidadeId não encontrada, verifique se a cidade informada do cliente possui cadastro"));
    EXPECT_EQ(valor("SELECT NVL(ID_INTEGRACAO_RAVEX, 'nulo') FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 100"),
              "nulo");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO"), "0");
}

// A vehicle depends on its type and its carrier, so both are resolved first: the type is
// registered and the carrier looked up by the document of the vehicle's owner, not by the carrier
// of the load list.
TEST_F(RavexCadastros, AVehicleGoesWithItsTypeAndCarrier) {
    exec("INSERT INTO KALDO_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, NOME, CNPJ_CPF) VALUES (8, 'DONO', '55666777000181')");
    // The vehicle's own capacity of 99 differs from the 30 given to its type, so the body shows
    // which of the two was used.
    exec("UPDATE KALDO_FRO.EQUIPAMENTO SET CODIGO_PROPRIETARIO = 8, TARA_KG = 7500.5, CAPACIDADE_M3 = 99, "
         "CODIGO_BEM = 4411");
    exec("UPDATE KALDO_FRO.TIPO_FROTA SET CAPACIDADE_M3 = 30");
    srv.on("POST", "/tipos", Reply::json(R"({"success":true,"data":"TV1"})"));
    srv.on("GET", "/transportadoras/55666777000181", Reply::json(R"({"success":true,"id":"TR1"})"));
    srv.on("POST", "/veiculos", Reply::json(R"({"success":true,"data":"VE1"})"));
    auto w = planejador();
    // The vehicle is chosen by this field, because the window has no load list to take it from.
    w->vCodigoVeiculoRoteirizador = 3;
    w->btnEnviaCargaClick();
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FRO.TIPO_FROTA"), "TV1");
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FRO.PROPRIETARIO"), "TR1");
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FRO.EQUIPAMENTO"), "VE1");
    auto veiculo = nlohmann::json::parse(srv.lastRequest().body);
    EXPECT_EQ(veiculo["transportadoraId"], "TR1");
    EXPECT_EQ(veiculo["tipoVeiculoId"], "TV1");
    EXPECT_EQ(veiculo["tara"], "7500.5");
    EXPECT_EQ(veiculo["eixos"], "3");
    EXPECT_EQ(veiculo["frota"], "4411");   // the vehicle's patrimony number
    // both take the capacity of the vehicle's type
    EXPECT_EQ(veiculo["peso"], "30");
    for (const auto& r : srv.requests()) {
        if (r.method == "POST" && r.path == "/tipos") {
            EXPECT_EQ(nlohmann::json::parse(r.body)["peso"], "30");
        }
    }
}

} // namespace

namespace {

// The updates offered to callers: the client's reference point and the vehicle's capacities go
// by PUT to the resource's URL and the Ravex id; a refused update writes nothing.
TEST_F(RavexCadastros, ReferencePointAndVehicleAreUpdatedAtTheirRavexIds) {
    // The two update resources are added here because the fixture registers only those for new
    // records. Their paths end in a slash, and the stored Ravex id is appended to them.
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
         "STORED_PROCEDURE) VALUES (95, 5, 'alterarPontoReferencia', '/pontos/')");
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
         "STORED_PROCEDURE) VALUES (96, 5, 'alterarVeiculo', '/veiculos/')");
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = 'PT1'");
    exec("INSERT INTO KALDO_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, NOME, CNPJ_CPF) VALUES (8, 'DONO', '55666777000181')");
    exec("UPDATE KALDO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = 'VE1', TARA_KG = 7500.5, CODIGO_PROPRIETARIO = 8");
    // The replies carry new ids, one under "id" and the other under "data", so both forms have to
    // be understood and the new id has to replace the old.
    srv.on("PUT", "/pontos/PT1", Reply::json(R"({"success":true,"id":"PT2"})"));
    srv.on("PUT", "/veiculos/VE1", Reply::json(R"({"success":true,"data":"VE2"})"));
    auto w = planejador();
    // The update takes the client from the order that Q_Pedido is standing on, so the query has to
    // be open on order 100 before the call.
    integrations::monitoramento::abrePedido(w->Q_Pedido, 1, 100);
    ASSERT_TRUE(w->alterarPontoReferencia(5, "alterarPontoReferencia"));
    auto ponto = nlohmann::json::parse(srv.lastRequest().body);
    EXPECT_EQ(srv.lastRequest().method, "PUT");
    // The update sends no city, so it needs no city lookup, unlike the first registration.
    EXPECT_FALSE(ponto.contains("cidadeId"));
    EXPECT_EQ(ponto["codigo"], valor("SELECT CODIGO_CLIENTE FROM KALDO_FIN.CLIENTE"));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FIN.CLIENTE"), "PT2");
    EXPECT_TRUE(contem(*w, "Ponto de Referência alterado com sucesso..."));

    // A changed parameter takes effect only when the query is opened again, hence the close before
    // and the open after setting vehicle 3.
    w->Q_Veiculo->close();
    w->Q_Veiculo->paramByName("CODIGO_EQUIPAMENTO").setFloat(3);
    w->Q_Veiculo->open();
    ASSERT_TRUE(w->alterarVeiculoRavex(5, "alterarVeiculo"));
    EXPECT_EQ(nlohmann::json::parse(srv.lastRequest().body)["tara"], "7500.5");
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FRO.EQUIPAMENTO"), "VE2");

    // refused: the red line, the ids as they were
    srv.on("PUT", "/veiculos/VE2", Reply::json(R"({"success":false,"message":"placa bloqueada"})"));
    // The query still holds the row with VE1. Opening it again with the same parameter reads VE2,
    // the id that the refused request has to be addressed to.
    w->Q_Veiculo->close();
    w->Q_Veiculo->open();
    EXPECT_FALSE(w->alterarVeiculoRavex(5, "alterarVeiculo"));
    EXPECT_TRUE(contem(*w, "Atenção! Falha na Alteração do Veículo - "));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM KALDO_FRO.EQUIPAMENTO"), "VE2");
}

} // namespace
