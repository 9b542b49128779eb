// The purchase-invoice window as it is shown and locked: the compensated receivables, the
// editable areas, the access key, the transport defaults, the refreshes after closing, the
// company exit and the title buttons by the distribution.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/Importacao.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// Each test writes its rows with exec(), opens the window through abre(), then reads the controls
// through tela() and w and the invoice record through registro(). What the window should take into
// account on opening has to be in the tables before abre(); rows written later show up only after
// the handler under test has run. Tests with several cases call reinicia() at the start of each
// pass, so the same invoice can be written and opened again in another state.
class Mostra : public Detalhe {
protected:
    // The flag is not part of the window or the browser, so dropping those does not clear it.
    // Clearing it here covers a test that leaves between setting and resetting it, for example
    // when FormShow throws; otherwise the next test would start with an import under way.
    void TearDown() override {
        Detalhe::TearDown();
        ImportacaoGravando = false;
    }
    // Empties the table before inserting, so company 1 has exactly one parameter row however often
    // a table of cases calls this.
    void compensacao(int usa) {
        exec("DELETE FROM KALDO_FIN.PARAMETROS");
        exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_COMPENSACAO_FINANCEIRA) VALUES (1, :u)",
             binds({{"u", usa}}));
    }
    // Receivable `chave` of the invoice's partner, offset against the invoice.
    void recebivel(int chave, const std::string& vencimento, double valor, double recebido = 0) {
        // The key also forms the number, so 90 becomes 'R-90'. This row alone does not tie the
        // receivable to the invoice: liga() writes that link, and several tests depend on a
        // receivable that exists but is not linked yet.
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
             "VALOR_RECEBIDO, CODIGO_INDICE) VALUES (:c, 'R-' || :c, TO_DATE(:v, 'YYYY-MM-DD'), :valor, :r, 1)",
             binds({{"c", chave}, {"v", Value(vencimento)}, {"valor", Value(valor)}, {"r", Value(recebido)}}));
    }
    // The link always goes to invoice 1. Without `pagar` the payable column is bound as null;
    // calling this twice for one receivable with different payables gives two link rows.
    void liga(int recebivel, const Value& pagar = Value()) {
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_COMPENSACAO (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER, "
             "SEQUENCIAL_TITULO_PAGAR) VALUES (1, :r, :p)",
             binds({{"r", recebivel}, {"p", pagar}}));
    }
    // The order is add, modify, delete, and the expected triples in the distribution test are
    // written in that same order.
    Botoes botoes() {
        return {tela().b_add_vencimento->enabled(), tela().b_modifica_vencimento->enabled(),
                tela().b_exclui_vencimento->enabled()};
    }
    data::Query& registro() { return *b->Q_Nota_Entrada; }
    // The window is dropped before the browser because it is built on the browser and its
    // MainTable may point at the browser's query. Only the tables listed are emptied: changes to
    // categories, parameters and entities last into the next pass, so each case has to write its
    // own value for them again.
    void reinicia() {
        w.reset();
        b.reset();
        for (const char* t : {"KALDO_MAT.NOTA_ENTRADA", "KALDO_MAT.ITEM_ENTRADA", "KALDO_MAT.NOTA_ENTRADA_CUSTO",
                              "KALDO_MAT.MATERIAL", "KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS"})
            exec(std::string("DELETE FROM ") + t);
    }
};

} // namespace

// ---- Compensated receivables ---------------------------------------------------------

TEST_F(Mostra, TheCompensatedReceivablesPageShowsForACompanyThatCompensatesAndNotForAReturn) {
    // The page needs both conditions. The second row fails because the company does not
    // compensate, the third differs from the first only in category 2, the return.
    struct Caso {
        int compensa, categoria;
        bool pagina;
    } casos[] = {{1, 1, true}, {0, 1, false}, {1, 2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.compensa) + "/" + std::to_string(c.categoria));
        reinicia();
        compensacao(c.compensa);
        notaComItem("A");
        // No WHERE is needed: reinicia() has emptied the table, so only what notaComItem() has
        // just written is there.
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = :c", binds({{"c", c.categoria}}));
        abre();
        EXPECT_EQ(w->tbsTituloReceber->tabVisible(), c.pagina);
        EXPECT_EQ(w->pgcTitulos->visible(), c.pagina);
        // The titles group moves between two parents: the payable page when the tabs are shown,
        // the financial tab itself when they are not. It carries its own caption only in the
        // second place, where no tab names it. The cast gives both arms of the conditional a
        // common pointer type.
        EXPECT_EQ(tela().GrTitulo->parent(),
                  c.pagina ? static_cast<ui::Control*>(w->tbsTituloPagar) : tela().TabSheetFinanceiro);
        EXPECT_EQ(tela().GrTitulo->caption(), c.pagina ? "" : " Títulos a Pagar ");
        EXPECT_EQ(w->Q_Titulo_Compensacao->active(), c.pagina);
    }
}

