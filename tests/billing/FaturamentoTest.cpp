// The billing window on the stand-in: showing and searching, colours, the MDF-e
// generation and the validation of a load-list record.
#include "billing/U_Faturamento.h"

#include "billing/Romaneios.h"

#include "platform/rtl/Exceptions.h"
#include "tests/billing/Fixture.h"

using data::Value;
using rtl::DateTime;

// Drives the billing window with its controls and handlers over a database filled by SQL, and
// judges it by dataset rows, cell styles, exceptions and the texts of message boxes. Janela
// prepares the company and carrier 5 and holds the window in w; Validacao adds one open list and a
// helper that edits and posts it. Rows that a search should find go in before the window opens,
// because the checks read the lists right after that. Refusals show up as a message followed by
// rtl::Abort, and the message checks look at the newest box, so they must come straight after the
// action they belong to.
class Janela : public Faturamento {
protected:
    Janela()
    {
        // Company 1 is chosen before a window exists; the tests rely on the window then opening
        // with empresa 1.
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        // Carrier 5 belongs to entity 50 and issues transport documents (flag 1). The CT-e order
        // tests need that entity as issuer, and the manifest test for the company's name turns the
        // flag off.
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE, "
             "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (5, 'TRANSPORTES SUL', '99.888.777/0001-00', 50, 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (50, 'TRANSPORTES SUL', 1)");
        ui.acknowledgeOkBoxes();
    }
    ~Janela() override
    {
        // A test can end before it opens a window, and then w is still null.
        if (w) w->release();
    }
    // The window shown, searching today's lists with every state box ticked.
    TF_Faturamento& abre()
    {
        // The destructor releases only the window w points to, so a second call in one test would
        // lose the first window.
        w = new TF_Faturamento(nullptr);
        w->show();
        // cbPendentes is not in this loop, yet lists in state P show after the call, as the demo
        // test expects, so that box starts out ticked.
        for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
        return *w;
    }
    // Null until abre() or a test sets it; the timer test assigns it directly.
    TF_Faturamento* w = nullptr;
};

