// The item window's purchase unit (the unit combo and its conversion) and the material exit's
// Paraguayan VAT, purchase unit, warehouse, cost discount, occurrence-report name and the
// failures of applying an entry-tax rule.
#include <memory>
#include <optional>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

using data::Value;

namespace {

// Seeds two units and one conversion on top of the item fixture: one CX of material 7 is worth 12
// stock units. The tests read their expected quantities from this factor, so a purchase quantity
// of 10 gives 120 in CX and 10 in UN.
class ItemUnidade : public ItemEntrada {
protected:
    ItemUnidade() {
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE')");
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
        exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO) "
             "VALUES (7, 'CX', 12)");
    }
    // Types the material code and leaves it.
    void material(TF_Nota_Entrada_Detalhe_Item_Novo& t, const char* codigo) {
        // Setting the text only fills the edit; the exit is what looks the material up and fills
        // the item's fields, so both steps are needed in this order.
        t.tela().DBEdit1->setText(codigo);
        t.tela().DBEdit1->exit();
    }
};

} // namespace

TEST_F(ItemUnidade, UnitComboListsTheMaterialsUnitsAndConvertsTheQuantity) {
    // With 10 purchased the goods value asserted below is 20. If it followed the stock quantity it
    // would grow twelvefold when CX is picked.
    itemGravado(10, 2);
    auto& j = janelaItem();
    // The handler has to be registered before Abre, which runs it while the window is up. A
    // failing ASSERT inside it leaves only this lambda, not the whole test.
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui::DbLookupCombo* combo = t.tela().DBLookupComboBox1;
        auto lista = combo->listItems();
        ASSERT_EQ(lista.size(), 2u);
        // The list comes sorted by description, not by code or insertion, so index 0 is CX. The
        // select(0) below depends on this order.
        EXPECT_EQ(lista[0].second, "CAIXA");
        EXPECT_EQ(lista[1].second, "UNIDADE");
        EXPECT_DOUBLE_EQ(t.Qtde_Old, 10);
        EXPECT_EQ(t.UNIDADE_MEDIDA_OLD, "UN");

        // picking from the list converts at once
        ASSERT_TRUE(combo->select(0));
        EXPECT_EQ(campo("CODIGO_UNIDADE_MEDIDA").asString(), "CX");
        EXPECT_DOUBLE_EQ(campo("QUANTIDADE_UND").asFloat(), 120);
        EXPECT_DOUBLE_EQ(campo("VALOR_MERCADORIA").asFloat(), 20);   // the goods value follows the purchase quantity

        // The cases run in sequence on the same item and lean on each other: the disabled CX case
        // expects the 10 left by the KG case, and the last one shows that the same unit gives 10 x
        // 12 = 120 once the combo is enabled.
        struct Caso {
            const char* unidade;
            bool habilitado;
            double estoque;
        } casos[] = {
            {"UN", true, 10},
            {"KG", true, 10},    // a unit without conversion converts one to one
            {"CX", false, 10},   // a disabled combo recomputes nothing
            {"CX", true, 120},
        };
        for (const Caso& c : casos) {
            combo->setEnabled(c.habilitado);
            // Writing the field does not convert by itself, as the disabled case shows; the exit
            // below does.
            campo("CODIGO_UNIDADE_MEDIDA").setString(c.unidade);
            combo->exit();
            EXPECT_DOUBLE_EQ(campo("QUANTIDADE_UND").asFloat(), c.estoque) << c.unidade << " " << c.habilitado;
        }
        // every key recomputes as well
        campo("CODIGO_UNIDADE_MEDIDA").setString("UN");
        int tecla = 40;
        // The stock quantity still stands at 120 from the last case, so the 10 can only come from
        // the key event, without any exit.
        combo->onKeyUp(tecla, {});
        EXPECT_DOUBLE_EQ(campo("QUANTIDADE_UND").asFloat(), 10);
        t.B_GravaClick();
    });
    // False goes with an item already stored, as itemGravado leaves it; the tests that start
    // without one pass true.
    j.Abre(*itens, false);
    // the stock quantity is the invoice window's to set; here the purchase quantity is saved
    EXPECT_EQ(texto("SELECT CODIGO_UNIDADE_MEDIDA || '/' || QUANTIDADE_UND FROM KALDO_MAT.ITEM_ENTRADA"), "UN/10");
}

