// The purchase-order items of the invoice's materials and their history, a load list and a
// typed producer invoice among the related documents, the issuer's placeholders and masks,
// and the carrier a CT-e proposes.
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_OC_Novo.h"
#include "purchases/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Checks the parts of the invoice window that depend on other documents: the history of
// purchase-order items, the related documents, and the fields that follow from the issuer. The
// fixture constructors insert their rows after the base constructor has run and before abre()
// opens the window, so a test may still adjust the data in between. HistoricoOC moves the current
// item and watches the button and windows that follow it. Relacionados adds rows through a modal
// window with adiciona(), and NotaProdutor reuses that path for typed producer invoices.
// EmitenteCampos changes the header in memory and calls the window's handlers directly.
class HistoricoOC : public Detalhe {
protected:
    // Invoice 1 ends up with materials 7 and 8, invoice 2 with material 7, and order 55 of 2024
    // with materials 7 and 9. Material 7 is thus the one that the order shares with both invoices,
    // while 8 is on no order.
    HistoricoOC() {
        notaComItem("A");
        nota(2, 102, "F");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (8, 'FITA ADESIVA')");
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, UNIDADE_ENTRADA) VALUES "
             "(2, 1, 8, 1, 1, 5, 5, 'RL'), (3, 2, 7, 1, 6, 10, 60, 'CX')");
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, "
             "CODIGO_FORNECEDOR, DATA_EMISSAO, NUMERO_ORDEM) VALUES (55, 2024, 1, 501, "
             "TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'OC-55')");
        // The figures for material 7 feed the history window: 16 ordered less 6 received leaves
        // 10, and IPI 2 plus ICMS ST 1.5 gives 3.5 of taxes. The second item has null amounts.
        exec("INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_MATERIAL, "
             "QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, FRETE, VALOR_IPI, VALOR_ICMS_ST, "
             "DESCONTO_VALOR, ACRESCIMO_VALOR) VALUES (1, 55, 2024, 7, 16, 6, 10, 160, 5, 2, 1.5, 3, 4), "
             "(2, 55, 2024, 9, 1, 0, 3, 3, NULL, NULL, NULL, NULL, NULL)");
        // Only invoice 2 delivers the order at this point. Invoice 1 gets its link from
        // entregaOrdem() in the tests that want it.
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
             "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (2, 2, 55, 2024)");
    }
    // Call it before abre(), as the tests here do, so that the link is there when the window
    // loads.
    void entregaOrdem() {
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
             "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 1, 55, 2024)");
    }
    bool botao() { return w->b_Historico_OC->visible(); }
    // Moving the current record is what makes the window update its button and the supplier's
    // code. A failed ASSERT leaves just this helper, and the calling test goes on.
    void item(int material) { ASSERT_TRUE(tela().Q_Item_Entrada->locate("CODIGO_MATERIAL", Value(material))); }
};

} // namespace

TEST_F(HistoricoOC, AnInvoiceWithoutDeliveredOrdersNeverShowsTheHistory) {
    abre();
    // Material 7 is on order 55, yet the button stays hidden for it too: an order item counts only
    // through a delivered-order link of this invoice.
    for (int material : {7, 8}) {
        item(material);
        EXPECT_FALSE(botao()) << material;
    }
}

// A new current item shows its supplier's code in the item window, unless a selection walk moves.
TEST_F(HistoricoOC, ScrollingShowsTheSupplierCodeAndTheButtonExceptDuringASelection) {
    // Gives material 7 the code F-7 and material 8 the code F-8, so the edit's text tells which
    // item was shown last.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_MATERIAL_FORNECEDOR = 'F-' || CODIGO_MATERIAL");
    entregaOrdem();
    abre();
    TF_Nota_Entrada_Detalhe_Item_Novo* janela = &JanelaItemNotaEntrada(*w, b->Q_ConfigKaldo);
    // The item window is pointed at the same dataset that the test scrolls.
    janela->MainTable = tela().Q_Item_Entrada;
    item(8);
    EXPECT_EQ(janela->tela().Edit1->text(), "F-8");
    EXPECT_FALSE(botao());
    // While the flag is set, moving to material 7 changes nothing: the edit keeps F-8 instead of
    // F-7, and the button, which material 7 would show, stays hidden.
    w->vSelecao = true;
    item(7);
    EXPECT_EQ(janela->tela().Edit1->text(), "F-8");
    EXPECT_FALSE(botao());
    w->vSelecao = false;
}

