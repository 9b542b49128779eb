// The purchase-invoice window's header: the entry category's settings, the reloading of the
// lower tabs with the header locks, and the code lookups of the header's fields.
#include "platform/data/Database.h"
#include "platform/ui/OpenWrites.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Fixture shared by the header tests. A test writes its rows first, then calls abre(), then runs
// the window's handlers by hand and compares the controls, the invoice's fields and the messages.
// The order matters because the window reads the rows as it opens. A setting changed afterwards is
// seen only by a handler that reads it again, or after w.reset() and a new abre().
class Cabecalho : public Detalhe {
protected:
    // Looked up through b on each call and not stored, so it follows whatever b points to at that
    // moment. The same goes for t(), which asks w for its screen each time and therefore still
    // works after w has been reset and opened again.
    data::Query& n() { return *b->Q_Nota_Entrada; }
    TelaNotaEntradaDetalhe& t() { return w->tela(); }
    // The change handler is called after the page is set, so it runs with the new page already
    // active. Calling it first would make it work for the page being left.
    void aba(ui::TabSheet* a) {
        t().PageControl1->setActivePage(a);
        w->PageControl1Change();
    }
    int contagem(const std::string& sql) { return std::stoi(texto(sql)); }
    // Invoice 1 of a category that asks for occurrence reports, with a report linked to it.
    void notaComBoletimVinculado() {
    // Both flags are set before the invoice is opened. Report 5 names order 1 and entry invoice 1,
    // and outgoing invoice 8 names the same order, so the three documents meet through
    // SEQUENCIAL_PEDIDO = 1 and SEQUENCIAL_NOTA_ENTRADA = 1. Changing one of these keys breaks the
    // link that the date locks depend on.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1, IMPRIME_NOTA_DEVOLUCAO = 1 "
         "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
         "SEQUENCIAL_NOTA_ENTRADA) VALUES (5, 1, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (8, 880, 1)");
    nota(1, 101, "A", "2024-06-10");
    }
};

} // namespace

// ---- Tab change and header locks --------------------------------------------------------

TEST_F(Cabecalho, EnteringTheFinancialTabGeneratesTheDistributionOnlyFromTheCostingDate) {
    // The cases sit around the boundary of the costing date: with 2024-06-11 nothing is generated,
    // with 2024-06-10 the distribution already is, so the equal day counts as covered. The far
    // earlier date shows that it is a lower limit and not a match on one day.
    struct Caso {
        const char* custo;
        bool gera;
    };
    for (Caso c : {Caso{"2024-06-11", false}, Caso{"2024-06-10", true}, Caso{"2024-01-01", true}}) {
        SCOPED_TRACE(c.custo);
        // Each turn inserts the same keys again, so the rows of the previous turn have to go
        // first. NOTA_ENTRADA_CUSTO is cleared too, or a distribution generated in one turn would
        // be counted in the next.
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.MATERIAL");
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA_CUSTO");
        exec("DELETE FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
        notaComItem("A");
        // Two rows with the same account 3101 and the same cost object 20, worth 60 and 40. The
        // distribution joins them into one line of 60 + 40 = 100, which is why the text expected
        // below is "3101/20=100A" and the record count is 1 and not 2.
        exec("INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (1, 1, 7, 3101, 20, 60), "
             "(2, 1, 7, 3101, 20, 40)");
        exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE(:d, 'YYYY-MM-DD')",
             binds({{"d", Value(c.custo)}}));
        abre();
        aba(t().TabSheetFinanceiro);
        EXPECT_EQ(t().GrCusto->visible(), c.gera);
        // The origin is appended straight after the amount, so the final A in the expected text is
        // ORIGEM. With no rows LISTAGG gives null, which is compared here as empty text.
        EXPECT_EQ(texto("SELECT LISTAGG(CODIGO_EMPENHO || '/' || CODIGO_OBJETO_CUSTO || '=' || VALOR || ORIGEM, ',') "
                        "WITHIN GROUP (ORDER BY 1) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO"),
                  c.gera ? "3101/20=100A" : "");
        EXPECT_EQ(t().Q_DistribuicaoCusto->recordCount(), c.gera ? 1 : 0);
        // abre() leaves the invoice being edited, so the edit is dropped before the window is
        // destroyed. The next turn then builds a new window over its own rows with nothing pending
        // from this one.
        n().cancel();
        w.reset();
    }
}

TEST_F(Cabecalho, TheFinancialTabRunsTheTitleButtonsAndTheWorkflowLocks) {
    notaComItem("A");
    // Has to be set before abre(), since the category's setting decides both the instalment button
    // and which of the two panels shows. With 2 the button ends disabled, Panel36 shows and the
    // workflow panel stays hidden.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = 2 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    abre();
    // what the show left is changed by hand; the tab change puts both back
    t().b_add_vencimento->setEnabled(true);
    w->Panel36->setVisible(false);
    aba(t().TabSheetFinanceiro);
    EXPECT_FALSE(t().b_add_vencimento->enabled());
    EXPECT_TRUE(w->Panel36->visible());   // direct write-off: no workflow panel
    EXPECT_FALSE(w->pnlWorkflow->visible());
}

// Items are generated for a closed invoice ("F") as well as an open one ("A"); the two differ only
// in whether the header being typed is saved on the way. The item is expected to carry the order's
// quantity and price unchanged, 5 and 3, hence "5x3".
TEST_F(Cabecalho, EnteringTheItemsTabGeneratesTheItemsOfTheDeliveredOrders) {
    struct Caso {
        const char* situacao;
        bool salvaAntes;
    };
    for (Caso c : {Caso{"F", false}, Caso{"A", true}}) {
        SCOPED_TRACE(c.situacao);
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.ITEM_COMPRA");
        exec("DELETE FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE");
        exec("DELETE FROM KALDO_MAT.MATERIAL");
        exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_ALMOXARIFADO) VALUES (7, 'CAIXA PAPELAO', 1)");
        // The last two arguments extend the column list and the value list of the insert, so each
        // starts with its own comma and both must have the same number of entries. The access key
        // is built for number 101, the same number the invoice has.
        nota(1, 101, c.situacao, "2024-06-10", ", CHAVE_ACESSO_NFE", ", '" + chaveNFe(101, "44555666000181") + "'");
        // The delivered order points to its purchase items by number and year together, 40 and
        // 2024. Both have to agree with the ITEM_COMPRA row below for the item to be found.
        exec("INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
             "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 1, 40, 2024)");
        exec("INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_MATERIAL, QUANTIDADE, "
             "VALOR_UNITARIO) VALUES (1, 40, 2024, 7, 5, 3)");
        exec("UPDATE KALDO.CONFIG_KALDO SET GERAR_ITEM_ENTRADA = 1");
        abre();
        // A remark typed but not posted serves as the probe for saving. If the tab change posts
        // the header, the table holds "anotada"; if not, the column is still null and NVL turns it
        // into "-".
        n().fieldByName("OBSERVACOES").setString("anotada");
        aba(t().TabSheetItens);
        EXPECT_EQ(t().Q_Item_Entrada->recordCount(), 1);
        EXPECT_EQ(texto("SELECT QUANTIDADE || 'x' || VALOR_UNITARIO FROM KALDO_MAT.ITEM_ENTRADA"), "5x3");
        // a closed invoice is not saved first
        EXPECT_EQ(texto("SELECT NVL(OBSERVACOES, '-') FROM KALDO_MAT.NOTA_ENTRADA"), c.salvaAntes ? "anotada" : "-");
        n().cancel();
        w.reset();
    }
}

