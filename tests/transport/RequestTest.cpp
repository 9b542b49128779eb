// Requests as they leave the client: envelope, namespaces, set flags, value texts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "SchemaCheck.h"

namespace transport::soap {
namespace {

using testing::Platform;
using testing::resultReply;

namespace C = WebService_Carga;
namespace P = Embarcador_Pessoas;
namespace L = Embarcador_Localidade;
namespace F = Embarcador_Frota;
namespace EC = Embarcador_Carga;
namespace EP = Embarcador_Pedido;
namespace DE = Dominio_Enumeradores;
namespace EE = Embarcador_Enumeradores;
namespace CC = WebService_CargaCancelamento;

// Binary mode keeps the bytes as they are on disk, carriage returns included. A path that cannot
// be opened raises nothing here: the result is an empty string, and the mismatch appears in the
// caller's comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only the street and the city code vary; the rest is fixed so that expected texts stay stable.
// The code comes in as text and goes through std::stoi, so "4204202" becomes the number 4204202
// and a text that does not start with a number throws.
std::unique_ptr<L::Endereco> endereco(const std::string& rua, const std::string& ibge) {
    auto e = std::make_unique<L::Endereco>();
    e->setBairro("Centro");
    e->setCEP("89800000");
    auto cidade = std::make_unique<ObjetosDeValor::Localidade>();
    cidade->setDescricao("Chapecó");
    cidade->setIBGE(std::stoi(ibge));
    e->setCidade(std::move(cidade));
    e->setInscricaoEstadual("ISENTO");
    e->setLogradouro(rua);
    e->setNumero("100");
    return e;
}

// Builds a legal entity whose registered name is derived from the trade name: "Mercado" gives
// "Mercado Ltda". The address is handed over to the person, and the caller owns the whole tree
// through the returned pointer.
std::unique_ptr<P::Pessoa> pessoa(const std::string& cnpj, const std::string& nome) {
    auto p = std::make_unique<P::Pessoa>();
    p->setAtualizarEnderecoPessoa(true);
    p->setCPFCNPJ(cnpj);
    p->setClienteExterior(false);
    p->setCodigoAtividade(3);
    // The ampersand is there to be escaped: it cannot stand bare in XML text, so a writer that
    // copied it through would no longer match the golden file.
    p->setEndereco(endereco("Rua A & B", "4204202"));
    p->setNomeFantasia(nome);
    p->setNumeroCartaoCIOT("0");
    p->setRGIE("123");
    p->setRazaoSocial(nome + " Ltda");
    p->setTipoPessoa(DE::TipoPessoa::Juridica);
    return p;
}

// The load as the transport window fills it.
std::unique_ptr<C::CargaIntegracao> load(int produtos) {
    auto c = std::make_unique<C::CargaIntegracao>();
    // set out of wire order on purpose
    c->setVeiculo([] {
        // The lambda runs on the spot and its result goes straight into the setter, which keeps
        // the vehicle's many locals out of the rest of the function.
        auto v = std::make_unique<F::Veiculo>();
        v->setAtivo(true);
        v->setCapacidadeKG(27000);
        auto m = std::make_unique<EC::ModeloVeicular>();
        m->setCodigoIntegracao("CAV");
        m->setDescricao("Cavalo");
        m->setTipoModeloVeicular(static_cast<EE::TipoModeloVeicularCarga>(4));
        v->setModeloVeicular(std::move(m));
        v->setPlaca("ABC1D23");
        v->setRNTC("12345678");
        std::vector<std::unique_ptr<F::Veiculo>> reboques;
        // The trailer is put into the list empty and then filled through back(), which stays valid
        // because nothing else is pushed in between.
        reboques.push_back(std::make_unique<F::Veiculo>());
        reboques.back()->setPlaca("XYZ9K87");
        reboques.back()->setTipoVeiculo(static_cast<EE::TipoVeiculo>(1));
        v->setReboques(std::move(reboques));
        v->setRenavam("998877");
        v->setTipoCarroceria(static_cast<EE::TipoCarroceria>(6));
        v->setTipoPropriedadeVeiculo(EE::TipoPropriedadeVeiculo::Terceiros);
        // Enumerations may be given by number. The 3 here is TipoRodado::CavaloMecanico, a pairing
        // that AccentedEnumerationNamesTravelAsUtf8 pins down.
        v->setTipoRodado(static_cast<EE::TipoRodado>(3));
        v->setTipoVeiculo(static_cast<EE::TipoVeiculo>(0));
        v->setUF("SC");
        return v;
    }());
    c->setDestinatario(pessoa("11222333000181", "Mercado"));
    c->setDistancia(Decimal::fromNumber(412.5));
    c->setFecharCargaAutomaticamente(false);
    auto filial = std::make_unique<Embarcador_Filial::Filial>();
    filial->setCodigoIntegracao("7");
    c->setFilial(std::move(filial));
    auto modelo = std::make_unique<EC::ModeloVeicular>();
    modelo->setCodigoIntegracao("CAV");
    modelo->setDescricao("Cavalo");
    modelo->setTipoModeloVeicular(EE::TipoModeloVeicularCarga::Tracao);
    c->setModeloVeicular(std::move(modelo));
    std::vector<std::unique_ptr<EC::Motorista>> motoristas;
    motoristas.push_back(std::make_unique<EC::Motorista>());
    motoristas.back()->setCPF("12345678909");
    c->setMotoristas(std::move(motoristas));
    c->setNumeroCarga("4711");
    c->setNumeroPedidoEmbarcador("88");
    c->setOrdemEntrega(1);
    c->setPesoBruto(Decimal::fromNumber(1250.75));
    c->setPesoLiquido(Decimal::fromNumber(1200));
    std::vector<std::unique_ptr<EP::Produto>> itens;
    // Product codes count up from 1000, so load(2) gives 1000 and 1001 and a swapped or repeated
    // item shows in the output. With 0 the loop adds nothing, yet the setter below is still called
    // with an empty list, which is not the same as leaving the field unset.
    for (int i = 0; i < produtos; ++i) {
        auto p = std::make_unique<EP::Produto>();
        p->setAltura(Decimal::fromNumber(0));
        p->setCodigoGrupoProduto("10");
        p->setCodigoProduto(std::to_string(1000 + i));
        p->setDescricaoGrupoProduto("Cortes");
        // The angle brackets need escaping on the wire, like the ampersand in the street name.
        p->setDescricaoProduto("Picanha <resfriada>");
        p->setLargura(Decimal::fromNumber(0));
        p->setMetroCubito(Decimal::fromNumber(0));
        p->setPesoLiquidoUnitario(Decimal::fromNumber(1.2));
        p->setPesoUnitario(Decimal::fromNumber(1.25));
        p->setProdutoLotes({});
        p->setQuantidade(Decimal::fromNumber(100));
        p->setUnidadeMedida("KG");
        p->setValorUnitario(Decimal::fromNumber(49.9));
        itens.push_back(std::move(p));
    }
    c->setProdutos(std::move(itens));
    c->setRemetente(pessoa("99888777000100", "Frigorífico"));
    auto tipoCarga = std::make_unique<EC::TipoCargaEmbarcador>();
    tipoCarga->setCodigoIntegracao("1");
    tipoCarga->setDescricao("RESFRIADO");
    c->setTipoCargaEmbarcador(std::move(tipoCarga));
    auto tipoOperacao = std::make_unique<EC::TipoOperacao>();
    tipoOperacao->setCodigoIntegracao("VENDA");
    tipoOperacao->setDescricao("Venda");
    c->setTipoOperacao(std::move(tipoOperacao));
    c->setTipoPagamento(DE::TipoPagamento::A_Pagar);
    c->setTipoTomador(DE::TipoTomador::Remetente);
    auto transportadora = std::make_unique<P::Empresa>();
    transportadora->setCNPJ("55444333000100");
    transportadora->setEndereco(endereco("Rodovia BR-282", "4204202"));
    transportadora->setLiberacaoParaPagamentoAutomatico(true);
    transportadora->setNomeFantasia("Transportes");
    transportadora->setRNTRC("000111");
    transportadora->setRazaoSocial("Transportes SA");
    c->setTransportadoraEmitente(std::move(transportadora));
    return c;
}

// The text of the request an operation sends, from the stand-in's record.
class Requests : public ::testing::Test {
protected:
    // Declared before the two clients because members are destroyed in reverse order: the clients,
    // which were given its addresses, go first and the platform last.
    Platform platform;
    std::shared_ptr<ICargas> cargas;
    std::shared_ptr<INFe> nfe;

