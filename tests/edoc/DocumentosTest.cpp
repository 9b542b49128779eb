// The documents of authorised notes, the undoing of a billing, delivery receipts and stubs,
// and the observations of the selected notes.
#include <cstdlib>

#include "edoc/U_eDocObservacao.h"
#include "edoc/U_eDoc_Impressao_Comprovantes.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/net/testing/StandinServer.h"
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"
#include "tests/edoc/Fixture.h"

using data::Value;

// Exercises the console's work on outgoing notes from end to end: a test bills a load list, opens
// it in the console, clicks, and looks at database, messages and printed pages. Reports are caught
// by a preview handler installed in the constructor, which fills two shared buffers. previews
// empties them and then runs the action, so what they hold belongs to the latest call. Choice
// windows need a handler of their own, registered before the click that opens them.
class Documentos : public Edoc {
protected:
    // Counts the notes left on a load list. The undo tests use it to see how many orders still
    // stand as billed.
    int notasSaida(int romaneio) {
        return std::stoi(texto("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :r",
                               binds({{"r", romaneio}})));
    }
    // The handler stays active for the whole test. It produces the report, copies the document and
    // its page texts, and closes the window; the copies are needed because the preview is gone
    // when the assertions run.
    Documentos() {
        ui.onEveryModal("TF_Preview", [this](ui::Form& f) {
            auto& p = dynamic_cast<TF_Preview&>(f);
            p.ProduzRelatorio();
            documentos_.push_back(*p.Documento());
            for (const auto& pg : p.Documento()->pages)
                for (const auto& t : pg.texts()) textos_.push_back(t);
            p.setModalResult(ui::Result_OK);
        });
    }
    // Every page text of the previews shown while `acao` runs.
    std::vector<std::string> previews(std::function<void()> acao) {
        // Both buffers are emptied so a second call in one test does not see the first one's
        // pages. The texts are returned by value, while documentos_ stays available for checks on
        // pages and bands.
        textos_.clear();
        documentos_.clear();
        acao();
        return textos_;
    }
    std::vector<std::string> textos_;
    std::vector<report::Document> documentos_;
    // Looks for the part inside one text at a time, so a phrase that a report splits over two
    // elements is not found.
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
};

// Two orders are billed as notes 11 and 12, numbered 1011 and 1012, and a settled title blocks the
// second. One common transaction would bring both notes back; here the first has to stay undone.
TEST_F(Documentos, UndoingABillingUndoesEachMarkedOrderInItsOwnTransaction) {
    auto ids = romaneioFaturado(1, 2);
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE WHERE SEQUENCIAL_NOTA_SAIDA = 12");
    // The settlement date on this title of note 12 is what the database refuses. Removing title
    // 900 later clears the way for the second attempt.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, SITUACAO, "
         "SEQUENCIAL_NOTA_SAIDA, DATA_BAIXA) VALUES (900, '1012-1', 12450, 'A', 12, SYSDATE)");
    ui.answerWhen("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?", ui::Result_Yes);
    abreRomaneio({1}, [&](TF_eDoc& f) {
        // A try block instead of EXPECT_THROW, because the wording of the refusal is checked as
        // well.
        try {
            f.btnDesfazerClick();
            ADD_FAILURE() << "a settled title did not stop the undo";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("possui título a receber baixado"), std::string::npos) << e.what();
        }
    });
    // The first order (1011) was undone before the settled one (1012) refused: it stays undone,
    // and its NF-e number is to be voided.
    EXPECT_EQ(notasSaida(1), 1);
    const std::string aviso = "ficou sem uso com o faturamento desfeito e deve ser inutilizado na SEFAZ (\"Inutilizar\", "
                              "no console de documentos eletrônicos):\rSérie 1: ";
    // The notice about the freed number arrives although the undo ended in an exception, and it
    // lists just 1011, the order that went through.
    EXPECT_EQ(ui.messages().back().text, "O número da NF-e abaixo " + aviso + "1011");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", binds({{"id", ids[0]}})), "0");
    // The note of the refused order is still there, in the state it had before.
    EXPECT_EQ(situacao(ids[1]), "D");

    exec("DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 900");
    // No new answer is registered: the one given above serves this second question as well.
    abreRomaneio({1}, [&](TF_eDoc& f) { f.btnDesfazerClick(); });
    EXPECT_EQ(notasSaida(1), 0);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL"), "0");
    // MIN and MAX side by side check both orders with one query. 'AA' means each is back in state
    // A, while a mix would give two different letters.
    EXPECT_EQ(texto("SELECT MIN(SITUACAO) || MAX(SITUACAO) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 1"), "AA");
    // Guards the index below, since size() - 2 would wrap around with fewer than two messages.
    ASSERT_GE(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[ui.messages().size() - 2].text, "Processamento Concluído!");
    EXPECT_EQ(ui.messages().back().text, "O número da NF-e abaixo " + aviso + "1012");
}

