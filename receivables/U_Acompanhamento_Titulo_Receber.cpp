/*
 * Edits one follow-up comment and its next date through controls bound to the data source the
 * caller passes in. The check box is not bound to a field: on show it is set from whether the date
 * is filled, and after that it decides whether the date can be edited.
 */
#include "receivables/U_Acompanhamento_Titulo_Receber.h"

#include "platform/data/Field.h"

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(ui::Component* owner, data::DataSource* ds)
    : TF_DetailGrid5(owner) {
    setName("F_Acompanhamento_Titulo_Receber");
    setCaption("Acompanhamento de Cobrança");
    ui::Panel* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Comentários");
    mmComentario = create<ui::DbMemo>("mmComentario", p);
    mmComentario->setDataSource(ds);
    mmComentario->setDataField("COMENTARIO");
    cbProxAcompanhamento = create<ui::CheckBox>("cbProxAcompanhamento", p, "Próximo Acompanhamento em");
    DBEDATA_PROX_OCORRENCIA = create<ui::DbDateEdit>("DBEDATA_PROX_OCORRENCIA", p);
    DBEDATA_PROX_OCORRENCIA->setDataSource(ds);
    DBEDATA_PROX_OCORRENCIA->setDataField("DATA_PROX_OCORRENCIA");
    cbProxAcompanhamento->onClick = [this] { cbProxAcompanhamentoClick(); };
    onShow = [this] { FormShow(); };
    created();
}

void TF_Acompanhamento_Titulo_Receber::FormShow() {
    FirstTabField = mmComentario;
    TF_DetailGrid5::FormShow();
    data::Field* f = DBEDATA_PROX_OCORRENCIA->field();
    cbProxAcompanhamento->setChecked(f && !f->isNull());
    // Called directly so that the date's enabled state and colour match the box from the first
    // show, whether or not setting the box from code fires its click.
    cbProxAcompanhamentoClick();
}

// The date follows the box; unchecking keeps a date already typed.
void TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick() {
    const bool marcado = cbProxAcompanhamento->checked();
    DBEDATA_PROX_OCORRENCIA->setEnabled(marcado);
    DBEDATA_PROX_OCORRENCIA->setColor(marcado ? ui::clWindow : ui::clBtnFace);
}
