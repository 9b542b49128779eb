// "Dados XML": the NF-e fetched from a stand-in e-document manager on 127.0.0.1, the CT-e
// from a file or a folder, the settings, the replies and the checks before the import form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/Shell.h"
#include "platform/net/Base64.h"
#include "platform/net/testing/StandinServer.h"
#include "platform/rtl/Exceptions.h"
#include "supplierimport/U_Dados_XML_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/support/StandInTest.h"

using data::Value;
namespace fs = std::filesystem;

namespace {

// The 14 digits after the first six are the CNPJ registered below for supplier 501, and the group
// 000004567 is the document number 4567 that the tests expect.
const char* const kChaveNFe = "35240699888777000100550010000045671000045676";

std::string fixture(const char* nome) { return files::readTextFile(std::string(SUPPLIERIMPORT_FIXTURES) + "/" + nome); }

// Runs the dialog against a local HTTP server whose port is written to the company's settings, so
// requests take the normal path from settings to reply. The database starts with company 1,
// supplier 501 and a carrier that exists only as an entity. Import forms are scripted first, with
// fechaForma or onModal, and abre then opens the dialog and runs the test's steps inside it.
class DadosXml : public StandInTest {
protected:
    DadosXml() {
        ui.acknowledgeOkBoxes();
        fs::create_directories(tmp);
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (1, 'FRIGORIFICO DEMO', "
             "'11222333000181', 'SP')");
        // The server is a member, so it already has its port when this body runs. The delimiter
        // set here is the one that separates the fields of the manager's error replies.
        exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, XML_USUARIO, XML_SENHA, "
             "EDOC_DELIMITADOR, IDENTIFICACAO_AMBIENTE_NFE) VALUES (1, '127.0.0.1', :porta, 'GRUPO1', 'edoc', "
             "'segredo', ';', 1)",
             binds({{"porta", Value(std::to_string(servidor.port()))}}));
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF, ATIVA) VALUES (901, 'FRIGOMAQ', "
             "'99888777000100', 'SP', 1)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF) VALUES (501, "
             "'FRIGOMAQ', '99888777000100', 901, 'SP')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF, ATIVA) VALUES (902, 'TRANSPORTES', "
             "'55444333000100', 'SP', 1)");
        d = std::make_unique<TF_Dados_XML_Novo>(nullptr);
        // The registry is replaced by a file in the test's own folder: values last from one
        // opening of the dialog to the next, but do not pass to another test.
        d->Registro = files::Settings(tmp / "registry.ini");
    }
    ~DadosXml() override {
        // The dialog goes before the folder that holds its settings file. The error code keeps
        // remove_all from throwing inside a destructor.
        d.reset();
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
    // Opens the dialog on company 1; `passos` runs while it is shown.
    void abre(std::function<void(TF_Dados_XML_Novo&)> passos) {
        // The handler must be registered before ImportaXML, which returns only when the dialog has
        // closed. That is also why the steps may capture a test's locals by reference.
        ui.onModal<TF_Dados_XML_Novo>([passos](TF_Dados_XML_Novo& f) {
            passos(f);
            f.setModalResult(ui::Result_Cancel);
        });
        d->ImportaXML(Value(1));
    }
    // Whether the import form was shown (it is closed at once).
    bool formaMostrada() const {
        // The driver's record still lists windows that have closed, so this can be asked after
        // abre returns. Only the V3 form counts; the older generations have other class names.
        for (const auto& w : ui.windows())
            if (w.className == "TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo") return true;
        return false;
    }
    // Has to be called before abre, because the import form opens inside the dialog's own steps.
    // The optional check runs while the form still exists.
    void fechaForma(std::function<void(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo&)> confere = {}) {
        ui.onModal<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>([confere](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
            if (confere) confere(f);
            f.setModalResult(ui::Result_Cancel);
        });
    }
    std::string ultima() const { return ui.lastMessage() ? ui.lastMessage()->text : std::string(); }

    net::testing::StandinServer servidor;
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path tmp = fs::temp_directory_path() / ("brenvo_dadosxml_" + std::to_string(getpid()));
    std::unique_ptr<TF_Dados_XML_Novo> d;
};

} // namespace

