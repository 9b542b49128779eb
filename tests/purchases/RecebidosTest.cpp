// "Importação XML": received documents, the recipient's manifestation, the forced XML
// export, ignoring, the history and export windows, and an invoice from a document.
#include <filesystem>
#include <fstream>

#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "purchases/U_HistoricoManifesto.h"
#include "purchases/U_Nota_Entrada_ExportarXml.h"
#include "purchases/U_Notas_Destinadas_Mde.h"
#include "purchases/testing/SefazStandin.h"
#include "tests/purchases/Fixture.h"
#include "purchases/testing/SefazStandin.h"
#include "platform/rtl/TimeZone.h"

using data::Value;

namespace {
// Builds the SOAP answer to a status query from its code and reason, the two values the tests
// vary: 100 for authorised, 101 for cancelled, 217 for a key not found. Both are inserted without
// escaping, so a reason containing & or < would make the XML malformed.
std::string situacaoSefaz(const std::string& cStat, const std::string& motivo) {
    return "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeResultMsg>"
           "<retConsSitNFe><cStat>" + cStat + "</cStat><xMotivo>" + motivo +
           "</xMotivo></retConsSitNFe></nfeResultMsg></soap12:Body></soap12:Envelope>";
}
} // namespace

TEST_F(Recebidos, TheListShowsDocumentsWithoutInvoiceAndReadsACTeIssuerFromItsXml) {
    recebido(1, chaveNFe(11, "44555666000181"));
    recebido(2, chaveNFe(12, "98765432000198", 57), "CTE");
    recebido(3, chaveNFe(13, "44555666000181"));
    // Invoice 1 carries the key of document 3, which takes that document off the list.
    nota(1, 13, "A", "2024-06-10", ", CHAVE_ACESSO_NFE", ", '" + chaveNFe(13, "44555666000181") + "'");
    // two manifestations of the first: its row shows the latest, once
    for (auto [id, evento] : {std::pair{5, "1"}, std::pair{4, "CC"}})
        exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (:i, :k, :e)",
             binds({{"i", Value(id)}, {"k", Value(chaveNFe(11, "44555666000181"))}, {"e", Value(evento)}}));
    auto& w = naImportacao();
    data::Query& q = *w.tela().Q_ImportaXML;
    // Three documents received, less the one already invoiced. Joining the two manifestations of
    // document 1 must not turn it into two rows either.
    EXPECT_EQ(q.recordCount(), 2);
    ASSERT_TRUE(q.locate("ID_MDECONSULTARETORNO", Value(2)));
    // The received row holds 44555666000181, as the test of the CT-e without its wrapper shows, so
    // this number comes from the stored XML.
    EXPECT_EQ(q.fieldByName("CNPJ").asString(), "98765432000198");
    EXPECT_EQ(q.fieldByName("NOMEEMITENTE").asString(), "TRANSPORTES DO SUL LTDA");
    EXPECT_EQ(q.fieldByName("MDE").asString(), "Não");
    ASSERT_TRUE(q.locate("ID_MDECONSULTARETORNO", Value(1)));
    EXPECT_EQ(q.fieldByName("NOMEEMITENTE").asString(), "CASA DAS EMBALAGENS LTDA");
    EXPECT_EQ(q.fieldByName("XML").asString(), "Sim");
    // Event '1' has id 5 and 'CC' has id 4. The higher id wins although it was inserted first, so
    // the latest is found by id and not by insertion order.
    EXPECT_EQ(q.fieldByName("MDE").asString(), "Sim/Confirmado");
    EXPECT_EQ(q.fieldByName("MDEDESCRICAO").asString(), "Confirmação da Operação");
    // the "MDe" cell shows the event, and the history's button only where there was a manifestation
    ui::GridColumn* mde = w.tela().view_ImportacaoXml->columnByFieldName("MDEDESCRICAO");
    EXPECT_NE(mde->kind, ui::ColumnKind::Button);
    // recNo counts from 1 and the grid's rows from 0, hence the subtraction.
    EXPECT_TRUE(mde->buttonsShown(q.recNo() - 1));
    ASSERT_TRUE(q.locate("ID_MDECONSULTARETORNO", Value(2)));
    EXPECT_FALSE(mde->buttonsShown(q.recNo() - 1));
}