TEST_F(Cabecalho, EnteringTheTaxesTabGeneratesTheLinesAndTakesTheFirstNature) {
    // The item is worth 100 at a rate of 12 percent, so the single generated line is expected to
    // credit 12. The nature 1102 on the item is also what the selector takes, since it is the
    // first and only one of this invoice.
    notaComItem("A", 100, ", ALIQUOTA_ICMS, CODIGO_NATUREZA_OPERACAO", ", 12, 1102");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO, TIPO_NATUREZA) "
         "VALUES (1102, 'COMPRA PARA COMERCIALIZACAO', 'DE')");
    abre();
    aba(t().TabSheetImpostos);
    EXPECT_EQ(texto("SELECT COUNT(*) || ':' || MAX(ORIGEM) || ':' || MAX(IMPOSTO_CREDITADO) FROM KALDO_MAT.TRIBUTACAO_ENTRADA"),
              "1:A:12");
    EXPECT_EQ(t().Edit1->text(), "1102");
    EXPECT_EQ(t().Edit1->items(), (std::vector<std::string>{"1102"}));   // the natures offered
    // an automatic line is not removed while the items make it
    EXPECT_FALSE(t().b_exclui_tributacao->enabled());
}

TEST_F(Cabecalho, AnInvoiceWithoutNaturesLeavesTheSelectorAndItsLabelEmpty) {
    nota(1, 101, "A", "2024-06-10");
    abre();
    // An old caption is planted so that the empty label below proves it was cleared by the tab
    // change. Without it the check would also pass if the label were never touched.
    t().Label32->setCaption("velho");
    aba(t().TabSheetImpostos);
    EXPECT_EQ(t().Edit1->text(), "");
    EXPECT_EQ(t().Label32->caption(), "");
}

// One item or one title is enough to lock; the case with neither shows that the same controls are
// open otherwise. Each kind is tried alone, so a lock that looked at only one of the two tables
// would fail one of the turns.
TEST_F(Cabecalho, ItemsOrTitlesLockTheIssuerNumberSeriesCurrencyAndDates) {
    struct Caso {
        const char* nome;
        bool item, titulo, trava;
    };
    for (Caso c : {Caso{"vazia", false, false, false}, Caso{"item", true, false, true}, Caso{"titulo", false, true, true}}) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR");
        nota(1, 101, "A", "2024-06-10");
        if (c.item)
            exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                 "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (1, 1, 7, 1, 1, 1, 1)");
        if (c.titulo)
            exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NUMERO_TITULO, VALOR, DATA_VENCIMENTO) "
                 "VALUES (9, 1, 1, 501, '101/1', 10, TO_DATE('2024-07-10', 'YYYY-MM-DD'))");
        abre();
        aba(t().TabSheetItens);
        // The list type is spelled out so that the different edit classes convert to one base
        // pointer; plain braces with mixed pointer types would give the loop nothing to deduce.
        // The control's name is added to the failure text, as the line alone does not tell which
        // of the nine failed.
        for (ui::Control* e : std::initializer_list<ui::Control*>{t().DBEdit1, t().DBEdtCNPJPessoa, t().DBEdit31,
                                                                  t().DBEdit2, t().DBEdit3, t().DBEdit25, t().DBEdit30,
                                                                  t().DBDateEdit1, t().dbDataEmissao})
            EXPECT_EQ(e->enabled(), !c.trava) << e->name();
        // The entry date is checked twice, as disabled and as read-only. These are separate
        // properties, and the occurrence report tests below look at the read-only one alone.
        EXPECT_EQ(t().DBDateEdit1->readOnly(), c.trava);
        // the number follows the category edit, locked for an existing invoice
        EXPECT_EQ(t().DBEdit4->enabled(), !c.trava && t().DBEdit28->enabled());
        n().cancel();
        w.reset();
    }
}

TEST_F(Cabecalho, TheHeaderEditingSwitchSparesTheConferenceAndItemsAndFreesTheAnalysisButton) {
    notaComItem("A");
    abre();
    // False is no blanket lock. It closes the left header panel, the financial tab, the cost group
    // and the conference button, yet the conference and items tabs stay open and the button that
    // sends to analysis ends enabled.
    w->HabilitaEdicaoCabecalho(false);
    EXPECT_FALSE(t().pnTopoEsquerdo->enabled());
    EXPECT_FALSE(t().TabSheetFinanceiro->enabled());
    EXPECT_FALSE(t().GrCusto->enabled());
    EXPECT_FALSE(t().b_conferir_nota->enabled());
    EXPECT_TRUE(t().TabSheetConferencia->enabled());
    EXPECT_TRUE(t().TabSheetItens->enabled());
    EXPECT_TRUE(t().b_EnviarAnalise->enabled());
    w->HabilitaEdicaoCabecalho(true);
    EXPECT_TRUE(t().TabSheetFinanceiro->enabled());
}

TEST_F(Cabecalho, LinkedOccurrenceReportsLockBothDatesAfterTheirWarning) {
    notaComBoletimVinculado();
    abre();
    w->DBEdit28Exit();
    // Entering the field is what raises the warning and sets the lock, so each date's enter
    // handler is run and checked separately. The texts are compared whole, including the space at
    // the end, and differ only in the name of the date.
    w->DBDateEdit1Enter();
    EXPECT_EQ(ui.lastMessage()->text,
              "Não é possível alterar a \"Data de Entrada\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ");
    EXPECT_TRUE(t().DBDateEdit1->readOnly());
    w->dbDataEmissaoEnter();
    EXPECT_EQ(ui.lastMessage()->text,
              "Não é possível alterar a \"Data de Emissão\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ");
    EXPECT_TRUE(t().dbDataEmissao->readOnly());
}

TEST_F(Cabecalho, AnInvoiceOpenedWithALinkedOccurrenceReportLocksItsEntryDate) {
    notaComBoletimVinculado();
    abre();   // the show alone, no category exit
    w->DBDateEdit1Enter();
    // Stops the test when no message was shown, since the next line dereferences the pointer.
    ASSERT_NE(ui.lastMessage(), nullptr);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with this text. The rest of the sentence is already compared in the test
    // above.
    EXPECT_EQ(ui.lastMessage()->text.rfind("Não é possível alterar a \"Data de Entrada\"", 0), 0u);
    EXPECT_TRUE(t().DBDateEdit1->readOnly());
}

