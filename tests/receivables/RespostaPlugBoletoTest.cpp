// The boleto service's replies read apart from its calls, replies of another shape among them.
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "receivables/RespostaPlugBoleto.h"

// Only the first success entry counts, and a numeric id such as 42 is returned as text.
TEST(RespostaPlugBoleto, RegistrationGivesTheIdOfTheFirstBoletoOrTheServicesComplaints) {
    auto ok = LeInclusaoPlugBoleto(R"({"_dados":{"_sucesso":[{"idintegracao":"PB1"},{"idintegracao":"PB2"}]}})", 200);
    EXPECT_EQ(ok.id, "PB1");
    EXPECT_EQ(LeInclusaoPlugBoleto(R"({"_dados":{"_sucesso":[{"idintegracao":42}]}})", 200).id, "42");
    // With an empty success list the reply is still well formed: there is no id, and the error is
    // the content of "erros" without its braces. A null "_sucesso" with no failure list gives an
    // empty error and does not throw.
    auto falha = LeInclusaoPlugBoleto(
        R"({"_dados":{"_sucesso":[],"_falha":[{"_erro":{"erros":{"TituloNossoNumero":"já utilizado"}}}]}})", 200);
    EXPECT_FALSE(falha.id);
    EXPECT_EQ(falha.erro, R"("TituloNossoNumero":"já utilizado")");
    EXPECT_EQ(LeInclusaoPlugBoleto(R"({"_dados":{"_sucesso":null}})", 200).erro, "");
}

// The message names the path where reading stopped. Without an object under "_dados" it stops at
// _dados._sucesso; once "_sucesso" is there but is text, an object or a list of numbers, it stops
// one step later, at idintegracao. The HTTP status passed in is quoted at the end.
TEST(RespostaPlugBoleto, AReplyOfAnotherShapeIsRefusedWithItsMissingField) {
    struct Caso {
        std::string resposta, mensagem;
    } casos[] = {
        {"<html>", "O serviço de boletos respondeu algo que não é JSON (HTTP 200)."},
        {"[]", "O serviço de boletos respondeu sem o campo _dados._sucesso (HTTP 200)."},
        {R"({"_dados":[1]})", "O serviço de boletos respondeu sem o campo _dados._sucesso (HTTP 200)."},
        {R"({"_dados":{"_sucesso":"x"}})", "O serviço de boletos respondeu sem o campo _dados._sucesso.idintegracao (HTTP 200)."},
        {R"({"_dados":{"_sucesso":{"a":1}}})", "O serviço de boletos respondeu sem o campo _dados._sucesso.idintegracao (HTTP 200)."},
        {R"({"_dados":{"_sucesso":[7]}})", "O serviço de boletos respondeu sem o campo _dados._sucesso.idintegracao (HTTP 200)."},
    };
    for (const auto& c : casos) {
        try {
            LeInclusaoPlugBoleto(c.resposta, 200);
            // A call that returns normally would skip the catch and pass unnoticed, so reaching
            // this point is itself a failure.
            ADD_FAILURE() << c.resposta;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), c.mensagem) << c.resposta;
        }
    }
    // The protocol is required too: a list in place of the object, or a bare string, throws.
    EXPECT_THROW(LeProtocoloPlugBoleto(R"({"_dados":[]})", 200), rtl::Exception);
    EXPECT_THROW(LeProtocoloPlugBoleto(R"("PROT1")", 200), rtl::Exception);
}

// These readers differ in strictness. States and reason treat a "_dados" of the wrong shape as
// nothing found, while a body that is not JSON still throws.
TEST(RespostaPlugBoleto, StatesProtocolAndReason) {
    auto situacoes = LeSituacoesPlugBoleto(R"({"_dados":[{"idintegracao":"PB1"},{"situacao":"x"},{"idintegracao":2}]})", 200);
    // The entry without an id is skipped, so three states give two ids, and the number 2 becomes
    // text.
    EXPECT_EQ(IdsSituacoesPlugBoleto(situacoes), (std::vector<std::string>{"PB1", "2"}));
    EXPECT_TRUE(LeSituacoesPlugBoleto(R"({"_status":"erro"})", 200).empty());
    EXPECT_TRUE(IdsSituacoesPlugBoleto(LeSituacoesPlugBoleto(R"({"_dados":"nada"})", 200)).empty());
    EXPECT_EQ(LeProtocoloPlugBoleto(R"({"_dados":{"protocolo":"PROT1"}})", 200), "PROT1");
    EXPECT_EQ(LeProtocoloPlugBoleto(R"({"_dados":{"protocolo":12}})", 200), "12");
    EXPECT_EQ(LeMotivoPlugBoleto(R"({"_dados":[{"motivo":"Conta inválida"}]})", 200), "Conta inválida");
    // Unlike ids and protocol, a reason that is a number is not converted; it reads as empty.
    EXPECT_EQ(LeMotivoPlugBoleto(R"({"_dados":[{"motivo":3}]})", 200), "");
    EXPECT_EQ(LeMotivoPlugBoleto(R"({"_dados":{}})", 200), "");
    EXPECT_THROW(LeMotivoPlugBoleto("", 404), rtl::Exception);
}
