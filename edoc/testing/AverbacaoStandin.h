#pragma once
// A stand-in for the insurer's endorsement service (ATMWebSvr) on 127.0.0.1: it answers
// "averbaCTe20" in RPC style and ISO-8859-1 at "/index.soap", checks the login, and replies to
// each CT-e with a scripted result (endorsed with a protocol, a test answer, or an error).
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace edoc::testing {

class AverbacaoStandin {
public:
    AverbacaoStandin(std::string usuario, std::string senha, std::string codigoAtm);
    std::string endereco() const { return server_.url(); }
    net::testing::StandinServer& servidor() { return server_; }

    struct Resposta {
        enum Tipo { Averbado, Teste, Erro } tipo = Averbado;
        std::string codigoErro, descricao;   // errors ("001" carries a protocol)
        bool comData = true;                 // the reply's protocol has its date and hour
    };
    void proximaResposta(Resposta r);

    struct Pedido {
        std::string operacao, usuario, codatm, xml;
    };
    std::vector<Pedido> pedidos() const;

private:
    net::testing::Reply trata(const net::testing::RecordedRequest& req);

    mutable std::mutex mutex_;
    std::string usuario_, senha_, codigo_;
    std::deque<Resposta> respostas_;
    std::vector<Pedido> pedidos_;
    long long protocolo_ = 9900000000;
    net::testing::StandinServer server_;
};

} // namespace edoc::testing
