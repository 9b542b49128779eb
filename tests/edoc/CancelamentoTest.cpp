// Cancellation of authorised NF-e from the console: the dialog, the manager's answer, the
// registration in the database committed only with the manager's confirmation.
#include "edoc/U_eDocCancelamento.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"
#include "platform/data/Field.h"
#include "platform/net/Http.h"
#include "tests/edoc/Fixture.h"

using data::Value;

namespace {

// Chosen to break a careless request: two blanks in a row that must not be merged, and "& CNPJ=1",
// which would start a new field if the text went out unencoded.
const std::string kJustificativa = "Cliente desistiu  da compra & CNPJ=1";

} // namespace

// Runs a whole cancellation through cancela, from the ticks to the log, and offers the reads the
// tests compare afterwards. campo looks at the electronic note in NOTA_FISCAL and invoice at the
// commercial one in NOTA_SAIDA; the two have to change together or not at all. cores belongs to
// the latest call of cancela, so corDe must be given the lines that same call returned.
class Cancelamento : public Edoc {
protected:
    // Marks every note of load list 1, presses "Cancela", confirms and types the justification.
    std::vector<std::string> cancela(const std::string& justificativa = kJustificativa) {
        std::vector<std::string> linhas;
        // The confirmation and the dialog are prepared before the console opens, because the click
        // on the cancel button does not return until both have been answered.
        ui.answerWhen("Deseja realmente Cancelar esta(s) NFe(s)?", ui::Result_Yes, 1);
        ui.onModal<TF_eDocCancelamento>([justificativa](TF_eDocCancelamento& d) {
            d.MemoJustificativaCancelamento->setText(justificativa);
            d.B_Sair->click();
        });
        abreRomaneio({1}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnCancela->userClick();
            // The log and its colours are copied while the window is still open, as the control
            // that holds the colours belongs to it.
            linhas = log();
            auto* l = f.tela().RichProgresso;
            cores.clear();
            for (int k = 0; k < l->lineCount(); ++k) cores.push_back(l->lineColor(k));
        });
        return linhas;
    }
    // The colour of the first line holding `parte` in the last cancellation's log.
    ui::Color corDe(const std::vector<std::string>& linhas, const std::string& parte) {
        // Lines and colours are kept in two lists that are matched by position, so the loop stops
        // at the end of the shorter one. When no line holds the text the result is clNone, which
        // makes a comparison with a real colour fail.
        for (std::size_t k = 0; k < linhas.size() && k < cores.size(); ++k)
            if (linhas[k].find(parte) != std::string::npos) return cores[k];
        return ui::clNone;
    }
    std::vector<ui::Color> cores;
    std::string campo(std::int64_t id, const char* coluna) {
        // A column name cannot be a bind variable, so it is joined into the statement, while the
        // id is bound. Pass only literals from the tests as coluna.
        return texto(std::string("SELECT ") + coluna + " FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                     binds({{"id", id}}));
    }
    std::string invoice(std::int64_t id) {
        return texto("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :id", binds({{"id", id}}));
    }
    static bool contem(const std::vector<std::string>& linhas, const std::string& parte) {
        for (const auto& l : linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Cancelamento, AnAuthorisedNoteIsCancelledAtTheManagerAndInTheDatabase) {
    auto ids = romaneioFaturado(1, 1);
    // Billing leaves the note in typing, and just an authorised note may be cancelled, so it is
    // authorised first.
    autoriza(ids[0]);
    auto linhas = cancela();
    EXPECT_EQ(situacao(ids[0]), "C");
    EXPECT_FALSE(campo(ids[0], "NUMERO_PROTOCOLO_CANCELAMENTO").empty());
    EXPECT_NE(campo(ids[0], "XML_CANCELAMENTO").find("</procCancNFe>"), std::string::npos);
    EXPECT_EQ(campo(ids[0], "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_EQ(invoice(ids[0]), "C");
    // Covers both the case with titles and the case without. With no title, MIN and the CASE both
    // give NULL and the sides agree. With titles the right side is C, and a single one left at A
    // would make MIN return A and fail the comparison.
    EXPECT_EQ(texto("SELECT MIN(T.SITUACAO) FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_MAT.NOTA_SAIDA NS "
                    "ON NS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA WHERE NS.ID_NOTA_FISCAL = :id",
                    binds({{"id", ids[0]}})),
              texto("SELECT CASE WHEN COUNT(*) = 0 THEN NULL ELSE 'C' END FROM KALDO_FIN.TITULO_RECEBER T "
                    "JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA "
                    "WHERE NS.ID_NOTA_FISCAL = :id",
                    binds({{"id", ids[0]}})));
    EXPECT_TRUE(contem(linhas, "Evento registrado e vinculado a NF-e"));
    // The justification reaches the manager as typed: blanks kept, and it adds no field.
    auto pedido = manager.servidor().lastRequest();
    for (const auto& r : manager.servidor().requests())
        if (r.path == "/ManagerAPIWeb/nfe/cancela") pedido = r;
    std::string corpo = pedido.body;
    // 14 is the length of "Justificativa=". The value is cut at the next ampersand while still
    // encoded and decoded afterwards; decoding first would turn the typed ampersand into a
    // separator and cut the text short.
    auto ini = corpo.find("Justificativa=") + 14;
    EXPECT_EQ(net::urlDecode(corpo.substr(ini, corpo.find('&', ini) - ini)), kJustificativa);
    // The company's own CNPJ must still be its own field, untouched by the "CNPJ=1" inside the
    // justification.
    EXPECT_NE(corpo.find("&CNPJ=11222333000181&"), std::string::npos);
    EXPECT_EQ(manager.documentos().back().justificativaCancelamento, kJustificativa);
}

TEST_F(Cancelamento, ARefusedCancellationRollsTheRegistrationBackAndLeavesTheNoteInProcessing) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    manager.recusarProximoCancelamento("Rejeição: Prazo de Cancelamento superior ao previsto na Legislação");
    auto linhas = cancela();
    // The two records end differently. The registration is rolled back, so the invoice is in G
    // again and the cancellation columns are empty, but the note is left in P until a resolve asks
    // the manager for its real state.
    EXPECT_EQ(situacao(ids[0]), "P");
    EXPECT_EQ(invoice(ids[0]), "G");
    EXPECT_TRUE(campo(ids[0], "JUSTIFICATIVA_CANCELAMENTO").empty());
    EXPECT_TRUE(campo(ids[0], "DATA_CANCELAMENTO").empty());
    EXPECT_TRUE(contem(linhas, "Rejeição: Prazo de Cancelamento superior"));
    EXPECT_EQ(corDe(linhas, "Rejeição: Prazo de Cancelamento superior"), ui::clGreen);

    // Resolve reads the real state back: still authorised.
    abreRomaneio({1}, [&](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    EXPECT_EQ(situacao(ids[0]), "A");
}

TEST_F(Cancelamento, TheSelectionChecksStopBeforeAnythingChanges) {
    // prepara receives the note's id and its order number and brings the note into the condition
    // that must stop the cancellation; mensagem is the warning expected for it.
    struct Caso {
        const char* nome;
        std::function<void(std::int64_t, int)> prepara;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"typing", [](std::int64_t, int) {},
         "Não é permitido o cancelamento da(s) nota(s) 1011 pois somente é permitido o cancelamento de notas fiscais "
         "Autorizadas! "},
        {"return occurrence",
         [this](std::int64_t id, int pedido) {
             // The note is authorised, so only the return occurrence stands in the way. It is
             // taken out of the selection, which leaves nothing selected and leads to the
             // "Selecione uma nota" message; the warning about the occurrence itself is checked
             // after the loop.
             autoriza(id);
             exec("INSERT INTO KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
                  "ID_BOLETIM_OCORRENCIA, SEQUENCIAL_PEDIDO) VALUES (1, 1, :p)",
                  binds({{"p", pedido}}));
         },
         "Atenção! Selecione uma nota para prosseguir! "},
        {"SCAN",
         [this](std::int64_t id, int) {
             // The note was issued in form 3 while the console is in another mode, so the user is
             // asked to change the mode first.
             autoriza(id);
             exec("UPDATE KALDO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 3 WHERE ID_NOTA_FISCAL = :id", binds({{"id", id}}));
         },
         "Atenção! Para prosseguir altere o modo de emissão para SCAN"},
    };
    int romaneio = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++romaneio;
        // Empties the table of selected ids, so a case does not inherit the selection of the one
        // before.
        exec("DELETE FROM KALDO.CLAUSULA_IN");
        auto ids = romaneioFaturado(romaneio, 1);
        // The first order of a load list is numbered list times ten plus one: lists 1, 2 and 3
        // give orders 11, 21 and 31.
        c.prepara(ids[0], romaneio * 10 + 1);
        // The state is compared with its own earlier value, because the first case stays in typing
        // and the other two are authorised.
        std::string antes = situacao(ids[0]);
        abreRomaneio({romaneio}, [&](TF_eDoc& f) {
            f.marcarRomaneio(1);
            f.tela().btnCancela->userClick();
        });
        EXPECT_TRUE(mensagemContem(c.mensagem));
        EXPECT_EQ(situacao(ids[0]), antes);
    }
    EXPECT_TRUE(mensagemContem("contem Ocorrencia de Devolução não podendo ser cancelada!"));
}

TEST_F(Cancelamento, AJustificationNeedsFifteenCharacters) {
    ui.acknowledgeOkBoxes();
    // "quatorze chars" has 14 characters and is refused; "quinze caracter" below has 15 and
    // passes, so 15 is the shortest text accepted.
    EXPECT_THROW(TF_eDocCancelamento::validaJustificativa("quatorze chars"), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "A justificativa deve conter mais de 15 caracteres!");
    EXPECT_NO_THROW(TF_eDocCancelamento::validaJustificativa("quinze caracter"));
}

TEST_F(Cancelamento, LeavingTheDialogCancelsNothing) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    ui.answerWhen("Deseja realmente Cancelar esta(s) NFe(s)?", ui::Result_Yes, 1);
    ui.onModal<TF_eDocCancelamento>([](TF_eDocCancelamento& d) {
        // The justification is valid, so it cannot be what stops the cancellation; leaving through
        // SpeedButton3 instead of B_Sair is the only difference from cancela.
        d.MemoJustificativaCancelamento->setText(kJustificativa);
        d.SpeedButton3->click();
    });
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnCancela->userClick();
        // The flag is what the console looks at after the dialog closes, so it has to be false for
        // the manager and the database to stay untouched.
        EXPECT_FALSE(f.eventos().cancelamento.cancelamento_nota);
    });
    EXPECT_EQ(situacao(ids[0]), "A");
    EXPECT_EQ(manager.documentos().back().situacao, "AUTORIZADA");
}

