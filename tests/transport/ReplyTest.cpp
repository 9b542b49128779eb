// Replies of the four services read from canned texts on a loopback stand-in.
#include <gtest/gtest.h>

#include <functional>

#include "Fixture.h"
#include "platform/net/Errors.h"

namespace transport::soap {
namespace {

using testing::envelope;
using testing::Platform;
using testing::resultReply;

namespace C = WebService_Carga;
namespace EE = Embarcador_Enumeradores;

// Declares prefix b as an attribute text, to be spliced into an opening tag such as <a:Objeto
// ...>; elements below that tag can then be written as b:NumeroCarga.
const std::string WC = "xmlns:b=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"";

// googletest builds a new fixture for each TEST_F, so every such test starts with its own server
// and client and sees no reply left by another test.
class Replies : public ::testing::Test {
protected:
    // Must stay declared before cargas: members are initialised in declaration order, and the
    // initialiser of cargas asks platform for its address. Destruction runs the other way round,
    // so the client reference goes before the server.
    Platform platform;
    std::shared_ptr<ICargas> cargas = GetICargas(false, platform.address("Cargas.svc"));
    // Stays blank, because the canned reply does not depend on what the request holds.
    C::Protocolos protocolo;

    // Sets the reply and makes the call in one step. Calling it again replaces the previous reply,
    // since the path is the same, and gives a new result owned by the caller.
    std::unique_ptr<SGT_WebService::RetornoOfArrayOfCargaSituacaoVQbIXuKl> situacao(const std::string& inner) {
        platform.answer("Cargas.svc", resultReply("BuscarSituacaoCarga", inner));
        return cargas->BuscarSituacaoCarga(&protocolo);
    }
};

TEST_F(Replies, LoadProtocolsAndUnorderedFields) {
    // The fields come out of alphabetical order, with an unknown element Novo among them. Reading
    // by position, or stopping at the first unknown name, would lose CodigoMensagem and Status,
    // which come last.
    platform.answer("Cargas.svc",
                    resultReply("AdicionarCarga",
                                "<a:Mensagem>ok</a:Mensagem><a:Novo>ignored</a:Novo><a:Objeto " + WC +
                                    "><b:protocoloIntegracaoPedido>22</b:protocoloIntegracaoPedido>"
                                    "<b:ProtocoloIntegracaoCarga>99</b:ProtocoloIntegracaoCarga>"
                                    "<b:protocoloIntegracaoCarga>11</b:protocoloIntegracaoCarga></a:Objeto>"
                                    "<a:CodigoMensagem>200</a:CodigoMensagem><a:Status>1</a:Status>"));
    C::CargaIntegracao c;
    auto r = cargas->AdicionarCarga(&c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CodigoMensagem(), 200);
    // The Specified flag tells a field that was sent from one that merely holds its default, as
    // DataRetorno shows below with false.
    EXPECT_TRUE(r->isCodigoMensagemSpecified());
    EXPECT_EQ(r->Mensagem(), "ok");
    // Sent as 1; the boolean reader takes the digit form as well as the words.
    EXPECT_TRUE(r->Status());
    EXPECT_FALSE(r->isDataRetornoSpecified());
    ASSERT_TRUE(r->Objeto());
    EXPECT_EQ(r->Objeto()->protocoloIntegracaoCarga(), 11);   // the differently cased element is not read
    EXPECT_EQ(r->Objeto()->protocoloIntegracaoPedido(), 22);
}

// Fixes how the result element is chosen among the children of the response: by the operation's
// result name without regard to letter case, or else the sole child whatever its name. When
// neither applies the call returns null and does not throw.
TEST_F(Replies, ResultElementRules) {
    struct Case {
        const char* what;
        std::string body;
        bool result;
        int code;
    };
    // In the first row X stands before the result, so taking the first child would not give 7. In
    // the second the lone child Other is accepted and gives 8. A and B together are ambiguous, and
    // the last two rows have no candidate at all, so these three give null.
    std::vector<Case> cases = {
        {"name in other letter case",
         "<R xmlns=\"http://tempuri.org/\"><X/><buscarsituacaocargaresult><CodigoMensagem>7</CodigoMensagem>"
         "</buscarsituacaocargaresult></R>",
         true, 7},
        {"only child of another name", "<R><Other><CodigoMensagem>8</CodigoMensagem></Other></R>", true, 8},
        {"no result element", "<R><A/><B/></R>", false, 0},
        {"empty response", "<R/>", false, 0},
        {"empty body", "", false, 0},
    };
    for (const auto& c : cases) {
        // The envelope is filled directly, because resultReply would always add a correctly named
        // response and result element.
        platform.answer("Cargas.svc", envelope(c.body));
        auto r = cargas->BuscarSituacaoCarga(&protocolo);
        EXPECT_EQ(bool(r), c.result) << c.what;
        // The code is compared for the rows with a result; the 0 in the other rows is a filler.
        if (r) {
            EXPECT_EQ(r->CodigoMensagem(), c.code) << c.what;
        }
    }
}

TEST_F(Replies, LoadStateArrayAndNilRules) {
    // Covers a nil text, a boolean written with a capital letter, and an array whose second item
    // has an unexpected tag, all in one reply.
    auto r = situacao("<a:CodigoMensagem>0</a:CodigoMensagem><a:Mensagem i:nil=\"true\"/>"
                      "<a:Status>False</a:Status><a:Objeto " + WC +
                      "><b:CargaSituacao><b:Mensagem/><b:NumeroCarga>4711</b:NumeroCarga>"
                      "<b:ProtocoloCarga>5</b:ProtocoloCarga><b:SituacaoCarga>PendeciaDocumentos</b:SituacaoCarga>"
                      "</b:CargaSituacao><b:Qualquer><b:SituacaoCarga>Nova</b:SituacaoCarga></b:Qualquer></a:Objeto>");
    ASSERT_TRUE(r);
    // A nil text counts as specified and reads as the empty string. Nil numbers differ: the Values
    // test expects those to stay unspecified.
    EXPECT_TRUE(r->isMensagemSpecified());
    EXPECT_EQ(r->Mensagem(), "");
    EXPECT_FALSE(r->Status());
    EXPECT_TRUE(r->isStatusSpecified());
    ASSERT_EQ(r->Objeto().size(), 2u);   // every element child is an item, whatever its name
    EXPECT_EQ(r->Objeto()[0]->SituacaoCarga(), EE::SituacaoCarga::PendeciaDocumentos);
    // The wire name has to match the text in the reply letter for letter, so its spelling must not
    // be tidied up.
    EXPECT_STREQ(EE::wireName(r->Objeto()[0]->SituacaoCarga()), "PendeciaDocumentos");
    EXPECT_EQ(r->Objeto()[0]->NumeroCarga(), "4711");
    // The second item came in under the tag Qualquer and is still read with the item type of the
    // array.
    EXPECT_EQ(r->Objeto()[1]->SituacaoCarga(), EE::SituacaoCarga::Nova);

    // A nil array is empty yet specified, while the fields missing from this reply are
    // unspecified. That difference is all a caller has to tell an explicit nil from an absent
    // element.
    r = situacao("<a:Objeto i:nil=\"true\"/>");
    EXPECT_TRUE(r->Objeto().empty());
    EXPECT_TRUE(r->isObjetoSpecified());
    EXPECT_FALSE(r->isStatusSpecified());
    EXPECT_FALSE(r->isCodigoMensagemSpecified());
}

TEST_F(Replies, CancellationDetailsAndRequest) {
    // The payload is an enumeration here, so its name is the text of Objeto itself, with no nested
    // fields.
    platform.answer("Cargas.svc",
                    resultReply("SolicitarCancelamentoDaCarga",
                                "<a:CodigoMensagem>200</a:CodigoMensagem><a:Objeto>EmCancelamento</a:Objeto>"));
    auto s = cargas->SolicitarCancelamentoDaCarga(5, "motivo", "ana");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Objeto(), EE::RetornoSolicitacaoCancelamento::EmCancelamento);