TEST_F(DadosXml, MissingSettingsAreRefusedInOrderAndTheHostFormsTheAddress) {
    // Port and password are both missing, and the message names the port, which shows that it is
    // checked first.
    exec("UPDATE KALDO_NFE.PARAMETROS SET XML_PORTA = NULL, XML_SENHA = NULL");
    // The inner handler checks the text and throws again, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        try { d->ImportaXML(Value(1)); } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Atenção! Porta não configurada!");
            throw;
        },
        rtl::Exception);
    exec("UPDATE KALDO_NFE.PARAMETROS SET XML_PORTA = '8080', XML_SENHA = 'segredo'");
    const std::pair<const char*, const char*> casos[] = {{"edoc.local", "http://edoc.local:8080"},
                                                         {"https://edoc.local", "https://edoc.local:8080"},
                                                         {"HTTP://edoc.local", "http://HTTP://edoc.local:8080"}};
    for (auto [host, url] : casos) {
        exec("UPDATE KALDO_NFE.PARAMETROS SET XML_HOST = :h", binds({{"h", Value(std::string(host))}}));
        // No steps are needed, since opening the dialog is enough to form the address.
        abre([](TF_Dados_XML_Novo&) {});
        EXPECT_EQ(d->ServerURL, url);
    }
}

TEST_F(DadosXml, FetchesTheNFeWithTheManagersHeadersAndShowsTheImportForm) {
    std::string xml = fixture("nfe400.xml");
    // Puts a stray character before the root element, which the dialog has to tolerate in the
    // manager's reply.
    xml.insert(xml.find("<nfeProc"), "|");
    servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::xml(xml));
    std::string documento;
    fechaForma([&documento](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
        // Copied to a local because the form no longer exists when the comparison is made.
        documento = f.L_Documento->caption();
        EXPECT_EQ(f.codFornec, 501);
    });
    abre([](TF_Dados_XML_Novo& f) {
        f.edt_ChaveAcesso->setText(kChaveNFe);
        f.B_ImportaClick();
    });
    EXPECT_EQ(documento, "4567");
    auto r = servidor.lastRequest();
    EXPECT_EQ(r.param("ChaveNota"), kChaveNFe);
    EXPECT_EQ(r.param("grupo"), "GRUPO1");
    EXPECT_EQ(r.param("cnpj"), "11222333000181");
    EXPECT_EQ(r.header("cnpj"), "11222333000181");
    EXPECT_EQ(r.header("encode"), "true");
    // HTTP Basic credentials: the Base64 form of user, colon and password, as stored in the
    // settings.
    EXPECT_EQ(r.header("Authorization"), "Basic " + net::base64Encode("edoc:segredo"));
}

// The import form the dialog opens previews its DANFE through the same manager, with the
// company's headers and credentials.
TEST_F(DadosXml, TheImportFormPreviewsThroughTheDialogsManager) {
    servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::xml(fixture("nfe400.xml")));
    // The preview takes two requests: the manager answers with the address of the PDF, and the
    // form then fetches that address.
    servidor.on("GET", "/ManagerAPIWeb/nfe/imprime", net::testing::Reply::text(servidor.url("/pdf/danfe.pdf")));
    servidor.on("GET", "/pdf/danfe.pdf", net::testing::Reply::text("%PDF-1.4 danfe"));
    std::vector<std::string> aberto;
    files::setShellLauncher([&aberto](const std::vector<std::string>& argv) {
        aberto = argv;
        return true;
    });
    // The test gives the form no connection of its own, so the preview works only if the dialog
    // has passed on its own.
    fechaForma([](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) { f.btnPreviewClick(); });
    abre([](TF_Dados_XML_Novo& f) {
        f.edt_ChaveAcesso->setText(kChaveNFe);
        f.B_ImportaClick();
    });
    files::setShellLauncher({});
    net::testing::RecordedRequest imprime;
    // The XML request is in the same record, so the print request is picked out by its Url
    // parameter.
    for (const auto& r : servidor.requests())
        if (r.param("Url") == "1") imprime = r;
    EXPECT_EQ(imprime.param("ChaveNota"), kChaveNFe);
    EXPECT_EQ(imprime.header("grupo"), "GRUPO1");
    EXPECT_EQ(imprime.header("Authorization"), "Basic " + net::base64Encode("edoc:segredo"));
    ASSERT_FALSE(aberto.empty());
    EXPECT_EQ(files::readTextFile(aberto.back()), "%PDF-1.4 danfe");
    // The PDF is written to the temporary folder, outside the fixture's own, so the destructor
    // would not remove it.
    fs::remove(aberto.back());
}

