// The purchase-invoice window on the browser's record: show, save, closing and reopening,
// totals and tax lines.
#include <functional>
#include <memory>

#include "database/Rotina.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/FechamentoNotaEntrada.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "purchases/Importacao.h"
#include "tests/support/ModoConsulta.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

// The second amount is the discount: 1000 - 50 + 30 + 20 + 10.5 + 5.25 + 0.1 = 1015.85. Amounts
// left out of the braces count as zero, so an empty list totals 0.
TEST(RegrasFechamentoNota, InvoiceTotalAddsChargesAndTakesDiscounts) {
    EXPECT_DOUBLE_EQ(purchases::ValorTotalNota({1000, 50, 30, 20, 10.5, 5.25, 0.1}), 1015.85);
    EXPECT_DOUBLE_EQ(purchases::ValorTotalNota({}), 0);
    EXPECT_DOUBLE_EQ(purchases::ValorTotalNota({0.1, 0, 0.2}), 0.3);
}

// The refusal names the text after the last bar of the answer, so "101|...|CANCELADA" ends in
// "CANCELADA!". An answer without a bar, such as a service error, has no such text: the message
// ends in ": !" and closing is still refused.
TEST(RegrasFechamentoNota, TheTaxAuthoritysSituationNamesTheRefusal) {
    struct Caso {
        const char* situacao;
        const char* fim;   // "" when closing may go on
    } casos[] = {
        {"100|Autorizado o uso da NF-e|AUTORIZADA", ""},
        {"101|Cancelamento de NF-e homologado|CANCELADA", "situação na sefaz de: CANCELADA!"},
        {"EXCEPTION: serviço fora do ar", "situação na sefaz de: !"},
    };
    for (const Caso& c : casos) {
        std::string msg = purchases::RecusaSituacaoSefaz("101", "3524", c.situacao);
        if (!*c.fim) {
            EXPECT_EQ(msg, "") << c.situacao;
            continue;
        }
        // rfind with position 0 can only match at the start, so a result of 0 means the text
        // begins with the phrase. The same test for a prefix is used throughout these tests.
        EXPECT_EQ(msg.rfind("Nota de Entrada 101, Chave de Acesso 3524 não pode ser fechada", 0), 0u) << c.situacao;
        // The length is compared first, because a message shorter than the ending would make the
        // unsigned subtraction wrap around.
        EXPECT_TRUE(msg.size() >= std::string(c.fim).size() && msg.substr(msg.size() - std::string(c.fim).size()) == c.fim)
            << msg;
    }
    EXPECT_EQ(purchases::TextoAposUltimaBarra("a|b|c"), "c");
    EXPECT_EQ(purchases::TextoAposUltimaBarra("abc"), "");
}

// Statuses "A" and "V" both count as approved. An approved title blocks reopening when its species
// needs no approval, or when the creator may approve and the user has no approval level. Approval
// given at closing lifts the block, and so does a species that needs approval while the creator
// may not approve.
TEST(RegrasFechamentoNota, ApprovedTitlesForbidReopeningAsTheParametersSay) {
    using purchases::TituloAprovacao;
    struct Caso {
        const char* nome;
        std::vector<TituloAprovacao> titulos;
        int aprovaFechamento, permiteCriador;
        bool alcada, bloqueia;
    } casos[] = {
        {"approved, no species needs approval", {{"A", 0}}, 0, 0, false, true},
        {"visaed counts as approved", {{"V", 0}}, 0, 0, false, true},
        {"pending titles", {{"P", 0}}, 0, 0, false, false},
        {"species needs approval, creator may not approve", {{"A", 1}}, 0, 0, false, false},
        {"approval at closing", {{"A", 0}}, 1, 0, false, false},
        {"creator approves, user without level", {{"A", 1}}, 0, 1, false, true},
        {"creator approves, user with level", {{"A", 1}}, 0, 1, true, false},
        {"no titles", {}, 0, 0, false, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(purchases::ReaberturaBloqueadaPorAprovacao(c.titulos, {c.aprovaFechamento, c.permiteCriador}, c.alcada),
                  c.bloqueia)
            << c.nome;
}

// The list shows the items with a material and a warehouse only.
// Read-only, the header's lookup buttons are disabled; the item buttons are push buttons.
TEST_F(Detalhe, ConsultModeDisablesTheLookupButtons) {
    notaComItem("A");
    abre();
    // The helper gives back the names that are still enabled, so a single name left over means the
    // nine lookup buttons were all disabled.
    EXPECT_EQ(habilitadosEmConsulta(*w, {"b_empresa", "b_fornecedor", "b_categoria", "b_moeda", "b_NF_Origem",
                                         "b_modalidade", "b_transportadora", "btnCidadeOrigem", "btnCidadeDestino",
                                         "b_add_item"}),
              std::vector<std::string>{"b_add_item"});
}

TEST_F(Detalhe, TheItemListLeavesOutItemsWithoutMaterialOrWarehouse) {
    notaComItem("A");
    // Three ways of lacking a material or warehouse: a null warehouse, material 0 and warehouse 0.
    // Null and zero are treated alike, and only item 1 from notaComItem() stays in the list.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO) VALUES (2, 1, 7, NULL), (3, 1, 0, 1), (4, 1, 7, 0)");
    abre();
    EXPECT_EQ(tela().Q_Item_Entrada->recordCount(), 1);
    EXPECT_EQ(tela().Q_Item_Entrada->fieldByName("SEQUENCIAL_ITEM_ENTRADA").asString(), "1");
}

TEST_F(Detalhe, ShowingAnOpenInvoiceListsItsItemsAndLeavesItEditable) {
    notaComItem("A");
    abre();
    EXPECT_EQ(tela().Q_Item_Entrada->recordCount(), 1);
    EXPECT_EQ(tela().Q_Item_Entrada->fieldByName("NOME_MATERIAL").asString(), "CAIXA PAPELAO");
    EXPECT_EQ(tela().b_conferir_nota->caption(), "&Fechar Nota");
    EXPECT_FALSE(tela().DBEdit7->readOnly());
    EXPECT_FALSE(tela().btnProtocolo->enabled());
    EXPECT_TRUE(tela().b_add_vencimento->enabled());
    EXPECT_FALSE(tela().gbCartaFrete->visible());
}

// Read-only does not mean that everything is switched off: the header edit is locked, but the
// item's change button and the protocol button stay enabled, and the closing button now works the
// other way round.
TEST_F(Detalhe, AClosedInvoiceIsReadOnlyAndOffersReopening) {
    notaComItem("F");
    abre();
    EXPECT_EQ(tela().b_conferir_nota->caption(), "&Reabrir Nota");
    EXPECT_EQ(tela().FecharNota1->caption(), "Reabrir Nota");
    EXPECT_TRUE(tela().DBEdit7->readOnly());
    EXPECT_TRUE(tela().b_modifica_item->enabled());
    EXPECT_TRUE(tela().btnProtocolo->enabled());
    EXPECT_TRUE(w->Reabrindo());
}

TEST_F(Detalhe, AReturnInvoiceShowsTitlesButOffersNoTitleItemOrOrderButtons) {
    notaComItem("A");
    // Origin 'R' marks the return invoice. The title grid stays enabled so titles can be read,
    // while the buttons that would change titles or items are switched off.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ORIGEM = 'R'");
    abre();
    EXPECT_TRUE(tela().grd_Titulo->enabled());
    for (ui::Control* c : std::initializer_list<ui::Control*>{tela().b_add_vencimento, tela().b_exclui_vencimento,
                                                              tela().GroupBox1, tela().b_add_item, tela().b_exclui_item})
        EXPECT_FALSE(c->enabled()) << c->name();
}

TEST_F(Detalhe, AnAssetCreditCategoryNeverOffersTheTitleButtons) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITO_ICMS_ATIVO_PERMANENTE = 1");
    abre();
    EXPECT_FALSE(tela().b_add_vencimento->enabled());
    EXPECT_FALSE(tela().Adiciona2->enabled);
    // Switching the whole screen on again must not bring the title buttons back, so the category's
    // rule has to hold here as well as at the first show.
    w->ativaDesativaTela(true);
    EXPECT_FALSE(tela().b_modifica_vencimento->enabled());
}

TEST_F(Detalhe, SavingAnInvoiceWithoutDivergencesClosesIt) {
    notaComItem("A");
    abre();
    // The save also closes: one click takes the stored situation from 'A' to 'F' without pressing
    // the closing button.
    w->B_GravaClick();
    EXPECT_EQ(situacaoGravada(), "F");
    EXPECT_EQ(w->EnviaWebHooks, "S");
}

// A changed number is audited with the save that stores it: a save the checks refuse shows its
// box with no audit row waiting and leaves none; the next good save writes the one line.
TEST_F(Detalhe, AChangedNumberIsAuditedOnceWithTheSaveThatStoresIt) {
    exec("UPDATE KALDO.CONFIG_KALDO SET ATIVA_LOG_AUDITORIA = 0");
    // The mark is global to the program, so the guard below clears it however the test ends.
    U_KALDO::MarcaJanelaListaCriada();
    struct Limpa {
        ~Limpa() { U_KALDO::LimpaJanelaListaCriada(); }
    } limpa;
    notaComItem("A");
    abre();
    b->Q_Nota_Entrada->fieldByName("NOTA_ENTRADA").setInteger(102);
    // Deactivating the supplier's entity makes the save fail after the number was already changed
    // in the record. Reactivating it lets the same window save that pending change, which is how a
    // line written too early or twice would show up.
    exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 901");
    EXPECT_THROW(w->B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.messageTexts().back().rfind("Atenção! Esse Fornecedor encontra-se inativado", 0), 0u);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.LOG_KALDO"), "0");
    exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = 901");
    w->B_GravaClick();
    EXPECT_EQ(texto("SELECT NOTA_ENTRADA || ' ' || SITUACAO FROM KALDO_MAT.NOTA_ENTRADA"), "102 F");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.LOG_KALDO"), "1");
    // User and date are asked of the database that wrote the line, so the expected text does not
    // depend on who runs the test or when.
    EXPECT_EQ(texto("SELECT FORM || ' ' || ACTION || ' ' || OBSERVACAO FROM KALDO.LOG_KALDO"),
              "F_Nota_Entrada_Detalhe update (Alteração) Numero Antigo da Nota: 101 - Numero Novo da Nota: 102 - "
              "Usuário: " + texto("SELECT USER FROM DUAL") + " - Data: " +
                  texto("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') FROM DUAL"));
}

TEST_F(Detalhe, SavingAnImportedInvoiceRecomputesItsItemsAndClosesIt) {
    // The last two arguments are spliced into the insert's column and value lists, so both have to
    // begin with a comma and stay in the same order.
    notaComItem("A", 100, ", IMPORTADA", ", 1");
    abre();
    w->B_GravaClick();
    EXPECT_EQ(situacaoGravada(), "F");   // warnings only when an item could not be recomputed
}

TEST_F(Detalhe, SavingADivergentInvoiceClosesItAsDivergentAndShowsTheConference) {
    // The 90 in place of 100 is what makes the item disagree and gives the invoice an obligatory
    // divergence.
    notaComItem("A", 90);
    abre();
    int resumos = 0;
    // Stays in force for every opening of the conference, so the counter catches a second one. The
    // grid is examined only the first time.
    ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [&](ui::Form& f) {
        auto& d = dynamic_cast<TF_Consulta_Divergencia_Detalhe_Novo&>(f);
        EXPECT_EQ(d.Q_Compra->fieldByName("TIPO").asString(), "O");
        if (resumos == 0) {
            ui::GridView& v = *d.grdDivergencias->view();
            std::string titulos;
            for (int i = 0; i < v.columnCount(); ++i) titulos += v.column(i)->caption() + "|";
            EXPECT_EQ(titulos, "Tipo|Ocorrência|Valor A|Valor B|");
            EXPECT_EQ(d.activeControl(), d.grdDivergencias);
            EXPECT_EQ(v.cellStyle(0, v.column(1)).fontColor, ui::clRed);   // obligatory
            // Selecting the row replaces the red of an obligatory divergence with white on the
            // selection colour, so the text stays readable.
            v.selectRow(0);
            ui::CellDraw marcada = v.cellStyle(0, v.column(1));
            EXPECT_EQ(marcada.fontColor, ui::clWhite);
            EXPECT_EQ(marcada.brush, ui::Color(0x6A240A));
        }
        ++resumos;
        f.setModalResult(ui::Result_OK);
    });
    ui.answerNext("Ainda possue(m) divergência(s)", ui::Result_Yes);
    w->B_GravaClick();
    EXPECT_EQ(resumos, 1);   // the closing the save presses shows them, once
    EXPECT_EQ(situacaoGravada(), "D");
    EXPECT_EQ(w->Tipo_Operacao, "I");
    EXPECT_EQ(tela().PageControl1->activePage(), tela().TabSheetConferencia);
    EXPECT_EQ(tela().Q_Compra->recordCount(), 1);
    EXPECT_TRUE(tela().b_baixar->enabled());
}

