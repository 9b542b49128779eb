// The item window's material data (entry unit, NCM, composition), the entry-tax rules applied
// through the tax edits' own handlers, the issuer's entity of the rule lookups, the quantity
// exit's aggregate tab, the unit cost of the value exits and the tax observation's rate.
#include <memory>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "framework/routines/SqlTexto.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/purchases/ItemEntradaFixture.h"

using data::Value;

namespace {

class ItemMaterial : public ItemEntrada {
protected:
    ItemMaterial() {
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE')");
        // material 9: another material of warehouse 3, with the IPI in the ICMS base
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, "
             "SITUACAO, TIPO_MATERIAL, ID_CLASSIFICACAO_FISCAL, DESTACA_IPI_BASE_CALCULO_ICMS) "
             "VALUES (9, 'ETIQUETA', 'UN', 3, 'D', 'M', 40, 1)");
        exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (3, 9, 1)");
        exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO) "
             "VALUES (9, 'UN', 1)");
    }
    static void material(TF_Nota_Entrada_Detalhe_Item_Novo& t, const char* codigo) {
        t.tela().DBEdit1->setText(codigo);
        t.tela().DBEdit1->exit();
    }
    static void sai(TF_Nota_Entrada_Detalhe_Item_Novo& t, ItemMaterial& f) {
        f.ui.answerWhen("Dados alterados", ui::Result_No);
        t.B_SairClick();
    }
};

// ICMS 18%, IPI 5% and PIS/COFINS 1,65/7,6, each credited; no retained-ST format.
RegrasImpostoEntrada regrasCompletas(int* entidadeIpi = nullptr, int* entidadePis = nullptr) {
    RegrasImpostoEntrada r;
    r.icms = [](int, const std::string&, const std::string&, int, int, int, rtl::DateTime) { return regraIcms(); };
    r.ipi = [entidadeIpi](int, int, int entidade, rtl::DateTime) {
        if (entidadeIpi) *entidadeIpi = entidade;
        TRetornaRegra v(14, Value());
        v[0] = Value(21), v[5] = Value("00"), v[6] = Value(5.0), v[12] = Value("1");
        return v;
    };
    r.pisCofins = [entidadePis](int, int, int, int entidade, rtl::DateTime) {
        if (entidadePis) *entidadePis = entidade;
        TRetornaRegra v(19, Value());
        v[0] = Value(31), v[8] = Value("50"), v[9] = Value(1.65), v[10] = Value(7.6), v[17] = Value("1"),
        v[18] = Value("1");
        return v;
    };
    return r;
}

} // namespace

TEST_F(ItemMaterial, MaterialExitCopiesEntryUnitNcmAndCompositionAndTheyAreSaved) {
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA) VALUES (70, 7, 'UN')");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA) VALUES (71, 7, 'UN')");
    exec("INSERT INTO KALDO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (71, 70, 2)");
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        struct Caso {
            const char* material;
            int destaca, composicao;
            const char* formatoCaixa;
        } casos[] = {{"7", 0, 1, ",0.00"}, {"9", 1, 0, ",0"}};
        for (const Caso& c : casos) {
            material(t, c.material);
            EXPECT_EQ(campo("UNIDADE_ENTRADA").asString(), "UN") << c.material;
            EXPECT_EQ(campo("DESC_UNIDADE_ENTRADA").asString(), "UNIDADE") << c.material;
            EXPECT_EQ(campo("CODIGO_NCM").asString(), "4819.10.00") << c.material;
            EXPECT_EQ(campo("NCM").asString(), "48191000") << c.material;
            EXPECT_EQ(campo("DESTACA_IPI_BASE_CALCULO_ICMS").asInteger(), c.destaca) << c.material;
            EXPECT_EQ(campo("POSSUI_COMPOSICAO").asInteger(), c.composicao) << c.material;
            EXPECT_EQ(campo("QUANTIDADE_CAIXA").displayFormat(), c.formatoCaixa) << c.material;
        }
        digita(t.tela().DBEdit13, "4");
        digita(t.tela().DBEdit3, "2");
        t.B_GravaClick();
    });
    j.Abre(*itens, true);
    EXPECT_EQ(texto("SELECT DESC_UNIDADE_ENTRADA || '/' || NCM || '/' || DESTACA_IPI_BASE_CALCULO_ICMS || '/' || "
                    "POSSUI_COMPOSICAO FROM KALDO_MAT.ITEM_ENTRADA"),
              "UNIDADE/48191000/1/0");
}