TEST_F(HistoricoOC, TheButtonFollowsTheCurrentItemAndOpensTheInvoicesOfItsOrderItem) {
    entregaOrdem();
    abre();
    EXPECT_TRUE(botao());   // item 1, material 7, is in order 55
    item(8);
    EXPECT_FALSE(botao());
    item(7);
    EXPECT_TRUE(botao());
    EXPECT_EQ(w->Q_ItensOrdemCompra->recordCount(), 2);   // the grid's detail rows, every material

    // The checks on the history window live in the handler and would be skipped silently if it
    // never opened. The flag turns that case into a failure.
    bool abriu = false;
    ui.onModal<TF_Nota_Entrada_Detalhe_OC_Novo>([&](TF_Nota_Entrada_Detalhe_OC_Novo& f) {
        abriu = true;
        EXPECT_EQ(f.caption(), "Notas de Entrada vinculadas ao Item da Ordem de Compra");
        // The window shares Q_ItensOrdemCompra with the grid and narrows it to the current
        // material while it is open. The last check of the test makes sure that both rows,
        // materials 7 and 9, are back afterwards.
        EXPECT_EQ(w->Q_ItensOrdemCompra->recordCount(), 1);
        EXPECT_EQ(f.lbMaterial->caption(), "7 - CAIXA PAPELAO");
        EXPECT_EQ(f.edtOrdem->field()->asString(), "2024/55");
        EXPECT_DOUBLE_EQ(f.edtImpostos->field()->asFloat(), 3.5);
        EXPECT_EQ(f.edtSaldo->field()->displayText(), "10,0000 UN");
        // The total is the item's own 160 (16 at 10), without the freight, taxes, discount and
        // surcharge stored beside it.
        EXPECT_EQ(f.edtTotal->field()->displayText(), "160,00");
        std::vector<std::string> notas;
        for (f.Q_Notas->first(); !f.Q_Notas->eof(); f.Q_Notas->next())
            notas.push_back(f.Q_Notas->fieldByName("NOTA_ENTRADA").asString() + "/" +
                            f.Q_Notas->fieldByName("UNIDADE").asString());
        // Both invoices deliver order 55 and hold material 7. The unit comes from the invoice's
        // item: CX for 102 and empty for 101.
        EXPECT_EQ(notas, (std::vector<std::string>{"101/", "102/CX"}));
        f.close();
    });
    w->b_Historico_OCClick();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(w->Q_ItensOrdemCompra->recordCount(), 2);
}

// The order of events matters here: the link reaches the table on post and leaves it on delete,
// without saving the invoice. A caller can therefore not drop such a change by abandoning the
// window.
TEST_F(HistoricoOC, ADeliveredOrderLinkIsWrittenWhenPostedAndWhenDeleted) {
    abre();
    data::Query& ordens = *tela().Q_Ordem_Compra_Entregue;
    ordens.append();
    ordens.fieldByName("NUMERO_ORDEM_COMPRA").setInteger(55);
    ordens.fieldByName("ANO_ORDEM_COMPRA").setInteger(2024);
    ordens.fieldByName("NUMERO_ORDEM").setString("OC-55");
    ordens.post();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "1");
    // Nothing may be left in the cache after the post, or a later save could apply the same link a
    // second time.
    EXPECT_FALSE(ordens.updatesPending());
    ordens.deleteRecord();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "0");
}

// ---- Related documents: a load list, a typed producer invoice -------------------------

