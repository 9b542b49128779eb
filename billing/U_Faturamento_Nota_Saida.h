/*
 * Declares the invoice detail window's controls page by page, then the queries and data sources
 * behind them, the actions other windows may call, and the private dataset handlers. The item
 * window works on this object directly: it binds its fields to Q_Item_Saida, reads the invoice
 * through NotaFaturada and MainTable, and calls AbreItens when it closes. Renaming or retyping
 * those members, or changing when they are filled, therefore affects that window too.
 */
#pragma once
// "Detalhes Nota Fiscal": one outgoing invoice of the billed-invoice window (its header,
// items, freight, discounts, tax lines and receivable titles), editing that window's
// current row and keeping the invoice's totals in step with its items and discounts.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

// Pointers are all this header needs of these two classes, so forward declarations are enough. The
// item window points back at this one, and including its header here would tie the two together.
class TF_Faturamento_Nota_Saida_Item;
class TF_Nota_Faturada;

// The item window finds this object by a dynamic_cast of its owner, so it has to be created with
// this window as owner.
class TF_Faturamento_Nota_Saida : public TF_DetailGrid2 {
public:
    // The owner is the billed-invoice window whose list the window edits.
    explicit TF_Faturamento_Nota_Saida(ui::Component* owner);

    // The item window follows this pointer without a null test, to ask for the branch (Ramo) and
    // to change the invoice row in Q_Nota_Fiscal. It must be set before an item is shown.
    TF_Nota_Faturada* NotaFaturada;

    // Header.
    ui::Panel* pnlCabecalho;
    ui::DbEdit *DBEditNota, *DBEditEspecie, *DBEditSerie, *DBEditPedido, *DBEditCliente, *DBEditCategoria;
    ui::DbLabel *lblRazaoSocial, *lblCategoria;
    ui::Button *b_pedido, *b_cliente, *b_categoria;
    ui::DbDateEdit *DBDateEmissao, *DBDateSaida;
    ui::Label *lblSelo, *lblSeloDigito, *lblSeloSerie;
    ui::DbEdit *DBEditSeloNumero, *DBEditSeloDigito, *DBEditSeloSerie;

    ui::PageControl* PageControl1;
    ui::TabSheet *tsItens, *tsTransporte, *tsValores, *tsTitulos;

    // "&Itens".
    ui::Grid* grdItens;
    ui::Panel* pnlItens;
    ui::Button *b_item_adiciona, *b_item_modifica, *b_item_exclui;
    ui::GroupBox* gbVolumes;
    // The invoice's PESO_LIQUIDO can change without being typed here: the item window adds or
    // subtracts weighing differences in the invoice row.
    ui::DbEdit *DBEditEspecieVolumes, *DBEditQuantidadeVolumes, *DBEditMarca, *DBEditPesoLiquido, *DBEditPesoBruto,
        *DBEditTotalProdutos;
    ui::DbMemo* DBMemoCorpo;

    // "Trans&porte".
    ui::DbEdit* DBEditTransportadora;
    ui::DbLabel* lblTransportadora;
    ui::Button* b_transportadora;
    ui::DbEdit *DBEditFrete, *DBEditAliquotaFrete;
    ui::DbRadioGroup* rgTipoFrete;

    // "&Valores".
    ui::Label *lblTotalProdutos, *lblTotalDescontos, *lblValorTotal;
    ui::Grid* grdDescontos;
    ui::Panel* pnlDesconto;
    ui::Button *b_desconto_adiciona, *b_desconto_modifica, *b_desconto_exclui;
    ui::Grid* grdTributacao;
    ui::Button* b_gerar_tributacao;
    ui::Label *lblNatureza, *lblDescricaoNatureza;
    ui::DbMemo* DBMemoObservacoes;

