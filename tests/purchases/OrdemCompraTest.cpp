// Purchase orders delivered by a purchase invoice: the order window's check of a typed
// order, item generation, totals from the linked orders and the invoice window's buttons.
#include <memory>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Text.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "tests/purchases/Fixture.h"

using data::Value;

namespace {

// Adds to the purchase fixture one open invoice and what its orders need. A test puts orders in
// with ordem(), opens the invoice window with abre() and adds orders through the screen with
// adiciona(). Results are read from the window's datasets or, with notaGravada() and texto(), from
// the tables.
class Ordens : public Compras {
protected:
    Ordens() {
        // The invoice starts with goods of 100 and a discount of 5, so a test can tell a value
        // that was kept from one that was overwritten.
        nota(1, 101, "A", "2024-06-10", ", TOTAL_PRODUTOS, DESCONTOS, CHAVE_ACESSO_NFE",
             ", 100, 5, '" + chaveNFe(101, "44555666000181") + "'");
        // Supplier 502 has a CNPJ of its own but names 501's as its head office, which puts both
        // in one group. Supplier 503 names none and stays outside.
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, CGC_MATRIZ, SITUACAO) "
             "VALUES (502, 'CASA DAS EMBALAGENS FILIAL', '44555666000262', '44555666000181', 'A')");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, SITUACAO) "
             "VALUES (503, 'OUTRA EMPRESA LTDA', '99888777000100', 'A')");
        exec("INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES (1, 1, 'EMBALAGENS')");
        // The material's type decides where an order's value goes: "P" counts as goods, "S" as
        // service. Materials 7 and 8 give the tests one of each.
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO, "
             "CODIGO_ALMOXARIFADO) VALUES (7, 'CAIXA PAPELAO', 'P', 1, 1, 1)");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO, "
             "CODIGO_ALMOXARIFADO) VALUES (8, 'MONTAGEM', 'S', 1, 1, 1)");
    }
    // Order `numero`/2024 (document "OC-<numero>") of a supplier: goods and service items,
    // sent and approved unless `extra` changes it.
    void ordem(int numero, int fornecedor, double produtos, double servicos = 0, double desconto = 0,
               const std::string& extra = {}) {
        // The order's total is goods plus services, with the discount kept apart and not
        // subtracted. The issue date, 2024-06-01, is before the invoice's 2024-06-10, so the date
        // check passes unless a test changes it.
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, "
             "CODIGO_FORNECEDOR, DATA_EMISSAO, NUMERO_ORDEM, ENVIADA, APROVADO, CODIGO_INDICE, VALOR_TOTAL, "
             "VALOR_DESCONTOS) VALUES (:n, 2024, 1, :f, TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'OC-' || :n, 1, 'S', 1, "
             ":t, :d)",
             binds({{"n", numero}, {"f", fornecedor}, {"t", Value(produtos + servicos)}, {"d", Value(desconto)}}));
        // `extra` is the body of a SET clause and becomes part of the SQL, so it must be valid SQL
        // by itself.
        if (!extra.empty()) exec("UPDATE KALDO_MAT.ORDEM_COMPRA SET " + extra + " WHERE NUMERO_ORDEM_COMPRA = :n",
                                 binds({{"n", numero}}));
        auto item = [&](int material, double valor) {
            // The item's key is order times 10 plus material: order 11 gets 117 for goods and 118
            // for service. Ten units at a tenth of the value, none received yet, leave the whole
            // item still to come.
            exec("INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, "
                 "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) "
                 "VALUES (:i, :n, 2024, :m, 10, 0, :v / 10, :v, 1)",
                 binds({{"i", numero * 10 + material}, {"n", numero}, {"m", material}, {"v", Value(valor)}}));
        };
        // An amount of zero makes no item at all, so an order of goods alone has a single item.
        if (produtos > 0) item(7, produtos);
        if (servicos > 0) item(8, servicos);
    }
    // Builds the real invoice window on invoice 101. The order of the steps matters: the list must
    // stand on the invoice, and the window must have its table and the record in edit, before
    // FormShow() runs.
    TF_Nota_Entrada_Detalhe_Novo& abre() {
        browser();
        b->btnLocalizaClick();
        data::Query& q = *b->Q_Nota_Entrada;
        EXPECT_TRUE(q.locate("NOTA_ENTRADA", Value(101)));
        w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        w->MainTable = &q;
        q.edit();
        w->FormShow();
        return *w;
    }
    TF_Nota_Entrada_Detalhe_Ordem_Novo& janelaOrdem() { return *w->F_Nota_Entrada_Detalhe_Ordem_Novo; }
    data::Query& ordens() { return *w->tela().Q_Ordem_Compra_Entregue; }
    // The order window, opened by "Adicionar", takes the document typed and presses "Grava".
    void adiciona(const std::string& documento) {
        // The steps are registered before the click, because the click opens the window modally
        // and returns only when it has closed.
        ui.onModal<TF_Nota_Entrada_Detalhe_Ordem_Novo>([documento](TF_Nota_Entrada_Detalhe_Ordem_Novo& o) {
            o.DBEdit1->setText(documento);
            // The order is looked up when the field is left. Setting the text does not do that, so
            // the exit handler is called by hand before "Grava".
            o.DBEdit1Exit();
            o.B_Grava->click();
        });
        w->tela().b_add_ordem->click();
    }
    // Reads the invoice from the table, not from the window, so it sees only what has been saved.
    // A null comes back as 0.
    double notaGravada(const char* campo) {
        return std::atof(texto(std::string("SELECT NVL(") + campo +
                               ", 0) FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1")
                             .c_str());
    }

    // Holds a reference to the browser `b`, so it has to go first. As a member of the derived
    // class it is destroyed before the base's members; a test that resets both by hand must keep
    // that order.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Novo> w;
};

} // namespace

