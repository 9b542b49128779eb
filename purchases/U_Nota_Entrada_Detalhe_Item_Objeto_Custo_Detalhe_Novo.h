#pragma once
// "Detalhes da Distribuição Financeira": one financial distribution line of a
// purchase-invoice item (the current row of the item window's line list): value,
// accounting account (empenho), cost object, equipment and fuel data.
#include <string>
#include <utility>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Item_Novo;

namespace purchases {
// An empenho's account (CC) must be of the empenho's (E) own group.
inline constexpr const char* kContaDoGrupoDoEmpenho = " AND CC.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO";

// The invoice's referenced-invoice indicator (1: related invoices with cost lines).
int IndicadorNotaReferenciada(const data::Value& sequencialNota);
// The condition the indicator puts on an account column: 1, an account of a related invoice's
// cost lines; 2, the stock expense account of the group of this invoice's item material for the
// company (`ouMatriz`: or for the company it is a branch of); other values, none. Parameters
// :REF_INDICADOR, :REF_NOTA, :REF_MATERIAL, :REF_EMPRESA (ParametrosReferenciada).
std::string RestricaoReferenciadaItem(const std::string& conta, bool ouMatriz);
std::vector<std::pair<std::string, data::Value>> ParametrosReferenciada(const data::Value& sequencialNota,
                                                                        const data::Value& material,
                                                                        const data::Value& empresa);
} // namespace purchases

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(ui::Component* owner, TF_Nota_Entrada_Detalhe_Item_Novo& item);

    ui::Panel* Panel1;
    ui::DbEdit *DBEdit3, *DBEdit2, *DBEdit1, *DBEdit4, *edtQuantidadeComb, *edtKMAtual;
    ui::DbEdit *DBEditQTOS, *DBEditNROS, *DBEdit5, *DBEdit6;
    ui::DbLabel *DBText3, *DBText4, *DBTextEmpenho, *DBTextObjetoCusto, *DBTextBem, *DBTextOS, *DBTextOSFrotas;
    ui::Label *lblEmpenho, *lblBem;
    ui::Button *b_empenho, *b_objeto_custo, *b_equipamento, *b_pesquisaOrdemServicoFrotas, *b_OrdemServicoFrotas;
    ui::GroupBox *gbDestino, *gbFrotas, *gbManutencao, *gbOrdemFrotas;
    data::Query *Q_INFORMAR_EQUIPAMENTO, *Q_ContaContabil, *Q_ObjCusto;
    int plano_contas_unificado = 0;

    void FormShow();
    void B_NovoClick();
    // The line's cost object as the empenho's account allows it (unified chart).
    void verifica_conta_contabil(const data::Value& codigo_empenho);
    // Reopens Q_ContaContabil: the empenho's account of the invoice's company (or its head).
    void AbreContaContabil(const data::Value& codigo_empenho);
    // A column of the account found by the last account lookup (null, or 0, when none).
    data::Value ContaContabil(const char* coluna) const;
    long long ContaContabilNumero(const char* coluna) const;
    void Atualiza_Valores();
    void DBEdit2Exit();
    void DBEdit1Exit();
    void DBEdit4Exit();
    void DBEditNROSExit();
    void DBEdit6Exit();

private:
    data::Dataset& linha() const;
    bool editando() const;
    // The empenhos the line may take, as search rows or (umCodigo) the row of :CODIGO.
    std::vector<std::string> SqlEmpenhos(bool umCodigo) const;
    bool aplicacaoDireta() const;
    // The modes whose empenhos the referenced-invoice condition restricts.
    bool restringeReferenciada() const;
    std::vector<std::pair<std::string, data::Value>> parametrosReferenciada() const;
    void codigoEscolhido(const char* campo, const data::Value& v);
    // The older search dialog over `sql`, whose typed text goes to :wordsearch; column `resultado` of the choice.
    data::Value Pesquisa(const std::vector<std::string>& sql,
                         const std::vector<std::pair<std::string, data::Value>>& params, int resultado);
    // The parameters of the cost-object rows (after the account lookup under the unified chart).
    std::vector<std::pair<std::string, data::Value>> parametrosObjetoCusto();
    TF_Nota_Entrada_Detalhe_Item_Novo& item_;
    int informarEquipamento_ = 0;
};