// Today is 12 June 2024 here, as the DataInicial check shows. Lists 1, 2 and 4 fall on that day
// and list 3 on the day before, which gives the three rows expected.
TEST_F(Janela, ShowsTodaysListsWithStateColoursAndTheCompanyChoice)
{
    romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
    pedido(101, 1, "A");
    romaneio({.seq = 2});
    pedido(102, 2, "A");
    romaneio({.seq = 3, .data = DateTime::encode(2024, 6, 11, 9, 0)});
    pedido(103, 3, "A");
    // Half a minute before midnight: a period that ended at 23:59:00 would lose this list.
    romaneio({.seq = 4, .data = DateTime::encode(2024, 6, 12, 23, 59, 30)});
    pedido(104, 4, "A");
    auto& f = abre();

    EXPECT_EQ(f.combo_empresas->text(), "( 01) FRIGORIFICO UM");
    EXPECT_NE(std::find(f.combo_empresas->items().begin(), f.combo_empresas->items().end(), "<Todas>"),
              f.combo_empresas->items().end());
    EXPECT_EQ(f.empresa, 1);
    EXPECT_EQ(f.pgcPrincipal->activePage(), f.tbsFaturamento);
    // The dispatch tab depends on the plant's settings: it is hidden here, while the demo test
    // expects the window to open on it.
    EXPECT_FALSE(f.tbsExpedicao->tabVisible());
    ASSERT_EQ(f.Q_Romaneio->recordCount(), 3);        // "Hoje" up to 23:59:59; yesterday's list is not there
    EXPECT_EQ(*f.DataInicial->date(), DateTime::encode(2024, 6, 12));

    auto* col = f.grdRomaneio->view()->columnByFieldName("SEQUENCIAL_ROMANEIO");
    for (int r = 0; r < 3; ++r) {
        auto cell = f.grdRomaneio->view()->cellStyle(r, col);
        // Selection colours replace the state colour, so the blue of state A can be checked only
        // on rows that are not selected.
        if (data::valueAsString(cell.valueOf("TIPO_ROMANEIO")) == "A" && !cell.selected) {
            EXPECT_EQ(cell.fontColor, ui::rgb(0x3E, 0x9E, 0xFF));
        }
        if (cell.selected) {
            EXPECT_EQ(cell.fontColor, ui::clWhite);
            EXPECT_EQ(cell.brush, ui::rgb(0x0A, 0x24, 0x6A));
        }
    }

    // "Ontem" finds yesterday's list; a custom period with the dates reversed is refused.
    f.ComboPeriodo->select(billing::Ontem);
    // Choosing the period searches at once, with no click on the search button. The ASSERT guards
    // the field read that follows, which needs a current row.
    ASSERT_EQ(f.Q_Romaneio->recordCount(), 1);
    EXPECT_EQ(f.Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 3);
    f.ComboPeriodo->select(billing::PeriodoPersonalizado);
    EXPECT_TRUE(f.pnData->visible());
    f.DataInicial->setDate(DateTime::encode(2024, 6, 12));
    f.DataFinal->setDate(DateTime::encode(2024, 6, 11));
    // The handler shows its message first and then raises Abort, so both are checked. Equal dates
    // are not covered here; the final date is one day before the initial one.
    EXPECT_THROW(f.b_executaClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Data inicial não pode ser maior que a final !");
    f.DataInicial->clear();
    EXPECT_THROW(f.b_executaClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Data Inicial e Data Final não podem ser nulas !");
    // After the refusals the dataset is closed, so yesterday's row no longer stands beside dates
    // it was not searched with.
    EXPECT_FALSE(f.Q_Romaneio->active());
}

TEST_F(Janela, UncheckingEveryStateBoxEmptiesTheListAndCommandsFindNothingTicked)
{
    romaneio({.seq = 1});
    pedido(101, 1, "A");
    auto& f = abre();
    ASSERT_EQ(f.Q_Romaneio->recordCount(), 1);
    // Each box takes effect when it changes, so the list is empty after the loop without a new
    // search being asked for.
    for (auto* cb : {f.cbPendentes, f.cbAptos, f.cbFaturados, f.cbAutorizados}) cb->setChecked(false);
    EXPECT_TRUE(f.Q_Romaneio->isEmpty());

    // Abort raised in the handler comes out through click(), so a button can be tested in the same
    // way as a handler called directly.
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Não foi selecionado um romaneio para gerar as notas fiscais.");
    EXPECT_EQ(ui.messages().back().type, ui::MsgType::Warning);
    EXPECT_THROW(f.b_PedidosClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Não foi selecionado um romaneio para exibir os pedidos.");
}

TEST_F(Janela, GerarMDFeChecksTheSelectionAndCreatesTheManifest)
{
    for (int r = 1; r <= 2; ++r) {
        // Both lists use carrier 5, whose flag is 1, so the check for a carrier with the company's
        // tax number does not get in the way here.
        romaneio({.seq = r, .transportadora = 5});
        pedido(100 + r, r, "F");
        // The invoice gets the number of its list, which is why the update of
        // SEQUENCIAL_NOTA_SAIDA = 1 below touches list 1 alone.
        nota(r, 100 + r, "I");
    }
    // List 1 carries an authorised NF-e unloaded in a known municipality, with its driver;
    // list 2's invoice has no NF-e.
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE) VALUES (9001, 'São Paulo', 'SP', '3550308')");
    // The NF-e knows its city only by the code 3550308, the same as in the CIDADE row above. The
    // manifest's document must end up with that row's id, which the join further down proves.
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, VALOR_TOTAL, DEST_CODIGO_MUNICIPIO, DEST_UF) "
         "VALUES (501, 'A', 1234.5, '3550308', 'SP')");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 501, PESO_BRUTO = 321 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (30, 'ZE DA ESTRADA')");
    // Without a WHERE both lists get the driver, so the missing NF-e remains the reason why list 2
    // is refused later.
    exec("UPDATE KALDO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 30");
    auto& f = abre();
    f.pgcPrincipal->selectPage(f.tbsMDFe);
    ASSERT_EQ(f.Q_MDFe->recordCount(), 2);

    EXPECT_THROW(f.btnGerarMDFeClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Não foi selecionado um Romaneio para gerar o MDFe.");
    // Ticks both rows, one more than the command accepts.
    f.MarcaMDFe(1);
    EXPECT_EQ(f.ContaMDFeSelecionados(), 2);
    EXPECT_THROW(f.btnGerarMDFeClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "É permitido selecionar apenas 1 romaneio para gerar o MDFe.");

    // After 1 has ticked both rows, -1 must leave none ticked. If one stayed ticked, the row
    // ticked by hand below could make two and the click would be refused again.
    f.MarcaMDFe(-1);
    // The first row has to be list 1, the one with an NF-e; the manifest is looked up under that
    // number afterwards.
    f.Q_MDFe->first();
    f.Q_MDFe->edit();
    f.Q_MDFe->fieldByName("SELECAO").setInteger(1);
    f.Q_MDFe->post();
    f.btnGerarMDFeClick();
    EXPECT_EQ(ui.messages().back().text, "Operação concluída.");
    // Four columns are joined into one text: state D, the NF-e's value 1234.5, the invoice's gross
    // weight 321 and one NF-e. The value appears as 1234,5 because the number is turned into text
    // with a decimal comma, so a change of number format would fail this check as well.
    EXPECT_EQ(query("SELECT SITUACAO_MDFE || '/' || TOTAL_VALOR_MERCADORIA_TRANSP || '/' || TOTAL_PESO_BRUTO_CARGA || '/' "
                    "|| QUANTIDADE_NFE FROM KALDO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 1")
                  .rows.at(0)
                  .at(0)
                  .string(),
              "D/1234,5/321/1");
    // The inner join drops a document whose city id matches no CIDADE row, so a count of 1 proves
    // both that the document exists and that its city was resolved.
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO D JOIN KALDO_FIN.CIDADE CI "
                    "ON CI.ID_CIDADE = D.MUNICIPIO_DESCARREGAMENTO_ID").rows[0][0],
              data::Value(1));
    // The new manifest is numbered: "Sem MDFe" lists only the other list, "Abertos" adds it.
    EXPECT_EQ(f.Q_MDFe->recordCount(), 1);
    f.cbMDFeAbertos->setChecked(true);
    ASSERT_EQ(f.Q_MDFe->recordCount(), 2);
    f.Q_MDFe->first();
    // The state D written by the generation is shown to the user as "Aberto".
    EXPECT_EQ(f.Q_MDFe->fieldByName("SITUACAO_DESCRICAO").asString(), "Aberto");
    auto* v = f.grdMDFe->view();
    auto aberto = v->cellStyle(0, v->column(1)), sem = v->cellStyle(1, v->column(1));
    // A selected row would have the selection's font colour, and the two comparisons below would
    // then say nothing about the state.
    ASSERT_FALSE(aberto.selected || sem.selected);
    EXPECT_EQ(aberto.fontColor, ui::clWindowText);
    EXPECT_EQ(sem.fontColor, ui::clRed);
    // Ticking all and then applying -1 clears both rows, so the edit below leaves exactly one
    // ticked and the refusal is about its state, not about the number of lists.
    f.MarcaMDFe(1);
    f.MarcaMDFe(-1);
    f.Q_MDFe->edit();
    f.Q_MDFe->fieldByName("SELECAO").setInteger(1);
    f.Q_MDFe->post();
    EXPECT_THROW(f.btnGerarMDFeClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Para gerar o MDFe o Romaneio deve estar com a situação \"Sem MDFe\".");
    // A list without an NF-e to carry is refused by the database; nothing is written.
    f.MarcaMDFe(0);
    // Both lists are in the dataset now and list 1 comes first, so list 2 has to be found by its
    // number.
    ASSERT_TRUE(f.Q_MDFe->locate("SEQUENCIAL_ROMANEIO", 2));
    f.Q_MDFe->edit();
    f.Q_MDFe->fieldByName("SELECAO").setInteger(1);
    f.Q_MDFe->post();
    // Written as try and catch because the text of the error is compared too. An exception of
    // another type is not caught and fails the test.
    try {
        f.btnGerarMDFeClick();
        ADD_FAILURE() << "a list without NF-e got an MDF-e";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "ORA-20150: O romaneio 2 não possui notas fiscais eletrônicas para gerar o MDF-e.");
    }
    // The success text of the first generation is still further back among the messages, so only
    // the newest one can tell whether this click reported success.
    EXPECT_NE(ui.messages().back().text, "Operação concluída.");
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 2").rows[0][0], data::Value(0));
}

