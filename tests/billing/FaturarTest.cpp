// "Faturar" on the billing window and the billing run on the stand-in: the main road, its
// refusals, the one-transaction rule, the weight divergence gate with its release, early
// billing and the order dialogs.
#include "billing/U_Faturamento.h"

#include "billing/U_FaturamentoAntecipadoContainer.h"
#include "billing/U_Faturamento_Consulta_Pedidos.h"
#include "billing/U_Faturamento_Detalhe.h"
#include "billing/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "billing/U_VerificaPeso.h"
#include "billing/U_Verifica_Senha.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/net/testing/SmtpStandin.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/billing/JanelaFaturamento.h"

using data::Value;
using rtl::DateTime;

namespace {

// A test here follows one order: rows first, then abre() to open the window, marca() to tick a
// list, scripted answers, and last the click. Answers and dialog handlers must be in place before
// the click, because the whole billing run, dialogs included, happens inside it. ui.scriptDone()
// at the end shows that no scripted answer was left over, so it also proves that an expected
// question was really asked.
class Faturar : public JanelaFaturamento {
protected:
    // Client 20 and product 1 must exist before lista() points orders at them. FORMA_FATURAMENTO
    // 'N' lets the button go straight to the billing question; tests that want the order dialogs
    // switch it to 'P' before opening the window.
    Faturar() {
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (20, 'MERCADO BOM', 'SP')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, '100', 'PICANHA')");
        exec("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, ATIVA_LOG_AUDITORIA) VALUES ('N', 1)");
    }
    // data::setDriver is not tied to one fixture object, so the driver installed by sessoes()
    // would outlive its test and reach the next one. Clearing it here also covers tests that did
    // not install one.
    ~Faturar() override { data::setDriver({}); }
    // A list ready to bill with its orders (client 20, one item of 10 at 25.0).
    void lista(int seq, std::initializer_list<int> pedidos, int mestre = 0) {
        // Plate and seal are what make the list ready: a list created without them is refused
        // later as not "Apto a Faturar". A mestre other than 0 makes this list a child of that
        // list, and ticking the master then bills it too.
        romaneio({.seq = seq, .placa = "ABC1D23", .uf = "SP", .lacre = "L1", .mestre = mestre});
        for (int p : pedidos) {
            pedido(p, seq, "A");
            exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 20 WHERE SEQUENCIAL_PEDIDO = :p", binds({{"p", p}}));
            // The updates run after pedido() because they change rows it has just inserted. 10
            // units at 25 give the total of 250 that the first test expects on an invoice.
            // QUANTIDADE_PESO is the dispatched weight used by the weighing gate, so changing it
            // here also changes the sums in the Pesagem tests.
            exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 25, TIPO_UNIDADE_MEDIDA = 'U', EXPEDIDO = 1, "
                 "QUANTIDADE_PESO = 10, MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_PEDIDO = :p",
                 binds({{"p", p}}));
        }
    }
    // Meant for queries that return one number, such as COUNT(*). The at() calls throw on an empty
    // result, so a query without rows fails the test instead of reading past the end.
    long long conta(const std::string& sql) { return query(sql).rows.at(0).at(0).integer(); }
    // The orders' agent, as the order lists join it.
    void agente() {
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (5, 'AGENTE')");
        // There is no WHERE, so this reaches just the orders that exist at the time of the call.
        // Call agente() after the last lista(), or the later orders stay without an agent.
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 5");
    }
    // Returns the raw code, not the word shown on screen: 'A' for an approved order, 'F' once
    // billed, 'E' for a pending one. An unknown order number throws at the first at() rather than
    // giving an empty text.
    std::string situacao(int pedido) {
        return query("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", binds({{"p", pedido}}))
            .rows.at(0)
            .at(0)
            .string();
    }
    // Searches everything shown since the test began and wants the whole text to match. In a test
    // that clicks more than once, a hit may come from an earlier click; ui.lastMessage() is the
    // closer check there.
    bool mostrou(const std::string& texto) {
        for (const auto& m : ui.messages())
            if (m.text == texto) return true;
        return false;
    }
    // Second sessions of the login dialogs on this database.
    void sessoes() {
        // The password dialog logs in on a session of its own. The attach hook wraps an open
        // sqlite handle, and the login hook opens a session with the typed user and password on
        // the database of the peer handle, so both sessions see the same tables. The casts hold
        // only while the peer connection is a sqlite one.
        data::Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        data::setDriver(d);
    }

};

} // namespace

