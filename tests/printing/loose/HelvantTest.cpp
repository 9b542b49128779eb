/*
 * Prints loose invoices on the Helvant form and checks both the bytes that reach the port and the
 * marking left in the database. The fixture moves the process into a temporary folder and points
 * port PRN at prn.out there, so the output can be read back as a file. A test inserts and selects
 * its invoice, calls imprime() and splits the result with saida(). A form is 36 lines long, which
 * is how the tests count pages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"
#include "platform/print/Output.h"

extern "C" void ex_impressao_nota_avulsa_helvant(void*, void*);

namespace avulsa_teste {
namespace {

std::string le(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Text counts as a line once CR LF closes it; a tail after the last pair is dropped.
std::vector<std::string> linhas(const std::string& t)
{
    std::vector<std::string> v;
    std::size_t i = 0, j;
    while ((j = t.find("\r\n", i)) != std::string::npos) {
        v.push_back(t.substr(i, j - i));
        i = j + 2;
    }
    return v;
}

class Helvant : public NotaAvulsaTeste {
protected:
    Helvant()
    {
        pasta = std::filesystem::temp_directory_path() / ("helvant_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        anterior = std::filesystem::current_path();
        // Nota.txt is later read from this folder, so the routine has to run with it as the
        // current directory.
        std::filesystem::current_path(pasta);
        print::configurePort("PRN", print::Destination{"", "", (pasta / "prn.out").string()});
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
        exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '120', BAIRRO = 'CENTRO', "
             "CIDADE = 'CAMPINAS', CEP = '13010-000', INSCRICAO_ESTADUAL = '244123456789' WHERE CODIGO_CLIENTE = 1");
    }
    ~Helvant() override
    {
        // Leave the folder before deleting it, or the process keeps a current directory that no
        // longer exists.
        std::filesystem::current_path(anterior);
        std::filesystem::remove_all(pasta);
    }
    void imprime() { ex_impressao_nota_avulsa_helvant(&owner, &printer); }
    // Ties the title to invoice 1 through its own column, without the relation row that titulos()
    // adds. A null vencimento becomes a NULL due date.
    void titulo(long long id, const char* vencimento, double valor)
    {
        data::Params p;
        p["id"].value = data::Value(id);
        p["v"].value = vencimento ? data::Value(std::string(vencimento)) : data::Value();
        p["valor"].value = data::Value(valor);
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
             "SEQUENCIAL_NOTA_SAIDA) VALUES (:id, 'X', TO_DATE(:v, 'DD/MM/YYYY'), :valor, 1)",
             p);
    }
    std::vector<std::string> saida() { return linhas(le(pasta / "prn.out")); }

    std::filesystem::path pasta, anterior;
};

TEST_F(Helvant, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_impressao_nota_avulsa_helvant");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rotina, "Impressao_Nota_Avulsa_Helvant");
}

TEST_F(Helvant, WritesTheFileSendsItToThePortAndMarks)
{
    insere({.seq = 1, .valorTotal = 13593.4, .observacoesCorpo = "PEDIDO DO CLIENTE 4471"});
    itens(1, {{}, {.produto = "2305", .descricao = "CONTRA FILE BOVINO RESFRIADO EMBALADO A VACUO", .quantidade = 4,
                   .peso = 120, .unitario = 24.5, .total = 3598.45}});
    // 0.7% of 13593.40 is 95.15; the tax below is 12% of the same base, 1631.21.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_DESCONTO VALUES (1, 1, 'CO', 0.7, 95.15)");
    tributacao(1, "5101", 13593.4, 12, 1631.21, "VENDA");
    titulo(1, "15/01/2027", 6796.7);
    titulo(2, "15/02/2027", 6796.7);
    titulo(3, nullptr, 0);
    seleciona({1});
    imprime();
    std::string bytes = le(pasta / "prn.out");
    EXPECT_EQ(bytes, le(pasta / "Nota.txt"));
    std::string golden = std::string(BRENVO_TEST_DIR) + "/golden/helvant.txt";
    // With the variable set, the golden is rewritten first and the comparison after it passes
    // whatever was printed.
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, le(golden));
    auto l = saida();
    ASSERT_EQ(l.size(), 36u);
    EXPECT_EQ(l[3], "\x1b\x12" + std::string(69, ' ') + "    1501");
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "I");
}

TEST_F(Helvant, ThirteenItemsCarryOverToASecondPage)
{
    insere({.seq = 1});
    // Twelve of the thirteen items fit before the carry line: 12 x 10,00 = 120,00, repeated at the
    // top of the second form.
    itens(1, std::vector<Item>(13, Item{.quantidade = 1, .unitario = 10, .total = 10}));
    seleciona({1});
    imprime();
    auto l = saida();
    ASSERT_EQ(l.size(), 72u);
    EXPECT_EQ(l[28], "\x1b\x12     A TRANSPORTAR" + std::string(40, ' ') + "      120,00");
    EXPECT_EQ(l[36 + 16], "       DE TRANSPORTE" + std::string(40, ' ') + "      120,00");
}

TEST_F(Helvant, ElevenRowsFitOnePage)
{
    insere({.seq = 1});
    itens(1, std::vector<Item>(11));
    seleciona({1});
    imprime();
    EXPECT_EQ(saida().size(), 36u);
}

// Forms not controlled (an empty setting included): the file goes out, the invoice is not marked.
TEST_F(Helvant, UncontrolledFormsLeaveTheInvoiceUnmarked)
{
    insere({.seq = 1});
    seleciona({1});
    for (const char* valor : {"1", "NULL"}) {
        exec(std::string("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = ") + valor);
        // Otherwise the second round could read the first round's output.
        std::filesystem::remove(pasta / "prn.out");
        imprime();
        EXPECT_EQ(saida().size(), 36u) << valor;
        EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F") << valor;
    }
}

TEST_F(Helvant, UnconfiguredPortLeavesTheInvoiceUnmarked)
{
    // Undoes the fixture's PRN setting, so the failure comes before any marking.
    print::clearPorts();
    insere({.seq = 1});
    seleciona({1});
    EXPECT_ANY_THROW(imprime());
    EXPECT_EQ(campo("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA"), "F");
}

TEST_F(Helvant, FreeItemNeedsNoDiscountPercentage)
{
    insere({.seq = 1});
    // A percentage taken from these zeros would have a zero divisor.
    itens(1, {{.quantidade = 0, .unitario = 0, .total = 0}});
    seleciona({1});
    EXPECT_NO_THROW(imprime());
}

} // namespace
} // namespace avulsa_teste
