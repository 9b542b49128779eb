// The transport-platform window against a loopback stand-in of the platform's four services:
// the load send, its cancellation, the NF-e upload and link, the CT-e and MDF-e fetch and
// the booking conditions; and the rules behind it.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <mutex>
#include <regex>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/net/Base64.h"
#include "platform/net/testing/StandinServer.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "platform/rtl/Exceptions.h"
#include "transport/multicte/ImportacaoCTe.h"
#include "transport/multicte/RegrasMultiCTe.h"
#include "transport/multicte/U_MultiCTe.h"
#include "transport/multicte/U_MultiCTeMotivoCancelamento.h"

namespace {

using data::Value;
using net::testing::RecordedRequest;
using net::testing::Reply;

std::string envelope(const std::string& op, const std::string& inner) {
    return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><" + op +
           "Response xmlns=\"http://tempuri.org/\"><" + op + "Result>" + inner + "</" + op + "Result></" + op +
           "Response></s:Body></s:Envelope>";
}

// The platform: each operation answers from its script, the calls are kept in order.
class Plataforma {
public:
    Plataforma() {
        for (const char* s : {"Cargas.svc", "NFe.svc", "CTe.svc", "MDFe.svc"})
            server.on("POST", std::string("/SGT.WebService/") + s, [this](const RecordedRequest& r) { return responde(r); });
        script["AdicionarCarga"] = [](int n) {
            return "<CodigoMensagem>200</CodigoMensagem><Objeto><protocoloIntegracaoCarga>900</protocoloIntegracaoCarga>"
                   "<protocoloIntegracaoPedido>" + std::to_string(500 + n) + "</protocoloIntegracaoPedido></Objeto>";
        };
        script["BuscarSituacaoCarga"] = [](int) {
            return std::string("<CodigoMensagem>0</CodigoMensagem><Objeto><CargaSituacao><SituacaoCarga>AgNFe"
                               "</SituacaoCarga></CargaSituacao></Objeto>");
        };
    }
    std::string base() const { return server.url("/SGT.WebService"); }
    // Operations called, in order.
    std::vector<std::string> chamadas() {
        std::lock_guard<std::mutex> l(m);
        return ops;
    }
    std::vector<std::string> corpos(const std::string& op) {
        std::lock_guard<std::mutex> l(m);
        std::vector<std::string> r;
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i] == op) r.push_back(bodies[i]);
        return r;
    }
    std::map<std::string, std::function<std::string(int)>> script;
    net::testing::StandinServer server;

private:
    Reply responde(const RecordedRequest& r) {
        static const std::regex op("<(?:[A-Za-z0-9-]+:)?Body>\\s*<([A-Za-z]+)");
        std::smatch m1;
        std::string nome = std::regex_search(r.body, m1, op) ? m1[1].str() : "";
        int n;
        {
            std::lock_guard<std::mutex> l(m);
            ops.push_back(nome);
            bodies.push_back(r.body);
            n = int(std::count(ops.begin(), ops.end(), nome));
        }
        auto s = script.find(nome);
        if (s == script.end()) return Reply::xml(envelope(nome, "<CodigoMensagem>200</CodigoMensagem>"));
        return Reply::xml(envelope(nome, s->second(n)));
    }
    std::mutex m;
    std::vector<std::string> ops, bodies;
};

