// The billed-invoice window on the demo load lists: opening, the print selection and its
// checks, releasing printed invoices, undoing billing, cancelling, and its small dialogs.
#include "NotaFaturadaFixture.h"

#include "billing/RelatorioDocumentoSemValidade.h"
#include "billing/U_AtualizaObservacaoNota.h"
#include "billing/U_Faturamento_Mensagem.h"
#include "billing/U_Nota_Fiscal_Cancela.h"
#include "billing/U_Numero_Nota.h"
#include "billing/U_Receituarios.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace {

using ui::testing::ShownMessage;

constexpr int FRIGORIFICO = 1021, AGRICOLA = 2001;

class NotaFaturada : public NotaFaturadaDemo {
protected:
    // The rows of the list (0-based, in invoice order) selected, the cursor on `atual`.
    void seleciona(std::initializer_list<int> linhas, int atual) {
        auto* v = F_Nota_Faturada->DBGrid1->view();
        v->selectNone();
        for (int l : linhas) v->selectRow(l, true);
        v->focusDataRow(atual);
    }
    std::vector<std::string> chave(int n) {
        std::vector<std::string> r;
        for (auto& l : query("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = " + std::to_string(n) + " ORDER BY 1").rows)
            r.push_back(data::valueAsString(l[0]));
        return r;
    }
    std::string mensagens() const {
        std::string t;
        for (const ShownMessage& m : ui.messages()) t += m.text + " | ";
        return t;
    }
    void layout(const std::string& nome) {
        exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_NOTA_SAIDA = :n", binds({{"n", data::Value(nome)}}));
    }
    void imprime() {
        F_Nota_Faturada->b_imprime_nota->setEnabled(true);
        F_Nota_Faturada->b_imprime_nota->userClick();
    }
};

TEST_F(NotaFaturada, OpensOnTheBillingWindowsLoadList) {
    auto& w = abre(FRIGORIFICO);
    EXPECT_EQ(w.caption(), "Notas Faturadas  -  Romaneio: 1021");
    EXPECT_EQ(w.Q_Nota_Fiscal.recordCount(), 2);
    EXPECT_EQ(w.lblQuantidade->caption(), "2");
    EXPECT_EQ(w.lblValorTotal->caption(), valor("SELECT TO_CHAR(SUM(VALOR_TOTAL), 'FM999G999G990D00', "
                                                 "'NLS_NUMERIC_CHARACTERS='',.''') FROM KALDO_MAT.NOTA_SAIDA "
                                                 "WHERE SEQUENCIAL_ROMANEIO = 1021"));
    EXPECT_EQ(w.Q_Nota_Fiscal.fieldByName("DESCRICAO_SITUACAO").asString(), "Gerada");
    EXPECT_FALSE(w.b_ordem_entrega->visible());   // a meat plant has no delivery orders
    faturamento->release();
    faturamento = nullptr;

    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_ROMANEIO = 2001");
    auto& agro = abre(AGRICOLA);
    EXPECT_TRUE(agro.b_ordem_entrega->visible());
    EXPECT_EQ(agro.Q_Nota_Fiscal.recordCount(), 1);
    // prescriptions on opening only for a printed invoice; moving in the list offers them for a live one
    EXPECT_FALSE(agro.b_receituario->visible());
    agro.Q_Nota_FiscalAfterScroll();
    EXPECT_TRUE(agro.b_receituario->visible());
    faturamento->release();
    faturamento = nullptr;
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 2001");
    EXPECT_TRUE(abre(AGRICOLA).b_receituario->visible());
}

