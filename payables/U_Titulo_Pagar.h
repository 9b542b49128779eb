#pragma once
// The payables list "Título a Pagar": the payable titles of the companies the user may work
// with, searched by company, situation and one field, with the title editor to create,
// change, view or delete a title, a listing and payment receipts. It owns the payable-title
// record (Q_TituloPagar): its defaults, checks, refreshes and delete rules are the rules of
// every payable title, also when the purchase-invoice window or the return wizard use the
// list without showing it.
#include <memory>
#include <string>

#include "payables/ListaTitulos.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public TF_ListaTitulos {
public:
    explicit TF_Titulo_Pagar(ui::Component* owner);
    ~TF_Titulo_Pagar() override;

    /// @name The payable-title record and what the editor and the calling windows use
    data::Query* Q_TituloPagar;
    data::UpdateSql* UPD_TituloPagar;
    data::DataSource* DS_TituloPagar;
    data::Query* Q_BloqueiaAlteracaoTitulo;   // ALTERA_TITULO_PAGAR of a company

    std::string sql_titulo_pagar;      // the main query as designed; every search starts from it
    std::string v_origem = "O";        // "T" once shown: the delete rule on origins applies
    bool titulo = false;               // the purchase-invoice window is adding a title
    int utiliza_devolucao = 0;         // 1: the return wizard opened the editor through the list
    double v_EmpresaDevolucao = 0, v_ClienteDevolucao = 0, v_ValorDevolucao = 0;
    bool v_atualiza_modalidade = false;

    TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;
    TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

    /// @name Commands
    void B_PesquisaClick();
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick();
    void B_ReciboClick();

    // True for a new loose title ("D") while the emission window of loose titles is open.
    bool habilitarDataEmissao(data::Dataset& dataSet);

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Combo_EmpresaCloseUp();
    void ComboBox1Change() override;
    void CheckBox4Click();
    void CheckBox2Click();
    void DBGrid1DrawColumnCell(ui::CellDraw& c);
    void DBGrid1MouseUp();

    // Events of the payable-title record.
    void Q_TituloPagarBeforeOpen();
    void Q_TituloPagarAfterOpen();
    void Q_TituloPagarAfterInsert();
    void Q_TituloPagarBeforePost();
    void Q_TituloPagarAfterEdit();
    void Q_TituloPagarAfterPost();
    void Q_TituloPagarBeforeDelete();
    void FormatosValores();
    void AjustaOrigensEditor();
    void PreencheDaNotaEntrada();
    void ValidaDataEmissao();
    void AtribuiParametrosPesquisa();
    void CriaRelatorio();

    ui::CheckBox* CheckBox4;   // "PagFor"
    ui::Button* B_Recibo;

    // The listing report.
    report::Report* ppRelatorio;
    report::DatasetPipeline* ppDBPipeline1;
    bool logotipoCarregado_ = false;
};

// The list created now (set by the list itself; nullptr when none).
extern TF_Titulo_Pagar* F_Titulo_Pagar;