    // Runs before each test of the fixture. Both services get a canned reply with code 200, so a
    // call can complete and the test can look at the request it left behind. Tests that need
    // another service add its answer themselves.
    void SetUp() override {
        platform.answer("Cargas.svc", resultReply("X", "<a:CodigoMensagem>200</a:CodigoMensagem>"));
        platform.answer("NFe.svc", resultReply("X", "<a:CodigoMensagem>200</a:CodigoMensagem>"));
        cargas = GetICargas(false, platform.address("Cargas.svc"));
        nfe = GetINFe(false, platform.address("NFe.svc"));
    }
    // The children of the body, as text.
    std::string body() const {
        // The opening tag is 15 characters long, hence both 15s. With the tag at 100 and the
        // closing tag at 140, the result is the 25 characters from 115 on. Both tags must be in
        // the message exactly as spelled here, so an attribute on the opening tag would break the
        // cut.
        std::string b = platform.lastBody();
        auto s = b.find("<SOAP-ENV:Body>");
        auto e = b.rfind("</SOAP-ENV:Body>");
        return b.substr(s + 15, e - s - 15);
    }
};

// Compares the whole envelope byte for byte with the stored file. Since load() sets the vehicle
// first and other fields after it, the match also shows that the order of the setters does not
// reach the wire.
TEST_F(Requests, LoadEnvelopeMatchesGolden) {
    auto c = load(2);
    auto r = cargas->AdicionarCarga(c.get());
    ASSERT_TRUE(r);
    std::string expected = readFile(std::string(BRENVO_TEST_DIR) + "/golden/adicionar_carga.xml");
    // Drops the line ends at the end of the golden file, since the request has none there. The
    // emptiness test must come first because back() on an empty string is undefined. The sent text
    // is not trimmed, so a stray line end in it would fail the comparison.
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    EXPECT_EQ(platform.lastBody(), expected);
    // The quotes around the action are part of the header value, which is why they are escaped
    // inside the expected string.
    auto req = platform.server.lastRequest();
    EXPECT_EQ(req.header("SOAPAction"), "\"http://tempuri.org/ICargas/AdicionarCarga\"");
    EXPECT_EQ(req.header("Content-Type"), "text/xml; charset=utf-8");
}

// Each case makes one call and compares the complete body, so an extra element fails as surely as
// a lacking one. The cases separate three states of a field: never set, set to null, and set to an
// empty or default value.
TEST_F(Requests, FieldRulesAndValueTexts) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string body;
    };
    const std::string T = "xmlns=\"http://tempuri.org/\"";
    const std::string WC = "xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"";
    const std::string AR = "xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"";
    // No setter is called on this one, so its element goes out empty as <protocolo/>. Passing
    // nullptr instead gives an element marked nil, and the two must not be confused.
    C::Protocolos unset;
    C::Protocolos only;
    only.setprotocoloIntegracaoCarga(42);
    // Fields are set here in a different order from the expected one, in which Adicional1 comes
    // first and ProtocoloCotacao last. What is not set does not appear at all.
    C::CargaIntegracao nulls;
    // Calling the setter with null still counts as setting the field, so Destinatario goes out as
    // nil rather than being left out.
    nulls.setDestinatario(nullptr);
    nulls.setAdicional1("");
    nulls.setProdutos({});
    nulls.setDiasRestricaoEntrega({EE::DiaSemana::Sabado});
    // This is 2 to the 32nd plus 1. If any step cut it to 32 bits, the body would show 1 instead
    // of 4294967297.
    nulls.setProtocoloCotacao(4294967297LL);
    // False is sent because the field was set; a writer that skipped default values would lose it.
    nulls.setFecharCargaAutomaticamente(false);
    Embarcador_Pessoas::DadosBancarios conta;
    conta.setTipoContaBanco(EE::TipoContaBanco::Poupanca);
    // The lambdas capture by reference, so the contracts above must live until the loop has run.
    // Note the three forms of nil: a null contract parameter resets the namespace with an empty
    // xmlns, a null decimal parameter carries only the nil mark, and a null contract field keeps
    // the namespace of its contract. Array items declare their own namespace while the element
    // around them stays in that of the operation or contract.
    std::vector<Case> cases = {
        {"never set contract", [&] { cargas->BuscarSituacaoCarga(&unset); },
         "<BuscarSituacaoCarga " + T + "><protocolo/></BuscarSituacaoCarga>"},
        {"one field in its namespace", [&] { cargas->BuscarSituacaoCarga(&only); },
         "<BuscarSituacaoCarga " + T + "><protocolo><protocoloIntegracaoCarga " + WC +
             ">42</protocoloIntegracaoCarga></protocolo></BuscarSituacaoCarga>"},
        {"null contract parameter", [&] { cargas->BuscarSituacaoCarga(nullptr); },
         "<BuscarSituacaoCarga " + T + "><protocolo xmlns=\"\" xsi:nil=\"true\"/></BuscarSituacaoCarga>"},
        {"no parameters", [&] { cargas->BuscarCargasPorTransportador(); },
         "<BuscarCargasPorTransportador " + T + "/>"},
        {"int array", [&] { cargas->AgruparCargas({7, 9}); },
         "<AgruparCargas " + T + "><ProtocoloCargas><int " + AR + ">7</int><int " + AR +
             ">9</int></ProtocoloCargas></AgruparCargas>"},
        {"empty string parameter", [&] { cargas->SolicitarCancelamentoDaCarga(5, "", "ana"); },
         "<SolicitarCancelamentoDaCarga " + T + "><protocoloIntegracaoCarga>5</protocoloIntegracaoCarga>"
             "<motivoDoCancelamento/><usuarioERPSolicitouCancelamento>ana</usuarioERPSolicitouCancelamento>"
             "</SolicitarCancelamentoDaCarga>"},
        {"enumeration and null decimal parameters",
         [&] { cargas->AverbarCarga(1, 0, "B", 2, "", DE::FormaAverbacaoCTE::Provisoria, nullptr); },
         "<AverbarCarga " + T + "><protocoloIntegracaoCarga>1</protocoloIntegracaoCarga><codigoBooking>0</codigoBooking>"
             "<numeroBooking>B</numeroBooking><codigoOrdemServico>2</codigoOrdemServico><numeroOrgemServico/>"
             "<forma>Provisoria</forma><novoValorMercadoria xsi:nil=\"true\"/></AverbarCarga>"},
        {"null, empty and enumeration arrays", [&] { cargas->AdicionarCarga(&nulls); },
         "<AdicionarCarga " + T + "><cargaIntegracao><Adicional1 " + WC + "/><Destinatario " + WC +
             " xsi:nil=\"true\"/><DiasRestricaoEntrega " + WC +
             "><DiaSemana xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador."
             "Enumeradores\">Sabado</DiaSemana></DiasRestricaoEntrega><FecharCargaAutomaticamente " + WC +
             ">false</FecharCargaAutomaticamente><Produtos " + WC + "/><ProtocoloCotacao " + WC +
             ">4294967297</ProtocoloCotacao></cargaIntegracao></AdicionarCarga>"},
    };
    // body() reads the latest request, so it must be called after the case's own call and before
    // the next one.
    for (auto& c : cases) {
        c.call();
        EXPECT_EQ(body(), c.body) << c.what;
    }
}