// "Grava" on a new header closes it: the close finds what an empty invoice lacks and keeps it
// divergent and open for its items (it was stored closed, for good).
TEST_F(Detalhe, AHandTypedHeaderIsSavedOnItsOwnAndStaysOpenForItsItems) {
    // Together with a header that has no items and a zero total, this gives the close three
    // obligatory faults to find, and the list below expects them in that order.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = 1");
    browser();
    novaNotaValida(777);
    b->Q_Nota_Entrada->fieldByName("VALOR_TOTAL").setFloat(0);
    // The window is built on the record novaNotaValida() prepared in the browser's query. abre()
    // would look for a stored invoice, and there is none yet.
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    w->MainTable = b->Q_Nota_Entrada;
    w->FormShow();
    std::vector<std::string> divergencias;
    ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [&](ui::Form& f) {
        auto& d = dynamic_cast<TF_Consulta_Divergencia_Detalhe_Novo&>(f);
        // Emptied at each opening, so the list holds what the last conference showed and not the
        // sum of several.
        divergencias.clear();
        for (d.Q_Compra->first(); !d.Q_Compra->eof(); d.Q_Compra->next())
            divergencias.push_back(d.Q_Compra->fieldByName("OCORRENCIA").asString());
        f.setModalResult(ui::Result_OK);
    });
    ui.answerWhen("Ainda possue(m) divergência(s)", ui::Result_No);
    w->B_GravaClick();
    for (const auto& m : ui.messageTexts()) EXPECT_EQ(m.find("não encontrada"), std::string::npos) << m;
    EXPECT_EQ(texto("SELECT NOTA_ENTRADA || ' ' || SITUACAO FROM KALDO_MAT.NOTA_ENTRADA"), "777 D");
    EXPECT_EQ(divergencias, (std::vector<std::string>{"Nota de entrada sem itens", "Valor total da nota igual a zero",
                                                      "Nota de entrada sem títulos a pagar"}));
    EXPECT_EQ(tela().b_conferir_nota->caption(), "&Fechar Nota");   // still open for its items
    // without its key it is divergent too
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL");
    // The validation is called directly, without the window, because only the stored key was
    // changed. The commit after it ends the write before the divergences are counted.
    mem.exec("BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:n); END;",
             binds({{"n", data::Value(texto("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA"))}}));
    mem.connection().commit();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE TIPO = 'O' AND "
                    "DESCRICAO = 'Chave de acesso da nota eletrônica não informada'"),
              "1");
}

// After an import the browser's "Novo" opens a new invoice with no items: the import's flag
// kept the booked invoice's key as the record's, so its item showed in the new grid.
TEST_F(Detalhe, ANewInvoiceAfterAnImportShowsNoItemOfTheBookedOne) {
    notaComItem("F");
    browser();
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    // Recreates the state an import leaves behind: the booked invoice's key in the window and the
    // global flag set. The new record must ignore both and show an empty item grid.
    w->SequenceNotaEntradaImportacao = 1;   // what the booking of invoice 1 left
    ImportacaoGravando = true;
    b->B_NovoClick();
    b->Q_Nota_Entrada->append();
    w->MainTable = b->Q_Nota_Entrada;
    w->FormShow();
    EXPECT_TRUE(tela().Q_Item_Entrada->isEmpty());
    // a new item hangs on the new invoice
    tela().Q_Item_Entrada->append();
    // The new item's parent key is compared with that of the header being appended, which shows
    // that the item query was bound to the new invoice and not to invoice 1.
    EXPECT_EQ(data::valueAsString(tela().Q_Item_Entrada->paramByName("SEQUENCIAL_NOTA_ENTRADA").value()),
              b->Q_Nota_Entrada->fieldByName("SEQUENCIAL_NOTA_ENTRADA").asString());
    // The item is dropped before its header, so nothing is left pending on either query.
    tela().Q_Item_Entrada->cancel();
    b->Q_Nota_Entrada->cancel();
}

namespace {
// Notes, at each message box, whether a write of the session waited for the clerk.
class VigiaCaixas : public ui::Driver {
public:
    // setDriver() hands back the driver it replaces, which is kept for forwarding and restored by
    // the destructor. The former driver and the connection must outlive this object.
    VigiaCaixas(data::Connection& c) : c_(c), anterior_(ui::setDriver(this)) {}
    ~VigiaCaixas() override { ui::setDriver(anterior_); }
    ui::ModalResult messageBox(ui::MessageRequest& r) override {
        // Checked before the box is passed on, so it records the state in which the clerk would be
        // left waiting for an answer.
        if (c_.transactionActive()) abertas.push_back(r.text);
        textos.push_back(r.text);
        return anterior_->messageBox(r);
    }
    bool inputQuery(ui::InputRequest& r) override { return anterior_->inputQuery(r); }
    bool fileDialog(ui::FileDialogRequest& r) override { return anterior_->fileDialog(r); }
    bool printDialog(ui::PrintDialogRequest& r) override { return anterior_->printDialog(r); }
    void showForm(ui::Form& f) override { anterior_->showForm(f); }
    ui::ModalResult showModal(ui::Form& f) override { return anterior_->showModal(f); }
    std::vector<std::string> abertas, textos;

private:
    data::Connection& c_;
    ui::Driver* anterior_;
};
} // namespace

// The near-duplicate question of a save waits with no write open (another workstation waited
// behind it), and it is asked before each of the save's posts of the invoice.
TEST_F(Detalhe, TheNearDuplicateQuestionWaitsWithNoWriteOpenAtEachPost) {
    // The stored invoice has the same number 777 but no access key and another spelling of the
    // species, so it is close to the new one without being equal to it.
    nota(1, 777, "F", "2024-06-10", ", CHAVE_ACESSO_NFE", ", NULL");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ESPECIE = 'nfe'");
    browser();
    novaNotaValida(777);
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    w->MainTable = b->Q_Nota_Entrada;
    w->FormShow();
    ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [](ui::Form& f) { f.setModalResult(ui::Result_OK); });
    // The question comes back at each post, so the answer is given by its text and not for a
    // single box.
    ui.answerWhen("divergindo apenas", ui::Result_Yes);
    ui.answerWhen("Ainda possue(m) divergência(s)", ui::Result_No);
    VigiaCaixas caixas(mem.connection());
    w->B_GravaClick();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(caixas.abertas.empty()) << caixas.abertas.front();
    int perguntas = 0;
    for (const auto& t : caixas.textos) perguntas += t.find("divergindo apenas") != std::string::npos;
    // One question for each of the three posts the save makes. A change in the number of posts
    // changes this count.
    EXPECT_EQ(perguntas, 3);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "2");
}

// The item itself agrees, so the missing title is the first divergence listed and is enough on its
// own to end in 'D' and not 'F'.
TEST_F(Detalhe, ACategoryThatRequiresTitlesKeepsAnInvoiceWithoutThemDivergent) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = 1");
    abre();
    std::vector<std::string> divergencias;
    ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [&](ui::Form& f) {
        auto& d = dynamic_cast<TF_Consulta_Divergencia_Detalhe_Novo&>(f);
        for (d.Q_Compra->first(); !d.Q_Compra->eof(); d.Q_Compra->next())
            divergencias.push_back(d.Q_Compra->fieldByName("OCORRENCIA").asString());
        f.setModalResult(ui::Result_OK);
    });
    ui.answerNext("Ainda possue(m) divergência(s)", ui::Result_Yes);
    w->B_GravaClick();
    EXPECT_EQ(situacaoGravada(), "D");
    ASSERT_FALSE(divergencias.empty());
    EXPECT_EQ(divergencias.front(), "Nota de entrada sem títulos a pagar");
}

