// The MDF-e tab against the stand-in manager: its TX2 text, the send and resolve, the states,
// the events of an authorised MDF-e, the preview, and the MDF-e of the load list on screen.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/net/Http.h"
#include "platform/rtl/TimeZone.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "integrations/testing/RavexStandin.h"
#include "integrations/testing/SafeTraceStandin.h"
#include "tests/edoc/Fixture.h"

using data::Value;
using Resultado = edoc::testing::ManagerStandin::Resultado;

namespace {

// Each line gets its own line feed, the last one included, so the joined text ends in "\n" and an
// empty list gives an empty string. A golden file compared with this text has to end the same way.
std::string junta(const std::vector<std::string>& linhas) {
    std::string t;
    for (const auto& l : linhas) t += l + "\n";
    return t;
}

} // namespace

// Fixture for the MDF-e tests, on top of the common Edoc one. A test usually creates its manifest
// with mdfe(), drives the console through noConsole() or envia(), and then reads the outcome from
// the database with campo(). The session each run returns holds that run's messages and log, so
// two runs in one test can be checked apart.
class MDFe : public Edoc {
protected:
    MDFe() {
        // This entity and employee 501 below are the driver that mdfe() puts on the load list. The
        // name and the punctuated CPF are repeated in the expectations of the new-driver test, so
        // a change here has to be made there too.
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA) VALUES (4001, 'JOAO DA ESTRADA', "
             "'123.456.789-09', 1)");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, ID_ENTIDADE, CODIGO_FUNCAO) "
             "VALUES (501, 'JOAO', 'JOAO DA ESTRADA', 4001, 9)");
        // The billing address that the mail test expects as recipient. That test then blanks it
        // and finally deletes it without naming an entity, which works as long as the test needs
        // no other address.
        exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
             "VALUES (10, 1021, 'FA', 'compras@mercadocentral.com.br')");
        // Entity 1021 pays the freight in the TX2 test. The payer's number is chosen by this kind,
        // and with a kind that names none the payer would go out without a number.
        exec("UPDATE KALDO_VEN.ENTIDADE SET TIPO_ENTIDADE = 'J' WHERE ID_ENTIDADE = 1021");
    }
    // Load list `romaneio` billed with `notas` NF-e authorised and its MDF-e in typing; its id.
    // `notas` 0: the load list is already billed.
    std::int64_t mdfe(int romaneio, int notas = 1) {
        // With `notas` 0 a test can bill the load list itself, change it, and create the manifest
        // afterwards. The TX2 test does so to get a trailer plate onto the load list before the
        // MDF-e is made from it.
        if (notas > 0) romaneioFaturado(romaneio, notas);
        exec("UPDATE KALDO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 501 WHERE SEQUENCIAL_ROMANEIO = :r", binds({{"r", romaneio}}));
        // Sending refuses a manifest whose load list holds an invoice that is still in typing. The
        // invoices are therefore authorised here, so that a test meets that block just when it
        // asks for it.
        exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL FROM "
             "KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :r)",
             binds({{"r", romaneio}}));
        // The database package creates the MDF-e row, not the test. What the tests start from is
        // thus what the billing of a real load list would leave, and the driver has to be on the
        // load list by now.
        exec("BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:r, 1); END;", binds({{"r", romaneio}}));
        // std::stoll throws when the text holds no number, so a load list without an MDF-e ends
        // the test at this point and not later with a wrong id.
        return std::stoll(texto("SELECT ID_MDFE FROM KALDO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = :r", binds({{"r", romaneio}})));
    }
    // `coluna` is pasted into the statement while the id is bound. A caller can therefore pass an
    // SQL expression in place of a column, as the contingency test does with TO_CHAR to see the
    // date and the time.
    std::string campo(std::int64_t id, const std::string& coluna) {
        return texto("SELECT " + coluna + " FROM KALDO_FIS.MDFE WHERE ID_MDFE = :id", binds({{"id", id}}));
    }
    std::string situacaoMDFe(std::int64_t id) { return campo(id, "SITUACAO_MDFE"); }
    // Runs `passos` on the console opened on the MDF-e (key 16).
    Sessao noConsole(std::vector<std::int64_t> mdfes, std::function<void(TF_eDoc&)> passos) {
        return sessao(
            [&](auto acao) {
                // Key 16 is emptied first because a test may open the console several times.
                // Without this the MDF-e of the earlier run would still be in the selection beside
                // the new ones.
                U_KALDO::LimpaClausulaIn(16);
                for (auto id : mdfes) U_KALDO::InsereClausulaIn(16, Value(id));
                // The handler is registered before the console is opened, since the modal form
                // runs it while gerenciarMDFe() is under way. It holds `acao` by value: when the
                // console refuses to open, the handler is still registered after this function's
                // parameter has gone.
                ui.onModal<TF_eDoc>([acao](TF_eDoc& f) {
                    acao(f);
                    // The modal result is set after the steps have run, so the form stays open for
                    // the whole of `passos` and then closes, which lets gerenciarMDFe() return.
                    f.setModalResult(ui::Result_OK);
                });
                console().gerenciarMDFe();
            },
            std::move(passos));
    }
    // `antes` runs on the open form just before the click, for a test that has to change the form
    // first, such as its transmission mode. When it is left out the empty function is tested and
    // skipped, as calling it would throw std::bad_function_call.
    Sessao envia(std::vector<std::int64_t> mdfes, std::function<void(TF_eDoc&)> antes = {}) {
        return noConsole(mdfes, [&](TF_eDoc& f) {
            if (antes) antes(f);
            f.tela().btnEnvia->userClick();
        });
    }
};

// TX2 ----------------------------------------------------------------------------------------