// With fiscal stamps the grid can be typed in (but not on a printed invoice), and the stamp
// number is typed through its mask; without, the stamp's columns are hidden and the grid read-only.
TEST_F(NotaFaturada, FiscalStampsAreTypedThroughTheirMask) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 1");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_ROMANEIO = 1021");
    auto& w = abre(FRIGORIFICO);
    auto* v = w.DBGrid1->view();
    auto* selo = v->columnByFieldName("SELO_FISCAL_NUMERO");
    EXPECT_TRUE(selo->visible);
    EXPECT_EQ(selo->width, 70);
    for (const char* parte : {"SELO_FISCAL_DIGITO", "SELO_FISCAL_SERIE"}) EXPECT_TRUE(v->columnByFieldName(parte)->visible);
    ASSERT_FALSE(w.DBGrid1->readOnly());
    w.DBGrid1->setFocus();
    v->focusDataRow(0);
    v->setFocusedColumn(selo);
    w.typeText("12a34567-89");
    EXPECT_EQ(w.DBGrid1->editText(), "1234567 8");
    w.sendKey(ui::key::Tab);   // Enter is the pop-up menu's "Modifica"
    EXPECT_EQ(w.Q_Nota_Fiscal.fieldByName("SELO_FISCAL_NUMERO").asString(), "1234567 8");
    faturamento->release();
    faturamento = nullptr;

    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 0");
    auto& sem = abre(FRIGORIFICO);
    // the stamp's digit and series, which nothing fills, are hidden with it
    for (const char* coluna : {"SELO_FISCAL_NUMERO", "SELO_FISCAL_DIGITO", "SELO_FISCAL_SERIE"})
        EXPECT_FALSE(sem.DBGrid1->view()->columnByFieldName(coluna)->visible) << coluna;
    EXPECT_TRUE(sem.DBGrid1->readOnly());
    EXPECT_TRUE(sem.Q_Nota_Fiscal.fieldByName("SELO_FISCAL_NUMERO").editMask().empty());
}

// The current row must be among the selected ones; cancelled invoices are left out of the
// selection handed to the layout.
// The global filter narrows the invoices of the list.
TEST_F(NotaFaturada, TheGlobalFilterNarrowsTheInvoicesOfTheList) {
    auto& w = abre(FRIGORIFICO);
    ASSERT_EQ(w.Q_Nota_Fiscal.recordCount(), 2);
    w.Q_Nota_Fiscal.first();
    const std::string nota = w.Q_Nota_Fiscal.fieldByName("SEQUENCIAL_NOTA_SAIDA").asString();
    w.AplicaFiltro("\"SEQUENCIAL_NOTA_SAIDA\" = " + nota);
    EXPECT_EQ(w.Q_Nota_Fiscal.recordCount(), 1);
    EXPECT_EQ(w.Q_Nota_Fiscal.fieldByName("SEQUENCIAL_NOTA_SAIDA").asString(), nota);
    faturamento->release();
    faturamento = nullptr;
}

TEST_F(NotaFaturada, PrintTakesTheSelectedLiveInvoices) {
    abre(FRIGORIFICO);
    layout("ex_nao_existe");   // not a layout of the library: the selection is kept, nothing prints
    seleciona({0}, 1);
    imprime();
    EXPECT_NE(mensagens().find("ATENÇÃO: É necessário selecionar a(s) nota(s) !"), std::string::npos);

    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 10212");
    F_Nota_Faturada->Ativa_Query(FRIGORIFICO);
    ui.clearRecords();
    seleciona({0, 1}, 0);
    imprime();
    EXPECT_EQ(chave(0), std::vector<std::string>{"10211"});
    EXPECT_NE(mensagens().find("Não foi possível executar a impressão da(s) nota(s)! | "), std::string::npos)
        << mensagens();
    EXPECT_EQ(mensagens().find("ex_nao_existe"), std::string::npos) << mensagens();
}

// An order whose titles do not add up to its invoice asks, or with the lock refuses; either
// way nothing prints without the clerk's yes.
TEST_F(NotaFaturada, ValueMismatchWithTheTitlesAsksOrRefuses) {
    struct Caso {
        int trava;
        const char* segunda;
        bool simVisivel;
        const char* botao;
    };
    for (Caso c : {Caso{0, "com o valor do Título (R$ 10.000,00)! Deseja continuar?", true, "&Não"},
                   Caso{1, "com o valor do Título (R$ 10.000,00)!", false, "&Sair"}}) {
        SCOPED_TRACE(c.trava);
        exec("UPDATE KALDO_VEN.PARAMETROS SET TRAVAR_FAT_VALOR_DIVERGENTE = :t WHERE CODIGO_EMPRESA = 1",
             binds({{"t", data::Value(c.trava)}}));
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = 5000 WHERE SEQUENCIAL_TITULO_RECEBER IN "
             "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
        abre(FRIGORIFICO);
        layout("ex_ImpressaoNotaSaidaQuistal");
        limpaImpressoras();
        bool visto = false;
        ui.onModal<TF_Faturamento_Mensagem>([&](TF_Faturamento_Mensagem& m) {
            visto = true;
            EXPECT_EQ(m.Label1->caption().rfind("O Valor do Pedido 10211 (R$ ", 0), 0u) << m.Label1->caption();
            EXPECT_EQ(m.Label2->caption(), c.segunda);
            EXPECT_EQ(m.BitBtn3->visible(), c.simVisivel);
            EXPECT_EQ(m.BitBtn2->caption(), c.botao);
            m.BitBtn2->userClick();
        });
        seleciona({0}, 0);
        imprime();
        EXPECT_TRUE(visto);
        EXPECT_EQ(impresso(), "");
        EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211"), "G");
        faturamento->release();
        faturamento = nullptr;
    }
}

