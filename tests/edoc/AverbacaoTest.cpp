// The insurance endorsement of CT-e: the insurer's reply, which CT-e are sent, and what the
// console writes to the CT-e's insurance and to the MDF-e that carry it.
#include <algorithm>

#include "edoc/U_AverbacaoSeguro.h"
#include "edoc/testing/AverbacaoStandin.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "tests/edoc/FixtureCTe.h"

using data::Value;
using Resposta = edoc::testing::AverbacaoStandin::Resposta;

TEST(RetornoAverbacao, TheRepliesKindDecidesWhichFieldsAreRead) {
    // The same block is used at two depths: directly under AVERBADO or TESTE, and inside
    // ERRODETALHE for the error that counts as endorsed.
    const std::string protocolo = "<PROTOCOLO><DATA>12/06/2024</DATA><HORA>11:45</HORA><PROTOCOLONUMERO>77</PROTOCOLONUMERO>"
                                  "</PROTOCOLO>";
    // One reply and what must be read from it. The first case puts an empty lower-case averbado
    // before the real AVERBADO, so element names have to be matched by case. A plain error leaves
    // the protocol empty, while "001" fills both protocol and code.
    struct Caso {
        std::string retorno;
        edoc::TTipoRetorno tipo;
        std::string numero, protocolo, codigo;
    } casos[] = {
        {"<Response><averbado></averbado><AVERBADO><NUMDOC>9</NUMDOC>" + protocolo + "</AVERBADO></Response>",
         edoc::trAverbado, "9", "77", ""},
        {"<Response><TESTE><NUMDOC>8</NUMDOC>" + protocolo + "</TESTE></Response>", edoc::trTeste, "8", "77", ""},
        {"<Response><ERRO><NUMDOC>7</NUMDOC><ERRODETALHE><CODIGO>105</CODIGO><DESCCOMPLETA>Valor acima do limite"
         "</DESCCOMPLETA></ERRODETALHE></ERRO></Response>",
         edoc::trErroAverbacao, "7", "", "105"},
        // Already endorsed: the error "001" brings the protocol and counts as endorsed.
        {"<Response><ERRO><NUMDOC>6</NUMDOC><ERRODETALHE><CODIGO>001</CODIGO>" + protocolo +
             "</ERRODETALHE></ERRO></Response>",
         edoc::trAverbado, "6", "77", "001"},
    };
    for (const Caso& c : casos) {
        edoc::TXMLAverbacao r;
        edoc::LeRetornoAverbacao(c.retorno, r);
        EXPECT_EQ(r.tipoRetorno, c.tipo) << c.retorno;
        EXPECT_EQ(r.NumDoc, c.numero) << c.retorno;
        EXPECT_EQ(r.ProtocoloAverbacao, c.protocolo) << c.retorno;
        EXPECT_EQ(r.CodigoErro, c.codigo) << c.retorno;
        // The reply is kept unchanged whatever its kind.
        EXPECT_EQ(r.XML, c.retorno);
    }
    edoc::TXMLAverbacao r;
    // Text that is not XML, and XML with no known reply element (AVERBADOS is not AVERBADO), raise
    // an exception, so neither can pass for an insurer's answer.
    EXPECT_THROW(edoc::LeRetornoAverbacao("Serviço indisponível", r), rtl::Exception);
    EXPECT_THROW(edoc::LeRetornoAverbacao("<Response><AVERBADOS/></Response>", r), rtl::Exception);
}

// Adds to the CT-e fixture a fake insurer service that records each request and can be given its
// next replies. Insurer 1 in the database carries the same login and code as that service.
class Averbacao : public EdocCTe {
protected:
    Averbacao() {
        // seguradora is declared at the end of the class, but members are built before the
        // constructor body runs, so its address is already known here.
        files::Settings().writeString("Software\\Varquel\\Brenvo", "AverbacaoSeguroEndereco", seguradora.endereco());
        // Insurer 1 uses the web service, resends pending cancellations and allows 30 days for it;
        // the last test changes these two resend settings.
        exec("INSERT INTO KALDO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, CODIGO_ATM, USUARIO_WEB_SERVICE, "
             "SENHA_WEB_SERVICE, BO_ENVIAR_AVERBACAO_PENDENTE, NUMERO_DIA_ENVIO) VALUES (1, 'SEGURADORA ALFA', 1, "
             "'ATM-778', 'frigorifico', 'senha-atm', 1, 30)");
    }
    // A CT-e insured with the insurer under the issuer's responsibility, with its XML.
    std::int64_t segurado(int numero, OpcoesCTe o = {}) {
        auto id = cte(numero, o);
        // This is an UPDATE, so it relies on cte() having already created the CTE_SEGURO row; with
        // no row it would change nothing and the CT-e would stay uninsured.
        exec("UPDATE KALDO_FIS.CTE_SEGURO SET ID_SEGURADORA = 1 WHERE ID_CTE = :id", binds({{"id", id}}));
        // Both documents carry the CT-e's number, and their root elements differ. The tests tell
        // from these which CT-e was sent and whether it was an endorsement or a cancellation.
        exec("UPDATE KALDO_FIS.CTE SET ARQUIVO_CTE = :x, XML_CANCELAMENTO = :c WHERE ID_CTE = :id",
             binds({{"id", id},
                    {"x", "<cteProc><CTe><infCte><ide><nCT>" + std::to_string(numero) + "</nCT></ide></infCte></CTe></cteProc>"},
                    {"c", "<procEventoCTe><nCT>" + std::to_string(numero) + "</nCT></procEventoCTe>"}}));
        return id;
    }
    // coluna is placed in the SELECT as written, so it can be an expression such as TO_CHAR(...)
    // as well as a column name.
    std::string seguro(std::int64_t id, const char* coluna) {
        return texto(std::string("SELECT ") + coluna + " FROM KALDO_FIS.CTE_SEGURO WHERE ID_CTE = :id", binds({{"id", id}}));
    }
    edoc::testing::AverbacaoStandin seguradora{"frigorifico", "senha-atm", "ATM-778"};
};