TEST_F(MDFe, TheTextHoldsTheDocumentItsGroupsAndTheUnloadingMunicipalitiesWithTheirDocuments) {
    // A trailer on the load list becomes vehicle 2; vehicle 4 belongs to another owner.
    romaneioFaturado(1, 1);
    // The update needs no WHERE because load list 1 is the one this test has. It stands between
    // the billing and mdfe(1, 0), the last moment at which the plate can still reach the manifest
    // as its vehicle 2.
    exec("UPDATE KALDO_VEN.ROMANEIO SET PLACA_CARRETA = 'CAR2B22', UF_PLACA_CARRETA = 'SP'");
    auto id = mdfe(1, 0);
    exec("UPDATE KALDO_FIS.MDFE SET TOTAL_PESO_BRUTO_CARGA = 1000, VEICULO4_CODIGO = 4, VEICULO4_PLACA = 'CAR4D44', "
         "VEICULO4_TIPO_CARROCERIA = '02', VEICULO4_UF = 'PR', VEICULO4_OUTRO_PROPRIETARIO = 1, "
         "VEICULO4_PROP_TIPO_PESSOA = 'J', VEICULO4_PROP_CPF_CNPJ = '12.345.678/0001-95', VEICULO4_PROP_RNTRC = '77', "
         "VEICULO4_PROPRIETARIO = 'AGREGADO SUL' WHERE ID_MDFE = :id",
         binds({{"id", id}}));
    exec("UPDATE KALDO_VEN.ENTIDADE SET CPF_CNPJ = '45.997.418/0001-53' WHERE ID_ENTIDADE = 1021");   // the payer
    exec("INSERT INTO KALDO_FIS.MDFE_PAGAMENTO_FRETE (ID_MDFE_PAGAMENTO_FRETE, ID_MDFE, ID_RESPONSAVEL_PAGAMENTO, "
         "TIPO_PAGAMENTO, VALOR_CONTRATO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA) VALUES (1, :id, 1021, 1, 2500, 1, '1234', '5')",
         binds({{"id", id}}));
    exec("INSERT INTO KALDO_FIS.MDFE_COMPONENTES_PAG_FRETE (ID_MDFE_COMPONENTES_PAG_FRETE, ID_MDFE_PAGAMENTO_FRETE, "
         "TIPO_COMPONENTE, VALOR_COMPONENTE, DESCRICAO) VALUES (1, 1, '4', 2500, 'FRETE')");
    // The two instalments are stored against their due dates: id 1 falls due on 30/07 and id 2 on
    // 30/06. The later check that 001 carries 2024-06-30 thus shows that numbering follows the due
    // date and not the id or the order of insertion.
    exec("INSERT INTO KALDO_FIS.MDFE_PAGAMENTO_PRAZO (ID_MDFE_PAGAMENTO_PRAZO, ID_MDFE_PAGAMENTO_FRETE, DATA_VENCIMENTO, "
         "VALOR_PARCELA) VALUES (1, 1, TO_DATE('30/07/2024', 'DD/MM/YYYY'), 1250)");
    exec("INSERT INTO KALDO_FIS.MDFE_PAGAMENTO_PRAZO (ID_MDFE_PAGAMENTO_PRAZO, ID_MDFE_PAGAMENTO_FRETE, DATA_VENCIMENTO, "
         "VALOR_PARCELA) VALUES (2, 1, TO_DATE('30/06/2024', 'DD/MM/YYYY'), 1250)");
    mem.session().set("SESSIONTIMEZONE", Value("-03:00"));
    edoc::TMDFe m;
    m.id_mdfe = id;
    // The text is generated directly, without opening the console or sending. The call fills the
    // lines and the access key of `m` and also stores the text on the MDF-e, which the last
    // expectation reads back from ARQUIVO_TX2.
    console().gerarTX2MDFe(m, 42);
    confereGolden(junta(m.MDFe), "mdfe.tx2");
    // Counts whole lines that are equal to `l`, so a line that merely starts with the same field
    // name but has another value does not count.
    auto conta = [&](const std::string& l) { return std::count(m.MDFe.begin(), m.MDFe.end(), l); };
    EXPECT_EQ(conta("QCARGA_75=1000.0001"), 1);
    EXPECT_EQ(conta("incluirveicReboque"), 2);   // vehicles 2 and 4, not 3
    // The load list was billed with one NF-e and no CT-e, which is why one group is expected for
    // the first kind of document and none for the second.
    EXPECT_EQ(conta("incluirinfCTe"), 0);
    EXPECT_EQ(conta("incluirinfNFe"), 1);
    auto parcela = std::find(m.MDFe.begin(), m.MDFe.end(), "NPARCELA_197=001");
    // This has to be an ASSERT: the next line dereferences the iterator and its neighbour, which
    // is undefined when the instalment was not found. The neighbour is used because the due date
    // follows the number directly in the text.
    ASSERT_NE(parcela, m.MDFe.end());
    EXPECT_EQ(*(parcela + 1), "DVENC_198=2024-06-30");
    EXPECT_EQ(m.chave_acesso.size(), 44u);
    EXPECT_NE(campo(id, "ARQUIVO_TX2").find("incluirenviMDFe"), std::string::npos);
}

// The freight payment names its payer by CPF, CNPJ or foreign id as the party's kind says: an
// entity of another kind, or one without a number, goes without one and is not refused here.
TEST_F(MDFe, TheFreightPayerGoesWithTheNumberItsKindNames) {
    auto id = mdfe(1);
    // One entity for each outcome: 4002 has a number but a kind that is neither person nor
    // company, 4003 is a company without a number, and 4004 is a company with one. The payment
    // starts with 4004 and is moved to the others by updates.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) VALUES "
         "(4002, 'TRANSPORTES DO SUL', '12.345.678/0001-95', 1, 'T'), (4003, 'SEM DOCUMENTO', NULL, 1, 'J'), "
         "(4004, 'FRIGORIFICO SUL', '12.345.678/0001-95', 1, 'J')");
    exec("INSERT INTO KALDO_FIS.MDFE_PAGAMENTO_FRETE (ID_MDFE_PAGAMENTO_FRETE, ID_MDFE, ID_RESPONSAVEL_PAGAMENTO, "
         "TIPO_PAGAMENTO, VALOR_CONTRATO) VALUES (1, :id, 4004, 0, 800)",
         binds({{"id", id}}));
    // Generates the text into a fresh TMDFe at each call, so no line of the former payer is left
    // over, and keeps just the lines of the two number fields. An empty result means that neither
    // was written. For 4004 the stored 12.345.678/0001-95 comes out as CNPJ_187=12345678000195,
    // without punctuation.
    auto numeros = [&] {
        edoc::TMDFe m;
        m.id_mdfe = id;
        console().gerarTX2MDFe(m, 1);
        std::string r;
        for (const auto& l : m.MDFe)
            if (l.rfind("CPF_186=", 0) == 0 || l.rfind("CNPJ_187=", 0) == 0) r += l + ";";
        return r;
    };
    EXPECT_EQ(numeros(), "CNPJ_187=12345678000195;");
    exec("UPDATE KALDO_FIS.MDFE_PAGAMENTO_FRETE SET ID_RESPONSAVEL_PAGAMENTO = 4002");
    EXPECT_EQ(numeros(), "");

    // For the payer without a number the whole send is run and not just the text. One POST and a
    // state other than typing show that the console passed the document on and left the judgement
    // to the manager.
    exec("UPDATE KALDO_FIS.MDFE_PAGAMENTO_FRETE SET ID_RESPONSAVEL_PAGAMENTO = 4003");
    envia({id});
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/mdfe/envia"), 1);
    EXPECT_NE(situacaoMDFe(id), "D");
}

// Entry, send and resolve ----------------------------------------------------------------

