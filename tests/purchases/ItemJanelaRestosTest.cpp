// The purchase-invoice item window: the referenced-invoice condition on the distribution
// accounts, the retained ICMS ST format, the rule viewer and the reception warehouse check.
#include "database/Rotina.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "tests/purchases/ItemEntradaFixture.h"

namespace {

// Drives the real item window against an in-memory database with scripted dialogs, so checks read
// the window's controls, the open item dataset or the tables. The constructor seeds a country and
// one stored item, and derived fixtures add the rows their subject needs. A test normally changes
// rows first, because showing the window already applies them, and then hands its steps to
// naJanela. Tests that need rules, hooks or a changed invoice call janelaItem themselves and
// register the modal handler before Abre.
class ItemRestos : public ItemEntrada {
protected:
    ItemRestos() {
        exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        exec("UPDATE KALDO_FIS.EMPRESA SET ID_PAIS = 55 WHERE CODIGO_EMPRESA = 1");
        // The two arguments multiply to 1,000, the untouched goods value that the PIS and COFINS
        // tests below start from.
        itemGravado(10, 100);
    }
    // Opens the saved item, runs `passos` in the shown window and leaves without saving.
    void naJanela(const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&)>& passos,
                  const std::string& situacao = "A") {
        auto& j = janelaItem(situacao);
        // The handler has to be registered before Abre, because the window runs modally inside
        // that call and nothing after it executes until the window has closed.
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            passos(t);
            // Answering No discards what passos changed, so a test can edit fields freely without
            // the values reaching the item's row.
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        // Guards against an empty pass: if the window had never opened, the expectations inside
        // passos would simply not run.
        EXPECT_TRUE(ui.scriptDone());
    }
    // The invoice's referenced-invoice indicator as the database gives it.
    void indicador(int valor) {
        // Tests call this repeatedly, even while a window is open, and rely on the latest
        // registration being the one that answers. The lambda copies valor because it outlives
        // this call.
        mem.session().addRoutine(standin::routine("KALDO_MAT.PKG_NOTA_ENTRADA.VERIFICANOTAREFERENCIADA",
                                                  {{"P_SEQUENCIAL_NOTA_ENTRADA", data::ParamDir::In}}, true,
                                                  [valor](sqlite::RoutineCall&) { return Value(valor); }));
    }
};

// Accounts 10 (empenho 3101), 11 (3102), 12 (3103) of company 1; the material's group (1, 2)
// has the stock account 11 and the stock expense account 12 for company 1, and 13 for its head
// company 9; a related invoice 2 distributed to account 10.
class ContasReferenciadas : public ItemRestos {
protected:
    // Sets up one account for each way of being admitted: 10 through the related invoice, 12
    // through the group of material 7, 13 through the same group in the head company, and 11 as
    // the stock account that must not slip in. Only material 7 is put into the group here, which
    // the check with material 8 depends on.
    ContasReferenciadas() {
        exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 1, CODIGO_GRUPO = 2 WHERE CODIGO_MATERIAL = 7");
        exec("INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES (1, 2, 'EMBALAGENS')");
        exec("INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE, "
             "CONTA_DESPESA_ESTOQUE) VALUES (1, 1, 2, 11, 12)");
        exec("INSERT INTO KALDO_MAT.GRUPO_CONTA_CONTABIL (CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, CONTA_ESTOQUE, "
             "CONTA_DESPESA_ESTOQUE) VALUES (9, 1, 2, 11, 13)");
        // This row makes company 9 the head of company 1; without it the group row of company 9
        // could not be reached and account 13 would not appear in the wider searches.
        exec("INSERT INTO KALDO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (9, 1)");
        // Invoice 1 points to invoice 2, and the cost row that follows puts account 10 on invoice
        // 2. Indicator 1 finds its single account through these two rows.
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, "
             "NOTA_ENTRADA_RELACIONADA) VALUES (1, 1, 2)");
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_CONTA_CONTABIL, VALOR) VALUES (1, 2, 10, 50)");
        exec("INSERT INTO KALDO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (1, 'DESPESAS', 'D')");
        // The empenho code is 3091 plus the account code, so account 10 gets 3101 and account 13
        // gets 3104, and CONTA holds the same number. Account 13 is the one that belongs to
        // company 9.
        for (int c : {10, 11, 12, 13}) {
            exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
                 "CODIGO_GRUPO_EMPENHO, CODIGO_CONTA_CONTABIL) VALUES (:e, 'CONTA', 1, 1, 1, :c)",
                 binds({{"e", Value(3091 + c)}, {"c", Value(c)}}));
            exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
                 "POSSUI_CENTRO_CUSTO, ATIVA, CODIGO_GRUPO_EMPENHO) VALUES (:c, :e, 'CONTA', :emp, 0, 1, 1)",
                 binds({{"c", Value(c)}, {"e", Value(3091 + c)}, {"emp", Value(c == 13 ? 9 : 1)}}));
        }
    }
};

} // namespace