TEST_F(Faturar, BillsTheTickedListIntoInvoicesAndShowsItBilled) {
    lista(1, {101, 102});
    lista(2, {201});
    // The last value tells a pending send (0) from one already sent (1). Two rows go in and one is
    // expected afterwards, so the run must delete the pending row and leave the sent one.
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (1, 101, 0)");
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (2, 102, 1)");
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();

    EXPECT_TRUE(mostrou("Processamento Concluído!"));
    // the question as the window has always asked it, its space and information icon kept
    for (const auto& m : ui.messages())
        if (m.text == "Confirma a geração do Faturamento ?") {
            EXPECT_EQ(m.type, ui::MsgType::Information);
            EXPECT_EQ(m.title, "");   // the message box's own
        }
    // TRUNC drops the time of day, so DATA_SAIDA can be compared with a plain date. Sorting by
    // invoice number makes the row indexes below dependable: row 0 is invoice 1 and row 1 belongs
    // to order 102, so orders are numbered in ascending order.
    auto notas = query("SELECT NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO, TRUNC(DATA_SAIDA), VALOR_TOTAL "
                       "FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1 ORDER BY NOTA_SAIDA");
    ASSERT_EQ(notas.rows.size(), 2u);
    EXPECT_EQ(notas.rows[0][0], Value(1));
    EXPECT_EQ(notas.rows[1][1], Value(102));
    EXPECT_EQ(notas.rows[0][2], Value("G"));
    EXPECT_EQ(data::valueAsDateTime(notas.rows[0][3]), DateTime::encode(2024, 6, 12));   // the billing date
    EXPECT_DOUBLE_EQ(data::valueAsFloat(notas.rows[0][4]), 250);
    EXPECT_EQ(situacao(101), "F");
    EXPECT_EQ(situacao(201), "A");   // another list stays as it was
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);   // the pending send went
    // An ASSERT, because the next line reads the type from the current row: if the grid's query
    // stood on another list, that check would say nothing about list 1.
    ASSERT_EQ(f.Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 1);
    EXPECT_EQ(f.Q_Romaneio->fieldByName("TIPO_ROMANEIO").asString(), "F");
    EXPECT_TRUE(ui.scriptDone());
}

// The refusals are met in turn: no list ticked, two ticked, a list not ready, a blocked client.
// MarcaRomaneiosEDoc(0) takes the ticks off between steps, since a leftover tick would run into
// the "apenas 1 romaneio" refusal instead of the one under test. The single invoice count at the
// end covers all four clicks.
TEST_F(Faturar, SelectionStateAndDayAreCheckedBeforeAnything) {
    lista(1, {101});
    lista(2, {201});
    romaneio({.seq = 3});   // pending: no plate nor seal
    pedido(301, 3, "A");
    auto& f = abre();
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Não foi selecionado um romaneio para gerar as notas fiscais.");
    marca(f, 1);
    marca(f, 2);
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "É permitido selecionar apenas 1 romaneio para gerar as notas fiscais.");
    f.MarcaRomaneiosEDoc(0);
    marca(f, 3);
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Para faturar o Romaneio deve estar com a situação \"Apto a Faturar\".");

    // An order category that asks for the taxpayer registry, a client already blocked.
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1");
    // Taking the client from order 101 ties the block to whoever that order belongs to, here
    // client 20; the order number serves as the row's id. TIPO 'B' is the entry that makes the
    // client count as blocked.
    exec("INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
         "SELECT SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SYSDATE, 'B' FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
    // The consultation dialog opens during the click and would otherwise wait for a user. It is
    // closed without doing anything, so the refusal comes from the block already on record.
    ui.onEveryModal("TF_FaturamentoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });
    f.MarcaRomaneiosEDoc(0);
    marca(f, 1);
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    // What follows the line break in the message is left unchecked.
    EXPECT_EQ(ui.lastMessage()->text.rfind("OPERAÇÃO NÃO PERMITIDA! O Romaneio (1) possui Cliente(s) Bloqueado(s). \r", 0),
              0u);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
}

// Order 101 is good and order 102 fails, so the failure comes with 101 in the same run. Zero
// invoices, zero receivable titles and 101 still at 'A' show that the list is billed whole or not
// at all.
TEST_F(Faturar, AFailingInvoiceLeavesTheListUnbilledAndItsNumbersFree) {
    lista(1, {101, 102});
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 21 WHERE SEQUENCIAL_PEDIDO = 102");   // no such client
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (1, 101, 0)");
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    // A try block instead of EXPECT_THROW, because the text of the error matters as well as its
    // type. ADD_FAILURE catches the case where the click returns normally.
    try {
        f.b_faturar->click();
        ADD_FAILURE() << "billed";
    } catch (const data::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-20004: O cliente 21 do pedido 102 (romaneio 1) não está cadastrado.");
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 0);
    EXPECT_EQ(situacao(101), "A");
    // The pending send survives an error, unlike a declined billing, which still clears it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);
    EXPECT_FALSE(mostrou("Processamento Concluído!"));

    // Once mended the list bills with the numbers the failure gave back.
    exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 20");
    f.MarcaRomaneiosEDoc(0);
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();
    // Two invoices with lowest number 1 and highest 2 leave no gap. Had the failed attempt used up
    // number 1, the minimum would be 2 or more.
    EXPECT_EQ(query("SELECT MIN(NOTA_SAIDA), MAX(NOTA_SAIDA) FROM KALDO_MAT.NOTA_SAIDA").rows[0],
              (std::vector<Value>{1, 2}));
}

// Declining, or a list whose orders are all pending, ends the billing run only: the command
// still clears the list's pending billing-file sends (a sent one stays).
TEST_F(Faturar, DecliningOrAllPendingBillsNothing) {
    lista(1, {101});
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (1, 101, 0)");
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (2, 101, 1)");   // sent
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_No);
    f.b_faturar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);
    // A fresh pending row is needed for the second half: without it the count would already be 1
    // and the last check would pass even if nothing were cleared. Here the table goes from 2 rows
    // back to 1.
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (3, 101, 0)");

    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'E'");
    f.MarcaRomaneiosEDoc(0);
    marca(f, 1);
    f.b_faturar->click();   // no question asked
    EXPECT_EQ(ui.lastMessage()->text, "Todos os pedidos deste romaneio estão com a situação Pendente. \r\nPara faturar é "
                                      "necessário que haja pelo menos um pedido Aprovado.");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);
    EXPECT_TRUE(ui.scriptDone());
}

