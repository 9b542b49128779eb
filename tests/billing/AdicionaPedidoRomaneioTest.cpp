// Putting orders on load lists from the order list: the window with its loading-order
// rules, its twin that numbers by loading order, and the choice of an existing list.
#include <set>

#include "billing/U_Adiciona_Pedido_Romaneio.h"
#include "billing/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "billing/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/billing/Fixture.h"

using data::Value;
using rtl::DateTime;
using Linhas = std::vector<std::vector<Value>>;

namespace {

// The order list that opens the windows.
struct ListaPedidos : DigitacaoPedido {
    // Company 1 is also the CODIGO_EMPRESA of the orders that livre inserts and of the lists 900
    // to 902.
    double CodigoEmpresa() const override { return 1; }
    // This range and the one below both run from 1 to 30 June 2024. Orders from livre are issued
    // on the 12th and due on the 13th, and the first test moves the issue day to the 5th, so they
    // stay inside it.
    DateTime MainTableData() const override { return DateTime::encode(2024, 6, 1); }
    DateTime MainTableDataFinal() const override { return DateTime::encode(2024, 6, 30); }
    DateTime Data() const override { return DateTime::encode(2024, 6, 1); }
    DateTime DataFinal() const override { return DateTime::encode(2024, 6, 30); }
    std::string EqpVenda() const override { return equipe; }
    std::string RegVenda() const override { return "0"; }
    Permissao Q_VerificaPermissao() override { return permissao; }
    int utiliza_ordem_carregamento() override { return 0; }
    // Stamps the user and the time before it decides, so both are set even when the client is
    // refused. A client outside inadimplentes passes at once. For one inside, pergunta false
    // refuses without a box, because && stops there; with pergunta true the clerk's Yes or No
    // decides.
    bool validaClienteInadimplenteRomaneio(double, double cliente) override {
        usuarioInclusaoRomaneio = "FATURISTA";
        dataInclusaoRomaneio = DateTime::encode(2024, 6, 12, 10, 30);
        if (!inadimplentes.count(cliente)) return true;
        // as the order list does: the clerk is asked whether the overdue client goes on the list
        return pergunta && ui::messageDlg("O cliente possui título vencido. Confirma a inclusão deste pedido no Romaneio?",
                                          ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes;
    }
    bool ValidaTipoFretePedidoRomaneio(double) override { return true; }
    std::string equipe = "0";
    Permissao permissao;
    // Holds client codes, not order numbers: with {30} in it, an order is refused through its
    // CODIGO_CLIENTE.
    std::set<double> inadimplentes;
    bool pergunta = false;
};

class AdicionaPedido : public Faturamento {
protected:
    // Runs before each test, as googletest builds a new fixture for each one. A test that needs
    // other data changes these rows, usually before it opens a window.
    AdicionaPedido() {
        ui.acknowledgeOkBoxes();
        // Without a WHERE this changes whatever rows are there and does nothing on an empty table.
        // The first test sets UTILIZA_ORDEM_ENTREGA to 1 to see the numbers turned round on
        // release.
        exec("UPDATE KALDO_VEN.PARAMETROS SET FRETE_PADRAO = '1', UTILIZA_ORDEM_ENTREGA = 0");
        // With 0 the release does not depend on the taxpayer registry. The two tests about it set
        // NULL and 1 instead, and NULL does not count as 0 there.
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 0");
        exec("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'R')");
        exec("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (2, 'S')");
        // Representative 5 has commission type 'R' and shares entity 50 with client 50 created
        // below. The trader tests give an order both codes. Representative 6, the default of
        // livre, has type 'S' and an entity that none of these clients has.
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (5, 50, 1)");
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (6, 60, 2)");
        // One number serves as entity key, entity code and client code, so client 30 is entity 30
        // and its name ends in 30.
        for (int c : {20, 30, 50}) {
            exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) "
                 "VALUES (:c, :c, 'CLIENTE ' || :c, 'FANT ' || :c)",
                 binds({{"c", c}}));
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, UF) VALUES (:c, :c, 'SP')", binds({{"c", c}}));
        }
        // The gross weight of 2 would make 10 units weigh 20 kg. The labels in the tests expect 10
        // kg an order, so a total built from this column would show up as double.
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_BRUTO) VALUES (1, '100', 2)");
        // The same user name is stamped by the order list stub and expected in USUARIO_VISTO of a
        // new list. The permission to change integrated lists is also set on this row.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME) VALUES (1, 'FATURISTA')");
        // Five alike orders of client 20 and representative 6, which is why the first test sees
        // five available and two left after taking three.
        for (int p : {11, 12, 13, 14, 15}) livre(p);
    }
    // An order on no load list: closed, approved, one item of 10 kg.
    void livre(int seq, int cliente = 20, int representante = 6) {
        // The one number is both key and NUMERO_PEDIDO, so messages that quote an order can be
        // matched with the number used in the test.
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
             "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
             "SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA) VALUES (:s, :s, 1, 'A', 1, DATE '2024-06-12', DATE '2024-06-13', "
             ":c, :r, 1, 3, 1)",
             binds({{"s", seq}, {"c", cliente}, {"r", representante}}));
        // The item takes the order's number as its own key. The batch test relies on this when it
        // ties a batch to item 12 and means order 12.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
             "QUANTIDADE_PESO, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (:s, :s, 1, 10, 10, 5, 'P')",
             binds({{"s", seq}}));
    }
    // Opens a window of either kind over the stub list. The holder releases the window of an
    // earlier call, so a reference from that call must not be used after the next one.
    template <class W> W& abre() {
        auto* w = new W(nullptr, lista);
        // The form is given up through release() instead of delete, so the holder needs its own
        // deleter.
        janela.reset(w, [](ui::Form* f) { f->release(); });
        w->show();
        return *w;
    }
    // Ticks the orders in the grid as a clerk does with Ctrl.
    void seleciona(TCF_AdicionaPedidoRomaneio& w, ui::Grid* grade, std::initializer_list<int> pedidos) {
        auto* v = grade->view();
        // Clears earlier ticks, so the selection ends up as exactly the orders passed in. An order
        // that the grid does not show is skipped without an error.
        v->selectNone();
        data::Dataset& q = *v->dataSet();
        int seq = q.fieldByName("SEQUENCIAL_PEDIDO").index();
        // Rows are found by order number, not by position, since the grid's content changes with
        // each step. The selection calls follow the order of the argument, which lets a test tick
        // 13 before 11.
        for (int p : pedidos)
            for (int r : v->displayRows())
                if (data::valueAsInteger(q.valueAt(r, seq)) == p) v->selectRow(r, true);
        (void)w;
    }
    // Gives pairs of order and loading order, sorted by order number and not by loading order. An
    // expected {11, 3}, {12, 2}, {13, 1} therefore means that 13 comes first. The argument must be
    // a number: std::stoll throws on an empty string.
    Linhas naLista(const std::string& romaneio) {
        return query("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r "
                     "ORDER BY SEQUENCIAL_PEDIDO",
                     binds({{"r", Value(std::stoll(romaneio))}}))
            .rows;
    }
    // Must stay declared before janela. Members are destroyed in reverse order, so the window is
    // released while the list it was built over still exists.
    ListaPedidos lista;
    std::shared_ptr<ui::Form> janela;
};

} // namespace

