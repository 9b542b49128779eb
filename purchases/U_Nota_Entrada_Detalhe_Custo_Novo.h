#pragma once
// "Detalhes Distribuição Financeira": one row of a purchase invoice's financial distribution
// (the purchase-invoice window's Q_DistribuicaoCusto): its value, budget item (an account
// number with the unified chart), cost object and accounting account.
#include "framework/bases/U_DetailGrid.h"
#include "payables/ContaContabil.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Novo;

namespace purchases {
// Condition on the account `alias` by the invoice's reference indicator :REFERENCIADA: 1,
// an account of the distribution of an invoice related to :SEQUENCIAL_NOTA_ENTRADA; 2, the
// stock-expense account of its items' material groups for :EMPRESA (with `comMatriz`, also
// for the company :EMPRESA is a branch of); else any account.
std::string RestricaoNotaReferenciadaSql(const std::string& alias, bool comMatriz = false);
} // namespace purchases

struct TelaCustoNotaEntrada {
    ui::Panel *Panel2, *Panel1;
    ui::GroupBox* GroupBox1;
    ui::Label* Label2;
    ui::DbEdit *DBEdit4, *DBEdit2, *DBEdit1, *DBEdit3;
    ui::DbLabel *DBText2, *DBText1, *DBText3, *DBText5, *DBText4;
    ui::Button *b_empenho, *b_ObjetoCusto, *b_ContaContabil;
};

class TF_Nota_Entrada_Detalhe_Custo_Novo : public TF_DetailGrid2, private TelaCustoNotaEntrada {
public:
    TF_Nota_Entrada_Detalhe_Custo_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Novo& nota);

    const TelaCustoNotaEntrada& tela() const { return *this; }
    TelaCustoNotaEntrada& tela() { return *this; }

    // Applies the unified-chart account of the budget item to the row: its only cost object
    // filled and locked, or the cost object freed, or cleared and locked.
    void verifica_conta_contabil(const data::Value& empenho);
    // The account last read by verifica_conta_contabil (Q_ContaContabil).
    const pagar::ContaDoEmpenho& Q_ContaContabil() const { return conta_; }
    void FocaObjetoCusto();
    void FocaConta();

    int plano_contas_unificado = 0;
    bool vchecaFormShow = false;
    double old_conta = 0, new_conta = 0;

    void FormShow();
    void DBEdit2Enter();
    void DBEdit2Exit();
    void DBEdit1Exit();
    void DBEdit3Exit();
    void b_empenhoClick();
    void b_ObjetoCustoClick();
    void b_ContaContabilClick();

private:
    data::Query& linha() const;
    data::Value empresa() const;
    std::string situacao() const;
    bool editando() const;
    void edita();
    void propoeConta();
    // Binds :EMPRESA, :REFERENCIADA and :SEQUENCIAL_NOTA_ENTRADA where the query has them.
    void ligaNota(data::Query& q) const;

    TF_Nota_Entrada_Detalhe_Novo& nota_;
    pagar::ContaDoEmpenho conta_;
    std::vector<std::string> consultaConta_;   // the account proposal's text last set
};
