// The demo's own NF-e against the official NF-e 4.00 schema: the company, carrier and recipient
// the host seeds, billed and written as TX2, make a document the schema accepts; the stand-in
// manager authorises it and serves a processed document the schema accepts too.
#include <gtest/gtest.h>

#include "database/StandIn.h"
#include "edoc/ClienteManager.h"
#include "edoc/U_eDoc.h"
#include "edoc/testing/ManagerStandin.h"
#include "edoc/testing/NFeEsquema.h"
#include "framework/routines/CodificaURL.h"
#include "host/Seed.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

using data::Value;

constexpr long long kNota = 10211;        // the billed demo invoice of load list 1021
constexpr long long kNotaFiscal = 10052;  // its NF-e

class DemoNFe : public ::testing::Test {
protected:
    DemoNFe() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 30));
        // As the host seeds its demonstration: its company rows first, then the demo's.
        host::completaStandIn(mem.connection());
        host::semeiaDemo(mem.connection());
        mem.session().setUser("DEMO", 100);
        standin::seedDemo(mem.connection());
        standin::seedDemoEDoc(mem.connection());
        standin::seedDemoNotasFaturadas(mem.connection());
        standin::advanceSequences(mem.connection());
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 1301, ESPECIE = 'NFE' WHERE SEQUENCIAL_NOTA_SAIDA = " +
             std::to_string(kNota));
        exec("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(" + std::to_string(kNota) + ", 'A', 1); END;");
        ui.acknowledgeOkBoxes();
    }
    ~DemoNFe() override {
        if (w) w->release();
    }
    void exec(const std::string& sql) {
        mem.exec(sql);
        mem.connection().commit();
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    edoc::testing::ManagerStandin manager{{"11222333000181", "MATRIZ", "faturista", "s3cr3t-edoc"}};
    TF_eDoc* w = nullptr;
};

} // namespace

TEST_F(DemoNFe, TheDemosNoteIsASchemaValidNFeThatTheManagerAuthorisesAndServesValid) {
    w = new TF_eDoc(nullptr);
    w->tela().lblAmbiente->setCaption("Homologação");
    edoc::TNFe nfe;
    nfe.id_nota = kNotaFiscal;
    w->gerarTX2NFe(nfe);
    ASSERT_FALSE(nfe.NFe.empty());
    const std::string xml = edoc::testing::ManagerStandin::xmlNFe(nfe.NFe);
    EXPECT_EQ(edoc::testing::faltaNoEsquema(xml), "") << xml;

    edoc::ClienteManager c;
    c.configurar({"127.0.0.1", std::to_string(manager.port()), "MATRIZ", "faturista", "s3cr3t-edoc", "|",
                  "11222333000181"});
    std::string texto = "NumLote=1\r\nFormato=tx2\r\n";
    for (const auto& l : nfe.NFe) texto += l + "\r\n";
    edoc::validaException(c.post("/ManagerAPIWeb/nfe/envia", {{"arquivo", Rotinas::CodificaURL(texto)}}), "|");
    auto docs = manager.documentos();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].situacao, "AUTORIZADA") << docs[0].motivo;
    const std::string processada = c.get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + docs[0].chave);
    EXPECT_EQ(edoc::testing::faltaNoEsquema(processada), "") << processada;
    EXPECT_NE(processada.find("<nfeProc"), std::string::npos);
    EXPECT_NE(processada.find("<CEP>01001000</CEP>"), std::string::npos) << "the issuer's postal code";
}