TEST_F(Mostra, EachOffsetReceivableIsListedOnceByDueDateWithWhatCompensationSettled) {
    compensacao(1);
    notaComItem("A");
    recebivel(90, "2024-08-01", 200, 80);
    recebivel(91, "2024-07-01", 100);
    recebivel(92, "2024-07-15", 300);   // not offset against this invoice
    // Receivable 90 is linked twice, to payables 10 and 11, and 91 once. Three link rows must
    // therefore give two listed receivables, and 92, which has no link, must stay out.
    liga(90, Value(10));
    liga(90, Value(11));
    liga(91);
    exec("INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO) VALUES (1, 'COMPENSACAO', 'C'), "
         "(2, 'DINHEIRO', 'V')");
    // Together the two settlements make up the 80 received on receivable 90, but only the one of
    // type 'C' is compensation. VALOR_COMPENSADO must then be 50, not 80, while the open value
    // takes off the whole amount received: 200 - 80 = 120.
    exec("INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, "
         "VALOR_BRUTO, VALOR_LIQUIDO) VALUES (1, 90, 1, 50, 50), (2, 90, 2, 30, 30)");
    abre();
    data::Query& q = *w->Q_Titulo_Compensacao;
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    // Receivable 91 comes first because it is due on 2024-07-01, before 90 on 2024-08-01, although
    // it has the higher key. It has no settlements, and its compensated value must read as 0.
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger(), 91);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_COMPENSADO").asFloat(), 0);
    q.next();
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger(), 90);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_ABERTO").asFloat(), 120);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_COMPENSADO").asFloat(), 50);
    EXPECT_EQ(q.fieldByName("VALOR").displayText(), "200,00");
}

TEST_F(Mostra, EnteringTheFinancialTabRereadsTheCompensatedReceivables) {
    compensacao(1);
    notaComItem("A");
    recebivel(91, "2024-07-01", 100);
    abre();
    // The receivable is already in the table here, so the zero shows that the list follows the
    // links and not the receivables.
    EXPECT_EQ(w->Q_Titulo_Compensacao->recordCount(), 0);
    liga(91);   // offset from elsewhere while the window is open
    // The page is made active before the handler is called, because what PageControl1Change does
    // depends on the page being entered: this one rereads the receivables, the items page resets
    // the search.
    tela().PageControl1->setActivePage(tela().TabSheetFinanceiro);
    w->PageControl1Change();
    EXPECT_EQ(w->Q_Titulo_Compensacao->recordCount(), 1);
}

TEST_F(Mostra, EnteringTheItemsTabPutsTheSearchBackOnTheCode) {
    notaComItem("A");
    abre();
    // Both search controls are first moved away from the expected state, so the test passes only
    // if entering the tab really resets the field choice and clears the text.
    w->cbCampoPesq->setItemIndex(1);
    tela().edtPesquisaItem->setText("PAR");
    tela().PageControl1->setActivePage(tela().TabSheetItens);
    w->PageControl1Change();
    EXPECT_EQ(w->cbCampoPesq->text(), "Código");
    EXPECT_EQ(tela().edtPesquisaItem->text(), "");
}

// ---- Editable areas -------------------------------------------------------------------

// An open invoice is shown on its number; the nature of its tax lines is named when its edit
// can take the focus.
TEST_F(Mostra, AnOpenInvoiceStartsOnItsNumberWithItsTaxLinesNatureNamed) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) VALUES "
         "(1102, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, ORIGEM) VALUES (1, 1, 1, 1, 1102, 'A')");
    abre();
    EXPECT_EQ(tela().Edit1->text(), "1102");
    EXPECT_TRUE(tela().DBEdit4->focused());
    // the nature's exit runs when its edit can take the focus: shown again from the taxes tab
    EXPECT_EQ(tela().Label32->caption(), "");
    // With the taxes page active, this second FormShow can give the focus to the nature's edit,
    // and the exit then fills the label that was empty after the first show. The show also ends on
    // the items page, whichever page was active before.
    tela().PageControl1->setActivePage(tela().TabSheetImpostos);
    w->FormShow();
    EXPECT_EQ(tela().Label32->caption(), "COMPRA PARA INDUSTRIALIZACAO");
    EXPECT_EQ(tela().PageControl1->activePage(), tela().TabSheetItens);
}