// ---------------------------------------------------------------- the window that adds orders to a list

TEST_F(AdicionaPedido, SelectedOrdersMakeANewListNumberedInDisplayOrderAndReleasedReversed) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = 77");
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1");
    // Moves the issue day away from the 12th, which is also the day the stub stamps. The departure
    // date of 5 June expected below can then only come from the order.
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_EMISSAO = DATE '2024-06-05'");
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    EXPECT_EQ(w.Q_Pedidos->recordCount(), 5);
    EXPECT_TRUE(w.B_Sair->enabled());
    // Order 13 is ticked first on purpose: the numbers expected below follow the display, so 11
    // gets 1 and 13 gets 3.
    seleciona(w, w.DBGrid1, {13, 11, 12});
    w.b_Adiciona->click();
    ASSERT_FALSE(w.sequencial_romaneio.empty());
    EXPECT_EQ(w.gbRomaneio->caption(), " Romaneio Número - " + w.sequencial_romaneio);
    EXPECT_EQ(naLista(w.sequencial_romaneio), (Linhas{{11, 1}, {12, 2}, {13, 3}}));
    // the header of the current available order: departure on its issue day, no situation of its own
    EXPECT_EQ(query("SELECT CODIGO_EMPRESA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO, "
                    "CODIGO_MODALIDADE_FRETE, EXPEDIDO, SITUACAO FROM KALDO_VEN.ROMANEIO")
                  .rows,
              (Linhas{{1, DateTime::encode(2024, 6, 5), 3, "FATURISTA", 77, 1, 0, Value()}}));
    EXPECT_EQ(w.Label4->caption(), "3");
    // The comma is the decimal sign: three orders of 10 kg make thirty kilos with three decimals,
    // not thirty thousand.
    EXPECT_EQ(w.Label5->caption(), "30,000 KG");
    EXPECT_EQ(w.Q_Pedidos->recordCount(), 2);
    // Leaving by the button is blocked while the list has orders that were not released; the
    // release below enables it again.
    EXPECT_FALSE(w.B_Sair->enabled());
    EXPECT_TRUE(w.b_enviar->enabled());

    w.Edit1->setText("Carga refrigerada");
    w.b_enviar->click();
    std::string r = w.sequencial_romaneio;
    // With three orders the release turns number n into 4 - n, so 1, 2, 3 become 3, 2, 1. The
    // window still holds the list's number after the release.
    EXPECT_EQ(naLista(r), (Linhas{{11, 3}, {12, 2}, {13, 1}}));
    EXPECT_EQ(query("SELECT EXPEDIDO, OBSERVACOES FROM KALDO_VEN.ROMANEIO").rows, (Linhas{{1, "Carga refrigerada"}}));
    EXPECT_FALSE(w.Q_Pedido_Romaneio->active());
    EXPECT_TRUE(w.B_Sair->enabled());
    EXPECT_EQ(w.Edit1->text(), "");
}

