#pragma once
// "Informações para o Título": the payable title (or the incoming invoice standing for it)
// and the receivable title that the freight bill under the list's cursor generates.
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"

class TF_Fretes_CTRC;

class TF_Fretes_CTRC_Titulo : public TFilter {
public:
    explicit TF_Fretes_CTRC_Titulo(TF_Fretes_CTRC* lista);

    TF_Fretes_CTRC* Lista;
    ui::GroupBox *gbPagar, *gbReceber;
    ui::Edit *edtObjetoCusto, *edtContaPagar, *edtObjetoCustoReceber, *edtEspecieCobranca, *edtContaReceber;
    ui::Label *lblObjetoCusto, *lblContaPagar, *lblObjetoCustoReceber, *lblEspecieCobranca, *lblContaReceber,
        *lblTituloContaReceber, *lblVencimentoPagar;
    ui::Memo *memObservacao, *memObservacaoReceber;
    ui::DateEdit *dtVencimentoPagar, *dtVencimentoReceber;
    data::Query *Q_Parametro_Receber, *Q_FreteCTRC, *Q_NaturezaCarga;
    int plano_contas_unificado = 0;

    // Whether the cargo nature of the bill includes a payable title.
    bool IncluiTituloPagar() const;

    void FormShow();
    void B_OKClick();
    void ObjetoCustoExit(ui::Edit* campo, ui::Label* rotulo);
    void EspecieCobrancaExit();
    void ContaExit(ui::Edit* campo, ui::Label* rotulo);
    void VencimentoExit(ui::DateEdit* data);

private:
    void trava(ui::Edit* campo, const data::Value& valor);
};