    // Both operations post to Cargas.svc, so this replaces the reply above and has to be set
    // before the next call is made.
    platform.answer("Cargas.svc",
                    resultReply("ConsultarDetalhesCancelamentoDaCarga",
                                "<a:CodigoMensagem>200</a:CodigoMensagem><a:Objeto " + WC +
                                    "><b:DataCancelamento>17/12/2026 10:00</b:DataCancelamento>"
                                    "<b:MotivoCancelamento>erro</b:MotivoCancelamento>"
                                    "<b:MotivoRejeicaoCancelamento>tarde</b:MotivoRejeicaoCancelamento>"
                                    "<b:SituacaoCancelamento>CancelamentoRejeitado</b:SituacaoCancelamento>"
                                    "<b:UsuarioERP>ana</b:UsuarioERP></a:Objeto>"));
    auto d = cargas->ConsultarDetalhesCancelamentoDaCarga(5);
    ASSERT_TRUE(d && d->Objeto());
    // This contract holds the cancellation date as text and returns it untouched. The same
    // notation in a date-time field is rejected, as the Values test shows with 17/12/2026.
    EXPECT_EQ(d->Objeto()->DataCancelamento(), "17/12/2026 10:00");
    EXPECT_EQ(d->Objeto()->SituacaoCancelamento(), EE::RetornoSolicitacaoCancelamento::CancelamentoRejeitado);
    EXPECT_EQ(d->Objeto()->MotivoRejeicaoCancelamento(), "tarde");
    EXPECT_FALSE(d->Objeto()->isUsuarioMultisoftwareSpecified());