// ---- Lookups ------------------------------------------------------------------------------

TEST_F(Cabecalho, TheCarrierExitFillsTheNameAndPlateOrRefuses) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (902, 'RODOVIARIO SUL', 1), "
         "(903, 'TRANSPORTES PARADOS', 0)");
    // Whether a carrier is active is kept in its ENTIDADE row and not here, so 31 counts as
    // inactive through entity 903.
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE, PLACA_VEICULO, UF_PLACA) "
         "VALUES (30, 'RODOVIARIO SUL', 902, 'ABC1D23', 'PR'), (31, 'TRANSPORTES PARADOS', 903, 'XYZ9A87', 'SC')");
    nota(1, 101, "A", "2024-06-10");
    abre();
    struct Caso {
        Value codigo;
        const char* mensagem;
        const char* nome;
        const char* placa;
    };
    for (const Caso& c :
         {Caso{Value(0), "", "", ""}, Caso{Value(30), "", "RODOVIARIO SUL", "ABC1D23PR"},
          Caso{Value(99), "Tranportadora não encontrada ou não cadastrada!", "RODOVIARIO SUL", "ABC1D23PR"},
          Caso{Value(31), "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
               "TRANSPORTES PARADOS", "XYZ9A87SC"}}) {
        SCOPED_TRACE(data::valueAsString(c.codigo));
        size_t antes = ui.messages().size();
        n().fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(c.codigo);
        // An empty expected text stands for an accepted code. In that case the number of messages
        // must not have grown, which also catches a warning shown without the abort.
        if (*c.mensagem) {
            EXPECT_THROW(w->DBEdit13Exit(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        } else {
            w->DBEdit13Exit();
            EXPECT_EQ(ui.messages().size(), antes);
        }
        EXPECT_EQ(n().fieldByName("RAZAO_SOCIAL").asString(), c.nome);
        EXPECT_EQ(n().fieldByName("PLACA_VEICULO").asString() + n().fieldByName("UF_PLACA").asString(), c.placa);
    }
    // with its search button disabled the exit does nothing
    t().b_transportadora->setEnabled(false);
    n().fieldByName("SEQUENCIAL_TRANSPORTADORA").setInteger(99);
    w->DBEdit13Exit();
}

// The steps run on one invoice, each starting from what the previous one left. DUT hides the
// plate, ROD shows it again, AER is refused because no such row exists, and the empty code at the
// end is accepted.
TEST_F(Cabecalho, TheModalityExitTakesTheModalityAndShowsThePlateByIt) {
    exec("INSERT INTO KALDO_MAT.MODALIDADE_TRANSPORTE (ID_MODALIDADE_TRANSPORTE, CODIGO, DESCRICAO, UTILIZA_PLACA) "
         "VALUES (1, 'ROD', 'RODOVIARIO', 1), (2, 'DUT', 'DUTOVIARIO', 0), (3, 'AQU', 'AQUAVIARIO', NULL)");
    nota(1, 101, "A", "2024-06-10");
    abre();
    data::Field& codigo = n().fieldByName("CODIGO_MODALIDADE_TRANSPORTE");
    codigo.setString("DUT");
    w->DBEdit17Exit();
    EXPECT_EQ(n().fieldByName("ID_MODALIDADE_TRANSPORTE").asString(), "2");
    EXPECT_EQ(n().fieldByName("DESCRICAO_MODALIDADE_TRANSP").asString(), "DUTOVIARIO");
    EXPECT_FALSE(t().DBEdtPlaca->visible());
    codigo.setString("AQU");
    w->DBEdit17Exit();
    EXPECT_TRUE(n().fieldByName("UTILIZA_PLACA").isNull());   // taken as the modality has it
    codigo.setString("ROD");
    w->DBEdit17Exit();
    EXPECT_TRUE(t().DBEdtPlaca->visible());
    codigo.setString("AER");
    EXPECT_THROW(w->DBEdit17Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Modalidade de Transporte não encontrada!");
    // An empty code drops the modality and writes 0 as the plate flag, unlike AQU above, whose
    // null flag is copied as null. The 0 does not hide the plate here: it is still visible because
    // of ROD, the last modality accepted.
    codigo.clear();
    w->DBEdit17Exit();
    EXPECT_TRUE(n().fieldByName("ID_MODALIDADE_TRANSPORTE").isNull());
    EXPECT_EQ(n().fieldByName("UTILIZA_PLACA").asString(), "0");
    EXPECT_TRUE(t().DBEdtPlaca->visible());   // the plate keeps its visibility
}

// Missing and inactive are not treated alike by the two fields. Cost object 99 does not exist and
// gets the same refusal as the inactive 21, while account 9999 does not exist and passes without a
// word. Flags left null, in 22 and 3104, do not refuse either. With the unified chart the same
// accounts are refused under the other name, "Conta Contábil".
TEST_F(Cabecalho, TheAccountAndCostObjectExitsRefuseWhatIsInactiveOrMissing) {
    exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (20, 'DESOSSA', 1), "
         "(21, 'ANTIGO', 0), (22, 'SEM SITUACAO', NULL)");
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES "
         "(3101, 'EMBALAGENS', 1, 1), (3102, 'PARADO', 0, 1), (3103, 'SO CONTABIL', 1, 0), (3104, 'SEM FLAGS', NULL, NULL)");
    nota(1, 101, "A", "2024-06-10");
    abre();
    struct Caso {
        const char* campo;
        int codigo, unificado;
        const char* mensagem;
    };
    for (const Caso& c : {Caso{"CODIGO_OBJETO_CUSTO", 20, 0, ""},
                          Caso{"CODIGO_OBJETO_CUSTO", 21, 0, "Objeto de Custo não esta Ativo!!"},
                          Caso{"CODIGO_OBJETO_CUSTO", 99, 0, "Objeto de Custo não esta Ativo!!"},
                          Caso{"CODIGO_OBJETO_CUSTO", 22, 0, ""}, Caso{"CODIGO_EMPENHO", 3104, 0, ""},
                          Caso{"CODIGO_EMPENHO", 3101, 0, ""}, Caso{"CODIGO_EMPENHO", 9999, 0, ""},
                          Caso{"CODIGO_EMPENHO", 3102, 0, "Empenho Desativado!!"},
                          Caso{"CODIGO_EMPENHO", 3103, 0, "Empenho não ativado para Financeiro!!"},
                          Caso{"CODIGO_EMPENHO", 3102, 1, "Conta Contábil Desativada!!"},
                          Caso{"CODIGO_EMPENHO", 3103, 1, "Conta Contábil não ativada para Financeiro!!"}}) {
        SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.codigo));
        exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = :u", binds({{"u", Value(c.unificado)}}));
        // The show is run again after the setting changes, so that the turn works with the new
        // value and not with the one the window opened with.
        w->FormShow();
        size_t antes = ui.messages().size();
        n().fieldByName(c.campo).setInteger(c.codigo);
        bool objeto = std::string(c.campo) == "CODIGO_OBJETO_CUSTO";
        // The field decides which exit runs: DBEdit24 belongs to the cost object, DBEdit23 to the
        // account.
        auto sai = [&] { objeto ? w->DBEdit24Exit() : w->DBEdit23Exit(); };
        if (*c.mensagem) {
            EXPECT_THROW(sai(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        } else {
            sai();
            EXPECT_EQ(ui.messages().size(), antes);
        }
    }
}

