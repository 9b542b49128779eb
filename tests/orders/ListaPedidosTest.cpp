// The order list: which orders a user sees, their derived situations, the search, and what
// the load-list windows ask of it (freight modalities, overdue clients).
#include <algorithm>

#include "billing/U_Adiciona_Pedido_Romaneio.h"
#include "framework/bases/U_Login_Confirmacao.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/orders/Fixture.h"
#include "tests/support/PlanoConsulta.h"

namespace {

// Adds to the shared order fixture a way to open the list window and to read one order's derived
// situation. Each test first writes its rows, then opens the window or calls Localiza, because the
// list shows what its last search read: a later change in the tables needs another Localiza before
// it can be checked.
class ListaPedidos : public Pedidos {
protected:
    // Opening the window already runs a search, so tests may read MainTable right after this call.
    // The window is kept in `lista`, which the next call overwrites; a test that opens a second
    // one calls fecha() first.
    TF_DigitacaoPedido& mostra() {
        lista = new TF_DigitacaoPedido(nullptr);
        lista->show();
        return *lista;
    }
    // Moves MainTable's cursor to the order and reads the field there. An order not listed is
    // recorded as a failure, but the read still goes on, on whatever row is then current. A null
    // situation comes back as an empty string.
    std::string situacao(int pedido) {
        EXPECT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", data::Value(pedido))) << pedido;
        return lista->MainTable->fieldByName("SITUACAO_PED").asString();
    }
};

TEST_F(ListaPedidos, DerivesTheSituationOfEachOrder) {
    // The minimum lies between one item and two: an order with one item is worth 50 and falls
    // below 60, one with two is worth 100 and passes.
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 60");
    pedido(1, 0);                       // no items
    pedido(2, 1, "E", 1);               // closed, 50 below the minimum of 60
    pedido(3, 2, "E", 1);               // closed, 100
    pedido(4, 2, "A", 1);               // approved
    pedido(5, 2, "A", 1);
    // Both items of order 5 are marked as shipped and weighed, which gives "Expedido". Order 6
    // below gets a weight on its first item alone (601 is order 6, item 1), enough for "Em
    // Expedição".
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_PESO = 10 WHERE SEQUENCIAL_PEDIDO = 5");
    pedido(6, 2, "A", 1);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 4 WHERE SEQUENCIAL_ITEM_PEDIDO = 601");
    pedido(7, 1, "C", 1);
    pedido(8, 1, "F", 1);
    pedido(9, 1, "R", 1);
    pedido(10, 1, "", 0);               // no situation: no rule matches
    mostra();
    const std::pair<int, const char*> esperado[] = {{1, "Incompleto"}, {2, "Incompleto"}, {3, "Pendente"},
                                                    {4, "Aprovado"},   {5, "Expedido"},   {6, "Em Expedição"},
                                                    {7, "Cancelado"},  {8, "Faturado"},   {9, "Reprovado"},
                                                    {10, ""}};
    for (auto [p, s] : esperado) EXPECT_EQ(situacao(p), s) << p;
    // A closed order below the minimum whose client has exactly one species of its own matches no rule.
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (100, 30)");
    // The situation is derived by the query, so the new species shows only after the search runs
    // again.
    lista->Localiza();
    EXPECT_EQ(situacao(2), "");
    // The text comparison above can't tell null from empty; this one pins down that no rule
    // matched.
    EXPECT_TRUE(lista->MainTable->fieldByName("SITUACAO_PED").isNull());
}

TEST_F(ListaPedidos, AUserWithoutEmployeeRowSeesNoOrder) {
    pedido(1);
    // Order 1 exists and would be listed otherwise, so the empty list comes from the missing
    // employee row.
    exec("DELETE FROM KALDO_RH.FUNCIONARIO");
    mostra();
    EXPECT_TRUE(lista->MainTable->isEmpty());
}

TEST_F(ListaPedidos, OnlyTheCompaniesTheUserMayUseAreOffered) {
    // Company 2 is registered but no row grants it to the user, so the list must still offer one
    // company.
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FRIGORIFICO DOIS')");
    mostra();
    EXPECT_EQ(lista->Q_Empresa->recordCount(), 1);
    EXPECT_EQ(lista->Q_Empresa->fieldByName("DESCRICAO").asString(), "( 01) FRIGORIFICO UM");   // the database's mask keeps the sign's blank
    fecha();
    // Moves the user's grant from company 1 to 2. The count stays at 1, so the description is what
    // shows that the offer follows the grant.
    exec("UPDATE KALDO.EMPRESA_USUARIO SET CODIGO_EMPRESA = 2");
    mostra();
    EXPECT_EQ(lista->Q_Empresa->recordCount(), 1);
    EXPECT_EQ(lista->Q_Empresa->fieldByName("DESCRICAO").asString(), "( 02) FRIGORIFICO DOIS");
}

TEST_F(ListaPedidos, RegionsLimitWhatAUserSeesUnlessHeSeesEverything) {
    pedido(1);
    pedido(2);
    exec("INSERT INTO KALDO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (2, 'Interior')");
    // Order 2 moves to a region the user doesn't belong to. With VISUALIZAR_PEDIDOS at 0 only
    // order 1 is seen; at 1 the region no longer matters and both are.
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_REGIAO_VENDA = 2 WHERE SEQUENCIAL_PEDIDO = 2");
    exec("UPDATE KALDO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0");
    mostra();
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    exec("UPDATE KALDO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1");
    lista->Localiza();
    EXPECT_EQ(lista->MainTable->recordCount(), 2);
}

TEST_F(ListaPedidos, AnOrderWithTwoInvoicesIsListedTwice) {
    pedido(1);
    for (int n : {901, 902})
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO)"
             " VALUES (:n, :n, 1, 1, 'I')",
             binds({{"n", n}}));
    // The query yields a row per invoice, so one order gives two rows here: MainTable's record
    // count is not a count of orders. Both invoices have the same situation, so the checks below
    // hold whichever row is current.
    mostra();
    EXPECT_EQ(lista->MainTable->recordCount(), 2);
    EXPECT_EQ(lista->MainTable->fieldByName("SITUACAO_NF").asString(), "Autorizada");
    EXPECT_EQ(lista->MainTable->fieldByName("CONDICAO_PEDIDO").asString(), "FATURADO");
}