// With form control the first number is asked: a cancelled dialog prints nothing; a number
// other than the one proposed is confirmed; a number some invoice has is refused.
TEST_F(NotaFaturada, FormControlAsksTheFirstNumber) {
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    abre(FRIGORIFICO);
    layout("ex_ImpressaoNotaSaidaQuistal");
    limpaImpressoras();
    double proposto = 0;
    ui.onModal<TF_Numero_Nota>([&](TF_Numero_Nota& d) {
        proposto = d.CurrencyEdit1->valueOr(0);
        d.CurrencyEdit1->setValue(proposto + 5);
        d.B_Cancela->userClick();
    });
    ui.answerWhen("Confirma a Impressão da Nota de número: ", ui::Result_Yes, 1);   // still checked
    seleciona({0}, 0);
    imprime();
    EXPECT_GT(proposto, 0);
    EXPECT_EQ(F_Nota_Faturada->v_aux, rtl::formatFloat("0", proposto + 5));   // typed, though cancelled
    EXPECT_EQ(impresso(), "");
    EXPECT_TRUE(ui.scriptDone());

    // Another number than the one proposed: asked, and No stops.
    ui.onModal<TF_Numero_Nota>([&](TF_Numero_Nota& d) {
        d.CurrencyEdit1->setValue(proposto + 5);
        d.B_OK->userClick();
    });
    ui.answerNext("A última Nota de Saída impressa foi a " + rtl::formatFloat("0", proposto) + "\r" +
                      "Confirma a Impressão da Nota de número: " + rtl::formatFloat("0", proposto + 5) + "?",
                  ui::Result_No);
    seleciona({0}, 0);
    imprime();
    EXPECT_EQ(impresso(), "");

    // A number an invoice of the series has already.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = :n WHERE SEQUENCIAL_NOTA_SAIDA = 10212",
         binds({{"n", data::Value(proposto + 5)}}));
    ui.onModal<TF_Numero_Nota>([&](TF_Numero_Nota& d) {
        d.CurrencyEdit1->setValue(proposto + 5);
        d.B_OK->userClick();
    });
    ui.answerWhen("Confirma a Impressão", ui::Result_Yes);
    ui.clearRecords();
    seleciona({0}, 0);
    imprime();
    EXPECT_NE(mensagens().find(" Já existe uma Nota impressa com este mesmo número!"), std::string::npos) << mensagens();
    EXPECT_EQ(impresso(), "");
}

// "Liberar Notas": the selected invoices go back to generated with their number moved by 1000.
TEST_F(NotaFaturada, ReleasingPrintedInvoicesMovesTheirNumber) {
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', NOTA_SAIDA = SEQUENCIAL_NOTA_SAIDA - 10000 "
         "WHERE SEQUENCIAL_ROMANEIO = 1021");
    auto& w = abre(FRIGORIFICO);
    ui.answerNext("Deseja liberar as Notas Selecionadas para uma nova impressão? ", ui::Result_Yes);
    seleciona({1}, 1);
    w.SpeedButton1->setVisible(true);
    w.SpeedButton1->setEnabled(true);
    w.SpeedButton1->userClick();
    EXPECT_EQ(valor("SELECT NOTA_SAIDA || SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10212"), "1212G");
    EXPECT_EQ(valor("SELECT NOTA_SAIDA || SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211"), "211I");
    EXPECT_NE(mensagens().find("Processo concluído com sucesso!"), std::string::npos);
}

