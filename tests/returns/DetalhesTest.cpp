// The return details of a receivable title: its order, instructions, returned items and
// the agent's commission account.
#include "Fixture.h"
#include "tests/receivables/TituloFixture.h"

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "returns/U_AprovacaoTituloPagarDetalhe.h"

namespace {

// Drives the details window of a receivable title over rows seeded by one fixture and reads the
// results back from the window's queries. The constructor writes two orders, two titles and the
// agent's commission rows before it creates the window. The tests built on it set the title's key,
// and in history mode also the replacement order, before they call show. Client, category and
// products 1 to 3 come from the base fixture. Only title 900 is linked to an order; title 901
// serves the case without one. The last test uses another fixture and follows the path from this
// window into the title's own window.
class Detalhes : public Devolucao {
protected:
    Detalhes() {
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (5, 'AGENTE SUL')");
        exec("INSERT INTO KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, ATIVO) "
             "VALUES (50, 'AVARIA NO TRANSPORTE', 1)");
        pedido(10);
        item(101, 10, 1);
        item(102, 10, 2);
        item(103, 10, 3);
        // There is no WHERE clause, so this must run before order 11 is inserted below: only order
        // 10 gets agent 5, and order 11 stays without an agent.
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 5");
        // The kinds stored here appear as words in the window: Q as "Quebra de Peso", D as
        // "Devolução" and R as "Refaturamento". Item 103 gets no discount and has to stay out of
        // the list.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET DESCONTO = 12.5, QUANTIDADE_DEVOLVIDA = 2, TIPO_DEVOLUCAO = 'Q', "
             "CODIGO_MOTIVO_DEVOLUCAO = 50 WHERE SEQUENCIAL_ITEM_PEDIDO = 101");
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET DESCONTO = 7, QUANTIDADE_DEVOLVIDA = 1, TIPO_DEVOLUCAO = 'D', "
             "CODIGO_MOTIVO_DEVOLUCAO = 50 WHERE SEQUENCIAL_ITEM_PEDIDO = 102");
        pedido(11);
        item(111, 11, 1);
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET DESCONTO = 3, QUANTIDADE_DEVOLVIDA = 1, TIPO_DEVOLUCAO = 'R' "
             "WHERE SEQUENCIAL_ITEM_PEDIDO = 111");
        // Two invoices for the same order, so that the window has to join their numbers into "501,
        // 502".
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (1, 501, 10)");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (2, 502, 10)");
        titulo(900, "501-1", 10);
        // Order 0 makes titulo skip the link row.
        titulo(901, "777-1", 0);
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) VALUES (4, 'ABATIMENTO')");
        exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO, "
             "USUARIO_CRIACAO, OBSERVACAO) VALUES (900, 4, '19,50', 'COBRANCA', 'DEVOLUÇÃO PARCIAL')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO, OPERACAO) VALUES (1, 'VENDA', 'C')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO, OPERACAO) VALUES (2, 'ESTORNO', 'D')");
        // The credit row carries the base 1000 and the commission 30; the debit row carries only
        // the reversal 2.5.
        conta(1, 1, "C", 1000, 30);
        conta(2, 2, "D", 0, 2.5);
        w = new TF_AprovacaoTituloPagarDetalhe(nullptr);
    }
    // This body runs before the base destructor, so the window is released while the links and the
    // database of the base fixture still exist.
    ~Detalhes() override { w->release(); }
    void titulo(int seq, const char* numero, int pedido) {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_EMPRESA) "
             "VALUES (:s, :n, 100, 1)",
             binds({{"s", seq}, {"n", numero}}));
        if (pedido)
            exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) "
                 "VALUES (:p, :s)",
                 binds({{"p", pedido}, {"s", seq}}));
    }
    // Agent 5 and order 10 are fixed in the statement; a row for another agent has to be inserted
    // by hand.
    void conta(int id, int especie, const char* liberacao, double base, double valor) {
        exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_REPRESENTANTE, "
             "SEQUENCIAL_PEDIDO, ID_ESPECIE_COMISSAO, TIPO_LIBERACAO, VALOR_BASE, VALOR) VALUES (:i, 5, 10, :e, :l, :b, :v)",
             binds({{"i", id}, {"e", especie}, {"l", liberacao}, {"b", base}, {"v", valor}}));
    }
    // Collects the formatted text of one field, so a value of 12.5 is compared as "12,50". The
    // walk moves the cursor and leaves the query at its end.
    std::vector<std::string> coluna(data::Query& q, const char* campo) {
        std::vector<std::string> r;
        for (q.first(); !q.eof(); q.next()) r.push_back(q.fieldByName(campo).displayText());
        return r;
    }
    TF_AprovacaoTituloPagarDetalhe* w;
};

