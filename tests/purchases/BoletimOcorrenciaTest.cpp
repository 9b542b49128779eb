// Occurrence reports of customer returns linked to the purchase invoice: the product
// total they give, the financial rule of card-paid orders, and the guards around them.
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Detalhe.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"

using data::Value;

namespace {

// An invoice of client 9 with four occurrence reports around it, set up so that each report tests
// a different rule of the link. The tests link reports through liga, then read the header's fields
// with numero and a report's stored link with ligado.
class Boletim : public Detalhe {
protected:
    Boletim() {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
        // The new rule for financial returns starts before the dates of the reports, so they all
        // fall under it.
        exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_NOVA_DEV_FINANCEIRA = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA) "
             "VALUES (909, 'MERCADO BOM PRECO', '55666777000181', 1)");
        // Clients 9 and 8 share the head office document, so a report of either belongs to this
        // invoice. Client 7 has a document of its own and serves as the stranger.
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CGC_MATRIZ, ID_ENTIDADE) VALUES "
             "(9, 'MERCADO BOM PRECO', '55666777000181', '55666777000181', 909)");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CGC_MATRIZ, ID_ENTIDADE) VALUES "
             "(8, 'MERCADO BOM PRECO FILIAL', '55666777000262', '55666777000181', 909)");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CGC_MATRIZ) VALUES "
             "(7, 'OUTRO CLIENTE', '11111111000191', '11111111000191')");
        // Order 300 uses charge kind 'BO' and order 301 kind 'CT', the card. Only reports of order
        // 301 force the financial rule.
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (1, 'BO'), (2, 'CT')");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, ID_ESPECIE_COBRANCA) VALUES "
             "(300, 1, 1), (301, 1, 2)");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES "
             "(40, 4000, 300), (41, 4001, 301)");
        // 10: weight 10.5 kg x 2.00 + 4 units x 2.50 = 31.00; 11 (card, branch): 5.00; 12: no item; 13: other client
        exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
             "CODIGO_EMPRESA, CODIGO_CLIENTE, NOTA_ENTRADA, DATA) VALUES (10, 300, 'P', 1, 9, 0, TO_DATE('2024-06-05', 'YYYY-MM-DD')), "
             "(11, 301, 'I', 1, 8, 0, TO_DATE('2024-06-06', 'YYYY-MM-DD')), (12, 300, 'P', 1, 9, 0, TO_DATE('2024-06-07', 'YYYY-MM-DD')), "
             "(13, 300, 'P', 1, 7, 0, TO_DATE('2024-06-07', 'YYYY-MM-DD'))");
        // The unused measure of each row is set to mislead: product 70 without a unit counts by
        // weight, 10.5 x 2 = 21, and ignores its 3 pieces; product 71 in 'UN' counts pieces, 4 x
        // 2.5 = 10, and ignores its weight of 99.
        exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA, "
             "SEQUENCIAL_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO, QUANTIDADE, VALOR_UNITARIO) VALUES "
             "(1, 10, 70, NULL, 10.5, 3, 2), (2, 10, 71, 'UN', 99, 4, 2.5), (3, 11, 70, 'KG', 2.5, 1, 2), "
             "(4, 13, 70, 'KG', 1, 1, 1)");
        // The last two arguments are pieces of SQL, a further column and its value, each with its
        // leading comma. They give the invoice to client 9; 100 is the product total it starts
        // with.
        notaComItem("A", 100, ", CODIGO_CLIENTE", ", 9");
        ui.acknowledgeOkBoxes();
    }
    // Links the report chosen in the lookup; `vistos` gets the report numbers it offered.
    void liga(int boletim, std::vector<long long>* vistos = nullptr) {
        // Registered before the button is pressed, because the lookup runs inside
        // SpeedButton8Click. An abort raised while linking passes through liga to the test.
        ui.onModal<TF_PesquisaGlobal5>([boletim, vistos](TF_PesquisaGlobal5& f) {
            f.B_Localiza->click();
            if (vistos)
                for (f.Query->first(); !f.Query->eof(); f.Query->next())
                    vistos->push_back(f.Query->fieldByName("Número").asInteger());
            // A failed ASSERT leaves only this handler, so the lookup then ends without a
            // confirmed choice.
            ASSERT_TRUE(f.Query->locate("Número", Value(boletim)));
            f.B_OK->click();
        });
        w->SpeedButton8Click();
    }
    double numero(const char* campo) { return b->Q_Nota_Entrada->fieldByName(campo).asFloat(); }
    // The linked invoice's key and number as "key/number". A report without a link reads "0/0",
    // since NVL turns a missing key into 0.
    std::string ligado(int boletim) {
        return texto("SELECT NVL(SEQUENCIAL_NOTA_ENTRADA, 0) || '/' || NOTA_ENTRADA FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV "
                     "WHERE ID_BOLETIM_OCORRENCIA_DEV = :b",
                     binds({{"b", boletim}}));
    }
};

} // namespace

