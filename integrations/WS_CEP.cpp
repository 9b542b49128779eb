#include "integrations/WS_CEP.h"

#include <chrono>

#include "platform/files/Settings.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace integrations {

namespace {

std::string servidorCep() {
    std::string s = rtl::trim(files::installationSetting("BRENVO_CEP_SERVIDOR", "CepServidor"));
    while (!s.empty() && s.back() == '/') s.pop_back();
    if (s.empty())
        throw rtl::Exception("O endereço do serviço de CEP não está configurado (configuração \"CepServidor\" da "
                             "instalação).");
    return s;
}

// The array of a reply: its items, each with the six members of a postal code.
std::vector<CepStruct> lista(const net::soap::Reply& r) {
    std::vector<CepStruct> out;
    pugi::xml_node arr = net::soap::dereference(r.result("return"));
    for (pugi::xml_node item : net::soap::elements(arr)) {
        pugi::xml_node e = net::soap::dereference(item);
        auto campo = [&](const char* nome) { return net::soap::text(net::soap::childIgnoreCase(e, nome)); };
        out.push_back({campo("cod_munic"), campo("cep"), campo("endereco"), campo("uf"), campo("nome_munic"),
                       campo("bairro")});
    }
    return out;
}

class Servico : public IVQZCep {
public:
    Servico(std::string url, bool wsdl) : url_(std::move(url)), wsdl_(wsdl) {}

    std::vector<CepStruct> ConsultaCep(const std::string& pHashAut, const std::string& cep,
                                       const std::string& pInfo) override {
        return chama("ConsultaCep", {{"pHashAut", "string", pHashAut}, {"cep", "string", cep}, {"pInfo", "string", pInfo}});
    }
    std::vector<CepStruct> ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                            const std::string& bairro, const std::string& nome_munic,
                                            const std::string& uf, int limit, const std::string& pInfo) override {
        return chama("ConsultaEndereco", {{"pHashAut", "string", pHashAut},
                                          {"endereco", "string", endereco},
                                          {"bairro", "string", bairro},
                                          {"nome_munic", "string", nome_munic},
                                          {"uf", "string", uf},
                                          {"limit", "int", std::to_string(limit)},
                                          {"pInfo", "string", pInfo}});
    }

private:
    struct Argumento {
        const char* nome;
        const char* tipo;
        std::string valor;
    };
    std::vector<CepStruct> chama(const std::string& operacao, const std::vector<Argumento>& argumentos) {
        net::soap::Client cliente("CEP", url_);
        cliente.settings.connectTimeout = std::chrono::seconds(15);
        cliente.settings.timeout = std::chrono::seconds(60);
        std::string acao = net::soap::soapAction(std::string(kCepNamespace) + "#%operationName%", operacao);
        if (wsdl_) {
            net::soap::WsdlBinding b = cliente.bindWsdl(url_, "IVQZCepservice", "IVQZCepPort", operacao);
            if (!b.soapAction.empty()) acao = b.soapAction;
        }
        net::soap::Envelope envelope(net::soap::Style::RpcEncoded);
        pugi::xml_node op = envelope.operation(operacao, kCepNamespace);
        for (const Argumento& a : argumentos) net::soap::addTyped(op, a.nome, a.tipo, a.valor);
        return lista(cliente.call(envelope, acao));
    }

    std::string url_;
    bool wsdl_;
};

} // namespace

std::shared_ptr<IVQZCep> GetIVQZCep(bool useWSDL, const std::string& addr) {
    std::string endereco = addr;
    if (endereco.empty()) endereco = servidorCep() + (useWSDL ? kCepCaminhoWsdl : kCepCaminho);
    return std::make_shared<Servico>(endereco, useWSDL);
}

std::string CepHashAut() { return files::installationSetting("BRENVO_CEP_HASH", "CepHashAut"); }
std::string CepInfo() { return files::installationSetting("BRENVO_CEP_INFO", "CepInfo"); }

} // namespace integrations
