/*
 * Seeds the rows an invoice item window needs, then opens that window over a real search result
 * instead of a hand-built dataset. The constructor inserts the master data; janelaItem() adds the
 * invoice, runs the browser's search, opens the item query and builds the window on the browser's
 * current row. Tests then type through digita() and read the outcome through campo(), which looks
 * at the same item query. Item rows have to be stored before janelaItem() opens that query.
 */
#pragma once
// The purchase-invoice item window over the browser's invoice 101, with a material 7 in
// warehouse 3 and the IPI and PIS/COFINS codes the tests use.
#include <memory>

#include "platform/data/Field.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/purchases/Fixture.h"

using data::Value;

class ItemEntrada : public Compras {
protected:
    ItemEntrada() {
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, "
             "SITUACAO, TIPO_MATERIAL, ID_CLASSIFICACAO_FISCAL) VALUES (7, 'CAIXA PAPELAO', 'UN', 3, 'D', 'M', 40)");
        // Material 8 differs from 7 on purpose: situation 'B' instead of 'D', and no warehouse,
        // type or fiscal classification.
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, SITUACAO) "
             "VALUES (8, 'FITA ADESIVA', 'UN', 'B')");
        exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (3, 'INSUMOS', 1)");
        exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (3, 7, 1)");
        exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO) "
             "VALUES (7, 'UN', 1)");
        exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES (40, '4819.10.00')");
        // There is no WHERE, so this changes the categories that already exist at this point; one
        // inserted later keeps its own flag.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ESTOQUE = 1");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, OPERACAO, "
             "CODIGO_TIPO_TRIBUTACAO) VALUES ('00', 'ENTRADA TRIBUTADA', 'E', 1)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, DESCRICAO, OPERACAO, "
             "CODIGO_TIPO_TRIBUTACAO, INCIDE_CUSTO_MEDIO) VALUES ('50', 'CREDITO', 'E', 1, 1)");
    }

    // The browser on invoice 101 (situation `situacao`) and the item window over it.
    TF_Nota_Entrada_Detalhe_Item_Novo& janelaItem(const std::string& situacao = "A", RegrasImpostoEntrada regras = {}) {
        // 1 is the key that the item query filters on, while 101 is the number the browser is
        // searched by.
        nota(1, 101, situacao);
        browser();
        // The boxes are ticked before the search runs, and locate() then puts the cursor on 101
        // before the window is built over that query. EXPECT is used because a fatal ASSERT cannot
        // appear in a function that returns a value.
        for (ui::CheckBox* c : {b->tela().CkbFechadas, b->tela().CkbAdvertencia}) c->setChecked(true);
        b->btnLocalizaClick();
        EXPECT_TRUE(b->Q_Nota_Entrada->locate("NOTA_ENTRADA", Value(101)));
        itens = std::make_unique<data::Query>();
        // The left joins keep an item whose material or warehouse has no match, leaving its name
        // null.
        itens->sql = {"SELECT I.*, M.DESCRICAO NOME_MATERIAL, A.DESCRICAO NOME_ALMOXARIFADO",
                      "  FROM KALDO_MAT.ITEM_ENTRADA I",
                      "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
                      "  LEFT JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO",
                      " WHERE I.SEQUENCIAL_NOTA_ENTRADA = 1 ORDER BY I.SEQUENCIAL_ITEM_ENTRADA"};
        itens->open();
        w = std::make_unique<TF_Nota_Entrada_Detalhe_Item_Novo>(nullptr, *b->Q_Nota_Entrada, b->Q_ConfigKaldo,
                                                                std::move(regras));
        return *w;
    }
    // Stores item 5 of invoice 1. The same quantity goes into both quantity columns, which agrees
    // with the conversion factor of 1 seeded for 'UN'. With the defaults the goods value is 10 *
    // 2.5 = 25.
    void itemGravado(double quantidade = 10, double unitario = 2.5) {
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, "
             "CODIGO_UNIDADE_MEDIDA, UTILIZA_LOTE_VALIDADE) VALUES (5, 1, 7, 3, :q, :q, :u, :q * :u, 'UN', 'N')",
             binds({{"q", Value(quantidade)}, {"u", Value(unitario)}}));
    }
    // Types into a data-aware edit as the user does: enter, text, leave.
    static void digita(ui::DbEdit* e, const std::string& texto) {
        if (e->onEnter) e->onEnter();
        e->setText(texto);
        e->exit();
    }
    // Needs janelaItem() first, since itens is null until then. The reference is to the live
    // field, so setting it changes the record being edited.
    data::Field& campo(const char* nome) { return itens->fieldByName(nome); }
    // The CFOP and ICMS situation of regraIcms() (when missing), which the exits of their edits check.
    void codigosRegraIcms() {
        // The NOT EXISTS guards let a test call this more than once, or after inserting the codes
        // itself. The two credit guards look only at nature 1102, so an existing row with another
        // base or type is kept and nothing is added.
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) "
             "SELECT 1102, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E' FROM DUAL WHERE NOT EXISTS "
             "(SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 1102)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
             "SELECT '000', 'TRIBUTADA INTEGRALMENTE', 1 FROM DUAL WHERE NOT EXISTS "
             "(SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = '000')");
        // the CFOP exit needs the credit base and type the nature allows
        exec("INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP (CODIGO_BASE_CREDITO, CODIGO_NATUREZA_OPERACAO) "
             "SELECT 1, 1102 FROM DUAL WHERE NOT EXISTS "
             "(SELECT 1 FROM KALDO_FIS.BASE_CREDITO_CFOP WHERE CODIGO_NATUREZA_OPERACAO = 1102)");
        exec("INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP (CODIGO_TIPO_CREDITO, CODIGO_NATUREZA_OPERACAO) "
             "SELECT 101, 1102 FROM DUAL WHERE NOT EXISTS "
             "(SELECT 1 FROM KALDO_FIS.TIPO_CREDITO_CFOP WHERE CODIGO_NATUREZA_OPERACAO = 1102)");
    }

    // Declared before w so that it is destroyed after it: the window goes first, then the query it
    // was opened on.
    std::unique_ptr<data::Query> itens;
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Novo> w;
};

// A rule result of 28 positions in which those not set here keep a default Value. Positions 8 and
// 9 hold 1102 and '000', the codes codigosRegraIcms() inserts, so change both places together.
inline TRetornaRegra regraIcms() {
    TRetornaRegra r(28, Value());
    r[0] = Value(11), r[8] = Value(1102), r[9] = Value("000"), r[10] = Value(18.0), r[22] = Value("1"),
    r[23] = Value("0"), r[24] = Value("0");
    return r;
}