TEST_F(Recebidos, MissingConnectionSettingsAreLoggedOneByOne) {
    // Two settings are removed and the port stays, so two messages are expected and the third must
    // be absent. Both are logged before the exception ends the connection attempt.
    exec("UPDATE KALDO_NFE.PARAMETROS SET XML_HOST = NULL, XML_SENHA = NULL");
    auto& w = naImportacao();
    EXPECT_THROW(w.ConectaEDoc(), rtl::Exception);
    EXPECT_TRUE(logContem("Atenção! Host não configurado!"));
    EXPECT_TRUE(logContem("Atenção! Senha não configurada!"));
    EXPECT_FALSE(logContem("Atenção! Porta não configurada!"));
    exec("UPDATE KALDO_NFE.PARAMETROS SET XML_HOST = 'HTTPS://edoc.local', XML_SENHA = 'x'");
    w.ConectaEDoc();
    // The scheme typed as HTTPS comes out in lower case, with the configured port appended.
    EXPECT_EQ(w.ServerURL, "https://edoc.local:" + std::to_string(manager.port()));
    EXPECT_FALSE(logContem("s3nha-xml"));
}

TEST_F(Recebidos, NFeAndCTeAreNeverTickedTogether) {
    recebido(1, chaveNFe(11, "44555666000181"));
    recebido(2, chaveNFe(12, "98765432000198", 57), "CTE");
    auto& w = naImportacao();
    marca({2, 1});
    EXPECT_TRUE(logContem("Não é permitido selecionar NF-e e CTe simultaneamente!"));
    // One of the two ticks survives, so the refusal undoes the offending tick and does not clear
    // the whole selection.
    EXPECT_EQ(w.QtdeSelecionadas(), 1);
}

// Opened by itself the manifestation dialog offers the offset the plant's zone keeps now.
TEST_F(Recebidos, TheManifestationsOffsetStartsAtThePlantsZone) {
    for (auto [zona, fuso] : {std::pair{"America/Manaus", "-04:00"}, {"America/Sao_Paulo", "-03:00"}}) {
        // The zone is set before the dialog is built, because the dialog fills its offset by
        // itself on creation. Each pass builds a new one.
        rtl::setWorkstationZone(zona);
        ui::Released<TF_Notas_Destinadas_Mde> d(new TF_Notas_Destinadas_Mde(nullptr));
        EXPECT_EQ(d->edFuso->text(), fuso);
    }
}

TEST_F(Recebidos, ManifestationSendsOneEventPerKeyAndLogsTheAnswer) {
    recebido(1, chaveNFe(11, "44555666000181"));
    recebido(2, chaveNFe(12, "44555666000181"));
    auto& w = naImportacao();
    marca({1, 2});
    std::vector<std::string> eventos;
    // The script has to be queued before b_mdeClick, which opens the dialog. The choices are
    // copied out so that the whole list can be compared after the dialog has closed.
    ui.onModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& d) {
        for (const auto& e : d.ComboBox1->items()) eventos.push_back(e);
        EXPECT_EQ(d.Memo1->lineCount(), 2);
        EXPECT_EQ(d.edFuso->text(), "-03:00");
        // Index 1 is "Confirmação da Operação". It leaves as tpEvento 210200 and is stored in the
        // history as event '1', both checked below.
        d.ComboBox1->setItemIndex(1);
        d.setModalResult(ui::Result_OK);
    });
    w.b_mdeClick();
    EXPECT_EQ(eventos, (std::vector<std::string>{"Conhecimento da Operação", "Confirmação da Operação",
                                                 "Desconhecimento da Operação", "Operação não realizada"}));
    // Two ticked keys make two requests and not one batch, and each adds its own history row.
    EXPECT_EQ(sefaz.requestCount(), 2u);
    EXPECT_NE(sefaz.lastRequest().body.find("<tpEvento>210200</tpEvento>"), std::string::npos);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_NFE.HISTORICO_MANIFESTO WHERE EVENTO = '1'"), "2");
    EXPECT_TRUE(logContem("Operação executada com sucesso!"));
    // Confirms that the queued dialog really was opened and answered.
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Recebidos, AnEventSentTwiceIsReportedAsAlreadyDone) {
    // 573 is the authority's code for a duplicate event. The window turns it into a message of its
    // own instead of logging it as a plain rejection.
    sefazResponde("573", "Rejeicao: Duplicidade de evento");
    recebido(1, chaveNFe(11, "44555666000181"));
    auto& w = naImportacao();
    // Called directly, without ticks or dialog: document type, keys and the index of the chosen
    // event are passed by hand.
    w.EnviaManifestacao("NFE", {chaveNFe(11, "44555666000181")}, 0, "");
    EXPECT_TRUE(logContem("Essa operação já foi executada!"));
}

TEST_F(Recebidos, EveryKeyGoesToTheManifestationAsTyped) {
    auto& w = naImportacao();
    std::string boa = chaveNFe(11, "44555666000181");
    // The second key keeps its 44 characters but ends in X where the check digit belongs. Both are
    // sent and recorded, so no check of the key's form takes place before sending.
    w.EnviaManifestacao("NFE", {boa, boa.substr(0, 43) + "X"}, 0, "");
    EXPECT_EQ(sefaz.requestCount(), 2u);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_NFE.HISTORICO_MANIFESTO"), "2");
}

