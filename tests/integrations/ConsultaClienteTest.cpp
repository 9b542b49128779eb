// The registry check of a load list's clients before billing and expedition.
#include "Fixture.h"

#include "integrations/ConsultaClienteSefaz.h"
#include "integrations/OcorrenciaSefaz.h"
#include "platform/dialect/Errors.h"

namespace {

using integrations::testing::Registro;

// Puts load list 500 through the client check run before billing and expedition, with an in-memory
// database and a scripted taxpayer registry behind it. The constructor lays down categories,
// clients and registry answers; each test then adds orders and opens one of the two dialogs on the
// list. Results are read from three places: the dialog's fields, the rows written to the database,
// and the queries the registry received. Database rows and the session clock stay in place between
// two checks in one test, which is what lets a second check be compared with the first.
class ConsultaCliente : public Integracoes {
protected:
    // Categories 1 and 3 ask for the registry check and 2 does not; 3 also produces a shipment
    // invoice, so its orders can bring in a second client.
    ConsultaCliente() {
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CONSULTA_SIT_CLIENTE_SEFAZ, "
             "GERAR_NOTA_REMESSA) VALUES (1, 'VENDA', 1, 0)");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CONSULTA_SIT_CLIENTE_SEFAZ, "
             "GERAR_NOTA_REMESSA) VALUES (2, 'TRANSFERENCIA', 0, 0)");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CONSULTA_SIT_CLIENTE_SEFAZ, "
             "GERAR_NOTA_REMESSA) VALUES (3, 'VENDA C/ REMESSA', 1, 1)");
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SITUACAO, LOCAL_EXPEDICAO) "
             "VALUES (500, 1, 'A', 'L')");
        cliente(10, "60701190000104");                // enabled
        cliente(20, "99888777000100");                // not enabled
        cliente(30, "12345678901", "SP", "F");        // a person
        cliente(40, "22333444000181");                // unknown to the registry: exempt
        // Client 40 is deliberately given no entry here, which is what makes it exempt rather than
        // enabled.
        cadastro.registra("60701190000104", "SP", Registro{.nome = "ALFA"});
        cadastro.registra("99888777000100", "SP", Registro{.situacao = "0", .nome = "BETA"});
        // The result windows are modal, so each is closed as it opens to let the check return to
        // the test.
        ui.onEveryModal("TF_FaturamentoConsultaClienteSefaz", [](ui::Form& f) { f.close(); });
        ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& f) { f.close(); });
    }
    // A remessa of 0 is stored as NULL, meaning the order has no separate shipment client.
    void pedido(int seq, int cliente, int categoria = 1, int remessa = 0) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, SITUACAO, CODIGO_CLIENTE_REMESSA) VALUES (:s, 1, :c, 500, :cat, 'A', :r)",
             binds({{"s", seq}, {"c", cliente}, {"cat", categoria}, {"r", remessa ? data::Value(remessa) : data::Value()}}));
    }
    // The dialog is handed back still alive, so its fields can be read after its window has
    // closed. The custom deleter calls release() in place of a plain delete.
    template <class Dialogo> std::unique_ptr<Dialogo, void (*)(Dialogo*)> checa() {
        std::unique_ptr<Dialogo, void (*)(Dialogo*)> d(new Dialogo(nullptr), [](Dialogo* x) { x->release(); });
        d->gerenciaConsultaClienteSefaz(500);
        return d;
    }
};