class MultiCTe : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    MultiCTe() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("EXPEDICAO", 7);
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA, CIDADE) "
             "VALUES (1, 'FRIGORIFICO UM', '11222333000181', 'J', 'ARAXA')");
        exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, TOKEN) VALUES (3, 'MultiCTe', :u, 'tk-123')",
             {{"u", Value(plataforma.base())}});
        int id = 1;
        for (const char* r : {"AdicionarCarga", "EnviarArquivoXMLNFe", "IntegrarNotasFiscais", "BuscarCTesPorCarga",
                              "BuscarMDFesPorCarga", "SolicitarCancelamentoDaCarga", "ConsultarDetalhesCancelamentoDaCarga"})
            exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
                 "VALUES (" + std::to_string(id++) + ", 3, '" + r + "')");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, ID_INTEGRACAO_API_MULTI_CTE, CODIGO_FILIAL_INTEG_MULTI_CTE) "
             "VALUES (1, 3, 7)");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC) VALUES (4, 'RODO', '1')");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (8, 'JOAO')");
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_TRANSPORTADORA, "
             "PLACA_VEICULO, PLACA_CARRETA, CODIGO_MOTORISTA) VALUES (2001, 1, 4, 'ABC 1234', 'XYZ-9876', 8)");
        exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, CODIGO_TIPO, TIPO_RODADO) "
             "VALUES (1, 'XYZ9876', 12, '03')");
        exec("INSERT INTO KALDO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO) VALUES (12, 'CARRETA')");
        nota(1, 103, "A");
        nota(2, 101, "A");
        nota(3, 102, "T");
        nota(4, 100, "C");   // cancelled: never sent
    }
    void nota(int n, int numero, const char* situacao) {
        std::string s = std::to_string(n), num = std::to_string(numero);
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
             "ORDEM_CARREGAMENTO) VALUES (" + s + "0, " + s + "0, 1, 2001, " + s + ")");
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, NUMERO_DOCUMENTO, SERIE, NOME_DEST, "
             "DEST_CPF_CNPJ, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, ARQUIVO_NFE) VALUES (" + s + "00, '" + situacao +
             "', " + num + ", 1, 'CLIENTE " + s + "', '9', 1000.5, 990, 5000, '<NFe>ç" + s + "</NFe>')");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
             "SEQUENCIAL_ROMANEIO, ID_NOTA_FISCAL, SITUACAO) VALUES (" + s + "000, " + num + ", " + s + "0, 1, 2001, " + s +
             "00, 'I')");
        exec("INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CODIGO_PRODUTO, DESCRICAO, "
             "QUANTIDADE, VALOR_UNITARIO) VALUES (" + s + "01, " + s + "00, 1, 'P" + s + "', 'PICANHA', 10, 50)");
    }
    long long exec(const std::string& sql, std::initializer_list<std::pair<const char*, Value>> b = {}) {
        data::Params p;
        for (auto& [k, v] : b) p[k].value = v;
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    std::string valor(const std::string& sql) {
        auto r = mem.query(sql);
        return r.rows.empty() ? "" : data::valueAsString(r.rows[0][0]);
    }
    TF_MultiCTe& abre() {
        w = new TF_MultiCTe(nullptr);
        w->setSequencialRomaneio(2001);
        w->show();
        return *w;
    }
    ~MultiCTe() override {
        if (w) w->release();
    }
    std::string log() const {
        std::string t;
        for (const auto& l : w->RichProgresso->lines()) t += l + "\n";
        return t;
    }

    Plataforma plataforma;
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    TF_MultiCTe* w = nullptr;
};

