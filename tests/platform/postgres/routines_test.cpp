// The stand-in's package routines on both engines: on the server they run inside it (the
// brenvo module), so a package function in a SELECT list or WHERE clause runs row by row
// there, sees the session's uncommitted rows and keeps the session's package state.
#include <gtest/gtest.h>

#include <cmath>

#include "Engines.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"

using namespace engines;
using data::Value;

namespace {

struct Routines : StandInTest {
    void romaneios() {
        for (int r = 1; r <= 3; ++r)
            db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SITUACAO) VALUES (" +
                     std::to_string(r) + ", 1, 'A')");
        int pedido = 0;
        for (int r = 1; r <= 2; ++r)
            for (int k = 0; k < r; ++k) {
                ++pedido;
                db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
                         "SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (" +
                         std::to_string(pedido) + ", " + std::to_string(100 + pedido) + ", 1, " + std::to_string(r) +
                         ", 'A')");
            }
    }
};

} // namespace

TEST_P(Routines, APackageFunctionRunsPerRowInTheSelectListAndTheWhereClause) {
    romaneios();   // uncommitted: the routine sees the session's own rows
    auto r = db->query("SELECT SEQUENCIAL_ROMANEIO, KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO(SEQUENCIAL_ROMANEIO) N "
                       "FROM KALDO_VEN.ROMANEIO WHERE KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO(SEQUENCIAL_ROMANEIO) > 0 "
                       "ORDER BY SEQUENCIAL_ROMANEIO");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.columns.at(1).name, "N");
    EXPECT_EQ(r.rows[0][1], Value(1));
    EXPECT_EQ(r.rows[1][1], Value(2));
    // a number it gives compares and computes as a number
    EXPECT_EQ(db->one("SELECT KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO(2) + 1 FROM DUAL"), Value(3));
    // another session does not see the uncommitted orders
    auto other = db->another();
    data::Params p;
    data::ResultSet o;
    other->execute("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO(SEQUENCIAL_ROMANEIO) > 0",
                   p, &o);
    EXPECT_EQ(o.rows.at(0).at(0), Value(0));
}

TEST_P(Routines, PackageStateBelongsToTheSessionForBlocksAndQueriesAlike) {
    db->exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", params({{"e", Value(7)}}));
    EXPECT_EQ(db->one("SELECT KALDO.PKG_KALDO.GET_EMPRESA FROM DUAL"), Value(7));
    data::Params out = params({{"r", Value()}});
    out["r"].dir = data::ParamDir::Out;
    db->conn().execute("BEGIN :r := KALDO.PKG_KALDO.GET_EMPRESA; END;", out);
    EXPECT_EQ(out["r"].value, Value(7));
    auto other = db->another();
    EXPECT_TRUE(db->sessionOf(*other).get("PKG_KALDO.EMPRESA").isNull());
    EXPECT_EQ(db->session().get("PKG_KALDO.EMPRESA"), Value(7));
}

TEST_P(Routines, OutValuesNestedFunctionsAndSequencesOfARoutine) {
    db->exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, LIMITE_CREDITO) VALUES (101, 'ALFA', 5000)");
    data::Params p = params({{"c", Value(101)}, {"a", Value(0)}});
    p["a"].dir = data::ParamDir::InOut;
    db->conn().execute("BEGIN KALDO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:c, :a, 1); END;", p);
    EXPECT_EQ(p["a"].value, Value(1));
    auto r = db->query("SELECT VALOR_CREDITO_TOTAL, VALOR_DISPONIVEL, OBSERVACAO_ATUALIZACAO "
                       "FROM KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL WHERE CODIGO_CLIENTE = 101");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsFloat(r.rows[0][0]), 5000);
    EXPECT_EQ(data::valueAsFloat(r.rows[0][1]), 5000);
    EXPECT_EQ(r.rows[0][2], Value("ATUALIZADO EM 18/12/2026 10:00"));   // the tests' clock
}

TEST_P(Routines, AnApplicationErrorReachesTheCallerAndTheRoutineLeavesNothing) {
    romaneios();
    db->conn().commit();
    data::Params p = params({{"r", Value(999)}});
    try {
        db->exec("BEGIN KALDO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS(:r); END;", p);
        FAIL() << "no error";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.code(), "ORA-20001");
        EXPECT_NE(std::string(e.what()).find("Importação de rotas não encontrada."), std::string::npos) << e.what();
    }
    // the session goes on, and a routine's error inside a query fails that statement only
    db->exec("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 1");
    EXPECT_NE(db->errorOf("SELECT KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(1, 2, 3, 4) FROM DUAL"), "");
    EXPECT_EQ(db->one("SELECT SITUACAO FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1"), Value("F"));
}

