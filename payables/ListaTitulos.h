#pragma once
// What the payables and the receivables title lists share: the criteria of a title's state,
// of its creating user and of its company in their main queries (which read their titles as
// T), the switch that turns the state criteria on for the query's three check boxes, and the
// window both lists are: the company and state panel, the search panel, the grid, the company
// list and the emission-date rule of loose titles.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/bases/U_EntryGrid.h"
#include "framework/bases/U_Pesquisa.h"
#include "payables/Regras.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace pagar {

// The lines of the blocks "CRITERIO-A" (open), "-B" (not yet due), "-C" (overdue),
// "-D" (settled), "-F" (not yet due or settled), "-U" (created by :USUARIO) and "-E" (of
// :EMPRESA), all switched off.
const std::vector<std::string>& CriteriosSituacao();
// Switches on the state blocks that the parameters ABERTO, LIQUIDADO and VENCIDO ("S"/"N")
// choose (BlocosSituacao).
void AtivaSituacao(data::Query& q);

} // namespace pagar

// A title list: its main query (MainTable) searched by company, state and one field.
// Each list builds its panels and grid through the steps below, in its own order, and adds
// what is its own.
class TF_ListaTitulos : public TF_EntryGrid2 {
public:
    /// @name Company and state panel, search panel and grid
    ui::Panel *Panel1, *PanelPesquisa;
    ui::Label *Label1, *Label2, *Label3;
    ui::ComboBox *Combo_Empresa, *ComboBox1, *ComboBox2;
    ui::CheckBox *CheckBox1, *CheckBox2, *CheckBox3;   // "Abertos", "Liquidados", "Vencidos"
    ui::Edit* Word_Search;
    RadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    ui::Button* B_Pesquisa;
    ui::Grid* DBGrid1;
    ui::MenuItem* Pesquisa1;
    data::Query* Q_Empresa;   // "<Todas>" (0) and the companies the user may work with

    // Back to the first search: every company, only open titles, the first field with no
    // search text.
    void RestauraFiltros();

    // Days before today a loose title's emission date may lie (0: the date is free).
    static int DiasEmissaoTituloAvulso();

protected:
    explicit TF_ListaTitulos(ui::Component* owner) : TF_EntryGrid2(owner) {}

    // Panel1: "Empresa" and its list, and the three state boxes ("Abertos" checked).
    void CriaPainelEmpresa();
    // PanelPesquisa: "Campo" with the items of the search fields, "Operador" and the search text.
    template <class Campos> void CriaPainelPesquisa(const Campos& campos) {
        std::vector<std::string> itens;
        for (const auto& c : campos) itens.push_back(c.item);
        CriaPainelPesquisa(itens);
    }
    void CriaPainelPesquisa(const std::vector<std::string>& itens);
    // The case buttons (the first checked) and "&Pesquisa", after the search text.
    void CriaCaixasPesquisa(const char* maiuscula, const char* minuscula, const char* identico);
    // Q_Empresa, its statement tagged with `prg` and its name column called `coluna`.
    void CriaEmpresas(const char* prg, const char* coluna);
    // DBGrid1 over `ds`, read-only, with its columns (field, caption); a double click changes.
    void CriaGrade(data::DataSource* ds, std::initializer_list<std::pair<const char*, const char*>> colunas);
    // "Pesquisa" (F9) of the pop-up menu, hidden: the search button.
    void CriaMenuPesquisa();

    // Opens Q_Empresa into Combo_Empresa and chooses "<Todas>".
    void PreencheEmpresas();
    // The company chosen (0: all).
    int EmpresaEscolhida() const;
    // EMPRESA, CHAVE 0 and the three states of the boxes ("S"/"N") into the main query.
    void AtribuiPesquisa();
    // The case the buttons choose for the search text.
    pagar::Caixa CaixaEscolhida() const;
    // Switches the blocks off, then sets HOJE and USUARIO (the user, trimmed), returned.
    std::string IniciaAbertura(const std::vector<std::string>& blocos);
    // Refuses an emission date outside the window of loose titles, with its message.
    static void ConfereDataEmissao(const data::Field& emissao);
    // The message in its box, and the step stops.
    [[noreturn]] static void erro(const std::string& texto, ui::MsgType tipo = ui::MsgType::Error);
    // An open title overdue in red, an open one in blue.
    static void CorVencimento(ui::CellDraw& c);

    // The operators of the chosen field (and what the field changes in the panel).
    virtual void ComboBox1Change() = 0;

private:
    std::string colunaEmpresa_;
};
