#include "host/DemoPagar.h"

#include <cstdio>

#include "framework/routines/Consulta.h"
#include "payables/Regras.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"

namespace host {

// A Banco do Brasil slip of the second instalment's R$ 18.450,00.
const char* const kBoletoDemo = "00199373700018450000500940144816060680935031";

void mostraTitulosPagar() {
    auto* lista = new TF_Titulo_Pagar(nullptr);
    lista->showModal();
    lista->release();
}

void abreTituloDemo(ui::Form& f) {
    auto* lista = dynamic_cast<TF_Titulo_Pagar*>(&f);
    if (!lista) return;
    for (const char* nome : {"CheckBox2", "CheckBox3"})
        if (auto* cb = dynamic_cast<ui::CheckBox*>(f.findComponent(nome)); cb && !cb->checked()) cb->userClick();
    lista->B_PesquisaClick();
    if (!lista->Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", data::Value(9001))) return;
    lista->B_AlteraClick();
    lista->Q_TituloPagar->first();
}

void reabreTituloDemo(ui::Form& f, int chave) {
    auto* lista = dynamic_cast<TF_Titulo_Pagar*>(&f);
    if (!lista || !lista->Q_TituloPagar->locate("SEQUENCIAL_TITULO_PAGAR", data::Value(chave))) return;
    lista->B_AlteraClick();
    lista->Q_TituloPagar->first();
}

namespace {

// "Gerar Parcelas" on the title that carries the boleto: three instalments, confirmed as a clerk
// confirms them, each a copy of the title.
void parcelaTituloDemo(ui::Form& editor) {
    auto* parcela = dynamic_cast<ui::Button*>(editor.findComponent("b_parcela"));
    auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(&editor);
    if (!parcela || !e || !e->F_GerarParcelasContasPagar) return;
    // on a database an earlier run used, the title has its instalments already
    if (e->MainTable) {
        const pagar::NumeroParcelado n = pagar::SeparaNumeroParcela(e->MainTable->fieldByName("NUMERO_TITULO").asString());
        const std::string primeira = pagar::NumeroDaParcela(n, pagar::PrimeiroContador(n));
        if (!U_KALDO::detail::valor({"SELECT 1 FROM KALDO_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = :numero"},
                                    {{"numero", data::Value(primeira)}})
                 .isNull())
            return;
    }
    TF_GerarParcelasContasPagar& g = *e->F_GerarParcelasContasPagar;
    const ui::Notify mostra = g.onShow;
    g.onShow = [&g, mostra] {
        if (mostra) mostra();
        auto* parcelas = dynamic_cast<ui::Edit*>(g.findComponent("Edit1"));
        auto* ok = dynamic_cast<ui::Button*>(g.findComponent("B_OK"));
        if (!parcelas || !ok) return;
        ui::MessageLog respostas(ui::MessageLog::Boxes::Held);
        respostas.answer("Confirma a criação das parcelas?", ui::Result_Yes);
        ui::runUserAction([&] {
            parcelas->setFocus();
            parcelas->setText("3");
            parcelas->exit();
            ok->click();
        });
        for (const ui::MessageRequest& m : respostas.messages())
            std::printf("brenvo_host: mensagem: %s\n", m.text.c_str());
    };
    ui::runUserAction([&] { parcela->click(); });
    g.onShow = mostra;   // that opening only
}

} // namespace

void abreModalidadeDemo(ui::Form& editor) {
    auto* abas = dynamic_cast<ui::PageControl*>(editor.findComponent("PageControl1"));
    auto* aba = dynamic_cast<ui::TabSheet*>(editor.findComponent("TabSheet4"));
    if (abas && aba) abas->setActivePage(aba);
    auto* modifica = dynamic_cast<ui::Button*>(editor.findComponent("SpeedButton2"));
    if (!modifica) return;
    modifica->click();
    // opened again: the boleto comes back from what was stored
    modifica->click();
    // then the title with its boleto gets its instalments
    parcelaTituloDemo(editor);
}

void mostraModalidadeDemo(ui::Form& f) {
    auto* janela = dynamic_cast<TF_Titulo_Pagar_Detalhe_Modalidade*>(&f);
    auto* codigo = dynamic_cast<ui::Edit*>(f.findComponent("edtCodBarBB"));
    if (!janela || !codigo || !janela->MainTable) return;
    // a boleto read into the bar code: checked on leaving, split into its fields on Enter and saved
    ui::runUserAction([&] {
        codigo->setFocus();
        codigo->setText(kBoletoDemo);
        codigo->exit();
        int enter = ui::key::Enter;
        codigo->keyDown(enter);
        janela->Grava();
        if (janela->MainTable->state() == data::DatasetState::Browse) janela->MainTable->edit();
    });
    std::printf("brenvo_host: modalidade do título 9002 gravada com o valor do boleto %s\n",
                janela->MainTable->fieldByName("VALOR_DOCUMENTO").asString().c_str());
}

} // namespace host