// Indicators 0 and 3 leave the accounts unrestricted, 1 keeps those of the related invoice, and 2
// keeps the stock expense account of the material's group. The head company flag matters only
// under 2, where it adds account 13 to account 12.
TEST_F(ContasReferenciadas, IndicatorRestrictsTheAccountsOfTheItemsDistribution) {
    struct Caso {
        int indicador;
        bool ouMatriz;   // the searches also take the head company's stock expense account
        const char* contas;
    } casos[] = {
        {0, false, "10 11 12 13"},
        {3, true, "10 11 12 13"},
        {1, false, "10"},
        {2, false, "12"},   // the stock expense account, not the stock account
        {2, true, "12 13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indicador);
        indicador(c.indicador);
        // The helper returns a condition to be appended, hence the neutral WHERE 1 = 1 in front of
        // it. The ordering makes the joined result comparable as one string, such as "12 13".
        std::string sql = "SELECT CC.CODIGO_CONTA_CONTABIL FROM KALDO_FIS.CONTA_CONTABIL CC WHERE 1 = 1" +
                          purchases::RestricaoReferenciadaItem("CC.CODIGO_CONTA_CONTABIL", c.ouMatriz) +
                          " ORDER BY 1";
        // The second argument is the material. It is 7 here, whose group has accounts, and 8 in
        // the last check, whose group has none.
        auto parametros = purchases::ParametrosReferenciada(Value(1), Value(7), Value(1));
        data::Query q;
        q.sql = {sql};
        // Names and values both come from the helper, so this also proves that its parameter list
        // fits the placeholders of the condition it is used with.
        for (const auto& [nome, valor] : parametros) q.paramByName(nome).setValue(valor);
        q.open();
        std::string r;
        for (q.first(); !q.eof(); q.next()) r += (r.empty() ? "" : " ") + q.fields()[0]->asString();
        EXPECT_EQ(r, c.contas);
    }
    // another material of the invoice does not bring its group's account
    indicador(2);
    auto outro = purchases::ParametrosReferenciada(Value(1), Value(8), Value(1));
    data::Query q;
    // COUNT returns one row even when no account matches, so N can be read without testing for an
    // empty result.
    q.sql = {"SELECT COUNT(*) N FROM KALDO_FIS.CONTA_CONTABIL CC WHERE 1 = 1" +
             purchases::RestricaoReferenciadaItem("CC.CODIGO_CONTA_CONTABIL", false)};
    for (const auto& [nome, valor] : outro) q.paramByName(nome).setValue(valor);
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
}

// The account lookup also offers the head company's group account; the other uses do not.
TEST_F(ContasReferenciadas, InvoiceDistributionTakesTheStockExpenseAccountOfItsItemsGroups) {
    // One fragment serves both uses. Without the head company only account 12 is found; with it,
    // account 13 joins through the group row of company 9.
    for (bool comMatriz : {false, true}) {
        SCOPED_TRACE(comMatriz);
        data::Query q;
        q.sql = {"SELECT CC.CODIGO_CONTA_CONTABIL FROM KALDO_FIS.CONTA_CONTABIL CC WHERE 1 = 1" +
                 purchases::RestricaoNotaReferenciadaSql("CC", comMatriz) + " ORDER BY 1"};
        // The indicator is bound directly as a parameter here, so this condition does not depend
        // on the routine that indicador registers.
        q.paramByName("REFERENCIADA").setValue(Value(2));
        q.paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(Value(1));
        q.paramByName("EMPRESA").setValue(Value(1));
        q.open();
        std::vector<std::int64_t> contas;
        for (q.first(); !q.eof(); q.next()) contas.push_back(q.fields()[0]->asInteger());
        const std::vector<std::int64_t> esperadas = comMatriz ? std::vector<std::int64_t>{12, 13} : std::vector<std::int64_t>{12};
        EXPECT_EQ(contas, esperadas);
    }
}

// Types empenho codes into the distribution line's window while the indicator changes underneath
// it. Under 1, code 3102 (account 11) is refused and 3101 (account 10) taken. Under 2, code 3104
// (account 13) is refused because this check leaves the head company out, and 3103 (account 12) is
// taken. Under 0 even 3104 passes.
TEST_F(ContasReferenciadas, LineEmpenhoCheckRefusesAnAccountOutsideTheReferencedOnes) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1");
    exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 1000");
    const std::string recusa = "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
                               "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!";
    struct Caso {
        int indicador;
        const char* recusada;   // nullptr: none of the typed ones
        const char* aceita;
    } casos[] = {{1, "3102", "3101"}, {2, "3104", "3103"}, {0, nullptr, "3104"}};
    using Detalhe = TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The line window opens from inside the item window, so its handler is nested and
        // registered before the click that opens it.
        ui.onModal<Detalhe>([&](Detalhe& d) {
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.indicador);
                // Changing the indicator with both windows open requires the check to ask for it
                // again on each exit; a value remembered from the show would fail the second case.
                indicador(c.indicador);
                if (c.recusada) {
                    // The answer is queued before the exit because the message appears while the
                    // exit handler is running, ahead of the Abort that keeps the user in the
                    // field.
                    ui.answerNext(recusa, ui::Result_OK);
                    d.DBEdit2->setFocus();
                    d.DBEdit2->setText(c.recusada);
                    EXPECT_THROW(d.DBEdit2->exit(), rtl::Abort);
                }
                digita(d.DBEdit2, c.aceita);
                // The four accounts share the description CONTA, so this shows that the code found
                // a row, not which row it found.
                EXPECT_EQ(d.DBTextEmpenho->text(), "CONTA");
            }
            ui.answerWhen("Dados alterados", ui::Result_No);
            d.B_SairClick();
        });
        t.tela().b_add_obj_custo_empenho->userClick();
    });
}

