// The commission or freight closing a purchase invoice settles.
#include <algorithm>

#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Checks which commission or freight closings an invoice accepts, both typed into the field and
// picked in the search. The constructor lays out closings that each break a rule or pass them all,
// and ties two of them to invoices. A test switches on a flag of category 1, opens the invoice,
// writes a closing's id into the record and calls the exit handler. A refused id ends up null with
// a warning, while an accepted one stays in the field.
class Fechamento : public Detalhe {
protected:
    Fechamento() {
        // Both start dates are set to 2024-05-01, so row 7, created on 2024-04-30, misses the
        // limit by a single day.
        exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_FECHAMENTO_COMISSAO = TO_DATE('2024-05-01', 'YYYY-MM-DD'), "
             "INI_FECHAMENTO_COMISSAO_COMPRA = TO_DATE('2024-05-01', 'YYYY-MM-DD')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA) VALUES "
             "(905, 905, 'OUTRO FORNECEDOR', 'OUTRO', 1)");
        exec("UPDATE KALDO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 901, FANTASIA = 'EMBALAGENS' WHERE ID_ENTIDADE = 901");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) VALUES "
             "(505, 'OUTRO FORNECEDOR LTDA', '77888999000181', 905, 'SP', 'A')");
        // Kinds 1, 2 and 3 cover the flag's values 0, 1 and null. Only closings of kind 1 are
        // accepted below, so a null flag does not count as 0.
        exec("INSERT INTO KALDO_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, GERAR_TITULO) VALUES (1, 0), (2, 1), (3, NULL)");
        // 1 CG ok; 2 FG ok; 3 kind generates its title; 4 tied to invoice 2; 5 other supplier; 6 tied to this invoice;
        // 7 before the start; 8 not closed and not typed; 9 kind without the flag
        exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, VALOR, DATA_CRIACAO, "
             "TIPO, SEQUENCIAL_ESPECIE_COMISSAO, ID_HISTORICO_COMISSAO_ENTIDADE, ORIGEM) VALUES "
             "(1, 901, 80, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 1, 10, NULL), "
             "(2, 901, 90, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'FG', 1, NULL, 'E'), "
             "(3, 901, 70, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 2, 10, NULL), "
             "(4, 901, 60, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 1, 10, NULL), "
             "(5, 905, 50, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 1, 10, NULL), "
             "(6, 901, 40, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 1, 10, NULL), "
             "(7, 901, 30, TO_DATE('2024-04-30', 'YYYY-MM-DD'), 'CG', 1, 10, NULL), "
             "(8, 901, 20, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 1, NULL, NULL), "
             "(9, 901, 10, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'CG', 3, 10, NULL)");
        // The two texts are pasted after the last column and the last value of the insert, which
        // is why each starts with a comma. This invoice holds closing 6 and the next one holds
        // closing 4, so a closing tied to the open invoice can be told from one already taken by
        // another.
        notaComItem("A", 100, ", ID_CONTA_CORRENTE_ENTIDADE", ", 6");
        nota(2, 102, "F", "2024-06-10", ", ID_CONTA_CORRENTE_ENTIDADE", ", 4");
        ui.acknowledgeOkBoxes();
    }
    data::Query& n() { return *b->Q_Nota_Entrada; }
    // The flag is pasted in as a column name. Calls add up, since nothing resets a flag set
    // earlier. Call it before abre(), because the tests check the panels directly after opening.
    void categoria(const char* flag) {
        exec(std::string("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + flag + " = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    }
};

} // namespace

