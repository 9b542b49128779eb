// What the console does with sent notes: e-mail through the manager (which mails the XML
// and the PDF), XML export, printing on the manager's printers or as a merged PDF, preview
// and the conference DANFE.
#include <filesystem>
#include <unistd.h>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Digitos.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/files/PdfMerge.h"
#include "platform/files/Shell.h"
#include "platform/net/testing/SmtpStandin.h"
#include "tests/edoc/Fixture.h"

using data::Value;

class PosEnvio : public Edoc {
protected:
    PosEnvio() {
        // The lambda captures this and reads desktopAtende when it is called, so a test can switch
        // to failure after the fixture is built.
        files::setShellLauncher([this](const std::vector<std::string>& argv) {
            chamadas.push_back(argv);
            return desktopAtende;
        });
        // Two addresses of type FA and one of type CO for the same recipient: the e-mail test
        // expects mail at the two FA ones only.
        exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
             "(1, 1021, 'FA', 'compras@mercado.com.br'), (2, 1021, 'FA', 'fiscal@mercado.com.br'), "
             "(3, 1021, 'CO', 'vendas@mercado.com.br')");
        std::filesystem::create_directories(pasta);
    }
    // The launcher set in the constructor points into this object, so it must be replaced before
    // the object goes, or a later launch would call through a dangling pointer.
    ~PosEnvio() override {
        files::setShellLauncher({});
        std::filesystem::remove_all(pasta);
    }
    // Opens the console on load list 1 with only the given notes marked.
    std::vector<std::string> comSelecao(std::vector<std::int64_t> marcadas, std::function<void(TF_eDoc&)> acao) {
        std::vector<std::string> linhas;
        abreRomaneio({1}, [&](TF_eDoc& f) {
            // Clears the marks first, so that the loop below leaves exactly the notes in marcadas
            // selected. An id that is not in the list is skipped without failing, which would show
            // only as a smaller selection.
            f.marcarRomaneio(0);
            data::Query& q = *f.tela().Q_Romaneio;
            for (auto id : marcadas)
                if (q.locate("ID_NOTA_FISCAL", Value(id))) {
                    q.edit();
                    q.fieldByName("SEL").setInteger(1);
                    q.post();
                }
            acao(f);
            // Copied while the console is still open, because callers examine the lines after
            // abreRomaneio has returned.
            linhas = log();
        });
        return linhas;
    }
    std::string chave(std::int64_t id) {
        return texto("SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", binds({{"id", id}}));
    }
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
    // The text of a PDF (pdftotext), lines joined.
    static std::string textoDoPdf(const std::string& pdf) {
        const std::string saida = pdf + ".txt";
        if (files::runAndWait({"pdftotext", pdf, saida}) != 0) return {};
        std::string t = files::readTextFile(saida);
        std::filesystem::remove(saida);
        return t;
    }
    std::vector<std::vector<std::string>> chamadas;
    bool desktopAtende = true;        // the desktop program opened or the queue took the file
    // The process id keeps test processes running at the same time out of each other's folder.
    // Being a member initialiser, the path is ready before the constructor body creates the
    // folder.
    std::filesystem::path pasta = std::filesystem::temp_directory_path() / ("xml_edoc_" + std::to_string(getpid()));
};