// The reclassification of an undone load list goes to the webhook once per list and only once
// its undo went through: not for an order the database then refuses, nor for each order.
TEST_F(Documentos, TheUndoPostsTheListsReclassificationOnceAfterTheRoutineWentThrough) {
    net::testing::StandinServer webhook;
    // The server accepts the post, so the number of requests depends on the console alone and not
    // on a failed delivery.
    webhook.on("POST", "/api/webhooks/reclassificacao", net::testing::Reply::json(R"({"status":"OK","mensagem":"gravado"})"));
    // the integration's own session logs on as the clerk
    setenv("BRENVO_KALDO_USER_ROLE_PASSWORD", "papel-de-teste", 1);
    standin::setRolePassword(mem.connection(), "papel-de-teste");
    standin::createUser(mem.connection(), "FATURISTA", "senha-do-faturista", 7);
    db.params.setValue("USER NAME", "FATURISTA");
    db.params.setValue("PASSWORD", "senha-do-faturista");
    // From here sessions are opened with real logons, which is why the role's password, the user
    // and the connection parameters are set up beforehand.
    data::setDriver(standin::sessionDriver());
    // The driver and the environment variable belong to the whole process. A destructor puts them
    // back even when an assertion or an exception leaves the test early, so later tests do not
    // inherit them.
    struct Restaura {
        ~Restaura() {
            data::setDriver({});
            unsetenv("BRENVO_KALDO_USER_ROLE_PASSWORD");
        }
    } restaura;
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
         "VALUES (1, 'VarquelWebhooks', :url, 'webhook', 's3gredo')",
         binds({{"url", webhook.url("/api/")}}));
    // The resource path is appended to the base URL, which ends in /api/. Together they give
    // /api/webhooks/reclassificacao, the route the server answers.
    exec("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
         "STORED_PROCEDURE) VALUES (10, 1, 'Reclassificacao', 'webhooks/reclassificacao')");
    romaneioFaturado(1, 2);
    // the orders' items came from a reclassified product's lots
    exec("INSERT INTO KALDO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD) VALUES (1)");
    exec("INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, ID_TIPO_ITEM_EFD) VALUES (20, 1)");
    exec("UPDATE KALDO_VEN.PRODUTO SET CODIGO_MATERIAL = 20 WHERE SEQUENCIAL_PRODUTO = 301");
    // Account entry 900 belongs to product 301, and the next statement makes it the entry of every
    // order item. The items thus came in as 301.
    exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_PRODUTO (SEQ_CONTA_CORRENTE, SEQUENCIAL_PRODUTO) VALUES (900, 301)");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = 900");
    // Product 302 shares material 20 with 301. The lots below carry 302, so the item's entry and
    // its lots name different products of one material, which is the reclassification to report.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (302, '3020', 20)");
    // Makes one lot for each order item and reuses the item's key as the lot's key. Without a
    // filter it covers both orders, so a post for each order would be noticed.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, "
         "CODIGO_ALMOXARIFADO) SELECT SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_ITEM_PEDIDO, 302, 500, 3 FROM KALDO_VEN.ITEM_PEDIDO");
    // the second order's settled title refuses its undo
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, SITUACAO, "
         "SEQUENCIAL_NOTA_SAIDA, DATA_BAIXA) VALUES (900, '1012-1', 12450, 'A', 12, SYSDATE)");
    ui.answerWhen("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?", ui::Result_Yes);
    // Counts all POSTs since the server started. The expected values are therefore running totals,
    // 1 after the first undo and 2 after the second.
    auto postados = [&] {
        int n = 0;
        for (const auto& r : webhook.requests()) n += r.method == "POST";
        return n;
    };
    abreRomaneio({1}, [&](TF_eDoc& f) { EXPECT_THROW(f.btnDesfazerClick(), rtl::Exception); });
    EXPECT_EQ(notasSaida(1), 1);
    EXPECT_EQ(postados(), 1) << "the first order undone posts the list once; the refused one posts nothing";

    exec("DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 900");
    abreRomaneio({1}, [&](TF_eDoc& f) { f.btnDesfazerClick(); });
    EXPECT_EQ(notasSaida(1), 0);
    // The second run undoes the one order that was left and adds a single post to the earlier one.
    EXPECT_EQ(postados(), 2);
}