TEST_F(Recebidos, MoreThanFiftyKeysAreRefused) {
    // 51 is one more than the limit. The numbers 101 to 151 keep the keys distinct.
    for (int i = 1; i <= 51; ++i) recebido(i, chaveNFe(100 + i, "44555666000181"));
    auto& w = naImportacao();
    w.MarcarTodos(1);
    EXPECT_EQ(w.QtdeSelecionadas(), 51);
    w.b_mdeClick();
    EXPECT_TRUE(logContem("Selecione no mímino 1 chave e no máximo 50 chaves."));
    // The refusal comes before anything is sent, and the check below shows that the dialog was not
    // opened either.
    EXPECT_EQ(sefaz.requestCount(), 0u);
    // back() on an empty list is undefined behaviour, so emptiness is tested first.
    EXPECT_TRUE(ui.windows().empty() || ui.windows().back().className != "TF_Notas_Destinadas_Mde");
}

TEST_F(Recebidos, CTeInDisagreementOnlyOffersItsCancellationAndMixedOnesStop) {
    std::string k1 = chaveNFe(21, "98765432000198", 57), k2 = chaveNFe(22, "98765432000198", 57);
    recebido(1, k1, "CTE");
    recebido(2, k2, "CTE");
    // Only k1 gets event X. Ticked together, the two CT-es therefore differ in their manifestation
    // and are refused.
    exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (1, :k, 'X')",
         binds({{"k", Value(k1)}}));
    auto& w = naImportacao();
    marca({1, 2});
    w.b_mdeClick();
    EXPECT_TRUE(logContem("As chaves selecionadas estão com situação MDe Diferentes. Por favor verifique!"));
    // Unticks everything, so that the second attempt holds k1 alone and reaches the dialog.
    w.MarcarTodos(0);
    marca({1});
    // Starting values that differ from the expected 5 and false, so the checks also fail when the
    // dialog never opens.
    int indice = -1;
    bool habilitada = true;
    ui.onModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& d) {
        indice = d.ComboBox1->itemIndex();
        habilitada = d.ComboBox1->enabled();
        d.setModalResult(ui::Result_Cancel);
    });
    w.b_mdeClick();
    // The entry is preselected and the box disabled, so the user can confirm or cancel but not
    // choose another event.
    EXPECT_EQ(indice, 5);
    EXPECT_FALSE(habilitada);
}

TEST_F(Recebidos, IgnoredDocumentsLeaveTheListAndComeBackWhenShown) {
    recebido(1, chaveNFe(11, "44555666000181"));
    auto& w = naImportacao();
    // Just the beginning of the question is given, and it is queued before the click that asks it.
    ui.answerNext("Deseja realmente marcar esse documento", ui::Result_Yes);
    w.btnIgnorarImportacaoClick();
    EXPECT_TRUE(w.tela().Q_ImportaXML->isEmpty());
    // The test ticks the box and then calls its click handler itself, which reloads the list with
    // the ignored document.
    w.tela().cbExibiDocumentosImportacaoXmllgnorada->setChecked(true);
    w.cbExibiDocumentosImportacaoXmllgnoradaClick();
    EXPECT_EQ(w.tela().Q_ImportaXML->recordCount(), 1);
    // The two buttons change places: with ignored documents shown, undoing is offered instead of
    // ignoring.
    EXPECT_TRUE(w.tela().btnDesfazerIgnorarImportacao->visible());
    EXPECT_FALSE(w.tela().btnIgnorarImportacao->visible());
}

TEST_F(Recebidos, AForcedExportThatBringsNoXmlWarns) {
    recebido(1, chaveNFe(11, "44555666000181"), "NFE", false);
    // 137 is the authority's answer for no document found. It carries no docZip, so there is
    // nothing to store and the user gets the message box.
    sefaz.on("POST", "/NFeDistribuicaoDFe",
             net::testing::Reply::xml("<Envelope><Body><retDistDFeInt><cStat>137</cStat></retDistDFeInt></Body></Envelope>"));
    auto& w = naImportacao();
    w.btnForcarDownloadXMLClick();
    // Asserted before the text is read, since without a message the next line would dereference
    // null.
    ASSERT_TRUE(ui.lastMessage());
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo de importação não disponivel no eDoc no momento.");
}