// A carrier that issues no transport documents has the manifest issued in the company's name:
// a carrier with the company's tax number, written as the company's, must exist. The check
// counts only the rows the view shows ticked.
TEST_F(Janela, GerarMDFeInTheCompanysNameNeedsACarrierWithItsTaxNumber)
{
    romaneio({.seq = 2, .transportadora = 5});
    pedido(102, 2, "F");
    nota(2, 102, "I");
    // With the flag at 0 the manifest goes out in the company's name, which brings the tax number
    // check into play.
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET GERAR_CONHECIMENTO_TRANSPORTE = 0 WHERE SEQUENCIAL_TRANSPORTADORA = 5");
    // Carrier 7 has the company's digits without punctuation. The check compares the text as
    // written, so 11222333000181 does not match 11.222.333/0001-81 until the update at the end of
    // the test.
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE) "
         "VALUES (7, 'FROTA PROPRIA', '11222333000181', 50)");
    auto& f = abre();
    f.pgcPrincipal->selectPage(f.tbsMDFe);
    ASSERT_EQ(f.Q_MDFe->recordCount(), 1);
    f.MarcaMDFe(1);
    EXPECT_EQ(f.ContaMDFeSelecionados(), 1);
    auto* v = f.grdMDFe->view();
    // The filter hides the ticked row without removing its tick: the count drops to 0, and once
    // the filter is cleared the same tick is there for the click.
    v->addFilter(v->columnByFieldName("SEQUENCIAL_ROMANEIO"), ui::FilterOp::NotEqual, Value(std::int64_t(2)));
    EXPECT_EQ(f.ContaMDFeSelecionados(), 0);
    v->clearFilter();
    EXPECT_THROW(f.btnGerarMDFeClick(), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text,
              "Não é possível gerar o MDFe porque a transportadora \"5 - TRANSPORTES SUL\" está configurada para gerar o "
              "MDFe em nome da Empresa do Romaneio e não foi encontrada uma transportadora com o mesmo CNPJ cadastrado.");
    // The same number as the company writes it passes the check; the database then refuses
    // a list without NF-e.
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET CGC = '11.222.333/0001-81' WHERE SEQUENCIAL_TRANSPORTADORA = 7");
    // The exception type separates the two outcomes: the window's own checks raise Abort, the
    // database raises DatabaseError. Getting the latter also shows that the tick outlived the
    // refused click, since an empty selection would have ended in Abort.
    EXPECT_THROW(f.btnGerarMDFeClick(), data::DatabaseError);
}