namespace {

class Relacionados : public Detalhe {
protected:
    using Janela = TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
    // Category 3 carries the freight flag and model 57. It is just made available here: invoice 1
    // keeps its own category until a test changes it. OK boxes are acknowledged because refused
    // rows answer with one.
    Relacionados() {
        notaComItem("A");
        exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, DEVOLUCAO, "
             "ID_MODELO_DOCUMENTO_EFD, FRETE) VALUES (3, 'FRETE SOBRE VENDAS', 1, 0, 57, 1)");
        ui.acknowledgeOkBoxes();
    }
    data::Query& docs() { return *tela().q_DocumentosRelacionados; }
    // The load lists' invoices go to a client of the supplier's entity (the window admits them).
    void clienteDoFornecedor() {
        // The client shares entity 901 with supplier 501, which is the connection that the window
        // looks for.
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ID_ENTIDADE) "
             "VALUES (601, 'CASA DAS EMBALAGENS LTDA', '44555666000181', 901)");
        // The update reaches the outgoing invoices that exist at this moment. Call the helper
        // after inserting them, or give later ones client 601 explicitly.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 601");
    }
    // Adds a row filled by `preenche` and saves it; false when refused.
    bool adiciona(const std::function<void(Janela&)>& preenche) {
        bool gravou = false;
        ui.onModal<Janela>([&](Janela& j) {
            preenche(j);
            try {
                j.B_GravaClick();
                gravou = true;
            } catch (const rtl::Abort&) {
                // A refused save may leave the row in insert or edit state. It is cancelled so
                // that the next call starts clean, but only when the dataset is not already
                // browsing.
                if (docs().state() != data::DatasetState::Browse) docs().cancel();
                j.close();
            }
        });
        w->b_addDocumentosRelacionadosClick();
        return gravou;
    }
    // A row reads as type, outgoing invoice and load list, for example "S:4001:1001", with 0 for a
    // missing number. The order follows the outgoing invoice, so the text does not depend on the
    // order of insertion.
    std::string linhas() {
        return texto("SELECT LISTAGG(TIPO || ':' || NVL(NOTA_SAIDA_RELACIONADA, 0) || ':' || NVL(SEQUENCIAL_ROMANEIO, 0), ',') "
                     "WITHIN GROUP (ORDER BY NOTA_SAIDA_RELACIONADA) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS "
                     "WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
};

} // namespace

TEST_F(Relacionados, ALoadListRelatesEachAvailableInvoiceOfItAndOfTheListsItIsMasterOf) {
    // The value NS makes the window open on the outgoing-invoice page, which the filling function
    // checks. It is set before abre() because the window reads the invoice then.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NS'");
    // 1001 master of 1002 (a load transfer) and 1003 (not one)
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA) "
         "VALUES (1001, 1, NULL, 0), (1002, 1, 1001, 1), (1003, 1, 1001, 0), (1004, 1, NULL, 0)");
    // 4002 cancelled, 4005 denied, 4006 of another load list
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, ESPECIE, SEQUENCIAL_ROMANEIO, "
         "SITUACAO) VALUES (4001, 1, '1', 'NFE', 1001, 'A'), (4002, 2, '1', 'NFE', 1001, 'C'), "
         "(4003, 3, '1', 'NFE', 1002, 'A'), (4004, 4, '1', 'NFE', 1003, 'A'), (4005, 5, '1', 'NFE', 1001, 'R'), "
         "(4006, 6, '1', 'NFE', 1004, 'A')");
    clienteDoFornecedor();
    abre();
    // The inner function outlives this call, so it takes the load list number by copy.
    auto romaneio = [this](int r) {
        return [this, r](Janela& j) {
            EXPECT_EQ(j.pc_Notas->activePage(), j.ts_nota_saida);
            docs().fieldByName("SEQUENCIAL_ROMANEIO").setInteger(r);
        };
    };
    EXPECT_TRUE(adiciona(romaneio(1001)));
    // The one typed list 1001 turns into three rows: 4001 directly, 4003 through list 1002 and
    // 4004 through list 1003. The invoice of the transfer list is recorded under the master 1001,
    // while that of 1003 keeps its own list.
    EXPECT_EQ(linhas(), "S:4001:1001,S:4003:1001,S:4004:1003");
    EXPECT_EQ(docs().recordCount(), 3);

    // With 4001, 4003 and 4004 related, the same list has nothing left to offer. The refusal
    // leaves the existing rows as they were.
    EXPECT_FALSE(adiciona(romaneio(1001)));   // all related now
    EXPECT_EQ(ui.lastMessage()->text, "Não existem notas disponíveis para o romaneio informado!");
    EXPECT_EQ(linhas(), "S:4001:1001,S:4003:1001,S:4004:1003");
}

TEST_F(Relacionados, AFreightInvoiceSkipsTheLoadListsInvoicesAnotherFreightInvoiceRelates) {
    // This update has no condition and runs while invoice 1 is the only one. Invoice 2 is created
    // afterwards and needs its own update to become a freight invoice.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NS', SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    nota(2, 102, "F");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 3 WHERE SEQUENCIAL_NOTA_ENTRADA = 2");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (1001, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, ESPECIE, SEQUENCIAL_ROMANEIO, "
         "SITUACAO) VALUES (4001, 1, '1', 'NFE', 1001, 'A'), (4002, 2, '1', 'NFE', 1001, 'A')");
    // Freight invoice 2 already relates 4001, so of the two invoices on list 1001 just 4002
    // remains for invoice 1.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, TIPO, "
         "NOTA_SAIDA_RELACIONADA, SEQUENCIAL_ROMANEIO) VALUES (900, 2, 'S', 4001, 1001)");
    clienteDoFornecedor();
    abre();
    EXPECT_TRUE(adiciona([this](Janela&) { docs().fieldByName("SEQUENCIAL_ROMANEIO").setInteger(1001); }));
    EXPECT_EQ(linhas(), "S:4002:1001");
}