TEST_F(MultiCTe, SendAddsTheAuthorisedInvoicesInNumberOrderAndTheLastClosesTheLoad) {
    auto& f = abre();
    EXPECT_EQ(f.btnEnviarNFe->caption(), "Envia");
    EXPECT_FALSE(f.btnResolveNFe->enabled());
    f.btnEnviarNFe->click();
    EXPECT_EQ(plataforma.chamadas(), (std::vector<std::string>{"AdicionarCarga", "AdicionarCarga", "AdicionarCarga",
                                                               "BuscarSituacaoCarga"}));
    auto corpos = plataforma.corpos("AdicionarCarga");
    std::vector<std::string> numeros, fecha;
    for (const auto& c : corpos) {
        std::smatch m;
        std::regex_search(c, m, std::regex("<NumeroPedidoEmbarcador[^>]*>(\\d+)<"));
        numeros.push_back(m[1]);
        std::regex_search(c, m, std::regex("<FecharCargaAutomaticamente[^>]*>(\\w+)<"));
        fecha.push_back(m[1]);
    }
    EXPECT_EQ(numeros, (std::vector<std::string>{"20", "30", "10"}));   // NF-e 101, 102, 103
    // The cancelled invoice does not hold the load open.
    EXPECT_EQ(fecha, (std::vector<std::string>{"false", "false", "true"}));
    const std::string& c = corpos[0];
    EXPECT_NE(c.find("<Token xmlns=\"Token\">tk-123</Token>"), std::string::npos);
    EXPECT_NE(c.find("<Produto xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pedido\">"),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(c, std::regex("<PesoBruto[^>]*>1000.5</PesoBruto>")));
    EXPECT_TRUE(std::regex_search(c, std::regex("<Reboques[^>]*><Veiculo[^>]*>.*<Placa[^>]*>XYZ9876</Placa>")));
    EXPECT_NE(c.find("<CPF"), std::string::npos);                      // a driver
    EXPECT_EQ(valor("SELECT COUNT(*) || '/' || SUM(INTEGRADO) || '/' || MIN(PROTOCOLO_INTEGRACAO_CARGA) "
                    "FROM KALDO_VEN.ITEM_MULTICTE"),
              "3/0/900");
    EXPECT_EQ(valor("SELECT PROTOCOLO_INTEGRACAO || ' ' || SITUACAO_CARGA_MULTICTE FROM KALDO_VEN.ROMANEIO_MULTICTE"),
              "900 AgNFe");
    EXPECT_EQ(f.btnEnviarNFe->caption(), "Reenvia");
    EXPECT_EQ(f.lblSituacao->caption(), "Aguardando NFe");
    // The log keeps what was sent, without the access token.
    std::string envio = valor("SELECT JSON_ENVIO FROM KALDO_MAT.INTEGRACAO_LOG WHERE CHAVE = '200'");
    EXPECT_NE(envio.find("<Token xmlns=\"Token\">***</Token>"), std::string::npos);
    EXPECT_EQ(envio.find("tk-123"), std::string::npos);
    EXPECT_EQ(valor("SELECT SITUACAO FROM KALDO_MAT.INTEGRACAO_LOG WHERE CHAVE = '200'"), "Integração Concluída");
}

// Which added invoice closes the load, from the FecharCargaAutomaticamente of each AdicionarCarga body.
std::vector<std::string> fechamentos(const std::vector<std::string>& corpos) {
    std::vector<std::string> r;
    for (const auto& c : corpos) {
        std::smatch m;
        std::regex_search(c, m, std::regex("<FecharCargaAutomaticamente[^>]*>(\\w+)<"));
        r.push_back(m[1]);
    }
    return r;
}

TEST_F(MultiCTe, AResendClosesTheLoadWithItsLastInvoiceAlsoWhenOneWasLinkedBefore) {
    auto& f = abre();
    f.btnEnviarNFe->click();
    exec("UPDATE KALDO_VEN.ITEM_MULTICTE SET INTEGRADO = 1 WHERE SEQUENCIAL_PEDIDO = 20");   // NF-e 101 linked
    f.B_Localiza->click();
    ASSERT_EQ(f.btnEnviarNFe->caption(), "Reenvia");
    f.btnEnviarNFe->click();
    auto corpos = plataforma.corpos("AdicionarCarga");
    ASSERT_EQ(corpos.size(), 6u);
    EXPECT_EQ(fechamentos({corpos.begin() + 3, corpos.end()}), (std::vector<std::string>{"false", "false", "true"}));
}

TEST_F(MultiCTe, ShipperAndCarrierCarryTheIbgeCodeOfTheirPostalCodesCity) {
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, CODIGO_MUNICIPIO_IBGE) VALUES (31, 'ARAXA', 3104007)");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('38180000', 31)");
    exec("UPDATE KALDO_FIS.EMPRESA SET CEP = '38180000'");
    exec("UPDATE KALDO_VEN.TRANSPORTADORA SET CEP = '38180000'");
    abre().btnEnviarNFe->click();
    auto corpos = plataforma.corpos("AdicionarCarga");
    ASSERT_FALSE(corpos.empty());
    for (const char* quem : {"Remetente", "TransportadoraEmitente"})
        EXPECT_TRUE(std::regex_search(corpos[0], std::regex(std::string("<") + quem +
                                                             "[^>]*>.*?<IBGE[^>]*>3104007</IBGE>.*?</" + quem + ">")))
            << quem;
}