// A master list bills its children on the controlled billing date; billed directly, the
// dashboard counts them on "Atualizar".
TEST_F(Faturar, AMasterListBillsItsChildrenWithTheBillingDate) {
    // With the control switched on, the window takes its billing date from the open day ('A') of
    // the company instead of the default one. The day inserted is one earlier than the date the
    // first test bills on, so the two sources cannot be confused.
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
    exec("INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, "
         "DATA_FATURAMENTO, SITUACAO) VALUES (1, 1, :d, 'A')",
         binds({{"d", DateTime::encode(2024, 6, 11)}}));
    lista(1, {101});
    lista(2, {201}, 1);
    auto& f = abre();
    EXPECT_EQ(*f.AdrockDateTimeEdit3_new->date(), DateTime::encode(2024, 6, 11));
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    EXPECT_EQ(f.lblPainel[0]->caption(), "Faturadas: 0");
    f.b_faturar->click();
    // The caption is still 0 right after billing because the click does not recount the panel;
    // btnAtualizar does. The following "Faturadas: 2" is one invoice for the ticked master and one
    // for its child.
    EXPECT_EQ(f.lblPainel[0]->caption(), "Faturadas: 0");
    f.btnAtualizar->click();
    EXPECT_EQ(f.lblPainel[0]->caption(), "Faturadas: 2");
    EXPECT_EQ(f.lblPainel[2]->caption(), "Digitação: 2");
    // Sorted by list, so row 1 is the invoice of child list 2: the date check below proves that
    // the controlled date reaches the children and not just the ticked master.
    auto notas = query("SELECT SEQUENCIAL_ROMANEIO, TRUNC(DATA_SAIDA) FROM KALDO_MAT.NOTA_SAIDA ORDER BY 1");
    ASSERT_EQ(notas.rows.size(), 2u);
    EXPECT_EQ(notas.rows[1][0], Value(2));
    EXPECT_EQ(data::valueAsDateTime(notas.rows[1][1]), DateTime::encode(2024, 6, 11));

    // A closed day refuses billing.
    lista(3, {301});
    exec("UPDATE KALDO_FIS.CONTROLE_DATA_FATURAMENTO SET SITUACAO = 'F'");
    // List 3 was added after abre(), so b_executaClick runs again before marca() ticks it. The day
    // is closed by then, and the refusal comes at the billing button, not while listing or
    // ticking.
    f.b_executaClick();
    marca(f, 3);
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    EXPECT_EQ(ui.lastMessage()->text, "Operação não permitida! A Data de Faturamento escolhida está Fechada!");
}

// ---------------------------------------------------------------- weighing

