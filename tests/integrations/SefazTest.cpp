// The taxpayer-registry query through the e-document manager, its one-day cache and the
// reading of its answers.
#include "Fixture.h"

#include "integrations/U_SEFAZ.h"
#include "platform/ui/Form.h"

namespace {

using integrations::testing::Registro;

// Queries a real TF_SEFAZ form against registrations prepared in `cadastro`, then checks the
// returned number and the fields left in XMLCadastro. The result is 0 for an enabled registration,
// 1 for one that was read but is not enabled, and -1 for a failure, whose reason is in
// MotivoRetorno. Answers are kept in KALDO.CACHE_CADASTRO, so a test that repeats a CNPJ must
// clear or age that table to reach the manager again.
class Sefaz : public Integracoes {
protected:
    Sefaz() : janela(new TF_SEFAZ(nullptr)) {}
    int consulta(const std::string& cnpj, const std::string& uf = "SP") { return janela->ConsultaCNPJ(1, cnpj, uf); }
    ui::Released<TF_SEFAZ> janela;
};

TEST_F(Sefaz, OneRegistrationIsReadAndItsSituationDecides) {
    cadastro.registra("60701190000104", "SP",
                      Registro{.ie = "110042490114", .nome = "CASA DE CARNES ALFA LTDA", .fantasia = "ALFA",
                               .logradouro = "RUA DAS FLORES", .complemento = "LOJA 2", .numero = "10",
                               .bairro = "CENTRO", .municipio = "SAO PAULO", .codigoMunicipio = "3550308",
                               .cep = "01001000"});
    cadastro.registra("99888777000100", "SP", Registro{.situacao = "0", .nome = "BETA"});
    EXPECT_EQ(consulta("60701190000104"), 0);
    // A reference into the form, not a copy: the next query refills it, so these checks have to
    // come before the second call.
    const TXMLCadastro& x = janela->XMLCadastro;
    EXPECT_EQ(x.SituacaoRetorno, "111");
    EXPECT_EQ(x.Nome, "CASA DE CARNES ALFA LTDA");
    EXPECT_EQ(x.Endereco, "RUA DAS FLORES, LOJA 2");
    EXPECT_EQ(x.Cidade, "SAO PAULO");
    EXPECT_EQ(x.CEP, "01001-000");
    EXPECT_EQ(x.IE, "110042490114");
    EXPECT_EQ(janela->R_endereco1->caption(), "RUA DAS FLORES, LOJA 2 10 CENTRO SAO PAULO-SP");
    EXPECT_EQ(consulta("99888777000100"), 1);
    // The manager got its login, group and company with the query.
    auto r = servidor.lastRequest();
    EXPECT_EQ(r.header("encode"), "true");
    // The header carries the company's own CNPJ; the one being looked up travels separately as
    // CNPJConsCad.
    EXPECT_EQ(r.header("cnpj"), "11222333000181");
    EXPECT_EQ(r.param("grupo"), "MATRIZ");
    EXPECT_EQ(r.param("CNPJConsCad"), "99888777000100");
}

TEST_F(Sefaz, SeveralRegistrationsStopAtTheClientsOwnOrAtAnEnabledOne) {
    // The client's registration is stored with dots and must still match 222333444555. That match
    // outranks an enabled registration: FILIAL B is chosen although FILIAL C is enabled.
    cliente(7, "60.701.190/0001-04", "SP", "J", "222.333.444.555");
    cadastro.registra("60701190000104", "SP", Registro{.ie = "111", .situacao = "0", .nome = "FILIAL A", .cep = "01001-000"});
    cadastro.registra("60701190000104", "SP", Registro{.ie = "222333444555", .situacao = "0", .nome = "FILIAL B"});
    cadastro.registra("60701190000104", "SP", Registro{.ie = "333", .situacao = "1", .nome = "FILIAL C"});
    EXPECT_EQ(consulta("60701190000104"), 1);   // the client's own registration, not enabled
    EXPECT_EQ(janela->XMLCadastro.Nome, "FILIAL B");

    // No client has this CNPJ, so the choice falls to the enabled registration, here the second.
    cadastro.registra("99888777000100", "RS", Registro{.ie = "1", .situacao = "0", .nome = "X", .cep = "90010000"});
    cadastro.registra("99888777000100", "RS", Registro{.ie = "2", .situacao = "1", .nome = "Y", .cep = "90010-100"});
    EXPECT_EQ(consulta("99888777000100", "RS"), 0);
    EXPECT_EQ(janela->XMLCadastro.Nome, "Y");
    EXPECT_EQ(janela->XMLCadastro.CEP, "90010--100");   // a 112 answer's postal code is taken as it comes
}

TEST_F(Sefaz, FailuresAllGiveMinusOneWithTheirReason) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* motivo;
    };
    // The order of the cases matters because their changes add up: the wrong password stays in
    // place, and the settings row is deleted last since nothing puts it back.
    for (const Caso& c : {
             Caso{"not registered", [] {}, "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF"},
             Caso{"manager exception",
                  [this] { cadastro.respondeProxima("EspdManNFeException|Certificado vencido;|"); },
                  "Certificado vencido"},
             Caso{"wrong login",
                  [this] { exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_SENHA = 'errada'"); }, "401"},
             Caso{"no settings", [this] { exec("DELETE FROM KALDO_NFE.PARAMETROS"); },
                  "Parametros NFE não configurado para a empresa"},
         }) {
        exec("DELETE FROM KALDO.CACHE_CADASTRO");   // rejections are kept a day too
        c.prepara();
        // All cases ask for the same CNPJ, so without the cleared cache the first rejection would
        // answer for the others.
        EXPECT_EQ(consulta("11111111000191"), -1) << c.nome;
        EXPECT_NE(janela->XMLCadastro.MotivoRetorno.find(c.motivo), std::string::npos)
            << c.nome << ": " << janela->XMLCadastro.MotivoRetorno;
    }
}

TEST_F(Sefaz, AnAnswerIsKeptADayAndOnlyWhenItHasAStatus) {
    cadastro.registra("60701190000104", "SP", Registro{.nome = "ALFA"});
    consulta("60701190000104");
    consulta("60701190000104");
    // The counts in this test are cumulative: 1, 2 and 3 mean that each later step caused exactly
    // one new request.
    EXPECT_EQ(cadastro.consultas().size(), 1u);   // the second came from the cache
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.CACHE_CADASTRO"), "1");

    // A day later the manager is asked again; a cached text without a status is ignored.
    exec("UPDATE KALDO.CACHE_CADASTRO SET DATA = SYSDATE - 2");
    consulta("60701190000104");
    EXPECT_EQ(cadastro.consultas().size(), 2u);
    exec("UPDATE KALDO.CACHE_CADASTRO SET XML = '<retConsCad/>'");
    consulta("60701190000104");
    EXPECT_EQ(cadastro.consultas().size(), 3u);

    // Longer than 4000 characters: read, not kept.
    exec("DELETE FROM KALDO.CACHE_CADASTRO");
    cadastro.registra("22333444000181", "SP", Registro{.nome = std::string(4100, 'N')});
    // Not being kept must not affect the result: the query still succeeds.
    EXPECT_EQ(consulta("22333444000181"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.CACHE_CADASTRO"), "0");

    // Counted in characters: accented letters past 4000 bytes are still kept.
    std::string acentos;
    // 2000 letters take two bytes each in UTF-8, so this field alone fills 4000 bytes while the
    // whole answer stays below 4000 characters.
    for (int i = 0; i < 2000; ++i) acentos += "Ç";
    cadastro.registra("11222333000181", "SP", Registro{.nome = "ALFA", .numero = acentos});
    EXPECT_EQ(consulta("11222333000181"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO.CACHE_CADASTRO"), "1");
}

TEST_F(Sefaz, TheHostIsUsedAsGivenWhenItNamesItsScheme) {
    // A scheme put in front of this value a second time would make the address unusable, and the
    // query would return -1 instead of 0.
    exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = 'http://127.0.0.1'");
    cadastro.registra("60701190000104", "SP", Registro{.nome = "ALFA"});
    EXPECT_EQ(consulta("60701190000104"), 0);
}

} // namespace