TEST_F(MultiCTe, AFailedAddStopsTheSendAndLeavesAPendingLogRow) {
    plataforma.script["AdicionarCarga"] = [](int n) {
        if (n == 2) return std::string("<CodigoMensagem>400</CodigoMensagem><Mensagem>Placa invalida</Mensagem>");
        return "<CodigoMensagem>500</CodigoMensagem><Objeto><protocoloIntegracaoCarga>900</protocoloIntegracaoCarga>"
               "<protocoloIntegracaoPedido>" + std::to_string(500 + n) + "</protocoloIntegracaoPedido></Objeto>";
    };
    auto& f = abre();
    f.btnEnviarNFe->click();
    EXPECT_NE(log().find("Erro no envio da Carga. (\r\nCódigo Retorno: 400 Mensagem: Placa invalida)"), std::string::npos);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_MULTICTE"), "1");   // code 500 counts as success
    EXPECT_EQ(valor("SELECT SITUACAO || ' ' || RESOLVE_INTEGRACAO FROM KALDO_MAT.INTEGRACAO_LOG WHERE CHAVE = '300'"),
              "Integração Pendente 1");
    EXPECT_EQ(plataforma.chamadas().back(), "BuscarSituacaoCarga");
}

// A success code without the protocols records nothing: the send stops as on a refusal.
TEST_F(MultiCTe, AnAddAnsweredWithoutProtocolsStopsTheSend) {
    plataforma.script["AdicionarCarga"] = [](int) { return std::string("<CodigoMensagem>200</CodigoMensagem>"); };
    auto& f = abre();
    f.btnEnviarNFe->click();
    EXPECT_NE(log().find("Erro no envio da Carga. (\r\nCódigo Retorno: 200 Mensagem: )"), std::string::npos) << log();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_MULTICTE"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO_MULTICTE WHERE PROTOCOLO_INTEGRACAO IS NOT NULL"), "0");
    EXPECT_EQ(plataforma.corpos("AdicionarCarga").size(), 1u);
}

TEST_F(MultiCTe, SendChecksTheSettingsAndTheInvoicesFirst) {
    struct Case {
        const char* sql;
        const char* mensagem;
    };
    const Case casos[] = {
        {"UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = NULL",
         "Processo abortado! É necessário configurar o Token de Integração Multi CTe na API MultiCTe."},
        // a token of blanks is not empty: the send goes on to the invoices
        {"BEGIN UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = '   '; UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P' "
         "WHERE ID_NOTA_FISCAL = 300; END;",
         "Existe(m) Nota(s) com a situação \""},
        {"UPDATE KALDO_VEN.PARAMETROS SET CODIGO_FILIAL_INTEG_MULTI_CTE = 0",
         "Processo abortado! É necessário configurar o Código Filial da Integração Multi CTe."},
        {"UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 300",
         "Existe(m) Nota(s) com a situação \""},
    };
    for (const Case& c : casos) {
        exec(c.sql);
        auto& f = abre();
        f.btnEnviarNFe->click();
        EXPECT_NE(log().find(c.mensagem), std::string::npos) << c.sql << "\n" << log();
        EXPECT_TRUE(plataforma.corpos("AdicionarCarga").empty()) << c.sql;
        w->release();
        w = nullptr;
        exec("UPDATE KALDO_MAT.INTEGRACAO_API SET TOKEN = 'tk-123'");
        exec("UPDATE KALDO_VEN.PARAMETROS SET CODIGO_FILIAL_INTEG_MULTI_CTE = 7");
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 300");
    }
}