// "&Desfazer" runs the package for the current invoice's order and refreshes the list: the
// boletos filed for the titles it removes go with them, and the clerk is told which NF-e
// number is left unused, to be voided.
TEST_F(NotaFaturada, UndoingTheBillingOfAnOrder) {
    exec("UPDATE KALDO.CONFIG_KALDO SET FORMA_FATURAMENTO = 'P'");
    numeraNotas();
    // the order's invoice is an NF-e, in typing
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ESPECIE = 'NFE' WHERE SEQUENCIAL_NOTA_SAIDA = 10212");
    exec("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(10212, 'A', 0); END;");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, ORIGEM) "
         "SELECT SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, 'A' FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER "
         "WHERE SEQUENCIAL_NOTA_SAIDA = 10211");   // a boleto out would refuse the undo
    const std::string outros = valor("SELECT COUNT(*) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                                     "WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    ASSERT_NE(valor("SELECT COUNT(*) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10212"), "0");
    // what the NF-e took: series and number
    const std::string numero = valor("SELECT NF.SERIE || ': ' || NF.NUMERO_DOCUMENTO FROM KALDO_MAT.NOTA_SAIDA N "
                                     "JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                                     "WHERE N.SEQUENCIAL_PEDIDO = 10212");
    ASSERT_EQ(numero, "1: 1212");
    auto& w = abre(FRIGORIFICO);
    EXPECT_TRUE(w.B_Desfazer->visible());
    w.Q_Nota_Fiscal.last();
    ui.answerNext("Deseja desfazer faturamento?", ui::Result_Yes);
    w.B_Desfazer->setEnabled(true);
    w.B_Desfazer->userClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 10212"), "0");
    EXPECT_EQ(w.Q_Nota_Fiscal.recordCount(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), outros) << "the other invoice's stay";
    EXPECT_NE(mensagens().find("Processamento Concluído!"), std::string::npos);
    EXPECT_NE(mensagens().find("O número da NF-e abaixo ficou sem uso com o faturamento desfeito e deve ser inutilizado na "
                               "SEFAZ (\"Inutilizar\", no console de documentos eletrônicos):\rSérie " + numero),
              std::string::npos)
        << mensagens();
}

// The cancel dialog: the reason is recorded and the invoice cancelled, in the order package
// or outside it; in the package the order goes back to cancelled only when no other live
// invoice of it remains, outside it always.
TEST_F(NotaFaturada, CancellingAnInvoicePutsTheOrderBackWhenNoneRemains) {
    exec("UPDATE KALDO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1 WHERE USERNAME = 'DEMO'");
    // A second live invoice of order 10211.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
         "SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, ORIGEM) VALUES (10213, 9213, 10211, 1, 'I', 1021, 201, 'A')");
    struct Caso {
        const char* ramo;
        long long nota;
        const char* outra;    // situation of the order's other invoice
        const char* pedido;   // order situation afterwards
    };
    for (Caso c : {Caso{"FRIG", 10211, "I", "F"}, Caso{"FRIG", 10211, "C", "C"}, Caso{"OUTR", 10211, "I", "C"}}) {
        SCOPED_TRACE(std::string(c.ramo) + " " + c.outra);
        exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = :r WHERE CODIGO_EMPRESA = 1", binds({{"r", data::Value(c.ramo)}}));
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = :s WHERE SEQUENCIAL_NOTA_SAIDA = 10213",
             binds({{"s", data::Value(c.outra)}}));
        exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10211");
        auto& w = abre(FRIGORIFICO);
        w.Q_Nota_Fiscal.locate("SEQUENCIAL_NOTA_SAIDA", data::Value(c.nota));
        ui.onModal<TF_Nota_Fiscal_Cancela>([&](TF_Nota_Fiscal_Cancela& d) {
            EXPECT_EQ(d.Edit1->maxLength(), 40);
            d.Edit1->setText("Cliente recusou a mercadoria");
            d.B_OK->userClick();
        });
        ui.answerNext("Confirma o cancelamento da Nota de Saida!", ui::Result_Yes);
        w.b_Cancelar->setVisible(true);
        w.b_Cancelar->setEnabled(true);
        w.b_Cancelar->userClick();
        EXPECT_EQ(valor("SELECT SITUACAO || '/' || OBSERVACOES_LIVROS_FISCAIS FROM KALDO_MAT.NOTA_SAIDA "
                        "WHERE SEQUENCIAL_NOTA_SAIDA = " + std::to_string(c.nota)),
                  "C/Cliente recusou a mercadoria");
        EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10211"), c.pedido);
        EXPECT_NE(mensagens().find("Cancelamento Concluído!"), std::string::npos);
        faturamento->release();
        faturamento = nullptr;
        ui.clearRecords();
    }
}

