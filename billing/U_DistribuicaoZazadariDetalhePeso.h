#pragma once
// "Detalhes Distribuição" of the distribution by weight: the item's unit value and weight
// may be typed; the weight follows the chosen average once the order holds distributed weight.
#include "billing/U_DistribuicaoZazadariDetalhe.h"

class TF_DistribuicaoZazadariPeso;

class TF_DistribuicaoZazadariDetalhePeso : public TF_DistribuicaoZazadariDetalhe {
public:
    TF_DistribuicaoZazadariDetalhePeso(ui::Component* owner, TF_DistribuicaoZazadariPeso& distribuicao);

    ui::DbEdit* DBEdit4;                 // PESO_ZAZADARI
    data::Query* Q_valida_distribuicao;

    void DBEdit1Exit() override;
    void DBEdit2Exit() override;
    void FormShow() override;

private:
    TF_DistribuicaoZazadariPeso& p_;
};