TEST_F(MultiCTe, CancellationNeedsAReasonAndFollowsThePlatformsAnswer) {
    auto& f = abre();
    f.btnEnviarNFe->click();
    plataforma.script["ConsultarDetalhesCancelamentoDaCarga"] = [](int) {
        return std::string("<CodigoMensagem>200</CodigoMensagem><Objeto><DataCancelamento>12/06/2024 11:00:00"
                           "</DataCancelamento><MotivoCancelamento>CARGA DESISTIDA PELO CLIENTE</MotivoCancelamento>"
                           "<SituacaoCancelamento>CancelamentoRejeitado</SituacaoCancelamento>"
                           "<MotivoRejeicaoCancelamento>Ja em transporte</MotivoRejeicaoCancelamento>"
                           "<UsuarioERP>EXPEDICAO</UsuarioERP></Objeto>");
    };
    ui.onModal<TF_MultiCTeMotivoCancelamento>([this](TF_MultiCTeMotivoCancelamento& d) {
        d.edtMotivo->setText("motivo curto");
        ui.answerNext("O Motivo cancelamento da Carga MultiCTe deverá possir ao menos 20 caracteres.", ui::Result_OK);
        d.B_Confirmar->click();
        EXPECT_EQ(d.modalResult(), ui::Result_None);
        d.edtMotivo->setLines({"123456789", "123456789"});   // the line break counts as two characters
        d.B_Confirmar->click();
    });
    f.btnCancelaNFe->click();
    EXPECT_TRUE(ui.scriptDone());
    auto corpo = plataforma.corpos("SolicitarCancelamentoDaCarga");
    ASSERT_EQ(corpo.size(), 1u);
    EXPECT_NE(corpo[0].find("<usuarioERPSolicitouCancelamento>EXPEDICAO<"), std::string::npos);
    EXPECT_EQ(valor("SELECT SITUACAO_CANCELAMENTO || ' ' || MOTIVO_REJEICAO_CANCELAMENTO FROM KALDO_VEN.ROMANEIO_MULTICTE"),
              "R Ja em transporte");

    // A cancelled load drops out: the list shows as not sent and every invoice as not integrated.
    plataforma.script["ConsultarDetalhesCancelamentoDaCarga"] = [](int) {
        return std::string("<CodigoMensagem>200</CodigoMensagem><Objeto><DataCancelamento>12/06/2024 11:30:00"
                           "</DataCancelamento><SituacaoCancelamento>Cancelada</SituacaoCancelamento></Objeto>");
    };
    plataforma.script["BuscarSituacaoCarga"] = [](int) { return std::string("<CodigoMensagem>400</CodigoMensagem>"); };
    ui.onModal<TF_MultiCTeMotivoCancelamento>([](TF_MultiCTeMotivoCancelamento& d) {
        d.edtMotivo->setText("CARGA DESISTIDA PELO CLIENTE");
        d.B_Confirmar->click();
    });
    f.btnCancelaNFe->click();
    EXPECT_EQ(valor("SELECT SITUACAO_CANCELAMENTO FROM KALDO_VEN.ROMANEIO_MULTICTE"), "C");
    EXPECT_EQ(f.btnEnviarNFe->caption(), "Envia");
    EXPECT_EQ(f.lblSituacao->caption(), "Aguardando Envio");
    EXPECT_EQ(f.Q_NotasFiscais.fieldByName("CTE_INTEGRADO").asString(), "NÃO");
}

