// Reading the manager's replies: errors, consult lines, contingency marks, status and
// configuration replies, and the small checks on reply texts.
#include <gtest/gtest.h>

#include "edoc/Manager.h"
#include "framework/routines/Digitos.h"
#include "platform/rtl/Exceptions.h"

using namespace edoc;

namespace {

// A key of model `mod` and emission form `forma` with its check digit; `emitente` may be an
// alphanumeric CNPJ.
std::string chave(const std::string& mod = "55", char forma = '1', const std::string& emitente = "11222333000181") {
    // The parts must add up to 43 characters before the digit: 6 for state, year and month, 14 for
    // the issuer, 2 for the model, 12 for series and number, 1 for the emission form and 8 for the
    // code. A shorter `emitente` or `mod` would shift the form away from character 35, and the key
    // would no longer be 44 long.
    std::string k = "352406" + emitente + mod + "001000001011" + std::string(1, forma) + "00000001";
    // The digit is worked out from the finished text, so changing an argument still gives a valid
    // key. For the defaults the weighted sum is 334, which leaves 4 when divided by 11, and 11 - 4
    // gives the 7 expected further down.
    return k + Rotinas::Modulo11Alfanumerico(k, 9);
}

// Reads one line with the fixed id 42. The describer puts "desc " before the state, so a test can
// tell a description that went through it ("desc A") from the bare letter ("A").
TRetornoManager le(const std::string& linha, Aba aba = Aba::NFe) {
    TRetornoManager r;
    lerRetornoManager(linha, "|", r, 42, aba, [](const std::string& s) { return "desc " + s; });
    return r;
}

// The reason comes before the state in the line, the reverse of the parameter order. The text ends
// with a delimiter, so a caller that appends "|" and more text leaves one empty field before it.
std::string linha(const std::string& situacao, const std::string& motivo, const std::string& k = chave()) {
    return "135240000001|" + k + "|100|" + motivo + "|" + situacao + "|0|a@b.com||12/06/2024 10:31:02|1011|1|";
}

} // namespace

// The second field becomes the kind, and the message is kind and text joined by a blank. Callers
// can branch on `tipo()` without parsing the text.
TEST(Manager, AReplyThatReportsAnExceptionRaisesItsKindAndMessage) {
    EXPECT_NO_THROW(validaException("OK|Lote recebido", "|"));
    try {
        validaException("Exception|EspdManNFeHandleNotFoundException|Nenhuma NFe para a chave 1", "|");
        // Reached only if nothing was thrown; FAIL also leaves the test at this point.
        FAIL();
    } catch (const ErroManager& e) {
        EXPECT_EQ(e.tipo(), "EspdManNFeHandleNotFoundException");
        EXPECT_STREQ(e.what(), "EspdManNFeHandleNotFoundException Nenhuma NFe para a chave 1");
    }
    // The test is on the upper-cased text.
    EXPECT_THROW(validaException("erro|exception|falhou", "|"), ErroManager);
    EXPECT_TRUE(validaExceptionSemRetornarExcecao("x exception y"));
    EXPECT_FALSE(validaExceptionSemRetornarExcecao("AUTORIZADA"));
}

