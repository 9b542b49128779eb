#pragma once
// Client of ApisulLog's SMP service (interface ISMP, SOAP 1.1, document/literal): monitoring
// requests (SMP) registered, fetched and cancelled. Only the operations and records the system
// fills or reads are declared; every field is optional and only fields that are set are
// written, in the contract's order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Soap.h"

namespace apisul {

/// @name Settings of the installation
// The service's namespace (the service framework's default) and the data-contract base.
std::string namespaceServico();
std::string namespaceContrato();  // "<base>/2004/07/"
// The service address (".../ApisulLog.Integracao.SMP.svc").
std::string enderecoPadrao();

struct SMPPontoCargaModeloIntegracao {
    std::optional<std::string> Projeto, TipoCarga;
    std::optional<std::string> ValorCarga;  // XML Schema decimal text
};

struct SMPPontoModeloIntegracao {
    std::optional<std::string> CEP;
    std::optional<std::vector<SMPPontoCargaModeloIntegracao>> Cargas;
    std::optional<std::string> Cidade, Endereco, Estado;
    std::optional<int> IdTipoPontoSMP;
    std::optional<std::string> Identificador, Pais;
    std::optional<int> TempoPermanencia;
};

struct MotoristaModeloIntegracao {
    std::optional<int> IdTipoDocumento, IdTipoMotorista;
    std::optional<std::string> Nome, NumeroDocumento;
};

struct VeiculoModeloIntegracao {
    std::optional<bool> Autonomo;
    std::optional<std::string> EmitenteCNPJ;
    std::optional<int> IdPerfil, IdTipoClassificacao, IdTipoFaturamento;
    std::optional<std::string> Placa, TipoVeiculo;
};

struct SMPModeloIntegracao {
    std::optional<std::string> CNPJEmbarcador, CNPJTransportadora;
    std::optional<std::string> DataInicioViagem;  // XML Schema dateTime text
    std::optional<int> IdTipoOperacao;
    std::optional<std::vector<MotoristaModeloIntegracao>> Motoristas;
    std::optional<std::string> Observacao;
    std::optional<std::vector<SMPPontoModeloIntegracao>> Pontos;
    std::optional<std::string> Status;
    std::optional<std::vector<VeiculoModeloIntegracao>> Veiculos;
};

struct BuscaSMPModeloIntegracao {
    std::optional<int> AnoSMP;
    std::optional<long long> IdSMP;
    std::optional<int> NumeroSMP;
};

struct CancelaSMPModeloIntegracao {
    std::optional<int> AnoSMP, NumeroSMP;
};

struct RetornoMensagem {
    int Codigo = 0;
    std::string Mensagem;
};

struct RetornoModelo {
    std::vector<RetornoMensagem> MensagensErro;  // empty when absent
    bool TransacaoOk = false;
};

struct RetornoInsereSMP : RetornoModelo {
    std::vector<RetornoMensagem> MensagensAviso, MensagensSucesso;
    int AnoSMP = 0;
    long long IdSMP = 0;
    int NumeroSMP = 0;
};

struct RetornoBuscaSMP : RetornoModelo {
    std::optional<SMPModeloIntegracao> SMP;
};

struct RetornoCancelaSMP : RetornoModelo {
    bool SMPCancelada = false;
};

class ISMP {
public:
    explicit ISMP(std::string endereco) : endereco_(std::move(endereco)) {}
    // Sees every request envelope before it goes (the window keeps a copy).
    std::function<void(const std::string& metodo, const std::string& envelope)> OnBeforeExecute;

    RetornoInsereSMP InsereSMP(int token, const SMPModeloIntegracao& smp) const;
    RetornoBuscaSMP BuscaSMP(int token, const BuscaSMPModeloIntegracao& busca) const;
    RetornoCancelaSMP CancelaSMP(int token, const CancelaSMPModeloIntegracao& cancela) const;
    // The request envelope of InsereSMP, as sent.
    static std::string envelopeInsereSMP(int token, const SMPModeloIntegracao& smp);

    const std::string& endereco() const { return endereco_; }

private:
    net::soap::Reply chama(const std::string& operacao, const std::string& envelope) const;
    std::string endereco_;
};

// A client of ISMP: an empty address gives the default one (with "?wsdl" when the service
// description is asked for, whose port then gives the address).
ISMP GetISMP(bool useWSDL = false, const std::string& addr = {});

} // namespace apisul
