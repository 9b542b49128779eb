// The load-list detail window opened from the billing window's "Fechamento" and "Frete" on
// the stand-in: modes, closing and reopening, items and credit, weights, carrier and crew,
// freight, toll vouchers, freight payments, warehouse import, pallets and transport data.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "billing/U_Faturamento.h"
#include "billing/U_FaturamentoRemessaFormacaoLote.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DbControls.h"
#include "tests/billing/Fixture.h"

using data::Value;
using rtl::DateTime;
using Detalhe = TF_Faturamento_Detalhe_Romaneio;

// Drives the load-list detail window the way a clerk would and then reads the tables to see what
// was stored. The constructor seeds one company, carrier, vehicle, client and list 1 with order
// 101; a test adds its own rows, and fechamento() then ticks a list, scripts the modal window and
// opens it. The action passed in runs while that window is open, so whatever must be seen of its
// controls is checked or copied there, and the database is queried afterwards. The derived
// fixtures add weighing files, freight tables, export invoices and warehouse files to the same
// base. The window pointer is shared by all the calls of a test, so a second fechamento() works on
// the same billing window.
class DetalheRomaneio : public Faturamento {
protected:
    // Seeds the rows the tests refer to by key: carrier 5 (entity 50), vehicle 7 of 10 000 kg,
    // client 9 in SP, products 1 and 2, and order 101 on list 1. Several expected figures follow
    // from these values, so changing one here moves results in tests far below.
    DetalheRomaneio() {
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        exec("UPDATE KALDO_FIS.EMPRESA SET ID_PAIS = 55, UF = 'SP'");
        // Employee 1 has two parts: his user name is what a closing stores as the releasing user,
        // and his NOME, also FATURISTA, is what the crew test expects to read as the driver's
        // name. The three permissions are set for the freight, hook and pallet counts.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, ID_ENTIDADE, "
             "PERMITE_FECHAMENTO_FRETE_VENDA, PERMITE_INF_QTDE_GANCHOS_ROMAN, PERMITE_INF_QTDE_PALLET_ROMAN) "
             "VALUES (1, 'FATURISTA', 'FATURISTA', 60, 1, 1, 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (50, 'TRANSPORTES SUL', 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (60, 'MOTORISTA', 1)");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE) "
             "VALUES (5, 'TRANSPORTES SUL', '99.888.777/0001-00', 50)");
        exec("INSERT INTO KALDO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_KG) VALUES (1, 'TRUCK', 12000)");
        // Capacity 10 000 kg is the base of every freight figure below: a rate of 0.5 gives 5000
        // and one of 0.25 gives 2500 while the load is lighter than that. The plate is the same
        // one list 1 carries.
        exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, CAPACIDADE_CARGA, ATIVO_INATIVO, "
             "NUMERO_PLACA, CODIGO_TIPO) VALUES (7, 'TRUCK BAU', 10000, 'A', 'ABC1D23', 1)");
        // Client 9 starts with a limit of 100 000, far above the 2000 that order 101 is worth, so
        // credit stops nothing until a test lowers a limit itself.
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, LIMITE_CREDITO, BLOQUEIO_LIMITE) "
             "VALUES (9, 'CLIENTE NOVE', 'SP', 100000, 1)");
        // Product 1 weighs 20 net per unit, which the fill from the orders multiplies (4 units
        // give 80). Its class CCO and the CSO of product 2 matter in the pallet test, where only
        // the second accepts a pallet count.
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
             "PESO_LIQUIDO, TIPO_CLASSIFICACAO) VALUES (1, '3001', 'TRASEIRO', 'KG', 20, 'CCO')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
             "PESO_LIQUIDO, TIPO_CLASSIFICACAO) VALUES (2, '0057', 'CONTRAFILE', 'KG', 1, 'CSO')");
        exec("INSERT INTO KALDO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (0, 'EMITENTE')");
        exec("INSERT INTO KALDO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (1, 'DESTINATARIO')");
        romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .transportadora = 5});
        // 200 kg in 10 boxes at a unit price of 10 make this order worth 2000; the credit and
        // limit tests count up and down from that value.
        item(101, 200, 10);
        ui.acknowledgeOkBoxes();
        // The scripted text is only the beginning of the window's question "Dados alterados.
        // Deseja gravar o registro?". With No as the standing answer, a window left with changes
        // drops them, so a test that expects a stored list has to save or close it explicitly.
        ui.answerWhen("Dados alterados", ui::Result_No);
    }
    // The billing window exists only if the test asked for it through faturamento(), hence the
    // test for null before it is released.
    ~DetalheRomaneio() override {
        if (w) w->release();
    }

    // An order of list 1 for client 9 with one item shipped without reader ('B').
    void item(int pedido, double peso, double quantidade, int romaneio = 1) {
        // The parameter pedido hides the inherited function of the same name, so the call needs
        // this->. The base creates the order with its item, and the two updates below then give
        // them the values these tests count on.
        this->pedido(pedido, romaneio, "A", quantidade);
        // The order's number is made equal to its key, so messages, file names and queries can all
        // use one figure. The fixed issue date puts all orders on one day, which the limit per day
        // depends on: it adds up the client's orders of that day.
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 9, NUMERO_PEDIDO = :p, DATA_EMISSAO = TO_DATE('12/06/2024', "
             "'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = :p",
             binds({{"p", pedido}}));
        // One quantity goes into both the ordered and the dispatched column, while EXPEDIDO stays
        // 0, so the item has figures but is not yet dispatched. A weight of 0 therefore gives an
        // item that a closing has to refuse, unless it is cancelled.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B', TIPO_UNIDADE_MEDIDA = 'K', VALOR_UNITARIO = 10, "
             "QUANTIDADE_ORIGINAL = :q, QUANTIDADE_PESO = :w, QUANTIDADE_EXPEDIDO = :q, EXPEDIDO = 0 "
             "WHERE SEQUENCIAL_PEDIDO = :p",
             binds({{"p", pedido}, {"q", quantidade}, {"w", peso}}));
    }

    // The billing window shown on today's lists (every state).
    TF_Faturamento& faturamento() {
        // Created at the first call and not in the constructor, so that a test can still change
        // parameters and rows before the window reads them. Later calls return the same window
        // with the lists it has loaded; a test that changes a list's row afterwards calls
        // b_executaClick to read it again.
        if (!w) {
            w = new TF_Faturamento(nullptr);
            w->show();
            for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
        }
        return *w;
    }
    // "Fechamento" on list 1; `acao` runs while the detail window is open, which is then left.
    void fechamento(std::function<void(Detalhe&)> acao, int lista = 1) {
        auto& f = faturamento();
        // Clears the ticks an earlier call left. "Fechamento" accepts exactly one ticked list, so
        // without this a second call for another list would be refused with two ticks.
        f.MarcaRomaneiosEDoc(0);
        // A failed ASSERT leaves only this helper, not the calling test, and it is also why the
        // helper has to return void. Tests that depend on the window having opened check abriu for
        // themselves.
        ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(lista)));
        f.Q_Romaneio->edit();
        f.Q_Romaneio->fieldByName("SELECAO_EDOC").setInteger(1);
        f.Q_Romaneio->post();
        // Reset for each call, because one test may open the window several times and the flag has
        // to speak of the last attempt. It stays false when the billing window refuses before
        // showing the detail window.
        abriu = false;
        // The handler is registered before the click because b_fechamentoClick returns only after
        // the modal window has ended. References to locals are good for that reason; the action is
        // copied into the handler.
        ui.onModal<Detalhe>([&, acao](Detalhe& d) {
            abriu = true;
            acao(d);
            // An action that pressed a closing button has already set a result, which is kept.
            // Otherwise Cancel ends the modal window here, so a test need not close it.
            if (d.modalResult() == ui::Result_None) d.setModalResult(ui::Result_Cancel);
        });
        f.b_fechamentoClick();
    }

    template <class T = ui::Control>
    static T& c(ui::Component& dono, const char* nome) {
        // A component that does not exist and one of another class both end up as a null pointer,
        // since dynamic_cast of null is null. Both throw with the name asked for, so the test
        // fails with a readable text instead of crashing on the reference.
        auto* x = dynamic_cast<T*>(dono.findComponent(nome));
        if (!x) throw std::logic_error(std::string("sem o componente ") + nome);
        return *x;
    }
    // A bare click: what the handler throws reaches the test. It suits clicks that must succeed,
    // where an exception should fail the test, and the warehouse import that is expected to throw;
    // a refusal that should end as it does for a user goes through toca.
    static void clica(ui::Component& dono, const char* nome) { c<ui::Button>(dono, nome).click(); }
    // A user's click: a refusal ends it quietly.
    static void toca(ui::Component& dono, const char* nome) { ui::runUserAction([&] { clica(dono, nome); }); }
    // Returns the dataset the grid itself shows, not a copy. Moving, editing or posting it is what
    // a user's work in the grid does, so the window's own events and checks run.
    static data::Dataset& dados(ui::Component& dono, const char* grade) { return *c<ui::Grid>(dono, grade).view()->dataSet(); }
    // Searches all recorded messages, not just the last, and compares the whole text, so a
    // trailing blank or a line break in the message counts. Tests that ask whether something was
    // shown again call clearRecords first, or an earlier message would still be found.
    bool mostrou(const std::string& texto) const {
        for (const auto& m : ui.messages())
            if (m.text == texto) return true;
        return false;
    }
    // First column of the first row. An empty result also gives a null value, so a test for null
    // cannot tell a missing row from a NULL column; the callers use it on rows they know to exist,
    // or on COUNT and SUM, which always return a row.
    Value um(const std::string& sql, data::Params p = {}) {
        auto r = query(sql, std::move(p));
        return r.rows.empty() ? Value() : r.rows[0][0];
    }

    // Null until faturamento() is called; the tests use that to decide whether the lists have to
    // be read again.
    TF_Faturamento* w = nullptr;
    bool abriu = false;
};

// Modes and keyboard ---------------------------------------------------------------------

TEST_F(DetalheRomaneio, FechamentoNeedsExactlyOneTickedList) {
    // The handler is called directly, so the Abort that ends a refusal comes out here and can be
    // expected.
    auto& f = faturamento();
    EXPECT_THROW(f.b_fechamentoClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Não foi selecionado um romaneio para realizar o Fechamento.");
    romaneio({.seq = 2, .transportadora = 5});
    item(102, 200, 10, 2);
    // List 2 was inserted after the window had read its lists. Without this second reading
    // MarcaRomaneiosEDoc(1) would tick list 1 alone and the refusal for two lists could not occur.
    f.b_executaClick();
    f.MarcaRomaneiosEDoc(1);
    EXPECT_THROW(f.b_fechamentoClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "É permitido selecionar apenas 1 romaneio para realizar o Fechamento .");
}

TEST_F(DetalheRomaneio, FreightModeFollowsTheModalityWhenFreightMustBeClosed) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET FECHAMENTO_FRETE_FATURAMENTO = 1");
    struct Caso {
        int modalidade, cobra;
        bool frete;
    };
    // Modality 0 opens the freight mode and 1 does not. Modality 3 depends on the orders: closed
    // when no freight is charged on the sale, open when it is, which is why the third and fourth
    // cases differ only in the second figure.
    for (auto caso : {Caso{0, 0, true}, Caso{1, 0, false}, Caso{3, 0, false}, Caso{3, 1, true}}) {
        exec("UPDATE KALDO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = :m", binds({{"m", caso.modalidade}}));
        exec("UPDATE KALDO_VEN.PEDIDO SET COBRAR_FRETE_VENDA = :c", binds({{"c", caso.cobra}}));
        // In the first case the window does not exist yet and will read the new modality when
        // created. From the second case on it holds the old row and must read it again.
        if (w) w->b_executaClick();
        bool modo = false;
        fechamento([&](Detalhe& d) { modo = c<ui::TabSheet>(d, "TBS_frete").tabVisible(); });
        EXPECT_TRUE(abriu);
        EXPECT_EQ(modo, caso.frete) << caso.modalidade << "/" << caso.cobra;
        // The billing window has a freight flag of its own. It may not remain set after a list
        // that did not open in freight mode, or it would carry the earlier case's mode into the
        // next.
        EXPECT_FALSE(w->frete && !caso.frete);
    }
}

// A failure reading the lists again after the detail window reaches the error dialog.
TEST_F(DetalheRomaneio, AFailureReadingTheListsAgainIsReported) {
    // The table is dropped inside the action, when the detail window has already opened. The error
    // can therefore only come from what runs after it, and abriu confirms that the opening itself
    // succeeded.
    EXPECT_ANY_THROW(fechamento([&](Detalhe&) { exec("DROP TABLE KALDO_VEN.SETOR_ENTREGA"); }));
    EXPECT_TRUE(abriu);
}

TEST_F(DetalheRomaneio, AListClosedBySlaughterTransferDoesNotOpen) {
    // The transfer order points at list 1, and that alone is enough for the refusal. The action is
    // empty because it must not run: abriu staying false is the proof.
    exec("INSERT INTO KALDO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_ROMANEIO) VALUES (1, 1)");
    fechamento([](Detalhe&) {});
    EXPECT_FALSE(abriu);
    EXPECT_EQ(ui.messages().back().text,
              "Operação Não Permitida, Romaneio Fechado Automaticamente através do processo Ordem de Transferência Abate");
}

