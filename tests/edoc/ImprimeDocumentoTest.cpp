// Document templates: the parameter panel, the merge of one copy per record, preview and
// print through the office program, and the access by the user's document groups.
#include <tuple>

#include "edoc/U_ImprimeDocumento.h"
#include "framework/bases/U_Preview.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/files/Escritorio.h"
#include "platform/files/FileIO.h"
#include "platform/files/Zip.h"
#include "platform/report/Output.h"
#include "platform/report/Template.h"
#include "platform/ui/Driver.h"
#include "platform/rtl/Format.h"
#include "tests/edoc/Fixture.h"

using data::Value;

namespace {

// Returns the document's content.xml, or an empty string when the archive has no such entry. The
// fake office program calls it while a copy is being opened or printed, so the recorded text
// outlives the copy's file, which a print run removes when it ends.
std::string conteudo(const std::filesystem::path& odt) {
    auto b = files::readFile(odt);
    for (auto& e : files::lerZip(std::string(b.begin(), b.end())))
        if (e.nome == "content.xml") return e.dados;
    return "";
}

// The office program: what it opened and printed, with the text of each document then.
struct Registro {
    // Set to false to play a machine without an office program.
    bool instalado = true;
    // The content.xml of the copies opened for viewing, in the order they were opened.
    std::vector<std::string> abertos;
    // Text, printer name and number of copies of each print call, so one entry with 3 copies is a
    // single call, not three.
    std::vector<std::tuple<std::string, std::string, int>> impressos;
};

// Stands in for the office program by noting calls in a Registro and reporting success. It keeps a
// reference, so the Registro must outlive the installed object.
class EscritorioFalso : public files::Escritorio {
public:
    explicit EscritorioFalso(Registro& r) : r_(r) {}
    bool instalado() const override { return r_.instalado; }
    bool abrir(const std::filesystem::path& d) override {
        r_.abertos.push_back(conteudo(d));
        return true;
    }
    bool imprimir(const std::filesystem::path& d, const std::string& impressora, int copias) override {
        r_.impressos.emplace_back(conteudo(d), impressora, copias);
        return true;
    }

private:
    Registro& r_;
};

} // namespace

