/*
 * Reaches the route service over SOAP and reads the installation settings it depends on.
 * GetVisiLog_Rotas_PRO_WSSoap settles address and timeouts in a THTTPRIO and gives it to a
 * Servico, whose operations name their arguments and leave the envelope, the call and the reading
 * of the result to chama. The THTTPRIO is shared and not copied, so a change the caller makes to
 * it later applies from the next call on. A setting that is needed and missing raises an
 * rtl::Exception.
 */
#include "routing/U_RoterizacaoVisilogWS.h"

#include <chrono>
#include <utility>
#include <vector>

#include "platform/files/Settings.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace routing {

namespace {

std::string servidorVisilog() {
    // Trailing slashes come off because kVisilogCaminho starts with one: "host/" becomes "host",
    // and the joined address has a single slash there. A value made of slashes alone ends up empty
    // and is refused like a missing one.
    std::string s = rtl::trim(files::installationSetting("BRENVO_VISILOG_SERVIDOR", "VisilogServidor"));
    while (!s.empty() && s.back() == '/') s.pop_back();
    if (s.empty())
        throw rtl::Exception("O endereço do servidor Visilog não está configurado (configuração \"VisilogServidor\" "
                             "da instalação).");
    return s;
}

class Servico : public VisiLog_Rotas_PRO_WSSoap {
public:
    explicit Servico(std::shared_ptr<THTTPRIO> rio) : rio_(std::move(rio)) {}

    std::string getRotas(const std::string& SeacAut, const std::string& Lote, const std::string& status,
                         const std::string& codRota, const std::string& date) override {
        return chama("getRotas", {{"SeacAut", SeacAut}, {"Lote", Lote}, {"status", status}, {"codRota", codRota},
                                  {"date", date}});
    }
    std::string deletePedidosLote(const std::string& SeacAut, const std::string& Lote,
                                  const std::string& Justificativa) override {
        return chama("deletePedidosLote", {{"SeacAut", SeacAut}, {"Lote", Lote}, {"Justificativa", Justificativa}});
    }
    std::string getRotasPer(const std::string& SeacAut, const std::string& Lote, const std::string& status,
                            const std::string& codRota, const std::string& dateI, const std::string& dateF) override {
        return chama("getRotasPer", {{"SeacAut", SeacAut}, {"Lote", Lote}, {"status", status}, {"codRota", codRota},
                                     {"dateI", dateI}, {"dateF", dateF}});
    }

private:
    // Document style: the operation's element and its arguments in the service's namespace;
    // the action is the namespace followed by the operation's name.
    std::string chama(const std::string& operacao, const std::vector<std::pair<const char*, std::string>>& argumentos) {
        net::soap::Client cliente("Visilog", rio_->URL);
        cliente.settings = rio_->httpSettings;
        std::string acao = std::string(kVisilogNamespace) + operacao;
        // An empty URL marks the use of the service description, since GetVisiLog_Rotas_PRO_WSSoap
        // clears it in that mode. The action composed above then stands only if the description
        // gives none.
        if (rio_->URL.empty()) {
            net::soap::WsdlBinding b = cliente.bindWsdl(rio_->WSDLLocation, rio_->Service, rio_->Port, operacao);
            if (!b.soapAction.empty()) acao = b.soapAction;
        }
        net::soap::Envelope envelope(net::soap::Style::Document);
        pugi::xml_node op = envelope.operation(operacao, kVisilogNamespace);
        for (const auto& [nome, valor] : argumentos) net::soap::addText(op, nome, kVisilogNamespace, valor);
        net::soap::Reply resposta = cliente.call(envelope, acao);
        // The result element carries the operation's name plus "Result", so getRotasPer is read
        // from getRotasPerResult.
        return net::soap::text(resposta.result(operacao + "Result"));
    }

    std::shared_ptr<THTTPRIO> rio_;
};

} // namespace

std::shared_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(bool useWSDL, const std::string& addr,
                                                                      std::shared_ptr<THTTPRIO> httpRio) {
    std::string endereco = addr;
    if (endereco.empty()) {
        endereco = servidorVisilog() + kVisilogCaminho;
        if (useWSDL) endereco += "?wsdl";
    }
    std::shared_ptr<THTTPRIO> rio = httpRio ? std::move(httpRio) : std::make_shared<THTTPRIO>();
    if (useWSDL) {
        // Cleared because an interface handed in by the caller may still hold an endpoint, and
        // chama would then use that and never look at WSDLLocation.
        rio->URL.clear();
        rio->WSDLLocation = endereco;
        rio->Service = kVisilogServico;
        rio->Port = kVisilogPorta;
    } else {
        rio->URL = endereco;
    }
    // A zero timeout counts as not set; other values the caller put in are kept.
    if (rio->httpSettings.connectTimeout.count() == 0) rio->httpSettings.connectTimeout = std::chrono::seconds(15);
    if (rio->httpSettings.timeout.count() == 0) rio->httpSettings.timeout = std::chrono::seconds(120);
    return std::make_shared<Servico>(rio);
}

long VisilogConta() {
    std::string t = rtl::trim(files::installationSetting("BRENVO_VISILOG_CONTA", "VisilogConta"));
    std::int64_t conta = 0;
    // Text that is not a whole number and negative numbers are refused along with an empty
    // setting; 0 is accepted.
    if (t.empty() || !rtl::tryStrToInt64(t, conta) || conta < 0)
        throw rtl::Exception("A conta da instalação no serviço Visilog não está configurada (configuração "
                             "\"VisilogConta\" da instalação).");
    return long(conta);
}

std::string VisilogLocal() {
    std::string t = rtl::trim(files::installationSetting("BRENVO_VISILOG_LOCAL", "VisilogLocal"));
    if (t.empty())
        throw rtl::Exception("O local da instalação no serviço Visilog não está configurado (configuração "
                             "\"VisilogLocal\" da instalação).");
    return t;
}

} // namespace routing