// Each row goes through the whole reader, because the letter depends on state, reason, key and tab
// together. The same REJEITADA gives D or P depending on the reason, on form 4 in the key, or on
// the MDF-e tab.
TEST(Manager, ConsultLinesMapTheManagersWordsToStateLetters) {
    struct Caso {
        const char* nome;
        std::string situacao, motivo, chave;
        Aba aba;
        // Holds a whole word where the reader has no letter for the state and passes the manager's
        // word through.
        const char* letra;
    };
    const Caso casos[] = {
        {"authorised", "AUTORIZADA", "Autorizado o uso da NF-e", chave(), Aba::NFe, "A"},
        {"authorised but duplicated stays in processing", "AUTORIZADA", "Rejeicao: Duplicidade de NF-e", chave(),
         Aba::NFe, "P"},
        {"cancelled", "CANCELADA", "Cancelamento homologado", chave(), Aba::NFe, "C"},
        {"denied", "DENEGADA", "Uso denegado", chave(), Aba::NFe, "G"},
        {"closed", "ENCERRADA", "", chave("58"), Aba::MDFe, "E"},
        {"rejected", "REJEITADA", "Rejeição: IE não cadastrada", chave(), Aba::NFe, "D"},
        {"rejected though authorised, any case", "REJEITADA", "ja autorizado anteriormente", chave(), Aba::NFe, "P"},
        {"received and authorised", "RECEBIDA", "AUTORIZADO", chave(), Aba::NFe, "P"},
        {"EPEC key rejected is processing", "REJEITADA", "Rejeição", chave("55", '4'), Aba::NFe, "P"},
        {"voided with an EPEC key keeps the word", "INUTILIZADA", "x", chave("55", '4'), Aba::NFe, "INUTILIZADA"},
        {"sent keeps the word", "ENVIADA", "", chave(), Aba::NFe, "ENVIADA"},
        {"batch in processing", "REJEITADA", "Lote em processamento", chave(), Aba::NFe, "P"},
        {"after date and hour, MDF-e only", "REJEITADA", "Data posterior a data/hora", chave("58"), Aba::MDFe, "P"},
        {"after date and hour elsewhere", "REJEITADA", "Data posterior a data/hora", chave(), Aba::NFe, "D"},
    };
    for (const Caso& c : casos) {
        TRetornoManager r = le(linha(c.situacao, c.motivo, c.chave), c.aba);
        EXPECT_EQ(r.situacao, c.letra) << c.nome;
    }
}

TEST(Manager, AConsultLineFillsEveryFieldAndTheKeysParts) {
    std::string xml = "<![CDATA[<nfeProc><NFe/></nfeProc>]]>";
    TRetornoManager r = le(linha("AUTORIZADA", "Autorizado o uso da NF-e") + "|" + xml);
    EXPECT_EQ(r.id_documento, 42);
    EXPECT_EQ(r.protocolo, "135240000001");
    EXPECT_EQ(r.chaveAcesso, chave());
    // The digit, model and form are not fields of the line: they are cut from the key, at
    // character 44, characters 21-22 and character 35.
    EXPECT_EQ(r.digitoChaveAcesso, "7");
    EXPECT_EQ(r.modeloDocumento, "55");
    EXPECT_EQ(r.formaEmissao, "1");
    EXPECT_EQ(r.codigoRetorno, "100");
    EXPECT_EQ(r.dataAutorizacao, "12/06/2024 10:31:02");
    EXPECT_EQ(r.numero_documento, "1011");
    EXPECT_EQ(r.serie_documento, "1");
    // The CDATA wrapper is removed, leaving XML that can be stored or parsed as it is.
    EXPECT_EQ(r.xmlDestinatario, "<nfeProc><NFe/></nfeProc>");
    EXPECT_EQ(r.descricaoSituacao, "desc A");
    EXPECT_FALSE(r.EPEC);
    // " EPEC " in the text marks a model-55 key as EPEC; the NFS-e tab shows the word itself.
    EXPECT_TRUE(le(linha("RECEBIDA", "evento EPEC recebido") + "| EPEC ").EPEC);
    EXPECT_EQ(le(linha("AUTORIZADA", "ok"), Aba::NFSe).descricaoSituacao, "A");
    // No delimiter at all: empty fields and state.
    EXPECT_EQ(le("sem delimitadores").situacao, "");
}

