/*
 * Writes SOAP envelopes with pugixml, posts them, reads the replies and looks up endpoints in WSDL
 * descriptions. A caller fills an Envelope through operation() and the add functions; Client::call
 * turns it into text, runs the hooks, converts the character set, sends it and hands the reply to
 * Reply::parse, which returns handles into the parsed tree or throws. Node handles point into a
 * document owned by the Envelope or shared by copies of a Reply, so they must not outlive it. In
 * WSDL mode bindWsdl comes before call(), because it sets the url that call() posts to.
 */
#include "platform/net/Soap.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/net/Ascii.h"
#include "platform/rtl/Exceptions.h"

namespace net::soap {

namespace {

using net::detail::iequals;

std::string_view prefixOf(pugi::xml_node e) {
    std::string_view n = e.name();
    auto colon = n.find(':');
    return colon == std::string_view::npos ? std::string_view() : n.substr(0, colon);
}

// The URI bound to prefix in scope at node; found reports whether any binding exists.
std::string lookupPrefix(pugi::xml_node node, std::string_view prefix, bool& found) {
    std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // Climbs to the root element and stops at the nearest declaration, as XML scoping demands. A
    // declaration with an empty value also counts as found and hides the outer ones.
    for (auto n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        if (auto a = n.attribute(attr.c_str())) {
            found = true;
            return a.value();
        }
    }
    found = false;
    return {};
}

std::string xsiPrefix(pugi::xml_node e) { return prefixFor(e, kXsiNs); }

} // namespace

// --- writing -----------------------------------------------------------------

Envelope::Envelope(Style style) : style_(style), doc_(std::make_unique<pugi::xml_document>()) {
    // The document sits on the heap, so envelope_ and body_ keep pointing to live nodes when an
    // Envelope is moved.
    envelope_ = doc_->append_child("SOAP-ENV:Envelope");
    envelope_.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNs;
    envelope_.append_attribute("xmlns:xsd") = kXsdNs;
    envelope_.append_attribute("xmlns:xsi") = kXsiNs;
    if (style_ == Style::RpcEncoded)
        envelope_.append_attribute("xmlns:SOAP-ENC") = kEncodingNs;
    body_ = envelope_.append_child("SOAP-ENV:Body");
}

pugi::xml_node Envelope::header() {
    auto h = envelope_.child("SOAP-ENV:Header");
    if (!h)
        h = envelope_.insert_child_before("SOAP-ENV:Header", body_);
    return h;
}

pugi::xml_node Envelope::body() { return body_; }

pugi::xml_node Envelope::operation(const std::string& name, const std::string& ns) {
    if (style_ == Style::Document)
        return addElement(body_, name, ns);
    // The prefix keeps ns from becoming the default namespace, so parameters added below with
    // addTyped stay unqualified.
    auto op = body_.append_child(("ns1:" + name).c_str());
    op.append_attribute("xmlns:ns1") = ns.c_str();
    op.append_attribute("SOAP-ENV:encodingStyle") = kEncodingNs;
    return op;
}

std::string Envelope::toString() const {
    std::ostringstream out;
    // Client::call looks for exactly this declaration when it switches a request to ISO-8859-1, so
    // both texts must stay identical. pugixml is told to leave out its own, or there would be two.
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    doc_->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_node addElement(pugi::xml_node parent, const std::string& name, const std::string& ns) {
    auto e = parent.append_child(name.c_str());
    // Under a parent in urn:a, a child for urn:a gets no attribute, one for urn:b gets
    // xmlns="urn:b", and one for no namespace gets xmlns="", which cancels the inherited default.
    if (defaultNamespace(parent) != ns)
        e.append_attribute("xmlns") = ns.c_str();
    return e;
}

pugi::xml_node addText(pugi::xml_node parent, const std::string& name, const std::string& ns,
                       const std::string& text) {
    auto e = addElement(parent, name, ns);
    if (!text.empty())
        e.text().set(text.c_str());
    return e;
}

pugi::xml_node addNil(pugi::xml_node parent, const std::string& name, const std::string& ns) {
    auto e = addElement(parent, name, ns);
    setNil(e);
    return e;
}

void setNil(pugi::xml_node element) {
    // A tree without an xsi declaration gets one on its root element. The attribute is appended,
    // not replaced, so call this once per element.
    std::string attr = xsiPrefix(element) + ":nil";
    element.append_attribute(attr.c_str()) = "true";
}

void setType(pugi::xml_node element, const std::string& qualifiedType) {
    std::string attr = xsiPrefix(element) + ":type";
    element.append_attribute(attr.c_str()) = qualifiedType.c_str();
}

pugi::xml_node addTyped(pugi::xml_node parent, const std::string& name, const std::string& xsdType,
                        const std::string& text) {
    auto e = parent.append_child(name.c_str());
    setType(e, prefixFor(e, kXsdNs) + ":" + xsdType);
    if (!text.empty())
        e.text().set(text.c_str());
    return e;
}

std::string defaultNamespace(pugi::xml_node node) {
    bool found = false;
    return lookupPrefix(node, {}, found);
}

std::string namespaceUri(pugi::xml_node element) {
    bool found = false;
    return lookupPrefix(element, prefixOf(element), found);
}

// Prefers a prefix already in scope, nearest declaration first, and otherwise adds one to the root
// element, so this lookup can change the document.
std::string prefixFor(pugi::xml_node element, const std::string& ns) {
    for (auto n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        for (auto a : n.attributes()) {
            std::string_view name = a.name();
            if (name.rfind("xmlns:", 0) == 0 && ns == a.value()) {
                std::string prefix(name.substr(6));
                bool found = false;
                // An element nearer to the start may bind the same prefix to another URI;
                // resolving it again from the start rejects such a prefix.
                if (lookupPrefix(element, prefix, found) == ns)  // not shadowed below
                    return prefix;
            }
        }
    }
    auto root = element;
    while (root.parent() && root.parent().type() == pugi::node_element)
        root = root.parent();
    std::string prefix = ns == kXsiNs ? "xsi" : ns == kXsdNs ? "xsd" : "ns";
    std::string candidate = prefix;
    // Tries the plain name, then numbered ones: with xsi bound to another URI it tests xsi1, then
    // xsi2. The check starts at element because an equal prefix in between would hide the new
    // declaration on the root.
    for (int i = 1;; ++i) {
        bool found = false;
        lookupPrefix(element, candidate, found);
        if (!found && !root.attribute(("xmlns:" + candidate).c_str()))
            break;
        candidate = prefix + std::to_string(i);
    }
    root.append_attribute(("xmlns:" + candidate).c_str()) = ns.c_str();
    return candidate;
}

// --- reading -----------------------------------------------------------------

std::string_view localName(pugi::xml_node element) {
    std::string_view n = element.name();
    auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Returns the first match in document order, or an empty node. pugixml accepts empty nodes in
// further calls, so lookups can be chained without tests.
pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    return {};
}

pugi::xml_node childIgnoreCase(pugi::xml_node parent, std::string_view name) {
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && iequals(localName(c), name))
            return c;
    return {};
}

std::vector<pugi::xml_node> elements(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (auto c : parent.children())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

bool isNil(pugi::xml_node element) {
    for (auto a : element.attributes()) {
        std::string_view n = a.name();
        auto colon = n.find(':');
        // An attribute without a prefix belongs to no namespace, so a bare nil is ignored. The
        // prefix is resolved, not compared with xsi, as a service may pick another.
        if (colon == std::string_view::npos || n.substr(colon + 1) != "nil")
            continue;
        bool found = false;
        if (lookupPrefix(element, n.substr(0, colon), found) != kXsiNs)
            continue;
        std::string_view v = a.value();
        return v == "true" || v == "1";
    }
    return false;
}

pugi::xml_node dereference(pugi::xml_node element) {
    std::string_view href = element.attribute("href").value();
    if (href.size() < 2 || href[0] != '#')
        return element;
    std::string id(href.substr(1));
    // Searches the whole document, since a target may stand beside the response instead of under
    // it. Only one step is taken: a target's own href is not followed, and a missing target
    // returns the element itself.
    auto target = element.root().find_node([&](pugi::xml_node n) {
        return n.type() == pugi::node_element && id == n.attribute("id").value();
    });
    return target ? target : element;
}

std::string text(pugi::xml_node element) { return dereference(element).text().get(); }

std::string innerXml(pugi::xml_node element) {
    std::ostringstream out;
    for (auto c : element.children())
        c.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::string formatDouble(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    char buf[40];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives 0.3, and 1e20 gives 1E+20. The longest
    // result has 22 characters, well inside buf.
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

double parseDouble(std::string_view s) {
    if (s == "NaN")
        return std::nan("");
    if (s == "INF")
        return HUGE_VAL;
    if (s == "-INF")
        return -HUGE_VAL;
    std::string_view t = s;
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text has to be consumed: 12abc, a leading blank and empty text throw, as does an
    // out-of-range 1E999. The error quotes the text as received, with any plus sign removed above.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw rtl::ConvertError::number(std::string(s));
    return v;
}

bool parseBool(std::string_view s) {
    if (iequals(s, "true") || s == "1")
        return true;
    if (iequals(s, "false") || s == "0")
        return false;
    throw rtl::ConvertError::boolean(std::string(s));
}

namespace {

bool declaraLatin1(std::string_view xml) {
    // Looks only at the first 100 bytes, in lower case, and not past the end of the declaration,
    // so the charset name elsewhere in the message does not count. A blank or byte order mark in
    // front gives false.
    std::string inicio(xml.substr(0, std::min<size_t>(xml.size(), 100)));
    std::transform(inicio.begin(), inicio.end(), inicio.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    size_t fim = inicio.find("?>");
    return inicio.rfind("<?xml", 0) == 0 && inicio.substr(0, fim).find("iso-8859-1") != std::string::npos;
}

} // namespace

std::string utf8ToLatin1(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // Joins five bits of the lead byte and six of the next: C3 A9 becomes 3 * 64 + 41 =
            // 233, the Latin-1 code of é.
            cp = char32_t(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = 0x10000;   // outside Latin-1
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = 0x10000;
            n = 4;
        } else {
            cp = 0x10000;
            n = 1;
        }
        out += cp <= 0xFF ? char(cp) : '?';
        i += n;
    }
    return out;
}

Reply Reply::parse(const std::string& xml, const std::string& service, const std::string& url) {
    Reply r;
    r.doc_ = std::make_shared<pugi::xml_document>();
    auto result = r.doc_->load_buffer(xml.data(), xml.size(), pugi::parse_default,
                                      declaraLatin1(xml) ? pugi::encoding_latin1 : pugi::encoding_auto);
    auto root = r.doc_->document_element();
    // pugixml keeps what it read before an error. If that includes a root element, position and
    // reason are reported; otherwise just the general message.
    if (!result) {
        if (!root)
            throw ReplyError(service, url, "Invalid SOAP Response");
        throw ReplyError(service, url, "XML inválido na posição " + std::to_string(result.offset) + " (" +
                                           result.description() + ")");
    }
    if (!root)
        throw ReplyError(service, url, "Invalid SOAP Response");
    std::string ns = namespaceUri(root);
    if (localName(root) != "Envelope" || (ns != kEnvelopeNs && ns != kEnvelope12Ns))
        throw ReplyError(service, url,
                         std::string("DocumentElement ") + kEnvelopeNs + ":Envelope expected, " + ns + ":" +
                             std::string(localName(root)) + " found");
    r.envelope_ = root;
    auto children = elements(root);
    if (children.empty())
        throw ReplyError(service, url, "Invalid SOAP request");
    for (auto c : children) {
        if (localName(c) == "Header") {
            if (r.header_)
                throw ReplyError(service, url, "Invalid SOAP response");
            r.header_ = c;
        } else if (localName(c) == "Body") {
            if (r.body_)
                throw ReplyError(service, url, "Invalid SOAP response");
            r.body_ = c;
        }
    }
    if (!r.body_)
        throw ReplyError(service, url, "Invalid SOAP response");
    auto body = elements(r.body_);
    // An empty body is accepted and leaves response_ empty. Elements after the first, such as
    // multi-reference targets, stay reachable through dereference().
    if (!body.empty())
        r.response_ = body.front();
    if (r.response_ && localName(r.response_) == "Fault") {
        // Read by its shape, whatever the envelope: some services put a SOAP 1.2 fault
        // (Code/Reason) inside a 1.1 envelope, or the other way round.
        auto f = r.response_;
        // The SOAP 1.2 shape is taken only when neither 1.1 child exists. A fault with none of
        // these children falls through and raises SoapFault with empty texts.
        if (!child(f, "faultcode") && !child(f, "faultstring") && (child(f, "Code") || child(f, "Reason"))) {
            auto code = child(child(f, "Code"), "Value");
            auto reason = child(child(f, "Reason"), "Text");
            throw SoapFault(service, url, text(code), text(reason), text(child(f, "Role")),
                            innerXml(child(f, "Detail")));
        }
        throw SoapFault(service, url, text(child(f, "faultcode")), text(child(f, "faultstring")),
                        text(child(f, "faultactor")), innerXml(child(f, "detail")));
    }
    return r;
}

pugi::xml_node Reply::result(std::string_view name) const {
    if (!response_)
        return {};
    if (auto c = childIgnoreCase(response_, name))
        return c;
    // Covers services that name the result differently: asked for GetResult, a response holding
    // just one element called return gives that one, while two unmatched children give an empty
    // node.
    auto all = elements(response_);
    return all.size() == 1 ? all.front() : pugi::xml_node();
}

std::string soapAction(const std::string& defaultAction, const std::string& operation) {
    std::string out = defaultAction;
    const std::string placeholder = "%operationName%";
    // The search resumes behind the inserted name, so an operation name containing the placeholder
    // cannot loop forever. urn:x/%operationName% with Get becomes urn:x/Get.
    for (auto pos = out.find(placeholder); pos != std::string::npos; pos = out.find(placeholder, pos + operation.size()))
        out.replace(pos, placeholder.size(), operation);
    return out;
}

// --- calling -----------------------------------------------------------------

Client::Client(std::string service_, std::string url_) : service(std::move(service_)), url(std::move(url_)) {}

Reply Client::call(const Envelope& envelope, const std::string& action) const {
    return call(envelope.toString(), action);
}

Reply Client::call(std::string requestXml, const std::string& action) const {
    if (beforeExecute)
        beforeExecute(requestXml);
    std::string charset = "utf-8";
    std::string enc = encoding;
    std::transform(enc.begin(), enc.end(), enc.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (enc == "iso-8859-1") {
        charset = "ISO-8859-1";
        const std::string declUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
        // Declaration, bytes and content type must agree on the character set. Only the exact text
        // written by Envelope::toString is swapped; a request starting otherwise keeps its
        // beginning.
        if (requestXml.rfind(declUtf8, 0) == 0)
            requestXml.replace(0, declUtf8.size(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        requestXml = utf8ToLatin1(requestXml);
    }
    // The copy serves as a template: method, address, service, body and content type are
    // overwritten, while SOAPAction joins the headers already there.
    Request r = settings;
    r.method = Method::Post;
    r.url = url;
    r.service = service;
    r.body = std::move(requestXml);
    r.contentType = plainXmlContentType ? "text/xml" : "text/xml; charset=" + charset;
    r.headers.push_back({"SOAPAction", "\"" + action + "\""});
    r.errorFromStatus = 0;
    Response response = HttpClient(httpHooks).send(std::move(r));

    std::string reply = std::move(response.body);
    if (afterExecute)
        afterExecute(reply);

    // SOAP 1.1 sends faults with HTTP status 500, so an error reply is first parsed for a fault,
    // which wins over the status. Other parse errors, and an envelope without a fault, end as
    // HttpError.
    if (response.status < 200 || response.status >= 300) {
        try {
            Reply::parse(reply, service, url);  // a fault raises itself
        } catch (const SoapFault&) {
            throw;
        } catch (const std::exception&) {
        }
        throw HttpError(service, url, response.status, reply);
    }
    std::string ct = response.contentType;
    std::transform(ct.begin(), ct.end(), ct.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Compared by prefix, so a charset parameter does not matter. Just these two types are
    // refused; a missing type passes.
    if (ct.rfind("text/plain", 0) == 0 || ct.rfind("text/html", 0) == 0)
        throw ReplyError(service, url,
                         "Received content of invalid Content-Type setting: " + response.contentType +
                             " - SOAP expects \"text/xml\"");
    return Reply::parse(reply, service, url);
}

} // namespace net::soap

namespace net::soap {

namespace {

const char* kWsdlNs = "http://schemas.xmlsoap.org/wsdl/";

// An empty nameAttr takes the first element of that kind. The namespace test keeps WSDL's
// operation apart from the SOAP extension element with the same local name.
pugi::xml_node wsdlChild(pugi::xml_node parent, std::string_view name, std::string_view nameAttr) {
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && localName(c) == name && namespaceUri(c) == kWsdlNs &&
            (nameAttr.empty() || nameAttr == c.attribute("name").value()))
            return c;
    return {};
}

std::string_view localPart(std::string_view qname) {
    auto colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

} // namespace

WsdlBinding resolveWsdl(const std::string& wsdlText, const std::string& service, const std::string& port,
                        const std::string& operation, const std::string& serviceName, const std::string& wsdlUrl) {
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(wsdlText.data(), wsdlText.size());
    auto defs = doc.document_element();
    if (!parsed || localName(defs) != "definitions" || namespaceUri(defs) != kWsdlNs)
        throw ReplyError(serviceName, wsdlUrl, "Descrição do serviço inválida");
    auto svc = wsdlChild(defs, "service", service);
    if (!svc)
        throw ReplyError(serviceName, wsdlUrl, "Serviço " + service + " não encontrado na descrição do serviço");
    auto prt = wsdlChild(svc, "port", port);
    if (!prt)
        throw ReplyError(serviceName, wsdlUrl, "Porta " + port + " não encontrada na descrição do serviço");
    WsdlBinding out;
    // Matched by local name, so the address element may come from any binding namespace. Values
    // are copied into strings because the tree ends with this function.
    if (auto address = child(prt, "address"))
        out.endpoint = address.attribute("location").value();
    if (out.endpoint.empty())
        throw ReplyError(serviceName, wsdlUrl, "Port " + port + " has no address");
    // From here on nothing is an error: a missing binding, operation or action leaves soapAction
    // empty, whereas the endpoint was mandatory.
    auto bindingName = localPart(prt.attribute("binding").value());
    if (auto binding = wsdlChild(defs, "binding", bindingName))
        if (auto op = wsdlChild(binding, "operation", operation))
            if (auto soapOp = child(op, "operation"))
                out.soapAction = soapOp.attribute("soapAction").value();
    return out;
}

WsdlBinding Client::bindWsdl(const std::string& wsdlUrl, const std::string& wsdlService, const std::string& port,
                             const std::string& operation) {
    Request r = settings;
    r.method = Method::Get;
    r.url = wsdlUrl;
    r.service = service;
    r.body.clear();
    Response response = HttpClient(httpHooks).send(std::move(r));
    WsdlBinding b = resolveWsdl(response.body, wsdlService, port, operation, service, wsdlUrl);
    // Assigned last, so a failed download or lookup throws with the former url intact.
    url = b.endpoint;
    return b;
}

} // namespace net::soap
