// Delivery monitoring: a billed load list sent as a trip to the monitoring service and
// withdrawn, with the copies and status kept on the load list.
#include "Fixture.h"

#include <pugixml.hpp>

#include "integrations/MonitoramentoRavex.h"
#include "integrations/testing/RavexStandin.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Format.h"

namespace {

using namespace integrations;

// Sends load list 500 as a trip to a scripted monitoring service, withdraws it again, and checks
// both sides of the exchange. The constructor builds the data a trip draws on, from company and
// driver to weighing and delivery place, while each test adds its own orders and scripts the
// service's reply. envia() then runs the real send, viagemEnviada() reads what went over the wire,
// and status() reads what was kept on the load list. A reply must be scripted before the call it
// is meant for, and the wire can be read only after a call has been made.
class Monitoramento : public Integracoes {
protected:
    // The base constructor has already inserted company 1, so it is updated here. Its CEP leads to
    // city 5 and from there to the municipal code 3550308, which the trip carries as its origin.
    Monitoramento() {
        exec("UPDATE KALDO_FIS.EMPRESA SET CEP = '01001000' WHERE CODIGO_EMPRESA = 1");
        exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, CODIGO_MUNICIPIO_IBGE) VALUES (5, 'SAO PAULO', '3550308')");
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('01001000', 5)");
        exec("INSERT INTO KALDO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (3, 'LITORAL')");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, "
             "WEB_SERVICE_URL, WEB_SERVICE_USUARIO, WEB_SERVICE_SENHA, CODIGO_CANCELAMENTO, TIPO_MONITORAMENTO, "
             "TEMPERATURA_MINIMA, TEMPERATURA_MAXIMA) VALUES (1, 1, 'R', :url, 'frigo', 'segredo-ravex', '77', 'REF', -2, 4)",
             binds({{"url", ravex.url()}}));
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (9, 'JOAO MOTORISTA', 90)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, FONE) VALUES (90, '11 99999-0000')");
        exec("INSERT INTO KALDO_PEC.PESAGEM (ID_PESAGEM, PESO_BRUTO) VALUES (4, 15200.5)");
        romaneio(500);
        exec("UPDATE KALDO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 9, ID_PESAGEM = 4, PLACA_VEICULO = 'ABC1D23' "
             "WHERE SEQUENCIAL_ROMANEIO = 500");
        cliente(10, "11111111000191");
        cliente(20, "22222222000191");
        // Place 60 belongs to client 10, yet a test also delivers an order of client 20 there to
        // show that grouping goes by place.
        exec("INSERT INTO KALDO_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, CODIGO_CLIENTE, CODIGO_LOCAL, ENDERECO, NUMERO, "
             "BAIRRO, CIDADE, LATITUDE, LONGITUDE) VALUES (60, 10, 'CD-60', 'RUA DO CD', '60', 'CENTRO', 'SANTOS', "
             "-23.9, -46.3)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA) "
             "VALUES (1, '1001', 'PICANHA', 1)");
        exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES (1, 'KG')");
    }

    // A mestre of 0 is stored as NULL, so the list is linked to no other. transbordo marks the
    // list itself as a transshipment part, while possuiTransbordo is the flag on a list that has
    // such parts.
    void romaneio(int seq, int transbordo = 0, int mestre = 0, int possuiTransbordo = 0) {
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_REGIAO_VENDA, "
             "SEQUENCIAL_TRANSPORTADORA, TRANSBORDO_CARGA, SEQUENCIAL_ROMANEIO_MESTRE, POSSUI_ROMANEIO_TRANSBORDO) "
             "VALUES (:r, 1, 3, 8, :t, :m, :p)",
             binds({{"r", seq}, {"t", transbordo}, {"m", mestre == 0 ? data::Value() : data::Value(mestre)},
                    {"p", possuiTransbordo}}));
    }
    // An order of load list `rom` with one invoice (`situacao`) of value `valor`.
    void pedido(int seq, int rom, int cliente, int local, int ordem, double valor, const char* situacao = "I") {
        // The delivery date follows from ordem: 12 June plus ordem days, at 08:00, so ordem 4
        // falls on 16 June. Keep ordem at 18 or below so that the day stays within the month.
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, "
             "ID_LOCAL_ENTREGA, ORDEM_CARREGAMENTO, DATA_ENTREGA) VALUES (:p, 1, :r, :c, :l, :o, :d)",
             binds({{"p", seq}, {"r", rom}, {"c", cliente}, {"l", local == 0 ? data::Value() : data::Value(local)},
                    {"o", ordem}, {"d", rtl::DateTime::encode(2024, 6, 12 + ordem, 8)}}));
        // The invoice reuses the order's number as its key and shows 9000 plus that number, so
        // order 51 appears on the wire as invoice 9051.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SERIE, SITUACAO, "
             "VALOR_TOTAL, PESO_BRUTO, PESO_LIQUIDO, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO) "
             "VALUES (:p, :n, :p, 1, :s, :v, 100.25, 98, :c, :r)",
             binds({{"p", seq}, {"n", 9000 + seq}, {"s", situacao}, {"v", valor}, {"c", cliente}, {"r", rom}}));
    }

    // Gathers the output arguments of one send. The initial status of 0 is also what a refusal
    // gives, so a test for refusal should check the message as well.
    struct Envio {
        std::string envio, retorno, mensagem;
        int status = 0;
    };
    // Tests that only inspect the wire pass gravar as false; those that read the load list
    // afterwards keep the default.
    Envio envia(double rom = 500, bool gravar = true) {
        Envio e;
        EnviaViagemMonitoramento(e.envio, e.retorno, e.status, e.mensagem, gravar, rom, 1);
        return e;
    }
    // The trip as sent on the wire, parsed.
    pugi::xml_node viagemEnviada(pugi::xml_document& doc) {
        doc.load_string(ravex.chamadas().back().corpo.c_str());
        auto body = net::soap::child(doc.document_element(), "Body");
        // The first element in the SOAP body is the operation, and the trip is its Viagem child.
        return net::soap::child(net::soap::elements(body).front(), "Viagem");
    }
    // Joins status, protocol, sending user and cancelling user with slashes so that one comparison
    // covers all four. NULL shows as nulo for the status and as a dash for the others: an accepted
    // trip reads A/4321/FATURISTA/-.
    std::string status(int rom = 500) {
        return valor("SELECT NVL(STATUS_MONITORAMENTO, 'nulo') || '/' || NVL(PROTOCOLO_ENVIO_MONI, '-') || '/' || "
                     "NVL(USUARIO_ENVIO_MONITORAMENTO, '-') || '/' || NVL(USUARIO_CANCELAMENTO_MONI, '-') "
                     "FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(rom));
    }

    // googletest builds a new fixture for each test, so the list of recorded calls starts empty
    // every time.
    integrations::testing::RavexStandin ravex;
};

