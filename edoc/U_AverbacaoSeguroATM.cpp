#include "edoc/U_AverbacaoSeguroATM.h"

#include "platform/files/Settings.h"
#include "platform/rtl/Exceptions.h"

namespace edoc {

namespace {

class ATMWebSvr : public ATMWebSvrPortType {
public:
    ATMWebSvr(std::unique_ptr<net::soap::Client> proprio, net::soap::Client* transporte)
        : proprio_(std::move(proprio)), cliente_(transporte ? transporte : proprio_.get()) {
        cliente_->encoding = kATMEncoding;
    }

    std::string averbaCTe(const std::string& u, const std::string& s, const std::string& c, const std::string& x) override {
        return chama("averbaCTe", {{"usuario", u}, {"senha", s}, {"codatm", c}, {"xmlCTe", x}});
    }
    std::string averbaCTe20(const std::string& u, const std::string& s, const std::string& c, const std::string& x) override {
        return chama("averbaCTe20", {{"usuario", u}, {"senha", s}, {"codatm", c}, {"xmlCTe", x}});
    }
    std::string averbaNFe(const std::string& u, const std::string& s, const std::string& c, const std::string& x) override {
        return chama("averbaNFe", {{"usuario", u}, {"senha", s}, {"codatm", c}, {"xmlNFe", x}});
    }
    std::string averbaNFe20(const std::string& u, const std::string& s, const std::string& c, const std::string& x) override {
        return chama("averbaNFe20", {{"usuario", u}, {"senha", s}, {"codatm", c}, {"xmlNFe", x}});
    }
    std::string averbaATM(const std::string& u, const std::string& s, const std::string& c,
                          const std::vector<std::pair<std::string, std::string>>& campos) override {
        std::vector<std::pair<std::string, std::string>> p = {{"usuario", u}, {"senha", s}, {"codatm", c}};
        p.insert(p.end(), campos.begin(), campos.end());
        return chama("averbaATM", p);
    }
    std::string listaErros(const std::string& u, const std::string& s, const std::string& c) override {
        return chama("listaErros", {{"usuario", u}, {"senha", s}, {"codatm", c}});
    }
    std::string AddBackMail(const std::string& u, const std::string& s, const std::string& c, const std::string& aplicacao,
                            const std::string& assunto, const std::string& remetentes, const std::string& destinatarios,
                            const std::string& corpo, const std::string& chave, const std::string& chaveresp) override {
        return chama("AddBackMail", {{"usuario", u},
                                     {"senha", s},
                                     {"codatm", c},
                                     {"aplicacao", aplicacao},
                                     {"assunto", assunto},
                                     {"remetentes", remetentes},
                                     {"destinatarios", destinatarios},
                                     {"corpo", corpo},
                                     {"chave", chave},
                                     {"chaveresp", chaveresp}});
    }

private:
    std::string chama(const std::string& operacao, const std::vector<std::pair<std::string, std::string>>& parametros) {
        net::soap::Envelope env(net::soap::Style::RpcEncoded);
        pugi::xml_node op = env.operation(operacao, kATMNamespace);
        for (const auto& [nome, valor] : parametros) net::soap::addTyped(op, nome, "string", valor);
        net::soap::Reply r = cliente_->call(env, net::soap::soapAction(kATMSoapAction, operacao));
        return net::soap::text(r.result("return"));
    }

    std::unique_ptr<net::soap::Client> proprio_;
    net::soap::Client* cliente_;
};

} // namespace

std::string enderecoServicoAverbacao() {
    files::Settings s;
    return s.readString("Software\\Varquel\\Brenvo", "AverbacaoSeguroEndereco");
}

std::unique_ptr<ATMWebSvrPortType> GetATMWebSvrPortType(bool usarWSDL, const std::string& endereco,
                                                        net::soap::Client* transporte) {
    // A given address is the endpoint (or the service description) itself; an empty one is
    // the default path at the insurer's host.
    std::string url = endereco;
    if (url.empty()) {
        std::string base = enderecoServicoAverbacao();
        while (!base.empty() && base.back() == '/') base.pop_back();
        if (base.empty() && !transporte)
            throw rtl::Exception("O endereço do serviço de averbação de seguro não está configurado.");
        if (!base.empty()) url = base + (usarWSDL ? "/index.soap?wsdl/averbaCTeRequest" : "/index.soap");
    }
    std::unique_ptr<net::soap::Client> proprio;
    net::soap::Client* cliente = transporte;
    if (!cliente) {
        proprio = std::make_unique<net::soap::Client>("ATMWebSvr", usarWSDL ? std::string() : url);
        cliente = proprio.get();
    }
    if (usarWSDL) cliente->bindWsdl(url, "ATMWebSvr", "ATMWebSvrPort", "averbaCTe20");
    else if (!url.empty()) cliente->url = url;
    return std::make_unique<ATMWebSvr>(std::move(proprio), cliente);
}

} // namespace edoc