// Orders 13 to 18 each miss one condition: supplier, write-off date, sent, approved, or quantity
// still to receive. OC-99 does not exist. All get the same message, so the case's document is
// printed with a failure.
TEST_F(Ordens, ATypedOrderIsFoundOnlyWhenOpenAndOfTheSuppliersGroup) {
    ordem(11, 501, 100);
    ordem(12, 502, 100);   // branch of the same head office
    ordem(13, 503, 100);   // unrelated supplier
    ordem(14, 501, 100, 0, 0, "DATA_BAIXA = TO_DATE('2024-06-05', 'YYYY-MM-DD')");
    ordem(15, 501, 100, 0, 0, "ENVIADA = 0");
    ordem(16, 501, 100, 0, 0, "APROVADO = 'N'");
    ordem(17, 501, 100);
    exec("UPDATE KALDO_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = QUANTIDADE WHERE NUMERO_ORDEM_COMPRA = 17");
    ordem(18, 501, 100);   // an item without a received quantity is not one still to receive
    exec("UPDATE KALDO_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = NULL WHERE NUMERO_ORDEM_COMPRA = 18");
    abre();
    struct Caso {
        const char* documento;
        // The blanks around "OC-12" are ignored in the search, and its supplier is found through
        // the head office's CNPJ.
        bool achada;
    } casos[] = {{"OC-11", true}, {" OC-12 ", true}, {"OC-13", false}, {"OC-14", false},
                 {"OC-15", false}, {"OC-16", false}, {"OC-17", false}, {"OC-18", false}, {"OC-99", false}};
    for (const Caso& c : casos) {
        // Each case has a new row of its own, cancelled at the end, so the order found for one
        // document cannot be mistaken for the result of the next.
        ordens().append();
        if (!c.achada) ui.answerNext("Ordem de Compra não cadastrada ou já baixada!", ui::Result_OK);
        janelaOrdem().DBEdit1->setText(c.documento);
        janelaOrdem().DBEdit1Exit();
        // A refused document is also wiped from the row, so a null number is the sign of refusal.
        EXPECT_EQ(ordens().fieldByName("NUMERO_ORDEM").isNull(), !c.achada) << c.documento;
        if (c.achada) {
            EXPECT_EQ(ordens().fieldByName("ANO_ORDEM_COMPRA").asInteger(), 2024) << c.documento;
            EXPECT_EQ(janelaOrdem().Edit4->text(), "100,00") << c.documento;
        }
        ordens().cancel();
    }
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Ordens, TwoOrdersGenerateTheItemsAndTotalTheirGoodsAndServices) {
    exec("UPDATE KALDO.CONFIG_KALDO SET GERAR_ITEM_ENTRADA = 1");
    ordem(11, 501, 300, 50);
    ordem(12, 502, 200);
    // a material without a type is neither goods nor service
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_ALMOXARIFADO) "
         "VALUES (9, 'SEM TIPO', 1, 1, 1)");
    // Key 129 follows the helper's rule, 12 times 10 plus material 9. Its value of 40 must show up
    // among the items but in neither total.
    exec("INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_MATERIAL, "
         "QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES (129, 12, 2024, 9, 1, 0, 40, 40, 1)");
    abre();
    adiciona("OC-11");
    // The first order has already brought items, so adding the second asks before generating.
    ui.answerNext("Existem itens lançados", ui::Result_Yes);
    adiciona("OC-12");
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "2");
    // Two items from each order make 4. If order 11's items were generated again beside the old
    // ones there would be 6. The goods are 300 + 200 = 500 and the services 50.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "4");
    EXPECT_EQ(w->tela().Q_Item_Entrada->recordCount(), 4);
    EXPECT_DOUBLE_EQ(notaGravada("TOTAL_PRODUTOS"), 500);
    EXPECT_DOUBLE_EQ(notaGravada("VALOR_SERVICO"), 50);
    EXPECT_EQ(ordens().recordCount(), 2);
}