TEST_F(Relacionados, EachKindOfDocumentIsListedWithItsIssuerAndFreight) {
    clienteDoFornecedor();
    nota(2, 102, "F");   // of supplier 501, delivering order 55 (freight 30)
    nota(3, 103, "F");
    // Invoice 3 is issued by a client instead of a supplier. The list then takes the issuer's name
    // from the client, and the supplier description stays empty.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CODIGO_FORNECEDOR = NULL, CODIGO_CLIENTE = 601 WHERE SEQUENCIAL_NOTA_ENTRADA = 3");
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, FRETE) "
         "VALUES (55, 2024, 1, 30)");
    exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
         "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 2, 55, 2024)");
    // Outgoing invoice 4001 belongs to this order and takes its freight of 12.5 from it.
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, VALOR_FRETE_PAGAR) "
         "VALUES (300, 3000, 1, 12.5)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, ESPECIE, SEQUENCIAL_PEDIDO, "
         "CODIGO_CLIENTE, SITUACAO) VALUES (4001, 1, '1', 'NFE', 300, 601, 'A')");
    exec("INSERT INTO KALDO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, NUMERO, "
         "SERIE, ESPECIE, DATA_EMISSAO, VALOR_TOTAL) VALUES (70, 5, 901, 123, '1', 'NFP', "
         "TO_DATE('2024-06-01', 'YYYY-MM-DD'), 900)");
    // Cattle order 5 has two receipts with freights 7 and 9, to tell apart a related row that
    // names its receipt from one that does not.
    exec("INSERT INTO KALDO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, VALOR_FRETE) "
         "VALUES (80, 5, 7), (81, 5, 9)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) "
         "VALUES (906, 77, 'JOSE PECUARISTA', '12345678909', 1)");
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ID_ENTIDADE) "
         "VALUES (30, 'FAZENDA SAO JOSE', 906)");
    exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, NUMERO_DOCUMENTO, SERIE, ESPECIE) VALUES (40, 'A', 55, '1', 'CTE')");
    // Rows 4 and 5 relate the same producer invoice 70. Row 4 names no receipt and is expected to
    // show receipt 80 with freight 7, while row 5 names 81 and shows 9. Row 6 refers to a document
    // that has no match and is listed as an inconsistency.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, TIPO, "
         "NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO, ID_CTE, MODELO, "
         "NUMERO_DOCUMENTO, VALOR_RATEIO, NP_ID_ENTIDADE, NP_ID_PROPRIEDADE_RURAL) VALUES "
         "(1, 1, 'E', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(2, 1, 'E', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(3, 1, 'S', NULL, 4001, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(4, 1, 'R', NULL, NULL, 70, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(5, 1, 'R', NULL, NULL, 70, 81, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(6, 1, 'I', NULL, NULL, NULL, NULL, NULL, 'NFP', 77, NULL, NULL, NULL), "
         "(7, 1, 'P', NULL, NULL, NULL, NULL, NULL, NULL, 456, 250, 906, 30), "
         "(8, 1, 'C', NULL, NULL, NULL, NULL, 40, NULL, NULL, NULL, NULL, NULL)");
    abre();
    // The freight is text that is converted with std::stod, which throws on an empty string, so a
    // row without freight needs "0" and not "".
    struct Caso {
        int id;
        const char *rotulo, *emitente, *descricao, *frete, *recebimento;
    } casos[] = {
        {1, "Entrada", "CASA DAS EMBALAGENS LTDA", "", "0", ""},
        {2, "Entrada", "CASA DAS EMBALAGENS LTDA", "CASA DAS EMBALAGENS LTDA", "30", ""},
        {3, "Saída", "CASA DAS EMBALAGENS LTDA", "", "12.5", ""},
        {4, "Recebimento", "CASA DAS EMBALAGENS LTDA", "CASA DAS EMBALAGENS LTDA", "7", "80"},
        {5, "Recebimento", "CASA DAS EMBALAGENS LTDA", "CASA DAS EMBALAGENS LTDA", "9", "81"},
        {6, "Inconsistência", "", "NFP não encontrada", "0", ""},
        {7, "Nota Fiscal Produtor", "JOSE PECUARISTA", "", "0", ""},
        {8, "CT-e", "CASA DAS EMBALAGENS LTDA", "", "0", ""},
    };
    EXPECT_EQ(docs().recordCount(), 8);
    // Null and empty text read the same, which lets the table above use "" for both.
    auto t = [this](const char* c) { return docs().fieldByName(c).isNull() ? "" : docs().fieldByName(c).asString(); };
    for (const Caso& c : casos) {
        // The row is found by its key, so the checks do not depend on the order of the list. The
        // key is also printed with a failure to tell the cases apart.
        ASSERT_TRUE(docs().locate("ID_NOTA_ENTRADA_DOCUMENTOS", Value(c.id))) << c.id;
        EXPECT_EQ(t("DESCRICAO_TIPO"), c.rotulo) << c.id;
        EXPECT_EQ(t("CLIENTE_FORNECEDOR"), c.emitente) << c.id;
        EXPECT_EQ(t("DESCRICAO_FORNECEDOR"), c.descricao) << c.id;
        EXPECT_DOUBLE_EQ(docs().fieldByName("VALOR_FRETE").asFloat(), std::stod(c.frete)) << c.id;
        EXPECT_EQ(t("ID_RECEBIMENTO_GADO"), c.recebimento) << c.id;
    }
    ASSERT_TRUE(docs().locate("ID_NOTA_ENTRADA_DOCUMENTOS", Value(4)));
    // The description joins the number and the issue date of producer invoice 70.
    EXPECT_EQ(t("DESCRICAO_NOTA"), "123 - 01/06/2024");
    ASSERT_TRUE(docs().locate("ID_NOTA_ENTRADA_DOCUMENTOS", Value(7)));
    // A typed producer invoice has no record of its own to take a total from; its 250 is the
    // VALOR_RATEIO stored in the related row.
    EXPECT_DOUBLE_EQ(docs().fieldByName("VALOR_TOTAL").asFloat(), 250);
    EXPECT_EQ(t("DESC_PROPRIEDADE_RURAL"), "FAZENDA SAO JOSE");
}

