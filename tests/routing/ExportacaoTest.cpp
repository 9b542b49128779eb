// The export of the ticked pending orders to the company's planner: the Pathfind and
// Roadnet remittance files, the generic planner's files, the Visilog workbooks, and the
// bookkeeping of what was sent.
#include "Fixture.h"

#include "platform/files/Shell.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <map>

#include <pugixml.hpp>

// Drives whole exports through the main window and checks the files, the recorded rows and the
// messages left behind. A test may set the layout parameter, then gera() searches, ticks and
// generates on the pending tab, and reenvia() does so on the sent tab. The layout picks the
// planner: 3, the fixture's default, writes the Pathfind texts, 5 Roadnet, 1 the generic texts and
// 2 the Visilog workbooks. The parameter has to be written before the first janela() call, or the
// window made anew. Texts are compared with golden files, workbooks cell by cell through
// lePlanilha().
class Exportacao : public Roteirizacao {
protected:
    // The rows bring several cases into the written files: accented names, a long address, a
    // client in state EX, an order with two items and a quantity below one. Client 100 shares
    // entity 900 with the fixture's representative, and the phone number is stored on that entity.
    Exportacao() {
        cliente({.codigo = 100, .razao = "AÇOUGUE SÃO JOÃO LTDA", .endereco = "AVENIDA DOS BANDEIRANTES NUMERO MUITO LONGO",
                 .numero = "1500"});
        cliente({.codigo = 101, .razao = "IMPORTADORA EXTERIOR", .fantasia = "IMPEX", .uf = "EX", .cidade = "MONTEVIDEU"});
        exec("UPDATE KALDO_VEN.ENTIDADE SET FONE = '(11) 3333-4444' WHERE ID_ENTIDADE = 900");
        exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = 900 WHERE CODIGO_CLIENTE = 100");
        pedido({.seq = 501, .quantidade = 12, .valorUnitario = 25.5});
        item(5012, 501, 2, 250.25, 9.9);
        pedido({.seq = 502, .cliente = 101, .quantidade = 0.4, .valorUnitario = 30});
        pedido({.seq = 503, .quantidade = 6, .valorUnitario = 20});
    }

    // Search, tick the orders and press "Gerar" on the pending tab (every question: Yes).
    void gera(std::initializer_list<int> pedidos) {
        auto& j = janela();
        j.B_LocalizarClick();
        marca(*j.Q_Pedidos, pedidos);
        // The rule matches a part of the question and stays in force after this call, so later
        // runs in the same test can press the button without setting it again.
        ui.answerWhen("Confirma a geração", ui::Result_Yes);
        ui.acknowledgeOkBoxes();
        ui::runUserAction([&] { j.B_GerarClick(); });
    }
    // Search the sent tab, tick the orders and press "Gerar" there, answering its question Yes;
    // `okBoxes`: the closing boxes acknowledged too.
    void reenvia(std::initializer_list<int> pedidos, bool okBoxes = false) {
        auto& j = janela();
        // The tab comes first, since both the search and the button act on the active one.
        j.pgPedidos->setActivePage(j.tsEnviados);
        j.B_LocalizarClick();
        marca(*j.Q_PedidosEnviados, pedidos);
        // Clearing here leaves just the re-send in the records, so earlier messages do not mix
        // with it.
        ui.clearRecords();
        ui.answerNext("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?", ui::Result_Yes);
        if (okBoxes) ui.acknowledgeOkBoxes();
        ui::runUserAction([&] { j.B_GerarClick(); });
    }
};

