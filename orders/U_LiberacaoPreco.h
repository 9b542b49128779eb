#pragma once
// "Liberação de Preço": the price releases of one company. The list's record events are the
// release's save rules; its record window edits the current release.
#include <functional>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "framework/bases/U_EntryGrid.h"
#include "orders/LiberacaoTelaPedido.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"

class TF_LiberacaoPreco : public TF_EntryGrid5 {
public:
    explicit TF_LiberacaoPreco(ui::Component* owner);
    ~TF_LiberacaoPreco() override;

    // The release record window, created with the list (a test may put a stand-in here).
    static std::function<TF_DetailGrid5*(TF_LiberacaoPreco&)> CriaDetalhe;
    // The order's hand-over for the record window (element 0 is read while an order opens it).
    std::vector<TLiberacaoTelaPedido> vLiberacaoTelaPedido;

    ui::Panel* pnlEmpresa;
    data::Query* Q_Empresa;
    data::DataSource* DS_Empresa;
    ui::DbLookupCombo* DBLookupComboBox1;
    data::Query* Q_Parametros;
    ui::Grid* DBGrid1;
    ui::Button* SpeedButton1;
    TF_DetailGrid5* F_LiberacaoPrecoDetalhe = nullptr;

    void FormShow();
    void FormDestroy();
    void B_LocalizaClick();
    // New, change or delete by the button (or the grid) that asked.
    void B_NovoClick(ui::Component* Sender);
    void B_AlteraClick() override { B_NovoClick(B_Altera); }
    void B_ExcluiClick() override { B_NovoClick(B_Exclui); }
    void DBLookupComboBox1CloseUp() { B_LocalizaClick(); }
    void SpeedButton1Click();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableAfterOpen();

private:
    // Shows the refusal and aborts the save.
    [[noreturn]] void recusa(const std::string& texto, ui::MsgType tipo);
};