TEST_F(DadosXml, RefusalsBeforeTheImportForm) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* chave;
        const char* mensagem;
    };
    // Each case changes one thing before the click, and the expected message shows which check
    // stopped the import. In the exception reply only the third field, after the second delimiter,
    // reaches the user.
    const Caso casos[] = {
        {"empty key", [] {}, "", "É necessário informar uma chave de acesso! Por favor Verifique!"},
        {"already imported",
         [this] {
             exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, "
                  "CHAVE_ACESSO_NFE, DATA_ENTRADA) VALUES (1, 4567, 1, :k, TO_DATE('10/03/2024', 'DD/MM/YYYY'))",
                  binds({{"k", Value(std::string(kChaveNFe))}}));
         },
         kChaveNFe,
         "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: 4567\rData de "
         "Entrada: 10/03/2024"},
        {"already imported, with its hour",
         [this] {
             // The stored hour changes the message: with 14:05 it ends in 14:05:00, while the
             // previous case, at midnight, shows the date alone.
             exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, "
                  "CHAVE_ACESSO_NFE, DATA_ENTRADA) VALUES (1, 4567, 1, :k, TO_DATE('10/03/2024 14:05', 'DD/MM/YYYY HH24:MI'))",
                  binds({{"k", Value(std::string(kChaveNFe))}}));
         },
         kChaveNFe,
         "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\rDocumento: 4567\rData de "
         "Entrada: 10/03/2024 14:05:00"},
        {"recipient of another company",
         [this] { exec("UPDATE KALDO_FIS.EMPRESA SET CGC = '55.666.777/0001-81'"); }, kChaveNFe,
         "CNPJ do Destinatário da Nota não confere com a Empresa selecionada."},
        {"supplier not registered", [this] { exec("DELETE FROM KALDO_MAT.FORNECEDOR"); }, kChaveNFe,
         "Fornecedor não cadastrado"},
        {"exception reply", [this] { servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::text("ERRO;java.lang.Exception;"
                                                                                                             "Chave inválida")); },
         kChaveNFe, "Chave inválida"},
    };
    for (const Caso& c : casos) {
        // The good reply is set before prepara, so that the exception case can replace it with its
        // own.
        servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::xml(fixture("nfe400.xml")));
        c.prepara();
        abre([&c](TF_Dados_XML_Novo& f) {
            f.edt_ChaveAcesso->setText(c.chave);
            f.B_ImportaClick();
        });
        EXPECT_EQ(ultima(), c.mensagem) << c.nome;
        EXPECT_FALSE(formaMostrada()) << c.nome;
        // Undoes what any case may have changed, so that each starts from the same data. The
        // supplier is inserted only if absent, because just one case deletes it.
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA");
        exec("UPDATE KALDO_FIS.EMPRESA SET CGC = '11222333000181'");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF) SELECT 501, "
             "'FRIGOMAQ', '99888777000100', 901, 'SP' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.FORNECEDOR)");
    }
    // The cases of a note already imported are counted too: the XML is fetched before the
    // duplicate is detected.
    EXPECT_EQ(servidor.requestCount(), std::size(casos) - 1);   // none for the empty key
}

TEST_F(DadosXml, TheLayoutsVersionChoosesTheFormsGeneration) {
    struct Caso {
        const char* arquivo;
        const char* forma;
        const char* titulo;
    };
    const Caso casos[] = {
        {"nfe310.xml", "TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo", "Importação de XML CTe 2.00 e NFe 3.10"},
        {"nfe200.xml", "TF_Nota_Entrada_DE_PARA_Produtos", "Importação de XML"},
    };
    for (const Caso& c : casos) {
        servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::xml(fixture(c.arquivo)));
        // Declared inside the loop, so it is empty for each case; if another form opened, the
        // comparison would not pass on the previous title.
        std::string titulo;
        ui.onModal(c.forma, [&titulo](ui::Form& f) {
            titulo = f.caption();
            f.setModalResult(ui::Result_Cancel);
        });
        abre([](TF_Dados_XML_Novo& f) {
            f.edt_ChaveAcesso->setText(kChaveNFe);
            f.B_ImportaClick();
        });
        EXPECT_EQ(titulo, c.titulo) << c.arquivo;
    }
}

