/*
 * Edits one tax line of a purchase invoice: the tax, its retention code where one applies, the
 * base, the rate and the resulting amount. Choosing a tax decides whether the rate is fixed and
 * whether a retention code is asked for, and the amount then follows from base and rate unless the
 * user has released it for manual entry. The search buttons write into the current line and then
 * run the same exit handlers as typing, so both ways are checked alike. The invoice record
 * supplies the limits: its situation can lock the window, and its freight flag and entry category
 * narrow the permitted taxes.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "purchases/CamposJanela.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

using purchases::habilitaCampo;

ui::DbEdit* campo(ui::Component& dono, const char* nome, ui::Control* pai, const char* rotulo, data::DataSource* ds,
                  const char* field) {
    return purchases::campoRotulado(dono, nome, pai, rotulo, ds, field);
}

// Reads null as 0, so the tests below treat a blank field and a zero alike.
double numero(data::Dataset& d, const char* nome) {
    data::Field& f = d.fieldByName(nome);
    return f.isNull() ? 0.0 : f.asFloat();
}

// The throw unwinds the calling handler, so nothing after the call runs and callers need no
// return. Abort is given no text here, which is why the message is shown first.
[[noreturn]] void recusa(const std::string& msg) {
    ui::messageDlg(msg, ui::MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

// Shared by the search and the check of a typed code, so both accept the same codes. It ends
// inside the WHERE clause, so callers append an AND or an ORDER BY.
const char* kRetencaoPermitida =
    "  FROM KALDO_FIS.TIPO_RETENCAO_IRRF TRI"
    "  JOIN KALDO_FIS.TIPO_IMPOSTO_RET_PERMITIDO TIRP ON TIRP.ID_TIPO_RETENCAO_IRRF = TRI.ID_TIPO_RETENCAO_IRRF"
    " WHERE TIRP.CODIGO_TIPO_IMPOSTO = :codigo_tipo_imposto";

} // namespace

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(ui::Component* owner,
                                                                                             data::DataSource* linhas,
                                                                                             data::Dataset* nota)
    : TF_DetailGrid2(owner), linhas_(linhas), nota_(nota) {
    setName("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo");
    setCaption("Detalhes Imposto");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    DBEdit4 = campo(*this, "DBEdit4", painel, "Imposto", linhas, "CODIGO_TIPO_IMPOSTO");
    b_imposto = create<ui::Button>("b_imposto", painel, "...");
    b_imposto->setKind(ui::ButtonKind::Speed);
    DBText3 = create<ui::DbLabel>("DBText3", painel);
    DBText3->setDataSource(linhas);
    DBText3->setDataField("NOME_IMPOSTO");
    // The retention code, its button and its description sit on a panel of their own, so
    // DBEdit4Exit can show or hide them together.
    PanelCodigoRetencao = create<ui::Panel>("PanelCodigoRetencao", painel);
    DBEdit5 = campo(*this, "DBEdit5", PanelCodigoRetencao, "Código Retenção", linhas, "CODIGO_RETENCAO");
    b_CodigoRetencao = create<ui::Button>("b_CodigoRetencao", PanelCodigoRetencao, "...");
    b_CodigoRetencao->setKind(ui::ButtonKind::Speed);
    DBText1 = create<ui::DbLabel>("DBText1", PanelCodigoRetencao);
    DBText1->setDataSource(linhas);
    DBText1->setDataField("DESCRICAO_CODIGO_RETENCAO");
    DBEdit1 = campo(*this, "DBEdit1", painel, "Base Cálculo", linhas, "BASE_CALCULO");
    DBEdit2 = campo(*this, "DBEdit2", painel, "Alíquota", linhas, "ALIQUOTA");
    DBEdit3 = campo(*this, "DBEdit3", painel, "Valor", linhas, "IMPOSTO_CREDITADO");
    chkLiberadoImposto = create<ui::DbCheckBox>("chkLiberadoImposto", painel);
    chkLiberadoImposto->setHint("Alterar o valor do imposto");
    chkLiberadoImposto->setDataSource(linhas);
    chkLiberadoImposto->setDataField("LIBERADO_IMPOSTO_CREDITADO");

    b_imposto->onClick = [this] { b_impostoClick(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    DBEdit4->onKeyDown = [this](int& key, ui::ShiftState s) { DBEdit4KeyDown(key, s); };
    b_CodigoRetencao->onClick = [this] { b_CodigoRetencaoClick(); };
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    DBEdit5->onKeyDown = [this](int& key, ui::ShiftState s) { DBEdit5KeyDown(key, s); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    chkLiberadoImposto->onClick = [this] { chkLiberadoImpostoClick(); };
    onShow = [this] { FormShow(); };
}

bool TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::editando() const {
    return linha().state() == data::DatasetState::Insert || linha().state() == data::DatasetState::Edit;
}

// Situations F and C lock the line: FormShow then disables its fields and buttons, and DBEdit4Exit
// does not give the rate field back.
bool TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::notaFechada() const {
    std::string s = nota_->fieldByName("SITUACAO").asString();
    return s == "F" || s == "C";
}

// Builds the FROM and WHERE text shared by the tax search and the check of a typed tax, so the two
// cannot drift apart. Taxes 1 and 2 are refused for every invoice; 3, 4, 8 and 11 pass only on a
// freight invoice, and a null EH_FRETE counts as not freight. The caller must select through alias
// T and set :codigo_pais.
std::string TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::impostosPermitidos() const {
    data::Field& frete = nota_->fieldByName("EH_FRETE");
    bool ehFrete = !frete.isNull() && frete.asInteger() != 0;
    return std::string("  FROM KALDO_FIS.TIPO_IMPOSTO T") +
           "  JOIN KALDO_FIS.PAIS_TIPO_IMPOSTO PT ON PT.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO" +
           "  JOIN KALDO_FIS.PAIS PA ON PA.CODIGO_PAIS = PT.CODIGO_PAIS" +
           " WHERE T.ENTRADA = 1 AND PA.CODIGO_PAIS = :codigo_pais" +
           (ehFrete ? "   AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2)" : "   AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 8, 11)");
}

// Prepares the window for the current line. The tax check runs early because it sets the retention
// panel and may write a fixed rate; the enabling further down comes after it and has the last word
// on which fields are open.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::FormShow() {
    FirstTabField = DBEdit4;
    TF_DetailGrid2::FormShow();
    data::Dataset& l = linha();
    if (numero(l, "CODIGO_TIPO_IMPOSTO") > 0) DBEdit4Exit();
    bool fechada = notaFechada();
    for (ui::MenuItem* m : {Adiciona1, Novo1, Grava1, Modifica1}) m->enabled = !fechada;
    B_Novo->setEnabled(!fechada);
    B_Grava->setEnabled(!fechada);
    if (fechada) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit4, DBEdit5, DBEdit1, DBEdit2, DBEdit3})
            habilitaCampo(c, false);
        b_imposto->setEnabled(false);
        b_CodigoRetencao->setEnabled(false);
        chkLiberadoImposto->setEnabled(false);
    } else {
        // Base, rate and amount can be changed on saved lines too, while the tax and its retention
        // code can be chosen just on a new one. To change the tax of a saved line, the line has to
        // be replaced.
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit1, DBEdit2, DBEdit3}) habilitaCampo(c, true);
        chkLiberadoImposto->setEnabled(true);
        bool nova = l.state() == data::DatasetState::Insert;
        habilitaCampo(DBEdit4, nova);
        habilitaCampo(DBEdit5, nova);
        b_imposto->setEnabled(nova);
        b_CodigoRetencao->setEnabled(nova);
        if (!nova) {
            // The loop above has just enabled the rate again, so a saved line with a fixed-rate
            // tax needs it disabled once more.
            Value fixa = U_KALDO::detail::valor({"/*PRG #1754*/ SELECT TIPO_ALIQUOTA_IMP_RETENCAO FROM KALDO_FIS.TIPO_IMPOSTO",
                                                 " WHERE CODIGO_TIPO_IMPOSTO = :c"},
                                                {{"c", l.fieldByName("CODIGO_TIPO_IMPOSTO").value()}});
            if (!fixa.isNull() && data::valueAsString(fixa) == "F") habilitaCampo(DBEdit2, false);
        }
    }
    // On a saved line the tax field is disabled and cannot take the focus, so the cursor starts in
    // the base instead.
    if (DBEdit4->canFocus())
        DBEdit4->setFocus();
    else if (DBEdit1->canFocus())
        DBEdit1->setFocus();
    // Starting values against which valorExit detects a change. They are read after DBEdit4Exit,
    // so a fixed rate written there does not look like an edit by the user.
    baseCalculo_Old = numero(l, "BASE_CALCULO");
    aliquota_Old = numero(l, "ALIQUOTA");
    baseCalculo_New = aliquota_New = 0;
    // Applies the line's stored release flag to the amount field, which is otherwise set up only
    // when the box is clicked.
    chkLiberadoImpostoClick();
}