// The C++ identifiers are plain ASCII while the wire names carry accents, so the two need an
// explicit mapping in both directions. Reading is case-sensitive: "Poupança" is found and
// "poupança" is refused.
TEST_F(Requests, AccentedEnumerationNamesTravelAsUtf8) {
    EXPECT_STREQ(EE::wireName(EE::TipoContaBanco::Poupanca), "Poupança");
    EXPECT_STREQ(EE::wireName(EE::TipoEmbarcacao::LancamentoDeLinhas), "LançamentoDeLinhas");
    EE::TipoContaBanco v{};
    EXPECT_TRUE(EE::fromWireName("Poupança", v));
    EXPECT_EQ(v, EE::TipoContaBanco::Poupanca);
    EXPECT_FALSE(EE::fromWireName("poupança", v));
    EXPECT_STREQ(EE::wireName(EE::ParametroRateioFormula::todos), "todos");
    // Pins the numeric values, since code such as load() casts plain numbers into these
    // enumerations and a shifted value would silently send another name.
    EXPECT_EQ(static_cast<int>(EE::TipoCarroceria::Todos), 7);
    EXPECT_EQ(static_cast<int>(EE::TipoRodado::CavaloMecanico), 3);
}

// An enumeration can hold a number that has no name, and such a number has no text to send. The
// error must name both the value and the enumeration, and must come while the request is being
// written, even though the bad value sits one level down in the vehicle.
TEST_F(Requests, StoredNumberOutsideAnEnumerationIsRefused) {
    C::CargaIntegracao c;
    c.setVeiculo(std::make_unique<F::Veiculo>());
    c.Veiculo()->setTipoVeiculo(static_cast<EE::TipoVeiculo>(5));
    // Taken before the call and compared afterwards, so the check does not depend on how many
    // requests the server has already counted.
    auto before = platform.server.requestCount();
    try {
        cargas->AdicionarCarga(&c);
        // Reached only when no exception comes. It records a failure without leaving the test, so
        // the request count below is still checked.
        ADD_FAILURE();
    } catch (const SoapError& e) {
        EXPECT_STREQ(e.what(), "O valor 5 está fora dos valores da enumeração TipoVeiculo");
    }
    EXPECT_EQ(platform.server.requestCount(), before);   // nothing sent
}

