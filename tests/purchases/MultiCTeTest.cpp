// "Multi CTe": the transport platform's CT-e awaiting booking, their hidden import (every
// problem in the CT-e's error log) and the jump to their invoice or received document.
#include "platform/data/Field.h"
#include "tests/purchases/Fixture.h"

using data::Value;

namespace {

// Books transport documents from the browser's Multi CTe tab. A test changes the configuration or
// the stored CT-e, calls naMultiCTe() to search the tab, presses import or positioning, and reads
// the outcome either from `importados`, which the replaced import fills, or from the error log
// through erro(). The constructor leaves a complete configuration and one importable CT-e, so each
// test only has to break or add one thing.
struct MultiCTe : Recebidos {
    std::vector<TF_Nota_Entrada_Novo::ImportacaoDocumento> importados;
    // Initialised before the constructor's body runs, which is why cte() can already use it there.
    // The same issuer number goes into the XML.
    std::string chave = chaveNFe(41, "98765432000198", 57);

    MultiCTe() {
        exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
             "POSSUI_CENTRO_CUSTO) VALUES (1, 1, 3110, 'FRETES SOBRE COMPRAS', 1)");
        exec("UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 1, MULTICTE_CONTA_CONTABIL = 3110, "
             "MULTICTE_OBJETO_CUSTO = 4");
        // Nine days before the CT-e's issue date of 2024-06-10, so the date check passes. Moving
        // it to 2024-06-11 makes the same CT-e too old.
        exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-06-01', 'YYYY-MM-DD')");
        cte(1, "MULTI-1", chave, "2024-06-10");
    }
    // Number 41, series and status are fixed, so rows differ by id, protocol, key and issue date.
    // With `xml` false the XML column is stored as null.
    void cte(int id, const std::string& protocolo, const std::string& k, const std::string& emissao, bool xml = true) {
        exec("INSERT INTO KALDO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, PROTOCOLO_INTEGRACAO, CTE_NUMERO, CTE_SERIE, "
             "CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, CTE_SITUACAO, CTE_XML, CTE_FINALIZADO) VALUES (:id, :p, 41, '1', :k, "
             "TO_DATE(:e, 'YYYY-MM-DD'), 'A', :x, 0)",
             binds({{"id", id}, {"p", Value(protocolo)}, {"k", Value(k)}, {"e", Value(emissao)},
                    {"x", xml ? Value(xmlCTe(k, "98765432000198")) : Value()}}));
    }
    TF_Nota_Entrada_Novo& naMultiCTe() {
        auto& w = browser();
        // Takes the place of the real import: the document is only recorded, and nothing is
        // booked.
        w.importaCTeOculto = [this](const TF_Nota_Entrada_Novo::ImportacaoDocumento& d) { importados.push_back(d); };
        w.tela().cxDataInicialMultiCTE->setDate(rtl::DateTime::encode(2024, 5, 1));
        // The page is chosen before the search, because the search button works on the active
        // page. The start date set above lets the June CT-e in.
        w.tela().pgPrincipal->setActivePage(w.tela().tsMultiCte);
        w.btnLocalizaClick();
        return w;
    }
    std::string erro(const std::string& protocolo = "MULTI-1") {
        return texto("SELECT CTE_LOG_ERROS FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = :p",
                     binds({{"p", Value(protocolo)}}));
    }
};

} // namespace

TEST_F(MultiCTe, AConfiguredCTeIsBookedHiddenAndItsLogCleared) {
    // An old error is stored first, so an empty log at the end proves that a good import clears
    // it.
    exec("UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = 'erro antigo'");
    auto& w = naMultiCTe();
    ASSERT_EQ(w.tela().Q_MultiCTE->recordCount(), 1);
    w.btnImportarMultiCTEClick();
    ASSERT_EQ(importados.size(), 1u);
    EXPECT_EQ(importados[0].chave, chave);
    EXPECT_EQ(importados[0].documento.valorTotal, 830.40);
    EXPECT_EQ(erro(), "");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MultiCTe, ProblemsGoToTheCTeLogWithoutABox) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"rules off", "UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL",
         "É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi Cte"},
        {"issued the day before", "UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-06-11', 'YYYY-MM-DD')",
         "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático"},
        {"no category", "UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = NULL",
         "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!"},
        {"no account", "UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CONTA_CONTABIL = NULL",
         "Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!"},
        {"no cost object", "UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_OBJETO_CUSTO = NULL",
         "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!"},
        {"no XML", "UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_XML = NULL",
         "Erro ao importar XML do CTe: Chave de Acesso: "},
        {"a CT-e without its processed wrapper",
         "UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_XML = '<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">"
         "<infCte versao=\"3.00\" Id=\"CTe1\"><vPrest><vTPrest>830.40</vTPrest></vPrest></infCte></CTe>'",
         "Erro ao importar XML: Interface not supported - Chave de Acesso: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(c.sql);
        // The configuration is changed first and the browser rebuilt afterwards, so no case runs
        // on values an earlier browser had already loaded.
        b.reset();
        importados.clear();
        auto& w = naMultiCTe();
        w.btnImportarMultiCTEClick();
        // Searches inside the log instead of comparing it whole, because an entry can go on after
        // the fixed text, as those ending in "Chave de Acesso: " do.
        EXPECT_NE(erro().find(c.mensagem), std::string::npos) << erro();
        EXPECT_TRUE(importados.empty());
        EXPECT_TRUE(ui.messages().empty());
        // Puts back all three tables whichever one the case changed, so every row starts from a
        // complete configuration with a single thing broken.
        exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-06-01', 'YYYY-MM-DD')");
        exec("UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 1, MULTICTE_CONTA_CONTABIL = 3110, MULTICTE_OBJETO_CUSTO = 4");
        exec("UPDATE KALDO_VEN.ITEM_MULTICTE SET CTE_XML = :x", binds({{"x", Value(xmlCTe(chave, "98765432000198"))}}));
    }
}