// The items an order brings weigh on the invoice as soon as the order is added.
TEST_F(Ordens, AnAddedOrderWeighsItsItemsOnTheInvoice) {
    exec("UPDATE KALDO.CONFIG_KALDO SET GERAR_ITEM_ENTRADA = 1");
    // Ties material 7, the order's only item, to a product with its packing data, from which the
    // weights are worked out.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, APURACAO_QUANTIDADE_EXPEDIDA, "
         "EMBALAGEM_COLETIVA) VALUES (60, 7, 1, 2)");
    ordem(11, 501, 300);
    abre();
    adiciona("OC-11");
    EXPECT_TRUE(ui.scriptDone());
    // The weights are read from the table, so they must have been saved by the time the order
    // window closes, without a save of the invoice by the user.
    EXPECT_DOUBLE_EQ(notaGravada("PESO_LIQUIDO"), 10);   // ten boxes, counted as they come
    EXPECT_DOUBLE_EQ(notaGravada("PESO_BRUTO"), 12);
}

TEST_F(Ordens, DiscountsFollowTheCompanyParameterAndServicesOverwriteThem) {
    // The order's discount is 10 and the invoice's own is 5. With the parameter on, 10 is carried
    // over. With it off, 5 stays if the order has goods only, but an order with services writes
    // the discount anyway, as 0.
    struct Caso {
        const char* nome;
        int considera;
        double servicos, descontos;
    } casos[] = {
        {"discount carried", 1, 0, 10},
        {"discount ignored, invoice keeps its own", 0, 0, 5},
        {"services overwrite with 0", 0, 40, 0},
        {"services and discount carried", 1, 40, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share the database, so the order, its items, its link and the parameter are
        // removed, and the invoice's discount goes back to 5 before each one.
        exec("DELETE FROM KALDO_MAT.ORDEM_COMPRA");
        exec("DELETE FROM KALDO_MAT.ITEM_COMPRA");
        exec("DELETE FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE");
        exec("DELETE FROM KALDO_MAT.PARAMETRO_MATERIAIS");
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DESCONTOS = 5");
        exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, CONSIDERA_DESC_OC_NE) VALUES (1, :c)",
             binds({{"c", c.considera}}));
        ordem(11, 501, 100, c.servicos, 10);
        // The link is written straight to the table, so the totals are tested alone, without the
        // order window's questions or item generation.
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
             "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 1, 11, 2024)");
        abre();
        janelaOrdem().atualizaDados();
        // atualizaDados() puts the totals into the invoice record that abre() left in edit, so
        // they are read from there and not from the table.
        data::Dataset& n = *b->Q_Nota_Entrada;
        EXPECT_DOUBLE_EQ(n.fieldByName("TOTAL_PRODUTOS").asFloat(), 100);
        EXPECT_DOUBLE_EQ(n.fieldByName("VALOR_SERVICO").asFloat(), c.servicos);
        EXPECT_DOUBLE_EQ(n.fieldByName("DESCONTOS").asFloat(), c.descontos);
        // The window goes before the browser it refers to. The next round's abre() then creates
        // both again and reads the new parameter.
        w.reset();
        b.reset();
    }
}

