// Two clerks importing the same supplier NF-e at the same moment, each at a workstation of its
// own on one database: both opened the import before either booked it. It is booked once; the
// second clerk is told in Portuguese, its import ends as a failed one, and nothing of it is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engines.h"
#include "Estacao.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/supplierimport/Cadastro.h"

using namespace engines;
using Forma = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

namespace {

const data::Value kAgora{rtl::DateTime::encode(2024, 6, 12, 10, 30)};
const char* const kChave = "35240699888777000100550010000045671000045676";

// A clerk with the import form open on the document, the category chosen and its rows completed.
struct Comprador {
    Comprador(Db& db, const std::string& nome, const std::string& xml) : estacao(db, nome, "COMPRADOR", kAgora)
    {
        estacao.vez([&] {
            estacao.base().execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
            forma = supplierimport::teste::formaDoXml(xml, "NFE");
            supplierimport::teste::categoria(*forma, "1");
            supplierimport::teste::completaFita(*forma);
            forma->janelasNota.mostra = [](double) {};
            estacao.base().commitActive();
        });
    }
    // "&Importar"; a refusal that leaves it is kept.
    void importa()
    {
        estacao.vez([&] {
            try {
                forma->B_GravaClick();
            } catch (const rtl::Abort&) {
                recusado = true;
            } catch (const std::exception& e) {
                erro = e.what();
            }
        });
    }

    Estacao estacao;
    std::unique_ptr<Forma> forma;
    bool recusado = false;
    std::string erro;
};

struct ImportacaoAoMesmoTempo : StandInTest {
    void SetUp() override
    {
        StandInTest::SetUp();
        if (!db) return;
        for (const char* sql : supplierimport::teste::cadastro()) db->exec(sql);
        db->conn().commit();
        ui.acknowledgeOkBoxes();
    }
    long long conta(const std::string& sql) { return data::valueAsInteger(db->one(sql)); }

    ui::testing::ScriptedDriver ui;
    LockWait espera{2000};
    const std::string xml = files::readTextFile(std::string(BRENVO_SOURCE_DIR) + "/tests/supplierimport/nfe400.xml");
};

} // namespace

// The second clerk presses "Importar" once the first one's booking is committed.
TEST_P(ImportacaoAoMesmoTempo, TheSameNFeImportedByTwoClerksIsBookedOnceAndTheSecondIsToldInPortuguese)
{
    Comprador a(*db, "Comprador_A", xml), b(*db, "Comprador_B", xml);
    a.forma->janelasNota.mostra = [&](double) { b.importa(); };
    a.importa();

    EXPECT_EQ(a.erro, "");
    EXPECT_FALSE(a.recusado);
    EXPECT_GT(a.forma->SequencialNotaEntrada, 0);
    // its own refusal in a box, then the booking's failure (not the database's text)
    EXPECT_EQ(b.erro, "Erro ao importar nota 4567 - Operação cancelada");
    EXPECT_FALSE(b.recusado);
    EXPECT_EQ(b.forma->SequencialNotaEntrada, 0);
    EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = '") + kChave + "'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA"), 2) << "the first clerk's items only";
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR"), 2) << "the first clerk's titles only";
    bool contado = false;
    for (const std::string& m : ui.messageTexts()) {
        EXPECT_EQ(m.find("ORA-"), std::string::npos) << m;
        contado = contado || m.find("Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema") !=
                                 std::string::npos;
    }
    EXPECT_TRUE(contado);
    EXPECT_FALSE(a.estacao.base().transactionActive());
    EXPECT_FALSE(b.estacao.base().transactionActive());
}

BRENVO_BOTH_ENGINES(ImportacaoAoMesmoTempo);
