// The payable titles of a purchase invoice: the rules of the title buttons, the company of a
// posted title, the advances of delivered purchase orders and the expense-contract instalment.
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Gives invoice 1 payable titles and reads the state of the title buttons, which depends on the
// current title, the category and the contract.
class Titulos : public Detalhe {
protected:
    // A title of invoice 1 (`tributacao`: the tax line it was generated for).
    void titulo(int chave, const std::string& vencimento, double valor, const std::string& tributacao = "NULL",
                const std::string& origem = "M") {
        // `tributacao` is joined into the SQL as text so that its default can be the literal NULL;
        // the other values are bound. The key also builds the number: key 10 gives '101-10'.
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
             "CODIGO_FORNECEDOR, CODIGO_EMPRESA, ORIGEM, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TRIBUTACAO_ENTRADA) "
             "VALUES (:c, '101-' || :c, TO_DATE(:v, 'YYYY-MM-DD'), :valor, 501, 1, :o, 1, " + tributacao + ")",
             binds({{"c", chave}, {"v", Value(vencimento)}, {"valor", Value(valor)}, {"o", Value(origem)}}));
    }
    // The order is add, change, delete; the expected triples in the tests rely on it.
    Botoes botoes() {
        return {tela().b_add_vencimento->enabled(), tela().b_modifica_vencimento->enabled(),
                tela().b_exclui_vencimento->enabled()};
    }
    data::Query& titulos() { return *tela().Q_Titulo_Pagar; }
    data::Query& registro() { return *b->Q_Nota_Entrada; }
};

} // namespace

TEST_F(Titulos, AWithheldTaxTitleIsChangedButNotDeletedAndALockedCategoryKeepsTitlesReadOnly) {
    notaComItem("A");
    titulo(10, "2024-07-10", 1400);
    // The two titles add up to the invoice's 1500.50. Only this one names a tax line, which is
    // what takes away its delete button.
    titulo(11, "2024-07-20", 100.5, "5");
    abre();
    EXPECT_EQ(titulos().fieldByName("VALOR_TITULO").displayText(), "1.400,00");
    // The buttons follow the current title, so the cursor is moved before each check.
    titulos().first();
    EXPECT_EQ(botoes(), (Botoes{true, true, true}));
    titulos().next();
    EXPECT_EQ(botoes(), (Botoes{true, true, false}));
    w->v_credito_icms_ativo_permanente = 1;
    // Going back to title 10 makes the buttons be worked out again with the new value. It had all
    // three a moment ago and now keeps just the add button.
    titulos().first();
    EXPECT_EQ(botoes(), (Botoes{true, false, false}));
}

TEST_F(Titulos, TheCategorysObligationAndTheExpenseContractSetTheTitleButtons) {
    // An obligation of 2 switches everything off, with or without a contract. With a contract and
    // no such obligation, an existing title may be changed but none added or deleted; with no
    // title there is nothing to change.
    struct Case {
        int obrigatorio, contrato;
        bool comTitulo;
        Botoes esperado;
    } cases[] = {
        {2, 0, true, {false, false, false}},
        {2, 1, true, {false, false, false}},
        {0, 1, true, {false, true, false}},
        {0, 1, false, {false, false, false}},
        {0, 0, true, {true, true, true}},   // nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.obrigatorio) + "/" + std::to_string(c.contrato) + "/" + std::to_string(c.comTitulo));
        // Each round builds invoice 1 and title 10 again under the same keys, so the previous ones
        // have to go first.
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR");
        // Set before the window opens, so that it loads the invoice with this round's category.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = :o, CONTRATO_DESPESA = :c",
             binds({{"o", c.obrigatorio}, {"c", c.contrato}}));
        nota(1, 101, "A");
        if (c.comTitulo) titulo(10, "2024-07-10", 1500.5);
        abre();
        w->controlaBotoesTitulosPagar();
        EXPECT_EQ(botoes(), c.esperado);
        // The window is released before the next round deletes the rows it shows.
        w.reset();
    }
}