    // "Tít&ulos".
    ui::NumberEdit *edtEspecieCobranca, *edtAgente;
    // Like the two number edits before it, this is a plain edit and not a Db one, so no data
    // source carries its text to or from a row; code has to do that.
    ui::Edit* edtCondicaoPagamento;
    ui::Label *lblEspecieCobranca, *lblAgente, *lblCondicaoPagamento;
    ui::Button *b_especie, *b_agente, *b_condicao;
    ui::Grid* grdTitulos;
    ui::Button *b_GerarTitulos, *b_AdicionarTitulos, *b_ModificarTitulos;

    ui::Menu *PopupMenu3, *PopupMenu4, *PopupMenu5;
    ui::MenuItem *Itens1, *Transporte1, *Valores1, *Titulos1, *ItemAdiciona1, *ItemModifica1, *ItemExclui1,
        *DescontoAdiciona1, *DescontoModifica1, *DescontoExclui1, *GerarTitulos1, *AdicionarTitulos1, *ModificarTitulos1;

    // Q_Item_Saida is shared with the item window, whose fields edit its current row in place.
    // Moving or reopening this query while that window is open changes what the window shows.
    data::Query *Q_Item_Saida, *Q_Item_Saida_MetodoC, *Q_Desconto_Nota, *Q_Tributacao_Saida, *Q_Totais,
        *Q_Totais_MetodoC, *Q_Total_Desconto, *Q_ValidaPedido, *Q_Titulos, *Q_Titulos_MetodoC;
    data::UpdateSql *UPD_Item_Saida, *UPD_Desconto_Nota;
    data::DataSource *DS_Nota, *DS_Item_Saida, *DS_Desconto_Nota, *DS_Tributacao_Saida, *DS_Titulos;

    // Starts as null, unlike the control and query pointers above, which hold no defined value
    // until they are assigned.
    TF_Faturamento_Nota_Saida_Item* F_Faturamento_Nota_Saida_Item = nullptr;

    double item_saida = 0;
    std::string numero_pedido;
    std::string plano_contas_unificado;
    std::string Log_Kaldo;

    void Atualiza_Totais();
    void DesabilitaAlteracoes();
    // Reopens the item list of the invoice (the window's SQL for the invoice's branch).
    void AbreItens();
    void AbreTitulos();

    void FormShow();
    void FormClose(ui::CloseAction& action);
    void FormDestroy();
    void DBEditPedidoExit();
    void b_pedidoClick();
    void b_clienteClick();
    void DBEditClienteExit();
    void b_categoriaClick();
    void b_transportadoraClick();
    void DBEditTransportadoraExit();
    void b_item_adicionaClick();
    void b_item_modificaClick();
    void b_item_excluiClick();
    void b_gerar_tributacaoClick();
    void b_desconto_adicionaClick();
    void b_desconto_modificaClick();
    void b_desconto_excluiClick();
    void PageControl1Change();
    void b_especieClick();
    void b_agenteClick();
    void b_condicaoClick();
    void edtEspecieCobrancaExit();
    void edtAgenteExit();
    void edtCondicaoPagamentoExit();
    void b_GerarTitulosClick();
    void b_AdicionarTitulosClick();
    void b_ModificarTitulosClick();

private:
    bool FrigSoap() const;
    // The item window reads the setting "calculo_faturamento" itself. With METODO_C it does not
    // limit the product search to the order and skips the weighing check on close.
    std::string calculoFaturamento() const;
    void SalvaEmEdicao();
    void RegistraItem(const std::string& acao, const std::string& texto, const std::string& tipo);
    std::string TextoItem() const;
    void PesoMetodoB();
    void Q_Item_SaidaNewRecord();
    void Q_Item_SaidaBeforePost();
    void Q_Item_SaidaAfterPost();
    void Q_Item_SaidaAfterDelete();
    void Q_Desconto_NotaNewRecord();
    void Q_Desconto_NotaBeforePost();
    void Q_Desconto_NotaAfterPost();
    void Q_TitulosAfterOpen();
    void ValidaAgenteEspecie();
};
