// The boleto web-service client and its field map against the stand-in service: the JSON of
// a title, registration with its refusals, print and filing of the PDF, the batch PDF, the
// service's failure state, a wrong token and a service that does not answer in time.
#include "BoletoFixture.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "receivables/U_MapeamentoDadosPlugBoleto.h"
#include "receivables/U_PlugBoleto.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/testing/PlugBoletoStandin.h"

namespace {

using nlohmann::json;

const char kToken[] = "0123456789abcdef0123456789abcdef";

class PlugBoleto : public BoletoDemo {
protected:
    PlugBoleto() : servico("11222333000181", kToken, "11222333000181") {
        config.urlBase = config.urlDownload = servico.url();
        config.cnpjSh = config.cnpjCedente = "11222333000181";
        config.tokenSh = kToken;
        config.tempoLimiteMs = 2000;
        config.esperaImpressaoMs = config.esperaLoteMs = 0;
        // The client is handed the address of config, and tests rely on that: they change the
        // token or the time limit later and the next call uses the new value.
        defineConfiguracaoPlugBoleto(&config);
        // The account registers its boletos with the service; the titles name it.
        exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA' WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
        // Gives each title of bank 237 its own predictable number: title 7 would get 107. The
        // tests rebuild it as 100 + t[i] to pick the title to refuse and to check the messages.
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 2371, NUMERO_TITULO_BANCO = 100 + "
             "SEQUENCIAL_TITULO_RECEBER WHERE CODIGO_BANCO = 237");
        // List 10 holds the titles of the run. It is emptied first so that no entry left in it
        // joins this order's titles, and it is filled before the engine is prepared.
        U_KALDO::LimpaClausulaIn(10);
        for (long long t : titulos(10211)) U_KALDO::InsereClausulaIn(10, data::Value(t));
        motor(10211);
    }
    // The destructor body runs before the members are destroyed, so the client drops its pointer
    // while config still exists.
    ~PlugBoleto() override { defineConfiguracaoPlugBoleto(nullptr); }
    // Opens the engine's query on the listed titles and returns it by reference; the engine keeps
    // it. The order by title key makes t[0] the first one registered, which the expected ids PB1
    // and PB2 depend on. Another call opens it anew and so reads the titles' current state.
    data::Query& registro() {
        engine->abreRegistro("M", 0, rtl::date(), " ORDER BY t.sequencial_titulo_receber ");
        return *engine->Q_Impressao_Boleto_Laser;
    }
    // Reads the id back from the database, so a test sees what was stored and not what the client
    // holds in memory. A title without an id compares equal to an empty string.
    std::string id(long long titulo) {
        return valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                     std::to_string(titulo));
    }
    ConfiguracaoPlugBoleto config;
    // Numbers its ids from PB1 in each test, because it lives and dies with the fixture.
    receivables::testing::PlugBoletoStandin servico;
    std::vector<std::pair<std::string, ui::Color>> log;
    // Collects the text and colour of each log line. Passing nullptr in its place makes the client
    // show message boxes instead.
    LogPlugBoleto registra = [this](const std::string& t, ui::Color c) { log.emplace_back(t, c); };
};