TEST_F(DetalheRomaneio, TabsAreReachedWithCtrlTab) {
    // Without this parameter the freight page would not be visible and Ctrl+Tab would have no
    // second page to go to. With two visible pages the second key press returns to the first,
    // which the third caption checks.
    exec("UPDATE KALDO_VEN.PARAMETROS SET FECHAMENTO_FRETE_FATURAMENTO = 1");
    std::vector<std::string> abas;
    fechamento([&](Detalhe& d) {
        auto& pc = c<ui::PageControl>(d, "pgc_dados_gerais");
        abas.push_back(pc.activePage()->caption());
        d.sendKey(ui::key::Tab, ui::ssCtrl);
        abas.push_back(pc.activePage()->caption());
        d.sendKey(ui::key::Tab, ui::ssCtrl);
        abas.push_back(pc.activePage()->caption());
    });
    EXPECT_EQ(abas, (std::vector<std::string>{"Dados Gerais", "Frete", "Dados Gerais"}));
}

// "Horário Lacre" takes the seal's hour and minute, as the billing window's does: "1430" is 14:30.
TEST_F(DetalheRomaneio, TheSealTimeIsTypedAsHoursAndMinutes) {
    fechamento([&](Detalhe& d) {
        auto& hora = c<ui::DbDateEdit>(d, "teHorarioLacre");
        hora.setFocus();
        // Four digits without a colon are typed. The edit shows the colon at once, before the
        // focus leaves; the field's value is read after Tab, with nn as the minutes in this format
        // language.
        d.typeText("1430");
        EXPECT_EQ(hora.editText(), "14:30");
        d.sendKey(ui::key::Tab);
        EXPECT_FALSE(hora.focused());
        EXPECT_EQ(rtl::formatDateTime("hh:nn", hora.field()->asDateTime()), "14:30");
    });
    EXPECT_TRUE(abriu);
}

// Left unchanged, the window asks nothing: the list's tick in the billing grid is no change of
// the list's data (no column the window saves).
TEST_F(DetalheRomaneio, LeftUnchangedItAsksNothing) {
    ui.clearRecords();
    fechamento([&](Detalhe& d) {
        toca(d, "B_Sair");
        // Checked inside the action, before fechamento() would supply its own Cancel. A result
        // already set means that B_Sair ended the window itself, so the question was not merely
        // skipped because nothing happened.
        EXPECT_NE(d.modalResult(), ui::Result_None);
    });
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(mostrou("Dados alterados. Deseja gravar o registro?"));
    // a change of its own is still asked about
    ui.clearRecords();
    fechamento([&](Detalhe& d) {
        c<ui::DbEdit>(d, "DBEditLacre").setFocus();
        d.typeText("LAC-2026-0001");
        // Tab leaves the edit, so the typed seal is in the field before the window is left. The
        // question then appears and the fixture's standing No drops the change.
        d.sendKey(ui::key::Tab);
        toca(d, "B_Sair");
    });
    EXPECT_TRUE(mostrou("Dados alterados. Deseja gravar o registro?"));
}

// Closing and reopening ------------------------------------------------------------------

TEST_F(DetalheRomaneio, ClosingNeedsTheSealAndReleasesTheListWithItsItemsDispatched) {
    // The second item has neither weight nor quantity, but is cancelled just below. A closing
    // passes over the missing weight of a cancelled item, whereas the same gap in a valid one
    // stops it.
    item(102, 0, 0);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET CANCELADO = 1, ROTULO = NULL WHERE SEQUENCIAL_PEDIDO = 102");
    ui.clearRecords();
    fechamento([&](Detalhe& d) {
        ui.answerWhen("Deseja fechar o Romaneio? ", ui::Result_Yes);
        // First attempt without a seal: the refusal must come even though the closing question
        // would be answered Yes. The window stays open and the second attempt runs in the same
        // session.
        toca(d, "btnEncerrar");
        EXPECT_EQ(ui.messages().back().text, "Atenção! É necessário informar o número do lacre!");
        auto& lacre = c<ui::DbEdit>(d, "DBEditLacre");
        lacre.setFocus();
        lacre.setText("LAC-1");              // typed, the focus still in the seal
        toca(d, "btnEncerrar");
        // The button serves both directions, so its caption tells the state of the list: after a
        // closing it offers the reopening. The pallet button is disabled in the same step, since a
        // closed list no longer takes counts.
        EXPECT_EQ(c<ui::Button>(d, "btnEncerrar").caption(), "&Reabrir Romaneio");
        EXPECT_FALSE(c<ui::Button>(d, "btnControlePallet").enabled());
    });
    auto r = query("SELECT NUMERO_LACRE, USUARIO_LIBERACAO_FATURAMENTO, DATA_LIBERACAO_FATURAMENTO FROM KALDO_VEN.ROMANEIO");
    EXPECT_EQ(r.rows[0][0], Value("LAC-1"));
    EXPECT_EQ(r.rows[0][1], Value("FATURISTA"));
    // The release time can be compared to the minute only because the fixture's database clock
    // stands still at 12 June 2024, 10:30.
    EXPECT_EQ(data::valueAsDateTime(r.rows[0][2]), DateTime::encode(2024, 6, 12, 10, 30));
    auto itens = query("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO, ROTULO, QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO ORDER BY 1");
    EXPECT_EQ(itens.rows[0], (std::vector<Value>{101, 1, Value(), 10.0}));
    // The cancelled item is marked dispatched like the other, but receives the label and a
    // quantity of 0. Reopening has to undo both, which is tested further down.
    EXPECT_EQ(itens.rows[1], (std::vector<Value>{102, 1, "CANCELADO", 0.0}));
}

// Closing posts each item: the quantity to bill follows the dispatched one and the gross
// weight is worked out again (not for a product whose gross weight is typed at closing).
TEST_F(DetalheRomaneio, ClosingStoresTheItemsAsTheirPostDoes) {
    item(102, 100, 4);
    exec("UPDATE KALDO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO', TARA_PRODUCAO = 0.5 WHERE SEQUENCIAL_PRODUTO = 1");
    // Both starting values differ from what the closing should store: 25 against the dispatched 10
    // and 4, and 999 against the calculated 205. An item that was not posted would keep them and
    // be noticed; for order 102 the 999 has to survive.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_FATURAR = 25, QUANTIDADE_PESO_BRUTO = 999");
    // Product 3 has the same tare of 0.5 as product 1 and differs in
    // INF_PESO_BRUTO_FECHA_ROMANEIO. With that flag the gross weight is taken as typed: worked
    // out, order 102 would get 100 + 4 x 0.5 = 102 instead of 999.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
         "PESO_LIQUIDO, TIPO_CLASSIFICACAO, TARA_PRODUCAO, INF_PESO_BRUTO_FECHA_ROMANEIO) "
         "VALUES (3, '3003', 'PALETA', 'KG', 20, 'CSO', 0.5, 1)");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 3 WHERE SEQUENCIAL_PEDIDO = 102");
    fechamento([&](Detalhe& d) {
        ui.answerWhen("Deseja fechar o Romaneio? ", ui::Result_Yes);
        auto& lacre = c<ui::DbEdit>(d, "DBEditLacre");
        lacre.setFocus();
        lacre.setText("LAC-1");
        toca(d, "btnEncerrar");
        EXPECT_EQ(c<ui::Button>(d, "btnEncerrar").caption(), "&Reabrir Romaneio");
    });
    auto itens = query("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO, QUANTIDADE_FATURAR, QUANTIDADE_PESO_BRUTO "
                       "FROM KALDO_VEN.ITEM_PEDIDO ORDER BY 1");
    EXPECT_EQ(itens.rows[0], (std::vector<Value>{101, 1, 10.0, 205.0}));   // 200 kg + 10 boxes of 0.5
    EXPECT_EQ(itens.rows[1], (std::vector<Value>{102, 1, 4.0, 999.0}));    // typed gross weight kept
}

TEST_F(DetalheRomaneio, ClosingStopsAtAnItemWithoutWeightAndWritesNothing) {
    // A quantity of 4 without weight, and not cancelled: this is the item the closing names. Order
    // 101 is complete, so the test also shows that a good item is not dispatched when another one
    // stops the closing.
    item(102, 0, 4);
    exec("UPDATE KALDO_VEN.ROMANEIO SET NUMERO_LACRE = NULL");
    fechamento([&](Detalhe& d) {
        ui.answerWhen("Deseja fechar o Romaneio? ", ui::Result_Yes);
        c<ui::DbEdit>(d, "DBEditLacre").setFocus();
        c<ui::DbEdit>(d, "DBEditLacre").setText("LAC-1");
        toca(d, "btnEncerrar");
        EXPECT_EQ(ui.messages().back().text, "Atenção! Informe o Peso para o Produto 3001 - TRASEIRO");
        // The caption still offers the closing, so the window did not pass to the closed state
        // before the check failed.
        EXPECT_EQ(c<ui::Button>(d, "btnEncerrar").caption(), "&Fechar Romaneio");
    });
    EXPECT_TRUE(um("SELECT USUARIO_LIBERACAO_FATURAMENTO FROM KALDO_VEN.ROMANEIO").isNull());
    // The sum over both items is 0 only if neither was dispatched, order 101 included.
    EXPECT_EQ(um("SELECT SUM(EXPEDIDO) FROM KALDO_VEN.ITEM_PEDIDO"), Value(0));
}

// A closing or reopening whose list the save refuses shows the refusal before anything of it is
// written, and writes nothing: the items stay as they were.
TEST_F(DetalheRomaneio, AClosingTheListsSaveRefusesWritesNothingOfItsItems) {
    const std::string kTipoOperacao = "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.";
    item(102, 0, 0);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET CANCELADO = 1 WHERE SEQUENCIAL_PEDIDO = 102");
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");   // a transport operation type is asked for
    fechamento([&](Detalhe& d) {
        ui.answerWhen("Deseja fechar o Romaneio? ", ui::Result_Yes);
        c<ui::DbEdit>(d, "DBEditLacre").setFocus();
        c<ui::DbEdit>(d, "DBEditLacre").setText("LAC-1");
        toca(d, "btnEncerrar");
        EXPECT_EQ(ui.messages().back().text, kTipoOperacao);
        EXPECT_EQ(c<ui::Button>(d, "btnEncerrar").caption(), "&Fechar Romaneio");
    });
    EXPECT_TRUE(um("SELECT USUARIO_LIBERACAO_FATURAMENTO FROM KALDO_VEN.ROMANEIO").isNull());
    // NVL turns the empty label into a dash, so both columns compare as plain values. The
    // cancelled item has no label yet, which shows that the closing's work on the items did not
    // begin before the list was refused.
    EXPECT_EQ(query("SELECT EXPEDIDO, NVL(ROTULO, '-') FROM KALDO_VEN.ITEM_PEDIDO ORDER BY SEQUENCIAL_PEDIDO").rows,
              (std::vector<std::vector<Value>>{{0, "-"}, {0, "-"}}));

    // Puts the list into the closed state straight in the tables, since the parameter above would
    // refuse a closing through the window. The next step can then try the reopening against the
    // same refusal.
    exec("UPDATE KALDO_VEN.ROMANEIO SET NUMERO_LACRE = 'LAC-9', USUARIO_LIBERACAO_FATURAMENTO = 'X'");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1");
    // The window still holds the list as open. Without reading it again the button would start a
    // closing and not ask the reopening question.
    w->b_executaClick();
    fechamento([&](Detalhe& d) {
        ui.answerWhen("Deseja reabrir o romaneio? ", ui::Result_Yes);
        toca(d, "btnEncerrar");
        EXPECT_EQ(ui.messages().back().text, kTipoOperacao);
    });
    EXPECT_EQ(um("SELECT NUMERO_LACRE FROM KALDO_VEN.ROMANEIO"), Value("LAC-9"));
    // Both items are still dispatched and the seal is still there: a refused reopening changes as
    // little as a refused closing.
    EXPECT_EQ(um("SELECT SUM(EXPEDIDO) FROM KALDO_VEN.ITEM_PEDIDO"), Value(2));
}

TEST_F(DetalheRomaneio, ReopeningIsRefusedOnceAnOrderIsBilledAndOtherwiseUndoesTheClosing) {
    exec("UPDATE KALDO_VEN.ROMANEIO SET NUMERO_LACRE = 'LAC-9', USUARIO_LIBERACAO_FATURAMENTO = 'X', "
         "DATA_LIBERACAO_FATURAMENTO = SYSDATE");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1");
    item(102, 0, 0);
    // Prepares a cancelled item as a closing leaves it: labelled, quantity 0 and dispatched. The
    // ordered quantity of 7 is in QUANTIDADE_ORIGINAL, from which the reopening has to bring it
    // back. EXPEDIDO is set again because item() resets it to 0.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET CANCELADO = 1, ROTULO = 'CANCELADO', QUANTIDADE = 0, QUANTIDADE_ORIGINAL = 7, "
         "EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 102");
    // Only order 101 is billed. One billed order is enough to refuse the reopening of the whole
    // list, and the seal has to stay.
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_FATURAMENTO = SYSDATE WHERE SEQUENCIAL_PEDIDO = 101");
    ui.answerWhen("Deseja reabrir o romaneio? ", ui::Result_Yes);
    fechamento([&](Detalhe& d) {
        EXPECT_EQ(c<ui::Button>(d, "btnEncerrar").caption(), "&Reabrir Romaneio");
        toca(d, "btnEncerrar");
        EXPECT_EQ(ui.messages().back().text, "Atenção romaneio já faturado! Não é permitido desfazer o encerramento!");
    });
    EXPECT_EQ(um("SELECT NUMERO_LACRE FROM KALDO_VEN.ROMANEIO"), Value("LAC-9"));

    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_FATURAMENTO = NULL");
    // Needed after the billing date was taken away in the table, so the window works on the
    // current rows before the second attempt.
    w->b_executaClick();
    fechamento([&](Detalhe& d) {
        toca(d, "btnEncerrar");
        EXPECT_EQ(c<ui::Button>(d, "btnEncerrar").caption(), "&Fechar Romaneio");
    });
    auto r = query("SELECT NUMERO_LACRE, USUARIO_LIBERACAO_FATURAMENTO FROM KALDO_VEN.ROMANEIO");
    // The reopening clears the seal and the releasing user, so the next closing asks for a seal
    // again.
    EXPECT_EQ(r.rows[0], (std::vector<Value>{Value(), Value()}));
    auto itens = query("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO, ROTULO, QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO ORDER BY 1");
    EXPECT_EQ(itens.rows[0], (std::vector<Value>{101, 0, Value(), 10.0}));
    // Quantity 0 became 7 and the label is gone. The item of order 101 keeps its 10, which is also
    // its ordered quantity.
    EXPECT_EQ(itens.rows[1], (std::vector<Value>{102, 0, Value(), 7.0}));
}