    // no Objeto: the enumeration payload keeps its first value, unspecified
    platform.answer("Cargas.svc", resultReply("SolicitarCancelamentoDaCarga", "<a:CodigoMensagem>300</a:CodigoMensagem>"));
    s = cargas->SolicitarCancelamentoDaCarga(5, "", "");
    // Cancelada is also a value that a service can send, so a caller must look at
    // isObjetoSpecified before acting on it; the value alone does not say whether anything was
    // received.
    EXPECT_EQ(s->Objeto(), EE::RetornoSolicitacaoCancelamento::Cancelada);
    EXPECT_FALSE(s->isObjetoSpecified());
}

TEST(ServiceReplies, AResultWithoutObjetoOrStatusKeepsTheEmptyPayloadUnspecified) {
    Platform platform;
    auto cargas = GetICargas(false, platform.address("Cargas.svc"));
    auto mdfe = GetIMDFe(false, platform.address("MDFe.svc"));
    // Referred to by the closure of the first case, so it has to outlive the loop that runs the
    // cases.
    C::CargaIntegracao carga;
    struct Case {
        const char* what;
        const char* file;
        const char* op;
        std::function<bool()> empty;   // the call; true when Objeto, Status and their flags are as unread
    };
    std::vector<Case> cases = {
        {"contract payload", "Cargas.svc", "AdicionarCarga",
         [&] {
             auto r = cargas->AdicionarCarga(&carga);
             return r && !r->Objeto() && !r->isObjetoSpecified() && !r->Status() && !r->isStatusSpecified();
         }},
        {"string payload", "Cargas.svc", "ConfirmarIntegracaoCargaTransportador",
         [&] {
             auto r = cargas->ConfirmarIntegracaoCargaTransportador(3);
             return r && r->Objeto().empty() && !r->isObjetoSpecified() && !r->isStatusSpecified();
         }},
        {"int payload", "Cargas.svc", "GerarCarregamento",
         [&] {
             // Null is accepted for the record argument: the call still goes out and its reply is
             // read.
             auto r = cargas->GerarCarregamento(nullptr);
             return r && r->Objeto() == 0 && !r->isObjetoSpecified() && !r->isStatusSpecified();
         }},
        {"boolean payload", "Cargas.svc", "RecebimentoBooking",
         [&] {
             auto r = cargas->RecebimentoBooking(nullptr);
             return r && !r->Objeto() && !r->isObjetoSpecified() && !r->isStatusSpecified();
         }},
        {"enumeration payload", "MDFe.svc", "ConsultaStatusMDFePorChaveCTe",
         [&] {
             auto r = mdfe->ConsultaStatusMDFePorChaveCTe("4224");
             return r && r->Objeto() == Dominio_Enumeradores::StatusMDFe::Todos && !r->isObjetoSpecified() &&
                    !r->isStatusSpecified();
         }},
    };
    for (const auto& c : cases) {
        // The op of the row serves only to name the reply's elements. Which operation is called is
        // fixed in the lambda, so the two have to be kept in step when a row is added.
        platform.answer(c.file, resultReply(c.op, "<a:CodigoMensagem>200</a:CodigoMensagem>"));
        EXPECT_TRUE(c.empty()) << c.what;
    }
    platform.answer("MDFe.svc", resultReply("ConsultaStatusMDFePorChaveCTe", "<a:Objeto>EmEncerramento</a:Objeto>"));
    EXPECT_EQ(mdfe->ConsultaStatusMDFePorChaveCTe("4224")->Objeto(), Dominio_Enumeradores::StatusMDFe::EmEncerramento);
}

TEST(ServiceReplies, NFeUploadAndLink) {
    Platform platform;
    auto nfe = GetINFe(false, platform.address("NFe.svc"));
    // CodigoMensagem 500 is an ordinary field of the result, not an HTTP status or a fault, so the
    // call returns normally and Objeto is still available.
    platform.answer("NFe.svc", resultReply("EnviarArquivoXMLNFe",
                                           "<a:CodigoMensagem>500</a:CodigoMensagem><a:Objeto>tok-1</a:Objeto>"));
    // The length is given because the data contains zero bytes; built from the literal alone, the
    // string would end after the first character. The four bytes are 3C 00 78 00.
    auto up = nfe->EnviarArquivoXMLNFe(std::string("<\0x\0", 4));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Objeto(), "tok-1");
    // Base64 of those bytes: 3C 00 78 gives PAB4, and the remaining 00 gives AA with two padding
    // signs. A zero byte that cut the data short would show here as a shorter text.
    EXPECT_NE(platform.lastBody().find("<arquivo>PAB4AA==</arquivo>"), std::string::npos);

    platform.answer("NFe.svc", resultReply("IntegrarNotasFiscais", "<a:CodigoMensagem>201</a:CodigoMensagem>"
                                                                   "<a:Objeto>true</a:Objeto>"));
    C::Protocolos p;
    // The braces pass an empty second argument; the call must work without a single item in it.
    auto r = nfe->IntegrarNotasFiscais(&p, {});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Objeto());
    EXPECT_EQ(r->CodigoMensagem(), 201);
}

