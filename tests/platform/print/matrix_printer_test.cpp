/*
 * Drives print jobs through `MatrixPrinter` from `Abrir` through text placement to `Fechar`, then
 * inspects the ended job: its pages as a text grid, its font runs and how it ended. A job goes to
 * the preview handler, to the port's destination as ESC/P bytes, or nowhere when it is dropped.
 * The ports, the set-up dialog and the preview handler are set by free functions outside the
 * printer, so the fixture clears them around each of its tests. Two of the `EscP` tests build
 * pages directly and check the bytes that `toEscP` makes of them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "platform/print/EscP.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/testing/ScriptedDriver.h"

using namespace print;
using print::testing::readFile;

namespace {

// An invoice-like job: two fonts on one line, a text past the last column,
// an overprint, a control character inside a text and a page break.
void composeInvoice(MatrixPrinter& p) {
    // The page settings come before `Abrir`, because a page takes them when it starts and a later
    // change would reach only the next page. The job is left open for the caller to close.
    p.TamanhoQteLinhas = 6;
    p.TamanhoQteColunas = 20;
    p.TamanhoQteLPP = Oito;
    p.FonteTamanhoPadrao = S20cpp;
    p.Abrir();
    p.ImpF(1, 1, "NOTA", {negrito, expandido});
    p.Imp(1, 10, "Nº 000123");
    p.Imp(2, 3, "ITEM\r\n1");
    p.ImpF(2, 15, "PASSOU DA MARGEM", {comp12});
    p.Imp(3, 1, "XXXX");
    p.Imp(3, 2, "ab");
    p.Novapagina();
    p.Imp(2, 1, "FIM");
}

// Clears on both sides of a test, since a port or handler left by one test would send the next
// one's job elsewhere; the handlers also capture locals by reference, which are gone once the test
// ends.
struct Harness : ::testing::Test {
    void SetUp() override {
        clearPorts();
        setSetupDialog({});
        setPreviewHandler({});
    }
    void TearDown() override {
        clearPorts();
        setSetupDialog({});
        setPreviewHandler({});
    }
};

using MatrixPrinterTest = Harness;

} // namespace

TEST_F(MatrixPrinterTest, InvoiceJobGivesTextGridAndFontRuns) {
    MatrixPrinter p;
    p.OpcoesPreview.Preview = true;
    composeInvoice(p);
    p.Fechar();
    const Job& job = p.lastJob();
    ASSERT_EQ(job.end, JobEnd::Previewed);
    ASSERT_EQ(job.pages.size(), 2u);
    // Each character takes one cell whatever its font: the text at column 15 runs 16 characters to
    // column 30, past the 20 declared, and "ab" at column 2 covers the middle of "XXXX". The grid
    // keeps all six declared lines, blank ones included.
    std::vector<std::string> first = {"NOTA     Nº 000123", "  ITEM1       PASSOU DA MARGEM", "XabX", "", "", ""};
    EXPECT_EQ(job.pages[0].grid(), first);
    EXPECT_EQ(job.pages[1].grid(), (std::vector<std::string>{"", "FIM", "", "", "", ""}));

    const auto& line1 = job.pages[0].runs(1);
    ASSERT_EQ(line1.size(), 2u);
    EXPECT_EQ(fontSetName(line1[0].fonts), "negrito+expandido");
    EXPECT_TRUE(line1[1].fonts.empty());
    EXPECT_EQ(job.pages[0].runs(2)[0].text, "ITEM1");          // control characters removed
    EXPECT_EQ(job.pages[0].runs(3).size(), 2u);                // the overprint keeps both texts
    EXPECT_EQ(job.pages[0].settings().lpp, Oito);
}

TEST_F(MatrixPrinterTest, InvoiceJobMatchesGoldenEscP) {
    std::string out = ::testing::TempDir() + "lpt_invoice_" + std::to_string(::getpid()) + ".prn";
    configurePort("LPT1", Destination{"", "", out});
    MatrixPrinter p;
    composeInvoice(p);
    p.Fechar();
    EXPECT_EQ(p.lastJob().end, JobEnd::Printed);
    std::string bytes = readFile(out);
    std::string golden = std::string(BRENVO_TEST_DIR) + "/golden/invoice.escp";
    // With the variable set, this run's bytes become the golden file, and the comparison after it
    // holds by construction. The temporary stream closes at the end of the statement, so the file
    // is complete when it is read back.
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, readFile(golden));
    EXPECT_EQ(bytes, toEscP(p.lastJob()));
    std::remove(out.c_str());
}

TEST_F(MatrixPrinterTest, PositionBelowOneIsReportedAndNotPrinted) {
    MatrixPrinter p;
    std::vector<std::pair<int, int>> errors;
    p.onErro = [&](int l, int c, const std::string&) { errors.emplace_back(l, c); };
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    p.Imp(0, 5, "a");
    p.Imp(5, 0, "b");
    p.Imp(5, 500, "c");   // past the declared columns: kept
    p.Fechar();
    // Line and column count from 1. The two bad positions reach the handler in call order, and
    // neither stops the job, which goes on to keep the good text on its one page.
    EXPECT_EQ(errors, (std::vector<std::pair<int, int>>{{0, 5}, {5, 0}}));
    ASSERT_EQ(p.lastJob().pages.size(), 1u);
    EXPECT_EQ(p.lastJob().pages[0].runs(5).size(), 1u);
    EXPECT_EQ(p.lastJob().pages[0].grid()[4].size(), 500u);
}

TEST_F(MatrixPrinterTest, SettingsChangedDuringJobApplyFromTheNextPage) {
    MatrixPrinter p(64, 80, Oito, S17cpp);
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    p.Imp(1, 1, "a");
    // The page already holds "a", so "b" still goes onto it under 64 lines and 17 cpi;
    // `Novapagina` starts the first page with the new values.
    p.TamanhoQteLinhas = 36;
    p.TamanhoQteLPP = Seis;
    p.FonteTamanhoPadrao = S10cpp;
    p.Imp(2, 1, "b");
    p.Novapagina();
    p.Imp(1, 1, "c");
    p.Fechar();
    const Job& job = p.lastJob();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].settings().lines, 64);
    EXPECT_EQ(job.pages[0].settings().pitch, S17cpp);
    EXPECT_EQ(job.pages[1].settings().lines, 36);
    EXPECT_EQ(job.pages[1].settings().lpp, Seis);
    EXPECT_EQ(job.pages[1].settings().pitch, S10cpp);
}

TEST_F(MatrixPrinterTest, EmptyJobAndOneNovapaginaBetweenTwoPages) {
    MatrixPrinter p;
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    p.Setup();
    p.Fechar();
    EXPECT_TRUE(p.lastJob().pages.empty());
    p.Abrir();
    p.Imp(1, 1, "1");
    p.Novapagina();
    p.Imp(1, 1, "2");
    p.Fechar();
    EXPECT_EQ(p.lastJob().pages.size(), 2u);
    EXPECT_EQ(p.jobs().size(), 2u);
}

TEST_F(MatrixPrinterTest, SetupDialogChoicesAndCancel) {
    std::vector<Job> shown;
    setPreviewHandler([&](const Job& j) {
        shown.push_back(j);
        return false;
    });
    bool confirm = true;
    // The dialog edits the choices in place and its result says whether they are taken, so
    // `confirm` switches the same dialog between accept and cancel.
    setSetupDialog([&](SetupChoices& c) {
        c.preview = true;
        c.port = "LPT2";
        return confirm;
    });
    MatrixPrinter p;
    p.Abrir();
    EXPECT_TRUE(p.Setup());
    // `Setup` has already copied the dialog's preview choice to the component here, so the button
    // is off in the job shown.
    p.OpcoesPreview.BotaoImprimir = p.OpcoesPreview.Preview ? Inativo : Ativo;
    p.Imp(1, 1, "x");
    p.Fechar();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].printButton, Inativo);
    EXPECT_EQ(shown[0].port, "LPT2");
    EXPECT_EQ(shown[0].pages[0].grid()[0], "x");

    // The dialog still asks for a preview, but the cancel keeps that choice from the component and
    // turns the job into one that `Fechar` drops, so the preview handler is not called again.
    confirm = false;
    p.OpcoesPreview.Preview = false;
    p.Abrir();
    EXPECT_FALSE(p.Setup());
    p.Imp(1, 1, "y");
    p.Fechar();                         // nothing configured: would throw if sent
    EXPECT_EQ(p.lastJob().end, JobEnd::Dropped);
    EXPECT_FALSE(p.OpcoesPreview.Preview);   // a cancelled dialog changes nothing
    EXPECT_EQ(shown.size(), 1u);
}

// A preview job counts as printed only when its print button sent it: to its port or to a
// file the user chose; closed without printing, or with the button off, it stays a preview.
TEST_F(MatrixPrinterTest, PreviewPrintButtonMakesTheJobPrinted) {
    const std::string porta = ::testing::TempDir() + "lpt_preview_" + std::to_string(::getpid()) + ".prn";
    const std::string escolhido = ::testing::TempDir() + "escolhido_" + std::to_string(::getpid()) + ".prn";
    configurePort("LPT1", Destination{"", "", porta});
    struct Caso {
        const char* nome;
        EstadoBotao botao;
        std::function<bool(const Job&)> previa;
        bool impresso;
        std::string arquivo;
    };
    auto imprime = [](const Job& j) { printFromPreview(j); return true; };
    auto emArquivo = [&](const Job& j) { printFromPreview(j, escolhido); return true; };
    const Caso casos[] = {
        {"print button to the port", Ativo, imprime, true, porta},
        {"print button to a chosen file", Ativo, emArquivo, true, escolhido},
        {"closed without printing", Ativo, [](const Job&) { return false; }, false, ""},
        {"print button off", Inativo, [](const Job& j) {
             EXPECT_THROW(printFromPreview(j), rtl::Exception);
             return false;
         }, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both files go before each case, or output of an earlier case would satisfy the checks of
        // a later one.
        std::remove(porta.c_str());
        std::remove(escolhido.c_str());
        setPreviewHandler(c.previa);
        MatrixPrinter p;
        p.OpcoesPreview.Preview = true;
        p.OpcoesPreview.BotaoImprimir = c.botao;
        p.Abrir();
        p.Imp(1, 1, "NOTA 123");
        p.Fechar();
        EXPECT_EQ(p.lastJobPrinted(), c.impresso);
        EXPECT_EQ(p.lastJob().end, c.impresso ? JobEnd::Printed : JobEnd::Previewed);
        if (!c.arquivo.empty()) EXPECT_NE(readFile(c.arquivo).find("NOTA 123"), std::string::npos);
        else EXPECT_FALSE(std::ifstream(porta).good());
    }
    std::remove(porta.c_str());
    std::remove(escolhido.c_str());
}

// beforeOutput runs once right before the bytes go out, to the port or from the preview's print
// button, and not for a job that never goes out; when it throws, nothing goes out.
TEST_F(MatrixPrinterTest, BeforeOutputRunsRightBeforeTheJobGoesOutAndCanStopIt) {
    const std::string porta = ::testing::TempDir() + "lpt_antes_" + std::to_string(::getpid()) + ".prn";
    configurePort("LPT1", Destination{"", "", porta});
    struct Caso {
        const char* nome;
        bool previa, imprimeDaPrevia, recusa;
        int chamadas;
        JobEnd fim;
        bool saiu;
    } casos[] = {
        {"to the port", false, false, false, 1, JobEnd::Printed, true},
        {"refused at Fechar", false, false, true, 1, JobEnd::Dropped, false},
        {"printed from the preview", true, true, false, 1, JobEnd::Printed, true},
        {"refused at the preview's print button", true, true, true, 1, JobEnd::Previewed, false},
        {"preview closed without printing", true, false, false, 0, JobEnd::Previewed, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::remove(porta.c_str());
        int chamadas = 0;
        bool vazioAntes = false;
        setPreviewHandler([&](const Job& j) {
            if (!c.imprimeDaPrevia) return false;
            // A refusal thrown by the hook comes out of `printFromPreview`; it is caught here, so
            // `Fechar` returns normally and the job stays previewed.
            try {
                printFromPreview(j);
            } catch (const rtl::Exception&) {
                return false;
            }
            return true;
        });
        MatrixPrinter p;
        p.OpcoesPreview.Preview = c.previa;
        p.beforeOutput = [&] {
            ++chamadas;
            // The port's file was removed before the case, so its absence here shows that no byte
            // was written ahead of the hook.
            vazioAntes = !std::ifstream(porta).good();
            if (c.recusa) throw rtl::Exception("recusado");
        };
        p.Abrir();
        p.Imp(1, 1, "NOTA 124");
        if (c.recusa && !c.previa) EXPECT_THROW(p.Fechar(), rtl::Exception);
        else p.Fechar();
        EXPECT_EQ(chamadas, c.chamadas);
        if (chamadas) {
            EXPECT_TRUE(vazioAntes) << "runs before the bytes go out";
        }
        EXPECT_EQ(p.lastJob().end, c.fim);
        EXPECT_EQ(std::ifstream(porta).good(), c.saiu);
        EXPECT_FALSE(p.lastJob().beforeOutput) << "an ended job keeps no hook";
    }
    std::remove(porta.c_str());
}

TEST_F(MatrixPrinterTest, SetupGoesThroughTheInteractionDriver) {
    ui::testing::ScriptedDriver ui;
    // Answers are used in order: the first `Setup` gets two copies, the second is cancelled, and
    // `scriptDone` checks that none is left over. No set-up dialog is installed, so the request
    // goes to the driver.
    ui.answerPrint(2);
    ui.cancelPrint();
    MatrixPrinter p;
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    EXPECT_TRUE(p.Setup());
    EXPECT_EQ(p.Copias, 2);
    p.Imp(1, 1, "a");
    p.Fechar();
    EXPECT_EQ(p.lastJob().end, JobEnd::Previewed);
    p.Abrir();
    EXPECT_FALSE(p.Setup());
    p.Imp(1, 1, "b");
    p.Fechar();
    EXPECT_EQ(p.lastJob().end, JobEnd::Dropped);
    EXPECT_EQ(ui.printDialogs(), 2);
    EXPECT_TRUE(ui.scriptDone());
}

// The dialog offers the spooler's printer of the port; the offer taken keeps the port, another
// port named there is taken, another printer becomes the job's printer.
TEST_F(MatrixPrinterTest, SetupOffersThePortsPrinterAndTakesTheOneChosen) {
    ui::testing::ScriptedDriver ui;
    // The first field names the spooler's printer and the third a file, so LPT1 has a printer to
    // offer and LPT2 has only its own name.
    configurePort("LPT1", Destination{"epson-fx", "", ""});
    configurePort("LPT2", Destination{"", "", "/tmp/lpt2.prn"});
    MatrixPrinter p;
    p.PortaComunicacao = "LPT1";
    ui.answerPrint();
    EXPECT_TRUE(p.Setup());
    EXPECT_EQ(ui.printRequests().back().printer, "epson-fx");
    EXPECT_EQ(p.PortaComunicacao, "LPT1");
    ui.answerPrinter("LPT2");
    EXPECT_TRUE(p.Setup());
    EXPECT_EQ(p.PortaComunicacao, "LPT2");
    ui.answerPrint();
    EXPECT_TRUE(p.Setup());
    EXPECT_EQ(ui.printRequests().back().printer, "LPT2");   // a port without a spooler printer
    // This name is no configured port, so it becomes one: `Setup` registers a destination under it
    // that goes to the printer of the same name.
    ui.answerPrinter("laser-andar2");
    EXPECT_TRUE(p.Setup());
    EXPECT_EQ(p.PortaComunicacao, "laser-andar2");
    ASSERT_TRUE(portDestination("laser-andar2"));
    EXPECT_EQ(portDestination("laser-andar2")->cupsPrinter, "laser-andar2");
}

TEST_F(MatrixPrinterTest, AbrirOverAnOpenJobDropsIt) {
    MatrixPrinter p;
    // No port is configured, so the first job would fail if the second `Abrir` tried to print it;
    // it is dropped and stays first in `jobs`.
    p.Abrir();
    p.Imp(1, 1, "left open");
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    p.Imp(1, 1, "next");
    p.Fechar();
    ASSERT_EQ(p.jobs().size(), 2u);
    EXPECT_EQ(p.jobs()[0].end, JobEnd::Dropped);
    EXPECT_EQ(p.jobs()[1].pages[0].grid()[0], "next");
}

TEST(EscP, PitchesAndAttributesAsControlCodes) {
    struct Case {
        FontSet fonts;
        TamanhoFonte standard;
        std::string codes;
    };
    // Condensed print narrows the pitch in force: 0x0f alone turns 10 cpi into 17, and after the
    // 12 cpi code it gives 20, while double width makes 10 into 5. A text's own size replaces the
    // standard one, so comp17 under S12cpp sends no 12 cpi code and normal under S20cpp sends none
    // at all.
    const std::vector<Case> cases = {
        {{}, S10cpp, ""},
        {{}, S12cpp, "\x1bM"},
        {{}, S15cpp, "\x1bg"},
        {{}, S17cpp, "\x0f"},
        {{}, S20cpp, "\x1bM\x0f"},
        {{}, S05cpp, std::string("\x1bW\x01", 3)},
        {{comp17}, S12cpp, "\x0f"},
        {{comp20}, S10cpp, "\x1bM\x0f"},
        {{comp15}, S10cpp, "\x1bg"},
        {{normal}, S20cpp, ""},
        {{negrito, italico, sublinhado}, S10cpp, std::string("\x1b" "E\x1b" "4\x1b-\x01", 7)},
    };
    for (const Case& c : cases) {
        Job job;
        job.withoutAccents = true;
        Page page(PageSettings{10, 80, Seis, c.standard});
        page.place(1, 1, "A", c.fonts);
        job.pages.push_back(page);
        std::string bytes = toEscP(job);
        // The expected head resets the printer and each attribute, sets the page length in lines
        // (10 is 0x0a) and moves to column 1. The length 24 is given because the zero bytes would
        // end the string early, and the literals are split where a following digit or letter would
        // join the hex escape.
        std::string head = std::string("\x1b@\x1b" "2\x1b" "C\x0a\x1bP\x12\x1bW\x00\x1b" "F\x1b" "5\x1b-\x00\x1b$\x00\x00", 24);
        EXPECT_EQ(bytes, head + c.codes + "A\r\x0c") << fontSetName(c.fonts) << " " << c.standard;
    }
}

TEST(EscP, ColumnsBecomeAbsolutePositionsInTheStandardPitch) {
    Job job;
    Page page(PageSettings{66, 136, Seis, S12cpp});
    // 300 is 0x012c and the position is sent low byte first, hence 0x2c 0x01.
    page.place(1, 61, "X", {});          // 60 columns at 12 cpi = 5 inches = 300/60
    job.pages.push_back(page);
    std::string bytes = toEscP(job);
    EXPECT_NE(bytes.find(std::string("\x1b$\x2c\x01", 4)), std::string::npos);
}

TEST(EscP, CharacterTables) {
    // The printer's table puts each accented letter in one byte, and a character it lacks, such as
    // the euro sign, becomes a question mark. `toAnsi` has a byte for the euro sign and passes
    // control codes through unchanged.
    EXPECT_EQ(toPrinterCharset("ação É", false), "a\x87\xc6o \x90");
    EXPECT_EQ(toPrinterCharset("ação É", true), "acao E");
    EXPECT_EQ(toPrinterCharset("€", false), "?");
    EXPECT_EQ(toAnsi("ção\x1b\x0f€"), "\xe7\xe3o\x1b\x0f\x80");
}

// Lines 3 and 4 at 8 lines per inch on a 6-lines page: the feeds leaving them are 1/8 inch,
// the page returns to 6 after them, and the next page starts at 6 again.
TEST_F(MatrixPrinterTest, SpacingChangeHoldsForItsLinesOfThePageOnly) {
    MatrixPrinter p(10, 40, Seis, S10cpp);
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    p.Imp(1, 1, "A");
    p.EspacoLinhas(3, Oito);
    p.Imp(3, 1, "B");
    p.Imp(4, 1, "C");
    p.EspacoLinhas(5, Seis);
    p.Imp(6, 1, "D");
    p.Novapagina();
    p.Imp(1, 1, "E");
    p.Fechar();
    const Job& job = p.lastJob();
    const Page& page = job.pages[0];
    EXPECT_EQ(page.spacingAt(2), Seis);
    EXPECT_EQ(page.spacingAt(4), Oito);
    EXPECT_EQ(page.spacingAt(5), Seis);
    EXPECT_DOUBLE_EQ(page.lineTop(6), 3.0 / 6 + 2.0 / 8);
    EXPECT_TRUE(job.pages[1].spacingChanges().empty());
    std::string bytes = toEscP(job);
    std::string body = bytes.substr(bytes.find("A"), bytes.find("D") - bytes.find("A") + 1);
    const std::string pos("\x1b$\x00\x00", 4);
    EXPECT_EQ(body, "A\r\n\r\n" + pos + "B" + "\x1b" "0\r\n" + pos + "C\r\n" + "\x1b" "2\r\n" + pos + "D");
}

// With the printer's own line feeds, a line break inside a text carries the rest to the next
// line: CR back to column 1, LF one line down at the same column; the fonts go along.
TEST_F(MatrixPrinterTest, LineBreaksInsideATextMoveTheCarriageWhenAsked) {
    MatrixPrinter p;
    p.OpcoesPreview.Preview = true;
    p.QuebraLinhaNoTexto = true;
    p.Abrir();
    p.ImpF(2, 4, "um\r\n dois\r\n tres\r\n", {comp17});
    p.Imp(6, 5, "ab\ncd\re");
    p.Fechar();
    const Page& pg = p.lastJob().pages.at(0);
    std::vector<std::string> grade = pg.grid();
    grade.resize(7);
    EXPECT_EQ(grade, (std::vector<std::string>{"", "   um", " dois", " tres", "", "    ab", "e     cd"}));
    ASSERT_EQ(pg.runs(3).size(), 1u);
    EXPECT_EQ(pg.runs(3)[0].column, 1);
    EXPECT_EQ(fontSetName(pg.runs(3)[0].fonts), "comp17");
    EXPECT_TRUE(pg.runs(5).empty());   // nothing after the last line break
}

// The preview shows the job with the component's preview options; the set-up dialog takes
// the component's caption; the default style adds to every text's own fonts.
TEST_F(MatrixPrinterTest, PreviewOptionsSetupCaptionAndDefaultStyleGoWithTheJob) {
    std::vector<Job> shown;
    setPreviewHandler([&](const Job& j) {
        shown.push_back(j);
        return false;
    });
    ui::testing::ScriptedDriver ui;
    ui.answerPrint(1);
    MatrixPrinter p(10, 40, Seis, S20cpp);
    p.FonteEstiloPadrao = {negrito};
    p.Margem = Margens{10, 10, 10, 10};
    p.CaptionSetup = "Configuração da Impressora";
    p.OpcoesPreview = OpcoesPreviewT{true, Inativo, Ativo, "Rdprint Preview", 150, clBlack, clWhite};
    p.Abrir();
    EXPECT_TRUE(p.Setup());
    p.Imp(1, 1, "a");
    p.ImpF(2, 1, "b", {comp17});
    p.Fechar();
    ASSERT_EQ(ui.printRequests().size(), 1u);
    EXPECT_EQ(ui.printRequests()[0].title, "Configuração da Impressora");
    ASSERT_EQ(shown.size(), 1u);
    const Job& j = shown[0];
    EXPECT_EQ(j.previewCaption, "Rdprint Preview");
    EXPECT_EQ(j.previewZoom, 150);
    EXPECT_EQ(j.printButton, Inativo);
    EXPECT_EQ(j.setupButton, Ativo);
    EXPECT_EQ(j.setupCaption, "Configuração da Impressora");
    EXPECT_EQ(j.model, Epson);
    EXPECT_EQ(j.pages[0].margins().Esquerda, 10);
    EXPECT_EQ(fontSetName(j.pages[0].runs(1)[0].fonts), "negrito");
    EXPECT_EQ(fontSetName(j.pages[0].runs(2)[0].fonts), "negrito+comp17");
    // The head turns bold off with ESC F, so ESC E can only come from the text's font.
    EXPECT_NE(toEscP(j).find("\x1b" "E"), std::string::npos);   // bold in the printer's codes
}
