// The "Romaneio" tab of the billing window: candidates, adding and removing orders,
// loading order, release for billing and its rollback.
#include <sqlite3.h>

#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"

#include "platform/rtl/Exceptions.h"
#include "tests/billing/Fixture.h"

using data::Value;

class Montagem : public Faturamento {
protected:
    Montagem()
    {
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1, PESQUISA_AUTOMATICA_ROMANEIO = 1, "
             "UTILIZA_ORDEM_ENTREGA = 1, VALIDAR_TIPO_FRETE_ROMANEIO = 1, TIPO_NOME_CLIENTE = 'R'");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA) VALUES (9, 'CLIENTE NOVE', 'NOVE')");
        // Three dispatched approved orders on no list, one not fully dispatched, one of another company.
        for (int p : {201, 202, 203, 204, 205}) {
            pedido(p, 0, "A");
            exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, CODIGO_CLIENTE = 9, CODIGO_MODALIDADE_FRETE = 0, "
                 "DATA_EMISSAO = TO_DATE('10/06/2024', 'DD/MM/YYYY') + :p / 1000 WHERE SEQUENCIAL_PEDIDO = :p",
                 binds({{"p", p}}));
            exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :p", binds({{"p", p}}));
        }
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = 204");
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_EMPRESA = 2 WHERE SEQUENCIAL_PEDIDO = 205");
        ui.acknowledgeOkBoxes();
        w = new TF_Faturamento(nullptr);
        w->show();
    }
    ~Montagem() override { w->release(); }
    std::vector<std::int64_t> coluna(data::Dataset& d, const char* campo)
    {
        std::vector<std::int64_t> out;
        for (d.first(); !d.eof(); d.next()) out.push_back(d.fieldByName(campo).asInteger());
        return out;
    }
    void marca(std::int64_t pedido)
    {
        auto& q = *w->Q_PedidosExpedidos;
        ASSERT_TRUE(q.locate("SEQUENCIAL_PEDIDO", Value(pedido)));
        q.edit();
        q.fieldByName("SELECIONA").setInteger(1);
        q.post();
    }
    TF_Faturamento* w = nullptr;
};

