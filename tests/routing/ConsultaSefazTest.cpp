// The taxpayer-registry check of the ticked pending orders before an export.
#include <sqlite3.h>

#include "Fixture.h"

#include "integrations/testing/CadastroStandin.h"
#include "routing/U_ConsultaClienteSefazMultiSelecao.h"

// Replaces the registry query with a function that answers by the first digits of the CNPJ and
// records each call. Tests tick orders through gera, which presses the button, reads the result
// dialog while it is open and then answers the export question.
class ConsultaSefaz : public Roteirizacao {
protected:
    ConsultaSefaz() {
        cliente({.codigo = 100, .cgc = "11.111.111/0001-91"});   // enabled
        cliente({.codigo = 101, .razao = "BLOQUEADA", .cgc = "22.222.222/0001-91"});
        cliente({.codigo = 102, .razao = "PESSOA", .tipoPessoa = "F", .cgc = "123.456.789-09"});
        cliente({.codigo = 103, .razao = "SEM CADASTRO", .cgc = "33.333.333/0001-91"});
        // Client 101 has two orders in the checked category and a third, order 6, outside it, so a
        // test can tell unticking by order from unticking by client.
        pedido({.seq = 1, .cliente = 100, .categoria = 2});
        pedido({.seq = 2, .cliente = 101, .categoria = 2});
        pedido({.seq = 3, .cliente = 101, .categoria = 2});
        pedido({.seq = 4, .cliente = 102, .categoria = 2});
        pedido({.seq = 5, .cliente = 103, .categoria = 2});
        pedido({.seq = 6, .cliente = 101, .categoria = 1});   // its category asks for no check
        // The outcomes seen in the dialog follow from this function: 0 gives HABILITADO, 1 gives
        // BLOQUEADO, an exception gives the error line and -1, which leaves the XML empty, gives
        // ISENTO.
        routing::instalaConsultaCNPJ([this](const std::string& cnpj, const std::string& uf, std::int64_t empresa,
                                            std::string& xml) {
            // Recorded before any answer is chosen, so a query that ends in an exception is
            // counted too.
            consultas.push_back(cnpj + " " + uf + " " + std::to_string(empresa));
            // The comma operator fills the XML first and then returns the status.
            if (cnpj.rfind("11", 0) == 0) return xml = "<retConsCad>1</retConsCad>", 0;
            if (cnpj.rfind("22", 0) == 0) return xml = "<retConsCad>2</retConsCad>", 1;
            if (cnpj.rfind("33", 0) == 0) throw std::runtime_error("sem conexão");
            return -1;
        });
        janela().B_LocalizarClick();
    }
    // The installed function captures this fixture, so it has to be taken out before the fixture
    // is gone.
    ~ConsultaSefaz() override { routing::instalaConsultaCNPJ({}); }

    // "Gerar" on the pending list with these orders ticked; the dialog's rows as shown.
    std::vector<std::string> gera(std::initializer_list<int> pedidos, bool confirma = false) {
        marca(*janela().Q_Pedidos, pedidos);
        std::vector<std::string> resultado;
        // Registered before the click because the dialog runs inside it. When a test ticks no
        // order that needs the check, the handler is simply not called.
        ui.onModal("TF_ConsultaClienteSefazMultiSelecao", [&](ui::Form& f) {
            auto& d = dynamic_cast<TF_ConsultaClienteSefazMultiSelecao&>(f);
            EXPECT_EQ(d.caption(), "Consulta Cliente Sefaz");
            // The rows are copied here, while the dialog is open, since the window does not keep
            // it after closing.
            for (d.memPedidos->first(); !d.memPedidos->eof(); d.memPedidos->next()) {
                std::string r;
                for (const char* c : {"PEDIDO", "CLIENTE", "SITUACAO", "BLOQUEADO", "COR"})
                    r += (r.empty() ? "" : "|") + d.memPedidos->fieldByName(c).asString();
                resultado.push_back(r);
            }
            // Reading the ticks inside the handler shows that blocked orders are already unticked
            // when the clerk sees the result, not only after the dialog closes.
            auto& q = *janela().Q_Pedidos;
            for (q.first(); !q.eof(); q.next())
                if (q.fieldByName("SELECIONADO").asInteger() == 1) marcados.push_back(q.fieldByName("SEQUENCIAL_PEDIDO").asString());
            f.setModalResult(ui::Result_OK);
        });
        // By default the export is declined, so a test sees only what the check itself wrote.
        ui.answerNext("Confirma a geração", confirma ? ui::Result_Yes : ui::Result_No);
        ui::runUserAction([&] { janela().B_GerarClick(); });
        return resultado;
    }