namespace {

// The item's ICMS code with ST credit ('010') or without ('000').
class FormatoST : public ItemRestos {
protected:
    // Stores the item with both the credited and the retained ST values filled in. Whichever side
    // a situation has to clear, there is a non-zero value to see disappear, and the values of the
    // other side show whether too much was cleared.
    FormatoST() {
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
             "SUBSTITUICAO_TRIBUTARIA) VALUES ('000', 'TRIBUTADA', 1, 0)");
        exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO, "
             "SUBSTITUICAO_TRIBUTARIA) VALUES ('010', 'COM ST', 1, 1)");
        exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', ICMS = 18, "
             "BASE_CALCULO_ICMS_ST = 900, ALIQUOTA_ICMS_ST = 12, ALIQUOTA_REDUCAO_ICMS_ST = 5, VALOR_ICMS_ST = 40, "
             "FORMATO_ICMS_ST_RETIDO = 1, BASE_CALCULO_ICMS_ST_RETIDO = 800, ALIQUOTA_ICMS_ST_RETIDO = 17, "
             "ALIQUOTA_RED_ICMS_ST_RETIDO = 3, VALOR_ICMS_ST_RETIDO = 30");
    }
    // Both flags count because the window closes controls in two ways: a closed invoice makes the
    // format combo read-only, while a situation with ST credit disables it.
    static bool ligado(ui::Control* c) { return c->enabled() && !c->readOnly(); }
};

} // namespace

TEST_F(FormatoST, FormatListStartsWithAnEmptyRowAndFollowsTheView) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto itens = t.tela().DBLCBFormatoICMSST->listItems();
        // An ASSERT rather than an EXPECT, because the lines after it index the list and must not
        // run on a shorter one.
        ASSERT_EQ(itens.size(), 3u);
        // The empty row carries a null key, not zero, so choosing it stores null in the format
        // field. The next test clears the format through this row.
        EXPECT_TRUE(itens[0].first.isNull());
        EXPECT_EQ(itens[0].second, "");
        EXPECT_EQ(data::valueAsInteger(itens[1].first), 1);
        EXPECT_EQ(data::valueAsInteger(itens[2].first), 2);
        EXPECT_FALSE(t.tela().DBLCBFormatoICMSST->readOnly());
    });
}

TEST_F(FormatoST, SituationWithoutCreditOpensTheRetainedEditsByTheFormat) {
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& w = t.tela();
        // the show applied '000': ST without credit, format 1
        EXPECT_FALSE(w.gbAproveitamentoICMSST->enabled());
        EXPECT_FALSE(ligado(w.DbEdtBaseAproveitamentoICMSST));
        EXPECT_TRUE(ligado(w.DBLCBFormatoICMSST));
        for (ui::DbEdit* e : {w.DbEdtBaseSAproveitamentoICMSST, w.DbEdtAliquotaSAproveitamentoICMSST,
                              w.DbEdtAliquotaRedSAproveitamentoICMSST, w.DbEdtValorSAproveitamentoICMSST})
            EXPECT_TRUE(ligado(e)) << e->name();
        // The stored 900, 12 and 5 belong to ST with credit, which situation '000' does not have,
        // so the show resets them to zero.
        for (const char* c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"})
            EXPECT_EQ(campo(c).asFloat(), 0) << c;
        EXPECT_EQ(campo("VALOR_ICMS_ST").asFloat(), 40);   // a retained value keeps it
        // the empty format closes the four edits; the close-up recomputes the totals
        ASSERT_TRUE(w.DBLCBFormatoICMSST->select(0));
        EXPECT_TRUE(campo("FORMATO_ICMS_ST_RETIDO").isNull());
        for (ui::DbEdit* e : {w.DbEdtBaseSAproveitamentoICMSST, w.DbEdtAliquotaSAproveitamentoICMSST,
                              w.DbEdtAliquotaRedSAproveitamentoICMSST, w.DbEdtValorSAproveitamentoICMSST})
            EXPECT_FALSE(ligado(e)) << e->name();
        // format 2 with no retained value zeroes the ST value
        campo("VALOR_ICMS_ST_RETIDO").setFloat(0);
        ASSERT_TRUE(w.DBLCBFormatoICMSST->select(2));
        EXPECT_EQ(campo("FORMATO_ICMS_ST_RETIDO").asInteger(), 2);
        EXPECT_TRUE(ligado(w.DbEdtBaseSAproveitamentoICMSST));
        EXPECT_EQ(campo("VALOR_ICMS_ST").asFloat(), 0);
    });
}

TEST_F(FormatoST, SituationWithCreditClearsTheRetainedFormatAndItsValues) {
    // The situation is changed in the table before the window opens, because it is the show that
    // applies it and sets the group boxes.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '010'");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& w = t.tela();
        EXPECT_TRUE(w.gbAproveitamentoICMSST->enabled());
        for (ui::DbEdit* e : {w.DbEdtBaseAproveitamentoICMSST, w.DbEdtValorAproveitamentoICMSST,
                              w.DbEdtAliquotaAproveitamentoICMSST, w.DbEdtAliquotaRedAproveitamentoICMSST})
            EXPECT_TRUE(ligado(e)) << e->name();
        EXPECT_FALSE(w.gbSAproveitamentoICMSST->enabled());
        EXPECT_FALSE(w.DBLCBFormatoICMSST->enabled());
        EXPECT_FALSE(ligado(w.DbEdtValorSAproveitamentoICMSST));
        EXPECT_TRUE(campo("FORMATO_ICMS_ST_RETIDO").isNull());
        // The reverse of the '000' case: now the retained 800, 17 and 3 are reset, while the
        // credited rate of 12 survives.
        for (const char* c : {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"})
            EXPECT_EQ(campo(c).asFloat(), 0) << c;
        EXPECT_EQ(campo("ALIQUOTA_ICMS_ST").asFloat(), 12);   // the credited ST stays
    });
}

