// The purchase-invoice window asks the e-document manager and the XML-document server
// (stand-ins on 127.0.0.1) for the tax authority's situation of the access key.
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/purchases/Detalhe.h"

using data::Value;

namespace {

// The server's answer: one document of the key in that situation, or none.
std::string notasDestinadas(const std::string& chave, const std::string& situacao) {
    // An empty key leaves out both the item and the document, so the reply is still a complete
    // envelope holding an array of no entries.
    std::string itens = chave.empty() ? "" : "<item href=\"#2\"/>";
    std::string nota = chave.empty() ? ""
                                     : "<NS3:NFeStruct id=\"2\" xsi:type=\"NS3:NFeStruct\" xmlns:NS3=\"urn:U_VQZ\"><chave>" +
                                           chave + "</chave><situacao>" + situacao + "</situacao></NS3:NFeStruct>";
    // The parts are linked by reference, as SOAP encoding allows: the return points to the array
    // with id 1, whose item points to the document with id 2. An href and its id must be changed
    // together.
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
           "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_VQZ-IVQZ\"><return href=\"#1\"/>"
           "</NS1:ConsultaNotasDestinadasResponse><NS2:NFeStructArray id=\"1\" xsi:type=\"SOAP-ENC:Array\" "
           "xmlns:NS2=\"urn:U_VQZ\">" + itens + "</NS2:NFeStructArray>" + nota + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

const char* kSoap = "/XmlDbWS.dll/soap/IVQZ";
const char* kEnvia = "/ManagerAPIWeb/nfe/envia";

// Runs the window against two local HTTP servers. The servers are members, so they already have
// their ports when the constructor body writes them into the settings. Each counts its own
// requests, which lets a test tell a consultation (xml) from a synchronisation (manager).
class SefazChave : public Detalhe {
protected:
    SefazChave() {
        exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_USUARIO, XML_HOST, XML_PORTA, XML_GRUPO, XML_SENHA, "
             "EDOC_DELIMITADOR) VALUES (1, 'compras', '127.0.0.1', :porta, 'MATRIZ', 's3nha-xml', '|')",
             binds({{"porta", Value(std::to_string(manager.port()))}}));
        // Here host and port go into one string, while the manager's settings above keep them in
        // separate columns.
        exec("UPDATE KALDO.CONFIG_KALDO SET SERVIDOR_XML_DOCUMENTOS = :s",
             binds({{"s", Value("127.0.0.1:" + std::to_string(xml.port()))}}));
        notaComItem("A");
        // Read back from the invoice so that the server's answer carries the very key the window
        // asks about.
        chave = texto("SELECT CHAVE_ACESSO_NFE FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1");
        ui.acknowledgeOkBoxes();
    }
    // An empty situation means no document at all, so the key is emptied with it. A later call
    // replaces the earlier reply, and tests use this to change the answer midway.
    void xmlResponde(const std::string& situacao) {
        xml.on("POST", kSoap, net::testing::Reply::xml(notasDestinadas(situacao.empty() ? "" : chave, situacao)));
    }
    // The body is plain text whose fields are parted by the delimiter set in the settings, "|".
    void managerResponde(const std::string& corpo) { manager.on("POST", kEnvia, net::testing::Reply::text(corpo)); }
    std::string rotulo() { return tela().LblResultadoSefaz->caption(); }

    net::testing::StandinServer manager, xml;
    std::string chave;
};

} // namespace

