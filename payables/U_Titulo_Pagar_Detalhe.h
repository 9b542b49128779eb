#pragma once
// "Título Pagar Detalhe": the record window of one payable title. It has no record of its
// own: it edits the current row of the payables list's Q_TituloPagar. Its tabs hold the
// document (values, currency, dates, charges and discounts), the cost apportionment, the
// favoured party, the payment modalities, the payment history, occurrences, attachments,
// the purchase invoices the title pays, and the read-only histories.
#include <memory>
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Pagar;
class JanelaCustoTituloPagar;
class JanelaModalidadeTituloPagar;
class TF_GerarParcelasContasPagar;
class TF_Titulo_Pagar_Detalhe_Ocorrencia;
class TF_Titulo_Pagar_Detalhe_Anexos;

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
public:
    // `lista`: the payables list whose current title this window edits (also its owner).
    TF_Titulo_Pagar_Detalhe(ui::Component* owner, TF_Titulo_Pagar& lista);
    ~TF_Titulo_Pagar_Detalhe() override;

    /// @name Set by the callers before opening
    int AtivaOuDesativa = 1;            // 1: the title may be changed; 0: locked view
    int v_nota_entrada_fechado = 0;     // the purchase invoice behind it is closed
    bool AdiantamentoFornecedorDetalhe = false;   // opened for a supplier advance
    /// @name Read by the callers afterwards
    int nao_gravou = 0;                 // the user closed discarding the changes
    int altera_distribuicao = 0;
    int plano_contas_unificado = 0;
    int gerou_parcela = 0;
    int oldOrigem = -1;
    std::string sql_baixa;              // the payment history's query as designed

    ui::Button* b_parcela;              // "G&erar Parcelas"

    TF_Titulo_Pagar& Lista() const { return lista_; }

    /// @name Queries (the satellite windows edit the first four)
    data::Query *Q_Custo_Titulo_Pagar, *Q_Titulo_Modalidade, *Q_HistoricoOcorrencia, *Q_TituloPagarAnexos;
    data::DataSource *DS_Custo_Titulo_Pagar, *DS_Titulo_Modalidade, *DS_HistoricoOcorrencia, *DS_TituloPagarAnexos;
    data::UpdateSql *Upd_Custo_Titulo_Pagar, *Upd_Titulo_Modalidade, *Upd_HistoricoOcorrencia, *UPD_TituloPagarAnexos;
    data::Query *Q_Total_Custo, *Q_Total_Modalidade, *Q_Total, *Q_Baixa, *Q_Resumo, *Q_ConfigKaldo, *Q_Cotacao,
        *Q_ValorAtualizado, *Q_Aux, *Q_NotaEntrada, *Q_TipoBaixa, *Q_HistoricoCancelamentoPagFor, *Q_Parametros,
        *Q_HistoricoAprovacao, *Q_ConversaoOrigem, *Q_ConversaoDestino, *Q_Conversao, *Q_TitulosAdiantamento,
        *Q_HistoricoCancelamento;

    /// @name Satellite windows
    JanelaCustoTituloPagar* F_Titulo_Pagar_Detalhe_Custo = nullptr;
    JanelaModalidadeTituloPagar* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
    TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar = nullptr;
    TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
    TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos = nullptr;

    /// @name Operations other windows call
    void GeraCustoTituloPagar();
    void Verifica_Rateio();
    void desabilita_origem_avulso();
    // Stores the title without a transaction of its own and puts it back into edit state.
    void Gravar();
    void ReabreTotal(const data::Value& chave);
    // The origin choices after the record entered edit state or was posted.
    void AjustaItensOrigem();
    void TravaEmpresa();
    void TravaDataEmissao();
    void FocaDataDesconto();
    void FocaEspecie();
    bool TemCustos() const;

    /// @name Commands of the window and its tabs
    void B_NovoClick();
    void B_GravaClick();
    void b_parcelaClick();
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void b_add_ocorrenciaClick();
    void b_del_ocorrenciaClick();
    void B_AdicionaAnexosClick();
    void B_ModificaAnexosClick();
    void B_ExcluiAnexosClick();
    void AbreArquivoAnexo();
    void b_imprimirClick();
    void SpeedButton6Click();
    void B_AnexosNotaEntradaClick();
    void SpeedButton5Click();
    void btnFavorecidoClick();

    // The net value of the open title as the window computes it (today: the workstation's date).
    double ValorLiquidoCalculado();