TEST_P(Routines, TheRolePasswordIsCheckedWhereTheRoutinesRun) {
    EXPECT_EQ(db->errorOf("SET ROLE KALDO_USER IDENTIFIED BY \"qualquer\""), "ORA-01979");   // no password yet
    standin::setRolePassword(db->conn(), "Segredo-1");
    EXPECT_EQ(db->errorOf("SET ROLE KALDO_USER IDENTIFIED BY \"Segredo-1\""), "");
    EXPECT_EQ(db->errorOf("SET ROLE KALDO_USER IDENTIFIED BY \"segredo-1\""), "ORA-01979");
    EXPECT_EQ(db->errorOf("SET ROLE OUTRO IDENTIFIED BY \"Segredo-1\""), "ORA-01919");
}

// The open value of a receivable title, with its date or without it (the title window reads it
// again after a complementary boleto with the key alone).
TEST_P(Routines, TheOpenValueOfATitleTakesItsDateOrLeavesItOut) {
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, VALOR_RECEBIDO) VALUES (5, 100, 30)");
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_BAIXA) VALUES (6, 80, SYSDATE)");
    for (const char* call : {"KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER)",
                             "KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER, SYSDATE)",
                             "KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(Sequencial_Titulo_Receber, NULL)"}) {
        auto r = db->query(std::string("SELECT ") + call + " FROM KALDO_FIN.TITULO_RECEBER ORDER BY SEQUENCIAL_TITULO_RECEBER");
        ASSERT_EQ(r.rows.size(), 2u) << call;
        EXPECT_EQ(data::valueAsFloat(r.rows[0][0]), 70) << call;
        EXPECT_EQ(data::valueAsFloat(r.rows[1][0]), 0) << call << ": settled";
    }
    data::Params p = params({{"r", Value()}});
    p["r"].dir = data::ParamDir::Out;
    db->conn().execute("BEGIN :r := KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(5); END;", p);
    EXPECT_EQ(data::valueAsFloat(p["r"].value), 70);
}

// A title's amounts asked inside a statement (the server reads them there, in place of the
// routine's call) are those the routine gives called alone: with the columns of the same
// table, a bind, a text key (which the server leaves to the routine) or arguments left out.
TEST_P(Routines, ATitlesAmountsInsideAStatementAreThoseTheRoutineGives) {
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, "
             "DATA_VENCIMENTO) VALUES (5, 100, 30.5, 2, 1, TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
    const std::pair<const char*, const char*> calls[] = {
        {"VALOR_ATUALIZADO(SEQUENCIAL_TITULO_RECEBER, :d)", "VALOR_ATUALIZADO(5, :d)"},
        {"VALOR_ATUALIZADO(TO_CHAR(SEQUENCIAL_TITULO_RECEBER), :d)", "VALOR_ATUALIZADO(5, :d)"},
        {"VALOR_ATUALIZADO(SEQUENCIAL_TITULO_RECEBER, DATA_VENCIMENTO - 1)", "VALOR_ATUALIZADO(5, :d - 30)"},
        {"VALOR_LIQUIDADO(SEQUENCIAL_TITULO_RECEBER)", "VALOR_LIQUIDADO(5)"},
        {"VALOR_LIQUIDADO(SEQUENCIAL_TITULO_RECEBER + 1, SYSDATE, 2)", "VALOR_LIQUIDADO(6)"},
        {"VALOR_ABERTO(:k)", "VALOR_ABERTO(5)"},
    };
    const Value dia(rtl::DateTime::encode(2026, 12, 31));
    for (auto [inside, alone] : calls) {
        const Value v = db->one(std::string("SELECT KALDO_FIN.PKG_TITULO_RECEBER.") + inside + " FROM KALDO_FIN.TITULO_RECEBER",
                                params({{"d", dia}, {"k", Value(5)}}));
        data::Params p = params({{"r", Value()}, {"d", dia}});
        p["r"].dir = data::ParamDir::Out;
        db->conn().execute(std::string("BEGIN :r := KALDO_FIN.PKG_TITULO_RECEBER.") + alone + "; END;", p);
        EXPECT_EQ(data::valueAsFloat(v), data::valueAsFloat(p["r"].value)) << inside;
    }
    EXPECT_EQ(data::valueAsFloat(db->one("SELECT KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(SEQUENCIAL_TITULO_RECEBER, "
                                         ":d) FROM KALDO_FIN.TITULO_RECEBER",
                                         params({{"d", dia}}))),
              std::round(69.5 * (1 + 0.02 + 0.01 * 30) * 100) / 100);
    EXPECT_EQ(data::valueAsFloat(db->one("SELECT KALDO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(5) FROM DUAL")), 30.5);
}

