#pragma once
// Trip monitoring of one load list at an outside provider chosen by the company's commercial
// parameters: PathFind ("P"), Trafegus ("T") and Ravex ("X") over REST with JSON, ApisulLog
// ("A") over SOAP. "Envia", "Resolve" and "Cancela" validate the load list, authenticate and
// run the provider's calls; every step goes to the progress log and every call to
// KALDO_MAT.INTEGRACAO_LOG. The hidden buttons are the Ravex route planner's and ApisulLog's.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/net/Http.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"

class TF_IntegracaoMonitoramentoViagens;
// The window that callers create and keep (one at a time).
extern TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens;

class TF_IntegracaoMonitoramentoViagens : public ui::Form {
public:
    explicit TF_IntegracaoMonitoramentoViagens(ui::Component* owner);
    ~TF_IntegracaoMonitoramentoViagens() override;

    /// @name State set by the caller before FormShow
    int vCodigoEmpresa = 0;
    double vSequencialRomaneio = 0;
    double vSequencialPedido = 0;
    std::string vForm;  // "Faturamento" when billing opens the window for Ravex

    /// @name Outcome read by the caller
    int vViagemFaturada = 0;
    ui::Memo* memoRetorno;
    // When set (the e-document console is visible), progress lines go there instead.
    std::function<void(const std::string&, ui::Color)> logExterno;
    // The route planner's current vehicle (CODIGO of its vehicle list).
    double vCodigoVeiculoRoteirizador = 0;
    // The route planner's default freight modality (FRETE_PADRAO).
    std::string vFretePadraoRoteirizador;

    /// @name Controls
    ui::Panel *pnlRomaneio, *pnlProgresso, *pnlOperacoes;
    ui::DbEdit *dbRomaneio, *dbCodTransportador, *dbTransportador, *dbPlaca;
    ui::Memo* mmRequest;
    ui::Button *btn_Envia, *btnCorrige, *btnCancela, *btnEnviaCarga, *btnProcessaRetorno, *btnCancelaRota,
        *btnEnviaPedidos, *btnApisulEnvia, *btnApisulCancela, *btnApisulBusca;
    data::Query *Q_Parametros, *Q_Romaneio, *Q_ValidaStatusRomaneio, *Q_ValidaRotaIdRomaneio,
        *Q_ValidaRotaMonitoramentoPOI, *Q_BuscaAjudanteRomaneio, *Q_ParametrosIntegracao, *Q_ValidaToken;
    data::Query *Q_InserirViagemTrafegus, *Q_VeiculoTrafegus, *Q_MotoristaTrafegus, *Q_OrigemEmpresaTrafegus,
        *Q_LocalEntregaTrafegus, *Q_ConhecimentosTrafegus, *Q_NFeConhecimentosTrafegus,
        *Q_ClienteUltimaEntregaTrafegus, *Q_ConhecimentoUltimaEntregaTrafegus;
    data::Query *Q_ViagemFaturada, *Q_Entregas, *Q_NotasFiscais, *Q_ItensNotasFiscais;
    data::Query *Q_Pedido, *Q_ValidaClienteRavex, *Q_Peso, *Q_ItemPedido, *Q_TipoVeiculo, *Q_Veiculo;
    data::Query *Q_RomaneioApisul, *Q_VeiculoApisul, *Q_MotoristaApisul, *Q_LocalEntregaApisul;
    data::DataSource* DS_Romaneio;

    /// @name Handlers and entries
    void FormShow();
    void btn_EnviaClick();
    void btnCorrigeClick();
    void btnCancelaClick();
    void btnEnviaCargaClick();
    void btnProcessaRetornoClick();
    void btnCancelaRotaClick();
    void btnEnviaPedidosClick();
    void btnApisulEnviaClick();
    void btnApisulBuscaClick();
    void btnApisulCancelaClick();
    void HTTPRIOBeforeExecute(const std::string& SOAPRequest);

    void CarregaDadosRomaneio(int CodigoEmpresa, double SequencialRomaneio);
    bool ValidaParametrizacao(double AIdAPI, const std::string& AIntegracao);
    void OperacaoEnvia(double AIdAPI, const std::string& AIntegracao);
    void OperacaoResolve(double AIdAPI, const std::string& AIntegracao);
    void OperacaoCancela(double AIdAPI, const std::string& AIntegracao);
    void OperacaoEnviaCarga(double AIdAPI, const std::string& AIntegracao);
    void OperacaoEnviaPedido(double AIdAPI, const std::string& AIntegracao);
    void OperacaoRoteirizadorRetorno(double AIdAPI, const std::string& AIntegracao);
    void OperacaoRoteirizadorCancelaRotas(double AIdAPI, const std::string& AIntegracao);
    void OperacaoRoteirizadorCancelaPedidos(double AIdAPI, const std::string& AIntegracao);
    void openQuerys(const std::string& vProcesso);
    void exibirLog(const std::string& texto, ui::Color cor = ui::clBlack);