TEST_F(MDFe, OnlyMdfeClosedForSendingOpenTheConsole) {
    auto id = mdfe(1);
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_FECHAMENTO = NULL");
    // Taken before the attempt, so that the comparison at the end shows that no window was added.
    // The FAIL() in the steps covers the same rule from the other side, as it would run if the
    // console did open.
    size_t janelas = ui.windows().size();
    noConsole({id}, [](TF_eDoc&) { FAIL(); });
    EXPECT_EQ(ui.messages().back().text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
    EXPECT_EQ(ui.windows().size(), janelas);
}

TEST_F(MDFe, SendingAnMdfeInTypingAuthorisesIt) {
    auto id = mdfe(1, 2);
    Sessao s = envia({id});
    EXPECT_EQ(situacaoMDFe(id), "A");
    EXPECT_FALSE(campo(id, "NUMERO_PROTOCOLO").empty());
    EXPECT_EQ(campo(id, "USUARIO_TRANSMISSAO"), "FATURISTA");
    EXPECT_NE(campo(id, "ARQUIVO_MDFE").find("<mdfeProc"), std::string::npos);
    EXPECT_TRUE(contem(s.log, "MDFe 1 adicionado ao lote."));
    EXPECT_TRUE(contem(s.log, "MDFe: 1 : Resultado: 100  Autorizado o uso do MDF-e"));
    // The manager's reply and the later query for the XML leave one row each in the database log,
    // besides the lines on screen. The 1 between the dashes is the number of the MDF-e, so a
    // second row for the same document would break the count.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.LOG_KALDO WHERE FORM = 'F_eDoc' AND OBSERVACAO LIKE 'Retorno MDFE - 1 - %'"),
              "1");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM KALDO.LOG_KALDO WHERE OBSERVACAO LIKE 'Consulta MDFE - 1 - %'"), "1");
    // Sent once: in processing or authorised it is refused.
    Sessao denovo = envia({id});
    EXPECT_TRUE(contem(denovo.mensagens, "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão "
                                          "resolver caso tenha MDFe em Processamento."));
    // Counted over both attempts: the figure stays at 1 because the second one is refused before
    // anything goes to the manager.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/mdfe/envia"), 1);
}

TEST_F(MDFe, ALoadListWithAnInvoiceNotYetAuthorisedBlocksTheManifest) {
    auto id = mdfe(1, 2);
    // An invoice in typing blocks unless it is one of contingency (form 2).
    for (const char* forma : {"1", "NULL"}) {
        // NULL is tried beside 1 because a comparison with NULL is not true in SQL. A condition
        // such as FORMA_EMISSAO <> 2 on its own would pass over an invoice without a form, and the
        // manifest would go out. ROWNUM = 1 puts one of the two invoices into typing, which is
        // enough to block.
        exec(std::string("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'D', FORMA_EMISSAO = ") + forma + " WHERE ROWNUM = 1");
        Sessao s = envia({id});
        EXPECT_EQ(s.mensagens.back(), "Atenção! Não foi possível transmitir MDFe: Documento 1\rPossui nota(s) em que a "
                                      "situação não está Autorizada, Cancelada ou Contingência.")
            << forma;
        EXPECT_EQ(situacaoMDFe(id), "D") << forma;
    }
    // Checked after both rounds: the block comes before the manager is contacted, not as a refusal
    // from it.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/mdfe/envia"), 0);
}

// The selection reads the rows the grid shows: a ticked MDF-e inside a collapsed group is not
// selected, and the group stays collapsed.
TEST_F(MDFe, AnMdfeInsideACollapsedGroupIsNotSelected) {
    auto a = mdfe(1), b = mdfe(2);
    std::vector<std::int64_t> selecionados;
    noConsole({a, b}, [&](TF_eDoc& f) {
        ui::GridView* v = f.tela().cxGridMDFe->view();
        // Grouping by the number gives each MDF-e a group of its own. All groups are closed first,
        // then the loop opens the one whose text holds b's number and remembers the other, so a is
        // hidden and b is visible.
        v->columnByFieldName("NUMERO_MDFE")->setGroupIndex(0);
        v->fullCollapse();
        int fechado = -1;
        for (const auto& r : v->viewRows())
            if (r.isGroup) {
                if (r.groupText.find(campo(b, "NUMERO_MDFE")) != std::string::npos) v->setExpanded(r.groupId, true);
                else fechado = r.groupId;
            }
        // Without a closed group the rest would prove nothing. The ASSERT leaves just this lambda,
        // but `selecionados` then stays empty and the comparison after the session fails as well.
        ASSERT_NE(fechado, -1);
        data::Query* q = f.selecionarMDFe();
        for (q->first(); !q->eof(); q->next()) selecionados.push_back(q->fieldByName("ID_MDFE").asInteger());
        EXPECT_FALSE(v->expanded(fechado));
    });
    EXPECT_EQ(selecionados, (std::vector<std::int64_t>{b}));
}