// Lists the taxes allowed for the country and for the invoice's entry category. A null
// PERMITIR_TODAS_CATEGORIAS counts as 1, meaning no category limit; with another value the tax
// needs an entry for this category.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::b_impostoClick() {
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"/*PRG #1754*/ SELECT T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Nome\"",
                           impostosPermitidos(),
                           "   AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1 OR EXISTS (SELECT 1",
                           "        FROM KALDO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C",
                           "       WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
                           "         AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria))",
                           " ORDER BY T.CODIGO_TIPO_IMPOSTO"};
    // The country comes from the parameter of the query that loads the lines. The cast is to a
    // reference, so it throws std::bad_cast if the line dataset is not a data::Query.
    pesquisa.Query->paramByName("codigo_pais").setValue(dynamic_cast<data::Query&>(linha()).paramByName("codigo_pais").value());
    pesquisa.Query->paramByName("categoria").setValue(nota_->fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").value());
    pesquisa.ResultField = 1;
    pesquisa.WordSearch = false;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    if (!editando()) linha().edit();
    linha().fieldByName("CODIGO_TIPO_IMPOSTO").setValue(v);
    DBEdit4Exit();
}

// Checks the tax and adapts the window to it. It also runs when the window is shown, perhaps on a
// line that is just being viewed, so field values are written only while the line is being edited.
// A tax outside the permitted list returns no row and is handled like one that takes no retention
// code.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit4Exit() {
    data::Dataset& l = linha();
    auto q = U_KALDO::detail::abre(
        {"/*PRG #1754*/ SELECT T.DESCRICAO, T.RETENCAO_FONTE, T.INCLUIR_DIRF, T.TIPO_ALIQUOTA_IMP_RETENCAO,",
         "       T.ALIQUOTA_FIXA_IMP_RETENCAO, NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) PERMITIR_TODAS_CATEGORIAS,",
         "       (SELECT COUNT(*) FROM KALDO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C",
         "         WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
         "           AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria) CATEGORIA_PERMITIDA",
         impostosPermitidos(),
         "   AND T.CODIGO_TIPO_IMPOSTO = :codigo_tipo_imposto"},
        {{"categoria", nota_->fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
         {"codigo_pais", dynamic_cast<data::Query&>(l).paramByName("codigo_pais").value()},
         {"codigo_tipo_imposto", l.fieldByName("CODIGO_TIPO_IMPOSTO").value()}});
    bool dirf = false;
    if (!q->isEmpty()) {
        if (editando()) l.fieldByName("NOME_IMPOSTO").setValue(q->fieldByName("DESCRICAO").value());
        // The category is tested here and not in the WHERE clause, so that a tax barred by
        // category gets its own message. With the flag at 0, a count of 0 is refused and a count
        // of 1 passes; with the flag at 1 or null the count does not matter.
        if (q->fieldByName("PERMITIR_TODAS_CATEGORIAS").asInteger() != 1 &&
            q->fieldByName("CATEGORIA_PERMITIDA").asInteger() == 0)
            recusa("Atenção! Este tipo de imposto não é permitido para esta operação de entrada! Verifique o cadastro "
                   "de Tipo Imposto!");
        // Type F means that the rate comes from the tax's own record: the field is closed and its
        // content replaced. Other types reopen the field, which a previously chosen fixed-rate tax
        // may have closed, unless the invoice is locked.
        if (q->fieldByName("TIPO_ALIQUOTA_IMP_RETENCAO").asString() == "F") {
            habilitaCampo(DBEdit2, false);
            if (editando()) l.fieldByName("ALIQUOTA").setValue(q->fieldByName("ALIQUOTA_FIXA_IMP_RETENCAO").value());
        } else if (!notaFechada()) {
            habilitaCampo(DBEdit2, true);
        }
        dirf = q->fieldByName("INCLUIR_DIRF").asInteger() == 1;
    }
    PanelCodigoRetencao->setVisible(dirf);
    // Without this, a code entered for the previous tax would stay on the line, out of sight in
    // the hidden panel.
    if (!dirf) {
        if (editando()) l.fieldByName("CODIGO_RETENCAO").clear();
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
    } else if (DBEdit5->canFocus()) {
        DBEdit5->setFocus();
    }
}