TEST_F(PlugBoleto, TitleBecomesTheServicesBoletoObject) {
    // The amount needs both separators, 1.234,50, and the missing discount date exercises the
    // empty case.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = 1234.5, DATA_DESCONTO = NULL");
    auto& q = registro();
    const json b = json::parse(GerarJSONBoletos(&q, MapaEnvioPlugBoleto(), engine->Q_Observacao_Banco)).at(0);
    // An added or removed map entry changes the 58, and the observation's two sentences add the
    // other 2.
    EXPECT_EQ(b.size(), 58u + 2u);   // the map and two message lines
    EXPECT_EQ(b["TituloValor"], "1.234,50");
    EXPECT_EQ(b["SacadoTelefone"], "");
    // A null date is sent as an empty string and empties the discount code too; both members stay
    // in the object and count towards its size.
    EXPECT_EQ(b["TituloDataDesconto"], "");
    EXPECT_EQ(b["TituloCodDesconto"], "");
    EXPECT_EQ(b["SacadoEnderecoPais"], "Brasil");
    EXPECT_EQ(b["CedenteContaCodigoBanco"], "237");
    // The bank's observation: its sentences without accents, the invoice not numbered yet.
    EXPECT_EQ(b["TituloMensagem01"], "NF  pedido 10211.");
    EXPECT_EQ(b["TituloMensagem02"], "Nao receber apos 30 dias do vencimento.");
    // Message members exist only for sentences that exist: the third is absent, not empty.
    EXPECT_FALSE(b.contains("TituloMensagem03"));
    // Without a query the result is an empty string, not an empty JSON array, so it must not go to
    // the parser.
    EXPECT_EQ(GerarJSONBoletos(nullptr, MapaEnvioPlugBoleto(), nullptr), "");
    EXPECT_EQ(json::parse(MontarImpressaoPlugBoleto(&q, MapaImpressaoPlugBoleto(), {"PB1", "PB2"})),
              json::parse(R"({"TipoImpressao":0,"Boletos":["PB1","PB2"]})"));
    // the members go in the order of the map, the message lines after them
    const auto ordem = nlohmann::ordered_json::parse(GerarJSONBoletos(&q, MapaEnvioPlugBoleto(), engine->Q_Observacao_Banco)).at(0);
    // ordered_json keeps the members as the text has them. Plain json sorts them by name, so the
    // object b above cannot show their order.
    std::vector<std::string> membros, esperados;
    for (auto it = ordem.begin(); it != ordem.end(); ++it) membros.push_back(it.key());
    for (const auto& e : MapaEnvioPlugBoleto()) esperados.push_back(e.NomeColunaAPI());
    esperados.push_back("TituloMensagem01");
    esperados.push_back("TituloMensagem02");
    EXPECT_EQ(membros, esperados);
    // Compared as text this time, which also fixes the member order and the absence of spaces; the
    // parsed comparison above ignores both.
    EXPECT_EQ(MontarImpressaoPlugBoleto(&q, MapaImpressaoPlugBoleto(), {"PB1"}), R"({"TipoImpressao":0,"Boletos":["PB1"]})");
}

// The service's messages replace the invoice, order, client, agent, abatement, fine value and
// protest tags only; the laser boleto's other tags are sent as written.
TEST_F(PlugBoleto, MessagesReplaceOnlyTheServicesTags) {
    // Three sentences, each ending in a full stop, become three message members in the same order.
    exec("UPDATE KALDO_FIN.BANCO SET OBSERVACAO_BOLETO = 'Cliente <codigo cliente>. Multa de <percentual multa>%. "
         "Protesto em <data protesto>.' WHERE CODIGO_BANCO = 237");
    // With the account's switch at 0, the bank's text set just above is the one that reaches the
    // messages.
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET UTILIZA_OBSERVACAO_BOLETO = 0");
    // The title does have a fine of 2, so the tag left as written in the second message is not the
    // result of a missing value.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET MULTA = 2");
    auto& q = registro();
    const json b = json::parse(GerarJSONBoletos(&q, MapaEnvioPlugBoleto(), engine->Q_Observacao_Banco)).at(0);
    EXPECT_EQ(b["TituloMensagem01"], "Cliente " + q.fieldByName("CODIGO_CLIENTE").asString() + ".");
    EXPECT_EQ(b["TituloMensagem02"], "Multa de <percentual multa>%.");
    EXPECT_EQ(b["TituloMensagem03"], "Protesto em <data protesto>.");
}

