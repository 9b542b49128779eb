#include "integrations/WSIntegracaoRavex.h"

#include "platform/net/Soap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TimeZone.h"

namespace integrations {

namespace {

// Writes the contract types as the service reads them (document/literal).
class Escritor {
public:
    explicit Escritor(pugi::xml_node no) : no_(no) {}

    void texto(const char* nome, const Texto& v) {
        if (v) net::soap::addText(no_, nome, kRavexNamespace, *v);
    }
    void decimal(const char* nome, double v) { net::soap::addText(no_, nome, kRavexNamespace, net::soap::formatDouble(v)); }
    void decimal(const char* nome, const Decimal& v) {
        if (v) decimal(nome, *v);
        else net::soap::addNil(no_, nome, kRavexNamespace);
    }
    void dataHora(const char* nome, rtl::DateTime v) {
        rtl::FormatSettings fs = rtl::brazilianFormatSettings();
        net::soap::addText(no_, nome, kRavexNamespace,
                           rtl::formatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'", rtl::utcOf(v), fs));
    }
    void dataHora(const char* nome, const DataHora& v) {
        if (v) dataHora(nome, *v);
        else net::soap::addNil(no_, nome, kRavexNamespace);
    }
    void inteiro(const char* nome, long long v) { net::soap::addText(no_, nome, kRavexNamespace, std::to_string(v)); }
    void logico(const char* nome, bool v) { net::soap::addText(no_, nome, kRavexNamespace, v ? "true" : "false"); }
    template <class T> void lista(const char* nome, const char* membro, const std::optional<std::vector<T>>& v) {
        if (!v) return;
        pugi::xml_node l = net::soap::addElement(no_, nome, kRavexNamespace);
        for (const T& x : *v) {
            Escritor e(net::soap::addElement(l, membro, kRavexNamespace));
            campos(e, x);
        }
    }

private:
    pugi::xml_node no_;
};

net::soap::Envelope envelopeViagem(const std::string& Login, const std::string& Senha, const Viagem& viagem) {
    net::soap::Envelope env;
    pugi::xml_node op = env.operation("ImportarViagem", kRavexNamespace);
    net::soap::addText(op, "Login", kRavexNamespace, Login);
    net::soap::addText(op, "Senha", kRavexNamespace, Senha);
    Escritor e(net::soap::addElement(op, "Viagem", kRavexNamespace));
    campos(e, viagem);
    return env;
}

Retorno leRetorno(const net::soap::Reply& r, const std::string& operacao) {
    pugi::xml_node res = r.result(operacao + "Result");
    if (!res) res = r.response();
    pugi::xml_node id = net::soap::child(res, "Id");
    Retorno out;
    if (id) {
        try {
            out.Id = std::stoi(net::soap::text(id));
        } catch (const std::exception&) {
            throw rtl::Exception("Resposta do serviço de monitoramento com identificador inválido: \"" +
                                 net::soap::text(id) + "\".");
        }
    }
    if (pugi::xml_node m = net::soap::child(res, "Mensagem")) out.Mensagem = net::soap::text(m);
    if (pugi::xml_node i = net::soap::child(res, "Identificador")) out.Identificador = net::soap::text(i);
    return out;
}

class Servico : public SiviraFullWebServiceSoap {
public:
    Servico(std::string url, bool wsdl) : url_(std::move(url)), wsdl_(wsdl) {}

    Retorno ImportarViagem(const std::string& Login, const std::string& Senha, const Viagem& viagem) override {
        return chama("ImportarViagem", envelopeViagem(Login, Senha, viagem));
    }
    Retorno CancelarViagem(const std::string& Login, const std::string& Senha, int IdViagem,
                           const std::string& Identificador, const std::string& Cnpj,
                           const std::string& Anomalia) override {
        net::soap::Envelope env;
        pugi::xml_node op = env.operation("CancelarViagem", kRavexNamespace);
        net::soap::addText(op, "Login", kRavexNamespace, Login);
        net::soap::addText(op, "Senha", kRavexNamespace, Senha);
        net::soap::addText(op, "IdViagem", kRavexNamespace, std::to_string(IdViagem));
        net::soap::addText(op, "Identificador", kRavexNamespace, Identificador);
        net::soap::addText(op, "Cnpj", kRavexNamespace, Cnpj);
        net::soap::addText(op, "Anomalia", kRavexNamespace, Anomalia);
        return chama("CancelarViagem", env);
    }

private:
    Retorno chama(const std::string& operacao, const net::soap::Envelope& env) {
        net::soap::Client cliente("Monitoramento de Entrega", url_);
        std::string acao = std::string(kRavexNamespace) + "/" + operacao;
        if (wsdl_) {
            net::soap::WsdlBinding b =
                cliente.bindWsdl(url_, "SiviraFullWebService", "SiviraFullWebServiceSoap12", operacao);
            if (!b.soapAction.empty()) acao = b.soapAction;
        }
        return leRetorno(cliente.call(env, acao), operacao);
    }

    std::string url_;
    bool wsdl_;
};

} // namespace

std::shared_ptr<SiviraFullWebServiceSoap> CriaServicoMonitoramento(bool useWSDL, const std::string& addr) {
    std::string endereco = addr;
    if (endereco.empty()) endereco = std::string(kRavexNamespace) + (useWSDL ? "?WSDL" : "");
    return std::make_shared<Servico>(endereco, useWSDL);
}

} // namespace integrations
