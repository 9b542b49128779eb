/*
 * Edits one row of the dataset the caller passes in, binding its controls straight to the row's
 * fields. The credit and debit sides share one set of handlers, told apart by a 'C' or 'D'
 * argument that picks the field names, the edit and the wording. Leaving a code field looks the
 * code up, refuses one of the wrong type and writes the description into the row. The search
 * button stores the chosen code in the row and then runs that same check.
 */
#include "payables/U_Banco_Detalhe_Extrato_Bancario.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "payables/DetalheComum.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using pagar::detalhe::liga;

// The dataset is kept by reference and used by the handlers later, so it has to outlive the form.
TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(ui::Component* owner, data::Query& historicos)
    : TF_DetailGrid2(owner), historicos_(historicos) {
    setName("F_Banco_Detalhe_Extrato_Bancario");
    setCaption("Banco Extrato Bancário");
    auto* ds = create<data::DataSource>("DS_Historico", &historicos);
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Descrição");
    edtDescricao = liga(create<ui::DbEdit>("edtDescricao", p), ds, "HISTORICO_CORRESPONDENTE");
    edtDescricao->setCharCase(ui::CharCase::Upper);
    struct Lado {
        char tipo;
        const char *rotulo, *edit, *botao, *descricao;
    };
    // One pass builds a whole side. 'C' binds edtCredito to CODIGO_HISTORICO_BANCARIO and shows
    // DESC_HIST_CRE; 'D' does the same with the _DEB code and DESC_HIST_DEB.
    for (const Lado& l : {Lado{'C', "Histórico Bancário Crédito", "edtCredito", "btnCredito", "DESC_HIST_CRE"},
                          Lado{'D', "Histórico Bancário Débito", "edtDebito", "btnDebito", "DESC_HIST_DEB"}}) {
        create<ui::Label>(std::string("lbl") + l.edit, p, l.rotulo);
        auto* e = liga(create<ui::DbEdit>(l.edit, p), ds,
                       l.tipo == 'C' ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB");
        auto* b = create<ui::Button>(l.botao, p, "...");
        b->setKind(ui::ButtonKind::Speed);
        liga(create<ui::DbLabel>(std::string("dbt") + l.edit, p), ds, l.descricao);
        // Copied to a local because the handlers run long after the loop's list is gone.
        char tipo = l.tipo;
        e->onExit = [this, tipo] { HistoricoExit(tipo); };
        e->onKeyDown = [b](int& k, ui::ShiftState) {
            if (k != ui::key::F3) return;
            k = 0;
            b->click();
        };
        b->onClick = [this, tipo] { HistoricoClick(tipo); };
        (tipo == 'C' ? edtCredito : edtDebito) = e;
    }
    auto* atualiza = liga(create<ui::DbCheckBox>("ckAtualizaExtrato", p), ds, "ATUALIZA_EXTRATO");
    atualiza->setCaption("Atualiza Extrato");
    atualiza->valueChecked = "1";
    atualiza->valueUnchecked = "0";
    auto* forma = liga(create<ui::DbRadioGroup>("rgFormaBusca", p), ds, "FORMA_BUSCA_HIST_BANCARIO");
    forma->setCaption("Forma Busca");
    // Captions and stored values pair by position: "Texto Exato" stores "0", "Texto Iniciado Por"
    // stores "1".
    forma->setItems({"Texto Exato", "Texto Iniciado Por"});
    forma->values = {"0", "1"};
    onShow = [this] { FormShow(); };
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow() {
    FirstTabField = edtDescricao;
    TF_DetailGrid2::FormShow();
}

void TF_Banco_Detalhe_Extrato_Bancario::HistoricoExit(char tipo) {
    bool credito = tipo == 'C';
    data::Field& codigo = historicos_.fieldByName(credito ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB");
    data::Field& descricao = historicos_.fieldByName(credito ? "DESC_HIST_CRE" : "DESC_HIST_DEB");
    ui::DbEdit* edit = credito ? edtCredito : edtDebito;
    // An empty code is allowed and takes its description with it; the null test avoids writing to
    // the row when there is nothing to clear.
    if (codigo.isNull()) {
        if (!descricao.isNull()) descricao.clear();
        return;
    }
    // The LEFT JOIN keeps a history that has no matching movement kind, so it fails the type test
    // below instead of being reported as nonexistent.
    auto q = U_KALDO::detail::abre({"/*PRG# 3467*/ SELECT H.DESCRICAO, E.TIPO FROM KALDO_FIN.HISTORICO_BANCARIO H",
                                    "  LEFT JOIN KALDO_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO",
                                    " WHERE H.CODIGO_HISTORICO_BANCARIO = :codigo"},
                                   {{"codigo", codigo.value()}});
    // Does not return: the Abort ends the handler after the message, and the lines after each call
    // rely on that.
    auto recusa = [&](const std::string& texto) {
        ui::messageDlg(texto, ui::MsgType::Information, ui::Buttons_OK);
        if (edit->canFocus()) edit->setFocus();
        throw rtl::Abort();
    };
    if (q->isEmpty() || q->field(0).isNull()) recusa("Histórico Bancário Inexistente.");
    if (q->field(1).asString() != std::string(1, tipo))
        recusa(credito ? "Histórico Bancário não é do tipo 'Crédito'." : "Histórico Bancário não é do tipo 'Débito'.");
    descricao.setString(q->field(0).asString());
}

void TF_Banco_Detalhe_Extrato_Bancario::HistoricoClick(char tipo) {
    PesquisaGlobal().Query->sql = {
        "/*PRG# 3467*/ SELECT H.DESCRICAO \"Descrição\", H.CODIGO_HISTORICO_BANCARIO \"Código\"",
        "  FROM KALDO_FIN.HISTORICO_BANCARIO H",
        "  JOIN KALDO_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO",
        " WHERE E.TIPO = " + std::string(tipo == 'C' ? "'C'" : "'D'") + " AND H.DESCRICAO LIKE :WordSearch",
        " ORDER BY H.DESCRICAO"};
    // Counts the selected columns from 1, so 2 returns the code and not the description.
    PesquisaGlobal().ResultField = 2;
    PesquisaGlobal().WordSearch = true;
    Value v = PesquisaGlobal().Open();
    if (v.isNull()) return;
    // The row must be in Edit or Insert before a field is assigned; a new row stays in Insert.
    if (historicos_.state() != data::DatasetState::Edit && historicos_.state() != data::DatasetState::Insert)
        historicos_.edit();
    historicos_.fieldByName(tipo == 'C' ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB").setValue(v);
    // Assigning the field is not leaving the edit, so the description is fetched by a direct call.
    HistoricoExit(tipo);
}