// Items and credit ------------------------------------------------------------------------

// Opening: an indirect-export item tied to an export is locked. Moving to an item: only a
// missing one ("Em Falta") is locked. After closing or reopening: the closing alone decides.
TEST_F(DetalheRomaneio, MovingToAnItemLocksItsQuantitiesOnlyWhenItIsMissing) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1");
    item(102, 100, 5);
    item(103, 100, 5);
    // Ties the items below 103 to an export, using the item's key as the tie's key too. In these
    // fixtures an item's key equals its order's number, so 101 and 102 are tied and 103 is not.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO) "
         "SELECT SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO < 103");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET CANCELADO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = 103");
    fechamento([&](Detalhe& d) {
        auto& itens = dados(d, "grdItens");
        auto travado = [&] { return c<ui::Grid>(d, "grdItens").view()->columnByFieldName("QUANTIDADE_EXPEDIDO")->readOnly; };
        // The next check is about the lock set at opening, which needs a tied item as the current
        // one. If the grid opened on 103, the test would be looking at another rule.
        ASSERT_LT(itens.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger(), 103);
        EXPECT_TRUE(travado());                            // as opened: tied to an export
        // The order of the moves matters. Item 102 is tied but loses the lock on being entered,
        // 103 gains it because it is missing, and 101 has to lose it again, so a lock left over
        // from the previous item would be caught.
        for (auto [item, trava] : {std::pair{102, false}, {103, true}, {101, false}}) {
            ASSERT_TRUE(itens.locate("SEQUENCIAL_ITEM_PEDIDO", Value(item)));
            EXPECT_EQ(travado(), trava) << item;
        }
        // Closing answered No: the list's closing alone decides.
        ui.answerNext("Deseja fechar o Romaneio? ", ui::Result_No);
        toca(d, "btnEncerrar");
        EXPECT_FALSE(travado());
    });
}

