// A clerk books a received document from the purchase-invoice browser's "Importação XML" on the
// demo data: the import form opens on it, "Importar" books it and the purchase-invoice window
// closes it. Every message box is watched for a write of the session left open behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/StandIn.h"
#include "host/Seed.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/testing/SefazStandin.h"
#include "supplierimport/AbreImportacao.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/support/StandInTest.h"

namespace {

using data::Value;

// The scripted driver that also notes, for each box, whether the session had a write open.
class DriverVigiado : public ui::testing::ScriptedDriver {
public:
    explicit DriverVigiado(data::Connection& c) : c_(c) {}
    ui::ModalResult messageBox(ui::MessageRequest& req) override {
        if (c_.transactionActive()) comEscritaAberta.push_back(req.text);
        return ScriptedDriver::messageBox(req);
    }
    std::vector<std::string> comEscritaAberta;

private:
    data::Connection& c_;
};

class Recebido : public StandInTest {
protected:
    Recebido() {
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 9, 30)));
        host::completaStandIn(mem.connection());
        host::semeiaDemo(mem.connection());
        for (auto semeia : {standin::seedDemo, standin::seedDemoEDoc, standin::seedDemoNotasFaturadas, standin::seedDemoNotasEntrada,
                            standin::seedDemoImportacao, standin::seedDemoCadastroFiscal})
            semeia(mem.connection());
        standin::advanceSequences(mem.connection());
        mem.session().setUser("DEMO", 100);
        mem.session().set("PKG_KALDO.EMPRESA", Value(1));
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 9, 30));
        exec("UPDATE KALDO_NFE.PARAMETROS SET MDE_URL = :u WHERE CODIGO_EMPRESA = 1", binds({{"u", Value(sefaz.url())}}));
        RegistraNotaEntradaDetalhe();
        supplierimport::RegistraImportacao();
        ui.acknowledgeOkBoxes();
    }
    ~Recebido() override {
        b.reset();
        JanelaNotaEntrada::Registra(nullptr);
        rtl::clearNow();
    }

    // "Importação XML": the received document ticked and "Gerar Nota Entrada" pressed; the import
    // form takes today's entry date and the category, and "Importar" books the document.
    void importa(int recebido, const char* categoria) {
        // one browser for the clerk's session: its purchase-invoice window shows each invoice in turn
        if (!b) {
            b = std::make_unique<TF_Nota_Entrada_Novo>(nullptr);
            b->FormShow();
        }
        b->tela().cxDataInicial->setDate(rtl::DateTime::encode(2024, 6, 1));
        b->tela().pgPrincipal->setActivePage(b->tela().tsImportacaoXML);
        b->btnLocalizaClick();
        data::Query& q = *b->tela().Q_ImportaXML;
        ASSERT_TRUE(q.locate("ID_MDECONSULTARETORNO", Value(recebido)));
        q.edit();
        q.fieldByName("CHECK").setInteger(1);
        q.post();
        ui.onModal<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>([categoria](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
            ui::runUserAction([&] {
                f.edt_Data->setText("12/06/2024");
                f.edt_CategoriaEntrada->setText(categoria);
                f.edt_CategoriaEntradaExit();
            });
            f.B_Grava->click();
        });
        // the booked invoice opens in the purchase-invoice window; the clerk leaves it
        ui.onModal<TF_Nota_Entrada_Detalhe_Novo>([](TF_Nota_Entrada_Detalhe_Novo& d) {
            d.setModalResult(ui::Result_Cancel);
        });
        b->tela().b_importa_nota->click();
    }
    // How many boxes said that.
    int vezes(const std::string& parte) const {
        int n = 0;
        for (const auto& m : ui.messages()) n += m.text.find(parte) != std::string::npos;
        return n;
    }

    // over the fixture's: the boxes are watched
    DriverVigiado ui{mem.connection()};
    purchases::testing::SefazStandin sefaz;
    std::unique_ptr<TF_Nota_Entrada_Novo> b;
};

} // namespace

// The carrier's CT-e 3.00 is booked and closed.
TEST_F(Recebido, TheCarriersCTe300IsBookedAndClosed) {
    importa(9202, "9001");   // the salt it carried, booked and closed first
    ui.clearRecords();
    importa(9203, "9002");
    EXPECT_EQ(ui.comEscritaAberta, std::vector<std::string>{});
    EXPECT_EQ(linhas("SELECT NOTA_ENTRADA, ESPECIE, CODIGO_FORNECEDOR, VALOR_TOTAL, SITUACAO FROM KALDO_MAT.NOTA_ENTRADA "
                     "WHERE NOTA_ENTRADA = 3388"),
              (std::vector<std::vector<std::string>>{{"3388", "CTe", "9103", "910", "F"}}));
    EXPECT_EQ(vezes("Documento 3388 - Dados Importados com sucesso."), 1) << ::testing::PrintToString(ui.messageTexts());
}

// The carrier's state has no tax-authority code: the close says so once, with no write of the
// session open while the box waits, and the list of what the close found names it once.
TEST_F(Recebido, AStateWithoutItsAuthorityCodeIsToldOnceWithNoWriteOpen) {
    importa(9202, "9001");
    exec("UPDATE KALDO_MAT.ESTADO SET CODIGO_ORGAO_SEFAZ = NULL WHERE UF = 'SP'");
    ui.clearRecords();
    importa(9203, "9002");
    EXPECT_EQ(ui.comEscritaAberta, std::vector<std::string>{});
    EXPECT_EQ(vezes("É Necessário informar o Código do Orgão Sefaz para o Estado SP"), 1)
        << ::testing::PrintToString(ui.messageTexts());
    EXPECT_EQ(vezes("Documento 3388 - Importado com inconsistências!"), 1);
}
// The demo's closed purchase invoices keep the closing's rules: the database's validation finds
// no obligatory divergence in them (invoice 77288 was closed with no items).
TEST_F(Recebido, TheDemosClosedInvoicesPassTheClosingsValidation) {
    for (auto& n : linhas("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA WHERE SITUACAO = 'F'")) {
        mem.exec("BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(" + n[0] + "); END;");
        EXPECT_EQ(linhas("SELECT DESCRICAO FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE TIPO = 'O' AND "
                         "SEQUENCIAL_NOTA_ENTRADA = " + n[0]),
                  std::vector<std::vector<std::string>>{})
            << n[0];
    }
    mem.connection().rollback();   // the validation the test ran itself
}