namespace {

// Adds two farmers with a property each and the typing of a producer invoice on top of the
// inherited adiciona().
class NotaProdutor : public Relacionados {
protected:
    NotaProdutor() {
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NP'");
        exec("INSERT INTO KALDO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
             "VALUES (50, 5, 'PECUARISTA')");
        // Farmer 77 has its CPF with punctuation here and without it in PECUARISTA. The message
        // expected for a wrong key quotes the digits alone.
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES "
             "(906, 77, 'JOSE PECUARISTA', '123.456.789-09', 1), (907, 78, 'MARIA CRIADORA', '98765432100', 1)");
        exec("INSERT INTO KALDO_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, ID_TIPO_ENTIDADE) VALUES (906, 50), (907, 50)");
        exec("INSERT INTO KALDO_PEC.PECUARISTA (ID_PECUARISTA, ID_ENTIDADE, POSSUI_CNPJ, CPF_CNPJ) "
             "VALUES (40, 906, 0, '12345678909')");
        exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (77, 'BARRETOS', 'SP')");
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('14780000', 77)");
        // Property 30 belongs to farmer 77 and property 31 to farmer 78, so pairing 77 with 31 is
        // the mismatch that must be refused.
        exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, ID_ENTIDADE) VALUES "
             "(30, 'FAZENDA SAO JOSE', '14780000', 906), (31, 'ESTANCIA MARIA', '14780000', 907)");
    }
    // The tests fill this by position, so the order of the fields is part of its use. A farmer or
    // property of 0 means none, and an empty key is not written to the row.
    struct Linha {
        int entidade = 77, propriedade = 30, modelo = 5, numero = 321;
        const char* especie = "NFe";
        std::string chave;
    };
    // A typed producer invoice of June 10th 2024, series 1.
    bool digita(const Linha& l) {
        return adiciona([this, l](Janela&) {
            data::Query& d = docs();
            if (l.entidade) d.fieldByName("CODIGO_ENTIDADE").setInteger(l.entidade);
            else d.fieldByName("CODIGO_ENTIDADE").clear();
            if (l.propriedade) d.fieldByName("NP_ID_PROPRIEDADE_RURAL").setInteger(l.propriedade);
            else d.fieldByName("NP_ID_PROPRIEDADE_RURAL").clear();
            d.fieldByName("NP_MODELO_DOCUMENTO_FISCAL").setInteger(l.modelo);
            d.fieldByName("ESPECIE").setString(l.especie);
            d.fieldByName("NUMERO_DOCUMENTO").setInteger(l.numero);
            d.fieldByName("SERIE").setString("1");
            d.fieldByName("DATA_EMISSAO").setDateTime(rtl::DateTime::encode(2024, 6, 10));
            if (!l.chave.empty()) d.fieldByName("CHAVE_ACESSO").setString(l.chave);
        });
    }
};

} // namespace