// Gives template 1 to group 10, which the session's user belongs to, and template 2 to group 20,
// which has no row for that user. Template 1 gets a data query, a lookup query and four
// parameters, one of them internal. Tests change these rows before leaving the document box,
// because leaving it is what builds the panel.
class Documento : public Edoc {
protected:
    Documento() {
        // reg is declared further down, yet it is already built here, since members are
        // constructed before the constructor's body runs.
        files::setEscritorio(std::make_unique<EscritorioFalso>(reg));
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO) VALUES (1, 10)");
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO) VALUES (2, 20)");
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (10, USER)");
        // A name that would match every user as a LIKE pattern grants nothing.
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (20, '%')");
        // Each placeholder covers one merge rule: ROMANEIO is split by a span, as an editor may
        // store it; cidade differs in case from its column; INTERNO has no value to show;
        // SEM_COLUNA matches no column. The brackets around INTERNO make an empty result visible.
        // For load list 8 the copy reads "Romaneio 8 em SC de", today's date, "[]" and the
        // untouched SEM_COLUNA placeholder.
        std::string xml = "<office:text><text:p>Romaneio &lt;&lt;ROMA<text:span>NE</text:span>IO&gt;&gt; em "
                          "&lt;&lt;cidade&gt;&gt; de &lt;&lt;DATA_REF&gt;&gt;[&lt;&lt;INTERNO&gt;&gt;]"
                          "&lt;&lt;SEM_COLUNA&gt;&gt;</text:p></office:text>";
        modelo(1, "Termo de compromisso", "D", "termo.odt", 1, xml);
        modelo(2, "Declaração de outro grupo", "D", "outro.odt", 2, xml);
        // The data query (PESQUISA 0), whose rows decide how many copies are made. It has no bind
        // for the load lists: they arrive as CLAUSULA_IN rows under CHAVE 5, the same number as
        // the ORDEM of the list parameter below. Changing one of the two without the other leaves
        // the query without rows.
        exec("INSERT INTO KALDO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, "
             "COMANDO_SQL, PESQUISA) VALUES (1, 1, 'ROMANEIOS', 'SELECT CARACTER ROMANEIO, :CIDADE CIDADE, "
             "TO_CHAR(:DATA_REF, ''DD/MM/YYYY'') DATA_REF, :INTERNO INTERNO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5 "
             "ORDER BY CARACTER', 0)");
        // A lookup query (PESQUISA 1): it serves the search and description of CIDADE and takes no
        // part in the merge.
        exec("INSERT INTO KALDO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, "
             "COMANDO_SQL, PESQUISA) VALUES (2, 1, 'CIDADES', 'SELECT COD, NOME FROM (SELECT ''SC'' COD, "
             "''Chapecó'' NOME FROM DUAL UNION ALL SELECT ''PR'', ''Toledo'' FROM DUAL)', 1)");
        // The last four numbers are order, has a lookup, is internal, and lookup query id. CIDADE
        // is searched through query 2.
        parametro(1, "CIDADE", "Cidade", "Caracter", "SC", 1, 1, 0, 2);
        // With an empty default a date parameter starts at today's date.
        parametro(2, "DATA_REF", "Data", "Data", "", 2, 0, 0, 0);
        parametro(3, "SEQUENCIAL_ROMANEIO", "Romaneios", "Lista de Valores", "", 5, 0, 0, 0);
        // Internal, so it gets no control, and its default "oculto" is expected not to appear in
        // the merged copy.
        parametro(4, "INTERNO", "Interno", "Caracter", "oculto", 4, 0, 1, 0);
    }
    // Removes the fake while reg still exists; members are destroyed after this body has run.
    ~Documento() override { files::setEscritorio(nullptr); }

    // Packs the XML into a small zip with a mimetype and a content.xml entry, the latter being
    // what conteudo() reads back, and stores it as the template's blob.
    void modelo(int id, const std::string& descricao, const std::string& tipo, const std::string& arquivo, int pasta,
                const std::string& xml) {
        std::string z = files::gravarZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", xml}});
        exec("INSERT INTO KALDO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, NOME_ARQUIVO, MODELO, "
             "ID_GRUPO_DOCUMENTO_PASTA) VALUES (:id, :d, :t, :a, :m, :p)",
             binds({{"id", id}, {"d", descricao}, {"t", tipo}, {"a", arquivo}, {"m", Value(data::Blob(z.begin(), z.end()))},
                    {"p", pasta}}));
    }
    // Adds a parameter to template 1. A query of 0 is stored as NULL, meaning no lookup.
    void parametro(int id, const std::string& nome, const std::string& label, const std::string& tipo,
                   const std::string& valor, int ordem, int pesquisa, int interno, int query) {
        exec("INSERT INTO KALDO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO_PARAMETRO, ID_MODELO_DOCUMENTO, NOME, "
             "LABEL, TIPO, VALOR_DEFAULT, TAMANHO, ORDEM, PESQUISA_DESCRICAO, PARAMETRO_INTERNO, "
             "ID_MODELO_DOCUMENTO_QUERY) VALUES (:id, 1, :n, :l, :t, :v, 120, :o, :p, :i, :q)",
             binds({{"id", id}, {"n", nome}, {"l", label}, {"t", tipo}, {"v", valor}, {"o", ordem}, {"p", pesquisa},
                    {"i", interno}, {"q", query ? Value(query) : Value()}}));
    }
    // Finds a panel control by name. The result is null both when the name is absent and when the
    // control is of another type, so a non-null check also proves the type.
    template <class T> T* controle(TF_ImprimeDocumento& j, const std::string& nome) {
        return dynamic_cast<T*>(j.gbParametros->findComponent(nome));
    }

    Registro reg;
    // Today in the form the DATA_REF control shows and the data query's TO_CHAR writes.
    std::string hoje = rtl::formatDateTime("dd/mm/yyyy", rtl::date());
};

