#pragma once
// The e-document manager as the purchase invoices reach it: HTTP basic authentication
// with the company's manager user and the headers "encode", "cnpj" and "grupo". The
// password goes only into the authentication header, never into a message.
#include <chrono>
#include <string>

#include "platform/net/Http.h"

class ConexaoEDoc {
public:
    void configura(const std::string& serverURL, const std::string& cnpj, const std::string& grupo,
                   const std::string& usuario, const std::string& senha);
    void limpa() { *this = ConexaoEDoc(); }
    bool configurada() const { return !serverURL_.empty(); }
    const std::string& serverURL() const { return serverURL_; }

    // POST of serverURL + `caminho` with the body "campo=valor", the value already encoded
    // by the caller (application/x-www-form-urlencoded); the reply's text. Transport
    // failures and error statuses raise net errors.
    std::string postFormulario(const std::string& caminho, const std::string& campo, const std::string& valor) const;
    // GET of serverURL + `caminho`: the reply's text (the supplier-document import's fetch).
    std::string busca(const std::string& caminho) const;
    // GET of serverURL + `caminho` into a file (the DANFE preview of the imports).
    void baixa(const std::string& caminho, const std::string& arquivo) const;

    std::chrono::milliseconds tempoConexao{std::chrono::seconds(10)};
    std::chrono::milliseconds tempoResposta{std::chrono::seconds(120)};

private:
    net::Request pedido(net::Method metodo, const std::string& caminho) const;
    std::string serverURL_, cnpj_, grupo_, usuario_, senha_;
};