class Pesagem : public Faturar {
protected:
    Pesagem() {
        // Lists 1 and 2 on weighing 31: 1 000 kg net against 900 kg dispatched.
        exec("UPDATE KALDO_VEN.PARAMETROS SET PESO_MAXIMO_BALANCAO = 50, PESO_MINIMO_BALANCAO = 50");
        exec("INSERT INTO KALDO_PEC.PESAGEM (ID_PESAGEM, PESO_BRUTO, TARA, PESO_LIQUIDO, DATA_CRIACAO) "
             "VALUES (31, 16000, 15000, 1000, SYSDATE)");
        lista(1, {101});
        lista(2, {201});
        // Overrides the weight of 10 set by lista(). Two lists of 450 make 900 dispatched against
        // 1000 net, a difference of 100. That exceeds the tolerance of 50 set above in both
        // directions, so billing either list opens the gate.
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 450");
        exec("UPDATE KALDO_VEN.ROMANEIO SET ID_PESAGEM = 31");
        // The supervisor may release; his chief gets the notice.
        sessoes();
        standin::createUser(mem.connection(), "SUPERVISOR", "certa1", 50);
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, LIBERA_CARREGAMENTO_DIVERGENTE) "
             "VALUES (5, 'SUPERVISOR', 1)");
        // The notice finds its reader through a chain: employee 5 releases,
        // FUNCIONARIO_SUBORDINADO (6, 5) names employee 6 as his chief, employee 6 carries entity
        // 60, and ENTIDADE_EMAIL gives the address of entity 60. Breaking any link leaves no
        // recipient, which a later test uses by deleting the subordinate row.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, ID_ENTIDADE) VALUES (6, 'CHEFE', 60)");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO_SUBORDINADO VALUES (6, 5)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE_EMAIL VALUES (1, 60, 'PE', 'chefe@frigorifico.com.br')");
        // The window reads its mail server from the company row, so pointing that row at the smtp
        // member brings the mail back to the test. The port is known here because members are
        // built before the constructor body runs, although smtp is declared last.
        exec("UPDATE KALDO_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :p, MAIL_FATURAMENTO_SAIDA = "
             "'faturamento@frigorifico.com.br' WHERE CODIGO_EMPRESA = 1",
             binds({{"p", smtp.port()}}));
    }
    // Callers read the result by position: 0 is the recorded difference, 1 the user who released,
    // 2 the justification. Keep the column order when adding to the SELECT.
    std::vector<Value> liberacao(int romaneio) {
        return query("SELECT DIFERENCA_PESO, USUARIO_LIBERACAO_PESO, JUSTIFICATIVA_LIBERACAO_PESO FROM KALDO_VEN.ROMANEIO "
                     "WHERE SEQUENCIAL_ROMANEIO = :r",
                     binds({{"r", romaneio}}))
            .rows.at(0);
    }
    net::testing::SmtpStandin smtp;
};