TEST_F(Fechamento, APurchaseClosingMustBeOpenClosedAndOfTheSupplier) {
    categoria("VALIDA_COMISSAO_COMPRA");
    abre();
    EXPECT_TRUE(tela().pnComissaoCompra->visible());
    EXPECT_EQ(tela().pnComissaoCompra->caption(), "Fechamento Comissão Compra");
    EXPECT_FALSE(tela().pnComissaoVenda->visible());
    struct Caso {
        int fechamento;
        const char* recusa;   // start of the warning, nullptr when accepted
    } casos[] = {
        {1, nullptr},
        {6, nullptr},
        {2, "Código de Fechamento não Localizado!\rVerifique se a Comissão Compra foi fechada ou "},
        {3, "Código de Fechamento não Localizado!"},
        {9, "Código de Fechamento não Localizado!"},
        {4, "Código de Fechamento não Localizado!"},
        {7, "Código de Fechamento não Localizado!"},
        {8, "Código de Fechamento não Localizado!"},
        {5, "Fornecedor informado na nota diferente da entidade informada no fechamento da comissão!"},
    };
    // Closing 2 is refused for its type alone: it is FG, and this category takes CG. Closing 5
    // gets a different warning because it is found but belongs to entity 905, while the invoice's
    // supplier 501 belongs to 901.
    for (const Caso& c : casos) {
        ui.clearRecords();
        n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").setInteger(c.fechamento);
        w->DBE_ComissaoEntidadeExit();
        if (!c.recusa) {
            EXPECT_EQ(n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").asInteger(), c.fechamento);
            EXPECT_TRUE(ui.messages().empty()) << c.fechamento;
            continue;
        }
        // A refusal also empties the field, so an invalid id cannot stay in the record.
        EXPECT_TRUE(n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").isNull()) << c.fechamento;
        ASSERT_TRUE(ui.lastMessage()) << c.fechamento;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The rest of the warning is left unchecked.
        EXPECT_EQ(ui.lastMessage()->text.rfind(c.recusa, 0), 0u) << ui.lastMessage()->text;
    }

    // the search offers the supplier's eligible closings of the category's kind
    std::vector<long long> vistos;
    // The callback fills a local vector by reference; it runs during the click below, while the
    // vector is still alive.
    ui.onModal<TF_PesquisaGlobal5>([&vistos](TF_PesquisaGlobal5& f) {
        f.B_Localiza->click();
        for (f.Query->first(); !f.Query->eof(); f.Query->next())
            vistos.push_back(f.Query->fieldByName("Código Fechamento Comissão").asInteger());
        // The loop above has run to the end of the result, so the cursor must be moved back to a
        // row before OK picks it.
        ASSERT_TRUE(f.Query->locate("Código Fechamento Comissão", Value(1)));
        f.B_OK->click();
    });
    w->b_comissaoentidadeClick();
    // Sorting keeps the check independent of the order in which the search lists its rows.
    std::sort(vistos.begin(), vistos.end());
    // The search agrees with the typed cases: the seven closings refused there are not offered
    // here, including 5, which belongs to another supplier.
    EXPECT_EQ(vistos, (std::vector<long long>{1, 6}));
    // The last typed case left the field null, so this 1 comes from the search.
    EXPECT_EQ(n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").asInteger(), 1);
}

TEST_F(Fechamento, AFreightCategoryTakesOnlyFreightClosings) {
    categoria("VALIDA_FECHAMENTO_FRETE_COMPRA");
    abre();
    // Freight uses the same panel as the purchase commission and differs by its caption.
    EXPECT_EQ(tela().pnComissaoCompra->caption(), "Fechamento Frete Compra");
    // Closing 2 has no ID_HISTORICO_COMISSAO_ENTIDADE but carries ORIGEM 'E', and that is enough.
    // Closing 8, refused in the commission test, has neither.
    n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").setInteger(2);
    w->DBE_ComissaoEntidadeExit();
    EXPECT_EQ(n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").asInteger(), 2);
    // Closing 1 is valid for a purchase commission, so its type CG is what gets it refused here.
    n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").setInteger(1);
    w->DBE_ComissaoEntidadeExit();
    EXPECT_TRUE(n().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").isNull());
    EXPECT_NE(ui.lastMessage()->text.find("o Frete Compra foi fechado ou "), std::string::npos);
    EXPECT_NE(ui.lastMessage()->text.find("Fechamento de Frete Compra no Config"), std::string::npos);
}

TEST_F(Fechamento, ASalesCommissionNeedsTheRepresentativesSupplierAndASupplierToSearch) {
    exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, FANTASIA, ID_ENTIDADE) VALUES (31, 'EMBALAGENS', 901), "
         "(32, 'OUTRO', 905)");
    // Row 11 passes. Row 12 belongs to representative 32, whose entity 905 is not the supplier's
    // 901. Row 13 has the right representative but a null ID_HISTORICO_CALCULO_COMISSAO, so it
    // counts as not closed.
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_REPRESENTANTE, VALOR, DATA_CRIACAO, "
         "ID_HISTORICO_CALCULO_COMISSAO) VALUES (11, 31, 500, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 1), "
         "(12, 32, 500, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 1), (13, 31, 500, TO_DATE('2024-06-01', 'YYYY-MM-DD'), NULL)");
    categoria("VALIDA_COMISSAO");
    abre();
    EXPECT_TRUE(tela().pnComissaoVenda->visible());
    const std::pair<int, const char*> casos[] = {
        {11, nullptr},
        {12, "Fornecedor informado na nota diferente do representante informado no fechamento da comissão!"},
        {13, "Comissão de Fechamento inválida ou não foi fechada a comissão!"},
    };
    for (auto [id, recusa] : casos) {
        ui.clearRecords();
        // Sales commissions are kept in their own field and table, apart from the purchase
        // closings.
        n().fieldByName("ID_CONTA_CORRENTE_AGENTE").setInteger(id);
        w->DBContaCorrenteExit();
        if (!recusa) {
            EXPECT_EQ(n().fieldByName("ID_CONTA_CORRENTE_AGENTE").asInteger(), id);
            continue;
        }
        EXPECT_TRUE(n().fieldByName("ID_CONTA_CORRENTE_AGENTE").isNull()) << id;
        EXPECT_EQ(ui.lastMessage()->text, recusa);
    }
    // Without a supplier the search button only warns. The last message so far was the one for
    // closing 13, so the text below must come from this click.
    n().fieldByName("CODIGO_FORNECEDOR").clear();
    w->SbtContaCorrenteClick();
    EXPECT_EQ(ui.lastMessage()->text, "Informe o Fornecedor!");
}

TEST_F(Fechamento, ASalesCommissionCategoryShowsOnlyItsOwnPanel) {
    categoria("VALIDA_COMISSAO");
    // With both flags set the sales commission wins and the purchase panel stays hidden.
    categoria("VALIDA_COMISSAO_COMPRA");
    abre();
    EXPECT_TRUE(tela().pnComissaoVenda->visible());
    EXPECT_FALSE(tela().pnComissaoCompra->visible());
}