// Three situations of an account under the unified chart. 3101 has one cost object, so 20 is
// filled in and locked. 3201 has two, 20 and 22, so the choice stays open and the present 22 is
// kept. 3301 has no cost centre, so the field is emptied and locked.
TEST_F(Cabecalho, TheUnifiedChartFillsAndLocksOrClearsTheCostObjectByTheAccount) {
    exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = 1");
    exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (20, 'DESOSSA', 1), "
         "(22, 'ABATE', 1)");
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES "
         "(3101, 'EMBALAGENS', 1, 1), (3201, 'ENERGIA', 1, 1), (3301, 'TAXAS', 1, 1)");
    // CONTA carries the account number and agrees with CODIGO_EMPENHO above, while the link table
    // below uses the key CODIGO_CONTA_CONTABIL. Account 3201 is therefore key 2 there, with two
    // cost objects.
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO) VALUES (1, 3101, 'EMBALAGENS', 1, 1), (2, 3201, 'ENERGIA', 1, 1), (3, 3301, 'TAXAS', 1, 0)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (1, 20), "
         "(2, 20), (2, 22)");
    nota(1, 101, "A", "2024-06-10");
    abre();
    struct Caso {
        int conta;
        const char* objeto;
        bool travado;
    };
    for (Caso c : {Caso{3101, "20", true}, Caso{3201, "22", false}, Caso{3301, "", true}}) {
        SCOPED_TRACE(c.conta);
        // Set back to 22 on every turn, so each result has to come from this account: replaced by
        // 20, kept, or cleared. Without it the second turn would start from the 20 left by the
        // first.
        n().fieldByName("CODIGO_OBJETO_CUSTO").setInteger(22);
        w->verifica_conta_contabil(c.conta);
        EXPECT_EQ(n().fieldByName("CODIGO_OBJETO_CUSTO").asString(), c.objeto);
        EXPECT_EQ(w->b_objeto_custo->enabled(), !c.travado);
        EXPECT_EQ(t().DBEdit24->readOnly(), c.travado);
    }
}

// Of the seven codes inserted, the first two come out as the letters C and F and the others as
// their numbers. Code 5 is offered only for layout 4.00; an empty version gives the same list as
// 3.10.
TEST_F(Cabecalho, TheNFeLayoutDecidesWhichFreightModalitiesAreOffered) {
    for (int m : {0, 1, 2, 3, 4, 5, 9})
        exec("INSERT INTO KALDO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (:m, 'MODALIDADE')",
             binds({{"m", Value(m)}}));
    nota(1, 101, "A", "2024-06-10");
    abre();
    struct Caso {
        Value versao;
        const char* codigos;
    };
    for (const Caso& c : {Caso{Value("4.00"), "C,F,2,3,4,5,9"}, Caso{Value("3.10"), "C,F,2,3,4,9"},
                          Caso{Value(), "C,F,2,3,4,9"}}) {
        SCOPED_TRACE(data::valueAsString(c.versao));
        exec("UPDATE KALDO_VEN.PARAMETROS SET VERSAO_XML_NFE = :v", binds({{"v", c.versao}}));
        // The parameters are closed so that they are read again with the new version, and the
        // freight query is reopened after that. Reopening the query alone could still work with
        // the old parameters.
        t().Q_Parametros->close();
        data::Query& q = *w->Q_ModalidadeFrete;
        q.close();
        q.open();
        std::string codigos;
        for (q.first(); !q.eof(); q.next()) codigos += (codigos.empty() ? "" : ",") + q.fieldByName("CODIGO").asString();
        EXPECT_EQ(codigos, c.codigos);
    }
    // After the loop the query still stands on its last row, code 9. The description offered is
    // built from the code and the name, "9 - MODALIDADE".
    EXPECT_EQ(w->Q_ModalidadeFrete->fieldByName("DESCRICAO").asString(), "9 - MODALIDADE");
}

// ---- Entry category -------------------------------------------------------------------------

namespace {

// Fixture for the category's exit, DBEdit28Exit. Invoice 1 stands ready in category 1, and
// category 3 is added as one that needs a grant to the user and is an expense contract. Tests on
// an existing invoice call abre() and then the exit; tests on a new one go through nova().
class Categoria : public Cabecalho {
protected:
    void SetUp() override {
        // The invoice gets customer 77 on purpose, so that a test can see the category's exit
        // remove it from an invoice that belongs to a supplier.
        nota(1, 101, "A", "2024-06-10", ", CODIGO_CLIENTE", ", 77");
        exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, "
             "ID_MODELO_DOCUMENTO_EFD, UTILIZA_PERMISSAO_USUARIO, CONTRATO_DESPESA) VALUES (3, 'DESPESAS FIXAS', 1, 1, 1, 1)");
    }
    // A new invoice of company 1 in `categoria`, its exit run.
    void nova(int categoria) {
        abre();
        // The edit of invoice 1 that abre() started is dropped before the new record is appended,
        // so none of it is posted on the way. Company and category are both filled in before the
        // exit runs, since the numbering it may do goes by the company.
        n().cancel();
        n().append();
        n().fieldByName("CODIGO_EMPRESA").setInteger(1);
        n().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(categoria);
        w->DBEdit28Exit();
    }
};

} // namespace

TEST_F(Categoria, LeavingTheCategoryWhileBrowsingOnlyReadsItsThreeFlags) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1, RELACIONAR_DOCUMENTOS = 1 "
         "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    abre();
    n().cancel();
    // The tab is hidden by hand although the category relates documents. If the exit applied its
    // switches while browsing, the tab would come back; it must only load the flags and leave both
    // the tab and the dataset's state alone.
    t().TabSheetDocumentos->setTabVisible(false);
    w->v_atualiza_boletim = false;
    w->DBEdit28Exit();
    EXPECT_TRUE(w->v_atualiza_boletim);   // the category prints no return invoice of its own
    EXPECT_EQ(w->NFE_transferenciaICMS, 1);
    EXPECT_FALSE(t().TabSheetDocumentos->tabVisible());
    EXPECT_EQ(n().state(), data::DatasetState::Browse);
}