TEST_F(Mostra, ALockedInvoiceStillOpensItsCostsAndOnlyAnOpenOneTakesAnExpenseContract) {
    // The two outcomes part at 'V': costs and orders can still be added there, but the contract
    // and instalment controls are already disabled. At 'F' both are off.
    struct Caso {
        const char* situacao;
        bool editavel, contrato;
    } casos[] = {{"A", true, true}, {"D", true, true}, {"V", true, false}, {"F", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.situacao);
        reinicia();
        notaComItem(c.situacao);
        abre();
        EXPECT_EQ(tela().b_AdicionaCusto->enabled(), c.editavel);
        // This expectation does not come from the table: the modify button stays enabled even for
        // 'F', which is how the costs of a locked invoice can still be opened.
        EXPECT_TRUE(tela().b_ModificaCusto->enabled());
        for (ui::Control* k : std::initializer_list<ui::Control*>{w->edtContrato, w->btnContrato, w->edtParcela,
                                                                  w->btnParcela, w->edtDataVencimento})
            EXPECT_EQ(k->enabled(), c.contrato) << k->name();
        EXPECT_EQ(tela().b_add_ordem->enabled(), c.editavel);
    }
}

TEST_F(Mostra, RelatedDocumentsAreTypedByHandOnlyWhenTheCategoryAllowsIt) {
    // An unset permission counts as not allowed, the same as "0". The last row shows that
    // situation 'F' disables the tab even where the category allows typing.
    struct Caso {
        const char* situacao;
        const char* permite;   // nullptr: not set
        bool aba;
    } casos[] = {{"A", "1", true}, {"A", "0", false}, {"A", nullptr, false}, {"V", "1", true}, {"F", "1", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + "/" + (c.permite ? c.permite : "null"));
        reinicia();
        // The category table is not emptied between passes, so every case writes its value, null
        // included, or it would inherit the one before.
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET PERMITIR_DIGITACAO_MANUAL = :p",
             binds({{"p", c.permite ? Value(c.permite) : Value()}}));
        notaComItem(c.situacao);
        abre();
        EXPECT_EQ(tela().TabSheetDocumentos->enabled(), c.aba);
    }
}

TEST_F(Mostra, TheRelatedDocumentsFixTheirTypeAndTheSplitColumnShowsForAManualSplit) {
    // Three separate results are checked. The type can no longer be chosen once a related document
    // exists, the manual split box shows for 'NE' and not for 'NS', and the split column shows
    // only in the row where RATEIO_MANUAL is 1.
    struct Caso {
        bool comDocumento;
        const char* tipo;
        int rateio;
        bool tipoLivre, caixa, coluna;
    } casos[] = {{true, "NE", 1, false, true, true}, {false, "NE", 0, true, true, false}, {false, "NS", 0, true, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.comDocumento ? " com documento" : ""));
        reinicia();
        // The last two arguments add columns and their values to the invoice's insert, so each
        // begins with a comma and both must list the same number of entries in the same order. The
        // first case adds 'NE' and 1.
        notaComItem("A", 100, ", TIPO_DOCUMENTOS_RELACIONADOS, RATEIO_MANUAL",
                    std::string(", '") + c.tipo + "', " + std::to_string(c.rateio));
        if (c.comDocumento)
            exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, TIPO, "
                 "VALOR_RATEIO) VALUES (1, 1, 'E', 10)");
        abre();
        EXPECT_EQ(tela().dbcomboTipo->enabled(), c.tipoLivre);
        EXPECT_EQ(tela().checkRateioManual->visible(), c.caixa);
        EXPECT_EQ(tela().grdDocumentos->view()->columnByFieldName("VALOR_RATEIO")->visible, c.coluna);
    }
}

