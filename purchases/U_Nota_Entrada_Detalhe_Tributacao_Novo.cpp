/*
 * Edits the current ICMS or IPI line of a purchase invoice, working directly on the dataset behind
 * the caller's data source. FormShow gives a line without a valid tax type its defaults and then
 * calls HabilitaDesabilita, which decides from the invoice, the row state and the line's origin
 * what may be typed. Leaving the taxation type fills in the remark, and leaving the panel saves
 * through the base class.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"

#include "platform/data/Field.h"
#include "purchases/CamposJanela.h"

namespace {

using purchases::habilitaCampo;

ui::DbEdit* campo(ui::Component& dono, const char* nome, ui::Control* pai, const char* rotulo, data::DataSource* ds,
                  const char* field) {
    return purchases::campoRotulado(dono, nome, pai, rotulo, ds, field);
}

} // namespace

TF_Nota_Entrada_Detalhe_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Tributacao_Novo(ui::Component* owner,
                                                                                 data::DataSource* linhas,
                                                                                 data::Dataset* nota,
                                                                                 Observacao observacao)
    : TF_DetailGrid2(owner), linhas_(linhas), nota_(nota), observacao_(std::move(observacao)) {
    setName("F_Nota_Entrada_Detalhe_Tributacao_Novo");
    setCaption("Nota Entrada Tributação Detalhe ");
    PnlTributacao = create<ui::Panel>("PnlTributacao", this);
    PnlTributacao->setAlign(ui::Align::Client);
    rtipoimposto = create<ui::DbRadioGroup>("rtipoimposto", PnlTributacao, "Tipo Imposto");
    rtipoimposto->setItems({"ICMS", "IPI"});
    // Stored codes by position: choosing ICMS writes 1 and IPI writes 2. Items and values have to
    // stay in the same order, here and in the taxation type group below.
    rtipoimposto->values = {"1", "2"};
    rtipoimposto->setDataSource(linhas);
    rtipoimposto->setDataField("CODIGO_TIPO_IMPOSTO");
    DBEdit1 = campo(*this, "DBEdit1", PnlTributacao, "Base Cálculo", linhas, "BASE_CALCULO");
    cx = create<ui::DbRadioGroup>("cx", PnlTributacao, "Tipo");
    cx->setItems({"Tributado", "Isentas", "Outras", "Diferença", "Substituição Tributária"});
    cx->values = {"1", "2", "3", "4", "5"};
    cx->setDataSource(linhas);
    cx->setDataField("CODIGO_TIPO_TRIBUTACAO");
    DBEdit2 = campo(*this, "DBEdit2", PnlTributacao, "Alíquota", linhas, "ALIQUOTA");
    DBEdit3 = campo(*this, "DBEdit3", PnlTributacao, "Valor Imposto", linhas, "IMPOSTO_CREDITADO");
    DBEdit4 = campo(*this, "DBEdit4", PnlTributacao, "Alíquota Correspondente", linhas, "ALIQUOTA_ICMS_CORRESP");
    DBEdit5 = campo(*this, "DBEdit5", PnlTributacao, "Observações", linhas, "OBSERVACOES");

    rtipoimposto->onClick = [this] { rtipoimpostoClick(); };
    cx->onExit = [this] { cxExit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    // Moving the focus out of the panel saves the line, without a click on the save button.
    PnlTributacao->onExit = [this] { TF_DetailGrid2::B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::FormShow() {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    data::Field& imposto = linha().fieldByName("CODIGO_TIPO_IMPOSTO");
    long long tipo = imposto.isNull() ? 0 : imposto.asInteger();
    // Null counts as 0, so a line with no tax type, or one other than 1 and 2, becomes ICMS and
    // Tributado. If it is being inserted on a non-freight invoice, HabilitaDesabilita then moves
    // the taxation type on to 2.
    if (tipo != 1 && tipo != 2) {
        imposto.setInteger(1);
        linha().fieldByName("CODIGO_TIPO_TRIBUTACAO").setInteger(1);
    }
    HabilitaDesabilita();
}

// A line is open for typing only on a non-freight invoice, and then only while it is being
// inserted or when it is in edit and its ORIGEM is M. A line in browse state is locked.
void TF_Nota_Entrada_Detalhe_Tributacao_Novo::HabilitaDesabilita() {
    data::Field& frete = nota_->fieldByName("EH_FRETE");
    bool ehFrete = !frete.isNull() && frete.asInteger() != 0;
    bool inserindo = linha().state() == data::DatasetState::Insert;
    bool manual = linha().state() == data::DatasetState::Edit && linha().fieldByName("ORIGEM").asString() == "M";
    bool aberta = !ehFrete && (inserindo || manual);
    if (aberta) {
        habilitaCampo(DBEdit1, true);
        rtipoimposto->setEnabled(true);
        cx->setEnabled(true);
        cx->setReadOnly(false);
        // This also runs when the tax type is clicked, so on a new line that click sets the
        // taxation type to 2 again.
        if (inserindo) linha().fieldByName("CODIGO_TIPO_TRIBUTACAO").setInteger(2);
        // Positions 1 and 2 are the stored values 2 (Isentas) and 3 (Outras); the other three
        // cannot be picked by hand.
        for (int i = 0; i < 5; ++i) cx->setItemEnabled(i, i == 1 || i == 2);
        habilitaCampo(DBEdit2, false);
        habilitaCampo(DBEdit3, false);
        habilitaCampo(DBEdit4, true);
        habilitaCampo(DBEdit5, true);
    } else {
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit1, rtipoimposto, cx, DBEdit2, DBEdit3, DBEdit4})
            habilitaCampo(c, false);
    }
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::cxExit() {
    // An existing line keeps its remark. The callback is optional, and calling an empty
    // std::function would throw.
    if (linha().state() != data::DatasetState::Insert || !observacao_) return;
    linha().fieldByName("OBSERVACOES")
        .setString(observacao_(linha().fieldByName("CODIGO_TIPO_TRIBUTACAO").value(),
                               linha().fieldByName("CODIGO_TIPO_IMPOSTO").value()));
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::DBEdit2Exit() {
    data::Dataset& l = linha();
    if (l.state() != data::DatasetState::Insert && l.state() != data::DatasetState::Edit) return;
    // The rate is a percentage: a base of 1000 at 18 gives 180.
    l.fieldByName("IMPOSTO_CREDITADO")
        .setFloat(l.fieldByName("BASE_CALCULO").asFloat() * l.fieldByName("ALIQUOTA").asFloat() / 100);
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::B_NovoClick() {
    TF_DetailGrid2::B_NovoClick();
    rtipoimposto->setEnabled(true);
}
