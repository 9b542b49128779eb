#pragma once
// "Conhecimento de Transportes Rodoviário de Cargas": the freight bills (CTRC) of one company
// in a period and in the chosen situations; new, change and delete through the record window,
// cancel, return to pending, release for CT-e issue or for change, print and preview, cargo
// manifests and their conference report.
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/U_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

namespace print { class MatrixPrinter; }
class TF_Fretes_CTRC_Detalhe;

class TF_Fretes_CTRC : public TF_EntryGrid2 {
public:
    explicit TF_Fretes_CTRC(ui::Component* owner);
    ~TF_Fretes_CTRC() override;

    // Filter panel.
    ui::Panel* pnlFiltro;
    ui::DbLookupCombo* cbEmpresa;
    ui::DateEdit *dtInicial, *dtFinal;
    ui::GroupBox* gbSituacao;
    ui::CheckBox *cbPendentes, *cbImpressos, *cbCancelados;
    ui::Grid* DBGrid1;
    ui::Button *B_Visualiza, *B_Cancelar, *B_Liberar, *B_Manifesto, *B_ImprimeManifesto, *B_Libera;

    data::Query Q_Fretes;
    data::UpdateSql upd_Fretes;
    data::DataSource DS_Fretes;
    data::Query *Q_Empresa, *Q_Parametros, *Q_Verifica_Coligada, *Q_Terceiros, *Q_LiberaCTRC, *Q_PropriedadeRural,
        *Q_Relatorio, *Q_Imprime;
    data::DataSource* DS_Empresa;

    // Set by the caller that restricts the list to a load list: showing keeps its company and period.
    bool editar_frete = false;
    bool Imprimir = false;
    // The values the titles dialog returns.
    std::string objeto_custo, observacao, empenho_pagar, objeto_custo_receber, especie_cobranca_receber,
        observacao_receber, empenho_receber;
    rtl::DateTime vencimento_pagar, vencimento_receber;

    // The printers of the bill form and of the conference report (tests read their pages).
    std::unique_ptr<print::MatrixPrinter> RDprint1, RDprint2;

    double Empresa() const;
    void FiltrarTipo();
    void ExcluirFretes();
    void GerarNotaFretes(int flag);
    // Cleared title values, both due dates at the server's clock.
    void LimpaTitulos();
    // Collects the titles for the bill under the cursor; false when the user or a check stops.
    bool ColetaTitulos();
    bool PagadorColigado() const { return !Q_Verifica_Coligada->isEmpty(); }
    bool PagadorTerceiro() const { return !Q_Terceiros->isEmpty(); }
    int ParametroInt(const char* coluna) const;
    // Opens the group and external-payer tests for the bill under the cursor.
    void AbreTestesPagador();

    void FormShow();
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick(bool imprimir);
    void B_CancelarClick();
    void B_LiberarClick();
    void B_LiberaClick();
    void B_ManifestoClick();
    void B_ImprimeManifestoClick();
    void Q_FretesAfterScroll();
    void Q_FretesBeforePost();
    void Q_FretesNewRecord();
    void ReabreParametros();

    // The record window while it is open (the save checks bring its field to the front).
    TF_Fretes_CTRC_Detalhe* Detalhe = nullptr;

private:
    // Bookmarks of the selected bills in selection order; empty with a message when none.
    std::vector<data::Bookmark> Selecionados(const char* mensagem = "ATENÇÃO: É necessário selecionar o(s) frete(s) !");
    void ImprimeFretes(const std::vector<data::Bookmark>& fretes);
    // The keys of the bills, in the order given.
    std::vector<data::Value> Ids(const std::vector<data::Bookmark>& fretes);
    void executaBloco(const std::string& procedimento, const data::Value& id);
};

// The one list open at a time (the record, titles, invoice and manifest windows reach it).
extern TF_Fretes_CTRC* F_Fretes_CTRC;