TEST_F(MultiCTe, ResolveLinksTheNfeFetchesTheDocumentsAndRecordsWhyACteIsNotBooked) {
    auto& f = abre();
    f.btnEnviarNFe->click();
    plataforma.script["EnviarArquivoXMLNFe"] = [](int n) {
        return "<CodigoMensagem>" + std::string(n == 1 ? "500" : "200") + "</CodigoMensagem><Objeto>tok" +
               std::to_string(n) + "</Objeto>";
    };
    std::string pdf = net::base64Encode("%PDF-1.4 cte");
    plataforma.script["BuscarCTesPorCarga"] = [pdf](int) {
        return "<CodigoMensagem>0</CodigoMensagem><Objeto><Itens>"
               "<CTe><Chave>3524</Chave><DataEmissao>12/06/2024</DataEmissao><Numero>77</Numero><Serie>1</Serie>"
               "<SituacaoCTeSefaz>Autorizada</SituacaoCTeSefaz><XML>&lt;cteProc/&gt;</XML><PDF>" + pdf +
               "</PDF><ProtocolosDePedidos><int>501</int></ProtocolosDePedidos></CTe>"
               "<CTe><Chave>3525</Chave><DataEmissao>12/06/2024</DataEmissao><Numero>78</Numero><Serie>1</Serie>"
               "<SituacaoCTeSefaz>Pendente</SituacaoCTeSefaz><ProtocolosDePedidos><int>502</int></ProtocolosDePedidos>"
               "</CTe></Itens></Objeto>";
    };
    plataforma.script["BuscarMDFesPorCarga"] = [](int) {
        return std::string("<CodigoMensagem>0</CodigoMensagem><Objeto><Itens><MDFe><Chave>5524</Chave><DataEmissao>"
                           "12/06/2024</DataEmissao><Numero>9</Numero><Serie>1</Serie><StatusMDFe>Encerrado</StatusMDFe>"
                           "</MDFe></Itens></Objeto>");
    };
    ASSERT_TRUE(f.btnResolveNFe->enabled());
    f.btnResolveNFe->click();
    auto ops = plataforma.chamadas();

    EXPECT_EQ(std::count(ops.begin(), ops.end(), "EnviarArquivoXMLNFe"), 3);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "IntegrarNotasFiscais"), 3);
    // The XML goes as UTF-16 little-endian code units.
    std::string upload = plataforma.corpos("EnviarArquivoXMLNFe")[0];
    EXPECT_NE(upload.find(net::base64Encode(multicte::utf16le("<NFe>ç2</NFe>"))), std::string::npos);
    EXPECT_EQ(valor("SELECT SUM(INTEGRADO) FROM KALDO_VEN.ITEM_MULTICTE"), "3");
    EXPECT_EQ(valor("SELECT TOKEN_NF FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 501"), "");   // code 500
    EXPECT_EQ(log().find("Erro"), std::string::npos) << log();
    EXPECT_EQ(valor("SELECT CTE_NUMERO || CTE_SITUACAO || LENGTH(CTE_PDF) FROM KALDO_VEN.ITEM_MULTICTE "
                    "WHERE PROTOCOLO_INTEGRACAO = 501"),
              "77A12");
    EXPECT_EQ(valor("SELECT CTE_SITUACAO FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 502"), "P");
    EXPECT_EQ(valor("SELECT MDFE_NUMERO || MDFE_SITUACAO FROM KALDO_VEN.ROMANEIO_MULTICTE"), "9A");
    // Automatic entry taxes are off: recorded on the order, and the key is registered all the same.
    EXPECT_EQ(valor("SELECT CTE_LOG_ERROS FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 501"),
              "É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi Cte");
    EXPECT_EQ(valor("SELECT CHAVE || CODIGO_EMPRESA || TIPO_CONSULTA || NNF || SITUACAO_NFE || WEBSERVICE_RETORNO "
                    "FROM KALDO_FIS.MDE_CONSULTARETORNO"),
              "35241CTE77AInserção Multi Cte");

    // With the rules and the parameters set, the supplier-document import books it unattended.
    exec("UPDATE KALDO.CONFIG_KALDO SET INICIO_IMPOSTO_ENTRADA_AUTO = :d", {{"d", Value(rtl::DateTime::encode(2024, 1, 1))}});
    if (valor("SELECT COUNT(*) FROM KALDO.CONFIG_KALDO") == "0")
        exec("INSERT INTO KALDO.CONFIG_KALDO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES (:d)",
             {{"d", Value(rtl::DateTime::encode(2024, 1, 1))}});
    exec("UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 5, MULTICTE_CONTA_CONTABIL = 6");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO) VALUES (6, 3110, 'FRETES SOBRE VENDAS', 1, 0)");
    std::vector<multicte::CTeParaImportar> reservas;
    std::string recusa = "Atenção! Não foi encontrada a Nota de Entrada ou Saída referenciada";
    multicte::ImportacaoCTeRegistrada() = [&](ui::Component*, const multicte::CTeParaImportar& c) {
        reservas.push_back(c);
        if (!recusa.empty()) throw rtl::Exception(recusa);
    };
    struct Desfaz {
        ~Desfaz() { multicte::ImportacaoCTeRegistrada() = nullptr; }
    } desfaz;
    // a registered key is not tried again
    f.btnResolveNFe->click();
    EXPECT_TRUE(reservas.empty());
    // a refusal of the booking is the CT-e's log, and its key stays registered
    exec("DELETE FROM KALDO_FIS.MDE_CONSULTARETORNO");
    f.btnResolveNFe->click();
    ASSERT_EQ(reservas.size(), 1u);
    EXPECT_EQ(reservas[0].chave, "3524");
    EXPECT_EQ(reservas[0].xml, "<cteProc/>");
    EXPECT_DOUBLE_EQ(reservas[0].categoria, 5);
    EXPECT_DOUBLE_EQ(reservas[0].conta, 3110);   // the account's number, not its key
    EXPECT_EQ(reservas[0].descricaoConta, "FRETES SOBRE VENDAS");
    EXPECT_EQ(valor("SELECT CTE_LOG_ERROS FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 501"), recusa);
    EXPECT_NE(log().find("Houveram inconsistências na importação da Nota Fiscal de Entrada."), std::string::npos);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIS.MDE_CONSULTARETORNO"), "1");
    f.btnResolveNFe->click();
    EXPECT_EQ(reservas.size(), 1u);
    // booked: the log is clear, the key registered and not tried again
    exec("DELETE FROM KALDO_FIS.MDE_CONSULTARETORNO");
    recusa.clear();
    f.RichProgresso->clear();
    f.btnResolveNFe->click();
    ASSERT_EQ(reservas.size(), 2u);
    EXPECT_EQ(valor("SELECT CTE_LOG_ERROS FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 501"), "");
    EXPECT_NE(log().find("Nota Fiscal de Entrada importada com sucesso."), std::string::npos);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = '3524'"), "1");
    f.btnResolveNFe->click();
    EXPECT_EQ(reservas.size(), 2u);
}