// A null anyType value lies in no namespace, with its own empty declaration.
TEST(Writing, ANullAnyTypeIsNilInNoNamespace) {
    // Drives the writer directly on a bare document, without a client or server, so that the exact
    // text of two small elements can be compared.
    pugi::xml_document doc;
    pugi::xml_node raiz = doc.append_child("Contrato");
    const Ns ns{"c", "urn:contrato"};
    WriteContext ctx;
    // The writer is told that the namespace of ns is already in force. That is why <texto> carries
    // no declaration of its own, while the null value has to write an empty xmlns to step out of
    // it.
    Writer w(raiz, &ns.uri, ctx);
    w.anyType(ns, "valor", AnyType());
    w.anyType(ns, "texto", AnyType("A"));
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, which the one-line comparison below relies
    // on.
    raiz.print(out, "", pugi::format_raw);
    EXPECT_EQ(out.str(), "<Contrato><valor xmlns=\"\" xsi:nil=\"true\"/><texto>A</texto></Contrato>");
}

// Base64 turns each 3 bytes into 4 characters, so 60 bytes give 80. A line break after 76
// characters leaves 4 on the second line, and its two characters bring the total to 82.
TEST_F(Requests, StreamBodyIsBase64WithLineBreaks) {
    nfe->EnviarArquivoXMLNFe(std::string(60, 'x'));
    std::string b = body();
    // 9 is the length of the opening tag, so s points at the first character of the content.
    auto s = b.find("<arquivo>") + 9;
    std::string text = b.substr(s, b.find("</arquivo>") - s);
    // This has to be a fatal check: with a text shorter than 76 characters the substr below would
    // throw instead of reporting a plain failure.
    ASSERT_EQ(text.size(), 82u);   // 80 characters and one line break
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    // An empty stream goes as nil in no namespace, unlike an empty string parameter, which goes as
    // an empty element.
    nfe->EnviarArquivoXMLNFe("");
    EXPECT_NE(body().find("<arquivo xmlns=\"\" xsi:nil=\"true\"/>"), std::string::npos);
}

// The item element declares the namespace of its type once and its fields inherit it, while the
// list element around it stays in the operation's namespace. The token is set first but written
// second, as the contract's own order decides.
TEST_F(Requests, TokenArrayItemsLieInTheirNamespace) {
    C::Protocolos p;
    p.setprotocoloIntegracaoCarga(1);
    p.setprotocoloIntegracaoPedido(2);
    std::vector<std::unique_ptr<Embarcador_NFe::TokenNF>> tokens;
    tokens.push_back(std::make_unique<Embarcador_NFe::TokenNF>());
    tokens.back()->setToken("abc");
    tokens.back()->setTipoNotaFiscalIntegrada(EE::TipoNotaFiscalIntegrada::Faturamento);
    // The list holds unique pointers and is passed as a plain variable, so it cannot be copied:
    // the tokens still belong to the test after the call.
    nfe->IntegrarNotasFiscais(&p, tokens);
    const std::string NF = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.NFe";
    EXPECT_NE(body().find("<TokensXMLNotasFiscais><TokenNF xmlns=\"" + NF +
                          "\"><TipoNotaFiscalIntegrada>Faturamento</TipoNotaFiscalIntegrada><Token>abc</Token>"
                          "</TokenNF></TokensXMLNotasFiscais>"),
              std::string::npos)
        << body();
    EXPECT_EQ(platform.server.lastRequest().header("SOAPAction"), "\"http://tempuri.org/INFe/IntegrarNotasFiscais\"");
}