// The list depends on the tax already on the line, so the tax has to be chosen first.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::b_CodigoRetencaoClick() {
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"/*PRG #1754*/ SELECT TRI.CODIGO_RETENCAO \"Código Retenção\", TRI.DESCRICAO \"Descrição\"",
                           kRetencaoPermitida, " ORDER BY TRI.CODIGO_RETENCAO"};
    pesquisa.Query->paramByName("codigo_tipo_imposto").setValue(linha().fieldByName("CODIGO_TIPO_IMPOSTO").value());
    pesquisa.ResultField = 1;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    if (!editando()) linha().edit();
    linha().fieldByName("CODIGO_RETENCAO").setValue(v);
    DBEdit5Exit();
}

// Accepts the retention code only if it is linked to the line's tax. A blank or zero code is
// refused before the database is asked; a code that exists but belongs to another tax fails at the
// query.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit5Exit() {
    data::Dataset& l = linha();
    if (numero(l, "CODIGO_RETENCAO") <= 0) recusa("Atenção! Código Retenção não localizado. Por favor verifique.");
    auto q = U_KALDO::detail::abre({"/*PRG #1754*/ SELECT TRI.ID_TIPO_RETENCAO_IRRF, TRI.DESCRICAO", kRetencaoPermitida,
                                    "   AND TRI.CODIGO_RETENCAO = :codigo_retencao"},
                                   {{"codigo_tipo_imposto", l.fieldByName("CODIGO_TIPO_IMPOSTO").value()},
                                    {"codigo_retencao", l.fieldByName("CODIGO_RETENCAO").value()}});
    if (q->isEmpty())
        recusa("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!");
    // The code identifies the retention type to the user, while the line also stores that type's
    // internal id. Both values come from the same row, so they always match the code just checked.
    if (editando()) {
        l.fieldByName("DESCRICAO_CODIGO_RETENCAO").setValue(q->fieldByName("DESCRICAO").value());
        l.fieldByName("ID_TIPO_RETENCAO_IRRF").setValue(q->fieldByName("ID_TIPO_RETENCAO_IRRF").value());
    }
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
}