TEST_F(Pesagem, AnUnreleasedDivergenceIsRecordedAndStopsTheRun) {
    auto& f = abre();
    marca(f, 1);
    // The handler runs while the click is still in progress and stands for the user at the dialog.
    // Only list 1 is ticked, yet the grid shows two rows, because the weight is compared for all
    // lists on weighing 31. Leaving through B_Sair without a release is what makes the click end
    // in Abort.
    ui.onModal<TF_VerificaPeso>([](TF_VerificaPeso& v) {
        EXPECT_DOUBLE_EQ(v.diferenca, 100);
        EXPECT_EQ(v.lblDiferenca->text(), "100,000");
        EXPECT_TRUE(v.gbDiferenca->visible());
        EXPECT_EQ(v.grdRomaneios->view()->displayRowCount(), 2);
        v.B_Sair->click();
    });
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    for (int r : {1, 2}) EXPECT_DOUBLE_EQ(data::valueAsFloat(liberacao(r)[0]), 100);   // kept: committed at once
    EXPECT_FALSE(f.Q_Pesagem->active());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Pesagem, APermittedUserReleasesEveryListOfTheWeighingAndTellsTheChief) {
    // The same user plays both parts: the permission is taken away here and given back between the
    // two attempts. The second attempt succeeds in the same open dialog, so the permission has to
    // be read anew on each release and not kept from the first one.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_CARREGAMENTO_DIVERGENTE = 0 WHERE USERNAME = 'SUPERVISOR'");
    auto& f = abre();
    marca(f, 1);
    // A user without the permission, then one with it, who justifies the release.
    ui.onModal<TF_VerificaPeso>([&](TF_VerificaPeso& v) {
        ui.onModal<TF_Verifica_Senha>([](TF_Verifica_Senha& s) {
            s.Usuario->setText("supervisor");
            s.Usuario->exit();
            s.Senha->setText("Certa1");
            s.B_OK->click();
        });
        v.btnLiberarDivergencia->click();
        EXPECT_EQ(ui.lastMessage()->text, "Usuário sem permissão para Liberar Divergência de Peso!");
        // Still Result_None, so the refusal leaves the weight dialog open and the same handler can
        // try again.
        EXPECT_EQ(v.modalResult(), ui::Result_None);
        exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_CARREGAMENTO_DIVERGENTE = 1 WHERE USERNAME = 'SUPERVISOR'");

        // Dialogs opened by a button of an open dialog are scripted inside its handler, before the
        // click that opens them. The password dialog needs a second registration because it opens
        // a second time. After the wrong password it stays open with Conectou false, so one
        // handler covers both the failed and the good login.
        ui.onModal<TF_Verifica_Senha>([&](TF_Verifica_Senha& s) {
            s.Usuario->setText("SUPERVISOR");
            s.Senha->setText("Certa2");
            s.B_OK->click();
            EXPECT_EQ(ui.lastMessage()->text, "Senha e usuário não combinam !");
            EXPECT_FALSE(s.Conectou);
            // Typed with capitals, sent in lower case.
            s.Senha->setText("CERTA1");
            EXPECT_EQ(s.Senha->text(), "certa1");
            s.Senha->keyDown(ui::key::Enter);
        });
        ui.onModal<TF_PesagemJustificativaDivergenciaCarregamento>([&](TF_PesagemJustificativaDivergenciaCarregamento& j) {
            // The numbers use a dot for thousands and a comma for decimals: "1.000 Kg" is the net
            // weight of one thousand, while "100,000 Kg" is a difference of one hundred with three
            // decimals. "50 Kg" is the tolerance.
            EXPECT_EQ(j.lblValor[0]->text(), "1.000 Kg");
            EXPECT_EQ(j.lblValor[2]->text(), "100,000 Kg");
            EXPECT_EQ(j.lblValor[3]->text(), "50 Kg");
            // With its blanks this text is exactly 10 characters long, but the word itself has 7.
            // The refusal shows that surrounding blanks do not count towards the minimum.
            j.mmJustificativa->setText(" balança  ");
            j.btnGravar->click();
            EXPECT_EQ(ui.lastMessage()->text, "A justificativa deverá conter pelo menos 10 (Dez) caracteres!");
            EXPECT_EQ(j.modalResult(), ui::Result_None);
            j.mmJustificativa->setText("Caminhão pesado com lona molhada");
            j.btnGravar->click();
        });
        v.btnLiberarDivergencia->click();
        EXPECT_EQ(v.modalResult(), ui::Result_OK);
    });
    ui.answerWhen("Confirma a geração do Faturamento ?", ui::Result_Yes, 1);
    f.b_faturar->click();

    // The release covers both lists of the weighing, but the billing covers only the ticked one,
    // hence one invoice.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 1);
    for (int r : {1, 2}) {   // both lists of the weighing
        auto l = liberacao(r);
        EXPECT_EQ(l[1], Value("SUPERVISOR"));
        EXPECT_EQ(l[2], Value("Caminhão pesado com lona molhada"));
    }
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"chefe@frigorifico.com.br"});
    EXPECT_EQ(mails[0].decodedHeader("Subject"), "Liberação Romaneio 1, 2 com divergência de peso");
    std::string corpo = mails[0].body();
    // The weight is padded with blanks on the left inside the sentence, so the run of spaces
    // before 100,000 is part of the expected text.
    EXPECT_NE(corpo.find("o usuário SUPERVISOR, liberou para faturamento o romaneio 1, 2 que apresenta uma diferença "
                         "de pesagem no Balanção de     100,000 kg."),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("Justificativa da liberação: Caminhão pesado com lona molhada"), std::string::npos);
    EXPECT_TRUE(ui.scriptDone());

    // Released lists are not asked again.
    lista(3, {301});
    // List 3 joins the weighing without a release and adds 10 to the dispatched weight: 1000 - 910
    // = 90, still above the tolerance of 50. What keeps the weight dialog away is that the ticked
    // list 2 is already released, and no handler is scripted for that dialog.
    exec("UPDATE KALDO_VEN.ROMANEIO SET ID_PESAGEM = 31 WHERE SEQUENCIAL_ROMANEIO = 3");
    f.MarcaRomaneiosEDoc(0);
    marca(f, 2);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 2);
}

TEST_F(Pesagem, ReleaseWithoutSupervisorsSendsNothing) {
    exec("DELETE FROM KALDO_RH.FUNCIONARIO_SUBORDINADO");
    auto& f = abre();
    marca(f, 1);
    ui.onModal<TF_VerificaPeso>([&](TF_VerificaPeso& v) {
        ui.onModal<TF_Verifica_Senha>([](TF_Verifica_Senha& s) {
            s.Usuario->setText("SUPERVISOR");
            s.Senha->setText("Certa1");
            s.B_OK->click();
        });
        ui.onModal<TF_PesagemJustificativaDivergenciaCarregamento>([](TF_PesagemJustificativaDivergenciaCarregamento& j) {
            // Exactly 10 characters, the shortest justification accepted.
            j.mmJustificativa->setText("1234567890");
            j.btnGravar->click();
        });
        v.btnLiberarDivergencia->click();
    });
    // Declining the billing does not undo the release: the user stays recorded on the list
    // although no invoice is made.
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_No);
    f.b_faturar->click();
    EXPECT_EQ(liberacao(1)[1], Value("SUPERVISOR"));
    EXPECT_TRUE(smtp.mails().empty());
}

