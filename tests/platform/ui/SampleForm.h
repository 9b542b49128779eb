/*
 * Builds an order window in code, with its table, data source, controls and handlers, so that
 * tests can drive it by keys and clicks. The constructor declares the fields and wires the
 * controls; fill then loads the records, and the data-aware edit and the grid both follow the
 * table's current record through one data source. Handlers stop an action by throwing rtl::Abort,
 * so a caller that clicks directly has to be ready for it. The password dialog lives only while
 * its button's handler runs and leaves its text in senha.
 */
#pragma once
// A small window as the system builds them: toolbar, panels, tabs, data-aware and masked
// edits, a check box, a grid with a footer over an in-memory table, a status bar; and the
// password dialog it opens. Shared by the headless and the Qt renderer tests.
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace testform {

// A code edit declared by the window (a descendant of the plain edit).
class CodeEdit : public ui::Edit {
public:
    // Adds no behaviour. What counts is the type of its own: a test for exactly ui::Edit does not
    // match it.
    explicit CodeEdit(ui::Component* owner) : ui::Edit(owner) {}
};

// Asks for one text. The caller reads E_Senha after showModal returns and before the dialog is
// destroyed.
class TF_Senha : public ui::Form {
public:
    explicit TF_Senha(ui::Component* owner) : ui::Form(owner) {
        setCaption("Senha");
        E_Senha = create<ui::Edit>("E_Senha", this);
        B_OK = create<ui::Button>("B_OK", this, "&OK");
        // The result set on the button closes the modal dialog with Result_OK, so no click handler
        // is needed.
        B_OK->modalResult = ui::Result_OK;
    }
    ui::Edit* E_Senha;
    ui::Button* B_OK;
};

class TF_Pedidos : public ui::Form {
public:
    explicit TF_Pedidos(ui::Component* owner = nullptr) : ui::Form(owner) {
        setCaption("Pedidos");
        // Lets the form see a key before the focused control does, which the Enter handling in
        // onKeyPress relies on.
        setKeyPreview(true);
        T_Pedido = create<data::MemTable>("T_Pedido");
        // The order of these fields is the order of the values in fill, so a field added or moved
        // here needs the same change there.
        T_Pedido->addField("PEDIDO", data::FieldType::Integer);
        T_Pedido->addField("CLIENTE", data::FieldType::String, 40);
        T_Pedido->addField("SITUACAO", data::FieldType::String, 1);
        T_Pedido->addField("VALOR", data::FieldType::Float);
        T_Pedido->addField("OK", data::FieldType::String, 1);
        DS_Pedido = create<data::DataSource>("DS_Pedido", T_Pedido);

        ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
        B_Exclui = create<ui::Button>("B_Exclui", ToolBar1, "&Exclui");
        B_Senha = create<ui::Button>("B_Senha", ToolBar1, "S&enha");
        Panel1 = create<ui::Panel>("Panel1", this);
        L_Pedido = create<ui::Label>("L_Pedido", Panel1, "Pedido:");
        // Enter visits the controls of this panel in the order they are created: E_Pedido,
        // E_Cliente, E_Obs, E_CEP, CB_Ativo. Moving a create call changes the path that the
        // keyboard test expects.
        E_Pedido = create<CodeEdit>("E_Pedido", Panel1);
        E_Cliente = create<ui::DbEdit>("E_Cliente", Panel1);
        E_Cliente->setDataSource(DS_Pedido);
        E_Cliente->setDataField("CLIENTE");
        E_Obs = create<ui::Edit>("E_Obs", Panel1);
        E_CEP = create<ui::Edit>("E_CEP", Panel1);
        E_CEP->setEditMask("99999-999;1;_");
        CB_Ativo = create<ui::CheckBox>("CB_Ativo", Panel1, "Ativo");
        PageControl1 = create<ui::PageControl>("PageControl1", this);
        TS_Itens = create<ui::TabSheet>("TS_Itens", PageControl1, "Itens");
        TS_Outros = create<ui::TabSheet>("TS_Outros", PageControl1, "Outros");
        PageControl1->setActivePage(TS_Itens);
        Grid1 = create<ui::Grid>("Grid1", TS_Itens);
        Grid1->setDataSource(DS_Pedido);
        GV = Grid1->view();
        GV->multiSelect = true;
        GV->showFooter = true;
        GV->addColumn("PEDIDO", "Pedido");
        GV->addColumn("CLIENTE", "Cliente");
        GV->addColumn("SITUACAO", "Situação");
        auto* valor = GV->addColumn("VALOR", "Valor");
        valor->displayFormat = ",0.00";
        // The footer adds up the column: the four orders of fill give 100 + 250.5 + 75 + 300 =
        // 725.5, shown as 725,50.
        valor->footerKind = ui::SummaryKind::Sum;
        valor->footerFormat = ",0.00";
        auto* ok = GV->addColumn("OK", "OK");
        ok->kind = ui::ColumnKind::CheckBox;
        // The field holds text, so the column must be told which strings mean checked and
        // unchecked.
        ok->valueChecked = "S";
        ok->valueUnchecked = "N";
        E_Outros = create<ui::Edit>("E_Outros", TS_Outros);
        M_Log = create<ui::Memo>("M_Log", TS_Outros);
        StatusBar1 = create<ui::StatusBar>("StatusBar1", this);

        onKeyPress = [this](char32_t& k) { enterAsTab(k); };
        E_Pedido->onExit = [this] { E_PedidoExit(); };
        B_Exclui->onClick = [this] { B_ExcluiClick(); };
        B_Senha->onClick = [this] { B_SenhaClick(); };
        CB_Ativo->onClick = [this] { ++ativoClicks; };
        // The colour depends on the row's SITUACAO and not on the cell being drawn, so each cell
        // of a "P" row turns red.
        GV->onCustomDrawCell = [](ui::CellDraw& d) {
            if (data::valueAsString(d.valueOf("SITUACAO")) == "P") d.fontColor = ui::clRed;
        };
    }

    // Four orders, the first current.
    void fill() {
        T_Pedido->createTable();
        T_Pedido->appendRecord({10, "ALFA", "F", 100.0, "S"});
        T_Pedido->appendRecord({11, "BETA", "P", 250.5, "N"});
        T_Pedido->appendRecord({12, "GAMA", "P", 75.0, "N"});
        T_Pedido->appendRecord({13, "DELTA", "F", 300.0, "S"});
        // Makes order 10 current, so that the data-aware edit opens on ALFA instead of the record
        // appended last.
        T_Pedido->first();
    }

    // Leaving the edit looks the order up and makes it the current record: "12" moves the table to
    // GAMA. An empty edit can be left freely.
    void E_PedidoExit() {
        if (E_Pedido->text().empty()) return;
        if (!T_Pedido->locate("PEDIDO", data::Value(std::stoll(E_Pedido->text())))) {
            ui::messageDlg("Pedido não encontrado!", ui::MsgType::Warning, ui::Buttons_OK);
            E_Pedido->setFocus();
            // Abort cancels the exit without a second message, so the focus stays here and the key
            // that caused the exit goes no further.
            throw rtl::Abort();
        }
    }

    void B_ExcluiClick() {
        // No is the default answer. Any answer but Yes leaves through Abort, before the current
        // record is deleted.
        if (ui::messageDlg("Deseja excluir o pedido?", ui::MsgType::Confirmation, ui::Buttons_YesNo,
                           ui::Result_No) != ui::Result_Yes)
            throw rtl::Abort();
        T_Pedido->deleteRecord();
    }

    void B_SenhaClick() {
        TF_Senha dlg(this);
        // The text is copied while dlg still exists; with any other result senha keeps its former
        // value.
        if (dlg.showModal() == ui::Result_OK) senha = dlg.E_Senha->text();
    }

    data::MemTable* T_Pedido;
    data::DataSource* DS_Pedido;
    ui::ToolBar* ToolBar1;
    ui::Button *B_Exclui, *B_Senha;
    ui::Panel* Panel1;
    ui::Label* L_Pedido;
    CodeEdit* E_Pedido;
    ui::DbEdit* E_Cliente;
    ui::Edit *E_Obs, *E_CEP;
    ui::CheckBox* CB_Ativo;
    ui::PageControl* PageControl1;
    ui::TabSheet *TS_Itens, *TS_Outros;
    ui::Grid* Grid1;
    ui::GridView* GV;
    ui::Edit* E_Outros;
    ui::Memo* M_Log;
    ui::StatusBar* StatusBar1;
    std::string senha;
    int ativoClicks = 0;
};

} // namespace testform
