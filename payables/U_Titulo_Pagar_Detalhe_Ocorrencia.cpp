/*
 * Edits the current row of the editor's occurrence history. The bound controls work through the
 * editor's data source, while the complement box is a plain edit whose change handler copies its
 * text into COMPLEMENTO. A code typed in the field or picked from the search ends in DBEdit1Exit,
 * which reads the kind's rules, checks the user's permission and prepares the complement box.
 * Field writes need the history in insert or edit state; the search starts an edit itself, the
 * other handlers skip the write.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/DetalheComum.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

using pagar::detalhe::liga;

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(ui::Component* owner,
                                                                       TF_Titulo_Pagar_Detalhe& editor)
    : TF_DetailGrid2(owner), editor_(editor) {
    setName("F_Titulo_Pagar_Detalhe_Ocorrencia");
    setCaption("Detalhes Ocorrências");
    data::DataSource* ds = editor.DS_HistoricoOcorrencia;
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Data");
    DBDateEdit1 = liga(create<ui::DbDateEdit>("DBDateEdit1", p), ds, "DATA");
    create<ui::Label>("Label2", p, "Ocorrência");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", p), ds, "ID_OCORRENCIA_PAGAR");
    b_ocorrencia = create<ui::Button>("b_ocorrencia", p, "...");
    b_ocorrencia->setKind(ui::ButtonKind::Speed);
    DBText1 = liga(create<ui::DbLabel>("DBText1", p), ds, "DESCRICAO_OCORRENCIA");
    create<ui::Label>("Label3", p, "Complemento");
    AdrockMaskEdit1 = create<ui::Edit>("AdrockMaskEdit1", p);
    create<ui::Label>("Label4", p, "Observação");
    DBMemo1 = liga(create<ui::DbMemo>("DBMemo1", p), ds, "OBSERVACAO");
    DBMemo1->setMaxLength(1024);
    b_ocorrencia->onClick = [this] { b_ocorrenciaClick(); };
    // F3 in the code field acts as the search button, unless that button is disabled; zeroing the
    // key marks it as handled.
    DBEdit1->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3 || !b_ocorrencia->enabled()) return;
        k = 0;
        b_ocorrencia->click();
    };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    AdrockMaskEdit1->onChange = [this] { ComplementoChange(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FocaOcorrencia() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
}

// The base handler runs before the state is tested, so a row it may have put in insert or edit is
// dated too. Such a row gets the server's date without the time, and the disabled date box keeps
// the user from typing another. The complement box is unbound, so each showing starts it blank and
// without a mask.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow() {
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow();
    data::Query& q = *editor_.Q_HistoricoOcorrencia;
    if (q.state() == data::DatasetState::Insert || q.state() == data::DatasetState::Edit)
        q.fieldByName("DATA").setDateTime(U_KALDO::ServerDateTime().dateOnly());
    DBDateEdit1->setEnabled(false);
    AdrockMaskEdit1->setEditMask("");
    AdrockMaskEdit1->setText("");
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::ComplementoChange() {
    data::Query& q = *editor_.Q_HistoricoOcorrencia;
    // Text put in the box while the history is only being browsed is not copied, since a field can
    // be written only in insert or edit.
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) return;
    q.fieldByName("COMPLEMENTO").setString(AdrockMaskEdit1->text());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick() {
    FocaOcorrencia();
    // The list offers only the kinds this user may register. ResultField 2 makes the search return
    // the second column, the code, while the user searches by description.
    PesquisaGlobal().Query->sql = {"/*PRG #4044*/ SELECT DESCRICAO \"Descrição\", ID_OCORRENCIA_PAGAR \"Código\"",
                                    "  FROM KALDO_FIN.OCORRENCIA_PAGAR WHERE DESCRICAO LIKE :WordSearch",
                                    "   AND KALDO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR) = 1",
                                    " ORDER BY DESCRICAO"};
    PesquisaGlobal().ResultField = 2;
    PesquisaGlobal().WordSearch = true;
    data::Value v = PesquisaGlobal().Open();
    if (v.isNull()) return;
    data::Query& q = *editor_.Q_HistoricoOcorrencia;
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) q.edit();
    q.fieldByName("ID_OCORRENCIA_PAGAR").setValue(v);
    // The code was set by program and not typed, so the exit check is called here to load the
    // description and the complement rules at once.
    DBEdit1Exit();
}

