#pragma once
// "Selecione o Romaneio": an existing load list of the user's sales team or region (not
// sealed, of the last 90 days) to add orders to; the choice goes to the add window.
#include <string>

#include "framework/bases/U_Global_Form.h"

class TCF_AdicionaPedidoRomaneio;

class TF_DigitacaoPedidoSelecionaRomaneio : public TF_Single_Form5 {
public:
    TF_DigitacaoPedidoSelecionaRomaneio(ui::Component* owner, TCF_AdicionaPedidoRomaneio& destino);

    std::string vFiltroDigitacaoPedido = "R";   // "R": by sales region; otherwise by sales team
    int cancela = 0;

    ui::NumberEdit* NumEdit1;
    ui::Button* SpeedButton1;        // lookup
    ui::Button* SpeedButton3;        // "&Cancel"

    void SpeedButton1Click();
    void B_SairClick();              // "&Ok", Enter
    void SpeedButton3Click();

    // The load lists that may be chosen in the current mode.
    std::string SqlRomaneios() const;

private:
    TCF_AdicionaPedidoRomaneio& destino_;
};