TEST_F(FormatoST, ClosedInvoiceLeavesTheFormatReadOnly) {
    // The same combo is writable under situation "A", so the lock comes from the invoice's
    // situation and not from the item's tax code.
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) { EXPECT_TRUE(t.tela().DBLCBFormatoICMSST->readOnly()); },
             "F");
}

// Enters the material so that the automatic tax rules run, once with a rule that names format 2
// and once with a rule that leaves it empty. A named format is written to the item, disables the
// combo and opens the retained edits. An empty one leaves the combo free and those edits closed.
TEST_F(FormatoST, RuleWithAFormatAppliesItAndLocksTheCombo) {
    codigosRegraIcms();
    // The start date lies before the invoice's issue date of 10/06/2024, which places the item in
    // the period of the automatic rules.
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    // With the stored format removed, format 2 can only have come from the rule. With the retained
    // value at zero, the ST value must fall from 40 to 0 once that format is applied.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET FORMATO_ICMS_ST_RETIDO = NULL, VALOR_ICMS_ST_RETIDO = 0");
    struct Caso {
        const char* formato;
        bool travado;
    } casos[] = {{"2", true}, {"", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formato);
        RegrasImpostoEntrada regras;
        regras.icms = [&](int, const std::string&, const std::string&, int, int, int, rtl::DateTime) {
            TRetornaRegra r = regraIcms();
            // Slot 25 carries the retained ST format. The rest of the rule stays as regraIcms
            // builds it, so the two passes differ in this value alone.
            r[25] = Value(std::string(c.formato));
            return r;
        };
        // IPI and PIS/COFINS rules without codes: no tax exit recomputes (and so frees) the ST tab after
        regras.ipi = [](int, int, int, rtl::DateTime) {
            TRetornaRegra r(14, Value());
            r[0] = Value(21);
            return r;
        };
        regras.pisCofins = [](int, int, int, int, rtl::DateTime) {
            TRetornaRegra r(19, Value());
            r[0] = Value(31);
            return r;
        };
        auto& j = janelaItem("A", regras);
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // The item already has material 7; leaving the field after typing it again is what
            // makes the window look up the rules.
            t.tela().DBEdit1->setText("7");
            t.tela().DBEdit1->exit();
            EXPECT_EQ(campo("FORMATO_ICMS_ST_RETIDO").asString(), c.formato);
            EXPECT_EQ(t.tela().DBLCBFormatoICMSST->enabled(), !c.travado);
            // the close-up applied the format: its edits open, the ST value follows the empty retained one
            EXPECT_EQ(ligado(t.tela().DbEdtBaseSAproveitamentoICMSST), c.travado);
            if (c.travado) { EXPECT_EQ(campo("VALOR_ICMS_ST").asFloat(), 0); }
            ui.answerNext("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        EXPECT_TRUE(ui.scriptDone());
        // Clears the state of this pass before janelaItem sets up the window again, so that
        // nothing applied by the first rule is still there when the second is tried.
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

TEST_F(ItemRestos, RuleViewerShowsTheItemsThreeRules) {
    // Three different numbers, so that a viewer receiving the ids in the wrong order would be
    // noticed.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET ID_PARAMETRO_IMP_ENT_ICMS = 11, ID_PARAMETRO_IMP_ENT_IPI = 12, "
         "ID_PARAMETRO_IMP_ENT_PISCOFINS = 13");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        // The global form pointer and the window's own member must be the same object, otherwise
        // the click could show a different viewer from the one the window filled.
        ASSERT_EQ(F_Nota_Entrada_Detalhe_Item_RegrasImposto, t.F_RegrasImposto);
        // The id checks sit inside the modal handler and would be skipped silently if the viewer
        // never opened; this flag makes that a failure.
        bool mostrou = false;
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>([&](TF_Nota_Entrada_Detalhe_Item_RegrasImposto& v) {
            mostrou = true;
            EXPECT_EQ(v.vID_ParametroICMS, 11);
            EXPECT_EQ(v.vID_ParametroIPI, 12);
            EXPECT_EQ(v.vID_ParametroPISCOFINS, 13);
            v.close();
        });
        t.tela().btnVisualizaRegrasImpostos->click();
        EXPECT_TRUE(mostrou);
        for (const std::string& m : ui.messageTexts()) EXPECT_EQ(m.find("ainda não está disponível"), std::string::npos);
    });
}

namespace {

// Receptions of the invoice's warehouses: item 5 (material 7) sits in warehouse 3.
class RecepcaoAlmoxarifado : public ItemRestos {
protected:
    // Warehouse 4 needs its description because the divergence message quotes it, and reception 70
    // is the header that the rows added by recepcao refer to.
    RecepcaoAlmoxarifado() {
        exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (4, 'CAMARA', 1)");
        exec("INSERT INTO KALDO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA) VALUES (70, 1)");
    }
    // The id is the row's key, so calls that leave earlier rows in place must pass a new one.
    void recepcao(int id, int almoxarifado) {
        exec("INSERT INTO KALDO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO, "
             "CODIGO_ALMOXARIFADO) VALUES (:i, 70, :a)",
             binds({{"i", Value(id)}, {"a", Value(almoxarifado)}}));
    }
};

} // namespace