TEST_F(Documento, ThePanelHasOneControlPerParameterAndTheCommitmentTermMergesOneCopyPerLoadList) {
    TF_ImprimeDocumento j(nullptr);
    j.created();
    j.edtDocumento->setText("1");
    // Leaving the box is what looks up the template, fills its description and builds the panel;
    // setting the text alone is not enough.
    j.edtDocumento->exit();
    EXPECT_EQ(j.lblDocumento->caption(), "Termo de compromisso");
    ASSERT_NE(controle<ui::Edit>(j, "CIDADE"), nullptr);
    EXPECT_EQ(controle<ui::Edit>(j, "CIDADE")->text(), "SC");
    EXPECT_EQ(controle<ui::DateEdit>(j, "DATA_REF")->text(), hoje);
    // A list parameter becomes a memo, one value per line, and an empty default must give no line
    // rather than one blank line.
    EXPECT_EQ(controle<ui::Memo>(j, "SEQUENCIAL_ROMANEIO")->lineCount(), 0);
    // The search button is named "psq" plus the parameter's name.
    EXPECT_NE(controle<ui::Button>(j, "psqCIDADE"), nullptr);
    // Asked for as the base Control, so a control of whatever kind would be found.
    EXPECT_EQ(controle<ui::Control>(j, "INTERNO"), nullptr);
    // Three visible parameters at 25 each plus the fixed 25 and 28 give 128. INTERNO takes no
    // room.
    EXPECT_EQ(j.gbParametros->height(), 25 + 3 * 25 + 28);
    // The description of the value typed.
    controle<ui::Edit>(j, "CIDADE")->exit();
    EXPECT_EQ(controle<ui::Label>(j, "lblPsqCIDADE")->caption(), "Chapecó");
    controle<ui::Edit>(j, "CIDADE")->setText("XX");
    controle<ui::Edit>(j, "CIDADE")->exit();
    // A value the lookup does not find must clear the old description, or "Chapecó" would stay
    // beside "XX".
    EXPECT_EQ(controle<ui::Label>(j, "lblPsqCIDADE")->caption(), "");
    // Leaving the box unchanged keeps the panel.
    auto* cidade = controle<ui::Edit>(j, "CIDADE");
    j.edtDocumento->exit();
    // The same pointer proves the panel was not rebuilt, which would have discarded what the user
    // had typed.
    EXPECT_EQ(controle<ui::Edit>(j, "CIDADE"), cidade);

    // The console's call: one load list per line, an item without a control ignored.
    TF_ImprimeDocumento t(nullptr);
    // Runs without the form being shown. The button passed selects viewing rather than printing,
    // and parameters not in the list keep their defaults, here SC and today's date.
    t.ImprimeDocumentoSemTela(1, {{"SEQUENCIAL_ROMANEIO", Value("7\r\n8\r\n9")}, {"NAO_EXISTE", Value("x")}},
                              t.B_Visualiza);
    ASSERT_EQ(reg.abertos.size(), 3u);
    // Index 1 is the second copy, load list 8, because the query orders by CARACTER.
    EXPECT_EQ(reg.abertos[1], "<office:text><text:p>Romaneio 8 em SC de " + hoje + "[]&lt;&lt;SEM_COLUNA&gt;&gt;"
                              "</text:p></office:text>");
    // The list's rows remain in CLAUSULA_IN after the run. A later run has to replace them, not
    // add to them.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5"), "3");
    EXPECT_EQ(ui.messages().back().text, "Processo Concluído!");
    EXPECT_EQ(t.consulta("ROMANEIOS"), nullptr);   // freed at the end of the run
}

