/*
 * Lets the user pick a file and describe it, writing name and description straight into the
 * invoice window's attachment row. Only the name goes into the row; the full path stays in
 * arquivoAnexado, which is public so that the path can be read from outside. FormShow empties that
 * path, and B_AnexoClick sets it again when a file is chosen.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Anexos_Novo.h"

#include "payables/Anexos.h"
#include "platform/data/Field.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

TF_Nota_Entrada_Detalhe_Anexos_Novo::TF_Nota_Entrada_Detalhe_Anexos_Novo(ui::Component* owner,
                                                                         TF_Nota_Entrada_Detalhe_Novo& nota)
    : TF_DetailGrid5(owner), nota_(nota) {
    setName("F_Nota_Entrada_Detalhe_Anexos_Novo");
    setCaption("Detalhes Anexos");
    data::DataSource* ds = nota.tela().DS_NotaEntradaAnexos;
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Arquivo");
    edtArquivo = create<ui::DbEdit>("edtArquivo", p);
    edtArquivo->setDataSource(ds);
    edtArquivo->setDataField("NOME_ARQUIVO");
    // The name can't be typed; it changes only through B_AnexoClick, which keeps it in step with
    // arquivoAnexado.
    edtArquivo->setReadOnly(true);
    B_Anexo = create<ui::Button>("B_Anexo", p, "...");
    B_Anexo->setKind(ui::ButtonKind::Speed);
    create<ui::Label>("Label2", p, "Descrição");
    edtDescricao = create<ui::DbMemo>("edtDescricao", p);
    edtDescricao->setDataSource(ds);
    edtDescricao->setDataField("DESCRICAO");
    edtDescricao->setMaxLength(250);
    OpenDialogAnexo = create<ui::OpenDialog>("OpenDialogAnexo");
    OpenDialogAnexo->filter = "*.*";
    B_Anexo->onClick = [this] { B_AnexoClick(); };
    edtArquivo->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        B_Anexo->click();
    };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Nota_Entrada_Detalhe_Anexos_Novo::FormShow() {
    // Without this, the path chosen for an earlier attachment would still be there when the window
    // opens on another row.
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow();
}

void TF_Nota_Entrada_Detalhe_Anexos_Novo::B_AnexoClick() {
    // Cancelling the dialog leaves the earlier path and the row untouched.
    if (!OpenDialogAnexo->execute()) return;
    arquivoAnexado = OpenDialogAnexo->fileName;
    data::Query& q = *nota_.tela().Q_NotaEntradaAnexos;
    // edit() is called only when the row is not already open for changes, so a row being inserted
    // stays an insert.
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) q.edit();
    q.fieldByName("NOME_ARQUIVO").setString(pagar::NomeSemPasta(arquivoAnexado));
    if (edtDescricao->canFocus()) edtDescricao->setFocus();
}

void TF_Nota_Entrada_Detalhe_Anexos_Novo::B_NovoClick() {
    // Focus moves before the base handler runs, so the exit handling of the control being left
    // still meets the old row.
    if (edtArquivo->canFocus()) edtArquivo->setFocus();
    TF_DetailGrid5::B_NovoClick();
}
