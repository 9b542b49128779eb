// Price releases: the list's save rules, and the order window's release request for its item.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_LiberacaoPreco.h"
#include "platform/rtl/Exceptions.h"
#include "tests/orders/Fixture.h"

namespace {

// Stands for the release record window: shows the list's current release modally.
class DetalheLiberacao : public TF_DetailGrid5 {
public:
    // The list goes to the base and is also kept by reference, so a modal handler can read the
    // state of the list that opened the window. The reference holds only while that list lives.
    explicit DetalheLiberacao(TF_LiberacaoPreco& l) : TF_DetailGrid5(&l), lista(l) {}
    TF_LiberacaoPreco& lista;
};

class LiberacaoPreco : public Pedidos {
protected:
    LiberacaoPreco() {
        ui.acknowledgeOkBoxes();
        // The factory is static and outlives the test, so the current one is saved before it is
        // replaced and the destructor puts it back; otherwise later tests would still get this
        // window.
        padrao = TF_LiberacaoPreco::CriaDetalhe;
        TF_LiberacaoPreco::CriaDetalhe = [](TF_LiberacaoPreco& l) { return new DetalheLiberacao(l); };
        exec("INSERT INTO KALDO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_CUSTO)"
             " VALUES (10, 1, 10, 6)");
    }
    ~LiberacaoPreco() override { TF_LiberacaoPreco::CriaDetalhe = padrao; }
    std::function<TF_DetailGrid5*(TF_LiberacaoPreco&)> padrao;
    // Writes both halves of a band: its percentage range, and the grant that ties it to the user
    // VENDAS.
    void faixa(int id, double minimo, double maximo) {
        exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, PERCENTUAL_MAXIMO,"
             " TIPO_FAIXA) VALUES (:i, :a, :b, 'P')",
             binds({{"i", id}, {"a", minimo}, {"b", maximo}}));
        exec("INSERT INTO KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (:i, 'VENDAS')",
             binds({{"i", id}}));
    }
    // A release of product 1 to the client through the agent on table 10, dated the order's day.
    void liberacao(int id, data::Value item, double minimo = 0) {
        // A null item makes a general release, a number ties it to that order item. The value in
        // PESO_MINIMO_LIBERACAO is the one the order's expected quantity has to equal for the
        // release to be found.
        exec("INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
             " SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO,"
             " DATA_VENCIMENTO, PESO_MINIMO_LIBERACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (:id, 1, 100, 5, 10, 20, 1, 10, 9,"
             " DATE '2024-06-12', :m, :item)",
             binds({{"id", id}, {"item", item}, {"m", minimo}}));
    }
    // Empty text means that no message was shown, which the saved cases check for; lastMessage is
    // read only when there is one.
    std::string ultima() { return ui.messages().empty() ? std::string() : ui.lastMessage()->text; }
};

// A new release as the record window would leave it: client, agent, table 10, product 1.
void preenche(data::Query& m, double anterior, double liberado) {
    // A record already being inserted is filled in place; from any other state a new one is
    // started first.
    if (m.state() != data::DatasetState::Insert) m.insert();
    // The agent has two different numbers, 5 as CODIGO_REPRESENTANTE and 50 as entity code, while
    // the client has 100 for both.
    for (auto [campo, valor] : {std::pair{"CODIGO_CLIENTE", 100}, std::pair{"CODIGO_ENTIDADE_CLIENTE", 100},
                                std::pair{"CODIGO_REPRESENTANTE", 5}, std::pair{"CODIGO_ENTIDADE_REPRESENTANTE", 50},
                                std::pair{"SEQUENCIAL_TABELA_PRECO", 10}, std::pair{"SEQUENCIAL_PRODUTO", 1},
                                std::pair{"SEQUENCIAL_CONDICAO_PAGAMENTO", 20}})
        m.fieldByName(campo).setInteger(valor);
    m.fieldByName("Número Tabela").setString("10");
    m.fieldByName("Preço Anterior").setFloat(anterior);
    m.fieldByName("Preço Liberado").setFloat(liberado);
}

