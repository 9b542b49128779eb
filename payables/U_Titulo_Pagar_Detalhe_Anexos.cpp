#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "payables/Anexos.h"
#include "payables/DetalheComum.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"

using pagar::detalhe::liga;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor)
    : TF_DetailGrid5(owner), editor_(editor) {
    setName("F_Titulo_Pagar_Detalhe_Anexos");
    setCaption("Título Pagar Detalhe Anexos");
    data::DataSource* ds = editor.DS_TituloPagarAnexos;
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Arquivo");
    edtArquivo = liga(create<ui::DbEdit>("edtArquivo", p), ds, "NOME_ARQUIVO");
    edtArquivo->setReadOnly(true);
    edtArquivo->setColor(ui::clMenu);
    B_Anexo = create<ui::Button>("B_Anexo", p, "...");
    B_Anexo->setKind(ui::ButtonKind::Speed);
    create<ui::Label>("Label2", p, "Descrição");
    DBMemo1 = liga(create<ui::DbMemo>("DBMemo1", p), ds, "DESCRICAO");
    DBMemo1->setMaxLength(250);
    OpenDialog1 = create<ui::OpenDialog>("OpenDialog1");
    OpenDialog1->filter = "*.*";
    B_Anexo->onClick = [this] { B_AnexoClick(); };
    edtArquivo->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        B_Anexo->click();
    };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow() {
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow();
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick() {
    if (!OpenDialog1->execute()) return;
    arquivoAnexado = OpenDialog1->fileName;
    if (DBMemo1->canFocus()) DBMemo1->setFocus();
    data::Query& q = *editor_.Q_TituloPagarAnexos;
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) q.edit();
    q.fieldByName("NOME_ARQUIVO").setString(pagar::NomeSemPasta(arquivoAnexado));
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick() {
    if (edtArquivo->canFocus()) edtArquivo->setFocus();
    TF_DetailGrid5::B_NovoClick();
}