TEST_F(Exportacao, PathfindWritesClientProductAndOrderFilesAndRecordsTheOrders) {
    gera({501, 502});
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"REMESSA_CLIENTE-12-06-2024.txt", "REMESSA_PEDIDO-12-06-2024.txt",
                                                         "REMESSA_PRODUTO-12-06-2024.txt"}));
    confereGolden("pathfind_cliente.txt", pasta.texto("REMESSA_CLIENTE-12-06-2024.txt"));
    confereGolden("pathfind_produto.txt", pasta.texto("REMESSA_PRODUTO-12-06-2024.txt"));
    confereGolden("pathfind_pedido.txt", pasta.texto("REMESSA_PEDIDO-12-06-2024.txt"));
    // The Pathfind and Roadnet layouts record the full path of the order file; the generic and
    // Visilog ones record the bare name.
    const std::string caminho = (pasta.path / "REMESSA_PEDIDO-12-06-2024.txt").string();
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO "
                     "FROM KALDO_VEN.PEDIDO_INTEGRACAO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"501", "A", "E", caminho}, {"502", "A", "E", caminho}}));
    EXPECT_EQ(ui.lastMessage()->text, "Arquivos gerados com sucesso!");
    EXPECT_FALSE(janela().pnlProgressBar->visible());
    // The sent orders left the pending list.
    std::vector<int> pendentes;
    // No new search is made here: the export itself has refreshed the list.
    for (janela().Q_Pedidos->first(); !janela().Q_Pedidos->eof(); janela().Q_Pedidos->next())
        pendentes.push_back(int(janela().Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
    EXPECT_EQ(pendentes, (std::vector<int>{503}));
}

// The clock stands still, so both runs ask for the same dated names; the second gets the suffix _1
// on all three files instead of replacing the first.
TEST_F(Exportacao, ASecondRemittanceOfTheDayTakesTheNextFreeName) {
    gera({501});
    ui.clearRecords();
    gera({503});
    EXPECT_EQ(pasta.arquivos(),
              (std::vector<std::string>{"REMESSA_CLIENTE-12-06-2024.txt", "REMESSA_CLIENTE-12-06-2024_1.txt",
                                        "REMESSA_PEDIDO-12-06-2024.txt", "REMESSA_PEDIDO-12-06-2024_1.txt",
                                        "REMESSA_PRODUTO-12-06-2024.txt", "REMESSA_PRODUTO-12-06-2024_1.txt"}));
    EXPECT_EQ(valor("SELECT NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 503"),
              (pasta.path / "REMESSA_PEDIDO-12-06-2024_1.txt").string());
}

TEST_F(Exportacao, RoadnetWritesClientsOrdersAndItemsAsItsTexts) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(5));
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 1234.5 WHERE SEQUENCIAL_ITEM_PEDIDO = 5012");
    gera({501, 503});
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"Pedido-12-06-2024.txt", "Produto-12-06-2024.txt",
                                                         "REMESSA_CLIENTE-12-06-2024.txt"}));
    confereGolden("roadnet_cliente.txt", pasta.texto("REMESSA_CLIENTE-12-06-2024.txt"));
    confereGolden("roadnet_pedido.txt", pasta.texto("Pedido-12-06-2024.txt"));
    confereGolden("roadnet_produto.txt", pasta.texto("Produto-12-06-2024.txt"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE NOME_ARQUIVO = '" +
                    (pasta.path / "Pedido-12-06-2024.txt").string() + "'"),
              "2");
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{
                                     "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos "
                                     "selecionados?",
                                     "Arquivo gerado com sucesso!",
                                     "Arquivos gerados com sucesso!"}));
}

TEST_F(Exportacao, AWriterThatFailsLeavesNoFileAndRecordsNothing) {
    // A plain file named ocupado stands where the export path needs a folder, so the folder sub
    // beneath it cannot be created.
    files::writeTextFile(pasta.path / "ocupado", "x");
    parametro("CAMINHO_GRAVACAO_ARQUIVO_EXP", data::Value((pasta.path / "ocupado" / "sub").string()));
    gera({501});
    // Message 0 is the confirmation, so the first error is message 1. The ASSERT stops the test
    // before the index could run past the end.
    ASSERT_GE(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].type, ui::MsgType::Error);
    // rfind with position 0 tests the start of the text alone; what follows is the error's own
    // text, which is not fixed here.
    EXPECT_EQ(ui.messages()[1].text.rfind("Não foi possível gerar o arquivo de remessa para clientes! \rOcorreu o "
                                          "seguinte erro: ",
                                          0),
              0u);
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"ocupado"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO"), "0");
}

// A failed client file is reported and the product and order files are still written; the
// orders are recorded with the order file.
TEST_F(Exportacao, AFailedClientFileDoesNotStopTheOtherWriters) {
    // Without this table the client file fails while the folder stays writable, so the failure is
    // confined to one of the three writers.
    exec("DROP TABLE KALDO_FIN.TIPO_CADASTRO");
    gera({501});
    ASSERT_GE(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].text.rfind("Não foi possível gerar o arquivo de remessa para clientes! ", 0), 0u);
    EXPECT_EQ(ui.lastMessage()->text, "Arquivos gerados com sucesso!");
    const std::vector<std::string> arquivos = pasta.arquivos();
    EXPECT_NE(std::find(arquivos.begin(), arquivos.end(), "REMESSA_PRODUTO-12-06-2024.txt"), arquivos.end());
    EXPECT_NE(std::find(arquivos.begin(), arquivos.end(), "REMESSA_PEDIDO-12-06-2024.txt"), arquivos.end());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 501"), "1");
}