// A payable title's open, updated and settled amounts, asked inside a statement and called
// alone: its rebate and payments (of the title and through invoices), the fine and daily
// interest past its original due date, the discount still in time, the settlements up to
// the date and a foreign currency's quotation.
TEST_P(Routines, APayableTitlesAmountsInsideAStatementAndAlone) {
    auto dia = [](int d, int m, int a) { return Value(rtl::DateTime::encode(a, m, d)); };
    db->exec("DELETE FROM KALDO.CONFIG_KALDO");
    db->exec("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL) VALUES (1)");
    db->exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, VALOR, ABATIMENTO, MULTA, MORA_DIARIA, "
             "VALOR_JUROS, TAXA_BOLETO, DESCONTO, DATA_VENCIMENTO_ORIGINAL, DATA_DESCONTO) VALUES (1, 100, 5, 2, 0.5, 1, 3, "
             "4, TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('05/01/2027', 'DD/MM/YYYY'))");
    db->exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, VALOR, DATA_BAIXA) VALUES (2, 80, SYSDATE)");
    db->exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_INDICE) VALUES (3, 10, 2)");
    db->exec("INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO, "
             "VALOR_LIQUIDO, DATA) VALUES (1, 1, 20, 19, TO_DATE('10/12/2026 15:00', 'DD/MM/YYYY HH24:MI'))");
    db->exec("INSERT INTO KALDO_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO, "
             "VALOR_LIQUIDO, DATA) VALUES (1, 1, 10, 9.5, TO_DATE('20/12/2026', 'DD/MM/YYYY'))");
    db->exec("INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO, "
             "VALOR_LIQUIDO, VALOR_COTACAO, DATA) VALUES (2, 3, 15, 100, 5, TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
    struct Caso {
        int titulo;
        const char* chamada;   // :d the date, :i the index
        Value data, indice;
        double esperado;
    } casos[] = {
        {1, "VALOR_ABERTO", dia(31, 12, 2026), Value(), 65},   // 100 - 5 - 20 - 10
        {1, "VALOR_ATUALIZADO", dia(31, 12, 2026), Value(), 82},   // 65 + 2 + 30 x 0.5 + 1 + 3 - 4
        {1, "VALOR_ATUALIZADO", dia(1, 12, 2026), Value(), 65},   // on its due date: no fine
        {1, "VALOR_ATUALIZADO", dia(10, 1, 2027), Value(), 91},   // 40 days, the discount gone
        {1, "VALOR_LIQUIDADO", dia(15, 12, 2026), Value(), 19},
        {1, "VALOR_LIQUIDADO", dia(31, 12, 2026), Value(1), 28.5},
        {2, "VALOR_ABERTO", dia(31, 12, 2026), Value(), 0},   // settled
        {2, "VALOR_ATUALIZADO", dia(31, 12, 2026), Value(), 0},
        {3, "VALOR_ABERTO", dia(31, 12, 2026), Value(), 0},   // paid beyond its value
        {3, "VALOR_LIQUIDADO", dia(31, 12, 2026), Value(2), 20},   // 100 at 5 each
        {3, "VALOR_LIQUIDADO", dia(31, 12, 2026), Value(), 100},
        {99, "VALOR_ATUALIZADO", dia(31, 12, 2026), Value(), 0},   // no such title
    };
    for (const auto& c : casos) {
        const std::string fn = std::string("KALDO_FIN.PKG_TITULO_PAGAR.") + c.chamada;
        const std::string onde = std::string(c.chamada) + " of " + std::to_string(c.titulo);
        const bool liquidado = std::string(c.chamada) == "VALOR_LIQUIDADO";
        data::Params p = params({{"k", Value(c.titulo)}, {"d", c.data}});
        if (liquidado) p["i"].value = c.indice;
        const std::string dentro = liquidado ? "(T.SEQUENCIAL_TITULO_PAGAR, :d, :i)" : "(T.SEQUENCIAL_TITULO_PAGAR, :d)";
        if (c.titulo != 99) {
            EXPECT_EQ(data::valueAsFloat(db->one("SELECT " + fn + dentro +
                                                     " FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :k",
                                                 p)),
                      c.esperado)
                << onde << " inside a statement";
        }
        p["r"].dir = data::ParamDir::Out;
        db->conn().execute("BEGIN :r := " + fn + (liquidado ? "(:k, :d, :i)" : "(:k, :d)") + "; END;", p);
        EXPECT_EQ(data::valueAsFloat(p["r"].value), c.esperado) << onde << " alone";
    }
    // what was paid, gross and net, over the title's settlements and those through invoices
    EXPECT_EQ(data::valueAsFloat(db->one("SELECT KALDO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(1) FROM DUAL")), 30);
    EXPECT_EQ(data::valueAsFloat(db->one("SELECT KALDO_FIN.VALOR_LIQUIDO_PAGAR(1) FROM DUAL")), 28.5);
    EXPECT_EQ(data::valueAsFloat(db->one("SELECT KALDO_FIN.VALOR_LIQUIDO_PAGAR(99) FROM DUAL")), 0);
}