TEST_F(Titulos, APostedTitleKeepsItsCompanyOnlyWhenTheUserMayWorkWithIt) {
    notaComItem("A");
    titulo(10, "2024-07-10", 1500.5);
    // Grants COMPRADOR company 1 and not company 2.
    exec("INSERT INTO KALDO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('COMPRADOR', 1)");
    abre();
    // Posting with company 2 leaves the field blank. The second round then edits the same title
    // and shows that company 1 is kept.
    for (auto [empresa, esperado] : {std::pair{2, ""}, {1, "1"}}) {
        titulos().edit();
        titulos().fieldByName("CODIGO_EMPRESA").setInteger(empresa);
        titulos().post();
        EXPECT_EQ(titulos().fieldByName("CODIGO_EMPRESA").asString(), esperado) << empresa;
    }
}

TEST_F(Titulos, OnlyThePaidAdvancesOfTheDeliveredOrdersAreLinkedEachWithItsMessage) {
    notaComItem("A");
    // Advance 205 was settled on 1 June and 206 is still unpaid. Neither is tied to an invoice
    // yet.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, "
         "ORIGEM, DATA_BAIXA) VALUES (205, 'AD-5', 200, 501, 'A', TO_DATE('2024-06-01', 'YYYY-MM-DD')), "
         "(206, 'AD-6', 300, 501, 'A', NULL)");
    // The invoice uses 120 of the advance's 200, and the message must show this amount, not the
    // title's value.
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (1, 205, 120)");
    abre();
    data::Query adiantamentos, ordens;
    // The order number is derived from the title key: 205 - 200 gives order 5 and 206 - 200 gives
    // order 6.
    adiantamentos.sql = {"SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_BAIXA, 2024 ANO_ORDEM_COMPRA,",
                         "       T.SEQUENCIAL_TITULO_PAGAR - 200 NUMERO_ORDEM_COMPRA",
                         "  FROM KALDO_FIN.TITULO_PAGAR T WHERE T.ORIGEM = 'A'"};
    // Three delivered orders, one for each situation: 5 has a paid advance, 6 an unpaid one and 7
    // none.
    ordens.sql = {"SELECT 2024 ANO_ORDEM_COMPRA, 5 NUMERO_ORDEM_COMPRA FROM DUAL",
                  "UNION ALL SELECT 2024, 6 FROM DUAL UNION ALL SELECT 2024, 7 FROM DUAL"};
    adiantamentos.open();
    ordens.open();
    // Counted after the opening, so that only messages of the linking are measured.
    size_t antes = ui.messages().size();
    w->VinculaAdiantamentosOrdemCompra(adiantamentos, ordens, 1500.5, Value(1));
    ASSERT_EQ(ui.messages().size(), antes + 1);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Adiantamento gerado a partir da Ordem de Compra 2024/5 incluído "
                                      "automaticamente.\rTítulo: AD-5 Valor Compensado: 120,00");
    // Lists every title tied to the invoice, so a wrongly linked 206 would show up in the text.
    EXPECT_EQ(texto("SELECT LISTAGG(SEQUENCIAL_TITULO_PAGAR, ',') FROM KALDO_FIN.TITULO_PAGAR "
                    "WHERE SEQUENCIAL_NOTA_ENTRADA = 1"),
              "205");
    // The dataset is the caller's, so it must come back without a filter.
    EXPECT_FALSE(adiantamentos.filtered());
}

// ---- Expense contract ------------------------------------------------------------------

