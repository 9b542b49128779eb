// The title window's "Boleto" tab and the boleto dialog drawn by the Qt renderer offscreen:
// the tab lists the filed boleto, the dialog shows its three value choices. With
// BRENVO_TELAS set to a folder, the pictures are written there.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <unistd.h>

#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/files/Shell.h"
#include "platform/qt/PageRender.h"
#include "platform/report/Output.h"
#include "platform/qt/QtDriver.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

// The leak checker looks this function up by its plain C name, hence the extern "C". Leaks whose
// stack passes through the font library are left out of its report, so they do not fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Seeds the demo rows, picks one title of a billed invoice and leaves it in titulo for the tests.
class TelaBoleto : public ::testing::Test {
protected:
    TelaBoleto() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("DEMO", 100);
        standin::seedDemo(mem.connection());
        standin::seedDemoNotasFaturadas(mem.connection());
        // The launcher reports success without starting a program, so viewing a boleto opens
        // nothing on the machine. The destructor takes it out again, as it is set for the whole
        // process.
        files::setShellLauncher([](const std::vector<std::string>&) { return true; });
        qt::installPageRendering();
        // An invoice may have several titles, and MIN makes the choice repeatable. If the seed had
        // no such invoice, MIN would still return one row, holding a null.
        titulo = data::valueAsFloat(mem.query("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM "
                                              "KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211")
                                        .rows.at(0)
                                        .at(0));
    }
    ~TelaBoleto() override {
        files::setShellLauncher(nullptr);
        EXPECT_FALSE(qt.dialogsPending());
    }
    // Grabs the form in every run, and the width check catches one that was not laid out; the file
    // is written only when the folder variable is set.
    void foto(ui::Form& f, const char* nome) {
        QImage i = qt.grab(f);
        EXPECT_GT(i.width(), 300);
        if (const char* pasta = std::getenv("BRENVO_TELAS")) {
            EXPECT_TRUE(qt.screenshot(f, std::string(pasta) + "/" + nome + ".png"));
        }
    }
    // Members are destroyed in reverse order, so the driver and the attached database go before
    // the memory database they work on.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    qt::QtDriver qt;
    double titulo = 0;
};

// The dialog runs first, while the title window exists but is not shown. Its view button must
// create the boleto, because the window shown afterwards is expected to list exactly one.
TEST_F(TelaBoleto, TabAndDialogAreDrawn) {
    auto* w = new TF_Titulo_Receber_Novo_Detalhe(nullptr);
    w->setChave(titulo);
    auto* d = new TF_Titulo_Receber_Novo_Detalhe_Boleto(w);
    d->setSequencialTitulo(titulo);
    d->show();
    qt.sync();
    d->mmJustificativa->setText("Segunda via pedida pelo cliente");
    foto(*d, "TF_Titulo_Receber_Novo_Detalhe_Boleto");
    d->B_Visualiza->userClick();
    EXPECT_TRUE(d->getNovoBoletoGerado());
    d->release();
    // The key is set again before showing, now that the boleto exists.
    w->setChave(titulo);
    w->show();
    qt.sync();
    EXPECT_EQ(w->qryTituloReceberBoleto->recordCount(), 1);
    foto(*w, "TF_Titulo_Receber_Novo_Detalhe");
    w->release();
}

} // namespace

namespace {

// The standard duplicata of a demo invoice: one page with both copies.
TEST_F(TelaBoleto, DuplicataOfAnInvoice) {
    // The key list 8 is emptied first, so that the invoice added next is its only entry.
    U_KALDO::LimpaClausulaIn(8);
    U_KALDO::InsereClausulaIn(8, data::Value(10211));
    auto* m = new TF_eDocImpressaoBoleto(nullptr);
    m->Q_Duplicata->open();
    EXPECT_EQ(m->Q_Duplicata->recordCount(), 2);
    const report::PageSetup& p = m->ppRpDuplicata.page;
    for (double margem : {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom}) EXPECT_DOUBLE_EQ(margem, 6.35);
    report::Document doc = m->ppRpDuplicata.run();
    // The two rows of the query give two pages; the run stops here if not, since page 0 is indexed
    // below.
    ASSERT_EQ(doc.pages.size(), 2u);
    std::string texto;
    // The separator keeps two neighbouring elements from forming a searched text together.
    for (const auto& e : doc.pages[0].elements) texto += e.text + "|";
    EXPECT_NE(texto.find("1ª Via"), std::string::npos);
    EXPECT_NE(texto.find("2ª Via"), std::string::npos);
    EXPECT_NE(texto.find("Mercado Central Paulista Ltda"), std::string::npos) << texto;
    if (const char* pasta = std::getenv("BRENVO_TELAS")) report::exportPdf(doc, std::string(pasta) + "/duplicata.pdf");
    m->release();
}

} // namespace
