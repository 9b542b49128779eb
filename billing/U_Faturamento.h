#pragma once
// The billing window: company and billing date, the load lists of a period by state, the
// MDF-e list, the dispatch and assembly tabs, and the validation of a load-list record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"

class RelatorioOrdemEntrega;

class TF_Faturamento : public TF_Single_Form {
public:
    explicit TF_Faturamento(ui::Component* owner);

    // Window state.
    double empresa = 0;
    std::string vRamoAtividade;
    std::int64_t ramoEmpresa = -1;   // the company vRamoAtividade is of
    std::string forma_faturamento, calculo_faturamento, Metodo_Faturamento, Calculo_Mora;
    double Utiliza_Liberacao_Romaneio = 0, utiliza_pedido_balcao = 0;
    int FparametroControleDataFaturamento = 0;
    int exibindoNotasPaineis = 0;
    bool ProcessoSimplificadoExpedicaoManual = false;
    bool frete = false;
    bool grava_romaneio = false;
    bool GravandoFreteRomaneio = false;
    bool distribuido = false;
    double transp_conhecimento_tr = 0;
    double vCodigoVeiculoOld = 0;

    // The load-list detail window while it exists; it fills this in when it is created
    // and clears it when it is released.
    struct DetalheRomaneio {
        ui::Form* janela = nullptr;
        ui::Control* lacre = nullptr;        // seal field
        ui::Control* ctePedido = nullptr;    // CT-e order field
    } detalhe;

    // Top panel.
    ui::Panel* pnlTopo;
    ui::Label* lblEmpresa;
    ui::ComboBox* combo_empresas;
    ui::Panel* pnlDataFaturamento;
    ui::DateEdit* AdrockDateTimeEdit3;
    ui::Panel* pnlControleDataFaturamento;
    ui::DateEdit* AdrockDateTimeEdit3_new;
    ui::Button* btn_abrir;
    ui::Button* btn_Fechar;
    ui::Button* btnAtualizar;
    ui::Label* pnl_EtiquetaSituacaoFat;
    ui::Label* lblAbertura;
    ui::Label* lblFechamento;
    ui::Label* lblPainel[8];
    ui::Label* lblUsuarioConectado;

    // Toolbar.
    ui::Button* B_Localiza;
    ui::Button* b_frete;
    ui::Button* b_distribuir;
    ui::Button* b_ordem_entrega;
    ui::MenuItem* ExecutaConsulta1;
    ui::MenuItem* Faturar1;
    ui::MenuItem* Fechamento1;
    ui::MenuItem* Pedidos1;
    ui::MenuItem* eDoc1;
    ui::MenuItem* Frete1;
    ui::MenuItem* ConcluirExpedicao1;

    ui::PageControl* pgcPrincipal;
    ui::TabSheet* tbsExpedicao;
    ui::TabSheet* tbsRomaneio;
    ui::TabSheet* tbsFaturamento;
    ui::TabSheet* tbsMDFe;

    // "Faturamento" tab.
    ui::ComboBox* ComboPeriodo;
    ui::Panel* pnData;
    ui::DateEdit* DataInicial;
    ui::DateEdit* DataFinal;
    ui::CheckBox* cbPendentes;
    ui::CheckBox* cbAptos;
    ui::CheckBox* cbFaturados;
    ui::CheckBox* cbAutorizados;
    ui::Button* b_faturar;
    ui::Button* b_fechamento;
    ui::Button* b_Pedidos;
    ui::Button* b_eDoc;
    ui::Button* b_Agrupar;
    ui::Button* b_MultiCTe;
    ui::Button* b_Monitoramento;
    ui::Button* b_SelecionarTodos;
    ui::Button* b_DesmarcarTodos;
    ui::Button* b_InverterSelecao;
    ui::GroupBox* gbRomaneios;
    ui::Grid* grdRomaneio;
    ui::GroupBox* gbObservacoes;
    ui::Grid* grdObservacao;

    // "MDFe" tab.
    ui::ComboBox* cbPeriodoMDFe;
    ui::Panel* pnlPeriodoMDFe;
    ui::DateEdit* dtInicialMDFe;
    ui::DateEdit* dtFinalMDFe;
    ui::CheckBox* cbMDFeAbertos;
    ui::CheckBox* cbMDFeEmitidos;
    ui::CheckBox* cbMDFeDenegados;
    ui::CheckBox* cbMDFeEncerrados;
    ui::CheckBox* cbSemMDFe;
    ui::CheckBox* cbMDFeCancelados;
    ui::Button* b_eDocMDFe;
    ui::Button* btnGerarMDFe;
    ui::Button* SpeedButton9;
    ui::Button* SpeedButton10;
    ui::Button* SpeedButton11;
    ui::Grid* grdMDFe;