// Amount = rate / 100 * base: a rate of 1.5 on a base of 2000 gives 30. Nothing is written when
// the line is not being edited, when the user has released the amount, or when the rate is 0 or
// blank, so in that last case an amount already present survives.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::recalculaValor() {
    data::Dataset& l = linha();
    if (!editando() || numero(l, "ALIQUOTA") == 0 || chkLiberadoImposto->checked()) return;
    l.fieldByName("IMPOSTO_CREDITADO").setFloat(numero(l, "ALIQUOTA") / 100 * numero(l, "BASE_CALCULO"));
}

// Shared exit of base and rate. A real change withdraws the manual release: with the box checked,
// a base going from 2000 to 3000 at 1.5 unchecks it and the amount becomes 45. The box must be
// unchecked before recalculaValor, which does nothing while it is checked. Leaving the field
// unchanged keeps a manual amount.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::valorExit(const char* nome, double& antigo, double& novo) {
    novo = numero(linha(), nome);
    if (novo != antigo && chkLiberadoImposto->checked()) chkLiberadoImposto->setChecked(false);
    recalculaValor();
    // Stored last, so the next exit compares with the value just handled and not with the one from
    // when the window was shown.
    antigo = novo;
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit1Exit() { valorExit("BASE_CALCULO", baseCalculo_Old, baseCalculo_New); }
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit2Exit() { valorExit("ALIQUOTA", aliquota_Old, aliquota_New); }

// Switches the amount between manual and calculated. It is called on a click and from FormShow,
// and does nothing on a line that is not being edited.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::chkLiberadoImpostoClick() {
    if (!editando()) return;
    bool liberado = chkLiberadoImposto->checked();
    data::Field& f = linha().fieldByName("LIBERADO_IMPOSTO_CREDITADO");
    // Written only when it differs, so showing the window does not touch a flag that is already
    // right. Null counts as different, so a line without a flag gets 0 or 1.
    if (f.isNull() || f.asInteger() != (liberado ? 1 : 0)) f.setInteger(liberado ? 1 : 0);
    // The amount can be typed over only while released; the yellow background makes that state
    // visible.
    DBEdit3->setReadOnly(!liberado);
    DBEdit3->setColor(liberado ? ui::rgb(255, 255, 128) : ui::clBtnFace);
    if (liberado) {
        if (DBEdit3->canFocus()) DBEdit3->setFocus();
    } else {
        // Taking the release back replaces the manual amount with the calculated one, provided
        // there is a rate.
        recalculaValor();
    }
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit4KeyDown(int& key, ui::ShiftState) {
    // The button is disabled on saved lines and locked invoices, and testing it here keeps F3 from
    // opening the search in those cases.
    if (key == ui::key::F3 && b_imposto->enabled()) b_imposto->click();
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit5KeyDown(int& key, ui::ShiftState) {
    if (key == ui::key::F3) b_CodigoRetencao->click();
}