TEST_F(MultiCTe, ACTeWithoutACTeXmlIsNotGivenToTheImportAndItsErrorIsLogged) {
    struct Caso {
        std::string xml, erro;
    };
    const Caso casos[] = {
        {"", "Erro ao importar XML do CTe: Chave de Acesso: 3524 não encontrada!"},
        {"<XML>&lt;nfeProc/&gt;</XML>", "Erro ao importar XML: o documento não é um CT-e - Chave de Acesso: 3524"}};
    auto& f = abre();
    f.btnEnviarNFe->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        exec("DELETE FROM KALDO_FIS.MDE_CONSULTARETORNO");
        std::string xml = c.xml;
        plataforma.script["BuscarCTesPorCarga"] = [xml](int) {
            return "<CodigoMensagem>0</CodigoMensagem><Objeto><Itens>"
                   "<CTe><Chave>3524</Chave><DataEmissao>12/06/2024</DataEmissao><Numero>77</Numero><Serie>1</Serie>"
                   "<SituacaoCTeSefaz>Autorizada</SituacaoCTeSefaz>" + xml +
                   "<ProtocolosDePedidos><int>501</int></ProtocolosDePedidos></CTe></Itens></Objeto>";
        };
        if (valor("SELECT COUNT(*) FROM KALDO.CONFIG_KALDO") == "0")
            exec("INSERT INTO KALDO.CONFIG_KALDO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES (:d)",
                 {{"d", Value(rtl::DateTime::encode(2024, 1, 1))}});
        exec("UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 5, MULTICTE_CONTA_CONTABIL = 6");
        int chamadas = 0;
        multicte::ImportacaoCTeRegistrada() = [&](ui::Component*, const multicte::CTeParaImportar&) { ++chamadas; };
        struct Desfaz {
            ~Desfaz() { multicte::ImportacaoCTeRegistrada() = nullptr; }
        } desfaz;
        f.RichProgresso->clear();
        f.btnResolveNFe->click();
        EXPECT_EQ(chamadas, 0);
        EXPECT_EQ(valor("SELECT CTE_LOG_ERROS FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 501"), c.erro);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIS.MDE_CONSULTARETORNO"), "1");
        // the booking's own line follows, the log on the order tells the outcome
        EXPECT_NE(log().find("Nota Fiscal de Entrada importada com sucesso."), std::string::npos) << log();
        EXPECT_EQ(log().find("Houveram inconsistências"), std::string::npos) << log();
    }
}