private:
    friend class TF_Titulo_Pagar_Detalhe_Custo;   // its totals and their refresh
    friend class TF_Titulo_Pagar_Detalhe_Ocorrencia;
    friend class TF_Titulo_Pagar_Detalhe_Anexos;

    TF_Titulo_Pagar& lista_;
    data::Query& T() const;                    // the list's record
    data::Field& campo(const char* nome) const;
    bool editando() const;                     // the record in edit or insert state
    bool inserindo() const;
    bool modoDevolucao() const;                // the list works for the return wizard
    bool porNotaEntrada() const;               // the purchase-invoice window exists
    void editaTitulo();                        // into edit state unless editing already
    void gravaTitulo();                        // Gravar in the returns mode, else the base Grava
    void reabre(data::Query& q, const char* parametro, const data::Value& v);

    // Creation of the tabs.
    void CriaCabecalho();
    void CriaAbaDocumento();
    void CriaAbaDistribuicao();
    void CriaAbaFavorecido();
    void CriaAbaModalidade();
    void CriaAbaHistorico();
    void CriaAbaOcorrencias();
    void CriaAbaAnexos();
    void CriaAbaNotaEntrada();
    void CriaAbasHistoricos();
    void CriaRelatorio();

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FormClose(ui::CloseAction& action);
    void FechaTitulo();
    void PageControl1Change();

    // Modes of the show.
    void RegrasModo();
    void AtivaDesativaControle();
    void habilita_origem_previsao();
    void AplicaReplicacao();
    void ColoreEdicoes();
    void AjustaDataEmissao();
    void RestauraControles();
    void RG_OrigemClick();
    void RG_OrigemChange();
    void RG_OrigemExit();
    void B_ContratoClick();
    void DBEdit18Exit();
    void b_MatriculaClick();
    int indiceOrigem(const std::string& letra) const;

    // Document tab (values, currency, dates, favoured party).
    void Calcula_Valor_Liquido();
    std::string CifraMoeda(const data::Value& indice);
    double ValorIndiceHoje(const data::Value& indice);
    void VerificaEmpresaPermitida(const data::Value& empresa, ui::Control* controle);
    void LocalCobrancaUsuario();
    void AtualizaFechamentoCambio();
    void dbMultaPercExit();
    void DataDescontoExit();
    void dbMoraPercExit();
    void DBEdit12Exit();
    void DBEdit16Exit();
    void AdrockDBCalcEdit4Exit();
    void DBComboBox1Exit();
    void dbEdtTaxaBoletoExit();
    void DBEdit7Exit();
    void DBEdit4Exit();
    void DBDateEdit2Exit();
    void DBDateEdit3Exit();
    void DBEdit20Exit();
    void DBEdit13Exit();
    void DBEdit15Exit();
    void DBEdit1Exit();
    void DBEdit2Exit();
    void DBEdit10Exit();
    void edtFavorecidoExit();
    void MostraCotacaoDia();
    void MascaraFavorecido();
    void Lookup(ui::Button* botao);

    // Cost apportionment.
    void VerificaPermissaoDistribuicao(int acao);
    void Q_Custo_Titulo_PagarAfterInsert();
    void Q_Custo_Titulo_PagarBeforePost();
    void Q_Custo_Titulo_PagarBeforeDelete();
    void ReabreTotalCusto();
    void ValidaNotaCustoNE(bool exclusao);
    void Edit2Exit();
    void SpeedButton4Click();

    // Payment modalities.
    void Q_Titulo_ModalidadeAfterOpen();
    void Q_Titulo_ModalidadeAfterInsert();
    void Q_Titulo_ModalidadeBeforePost();
    double TotalBaixasSemModalidade();
    void AbreBaixa(bool semModalidade);
    void ReabreModalidades();

    // Occurrences and attachments.
    void Q_HistoricoOcorrenciaAfterInsert();
    void Q_HistoricoOcorrenciaBeforePost();
    void Q_HistoricoOcorrenciaAfterPost();
    void Q_HistoricoOcorrenciaBeforeDelete();
    void RecarregaTitulo();
    void AposRecarregar();
    void Q_TituloPagarAnexosAfterInsert();
    void Q_TituloPagarAnexosBeforePost();
    void Q_TituloPagarAnexosAfterPost();
    void HabilitaBotoesAnexos();
    void DBGrid4CellClick(int row, ui::GridColumn* c);

    // History tabs.
    void MontaTotais();
    void ExibePainelMoedas(bool exibe);
    void Q_BaixaAfterOpen();
    void Q_NotaEntradaAfterOpen();
    void CarregaConversao();

    // Header.
    ui::Panel *Panel1;
    ui::DbRadioGroup* RG_Origem;
    ui::DbLabel* DBTextChave;
    ui::DbEdit *DBEdit20, *DBEdit15, *DBEdit1, *DBEdit2, *DBEdit13, *DBEdit18, *dbdtDocumento;
    ui::Button *b_Empresa, *B_Especie, *b_Fornecedor, *B_Local, *B_Contrato, *b_Matricula;
    ui::DbLabel *DBTextEmpresa, *DBTextEspecie, *DBTextFornecedor, *DBTextCgc, *DBTextLocal;
    ui::Label *Label32, *Label40, *lblDocumento, *LabelLocal;
    ui::ToolBar* ToolButton1;

    ui::PageControl* PageControl1;
    ui::TabSheet *TabSheet1, *TabSheet2, *tbFavorecido, *TabSheet4, *TabSheet3, *TabSheet5, *tabAnexos, *TabSheet6,
        *TabSheet7, *tbs_Conversao, *tabTitulosAdiantamento, *tbHistoricoCancelamentoBaixa, *tbsHistoricoAprovacao;

    // Document tab.
    ui::Label* Label6;
    ui::DbDateEdit *DBDateEdit1, *DBDateEdit2, *DBDateEdit3, *DBDateEdit4, *cxDBDateEdit1;
    ui::DbEdit *DBEdit4, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit11, *DBEdit12, *DBEdit14, *DBEdit16, *DBEdit3,
        *AdrockDBCalcEdit4, *dbMultaPerc, *dbMoraPerc, *dbEdtTaxaBoleto;
    ui::DbComboBox* DBComboBox1;
    ui::Button *b_indice, *b_Banco;
    ui::DbLabel *DBTextIndice, *DBTextBanco, *DBTextValorAtualizado, *DBTextAbatimento, *DBText28;
    ui::Label* Label45;
    ui::Panel* pnlFechamentoCambio;
    ui::PageControl* PageControl2;
    ui::DbMemo *edmObservacao, *edmObservacaoPagEletronico;

    // Cost tab.
    ui::Grid* DBGrid2;
    ui::Button *b_adiciona, *b_modifica, *b_exclui;
    ui::DbLabel *DBTextValorTitulo, *DBTextDistribuido, *DBText12;
    data::DataSource* DS_Total_Custo;
    ui::Panel* Panel12;
    ui::Edit* Edit2;
    ui::Button *SpeedButton4, *SpeedButton5;
    ui::Label* Label44;

    // Favoured party.
    ui::DbEdit *edtFavorecido, *dbCgcFavorecido;
    ui::Button* btnFavorecido;
    ui::Label* lblCNPJ;
    ui::DbLabel *DBTextRazaoFavorecido, *DBTextBancoFav, *DBTextAgenciaFav, *DBTextContaFav;

    // Modalities.
    ui::DbLabel* DBTextValorCarteira;
    ui::Grid* DBGrid3;
    ui::Button *SpeedButton1, *SpeedButton2, *SpeedButton3;
    ui::Menu* PopupModalidade;
    ui::MenuItem *MenuItem1, *MenuItem2, *MenuItem3;
    data::DataSource* DS_Total_Modalidade;

    // Payment history.
    ui::Grid* DBGrid1;
    ui::Button* b_imprimir;
    ui::Menu* PopupBaixa;
    ui::MenuItem* MenuItem6;
    ui::Panel *Panel3, *pLegenda, *pMoedaNacional, *pCotacao, *pMoedaEstrangeira;
    ui::Label *lbMoedaNacional, *lbMoedaEstrangeira, *LbNacional, *LbEstrangeira1, *LbEstrangeira2, *Label42;
    ui::DbLabel *DBTextOriginal, *DBTextAtualizado, *DBText10, *DBText27, *DBText15, *DBText11, *DBTextCambio,
        *DBTextCotacao, *DBText35, *DBTextOriginalE, *DBTextAtualizadoE, *DBTextLiquidadoE, *DBText41, *DBText43,
        *DBText42;
    data::DataSource *DSQ_Baixa, *DS_Resumo;
    report::Report* RB_Relatorio;
    std::unique_ptr<report::DatasetPipeline> BDE_Q_Baixa;
    bool logotipoRelatorio_ = false;

    // Occurrences.
    ui::Grid* DBGrid4;
    ui::Button *b_add_ocorrencia, *b_del_ocorrencia;
    ui::Menu* PopupOcorrencia;
    ui::MenuItem *Adiciona2, *Exclui2;

    // Attachments.
    ui::Grid* cxGridAnexos;
    ui::Button *B_AdicionaAnexos, *B_ModificaAnexos, *B_ExcluiAnexos;
    ui::Menu* PopupAnexos;
    ui::MenuItem *MenuItem4, *MenuItem5, *MenuItem7;

    // Purchase invoices, advance balance and settled titles.
    ui::GroupBox *gbNotaEntrada, *gbTipoBaixa;
    ui::Panel* p_Total;
    ui::Grid *cxGridNotaEntrada, *cxGridTipoBaixa;
    ui::Button *SpeedButton6, *B_AnexosNotaEntrada;
    ui::Menu* PopupNotaEntrada;
    ui::MenuItem* Vencimentos1;
    data::DataSource *DS_NotaEntrada, *DS_TipoBaixa, *DS_Total;

    // Read-only histories.
    ui::Grid *DBGrid6, *dbg_Origem, *dbg_Destino, *DBGrid7, *DBGridCancelamento, *DBGridAprovacao;
    ui::DbLabel *DBTextConversao, *DBTextDataConversao, *DBTextValorConversao, *DBTextTotalPago;
    data::DataSource *DS_HistoricoCancelamentoPagFor, *DS_ConversaoOrigem, *DS_ConversaoDestino, *DS_TitulosAdiantamento,
        *DS_HistoricoCancelamento, *DS_HistoricoAprovacao;
};