// Works in two halves. First, requests made through the clients must bring no complaint from the
// schema. Then hand-written bodies with a known error must bring at least one, since a check that
// accepted anything would make the first half meaningless.
TEST_F(Requests, EveryRequestConformsToTheSchemaOnTheWire) {
    testing::SchemaCheck schema(TRANSPORT_SCHEMA);
    auto carga = load(2);
    C::CargaIntegracao semDistancia;
    semDistancia.setDistancia(nullptr);                    // optional and not nillable: left out
    semDistancia.setDestinatario(nullptr);                 // nillable: nil
    CC::EnvioCancelamentoCarga cancelamento;
    cancelamento.setDataCancelamento(DateTime::fromText("2024-05-06T07:08:00-03:00"));
    cancelamento.setJustificativa(nullptr);
    C::Protocolos protocolo;
    protocolo.setprotocoloIntegracaoCarga(42);
    // The contracts are captured by reference and the load through its owning pointer, so all of
    // them must outlive the loop below.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"the load", [&] { cargas->AdicionarCarga(carga.get()); }},
        {"absent distance", [&] { cargas->AdicionarCarga(&semDistancia); }},
        {"null contract parameter", [&] { cargas->BuscarSituacaoCarga(nullptr); }},
        {"contract parameter", [&] { cargas->BuscarSituacaoCarga(&protocolo); }},
        {"int array", [&] { cargas->AgruparCargas({7, 9}); }},
        {"null decimal parameter",
         [&] { cargas->AverbarCarga(1, 0, "B", 2, "", DE::FormaAverbacaoCTE::Provisoria, nullptr); }},
        {"cancellation date", [&] { cargas->EnviarCancelamentoCarga(&cancelamento); }},
        {"empty stream", [&] { nfe->EnviarArquivoXMLNFe(""); }},
    };
    // Each message is checked right after its call, while it is still the last one recorded. On
    // failure the first complaint is printed next to the name of the case.
    for (const auto& [what, call] : calls) {
        call();
        auto complaints = schema.check(platform.lastBody());
        EXPECT_TRUE(complaints.empty()) << what << ": " << (complaints.empty() ? "" : complaints.front());
    }

    // The check itself sees what the schema forbids.
    const std::string T = "xmlns=\"http://tempuri.org/\"";
    const std::string WC = "xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"";
    // The check takes a whole envelope, as lastBody() gives it, so the fragments are wrapped
    // first. The xsi prefix must be declared here because the nil case uses it.
    auto request = [](const std::string& body) {
        return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body>" +
               body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    };
    // Each entry breaks one rule and is otherwise close to a real request. The date is one that
    // the client itself would send unchanged, as ADateTextIsSentUnchanged shows. In the last entry
    // the field lacks its own xmlns and so falls into the namespace of the operation.
    const std::pair<const char*, std::string> faults[] = {
        {"nil on a decimal that may not be nil",
         "<AdicionarCarga " + T + "><cargaIntegracao><Distancia " + WC +
             " xsi:nil=\"true\"/></cargaIntegracao></AdicionarCarga>"},
        {"a date the peer reads as another day",
         "<EnviarCancelamentoCarga " + T + "><envioCancelamentoCarga><DataCancelamento xmlns=\"http://schemas."
             "datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.CargaCancelamento\">06/05/2024 07:08"
             "</DataCancelamento></envioCancelamentoCarga></EnviarCancelamentoCarga>"},
        {"a field in the wrong namespace",
         "<BuscarSituacaoCarga " + T + "><protocolo><protocoloIntegracaoCarga>42</protocoloIntegracaoCarga>"
             "</protocolo></BuscarSituacaoCarga>"},
    };
    for (const auto& [what, body] : faults)
        EXPECT_FALSE(schema.check(request(body)).empty()) << what;
}

