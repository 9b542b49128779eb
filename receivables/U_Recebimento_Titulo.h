#pragma once
// "Liquidação de Títulos": settles open receivable titles of one client during a return.
// The chosen settlement type's kind decides the step: one title directly ('D', 'F', 'N'),
// or a batch of selected titles ('B', 'C', 'V'). Lines are prepared in the user's work
// table WORK_RECEBIMENTO; nothing here commits (the return flow owns the transaction).
#include <memory>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "receivables/LinhaBaixa.h"

class TF_Recebimento_Titulo_Cheque;

class TF_Recebimento_Titulo : public TF_Single_Form {
public:
    explicit TF_Recebimento_Titulo(ui::Component* owner);

    // Set by the opener.
    bool devolucao = false;
    bool devolucao_integral = false;
    // The open-titles query of the return flow (columns and parameters of Q_Titulo_Aberto).
    std::string sql_titulos_abertos;
    int empresa = 0, local = 0;   // 0 = any

    ui::PageControl* PageControl1;
    ui::TabSheet* TabSheet1;
    ui::TabSheet* TabSheet2;
    ui::DateEdit* DataBase;
    ui::Edit* Edit2;
    ui::Label* Label2;
    ui::Edit* Edit_Mes;
    ui::Button* b_executa;
    ui::Edit* Edit3;
    ui::Label* Label4;
    ui::Button* b_baixar;
    ui::Button* b_detalhes;
    ui::Grid* DBGrid3;
    data::Query* Q_Titulo_Aberto;
    data::DataSource* DS_Titulo_Aberto;
    data::Query* Q_Recebimento_Titulo;   // the lines of the run, with their titles and accounts
    data::UpdateSql* Upd_Recebimento_Titulo;
    data::DataSource* DS_Recebimento_Titulo;
    std::string sql_anterior;
    data::Query* Q_Cheque_Pre;           // the cheques entered in this operation
    data::UpdateSql* Upd_Cheque_Pre;
    data::DataSource* DS_Cheque_Pre;
    std::string sql_anterior_cheque;
    data::Query* Q_Movimento;            // the bank movement of a settlement by bank
    data::UpdateSql* Upd_Movimento;
    int v_total_cheques_inserido = 0;
    // The cheque settlement dialog while it exists (its account receives new cheques).
    TF_Recebimento_Titulo_Cheque* F_Cheque = nullptr;

    // Settled list ("Títulos Liquidados").
    ui::DateEdit *AdrockDateTimeEdit1, *AdrockDateTimeEdit2;
    ui::DbLookupCombo* DBLookupComboBox2;
    ui::Button* SpeedButton1;
    ui::Grid* DBGrid1;
    ui::Button *b_cancelar, *B_Imprime;
    ui::Label *QUANTIDADE_TOTAL, *VALOR_TOTAL;
    ui::Grid* DBGrid2;
    ui::Button *SpeedButton2, *b_modifica;
    data::Query *Q_Tipo_Baixa, *Q_Baixa;
    data::DataSource *DS_Tipo_Baixa, *DS_Baixa;
    data::Query *Q_Recebimento_Fatura, *Q_Recebimento, *Q_Recebimento_Titulo_Cheque, *Q_Recebimento_Conversao;
    data::DataSource* DS_Detalhe;
    data::Query* Q_Soma_Liquido;

    std::string v_tipo_baixa;
    int permite_cancelar = 0;

    ui::ComboBox* ComboBox1;
    ui::Button* b_cliente;
    ui::Button* b_tipobaixa;

    // The return wizard's opening: one client, everything but the settlement locked; shown modally.
    void AbreDevolucao(long long cliente, bool integral);

    void b_executaClick();
    void Reativa_Sql();
    void Edit3Exit();
    void b_baixarClick();
    void baixaSelecionados();   // the run itself, its statements stored as they are sent
    void b_detalhesClick();
    void b_tipobaixaClick();
    void ComboBox1Change();
    // The company of the accounts of a settlement: the local selector's, else the open title's local company.
    data::Value empresaLocalContas() const;
    // The active receiving account with this number that the settlement type may use (of the
    // local company or a branch of it when "utiliza_empresa_local" is 1), with its bank and
    // agency; empty when there is none.
    std::unique_ptr<data::Query> ContaRecebimento(const std::string& numero) const;
    // The lookup of those accounts ("Conta", "Nome", "Agência"); the number chosen, or null.
    // comBanco: the cheque dialog's lookup, with the bank
    data::Value PesquisaContaRecebimento(bool comBanco = false) const;

    void SpeedButton1Click();
    void b_cancelarClick();
    void SpeedButton2Click();
    void b_modificaClick();
    void B_ImprimeClick();

private:
    rtl::DateTime dataBase() const;
    void baixaBanco(double total);
    void criaLiquidados();
    void abreLiquidados();
    void Q_BaixaAfterScroll();
    enum class Liquidacao { Nenhuma, Direta, Banco, Cheque, Conversao };
    Liquidacao liquidacaoAtual() const;
    bool tiposAbertos_ = false;
    void Q_Recebimento_TituloBeforePost();
    void Q_Cheque_PreBeforeInsert();
    void Q_Cheque_PreAfterInsert();
    void Q_Cheque_PreBeforePost();
    void FormShow();
    void PageControl1Change();
    // the financial parameters of the run: those of the current open title's local company
    receber::ParametrosBaixa parametros_;
    void preparaLinha(bool zerada);
    void baixaDireta();
    void baixaLote();
    void abreLinhas(const std::string& filtro);
    void limpaLinhas();
};

// The open-titles query with the updated values at :data_base, for :empresa and :local (0 = any).
extern const char* const kSqlTitulosAbertos;
