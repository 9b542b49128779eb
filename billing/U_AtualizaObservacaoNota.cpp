/*
 * Writes the memo's text as body observation to the invoices selected in F_Nota_Faturada, whose
 * query and grid it uses directly, so that window must exist. FormShow offers the current
 * invoice's text as a start, and B_OKClick updates the invoices one by one.
 */
#include "billing/U_AtualizaObservacaoNota.h"

#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Consulta.h"

TF_AtualizaObservacaoNota::TF_AtualizaObservacaoNota(ui::Component* owner) : TFilter(owner) {
    setCaption("Atualizar Observação das Notas ");
    GroupBox1 = create<ui::GroupBox>("GroupBox1", this, "Observação Corpo");
    Memo1 = create<ui::Memo>("Memo1", GroupBox1);
    GroupBox2 = create<ui::GroupBox>("GroupBox2", this, "Opção");
    AdrockRadioButton1 = create<RadioButton>("AdrockRadioButton1", GroupBox2, "Sobrepor");
    AdrockRadioButton2 = create<RadioButton>("AdrockRadioButton2", GroupBox2, "Acrescentar");
    AdrockRadioButton1->setChecked(true);
    B_OK->onClick = [this] { B_OKClick(); };
    onShow = [this] { FormShow(); };
}

void TF_AtualizaObservacaoNota::FormShow() {
    auto& q = F_Nota_Faturada->Q_Nota_Fiscal;
    // A null observation leaves the memo as it is.
    if (q.active() && !q.isEmpty() && !q.fieldByName("OBSERVACOES_CORPO").isNull())
        Memo1->setText(q.fieldByName("OBSERVACOES_CORPO").asString());
}

void TF_AtualizaObservacaoNota::B_OKClick() {
    auto& q = F_Nota_Faturada->Q_Nota_Fiscal;
    // each invoice's observation is stored as it is sent
    U_KALDO::detail::semTransacao([&] {
        for (const auto& b : F_Nota_Faturada->DBGrid1->view()->selectedBookmarks()) {
            // The cursor must stand on the invoice before its own text, state and key are read
            // below.
            q.gotoBookmark(b);
            // When appending, an invoice with "Frete pago" and a memo with "Placa nova" gives
            // "Frete pago Placa nova".
            std::string observacao = AdrockRadioButton1->checked()
                                         ? Memo1->text()
                                         : q.fieldByName("OBSERVACOES_CORPO").asString() + " " + Memo1->text();
            // Selected invoices in another state than 'G' are passed over and keep their text.
            if (q.fieldByName("SITUACAO").asString() != "G") continue;
            U_KALDO::detail::executa({"/*PRG#6320*/ UPDATE KALDO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = :observacao",
                                      " WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"},
                                     {{"observacao", data::Value(observacao)},
                                      {"sequencial_nota_saida", q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        }
    });
    TFilter::B_OKClick();
}