    std::vector<std::string> consultas;
    std::vector<std::string> marcados;   // ticked when the dialog shows its result
};

TEST_F(ConsultaSefaz, BlockedClientsLeaveTheSelectionAndTheCheckIsRecorded) {
    // Six orders are ticked but five lines come back: order 6 belongs to the category without the
    // check.
    auto linhas_ = gera({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(linhas_, (std::vector<std::string>{"1|     100-REP UM|HABILITADO|NÃO|Green",
                                                 "2|     101-REP UM|BLOQUEADO|SIM|Red",
                                                 "3|     101-REP UM|BLOQUEADO|SIM|Red",
                                                 "4|     102-REP UM|HABILITADO|NÃO|Green",
                                                 "5|     103-REP UM|***ERRO NA CONSULTA A SEFAZ***|NÃO|Red"}));
    // Each order of the blocked client was queried on its own; the person was not queried.
    EXPECT_EQ(consultas, (std::vector<std::string>{"11.111.111/0001-91 SP 1", "22.222.222/0001-91 SP 1",
                                                   "22.222.222/0001-91 SP 1", "33.333.333/0001-91 SP 1"}));
    // The person in order 4 is marked H without a query. Order 5 stays empty because its query
    // failed, and order 6 because it was not checked.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, SITUACAO_SINTEGRA FROM KALDO_VEN.PEDIDO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "H"}, {"2", "B"}, {"3", "B"}, {"4", "H"}, {"5", ""}, {"6", ""}}));
    // Four queries leave three occurrences, as the failed one writes none. The file name is the
    // CNPJ followed by the date as ddmmyyyy, so the two orders of client 101 produce the same name
    // twice.
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, HISTORICO, TIPO_CONSULTA, USUARIO, NOME_ARQUIVO, ARQUIVO FROM "
                     "KALDO_FIN.OCORRENCIA_CLIENTE ORDER BY SEQUENCIAL_OCORRENCIA_CLIENTE"),
              (std::vector<std::vector<std::string>>{
                  {"100", "Consulta Automática Sefaz", "Z", "ROTEIRISTA", "11.111.111/0001-9112062024.xml",
                   "<retConsCad>1</retConsCad>"},
                  {"101", "Consulta Automática Sefaz", "Z", "ROTEIRISTA", "22.222.222/0001-9112062024.xml",
                   "<retConsCad>2</retConsCad>"},
                  {"101", "Consulta Automática Sefaz", "Z", "ROTEIRISTA", "22.222.222/0001-9112062024.xml",
                   "<retConsCad>2</retConsCad>"}}));
    // One block entry per checked order, so client 101 has two equal rows.
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, MOTIVO, TIPO, TIPO_MOTIVO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE"),
              (std::vector<std::vector<std::string>>(2, {"101", "NEGATIVADO - INATIVO NA SEFAZ", "B", "7"})));
    // The blocked client's checked orders are unticked; the order of another category stays.
    EXPECT_EQ(marcados, (std::vector<std::string>{"1", "4", "5", "6"}));
    EXPECT_EQ(janela().F_ConsultaClienteSefazMultiSelecao, nullptr);
}