TEST_F(AdicionaPedido, CarcassTraderOrdersGoAloneOnTheirList) {
    // Both the client and the representative are changed, since they are linked by entity 50. The
    // orders keep the same day and sales team.
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 50, CODIGO_REPRESENTANTE = 5 WHERE SEQUENCIAL_PEDIDO IN (14, 15)");
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {14, 15});
    // With nothing but trader orders in a selection of two, the whole step stops before a list
    // header is written.
    EXPECT_THROW(w.b_Adiciona->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, " É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari ! ");
    EXPECT_TRUE(query("SELECT * FROM KALDO_VEN.ROMANEIO").rows.empty());

    // In a mixed selection the ordinary order decides the list: 11 goes in, and 14 is named in the
    // message and stays available.
    seleciona(w, w.DBGrid1, {11, 14});
    w.b_Adiciona->click();   // the trader's order is left out
    EXPECT_EQ(ui.lastMessage()->text, " É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari! "
                                      "Os pedidos: 14, não serão incluidos no romaneio!");
    std::string primeiro = w.sequencial_romaneio;
    EXPECT_EQ(naLista(primeiro), (Linhas{{11, 1}}));
    // The answer has to be scripted before close(), because closing with orders on the list asks
    // at once.
    ui.answerNext("Deseja enviar o romaneio gerado para expedição ?", ui::Result_Yes);
    w.close();

    auto& outra = abre<TF_AdicionaPedidoRomaneio>();
    // One trader order by itself is accepted. From then on the list is closed to others, so adding
    // 12 below only shows a message and, unlike the first refusal, does not abort.
    seleciona(outra, outra.DBGrid1, {15});
    outra.b_Adiciona->click();
    EXPECT_EQ(naLista(outra.sequencial_romaneio), (Linhas{{15, 1}}));
    seleciona(outra, outra.DBGrid1, {12});
    outra.b_Adiciona->click();
    EXPECT_EQ(ui.lastMessage()->text, "O Romaneio já possui um representante Zazadari. Crie um novo Romaneio!! ");
    EXPECT_EQ(naLista(outra.sequencial_romaneio), (Linhas{{15, 1}}));
}