namespace {

// Starts each test with the window already open on invoice 1, which is bound to contract 12 and
// its instalment 120. Tests therefore change the record in the window, not the invoice row.
class Contrato : public Titulos {
protected:
    // Supplier 501's contracts: 10 (instalment 100 free, 101 settled), 11 (its instalment bound
    // to invoice 2), 12 (its instalment bound to this invoice); 13 of another supplier.
    void SetUp() override {
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = 1");
        exec("INSERT INTO KALDO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO) VALUES (1, 'SERVICOS')");
        exec("INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO, ID_TIPO_CONTRATO) VALUES "
             "(10, 501, 'LIMPEZA', 1), (11, 501, 'VIGILANCIA', 1), (12, 501, 'MANUTENCAO', 1), (13, 502, 'ALUGUEL', 1)");
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, ID_CONTRATO, NUMERO_TITULO, DATA_VENCIMENTO, "
             "VALOR, DATA_BAIXA) VALUES "
             "(100, 10, 'L-1', TO_DATE('2024-07-15', 'YYYY-MM-DD'), 300, NULL), "
             "(101, 10, 'L-2', TO_DATE('2024-05-15', 'YYYY-MM-DD'), 300, TO_DATE('2024-05-15', 'YYYY-MM-DD')), "
             "(110, 11, 'V-1', TO_DATE('2024-07-15', 'YYYY-MM-DD'), 500, NULL), "
             "(120, 12, 'M-1', TO_DATE('2024-07-20', 'YYYY-MM-DD'), 700, NULL), "
             "(130, 13, 'A-1', TO_DATE('2024-07-20', 'YYYY-MM-DD'), 900, NULL)");
        // Instalment 120 belongs to contract 12, so the invoice's two references agree.
        notaComItem("A", 100, ", ID_CONTRATO, SEQUENCIAL_TITULO_PAGAR", ", 12, 120");
        // Invoice 2 takes 110, the only instalment of contract 11, which leaves that contract with
        // nothing free.
        nota(2, 102, "F", "2024-06-10", ", SEQUENCIAL_TITULO_PAGAR", ", 110");
        // Must stay last: the window has to find the contracts, the instalments and both invoices
        // in place.
        abre();
    }
    // The rows the lookup offers (first column), choosing `escolha` when given.
    std::vector<std::string> pesquisa(void (TF_Nota_Entrada_Detalhe_Novo::*botao)(), const std::string& escolha = {}) {
        std::vector<std::string> vistos;
        // The lookup is modal, so the button's click does not return until the form closes. The
        // handler that searches, reads and chooses must be registered before the click.
        ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& f) {
            f.B_Localiza->click();
            for (f.Query->first(); !f.Query->eof(); f.Query->next()) vistos.push_back(f.Query->fields().at(0)->asString());
            // locate also puts the cursor on the row that OK takes. A choice that is not offered
            // cancels the lookup instead of taking some other row.
            if (!escolha.empty() && f.Query->locate(f.Query->fields().at(0)->fieldName(), Value(escolha)))
                f.B_OK->click();
            else
                f.B_Cancela->click();
        });
        (w.get()->*botao)();
        return vistos;
    }
    std::string campo(const char* nome) { return registro().fieldByName(nome).asString(); }
};

} // namespace

TEST_F(Contrato, OnlyTheSuppliersContractsWithFreeInstalmentsAreOfferedAndThisInvoicesInstalmentCounts) {
    // 10 is offered for its free instalment 100, and 12 because 120 is bound to this same invoice.
    // 11 is out since invoice 2 holds its instalment, and 13 belongs to supplier 502.
    EXPECT_EQ(pesquisa(&TF_Nota_Entrada_Detalhe_Novo::btnContratoClick, "10"), (std::vector<std::string>{"10", "12"}));
    EXPECT_EQ(campo("ID_CONTRATO"), "10");
    EXPECT_EQ(campo("DESCRICAO_CONTRATO"), "LIMPEZA");
    // The invoice came with instalment 120 of contract 12, which has no place under contract 10.
    registro().fieldByName("SEQUENCIAL_TITULO_PAGAR").clear();
    // Contract 10 also has 101, but it is settled and so not offered.
    EXPECT_EQ(pesquisa(&TF_Nota_Entrada_Detalhe_Novo::btnParcelaClick, "100"), (std::vector<std::string>{"100"}));
    EXPECT_EQ(campo("SEQUENCIAL_TITULO_PAGAR") + " " + campo("NUMERO_TITULO") + " " + campo("VALOR_TITULO"), "100 L-1 300");
    EXPECT_EQ(registro().fieldByName("VENCIMENTO_PARCELA").asDateTime().value, rtl::DateTime::encode(2024, 7, 15).value);
}