TEST_F(Detalhe, LeavingADivergentInvoiceAsksAndNoKeepsTheRecordInEdit) {
    notaComItem("D", 90);
    abre();
    ui.answerNext("Ainda possue(m) divergência(s)", ui::Result_No);
    // Starts as Hide so the change to None can be seen: None keeps the window open, and the record
    // stays in edit for the clerk to go on.
    ui::CloseAction a = ui::CloseAction::Hide;
    w->FormClose(a);
    EXPECT_EQ(a, ui::CloseAction::None);
    EXPECT_EQ(b->Q_Nota_Entrada->state(), data::DatasetState::Edit);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Detalhe, ClosingRefusalsLeaveTheInvoiceOpen) {
    struct Caso {
        const char* ajuste;
        const char* mensagem;
    } casos[] = {
        {"IMPORTACAO_VARQUEL_API = 5", "Esse Documento foi importado pela API Contábil"},
        {"DATA_EMISSAO = NULL", "Data de Emissão deve ser preenchida! "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // notaComItem() inserts the same keys on every round, so the rows of the previous case are
        // removed first.
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.MATERIAL");
        notaComItem("A");
        exec(std::string("UPDATE KALDO_MAT.NOTA_ENTRADA SET ") + c.ajuste);
        // The old window goes before abre() builds the next one, which then reads the row as just
        // adjusted.
        w.reset();
        abre();
        ui.clearRecords();
        EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
        ASSERT_NE(ui.lastMessage(), nullptr);
        EXPECT_EQ(ui.lastMessage()->text.rfind(c.mensagem, 0), 0u) << ui.lastMessage()->text;
        EXPECT_EQ(situacaoGravada(), "A");
    }
}

TEST_F(Detalhe, AnAutomaticInvoiceIsNotClosedNorReopened) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ORIGEM = 'A'");
    abre();
    EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text,
              "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. Por favor Verifique.");
    EXPECT_EQ(situacaoGravada(), "A");
}

TEST_F(Detalhe, ReopeningAClosedInvoiceOpensItAndClearsTheWriteOff) {
    // Reopening has to undo the write-off. The user becomes null, which NVL shows as "-", and the
    // reimbursement goes from 15 to 0, hence the expected "-0".
    notaComItem("F", 100, ", USUARIO_BAIXA_DIVERGENCIA, VALOR_RESSARCIMENTO", ", 'ANA', 15");
    abre();
    w->b_conferir_notaClick();
    EXPECT_EQ(situacaoGravada(), "A");
    EXPECT_EQ(texto("SELECT NVL(USUARIO_BAIXA_DIVERGENCIA, '-') || VALOR_RESSARCIMENTO FROM KALDO_MAT.NOTA_ENTRADA"), "-0");
    EXPECT_EQ(w->Tipo_Operacao, "D");
    EXPECT_EQ(w->EnviaWebHooks, "S");
    EXPECT_EQ(tela().b_conferir_nota->caption(), "&Fechar Nota");
    EXPECT_EQ(tela().lbDescricaoSituacao->caption(), "Aberta   1");
}

// The link runs from entry 1 through return 30 and outgoing invoice 40 to fiscal invoice 50, and
// the situation of that last one decides. With 'A' reopening is refused. With 'C', a cancelled
// return, it goes through and also sets IMPORTADA back to 0.
TEST_F(Detalhe, AReturnInvoiceLinkBlocksReopeningUntilItIsCancelled) {
    for (const char* situacaoDevolucao : {"A", "C"}) {
        SCOPED_TRACE(situacaoDevolucao);
        // Both rounds insert the same keys, so every table they fill is emptied first.
        for (const char* t : {"KALDO_MAT.NOTA_ENTRADA", "KALDO_MAT.ITEM_ENTRADA", "KALDO_MAT.MATERIAL",
                              "KALDO_NFE.NOTA_FISCAL", "KALDO_MAT.NOTA_SAIDA", "KALDO_MAT.NOTA_DEVOLUCAO",
                              "KALDO_MAT.ENTRADA_NOTA_DEVOLUCAO"})
            exec(std::string("DELETE FROM ") + t);
        notaComItem("F");
        exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET IMPORTADA = 1");
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (50, :s)",
             binds({{"s", Value(situacaoDevolucao)}}));
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL) VALUES (40, 50)");
        exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES (30, 40)");
        exec("INSERT INTO KALDO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_ENTRADA_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_DEVOLUCAO, "
             "SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 30, 1)");
        w.reset();
        abre();
        if (std::string(situacaoDevolucao) == "A") {
            EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
            EXPECT_NE(ui.lastMessage()->text.find("vinculada a uma Nota de Devolução"), std::string::npos);
            EXPECT_EQ(situacaoGravada(), "F");
        } else {
            w->b_conferir_notaClick();
            EXPECT_EQ(situacaoGravada(), "A");
            EXPECT_EQ(texto("SELECT IMPORTADA FROM KALDO_MAT.NOTA_ENTRADA"), "0");
        }
    }
}

TEST_F(Detalhe, ApprovedTitlesRefuseReopeningAndLeaveTheInvoiceClosed) {
    notaComItem("F");
    exec("UPDATE KALDO.CONFIG_KALDO SET APROVACAO_PAGAMENTO = 1");
    // Both parameters 0 and a species that needs no approval: the combination in which a single
    // approved title blocks reopening.
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, APROVA_TITULO_FECHAMENTO_NOTA, PERMITE_APROVACAO_CRIADOR) "
         "VALUES (1, 0, 0)");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, DESCRICAO, NECESSITA_APROVACAO) "
         "VALUES (9, 3, 'DUP', 0)");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM, "
         "SITUACAO_APROVACAO, SEQUENCIAL_ESPECIE_TITULO) VALUES (70, 1, 100, 'M', 'A', 3)");
    // A reception that is already finished for the same company, number and series. Its end date
    // shows whether a refused reopening changed anything before it stopped.
    exec("INSERT INTO KALDO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, NUMERO_NOTA_ENTRADA, SERIE, "
         "DATA_FIM_PROCESSO) VALUES (60, 1, 101, '1', DATE '2024-06-10')");
    abre();
    EXPECT_THROW(tela().b_conferir_nota->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text.rfind("Os títulos a pagar dessa nota já passaram por aprovação financeira!", 0), 0u);
    EXPECT_EQ(situacaoGravada(), "F");
    // the refused reopening leaves the reception as it was
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_VEN.RECEPCAO_PRODUTO WHERE DATA_FIM_PROCESSO IS NULL"), "0");
    EXPECT_EQ(tela().Q_Titulo_Pagar->recordCount(), 1);
}

TEST_F(Detalhe, TotalEditsRecomputeTheInvoiceTotalButAnImportCategoryKeepsIt) {
    notaComItem("A");
    abre();
    data::Query& q = *b->Q_Nota_Entrada;
    // 200 - 10 + 15.5 = 205.5: the discount is taken off and the freight added. Leaving the
    // discount edit also keeps the 10 in the window's own field.
    q.fieldByName("TOTAL_PRODUTOS").setFloat(200);
    q.fieldByName("DESCONTOS").setFloat(10);
    q.fieldByName("FRETE").setFloat(15.5);
    w->DBEdit8Exit();
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL").asFloat(), 205.5);
    EXPECT_DOUBLE_EQ(w->new_descontos, 10);
    // With this flag an edit of the products' total no longer recomputes the invoice: 300 is
    // entered and VALOR_TOTAL stays at 205.5.
    w->v_nf_importacao_cat108 = true;
    q.fieldByName("TOTAL_PRODUTOS").setFloat(300);
    w->DBEdit7Exit();
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL").asFloat(), 205.5);
}

// Tax 1 starts with an automatic line of 3.5 and tax 2 with a manual one of 5. After the run the
// automatic line is a new one, 12 % on the item's 100, and the manual line is unchanged, giving
// "1A:12" and "2M:5".
TEST_F(Detalhe, ProcessingTaxesReplacesTheAutomaticLinesAndKeepsManualOnes) {
    notaComItem("A", 100, ", ALIQUOTA_ICMS, CODIGO_NATUREZA_OPERACAO", ", 12, 1102");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 1, 1, 50, 7, 3.5, 'A')");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 2, 1, 100, 5, 5, 'M')");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) "
         "VALUES (1102, 'COMPRA NO ESTADO', 'DE', 'E')");
    abre();
    tela().Edit1->setText("1102");   // "Processar" asks for a nature
    w->b_gera_tributacaoClick();
    auto linhas = mem.query("SELECT CODIGO_TIPO_IMPOSTO || ORIGEM || ':' || IMPOSTO_CREDITADO FROM "
                            "KALDO_MAT.TRIBUTACAO_ENTRADA ORDER BY CODIGO_TIPO_IMPOSTO");
    ASSERT_EQ(linhas.rows.size(), 2u);
    EXPECT_EQ(data::valueAsString(linhas.rows[0][0]), "1A:12");
    EXPECT_EQ(data::valueAsString(linhas.rows[1][0]), "2M:5");
    EXPECT_EQ(tela().Q_Grid_Tributacao->recordCount(), 2);
    EXPECT_EQ(tela().Edit1->text(), "1102");
}

// A generation the database refuses leaves the automatic lines deleted, as stored, with no
// write held while its error reaches the clerk.
TEST_F(Detalhe, AFailedTaxGenerationLeavesTheAutomaticLinesDeletedAndNoWriteOpen) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 1, 1, 50, 7, 3.5, 'A')");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (1, 2, 1, 100, 5, 5, 'M')");
    abre();
    // Replaces the generation routine with one that fails like the database would. It is
    // registered after abre(), so only the button's run meets it. The manual line in the expected
    // "2M" shows that only automatic lines were deleted.
    mem.session().addRoutine(standin::routine("KALDO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM",
                                              {{"P_SEQUENCIAL_NOTA_ENTRADA", data::ParamDir::In}}, false,
                                              [](sqlite::RoutineCall&) -> Value {
                                                  throw rtl::Exception("ORA-20001: natureza sem tributação");
                                              }));
    EXPECT_THROW(w->b_gera_tributacaoClick(), rtl::Exception);
    EXPECT_FALSE(mem.connection().transactionActive());
    EXPECT_EQ(texto("SELECT LISTAGG(CODIGO_TIPO_IMPOSTO || ORIGEM, ',') FROM KALDO_MAT.TRIBUTACAO_ENTRADA"), "2M");
}