    /// @name REST frame, authentication and log
    bool Autenticacao(double AIdAPI, const std::string& ARecurso);
    static void ValidaStatusCode(int status);
    void GravaLogIntegracao(const std::string& ARecurso, int operacao, const std::string& prefixo,
                            const std::string& retorno, const std::string& envio, const std::string& chave,
                            int status, double AIdAPI);
    static double Sequence(const std::string& ANome_Sequence);
    static std::string getCamposJsonString(const std::string& json, const std::string& value);

    /// @name PathFind
    bool ConfirmarCarregamento(double AIdAPI, const std::string& ARecurso);
    bool LiberarViagem(double AIdAPI, const std::string& ARecurso);
    bool ConsultarLiberacaoViagem(double AIdAPI, const std::string& ARecurso);
    bool ReverterLiberacaoViagem(double AIdAPI, const std::string& ARecurso);

    /// @name Trafegus
    bool BuscarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso);
    bool EnviarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso);
    bool BuscarMotorista(double AIdAPI, const std::string& ARecurso);
    bool EnviarMotorista(double AIdAPI, const std::string& ARecurso);
    bool BuscarAjudante(double AIdAPI, const std::string& ARecurso);
    bool EnviarAjudante(double AIdAPI, const std::string& ARecurso);
    bool BuscarTransportador(double AIdAPI, const std::string& ARecurso);
    bool EnviarTransportador(double AIdAPI, const std::string& ARecurso);
    bool InserirViagem(double AIdAPI, const std::string& ARecurso);
    bool AtualizarViagem(double AIdAPI, const std::string& ARecurso);
    bool CancelarViagem(double AIdAPI, const std::string& ARecurso);
    bool AtualizarVeiculo(double AIdAPI, const std::string& ARecurso);
    bool AtualizarMotorista(double AIdAPI, const std::string& ARecurso);
    bool AtualizarAjudante(double AIdAPI, const std::string& ARecurso);
    // The trip insertion's body; public for its tests.
    nlohmann::ordered_json CorpoViagemTrafegus();

    /// @name Ravex route planner's registrations
    bool enviarGrupoReferencia(double AIdAPI, const std::string& ARecurso);
    bool ObterEstado(double AIdAPI, const std::string& ARecurso);
    bool ObterCidade(double AIdAPI, const std::string& ARecurso);
    bool enviarPontoReferencia(double AIdAPI, const std::string& ARecurso);
    bool enviarProdutos(double AIdAPI, const std::string& ARecurso);
    bool enviarPedido(double AIdAPI, const std::string& ARecurso);
    bool enviarItensPedido(double AIdAPI, const std::string& ARecurso);
    bool enviarTipoVeiculo(double AIdAPI, const std::string& ARecurso);
    bool localizarTransportadora(double AIdAPI, const std::string& ARecurso);
    bool enviarVeiculoRavex(double AIdAPI, const std::string& ARecurso);
    // Updates at Ravex, offered to callers (no entry of the window uses them): the client's
    // reference point (PUT to the resource URL and its Ravex id) and the vehicle's capacities
    // (PUT to the resource URL and the vehicle's Ravex id); the ids returned are kept, and what
    // they write is stored when they return.
    bool alterarPontoReferencia(double AIdAPI, const std::string& ARecurso);
    bool alterarVeiculoRavex(double AIdAPI, const std::string& ARecurso);

    /// @name Ravex billed trip
    bool localizarViagemFaturadaIdentificador(double AIdAPI, const std::string& ARecurso);
    bool enviarViagemFaturada(double AIdAPI, const std::string& ARecurso);
    bool localizarEntrega(double AIdAPI, const std::string& ARecurso);
    bool enviarEntrega(double AIdAPI, const std::string& ARecurso);
    bool enviarNotasFiscais(double AIdAPI, const std::string& ARecurso);
    bool enviarItensNotasFiscais(double AIdAPI, const std::string& ARecurso);
    bool cancelarViagemFaturada(double AIdAPI, const std::string& ARecurso);
    bool cancelarRota(double AIdAPI, const std::string& ARecurso);
    bool cancelarPedido(double AIdAPI, const std::string& ARecurso);

    /// @name Ravex route import
    bool obterRotas(double AIdAPI, const std::string& ARecurso);
    bool obterItensRota(double AIdAPI, const std::string& ARecurso, const std::string& APlaca,
                        double idRetornoRoterizador);
    int localizarVeiculoPlaca(const std::string& placa, double empresa, double romaneio);
    static bool validarPedidoEmpresa(double empresa, double pedido);
    static bool validarPedidoRomaneio(double empresa, double pedido);
    static bool validarPedidoCancelado(double empresa, double pedido, double romaneio);

    /// @name State of an action (read by the tests)
    int vIdApi = 0;
    int vStatusCode = 0;
    std::string accessToken, actionButton, vRecurso, vJsonEnvio, vJsonRetorno, vIdentificador, vIntegracao, vIdRota,
        vMsgRetorno;
    bool vErro = false, vExisteTransportadora = false;
    double vCodigoCliente = 0, vSequencialTipoCliente = 0, vSequencialProduto = 0, vSequencialItemPedido = 0,
           vidRetornoRoteirizador = 0, vSequencialNota = 0, vSequencialItemNota = 0;
    long long token = 0;

