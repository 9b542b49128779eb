// "Grava" on the demo's order 10011 while another session of the same database file holds a
// write open (a window of another workstation that left its write uncommitted): the save waits
// for that lock once, not once for each of the credit update's attempts, ends with the busy
// database's message and leaves the window open with the order unsaved.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/StandIn.h"
#include "host/Seed.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/files/TempDir.h"

namespace {

using data::Value;

constexpr long long kPedido = 10011;
const rtl::DateTime kAgora = rtl::DateTime::encode(2024, 6, 12, 10, 30);

class EscritaOcupada : public ::testing::Test {
protected:
    EscritaOcupada() {
        sqlite::setBusyTimeout(50);   // the session's lock wait, short for the test
        rtl::setNow(kAgora);
        c = sqlite::openFile(arquivo);
        standin::install(*c);
        host::completaStandIn(*c);
        host::semeiaDemo(*c);
        for (auto semeia : {standin::seedDemo, standin::seedDemoEDoc, standin::seedDemoNotasFaturadas})
            semeia(*c);
        standin::advanceSequences(*c);
        c->commit();
        db.attach(sqlite::attach(static_cast<sqlite3*>(c->nativeHandle())));
        sqlite::sessionOf(*c)->setUser("DEMO", 100);
        data::Params e;
        e["e"].value = Value(1);
        c->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", e);
        c->commit();
        ui.acknowledgeOkBoxes();
        ui.answerWhen("Fechar o pedido?", ui::Result_No);
    }
    ~EscritaOcupada() override {
        if (janela) janela->release();
        if (lista) lista->release();
        sqlite::setBusyTimeout(30000);
        rtl::clearNow();
    }
    std::string texto(data::Connection& conexao, const std::string& sql) {
        data::Params p;
        data::ResultSet r;
        conexao.execute(sql, p, &r);
        return r.rows.empty() ? std::string() : data::valueAsString(r.rows[0][0]);
    }
    void abre() {
        data::Params p;
        p["p"].value = Value(kPedido);
        data::ResultSet r;
        c->execute("SELECT DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", p, &r);
        lista = new TF_DigitacaoPedido(nullptr);
        lista->origem = "CA";
        ASSERT_TRUE(lista->AbrePedido(Value(1), Value(kPedido), data::valueAsDateTime(r.rows.at(0).at(0))));
        janela = new TF_DigitacaoPedidoDetalhe(nullptr);
        janela->MainTable = lista->MainTable;
        janela->Altera();
        janela->show();
    }

    TempDir dir;
    std::string arquivo = (dir.path / "demo.db").string();
    std::unique_ptr<data::Connection> c;
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    TF_DigitacaoPedido* lista = nullptr;
    TF_DigitacaoPedidoDetalhe* janela = nullptr;
};

} // namespace

TEST_F(EscritaOcupada, TheSaveWaitsOnceForAnotherSessionsWriteAndSaysSo) {
    // the client's credit history is brought up to date by the database when the order opens
    data::Params nada;
    c->execute("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1 WHERE CODIGO_EMPRESA = 1", nada);
    c->commit();
    // another workstation's window left a write open before the order was opened
    auto outra = sqlite::openFile(arquivo);
    outra->execute("UPDATE KALDO_VEN.PEDIDO SET OBS_CONT = OBS_CONT WHERE SEQUENCIAL_PEDIDO = 10012", nada);
    abre();
    // no pause after an attempt that waited for the lock: the next ones would wait for it too
    EXPECT_EQ(rtl::formatDateTime("hh:nn:ss", rtl::now()), "10:30:00");
    lista->MainTable->fieldByName("OBS_CONT").setString("Entrega pela manhã");
    std::string erro;
    try {
        janela->B_GravaClick();
    } catch (const data::DatabaseError& e) {
        erro = e.code();
    }
    EXPECT_EQ(erro, "ORA-00054");
    EXPECT_TRUE(janela->visible());
    EXPECT_FALSE(db.inTransaction());
    outra->rollback();
    EXPECT_NE(texto(*c, "SELECT OBS_CONT FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10011"), "Entrega pela manhã");
    // once the other session lets go, the same save goes through
    janela->B_GravaClick();
    EXPECT_EQ(texto(*c, "SELECT OBS_CONT FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10011"), "Entrega pela manhã");
}