// A resolve whose POST fails, in the reply or on the way, puts the MDF-e back into typing and
// discards it at the manager.
TEST_F(MDFe, AFailedResolvePostSetsTheMdfeBackToTypingAndDiscardsIt) {
    auto id = mdfe(1);
    // A pending result leaves the MDF-e in processing, the state a resolve works on. The ASSERT
    // after the send stops the test if that start was not reached, since the return to typing
    // would otherwise be seen on a document that had never left it.
    manager.proximoResultado(Resultado::Pendente);
    envia({id});
    ASSERT_EQ(situacaoMDFe(id), "P");
    // The reply is queued after the send and for the resolve path, so it meets the POST of the
    // click below. The status 503 must also show up in the console's log, which the last
    // expectation looks for.
    manager.servidor().queue("POST", "/ManagerAPIWeb/mdfe/resolve", net::testing::Reply::text("indisponível", 503));
    Sessao s = noConsole({id}, [](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    EXPECT_EQ(situacaoMDFe(id), "D");
    EXPECT_EQ(campo(id, "FORMA_EMISSAO"), "1");
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/mdfe/descarta"), 1);
    EXPECT_TRUE(contem(s.log, "503"));
}

TEST_F(MDFe, ContingencyNeedsAReasonAndRegistersTheMdfeInProcessing) {
    auto id = mdfe(1);
    Sessao s = envia({id}, [](TF_eDoc& f) { f.tela().comboModo->setItemIndex(1); });
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Informe o motivo da Contingência para prosseguir!"));
    EXPECT_EQ(situacaoMDFe(id), "D");
    // In this second run the mode's onSelect is called by hand to bring up the question answered
    // just above, and the reason is filled in before the send. The first run sets the mode alone
    // and sends without a reason, which has to leave the MDF-e in typing.
    s = noConsole({id}, [&](TF_eDoc& f) {
        ui.answerWhen("Deseja realmente mudar o Modo de Transmissão?", ui::Result_Yes);
        f.tela().comboModo->setItemIndex(1);
        f.tela().comboModo->onSelect();
        f.tela().ComboBoxMotivoContingencia->setText("Sem internet");
        f.tela().btnEnvia->userClick();
    });
    EXPECT_EQ(manager.modoMDFe(), "CONTINGENCIA");
    // Contingency registers the document without an authorisation, so it rests in processing with
    // form 2. The preview test relies on the same pair of values to tell it from an ordinary
    // pending MDF-e.
    EXPECT_EQ(situacaoMDFe(id), "P");
    EXPECT_EQ(campo(id, "FORMA_EMISSAO"), "2");
    EXPECT_EQ(campo(id, "CONTINGENCIA_JUSTIFICATIVA"), "Sem internet");
    EXPECT_EQ(campo(id, "TO_CHAR(CONTINGENCIA_DATA, 'DD/MM/YYYY HH24:MI')"), "12/06/2024 00:00");
    EXPECT_TRUE(contem(s.log, "MDFe: 1 : Resultado: MDFe emitido em Contingência"));
}

TEST_F(MDFe, ResolveFinishesAPendingMdfeAndWarnsOutsideNormalMode) {
    auto pendente = mdfe(1), autorizado = mdfe(2);
    // The results are queued in the order in which the two MDF-e are sent: the first one stays
    // pending and the second one is authorised. Swapping these lines would swap the roles of the
    // two variables.
    manager.proximoResultado(Resultado::Pendente);
    manager.proximoResultado(Resultado::Autorizada);
    envia({pendente, autorizado});
    EXPECT_EQ(situacaoMDFe(pendente), "P");
    // Puts the second MDF-e back into processing in the database alone, while the manager still
    // holds it as authorised. The resolve thus meets one document that is pending on both sides
    // and one that is already settled at the manager.
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'P', ARQUIVO_MDFE = 'anterior' WHERE ID_MDFE = :id",
         binds({{"id", autorizado}}));
    // The manager cannot give the XML: the stored one stays.
    manager.servidor().queue("GET", "/ManagerAPIWeb/mdfe/consulta", net::testing::Reply::text("||", 200));
    noConsole({pendente, autorizado}, [](TF_eDoc& f) { f.tela().btnResolve->userClick(); });
    EXPECT_EQ(situacaoMDFe(pendente), "A");
    EXPECT_EQ(situacaoMDFe(autorizado), "A");
    // Both MDF-e end authorised, with a single resolve POST between them.
    EXPECT_EQ(pedidos("POST", "/ManagerAPIWeb/mdfe/resolve"), 1);
    Sessao c = noConsole({pendente}, [](TF_eDoc& f) {
        f.tela().comboModo->setItemIndex(1);
        f.tela().btnResolve->userClick();
    });
    EXPECT_EQ(c.mensagens.back(), "Atenção! Somente é possível utilizar o Resolve no modo Normal!");
}

TEST_F(MDFe, AnXmlReplyThatIsAnExceptionKeepsTheStoredXml) {
    auto id = mdfe(1);
    exec("UPDATE KALDO_FIS.MDFE SET ARQUIVO_MDFE = '<mdfeProc>anterior</mdfeProc>' WHERE ID_MDFE = :id", binds({{"id", id}}));
    noConsole({id}, [&](TF_eDoc& f) {
        // The failure arrives as the text of the reply, beginning with "Exception|", so the body
        // has to be looked at before it is stored. gravarXMLMDFe is called directly with just the
        // id and the key, which keeps a send or a resolve from touching the XML first.
        manager.servidor().queue("GET", "/ManagerAPIWeb/mdfe/consulta",
                                 net::testing::Reply::text("Exception|EspdManException|XML indisponível"));
        edoc::TRetornoManager r;
        r.id_documento = double(id);
        r.chaveAcesso = "35240611222333000181580010000000011000000017";
        f.gravarXMLMDFe(r);
    });
    EXPECT_EQ(campo(id, "ARQUIVO_MDFE"), "<mdfeProc>anterior</mdfeProc>");
}

// Events ---------------------------------------------------------------------------------------

class MDFeAutorizado : public MDFe {
protected:
    // Creates and sends the MDF-e of a load list. The check is an EXPECT because the fatal ASSERT
    // macros cannot be used in a function that returns a value; a failed send is reported here and
    // the test goes on with the id.
    std::int64_t autorizado(int romaneio) {
        auto id = mdfe(romaneio);
        envia({id});
        EXPECT_EQ(situacaoMDFe(id), "A");
        return id;
    }
    // Answers the next cancel dialog: confirmed with this justification, or left.
    void dialogo(bool confirma, std::string justificativa = {}) {
        // Both values are captured by copy, as the dialog opens long after this function has
        // returned. The text is typed in even when the dialog is then left, so that a test can see
        // that leaving discards it. Note that B_Sair is the button that confirms.
        ui.onModal<TF_eDocCancelamento>([confirma, justificativa](TF_eDocCancelamento& d) {
            d.MemoJustificativaCancelamento->setText(justificativa);
            (confirma ? d.B_Sair : d.SpeedButton3)->click();   // "&OK", "&Sair"
        });
    }
};

TEST_F(MDFeAutorizado, CancellingNeedsTheDialogsConfirmationAndAnAcceptedReply) {
    auto a = autorizado(1), b = autorizado(2);
    // Closes b in the database alone, without an event at the manager, so the list of events holds
    // nothing but what the cancellations below send.
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'E' WHERE ID_MDFE = :id", binds({{"id", b}}));
    ui.answerWhen("Deseja realmente Cancelar esta(s) MDFe(s)?", ui::Result_Yes);
    dialogo(false);
    noConsole({a, b}, [&](TF_eDoc& f) { f.tela().btnCancela->userClick(); });
    EXPECT_EQ(situacaoMDFe(a), "A");
    // The two sends made by autorizado() are not in this list, which holds the events. It is
    // therefore empty until a cancellation is confirmed.
    EXPECT_TRUE(manager.eventosMDFe().empty());
    // Confirmed: the closed one passes the check but is skipped; the authorised one is cancelled.
    dialogo(true, "Carga devolvida & refeita");
    // The justification carries an "&" on purpose: in form data that sign separates fields, so a
    // text that was not encoded would be cut at "Carga devolvida ". The database and the event are
    // both checked for the full text.
    Sessao s = noConsole({a, b}, [&](TF_eDoc& f) { f.tela().btnCancela->userClick(); });
    EXPECT_TRUE(contem(s.mensagens, "Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!"));
    EXPECT_EQ(situacaoMDFe(a), "C");
    EXPECT_EQ(campo(a, "JUSTIFICATIVA_CANCELAMENTO"), "Carga devolvida & refeita");
    EXPECT_FALSE(campo(a, "NUMERO_PROTOCOLO_CANCELAMENTO").empty());
    ASSERT_EQ(manager.eventosMDFe().size(), 1u);
    // The justification travels as one field, whatever it holds.
    EXPECT_EQ(manager.eventosMDFe()[0].campos.at("JUSTIFICATIVA"), "Carga devolvida & refeita");
    EXPECT_EQ(situacaoMDFe(b), "E");
}

TEST_F(MDFeAutorizado, ARefusedCancellationLeavesTheMdfeInProcessing) {
    auto a = autorizado(1);
    manager.recusarProximoEventoMDFe("Rejeição: Prazo de cancelamento superior ao previsto");
    ui.answerWhen("Deseja realmente Cancelar", ui::Result_Yes);
    dialogo(true, "Erro de digitação no lacre");
    Sessao s = noConsole({a}, [&](TF_eDoc& f) { f.tela().btnCancela->userClick(); });
    // A refusal does not take the MDF-e back to authorised: it is left in processing, and the
    // manager's reason is found in the log.
    EXPECT_EQ(situacaoMDFe(a), "P");
    EXPECT_TRUE(contem(s.log, "Rejeição: Prazo de cancelamento superior ao previsto"));
}

TEST_F(MDFeAutorizado, ClosingEndsTheTripInTheIssuersMunicipality) {
    auto a = autorizado(1);
    ui.answerWhen("Deseja realmente Encerrar esta(s) MDFe(s)?", ui::Result_Yes);
    noConsole({a}, [](TF_eDoc& f) { f.tela().btnEncerra->userClick(); });
    EXPECT_EQ(situacaoMDFe(a), "E");
    EXPECT_FALSE(campo(a, "NUMERO_PROTOCOLO_ENCERRAMENTO").empty());
    EXPECT_EQ(campo(a, "USUARIO_ENCERRAMENTO"), "FATURISTA");
    ASSERT_EQ(manager.eventosMDFe().size(), 1u);
    // A copy, so that operator[] can be used on it. A field missing from the event then reads as
    // empty text and fails its own comparison, where at() would throw and hide the checks that
    // follow.
    auto c = manager.eventosMDFe()[0].campos;
    EXPECT_EQ(c["DATAENCERRAMENTO"], "2024-06-12");
    EXPECT_EQ(c["CODUFENCERRAMENTO"], "35");
    // The state code above is the first two digits of this municipality code, 35 of 3550308, as in
    // all IBGE codes. Both have to name the same place for the closing to be consistent.
    EXPECT_EQ(c["CODMUNICIPIOENCERRAMENTO"], "3550308");
    EXPECT_EQ(c["SEQUENCIAEVENTO"], "1");
}

// An event's time is the database's clock stated in the issuer's zone: a UTC workstation and an
// issuer in Amazonas.
TEST_F(MDFeAutorizado, TheEventsTimeIsTheDatabasesClockInTheIssuersZone) {
    rtl::setWorkstationZone("UTC");
    // The workstation runs in UTC and the clock says 13:30. The issuer's state code is changed to
    // 13 below, which is four hours behind, so the event has to say 09:30 with the offset -04:00.
    // Keeping 13:30 beside that offset would shift the event by four hours.
    mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 13, 30)));
    auto a = autorizado(1);
    exec("UPDATE KALDO_FIS.MDFE SET EMITENTE_UF_CODIGO_IBGE = '13' WHERE ID_MDFE = :id", binds({{"id", a}}));
    ui.answerWhen("Deseja realmente Encerrar esta(s) MDFe(s)?", ui::Result_Yes);
    noConsole({a}, [](TF_eDoc& f) { f.tela().btnEncerra->userClick(); });
    ASSERT_EQ(manager.eventosMDFe().size(), 1u);
    EXPECT_EQ(manager.eventosMDFe()[0].campos["DHEVENTO"], "2024-06-12T09:30:00-04:00");
}