TEST(FMXUtils, HexAndAccents) {
    // The text is taken byte by byte: A is 41 and the UTF-8 form of é is the two bytes C3 A9.
    EXPECT_EQ(TFMXUtils::StringToHex("Aé"), "41C3A9");
    // The four digits give the single byte E1, the Latin-1 code of á, and not its UTF-8 pair C3
    // A1. The escapes below are decoded the same way, with the text around them kept.
    EXPECT_EQ(TFMXUtils::HexToString("00E1"), "\xE1");
    EXPECT_EQ(TFMXUtils::ReplaceHexToString("Jo\\u00e3o e Jos\\u00e9"), "Jo\xE3o e Jos\xE9");
    // a reply's escape that is no hexadecimal number: the platform's conversion error, in Portuguese
    try {
        TFMXUtils::ReplaceHexToString("Jo\\u00zzo");
        ADD_FAILURE();
    } catch (const rtl::ConvertError& e) {
        // The escape's digits are 00zz but the error names only zz: they are converted in pairs,
        // and the second pair is the one that fails.
        EXPECT_STREQ(e.what(), "'zz' não é um valor inteiro válido");
    }
    // The quotes go and the comma between the items stays.
    EXPECT_EQ(TFMXUtils::ReplaceCommaText("\"PB1\",\"PB2\""), "PB1,PB2");
    // Accented letters fall back to their base letter; a character with none, such as the euro
    // sign, becomes a question mark.
    EXPECT_EQ(TFMXUtils::RemoveAcento("Não receber após o vencimento €"), "Nao receber apos o vencimento ?");
}

TEST_F(PlugBoleto, RegistrationKeepsTheIdAndLogsTheRefusals) {
    const auto t = titulos(10211);
    // Moves one title of another order to the same bank and account. Its number 500 is set apart
    // from the 100 + key scheme so that the log lines can be told apart.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 1, CODIGO_BANCO = 237, SEQUENCIAL_CONTA_CORRENTE = 2371, "
         "NUMERO_TITULO_BANCO = 500 WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM "
         "KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10212)");
    const long long terceiro = titulos(10212).at(0);
    // The title has to be in list 10 before registro() opens the query, otherwise the run does not
    // see it.
    U_KALDO::InsereClausulaIn(10, data::Value(terceiro));
    servico.recusa403(std::to_string(100 + t[1]));
    EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra);
    EXPECT_EQ(id(t[0]), "PB1");
    EXPECT_EQ(id(t[1]), "");
    // The refused title used up no id and did not stop the run: the third title gets PB2, not PB3.
    EXPECT_EQ(id(terceiro), "PB2");
    EXPECT_EQ(valor("SELECT TIPO_REMESSA FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    std::to_string(t[0])),
              "PA");
    // Three titles give two entries. t[0] was registered before t[1] was refused, yet the red
    // entry comes first: the successes are reported in one green entry after the refusals.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].second, ui::clRed);
    EXPECT_EQ(log[0].first, "Boleto com título nosso número " + std::to_string(100 + t[1]) +
                                " não foi incluído.\r\nNúmero do Banco, Conta e/ou Dígito Verificador Inválidos. ");
    EXPECT_EQ(log[1].second, ui::clGreen);
    // Searched for and not compared whole, because this entry covers more than one registered
    // title.
    EXPECT_NE(log[1].first.find("Boleto com título nosso número 500 foi incluído."), std::string::npos);
    // Every request carried the installation's identification.
    for (const auto& r : servico.server().requests()) {
        EXPECT_EQ(r.header("token-sh"), kToken);
        EXPECT_EQ(r.header("cnpj-sh"), "11222333000181");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
    }
}

TEST_F(PlugBoleto, MissingPayeeFieldsWithoutLogShowTheReplyThenTheWarning) {
    // Both titles use this account, so clearing its number makes the registration fail for a
    // reason the client explains itself.
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, nullptr);
    const auto& m = ui.messages();
    // Only the first title's pair of messages is checked; at least two must exist before the
    // indexes below are used.
    ASSERT_GE(m.size(), 2u);
    EXPECT_NE(m[0].text.find("Campos obrigatórios não informados"), std::string::npos) << m[0].text;
    // rfind with position 0 is a prefix test: the text must begin with these words, not merely
    // contain them.
    EXPECT_EQ(m[1].text.rfind(" Boleto ", 0), 0u);
    EXPECT_NE(m[1].text.find("não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente "
                             "Convenio Número. Campos Obrigatórios."),
              std::string::npos);
    EXPECT_EQ(id(titulos(10211)[0]), "");
}