// Invoices shipped through the reader: "Novo Faturamento" needs a destination order and the
// transfer of the shipped boxes; without the transfer nothing is cancelled.
TEST_F(Cancelamento, ANoteWithReaderItemsAndANewBillingWaitsForTheTransfer) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    // Marks the items as shipped through the reader, which makes the dialog show the destination
    // order and the transfer.
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L'");
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO) VALUES (9, 1, SYSDATE, 'A')");
    // Order 91 is in state A and on load list 9, the two conditions a destination must meet, so it
    // gets past the check that refuses order 11.
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
         "CODIGO_CLIENTE) VALUES (91, 91, 1, 9, 'A', 201)");
    ui.answerWhen("Deseja realmente Cancelar esta(s) NFe(s)?", ui::Result_Yes, 1);
    ui.onModal<TF_eDocCancelamento>([](TF_eDocCancelamento& d) {
        EXPECT_TRUE(d.pnlMotivoCancelamento->visible());
        EXPECT_TRUE(d.pnlPedidoDestino->visible());
        EXPECT_FALSE(d.edtRecepcaoFisica->enabled());   // reception not required
        d.MemoJustificativaCancelamento->setText(kJustificativa);
        d.rdbNovoFaturamento->setChecked(true);
        EXPECT_TRUE(d.edtPedidoDestino->enabled());
        // The own order as destination is refused; an empty destination too; an order
        // that is not approved on a load list too.
        EXPECT_FALSE(d.ValidaPedido(11, 11, 0));
        d.edtPedidoDestino->setText("11");
        EXPECT_THROW(d.edtPedidoDestinoExit(), rtl::Abort);
        d.edtPedidoDestino->setText("");
        // The handler is called directly so that its Abort can be caught here.
        EXPECT_THROW(d.SpeedButton3Click(), rtl::Abort);
        d.edtPedidoDestino->setText("91");
        d.edtPedidoDestinoExit();
        d.SpeedButton3Click();   // the transfer is not complete: the dialog stays open
        // No result means that the dialog has not closed: the destination is accepted, but the
        // boxes have not been moved yet.
        EXPECT_EQ(d.modalResult(), ui::Result_None);
        d.SpeedButton3->click();
    });
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnCancela->userClick();
    });
    EXPECT_TRUE(mensagemContem("O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! "));
    EXPECT_TRUE(mensagemContem("o Pedido informado não é valido, não possui Romaneio ou não está na situação de Aprovado"));
    EXPECT_TRUE(mensagemContem("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino"));
    EXPECT_TRUE(mensagemContem("restaram itens da expedição pra serem transferidos"));
    EXPECT_EQ(situacao(ids[0]), "A");
}

