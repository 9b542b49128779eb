#pragma once
// "Distribuição" by weight: the carcass trader's distribution where each item also carries
// the weight sold to the buyer, estimated from an average weight the user chooses, and
// each distribution a species of charge.
#include "billing/U_DistribuicaoZazadari.h"

class TF_DistribuicaoZazadariPeso : public TF_DistribuicaoZazadari {
public:
    TF_DistribuicaoZazadariPeso(ui::Component* owner, TF_Faturamento& faturamento);

    ui::RadioGroup* cxRadioGroup1;       // average-weight mode
    ui::Edit* Edit_Especie;
    ui::Button* B_especie;
    ui::Label* Label_especie;

    void Edit_ClienteExit() override;
    void Edit_CondicaoExit() override;
    void Edit_DistribuicaoExit() override;
    void Edit_DistribuicaoEnter() override {}
    void b_CondicaoClick() override;
    void B_especieClick();
    void Edit_EspecieExit();
    std::vector<std::string> SqlProdutos(bool janelaItem) const override;
    void Grava() override;
    void aviso(const std::string& texto) override;

protected:
    std::string SqlClientes() const override;
    std::string SqlDistribuicoes() const override;
    bool NumeroVisivel() const override;
    std::string AvisoSemCliente() const override { return "Informe um Cliente !"; }
    bool ReabreItensAoAdicionar() const override { return false; }
    void Q_ItemDistribuicaoBeforePost() override {}
    void Q_ItemDistribuicaoAfterPost() override;
    void Q_DistribuicaoBeforePost() override;

private:
    void mostraNumero(bool mostra);
    double especie() const;
};