// Base for the tests of what happens when a list is posted. Its single list 1 has carrier 5 and
// one order with two dispatched bone-in pieces, and is valid as it stands, so a refusal comes from
// the change a test makes.
class Validacao : public Janela {
protected:
    // SetUp holds an ASSERT, which returns from the function it stands in and so cannot be used in
    // a constructor. Carrier 5 is already there, because Janela's constructor has run.
    void SetUp() override
    {
        // Class CCO counts as bone-in meat; tests that need a load without bone change it to CSO.
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, TIPO_CLASSIFICACAO) VALUES (1, 'TRASEIRO', 'CCO')");
        exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, ATIVO_INATIVO) VALUES (7, 'TRUCK', 'I')");
        // Whether a person is active is kept in the entity, not in the employee row: employee 30
        // points to entity 60, which has ATIVA = 0.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (30, 'ZE', 60)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (60, 'ZE', 0)");
        romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .transportadora = 5});
        pedido(101, 1, "A", 2);
        // These two dispatched pieces are the limit that the hook rule compares with.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 2");
        auto& f = abre();
        ASSERT_EQ(f.Q_Romaneio->recordCount(), 1);
        // A plain form takes the place of the detail window and is left unshown. Some rules run
        // only when this pointer is set, and the CT-e order becomes mandatory only once the form
        // is visible.
        detalhe = new ui::Form(nullptr);
        f.detalhe.janela = detalhe;
        // Marks the edit as a real one; ticking a box in the grid sets this back to false.
        f.grava_romaneio = true;
    }
    void TearDown() override {
        Janela::TearDown();
        delete detalhe;
    }
    // Edits the row with `muda` and posts: the refusal's text, or "" when the post passed.
    std::string posta(const std::function<void(data::Query&)>& muda)
    {
        auto& q = *w->Q_Romaneio;
        // A refused post leaves the row in edit state, and cancelling drops the refused values
        // before the next case. Values from a post that passed stay in the row, so a test that
        // must not inherit them calls cancelUpdates() itself.
        if (q.state() != data::DatasetState::Browse) q.cancel();
        q.edit();
        muda(q);
        // The count taken before the post keeps an Abort without a new box from returning the text
        // of an earlier refusal; such a case yields "(abort)" instead.
        size_t antes = ui.messages().size();
        try {
            q.post();
        } catch (const rtl::Abort&) {
            return ui.messages().size() > antes ? ui.messages().back().text : "(abort)";
        }
        return "";
    }
    ui::Form* detalhe = nullptr;
};