TEST_F(ItemUnidade, ImportedInvoiceLeavesTheUnitComboEditable) {
    itemGravado();
    auto& j = janelaItem();
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1");
    // The flag is written after janelaItem() has set up the header query, so without the refresh
    // the window would still see an invoice that is not imported.
    b->Q_Nota_Entrada->refresh();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_TRUE(t.tela().DBLookupComboBox1->enabled());
        EXPECT_FALSE(t.tela().DBLookupComboBox1->readOnly());
        // This edit being locked proves that the import restrictions are in force, so the open
        // unit combo above is a real exemption and not a window that locked nothing.
        EXPECT_TRUE(t.tela().DBEdit13->readOnly());
        t.B_SairClick();
    });
    ui.answerWhen("Dados alterados", ui::Result_No);
    j.Abre(*itens, false);
}

TEST_F(ItemUnidade, MaterialExitTakesThePurchaseUnitAndTheAutomaticCostDiscount) {
    // The loop below only updates this row, so it must exist first; otherwise the updates would
    // touch nothing and no case would find a discount.
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA) VALUES (1)");
    struct Caso {
        const char* nome;
        int automatico, substituicao;
        bool produto, unidadePadrao;
        // An empty optional means the field must stay null, which is not the same as the 0.0 that
        // the substitution case expects to be written.
        std::optional<double> desconto;
        const char* unidade;
    } casos[] = {
        {"automatic discount", 1, 0, true, false, 5.5, "UN"},
        {"PIS/COFINS substitution takes none", 1, 1, true, true, 0.0, "CX"},
        {"no automatic discount", 0, 0, true, false, std::nullopt, "UN"},
        {"no product in the material's unit", 1, 0, false, true, std::nullopt, "CX"},
    };
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            // Every case starts without a product, both for the case that wants none and because
            // the others insert the same key 70 again.
            exec("DELETE FROM KALDO_VEN.PRODUTO");
            exec("UPDATE KALDO_MAT.PARAMETRO_MATERIAIS SET DESCONTO_AUTOMATICO_CUSTO = :a, "
                 "PERCENTUAL_DESCONTO_CUSTO = 5.5",
                 binds({{"a", Value(c.automatico)}}));
            if (c.produto)
                exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, "
                     "SUBSTITUICAO_PIS_COFINS) VALUES (70, 7, 'UN', :s)",
                     binds({{"s", Value(c.substituicao)}}));
            // Marks CX as the default unit, or no unit at all. With the mark the exit takes CX as
            // purchase unit; without it the item falls back to UN.
            exec("UPDATE KALDO_MAT.CONVERSAO_UNIDADE SET UNIDADE_DEFAULT = CASE WHEN UNIDADE_MEDIDA_CONVERSAO = 'CX' "
                 "THEN :p ELSE 0 END",
                 binds({{"p", Value(c.unidadePadrao ? 1 : 0)}}));
            campo("PERCENTUAL_DESCONTO").clear();
            // The exit only fills an empty unit, as the end of this test shows, so a unit left
            // over from the previous case would hide what this case chooses.
            campo("CODIGO_UNIDADE_MEDIDA").clear();
            // Closed so that the exit has to load the unit list again; the record count below then
            // proves that both units came back.
            t.tela().Q_Unidade->close();
            material(t, "7");
            if (c.desconto)
                EXPECT_DOUBLE_EQ(campo("PERCENTUAL_DESCONTO").asFloat(), *c.desconto) << c.nome;
            else
                EXPECT_TRUE(campo("PERCENTUAL_DESCONTO").isNull()) << c.nome;
            EXPECT_EQ(campo("CODIGO_UNIDADE_MEDIDA").asString(), c.unidade) << c.nome;
            EXPECT_EQ(t.tela().Q_Unidade->recordCount(), 2) << c.nome;
        }
        // a unit already chosen stays
        campo("CODIGO_UNIDADE_MEDIDA").setString("UN");
        // CX is still the marked default from the last case, so UN surviving this exit shows that
        // the default never replaces a choice.
        material(t, "7");
        EXPECT_EQ(campo("CODIGO_UNIDADE_MEDIDA").asString(), "UN");
        t.B_GravaClick();
    });
    j.Abre(*itens, true);
    // The last case left the discount null, and null must also reach the table: it reads back as
    // an empty text, where a written zero would not.
    EXPECT_EQ(texto("SELECT PERCENTUAL_DESCONTO FROM KALDO_MAT.ITEM_ENTRADA"), "");
}

