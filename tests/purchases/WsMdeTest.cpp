// The XML-document web-service client against a stand-in server on 127.0.0.1.
#include <gtest/gtest.h>

#include "database/StandIn.h"
#include "framework/routines/Digitos.h"
#include "platform/data/Database.h"
#include "platform/net/Errors.h"
#include "platform/net/testing/StandinServer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "purchases/WS_MDE.h"
#include "tests/purchases/Fixture.h"

namespace {

// The answer is in the multi-reference form of SOAP: return points to the array with id 1, whose
// item points to the structure with id 2. The client has to follow both links to reach the one
// document. KEY is a marker that responde replaces.
const char* kResposta =
    "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body><NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_VQZ-IVQZ\">"
    "<return href=\"#1\"/></NS1:ConsultaNotasDestinadasResponse>"
    "<NS2:NFeStructArray id=\"1\" xsi:type=\"SOAP-ENC:Array\" xmlns:NS2=\"urn:U_VQZ\"><item href=\"#2\"/></NS2:NFeStructArray>"
    "<NS3:NFeStruct id=\"2\" xsi:type=\"NS3:NFeStruct\" xmlns:NS3=\"urn:U_VQZ\"><chave>KEY</chave>"
    "<situacao>AUTORIZADA</situacao><serie>1</serie><nnf>11</nnf><eventos>2</eventos></NS3:NFeStruct>"
    "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

struct WsMde : ::testing::Test {
    net::testing::StandinServer servidor;
    // The key of invoice 11, used both in the server's answer and in the requests. A test that
    // needs another key assigns it before calling responde, which copies the value at that moment.
    std::string chave = chaveNFe(11, "44555666000181");
    void responde() {
        std::string r = kResposta;
        r.replace(r.find("KEY"), 3, chave);
        // Registering the same method and path again replaces the earlier reply, which is how
        // tests change the answer halfway.
        servidor.on("POST", "/XmlDbWS.dll/soap/IVQZ", net::testing::Reply::xml(r));
    }
};

} // namespace

TEST_F(WsMde, DocumentsAddressedToTheCompanyComeBackTyped) {
    responde();
    // The address is passed in, so the client is built without reading any configuration, and this
    // test needs no database.
    auto ws = WS_MDE::GetIVQZ(false, servidor.url("/XmlDbWS.dll/soap/IVQZ"));
    auto notas = ws->ConsultaNotasDestinadas("MATRIZ", "11222333000181", "01/06/2024", "10/06/2024", 50, " chave like 'x'");
    ASSERT_EQ(notas.size(), 1u);
    EXPECT_EQ(notas[0].chave, chave);
    EXPECT_EQ(notas[0].situacao, "AUTORIZADA");
    // The number and the event count arrive as text in the XML and must come back as integers.
    EXPECT_EQ(notas[0].nnf, 11);
    EXPECT_EQ(notas[0].eventos, 2);
    auto r = servidor.lastRequest();
    // The quotation marks belong to the header value, as SOAP 1.1 asks for a quoted action.
    EXPECT_EQ(r.header("SOAPAction"), "\"urn:U_VQZ-IVQZ#ConsultaNotasDestinadas\"");
    EXPECT_NE(r.body.find("urn:U_VQZ-IVQZ"), std::string::npos);
    EXPECT_NE(r.body.find(">50<"), std::string::npos);
}