TEST_F(Detalhe, ReloadingTheTaxTabWithoutANatureLeavesTheSelectorAndItsChecksAlone) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) "
         "VALUES (2102, 'COMPRA FORA DO ESTADO', 'FE', 'E')");
    // The stored line has nature 2102, so a reload that took its nature from the lines would fill
    // the selector. An empty selector has to stay empty and raise no message.
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "CODIGO_NATUREZA_OPERACAO, ORIGEM) VALUES (1, 1, 1, 2102, 'A')");
    abre();
    tela().Edit1->setText("");
    ui.clearRecords();
    // an item's save regenerates the lines of an invoice whose taxes tab was never entered
    w->CarregaTributacaoNota();
    EXPECT_EQ(tela().Edit1->text(), "");
    EXPECT_EQ(ui.lastMessage(), nullptr);
}

// With no line to delete the click ends in rtl::Abort after its warning, so the caller has to
// expect an exception and not a plain return.
TEST_F(Detalhe, RemovingATaxLineOfAnInvoiceWithoutLinesWarns) {
    notaComItem("A");
    abre();
    EXPECT_THROW(w->b_exclui_tributacaoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não existe Tributação gerada para ser removida!");
    EXPECT_EQ(ui.lastMessage()->title, ".:: Advertência ::.");
}

TEST_F(Detalhe, SendingDivergencesForAnalysisTogglesAndIsUndone) {
    notaComItem("D", 90);
    abre();
    ui.onModal("TF_Consulta_Divergencia_Detalhe_Novo", [](ui::Form& f) { f.setModalResult(ui::Result_OK); });
    // Stores the divergences that the sending works on. The edit is then cancelled so the button
    // starts from a record without pending changes.
    w->Verifica_Divergencia();   // the divergence rows
    b->Q_Nota_Entrada->cancel();
    ui.answerNext("Confirma o envio", ui::Result_Yes);
    w->b_EnviarAnaliseClick();
    // The former situation is kept beside the new one: 'O' for under analysis and 'D' for what it
    // was, read together as "OD". The undo uses it to come back to 'D'.
    EXPECT_EQ(texto("SELECT SITUACAO || SITUACAO_ANTERIOR FROM KALDO_MAT.NOTA_ENTRADA"), "OD");
    EXPECT_EQ(tela().b_EnviarAnalise->caption(), "Desfazer Envio");
    EXPECT_EQ(tela().b_conferir_nota->caption(), "&Fechar Nota");
    // under analysis neither the close nor the save is offered, the conference stays open
    EXPECT_FALSE(tela().b_conferir_nota->enabled());
    EXPECT_FALSE(w->B_Grava->enabled());
    EXPECT_FALSE(tela().TabSheetFinanceiro->enabled());
    EXPECT_TRUE(tela().TabSheetConferencia->enabled());
    EXPECT_TRUE(tela().b_EnviarAnalise->enabled());
    ui.answerNext("desfazer", ui::Result_Yes);
    w->b_EnviarAnaliseClick();
    EXPECT_EQ(situacaoGravada(), "D");
    EXPECT_EQ(tela().b_EnviarAnalise->caption(), "Enviar para Análise");
    EXPECT_TRUE(tela().b_conferir_nota->enabled());
    EXPECT_TRUE(w->B_Grava->enabled());
    EXPECT_TRUE(tela().TabSheetFinanceiro->enabled());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Detalhe, AnInvoiceUnderAnalysisOpensWithOnlyItsConferenceAndTheUndo) {
    // The row is stored as 'O' from the start, so these locks must come from showing the window
    // and not from the click that sends an invoice for analysis.
    notaComItem("O");
    abre();
    EXPECT_EQ(tela().b_EnviarAnalise->caption(), "Desfazer Envio");
    EXPECT_FALSE(tela().b_conferir_nota->enabled());
    EXPECT_FALSE(w->B_Grava->enabled());
    EXPECT_FALSE(tela().pnTopoEsquerdo->enabled());
    EXPECT_TRUE(tela().TabSheetConferencia->enabled());
    EXPECT_TRUE(tela().b_EnviarAnalise->enabled());
}

TEST_F(Detalhe, NewAndChangedItemsGoThroughTheItemWindow) {
    notaComItem("A");
    abre();
    std::vector<bool> chamadas;
    // Takes the place of the item window. The flag tells a new item from a change, and the address
    // check makes sure the window gets the grid's own query and not a second one.
    w->abreItem = [&](data::Query& itens, bool novo) {
        EXPECT_EQ(&itens, tela().Q_Item_Entrada);
        chamadas.push_back(novo);
    };
    w->b_add_itemClick();
    w->b_modifica_itemClick();
    EXPECT_EQ(chamadas, (std::vector<bool>{true, false}));
}

TEST_F(Detalhe, TheFirstItemAddedLocksTheHeadersNumberAndIssuer) {
    notaComItem("A");
    // Without items the number can still be edited, which the ASSERT confirms. Otherwise the
    // locked edits at the end would prove nothing.
    exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
    abre();
    ASSERT_TRUE(tela().DBEdit4->enabled());
    w->abreItem = [&](data::Query& itens, bool) {
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (2, 1, 7, 1, 1, 100, 100)");
        // The row was inserted behind the query's back, so the query has to be read again before
        // the window can notice that an item exists.
        itens.close();
        itens.open();
    };
    w->b_add_itemClick();
    EXPECT_FALSE(tela().DBEdit4->enabled());
    EXPECT_FALSE(tela().DBEdit1->enabled());
}

TEST_F(Detalhe, AHandTypedIcmsLineStartsExemptWithRateAndValueLocked) {
    notaComItem("A", 100, ", CODIGO_NATUREZA_OPERACAO", ", 1102");
    // Found by nature 1102, tax 1 and taxation type 2, the type a new line starts with. Its text
    // ends up in the line's observations.
    exec("INSERT INTO KALDO_MAT.OBSERVACAO_IMPOSTO (SEQUENCIAL_OBSERVACAO_IMPOSTO, SEQUENCIAL_NATUREZA_OPERACAO, "
         "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, OBSERVACAO) VALUES (1, '1102', 1, 2, 'ISENTO CONFORME RICMS')");
    abre();
    tela().Edit1->setText("1102");
    ui.onModal<TF_Nota_Entrada_Detalhe_Tributacao_Novo>([](TF_Nota_Entrada_Detalhe_Tributacao_Novo& t) {
        EXPECT_EQ(t.cx->value(), "2");
        EXPECT_FALSE(t.cx->itemEnabled(0));
        EXPECT_TRUE(t.cx->itemEnabled(2));
        EXPECT_FALSE(t.DBEdit2->enabled());
        EXPECT_FALSE(t.DBEdit3->enabled());
        t.DBEdit1->setText("250");
        // Setting the text alone does not finish the entry: the edit has to be left for the base
        // of 250 to be taken.
        t.DBEdit1->exit();
        t.cxExit();
        t.B_Grava->click();
    });
    w->b_adiciona_tributacaoClick();
    // Read as origin M, tax 1, taxation type 2, then the base and the copied observation.
    EXPECT_EQ(texto("SELECT ORIGEM || CODIGO_TIPO_IMPOSTO || CODIGO_TIPO_TRIBUTACAO || ':' || BASE_CALCULO || ':' || "
                    "OBSERVACOES FROM KALDO_MAT.TRIBUTACAO_ENTRADA"),
              "M12:250:ISENTO CONFORME RICMS");
    // the reduction starts at 0, the computed tax is written on a change only
    EXPECT_EQ(texto("SELECT CODIGO_NATUREZA_OPERACAO || ':' || REDUCAO_BASE_ICMS || ':' || NVL(TO_CHAR(IMPOSTO_CALCULADO), "
                    "'nulo') FROM KALDO_MAT.TRIBUTACAO_ENTRADA"),
              "1102:0:nulo");
    EXPECT_EQ(tela().Q_Grid_Tributacao->recordCount(), 1);
    EXPECT_TRUE(ui.scriptDone());
    // a change writes the selector's nature and the computed tax
    data::Query& g = *tela().Q_Grid_Tributacao;
    g.edit();
    g.fieldByName("IMPOSTO_CALCULADO").setFloat(30);
    g.fieldByName("REDUCAO_BASE_ICMS").setFloat(10);
    tela().Edit1->setText("2102");
    g.post();
    // post() only keeps the change in the dataset, and applyUpdates() writes it. The stored line
    // takes nature 2102 from the selector, although the line's own nature field was never edited.
    g.applyUpdates();
    EXPECT_EQ(texto("SELECT CODIGO_NATUREZA_OPERACAO || ':' || REDUCAO_BASE_ICMS || ':' || IMPOSTO_CALCULADO "
                    "FROM KALDO_MAT.TRIBUTACAO_ENTRADA"),
              "2102:10:30");
}

// A tax line without origin is not taken for an automatic one: it may be deleted.
TEST_F(Detalhe, ATaxLineWithoutOriginMayBeDeleted) {
    notaComItem("A");
    exec("INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO) VALUES (5, 1, 1, 1, 1102)");
    abre();
    data::Query& g = *tela().Q_Grid_Tributacao;
    g.close();
    // The query is opened with the invoice's key and the non-freight parameter set here, so the
    // grid holds just the line whose origin is null.
    g.paramByName("SEQUENCIAL_NOTA_ENTRADA").setInteger(1);
    g.paramByName("frete").setInteger(0);
    g.open();
    ASSERT_EQ(g.recordCount(), 1);
    EXPECT_TRUE(g.fieldByName("ORIGEM").isNull());
    EXPECT_TRUE(tela().TabSheetItens->tabVisible());
    EXPECT_TRUE(tela().b_exclui_tributacao->enabled());
}

TEST_F(Detalhe, AFreightInvoiceLocksTheTaxLineWindow) {
    notaComItem("A");
    // A freight category locks the tax window as a whole, including the type selector and the tax
    // choice.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1");
    abre();
    tela().Edit1->setText("1102");
    ui.onModal<TF_Nota_Entrada_Detalhe_Tributacao_Novo>([](TF_Nota_Entrada_Detalhe_Tributacao_Novo& t) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{t.DBEdit1, t.cx, t.rtipoimposto, t.DBEdit2, t.DBEdit4})
            EXPECT_FALSE(c->enabled()) << c->name();
        t.close();
    });
    // Closing the window asks whether to save the pending line. The refusal is why no tax line is
    // stored.
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w->b_adiciona_tributacaoClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA"), "0");
}