TEST_F(Montagem, ManualDispatchOpensOnTheDispatchTabAndTheAssemblyTabListsCandidates)
{
    EXPECT_EQ(w->pgcPrincipal->activePage(), w->tbsExpedicao);
    EXPECT_FALSE(w->Timer1->enabled());
    EXPECT_TRUE(w->tbsRomaneio->tabVisible());
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    EXPECT_EQ(coluna(*w->Q_PedidosExpedidos, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{203, 202, 201}));
    EXPECT_EQ(w->Q_PedidosExpedidos->fieldByName("NOME_CLIENTE").asString(), "CLIENTE NOVE");
    EXPECT_EQ(w->ComboRomaneio->items().front(), "Novo");
    EXPECT_FALSE(w->btnGravaRomaneio->enabled());
    EXPECT_THROW(w->btnAdicionarClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Não foi selecionado nenhum pedido para adicionar o Romaneio.");
}

TEST_F(Montagem, AddThenReleaseWritesTheListWithTheLoadingOrderReversed)
{
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });   // its clients checked
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    marca(201);
    w->btnAdicionarClick();
    auto& t = *w->Q_Pedido_RomaneioTMP;
    EXPECT_EQ(coluna(t, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{201}));
    EXPECT_EQ(coluna(*w->Q_PedidosExpedidos, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{203, 202}));
    std::int64_t numero = w->Q_RomaneioTMP->fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
    EXPECT_EQ(w->lblNumeroRomaneio->caption(), "&Romaneio  - " + std::to_string(numero));
    // the order's freight as text; the modality is the clerk's to choose
    EXPECT_EQ(w->Q_RomaneioTMP->fieldByName("FRETE").asString(), "0");
    EXPECT_TRUE(w->Q_RomaneioTMP->fieldByName("CODIGO_MODALIDADE_FRETE").isNull());
    EXPECT_TRUE(w->btnGravaRomaneio->enabled());
    EXPECT_TRUE(dynamic_cast<ui::Control*>(w->findComponent("SpeedButton6"))->enabled());   // the list's selection
    marca(203);
    marca(202);
    w->btnAdicionarClick();
    EXPECT_EQ(coluna(t, "ORDEM_CARREGAMENTO"), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(coluna(t, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{201, 203, 202}));

    // The first order cannot move up; the second moves up past it.
    t.first();
    w->OrdemCarregamento(-1);
    EXPECT_EQ(coluna(t, "ORDEM_CARREGAMENTO"), (std::vector<std::int64_t>{1, 2, 3}));
    t.setRecNo(2);
    w->OrdemCarregamento(-1);
    EXPECT_EQ(t.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 203);
    EXPECT_EQ(coluna(t, "ORDEM_CARREGAMENTO"), (std::vector<std::int64_t>{2, 1, 3}));
    // the grid shows them in loading order
    std::vector<std::int64_t> mostrados;
    for (int r : w->grdRomaneioTMP->view()->displayRows())
        mostrados.push_back(data::valueAsInteger(w->grdRomaneioTMP->view()->value(r, "SEQUENCIAL_PEDIDO")));
    EXPECT_EQ(mostrados, (std::vector<std::int64_t>{203, 201, 202}));

    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    w->btnGravaRomaneioClick();
    EXPECT_EQ(ui.messages().back().text, "Deseja liberar o Romaneio para o Faturamento?");   // nothing after it
    auto r = query("SELECT EXPEDIDO, CODIGO_EMPRESA, SITUACAO, TRUNC(DATA_SAIDA) FROM KALDO_VEN.ROMANEIO "
                   "WHERE SEQUENCIAL_ROMANEIO = :n",
                   binds({{"n", numero}}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 1);
    EXPECT_TRUE(r.rows[0][2].isNull());                         // the release writes no situation
    // leaves on the first order's issue day
    EXPECT_EQ(data::valueAsDateTime(r.rows[0][3]), rtl::DateTime::encode(2024, 6, 10));
    // utiliza_ordem_entrega = 1: 203 (1), 201 (2), 202 (3) become 3, 2, 1.
    auto o = query("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, USUARIO_INCLUSAO_ROMANEIO FROM KALDO_VEN.PEDIDO "
                   "WHERE SEQUENCIAL_ROMANEIO = :n ORDER BY SEQUENCIAL_PEDIDO",
                   binds({{"n", numero}}));
    ASSERT_EQ(o.rows.size(), 3u);
    EXPECT_EQ(data::valueAsInteger(o.rows[0][1]), 2);
    EXPECT_EQ(data::valueAsInteger(o.rows[1][1]), 1);
    EXPECT_EQ(data::valueAsInteger(o.rows[2][1]), 3);
    EXPECT_EQ(data::valueAsString(o.rows[0][2]), "FATURISTA");
    EXPECT_EQ(w->edtRomaneio->text(), "Novo");
    EXPECT_FALSE(w->btnGravaRomaneio->enabled());
    for (const char* b : {"SpeedButton6", "SpeedButton7", "SpeedButton8"})
        EXPECT_FALSE(dynamic_cast<ui::Control*>(w->findComponent(b))->enabled()) << b;
    EXPECT_TRUE(ui.scriptDone());
}

// The ticked candidates go onto the list in the order the view shows them; one the view's
// filter hides stays where it is.
TEST_F(Montagem, AddedOrdersTakeTheViewsOrderAndLeaveRowsTheFilterHides)
{
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    for (std::int64_t p : {201, 202, 203}) marca(p);
    ui::GridView* v = w->grdPedidosExpedidos->view();
    v->columnByFieldName("SEQUENCIAL_PEDIDO")->setSortOrder(ui::SortOrder::Ascending);
    v->addFilter(v->columnByFieldName("SEQUENCIAL_PEDIDO"), ui::FilterOp::NotEqual, Value(std::int64_t(202)));
    w->btnAdicionarClick();
    auto& t = *w->Q_Pedido_RomaneioTMP;
    EXPECT_EQ(coluna(t, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{201, 203}));
    EXPECT_EQ(coluna(t, "ORDEM_CARREGAMENTO"), (std::vector<std::int64_t>{1, 2}));

    // Removing takes the ticked orders the list's view shows; a ticked one it hides stays.
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName("SELECIONA").setInteger(1);
        t.post();
    }
    ui::GridView* l = w->grdRomaneioTMP->view();
    l->addFilter(l->columnByFieldName("SEQUENCIAL_PEDIDO"), ui::FilterOp::NotEqual, Value(std::int64_t(203)));
    EXPECT_EQ(w->ContaPedidosRomaneioSelecionados(), 1);
    w->btnRemoverClick();
    EXPECT_EQ(coluna(t, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{203}));
    EXPECT_EQ(coluna(t, "ORDEM_CARREGAMENTO"), (std::vector<std::int64_t>{1}));
}

