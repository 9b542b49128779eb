// The item's unit cost over the complement chain and as the older supplier import books it,
// the lot list's transfers, product search and keys, and the additions' keys.
#include <gtest/gtest.h>

#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/CalculosItemEntrada.h"
#include "tests/purchases/ItemEntradaFixture.h"

// Works out what an invoice item costs per unit, first through the plain cost functions and then
// through the item window. The window tests share one path: the fixture stores an invoice and its
// item, a helper registers steps for the modal window, and Abre opens it on the item. The steps
// change fields or press keys and leave without saving, so what the database shows afterwards was
// written by the setup or during the steps. LoteItem and AdicaoItem add lots and import additions
// to the stored item.
TEST(CustoItemImportacao, GoodsBeforeTheItemDiscountAndTheShareCutToCents) {
    // 0.29 * 100 is 28.999999999999996 in binary, so a bare cut would give 0.28; that row demands
    // that the residue be absorbed. 2.675 must still drop to 2.67, and -1.234 goes toward zero,
    // where a floor would give -1.24.
    struct Corte {
        double x, r;
    } cortes[] = {{50.0, 50}, {33.339, 33.33}, {0.29, 0.29}, {2.675, 2.67}, {-1.234, -1.23}};
    for (const Corte& c : cortes) EXPECT_DOUBLE_EQ(purchases::TruncaDuasCasas(c.x), c.r) << c.x;

    // First row: 90 of 200 is 45 %, so 90 - 9 + 18 = 99; the import rule adds the item discount
    // back, takes 100 of 200, and gets 100 - 10 + 20 = 110. In the credits row 8.10 is 10 % of 90
    // - 9, and the sums end at 72.90 and 81.
    struct Caso {
        const char* nome;
        purchases::LinhaCusto l;
        double custo, importacao;
    } casos[] = {
        // share 45 % of the net goods, 50 % of the goods before the item discount
        {"item discount",
         {.mercadoria = 90, .descontoItem = 10, .totalProdutosNota = 200, .descontosNota = 20, .despesasNota = 40},
         90 - 9 + 18, 100 - 10 + 20},
        // the ICMS credit on the goods before the discount; the IPI credit on the net goods
        {"ICMS and IPI credits",
         {.mercadoria = 90, .descontoItem = 10, .valorIpi = 9, .ipi = 10, .icms = 10, .creditaIpi = true,
          .creditaIcms = true, .totalProdutosNota = 200, .descontosNota = 20},
         90 + 9 - 9 - 8.10 - 9, 100 + 9 - 9 - 9 - 10},
        // a third of the products: 1000.00 of the expenses, 999.90 with the share cut to 33.33
        {"share cut", {.mercadoria = 100, .totalProdutosNota = 300, .despesasNota = 3000}, 1100, 1099.90},
        {"no products total: nothing prorated", {.mercadoria = 100, .descontoItem = 5, .despesasNota = 3000}, 100, 105},
    };
    for (const Caso& c : casos) {
        EXPECT_NEAR(purchases::CustoItemNota(c.l), c.custo, 1e-9) << c.nome;
        EXPECT_NEAR(purchases::CustoItemNotaImportacao(c.l), c.importacao, 1e-9) << c.nome;
    }
}

