// The payment protocol of a purchase invoice: which titles it prints, the payee's bank and
// seller, the separators between the sections of a page, and the preview.
#include <algorithm>

#include "framework/bases/U_Preview.h"
#include "platform/data/Field.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Builds a closed invoice with five payable titles and reads its payment protocol back as a report
// document. The tests call abre, have ImprimeProtocolo produce the pages and count elements: conta
// goes by the printed text, linhas by the name of the layout item. Counting, rather than merely
// finding, shows that a block appears once per title and no more.
class Protocolo : public Detalhe {
protected:
    // Closed invoice 101 with four titles of supplier 501 (the first paid to supplier 502, who
    // has a bank and a seller) and one automatic advance title.
    void SetUp() override {
        notaComItem("F");
        exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'BANCO ITAU')");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, CODIGO_BANCO, CODIGO_AGENCIA, "
             "DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_CORRENTE, NOME_VENDEDOR) "
             "VALUES (502, 'TRANSPORTES SUL', '55666777000181', 'SP', 341, 1234, '5', 98765, '0', 'JOAO VENDAS')");
        // These parts come back joined on the page: street and number as "RUA DAS CAIXAS, 10", the
        // rest as "CEP 01001-000 - CENTRO - SAO PAULO - SP".
        exec("UPDATE KALDO_MAT.FORNECEDOR SET ENDERECO = 'RUA DAS CAIXAS', NUMERO = '10', CEP = '01001-000', "
             "BAIRRO = 'CENTRO', CIDADE = 'SAO PAULO', NOME_FANTASIA = 'EMBALAGENS' WHERE CODIGO_FORNECEDOR = 501");
        struct {
            int chave;
            const char* vencimento;
            double valor;
            const char* origem;
            // Title 10 names supplier 502 here; the empty Value of the other four means no payee
            // of their own.
            Value favorecido;
        } titulos[] = {{10, "2024-07-10", 500, "M", Value(502)},
                       {11, "2024-07-20", 400, "M", Value()},
                       {12, "2024-07-05", 100, "A", Value()},
                       {13, "2024-07-30", 300, "M", Value()},
                       {14, "2024-08-10", 200.5, "M", Value()}};
        // The key is bound once and used twice, as sequence and as the tail of the number, so key
        // 10 becomes title "101-10".
        for (auto& t : titulos)
            exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
                 "CODIGO_FORNECEDOR, CODIGO_FAVORECIDO, CODIGO_EMPRESA, ORIGEM, SEQUENCIAL_NOTA_ENTRADA) "
                 "VALUES (:c, '101-' || :c, TO_DATE(:v, 'YYYY-MM-DD'), :valor, 501, :f, 1, :o, 1)",
                 binds({{"c", t.chave}, {"v", Value(t.vencimento)}, {"valor", Value(t.valor)}, {"o", Value(t.origem)},
                        {"f", t.favorecido}}));
    }
    // Compares the whole text of an element, so a label inside a longer text is not counted. Each
    // comparison adds 0 or 1.
    static int conta(const report::Document& d, const std::string& texto) {
        int n = 0;
        for (const report::Page& p : d.pages)
            for (const report::Element& e : p.elements) n += e.text == texto;
        return n;
    }
    // Goes by item name because a separator line has no text to look for.
    static int linhas(const report::Document& d, const std::string& item) {
        int n = 0;
        for (const report::Page& p : d.pages)
            for (const report::Element& e : p.elements) n += e.item == item;
        return n;
    }
};

} // namespace

TEST_F(Protocolo, OneSectionPerTitleButTheAdvancesWithThePayeesBankOnlyWhereThereIsOne) {
    abre();
    report::Document d = w->ImprimeProtocolo();
    // Four sections at three a page put three on the first page and one on the second. The first
    // page then has two separators and the second has one, the three counted below.
    ASSERT_EQ(d.pages.size(), 2u);
    // Titles 10, 11, 13 and 14 have origin M; title 12, the advance with origin A, gets no
    // section.
    EXPECT_EQ(conta(d, "Protocolo de Pagamento"), 4);
    EXPECT_EQ(conta(d, "101-12"), 0);
    // These texts may repeat from section to section, hence at least one and not an exact count.
    // 1.500,50 is what the five titles add up to: 500 + 400 + 100 + 300 + 200,50, the advance
    // included.
    for (const char* t : {"101-10", "101-11", "101-13", "101-14", "200,50", "1.500,50", "44.555.666/0001-81",
                          "501 - CASA DAS EMBALAGENS LTDA", "RUA DAS CAIXAS, 10",
                          "CEP 01001-000 - CENTRO - SAO PAULO - SP", "1 - COMPRA DE INSUMOS"})
        EXPECT_GE(conta(d, t), 1) << t;
    // only the title paid to supplier 502 shows a bank and a seller
    EXPECT_EQ(conta(d, "341 - BANCO ITAU"), 1);
    // The labels are counted as well as the values: one each means that the other three sections
    // leave the block out instead of printing it empty.
    EXPECT_EQ(conta(d, "Agência:"), 1);
    EXPECT_EQ(conta(d, "Vendedor:"), 1);
    EXPECT_EQ(conta(d, "JOAO VENDAS"), 1);
    // three sections a page: the third has no separator below it
    EXPECT_EQ(linhas(d, "lnSeparador"), 3);
    EXPECT_EQ(conta(d, "Autorização"), 4);
}