TEST_F(Montagem, MixedFreightModalitiesRollTheWholeReleaseBack)
{
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });   // its clients checked
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = 9 WHERE SEQUENCIAL_PEDIDO = 202");
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    marca(201);
    marca(202);
    w->btnAdicionarClick();
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    EXPECT_THROW(w->btnGravaRomaneioClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com "
                                         "Modalidades de Frete diferentes. Verifique!");
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO").rows[0][0].integer(), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL").rows[0][0].integer(), 0);
    EXPECT_EQ(w->Q_Pedido_RomaneioTMP->recordCount(), 2);     // kept to correct and release again
    EXPECT_TRUE(w->btnGravaRomaneio->enabled());
}

// A company without sales parameters is told so after the list's save is undone: nothing of
// the list stays.
TEST_F(Montagem, ACompanyWithoutSalesParametersRollsTheReleaseBackBeforeItIsTold)
{
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });   // its clients checked
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    marca(201);
    w->btnAdicionarClick();
    exec("DELETE FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    EXPECT_THROW(w->btnGravaRomaneioClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text,
              "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ");
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO").rows[0][0].integer(), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL").rows[0][0].integer(), 0);
}

// An order the database refuses to move on or off a list is told after the orders moved before
// it are stored; it stays where it was.
TEST_F(Montagem, AnOrderTheDatabaseRefusesIsToldOnceTheOthersAreStored)
{
    romaneio({.seq = 50, .placa = "ABC1D23", .uf = "SP"});
    pedido(250, 50, "A");
    ASSERT_EQ(sqlite3_exec(mem.handle(),
                           "CREATE TRIGGER TESTE_RECUSA BEFORE UPDATE OF SEQUENCIAL_ROMANEIO ON KALDO_VEN__PEDIDO "
                           "WHEN NEW.SEQUENCIAL_PEDIDO = 201 BEGIN SELECT RAISE(ABORT, 'pedido preso'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    w->ComboRomaneio->select(1);
    marca(202);
    marca(201);
    w->btnAdicionarClick();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_NE(ui.messages().back().text.find("pedido preso"), std::string::npos) << ui.messages().back().text;
    EXPECT_FALSE(mem.connection().changesHeld());
    EXPECT_EQ(data::valueAsInteger(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 202")
                                       .rows[0][0]),
              50);
    EXPECT_TRUE(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 201").rows[0][0].isNull());
    EXPECT_EQ(coluna(*w->Q_Pedido_RomaneioTMP, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{250, 202}));

    // taking orders off: the one refused is told once those taken off before it are stored
    ASSERT_EQ(sqlite3_exec(mem.handle(),
                           "CREATE TRIGGER TESTE_FICA BEFORE UPDATE OF SEQUENCIAL_ROMANEIO ON KALDO_VEN__PEDIDO "
                           "WHEN OLD.SEQUENCIAL_PEDIDO = 250 BEGIN SELECT RAISE(ABORT, 'pedido fica'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto& t = *w->Q_Pedido_RomaneioTMP;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName("SELECIONA").setInteger(1);
        t.post();
    }
    w->btnRemoverClick();
    EXPECT_NE(ui.messages().back().text.find("pedido fica"), std::string::npos) << ui.messages().back().text;
    EXPECT_FALSE(mem.connection().changesHeld());
    EXPECT_TRUE(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 202").rows[0][0].isNull());
    EXPECT_EQ(data::valueAsInteger(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 250")
                                       .rows[0][0]),
              50);
}

TEST_F(Montagem, ExistingListTakesAndLosesOrdersAtOnce)
{
    romaneio({.seq = 50, .placa = "ABC1D23", .uf = "SP"});
    exec("UPDATE KALDO_VEN.ROMANEIO SET OBSERVACOES = 'Carga fria' WHERE SEQUENCIAL_ROMANEIO = 50");
    pedido(250, 50, "A");
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    ASSERT_EQ(w->ComboRomaneio->items(), (std::vector<std::string>{"Novo", "50"}));
    // the list shows each list's date, orders and remarks beside its number
    EXPECT_EQ(w->ComboRomaneio->listColumns,
              (std::vector<std::string>{"Número", "Data", "Qtde. Pedidos", "Observação"}));
    EXPECT_EQ(w->ComboRomaneio->rows()[1], (std::vector<std::string>{"50", "12/06/2024", "1", "Carga fria"}));
    EXPECT_EQ(w->ComboRomaneio->rows()[0], (std::vector<std::string>{"Novo", "", "", ""}));
    w->ComboRomaneio->enter();   // entering it drops the list down
    EXPECT_TRUE(w->ComboRomaneio->droppedDown());
    w->ComboRomaneio->select(1);
    EXPECT_EQ(w->edtRomaneio->text(), "50");
    EXPECT_EQ(coluna(*w->Q_Pedido_RomaneioTMP, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{250}));
    EXPECT_EQ(w->Q_RomaneioTMP->fieldByName("PLACA_VEICULO").asString(), "ABC1D23");

    marca(202);
    w->btnAdicionarClick();
    auto r = query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 202");
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 50);

    auto& t = *w->Q_Pedido_RomaneioTMP;
    ASSERT_TRUE(t.locate("SEQUENCIAL_PEDIDO", Value(std::int64_t(250))));
    t.edit();
    t.fieldByName("SELECIONA").setInteger(1);
    t.post();
    w->btnRemoverClick();
    EXPECT_TRUE(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 250").rows[0][0].isNull());
    EXPECT_EQ(coluna(t, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{202}));

    ui.answerNext("Deseja cancelar a liberação do Romaneio?", ui::Result_Yes);
    w->btnCancelaRomaneioClick();
    EXPECT_EQ(w->edtRomaneio->text(), "Novo");
    EXPECT_EQ(data::valueAsInteger(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 202")
                                       .rows[0][0]),
              50);
}

TEST(MascaraPlaca, BrazilianStatesTakeTheSpacedMask)
{
    EXPECT_EQ(TF_Faturamento::MascaraPlaca("SP"), "lll 9a99");
    EXPECT_EQ(TF_Faturamento::MascaraPlaca("TO"), "lll 9a99");
    EXPECT_EQ(TF_Faturamento::MascaraPlaca(""), "lll9a99");
    EXPECT_EQ(TF_Faturamento::MascaraPlaca("EX"), "lll9a99");
}

TEST_F(Montagem, OrderLookupOfTheDispatchTab)
{
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) "
         "VALUES (1, '10', 'TRASEIRO', 2)");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B', TIPO_UNIDADE_MEDIDA = 'K', QUANTIDADE_EXPEDIDO = 0, "
         "QUANTIDADE_PESO = 0");
    pedido(301, 0, "F");
    pedido(302, 0, "P");
    pedido(303, 0, "A");
    // dispatched: their items are (the order's flag follows them)
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO IN (301, 302)");
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, EXPEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = 303");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B', TIPO_UNIDADE_MEDIDA = 'K', QUANTIDADE_PESO = 0 "
         "WHERE SEQUENCIAL_PEDIDO = 303");
    struct Caso {
        const char* numero;
        std::string mensagem;
    };
    Caso casos[] = {
        {"  ", "Informe o número do pedido!"},
        {"205", "Pedido não encontrado!"},          // another company's
        {"301", "Pedido já faturado. Nenhuma alteração será permitida."},
        {"302", "Pedido deve estar com situação \"Aprovado\"."},
    };
    for (auto& c : casos) {
        w->edtPedidoExpedicao->setText(c.numero);
        EXPECT_THROW(w->btnLocalizaPedidosClick(), rtl::Abort) << c.numero;
        EXPECT_EQ(ui.messages().back().text, c.mensagem) << c.numero;
        EXPECT_FALSE(w->Q_Pedido->active());
    }
    // Fully dispatched: asked first; No ends the lookup.
    w->edtPedidoExpedicao->setText("201");
    ui.answerNext("Pedido já foi expedido. Deseja alterar os dados de expedição?", ui::Result_No);
    EXPECT_THROW(w->btnLocalizaPedidosClick(), rtl::Abort);
    EXPECT_FALSE(w->Q_Item_Pedido->active());

    // Not dispatched yet: opens without a question; quantity in units from the weight.
    w->edtPedidoExpedicao->setText("303");
    w->btnLocalizaPedidosClick();
    auto& i = *w->Q_Item_Pedido;
    ASSERT_EQ(i.recordCount(), 1);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE_PESO").asFloat(), 10);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE_UND_PEDIDO").asFloat(), 5);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE_QUILOS").asFloat(), 10);   // over the order's items
    EXPECT_EQ(i.fieldByName("QUANTIDADE_QUILOS").displayText(), "10,000");
    i.edit();
    i.fieldByName("QUANTIDADE_EXPEDIDO").setFloat(-1);
    EXPECT_THROW(i.post(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "A \"quantidade\" não pode ser menor que zero!");
    i.fieldByName("QUANTIDADE_EXPEDIDO").setFloat(4);
    i.fieldByName("QUANTIDADE_PESO").clear();
    EXPECT_THROW(i.post(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "O \"peso\" não pode ser menor zero!");
    i.fieldByName("QUANTIDADE_PESO").setFloat(8.5);
    i.post();
    auto r = query("SELECT QUANTIDADE_EXPEDIDO, QUANTIDADE_FATURAR, QUANTIDADE_PESO, EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO "
                   "WHERE SEQUENCIAL_PEDIDO = 303");
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][0]), 4);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][1]), 4);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][2]), 8.5);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][3]), 0);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Montagem, HeaderLookupsOfVehicleCrewAndDeliverers)
{
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, ATIVO_INATIVO, NUMERO_PLACA, UF_PLACA, "
         "CAPACIDADE_CARGA) VALUES (3, 'BAU', 'A', 'XYZ9K88', 'PR', 14000)");
    exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, ATIVO_INATIVO) VALUES (4, 'VELHO', 'I')");
    exec("INSERT INTO KALDO_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA, CODIGO_ENTREGADOR) "
         "VALUES (3, 30, 0)");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (30, 'ZE', 60)");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (31, 'JOCA', 61)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (60, 'ZE', 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (61, 'JOCA', 0)");
    for (const char* uf : {"SP", "PR", "."}) exec(std::string("INSERT INTO KALDO_MAT.ESTADO (UF) VALUES ('") + uf + "')");
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    marca(201);
    w->btnAdicionarClick();
    auto& h = *w->Q_RomaneioTMP;
    h.edit();
    ASSERT_FALSE(w->cmbUF->items().empty());
    EXPECT_EQ(w->cmbUF->items(), (std::vector<std::string>{"", "PR", "SP"}));   // the empty state first

    h.fieldByName("CODIGO_VEICULO").setInteger(4);
    EXPECT_THROW(w->DBEdit7Exit(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Atenção! Veículo encontra-se Inativo no sistema. Verifique!");

    // The standing crew: driver only, the plate taken when empty, with the vehicle's state
    // over one chosen before.
    h.fieldByName("UF_PLACA").setString("SP");
    h.fieldByName("CODIGO_VEICULO").setInteger(3);
    w->DBEdit7Exit();
    EXPECT_EQ(h.fieldByName("VEICULO_DESCRICAO").asString(), "BAU");
    EXPECT_DOUBLE_EQ(h.fieldByName("CAPACIDADE_CARGA").asFloat(), 14000);
    EXPECT_EQ(h.fieldByName("CODIGO_MOTORISTA").asInteger(), 30);
    EXPECT_EQ(h.fieldByName("MOTORISTA_NOME").asString(), "ZE");
    EXPECT_TRUE(h.fieldByName("CODIGO_ENTREGADOR").isNull());
    EXPECT_EQ(h.fieldByName("PLACA_VEICULO").asString(), "XYZ9K88");
    EXPECT_EQ(h.fieldByName("UF_PLACA").asString(), "PR");   // with its state
    // Same code again: the vehicle is not read again, but an emptied crew is filled.
    exec("UPDATE KALDO_FRO.EQUIPAMENTO SET DESCRICAO = 'OUTRO' WHERE CODIGO_EQUIPAMENTO = 3");
    h.fieldByName("CODIGO_MOTORISTA").clear();
    h.fieldByName("VEICULO_DESCRICAO").clear();
    w->DBEdit7Exit();
    EXPECT_TRUE(h.fieldByName("VEICULO_DESCRICAO").isNull());
    EXPECT_EQ(h.fieldByName("CODIGO_MOTORISTA").asInteger(), 30);

    h.fieldByName("CODIGO_ENTREGADOR2").setInteger(31);
    EXPECT_THROW(w->FuncionarioExit(2), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text,
              "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");

    // F3 in the second deliverer's code opens its search; cancelling changes nothing.
    h.fieldByName("CODIGO_ENTREGADOR2").setInteger(30);
    std::string nome = h.fieldByName("ENTREGADOR_NOME2").asString();
    int abertas = 0;
    ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& d) {
        ++abertas;
        d.B_Cancela->click();
    });
    int tecla = ui::key::F3;
    w->DBEdit10->onKeyDown(tecla, 0);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(h.fieldByName("CODIGO_ENTREGADOR2").asInteger(), 30);
    EXPECT_EQ(h.fieldByName("ENTREGADOR_NOME2").asString(), nome);   // the exit did not run
}

