// The integrations' SOAP contracts of integracoes.txt: every operation of the delivery-
// monitoring service, the freight-payment card service and ApisulLog's SMP service called once
// against a stand-in that answers with a result: the request carries the operation in its
// namespace with its parameters in declaration order and the registered SOAP action, and the
// result comes back read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include <pugixml.hpp>

#include "Fixture.h"
#include "transport/soap/Services.h"

namespace transport::soap {
namespace {

using net::testing::Reply;

// Cuts the prefix at the first colon, so "s:Body" gives "Body" and a name without a prefix comes
// back whole. pugixml does not resolve namespaces, so prefixes have to be dropped as text before
// names are compared.
std::string local(const char* qname) {
    const char* c = std::strchr(qname, ':');
    return c ? c + 1 : qname;
}

// The operation element of a request body.
pugi::xml_node operacao(pugi::xml_document& doc, const std::string& body) {
    // The document belongs to the caller because the returned node is only a handle into it: doc
    // must stay alive as long as the node is used, and loading another body into it invalidates
    // earlier nodes.
    doc.load_string(body.c_str());
    // Body is looked for by name rather than taken as the first child, since an envelope may carry
    // a Header before it.
    for (pugi::xml_node n : doc.document_element().children())
        if (local(n.name()) == "Body") return n.first_child();
    // Without a Body the result is a null node. pugixml gives an empty name for it, so the name
    // comparisons in the callers fail instead of crashing.
    return {};
}

// A stand-in of one service: it answers every operation with `resultado(op)` inside the
// operation's result element, in the service's namespace.
struct Standin {
    net::testing::StandinServer server;
    // Returns the whole content of the response element, including the result element itself,
    // unlike the inner text given to resultReply. An empty string gives a response with no result,
    // as for an operation that returns nothing.
    std::function<std::string(const std::string& op)> resultado;
    std::string ns;

    std::string path;