// An index's quotation on a day, asked inside a statement (with the columns of the calling
// row) and called alone: the latest up to that day, 1 for the national currency, for no index
// and for a day before the index's first quotation.
TEST_P(Routines, AnIndexsQuotationIsItsLatestUpToTheDay) {
    db->exec("DELETE FROM KALDO.CONFIG_KALDO");
    db->exec("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL) VALUES (1)");
    for (const char* c : {"(2, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 5)", "(2, TO_DATE('20/12/2026', 'DD/MM/YYYY'), 5.5)",
                          "(1, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 9)"})
        db->exec(std::string("INSERT INTO KALDO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES ") + c);
    struct Caso {
        Value indice;
        int dia;   // of December 2026
        double esperado;
    } casos[] = {{Value(2), 10, 5}, {Value(2), 20, 5.5}, {Value(2), 31, 5.5}, {Value(2), 0, 1},
                 {Value(1), 10, 1}, {Value(), 10, 1},   {Value(3), 10, 1}};
    db->exec("CREATE TABLE KALDO_FIN.T_INDICE (CODIGO_INDICE NUMBER(5), DATA DATE)");
    for (const auto& c : casos) {
        const Value data(c.dia ? rtl::DateTime::encode(2026, 12, c.dia) : rtl::DateTime::encode(2026, 11, 30));
        const std::string onde = "index " + data::valueAsString(c.indice) + " on " + std::to_string(c.dia);
        db->exec("DELETE FROM KALDO_FIN.T_INDICE");
        db->exec("INSERT INTO KALDO_FIN.T_INDICE (CODIGO_INDICE, DATA) VALUES (:i, :d)", params({{"i", c.indice}, {"d", data}}));
        EXPECT_EQ(data::valueAsFloat(db->one("SELECT KALDO_FIN.VALOR_INDICE(CODIGO_INDICE, DATA) FROM KALDO_FIN.T_INDICE")),
                  c.esperado)
            << onde << " inside a statement";
        data::Params p = params({{"r", Value()}, {"i", c.indice}, {"d", data}});
        p["r"].dir = data::ParamDir::Out;
        db->conn().execute("BEGIN :r := KALDO_FIN.VALOR_INDICE(:i, :d); END;", p);
        EXPECT_EQ(data::valueAsFloat(p["r"].value), c.esperado) << onde << " alone";
    }
}

// A clerk enables the role with its password and learns whether it has one, but on a server
// never reads or changes the hashes: only the installation's owner does.
TEST_P(Routines, AClerkChecksTheRoleButNeverReadsItsHash) {
    standin::createUser(db->conn(), "MARIA", "Caixa-1", 200);
    auto maria = db->login("MARIA", "Caixa-1");
    EXPECT_FALSE(standin::hasRolePassword(*maria));
    standin::setRolePassword(db->conn(), "Segredo-1");
    EXPECT_TRUE(standin::hasRolePassword(*maria));
    EXPECT_EQ(errorOf(*maria, "SET ROLE KALDO_USER IDENTIFIED BY \"Segredo-1\""), "");
    EXPECT_EQ(errorOf(*maria, "SET ROLE KALDO_USER IDENTIFIED BY \"segredo-1\""), "ORA-01979");
    if (!postgres()) return;   // one file: whoever opens it reads it
    for (const char* sql : {"SELECT PASSWORD_HASH FROM STANDIN_ROLE", "SELECT PASSWORD_HASH FROM PUBLIC.STANDIN_ROLE",
                            "SELECT COUNT(*) FROM STANDIN_USER", "DELETE FROM STANDIN_ROLE"})
        EXPECT_EQ(errorOf(*maria, sql), "ORA-01031") << sql;
    // nor through the owner's entry with another routine
    EXPECT_EQ(errorOf(*maria, "SELECT brenvo.call_as_owner('KALDO.PKG_KALDO.GET_EMPRESA', NULL) FROM DUAL"), "ORA-01031");
    EXPECT_EQ(errorOf(*maria, "SET ROLE KALDO_USER IDENTIFIED BY \"Segredo-1\""), "") << "still usable afterwards";
}