TEST_F(ItemUnidade, WarehouseOfTheCompanyElseTheFirstActiveStock) {
    // Warehouse 4 belongs to company 1, the invoice's, and 5 to company 2. Material 9 names 5 as
    // its own, which forces the search through the stock rows.
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (4, 'PECAS', 1)");
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (5, 'FILIAL', 2)");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, "
         "SITUACAO) VALUES (9, 'ROLHA', 'UN', 5, 'D')");
    // Each row tests one reason to be passed over: 5 is active but of another company, 3 is
    // inactive although it has the lowest code. That leaves 4.
    for (const char* s : {"(5, 9, 1)", "(4, 9, 1)", "(3, 9, 0)"})
        exec(std::string("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES ") + s);
    struct Caso {
        const char* material;
        int almoxarifado;
    } casos[] = {
        {"7", 3},   // the material's own warehouse, of the invoice's company
        {"9", 4},   // another company's: the company's first active stock
    };
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            material(t, c.material);
            // Both cases use the same open item, so the second one also shows that a new material
            // replaces the warehouse 3 set by the first.
            EXPECT_EQ(campo("CODIGO_ALMOXARIFADO").asInteger(), c.almoxarifado) << c.material;
        }
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
}

TEST_F(ItemUnidade, ParaguayTakesTheMaterialsVatParametersOrWarns) {
    exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = 5860");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA) "
         "VALUES (1101, 'COMPRA', 'DE')");
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
         "VALUES ('10', 'GRAVADA', 1)");
    // The names change on the way to the item: IVA_CODIGO_CFOP fills CODIGO_NATUREZA_OPERACAO,
    // IVA_RUBRO fills CODIGO_SITUACAO_TRIBUTARIA and IVA_ALIQUOTA fills ICMS. Only IVA_INCISO and
    // IVA_CAIXA keep theirs.
    exec("UPDATE KALDO_MAT.MATERIAL SET IVA_CODIGO_CFOP = 1101, IVA_RUBRO = '10', IVA_INCISO = 'A', IVA_CAIXA = '22', "
         "IVA_ALIQUOTA = 10 WHERE CODIGO_MATERIAL = 7");
    // one parameter missing is no parameters at all
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, "
         "SITUACAO, IVA_CODIGO_CFOP, IVA_RUBRO, IVA_INCISO, IVA_ALIQUOTA) VALUES (9, 'ROLHA', 'UN', 3, 'D', 1101, '10', "
         "'A', 10)");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (3, 9, 1)");
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        material(t, "7");
        EXPECT_EQ(campo("CODIGO_NATUREZA_OPERACAO").asInteger(), 1101);
        EXPECT_EQ(campo("CODIGO_SITUACAO_TRIBUTARIA").asString(), "10");
        EXPECT_EQ(campo("IVA_INCISO").asString(), "A");
        EXPECT_EQ(campo("IVA_CAIXA").asString(), "22");
        EXPECT_DOUBLE_EQ(campo("ICMS").asFloat(), 10);
        // The tax fields are closed once the material has supplied them. The list's type is
        // spelled out so that pointers to different control classes convert to ui::Control*; a
        // bare braced list needs elements of a single type.
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 t.tela().DBEdit18, t.tela().b_cfop, t.tela().DBEditRubro, t.tela().B_Rubro, t.tela().DBEditInciso,
                 t.tela().DBEditCasilla, t.tela().DBEditBaseIVA, t.tela().DBEditAliquotaIVA, t.tela().DBEditImpostoIVA})
            EXPECT_FALSE(c->enabled()) << c->name();

        // without parameters the exit warns and goes on to the warehouse
        ui.answerNext("ATENÇÃO! \rO Produto informado 9 - ROLHA\r não possui Parametros IVA cadastrado para o mesmo! "
                      "Por favor, verifique!",
                      ui::Result_OK);
        // Material 9 has every VAT parameter except IVA_CAIXA, and that one gap is enough for the
        // warning.
        material(t, "9");
        EXPECT_EQ(campo("CODIGO_ALMOXARIFADO").asInteger(), 3);
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
    // An unused answer would still be queued here, so this proves that the warning and the closing
    // question were really shown.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ItemUnidade, OccurrenceReportNamesTheItemAfterItsProduct) {
    // Three different names compete for the item: the export one, the billing one and the
    // material's own, CAIXA PAPELAO. Which one wins tells which rows were found.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, "
         "DESCRICAO_FATURAMENTO, DESCRICAO_EXPORTACAO) VALUES (70, 7, 'UN', 'CAIXA FATURADA', 'EXPORT BOX')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (9, 900, 500)");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA, "
         "SEQUENCIAL_PRODUTO) VALUES (1, 1, 70)");
    struct Caso {
        bool boletim, container;
        const char* nome;
    } casos[] = {
        {true, true, "EXPORT BOX"},
        {true, false, "CAIXA FATURADA"},
        {false, false, "CAIXA PAPELAO"},
    };
    // Called for the state it sets up; its window is not used, because each case builds its own
    // over the same *b and *itens.
    janelaItem();
    for (const Caso& c : casos) {
        exec("DELETE FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV");
        exec("DELETE FROM KALDO_VEN.CONTAINER_PRODUTO");
        if (c.boletim)
            exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
                 "SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 500, 'I', 1)");
        // The container row of the first case survives into the second, where only the product
        // line has been deleted. That is enough to fall back from EXPORT BOX to CAIXA FATURADA:
        // the product must be in the container, not just the order.
        if (c.container) {
            exec("DELETE FROM KALDO_VEN.CONTAINER");
            exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO) VALUES (1, 500)");
            exec("INSERT INTO KALDO_VEN.CONTAINER_PRODUTO (ID_CONTAINER, SEQUENCIAL_PRODUTO) VALUES (1, 70)");
        }
        // A new detail window for each case, so that its report query is opened after this case's
        // rows are in place.
        auto detalhe = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        data::Query* bo = detalhe->tela().Q_BO;
        // The parameter must be set before the open. In the last case the query opens empty, and
        // the material's own name is kept.
        bo->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(Value(1));
        bo->open();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            material(t, "7");
            EXPECT_EQ(campo("NOME_MATERIAL").asString(), c.nome);
            ui.answerNext("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        JanelaItemNotaEntrada(*detalhe, b->Q_ConfigKaldo).Abre(*itens, true);
    }
}

