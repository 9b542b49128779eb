#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <nlohmann/json.hpp>

#include "platform/net/Mail.h"
#include "platform/net/testing/SmtpStandin.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TimeZone.h"
#include "tests/support/BrazilianLocale.h"
#include "tests/support/Python3.h"

using net::testing::SmtpStandin;

namespace {

net::MailSettings settings(const SmtpStandin& smtp) {
    net::MailSettings s;
    s.host = "127.0.0.1";
    s.port = smtp.port();
    s.connectTimeout = std::chrono::seconds(5);
    s.timeout = std::chrono::seconds(10);
    return s;
}

} // namespace

TEST(Mail, EnviarDeliversOnePlainTextMailToEachRecipient) {
    SmtpStandin smtp;
    std::string body = "Liberação de divergência de peso.\r\n.linha com ponto\r\nRomaneio 12";
    int rc = net::Enviar("127.0.0.1", 110, "faturamento@planta.com.br", "segredo", "127.0.0.1", smtp.port(),
                         "faturamento@planta.com.br", "segredo", "faturamento@planta.com.br", "",
                         "chefe1@planta.com.br;chefe2@planta.com.br;", "Divergência de peso", "", body, 1, 0,
                         "text/plain", 0, 1);
    EXPECT_EQ(rc, 0);
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_EQ(m.from, "faturamento@planta.com.br");
    EXPECT_EQ(m.recipients, (std::vector<std::string>{"chefe1@planta.com.br", "chefe2@planta.com.br"}));
    EXPECT_EQ(m.authUser, "faturamento@planta.com.br");
    EXPECT_EQ(m.authPassword, "segredo");
    EXPECT_EQ(m.header("Subject"), "=?UTF-8?B?RGl2ZXJnw6puY2lhIGRlIHBlc28=?=");
    ASSERT_EQ(m.parts().size(), 1u);
    EXPECT_EQ(m.parts()[0].contentType, "text/plain; charset=UTF-8");
    EXPECT_EQ(m.header("To"), "chefe1@planta.com.br, chefe2@planta.com.br");
    EXPECT_EQ(m.header("From"), "faturamento@planta.com.br");
    EXPECT_EQ(m.body(), body);
}

TEST(Mail, NoAuthenticationWhenNotAsked) {
    SmtpStandin smtp;
    auto s = settings(smtp);
    s.user = "u";
    s.password = "p";
    net::sendMail(s, {"Faturamento São Paulo <a@b.com>", {"c@d.com"}, {}, {}, "", "Assunto", "texto", "text/plain", {}});
    ASSERT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(smtp.mails()[0].from, "a@b.com");
    EXPECT_EQ(smtp.mails()[0].header("From"), "=?UTF-8?B?RmF0dXJhbWVudG8gU8OjbyBQYXVsbw==?= <a@b.com>");
    EXPECT_TRUE(smtp.mails()[0].authUser.empty());
    for (const auto& c : smtp.commands())
        EXPECT_NE(c.rfind("AUTH", 0), 0u) << c;
}