TEST_F(Mostra, AnImportedInvoiceKeepsWhatCameWithTheDocumentButItsIpiAndAnimalOrders) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET EXIGE_ORDEM_COMPRA_ANIMAIS = 1");
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1, PESO_BRUTO = 1234.5, PESO_LIQUIDO = 1200");
    abre();
    // the weights panel shows the document's weights, not to be changed
    EXPECT_EQ(tela().DBEditPesoBruto->text(), "1.234,50");
    EXPECT_EQ(tela().DBEditPesoLiquido->text(), "1.200,00");
    EXPECT_FALSE(tela().b_add_ordem->enabled());
    EXPECT_FALSE(tela().b_add_item->enabled());
    // DBEdit27 is checked for both enabled and not read-only, since either state alone would stop
    // typing. The controls in the loop below are checked only for being read-only.
    EXPECT_TRUE(tela().DBEdit27->enabled());
    EXPECT_FALSE(tela().DBEdit27->readOnly());
    for (ui::Control* c : std::initializer_list<ui::Control*>{tela().DBEdit32, tela().DBContaCorrente, tela().DBEdtPlaca,
                                                              tela().DBEdtTipoLigacao, tela().DBEditPesoBruto})
        EXPECT_TRUE(c->readOnly()) << c->name();
    EXPECT_TRUE(tela().GroupBoxOCAnimais->enabled());
    EXPECT_TRUE(tela().btnAdicionaOc->enabled());
    // Converting the handler to bool tells whether one is assigned. An enabled button without a
    // handler would do nothing when clicked, so both are checked.
    EXPECT_TRUE(static_cast<bool>(tela().btnAdicionaOc->onClick));
}

TEST_F(Mostra, TheOrderButtonsAnswerOnlyWhileTheirGroupIsEnabled) {
    notaComItem("A");
    abre();
    EXPECT_TRUE(static_cast<bool>(tela().b_add_ordem->onClick));
    EXPECT_TRUE(static_cast<bool>(tela().b_exclui_ordem->onClick));
    reinicia();
    notaComItem("A");
    // With this origin the order group is already disabled when the window opens, and the buttons
    // lose their click handlers as well.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ORIGEM = 'R'");
    abre();
    EXPECT_FALSE(tela().GroupBox1->enabled());
    EXPECT_FALSE(static_cast<bool>(tela().b_add_ordem->onClick));
    // Unlocking the screen must not give the handlers back while the group is still disabled. Once
    // the group is enabled, the second call below finds the delete button with its handler again.
    w->ativaDesativaTela(true);
    EXPECT_FALSE(static_cast<bool>(tela().b_add_ordem->onClick));
    EXPECT_FALSE(static_cast<bool>(tela().b_exclui_ordem->onClick));
    tela().GroupBox1->setEnabled(true);
    w->ativaDesativaTela(true);
    EXPECT_TRUE(static_cast<bool>(tela().b_exclui_ordem->onClick));
}

TEST_F(Mostra, TheAccessKeyIsTypedOnlyForTheIssuersOwnElectronicDocumentAlsoWhenTheWorkflowUnlocks) {
    // Only the first row meets both conditions: the category does not print the return note and
    // the document model is 55. Each of the other rows breaks one of them.
    struct Caso {
        int imprime, modelo;
        bool chave;
    } casos[] = {{0, 55, true}, {1, 55, false}, {0, 1, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.imprime) + "/" + std::to_string(c.modelo));
        reinicia();
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1");
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = :i", binds({{"i", c.imprime}}));
        notaComItem("D");
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = :m", binds({{"m", c.modelo}}));
        abre();
        // The edit is first set to the opposite of the expected state, so verificaWorkflow() has
        // to set it itself. For {0, 55, true} it starts disabled and must end enabled in the
        // window colour.
        tela().DBEdit_ChaveAcessoNFe->setEnabled(!c.chave);
        w->verificaWorkflow();   // no request yet: the header is unlocked
        EXPECT_EQ(tela().DBEdit_ChaveAcessoNFe->enabled(), c.chave);
        EXPECT_EQ(tela().DBEdit_ChaveAcessoNFe->color(), c.chave ? ui::clWindow : ui::clMenu);
    }
}

// ---- Transport modality of a CT-e ---------------------------------------------------