// The distribution service hands a document out as docZip: base64 of its gzip.
TEST_F(Recebidos, AForcedExportKeepsTheGzippedDocumentOfTheDistribution) {
    // The stored text is compared with this string character by character, so any change here,
    // even a space, needs a new docZip below.
    const std::string xml =
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
        "Id=\"NFe35240644555666000181550010000000111000000110\"><emit><xNome>CASA DAS EMBALAGENS LTDA</xNome></emit>"
        "</infNFe></NFe></nfeProc>";
    // made by the gzip and base64 of Python's standard library
    const std::string docZip =
        "H4sIAAAAAAACAzWP/QrCIBTFX0V8AD9KJcIJ1lYEawTrBdZSGmxzOGl7/Azr/nF/B87hHq4crbl514J16Mc5g68Qpj3Gy7KgyfnQ9Lab26ZH3WjRw+"
        "OYhuBt/Ny4DDJECFSyOhklox8JLs8MRm75hhHBGOdcCEEIoTvKeQRJQyn9i+8FM3RBybVyg1FHXWuQ6xoU14Mu9bmoalDecy1x8iVOaZwao0j794f6"
        "AO/8gb/RAAAA";
    // Two documents, one for each source: k1 takes the fixed reply, k2 the test server started
    // further down.
    const std::string k1 = chaveNFe(11, "44555666000181"), k2 = chaveNFe(12, "44555666000181");
    recebido(1, k1, "NFE", false);
    recebido(2, k2, "NFE", false);
    sefaz.on("POST", "/NFeDistribuicaoDFe",
             net::testing::Reply::xml("<Envelope><Body><retDistDFeInt><cStat>138</cStat><loteDistDFeInt>"
                                      "<docZip NSU=\"000000000000001\" schema=\"procNFe_v4.00.xsd\">" + docZip +
                                      "</docZip></loteDistDFeInt></retDistDFeInt></Body></Envelope>"));
    auto& w = naImportacao();
    // The forced export works on the current row, so the cursor is placed before each click.
    ASSERT_TRUE(w.tela().Q_ImportaXML->locate("ID_MDECONSULTARETORNO", Value(1)));
    w.btnForcarDownloadXMLClick();
    EXPECT_EQ(texto("SELECT ARQUIVO_XML FROM KALDO_FIS.MDE_XMLNFE WHERE CHAVE = :k", binds({{"k", Value(k1)}})), xml);

    // the host's stand-in of the service sends it the same way
    purchases::testing::SefazStandin autoridade;
    // The document is registered under k2, and the company's service address switched, before the
    // click that asks for it.
    autoridade.documento(k2, xml);
    exec("UPDATE KALDO_NFE.PARAMETROS SET MDE_URL = :u", binds({{"u", Value(autoridade.url())}}));
    ASSERT_TRUE(w.tela().Q_ImportaXML->locate("ID_MDECONSULTARETORNO", Value(2)));
    w.btnForcarDownloadXMLClick();
    EXPECT_EQ(texto("SELECT ARQUIVO_XML FROM KALDO_FIS.MDE_XMLNFE WHERE CHAVE = :k", binds({{"k", Value(k2)}})), xml);
}

// ---------------------------------------------------------------- invoice from a document

struct Geracao : Recebidos {
    // The imports requested so far, in order. It stays empty when a document was refused, which is
    // what the refusal tests check.
    std::vector<TF_Nota_Entrada_Novo::ImportacaoDocumento> abertas;
    // Opens the list and replaces the opening of the import with a hook that keeps a copy of each
    // request. A click on import therefore ends here and its data can be examined. The hook
    // belongs to this window, so a test that calls b.reset() has to call prepara again before
    // clicking.
    TF_Nota_Entrada_Novo& prepara() {
        auto& w = naImportacao();
        w.abreImportacaoDocumento = [this](const TF_Nota_Entrada_Novo::ImportacaoDocumento& d) { abertas.push_back(d); };
        return w;
    }
};

TEST_F(Geracao, AnAuthorisedNFeOfAKnownSupplierOpensTheImport) {
    // The status query is answered before the click that makes it; 100 lets the import go on.
    sefaz.on("POST", "/NFeConsultaProtocolo4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso")));
    recebido(1, chaveNFe(11, "44555666000181"));
    auto& w = prepara();
    marca({1});
    w.b_importa_notaClick();
    ASSERT_EQ(abertas.size(), 1u);
    // The issuer's CNPJ from the document has been resolved to the supplier code before the import
    // opens.
    EXPECT_EQ(abertas[0].codigoFornecedor, Value(501));
    EXPECT_EQ(abertas[0].ufEmpresa, "SP");
    EXPECT_EQ(abertas[0].documento.cnpjEmitente, "44555666000181");
    EXPECT_FALSE(logContem("Não foi gerado Entrada"));
}