TEST_F(Monitoramento, AnAcceptedTripIsRecordedWithItsProtocolAndCopies) {
    pedido(51, 500, 10, 0, 1, 1000.0);
    ravex.responde(4321, "Viagem importada");
    Envio e = envia();
    // The Id in the reply becomes the status, the start of the message and the stored protocol.
    EXPECT_EQ(e.status, 4321);
    EXPECT_EQ(e.mensagem, "4321 - Viagem importada");
    EXPECT_EQ(status(), "A/4321/FATURISTA/-");
    EXPECT_EQ(valor("SELECT XML_ENVIO_MONITORAMENTO FROM KALDO_VEN.ROMANEIO"), e.envio);
    EXPECT_EQ(valor("SELECT XML_RETORNO_MONITORAMENTO FROM KALDO_VEN.ROMANEIO"), e.retorno);
    EXPECT_NE(e.retorno.find("<ImportarViagemResponse><Id>4321</Id>"), std::string::npos) << e.retorno;
    // The SOAP action is sent with its quotation marks, which are part of the expected value.
    EXPECT_EQ(ravex.chamadas().back().acao, std::string("\"") + kRavexNamespace + "/ImportarViagem\"");
    // The password goes to the service and never into the record.
    EXPECT_EQ(ravex.chamadas().back().parametro("Senha"), "segredo-ravex");
    EXPECT_EQ(ravex.chamadas().back().parametro("Login"), "frigo");
    EXPECT_EQ(e.envio.find("segredo-ravex"), std::string::npos);
    EXPECT_NE(e.envio.find("<Login>frigo</Login><Senha/>"), std::string::npos) << e.envio;
    // The separator is a process-wide setting and must still be a comma after a send, although the
    // numbers on the wire use a point.
    EXPECT_EQ(rtl::formatSettings().decimalSeparator, ',');
}

