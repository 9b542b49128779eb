// Point-of-sale coupons through the stand-in manager: the send as NFC-e and as NF-e, the
// coupon's TX2 text, the contingency rules, the state written back, the resend, the
// events (resolve, cancel, voiding, e-mail, XML) and the emission mode of the points of
// sale. The point-of-sale connection is a second database on the same session.
#include <filesystem>
#include <tuple>

#include "edoc/NFCe.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/net/testing/SmtpStandin.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/RichText.h"
#include "tests/edoc/Cupom.h"

using data::Value;
using edoc::TTipoEnvioNFCe;
using Resultado = edoc::testing::ManagerStandin::Resultado;

TEST_F(Cupom, ACouponSentAsNFCeIsAuthorisedAndItsTx2MatchesTheGoldenFile) {
    EXPECT_TRUE(prepara().EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(coluna(501, "SITUACAO"), "A");
    EXPECT_FALSE(coluna(501, "NUMERO_PROTOCOLO").empty());
    EXPECT_EQ(coluna(501, "TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI')"), "12/06/2024 10:30");
    EXPECT_NE(coluna(501, "XML_SEFAZ").find("<nfeProc"), std::string::npos);
    EXPECT_EQ(coluna(501, "XML_SEFAZ").find("<![CDATA["), std::string::npos);
    std::string tx2 = coluna(501, "TXT2");
    for (char& c : tx2)
        if (c == '\r') c = '\n';
    tx2 = rtl::stringReplace(tx2, "\n\n", "\n", rtl::ReplaceAll) + "\n";
    confereGolden(tx2, "nfce_cupom.tx2");
    EXPECT_TRUE(tem(fita, "Início do Envio da NFCe a SEFAZ"));
    ASSERT_TRUE(tem(fita, "   Autorizado o uso da NFCe"));
    for (int i = 0; i < fita.lineCount(); ++i)
        if (fita.lines()[size_t(i)].find("Autorizado o uso da NFCe") != std::string::npos) {
            EXPECT_EQ(fita.lineColor(i), ui::clGreen);
        }
    // The point of sale's log is stored on the coupon as rich text.
    EXPECT_EQ(coluna(501, "SUBSTR(LOG_OPERACAO_VENDA, 1, 5)"), "{\\rtf");
}

TEST_F(Cupom, ARejectedCouponGoesBackToTypingAndIsDiscardedOnTheManager) {
    manager.proximoResultado(Resultado::Rejeitada, "Rejeição: Duplicidade de numeração");
    // A reason with DUPLICIDADE keeps the coupon in processing.
    EXPECT_FALSE(prepara().EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(coluna(501, "SITUACAO"), "P");

    cupom(502);
    manager.proximoResultado(Resultado::Rejeitada, "Rejeição: CPF do destinatário inválido");
    EXPECT_FALSE(console().EnviarNFCe(502, &fita, normal, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(coluna(502, "SITUACAO"), "D");
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/descarta"), 1);
    EXPECT_TRUE(tem(fita, "Rejeição: CPF do destinatário inválido"));
}

TEST_F(Cupom, AContingencySendThatTheManagerRegistersCountsAsIssued) {
    manager.modo("FSDA");
    cupom(505, 5);
    edoc::TFormaEmissao fsda{5, "FS-DA", "Sem internet"};
    EXPECT_TRUE(prepara().EnviarNFCe(505, &fita, fsda, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(coluna(505, "SITUACAO"), "D");
    EXPECT_TRUE(tem(fita, "NFCe emitida em Contingência FS-DA"));
    // The coupon takes the emission type of the send while it was never transmitted.
    EXPECT_FALSE(console().EnviarNFCe(501, &fita, {9, "OFFLINE", "Sem internet"}, TTipoEnvioNFCe::teNFCE) &&
                 coluna(501, "SITUACAO") == "A");
    EXPECT_EQ(coluna(501, "TIPO_EMISSAO_NFCE"), "9");

    // Without a reason the contingency send is refused before anything is sent.
    cupom(502);
    ui.answerNext("Atenção! Informe o motivo da Contingência para prosseguir! ", ui::Result_OK);
    EXPECT_FALSE(console().EnviarNFCe(502, &fita, {5, "FS-DA", " "}, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(coluna(502, "SITUACAO"), "D");
}

TEST_F(Cupom, ACouponKeyedInOfflineContingencySentInNormalModeIgnoresTheManagersMode) {
    cupom(509, 9);
    prepara().EnviarNFCe(509, &fita, normal, TTipoEnvioNFCe::teNFCE);
    EXPECT_NE(coluna(509, "TXT2").find("ignorarmodo=true"), std::string::npos);
    EXPECT_EQ(coluna(501, "TXT2"), "");
}

TEST_F(Cupom, SendFailuresAreReportedInTheMemoAndTheResult) {
    manager.numeroAutomatico(true);
    EXPECT_FALSE(prepara().EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE));
    EXPECT_TRUE(tem(fita, "O ducumento NFC-e está com numeração"));
    EXPECT_TRUE(tem(fita, "Término do Envio da NFCe a SEFAZ"));
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/envia"), 0);

    // A CF-e is not sent on this road: the answer comes from the coupon's state.
    manager.numeroAutomatico(false);
    EXPECT_FALSE(console().EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::TeCFE));
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/envia"), 0);
}

TEST_F(Cupom, PaymentCodesOfTheInstantPaymentsWaitForTheirTechnicalNote) {
    exec("INSERT INTO KALDO_PDV.NOTA_TECNICA (ID_NOTA_TECNICA, CODIGO_TECNICO, VERSAO, DATA_VIGENCIA) VALUES "
         "(2, '2020.006', 1, TO_DATE('01/07/2024', 'DD/MM/YYYY'))");
    exec("UPDATE KALDO_PDV.NOTA_TECNICA SET DATA_VIGENCIA = TO_DATE('01/07/2024', 'DD/MM/YYYY') WHERE ID_NOTA_TECNICA = 1");
    exec("UPDATE KALDO_PDV.CUPOM_RECEBIMENTO SET ID_FORMA_PAGAMENTO = 3 WHERE ID_CUPOM_RECEBIMENTO = 5011");
    TF_eDoc& f = prepara();
    f.exceptionStandBy = true;   // left by an earlier send
    EXPECT_FALSE(f.EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE));
    EXPECT_EQ(coluna(501, "SITUACAO"), "P");
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/envia"), 0);
    // The stop is a failed send like any other: its line on the tape in red, the flag rewritten.
    EXPECT_FALSE(f.exceptionStandBy);
    int termino = -1;
    for (int i = 0; i < fita.lineCount(); ++i)
        if (fita.lines()[size_t(i)] == "   Término do Envio da NFCe a SEFAZ") termino = i;
    ASSERT_GE(termino, 2);
    EXPECT_EQ(fita.lineColor(termino - 2), ui::clRed);
    bool aviso = false;
    for (const auto& l : log()) aviso |= l.find("Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão") != std::string::npos;
    EXPECT_TRUE(aviso);

    // Sent as NF-e (layout 4.00 writes the payments) the stop is a failed send too.
    exec("UPDATE KALDO_PDV.CUPOM SET SITUACAO = 'D' WHERE ID_CUPOM = 501");
    fita.clear();
    EXPECT_FALSE(f.EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::TeNFE));
    EXPECT_EQ(coluna(501, "SITUACAO"), "P");
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfe/envia"), 0);
    termino = -1;
    for (int i = 0; i < fita.lineCount(); ++i)
        if (fita.lines()[size_t(i)] == "   Término do Envio da NFe a SEFAZ") termino = i;
    ASSERT_GE(termino, 2);
    EXPECT_EQ(fita.lineColor(termino - 2), ui::clRed);
}

TEST_F(Cupom, TheIntermediaryTagAndThePartYbFollowTheTechnicalNote) {
    exec("INSERT INTO KALDO_PDV.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CNPJ_INTERMEDIADOR, "
         "IDENTIFICACAO_PERFIL, UTILIZA_INTERMEDIADOR) VALUES (4, 'MARKETPLACE', '55444333000100', 'LOJA01', 1)");
    exec("UPDATE KALDO_PDV.CUPOM SET SEQUENCIAL_CATEGORIA_PEDIDO = 4, EMAIL = 'cliente@mail.com'");
    edoc::TNFCe n;
    n.id_NFCe = 501;
    prepara().gerarNFCe(n, &fita);
    auto linha = [&](const std::string& l) { return std::find(n.NFCe.begin(), n.NFCe.end(), l) != n.NFCe.end(); };
    EXPECT_TRUE(linha("INDINTERMED_B25C=1"));
    EXPECT_TRUE(linha("INCLUIRPARTE=YB"));
    EXPECT_TRUE(linha("CNPJ_YB02=55444333000100"));
    // E-mail lines end with the PDF attachment, then the block closes.
    ASSERT_GE(n.NFCe.size(), 2u);
    EXPECT_EQ(n.NFCe[n.NFCe.size() - 2], "AnexaPDF=1");
    EXPECT_EQ(n.NFCe.back(), "SALVAR");

    exec("UPDATE KALDO_PDV.NOTA_TECNICA SET DATA_VIGENCIA = TO_DATE('01/01/2030', 'DD/MM/YYYY')");
    edoc::TNFCe m;
    m.id_NFCe = 501;
    console().gerarNFCe(m, &fita);
    EXPECT_EQ(std::count_if(m.NFCe.begin(), m.NFCe.end(), [](const std::string& l) { return l.find("INDINTERMED") == 0; }), 0);
    EXPECT_EQ(std::count(m.NFCe.begin(), m.NFCe.end(), "INCLUIRPARTE=YB"), 0);
    EXPECT_EQ(std::count(m.NFCe.begin(), m.NFCe.end(), "INCLUIRPARTE=YA"), 2);

    // In force, with a profile and no CNPJ: the YB part with the profile alone.
    exec("UPDATE KALDO_PDV.NOTA_TECNICA SET DATA_VIGENCIA = TO_DATE('01/01/2024', 'DD/MM/YYYY')");
    exec("UPDATE KALDO_PDV.CATEGORIA_PEDIDO SET CNPJ_INTERMEDIADOR = NULL");
    edoc::TNFCe o;
    o.id_NFCe = 501;
    console().gerarNFCe(o, &fita);
    auto yb = std::find(o.NFCe.begin(), o.NFCe.end(), "INCLUIRPARTE=YB");
    ASSERT_NE(yb, o.NFCe.end());
    EXPECT_EQ(*(yb + 1), "IDCADINTTRAN_YB03=LOJA01");
    EXPECT_EQ(*(yb + 2), "SALVARPARTE=YB");
}

// A rural producer's coupon is addressed to the property: its CNPJ and address; a recipient
// without a number gets "S/N".
TEST_F(Cupom, ARuralProducersCouponGoesToThePropertyAndAMissingNumberIsSN) {
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('95000000', 2)");
    exec("INSERT INTO KALDO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ENDERECO, BAIRRO, CEP, "
         "CNPJ_PROPRIEDADE) VALUES (7, 'FAZENDA BOA VISTA', 'ESTRADA DO PASSO', 'INTERIOR', '95000000', "
         "'12.345.678/0001-95')");
    exec("UPDATE KALDO_PDV.CUPOM SET CPF_CNPJ = '12345678909', ID_PROPRIEDADE_RURAL = 7");
    edoc::TNFCe n;
    n.id_NFCe = 501;
    prepara().gerarNFCe(n, &fita);
    auto valor = [&](const std::string& tag) {
        for (const auto& l : n.NFCe)
            if (l.rfind(tag + "=", 0) == 0) return l.substr(tag.size() + 1);
        return std::string("(nenhum)");
    };
    EXPECT_EQ(valor("CNPJ_E02"), "12345678000195");
    EXPECT_EQ(valor("CPF_E03"), "(nenhum)");
    EXPECT_EQ(valor("XLGR_E06"), "ESTRADA DO PASSO");
    EXPECT_EQ(valor("NRO_E07"), "S/N");
    EXPECT_EQ(valor("XBAIRRO_E09"), "INTERIOR");
    EXPECT_NE(valor("XMUN_E11"), "(nenhum)");
}

TEST_F(Cupom, ACouponSentAsNFeIsAskedWithItsOwnKindAndSeries) {
    exec("UPDATE KALDO_PDV.CUPOM SET NUMERO_DOCUMENTO = 501, CHAVE_ACESSO = :c",
         binds({{"c", Value(edoc::testing::chaveAcesso("35", "2406", "11222333000181", "65", "2", "501", 1, "501"))}}));
    edoc::TNFCe n;
    n.id_NFCe = 501;
    n.TipoEnvio = TTipoEnvioNFCe::TeNFE;
    prepara().gerarNFCe(n, &fita);
    EXPECT_EQ(n.NFCe[1].substr(0, 10), "ID_A03=NFE");
    EXPECT_EQ(n.chave_acesso.size(), 44u);
    EXPECT_TRUE(std::find(n.NFCe.begin(), n.NFCe.end(), "SERIE_B07=2") != n.NFCe.end());
    EXPECT_EQ(std::count(n.NFCe.begin(), n.NFCe.end(), "INCLUIRPARTE=YA"), 2);   // layout 4.00
    exec("UPDATE KALDO_PDV.PARAMETROS SET VERSAO_XML = '3.10'");
    console().setarParametrosEDocNFCe(1, edoc::TTipoConexao::tcDBE, 3, edoc::TOrigemEnvio_Log::oePDV);
    console().gerarNFCe(n, &fita);
    EXPECT_EQ(std::count(n.NFCe.begin(), n.NFCe.end(), "INCLUIRPARTE=YA"), 0);
}

TEST_F(Cupom, ResendFollowsTheManagersState) {
    TF_eDoc& f = prepara();
    // Without a key nothing is sent.
    exec("UPDATE KALDO_PDV.CUPOM SET CHAVE_ACESSO = NULL");
    EXPECT_FALSE(f.ReenviarNFCe(501, &fita, normal, "CAIXA", TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/consulta"), 0);

    // Unknown to the manager and in processing: back to typing and sent.
    cupom(502, 1, nullptr, "P");
    EXPECT_TRUE(f.ReenviarNFCe(502, &fita, normal, "CAIXA", TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(coluna(502, "SITUACAO"), "A");

    // Authorised at the manager but not here: written authorised without a send.
    exec("UPDATE KALDO_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 502");
    int envios = pedidos("/ManagerAPIWeb/nfce/envia");
    EXPECT_TRUE(f.ReenviarNFCe(502, &fita, normal, "CAIXA", TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(coluna(502, "SITUACAO"), "A");
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/envia"), envios);
    EXPECT_TRUE(tem(fita, "O Cupom está AUTORIZADO na SEFAZ e no sistema não."));

    // Ignored coupons unknown to the manager are annulled.
    cupom(503, 1, nullptr, "I");
    exec("UPDATE KALDO_PDV.CUPOM SET SITUACAO_CUPOM_IGNORADO = 'N' WHERE ID_CUPOM = 503");
    EXPECT_FALSE(f.ReenviarNFCe(503, &fita, normal, "CAIXA", TTipoEnvioNFCe::teNFCE, 0));
    EXPECT_EQ(coluna(503, "SITUACAO"), "B");
}

TEST_F(Cupom, ResolvingAnAuthorisedCouponOnlyTellsWhatCanBeResolved) {
    TF_eDoc& f = prepara();
    f.EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE);
    fita.clear();
    f.ResolverNFCe(501, coluna(501, "CHAVE_ACESSO"), &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_TRUE(tem(fita, "Somente os Cupons com a situação em: Processamento, Registrado, Enviado ou Recebido podem ser "
                          "resolvidos!"));
    EXPECT_EQ(coluna(501, "SITUACAO"), "A");
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/resolve"), 0);

    // A pending coupon is resolved; a handle the manager lost is set to typing without a discard.
    cupom(502);
    manager.proximoResultado(Resultado::Pendente);
    f.EnviarNFCe(502, &fita, normal, TTipoEnvioNFCe::teNFCE);
    f.ResolverNFCe(502, coluna(502, "CHAVE_ACESSO"), &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(coluna(502, "SITUACAO"), "A");

    cupom(503);
    manager.proximoResultado(Resultado::Pendente);
    f.EnviarNFCe(503, &fita, normal, TTipoEnvioNFCe::teNFCE);
    manager.servidor().queue("POST", "/ManagerAPIWeb/nfce/resolve",
                             net::testing::Reply::text("Exception|EspdManNFCeHandleNotFoundException|Handle não encontrado"));
    int descartes = pedidos("/ManagerAPIWeb/nfce/descarta");
    f.ResolverNFCe(503, coluna(503, "CHAVE_ACESSO"), &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(coluna(503, "SITUACAO"), "D");
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfce/descarta"), descartes);
}

TEST_F(Cupom, CancellingACouponRecordsItOnlyWhenTheAuthorityRegistersIt) {
    TF_eDoc& f = prepara();
    f.EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE);
    f.CancelarNFCe(501, "", "Cliente desistiu & compra=0", &fita, "GERENTE", TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(coluna(501, "SITUACAO"), "C");
    EXPECT_EQ(coluna(501, "CANCELAMENTO_USER"), "GERENTE");
    EXPECT_EQ(coluna(501, "SITUACAO_WS_OFFLINE"), "P");
    EXPECT_FALSE(coluna(501, "CANCELAMENTO_PROTOCOLO").empty());
    // The justification reaches the manager as typed, as one field.
    EXPECT_EQ(manager.documentos()[0].justificativaCancelamento, "Cliente desistiu & compra=0");
    EXPECT_TRUE(tem(fita, "Evento Registrado e Vinculado a NFCe!"));

    // The manager takes it but the authority still says authorised: rolled back, red line.
    cupom(502);
    f.EnviarNFCe(502, &fita, normal, TTipoEnvioNFCe::teNFCE);
    manager.cancelamentoPendente(true);
    f.CancelarNFCe(502, "", "Cliente desistiu da compra", &fita, "GERENTE", TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(coluna(502, "SITUACAO"), "A");
    EXPECT_EQ(coluna(502, "CANCELAMENTO_USER"), "");

    // A closed cash: the error box, nothing written.
    cupom(503);
    manager.cancelamentoPendente(false);
    f.EnviarNFCe(503, &fita, normal, TTipoEnvioNFCe::teNFCE);
    exec("INSERT INTO KALDO_PDV.FECHAMENTO (ID_FECHAMENTO, SEQUENCIAL_PDV, DATA_FECHAMENTO) VALUES (1, 3, SYSDATE)");
    ui.answerNext("Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.", ui::Result_OK);
    EXPECT_THROW(f.CancelarNFCe(503, "", "Cliente desistiu da compra", &fita, "GERENTE", TTipoEnvioNFCe::teNFCE),
                 rtl::Abort);
    EXPECT_EQ(coluna(503, "SITUACAO"), "A");
}

TEST_F(Cupom, EmailXmlAndVoidingThroughTheManager) {
    net::testing::SmtpStandin smtp;
    manager.smtp("127.0.0.1", smtp.port());
    TF_eDoc& f = prepara();
    f.EnviarNFCe(501, &fita, normal, TTipoEnvioNFCe::teNFCE);
    std::string chave = coluna(501, "CHAVE_ACESSO");
    // No addresses: nothing at all.
    fita.clear();
    f.EnviarEmailNFCe(501, "", chave, &fita, TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(fita.lineCount(), 0);
    f.EnviarEmailNFCe(501, "a@b.com;c@d.com", chave, &fita, TTipoEnvioNFCe::teNFCE);
    ASSERT_EQ(manager.emails().size(), 1u);
    EXPECT_EQ(manager.emails()[0].chave, chave);
    EXPECT_EQ(manager.emails()[0].destinatario, "a@b.com;c@d.com");
    ASSERT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(smtp.mails()[0].recipients, (std::vector<std::string>{"a@b.com", "c@d.com"}));
    EXPECT_TRUE(tem(fita, "E-mail enviado para: a@b.com;c@d.com"));

    // The XML without a key: nothing; with one: saved beside the temporary files.
    f.RecuperarXMLNFCe(" ", &fita, 501, TTipoEnvioNFCe::teNFCE);
    ui.answerNext("Deseja visualizar o arquivo XML referente ao cupom nº 501?", ui::Result_No);
    f.RecuperarXMLNFCe(chave, &fita, 501, TTipoEnvioNFCe::teNFCE);
    std::string arquivo = console().GetNomeDiretorioTemp() + chave + ".xml";
    EXPECT_NE(lerArquivo(arquivo).find("<nfeProc"), std::string::npos);
    std::filesystem::remove(arquivo);

    // The reprint in the manager's print form goes as a second copy to the point of sale's printer.
    f.ImprimirNFCe(chave, &fita);
    ASSERT_FALSE(manager.impressoes().empty());
    EXPECT_EQ(manager.impressoes().back().impressora, "BALCAO");
    EXPECT_EQ(manager.impressoes().back().textoLivre, "SEGUNDA VIA");

    // The voiding's own message is shown as an error when asked to show it.
    try {
        f.InutilizarNFCe("1", "600", "610", "Numeração pulada pelo caixa", true, TTipoEnvioNFCe::teNFCE);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Inutilização de número homologado");
    }
    edoc::TRetornoManager r = f.InutilizarNFCe("1", "611", "620", "Numeração pulada pelo caixa", false,
                                               TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(r.codigoRetorno, "102");
    EXPECT_EQ(manager.servidor().lastRequest().body.rfind("Ano=24&Serie=1&NFIni=611&NFFin=620&CNPJ=11222333000181", 0), 0u);
    EXPECT_EQ(manager.inutilizacoes().size(), 2u);
}

// A reply without an authorisation date takes the workstation's clock, not the database's.
TEST_F(Cupom, AnAuthorisationWithoutItsDateTakesTheWorkstationsClock) {
    TF_eDoc& f = prepara();
    rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 11, 45));
    edoc::TRetornoManager r;
    r.id_documento = 501;
    r.protocolo = "135240000000001";
    r.chaveAcesso = "K";
    f.setarSituacaoNFCeAutorizada(r);
    EXPECT_EQ(coluna(501, "TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI')"), "12/06/2024 11:45");
    r.dataAutorizacao = "11/06/2024 09:15:00";
    f.setarSituacaoNFCeAutorizada(r);
    EXPECT_EQ(coluna(501, "TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI')"), "11/06/2024 09:15");
}

// The point of sale's NF-e status goes through the console's certificate check: a reply
// without an expiry hides the warning panel.
TEST_F(Cupom, TheNFeStatusOfThePointOfSaleHidesAnEarlierCertificateWarning) {
    TF_eDoc& f = prepara();
    f.exibirFalhaComunicacao(true, "Atenção! Certificado vencido em 01/01/2024");
    ASSERT_TRUE(f.tela().pnlStatusComunicacaoManager->visible());
    f.ConsultarStatusNFe(&fita);
    EXPECT_FALSE(f.tela().pnlStatusComunicacaoManager->visible());
}

TEST_F(Cupom, TheConsoleAddsItsLinesToThePointOfSalesStoredLog) {
    ui::Memo caixa(nullptr);
    caixa.addLine("Venda iniciada");
    TF_eDoc& f = prepara(edoc::TOrigemEnvio_Log::oePDV);
    f.RegistrarLogNFCe("Cupom fechado", &caixa, 501);
    // From the console: the stored log, then the console memo's lines; "Gravar" shows nothing.
    f.setarParametrosEDocNFCe(1, edoc::TTipoConexao::tcDBE, 3, edoc::TOrigemEnvio_Log::oeGerenciadoreDOC);
    ui::Memo console(nullptr);
    console.addLine("   Reenviado pelo Gerenciador", ui::clGreen, true);
    f.RegistrarLogNFCe("Gravar", &console, 501);
    EXPECT_EQ(console.lineCount(), 1);
    ui::Memo lido(nullptr);
    ui::appendRtf(lido, coluna(501, "LOG_OPERACAO_VENDA"));
    EXPECT_EQ(lido.lines(), (std::vector<std::string>{"Venda iniciada", "   Reenviado pelo Gerenciador"}));
    // Without a memo the line goes to the last-line column.
    f.setarParametrosEDocNFCe(1, edoc::TTipoConexao::tcDBE, 3, edoc::TOrigemEnvio_Log::oeThreadEnvio);
    f.RegistrarLogNFCe("Enviado em segundo plano", nullptr, 501);
    EXPECT_EQ(coluna(501, "LOG_OPERACAO_ENVIO"), "Enviado em segundo plano");
}

TEST_F(Cupom, WithoutThePointOfSaleConnectionNothingIsAttempted) {
    data::Database* outro = nullptr;
    {
        pdv.setDatabaseName("OUTRO");
        outro = &pdv;
    }
    EXPECT_THROW(console().setarParametrosEDocNFCe(1, edoc::TTipoConexao::tcDBE, 3, edoc::TOrigemEnvio_Log::oePDV),
                 rtl::Exception);
    outro->setDatabaseName(edoc::kConexaoPDV);
    // A missing manager setting is refused with its own message.
    exec("UPDATE KALDO_PDV.PARAMETROS SET EDOC_GRUPO = ' '");
    try {
        prepara();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Atenção! Grupo não configurado!");
    }
}

TEST(NFCeRetorno, TheCouponReplyReaderAndTheStatusReply) {
    struct Caso {
        const char* linha;
        const char* situacao;
    } casos[] = {
        {"1|K|100|Autorizado|AUTORIZADA|", "A"},
        {"|K|204|Rejeicao: duplicidade de NF-e|REJEITADA|", "P"},
        {"|K|539|Rejeicao: valor invalido|REJEITADA|", "D"},
        {"|K|217|Rejeição: NFC-e não consta na base de dados da SEFAZ|REJEITADA|", "P"},
        {"|K||Lote em processamento|RECEBIDA|", "P"},
        {"|K||null|REGISTRADA|", "P"},
        {"1|K|101|Cancelamento homologado|CANCELADA|", "C"},
        {"|K|||ENVIADA|", "ENVIADA"},
    };
    for (const Caso& c : casos) {
        edoc::TRetornoManager r;
        edoc::lerRetornoNFCe(c.linha, "|", r, 7);
        EXPECT_EQ(r.situacao, c.situacao) << c.linha;
        EXPECT_EQ(r.id_documento, 7);
    }
    edoc::TRetornoManager r;
    edoc::lerRetornoNFCe("1|KEY|100|ok|AUTORIZADA|0||||5|1|PC|<![CDATA[<nfeProc>a|b</nfeProc>]]>", "|", r, 1);
    EXPECT_EQ(r.protocoloCancelamento, "PC");
    EXPECT_EQ(edoc::extrairXMLRetorno(r.xmlDestinatario), "<nfeProc>a|b</nfeProc>");

    EXPECT_EQ(edoc::lerStatusNFCe("AMBIENTE=Homologação|MODOATUAL=FS|SCAN=999|inativo|NORMAL=107|Em operação|"
                                  "[Estatística]|x")
                  .Modo,
              1);
    // Only the four modes of the coupon have a number; other words leave the mode as it was.
    for (const char* palavra : {"EPEC", "SVCAN", "SVCRS", "OUTRO"})
        EXPECT_EQ(edoc::lerStatusNFCe(std::string("AMBIENTE=Produção|MODOATUAL=") + palavra +
                                      "|SCAN=999|x|NORMAL=107|y|[Estatística]", 3).Modo, 3) << palavra;
    EXPECT_EQ(edoc::lerStatusNFCe("AMBIENTE=Produção|MODOATUAL=SCAN|SCAN=999|x|NORMAL=107|y|[Estatística]").Modo, 3);

    // The offline contingency keeps the coupon in typing with its text.
    edoc::TRetornoManager o;
    edoc::lerRetornoNFCe("|K|||REGISTRADA|", "|", o, 1);
    edoc::marcarContingenciaCupom("OFFLINE", "|K|||REGISTRADA|", false, o);
    EXPECT_EQ(o.situacao, "R");
    EXPECT_EQ(o.descricaoSituacao, "Em Digitação");
    EXPECT_EQ(o.descricaoRetorno, "NFCe emitida em Contingência OFFLINE");
    // FS-DA and DPEC mark the code only; FSDA puts the coupon in processing unless registered.
    for (auto [forma, resposta, codigo, situacao] :
         {std::tuple{"FS-DA", "|K|999||REGISTRADA|", "999", "RECEBIDA"},
          std::tuple{"DPEC", "DPEC 124 RECEBIDO", "124", "RECEBIDA"}, std::tuple{"FSDA", "|K|||X|", "", "P"},
          std::tuple{"FSDA", "|K|||X|", "", "REGISTRADA"}}) {
        edoc::TRetornoManager m;
        m.situacao = std::string(situacao) == "P" ? "RECEBIDA" : situacao;
        edoc::marcarContingenciaCupom(forma, resposta, true, m);
        EXPECT_EQ(m.codigoRetorno, codigo) << forma;
        EXPECT_EQ(m.situacao, situacao) << forma;
        EXPECT_EQ(m.descricaoRetorno, std::string("NFe emitida em Contingência ") + forma);
    }

    EXPECT_THROW(edoc::validaRejeicaoInutilizacaoNFCe("1|215|Rejeição: Falha no schema", "|"), rtl::Exception);
    try {
        edoc::validaRejeicaoInutilizacaoNFCe("1|215|rejeição: falha", "|");
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "rejeição: falha");
    }
    EXPECT_NO_THROW(edoc::validaRejeicaoInutilizacaoNFCe("1|100|ok", "|"));
    EXPECT_EQ(edoc::ReplaceCaracteres("Cação º Maçã ÜË"), "Cacao . Maca ue");
}

TEST_F(Cupom, TheEmissionModeOfThePointsOfSale) {
    exec("INSERT INTO KALDO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, MODO_INTEGRACAO) VALUES "
         "(4, 1, 'CAIXA 4', 1, 'ONLINE')");
    exec("INSERT INTO KALDO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, MODO_INTEGRACAO) VALUES "
         "(5, 1, 'CAIXA 5', 1, 'OFFLINE')");
    exec("INSERT INTO KALDO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, MODO_INTEGRACAO) VALUES "
         "(6, 1, 'CAIXA 6', 0, 'ONLINE')");
    TF_eDoc& f = prepara();
    f.AtualizarTipoEmissaoPDVs("9", edoc::TTipoConexao::tcDBE, 1, "Sem internet", rtl::DateTime::encode(2024, 6, 12, 9));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_PDV.PDV WHERE TIPO_EMISSAO = 9 AND CONTINGENCIA_MOTIVO = 'Sem internet' "
                    "AND TO_CHAR(CONTINGENCIA_DATA, 'HH24') = '09'"),
              "3");
    f.InserirLogTipoEmissao(3, 9, 7, 1, "Sem internet", "CAIXA", "OFFLINE", edoc::TTipoConexao::tcDBE);
    auto r = query("SELECT SEQUENCIAL_PDV, MOTIVO FROM KALDO_PDV.PDV_LOG_TIPO_EMISSAO ORDER BY SEQUENCIAL_PDV");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(data::valueAsString(r.rows[0][1]), "Sem internet");
    EXPECT_EQ(data::valueAsString(r.rows[1][1]), "Tipo Emissão Alterado pelo PDV:  3 Motivo: Sem internet");
    f.AtualizarTipoEmissaoPDVs("1", edoc::TTipoConexao::tcBDE, 1, "", rtl::DateTime());
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_PDV.PDV WHERE CONTINGENCIA_DATA IS NULL"), "4");

    f.SetarModoManagerNFCe("9");
    EXPECT_EQ(manager.servidor().lastRequest().query, "modo=10");
    f.SetarModoManagerNFCe("2");
    EXPECT_EQ(manager.servidor().lastRequest().query, "modo=");
    ui.answerNext("Modo de Emissão alterado com sucesso para Contingência FS-DA\r", ui::Result_OK);
    f.AlterarModoNFeParametros("FS-DA");
    EXPECT_EQ(manager.modo(), "FSDA");
    EXPECT_TRUE(f.verificarManagerAtivoNFCe());
    EXPECT_EQ(f.ValidarStatusNFeParametros(f.ConsultarStatusNFeParametros()).Modo, 1);
    // The NF-e status knows the national contingency modes too.
    for (auto [palavra, modo] : std::initializer_list<std::pair<const char*, int>>{
             {"EPEC", 4}, {"SVCAN", 4}, {"SVCRS", 5}, {"SCAN", 3}, {"OUTRO", 0}})
        EXPECT_EQ(f.ValidarStatusNFeParametros(std::string("AMBIENTE=Produção|MODOATUAL=") + palavra +
                                               "|SCAN=999|x|NORMAL=107|y|[Estatística]")
                      .Modo,
                  modo)
            << palavra;
    // Thirteen characters after "SCAN=" and after "NORMAL=" are skipped; a CR LF is one blank.
    edoc::TStatusNFCe s = f.ValidarStatusNFeParametros(
        "AMBIENTE=Homologação\r\n|MODOATUAL=EPEC|SCAN=SituacaoSCAN:Inativo;|NORMAL=SituacaoNFe: Em\r\noperação|"
        "[Estatística]|Documentos=3");
    EXPECT_EQ(s.Ambiente, "Homologação");
    EXPECT_EQ(s.Modo, 4);
    EXPECT_EQ(s.SitScan, "Inativo");
    EXPECT_EQ(s.SitSefaz, "Em operação");
}

TEST_F(Cupom, TheContingencyReasonsOpenTheParametersWhenClosed) {
    ui::ComboBox motivos(nullptr);
    motivos.setItems({"Outro"});
    // Parameters never set: nothing to add, and no refusal.
    EXPECT_NO_THROW(console().CarregarMotivosContingenciaNFCe(motivos));
    EXPECT_EQ(motivos.items(), (std::vector<std::string>{"Outro"}));
    // With the point of sale's parameters: its reasons, trimmed, after the items already there.
    prepara().CarregarMotivosContingenciaNFCe(motivos);
    EXPECT_EQ(motivos.items(), (std::vector<std::string>{"Outro", "Sem internet", "Falha SEFAZ"}));
    EXPECT_EQ(motivos.itemIndex(), -1);
}

// The preview fetches the PDF (the print opens it) and then opens it for the clerk.
TEST_F(Cupom, ThePreviewOpensTheFetchedPdfAgain) {
    const std::string chave = texto("SELECT CHAVE_ACESSO FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = 501");
    manager.documento(chave, "AUTORIZADA");
    prepara().PreviewNFCe(chave, &fita);
    ASSERT_EQ(shell.size(), 2u);
    EXPECT_EQ(shell[0], shell[1]);
    EXPECT_NE(shell[1].back().find(chave), std::string::npos);
}

// The NF-e print opens its PDF and hands nothing back.
TEST_F(Cupom, TheNFePrintOpensThePdfAndReturnsNothing) {
    const std::string chave = texto("SELECT CHAVE_ACESSO FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = 501");
    manager.documento(chave, "AUTORIZADA");
    EXPECT_EQ(prepara().ImprimirNFe_NFCeManagerEdoc("", chave, TTipoEnvioNFCe::TeNFE, "I"), "");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_NE(shell[0].back().find(chave), std::string::npos);
}