// The cases build on each other's rows, so their order is part of the test. In the third, item 6
// has the same material as item 5 but sits in received warehouse 4, which conflicts with warehouse
// 3. The fourth only gives item 6 another material; the reception in warehouse 4 remains, yet the
// conflict is gone.
TEST_F(RecepcaoAlmoxarifado, ItemWarehouseMustAgreeWithTheFirstReceptionOfItsMaterial) {
    const std::string divergente =
        "O Almoxarifado: 3 - INSUMOS está Divergente do Almoxarifado 4 - CAMARA Informado nos Itens da Nota: 101 "
        "Série: 1 Emitida Dia: 10/06/2024 Por Favor, Verifique o Almoxarifado!";
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool aceita;
    } casos[] = {
        {"no reception rows", [] {}, true},
        {"reception in the item's warehouse", [&] { recepcao(1, 3); }, true},
        {"another item of the material in a received warehouse",
         [&] {
             // Removes the matching reception in warehouse 3 left by the previous case, so that
             // warehouse 4 is the only one received.
             exec("DELETE FROM KALDO_VEN.ITEM_RECEPCAO_PRODUTO");
             exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                  "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (6, 1, 7, 4)");
             recepcao(2, 4);
         },
         false},
        {"that item of another material", [&] { exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_MATERIAL = 8 "
                                                      "WHERE SEQUENCIAL_ITEM_ENTRADA = 6"); },
         true},
    };
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            c.prepara();
            // Drops the messages of earlier cases, so the count below covers this call alone: none
            // when accepted, exactly one when refused.
            ui.clearRecords();
            if (!c.aceita) ui.answerNext(divergente, ui::Result_OK);
            EXPECT_EQ(t.ValidaNotaAlmoxarifado(), c.aceita);
            EXPECT_EQ(ui.messages().size(), c.aceita ? 0u : 1u);
        }
    });
}

// Repeats the conflicting rows of the previous test and tries to add a distribution line. The
// check has to stop the action before a line exists, both in the window's dataset and, after
// closing, in the table.
TEST_F(RecepcaoAlmoxarifado, DivergentReceptionAddsNoDistributionLine) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 1000");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO) VALUES (6, 1, 7, 4)");
    recepcao(2, 4);
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.answerNext("está Divergente do Almoxarifado", ui::Result_OK);
        // The handler is called directly so that its Abort reaches the test, which shows that the
        // refusal ends the whole action and not just the message.
        EXPECT_THROW(t.b_add_obj_custo_empenhoClick(), rtl::Abort);
        EXPECT_EQ(t.tela().Q_Objeto_Custo_Empenho->recordCount(), 0);
    });
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
}

// The purchase quantity is 3. Location sums of 2 and 4 differ and raise the question, 3 agrees,
// and an item without location rows is not asked about even though its sum of 0 differs as well.
TEST_F(ItemRestos, LocationSumOtherThanThePurchaseQuantityAsksBeforeClosing) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, OPERACAO_CONTROLE_PATRIMONIAL = 'A'");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE_CONVERSAO = 3, CODIGO_EMPRESA = 1");
    const std::string pergunta = "A soma das quantidades informada na aba Patrimônio->Localização->Objeto Custo "
                                 "deverá ser igual a quantidade Compra do Item da Nota! Deseja continuar?";
    struct Caso {
        int soma;   // of the location rows; 0: no rows
        bool pergunta;
    } casos[] = {{2, true}, {4, true}, {3, false}, {0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.soma);
        // Each pass inserts its row with the same id 1, so the previous row has to go first.
        exec("DELETE FROM KALDO_FIS.LOCALIZACAO_BEM");
        if (c.soma)
            exec("INSERT INTO KALDO_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA, "
                 "CODIGO_OBJETO_CUSTO, QUANTIDADE) VALUES (1, 5, 60, :q)",
                 binds({{"q", Value(c.soma)}}));
        naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            ui.clearRecords();
            if (c.pergunta) ui.answerNext(pergunta, ui::Result_No);   // No keeps the window open
            // Starts as Free, so a result of None can only have been set by FormClose. Calling the
            // handler directly tests the decision while the window stays open for further steps.
            ui::CloseAction acao = ui::CloseAction::Free;
            t.FormClose(acao);
            EXPECT_EQ(acao, c.pergunta ? ui::CloseAction::None : ui::CloseAction::Free);
            int perguntas = 0;
            // Counts only messages with exactly this text, so other questions on closing do not
            // disturb the result.
            for (const std::string& m : ui.messageTexts()) perguntas += m == pergunta;
            EXPECT_EQ(perguntas, c.pergunta ? 1 : 0);
            // naJanela closes the window after these steps and the sums still differ, so the same
            // question comes again and needs a Yes to let it go.
            if (c.pergunta) ui.answerNext(pergunta, ui::Result_Yes);   // Yes goes on closing
        });
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