TEST_F(Exportacao, WithoutExportFolderOrSelectionNothingIsWritten) {
    struct Caso {
        // Null stands for the test's own folder; a text is used as the path as it is.
        const char* pasta;
        std::initializer_list<int> pedidos;
        const char* mensagem;
    } casos[] = {
        {"  ", {501}, "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros "
                      "Venda aba \"Roteirização\". Por favor verifique."},
        {nullptr, {}, "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."},
    };
    for (const Caso& c : casos) {
        ui.clearRecords();
        if (c.pasta) parametro("CAMINHO_GRAVACAO_ARQUIVO_EXP", data::Value(c.pasta));
        else parametro("CAMINHO_GRAVACAO_ARQUIVO_EXP", data::Value(pasta.path.string()));
        // The window from the first pass is reused in the second, so it has to read the changed
        // path again.
        janela().AbreParametros();
        gera(c.pedidos);
        EXPECT_EQ(ui.lastMessage()->text, c.mensagem);
        EXPECT_EQ(ui.lastMessage()->type, ui::MsgType::Error);
        EXPECT_TRUE(pasta.arquivos().empty());
        EXPECT_FALSE(janela().pnlProgressBar->visible());
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO"), "0");
}

TEST_F(Exportacao, ATickedRowTheGridFiltersOutIsNeitherWrittenNorRecorded) {
    auto& j = janela();
    j.B_LocalizarClick();
    marca(*j.Q_Pedidos, {501, 503});
    // The filter comes after the ticking: 503 stays ticked in the dataset but is no longer a row
    // of the grid, and the export follows the grid.
    j.cxGridPendentesDBTV->addFilter(j.cxGridPendentesDBTV->columnByFieldName("SEQUENCIAL_PEDIDO"),
                                     ui::FilterOp::NotEqual, data::Value(503));
    ui.answerWhen("Confirma a geração", ui::Result_Yes);
    ui.acknowledgeOkBoxes();
    ui::runUserAction([&] { j.B_GerarClick(); });
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO_INTEGRACAO"),
              (std::vector<std::vector<std::string>>{{"501"}}));
    EXPECT_EQ(pasta.texto("REMESSA_PEDIDO-12-06-2024.txt").find("503"), std::string::npos);
}

// The session clock says 10:30:00 and the local one 10:31, so the _103000 in the names shows which
// of the two was used.
TEST_F(Exportacao, GenericPlannerWritesOrderAndClientTextsNamedByTheServerClock) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(1));
    gera({501, 502, 503});
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"CLI12062024_103000.txt", "PED12062024_103000.txt"}));
    confereGolden("generico_cliente.txt", pasta.texto("CLI12062024_103000.txt"));
    confereGolden("generico_pedido.txt", pasta.texto("PED12062024_103000.txt"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE NOME_ARQUIVO = 'PED12062024_103000.txt'"),
              "3");
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo gerado com sucesso!");

    // A run in the same second replaces the text files of the first without a question.
    exec("DELETE FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 503");
    ui.clearRecords();
    janela().B_LocalizarClick();
    marca(*janela().Q_Pedidos, {503});
    ui::runUserAction([&] { janela().B_GerarClick(); });
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{"Confirma a geração dos Arquivos de Roteirização de Remessa para os "
                                                           "pedidos selecionados?",
                                                           "Arquivo gerado com sucesso!"}));
    EXPECT_EQ(valor("SELECT NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 503"),
              "PED12062024_103000.txt");
    const std::string pedido = pasta.texto("PED12062024_103000.txt");
    // One line break means the text holds the single order 503: the three earlier orders were
    // replaced, not appended to.
    EXPECT_EQ(std::count(pedido.begin(), pedido.end(), '\n'), 1) << pedido;
    EXPECT_NE(pedido.find("503"), std::string::npos);
}

TEST_F(Exportacao, AtMidnightTheNameHasTheDateOnly) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(1));
    // With no time part the clock is at 00:00:00, and the names then lose the whole time part
    // rather than ending in _000000.
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12)));
    gera({503});
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"CLI12062024.txt", "PED12062024.txt"}));
}

