// The CT-e documents window: which rows the selected CT-e give (contract, declaration, freight
// letter, fuelling), the boxes they enable, the authorisation check and the template run.
#include "edoc/U_eDocImpressaoDocumentos.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/files/Escritorio.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/Zip.h"
#include "platform/ui/Grid.h"
#include "tests/edoc/FixtureCTe.h"

using data::Value;

// Drives the CT-e documents window against a test database with scripted modal handlers, and
// checks both the rows it lists and the documents it runs. The constructor plants two templates
// and two carriers, the tests add CT-e through subcontratado and abastecimento, and abre opens the
// window on them. The selection travels through KALDO.CLAUSULA_IN: key 16 carries the CT-e into
// the window, and key 17 carries one CT-e at a time to the contract's query. Handlers have to be
// registered before a window is shown, since they run while it is open.
class DocumentosCTe : public EdocCTe {
protected:
    DocumentosCTe() {
        // The contract template of the company and the declaration template of taker 3002,
        // both in a folder of the user's group.
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO (ID_GRUPO_DOCUMENTO, DESCRICAO) VALUES (1, 'TRANSPORTE')");
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO, DESCRICAO) "
             "VALUES (10, 1, 'CONTRATOS')");
        // USER is the database session's own user, so this row is what gives the session access to
        // both templates. Deleting it, as the first test does, takes the contract and declaration
        // rows away.
        exec("INSERT INTO KALDO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (1, USER)");
        exec("INSERT INTO KALDO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, NOME_ARQUIVO, "
             "ID_GRUPO_DOCUMENTO_PASTA) VALUES (70, 'CONTRATO SUBCONTRATACAO', 'D', 'contrato.doc', 10)");
        exec("INSERT INTO KALDO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, NOME_ARQUIVO, "
             "ID_GRUPO_DOCUMENTO_PASTA) VALUES (71, 'DECLARACAO TRANSPORTADOR', 'R', 'declaracao', 10)");
        // The two templates are reached by different routes: the contract through the parameters
        // of company 1, the declaration through a row for company 1 and entity 3002.
        exec("UPDATE KALDO_VEN.PARAMETROS SET ID_MODELO_DOCUMENTO_CONTRATO = 70 WHERE CODIGO_EMPRESA = 1");
        exec("INSERT INTO KALDO_VEN.DOCUMENTOS_TRANSPORTADORA (ID_DOCUMENTOS_TRANSPORTADORA, CODIGO_EMPRESA, ID_ENTIDADE, "
             "ID_MODELO_DOCUMENTO) VALUES (1, 1, 3002, 71)");
        // Carriers: 3001 a third party, 3002 the company itself.
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
             "VALUES (1, 'TRANSPORTES RAPIDO LTDA', 3001)");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
             "VALUES (2, 'FRIGORIFICO UM LTDA', 3002)");
    }

    // A CT-e of a subcontracted trip (carrier `subcontratado`) with a freight letter.
    std::int64_t subcontratado(int numero, int viagem, int subcontratado, OpcoesCTe o = {}) {
        // The `viagem` argument overrides whatever trip the options carried. `o` is a copy, so the
        // caller's options stay as they were.
        o.viagem = viagem;
        auto id = cte(numero, o);
        // This is an update, so the trip row has to exist by now; run before cte(), it could match
        // no row and the CT-e would not count as subcontracted.
        exec("UPDATE KALDO_FIS.CTE_VIAGEM SET SUBCONTRATACAO = 1 WHERE ID_CTE_VIAGEM = :v", binds({{"v", viagem}}));
        exec("UPDATE KALDO_FIS.CTE SET SUBCONTRATADO_ID_ENTIDADE = :s WHERE ID_CTE = :id",
             binds({{"s", subcontratado}, {"id", id}}));
        // The freight letter reuses the CT-e id as its own key, so each CT-e made here gets
        // exactly one letter and no sequence is needed.
        exec("INSERT INTO KALDO_FIS.CTE_CARTA_FRETE (SEQUENCIAL_CARTA_FRETE, ID_CTE, SUBCONTRATADO_ID_ENTIDADE) "
             "VALUES (:id, :id, :s)",
             binds({{"id", id}, {"s", subcontratado}}));
        return id;
    }
    // The trip number also serves as the key of the fuelling and as its order code. One call per
    // trip is therefore the limit, as a second would insert the same key again.
    void abastecimento(int viagem) {
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO (ID_CTE_VIAGEM_ABASTECIMENTO, ID_CTE_VIAGEM, "
             "CODIGO_ORDEM_ABASTECIMENTO, LITROS) VALUES (:v, :v, :v, 300)",
             binds({{"v", viagem}}));
    }

    // A snapshot taken inside the modal handler, so the tests can compare rows and boxes after the
    // window has gone.
    struct Janela {
        std::vector<std::pair<std::int64_t, std::string>> linhas;
        // Each flag needs the box to be enabled and ticked; a false one does not tell which of the
        // two was missing.
        bool contrato, declaracao, carta, abastecimento;   // enabled boxes
    };
    // Opens the window on the CT-e (key 16), reads it, then runs `acao`.
    Janela abre(std::vector<std::int64_t> ctes, std::function<void(TF_eDocImpressaoDocumentos&)> acao = {}) {
        // Tests call abre several times, so key 16 is emptied first; otherwise the CT-e of an
        // earlier call would still be selected.
        U_KALDO::LimpaClausulaIn(16);
        for (auto id : ctes) U_KALDO::InsereClausulaIn(16, Value(id));
        // Value-initialised, so the flags read false and the list is empty if the handler does not
        // run.
        Janela j{};
        ui.onModal<TF_eDocImpressaoDocumentos>([&](TF_eDocImpressaoDocumentos& d) {
            data::Query& q = *d.ppQ_Reports;
            // Rows are collected in the query's own order, which makes the expected lists in the
            // tests a check of the sorting too.
            for (q.first(); !q.eof(); q.next())
                j.linhas.emplace_back(q.fieldByName("ID_CTE").asInteger(), q.fieldByName("TIPO").asString());
            j.contrato = d.chkContrato->enabled() && d.chkContrato->checked();
            j.declaracao = d.chkDeclaracao->enabled() && d.chkDeclaracao->checked();
            j.carta = d.chkCartaFrete->enabled() && d.chkCartaFrete->checked();
            j.abastecimento = d.chkAbastecimento->enabled() && d.chkAbastecimento->checked();
            // The action runs after the snapshot, so boxes it ticks or unticks do not show in the
            // returned Janela.
            if (acao) acao(d);
            // Set last, so the modal call ends with Cancel whatever the action clicked before.
            d.setModalResult(ui::Result_Cancel);
        });
        TF_eDocImpressaoDocumentos d(nullptr, console());
        d.showModal();
        return j;
    }
    // Authorised CT-e come unticked: ticks every row of the CT-e tab.
    static void marcaTodos(TF_eDoc& f) {
        // Ticks through the grid view, as a user would, and so reaches just the rows that pass the
        // current filter. The query behind the grid has to be open first or there is nothing to
        // tick.
        ui::GridView* v = f.tela().cxGridCTeAvulso->view();
        for (int linha : v->filteredRows()) v->setCellValue(linha, v->columnByFieldName("SEL"), Value(1));
    }
    using Linhas = std::vector<std::pair<std::int64_t, std::string>>;
};