// The dialog of a title on such an account: registered, its PDF filed and the batch opened.
TEST_F(PlugBoleto, DialogRegistersFilesAndOpensTheBoleto) {
    const long long titulo = titulos(10211).at(0);
    // With its number cleared, the title has to be numbered by the dialog before it can be
    // registered.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = " +
         std::to_string(titulo));
    auto* d = new TF_Titulo_Receber_Novo_Detalhe_Boleto(nullptr);
    d->setSequencialTitulo(double(titulo));
    // The handler is set before showModal, which returns only when the window has closed; the
    // typing and the click therefore happen inside that call.
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& w) {
        w.mmJustificativa->setText("Registro no serviço");
        w.B_Visualiza->userClick();
        w.close();
    });
    d->showModal();
    // The dialog was created with new and no parent, so the test releases it once the modal call
    // is over.
    d->release();
    // The nosso número first, then the registration.
    EXPECT_NE(valor("SELECT NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    std::to_string(titulo)),
              "");
    EXPECT_EQ(id(titulo), "PB1");
    // The file name is built from the date and the service's id. The origin is M here, while the
    // console's run further down files with A, and the justification is the text typed in the
    // dialog.
    EXPECT_EQ(valor("SELECT NOME_ARQUIVO || '|' || ORIGEM || '|' || JUSTIFICATIVA FROM KALDO_FIN.TITULO_RECEBER_BOLETO"),
              "pb_" + rtl::formatDateTime("dd-mm-yyyy", rtl::date()) + "_PB1.pdf|M|Registro no serviço");
    ASSERT_EQ(acoes.size(), 1u);
    // Viewing starts the desktop's opener; the print tests expect lp in its place.
    EXPECT_EQ(acoes[0].front(), "xdg-open");
    EXPECT_NE(acoes[0].back().find("VARQUELPlugBoleto.pdf"), std::string::npos);
}

// In the titles list's batch, a title another workstation numbered between the dialog's read
// and its hold gets the refusal as its reason, with no box, and is not registered.
TEST_F(PlugBoleto, InTheListsBatchATitleNumberedElsewhereMeanwhileHasTheRefusalAsItsReason) {
    const long long titulo = titulos(10211).at(0);
    const std::string chave = std::to_string(titulo);
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = " + chave);
    std::vector<std::string> motivos;
    EscolhasLoteBoleto lote;
    // With a batch object the dialog reports a refusal through this callback, which is what lets
    // the list go on without a box for each title.
    lote.InsereInconsistencia = [&](double, const std::string& t) { motivos.push_back(t); };
    auto* d = new TF_Titulo_Receber_Novo_Detalhe_Boleto(nullptr, &lote);
    d->ImpressaoBoletoPelaTelaTituloReceber = true;
    d->setSequencialTitulo(double(titulo));
    // Keeps the update to the first opening. The dialog's query may open again, and the other
    // workstation is meant to act once.
    bool numerou = false;
    // Runs right after the dialog has read the title as unnumbered, so the number 900 appears
    // between that read and the moment the dialog takes the title.
    d->motor->Q_Impressao_Boleto_Laser->afterOpen = [&](data::Dataset&) {
        if (numerou) return;
        numerou = true;
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 900 WHERE SEQUENCIAL_TITULO_RECEBER = " + chave);
    };
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe_Boleto>([&](TF_Titulo_Receber_Novo_Detalhe_Boleto& w) {
        w.mmJustificativa->setText("Registro no serviço");
        w.B_Visualiza->userClick();
        // The click may already have closed the window in batch mode, so it is closed here only if
        // it is still showing.
        if (w.visible()) w.close();
    });
    d->showModal();
    d->release();
    ASSERT_EQ(motivos.size(), 1u);
    EXPECT_NE(motivos[0].find("outra estação acabou de imprimi-lo com o nosso número 900. Atualize a lista."),
              std::string::npos)
        << motivos[0];
    // Boxes of other types are allowed; only an error box would hold up the batch.
    for (const auto& m : ui.messages()) EXPECT_NE(m.type, ui::MsgType::Error) << m.text;
    EXPECT_EQ(id(titulo), "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
}

TEST_F(PlugBoleto, FailureStateStopsWithTheServicesReason) {
    EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra);
    // The state is set by id, and PB1 is the id the run above gave to the first title.
    servico.situacao("PB1", "FALHA", "CEP do pagador inválido");
    data::Query q;
    q.sql = {"SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER",
             " WHERE ID_INTEGRACAO_PLUGBOLETO IS NOT NULL ORDER BY 1"};
    q.open();
    // Abort carries no text for the caller to show: the reason has already been given in the
    // message boxes checked below.
    EXPECT_THROW(ImprimirBoletoPlugBoleto(q, "FINANCEIRO", "TITULOS_RECEBER", ""), rtl::Abort);
    const auto& m = ui.messages();
    ASSERT_GE(m.size(), 2u);
    // Counted from the end, because earlier steps may have shown messages too: first the general
    // warning, then the service's own reason.
    EXPECT_EQ(m[m.size() - 2].text, "Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.");
    EXPECT_EQ(m.back().text, "CEP do pagador inválido");
    // The failure is noticed before anything is filed, so no title is left with a PDF record.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
}

