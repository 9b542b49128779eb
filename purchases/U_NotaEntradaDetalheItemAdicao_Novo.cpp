/*
 * Edits one addition directly in the dataset behind the data source it is given, and resolves the
 * manufacturer from a supplier code. The code arrives by typing or through the search button, and
 * both ways end in DBEdtCodFabricanteExit, which looks up the supplier and writes its name and
 * entity into the same row.
 */
#include "purchases/U_NotaEntradaDetalheItemAdicao_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "purchases/CamposJanela.h"
#include "purchases/ImportacaoItemEntrada.h"

TF_NotaEntradaDetalheItemAdicao_Novo::TF_NotaEntradaDetalheItemAdicao_Novo(ui::Component* owner,
                                                                           data::DataSource* adicoes)
    : TF_DetailGrid5(owner) {
    setName("F_NotaEntradaDetalheItemAdicao_Novo");
    setCaption("Adição");
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Client);
    DBEdit1 = purchases::campoRotulado(*this, "DBEdit1", Panel1, "Número Adição", adicoes, "NUMERO_ADICAO");
    DBEdit1->setMaxLength(3);
    DBEdtCodFabricante =
        purchases::campoRotulado(*this, "DBEdtCodFabricante", Panel1, "Código Fabricante", adicoes, "CODIGO_FORNECEDOR");
    B_CodFabricante = create<ui::Button>("B_CodFabricante", Panel1, "...");
    B_CodFabricante->setKind(ui::ButtonKind::Speed);
    DBTxtEsportador = create<ui::DbLabel>("DBTxtEsportador", Panel1);
    DBTxtEsportador->setDataSource(adicoes);
    DBTxtEsportador->setDataField("RAZAO_SOCIAL_FABRICANTE");
    DBEdit3 = purchases::campoRotulado(*this, "DBEdit3", Panel1, "Desconto", adicoes, "DESCONTO");

    B_CodFabricante->onClick = [this] { B_CodFabricanteClick(); };
    DBEdtCodFabricante->onExit = [this] { DBEdtCodFabricanteExit(); };
    // Going through click() gives the keyboard the same path as the mouse, and the test keeps a
    // disabled button from being triggered by key.
    DBEdtCodFabricante->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114 && B_CodFabricante->enabled()) B_CodFabricante->click();
    };
    onShow = [this] { FormShow(); };
}

void TF_NotaEntradaDetalheItemAdicao_Novo::FormShow() {
    FirstTabField = DBEdit1;
    TF_DetailGrid5::FormShow();
}

void TF_NotaEntradaDetalheItemAdicao_Novo::B_CodFabricanteClick() {
    if (DBEdtCodFabricante->canFocus()) DBEdtCodFabricante->setFocus();
    data::Value v = purchases::PesquisaFornecedorAtivo(this);
    // A null result means nothing was chosen, and the row is left as it was.
    if (v.isNull() || !DBEdtCodFabricante->field()) return;
    data::Dataset& d = DBEdtCodFabricante->field()->dataSet();
    // Only a browsing dataset is put into edit; a row already being inserted or edited keeps its
    // state.
    if (d.state() == data::DatasetState::Browse) d.edit();
    DBEdtCodFabricante->field()->setValue(v);
    // The lookup is called directly, so name and entity are filled at once and don't wait for the
    // user to leave the field.
    DBEdtCodFabricanteExit();
}

void TF_NotaEntradaDetalheItemAdicao_Novo::DBEdtCodFabricanteExit() {
    data::Field* c = DBEdtCodFabricante->field();
    if (!c) return;
    data::Dataset& d = c->dataSet();
    // Merely passing through the field of a row that is not being edited must not change it.
    if (!purchases::editando(d)) return;
    purchases::Fornecedor f = purchases::FornecedorAtivo(c->value());
    if (f.encontrado) {
        // Name and entity are written or cleared together so that they describe the same supplier.
        // An unknown code keeps the typed CODIGO_FORNECEDOR but leaves both of the others null.
        d.fieldByName("RAZAO_SOCIAL_FABRICANTE").setString(f.razaoSocial);
        d.fieldByName("CODIGO_FABRICANTE").setValue(f.idEntidade);
    } else {
        d.fieldByName("RAZAO_SOCIAL_FABRICANTE").clear();
        d.fieldByName("CODIGO_FABRICANTE").clear();
    }
}