// A trader's order is told by the orders of its day and sales team: without a team it has none.
TEST_F(AdicionaPedido, ATradersOrderWithoutASalesTeamIsNotTakenForOne) {
    // Apart from the missing sales team this is the selection refused in the test above. Here both
    // orders enter one list and are numbered like ordinary ones.
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 50, CODIGO_REPRESENTANTE = 5, ID_EQUIPE_VENDA = NULL "
         "WHERE SEQUENCIAL_PEDIDO IN (14, 15)");
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {14, 15});
    w.b_Adiciona->click();
    EXPECT_EQ(naLista(w.sequencial_romaneio), (Linhas{{14, 1}, {15, 2}}));
}

// The list shows a loading order of 0 after the numbered ones and an empty one last, and
// renumbers in that order.
TEST_F(AdicionaPedido, RemovingRenumbersZeroAfterTheNumberedAndEmptyLast) {
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11, 12, 13, 14});
    w.b_Adiciona->click();
    std::string r = w.sequencial_romaneio;
    // The four orders had 1 to 4. DECODE now gives 12 an empty number, 13 a 0, 14 a 4 and, by its
    // default, 11 a 1. Once 11 is removed the list reads 14, 13, 12, which become 1, 2, 3. A plain
    // ascending sort would have put 13 first.
    exec("UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = DECODE(SEQUENCIAL_PEDIDO, 12, NULL, 13, 0, 14, 4, 1) "
         "WHERE SEQUENCIAL_ROMANEIO = :r",
         binds({{"r", Value(std::stoll(r))}}));
    // The numbers were changed in the database behind the window, so it has to reload before a row
    // is picked.
    w.RecarregaRomaneio();
    seleciona(w, w.DBGrid2, {11});
    w.b_Remove->click();
    EXPECT_EQ(naLista(r), (Linhas{{12, 3}, {13, 2}, {14, 1}}));
}

