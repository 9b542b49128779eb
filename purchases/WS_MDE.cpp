#include "purchases/WS_MDE.h"

#include <utility>

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/net/Errors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "framework/routines/Verificacoes.h"
#include "purchases/RegrasNotaEntrada.h"

namespace WS_MDE {

namespace {

namespace soap = net::soap;

std::string textoDe(const data::Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

int inteiro(pugi::xml_node n) {
    std::int64_t v = 0;
    return rtl::tryStrToInt64(rtl::trim(soap::text(n)), v) ? int(v) : 0;
}

NFeStruct leNFe(pugi::xml_node e) {
    e = soap::dereference(e);
    NFeStruct n;
    auto t = [&e](const char* nome) { return soap::text(soap::childIgnoreCase(e, nome)); };
    n.chave = t("chave");
    n.situacao = t("situacao");
    n.serie = t("serie");
    n.dtautorizacao = t("dtautorizacao");
    n.dtemissao = t("dtemissao");
    n.dtcancelamento = t("dtcancelamento");
    n.docdestinatario = t("docdestinatario");
    n.nomedestinatario = t("nomedestinatario");
    n.cnpj = t("cnpj");
    n.nnf = inteiro(soap::childIgnoreCase(e, "nnf"));
    n.codnf = inteiro(soap::childIgnoreCase(e, "codnf"));
    n.xmldestinatario = t("xmldestinatario");
    n.eventos = inteiro(soap::childIgnoreCase(e, "eventos"));
    n.email = t("email");
    return n;
}

// IVQZ over RPC/encoded SOAP 1.1.
class IVQZSoap : public IVQZ {
public:
    IVQZSoap(soap::Client* rio, std::unique_ptr<soap::Client> proprio) : rio_(rio), proprio_(std::move(proprio)) {}

    struct Chamada {
        soap::Envelope env{soap::Style::RpcEncoded};
        pugi::xml_node op;
        explicit Chamada(const char* nome) { op = env.operation(nome, kInterfaceNamespace); }
        Chamada& texto(const char* nome, const std::string& v) {
            soap::addTyped(op, nome, "string", v);
            return *this;
        }
        Chamada& inteiro(const char* nome, int v) {
            soap::addTyped(op, nome, "int", std::to_string(v));
            return *this;
        }
        Chamada& variante(const char* nome, const data::Value& v) {
            if (v.isNull()) soap::setNil(soap::addTyped(op, nome, "anyType", ""));
            else soap::addTyped(op, nome, "string", textoDe(v));
            return *this;
        }
    };

    soap::Reply envia(const char* operacao, const Chamada& c) {
        return rio_->call(c.env, soap::soapAction(kSoapAction, operacao));
    }
    static data::Value variante(pugi::xml_node n) {
        if (!n || soap::isNil(n)) return data::Value();
        return data::Value(soap::text(n));
    }
    static void devolve(const soap::Reply& r, const char* nome, data::Value& v) {
        if (pugi::xml_node n = soap::childIgnoreCase(r.response(), nome)) v = variante(n);
    }
    static void devolve(const soap::Reply& r, const char* nome, int& v) {
        if (pugi::xml_node n = soap::childIgnoreCase(r.response(), nome)) v = inteiro(n);
    }

    data::Value AS_ApplyUpdates(const std::string& ProviderName, const data::Value& Delta, int MaxErrors,
                                data::Value& OwnerData, int& ErrorCount) override {
        Chamada c("AS_ApplyUpdates");
        c.texto("ProviderName", ProviderName).variante("Delta", Delta).inteiro("MaxErrors", MaxErrors);
        c.variante("OwnerData", OwnerData);
        soap::Reply r = envia("AS_ApplyUpdates", c);
        devolve(r, "OwnerData", OwnerData);
        devolve(r, "ErrorCount", ErrorCount);
        return variante(r.result("return"));
    }
    data::Value AS_GetRecords(const std::string& ProviderName, int Count, int Options, const std::string& CommandText,
                              data::Value& Params, data::Value& OwnerData, int& RecsOut) override {
        Chamada c("AS_GetRecords");
        c.texto("ProviderName", ProviderName).inteiro("Count", Count).inteiro("Options", Options);
        c.texto("CommandText", CommandText).variante("Params", Params).variante("OwnerData", OwnerData);
        soap::Reply r = envia("AS_GetRecords", c);
        devolve(r, "Params", Params);
        devolve(r, "OwnerData", OwnerData);
        devolve(r, "RecsOut", RecsOut);
        return variante(r.result("return"));
    }
    data::Value AS_DataRequest(const std::string& ProviderName, const data::Value& Data) override {
        Chamada c("AS_DataRequest");
        c.texto("ProviderName", ProviderName).variante("Data", Data);
        return variante(envia("AS_DataRequest", c).result("return"));
    }
    data::Value AS_GetProviderNames() override {
        Chamada c("AS_GetProviderNames");
        return variante(envia("AS_GetProviderNames", c).result("return"));
    }
    data::Value AS_GetParams(const std::string& ProviderName, data::Value& OwnerData) override {
        Chamada c("AS_GetParams");
        c.texto("ProviderName", ProviderName).variante("OwnerData", OwnerData);
        soap::Reply r = envia("AS_GetParams", c);
        devolve(r, "OwnerData", OwnerData);
        return variante(r.result("return"));
    }
    data::Value AS_RowRequest(const std::string& ProviderName, const data::Value& Row, int RequestType,
                              data::Value& OwnerData) override {
        Chamada c("AS_RowRequest");
        c.texto("ProviderName", ProviderName).variante("Row", Row).inteiro("RequestType", RequestType);
        c.variante("OwnerData", OwnerData);
        soap::Reply r = envia("AS_RowRequest", c);
        devolve(r, "OwnerData", OwnerData);
        return variante(r.result("return"));
    }
    void AS_Execute(const std::string& ProviderName, const std::string& CommandText, data::Value& Params,
                    data::Value& OwnerData) override {
        Chamada c("AS_Execute");
        c.texto("ProviderName", ProviderName).texto("CommandText", CommandText).variante("Params", Params);
        c.variante("OwnerData", OwnerData);
        soap::Reply r = envia("AS_Execute", c);
        devolve(r, "Params", Params);
        devolve(r, "OwnerData", OwnerData);
    }
    std::uint8_t XmlArmazenado(const std::string& grupo, const std::string& chave) override {
        Chamada c("XmlArmazenado");
        c.texto("grupo", grupo).texto("chave", chave);
        return std::uint8_t(inteiro(envia("XmlArmazenado", c).result("return")));
    }
    NFeStructArray ConsultaNotasDestinadas(const std::string& grupo, const std::string& cnpj,
                                           const std::string& datainicial, const std::string& datafinal, int limit,
                                           const std::string& customwhere) override {
        Chamada c("ConsultaNotasDestinadas");
        c.texto("grupo", grupo).texto("cnpj", cnpj).texto("datainicial", datainicial).texto("datafinal", datafinal);
        c.inteiro("limit", limit).texto("customwhere", customwhere);
        soap::Reply r = envia("ConsultaNotasDestinadas", c);
        NFeStructArray lista;
        pugi::xml_node arr = soap::dereference(r.result("return"));
        if (!arr) return lista;
        for (pugi::xml_node item : soap::elements(arr)) lista.push_back(leNFe(item));
        return lista;
    }

private:
    soap::Client* rio_;
    std::unique_ptr<soap::Client> proprio_;
};

} // namespace

std::shared_ptr<IVQZ> GetIVQZ(bool UseWSDL, const std::string& Addr, net::soap::Client* HTTPRIO) {
    std::string endereco = Addr;
    if (endereco.empty()) {
        std::string servidor = rtl::trim(textoDe(U_KALDO::ConfigValue("SERVIDOR_XML_DOCUMENTOS")));
        if (servidor.empty())
            throw rtl::Exception("O endereço do servidor de documentos XML não foi configurado.");
        if (!rtl::sameText(servidor.substr(0, 4), "http")) servidor = "http://" + servidor;
        while (!servidor.empty() && servidor.back() == '/') servidor.pop_back();
        endereco = servidor + (UseWSDL ? "/XmlDbWS.dll/wsdl/IVQZ" : "/XmlDbWS.dll/soap/IVQZ");
    }
    std::unique_ptr<net::soap::Client> proprio;
    if (!HTTPRIO) {
        proprio = std::make_unique<net::soap::Client>("IVQZ", std::string());
        HTTPRIO = proprio.get();
    }
    if (UseWSDL) HTTPRIO->bindWsdl(endereco, "IVQZservice", "IVQZPort", "ConsultaNotasDestinadas");
    else HTTPRIO->url = endereco;
    return std::make_shared<IVQZSoap>(HTTPRIO, std::move(proprio));
}

std::optional<std::vector<std::string>> SituacaoNFe(IVQZ& ws, const std::string& grupo, const std::string& cnpj,
                                                    const std::string& chave, std::optional<rtl::DateTime> emissao,
                                                    rtl::DateTime entrada) {
    if (!U_KALDO::ChaveAcessoValida(chave))
        throw rtl::Exception("Chave de acesso inválida (" + chave + "): a consulta não foi enviada.");
    rtl::DateTime inicio = emissao && entrada.value != 0 ? *emissao : rtl::DateTime(entrada.value - 15);
    auto data = [](rtl::DateTime d) { return rtl::formatDateTime("dd/mm/yyyy", d); };
    NFeStructArray notas =
        ws.ConsultaNotasDestinadas(grupo, cnpj, data(inicio), data(entrada), 50, " chave like '" + chave + "'");
    if (notas.empty()) return std::nullopt;
    std::vector<std::string> situacoes;
    for (const NFeStruct& n : notas)
        if (rtl::trim(n.chave) == rtl::trim(chave)) situacoes.push_back(n.situacao);   // the service may pad its key
    return situacoes;
}

} // namespace WS_MDE