// With "Novo Faturamento" the shipped boxes of the cancelled invoice's order go to the
// destination order through the transfer window; the cancellation then goes on.
TEST_F(Cancelamento, ANewBillingMovesTheShippedBoxesToTheDestinationOrder) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L'");
    std::string item = texto("SELECT MIN(I.SEQUENCIAL_ITEM_PEDIDO) FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_MAT.NOTA_SAIDA N "
                             "ON N.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE N.ID_NOTA_FISCAL = :id",
                             binds({{"id", ids[0]}}));
    // The box is built from the item's own row, so its product agrees with the item. It is the one
    // thing in this test that has to be moved.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
         "NUMERO_CAIXA, PESO, QUANTIDADE) SELECT 7001, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, 880001, 21.5, 1 "
         "FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = " + item);
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO) VALUES (9, 1, SYSDATE, 'A')");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
         "CODIGO_CLIENTE) VALUES (91, 91, 1, 9, 'A', 201)");
    // The destination gets an item of the same product, numbered 9101, to which box 7001 can be
    // attached.
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE) "
         "SELECT 9101, 91, SEQUENCIAL_PRODUTO, 1 FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = " + item);
    ui.answerWhen("Deseja realmente Cancelar esta(s) NFe(s)?", ui::Result_Yes, 1);
    bool concluida = false;
    // The transfer window opens from inside the dialog, when btnTranferenciaExpedicaoClick runs
    // below, so its handler has to be in place by then.
    ui.onModal<TF_ExportacaoProdutosExpedidos>([](TF_ExportacaoProdutosExpedidos& t) {
        EXPECT_EQ(t.Q_Destino->recordCount(), 1);   // moved as the window opened
        t.close();
    });
    ui.onModal<TF_eDocCancelamento>([&](TF_eDocCancelamento& d) {
        d.MemoJustificativaCancelamento->setText(kJustificativa);
        d.rdbNovoFaturamento->setChecked(true);
        d.edtPedidoDestino->setText("91");
        d.edtPedidoDestinoExit();
        d.btnTranferenciaExpedicaoClick();
        // Read before the dialog is confirmed: the tick shows that the transfer counted as
        // complete, which the confirmation depends on.
        concluida = d.ckbRealizaTransferencia->checked();
        d.B_Sair->click();
    });
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnCancela->userClick();
    });
    EXPECT_TRUE(concluida);
    EXPECT_TRUE(mensagemContem("Transferência Concluída"));
    EXPECT_EQ(texto("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 7001"),
              "9101");
}

