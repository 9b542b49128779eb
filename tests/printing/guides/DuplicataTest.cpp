/*
 * Checks duplicatas printed by way of a text file, and the selections that feed them. A printing
 * call writes Dup.txt in the current folder, sends its bytes to the PRN port and then, for Drubix
 * and Wendal, turns the selected titles from 'G' to 'I'. The first fixture gives each test its own
 * folder, a port that writes to a file and a window with simple queries on a scratch table. The
 * invoices to print are passed as a list under key 0, shared by the printing code and the tests.
 * The second fixture prints nothing and runs the window's own selects on real tables.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Formulario.h"
#include "framework/routines/Chaves.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/guides/JanelaDuplicata.h"

// The argument is the address of a pointer to the window, not the window's own address. Being
// untyped, a wrong level of indirection would still compile.
extern "C" void ex_impressao_duplicata_drubix(void*);
extern "C" void ex_impressao_duplicata_wendal(void*);
extern "C" void ex_impressao_duplicata_pastrune(void*);

namespace teste {
namespace {

// The duplicata file with its control codes made visible.
std::string visivel(std::string s)
{
    // Carriage returns are dropped, so comparing with a golden file says nothing about line ends;
    // tests that care read the raw file instead.
    std::string r;
    for (char c : s) {
        if (c == '\x1B') r += "<ESC>";
        else if (c == '\x0F') r += "<SI>";
        else if (c == '\x12') r += "<DC2>";
        else if (c != '\r') r += c;
    }
    return r;
}

class Duplicata : public Formulario {
protected:
    Duplicata()
    {
        // The process id keeps test programs that run side by side out of each other's folder.
        pasta = std::filesystem::temp_directory_path() / ("duplicata_" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
        // The current folder belongs to the whole process. It is changed because Dup.txt is looked
        // for in it, and it is kept here so that the destructor can restore it for later tests.
        anterior = std::filesystem::current_path();
        std::filesystem::current_path(pasta);
        // What is sent to PRN lands in prn.out, where impresso() reads it back.
        print::configurePort("PRN", print::Destination{"", "", (pasta / "prn.out").string()});

        // One table serves two queries: rows of TIPO 'titulo' are seen by the normal select, rows
        // of TIPO 'parcela' by the one for invoices without titles. titulo() inserts without a
        // column list, so the column order matters.
        exec("CREATE TABLE KALDO_MAT.TESTE_DUPLICATA (TIPO VARCHAR2(10), SEQUENCIAL_TITULO_RECEBER NUMBER(10),"
             " DATA_EMISSAO DATE, NUMERO_TITULO VARCHAR2(20), DATA_VENCIMENTO DATE, DESCONTO NUMBER(15,2),"
             " VALOR NUMBER(15,2), DATA_DESCONTO VARCHAR2(10), SEQUENCIAL_NOTA_SAIDA NUMBER(10), NOTA_SAIDA NUMBER(10),"
             " RAZAO_SOCIAL VARCHAR2(60), ENDERECO VARCHAR2(60), CEP VARCHAR2(10), CGC VARCHAR2(20),"
             " INSCRICAO_ESTADUAL VARCHAR2(20), DESCRICAO VARCHAR2(40), UF VARCHAR2(2))");
        // The text ends inside its WHERE clause and names the table nf, so that a further
        // condition such as "and nf.sequencial_nota_saida in (...)" can be added at the end.
        janela.sql_impressao_duplicata = "SELECT * FROM KALDO_MAT.TESTE_DUPLICATA nf WHERE nf.TIPO = 'titulo'";
        // There is no SEQUENCIAL_TITULO_RECEBER among these columns, since an instalment has no
        // title behind it that could be marked.
        janela.Q_DuplicataSemTitulo.sql = {
            "SELECT DATA_EMISSAO, NUMERO_TITULO, DATA_VENCIMENTO, DESCONTO, VALOR, DATA_DESCONTO,",
            "       SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, RAZAO_SOCIAL, ENDERECO, CEP, CGC, INSCRICAO_ESTADUAL,",
            "       DESCRICAO, UF",
            "  FROM KALDO_MAT.TESTE_DUPLICATA nf WHERE nf.TIPO = 'parcela'"};
        // A fixed row with romaneio 5. The query below counts the orders of a romaneio in state
        // 'Z', so an order with romaneio 5 and that state turns on the printing of instalments.
        janela.Q_Nota_Fiscal.sql = {"SELECT 5 SEQUENCIAL_ROMANEIO FROM DUAL"};
        janela.Q_Nota_Fiscal.open();
        janela.Q_VerificaZazadari.sql = {"SELECT COUNT(1) QUANTIDADE FROM KALDO_VEN.PEDIDO P",
                                         " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND P.SITUACAO = 'Z'"};
    }

    ~Duplicata() override
    {
        // Leaves the folder before removing it, so that the process is not left in a folder that
        // no longer exists.
        std::filesystem::current_path(anterior);
        std::filesystem::remove_all(pasta);
    }

    void titulo(const char* tipo, long long id, long long seq, long long nota, const std::string& numero,
                const char* vencimento, double valor, const char* situacao = "G")
    {
        // An id of 0 stands for "no title": the column is stored as null and no row goes into
        // TITULO_RECEBER.
        data::Params p = binds({{"tipo", std::string(tipo)}, {"id", id ? data::Value(id) : data::Value()},
                                {"seq", seq}, {"nota", nota}, {"numero", numero}, {"venc", std::string(vencimento)},
                                {"valor", valor}});
        exec("INSERT INTO KALDO_MAT.TESTE_DUPLICATA VALUES (:tipo, :id, TO_DATE('15/12/2026', 'DD/MM/YYYY'), :numero,"
             " TO_DATE(:venc, 'DD/MM/YYYY'), 0, :valor, NULL, :seq, :nota, 'CASA DE CARNES PAMPA LTDA',"
             " 'RUA DAS PALMEIRAS 1500', '79800-000', '98.765.432/0001-98', '283.111.222', ' DOURADOS ', 'MS')",
             p);
        if (id)
            exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR,"
                 " SITUACAO_DUPLICATA) VALUES (:id, :numero, :valor, :situacao)",
                 binds({{"id", id}, {"numero", numero}, {"valor", valor}, {"situacao", std::string(situacao)}}));
    }

    void seleciona(std::vector<long long> seqs)
    {
        // Emptying the list first makes each call replace the earlier selection rather than add to
        // it.
        U_KALDO::LimpaClausulaIn(0);
        for (long long s : seqs) U_KALDO::InsereClausulaIn(0, data::Value(s));
    }

    std::string situacoes()
    {
        // One letter per title in order of its sequence, so "IAIG" reads as the states of titles
        // 21 to 24.
        std::string r;
        for (auto& l : query("SELECT SITUACAO_DUPLICATA FROM KALDO_FIN.TITULO_RECEBER ORDER BY SEQUENCIAL_TITULO_RECEBER")
                           .rows)
            r += data::valueAsString(l[0]);
        return r;
    }

    void confereArquivo(const std::string& nome)
    {
        std::string texto = visivel(leArquivo((pasta / "Dup.txt").string()));
        std::string caminho = std::string(BRENVO_TEST_DIR) + "/golden/" + nome;
        // With the variable set, to whatever value, the golden file is rewritten and the
        // comparison below passes, so look at the changed file before keeping it. The stream is a
        // temporary: it is closed at the end of this statement, before the file is read again.
        if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(caminho, std::ios::binary) << texto;
        EXPECT_EQ(texto, leArquivo(caminho)) << "golden file " << nome;
    }

    std::string impresso() { return leArquivo((pasta / "prn.out").string()); }

    void imprime(void (*entrada)(void*)) { entrada(&F_Nota_Faturada); }

    std::filesystem::path pasta, anterior;
    printing::JanelaDuplicata janela;
    // Typed as a pointer to the base class because imprime() passes its address as void*. No
    // conversion from the derived class could take place on the other side.
    printing::NotaFaturada* F_Nota_Faturada = &janela;
};

TEST_F(Duplicata, DrubixWritesOneBlockPerTitleAndMarksTheGeneratedOnes)
{
    titulo("titulo", 21, 1, 4471, "4471-1", "14/01/2027", 1987654.32);
    titulo("titulo", 22, 1, 4471, "4471-2", "14/02/2027", 1500, "A");
    titulo("titulo", 23, 2, 4470, "4470-1", "15/12/2026", 99.9);
    titulo("titulo", 24, 3, 4472, "4472-1", "15/12/2026", 10);   // not selected
    seleciona({1, 2});
    imprime(ex_impressao_duplicata_drubix);

    confereArquivo("duplicata_drubix.txt");
    std::string arquivo = leArquivo((pasta / "Dup.txt").string());
    // The port receives the same bytes as the file, control codes and carriage returns included.
    EXPECT_EQ(impresso(), arquivo);
    // Each title is a block of 36 lines and the closing sequence adds one: 3 * 36 + 1 = 109. Title
    // 24 belongs to invoice 3 and adds nothing.
    EXPECT_EQ(std::count(arquivo.begin(), arquivo.end(), '\n'), 3 * 36 + 1);
    EXPECT_EQ(arquivo.substr(arquivo.size() - 4), "\x1B\x12\r\n");
    // Titles 21 and 23 go from 'G' to 'I', 22 keeps its 'A', and 24 was not selected.
    EXPECT_EQ(situacoes(), "IAIG");   // a title in another state stays as it is
}

TEST_F(Duplicata, WendalLayout)
{
    titulo("titulo", 21, 1, 4471, "4471-1", "14/01/2027", 4283.47);
    titulo("titulo", 22, 1, 4471, "4471-2", "14/02/2027", 4283.47);
    seleciona({1});
    imprime(ex_impressao_duplicata_wendal);
    confereArquivo("duplicata_wendal.txt");
    EXPECT_EQ(situacoes(), "II");
}

TEST_F(Duplicata, NothingToPrintStillClosesTheFileAndPrintsIt)
{
    titulo("parcela", 0, 1, 4471, "4471", "14/01/2027", 300);   // no carcass-trader order: no fallback
    seleciona({1});
    imprime(ex_impressao_duplicata_drubix);
    // Only the closing sequence is written, four bytes, and they still go to the port.
    EXPECT_EQ(leArquivo((pasta / "Dup.txt").string()), "\x1B\x12\r\n");
    EXPECT_EQ(impresso(), "\x1B\x12\r\n");
}

// The file is opened first: a failing query leaves it emptied.
TEST_F(Duplicata, AFailingQueryLeavesTheFileEmptied)
{
    // The stream is closed at the end of this statement, so the old text is on disk before
    // printing starts.
    std::ofstream(pasta / "Dup.txt") << "duplicatas de ontem";
    // "WHERE 1 = 1" keeps the text open for added conditions, so the missing table is what makes
    // it fail.
    janela.sql_impressao_duplicata = "SELECT * FROM KALDO_MAT.TABELA_QUE_NAO_EXISTE nf WHERE 1 = 1";
    EXPECT_ANY_THROW(imprime(ex_impressao_duplicata_drubix));
    EXPECT_EQ(leArquivo((pasta / "Dup.txt").string()), "");
}

TEST_F(Duplicata, CarcassTraderInvoicesPrintTheirInstalments)
{
    // Romaneio 5 with state 'Z' is what the fixture's counting query looks for. Without this order
    // the two instalments below would not print.
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (1, 5, 'Z')");
    titulo("parcela", 0, 1, 4471, "4471", "14/01/2027", 300);
    titulo("parcela", 0, 1, 4471, "4471", "14/02/2027", 300);
    seleciona({1});
    // Kept for comparison, because falling back to instalments replaces the window's select, and
    // the replacement is still in place after the call.
    std::string base = janela.sql_impressao_duplicata;
    imprime(ex_impressao_duplicata_wendal);

    std::string arquivo = leArquivo((pasta / "Dup.txt").string());
    EXPECT_EQ(std::count(arquivo.begin(), arquivo.end(), '\n'), 2 * 36 + 1);
    EXPECT_NE(arquivo.find("14/02/2027"), std::string::npos);
    EXPECT_EQ(janela.sql_impressao_duplicata, janela.Q_DuplicataSemTitulo.sql.text());
    EXPECT_NE(janela.sql_impressao_duplicata, base);
}

TEST_F(Duplicata, TitlesStayGeneratedWhenThePortFails)
{
    titulo("titulo", 21, 1, 4471, "4471-1", "14/01/2027", 4283.47);
    seleciona({1});
    // Removes the port that the constructor set up, so sending the file fails. The titles must be
    // marked only after that step, or they would count as printed without any paper.
    print::clearPorts();
    EXPECT_THROW(imprime(ex_impressao_duplicata_drubix), rtl::Exception);
    EXPECT_EQ(situacoes(), "G");
}

TEST_F(Duplicata, AmountInWordsInThreePiecesCutAtFixedPlaces)
{
    printing::duplicata::extensoEmPartes(janela, 1987654.32, 90, false);
    // These two bounds give the checks below their meaning: the words overflow the first piece but
    // fit within two, so the third has to be empty.
    ASSERT_GT(rtl::length(janela.extenso), 90);
    ASSERT_LE(rtl::length(janela.extenso), 180);
    EXPECT_EQ(janela.texto1, rtl::copy(janela.extenso, 1, 90));
    EXPECT_EQ(janela.texto2, rtl::copy(janela.extenso, 91, 90));
    EXPECT_EQ(janela.texto3, "");

    // Printer-component forms: the words run on into asterisks up to the end of the third piece.
    struct Caso {
        double valor;
        std::string texto1, texto2, texto3;
    };
    // Three pieces of 43 make 129 characters. The words for 5555.55 take 77 with their trailing
    // blank, which leaves 52 asterisks: 9 end the second piece and 43 fill the third. The cut
    // ignores word limits, hence "r" and "eais".
    const std::string a43(43, '*');
    const Caso casos[] = {
        {5555.55, "cinco mil, quinhentos e cinquenta e cinco r", "eais e cinquenta e cinco centavos " + std::string(9, '*'),
         a43},
        {2.5, "dois reais e cinquenta centavos " + std::string(11, '*'), a43, a43},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        printing::duplicata::extensoEmPartes(janela, c.valor, 43, true);
        EXPECT_EQ(janela.texto1, c.texto1);
        EXPECT_EQ(janela.texto2, c.texto2);
        EXPECT_EQ(janela.texto3, c.texto3);
    }
}

// Invoice 1 with two titles of kind 'CA' (and one of another kind); invoice 2 without
// titles, its payment condition in three instalments.
TEST_F(Duplicata, GoldenPastruneTitlesAndInstalments)
{
    exec("INSERT INTO KALDO.CONFIG_KALDO (IMPRESSAO_VENCIMENTO_FAT) VALUES ('N')");
    // The client's town is found by the town's code, not by its key.
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (70, 7, 'DOURADOS', 'MS')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, CEP, CGC, INSCRICAO_ESTADUAL,"
         " CIDADE, BAIRRO, UF, CODIGO_CIDADE) VALUES (3310, 'CASA DE CARNES PAMPA LTDA', 'RUA DAS PALMEIRAS', '1500',"
         " '79800-000', '98.765.432/0001-98', '283.111.222', 'DOURADOS', 'CENTRO', 'MS', 7)");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (1, 'CA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (2, 'CO')");
    exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (9)");
    // The condition has three instalments, due 30, 60 and 90 days on; the same figure also serves
    // as the first column of the row.
    for (int d : {30, 60, 90})
        exec("INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (:d, 9, :d)", binds({{"d", d}}));
    for (int n : {1, 2}) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (:n, 9)",
             binds({{"n", n}}));
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE,"
             " DATA_EMISSAO, VALOR_TOTAL, DESCONTO) VALUES (:n, 4470 + :n, :n, 3310,"
             " TO_DATE('15/12/2026', 'DD/MM/YYYY'), 900, 0)",
             binds({{"n", n}}));
    }
    // Titles 21 and 22 are of kind 1 ('CA') and title 23 is of kind 2 ('CO'). Their due dates are
    // 30, 60 and 90 days after 15/12/2026.
    for (int t : {21, 22, 23}) {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO,"
             " DATA_VENCIMENTO, VALOR, DESCONTO, ID_ESPECIE_COBRANCA, SITUACAO_DUPLICATA) VALUES (:t, '4471-' || :k,"
             " TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('15/12/2026', 'DD/MM/YYYY') + :k * 30, 450, 0, :e, 'G')",
             binds({{"t", t}, {"k", t - 20}, {"e", t == 23 ? 2 : 1}}));
        // All three titles hang on invoice 1. Invoice 2 gets none, so its rows come from the
        // payment condition.
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
             " SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, :t)",
             binds({{"t", t}}));
    }
    seleciona({1, 2});
    imprime(ex_impressao_duplicata_pastrune);

    confereArquivo("duplicata_pastrune.txt");
    std::string arquivo = leArquivo((pasta / "Dup.txt").string());
    // Two titles of kind 'CA' and three instalments are five blocks: 5 * 36 + 1 = 181.
    EXPECT_EQ(std::count(arquivo.begin(), arquivo.end(), '\n'), 5 * 36 + 1);
    // 15/03/2027 can only come from the third instalment of invoice 2, as the title due on that
    // day is the one of kind 'CO' that is left out.
    for (const char* venc : {"14/01/2027", "13/02/2027", "15/03/2027"}) EXPECT_NE(arquivo.find(venc), std::string::npos);
    EXPECT_EQ(situacoes(), "GGG");   // Pastrune marks nothing
}


// The billed-invoice window's design selections, each run on invoice 1 (client 3310, total
// 900, a title of kind 'CA' with a first due date, settled, and one of kind 'CO' of client
// 3320) and invoice 2 (no titles, two instalments).
class ConsultasDuplicata : public Formulario {
protected:
    ConsultasDuplicata()
    {
        // Puts the window's own select texts into its queries; the tests below read them from
        // there.
        printing::preencheConsultasDuplicata(janela);
        exec("INSERT INTO KALDO.CONFIG_KALDO (IMPRESSAO_VENCIMENTO_FAT) VALUES ('N')");
        // The town table says DOURADOS/MS while the clients' own columns say ITAPORA/PR, so a
        // result shows which of the two a select used.
        exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (7, 'DOURADOS', 'MS')");
        for (int c : {3310, 3320})
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, CIDADE, UF, CODIGO_CIDADE)"
                 " VALUES (:c, 'CLIENTE ' || :c, 'RUA DAS PALMEIRAS', '1500', 'ITAPORA', 'PR', 7)",
                 binds({{"c", c}}));
        // With 'O' on the kind, title 21 is expected with its original due date, 14/01/2027, and
        // not the later 20/01/2027, although the general setting above is 'N'.
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, IMPRESSAO_VENCIMENTO_FAT)"
             " VALUES (1, 'CA', 'O')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (2, 'CO')");
        exec("INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (9)");
        for (int d : {30, 60}) exec("INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (:d, 9, :d)", binds({{"d", d}}));
        for (int n : {1, 2}) {
            exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CLIENTE)"
                 " VALUES (:n, 9, 3310)",
                 binds({{"n", n}}));
            exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE,"
                 " DATA_EMISSAO, VALOR_TOTAL, DESCONTO) VALUES (:n, 4470 + :n, :n, 3310,"
                 " TO_DATE('15/12/2026', 'DD/MM/YYYY'), 900, 12.5)",
                 binds({{"n", n}}));
        }
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO,"
             " DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_BAIXA, VALOR, ID_ESPECIE_COBRANCA, CODIGO_CLIENTE)"
             " VALUES (21, '4471-1', TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('20/01/2027', 'DD/MM/YYYY'),"
             " TO_DATE('14/01/2027', 'DD/MM/YYYY'), TO_DATE('16/12/2026', 'DD/MM/YYYY'), 450, 1, 3310)");
        // This title names client 3320 while its invoice names 3310, which tells selects that take
        // the title's client from those that take the invoice's.
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO,"
             " DATA_VENCIMENTO, VALOR, ID_ESPECIE_COBRANCA, CODIGO_CLIENTE) VALUES (22, '4471-2',"
             " TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('13/02/2027', 'DD/MM/YYYY'), 450, 2, 3320)");
        for (int t : {21, 22})
            exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
                 " SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, :t)",
                 binds({{"t", t}}));
        for (int n : {1, 2}) U_KALDO::InsereClausulaIn(0, data::Value(n));
    }

    // The rows of a selection that ends inside its WHERE clause, for the invoices under key 0,
    // as "column=value" joined by "; " for the columns asked.
    std::vector<std::string> linhas(const data::Query& q, std::vector<const char*> colunas)
    {
        // Works on a copy of the text, so the window's query is neither changed nor opened and can
        // be used again.
        data::Query c;
        c.sql.setText(q.sql.text());
        c.sql.add("and nf.sequencial_nota_saida in ( SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0) ");
        // A fixed order, so the rows can be compared one by one with the expected list.
        c.sql.add("order by nf.nota_saida, numero_titulo, data_vencimento");
        c.open();
        std::vector<std::string> r;
        for (c.first(); !c.eof(); c.next()) {
            std::string l;
            for (const char* col : colunas) {
                const data::Field& f = c.fieldByName(col);
                // Columns whose name starts with "data_" are turned into dates before printing.
                // The test is on lower case, so callers have to write the names that way.
                std::string v = std::string(col).rfind("data_", 0) == 0 ? rtl::dateToStr(f.asDateTime()) : f.asString();
                l += std::string(l.empty() ? "" : "; ") + col + "=" + v;
            }
            r.push_back(l);
        }
        return r;
    }

    printing::JanelaDuplicata janela;
};

TEST_F(ConsultasDuplicata, EachSelectionNamesItsTitlesAsTheWindowDesignedIt)
{
    using V = std::vector<std::string>;
    // Kind 'CA' only, settled or not, due on the first date when the kind prints it so.
    EXPECT_EQ(linhas(janela.Q_Impressao_Duplicata, {"numero_titulo", "data_vencimento", "valor", "descricao", "uf"}),
              (V{"numero_titulo=4471-1; data_vencimento=14/01/2027; valor=450; descricao=DOURADOS; uf=MS"}));
    // Every kind; the title's client with its own town.
    EXPECT_EQ(linhas(janela.Q_Impressao_Duplicata_MetodoC, {"numero_titulo", "razao_social", "descricao", "uf"}),
              (V{"numero_titulo=4471-1; razao_social=CLIENTE 3310; descricao=ITAPORA; uf=PR",
                 "numero_titulo=4471-2; razao_social=CLIENTE 3320; descricao=ITAPORA; uf=PR"}));
    // The invoice's client, numbered and valued as the invoice.
    EXPECT_EQ(linhas(janela.Q_Duplicata_Zazadari, {"numero_titulo", "valor", "razao_social"}),
              (V{"numero_titulo=4471-1; valor=900; razao_social=CLIENTE 3310",
                 "numero_titulo=4471-1; valor=900; razao_social=CLIENTE 3310"}));
    // Invoices without titles: one row per instalment, numbered as the invoice, with its discount.
    EXPECT_EQ(linhas(janela.Q_DuplicataSemTitulo, {"numero_titulo", "data_vencimento", "desconto"}),
              (V{"numero_titulo=4472; data_vencimento=14/01/2027; desconto=12,5",
                 "numero_titulo=4472; data_vencimento=13/02/2027; desconto=12,5"}));
}

TEST_F(ConsultasDuplicata, MivrelTitlesOfEveryKindWithTheClientsAddressWithoutABillingOne)
{
    // This select reads its invoices from key 1 and is complete as it stands, so it is opened
    // directly instead of through linhas(). Only invoice 1 is listed there.
    U_KALDO::InsereClausulaIn(1, data::Value(1));
    janela.Q_Impressao_Duplicata_Mivrel.open();
    std::vector<std::string> r;
    for (auto& q = janela.Q_Impressao_Duplicata_Mivrel; !q.eof(); q.next())
        r.push_back(q.fieldByName("numero_titulo").asString() + " " + q.fieldByName("endereco_cobranca").asString());
    // No billing address was stored, so the street and number of the client fill that column.
    EXPECT_EQ(r, (std::vector<std::string>{"4471-1 RUA DAS PALMEIRAS 1500", "4471-2 RUA DAS PALMEIRAS 1500"}));
}

} // namespace
} // namespace teste
