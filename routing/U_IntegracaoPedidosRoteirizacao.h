#pragma once
// "Integração Roteirização": for one company and period, the closed orders ready for the
// route planner of the company's sales parameters, those held back at the taxpayer
// registry and those already sent; the export of the ticked orders, the re-send, the
// import of the planned routes as load lists, the imports' details and their undo, and
// the initial loads of products, vehicles and clients.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "routing/Progresso.h"
#include "routing/Registros.h"

class TF_RoteirizadosDetalhes;
class TF_ConsultaClienteSefazMultiSelecao;

class TF_IntegracaoMonitoramentoViagens;

class TF_IntegracaoPedidosRoteirizacao : public TF_Single_Form5, private routing::Progresso {
public:
    explicit TF_IntegracaoPedidosRoteirizacao(ui::Component* owner);
    ~TF_IntegracaoPedidosRoteirizacao() override;

    /// @name Top panel and toolbar
    ui::Panel* pnlTopo;
    ui::Label* lblEmpresa;
    ui::DbLookupCombo* cmbEmpresa;
    ui::Label* lblPeriodo;
    ui::DateEdit* edtDataInicial;
    ui::DateEdit* edtDataFinal;
    ui::Button* B_Localizar;
    ui::Button* B_Gerar;
    ui::Button* B_ProcessarRetorno;

    /// @name Tabs
    ui::PageControl* pgPrincipal;
    ui::TabSheet* tsPedidos;
    ui::TabSheet* tsCargaInicial;
    ui::PageControl* pgPedidos;
    ui::TabSheet* tsPendentes;
    ui::TabSheet* tsInconsistentes;
    ui::TabSheet* tsEnviados;
    ui::TabSheet* tsRoteirizados;

    /// @name Pending orders
    ui::Button* b_SelecionarTodos;
    ui::Button* b_DesmarcarTodos;
    ui::Button* b_InverterSelecao;
    ui::Button* btnExportaExcel;
    ui::Grid* cxGridPendentes;
    ui::GridView* cxGridPendentesDBTV;

    /// @name Inconsistent orders
    ui::Button* SpeedButton3;
    ui::Grid* cxGridInconsistentes;
    ui::GridView* cxGridInconsistentesDBTV;

    /// @name Sent orders
    ui::Button* b_SelecionarTodosEnviados;
    ui::Button* b_DesmarcarTodosEnviados;
    ui::Button* b_InverterSelecaoEnviados;
    ui::Button* SpeedButton1;
    ui::Grid* cxGridEnviados;
    ui::GridView* cxGridEnviadosDBTV;

    /// @name Imports of planned routes
    ui::Button* btnDetalhesRota;
    ui::Button* btnExcluirRota;
    ui::Button* btnVisualizarArq;
    ui::Grid* cxGridRetorno;
    ui::GridView* cxGridRetornoDBTV;

    /// @name Initial loads
    ui::PageControl* pgCargaInicial;
    ui::TabSheet* tsProdutos;
    ui::TabSheet* tsVeiculos;
    ui::TabSheet* tsClientes;
    ui::Button* btnSelecionarProdutos;
    ui::Button* btnDesmarcarProdutos;
    ui::Button* btnInverterProdutos;
    ui::Button* btnCargaProdutos;
    ui::Grid* cxGridProdutos;
    ui::GridView* cxGridProdutosDBTV;
    ui::Button* btnSelecionarVeiculos;
    ui::Button* btnDesmarcarVeiculos;
    ui::Button* btnInverterVeiculos;
    ui::Button* btnCargaVeiculos;
    ui::Grid* cxGridVeiculos;
    ui::GridView* cxGridVeiculosDBTV;
    ui::Label* lblClientesEntre;
    ui::DateEdit* cxDtInicialCargaDados;
    ui::Label* lblClientesE;
    ui::DateEdit* cxDtFinalCargaDados;
    ui::Button* SpeedButton2;
    ui::Grid* cxGridClientes;

    /// @name Progress panel
    ui::Panel* pnlProgressBar;
    ui::ProgressBar* cxProgressBar;
    ui::Label* cxLblProgressBar;

    /// @name Queries
    data::Query* Q_Empresa;
    data::DataSource* DS_Empresa;
    data::Query* Q_Parametros;
    data::Query* Q_Pedidos;
    data::DataSource* DS_Pedidos;
    data::Query* Q_PedidosInconsistentes;
    data::DataSource* DS_PedidosInconsistentes;
    data::Query* Q_PedidosEnviados;
    data::DataSource* DS_PedidosEnviados;
    data::Query* qryRetorno;
    data::DataSource* dsrRetorno;
    data::Query* Q_VerificaClienteIntegrado;
    data::Query* Q_AtualizaPedidoIntegracao;
    data::Query* Q_AtualizaClienteIntegracao;
    data::Query* qryDesfazerRoteirizador;
    data::Query* qryRemessaCliente;
    data::Query* qryRemessaPedido;
    data::Query* qryRemessaItensPedido;
    data::Query* qryRemessaProduto;
    data::Query* qryCargaInicialProduto;
    data::Query* Q_CargaIinicialCliente;
    data::DataSource* DS_CargaInicialCliente;
    data::Query* qryRemessaVeiculo;
    data::Query* qryProdutos;
    data::DataSource* dsrProdutos;
    data::Query* qryVeiculos;
    data::DataSource* dsrVeiculos;