// A lookup in the select list (the order list's client names): each row gets the name of its
// own client and company, however often they repeat, and the next statement sees a change.
TEST_P(Routines, ALookupGivesEachRowItsOwnArgumentsResultAndTheNextStatementSeesAChange) {
    db->exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, TIPO_NOME_CLIENTE) VALUES (2, 'R')");
    for (int c = 1; c <= 3; ++c)
        db->exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA) VALUES (" + std::to_string(c) +
                 ", 'RAZAO " + std::to_string(c) + "', 'FANTASIA " + std::to_string(c) + "')");
    const std::vector<std::pair<int, int>> pedidos = {{1, 1}, {2, 1}, {1, 1}, {1, 2}, {3, 1}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < pedidos.size(); ++i)
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE) VALUES (" +
                 std::to_string(i + 1) + ", " + std::to_string(pedidos[i].second) + ", " +
                 (pedidos[i].first ? std::to_string(pedidos[i].first) : "NULL") + ")");
    const std::string sql = "SELECT KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(CODIGO_CLIENTE, CODIGO_EMPRESA) "
                            "FROM KALDO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO";
    auto nomes = [&] {
        std::vector<Value> out;
        for (const auto& row : db->query(sql).rows) out.push_back(row.at(0));
        return out;
    };
    EXPECT_EQ(nomes(), (std::vector<Value>{Value("FANTASIA 1"), Value("FANTASIA 2"), Value("FANTASIA 1"), Value("RAZAO 1"),
                                           Value("FANTASIA 3"), Value("FANTASIA 1"), Value()}));
    db->exec("UPDATE KALDO_FIN.CLIENTE SET NOME_FANTAZIA = NULL WHERE CODIGO_CLIENTE = 1");   // uncommitted
    EXPECT_EQ(nomes(), (std::vector<Value>{Value("RAZAO 1"), Value("FANTASIA 2"), Value("RAZAO 1"), Value("RAZAO 1"),
                                           Value("FANTASIA 3"), Value("RAZAO 1"), Value()}));
    if (!postgres()) return;
    // the server's function of a lookup is STABLE; one that may write is not
    auto volatility = [&](const char* fn) {
        return db->one(std::string("SELECT PROVOLATILE FROM PG_CATALOG.PG_PROC WHERE PRONAME = '") + fn + "'");
    };
    EXPECT_EQ(volatility("PKG_CLIENTE.RETORNA_NOME_CLIENTE"), Value("s"));
    EXPECT_EQ(volatility("QUANTIDADE_PEDIDOS_ROMANEIO"), Value("v"));
}

// On the server a search's own plan setting holds again after the routines of its rows,
// those that run statements (set aside to the server's choice while they run) and those that
// only calculate; the rows get their values either way.
TEST_P(Routines, ASearchKeepsItsPlanSettingAcrossTheRoutinesOfItsRows) {
    if (!postgres()) return;
    db->exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA) VALUES (1, 'RAZAO 1', 'FANTASIA 1')");
    for (int p = 1; p <= 3; ++p)
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE) VALUES (" +
                 std::to_string(p) + ", 1, 1)");
    const std::string rotinas = "SELECT KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(CODIGO_CLIENTE, CODIGO_EMPRESA),"
                                " KALDO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(1, 1, SEQUENCIAL_PEDIDO),"
                                " current_setting('plan_cache_mode') FROM KALDO_VEN.PEDIDO WHERE ";
    for (auto [cond, expected] : {std::pair{"CODIGO_EMPRESA = :n", "force_generic_plan"},
                                  std::pair{"SEQUENCIAL_PEDIDO >= :n", "force_custom_plan"}}) {
        data::Params p;
        p["n"].value = Value(1);
        auto r = db->query(rotinas + cond + " ORDER BY SEQUENCIAL_PEDIDO", p);
        ASSERT_EQ(r.rows.size(), 3u) << cond;
        for (size_t i = 0; i < r.rows.size(); ++i) {
            EXPECT_EQ(r.rows[i][0], Value("FANTASIA 1")) << cond;
            EXPECT_EQ(data::valueAsInteger(r.rows[i][1]), long(i + 1)) << cond;
            EXPECT_EQ(r.rows[i][2], Value(expected)) << cond;
        }
    }
}