// Printing from the console files a title's PDF only once; the batch PDF replaces the older one.
TEST_F(PlugBoleto, ConsoleFilesOnceAndTheBatchReplacesItsFile) {
    EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra);
    data::Query q;
    q.sql = {"SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER",
             " WHERE ID_INTEGRACAO_PLUGBOLETO IS NOT NULL ORDER BY 1"};
    q.open();
    ImprimirBoletoPlugBoleto(q, "GESTAO_VENDAS", "E-DOC", "");
    // The same query again: the titles already have their PDF, so this call adds no row.
    ImprimirBoletoPlugBoleto(q, "GESTAO_VENDAS", "E-DOC", "");
    // Reads as a count of 2 followed by origin A: one row for each of the two registered titles.
    // Filing again on the second call would give 4A.
    EXPECT_EQ(valor("SELECT COUNT(*) || MIN(ORIGEM) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "2A");
    // Plants an older batch file of one byte. The result must start with %PDF, so the file is
    // replaced and not appended to.
    files::writeFile(pasta / "VARQUELPlugBoleto.pdf", files::Bytes{'x'});
    ImprimirBoletosLotePlugBoleto(q, "Print", registra, (pasta / "").string());
    const std::string lote = files::readTextFile(pasta / "VARQUELPlugBoleto.pdf");
    EXPECT_EQ(lote.rfind("%PDF", 0), 0u);
    EXPECT_NE(lote.find("PB1 PB2"), std::string::npos);
    // The two filing runs started no external command; the single one comes from the batch in
    // Print mode.
    ASSERT_EQ(acoes.size(), 1u);
    EXPECT_EQ(acoes[0].front(), "lp");
}

// A batch where one boleto failed still prints the others under the protocol the service gave.
TEST_F(PlugBoleto, ABatchWithAFailedBoletoPrintsTheOthers) {
    EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra);
    servico.situacao("PB1", "FALHA", "CEP do pagador inválido");
    servico.falhaParcialNoLote(true);
    data::Query q;
    q.sql = {"SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER",
             " WHERE ID_INTEGRACAO_PLUGBOLETO IS NOT NULL ORDER BY 1"};
    // The query goes in unopened here, while other tests open it first; batch printing accepts
    // both.
    ImprimirBoletosLotePlugBoleto(q, "Print", registra, (pasta / "").string());
    const std::string lote = files::readTextFile(pasta / "VARQUELPlugBoleto.pdf");
    // The PDF must name PB2 alone; PB1, the failed one, is left out of it.
    EXPECT_NE(lote.find("boletos PB2"), std::string::npos);
    EXPECT_EQ(lote.find("PB1"), std::string::npos);
    EXPECT_EQ(acoes.size(), 1u);
}