TEST_F(Validacao, RefusalsWithTheirMessages)
{
    using Q = data::Query;
    struct Caso {
        const char* quando;
        std::function<void(Q&)> muda;
        std::string mensagem;
    };
    // The cases share one row but do not affect each other, because a refused edit is cancelled by
    // the next call. A case that passes would leave its values behind for those after it. The hook
    // case uses -3, which is refused as above the load of 2, so a negative number does not slip
    // through.
    Caso casos[] = {
        {"no carrier", [](Q& q) { q.fieldByName("SEQUENCIAL_TRANSPORTADORA").clear(); },
         "É necessário selecionar a Transportadora !"},
        {"hooks above the bone-in load", [](Q& q) { q.fieldByName("QUANTIDADE_GANCHO").setInteger(-3); },
         "Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ osso (2)!"},
        {"inactive vehicle", [](Q& q) { q.fieldByName("CODIGO_VEICULO").setInteger(7); },
         "Atenção! Veículo encontra-se Inativo no sistema. Verifique!"},
        {"unknown vehicle", [](Q& q) { q.fieldByName("CODIGO_VEICULO").setInteger(8); },
         "Atenção! Veículo não localizado. Verifique!"},
        {"inactive driver",
         [](Q& q) {
             q.fieldByName("CODIGO_MOTORISTA").setInteger(30);
             q.fieldByName("MOTORISTA_NOME").setString("ZE");
         },
         "Atenção! Esse Mototrista encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
        {"inactive second deliverer",
         [](Q& q) {
             q.fieldByName("CODIGO_ENTREGADOR2").setInteger(30);
             q.fieldByName("ENTREGADOR_NOME2").setString("ZE");
         },
         "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
        {"unknown CT-e order", [](Q& q) { q.fieldByName("ID_CTE_PEDIDO").setInteger(99); },
         "Atenção! Pedido CT-e não cadastrado."},
    };
    for (auto& c : casos) EXPECT_EQ(posta(c.muda), c.mensagem) << c.quando;
    // Two hooks for two pieces: the limit itself is still allowed.
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("QUANTIDADE_GANCHO").setInteger(2); }), "") << "hooks within the load";
}