// Two barriers are tried in turn. The console stops an authorised note itself, with a message and
// an Abort; a note in state P gets past that check and is then refused by the database. Both notes
// have to survive both attempts.
TEST_F(Documentos, AnAuthorisedNoteIsNeverUndoneNotEvenARedelivery) {
    auto ids = romaneioFaturado(1, 2);
    autoriza(ids[0]);
    // Order 11 is made a redelivery, with its control row on the same load list, so the test shows
    // that this earns no exception from the rule.
    exec("UPDATE KALDO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 11");
    exec("INSERT INTO KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, SITUACAO, "
         "SEQUENCIAL_ROMANEIO_REENTREGA) VALUES (1, 11, 'F', 1)");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        EXPECT_THROW(f.btnDesfazerClick(), rtl::Abort);
    });
    EXPECT_EQ(ui.messages().back().text, "Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
    // A note in processing with a billed order passes the check; the database refuses it.
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = SEQUENCIAL_PEDIDO");
    // Part of the question is enough to match it. The question is reached this time because the
    // state check no longer stops the undo.
    ui.answerWhen("Deseja desfazer o faturamento", ui::Result_Yes);
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        EXPECT_THROW(f.btnDesfazerClick(), rtl::Exception);
    });
    // Neither attempt removed a note, not even the one that was not authorised.
    EXPECT_EQ(notasSaida(1), 2);
}

TEST_F(Documentos, DocumentsPrintOnlyForAuthorisedNotesOrNotesIssuedInContingency) {
    auto ids = romaneioFaturado(1, 1);
    struct Caso {
        const char* situacao;
        int forma;
        bool passa;
    };
    // State A passes with normal issue. Form 5, contingency, also lets P and D through but not G,
    // and with form 1 neither P nor C passes.
    for (Caso c : {Caso{"A", 1, true}, {"P", 5, true}, {"D", 5, true}, {"P", 1, false}, {"C", 1, false}, {"G", 5, false}}) {
        // Labels a failure with state and form, for example "P5" or "G5".
        SCOPED_TRACE(std::string(c.situacao) + std::to_string(c.forma));
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = :s, FORMA_EMISSAO = :f",
             binds({{"s", std::string(c.situacao)}, {"f", c.forma}}));
        console().selecionarNFe();
        // Key 1 is emptied and refilled on each turn, so the selection stays one note instead of
        // growing by one with each case.
        U_KALDO::LimpaClausulaIn(1);
        U_KALDO::InsereClausulaIn(1, Value(ids[0]));
        data::Query& q = *console().tela().Q_NFeSelecionada;
        // Closed and opened again so that the check sees the state just written; an open query
        // would still hold the previous case's row.
        q.close();
        q.open();
        if (c.passa) {
            EXPECT_NO_THROW(console().verificaSelecaoAutorizada(q));
        } else {
            // The refusal is a message followed by an Abort, so both are checked, and the message
            // names the note by its number, 1011.
            EXPECT_THROW(console().verificaSelecaoAutorizada(q), rtl::Abort);
            EXPECT_EQ(ui.messages().back().text,
                      "Não é permitido a impressão dos Documentos da(s) nota(s) 1011 pois somente é permitido a impressão "
                      "de Documentos de notas fiscais Autorizadas ou Emitidas em Contingência! ");
        }
    }
}