// A search reads the orders; their items are read when the clerk expands them, and again with
// each search while they stay expanded.
TEST_F(ListaPedidos, TheItemsAreReadWhenTheClerkExpandsThem) {
    // Two items and one item, three in all, so the counts below show that the items of both orders
    // are read.
    pedido(1, 2);
    pedido(2, 1);
    mostra();
    EXPECT_EQ(lista->MainTable->recordCount(), 2);
    EXPECT_FALSE(lista->Q_ItemPedido->active());
    lista->B_Expandir->click();
    ASSERT_TRUE(lista->cxGridPedido->detailsExpanded());
    EXPECT_EQ(lista->Q_ItemPedido->recordCount(), 3);
    // Adding up both orders' detail rows keeps the check independent of the order in which the
    // list shows them.
    EXPECT_EQ(lista->cxGridPedido->detailRows(0, lista->cxGridItem).size() +
                  lista->cxGridPedido->detailRows(1, lista->cxGridItem).size(),
              3u);
    // With the details still expanded, the search must read the items again: 3 less the deleted
    // one leaves 2.
    exec("DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 2");
    lista->Localiza();
    EXPECT_EQ(lista->Q_ItemPedido->recordCount(), 2);
    // Once collapsed, a new search has to leave the item query closed, or each search would pay
    // for items nobody sees.
    lista->B_Retrair->click();
    lista->Localiza();
    EXPECT_FALSE(lista->Q_ItemPedido->active());
}