TEST_F(Monitoramento, ARefusedTripGoesBackToPendingWithoutProtocol) {
    pedido(51, 500, 10, 0, 1, 1000.0);
    // Leftovers of an earlier accepted trip are planted so that the refusal has something to
    // clear: status A must turn into P, and both the protocol and the old user must go.
    exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A', PROTOCOLO_ENVIO_MONI = 12, "
         "USUARIO_ENVIO_MONITORAMENTO = 'ANTIGO'");
    ravex.responde(0, "Placa não cadastrada");
    Envio e = envia();
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.mensagem, "0 - Placa não cadastrada");
    EXPECT_EQ(status(), "P/-/-/-");
    EXPECT_NE(valor("SELECT XML_RETORNO_MONITORAMENTO FROM KALDO_VEN.ROMANEIO"), "<nenhuma>");
}

TEST_F(Monitoramento, AReplyWithoutItsIdReadsAsARefusal) {
    pedido(51, 500, 10, 0, 1, 1000.0);
    // The scripted 4321 never reaches the caller: with no Id in the reply the status reads 0, and
    // the trip is handled as refused.
    ravex.semId(true);
    ravex.responde(4321, "Viagem recebida");
    Envio e = envia();
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.mensagem, "0 - Viagem recebida");
    EXPECT_EQ(status(), "P/-/-/-");
}

TEST_F(Monitoramento, SettingsDecideWhetherAndWhatIsSent) {
    // The first two cases mean that monitoring does not apply and stay silent; the other three
    // name the missing setting.
    struct Caso {
        const char* nome;
        const char* ajuste;
        const char* mensagem;
    } casos[] = {
        {"desligado", "UTILIZA_MONITORAMENTO_VIAGEM = 0", ""},
        {"outro layout", "LAYOUT_INTEGRACAO = 'T'", ""},
        {"sem url", "WEB_SERVICE_URL = NULL", "URL do webservice não está parametrizado!"},
        {"sem usuario", "WEB_SERVICE_USUARIO = NULL", "O Usuário do webservice não está parametrizado!"},
        {"sem senha", "WEB_SERVICE_SENHA = NULL", "A Senha do webservice não está parametrizado!"},
    };
    pedido(51, 500, 10, 0, 1, 1000.0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All settings are restored before each case spoils one, so no case inherits the previous
        // one's change.
        exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R', "
             "WEB_SERVICE_URL = :url, WEB_SERVICE_USUARIO = 'frigo', WEB_SERVICE_SENHA = 'x'",
             binds({{"url", ravex.url()}}));
        exec(std::string("UPDATE KALDO_VEN.PARAMETROS SET ") + c.ajuste);
        Envio e = envia();
        EXPECT_EQ(e.status, -1);
        EXPECT_EQ(e.mensagem, c.mensagem);
        std::string m;
        int st = 0;
        std::string xml;
        // Withdrawing passes through the same checks, so it must give the same status and message
        // as sending.
        CancelaViagemMonitoramento(5, "500", "", m, true, st, xml, 1);
        EXPECT_EQ(st, -1);
        EXPECT_EQ(m, c.mensagem);
    }
    // Checked after all the cases: none of them reached the service or touched the load list.
    EXPECT_TRUE(ravex.chamadas().empty());
    EXPECT_EQ(status(), "nulo/-/-/-");
}