TEST_F(Documentos, DuplicataLayoutsOutsideTheHomologatedListAreRefused) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    // Applies to all collection kinds at once, so the title inserted further down falls under type
    // 'CA' whatever else the fixture holds.
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA SET TIPO = 'CA'");
    exec("INSERT INTO KALDO.CONFIG_KALDO (IMPRIME_DUPLICATA) VALUES ('ex_duplicata_caseira')");
    auto textos = previews([&] {
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnDocumentos->userClick();
        });
    });
    EXPECT_TRUE(mensagemContem("Layout de Duplicata (ex_duplicata_caseira) não homologado para o eDoc! Verifique os "
                               "parametros de configuração do sistema."));
    // An unknown layout stops the whole run: the list of stubs, which the second half expects, is
    // not shown either.
    EXPECT_TRUE(textos.empty());

    // Homologated in lower case ("padrao"): the invoice's title on the standard duplicata, and
    // the stub list of the load list.
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_DUPLICATA = 'padrao'");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, ID_ESPECIE_COBRANCA, "
         "CODIGO_EMPRESA, DATA_EMISSAO, DATA_VENCIMENTO) VALUES (1, '11-1', 1234.5, 1, 1, SYSDATE, SYSDATE + 30)");
    // Ties the title to the invoice. MIN picks one note and the constant 1 is the title's key, so
    // exactly one link is written.
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) "
         "SELECT MIN(SEQUENCIAL_NOTA_SAIDA), 1 FROM KALDO_MAT.NOTA_SAIDA");
    std::vector<std::string> linhas;
    textos = previews([&] {
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnDocumentos->userClick();
            linhas = log();
        });
    });
    // The standard duplicata of the boleto engine, two copies of each title.
    EXPECT_TRUE(contem(textos, "D U P L I C A T A"));
    EXPECT_TRUE(contem(textos, "2ª Via"));
    // The title is worth 1234.5. Just the end of the amount in words is compared, up to the
    // asterisks that close the line.
    EXPECT_TRUE(contem(textos, "QUATRO REAIS E CINQUENTA CENTAVOS**"));
    EXPECT_TRUE(contem(textos, "Relação de Canhotos"));
    EXPECT_TRUE(contem(textos, "MERCADO CENTRAL LTDA"));
}

// A meat plant's duplicata query: the distribution one when an order of the load list is its
// representative's own (commission composed "R"), else the one of method C.
TEST_F(Documentos, TheDuplicataQueryFollowsTheRepresentativesOwnOrdersOfTheLoadList) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    exec("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (1, 'REVENDA', 'R')");
    // Representative 77 has commission type 1, composed 'R', and the entity and name of a
    // customer. That is what can turn an order into the representative's own.
    exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, ID_TIPO_COMISSAO) "
         "VALUES (77, 'MERCADO CENTRAL LTDA', 1021, 1)");
    // The first round leaves the orders without a representative, the second gives them 77;
    // nothing else changes between the two.
    for (bool proprio : {false, true}) {
        SCOPED_TRACE(proprio);
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = :r", binds({{"r", proprio ? Value(77) : Value()}}));
        std::string escolhida, zazadari, metodoC;
        previews([&] {
            abreRomaneio({1}, [&](TF_eDoc& f) {
                f.marcarRomaneio(1);
                f.tela().btnDocumentos->userClick();
                // The texts are copied while the console is open, because the queries belong to
                // its event module.
                escolhida = f.eventos().sql_impressao_duplicata;
                zazadari = f.eventos().Q_Duplicata_Zazadari->sql.text();
                metodoC = f.eventos().Q_Impressao_Duplicata_MetodoC->sql.text();
            });
        });
        // Compares the chosen SQL with the text of the query it should come from, so the test
        // keeps working when either statement is reworded.
        EXPECT_EQ(escolhida, proprio ? zazadari : metodoC);
    }
}