private:
    bool alteraPontoReferencia(double AIdAPI, const std::string& ARecurso);
    bool alteraVeiculoRavex(double AIdAPI, const std::string& ARecurso);
    // A REST call's reply: its status, its text, and its JSON when it is an object.
    struct RespostaRest {
        int status = 0;
        std::string texto;
        nlohmann::json json;
    };
    // The client's authenticator, kept between calls until the next authentication.
    struct Autenticador {
        enum class Tipo { Nenhum, Basico, Portador } tipo = Tipo::Nenhum;
        std::string usuario, senha, token;
    };
    enum class EstiloFalha { Envia, EnviaCarga, Demais };

    void criaConsultasTrafegus();
    void criaConsultasRavex();
    void criaConsultasApisul();
    void criaConsultasRavexCadastros();
    // A Trafegus update: PUT of the body to the resource followed by a key; on 200 the code
    // returned is stored and logged (ALTERAÇÃO).
    struct Atualizacao {
        std::string inicio, chaveUrl, corpo;
        const char* campoCodigo;
        std::string atualiza;
        data::Value chaveRegistro;
        std::string prefixo, chaveLog, falha;
    };
    bool atualizaTrafegus(double AIdAPI, const std::string& ARecurso, const Atualizacao& a);
    bool obterLocal(double AIdAPI, const std::string& ARecurso, bool estado);
    // One Ravex registration: true with the reply's id (OUT id) when the reply is a success.
    bool registraRavex(net::Method metodo, const std::string& url, const nlohmann::ordered_json& corpo,
                       const char* campoId, std::string& id, std::string& envio);
    // The reference point of Q_Pedido's client, as registered (with its city) or as updated.
    nlohmann::ordered_json corpoPontoReferencia(bool comCidade) const;
    std::string layout() const;
    std::string romaneioTexto() const;
    void acao(const std::string& nome, void (TF_IntegracaoMonitoramentoViagens::*entrada)(double, const std::string&),
              EstiloFalha estilo);
    void abreRecurso(double AIdAPI, const std::string& ARecurso);
    // The resource checks of the frame: false after the failure fields and the red line.
    bool recursoConfigurado(double AIdAPI, const std::string& ARecurso, const std::string& nomeOperacao,
                            bool ambas = true);
    // Refusing style: the checks, then the silent abort when they fail.
    void exigeRecurso(double AIdAPI, const std::string& ARecurso, const std::string& nomeOperacao);
    std::string urlRecurso() const;
    // Sends through the window's client; a status of 500 or more raises.
    RespostaRest enviaRest(net::Method metodo, const std::string& url, const std::string& corpo,
                         bool enviaCorpo = true);
    void falha(int status, const std::string& recurso, const std::string& envio, const std::string& identificador,
               const std::string& linha);
    bool autenticaToken(double AIdAPI, const std::string& ARecurso);
    void abreRomaneio();
    void atualizaStatus(const std::string& status);
    // Trafegus lookups share this: not found runs the registration.
    bool registraTrafegus(const char* tipo, const std::string& corpo, const std::string& campoCodigo);
    // Ravex: one request with the common success rule ("success" true with status 200).
    bool sucessoRavex(const RespostaRest& r) const;
    RespostaRest enviaRavex(net::Method metodo, const std::string& url, const nlohmann::ordered_json& corpo,
                            std::string& envio);
    void inserirRomaneioRota(double idRetorno, int veiculo, double distanciaKm, const std::string& idRota);

    int ultimoStatus_ = 0;
    std::string ultimaResposta_;
    Autenticador autenticador_;
};