// Covers one CT-e per situation in a single selection. CA is the freight letter, CO the contract,
// DE the declaration and AB the fuelling. A third-party carrier gives the first three, while the
// company as its own carrier gives just the declaration.
TEST_F(DocumentosCTe, EachCteGivesTheRowsOfItsKindsAndTheirBoxes) {
    auto terceiro = subcontratado(301, 40, 3001);
    auto propria = subcontratado(302, 41, 3002);          // subcontracted to the company itself
    auto substituido = cte(303, {.viagem = 42});
    auto substituto = cte(304, {.tipo = 3});
    exec("UPDATE KALDO_FIS.CTE SET ID_CTE_SUBSTITUIDO = :s WHERE ID_CTE = :id",
         binds({{"s", substituido}, {"id", substituto}}));
    // The fuelling belongs to trip 42, not to a CT-e, so each selected CT-e on that trip gives its
    // own AB row.
    abastecimento(42);
    auto complemento = cte(305, {.tipo = 1});              // complements give no templates
    // Moves the complement onto the fuelled trip. Its AB row then shows that a complement loses
    // the templates but keeps the fuelling.
    exec("UPDATE KALDO_FIS.CTE SET ID_CTE_VIAGEM = 42 WHERE ID_CTE IN (:a, :b)",
         binds({{"a", complemento}, {"b", substituido}}));

    auto j = abre({terceiro, propria, substituido, substituto, complemento});
    // Within a CT-e the kinds come in alphabetical order. The replaced CT-e lists its fuelling
    // alone, and the declaration appears for the CT-e that replaces it.
    EXPECT_EQ(j.linhas, (Linhas{{terceiro, "CA"},
                                {terceiro, "CO"},
                                {terceiro, "DE"},
                                {propria, "DE"},
                                {substituido, "AB"},
                                {substituto, "DE"},
                                {complemento, "AB"}}));
    EXPECT_TRUE(j.contrato && j.declaracao && j.carta && j.abastecimento);

    // The subcontracted carrier is found by its entity code.
    exec("UPDATE KALDO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 9002 WHERE ID_ENTIDADE = 3002");
    // Entity 3002 gave up its code in the statement before, so the two entities do not share code
    // 3002 at any moment.
    exec("UPDATE KALDO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 3002 WHERE ID_ENTIDADE = 3001");
    // With the codes exchanged, 9002 leads to entity 3002, the company, and the 3002 still stored
    // in `propria` leads to entity 3001, the third party.
    exec("UPDATE KALDO_FIS.CTE SET SUBCONTRATADO_ID_ENTIDADE = 9002 WHERE ID_CTE = :t", binds({{"t", terceiro}}));
    j = abre({terceiro, propria});
    // The rows have changed sides: `terceiro` keeps the declaration alone and `propria` gains
    // freight letter and contract. A lookup by entity id would have left `propria` as it was.
    EXPECT_EQ(j.linhas, (Linhas{{terceiro, "DE"}, {propria, "CA"}, {propria, "CO"}, {propria, "DE"}}));
    // Puts code and id back in step, and the next statement returns `terceiro` to carrier 3001, so
    // the last block starts from the first roles again.
    exec("UPDATE KALDO_VEN.ENTIDADE SET CODIGO_ENTIDADE = ID_ENTIDADE WHERE ID_ENTIDADE IN (3001, 3002)");
    exec("UPDATE KALDO_FIS.CTE SET SUBCONTRATADO_ID_ENTIDADE = 3001 WHERE ID_CTE = :t", binds({{"t", terceiro}}));

    // A user outside the templates' group: only the freight letter and the fuelling.
    exec("DELETE FROM KALDO.GRUPO_DOCUMENTO_USUARIO");
    j = abre({terceiro, substituido});
    EXPECT_EQ(j.linhas, (Linhas{{terceiro, "CA"}, {substituido, "AB"}}));
    EXPECT_FALSE(j.contrato || j.declaracao);
    EXPECT_TRUE(j.carta && j.abastecimento);
}