TEST_F(Ordens, WithoutItemGenerationGravaLeavesTheSaveToTheCloseQuestion) {
    ordem(11, 501, 100);
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Ordem_Novo>([this](TF_Nota_Entrada_Detalhe_Ordem_Novo& o) {
        ui.answerNext("Ordem de Compra inválida!", ui::Result_OK);
        // With no order typed, "Grava" refuses and the window stays open, so the same visit can go
        // on with a valid order.
        o.B_Grava->click();
        EXPECT_TRUE(o.visible());
        o.DBEdit1->setText("OC-11");
        o.DBEdit1Exit();
        // Item generation is off, so "Grava" saves nothing by itself: it closes the window, and
        // the closing asks. "No" discards the link, and both tables stay empty.
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        o.B_Grava->click();
    });
    w->tela().b_add_ordem->click();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE"), "0");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA"), "0");
}

TEST_F(Ordens, ASecondOrderIsRefusedWhenTheParametersAllowOnlyOne) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = 0");
    ordem(11, 501, 100);
    ordem(12, 501, 100);
    abre();
    // Item generation is off here too, so it takes a "Yes" to the closing question for the first
    // order to be stored.
    ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_Yes);
    adiciona("OC-11");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE"), "1");
    ui.answerNext("não permite Várias Ordens de Compra", ui::Result_OK);
    // No steps are registered for the order window this time: the refusal comes from the button,
    // before the window would open.
    EXPECT_THROW(w->tela().b_add_ordem->click(), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE"), "1");
}

TEST_F(Ordens, RemovingAnOrderDeletesItsLink) {
    ordem(11, 501, 100);
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
         "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 1, 11, 2024)");
    abre();
    // The link stores only number and year, so the document "OC-11" shown here comes from the
    // order itself. It also confirms which row the button is about to delete.
    EXPECT_EQ(ordens().fieldByName("NUMERO_ORDEM").asString(), "OC-11");
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    w->tela().b_exclui_ordem->click();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE"), "0");
}

TEST_F(Ordens, TheLookupOffersTheCompanysOpenOrdersNotDeliveredByAnOpenInvoice) {
    // Order 11 belongs to the branch 502, so its being offered shows that the lookup, too, takes
    // the supplier's whole group.
    ordem(11, 502, 1234.5);
    ordem(12, 501, 100);   // delivered by the open invoice 2
    ordem(13, 501, 100);   // of company 2
    exec("UPDATE KALDO_MAT.ORDEM_COMPRA SET CODIGO_EMPRESA = 2 WHERE NUMERO_ORDEM_COMPRA = 13");
    nota(2, 102, "A");
    // (a key apart from the sequence's: the posted row below is written at once)
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
         "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (900, 2, 12, 2024)");
    // Order 11 came from process 2024/5, where its supplier quoted "30/60 DIAS".
    exec("UPDATE KALDO_MAT.ORDEM_COMPRA SET ANO_PROCESSO = 2024, NUMERO_PROCESSO = 5 WHERE NUMERO_ORDEM_COMPRA = 11");
    exec("INSERT INTO KALDO_MAT.PROCESSO_COMPRA (ANO_PROCESSO, NUMERO_PROCESSO) VALUES (2024, 5)");
    exec("INSERT INTO KALDO_MAT.CONDICAO_PAGAMENTO_COMPRA (ID_CONDICAO_PAGAMENTO_COMPRA, DESCRICAO) VALUES (3, '30/60 DIAS')");
    exec("INSERT INTO KALDO_MAT.COTACAO_COMPRA (ID_COTACAO_COMPRA, ANO_PROCESSO, NUMERO_PROCESSO) VALUES (1, 2024, 5)");
    // The payment term is reached through the order's process 2024/5, that process's quotation 1
    // and the answer of supplier 502 in it. The supplier must be the order's own, or the term
    // would not be found.
    exec("INSERT INTO KALDO_MAT.COTACAO_COMPRA_FORNECEDOR (ID_COTACAO_COMPRA_FORNECEDOR, ID_COTACAO_COMPRA, "
         "CODIGO_FORNECEDOR, ID_CONDICAO_PAGAMENTO_COMPRA) VALUES (1, 1, 502, 3)");
    abre();
    ordens().append();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& f) {
        // The other two orders are left out, so a single row remains, and "OK" picks it without
        // any move in the list.
        ASSERT_EQ(f.Query->recordCount(), 1);
        EXPECT_EQ(f.Query->fieldByName("Ordem Compra").asString(), "2024/11");
        EXPECT_EQ(rtl::trim(f.Query->fieldByName("Valor").asString()), "1.234,50");
        EXPECT_EQ(f.Query->fieldByName("Processo Compra").asString(), "2024/5");
        EXPECT_EQ(f.Query->fieldByName("Prazo Pagamento").asString(), "30/60 DIAS");
        EXPECT_EQ(f.width(), 750);
        f.B_OK->click();
    });
    janelaOrdem().b_pesquisa->click();
    EXPECT_TRUE(ui.scriptDone());
    // The choice fills the row and the window's edits just as a typed document does.
    EXPECT_EQ(ordens().fieldByName("NUMERO_ORDEM").asString(), "OC-11");
    EXPECT_EQ(ordens().fieldByName("NUMERO_ORDEM_COMPRA").asInteger(), 11);
    EXPECT_EQ(janelaOrdem().Edit4->text(), "1.234,50");
    EXPECT_EQ(janelaOrdem().Edit2->text(), "2024/5");
    ordens().post();
    EXPECT_EQ(ordens().fieldByName("PRAZO_PAGAMENTO").asString(), "30/60 DIAS");
}