// The NF-e emitter cancels its own invoices.
TEST_F(NotaFaturada, CancellingWithTheEmitterIsRefused) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, TIPO_EMISSOR = 1 "
         "WHERE CODIGO_EMPRESA = 1");
    auto& w = abre(FRIGORIFICO);
    w.b_Cancelar->setVisible(true);
    w.b_Cancelar->setEnabled(true);
    w.b_Cancelar->userClick();
    EXPECT_NE(mensagens().find("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Kaldo."), std::string::npos);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'C'"), "0");
}

// With NF-e the print hands the selected invoices to the NF-e TXT writer as billed invoices.
TEST_F(NotaFaturada, PrintWithNfeRunsTheTxtWriterOnTheSelectedInvoices) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, TIPO_EMISSOR = 1, "
         "IMPRIME_DANFE_CONFERENCIA = 0 WHERE CODIGO_EMPRESA = 1");
    abre(FRIGORIFICO);
    layout("ex_ImpressaoNotaSaidaQuistal");
    limpaImpressoras();
    seleciona({1}, 1);
    imprime();
    EXPECT_EQ(mensagens().find("ainda não está disponível"), std::string::npos) << mensagens();
    EXPECT_EQ(chave(1), std::vector<std::string>{"10212"});
    EXPECT_EQ(impresso(), "");   // production NF-e: nothing on the form printer
}

// With form control and NF-e in production the proposed number comes from the NF-e counter: the
// number taken is stored before the number dialog waits on the clerk.
TEST_F(NotaFaturada, TheNfeNumberProposedIsTakenBeforeTheDialogWaits) {
    exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 1");
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, TIPO_EMISSOR = 1, "
         "IMPRIME_DANFE_CONFERENCIA = 0 WHERE CODIGO_EMPRESA = 1");
    abre(FRIGORIFICO);
    double proposto = 0;
    ui.onModal<TF_Numero_Nota>([&](TF_Numero_Nota& d) {
        proposto = d.CurrencyEdit1->valueOr(0);
        d.B_Cancela->userClick();
    });
    seleciona({1}, 1);
    imprime();
    EXPECT_GT(proposto, 0);
    // the next invoice of the counter follows the one proposed
    EXPECT_EQ(data::valueAsFloat(query("SELECT KALDO_MAT.GERAR_NUMERO_NFE(1, 'NS') FROM DUAL").rows.at(0).at(0)),
              proposto + 1);
}

// "Alterar Obs": only generated invoices change; adding to an empty observation keeps a blank.
TEST_F(NotaFaturada, ObservationOfSelectedGeneratedInvoices) {
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = NULL WHERE SEQUENCIAL_NOTA_SAIDA = 10212");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    auto& w = abre(FRIGORIFICO);
    std::string antes = valor("SELECT OBSERVACOES_CORPO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    ui.onModal<TF_AtualizaObservacaoNota>([](TF_AtualizaObservacaoNota& d) {
        d.Memo1->setText("Entregar pela doca 2.");
        d.AdrockRadioButton2->setChecked(true);
        d.B_OK->userClick();
    });
    seleciona({0, 1}, 1);
    w.SpeedButton2->setVisible(true);
    w.SpeedButton2->setEnabled(true);
    w.SpeedButton2->userClick();
    EXPECT_FALSE(mem.connection().transactionActive());
    EXPECT_EQ(valor("SELECT OBSERVACOES_CORPO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10212"),
              " Entregar pela doca 2.");
    EXPECT_EQ(valor("SELECT OBSERVACOES_CORPO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10211"), antes);
}

// Prescriptions: the dialog clears the print list and refuses a cursor off the selection;
// printing takes the chosen ones.
TEST_F(NotaFaturada, PrescriptionsPrintTheChosenOnes) {
    auto& w = abre(AGRICOLA);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 20011");
    w.Ativa_Query(AGRICOLA);
    size_t antes = w.RDReceituario.jobs().size();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {   // the agronomist of the new prescriptions
        p.Query->first();
        p.B_OK->click();
    });
    ui.onModal<TF_Receituarios>([&](TF_Receituarios& d) {
        auto* v = d.DBGrid1->view();
        ASSERT_GT(d.Q_ReceituarioB->recordCount(), 0);
        v->selectNone();
        exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 999)");
        d.b_imprimir->userClick();
        EXPECT_TRUE(query("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0").rows.empty());   // cleared first
        d.btSelecionaTodos->userClick();
        d.b_imprimir->userClick();
        d.close();
    });
    seleciona({0}, 0);
    w.b_receituario->setEnabled(true);
    w.b_receituario->setVisible(true);
    w.b_receituario->userClick();
    EXPECT_NE(mensagens().find("ATENÇÃO: É necessário selecionar o(s) receituario(s) !"), std::string::npos);
    ASSERT_GT(w.RDReceituario.jobs().size(), antes);
}