    // "Expedição" and "Romaneio" tabs.
    ui::Edit* edtPedidoExpedicao;
    ui::Button* btnLocalizaPedidos;
    ui::Button* btnConcluirExpedicao;
    ui::Button* btnEditarPedido;
    ui::Grid* grdItemPedido;
    ui::Edit* edtRomaneio;
    ui::Label* lblNumeroRomaneio;
    ui::Panel* pnlPedidosExpedidos;   // the dispatched orders, half the tab's width
    ui::Grid* grdPedidosExpedidos;
    ui::Grid* grdRomaneioTMP;
    ui::Button* btnAdicionar;
    ui::Button* btnRemover;
    ui::Button* btnGravaRomaneio;
    ui::Button* btnCancelaRomaneio;
    ui::Button* btnOrdemUp;
    ui::Button* btnOrdemDown;

    ui::Timer* Timer1;

    data::Query* Q_Empresa;
    data::DataSource* DS_Empresa;
    data::Query* Q_Parametros;
    data::Query* Q_Romaneio;
    data::UpdateSql* Upd_Romaneio;
    data::DataSource* DS_Romaneio;
    data::Query* Q_ObservacaoFaturamento;
    data::DataSource* DS_ObservacaoFaturamento;
    data::Query* Q_MDFe;
    data::UpdateSql* UPD_MDFe;
    data::DataSource* DS_MDFe;
    data::Query* Q_Painel;
    data::Query* Q_ControleDataFaturamento;
    data::Query* Q_VerificaRomaneio;

    // "Romaneio" tab: candidate orders, the load list being assembled and its header.
    ui::ComboBox* ComboRomaneio;
    data::Query* Q_PedidosExpedidos;
    data::DataSource* DS_PedidosExpedidos;
    data::MemTable* Q_RomaneioTMP;
    data::DataSource* DS_RomaneioTMP;
    data::MemTable* Q_Pedido_RomaneioTMP;
    data::DataSource* DS_Pedido_RomaneioTMP;
    data::Query* Q_RomaneiosNaoFaturados;
    data::Query* Q_BuscaRomaneio;
    data::Query* Q_BuscaPedidosRomaneio;
    std::string PedidosExpedidosSQL;
    std::string sequencial_romaneio;
    int ordem_carregamento = 0;
    int qtde_zazadari = 0;
    std::string pedidoZazadari;
    std::string usuarioInclusaoRomaneio;
    rtl::DateTime dataInclusaoRomaneio;
    // The taxpayer-registry check of a list's clients: the billing dialog ("Faturar") or the
    // expedition one, shown while it runs; `pedidos` given: those orders, for a list not saved yet.
    struct ConsultaSefaz {
        bool bloqueado = false;
        std::string sMsg;
        int qtdeNaoConsultado = 0;
    };
    static ConsultaSefaz gerenciaConsultaClienteSefaz(ui::Component* owner, double romaneio, bool faturamento,
                                                      const std::vector<data::Value>* pedidos = nullptr);

    // "Expedição" tab: the order typed and its items shipped by weighing.
    data::Query* Q_Pedido;
    data::DataSource* DS_Pedido;
    data::Query* Q_Item_Pedido;
    data::UpdateSql* Upd_Item_Pedido;
    data::DataSource* DS_Item_Pedido;
    ui::Label* lblDadosPedido;
    void CriaAbaExpedicao();
    void btnLocalizaPedidosClick();
    void edtPedidoExpedicaoKeyDown(int& key);
    void LimpaPedidoExpedicao();
    void Q_Item_PedidoBeforePost();
    void Q_Item_PedidoAfterPost();