namespace {

// The cells of the first sheet of a workbook: reference -> text or number as written.
struct Planilha {
    std::string nome;
    // Holds just the cells present in the sheet. Test for a missing cell with count(), because
    // operator[] would insert an empty one.
    std::map<std::string, std::string> celulas;
    // True where the cell refers to a shared string, false for anything else, such as a number.
    std::map<std::string, bool> texto;
};

// Unpacks the workbook, which is a zip package of XML parts in spite of its .xls name, and reads
// the sheet name, strings and cells from it. The unzip program has to be on the path. The folder,
// x_ plus the file's stem, is made inside pasta and removed at the end, so arquivos() lists the
// export's files alone.
Planilha lePlanilha(const std::filesystem::path& arquivo, const std::filesystem::path& pasta) {
    Planilha p;
    const auto destino = pasta / ("x_" + arquivo.stem().string());
    EXPECT_EQ(files::runAndWait({"unzip", "-q", "-o", arquivo.string(), "-d", destino.string()}), 0);
    pugi::xml_document sheet, strings, book;
    EXPECT_TRUE(sheet.load_file((destino / "xl/worksheets/sheet1.xml").c_str()));
    // A missing part leaves the document empty and is not checked here; a text cell would then
    // fail at the at() lookup below.
    strings.load_file((destino / "xl/sharedStrings.xml").c_str());
    book.load_file((destino / "xl/workbook.xml").c_str());
    p.nome = book.document_element().child("sheets").child("sheet").attribute("name").value();
    std::vector<std::string> compartilhados;
    for (auto si : strings.document_element().children("si")) compartilhados.push_back(si.child("t").text().get());
    for (auto row : sheet.document_element().child("sheetData").children("row"))
        for (auto c : row.children("c")) {
            // In the sheet format, t="s" makes the value a zero-based index into the shared
            // strings: a v of 5 means the sixth string.
            const bool t = std::string(c.attribute("t").value()) == "s";
            p.texto[c.attribute("r").value()] = t;
            p.celulas[c.attribute("r").value()] = t ? compartilhados.at(c.child("v").text().as_uint())
                                                    : c.child("v").text().get();
        }
    std::filesystem::remove_all(destino);
    return p;
}

} // namespace

TEST_F(Exportacao, VisilogWritesTheWorkbooksAndRecordsOrdersAndNewClients) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(2));
    // Client 101 counts as sent already, with no file name, so the run should write client 100
    // alone and leave this row as it is.
    exec("INSERT INTO KALDO_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO) "
         "VALUES (900, 101, 'E')");
    exec("UPDATE KALDO_VEN.PEDIDO SET DATA_ENTREGA = NULL WHERE SEQUENCIAL_PEDIDO = 502");
    gera({501, 502});
    EXPECT_EQ(pasta.arquivos(), (std::vector<std::string>{"CLI12062024_103000.xls", "PED12062024_103000.xls"}));
    Planilha ped = lePlanilha(pasta.path / "PED12062024_103000.xls", pasta.path);
    EXPECT_EQ(ped.nome, "Pedidos_xls");
    EXPECT_EQ(ped.celulas["A1"], "Documento");
    EXPECT_EQ(ped.celulas["E1"], "Dt Prevista de Operacao");
    EXPECT_EQ(ped.celulas["X1"], "Tipo Operacao");
    EXPECT_EQ(ped.celulas["A2"], "501");
    EXPECT_TRUE(ped.texto["A2"]);
    EXPECT_EQ(ped.celulas["B2"], "100");
    EXPECT_EQ(ped.celulas["C2"], "ALFA");
    // The date cell holds the day number of the delivery date as a whole count, not a formatted
    // date.
    EXPECT_EQ(ped.celulas["E2"], std::to_string(int(rtl::DateTime::encode(2024, 6, 14).value)));
    EXPECT_FALSE(ped.texto["F2"]);
    // The total quantity of order 501 over both items: 12 + 250.25 = 262.25.
    EXPECT_DOUBLE_EQ(std::stod(ped.celulas["F2"]), 262.25);
    EXPECT_EQ(ped.celulas.count("E3"), 0u);   // no delivery date: no cell
    EXPECT_EQ(ped.celulas["L2"], "AVENIDA DOS BANDEIRANTES NUMERO MUITO LONGO, 1500");
    Planilha cli = lePlanilha(pasta.path / "CLI12062024_103000.xls", pasta.path);
    EXPECT_EQ(cli.nome, "Clientes_xls");
    EXPECT_EQ(cli.celulas["AJ1"], "Longitude Transp");
    EXPECT_EQ(cli.celulas["A2"], "I");
    EXPECT_EQ(cli.celulas["B2"], "100");
    EXPECT_EQ(cli.celulas.count("A3"), 0u);   // client 101 was sent already
    EXPECT_EQ(linhas("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO FROM KALDO_VEN.CLIENTE_INTEGRACAO "
                     "ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"100", "E", "CLI12062024_103000.xls"}, {"101", "E", ""}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE NOME_ARQUIVO = 'PED12062024_103000.xls'"),
              "2");
}