// The company's CNPJ goes to the manager as its digits alone.
TEST_F(DadosXml, TheCompanyCnpjIsSentAsItsDigits) {
    // Letters and punctuation both go: 12, 345, 01 and 35 remain and give 123450135. The error
    // reply ends the import early, so no import form has to be scripted.
    exec("UPDATE KALDO_FIS.EMPRESA SET CGC = '12.abc.345/01de-35'");
    servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::text("ERRO;Exception;x"));
    abre([](TF_Dados_XML_Novo& f) {
        f.edt_ChaveAcesso->setText(kChaveNFe);
        f.B_ImportaClick();
    });
    EXPECT_EQ(servidor.lastRequest().header("cnpj"), "123450135");
    EXPECT_EQ(servidor.lastRequest().param("cnpj"), "123450135");
}

TEST_F(DadosXml, ANotFoundReplyGivesTheStepsToTheUser) {
    servidor.on("GET", "/ManagerAPIWeb/nfe/xml", net::testing::Reply::text("ERRO;EspdManNFeHandleNotFoundException;x"));
    abre([](TF_Dados_XML_Novo& f) {
        f.edt_ChaveAcesso->setText(kChaveNFe);
        f.B_ImportaClick();
    });
    ASSERT_GE(ui.messages().size(), 2u);
    // rfind with position 0 tests only the start of the text, so the steps that follow may change
    // without breaking this check. The failure itself comes as a second message.
    EXPECT_EQ(ui.messages()[0].text.rfind("Nota Fiscal não encontrada! \r\nPor favor, verifique estes passos:", 0), 0u);
    EXPECT_EQ(ui.messages()[1].title, "Erro ao importar XML");
}

TEST_F(DadosXml, CTeFolderImportTakesTheLastMatchAndMovesItToTheBackup) {
    const std::string chave = "35240655444333000100570010000008881000008881";
    const fs::path origem = tmp / "entrada", backup = tmp / "lidos";
    fs::create_directories(origem);
    // Both names contain the key, but this file is not valid XML, so the import form can open only
    // if the other one, last by name, is taken.
    files::writeTextFile(origem / ("a-" + chave + ".xml"), "<nao-e-xml");
    files::writeTextFile(origem / ("b-" + chave + ".XML"), fixture("cte300.xml"));   // any case of the extension
    files::writeTextFile(origem / "outro.xml", "<x/>");
    fechaForma([](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) { EXPECT_EQ(f.nChaveAcesso.size(), 44u); });
    abre([&](TF_Dados_XML_Novo& f) {
        f.RGPTIPO->setItemIndex(1);
        // Index 1 of the first group selects the CT-e, and index 1 of the second a folder instead
        // of a single file; the second also shows the backup field.
        f.RGTipoImportacao->setItemIndex(1);
        EXPECT_EQ(f.lblComando->caption(), "Caminho");
        EXPECT_TRUE(f.edtCaminhoBackup->visible());
        f.edt_ChaveAcesso->setText(origem.string());
        f.edtCaminhoBackup->setText(backup.string());
        // One digit short, 43 instead of 44, so the key is refused before the folder is searched
        // for it.
        f.edtChaveAcesso->setText(chave.substr(1));
        f.B_ImportaClick();
        EXPECT_EQ(ui.lastMessage()->text, "Informe uma chave válida! Por favor Verifique!");
        f.edtChaveAcesso->setText(chave);
        f.B_ImportaClick();
        // Moves only the file that was imported; the other match stays where it was. The test
        // never creates the backup folder, so the move has to.
        f.moverXML();
    });
    EXPECT_TRUE(formaMostrada());
    EXPECT_TRUE(fs::exists(backup / ("b-" + chave + ".XML")));
    EXPECT_FALSE(fs::exists(origem / ("b-" + chave + ".XML")));
    EXPECT_TRUE(fs::exists(origem / ("a-" + chave + ".xml")));
}