TEST_F(Categoria, AnUnchangedCategoryReappliesItsSwitchesWithoutThePermissionCheck) {
    // An inactive category would not pass the lookup made for a newly chosen one. The name is
    // still there after the exit, which shows that an unchanged category skips that lookup but
    // still has its switches applied.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    abre();
    w->DBEdit28Exit();
    EXPECT_EQ(n().fieldByName("NOME_CATEGORIA").asString(), "COMPRA DE INSUMOS");   // not looked up again
    EXPECT_TRUE(n().fieldByName("CODIGO_CLIENTE").isNull());   // a supplier's invoice has no customer
    EXPECT_EQ(n().fieldByName("CODIGO_FORNECEDOR").asString(), "501");
    EXPECT_EQ(n().fieldByName("NOTA_ENTRADA").asString(), "101");
    EXPECT_EQ(n().fieldByName("CODIGO_MODELO_DOCUMENTO").asString(), "55");
    EXPECT_FALSE(w->grpInformacoesfisco->visible());
    // an ICMS-transfer category shows the tax authority's remarks
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    // The same window sees the change just made in the table, so the category's flags are read
    // again on each exit and not kept from the show.
    w->DBEdit28Exit();
    EXPECT_TRUE(w->grpInformacoesfisco->visible());
}

TEST_F(Categoria, ANewInvoiceTakesTheNameOnlyOfAnActiveCategoryGrantedToTheUser) {
    nova(3);
    EXPECT_EQ(n().fieldByName("NOME_CATEGORIA").asString(), "");
    EXPECT_EQ(ui.messages().size(), 0u);   // nothing is reported
    // USER is the database session's own user, so the grant goes to whoever runs the test. The
    // category code is still in the field, and a second exit is enough to accept it.
    exec("INSERT INTO KALDO_MAT.CATEGORIA_ENTRADA_USUARIO (SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO) VALUES (3, USER)");
    w->DBEdit28Exit();
    EXPECT_EQ(n().fieldByName("NOME_CATEGORIA").asString(), "DESPESAS FIXAS");
    EXPECT_EQ(n().fieldByName("CODIGO_MODELO_DOCUMENTO").asString(), "01");
    EXPECT_EQ(n().fieldByName("ORIGEM").asString(), "M");
    // an expense contract: its group instead of the purchase orders, the taller header
    EXPECT_EQ(w->contrato_despesa(), 1);
    EXPECT_TRUE(w->grbContratoDespesas->visible());
    EXPECT_FALSE(t().GroupBox1->visible());
    EXPECT_EQ(t().Panel1->height(), 320);
}

// A flag left empty is no 0: it fails the comparison it takes part in.
TEST_F(Categoria, EmptyFlagsFailTheirComparisons) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = NULL WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    abre();
    n().cancel();
    // Set to true first, so the false below can come only from the exit. In the browsing test
    // above the flag is not null and the outcome is true; null takes the other side of the
    // comparison.
    w->v_atualiza_boletim = true;
    w->DBEdit28Exit();
    EXPECT_FALSE(w->v_atualiza_boletim);
    // no permission setting: the category is not taken
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_PERMISSAO_USUARIO = NULL WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    nova(1);
    EXPECT_TRUE(n().fieldByName("NOME_CATEGORIA").isNull());
}

TEST_F(Categoria, AReturnNumberedByHandTakesTheModelsSpeciesEvenWhenItHasNone) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0, CONTROLA_NUMERACAO_NOTA = 0");
    exec("UPDATE KALDO_FIS.MODELO_DOCUMENTO_EFD SET SERIE_PADRAO = '7' WHERE ID_MODELO_DOCUMENTO_EFD = 1");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    abre();
    n().cancel();
    // The steps of nova() are repeated here because the species has to be filled in before the
    // exit runs. "XX" is the value to be overwritten: the model has no species of its own, and the
    // field must end null instead of keeping what was there. The series does come from the model,
    // as 7.
    n().append();
    n().fieldByName("CODIGO_EMPRESA").setInteger(1);
    n().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(2);
    n().fieldByName("ESPECIE").setString("XX");
    w->DBEdit28Exit();
    EXPECT_TRUE(n().fieldByName("ESPECIE").isNull());
    EXPECT_EQ(n().fieldByName("SERIE").asString(), "7");
    EXPECT_EQ(n().fieldByName("ORIGEM").asString(), "M");
}

// Each flag owns one group: the fiscal book shows the ICMS lines, the debit account shows the
// other taxes. The tab itself is there when at least one of them is set. The window is opened
// once, as the exit reads the category again on each turn.
TEST_F(Categoria, TheFiscalBookAndDebitAccountDecideTheTaxesTabAndItsGroups) {
    struct Caso {
        int livro, debito;
        bool aba, icms, outros;
    };
    abre();
    for (Caso c : {Caso{0, 0, false, false, false}, Caso{1, 0, true, true, false}, Caso{0, 1, true, false, true},
                   Caso{1, 1, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.livro) + std::to_string(c.debito));
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET LIVRO_FISCAL = :l, CONTA_DEBITO = :d "
             "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1",
             binds({{"l", Value(c.livro)}, {"d", Value(c.debito)}}));
        w->DBEdit28Exit();
        EXPECT_EQ(t().TabSheetImpostos->tabVisible(), c.aba);
        // With the tab hidden there is nothing on it to look at, and making it the active page
        // would test a state the user cannot reach.
        if (!c.aba) continue;
        // entering the tab keeps the groups and hides the tax lines' own add and delete buttons
        t().PageControl1->setActivePage(t().TabSheetImpostos);
        w->PageControl1Change();
        // A control's own flag may be true while a panel around it is hidden, so the parents are
        // walked as well. The walk ends at the tab sheet, which is not itself examined, or at a
        // control without a parent.
        auto visivel = [&](const ui::Control* x) {
            for (; x && x != t().TabSheetImpostos; x = x->parent())
                if (!x->visible()) return false;
            return true;
        };
        EXPECT_EQ(visivel(t().grd_Tributacao), c.icms);
        EXPECT_EQ(visivel(t().grd_OutrosImpostos), c.outros);
        // Two buttons with similar names: b_add_tributacao belongs to the other taxes and follows
        // their group, while b_adiciona_tributacao below belongs to the tax lines and stays hidden
        // in every case here.
        EXPECT_EQ(visivel(t().b_add_tributacao), c.outros);
        EXPECT_FALSE(visivel(t().b_adiciona_tributacao));
        EXPECT_FALSE(visivel(t().b_exclui_tributacao));
    }
}