TEST_F(Validacao, SealOfUndispatchedOrdersAndCTeOrderChecks)
{
    using Q = data::Query;
    // The list is already loaded and is not reopened, so the refusal shows that the orders' state
    // is read from the database when the row is posted.
    exec("UPDATE KALDO_VEN.PEDIDO SET EXPEDIDO = 0");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("NUMERO_LACRE").setString("L9"); }),
              "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados na "
              "Expedição. Por favor, verifique!");
    EXPECT_EQ(ui.messages().back().title, ".:: Advertência ::.");

    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (6, 'OUTRA', 51)");
    // The four orders fail one check later each time, which fixes the sequence. Order 1 has
    // another issuer and is also closed and without balance; order 2 has the right issuer but is
    // closed and empty; order 3 is open with balance 0; order 4 is open with 10 and passes.
    exec("INSERT INTO KALDO_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, SALDO) VALUES (1, 51, 'F', 0)");
    exec("INSERT INTO KALDO_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, SALDO) VALUES (2, 50, 'F', 0)");
    exec("INSERT INTO KALDO_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, SALDO) VALUES (3, 50, 'A', 0)");
    exec("INSERT INTO KALDO_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, SALDO) VALUES (4, 50, 'A', 10)");
    // Another carrier's order is refused before its state is looked at.
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("ID_CTE_PEDIDO").setInteger(1); }),
              "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("ID_CTE_PEDIDO").setInteger(2); }),
              "Atenção! O Pedido CT-e informado já está Fechado.");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("ID_CTE_PEDIDO").setInteger(3); }),
              "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("ID_CTE_PEDIDO").setInteger(4); }), "");

    // Shown detail window: a third-party carrier that issues CT-e needs the order.
    w->Q_Romaneio->cancelUpdates();
    // Order 4 was accepted just before, and without the cancelUpdates() above the list would still
    // have it and meet the rule tested here.
    detalhe->show();
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("QUANTIDADE_GANCHEIRA").setInteger(1); }),
              "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de Transporte.\n"
              "É necessário informar o Pedido CT-e. ");
    EXPECT_EQ(w->transp_conhecimento_tr, 1);
}

TEST_F(Validacao, SelectionTickPassesAndFreightModalitySkipsThePartyRules)
{
    using Q = data::Query;
    // A tick alone is accepted though the carrier is missing.
    EXPECT_EQ(posta([](Q& q) {
                  // A missing carrier is refused in an ordinary edit, as RefusalsWithTheirMessages
                  // shows; here the tick set in the same edit lets it pass.
                  q.fieldByName("SEQUENCIAL_TRANSPORTADORA").clear();
                  q.fieldByName("SELECAO_EDOC").setInteger(1);
              }),
              "");
    EXPECT_EQ(w->QuantidadeRomaneiosSelecionados(), 1);
    w->Q_Romaneio->cancelUpdates();

    EXPECT_EQ(posta([](Q& q) {
                  // With modality 9 neither the missing carrier nor inactive driver 30 is refused,
                  // although each is in an ordinary edit. The delivery sector 4 is accepted too,
                  // but the post empties it.
                  q.fieldByName("CODIGO_MODALIDADE_FRETE").setInteger(9);
                  q.fieldByName("SEQUENCIAL_TRANSPORTADORA").clear();
                  q.fieldByName("CODIGO_MOTORISTA").setInteger(30);
                  q.fieldByName("MOTORISTA_NOME").setString("ZE");
                  q.fieldByName("ID_SETOR_ENTREGA").setInteger(4);
              }),
              "");
    EXPECT_TRUE(w->Q_Romaneio->fieldByName("ID_SETOR_ENTREGA").isNull());

    // Freight justification: 15 characters after trimming pass, 14 do not.
    w->GravandoFreteRomaneio = true;
    // This text has 18 characters with its blanks and the accepted one below only 17, so the raw
    // length cannot explain the results: trimmed, they have 14 and 15.
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").setString("  12345678901234  "); }),
              "É Necessário informar uma Justificativa maior que 15 caracteres");
    // The row still has modality 9 and no carrier from the accepted post above, as nothing has
    // called cancelUpdates() since.
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").setString(" 123456789012345 "); }), "");
}

