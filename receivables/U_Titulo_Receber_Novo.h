#pragma once
// "Títulos a Receber": the receivable titles of the companies the user may work with,
// searched by company, state and one field, with the title window to create, change, view or
// delete a title. It owns the receivable-title record (Q_Titulo_Receber): its defaults, the
// checks before a title is saved and the steps after, also when other windows (the billed
// invoices, the settlement, the approval and the return windows) use the list without showing it.
#include <string>

#include "payables/ListaTitulos.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Receber_Novo_Detalhe;

class TF_Titulo_Receber_Novo : public TF_ListaTitulos {
public:
    explicit TF_Titulo_Receber_Novo(ui::Component* owner);
    ~TF_Titulo_Receber_Novo() override;

    /// @name The title record and what the title window and the calling windows use
    data::Query* Q_Titulo_Receber;
    data::UpdateSql* Upd_Titulo_Receber;
    data::DataSource* DS_Titulo_Receber;
    TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe = nullptr;

    std::string sql_anterior;           // the main query as loaded; every search starts from it
    bool vSelecao = false;              // rows being checked: saving runs no checks
    std::string OrdenacaoCxGrid;        // the grid's sort as an ORDER BY list
    double id_adiantamento_fornecedor = 0;
    bool consulta = false, ConsultaParametrosCobranca = false;
    int BoletosNovos = 0;               // checked titles of the boleto batch without boleto

    // The list serves an outgoing invoice of the billing side ("Adicionar Títulos" and
    // "Modificar Títulos"): a saved title is tied to it and to its order, and may have the
    // origin "Faturamento". The other callers leave it unset.
    void ServeNotaSaida(const data::Value& notaSaida, const data::Value& pedido);
    bool ServeNotaSaida() const { return !notaSaida_.isNull(); }

    /// @name Commands
    void B_PesquisaClick();
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void btnSelecionarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();
    void B_ExportarClick();
    void B_ReaberturaClick();
    void B_BoletoClick();
    void B_ImprimeClick();
    // The manual-title report of the title, with `Data` as the day of its updated value:
    // kept with the title as a PDF (GeraArquivo 1) or shown (0).
    void GeraRelatorio(double Chave, rtl::DateTime Data, int GeraArquivo);
    void MostraInconsistencias();
    // Why a boleto of the title failed, in the current transaction.
    void InsereInconsistencia(const data::Value& sequencial_titulo_receber, const std::string& msg);

    // Whether the emission-date rule applies: a new "Diversos" title while loose titles have a
    // window of days (the accounting parameter p$dias_emissao_titulo_avulso).
    bool habilitarDataEmissao(data::Dataset& dataSet);

    /// @name What the filter panel and the grid add to the shared ones
    ui::Panel* PanelPeriodo;
    ui::Label* Label4;
    ui::CheckBox* chkOpcoesFiltragem;
    ui::DateEdit *DataInicial, *DataFinal;
    ui::Button *B_Exportar, *B_Boleto, *B_Reabertura;
    ui::Panel* pnlSelecao;
    ui::Button *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao;
    ui::MenuItem* Exportar1;

private:
    void FormCreate();
    void FormShow();
    void ComboBox1Change() override;
    void Combo_EmpresaSelect();
    void EstadoClick(ui::CheckBox* caixa);
    void Word_SearchExit();
    void DBGrid1SortingChanged();
    void DBGrid1DrawColumnCell(ui::CellDraw& c);
    void DBGrid1CellClick(int linha, ui::GridColumn* coluna);
    void MarcaLinhas(int modo);   // 1 check, 0 uncheck, -1 invert

    // Events of the title record.
    void Q_Titulo_ReceberBeforeOpen();
    void Q_Titulo_ReceberAfterOpen();
    void Q_Titulo_ReceberAfterInsert();
    void Q_Titulo_ReceberAfterEdit();
    void Q_Titulo_ReceberBeforePost();
    void Q_Titulo_ReceberAfterPost();
    void ValidaContaContabil();
    void ValidaAdiantamento();
    void ValidaEntidade(const char* campoCodigo, const char* campoNome, const char* tabela, const char* quem);
    void ValidaDataEmissao();
    void AmarraNotaSaida();
    void ProrrogaVencimento();

    data::Value notaSaida_, pedido_;
};

// The list created now (set by the list itself; nullptr when none).
extern TF_Titulo_Receber_Novo* F_Titulo_Receber_Novo;