TEST_F(Categoria, TheTransportTabShowsForTransportModelsAndFreightFlags) {
    struct Caso {
        const char* modelo;
        const char* flag;
        bool transporte;
    };
    abre();
    // The entries with "FRETE" set no flag at all, as the update below leaves that name out. Model
    // 57 thus shows the tab by itself, and model 55 needs one of the two other flags.
    for (Caso c : {Caso{"55", "FRETE", false}, Caso{"57", "FRETE", true}, Caso{"55", "IMPORTACAO", true},
                   Caso{"55", "REGISTRO_88_GRF", true}}) {
        SCOPED_TRACE(std::string(c.modelo) + c.flag);
        // All three flags go back to 0 on each turn, so that one left by the previous case cannot
        // show the tab.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 0, IMPORTACAO = 0, REGISTRO_88_GRF = 0 "
             "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
        if (std::string(c.flag) != "FRETE")
            exec(std::string("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.flag +
                 " = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
        n().fieldByName("CODIGO_MODELO_DOCUMENTO").setString(c.modelo);
        w->DBEdit28Exit();
        EXPECT_EQ(t().tbsTransporte->tabVisible(), c.transporte);
        // The plate gets its mask only together with the tab. It takes three letters, a digit, a
        // letter or digit and two more digits, so ABC 1D23 fits as well as ABC 1234.
        EXPECT_EQ(t().DBEdtPlaca->editMask(), c.transporte ? "LLL 0A00" : "");
    }
}

TEST_F(Categoria, AReturnNumberedByTheCompanyStartsAtOneAndTakesTheCustomer) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 0, CONTROLA_NUMERACAO_NOTA = 1, SERIE_MATERIA_PRIMA = '2', "
         "ESPECIE_MATERIA_PRIMA = 'NFE'");
    // With no earlier number to follow, the company's own numbering begins at 1. The series comes
    // from the parameters as it stands, but the species 'NFE' ends as "NFe" because the category's
    // model is an electronic one.
    nova(2);
    EXPECT_EQ(n().fieldByName("NOTA_ENTRADA").asString(), "1");
    EXPECT_EQ(n().fieldByName("SERIE").asString(), "2");
    EXPECT_EQ(n().fieldByName("ESPECIE").asString(), "NFe");   // an NF-e model
    EXPECT_EQ(t().DBEdit1->dataField(), "CODIGO_CLIENTE");
    EXPECT_TRUE(n().fieldByName("CODIGO_FORNECEDOR").isNull());
    // the next return follows the largest of the company's returns and outgoing invoices
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE) "
         "VALUES (8, 41, 1, 'NFE', '2')");
    // The number is emptied so that the exit assigns one again. The species is put back to 'NFE'
    // because the first exit left "NFe", and the outgoing invoice is stored as 'NFE' in series 2.
    // The largest number is then 41, so the next is 42.
    n().fieldByName("NOTA_ENTRADA").clear();
    n().fieldByName("ESPECIE").setString("NFE");
    w->DBEdit28Exit();
    EXPECT_EQ(n().fieldByName("NOTA_ENTRADA").asString(), "42");
}

TEST_F(Categoria, AnOwnNumberTakenByTheCategoryHoldsNoWriteWhileTheClerkTypesOn) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, SERIE_DEVOLUCAO_SAIDA = '3', ESPECIE_DEVOLUCAO_SAIDA = 'NFE'");
    nova(2);
    EXPECT_EQ(n().fieldByName("ORIGEM").asString(), "D");
    EXPECT_FALSE(n().fieldByName("NOTA_ENTRADA").isNull());
    // The number is taken while the invoice is still being typed, long before it is saved. A
    // transaction left open here would hold the counter for all that time, and other users who
    // need a number would have to wait.
    EXPECT_FALSE(data::Database::byName("Data_Base").inTransaction());
    ui::checkOpenWrites("a box after the category's exit");   // fails the test while the counter is held
}

// One invoice goes from category 1 to 2 and back, so the key field must be enabled, then disabled,
// then enabled again. The final check shows that the lock is lifted as well as set.
TEST_F(Categoria, AnEditedInvoiceMovedToOwnNumberingLocksItsKeyAndAFreightCategoryShowsTheTable) {
    abre();
    ASSERT_EQ(n().state(), data::DatasetState::Edit);
    w->DBEdit28Exit();
    EXPECT_TRUE(t().DBEdit_ChaveAcessoNFe->enabled());   // a typed electronic invoice
    // the company prints the returns of category 2: no key to type
    n().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(2);
    w->DBEdit28Exit();
    EXPECT_EQ(n().fieldByName("IMPRIME_NOTA").asString(), "1");
    EXPECT_FALSE(t().DBEdit_ChaveAcessoNFe->enabled());
    // a freight category offers its apportionment table on the financial tab
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    n().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(1);
    // Hidden by hand, so that finding it visible after the exit proves that the freight flag
    // brought it back.
    w->pnDistribuicaoFinanceiraTopo->setVisible(false);
    w->DBEdit28Exit();
    EXPECT_TRUE(w->pnDistribuicaoFinanceiraTopo->visible());
    // the destination states offer an empty entry, not a blank state
    std::vector<bool> vazios;
    for (w->Q_UF->first(); !w->Q_UF->eof(); w->Q_UF->next()) vazios.push_back(w->Q_UF->fieldByName("UF").isNull());
    // One real state followed by the empty entry. The test is for null, so an entry holding a
    // blank text in its place would fail.
    EXPECT_EQ(vazios, (std::vector<bool>{false, true}));
    EXPECT_TRUE(t().DBEdit_ChaveAcessoNFe->enabled());
}

TEST_F(Categoria, AComplementCategoryNamesTheOriginFieldsAndTheReceptionGroup) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_COMPLEMENTO = 1, POSSUI_RECEPCAO_FISICA = 1 "
         "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    abre();
    w->DBEdit28Exit();
    // The label is found by its component name. The cast gives null both when no such component
    // exists and when it is not a label, and the assertion stops the test before the pointer is
    // used.
    auto* serie = dynamic_cast<ui::Label*>(w->findComponent("lb_dbSerieOrigem"));
    ASSERT_NE(serie, nullptr);
    EXPECT_TRUE(serie->visible());
    EXPECT_EQ(serie->caption(), "Série NF Origem");
    EXPECT_TRUE(w->gbRecepcaoFisica->visible());
    EXPECT_EQ(w->gbRecepcaoFisica->caption(), "Detalhes da Recepção Física");
}

// ---- Nature of the tax lines --------------------------------------------------------------

namespace {

// Fixture for the natures and tax lines. There is one entry nature each for inside the state
// (1102), outside it (2102) and abroad (3102), plus 5102, an outgoing one that the lookup must
// leave out. Invoice 1 has two tax lines, an automatic one with 1102 and a manual one with 2102.
class Natureza : public Cabecalho {
protected:
    void SetUp() override {
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) VALUES "
             "(1102, 'COMPRA NO ESTADO', 'DE', 'E'), (2102, 'COMPRA FORA DO ESTADO', 'FE', 'E'), "
             "(3102, 'COMPRA DO EXTERIOR', 'EI', 'E'), (5102, 'VENDA NO ESTADO', 'DE', 'S')");
        nota(1, 101, "A", "2024-06-10");
        exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, IMPOSTO_CREDITADO, ORIGEM) VALUES "
             "(1, 1, 1, 1, 1102, 12, 'A'), (2, 1, 11, 1, 2102, 5, 'M')");
    }
    // frete -1: a category without the freight flag
    void estados(const char* empresa, const char* emitente, int frete = 0) {
        n().fieldByName("UF_EMPRESA").setString(empresa);
        n().fieldByName("UF_CLIENTE_FORNECEDOR").setString(emitente);
        if (frete < 0) n().fieldByName("EH_FRETE").clear();
        else n().fieldByName("EH_FRETE").setInteger(frete);
    }
};

} // namespace

