// Factories, transport properties, hooks and headers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixture.h"
#include "platform/net/Errors.h"

namespace transport::soap {
namespace {

using testing::Platform;
using testing::resultReply;

// Sets the shared base address for a scope. The destructor leaves it empty instead of restoring an
// earlier value, so an inner one would also end the setting of an outer one.
struct BaseAddress {
    explicit BaseAddress(const std::string& a) { setBaseAddress(a); }
    ~BaseAddress() { setBaseAddress(""); }
};

// An empty address makes the factory build one from the base address, the service folder and the
// service's file name. The transport is declared before the proxy that calls through it, so it is
// destroyed after it.
TEST(Factories, DefaultAndGivenAddresses) {
    BaseAddress base("https://platform.example");
    HttpRio rio;
    auto a = GetICargas(false, "", &rio);
    EXPECT_EQ(rio.URL, "https://platform.example/SGT.WebService/Cargas.svc");
    EXPECT_EQ(rio.boundInterface(), "ICargas");

    // With the description flag the same address gets "?wsdl" and goes to WSDLLocation. URL stays
    // empty because the endpoint is to come from the description's port.
    HttpRio wsdl;
    auto b = GetICargas(true, "", &wsdl);
    EXPECT_EQ(wsdl.WSDLLocation, "https://platform.example/SGT.WebService/Cargas.svc?wsdl");
    EXPECT_EQ(wsdl.Service, "Cargas");
    EXPECT_EQ(wsdl.Port, "BasicHttpBinding_ICargas");
    EXPECT_TRUE(wsdl.URL.empty());

    // A given address is taken as it stands, although a base address is set.
    HttpRio given;
    auto c = GetIMDFe(false, "http://x/y", &given);
    EXPECT_EQ(given.URL, "http://x/y");
}

// Needs the base address empty and BRENVO_MULTICTE_SERVIDOR unset, since either one would supply a
// default address and nothing would be thrown.
TEST(Factories, WithoutBaseAddressAnEmptyAddressFails) {
    EXPECT_THROW(GetINFe(false, ""), SoapError);
    try {
        // Called again to read the message. If nothing were thrown here the block would pass
        // silently, which is why the type is checked separately above.
        GetINFe(false, "");
    } catch (const SoapError& e) {
        EXPECT_STREQ(e.what(), "O endereço base da plataforma de transporte não está configurado");
    }
    // Creating the proxy sends nothing, so an address where no server answers is accepted until an
    // operation is called.
    EXPECT_NO_THROW(GetINFe(false, "http://127.0.0.1:1/NFe.svc"));
}

// An environment variable for the length of a test.
struct EnvVar {
    std::string name;
    EnvVar(std::string n, const std::string& value) : name(std::move(n)) { ::setenv(name.c_str(), value.c_str(), 1); }
    // Removes the variable instead of putting back a former value, so the blocks below end with it
    // unset whatever the process started with.
    ~EnvVar() { ::unsetenv(name.c_str()); }
};

TEST(Factories, BaseAddressAndRestNamespaceAreInstallationSettings) {
    {
        // The trailing slash is deliberate: the expected URL has a single slash before
        // SGT.WebService, so joining must not double it.
        EnvVar servidor("BRENVO_MULTICTE_SERVIDOR", "https://plataforma.example/");
        HttpRio rio;
        auto a = GetICargas(false, "", &rio);
        EXPECT_EQ(rio.URL, "https://plataforma.example/SGT.WebService/Cargas.svc");
        // An address set in code wins over the environment variable, which is still set at this
        // point.
        BaseAddress given("https://outra.example");
        HttpRio wsdl;
        auto b = GetICTe(true, "", &wsdl);
        EXPECT_EQ(wsdl.WSDLLocation, "https://outra.example/SGT.WebService/CTe.svc?wsdl");
    }
    const std::string rest = std::string(kDataContractBase) + "Dominio.ObjetosDeValor.WebService.Rest.";
    {
        EnvVar segmento("BRENVO_MULTICTE_NAMESPACE_REST", "Frigorifico");
        // An empty setting lets the variable decide, so the namespace ends in "Rest.Frigorifico";
        // the non-empty "Cliente" set next takes precedence over it.
        setCustomerRestNamespace("");
        EXPECT_EQ(customerNs().uri, rest + "Frigorifico");
        setCustomerRestNamespace("Cliente");
        EXPECT_EQ(customerNs().uri, rest + "Cliente");
    }
    // With neither source the namespace stops at "Rest." and has no last segment. The reset also
    // keeps "Cliente" from reaching later tests, as the setting outlives the block.
    setCustomerRestNamespace("");
    EXPECT_EQ(customerNs().uri, rest);
}

TEST(Factories, ATransportServesOneInterface) {
    HttpRio rio;
    // Set before binding to show that the factory overwrites it. A caller who wants a SOAP 1.2
    // envelope has to set the option after the factory returns.
    rio.soap12Envelope = true;
    auto cargas = GetICargas(false, "http://a/Cargas.svc", &rio);
    EXPECT_FALSE(rio.soap12Envelope);   // the factory sets the converter options
    try {
        GetINFe(false, "http://a/NFe.svc", &rio);
        // Reached when the second binding is accepted. ADD_FAILURE records the failure without
        // throwing, so the checks after the block still run.
        ADD_FAILURE();
    } catch (const SoapError& e) {
        EXPECT_STREQ(e.what(), "Interface não suportada: o transporte já atende ICargas e não pode atender INFe");
    }
    EXPECT_EQ(rio.URL, "http://a/Cargas.svc");   // unchanged, still usable
    // Binding again to the same interface is allowed and may change the address.
    EXPECT_NO_THROW(GetICargas(false, "http://a/Cargas2.svc", &rio));

    // No transport is passed, so the refusal comes from the interface being unknown and not from a
    // transport already bound to another one.
    ServiceInfo unknown{"IOutro", "{00000000-0000-0000-0000-000000000000}", "Outro.svc", "Outro", "P"};
    EXPECT_THROW(bindService(unknown, false, "http://a", nullptr), SoapError);
}

TEST(Transport, HooksHeadersAndContentType) {
    Platform platform;
    HttpRio rio;
    rio.outboundHeaders.push_back(std::make_shared<TextHeader>("Token", "segredo"));
    std::string sent, received;
    // The hook receives the serialised envelope by reference, and what it leaves there is what
    // gets sent. Here it moves the header element out of the envelope's namespace.
    rio.onBeforeExecute = [&](const std::string& method, std::string& request) {
        EXPECT_EQ(method, "BuscarSituacaoCarga");
        auto p = request.find("<SOAP-ENV:Token>");
        request.replace(p, 16, "<Token xmlns=\"Token\">");
        // Searched afresh because the first replacement puts 21 characters in place of 16 and
        // shifts the closing tag by 5. If either tag were absent, find would give npos and replace
        // would throw std::out_of_range.
        p = request.find("</SOAP-ENV:Token>");
        request.replace(p, 17, "</Token>");
        // Copied after the edits, so comparing it with the body the server got proves that the
        // edited text was sent.
        sent = request;
    };
    rio.onAfterExecute = [&](const std::string&, std::string& reply) { received = reply; };
    rio.plainXmlContentType = true;
    platform.answer("Cargas.svc", resultReply("BuscarSituacaoCarga", "<a:CodigoMensagem>3</a:CodigoMensagem>"));
    auto cargas = GetICargas(false, platform.address("Cargas.svc"), &rio);
    WebService_Carga::Protocolos p;
    auto r = cargas->BuscarSituacaoCarga(&p);
    // Stops the test on a null result, which the next line would dereference.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CodigoMensagem(), 3);
    auto req = platform.server.lastRequest();
    EXPECT_EQ(req.body, sent);
    EXPECT_NE(req.body.find("<SOAP-ENV:Header><Token xmlns=\"Token\">segredo</Token></SOAP-ENV:Header>"),
              std::string::npos);
    EXPECT_EQ(req.header("Content-Type"), "text/xml");
    EXPECT_NE(received.find("BuscarSituacaoCargaResult"), std::string::npos);
}

TEST(Transport, InboundHeadersAndSoap12) {
    Platform platform;
    // The wrappers R and R2 match no operation name and carry no namespace, yet the result must be
    // read: the reader cannot depend on the wrappers' names.
    platform.answer("CTe.svc", "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Header>"
                               "<h:Sessao xmlns:h=\"urn:h\">9</h:Sessao></s:Header><s:Body><R><R2>"
                               "<CodigoMensagem>1</CodigoMensagem></R2></R></s:Body></s:Envelope>");
    HttpRio rio;
    auto cte = GetICTe(false, platform.address("CTe.svc"), &rio);
    // These come after the factory call, which resets the envelope option.
    rio.soap12Envelope = true;
    rio.soap12Http = true;
    auto r = cte->BuscarCTePorChave("123");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CodigoMensagem(), 1);
    ASSERT_EQ(rio.inboundHeaders.size(), 1u);
    EXPECT_EQ(rio.inboundHeaders[0], "<h:Sessao xmlns:h=\"urn:h\">9</h:Sessao>");
    auto req = platform.server.lastRequest();
    // SOAP 1.2 carries the action as a parameter of Content-Type instead of in a SOAPAction
    // header. It is made of the service namespace, the interface and the operation.
    EXPECT_EQ(req.header("Content-Type"),
              "application/soap+xml; charset=utf-8; action=\"http://tempuri.org/ICTe/BuscarCTePorChave\"");
    EXPECT_NE(req.body.find("xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""), std::string::npos);

    // the header of a fault reply is the transport's too; a reply without one leaves none
    platform.answer("CTe.svc", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header>"
                               "<h:Sessao xmlns:h=\"urn:h\">10</h:Sessao></s:Header><s:Body><s:Fault>"
                               "<faultcode>s:Client</faultcode><faultstring>Chave?</faultstring></s:Fault>"
                               "</s:Body></s:Envelope>");
    EXPECT_THROW(cte->BuscarCTePorChave("123"), net::SoapFault);
    // Still one entry, now with 10 in place of 9: a reply's headers replace the former ones
    // instead of being added to them. They must be stored before the fault is thrown.
    ASSERT_EQ(rio.inboundHeaders.size(), 1u);
    EXPECT_EQ(rio.inboundHeaders[0], "<h:Sessao xmlns:h=\"urn:h\">10</h:Sessao>");
    platform.answer("CTe.svc", resultReply("BuscarCTePorChave", ""));
    cte->BuscarCTePorChave("123");
    EXPECT_TRUE(rio.inboundHeaders.empty());
}

TEST(Transport, WsdlModeTakesEndpointAndActionFromTheDescription) {
    Platform platform;
    std::string wsdl =
        "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"http://tempuri.org/\">"
        "<wsdl:binding name=\"BasicHttpBinding_IMDFe\" type=\"tns:IMDFe\"><wsdl:operation name=\"BuscarMDFes\">"
        "<soap:operation soapAction=\"urn:acao/BuscarMDFes\" style=\"document\"/></wsdl:operation></wsdl:binding>"
        "<wsdl:service name=\"MDFe\"><wsdl:port name=\"BasicHttpBinding_IMDFe\" binding=\"tns:BasicHttpBinding_IMDFe\">"
        "<soap:address location=\"" + platform.server.url("/real/MDFe.svc") + "\"/></wsdl:port></wsdl:service>"
        "</wsdl:definitions>";
    // The description is served by GET at the service's usual path, while operations are answered
    // by POST under /real, so a call that ignored the described address would find no answer.
    platform.server.on("GET", "/SGT.WebService/MDFe.svc", net::testing::Reply::xml(wsdl));
    platform.server.on("POST", "/real/MDFe.svc",
                       net::testing::Reply::xml(resultReply("BuscarMDFes", "<a:CodigoMensagem>2</a:CodigoMensagem>")));
    auto mdfe = GetIMDFe(true, platform.address("MDFe.svc?wsdl"));
    auto r = mdfe->BuscarMDFes(1, Embarcador_Enumeradores::TipoDocumentoRetorno::XML, 0, 10);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CodigoMensagem(), 2);
    // The action comes from the binding's operation, not from the interface's default name, and is
    // sent in quotes.
    EXPECT_EQ(platform.server.lastRequest().header("SOAPAction"), "\"urn:acao/BuscarMDFes\"");

    HttpRio other;
    auto bad = GetIMDFe(true, platform.address("MDFe.svc?wsdl"), &other);
    // Changed after binding, which does not fail: the port is looked up when an operation is
    // called, and a name the description lacks raises ReplyError then.
    other.Port = "Nenhuma";
    EXPECT_THROW(bad->BuscarMDFes(1, Embarcador_Enumeradores::TipoDocumentoRetorno::XML, 0, 10), net::ReplyError);
}

// A transport that had an endpoint, bound with a service description, calls the endpoint
// of the description's port; a port changed later is looked up again.
TEST(Transport, WsdlModeReplacesAnEarlierEndpointAndFollowsTheChosenPort) {
    Platform platform;
    // Both ports name a binding the description does not define, so the call must manage with the
    // address alone and no described action.
    auto port = [&](const char* name, const char* path) {
        return "<wsdl:port name=\"" + std::string(name) + "\" binding=\"tns:B\"><soap:address location=\"" +
               platform.server.url(path) + "\"/></wsdl:port>";
    };
    std::string wsdl = "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"http://tempuri.org/\">"
                       "<wsdl:service name=\"Cargas\">" +
                       port("BasicHttpBinding_ICargas", "/um/Cargas.svc") + port("Outra", "/dois/Cargas.svc") +
                       "</wsdl:service></wsdl:definitions>";
    platform.server.on("GET", "/SGT.WebService/Cargas.svc", net::testing::Reply::xml(wsdl));
    // The old endpoint answers too. A call sent to the wrong place would therefore succeed, and
    // the checks on the request path are what catch it.
    for (const char* path : {"/um/Cargas.svc", "/dois/Cargas.svc", "/velho/Cargas.svc"})
        platform.server.on("POST", path, net::testing::Reply::xml(resultReply("FecharCarga", "")));
    HttpRio rio;
    rio.URL = platform.server.url("/velho/Cargas.svc");
    auto cargas = GetICargas(true, platform.address("Cargas.svc?wsdl"), &rio);
    // Binding to a description has to clear the earlier endpoint, otherwise the first call would
    // go to /velho.
    EXPECT_TRUE(rio.URL.empty());
    cargas->FecharCarga(1);
    EXPECT_EQ(platform.server.lastRequest().path, "/um/Cargas.svc");
    // The address found for the first port must not be reused once Port differs from the one it
    // was found for.
    rio.Port = "Outra";
    cargas->FecharCarga(2);
    EXPECT_EQ(platform.server.lastRequest().path, "/dois/Cargas.svc");
}

// The factory succeeds, as it does not connect. The error appears at the first operation, as
// NetError and not as a SOAP fault.
TEST(Transport, ConnectionRefusedIsATransportError) {
    auto cargas = GetICargas(false, "http://127.0.0.1:1/SGT.WebService/Cargas.svc");
    EXPECT_THROW(cargas->BuscarCargasPorTransportador(), net::NetError);
}

} // namespace
} // namespace transport::soap

