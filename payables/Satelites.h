#pragma once
// What the payable title editor sees of the windows around it: the cost-line window and the
// payment-modality window it creates, and the purchase-invoice window that drives the
// payables list while it is open.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"

class TF_Titulo_Pagar_Detalhe;

// The cost-line window ("Distribuição Financeira") on the editor's Q_Custo_Titulo_Pagar.
class JanelaCustoTituloPagar : public TF_DetailGrid2 {
public:
    using TF_DetailGrid2::TF_DetailGrid2;
    int plano_contas_unificado = 0;   // copied from the editor before each use
    // Opens the account of the commitment for the title's company, puts the line in edit
    // state and fills or locks its cost object as the account asks.
    virtual void verifica_conta_contabil(const data::Value& empenho) = 0;
};

// The payment-modality window on the editor's Q_Titulo_Modalidade.
class JanelaModalidadeTituloPagar : public TF_DetailGrid2 {
public:
    using TF_DetailGrid2::TF_DetailGrid2;
    std::string leiaute_pagfor;       // the paying bank's electronic-payment layout
    // Copies the bar-code fields of its grid into the modality row (all rows: todas = 1).
    virtual void SetaValorCampoBoleto(int todas) = 0;
    // Focus targets after a refused value (DBEdit1) or bar-code value (DBComboBox1).
    virtual void FocaValor() = 0;
    virtual void FocaCodigoBarras() = 0;
};

// What the payables windows read of the purchase-invoice window while it exists.
class JanelaTitulosNotaEntrada {
public:
    virtual ~JanelaTitulosNotaEntrada() = default;
    virtual data::Dataset& NotaAtual() = 0;              // the invoice record (its MainTable)
    virtual std::string flag() const = 0;                // "Adiciona" while it adds a title
    virtual std::string InsereDataVencimentoTitulo() const = 0;
};

namespace pagar {

// The editor's cost-line and payment-modality windows.
JanelaCustoTituloPagar* CriaJanelaCusto(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);
JanelaModalidadeTituloPagar* CriaJanelaModalidade(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);

// The purchase-invoice window while it exists (set and cleared by that window).
JanelaTitulosNotaEntrada*& NotaEntradaAberta();

} // namespace pagar
