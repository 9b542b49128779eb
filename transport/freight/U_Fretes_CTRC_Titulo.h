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
    ui::Button *btnObjetoCusto, *btnContaPagar, *btnObjetoCustoReceber, *btnEspecieCobranca, *btnContaReceber;
    data::Query *Q_Parametro_Receber, *Q_FreteCTRC, *Q_NaturezaCarga, *Q_ContaContabil;
    int plano_contas_unificado = 0;

    // Whether the cargo nature of the bill includes a payable title.
    bool IncluiTituloPagar() const;

    void FormShow();
    void B_OKClick();
    void ObjetoCustoExit(ui::Edit* campo, ui::Label* rotulo);
    void EspecieCobrancaExit();
    void ContaExit(ui::Edit* campo, ui::Label* rotulo);
    void VencimentoExit(ui::DateEdit* data);
    // Unified chart: the side's cost object by the account's cost centres ("P" payable, "R" receivable).
    void verifica_conta_contabil(const std::string& tipo, const std::string& codigo_empenho);
    void ObjetoCustoClick(bool pagar);
    void EspecieCobrancaClick();
    void ContaClick(bool pagar);

private:
    void trava(ui::Edit* campo, const data::Value& valor);
    // A field and its search: enabled and white, or fixed in the menu colour.
    void libera(ui::Edit* campo, bool livre);
    data::Value natureza(const char* coluna) const;
};