// ---------------------------------------------------------------- early billing and orders

TEST_F(Faturar, EarlyBillingTiesTheAdvanceInvoiceEvenWithOrderDialogBilling) {
    // 'P' would normally lead the button to the order dialog. A container of the order marked
    // FATURAMENTO_ANTECIPADO takes precedence: the advance invoice dialog is the one scripted
    // here, and there is no answer for the usual billing question either.
    exec("UPDATE KALDO.CONFIG_KALDO SET FORMA_FATURAMENTO = 'P'");
    lista(1, {101});
    exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, FATURAMENTO_ANTECIPADO) VALUES (1, 101, 1)");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (30, 'OUTRO')");
    // Only the first, number 900, is a valid candidate: 901 belongs to client 30 and 902 has
    // situation 'C'. Spelling out the first element as a tuple fixes the type that the other
    // braces take.
    for (auto [seq, numero, cliente, nfe] : {std::tuple{50, 900, 20, "A"}, {51, 901, 30, "A"}, {52, 902, 20, "C"}}) {
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) VALUES (:s, :n, 1)",
             binds({{"s", seq}, {"n", nfe}}));
        // The bind :s is used twice, so the invoice and its NFe record share one id. That id (50)
        // is what the dialog keeps, while the user types and sees the number (900).
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_CLIENTE, ID_NOTA_FISCAL, "
             "DATA_SAIDA, CODIGO_EMPRESA) VALUES (:s, :n, :c, :s, :d, 1)",
             binds({{"s", seq}, {"n", numero}, {"c", cliente}, {"d", DateTime::encode(2024, 6, 10)}}));
    }
    // typed in a contingency without an emission form: no candidate either
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (53, 'D')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_CLIENTE, ID_NOTA_FISCAL, "
         "DATA_SAIDA, CODIGO_EMPRESA) VALUES (53, 903, 20, 53, :d, 1)",
         binds({{"d", DateTime::encode(2024, 6, 11)}}));
    auto& f = abre();
    marca(f, 1);
    ui.onModal<TF_FaturamentoAntecipadoContainer>([&](TF_FaturamentoAntecipadoContainer& d) {
        EXPECT_EQ(d.SequencialNotaFiscalAntecipada, 0);
        d.edtDataInicial->clear();
        d.btnNotaFiscal->click();   // the period needs both dates
        EXPECT_EQ(ui.lastMessage()->text,
                  "ATENÇÃO! É necessário preencher a Data Inicial e a Data Final. Por favor verifique.");
        for (int numero : {901, 902, 903}) {   // another client's; a cancelled one; no emission form
            d.edtNotaFiscal->setValue(numero);
            d.edtNotaFiscalExit(false);
            EXPECT_EQ(ui.lastMessage()->text, "ATENÇÃO! Nota Fiscal não localizada. Por favor verifique.");
            EXPECT_EQ(d.SequencialNotaFiscalAntecipada, 0);
        }
        // The start date is still empty, so the period has to be switched off before the search
        // will run. Of the four invoices inserted, the search then offers one, as 901, 902 and 903
        // are filtered out there just as they were when typed.
        d.ckbPeriodo->setChecked(false);
        ui.onModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->recordCount(), 1);
            p.B_OK->click();
        });
        d.btnNotaFiscal->click();
        EXPECT_EQ(d.SequencialNotaFiscalAntecipada, 50);
        EXPECT_EQ(d.txtNotaFiscal->text(), "900-10/06/2024");
        d.B_Confirma->click();
    });
    f.b_faturar->click();
    EXPECT_EQ(query("SELECT SEQUENCIAL_PEDIDO_FATURADO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 50").rows[0][0],
              Value(101));
    EXPECT_EQ(situacao(101), "F");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Faturar, EarlyBillingWithoutAnInvoiceIsAborted) {
    lista(1, {101});
    exec("INSERT INTO KALDO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, FATURAMENTO_ANTECIPADO) VALUES (1, 101, 1)");
    auto& f = abre();
    marca(f, 1);
    // Confirming with no invoice chosen leaves the order unbilled. Unlike the refusals that throw
    // Abort, this one shows its message and the click returns normally, so the call needs no
    // EXPECT_THROW.
    ui.onModal<TF_FaturamentoAntecipadoContainer>([](TF_FaturamentoAntecipadoContainer& d) { d.B_Confirma->click(); });
    f.b_faturar->click();
    EXPECT_TRUE(mostrou("ATENÇÃO! Nota Fiscal Antecipada não informada. O Faturamento será abortado."));
    EXPECT_EQ(situacao(101), "A");
}