TEST_F(Geracao, RefusalsAreLoggedWithTheKey) {
    // One reason for a refusal. prepara spoils a single condition of a document that would
    // otherwise be imported, and mensagem is the log text this must produce.
    struct Caso {
        const char* nome;
        std::function<void(const std::string& chave)> prepara;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no XML downloaded", [this](const std::string&) {
             exec("UPDATE KALDO_FIS.MDE_CONSULTARETORNO SET XML_DOWNLOAD = 'N'"); },
         "XML não encontrado! Chave de acesso: "},
        {"not authorised", [this](const std::string&) {
             // Runs after the loop has registered the answer 100 and takes its place for this
             // pass. Code and reason are logged joined by a bar.
             sefaz.on("POST", "/NFeConsultaProtocolo4", net::testing::Reply::xml(situacaoSefaz("217", "NF-e nao consta"))); },
         "217|NF-e nao consta"},
        {"no tax-authority service", [this](const std::string&) {
             // The failure is caught and logged with the prefix EXCEPTION, so the click itself
             // does not throw.
             exec("UPDATE KALDO_NFE.PARAMETROS SET MDE_URL = NULL"); },
         "EXCEPTION: serviço de consulta da SEFAZ não configurado para a empresa 1: informe o endereço do serviço (MDE_URL) "
         "nos parâmetros de NF-e da empresa"},
        {"unknown operation", [this](const std::string& k) {
             exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) VALUES (7, :k, 'OR')",
                    binds({{"k", Value(k)}})); },
         "Não é permitido gerar entrada quando o evento do Manifesto é"},
        {"layout 3.10", [this](const std::string& k) {
             // No WHERE is needed, as the pass has a single stored XML. Key and issuer stay the
             // same, so the layout version is the one difference.
             exec("UPDATE KALDO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :x", binds({{"x", Value(xmlNFe(k, "44555666000181", "3.10"))}})); },
         "Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe! Chave de Acesso: "},
        {"unknown supplier", [this](const std::string&) {
             // Takes the issuer's CNPJ away from the registered entities, so the lookup by
             // 44555666000181 finds no supplier.
             exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '00000000000000'"); },
         "Fornecedor não cadastrado! Chave de Acesso: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each pass first restores what an earlier case may have changed: rows, CNPJ, service
        // address and the answer to the status query. A new case that alters anything else needs
        // its reset added here.
        exec("DELETE FROM KALDO_FIS.MDE_CONSULTARETORNO");
        exec("DELETE FROM KALDO_FIS.MDE_XMLNFE");
        exec("DELETE FROM KALDO_NFE.HISTORICO_MANIFESTO");
        exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '44555666000181'");
        exec("UPDATE KALDO_NFE.PARAMETROS SET MDE_URL = :u", binds({{"u", Value(sefaz.url())}}));
        sefaz.on("POST", "/NFeConsultaProtocolo4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso")));
        std::string k = chaveNFe(11, "44555666000181");
        recebido(1, k);
        // Has to follow recebido, since several cases update the rows it inserts.
        c.prepara(k);
        // Drops the previous pass's window, so this one opens its list on the data just prepared.
        b.reset();
        auto& w = prepara();
        marca({1});
        w.b_importa_notaClick();
        EXPECT_TRUE(logContem(c.mensagem));
        // Every refusal ends with this line as well, whatever its cause, so both messages are
        // checked.
        EXPECT_TRUE(logContem("Não foi gerado Entrada para a Chave de acesso: " + k));
        EXPECT_TRUE(abertas.empty());
    }
}

// The browser does not compare the recipient or the CT-e's taker with the company: an NF-e
// addressed elsewhere goes on to its issuer, a CT-e another company takes opens the import.
TEST_F(Geracao, AnotherCompanysDocumentGoesOnToItsIssuerAndTheImport) {
    sefaz.on("POST", "/NFeConsultaProtocolo4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso")));
    sefaz.on("POST", "/CTeConsultaV4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso do CT-e")));
    exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '00000000000000'");   // no supplier of the NF-e either
    const std::string nfe = chaveNFe(11, "44555666000181"), cte = chaveNFe(31, "98765432000198", 57);
    recebido(1, nfe);
    recebido(2, cte, "CTE");
    // the CT-e names its addressee as the one that takes it
    std::string tomado = xmlCTe(cte, "98765432000198");
    // 5 is the length of "<ide>", so the tag is replaced by itself plus the taker's block.
    tomado.replace(tomado.find("<ide>"), 5, "<ide><toma3><toma>3</toma></toma3>");
    exec("UPDATE KALDO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :x WHERE CHAVE = :k", binds({{"x", Value(tomado)}, {"k", Value(cte)}}));
    // From here on neither document is addressed to the company, the situation in which a
    // comparison would object.
    exec("UPDATE KALDO_FIS.EMPRESA SET CGC = '99.888.777/0001-00' WHERE CODIGO_EMPRESA = 1");
    // Inside the loop this variable hides the fixture's recebido function, so the documents are
    // inserted before it.
    for (int recebido : {1, 2}) {
        SCOPED_TRACE(recebido);
        abertas.clear();
        b.reset();
        auto& w = prepara();
        marca({recebido});
        w.b_importa_notaClick();
        EXPECT_FALSE(logContem("não confere com a Empresa")) << ::testing::PrintToString(log());
        if (recebido == 1) {
            // Reaching the supplier lookup proves that the foreign recipient did not stop the
            // NF-e. The lookup then fails because of the CNPJ overwritten above.
            EXPECT_TRUE(logContem("Fornecedor não cadastrado! Chave de Acesso: " + nfe));
            EXPECT_TRUE(abertas.empty());
        } else {
            // The same update took the CT-e issuer's CNPJ from the entities too, yet the import
            // opens: a missing supplier does not hold a CT-e back.
            EXPECT_EQ(abertas.size(), 1u);
        }
    }
}