    // Header of the list being assembled, on the sub-tabs " Romaneio " and " Transporte ".
    ui::PageControl* pgcRomaneio;
    ui::TabSheet* tbsDadosRomaneio;
    ui::TabSheet* tbsTransporte;
    ui::DbDateEdit* deDataRomaneio;
    ui::DbLookupCombo* dblkModalidadeFrete;
    ui::DbDateEdit* deDataSaida;
    ui::DbEdit* dbeLacre;
    ui::DbDateEdit* teHorarioLacre;
    ui::DbMemo* mmObservacoes;
    ui::DbEdit* DBEdit1;              // plate
    ui::DbComboBox* cmbUF;
    ui::DbEdit* DBEdit2;              // carrier
    ui::DbEdit* DBEdit7;              // vehicle
    ui::DbEdit* DBEdit8;              // driver
    ui::DbEdit* DBEdit9;              // deliverer 1
    ui::DbEdit* DBEdit10;             // deliverer 2
    ui::DbLabel* lblTransportadora;
    ui::DbLabel* lblVeiculo;
    ui::DbLabel* lblMotorista;
    ui::DbLabel* lblEntregador;
    ui::DbLabel* lblEntregador2;
    ui::Button* b_transportadora;
    ui::Button* b_veiculo;
    ui::Button* b_motorista;
    ui::Button* b_entregador;
    ui::Button* b_entregador2;
    data::Query* Q_ModalidadePadrao;
    data::DataSource* DS_ModalidadePadrao;
    data::Query* Q_UF;
    void CriaCabecalhoRomaneio();
    void DefineCabecalhoRomaneio();
    void cmbUFExit();
    void DBEdit1Exit();
    void ValidaCabecalhoRomaneio();
    void b_transportadoraClick();
    void b_veiculoClick();
    void b_motoristaClick();
    void b_entregadorClick(int qual);
    void DBEdit2Exit();
    void DBEdit7Exit();
    void FuncionarioExit(int qual);   // 0 driver, 1 and 2 deliverers

    int ContaPedidosExpedidosSelecionados();
    int ContaPedidosRomaneioSelecionados();
    data::Value ObjetoCustoPedido(std::int64_t pedido);
    bool ValidaClienteInadimplente(double codigoEmpresa, double cliente);
    bool ValidaModalidadeFrete(double romaneio);
    void RenumeraOrdemCarregamento();
    void RemovePedidosVazios();
    void AtualizaPedidosExpedidos();
    std::string ListaPedidosRomaneio();
    void HabilitaEdicaoRomaneio(bool habilita);
    void CarregaRomaneio();
    void ReabreRomaneiosNaoFaturados();
    void ComboRomaneioPropertiesCloseUp();
    void MarcaPedidosRomaneio(int valor);
    void MarcaPedidosExpedidos(int valor);
    void btnAdicionarClick();
    void adicionaPedidosRomaneio();
    void btnRemoverClick();
    void removePedidosRomaneio();
    void btnCancelaRomaneioClick();
    void btnGravaRomaneioClick();
    void GravaRomaneio();              // the release, once confirmed
    bool RomaneioPendente() const;     // a list assembled or a header typed and not released

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void combo_empresasCloseUp();
    void Q_EmpresaAfterScroll();
    void b_executaClick();            // "Localiza"
    void LocalizaFaturamento();
    void AtualizaRomaneios(double romaneio);
    void LocalizaMDFe();
    void ComboPeriodoCloseUp(ui::ComboBox* combo);
    void AtualizaBotoes();
    void AtualizaPainel();
    void AtualizaControleDataFaturamento();
    void Timer1Timer();
    void pgcPrincipalChange();
    void grdRomaneioCustomDrawCell(ui::CellDraw& c);
    void grdMDFeDBTableView1CustomDrawCell(ui::CellDraw& c);
    void btnGerarMDFeClick();
    void b_PedidosClick();
    void b_fechamentoClick();
    void b_freteClick();
    void Q_RomaneioBeforePost();
    void Q_RomaneioAfterPost();
    void SelecaoEdocChange();
    // Hand-over to the e-document console: the ticked load lists (key 14) or MDF-e (key 16).
    void b_eDocClick();
    void b_eDocMDFeClick();
    data::Query* Q_RomaneioMestre = nullptr;

    // The delivery orders of a range of load lists, and the windows created with this one:
    // the billed-invoice window and the print-parameter dialog.
    void b_ordem_entregaClick();
    void FormDestroy();
    std::shared_ptr<RelatorioOrdemEntrega> OrdemEntrega;

    // Methods the commands share.
    int QuantidadeRomaneiosSelecionados();
    int ContaMDFeSelecionados();
    std::vector<int> MDFeSelecionados() const;
    void MarcaMDFe(int modo);
    void InverteSelecaoMDFe();
    void ReabreRomaneios(double romaneio);
    bool TransportadoraTerceira(double transportadora);
    bool cobrarFreteCliente(double romaneio);
    static std::string MascaraPlaca(const std::string& uf);
    void OrdemCarregamento(int direcao);
    void CriaAbaRomaneio();