TEST_F(Monitoramento, AFailedCallIsReportedAndLeavesTheLoadListAsItWas) {
    pedido(51, 500, 10, 0, 1, 1000.0);
    for (bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "fault" : "garbage");
        // Exactly one of the two failures is switched on per round: a SOAP fault first, then a
        // reply that cannot be read.
        ravex.falha(falha);
        ravex.lixo(!falha);
        Envio e = envia();
        EXPECT_EQ(e.status, -1);
        // rfind with position 0 matches only at the start, which makes this a prefix test; the
        // rest of the text depends on the failure.
        EXPECT_EQ(e.mensagem.rfind("Falha no envio do XML. Erro: ", 0), 0u) << e.mensagem;
        if (falha) {
            EXPECT_NE(e.mensagem.find("Login inválido"), std::string::npos) << e.mensagem;
        }
        // The request text is handed back even though the call failed, while the reply stays
        // empty.
        EXPECT_FALSE(e.envio.empty());
        EXPECT_TRUE(e.retorno.empty());
        EXPECT_EQ(status(), "nulo/-/-/-");
        EXPECT_EQ(rtl::formatSettings().decimalSeparator, ',');
    }
    ravex.falha(true);
    std::string m, xml;
    int st = 0;
    CancelaViagemMonitoramento(5, "500", "", m, true, st, xml, 1);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(m.rfind("Falha no envio do XML. Erro: ", 0), 0u) << m;
}

TEST_F(Monitoramento, CancellingRecordsTheOutcomeAndSendsTheAnomalyCode) {
    // The list starts as an accepted trip, with no sending user recorded; that is why the third
    // field stays a dash below.
    exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A', PROTOCOLO_ENVIO_MONI = 4321");
    ravex.responde(4321, "Cancelada");
    std::string m, xml;
    int st = 0;
    CancelaViagemMonitoramento(4321, "500", "", m, true, st, xml, 1);
    EXPECT_EQ(st, 4321);
    EXPECT_EQ(m, "4321 - Cancelada");
    // A successful withdrawal keeps the protocol and records who cancelled.
    EXPECT_EQ(status(), "C/4321/-/FATURISTA");
    auto c = ravex.chamadas().back();
    EXPECT_EQ(c.operacao, "CancelarViagem");
    EXPECT_EQ(c.parametro("IdViagem"), "4321");
    EXPECT_EQ(c.parametro("Identificador"), "500");
    // The anomaly code is not an argument of the call: 77 comes from CODIGO_CANCELAMENTO in the
    // settings.
    EXPECT_EQ(c.parametro("Anomalia"), "77");
    EXPECT_NE(xml.find("<CancelarViagemResponse><Id>4321</Id>"), std::string::npos) << xml;

    ravex.responde(-3, "Viagem em andamento");
    // After a refused withdrawal the status and the cancelling user are NULL, while the protocol
    // remains. The negative Id appears in the message with its sign.
    CancelaViagemMonitoramento(4321, "500", "", m, true, st, xml, 1);
    EXPECT_EQ(m, "-3 - Viagem em andamento");
    EXPECT_EQ(status(), "nulo/4321/-/-");
}