TEST_F(Detalhes, TheApprovalModeShowsTheTitlesOrder) {
    w->sequencial_titulo_receber = data::Value(900);
    w->show();
    data::Query& d = *w->Q_Detalhes;
    EXPECT_EQ(d.fieldByName("SEQUENCIAL_PEDIDO").asString(), "10");
    EXPECT_EQ(d.fieldByName("NOTA_SAIDA").asString(), "501, 502");
    EXPECT_EQ(d.fieldByName("REPRESENTANTE").asString(), "00000005 - AGENTE SUL");
    EXPECT_EQ(coluna(*w->Q_Instrucao, "DESCRICAO"), std::vector<std::string>{"ABATIMENTO"});
    // only the discounted items, with the kind spelt out and the agent's debit rows
    EXPECT_EQ(coluna(*w->Q_Comissao, "Produto"), (std::vector<std::string>{"1001 - PICANHA BOVINA", "2002 - ALCATRA BOVINA"}));
    EXPECT_EQ(coluna(*w->Q_Comissao, "tipo_devolução"), (std::vector<std::string>{"Quebra de Peso", "Devolução"}));
    EXPECT_EQ(coluna(*w->Q_Comissao, "Desconto"), (std::vector<std::string>{"12,50", "7,00"}));
    // The debit belongs to the order and the agent, not to an item, so both rows repeat the whole
    // 2,50 instead of sharing it.
    EXPECT_EQ(coluna(*w->Q_Comissao, "Desc. Comissão"), (std::vector<std::string>{"2,50", "2,50"}));
    EXPECT_EQ(coluna(*w->Q_ContaCorrente, "TIPO"), (std::vector<std::string>{"C", "D"}));
    // All three amounts are read at the one position where coluna left the cursor, although 1000
    // and 30 come from the credit row and 2.5 from the debit row.
    EXPECT_EQ(w->Q_ContaCorrente->fieldByName("VALOR_PEDIDO").displayText(), "1.000,00");
    EXPECT_EQ(w->Q_ContaCorrente->fieldByName("VALOR_COMISSAO").displayText(), "30,00");
    EXPECT_EQ(w->Q_ContaCorrente->fieldByName("EXTORNO_COMISSAO").displayText(), "2,50");
    EXPECT_EQ(w->PageControl1->activePage(), w->tsInstrucoes);
    EXPECT_TRUE(w->b_imprime->enabled());
}

// The commission discount is the value of the order's agent's debit row: another agent's
// debit row of the order is not added to it.
TEST_F(Detalhes, TheCommissionDiscountIsTheAgentsDebitRow) {
    // If the debit rows were added up for the order alone, the discount would be 2.50 + 4 = 6,50.
    exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (6, 'AGENTE NORTE')");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_PEDIDO, "
         "ID_ESPECIE_COMISSAO, TIPO_LIBERACAO, VALOR_BASE, VALOR) VALUES (3, 6, 10, 2, 'D', 0, 4)");
    w->sequencial_titulo_receber = data::Value(900);
    w->show();
    EXPECT_EQ(coluna(*w->Q_Comissao, "Desc. Comissão"), (std::vector<std::string>{"2,50", "2,50"}));
    // without a debit row of the agent: 0
    exec("DELETE FROM KALDO_FIN.CONTA_CORRENTE_AGENTE WHERE ID_CONTA_CORRENTE_AGENTE = 2");
    // The rows were fetched before the deletion, so the query is closed and opened again to see
    // it.
    w->Q_Comissao->close();
    w->Q_Comissao->open();
    EXPECT_EQ(coluna(*w->Q_Comissao, "Desc. Comissão"), (std::vector<std::string>{"0,00", "0,00"}));
}

TEST_F(Detalhes, TheHistoryModeShowsTheReplacementOrdersItems) {
    w->titulo_historico = true;
    w->sequencial_titulo_receber = data::Value(900);
    // Title 900 is linked to order 10, so "Refaturamento", the kind of item 111, can only come
    // from order 11 given here.
    w->pedido_historico = data::Value(11);
    w->show();
    EXPECT_EQ(coluna(*w->Q_Comissao, "tipo_devolução"), std::vector<std::string>{"Refaturamento"});
    // Both commission rows are on order 10, so order 11 has none to show.
    EXPECT_TRUE(w->Q_ContaCorrente->isEmpty());
    EXPECT_FALSE(w->b_imprime->enabled());
}

TEST_F(Detalhes, ATitleWithoutOrderHasEmptyTabs) {
    w->sequencial_titulo_receber = data::Value(901);
    w->show();
    // The title itself is still found without a link row; only the tabs that depend on an order
    // are empty.
    EXPECT_EQ(w->Q_Detalhes->fieldByName("NUMERO_TITULO").asString(), "777-1");
    EXPECT_TRUE(w->Q_Comissao->isEmpty());
    EXPECT_TRUE(w->Q_ContaCorrente->isEmpty());
}

// The title opens read-only; the approval window's refresh comes back on.
class TituloDetalhes : public Receber {};

TEST_F(TituloDetalhes, TheTitleOpensReadOnly) {
    titulo({.chave = 900, .numero = "501-1"});
    ui::Released<TF_AprovacaoTituloPagarDetalhe> w(new TF_AprovacaoTituloPagarDetalhe(nullptr));
    int reativada = 0;
    w->sequencial_titulo_receber = data::Value(900);
    w->empresa_aprovacao = data::Value(1);
    w->reativaAprovacao = [&] { ++reativada; };
    w->show();
    // Starts as false and is set only inside the handler, so the test also fails if the title's
    // window never opens.
    bool somenteLeitura = false;
    // The handler is registered before the click, because the click opens the window modally and
    // returns only after it has closed.
    ui.onModal<TF_Titulo_Receber_Novo_Detalhe>([&](TF_Titulo_Receber_Novo_Detalhe& d) {
        somenteLeitura = !d.Grava1->visible && !d.b_parcela->visible() && d.B_Sair->enabled() &&
                         d.AdrockDBRadioGroup1->readOnly() &&
                         d.MainTable->fieldByName("NUMERO_TITULO").asString() == "501-1";
        d.setModalResult(ui::Result_Cancel);
    });
    w->b_detalhe->click();
    EXPECT_TRUE(somenteLeitura);
    EXPECT_EQ(reativada, 1);
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