TEST_F(Boletim, LinkedReportsGiveTheProductTotalAndACardOrderForcesARefund) {
    abre();
    EXPECT_TRUE(tela().GRB_RegraFinanceira->visible());
    std::vector<long long> vistos;
    liga(10, &vistos);
    // 13 is missing because it belongs to client 7. 12 is offered although it has no items; that
    // is checked only when it is chosen.
    EXPECT_EQ(vistos, (std::vector<long long>{10, 11, 12}));   // the client's and its head office's, unbooked
    // The reports' total replaces the 100 the invoice started with and is not added to it.
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 31);
    EXPECT_DOUBLE_EQ(numero("VALOR_TOTAL"), 31);
    EXPECT_EQ(ligado(10), "1/1");
    // Linking also saves the header: the table has the new total without a save by the test.
    EXPECT_EQ(texto("SELECT TOTAL_PRODUTOS FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "31");
    EXPECT_TRUE(tela().cxDB_RegraFinanceira->enabled());

    liga(11);
    // Report 11 adds 2.5 kg x 2.00 = 5, so 31 becomes 36. Its card order also sets the rule to 'R'
    // and locks the field.
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 36);
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("REGRA_FINANCEIRA_DEVOLUCAO").asString(), "R");
    EXPECT_FALSE(tela().cxDB_RegraFinanceira->enabled());
    EXPECT_EQ(tela().Q_BO->recordCount(), 2);

    // the card order's report leaves: the rule is free again, its value comes off
    ASSERT_TRUE(tela().Q_BO->locate("ID_BOLETIM_OCORRENCIA_DEV", Value(11)));
    ui.answerNext("Deseja excluir o registro selecionado?", ui::Result_Yes);
    // Removes the report that is current in Q_BO, hence the locate before it.
    w->SpeedButton9Click();
    EXPECT_EQ(ligado(11), "0/0");
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 31);
    EXPECT_TRUE(tela().cxDB_RegraFinanceira->enabled());

    // Report 10 is the one left, so it is current without a locate.
    ui.answerNext("Deseja excluir o registro selecionado?", ui::Result_Yes);
    w->SpeedButton9Click();
    // Without reports the total is 0; the 100 from before the first link does not come back.
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 0);
    EXPECT_TRUE(tela().Q_BO->isEmpty());
    // with nothing linked the button still asks, and nothing changes
    ui.answerNext("Deseja excluir o registro selecionado?", ui::Result_Yes);
    w->SpeedButton9Click();
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 0);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Boletim, AReportWithoutItemsOrThatCannotBeSavedIsNotLinked) {
    abre();
    // The check for items comes before anything is written, so the report stays free and the total
    // stays at 100.
    EXPECT_THROW(liga(12), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
    EXPECT_EQ(ligado(12), "0/0");
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 100);

    // the first report saves the header: a refused save undoes the link and the totals
    exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 909");
    // the totals' refresh that always follows saves the header again and is refused again
    ui.clearRecords();
    // Entity 909 belongs to the invoice's client, and with it inactive the header's save is
    // refused.
    EXPECT_THROW(liga(10), rtl::Abort);
    ASSERT_FALSE(ui.messages().empty());
    bool problema = false;
    // The messages are searched one by one, since the refused refresh may add its own after this
    // one.
    for (const auto& m : ui.messages()) problema = problema || m.text == "Problemas ao adicionar o B.O.! Operation aborted";
    EXPECT_TRUE(problema);
    // The link and both totals must go back together; a total of 31 without a linked report would
    // no longer match anything.
    EXPECT_EQ(ligado(10), "0/0");
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 100);
    EXPECT_DOUBLE_EQ(numero("VALOR_TOTAL"), 100);
}