TEST_F(Monitoramento, DeliveriesGroupByPlaceOrClientAndListEachInvoiceOnce) {
    pedido(51, 500, 10, 0, 1, 1000.10);   // client 10 at its own address
    pedido(52, 500, 10, 0, 2, 234.46);    // same client, same address: same delivery
    pedido(53, 500, 10, 60, 3, 50.0);     // client 10 at place 60
    pedido(54, 500, 20, 60, 4, 25.0);     // another client at place 60: same delivery
    pedido(55, 500, 20, 0, 5, 7.0, "G");  // not authorised: left out
    ravex.responde(1, "ok");
    envia();
    pugi::xml_document doc;
    pugi::xml_node v = viagemEnviada(doc);
    auto entregas = net::soap::elements(net::soap::child(v, "Entregas"));
    ASSERT_EQ(entregas.size(), 2u);
    // Each number is followed by a space, so the string checks both which invoices are present and
    // their order.
    auto numeros = [](pugi::xml_node e) {
        std::string s;
        for (auto n : net::soap::elements(net::soap::child(e, "NotasFiscais")))
            s += net::soap::text(net::soap::child(n, "Numero")) + " ";
        return s;
    };
    // A delivery at the client's own address is identified by the client's CGC, one at a
    // registered place by that place's code.
    EXPECT_EQ(net::soap::text(net::soap::child(entregas[0], "Codigo")), "11111111000191");
    EXPECT_EQ(numeros(entregas[0]), "9051 9052 ");
    // 1000.10 + 234.46 = 1234.56, sent with one decimal as 1234.6.
    EXPECT_EQ(net::soap::text(net::soap::child(entregas[0], "Valor")), "1234.6");
    EXPECT_EQ(net::soap::text(net::soap::child(entregas[1], "Codigo")), "CD-60");
    EXPECT_EQ(net::soap::text(net::soap::child(entregas[1], "Endereco")), "RUA DO CD 60");
    EXPECT_EQ(numeros(entregas[1]), "9053 9054 ");
    // An invoice keeps all its decimals; the trip's total has one.
    auto nota = net::soap::elements(net::soap::child(entregas[0], "NotasFiscais"))[1];
    EXPECT_EQ(net::soap::text(net::soap::child(nota, "Valor")), "234.46");
    // 1234.56 + 50 + 25 = 1309.56, which goes out as 1309.6. The 7.0 of the unauthorised invoice
    // is not in it.
    EXPECT_EQ(net::soap::text(net::soap::child(v, "Valor")), "1309.6");
    // Every estimate is the latest delivery date of the load list.
    for (auto e : entregas) EXPECT_EQ(net::soap::text(net::soap::child(e, "EstimativaFim")), "2024-06-16T11:00:00.000Z");
    // The latest date is that of order 54, 16 June at 08:00, written three hours later as 11:00Z.
    // Order 55 is due on the 17th but does not count, as its invoice is left out.
    EXPECT_EQ(net::soap::text(net::soap::child(v, "EstimativaInicio")), "2024-06-16T11:00:00.000Z");
    // Trip header from the load list, its company, driver and weighing.
    EXPECT_EQ(net::soap::text(net::soap::child(v, "Identificador")), "500");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "CNPJUnidade")), "11222333000181");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "CodigoOrigem")), "3550308");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "Destino")), "LITORAL");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "Motorista")), "JOAO MOTORISTA");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "FoneMotorista")), "11 99999-0000");
    // The weight is the weighing's gross figure, not a sum of the invoices' 100.25 each.
    EXPECT_EQ(net::soap::text(net::soap::child(v, "Peso")), "15200.5");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "TemperaturaMinima")), "-2");
    // Wire conventions: never-set texts are left out, unset date-times go as nil.
    EXPECT_FALSE(net::soap::child(v, "NumeroOrdemCarregamento"));
    EXPECT_TRUE(net::soap::isNil(net::soap::child(v, "InicioCarregamento")));
    // Unlike texts, numbers and flags that were never set are still sent, as 0 and false.
    EXPECT_EQ(net::soap::text(net::soap::child(v, "QtdCaixas")), "0");
    EXPECT_EQ(net::soap::text(net::soap::child(v, "PossuiOrdemEspecial")), "false");
}

TEST_F(Monitoramento, TransshipmentPartsDecideWhichOrdersTravel) {
    // Both lists point to 500 as their master, but only 501 carries the transshipment flag. Its
    // invoice 9052 therefore travels in every case below, and 9053 of list 502 in none.
    romaneio(501, 1, 500);          // a part of 500
    romaneio(502, 0, 500);          // linked but not flagged as a part
    pedido(51, 500, 10, 0, 1, 1.0);
    pedido(52, 501, 20, 0, 2, 2.0);
    pedido(53, 502, 20, 60, 3, 3.0);
    // A null flag is not 0: the load list's own orders stay behind.
    struct Caso {
        data::Value possui;
        const char* notas;
    } casos[] = {{data::Value(0), "9051 9052 "}, {data::Value(1), "9052 "}, {data::Value(), "9052 "}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.notas);
        exec("UPDATE KALDO_VEN.ROMANEIO SET POSSUI_ROMANEIO_TRANSBORDO = :p WHERE SEQUENCIAL_ROMANEIO = 500",
             binds({{"p", c.possui}}));
        envia(500, false);
        pugi::xml_document doc;
        std::string s;
        for (auto e : net::soap::elements(net::soap::child(viagemEnviada(doc), "Entregas")))
            for (auto n : net::soap::elements(net::soap::child(e, "NotasFiscais")))
                s += net::soap::text(net::soap::child(n, "Numero")) + " ";
        EXPECT_EQ(s, c.notas);
    }
}

