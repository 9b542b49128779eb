/*
 * Shows the divergences of a purchase invoice in a read-only grid, and asks for the justification
 * text of a write-off. The detail form builds its query once and Mostra fills it for one invoice;
 * the justification form closes with OK only when its memo holds text, which the caller can then
 * read from Memo1.
 */
#include "purchases/U_Consulta_Divergencia.h"

#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

// Sets up the query without opening it: the invoice parameter is still unset here, and Mostra
// supplies it.
TF_Consulta_Divergencia_Detalhe_Novo::TF_Consulta_Divergencia_Detalhe_Novo(ui::Component* owner)
    : TF_DetailGrid2(owner) {
    setName("F_Consulta_Divergencia_Detalhe_Novo");
    setCaption("Detalhes Divergências");
    Q_Compra = create<data::Query>("Q_Compra");
    Q_Compra->sql = {"/*PRG# 1754*/ SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO",
                     "  FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA D",
                     " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND D.SITUACAO <> 'R'",
                     "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_OCORR_ITEM O",
                     "                    WHERE O.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA)",
                     " ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA"};
    DS_Compra = create<data::DataSource>("DS_Compra");
    DS_Compra->setDataSet(Q_Compra);
    grdDivergencias = create<ui::Grid>("grdDivergencias", this);
    grdDivergencias->setAlign(ui::Align::Client);
    grdDivergencias->setDataSource(DS_Compra);
    grdDivergencias->view()->readOnly = true;
    for (auto [f, t] : {std::pair{"TIPO", "Tipo"}, {"OCORRENCIA", "Ocorrência"}, {"VALOR_A", "Valor A"},
                        {"VALOR_B", "Valor B"}})
        grdDivergencias->addColumn(f, t);
    // obligatory divergences in red; the selected row white on dark blue
    grdDivergencias->view()->onCustomDrawCell = [this](ui::CellDraw& c) { grdDivergenciasDBTableView1CustomDrawCell(c); };
    // The list is for viewing only, so the inherited buttons for new and save are hidden.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
}

void TF_Consulta_Divergencia_Detalhe_Novo::grdDivergenciasDBTableView1CustomDrawCell(ui::CellDraw& c) {
    // Selection is tested first and returns, so a selected obligatory divergence shows white, not
    // red.
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = ui::Color(0x6A240A);
        return;
    }
    data::Value tipo = c.valueOf("TIPO");
    // A null TIPO must be tested before it is read as text; such a row is drawn in black like any
    // type other than "O".
    c.fontColor = !tipo.isNull() && data::valueAsString(tipo) == "O" ? ui::clRed : ui::clBlack;
}

// The query is closed before the parameter changes and opened again before the form appears, so
// one form can serve several invoices in turn without showing the rows of the previous one.
void TF_Consulta_Divergencia_Detalhe_Novo::Mostra(const data::Value& sequencialNotaEntrada) {
    Q_Compra->close();
    Q_Compra->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(sequencialNotaEntrada);
    Q_Compra->open();
    showModal();
}

TF_Consulta_Divergencia_Baixar::TF_Consulta_Divergencia_Baixar(ui::Component* owner) : TFilter(owner) {
    setName("F_Consulta_Divergencia_Baixar");
    setCaption("Informe uma Justificativa...");
    Memo1 = create<ui::Memo>("Memo1", this);
    Memo1->setAlign(ui::Align::Client);
    Memo1->setMaxLength(250);
    B_Cancela->cancel = true;
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
}

// With an empty memo no modal result is set, so the form stays open after the message and the user
// can type at once.
void TF_Consulta_Divergencia_Baixar::B_OKClick() {
    if (Memo1->text().empty()) {
        ui::messageDlg("Justificativa inválida !", ui::MsgType::Error, ui::Buttons_OK);
        // Focus is moved only when the memo can take it at that moment.
        if (Memo1->canFocus()) Memo1->setFocus();
        return;
    }
    setModalResult(ui::Result_OK);
}