TEST_F(WsMde, TheInvoiceCheckSendsItsPeriodAndOnlyAValidKey) {
    responde();
    auto ws = WS_MDE::GetIVQZ(false, servidor.url("/XmlDbWS.dll/soap/IVQZ"));
    // No first date is given, so the period sent starts fifteen days before the last one:
    // 20/06/2024 less 15 days is 05/06/2024.
    EXPECT_EQ(WS_MDE::SituacaoNFe(*ws, "MATRIZ", "11222333000181", chave, std::nullopt, rtl::DateTime::encode(2024, 6, 20)),
              std::vector<std::string>{"AUTORIZADA"});
    std::string corpo = servidor.lastRequest().body;
    EXPECT_NE(corpo.find(">05/06/2024<"), std::string::npos);
    EXPECT_NE(corpo.find(">20/06/2024<"), std::string::npos);
    EXPECT_NE(corpo.find(" chave like '" + chave + "'"), std::string::npos);
    // The text has the length of a key, but its last character is a quote. Since the key is placed
    // between quotes in the filter, such a character would end the literal early, so the call
    // throws.
    EXPECT_THROW(WS_MDE::SituacaoNFe(*ws, "MATRIZ", "1", chave.substr(0, 43) + "'", std::nullopt, rtl::DateTime::encode(2024, 6, 20)),
                 rtl::Exception);
    // Still one request: the malformed key was refused before anything was sent.
    EXPECT_EQ(servidor.requestCount(), 1u);
    // a key the service pads is still the invoice's
    std::string r = kResposta;
    // The returned key has a space on either side, so the comparison with the invoice's key must
    // ignore surrounding blanks.
    r.replace(r.find("KEY"), 3, " " + chave + " ");
    servidor.on("POST", "/XmlDbWS.dll/soap/IVQZ", net::testing::Reply::xml(r));
    EXPECT_EQ(WS_MDE::SituacaoNFe(*ws, "MATRIZ", "11222333000181", chave, std::nullopt, rtl::DateTime::encode(2024, 6, 20)),
              std::vector<std::string>{"AUTORIZADA"});
}

// An issuer's alphanumeric CNPJ: its key is well formed and its check is sent.
TEST_F(WsMde, AKeyOfAnAlphanumericCnpjIsSent) {
    // The parts are state and year-month (6), CNPJ (14), model, series and number (14), and
    // emission type with the numeric code (9). That makes 43 characters, and the check digit
    // completes the 44 of a key.
    const std::string base = "352406" "12ABC34501DE35" "55001000000011" "112345678";
    // The check digit is computed over letters as well as digits. The key is assigned before
    // responde so that the answer carries the same one.
    chave = base + Rotinas::Modulo11Alfanumerico(base, 9);
    responde();
    auto ws = WS_MDE::GetIVQZ(false, servidor.url("/XmlDbWS.dll/soap/IVQZ"));
    EXPECT_EQ(WS_MDE::SituacaoNFe(*ws, "MATRIZ", "11222333000181", chave, std::nullopt, rtl::DateTime::encode(2024, 6, 20)),
              std::vector<std::string>{"AUTORIZADA"});
    EXPECT_NE(servidor.lastRequest().body.find(" chave like '" + chave + "'"), std::string::npos);
}

TEST_F(WsMde, FaultsAndAMissingAddressSurfaceAsErrors) {
    // SOAP 1.1 sends a fault with HTTP status 500. The client has to turn it into a NetError, not
    // into an empty result.
    servidor.on("POST", "/XmlDbWS.dll/soap/IVQZ",
                net::testing::Reply::xml("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                         "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                         "<faultstring>grupo desconhecido</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
                                         "</SOAP-ENV:Envelope>", 500));
    auto ws = WS_MDE::GetIVQZ(false, servidor.url("/XmlDbWS.dll/soap/IVQZ"));
    EXPECT_THROW(ws->XmlArmazenado("X", chave), net::NetError);

    auto mem = standin::memoryDatabase();
    data::Database db("Data_Base");
    db.attach(sqlite::attach(mem.handle()));
    // No document server is configured yet, so asking for the client without an address throws at
    // once and not at the first call.
    EXPECT_THROW(WS_MDE::GetIVQZ(), rtl::Exception);
    // Only host and port are stored. The call below reaches the path registered by responde, so
    // the client adds the scheme and the service path itself.
    mem.exec("INSERT INTO KALDO.CONFIG_KALDO (SERVIDOR_XML_DOCUMENTOS) VALUES (:s)",
             [&] { data::Params p; p["s"].value = data::Value("127.0.0.1:" + std::to_string(servidor.port())); return p; }());
    // Takes the place of the fault registered above on the same path.
    responde();
    EXPECT_EQ(WS_MDE::GetIVQZ()->ConsultaNotasDestinadas("G", "C", "", "", 1, "").size(), 1u);
}