TEST(ServiceReplies, CTePageOfLoad) {
    Platform platform;
    auto cte = GetICTe(false, platform.address("CTe.svc"));
    // Two namespaces are needed inside the page: c for the fields of the document and d for the
    // int elements of its array of protocols.
    const std::string ns = "xmlns:c=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.CTe\" "
                           "xmlns:d=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"";
    platform.answer("CTe.svc",
                    resultReply("BuscarCTesPorCarga",
                                "<a:CodigoMensagem>0</a:CodigoMensagem><a:Objeto><a:Itens " + ns +
                                    "><c:CTe><c:Chave>4224</c:Chave><c:DataEmissao>17/12/2026</c:DataEmissao>"
                                    "<c:Numero>12</c:Numero><c:PDF>JVBERg==</c:PDF><c:ProtocolosDePedidos>"
                                    "<d:int>88</d:int><d:int>89</d:int></c:ProtocolosDePedidos><c:Serie>1</c:Serie>"
                                    "<c:SituacaoCTeSefaz>Autorizada</c:SituacaoCTeSefaz><c:XML>&lt;cteProc/&gt;</c:XML>"
                                    "</c:CTe></a:Itens><a:NumeroTotalDeRegistro>1</a:NumeroTotalDeRegistro></a:Objeto>"));
    auto r = cte->BuscarCTesPorCarga(7, EE::TipoDocumentoRetorno::Todos, 0, 3);
    ASSERT_TRUE(r && r->Objeto());
    // The request is compared as one exact text. That pins the order of the parameters, the
    // enumeration sent by its name, the default namespace on the operation and the absence of
    // white space between elements.
    EXPECT_NE(platform.lastBody().find("<BuscarCTesPorCarga xmlns=\"http://tempuri.org/\"><protocoloIntegracaoCarga>7"
                                       "</protocoloIntegracaoCarga><tipoDocumentoRetorno>Todos</tipoDocumentoRetorno>"
                                       "<inicio>0</inicio><limite>3</limite></BuscarCTesPorCarga>"),
              std::string::npos);
    // page and c are references into the tree that r owns, so r must not be reset or reassigned
    // while they are in use.
    const auto& page = *r->Objeto();
    EXPECT_EQ(page.NumeroTotalDeRegistro(), 1);
    // Fatal on purpose, since the next lines index the first item.
    ASSERT_EQ(page.Itens().size(), 1u);
    const auto& c = *page.Itens()[0];
    EXPECT_EQ(c.Chave(), "4224");
    EXPECT_EQ(c.Numero(), 12);
    EXPECT_EQ(c.Serie(), 1);
    EXPECT_EQ(c.SituacaoCTeSefaz(), EE::SituacaoCTeSefaz::Autorizada);
    // The document travels as escaped text inside the element, so &lt;cteProc/&gt; comes back as
    // the string <cteProc/> and is not parsed as child elements.
    EXPECT_EQ(c.XML(), "<cteProc/>");
    // The PDF is left in its base64 form; decoding is up to the caller. This differs from the
    // upload above, where the client encodes raw bytes itself.
    EXPECT_EQ(c.PDF(), "JVBERg==");
    EXPECT_EQ(c.ProtocolosDePedidos(), (std::vector<std::int32_t>{88, 89}));
}

TEST(ServiceReplies, OrderChangesKeepAbsentStatesClearAndCostCentreFollowsItsNamespace) {
    Platform platform;
    auto cargas = GetICargas(false, platform.address("Cargas.svc"));
    // The first item has a protocol and a state, the second just a rejection reason. The pair
    // shows that values read for one item do not carry over to the next.
    platform.answer("Cargas.svc",
                    resultReply("ConsultarAlteracoesPedidosFinalizadas",
                                "<a:Objeto><a:Itens xmlns:p=\"http://schemas.datacontract.org/2004/07/"
                                "Dominio.ObjetosDeValor.WebService.Pedido\"><p:RetornoAlteracaoPedido>"
                                "<p:ProtocoloIntegracaoPedido>41</p:ProtocoloIntegracaoPedido>"
                                "<p:Situacao>AguardandoAprovacao</p:Situacao></p:RetornoAlteracaoPedido>"
                                "<p:RetornoAlteracaoPedido><p:MotivoRejeicao>Sem saldo</p:MotivoRejeicao>"
                                "</p:RetornoAlteracaoPedido></a:Itens></a:Objeto>"));
    auto r = cargas->ConsultarAlteracoesPedidosFinalizadas(0, 2);
    ASSERT_TRUE(r && r->Objeto());
    const auto& itens = r->Objeto()->Itens();
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_TRUE(itens[0]->isSituacaoSpecified());   // first value of the enumeration
    EXPECT_EQ(itens[0]->Situacao(), EE::SituacaoAlteracaoPedido::AguardandoAprovacao);
    EXPECT_EQ(itens[0]->ProtocoloIntegracaoPedido(), 41);
    // An unread Situacao has no value of its own to show that it is missing, so the flag is what
    // separates this item from the first one, whose state was really sent.
    EXPECT_FALSE(itens[1]->isSituacaoSpecified());
    EXPECT_FALSE(itens[1]->isProtocoloIntegracaoPedidoSpecified());
    EXPECT_EQ(itens[1]->MotivoRejeicao(), "Sem saldo");

    auto cte = GetICTe(false, platform.address("CTe.svc"));
    // The cost centre's element belongs to the c namespace but its fields to another one, k, so
    // the nested contract must be read by the namespace of its own type and not by that of the
    // parent.
    platform.answer("CTe.svc",
                    resultReply("BuscarCTesPorCarga",
                                "<a:Objeto><a:Itens xmlns:c=\"http://schemas.datacontract.org/2004/07/"
                                "Dominio.ObjetosDeValor.WebService.CTe\" xmlns:k=\"http://schemas.datacontract.org/"
                                "2004/07/Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil\"><c:CTe>"
                                "<c:CentroResultado><k:CodigoIntegracao>CR9</k:CodigoIntegracao><k:Valor>12.50</k:Valor>"
                                "</c:CentroResultado></c:CTe></a:Itens></a:Objeto>"));
    auto c = cte->BuscarCTesPorCarga(7, EE::TipoDocumentoRetorno::Todos, 0, 1);
    ASSERT_TRUE(c && c->Objeto());
    ASSERT_EQ(c->Objeto()->Itens().size(), 1u);
    // A borrowed pointer: the object belongs to the item within c and is valid as long as c keeps
    // that tree.
    const auto* centro = c->Objeto()->Itens()[0]->CentroResultado();
    ASSERT_TRUE(centro);
    EXPECT_EQ(centro->CodigoIntegracao(), "CR9");
    ASSERT_TRUE(centro->Valor());
    // The decimal keeps the digits as they were sent, including the trailing zero; a conversion
    // through a floating-point number would give 12.5.
    EXPECT_EQ(centro->Valor()->text(), "12.50");
}