TEST_F(DetalheRomaneio, AnItemChangeAboveTheCreditIsRefusedAndBelowItIsStored) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_CREDITO = 1050");   // 100 pending: 950 available
    fechamento([&](Detalhe& d) {
        auto& itens = dados(d, "grdItens");
        ASSERT_EQ(itens.recordCount(), 1);
        EXPECT_EQ(c<ui::DbLabel>(d, "pnlCreditoClienteVALOR_DISPONIVEL_EXIBICAO").caption(), "950,00");
        itens.edit();
        // 300 kg at 10 are 3000, which is 1000 more than the stored 2000 and above the 950
        // available. The increase is what counts: the full 3000 would fail too, but so would the
        // 2900 accepted below.
        itens.fieldByName("QUANTIDADE_PESO").setFloat(300);    // +1000
        EXPECT_THROW(itens.post(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        EXPECT_EQ(ui.lastMessage()->title, ".:: Advertência ::.");
        // The aborted post leaves the record in edit, so the value is corrected without a new
        // edit(). 290 kg are 2900, an increase of 900, which fits into the 950.
        itens.fieldByName("QUANTIDADE_PESO").setFloat(290);    // +900
        itens.post();
    });
    EXPECT_EQ(um("SELECT QUANTIDADE_PESO FROM KALDO_VEN.ITEM_PEDIDO"), Value(290.0));
}

TEST_F(DetalheRomaneio, LimitsPerOrderAndPerDayAndALowerValueIsNotTested) {
    // Type 'P' applies the limit to the single order: 300 kg are worth 3000, above 2500, and are
    // refused. The type also selects the caption of the limit, checked first.
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_PEDIDO = 2500, TIPO_LIMITE_PEDIDO = 'P'");
    fechamento([&](Detalhe& d) {
        EXPECT_EQ(c<ui::Label>(d, "lblLimitePedido").caption(), "Limite p/ Pedido");
        auto& itens = dados(d, "grdItens");
        itens.edit();
        itens.fieldByName("QUANTIDADE_PESO").setFloat(300);
        EXPECT_THROW(itens.post(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
        itens.fieldByName("QUANTIDADE_PESO").setFloat(150);   // the order's value falls: no test
        itens.post();
    });
    EXPECT_EQ(um("SELECT QUANTIDADE_PESO FROM KALDO_VEN.ITEM_PEDIDO"), Value(150.0));

    // Type 'D' adds up the orders of the day. Of 3500, order 102 takes 150 x 10 = 1500 and leaves
    // 2000. Order 101 now stands at 1500 after the first part, so 250 kg (2500) is an increase and
    // is tested against what is left.
    exec("UPDATE KALDO_FIN.CLIENTE SET LIMITE_PEDIDO = 3500, TIPO_LIMITE_PEDIDO = 'D'");
    romaneio({.seq = 2});
    item(102, 150, 10, 2);                                    // another order of the same day: 1500
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 102");
    fechamento([&](Detalhe& d) {
        EXPECT_EQ(c<ui::Label>(d, "lblLimitePedido").caption(), "Limite p/ Dia");
        auto& itens = dados(d, "grdItens");
        itens.edit();
        itens.fieldByName("QUANTIDADE_PESO").setFloat(250);   // 2000 left for the day, 2500 wanted
        EXPECT_THROW(itens.post(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
        // Drops the refused value, so no record is left in edit when the window closes.
        itens.cancel();
    });
}

TEST_F(DetalheRomaneio, MissingItemIsZeroedAndLabelledAndUntickingRestoresTheOrderedQuantity) {
    fechamento([&](Detalhe& d) {
        auto& grade = c<ui::Grid>(d, "grdItens");
        auto* falta = grade.view()->columnByFieldName("CANCELADO");
        auto& itens = *grade.view()->dataSet();
        // Ticks the box of the first row as a click in the cell would, so the field's own handling
        // runs. The assertion is needed because a refused tick would leave the later checks
        // looking at an unchanged item.
        ASSERT_TRUE(grade.view()->toggleCheck(0, falta));
        EXPECT_EQ(itens.fieldByName("ROTULO").asString(), "CANCELADO");
        itens.post();
        ASSERT_TRUE(grade.view()->toggleCheck(0, falta));
        EXPECT_EQ(itens.fieldByName("QUANTIDADE").asFloat(), 10);
        EXPECT_TRUE(itens.fieldByName("ROTULO").isNull());
        EXPECT_EQ(itens.fieldByName("QUANTIDADE_EXPEDIDO").asFloat(), 0);
        itens.post();
    });
    auto r = query("SELECT CANCELADO, ROTULO, QUANTIDADE, QUANTIDADE_PESO, EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO");
    // Unticking gives back the ordered quantity of 10 but not the dispatch figures: weight and
    // dispatched quantity remain 0. The item has to be weighed again before the list can be
    // closed.
    EXPECT_EQ(r.rows[0], (std::vector<Value>{0, Value(), 10.0, 0.0, 0}));
}

// Weights ----------------------------------------------------------------------------------

class PesosExpedicao : public DetalheRomaneio {
protected:
    PesosExpedicao() {
        // The process number in the name keeps test programs that run side by side out of each
        // other's folder. The folder is passed through the environment variable, which has to be
        // set before the import looks for its files.
        pasta = std::filesystem::temp_directory_path() / ("expedicao-" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        setenv("BRENVO_PASTA_EXPEDICAO", pasta.c_str(), 1);
    }
    ~PesosExpedicao() override {
        // The variable belongs to the process and not to the test; left set, it would point later
        // tests at a folder that the next line deletes.
        unsetenv("BRENVO_PASTA_EXPEDICAO");
        std::filesystem::remove_all(pasta);
    }
    void arquivo(const char* nome, std::initializer_list<std::string> linhas) {
        // Opening for output replaces a file of the same name, so a test can write an order's file
        // anew. The lines end with carriage return and line feed.
        std::ofstream o(pasta / nome);
        for (const auto& l : linhas) o << l << "\r\n";
    }
    // A box of product 3001 of order 101 weighed on 7 March 2024.
    static std::string caixa(const char* peso, const char* pedido = "000101") {
        // A line of 80 blanks into which each value is written at its column, counted from 1,
        // hence the -1. As many characters are replaced as are written, so later columns do not
        // shift: the weight "0012,345" starts at 39 and ends at 46. Weights have a decimal comma.
        std::string l(80, ' ');
        auto poe = [&l](int coluna, const std::string& t) { l.replace(size_t(coluna - 1), t.size(), t); };
        poe(1, pedido);
        poe(8, "00000000");
        poe(17, "000");
        poe(29, "3001");
        poe(39, peso);
        poe(48, "000,500");
        poe(56, "001");
        poe(63, "20240307 1430");
        return l;
    }
    void importa() {
        fechamento([&](Detalhe& d) {
            // The check box switches the items to imported weights and makes the grid read-only,
            // so typed and imported figures do not mix. The import is clicked through toca,
            // because some tests expect a refusal and look for its message afterwards.
            c<ui::CheckBox>(d, "CheckBox1").setChecked(true);
            EXPECT_TRUE(c<ui::Grid>(d, "grdItens").readOnly());
            toca(d, "b_ImportaPesos");
        });
    }
    std::filesystem::path pasta;
};

TEST_F(PesosExpedicao, EveryBoxOfEveryOrderFileBecomesABatchAndTheItemsAreDispatched) {
    item(102, 100, 5);   // billed: no file needed, not touched
    // State 'F' takes the order out of the import. If it were still expected, the import would
    // stop, because no 000102.EXP is written here.
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 102");
    arquivo("000101.EXP", {caixa("0012,345"), caixa("0010,000")});
    importa();
    auto lotes = query("SELECT SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, NUMERO_CAIXA, PESO, PESO_EMBALAGEM FROM "
                       "KALDO_VEN.ITEM_PEDIDO_LOTE ORDER BY ID_ITEM_PEDIDO_LOTE");
    ASSERT_EQ(lotes.rows.size(), 2u);
    // The adjacent literals join into one string, split so that its parts can be recognised: the
    // box number checked on the next line, product 3001, the weight 0012,345 without its comma,
    // and the date 20240307 as 24, 03, 07.
    EXPECT_EQ(lotes.rows[0][1], Value("93001001234" "000000000" "3001" "0012" "345" "0" "24" "03" "07"));
    EXPECT_EQ(data::valueAsString(lotes.rows[0][2]), "93001001234");
    EXPECT_EQ(lotes.rows[0][3], Value(12.345));
    auto i = query("SELECT EXPEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO FROM KALDO_VEN.ITEM_PEDIDO "
                   "ORDER BY SEQUENCIAL_PEDIDO");
    // The two boxes replace the item's former figures: the quantity becomes 2, the number of
    // boxes, and the weight 12.345 + 10.000 = 22.345.
    EXPECT_EQ(i.rows[0], (std::vector<Value>{1, 2.0, 22.345}));
    EXPECT_EQ(i.rows[1], (std::vector<Value>{0, 5.0, 100.0}));
}

// A missing file stops before anything is written; an unreadable line stops at its order,
// and the orders before it stay imported.
TEST_F(PesosExpedicao, AMissingFileWritesNothingAndAnUnreadableLineKeepsTheOrdersBefore) {
    item(102, 100, 5);
    arquivo("000101.EXP", {caixa("0012,345")});
    // The file of order 101 is there and readable, yet no batch of it is stored: all files are
    // looked for before the first one is booked.
    importa();
    EXPECT_TRUE(mostrou("Arquivo: (000102.EXP) para importação não Encontrado!!!"));
    EXPECT_EQ(um("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE"), Value(0));
    // The first line of order 102 is valid and only the second has an x in its weight. This shows
    // that an order is imported whole or not at all: its good first box must not remain either.
    arquivo("000102.EXP", {caixa("0012,345", "000102"), caixa("0012,3x5", "000102")});
    importa();
    EXPECT_TRUE(mostrou("Arquivo 000102.EXP, linha 2: o campo peso não é válido (\"0012,3x5\")."));
    auto lotes = query("SELECT I.SEQUENCIAL_PEDIDO, COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L JOIN KALDO_VEN.ITEM_PEDIDO I "
                       "ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO GROUP BY I.SEQUENCIAL_PEDIDO");
    ASSERT_EQ(lotes.rows.size(), 1u);
    // One row only: order 101 with its single box. The first box of order 102 was taken back along
    // with the unreadable one.
    EXPECT_EQ(lotes.rows[0], (std::vector<Value>{101, 1}));
    auto expedidos = query("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    ASSERT_EQ(expedidos.rows.size(), 2u);
    EXPECT_EQ(expedidos.rows[0], (std::vector<Value>{101, 1}));
    EXPECT_EQ(expedidos.rows[1], (std::vector<Value>{102, 0}));
    // After the failure no transaction may remain open, or the window's next writes would fall
    // into it.
    EXPECT_FALSE(data::Database::byName("Data_Base").transactionActive());
}

// With the company's weights taken from the orders, opening the details fills the 'B' items
// still without weight and dispatched quantity from the ordered ones, and marks their orders
// dispatched; nothing else is touched.
TEST_F(DetalheRomaneio, OpeningTheDetailsFillsEmptyItemsFromTheOrders) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET IMPORTA_PESOS_PEDIDO = 1");
    item(102, 0, 3);   // by weight: one box of the ordered weight
    // Empty comes in two forms, and the test mixes them: here the weight is NULL and the
    // dispatched quantity 0, for order 103 below it is the other way round. Both have to count as
    // missing.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = NULL, QUANTIDADE_EXPEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = 102");
    item(103, 0, 4);   // in units: the ordered units and their net weight
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE_PESO = 0, QUANTIDADE_EXPEDIDO = NULL "
         "WHERE SEQUENCIAL_PEDIDO = 103");
    item(104, 0, 5);   // read by the bar-code reader
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L', QUANTIDADE_PESO = 0, QUANTIDADE_EXPEDIDO = 0 "
         "WHERE SEQUENCIAL_PEDIDO = 104");
    // Clears the flag on all orders, so a 1 found at the end can only come from the opening.
    exec("UPDATE KALDO_VEN.PEDIDO SET EXPEDIDO = 0");
    fechamento([](Detalhe&) {});
    ASSERT_TRUE(abriu);
    auto i = query("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO "
                   "FROM KALDO_VEN.ITEM_PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    ASSERT_EQ(i.rows.size(), 4u);
    EXPECT_EQ(i.rows[0], (std::vector<Value>{101, 0, 10.0, 200.0, Value()}));   // it has its weight
    // By weight the ordered quantity is itself the weight: 3 ordered become one box of 3 kg, net
    // and gross.
    EXPECT_EQ(i.rows[1], (std::vector<Value>{102, 1, 1.0, 3.0, 3.0}));
    // In units the ordered 4 are the dispatched quantity and the weight is 4 x 20 = 80, with the
    // product's net weight of 20.
    EXPECT_EQ(i.rows[2], (std::vector<Value>{103, 1, 4.0, 80.0, 80.0}));
    // As empty as the two before, but with mode 'L': its weights come from the reader, so nothing
    // is filled in and its order is not marked.
    EXPECT_EQ(i.rows[3], (std::vector<Value>{104, 0, 0.0, 0.0, Value()}));
    auto p = query("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    EXPECT_EQ(p.rows[0], (std::vector<Value>{101, 0}));
    EXPECT_EQ(p.rows[1], (std::vector<Value>{102, 1}));
    EXPECT_EQ(p.rows[2], (std::vector<Value>{103, 1}));
    EXPECT_EQ(p.rows[3], (std::vector<Value>{104, 0}));
}

// The single-client page without reader re-posts every item: the net weight is the typed gross
// less the packaging (the quantity when no gross weight), and an order is dispatched when all
// its items on the page are.
TEST_F(DetalheRomaneio, ThePageWithoutReaderDerivesTheWeightsAndEachOrdersDispatchedFlag) {
    exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR'");
    // The packaging weighs 0.5 a box. It comes from the packaging linked to the product, not from
    // the product's own tare used in the closing test.
    exec("INSERT INTO KALDO_VEN.EMBALAGEM (ID_EMBALAGEM, DESCRICAO, PESO) VALUES (1, 'CAIXA', 0.5)");
    exec("UPDATE KALDO_VEN.PRODUTO SET ID_EMBALAGEM = 1 WHERE SEQUENCIAL_PRODUTO = 1");
    item(102, 0, 12);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = NULL WHERE SEQUENCIAL_PEDIDO = 102");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
    fechamento([&](Detalhe& d) {
        auto& pagina = c<ui::TabSheet>(d, "TabPedidoSemLeitorLustav");
        ASSERT_TRUE(pagina.tabVisible());
        auto& paginas = c<ui::PageControl>(d, "PageControl1");
        // Leaves the page and comes back, because the return is what posts the items again. The
        // first move is made by the program, the second as a user's choice of page, which may be
        // refused and therefore returns a result.
        paginas.setActivePage(&c<ui::TabSheet>(d, "TabSheet3"));
        EXPECT_TRUE(paginas.selectPage(&pagina));                 // the clerk comes back to the page
    });
    // The text after << is evaluated only when the comparison fails, that is, when there is a
    // message. Reading the last message while there is none does not happen.
    EXPECT_EQ(ui.messages().size(), 0u) << ui.lastMessage()->text;
    auto i = query("SELECT QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, QUANTIDADE_EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO "
                   "ORDER BY SEQUENCIAL_ITEM_PEDIDO");
    EXPECT_EQ(i.rows[0], (std::vector<Value>{200.0, 205.0, 10.0}));   // 200 kg and ten boxes of 0.5
    // Without weight, the quantity of 12 serves as net and gross alike; no packaging is added to
    // it.
    EXPECT_EQ(i.rows[1], (std::vector<Value>{12.0, 12.0, 12.0}));
    auto p = query("SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    EXPECT_EQ(p.rows[0][0], Value(1));
    // The item of order 102 was never marked dispatched, so its order is not either. Order 101 has
    // one item, already marked, and gets the flag.
    EXPECT_EQ(p.rows[1][0], Value(0));
}

// Replicated mode: the balance comes from the client's newest history row, the limit, debit
// and pending orders are the client's own figures as in the standard mode.
TEST_F(DetalheRomaneio, ReplicatedCreditTakesTheBalanceFromTheHistory) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
    // The database routine is replaced by one that does nothing except report success in its
    // second argument (counted from 0, hence index 1). The history row inserted below then stands
    // as the current one.
    sqlite::Routine atualizou;
    atualizou.name = "KALDO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
    atualizou.params = {{"P_CODIGO_CLIENTE"}, {"P_ATUALIZOU", data::ParamDir::InOut}, {"P_EMPRESA_LOCAL"}};
    atualizou.isFunction = false;
    atualizou.body = [](sqlite::RoutineCall& c) -> Value {
        c.arg(1) = Value(1);
        return Value();
    };
    mem.session().addRoutine(atualizou);
    exec("INSERT INTO KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, "
         "DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, VALOR_DISPONIVEL, SITUACAO_ATUALIZACAO) "
         "VALUES (1, 9, DATE '2024-06-11', 5000, 1000, 4000, 1)");
    // Asks the client package for the same figures the window should show. The expected values are
    // thus taken from the database and not repeated here, with NULL read as 0.
    auto proprio = [&](const char* funcao) {
        return data::valueAsFloat(um(std::string("SELECT NVL(KALDO_FIN.PKG_CLIENTE.") + funcao + ", 0) FROM DUAL"));
    };
    double limite = proprio("LIMITE_CREDITO(9)"), debito = proprio("VALOR_DEBITO(9)"),
           pendentes = proprio("PEDIDOS_PENDENTES(9, 0, 0)");
    // The history row has a limit of 5000. Were the client's own limit the same, the label could
    // not show which of the two sources it was filled from.
    ASSERT_NE(limite, 5000);
    fechamento([&](Detalhe& d) {
        auto mostra = [&](const std::string& campo) { return c<ui::DbLabel>(d, ("pnlCreditoCliente" + campo).c_str()).caption(); };
        auto dinheiro = [](double v) { return rtl::formatFloat("#,###,###,##0.00", v); };
        EXPECT_EQ(mostra("VALOR_CREDITO_TOTAL"), dinheiro(limite));
        EXPECT_EQ(mostra("VALOR_DEBITO_FINANCEIRO"), dinheiro(debito));
        EXPECT_EQ(mostra("VALOR_DEBITO_PED_EXIBICAO"), dinheiro(pendentes));
        // Of the history row only the 4000 available may appear; its 5000 and 1000 are the figures
        // the three checks above must not find.
        EXPECT_EQ(mostra("VALOR_DISPONIVEL_EXIBICAO"), "4.000,00");
    });
}

TEST_F(DetalheRomaneio, ReplicatedCreditHistoryIsAskedOnceEvenWhenItFails) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
    int chamadas = 0;
    sqlite::Routine falha;
    falha.name = "KALDO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
    falha.params = {{"P_CODIGO_CLIENTE"}, {"P_ATUALIZOU", data::ParamDir::InOut}, {"P_EMPRESA_LOCAL"}};
    falha.isFunction = false;
    // Counts every call and then fails each time. The counter is held by reference, so the test
    // can read it while the window is open.
    falha.body = [&chamadas](sqlite::RoutineCall&) -> Value {
        ++chamadas;
        sqlite::raiseApplicationError(-20001, "servidor de crédito fora do ar");
    };
    mem.session().addRoutine(falha);
    rtl::setNow(DateTime::encode(2024, 6, 12, 10, 30));   // the pauses move this clock instead of waiting
    fechamento([&](Detalhe& d) {
        // Three attempts are made while the window opens, and then it gives up: the window still
        // opens and shows 0,00 as available.
        EXPECT_EQ(chamadas, 3);
        EXPECT_EQ(c<ui::DbLabel>(d, "pnlCreditoClienteVALOR_DISPONIVEL_EXIBICAO").caption(), "0,00");
        auto& itens = dados(d, "grdItens");
        itens.first();
        itens.next();                                        // another look at the figures
        EXPECT_EQ(chamadas, 3);
    });
    // The pauses between the attempts add up to three seconds on the clock that was set. Rounding
    // is needed because a date and time kept as a number is not exact to the second.
    EXPECT_EQ(rtl::roundToSecond(rtl::now()), DateTime::encode(2024, 6, 12, 10, 30, 3));
    // Gives the program its real clock back; the set time would otherwise carry over into later
    // tests.
    rtl::clearNow();
}

// Carrier, vehicle and crew ------------------------------------------------------------------

TEST_F(DetalheRomaneio, AnInactiveCarrierIsRefusedAndAVehicleBringsItsCrewAndPlate) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (51, 'INATIVA', 0)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
         "VALUES (6, 'TRANSPORTES INATIVA', 51)");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (2, 'AJUDANTE', 60)");
    // Vehicle 7 has driver 1 and deliverer 2. Both are needed: the next test shows that a crew
    // lacking its deliverer brings no driver.
    exec("INSERT INTO KALDO_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA, CODIGO_ENTREGADOR) "
         "VALUES (7, 1, 2)");
    // With the list's plate empty, the plate found later can only have come from the vehicle.
    exec("UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = NULL");
    fechamento([&](Detalhe& d) {
        auto& transportadora = c<ui::DbEdit>(d, "DBEdit2");
        transportadora.setFocus();
        transportadora.setText("6");
        d.sendKey(ui::key::Tab);
        // Tab was refused: the focus stays in the carrier edit, so the clerk has to correct the
        // code before going on. Nothing of the inactive carrier is kept, since 5 is typed over it.
        EXPECT_TRUE(transportadora.focused());
        EXPECT_EQ(ui.lastMessage()->text,
                  "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");
        transportadora.setText("5");
        auto& veiculo = c<ui::DbEdit>(d, "DBEdit7");
        veiculo.setFocus();
        veiculo.setText("7");
        d.sendKey(ui::key::Tab);
        auto& r = *w->Q_Romaneio;
        EXPECT_EQ(r.fieldByName("RAZAO_SOCIAL").asString(), "TRANSPORTES SUL");
        EXPECT_EQ(r.fieldByName("VEICULO_DESCRICAO").asString(), "TRUCK BAU");
        EXPECT_EQ(r.fieldByName("MOTORISTA_NOME").asString(), "FATURISTA");
        EXPECT_EQ(r.fieldByName("ENTREGADOR_NOME").asString(), "AJUDANTE");
        EXPECT_EQ(r.fieldByName("PLACA_VEICULO").asString(), "ABC1D23");
        // The focus has moved on, which shows that the vehicle was accepted. The names checked
        // above are read from the billing window's own dataset, the one the detail window edits.
        EXPECT_TRUE(c<ui::DbEdit>(d, "DBEdit8").focused());
        // The changes are still only in the dataset. This save is what lets the query below find
        // them in the table, as the fixture answers No to the question on leaving.
        clica(d, "B_Grava");
    });
    auto r = query("SELECT SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA, CODIGO_ENTREGADOR FROM "
                   "KALDO_VEN.ROMANEIO");
    EXPECT_EQ(r.rows[0], (std::vector<Value>{5, 7, 1, 2}));
}

TEST_F(DetalheRomaneio, ACrewWithoutDelivererGivesNoDriverButThePlateIsTaken) {
    // The crew row has a driver but no deliverer. The driver is then not taken over by himself,
    // while the plate, which belongs to the vehicle, still is.
    exec("INSERT INTO KALDO_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA) VALUES (7, 1)");
    exec("UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = NULL");
    fechamento([&](Detalhe& d) {
        auto& veiculo = c<ui::DbEdit>(d, "DBEdit7");
        veiculo.setFocus();
        veiculo.setText("7");
        d.sendKey(ui::key::Tab);
        auto& r = *w->Q_Romaneio;
        EXPECT_TRUE(r.fieldByName("CODIGO_MOTORISTA").isNull());
        EXPECT_EQ(r.fieldByName("PLACA_VEICULO").asString(), "ABC1D23");
    });
}

// Transport documents ------------------------------------------------------------------------

TEST_F(DetalheRomaneio, TheTransportPageFollowsTheCompanysOwnCarrierAndFillsItsDefaults) {
    // The list keeps carrier 5, which has none of these flags. The page has to appear because of
    // carrier 8, the company's own, and not because of the carrier on the list.
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE, MDFE_GERAR, "
         "GERA_MDFE_AUTOMATICO) VALUES (8, 'FROTA PROPRIA', '11.222.333/0001-81', 50, 1, 1)");
    exec("UPDATE KALDO_VEN.PARAMETROS SET TIPO_CARGA = '03', PREENCHER_CEP_AUTOMATICAMENTE = 1");
    exec("UPDATE KALDO_FIS.EMPRESA SET CEP = '01001000'");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CEP) VALUES (10, 'CLIENTE DEZ', '90000000')");
    item(102, 100, 5);
    item(103, 100, 5);
    exec("UPDATE KALDO_FIN.CLIENTE SET CEP = '30000000' WHERE CODIGO_CLIENTE = 9");
    // Together with the next two updates this makes the loading order differ from the order of the
    // keys: 103 is loaded first, 102 second, 101 third. Order 101 goes to client 10, so taking the
    // first key or the last loaded order would give 90000000 instead of 30000000.
    exec("UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO - 100");   // 1, 2, 3
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 10, ORDEM_CARREGAMENTO = 3 WHERE SEQUENCIAL_PEDIDO = 101");
    exec("UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 1 WHERE SEQUENCIAL_PEDIDO = 103");
    fechamento([&](Detalhe& d) {
        EXPECT_TRUE(c<ui::TabSheet>(d, "tbsTransporte").tabVisible());
        auto& r = *w->Q_Romaneio;
        EXPECT_EQ(r.fieldByName("TIPO_CARGA").asString(), "03");
        EXPECT_EQ(r.fieldByName("CEP_INICIAL").asString(), "01001000");
        EXPECT_EQ(r.fieldByName("CEP_FINAL").asString(), "30000000");   // client of loading order 1
        c<ui::PageControl>(d, "PageControl1").selectPage(&c<ui::TabSheet>(d, "tbsTransporte"));
        auto& produto = c<ui::DbEdit>(d, "DBEProdPredominante");
        produto.setFocus();
        produto.setText("9999");
        d.sendKey(ui::key::Tab);
        // An unknown product is reported, its label falls back to a dash and the field is emptied,
        // so the list cannot keep a code that does not exist.
        EXPECT_EQ(ui.lastMessage()->text, "Produto não encontrado. Por favor, verifique!");
        EXPECT_EQ(c<ui::Label>(d, "lblNCM").caption(), "-");
        EXPECT_TRUE(r.fieldByName("CODIGO_PRODUTO").isNull());
    });
}

// The weighing lookup offers the weighings of the last seven days, today's too (created
// after midnight).
TEST_F(DetalheRomaneio, TheWeighingLookupOffersTodaysWeighingsAndThoseOfTheLastSevenDays) {
    exec("INSERT INTO KALDO_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM, DESCRICAO) VALUES (1, 'EXPEDICAO')");
    struct Pesagem {
        int id;
        DateTime criacao;
    };
    // Today is 12 June, 10:30. Weighing 71 is from this morning, 72 from 5 June at 9:00 and 73
    // from the day before that. Number 72 is a little more than seven times 24 hours old and is
    // still offered, so the limit goes by calendar days.
    for (auto [id, criacao] : {Pesagem{71, DateTime::encode(2024, 6, 12, 8, 0)}, Pesagem{72, DateTime::encode(2024, 6, 5, 9, 0)},
                               Pesagem{73, DateTime::encode(2024, 6, 4, 9, 0)}})
        exec("INSERT INTO KALDO_PEC.PESAGEM (ID_PESAGEM, PLACA, UF_PLACA, DATA_CRIACAO, CODIGO_EMPRESA, "
             "ID_CATEGORIA_PESAGEM, TARA, CANCELADO) VALUES (:id, 'ABC1D23', 'SP', :d, 1, 1, 9000, 0)",
             binds({{"id", id}, {"d", criacao}}));
    std::vector<Value> oferecidas;
    fechamento([&](Detalhe& d) {
        // Registered while the detail window is open, since the search is a second modal window on
        // top of it. It collects the rows offered and cancels, so the list itself is left without
        // a weighing.
        ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            for (p.Query->first(); !p.Query->eof(); p.Query->next()) oferecidas.push_back(p.Query->fieldValue("Pesagem"));
            p.B_Cancela->click();
        });
        toca(d, "btn_pesagem");
    });
    // The order in which the search shows its rows is not part of the test, so the keys are sorted
    // before the comparison.
    std::sort(oferecidas.begin(), oferecidas.end(),
              [](const Value& a, const Value& b) { return data::valueAsInteger(a) < data::valueAsInteger(b); });
    EXPECT_EQ(oferecidas, (std::vector<Value>{71, 72}));
}

