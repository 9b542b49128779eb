#pragma once
// "Detalhes do Título a Receber": the record window of one receivable title. It has no record
// of its own: it edits the current row of the titles list's Q_Titulo_Receber. The header
// holds the codes of the title (company, species, client, agent, account, bank), the
// "Documento" tab its dates and values, the "Boleto" tab the boletos filed for it; the window
// sends a manual title to approval, checks its bank account when it is saved and reads the
// title again after the database changed it.
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

class TF_Titulo_Receber_Novo;
class TF_Titulo_Receber_Novo_Detalhe_Instrucao;
class TF_Acompanhamento_Titulo_Receber;
class TF_GerarParcelasContasReceber;
class RadioButton;

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2 {
public:
    // `lista`: the titles list whose current title the window edits; without it the window
    // shows the boletos of the title given by setChave.
    explicit TF_Titulo_Receber_Novo_Detalhe(ui::Component* owner, TF_Titulo_Receber_Novo* lista = nullptr);

    // The title shown without a list (the boleto tab alone).
    void setChave(double chave);
    double chave() const { return CHAVE; }

    /// @name Set by the callers
    bool ModoDevolucao = false;            // the return wizard makes the title: nothing is committed here
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    bool vErroHomologacao = false, vMostrouTelaImpressaoBoleto = false;
    EscolhasLoteBoleto lote;

    /// @name Window state
    bool PesquisarConta = false;
    double NewCodBanco = 0, OldCodBanco = 0;
    std::string numero;
    int gerou_parcela = 0, gerou_abatimento_integral = 0;
    double mora = 0, multa = 0;
    double old_banco = 0, new_banco = 0, old_conta = 0, new_conta = 0;
    int plano_contas_unificado = 0, nUtilizaEmpresaLocal = 0;

    /// @name Operations other windows call
    void ValidaContaCorrente();
    void AtualizaTituloReceber();
    void HabilitaEdicaoTitulo(bool habilita);
    bool PossuiInstrucaoCampo(const std::string& campo);
    void HabilitaEmpresaLocal(bool habilita);
    void HabilitaDesconto(bool habilita);
    void AtualizaPainelAprovacao();
    void FocaPrimeiroCampo();
    void AjustaItensOrigem();               // the origin choices of the record being edited
    void AjustaItensOrigemEdicao();         // ... and when the list's row enters edit
    void TravaDataEmissao();
    void TravaEmpresa();
    void LembraContaCorrente();             // old_banco and old_conta from the record
    void MostraCorrespondente(bool mostra);
    void ReabreParametrosEmpresa();         // the company's financial parameters
    data::Value ParametroFinanceiro(const char* coluna);
    void verifica_conta_contabil(const std::string& conta);

    /// @name Commands
    void B_GravaClick();
    void B_NovoClick();
    void B_SairClick();
    void B_EnviarAprovacaoClick();
    void b_parcelaClick();
    void AdrockDBRadioGroup1Change();

    /// @name Field exits and lookups
    void EmpresaExit();
    void EmpresaLocalExit();
    void EspecieExit();
    void ClienteExit();
    void CedenteExit();
    void EmitenteExit();
    void AgenteExit();
    void EmpenhoExit();
    void ObjetoCustoExit();
    void EspecieCobrancaExit();
    void BancoEnter();
    void BancoExit();
    void ContaChange();
    void ContaExit();
    void IndiceExit();
    void ValorExit();
    void DescontoEnter();
    void DescontoExit();
    void VencimentoOriginalExit();
    void AjustaDataDesconto();
    void LimpaContaCorrente();

    /// @name Header
    ui::Panel* Panel_Cabecalho;
    ui::DbEdit *edtNumero, *edtChave, *edtEmpresa, *edtLocal, *edtEspecie, *edtCliente, *edtEmitente, *edtCedente,
        *edtAgente, *edtEmpenho, *edtObjetoCusto, *edtEspecieCobranca, *edtBanco, *edtConta;
    ui::DbEdit *edtNomeEmpresa, *edtNomeLocal, *edtNomeEspecie, *edtNomeCliente, *edtNomeEmitente, *edtNomeCedente,
        *edtNomeAgente, *edtNomeEmpenho, *edtNomeObjetoCusto, *edtNomeEspecieCobranca, *edtNomeBanco, *edtNomeConta;
    ui::Button *btnEmpresa, *btnLocal, *btnEspecie, *btnCliente, *btnEmitente, *btnAgente, *btnEmpenho, *btnObjetoCusto,
        *btnEspecieCobranca, *btnBanco, *btnConta, *btnIndice;
    ui::Label *lblEmpenho, *lblObjetoCusto, *lblConta, *lblCgc, *lblDocumentoOrigem, *lblAprovacao, *lblEmissao;
    ui::DbRadioGroup* AdrockDBRadioGroup1;
    ui::GroupBox* grpUsuarios;
    ui::DbEdit *edtUsuarioCriacao, *edtDataCriacao, *edtUsuarioAprova, *edtDataAprova;
    ui::Panel *pnlCorrespondente, *pnlSituacaoAprovacao;
    ui::DbEdit *edtBancoCorrespondente, *edtNomeBancoCorrespondente, *edtContaCorrespondente, *edtNomeContaCorrespondente;
    ui::DbLabel* lblSituacaoAprovacao;
    ui::Button *b_parcela, *B_EnviarAprovacao;

    /// @name "Documento"
    ui::PageControl* PageControl1;
    ui::TabSheet *TabSheetDocumento, *TabSheetBoleto;
    ui::DbDateEdit *dtEmissao, *dtVencimentoOriginal, *dtVencimento, *dtDesconto, *dtFechamentoCambio;
    ui::DbEdit *edtValor, *edtMulta, *edtMora, *edtDesconto, *edtAbatimento, *edtValorAtualizado, *edtIndice,
        *edtNomeIndice, *edtNossoNumero, *edtNossoNumeroCorrespondente, *edtNotaSaida, *edtEspecieNota, *edtSerieNota,
        *edtNotaEntrada, *edtEspecieEntrada, *edtSerieEntrada, *edtValorFechamentoCambio, *edtCotacaoDia,
        *edtCotacaoEmissao, *edtDespesas;
    ui::DbMemo* memObservacao;
    ui::Label *lblCifra1, *lblCifra2;
    ui::Panel *pnlNotaSaida, *pnlNotaEntrada, *pnlCotacaoDia;

    /// @name "Boleto"
    ui::Grid* grdBoleto;
    ui::Panel* pnlBotoesBoleto;
    ui::Button *btnVisualizaBoleto, *btnEnvia, *btnNovoBoleto, *btnSubstituirBoleto, *btnComplementar;
    data::Query *qryTituloReceberBoleto, *Q_Titulo, *Q_Baixa, *Q_InstrucaoValor, *Q_VerficaConversao,
        *Q_ParametrosVenda, *Q_RetiradaBanco;
    data::DataSource* DS_TituloReceberBoleto;

    /// @name "Instruções", "Observações", "Comentários"
    ui::TabSheet *TabSheetInstrucoes, *TabSheetObservacoes, *TabSheetComentarios;
    ui::Grid *DBGrid2, *DBGrid3, *DBGrid4;
    ui::Button *b_add_instrucao, *b_mod_Instrucao, *b_del_instrucao;
    ui::Button *b_add_pagar, *b_modifica_pagar, *b_exclui_pagar;
    ui::Button *b_add_adiciona, *b_Mod_Comentario, *b_exclui_comentario;
    ui::Menu* PopupInstrucao;
    ui::MenuItem *Adiciona2, *Exclui2;
    data::Query *Q_Instrucao, *Q_Observacao, *Q_Comentario;
    data::DataSource *DSQ_Instrucao_Titulo, *DS_Observacao, *DS_Comentario;
    data::UpdateSql *Upd_Instrucao, *Upd_Observacao, *Upd_Comentario;
    TF_Titulo_Receber_Novo_Detalhe_Instrucao* F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;
    TF_Acompanhamento_Titulo_Receber* F_Acompanhamento_Titulo_Receber = nullptr;
    TF_GerarParcelasContasReceber* F_GerarParcelasContasReceber = nullptr;

    void b_add_instrucaoClick();
    void b_mod_InstrucaoClick();
    void b_del_instrucaoClick();
    void DBGrid2DblCick();
    void b_add_pagarClick();
    void b_modifica_pagarClick();
    void b_exclui_pagarClick();
    void b_add_adicionaClick();
    void b_Mod_ComentarioClick();
    void b_exclui_comentarioClick();
    void PageControl1Change();
    void ReabreListasTitulo();

    /// @name "Histórico Recebimento", "Conversão", "Lucros e Perdas", "Hist. Cancelamento Baixa"
    ui::TabSheet *TabSheetHistorico, *TabSheetConversao, *TabSheetLucrosPerdas, *TabSheetCancelamento;
    ui::Grid *DBGrid1, *grdOrigem, *grdDestino;
    data::DataSource* DS_Baixa;
    ui::Panel* pnlResumo;
    ui::Label *lblMoedaNacional, *lblMoedaTitulo, *lblLiquidado, *lblLiquidadoE1, *lblLiquidadoE2;
    ui::Edit *edtLiquidadoN, *edtLiquidadoDolar, *edtLiquidadoE1, *edtLiquidadoE2;
    data::Query *Q_ConfigKaldo, *Q_Resumo;
    data::Query *Q_Conversao, *Q_Origem, *Q_Destino, *Q_HistCancelamentoBaixa;
    ui::DbEdit* edtValorLucroPerda;
    ui::DbComboBox* DBLookupComboBox3;
    ui::DbDateEdit* dtLucroPerda;
    // settled: in national currency, in the two foreign ones and in the title's currency
    double ValorLiquidoN = 0, ValorLiquidoE1 = 0, ValorLiquidoE2 = 0, ValorLiquidoDolar = 0;
    void ReabreHistorico();
    void MostraMoedaTitulo(bool estrangeira, const std::string& cifra);
    void DBLookupComboBox3Exit();

    /// @name "Negociação", "Serasa/PEFIN", "Comissão"
    ui::TabSheet *TabSheetNegociacao, *TabSheetSerasa, *TabSheetComissao;
    data::Query *Q_Bordero, *Q_OrigemSerasa, *Q_BoletoSerasa, *Q_Comissao, *Q_Comissao_Transferida;
    data::DataSource* DS_Bordero;
    RadioButton *rbBanco, *rbFactoring;
    ui::CheckBox* chkRetornadoCarteira;
    ui::Button* btnVisualizaBoletoSerasa;
    ui::Panel* pnlComissaoTransferida;
    ui::Label* lblComissaoTransferida;
    void Q_BorderoAfterOpen();

    /// @name Queries of the window
    data::Query *Q_Parametros, *Q_ContaContabil, *Q_DocumentoOrigem;

    void VerificaSituacaoNota(double titulo);
    void HabilitaBotoesBoletoAutorizacao();
    void btnVisualizaBoletoClick();
    // The boleto of the current PEFIN item: drawn on a title the package creates, which is
    // deleted again once the boleto is filed on the item.
    void btnVisualizaBoletoSerasaClick();
    void btnEnviaClick();
    void btnNovoBoletoClick();
    void btnSubstituirBoletoClick();
    void btnComplementarClick();
    int PossuiRetiradaBanco();
    std::string InstrucaoCancelamento();
    double ValorAtualizadoTitulo();
    void AbreBoletoComplementar(const std::string& origemProcesso);
    void GeraBoletosLote();
    void FormShow();

private:
    TF_Titulo_Receber_Novo* lista_;
    double CHAVE = 0;

    // The list's record (only with a list).
    bool temRegistro() const;
    data::Query& T() const;
    data::Field& campo(const char* nome) const;
    bool editando() const;
    bool inserindo() const;
    void editaTitulo();

    void CriaCabecalho();
    void CriaAbaDocumento();
    void CriaAbaBoleto();
    void CriaAbasInstrucoes();
    void CriaAbasHistorico();
    void CriaAbaNegociacao();
    void CriaAbaSerasa();
    void CriaAbaComissao();
    void Q_InstrucaoAfterInsert();
    void Q_InstrucaoBeforePost();
    void Q_InstrucaoBeforeDelete();
    void Q_InstrucaoAfterScroll();
    void salvaAntesDaInstrucao(bool conferirAlteracao);
    void GravaObservacoes();
    void FormCreate();
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    bool semPergunta_ = false;   // exit of the return-title mode: no closing question
    void AplicaRegrasEdicao();
    void AplicaTravasInstrucao();
    int indiceOrigem(const std::string& letra) const;
    void reabreBoletos();
    bool temBoleto() const { return qryTituloReceberBoleto->active() && !qryTituloReceberBoleto->isEmpty(); }
    bool temHistorico();
    bool origemBoleto();
    std::string titulo(const char* campo) const;
    data::Value pesquisa(const std::string& sql, int coluna, bool palavra,
                         std::initializer_list<std::pair<const char*, data::Value>> binds = {});
    void CriaPesquisas();
    data::Value pesquisaContaCorrente(int coluna);
};

extern TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe;
