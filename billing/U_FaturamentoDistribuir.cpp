// "Distribuir" of the billing window: the goods of a carcass trader's load list go to its
// buyers through a distribution (by quantity or by weight) or through hand-made invoices.
#include "billing/U_DistribuicaoZazadari.h"
#include "billing/U_DistribuicaoZazadariPeso.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Gera_Nota_Saida.h"
#include "platform/ui/Driver.h"

void TF_Faturamento::MostraGeraNotaSaida() {
    ui::Released<TF_Gera_Nota_Saida> w(new TF_Gera_Nota_Saida(this, *this));
    w->showModal();
}

void TF_Faturamento::b_distribuirClick() {
    if (!Q_Romaneio->active() || Q_Romaneio->isEmpty()) return;
    std::string modo = Q_Parametros->active() && !Q_Parametros->isEmpty()
                           ? Q_Parametros->fieldByName("DISTRIBUICAO_ZAZADARI").asString()
                           : std::string();
    if (modo == "A") {
        ui::Released<TF_DistribuicaoZazadari> w(new TF_DistribuicaoZazadari(ui::application(), *this));
        w->showModal();
    } else if (modo == "M") {
        ui::Released<TF_DistribuicaoZazadariPeso> w(new TF_DistribuicaoZazadariPeso(ui::application(), *this));
        w->showModal();
    } else {
        Timer1->setEnabled(false);
        MostraGeraNotaSaida();
        if (param("PESQUISA_AUTOMATICA_ROMANEIO") == 1) Timer1->setEnabled(true);
    }
}