namespace transport::soap {
namespace {

TEST(Registrations, EveryOperationOfTheFourServices) {
    struct Case {
        const std::vector<OperationInfo>& ops;
        std::size_t count;
    };
    // The counts pin the size of the operation tables, so adding or dropping an operation means
    // changing the number here as well.
    for (const auto& c : {Case{ICargas::operations(), 101}, Case{INFe::operations(), 34}, Case{ICTe::operations(), 42},
                          Case{IMDFe::operations(), 11}}) {
        EXPECT_EQ(c.ops.size(), c.count);
        for (const auto& op : c.ops) {
            // For example, IntegrarNotasFiscais must answer in IntegrarNotasFiscaisResult.
            EXPECT_EQ(std::string(op.resultName), std::string(op.name) + "Result");
            EXPECT_STREQ(op.result()->ns->shortName, "SGT.WebService") << op.name;
            EXPECT_TRUE(isRegistered(*op.result())) << op.name;
            for (const auto& p : op.params) {
                // Parameters without an item name are not arrays and are skipped. For an array the
                // type follows from the item: TokenNF gives ArrayOfTokenNF.
                if (p.itemName) {
                    EXPECT_STREQ(p.type, (std::string("ArrayOf") + p.itemName).c_str()) << op.name;
                }
            }
        }
    }
    // The fixed indexes below pin the order of the tables too: an operation inserted earlier in a
    // table shifts them and fails these checks.
    const auto& integrar = INFe::operations()[7];
    EXPECT_STREQ(integrar.name, "IntegrarNotasFiscais");
    // An assertion that stops the test, because params[1] is read right after it.
    ASSERT_EQ(integrar.params.size(), 2u);
    EXPECT_STREQ(integrar.params[1].name, "TokensXMLNotasFiscais");
    EXPECT_STREQ(integrar.params[1].itemName, "TokenNF");
    EXPECT_EQ(integrar.params[1].ns->uri, "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.NFe");
    EXPECT_STREQ(INFe::operations()[8].name, "IntegrarNotasFiscaisComAverbacaoeValePedagio");
    EXPECT_STREQ(ICargas::operations()[30].params[0].ns->uri.c_str(), kArraysNs);
    EXPECT_STREQ(INFe::operations()[6].params[0].type, "StreamBody");
}

} // namespace
} // namespace transport::soap