    // The route-details window, created and released with this one.
    TF_RoteirizadosDetalhes* F_RoteirizadosDetalhes = nullptr;
    // The registry-check dialog while it is open.
    TF_ConsultaClienteSefazMultiSelecao* F_ConsultaClienteSefazMultiSelecao = nullptr;

    /// @name Handlers
    void FormCreate();
    void FormShow();
    void cmbEmpresaCloseUp();
    void B_LocalizarClick();
    void B_GerarClick();
    void B_ProcessarRetornoClick();
    void btnExportaExcelClick();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void btnDetalhesRotaClick();
    void btnExcluirRotaClick();
    void btnVisualizarArqClick();
    void pgPrincipalChange();
    void pgCargaInicialChange();
    void btnCargaProdutosClick();
    void btnCargaVeiculosClick();
    void SpeedButton2Click();

    /// @name Window state read by the other windows of the library
    // The company of the selector (0 when none).
    std::int64_t empresaSelecionada() const;
    // The trip-monitoring window's Ravex action, its panels hidden; then the user reads its log.
    void monitoramentoRavex(const std::function<void(TF_IntegracaoMonitoramentoViagens&)>& acao);
    // LAYOUT_EXPORTACAO_DADOS of the sales parameters, 0 when none.
    int layout() const;
    // A column of the sales parameters (null when the company has none).
    data::Value parametro(const std::string& coluna) const;
    // Re-reads the sales parameters of the company and shows what its planner offers.
    void AbreParametros();

    /// @name Operations
    // Clears key 1 and lists the ticked orders of the query there; their number.
    int listarPedidosSelecionados(data::Query& q);
    void marcarPendentes(int valor);
    void inverterSelecaoPendentes();
    void marcarEnviados(int valor);
    void inverterSelecaoEnviados();
    std::string ConsultarRotasVisilog();
    void GerarArquivosRoteirizacao();
    void ReenviarPedidosRoteirizacao();
    // Records the orders (clients) of a list as sent with the file's name; the search runs
    // after each order.
    void gravarPedidosIntegracao(const routing::Lista<routing::TPedidoRoteirizador>& lista, const std::string& arquivo);
    void gravarPedidosIntegracao(const routing::Lista<routing::TPedidoRoadnet>& lista, const std::string& arquivo);
    void gravarPedidosIntegracao(const routing::Lista<routing::TPedidoRastreador>& lista, const std::string& arquivo);
    void gravarClientesIntegracao(const routing::Lista<routing::TClienteRastreador>& lista, const std::string& arquivo);
    // Writes a list as the file of its kind (0 generic orders, 1 generic clients, 2 Visilog
    // orders, 3 Visilog clients); false when nothing was written.
    // OUT nomeArquivo: the file's name without folder, once written.
    bool GravarArquivoRoteirizador(const routing::Lista<routing::TPedidoRoteirizador>& lista, int tipo,
                                   std::string& nomeArquivo);
    bool GravarArquivoRoteirizador(const routing::Lista<routing::TClienteRoteirizador>& lista, int tipo,
                                   std::string& nomeArquivo);
    bool GravarArquivoRoteirizador(const routing::Lista<routing::TPedidoRastreador>& lista, int tipo,
                                   std::string& nomeArquivo);
    bool GravarArquivoRoteirizador(const routing::Lista<routing::TClienteRastreador>& lista, int tipo,
                                   std::string& nomeArquivo);
    void marcarCargaInicial(ui::GridView& view, int modo, int tipo, data::Query& lista);
    int listarProdutosSelecionados(data::Query& lista);
    int listarVeiculosSelecionados();
    void abrirCargaClientes();
    // Reopens the list of imports for the company and the period.
    void abreRetornos();

    // Progress panel (the writers drive it through routing::progresso()).
    routing::Progresso& painel() { return *this; }

private:
    void criaListas();
    void criaCargaInicial();
    void criaConsultas();
    void abreLista(data::Query& q);
    // Sets SELECIONADO of the rows the grid shows (-1: inverts it).
    void marca(ui::GridView& view, int valor);
    void gravaPedidoIntegracao(const std::string& pedido, const std::string& situacao,
                               const std::string& situacaoIntegracao, const std::string& arquivo);
    template <class T> bool gravaTexto(const routing::Lista<T>& lista, int tipo, std::string& nomeArquivo);
    template <class T> void gravaPedidos(const routing::Lista<T>& lista, const std::string& arquivo);
    // The export folder of the sales parameters as set (the initial loads write there, even empty).
    std::string caminhoExportacao();
    // The same, refused with the folder message when it is empty.
    std::string pastaExportacao();
    // The export of the ticked rows of a list (first send or re-send).
    void exportaSelecao(ui::GridView& grade, bool reenvio);
    // Names and writes one file of GravarArquivoRoteirizador; false when nothing was written.
    bool gravaArquivo(int tipo, int quantidade, std::string& nomeArquivo,
                      const std::function<void(const std::filesystem::path&)>& escreve);

    // Progress panel.
    void mostra() override;
    void esconde() override;
    void texto(const std::string& t) override;
    void maximo(int n) override;
    void posicao(int n) override;
    void atualiza() override;

    bool layoutAplicado_ = false;
};

// The route-planning window the entry point created last.
extern TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao;

// Creates the window owned by the application and keeps it in F_IntegracaoPedidosRoteirizacao.
TF_IntegracaoPedidosRoteirizacao* CriaIntegracaoPedidosRoteirizacao();