TEST_F(LiberacaoPreco, SaveRulesOfARelease) {
    struct Caso {
        const char* nome;
        bool faixa, permissao;
        const char* prepara;   // a statement run before, or null
        // Called after preenche, so it can override or clear a field that was already filled.
        std::function<void(data::Query&)> ajusta;
        double liberado;
        const char* mensagem;   // null: saved
        int foraAlcada;
    };
    // Calling an empty std::function throws, so cases with nothing to adjust carry this no-op.
    auto nada = [](data::Query&) {};
    // The discount is measured against the previous price of 10: 9.5 is 5%, just inside the band 0
    // to 5, and 9 is 10%, beyond it. With the employee's permission that 10% is saved but flagged
    // as 1 in LIBERADO_PRECO_FORA_ALCADA.
    const Caso casos[] = {
        {"at the table price no band is needed", false, false, nullptr, nada, 10, nullptr, 0},
        {"exactly the band's maximum", true, false, nullptr, nada, 9.5, nullptr, 0},
        {"beyond the bands", true, false, nullptr, nada, 9, "Usuário não tem permissão de liberação de preço de 10%", 0},
        {"beyond the bands with the permission", true, true, nullptr, nada, 9, nullptr, 1},
        {"no band and no permission", false, false, nullptr, nada, 9, "Usuário não tem permissão para liberação de preço.", 0},
        {"no product", false, false, nullptr, [](data::Query& m) { m.fieldByName("SEQUENCIAL_PRODUTO").clear(); }, 10,
         "Não foi informado o produto. Por favor, verifique!", 0},
        {"inactive client", false, false, "UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100", nada, 10,
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", 0},
        {"unknown table", false, false, nullptr, [](data::Query& m) { m.fieldByName("Número Tabela").setString("99"); }, 10,
         "Tabela de Preço não existente ou não permitida para a empresa selecionada! ", 0},
        {"condition the table does not offer", false, false, "UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA'", nada, 10,
         "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", 0},
        {"price by quantity sold needs the expected quantity", false, false, nullptr,
         [](data::Query& m) { m.fieldByName("VARIACAO_UNIDADE_VENDIDA").setInteger(1); }, 10,
         "A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so each starts by undoing what an earlier one may have
        // changed: bands, permission, active client and table type.
        exec("DELETE FROM KALDO_VEN.FAIXA_LIBERACAO_PRECO");
        exec("DELETE FROM KALDO_VEN.FAIXA_LIBERACAO_PRECO_USER");
        exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 0");
        exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 1");
        exec("UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_PRECO = 'UN'");
        if (c.faixa) faixa(1, 0, 5);
        if (c.permissao) exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
        // Has to follow the resets above, which would otherwise overwrite the state this statement
        // prepares.
        if (c.prepara) exec(c.prepara);
        ui.clearRecords();
        TF_LiberacaoPreco l(nullptr);
        l.B_LocalizaClick();
        data::Query& m = *l.MainTable;
        preenche(m, 10, c.liberado);
        c.ajusta(m);
        if (c.mensagem) {
            // A refused save shows its message, aborts and leaves the record in insertion with its
            // values, so the user can correct it. The test then cancels it.
            EXPECT_THROW(m.post(), rtl::Abort);
            EXPECT_EQ(ultima(), c.mensagem);
            EXPECT_EQ(m.state(), data::DatasetState::Insert);
            m.cancel();
            continue;
        }
        m.post();
        EXPECT_EQ(ultima(), "");
        EXPECT_EQ(m.fieldByName("LIBERADO_PRECO_FORA_ALCADA").asInteger(), c.foraAlcada);
        EXPECT_EQ(m.fieldByName("Preço Anterior").asFloat(), 10);
        // preenche never sets the cost, so the 6 has to be filled in by the save; it equals the
        // cost in the fixture's price row.
        EXPECT_EQ(m.fieldByName("PRECO_CUSTO_ANTERIOR").asFloat(), 6);
        EXPECT_TRUE(m.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());   // a "UN" table takes no condition
        // Drops the posted record rather than applying it, as the case is checked on the dataset
        // alone.
        m.cancelUpdates();
    }
}

// A price of 9 against 10 is a 10% discount, within the band 0 to 20, so the release is stored
// with 0 as its out-of-band flag. VENDAS is not entered by the test and must come from the save.
TEST_F(LiberacaoPreco, TheRecordWindowSavesTheReleaseWithItsUser) {
    faixa(1, 0, 20);
    TF_LiberacaoPreco l(nullptr);
    l.B_LocalizaClick();
    // The handler is registered before the click because B_Novo opens the window modally and the
    // handler plays the user's part inside that call.
    ui.onModal<DetalheLiberacao>([](DetalheLiberacao& w) {
        preenche(*w.MainTable, 10, 9);
        // A fixed key lets the query below find exactly this release.
        w.MainTable->fieldByName("ID_LIBERACAO_PRECO").setInteger(77);
        w.B_Grava->click();
        w.close();
    });
    l.B_Novo->click();
    EXPECT_EQ(data::valueAsString(valor("SELECT PRECO_ANTERIOR || '/' || PRECO_LIBERADO || '/' || USUARIO || '/' ||"
                                        " LIBERADO_PRECO_FORA_ALCADA || '/' || VENDA_LIBERADA FROM KALDO_VEN.LIBERACAO_PRECO"
                                        " WHERE ID_LIBERACAO_PRECO = 77")),
              "10/9/VENDAS/0/0");
}

// The order window's request, as the record window receives it.
struct Pedido {
    // Stays Inactive if the record window never opened, which no expected state matches.
    data::DatasetState estado = data::DatasetState::Inactive;
    data::Value id;
    std::vector<TLiberacaoTelaPedido> entrega;
};

// Keeps the window factory and the price row of the base fixture, but starts from the order window
// instead of the list.
class LiberacaoPedido : public LiberacaoPreco {
protected:
    // Presses the release button and returns what the record window saw. Everything is copied
    // inside the handler, because the list's vLiberacaoTelaPedido is empty again once the button's
    // call returns. The record is cancelled, so a request leaves no release behind.
    Pedido pede() {
        Pedido r;
        ui.onModal<DetalheLiberacao>([&r](DetalheLiberacao& w) {
            r.estado = w.MainTable->state();
            r.id = w.MainTable->fieldValue("ID_LIBERACAO_PRECO");
            r.entrega = w.lista.vLiberacaoTelaPedido;
            w.MainTable->cancel();
            w.close();
        });
        janela->btnLiberarPrecoVendaClick();
        return r;
    }
};

TEST_F(LiberacaoPedido, TheItemsOwnReleaseComesBeforeAGeneralOne) {
    pedido(1);
    // The releases below have a minimum of 0, and a release is found only when the order's
    // expected quantity equals it.
    exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 0");
    // The general release has the lower id and is inserted first, so taking the first match would
    // give 1 instead of 2.
    liberacao(1, data::Value());
    liberacao(2, data::Value(101));
    abre(1);
    Pedido r = pede();
    EXPECT_EQ(r.estado, data::DatasetState::Edit);
    EXPECT_EQ(data::valueAsInteger(r.id), 2);
    ASSERT_EQ(r.entrega.size(), 1u);
    EXPECT_EQ(r.entrega[0].PRECO_LIBERADO, 5);
    EXPECT_EQ(r.entrega[0].CODIGO_PRODUTO, 0);   // an existing release takes only the item's price
    EXPECT_TRUE(janela->F_LiberacaoPreco->vLiberacaoTelaPedido.empty());
}

TEST_F(LiberacaoPedido, AnExistingReleaseMatchesTheOrdersExpectedQuantityAndDay) {
    // An expected quantity of 5 finds a minimum of 5 but not 0, and a null quantity does not count
    // as 0. The due date has to equal the order's day at midnight, so 10:00 on the same day does
    // not match.
    struct Caso {
        const char* nome;
        data::Value prevista;
        double minimo;
        const char* vencimento;
        bool existe;
    } casos[] = {
        {"same quantity", data::Value(5), 5, "2024-06-12 00:00", true},
        {"other quantity", data::Value(5), 0, "2024-06-12 00:00", false},
        {"no expected quantity", data::Value(), 0, "2024-06-12 00:00", false},
        {"a time of day", data::Value(0), 0, "2024-06-12 10:00", false},
    };
    pedido(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_VEN.LIBERACAO_PRECO");
        liberacao(1, data::Value(), c.minimo);
        // Replaces the midnight date written by liberacao, so that a case can carry a time of day.
        exec("UPDATE KALDO_VEN.LIBERACAO_PRECO SET DATA_VENCIMENTO = TO_DATE(:d, 'YYYY-MM-DD HH24:MI')",
             binds({{"d", c.vencimento}}));
        exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = :q", binds({{"q", c.prevista}}));
        abre(1);
        Pedido r = pede();
        EXPECT_EQ(r.estado, c.existe ? data::DatasetState::Edit : data::DatasetState::Insert);
        fecha();
    }
}

// With no release stored, the window opens on a new record and receives the whole order, unlike an
// existing release, which takes only the price.
TEST_F(LiberacaoPedido, ANewRequestHandsOverTheOrder) {
    struct Caso {
        const char* negociada;
        double minimo;
    } casos[] = {{"I", 10}, {"N", 0}};   // per item: the item's quantity; no negotiated quantity: 0
    pedido(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.negociada);
        exec("UPDATE KALDO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = :t", binds({{"t", c.negociada}}));
        abre(1);
        Pedido r = pede();
        EXPECT_EQ(r.estado, data::DatasetState::Insert);
        ASSERT_EQ(r.entrega.size(), 1u);
        const TLiberacaoTelaPedido& t = r.entrega[0];
        EXPECT_EQ(t.CODIGO_CLIENTE, 100);
        // The entity code is handed over here, not the agent's own number 5.
        EXPECT_EQ(t.CODIGO_REPRESENTANTE, 50);
        EXPECT_EQ(t.CODIGO_EMPRESA, 1);
        EXPECT_EQ(t.NUMERO_TABELA, "10");
        EXPECT_EQ(t.CODIGO_PRODUTO, 100);
        EXPECT_EQ(t.PRECO_LIBERADO, 5);
        EXPECT_EQ(t.PRECO_ANTERIOR, 0);
        EXPECT_EQ(t.DATA, rtl::DateTime::encode(2024, 6, 12));
        EXPECT_EQ(t.SEQUENCIAL_CONDICAO_PAGAMENTO, 20);
        EXPECT_EQ(t.SEQUENCIAL_ITEM_PEDIDO, 101);
        EXPECT_EQ(t.PESO_MINIMO_LIBERACAO, c.minimo);
        fecha();
    }
}

TEST_F(LiberacaoPedido, AnIncompleteMixIsRefusedAndTheItemsAreReloaded) {
    pedido(1);
    abre(1);
    // Keeps the altered order from being saved if the window asks.
    ui.answerWhen("Deseja gravar o registro?", ui::Result_No);
    registro().fieldByName("RESTANTE_MIX_PRODUTO").setFloat(3);
    bool abriu = false;
    // Only records whether the window opened; the refusal has to come before that.
    ui.onModal<DetalheLiberacao>([&abriu](DetalheLiberacao& w) {
        abriu = true;
        w.close();
    });
    EXPECT_THROW(janela->btnLiberarPrecoVendaClick(), rtl::Abort);
    EXPECT_FALSE(abriu);
    EXPECT_EQ(ultima(), "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero");
    // The items shown are the stored ones after the release window closes.
    registro().fieldByName("RESTANTE_MIX_PRODUTO").setFloat(0);
    // Changes the item behind the open window's back, from 5 to 6, so the 6 expected below can
    // only come from a reload.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 6");
    pede();
    EXPECT_EQ(janela->Q_Item_Pedido->fieldByName("VALOR_UNITARIO").asFloat(), 6);
}

} // namespace
