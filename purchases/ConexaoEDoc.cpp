/*
 * Sends the purchase invoices' requests to the e-document manager. The three public calls all
 * build their request through pedido(), which adds the address, headers, credentials and timeouts,
 * so configura() must run first. Each call then sets only its body or its download target and
 * sends it.
 */
#include "purchases/ConexaoEDoc.h"

#include "platform/rtl/Exceptions.h"

void ConexaoEDoc::configura(const std::string& serverURL, const std::string& cnpj, const std::string& grupo,
                            const std::string& usuario, const std::string& senha) {
    // The timeouts are not touched here, while limpa() returns them to their defaults along with
    // emptying the rest.
    serverURL_ = serverURL;
    cnpj_ = cnpj;
    grupo_ = grupo;
    usuario_ = usuario;
    senha_ = senha;
}

net::Request ConexaoEDoc::pedido(net::Method metodo, const std::string& caminho) const {
    // An empty address is what marks the connection as not configured, so the call stops before
    // any request is built.
    if (serverURL_.empty()) throw rtl::Exception("A conexão com o Manager eDoc não foi configurada.");
    net::Request r;
    r.method = metodo;
    // The two are joined as they are, so the slash between them has to come from one of the
    // callers' strings.
    r.url = serverURL_ + caminho;
    r.service = "Manager eDoc";
    r.headers = {{"encode", "true"}, {"cnpj", cnpj_}, {"grupo", grupo_}};
    r.user = usuario_;
    r.password = senha_;
    r.connectTimeout = tempoConexao;
    r.timeout = tempoResposta;
    return r;
}

std::string ConexaoEDoc::postFormulario(const std::string& caminho, const std::string& campo,
                                        const std::string& valor) const {
    net::Request r = pedido(net::Method::Post, caminho);
    r.body = campo + "=" + valor;
    r.contentType = "application/x-www-form-urlencoded";
    return net::send(r).body;
}

std::string ConexaoEDoc::busca(const std::string& caminho) const { return net::send(pedido(net::Method::Get, caminho)).body; }

void ConexaoEDoc::baixa(const std::string& caminho, const std::string& arquivo) const {
    net::Request r = pedido(net::Method::Get, caminho);
    r.downloadTo = arquivo;
    net::send(r);
}
