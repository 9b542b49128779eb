/*
 * Plays the clerk on the receivables windows, using fixed demo titles. Most of it comes in pairs:
 * one function creates a window and shows it, and another receives the shown form, casts it to the
 * expected class and types and clicks on it. A form of another class is left alone. Titles are
 * found by key after a search on the list, so a title that the search does not return ends the
 * step early.
 */
#include "host/DemoReceber.h"

#include <cstdio>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Recebimento_Titulo_Banco.h"
#include "framework/routines/Chaves.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_RRelatorioNotaPromissoria.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "receivables/U_ValidacaoHomologacaoBoleto.h"

namespace host {

void mostraTitulosReceber() {
    auto* lista = new TF_Titulo_Receber_Novo(nullptr);
    lista->showModal();
    lista->release();
}

void abreTituloReceberDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_Titulo_Receber_Novo*>(&f);
    if (!lista) return;
    // A click toggles the box, so one that is already ticked must not be clicked.
    for (ui::CheckBox* cb : {lista->CheckBox2, lista->CheckBox3})
        if (!cb->checked()) cb->userClick();
    lista->B_PesquisaClick();
    // the demo's manual title, or once an earlier run settled it another one still open
    data::Query& q = *lista->Q_Titulo_Receber;
    // Reads the row under the cursor at each call: open means no settlement date, and only titles
    // flagged as manual count.
    auto aberto = [&] { return q.fieldByName("DATA_BAIXA").isNull() && q.fieldByName("MANUAL").asInteger() == 1; };
    if (!q.locate("CHAVE", data::Value(9101)) || !aberto()) {
        // The fallback scans from the top and stops at the first open manual title; reaching the
        // end means there is none.
        q.first();
        while (!q.eof() && !aberto()) q.next();
        if (q.eof()) {
            std::printf("brenvo_host: nenhum título manual em aberto para abrir na janela do título\n");
            return;
        }
    }
    // The editor opens on the title under the cursor, so the cursor returns to the first row only
    // afterwards.
    lista->B_AlteraClick();
    q.first();
}

void substituiBoletoDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_Titulo_Receber_Novo*>(&f);
    if (!lista) return;
    lista->CheckBox3->setChecked(true);
    lista->B_PesquisaClick();
    if (!lista->Q_Titulo_Receber->locate("CHAVE", data::Value(9103))) return;
    lista->B_AlteraClick();
    lista->Q_Titulo_Receber->first();
}

// Second half of the replacement, on the title's own window: the boleto tab is brought up before
// its button is pressed.
void substituiBoletoDemo(TF_Titulo_Receber_Novo_Detalhe& janela) {
    ui::runUserAction([&] {
        janela.PageControl1->selectPage(janela.TabSheetBoleto);
        janela.btnSubstituirBoleto->click();
    });
}

void geraBoletoSubstitutoDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar*>(&f);
    if (!w) return;
    // converted already (another workstation's demo on this database): its conversion stays
    if (w->B_Gravar->caption() != "&Gravar") {
        std::printf("brenvo_host: o boleto substituto do título já foi gerado (outra estação)\n");
        return;
    }
    ui::runUserAction([&] { w->B_Gravar->click(); });
}

void homologaContaDemo(data::Connection& c) {
    data::ResultSet r;
    data::Params p;
    // A row comes back only while the account and species of title 9111 have an approval record
    // without a boleto key. Once that key is filled, later runs return without approving again.
    c.execute("SELECT 1 FROM KALDO_FIN.HOMOLOGACAO_BOLETO H JOIN KALDO_FIN.TITULO_RECEBER T "
              "ON T.SEQUENCIAL_TITULO_RECEBER = 9111 AND T.SEQUENCIAL_CONTA_CORRENTE = H.SEQUENCIAL_CONTA_CORRENTE "
              "AND T.ID_ESPECIE_COBRANCA = H.ID_ESPECIE_COBRANCA WHERE H.CHAVE_BOLETO IS NULL",
              p, &r);
    if (r.rows.empty()) return;
    try {
        HomologaContaBoleto(9111);
    } catch (const std::exception& e) {
        // A failed approval is reported and the demo goes on.
        std::fprintf(stderr, "brenvo_host: a conta de cobrança da demonstração não foi homologada: %s\n", e.what());
    }
}

void geraBoletoListaDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_Titulo_Receber_Novo*>(&f);
    if (!lista) return;
    lista->B_PesquisaClick();
    data::Query& q = *lista->Q_Titulo_Receber;
    if (!q.locate("CHAVE", data::Value(9111))) return;
    lista->vSelecao = true;
    // The mark is posted to the row before the button is pressed, so the click does not meet a row
    // still being edited.
    q.edit();
    q.fieldByName("check").setValue(data::Value(1));
    q.post();
    ui::runUserAction([&] { lista->B_Boleto->click(); });
    // The boleto step may leave the cursor elsewhere; it is put back on the same title.
    q.locate("CHAVE", data::Value(9111));
}

void visualizaBoletoListaDemo(ui::Form& f) {
    auto* d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto*>(&f);
    if (!d) return;
    d->mmJustificativa->setText("Primeira via do boleto da nota 11051");
    ui::runUserAction([&] { d->B_Visualiza->click(); });
}

void liquidaTitulosDemo() {
    auto* w = new TF_Recebimento_Titulo(nullptr);
    try {
        w->AbreDevolucao(201, false);
    } catch (...) {
        // The window is released on both paths, and the exception still reaches the caller.
        w->release();
        throw;
    }
    w->release();
}

void liquidaTitulosDemo(ui::Form& f) {
    auto* w = dynamic_cast<TF_Recebimento_Titulo*>(&f);
    if (!w || !w->Q_Titulo_Aberto->active() || w->Q_Titulo_Aberto->isEmpty()) return;
    w->Edit3->setText("13");
    w->Edit3Exit();
    // Selects at most the first two open titles: with five rows it marks 0 and 1, with a single
    // row just that one.
    for (int i = 0; i < w->Q_Titulo_Aberto->recordCount() && i < 2; ++i) w->DBGrid3->view()->selectRow(i, true);
    try {
        w->b_baixarClick();
    } catch (const rtl::Abort&) {
        // An Abort means the settlement was called off, so the settlement page is not filled in;
        // other exceptions pass through to the caller.
        return;
    }
    w->AdrockDateTimeEdit1->setDate(w->DataBase->date());
    w->AdrockDateTimeEdit2->setDate(w->DataBase->date());
    w->PageControl1->setActivePage(w->TabSheet2);
    w->Q_Tipo_Baixa->open();
    // The settlement types are opened before the key is set. Zero is a real key here, not an empty
    // choice.
    w->DBLookupComboBox2->setKeyValue(data::Value(0));
    w->SpeedButton1Click();
}

void mostraInstrucoesTitulo() {
    ui::Released<TF_Instrucao_Titulo> janela(new TF_Instrucao_Titulo(nullptr));
    janela->showModal();
}

void instrucaoDemo(ui::Form& f) {
    auto* janela = dynamic_cast<TF_Instrucao_Titulo*>(&f);
    if (!janela || !janela->Q_Titulo->active() || janela->Q_Titulo->isEmpty()) return;
    janela->Edit_Instrucao->setText("4");
    janela->Edit_InstrucaoExit();
    // The cursor goes to the first title before the add button's handler runs.
    janela->Q_Titulo->first();
    janela->b_adicionaClick();
}

void detalheInstrucaoDemo(ui::Form& f) {
    auto* dialogo = dynamic_cast<TF_Instrucao_Titulo_Detalhe*>(&f);
    if (!dialogo) return;
    // The amount is typed as text with a decimal comma, as a clerk would enter it.
    dialogo->DBEdit1->setText("50,00");
    dialogo->DBMemo1->setText("Abatimento combinado com o cliente");
    dialogo->B_OK->click();
}

void mostraNotaPromissoria() {
    // List 0 is emptied first so that keys left by an earlier use do not join title 9101 in the
    // report.
    U_KALDO::LimpaClausulaIn(0);
    U_KALDO::InsereClausulaIn(0, data::Value(9101));
    TF_RRelatorioNotaPromissoria nota(nullptr);
    nota.Visualiza();
}

} // namespace host