TEST_F(Geracao, ADocumentCancelledAtSefazIsMarkedCancelled) {
    sefaz.on("POST", "/CTeConsultaV4", net::testing::Reply::xml(situacaoSefaz("101", "Cancelamento homologado")));
    std::string k = chaveNFe(31, "98765432000198", 57);
    recebido(1, k, "CTE");
    auto& w = prepara();
    marca({1});
    w.b_importa_notaClick();
    // A cancellation is told in a message box and also written to the received row, unlike the
    // other refusals, which go to the log.
    EXPECT_EQ(ui.lastMessage()->text, "Esse CT-e foi cancelado na SEFAZ! Chave de acesso: " + k);
    EXPECT_EQ(texto("SELECT SITUACAO_NFE FROM KALDO_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = 1"), "CANCELADA");
    EXPECT_TRUE(abertas.empty());
}

// The host's stand-in of the tax authority, reached through the database's package.
TEST_F(Geracao, TheTaxAuthorityStandInAuthorisesKeysAndTellsTheCancelledOnes) {
    purchases::testing::SefazStandin autoridade;
    exec("UPDATE KALDO_NFE.PARAMETROS SET MDE_URL = :u", binds({{"u", Value(autoridade.url())}}));
    const std::string autorizada = chaveNFe(11, "44555666000181"), cancelada = chaveNFe(12, "44555666000181");
    // Just the cancelled key is registered; the server answers for the other one as authorised
    // without being told about it.
    autoridade.situacao(cancelada, "101", "Cancelamento de NF-e homologado");
    recebido(1, autorizada);
    recebido(2, cancelada);
    auto& w = prepara();
    marca({1});
    w.b_importa_notaClick();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_FALSE(logContem("Não foi gerado Entrada"));
    // A new window for the second half, so that the tick on document 1 is not carried over.
    b.reset();
    auto& outra = prepara();
    marca({2});
    outra.b_importa_notaClick();
    EXPECT_EQ(ui.lastMessage()->text, "Essa NF-e foi cancelada na SEFAZ! Chave de acesso: " + cancelada);
    // Still the single entry from the first half; the cancelled document added none.
    EXPECT_EQ(abertas.size(), 1u);
}

TEST_F(Geracao, ACTeOfLayout200IsRefusedInTheNFesWording) {
    sefaz.on("POST", "/CTeConsultaV4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso do CT-e")));
    const std::string k = chaveNFe(31, "98765432000198", 57);
    recebido(1, k, "CTE");
    // The CT-e is authorised and complete, so its layout 2.00 is the one thing left to refuse.
    exec("UPDATE KALDO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :x", binds({{"x", Value(xmlCTe(k, "98765432000198", "2.00"))}}));
    auto& w = prepara();
    marca({1});
    w.b_importa_notaClick();
    EXPECT_TRUE(logContem("Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe!"));
    EXPECT_FALSE(logContem("layout do CTe"));
    EXPECT_TRUE(abertas.empty());
}

// A CT-e stored without its processed wrapper is bound as one and refused by the binding; the
// list shows its received row's issuer.
TEST_F(Geracao, ACTeWithoutItsProcessedWrapperIsRefusedByTheBinding) {
    sefaz.on("POST", "/CTeConsultaV4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso do CT-e")));
    const std::string k = chaveNFe(31, "98765432000198", 57);
    recebido(1, k, "CTE");
    std::string xml = xmlCTe(k, "98765432000198");
    // 6 is the length of "</CTe>", so the cut includes the closing tag.
    const size_t inicio = xml.find("<CTe>"), fim = xml.find("</CTe>") + 6;
    std::string nua = xml.substr(inicio, fim - inicio);
    // Replaces the five characters of "<CTe>" with the same tag carrying the namespace, so the
    // bare element still counts as a CT-e once it stands alone.
    nua.replace(0, 5, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">");
    exec("UPDATE KALDO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :x", binds({{"x", Value(nua)}}));
    auto& w = prepara();
    data::Query& q = *w.tela().Q_ImportaXML;
    ASSERT_TRUE(q.locate("ID_MDECONSULTARETORNO", Value(1)));
    // Without the wrapper the issuer is not taken from the XML, which names 98765432000198; the
    // list falls back to the number in the received row.
    EXPECT_EQ(q.fieldByName("CNPJ").asString(), "44555666000181");
    marca({1});
    w.b_importa_notaClick();
    // The binding's error is logged with the key and does not leave the click as an exception.
    EXPECT_TRUE(logContem("Erro ao importar XML: Interface not supported - Chave de Acesso: " + k));
    EXPECT_TRUE(logContem("Não foi gerado Entrada para a Chave de acesso: " + k));
    EXPECT_TRUE(abertas.empty());
}