// The kind's rules: permission, and the complement it takes.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit() {
    data::Query& q = *editor_.Q_HistoricoOcorrencia;
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) return;
    auto tipo = U_KALDO::detail::abre({"/*PRG #4044*/ SELECT TIPO_COMPLEMENTO, DESCRICAO, CAMPO_MODIFICACAO, COMPLEMENTO,",
                                       "       KALDO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR) PERMISSAO",
                                       "  FROM KALDO_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :ID"},
                                      {{"ID", q.fieldByName("ID_OCORRENCIA_PAGAR").value()}});
    // An empty or unknown code finds no row: the description is cleared, but the code and the
    // complement box stay as they are.
    if (tipo->isEmpty()) {
        q.fieldByName("DESCRICAO_OCORRENCIA").clear();
        return;
    }
    std::string descricao = tipo->fieldByName("DESCRICAO").asString();
    // The mask of the kind chosen before must go first, or a date mask would still apply to the
    // text set below.
    AdrockMaskEdit1->setEditMask("");
    // The search lists permitted kinds only, but a code can also be typed, so permission is tested
    // again. Abort ends the exit handling and its caller without a second message; the refused
    // code stays in the field and the description is not updated.
    if (tipo->fieldByName("PERMISSAO").asInteger() == 0) {
        ui::messageDlg("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                           "\", não tem permissão na oocorrencia a pagar: \"" + descricao + "\".  Por favor, verifique!",
                       ui::MsgType::Error, ui::Buttons_OK);
        FocaOcorrencia();
        throw rtl::Abort();
    }
    auto desabilita = [&](ui::Color c) {
        AdrockMaskEdit1->setEnabled(false);
        AdrockMaskEdit1->setColor(c);
    };
    // Only a kind with COMPLEMENTO 1 can open the box. Its type then decides: "D" a masked date,
    // "C" a text that may come from the title, "V" a fixed dot.
    if (tipo->fieldByName("COMPLEMENTO").asInteger() == 1) {
        AdrockMaskEdit1->setEnabled(true);
        AdrockMaskEdit1->setColor(ui::clWindow);
        std::string tc = tipo->fieldByName("TIPO_COMPLEMENTO").asString();
        if (tc == "D") {
            // In Delphi's mask syntax the 0 after the first semicolon leaves the literals out of
            // the text, so 25/12/2024 is read back as 25122024.
            AdrockMaskEdit1->setEditMask("!99/99/0000;0;");
        } else if (tc == "C") {
            std::string cm = tipo->fieldByName("CAMPO_MODIFICACAO").asString();
            data::Query& titulo = *editor_.Lista().Q_TituloPagar;
            // "U" and "R" offer a number of the list's current title and leave the box open for
            // changes; "G" puts a dot and locks it. These branches write only the box, and
            // ComplementoChange is what carries the text to COMPLEMENTO.
            if (cm == "U") AdrockMaskEdit1->setText(titulo.fieldByName("NUMERO_TITULO").asString());
            else if (cm == "R") AdrockMaskEdit1->setText(titulo.fieldByName("NUMERO_TITULO_BANCO").asString());
            else if (cm == "G") {
                AdrockMaskEdit1->setText(".");
                desabilita(ui::clBtnFace);
            }
        } else if (tc == "V") {
            AdrockMaskEdit1->setText(".");
            q.fieldByName("COMPLEMENTO").setString(".");
            AdrockMaskEdit1->setEnabled(false);
        }
    } else {
        // A kind without complement still stores a dot, written straight to the field as for "V".
        AdrockMaskEdit1->setText(".");
        q.fieldByName("COMPLEMENTO").setString(".");
        desabilita(ui::clMenu);
    }
    q.fieldByName("DESCRICAO_OCORRENCIA").setString(descricao);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick() {
    FocaOcorrencia();
    TF_DetailGrid2::B_NovoClick();
}