TEST_F(ConsultaSefaz, ARegistryWithoutAnswerCountsAsExemptAndKeepsNoFile) {
    cliente({.codigo = 104, .razao = "SEM RESPOSTA", .cgc = "44.444.444/0001-91"});
    pedido({.seq = 7, .cliente = 104, .categoria = 2});
    // The order was added after the fixture's search, so the list is searched again before it can
    // be ticked.
    janela().B_LocalizarClick();
    EXPECT_EQ(gera({7}), (std::vector<std::string>{"7|     104-REP UM|ISENTO|NÃO|Green"}));
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, HISTORICO, NOME_ARQUIVO, ARQUIVO FROM KALDO_FIN.OCORRENCIA_CLIENTE"),
              (std::vector<std::vector<std::string>>{{"104", "Consulta Automática Sefaz", "", ""}}));
    // Exempt is shown in the dialog but stored as H, the same mark an enabled client gets.
    EXPECT_EQ(linhas("SELECT SITUACAO_SINTEGRA FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 7"),
              (std::vector<std::vector<std::string>>{{"H"}}));
}

TEST_F(ConsultaSefaz, OnlyTickedOrdersOfCategoriesWithTheCheckAreQueried) {
    // Nothing ticked that needs the check: no dialog, the export goes on to its question.
    gera({6});
    EXPECT_TRUE(consultas.empty());
    // No window was opened, so the dialog's handler did not run and the empty result of gera says
    // nothing about the check.
    EXPECT_TRUE(ui.windows().empty());
    EXPECT_EQ(ui.lastMessage()->text,
              "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?");
}

TEST_F(ConsultaSefaz, TheRegistryIsAskedThroughTheEdocumentManager) {
    net::testing::StandinServer manager;
    integrations::testing::CadastroStandin registro(manager, "gerente", "s3nh@");
    // Only client 100 is registered. The CNPJ of client 103 is unknown to this manager and must
    // come back as a registry without answer.
    registro.registra("11.111.111/0001-91", "SP", {.nome = "CASA DE CARNES ALFA"});
    exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, EDOC_SENHA) "
         "VALUES (1, '127.0.0.1', :p, 'MATRIZ', 'gerente', 's3nh@')",
         binds({{"p", manager.port()}}));
    // Sets company 1 in the session, the same company the manager's parameters were stored for.
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    // An empty function removes the one from the fixture, so the query takes its normal way
    // through the manager.
    routing::instalaConsultaCNPJ({});
    // Order 5 ended in an error with the fixture's function; here the manager does reply, without
    // a registration, and the line reads ISENTO.
    EXPECT_EQ(gera({1, 5}), (std::vector<std::string>{"1|     100-REP UM|HABILITADO|NÃO|Green",
                                                       "5|     103-REP UM|ISENTO|NÃO|Green"}));
    EXPECT_EQ(registro.consultas().size(), 2u);
}

// A block history the database refuses: the order's line tells the error, the occurrence
// written before it stays, and nothing is held while the clerk reads the list.
TEST_F(ConsultaSefaz, AWriteRefusedHalfWayKeepsWhatWasWrittenBeforeIt) {
    // Goes straight to SQLite, where the schema and table names are joined by two underscores.
    // RAISE(ABORT) undoes only the refused statement and leaves an open transaction open, so the
    // code has to end it itself.
    ASSERT_EQ(sqlite3_exec(mem.handle(),
                           "CREATE TRIGGER TESTE_RECUSA BEFORE INSERT ON KALDO_FIN__HISTORICO_BLOQUEIO_CLIENTE "
                           "BEGIN SELECT RAISE(ABORT, 'historico preso'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The registry answered "blocked", but the refused write turns the line into the error one,
    // with BLOQUEADO at NÃO.
    EXPECT_EQ(gera({2}), (std::vector<std::string>{"2|     101-REP UM|***ERRO NA CONSULTA A SEFAZ***|NÃO|Red"}));
    EXPECT_FALSE(mem.connection().transactionActive());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 101"), "1");
    // An order whose check ended in an error keeps its tick, even though its client was reported
    // as blocked.
    EXPECT_EQ(marcados, (std::vector<std::string>{"2"}));
}