// A carrier or crew code of nobody is not refused on leaving it (the release refuses it): the
// name goes, and with the carrier the CT-e order it had.
TEST_F(Montagem, CarrierAndCrewCodesOfNobodyClearTheirNames)
{
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (70, 'RAPIDO SUL', 1)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
         "VALUES (7, 'RAPIDO SUL TRANSPORTES', 70)");
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    marca(201);
    w->btnAdicionarClick();
    auto& h = *w->Q_RomaneioTMP;
    h.edit();
    ui.clearRecords();
    struct Caso {
        const char* nome;
        Value codigo;
        const char* razao;   // nullptr: cleared
        bool pedidoCTe;
    };
    for (const Caso& c : {Caso{"a carrier found keeps the CT-e order", Value(7), "RAPIDO SUL TRANSPORTES", true},
                          Caso{"a carrier of nobody", Value(999), nullptr, false},
                          Caso{"no carrier", Value(), nullptr, false}}) {
        h.fieldByName("RAZAO_SOCIAL").setString("ANTERIOR");
        h.fieldByName("ID_CTE_PEDIDO").setInteger(77);
        h.fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(c.codigo);
        w->DBEdit2Exit();
        EXPECT_EQ(h.fieldByName("RAZAO_SOCIAL").isNull(), c.razao == nullptr) << c.nome;
        if (c.razao) {
            EXPECT_EQ(h.fieldByName("RAZAO_SOCIAL").asString(), c.razao) << c.nome;
        }
        EXPECT_EQ(h.fieldByName("ID_CTE_PEDIDO").isNull(), !c.pedidoCTe) << c.nome;
    }
    for (int qual : {0, 1, 2}) {
        const char* codigo[] = {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "CODIGO_ENTREGADOR2"};
        const char* nome[] = {"MOTORISTA_NOME", "ENTREGADOR_NOME", "ENTREGADOR_NOME2"};
        h.fieldByName(nome[qual]).setString("ANTERIOR");
        h.fieldByName(codigo[qual]).setInteger(999);
        w->FuncionarioExit(qual);
        EXPECT_TRUE(h.fieldByName(nome[qual]).isNull()) << codigo[qual];
    }
    EXPECT_TRUE(ui.messages().empty());
}