TEST_F(Monitoramento, ItemsNumberInAByteAndWithoutLotsCarryTheZeroDate) {
    pedido(51, 500, 10, 0, 1, 1.0);
    // 256 items are the fewest that show the wrap: the sequence is held in one byte, so the 255th
    // is sent as 255 and the 256th as 0.
    for (int i = 1; i <= 256; ++i)
        exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (:i, 51, 1, 2, 10.5, 30)",
             binds({{"i", i}}));
    Envio e = envia(500, false);
    pugi::xml_document doc;
    pugi::xml_node v = viagemEnviada(doc);
    auto nota = net::soap::elements(net::soap::child(net::soap::elements(net::soap::child(v, "Entregas"))[0], "NotasFiscais"))[0];
    auto itens = net::soap::elements(net::soap::child(nota, "Itens"));
    ASSERT_EQ(itens.size(), 256u);
    EXPECT_EQ(net::soap::text(net::soap::child(itens[254], "Sequencia")), "255");
    EXPECT_EQ(net::soap::text(net::soap::child(itens[255], "Sequencia")), "0");
    EXPECT_EQ(net::soap::text(net::soap::child(itens[0], "Unidade")), "KG");
    // Without a lot there is no production date, so day zero of the Delphi-style calendar goes out
    // instead, and the days to expiry are 0.
    EXPECT_EQ(net::soap::text(net::soap::child(itens[0], "FabricadoEm")), "1899-12-30T00:00:00.000Z");
    EXPECT_EQ(net::soap::text(net::soap::child(itens[0], "DiasValidade")), "0");
    // The copy handed back writes the date with a space and no zone, so it is not a byte-for-byte
    // image of the wire.
    EXPECT_NE(e.envio.find("<FabricadoEm>1899-12-30 00:00:00</FabricadoEm>"), std::string::npos);
}

TEST_F(Monitoramento, ALotGivesExpiryDaysAndGrossWeight) {
    pedido(51, 500, 10, 0, 1, 1.0);
    // The database clock is set to 18:00 so that the time to expiry is not a whole number of days.
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 18)));
    exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
         "QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (1, 51, 1, 2, 40, 30)");
    // The invoice item has no direct link to a lot. It is reached through the order item of the
    // same order and product, then through that item's lot row to lot 70.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (1, 51, 1)");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO) "
         "VALUES (1, 1, 70, 39.5)");
    exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, DATA_PRODUCAO, DATA_VALIDADE, TARA_TOTAL) VALUES (70, :p, :v, 1.25)",
         binds({{"p", rtl::DateTime::encode(2024, 6, 1)}, {"v", rtl::DateTime::encode(2024, 6, 22)}}));
    envia(500, false);
    pugi::xml_document doc;
    pugi::xml_node v = viagemEnviada(doc);
    auto nota = net::soap::elements(net::soap::child(net::soap::elements(net::soap::child(v, "Entregas"))[0], "NotasFiscais"))[0];
    auto item = net::soap::elements(net::soap::child(nota, "Itens"))[0];
    // From 12 June 18:00 to 22 June 00:00 is 9.25 days, of which the 9 whole days are sent.
    EXPECT_EQ(net::soap::text(net::soap::child(item, "DiasValidade")), "9");
    // The production date keeps its midnight on the wire, without the three hours added to the
    // delivery estimates.
    EXPECT_EQ(net::soap::text(net::soap::child(item, "FabricadoEm")), "2024-06-01T00:00:00.000Z");
    // Gross weight is the lot row's 39.5 plus the tare of 1.25. The invoice item's own 40 would
    // have given 41.25.
    EXPECT_EQ(net::soap::text(net::soap::child(item, "PesoTotalBruto")), "40.75");
}

} // namespace