TEST_F(AdicionaPedido, AListChosenInTheDialogTakesOrdersAfterItsLargestLoadingOrder) {
    lista.permissao.ALTERAR_PEDIDOS = 1;
    // Team 1 is the sales team of the seeded orders, and the user is made a member of it. The
    // window below is set to filter "E", and the dialog is expected to receive that same filter.
    exec("INSERT INTO KALDO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (1, 10, 'NORTE')");
    exec("INSERT INTO KALDO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (1, 'FATURISTA')");
    struct Rom {
        int seq;
        const char* lacre;
        const char* data;
    };
    // List 900 is the one to be accepted. 901 differs from it only by its seal, and 902 only by
    // its date, five months earlier, so each refusal has a single cause.
    for (auto [seq, lacre, dia] : {Rom{900, nullptr, "2024-06-10"}, Rom{901, "L9", "2024-06-10"},
                                   Rom{902, nullptr, "2024-01-10"}}) {
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, NUMERO_LACRE, USUARIO_VISTO, "
             "EXPEDIDO) VALUES (:s, 1, TO_DATE(:d, 'YYYY-MM-DD'), :l, 'FATURISTA', 1)",
             binds({{"s", seq}, {"d", dia}, {"l", lacre ? Value(lacre) : Value()}}));
        // Each list starts with one order, numbered ten times the list (9000 on list 900), at
        // loading order 4. The next orders must therefore get 5 and 6, not 1 and 2.
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, "
             "ID_EQUIPE_VENDA, SITUACAO) VALUES (:p, 1, :s, 4, 1, 'A')",
             binds({{"p", seq * 10}, {"s", seq}}));
    }
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    w.vFiltro_digitacao_pedido = "E";
    seleciona(w, w.DBGrid1, {11, 12});
    // Cancelled: nothing written.
    ui.answerNext("Deseja gerar um novo romaneio? ", ui::Result_No);
    // The handler is registered before the click because the dialog is modal and runs inside it.
    ui.onModal<TF_DigitacaoPedidoSelecionaRomaneio>([](TF_DigitacaoPedidoSelecionaRomaneio& d) { d.SpeedButton3->click(); });
    EXPECT_THROW(w.b_Adiciona->click(), rtl::Abort);
    EXPECT_FALSE(w.Q_Pedido_Romaneio->active());
    // Sealed or older than 90 days: refused; the released list of the last days is taken.
    ui.answerNext("Deseja gerar um novo romaneio? ", ui::Result_No);
    ui.onModal<TF_DigitacaoPedidoSelecionaRomaneio>([&](TF_DigitacaoPedidoSelecionaRomaneio& d) {
        EXPECT_EQ(d.vFiltroDigitacaoPedido, "E");
        // A refused number leaves the dialog open, so 901, 902 and then 900 are tried in the same
        // one.
        for (double n : {901.0, 902.0}) {
            d.NumEdit1->setValue(n);
            d.B_Sair->click();
            EXPECT_EQ(ui.lastMessage()->text, "Atenção! Romaneio não encontrado.");
        }
        d.NumEdit1->setValue(900);
        d.B_Sair->click();
    });
    // The orders are not ticked again: the cancelled attempt has left 11 and 12 selected.
    w.b_Adiciona->click();
    EXPECT_TRUE(w.existe_romaneio);
    EXPECT_EQ(naLista("900"), (Linhas{{11, 5}, {12, 6}, {9000, 4}}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AdicionaPedido, RemovingRenumbersRefusesBilledOrdersAndDropsTheEmptiedList) {
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11, 12, 13});
    w.b_Adiciona->click();
    std::string r = w.sequencial_romaneio;
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 13");
    // The billing was written straight to the database, so the grid must be reloaded before the
    // removal. The reload also leaves no row selected, which the next click needs.
    w.RecarregaRomaneio();
    EXPECT_THROW(w.b_Remove->click(), rtl::Abort);   // nothing selected
    // Order 11 could go, but 13 is billed. The step is all or nothing, so all three orders stay on
    // the list.
    seleciona(w, w.DBGrid2, {11, 13});
    EXPECT_THROW(w.b_Remove->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não Permitida! O Pedido (13), está Faturado!");
    EXPECT_EQ(naLista(r).size(), 3u);
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 13");
    w.RecarregaRomaneio();
    seleciona(w, w.DBGrid2, {11});
    w.b_Remove->click();
    // The gap left by 11 is closed: 12 goes from 2 to 1 and 13 from 3 to 2.
    EXPECT_EQ(naLista(r), (Linhas{{12, 1}, {13, 2}}));
    EXPECT_EQ(w.Label5->caption(), "20,000 KG");
    // A removed order loses its list (null), while its loading order becomes 0 and not null.
    EXPECT_EQ(query("SELECT SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 11").rows,
              (Linhas{{Value(), 0}}));
    // Closing with orders on the list, answering No: all of them go and so does the list.
    ui.answerNext("Deseja enviar o romaneio gerado para expedição ?", ui::Result_No);
    // The answer No does not keep the window open. It empties the list, deletes it and lets the
    // window close.
    EXPECT_TRUE(w.closeQuery());
    EXPECT_TRUE(naLista(r).empty());
    EXPECT_TRUE(query("SELECT * FROM KALDO_VEN.ROMANEIO").rows.empty());
    EXPECT_EQ(w.gbRomaneio->caption(), "Romaneio");
}