TEST_F(Protocolo, ATitleWithoutOriginIsNotPrinted) {
    // In SQL a NULL origin is neither equal to 'A' nor different from it, so a condition such as
    // ORIGEM <> 'A' does not keep this title. Titles 10, 11 and 13 remain.
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET ORIGEM = NULL WHERE SEQUENCIAL_TITULO_PAGAR = 14");
    abre();
    report::Document d = w->ImprimeProtocolo();
    EXPECT_EQ(conta(d, "Protocolo de Pagamento"), 3);
    EXPECT_EQ(conta(d, "101-14"), 0);
}

TEST_F(Protocolo, TheButtonPreviewsTheProtocolAndAnInvoiceOfAdvancesOnlyHasNone) {
    abre();
    bool mostrado = false;
    // The report has to be produced before its pages are counted. mostrado starts false and is set
    // in here, so the test also fails when no preview opens.
    ui.onModal<TF_Preview>([&](TF_Preview& p) {
        p.ProduzRelatorio();
        mostrado = p.PageCount() == 2;
        p.B_Sair->click();
    });
    w->tela().btnProtocolo->click();
    EXPECT_TRUE(mostrado);
    // The query is closed once the preview ends, so the next attempt has to read the titles again
    // and notices the deletion below.
    EXPECT_FALSE(w->Q_Protocolo->active());

    // Leaves title 12 alone, the one whose origin is A.
    exec("DELETE FROM KALDO_FIN.TITULO_PAGAR WHERE ORIGEM <> 'A'");
    // Taken before the handler runs, so an equal count afterwards proves that no preview window
    // was opened.
    size_t janelas = ui.windows().size();
    w->tela().Protocolo1->onClick();
    EXPECT_EQ(ui.lastMessage()->text, "Não existe Protocolo a ser impresso!");
    EXPECT_EQ(ui.windows().size(), janelas);
}

TEST(ProtocoloDemo, TheDemoHasAClosedInvoiceWithInstalmentsAndAnOpenExpenseContract) {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    standin::seedDemo(mem.connection());
    standin::seedDemoNotasEntrada(mem.connection());
    standin::seedDemoPagar(mem.connection());
    // Runs a one-value query. at() throws on an empty result, so a missing row ends the test with
    // an exception instead of an invalid read.
    auto n = [&](const std::string& sql) { return data::valueAsInteger(mem.query(sql).rows.at(0).at(0)); };
    EXPECT_EQ(n("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 5005"), 2);
    // Counts just the contract's titles that have no settlement date yet.
    EXPECT_EQ(n("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR WHERE ID_CONTRATO = 9501 AND DATA_BAIXA IS NULL"), 3);
}

// A hand-typed invoice of the demo categories gets its payable titles: the categories and the
// company name a species the demo clerk may use ("Espécie de Título não permitida para o
// usuário!" refused them).
TEST(ProtocoloDemo, TheDemoCategoriesNameATitleSpeciesTheDemoClerkMayUse) {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    standin::seedDemo(mem.connection());
    standin::seedDemoNotasEntrada(mem.connection());
    standin::seedDemoImportacao(mem.connection());
    standin::seedDemoPagar(mem.connection());
    // Both permission joins below compare USUARIO with the session's user, so the rows they find
    // depend on the name set here.
    mem.session().setUser("DEMO", 100);
    for (int categoria : {9001, 9002, 9003}) {
        data::Params p;
        p["c"].value = data::Value(categoria);
        auto r = mem.query("SELECT C.SEQUENCIAL_ESPECIE_TITULO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C "
                           "JOIN KALDO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO "
                           "WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :c AND U.USUARIO = UPPER(TRIM(USER))",
                           p);
        // Exactly one row is wanted: none would mean a category without a species or a clerk
        // without the permission, two a duplicated permission.
        ASSERT_EQ(r.rows.size(), 1u) << categoria;
        EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 51) << categoria;
    }
    // The same check for the default species of company 1, which comes from the materials
    // parameters instead of a category.
    auto d = mem.query("SELECT P.SEQUENCIAL_ESPECIE_DEFAULT FROM KALDO_MAT.PARAMETRO_MATERIAIS P "
                       "JOIN KALDO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_DEFAULT "
                       "WHERE P.CODIGO_EMPRESA = 1 AND U.USUARIO = UPPER(TRIM(USER))");
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(data::valueAsInteger(d.rows[0][0]), 51);
    // the demo's invoices name their species as the import and the window write it ("NFE"
    // showed beside "NFe")
    auto especies = mem.query("SELECT DISTINCT ESPECIE FROM KALDO_MAT.NOTA_ENTRADA ORDER BY 1");
    // With DISTINCT, a single invoice spelt "NFE" would add a third entry and break the
    // comparison.
    std::vector<std::string> e;
    for (const auto& r : especies.rows) e.push_back(data::valueAsString(r[0]));
    EXPECT_EQ(e, (std::vector<std::string>{"CTe", "NFe"}));
}