// Declining to save does not by itself allow closing: the stored item's distribution is still
// checked. If the check fails, the window stays open with its edits; if it passes, the edits are
// dropped and the window may close.
TEST_F(ItemRestos, DiscardedChangesOfAStoredItemStillNeedItsDistributionToAddUp) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1");
    struct Caso {
        bool confere;
        ui::CloseAction acao;
    } casos[] = {{false, ui::CloseAction::None}, {true, ui::CloseAction::Free}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.confere);
        auto& j = janelaItem();
        int chamadas = 0;
        // Replaces the distribution check with a fixed answer and counts the calls, so the outcome
        // does not depend on real distribution rows.
        j.verificaRateioItem = [&](data::Dataset&) {
            ++chamadas;
            return c.confere;
        };
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            // An edit is needed so that the window finds changed data and asks about saving.
            campo("VALOR_FRETE").setFloat(12);
            ui.answerNext("Dados alterados", ui::Result_No);
            ui::CloseAction acao = ui::CloseAction::Free;
            t.FormClose(acao);
            EXPECT_EQ(acao, c.acao);
            EXPECT_EQ(chamadas, 1);
            // Only the refused case still has unsaved changes, so it needs a check that passes and
            // a second No before the window can leave. In the other case the changes are already
            // gone and no further answer is queued.
            if (acao == ui::CloseAction::None) {
                EXPECT_EQ(itens->state(), data::DatasetState::Edit);
                EXPECT_EQ(campo("VALOR_FRETE").asFloat(), 12);   // the changes stay
                j.verificaRateioItem = [](data::Dataset&) { return true; };
                ui.answerNext("Dados alterados", ui::Result_No);
            }
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        EXPECT_TRUE(ui.scriptDone());
        // The freight of 12 must not be stored on either path; NVL lets an untouched null count as
        // 0.
        EXPECT_EQ(texto("SELECT NVL(VALOR_FRETE, 0) FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 5"), "0");
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

// Four outgoing invoices go to the same customer and only 300 meets every condition. It has two
// items with the material, so the single record expected in the search also shows that an invoice
// is not listed once for each item.
TEST_F(ItemRestos, RemittanceLookupOffersTheSuppliersStorageRemittancesWithTheMaterial) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET REALIZAR_APONTAMENTO_RET_REM = 1");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, REMESSA_ARMAZENAGEM) "
         "VALUES (70, 'REMESSA ARMAZEM', 1), (71, 'VENDA', 0)");
    // Outgoing invoices name a customer rather than a supplier; the entity 901 on this row is what
    // ties the two together.
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (801, 901)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (60, 7), (61, 8)");
    // 300 qualifies twice over (two items); 301 is a sale; 302 has another material; 303 is cancelled
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO, CODIGO_CLIENTE, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_SAIDA) VALUES (40, 300, 'I', 801, 70, SYSDATE), "
         "(41, 301, 'I', 801, 71, SYSDATE), (42, 302, 'I', 801, 70, SYSDATE), (43, 303, 'C', 801, 70, SYSDATE)");
    exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) "
         "VALUES (1, 40, 60), (2, 40, 60), (3, 41, 60), (4, 42, 61), (5, 43, 60)");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.onModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);
            p.B_OK->click();
        });
        int f3 = 114;
        t.tela().edtNotaRemessa->onKeyDown(f3, {});
        // The pick fills both the invoice number the user sees, 300, and the key of that invoice,
        // 40.
        EXPECT_EQ(campo("NOTA_REMESSA").asString(), "300");
        EXPECT_EQ(campo("SEQUENCIAL_NOTA_SAIDA").asInteger(), 40);
    });
}

// With the injunction, the stated ICMS comes off the base: 1,000 less 100 gives 900. A stated
// 1,500 exceeds the goods value and stops at 0 instead of going to -500. Without the injunction
// the base stays at 1,000. COFINS keeps 1,000 throughout because the company's deduction flag is
// off for it.
TEST_F(ItemRestos, InjunctionSupplierTakesTheStatedIcmsOutOfThePisBase) {
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
         "VALUES ('000', 'TRIBUTADA', 1)");
    exec("UPDATE KALDO_FIS.EMPRESA SET DEDUZ_ICMS_PIS = 1, DEDUZ_ICMS_COFINS = 0 WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', SITUACAO_TRIBUTARIA_PIS = '50', "
         "ALIQUOTA_PERCENTUAL_PIS = 1, ALIQUOTA_PERCENTUAL_COFINS = 10");
    struct Caso {
        int liminar;
        double destacado, basePis, baseCofins;
    } casos[] = {{1, 100, 900, 1000}, {1, 1500, 0, 1000}, {0, 100, 1000, 1000}};
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.destacado);
            // The supplier changes while the window is open, so the calculation must read the
            // injunction at each call and not keep the value from the show.
            exec("UPDATE KALDO_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = :l", binds({{"l", Value(c.liminar)}}));
            campo("VALOR_ICMS_DESTACADO_NFE").setFloat(c.destacado);
            // Only the PIS and COFINS base and values are requested, which keeps this call to the
            // figures under test.
            FlagsVerificaSituacao v;
            v.atualiza_base_pis_cofins = v.atualiza_valor_pis = v.atualiza_valor_cofins = true;
            t.verifica_situacao("000", "00", "50", v);
            EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_PIS").asFloat(), c.basePis);
            EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_COFINS").asFloat(), c.baseCofins);
            EXPECT_DOUBLE_EQ(campo("VALOR_PIS_NFE").asFloat(), c.basePis / 100);   // values on the excepted bases
            EXPECT_DOUBLE_EQ(campo("VALOR_COFINS_NFE").asFloat(), c.baseCofins / 10);
        }
    });
}