    // Billing a load list ("Faturar") and the billing run.
    ui::Label* LblMensagem;
    data::Query* Q_Pesagem;            // the list's weighing with the weights of its lists
    data::DataSource* DS_Pesagem;
    data::Query* Q_PesoRomaneios;      // one row per master list on the weighing
    data::DataSource* DS_PesoRomaneios;
    data::Query* Q_PesoTipoFrota;      // weight band of the vehicle's fleet type
    void CriaFaturar();
    void b_faturarClick();
    bool faturar();
    void faturamentoAntecipado();
    int UtilizaICMSSTRet(double romaneio);
    bool VerificaICMSRetido(double romaneio);
    void GeraLogKaldo(double romaneio);
    void ExportaArquivoFaturamento(double romaneio);
    void ExcluiEnvioArquivoFaturamento(double romaneio);
    std::string DiretorioTemporario();
    void AtualizaDiferencaPeso(double diferenca, double pesagem);
    void AtualizaNrTituloZazadari(const data::Value& romaneio);
    bool GeraMDFeAutomatico(double codigoEmpresa);
    void GeraBoletosRomaneio(bool somenteLinhaDigitavel, double romaneio);
    bool BoletosHomologados();
    void EnviaReclassificacaoFaturamento(const std::string& romaneio, const std::string& operacao);
    bool ExisteQtdSuficiente(double quantidade, double material, double codigoEmpresa);
    double RetornaMaterial(double sequencialProduto);
    bool RomaneioPossuiReclassificacao(double romaneio);
    // The taxpayer-registry check of a list's clients before it goes on (`acao`: "Expedição",
    // "Faturar"); aborts when the list may not go on.
    void VerificaClientesSefaz(double romaneio, const std::string& acao,
                               const std::vector<data::Value>* pedidos = nullptr);
    rtl::DateTime DataFaturamentoEscolhida() const;
    // The weighing's queries for a list, and what they give: the lists' total dispatched
    // weight, the band in force and the numbers of the weighing's lists.
    void AbrePesagem(const data::Value& romaneio);
    void AbrePesoRomaneios(const data::Value& pesagem);
    double PesoTotalExpedido() const;
    struct BandaPesagem {
        double maximo = 0, minimo = 0;
    };
    BandaPesagem BandaPeso() const;
    std::string RomaneiosDaPesagem() const;
    // The ticked load list (the first ticked row's number; null when none).
    data::Value RomaneioMarcado() const;
    void MostraPedidosRomaneio(const data::Value& romaneio);

    // Selection, grouping and transport actions of the "Faturamento" tab.
    data::MemTable* Q_AgruparRomaneios;
    data::DataSource* DS_AgruparRomaneios;
    void MarcaRomaneiosEDoc(int valor);
    void InverteSelecaoRomaneios();
    void b_AgruparClick();
    void b_MonitoramentoClick();
    void b_MultiCTeClick();
    bool RomaneioOrdemTransferenciaAbate(double romaneio);

    // Distribution of the current load list's goods: the traders' distribution windows or
    // the hand-made invoices, by the company's DISTRIBUICAO_ZAZADARI.
    void b_distribuirClick();
    void MostraGeraNotaSaida();

    // Billing-date control and dashboard.
    void btn_abrirClick();
    void btn_FecharClick();
    void PainelClick(int contador);
    void SetexibindoNotasPaineis(int valor) { exibindoNotasPaineis = valor; }
    void SetparametroControleDataFaturamento(int valor) { FparametroControleDataFaturamento = valor; }

    // "Expedição" tab actions.
    void btnConcluirExpedicaoClick();
    void btnEditarPedidoClick();
    void Q_PedidoAfterScroll();

private:
    rtl::DateTime dataAbertura_;
    bool abrindo_ = false;
    void ReabreParametros(double codigoEmpresa);
    double EmpresaCombo() const;
    rtl::DateTime DataFaturamento(double codigoEmpresa);
    // The server's date: the one FormShow read, while the window opens; asked again otherwise.
    rtl::DateTime DataServidor() const;
    void AplicaModoExpedicao(bool localiza);
    void MostraMonitoramento();
    void NaoDisponivel(const std::string& acao);
    int LarguraAbaRomaneio() const;
    // A panel without bevel that only arranges its controls.
    ui::Panel* PainelSemBorda(const std::string& nome, ui::Control* pai, ui::Align alinhamento);
    // Ticks (1), clears (0) or inverts (-1) a grid's selection column on the rows it shows.
    void MarcaVisiveis(ui::Grid* grade, const char* campo, int modo);
    void AbreDetalheRomaneio(double reabre = 0);
    int param(const char* campo) const;
    bool detalheMostrando() const;
    void focaDetalhe(ui::Control* c);
    [[noreturn]] void recusa(const std::string& texto, ui::MsgType tipo);
    ui::CheckBox* estadoBox(const char* nome, ui::Control* pai, const std::string& caption, ui::Color cor);
};

extern TF_Faturamento* F_Faturamento;

// Creates the billing window for the entry point (it lives until it is released).
TF_Faturamento* CriaFaturamento();