TEST_F(Averbacao, OnlyANormalCteInsuredByTheIssuerWithTheServiceIsSent) {
    auto normal = segurado(701);
    // A complement (tipo 1) and an endorsement already cancelled both answer
    // trNaoPossuiSeguradora, although each has an insurer. An insurer without the web service has
    // a result of its own.
    auto complemento = segurado(702, {.tipo = 1});
    auto semServico = segurado(703);
    exec("INSERT INTO KALDO_FIS.SEGURADORA (ID_SEGURADORA, UTILIZA_WEB_SERVICE) VALUES (2, 0)");
    exec("UPDATE KALDO_FIS.CTE_SEGURO SET ID_SEGURADORA = 2 WHERE ID_CTE = :id", binds({{"id", semServico}}));
    auto cancelada = segurado(704);
    exec("UPDATE KALDO_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'C' WHERE ID_CTE = :id", binds({{"id", cancelada}}));
    struct Caso {
        std::int64_t id;
        edoc::TTipoRetorno tipo;
    };
    for (Caso c : {Caso{normal, edoc::trAverbado}, {complemento, edoc::trNaoPossuiSeguradora},
                   {semServico, edoc::trNaoUtilizaWebService}, {cancelada, edoc::trNaoPossuiSeguradora}}) {
        edoc::TXMLAverbacao r;
        // The first argument picks the operation, 0 to endorse and 1 to cancel. The CT-e's id is
        // passed as a double.
        edoc::AverbarCTe(0, r, double(c.id));
        EXPECT_EQ(r.tipoRetorno, c.tipo) << c.id;
    }
    // Four calls but one request: the other three are turned down before the service is contacted.
    ASSERT_EQ(seguradora.pedidos().size(), 1u);
    EXPECT_EQ(seguradora.pedidos()[0].operacao, "averbaCTe20");
    EXPECT_NE(seguradora.pedidos()[0].xml.find("<nCT>701</nCT>"), std::string::npos);
    // Cancelling the endorsement sends the cancellation XML.
    edoc::TXMLAverbacao r;
    edoc::AverbarCTe(1, r, double(normal));
    EXPECT_NE(seguradora.pedidos().back().xml.find("<procEventoCTe>"), std::string::npos);
}

TEST_F(Averbacao, AnAuthorisedCteIsEndorsedAndItsMdfeGetsTheNumberOnce) {
    auto id = segurado(711);
    exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, CODIGO_EMPRESA) VALUES (1, 'D', 1)");
    // Ties the CT-e to MDF-e 1. Through this link and the MDFE_SEGURO row below, the endorsement
    // number finds its way to the MDF-e.
    exec("INSERT INTO KALDO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_CTE) VALUES (1, 1, 1, :id)",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_FIS.MDFE_SEGURO (ID_MDFE_SEGURO, ID_MDFE, RESPONSAVEL) VALUES (5, 1, 1)");
    std::vector<std::string> linhas;
    abreCTe({id}, [&](TF_eDoc& f) {
        // Sending the CT-e also endorses it, with no click on the endorsement button. The log is
        // copied at once, so it holds the lines of this first run alone.
        f.tela().btnEnvia->userClick();
        linhas = log();
        // A second run with the same protocol ("001": already endorsed) adds no second MDF-e row.
        seguradora.proximaResposta({Resposta::Erro, "001", "Documento já averbado"});
        f.tela().btnAverbarSeguro->userClick();
    });
    EXPECT_EQ(situacaoCTe(id), "A");
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), "A");
    EXPECT_EQ(seguro(id, "ORIGEM_AVERBACAO"), "A");
    EXPECT_EQ(seguro(id, "USUARIO_AVERBACAO"), "FATURISTA");
    // This is the insurer's date from the reply, not the server's clock, which stands at 10:30 as
    // the next test shows.
    EXPECT_EQ(seguro(id, "TO_CHAR(DATA_AVERBACAO, 'DD/MM/YYYY HH24:MI')"), "12/06/2024 11:45");
    EXPECT_NE(std::find(linhas.begin(), linhas.end(),
                        "Averbação Seguro. CTe 711 Averbado com Sucesso! Protocolo Averbação: " + seguro(id, "NUMERO_AVERBACAO")),
              linhas.end());
    // Checked after both runs: the first wrote the row, the second found the number already there.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_FIS.MDFE_SEGURO_AVERBACAO WHERE ID_MDFE_SEGURO = 5"), "1");
    // The login went only in the request.
    for (const auto& l : log()) EXPECT_EQ(l.find("senha-atm"), std::string::npos);
}

