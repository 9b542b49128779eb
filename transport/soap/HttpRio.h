#pragma once
// The HTTP transport of the transport-platform services: endpoint or service
// description, outbound headers, hooks on the request and reply text, and the
// call of one operation (request written, posted, reply read).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/net/Http.h"
#include "platform/net/Soap.h"
#include "transport/soap/Remotable.h"

namespace transport::soap {

// One service of the platform as it is registered.
struct ServiceInfo {
    const char* interfaceName;   // "ICargas"
    const char* guid;            // interface identifier
    const char* file;            // "Cargas.svc"
    const char* wsdlService;     // "Cargas"
    const char* wsdlPort;        // "BasicHttpBinding_ICargas"
    const Ns* ns = nullptr;      // the operations' namespace; null: WCF's default (tempuri)
    // The SOAP action with {ns}, {if} and {op} replaced; null: "{ns}{if}/{op}".
    const char* action = nullptr;
    const char* defaultUrl = nullptr;   // the service's own address; null: the platform's
};

// How an operation is registered: its parameters in wire order and its result.
struct ParamInfo {
    const char* name;
    const char* type;       // "int", "string", "StreamBody", or the XML name of a contract, enumeration or array type
    const Ns* ns;           // namespace of a contract, enumeration, array or byte-stream parameter; else null
    const char* itemName;   // item element of an array parameter; else null
};

struct OperationInfo {
    const char* name;
    const char* resultName;        // the operation's name followed by "Result"
    const ContractType* (*result)();
    std::vector<ParamInfo> params;
};

void registerInterface(const ServiceInfo& info);
bool isInterfaceRegistered(const char* guid);

// The base address (scheme and host) of the platform's server: the one set here, else the
// installation's setting MultiCTeServidor; no built-in value.
void setBaseAddress(const std::string& address);
std::string baseAddress();

// An element of the SOAP header of a request.
class SoapHeader {
public:
    virtual ~SoapHeader() = default;
    virtual void write(pugi::xml_node header) const = 0;
};

// "SOAP-ENV:<name>" holding a text.
class TextHeader : public SoapHeader {
public:
    TextHeader(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    void write(pugi::xml_node header) const override;

private:
    std::string name_, text_;
};

class HttpRio {
public:
    HttpRio() = default;
    HttpRio(const HttpRio&) = delete;
    HttpRio& operator=(const HttpRio&) = delete;

    std::string URL;             // endpoint
    std::string WSDLLocation;    // service description, used when URL is empty
    std::string Service;         // WSDL service
    std::string Port;            // WSDL port

    net::Request httpSettings;           // time-outs, TLS, proxy, authentication, extra headers
    bool plainXmlContentType = false;    // "text/xml" without the charset parameter
    bool soap12Envelope = false;         // converter option; the factories turn it off
    bool soap12Http = false;             // SOAP 1.2 content type and action

    std::vector<std::shared_ptr<SoapHeader>> outboundHeaders;
    std::vector<std::string> inboundHeaders;   // the reply's header elements as XML text

    std::function<void(const std::string& methodName, std::string& request)> onBeforeExecute;
    std::function<void(const std::string& methodName, std::string& response)> onAfterExecute;

    // The interface this transport serves; empty until a factory bound it.
    const std::string& boundInterface() const { return bound_; }
    // Serves info's interface; fails when the interface is not registered or
    // the transport already serves another one.
    void bind(const ServiceInfo& info);

    // Writes the request for one operation, posts it and parses the reply.
    // Raises net errors, SoapError, net::SoapFault or rtl::ConvertError.
    net::soap::Reply invoke(const std::string& operation, const pugi::xml_document& request);

private:
    void readServiceDescription();
    // The reply envelope; its header elements go to inboundHeaders, also when it holds a fault.
    net::soap::Reply parseReply(const std::string& reply);
    std::string soapAction(const std::string& operation);

    std::string bound_;
    const ServiceInfo* info_ = nullptr;
    std::string wsdlRead_;                       // location, service and port last read
    std::string wsdlEndpoint_;
    std::map<std::string, std::string> wsdlActions_;
};

// One operation call: the request document with its wrapper element.
class Call {
public:
    // The operation's element and its parameters in ns (WCF's default namespace unless given).
    Call(HttpRio& rio, const char* operation, const Ns& ns = serviceNs());
    Writer& params() { return params_; }

    // Posts the request and reads the result element named resultName
    // (letter case ignored); null when the reply has none.
    template <class R>
    std::unique_ptr<R> invoke(const char* resultName) {
        std::unique_ptr<Remotable> r = invokeRaw(resultName, R::staticType());
        return std::unique_ptr<R>(static_cast<R*>(r.release()));
    }
    std::unique_ptr<Remotable> invokeRaw(const char* resultName, const ContractType& type);
    // A result that is a list of contracts: the items of the result element.
    template <class R>
    std::vector<std::unique_ptr<R>> invokeArray(const char* resultName) {
        std::vector<std::unique_ptr<R>> out;
        net::soap::Reply reply = post();   // holds the document the result lies in
        pugi::xml_node result = reply.result(resultName);
        for (pugi::xml_node c = result.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                out.push_back(std::unique_ptr<R>(static_cast<R*>(readContract(c, R::staticType()).release())));
        return out;
    }
    // An operation without a result: posted, the reply checked for faults.
    void invokeNone() { post(); }

    const pugi::xml_document& document() const { return doc_; }

private:
    net::soap::Reply post();
    HttpRio& rio_;
    std::string operation_;
    pugi::xml_document doc_;
    WriteContext ctx_;
    Writer params_;
};

// The request envelope of operation with its wrapper, before parameters.
pugi::xml_node buildEnvelope(pugi::xml_document& doc, const HttpRio& rio, const char* operation,
                             const Ns& ns = serviceNs());
std::string requestText(const pugi::xml_document& doc);

// Reads element e as a contract of type declared (or a registered derived type).
std::unique_ptr<Remotable> readContract(pugi::xml_node e, const ContractType& declared);

// The factories' common steps: default address, transport creation, binding.
struct Binding {
    HttpRio* rio = nullptr;
    std::unique_ptr<HttpRio> owned;
};
Binding bindService(const ServiceInfo& info, bool useWSDL, const std::string& address, HttpRio* httpRio);

} // namespace transport::soap