namespace {

// Invoice 101 (sequence 1, the browser's) and its item 5 of material 7; other invoices of
// supplier 501 around it.
class CustoItem : public ItemEntrada {
protected:
    // Invoice `seq` numbered `numero`, complementing invoice number `origem` (0: none).
    void outra(int seq, int numero, int origem, double totalProdutos = 0, double despesas = 0) {
        // The extra columns and their values travel as two strings that must keep the same order
        // and number. An origin of 0 writes NULL for both the complemented number and its series,
        // which makes the invoice the start of a chain.
        nota(seq, numero, "A", "2024-06-10",
             ", NOTA_COMPLEMENTO, SERIE_COMPLEMENTO, TOTAL_PRODUTOS, DESPESAS_ACESSORIAS",
             origem ? ", " + std::to_string(origem) + ", '1', " + std::to_string(totalProdutos) + ", " +
                          std::to_string(despesas)
                    : ", NULL, NULL, " + std::to_string(totalProdutos) + ", " + std::to_string(despesas));
    }
    // The 9999 stored as the invoice total agrees with no invoice here, so a cost prorated by it
    // would show: 80 of expenses * 400 / 9999 is about 3.20, where the chain test expects 40.
    void itemDe(int item, int nota, int material, double quantidade, double mercadoria) {
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE_UND, VALOR_MERCADORIA, TOTAL_PRODUTOS_NOTA) VALUES (:i, :n, :m, 1, :q, :v, 9999)",
             binds({{"i", Value(item)}, {"n", Value(nota)}, {"m", Value(material)}, {"q", Value(quantidade)},
                    {"v", Value(mercadoria)}}));
    }
    // Opens item 5, with `cabecalho` run on invoice 101 first, runs `passos` and leaves without saving.
    void naJanela(const std::string& cabecalho, const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        // The window is created before `cabecalho` changes the stored invoice, so the invoice
        // dataset has to be refreshed; otherwise the cost would be worked out from the old header.
        auto& j = janelaItem();
        if (!cabecalho.empty()) {
            exec(cabecalho);
            b->Q_Nota_Entrada->refresh();
        }
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
    }
    // A missing value reads as 0 here, so a test that must tell NULL from zero has to call isNull
    // on the field itself.
    double n(const char* c) { return campo(c).isNull() ? 0 : campo(c).asFloat(); }
    void item(double quantidade, double mercadoria, double descontoItem = 0) {
        campo("QUANTIDADE_UND").setFloat(quantidade);
        campo("VALOR_MERCADORIA").setFloat(mercadoria);
        campo("VALOR_DESCONTO_ITEM").setFloat(descontoItem);
    }
};

} // namespace

// Item 5 has a value but no quantity, so the divisor must come from an earlier invoice. 99 holds
// just material 8 and adds nothing; 100 adds 400 and its share of the expenses, 80 * 400 / 800 =
// 40, and lends its 4 units: 490 / 4 = 122.50.
TEST_F(CustoItem, ChainWhoseFirstInvoiceLacksTheMaterialTakesTheLatestQuantityCosted) {
    // 99 (another material only) <- 100 (4 units at 400, half of its products, 80 of expenses) <- 101 (value 50)
    outra(3, 99, 0);
    itemDe(7, 3, 8, 20, 2000);
    outra(4, 100, 99, 800, 80);
    itemDe(6, 4, 7, 4, 400);   // its stored invoice total is not the invoice's
    itemGravado(0, 0);
    naJanela("UPDATE KALDO_MAT.NOTA_ENTRADA SET NOTA_COMPLEMENTO = 100, SERIE_COMPLEMENTO = '1' "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = 1",
             [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
                 item(0, 50);
                 t.Valor_Unitario();
                 EXPECT_NEAR(n("VALOR_UNITARIO"), (50 + 400 + 40) / 4.0, 1e-9);
             });
}

// Without a stop the walk would circle between 100 and 101 for good. Both invoices count once: 50
// + 1000 over the 10 units of invoice 100 gives 105, where taking the 50 a second time would give
// 110.
TEST_F(CustoItem, ComplementReferencesThatLoopBackEndTheWalk) {
    // 100 complements 101 and 101 complements 100
    outra(3, 100, 101);
    itemDe(6, 3, 7, 10, 1000);
    itemGravado(0, 0);
    naJanela("UPDATE KALDO_MAT.NOTA_ENTRADA SET NOTA_COMPLEMENTO = 100, SERIE_COMPLEMENTO = '1' "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = 1",
             [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
                 item(0, 50);
                 t.Valor_Unitario();
                 EXPECT_NEAR(n("VALOR_UNITARIO"), 105, 1e-9);
             });
}

