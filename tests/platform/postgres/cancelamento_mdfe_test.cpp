// Cancelling an NF-e or a CT-e from the console while an MDF-e covers it, on both engines: the
// MDF-e's own documents decide, whatever load list or trip the MDF-e was made for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "edoc/U_eDocCancelamento.h"
#include "tests/edoc/FixtureCTe.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;
using data::Value;

namespace {

// The engine's database, made before the console's world is laid on it (SQLite when the
// PostgreSQL leg has no server: that leg is skipped).
struct BaseDoMotor {
    BaseDoMotor() {
        Engine e = ::testing::WithParamInterface<Engine>::GetParam();
        base = std::make_unique<Db>(e == Engine::PostgreSQL && serverUri().empty() ? Engine::SQLite : e, true);
    }
    std::unique_ptr<Db> base;
};

class CancelamentoComMDFe : private BaseDoMotor, public EdocCTe, public ::testing::WithParamInterface<Engine> {
protected:
    CancelamentoComMDFe() : BaseDoMotor(), EdocCTe(base->conn(), base->another()) {}
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, FUSO_HORARIO) VALUES ('SP', 'SAO PAULO', '-03:00')");
    }

    // An authorised MDF-e of the load list (or of no list) that lists the documents given.
    void mdfe(int id, Value romaneio, Value nota, Value cte) {
        exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, NUMERO_MDFE, SERIE) "
             "VALUES (:id, 'A', 1, :r, :id, 1)",
             binds({{"id", id}, {"r", romaneio}}));
        if (!nota.isNull() || !cte.isNull())
            exec("INSERT INTO KALDO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, ID_NOTA_FISCAL, ID_CTE) "
                 "VALUES (:id, :id, :nf, :cte)",
                 binds({{"id", id}, {"nf", nota}, {"cte", cte}}));
    }
    // "Cancela" on the console of load list 1 with its NF-e ticked: the messages shown.
    Sessao cancelaNota() {
        confirma("NFe");
        return sessao([&](auto acao) { abreRomaneio({1}, acao); }, [](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnCancela->userClick();
        });
    }
    Sessao cancelaCTe(std::int64_t id) {
        confirma("CTe");
        return sessao([&](auto acao) { abreCTe({id}, acao); }, [](TF_eDoc& f) {
            f.marcarCTe(1);
            f.tela().btnCancela->userClick();
        });
    }
    void confirma(const std::string& tipo) {
        ui.answerWhen("Deseja realmente Cancelar esta(s) " + tipo + "(s)?", ui::Result_Yes, 1);
        ui.onModal<TF_eDocCancelamento>([](TF_eDocCancelamento& d) {
            d.MemoJustificativaCancelamento->setText("Pedido refeito pelo cliente");
            d.B_Sair->click();
        });
    }
    static constexpr const char* kNotaPresa = "A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe";
    static constexpr const char* kCTePreso = "O CTe não poderá ser cancelado pois está ligado a um MDFe";
};

TEST_P(CancelamentoComMDFe, ACteListedInAnAuthorisedMdfeIsKeptThoughItCarriesNoTrip) {
    auto id = cte(431, {.situacao = "A"});
    manager.documentoCTeMDFe("cte", campoCTe(id, "CHAVE_ACESSO"), "AUTORIZADA");
    mdfe(71, Value(), Value(), Value(id));
    Sessao s = cancelaCTe(id);
    EXPECT_TRUE(contem(s.mensagens, kCTePreso));
    EXPECT_EQ(situacaoCTe(id), "A");

    // The MDF-e cancelled: the CT-e may go.
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'C'");
    s = cancelaCTe(id);
    EXPECT_FALSE(contem(s.mensagens, kCTePreso));
    EXPECT_EQ(situacaoCTe(id), "C");
}

TEST_P(CancelamentoComMDFe, ANoteListedInAnotherLoadListsMdfeIsKept) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    mdfe(72, Value(2), Value(ids[0]), Value());
    Sessao s = cancelaNota();
    EXPECT_TRUE(contem(s.mensagens, std::string(kNotaPresa) + " que está com a situação \"Autorizado\"!"));
    EXPECT_EQ(situacao(ids[0]), "A");
}

TEST_P(CancelamentoComMDFe, ANoteItsLoadListsMdfeDoesNotListIsCancelled) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    mdfe(73, Value(1), Value(), Value());
    Sessao s = cancelaNota();
    EXPECT_FALSE(contem(s.mensagens, kNotaPresa));
    EXPECT_EQ(situacao(ids[0]), "C");
}

BRENVO_BOTH_ENGINES(CancelamentoComMDFe);

} // namespace
