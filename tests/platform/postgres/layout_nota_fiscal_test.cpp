// The NF-e layout designer on both engines: it waits on the clerk with nothing of the session held
// (on the server no transaction stays open while it is up), and the model saved in it is read by
// another session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "edoc/U_LayoutNotaFiscal.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "tests/edoc/Fixture.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;

namespace {

// Holds the database in a base class because Edoc's constructor already needs its connections; a
// member of the fixture itself would be built only after Edoc.
struct BaseDoMotor {
    BaseDoMotor() {
        Engine e = ::testing::WithParamInterface<Engine>::GetParam();
        // The constructor runs before SetUp can skip, so with PostgreSQL asked for and an empty
        // server URI it opens SQLite instead of failing to connect.
        base = std::make_unique<Db>(e == Engine::PostgreSQL && serverUri().empty() ? Engine::SQLite : e, true);
    }
    std::unique_ptr<Db> base;
};

// BaseDoMotor must stay ahead of Edoc in this list: bases are built in this order and destroyed in
// reverse, so the database outlives the Edoc part.
class LayoutNotaFiscal : private BaseDoMotor, public Edoc, public ::testing::WithParamInterface<Engine> {
protected:
    LayoutNotaFiscal() : BaseDoMotor(), Edoc(base->conn(), base->another()) {}
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
    }
};

} // namespace

TEST_P(LayoutNotaFiscal, TheDesignerWaitsWithNothingHeldAndItsModelIsSaved) {
    U_KALDO::LimpaJanelaListaCriada();
    TF_LayoutNotaFiscal lista(nullptr);
    lista.show();
    // Both window handlers are registered before the click that opens their window, the inner one
    // from within the outer.
    ui.onModal<TF_LayoutNotaFiscalDetalhe>([this](TF_LayoutNotaFiscalDetalhe& d) {
        d.MainTable->fieldByName("DESCRICAO").setString("FACTURA PY");
        ui.onModal<TF_GeradorRelatorios>([this](TF_GeradorRelatorios& g) {
            data::Database& janelas = data::Database::byName("Data_Base");
            EXPECT_FALSE(janelas.inTransaction() || janelas.transactionActive())
                << "the designer waits on the clerk inside a transaction of the windows' session";
            g.MemoModelo->setText("REPORT \"FACTURA PY\" page=180,180\nBAND Detail \"Itens\" height=5\n"
                                  "  DATA \"dbProduto\" at=0,0,100,5 field=\"DESCRICAO\"\n");
            // Queued before the close button is clicked, since closing with a changed model asks
            // this question.
            ui.answerNext("Deseja salvar as alterações?", ui::Result_Yes);
            g.B_Fechar->click();
        });
        d.B_AbrirArquivo->click();
        d.setModalResult(ui::Result_OK);
    });
    lista.B_Novo->click();
    EXPECT_NE(texto("SELECT LAYOUT FROM KALDO_FIS.LAYOUT_NOTA_FISCAL WHERE DESCRICAO = 'FACTURA PY'")
                  .find("field=\"DESCRICAO\""),
              std::string::npos);
}

BRENVO_BOTH_ENGINES(LayoutNotaFiscal);