// The ordinary rule takes 90 less 90 / 200 of the discount of 20, which is 81, or 40.50 a unit.
// The import rule takes 100 less 100 / 200 of it, which is 90, or 45 a unit. The freight of 7 is
// copied to the item but enters neither figure.
TEST_F(CustoItem, ImportVariantCostsTheGoodsBeforeTheItemDiscount) {
    itemGravado(2, 50);
    naJanela("UPDATE KALDO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 200, DESCONTOS = 20, FRETE = 7",
             [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
                 item(2, 90, 10);
                 t.Valor_Unitario();
                 EXPECT_NEAR(n("VALOR_UNITARIO"), (90 - 9) / 2.0, 1e-9);
                 EXPECT_EQ(n("TOTAL_PRODUTOS_NOTA"), 200);
                 EXPECT_EQ(n("DESCONTOS_NOTA"), 20);
                 EXPECT_EQ(n("FRETE_NOTA"), 7);
                 t.Valor_Unitario_Importacao();
                 EXPECT_NEAR(n("VALOR_UNITARIO"), (100 - 10) / 2.0, 1e-9);
                 EXPECT_NEAR(t.Custo_medio_unit_old, 40.5, 1e-9);
                 EXPECT_NEAR(t.Custo_medio_unit_new, 45, 1e-9);
             });
}

// The item starts with totals of 5 and 3, so a field skipped by the copy would still show them.
// The NULL discount must erase the 5, and the freight of 0 must replace the 3 with a real zero,
// not with NULL.
TEST_F(CustoItem, HeaderTotalsAreCopiedAsTheyStandAMissingOneAsMissing) {
    itemGravado(2, 50);
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET DESCONTOS_NOTA = 5, FRETE_NOTA = 3");
    naJanela("UPDATE KALDO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 200, DESCONTOS = NULL, FRETE = 0",
             [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
                 t.Valor_Unitario();
                 EXPECT_EQ(n("TOTAL_PRODUTOS_NOTA"), 200);
                 EXPECT_TRUE(campo("DESCONTOS_NOTA").isNull());
                 EXPECT_FALSE(campo("FRETE_NOTA").isNull());
                 EXPECT_EQ(n("FRETE_NOTA"), 0);
             });
}

// The depreciation base becomes the unit cost less the CIAP base: 3300 / 3 = 1100, less 100, is
// 1000. With goods of 0 the same subtraction would give -100, so the base must stay at the 700 set
// just before.
TEST_F(CustoItem, PositiveCostRenewsTheAssetsDepreciationBaseAndZeroLeavesIt) {
    itemGravado(3, 1000);
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_EMPRESA = 1, VALOR_UNITARIO = 1000");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, OPERACAO_CONTROLE_PATRIMONIAL = 'A'");
    naJanela("", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        campo("VALOR_BASE_CIAP_BEM").setFloat(100);
        campo("VALOR_BASE_DEPRECIACAO_BEM").setFloat(700);
        item(3, 3300);
        t.Valor_Unitario();
        EXPECT_NEAR(n("VALOR_UNITARIO"), 1100, 1e-9);
        EXPECT_NEAR(n("VALOR_BASE_DEPRECIACAO_BEM"), 1000, 1e-9);
        campo("VALOR_BASE_DEPRECIACAO_BEM").setFloat(700);
        item(3, 0);
        t.Valor_Unitario();
        EXPECT_EQ(n("VALOR_UNITARIO"), 0);
        EXPECT_NEAR(n("VALOR_BASE_DEPRECIACAO_BEM"), 700, 1e-9);
    });
}

namespace {

// Item 5 of 24 units of material 7, with lots; products by the unit (60) and by the box of 12 (61).
class LoteItem : public ItemEntrada {
protected:
    LoteItem() {
        exec("UPDATE KALDO_MAT.MATERIAL SET UTILIZA_LOTE_VALIDADE = 'S' WHERE CODIGO_MATERIAL = 7");
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE'), "
             "('CX', 'CAIXA')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
             "CODIGO_UNIDADE_MEDIDA, QUANTIDADE_CAIXA) VALUES (60, '7001', 'CAIXA PAPELAO UN', 7, 'UN', 1), "
             "(61, '7012', 'CAIXA PAPELAO CX12', 7, 'CX', 12)");
        itemGravado(24, 2);
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET UTILIZA_LOTE_VALIDADE = 'S'");
    }
    // The window on the lot tab of an invoice of origin `origem`.
    void naAba(const char* origem, const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos) {
        // The origin is stored and the invoice refreshed before the window opens, because the lot
        // buttons depend on it: with R adding is off, with M it is on.
        auto& j = janelaItem();
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ORIGEM = :o", binds({{"o", Value(origem)}}));
        b->Q_Nota_Entrada->refresh();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            t.tela().PageControl1->setActivePage(t.tela().TabLoteValidade);
            t.PageControl1Change();
            passos(t);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        // Clearing up here lets one test call naAba twice with different origins. The lots are not
        // deleted, which is why the second opening in the key test finds the lot left by the
        // first.
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
};

} // namespace