// The nature's type must agree with the issuer's state: SP to SP wants DE, SP to PR wants FE, and
// EX wants EI. For PR, nature 1102 is refused with freight 0 but accepted with freight 1, with the
// freight flag empty, or with country 5860. A code that does not exist has its own message.
TEST_F(Natureza, TheSelectorTakesOnlyANatureOfTheIssuersStateUnlessFreightOrParaguay) {
    abre();
    struct Caso {
        const char *empresa, *emitente, *cfop;
        int frete, pais;
        const char* mensagem;
    };
    for (const Caso& c :
         {Caso{"SP", "SP", "1102", 0, 1058, ""},
          Caso{"SP", "SP", "2102", 0, 1058, "Não pode utilizar esta CFOP, pois não é de Dentro do Estado!"},
          Caso{"SP", "EX", "2102", 0, 1058, "Não pode utilizar esta CFOP, pois não é Exportação/Importação !"},
          Caso{"SP", "EX", "3102", 0, 1058, ""},
          Caso{"SP", "PR", "1102", 0, 1058, "Não pode utilizar esta CFOP, pois não é Fora do Estado!"},
          Caso{"SP", "PR", "2102", 0, 1058, ""}, Caso{"SP", "PR", "1102", 1, 1058, ""},
          Caso{"SP", "PR", "1102", 0, 5860, ""}, Caso{"SP", "PR", "1102", -1, 1058, ""},
          Caso{"SP", "SP", "9999", 0, 1058, "CFOP inexistente !"}}) {
        SCOPED_TRACE(std::string(c.emitente) + " " + c.cfop + " frete " + std::to_string(c.frete));
        exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = :p", binds({{"p", Value(c.pais)}}));
        estados(c.empresa, c.emitente, c.frete);
        // The mark and the caption are put back before each exit. A refusal in one turn would
        // otherwise still show as a divergence in the next accepted one.
        b->encontrouDivergencia = false;
        t().Label32->setCaption("-");
        size_t antes = ui.messages().size();
        t().Edit1->setText(c.cfop);
        w->Edit1Exit();   // the window is not on screen: a refusal does not stop the exit
        if (*c.mensagem) {
            ASSERT_GT(ui.messages().size(), antes);
            // Indexing with the earlier count picks the first message this turn added, whatever
            // follows it. The assertion above makes sure that it exists.
            EXPECT_EQ(ui.messages()[antes].text, c.mensagem);
            EXPECT_TRUE(b->encontrouDivergencia);
        } else {
            EXPECT_EQ(ui.messages().size(), antes);
            EXPECT_FALSE(b->encontrouDivergencia);
        }
        // Both sides are booleans: the label keeps its "-" only for the code that does not exist.
        // A nature refused for its state still has its name shown, and the generate button stays
        // enabled after a refusal. Only the 0 typed at the end disables it.
        EXPECT_EQ(t().Label32->caption() == "-", std::string(c.cfop) == "9999");
        EXPECT_TRUE(t().b_gera_tributacao->enabled());
    }
    t().Edit1->setText("0");
    w->Edit1Exit();
    EXPECT_FALSE(t().b_gera_tributacao->enabled());
}

TEST_F(Natureza, TheLookupOffersTheEntryNaturesOfTheIssuersState) {
    abre();
    struct Caso {
        const char* emitente;
        int frete;
        const char* codigos;
    };
    for (const Caso& c : {Caso{"SP", 0, "1102"}, Caso{"PR", 0, "2102"}, Caso{"EX", 0, "3102"}, Caso{"PR", 1, "3102,2102,1102"}}) {
        SCOPED_TRACE(std::string(c.emitente) + std::to_string(c.frete));
        estados("SP", c.emitente, c.frete);
        std::string codigos;
        // The handler is registered before the click because the dialog runs inside
        // SpeedButton1Click. It starts the search, reads the rows while the dialog is still open,
        // and cancels so that nothing is chosen.
        ui.onModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            p.B_Localiza->click();
            for (p.Query->first(); !p.Query->eof(); p.Query->next())
                codigos += (codigos.empty() ? "" : ",") + p.Query->fieldByName("Código").asString();
            p.B_Cancela->click();
        });
        w->SpeedButton1Click();
        // The order follows the names: with freight, COMPRA DO EXTERIOR, COMPRA FORA DO ESTADO and
        // COMPRA NO ESTADO give 3102, 2102, 1102. Freight lifts the limit by state but not the one
        // to entries, so 5102 is still absent.
        EXPECT_EQ(codigos, c.codigos);   // entry natures only, by name
    }
}

TEST_F(Natureza, ClickingALineOfAnotherNatureTakesItWithoutChecks) {
    abre();
    // Issuer and company are in the same state, where typing 2102 and leaving the selector would
    // be refused. Clicking the line must take it all the same, and without a message.
    estados("SP", "SP");
    t().Edit1->setText("1102");
    t().Label32->setCaption("COMPRA NO ESTADO");
    data::Query& g = *t().Q_Grid_Tributacao;
    ASSERT_TRUE(g.locate("CODIGO_NATUREZA_OPERACAO", Value(1102)));
    w->view_TributacaoCellClick();
    EXPECT_EQ(t().Label32->caption(), "COMPRA NO ESTADO");
    ASSERT_TRUE(g.locate("CODIGO_NATUREZA_OPERACAO", Value(2102)));
    size_t antes = ui.messages().size();
    w->view_TributacaoCellClick();
    EXPECT_EQ(t().Edit1->text(), "2102");
    EXPECT_EQ(t().Label32->caption(), "COMPRA FORA DO ESTADO");
    EXPECT_EQ(ui.messages().size(), antes);
}

// Freight 0 lists both lines and freight 1 drops ISS. A freight of 2 or an empty flag lists
// nothing. With country 5860 the ICMS line is named IVA, and as the list goes by name it then
// comes after ISS.
TEST_F(Natureza, TheGridNamesTheTaxByTheCountryAndHidesIssOnAFreightInvoice) {
    struct Caso {
        int frete, pais;
        const char* impostos;
    };
    abre();
    for (Caso c : {Caso{0, 1058, "ICMS,ISS"}, Caso{1, 1058, "ICMS"}, Caso{0, 5860, "ISS,IVA"}, Caso{2, 1058, ""},
                   Caso{-1, 1058, ""}}) {
        SCOPED_TRACE(std::to_string(c.frete) + " " + std::to_string(c.pais));
        exec("UPDATE KALDO.CONFIG_KALDO SET CODIGO_PAIS_EMPRESA = :p", binds({{"p", Value(c.pais)}}));
        estados("SP", "SP", c.frete);
        // The selector does not narrow the grid: it holds 1102, yet the line with 2102 is listed
        // as well. The reload follows the changes to the country and the flag, as the grid has to
        // be read again to show them.
        t().Edit1->setText("1102");
        w->CarregaTributacaoNota();
        data::Query& g = *t().Q_Grid_Tributacao;
        std::string impostos;
        for (g.first(); !g.eof(); g.next()) impostos += (impostos.empty() ? "" : ",") + g.fieldByName("TIPO_IMPOSTO").asString();
        EXPECT_EQ(impostos, c.impostos);
    }
}

