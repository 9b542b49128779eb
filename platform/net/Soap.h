#pragma once
// SOAP 1.1 over the HTTP client: envelope writer and reader over pugixml, in
// document/literal and RPC/encoded styles.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/net/Http.h"

namespace net::soap {

inline constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kEnvelope12Ns = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr const char* kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

enum class Style { Document, RpcEncoded };

// "SOAP-ENV:Envelope" declaring the prefixes xsd and xsi (and SOAP-ENC in RPC style).
class Envelope {
public:
    explicit Envelope(Style style = Style::Document);
    Style style() const { return style_; }

    pugi::xml_node header();  // "SOAP-ENV:Header", created before the body on first use
    pugi::xml_node body();
    // The operation element: document style, unprefixed with ns as its default
    // namespace; RPC style, prefixed "ns1" with the encoding style attribute.
    pugi::xml_node operation(const std::string& name, const std::string& ns);

    pugi::xml_document& document() { return *doc_; }
    std::string toString() const;  // UTF-8 with the XML declaration, unindented

private:
    Style style_;
    std::unique_ptr<pugi::xml_document> doc_;
    pugi::xml_node envelope_, body_;
};

// Document/literal writing: elements carry no prefix; an element declares its
// namespace as default only when it differs from the one in scope ("" declares
// no namespace).
pugi::xml_node addElement(pugi::xml_node parent, const std::string& name, const std::string& ns);
pugi::xml_node addText(pugi::xml_node parent, const std::string& name, const std::string& ns,
                       const std::string& text);
pugi::xml_node addNil(pugi::xml_node parent, const std::string& name, const std::string& ns);
void setNil(pugi::xml_node element);                        // xsi:nil="true"
void setType(pugi::xml_node element, const std::string& qualifiedType);  // xsi:type
// RPC/encoded writing: an unqualified element with xsi:type="xsd:<type>".
pugi::xml_node addTyped(pugi::xml_node parent, const std::string& name, const std::string& xsdType,
                        const std::string& text);

// The default namespace in scope at node ("" when none).
std::string defaultNamespace(pugi::xml_node node);
// The namespace URI of an element, resolving its prefix.
std::string namespaceUri(pugi::xml_node element);
// Declares a prefix for ns on the root element if none is in scope there; returns the prefix.
std::string prefixFor(pugi::xml_node element, const std::string& ns);

// Reading by local name (the part after any prefix).
std::string_view localName(pugi::xml_node element);
pugi::xml_node child(pugi::xml_node parent, std::string_view localName);            // case counts
pugi::xml_node childIgnoreCase(pugi::xml_node parent, std::string_view localName);
std::vector<pugi::xml_node> elements(pugi::xml_node parent);                         // element children
bool isNil(pugi::xml_node element);                                                  // xsi:nil "true" or "1"
// The element's text; follows an RPC multi-reference (href="#id") to its target.
std::string text(pugi::xml_node element);
pugi::xml_node dereference(pugi::xml_node element);
// The element's inner XML as text.
std::string innerXml(pugi::xml_node element);

// Value texts of the wire.
std::string formatDouble(double v);      // at most 15 significant digits, "NaN", "INF", "-INF"
double parseDouble(std::string_view s);  // throws rtl::ConvertError
bool parseBool(std::string_view s);      // "true"/"1"/"false"/"0" in any case; throws rtl::ConvertError

// UTF-8 text as ISO-8859-1 bytes ("?" for characters outside Latin-1).
std::string utf8ToLatin1(std::string_view s);

// A parsed reply envelope. parse() raises ReplyError on a malformed envelope and
// SoapFault when the body holds a fault.
class Reply {
public:
    // A reply whose XML declaration names ISO-8859-1 is read as Latin-1.
    static Reply parse(const std::string& xml, const std::string& service = {}, const std::string& url = {});

    pugi::xml_node envelope() const { return envelope_; }
    pugi::xml_node header() const { return header_; }   // may be empty
    pugi::xml_node body() const { return body_; }
    pugi::xml_node response() const { return response_; }  // first element of the body; may be empty
    // The child of the response whose local name matches (letter case ignored);
    // else the response's only element child; else an empty node.
    pugi::xml_node result(std::string_view name) const;
    const pugi::xml_document& document() const { return *doc_; }

private:
    std::shared_ptr<pugi::xml_document> doc_;
    pugi::xml_node envelope_, header_, body_, response_;
};

// The SOAP action of an operation: "%operationName%" in the default action replaced.
std::string soapAction(const std::string& defaultAction, const std::string& operation);

// What a service description says about one operation of one port.
struct WsdlBinding {
    std::string endpoint;    // soap:address of the port
    std::string soapAction;  // soap:operation of the port's binding; empty when not given
};

// Reads the service description at wsdlUrl (through the client's settings and
// hooks) and finds the port of the service; ReplyError when the description
// cannot be read or lacks the service, the port or its address.
WsdlBinding resolveWsdl(const std::string& wsdlText, const std::string& service, const std::string& port,
                        const std::string& operation, const std::string& serviceName = {},
                        const std::string& wsdlUrl = {});

class Client {
public:
    Client(std::string service, std::string url);

    std::string service;
    std::string url;
    Request settings;                 // time-outs, authentication, proxy, TLS, extra headers
    bool plainXmlContentType = false; // "text/xml" without the charset parameter
    // Character set of the request ("utf-8" or "ISO-8859-1"): the text is converted, and the
    // XML declaration and the content type name it (characters outside Latin-1 become "?").
    std::string encoding = "utf-8";
    Hooks httpHooks;                  // see HttpClient: transport-level hooks and the call log
    std::function<void(std::string&)> beforeExecute;  // request text, may be changed
    std::function<void(std::string&)> afterExecute;   // reply text, may be changed

    Reply call(const Envelope& envelope, const std::string& action) const;
    Reply call(std::string requestXml, const std::string& action) const;

    // WSDL mode: fetches the description at wsdlUrl, sets url to the port's
    // address and returns the binding (endpoint and the operation's action).
    WsdlBinding bindWsdl(const std::string& wsdlUrl, const std::string& wsdlService, const std::string& port,
                         const std::string& operation);
};

} // namespace net::soap