TEST(ServiceReplies, MDFePageOfLoadWithEmptyItems) {
    Platform platform;
    auto mdfe = GetIMDFe(false, platform.address("MDFe.svc"));
    // The total of 4 stands beside an empty Itens: the number of records is read as its own field
    // and is not derived from the items on the page.
    platform.answer("MDFe.svc", resultReply("BuscarMDFesPorCarga",
                                            "<a:Objeto><a:Itens/><a:NumeroTotalDeRegistro>4</a:NumeroTotalDeRegistro>"
                                            "</a:Objeto>"));
    auto r = mdfe->BuscarMDFesPorCarga(7, EE::TipoDocumentoRetorno::PDF, 0, 1);
    ASSERT_TRUE(r && r->Objeto());
    EXPECT_TRUE(r->Objeto()->Itens().empty());
    // An empty element is still an element that was sent, so the list is specified although it
    // holds nothing.
    EXPECT_TRUE(r->Objeto()->isItensSpecified());
    EXPECT_EQ(r->Objeto()->NumeroTotalDeRegistro(), 4);

    // The item is tagged M and its fields have no prefix, so they fall into the response's default
    // namespace. They are read all the same, because the array takes the element as an item and
    // the fields are matched by their local names.
    platform.answer("MDFe.svc",
                    resultReply("BuscarMDFesPorCarga",
                                "<a:Objeto><a:Itens><M><Chave>1</Chave><StatusMDFe>Encerrado</StatusMDFe>"
                                "<Numero>3</Numero><Serie>2</Serie><PDF>AA==</PDF></M></a:Itens></a:Objeto>"));
    r = mdfe->BuscarMDFesPorCarga(7, EE::TipoDocumentoRetorno::PDF, 0, 1);
    ASSERT_EQ(r->Objeto()->Itens().size(), 1u);
    EXPECT_EQ(r->Objeto()->Itens()[0]->StatusMDFe(), Dominio_Enumeradores::StatusMDFe::Encerrado);
    EXPECT_EQ(r->Objeto()->Itens()[0]->Numero(), 3);
}

// Runs each kind of bad reply through the same call and checks the message that reaches the
// caller. The kinds are a wrong content type, a wrong envelope structure, a SOAP fault and a value
// that cannot be converted.
TEST_F(Replies, ErrorsWithTheirTexts) {
    struct Case {
        const char* what;
        net::testing::Reply reply;
        std::string message;
    };
    auto xml = [](std::string b) { return net::testing::Reply::xml(std::move(b)); };
    // The body remains well-formed XML, so the content type is what the failure has to come from.
    // It is set after Reply::xml so that it replaces whatever type that function chose.
    auto typed = [](std::string ct) {
        auto r = net::testing::Reply::xml("<x/>");
        r.contentType = std::move(ct);
        return r;
    };
    // The messages are matched with regard to letter case, so "Invalid SOAP Response", "Invalid
    // SOAP request" and "Invalid SOAP response" are three distinct texts for three structural
    // errors. The content type is quoted as received, with its capitals and charset. In the row
    // with 2x the leading digit is not enough: the whole text must be a number.
    std::vector<Case> cases = {
        {"html", typed("TEXT/HTML; charset=utf-8"),
         "Received content of invalid Content-Type setting: TEXT/HTML; charset=utf-8 - SOAP expects \"text/xml\""},
        {"plain", typed("text/plain"),
         "Received content of invalid Content-Type setting: text/plain - SOAP expects \"text/xml\""},
        {"other root", xml("<a:Envelope xmlns:a=\"urn:x\"><a:Body/></a:Envelope>"),
         "DocumentElement http://schemas.xmlsoap.org/soap/envelope/:Envelope expected, urn:x:Envelope found"},
        {"no document element", xml(""), "Invalid SOAP Response"},
        {"empty envelope", xml("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>"),
         "Invalid SOAP request"},
        {"two bodies", xml("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/><s:Body/></s:Envelope>"), "Invalid SOAP response"},
        {"fault", xml(envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>Protocolo inválido"
                               "</faultstring><detail><x>1</x></detail></s:Fault>")),
         "Protocolo inválido"},
        {"fault with status 500",
         [] {
             // Built in a lambda that is called at once, because the status has to be changed
             // before the reply goes into the table. The expected text is the fault's own, so the
             // 500 must not hide it.
             auto r = net::testing::Reply::xml(envelope("<s:Fault><faultcode>s:Server</faultcode>"
                                                        "<faultstring>Erro interno</faultstring></s:Fault>"));
             r.status = 500;
             return r;
         }(),
         "Erro interno"},
        {"unknown enumeration value",
         xml(resultReply("BuscarSituacaoCarga", "<a:Objeto><b:C " + WC + "><b:SituacaoCarga>Sumiu</b:SituacaoCarga>"
                                                "</b:C></a:Objeto>")),
         "'Sumiu' não é um valor da enumeração SituacaoCarga"},
        {"bad integer", xml(resultReply("BuscarSituacaoCarga", "<a:CodigoMensagem>2x</a:CodigoMensagem>")),
         "'2x' não é um valor inteiro válido"},
        {"bad boolean", xml(resultReply("BuscarSituacaoCarga", "<a:Status>sim</a:Status>")),
         "'sim' não é um valor lógico válido"},
    };
    for (auto& c : cases) {
        // Registered on the server directly, since answer takes XML text alone and could not pass
        // on a special status or content type.
        platform.server.on("POST", "/SGT.WebService/Cargas.svc", c.reply);
        try {
            cargas->BuscarSituacaoCarga(&protocolo);
            // Reached when the call did not throw. ADD_FAILURE records this and lets the loop go
            // on, whereas FAIL would leave the test and skip the remaining rows.
            ADD_FAILURE() << c.what;
        } catch (const std::exception& e) {
            // The base class is caught because the rows raise different kinds of exceptions; the
            // text is searched for, so surrounding words do not matter.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(Replies, FaultKeepsCodeActorAndDetail) {
    platform.answer("Cargas.svc", envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>Negado</faultstring>"
                                           "<faultactor>svc</faultactor><detail><x>1</x></detail></s:Fault>"));
    try {
        cargas->BuscarSituacaoCarga(&protocolo);
        FAIL();
    } catch (const net::SoapFault& f) {
        // Compared exactly here: the message is the fault string and nothing else.
        EXPECT_STREQ(f.what(), "Negado");
        // The code keeps the prefix it had in the reply. Code that compares fault codes has to
        // allow for s:Client as well as the bare name.
        EXPECT_EQ(f.faultCode(), "s:Client");
        EXPECT_EQ(f.faultActor(), "svc");
        // The detail is the XML inside the detail element, without that element's own tags, so a
        // caller can parse it further.
        EXPECT_EQ(f.detail(), "<x>1</x>");
    }
}