TEST(Mail, FailuresRaiseMailErrorWithoutThePassword) {
    SmtpStandin smtp;
    auto s = settings(smtp);
    s.authenticate = true;
    s.user = "faturamento";
    s.password = "Pa55-secreta";
    net::Mail mail{"a@b.com", {"c@d.com"}, {}, {}, "", "Assunto", "texto", "text/plain", {}};

    smtp.refuseLogin(true);
    try {
        net::sendMail(s, mail);
        FAIL() << "login refused but no error";
    } catch (const net::MailError& e) {
        EXPECT_EQ(std::string(e.what()).find("Pa55-secreta"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("SMTP"), std::string::npos);
        EXPECT_EQ(e.reason().rfind("Acesso recusado: o servidor não aceitou o usuário ou a senha (", 0), 0u)
            << e.reason();
    }
    smtp.refuseLogin(false);

    // TLS asked for but the server offers none: nothing is sent in clear.
    s.secure = true;
    try {
        net::sendMail(s, mail);
        ADD_FAILURE() << "sent without TLS";
    } catch (const net::MailError& e) {
        EXPECT_EQ(e.reason().rfind("Falha na conexão segura (TLS): o servidor não oferece conexão segura (", 0), 0u)
            << e.reason();
    }
    s.secure = false;

    smtp.refuseRecipient("c@d.com");
    EXPECT_THROW(net::sendMail(s, mail), net::MailError);
    EXPECT_TRUE(smtp.mails().empty());

    // Header injection through an address or the subject.
    mail.to = {"x@y.com\r\nBcc: z@w.com"};
    EXPECT_THROW(net::sendMail(s, mail), net::MailError);
    mail.to = {"x@y.com"};
    mail.subject = "a\r\nBcc: z@w.com";
    net::sendMail(s, mail);
    ASSERT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(smtp.mails()[0].recipients, std::vector<std::string>{"x@y.com"});
    EXPECT_EQ(smtp.mails()[0].header("Subject"), "a  Bcc: z@w.com");
    EXPECT_TRUE(smtp.mails()[0].header("Bcc").empty());

    smtp.stop();
    EXPECT_THROW(net::sendMail(s, mail), net::MailError);
}

TEST(Mail, SplitAddresses) {
    EXPECT_EQ(net::splitAddresses(" a@b.com; c@d.com ;;e@f.com,"),
              (std::vector<std::string>{"a@b.com", "c@d.com", "e@f.com"}));
    EXPECT_TRUE(net::splitAddresses("").empty());
}

TEST(Mail, AttachmentsTravelAsPartsOfAMultipartMessage) {
    SmtpStandin smtp;
    std::string pdf = "%PDF-1.4\n\x01\x02\xff binary\r\n.\r\nend";
    net::Mail mail{"nfe@planta.com.br", {"cliente@mercado.com.br"}, {}, {}, "", "NOTA FISCAL ELETRÔNICA : 1011",
                   "Segue em anexo o XML e o PDF", "text/plain", {}};
    mail.attachments = {{"35240611222333000181550010000010111000000017.xml", "application/xml", "<nfeProc>ç</nfeProc>"},
                        {"Danfe \"1011\".pdf", "application/pdf", pdf}};
    net::sendMail(settings(smtp), mail);
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_EQ(m.header("Content-Type").rfind("multipart/mixed; boundary=", 0), 0u);
    EXPECT_EQ(m.body(), "Segue em anexo o XML e o PDF");
    auto anexos = m.attachments();
    ASSERT_EQ(anexos.size(), 2u);
    EXPECT_EQ(anexos[0].fileName, "35240611222333000181550010000010111000000017.xml");
    EXPECT_EQ(anexos[0].data, "<nfeProc>ç</nfeProc>");
    EXPECT_EQ(anexos[1].fileName, "Danfe '1011'.pdf");
    EXPECT_EQ(anexos[1].contentType.rfind("application/pdf", 0), 0u);
    EXPECT_EQ(anexos[1].data, pdf);
}

// What a mail program makes of the message: Python's standard parser, on a workstation in
// the pt_BR locale (where the C library names days and months in Portuguese).
// The message's date is the plant's clock with its zone's offset, whatever the machine's zone.
TEST(Mail, TheDateIsThePlantsClockWithItsOffset) {
    SmtpStandin smtp;
    for (auto [zona, relogio, data] :
         {std::tuple{"America/Sao_Paulo", rtl::DateTime::encode(2026, 12, 31, 22, 30, 5), "Thu, 31 Dec 2026 22:30:05 -0300"},
          {"Asia/Tokyo", rtl::DateTime::encode(2027, 1, 1, 10, 30, 5), "Fri, 01 Jan 2027 10:30:05 +0900"}}) {
        rtl::setWorkstationZone(zona);
        rtl::setNow(relogio);
        net::sendMail(settings(smtp), net::Mail{"nfe@planta.com.br", {"cliente@mercado.com.br"}, {}, {}, "", "Nota",
                                                "Segue.", "text/plain", {}});
        EXPECT_EQ(smtp.mails().back().header("Date"), data);
    }
}

TEST(Mail, AStandardReaderTakesTheMessageAsWrittenUnderTheBrazilianLocale) {
    REQUIRE_PYTHON3();
    BrazilianLocale br;
    REQUIRE_BRAZILIAN_LOCALE(br);
    rtl::setNow(rtl::DateTime::encode(2026, 12, 30, 9, 37, 10));
    SmtpStandin smtp;
    const std::string assunto = "NOTA FISCAL ELETRÔNICA nº 1011 — Frigorífico Três Irmãos, emitida para "
                                "Distribuidora de Carnes São João da Boa Vista";
    const std::string pdf = "%PDF-1.4\n\x01\x02\xff binário\r\n.\r\nfim";
    net::Mail mail{"Frigorífico Três Irmãos <nfe@planta.com.br>", {"cliente@mercado.com.br", "fiscal@mercado.com.br"},
                   {}, {}, "", assunto, "Segue em anexo o XML e o PDF.\r\nAtenção: não responda.", "text/plain", {}};
    mail.attachments = {{"Nota fiscal nº 1011 — cópia.pdf", "application/pdf", pdf},
                        {"35240611222333000181550010000010111000000017.xml", "application/xml", "<nfeProc>ç</nfeProc>"}};
    net::sendMail(settings(smtp), mail);
    ASSERT_EQ(smtp.mails().size(), 1u);

    std::string arquivo = (std::filesystem::temp_directory_path() / "mensagem.eml").string();
    std::ofstream(arquivo, std::ios::binary) << smtp.mails()[0].data;
    auto r = python3::run(R"(
import email, email.policy, email.utils, json, sys
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)
defects = [type(d).__name__ for part in m.walk() for d in part.defects]
date = str(m['Date'])
sender = m['From'].addresses[0]
print(json.dumps({
    'parsedate_tz': email.utils.parsedate_tz(date) is not None,
    'date': email.utils.parsedate_to_datetime(date).astimezone().replace(tzinfo=None).isoformat()
            if email.utils.parsedate_tz(date) else '',
    'subject': str(m['Subject']),
    'from': [sender.display_name, sender.addr_spec],
    'to': [a.addr_spec for a in m['To'].addresses],
    'body': m.get_body(('plain',)).get_content().replace('\r\n', '\n'),
    'attachments': [[p.get_filename(), p.get_content_type(), p.get_content().hex()]
                    for p in m.iter_attachments()],
    'defects': defects,
}, ensure_ascii=False))
)", {arquivo}, "LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 TZ=America/Sao_Paulo");   // the plant's zone
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["parsedate_tz"].get<bool>()) << smtp.mails()[0].header("Date");
    EXPECT_EQ(j["date"], "2026-12-30T09:37:10");
    EXPECT_EQ(j["subject"], assunto);
    EXPECT_EQ(j["from"], (std::vector<std::string>{"Frigorífico Três Irmãos", "nfe@planta.com.br"}));
    EXPECT_EQ(j["to"], (std::vector<std::string>{"cliente@mercado.com.br", "fiscal@mercado.com.br"}));
    EXPECT_EQ(j["body"], "Segue em anexo o XML e o PDF.\nAtenção: não responda.");
    auto hex = [](const std::string& s) {
        std::string h;
        for (unsigned char c : s) h += "0123456789abcdef"[c >> 4], h += "0123456789abcdef"[c & 15];
        return h;
    };
    ASSERT_EQ(j["attachments"].size(), 2u) << r.out;
    EXPECT_EQ(j["attachments"][0], (std::vector<std::string>{"Nota fiscal nº 1011 — cópia.pdf", "application/pdf", hex(pdf)}));
    EXPECT_EQ(j["attachments"][1], (std::vector<std::string>{"35240611222333000181550010000010111000000017.xml",
                                                             "application/xml", hex("<nfeProc>ç</nfeProc>")}));
    EXPECT_TRUE(j["defects"].empty()) << r.out;
    // Each encoded word within its 75 characters.
    const std::string data = smtp.mails()[0].data;
    for (size_t pos = 0; (pos = data.find("=?", pos)) != std::string::npos; pos += 2) {
        size_t end = data.find("?=", data.find('?', data.find('?', pos + 2) + 1) + 1);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 2 - pos, 75u) << data.substr(pos, end + 2 - pos);
        pos = end;
    }
}
