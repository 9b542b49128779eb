/*
 * Carries SOAP calls over HTTP, from choosing the address to handing back the parsed reply.
 * bindService ties a transport to one interface and sets either a direct URL or a service
 * description; a Call then builds the envelope, and its post() passes that to HttpRio::invoke,
 * which resolves the endpoint, sends the text and parses the answer. Envelope flags and outbound
 * headers are read when the Call is constructed, so they must be set after binding and before
 * that. Registered interfaces and the base address are shared by the whole process.
 */
#include "transport/soap/HttpRio.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "platform/files/Settings.h"
#include "platform/net/Errors.h"
#include "platform/rtl/Text.h"

namespace transport::soap {

namespace {

constexpr const char* kSoap11Ns = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12Ns = "http://www.w3.org/2003/05/soap-envelope";

// A function-local static is built on first use, so registering from another unit's static
// initialiser works too.
std::set<std::string>& interfaces() {
    static std::set<std::string> s;
    return s;
}

std::string& baseAddressSetting() {
    static std::string s;
    return s;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which
// accented bytes can be in a plain char.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// "wsdl:port" gives "port", and a name without a colon comes back whole. The result points into
// the argument and lives only as long as it does.
const char* localOf(const char* qname) {
    const char* c = std::strchr(qname, ':');
    return c ? c + 1 : qname;
}

// First element below root (any depth) with that local name and name attribute.
pugi::xml_node findNamed(pugi::xml_node root, const char* local, const std::string& name) {
    // Depth first in document order: an element is tested before its descendants, and the first
    // match wins.
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element)
            continue;
        if (std::strcmp(localOf(n.name()), local) == 0 && name == n.attribute("name").value())
            return n;
        if (auto found = findNamed(n, local, name))
            return found;
    }
    return {};
}

// Looks at direct children only, unlike findNamed, and gives an empty node when there is no match.
pugi::xml_node childLocal(pugi::xml_node parent, const char* local) {
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && std::strcmp(localOf(n.name()), local) == 0)
            return n;
    return {};
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

void registerAllInterfaces();   // generated

void registerInterface(const ServiceInfo& info) { interfaces().insert(info.guid); }

bool isInterfaceRegistered(const char* guid) {
    // The static initialiser runs the registration once, before the first lookup.
    static const bool done = (registerAllInterfaces(), true);
    (void)done;
    return interfaces().count(guid) != 0;
}

void setBaseAddress(const std::string& address) { baseAddressSetting() = address; }

// An address given to setBaseAddress wins over the installation setting, which is looked up on
// each call while none is set. Trailing slashes go, so "host/app//" becomes "host/app" and
// bindService can append its own. The result may be empty.
std::string baseAddress() {
    std::string a = baseAddressSetting();
    if (a.empty())
        a = rtl::trim(files::installationSetting("BRENVO_MULTICTE_SERVIDOR", "MultiCTeServidor"));
    while (!a.empty() && a.back() == '/')
        a.pop_back();
    return a;
}

// The SOAP-ENV prefix is declared by buildEnvelope on the root, so the header node must belong to
// such an envelope. Empty text leaves an empty element.
void TextHeader::write(pugi::xml_node header) const {
    pugi::xml_node e = header.append_child(("SOAP-ENV:" + name_).c_str());
    if (!text_.empty())
        e.append_child(pugi::node_pcdata).set_value(text_.c_str());
}

// --- transport -------------------------------------------------------------------

void HttpRio::bind(const ServiceInfo& info) {
    // Both checks come before any assignment, so a refused bind leaves the transport as it was.
    // Binding the same interface again is allowed, but it resets soap12Envelope. Only the address
    // of info is kept, so it must outlive the transport.
    if (!isInterfaceRegistered(info.guid))
        throw SoapError(std::string("Interface ") + info.interfaceName + " " + info.guid + " não registrada");
    if (!bound_.empty() && bound_ != info.interfaceName)
        throw SoapError(std::string("Interface não suportada: o transporte já atende ") + bound_ +
                        " e não pode atender " + info.interfaceName);
    bound_ = info.interfaceName;
    info_ = &info;
    soap12Envelope = false;
}

void HttpRio::readServiceDescription() {
    // Location, service and port together form the cache key; changing one of them makes the next
    // call fetch the description again.
    const std::string read = WSDLLocation + '\n' + Service + '\n' + Port;
    if (wsdlRead_ == read)
        return;
    net::Request r = httpSettings;
    r.method = net::Method::Get;
    r.url = WSDLLocation;
    r.service = bound_;
    net::Response response = net::send(r);
    pugi::xml_document doc;
    if (!doc.load_buffer(response.body.data(), response.body.size()))
        throw net::ReplyError(bound_, WSDLLocation, "A descrição do serviço não pôde ser lida");
    pugi::xml_node service = findNamed(doc, "service", Service);
    pugi::xml_node port = service ? findNamed(service, "port", Port) : pugi::xml_node();
    pugi::xml_node address = port ? childLocal(port, "address") : pugi::xml_node();
    // pugixml lets empty nodes be queried and returns "" for a missing attribute, so this one test
    // covers a missing service, port, address or location.
    if (!address || !*address.attribute("location").value())
        throw net::ReplyError(bound_, WSDLLocation,
                              "A descrição do serviço não tem a porta " + Port + " do serviço " + Service);
    wsdlEndpoint_ = address.attribute("location").value();
    wsdlActions_.clear();
    // The port refers to its binding by qualified name, such as "tns:Basic", while the binding
    // declares plain "Basic"; hence the prefix is cut.
    if (pugi::xml_node binding = findNamed(doc, "binding", localOf(port.attribute("binding").value()))) {
        for (pugi::xml_node op : binding.children()) {
            if (op.type() != pugi::node_element || std::strcmp(localOf(op.name()), "operation") != 0)
                continue;
            // The inner operation element is the SOAP extension that carries the action. An
            // operation without it stays out of the map, and soapAction builds its action instead.
            if (pugi::xml_node soapOp = childLocal(op, "operation"))
                wsdlActions_[op.attribute("name").value()] = soapOp.attribute("soapAction").value();
        }
    }
    // Set last, so a failed read is not taken for a cached one and the next call tries again.
    wsdlRead_ = read;
}

// Actions from the description count only while URL is empty, and invoke must have read the
// description first. Otherwise the service's template is filled in: "{ns}{if}/{op}" with "urn:x/",
// "ICarga" and "Envia" gives "urn:x/ICarga/Envia". Without a template, that same layout is used.
std::string HttpRio::soapAction(const std::string& operation) {
    if (URL.empty() && !WSDLLocation.empty()) {
        auto it = wsdlActions_.find(operation);
        if (it != wsdlActions_.end())
            return it->second;
    }
    if (!info_ || !info_->action)
        return std::string(info_ && info_->ns ? info_->ns->uri : std::string(kServiceNs)) + bound_ + "/" + operation;
    std::string out = info_->action;
    auto troca = [&out](const std::string& de, const std::string& para) {
        // The search resumes after the inserted text, so a replacement containing its own
        // placeholder cannot loop forever.
        for (auto p = out.find(de); p != std::string::npos; p = out.find(de, p + para.size()))
            out.replace(p, de.size(), para);
    };
    troca("{ns}", info_->ns ? info_->ns->uri : std::string(kServiceNs));
    troca("{if}", bound_);
    troca("{op}", operation);
    return out;
}

net::soap::Reply HttpRio::invoke(const std::string& operation, const pugi::xml_document& request) {
    std::string endpoint = URL;
    if (endpoint.empty() && !WSDLLocation.empty()) {
        readServiceDescription();
        endpoint = wsdlEndpoint_;
    }
    if (endpoint.empty())
        throw net::ConnectError(bound_, "", "Endereço do serviço não informado");

    // Serialised before the hook and moved into the request after it, so the hook must run first.
    std::string text = requestText(request);
    if (onBeforeExecute)
        onBeforeExecute(operation, text);

    std::string action = soapAction(operation);
    net::Request r = httpSettings;
    r.method = net::Method::Post;
    r.url = endpoint;
    r.service = bound_;
    r.body = std::move(text);
    r.errorFromStatus = 0;
    // SOAP 1.2 carries the action inside the content type, SOAP 1.1 in a header of its own. This
    // flag is separate from soap12Envelope, which picks the envelope namespace.
    if (soap12Http) {
        r.contentType = "application/soap+xml; charset=utf-8; action=\"" + action + "\"";
    } else {
        r.contentType = plainXmlContentType ? "text/xml" : "text/xml; charset=utf-8";
        r.headers.push_back({"SOAPAction", "\"" + action + "\""});
    }
    net::Response response = net::send(r);

    std::string reply = std::move(response.body);
    if (onAfterExecute)
        onAfterExecute(operation, reply);

    // parseReply appends, so headers from the previous call have to go first.
    inboundHeaders.clear();
    if (response.status < 200 || response.status >= 300) {
        try {
            // An error status with a SOAP fault in the body surfaces as that fault; with any other
            // body, say an HTML page under status 502, it ends as HttpError below.
            parseReply(reply);   // a fault raises itself
        } catch (const net::SoapFault&) {
            throw;
        } catch (const std::exception&) {
        }
        throw net::HttpError(bound_, endpoint, response.status, reply);
    }
    // Only the start is compared, in lower case, so "Text/HTML; charset=utf-8" is refused too. A
    // missing content type passes.
    std::string ct = lower(response.contentType);
    if (ct.rfind("text/plain", 0) == 0 || ct.rfind("text/html", 0) == 0)
        throw SoapError("Received content of invalid Content-Type setting: " + response.contentType +
                        " - SOAP expects \"text/xml\"");
    return parseReply(reply);
}

net::soap::Reply HttpRio::parseReply(const std::string& reply) {
    auto keep = [this](pugi::xml_node header) {
        for (pugi::xml_node h : header.children())
            if (h.type() == pugi::node_element) {
                StringWriter w;
                h.print(w, "", pugi::format_raw);
                inboundHeaders.push_back(std::move(w.out));
            }
    };
    try {
        net::soap::Reply parsed = net::soap::Reply::parse(reply);
        keep(parsed.header());
        return parsed;
    } catch (const net::SoapFault&) {
        // the header of a fault reply is read before the fault is raised
        pugi::xml_document doc;
        // Reply::parse threw and returned nothing to read, so the text is loaded a second time
        // just for its header.
        doc.load_buffer(reply.data(), reply.size());
        keep(childLocal(doc.document_element(), "Header"));
        throw;
    }
}

// --- one call ----------------------------------------------------------------------

pugi::xml_node buildEnvelope(pugi::xml_document& doc, const HttpRio& rio, const char* operation, const Ns& ns) {
    pugi::xml_node env = doc.append_child("SOAP-ENV:Envelope");
    env.append_attribute("xmlns:SOAP-ENV").set_value(rio.soap12Envelope ? kSoap12Ns : kSoap11Ns);
    env.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");
    env.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    if (!rio.outboundHeaders.empty()) {
        pugi::xml_node header = env.append_child("SOAP-ENV:Header");
        for (const auto& h : rio.outboundHeaders)
            if (h)
                h->write(header);
    }
    pugi::xml_node body = env.append_child("SOAP-ENV:Body");
    pugi::xml_node wrapper = body.append_child(operation);
    // A default namespace, which unprefixed parameter elements below the wrapper inherit.
    wrapper.append_attribute("xmlns").set_value(ns.uri.c_str());
    return wrapper;
}

std::string requestText(const pugi::xml_document& doc) {
    StringWriter w;
    w.out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // A member is not moved implicitly on return, so without std::move the whole text would be
    // copied.
    return std::move(w.out);
}

// params_ is built from doc_ and ctx_. Members initialise in declaration order, so the class must
// declare those two before it.
Call::Call(HttpRio& rio, const char* operation, const Ns& ns)
    : rio_(rio), operation_(operation), params_(buildEnvelope(doc_, rio, operation, ns), &ns.uri, ctx_) {}

net::soap::Reply Call::post() { return rio_.invoke(operation_, doc_); }

// Returns null when the reply has no element of that name, so callers must check.
std::unique_ptr<Remotable> Call::invokeRaw(const char* resultName, const ContractType& type) {
    net::soap::Reply reply = post();
    pugi::xml_node result = reply.result(resultName);
    if (!result)
        return nullptr;
    return readContract(result, type);
}

std::unique_ptr<Remotable> readContract(pugi::xml_node e, const ContractType& declared) {
    ReadContext ctx;
    Reader reader(pugi::xml_node(), ctx);
    return reader.readContract(e, declared);
}

// --- factories -----------------------------------------------------------------------

Binding bindService(const ServiceInfo& info, bool useWSDL, const std::string& address, HttpRio* httpRio) {
    // An explicit address is used exactly as given, without "?wsdl" added. Next comes the
    // service's default, then the base address: "host/app" and "Carga.svc" give
    // "host/app/SGT.WebService/Carga.svc".
    std::string addr = address;
    if (addr.empty() && info.defaultUrl) {
        addr = info.defaultUrl;
        if (useWSDL)
            addr += "?wsdl";
    } else if (addr.empty()) {
        const std::string base = baseAddress();
        if (base.empty())
            throw SoapError("O endereço base da plataforma de transporte não está configurado");
        addr = base + "/SGT.WebService/" + info.file;
        if (useWSDL)
            addr += "?wsdl";
    }
    Binding b;
    // The binding owns only a transport created here; one passed in stays the caller's and must
    // outlive the binding.
    if (!httpRio) {
        b.owned = std::make_unique<HttpRio>();
        httpRio = b.owned.get();
    }
    httpRio->bind(info);   // on failure a created transport goes with b
    if (useWSDL) {
        httpRio->URL.clear();   // the endpoint comes from the description
        httpRio->WSDLLocation = addr;
        httpRio->Service = info.wsdlService;
        httpRio->Port = info.wsdlPort;
    } else {
        // A filled URL takes precedence in invoke and soapAction, so a WSDLLocation left from an
        // earlier binding has no effect.
        httpRio->URL = addr;
    }
    b.rio = httpRio;
    return b;
}

} // namespace transport::soap