TEST_F(MultiCTe, AnAccountWithCostCentresNeedsTheCostObjectBeforeBooking) {
    auto& f = abre();
    f.btnEnviarNFe->click();
    plataforma.script["BuscarCTesPorCarga"] = [](int) {
        return std::string("<CodigoMensagem>0</CodigoMensagem><Objeto><Itens>"
                           "<CTe><Chave>3524</Chave><DataEmissao>12/06/2024</DataEmissao><Numero>77</Numero><Serie>1</Serie>"
                           "<SituacaoCTeSefaz>Autorizada</SituacaoCTeSefaz><XML>&lt;cteProc/&gt;</XML>"
                           "<ProtocolosDePedidos><int>501</int></ProtocolosDePedidos></CTe></Itens></Objeto>");
    };
    exec("INSERT INTO KALDO.CONFIG_KALDO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES (:d)",
         {{"d", Value(rtl::DateTime::encode(2024, 1, 1))}});
    exec("UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 5, MULTICTE_CONTA_CONTABIL = 6");
    exec("INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
         "POSSUI_CENTRO_CUSTO) VALUES (6, 3110, 'FRETES SOBRE VENDAS', 1, 1)");
    int chamadas = 0;
    multicte::ImportacaoCTeRegistrada() = [&](ui::Component*, const multicte::CTeParaImportar&) { ++chamadas; };
    struct Desfaz {
        ~Desfaz() { multicte::ImportacaoCTeRegistrada() = nullptr; }
    } desfaz;
    f.btnResolveNFe->click();
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(valor("SELECT CTE_LOG_ERROS FROM KALDO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = 501"),
              "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique em: Parâmetros "
              "Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Objeto de Custo\".");
    // its key is registered: the next click passes it over; a fresh key is booked with the cost object set
    exec("UPDATE KALDO_VEN.PARAMETROS SET MULTICTE_OBJETO_CUSTO = 4");
    f.btnResolveNFe->click();
    EXPECT_EQ(chamadas, 0);
    exec("DELETE FROM KALDO_FIS.MDE_CONSULTARETORNO");
    f.btnResolveNFe->click();
    EXPECT_EQ(chamadas, 1);
}

TEST_F(MultiCTe, PrintingCteNeedsASelectedInvoice) {
    auto& f = abre();
    f.MarcaTodas(0);
    f.AbrePDFDocumentos(0, 0);
    EXPECT_NE(log().find("Erro ao Imprimir CTe. (\r\nNão foi selecionado nenhum CTe para está operação. Por favor selecione "
                         "ao menos um CTe\r\n)"),
              std::string::npos);
    f.InverteSelecao();
    EXPECT_EQ(f.QuantidadeSelecionada(), 4);
}

TEST(RegrasMultiCTe, SuccessRangesAndStoredLetters) {
    using multicte::Operacao;
    struct Case {
        Operacao op;
        int codigo;
        bool ok;
    };
    const Case casos[] = {{Operacao::AdicionarCarga, 500, true},      {Operacao::AdicionarCarga, 199, false},
                          {Operacao::EnviarArquivoXMLNFe, 0, true},   {Operacao::IntegrarNotasFiscais, 0, false},
                          {Operacao::BuscarCTesPorCarga, 500, false}, {Operacao::SolicitarCancelamentoDaCarga, 299, true},
                          {Operacao::BuscarSituacaoCarga, -1, false}};
    for (const Case& c : casos) EXPECT_EQ(multicte::sucesso(c.op, c.codigo), c.ok) << int(c.op) << " " << c.codigo;
    namespace EE = transport::soap::Embarcador_Enumeradores;
    EXPECT_EQ(multicte::letraSituacaoCTe(EE::SituacaoCTeSefaz::AnuladoGerencialmente), "C");
    EXPECT_EQ(multicte::letraSituacaoCTe(EE::SituacaoCTeSefaz::Enviada), "T");
    EXPECT_EQ(multicte::letraSituacaoMDFe(transport::soap::Dominio_Enumeradores::StatusMDFe::Rejeicao), "D");
    EXPECT_EQ(multicte::cancelamento(EE::RetornoSolicitacaoCancelamento::AguardandoAprovacao), "E");
    EXPECT_EQ(multicte::descricaoSituacaoCarga("PendeciaDocumentos"), "Pendência de Documentos");
    EXPECT_EQ(multicte::descricaoSituacaoMDFe("X"), "Não Emitido");
    EXPECT_EQ(multicte::utf16le("aç"), std::string("a\0\xE7\0", 4));
}

} // namespace