TEST_F(DetalheRomaneio, ACteOrderOfAnotherCarrierIsRefusedBeforeItsState) {
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET GERAR_CONHECIMENTO_TRANSPORTE = 1");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (52, 'OUTRA', 1)");
    // Transport order 40 was issued by entity 52, while the list's carrier 5 is entity 50. It also
    // has a state of its own, and the message has to be the one about the issuer, the check that
    // comes first.
    exec("INSERT INTO KALDO_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, CODIGO_EMPRESA, SALDO) "
         "VALUES (40, 52, 'F', 1, 100)");
    fechamento([&](Detalhe& d) {
        auto& pedido = c<ui::DbEdit>(d, "edtPedidoCTe");
        EXPECT_TRUE(pedido.visible());
        pedido.setFocus();
        pedido.setText("40");
        d.sendKey(ui::key::Tab);
        EXPECT_EQ(ui.lastMessage()->text, "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.");
        EXPECT_TRUE(pedido.focused());
    });
}

// Freight ----------------------------------------------------------------------------------

class Frete : public DetalheRomaneio {
protected:
    Frete() {
        exec("UPDATE KALDO_VEN.PARAMETROS SET FECHAMENTO_FRETE_FATURAMENTO = 1");
        exec("UPDATE KALDO_VEN.ROMANEIO SET CODIGO_VEICULO = 7, VALOR_FRETE_TABELA = 0.5");
        item(102, 100, 5);
    }
    // Sets the gross weights of orders 101 and 102 in the table. A billing window already open has
    // to read its lists again before the new weights are used, as the loop below does.
    void pesos(double a, double b) {
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO_BRUTO = :a WHERE SEQUENCIAL_PEDIDO = 101",
             binds({{"a", a}}));
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO_BRUTO = :b WHERE SEQUENCIAL_PEDIDO = 102",
             binds({{"b", b}}));
    }
    // Reads the freight column row by row through the grid's dataset and leaves it at the end, so
    // a test that needs a current row afterwards has to move to one first.
    std::vector<double> fretePorPedido(Detalhe& d) {
        std::vector<double> r;
        auto& q = dados(d, "cxGrid1");
        for (q.first(); !q.eof(); q.next()) r.push_back(q.fieldByName("FRETE_PEDIDO").asFloat());
        return r;
    }
};

// The grid's freight per order is the order's own freight value over the vehicle capacity
// (or its gross weight when the load is heavier); the carrier's is apportioned by the database.
TEST_F(Frete, TypedFreightIsApportionedByGrossWeightOverTheVehicleCapacity) {
    struct Caso {
        double a, b;
        std::vector<double> fretesPedido, fretesPagar;
    };
    exec("UPDATE KALDO_VEN.PEDIDO SET VALOR_FRETE = 0.3");   // the list's rate is 0.5
    // First case: 6000 kg are below the capacity, so 10 000 counts. The grid shows 0.3 x 10 000 =
    // 3000, split 4 to 2, and the carrier gets 5000 in the same ratio. Second case: 12 000 kg
    // exceed the capacity and count themselves, giving 3600 for the grid and 6000 for the carrier.
    for (const auto& caso : {Caso{4000, 2000, {2000, 1000}, {3333.33, 1666.67}},
                             Caso{8000, 4000, {2400, 1200}, {4000, 2000}}}) {
        pesos(caso.a, caso.b);
        if (w) w->b_executaClick();
        fechamento([&](Detalhe& d) {
            EXPECT_TRUE(c<ui::TabSheet>(d, "TabSheet2").tabVisible());
            EXPECT_EQ(fretePorPedido(d), caso.fretesPedido);
            c<ui::PageControl>(d, "pgc_dados_gerais").selectPage(&c<ui::TabSheet>(d, "TBS_frete"));
            auto& valor = c<ui::DbEdit>(d, "edtValorFrete");
            // Nothing is typed: entering the freight edit and leaving it with Tab is enough to
            // start the apportioning. The stored values are rounded to cents, 3333.33 and 1666.67
            // making exactly 5000.
            valor.setFocus();
            d.sendKey(ui::key::Tab);                        // the database apportions the freight
        });
        auto r = query("SELECT VALOR_FRETE_PAGAR FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
        EXPECT_EQ(data::valueAsFloat(r.rows[0][0]), caso.fretesPagar[0]);
        EXPECT_EQ(data::valueAsFloat(r.rows[1][0]), caso.fretesPagar[1]);
    }
}

TEST_F(Frete, TypedFreightNeedsAVehicleAndAsksAboutTheContainersFreight) {
    pesos(4000, 2000);
    exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, VALOR_FRETE) VALUES (1, 101, 1500)");
    // With No the freight on the screen stays at 5000 and the container's 1500 is ignored, which
    // the check after the message confirms.
    ui.answerWhen("Deseja usar o valor informado no Container?", ui::Result_No);
    fechamento([&](Detalhe& d) {
        EXPECT_EQ(w->Q_Romaneio->fieldByName("VALOR_FRETE").asFloat(), 5000);   // apportioned at opening
        c<ui::PageControl>(d, "pgc_dados_gerais").selectPage(&c<ui::TabSheet>(d, "TBS_frete"));
        auto& valor = c<ui::DbEdit>(d, "edtValorFrete");
        valor.setFocus();
        d.sendKey(ui::key::Tab);
        EXPECT_TRUE(mostrou("O Valor do Frete informado no Container(1.500,0000) está diferente do valor informado no "
                            "Fechamento dessa tela(5.000,0000).\rDeseja usar o valor informado no Container?"));
        EXPECT_EQ(w->Q_Romaneio->fieldByName("VALOR_FRETE").asFloat(), 5000);
        // Takes the vehicle away with the window open. Without it there is no capacity to
        // calculate with, so leaving the edit is refused and the focus stays there.
        w->Q_Romaneio->fieldByName("CODIGO_VEICULO").clear();
        valor.setFocus();
        d.sendKey(ui::key::Tab);
        EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO! É necessário informar o veículo.");
        EXPECT_TRUE(valor.focused());
    });
}

// Builds the chain through which the rate is found: carrier 5 in company 1 leads to calculation 1,
// this to price table 1, its item for sector 3, and there the value 0.25 for vehicles of type 1,
// which is the type of vehicle 7. Tests break or redirect one link of it.
class FreteAutomatico : public Frete {
protected:
    FreteAutomatico() {
        exec("UPDATE KALDO_VEN.PARAMETROS SET CALCULA_FRETE_AUTOMATICO = 1");
        exec("INSERT INTO KALDO_VEN.PRECO_FRETE_DESTINO (ID_PRECO_FRETE_DESTINO, DESCRICAO, TIPO_CALCULO_FRETE) "
             "VALUES (1, 'TABELA SP', 0)");
        // Unloading is charged at 30 per tonne. With the capacity of 10 tonnes this adds 300 to
        // the freight.
        exec("INSERT INTO KALDO_VEN.CALCULO_FRETE (ID_CALCULO_FRETE, ID_PRECO_FRETE_DESTINO, UTILIZA_DESPESAS_DESCARGA, "
             "VALOR_DESCARGA_TONELADA, PERMITE_ALTERAR_DESCARGA) VALUES (1, 1, 1, 30, 1)");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA_FRETE_VENDA (ID_TRANSPORTADORA_FRETE_VENDA, SEQUENCIAL_TRANSPORTADORA, "
             "CODIGO_EMPRESA, ID_CALCULO_FRETE) VALUES (1, 5, 1, 1)");
        // Sector 3 is the list's own. Sector 4 is not used by the basic set-up; the price table
        // test needs it as a sector that differs from the list's.
        exec("INSERT INTO KALDO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO) VALUES (3, 30, 'CAPITAL')");
        exec("INSERT INTO KALDO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO) VALUES (4, 40, 'LITORAL')");
        exec("UPDATE KALDO_VEN.ROMANEIO SET ID_SETOR_ENTREGA = 3");
        exec("INSERT INTO KALDO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, ID_PRECO_FRETE_DESTINO, "
             "TIPO_VALOR, ID_SETOR_ENTREGA) VALUES (1, 1, 'P', 3)");
        exec("INSERT INTO KALDO_VEN.PRECO_FRETE_DESTINO_FROTA (ID_PRECO_FRETE_DESTINO_FROTA, ID_PRECO_FRETE_DESTINO_ITEM, "
             "TIPO_FROTA, VALOR) VALUES (1, 1, 1, 0.25)");
        // 9000 kg together, below the capacity, in the ratio 2 to 1 used by the expected amounts.
        pesos(6000, 3000);
    }
};