TEST_F(Cancelamento, AConsultThatFindsTheNoteCancelledWritesItsCancelledState) {
    auto ids = romaneioFaturado(1, 1);
    autoriza(ids[0]);
    std::string chave = texto("SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                              binds({{"id", ids[0]}}));
    // The manager now says cancelled while the database says processing, as when the cancellation
    // was made outside this console. The justification is filled in by hand because no dialog ran
    // here.
    manager.documento(chave, "CANCELADA", "1011", "1");
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P', JUSTIFICATIVA_CANCELAMENTO = 'cancelada no portal da SEFAZ'");
    abreRomaneio({1}, [&](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    // The resolve alone brings both records to C and fetches the protocol; the console sent no
    // cancellation request.
    EXPECT_EQ(situacao(ids[0]), "C");
    EXPECT_EQ(invoice(ids[0]), "C");
    EXPECT_FALSE(campo(ids[0], "NUMERO_PROTOCOLO_CANCELAMENTO").empty());
}

// Several invoices with reader items: the grid takes each one's destination; a destination
// changed after its boxes went to the previous one gives them back before it is checked.
TEST_F(Cancelamento, ChangingADestinationInTheGridGivesTheBoxesOfThePreviousOneBack) {
    // With two notes the dialog shows the grid, where each note has its own destination, in place
    // of the single field used by the tests above.
    auto ids = romaneioFaturado(1, 2);
    for (auto id : ids) autoriza(id);
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L'");
    exec("UPDATE KALDO_VEN.PARAMETROS SET EXIGE_RECEPCAO_CANCELAMENTO = 1 WHERE CODIGO_EMPRESA = 1");
    std::string item = texto("SELECT MIN(I.SEQUENCIAL_ITEM_PEDIDO) FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_MAT.NOTA_SAIDA N "
                             "ON N.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE N.ID_NOTA_FISCAL = :id",
                             binds({{"id", ids[0]}}));
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
         "NUMERO_CAIXA, PESO, QUANTIDADE) SELECT 7001, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, 880001, 21.5, 1 "
         "FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = " + item);
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO) VALUES (9, 1, SYSDATE, 'A')");
    // Two possible destinations on the same load list, each with one item of the box's product.
    // The item number is the order times 100 plus one, so 9101 belongs to 91 and 9201 to 92.
    for (int pedido : {91, 92}) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
             "SITUACAO, CODIGO_CLIENTE) VALUES (:p, :p, 1, 9, 'A', 201)",
             binds({{"p", pedido}}));
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE) "
             "SELECT :i, :p, SEQUENCIAL_PRODUTO, 1 FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = " + item,
             binds({{"i", pedido * 100 + 1}, {"p", pedido}}));
    }
    // Tells which order item holds box 7001 at the moment of the call, so the box can be followed
    // from step to step.
    auto lote = [this] {
        return texto("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 7001");
    };
    ui.answerWhen("Deseja realmente Cancelar esta(s) NFe(s)?", ui::Result_Yes, 1);
    // Registered by class name for each time the window appears, as the transfer and the later
    // change of destination may both open it. Closing it at once is enough, because the boxes move
    // as it opens.
    ui.onEveryModal("TF_ExportacaoProdutosExpedidos", [](ui::Form& t) { t.close(); });
    std::string depoisDaTransferencia, depoisDaTroca, finalizada;
    ui.onModal<TF_eDocCancelamento>([&](TF_eDocCancelamento& d) {
        d.MemoJustificativaCancelamento->setText(kJustificativa);
        d.rdbNovoFaturamento->setChecked(true);
        ASSERT_TRUE(d.pnlDocumentosItensLeitor->visible());
        data::Dataset& q = *d.dtsDocumentosComLeitor->dataSet();
        // Imitates Enter on the destination column, which is where the grid checks the order. The
        // key is passed by reference, and the handler sets it to 0 to show that it dealt with it.
        auto enter = [&] {
            d.cxGrid2Level1NotasFat->view()->setFocusedColumn(d.colPedidoDestino);
            int key = ui::key::Enter;
            d.cxGrid2Level1NotasFat->onKeyDown(key, 0);
            EXPECT_EQ(key, 0);
        };
        q.first();
        q.edit();
        q.fieldByName("SEQUENCIAL_PEDIDO_DESTINO").setInteger(91);
        q.post();
        enter();
        // Enter may have moved the cursor, so it goes back to the first note before the transfer
        // button acts on the current row.
        q.first();
        d.botaoTransferenciaGradeClick();
        depoisDaTransferencia = lote();
        q.edit();
        // The box is already with order 91 when the destination becomes 92; this is the change
        // that must undo the first transfer.
        q.fieldByName("SEQUENCIAL_PEDIDO_DESTINO").setInteger(92);
        q.post();
        enter();
        depoisDaTroca = lote();
        q.first();
        // The finished mark has to fall back to 0 as well, or the dialog would accept 92 without
        // its boxes ever having been transferred.
        finalizada = q.fieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").asString();
        d.SpeedButton3->click();
    });
    abreRomaneio({1}, [&](TF_eDoc& f) {
        f.marcarRomaneio(1);
        f.tela().btnCancela->userClick();
    });
    EXPECT_EQ(depoisDaTransferencia, "9101");
    // The box is back on its original item and not on 9201: changing the destination only returns
    // it, and the new transfer has to be asked for again.
    EXPECT_EQ(depoisDaTroca, item);
    EXPECT_EQ(finalizada, "0");
}