// The rule values go through the edits' enter and exit handlers, so the taxes follow them
// at once as if the user had typed the codes and rates.
TEST_F(ItemMaterial, RulesAppliedThroughTheTaxEditsRecomputeTheTaxes) {
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    codigosRegraIcms();
    itemGravado(10, 100);
    auto& j = janelaItem("A", regrasCompletas());
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        bool stAntes = t.tela().CBICMSST->enabled(), formatoAntes = t.tela().DBLCBFormatoICMSST->enabled();
        material(t, "9");
        EXPECT_EQ(t.V_CodigoTipoTributacao, 1);                        // the ICMS situation's exit ran
        EXPECT_DOUBLE_EQ(campo("VALOR_ICMS_NFE").asFloat(), 180);       // the rate's exit recomputed
        EXPECT_DOUBLE_EQ(campo("VALOR_IPI_NFE").asFloat(), 50);
        EXPECT_NEAR(campo("VALOR_PIS_NFE").asFloat(), 16.5, 1e-9);
        EXPECT_NEAR(campo("VALOR_COFINS_NFE").asFloat(), 76, 1e-9);
        for (ui::Control* c : {(ui::Control*)t.tela().DBEdit18, (ui::Control*)t.tela().DBEdit4,
                               (ui::Control*)t.tela().DBEdit5, (ui::Control*)t.tela().DBEdit54,
                               (ui::Control*)t.tela().cbIcms, (ui::Control*)t.tela().cbPis})
            EXPECT_FALSE(c->enabled()) << c->name();
        // a credit column of 0 writes 0 and leaves its box; an empty format leaves the combo
        EXPECT_EQ(campo("CREDITA_ICMS_ST").asInteger(), 0);
        EXPECT_EQ(t.tela().CBICMSST->enabled(), stAntes);
        EXPECT_TRUE(campo("FORMATO_ICMS_ST_RETIDO").isNull());
        EXPECT_EQ(t.tela().DBLCBFormatoICMSST->enabled(), formatoAntes);
        sai(t, *this);
    });
    j.Abre(*itens, false);
}

// The IPI and PIS/COFINS rules are sought with the issuer's entity only after the material's
// checks ran; leaving an unchanged record's material seeks them with entity 0.
TEST_F(ItemMaterial, RulesOfAnUnchangedRecordAreSoughtWithoutTheIssuersEntity) {
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    codigosRegraIcms();
    itemGravado();
    // what the opening would fill in, so the record opens unchanged
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET BASE_CALCULO_ICMS = 25, UTILIZACAO = 'C', ICMS_DIFERIDO = 0, "
         "CREDITA_DIFERENCIAL_ALIQUOTA = 0, VALOR_UNITARIO = 2.5, VALOR_TOTAL = 25, BASE_DIFERENCIAL_ALIQUOTA = 25, "
         "CODIGO_EMPRESA = 1, IMPRIME_OBS_ALIQUOTA_ICMS = 0, IMPRIME_OBS_VALOR_ICMS = 0, "
         "IMPRIME_OBS_BASE_CALCULO_ICMS = 0, IMPRIME_OBS_ALIQUOTA_REDUCAO = 0, IMPRIME_OBS_LIVROS = 0, "
         "ALIQUOTA_DESONERACAO = 0, VALOR_DESONERACAO = 0, LIBERA_VALOR_DESONERACAO = 0");
    int ipi = -1, pis = -1;
    auto& j = janelaItem("A", regrasCompletas(&ipi, &pis));
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ASSERT_FALSE(U_KALDO::RegistroAlterado(&t.ItemAtual()));
        material(t, "7");
        EXPECT_EQ(ipi, 0);
        EXPECT_EQ(pis, 0);
        material(t, "9");
        EXPECT_EQ(ipi, 901);   // supplier 501's entity
        EXPECT_EQ(pis, 901);
        sai(t, *this);
    });
    j.Abre(*itens, false);
}

