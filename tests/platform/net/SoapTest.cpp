/*
 * Exercises the SOAP client from request building to reply lookup, along with the value-text and
 * Base64 helpers beneath it. The networked tests register routes on a StandinServer, build an
 * Envelope, post it through a Client and query the Reply or the exception that comes back. Several
 * route handlers copy part of the request into their answer, so one check on the reply covers both
 * directions. The remaining tests call the parser, the WSDL resolver and the converters directly,
 * without a connection. Routes have to be registered before the client calls, and lastRequest()
 * refers to the latest call, so its checks follow that call directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/net/Base64.h"
#include "platform/rtl/Exceptions.h"
#include "platform/net/Soap.h"
#include "platform/net/testing/StandinServer.h"

using net::testing::RecordedRequest;
using net::testing::Reply;
using net::testing::StandinServer;
namespace soap = net::soap;

namespace {

// The trailing slash counts: the round-trip test appends "ICargas/%operationName%" straight to
// this constant to form the SOAPAction.
const std::string kService = "http://tempuri.org/";
const std::string kCarga = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga";
const std::string kPedido = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pedido";

// Pastes body in as it is, without escaping, so callers pass well-formed XML. The prefix s is
// bound here, which is why the fault test can write <s:Fault> without a declaration of its own.
// The truncation test also counts characters of this exact text, so changing the prolog shifts its
// expected position.
std::string envelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" +
           body + "</s:Body></s:Envelope>";
}

} // namespace

// An element gets an xmlns only when its namespace differs from the one inherited from its parent.
// Here carga inherits kService and writes none, NumeroCarga, Produtos, Observacao and Motorista
// each switch to kCarga and declare it, and Codigo inherits kPedido from Produto. The token
// element has no namespace, so it needs xmlns="" to cancel the inherited default.
TEST(Soap, DocumentLiteralWritesDefaultNamespacesOnlyWhereTheyChange) {
    soap::Envelope env;
    auto op = env.operation("AdicionarCarga", kService);
    auto carga = soap::addElement(op, "carga", kService);
    soap::addText(carga, "NumeroCarga", kCarga, "123");
    auto produtos = soap::addElement(carga, "Produtos", kCarga);
    auto p = soap::addElement(produtos, "Produto", kPedido);
    soap::addText(p, "Codigo", kPedido, "A&B");
    soap::addText(carga, "Observacao", kCarga, "");
    soap::addNil(carga, "Motorista", kCarga);
    soap::addNil(op, "token", "");

    // The whole text is compared, so attribute order, the self-closed form of the empty
    // Observacao, the escaping of "A&B" and the three prefixes declared on the root are all
    // pinned.
    EXPECT_EQ(env.toString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<SOAP-ENV:Body><AdicionarCarga xmlns=\"http://tempuri.org/\"><carga>"
              "<NumeroCarga xmlns=\"" + kCarga + "\">123</NumeroCarga>"
              "<Produtos xmlns=\"" + kCarga + "\"><Produto xmlns=\"" + kPedido + "\"><Codigo>A&amp;B</Codigo></Produto></Produtos>"
              "<Observacao xmlns=\"" + kCarga + "\"/>"
              "<Motorista xmlns=\"" + kCarga + "\" xsi:nil=\"true\"/>"
              "</carga><token xmlns=\"\" xsi:nil=\"true\"/></AdicionarCarga></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(Soap, DocumentLiteralRoundTrip) {
    StandinServer server;
    // local-name() finds the element whatever prefix or default namespace the request uses. The
    // pointer in numero refers to memory owned by doc, so it is copied into a std::string while
    // doc is still alive.
    server.on("POST", "/SGT.WebService/Cargas.svc", [](const RecordedRequest& q) {
        pugi::xml_document doc;
        doc.load_string(q.body.c_str());
        auto numero = doc.select_node("//*[local-name()='NumeroCarga']").node().text().get();
        // Fields out of order, an unknown element, a nil contract.
        return Reply::xml(envelope(
            "<AdicionarCargaResponse xmlns=\"http://tempuri.org/\"><AdicionarCargaResult xmlns:a=\"urn:x\" "
            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a:Mensagem>ok " +
            std::string(numero) + "</a:Mensagem><a:Extra>1</a:Extra><a:Objeto i:nil=\"true\"/><a:Status>true</a:Status>"
            "</AdicionarCargaResult></AdicionarCargaResponse>"));
    });
    soap::Client client("MultiCTe Cargas", server.url("/SGT.WebService/Cargas.svc"));
    soap::Envelope env;
    auto op = env.operation("AdicionarCarga", kService);
    soap::addText(soap::addElement(op, "carga", kService), "NumeroCarga", kCarga, "77");

    // soapAction() puts the operation name in place of %operationName%, and the header checked
    // below carries the result between double quotes.
    auto reply = client.call(env, soap::soapAction(kService + "ICargas/%operationName%", "AdicionarCarga"));
    auto got = server.lastRequest();
    EXPECT_EQ(got.header("SOAPAction"), "\"http://tempuri.org/ICargas/AdicionarCarga\"");
    EXPECT_EQ(got.header("Content-Type"), "text/xml; charset=utf-8");

    // The lower-case name still finds AdicionarCargaResult: the result lookup ignores letter case,
    // in contrast to child(), which is checked further down.
    auto result = reply.result("adicionarcargaresult");
    // ASSERT rather than EXPECT, because the checks that follow all read from this node and would
    // only repeat the same failure.
    ASSERT_TRUE(result);
    EXPECT_EQ(soap::text(soap::child(result, "Mensagem")), "ok 77");
    EXPECT_TRUE(soap::parseBool(soap::text(soap::child(result, "Status"))));
    EXPECT_TRUE(soap::isNil(soap::child(result, "Objeto")));
    EXPECT_FALSE(soap::child(result, "mensagem"));  // letter case counts for fields
    // The prefix "a" is declared on the parent element, so the lookup has to climb from Mensagem
    // to resolve it to "urn:x".
    EXPECT_EQ(soap::namespaceUri(soap::child(result, "Mensagem")), "urn:x");

    // With this switch on, the header loses its charset parameter. The same envelope is posted a
    // second time, so a call must leave it usable.
    client.plainXmlContentType = true;
    client.call(env, "x");
    EXPECT_EQ(server.lastRequest().header("Content-Type"), "text/xml");
}

// In the RPC style the operation carries a prefix and the encodingStyle attribute, while its
// parameters are unprefixed and typed through xsi:type. The handler returns the value and the type
// it read, so the final text shows that both arrived.
TEST(Soap, RpcEncodedRoundTrip) {
    StandinServer server;
    server.on("POST", "/XmlDbWS.dll/soap/IVQZ", [](const RecordedRequest& q) {
        pugi::xml_document doc;
        doc.load_string(q.body.c_str());
        auto provider = doc.select_node("//ProviderName").node();
        std::string type = provider.attribute("xsi:type").value();
        // The return element is empty and points with href="#1" to a separate element beside the
        // response, which carries id="1" and the real value. Reading "return" therefore works only
        // if the reference is followed.
        return Reply::xml(
            "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
            "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:AS_GetRecordsResponse "
            "xmlns:NS1=\"urn:U_VQZ-IVQZ\"><return href=\"#1\"/><RecsOut xsi:type=\"xsd:int\">3</RecsOut>"
            "</NS1:AS_GetRecordsResponse><NS2:Dados id=\"1\" xsi:type=\"xsd:string\" xmlns:NS2=\"urn:U_VQZ\">" +
            std::string(provider.text().get()) + "|" + type + "</NS2:Dados></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    });
    soap::Client client("XML-documentos", server.url("/XmlDbWS.dll/soap/IVQZ"));
    soap::Envelope env(soap::Style::RpcEncoded);
    auto op = env.operation("AS_GetRecords", "urn:U_VQZ-IVQZ");
    soap::addTyped(op, "ProviderName", "string", "dspNFe");
    soap::addTyped(op, "Count", "int", "-1");

    // Only the part up to the first parameter is searched for, and the full XML is printed on
    // failure to show what was written instead.
    std::string xml = env.toString();
    EXPECT_NE(xml.find("<ns1:AS_GetRecords xmlns:ns1=\"urn:U_VQZ-IVQZ\" "
                       "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                       "<ProviderName xsi:type=\"xsd:string\">dspNFe</ProviderName>"),
              std::string::npos)
        << xml;

    auto reply = client.call(env, soap::soapAction("urn:U_VQZ-IVQZ#%operationName%", "AS_GetRecords"));
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"urn:U_VQZ-IVQZ#AS_GetRecords\"");
    EXPECT_EQ(soap::text(reply.result("return")), "dspNFe|xsd:string");
    // RecsOut is an output parameter next to the return value, so it is read as a child of the
    // response element and not through result().
    EXPECT_EQ(soap::text(soap::child(reply.response(), "RecsOut")), "3");
}

// Covers both fault layouts. SOAP 1.1 has faultcode, faultstring and detail as direct children,
// whereas SOAP 1.2 nests the code in Code/Value and the text in Reason/Text. Both routes answer
// with status 500, and the parsed fault must win over the plain HTTP error that the html500 route
// in the next test gives for the same status.
TEST(Soap, FaultRaisesWithFaultText) {
    StandinServer server;
    server.on("POST", "/s", Reply::xml(envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>Carga "
                                                "não encontrada</faultstring><detail><e>42</e></detail></s:Fault>"),
                                       500));
    server.on("POST", "/s12", Reply::xml("<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
                                         "<env:Body><env:Fault><env:Code><env:Value>env:Sender</env:Value></env:Code>"
                                         "<env:Reason><env:Text xml:lang=\"pt\">Recusado</env:Text></env:Reason>"
                                         "</env:Fault></env:Body></env:Envelope>",
                                         500));
    soap::Client client("Cargas", server.url("/s"));
    try {
        client.call(soap::Envelope(), "a");
        // FAIL() records the failure and returns from the test, so the catch block below is
        // reached only by a SoapFault thrown from call().
        FAIL() << "no fault";
    } catch (const net::SoapFault& f) {
        EXPECT_STREQ(f.what(), "Carga não encontrada");
        EXPECT_EQ(f.faultCode(), "s:Client");
        // detail() gives the XML inside the detail element, without the <detail> tags themselves.
        EXPECT_EQ(f.detail(), "<e>42</e>");
        EXPECT_EQ(f.service(), "Cargas");
    }
    // The URL is read at each call, so one client can be pointed at another route between calls.
    client.url = server.url("/s12");
    try {
        client.call(soap::Envelope(), "a");
        FAIL() << "no fault";
    } catch (const net::SoapFault& f) {
        EXPECT_EQ(f.faultString(), "Recusado");
        EXPECT_EQ(f.faultCode(), "env:Sender");
    }
}

// Separates two failures: a status 500 whose body is no SOAP message raises HttpError, while an
// answer that arrives with the wrong content type raises ReplyError naming the type received.
TEST(Soap, TransportFailuresAndWrongContent) {
    StandinServer server;
    server.on("POST", "/html500", Reply::text("<html>erro interno</html>", 500));
    Reply html = Reply::text("<html>login</html>");
    // Replaces the content type chosen by Reply::text, because the expected message quotes
    // "text/html" literally.
    html.contentType = "text/html";
    server.on("POST", "/html", html);
    soap::Client client("Rotas", server.url("/html500"));
    EXPECT_THROW(client.call(soap::Envelope(), "a"), net::HttpError);
    client.url = server.url("/html");
    try {
        client.call(soap::Envelope(), "a");
        FAIL();
    } catch (const net::ReplyError& e) {
        EXPECT_EQ(e.reason(), "Received content of invalid Content-Type setting: text/html - SOAP expects \"text/xml\"");
    }
}

// Each case breaks one structural rule: empty text, a wrong root element, no Body, two Bodies, two
// Headers. For the wrong root, the message joins namespace and local name with a colon, so the
// element a in "urn:a" is reported as "urn:a:a".
TEST(Soap, MalformedEnvelopes) {
    struct Case {
        std::string xml;
        std::string reason;
    } cases[] = {
        {"", "Invalid SOAP Response"},
        {"<a xmlns=\"urn:a\"/>", "DocumentElement http://schemas.xmlsoap.org/soap/envelope/:Envelope expected, urn:a:a found"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", "Invalid SOAP request"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/><s:Body/></s:Envelope>",
         "Invalid SOAP response"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/><s:Header/><s:Body/></s:Envelope>",
         "Invalid SOAP response"},
    };
    for (const auto& c : cases) {
        try {
            soap::Reply::parse(c.xml, "svc", "http://h/");
            // ADD_FAILURE() does not leave the loop, so the remaining cases still run and report.
            ADD_FAILURE() << c.xml;
        } catch (const net::ReplyError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.xml;
        }
    }
    // Truncated reply text.
    try {
        // The envelope helper writes 110 characters before the body, so cutting at 120 keeps
        // "<R><x>1</x" and ends inside a closing tag. The parser reports 119, the zero-based
        // position of the last character kept.
        soap::Reply::parse(envelope("<R><x>1</x></R>").substr(0, 120));
        ADD_FAILURE();
    } catch (const net::ReplyError& e) {
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test. The parser's own explanation after the bracket is left open.
        EXPECT_EQ(e.reason().rfind("XML inválido na posição 119 (", 0), 0u) << e.reason();
    }
}

// When no child has the requested name, result() falls back to the only child of the response.
// With two children the choice would be ambiguous, so an empty node comes back. An empty Body
// parses without an exception and gives empty nodes for both lookups.
TEST(Soap, ResultLookup) {
    auto one = soap::Reply::parse(envelope("<R><Outro>1</Outro></R>"));
    EXPECT_EQ(soap::text(one.result("GetResult")), "1");  // the only child
    auto none = soap::Reply::parse(envelope("<R><a>1</a><b>2</b></R>"));
    EXPECT_FALSE(none.result("GetResult"));
    auto empty = soap::Reply::parse(envelope(""));
    EXPECT_FALSE(empty.response());
    EXPECT_FALSE(empty.result("x"));
}

// beforeExecute edits the serialized request just before it is sent, and afterExecute edits the
// reply text before it is parsed. The server answers 1 only if it saw the inserted element, and
// the client reads "changed" only if the second edit took effect.
TEST(Soap, HooksSeeAndChangeRequestAndReply) {
    StandinServer server;
    server.on("POST", "/h", [](const RecordedRequest& q) {
        // The comparison yields a bool, which to_string prints as "1" or "0".
        return Reply::xml(envelope("<R><v>" + std::to_string(q.body.find("<Hooked/>") != std::string::npos) + "</v></R>"));
    });
    soap::Client client("H", server.url("/h"));
    std::string seenReply;
    client.beforeExecute = [](std::string& xml) {
        auto pos = xml.find("</SOAP-ENV:Body>");
        // insert throws std::out_of_range when the closing tag was not found, so the envelope
        // needs a separate </SOAP-ENV:Body>.
        xml.insert(pos, "<Hooked/>");
    };
    client.afterExecute = [&](std::string& xml) {
        // Stored before the replacement, so the later check sees what the server really sent. The
        // replace below removes 8 characters, the length of "<v>1</v>".
        seenReply = xml;
        auto pos = xml.find("<v>1</v>");
        if (pos != std::string::npos)
            xml.replace(pos, 8, "<v>changed</v>");
    };
    soap::Envelope env;
    env.operation("Op", "urn:a");
    auto reply = client.call(env, "a");
    EXPECT_NE(seenReply.find("<v>1</v>"), std::string::npos);
    EXPECT_EQ(soap::text(reply.result("v")), "changed");
}

// Numbers use the XML Schema spellings, with a point as the decimal mark. A comma raises
// ConvertError instead of being cut to 1, and booleans accept "1" and a capitalised "False" but
// not a word such as "sim".
TEST(Soap, ValueTexts) {
    EXPECT_EQ(soap::formatDouble(std::nan("")), "NaN");
    EXPECT_EQ(soap::formatDouble(-HUGE_VAL), "-INF");
    EXPECT_EQ(soap::formatDouble(0.1), "0.1");
    EXPECT_EQ(soap::formatDouble(1234.5), "1234.5");
    EXPECT_EQ(soap::parseDouble("1.25"), 1.25);
    EXPECT_TRUE(std::isnan(soap::parseDouble("NaN")));
    EXPECT_THROW(soap::parseDouble("1,5"), rtl::ConvertError);
    EXPECT_TRUE(soap::parseBool("1"));
    EXPECT_FALSE(soap::parseBool("False"));
    EXPECT_THROW(soap::parseBool("sim"), rtl::ConvertError);

    // 60 bytes make 80 Base64 characters. With a break after 76 that gives 76 + 2 + 4 = 82, so CR
    // LF stands between lines and none follows the last one.
    std::string sixty(60, '\x01');
    std::string b64 = net::base64Encode(sixty, 76);
    EXPECT_EQ(b64.size(), 82u);
    EXPECT_EQ(b64.substr(76, 2), "\r\n");
    EXPECT_EQ(net::base64Decode(b64), sixty);
    try {
        net::base64Decode("não*base64");
        ADD_FAILURE();
    } catch (const rtl::ConvertError& e) {
        EXPECT_STREQ(e.what(), "Texto Base64 inválido");
    }
    // Without a line length the text is written in one piece.
    EXPECT_EQ(net::base64Encode("ab"), "YWI=");
    EXPECT_THROW(net::base64Decode("YW*="), rtl::ConvertError);
}

// What mail and web services send: line breaks, blanks, padding missing or in excess.
TEST(Base64, DecodingTakesTheTextsServicesSend) {
    // Decoding works on the bits collected so far. "YWI" gives "ab" without its padding, "Q" holds
    // only 6 bits and gives nothing, and "QR==" gives "A" because the 4 bits left over after the
    // first byte are dropped even though they are not zero. Blanks are skipped wherever they
    // stand, so "YW Jj YQ==" reads as "YWJjYQ==".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},           {"YWJj", "abc"},     {"YWI=", "ab"},     {"YWI", "ab"},       {"QQ==", "A"},
        {"QQ", "A"},        {"QQ===", "A"},      {"Q", ""},          {"====", ""},        {" YW\r\nJj\t", "abc"},
        {"YW Jj YQ==", "abca"}, {"QR==", "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::base64Decode(c.in), c.out) << c.in;
    // Still refused: data after the padding, the "-" and "_" of the URL alphabet, and a byte above
    // 0x7F, which is negative where char is signed.
    for (const char* bad : {"QQ==QQ==", "YW-j", "YW_j", "YWJj\x80"})
        EXPECT_THROW(net::base64Decode(bad), rtl::ConvertError) << bad;
    std::string grande(5'000'000, '\0');
    // 7 and 256 share no factor, so i * 7 runs through all 256 byte values before repeating. The
    // size, 5,000,000, leaves a remainder of 2 when divided by 3, so the text also ends in a
    // padded group.
    for (size_t i = 0; i < grande.size(); ++i) grande[i] = char(i * 7);
    EXPECT_EQ(net::base64Decode(net::base64Encode(grande, 76)), grande);
}

// The service description is fetched by GET and the call goes by POST to the same path. The
// soap:address inside it is built from the running server's URL, so following the description
// leads back to the POST route.
TEST(Soap, WsdlModeTakesTheEndpointAndActionFromTheDescription) {
    StandinServer server;
    const std::string wsdl =
        "<?xml version=\"1.0\"?><wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"http://tempuri.org/\">"
        "<wsdl:binding name=\"BasicHttpBinding_ICargas\" type=\"tns:ICargas\"><wsdl:operation name=\"AdicionarCarga\">"
        "<soap:operation soapAction=\"http://tempuri.org/ICargas/AdicionarCarga\" style=\"document\"/>"
        "</wsdl:operation></wsdl:binding><wsdl:service name=\"Cargas\"><wsdl:port name=\"BasicHttpBinding_ICargas\" "
        "binding=\"tns:BasicHttpBinding_ICargas\"><soap:address location=\"" +
        server.url("/SGT.WebService/Cargas.svc") + "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
    server.on("GET", "/SGT.WebService/Cargas.svc", Reply::xml(wsdl));
    server.on("POST", "/SGT.WebService/Cargas.svc", Reply::xml(envelope("<R><AdicionarCargaResult>1</AdicionarCargaResult></R>")));

    // The client starts without a URL. The call further down can reach the server only because
    // bindWsdl also stores the endpoint it found.
    soap::Client client("Cargas", "");
    // The request adds "?wsdl" although the route was registered without it, so the server matches
    // on the path alone.
    auto b = client.bindWsdl(server.url("/SGT.WebService/Cargas.svc?wsdl"), "Cargas", "BasicHttpBinding_ICargas",
                             "AdicionarCarga");
    EXPECT_EQ(b.endpoint, server.url("/SGT.WebService/Cargas.svc"));
    EXPECT_EQ(b.soapAction, "http://tempuri.org/ICargas/AdicionarCarga");
    EXPECT_EQ(soap::text(client.call(soap::Envelope(), b.soapAction).result("AdicionarCargaResult")), "1");

    // Returns the refusal's text, or "<nada>" when nothing was thrown, so a missing exception
    // shows up as an ordinary mismatch in the comparison.
    auto motivo = [&](const std::string& servico, const std::string& porta) {
        try {
            soap::resolveWsdl(wsdl, servico, porta, "x");
        } catch (const net::ReplyError& e) {
            return e.reason();
        }
        return std::string("<nada>");
    };
    EXPECT_EQ(motivo("Outro", "BasicHttpBinding_ICargas"), "Serviço Outro não encontrado na descrição do serviço");
    EXPECT_EQ(motivo("Cargas", "OutraPorta"), "Porta OutraPorta não encontrada na descrição do serviço");
    EXPECT_THROW(soap::resolveWsdl("<html/>", "Cargas", "BasicHttpBinding_ICargas", "x"), net::ReplyError);
    // An unknown operation does not raise, in contrast to an unknown service or port.
    EXPECT_EQ(soap::resolveWsdl(wsdl, "Cargas", "BasicHttpBinding_ICargas", "Outra").soapAction, "");
}

TEST(Soap, Latin1RequestsAndRepliesKeepTheirAccents) {
    StandinServer server;
    // Accepts the request only if the body bytes, the Content-Type header and the XML declaration
    // agree on Latin-1. A miss in one of them turns the answer into "errado", so the check on the
    // reply covers all three.
    server.on("POST", "/l", [](const RecordedRequest& q) {
        // The request arrives in Latin-1: "ç" is one byte 0xE7.
        bool latin1 = q.body.find("\xE7") != std::string::npos && q.body.find("\xC3\xA7") == std::string::npos &&
                      q.header("Content-Type") == "text/xml; charset=ISO-8859-1" &&
                      q.body.find("encoding=\"ISO-8859-1\"") != std::string::npos;
        // The accented letters go out as single raw bytes. In these literals an escape ends at the
        // next character that is not a hex digit, so "\xE3o" is two characters; a letter from a to
        // f after it would be taken into the escape.
        std::string corpo = std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
                            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R><v>" +
                            (latin1 ? "Descri\xE7\xE3o" : "errado") + "</v></R></s:Body></s:Envelope>";
        return Reply::xml(corpo);
    });
    soap::Client client("L", server.url("/l"));
    client.encoding = "ISO-8859-1";
    soap::Envelope env(soap::Style::RpcEncoded);
    // The euro sign does not exist in ISO-8859-1. It is included to show that such a character
    // does not stop the request.
    soap::addTyped(env.operation("Op", "urn:a"), "texto", "string", "Averbação €");
    auto reply = client.call(env, "urn:a#Op");
    EXPECT_EQ(soap::text(reply.result("v")), "Descrição");
    // Characters outside Latin-1 become "?", one for the whole character and not one for each of
    // its UTF-8 bytes.
    EXPECT_EQ(soap::utf8ToLatin1("ação €"), "a\xE7\xE3o ?");
}