// The driver goes to the manager and onto the MDF-e as the employee's entity holds it; an MDF-e
// not authorised ends the walk.
TEST_F(MDFeAutorizado, ANewDriverIsSentAndRecordedAsTheEntityHoldsIt) {
    auto a = autorizado(1), b = autorizado(2);
    // 9 is the function that the fixture gave employee 501, so this setting makes him a driver for
    // the search opened by the console.
    exec("INSERT INTO KALDO.CONFIG_KALDO (CODIGO_FUNCAO_MOTORISTA) VALUES (9)");
    // Prepares the answer to one opening of the search, which is why it is called again before the
    // second attempt. The search has to be run before a row can be located, and the ASSERT leaves
    // before the confirmation if the employee is not listed.
    auto escolhe = [this] {
        ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& f) {
            f.B_Localiza->click();
            ASSERT_TRUE(f.Query->locate("Código", Value(501)));
            f.B_OK->click();
        });
    };
    escolhe();
    noConsole({a}, [](TF_eDoc& f) { f.btnInserirCondutorClick(); });
    ASSERT_EQ(manager.eventosMDFe().size(), 1u);
    auto c = manager.eventosMDFe()[0].campos;
    EXPECT_EQ(manager.eventosMDFe()[0].tipo, "inccond");
    EXPECT_EQ(c["DOCUMENTO"], "ICO");
    EXPECT_EQ(c["NOMECONDUTOR"], "JOAO DA ESTRADA");
    EXPECT_EQ(c["CPFCONDUTOR"], "123.456.789-09");
    // The MDF-e may already have the driver of its load list, so MAX picks the row added last. The
    // CPF is stored with its punctuation, the same text that went to the manager.
    EXPECT_EQ(texto("SELECT ID_ENTIDADE || '/' || NOME || '/' || CPF FROM KALDO_FIS.MDFE_MOTORISTA WHERE "
                    "ID_MDFE_MOTORISTA = (SELECT MAX(ID_MDFE_MOTORISTA) FROM KALDO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = :id)",
                    binds({{"id", a}})),
              "4001/JOAO DA ESTRADA/123.456.789-09");

    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'E' WHERE ID_MDFE = :id", binds({{"id", b}}));
    escolhe();
    Sessao s = noConsole({b}, [](TF_eDoc& f) { f.btnInserirCondutorClick(); });
    EXPECT_TRUE(contem(s.mensagens,
                       "Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação \"Autorizada\"!"));
    EXPECT_EQ(manager.eventosMDFe().size(), 1u);
}

