/*
 * Edits one row of the invoice window's Q_Frete_Nota, which ties a supplier and invoice number to
 * the key of a purchase invoice. The edits are bound to that shared dataset, so typed and picked
 * values land in the row itself and no copy is kept here. Supplier comes first: leaving its edit
 * fills in the name and enables the invoice search. Both save commands first turn supplier, number
 * and company into SEQUENCIAL_NOTA_ENTRADA and then hand over to the base class.
 */
#include "purchases/U_Nota_Entrada_Frete_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;

// Keeps a reference to the invoice window, not a copy, so that window must outlive this one. The
// edits and the name label share its DS_Frete_Nota, and linha() reaches the same rows for changes
// made in code.
TF_Nota_Entrada_Frete_Novo::TF_Nota_Entrada_Frete_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Novo& nota)
    : TF_DetailGrid2(owner), nota_(nota) {
    setName("F_Nota_Entrada_Frete_Novo");
    setCaption("Rateio de Frete");
    data::DataSource* ds = nota.tela().DS_Frete_Nota;
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Fornecedor");
    DBEdit1 = create<ui::DbEdit>("DBEdit1", p);
    DBEdit1->setDataSource(ds);
    DBEdit1->setDataField("CODIGO_FORNECEDOR");
    b_fornecedor = create<ui::Button>("b_fornecedor", p, "...");
    b_fornecedor->setKind(ui::ButtonKind::Speed);
    DBText1 = create<ui::DbLabel>("DBText1", p);
    DBText1->setDataSource(ds);
    DBText1->setDataField("RAZAO_SOCIAL");
    create<ui::Label>("Label2", p, "Nota Entrada");
    DBEdit2 = create<ui::DbEdit>("DBEdit2", p);
    DBEdit2->setDataSource(ds);
    DBEdit2->setDataField("NOTA_ENTRADA");
    b_Nota = create<ui::Button>("b_Nota", p, "...");
    b_Nota->setKind(ui::ButtonKind::Speed);
    b_fornecedor->onClick = [this] { b_fornecedorClick(); };
    b_Nota->onClick = [this] { b_NotaClick(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    // F3 in the supplier edit does the same as the "..." button; the key is zeroed so that it
    // counts as handled.
    DBEdit1->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        b_fornecedor->click();
    };
    B_Grava->onClick = [this] { B_GravaClick(); };
    Grava1->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    Novo1->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

data::Query& TF_Nota_Entrada_Frete_Novo::linha() const { return *nota_.tela().Q_Frete_Nota; }

Value TF_Nota_Entrada_Frete_Novo::empresa() const { return nota_.NotaAtual().fieldByName("CODIGO_EMPRESA").value(); }

void TF_Nota_Entrada_Frete_Novo::FormShow() {
    FirstTabField = DBEdit1;
    // The invoice search filters by supplier, so its button stays off until DBEdit1Exit finds a
    // supplier in the edit. This holds for a row that already has one, too.
    b_Nota->setEnabled(false);
    TF_DetailGrid2::FormShow();
}

void TF_Nota_Entrada_Frete_Novo::b_fornecedorClick() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    // The first number after the SQL is the position of the column whose value comes back: here 2,
    // the supplier code, although the name is listed first.
    Value v = PesquisaGlobal2().Open("/*PRG# 1754*/ SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_FORNECEDOR \"Código\",\n"
                                      "       CGC \"CGC\", NOME_FANTASIA \"Fantasia\" FROM KALDO_MAT.FORNECEDOR\n",
                                      2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    // A dataset in Browse state refuses field changes, so the row is put into edit first; a row
    // being inserted or edited is left in its state.
    if (linha().state() == data::DatasetState::Browse) linha().edit();
    linha().fieldByName("CODIGO_FORNECEDOR").setValue(v);
    // Called directly so that the name and the invoice button follow the picked code at once,
    // without waiting for the user to leave the edit.
    DBEdit1Exit();
}

void TF_Nota_Entrada_Frete_Novo::DBEdit1Exit() {
    Value fornecedor = linha().fieldByName("CODIGO_FORNECEDOR").value();
    // The name is written only while the row is being changed, so merely tabbing through a browsed
    // row does not alter it. An emptied supplier clears the name and skips the lookup.
    if (linha().state() != data::DatasetState::Browse)
        linha().fieldByName("RAZAO_SOCIAL")
            .setValue(fornecedor.isNull() ? Value()
                                          : U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", "RAZAO_SOCIAL",
                                                                  "CODIGO_FORNECEDOR", "", fornecedor));
    b_Nota->setEnabled(!DBEdit1->text().empty());
}

void TF_Nota_Entrada_Frete_Novo::b_NotaClick() {
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    // The names in Valores match the :FORNECEDOR and :EMPRESA parameters of the SQL below, and
    // must be set before Open runs it.
    PesquisaGlobal2().Valores = {{"FORNECEDOR", linha().fieldByName("CODIGO_FORNECEDOR").value()}, {"EMPRESA", empresa()}};
    Value v = PesquisaGlobal2().Open(
        "/*PRG# 1754*/ SELECT NOTA_ENTRADA \"Nota Entrada\", SERIE \"Série\", ESPECIE \"Espécie\",\n"
        "       DATA_ENTRADA \"Data Entrada\" FROM KALDO_MAT.NOTA_ENTRADA\n"
        " WHERE CODIGO_FORNECEDOR = :FORNECEDOR AND CODIGO_EMPRESA = :EMPRESA ORDER BY DATA_EMISSAO DESC\n",
        1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    if (linha().state() == data::DatasetState::Browse) linha().edit();
    linha().fieldByName("NOTA_ENTRADA").setValue(v);
}

void TF_Nota_Entrada_Frete_Novo::ObtemSequencialNota() {
    int numero = rtl::strToInt(rtl::trim(DBEdit2->text()));   // ConvertError: nothing is saved
    data::Query& l = linha();
    Value fornecedor = l.fieldByName("CODIGO_FORNECEDOR").value();
    std::vector<std::string> sql{
        "/*PRG# 1754*/ SELECT NOTA_ENTRADA \"Nota Entrada\", SERIE \"Série\", ESPECIE \"Espécie\",",
        "       DATA_ENTRADA \"Data Entrada\", DATA_EMISSAO \"Data Emissão\", SEQUENCIAL_NOTA_ENTRADA \"Sequencial\"",
        "  FROM KALDO_MAT.NOTA_ENTRADA",
        " WHERE NOTA_ENTRADA = :NUMERO AND CODIGO_FORNECEDOR = :FORNECEDOR AND CODIGO_EMPRESA = :EMPRESA",
        " ORDER BY DATA_EMISSAO DESC"};
    // Owned by the unique_ptr, so each of the returns below frees the query.
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = sql;
    q->paramByName("NUMERO").setValue(Value(numero));
    q->paramByName("FORNECEDOR").setValue(fornecedor);
    q->paramByName("EMPRESA").setValue(empresa());
    q->open();
    if (q->isEmpty()) return;
    if (l.state() == data::DatasetState::Browse) l.edit();
    // One match is taken without asking. With two invoices numbered 123 for the supplier, say of
    // different series, the user has to choose below.
    if (q->recordCount() == 1) {
        l.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(q->fieldByName("Sequencial").value());
        return;
    }
    ui::messageBox("Existe  mais de uma Nota de Entrada com o Número " + std::to_string(numero) +
                       " cadastrada para este Fornecedor\rPor favor clique em OK e selecione a Nota desejada",
                   "Atenção", ui::MsgType::Warning);
    // The picker runs the same SQL with the same three values, so it offers exactly the invoices
    // just counted. Column 6 is "Sequencial", the key; reordering the SELECT means changing that
    // number as well.
    std::string texto;
    for (const auto& s : sql) texto += s + "\n";
    PesquisaGlobal2().Valores = {{"NUMERO", Value(numero)}, {"FORNECEDOR", fornecedor}, {"EMPRESA", empresa()}};
    Value v = PesquisaGlobal2().Open(texto, 6, 2, 1, pgWordSearch);
    if (!v.isNull()) l.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(v);
}

void TF_Nota_Entrada_Frete_Novo::B_GravaClick() {
    // The key must be in the row before the base class saves it; a number that cannot be converted
    // throws here, so the base call is not reached.
    ObtemSequencialNota();
    TF_DetailGrid2::B_GravaClick();
}

void TF_Nota_Entrada_Frete_Novo::B_NovoClick() {
    ObtemSequencialNota();
    TF_DetailGrid2::B_NovoClick();
}
