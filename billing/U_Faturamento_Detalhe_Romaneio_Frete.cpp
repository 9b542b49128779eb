/*
 * Builds a dialog that edits freight values directly on the DS_Romaneio data source reached
 * through the detail window. That window also supplies the label text, the permission flags and
 * the freight check, so it must outlive this dialog, which keeps only a reference to it. The
 * constructor does the fixed wiring, and FormShow applies whatever depends on the window's current
 * state.
 */
#include "billing/U_Faturamento_Detalhe_Romaneio_Frete.h"

#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"

TF_Faturamento_Detalhe_Romaneio_Frete::TF_Faturamento_Detalhe_Romaneio_Frete(ui::Component* owner,
                                                                             TF_Faturamento_Detalhe_Romaneio& detalhe)
    : TF_DetailGrid2(owner), detalhe_(detalhe) {
    setCaption("Valor Frete");
    B_Novo->hide();
    Novo1->visible = false;
    data::DataSource* ds = detalhe.fat_.DS_Romaneio;
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    // rotulo is optional: only the freight edit passes it, because FormShow later changes that
    // label's caption.
    auto edit = [&](const char* nome, const char* legenda, const char* campo, ui::Label** rotulo = nullptr) {
        auto* l = create<ui::Label>(std::string("lbl") + nome, painel, legenda);
        if (rotulo) *rotulo = l;
        auto* e = create<ui::DbEdit>(nome, painel);
        e->setDataSource(ds);
        e->setDataField(campo);
        return e;
    };
    edtValorFrete = edit("edtValorFrete", "Valor Frete (KG)", "VALOR_FRETE_TABELA", &lblValorFrete);
    edtValorDescarga = edit("edtValorDescarga", "Valor Descarga", "VALOR_DESCARGA");
    create<ui::Label>("lblJustificativa", painel, "Justificativa");
    mmJustificativa = create<ui::DbMemo>("mmJustificativa", painel);
    mmJustificativa->setDataSource(ds);
    mmJustificativa->setDataField("JUSTIFICATIVA_ALTERACAO_FRETE");
    edtValorPedagio = edit("edtValorPedagio", "Valor Pedágio", "VALOR_PEDAGIO");
    edtValorSeguro = edit("edtValorSeguro", "Valor Seguro", "VALOR_SEGURO");
    edtDespesaAdicional = edit("edtDespesaAdicional", "Despesa Adicional", "DESPESA_ADICIONAL_FRETE");
    FirstTabField = edtValorFrete;
    onShow = [this] { FormShow(); };
    edtValorFrete->onExit = [this] { detalhe_.validarFreteContainer(false); };
}

void TF_Faturamento_Detalhe_Romaneio_Frete::FormShow() {
    TF_DetailGrid2::FormShow();
    // The pointer is dereferenced at once, so the query object must exist, though it may be
    // closed. active() is tested first so that a closed query is never asked for rows. Without a
    // row the caption stays as it was: "Valor Frete (KG)" at first, or the text from an earlier
    // show.
    data::Query& v = *detalhe_.Q_ValoresTelaAutomatico;
    if (v.active() && !v.isEmpty()) lblValorFrete->setCaption(v.fieldByName("LABEL_FRETE").asString());
    // The flags are read again on each show, so a permission changed between two shows takes
    // effect.
    detalhe_romaneio::editavel(edtValorDescarga, detalhe_.vPermiteAlterarDescarga);
    detalhe_romaneio::editavel(edtValorPedagio, detalhe_.vPermiteAlterarPedagio);
    detalhe_romaneio::editavel(edtValorSeguro, detalhe_.vPermiteAlterarSeguro);
    detalhe_romaneio::editavel(edtDespesaAdicional, detalhe_.vPermiteAlterarDespAdic);
}