TEST_F(MDFeAutorizado, ExportAndEmailOnlyForAuthorisedOrCancelledMdfe) {
    auto a = autorizado(1);
    auto negado = mdfe(2);
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'G' WHERE ID_MDFE = :id", binds({{"id", negado}}));
    // The exception is caught inside the steps, so the handler in noConsole still reaches the line
    // that closes the form. Left to escape, it would end the session before its messages could be
    // read.
    Sessao s = noConsole({negado}, [](TF_eDoc& f) { EXPECT_THROW(f.exportarXmlMDFeFacade(), rtl::Abort); });
    EXPECT_EQ(s.mensagens.back(), "O(s) MDFe(s) 2 selecionado(s) não podem ser exportados! Somente é permitido exportar XML "
                                  "de MDFes Autorizados ou Cancelados! ");
    // Export of the authorised one into a folder of this test.
    std::string pasta = (std::filesystem::temp_directory_path() / ("brenvo-mdfe-" + std::to_string(getpid()))).string();
    // The process id in the folder's name keeps test processes running side by side apart. The
    // folder is made before the export because the file dialog's answer names it as an existing
    // place.
    std::filesystem::create_directories(pasta);
    ui.answerWhen("Deseja realmente Exportar o XML?", ui::Result_Yes);
    ui.answerFile(pasta);
    std::string chave = campo(a, "CHAVE_ACESSO");
    Sessao x = noConsole({a}, [](TF_eDoc& f) { f.tela().btnExporta->userClick(); });
    std::ifstream xml(pasta + "/" + chave + ".xml");
    std::string conteudo((std::istreambuf_iterator<char>(xml)), std::istreambuf_iterator<char>());
    EXPECT_NE(conteudo.find("<mdfeProc"), std::string::npos);
    // The whole log is compared, with the empty line between the two messages, so an extra or
    // missing line fails as well.
    EXPECT_EQ(x.log, (std::vector<std::string>{"Recuperando XML", "", "Xml gerado com Sucesso no caminho: " + pasta}));
    // The manager has no XML: one error box, and the text in the log.
    manager.documentoCTeMDFe("mdfe", chave, "CANCELADA", "2");
    // The folder is given again for this second export, while the answer to the question, set once
    // by its text, serves both.
    ui.answerFile(pasta);
    Sessao falha = noConsole({a}, [](TF_eDoc& f) { f.tela().btnExporta->userClick(); });
    // rfind with position 0 looks at the start of the text alone, so the box is recognised
    // whatever details follow the "\r". Exactly one is wanted for the one failed document.
    EXPECT_EQ(std::count_if(falha.mensagens.begin(), falha.mensagens.end(),
                            [](const std::string& m) { return m.rfind("Problemas ao exportar XML!\r", 0) == 0; }),
              1);
    EXPECT_TRUE(contem(falha.log, "XML não encontrado para a chave"));
    std::filesystem::remove_all(pasta);

    // Mail: a cancelled MDF-e may go again, to the parties' billing addresses.
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'C' WHERE ID_MDFE = :id", binds({{"id", a}}));
    ui.answerWhen("Deseja reenviar o email da MDFe?", ui::Result_Yes);
    Sessao m = noConsole({a}, [](TF_eDoc& f) { f.tela().btnReenvia->userClick(); });
    ASSERT_EQ(manager.eventosMDFe().size(), 1u);
    EXPECT_EQ(manager.eventosMDFe()[0].campos.at("EMAILDESTINATARIO"), "compras@mercadocentral.com.br");
    EXPECT_EQ(manager.eventosMDFe()[0].campos.at("ASSUNTO"), "Envio de Manifesto Eletrônico de Documentos Fiscais");
    // One form text, encoded whole, as the mail of the other documents.
    EXPECT_EQ(net::urlDecode(manager.servidor().lastRequest().body)
                  .rfind("EmailDestinatario=compras@mercadocentral.com.br\r\nChaveNota=", 0),
              0u);
    EXPECT_TRUE(contem(m.log, "! MDFe: 1 ! Destinatário :compras@mercadocentral.com.br"));
    // A blank billing address is a recipient as any other.
    exec("UPDATE KALDO_VEN.ENTIDADE_EMAIL SET EMAIL = ' '");
    // The address is one space and not an empty text, because Oracle stores an empty text as NULL
    // and the case would no longer be a blank address. The count going from 1 to 2 shows that the
    // mail was sent.
    noConsole({a}, [](TF_eDoc& f) { f.tela().btnReenvia->userClick(); });
    EXPECT_EQ(manager.eventosMDFe().size(), 2u);
    // No billing address: only the two preparation lines.
    exec("DELETE FROM KALDO_VEN.ENTIDADE_EMAIL");
    Sessao vazio = noConsole({a}, [](TF_eDoc& f) { f.tela().btnReenvia->userClick(); });
    EXPECT_EQ(vazio.log, (std::vector<std::string>{"Configurando envio de email...", "Carregando parâmetros..."}));
    EXPECT_EQ(manager.eventosMDFe().size(), 2u);
}

