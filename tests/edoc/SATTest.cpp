// CF-e SAT of a coupon: the SAT client against the stand-in SAT manager (in front of a
// fake device), and the console's send, resend and cancel.
#include "edoc/U_SAT.h"
#include "edoc/testing/SatStandin.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "tests/edoc/Cupom.h"

using data::Value;
using edoc::TTipoEnvioNFCe;

class SAT : public Cupom {
protected:
    SAT() {
        // The port is known here because sat, a member, is already constructed when the
        // constructor body runs.
        exec("UPDATE KALDO_PDV.PDV SET SAT_IP = '127.0.0.1', SAT_PORTA = :p, SAT_SERIE = '900004019', SAT_VERSAO = "
             "' 0.08 ', SAT_SIGN_AC = 'SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT'",
             binds({{"p", Value(sat.port())}}));
        exec("UPDATE KALDO_PDV.PARAMETROS SET SAT_DELIMITADOR = '|', CNPJ_SOFTWARE_HOUSE = '16716114000172'");
        exec("INSERT INTO KALDO_PDV.PARAMETRO_EMPRESA (CODIGO_EMPRESA, SAT_ID_MODELO_DOCUMENTO) VALUES (1, 59)");
        // Any existing row for the company goes first, so that the environment inserted next is
        // the only one that can be read.
        exec("DELETE FROM KALDO_PDV.EMPRESA WHERE CODIGO_EMPRESA = 1");
        exec("INSERT INTO KALDO_PDV.EMPRESA (CODIGO_EMPRESA, IDENTIFICACAO_AMBIENTE_NFCE) VALUES (1, 2)");
        prepara();
    }
    std::string situacao(int id = 501) { return coluna(id, "SITUACAO"); }

    // Must stay declared before sat, which is built from it: members are constructed in this order
    // and destroyed in reverse, so the device outlives the manager in front of it.
    edoc::testing::FakeDispositivoSAT dispositivo;
    edoc::testing::SatStandin sat{dispositivo};
};

TEST_F(SAT, TheClientRefusesMissingSettingsInOrder) {
    // Each statement spoils one requirement. The CPF case works indirectly: a coupon with an
    // identified consumer needs a state, and this one has no address to take it from.
    struct Caso {
        const char* sql;
        const char* mensagem;
    } casos[] = {
        {"UPDATE KALDO_PDV.PARAMETROS SET CNPJ_SOFTWARE_HOUSE = NULL", "O CNPJ da Software House não está parametrizado."},
        {"UPDATE KALDO_PDV.PDV SET SAT_SIGN_AC = ' '", "A assinatura do SAT não está parametrizada."},
        {"UPDATE KALDO_PDV.PARAMETROS SET SAT_DELIMITADOR = NULL",
         "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na "
         "kaldo_pdv.parametros campo sat_delimitador."},
        {"UPDATE KALDO_PDV.CUPOM SET CPF_CNPJ = '12345678909'",
         "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado."},
        {"UPDATE KALDO_PDV.PDV SET SAT_IP = NULL",
         "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT."},
    };
    for (const Caso& c : casos) {
        // Each change is rolled back at the end of its pass, so every case starts from complete
        // settings and its message can come only from its own statement.
        db.startTransaction();
        mem.exec(c.sql);
        try {
            TSAT s(501, edoc::TTipoConexao::tcDBE);
            // Reached only if the constructor accepted the settings; the expected path leaves
            // through the exception.
            ADD_FAILURE() << c.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
        // A constructor that throws must not leave the global pointer set to an object that was
        // never completed.
        EXPECT_EQ(F_SAT, nullptr);
        db.rollback();
    }
    // An anonymous consumer needs no address.
    EXPECT_NO_THROW(TSAT(501, edoc::TTipoConexao::tcDBE));
}

TEST_F(SAT, TheConsumersDocumentOfTheHeadComesFromTheRuralPropertyWhenItHasACnpj) {
    // The coupon is about to get a CPF, and TSAT refuses an identified consumer without a state,
    // so the property needs a postal code that leads to a city.
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('95000000', 2)");
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ENDERECO, NUMERO, BAIRRO, CEP) "
         "VALUES (7, 'FAZENDA BOA VISTA', 'ESTRADA DO PASSO', 'KM 5', 'INTERIOR', '95000000')");
    exec("UPDATE KALDO_PDV.CUPOM SET CPF_CNPJ = '12345678909', ID_PROPRIEDADE_RURAL = 7 WHERE ID_CUPOM = 501");
    // Builds a new client on every call, so a change made to the tables between two calls is
    // picked up.
    auto cabeca = [&] {
        TSAT s(501, edoc::TTipoConexao::tcDBE);
        edoc::TNFCe c;
        c.id_NFCe = 501;
        data::Query semParametros;
        // A single fixed row supplies the print settings that GerarTX2Sat reads, independently of
        // the configured tables.
        semParametros.sql = {"SELECT 'L' FORMA_IMPRESSAO, '' NFCE_IMPRESSORA FROM DUAL"};
        semParametros.setDatabaseName(edoc::kConexaoPDV);
        semParametros.open();
        s.GerarTX2Sat(false, c, semParametros, nullptr);
        std::string cnpj, cpf;
        for (const auto& l : c.NFCe) {
            // The offsets are the lengths of the prefixes: 9 for \"CNPJ_E02=\" and 8 for
            // \"CPF_E03=\". A field that is missing and one that is empty both come back as an
            // empty string.
            if (l.rfind("CNPJ_E02=", 0) == 0) cnpj = l.substr(9);
            if (l.rfind("CPF_E03=", 0) == 0) cpf = l.substr(8);
        }
        return std::pair(cnpj, cpf);
    };
    EXPECT_EQ(cabeca(), std::pair(std::string(), std::string("12345678909")));
    exec("UPDATE KALDO_PEC.PROPRIEDADE_RURAL SET CNPJ_PROPRIEDADE = '12.345.678/0001-95'");
    // The property's CNPJ replaces the CPF instead of joining it, and loses its punctuation:
    // 12.345.678/0001-95 becomes 12345678000195.
    EXPECT_EQ(cabeca(), std::pair(std::string("12345678000195"), std::string()));
}