// The invoice has one item and gets 13 more. Fourteen items in chunks of 13 make one full chunk
// and a second with item 14 alone, hence "Pag. 1/2" and "Pag. 2/2".
TEST_F(Documentos, TheDeliveryReceiptCutsTheItemsInChunksOfThirteenWithTwoCopiesEach) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    for (int i = 2; i <= 14; ++i)
        exec("INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CODIGO_PRODUTO, DESCRICAO, "
             "QUANTIDADE, VALOR_UNITARIO, UNIDADE_MEDIDA) VALUES (:i + 100, :id, :i, '3001', 'ITEM ' || :i, 1, 10, 'KG')",
             binds({{"i", i}, {"id", ids[0]}}));
    // This total is what the payment receipt prints, 1234.5 becoming R$ 1.234,50.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET VALOR_TOTAL = 1234.5");
    exec("UPDATE KALDO_VEN.PARAMETROS SET IMPRIME_RECIBO_PGTO_ENTREGA = 1");
    ui.onModal<TF_eDoc_Impressao_Comprovantes>([](TF_eDoc_Impressao_Comprovantes& d) {
        // The stub list is switched off so that the receipt is the sole preview; the check for
        // exactly one document depends on it.
        d.cbxRelacaoCanhotos->setChecked(false);
        d.B_Visualiza->click();
    });
    auto textos = previews([&] {
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnComprovante->userClick();
        });
    });
    for (const char* t : {"Pag. 1/2", "Pag. 2/2", "1a. Via", "2a. Via", "...............", "ITEM 14",
                          "Recebemos de MERCADO CENTRAL LTDA (45997418000153) a importância de R$ 1.234,50"})
        EXPECT_TRUE(contem(textos, t)) << t;
    // Compares whole texts, not parts. Item 14 sits in the second chunk alone and is printed once
    // on each of the two copies.
    EXPECT_EQ(std::count(textos.begin(), textos.end(), std::string("ITEM 14")), 2);   // only the last chunk, twice
    ASSERT_EQ(documentos_.size(), 1u);
    // Compares the pages with a stored reference file, so a deliberate change of layout needs that
    // file renewed.
    confereGolden(paginas(documentos_[0]), "comprovante_entrega.txt");
}

// With the company's traceability asked for, the receipt ends with the slaughter record
// of every shipped batch of the printed orders, by client and slaughter sequence.
TEST_F(Documentos, TheDeliveryReceiptEndsWithTheSlaughterRecordsOfTheShippedBatches) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    exec("UPDATE KALDO_VEN.PARAMETROS SET IMP_RASTREAB_COMPROV_ENTREGA = 1");
    // Finds the order item by way of the outgoing note, which links the fiscal note to its order.
    // Its key is pasted into the SQL below.
    std::string item = texto("SELECT MIN(I.SEQUENCIAL_ITEM_PEDIDO) FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_MAT.NOTA_SAIDA N "
                             "ON N.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE N.ID_NOTA_FISCAL = :id",
                             binds({{"id", ids[0]}}));
    exec("INSERT INTO KALDO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA_ABATE, SEQUENCIA) VALUES (1, DATE '2024-06-03', 1)");
    // Builds two batches, L1 and L2, each with its own chain: shipped lot, entry lot, quarter,
    // slaughter record. Both records share the slaughter lot of 3 June 2024.
    for (int k : {1, 2}) {
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
             "ID_LOTE, NUMERO_CAIXA, PESO, QUANTIDADE) SELECT :k + 7000, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
             "'L' || :k, 880000 + :k, 20 + :k, 1 FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = " + item,
             binds({{"k", k}}));
        exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO) VALUES ('L' || :k, :k)", binds({{"k", k}}));
        exec("INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (:k, :k, 'A')",
             binds({{"k", k}}));
        // The first batch comes from the later animal.
        exec("INSERT INTO KALDO_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIAL_ABATE, "
             "ESPECIE) VALUES (:k, 1, 1, :s, 'BOVINO')",
             binds({{"k", k}, {"s", k == 1 ? 4402 : 4401}}));
    }
    ui.onModal<TF_eDoc_Impressao_Comprovantes>([](TF_eDoc_Impressao_Comprovantes& d) {
        d.cbxRelacaoCanhotos->setChecked(false);
        d.B_Visualiza->click();
    });
    auto textos = previews([&] {
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnComprovante->userClick();
        });
    });
    // Gives the position of the first text equal to `t`, or the number of texts when there is
    // none. A missing 4402 would thus pass the order check, which is why presence is tested first.
    auto onde = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) - textos.begin(); };
    ASSERT_TRUE(contem(textos, "Comprovante de entrega de mercadorias"));
    for (const char* t : {"BOVINO", "03/06/2024", "4401", "4402", "1011"}) EXPECT_TRUE(contem(textos, t)) << t;
    EXPECT_LT(onde("4401"), onde("4402"));
}