TEST_F(Detalhe, AManualTaxLineNeedsTheNatureFirst) {
    notaComItem("A");
    abre();
    // A blank is treated like an empty selector. The message is followed by a plain return, not by
    // rtl::Abort.
    tela().Edit1->setText(" ");
    ui.answerNext("Informe a Natureza de Operação!", ui::Result_OK);
    w->b_adiciona_tributacaoClick();   // no editor opens
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA"), "0");
}

namespace {

// Withheld taxes of company 1's country: IRRF (declared in the DIRF, code 1708 allowed) and
// INSS at a fixed 11 %, and a tax limited to another category.
void impostosRetidos(const std::function<void(const std::string&)>& exec) {
    exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, RETENCAO_FONTE, INCLUIR_DIRF, "
         "TIPO_ALIQUOTA_IMP_RETENCAO, ALIQUOTA_FIXA_IMP_RETENCAO, PERMITIR_TODAS_CATEGORIAS) VALUES "
         "(20, 'IRRF', 1, 1, 1, 'V', NULL, 1), (21, 'INSS', 1, 1, 0, 'F', 11, 1), (22, 'FUNRURAL', 1, 1, 0, 'V', NULL, 0)");
    exec("INSERT INTO KALDO_FIS.PAIS_TIPO_IMPOSTO (CODIGO_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (1058, 20), (1058, 21), (1058, 22)");
    // Tax 22 is not open to all categories and is linked only to category 2, so the test invoice,
    // which has another category, may not use it.
    exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA (CODIGO_TIPO_IMPOSTO, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (22, 2)");
    exec("INSERT INTO KALDO_FIS.TIPO_RETENCAO_IRRF (ID_TIPO_RETENCAO_IRRF, CODIGO_RETENCAO, DESCRICAO) VALUES "
         "(1, 1708, 'SERVICOS PROFISSIONAIS'), (2, 5952, 'CSRF')");
    // Only withholding type 1, code 1708, is allowed for tax 20. Code 5952 exists but is not
    // linked, which makes it the refused example.
    exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO_RET_PERMITIDO (ID_TIPO_RETENCAO_IRRF, CODIGO_TIPO_IMPOSTO) VALUES (1, 20)");
}

} // namespace

TEST_F(Detalhe, AWithheldTaxDeclaredInTheDirfNeedsAnAllowedWithholdingCode) {
    notaComItem("A");
    impostosRetidos([this](const std::string& s) { exec(s); });
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>([this](TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& t) {
        data::Dataset& l = *tela().Q_Outra_Tributacao;
        l.fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(20);
        t.DBEdit4Exit();
        EXPECT_TRUE(t.PanelCodigoRetencao->visible());
        EXPECT_EQ(l.fieldByName("NOME_IMPOSTO").asString(), "IRRF");
        // The code exists in the register but is not allowed for this tax, so leaving the edit
        // raises rtl::Abort. The same edit then accepts 1708.
        l.fieldByName("CODIGO_RETENCAO").setInteger(5952);
        EXPECT_THROW(t.DBEdit5Exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!");
        l.fieldByName("CODIGO_RETENCAO").setInteger(1708);
        t.DBEdit5Exit();
        // Base 1000 at 1.5 % gives a tax of 15, computed when the rate is left.
        l.fieldByName("BASE_CALCULO").setFloat(1000);
        t.DBEdit1Exit();
        l.fieldByName("ALIQUOTA").setFloat(1.5);
        t.DBEdit2Exit();
        EXPECT_DOUBLE_EQ(l.fieldByName("IMPOSTO_CREDITADO").asFloat(), 15);
        t.B_Grava->click();
    });
    w->b_add_tributacaoClick();
    // only the retention type is stored; the grid reads its code back through it
    EXPECT_EQ(texto("SELECT CODIGO_TIPO_IMPOSTO || ':' || CODIGO_RETENCAO || ':' || ID_TIPO_RETENCAO_IRRF || ':' || "
                    "IMPOSTO_CREDITADO || ':' || ORIGEM FROM KALDO_MAT.TRIBUTACAO_ENTRADA"),
              "20::1:15:M");
    tela().Q_Outra_Tributacao->close();
    tela().Q_Outra_Tributacao->open();
    EXPECT_EQ(tela().Q_Outra_Tributacao->fieldByName("CODIGO_RETENCAO").asString(), "1708");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Detalhe, OtherTaxRulesFixedRateNoDirfAndCategoryLimits) {
    notaComItem("A");
    impostosRetidos([this](const std::string& s) { exec(s); });
    abre();
    ui.onModal<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>([this](TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& t) {
        data::Dataset& l = *tela().Q_Outra_Tributacao;
        l.fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(21);
        // Written before the tax is chosen, to show that a tax outside the DIRF both hides the
        // code panel and clears a code that is already there.
        l.fieldByName("CODIGO_RETENCAO").setInteger(1708);
        t.DBEdit4Exit();
        EXPECT_FALSE(t.PanelCodigoRetencao->visible());
        EXPECT_TRUE(l.fieldByName("CODIGO_RETENCAO").isNull());
        EXPECT_DOUBLE_EQ(l.fieldByName("ALIQUOTA").asFloat(), 11);
        EXPECT_FALSE(t.DBEdit2->enabled());
        // a typed value: changing the base drops the release and recomputes
        l.fieldByName("BASE_CALCULO").setFloat(200);
        t.DBEdit1Exit();
        // Releasing the tax makes its value editable, so 30 may be typed over the computed 22. A
        // new base of 300 removes the release and computes 300 x 11 % = 33, and the typed value is
        // lost.
        t.chkLiberadoImposto->setChecked(true);
        l.fieldByName("IMPOSTO_CREDITADO").setFloat(30);
        EXPECT_FALSE(t.DBEdit3->readOnly());
        l.fieldByName("BASE_CALCULO").setFloat(300);
        t.DBEdit1Exit();
        EXPECT_FALSE(t.chkLiberadoImposto->checked());
        EXPECT_DOUBLE_EQ(l.fieldByName("IMPOSTO_CREDITADO").asFloat(), 33);
        l.fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(22);
        // Tax 22 is limited to another category and is refused on leaving the edit, not only at
        // the save.
        EXPECT_THROW(t.DBEdit4Exit(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text, "Atenção! Este tipo de imposto não é permitido para esta operação de entrada! "
                                          "Verifique o cadastro de Tipo Imposto!");
        t.close();
    });
    ui.answerWhen("Deseja gravar", ui::Result_No);
    w->b_add_tributacaoClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA"), "0");
}

TEST_F(Detalhe, AFinishedInventoryAfterTheEntryForbidsClosing) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ATUALIZA_ESTOQUE_ENTRADA = 'N'");
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (3, 'CENTRAL', 1)");
    exec("INSERT INTO KALDO_PCP.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
    // Connects the item to the inventories: material 7 is product 70, and both inventories count
    // product 70.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (70, 7)");
    // Both ended their count on 2024-06-11, a day after the entry, but only 44 has the finished
    // situation 2. The message names 44, so the unfinished 45 does not count.
    exec("INSERT INTO KALDO_PCP.INVENTARIO (ID_INVENTARIO, ID_ALMOXARIFADO, SITUACAO, UTILIZA_DATA_BASE_INVENTARIO, "
         "DATA_FIM_CONTAGEM) VALUES (44, 3, 2, 0, TO_DATE('2024-06-11', 'YYYY-MM-DD')), "
         "(45, 3, 1, 0, TO_DATE('2024-06-11', 'YYYY-MM-DD'))");
    exec("INSERT INTO KALDO_PCP.INVENTARIO_PRODUTO (ID_INVENTARIO, SEQUENCIAL_PRODUTO) VALUES (44, 70), (45, 70)");
    abre();
    EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Não é possível Fechar a Nota pois existe o Inventário 44 finalizado com "
                                      "data posterior a data de Entrada da Nota.");
    EXPECT_EQ(situacaoGravada(), "A");
}

TEST_F(Detalhe, AClosedAssessmentOfThePeriodForbidsReopening) {
    struct Caso {
        bool icms, pis;
        const char* inicio;
    } casos[] = {
        {true, true, "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período"},
        {true, false, "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está fechada."},
        {false, true, "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está fechada."},
    };
    notaComItem("F");
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        // Each round leaves only the assessments its row asks for. The window stays the same
        // throughout, so the check has to read the tables at every click.
        exec("DELETE FROM KALDO_FIS.APURACAO_ICMS");
        exec("DELETE FROM KALDO_FIS.APURACAO_PIS_COFINS");
        if (c.icms)
            exec("INSERT INTO KALDO_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, "
                 "DATA_FECHAMENTO) VALUES (1, 1, TO_DATE('2024-06-01', 'YYYY-MM-DD'), TO_DATE('2024-06-30', 'YYYY-MM-DD'), "
                 "TO_DATE('2024-07-05', 'YYYY-MM-DD'))");
        if (c.pis)
            exec("INSERT INTO KALDO_FIS.APURACAO_PIS_COFINS (ID_APURACAO_PIS_COFINS, CODIGO_EMPRESA, DATA_INICIAL, "
                 "DATA_FINAL, DATA_FECHAMENTO) VALUES (1, 1, TO_DATE('2024-06-01', 'YYYY-MM-DD'), "
                 "TO_DATE('2024-06-30', 'YYYY-MM-DD'), TO_DATE('2024-07-05', 'YYYY-MM-DD'))");
        EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text.rfind(c.inicio, 0), 0u) << ui.lastMessage()->text;
        EXPECT_EQ(situacaoGravada(), "F");
    }
    // The last round left the PIS/COFINS assessment in place. With its closing date removed the
    // invoice reopens, so it is the closing that blocks and not the existence of an assessment for
    // the period.
    exec("UPDATE KALDO_FIS.APURACAO_PIS_COFINS SET DATA_FECHAMENTO = NULL");
    w->b_conferir_notaClick();
    EXPECT_EQ(situacaoGravada(), "A");
}