// Booking fields are all required: written in table order whatever their value, a null
// date or contract as nil; the callback's fields are optional and go only when set.
TEST_F(Requests, BookingFieldsAreAlwaysWrittenInTheirOwnOrder) {
    const std::string T = "xmlns=\"http://tempuri.org/\"";
    const std::string WC = "xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"";
    // Gives the form of a null field directly under the contract, for example <Status xmlns="..."
    // xsi:nil="true"/>. Deeper fields inherit the namespace and are written out by hand in the
    // cases.
    auto nil = [&](const char* n) { return std::string("<") + n + " " + WC + " xsi:nil=\"true\"/>"; };
    // The value is inserted as it stands, without escaping, so only text free of markup characters
    // may be passed: el("ModeOfTransport", "0") puts a plain 0 between the two tags.
    auto el = [&](const char* n, const std::string& v) {
        return std::string("<") + n + " " + WC + ">" + v + "</" + n + ">";
    };
    C::Booking empty;
    C::Booking semAr;
    auto status = std::make_unique<C::BookingStatus>();
    // A nested contract with no field set is still written out with its fields, whereas the air
    // status, left null beside it, becomes a single nil element.
    status->setStatusMaritme(std::make_unique<C::BookingStatusMaritme>());
    semAr.setStatus(std::move(status));
    C::Booking datas;
    auto portage = std::make_unique<C::BookingPortage>();
    auto freight = std::make_unique<C::BookingPortageFreight>();
    // Only this date is given, so the other dates of the freight must appear as nil. The text has
    // no offset, and none may be added on the way out.
    freight->setBookingDate(DateTime::fromText("2024-05-06T07:08:00"));
    portage->setFreight(std::move(freight));
    datas.setPortage(std::move(portage));
    // The callback follows the opposite rule to the booking: one field is set, and it must be the
    // only one inside the element, even though its value is false.
    C::RetornoBooking retorno;
    retorno.setStatus(false);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string body;
    };
    // The complete booking with nothing set: three empty elements, two transport kinds as 0 and
    // three null contracts as nil. The order is part of the expectation.
    const std::string vazia = "<booking><ProtocolReferenceIntegration " + WC + "/><ClientReference " + WC +
                              "/><Reference " + WC + "/>" + el("ModeOfTransport", "0") + el("TypeOfTransport", "0") +
                              nil("Status") + nil("Portage") + nil("Container") + "</booking>";
    std::vector<Case> cases = {
        {"booking with no field set", [&] { cargas->RecebimentoBooking(&empty); },
         "<RecebimentoBooking " + T + ">" + vazia + "</RecebimentoBooking>"},
        {"status without StatusAir", [&] { cargas->RecebimentoBooking(&semAr); },
         "<Status " + WC + "><ShipmentStatus>0</ShipmentStatus><StatusMaritme><StatusCode/>"
             "<StatusDateTime xsi:nil=\"true\"/><UTCTimeDifference/><StatusLocation/><StatusRemarks/>"
             "</StatusMaritme><StatusAir xsi:nil=\"true\"/></Status>"},
        {"freight dates not set", [&] { cargas->RecebimentoBooking(&datas); },
         "<Portage " + WC + "><Freight><BookingDate>2024-05-06T07:08:00</BookingDate><BookingNumber>0</BookingNumber>"
             "<Despachante/><PortOfLoading/><PortOfLoadingETS xsi:nil=\"true\"/><PortOfDischargeETA xsi:nil=\"true\"/>"
             "<RevisionOfDeparture xsi:nil=\"true\"/><Departure xsi:nil=\"true\"/><RevisionArrival xsi:nil=\"true\"/>"
             "<FinalArrival xsi:nil=\"true\"/><GateOutDestination xsi:nil=\"true\"/><ShippingLineSCACCode/>"
             "<OceanBLNo/><VoyageNo/><VesselName/><ShipmentMovement>0</ShipmentMovement>"
             "<CargoDeadline xsi:nil=\"true\"/><DraftDeadline xsi:nil=\"true\"/></Freight>"
             "<RoutingInformation xsi:nil=\"true\"/><CargoDetails xsi:nil=\"true\"/></Portage>"},
        {"callback with only Status", [&] { cargas->CallbackIntegracaoBooking(&retorno); },
         "<CallbackIntegracaoBooking " + T + "><retornoBooking>" + el("Status", "false") +
             "</retornoBooking></CallbackIntegracaoBooking>"},
    };
    // Searches instead of comparing for equality, because two of the cases give only the Status or
    // Portage part of a much longer body. A fragment still fixes the order and the neighbours
    // within it.
    for (auto& c : cases) {
        c.call();
        EXPECT_NE(body().find(c.body), std::string::npos) << c.what << "\n" << body();
    }
}

// Only what was set goes, in table order; a date set to null goes as nil.
TEST_F(Requests, SetFieldsOfCteMdfeAndLoadContracts) {
    // The fixture prepares only the load and invoice services, so the other two need their answers
    // here before their clients are called.
    platform.answer("CTe.svc", resultReply("X", "<a:CodigoMensagem>200</a:CodigoMensagem>"));
    platform.answer("MDFe.svc", resultReply("X", "<a:CodigoMensagem>200</a:CodigoMensagem>"));
    auto cte = GetICTe(false, platform.address("CTe.svc"));
    auto mdfe = GetIMDFe(false, platform.address("MDFe.svc"));
    const std::string T = "xmlns=\"http://tempuri.org/\"";
    // Ends in the middle of the namespace, without a closing quote; each use appends the rest,
    // such as Embarcador.CTe and the quote.
    const std::string B = "xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.";
    const std::string AR = "xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"";
    EC::Carregamento carregamento;
    auto motorista = std::make_unique<EC::Motorista>();
    motorista->setCPF("12345678909");
    carregamento.setMotorista(std::move(motorista));
    // Set in the reverse of the order expected on the wire, so a writer that followed the order of
    // the calls would fail.
    EC::ModeloVeicular modelo;
    modelo.setTipoModeloVeicular(EE::TipoModeloVeicularCarga::Reboque);
    modelo.setDescricao("Truck");
    modelo.setCodigoIntegracao("7");
    Embarcador_CTe::CTe documento;
    // Three different numbers, so that swapped ports would show. They are set as 3, 1, 2 and must
    // come out under their own names as destination 2, origin 1 and passage 3.
    auto modal = std::make_unique<Embarcador_CTe::InformacaoModal>();
    modal->setPortoPassagemUm(3);
    modal->setPortoOrigem(1);
    modal->setPortoDestino(2);
    documento.setInformacaoModal(std::move(modal));
    documento.setChave("4224");
    WebService_CTe::CCe cce;
    // The explicit null is what makes the element appear; without this call the contract would
    // have no set field to write.
    cce.setDataRetornoSefaz(nullptr);
    WebService_MDFe::MDFeManual manual;
    manual.setProtocolosDasCargas({31, 32});
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string body;
    };
    std::vector<Case> cases = {
        {"driver with only CPF", [&] { cargas->GerarCarregamento(&carregamento); },
         "<carregamento><Motorista " + B + "Embarcador.Carga\"><CPF>12345678909</CPF></Motorista></carregamento>"},
        {"vehicle model in table order", [&] { cargas->AtualizarModeloVeicularCarga(&modelo, nullptr); },
         "<modeloVeicular><CodigoIntegracao " + B + "Embarcador.Carga\">7</CodigoIntegracao><Descricao " + B +
             "Embarcador.Carga\">Truck</Descricao><TipoModeloVeicular " + B +
             "Embarcador.Carga\">Reboque</TipoModeloVeicular></modeloVeicular>"},
        {"CT-e ports by name", [&] { cte->EnviarCTe(&documento, 1); },
         "<cte><Chave " + B + "Embarcador.CTe\">4224</Chave><InformacaoModal " + B +
             "Embarcador.CTe\"><PortoDestino>2</PortoDestino><PortoOrigem>1</PortoOrigem>"
             "<PortoPassagemUm>3</PortoPassagemUm></InformacaoModal></cte>"},
        {"null return date", [&] { cte->EnviarCCe(&cce); },
         "<EnviarCCe " + T + "><cce><DataRetornoSefaz " + B + "WebService.CTe\" xsi:nil=\"true\"/></cce></EnviarCCe>"},
        {"manual MDF-e loads", [&] { mdfe->SolicitarEmissaoMDFe(&manual); },
         "<SolicitarEmissaoMDFe " + T + "><mdfeManual><ProtocolosDasCargas " + B + "WebService.MDFe\"><int " + AR +
             ">31</int><int " + AR + ">32</int></ProtocolosDasCargas></mdfeManual></SolicitarEmissaoMDFe>"},
    };
    for (auto& c : cases) {
        c.call();
        EXPECT_NE(body().find(c.body), std::string::npos) << c.what << "\n" << body();
    }
}