TEST_F(PosEnvio, TheEmailGoesToEachInvoiceAddressWithTheXmlAndThePdf) {
    net::testing::SmtpStandin smtp;
    manager.smtp("127.0.0.1", smtp.port());
    // Yields two notes, numbered 1011 and 1012 in the messages below. Only the first is
    // authorised, so selecting both gives a mixed selection.
    auto ids = romaneioFaturado(1, 2);
    autoriza(ids[0]);
    // A typed note in the selection: refused, nothing sent.
    comSelecao(ids, [](TF_eDoc& f) { f.tela().btnReenvia->userClick(); });
    EXPECT_TRUE(mensagemContem("Para a(s) nota(s) 1012 selecionada(s) não é permitido envio de email! Somente é permitido "
                               "enviar e-mail de notas fiscais Autorizadas ou Canceladas! "));
    EXPECT_TRUE(smtp.mails().empty());

    // The answer is registered just before the click that asks the question, and again before the
    // later click.
    ui.answerWhen("Deseja reenviar o email da nota Fiscal eletrônica?", ui::Result_Yes, 1);
    auto linhas = comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnReenvia->userClick(); });
    auto mails = smtp.mails();
    // One message per address, each with a single recipient, rather than one message to both. The
    // ASSERT stops the test here, before the per-mail checks, if the count is wrong.
    ASSERT_EQ(mails.size(), 2u);
    std::vector<std::string> destinos;
    for (const auto& m : mails) {
        ASSERT_EQ(m.recipients.size(), 1u);
        destinos.push_back(m.recipients[0]);
        auto anexos = m.attachments();
        ASSERT_EQ(anexos.size(), 2u);
        EXPECT_EQ(anexos[0].fileName, chave(ids[0]) + ".xml");
        // nfeProc is the NF-e layout's element around the note and its protocol, so finding it
        // shows that the processed form was attached, not the bare note.
        EXPECT_NE(anexos[0].data.find("<nfeProc"), std::string::npos);
        EXPECT_EQ(anexos[1].fileName, chave(ids[0]) + ".pdf");
        EXPECT_EQ(anexos[1].data.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(m.body(), "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica");
    }
    // An ordered comparison: the mails must leave in the order of the address ids, and the CO
    // address must be absent.
    EXPECT_EQ(destinos, (std::vector<std::string>{"compras@mercado.com.br", "fiscal@mercado.com.br"}));
    EXPECT_TRUE(contem(linhas, "Email enviado com sucesso para compras@mercado.com.br! Nota: 1011 ! Destinatário :MERCADO "
                               "CENTRAL LTDA"));

    // A recipient without an invoice address: a red line and no request.
    exec("DELETE FROM KALDO_VEN.ENTIDADE_EMAIL");
    ui.answerWhen("Deseja reenviar o email da nota Fiscal eletrônica?", ui::Result_Yes, 1);
    linhas = comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnReenvia->userClick(); });
    EXPECT_TRUE(contem(linhas, "Não  existe email cadastrado para destinatário: MERCADO CENTRAL LTDA, nota :1011"));
    EXPECT_EQ(smtp.mails().size(), 2u);
}

TEST_F(PosEnvio, TheXmlIsExportedIntoTheChosenFolderUnderItsKey) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    ui.answerWhen("Deseja realmente Exportar o XML?", ui::Result_Yes, 1);
    // Answers the folder choice with the fixture's own folder, so the exported file goes away with
    // it in the destructor.
    ui.answerFile(pasta.string());
    auto linhas = comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnExporta->userClick(); });
    auto arquivo = pasta / (chave(ids[0]) + ".xml");
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_NE(files::readTextFile(arquivo).find("<nfeProc"), std::string::npos);
    EXPECT_TRUE(contem(linhas, "Xml gerado com Sucesso no caminho: " + pasta.string()));
}

TEST_F(PosEnvio, TheManagerPrintsOnTheChosenPrinterAndTypedNotesAreLeftOut) {
    auto ids = romaneioFaturado(1, 2);
    autoriza(ids[0]);
    auto linhas = comSelecao(ids, [](TF_eDoc& f) {
        f.tela().CheckUtilizaImpressaoEdoc->setChecked(true);
        // Index 1 is the entry that the manager must receive as \"Expedição\" below, which ties
        // the combo's position to the printer name in the request.
        f.tela().ComboBoxImpressoras->setItemIndex(1);
        f.tela().btnImprime->userClick();
    });
    EXPECT_FALSE(contem(linhas, "impressa"));
    auto impressoes = manager.impressoes();
    // One print for two selected notes: 1012 is dropped while 1011 still goes through.
    ASSERT_EQ(impressoes.size(), 1u);
    EXPECT_EQ(impressoes[0].chave, chave(ids[0]));
    EXPECT_EQ(impressoes[0].impressora, "Expedição");
    EXPECT_FALSE(impressoes[0].pdf);
    // The part after \\r appears only when some other selected note was printed; the next
    // selection, with 1012 alone, expects the text without it.
    EXPECT_TRUE(mensagemContem("Os Documentos 1012 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                               "Denegados!\rOS outros Documentos Selecionados foram impressos!"));

    // Only typed notes: nothing printed, the list without its second line.
    comSelecao({ids[1]}, [](TF_eDoc& f) { f.tela().btnImprime->userClick(); });
    EXPECT_EQ(ui.messages().back().text,
              "Os Documentos 1012 não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");

    // Only authorised notes: the plain message, whichever printer was chosen.
    comSelecao({ids[0]}, [](TF_eDoc& f) {
        f.tela().CheckUtilizaImpressaoEdoc->setChecked(true);
        f.tela().ComboBoxImpressoras->setItemIndex(1);
        f.tela().btnImprime->userClick();
    });
    EXPECT_EQ(ui.messages().back().text, "Documentos impressos na impressora padrão!");
}

TEST_F(PosEnvio, PdfPrintingMergesTheDownloadedDanfesAndSendsThemToThePrinter) {
    auto ids = romaneioFaturado(1, 2);
    for (auto id : ids) autoriza(id);
    // Without a WHERE this flags both notes, which moves printing from the manager's printers to
    // downloaded PDFs that are merged locally.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET IMPRIME_DOCUMENTO_PDF = 1");
    comSelecao(ids, [](TF_eDoc& f) { f.tela().btnImprime->userClick(); });
    // Two notes must give one lp command, because the PDFs are merged before they are queued.
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].front(), "lp");
    // The file is the last argument of the command, after whatever options precede it.
    std::string mesclado = chamadas[0].back();
    EXPECT_NE(mesclado.find("Danfe"), std::string::npos);
    EXPECT_EQ(files::pdfPageCount(mesclado), 2);
    EXPECT_EQ(ui.messages().back().text, "Documentos impressos na impressora padrão!");
    // The launcher only recorded the command, so nothing else consumes the merged file.
    std::filesystem::remove(mesclado);
}