TEST_F(NotaProdutor, TheKeyMustCarryThePropertysCpfOrCnpjBeforeItsOwnCheck) {
    abre();
    // A key reserves 14 digits for the issuer. An 11-digit CPF is padded with three zeros on the
    // left, so 12345678909 becomes 00012345678909.
    const std::string cpf = "00012345678909";
    struct Caso {
        const char* nome;
        Linha linha;
        const char* mensagem;   // prefix; nullptr: saved
    } casos[] = {
        {"no farmer", {0, 30, 5, 321, "NFe", chaveNFe(321, cpf)}, "Propriedade Rural inválida para o Pecuarista informado ! "},
        {"no property", {77, 0, 5, 321, "NFe", chaveNFe(321, cpf)}, "Propriedade Rural inválida para o Pecuarista informado ! "},
        {"another farmer's property", {77, 31, 5, 321, "NFe", chaveNFe(321, cpf)},
         "Propriedade Rural inválida para o Pecuarista informado ! "},
        {"NF-e without key", {77, 30, 5, 321, "NFe", ""}, "A chave de acesso deve ser informada quando espécie for NFe! "},
        {"key of another CNPJ", {77, 30, 5, 321, "NFe", chaveNFe(321, "11222333000181")},
         "O CNPJ 11222333000181 informado na chave de acesso diverge do CNPJ cadastrado na Propriedade rural ou "
         "Entidade 12345678909 !"},
        {"key of another number", {77, 30, 5, 321, "NFe", chaveNFe(322, cpf)},
         "Divergencia entre Chave de Acesso e Informação Digitada na Nota: "},
        {"matching key", {77, 30, 5, 321, "NFe", chaveNFe(321, cpf)}, nullptr},
        {"paper producer invoice", {77, 30, 4, 555, "NFP", ""}, nullptr},
    };
    int gravadas = 0;
    for (const Caso& c : casos) {
        // The last message must come from the current case, or an earlier refusal could satisfy
        // the check.
        ui.clearRecords();
        bool gravou = digita(c.linha);
        EXPECT_EQ(gravou, c.mensagem == nullptr) << c.nome;
        if (gravou) {
            ++gravadas;
            continue;
        }
        ASSERT_TRUE(ui.lastMessage()) << c.nome;
        // Searching backwards from position 0 can match at the very start only, so this is a test
        // for a prefix. The rest of the message is left open.
        EXPECT_EQ(ui.lastMessage()->text.rfind(c.mensagem, 0), 0u) << c.nome << ": " << ui.lastMessage()->text;
    }
    // The table must hold as many rows as were reported saved, two with these cases, so a refused
    // row that was written anyway shows up here.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 1 "
                    "AND TIPO = 'P' AND NP_ID_PROPRIEDADE_RURAL = 30"),
              std::to_string(gravadas));
}

TEST_F(NotaProdutor, ANewRowTakesTheHeadersSupplierAndPropertyOnlyWhenItHasBoth) {
    // Property 32 belongs to entity 901, the entity of the invoice's supplier.
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, ID_ENTIDADE) VALUES "
         "(32, 'GRANJA DAS EMBALAGENS', '14780000', 901)");
    abre();
    // The supplier is in the header in both rounds. In the first the property is missing and the
    // new row gets neither of them, so the supplier alone is not enough.
    for (bool comPropriedade : {false, true}) {
        if (comPropriedade) {
            // The header is changed in memory and not saved; the new row takes its values from the
            // open dataset.
            b->Q_Nota_Entrada->fieldByName("ID_PROPRIEDADE_RURAL").setInteger(32);
            b->Q_Nota_Entrada->fieldByName("DESC_PROPRIEDADE_RURAL").setString("GRANJA DAS EMBALAGENS");
        }
        ui.onModal<Janela>([&](Janela& j) {
            data::Query& d = docs();
            EXPECT_EQ(d.fieldByName("ESPECIE").asString(), "NFP") << comPropriedade;
            EXPECT_EQ(d.fieldByName("CODIGO_ENTIDADE").asString(), comPropriedade ? "501" : "") << comPropriedade;
            EXPECT_EQ(d.fieldByName("CLIENTE_FORNECEDOR").asString(), comPropriedade ? "CASA DAS EMBALAGENS LTDA" : "");
            EXPECT_EQ(d.fieldByName("NP_ID_PROPRIEDADE_RURAL").asString(), comPropriedade ? "32" : "");
            // The new row is dropped before the window closes, so the second round does not start
            // with a row still being inserted.
            d.cancel();
            j.close();
        });
        w->b_addDocumentosRelacionadosClick();
    }
}

