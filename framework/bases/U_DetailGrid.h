#pragma once
// Record windows: edit one row of a query that the caller owns, save it in a transaction
// together with the window's own database work, or show it read-only.
#include <array>
#include <functional>
#include <string>

#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Translation.h"

struct TSavedObject {
    ui::Component* SavedObject = nullptr;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    ui::Notify OnShow, OnEnter, OnExit;
    ui::KeyEvent OnKeyDown;
};
using TSavedObjects = std::array<TSavedObject, 513>;

// What the two record bases share; `atual` picks the current base's behaviour.
class TF_DetailGridBase : public ui::Form {
public:
    data::Query* MainTable = nullptr;
    ui::Control* FirstTabField = nullptr;
    // The window's database work inside the save or delete transaction (true: deleting).
    std::function<void(bool deleting)> OnCommit;
    // While it lives, the saves also run `passo` in their transaction, after OnCommit: a save
    // refused before its commit runs none of it.
    class PassoNaGravacao {
    public:
        PassoNaGravacao(TF_DetailGridBase& janela, std::function<void()> passo);
        ~PassoNaGravacao();
        PassoNaGravacao(const PassoNaGravacao&) = delete;
        PassoNaGravacao& operator=(const PassoNaGravacao&) = delete;

    private:
        std::function<void(bool)>& onCommit_;
        std::function<void(bool)> antes_;
    };
    // Run when the window discards the record's cached changes.
    std::function<void()> OnCancel;
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    bool SaveObjectsNow = false;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    std::string LogKaldo;

    ui::ToolBar* ToolBar1;
    ui::Button *B_Novo, *B_Grava, *B_Sair;
    ui::Menu* PopupMenu1;
    ui::MenuItem *Novo1, *Grava1, *Sair1;
    ui::Menu* PopupMenu2;
    ui::MenuItem *Adiciona1, *Modifica1, *Exclui1;
    ui::Translator* siLang;

    void NovoRegistro(data::Query& MTable);
    void AlteraRegistro(data::Query& MTable);
    void ConsultaRegistro(data::Query& MTable);

    void Altera();
    void Cancela();
    void ExecutaOnExit();

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    void FormKeyPress(char32_t& key);
    void B_NovoClick();
    void B_GravaClick();
    void B_SairClick() { close(); }
    void Novo1Click() { B_Novo->click(); }
    void Grava1Click() { B_Grava->click(); }
    void Sair1Click() { B_Sair->click(); }

    // Whether the current opening shows the row without saving (consult mode or ConsultaRegistro).
    bool SomenteLeitura() const { return somenteLeitura_; }

    // Insert a row; save (the older base's subclasses may replace both).
    virtual void Novo();
    virtual void Grava();

protected:
    TF_DetailGridBase(ui::Component* owner, bool atual);
    void RestauraControles();
    void LePermissoes();
    void HabilitaNovo();
    void Exclui(data::Query& MTable);
    void fechaPendente();
    void mostraEFecha();
    bool atual_;
    bool somenteLeitura_ = false;
};

class TF_DetailGrid5 : public TF_DetailGridBase {
public:
    explicit TF_DetailGrid5(ui::Component* owner);
    // Pergunta off: Retorno is the answer to use (Result_Yes deletes).
    void ExcluiRegistro(data::Query& MTable, bool Pergunta, ui::ModalResult Retorno);
    void CliqueTitulo(ui::GridColumn* Column);
};

class TF_DetailGrid2 : public TF_DetailGridBase {
public:
    explicit TF_DetailGrid2(ui::Component* owner);
    void ExcluiRegistro(data::Query& MTable);
};