TEST_F(Averbacao, AnErrorLeavesTheEndorsementPendingAndATestAnswerCountsAsEndorsed) {
    auto erro = segurado(721), teste = segurado(722);
    // Replies are used in the order they are queued, so the error goes to CT-e 721 and the test
    // answer to 722. The false in the second leaves the date out of the reply.
    seguradora.proximaResposta({Resposta::Erro, "105", "Valor acima do limite"});
    seguradora.proximaResposta({Resposta::Teste, "", "", false});
    std::vector<std::string> linhas;
    abreCTe({erro, teste}, [&](TF_eDoc& f) {
        f.tela().btnAverbarSeguro->userClick();
        linhas = log();
    });
    // Pending means that the CT-e can be sent again later; an error from the insurer does not
    // close the matter.
    EXPECT_EQ(seguro(erro, "SITUACAO_AVERBACAO"), "P");
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "Averbação Seguro. CTe 721. Erro: 105 | Valor acima do limite"),
              linhas.end());
    EXPECT_EQ(seguro(teste, "SITUACAO_AVERBACAO"), "A");
    // Without a date in the reply the server's clock is written.
    EXPECT_EQ(seguro(teste, "TO_CHAR(DATA_AVERBACAO, 'DD/MM/YYYY HH24:MI')"), "12/06/2024 10:30");
}

TEST_F(Averbacao, PendingCancellationsAreResentOnlyWithinTheInsurersDays) {
    auto recente = segurado(731, {.situacao = "C"});
    auto antigo = segurado(732, {.situacao = "C"});
    // This CT-e is there to have something to open in the window. The cancellations under test
    // belong to CT-e that are not open there.
    auto outro = cte(733);
    for (auto id : {recente, antigo})
        exec("UPDATE KALDO_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P', XML_RETORNO_AVERBACAO = '<Response/>' "
             "WHERE ID_CTE = :id",
             binds({{"id", id}}));
    // 45 days is past the insurer's 30, so antigo stays pending while recente, issued within the
    // limit, is sent.
    exec("UPDATE KALDO_FIS.CTE SET DATA_EMISSAO = DATA_EMISSAO - 45 WHERE ID_CTE = :id", binds({{"id", antigo}}));
    exec("INSERT INTO KALDO_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, ID_MDFE_SEGURO, NUMERO_AVERBACAO) "
         "VALUES (9, 5, 'AV-1')");
    abreCTe({outro}, [&](TF_eDoc& f) { f.tela().btnAverbarSeguro->userClick(); });
    EXPECT_EQ(seguro(recente, "SITUACAO_AVERBACAO"), "C");
    EXPECT_EQ(seguro(recente, "USUARIO_CANCELAMENTO"), "FATURISTA");
    EXPECT_EQ(seguro(antigo, "SITUACAO_AVERBACAO"), "P");
    // A single request shows that neither antigo nor the open CT-e was sent.
    ASSERT_EQ(seguradora.pedidos().size(), 1u);
    EXPECT_NE(seguradora.pedidos()[0].xml.find("procEventoCTe"), std::string::npos);
    // An insurer that does not resend pending cancellations gets none.
    exec("UPDATE KALDO_FIS.SEGURADORA SET BO_ENVIAR_AVERBACAO_PENDENTE = 0");
    // The first run set recente to C. Without putting it back to P there would be nothing to
    // resend, and the unchanged count would prove nothing about the insurer's setting.
    exec("UPDATE KALDO_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P' WHERE ID_CTE = :id", binds({{"id", recente}}));
    abreCTe({outro}, [&](TF_eDoc& f) { f.tela().btnAverbarSeguro->userClick(); });
    // The count covers the whole test, so 1 is still the request from the first run.
    EXPECT_EQ(seguradora.pedidos().size(), 1u);
    // Nor one without a number of days.
    exec("UPDATE KALDO_FIS.SEGURADORA SET BO_ENVIAR_AVERBACAO_PENDENTE = 1, NUMERO_DIA_ENVIO = NULL");
    // recente is still pending from the update above, and its issue date is now today. Its age
    // cannot be what holds it back, which leaves the missing number of days as the reason.
    exec("UPDATE KALDO_FIS.CTE SET DATA_EMISSAO = SYSDATE WHERE ID_CTE = :id", binds({{"id", recente}}));
    abreCTe({outro}, [&](TF_eDoc& f) { f.tela().btnAverbarSeguro->userClick(); });
    EXPECT_EQ(seguradora.pedidos().size(), 1u);
}