// A wrong token is refused by the service; the token never shows in a message.
TEST_F(PlugBoleto, WrongTokenAndSlowServiceLeaveTheTitleAsItWas) {
    config.tokenSh = "ffffffffffffffffffffffffffffffff";
    data::Query q;
    // No title has an id yet, so there is no filter on it: the query only has to supply rows for a
    // request that will be refused.
    q.sql = {"SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER"};
    q.open();
    EXPECT_THROW(ImprimirBoletosLotePlugBoleto(q, "Open", nullptr, (pasta / "").string()), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. ");
    // Searches for the first eight characters of the token, so a message that shows only part of
    // it fails as well.
    for (const auto& m : ui.messages()) EXPECT_EQ(m.text.find("ffffffff"), std::string::npos);

    // The right token is back, which leaves the delay as the only cause of the next failure.
    config.tokenSh = kToken;
    config.tempoLimiteMs = 300;
    net::testing::Reply lenta = net::testing::Reply::json("{}");
    // Ten times the limit of 300 ms, so the client gives up well before the reply comes, even on a
    // slow machine.
    lenta.delay = std::chrono::milliseconds(3000);
    servico.server().queue("POST", "/api/v1/boletos/lote", lenta);
    // Any exception will do here; the wording of the failure is not fixed by this test.
    EXPECT_THROW(EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra), std::exception);
    // COUNT of a column skips nulls, so 0 means that no title received an id.
    EXPECT_EQ(valor("SELECT COUNT(ID_INTEGRACAO_PLUGBOLETO) FROM KALDO_FIN.TITULO_RECEBER"), "0");
}

// Replies no step answers stop the run at once with a clear message: a wrong token, the
// service down, a reply that is not JSON, an unexpected status. What was registered before
// stays registered, and the log still says so.
TEST_F(PlugBoleto, AReplyNoStepAnswersStopsTheRegistrationWithItsReason) {
    using net::testing::Reply;
    const auto t = titulos(10211);
    const std::string n1 = std::to_string(100 + t[0]), n2 = std::to_string(100 + t[1]);
    const Reply incluido = Reply::json(R"({"_dados":{"_sucesso":[{"idintegracao":"PBX"}],"_falha":[]}})");
    struct Caso {
        const char* nome;
        std::vector<Reply> respostas;
        const char* token;
        std::string mensagem;
        // True only where the first title succeeds and the second meets the failure, which is also
        // why that message names n2.
        bool primeiroIncluido;
    } casos[] = {
        {"wrong token", {}, "ffffffffffffffffffffffffffffffff",
         "O serviço de boletos recusou o acesso desta instalação (HTTP 401) ao incluir o boleto do título nosso número " +
             n1 + ": confira o CNPJ e o token da software house nas configurações do PlugBoleto.",
         false},
        {"service down", {incluido, Reply::text("<html>Service Unavailable</html>", 503)}, kToken,
         "O serviço de boletos está indisponível no momento (HTTP 503) ao incluir o boleto do título nosso número " + n2 +
             ". Tente novamente mais tarde.",
         true},
        {"not json", {Reply::text("<html>ok</html>")}, kToken,
         "O serviço de boletos respondeu algo que não é JSON (HTTP 200) ao incluir o boleto do título nosso número " + n1 +
             ".",
         false},
        {"unexpected status", {Reply::json("{}", 404)}, kToken,
         "O serviço de boletos respondeu com um erro inesperado (HTTP 404) ao incluir o boleto do título nosso número " +
             n1 + ".",
         false},
    };
    for (auto& c : casos) {
        // Clears the id left by the case before, so that both titles are registered from the start
        // again.
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = NULL");
        log.clear();
        config.tokenSh = c.token;
        for (const Reply& r : c.respostas) servico.server().queue("POST", "/api/v1/boletos/lote", r);
        try {
            EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra);
            ADD_FAILURE() << c.nome;
        } catch (const rtl::Abort&) {
            // An Abort would end the run without a reason, so it counts as a failure. It is caught
            // ahead of the general exception so that it cannot be mistaken for one.
            ADD_FAILURE() << c.nome;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.what(), c.mensagem) << c.nome;
            EXPECT_EQ(std::string(e.what()).find("ffffffff"), std::string::npos) << c.nome;
        }
        EXPECT_EQ(id(t[0]), c.primeiroIncluido ? "PBX" : "") << c.nome;
        EXPECT_EQ(id(t[1]), "") << c.nome;
        // The log is written even when the run ends in an exception. This has to be an ASSERT,
        // because log[0] is read next.
        ASSERT_EQ(log.size(), c.primeiroIncluido ? 1u : 0u) << c.nome;
        if (c.primeiroIncluido) { EXPECT_EQ(log[0].first, "Boleto com título nosso número " + n1 + " foi incluído."); }
    }
}