TEST_F(Documento, PrintingSendsEveryCopyWithTheDialogsCopiesAndACancelPrintsNothing) {
    TF_ImprimeDocumento j(nullptr);
    j.created();
    j.edtDocumento->setText("1");
    j.edtDocumento->exit();
    controle<ui::Memo>(j, "SEQUENCIAL_ROMANEIO")->setLines({"1", "2"});
    // Queues the print dialog's answer, so it must come before the click that opens the dialog.
    ui.answerPrint(3);
    j.B_Imprime->click();
    ASSERT_EQ(reg.impressos.size(), 2u);
    // The copy count goes to the office program with each document: two documents with 3 copies
    // are two calls, not six.
    EXPECT_EQ(std::get<2>(reg.impressos[0]), 3);
    EXPECT_NE(std::get<0>(reg.impressos[1]).find("Romaneio 2 em SC"), std::string::npos);
    EXPECT_TRUE(reg.abertos.empty());
    EXPECT_TRUE(j.DocOpenOffice.empty());   // the printed copies are gone

    // Zero copies in the dialog is taken as one.
    ui.answerPrint(0);
    j.B_Imprime->click();
    EXPECT_EQ(std::get<2>(reg.impressos.back()), 1);
    ui.cancelPrint();
    j.B_Imprime->click();
    // Two runs of two documents make 4; the cancelled one adds none. Rows left over from the first
    // run would have raised this count.
    EXPECT_EQ(reg.impressos.size(), 4u);

    // Without top-level queries one copy is opened as it is.
    exec("UPDATE KALDO.MODELO_DOCUMENTO_QUERY SET ID_QUERY_MASTER = 2 WHERE ID_MODELO_DOCUMENTO_QUERY = 1");
    // Query 1 now hangs under a master and query 2 is a lookup, so no query is left to drive the
    // merge.
    j.B_Visualiza->click();
    ASSERT_EQ(reg.abertos.size(), 1u);
    // The placeholder is still there, which shows the template was opened unmerged.
    EXPECT_NE(reg.abertos[0].find("&lt;&lt;cidade&gt;&gt;"), std::string::npos);
}

// The steps build on one another: each leaves its change in place, and the next message shows
// which check comes first.
TEST_F(Documento, WhatStopsARun) {
    TF_ImprimeDocumento j(nullptr);
    j.created();
    j.B_Visualiza->click();
    EXPECT_EQ(ui.messages().back().text, "Informe um modelo antes !!!");
    // Another group's template (its user row is no pattern) and an unknown one.
    for (const char* id : {"2", "99"}) {
        j.edtDocumento->setText(id);
        // Leaving the box with a template the user may not use aborts, and the message is the same
        // as for one that does not exist.
        EXPECT_THROW(j.edtDocumento->exit(), rtl::Abort);
        EXPECT_EQ(ui.messages().back().text, "Atenção! Documento não localizado. Por favor verifique.");
        EXPECT_EQ(j.gbParametros->components().size(), 0u);
    }
    j.edtDocumento->setText("1");
    j.edtDocumento->exit();
    // A file name that carries a path is refused. The panel was built before this change, so the
    // run must read the template's row again to notice it.
    exec("UPDATE KALDO.MODELO_DOCUMENTO SET NOME_ARQUIVO = '../termo.odt'");
    j.B_Visualiza->click();
    EXPECT_EQ(ui.messages().back().text, "Não foi possível acessar o modelo do OpenOffice.\r\nVerifique se existe layout "
                                         "do modelo cadastrado ou se o mesmo não está sendo visualizado!");
    // The bad file name is still stored, yet the missing program is what gets reported, so that
    // check runs first.
    reg.instalado = false;
    j.B_Visualiza->click();
    EXPECT_EQ(ui.messages().back().text, "Não existe nenhum Software necessário para visualizar o documento!\r"
                                         "Verifique a instalação do Microsoft Office ou OpenOffice");
    // A report template in a format the template reader does not know is named and refused.
    exec("UPDATE KALDO.MODELO_DOCUMENTO SET TIPO = 'R'");
    // The office program is still marked as missing, but a report template does not need it. The
    // blob holds a zip, not report text, hence this refusal.
    j.B_Visualiza->click();
    EXPECT_EQ(ui.messages().back().text, "O modelo de relatório \"Termo de compromisso\" não está gravado no formato de "
                                         "texto que este sistema lê e não pode ser impresso. Grave-o novamente como "
                                         "modelo de texto.");
    // The form still shows template 1, but its row is gone by the time of the click.
    exec("DELETE FROM KALDO.MODELO_DOCUMENTO");
    j.B_Visualiza->click();
    EXPECT_EQ(ui.messages().back().text, "Problemas ao buscar o modelo. Verifique o cadastro de modelos!");
    EXPECT_TRUE(reg.abertos.empty());
}

