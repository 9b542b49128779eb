#pragma once
// "Pedidos Detalhes": the load lists an import of planned routes created, with vehicle and
// departure, and under each its orders in loading order; cross docking per load list
// where the company allows it.
#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_RoteirizadosDetalhes : public TF_Single_Form5 {
public:
    explicit TF_RoteirizadosDetalhes(ui::Component* owner);

    // The route-planning window's list of imports; its current row is the import shown.
    data::DataSource* dsrRetorno = nullptr;

    ui::Label* lblRetorno;
    ui::Panel* pnlBotoes;
    ui::Button* btnSelecionarTodos;
    ui::Button* btnDesmarcarTodos;
    ui::Button* btnInverterSelecao;
    ui::Grid* cxGridRomaneios;
    ui::GridView* cxGridRomaneiosDBTV;
    ui::GridView* cxGridPedidosDBTV;
    data::Query* qryRomaneios;
    data::DataSource* dsrRomaneios;
    data::Query* qryPedidos;
    data::DataSource* dsrPedidos;

    void FormShow();
    void CrossDockingChange();
    void ativarCrossDocking(double romaneio);
    void desativarCrossDocking(double romaneio);
    // Sets the shown load lists whose loading has not started (-1: inverts them).
    void marcarCrossDocking(int valor);
    void inverterCrossDocking();

private:
    void reabrePedidos();
    double idRetorno() const;
};