TEST_F(Geracao, TwoTickedDocumentsAreRefusedWithABox) {
    recebido(1, chaveNFe(11, "44555666000181"));
    recebido(2, chaveNFe(12, "44555666000181"));
    auto& w = prepara();
    marca({1, 2});
    w.b_importa_notaClick();
    EXPECT_EQ(ui.lastMessage()->text, "Não é permitido selecionar mais que 1 nota simultaneamente!");
    // The count of ticks is checked first, before the authority is asked about either document.
    EXPECT_EQ(sefaz.requestCount(), 0u);
}

TEST_F(Geracao, AKeyAlreadyBookedIsRefusedWithItsInvoice) {
    sefaz.on("POST", "/NFeConsultaProtocolo4", net::testing::Reply::xml(situacaoSefaz("100", "Autorizado o uso")));
    std::string k = chaveNFe(11, "44555666000181");
    recebido(1, k);
    auto& w = prepara();
    // Inserted after the list was opened on purpose: a document that already has an invoice is
    // left out when the list loads, and there would be no row to tick.
    nota(1, 11, "A", "2024-06-10", ", CHAVE_ACESSO_NFE", ", '" + k + "'");
    marca({1});
    w.b_importa_notaClick();
    EXPECT_TRUE(logContem("Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: 11\r"
                          "Data de Entrada: 10/06/2024"));
}

TEST_F(Recebidos, ManualUploadPostsTheFileAndLogsTheAnswer) {
    manager.on("POST", "/ManagerAPIWeb/nfe/importa", net::testing::Reply::text("OK: arquivo recebido"));
    std::string arquivo = tmp + "/nota.xml";
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the upload reads it.
    std::ofstream(arquivo) << "<nfe>&</nfe>";
    auto& w = naImportacao();
    // Answers the file dialog that the click opens.
    ui.answerFile(arquivo);
    w.cxButton1Click();
    auto r = manager.lastRequest();
    // The content travels as the form field arquivo, percent-encoded: < becomes %3C, & becomes
    // %26, / becomes %2F and > becomes %3E. Unencoded, the & would end the field early.
    EXPECT_EQ(r.body, "arquivo=%3Cnfe%3E%26%3C%2Fnfe%3E");
    EXPECT_EQ(r.header("grupo"), "MATRIZ");
    EXPECT_EQ(r.header("cnpj"), "11222333000181");
    EXPECT_TRUE(logContem("OK: arquivo recebido"));
    EXPECT_TRUE(logContem("Atualize a pesquisa (F3), e importe Notas de Entrada."));
}

// ---------------------------------------------------------------- history and export windows

TEST_F(Recebidos, HistoryListsTheEventsOfTheKeyNewestFirst) {
    std::string k = chaveNFe(11, "44555666000181");
    // Event '2' has a description and 'Z' has none. Z is the later of the two, 5 June against 1
    // June, so it has to come first.
    exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO, DATA_EVENTO, "
         "WEBSERVICE_RETORNO) VALUES (1, :k, '2', TO_DATE('2024-06-01', 'YYYY-MM-DD'), 'AUTORIZADA|1'), "
         "(2, :k, 'Z', TO_DATE('2024-06-05', 'YYYY-MM-DD'), NULL)",
         binds({{"k", Value(k)}}));
    TF_HistoricoManifesto h(nullptr);
    h.Q_Historico->paramByName("chave").setString(k);
    h.Q_Historico->open();
    ASSERT_EQ(h.Q_Historico->recordCount(), 2);
    // An unknown event code gives an empty description and keeps its row in the list.
    EXPECT_EQ(h.Q_Historico->fieldByName("DESCR_EVENTO").asString(), "");
    h.Q_Historico->next();
    EXPECT_EQ(h.Q_Historico->fieldByName("DESCR_EVENTO").asString(), "Ciência da Operação");
    h.Q_Historico->paramByName("chave").setString(chaveNFe(99));
    // The open query keeps the rows of the old key; the new parameter takes effect once it is
    // closed and opened again.
    h.Q_Historico->close();
    h.Q_Historico->open();
    EXPECT_TRUE(h.Q_Historico->isEmpty());
}