// Unlike the earlier generation tests, this one does not turn GERAR_ITEM_ENTRADA on: "Novo"
// generates the items all the same.
TEST_F(Ordens, NovoSavesTheOrderGeneratesItsItemsAndStartsAnother) {
    ordem(11, 501, 300, 50);
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Ordem_Novo>([this](TF_Nota_Entrada_Detalhe_Ordem_Novo& o) {
        o.DBEdit1->setText("OC-11");
        o.DBEdit1Exit();
        o.B_Novo->click();
        // The first order is saved by now, and the window stands on an empty new row with its
        // edits cleared.
        EXPECT_EQ(ordens().state(), data::DatasetState::Insert);
        EXPECT_TRUE(ordens().fieldByName("NUMERO_ORDEM").isNull());
        EXPECT_EQ(o.Edit4->text(), "");
        // Leaving with the new row still open asks about it. "No" drops that row alone; order 11's
        // link and its two items, goods of 300 and service of 50, remain.
        ui.answerNext("Dados alterados. Deseja gravar o registro?", ui::Result_No);
        o.B_Sair->click();
    });
    w->tela().b_add_ordem->click();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE"), "1");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "2");
    EXPECT_DOUBLE_EQ(notaGravada("TOTAL_PRODUTOS"), 300);
    EXPECT_DOUBLE_EQ(notaGravada("VALOR_SERVICO"), 50);
}

TEST_F(Ordens, PostingARowChecksTheSupplierAndTheOrdersIssueDate) {
    // The issue date is compared only for categories that ask for it, so the option has to be on
    // for OC-13 to be refused.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET VALIDAR_EMISSAO_ORDEM_COMPRA = 1");
    ordem(11, 501, 100);
    ordem(12, 503, 100);
    ordem(13, 501, 100, 0, 0, "DATA_EMISSAO = TO_DATE('2024-06-15', 'YYYY-MM-DD'), CODIGO_EMPENHO = 77");
    abre();
    struct Caso {
        const char* documento;
        const char* recusa;   // nullptr: posted
    } casos[] = {
        {"OC-12", "Ordem compra inexistente ou não pertence ao mesmo fornecedor da nota !"},
        {"OC-13", "A emissão da ordem compra (15/06/2024) não pode ser maior que a emissão da nota (10/06/2024) !"},
        {"OC-11", nullptr},
    };
    for (const Caso& c : casos) {
        ordens().append();
        // The document goes straight into the field, past the order window and its lookup, so the
        // refusal comes from the checks of the post itself.
        ordens().fieldByName("NUMERO_ORDEM").setString(c.documento);
        if (c.recusa) {
            ui.answerNext(c.recusa, ui::Result_OK);
            EXPECT_THROW(ordens().post(), rtl::Abort) << c.documento;
            ordens().cancel();
        } else {
            ordens().post();
            // The row was given only the document; the post found the order and filled in its
            // number.
            EXPECT_EQ(ordens().fieldByName("NUMERO_ORDEM_COMPRA").asInteger(), 11);
        }
    }
    EXPECT_TRUE(ui.scriptDone());
    ordens().append();
    EXPECT_THROW(ordens().post(), rtl::Abort);   // no order typed: silent
    // Two messages, those of OC-12 and OC-13, are all there is: the post of the empty row stopped
    // without adding a third.
    EXPECT_EQ(ui.messages().size(), 2u);
}