TEST_F(SefazChave, ACancelledKeyIsKeptAndTheSaveRefusesIt) {
    xmlResponde("CANCELADA");
    abre();
    b->Q_Nota_Entrada->fieldByName("DATA_EMISSAO").clear();
    w->ConsultaSituacaoChaveSefaz();
    EXPECT_EQ(w->ErroChaveAcessoSefaz(), "CANCELADA");
    EXPECT_EQ(rotulo(), "Nota Cancelada na SEFAZ!");
    EXPECT_TRUE(tela().SBResultadoSefazErro->visible());
    EXPECT_FALSE(tela().SBResultadoSefazOk->visible());
    EXPECT_EQ(ui.lastMessage()->text,
              "Não é permitido gravar essa Nota pois ela se encontra CANCELADA na SEFAZ! Por favor, verifique!");
    // no issue date: the period starts 15 days before the entry
    std::string corpo = xml.lastRequest().body;
    // The entry is on 10/06/2024: ten days back is 31/05 and five more give 26/05. The angle
    // brackets make the match cover a whole element value.
    EXPECT_NE(corpo.find(">26/05/2024<"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find(">10/06/2024<"), std::string::npos);
    // The key was found, so no synchronisation is needed, even though the situation is a refusal.
    EXPECT_EQ(manager.requestCount(), 0u);
    EXPECT_TRUE(tela().TimerSefaz->enabled());

    // The same window asks again: a good answer must undo the kept refusal, with "N" standing for
    // no error, and swap the two indicators.
    xmlResponde("AUTORIZADA");
    w->SBSinconizaSEFAZClick();
    EXPECT_EQ(w->ErroChaveAcessoSefaz(), "N");
    EXPECT_TRUE(tela().SBResultadoSefazOk->visible());
    EXPECT_FALSE(tela().SBResultadoSefazErro->visible());
}

TEST_F(SefazChave, AMissingKeySynchronisesOnceAndAsksAgain) {
    xmlResponde("");
    managerResponde("137|Nenhum documento localizado|");
    abre().ConsultaSituacaoChaveSefaz();
    EXPECT_EQ(manager.requestCount(), 1u);
    // One consultation before the synchronisation and one after it. The second also finds nothing,
    // and the single manager request shows that the retry does not loop.
    EXPECT_EQ(xml.requestCount(), 2u);
    // The form encoding turns "=" into %3D, so the value sent is "Documento=dfe".
    EXPECT_EQ(manager.lastRequest().body, "arquivo=Documento%3Ddfe");
    EXPECT_EQ(w->ErroChaveAcessoSefaz(), "NÃO LOCALIZADA");
    EXPECT_EQ(w->sincronizouSefaz, 0);
    EXPECT_EQ(rotulo(), "Nota não localizada na SEFAZ! Tente a opção Sincronizar!");
    int vezes = 0;
    // rfind with position 0 matches only at the start of the text, so the rest of the message is
    // free to vary. Two consultations failed, yet the user is told once.
    for (const std::string& m : ui.messageTexts()) vezes += m.rfind("Nota não localizada na SEFAZ! Pode ser", 0) == 0;
    EXPECT_EQ(vezes, 1);
}

TEST_F(SefazChave, AListWithoutTheKeyChangesNothingAndSynchronisesNothing) {
    // The list is not empty but holds another key, 44 nines. Its cancellation must not be taken
    // for this invoice's, nor does it count as a missing document that would start a
    // synchronisation.
    xml.on("POST", kSoap, net::testing::Reply::xml(notasDestinadas(std::string(44, '9'), "CANCELADA")));
    abre();
    size_t mensagens = ui.messageTexts().size();
    w->ConsultaSituacaoChaveSefaz();
    EXPECT_EQ(manager.requestCount(), 0u);
    EXPECT_EQ(xml.requestCount(), 1u);
    EXPECT_EQ(w->ErroChaveAcessoSefaz(), "N");
    EXPECT_EQ(ui.messageTexts().size(), mensagens);
    EXPECT_FALSE(tela().SBResultadoSefazErro->visible());
}

TEST_F(SefazChave, TheSettingsAreTheSessionCompanysWhateverTheHeadersCompany) {
    abre();
    // The fixture inserts settings for company 1, so reading them by the header's company 2 would
    // not find that row.
    b->Q_Nota_Entrada->fieldByName("CODIGO_EMPRESA").setInteger(2);
    EXPECT_NO_THROW(w->CarregaParametrosManager());
    EXPECT_EQ(rotulo(), "");
}

TEST_F(SefazChave, TheManagersReplyDecidesWhatFollows) {
    // `consultas` is how many XML consultations the reply should lead to. The label is compared
    // only where that is 0, because a consultation that follows writes its own result there. The
    // exception reply is split at commas and shows just its last part.
    struct Caso {
        const char* resposta;
        const char* rotulo;
        size_t consultas;
        bool erro;
    } casos[] = {
        {"656|Rejeicao: Consumo Indevido|", "Consumo indevido, tente mais tarde.", 0, false},
        {"999|Falha|tente de novo", "999\rFalha\rtente de novo", 0, true},
        {"EXCEPTION,EspdAPIWebAuthenticationException,Usuario invalido", "Usuario invalido", 0, true},
        {"138|Documentos localizados|", "Existem mais documentos, por favor repita a operação.", 1, false},
    };
    xmlResponde("AUTORIZADA");
    abre();
    for (const Caso& c : casos) {
        managerResponde(c.resposta);
        // The window and the servers live through all the cases, so requests are counted as a
        // difference.
        size_t antes = xml.requestCount();
        w->SBConsultaSEFAZClick();
        EXPECT_EQ(xml.requestCount() - antes, c.consultas) << c.resposta;
        EXPECT_EQ(tela().SBResultadoSefazErro->visible(), c.erro) << c.resposta;
        if (c.consultas == 0) { EXPECT_EQ(rotulo(), c.rotulo) << c.resposta; }
        EXPECT_TRUE(tela().TimerSefaz->enabled());
    }
    // the 138 reply asked again and found the key authorised
    EXPECT_EQ(w->ErroChaveAcessoSefaz(), "N");
    // Made visible first, so that the check after the timer proves that the timer hides it.
    tela().LblResultadoSefaz->setVisible(true);
    tela().TimerSefaz->fire();
    EXPECT_FALSE(tela().LblResultadoSefaz->visible());
    EXPECT_EQ(rotulo(), "");
}

TEST_F(SefazChave, NoKeyOrNoSettingsSendsNothing) {
    abre();
    b->Q_Nota_Entrada->fieldByName("CHAVE_ACESSO_NFE").clear();
    w->ConsultaSituacaoChaveSefaz();
    EXPECT_EQ(xml.requestCount(), 0u);
    EXPECT_TRUE(ui.messages().empty());

    b->Q_Nota_Entrada->fieldByName("CHAVE_ACESSO_NFE").setString(chave);
    exec("UPDATE KALDO_NFE.PARAMETROS SET XML_GRUPO = NULL");
    // Caught by hand rather than with EXPECT_THROW because the message text is checked too.
    try {
        w->SBConsultaSEFAZClick();
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Atenção! Host não configurado para CNPJ 11222333000181");
    }
    // The label names the setting that is missing, the group, while the exception speaks of the
    // host and the company's CNPJ.
    EXPECT_EQ(rotulo(), "Atenção! Grupo não configurado!");
    EXPECT_EQ(manager.requestCount() + xml.requestCount(), 0u);
    EXPECT_FALSE(tela().TimerSefaz->enabled());
}

TEST_F(SefazChave, ThePanelShowsForANewTypedNFeOfACompanyThatConsults) {
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET CONSULTA_CHAVE_ACESSO_SEFAZ = 1 WHERE CODIGO_EMPRESA = 1");
    abre();
    EXPECT_FALSE(tela().PnConsultaChaveAcesso->visible());   // an invoice already saved
    EXPECT_FALSE(tela().SBConsultaSEFAZ->enabled());
    // The opening left the panel hidden for this saved invoice; with auxT at 0 the same invoice
    // gets it.
    w->auxT = 0;
    w->ExibeConsultaSefaz();
    EXPECT_TRUE(tela().PnConsultaChaveAcesso->visible());
    EXPECT_TRUE(tela().TimerSefaz->enabled());
    xmlResponde("AUTORIZADA");
    w->DBEdit_ChaveAcessoNFeExit();
    EXPECT_TRUE(tela().SBConsultaSEFAZ->enabled());
    EXPECT_EQ(xml.requestCount(), 1u);
    w->DBEdit_ChaveAcessoNFeExit();   // the same key is not asked again
    EXPECT_EQ(xml.requestCount(), 1u);

    // Model 57 is the CT-e, not an NF-e, so the panel goes away although the company still
    // consults.
    b->Q_Nota_Entrada->fieldByName("CODIGO_MODELO_DOCUMENTO").setString("57");
    w->ExibeConsultaSefaz();
    EXPECT_FALSE(tela().PnConsultaChaveAcesso->visible());
}