TEST_F(AdicionaPedido, OverdueClientsStayAvailableAndAListOfAnotherUserIsKeptWhenEmptied) {
    // pergunta stays false, so the order of client 30 is turned down without a box and the step
    // goes on with the others.
    lista.inadimplentes = {30};
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 30 WHERE SEQUENCIAL_PEDIDO = 12");
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11, 12});
    w.b_Adiciona->click();
    std::string r = w.sequencial_romaneio;
    EXPECT_EQ(naLista(r), (Linhas{{11, 1}}));
    // The name comes from what the stub stamped during the client check and is stored with the
    // order.
    EXPECT_EQ(query("SELECT USUARIO_INCLUSAO_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 11").rows,
              (Linhas{{"FATURISTA"}}));
    EXPECT_TRUE(w.Q_Pedidos->locate("SEQUENCIAL_PEDIDO", 12));
    // In the test above the emptied list belonged to the user and was deleted. With another name
    // in USUARIO_VISTO the header row has to survive the removal of its orders.
    exec("UPDATE KALDO_VEN.ROMANEIO SET USUARIO_VISTO = 'OUTRO'");
    w.b_Remove_Todos->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO").rows[0][0], Value(1));
    EXPECT_FALSE(w.Q_Pedido_Romaneio->active());
}

// What a step already sent (the new list, the orders before) is stored before the clerk is
// asked about an overdue client or told of a refusal, and a double click stores its step as ">"
// does: no box and no end of a step leaves a write open for the other workstations.
TEST_F(AdicionaPedido, AStepStoresWhatItSentBeforeItAsksOrRefuses) {
    lista.inadimplentes = {30};
    lista.pergunta = true;
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 30 WHERE SEQUENCIAL_PEDIDO = 12");
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11, 12});
    // Only the beginning of the stub's question is given here, so a change of its first words must
    // be made in both places.
    ui.answerNext("O cliente possui título vencido", ui::Result_Yes);
    w.b_Adiciona->click();
    EXPECT_EQ(naLista(w.sequencial_romaneio), (Linhas{{11, 1}, {12, 2}}));

    seleciona(w, w.DBGrid1, {13});
    auto* v = w.DBGrid1->view();
    // A double click on the row of order 13 must do the work of the button and number it 3, after
    // the two already there.
    v->dblClickCell(v->selectedRows().at(0), nullptr);
    EXPECT_EQ(naLista(w.sequencial_romaneio), (Linhas{{11, 1}, {12, 2}, {13, 3}}));

    // The twin refuses an order of another cost object after its new list is made.
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_OBJETO_CUSTO) VALUES (2, 9)");
    // Order 15 now has a category with cost object 9, while 14 keeps the first category. The two
    // no longer fit on one list.
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 15");
    // Opening the twin releases the first window, so neither w nor the grid view taken from it may
    // be used from here on.
    auto& g = abre<TF_AdicionaPedidoRomaneioCarregamento>();
    seleciona(g, g.DBGrid1, {14, 15});
    EXPECT_THROW(g.b_Adiciona->click(), rtl::Abort);
    // rfind from position 0 is a test for a prefix. It stops after "(1", so it holds whether the
    // message names 14 or 15.
    EXPECT_EQ(ui.lastMessage()->text.rfind("A categoria do pedido (1", 0), 0u);
    // Order 14 is not left on the list either, although only one of the two orders has the other
    // cost object.
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (14, 15) "
                    "AND SEQUENCIAL_ROMANEIO IS NOT NULL").rows[0][0],
              Value(0));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(AdicionaPedido, LoadingOrderMovesThroughThePackageAndRoutePlannerListsAreLocked) {
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11, 12, 13});
    w.b_Adiciona->click();
    std::string r = w.sequencial_romaneio;
    // Order 13 is the last of the list, so it cannot move down and that button is off.
    ASSERT_TRUE(w.Q_Pedido_Romaneio->locate("SEQUENCIAL_PEDIDO", 13));
    EXPECT_FALSE(w.b_Desce->enabled());
    // Moving up swaps two neighbours: 13 goes from 3 to 2 and 12 from 2 to 3. The cursor stays on
    // 13, so a second click would move the same order.
    w.b_Sobe->click();
    EXPECT_EQ(naLista(r), (Linhas{{11, 1}, {12, 3}, {13, 2}}));
    EXPECT_EQ(w.Q_Pedido_Romaneio->fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 13);

    // One integrated order is enough to lock the whole list; 12 and 13 have no such row.
    exec("INSERT INTO KALDO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) "
         "VALUES (1, 11, 'E')");
    exec("UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3");
    // The buttons change only when this is called, so the test calls it again after granting the
    // permission. VerificaRoteirizacao applies the same rule as a check that aborts.
    w.HabilitaBotoesRoteirizacao(r);
    EXPECT_FALSE(w.b_Adiciona->enabled());
    EXPECT_THROW(w.VerificaRoteirizacao(r), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no Pathfind! Verifique!");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_ALTERAR_ROM_INTEGRADO = 1");
    w.HabilitaBotoesRoteirizacao(r);
    EXPECT_TRUE(w.b_Adiciona->enabled());
}