TEST_F(Validacao, HooksWithoutBoneInLoadAndSealBeforeFreightClosure)
{
    using Q = data::Query;
    // With no bone-in piece left, a single hook is refused, and with a different message from the
    // one for too many hooks.
    exec("UPDATE KALDO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO'");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("QUANTIDADE_GANCHO").setInteger(1); }),
              "Operação não permitida! Foi informado a quantidade de ganchos, mas o romaneio não possui carregamento "
              "de carne com osso!");
    w->frete = true;
    // The order is not set back to undispatched as in the seal test above, so the freight rule is
    // the one that answers.
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("NUMERO_LACRE").setString("L1"); }),
              "Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do lacre!");
    // Without the detail window only rules 1, 5 to 9 run: the missing carrier passes.
    w->frete = false;
    w->detalhe.janela = nullptr;
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("SEQUENCIAL_TRANSPORTADORA").clear(); }), "");
}

TEST_F(Janela, DemoRowsShowEveryStateAndTheMasterWithItsChild)
{
    // The demo rows are added beside those of Janela's constructor. The second call must return
    // false, so seeding twice is harmless for the caller.
    ASSERT_TRUE(standin::seedDemo(mem.connection()));
    EXPECT_FALSE(standin::seedDemo(mem.connection()));
    auto& f = abre();
    EXPECT_EQ(f.pgcPrincipal->activePage(), f.tbsExpedicao);   // the demo plant dispatches by hand
    f.pgcPrincipal->selectPage(f.tbsFaturamento);
    // Comparing the whole map catches a missing list as well as one too many; 1007, for example,
    // must not appear. Two rows with the same number would merge into one entry and go unnoticed.
    std::map<int, std::string> estados;
    for (f.Q_Romaneio->first(); !f.Q_Romaneio->eof(); f.Q_Romaneio->next())
        estados[int(f.Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asInteger())] =
            f.Q_Romaneio->fieldByName("TIPO_ROMANEIO").asString();
    EXPECT_EQ(estados, (std::map<int, std::string>{
                           {1001, "P"}, {1002, "A"}, {1003, "F"}, {1004, "I"}, {1005, "I"}, {1006, "A"},
                           {1008, "P"}}));
    // The carcass trader's pending list offers its distribution.
    ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(std::int64_t(1008))));
    EXPECT_TRUE(f.b_distribuir->visible());
    ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(std::int64_t(1006))));
    EXPECT_EQ(f.Q_Romaneio->fieldByName("PEDIDOS").asInteger(), 2);
    ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(std::int64_t(1004))));
    EXPECT_FALSE(f.Q_Romaneio->fieldByName("ID_MDFE").isNull());
    // The panel says 3 while only lists 1004 and 1005 are in state I, so its figure is not a count
    // of those rows.
    EXPECT_EQ(f.lblPainel[1]->caption(), "Autorizadas: 3");
}

TEST_F(Janela, AutomaticSearchWaitsForTheTimerAndKeepsTheCurrentListOfAPlant)
{
    // Set before the window is created, since the window decides on opening whether to search or
    // to wait for the timer.
    exec("UPDATE KALDO_VEN.PARAMETROS SET PESQUISA_AUTOMATICA_ROMANEIO = 1");
    romaneio({.seq = 1});
    pedido(101, 1, "A");
    romaneio({.seq = 2});
    pedido(102, 2, "A");
    // abre() would not do here: it changes the state boxes, and each change runs a search, while
    // this test needs the dataset still closed.
    w = new TF_Faturamento(nullptr);
    w->show();
    EXPECT_FALSE(w->Q_Romaneio->active());
    EXPECT_TRUE(w->Timer1->enabled());
    EXPECT_EQ(w->Timer1->interval(), 60000);

    w->Timer1->fire();
    ASSERT_EQ(w->Q_Romaneio->recordCount(), 2);
    ASSERT_TRUE(w->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(std::int64_t(2))));
    // The second firing searches again; both the row position and the list number must survive it.
    int linha = w->Q_Romaneio->recNo();
    w->Timer1->fire();
    EXPECT_EQ(w->Q_Romaneio->recNo(), linha);
    EXPECT_EQ(w->Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 2);

    // While the dashboard's invoice list is open the timer does not search.
    w->Q_Romaneio->close();
    // The dataset was closed just above, so if it were open after the firing, the timer would have
    // searched.
    w->exibindoNotasPaineis = 1;
    w->Timer1->fire();
    EXPECT_FALSE(w->Q_Romaneio->active());
}