// A reply's key is used only when it is an access key: anything else is refused, and the
// record keeps what it held.
TEST(Manager, AReplysKeyIsCheckedBeforeItIsTaken) {
    std::string errada = chave();
    // Moves the check digit on by one, with 9 wrapping to 0, so 7 becomes 8. The key keeps its
    // length and its digits-only form, and only the check digit calculation can refuse it.
    errada.back() = errada.back() == '9' ? '0' : char(errada.back() + 1);
    for (const std::string& k : {std::string("../../../../tmp/x"), errada, std::string("a&Impressora=evil&x=")}) {
        TRetornoManager r;
        // A value from before the call shows whether a refused line overwrote the record.
        r.chaveAcesso = "anterior";
        try {
            lerRetornoManager(linha("AUTORIZADA", "Autorizado o uso da NF-e", k), "|", r, 42, Aba::NFe, {});
            // ADD_FAILURE lets the loop go on, so the remaining keys are still tried.
            ADD_FAILURE() << k;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! "
                                             "\rChave de acesso inválida: \"" + k + "\"");
        }
        EXPECT_EQ(r.chaveAcesso, "anterior");
        // The state is still empty too, so the key has to be checked before the state is stored.
        EXPECT_EQ(r.situacao, "");
    }
    // the issuer's alphanumeric CNPJ is an access key; the NFS-e's field is no key at all
    const std::string alfanumerica = chave("55", '1', "12ABC34501DE35");
    // Letters in the issuer part are accepted because the check digit is calculated over letters
    // as well as digits.
    EXPECT_EQ(le(linha("AUTORIZADA", "Autorizado o uso da NF-e", alfanumerica)).chaveAcesso, alfanumerica);
    EXPECT_EQ(le(linha("AUTORIZADA", "ok", "RPS-77"), Aba::NFSe).chaveAcesso, "RPS-77");
}

TEST(Manager, ContingencyModesMarkTheResultAsProcessing) {
    // The mode decides which words count. FS-DA needs the registration together with 999, so the
    // same line with 100 fails, and in Normal mode even REGISTRADA with 999 is no contingency.
    EXPECT_TRUE(flagContingencia("FS-DA", "x|REGISTRADA|999"));
    EXPECT_FALSE(flagContingencia("FS-DA", "x|REGISTRADA|100"));
    EXPECT_TRUE(flagContingencia("EPEC", "EPEC|124|enviado"));
    EXPECT_TRUE(flagContingencia("DPEC", "DPEC|124|RECEBIDO"));
    EXPECT_FALSE(flagContingencia("Normal", "REGISTRADA|999"));
    // A lot's reply line that begins with its key: a registration in contingency.
    EXPECT_TRUE(contem999OuContingencia("KEY|999|registrado"));
    EXPECT_TRUE(contem999OuContingencia("KEY|MDF-e emitido em Contingência"));
    // The accented capital must match as well, so the comparison cannot fold plain ASCII letters
    // alone.
    EXPECT_TRUE(contem999OuContingencia("KEY|EMITIDO EM CONTINGÊNCIA"));
    EXPECT_FALSE(contem999OuContingencia("OK|KEY|Recebido"));

    TRetornoManager r = le(linha("REGISTRADA", "registrada"));
    aplicarContingencia("FS-DA", true, r);
    // The line itself carried 100; applying the contingency replaces the code as well as the
    // state.
    EXPECT_EQ(r.codigoRetorno, "999");
    EXPECT_EQ(r.situacao, "P");
    EXPECT_EQ(r.descricaoSituacao, "Processamento");
    EXPECT_EQ(r.descricaoRetorno, "NFe emitida em Contingência FS-DA");
    EXPECT_EQ(r.descricaoFormaEmissao, "FS-DA");

    // Written out by hand because `linha` fixes the code at 100, and this case needs a rejection
    // with 468 on a key of form 4.
    TRetornoManager e = le("p|" + chave("55", '4') + "|468|Rejeicao: EPEC pendente|REJEITADA|0||||1|1|");
    aplicarContingencia("EPEC", false, e);
    EXPECT_NE(e.descricaoRetorno.find("\rPor Favor Aguarde o Compartilhamento do Evento EPEC"), std::string::npos);
}

TEST(Manager, ProcessedXmlIsCutAtItsEndTagAndACutReplyGivesNothing) {
    EXPECT_EQ(extrairXmlProcessado("<![CDATA[<cteProc>x</cteProc>]]>", true), "<cteProc>x</cteProc>");
    // Without the end tag the result is empty, so half a document is not passed on as a whole one.
    EXPECT_EQ(extrairXmlProcessado("<![CDATA[<nfeProc>cortad", false), "");
    EXPECT_EQ(extrairProcEventoCTe("<![CDATA[<procEventoCTe>e</procEventoCTe>]]>"), "<procEventoCTe>e</procEventoCTe>");
}