// Walks the print run through its refusals and then its two outputs. First come the checks that
// stop it, then a run without an office program, then printing and preview with a recording one.
// The same two passing CT-e serve the last three runs.
TEST_F(DocumentosCTe, NormallyIssuedCteMustBeAuthorisedAndOneKindTicked) {
    auto autorizado = subcontratado(311, 50, 3001, {.situacao = "A"});
    auto contingencia = subcontratado(312, 51, 3001, {.situacao = "D", .forma = 5});
    auto digitacao = subcontratado(313, 52, 3001, {.situacao = "D"});

    abre({autorizado, digitacao}, [&](TF_eDocImpressaoDocumentos& d) {
        // All four boxes are cleared so the first click meets the check for a kind. Ticking the
        // contract afterwards lets the second click reach the authorisation check.
        for (ui::CheckBox* c : {d.chkContrato, d.chkDeclaracao, d.chkCartaFrete, d.chkAbastecimento}) c->setChecked(false);
        d.B_Visualiza->click();
        EXPECT_EQ(ui.messages().back().text, "É Necessário Informar um Tipo de Documento!");
        d.chkContrato->setChecked(true);
        d.B_Visualiza->click();
        // The message names the CT-e by its number, 313, not by its database id.
        EXPECT_EQ(ui.messages().back().text, "O CT-e 313 Não esta com situação Autorizada! Por favor Verifique.");
        // `cont` counts the contracts run. It stays 0 although 311 is authorised, so one refused
        // CT-e stops the whole selection before anything is produced.
        EXPECT_EQ(d.cont, 0);
        // the documents are written into the user's own temporary folder, not the shared one
        EXPECT_EQ(std::filesystem::path(d.DiretorioTemp), files::tempFolder());
    });

    // Contingency CT-e pass unauthorised; each contract runs under key 17 in turn.
    abre({autorizado, contingencia}, [&](TF_eDocImpressaoDocumentos& d) {
        d.chkDeclaracao->setChecked(false);
        d.chkCartaFrete->setChecked(false);
        // Messages pile up over the whole test, so the count taken here separates those of this
        // click from the earlier refusals.
        size_t antes = ui.messages().size();
        d.B_Imprime->click();
        EXPECT_EQ(d.cont, 2);
        // The contingency CT-e is second in the selection, so after the run key 17 still holds its
        // id.
        EXPECT_EQ(texto("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 17"), std::to_string(contingencia));
        std::vector<std::string> mensagens;
        for (size_t i = antes; i < ui.messages().size(); ++i) mensagens.push_back(ui.messages()[i].text);
        // each contract goes to the template engine, which finds no office program here
        const std::string semOffice = "Não existe nenhum Software necessário para visualizar o documento!\rVerifique a "
                                      "instalação do Microsoft Office ou OpenOffice";
        // One warning per contract and then the closing message: a contract that cannot be shown
        // does not break off the run.
        EXPECT_EQ(mensagens, (std::vector<std::string>{semOffice, semOffice, "Processo Concluído!"}));
    });

    // With an office program each contract prints on the current printer, one copy, without
    // a print dialog, and only the window says the run is done. The contract reads its CT-e
    // from key 17; its parameter gets neither a control nor its default.
    const std::string z = files::gravarZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                            {"content.xml", "<text:p>[&lt;&lt;CIDADE&gt;&gt;]&lt;&lt;ID&gt;&gt;</text:p>"}});
    // The template is a small zip whose content.xml holds two marks, CIDADE between square
    // brackets and ID after them. The brackets make an empty CIDADE visible in the result.
    exec("UPDATE KALDO.MODELO_DOCUMENTO SET MODELO = :m WHERE ID_MODELO_DOCUMENTO = 70",
         binds({{"m", Value(data::Blob(z.begin(), z.end()))}}));
    // The query hands its own :CIDADE parameter back as a column, so the merged text reveals which
    // value the engine bound to it.
    exec("INSERT INTO KALDO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL, "
         "PESQUISA) VALUES (1, 70, 'CTE', 'SELECT :CIDADE CIDADE, NUMERO ID FROM KALDO.CLAUSULA_IN WHERE CHAVE = 17', 0)");
    // The default is 'SC' on purpose: had the engine applied it, the document would read [SC]
    // instead of [].
    exec("INSERT INTO KALDO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO_PARAMETRO, ID_MODELO_DOCUMENTO, NOME, LABEL, "
         "TIPO, VALOR_DEFAULT, TAMANHO, ORDEM, PARAMETRO_INTERNO) VALUES (1, 70, 'CIDADE', 'Cidade', 'Caracter', 'SC', 80, "
         "1, 0)");
    // Records what the engine asks for instead of starting a program. It writes through pointers
    // to vectors of the test, because the object itself is handed over and can't be reached from
    // here afterwards.
    struct Escritorio : files::Escritorio {
        std::vector<std::pair<std::string, int>>* impressos;
        std::vector<std::filesystem::path>* abertos;
        bool instalado() const override { return true; }
        // Keeps the path alone; the file is read after the run, which shows whether a later
        // document overwrote it.
        bool abrir(const std::filesystem::path& d) override {
            abertos->push_back(d);
            return true;
        }
        // Reads the file during the call, so the check does not depend on the printed file
        // outliving it. Text, '@' and printer name are joined into one string to compare.
        bool imprimir(const std::filesystem::path& d, const std::string& impressora, int copias) override {
            auto b = files::readFile(d);
            for (auto& e : files::lerZip(std::string(b.begin(), b.end())))
                if (e.nome == "content.xml") impressos->emplace_back(e.dados + "@" + impressora, copias);
            return true;
        }
    };
    std::vector<std::pair<std::string, int>> impressos;
    auto escritorio = std::make_unique<Escritorio>();
    std::vector<std::filesystem::path> abertos;
    escritorio->impressos = &impressos;
    escritorio->abertos = &abertos;
    // Ownership moves here, so both pointers have to be set before this line.
    files::setEscritorio(std::move(escritorio));
    abre({autorizado, contingencia}, [&](TF_eDocImpressaoDocumentos& d) {
        d.chkDeclaracao->setChecked(false);
        d.chkCartaFrete->setChecked(false);
        size_t antes = ui.messages().size();
        d.B_Imprime->click();
        // Exactly one new message: the two contracts themselves print silently.
        EXPECT_EQ(ui.messages().size(), antes + 1);
        EXPECT_EQ(ui.messages().back().text, "Processo Concluído!");
    });
    // In preview each CT-e's contract stays open beside the next one's.
    abre({autorizado, contingencia}, [&](TF_eDocImpressaoDocumentos& d) {
        d.chkDeclaracao->setChecked(false);
        d.chkCartaFrete->setChecked(false);
        d.B_Visualiza->click();
    });
    std::vector<std::string> abertosTexto;
    // Both files are opened once the run is over. If the second contract had reused the first
    // one's path, both texts would show the contingency CT-e.
    for (const auto& a : abertos) {
        auto b = files::readFile(a);
        for (auto& e : files::lerZip(std::string(b.begin(), b.end())))
            if (e.nome == "content.xml") abertosTexto.push_back(e.dados);
    }
    EXPECT_EQ(abertosTexto, (std::vector<std::string>{"<text:p>[]" + std::to_string(autorizado) + "</text:p>",
                                                      "<text:p>[]" + std::to_string(contingencia) + "</text:p>"}));
    // Removes the recorder while the vectors it points to still exist; left installed, it would
    // write to dead memory in a later test.
    files::setEscritorio(nullptr);
    // The expected text stops right after '@', since the engine passes no printer name of its own.
    const auto via = [](std::int64_t id) { return "<text:p>[]" + std::to_string(id) + "</text:p>@"; };
    EXPECT_EQ(impressos, (std::vector<std::pair<std::string, int>>{{via(autorizado), 1}, {via(contingencia), 1}}));
}