TEST_F(Faturar, OrderDialogShowsTheFamilyAndBillsFromThere) {
    exec("UPDATE KALDO.CONFIG_KALDO SET FORMA_FATURAMENTO = 'P'");
    lista(1, {101});
    lista(2, {201}, 1);
    lista(3, {301}, 1);
    agente();
    auto& f = abre();
    marca(f, 1);
    ui.onModal<TF_Faturamento_Consulta_Pedidos>([&](TF_Faturamento_Consulta_Pedidos& d) {
        // Three orders although one list is ticked: the dialog gathers the master and its two
        // children. Its query gives the situation as a word, not as the stored 'A'.
        EXPECT_EQ(d.Q_Pedidos->recordCount(), 3);
        EXPECT_EQ(d.Q_Pedidos->fieldByName("SITUACAO").asString(), "Aprovado");
        // The billing question comes from the dialog's own button, so the answer is queued inside
        // the handler. One confirmation bills all three orders.
        ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
        d.b_faturar->click();
    });
    f.b_faturar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 3);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Faturar, OrdersWindowSendsAnExpeditedOrderBack) {
    exec("UPDATE KALDO.CONFIG_KALDO SET FORMA_FATURAMENTO = 'P'");
    lista(1, {101, 102});
    // One billed and one approved order in the same list let both outcomes be tried in one window.
    // The button acts on the current row, so each try is preceded by a locate().
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 102");
    agente();
    auto& f = abre();
    marca(f, 1);
    ui.onModal<TF_Faturamento_Detalhe>([&](TF_Faturamento_Detalhe& d) {
        ASSERT_EQ(d.Q_Pedido->recordCount(), 2);
        EXPECT_TRUE(d.b_volta_expedicao->visible());
        d.Q_Pedido->locate("SEQUENCIAL_PEDIDO", 102);
        EXPECT_THROW(d.b_volta_expedicao->click(), rtl::Abort);
        EXPECT_EQ(ui.lastMessage()->text,
                  "ATENÇÃO: É necessário desfazer o faturamento deste pedido antes de voltar para expedição.!");
        d.Q_Pedido->locate("SEQUENCIAL_PEDIDO", 101);
        EXPECT_TRUE(d.b_volta_expedicao->enabled());
        d.b_volta_expedicao->click();
        // The window stays on the same order after sending it back, so the disabled button on the
        // next line is judged for order 101 and not for a neighbour.
        EXPECT_EQ(d.Q_Pedido->fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 101);
        EXPECT_FALSE(d.b_volta_expedicao->enabled());   // no longer expedited
        d.B_Sair->click();
    });
    f.b_Pedidos->click();
    EXPECT_EQ(conta("SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 0);
    EXPECT_TRUE(ui.scriptDone());
}

// ---------------------------------------------------------------- title numbers

namespace {

// A package routine of the test in place of the stand-in's: runs the statements given.
void substitui(sqlite::Session& s, const char* nome, std::vector<std::string> sql) {
    // The routine ignores its arguments and runs fixed statements, so list, order and invoice
    // numbers written in them must match the rows of the test. They run in order on the caller's
    // session. The statements are captured by value because the routine is called long after this
    // function has returned.
    sqlite::Routine r;
    r.name = nome;
    r.params = {{"P_SEQUENCIAL_ROMANEIO"}, {"P_DATA", data::ParamDir::In, true}};
    r.isFunction = false;
    r.body = [sql](sqlite::RoutineCall& c) {
        for (const auto& l : sql) c.session.execute(l);
        return Value();
    };
    s.addRoutine(std::move(r));
}

} // namespace

TEST_F(Faturar, TitleNumbersFollowTheirInvoiceInProduction) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1");
    lista(1, {101});
    // The order of the statements matters: the relation for invoice 900 selects every title
    // present, so titles 1 and 2 must exist by then and title 3 must not, or it would be tied to
    // invoice 900 as well. The routine also marks the order billed itself, because it replaces the
    // one that would do so.
    substitui(mem.session(), "KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO",
              {"INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
               "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (900, 77, 101, 1, 'G', 1)",
               "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, "
               "VALOR_ICMSST_ANTECIPADO) VALUES (1, 'PROV-1', 90, 10)",
               "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, "
               "VALOR_ICMSST_ANTECIPADO) VALUES (2, 'PROV-2', 10, 10)",
               "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
               "SEQUENCIAL_TITULO_RECEBER) SELECT 101, 900, SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TITULO_RECEBER",
               // an invoice without a situation is not one still to print: its title keeps its number
               "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
               "SEQUENCIAL_ROMANEIO) VALUES (901, 78, 101, 1, 1)",
               "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR) "
               "VALUES (3, 'PROV-3', 5)",
               "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
               "SEQUENCIAL_TITULO_RECEBER) VALUES (101, 901, 3)",
               "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F'"});
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();
    // Title 1 (value 90, advance 10) becomes "77-1". Title 2, whose whole value of 10 is the
    // advance, gets the "ICMS Antecipado / " prefix before "77-2". Sorting by the text puts digits
    // first, then I, then P.
    EXPECT_EQ(query("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1").rows,
              (std::vector<std::vector<Value>>{{"77-1"}, {"ICMS Antecipado / 77-2"}, {"PROV-3"}}));
}

TEST_F(Faturar, TraderInvoicesOfAutomaticDistributionTakeTheirTitleNumbers) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1, DISTRIBUICAO_ZAZADARI = 'A'");
    lista(1, {101});
    exec("UPDATE KALDO_VEN.ROMANEIO SET DISTRIBUIR = 'C'");
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI (ID_DISTRIBUICAO_ZAZADARI, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE) "
         "VALUES (1, 101, 20)");
    exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM (ID_DISTRIBUICAO_ZAZADARI_ITEM, ID_DISTRIBUICAO_ZAZADARI, "
         "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO_ZAZADARI) VALUES (1, 1, 1, 2, 20)");
    // The main routine makes no invoice here and just marks the order billed, so every invoice and
    // title seen at the end comes from GERA_NOTA_ZAZADARI.
    substitui(mem.session(), "KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO", {"UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F'"});
    substitui(mem.session(), "KALDO_VEN.PKG_NOTA_SAIDA.GERA_NOTA_ZAZADARI",
              {"INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
               "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (901, 78, 101, 1, 'G', 1)",
               "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR) "
               "VALUES (1, 'T-1', 40)",
               "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) "
               "VALUES (101, 1)",
               "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO) VALUES (1, 'COM-3')",
               "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO) VALUES (2, 'ZZ')",
               "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_PAGAR VALUES (901, 1)",
               "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_PAGAR VALUES (901, 2)"});
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();
    EXPECT_TRUE(f.distribuido);
    EXPECT_EQ(query("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER").rows[0][0], Value("78-1"));
    // The invoice number 78 goes in before an existing suffix, so "COM-3" becomes "COM78-3". "ZZ"
    // has no hyphen, so it receives both the number and a suffix: "ZZ78-2". The receivable above
    // is linked by order alone, yet still takes "78-1".
    EXPECT_EQ(query("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR ORDER BY SEQUENCIAL_TITULO_PAGAR").rows,
              (std::vector<std::vector<Value>>{{"COM78-3"}, {"ZZ78-2"}}));
}