TEST_F(ItemRestos, InjunctionBaseLeavesTheDiscountShareOutWhenTheDiscountIsNotConsidered) {
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
         "VALUES ('000', 'TRIBUTADA', 1)");
    exec("UPDATE KALDO_FIS.EMPRESA SET DEDUZ_ICMS_PIS = 1, DEDUZ_ICMS_COFINS = 1 WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', SITUACAO_TRIBUTARIA_PIS = '50', "
         "ALIQUOTA_PERCENTUAL_PIS = 1, ALIQUOTA_PERCENTUAL_COFINS = 10");
    struct Caso {
        int naoConsidera;
        double basePis;
    } casos[] = {{0, 850}, {1, 900}};   // goods 1,000 less the stated ICMS 100, less the share 50 unless left out
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        exec("UPDATE KALDO_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = 1");
        // With the goods total equal to this item's 1,000, the item's share of the invoice
        // discount is all of it: 50 times 1,000 over 1,000.
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 1000, VALOR_SERVICO = 0");
        // The invoice dataset was loaded before the row changed, so it has to be read again before
        // the share is calculated.
        b->Q_Nota_Entrada->refresh();
        t.descontoNota = [] { return 50.0; };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.naoConsidera);
            campo("NAO_CONSIDERA_DESCONTO").setInteger(c.naoConsidera);
            campo("VALOR_ICMS_DESTACADO_NFE").setFloat(100);
            FlagsVerificaSituacao v;
            v.atualiza_base_pis_cofins = v.atualiza_valor_pis = v.atualiza_valor_cofins = true;
            t.verifica_situacao("000", "00", "50", v);
            // The share is recorded on the item in both cases; leaving the discount out affects
            // only the tax bases.
            EXPECT_DOUBLE_EQ(campo("DESCONTO_NOTA").asFloat(), 50);
            EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_PIS").asFloat(), c.basePis);
            EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_COFINS").asFloat(), c.basePis);
        }
    });
}