// The dispatch grid's footers: weights to the gram, quantities in whole units.
TEST_F(Montagem, DispatchFootersSumQuantitiesInWholeUnits)
{
    auto* v = w->grdItemPedido->view();
    for (auto [campo, formato] : {std::pair{"QUANTIDADE_PESO_PEDIDO", "###,###,##0.000"}, {"QUANTIDADE_UND_PEDIDO", "###,###,##0"},
                                  {"QUANTIDADE_EXPEDIDO", "###,###,##0"}, {"QUANTIDADE_PESO", "###,###,##0.000"}}) {
        ASSERT_NE(v->columnByFieldName(campo), nullptr) << campo;
        EXPECT_EQ(v->columnByFieldName(campo)->footerFormat, formato) << campo;
    }
}

TEST_F(Montagem, CarcassTraderOrdersAreNeverAdded)
{
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = 90 WHERE CODIGO_CLIENTE = 9");
    exec("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'R')");
    exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, ID_TIPO_COMISSAO) "
         "VALUES (1, 'MARCHANTE', 90, 1)");
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 1 WHERE SEQUENCIAL_PEDIDO = 203");
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    // Alone: nothing asked, nothing added.
    marca(203);
    w->btnAdicionarClick();
    EXPECT_TRUE(w->Q_Pedido_RomaneioTMP->isEmpty());
    // With another order: asked, then only the other one is added.
    marca(203);
    marca(201);
    ui.answerNext("É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari. Ao continuar, "
                  "os pedidos 203 não serão incluidos no romaneio. Deseja Continuar?",
                  ui::Result_Yes);
    w->btnAdicionarClick();
    EXPECT_EQ(coluna(*w->Q_Pedido_RomaneioTMP, "SEQUENCIAL_PEDIDO"), (std::vector<std::int64_t>{201}));
    EXPECT_TRUE(ui.scriptDone());
}