TEST_F(ConsultaCliente, EachClientsAnswerIsRecordedAndABlockedClientStopsTheList) {
    pedido(1, 10);
    pedido(2, 20);
    pedido(3, 30);
    pedido(4, 40);
    auto d = checa<TF_FaturamentoConsultaClienteSefaz>();
    EXPECT_TRUE(d->bloqueado);
    EXPECT_EQ(d->sMsg, "20");
    // Both the person (order 3) and the firm unknown to the registry (order 4) are stored as H,
    // like an enabled client; B is kept for order 2.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, SITUACAO_SEFAZ_FATURAMENTO FROM KALDO_VEN.PEDIDO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"1", "H"}, {"2", "B"}, {"3", "H"}, {"4", "H"}}));
    // Occurrences of the three firms asked (not of the person), a block of client 20.
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, TIPO_CONSULTA, HISTORICO, NOME_ARQUIVO FROM KALDO_FIN.OCORRENCIA_CLIENTE "
                     "ORDER BY CODIGO_CLIENTE"),
              (std::vector<std::vector<std::string>>{{"10", "Z", "Consulta Automática Sefaz", "6070119000010412062024.xml"},
                                                     {"20", "Z", "Consulta Automática Sefaz", "9988877700010012062024.xml"},
                                                     {"40", "Z", "Consulta Automática Sefaz", "2233344400018112062024.xml"}}));
    // One block row for client 20, signed with the session user set by the base fixture.
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, TIPO, MOTIVO, TIPO_MOTIVO, USUARIO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE"),
              (std::vector<std::vector<std::string>>{{"20", "B", "NEGATIVADO - INATIVO NA SEFAZ", "7", "FATURISTA"}}));
    const auto& l = d->redtResultado->lines();
    // Rows 3 to 6 hold the four orders in sequence; the other four lines surround them.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[3], "|       1|      10-FANTASIA 10           | HABILITADO      |     NÃO    |");
    EXPECT_EQ(l[4], "|       2|      20-FANTASIA 20           | BLOQUEADO       |     SIM    |");
    EXPECT_EQ(d->redtResultado->lineColor(4), ui::rgb(255, 0, 0));
    // Text is compared down to the accent: for a person this window prints NAO, while the
    // expedition window below prints NÃO.
    EXPECT_EQ(l[5], "|       3|      30-FANTASIA 30           | HABILITADO      |     NAO    |");
    EXPECT_EQ(l[6], "|       4|      40-FANTASIA 40           | ISENTO          |     NÃO    |");

    // Checked again: the blocked client is reported without a query and nothing more is written.
    auto n = cadastro.consultas().size();
    auto d2 = checa<TF_ExpedicaoNovoConsultaClienteSefaz>();
    EXPECT_TRUE(d2->bloqueado);
    EXPECT_EQ(d2->redtResultado->lines()[4], "|       2|      20-FANTASIA 20           | NAO CONSULTADO  |     SIM    |");
    EXPECT_EQ(d2->redtResultado->lines()[5], "|       3|      30-FANTASIA 30           | HABILITADO      |     NÃO    |");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), "1");
    EXPECT_EQ(cadastro.consultas().size(), n);   // the others answered from the day's cache
    // The expedition dialog records its result in its own column, apart from the billing one.
    EXPECT_EQ(valor("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), "H");
}

TEST_F(ConsultaCliente, AShipmentClientIsCheckedAsASecondRowIntoItsOwnColumn) {
    // Client 10 buys and client 20 receives the shipment. The buyer alone would pass, so the block
    // can come only from the second row.
    pedido(1, 10, 3, 20);
    auto d = checa<TF_FaturamentoConsultaClienteSefaz>();
    EXPECT_TRUE(d->bloqueado);
    EXPECT_EQ(linhas("SELECT SITUACAO_SEFAZ_FATURAMENTO, SITUACAO_SEFAZ_REMESSA FROM KALDO_VEN.PEDIDO"),
              (std::vector<std::vector<std::string>>{{"H", "B"}}));
}

TEST_F(ConsultaCliente, ListsThatNeedNoCheckShowNothing) {
    // Client 20 would be blocked if it were checked, so a false bloqueado shows that the category
    // kept the order out.
    pedido(1, 20, 2);
    auto d = checa<TF_FaturamentoConsultaClienteSefaz>();
    EXPECT_FALSE(d->bloqueado);
    EXPECT_TRUE(ui.windows().empty());
    EXPECT_TRUE(cadastro.consultas().empty());

    // Orders that ask for it but that the list does not select (shipped elsewhere).
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 1, LOCAL_EXPEDICAO = 'X'");
    exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'M'");
    auto e = checa<TF_ExpedicaoNovoConsultaClienteSefaz>();
    EXPECT_FALSE(e->bloqueado);
    // Here the window's text does say that there is nothing to check, unlike the first case, where
    // no window opened.
    EXPECT_EQ(e->redtResultado->text(), "NÃO EXISTEM PEDIDOS PARA CONSULTAR");
}

} // namespace

// A check stopped by the database says what stopped it; any other failure is the registry's.
TEST(LinhaErroConsulta, TheDatabasesOwnFaultsAreToldInTheirWords) {
    // A locked row, a silent server, a logon timeout and a lost connection: each must reach the
    // user with its own text unchanged.
    const data::DatabaseError proprias[] = {
        dialect::errors::rowsLocked("SELECT"),
        dialect::errors::serverSilent(30, true, "SELECT"),
        dialect::errors::logonTimeout("127.0.0.1:5432"),
        dialect::errors::connectionLost(true, "SELECT"),
    };
    for (const auto& e : proprias) EXPECT_EQ(integrations::linhaErroConsulta(e), e.what()) << e.code();
    // Being a DatabaseError is not enough to keep the text: this code gets the same general line
    // as a non-database exception.
    EXPECT_EQ(integrations::linhaErroConsulta(data::DatabaseError("ORA-01403", "no data found")),
              "***ERRO NA CONSULTA A SEFAZ***");
    EXPECT_EQ(integrations::linhaErroConsulta(std::runtime_error("falhou")), "***ERRO NA CONSULTA A SEFAZ***");
}