// The receipt part is the page's footer: shown on every receipt page, and on the last page
// only when there is no traceability and the company asks for it; the traceability starts
// on a page of its own.
TEST_F(Documentos, TheDeliveryReceiptPrintsTheReceiptInThePageFooterAndTheTraceabilityOnANewPage) {
    // `rodape` holds one entry per page, so its length is also the expected number of pages.
    struct Caso {
        int recibo;
        bool rastreio;
        std::vector<bool> rodape;   // RECIBO on each page
    };
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    // With 14 items the receipt fills two chunks, which is the two receipt pages the cases below
    // start from.
    for (int i = 2; i <= 14; ++i)
        exec("INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CODIGO_PRODUTO, DESCRICAO, "
             "QUANTIDADE, VALOR_UNITARIO, UNIDADE_MEDIDA) VALUES (:i + 100, :id, :i, '3001', 'ITEM ' || :i, 1, 10, 'KG')",
             binds({{"i", i}, {"id", ids[0]}}));
    // One shipped batch with its slaughter record, listed once the company asks for it.
    std::string item = texto("SELECT MIN(I.SEQUENCIAL_ITEM_PEDIDO) FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_MAT.NOTA_SAIDA N "
                             "ON N.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE N.ID_NOTA_FISCAL = :id",
                             binds({{"id", ids[0]}}));
    exec("INSERT INTO KALDO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA_ABATE, SEQUENCIA) VALUES (1, DATE '2024-06-03', 1)");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
         "ID_LOTE, NUMERO_CAIXA, PESO, QUANTIDADE) SELECT 7001, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, 'L1', 880001, "
         "21, 1 FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = " + item);
    exec("INSERT INTO KALDO_PCP.LOTE_ENTRADA (ID_LOTE, ID_QUARTEIO) VALUES ('L1', 1)");
    exec("INSERT INTO KALDO_PCP.QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, BANDA) VALUES (1, 1, 'A')");
    exec("INSERT INTO KALDO_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIAL_ABATE, "
         "ESPECIE) VALUES (1, 1, 1, 4401, 'BOVINO')");
    // Without traceability there are two pages, and the setting decides about the second. With it
    // a third page follows; page two is no longer the last and shows the receipt even with the
    // setting at 0, while page three shows none.
    for (const Caso& c : {Caso{1, false, {true, true}}, Caso{0, false, {true, false}},
                          Caso{1, true, {true, true, false}}, Caso{0, true, {true, true, false}}}) {
        SCOPED_TRACE(std::to_string(c.recibo) + (c.rastreio ? " com rastreio" : ""));
        exec("UPDATE KALDO_VEN.PARAMETROS SET IMPRIME_RECIBO_PGTO_ENTREGA = :r, IMP_RASTREAB_COMPROV_ENTREGA = :t",
             binds({{"r", c.recibo}, {"t", c.rastreio ? 1 : 0}}));
        ui.onModal<TF_eDoc_Impressao_Comprovantes>([](TF_eDoc_Impressao_Comprovantes& d) {
            d.cbxRelacaoCanhotos->setChecked(false);
            d.B_Visualiza->click();
        });
        previews([&] {
            abreRomaneio({1}, [&](TF_eDoc& f) {
                f.marcarRomaneio(1);
                f.tela().btnComprovante->userClick();
            });
        });
        ASSERT_EQ(documentos_.size(), 1u);
        const auto& paginas = documentos_[0].pages;
        // Must stop the test on a mismatch, because the loop below uses the page number as an
        // index into `rodape`.
        ASSERT_EQ(paginas.size(), c.rodape.size());
        for (size_t n = 0; n < paginas.size(); ++n) {
            // Three facts about each page: whether the receipt is on it, whether anything of the
            // receipt's detail band is, and whether the traceability title is.
            bool recibo = false, outro = false, rastreio = false;
            for (const report::Element& e : paginas[n].elements) {
                if (e.text == "RECIBO") {
                    recibo = true;
                    // Finding the word is not enough: it has to come from the footer band,
                    // otherwise it could be printed in the body and move with the items.
                    EXPECT_EQ(e.band, "ppFooterBand4");
                }
                if (e.band == "ppDetailBand8") outro = true;
                if (e.text == "Comprovante de entrega de mercadorias") rastreio = true;
            }
            EXPECT_EQ(recibo, c.rodape[n]) << "página " << n + 1;
            // The traceability may appear on the last page alone, and there without any element of
            // ppDetailBand8, which proves that it began a new page.
            if (c.rastreio && n + 1 == paginas.size()) {
                EXPECT_TRUE(rastreio && !outro) << "página " << n + 1;
            } else {
                EXPECT_FALSE(rastreio) << "página " << n + 1;
            }
        }
    }
}