TEST_F(Cabecalho, AReceptionTakenByAnInvoiceIsRefusedForAnotherButKeptByItsOwn) {
    // Receptions 60 and 61 belong to entity 901 and 62 to another one, so 62 exists but is refused
    // with the same message as 99, which does not exist. Every refusal also empties the field.
    exec("INSERT INTO KALDO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, ID_ENTIDADE, NUMERO_NOTA_ENTRADA, "
         "SERIE) VALUES (60, 1, 901, 555, '1'), (61, 1, 901, 556, '1'), (62, 1, 999, 557, '1')");
    nota(1, 101, "A", "2024-06-10", ", ID_RECEPCAO_PRODUTO", ", 60");
    nota(2, 102, "A", "2024-06-10");
    abre();
    data::Field& recepcao = n().fieldByName("ID_RECEPCAO_PRODUTO");
    w->DBEdit16Exit();   // unchanged: its own reception
    EXPECT_EQ(recepcao.asString(), "60");
    struct Caso {
        int recepcao;
        bool aceita;
    };
    for (Caso c : {Caso{61, true}, Caso{62, false}, Caso{99, false}}) {
        SCOPED_TRACE(c.recepcao);
        recepcao.setInteger(c.recepcao);
        if (c.aceita) {
            w->DBEdit16Exit();
            EXPECT_EQ(recepcao.asInteger(), c.recepcao);
        } else {
            EXPECT_THROW(w->DBEdit16Exit(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, "Recepção do Produto não informada no Sistema!");
            EXPECT_TRUE(recepcao.isNull());
        }
    }
    // invoice 2 may not take the reception invoice 1 holds
    n().cancel();
    ASSERT_TRUE(n().locate("SEQUENCIAL_NOTA_ENTRADA", Value(2)));
    n().edit();
    recepcao.setInteger(60);
    EXPECT_THROW(w->DBEdit16Exit(), rtl::Abort);
    EXPECT_TRUE(recepcao.isNull());
}

TEST_F(Cabecalho, AnInactiveRequesterIsRefusedAfterItsNameIsShown) {
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (910, 'JOAO COMPRAS', 1), (911, 'ANA SAIU', 0)");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (70, 'JOAO COMPRAS', 910), "
         "(71, 'ANA SAIU', 911)");
    nota(1, 101, "A", "2024-06-10");
    abre();
    n().fieldByName("CODIGO_FUNCIONARIO").setInteger(70);
    w->DBEdit11Exit();
    EXPECT_EQ(n().fieldByName("NOME").asString(), "JOAO COMPRAS");
    // The employee's entity is the one marked inactive, here 911. The name is written before the
    // check aborts, so the field shows who was refused instead of keeping the previous name.
    n().fieldByName("CODIGO_FUNCIONARIO").setInteger(71);
    EXPECT_THROW(w->DBEdit11Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    EXPECT_EQ(n().fieldByName("NOME").asString(), "ANA SAIU");
}

TEST_F(Cabecalho, TheConferenceShowsOutgoingInvoicesForOccurrenceReportsElseComplementsAndReturns) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    nota(1, 101, "A", "2024-06-10");
    abre();
    w->DBEdit28Exit();
    ui::GridView& v = *w->view_RecepcaoFisica;
    struct Caso {
        ui::TabSheet* aba;
        bool saida;
    };
    // The category is the same in both turns and only the active page differs. On the conference
    // tab the outgoing side shows; on the attachments tab the complements and returns take its
    // place. Bands are reached by position, so adding one before them shifts these indexes.
    for (Caso c : {Caso{t().TabSheetConferencia, true}, Caso{t().TabSheetAnexos, false}}) {
        SCOPED_TRACE(c.aba->name());
        aba(c.aba);
        EXPECT_EQ(v.bands[6].visible, c.saida);
        EXPECT_EQ(v.bands[7].visible, !c.saida);
        EXPECT_EQ(v.columnByFieldName("PESO_SAIDA")->visible, c.saida);
        EXPECT_EQ(v.columnByFieldName("QTDE_NF_DEVOLUCAO")->visible, !c.saida);
        EXPECT_EQ(v.columnByFieldName("TOLERANCIA_DESC")->visible, !c.saida);
        // The product column is 193 wide and takes over the width of the tolerance column while
        // that one is hidden, so the grid does not shrink when the columns change.
        EXPECT_EQ(v.columnByFieldName("PRODUTO")->width,
                  c.saida ? v.columnByFieldName("TOLERANCIA_DESC")->width + 193 : 193);
    }
}

TEST_F(Natureza, OnlyAManualLineMayBeDeletedWhileTheItemsTabShows) {
    abre();
    data::Query& g = *t().Q_Grid_Tributacao;
    for (auto [origem, apaga] : {std::pair{"M", true}, {"A", false}}) {
        SCOPED_TRACE(origem);
        // No handler is called here: moving the cursor to a line is what sets the button for it.
        // That is also why the cursor is moved again further down, after the items tab is hidden.
        ASSERT_TRUE(g.locate("ORIGEM", Value(origem)));
        EXPECT_EQ(t().b_exclui_tributacao->enabled(), apaga);
    }
    // without the items tab the lines are the invoice's own
    t().TabSheetItens->setTabVisible(false);
    g.first();
    g.next();
    EXPECT_TRUE(t().b_exclui_tributacao->enabled());
}

TEST_F(Cabecalho, TheShowKeepsTheInvoicesAndAssetTabsOfTheCategoriesThatUseThem) {
    nota(1, 101, "A", "2024-06-10");
    for (int usa : {0, 1}) {
        SCOPED_TRACE(usa);
        // There is no WHERE, so every category gets the same value, and it is set before abre()
        // because the show decides on the two tabs. The invoice stays between the turns; only the
        // window is built again.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_INVOICE = :u, INFORMAR_EQUIPAMENTO_ITEM = :u",
             binds({{"u", Value(usa)}}));
        abre();
        EXPECT_EQ(t().TabSheetInvoices->tabVisible(), usa == 1);
        EXPECT_EQ(t().TabSheetHistoricoBem->tabVisible(), usa == 1);
        n().cancel();
        w.reset();
    }
}