// The test CNPJs and registration go only with an environment set to homologation (2).
TEST_F(SAT, OnlyAHomologationEnvironmentSendsTheTestIdentifications) {
    auto emitente = [&] {
        TSAT s(501, edoc::TTipoConexao::tcDBE);
        edoc::TNFCe c;
        c.id_NFCe = 501;
        data::Query semParametros;
        semParametros.sql = {"SELECT 'L' FORMA_IMPRESSAO, '' NFCE_IMPRESSORA FROM DUAL"};
        semParametros.setDatabaseName(edoc::kConexaoPDV);
        semParametros.open();
        s.GerarTX2Sat(false, c, semParametros, nullptr);
        std::string r;
        for (const auto& l : c.NFCe)
            if (l.rfind("CNPJ_B11=", 0) == 0 || l.rfind("CNPJ_C02=", 0) == 0) r += l + ";";
        return r;
    };
    // The constructor set the environment to 2, so the first call needs no update.
    EXPECT_EQ(emitente(), "CNPJ_B11=22222222222222;CNPJ_C02=11111111111111;");
    // The value is concatenated as SQL text so that NULL becomes a real null. An unset environment
    // must behave like 1: the software house's CNPJ from PARAMETROS and the issuer's own are sent.
    for (const char* ambiente : {"1", "NULL"}) {
        exec(std::string("UPDATE KALDO_PDV.EMPRESA SET IDENTIFICACAO_AMBIENTE_NFCE = ") + ambiente);
        EXPECT_EQ(emitente(), "CNPJ_B11=16716114000172;CNPJ_C02=11222333000181;") << ambiente;
    }
}