TEST_F(Replies, ASoap12FaultInsideA11EnvelopeKeepsItsCodeAndText) {
    // The envelope has the older namespace, but the fault inside is laid out in the newer way:
    // Code with Value, Reason with Text, and Detail with a capital letter. The reader has to go by
    // the children it finds and not by the envelope's namespace.
    platform.answer("Cargas.svc",
                    envelope("<s:Fault><s:Code><s:Value>s:Receiver</s:Value></s:Code><s:Reason><s:Text xml:lang=\"pt-BR\">"
                             "Carga não encontrada</s:Text></s:Reason><s:Detail><x>2</x></s:Detail></s:Fault>"));
    try {
        cargas->BuscarSituacaoCarga(&protocolo);
        FAIL();
    } catch (const net::SoapFault& f) {
        EXPECT_STREQ(f.what(), "Carga não encontrada");
        // The nested Value and Text fill the same properties as faultcode and faultstring, so
        // callers need no separate handling for the two layouts.
        EXPECT_EQ(f.faultCode(), "s:Receiver");
        EXPECT_EQ(f.detail(), "<x>2</x>");
    }
}

TEST_F(Replies, HttpErrorAndTruncatedEnvelope) {
    // Here the error status comes with plain text and no fault, so it is reported as HttpError. A
    // 500 with a fault envelope gives the fault's text instead, as the table of errors shows.
    platform.server.on("POST", "/SGT.WebService/Cargas.svc", net::testing::Reply::text("Service Unavailable", 503));
    EXPECT_THROW(cargas->BuscarSituacaoCarga(&protocolo), net::HttpError);
    std::string full = resultReply("BuscarSituacaoCarga", "<a:CodigoMensagem>1</a:CodigoMensagem>");
    // Half of the text loses at least the closing tags of Body and Envelope, so it is no longer
    // well-formed. That must raise ReplyError and not return a result with the fields read so far.
    platform.answer("Cargas.svc", full.substr(0, full.size() / 2));
    EXPECT_THROW(cargas->BuscarSituacaoCarga(&protocolo), net::ReplyError);
}

TEST(Contracts, DestroyingAResultDestroysItsTree) {
    // a page of CT-e: items die with the wrapper; a replaced nested object lives on
    auto r = std::make_unique<SGT_WebService::RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU>();
    auto page = std::make_unique<SGT_WebService::PaginacaoOfCTepIzbOyUQ>();
    std::vector<std::unique_ptr<WebService_CTe::CTe>> items;
    items.push_back(std::make_unique<WebService_CTe::CTe>());
    // Ownership goes up step by step: the items move into the page, and the page then moves into
    // the result. After that the tree hangs on r alone.
    page->setItens(std::move(items));
    r->setObjeto(std::move(page));
    // The setter returns the object it replaces instead of destroying it, so ownership passes to
    // old. Ignoring the returned pointer would destroy the previous page together with its items.
    auto old = r->setObjeto(std::make_unique<SGT_WebService::PaginacaoOfCTepIzbOyUQ>());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Itens().size(), 1u);
    r.reset();
    // Repeated after the result has been destroyed, to show that the detached page shares nothing
    // with it.
    EXPECT_EQ(old->Itens().size(), 1u);
    // the two CTe contracts and the two Pedido arrays are different types
    EXPECT_NE(&WebService_CTe::CTe::staticType(), &Embarcador_CTe::CTe::staticType());
    EXPECT_STREQ(WebService_Carga::ArrayOfPedido_type.ns->shortName, "WebService.Carga");
    EXPECT_STREQ(WebService_Carga_Resumo::ArrayOfPedido_type.ns->shortName, "WebService.Carga.Resumo");
}

} // namespace
} // namespace transport::soap