TEST_F(Mostra, ACteOfACategoryWithDefaultsTakesTheModalityThroughItsExitOnlyWhenTheCategoryChanged) {
    // The expected values follow from these two inserts: category 3 points to modality 3, whose
    // code is '01', whose description is 'RODOVIARIO' and which uses a plate.
    exec("INSERT INTO KALDO_MAT.MODALIDADE_TRANSPORTE (ID_MODALIDADE_TRANSPORTE, CODIGO, DESCRICAO, UTILIZA_PLACA) "
         "VALUES (3, '01', 'RODOVIARIO', 1)");
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, DEVOLUCAO, "
         "ID_MODELO_DOCUMENTO_EFD, UTILIZA_PERMISSAO_USUARIO, TIPO_FRETE, ID_MODALIDADE_TRANSPORTE) "
         "VALUES (3, 'FRETES', 1, 0, 57, 0, 'F', 3)");
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 57");
    abre();
    w->HabilitaTransporte();   // category unchanged since the show
    EXPECT_TRUE(registro().fieldByName("ID_MODALIDADE_TRANSPORTE").isNull());
    // The change is made only in the open record, which is enough for HabilitaTransporte() to
    // notice a category other than the one it was shown with and to fill in the defaults.
    registro().fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(3);
    w->HabilitaTransporte();
    EXPECT_EQ(registro().fieldByName("TIPO_FRETE").asString(), "F");
    EXPECT_EQ(registro().fieldByName("CODIGO_MODALIDADE_TRANSPORTE").asString(), "01");
    EXPECT_EQ(registro().fieldByName("ID_MODALIDADE_TRANSPORTE").asInteger(), 3);
    EXPECT_EQ(registro().fieldByName("DESCRICAO_MODALIDADE_TRANSP").asString(), "RODOVIARIO");
    EXPECT_EQ(registro().fieldByName("UTILIZA_PLACA").asInteger(), 1);

    // An unknown code stops the exit with a message and Abort. An empty code is accepted: the
    // modality's id is cleared with it, and the plate flag becomes 0.
    registro().fieldByName("CODIGO_MODALIDADE_TRANSPORTE").setString("99");
    EXPECT_THROW(w->DBEdit17Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Modalidade de Transporte não encontrada!");
    registro().fieldByName("CODIGO_MODALIDADE_TRANSPORTE").clear();
    w->DBEdit17Exit();
    EXPECT_TRUE(registro().fieldByName("ID_MODALIDADE_TRANSPORTE").isNull());
    EXPECT_EQ(registro().fieldByName("UTILIZA_PLACA").asInteger(), 0);
}

// A CT-e in edit locks its transport data, but its route's cities stay open while they are
// missing: the save refuses it without them ("…obrigatório informar o campo Município Origem"
// with the field locked); once both are there they are locked too.
TEST_F(Mostra, ACteWithoutTheCitiesOfItsRouteLetsThemBeTyped) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 57");
    abre();
    registro().fieldByName("CODIGO_MODELO_DOCUMENTO").setString("57");
    tela().tbsTransporte->setTabVisible(true);
    w->HabilitaTransporte();
    // While the cities are missing the panels stay enabled and the other transport controls, such
    // as DBEdit13 and b_transportadora, are disabled one by one. With both cities filled in, the
    // whole panel is disabled instead.
    EXPECT_TRUE(tela().PnlTransporte->enabled() && tela().Panel4->enabled());
    EXPECT_TRUE(tela().DBEdit19->enabled());
    EXPECT_TRUE(tela().btnCidadeDestino->enabled());
    EXPECT_FALSE(tela().DBEdit13->enabled());
    EXPECT_FALSE(tela().b_transportadora->enabled());
    registro().fieldByName("ORIGEM_FRETE").setInteger(1);
    registro().fieldByName("DESTINO_FRETE").setInteger(2);
    w->HabilitaTransporte();
    EXPECT_FALSE(tela().PnlTransporte->enabled());
}

// ---- After closing --------------------------------------------------------------------

