// The order record: numbers of new orders, their first values, the reserved invoice number.
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/sqlite/Sqlite.h"
#include "tests/orders/Fixture.h"

namespace {

// Checks how a new order gets its number and first values, and how an invoice number is reserved
// for it, by working through the order list or the order window and reading the database back.
// RegistroPedido groups the tests of new orders on the base fixture, while NumeroReservado seeds
// two orders, fills the reserved number and saves. The session test opens a database file of its
// own, because it needs two connections. Numbers are drawn when the order is inserted, so one is
// used up even if the order is then dropped.
class RegistroPedido : public Pedidos {};

TEST_F(RegistroPedido, ANewOrderTakesTheNextNumberOfTheCompanysSequence) {
    novo();
    data::Query& q = registro();
    const long long chave = q.fieldByName("SEQUENCIAL_PEDIDO").asInteger();
    EXPECT_GT(chave, 0);
    // Key and visible number come from the same draw, so they have to be equal.
    EXPECT_EQ(q.fieldByName("NUMERO_PEDIDO").asInteger(), chave);
    EXPECT_EQ(q.fieldByName("SITUACAO").asString(), "A");
    EXPECT_EQ(q.fieldByName("FECHADO").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("SITUACAO_PED").asString(), "Incompleto");
    EXPECT_EQ(q.fieldByName("USUARIO_DIGITACAO").asString(), "VENDAS");
    EXPECT_EQ(q.fieldByName("DATA_EMISSAO").asDateTime(), rtl::DateTime::encode(2024, 6, 12));
    EXPECT_EQ(q.fieldByName("CODIGO_MODALIDADE_FRETE").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("DESCRICAO_CARTAO_SITUACAO").asString(), "Aguardando geração do link.");
    // The first order is closed before the parameter changes, so that the next novo() works with
    // the new sequence name.
    fecha();
    exec("CREATE SEQUENCE KALDO_VEN.SQ_PEDIDO_EMPRESA1 START WITH 5000");
    exec("UPDATE KALDO_VEN.PARAMETROS SET SQ_PEDIDO = 'KALDO_VEN.SQ_PEDIDO_EMPRESA1'");
    novo();
    // 5000 is the first value of the sequence just created, which shows that the number comes from
    // there and that it was drawn once.
    EXPECT_EQ(registro().fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 5000);
    EXPECT_EQ(registro().fieldByName("NUMERO_PEDIDO").asInteger(), 5000);
}

TEST_F(RegistroPedido, ASequenceNameThatIsNoNameIsRefused) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET SQ_PEDIDO = 'DUAL; DELETE FROM KALDO_VEN.PEDIDO'");
    lista = new TF_DigitacaoPedido(nullptr);
    lista->AbrePedido(1, -1, rtl::DateTime::encode(2024, 6, 12));
    try {
        lista->MainTable->insert();
        // FAIL() leaves the test if the insert goes through. The exception is caught by hand
        // because its text is compared, and that text quotes the whole parameter, including the
        // part after the semicolon.
        FAIL() << "the insert should fail";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sequence DUAL; DELETE FROM KALDO_VEN.PEDIDO não existe!");
    }
}

TEST_F(RegistroPedido, AnOrderForALaterDayIsIssuedOnThatDay) {
    lista = new TF_DigitacaoPedido(nullptr);
    lista->AbrePedido(1, -1, rtl::DateTime::encode(2024, 6, 12));
    // Just the list's day moves to the 14th. The issue date takes the later of that day and the
    // server's 12th, while the arrival date stays on the 12th.
    lista->edtData->setDate(rtl::DateTime::encode(2024, 6, 14));
    lista->MainTable->insert();
    EXPECT_EQ(registro().fieldByName("DATA_EMISSAO").asDateTime(), rtl::DateTime::encode(2024, 6, 14));
    EXPECT_EQ(registro().fieldByName("DATA_CHEGADA").asDateTime(), rtl::DateTime::encode(2024, 6, 12));
}

TEST_F(RegistroPedido, TheNumberingTrailIsWrittenAtOnceWhenTheInstallationAsks) {
    lista = new TF_DigitacaoPedido(nullptr);
    lista->AbrePedido(1, -1, rtl::DateTime::encode(2024, 6, 12));
    lista->v_controla_numeracao_pedido = "1";
    lista->MainTable->insert();
    // The new order is thrown away, yet its trail row remains: it was written during insert(), not
    // together with the order.
    lista->MainTable->cancel();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_VEN.OCORRENCIA_PEDIDO")), 1);
}

