#pragma once
// A stand-in for a point of sale's SAT manager on 127.0.0.1: the manager's HTTP API under
// "/ManagerAPIWeb/nfce/" as the CF-e SAT client uses it (send, offline consult, cancel,
// print), in front of a SAT device reached through DispositivoSAT, the functions of the
// device's library. Tests use FakeDispositivoSAT; a real device plugs in by implementing
// DispositivoSAT over the maker's library (EnviarDadosVenda, CancelarUltimaVenda,
// ConsultarSAT exported in C), which a real SAT manager does for the point of sale.
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace edoc::testing {

// What a function of the SAT library answers: its status code ("06000" sale emitted,
// "07000" sale cancelled, others refused), the message, the CF-e key and number.
struct RetornoSAT {
    std::string codigo, mensagem, chave, numeroCFe, dataEmissao /* yyyymmdd */, horaEmissao /* hhmmss */;
};

class DispositivoSAT {
public:
    virtual ~DispositivoSAT() = default;
    virtual RetornoSAT EnviarDadosVenda(int numeroSessao, const std::string& codigoAtivacao,
                                        const std::string& dadosVenda) = 0;
    virtual RetornoSAT CancelarUltimaVenda(int numeroSessao, const std::string& codigoAtivacao, const std::string& chave,
                                           const std::string& dadosCancelamento) = 0;
    virtual RetornoSAT ConsultarSAT(int numeroSessao) = 0;
};

// A device in memory: numbers and signs every sale, cancels any sale it signed; the next
// answers can be scripted (a refusal code, a device out of service).
class FakeDispositivoSAT : public DispositivoSAT {
public:
    explicit FakeDispositivoSAT(std::string cnpjEmitente = "11222333000181", std::string dataHora = "20240612103000");
    RetornoSAT EnviarDadosVenda(int numeroSessao, const std::string& codigoAtivacao, const std::string& dadosVenda) override;
    RetornoSAT CancelarUltimaVenda(int numeroSessao, const std::string& codigoAtivacao, const std::string& chave,
                                   const std::string& dadosCancelamento) override;
    RetornoSAT ConsultarSAT(int numeroSessao) override;
    // The next sale or cancellation answers this code and message instead.
    void proximaRecusa(std::string codigo, std::string mensagem);
    std::vector<std::string> vendas() const;

private:
    mutable std::mutex mutex_;
    std::string cnpj_, dataHora_;
    int numero_ = 0;
    std::deque<std::pair<std::string, std::string>> recusas_;
    std::vector<std::string> vendas_;
};

class SatStandin {
public:
    explicit SatStandin(DispositivoSAT& dispositivo, std::string delimitador = "|");
    SatStandin(const SatStandin&) = delete;
    SatStandin& operator=(const SatStandin&) = delete;

    int port() const { return server_.port(); }
    net::testing::StandinServer& servidor() { return server_; }

    // A coupon as the manager holds it (by its integration id).
    struct Cupom {
        std::string idIntegracao, chave, numero, situacao /* 06000, 07000 */, dataEmissao, horaEmissao, mensagem;
        std::vector<std::string> tx2;
    };
    std::vector<Cupom> cupons() const;
    // Writes the emission date with hyphens ("yyyy-mm-dd") in consult replies.
    void dataComHifens(bool sim);

private:
    using Reply = net::testing::Reply;
    Reply trata(const net::testing::RecordedRequest& req);

    mutable std::mutex mutex_;
    DispositivoSAT& dispositivo_;
    std::string d_;
    bool hifens_ = false;
    int sessao_ = 0;
    std::vector<Cupom> cupons_;
    net::testing::StandinServer server_;
};

} // namespace edoc::testing