// The receipt lists every title of the invoice, a cancelled one too.
TEST_F(Documentos, TheDeliveryReceiptListsTheInvoiceTitlesWhateverTheirState) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, NUMERO_TITULO, "
         "DATA_VENCIMENTO, VALOR, SITUACAO) SELECT 9001, SEQUENCIAL_NOTA_SAIDA, '1011-1', DATA_EMISSAO + 30, 50, 'A' "
         "FROM KALDO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", ids[0]}}));
    // The second title differs in state, 'C' instead of 'A', and falls due 30 days later. A query
    // filtering on open titles would drop it.
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, NUMERO_TITULO, "
         "DATA_VENCIMENTO, VALOR, SITUACAO) SELECT 9002, SEQUENCIAL_NOTA_SAIDA, '1011-2', DATA_EMISSAO + 60, 50, 'C' "
         "FROM KALDO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", ids[0]}}));
    ui.onModal<TF_eDoc_Impressao_Comprovantes>([](TF_eDoc_Impressao_Comprovantes& d) {
        d.cbxRelacaoCanhotos->setChecked(false);
        d.B_Visualiza->click();
    });
    auto textos = previews([&] {
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnComprovante->userClick();
        });
    });
    // rfind with position 0 tests for a prefix. The titles are printed in one line that starts
    // with "Títulos: ", and if several pages carry it the last one is kept.
    std::string titulos;
    for (const auto& t : textos)
        if (t.rfind("Títulos: ", 0) == 0) titulos = t;
    EXPECT_NE(titulos.find("1011-1"), std::string::npos) << titulos;
    EXPECT_NE(titulos.find("1011-2"), std::string::npos) << titulos;
}

// Begins with a note still being typed, which is refused with a message, and then lifts that
// refusal through the order's category so that the choice window can be tested.
TEST_F(Documentos, ReceiptsRefuseTypedNotesAndTheDialogNeedsAChoice) {
    auto ids = romaneioFaturado(1, 1);
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnComprovante->userClick();
    });
    EXPECT_TRUE(mensagemContem("Os Documentos 1011 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                               "Denegados!\rOS outros Documentos Selecionados foram impressos!"));
    // A category that issues documents without fiscal validity may have its receipt.
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1");
    // Both buttons are clicked with nothing ticked, and each has to give the warning once, hence
    // the 2 at the end.
    int avisos = 0;
    ui.onModal<TF_eDoc_Impressao_Comprovantes>([&](TF_eDoc_Impressao_Comprovantes& d) {
        d.cbxComprovanteEntrega->setChecked(false);
        d.cbxRelacaoCanhotos->setChecked(false);
        d.B_Visualiza->click();
        d.B_Imprime->click();
        for (const auto& m : ui.messages()) avisos += m.text == "Não foi selecionado uma opção para impressão!";
        // No result yet means that the refusal left the window open for another choice; it is
        // closed with B_Sair afterwards.
        EXPECT_EQ(d.modalResult(), ui::Result_None);
        d.B_Sair->click();
    });
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnComprovante->userClick();
    });
    EXPECT_EQ(avisos, 2);
}