// A date-time is sent as the text it holds; the service judges it.
TEST_F(Requests, ADateTextIsSentUnchanged) {
    // Three texts that differ in kind: another date format, a day that does not exist, and a date
    // without a time. None of them may be rejected or rewritten on the way out. The leading ">" in
    // the search ties the match to the start of the element's content.
    for (const char* text : {"06/05/2024 07:08", "2024-02-30T10:00:00", "2024-05-06"}) {
        CC::EnvioCancelamentoCarga c;
        c.setDataCancelamento(DateTime::fromText(text));
        cargas->EnviarCancelamentoCarga(&c);
        EXPECT_NE(body().find(std::string(">") + text + "</DataCancelamento>"), std::string::npos) << body();
    }
    // Validity is a separate question that sending does not ask. The schema date format allows
    // 24:00:00 as the end of a day, so this text counts as valid.
    EXPECT_TRUE(DateTime::isValid("2024-02-29T24:00:00"));
}

// Covers the text forms of numbers and dates without any request. Not-a-number and the infinities
// use the spellings of XML Schema, which differ from what the standard library prints.
TEST(Values, DoublesDecimalsAndDates) {
    EXPECT_EQ(formatDouble(std::nan("")), "NaN");
    EXPECT_EQ(formatDouble(INFINITY), "INF");
    EXPECT_EQ(formatDouble(-INFINITY), "-INF");
    // The sum is 0.30000000000000004 as a double, so the expected 0.3 shows that the formatter
    // rounds off the last digits instead of printing all 17.
    EXPECT_EQ(formatDouble(0.1 + 0.2), "0.3");
    EXPECT_EQ(Decimal::fromNumber(1250.75)->text(), "1250.75");
    EXPECT_EQ(Decimal::fromNumber(-0.005)->text(), "-0.005");
    // Large values must be written out in full, as a decimal on the wire has no exponent: 1e20
    // becomes a 1 followed by 20 zeros.
    EXPECT_EQ(Decimal::fromNumber(1e20)->text(), "100000000000000000000");
    EXPECT_EQ(Decimal::fromNumber(0)->text(), "0");
    try {
        // Written out, this number has 71 digits and no fraction, which is where the precision of
        // 71 and the scale of 0 in the message come from.
        Decimal::fromNumber(1e70);
        FAIL();
    } catch (const SoapError& e) {
        EXPECT_STREQ(e.what(), "Invalid Bcd Precision (71) or Scale (0)");
    }
    // 2024 is a leap year, so 29 February exists. Together with the next two checks this shows
    // that the fraction and the offset are optional.
    EXPECT_TRUE(DateTime::isValid("2024-02-29T10:20:30"));
    EXPECT_TRUE(DateTime::isValid("2024-02-29T10:20:30.125-03:00"));
    EXPECT_TRUE(DateTime::isValid("2024-02-29T10:20:30Z"));
    EXPECT_FALSE(DateTime::isValid("29/02/2024 10:20"));
    EXPECT_FALSE(DateTime::isValid("2024-13-01T00:00:00"));
    EXPECT_FALSE(DateTime::isValid(""));
}

// A contract of a type derived from a generated one, as a caller may define it.
class CargaDerivada : public C::Protocolos {
public:
    // The description is a local static, built on the first call and then shared, so its address
    // stays the same for the registry and the writer. It links to the base type's description, and
    // its factory returns a bare new object that the receiver has to own.
    static const ContractType& staticType() {
        static const ContractType t{"ProtocolosDerivado", &ns_WebService_Carga, &C::Protocolos::staticType(),
                                    [] () -> Remotable* { return new CargaDerivada(); }};
        return t;
    }
    // Lets code that holds only a base pointer learn the real type, which is how a derived object
    // passed as Protocolos can be told apart.
    const ContractType& remotableType() const override { return staticType(); }
};