TEST_F(Validacao, OperationTypeWeighingPalletsAndTheGridTick)
{
    using Q = data::Query;
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1, SOLICITA_PLACA_EXPEDICAO = 1");
    w->combo_empresasCloseUp();                       // parameters read again
    ASSERT_TRUE(w->Q_Romaneio->active());
    // Nothing is changed, yet the row goes through edit and post and is validated. It lacks the
    // weighing as well, so this also shows that the operation type is asked for first.
    EXPECT_EQ(posta([](Q&) {}), "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("ID_TIPO_OPERACAO_TRANSP").setInteger(3); }),
              "É necessário informar uma pesagem para este romaneio.");
    EXPECT_EQ(ui.messages().back().title, "Faturamento");
    // Both earlier rules are switched off so that they cannot answer in place of the pallet rule.
    // That rule is already on for the next post, which passes because the product is still bone-in
    // and has no lot on a pallet.
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 0, SOLICITA_PLACA_EXPEDICAO = 0, "
         "ATIVAR_CONTROLE_PALLET = 1");
    w->combo_empresasCloseUp();
    // Without the multi-CT-e parameter the operation type is cleared.
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("ID_TIPO_OPERACAO_TRANSP").setInteger(3); }), "");
    EXPECT_TRUE(w->Q_Romaneio->fieldByName("ID_TIPO_OPERACAO_TRANSP").isNull());

    // A boneless item on an expedition pallet needs the order's pallet count.
    w->Q_Romaneio->cancelUpdates();
    exec("UPDATE KALDO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO'");
    exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_PALLET_EXPEDICAO) VALUES (1, 77)");
    // The link names item 101, so the item of order 101 must have that same number for the pallet
    // to be found.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE) VALUES (1, 101, 1)");
    w->ReabreRomaneios(0);
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("QUANTIDADE_GANCHEIRA").setInteger(1); }),
              "Atenção! Informe a quantidade de pallets por pedido em Controle de Pallets!");
    // The list is not reopened, so the pallet count is read when the row is posted.
    exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PALLET = 2");
    EXPECT_EQ(posta([](Q& q) { q.fieldByName("QUANTIDADE_GANCHEIRA").setInteger(1); }), "");

    // Ticking the box in the grid is not a real edit.
    w->Q_Romaneio->cancelUpdates();
    auto* v = w->grdRomaneio->view();
    ASSERT_TRUE(v->toggleCheck(0, v->columnByFieldName("SELECAO_EDOC")));
    // SetUp had set this to true, so the window itself turns it off when only the tick changes.
    EXPECT_FALSE(w->grava_romaneio);
    EXPECT_EQ(w->QuantidadeRomaneiosSelecionados(), 1);
}

TEST_F(Janela, AllCompaniesListEveryCompanyWhileCommandsWorkOnTheCurrentOne)
{
    romaneio({.seq = 1});
    pedido(101, 1, "A");
    romaneio({.seq = 2, .empresa = 2});
    pedido(102, 2, "A");
    auto& f = abre();
    ASSERT_EQ(f.Q_Romaneio->recordCount(), 1);
    auto& itens = f.combo_empresas->items();
    // The entry's position depends on how many companies are listed, so it is searched for. If it
    // were missing, the index would equal the number of items and point past the last one.
    int todas = int(std::find(itens.begin(), itens.end(), "<Todas>") - itens.begin());
    f.combo_empresas->select(todas);
    EXPECT_EQ(f.Q_Romaneio->recordCount(), 2);
    // Showing all companies widens only the search: the company and its line of business stay
    // those of company 1.
    EXPECT_EQ(f.empresa, 1);
    EXPECT_EQ(f.vRamoAtividade, "FRIG");
}