TEST_F(PosEnvio, PreviewOpensTheManagersPdfAndShowsTypedNotesAsTheConferenceDanfe) {
    auto ids = romaneioFaturado(1, 2);
    autoriza(ids[0]);
    std::vector<std::string> textos;
    report::Document conferencia;
    // Stands in for the user at the preview window: builds the report, copies the document because
    // the assertions run after the window has closed, and sets a modal result so that the click
    // can return.
    ui.onModal<TF_Preview>([&](TF_Preview& p) {
        p.ProduzRelatorio();
        conferencia = *p.Documento();
        for (const auto& pg : p.Documento()->pages)
            for (const auto& t : pg.texts()) textos.push_back(t);
        p.setModalResult(ui::Result_OK);
    });
    comSelecao(ids, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
    confereGolden(paginas(conferencia), "danfe_conferencia.txt");
    // Two notes were selected but only one file is opened: the authorised note goes to the desktop
    // as a PDF and the typed one to the preview window.
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(files::pdfPageCount(chamadas[0].back()), 1);
    std::filesystem::remove(chamadas[0].back());
    EXPECT_TRUE(contem(textos, "Conferência"));
    EXPECT_TRUE(contem(textos, "1012"));
    EXPECT_TRUE(contem(textos, "TRASEIRO BOVINO COM OSSO"));
    // The authorised note must not leak into the conference document, which belongs to 1012 alone.
    EXPECT_FALSE(contem(textos, "1011"));

    // The last note cancelled without the cancellation stamp: no conference.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[1]}}));
    comSelecao({ids[1]}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
    EXPECT_EQ(ui.messages().back().text, "ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
}

// The DANFE of a note sent through the console: the manager's PDF carries its main fields.
TEST_F(PosEnvio, PreviewOfASentNoteShowsTheDanfesMainFields) {
    auto ids = romaneioFaturado(1, 2);
    // The note is sent with the console's own button rather than with autoriza, so the DANFE
    // checked below comes out of a complete send.
    abreRomaneio({1}, [](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnEnvia->userClick();
    });
    ASSERT_EQ(situacao(ids[0]), "A");
    // Drops anything launched during the send, so the count below covers the preview alone.
    chamadas.clear();
    comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].front(), "xdg-open");
    std::string danfe = textoDoPdf(chamadas[0].back());
    std::filesystem::remove(chamadas[0].back());
    // The amounts are in Brazilian format: 500,000 KG is five hundred kilos, and 500 x 24,90 =
    // 12.450,00, which is also the note's total as it has this one item.
    for (const char* campo : {"DANFE", "NF-e No 1011 Serie 1", "AUTORIZADA", "Protocolo de autorização",
                              "Emitente: FRIGORIFICO UM LTDA", "CNPJ: 11.222.333/0001-81", "Destinatário:",
                              "CNPJ/CPF: 45.997.418/0001-53", "Emissão: 12/06/2024 10:30:00",
                              "TRASEIRO BOVINO COM OSSO 500,000 KG x 24,90 = 12.450,00",
                              "Valor total da nota: 12.450,00", "Natureza da operação"})
        EXPECT_NE(danfe.find(campo), std::string::npos) << campo << "\n" << danfe;
    // The DANFE prints the key in blocks of four, so the search takes the first eight characters
    // as two blocks with a space between them.
    std::string c = chave(ids[0]);
    EXPECT_NE(danfe.find(c.substr(0, 4) + " " + c.substr(4, 4)), std::string::npos) << danfe;
}

// A key from the database names a file and goes into a manager address only when it is an
// access key: the others are refused before anything is asked; an alphanumeric CNPJ is one.
TEST_F(PosEnvio, OnlyAccessKeysNameTheDanfeAndGoToTheManager) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    const std::string boa = chave(ids[0]);
    std::string errada = boa;
    // Changes only the final check digit, wrapping 9 to 0 and otherwise adding one (3 becomes 4).
    // The key keeps its length and digits, so only the check digit calculation can refuse it.
    errada.back() = errada.back() == '9' ? '0' : char(errada.back() + 1);
    // Swaps the 14 characters of the CNPJ at positions 6 to 19 for an alphanumeric one: 6 + 14 +
    // 23 = 43 characters, and the check digit computed next completes the 44 of an access key.
    const std::string base = boa.substr(0, 6) + "12ABC34501DE35" + boa.substr(20, 23);
    const std::string alfanumerica = base + Rotinas::Modulo11Alfanumerico(base, 9);
    auto poeChave = [&](const std::string& k) {
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :k WHERE ID_NOTA_FISCAL = :id",
             binds({{"k", Value(k)}, {"id", ids[0]}}));
    };
    auto naImpressoraDoManager = [](TF_eDoc& f) {
        f.tela().CheckUtilizaImpressaoEdoc->setChecked(true);
        f.tela().btnImprime->userClick();
    };
    // Where the first key below would lead if it were joined to a folder with .pdf after it.
    // Removing the file first makes its later absence meaningful.
    const std::filesystem::path fora = "/tmp/x.pdf";
    std::filesystem::remove(fora);
    // a manager that answers any key with a PDF to fetch
    manager.servidor().on("GET", "/pdf/qualquer.pdf", net::testing::Reply::text("%PDF-1.4\n"));
    manager.servidor().on("GET", "/ManagerAPIWeb/nfe/imprime",
                          net::testing::Reply::text(manager.servidor().url("/pdf/qualquer.pdf")));
    for (const std::string& k : {std::string("../../../../tmp/x"), errada, std::string("a&Impressora=evil&x=")}) {
        SCOPED_TRACE(k);
        poeChave(k);
        // Requests accumulate, so each key is measured against the count before its own three
        // clicks.
        const int antes = pedidos("GET", "/ManagerAPIWeb/nfe/imprime");
        const std::string recusa = "Chave de acesso inválida: \"" + k + "\"";
        EXPECT_TRUE(contem(comSelecao({ids[0]}, naImpressoraDoManager), recusa));
        EXPECT_TRUE(contem(comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); }), recusa));
        // The flag is on only for the third route, printing by PDF. It is turned off again so that
        // the next key's first click takes the manager's printers once more.
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET IMPRIME_DOCUMENTO_PDF = 1");
        EXPECT_TRUE(contem(comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnImprime->userClick(); }), recusa));
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET IMPRIME_DOCUMENTO_PDF = 0");
        EXPECT_EQ(pedidos("GET", "/ManagerAPIWeb/nfe/imprime"), antes);
        EXPECT_TRUE(chamadas.empty());
        EXPECT_FALSE(std::filesystem::exists(fora));
    }
    poeChave(alfanumerica);
    comSelecao({ids[0]}, naImpressoraDoManager);
    // A total over the whole test: the three refused keys contributed none and the alphanumeric
    // key exactly one.
    ASSERT_EQ(pedidos("GET", "/ManagerAPIWeb/nfe/imprime"), 1);
    EXPECT_EQ(manager.servidor().lastRequest().param("ChaveNota"), alfanumerica);
}