// Without a test's own booking the browser books through the import registered at load;
// a refusal of that import goes to the CT-e's log.
TEST_F(MultiCTe, TheBookingGoesToTheImportRegisteredAtLoadAndItsRefusalToTheLog) {
    // The registered import is static and outlives the test. The guard copies it on construction
    // and puts it back in its destructor, so later tests get the real one even when this test ends
    // early.
    struct Restaura {
        TF_Nota_Entrada_Novo::AberturaImportacao antes = TF_Nota_Entrada_Novo::ImportacaoOcultaRegistrada();
        ~Restaura() { TF_Nota_Entrada_Novo::ImportacaoOcultaRegistrada() = antes; }
    } restaura;
    std::vector<std::string> chaves;
    TF_Nota_Entrada_Novo::ImportacaoOcultaRegistrada() = [&chaves](TF_Nota_Entrada_Novo&,
                                                                   const TF_Nota_Entrada_Novo::ImportacaoDocumento& d) {
        chaves.push_back(d.chave);
        throw rtl::Exception("Fornecedor não existe!");
    };
    // naMultiCTe() is not used here because it would install the fixture's own import, and the
    // registered one would never be reached.
    auto& w = browser();
    w.tela().cxDataInicialMultiCTE->setDate(rtl::DateTime::encode(2024, 5, 1));
    w.tela().pgPrincipal->setActivePage(w.tela().tsMultiCte);
    w.btnLocalizaClick();
    w.btnImportarMultiCTEClick();
    EXPECT_EQ(chaves, std::vector<std::string>{chave});
    EXPECT_NE(erro().find("Fornecedor não existe!"), std::string::npos) << erro();
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MultiCTe, PositioningOpensAnOpenInvoiceAndRestoresTheSearchBar) {
    // The invoice carries the CT-e's access key, which is what ties the two together.
    nota(1, 41, "A", "2024-06-10", ", CHAVE_ACESSO_NFE", ", '" + chave + "'");
    auto& w = naMultiCTe();
    auto& t = w.tela();
    // A known state of the search bar, compared again after the jump: positioning searches the
    // invoices by itself and has to leave the user's field, operator and text as they were.
    t.ComboCampo->setItemIndex(purchases::cpNomeEmitente);
    t.ComboOperador->setItemIndex(0);
    t.Word_Search->setText("");
    EXPECT_EQ(t.btnPosicinarInconcistencia->hint(), "Posicionar na Inconsistência");
    w.btnPosicinarInconcistenciaClick();
    EXPECT_EQ(t.pgPrincipal->activePage(), t.tsNotasEntrada);
    EXPECT_EQ(w.Q_Nota_Entrada->recordCount(), 1);
    EXPECT_EQ(janela->alterados, 1);
    EXPECT_EQ(t.ComboCampo->itemIndex(), purchases::cpNomeEmitente);
    EXPECT_EQ(t.ComboOperador->itemIndex(), 0);
    EXPECT_EQ(t.Word_Search->text(), "");
}

TEST_F(MultiCTe, ACTeWithoutInvoiceIsShownAmongTheReceivedDocuments) {
    // Received under the same key but with no invoice booked, so the jump ends on the received
    // documents and no invoice window is opened, as the count of 0 shows.
    recebido(1, chave, "CTE");
    auto& w = naMultiCTe();
    w.btnPosicinarInconcistenciaClick();
    EXPECT_EQ(w.tela().pgPrincipal->activePage(), w.tela().tsImportacaoXML);
    EXPECT_EQ(w.tela().Q_ImportaXML->recordCount(), 1);
    EXPECT_EQ(janela->alterados, 0);
}