TEST_F(ListaPedidos, SearchingByNumberIgnoresThePeriodAndTheSituations) {
    pedido(1);
    pedido(2);
    // Puts order 2 outside the opening period, so that only a search ignoring the period can find
    // it.
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_EMISSAO = DATE '2024-01-10' WHERE SEQUENCIAL_PEDIDO = 2");
    mostra();
    EXPECT_EQ(lista->MainTable->recordCount(), 1);   // "Hoje"
    lista->cbPendentes->setChecked(true);            // only closed orders: none of them
    lista->Localiza();
    EXPECT_TRUE(lista->MainTable->isEmpty());
    lista->ComboCampo->setItemIndex(0);
    lista->Word_Search->setText("2");
    // Typing the text is enough to disable the situation boxes, before any search runs.
    EXPECT_FALSE(lista->gbSituacao->enabled());
    // The period is still today and cbPendentes is still checked, yet order 2 of January is found:
    // the number overrides both.
    lista->Localiza();
    ASSERT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_EQ(lista->MainTable->fieldByName("NUMERO_PEDIDO").asInteger(), 2);
    lista->Word_Search->setText("");
    EXPECT_TRUE(lista->gbSituacao->enabled());
}

TEST_F(ListaPedidos, ThePeriodTakesWholeDaysOfTheEmissionOrTheBillingDate) {
    using rtl::DateTime;
    // Each row sits at one edge of the period from 10 to 11 June. An empty billing date is written
    // as null, so orders 1 to 4 can't match a search by billing.
    struct Datas {
        int pedido;
        DateTime emissao;
        data::Value faturamento;
    } datas[] = {
        {1, DateTime::encode(2024, 6, 9, 23, 59), {}},     // the evening before
        {2, DateTime::encode(2024, 6, 10), {}},            // the first moment
        {3, DateTime::encode(2024, 6, 11, 23, 59), {}},    // the last evening
        {4, DateTime::encode(2024, 6, 12), {}},            // the day after
        {5, DateTime::encode(2024, 5, 2), data::Value(DateTime::encode(2024, 6, 11, 15, 0))},
        {6, DateTime::encode(2024, 6, 10, 10, 0), data::Value(DateTime::encode(2024, 6, 12, 8, 0))},
    };
    for (const Datas& d : datas) {
        pedido(d.pedido);
        exec("UPDATE KALDO_VEN.PEDIDO SET DATA_EMISSAO = :e, DATA_FATURAMENTO = :f WHERE SEQUENCIAL_PEDIDO = :p",
             binds({{"e", d.emissao}, {"f", d.faturamento}, {"p", d.pedido}}));
    }
    mostra();
    lista->ComboPeriodo->setItemIndex(6);   // "Periodo Personalizado"
    // The 9:00 must be dropped: order 2, issued at midnight of that day, is expected in the list.
    // Likewise the final date, given as midnight, has to cover order 3 at 23:59.
    lista->edtData->setDate(DateTime::encode(2024, 6, 10, 9, 0));
    lista->edtDataFinal->setDate(DateTime::encode(2024, 6, 11));
    // Walks the whole list, leaving the cursor at its end, and sorts the keys so that the test
    // doesn't depend on the list's own ordering.
    auto listados = [&] {
        std::vector<long long> v;
        for (lista->MainTable->first(); !lista->MainTable->eof(); lista->MainTable->next())
            v.push_back(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asInteger());
        std::sort(v.begin(), v.end());
        return v;
    };
    lista->ComboData->setItemIndex(0);   // "Emitidos"
    lista->Localiza();
    // Order 5 was issued in May and stays out although it was billed within the period; order 6
    // enters by its issue date.
    EXPECT_EQ(listados(), (std::vector<long long>{2, 3, 6}));
    lista->ComboData->setItemIndex(1);   // "Faturados"
    lista->Localiza();
    // Now the same two orders change places: 5 was billed on the 11th at 15:00, 6 only on the
    // 12th.
    EXPECT_EQ(listados(), (std::vector<long long>{5}));
}