// Leaves the two kinds that have no template. They are shown in TF_Preview windows, and the run
// still closes with its usual message.
TEST_F(DocumentosCTe, TheFreightLetterAloneRunsNoTemplateAndTheFuellingPreviews) {
    auto id = subcontratado(321, 60, 3001, {.situacao = "A"});
    abastecimento(60);
    exec("UPDATE KALDO_FIS.CTE SET ID_CTE_VIAGEM = 60 WHERE ID_CTE = :id", binds({{"id", id}}));
    auto& t = console().tela();
    t.TabSheetCTe->setTabVisible(true);
    t.PageControl1->setActivePage(t.TabSheetCTe);
    U_KALDO::InsereClausulaIn(15, Value(id));
    // The grid gets its rows from this query, so key 15 is filled before it opens and marcaTodos
    // comes after.
    t.Q_Cte->open();
    marcaTodos(console());

    std::vector<std::string> previstos;   // the freight letter, then the fuelling
    ui.onEveryModal("TF_Preview", [&](ui::Form& f) {
        auto& p = dynamic_cast<TF_Preview&>(f);
        // The report has to be produced before Documento() is read.
        p.ProduzRelatorio();
        // A preview without a document adds an empty title, so the final count is one of preview
        // windows opened, not of filled reports.
        previstos.push_back(p.Documento() ? p.Documento()->title : std::string());
        p.B_Sair->click();
    });
    abre({id}, [&](TF_eDocImpressaoDocumentos& d) {
        d.chkContrato->setChecked(false);
        d.chkDeclaracao->setChecked(false);
        d.B_Visualiza->click();
        // Neither the freight letter nor the fuelling goes through the contract counter.
        EXPECT_EQ(d.cont, 0);
        EXPECT_EQ(ui.messages().back().text, "Processo Concluído!");
    });
    EXPECT_EQ(previstos.size(), 2u);
}

// Takes the console's route instead of filling key 16 by hand as abre does, so it covers the step
// from ticked rows to key.
TEST_F(DocumentosCTe, TheConsolesDocumentsButtonHandsTheSelectedCteToTheWindow) {
    auto a = subcontratado(331, 70, 3001, {.situacao = "A"});
    auto b = cte(332, {.situacao = "A"});
    std::vector<std::string> chave16;
    std::string titulo;
    abreCTe({a, b}, [&](TF_eDoc& f) {
        ui.onModal<TF_eDocImpressaoDocumentos>([&](TF_eDocImpressaoDocumentos& d) {
            titulo = d.caption();
            // The key is read while the window is open. Ordering by id matches the expected list,
            // `a` having been created before `b`.
            for (auto& r : query("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 16 ORDER BY NUMERO").rows)
                chave16.push_back(data::valueAsString(r[0]));
            d.setModalResult(ui::Result_Cancel);
        });
        marcaTodos(f);
        f.tela().btnDocumentos->userClick();
    });
    EXPECT_EQ(titulo, "Impressão de Documentos");
    EXPECT_EQ(chave16, (std::vector<std::string>{std::to_string(a), std::to_string(b)}));
}