// A report template kept as text runs over its data queries, with the typed parameters.
TEST_F(Documento, AReportTemplateIsPreviewedOverItsQueries) {
    report::Report r;
    report::Band& b = r.addBand(report::BandKind::Detail, "Detalhe", 6);
    // Fields are addressed as "RBpp_" plus the query's name, then the column.
    b.dataText("dbRomaneio", 0, 0, 40, 5, "RBpp_ROMANEIOS.ROMANEIO");
    b.dataText("dbCidade", 45, 0, 40, 5, "RBpp_ROMANEIOS.CIDADE");
    const std::string texto = report::saveTemplate(r, "RBpp_ROMANEIOS");
    exec("UPDATE KALDO.MODELO_DOCUMENTO SET TIPO = 'R', MODELO = :m WHERE ID_MODELO_DOCUMENTO = 1",
         binds({{"m", Value(data::Blob(texto.begin(), texto.end()))}}));
    std::vector<std::string> textos;
    // Registered before the click that opens the preview. The handler produces the report,
    // collects the text of its pages and closes the window with OK.
    ui.onModal<TF_Preview>([&](TF_Preview& p) {
        p.ProduzRelatorio();
        for (const auto& pg : p.Documento()->pages)
            for (const auto& t : pg.texts()) textos.push_back(t);
        p.setModalResult(ui::Result_OK);
    });
    TF_ImprimeDocumento j(nullptr);
    j.show();
    j.edtDocumento->setText("1");
    j.edtDocumento->exit();
    controle<ui::Edit>(j, "CIDADE")->setText("Toledo");
    controle<ui::Memo>(j, "SEQUENCIAL_ROMANEIO")->setText("1002\r\n1003");
    j.B_Visualiza->click();
    // The detail band prints once per row, so two load lists give two pairs, with the typed Toledo
    // in place of the default SC.
    EXPECT_EQ(textos, (std::vector<std::string>{"1002", "Toledo", "1003", "Toledo"}));

    EXPECT_TRUE(reg.abertos.empty());   // no office program
    // Confirms the preview handler was really used.
    EXPECT_TRUE(ui.scriptDone());

    // Printing goes through the print dialog: its printer and copies; a cancel prints nothing.
    std::vector<std::string> impressoras;
    // A copy of the current backend with just its print function replaced; the original is kept to
    // be put back after the last click.
    report::Backend anterior = report::currentBackend(), saida = anterior;
    saida.print = [&](const report::Document&, const std::string& impressora) { impressoras.push_back(impressora); };
    report::setBackend(saida);
    ui.cancelPrint();
    j.B_Imprime->click();
    EXPECT_TRUE(impressoras.empty());
    ui.answerPrinter("LASER", 2);
    j.B_Imprime->click();
    report::setBackend(anterior);
    // Two copies are two calls to the backend, unlike office documents, where the count is passed
    // along.
    EXPECT_EQ(impressoras, (std::vector<std::string>{"LASER", "LASER"}));
}

// The type is read in upper case, accented letters included.
TEST_F(Documento, ANumericParameterGetsATextBoxWithItsDefaultInAnyCase) {
    parametro(10, "QTD", "Quantidade", "Numérico", "10", 10, 0, 0, 0);
    // Upper-casing plain ASCII letters alone would leave the é as it is, and the type would not
    // match. The default keeps its decimal comma because it is shown as text.
    parametro(11, "PESO", "Peso", "numérico", "2,5", 11, 0, 0, 0);
    TF_ImprimeDocumento j(nullptr);
    j.created();
    j.edtDocumento->setText("1");
    j.edtDocumento->exit();
    ASSERT_NE(controle<ui::Edit>(j, "QTD"), nullptr);
    EXPECT_EQ(controle<ui::Edit>(j, "QTD")->text(), "10");
    ASSERT_NE(controle<ui::Edit>(j, "PESO"), nullptr);
    EXPECT_EQ(controle<ui::Edit>(j, "PESO")->text(), "2,5");
}

