// The host's check after each step of its walks, on both engines: a step that leaves the
// windows' session in a transaction is told by its name (on the server with the tables it
// writes), a clerk's action that does is told once, and what a step wrote is read back from
// another session only once it is committed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/Conferencia.h"
#include "platform/data/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;

namespace {

class ConferenciaDoHost : public StandInTest {};

bool contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

} // namespace

TEST_P(ConferenciaDoHost, AStepThatLeavesATransactionOpenIsToldByItsName) {
    std::vector<std::string> ditos;
    data::Connection& janelas = db->conn();
    host::Conferencia conferencia(db->address(), janelas, [&](const std::string& t) { ditos.push_back(t); });
    EXPECT_TRUE(conferencia.semTransacaoAberta("estrada, nada gravado"));

    db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SITUACAO) VALUES (7, 'A')");
    // a clerk's action that leaves it: told once, with what it was made on
    ui::testing::ScriptedDriver ui;
    ui::Form janela;
    auto* botao = janela.create<ui::Button>("btnConcluir", &janela, "Concluir");
    janela.show();
    botao->userClick();
    botao->userClick();
    ASSERT_EQ(ditos.size(), 1u);
    EXPECT_EQ(ditos[0].rfind("\"btnConcluir\" em ", 0), 0u) << ditos[0];
    // a step of the road: told by its name
    EXPECT_FALSE(conferencia.semTransacaoAberta("estrada, expedição"));
    ASSERT_EQ(ditos.size(), 2u);
    EXPECT_EQ(ditos[1].rfind("estrada, expedição deixou uma transação aberta: ", 0), 0u) << ditos[1];
    if (postgres()) { EXPECT_TRUE(contem(ditos[1], "\"idle in transaction\" gravando em kaldo_ven.pedido")) << ditos[1]; }
    EXPECT_FALSE(conferencia.leu("estrada, expedição", "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO", "o pedido expedido"));
    ASSERT_EQ(ditos.size(), 3u);
    EXPECT_EQ(ditos[2], "estrada, expedição: outra sessão da base não lê o pedido expedido (não foi gravado)");

    janelas.commit();
    EXPECT_TRUE(conferencia.semTransacaoAberta("estrada, depois do commit"));
    EXPECT_TRUE(conferencia.leu("estrada, expedição", "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO", "o pedido expedido"));
    EXPECT_EQ(ditos.size(), 3u);
}

// The windows' other sessions (the e-document service's own) are checked as the main one is.
TEST_P(ConferenciaDoHost, AnotherSessionOfTheWindowsIsCheckedToo) {
    std::vector<std::string> ditos;
    host::Conferencia conferencia(db->address(), db->conn(), [&](const std::string& t) { ditos.push_back(t); });
    data::Database servico("EdocNFSe");
    servico.attach(db->another());
    servico.execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SITUACAO) VALUES (9, 'A')");
    EXPECT_FALSE(conferencia.semTransacaoAberta("estrada, chave da NFS-e"));
    ASSERT_EQ(ditos.size(), 1u);
    EXPECT_TRUE(contem(ditos[0], "a sessão \"EdocNFSe\" das janelas tem uma alteração sem commit nem rollback")) << ditos[0];
    servico.commit();
    EXPECT_TRUE(conferencia.semTransacaoAberta("estrada, depois do commit"));
}

// Another workstation writing for a moment while the check runs is not the host's open work.
TEST_P(ConferenciaDoHost, AnotherWorkstationsShortWriteIsNotTheHostsOpenTransaction) {
    std::vector<std::string> ditos;
    host::Conferencia conferencia(db->address(), db->conn(), [&](const std::string& t) { ditos.push_back(t); });
    auto outra = db->another();
    data::Params p;
    outra->execute("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SITUACAO) VALUES (8, 'A')", p);
    std::thread estacao([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        outra->commit();
    });
    EXPECT_TRUE(conferencia.semTransacaoAberta("estrada, outra estação gravando"));
    estacao.join();
    EXPECT_EQ(ditos, std::vector<std::string>{});
}

BRENVO_BOTH_ENGINES(ConferenciaDoHost);