// ---- Issuer: placeholders, what the supplier's country sets, the CT-e carrier --------

namespace {

class EmitenteCampos : public Detalhe {
protected:
    // The three suppliers separate country from entity type: 501 is Brazilian of type J, 510 is
    // foreign of type E, and 512 is foreign but also of type J. For 512 the text code 55
    // contradicts its country row 598, so reading the wrong column would give it the Brazilian
    // plate mask.
    EmitenteCampos() {
        notaComItem("A");
        // the country is the entity's country row; its text code (the NF-e's) is not read
        exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        exec("UPDATE KALDO_VEN.ENTIDADE SET ID_PAIS = 55, CODIGO_PAIS = '1058', TIPO_ENTIDADE = 'J' WHERE ID_ENTIDADE = 901");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA, ID_PAIS, CODIGO_PAIS, TIPO_ENTIDADE) VALUES "
             "(910, 'IMPORTADORA DEL SUR', '0099', 1, 598, '598', 'E'), (911, 'TRANSPORTES DO SUL LTDA', '55666777000181', "
             "1, 55, '1058', 'J'), (912, 'FRIGORIFICO ORIENTAL SA', '77888999000181', 1, 598, '55', 'J')");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) VALUES "
             "(510, 'IMPORTADORA DEL SUR', '0099', 910, 'EX', 'A'), (512, 'FRIGORIFICO ORIENTAL SA', '77888999000181', "
             "912, 'EX', 'A')");
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET MASCARA_NUMERO_DOCUMENTO = '000000000'");
        ui.acknowledgeOkBoxes();
    }
    data::Query& n() { return *b->Q_Nota_Entrada; }
};

} // namespace

TEST_F(EmitenteCampos, ThePlaceholdersShowOverEmptyIssuerEditsOnly) {
    abre();
    // The steps below move the focus between edits, so the window is shown first. DBEdit3 serves
    // as a place outside the issuer's edits.
    w->setVisible(true);
    tela().DBEdit3->setFocus();
    EXPECT_FALSE(w->edtCodTransparente->visible());   // the invoice has its supplier
    n().fieldByName("CODIGO_FORNECEDOR").clear();
    n().fieldByName("CGC_FORNECEDOR").clear();
    // The fields were emptied from code, without leaving an edit, so the placeholders are
    // refreshed by hand.
    w->ExibeCamposTransparentes();
    EXPECT_TRUE(w->edtCodTransparente->visible());
    EXPECT_TRUE(w->edtCNPJTransparente->visible());
    EXPECT_EQ(w->edtCNPJTransparente->text(), "CNPJ");
    w->edtCNPJTransparente->setFocus();   // the placeholder hands the focus to its edit
    EXPECT_TRUE(tela().DBEdtCNPJPessoa->focused());
    // Entering one of the two edits hides both placeholders, not just the one that was clicked.
    EXPECT_FALSE(w->edtCodTransparente->visible());
    EXPECT_FALSE(w->edtCNPJTransparente->visible());
    tela().DBEdit3->setFocus();   // leaving the CNPJ edit empty shows them again
    EXPECT_TRUE(w->edtCodTransparente->visible());
    // A CNPJ alone is enough to hide the placeholder of the supplier code, although that code is
    // still empty.
    n().fieldByName("CGC_FORNECEDOR").setString("44555666000181");
    w->ExibeCamposTransparentes();
    EXPECT_FALSE(w->edtCodTransparente->visible());
}