// Two clerks on two sessions of one database file draw order numbers at the same time.
TEST(NumeracaoPedido, TwoSessionsNeverShareAnOrderNumber) {
    // The process id in the name keeps test runs that overlap from sharing one file; the remove()
    // after it clears a file left by an earlier run.
    const std::string arquivo = (std::filesystem::temp_directory_path() /
                                 ("pedidos_" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(arquivo);
    {
        auto a = sqlite::openFile(arquivo);
        standin::install(*a);
        auto b = sqlite::openFile(arquivo);
        // The schema lies in the file and is installed once, through the first session. The second
        // session still needs the packages for itself.
        standin::installPackages(*sqlite::sessionOf(*b));
        std::set<long long> vistos;
        // The sessions take turns, so 40 numbers are drawn in all, and the odd rounds are rolled
        // back.
        for (int i = 0; i < 20; ++i)
            for (data::Connection* c : {a.get(), b.get()}) {
                data::Params p;
                data::ResultSet r;
                c->startTransaction();
                c->execute("SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL", p, &r);
                if (i % 2) c->rollback();   // an order that was never saved keeps its number used
                else c->commit();
                // insert().second is false for a number seen before, so a number handed out again
                // after a rollback fails here.
                EXPECT_TRUE(vistos.insert(data::valueAsInteger(r.rows.at(0).at(0))).second);
            }
    }
    // Both connections were closed at the end of the inner block, so the database and the two side
    // files SQLite may leave can be deleted.
    std::filesystem::remove(arquivo);
    std::filesystem::remove(arquivo + "-wal");
    std::filesystem::remove(arquivo + "-shm");
}

class NumeroReservado : public Pedidos {
protected:
    NumeroReservado() {
        // A reservation needs this country code as well as the category's flag below; the last
        // test of this fixture changes just the country, and nothing is reserved.
        exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = 5860");
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET UTILIZA_NUMERACAO_NF_RESERVADA = 1");
        pedido(1);
        pedido(2);
        ui.acknowledgeOkBoxes();
    }
    // Opens the order and fills the two fields, but stores nothing; the reservation is written by
    // Grava().
    void reserva(int seq, const char* serie, int numero) {
        abre(seq);
        EXPECT_TRUE(janela->pnlNumeroReservado->visible());
        registro().fieldByName("SERIE_RESERVADO_NOTA").setString(serie);
        registro().fieldByName("NUMERO_RESERVADO_NOTA").setInteger(numero);
    }
    long long reservas(int seq) {
        // Counts by order, so a row for the same number that belongs to another order, or to none,
        // is left out.
        return data::valueAsInteger(
            valor("SELECT COUNT(*) FROM KALDO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :p", binds({{"p", seq}})));
    }
};

TEST_F(NumeroReservado, ANumberReservedForAnotherOrderIsRefused) {
    reserva(1, "1", 123);
    janela->Grava();
    EXPECT_EQ(reservas(1), 1);
    EXPECT_EQ(data::valueAsString(valor("SELECT MOTIVO FROM KALDO_MAT.INUTILIZACAO_NFE")),
              "Numeração Reservada para o Pedido 1");
    janela->Grava();   // saving again keeps one row
    EXPECT_EQ(reservas(1), 1);
    fecha();
    reserva(2, "1", 123);
    // The refusal comes on saving, not on typing. The order stays in edit with its values, so the
    // clerk can enter another number.
    EXPECT_THROW(janela->Grava(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido 1! Verifique!");
    EXPECT_EQ(reservas(2), 0);
    EXPECT_EQ(registro().state(), data::DatasetState::Edit);
}

// Only another order's reservation refuses the number; a row of no order does not.
TEST_F(NumeroReservado, ARowOfNoOrderDoesNotHoldTheNumber) {
    exec("INSERT INTO KALDO_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, MOTIVO)"
         " VALUES (900, '1', 123, 123, 'Inutilizada')");
    reserva(1, "1", 123);
    janela->Grava();
    // Row 900 carries no order, so the count of 1 is the new reservation, although series and
    // number are the same in both rows.
    EXPECT_EQ(reservas(1), 1);
}

TEST_F(NumeroReservado, ZeroRemovesTheReservationAndDeletingTheOrderToo) {
    reserva(1, "1", 123);
    janela->Grava();
    // The record is put back into edit after each save before a field is changed.
    registro().edit();
    registro().fieldByName("NUMERO_RESERVADO_NOTA").setInteger(0);
    janela->Grava();
    EXPECT_EQ(reservas(1), 0);
    registro().edit();
    // Reserving 124 after the 0 shows that a removed reservation does not stand in the way of a
    // new one.
    registro().fieldByName("NUMERO_RESERVADO_NOTA").setInteger(124);
    janela->Grava();
    EXPECT_EQ(reservas(1), 1);
    janela->ExcluiRegistro(registro(), false, ui::Result_Yes);
    EXPECT_EQ(reservas(1), 0);
    EXPECT_TRUE(valor("SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1").isNull());
}

TEST_F(NumeroReservado, ASeriesIsNeededWithANumber) {
    reserva(1, "", 123);
    EXPECT_THROW(janela->Grava(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor Verifique!");
}

TEST_F(NumeroReservado, OtherCountriesNeverReserve) {
    exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = 1058");
    abre(1);
    EXPECT_FALSE(janela->pnlNumeroReservado->visible());
    // The fields are set in the dataset, past the hidden panel, to show that saving itself leaves
    // them without effect and that hiding the panel is not the sole guard.
    registro().fieldByName("SERIE_RESERVADO_NOTA").setString("1");
    registro().fieldByName("NUMERO_RESERVADO_NOTA").setInteger(123);
    janela->Grava();
    EXPECT_EQ(reservas(1), 0);
}

} // namespace