TEST_F(Faturar, BillingFilesOfBilledOrdersWithoutARoutineAreReportedAndBillingGoesOn) {
    lista(1, {101, 102});
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 102");
    exec("INSERT INTO KALDO_VEN.ARQUIVO_FATURAMENTO (ID_ARQUIVO_FATURAMENTO, COMANDO) VALUES (1, 'ex_exporta_pedido')");
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_ARQUIVO_FATURAMENTO = 1");
    auto& f = abre();
    marca(f, 1);
    ui.answerWhen("Confirma a geração do Faturamento ?", ui::Result_Yes, 1);
    f.b_faturar->click();
    auto textos = ui.messageTexts();
    // Counted instead of searched for, since mostrou() could not tell one report from several. The
    // export failure must be told once and must not stop the approved order 101 from being billed.
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "Não foi possível gerar os arquivos de Exportação de Pedido!"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 1);   // the approved order only
}

// Retained ICMS-ST the purchases do not cover: going on writes the audit entry, which stands
// before the billing asks its question; declining the billing keeps it.
TEST_F(Faturar, TheRetainedIcmsAuditEntryStandsBeforeTheBillingAsks) {
    lista(1, {101});
    // The audit entry is expected even with this setting at 0, so it does not depend on it.
    exec("UPDATE KALDO.CONFIG_KALDO SET ATIVA_LOG_AUDITORIA = 0");
    // These rows form the chain that raises the question: product 1 belongs to ICMS group 5, whose
    // item applies to destination 3, the region given here to SP, the state of client 20. That
    // item carries CALCULA_ICMSST_RETIDO_ANT = 1. If one link is missing the first scripted answer
    // stays unused and scriptDone() fails.
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('SP', 3)");
    exec("UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 5 WHERE SEQUENCIAL_PRODUTO = 1");
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, CALCULA_ICMSST_RETIDO_ANT) VALUES (1, 5, 3, 1, '060', 1)");
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("ICMS-ST Retido Anteriormente", ui::Result_Yes);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_No);
    f.b_faturar->click();
    EXPECT_TRUE(ui.scriptDone());
    // No change is waiting for a commit once the billing has been declined, so the entry counted
    // next is already permanent and a later rollback could not remove it.
    EXPECT_FALSE(mem.connection().changesHeld());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO.LOG_KALDO WHERE FORM = 'F_Faturamento'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
}