TEST_F(FreteAutomatico, TheTableGivesTheRateAndUnloadingAndTheCalculationApportionsIt) {
    // Calculating and closing the freight each ask first. Both answers are given in advance, as
    // the two buttons are pressed in one session.
    ui.answerWhen("Deseja calcular o frete ?", ui::Result_Yes);
    ui.answerWhen("Deseja fechar o cálculo do frete ?", ui::Result_Yes);
    fechamento([&](Detalhe& d) {
        auto& r = *w->Q_Romaneio;
        // The table's 0.25 has replaced the 0.5 that the base fixture wrote into the list, and it
        // is there as soon as the window opens.
        EXPECT_EQ(r.fieldByName("VALOR_FRETE_TABELA").asFloat(), 0.25);
        EXPECT_EQ(r.fieldByName("VALOR_DESCARGA").asFloat(), 300);   // 30 per tonne over the 10 t capacity
        EXPECT_TRUE(c<ui::TabSheet>(d, "TabFreteAutomatico").tabVisible());
        EXPECT_EQ(c<ui::Label>(d, "LbValorFrete").caption(), "Valor Frete (Kg)");
        toca(d, "b_CalcularFrete");
        EXPECT_EQ(ui.lastMessage()->text, "Frete Calculado !");
        toca(d, "b_FecharFrete");
        // After the freight is closed the button offers the reopening and the calculation is
        // blocked, so a closed freight cannot be recalculated by accident.
        EXPECT_EQ(c<ui::Button>(d, "b_FecharFrete").caption(), "Reabrir Frete");
        EXPECT_FALSE(c<ui::Button>(d, "b_CalcularFrete").enabled());
    });
    auto r = query("SELECT VALOR_FRETE_PAGAR FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    // 0.25 x 10 000 + 300 gives 2800 in all; order 101 bears 6000 of the 9000 kg.
    EXPECT_EQ(data::valueAsFloat(r.rows[0][0]), 1866.67);   // (0.25 x 10 000 + 300) x 6/9
    EXPECT_EQ(data::valueAsFloat(r.rows[1][0]), 933.33);
    EXPECT_FALSE(um("SELECT DATA_FECHAMENTO_FRETE FROM KALDO_VEN.ROMANEIO").isNull());
}

// The value type is the one of the list's own sector: a weight-band item without sector does
// not count.
TEST_F(FreteAutomatico, AWeightBandTableIsNotCalculatedHere) {
    ui.answerWhen("Deseja calcular o frete ?", ui::Result_Yes);
    const char* aviso = "ATENÇÃO: Tabela Preço Frete configurada como \"Faixa Kg\". O Frete poderá ser calculado "
                        "somente no programa de Fechamento Frete Venda.";
    // Type 'K' now applies to the item of the list's sector. The calculation ends with the notice
    // although the question is answered Yes, and the order gets no freight.
    exec("UPDATE KALDO_VEN.PRECO_FRETE_DESTINO_ITEM SET TIPO_VALOR = 'K'");
    fechamento([&](Detalhe& d) { toca(d, "b_CalcularFrete"); });
    EXPECT_TRUE(mostrou(aviso));
    EXPECT_TRUE(um("SELECT VALOR_FRETE_PAGAR FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").isNull());

    // The table now has two items: one of type 'K' without a sector and one of type 'P' for sector
    // 3. The 'K' item has the lower key, so a search that took the first item without looking at
    // the sector would show the notice again.
    exec("DELETE FROM KALDO_VEN.PRECO_FRETE_DESTINO_ITEM");
    exec("INSERT INTO KALDO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, ID_PRECO_FRETE_DESTINO, "
         "TIPO_VALOR) VALUES (1, 1, 'K')");
    exec("INSERT INTO KALDO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, ID_PRECO_FRETE_DESTINO, "
         "TIPO_VALOR, ID_SETOR_ENTREGA) VALUES (2, 1, 'P', 3)");
    // The value 0.25 hung on the former item 1. It is moved to item 2, the one valid for the
    // list's sector, so that a rate can still be found.
    exec("UPDATE KALDO_VEN.PRECO_FRETE_DESTINO_FROTA SET ID_PRECO_FRETE_DESTINO_ITEM = 2");
    // The notice from the first part is still recorded and would be found by the last check.
    ui.clearRecords();
    fechamento([&](Detalhe& d) { toca(d, "b_CalcularFrete"); });
    EXPECT_FALSE(mostrou(aviso));
}

// The table shown is the one of the sectors of the orders' clients (or the list's, for a client
// without one); an item without sector is not shown.
TEST_F(FreteAutomatico, ThePriceTableShownIsTheOneOfTheOrdersSectors) {
    struct Caso {
        Value setorCliente, setorItem;
        const char* tabela;
    };
    // Matching sectors show the table. A client without one falls back on the list's sector 3. A
    // client in sector 4 does not find an item of sector 3, even though that is the list's own.
    // The last case shows that an item without a sector does not stand for all sectors.
    for (const auto& caso : {Caso{Value(4), Value(4), "1 - TABELA SP"}, Caso{Value(), Value(3), "1 - TABELA SP"},
                             Caso{Value(4), Value(3), ""}, Caso{Value(), Value(), ""}}) {
        exec("UPDATE KALDO_FIN.CLIENTE SET ID_SETOR_ENTREGA = :s WHERE CODIGO_CLIENTE = 9", binds({{"s", caso.setorCliente}}));
        exec("UPDATE KALDO_VEN.PRECO_FRETE_DESTINO_ITEM SET ID_SETOR_ENTREGA = :s", binds({{"s", caso.setorItem}}));
        // The question mark is none of the expected values, so a window that did not open fails
        // the comparison, even where an empty text is expected.
        std::string mostrada = "?";
        fechamento([&](Detalhe& d) { mostrada = c<ui::DbLabel>(d, "lblDescricaoTabela").caption(); });
        EXPECT_EQ(mostrada, caso.tabela) << data::valueAsString(caso.setorCliente) << "/"
                                         << data::valueAsString(caso.setorItem);
    }
}

TEST_F(Frete, InterstateOrdersStoreTheIcmsRetainedOnTheirFreight) {
    // The retention is 12 % with CFOP 5353. Order 102 goes to a client in RS while the company is
    // in SP; order 101 remains inside the state.
    exec("UPDATE KALDO_VEN.PARAMETROS SET RETENCAO_ICMS_FRETE = 1, RETENCAO_ICMS_FRETE_ALIQUOTA = 12, "
         "RETENCAO_ICMS_FRETE_CFOP = 5353");
    exec("UPDATE KALDO_VEN.ROMANEIO SET FRETE = 'E'");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (10, 'CLIENTE GAUCHO', 'RS')");
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 10, VALOR_FRETE = 0.3 WHERE SEQUENCIAL_PEDIDO = 102");
    pesos(4000, 2000);
    fechamento([&](Detalhe& d) {
        // The retention column is shown because the parameter is on, even though only one of the
        // two orders will have a value in it.
        EXPECT_TRUE(c<ui::Grid>(d, "cxGrid1").view()->columnByFieldName("FRETE_VALOR_ICMS_RETENCAO")->visible);
        c<ui::PageControl>(d, "pgc_dados_gerais").selectPage(&c<ui::TabSheet>(d, "TBS_frete"));
        c<ui::DbEdit>(d, "edtValorFrete").setFocus();
        d.sendKey(ui::key::Tab);
    });
    auto r = query("SELECT FRETE_BASE_ICMS_RETENCAO, FRETE_ALIQUOTA_ICMS_RETENCAO, FRETE_VALOR_ICMS_RETENCAO, "
                   "FRETE_CFOP_RETENCAO FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    EXPECT_TRUE(r.rows[0][2].isNull());                        // the order inside the state
    EXPECT_EQ(data::valueAsFloat(r.rows[1][0]), 1000.0);       // its own 0.3 over 10 000 kg, a third
    // 12 % of the base of 1000. That base is order 102's share of 0.3 x 10 000 = 3000, its 2000 kg
    // being a third of the 6000.
    EXPECT_EQ(data::valueAsFloat(r.rows[1][2]), 120.0);
    EXPECT_EQ(data::valueAsInteger(r.rows[1][3]), 5353);
}

// Toll vouchers and freight payment ------------------------------------------------------------

TEST_F(DetalheRomaneio, TollVouchersNeedTheirFourFieldsAndAreStoredWithTheListOneAfterAnother) {
    fechamento([&](Detalhe& d) {
        EXPECT_FALSE(c<ui::Button>(d, "btnAlterarValePedagio").enabled() &&
                     !dados(d, "grdValePedagio").isEmpty());   // nothing to change yet
        ui.onModal("TF_Faturamento_Detalhe_RomaneioValePedagio", [&](ui::Form& v) {
            // Three of the four fields are filled, so the first save is refused and the dialog
            // stays open with what was typed. Only the value has to be added.
            c<ui::DbEdit>(v, "edtFornecedorCNPJ").setText("12345678000195");
            c<ui::DbEdit>(v, "edtNumComprovante").setText("778899");
            c<ui::DbEdit>(v, "edtResponsavelCNPJ").setText("11222333000181");
            ui::runUserAction([&] { clica(v, "B_Grava"); });
            EXPECT_EQ(ui.lastMessage()->text, "Todos os campos são de preenchimento obrigatório");
            c<ui::DbEdit>(v, "edtValor").setText("85,50");
            // The new voucher starts empty, so the supplier and payer numbers have to be typed
            // again even though they are the same. Both vouchers come from one opening of the
            // dialog, which is why a single handler is enough.
            EXPECT_TRUE(c<ui::Button>(v, "B_Novo").userClick());   // stored, and the next voucher begins
            c<ui::DbEdit>(v, "edtFornecedorCNPJ").setText("12345678000195");
            c<ui::DbEdit>(v, "edtNumComprovante").setText("778900");
            c<ui::DbEdit>(v, "edtResponsavelCNPJ").setText("11222333000181");
            c<ui::DbEdit>(v, "edtValor").setText("12");
            clica(v, "B_Grava");
        });
        clica(d, "btnInserirValePedagio");
        EXPECT_EQ(dados(d, "grdValePedagio").recordCount(), 2);
    });
    auto r = query("SELECT SEQUENCIAL_ROMANEIO, NUM_COMPROVANTE, VALOR, TIPO FROM KALDO_FIS.ROMANEIO_VALE_PEDAGIO "
                   "ORDER BY NUM_COMPROVANTE");
    ASSERT_EQ(r.rows.size(), 2u);
    // The list's key was not typed anywhere: the dialog takes it over from the list it was opened
    // on. The type was left out and stays empty.
    EXPECT_EQ(r.rows[0], (std::vector<Value>{1, "778899", 85.5, Value()}));
    EXPECT_EQ(r.rows[1], (std::vector<Value>{1, "778900", 12.0, Value()}));
}

TEST_F(DetalheRomaneio, AFreightPaymentClosesOnlyWhenItsComponentsMakeTheContract) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BANCO DO BRASIL')");
    fechamento([&](Detalhe& d) {
        ui.onModal("TF_Faturamento_Detalhe_RomaneioPagamentoFrete", [&](ui::Form& p) {
            c<ui::DbEdit>(p, "edtResponsavel").setText("50");
            // Key 0 is the payment type that the grid shows as "Pagamento a Vista" further down.
            c<ui::DbLookupCombo>(p, "cmbTipo").setKeyValue(Value(0));
            c<ui::DbEdit>(p, "edtValorTotal").setText("1000");
            c<ui::DbEdit>(p, "edtBanco").setText("1");
            c<ui::DbEdit>(p, "edtAgencia").setText("1234");
            c<ui::DbEdit>(p, "edtValorContrato").setText("1000");
            // The component dialog opens from inside the payment dialog, so its handler has to be
            // registered before the button is clicked.
            ui.onModal("TF_Faturamento_Detalhe_RomaneioCompPagFrete", [&](ui::Form& k) {
                c<ui::DbLookupCombo>(k, "cmbTipo").setKeyValue(Value("04"));
                // Two cents short of the contract of 1000, which is refused. The 999,995 typed
                // later differs by half a cent and passes, so the comparison allows for less than
                // a cent and does not ask for identical numbers.
                c<ui::DbEdit>(k, "edtValor").setText("999,98");
                clica(k, "B_Grava");
            });
            clica(p, "btnAddComponente");                 // saves the payment first
            clica(p, "B_Grava");
            // The dialog's closing check is called directly: it returns false and the payment
            // stays open, so the component can be corrected in the same session.
            EXPECT_FALSE(p.closeModal());                 // the closing check refuses
            EXPECT_TRUE(mostrou("O Valor Total dos Componentes deve ser igual ao Valor do Contrato. Por favor, verifique!"));
            ui.onModal("TF_Faturamento_Detalhe_RomaneioCompPagFrete", [&](ui::Form& k) {
                c<ui::DbEdit>(k, "edtValor").setText("999,995");
                clica(k, "B_Grava");
            });
            clica(p, "btnModComponente");
            clica(p, "B_Grava");
        });
        clica(d, "B_AddPagFrete");
        EXPECT_EQ(dados(d, "CXG_PagamentoFrete").fieldByName("FANTASIA").asString(), "");
        EXPECT_EQ(dados(d, "CXG_PagamentoFrete").fieldByName("DESC_PAGAMENTO").asString(), "Pagamento a Vista");
        ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
        ui.onModal("TF_Faturamento_Detalhe_RomaneioPagamentoFrete", [](ui::Form&) {});
        clica(d, "B_ExcluiPagFrete");
    });
    EXPECT_EQ(um("SELECT COUNT(*) FROM KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE"), Value(0));
    // Only the payment was deleted in the window; its component has to go with it, or it would be
    // left without an owner.
    EXPECT_EQ(um("SELECT COUNT(*) FROM KALDO_FIS.ROM_COMPONENTES_PAG_FRETE"), Value(0));
}

// Leaving a changed payment: the contract typed is checked against the stored components before
// the base asks to save.
TEST_F(DetalheRomaneio, AFreightPaymentIsCheckedBeforeTheSaveQuestion) {
    exec("INSERT INTO KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE (ID_ROMANEIO_PAGAMENTO_FRETE, SEQUENCIAL_ROMANEIO, "
         "ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO, VALOR_TOTAL_FRETE, CNPJ_EPEF, CHAVE_PIX, VALOR_CONTRATO, "
         "VALOR_ADIANTAMENTO, TRANSPORTE_ALTO_DESEMPENHO, PERMITE_ANTECIPAR_ADIANTAMENTO, ANTECIPACAO_PARCELA) "
         "VALUES (1, 1, 50, 0, 1000, '11222333000181', 'PIX', 1000, 0, 0, 0, 0)");
    exec("INSERT INTO KALDO_FIS.ROM_COMPONENTES_PAG_FRETE (ID_ROM_COMPONENTES_PAG_FRETE, ID_ROMANEIO_PAGAMENTO_FRETE, "
         "TIPO_COMPONENTE, VALOR_COMPONENTE) VALUES (1, 1, '04', 1000)");
    fechamento([&](Detalhe& d) {
        ui.onModal("TF_Faturamento_Detalhe_RomaneioPagamentoFrete", [&](ui::Form& p) {
            auto& contrato = c<ui::DbEdit>(p, "edtValorContrato");
            contrato.setFocus();
            contrato.setText("900");
            p.sendKey(ui::key::Tab);
            // From here on only what leaving the dialog shows is recorded. Exactly one message is
            // then expected, which excludes the base's question about saving.
            ui.clearRecords();
            clica(p, "B_Sair");
            EXPECT_FALSE(p.closeModal());
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_EQ(ui.messages()[0].text,
                      "O Valor Total dos Componentes deve ser igual ao Valor do Contrato. Por favor, verifique!");
            // The contract is put back to the sum of the components, so that the dialog can be
            // saved and left and the modal handler ends normally.
            c<ui::DbEdit>(p, "edtValorContrato").setText("1000");
            clica(p, "B_Grava");
        });
        clica(d, "B_ModPagFrete");
    });
    EXPECT_EQ(um("SELECT VALOR_CONTRATO FROM KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE"), Value(1000.0));
}

// "&Novo" of the instalment dialog stores the instalment and starts the next one.
TEST_F(DetalheRomaneio, InstalmentsAreTypedOneAfterAnother) {
    // Type 1 is the one with instalments, and 200 of the 1000 are already entered as an advance.
    // The instalments therefore have to make up the remaining 800.
    exec("INSERT INTO KALDO_FIS.ROMANEIO_PAGAMENTO_FRETE (ID_ROMANEIO_PAGAMENTO_FRETE, SEQUENCIAL_ROMANEIO, "
         "ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO, VALOR_TOTAL_FRETE, CNPJ_EPEF, CHAVE_PIX, VALOR_CONTRATO, "
         "VALOR_ADIANTAMENTO, TRANSPORTE_ALTO_DESEMPENHO, PERMITE_ANTECIPAR_ADIANTAMENTO, ANTECIPACAO_PARCELA) "
         "VALUES (1, 1, 50, 1, 1000, '11222333000181', 'PIX', 1000, 200, 0, 0, 0)");
    exec("INSERT INTO KALDO_FIS.ROM_COMPONENTES_PAG_FRETE (ID_ROM_COMPONENTES_PAG_FRETE, ID_ROMANEIO_PAGAMENTO_FRETE, "
         "TIPO_COMPONENTE, VALOR_COMPONENTE) VALUES (1, 1, '04', 1000)");
    fechamento([&](Detalhe& d) {
        ui.onModal("TF_Faturamento_Detalhe_RomaneioPagamentoFrete", [&](ui::Form& p) {
            ui.onModal("TF_Faturamento_Detalhe_RomaneioInfoPagPrazo", [&](ui::Form& i) {
                c<ui::DbDateEdit>(i, "edtVencimento").setDate(DateTime::encode(2024, 7, 10));
                c<ui::DbEdit>(i, "edtValorParcela").setText("300");
                // Stores the first instalment and leaves the dialog open for the second; B_Grava
                // below stores that one and ends the dialog. The button click on the payment is
                // thus needed only once.
                EXPECT_TRUE(c<ui::Button>(i, "B_Novo").userClick());
                c<ui::DbDateEdit>(i, "edtVencimento").setDate(DateTime::encode(2024, 8, 10));
                c<ui::DbEdit>(i, "edtValorParcela").setText("500");
                clica(i, "B_Grava");
            });
            clica(p, "btnAddParcela");
            clica(p, "B_Grava");                              // 300 + 500 + the advance of 200
            // With the components at 1000 and the instalments and advance also at 1000, both
            // checks pass and the payment may close.
            EXPECT_TRUE(p.closeModal());
        });
        clica(d, "B_ModPagFrete");
    });
    auto r = query("SELECT VALOR_PARCELA FROM KALDO_FIS.ROMANEIO_PAGAMENTO_PRAZO ORDER BY DATA_VENCIMENTO");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0], Value(300.0));
    EXPECT_EQ(r.rows[1][0], Value(500.0));
}