// The lot is reached through the bulletin's order: bulletin 9 names order 600, outgoing invoice 61
// belongs to that order and lot 5 to that invoice. The first round names the bulletin in the
// header, the second has the bulletin name the invoice.
TEST_F(Detalhe, ClosingEndsTheReturnLotsOfTheBulletinAndReopeningReopensThem) {
    // the bulletin named by the header, or one linked in the occurrence group
    for (bool peloGrupo : {false, true}) {
        SCOPED_TRACE(peloGrupo ? "group" : "header");
        exec("DELETE FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV");
        exec("DELETE FROM KALDO_MAT.NOTA_SAIDA");
        exec("DELETE FROM KALDO_VEN.LOTE_DEVOLUCAO");
        exec("DELETE FROM KALDO_MAT.ITEM_ENTRADA");
        exec("DELETE FROM KALDO_MAT.MATERIAL");
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec(std::string("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
                         "SITUACAO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9, 600, 'A', ") +
             (peloGrupo ? "1" : "NULL") + ")");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (61, 600)");
        exec("INSERT INTO KALDO_VEN.LOTE_DEVOLUCAO (ID_LOTE_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES (5, 61)");
        if (peloGrupo) notaComItem("A");
        else notaComItem("A", 100, ", ID_BOLETIM_OCORRENCIA_DEV", ", 9");
        w.reset();
        abre();
        // The same button is pressed twice. The first click closes the invoice and writes the user
        // into the lot, the second reopens it and empties that user, shown as "-".
        w->b_conferir_notaClick();
        EXPECT_EQ(situacaoGravada(), "F");
        EXPECT_EQ(texto("SELECT USUARIO_FIM_PROCESSO FROM KALDO_VEN.LOTE_DEVOLUCAO"), "COMPRADOR");
        w->b_conferir_notaClick();
        EXPECT_EQ(situacaoGravada(), "A");
        EXPECT_EQ(texto("SELECT NVL(USUARIO_FIM_PROCESSO, '-') FROM KALDO_VEN.LOTE_DEVOLUCAO"), "-");
    }
}

// Species 3 needs approval and the creator may approve, so a visaed title blocks users who have no
// approval level. The refusal is checked first, then the level is added and the same window
// reopens the invoice.
TEST_F(Detalhe, AnApproverOfTheTitlesMayReopenWhenTheCreatorMayApprove) {
    notaComItem("F");
    exec("UPDATE KALDO.CONFIG_KALDO SET APROVACAO_PAGAMENTO = 1");
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, APROVA_TITULO_FECHAMENTO_NOTA, PERMITE_APROVACAO_CRIADOR) "
         "VALUES (1, 0, 1)");
    // the title names its species by the species' sequence, not by its id
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, DESCRICAO, "
         "NECESSITA_APROVACAO, ID_TIPO_ALCADA) VALUES (9, 3, 'DUP', 1, 8)");
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM, "
         "SITUACAO_APROVACAO, SEQUENCIAL_ESPECIE_TITULO) VALUES (70, 1, 100, 'M', 'V', 3)");
    abre();
    EXPECT_THROW(w->b_conferir_notaClick(), rtl::Abort);   // no approval level yet
    EXPECT_EQ(situacaoGravada(), "F");
    // The level is found in steps: the species names level type 8, level 2 is of that type, and
    // its hierarchy lists employee 31, whose user name is the session's COMPRADOR.
    exec("INSERT INTO KALDO_GER.ALCADA (ID_ALCADA, ID_TIPO_ALCADA) VALUES (2, 8)");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME) VALUES (31, 'COMPRADOR', 'ANA')");
    exec("INSERT INTO KALDO_GER.ALCADA_HIERARQUIA (ID_ALCADA_HIERARQUIA, ID_ALCADA, TIPO, CODIGO_FUNCIONARIO) "
         "VALUES (1, 2, 'A', 31)");
    w->b_conferir_notaClick();
    EXPECT_EQ(situacaoGravada(), "A");
}

TEST_F(Detalhe, ACompanyTheUserMayNotUseIsRefusedAndCleared) {
    notaComItem("A");
    abre();
    data::Query& q = *b->Q_Nota_Entrada;
    q.fieldByName("CODIGO_EMPRESA").setInteger(99);
    // A company that is refused does not stay in the record: the field is cleared together with
    // the message. Company 2 is accepted and brings its state and country along.
    EXPECT_THROW(w->DBEdit5Exit(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Empresa não permitida ou não cadastrada!");
    EXPECT_TRUE(q.fieldByName("CODIGO_EMPRESA").isNull());
    q.fieldByName("CODIGO_EMPRESA").setInteger(2);
    w->DBEdit5Exit();
    EXPECT_EQ(q.fieldByName("UF_EMPRESA").asString(), "RS");
    EXPECT_EQ(q.fieldByName("CODIGO_PAIS").asString(), "598");
}

TEST_F(Detalhe, TitlesAreRefusedForAZeroTotalOrWhenTheyAlreadyExceedIt) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 0");
    abre();
    EXPECT_THROW(w->b_add_vencimentoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!");
    // the invoice's own titles are not counted: only those linked through its due dates
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM) "
         "VALUES (70, 1, 100, 'M')");
    EXPECT_THROW(w->b_add_vencimentoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!");
    // The titles linked through the due dates now add up to 100, more than the total of 0. The
    // message about the sum appears although the total is still zero, so that check comes before
    // the one for a zero total.
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (1, 70, 100)");
    EXPECT_THROW(w->b_add_vencimentoClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior "
                                      "ao valor total da nota!");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR"), "1");
}

TEST_F(Detalhe, TheCarriersRulesSplitTheOpenValueAndTheLastInstalmentTakesTheRest) {
    notaComItem("A");
    // The odd cent shows the rounding: 40 % is 400.004, stored as 400.00, and the second
    // instalment is what remains, 600.01, so both together give the invoice's total exactly.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 1000.01");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, SEQUENCIAL_ESPECIE_TITULO = 3");
    // Together with the freight category and the carrier's rule set 5 this leads to the automatic
    // split, so no payables editor opens here.
    exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (3, 3, 'CTE', 'CONHECIMENTO')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (3, 'COMPRADOR')");
    exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) VALUES (1, 3)");
    // The carrier is found by its entity 901, the one of the invoice's supplier, and points to
    // rule set 5 with the instalments below.
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, ID_TRANSP_PARAMETROS_REGRAS) "
         "VALUES (8, 901, 5)");
    exec("INSERT INTO KALDO_VEN.TRANSP_PARAMETROS_PARCELAS (ID_TRANSP_PARAMETROS_REGRAS, NUMERO, PERCENTUAL, "
         "DIAS_VENCIMENTO) VALUES (5, 1, 40, 30), (5, 2, 60, 60)");
    abre();
    w->b_add_vencimentoClick();
    auto r = mem.query("SELECT VALOR, DATA_VENCIMENTO - DATA_EMISSAO, NUMERO_TITULO, ORIGEM FROM KALDO_FIN.TITULO_PAGAR "
                       "WHERE SEQUENCIAL_NOTA_ENTRADA = 1 ORDER BY DATA_VENCIMENTO");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][0]), 400.00);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[1][0]), 600.01);
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "30");
    EXPECT_EQ(data::valueAsString(r.rows[1][2]), "101");
    EXPECT_EQ(data::valueAsString(r.rows[1][3]), "M");
    EXPECT_EQ(tela().Q_Titulo_Pagar->recordCount(), 2);
    // deleting one deletes the carrier's instalments together
    w->b_exclui_vencimentoClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR"), "0");
    EXPECT_TRUE(tela().Q_Titulo_Pagar->isEmpty());
}

// The carrier's two instalments and open receivables of the supplier to offset.
class CompensacaoTitulo : public Detalhe {
protected:
    // Prepares the invoice before each test but does not open it, so a test can still change the
    // category or add an offset before calling abre().
    void SetUp() override {
        notaComItem("A");
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1, SEQUENCIAL_ESPECIE_TITULO = 3");
        exec("UPDATE KALDO.CONFIG_KALDO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
             "VALUES (3, 3, 'CTE', 'CONHECIMENTO')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (3, 'COMPRADOR')");
        exec("INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) VALUES (1, 3)");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, ID_TRANSP_PARAMETROS_REGRAS) "
             "VALUES (8, 901, 5)");
        exec("INSERT INTO KALDO_VEN.TRANSP_PARAMETROS_PARCELAS (ID_TRANSP_PARAMETROS_REGRAS, NUMERO, PERCENTUAL, "
             "DIAS_VENCIMENTO) VALUES (5, 1, 40, 30), (5, 2, 60, 60)");
        // Switches on the offsetting of receivables for the company. The two receivables below
        // have nothing received yet, so both are open.
        exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_COMPENSACAO_FINANCEIRA) VALUES (1, 1)");
        exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (1101, 'VENDAS')");
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_EMPRESA, "
             "CODIGO_INDICE, CODIGO_EMPENHO, ID_ESPECIE_TITULO, VALOR, VALOR_RECEBIDO, DATA_VENCIMENTO) VALUES "
             "(90, 'R-90', 501, 1, 1, 1101, 3, 100, 0, TO_DATE('2024-07-10', 'YYYY-MM-DD')), "
             "(91, 'R-91', 501, 1, 1, 1101, 3, 80, 0, TO_DATE('2024-07-01', 'YYYY-MM-DD'))");
    }
    // Receivable:payable title of each offset of the invoice.
    std::string compensacoes() {
        // An offset without a payable title shows 0, so "91:0" is one still waiting for its title.
        // With no rows the result is empty.
        return texto("SELECT LISTAGG(SEQUENCIAL_TITULO_RECEBER || ':' || NVL(SEQUENCIAL_TITULO_PAGAR, 0), ',') "
                     "WITHIN GROUP (ORDER BY SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_PAGAR) "
                     "FROM KALDO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
    std::string ultimoTitulo() {
        // The highest key is the title created last, here the second of the two instalments.
        return texto("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
    }
};

TEST_F(CompensacaoTitulo, TheReceivablesPickedToOffsetGoWithTheNewTitle) {
    abre();
    ui.answerNext("Existem Títulos a Receber abertos a compensar", ui::Result_Yes);
    ui.onModal<TF_Nota_Entrada_Detalhe_Titulos_Compensacao>([](TF_Nota_Entrada_Detalhe_Titulos_Compensacao& j) {
        data::Query& q = *j.Q_Titulo_Compensacao;
        // Marks receivable 90 only, the way the clerk ticks a row. Receivable 91 must stay out of
        // the result.
        ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(90)));
        q.edit();
        q.fieldByName("SELECIONADO").setInteger(1);
        q.post();
        j.btnAdicionaClick();
    });
    w->b_add_vencimentoClick();
    EXPECT_TRUE(ui.scriptDone());
    // Two instalments are created but one offset is expected, tied to the last of them.
    EXPECT_EQ(compensacoes(), "90:" + ultimoTitulo());
}