// A declined client workbook leaves its clients unrecorded; the order workbook is still written.
TEST_F(Exportacao, VisilogGoesOnToTheOrderWorkbookWhenTheClientWorkbookIsDeclined) {
    parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(2));
    // This run creates both workbooks and records client 100. The clock does not move, so the next
    // run meets the same two names, and order 502 brings client 101, which still has to be sent.
    gera({501});
    ui.clearRecords();
    janela().B_LocalizarClick();
    marca(*janela().Q_Pedidos, {502});
    const char* pergunta = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
    // The answers are used in order: the client workbook asks first and gets No, the order
    // workbook asks next and gets Yes.
    ui.answerNext(pergunta, ui::Result_No);
    ui.answerNext(pergunta, ui::Result_Yes);
    ui::runUserAction([&] { janela().B_GerarClick(); });
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(ui.lastMessage()->text, "Arquivo gerado com sucesso!");
    EXPECT_EQ(valor("SELECT NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 502"),
              "PED12062024_103000.xls");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.CLIENTE_INTEGRACAO WHERE CODIGO_CLIENTE = 101"), "0");
    // A2 shows that the workbook was overwritten: it held order 501 after the first run.
    EXPECT_EQ(lePlanilha(pasta.path / "PED12062024_103000.xls", pasta.path).celulas["A2"], "502");
}

TEST_F(Exportacao, ResendWritesTheTickedSentOrdersAgainUnderANewName) {
    gera({501, 503});
    const std::string sequencia = valor("SELECT MAX(ID_PEDIDO_INTEGRACAO) FROM KALDO_VEN.PEDIDO_INTEGRACAO");
    reenvia({501});
    EXPECT_TRUE(ui.scriptDone());
    // One row per order remains: the re-send moved 501 to the new file, and the untouched 503
    // still names the first.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"501", (pasta.path / "REMESSA_PEDIDO-12-06-2024_1.txt").string()},
                                                     {"503", (pasta.path / "REMESSA_PEDIDO-12-06-2024.txt").string()}}));
    EXPECT_GT(valor("SELECT KALDO_VEN.SQ_PEDIDO_INTEGRACAO.NEXTVAL FROM DUAL"), sequencia);
    EXPECT_EQ(pasta.texto("REMESSA_PEDIDO-12-06-2024_1.txt").find("503"), std::string::npos);
}

TEST_F(Exportacao, ResendWithTheOtherPlannersRecordsTheTickedSentOrderUnderItsNewFile) {
    struct Caso {
        int layout;
        const char* arquivo;   // the order file of the re-send, as recorded
    } casos[] = {
        {5, "Pedido-12-06-2024_1.txt"},
        {1, "PED12062024_104500.txt"},
        {2, "PED12062024_104500.xls"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        // Files, records and window of the previous layout are cleared, so a pass cannot succeed
        // on leftovers.
        for (auto& e : std::filesystem::directory_iterator(pasta.path)) std::filesystem::remove(e.path());
        exec("DELETE FROM KALDO_VEN.PEDIDO_INTEGRACAO");
        exec("DELETE FROM KALDO_VEN.CLIENTE_INTEGRACAO");
        parametro("LAYOUT_EXPORTACAO_DADOS", data::Value(c.layout));
        reabre();
        ui.clearRecords();
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        gera({501, 503});
        // Fifteen minutes later the timed names change from _103000 to _104500. Layout 5 has no
        // time in its names and gets the suffix _1.
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 45)));
        exec("DELETE FROM KALDO_VEN.CLIENTE_INTEGRACAO");   // a client never recorded goes with "A"
        reenvia({501}, true);
        const std::string esperado = c.layout == 5 ? (pasta.path / c.arquivo).string() : std::string(c.arquivo);
        EXPECT_EQ(valor("SELECT NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 501"),
                  esperado);
        EXPECT_NE(valor("SELECT NOME_ARQUIVO FROM KALDO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 503"),
                  esperado);
        if (c.layout == 2) {
            Planilha cli = lePlanilha(pasta.path / "CLI12062024_104500.xls", pasta.path);
            EXPECT_EQ(cli.celulas["A2"], "A");
            EXPECT_EQ(cli.celulas["B2"], "100");
        }
        EXPECT_FALSE(janela().pnlProgressBar->visible());
    }
}
