#pragma once
// "Digitação Pedido" of a return: the replacement order's header bound to the return's order
// record, its items copied from the returned items and priced under the price-table rules,
// the client's credit situation; "Grava" and closing put the saved orders on a new load list
// made from the returned load.
#include <functional>
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "orders/RegrasItemPedido.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "returns/PedidoDevolucao.h"

class TF_DevolucaoDigitacaoPedido;
// The window's one shared instance (the order record's checks read it).
extern TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido;

class TF_DevolucaoDigitacaoPedido : public TF_DetailGrid2 {
public:
    TF_DevolucaoDigitacaoPedido(ui::Component* owner, PedidoDevolucao& registro);
    ~TF_DevolucaoDigitacaoPedido() override;

    // A new replacement order of the running return, in insert state (the wizard's
    // "Gerar Pedido"): the record reopened empty and key 0 of the key lists cleared first.
    static void Digita(ui::Component* owner, PedidoDevolucao& registro);
    // An existing order shown read-only (the return details window).
    static void Consulta(ui::Component* owner, PedidoDevolucao& registro, const data::Value& sequencialPedido);
    // The window on the record as its owner left it open: a new order, or with `consulta`
    // the current one read-only; shown modally and freed.
    static void Abre(ui::Component* owner, PedidoDevolucao& registro, bool consulta);

    /// @name Window fields
    bool vRepresentanteDigitando = false;
    std::string vTipoRepresentante;
    int vFiltroCategoriaVenda = 0;
    std::string vFiltro_digitacao_pedido;
    int especie_pagamento_cliente = 0;
    int tabela_preco_descentralizada = 0;
    int LimiteItensPedido = 0;
    bool efetivado = false;
    bool Historico_Pedido = false;
    int sequencial_linha = 0;

    /// @name Header
    ui::Panel* pnlCabecalho;
    ui::Panel *pnlEmpresa, *pnlRegiao, *pnlData, *pnlEquipeVenda, *pnlAgente, *pnlCliente, *pnlSecao, *pnlCategoria,
        *pnlTabelaPreco, *pnlCondicao, *pnlEspecie;
    ui::DbEdit* DBEdit2;                       // company
    ui::Button* SpeedButton1;
    ui::DbLabel *lblRazaoSocial, *lblNumeroPedido;
    ui::DbEdit* DBEdit7;                       // sales region
    ui::Button* SpeedButton2;
    ui::DbLabel* lblRegiao;
    ui::DbLabel* lblDataEmissao;
    ui::CheckBox* ckDataEntrega;
    ui::DbDateEdit* edtDataEntrega;
    ui::DbEdit* dbEquipeVenda;
    ui::Button* b_EquipeVenda;
    ui::DbLabel* lblEquipeVenda;
    ui::DbEdit* DBEdit1;                       // agent's entity code
    ui::Button* b_representante;
    ui::DbLabel* lblRepresentante;
    ui::DbEdit* DBEdit4;                       // client's entity code
    ui::Button* b_Cliente;
    ui::DbLabel* lblCliente;
    ui::DbEdit* DBEdit9;                       // commercial section
    ui::Button* b_secao;
    ui::DbLabel* lblSecao;
    ui::DbEdit* DBEdit3;                       // category
    ui::Button* B_Categoria;
    ui::DbLabel* lblCategoria;
    ui::Button *b_adiciona, *b_Composicao;
    ui::DbEdit* DBEdit5;                       // price table number
    ui::Button* B_TabelaPreco;
    ui::DbLabel* lblTabelaPreco;
    ui::DbEdit* DBEdit6;                       // payment condition code
    ui::Button* B_CondicaoPagamento;
    ui::DbLabel* lblCondicao;
    ui::DbEdit* DBEdit11;                      // kind of collection
    ui::Button* B_EspeciePagamento;
    ui::DbLabel* lblEspecie;
    ui::Button* b_devolucao;

    /// @name Client situation
    ui::GroupBox* gbSituacaoCliente;
    ui::DbLabel *lblSituacao, *lblLimitePedido, *lblLimiteCredito, *lblDebito, *lblSaldo;

    /// @name Tabs
    ui::PageControl* PageControl1;
    ui::TabSheet *tsProdutos, *tsObservacoes, *tsDescontos;
    ui::Grid* DBGrid1;
    ui::Button* b_excluiItem;
    ui::DbLabel *lblValorTotalPedido, *lblPesoTotalPedido;
    ui::DbMemo *memoObsFaturamento, *memoObsExpedicao;
    ui::Memo* memoObsRomaneio;
    ui::Panel *pnlDescontoPromocional, *pnlDescontoEspecial, *pnlDescontoFinanceiro;
    ui::DbNumberEdit *edtDescontoPromocional, *edtDescontoEspecial, *edtDescontoFinanceiro;

    /// @name Queries
    data::Query *Q_VerificaPermissao, *Q_Entidade, *Q_Cliente, *Q_Credito_Cliente;
    data::DataSource* DS_Credito_Cliente;
    data::Query* Q_Item_Pedido;
    data::UpdateSql* UpdQ_Item_Pedido;
    data::DataSource* DS_Item_Pedido;
    data::Query *Q_Peso, *Q_Composicao, *Q_TipoComissao, *Q_PPL_TABELA_PRECO;
    data::DataSource* DS_Peso;

    /// @name Handlers
    void FormShow();
    void FormCloseDevolucao(ui::CloseAction& action);
    void ckDataEntregaClick();
    void Visualiza_Descontos();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void b_EquipeVendaClick();
    void b_representanteClick();
    void b_ClienteClick();
    void b_secaoClick();
    void B_CategoriaClick();
    void B_TabelaPrecoClick();
    void B_CondicaoPagamentoClick();
    void B_EspeciePagamentoClick();
    void DBEdit2Exit();
    void DBEdit7Exit();
    void DBEdit1Exit();
    void DBEdit4Exit();
    void DBEdit9Exit();
    void DBEdit3Exit();
    void DBEdit5Exit();
    void DBEdit6Exit();
    void DBEdit11Exit();
    void dbEquipeVendaExit();
    void b_devolucaoClick();
    void Novo() override;
    void B_GravaDevolucaoClick();

    /// @name Items
    void b_adicionaClick();
    void b_ComposicaoClick();
    void b_excluiItemClick();
    void Q_Item_PedidoBeforePost();
    void Q_Item_PedidoAfterPost();
    void DBGrid1KeyPress(char32_t& key);
    void abreItens();
    void abreCliente();
    void abreCredito();

    // The return details window in its history mode, for "&Devolução" (set by its opener).
    static inline std::function<void(TF_DevolucaoDigitacaoPedido&)> AbreDetalhesDevolucao;

    PedidoDevolucao& registro() const { return registro_; }

private:
    data::Query& pedido() const { return *registro_.Q_Pedido; }
    void editaPedido();
    // A row picked in a lookup: its value into the order's field, then the edit's exit rule.
    void escolhido(const char* campo, const data::Value& v, void (TF_DevolucaoDigitacaoPedido::*saida)());
    void gravaPedido();
    void habilita(ui::DbEdit* edit, ui::Button* botao, bool sim, ui::Color cor = ui::clWindow);
    void focaQuantidade();
    void criaItens();
    PedidoDevolucao& registro_;
    bool consulta_ = false;
};