// Two errors that arise while an object graph is written: an object reached again from inside
// itself, and a derived type that the registry does not know. The second part also shows the call
// succeeding once the type is registered.
TEST_F(Requests, GraphAndRegistrationErrors) {
    // a contract holding itself
    C::CargaIntegracao c;
    auto veiculo = std::make_unique<F::Veiculo>();
    // Ownership moves into the contract a few steps below, so this plain pointer is kept to reach
    // the vehicle afterwards. It is valid as long as the contract holds the vehicle.
    F::Veiculo* raw = veiculo.get();
    std::vector<std::unique_ptr<F::Veiculo>> loop;
    loop.emplace_back(raw);   // the vehicle is its own trailer
    raw->setReboques(std::move(loop));
    c.setVeiculo(std::move(veiculo));
    try {
        cargas->AdicionarCarga(&c);
        ADD_FAILURE();
    } catch (const SoapError& e) {
        EXPECT_STREQ(e.what(), "Must enable multiref output for objects when serializing a graph of objects - (Veiculo)");
    }
    // The setter hands back the previous list, which takes the loop out of the vehicle.
    auto back = raw->setReboques({});
    // The returned list still claims the vehicle that the contract also owns. Giving up that claim
    // without deleting leaves the contract as the sole owner; otherwise the vehicle would be
    // deleted twice when the test ends.
    back.front().release();

    CargaDerivada d;
    d.setprotocoloIntegracaoCarga(3);
    try {
        cargas->BuscarSituacaoCarga(&d);
        ADD_FAILURE();
    } catch (const SoapError& e) {
        EXPECT_STREQ(e.what(), "Remotable Type ProtocolosDerivado not registered");
    }
    // Must come after the refusal above, which can only be seen while the type is unknown.
    registerContract(CargaDerivada::staticType());
    // Now the element names its real type through xsi:type, with a prefix bound to the namespace
    // given in the description. A plain Protocolos carries no such mark, as the cases in
    // FieldRulesAndValueTexts show.
    cargas->BuscarSituacaoCarga(&d);
    EXPECT_NE(body().find("<protocolo xmlns:ns1=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor."
                          "WebService.Carga\" xsi:type=\"ns1:ProtocolosDerivado\">"),
              std::string::npos)
        << body();
}

} // namespace
} // namespace transport::soap

namespace transport::soap {
namespace {

namespace R = WebService_Rest;
namespace RC = WebService_Rest_Customer;

// Makes a vehicle from its plate and, if given, its trailers, which are vehicles of the same type
// and may have trailers themselves.
std::unique_ptr<R::Veiculo> placa(const std::string& p, std::vector<std::unique_ptr<R::Veiculo>> reboques = {}) {
    auto v = std::make_unique<R::Veiculo>();
    v->setPlaca(p);
    // The setter is skipped for an empty list because calling it would mark the field as set. The
    // last check of the test below relies on this.
    if (!reboques.empty())
        v->setReboques(std::move(reboques));
    return v;
}

// Builds a tree three levels deep: TRA0000 pulls AAA1111 and BBB2222, and BBB2222 pulls CCC3333.
// It also uses two fields of the same name, TipoPercurso, whose types differ between the order and
// its stage.
TEST_F(Requests, TransportDocumentNestsTrailersAndKeepsItsTwoRouteKinds) {
    R::DocumentoTransporte d;
    d.setLacres({"L1", "L2"});
    // The lists are filled by push_back because an initializer list copies its elements and unique
    // pointers cannot be copied. The innermost list comes first, as it is moved into its parent.
    std::vector<std::unique_ptr<R::Veiculo>> segundo;
    segundo.push_back(placa("CCC3333"));
    std::vector<std::unique_ptr<R::Veiculo>> reboques;
    reboques.push_back(placa("AAA1111"));
    reboques.push_back(placa("BBB2222", std::move(segundo)));
    d.setVeiculo(placa("TRA0000", std::move(reboques)));
    auto percurso = std::make_unique<WebService::TipoPercurso>();
    percurso->setCodigo(3);
    auto stage = std::make_unique<RC::Stage>();
    stage->setTipoPercurso(static_cast<EE::Vazio>(0));
    std::vector<std::unique_ptr<RC::Stage>> stages;
    stages.push_back(std::move(stage));
    auto pedido = std::make_unique<RC::Pedido>();
    pedido->setStage(std::move(stages));
    pedido->setTipoPercurso(std::move(percurso));
    std::vector<std::unique_ptr<RC::Pedido>> pedidos;
    pedidos.push_back(std::move(pedido));
    d.setPedido(std::move(pedidos));
    cargas->SalvarDocumentoTransporte(&d);
    // Kept in one string because several independent fragments are looked for in the same request.
    const std::string b = body();
    const std::string arrays = "xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"";
    EXPECT_NE(b.find("<Lacres xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Rest\">"
                     "<string " + arrays + ">L1</string><string " + arrays + ">L2</string></Lacres>"),
              std::string::npos)
        << b;
    // the stage's route kind is the enumeration, the order's the record with a numeric code
    EXPECT_NE(b.find("<Stage><Stage><TipoPercurso>Todos</TipoPercurso></Stage></Stage><TipoPercurso><Codigo "
                     "xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService\">3</Codigo>"
                     "</TipoPercurso>"),
              std::string::npos)
        << b;
    // Closing tags matter in this fragment: AAA1111 ends right after its plate, and CCC3333 lies
    // inside BBB2222 rather than next to it.
    EXPECT_NE(b.find("<Placa>TRA0000</Placa><Reboques><Veiculo><Placa>AAA1111</Placa></Veiculo><Veiculo><Placa>BBB2222"
                     "</Placa><Reboques><Veiculo><Placa>CCC3333</Placa></Veiculo></Reboques></Veiculo></Reboques>"),
              std::string::npos)
        << b;
    EXPECT_EQ(b.find("<Reboques/>"), std::string::npos);   // a trailer never given trailers carries none
}

} // namespace
} // namespace transport::soap