TEST_F(Mostra, ClosingOnTheFinancialTabReReadsTitlesReceivablesAndTheReception) {
    compensacao(1);
    notaComItem("A");
    recebivel(90, "2024-08-01", 200);
    abre();
    tela().PageControl1->setActivePage(tela().TabSheetFinanceiro);
    EXPECT_EQ(w->Q_Titulo_Compensacao->recordCount(), 0);
    // written elsewhere while the window is open
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
         "CODIGO_FORNECEDOR, CODIGO_EMPRESA, ORIGEM, SEQUENCIAL_NOTA_ENTRADA) "
         "VALUES (10, '101-1', TO_DATE('2024-07-10', 'YYYY-MM-DD'), 1500.5, 501, 1, 'M', 1)");
    liga(90, Value(10));
    // The answer is registered before the click because the click opens this form modally; it
    // closes at once with OK, and the rereading checked below follows that.
    ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [](ui::Form& f) { f.setModalResult(ui::Result_OK); });
    w->b_conferir_notaClick();
    EXPECT_EQ(tela().Q_Titulo_Pagar->recordCount(), 1);
    EXPECT_EQ(w->Q_Titulo_Compensacao->recordCount(), 1);
    EXPECT_TRUE(w->Q_DivergenciaRecepcaoFisica->active());
    EXPECT_TRUE(w->Q_DivergenciaRecepcaoFisicaDet->active());
}

// ---- Company exit -------------------------------------------------------------------

TEST_F(Mostra, ChangingTheCompanyChecksATypedKeyAgain) {
    struct Caso {
        bool chave;
    } casos[] = {{true}, {false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        reinicia();
        notaComItem("A");
        // The invoice from notaComItem() comes with an access key, so the second case has to
        // remove it before the window opens.
        if (!c.chave) exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL");
        abre();
        // Opening leaves the SEFAZ buttons disabled even when there is a key. Only the company's
        // exit enables them, and only if a key is present; in neither case is a key error left
        // behind.
        EXPECT_FALSE(tela().SBConsultaSEFAZ->enabled());
        w->DBEdit5Exit();
        EXPECT_EQ(tela().SBConsultaSEFAZ->enabled(), c.chave);
        EXPECT_EQ(tela().SBSinconizaSEFAZ->enabled(), c.chave);
        EXPECT_EQ(w->ErroChaveAcessoSefaz(), "N");
    }
}

// ---- Title buttons by the distribution -----------------------------------------------

TEST_F(Mostra, AFullyDistributedInvoiceFreesItsTitlesUnlessClosedOrTheCategoryForbidsTitles) {
    struct Caso {
        // The rows with 1500.5 are the fully distributed ones. Situation 'F' and an
        // OBRIGATORIO_TITULO_PAGAR of 2 both leave only modify enabled, while a distribution of
        // just 1000 disables all three buttons.
        const char* situacao;
        int obrigatorio;
        double distribuido;
        Botoes esperado;
    } casos[] = {
        {"A", 0, 1500.5, {true, true, true}},  {"V", 0, 1500.5, {true, true, true}},
        {"A", 2, 1500.5, {false, true, false}}, {"F", 0, 1500.5, {false, true, false}},
        {"A", 0, 1000, {false, false, false}},
    };
    // Set once before the loop: reinicia() does not touch this table, so the date holds for all
    // the cases.
    exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + "/" + std::to_string(c.obrigatorio) + "/" + std::to_string(c.distribuido));
        reinicia();
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = :o", binds({{"o", c.obrigatorio}}));
        notaComItem(c.situacao);
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM) "
             "VALUES (1, 1, :v, 'M')",
             binds({{"v", Value(c.distribuido)}}));
        abre();
        // The buttons are read after the cost total has been reopened, as that is the step
        // expected to set them from the distributed value.
        w->ReabreTotalCusto();
        EXPECT_EQ(botoes(), c.esperado);
    }
}

// ---- Show ---------------------------------------------------------------------------

