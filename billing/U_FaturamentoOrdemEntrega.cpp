// The billing window's delivery orders ("&Ordem Entrega") and the windows it creates and
// frees with itself.
#include "billing/RelatorioOrdemEntrega.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Impressao_Parametros.h"
#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/ui/Driver.h"

// Asks for a range of lists, collects the notes found under key 0 and then shows the report. The
// timer stays off throughout, and Religa turns it on again on each exit, whether by cancel, by an
// empty result or by an exception.
void TF_Faturamento::b_ordem_entregaClick() {
    Timer1->setEnabled(false);
    struct Religa {
        TF_Faturamento* w;
        ~Religa() {
            if (w->Q_Parametros->active() && !w->Q_Parametros->isEmpty() &&
                w->Q_Parametros->fieldByName("PESQUISA_AUTOMATICA_ROMANEIO").asInteger() == 1)
                w->Timer1->setEnabled(true);
        }
    } religa{this};
    auto* d = F_Faturamento_Impressao_Parametros;
    for (ui::Control* c : std::initializer_list<ui::Control*>{d->Label6, d->boleto_1, d->Label3, d->boleto_2, d->Label4,
                                                               d->b_banco, d->CurrencyEdit1, d->Label5, d->rgTipoImpressao})
        c->hide();
    if (d->showModal() != ui::Result_OK) return;
    // BETWEEN includes both ends, so 120 to 125 covers six list numbers. An empty box counts as 0,
    // and a final number below the initial one finds nothing.
    auto notas = U_KALDO::detail::abre({"/*PRG# 4405*/ SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA",
                                        " WHERE SEQUENCIAL_ROMANEIO BETWEEN :inicial AND :final AND SITUACAO IN ('G', 'I')",
                                        " ORDER BY SEQUENCIAL_ROMANEIO, NOTA_SAIDA"},
                                       {{"inicial", data::Value(d->Romaneio_Inicial->valueOr(0))},
                                        {"final", data::Value(d->Romaneio_Final->valueOr(0))}});
    if (notas->isEmpty()) {
        ui::messageDlg("Não há ordens de entrega a serem impressas !", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    // Key 0 must be emptied first, or notes from an earlier printing would be mixed with those
    // inserted below.
    U_KALDO::LimpaClausulaIn(0);
    for (notas->first(); !notas->eof(); notas->next())
        U_KALDO::InsereClausulaIn(0, notas->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    data::Database::byName("Data_Base").commitActive();   // the key's notes, before the report's boxes
    // The report object is created on the first printing and reused by later clicks.
    if (!OrdemEntrega) OrdemEntrega = std::make_shared<RelatorioOrdemEntrega>();
    OrdemEntrega->Mostra();
}

// Each global pointer is cleared after its release, so a later null test does not meet a window
// already gone. F_Faturamento is cleared only if it points to this very window, which leaves
// another instance's pointer intact.
void TF_Faturamento::FormDestroy() {
    if (F_Nota_Faturada) F_Nota_Faturada->release();
    F_Nota_Faturada = nullptr;
    if (F_Faturamento_Impressao_Parametros) F_Faturamento_Impressao_Parametros->release();
    F_Faturamento_Impressao_Parametros = nullptr;
    if (F_Faturamento == this) F_Faturamento = nullptr;
}