TEST_F(AdicionaPedido, ReleaseWithoutSalesParametersIsRefusedAndChangesNothing) {
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11});
    w.b_Adiciona->click();
    exec("DELETE FROM KALDO_VEN.PARAMETROS");
    w.b_enviar->click();
    // The backslash is doubled, so the expected text contains a backslash followed by the letter
    // r, not a carriage return.
    EXPECT_EQ(ui.lastMessage()->text,
              "É necessário configurar o tipo da ordem do romaneio \\rno programa de parâmetros de vendas. ");
    // NVL lets an empty EXPEDIDO count as 0, since either means that the list was not released.
    EXPECT_EQ(query("SELECT NVL(EXPEDIDO, 0) FROM KALDO_VEN.ROMANEIO").rows, (Linhas{{0}}));
    // The list stays open after the refusal, so the same window can try again once the parameters
    // exist.
    EXPECT_TRUE(w.Q_Pedido_Romaneio->active());
    // A category that asks for the taxpayer registry, and the list's client blocked there.
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_ORDEM_ENTREGA) VALUES (1, 0)");
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = NULL");
    // Blocks the client of each order and uses the order number as key. Client 20 thus gets
    // several rows, and the list's client is certainly among them.
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
         "SELECT SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SYSDATE, 'B' FROM KALDO_VEN.PEDIDO");
    exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'L'");
    // Set before the release because the consultation window is modal; without a handler to close
    // it the click could not go on.
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });
    w.b_enviar->click();
    EXPECT_NE(ui.lastMessage()->text.find("possui Cliente(s) Bloqueado(s)."), std::string::npos);
    EXPECT_EQ(query("SELECT NVL(EXPEDIDO, 0) FROM KALDO_VEN.ROMANEIO").rows, (Linhas{{0}}));
}

// The registry's server down: the question, then the clerk's missing permission keeps the list.
TEST_F(AdicionaPedido, AListWhoseClientsWereNotConsultedNeedsThePermissionToGo) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1");
    exec("UPDATE KALDO_FIN.CLIENTE SET TIPO_PESSOA = 'J', CGC = '60701190000104'");
    // The server is given as the local machine at port 1, where no service is expected, so the
    // consultation cannot be completed.
    exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, EDOC_SENHA) "
         "VALUES (1, '127.0.0.1', 1, 'MATRIZ', 'gerente', 's3nh@')");
    auto& w = abre<TF_AdicionaPedidoRomaneio>();
    seleciona(w, w.DBGrid1, {11});
    w.b_Adiciona->click();
    exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'L'");
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });
    // Yes alone does not release the list. The permission is checked after it, and its message is
    // the last one shown.
    ui.answerNext("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?",
                  ui::Result_Yes);
    w.b_enviar->click();
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, "Usuário sem permissão para Liberar Romaneio");
    EXPECT_EQ(query("SELECT NVL(EXPEDIDO, 0) FROM KALDO_VEN.ROMANEIO").rows, (Linhas{{0}}));
    EXPECT_TRUE(ui.scriptDone());
}