TEST_F(ItemMaterial, QuantityExitShowsTheAggregateTabForOneUnitOfAnAggregatingCategory) {
    itemGravado();
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        struct Caso {
            const char* operacao;
            const char* quantidade;
            bool agregado;
        } casos[] = {{"A", "1", true}, {"A", "2", false}, {"T", "1", false}, {"A", "1", true}};
        for (const Caso& c : casos) {
            exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OPERACAO_CONTROLE_PATRIMONIAL = :o",
                 binds({{"o", Value(c.operacao)}}));
            t.tela().Q_Categoria->close();
            digita(t.tela().DBEdit13, c.quantidade);
            EXPECT_EQ(t.tela().tsAgregado->tabVisible(), c.agregado) << c.operacao << c.quantidade;
            EXPECT_DOUBLE_EQ(t.qtd_compra_new, campo("QUANTIDADE_CONVERSAO").asFloat());
            EXPECT_DOUBLE_EQ(t.qtd_estoque_new, campo("QUANTIDADE_UND").asFloat());
        }
        sai(t, *this);
    });
    j.Abre(*itens, false);
}

// Every value exit recomputes the unit cost of average costing at once.
TEST_F(ItemMaterial, ValueExitsRecomputeTheUnitCost) {
    itemGravado(10, 2.5);
    auto& j = janelaItem();
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        struct Caso {
            ui::DbEdit* edit;
            const char* valor;
            double custo;
        } casos[] = {
            {t.tela().DBEdit3, "3", 3},      // unit value: 30 of goods
            {t.tela().DBEdit46, "10", 4},    // freight joins the cost
            {t.tela().DBEdit15, "5", 4.5},   // IPI not credited joins it too
            {t.tela().DBEdit12, "10", 4.2},  // 10% off the goods
            {t.tela().DBEdit13, "20", 3.45}, // 54 of goods, 10 of freight, 5 of IPI over 20
        };
        for (const Caso& c : casos) {
            digita(c.edit, c.valor);
            EXPECT_NEAR(campo("VALOR_UNITARIO").asFloat(), c.custo, 1e-9) << c.edit->name();
        }
        // the same unit value again releases nothing but still recomputes the cost
        campo("SITUACAO_TRIBUTARIA_IPI").setString("00");
        t.tela().chkLiberadoIPI->setChecked(true);
        ASSERT_TRUE(t.tela().chkLiberadoIPI->checked());
        campo("VALOR_UNITARIO").setFloat(0);
        digita(t.tela().DBEdit3, "3");
        EXPECT_TRUE(t.tela().chkLiberadoIPI->checked());
        EXPECT_NEAR(campo("VALOR_UNITARIO").asFloat(), 3.45, 1e-9);
        sai(t, *this);
    });
    j.Abre(*itens, false);
}

TEST_F(ItemMaterial, ObservationRateOfTheCompanyOrOfNoCompany) {
    auto obs = [this](int seq, const char* natureza, int tipo, const Value& empresa, double aliquota) {
        exec("INSERT INTO KALDO_MAT.OBSERVACAO_IMPOSTO (SEQUENCIAL_OBSERVACAO_IMPOSTO, SEQUENCIAL_NATUREZA_OPERACAO, "
             "CODIGO_TIPO_IMPOSTO, CODIGO_EMPRESA, ALIQUOTA) VALUES (:s, :n, :t, :e, :a)",
             binds({{"s", seq}, {"n", Value(natureza)}, {"t", tipo}, {"e", empresa}, {"a", aliquota}}));
    };
    obs(1, "1102", 5, Value(1), 1.65);
    obs(2, "1102", 6, Value(), 7.6);
    obs(3, "1556", 5, Value(2), 3);
    auto& j = janelaItem();
    struct Caso {
        double empresa, natureza, tipo, aliquota;
    } casos[] = {{1, 1102, 5, 1.65}, {1, 1102, 6, 7.6}, {1, 1556, 5, 0}, {2, 1556, 5, 3}, {1, 2102, 5, 0}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(j.BuscaAliquotaObservacaoImposto(c.empresa, c.natureza, c.tipo), c.aliquota)
            << c.empresa << "/" << c.natureza << "/" << c.tipo;
}