// A billing that meets an order another workstation holds is refused with the lock's own
// code (ORA-00054, which a retry keys on), named after its load list, and leaves nothing.
TEST_P(Routines, ABillingThatMeetsAnotherWorkstationsRowsKeepsTheLockCode) {
    for (const char* sql : {
             "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO', 'SP')",
             "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, ESPECIE) VALUES (1, '2', 'NFE')",
             "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (20, 'MERCADO BOM', 'SP')",
             "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ALIQUOTA_IPI) VALUES (1, '100', 0)",
             "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO) VALUES (1, 1, 'ABC1234')",
             "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, CODIGO_CLIENTE, "
             "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (10, 1, 1, 'A', 20, 1)",
             "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (100, 10, 1, 4, 41, 'K', 20)",
         })
        db->exec(sql);
    db->conn().commit();
    LockWait wait(300);
    auto holder = db->another(), clerk = db->another();
    data::Params none;
    holder->execute("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 10", none);
    std::string code, text;
    try {
        clerk->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;", none);
    } catch (const data::DatabaseError& e) {
        code = e.code();
        text = e.what();
    }
    EXPECT_EQ(code, "ORA-00054") << text;
    EXPECT_EQ(text.rfind("ORA-00054: Erro ao faturar o romaneio 1: ", 0), 0u) << text;
    clerk->rollback();
    holder->rollback();
    EXPECT_EQ(data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA")), 0);
    // with the order free, the same clerk bills it
    EXPECT_EQ(errorOf(*clerk, "BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;"), "");
    clerk->commit();
    EXPECT_EQ(data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA")), 1);
}

// A title's substitute or complementary title is generated once: a second generation on the same
// title (a window opened before the first, a second workstation) is refused, and so is one on a
// title with nothing open (settled meanwhile); neither writes anything.
TEST_P(Routines, ATitleIsConvertedOnceAndNeverIntoATitleOfNothing) {
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
             "CODIGO_EMPRESA, DATA_VENCIMENTO) VALUES (5, '50-1', 800, 10, 1, TRUNC(SYSDATE) + 5)");
    db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, VALOR_RECEBIDO, "
             "DATA_BAIXA, CODIGO_CLIENTE, CODIGO_EMPRESA, DATA_VENCIMENTO) VALUES (6, '60-1', 300, 300, SYSDATE, 10, 1, "
             "TRUNC(SYSDATE) + 5)");
    db->conn().commit();
    const std::string gera = "BEGIN KALDO_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR(:t, :n, NULL, NULL, 237, 0, "
                             "TRUNC(SYSDATE) + 10, 'S', 'VA'); COMMIT; END;";
    db->exec(gera, params({{"t", Value(5)}, {"n", Value("50-2")}}));
    auto gerados = [&] {
        return data::valueAsInteger(db->one("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER "
                                            "NOT IN (5, 6)"));
    };
    ASSERT_EQ(gerados(), 1);
    const long long novo = data::valueAsInteger(
        db->one("SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER NOT IN (5, 6)"));
    EXPECT_EQ(data::valueAsFloat(db->one("SELECT VALOR FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :k",
                                         params({{"k", Value(novo)}}))),
              800);
    struct Caso {
        long long titulo;
        const char* texto;
    } casos[] = {
        {5, "já foi convertido na chave"},
        {6, "não tem valor em aberto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        try {
            db->exec(gera, params({{"t", Value(c.titulo)}, {"n", Value("X-2")}}));
            ADD_FAILURE() << "generated again";
        } catch (const data::DatabaseError& e) {
            EXPECT_EQ(e.code(), "ORA-20001");
            EXPECT_NE(std::string(e.what()).find(c.texto), std::string::npos) << e.what();
        }
        db->conn().rollback();
        EXPECT_EQ(gerados(), 1);
    }
}

BRENVO_BOTH_ENGINES(Routines);
