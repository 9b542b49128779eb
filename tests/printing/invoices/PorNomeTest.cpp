/*
 * Runs invoice layouts by the text of their name, through shell::ImprimePorNome, instead of
 * calling the entry points directly. One test checks how exactly a name must match; the other
 * walks the shell's table of entries and puts each outgoing-invoice layout through the same
 * vanished invoice. The window, its printers and the scripted messages are shared by the layouts
 * of that walk, so results are measured per layout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Impressao.h"
#include "framework/routines/Sessao.h"
#include "framework/shell/EntryPoints.h"
#include "framework/shell/Library.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"

namespace teste {
namespace {

using PorNome = Impressao;

// The name configured in imprime_nota_saida reaches the routine; a wrong name does not.
TEST_F(PorNome, ConfiguredNameRunsTheLayout)
{
    insere({.seq = 1});
    itens(1, {{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}});
    seleciona({1});
    // The blanks around the configured name are deliberate: the layout must still be found.
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_NOTA_SAIDA = ' ex_ImpressaoNotaSaidaQuistal '");
    shell::ImprimePorNome(U_KALDO::ConfigValue("imprime_nota_saida"), &F_Nota_Faturada);
    ASSERT_EQ(janela.RDprint.jobs().size(), 1u);
    EXPECT_EQ(janela.RDprint.lastJob().pages[0].grid()[3].substr(127, 6), "000123");
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA").string(), "I");

    // An empty name, a name in the wrong case and a name without its prefix are refused alike, so
    // a match needs the exact spelling.
    for (const char* nome : {"", "ex_impressaonotasaidaquistal", "ImpressaoNotaSaidaQuistal"})
        EXPECT_THROW(shell::ImprimePorNome(data::Value(nome), &F_Nota_Faturada), shell::ErroCarregandoDll) << nome;
}

// The invoice chosen in the window was undone at another workstation before the print read it:
// every outgoing-invoice layout tells the clerk and sends nothing to the printer, not even its
// set-up or reset codes.
TEST_F(PorNome, AnInvoiceUndoneBeforeThePrintIsToldAndNothingGoesToThePrinter)
{
    // The four ports lead to the same file, so a byte sent to whichever of them a layout uses is
    // seen by one check.
    for (const char* p : {"LPT1", "LPT2", "LPT3", "PRN"}) print::configurePort(p, print::Destination{"", "", porta.caminho()});
    janela.PrintDialog1.onExecute = [] { return true; };
    setupConfirma();
    insere({.seq = 1});
    itens(1, {{.codigo = 101, .descricao = "PICANHA", .peso = 1, .unitario = 1, .total = 1}});
    seleciona({1});
    janela.clausula_in = "1";
    // The row goes after the selection is made; deleted earlier, it would not be an invoice chosen
    // and then lost.
    exec("DELETE FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    ui.acknowledgeOkBoxes();
    int layouts = 0;
    for (const auto& e : shell::EntradasImpressao) {
        if (e.tipo != shell::TipoImpressao::NotaSaida) continue;
        ++layouts;
        const std::string nome(e.nome);
        SCOPED_TRACE(nome);
        // Without this, the message of the layout before would satisfy the check for a layout that
        // says nothing.
        ui.clearRecords();
        // Jobs pile up on the window's five printers from one layout to the next, so the count
        // before the run is compared with the count after it.
        std::size_t trabalhos = 0;
        for (const auto* p : {&janela.RDprint, &janela.RDprint1, &janela.RDprint2, &janela.RDprint3, &janela.RDprint4})
            trabalhos += p->jobs().size();
        // A layout may return or end with Abort; another standard exception is kept as text and
        // fails the check below with its message.
        std::string erro;
        try {
            shell::ImprimePorNome(data::Value(nome), &F_Nota_Faturada);
        } catch (const rtl::Abort&) {
        } catch (const std::exception& x) {
            erro = x.what();
        }
        EXPECT_EQ(erro, "");
        ASSERT_NE(ui.lastMessage(), nullptr) << "the clerk was told nothing";
        EXPECT_EQ(ui.lastMessage()->text,
                  "A nota de sequencial 1 não existe mais: o faturamento foi desfeito em outra estação. Nada foi "
                  "impresso; atualize a lista de notas e, com o romaneio faturado de novo, imprima as notas novas.");
        std::size_t depois = 0;
        for (const auto* p : {&janela.RDprint, &janela.RDprint1, &janela.RDprint2, &janela.RDprint3, &janela.RDprint4})
            depois += p->jobs().size();
        EXPECT_EQ(depois, trabalhos) << "a job for an invoice no longer there";
        // A file that was never made reads as empty too, so the size is 0 in both cases.
        std::ifstream f(porta.caminho(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.size(), 0u) << "bytes sent to the printer port";
    }
    // The exact count keeps the walk from passing on an empty table; it has to change when an
    // outgoing-invoice entry is added or removed.
    EXPECT_EQ(layouts, 23);
    // The port settings are not members of the fixture, so they are cleared here to keep later
    // tests from writing to this file.
    print::clearPorts();
}

} // namespace
} // namespace teste