TEST(Manager, StatusAndConfigurationRepliesAreRead) {
    StatusServico s = lerStatus("AMBIENTE=Homologação|MODOATUAL=SVCRS|SCAN=999|Inativo|NORMAL=107|Em Operação|"
                                "[Estatística]|x=1");
    EXPECT_EQ(s.ambiente, "Homologação");
    EXPECT_EQ(s.modo, "SVCRS");
    // The text wanted is the field after the numeric code: "SCAN=999|Inativo" gives "Inativo", and
    // "NORMAL=107|Em Operação" gives "Em Operação".
    EXPECT_EQ(s.scan, "Inativo");
    EXPECT_EQ(s.sefaz, "Em Operação");
    // SVCRS and SVCAN share item 2, so the index alone cannot tell them apart. An unknown word
    // gives -1, not the item for Normal.
    EXPECT_EQ(itemDoModo(s.modo), 2);
    EXPECT_EQ(itemDoModo("svcan"), 2);
    EXPECT_EQ(itemDoModo("fs"), 1);
    EXPECT_EQ(itemDoModo("CONTINGENCIA"), -1);

    EXPECT_EQ(valorConfiguracao("modooperacao=FSDA\r\nNumeroAutomatico = 1\r\n", "ModoOperacao"), "FSDA");
    EXPECT_EQ(valorConfiguracao("NumeroAutomatico=1", "numeroautomatico"), "1");
    // A missing setting reads as an empty text, not as an error.
    EXPECT_EQ(valorConfiguracao("Ambiente=2", "ModoOperacao"), "");
}

TEST(Manager, RepliesAboutTheCertificateAndTheAuthoritysService) {
    std::string r = "x|Erro: o certificado vencido em 01/05/2024 10:00:00 do cnpj 11222333000181";
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(certificadoVencido(r));
    // The message stops after the date and time, so the issuer's number that follows in the reply
    // is not shown.
    EXPECT_EQ(*certificadoVencido(r), "Atenção! certificado vencido em 01/05/2024 10:00:00 ");
    EXPECT_FALSE(certificadoVencido("AMBIENTE=1"));

    EXPECT_EQ(servicoParalisado("108|Servico PARALISADO momentaneamente"), 108);
    EXPECT_EQ(servicoParalisado("109|paralisado sem previsao"), 109);
    // Code 108 alone is not enough; the reply must also say the service is stopped.
    EXPECT_EQ(servicoParalisado("108|Lote em processamento"), 0);
}

TEST(Manager, StateCodesAreTwoLettersFromTheListAtTheirOwnPosition) {
    struct Caso {
        const char* uf;
        bool valido;
    };
    // An empty state is accepted and letter case does not matter. Pairs such as PM can appear
    // where two codes meet in a joined list, as in SP followed by MG, so a bare substring search
    // would not do.
    for (Caso c : {Caso{"", true}, {"SP", true}, {"fn", true}, {"RO", true}, {"XX", false}, {"PM", false},
                   {"GR", false}})
        EXPECT_EQ(validarUF(c.uf), c.valido) << c.uf;
}

TEST(Manager, EmissionModesAndReasonLists) {
    EXPECT_EQ(formaEmissaoDoTexto("FS-DA").codigo, 5);
    EXPECT_EQ(formaEmissaoDoTexto("SVC-RS").codigo, 7);
    EXPECT_EQ(formaEmissaoDoTexto("EPEC").codigo, 4);
    // The text of a disabled entry is not taken as FS-DA; it falls back to Normal.
    EXPECT_EQ(formaEmissaoDoTexto("FS-DA (Desabilitado)").descricao, "Normal");
    EXPECT_EQ(palavraModo("SVC-AN"), "SVCAN");
    EXPECT_EQ(palavraModo("Normal"), "Normal");
    // Blank entries and the one after the last semicolon are dropped, so the list offers no empty
    // reason.
    EXPECT_EQ(listaSeparada("Falha SEFAZ; ;Sem internet;"), (std::vector<std::string>{"Falha SEFAZ", "Sem internet"}));
}