// The plate mask follows the country and the number mask the entity type. Supplier 512 shows the
// difference: its foreign country removes the plate mask, while type J keeps the nine-digit
// number.
TEST_F(EmitenteCampos, TheSuppliersCountryAndEntityTypeSetThePlateAndNumberMasks) {
    abre();
    struct Caso {
        const char* cnpj;
        const char* placa;
        const char* numero;
    } casos[] = {{"0099", "", ""}, {"44555666000181", "LLL 0A00", "000000000"}, {"77888999000181", "", "000000000"}};
    for (const Caso& c : casos) {
        // The code is emptied so that the CNPJ alone identifies the supplier. The enter handler
        // runs before the change and the exit handler after it, as they would for a user moving
        // through the edits.
        n().fieldByName("CODIGO_FORNECEDOR").clear();
        w->DBEdit1Enter();
        n().fieldByName("CGC_FORNECEDOR").setString(c.cnpj);
        w->DBEdtCNPJPessoaExit();
        EXPECT_EQ(n().fieldByName("PLACA_VEICULO").editMask(), c.placa) << c.cnpj;
        // The number mask is applied to the display and to the editing of the field, and both are
        // emptied for supplier 510. The cases run in one window, so a mask must also come back
        // after it was removed.
        EXPECT_EQ(n().fieldByName("NOTA_ENTRADA").displayFormat(), c.numero) << c.cnpj;
        EXPECT_EQ(n().fieldByName("NOTA_ENTRADA").editMask(), c.numero) << c.cnpj;
    }
}

TEST_F(EmitenteCampos, ACTeProposesTheIssuersCarrierAskingBeforeReplacingOne) {
    // the issuer's code stands for its entity here
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (501, 'CASA DAS EMBALAGENS LTDA', 1)");
    // Carrier 9 belongs to the issuer's entity and is the one to be proposed. Carrier 12 belongs
    // to another entity and stands for a choice already made.
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
         "(9, 'CASA DAS EMBALAGENS LTDA', 501), (12, 'TRANSPORTES DO SUL LTDA', 911)");
    abre();
    tela().tbsTransporte->setTabVisible(true);
    int saidas = 0;
    // Replaces the handler of the edit with a counter, so the test sees whether the proposal runs
    // the exit step without its usual effects.
    tela().DBEdit13->onExit = [&saidas] { ++saidas; };
    struct Caso {
        const char* modelo;
        const char* antes;           // the header's carrier ("" none)
        ui::ModalResult resposta;    // to the question, when asked
        const char* depois;
        bool pergunta;
        // How often the exit handler is expected to run. It runs once even when the answer is No
        // and the carrier is kept, and not at all when the carrier is already the issuer's.
        int saidas;
    } casos[] = {
        {"55", "", ui::Result_Yes, "", false, 0},      // not a CT-e
        {"57", "", ui::Result_Yes, "9", false, 1},     // none yet: set without asking
        {"57", "12", ui::Result_No, "12", true, 1},    // kept
        {"57", "12", ui::Result_Yes, "9", true, 1},    // replaced
        {"57", "9", ui::Result_Yes, "9", false, 0},    // already the issuer's
    };
    for (const Caso& c : casos) {
        ui.clearRecords();
        saidas = 0;
        n().fieldByName("CODIGO_MODELO_DOCUMENTO").setString(c.modelo);
        n().fieldByName("SEQUENCIAL_TRANSPORTADORA").setString(c.antes);
        w->v_codigo_fornecedor_old = Value();   // the issuer changed
        // The answer is queued just for the cases that ask, so none is left over to answer a later
        // case.
        if (c.pergunta) ui.answerNext("Deseja alterar a Transportadora da aba de Transporte ?", c.resposta);
        w->SugereTransportadoraCTe();
        EXPECT_EQ(n().fieldByName("SEQUENCIAL_TRANSPORTADORA").asString(), c.depois) << c.modelo << c.antes;
        EXPECT_EQ(ui.messages().size(), c.pergunta ? 1u : 0u) << c.modelo << c.antes;
        EXPECT_EQ(saidas, c.saidas) << c.modelo << c.antes;
    }
    // an issuer without a carrier leaves none
    exec("DELETE FROM KALDO_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = 9");
    // The header still holds carrier 9 from the last case. With that carrier deleted and the
    // issuer counted as changed, the field is emptied.
    w->v_codigo_fornecedor_old = Value();
    w->SugereTransportadoraCTe();
    EXPECT_EQ(n().fieldByName("SEQUENCIAL_TRANSPORTADORA").asString(), "");
    // the same issuer as last seen proposes nothing
    n().fieldByName("SEQUENCIAL_TRANSPORTADORA").setString("12");
    // Both remembered codes, supplier and client, are set to the current ones, so the issuer
    // counts as unchanged. Carrier 12 then stays, although this issuer has no carrier and a
    // changed one would have emptied the field.
    w->v_codigo_fornecedor_old = n().fieldByName("CODIGO_FORNECEDOR").value();
    w->v_codigo_cliente_old = n().fieldByName("CODIGO_CLIENTE").value();
    w->SugereTransportadoraCTe();
    EXPECT_EQ(n().fieldByName("SEQUENCIAL_TRANSPORTADORA").asString(), "12");
}