TEST_F(CompensacaoTitulo, WithNothingPickedTheNewTitleTakesTheOffsetsTheInvoiceAlreadyHas) {
    // An offset made earlier, with no payable title yet. Answering No picks nothing new, but the
    // existing row stays and a second one ties receivable 91 to the new title.
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_COMPENSACAO (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER) VALUES (1, 91)");
    abre();
    ui.answerNext("Existem Títulos a Receber abertos a compensar", ui::Result_No);
    w->b_add_vencimentoClick();
    EXPECT_EQ(compensacoes(), "91:0,91:" + ultimoTitulo());
}

TEST_F(CompensacaoTitulo, ACategoryThatDoesNotSayItIsNoReturnOffersNoOffset) {
    // A null here is not read as 0: only a category that states it is no return gets the
    // receivables tab and the question.
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = NULL");
    abre();
    EXPECT_FALSE(w->tbsTituloReceber->tabVisible());
    w->b_add_vencimentoClick();
    for (const auto& m : ui.messageTexts()) EXPECT_EQ(m.find("Existem Títulos a Receber"), std::string::npos) << m;
    EXPECT_EQ(compensacoes(), "");
}

TEST_F(Detalhe, AnAdvanceTitleIsUnlinkedNotDeleted) {
    notaComItem("A");
    // Origin 'A' makes this an advance title. It existed before the invoice used it, so removing
    // it from the invoice takes away only the link.
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM, "
         "DATA_VENCIMENTO) VALUES (71, 1, 300, 'A', TO_DATE('2024-06-01', 'YYYY-MM-DD'))");
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO) "
         "VALUES (1, 71, 300)");
    abre();
    ASSERT_EQ(tela().Q_Titulo_Pagar->recordCount(), 1);
    EXPECT_DOUBLE_EQ(tela().Q_Titulo_Pagar->fieldByName("VALOR_TITULO").asFloat(), 300);
    ui.answerNext("Deseja DESVINCULAR", ui::Result_No);
    // Answering No aborts before anything is deleted, and the button stays enabled for another
    // try.
    EXPECT_THROW(w->b_exclui_vencimentoClick(), rtl::Abort);
    EXPECT_TRUE(tela().b_exclui_vencimento->enabled());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.VENCIMENTOS_NOTA"), "1");
    ui.answerNext("Deseja DESVINCULAR", ui::Result_Yes);
    w->b_exclui_vencimentoClick();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.VENCIMENTOS_NOTA"), "0");
    // The title is still there with its origin, and only its invoice key was emptied: NVL turns it
    // into 0, hence "0A".
    EXPECT_EQ(texto("SELECT NVL(SEQUENCIAL_NOTA_ENTRADA, 0) || ORIGEM FROM KALDO_FIN.TITULO_PAGAR"), "0A");
    EXPECT_TRUE(tela().Q_Titulo_Pagar->isEmpty());
}

TEST_F(Detalhe, OneTitleGoesThroughThePayablesEditorWithTheInvoicesData) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 3");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (3, 3, 'DUP', 'DUPLICATA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (3, 'COMPRADOR')");
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) VALUES (1, 10)");
    abre();
    // The checks sit inside the callback and would be skipped silently if the editor never opened,
    // so this flag is tested at the end.
    bool editou = false;
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& e) {
        editou = true;
        EXPECT_FALSE(e.B_Novo->visible());
        EXPECT_EQ(w->flag(), "Adiciona");
        data::Dataset& t = *e.MainTable;
        EXPECT_DOUBLE_EQ(t.fieldByName("VALOR").asFloat(), 1500.5);
        EXPECT_EQ(t.fieldByName("NUMERO_TITULO").asString(), "101");
        e.close();
    });
    ui.answerWhen("gravar", ui::Result_No);
    w->b_add_vencimentoClick();
    EXPECT_TRUE(editou);
}

TEST_F(Detalhe, ACustomerIssuerIsPaidOnlyWhenItsCodeIsTheCodeOfASupplierEntity) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CODIGO_FORNECEDOR = NULL, CODIGO_CLIENTE = 700");
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 3, DEVOLUCAO = 1");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (700, 'ACOUGUE CENTRAL LTDA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (3, 3, 'DUP', 'DUPLICATA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (3, 'COMPRADOR')");
    exec("INSERT INTO KALDO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
         "VALUES (30, 3, 'FORNECEDOR')");
    // the entity numbered 700 is another than the entity coded 700
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES "
         "(700, 7000, 'ATACADO NORTE LTDA', 1), (960, 700, 'ACOUGUE CENTRAL LTDA', 1)");
    abre();
    b->Q_Nota_Entrada->fieldByName("CODIGO_CLIENTE").setInteger(700);
    b->Q_Nota_Entrada->fieldByName("UF_CLIENTE_FORNECEDOR").setString("SP");
    struct Caso {
        int fornecedora;   // the entity of type 3
        bool paga;
    } casos[] = {{700, false}, {960, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fornecedora);
        exec("DELETE FROM KALDO_VEN.RELACIONAMENTO_ENTIDADE");
        exec("INSERT INTO KALDO_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, ID_TIPO_ENTIDADE) VALUES (" +
             std::to_string(c.fornecedora) + ", 30)");
        // The editor is expected in both rounds, but in the refused one it must never open, so the
        // flag has to stay false.
        bool editou = false;
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& e) {
            editou = true;
            e.close();
        });
        ui.answerWhen("gravar", ui::Result_No);
        if (c.paga) {
            w->b_add_vencimentoClick();
        } else {
            EXPECT_THROW(w->b_add_vencimentoClick(), rtl::Abort);
            EXPECT_EQ(ui.lastMessage()->text, "Atenção! Este cliente não é um fornecedor!");
        }
        EXPECT_EQ(editou, c.paga);
    }
}

// The one title of the invoice as the payables editor opens it. Its due date is the later of
// the entry plus the company's minimum days (10) and the date the invoice's purchase process
// or the sales orders of its return bulletins propose; none when nothing is proposed.
class VencimentoTitulo : public Detalhe {
protected:
    // The rows in `dados` are inserted after the basic ones and before the window opens. The date
    // is read while the editor is open and returned as text, empty when the field is null.
    // `confere` can examine the title at the same moment, before the editor closes without saving.
    std::string vencimentoProposto(const std::vector<std::string>& dados,
                                   const std::function<void(data::Dataset&)>& confere = {}) {
        notaComItem("A");
        exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 3");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, "
             "DESCRICAO) VALUES (3, 3, 'DUP', 'DUPLICATA')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (3, 'COMPRADOR')");
        exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) VALUES (1, 10)");
        for (const std::string& d : dados) exec(d);
        abre();
        std::string vencimento;
        ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& e) {
            data::Field& f = e.MainTable->fieldByName("DATA_VENCIMENTO");
            vencimento = f.isNull() ? "" : rtl::dateToStr(f.asDateTime());
            if (confere) confere(*e.MainTable);
            e.close();
        });
        ui.answerWhen("gravar", ui::Result_No);
        w->b_add_vencimentoClick();
        return vencimento;
    }
    // The payments are stored in the opposite order of their due dates: row 2 falls due first and
    // has 30 days, row 1 later with 60. Reading them by id would therefore give the wrong
    // proposal.
    const std::vector<std::string> processoDeCompra{
        "INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_FORNECEDOR, ANO_PROCESSO, "
        "NUMERO_PROCESSO) VALUES (40, 2024, 501, 2024, 7)",
        "INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
        "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (1, 1, 40, 2024)",
        "INSERT INTO KALDO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DIAS) VALUES (3, 30), (4, 60)",
        "INSERT INTO KALDO_MAT.PAGAMENTO_COMPRA (ID_PAGAMENTO_COMPRA, ANO_PROCESSO, NUMERO_PROCESSO, CODIGO_FORNECEDOR, "
        "CODIGO_FORMA_PAGAMENTO, DATA_VENCIMENTO) VALUES (1, 2024, 7, 501, 4, TO_DATE('2024-08-09', 'YYYY-MM-DD')), "
        "(2, 2024, 7, 501, 3, TO_DATE('2024-07-10', 'YYYY-MM-DD'))"};
    // Bulletin 5 of the invoice returns order 60, whose payment condition has 45 and 15 days.
    const std::vector<std::string> retornoDoPedido60{
        "INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (2)",
        "INSERT INTO KALDO_VEN.PARCELA_CONDICAO (SEQUENCIAL_PARCELA_CONDICAO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "QUANTIDADE_DIAS) VALUES (1, 2, 45), (2, 2, 15)",
        "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (60, 2)",
        "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (61, 900, 60)",
        "INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_NOTA_ENTRADA) VALUES (5, 60, 1)"};
};

TEST_F(VencimentoTitulo, WithNothingProposedTheEditorLeavesItToBeTyped) {
    // The company's minimum of 10 days is configured here too, and still no date comes out: the
    // minimum only moves a proposed date and does not make one.
    EXPECT_EQ(vencimentoProposto({}), "");
}