// Nothing could show the DANFE, or the queue did not take it: the log says so in red and no
// print is reported as done.
TEST_F(PosEnvio, APreviewOrPrintThatFailsIsReportedAsAFailure) {
    auto ids = romaneioFaturado(1, 2);
    autoriza(ids[0]);
    desktopAtende = false;
    auto linhas = comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
    EXPECT_TRUE(contem(linhas, "Não foi possível abrir o arquivo")) << testing::PrintToString(linhas);
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET IMPRIME_DOCUMENTO_PDF = 1");
    // Only messages shown by the print click are examined. Showing none also passes, since the
    // rule is just that no print is claimed.
    size_t antes = ui.messages().size();
    linhas = comSelecao({ids[0]}, [](TF_eDoc& f) { f.tela().btnImprime->userClick(); });
    EXPECT_TRUE(contem(linhas, "Não foi possível imprimir o arquivo")) << testing::PrintToString(linhas);
    for (size_t i = antes; i < ui.messages().size(); ++i)
        EXPECT_EQ(ui.messages()[i].text.find("impressos"), std::string::npos) << ui.messages()[i].text;
    // Both the preview and the print had already written their file when the launcher reported
    // failure, so each recorded path is removed.
    for (const auto& ch : chamadas) std::filesystem::remove(ch.back());
}