// Sanitary certificates -------------------------------------------------------------------------

TEST_F(DetalheRomaneio, CertificatesAreStoredAsPostedAndABlankRowIsDiscarded) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_CONTROLE_CSN = 1");
    fechamento([&](Detalhe& d) {
        EXPECT_TRUE(c<ui::TabSheet>(d, "TabSheet3").tabVisible());
        auto& q = dados(d, "DBGrid2");
        // Only appends a row; the number goes into it through the field. The list's key is not set
        // here, and the final query shows that the row receives it.
        clica(d, "btn_Adiciona");
        q.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").setString("CSN-1");
        clica(d, "btn_Adiciona");                        // posts the first, appends a second
        q.post();                                         // blank: discarded
        EXPECT_EQ(q.recordCount(), 1);
        // leaving the grid posts a typed number and starts the next row, once
        clica(d, "btn_Adiciona");
        q.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").setString("CSN-2");
        // Calls the grid's exit directly, as if the focus had left. The typed CSN-2 is posted and
        // a new row begun.
        c<ui::Grid>(d, "DBGrid2").onExit();
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        // A second exit meets a blank new row. It must neither store it nor add another, so the
        // state and the count stay the same.
        c<ui::Grid>(d, "DBGrid2").onExit();
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        EXPECT_EQ(q.recordCount(), 2);
    });
    auto r = query("SELECT SEQUENCIAL_ROMANEIO, CERTIFICADO_SANITARIO_NACIONAL FROM KALDO_VEN.ROMANEIO_CERTIFICADO"
                   " ORDER BY ID_ROMANEIO_CERTIFICADO");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0], (std::vector<Value>{1, "CSN-1"}));
    EXPECT_EQ(r.rows[1], (std::vector<Value>{1, "CSN-2"}));
}

// Export batch formation ---------------------------------------------------------------------

class FormacaoLote : public DetalheRomaneio {
protected:
    FormacaoLote() {
        exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_LOTE = 1");
        exec("UPDATE KALDO_FIN.CLIENTE SET NOME_FANTAZIA = 'NOVE' WHERE CODIGO_CLIENTE = 9");
        exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 500 WHERE SEQUENCIAL_PRODUTO = 1");
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, REMESSA_FORMACAO_LOTE) VALUES (5905, 1)");
        // shipment invoice 1234 (key 70): 100 of material 500
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, ESPECIE, SERIE, NUMERO_DOCUMENTO, NOME_DEST, "
             "DATA_EMISSAO) VALUES (70, 'A', 'NFE', '1', 1234, 'ARMAZEM PORTO', TO_DATE('10/06/2024', 'DD/MM/YYYY'))");
        exec("INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, CFOP, QUANTIDADE, UNIDADE_MEDIDA, "
             "CODIGO_MATERIAL) VALUES (1, 70, 5905, 100, 'KG', 500)");
        // The invoice has three numbers here: 1234 is printed on it and typed by the clerk, 70 is
        // its key, and 700 is the key of its outgoing record. The tie stores the last one.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL) VALUES (700, 70)");
    }
    // The dialog on list 1; `acao` runs while it is shown.
    void remessa(const std::function<void(ui::Form&)>& acao) {
        TF_FaturamentoRemessaFormacaoLote d(nullptr);
        // The list has to be set before showModal, because the dialog chooses the order of that
        // list when it opens.
        d.FSequencialRomaneio = 1;
        ui.onModal<TF_FaturamentoRemessaFormacaoLote>([&](TF_FaturamentoRemessaFormacaoLote& f) { acao(f); });
        d.showModal();
    }
    static void digita(ui::Form& f, const char* edit, const std::string& texto) {
        auto& e = c<ui::Edit>(f, edit);
        // Goes through entering and leaving, since it is the exit that looks up what was typed;
        // setting the text alone would find nothing. A refusal on leaving ends quietly and is seen
        // in the recorded messages.
        e.enter();
        e.setText(texto);
        ui::runUserAction([&] { e.exit(); });
    }
    // The ties as "item material quantity [RE] invoice".
    std::vector<std::string> ties() {
        std::vector<std::string> out;
        for (const auto& r : query("SELECT SEQUENCIAL_ITEM_PEDIDO, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE, "
                                   "SEQUENCIAL_NOTA_SAIDA FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO "
                                   "ORDER BY SEQUENCIAL_ITEM_PEDIDO")
                                 .rows)
            out.push_back(data::valueAsString(r[0]) + " " + data::valueAsString(r[1]) + " " + data::valueAsString(r[2]) +
                          " [" + data::valueAsString(r[3]) + "] " + data::valueAsString(r[4]));
        return out;
    }
};

// A list with one order opens on it; the shipment invoice is found by its number, and the edit
// then holds its key; Ok ties the item with the balance proposed and the typed RE.
TEST_F(FormacaoLote, TheOnlyOrderIsChosenAndTheInvoiceIsFoundByItsNumber) {
    remessa([&](ui::Form& f) {
        EXPECT_EQ(c<ui::Edit>(f, "edtPedido").text(), "101");
        EXPECT_EQ(c<ui::Label>(f, "lblCliente").caption(), "NOVE");
        // The RE number cannot be typed before an invoice has been found; further down it is
        // entered after the lookup.
        EXPECT_FALSE(c<ui::Edit>(f, "edtNumeroRE").enabled());
        digita(f, "edtNFeLote", "1234");
        EXPECT_EQ(c<ui::Edit>(f, "edtNFeLote").text(), "70");
        EXPECT_EQ(c<ui::Label>(f, "lblDestinatario").caption(), "ARMAZEM PORTO");
        auto& itens = dados(f, "grdItens");
        ASSERT_EQ(itens.recordCount(), 1);
        EXPECT_EQ(itens.fieldByName("SALDO_REMESSA").asFloat(), 100);
        // more than the balance is refused
        itens.edit();
        // 120 is above the invoice's balance of 100. The post is refused and the proposal returns
        // to the item's quantity of 10, so the tie below is stored with 10.
        itens.fieldByName("QTDE_EXPORTADA").setFloat(120);
        itens.fieldByName("NUMERO_RE").setString("RE");
        ui::runUserAction([&] { itens.post(); });
        EXPECT_TRUE(mostrou("Atenção! A Qtde Exportada deve ser menor ou igual a Qtde Lote. Por favor verifique! "));
        EXPECT_EQ(itens.fieldByName("QTDE_EXPORTADA").asFloat(), 10);   // found by number: the item's quantity
        digita(f, "edtNumeroRE", "24/0001-1 ");
        clica(f, "B_Confirmar");
        // The dialog ends with Cancel even after it has stored the ties. A caller cannot tell from
        // the result whether anything was saved; the table has to be read.
        EXPECT_EQ(f.modalResult(), ui::Result_Cancel);
    });
    // The blank at the end of the typed RE is stored as typed.
    EXPECT_EQ(ties(), (std::vector<std::string>{"101 500 10 [24/0001-1 ] 700"}));
}

// A second order of the same invoice and material is tied beside the first order's tie, with
// the balance the first one left.
TEST_F(FormacaoLote, ASecondOrderKeepsTheFirstOrdersTies) {
    item(102, 100, 5);
    // The first order has already taken 60 of the invoice's 100, which leaves the balance of 40
    // checked below.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO, "
         "CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE, SEQUENCIAL_NOTA_SAIDA) VALUES (900, 101, 500, 60, 'RE-A', 700)");
    remessa([&](ui::Form& f) {
        EXPECT_EQ(c<ui::Edit>(f, "edtPedido").text(), "0");   // two orders: none chosen
        digita(f, "edtPedido", "102");
        digita(f, "edtNFeLote", "1234");
        auto& itens = dados(f, "grdItens");
        ASSERT_EQ(itens.recordCount(), 1);
        EXPECT_EQ(itens.fieldByName("SALDO_REMESSA").asFloat(), 40);
        // The proposal is the item's 5, which fits into the remaining 40.
        EXPECT_EQ(itens.fieldByName("QTDE_EXPORTADA").asFloat(), 5);   // the item's quantity
        digita(f, "edtNumeroRE", "RE-B");
        clica(f, "B_Confirmar");
    });
    EXPECT_EQ(ties(), (std::vector<std::string>{"101 500 60 [RE-A] 700", "102 500 5 [RE-B] 700"}));
}

