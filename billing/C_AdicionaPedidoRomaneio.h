#pragma once
// What the two windows that put orders on a load list share: the available orders of the
// order list, the load list being assembled with its loading order, removing orders,
// choosing an unreleased list, releasing it to expedition and the filters. The add steps
// and the loading-order rules of each window live in the windows themselves.
#include <functional>
#include <string>
#include <vector>

#include "billing/DigitacaoPedido.h"
#include "billing/U_Faturamento.h"
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TCF_AdicionaPedidoRomaneio : public TF_Single_Form5 {
public:
    std::string sequencial_romaneio;        // the load list shown on the right; empty: none
    bool existe_romaneio = false;           // the list was chosen in the selection dialog
    int ordem_carregamento = 0;
    int ordem = 0;
    int count = 0;
    std::vector<double> sequencialPedidosIncluir;   // inclusion list, from index 1
    std::string clausula_in;
    std::string vFiltro_digitacao_pedido;
    std::string FSQLRomaneio;
    bool FIsRegiao = false, FIsEquipe = false;

    ui::Panel* pnlTopo;
    ui::CheckBox* CHK_FiltroData;
    ui::DateEdit* EDT_DataInicial;
    ui::DateEdit* EDT_DataFinal;
    ui::Button* B_Filtrar;
    ui::RadioGroup* rdgNomeSocialRazaoSocial;
    ui::Label* lblObservacoes;
    ui::Edit* Edit1;                        // "Observações"
    ui::GroupBox* gbPedidos;
    ui::Grid* DBGrid1;                      // available orders
    ui::Panel* pnlBotoes;
    ui::Button* b_Adiciona_Todos;
    ui::Button* b_Adiciona;
    ui::Button* b_Remove_Todos;
    ui::Button* b_Remove;
    ui::GroupBox* gbRomaneio;
    ui::Grid* DBGrid2;                      // the load list
    ui::Panel* pnlOrdem;
    ui::Button* b_Sobe;
    ui::Button* b_Desce;
    ui::Panel* pnlRodape;
    ui::Label* Label4;                      // "Quantidade Pedidos"
    ui::Label* Label5;                      // "Peso"
    ui::Button* b_enviar;                   // "&Enviar Expedição"
    ui::Button* b_Romaneio;

    data::Query* Q_Pedidos;
    data::DataSource* DS_Pedidos;
    data::Query* Q_PedidosEquipe;           // templates of the available orders
    data::Query* Q_PedidosRegiao;
    data::Query* Q_PedidoEquipeFiltroData;
    data::Query* Q_PedidoRegiaoFiltroData;
    data::Query* Q_Pedido_Romaneio;
    data::DataSource* DS_Pedido_Romaneio;
    data::Query* Q_OrdemCarregamento;
    data::Query* Q_Zazadari;
    data::Query* Q_VerificaRoteirizacao;

    virtual void b_AdicionaClick() = 0;
    virtual void b_Adiciona_TodosClick() = 0;
    void b_RemoveClick();
    void b_Remove_TodosClick();
    void b_SobeClick();
    void b_DesceClick();
    void b_RomaneioClick();
    void b_EnviarClick();
    void CHK_FiltroDataClick();
    void B_FiltrarClick();
    void rdgNomeSocialRazaoSocialPropertiesChange();
    void CliqueTitulo(ui::GridColumn* coluna);
    void FormCloseQuery(bool& canClose);
    void AjustaLayout();

    // Creates the load list of an add step from the current available order, or takes the
    // one chosen in the selection dialog; aborts when the step must stop.
    void CriaRomaneio();
    // CriaRomaneio and the list's number in the group's caption.
    void NovoRomaneio();
    // Appends an order to the inclusion list of the step (and to `clausula_in`).
    void PoeNaLista(const data::Value& pedido);
    void LimpaLista();
    data::Value ObjetoCustoPedido(const data::Value& pedido);
    void HabilitaBotaoRomaneio();
    void HabilitaBotoesRoteirizacao(const std::string& romaneio);
    void VerificaRoteirizacao(const std::string& romaneio);
    void AtribuiParametrosPedidos();
    void ReposicionaRegistro();
    void RecarregaPedidos();
    void RecarregaRomaneio();
    // The weight of the orders on the load list.
    void AtualizaPeso();
    // Largest loading order of the list (null as 0) and its carcass-trader orders.
    int MaiorOrdemCarregamento();
    int QuantidadeZazadari(const std::string& romaneio);
    // Every order of the list gets its position in the display order.
    void RenumeraPorPosicao();
    // Both lists reloaded after an add step; a list not chosen in the dialog is renumbered.
    void RecarregaAposIncluir();
    // A carcass trader's order: an available order whose agent's commission is composed
    // 'R' and that counts trader orders.
    bool Zazadari(int linha) const;

protected:
    TCF_AdicionaPedidoRomaneio(ui::Component* owner, DigitacaoPedido& lista, bool carregamento);
    void FormShow();
    // Removes the listed orders (key list 0) from the load list, after the billed check;
    // `todos`: every order that has no batch recorded ("<<").
    void RemovePedidos(bool todos);
    void RemovePedidosDaLista(bool todos);
    // The load list closed and the window back to its state without one.
    void FechaRomaneio();
    // "&Sair" disabled and "&Enviar Expedição" enabled while a list is being assembled.
    void Montando();
    void AbreRomaneio(const std::string& numero);
    // The order update of an inclusion; `ordem` < 0 keeps the loading order.
    void IncluiPedido(const data::Value& pedido, int ordemCarregamento);
    // The order list's overdue-client check of the order's client, which may ask the clerk.
    bool ClienteAceito(double codigoEmpresa, double codigoCliente);
    // Refusals and notices, shown once what the step already sent is stored.
    [[noreturn]] void erro(const std::string& texto);
    void informa(const std::string& texto);
    DigitacaoPedido& lista_;
    bool carregamento_;                     // the loading-order twin

private:
    void Q_PedidosAfterOpen();
    void Q_Pedido_RomaneioAfterOpen();
    void Q_Pedido_RomaneioAfterScroll();
    void aplicaNomeCliente(ui::Grid* grade);
    void ordemPasso(const char* rotina);
    bool enviaExpedicao();
};