namespace transport::soap {
namespace {

// Reads one contract from a text without a server. The type is chosen by the argument and not by
// the root's name, which is why a root called P can be read as Protocolos. The document is
// destroyed on return, so the object must hold copies of what it read.
std::unique_ptr<Remotable> readXml(const std::string& xml, const ContractType& type) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return readContract(doc.first_child(), type);
}

TEST(Values, AnyTypeAndDateTimeReplies) {
    // The five items take one path each: a typed number, a nil, a typed boolean, one without a
    // type, which is read as text, and a date-time. The prefix x in i:type stands for the XML
    // Schema namespace declared on the root.
    auto c = readXml("<Cliente xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:x=\"http://www.w3.org/2001/XMLSchema\"><Cidades><anyType i:type=\"x:int\">42</anyType>"
                     "<anyType i:nil=\"true\"/><anyType i:type=\"x:boolean\">1</anyType><anyType>texto</anyType>"
                     "<anyType i:type=\"x:dateTime\">2026-12-17T10:00:00</anyType></Cidades></Cliente>",
                     ObjetosDeValor::Cliente::staticType());
    // The cast relies on the type handed to readXml: the object is built from that descriptor, so
    // the two must name the same class. c keeps ownership.
    auto* cliente = static_cast<ObjetosDeValor::Cliente*>(c.get());
    ASSERT_EQ(cliente->Cidades().size(), 5u);
    EXPECT_EQ(cliente->Cidades()[0], AnyType(42));
    EXPECT_TRUE(cliente->Cidades()[1].isNull());
    EXPECT_EQ(cliente->Cidades()[2], AnyType(true));
    EXPECT_EQ(cliente->Cidades()[3], AnyType("texto"));
    EXPECT_EQ(cliente->Cidades()[4], AnyType::date("2026-12-17T10:00:00"));
    // The boolean equals true as a value, but its text is 1 and not the word.
    EXPECT_EQ(cliente->Cidades()[2].text(), "1");

    auto n = readXml("<CTe><DataEmissao>2026-12-17T10:00:00-03:00</DataEmissao></CTe>", Embarcador_CTe::CTe::staticType());
    auto* cte = static_cast<Embarcador_CTe::CTe*>(n.get());
    ASSERT_TRUE(cte->DataEmissao());
    // The text keeps its offset of -03:00; the time is not converted to another zone.
    EXPECT_EQ(cte->DataEmissao()->text(), "2026-12-17T10:00:00-03:00");
    // This contract declares a real date-time, so a date written day first is refused with an
    // exception. Contracts that hold the date as text return such a value as it stands.
    EXPECT_THROW(readXml("<CTe><DataEmissao>17/12/2026</DataEmissao></CTe>", Embarcador_CTe::CTe::staticType()),
                 rtl::ConvertError);
    // a nil number, boolean or enumeration leaves the field unset
    auto p = readXml("<P xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><protocoloIntegracaoCarga i:nil=\"true\"/>"
                     "<protocoloIntegracaoPedido>3</protocoloIntegracaoPedido></P>",
                     WebService_Carga::Protocolos::staticType());
    auto* prot = static_cast<WebService_Carga::Protocolos*>(p.get());
    // The nil number is skipped and the one after it is still read as 3, so a nil does not end the
    // reading of the object.
    EXPECT_FALSE(prot->isprotocoloIntegracaoCargaSpecified());
    EXPECT_EQ(prot->protocoloIntegracaoPedido(), 3);
}

// Contracts that share an XML name are read by their own namespace's fields; a nil date
// stays null and unspecified, a missing one too; letter case of element names counts.
TEST(ServiceReplies, NamesOfSeveralNamespacesDatesAndLetterCase) {
    Platform platform;
    auto cargas = GetICargas(false, platform.address("Cargas.svc"));
    auto mdfe = GetIMDFe(false, platform.address("MDFe.svc"));
    const std::string R = "xmlns:r=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga.Resumo\"";
    // Within this summary contract CTe is a list whose items are tagged Documento, and Status is
    // text although it looks like a number; the checks below expect "200" as a string.
    platform.answer("Cargas.svc",
                    resultReply("BuscarResumoCargaPorCodigosIntegracao",
                                "<a:Objeto " + R + "><r:NumeroCarga>55</r:NumeroCarga><r:Pedidos><r:Pedido>"
                                "<r:CTe><r:Documento><r:ChaveCTe>K1</r:ChaveCTe><r:Status>200</r:Status></r:Documento>"
                                "</r:CTe><r:NumeroPedidoEmbarcador>P9</r:NumeroPedidoEmbarcador>"
                                "<r:Protocolo>8</r:Protocolo></r:Pedido></r:Pedidos><r:Situacao>Emitida</r:Situacao>"
                                "</a:Objeto>"));
    WebService_Carga::CodigosIntegracao codigos;
    auto resumo = cargas->BuscarResumoCargaPorCodigosIntegracao(&codigos);
    ASSERT_TRUE(resumo && resumo->Objeto());
    EXPECT_EQ(resumo->Objeto()->Situacao(), "Emitida");
    ASSERT_EQ(resumo->Objeto()->Pedidos().size(), 1u);
    // The explicit type makes the compiler confirm that the list holds the Pedido of the summary
    // namespace and not the one of the same name in WebService_Carga.
    const WebService_Carga_Resumo::Pedido& pedido = *resumo->Objeto()->Pedidos()[0];
    EXPECT_EQ(pedido.NumeroPedidoEmbarcador(), "P9");
    EXPECT_EQ(pedido.Protocolo(), 8);
    ASSERT_EQ(pedido.CTe().size(), 1u);
    EXPECT_EQ(pedido.CTe()[0]->ChaveCTe(), "K1");
    EXPECT_EQ(pedido.CTe()[0]->Status(), "200");
    EXPECT_FALSE(pedido.isNFSeSpecified());

    const std::string CC = "xmlns:c=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.CargaCancelamento\"";
    // The first item has a nil date followed by a protocol, the second a real date, so both
    // outcomes of the same field are seen in a single reply.
    platform.answer("Cargas.svc",
                    resultReply("BuscarCargasCanceladasPorTransportador",
                                "<a:Objeto " + CC + "><c:CargaCancelamento><c:DataCancelamento i:nil=\"true\"/>"
                                "<c:ProtocoloCarga>4</c:ProtocoloCarga></c:CargaCancelamento><c:CargaCancelamento>"
                                "<c:DataCancelamento>2026-12-01T10:00:00</c:DataCancelamento></c:CargaCancelamento>"
                                "</a:Objeto>"));
    auto canceladas = cargas->BuscarCargasCanceladasPorTransportador();
    ASSERT_TRUE(canceladas);
    ASSERT_EQ(canceladas->Objeto().size(), 2u);
    // Dates are returned as pointers, with null for no value, so callers must test before they ask
    // for the text.
    EXPECT_EQ(canceladas->Objeto()[0]->DataCancelamento(), nullptr);
    EXPECT_FALSE(canceladas->Objeto()[0]->isDataCancelamentoSpecified());
    EXPECT_EQ(canceladas->Objeto()[0]->ProtocoloCarga(), 4);
    ASSERT_TRUE(canceladas->Objeto()[1]->DataCancelamento());
    EXPECT_EQ(canceladas->Objeto()[1]->DataCancelamento()->text(), "2026-12-01T10:00:00");

    // The element begins with a capital P, while the contract's field begins with a small one.
    // Names of fields are matched by exact letter case, unlike the name of the result element.
    platform.answer("MDFe.svc", resultReply("SolicitarEmissaoMDFe",
                                            "<a:Objeto><ProtocoloMDFeManual>5</ProtocoloMDFeManual></a:Objeto>"));
    WebService_MDFe::MDFeManual manual;
    auto protocolo = mdfe->SolicitarEmissaoMDFe(&manual);
    // The payload object exists because Objeto was sent, even though none of its content was
    // recognised; its field keeps 0 and stays unspecified.
    ASSERT_TRUE(protocolo && protocolo->Objeto());
    EXPECT_FALSE(protocolo->Objeto()->isprotocoloMDFeManualSpecified());
    EXPECT_EQ(protocolo->Objeto()->protocoloMDFeManual(), 0);

    // The array items are tagged s, which is no type name, and are still taken in document order.
    // DataEmissao is text in this contract, so 01/12/2026 passes unchanged.
    platform.answer("MDFe.svc", resultReply("BuscarMDFePorProtocolo",
                                            "<a:Objeto><ChavesDeCTe><s>A</s><s>B</s><s>C</s></ChavesDeCTe>"
                                            "<DataEmissao>01/12/2026</DataEmissao></a:Objeto>"));
    auto m = mdfe->BuscarMDFePorProtocolo(1, Embarcador_Enumeradores::TipoDocumentoRetorno::PDF);
    ASSERT_TRUE(m && m->Objeto());
    // The missing date gives null and an unset flag, the same outcome as the nil date of the
    // cancelled load above.
    EXPECT_EQ(m->Objeto()->DataAutorizacao(), nullptr);
    EXPECT_FALSE(m->Objeto()->isDataAutorizacaoSpecified());
    EXPECT_EQ(m->Objeto()->DataEmissao(), "01/12/2026");
    EXPECT_EQ(m->Objeto()->ChavesDeCTe(), (std::vector<std::string>{"A", "B", "C"}));

    auto cte = GetICTe(false, platform.address("CTe.svc"));
    platform.answer("CTe.svc", resultReply("BuscarCTePorProtocolo",
                                           "<a:Objeto><DataEmissao i:nil=\"true\"/></a:Objeto>"));
    auto c = cte->BuscarCTePorProtocolo(1, Embarcador_Enumeradores::TipoDocumentoRetorno::Todos);
    ASSERT_TRUE(c && c->Objeto());
    // The field is text in this contract, so nil gives an empty and specified value, whereas a nil
    // date-time stays unspecified. The treatment of nil follows the declared type and not the
    // field's name.
    EXPECT_EQ(c->Objeto()->DataEmissao(), "");
    EXPECT_TRUE(c->Objeto()->isDataEmissaoSpecified());
    EXPECT_FALSE(c->Objeto()->isDataAutorizacaoSpecified());
}

} // namespace
} // namespace transport::soap