TEST_F(ItemUnidade, FailureWhileApplyingARuleIsShownAndClearsTheRuleFields) {
    codigosRegraIcms();
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    // The three rule lookups are replaced by lambdas that ignore their arguments and return fixed
    // rules, so the failure under test comes from writing a rule to the item and not from finding
    // it.
    RegrasImpostoEntrada regras;
    regras.icms = [](int, const std::string&, const std::string&, int, int, int, rtl::DateTime) { return regraIcms(); };
    regras.ipi = [](int, int, int, rtl::DateTime) {
        // All 14 positions start as null and only the ones assigned below carry a value; the
        // applying code reads them by index, so the positions matter.
        TRetornaRegra r(14, Value());
        r[0] = Value(21), r[5] = Value("00"), r[6] = Value(5.0), r[12] = Value("1");
        return r;
    };
    regras.pisCofins = [](int, int, int, int, rtl::DateTime) {
        TRetornaRegra r(19, Value());
        r[0] = Value(31), r[8] = Value("50"), r[9] = Value(1.65), r[10] = Value(7.6), r[17] = Value("1");
        return r;
    };
    struct Caso {
        const char* campoRecusado;
        const char* mensagem;
    } casos[] = {
        {"CREDITA_ICMS", "Ocorreu um erro ao buscar as Regras de Impostos de ICMS para entrada desse produto: \rrecusado"},
        {"CREDITA_IPI", "Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: \rrecusado"},
        {"CREDITA_PIS",
         "Ocorreu um erro ao buscar as Regras de impostos de PIS/COFINS para entrada desse produto: \rrecusado"},
    };
    auto& j = janelaItem("A", regras);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            // Lifts the previous case's refusal first. Otherwise CREDITA_ICMS would still fail in
            // the second case and the ICMS message would appear instead of the IPI one.
            for (const char* n : {"CREDITA_ICMS", "CREDITA_IPI", "CREDITA_PIS"}) campo(n).onValidate = nullptr;
            // Throwing from the validation makes the assignment of the rule's value fail midway;
            // the text recusado then has to appear after the \r of the message.
            campo(c.campoRecusado).onValidate = [](data::Field&) { throw rtl::Exception("recusado"); };
            ui.answerNext(c.mensagem, ui::Result_OK);
            // Typed outside the material() helper so that EXPECT_THROW covers the exit alone.
            t.tela().DBEdit1->setText("7");
            EXPECT_THROW(t.tela().DBEdit1->exit(), rtl::Abort) << c.campoRecusado;
            // the ICMS rule applied before the failure is cleared as well
            EXPECT_TRUE(campo("CODIGO_NATUREZA_OPERACAO").isNull()) << c.campoRecusado;
            EXPECT_TRUE(campo("ICMS").isNull()) << c.campoRecusado;
            EXPECT_FALSE(t.tela().DBEdit18->enabled()) << c.campoRecusado;
            EXPECT_FALSE(t.tela().DBEdit53->enabled()) << c.campoRecusado;
        }
        // The loop lifts a refusal only at the start of the next case, so the last one is still
        // set here.
        campo("CREDITA_PIS").onValidate = nullptr;
        ui.answerNext("Dados alterados", ui::Result_No);
        t.B_SairClick();
    });
    j.Abre(*itens, true);
    EXPECT_TRUE(ui.scriptDone());
}