TEST_F(PlugBoleto, AServiceDownWhilePrintingSaysSoInsteadOfEndingQuietly) {
    using net::testing::Reply;
    EnviarBoletosPlugBoleto(registro(), engine->Q_Observacao_Banco, registra);
    data::Query q;
    q.sql = {"SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM KALDO_FIN.TITULO_RECEBER",
             " WHERE ID_INTEGRACAO_PLUGBOLETO IS NOT NULL ORDER BY 1"};
    q.open();
    // Turns each outcome into a string, so that a silent abort or a normal return shows up in the
    // comparison as clearly as a wrong message does.
    auto mensagem = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rtl::Abort&) {
            return std::string("(abort)");
        } catch (const rtl::Exception& e) {
            return std::string(e.what());
        }
        return std::string("(nothing)");
    };
    // Printing asks for the boleto's state first, so this reply ends the run there and the message
    // names PB1.
    servico.server().queue("GET", "/api/v1/boletos", Reply::text("Bad Gateway", 502));
    EXPECT_EQ(mensagem([&] { ImprimirBoletoPlugBoleto(q, "FINANCEIRO", "TITULOS_RECEBER", ""); }),
              "O serviço de boletos está indisponível no momento (HTTP 502) ao imprimir o boleto PB1. Tente novamente "
              "mais tarde.");
    servico.server().queue("POST", "/api/v1/boletos/impressao/lote", Reply::text("Internal Server Error", 500));
    EXPECT_EQ(mensagem([&] { ImprimirBoletosLotePlugBoleto(q, "Print", registra, (pasta / "").string()); }),
              "O serviço de boletos está indisponível no momento (HTTP 500) ao gerar o PDF dos boletos. Tente novamente "
              "mais tarde.");
    // the download answers with something that is not the PDF (the service numbers its ids
    // and protocols in one count: PB1, PB2, then PROT3)
    servico.server().queue("GET", "/api/v1/boletos/impressao/lote/PROT3", Reply::json(R"({"_status":"erro"})"));
    EXPECT_EQ(mensagem([&] { ImprimirBoletoPlugBoleto(q, "FINANCEIRO", "TITULOS_RECEBER", ""); }),
              "O serviço de boletos não devolveu um PDF (HTTP 200) ao baixar os boletos do protocolo PROT3.");
    // a protocol that would name another resource of the service's address is not followed
    servico.server().queue("POST", "/api/v1/boletos/impressao/lote", Reply::json(R"({"_dados":{"protocolo":".."}})"));
    EXPECT_EQ(mensagem([&] { ImprimirBoletoPlugBoleto(q, "FINANCEIRO", "TITULOS_RECEBER", ""); }),
              "O serviço de boletos devolveu um protocolo inválido: \"..\".");
    // Covers all four failures together: none of them filed a PDF or started a command.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    EXPECT_TRUE(acoes.empty());
}

// A title removed by another workstation after the run read it: its boleto, registered at the
// service, is stored nowhere, and the run stops saying so.
TEST_F(PlugBoleto, ATitleGoneBeforeItsRegistrationIsStoredStopsTheRunSayingSo) {
    const auto t = titulos(10211);
    // Opened before the delete, so the run still holds the title that is about to go. Calling
    // registro() again below would read the titles anew and leave it out.
    auto& q = registro();
    exec("DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(t[0]));
    try {
        EnviarBoletosPlugBoleto(q, engine->Q_Observacao_Banco, registra);
        ADD_FAILURE() << "the run went on";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("foi registrado no serviço de boletos, mas o título dele não existe mais"),
                  std::string::npos)
            << e.what();
    }
    // t[1] comes next in the run's order, so an empty id shows that it was never registered.
    EXPECT_EQ(id(t[1]), "") << "the run stopped at the title gone";
}

} // namespace