// The property line of a prescription keeps its separators when the invoice has no property.
TEST_F(NotaFaturada, PrescriptionOfAnInvoiceWithoutPropertyPrintsTheBareSeparators) {
    auto& w = abre(AGRICOLA);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', ID_PROPRIEDADE_RURAL = NULL WHERE SEQUENCIAL_NOTA_SAIDA = 20011");
    w.Ativa_Query(AGRICOLA);
    size_t antes = w.RDReceituario.jobs().size();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
        p.Query->first();
        p.B_OK->click();
    });
    ui.onModal<TF_Receituarios>([&](TF_Receituarios& d) {
        d.btSelecionaTodos->userClick();
        d.b_imprimir->userClick();
        d.close();
    });
    seleciona({0}, 0);
    w.b_receituario->setEnabled(true);
    w.b_receituario->setVisible(true);
    w.b_receituario->userClick();
    ASSERT_GT(w.RDReceituario.jobs().size(), antes);
    const auto& pagina = w.RDReceituario.jobs().back().pages.at(0);
    std::string linha;
    for (const auto& r : pagina.runs(11))
        if (r.column == 5) linha = r.text;
    EXPECT_EQ(linha, " /  - ");
}

// Prescriptions are issued only under an open registration (ENCERRADO 0) and printed only for
// a unit product whose box quantity is 1; a null in either does not count.
TEST_F(NotaFaturada, PrescriptionsNeedAnOpenRegistrationAndAUnitProductOfOne) {
    auto& w = abre(AGRICOLA);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 20011");
    w.Ativa_Query(AGRICOLA);
    auto clica = [&] {
        seleciona({0}, 0);
        w.b_receituario->setEnabled(true);
        w.b_receituario->setVisible(true);
        w.b_receituario->userClick();
    };
    exec("UPDATE KALDO_AGR.AGRONOMO_ART SET ENCERRADO = NULL");
    bool listou = true;
    ui.onModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
        listou = !p.Query->isEmpty();
        p.B_Cancela->click();
    });
    ui.onModal<TF_Receituarios>([](TF_Receituarios& d) { d.close(); });
    clica();
    EXPECT_FALSE(listou);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_AGR.EMISSAO_RECEITUARIO"), "0");

    exec("UPDATE KALDO_AGR.AGRONOMO_ART SET ENCERRADO = 0");
    exec("UPDATE KALDO_VEN.PRODUTO SET QUANTIDADE_CAIXA = NULL WHERE SEQUENCIAL_PRODUTO = 401");
    size_t antes = w.RDReceituario.jobs().size();
    ui.onModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& p) {
        p.Query->first();
        p.B_OK->click();
    });
    ui.onModal<TF_Receituarios>([](TF_Receituarios& d) {
        d.btSelecionaTodos->userClick();
        d.b_imprimir->userClick();
        d.close();
    });
    clica();
    bool impressa = false;
    for (size_t j = antes; j < w.RDReceituario.jobs().size(); ++j) impressa |= !w.RDReceituario.jobs()[j].pages.empty();
    EXPECT_FALSE(impressa);
}

// The document without fiscal validity takes the invoice's own category, not its order's.
TEST_F(NotaFaturada, DocumentWithoutFiscalValidityFollowsTheInvoicesOwnCategory) {
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 1");
    exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 20011)");
    for (auto [categoria, linhas] : {std::pair{data::Value(1), 1}, {data::Value(), 0}}) {
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = :c WHERE SEQUENCIAL_NOTA_SAIDA = 20011",
             binds({{"c", categoria}}));
        RelatorioDocumentoSemValidade d;
        d.Q_Doc.open();
        EXPECT_EQ(d.Q_Doc.recordCount(), linhas) << "category " << data::valueAsString(categoria);
    }
}

} // namespace