// Lot 900 belongs to item 99 with 5 boxes, and the transfer passes 1 of them to item 5. The list
// must show that 1, and the total converts it by the pack: 1 * 12 + 12 * 1 = 24. The lot's own
// quantity would give 5 * 12 + 12 = 72.
TEST_F(LoteItem, TransferredLotsShowAndCountWithTheTransfersQuantity) {
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_PRODUTO, "
         "QUANTIDADE, NUMERO_LOTE_FABRICA) VALUES (900, 99, 61, 5, 'T1'), (901, 5, 60, 12, 'P1')");
    exec("INSERT INTO KALDO_MAT.LOTE_VALIDADE_TRANSFERENCIA (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) "
         "VALUES (900, 5, 1)");
    naAba("M", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        data::Query& l = *t.tela().Q_LoteValidade;
        ASSERT_EQ(l.recordCount(), 2);
        l.first();
        EXPECT_EQ(l.fieldByName("NUMERO_LOTE_FABRICA").asString(), "T1");
        EXPECT_EQ(l.fieldByName("QUANTIDADE").asFloat(), 1);
        EXPECT_EQ(l.fieldByName("CODIGO_PRODUTO").asString(), "7012");
        // a box of 12 and 12 units: the item's 24
        EXPECT_EQ(t.tela().Q_TotalLote->fieldByName("QUANTIDADE").asFloat(), 24);
    });
    EXPECT_TRUE(ui.scriptDone());
}

// With the buttons off neither key may act; with them on, Ctrl+Delete asks and Insert opens the
// product search. The one lot survives both rounds because the deletion is answered No and the
// search is cancelled.
TEST_F(LoteItem, GridKeysActOnlyWithTheirButtonsAndTheSearchFiltersByDescription) {
    // the lot generated on the first opening made whole, so the window may close
    auto completa = [&] { exec("UPDATE KALDO_MAT.LOTE_VALIDADE SET QUANTIDADE = 24"); };
    // a returned invoice: adding and deleting are off, so are their keys
    naAba("R", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ASSERT_FALSE(t.tela().b_AdicionaLote->enabled());
        t.tela().DBGrid2->setFocus();
        t.sendKey(ui::key::Insert);
        t.sendKey(ui::key::Delete, ui::ssCtrl);
        completa();
    });
    for (const std::string& m : ui.messageTexts()) EXPECT_NE(m, "Deseja excluir registro?");
    naAba("M", [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ASSERT_EQ(t.tela().Q_LoteValidade->recordCount(), 1);
        t.tela().DBGrid2->setFocus();
        ui.answerNext("Deseja excluir registro?", ui::Result_No);
        t.sendKey(ui::key::Delete, ui::ssCtrl);
        // with a one-piece product in the material's unit, only the boxes are offered
        ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);
            // "unidade" describes the measure UN and occurs in no product description, so nothing
            // may be found. "cx12" in small letters has to find CAIXA PAPELAO CX12, so the search
            // ignores case.
            p.Word_Search->setText("unidade");
            p.Pesquisa();
            EXPECT_TRUE(p.Query->isEmpty());
            p.Word_Search->setText("cx12");
            p.Pesquisa();
            ASSERT_EQ(p.Query->recordCount(), 1);
            EXPECT_EQ(p.Query->fields().at(0)->asString(), "7012");
            p.B_Cancela->click();
        });
        t.sendKey(ui::key::Insert);
        EXPECT_EQ(t.tela().Q_LoteValidade->recordCount(), 1);
        // adding on an item out of edit only marks the add, which "Modifica" takes back
        itens->cancel();
        t.b_AdicionaLoteClick();
        EXPECT_TRUE(t.ClickAdiciona);
        data::Query& l = *t.tela().Q_LoteValidade;
        t.b_ModificaLoteClick();
        EXPECT_FALSE(t.ClickAdiciona);
        l.fieldByName("QUANTIDADE").setFloat(0);
        ui.answerNext("Quantidade do Lote não pode ser zero! ", ui::Result_OK);
        // The refusal is a message followed by Abort, so the zero is never stored. The pending
        // edit has to be cancelled before the table is set to 24 and the window closes.
        EXPECT_THROW(l.post(), rtl::Abort);
        l.cancel();
        completa();
    });
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.LOTE_VALIDADE"), "1");
    EXPECT_TRUE(ui.scriptDone());
}

