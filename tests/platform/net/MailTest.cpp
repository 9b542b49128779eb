#include <gtest/gtest.h>

#include "platform/net/Mail.h"
#include "platform/net/testing/SmtpStandin.h"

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
    EXPECT_EQ(m.header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(m.header("To"), "chefe1@planta.com.br, chefe2@planta.com.br");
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
    mail.attachments = {{"35240611222333000181550010000010111000000010.xml", "application/xml", "<nfeProc>ç</nfeProc>"},
                        {"Danfe \"1011\".pdf", "application/pdf", pdf}};
    net::sendMail(settings(smtp), mail);
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_EQ(m.header("Content-Type").rfind("multipart/mixed; boundary=", 0), 0u);
    EXPECT_EQ(m.body(), "Segue em anexo o XML e o PDF");
    auto anexos = m.attachments();
    ASSERT_EQ(anexos.size(), 2u);
    EXPECT_EQ(anexos[0].fileName, "35240611222333000181550010000010111000000010.xml");
    EXPECT_EQ(anexos[0].data, "<nfeProc>ç</nfeProc>");
    EXPECT_EQ(anexos[1].fileName, "Danfe '1011'.pdf");
    EXPECT_EQ(anexos[1].contentType.rfind("application/pdf", 0), 0u);
    EXPECT_EQ(anexos[1].data, pdf);
}