TEST_F(ListaPedidos, TheSituationBoxesFollowTheAllBox) {
    mostra();
    // The click toggles the box, so it has to start unchecked for the click to check it and, with
    // it, the situation boxes.
    lista->cbTodasSituacoes->setChecked(false);
    lista->cbTodasSituacoes->click();
    for (ui::CheckBox* c : {lista->cbIncompletos, lista->cbReprovados}) EXPECT_TRUE(c->checked());
    // Unchecking one situation also unchecks the "all" box but leaves the other situations alone;
    // checking it again completes the set and brings the "all" box back.
    lista->cbFaturados->click();
    EXPECT_FALSE(lista->cbFaturados->checked());
    EXPECT_FALSE(lista->cbTodasSituacoes->checked());
    EXPECT_TRUE(lista->cbIncompletos->checked());
    lista->cbFaturados->click();
    EXPECT_TRUE(lista->cbTodasSituacoes->checked());
}

TEST_F(ListaPedidos, LoadListsMayNotMixFreightModalities) {
    mostra();
    EXPECT_TRUE(lista->ValidaTipoFretePedidoRomaneio(77));   // the company does not check it
    exec("UPDATE KALDO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 1");
    // The parameters were read with the check off; closing the query makes the next call read the
    // changed row.
    lista->Q_Parametros->close();
    EXPECT_TRUE(lista->ValidaTipoFretePedidoRomaneio(77));   // no orders
    pedido(1);
    pedido(2);
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 77");
    // An order without a modality counts as different from one that has it, so a null is enough to
    // refuse the load list.
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = NULL WHERE SEQUENCIAL_PEDIDO = 2");
    // The message box opens inside the call, so its answer must be scripted beforehand.
    ui.answerNext("Modalidades de Frete diferentes", ui::Result_OK);
    EXPECT_FALSE(lista->ValidaTipoFretePedidoRomaneio(77));
    EXPECT_EQ(ui.lastMessage()->title, "Atenção");
}

// Prepares what the overdue-client check needs: a supervisor who can log in and holds the
// permission, and a title of client 100 due on 20 May 2024, before the tests' clock of 12 June.
// The check itself stays off until a test turns it on in PARAMETROS.
class ClienteInadimplente : public ListaPedidos {
protected:
    ClienteInadimplente() {
        data::Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        // The confirmation logs in as another user through a session of its own, opened on the
        // same in-memory database, so that it finds the user created below.
        d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        data::setDriver(d);
        standin::createUser(mem.connection(), "SUPERVISOR", "segredo1", 9);
        // The permission is read from the employee row whose USERNAME is the login's, so the
        // database user alone would not do.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO)"
             " VALUES (2, 'SUPERVISOR', 1)");
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, DATA_VENCIMENTO,"
             " ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL) VALUES (1, 100, DATE '2024-05-20', 30, 1)");
    }
    // The driver is set for the whole program, not for this fixture; left in place it would carry
    // over into later tests.
    ~ClienteInadimplente() override { data::setDriver({}); }
};