// ---------------------------------------------------------------- the loading-order twin

TEST_F(AdicionaPedido, LoadingOrderTwinGivesEachStepOneLoadingOrder) {
    auto& w = abre<TF_AdicionaPedidoRomaneioCarregamento>();
    EXPECT_EQ(w.caption(), "-");
    seleciona(w, w.DBGrid1, {11, 12, 13});
    w.b_Adiciona->click();
    std::string r = w.sequencial_romaneio;
    // Orders added in one step share one number. It is not the next free one: three orders get 3,
    // and the two added next get 3 + 2 = 5.
    EXPECT_EQ(naLista(r), (Linhas{{11, 3}, {12, 3}, {13, 3}}));
    seleciona(w, w.DBGrid1, {14, 15});
    w.b_Adiciona->click();
    EXPECT_EQ(naLista(r), (Linhas{{11, 3}, {12, 3}, {13, 3}, {14, 5}, {15, 5}}));
    // This window does not ask whether to release the list, as the other one does; it just stays
    // open and shows no message.
    EXPECT_FALSE(w.closeQuery());   // refused silently while the list holds orders
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(AdicionaPedido, LoadingOrderTwinAddsAllInOrderAndChecksTheCostObject) {
    auto& w = abre<TF_AdicionaPedidoRomaneioCarregamento>();
    // Adding all numbers the orders one by one, 1 to 5, where a selection of the same five in one
    // step would share a number.
    w.b_Adiciona_Todos->click();
    std::string r = w.sequencial_romaneio;
    EXPECT_EQ(naLista(r), (Linhas{{11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}}));

    // An order whose category has another cost object stops the step.
    livre(16);
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_OBJETO_CUSTO) VALUES (2, 9)");
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 16");
    // Order 16 was inserted after the window opened, so it cannot be ticked until the available
    // orders are read again.
    w.RecarregaPedidos();
    seleciona(w, w.DBGrid1, {16});
    EXPECT_THROW(w.b_Adiciona->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "A categoria do pedido (16) não possui o mesmo objeto de custo do romaneio!");
    EXPECT_EQ(naLista(r).size(), 5u);
}

TEST_F(AdicionaPedido, LoadingOrderTwinKeepsOrdersWithBatchesOnRemoveAll) {
    auto& w = abre<TF_AdicionaPedidoRomaneioCarregamento>();
    seleciona(w, w.DBGrid1, {11, 12});
    w.b_Adiciona->click();
    std::string r = w.sequencial_romaneio;
    // Item 12 is the item of order 12, so this batch marks that order and leaves 11 free to be
    // removed.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, PESO) VALUES (1, 12, 10)");
    // The session's key list 0 belongs to the order list: removing frees by the order numbers.
    exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 777)");
    w.RecarregaRomaneio();
    seleciona(w, w.DBGrid2, {11});
    w.b_Remove->click();
    EXPECT_EQ(w.Label5->caption(), "10,000 KG");   // the orders still on the list
    w.b_Remove_Todos->click();
    // Order 12 stays because of its batch and now has 1, though it entered the list with 11 in a
    // single step.
    EXPECT_EQ(naLista(r), (Linhas{{12, 1}}));
    // The row with 777 must come through both removals unchanged, which shows that neither of them
    // cleared or refilled key list 0.
    EXPECT_EQ(query("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0").rows, (Linhas{{777.0}}));
    // The window lets go of the list and counts 0 orders, even though order 12 is still on it in
    // the database.
    EXPECT_FALSE(w.Q_Pedido_Romaneio->active());
    EXPECT_EQ(w.Label4->caption(), "0");
}