TEST_F(MDFe, ThePreviewDownloadsOnlyPrintableMdfe) {
    auto pendente = mdfe(1), autorizado = mdfe(2), contingencia = mdfe(3);
    // None of the three was sent, so the manager has to be told of the two it should know. The
    // states are then set by SQL to give one pending, one authorised and one in contingency; the
    // last is in processing like the first and differs from it by form 2.
    manager.documentoCTeMDFe("mdfe", campo(autorizado, "CHAVE_ACESSO"), "AUTORIZADA", "2");
    manager.documentoCTeMDFe("mdfe", campo(contingencia, "CHAVE_ACESSO"), "REGISTRADA", "3");
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = :id", binds({{"id", autorizado}}));
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'P' WHERE ID_MDFE IN (:a, :b)",
         binds({{"a", pendente}, {"b", contingencia}}));
    exec("UPDATE KALDO_FIS.MDFE SET FORMA_EMISSAO = 2 WHERE ID_MDFE = :id", binds({{"id", contingencia}}));
    std::vector<std::string> abertos;
    // Takes the place of the system's launcher, so no viewer starts during the test. The last
    // argument is the file to open, and returning true reports a successful start.
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        abertos.push_back(argv.back());
        return true;
    });
    Sessao s = noConsole({pendente}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
    EXPECT_TRUE(abertos.empty());
    EXPECT_EQ(s.mensagens.back(), "Os Documentos 1 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                                  "Denegados!");
    s = noConsole({pendente, autorizado, contingencia}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
    // The launcher is set for the whole process and refers to the local `abertos`. It is taken out
    // before the checks, as an ASSERT that fails returns at once and would leave a dangling
    // reference behind for the next test.
    files::setShellLauncher({});
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_NE(abertos[0].find("MDFe12062024"), std::string::npos);
    // Two documents are downloaded but one file is opened, so the printable ones reach the user
    // together. The pending MDF-e causes no request at all and is named in the closing message.
    EXPECT_EQ(pedidos("GET", "/ManagerAPIWeb/mdfe/pdf"), 2);
    EXPECT_EQ(s.mensagens.back(), "Os Documentos 1 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                                  "Denegados!\rOS outros Documentos Selecionados foram impressos!");
}

// The manager may write its own address another way than the console's settings do: the
// DAMDFE is still fetched from it; an address on another host is refused and nothing opens.
TEST_F(MDFe, ThePreviewOpensTheDamdfeAtTheManagersAddressWrittenAnotherWay) {
    auto a = mdfe(1);
    manager.documentoCTeMDFe("mdfe", campo(a, "CHAVE_ACESSO"), "AUTORIZADA", "1");
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = :id", binds({{"id", a}}));
    std::vector<std::string> abertos;
    files::setShellLauncher([&](const std::vector<std::string>& argv) {
        abertos.push_back(argv.back());
        return true;
    });
    const std::string porta = std::to_string(manager.port());
    // The first two bases name the manager's own host in another spelling: by name, and with the
    // scheme in capitals. The third is a different host on the same port. In the last, URL syntax
    // makes the part before the "@" user information, so the host is the one after it, although
    // the text begins like the manager's address.
    const struct {
        std::string base;
        bool abre;
    } casos[] = {{"http://localhost:" + porta, true},
                 {"HTTP://127.0.0.1:" + porta, true},
                 {"http://127.0.0.2:" + porta, false},
                 {"http://127.0.0.1:" + porta + "@127.0.0.2", false}};
    for (const auto& c : casos) {
        // The list is emptied and the requests are counted as a difference, because the fixture's
        // manager keeps counting over the four cases. A refused address must cause neither a
        // request nor an opened file, and must leave the log line that names it.
        abertos.clear();
        const int antes = pedidos("GET", "/ManagerAPIWeb/mdfe/pdf");
        manager.enderecoDocumentos(c.base);
        Sessao s = noConsole({a}, [](TF_eDoc& f) { f.tela().btnPreview->userClick(); });
        EXPECT_EQ(abertos.size(), c.abre ? 1u : 0u) << c.base;
        EXPECT_EQ(pedidos("GET", "/ManagerAPIWeb/mdfe/pdf") - antes, c.abre ? 1 : 0) << c.base;
        EXPECT_EQ(contem(s.log, "O Manager eDoc indicou um endereço de documento que não é o seu: " + c.base), !c.abre)
            << c.base;
    }
    files::setShellLauncher({});
}

TEST_F(MDFe, ObservationsOnlyForMdfeInTyping) {
    auto a = mdfe(1);
    exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'A'");
    Sessao s = noConsole({a}, [](TF_eDoc& f) { EXPECT_THROW(f.btnObservacaoMDFeClick(), rtl::Abort); });
    EXPECT_EQ(s.mensagens.back(), "Somente é permitido alterar observações de MDFe em digitaçao!");
}

TEST_F(MDFe, ObservationsOfAnMdfeInTypingAreItsComplementaryInformation) {
    auto d = mdfe(1);
    exec("UPDATE KALDO_FIS.MDFE SET INFORMACAO_COMPLEMENTAR = 'CARGA REFRIGERADA'");
    std::string mostrado;
    // The text on show is taken before it is overwritten, so the test sees both directions: what
    // the dialog loads from the MDF-e and what its save button writes back. It is compared after
    // the session, where `mostrado` must have been filled by the handler.
    ui.onModal<TF_eDocObservacao>([&](TF_eDocObservacao& o) {
        mostrado = o.DBMemo1->text();
        o.DBMemo1->setText("CARGA REFRIGERADA A -18 C");
        o.B_GravaClick();
    });
    noConsole({d}, [](TF_eDoc& f) { f.btnObservacaoMDFeClick(); });
    EXPECT_EQ(mostrado, "CARGA REFRIGERADA");
    EXPECT_EQ(texto("SELECT INFORMACAO_COMPLEMENTAR FROM KALDO_FIS.MDFE"), "CARGA REFRIGERADA A -18 C");
}

// The MDF-e of the load list on screen ---------------------------------------------------

TEST_F(MDFe, TheLoadListConsoleShowsItsMdfeAndGuardsTheInvoicesItCovers) {
    auto id = mdfe(1);
    auto nota = std::stoll(texto("SELECT ID_NOTA_FISCAL FROM KALDO_NFE.NOTA_FISCAL WHERE ROWNUM = 1"));
    // The state is changed while the console stays open, so each check has to read the database
    // afresh and not the rows loaded at the start. The invoice counts as covered with the manifest
    // in "A", and as free in "D" and "C".
    abreRomaneio({1}, [&](TF_eDoc& f) {
        EXPECT_TRUE(f.tela().TabSheetMDFe->tabVisible());
        EXPECT_EQ(f.tela().Q_MDFe->fieldByName("ID_MDFE").asInteger(), id);
        EXPECT_EQ(f.tela().Q_MDFe->fieldByName("SEL").asInteger(), 0);
        EXPECT_FALSE(f.existeMDFeAtivoDocumento(0, double(nota)));   // in typing
        exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'A'");
        EXPECT_TRUE(f.existeMDFeAtivoDocumento(0, double(nota)));
        // Read directly after the positive check, since the query still shows what that check
        // loaded. The user can thus be told the state of the manifest that holds the invoice.
        EXPECT_EQ(f.tela().Q_MDFeDocumentos->fieldByName("DESCRICAO_SITUACAO").asString(), "Autorizado");
        exec("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'C'");
        EXPECT_FALSE(f.existeMDFeAtivoDocumento(0, double(nota)));
    });
}

TEST_F(MDFe, TheTripMonitoringWindowRunsUnseenAndWritesIntoTheConsolesLog) {
    romaneioFaturado(2, 1);
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'T'");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I'");
    abreRomaneio({2}, [&](TF_eDoc& f) {
        // criarMonitoramentoViagem is left as the console sets it, so the real monitoring window
        // is created and run. The next test replaces that function to look at the hand-off alone.
        f.enviarMonitoramentoViagem();
        // Trafegus without its API: the window's refusal lands in the console's log.
        EXPECT_TRUE(logContem("Atenção, API para comunicação com sistema de monitoramento não parametrizada"));
        EXPECT_TRUE(logContem("Erro: "));
    });
}

TEST_F(MDFe, OnlyLoadListsWithoutPendingInvoicesGoToTripMonitoring) {
    romaneioFaturado(1, 1);
    romaneioFaturado(2, 1);
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'T'");
    // Only load list 1 has its invoices issued. Load list 2 keeps a pending one and must be
    // missing from `enviados`, although the console is opened on both.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 1");
    // Load list 1 is a transshipment of master 9; a trip already registered ("A") is not sent again.
    exec("UPDATE KALDO_VEN.ROMANEIO SET TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 9 WHERE SEQUENCIAL_ROMANEIO = 1");
    std::vector<std::int64_t> enviados;
    abreRomaneio({1, 2}, [&](TF_eDoc& f) {
        // Replaces the monitoring window by a function that records the load list it is handed and
        // reports success. Its text must turn up in the console's log.
        f.criarMonitoramentoViagem = [&](std::int64_t empresa, std::int64_t romaneio) {
            EXPECT_EQ(empresa, 1);
            enviados.push_back(romaneio);
            return TF_eDoc::MonitoramentoViagem{true, "Viagem 77 registrada"};
        };
        f.enviarMonitoramentoViagem();
        EXPECT_TRUE(logContem("Envio da Integração Concluída!"));
        EXPECT_TRUE(logContem("Viagem 77 registrada"));
        exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A'");
        f.enviarMonitoramentoViagem();
        // Without the monitoring window the hand-off says so.
        exec("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = NULL");
        f.criarMonitoramentoViagem = nullptr;
        f.enviarMonitoramentoViagem();
        EXPECT_TRUE(logContem("\"Monitoramento de Viagem\" ainda não está disponível"));
    });
    // One entry from three calls. The first sends load list 1 under its master's number 9 and
    // leaves out 2 for its pending invoice, the second finds the trip registered, and the third
    // has no function to call.
    EXPECT_EQ(enviados, (std::vector<std::int64_t>{9}));
}

TEST_F(MDFe, DeliveryMonitoringSendsAndWithdrawsTheTripOfAnAuthorisedLoadList) {
    integrations::testing::RavexStandin ravex;
    std::int64_t nota = romaneioFaturado(1, 1)[0];
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R', "
         "WEB_SERVICE_URL = :url, WEB_SERVICE_USUARIO = 'frigo', WEB_SERVICE_SENHA = 'segredo-ravex'",
         binds({{"url", ravex.url()}}));
    // The trip depends on the carrier too: it has to be marked as using the monitoring system, and
    // the load list has to be assigned to it. Without either, the calls below would have no trip
    // to send.
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, UTILIZA_SISTEMA_MONITORAMENTO) VALUES (77, 1)");
    exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 77");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 1");
    // The replies are used in this order. Code 0 is a refusal and leaves the load list pending, so
    // it may be sent again; 880 is accepted and becomes the trip's number, which the withdrawal
    // has to quote.
    ravex.responde(0, "Motorista sem cadastro");
    ravex.responde(880, "Viagem importada");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        // The notes of the run just sent.
        exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)", binds({{"n", nota}}));
        f.enviarXMLViagemRomaneios();
        EXPECT_TRUE(logContem("Erro: 0 - Motorista sem cadastro"));
        f.enviarXMLViagemRomaneios();   // still pending: sent again
        EXPECT_TRUE(logContem("Envio do XML Concluído!"));
        EXPECT_TRUE(logContem("880 - Viagem importada"));
        f.enviarXMLViagemRomaneios();   // accepted: not sent a third time
        // The refused send and the accepted one make two calls; the third attempt adds none.
        EXPECT_EQ(ravex.chamadas().size(), 2u);
        // Once no invoice is authorised any more, the trip is withdrawn.
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 1");
        ravex.responde(880, "Cancelada");
        f.cancelarIntegracaoViagemRomaneios();
        EXPECT_TRUE(logContem("Integração Viagem Cancelada! 880 - Cancelada"));
    });
    // The withdrawal is the last call made and names the trip by 880, the number given in the
    // reply to the second send.
    EXPECT_EQ(ravex.chamadas().back().parametro("IdViagem"), "880");
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1"), "C");
    EXPECT_FALSE(logContem("ainda não está disponível"));
}