TEST_F(ClienteInadimplente, WithTheCheckOffTheCurrentUserIncludesTheOrder) {
    mostra();
    // The overdue title exists, but with the check off nothing is asked, and the current user and
    // time are recorded as the inclusion's.
    EXPECT_TRUE(lista->validaClienteInadimplenteRomaneio(1, 100));
    EXPECT_EQ(lista->usuarioInclusaoRomaneio, "VENDAS");
    EXPECT_EQ(lista->dataInclusaoRomaneio, rtl::DateTime::encode(2024, 6, 12, 10, 30));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ClienteInadimplente, AnOverdueClientNeedsASupervisorWithThePermission) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
    mostra();
    const std::string pergunta = "O cliente \"100 - MERCADO ALFA LTDA\" possui título vencido desde 20/05/2024. Confirma a "
                                 "inclusão deste pedido no Romaneio?";
    // First refusal: answering No ends the matter without asking for a login.
    ui.answerNext(pergunta, ui::Result_No);
    EXPECT_FALSE(lista->validaClienteInadimplenteRomaneio(1, 100));
    EXPECT_EQ(ui.lastMessage()->title, ".:Aviso:.");

    ui.answerNext(pergunta, ui::Result_Yes);
    // The login window is modal, so the handler that fills it in must be registered before the
    // call that opens it.
    ui.onModal<TF_Login_Confirmacao>([](TF_Login_Confirmacao& l) {
        l.Usuario->setText("SUPERVISOR");
        l.Senha->setText("Segredo1");
        l.B_OK->click();
    });
    EXPECT_TRUE(lista->validaClienteInadimplenteRomaneio(1, 100));
    // The inclusion is recorded under the supervisor who confirmed it, not under the clerk logged
    // in to the list.
    EXPECT_EQ(lista->usuarioInclusaoRomaneio, "SUPERVISOR");

    // The same login still succeeds, but without the permission the order is refused, with a
    // message of its own.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_CLIENTE_DEV_ROMANEIO = 0 WHERE USERNAME = 'SUPERVISOR'");
    ui.answerNext(pergunta, ui::Result_Yes);
    ui.onModal<TF_Login_Confirmacao>([](TF_Login_Confirmacao& l) {
        l.Usuario->setText("SUPERVISOR");
        l.Senha->setText("Segredo1");
        l.B_OK->click();
    });
    ui.answerNext("não possue permissão para incluir Cliente Inadimplente", ui::Result_OK);
    EXPECT_FALSE(lista->validaClienteInadimplenteRomaneio(1, 100));
    // Fails if a scripted answer or window was left over, that is, if the last call skipped one of
    // its steps.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ListaPedidos, TheLoadListWindowOpensOnTheList) {
    pedido(1);
    exec("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    mostra();
    ui.acknowledgeOkBoxes();
    // The window holds a reference to the list, so the list must outlive it; as a local it goes at
    // the end of the test body, before the fixture is torn down.
    TF_AdicionaPedidoRomaneio w(nullptr, *lista);
    w.show();
    EXPECT_EQ(lista->CodigoEmpresa(), 1);
    EXPECT_EQ(lista->EqpVenda(), "0");
    EXPECT_EQ(lista->RegVenda(), "0");
    EXPECT_EQ(lista->Q_VerificaPermissao().ALTERAR_PEDIDOS, 1);
}

} // namespace

namespace {

// The order list's searches find their orders through indexes (a year of a plant's orders).
TEST_F(ListaPedidos, TheSearchesReadNoLargeTableWhole) {
    pedido(1);
    mostra();
    struct Caso {
        const char* nome;
        int periodo, campo;
        const char* texto;
    } casos[] = {{"Hoje", 0, 0, ""}, {"Este Mês", 4, 0, ""}, {"número do pedido", 0, 0, "1"},
                 {"número iniciado", 0, 0, "1"}, {"romaneio", 0, 2, "7"}};
    for (const Caso& c : casos) {
        lista->ComboPeriodo->setItemIndex(c.periodo);
        lista->ComboCampo->setItemIndex(c.campo);
        // The two cases that search for "1" differ in nothing but this operator: item 0 for
        // "iniciado", item 3 for the rest.
        if (std::string(c.nome) == "número iniciado") lista->ComboOperador->setItemIndex(0);
        else lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(c.texto);
        lista->Localiza();
        sqlite::Session& s = *sqlite::sessionOf(mem.handle());
        // The plan is taken from the query as this search left it, so the check must follow
        // Localiza in each pass.
        EXPECT_EQ(support::varreduras(s, *lista->MainTable), std::vector<std::string>{}) << c.nome;
        // a number typed whole is found through the number, not among all the company's orders
        if (std::string(c.nome) == "número do pedido") {
            EXPECT_EQ(support::soPorEmpresa(s, lista->MainTable->text()), std::vector<std::string>{})
                << support::planoDe(s, lista->MainTable->text());
        }
    }
}

} // namespace