TEST_F(Contrato, AnUnknownInstalmentNumberKeepsThePreviousValueAndDueDate) {
    w->edtParcelaExit();   // the invoice's own instalment 120
    EXPECT_EQ(campo("NUMERO_TITULO") + " " + campo("VALOR_TITULO"), "M-1 700");
    // Without the key, the typed number is all that can identify the instalment.
    registro().fieldByName("SEQUENCIAL_TITULO_PAGAR").clear();
    registro().fieldByName("NUMERO_TITULO").setString("M-9");
    w->edtParcelaExit();
    // No instalment is numbered M-9: the typed number stays, while the 700 and the due date of 20
    // July are still those of M-1.
    EXPECT_EQ(campo("NUMERO_TITULO") + " " + campo("VALOR_TITULO"), "M-9 700");
    EXPECT_EQ(registro().fieldByName("VENCIMENTO_PARCELA").asDateTime().value, rtl::DateTime::encode(2024, 7, 20).value);
    // A blank number, unlike an unknown one, does clear the value and the key.
    registro().fieldByName("NUMERO_TITULO").clear();
    w->edtParcelaExit();
    EXPECT_TRUE(registro().fieldByName("VALOR_TITULO").isNull());
    EXPECT_TRUE(registro().fieldByName("SEQUENCIAL_TITULO_PAGAR").isNull());
}

TEST_F(Contrato, AnInstalmentNumberGivenTwiceTakesTheEarliestDueDate) {
    // A second M-1 in contract 12, due a month after the first and worth 800 instead of 700, so
    // the value tells which one was taken.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, ID_CONTRATO, NUMERO_TITULO, DATA_VENCIMENTO, "
         "VALOR) VALUES (121, 12, 'M-1', TO_DATE('2024-08-20', 'YYYY-MM-DD'), 800)");
    registro().fieldByName("SEQUENCIAL_TITULO_PAGAR").clear();
    registro().fieldByName("NUMERO_TITULO").setString("M-1");
    w->edtParcelaExit();
    EXPECT_EQ(campo("VALOR_TITULO"), "700");
    EXPECT_EQ(registro().fieldByName("VENCIMENTO_PARCELA").asDateTime().value, rtl::DateTime::encode(2024, 7, 20).value);
}

TEST_F(Contrato, LookupsAndExitsNeedTheSupplierAndTheContract) {
    registro().fieldByName("ID_CONTRATO").clear();
    // A refusal has two parts, the message and then the Abort that stops the action, and both are
    // checked.
    EXPECT_THROW(w->btnParcelaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o contrato antes de pesquisar a parcela!");
    registro().fieldByName("NUMERO_TITULO").setString("M-1");
    EXPECT_THROW(w->edtParcelaExit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o contrato!");
    // A refused exit also blanks what was typed, so a number without a contract does not stay in
    // the record.
    EXPECT_TRUE(registro().fieldByName("NUMERO_TITULO").isNull());
    // The contract is put back so that the supplier is the only thing missing in the next check.
    registro().fieldByName("ID_CONTRATO").setInteger(12);
    registro().fieldByName("CODIGO_FORNECEDOR").clear();
    EXPECT_THROW(w->edtContratoExit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É necessário informar o fornecedor!");
    EXPECT_TRUE(registro().fieldByName("ID_CONTRATO").isNull());
}

TEST_F(Contrato, TheInstalmentMayNotFallDueBeforeTheEntry) {
    const std::string msg = "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela "
                            "do título do contrato!";
    // The entry is on 2024-06-10. The day before it is refused, the same day is accepted, and a
    // blank due date is refused with the same message.
    struct Case {
        const char* vencimento;
        bool recusa;
    } cases[] = {{nullptr, true}, {"2024-06-09", true}, {"2024-06-10", false}, {"2024-07-01", false}};
    for (const Case& c : cases) {
        data::Field& f = registro().fieldByName("VENCIMENTO_PARCELA");
        // Month and day are cut from the text and the year is fixed at 2024: "2024-06-09" gives 6
        // and 9. A null pointer stands for a blank due date.
        if (c.vencimento)
            f.setValue(Value(rtl::DateTime::encode(2024, std::stoi(std::string(c.vencimento).substr(5, 2)),
                                                   std::stoi(std::string(c.vencimento).substr(8, 2)))));
        else
            f.clear();
        if (c.recusa) {
            // The blank case has no text to print, so "vazio" is written in place of the null
            // pointer.
            EXPECT_THROW(w->edtDataVencimentoExit(), rtl::Abort) << (c.vencimento ? c.vencimento : "vazio");
            EXPECT_EQ(ui.lastMessage()->text, msg);
        } else {
            EXPECT_NO_THROW(w->edtDataVencimentoExit()) << c.vencimento;
        }
    }
}