TEST_F(VencimentoTitulo, ThePurchaseProcessProposesTheEmissionPlusItsFirstPaymentsDays) {
    // Issue on 10/06/2024 plus 30 days gives 10/07/2024, which is later than the entry plus 10
    // days and therefore stands.
    EXPECT_EQ(vencimentoProposto(processoDeCompra), "10/07/2024");
}

TEST_F(VencimentoTitulo, APaymentFormWithoutDaysProposesNoDate) {
    std::vector<std::string> dados = processoDeCompra;
    dados.push_back("INSERT INTO KALDO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DIAS) VALUES (5, NULL)");
    // This payment falls due on 15/06, before the others, but its form has no days. It is passed
    // over and the 30-day payment still gives the date.
    dados.push_back("INSERT INTO KALDO_MAT.PAGAMENTO_COMPRA (ID_PAGAMENTO_COMPRA, ANO_PROCESSO, NUMERO_PROCESSO, "
                    "CODIGO_FORNECEDOR, CODIGO_FORMA_PAGAMENTO, DATA_VENCIMENTO) VALUES "
                    "(3, 2024, 7, 501, 5, TO_DATE('2024-06-15', 'YYYY-MM-DD'))");
    EXPECT_EQ(vencimentoProposto(dados), "10/07/2024");
}

TEST_F(VencimentoTitulo, AReturnBulletinProposesTheEmissionPlusItsOrdersShortestInstalment) {
    // The shorter instalment counts: 10/06/2024 plus 15 days is 25/06/2024, five days later than
    // the company's minimum of 20/06.
    EXPECT_EQ(vencimentoProposto(retornoDoPedido60), "25/06/2024");
}

TEST_F(VencimentoTitulo, TheReturnedOrdersAgreementGivesTheTitleItsDiscountUntilTheDueDate) {
    std::vector<std::string> dados = retornoDoPedido60;
    dados.push_back("UPDATE KALDO_VEN.PARAMETROS SET GERA_DESC_TIT_ACORDO_COMERCIAL = 1");
    dados.push_back("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "DESCONTO_CONTRATUAL) VALUES (1, 60, 8, 2.5), (2, 60, 9, 4)");
    // Only product 8 is on the bulletin. The order's other item has an agreement of 4 %, so a
    // wrong choice or a sum of the two would be visible in the result.
    dados.push_back("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
                    "ID_BOLETIM_OCORRENCIA, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (1, 5, 60, 8)");
    std::string desconto;
    vencimentoProposto(dados, [&](data::Dataset& t) {
        desconto = t.fieldByName("DESCONTO").asString() + t.fieldByName("DESC_TIPO_DESCONTO").asString() + " " +
                   rtl::dateToStr(t.fieldByName("DATA_DESCONTO").asDateTime());
    });
    EXPECT_EQ(desconto, "2,5% 25/06/2024");   // only the returned item's agreement counts
}

TEST_F(VencimentoTitulo, AnAutomaticTitleIsStoredBeforeTheEditorWithTheOrdersCostLine) {
    std::vector<std::string> dados = processoDeCompra;
    dados.push_back("UPDATE KALDO.CONFIG_KALDO SET INSERE_TITULO_AUTOMATICO_NF = 1, DATA_SISTEMA_CUSTO_NE = "
                    "TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    dados.push_back("UPDATE KALDO_FIS.EMPRESA SET CODIGO_OBJETO_CUSTO = 77 WHERE CODIGO_EMPRESA = 1");
    dados.push_back("UPDATE KALDO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 1000");
    dados.push_back("UPDATE KALDO_MAT.ORDEM_COMPRA SET CODIGO_EMPENHO = 3101, VALOR_TOTAL = 400, CODIGO_INDICE = 1");
    dados.push_back("INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, VALOR) "
                    "VALUES (1, 1, 1000)");   // all distributed: the costing system lets titles in
    std::string gravado, custo;
    vencimentoProposto(dados, [&](data::Dataset& t) {
        // Queried while the editor is still open, which proves the title was stored before it.
        // That is also why the record is in edit and not in insert.
        gravado = texto("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
        custo = texto("SELECT LISTAGG(CODIGO_OBJETO_CUSTO || ':' || CODIGO_EMPENHO || ':' || VALOR, ',') "
                      "WITHIN GROUP (ORDER BY ID_CUSTO_TITULO_PAGAR) FROM KALDO_FIN.CUSTO_TITULO_PAGAR");
        EXPECT_EQ(t.state(), data::DatasetState::Edit);
    });
    EXPECT_EQ(gravado, "1");
    // the company's cost object and the order's account; the editor then fits the line to the title
    EXPECT_EQ(custo, "77:3101:1000");
}

TEST_F(Detalhe, WritingOffWarningsNeedsAJustificationAndClosesTheInvoice) {
    notaComItem("V", 100);
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA + 1");   // entered before its emission: a warning
    abre();
    ASSERT_TRUE(tela().b_baixar->enabled());
    ui.onModal<TF_Consulta_Divergencia_Baixar>([this](TF_Consulta_Divergencia_Baixar& j) {
        // The first click comes with an empty memo: the error is shown, the focus goes to the memo
        // and the result stays None, so the window is still open for the second attempt.
        j.B_OK->click();
        EXPECT_EQ(ui.lastMessage()->text, "Justificativa inválida !");
        EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Error);
        EXPECT_EQ(j.activeControl(), j.Memo1);
        EXPECT_EQ(j.modalResult(), ui::Result_None);
        j.Memo1->setText("Conferido com o fornecedor");
        j.B_OK->click();
    });
    w->b_baixarClick();
    // The write-off closes the invoice, and the user and justification are stored with it, so the
    // reason can be read later.
    EXPECT_EQ(texto("SELECT SITUACAO || ':' || USUARIO_BAIXA_DIVERGENCIA || ':' || JUSTIFICATIVA_BAIXA_DIVERGEN "
                    "FROM KALDO_MAT.NOTA_ENTRADA"),
              "F:COMPRADOR:Conferido com o fornecedor");
    EXPECT_EQ(w->Tipo_Operacao, "I");
    EXPECT_TRUE(ui.scriptDone());
}

// Without automatic reimbursement the write-off does not compute one: the stored value stays.
TEST_F(Detalhe, WritingOffWarningsWithoutAutomaticReimbursementLeavesIt) {
    notaComItem("V", 100);
    // A value of 50 is stored beforehand. A write-off that computed the reimbursement here would
    // replace it.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA + 1, VALOR_RESSARCIMENTO = 50");
    abre();
    ASSERT_EQ(w->V_Ressarcimento_Automatico, "N");
    ui.onModal<TF_Consulta_Divergencia_Baixar>([](TF_Consulta_Divergencia_Baixar& j) {
        j.Memo1->setText("Conferido");
        j.B_OK->click();
    });
    w->b_baixarClick();
    EXPECT_EQ(texto("SELECT SITUACAO || ':' || VALOR_RESSARCIMENTO FROM KALDO_MAT.NOTA_ENTRADA"), "F:50");
}

// Only an empty memo is refused: blanks are a justification.
TEST_F(Detalhe, AJustificationOfBlanksIsAccepted) {
    TF_Consulta_Divergencia_Baixar j(nullptr);
    j.Memo1->setText("   ");
    j.B_OK->click();
    EXPECT_EQ(j.modalResult(), ui::Result_OK);
}

TEST_F(Detalhe, ObligatoryDivergencesCannotBeWrittenOff) {
    notaComItem("V", 90);
    abre();
    // Enabled by hand, so what is tested is the handler's own refusal and not the state of the
    // button.
    tela().b_baixar->setEnabled(true);
    EXPECT_THROW(w->b_baixarClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É necessário resolver todas as divergências do tipo \"Obrigatório!\"");
    EXPECT_EQ(situacaoGravada(), "V");
}

// "Grava" on a header without its issue date: the plain refusal comes first, with no divergence
// window before it (the window came first, then the refusal).
TEST_F(Detalhe, ASaveRefusesAMissingIssueDateBeforeShowingDivergences) {
    browser();
    novaNotaValida(777);
    b->Q_Nota_Entrada->fieldByName("DATA_EMISSAO").clear();
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    w->MainTable = b->Q_Nota_Entrada;
    w->FormShow();
    int janelas = 0;
    ui.onEveryModal("TF_Consulta_Divergencia_Detalhe_Novo", [&](ui::Form& f) {
        ++janelas;
        f.setModalResult(ui::Result_OK);
    });
    EXPECT_THROW(w->B_GravaClick(), rtl::Abort);
    // The whole list of messages is compared, so a second box, or one shown before the refusal,
    // would fail the test as well.
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Data de Emissão deve ser preenchida! "});
    EXPECT_EQ(janelas, 0);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA"), "0");
}

// The item list carries the withholding's tax type, whether it allows other rates, and the
// service classification's description, so a stored item opens with them.
TEST_F(Detalhe, TheItemListCarriesTheWithholdingsTaxTypeAndServiceClassification) {
    notaComItem("A");
    exec("INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, PERMITIR_ALIQUOTAS_DIVERSAS) "
         "VALUES (30, 'INSS RETIDO', 1, 1)");
    exec("INSERT INTO KALDO_FIS.REINF_CLASSIFICACAO_SERVICO (CODIGO, DESCRICAO) VALUES ('7', 'LIMPEZA')");
    // The service code is a number on the item and a text in the classification table, so the
    // list's query has to match 7 with '7' to find the description.
    exec("UPDATE KALDO_MAT.ITEM_ENTRADA SET CODIGO_TIPO_IMPOSTO = 30, CODIGO_TIPO_SERVICO = 7");
    abre();
    data::Query& i = *tela().Q_Item_Entrada;
    ASSERT_FALSE(i.isEmpty());
    EXPECT_EQ(i.fieldByName("DESCRICAO_TIPO_IMPOSTO").asString(), "INSS RETIDO");
    EXPECT_EQ(i.fieldByName("PERMITIR_ALIQUOTAS_DIVERSAS").asInteger(), 1);
    EXPECT_EQ(i.fieldByName("DESCRICAO_TIPO_SERVICO").asString(), "LIMPEZA");
}