// A long panel grows the group box, while the window stops growing at the screen's height less 70.
TEST_F(Documento, TheWindowGrowsWithTheParametersOnlyWhileItFitsTheScreen) {
    // Thirty parameters join the three visible ones, so the group box is expected at 25 + 33 * 25
    // + 28 = 878.
    for (int i = 0; i < 30; ++i) parametro(10 + i, "P" + std::to_string(i), "P", "Caracter", "", 10 + i, 0, 0, 0);
    TF_ImprimeDocumento j(nullptr);
    j.created();
    j.edtDocumento->setText("1");
    j.edtDocumento->exit();
    EXPECT_EQ(j.gbParametros->height(), 25 + 33 * 25 + 28);
    const int tela = ui::driver().screenSize().height;
    EXPECT_LE(j.height(), tela - 70);
    // One more row of 25 would pass the limit, so the window stopped at the last row that fits and
    // not earlier.
    EXPECT_GT(j.height() + 25, tela - 70);
}

TEST_F(Documento, AListLookupBindsTheOtherParametersAndAddsTheChosenLine) {
    // The lookup uses both another parameter, as a bind, and the list's own lines, through
    // CLAUSULA_IN.
    exec("INSERT INTO KALDO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL, "
         "PESQUISA) VALUES (3, 1, 'LISTA', 'SELECT :CIDADE || ''-'' || CARACTER ROMANEIO, CARACTER FROM "
         "KALDO.CLAUSULA_IN WHERE CHAVE = 5', 1)");
    exec("UPDATE KALDO.MODELO_DOCUMENTO_PARAMETRO SET PESQUISA_DESCRICAO = 1, ID_MODELO_DOCUMENTO_QUERY = 3 "
         "WHERE NOME = 'SEQUENCIAL_ROMANEIO'");
    TF_ImprimeDocumento j(nullptr);
    j.created();
    j.edtDocumento->setText("1");
    j.edtDocumento->exit();
    // The quotes would change the statement if the value were pasted into its text. Bound, it
    // comes back unchanged in the chosen line.
    controle<ui::Edit>(j, "CIDADE")->setText("x' OR '1'='1");
    controle<ui::Memo>(j, "SEQUENCIAL_ROMANEIO")->setLines({"44"});
    ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.Query->recordCount(), 1);
        f.B_OK->click();
    });
    controle<ui::Memo>(j, "SEQUENCIAL_ROMANEIO")->keyDown(ui::key::F3);
    // The chosen value is appended below the existing line instead of replacing it.
    EXPECT_EQ(controle<ui::Memo>(j, "SEQUENCIAL_ROMANEIO")->lines(),
              (std::vector<std::string>{"44", "x' OR '1'='1-44"}));
}

// The demo's commitment term: a template the console's button merges per load list.
class DocumentoDemo : public Edoc {};

TEST_F(DocumentoDemo, TheCommitmentTermOfTheDemoMergesTheSelectedLoadList) {
    Registro reg;
    // This fixture derives from Edoc directly, so the fake office program is installed here.
    files::setEscritorio(std::make_unique<EscritorioFalso>(reg));
    romaneioFaturado(1, 1);
    exec("UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = 'ABC1D23', UF_PLACA = 'SC'");
    ASSERT_TRUE(standin::seedDemoDocumentos(mem.connection()));
    // Seeding again changes nothing and reports it by returning false.
    EXPECT_FALSE(standin::seedDemoDocumentos(mem.connection()));
    exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (1, USER)");
    // Seeding also records the template's id in the company's parameters.
    EXPECT_EQ(texto("SELECT ID_DOCUMENTO_TERMO_COMPROMISSO FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"), "1");
    TF_ImprimeDocumento t(nullptr);
    t.VisualizaDocumentoSemTela(1, {{"SEQUENCIAL_ROMANEIO", Value("1")}}, t.B_Visualiza);
    files::setEscritorio(nullptr);
    ASSERT_EQ(reg.abertos.size(), 1u);
    EXPECT_NE(reg.abertos[0].find("Romaneio 1 de "), std::string::npos);
    EXPECT_NE(reg.abertos[0].find("veículo de placa ABC1D23 (SC)"), std::string::npos);
    // No opening marker is left, so every placeholder in the demo template found its column.
    EXPECT_EQ(reg.abertos[0].find("&lt;&lt;"), std::string::npos);
}