namespace {

// Item 5 in an import category with one addition. The addition stores its manufacturer as entity
// 903, and supplier 601 points to that same entity, so a window showing 601 has gone from the
// entity to the supplier.
class AdicaoItem : public ItemEntrada {
protected:
    AdicaoItem() {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (903, 'PAPELERA DEL SUR', 1)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE, UF, SITUACAO) "
             "VALUES (601, 'PAPELERA DEL SUR', 903, 'EX', 'A')");
        itemGravado();
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO, SEQUENCIAL_ITEM_ENTRADA, "
             "NUMERO_ADICAO, CODIGO_FABRICANTE, DESCONTO) VALUES (1, 5, '1', 903, 0)");
    }
};

} // namespace

// The first Ctrl+Delete runs with SpeedButton14 disabled and must leave the addition for the
// second one, which asks and deletes. The deletion takes effect at once: the row is gone although
// the window is left with No to saving.
TEST_F(AdicaoItem, GridKeysModifyAndDeleteOnlyWithTheirButtons) {
    auto& j = janelaItem();
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& tl = t.tela();
        tl.PageControl1->setActivePage(tl.TS_Importacao);
        tl.PageControl2->setActivePage(tl.tsAdicao);
        tl.cxGrid2->setFocus();
        // Enter modifies: the manufacturer shows by its supplier code
        ui.onModal<TF_NotaEntradaDetalheItemAdicao_Novo>([](TF_NotaEntradaDetalheItemAdicao_Novo& a) {
            EXPECT_EQ(a.DBEdtCodFabricante->text(), "601");
            EXPECT_EQ(a.DBTxtEsportador->caption(), "PAPELERA DEL SUR");
            a.B_SairClick();
        });
        t.sendKey(ui::key::Enter);
        tl.SpeedButton14->setEnabled(false);
        t.sendKey(ui::key::Delete, ui::ssCtrl);
        tl.SpeedButton14->setEnabled(true);
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        t.sendKey(ui::key::Delete, ui::ssCtrl);
        EXPECT_TRUE(tl.Q_Adicao->isEmpty());
        t.B_SairClick();
    });
    j.Abre(*itens, false);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_ADICAO"), "0");
    EXPECT_TRUE(ui.scriptDone());
}

// The captions are looked up by different keys: a state code, a supplier code (601) for the
// exporter and an entity id (903) for the intermediary. Mixing up the last two would find no name.
TEST_F(AdicaoItem, OpeningAnItemShowsTheDescriptionsOfItsImportCodes) {
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET UF_DESEMBARACO = 'SP', CODIGO_FORNECEDOR_EXPORTADOR = 601, "
         "IMPORT_TIPO_INTERMEDIADOR = 2, IMPORT_ID_ENTIDADE_INTER = 903");
    auto& j = janelaItem();
    ui.answerWhen("Dados alterados", ui::Result_No);
    ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        EXPECT_EQ(t.tela().DBText17->caption(), "SAO PAULO");
        EXPECT_EQ(t.tela().DBTxtEsportador->caption(), "PAPELERA DEL SUR");
        EXPECT_EQ(t.tela().DBTxtIntermediador->caption(), "PAPELERA DEL SUR");
        t.B_SairClick();
    });
    j.Abre(*itens, false);
}