    Standin(std::string namespaceUri, std::string caminho, std::function<std::string(const std::string&)> r)
        : resultado(std::move(r)), ns(std::move(namespaceUri)), path(std::move(caminho)) {
        // The handler captures this and reads ns and resultado at each request, so a Standin has
        // to stay where it was built while its server can still be called. The member path is used
        // here because the parameter caminho has already been moved from.
        server.on("POST", path, [this](const net::testing::RecordedRequest& req) {
            pugi::xml_document d;
            // The operation is taken from the request body, which lets one handler on one path
            // answer all operations of a service.
            const std::string op = local(operacao(d, req.body).name());
            return Reply::xml(testing::envelope("<" + op + "Response xmlns=\"" + ns + "\">" + resultado(op) + "</" + op +
                                                "Response>"));
        });
    }
};

// One call: its operation, the call itself, and whether the result came back as sent.
struct Caso {
    const char* op;
    // The closures hold references to locals of the test, so the cases must be run before those
    // locals go out of scope; confere does so while the test is still on the stack.
    std::function<bool()> chama;
};

// Walks the cases and the registered operations side by side by index, makes each call, and then
// compares the request that the server recorded with the registration data. An ASSERT here ends
// this function only; the test that called it goes on with its next statement.
void confere(const std::vector<OperationInfo>& ops, const std::vector<Caso>& casos, Standin& s,
             const std::string& acaoBase) {
    // Checked before the loop because ops is indexed by the position in casos. It also makes a
    // newly registered operation fail the test until it gets a case of its own.
    ASSERT_EQ(casos.size(), ops.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const OperationInfo& info = ops[i];
        SCOPED_TRACE(info.name);
        ASSERT_EQ(std::string(casos[i].op), info.name);   // one case per operation, in order
        // This runs the call, so it has to come before lastRequest is read; otherwise the checks
        // below would look at the request of the previous case.
        EXPECT_TRUE(casos[i].chama()) << "result not read";
        const auto& req = s.server.lastRequest();
        pugi::xml_document d;
        pugi::xml_node op = operacao(d, req.body);
        EXPECT_EQ(local(op.name()), info.name);
        // The attribute is matched literally, so the namespace must be declared as the default one
        // on the operation element itself. A prefixed declaration would give an empty value here
        // and fail.
        EXPECT_EQ(std::string(op.attribute("xmlns").value()), s.ns);
        // Comparing the two name lists as a whole catches a missing, an additional and a misplaced
        // parameter in one check.
        std::vector<std::string> enviados, declarados;
        for (pugi::xml_node p = op.first_child(); p; p = p.next_sibling()) enviados.push_back(local(p.name()));
        for (const ParamInfo& p : info.params) declarados.push_back(p.name);
        EXPECT_EQ(enviados, declarados);
        EXPECT_EQ(req.header("SOAPAction"), "\"" + (acaoBase.empty() ? "" : acaoBase + info.name) + "\"");
    }
}

TEST(Integracoes, EveryDeliveryMonitoringOperationGoesAndItsResultComesBack) {
    const std::string ns = "http://sivirafull.ravex.com.br/sivirafull/Service.asmx";
    Standin s(ns, "/sivirafull/Service.asmx", [](const std::string& op) {
        if (op == "GravarLog") return std::string();
        // the lists: two members named after their type
        const std::map<std::string, std::string> listas = {{"RetornarViagemDevolucao", "RetornoDevolucao"},
                                                           {"ConsultaIndicadores", "Indicadores"},
                                                           {"RetornarAnomalias", "Anomalia"},
                                                           {"RetornarNFsEntregues", "NotaEntregue"}};
        // An operation found in the table gets two empty elements, for example
        // <Anomalia/><Anomalia/>, which the size check of lista turns into 2. The others get Id 7
        // and Mensagem ok, the values that retorno looks for.
        auto it = listas.find(op);
        const std::string corpo = it == listas.end() ? "<Id>7</Id><Mensagem>ok</Mensagem>"
                                                     : "<" + it->second + "/><" + it->second + "/>";
        return "<" + op + "Result>" + corpo + "</" + op + "Result>";
    });
    auto svc = GetSiviraFullWebServiceSoap(false, s.server.url(s.path));
    using namespace Ravex;
    // The pointer is tested first, so a result that was not read makes the case false rather than
    // dereferencing null.
    auto retorno = [](const std::unique_ptr<Retorno>& r) { return r && r->Id() == 7 && r->Mensagem() == "ok"; };
    auto lista = [](const auto& v) { return v.size() == 2; };
    programacao prog;
    Viagem viagem;
    // The identifier and the single blank delivery are set for the checks after confere, which
    // look for both in the request. The other fields of the trip stay unset on purpose of those
    // same checks.
    viagem.setIdentificador("10");
    std::vector<std::unique_ptr<Entrega>> entregas;
    entregas.push_back(std::make_unique<Entrega>());
    viagem.setEntregas(std::move(entregas));
    Pessoa pessoa;
    Motorista motorista;
    Cliente cliente;
    Transportadora transportadora;
    Produto produto;
    RoteiroViagem roteiro;
    ViagemPlanejada planejada;
    DateTime inicio("2024-05-01T00:00:00"), fim("2024-05-31T00:00:00");
    const std::string L = "login", S = "senha";
    // The order must follow SiviraFullWebServiceSoap::operations(), since confere pairs the
    // entries by index. The record arguments are passed by address and remain the test's, which is
    // why viagem can serve two operations here and another call afterwards.
    const std::vector<Caso> casos = {
        {"sgrImportarProgramacao", [&] { return svc->sgrImportarProgramacao(L, S, "11222333000181", 1, &prog) != nullptr; }},
        {"sgrAdicionarProgramacao", [&] { return svc->sgrAdicionarProgramacao(L, S, "11222333000181", 1, &prog) != nullptr; }},
        {"sgrCancelaProgramacao",
         [&] { return svc->sgrCancelaProgramacao(L, S, "11222333000181", 1, "P1", "M1", "detalhe", "a@b.c") != nullptr; }},
        {"sgrEditarProgramacao", [&] { return svc->sgrEditarProgramacao(L, S, "11222333000181", 1, &prog) != nullptr; }},
        {"sgrRetornaReservasCliente",
         [&] { return svc->sgrRetornaReservasCliente(L, S, "11222333000181", 1, &inicio, &fim) != nullptr; }},
        {"Autenticar", [&] { return retorno(svc->Autenticar(L, S)); }},
        {"ImportarViagem", [&] { return retorno(svc->ImportarViagem(L, S, &viagem)); }},
        {"ImportarVendedor", [&] { return retorno(svc->ImportarVendedor(L, S, &pessoa)); }},
        {"ImportarGerente", [&] { return retorno(svc->ImportarGerente(L, S, &pessoa)); }},
        {"ImportarSupervisor", [&] { return retorno(svc->ImportarSupervisor(L, S, &pessoa)); }},
        {"ImportarPromotor", [&] { return retorno(svc->ImportarPromotor(L, S, &pessoa)); }},
        {"ImportarMotorista", [&] { return retorno(svc->ImportarMotorista(L, S, &motorista)); }},
        {"GravarLog",
         [&] {
             // The operation returns nothing, so the case can only show that the call comes back
             // without an exception; the request itself is still checked by confere.
             svc->GravarLog(L, S, "texto", "arquivo.log");
             return true;
         }},
        {"ImportarCliente", [&] { return retorno(svc->ImportarCliente(L, S, &cliente)); }},
        {"ImportarTransportadora", [&] { return retorno(svc->ImportarTransportadora(L, S, &transportadora)); }},
        {"ImportarProduto", [&] { return retorno(svc->ImportarProduto(L, S, &produto)); }},
        {"RetornarViagemDevolucao", [&] { return lista(svc->RetornarViagemDevolucao(L, S, "11222333000181", true, false, 24)); }},
        {"CancelarViagem", [&] { return retorno(svc->CancelarViagem(L, S, 5, "10", "11222333000181", "desistencia")); }},
        {"ConsultaIndicadores",
         [&] { return lista(svc->ConsultaIndicadores(L, S, 1, "R", "11222333000181", &inicio, &fim)); }},
        {"ImportarRoteiroViagem", [&] { return retorno(svc->ImportarRoteiroViagem(L, S, &roteiro)); }},
        {"RetornarAnomalias", [&] { return lista(svc->RetornarAnomalias(L, S, "11222333000181", true, true, 12)); }},
        {"RetornarNFsEntregues", [&] { return lista(svc->RetornarNFsEntregues(L, S, "11222333000181", false, 12)); }},
        {"RetornarStatusVeiculo", [&] { return svc->RetornarStatusVeiculo(L, S, "ABC1D23") != nullptr; }},
        {"ConsultarPlacaDisponivel", [&] { return svc->ConsultarPlacaDisponivel(L, S, "ABC1D23") != nullptr; }},
        {"ImportarViagemFaturada", [&] { return retorno(svc->ImportarViagemFaturada(L, S, &viagem)); }},
        {"ImportarViagemPlanejada", [&] { return retorno(svc->ImportarViagemPlanejada(L, S, &planejada)); }},
        {"CancelarViagemPlanejada", [&] { return retorno(svc->CancelarViagemPlanejada(L, S, 5, "10", "desistencia")); }},
    };
    // The slash joins namespace and operation name into the SOAP action, giving a value that ends
    // in "Service.asmx/Autenticar" for that operation.
    confere(SiviraFullWebServiceSoap::operations(), casos, s, ns + "/");

    // The trip's elements in the service's namespace: the deliveries as a list of Entrega, a
    // text never set not sent, a date-time never set as nil.
    svc->ImportarViagemFaturada(L, S, &viagem);
    // The trip was sent once more just above because the last request recorded by confere was that
    // of CancelarViagemPlanejada, which carries no trip.
    pugi::xml_document d;
    pugi::xml_node v = operacao(d, s.server.lastRequest().body).child("Viagem");
    EXPECT_STREQ(v.child_value("Identificador"), "10");
    // The delivery has no field set, yet its element must be there: an item of a list is sent even
    // when it is blank.
    EXPECT_TRUE(v.child("Entregas").child("Entrega"));
    EXPECT_FALSE(v.child("NumeroOrdemCarregamento"));
    EXPECT_STREQ(v.child("InicioCarregamento").attribute("xsi:nil").value(), "true");
    // A number behaves differently from a text: it was never set either, but it goes out with its
    // default 0 instead of being left out.
    EXPECT_STREQ(v.child_value("QtdCaixas"), "0");
}

TEST(Integracoes, TheCardServiceSendsItsFieldsRepeatedAndReadsTheReturn) {
    // The result element is called return here, not executeResult, and the two fields elements sit
    // directly in it without a list element around them.
    Standin s("urn:pamcard:wstransacional", "/WSTransacional", [](const std::string&) {
        return std::string("<return><fields><key>viagem.id</key><value>77</value></fields>"
                           "<fields><key>mensagem</key><value>OK</value></fields></return>");
    });
    auto svc = GetWSTransacional(false, s.server.url(s.path));
    using namespace PamCard_TO;
    requestTO pedido;
    pedido.setcontext("FindCard");
    std::vector<std::unique_ptr<fieldTO>> campos;
    for (auto [k, v] : {std::pair{"viagem.cartao.numero", "123"}, std::pair{"viagem.contratante", "1"}}) {
        campos.push_back(std::make_unique<fieldTO>());
        campos.back()->setkey(k);
        campos.back()->setvalue(v);
    }
    // The move hands the fields to pedido, so campos must not be used for them afterwards; the
    // request checks below go through the recorded XML instead.
    pedido.setfields(std::move(campos));
    // Declared outside the lambda so that the response outlives the call made inside confere and
    // its keys and values can be examined afterwards.
    std::unique_ptr<responseTO> resposta;
    const std::vector<Caso> casos = {{"execute", [&] {
                                          resposta = svc->execute(&pedido);
                                          return resposta && resposta->fields().size() == 2;
                                      }}};
    // The empty base states that this service is registered without a SOAP action, so the header
    // is expected to be an empty quoted string.
    confere(WSTransacional::operations(), casos, s, "");
    EXPECT_EQ(resposta->fields()[0]->key(), "viagem.id");
    EXPECT_EQ(resposta->fields()[1]->value(), "OK");
    // the request: unqualified parts, the fields one element each, no wrapper
    pugi::xml_document d;
    pugi::xml_node arg = operacao(d, s.server.lastRequest().body).child("arg0");
    EXPECT_STREQ(arg.attribute("xmlns").value(), "");
    int n = 0;
    // Stepping by name counts the repeated fields elements alone. Two fields were set, so two
    // siblings are expected directly under arg0.
    for (pugi::xml_node f = arg.child("fields"); f; f = f.next_sibling("fields")) ++n;
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(arg.child("fields").child_value("key"), "viagem.cartao.numero");
    // In a wrapped list the items would be named after their type, as Entrega is within Entregas;
    // here each fields element is itself the item.
    EXPECT_FALSE(arg.child("fields").child("fieldTO"));
}

TEST(Integracoes, EverySmpOperationGoesAndItsReplyIsRead) {
    // One reply shape serves all the operations because the check reads nothing but TransacaoOk.
    // Prefix a is declared on the result element, so both fields are qualified while the result
    // element stays in the service's namespace.
    Standin s("http://tempuri.org/", "/ApisulLog.Integracao.SMP.svc", [](const std::string& op) {
        return "<" + op + "Result xmlns:a=\"http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno\">"
                          "<a:MensagensErro/><a:TransacaoOk>true</a:TransacaoOk></" + op + "Result>";
    });
    auto svc = GetISMP(false, s.server.url(s.path));
    using namespace ApisulLog_Modelo;
    using namespace ApisulLog_Chamada;
    // A generic lambda, so that the same check works for whichever result type an operation
    // returns, as long as it has TransacaoOk. Null counts as not read.
    auto ok = [](const auto& r) { return r && r->TransacaoOk(); };
    SMPModeloIntegracao smp;
    smp.setObservacao("viagem 10");
    BuscaSMPModeloIntegracao busca;
    busca.setNumeroSMP(42);
    CancelaSMPModeloIntegracao cancela;
    cancela.setNumeroSMP(42);
    // The points are passed as the vector itself and are not moved, so the same list can be sent
    // again after confere.
    std::vector<std::unique_ptr<SMPPontoModeloIntegracao>> pontos;
    pontos.push_back(std::make_unique<SMPPontoModeloIntegracao>());
    // The accented letter makes the check after the call also cover the encoding: the text must
    // arrive in the request as the same bytes that were set.
    pontos.back()->setCidade("Araxá");
    FinalizaSMPModeloIntegracao finaliza;
    BuscaTiposCargaModeloIntegracao tipos;
    BuscaTipoCargaModeloIntegracao tipo;
    BuscaSMPPlanoViagemModeloIntegracao plano;
    PreSMPCarregamentoModeloIntegracao carregamento;
    ReprogramaSMPModeloIntegracao reprograma;
    ApisulLog_PreSMP::PreSMPModeloIntegracao preSmp;
    // As in the delivery test, the sequence has to match ISMP::operations(), and a new operation
    // needs its entry at the same position.
    const std::vector<Caso> casos = {
        {"InsereSMP", [&] { return ok(svc->InsereSMP(9, &smp)); }},
        {"BuscaSMP", [&] { return ok(svc->BuscaSMP(9, &busca)); }},
        {"BuscaListaSMP", [&] { return ok(svc->BuscaListaSMP(9)); }},
        {"CancelaSMP", [&] { return ok(svc->CancelaSMP(9, &cancela)); }},
        {"InserePontoSMP", [&] { return ok(svc->InserePontoSMP(9, pontos, 4242)); }},
        {"FinalizaSMP", [&] { return ok(svc->FinalizaSMP(9, &finaliza)); }},
        {"BuscaTiposCarga", [&] { return ok(svc->BuscaTiposCarga(9, &tipos)); }},
        {"BuscaTipoCarga", [&] { return ok(svc->BuscaTipoCarga(9, &tipo)); }},
        {"BuscaSMPPlanoViagem", [&] { return ok(svc->BuscaSMPPlanoViagem(9, &plano)); }},
        {"AtualizaPreSMPCarregamento", [&] { return ok(svc->AtualizaPreSMPCarregamento(9, &carregamento)); }},
        {"ReprogramaSMP", [&] { return ok(svc->ReprogramaSMP(9, &reprograma)); }},
        {"InserePreSMP", [&] { return ok(svc->InserePreSMP(9, &preSmp)); }},
    };
    confere(ISMP::operations(), casos, s, "http://tempuri.org/ISMP/");
    // a record argument's fields in its data-contract namespace; the points as a list
    svc->InserePontoSMP(9, pontos, 4242);
    // InserePreSMP was the last case, so InserePontoSMP is repeated above to make its request the
    // one that lastRequest returns.
    pugi::xml_document d;
    // The outer element has the parameter's name and each item the name of its type, so the path
    // to a point is listPontoSMP, then SMPPontoModeloIntegracao.
    pugi::xml_node lista = operacao(d, s.server.lastRequest().body).child("listPontoSMP");
    pugi::xml_node ponto = lista.child("SMPPontoModeloIntegracao");
    EXPECT_STREQ(ponto.attribute("xmlns").value(),
                 "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo");
    EXPECT_STREQ(ponto.child_value("Cidade"), "Araxá");
    EXPECT_FALSE(ponto.child("Endereco"));   // never set, not sent
}

// Registered when the library loads: the three interfaces and their types by XML name; a SOAP
// fault of a call reaches the caller with its text.
TEST(Integracoes, TheContractsAreRegisteredAndAFaultReachesTheCaller) {
    // No operation is called through this client, so nothing has to answer at the address.
    auto svc = GetISMP(false, "http://127.0.0.1:9/nada");   // binding checks the registration
    for (const ServiceInfo* i : {&SiviraFullWebServiceSoap::info(), &WSTransacional::info(), &ISMP::info()})
        EXPECT_TRUE(isInterfaceRegistered(i->guid)) << i->interfaceName;
    // A contract is found by the pair of namespace and XML name. The card service's types are
    // registered under the empty namespace, which is why requestTO is looked up with "".
    EXPECT_TRUE(findContract("http://sivirafull.ravex.com.br/sivirafull/Service.asmx", "ViagemPlanejada"));
    EXPECT_TRUE(findContract("", "requestTO"));
    EXPECT_TRUE(findContract("http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno",
                             "RetornoBuscaListaSMP"));

    net::testing::StandinServer server;
    // The fault comes with status 500, as SOAP over HTTP prescribes. The client must therefore
    // read the body before treating the status as a plain HTTP error, or the fault's text would be
    // lost.
    server.on("POST", "/smp",
              Reply::xml(testing::envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>Token inválido"
                                           "</faultstring></s:Fault>"),
                         500));
    // A second client is needed because an address is given when the client is obtained, and the
    // first one is bound elsewhere.
    auto falha = GetISMP(false, server.url("/smp"));
    try {
        falha->BuscaListaSMP(9);
        FAIL() << "no fault";
    } catch (const net::SoapFault& e) {
        // The text is searched for rather than compared, so a message that adds something around
        // the fault string would still pass.
        EXPECT_NE(std::string(e.what()).find("Token inválido"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace transport::soap