TEST_F(Recebidos, ExportWritesTheTickedXmlOnceAndUnticksEveryRow) {
    std::string k1 = chaveNFe(11, "44555666000181"), k2 = chaveNFe(12, "44555666000181");
    // The base folder comes from the company's book parameters. Pointing it at tmp keeps the
    // exported files inside the test's own directory.
    exec("INSERT INTO KALDO_FIS.PARAMETRO_LIVROS (CODIGO_EMPRESA, CAMINHO_BASE) VALUES (1, :c)", binds({{"c", Value(tmp)}}));
    nota(1, 11, "A", "2024-06-12", ", CHAVE_ACESSO_NFE", ", '" + k1 + "'");
    nota(2, 12, "A", "2024-06-12", ", CHAVE_ACESSO_NFE", ", '" + k2 + "'");
    recebido(1, k1);
    recebido(2, k2);
    auto& w = browser();
    // Below the base folder the export files by company CNPJ and then by year and month, here
    // 2024-06 for invoices of 12 June.
    std::filesystem::path pasta = std::filesystem::path(tmp) / "11222333000181" / "2024-06";
    std::filesystem::create_directories(pasta);
    // A file for k2 is already there with other content, to show that the export does not
    // overwrite it.
    std::ofstream(pasta / ("NF" + k2 + ".xml")) << "antigo";
    TF_Nota_Entrada_ExportarXml x(&w);
    // Start and end are the same day and both invoices of that day are found, so both limits are
    // inclusive.
    x.DataInicialEd->setDate(rtl::DateTime::encode(2024, 6, 12));
    x.DataFinalEd->setDate(rtl::DateTime::encode(2024, 6, 12));
    x.AtualizaDados();
    ASSERT_EQ(x.Q_Nota_Entrada->recordCount(), 2);
    x.Marca(1);
    ui.answerNext("Deseja exportar o arquivo XML das Notas selecionadas?", ui::Result_Yes);
    // Abort carries no text of its own, so the last message box is reported as the reason for the
    // failure.
    try {
        x.B_GravaClick();
    } catch (const rtl::Abort&) {
        ADD_FAILURE() << (ui.lastMessage() ? ui.lastMessage()->text : "");
    }
    EXPECT_EQ(files::readTextFile(pasta / ("NF" + k1 + ".xml")), xmlNFe(k1, "44555666000181"));
    EXPECT_EQ(files::readTextFile(pasta / ("NF" + k2 + ".xml")), "antigo");
    EXPECT_EQ(ui.lastMessage()->text, "Arquivos exportados com sucesso no caminho \"" + tmp + "\"!");
    x.Q_Nota_Entrada->first();
    // Checks the first row; the second click then fails for lack of any ticked invoice, which
    // covers the others.
    EXPECT_EQ(x.Q_Nota_Entrada->fieldByName("CHECK").asInteger(), 0);
    EXPECT_THROW(x.B_GravaClick(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não há notas fiscais selecionadas.");
}

TEST_F(Recebidos, ExportShowsTheIssueModeOfOwnDocumentsAsTheFunctionGivesIt) {
    // forma is pasted into the SQL as it stands, so "NULL" becomes the keyword and not a text.
    // modo is the description expected in the export list.
    struct Caso {
        int seq;
        const char* forma;
        const char* modo;
    } casos[] = {{1, "NULL", ""}, {2, "2", "Contingência FS"}};
    // One number ties the records together: for seq 2 the fiscal document has id 2, the invoice
    // sequence 2 and number 12, and the key is built from 12.
    for (const Caso& c : casos) {
        std::string k = chaveNFe(10 + c.seq, "44555666000181");
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, EMITENTE, FORMA_EMISSAO) VALUES (" +
             std::to_string(c.seq) + ", 0, " + c.forma + ")");
        nota(c.seq, 10 + c.seq, "A", "2024-06-12", ", CHAVE_ACESSO_NFE, ID_NOTA_FISCAL",
             ", '" + k + "', " + std::to_string(c.seq));
        recebido(c.seq, k);
    }
    auto& w = browser();
    TF_Nota_Entrada_ExportarXml x(&w);
    x.DataInicialEd->setDate(rtl::DateTime::encode(2024, 6, 12));
    x.DataFinalEd->setDate(rtl::DateTime::encode(2024, 6, 12));
    x.AtualizaDados();
    ASSERT_EQ(x.Q_Nota_Entrada->recordCount(), 2);
    for (const Caso& c : casos) {
        // Finds each invoice by its sequence, so the order of the list does not matter.
        ASSERT_TRUE(x.Q_Nota_Entrada->locate("SEQUENCIAL_NOTA_ENTRADA", Value(c.seq)));
        // A NULL mode gives an empty description, mode 2 gives "Contingência FS".
        EXPECT_EQ(x.Q_Nota_Entrada->fieldByName("DESC_FORMA_EMISSAO").asString(), c.modo) << c.seq;
    }
}