// A transshipment's trip is its master's: sent once under the master's number, and withdrawn
// with the protocol the master got.
TEST_F(MDFe, ATransshipmentsDeliveryTripIsItsMastersAndGoesOnce) {
    integrations::testing::RavexStandin ravex;
    std::int64_t nota = romaneioFaturado(1, 1)[0];
    exec("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R', "
         "WEB_SERVICE_URL = :url, WEB_SERVICE_USUARIO = 'frigo', WEB_SERVICE_SENHA = 'segredo-ravex'",
         binds({{"url", ravex.url()}}));
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, UTILIZA_SISTEMA_MONITORAMENTO) VALUES (77, 1)");
    // The master is a load list without invoices of its own but with the monitored carrier.
    // Whether the trip may go, and later whether it must be withdrawn, is thus decided by the
    // invoices of the transshipment.
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_TRANSPORTADORA) VALUES (9, 1, 77)");
    exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 77, TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 9 "
         "WHERE SEQUENCIAL_ROMANEIO = 1");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 1");
    ravex.responde(880, "Viagem importada");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)", binds({{"n", nota}}));
        f.enviarXMLViagemRomaneios();
        EXPECT_TRUE(logContem("Iniciando o envio do XML da Viagem... Romaneio: 9"));
        EXPECT_TRUE(logContem("880 - Viagem importada"));
        f.enviarXMLViagemRomaneios();   // registered on the master: not sent again
        EXPECT_EQ(ravex.chamadas().size(), 1u);
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 1");
        ravex.responde(880, "Cancelada");
        f.cancelarIntegracaoViagemRomaneios();
    });
    // Two calls in all, one send and one withdrawal. The ASSERT comes first because back() on an
    // empty list is undefined.
    ASSERT_EQ(ravex.chamadas().size(), 2u);
    EXPECT_EQ(ravex.chamadas().back().parametro("IdViagem"), "880");
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9"), "C");
}

TEST_F(MDFe, TraceabilityOfTheLoadListGoesToTheService) {
    integrations::testing::SafeTraceStandin servico;
    std::int64_t nota = romaneioFaturado(1, 1)[0];
    exec("UPDATE KALDO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 1, URL_SAFE_TRACE = :url, USUARIO_SAFE_TRACE = 'u', "
         "SENHA_SAFE_TRACE = 's', DESTINATARIO_SAFE_TRACE = 'q@frigo'",
         binds({{"url", servico.url()}}));
    // The customer has to be marked for traceability as well as the company's parameters, and the
    // invoices issued; the three updates together make load list 1 one that is sent.
    exec("UPDATE KALDO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 1");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 1");
    abreRomaneio({1}, [&](TF_eDoc& f) {
        exec("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)", binds({{"n", nota}}));
        f.enviarXMLSafeTraceRomaneios();
        EXPECT_TRUE(logContem("Iniciando o envio do XML da Safe Trace... Romaneio: 1"));
        EXPECT_TRUE(logContem("Envio do XML Concluído!"));
        EXPECT_EQ(servico.envios().size(), 1u);
        // "E" is the state recorded for the load list after the single delivery to the service. It
        // is read while the console is still open, so it was stored during the send and not on
        // closing.
        EXPECT_EQ(texto("SELECT SITUACAO FROM KALDO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 1"), "E");
    });
    EXPECT_FALSE(logContem("ainda não está disponível"));
}