TEST_F(Mostra, TheUnifiedChartNamesTheBudgetItemAnAccountAndFixesItsOnlyCostObject) {
    exec("INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (20, 'ABATE', 1)");
    // 3101 is both the number of account 40 and the code of the budget item below, so the same
    // invoice value can be read either way. Account 40 is linked to cost object 20 alone, which is
    // why the unified chart can fill in "20" and lock the edit.
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO, ATIVA) VALUES (40, 3101, 'FRETES SOBRE COMPRAS', 1, 1, 1)");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (40, 20)");
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (3101, 'FRETES', 1)");
    struct Caso {
        int unificado;
        const char* rotulo;
    } casos[] = {{1, "Conta Contábil"}, {0, "Empenho"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unificado);
        reinicia();
        exec("UPDATE KALDO.CONFIG_KALDO SET PLANO_CONTAS_UNIFICADO = :u", binds({{"u", c.unificado}}));
        notaComItem("A", 100, ", CODIGO_EMPENHO", ", 3101");
        abre();
        // The label is looked up by name. The cast gives null if it is absent or not a label, and
        // the assertion then ends the test before the pointer is used.
        auto* rotulo = dynamic_cast<ui::Label*>(w->findComponent("lb_DBEdit23"));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->caption(), c.rotulo);
        ui::GridView* v = tela().grd_Custo->view();
        EXPECT_EQ(v->columnByFieldName("DESCRICAO_EMPENHO")->caption(), c.rotulo);
        EXPECT_EQ(v->columnByFieldName("CONTA")->visible, c.unificado == 0);
        EXPECT_EQ(v->columnByFieldName("DESCRICAO_CONTA_CONTABIL")->visible, c.unificado == 0);
        EXPECT_EQ(registro().fieldByName("CODIGO_OBJETO_CUSTO").asString(), c.unificado ? "20" : "");
        EXPECT_EQ(tela().DBEdit24->readOnly(), c.unificado == 1);
        EXPECT_FALSE(w->pnDistribuicaoFinanceiraTopo->visible());   // the items tab shows
        // The top panel needs both the unified chart and a hidden items tab. The tab is hidden
        // after the first check and the form shown again, so that the panel's visibility is worked
        // out anew.
        tela().TabSheetItens->setTabVisible(false);
        w->FormShow();
        EXPECT_EQ(w->pnDistribuicaoFinanceiraTopo->visible(), c.unificado == 1);
    }
}

TEST_F(Mostra, AnEntitysInvoiceNumberLosesTheCountrysMask) {
    struct Caso {
        const char* tipo;
        const char* formato;
    } casos[] = {{"E", ""}, {"J", "000-000-0000000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        reinicia();
        exec("UPDATE KALDO_VEN.ENTIDADE SET TIPO_ENTIDADE = :t WHERE ID_ENTIDADE = 901", binds({{"t", Value(c.tipo)}}));
        notaComItem("A");
        abre();
        data::Field& numero = registro().fieldByName("NOTA_ENTRADA");
        // The mask is put on by hand before the second show, so a result is visible either way:
        // for 'E' both formats must be cleared, for 'J' they must be left as they were.
        numero.setDisplayFormat("000-000-0000000");
        numero.setEditMask("000-000-0000000");
        w->FormShow();
        EXPECT_EQ(numero.displayFormat(), c.formato);
        EXPECT_EQ(numero.editMask(), c.formato);
    }
}

TEST_F(Mostra, TheDocumentImportBooksAnExpenseContractInvoiceOnTheInstalmentItNames) {
    exec("INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO) VALUES (10, 501, 'LIMPEZA')");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, ID_CONTRATO, NUMERO_TITULO, DATA_VENCIMENTO, VALOR) "
         "VALUES (100, 10, 'L-1', TO_DATE('2024-07-15', 'YYYY-MM-DD'), 300)");
    // The expected text joins the title's number and value with a space. When the category is not
    // for expense contracts both fields stay empty and only the space is left, although the
    // invoice still names contract 10.
    struct Caso {
        int contrato;
        const char* parcela;
    } casos[] = {{1, "L-1 300"}, {0, " "}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contrato);
        reinicia();
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = :c", binds({{"c", c.contrato}}));
        notaComItem("A", 100, ", ID_CONTRATO", ", 10");
        // The browser and window are set up by hand instead of through abre(), because the title
        // number, the sequence and the import flag must all be in place before FormShow() runs.
        browser();
        for (ui::CheckBox* k : {b->tela().CkbFechadas, b->tela().CkbAdvertencia}) k->setChecked(true);
        b->btnLocalizaClick();
        // The window works on the browser's current record, so the record must be on invoice 101
        // before the window is built; if it is not found, the test ends here.
        ASSERT_TRUE(registro().locate("NOTA_ENTRADA", Value(101)));
        b->v_numero_titulo = "L-1";
        w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
        // The window only points at the browser's dataset and does not own it, so the browser has
        // to outlive the window.
        w->MainTable = &registro();
        w->SequenceNotaEntradaImportacao = 1;
        // The flag is set only around the show, which then runs as part of a document import and
        // books the instalment named in v_numero_titulo.
        ImportacaoGravando = true;
        w->FormShow();
        ImportacaoGravando = false;
        EXPECT_EQ(registro().fieldByName("NUMERO_TITULO").asString() + " " +
                      registro().fieldByName("VALOR_TITULO").asString(),
                  c.parcela);
    }
}