TEST_F(Boletim, TheProductValueIsGuardedWhileReportsAreLinked) {
    abre();
    w->DBEdit7Enter();   // no report yet: typed from zero
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 0);
    liga(10);
    // With a report linked, the total comes from its items. Entering the field aborts before it is
    // cleared, so 31 stays.
    EXPECT_THROW(w->DBEdit7Enter(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia "
                                      "vinculado na Nota de Entrada ");
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 31);
}

TEST_F(Boletim, TheProductValueFollowsTheCategorysReportFlagEvenWhenAnimalOrdersTakeTheGroup) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET EXIGE_ORDEM_COMPRA_ANIMAIS = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    abre();
    w->DBEdit28Exit();   // the animal orders hide the report group under the new return rule
    // Asserted so that the next step really runs with the window's own flag off and the category's
    // flag on.
    ASSERT_EQ(w->solicita_boletim_ocorrencia, 0);
    w->DBEdit7Enter();   // the category still asks for a report: typed from zero
    EXPECT_DOUBLE_EQ(numero("TOTAL_PRODUTOS"), 0);
}

TEST_F(Boletim, ClosingAsksForTheFinancialRule) {
    abre();
    liga(10);
    b->Q_Nota_Entrada->fieldByName("REGRA_FINANCEIRA_DEVOLUCAO").clear();
    // Clearing the rule after linking recreates an invoice whose reports are linked but whose rule
    // was never chosen.
    EXPECT_THROW(w->ValidaRegraFinanceiraBoletim(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Para continuar escolha a Regra Financeira na aba Dados!");
    b->Q_Nota_Entrada->fieldByName("REGRA_FINANCEIRA_DEVOLUCAO").setString("C");
    EXPECT_NO_THROW(w->ValidaRegraFinanceiraBoletim());
    // reopening asks for it as well
    b->Q_Nota_Entrada->fieldByName("REGRA_FINANCEIRA_DEVOLUCAO").clear();
    // The same button closes and reopens the invoice; the caption is set by hand to put it in the
    // reopening state.
    tela().b_conferir_nota->setCaption("&Reabrir Nota");
    EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Para continuar escolha a Regra Financeira na aba Dados!");
}

TEST_F(Boletim, TheItemValuesLockWithTheInvoiceWindowsReportSwitch) {
    // The window's switch and the category's stored flag are opposite in both cases, so the result
    // shows which of the two the item window follows: the switch.
    struct Caso {
        const char* nome;
        int janela, categoria;   // the invoice window's switch, the category's stored flag
        bool trava;
    } casos[] = {{"switch on, category changed since", 1, 0, true}, {"switch off, category asks", 0, 1, false}};
    abre();
    // Linked once, before the loop, so a report is present in both cases and cannot explain the
    // difference between them.
    liga(10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->FsolicitarBoletimOcorrencia = c.janela;
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = :s",
             binds({{"s", Value(c.categoria)}}));
        // Declines the question about changed data when it comes up.
        ui.answerWhen("Dados alterados", ui::Result_No);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // Drops the messages from opening the window, so avisou reflects only what entering
            // the field causes.
            ui.clearRecords();
            t.tela().DBEdit3->enter();
            bool avisou = false;
            for (const std::string& m : ui.messageTexts())
                avisou = avisou || m.rfind("Não é possível alterar o \"Valor Produtos\"", 0) == 0;
            EXPECT_EQ(avisou, c.trava);
            if (c.trava) {
                // With the switch on, all three value fields must be disabled, not only the one
                // entered.
                for (ui::Control* e : std::initializer_list<ui::Control*>{t.tela().DBEdit13, t.tela().DBEdit3,
                                                                         t.tela().DBEdit14})
                    EXPECT_FALSE(e->enabled());
            }
            // Closes the window from inside the script, which lets b_modifica_itemClick return and
            // the loop go on.
            t.B_SairClick();
        });
        // The button is enabled by hand so that the item window can be opened in both cases.
        tela().b_modifica_item->setEnabled(true);
        w->b_modifica_itemClick();
    }
}