// Under an imported invoice the first group of edits is read-only, while DBEdit19 and DBEdit15
// stay open either way. The second pass, with the flag at 0, shows that the lock comes from the
// import.
TEST_F(ItemRestos, ImportedInvoiceKeepsCodesAndValuesButTheBoxesAndIpi) {
    struct Caso {
        int importada;
        bool travado;
    } casos[] = {{1, true}, {0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importada);
        auto& j = janelaItem();
        // Changed after janelaItem but before Abre, with a refresh between, so that the show
        // already sees the new flag.
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = :i", binds({{"i", Value(c.importada)}}));
        b->Q_Nota_Entrada->refresh();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& w = t.tela();
            for (ui::DbEdit* e : {w.DBEdit1, w.DBEdit11, w.DBEdit13, w.DBEdit3, w.DBEdit14})
                EXPECT_EQ(e->readOnly(), c.travado) << e->name();
            for (ui::DbEdit* e : {w.DBEdit19, w.DBEdit15}) EXPECT_FALSE(e->readOnly()) << e->name();
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

// Origin "R" marks the returned invoice and "M" serves as the contrast. For a return, lots can be
// neither added nor deleted, but the modify button remains because the expiry date may still be
// entered.
TEST_F(ItemRestos, ReturnedInvoiceLotsOnlyTakeTheirExpiryDate) {
    struct Caso {
        const char* origem;
        bool retorno;
    } casos[] = {{"R", true}, {"M", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem);
        auto& j = janelaItem();
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ORIGEM = :o", binds({{"o", Value(c.origem)}}));
        b->Q_Nota_Entrada->refresh();
        ui.onModal<TF_Nota_Entrada_Detalhe_Item_Novo>([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            auto& w = t.tela();
            EXPECT_EQ(w.b_AdicionaLote->enabled(), !c.retorno);
            EXPECT_EQ(w.b_ExcluiLote->enabled(), !c.retorno);
            EXPECT_TRUE(w.b_ModificaLote->enabled());
            EXPECT_EQ(w.Panel1->enabled(), !c.retorno);
            for (ui::GridColumn* col : w.DBGrid2->view()->columns()) {
                bool chave = col->fieldName == "ID_LOTE_VALIDADE" || col->fieldName == "CODIGO_PRODUTO" ||
                             col->fieldName == "DESCRICAO";
                // The expiry date is writable in both cases. For a return every other column is
                // locked; otherwise only the three identifying columns are, so a column such as
                // the quantity changes with the origin.
                EXPECT_EQ(col->readOnly, col->fieldName != "DATA_VALIDADE" && (c.retorno || chave)) << col->fieldName;
            }
            std::string sql = w.Upd_LoteValidade->modifySql.text();
            // The grid lock is backed by the update statement: it leaves the quantity out exactly
            // when the invoice is a return.
            EXPECT_EQ(sql.find("QUANTIDADE = :QUANTIDADE") == std::string::npos, c.retorno);
            ui.answerWhen("Dados alterados", ui::Result_No);
            t.B_SairClick();
        });
        j.Abre(*itens, false);
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

// Two independent rules meet in the show. The two pauta boxes follow the category's flag whatever
// the situation, so they are visible for "O" with flag 1. The links and the save button need
// situation "A", whatever the flag.
TEST_F(ItemRestos, ShowFollowsTheCategoryAndTheInvoicesSituation) {
    struct Caso {
        const char* situacao;
        int boletim;    // the category asks for occurrence reports
        bool pauta, links;
    } casos[] = {{"A", 1, true, true}, {"A", 0, false, true}, {"F", 0, false, false}, {"O", 1, true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.situacao);
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = :b",
             binds({{"b", Value(c.boletim)}}));
        naJanela(
            [&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
                auto& w = t.tela();
                EXPECT_EQ(w.ckbBaseICMSPauta->visible(), c.pauta);
                EXPECT_EQ(w.ckbBaseICMSSTPauta->visible(), c.pauta);
                // The list type is spelled out because the elements are pointers to different
                // control classes and no common type could be deduced.
                for (ui::Control* l : std::initializer_list<ui::Control*>{w.lblPrevProcessoPrincipal,
                                                                          w.lblPrevProcessoAdicional, t.B_Grava})
                    EXPECT_EQ(l->enabled(), c.links) << l->name();
                EXPECT_FALSE(w.Edt_ValorDiferencialAliquota->enabled());
            },
            c.situacao);
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

// Supplier 501 has a code only for material 7, while material 8 has one from supplier 999.
// Restricting the lookup to the supplier's codes therefore leaves 7 alone, and without the
// restriction both are listed.
TEST_F(ItemRestos, MaterialLookupMarksBlockedMaterialsAndThePickRunsTheExit) {
    exec("INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, "
         "CODIGO_MATERIAL_FORNECEDOR) VALUES (1, 501, 7, 'CX-40'), (2, 999, 8, 'FT-1')");
    struct Caso {
        int fornecedor;        // the configuration's use of the supplier's codes
        const char* materiais;
    } casos[] = {{1, "7"}, {0, "7 8"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fornecedor);
        exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_MATERIAL_FORNECEDOR = :u", binds({{"u", Value(c.fornecedor)}}));
        naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
            ui.onModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                std::string lista;
                ui::GridView* v = p.DBGrid1->view();
                for (p.Query->first(); !p.Query->eof(); p.Query->next()) {
                    lista += (lista.empty() ? "" : " ") + p.Query->fieldByName("Código").asString();
                    bool bloqueado = p.Query->fieldByName("Situação").asString() == "Bloqueado";
                    // recNo counts from 1 and the grid's rows from 0.
                    int linha = p.Query->recNo() - 1;
                    ui::CellDraw d = v->cellStyle(linha, v->column(0));
                    // The focused, selected cell is painted in the highlight colours, so its font
                    // says nothing about blocking.
                    if (!(d.selected && d.focused)) {
                        EXPECT_EQ(d.fontColor, bloqueado ? ui::clRed : ui::clWindowText) << lista;
                    }
                }
                EXPECT_EQ(lista, c.materiais);
                // The loop left the query past its last row, so the cursor must go back to
                // material 7 before OK takes the current record.
                p.Query->locate("Código", Value(7));
                p.B_OK->click();
            });
            t.tela().b_fornecedor->click();
            EXPECT_EQ(campo("CODIGO_MATERIAL").asInteger(), 7);
            EXPECT_EQ(campo("NOME_MATERIAL").asString(), "CAIXA PAPELAO");
        });
        w.reset();
        b.reset();
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
    }
}

// An unknown code brings the message and leaves material 7 in place, with no exception from the
// exit. A known code then replaces the material, its name and the stored supplier code together.
TEST_F(ItemRestos, SuppliersCodeFindsItsMaterialOrIsRefused) {
    exec("INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, "
         "CODIGO_MATERIAL_FORNECEDOR) VALUES (1, 501, 8, 'FT-1')");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        ui.answerNext("Código Material Fornecedor não Cadastrado !", ui::Result_OK);
        t.tela().Edit1->setText("XX-9");
        t.tela().Edit1->exit();
        EXPECT_EQ(campo("CODIGO_MATERIAL").asInteger(), 7);
        t.tela().Edit1->setText("FT-1");
        t.tela().Edit1->exit();
        EXPECT_EQ(campo("CODIGO_MATERIAL").asInteger(), 8);
        EXPECT_EQ(campo("NOME_MATERIAL").asString(), "FITA ADESIVA");
        EXPECT_EQ(campo("CODIGO_MATERIAL_FORNECEDOR").asString(), "FT-1");
    });
}

// The typed IPI value of 1 is released by the check box at the start. Clicking the discount box
// must withdraw that release and calculate again: 10 percent of the goods value 900 is 90.
TEST_F(ItemRestos, LeavingTheDiscountOutOfTheTaxesReleasesTheValuesAndRecomputes) {
    exec("INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
         "VALUES ('000', 'TRIBUTADA', 1)");
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', SITUACAO_TRIBUTARIA_IPI = '00', "
         "IPI = 10, VALOR_DESCONTO_ITEM = 100, VALOR_MERCADORIA = 900, LIBERADO_VALOR_IPI_NFE = 1, VALOR_IPI_NFE = 1");
    naJanela([&](TF_Nota_Entrada_Detalhe_Item_Novo& t) {
        auto& w = t.tela();
        // Confirms the release was loaded from the item; otherwise finding the box unchecked after
        // the click would prove nothing.
        EXPECT_TRUE(w.chkLiberadoIPI->checked());
        w.cbNaoConsideraDesconto->userClick();
        EXPECT_EQ(campo("NAO_CONSIDERA_DESCONTO").asInteger(), 1);
        EXPECT_FALSE(w.chkLiberadoIPI->checked());   // the typed IPI value gives way
        EXPECT_DOUBLE_EQ(campo("VALOR_IPI_NFE").asFloat(), 90);
    });
}