TEST_F(SAT, ASentCouponIsAuthorisedBySatAndItsTx2MatchesTheGoldenFile) {
    edoc::TRetornoManager r = console().EnviarCFeSAT(501, &fita, normal, TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(r.situacao, "A");
    EXPECT_EQ(r.codigoRetorno, "100");
    EXPECT_EQ(situacao(), "A");
    EXPECT_EQ(coluna(501, "CHAVE_ACESSO"), sat.cupons()[0].chave);
    EXPECT_EQ(coluna(501, "NUMERO_DOCUMENTO"), "1");
    EXPECT_EQ(coluna(501, "SERIE_NFE"), "900004019");
    EXPECT_EQ(coluna(501, "TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')"), "12/06/2024 10:30:00");
    std::string tx2 = coluna(501, "TXT2");
    // Line ends are reduced to \\n and a final one is added, to match the form in which the golden
    // file is stored.
    tx2 = rtl::stringReplace(tx2, "\r\n", "\n", rtl::ReplaceAll) + "\n";
    confereGolden(tx2, "cfe_cupom.tx2");
    EXPECT_TRUE(tem(fita, "Início do Envio da CFe ao SAT"));
    EXPECT_TRUE(tem(fita, "   Autorizado o uso da CFe"));
    // The manager printed it on the point of sale's printer.
    EXPECT_EQ(sat.servidor().lastRequest().param("Impressora"), "BALCAO");
    // The client created for the send must be gone afterwards.
    EXPECT_EQ(F_SAT, nullptr);
}

TEST_F(SAT, ASendTheSatRefusesKeepsTheCouponInProcessingAndTellsWhy) {
    dispositivo.proximaRecusa("06010", "Erro de validação do conteúdo.");
    // A previous result with a recognisable status: after the failure the returned situacao must
    // still be X, while the description carries the new error. The coupon's row moves to P all the
    // same.
    edoc::TRetornoManager anterior;
    anterior.situacao = "X";
    edoc::TRetornoManager r = console().EnviarCFeSAT(501, nullptr, normal, TTipoEnvioNFCe::TeCFE, anterior);
    EXPECT_EQ(situacao(), "P");
    EXPECT_EQ(r.situacao, "X");
    EXPECT_NE(r.descricaoRetorno.find("Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r"
                                      "Problema ao Enviar CFe ao SAT: 1|"),
              std::string::npos);
    // Nothing reached the SAT's device as a sale.
    EXPECT_TRUE(dispositivo.vendas().empty());
}

TEST_F(SAT, ResendFollowsWhatTheSatHolds) {
    // Unknown to the SAT and in processing: back to typing and sent.
    exec("UPDATE KALDO_PDV.CUPOM SET SITUACAO = 'P'");
    EXPECT_TRUE(console().ReenviarCFe(501, &fita, normal, "CAIXA", TTipoEnvioNFCe::TeCFE));
    EXPECT_EQ(situacao(), "A");
    EXPECT_EQ(sat.cupons().size(), 1u);
    // Held as authorised: true without a send; the consult writes nothing new.
    exec("UPDATE KALDO_PDV.CUPOM SET NUMERO_DOCUMENTO = 99");
    EXPECT_TRUE(console().ReenviarCFe(501, &fita, normal, "CAIXA", TTipoEnvioNFCe::TeCFE));
    EXPECT_EQ(sat.cupons().size(), 1u);
    EXPECT_EQ(coluna(501, "NUMERO_DOCUMENTO"), "99");
}

TEST_F(SAT, CancellingACFeIsCommittedOnlyWhenTheSatConfirms) {
    console().EnviarCFeSAT(501, &fita, normal, TTipoEnvioNFCe::TeCFE);
    std::string chave = coluna(501, "CHAVE_ACESSO");
    // Refused: the coupon stays authorised and untouched.
    dispositivo.proximaRecusa("07007", "Cupom não pode ser cancelado.");
    console().CancelarCFe(501, chave, "Cliente desistiu", &fita, "GERENTE", TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(situacao(), "A");
    EXPECT_EQ(coluna(501, "CANCELAMENTO_USER"), "");
    EXPECT_TRUE(tem(fita, "07007: Cupom não pode ser cancelado."));

    console().CancelarCFe(501, chave, "Cliente desistiu", &fita, "GERENTE", TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(situacao(), "C");
    EXPECT_EQ(coluna(501, "CANCELAMENTO_MOTIVO"), "Cliente desistiu");
    EXPECT_TRUE(tem(fita, "Evento Registrado e Vinculado a CFe!"));

    // A coupon not authorised: the warning, the opening and closing lines, nothing written.
    fita.clear();
    console().CancelarCFe(501, chave, "Outra vez", &fita, "GERENTE", TTipoEnvioNFCe::TeCFE);
    EXPECT_EQ(coluna(501, "CANCELAMENTO_MOTIVO"), "Cliente desistiu");
    EXPECT_EQ(fita.lineCount(), 3);

    // After a cash closing: the error box and a silent abort.
    cupom(502);
    console().EnviarCFeSAT(502, &fita, normal, TTipoEnvioNFCe::TeCFE);
    // Inserted after the send, so that the authorised coupon falls before the closing.
    exec("INSERT INTO KALDO_PDV.FECHAMENTO (ID_FECHAMENTO, SEQUENCIAL_PDV, DATA_FECHAMENTO) VALUES (1, 3, SYSDATE)");
    EXPECT_THROW(console().CancelarCFe(502, coluna(502, "CHAVE_ACESSO"), "Cliente desistiu", &fita, "GERENTE",
                                       TTipoEnvioNFCe::TeCFE),
                 rtl::Abort);
    EXPECT_EQ(situacao(502), "A");
}

TEST_F(SAT, TheConsultReadsBothDateFormsAndTheSatsMissingCoupon) {
    {
        // Kept in its own block so that this client is destroyed before the console's send creates
        // another.
        TSAT s(501, edoc::TTipoConexao::tcDBE);
        EXPECT_THROW(s.ConsultarCFeSAT(), TRegistroNaoEncontrado);
    }
    console().EnviarCFeSAT(501, &fita, normal, TTipoEnvioNFCe::TeCFE);
    sat.dataComHifens(true);
    TSAT s(501, edoc::TTipoConexao::tcDBE);
    s.ConsultarCFeSAT();
    EXPECT_EQ(s.dataEmissao(), "12/06/2024");
    sat.dataComHifens(false);
    s.ConsultarCFeSAT();
    EXPECT_EQ(s.dataEmissao(), "12/06/2024");
    // Accented letters lose their accents and the ordinal sign becomes a full stop, so \"nº\"
    // turns into \"n.\".
    EXPECT_EQ(TF_SAT::ReplaceCaracteres("Ação nº 3"), "Acao n. 3");

    // A status other than emitted or cancelled leaves the coupon as it was.
    exec("UPDATE KALDO_PDV.CUPOM SET SITUACAO = 'P', CHAVE_ACESSO = 'K0' WHERE ID_CUPOM = 501");
    sat.servidor().queue("GET", "/ManagerAPIWeb/nfce/consultaoffline",
                         net::testing::Reply::text("K1|59|08000||20240612|101500|77|||Em processamento"));
    edoc::TRetornoManager r = s.ConsultarCFeSAT();
    EXPECT_EQ(r.situacao, "");
    EXPECT_EQ(situacao(), "P");
    EXPECT_EQ(coluna(501, "CHAVE_ACESSO"), "K0");
}