TEST_F(Documentos, AnObservationIsWrittenToEverySelectedInvoiceAfterYes) {
    romaneioFaturado(1, 2);
    auto observacoes = [&] {
        // MIN and MAX skip nulls, so NVL turns an empty observation into '-'. Without it, one
        // written note and one empty note would look as if both had the text.
        return texto("SELECT MIN(NVL(OBSERVACOES_CORPO, '-')) || '|' || MAX(NVL(OBSERVACOES_CORPO, '-')) "
                     "FROM KALDO_MAT.NOTA_SAIDA");
    };
    // No comes first because it must leave the notes untouched; after Yes the text would already
    // be there and a refusal could not be told apart.
    for (auto [resposta, esperado] : {std::pair{ui::Result_No, "-|-"}, std::pair{ui::Result_Yes, "Entregar até 10h|Entregar até 10h"}}) {
        ui.answerNext("Existe mais de uma NFe selecionada", resposta);
        ui.onModal<TF_eDocObservacao>([](TF_eDocObservacao& d) {
            d.DBMemo1->setText("Entregar até 10h");
            d.B_Grava->click();
        });
        abreRomaneio({1}, [&](TF_eDoc& f) { f.tela().btnObservacoesRomaneio->userClick(); });
        EXPECT_EQ(observacoes(), esperado);
    }
}

TEST_F(Documentos, TheCertificateWindowGetsTheIssuersNameAndItsCityWithTheState) {
    romaneioFaturado(1, 1);
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    exec("UPDATE KALDO_FIS.EMPRESA SET CIDADE = 'BARRETOS', UF = 'SP'");
    std::vector<std::string> vistos;
    ui.onModal<TF_Rel_Nota_Avulsa_Certificado_Inspecao>([&](TF_Rel_Nota_Avulsa_Certificado_Inspecao& w) {
        // Name and city are captured while the window is open and joined with a bar, which the
        // check below uses to find where the city starts.
        vistos.push_back(w.NFe_NOME_EMPRESA + "|" + w.NFe_CIDADE);
        w.close();
    });
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.BtnCertificadosClick();
    });
    ASSERT_EQ(vistos.size(), 1u);
    // Compares from the bar onwards, so city and state are checked together in the form "BARRETOS
    // - SP".
    EXPECT_EQ(vistos[0].substr(vistos[0].find('|')), "|BARRETOS - SP");
}

// Prints each report twice with a different logo in the database each time. The second print has
// to show the first logo still, which proves that the image was kept and not read again.
TEST_F(Documentos, TheStubListAndTheVoucherLoadTheCompanyLogoOncePerWindow) {
    romaneioFaturado(1, 1);
    // Selects company 1 for the database session before the console opens, since the logo belongs
    // to a company.
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        // Holds a reference to a report of the open console, so the cases have to stay inside this
        // callback.
        struct Caso {
            report::Report& relatorio;
            const char* imagem;
            std::function<void()> imprime;
        };
        Caso casos[] = {{*f.eventos().ppRelatorio, "ppImage3", [&] { f.ppRelatorioBeforePrint(); }},
                        {*f.eventos().ppVoucher, "ppImage7", [&] { f.ppVoucherBeforePrint(); }}};
        for (Caso& c : casos) {
            SCOPED_TRACE(c.imagem);
            // Set again for each case, because the previous one ended with the other logo in the
            // table.
            exec("UPDATE KALDO_FIS.EMPRESA SET LOGOTIPO = :logo", binds({{"logo", data::Blob{0x89, 'P', 'N', 'G'}}}));
            // The image is still empty before the first print, so it is the print event that loads
            // it and not the opening of the window.
            EXPECT_TRUE(c.relatorio.item(c.imagem)->image.empty());
            c.imprime();
            EXPECT_EQ(c.relatorio.item(c.imagem)->image, (data::Blob{0x89, 'P', 'N', 'G'}));
            exec("UPDATE KALDO_FIS.EMPRESA SET LOGOTIPO = :logo", binds({{"logo", data::Blob{'G', 'I', 'F'}}}));
            c.imprime();
            EXPECT_EQ(c.relatorio.item(c.imagem)->image, (data::Blob{0x89, 'P', 'N', 'G'}));
        }
    });
}
