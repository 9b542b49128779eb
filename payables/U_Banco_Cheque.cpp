/*
 * Builds small dialogs whose controls are bound directly to fields of the bank dataset, so no
 * value is handed back to the caller. The base constructor forms the column names from a suffix
 * and installs the show and exit handlers; the year and due-date variants then add a control to
 * the same panel and replace the show handler. Nothing here posts the row.
 */
#include "payables/U_Banco_Cheque.h"

#include "payables/DetalheComum.h"
#include "platform/data/Field.h"

using pagar::detalhe::liga;

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(ui::Component* owner, data::DataSource* banco, const std::string& titulo,
                                                 const std::string& sufixo)
    : TF_Single_Form(owner), banco_(banco) {
    setCaption(titulo);
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", Panel1, "Linha");
    // The suffix must match an existing column pair: "VALOR" binds to LINHA_VALOR and
    // COLUNA_VALOR.
    edtLinha = liga(create<ui::DbNumberEdit>("edtLinha", Panel1), banco, ("LINHA_" + sufixo).c_str());
    create<ui::Label>("Label2", Panel1, "Coluna");
    edtColuna = liga(create<ui::DbNumberEdit>("edtColuna", Panel1), banco, ("COLUNA_" + sufixo).c_str());
    for (ui::DbNumberEdit* e : {edtLinha, edtColuna}) {
        e->setDecimals(0);
        e->spin = true;
    }
    onShow = [this] { FormShow(); };
    B_Sair->onClick = [this] { SairClick(); };
}

void TF_Detalhe_Banco_Cheque::FormShow() {
    if (edtLinha->canFocus()) edtLinha->setFocus();
}

// The value being typed reaches the bank row before the dialog closes.
void TF_Detalhe_Banco_Cheque::SairClick() {
    // Exit runs first, while the active control is still known; clearing it beforehand would leave
    // nothing to call.
    if (ui::Control* c = activeControl()) c->exit();
    setActiveControl(nullptr);
    close();
}

TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(ui::Component* o, data::DataSource* b)
    : TF_Detalhe_Banco_Cheque(o, b, "Detalhes do Ano...", "ANO") {
    create<ui::Label>("Label3", Panel1, "Qtd. Caracteres");
    auto* casas = liga(create<ui::DbComboBox>("cmbCasas", Panel1), b, "ANO_QUANTIDADE_CASAS");
    casas->style = ui::ComboStyle::DropDownList;
    casas->setItems({"4 - AAAA", "2 - AA"});
    // Parallel to the items by position: choosing "2 - AA" stores "2".
    casas->values = {"4", "2"};
    // the list is read again from the bank row on every showing
    auto mostra = onShow;
    // Replaces the base handler but calls the saved copy last, keeping the initial focus on the
    // line field. A stored 4 selects index 0, 2 selects index 1, and null or another number
    // selects nothing.
    onShow = [casas, b, mostra] {
        data::Field* f = b->dataSet() ? b->dataSet()->findField("ANO_QUANTIDADE_CASAS") : nullptr;
        long long n = f && !f->isNull() ? f->asInteger() : 0;
        casas->setItemIndex(n == 4 ? 0 : n == 2 ? 1 : -1);
        mostra();
    };
}

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(ui::Component* o, data::DataSource* b)
    : TF_Detalhe_Banco_Cheque(o, b, "Detalhes Vencimento", "VENCIMENTO") {
    create<ui::Label>("Label3", Panel1, "Descrição");
    liga(create<ui::DbEdit>("edtDescricao", Panel1), b, "DESCRICAO_VENCIMENTO");
    // the focus stays where the form puts it
    onShow = [] {};
}