// Pallets --------------------------------------------------------------------------------------

TEST_F(DetalheRomaneio, PalletCountsPerOrderGiveTheListTotal) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_PALLET = 1");
    item(102, 100, 5);
    // Order 102 gets product 2 of class CSO while 101 keeps product 1 of class CCO, so one order
    // accepts pallets and the other does not.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 2 WHERE SEQUENCIAL_PEDIDO = 102");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE) VALUES (1, 101, 'L1')");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE) VALUES (2, 102, 'L2')");
    fechamento([&](Detalhe& d) {
        EXPECT_TRUE(c<ui::Button>(d, "btnControlePallet").visible());
        auto& pallet = c<ui::DbEdit>(d, "DBEdit5");
        pallet.setFocus();
        // With the pallet control on, the total cannot be typed in the list; the first character
        // already brings the message that points to the button.
        d.sendChar(U'3');
        EXPECT_EQ(ui.lastMessage()->text,
                  "Atenção! O controle de pallet está ativo, informe a quantidade de pallets clicando no botão Controle "
                  "Pallet! ");
        ui.onModal("TF_ControlePallet", [&](ui::Form& p) {
            auto& q = dados(p, "grdPedidos");
            q.first();
            q.edit();
            // Setting the field is enough: the value falls back to 0 at once, before the post.
            q.fieldByName("QUANTIDADE_PALLET").setInteger(4);   // bone-in only: no pallets
            EXPECT_EQ(q.fieldByName("QUANTIDADE_PALLET").asInteger(), 0);
            q.post();
            q.next();
            q.edit();
            q.fieldByName("QUANTIDADE_PALLET").setInteger(3);
            q.post();
            clica(p, "B_Grava");
        });
        clica(d, "btnControlePallet");
        EXPECT_EQ(w->Q_Romaneio->fieldByName("QUANTIDADE_PALLET").asInteger(), 3);
    });
    // The detail window itself is left without saving, so the total of 3 in the table was written
    // by the pallet dialog.
    EXPECT_EQ(um("SELECT QUANTIDADE_PALLET FROM KALDO_VEN.ROMANEIO"), Value(3));
    auto r = query("SELECT QUANTIDADE_PALLET FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    // The order without pallets has no count in the table, although the dialog's grid shows 0 for
    // it.
    EXPECT_TRUE(r.rows[0][0].isNull());
    EXPECT_EQ(r.rows[1][0], Value(3));
}

// Warehouse return file ------------------------------------------------------------------------

class Armazem : public DetalheRomaneio {
protected:
    Armazem() {
        exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'A', ID_ARMAZEM_EXPORTACAO = 1, SEQUENCIAL_NOTA_ENTRADA = 900");
        exec("INSERT INTO KALDO_VEN.ARMAZEM_EXPORTACAO (ID_ARMAZEM_EXPORTACAO, NUMERO, NOME, ID_ENTIDADE, "
             "ID_LAYOUT_INTEGRACAO_RET_FAT) VALUES (1, 1, 'ARMAZEM PORTO', 70, 5)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (70, 'ARMAZEM PORTO', 1)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (3, 70)");
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_FORNECEDOR) "
             "VALUES (900, 4455, 3)");
        exec("INSERT INTO KALDO_VEN.LAYOUT_IMP_REGISTRO (ID_LAYOUT_IMP_REGISTRO, ID_LAYOUT_INTEGRACAO) VALUES (1, 5)");
        int id = 0;
        // Start and length of each field, counted from 1: order 1 to 6, product 7 to 12, quantity
        // 13 to 17, weight 18 to 25. The line "000102003001   10   200.5" thus reads as order 102,
        // product 3001, quantity 10, weight 200.5. The blanks in the test lines belong to the
        // fields.
        for (auto [nome, inicio, tamanho] : {std::tuple{"SEQUENCIAL_PEDIDO", 1, 6}, std::tuple{"CODIGO_PRODUTO", 7, 6},
                                             std::tuple{"QUANTIDADE", 13, 5}, std::tuple{"PESO", 18, 8}})
            exec("INSERT INTO KALDO_VEN.LAYOUT_IMP_CAMPO (ID_LAYOUT_IMP_CAMPO, ID_LAYOUT_IMP_REGISTRO, NOME, "
                 "POSICAO_INICIAL, TAMANHO) VALUES (:i, 1, :n, :p, :t)",
                 binds({{"i", ++id}, {"n", nome}, {"p", inicio}, {"t", tamanho}}));
        item(102, 0, 5);
        // The item is dispatched in mode 'N' and has no dispatched quantity yet, so figures found
        // in it later come from the file.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'N', QUANTIDADE = 5, QUANTIDADE_EXPEDIDO = 0 "
             "WHERE SEQUENCIAL_PEDIDO = 102");
        caminho = std::filesystem::temp_directory_path() / ("retorno-" + std::to_string(::getpid()) + ".txt");
    }
    // Deleting a file that was never written is no error, so a test need not have called
    // arquivo().
    ~Armazem() override { std::filesystem::remove(caminho); }
    void arquivo(std::initializer_list<const char*> linhas) {
        std::ofstream o(caminho);
        for (const char* l : linhas) o << l << "\n";
    }
    std::filesystem::path caminho;
};

TEST_F(Armazem, AFileWithWarningsOnlyIsBookedAndCanBeUndone) {
    arquivo({"000102003001   10   200.5"});
    std::string legenda;
    bool detalhes = false;
    fechamento([&](Detalhe& d) {
        EXPECT_TRUE(c<ui::TabSheet>(d, "TabExpedicaoArmazem").tabVisible());
        // The path is given in advance as the answer to the file dialog that the import button
        // opens.
        ui.answerFile(caminho.string());
        clica(d, "B_importar");
        // The caption and the button's state are copied out here, because the controls may not be
        // used once the detail window has been closed.
        legenda = c<ui::Button>(d, "B_importar").caption();
        detalhes = c<ui::Button>(d, "B_Detalhes").enabled();
        EXPECT_TRUE(c<ui::TabSheet>(d, "TabInconsistencias").tabVisible());
        EXPECT_FALSE(c<ui::DbEdit>(d, "DBEditNotaRetorno").enabled());
    });
    EXPECT_TRUE(mostrou("Arquivo Importado com Sucesso! "));
    EXPECT_EQ(legenda, "Desfazer &Importar");
    EXPECT_TRUE(detalhes);
    auto i = query("SELECT QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO "
                   "WHERE SEQUENCIAL_PEDIDO = 102");
    // The file's quantity of 10 is booked although only 5 were ordered, and the item counts as
    // dispatched.
    EXPECT_EQ(i.rows[0], (std::vector<Value>{10.0, 200.5, 1}));
    // The inconsistency found is of type 'A'; it is listed but does not stop the booking, unlike
    // the unknown order in the next test.
    EXPECT_EQ(um("SELECT TIPO FROM KALDO_VEN.ROMANEIO_DIVERGENCIA"), Value("A"));
    EXPECT_EQ(um("SELECT COUNT(*) FROM KALDO_VEN.TEMP_REMESSA_ARMAZENAGEM"), Value(0));

    fechamento([&](Detalhe& d) {
        EXPECT_FALSE(c<ui::Button>(d, "B_Detalhes").enabled());   // inconsistencies listed
        // The same button takes the import back when the list already has a file. The list loses
        // the file's mark and the item is no longer dispatched, so the import can be repeated.
        clica(d, "B_importar");                                    // undo
        legenda = c<ui::Button>(d, "B_importar").caption();
    });
    EXPECT_EQ(legenda, "&Importar");
    EXPECT_TRUE(um("SELECT ARQUIVO_IMPORTADO FROM KALDO_VEN.ROMANEIO").isNull());
    EXPECT_EQ(um("SELECT EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 102"), Value(0));
}

TEST_F(Armazem, MandatoryInconsistenciesKeepTheFileUnbookedAndAnUnreadableLineStoresNothing) {
    // The first line is good, the second names order 999, which is not on the list. That makes the
    // inconsistency mandatory.
    arquivo({"000102003001   10   200.5", "000999003001    1    10.0"});
    fechamento([&](Detalhe& d) {
        ui.answerFile(caminho.string());
        clica(d, "B_importar");
        EXPECT_FALSE(c<ui::Button>(d, "B_Detalhes").enabled());
    });
    EXPECT_TRUE(mostrou("O Arquivo possui inconsistências. Por favor, verifique! "));
    // The file counts as imported although nothing was booked: the list keeps its mark, and the
    // good first line has not dispatched its item either.
    EXPECT_FALSE(um("SELECT ARQUIVO_IMPORTADO FROM KALDO_VEN.ROMANEIO").isNull());
    EXPECT_EQ(um("SELECT EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 102"), Value(0));

    // Puts the list back as if no file had been read, since otherwise the button would undo the
    // first import instead of starting a second.
    exec("UPDATE KALDO_VEN.ROMANEIO SET ARQUIVO_IMPORTADO = NULL");
    exec("DELETE FROM KALDO_VEN.ROMANEIO_DIVERGENCIA");
    arquivo({"000102003001   10   200.5", "0001X2003001    1    10.0"});
    std::string legenda;
    fechamento([&](Detalhe& d) {
        ui.answerFile(caminho.string());
        // Clicked without toca, so the exception for the letter in the order number comes out
        // here. Neither the mark nor an inconsistency is stored, although the first line could be
        // read.
        EXPECT_THROW(clica(d, "B_importar"), rtl::Exception);
        legenda = c<ui::Button>(d, "B_importar").caption();
    });
    EXPECT_EQ(legenda, "&Importar");
    EXPECT_TRUE(um("SELECT ARQUIVO_IMPORTADO FROM KALDO_VEN.ROMANEIO").isNull());
    EXPECT_EQ(um("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO_DIVERGENCIA"), Value(0));
}

// The demo data -------------------------------------------------------------------------------

class DemoDetalhe : public Faturamento {
protected:
    DemoDetalhe() {
        mem.session().setSysdate(data::Value());
        standin::seedDemo(mem.connection());
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        ui.acknowledgeOkBoxes();
    }
};

TEST_F(DemoDetalhe, APendingDemoListOpensFromFechamentoWithItsPagesReachedByKeyboard) {
    auto* f = new TF_Faturamento(nullptr);
    // Releases the window however the test ends. A failed ASSERT returns from the middle of the
    // function, and a release at the end would then be skipped.
    struct Libera {
        TF_Faturamento* f;
        ~Libera() { f->release(); }
    } libera{f};
    f->show();
    f->pgcPrincipal->selectPage(f->tbsFaturamento);   // the demo plant opens on its dispatch tab
    ASSERT_TRUE(f->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(1001)));
    // The tick goes through the dataset as in fechamento(), which is not available here because
    // this fixture does not derive from that class.
    f->Q_Romaneio->edit();
    f->Q_Romaneio->fieldByName("SELECAO_EDOC").setInteger(1);
    f->Q_Romaneio->post();
    std::vector<std::string> paginas;
    ui.onModal<Detalhe>([&](Detalhe& d) {
        EXPECT_EQ(d.caption(), "Detalhes Romaneio");
        auto& itens = *dynamic_cast<ui::Grid*>(d.findComponent("grdItens"));
        EXPECT_EQ(itens.view()->dataSet()->recordCount(), 2);
        // With the focus in the items grid, Ctrl+Tab turns the pages of PageControl1. In the
        // earlier keyboard test, without it, the same key turned the outer pages.
        itens.setFocus();
        auto& pc = *dynamic_cast<ui::PageControl*>(d.findComponent("PageControl1"));
        for (int i = 0; i < 3; ++i) {
            // The caption is noted before the key is sent, so the first entry is the page the
            // window opened on and the second is the one reached by the first key press.
            paginas.push_back(pc.activePage()->caption());
            d.sendKey(ui::key::Tab, ui::ssCtrl);
        }
        d.setModalResult(ui::Result_Cancel);
    });
    f->b_fechamentoClick();   // left as it was: the list's tick asks nothing
    // Has to come before the entries are read: if the window had not opened, the vector would be
    // empty and the indexes below invalid.
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0], "Pedidos Sem Leitor");
    EXPECT_NE(paginas[1], paginas[0]);

    // Ctrl+T on the current list: the freight mode, left without a question (nothing changed).
    bool frete = false;
    ui.onModal<Detalhe>([&](Detalhe& d) {
        frete = dynamic_cast<ui::TabSheet*>(d.findComponent("TBS_frete"))->tabVisible();
        d.setModalResult(ui::Result_Cancel);
    });
    f->sendKey('T', ui::ssCtrl);
    EXPECT_TRUE(frete);
    // The freight mode lasts only as long as the detail window; afterwards the billing window's
    // flag is off again, so the next "Fechamento" decides for itself.
    EXPECT_FALSE(f->frete);
    // Checks that nothing scripted is left over, so both detail windows really were opened.
    EXPECT_TRUE(ui.scriptDone());
}