// The registry itself tells which categories ask for it: one left unset does, and a blocked
// client stops the release of an existing list.
TEST_F(Montagem, AnExistingListWithABlockedClientIsNotReleased)
{
    romaneio({.seq = 50, .placa = "ABC1D23", .uf = "SP"});
    pedido(250, 50, "A");
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 9, CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_PEDIDO = 250");
    exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'L', CODIGO_MODALIDADE_FRETE = 0");
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = NULL");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
         "VALUES (1, 9, SYSDATE, 'B')");
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    w->ComboRomaneio->select(1);
    ASSERT_EQ(w->edtRomaneio->text(), "50");
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    EXPECT_THROW(w->btnGravaRomaneioClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text.rfind("OPERAÇÃO NÃO PERMITIDA! O Romaneio (50) possui Cliente(s) Bloqueado(s). \r",
                                              0),
              0u);
    EXPECT_EQ(w->Q_Pedido_RomaneioTMP->recordCount(), 1);
    EXPECT_FALSE(db.inTransaction());
}

// A new list is checked at the registry for the orders it releases, before anything of it is
// written: a blocked client stops it; an order left out at the overdue question is not checked.
TEST_F(Montagem, ANewListIsCheckedAtTheRegistryForTheOrdersItReleases)
{
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA) "
         "VALUES (10, 'CLIENTE DEZ', 'DEZ', 'F')");
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 10 WHERE SEQUENCIAL_PEDIDO = 202");
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = NULL");
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
         "VALUES (1, 9, SYSDATE, 'B')");
    int consultas = 0;
    ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [&](ui::Form& d) {
        ++consultas;
        EXPECT_FALSE(db.inTransaction());
        d.close();
    });
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    marca(201);
    marca(202);
    w->btnAdicionarClick();
    std::int64_t numero = w->Q_RomaneioTMP->fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    EXPECT_THROW(w->btnGravaRomaneioClick(), rtl::Abort);
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(ui.messages().back().text,
              "OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + std::to_string(numero) + ") possui Cliente(s) Bloqueado(s). \r9");
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO").rows[0][0].integer(), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL").rows[0][0].integer(), 0);
    EXPECT_EQ(w->Q_Pedido_RomaneioTMP->recordCount(), 2);
    EXPECT_FALSE(db.inTransaction());

    // Released again with the blocked client's order declined for an overdue title: the other
    // order alone is checked and goes.
    exec("UPDATE KALDO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (91, 'CO', 'Boleto')");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
         "ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, DATA_VENCIMENTO) VALUES (91, '9-1', 10, 9, 91, 1, SYSDATE - 30)");
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    ui.answerNext("possui título vencido desde", ui::Result_No);
    w->btnGravaRomaneioClick();
    EXPECT_EQ(consultas, 2);
    auto o = query("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO_SEFAZ_EXPEDICAO FROM KALDO_VEN.PEDIDO "
                   "WHERE SEQUENCIAL_PEDIDO IN (201, 202) ORDER BY SEQUENCIAL_PEDIDO");
    ASSERT_EQ(o.rows.size(), 2u);
    EXPECT_TRUE(o.rows[0][1].isNull());
    EXPECT_TRUE(o.rows[0][2].isNull());   // left out: not checked
    EXPECT_EQ(data::valueAsInteger(o.rows[1][1]), numero);
    EXPECT_EQ(data::valueAsString(o.rows[1][2]), "H");
    EXPECT_EQ(query("SELECT EXPEDIDO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :n", binds({{"n", numero}}))
                  .rows[0][0]
                  .integer(),
              1);
    EXPECT_TRUE(ui.scriptDone());
}