TEST_F(DadosXml, CTeFileNamedWithoutExtensionAndTheFoldersKeptInTheRegistry) {
    files::writeTextFile(tmp / "frete.xml", fixture("cte300.xml"));
    fechaForma();
    abre([&](TF_Dados_XML_Novo& f) {
        f.RGPTIPO->setItemIndex(1);
        f.edt_ChaveAcesso->setText((tmp / "frete").string());
        // Leaving the field is what completes the name: "frete" becomes "frete.xml" before the
        // import reads it.
        f.edt_ChaveAcesso->exit();
        EXPECT_EQ(f.edt_ChaveAcesso->text(), (tmp / "frete.xml").string());
        f.B_ImportaClick();
    });
    EXPECT_TRUE(formaMostrada());
    EXPECT_EQ(d->carregarRegistro("caminho"), (tmp / "frete.xml").string());
    // A second opening shows that the path was kept: it comes back on selecting the folder import,
    // although the first opening used a single file.
    abre([&](TF_Dados_XML_Novo& f) {
        f.RGPTIPO->setItemIndex(1);
        f.RGTipoImportacao->setItemIndex(1);
        EXPECT_EQ(f.edt_ChaveAcesso->text(), (tmp / "frete.xml").string());
        f.edt_ChaveAcesso->setText((tmp / "nada").string());
        f.RGTipoImportacao->setItemIndex(0);
        // Typed again after the switch back to a single file, so the test does not depend on what
        // the switch leaves in the field.
        f.edt_ChaveAcesso->setText((tmp / "nada").string());
        f.B_ImportaClick();
    });
    EXPECT_EQ(ultima(), "Arquivo Inexistente !");
}

TEST_F(DadosXml, CtrlShiftMSwitchesTheDeveloperMode) {
    abre([](TF_Dados_XML_Novo& f) {
        // Alt held as well must not switch the mode: the modifiers have to be exactly Ctrl and
        // Shift.
        f.sendKey('M', ui::ssCtrl | ui::ssAlt | ui::ssShift);
        EXPECT_FALSE(f.vAtivaModoDesenvolvedor);
        f.sendKey('M', ui::ssCtrl | ui::ssShift);
        EXPECT_TRUE(f.vAtivaModoDesenvolvedor);
        EXPECT_EQ(f.caption(), "Dados XML - Modo Desenvolvedor Ativado");
    });
    // Each show starts with the mode off.
    abre([](TF_Dados_XML_Novo& f) { EXPECT_FALSE(f.vAtivaModoDesenvolvedor); });
}

TEST_F(DadosXml, TheDanfePreviewFetchesThePdfTheManagerPointsTo) {
    servidor.on("GET", "/ManagerAPIWeb/nfe/imprime", net::testing::Reply::text(servidor.url("/pdf/danfe.pdf")));
    servidor.on("GET", "/pdf/danfe.pdf", net::testing::Reply::text("%PDF-1.4 danfe"));
    std::vector<std::string> aberto;
    files::setShellLauncher([&aberto](const std::vector<std::string>& argv) {
        aberto = argv;
        return true;
    });
    // Stands in for the dialog here. The form keeps only a pointer to the connection, which is
    // declared first and so outlives it.
    ConexaoEDoc conexao;
    conexao.configura(servidor.url(), "11222333000181", "GRUPO1", "edoc", "segredo");
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(nullptr);
    f.nChaveAcesso = "../" + std::string(kChaveNFe);
    EXPECT_THROW(f.btnPreviewClick(), rtl::Exception);   // without the browser's connection
    f.conexaoEDoc = &conexao;
    f.btnPreviewClick();
    files::setShellLauncher({});
    auto pedidos = servidor.requests();
    // Exactly two requests, print and PDF, which also proves that the click without a connection
    // sent none.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].param("ChaveNota"), "../" + std::string(kChaveNFe));
    EXPECT_EQ(pedidos[0].param("Url"), "1");
    EXPECT_EQ(pedidos[0].header("grupo"), "GRUPO1");
    ASSERT_FALSE(aberto.empty());
    const fs::path pdf = aberto.back();
    // the key names the file inside the temporary folder, never a path out of it
    EXPECT_EQ(pdf.lexically_normal().parent_path(), (files::tempFolder() / "x.pdf").lexically_normal().parent_path());
    EXPECT_EQ(files::readTextFile(pdf), "%PDF-1.4 danfe");
    fs::remove(pdf);
}
