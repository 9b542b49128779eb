// Document numbers issued once whatever the concurrency: eight clerks, each in its own session,
// numbering the first documents of a new series at the same moment; and the fiscal numbers'
// unique keys.
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <mutex>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "Engines.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/postgres/Postgres.h"

using namespace engines;
using data::Value;

namespace {

const int kBalconistas = 8;

struct Numeracao : StandInTest {
    void SetUp() override {
        StandInTest::SetUp();
        if (!db) return;
        cadastraFaturamento(*db);
        db->conn().commit();
    }

    // Load list `romaneio` of company 1 with the approved orders `pedidos`, one item each (its
    // key the order's), ready to bill.
    void listaComPedidos(int romaneio, const std::vector<int>& pedidos) {
        db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO) VALUES (:r, 1, 'ABC1234')",
                 params({{"r", romaneio}}));
        for (int p : pedidos) {
            db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                     "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (:p, 1, :r, 'A', 20, 1, 30)",
                     params({{"p", p}, {"r", romaneio}}));
            db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                     "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:p, :p, 1, 40, 400, 'K', 20)",
                     params({{"p", p}}));
        }
    }

    // The install over this database is refused naming the repeated rows (text), and leaves
    // no transaction of its own.
    void installIsRefusedNaming(const std::string& text, const char* why) {
        try {
            standin::install(db->conn());
            ADD_FAILURE() << why;
        } catch (const data::DatabaseError& e) {
            EXPECT_EQ(e.code(), "ORA-01452");
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
        db->conn().rollback();
    }

    // Each clerk in a session of its own, all starting together: `vez`(session, clerk, turn)
    // runs `vezes` times per clerk, each turn one transaction that commits, taken again when
    // the lock wait gives up (ORA-00054). The errors of the turns that failed otherwise.
    std::vector<std::string> aoMesmoTempo(int vezes, const std::function<void(data::Connection&, int, int)>& vez) {
        std::vector<std::unique_ptr<data::Connection>> sessoes;
        for (int k = 0; k < kBalconistas; ++k) sessoes.push_back(db->another());
        std::latch largada(kBalconistas);
        std::mutex m;
        std::vector<std::string> erros;
        std::vector<std::thread> balconistas;
        for (int k = 0; k < kBalconistas; ++k)
            balconistas.emplace_back([&, k] {
                data::Connection& c = *sessoes[size_t(k)];
                largada.arrive_and_wait();
                for (int v = 0; v < vezes; ++v)
                    for (;;) {
                        try {
                            vez(c, k, v);
                            c.commit();
                            break;
                        } catch (const data::DatabaseError& e) {
                            try {
                                c.rollback();
                            } catch (const data::DatabaseError&) {
                            }
                            if (e.code() == "ORA-00054") continue;
                            std::lock_guard<std::mutex> g(m);
                            erros.push_back(e.what());
                            break;
                        }
                    }
            });
        for (auto& t : balconistas) t.join();
        return erros;
    }

    static Value um(data::Connection& c, const std::string& sql, data::Params p = {}) {
        data::ResultSet r;
        c.execute(sql, p, &r);
        return r.rows.empty() ? Value() : r.rows.at(0).at(0);
    }
    long long contagem(const std::string& sql) { return data::valueAsInteger(db->one(sql)); }

    // The numbers of a column, in order.
    std::vector<long long> numeros(const std::string& sql) {
        std::vector<long long> out;
        for (const auto& r : db->query(sql).rows) out.push_back(data::valueAsInteger(r.at(0)));
        return out;
    }
    static std::vector<long long> deUmA(long long n) {
        std::vector<long long> out;
        for (long long i = 1; i <= n; ++i) out.push_back(i);
        return out;
    }
};

} // namespace

// Eight clerks bill the first lists of the series at once: sixteen invoices, sixteen numbers.
TEST_P(Numeracao, EightClerksBillingAtOnceGetEveryNumberOnceFromOneCounter) {
    for (int r = 1; r <= kBalconistas; ++r) listaComPedidos(r, {r * 10, r * 10 + 1});
    db->conn().commit();
    auto erros = aoMesmoTempo(1, [](data::Connection& c, int k, int) {
        data::Params p = params({{"r", k + 1}});
        c.execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", p);
    });
    EXPECT_EQ(erros, std::vector<std::string>{});
    EXPECT_EQ(numeros("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SERIE = '7' ORDER BY 1"), deUmA(2 * kBalconistas));
    EXPECT_EQ(numeros("SELECT ULTIMO_NUMERO FROM KALDO_MAT.NUMERACAO_NOTA_SAIDA WHERE CODIGO_EMPRESA = 1 AND SERIE = '7'"),
              std::vector<long long>{2 * kBalconistas})
        << "one counter row for the series";
}

// Eight clerks bill the same list at once (a list ticked on several workstations): it is billed
// once, the others are told it was billed, and no number is spent on them.
TEST_P(Numeracao, EightClerksBillingOneListAtOnceBillItOnce) {
    listaComPedidos(1, {10, 11});
    db->conn().commit();
    auto erros = aoMesmoTempo(1, [](data::Connection& c, int, int) {
        data::Params p;
        c.execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;", p);
    });
    ASSERT_EQ(erros.size(), size_t(kBalconistas - 1));
    for (const std::string& e : erros)
        EXPECT_TRUE(e.find("ORA-20003") != std::string::npos || e.find("ORA-20006") != std::string::npos) << e;
    EXPECT_EQ(numeros("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY 1"), deUmA(2));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 2);
    EXPECT_EQ(numeros("SELECT ULTIMO_NUMERO FROM KALDO_MAT.NUMERACAO_NOTA_SAIDA"), std::vector<long long>{2});
}

// A list of more invoices, and an invoice of more items, than one statement writes: numbered in
// the order billed, each number in its NF-e and access key and in its title, each title tied to
// its order, every item in its invoice and its NF-e in order.
TEST_P(Numeracao, AListOfMoreInvoicesAndItemsThanOneStatementTakesIsWrittenWholeAndInOrder) {
    const int pedidos = 40, itens = 35;
    db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO) VALUES (1, 1, 'ABC1234')");
    for (int p = 1; p <= pedidos; ++p) {
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                 "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ORDEM_CARREGAMENTO) "
                 "VALUES (:p, 1, 1, 'A', 20, 1, 30, :p)",
                 params({{"p", p}}));
        for (int i = 1; i <= (p == 1 ? itens : 1); ++i)
            db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                     "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) "
                     "VALUES (:i, :p, 1, 40, :peso, 'K', 20)",
                     params({{"i", p * 100 + i}, {"p", p}, {"peso", 400 + i}}));
    }
    db->conn().commit();
    auto clerk = db->another();
    data::Params p;
    clerk->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;", p);
    clerk->commit();

    EXPECT_EQ(numeros("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_PEDIDO"), deUmA(pedidos));
    for (const auto& r : db->query("SELECT N.NOTA_SAIDA, F.NUMERO_DOCUMENTO, F.CHAVE_ACESSO FROM KALDO_MAT.NOTA_SAIDA N "
                                   "JOIN KALDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL")
                             .rows) {
        const std::string numero = data::valueAsString(r.at(0)), chave = data::valueAsString(r.at(2));
        EXPECT_EQ(data::valueAsString(r.at(1)), numero);
        ASSERT_EQ(chave.size(), size_t(44)) << chave;
        EXPECT_EQ(std::stoll(chave.substr(25, 9)), std::stoll(numero)) << chave;
    }
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL"), pedidos);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_MAT.NOTA_SAIDA N "
                       "ON N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA "
                       "WHERE T.NUMERO_TITULO = TO_CHAR(N.NOTA_SAIDA) || '-1'"),
              pedidos);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R JOIN KALDO_MAT.NOTA_SAIDA N "
                       "ON N.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA AND N.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO "
                       "JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
                       "AND T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA"),
              pedidos);
    // the first order's items, in their order: the weights 401.. in the invoice, 1.. in the NF-e
    std::vector<long long> pesos;
    for (const auto& r : db->query("SELECT I.PESO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I JOIN KALDO_MAT.NOTA_SAIDA N "
                                   "ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE N.SEQUENCIAL_PEDIDO = 1 "
                                   "ORDER BY I.ID_ITEM_SAIDA_PRODUTO")
                             .rows)
        pesos.push_back(data::valueAsInteger(r.at(0)) - 400);
    EXPECT_EQ(pesos, deUmA(itens));
    EXPECT_EQ(numeros("SELECT I.NUMERO_ITEM FROM KALDO_NFE.ITEM_NOTA I JOIN KALDO_MAT.NOTA_SAIDA N "
                      "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.SEQUENCIAL_PEDIDO = 1 ORDER BY I.ID_ITEM_NOTA"),
              deUmA(itens));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_NFE.ITEM_NOTA"), itens + pedidos - 1);
}

// A new database's billing day on the server: the invoices' items are empty when the clerk's
// session plans its statements and fill as it bills; once they have grown, the billing reads
// them by their index, not the whole table again at each invoice.
TEST_P(Numeracao, ADaysBillingReadsTheInvoicesItemsByIndexOnceTheyHaveGrown) {
    if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's plans";
    const int listas = 50, pedidos = 20;
    for (int r = 1; r <= listas; ++r) {
        std::vector<int> doRomaneio;
        for (int k = 0; k < pedidos; ++k) doRomaneio.push_back(r * 100 + k);
        listaComPedidos(r, doRomaneio);
    }
    db->conn().commit();
    postgres::analyze(db->conn());   // the day starts with the invoices' tables empty
    auto clerk = db->another();
    auto fatura = [&](int de, int ate) {
        for (int r = de; r <= ate; ++r) {
            data::Params p = params({{"r", r}});
            clerk->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", p);
            clerk->commit();
        }
        postgres::serverCommand(*clerk, "SELECT pg_catalog.pg_stat_force_next_flush()");
        clerk->commit();
    };
    auto varreduras = [&] {
        postgres::serverCommand(db->conn(), "SELECT pg_catalog.pg_stat_clear_snapshot()");
        auto r = postgres::serverCommand(db->conn(), "SELECT seq_scan FROM pg_catalog.pg_stat_user_tables "
                                                     "WHERE schemaname = 'kaldo_ven' AND relname = 'item_saida_produto'");
        db->conn().commit();
        return r.empty() || !r[0] ? -1LL : std::stoll(*r[0]);
    };
    fatura(1, listas - 5);
    const long long antes = varreduras();
    fatura(listas - 4, listas);
    EXPECT_EQ(varreduras(), antes) << "the last lists' invoices read their items by index";
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO"), listas * pedidos);
}

// The numbers the windows take from the database, each written into its document in the same
// transaction: three each, at once.
TEST_P(Numeracao, EightClerksTakingNFeAndCTeNumbersAtOnceGetEachOnce) {
    struct Caso {
        const char* nome;
        const char* numero;      // the number taken
        const char* documento;   // the document written with it (:k its key, :n the number)
        const char* numeros;     // the documents' numbers
        const char* contador;    // the counter's rows
    } casos[] = {
        {"NF-e", "SELECT KALDO_MAT.GERAR_NUMERO_NFE(1, 'NS') FROM DUAL",
         "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE) "
         "VALUES (:k, :n, 1, 'NFE', '7')",
         "SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY 1",
         "SELECT ULTIMO_NUMERO FROM KALDO_MAT.NUMERACAO_NOTA_SAIDA WHERE CODIGO_EMPRESA = 1"},
        {"CT-e", "SELECT KALDO_MAT.GERAR_NUMERO_CTE(1) FROM DUAL",
         "INSERT INTO KALDO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SERIE) VALUES (:k, 1, :n, '1')",
         "SELECT NUMERO_CTRC FROM KALDO_PEC.FRETE_CTRC ORDER BY 1",
         "SELECT ULTIMO_NUMERO FROM KALDO_PEC.NUMERACAO_CTRC WHERE CODIGO_EMPRESA = 1"},
    };
    const int vezes = 3;
    for (const Caso& caso : casos) {
        auto erros = aoMesmoTempo(vezes, [&](data::Connection& c, int k, int v) {
            Value n = um(c, caso.numero);
            data::Params p = params({{"k", k * 100 + v}, {"n", n}});
            c.execute(caso.documento, p);
        });
        EXPECT_EQ(erros, std::vector<std::string>{}) << caso.nome;
        EXPECT_EQ(numeros(caso.numeros), deUmA(kBalconistas * vezes)) << caso.nome;
        try {
            EXPECT_EQ(numeros(caso.contador), std::vector<long long>{kBalconistas * vezes}) << caso.nome;
        } catch (const data::DatabaseError& e) {
            ADD_FAILURE() << caso.nome << ": " << e.what();
        }
    }
}

// Eight clerks make the manifests of their billed lists at once.
TEST_P(Numeracao, EightClerksManifestingTheirListsAtOnceGetEveryNumberOnce) {
    for (int r = 1; r <= kBalconistas; ++r) {
        db->exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, NOME_MOTORISTA) "
                 "VALUES (:r, 1, 'ABC1234', 'JOAO')",
                 params({{"r", r}}));
        db->exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, DEST_CODIGO_MUNICIPIO) VALUES (:r, 'A', '3550308')",
                 params({{"r", r}}));
        db->exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                 "ID_NOTA_FISCAL) VALUES (:r, :r, 1, :r, :r)",
                 params({{"r", r}}));
    }
    db->conn().commit();
    auto erros = aoMesmoTempo(1, [](data::Connection& c, int k, int) {
        data::Params p = params({{"r", k + 1}});
        c.execute("BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:r, 1); END;", p);
    });
    EXPECT_EQ(erros, std::vector<std::string>{});
    EXPECT_EQ(numeros("SELECT NUMERO_MDFE FROM KALDO_FIS.MDFE ORDER BY 1"), deUmA(kBalconistas));
    EXPECT_EQ(contagem("SELECT COUNT(DISTINCT SEQUENCIAL_ROMANEIO) FROM KALDO_FIS.MDFE"), kBalconistas);
    try {
        EXPECT_EQ(numeros("SELECT ULTIMO_NUMERO FROM KALDO_FIS.NUMERACAO_MDFE WHERE CODIGO_EMPRESA = 1"),
                  std::vector<long long>{kBalconistas});
    } catch (const data::DatabaseError& e) {
        ADD_FAILURE() << e.what();
    }
}

// The bank's boleto numbering: the bank's row is the counter.
TEST_P(Numeracao, EightClerksNumberingBoletosOfOneBankAtOnceGetEachNumberOnce) {
    db->exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, TIPO_NUMERACAO_BOLETO, NUMERO_BOLETO) VALUES (341, 'ITAU', 'B', 0)");
    const int vezes = 3;
    for (int t = 0; t < kBalconistas * vezes; ++t)
        db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR) VALUES (:t, 341, 10)",
                 params({{"t", 1000 + t}}));
    db->conn().commit();
    auto erros = aoMesmoTempo(vezes, [&](data::Connection& c, int k, int v) {
        data::Params p = params({{"t", 1000 + k * vezes + v}});
        c.execute("BEGIN KALDO_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(:t); END;", p);
    });
    EXPECT_EQ(erros, std::vector<std::string>{});
    EXPECT_EQ(numeros("SELECT NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1"), deUmA(kBalconistas * vezes));
    EXPECT_EQ(contagem("SELECT NUMERO_BOLETO FROM KALDO_FIN.BANCO"), kBalconistas * vezes);
}

// An account's boleto numbers run inside its range; a title past the end is refused and the
// number it would have taken is given back.
TEST_P(Numeracao, AnAccountsBoletoNumbersStayInsideItsRange) {
    db->exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, NOSSO_NUMERO_INI, NOSSO_NUMERO_FIM) "
             "VALUES (7, 100, 101)");
    db->exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, TIPO_NUMERACAO_BOLETO, SEQUENCIAL_CONTA_CORRENTE) "
             "VALUES (237, 'BRADESCO', 'C', 7)");
    for (int t = 1; t <= 3; ++t)
        db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO) VALUES (:t, 237)",
                 params({{"t", t}}));
    for (int t = 1; t <= 2; ++t) db->exec("BEGIN KALDO_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(:t); END;", params({{"t", t}}));
    EXPECT_EQ(db->errorOf("BEGIN KALDO_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(3); END;"), "ORA-20001");
    EXPECT_EQ(numeros("SELECT NVL(NUMERO_TITULO_BANCO, 0) FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1"),
              (std::vector<long long>{0, 100, 101}));
    EXPECT_EQ(contagem("SELECT NUMERO_BOLETO FROM KALDO_FIN.CONTA_CORRENTE"), 101);
}

// A fiscal document's number is once in its company's model (species) and series, a cancelled
// document's too; another series, model or company may have it.
TEST_P(Numeracao, AFiscalNumberIsRefusedASecondTimeEvenAfterItsDocumentIsCancelled) {
    struct Caso {
        const char* documento;   // :k the key; :e, :m, :s, :n company, model, series, number
    } casos[] = {
        {"INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, NOTA_SAIDA, SITUACAO) "
         "VALUES (:k, :e, :m, :s, :n, 'C')"},
        {"INSERT INTO KALDO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, MODELO_CODIGO_DOCUMENTO, SERIE, NUMERO_MDFE, SITUACAO_MDFE) "
         "VALUES (:k, :e, :m, :s, :n, 'C')"},
        {"INSERT INTO KALDO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_CTRC, SITUACAO) "
         "VALUES (:k, :e, :m, :s, :n, 'C')"},
        {"INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, MODELO, SERIE, NUMERO_DOCUMENTO, SITUACAO) "
         "VALUES (:k, :e, :m, :s, :n, 'C')"},
        {"INSERT INTO KALDO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_DOCUMENTO, SITUACAO) "
         "VALUES (:k, :e, :m, :s, :n, 'C')"},
        {"INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, ESPECIE, SERIE, NOTA_ENTRADA, "
         "SITUACAO, ORIGEM) VALUES (:k, :e, :m, :s, :n, 'C', 'D')"},
    };
    auto grava = [&](const Caso& c, int k, int empresa, const char* modelo, const char* serie) {
        return db->errorOf(c.documento,
                           params({{"k", k}, {"e", empresa}, {"m", modelo}, {"s", serie}, {"n", 55}}));
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(grava(c, 1, 1, "55", "1"), "") << c.documento;
        EXPECT_EQ(grava(c, 2, 1, "55", "1"), "ORA-00001") << c.documento;
        EXPECT_EQ(grava(c, 3, 1, "55", "2"), "") << "another series: " << c.documento;
        EXPECT_EQ(grava(c, 4, 2, "55", "1"), "") << "another company: " << c.documento;
    }
    EXPECT_EQ(grava(casos[0], 5, 1, "NF", "1"), "") << "an invoice of another species";
    EXPECT_EQ(grava(casos[1], 5, 1, "59", "1"), "") << "a manifest of another model";
    EXPECT_EQ(grava(casos[3], 5, 1, "65", "1"), "") << "an NF-e of another model";
    EXPECT_EQ(db->errorOf("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, ESPECIE, SERIE, "
                          "NOTA_ENTRADA, ORIGEM, CODIGO_FORNECEDOR) VALUES (6, 1, '55', '1', 55, 'M', 3)"),
              "")
        << "a supplier's invoice typed in with the number of one the company issued";
    db->exec("INSERT INTO KALDO_AGR.EMISSAO_RECEITUARIO (ID_EMISSAO_RECEITUARIO, NUMERO_RECEITA) VALUES (1, 55)");
    EXPECT_EQ(db->errorOf("INSERT INTO KALDO_AGR.EMISSAO_RECEITUARIO (ID_EMISSAO_RECEITUARIO, NUMERO_RECEITA) VALUES (2, 55)"),
              "ORA-00001")
        << "a prescription's number";
}

// An invoice's NF-e generated again is made anew under its id: its number stays once, and
// what hangs on the NF-e stays with it.
TEST_P(Numeracao, AnNFeGeneratedAgainKeepsItsIdAndItsNumberOnce) {
    db->exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
             "CODIGO_CLIENTE) VALUES (1, 5, 1, 'NFE', '7', 20)");
    db->exec("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(1, 'A', 0); END;");
    const Value id = db->one("SELECT ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1");
    ASSERT_FALSE(id.isNull());
    db->exec("INSERT INTO KALDO_NFE.NOTA_FISCAL_PAGAMENTO (ID_NOTA_FISCAL_PAGAMENTO, ID_NOTA_FISCAL) VALUES (1, :id)",
             params({{"id", id}}));
    db->exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'E' WHERE ID_NOTA_FISCAL = :id", params({{"id", id}}));
    EXPECT_EQ(db->errorOf("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(1, 'A', 0); END;"), "");
    EXPECT_EQ(numeros("SELECT ID_NOTA_FISCAL FROM KALDO_NFE.NOTA_FISCAL"), std::vector<long long>{data::valueAsInteger(id)});
    EXPECT_EQ(data::valueAsInteger(db->one("SELECT ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA")), data::valueAsInteger(id));
    EXPECT_EQ(data::valueAsString(db->one("SELECT SITUACAO || '/' || NUMERO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL")), "D/5");
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL_PAGAMENTO WHERE ID_NOTA_FISCAL = " +
                       std::to_string(data::valueAsInteger(id))),
              1);
}

// Eight clerks print the prescriptions and make the titles of their invoices at once: each
// prescription number once, every title made.
TEST_P(Numeracao, EightClerksIssuingPrescriptionsAndTitlesAtOnceGetEachOnce) {
    for (const char* sql : {
             "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA) VALUES (1, 'L')",
             "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, "
             "QUANTIDADE_CAIXA) VALUES (2, '200', 1, 'L', 1)",
             "INSERT INTO KALDO_AGR.CULTURA (ID_CULTURA, DESCRICAO) VALUES (1, 'SOJA')",
             "INSERT INTO KALDO_AGR.RECEITUARIO (ID_RECEITUARIO, SEQUENCIAL_PRODUTO, ID_CULTURA) VALUES (1, 2, 1)",
             "INSERT INTO KALDO_AGR.AGRONOMO_ART (ID_AGRONOMO_ART, ID_AGRONOMO, NUMERO_ART, ENCERRADO) VALUES (1, 5, 777, 0)",
             "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (1, 'BOLETO')",
             "INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (2, 30, 60)",
         })
        db->exec(sql);
    for (int k = 1; k <= kBalconistas; ++k) {
        data::Params p = params({{"k", k}});
        db->exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE) VALUES (:k, 1, 20)", p);
        db->exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, ID_CULTURA) "
                 "VALUES (:k, :k, 2, 1)",
                 p);
        db->exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, "
                 "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, VALOR_TOTAL, DATA_EMISSAO) VALUES (:k, :k, 1, 'NFE', '7', :k, 20, 100, "
                 "TRUNC(SYSDATE))",
                 p);
        for (int i = 0; i < 2; ++i)
            db->exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, "
                     "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (:i, :k, 2, 1)",
                     params({{"i", k * 10 + i}, {"k", k}}));
    }
    db->conn().commit();
    auto erros = aoMesmoTempo(1, [](data::Connection& c, int k, int) {
        data::Params p = params({{"n", k + 1}});
        c.execute("BEGIN KALDO_AGR.PKG_EMISSAO_RECEITUARIO.IMPRIME_RECEITUARIO(5, :n); END;", p);
        c.execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.GERA_TITULO(:n, NULL, 1, 30); END;", p);
    });
    EXPECT_EQ(erros, std::vector<std::string>{});
    EXPECT_EQ(numeros("SELECT NUMERO_RECEITA FROM KALDO_AGR.EMISSAO_RECEITUARIO ORDER BY 1"), deUmA(2 * kBalconistas));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 2 * kBalconistas);
    EXPECT_EQ(contagem("SELECT COUNT(DISTINCT SEQUENCIAL_NOTA_SAIDA) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              kBalconistas);
}

// A database of an older stand-in, whose counters and documents had no unique keys, installed
// over: a counter's repeated rows become one; repeated invoice numbers are named, and the keys
// are made once they are corrected.
TEST_P(Numeracao, AnOlderDatabaseGetsItsKeysOrIsToldWhichNumbersRepeat) {
    db->exec("DROP INDEX KALDO_MAT.UK_NUMERACAO_NOTA_SAIDA");
    db->exec("DROP INDEX KALDO_MAT.UK_NOTA_SAIDA_NUMERO");
    for (int ultimo : {4, 9, 6})
        db->exec("INSERT INTO KALDO_MAT.NUMERACAO_NOTA_SAIDA (CODIGO_EMPRESA, SERIE, ULTIMO_NUMERO) VALUES (1, '7', :u)",
                 params({{"u", ultimo}}));
    for (int k : {1, 2, 3})
        db->exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, NOTA_SAIDA) "
                 "VALUES (:k, 1, 'NFE', '7', :n)",
                 params({{"k", k}, {"n", k == 3 ? 9 : 8}}));
    db->conn().commit();
    installIsRefusedNaming("KALDO_MAT.NOTA_SAIDA (CODIGO_EMPRESA, ESPECIE, SERIE, NOTA_SAIDA) não pode ser "
                           "criada porque há números repetidos: CODIGO_EMPRESA 1, ESPECIE NFE, SERIE 7, "
                           "NOTA_SAIDA 8 (2 linhas). Cada documento fiscal tem o seu número",
                           "installed over repeated invoice numbers");
    EXPECT_EQ(numeros("SELECT ULTIMO_NUMERO FROM KALDO_MAT.NUMERACAO_NOTA_SAIDA"), std::vector<long long>{9})
        << "one row, with the last number given";
    db->exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 7 WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    db->conn().commit();
    standin::install(db->conn());
    EXPECT_EQ(db->errorOf("INSERT INTO KALDO_MAT.NUMERACAO_NOTA_SAIDA (CODIGO_EMPRESA, SERIE, ULTIMO_NUMERO) VALUES (1, '7', 1)"),
              "ORA-00001");
    EXPECT_EQ(db->errorOf("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 8 WHERE SEQUENCIAL_NOTA_SAIDA = 2"), "ORA-00001");
    EXPECT_EQ(data::valueAsInteger(db->one("SELECT KALDO_MAT.GERAR_NUMERO_NFE(1, 'NS') FROM DUAL")), 10);
}

// A supplier's document booked twice in a company in an older database is named by its key; the
// same key in another company, and invoices without a key, are not repeats.
TEST_P(Numeracao, AnOlderDatabasesDocumentBookedTwiceIsNamed) {
    db->exec("DROP INDEX KALDO_MAT.UK_NOTA_ENTRADA_CHAVE");
    for (int k : {1, 2, 3, 4, 5})
        db->exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, "
                 "CHAVE_ACESSO_NFE, ORIGEM) VALUES (:k, :e, :k, :c, 'M')",
                 params({{"k", k}, {"e", k == 3 ? 2 : 1}, {"c", k >= 4 ? Value() : Value("3524")}}));
    db->conn().commit();
    installIsRefusedNaming("UK_NOTA_ENTRADA_CHAVE de KALDO_MAT.NOTA_ENTRADA (CODIGO_EMPRESA, "
                           "CHAVE_ACESSO_NFE) não pode ser criada porque há números repetidos: "
                           "CODIGO_EMPRESA 1, CHAVE_ACESSO_NFE 3524 (2 linhas).",
                           "installed over a document booked twice");
    db->exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL WHERE SEQUENCIAL_NOTA_ENTRADA = 2");
    db->conn().commit();
    standin::install(db->conn());
    EXPECT_EQ(db->errorOf("UPDATE KALDO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = '3524' WHERE SEQUENCIAL_NOTA_ENTRADA = 2"),
              "ORA-00001");
}

// The company's own entry invoices repeated in an older database are named by their columns;
// a supplier's invoice with the same number is not one of them.
TEST_P(Numeracao, AnOlderDatabasesRepeatedOwnEntryInvoicesAreNamed) {
    db->exec("DROP INDEX KALDO_MAT.UK_NOTA_ENTRADA_PROPRIA");
    for (int k : {1, 2, 3})
        db->exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, ESPECIE, SERIE, NOTA_ENTRADA, "
                 "ORIGEM) VALUES (:k, 1, 'NFE', '3', 8, :o)",
                 params({{"k", k}, {"o", k == 3 ? "M" : "D"}}));
    db->conn().commit();
    installIsRefusedNaming("UK_NOTA_ENTRADA_PROPRIA de KALDO_MAT.NOTA_ENTRADA (CODIGO_EMPRESA, ESPECIE, "
                           "SERIE, NOTA_ENTRADA) não pode ser criada porque há números repetidos: "
                           "CODIGO_EMPRESA 1, ESPECIE NFE, SERIE 3, NOTA_ENTRADA 8 (2 linhas).",
                           "installed over repeated entry invoice numbers");
    db->exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 9 WHERE SEQUENCIAL_NOTA_ENTRADA = 2");
    db->conn().commit();
    standin::install(db->conn());
    EXPECT_EQ(db->errorOf("UPDATE KALDO_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 8 WHERE SEQUENCIAL_NOTA_ENTRADA = 2"), "ORA-00001");
}

// Rows keyed by sequences, filed by eight clerks at once: each key once. Keys taken as the
// table's largest plus one were given twice on the server, where the clerks do not wait for
// one another's writes.
TEST_P(Numeracao, EightClerksFilingDivergencesAssetsAndEntryInvoicesAtOnceGetEachKeyOnce) {
    for (int k = 1; k <= kBalconistas; ++k) {
        data::Params p = params({{"k", k}});
        db->exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, CODIGO_EMPRESA, CODIGO_BEM_INICIAL) "
                 "VALUES (:k, 1, :k * 100)",
                 p);
        db->exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_DOCUMENTO) "
                 "VALUES (:k, 1, 'CTE', '1', 500 + :k)",
                 p);
        db->exec("INSERT INTO KALDO_FIS.CTE_CARTA_FRETE (SEQUENCIAL_CARTA_FRETE, ID_CTE, TOTAL_SUBCONTRATACAO) "
                 "VALUES (:k, :k, 10)",
                 p);
    }
    db->conn().commit();
    struct Caso {
        const char* nome;
        int vezes;
        const char* chamada;   // :k the clerk, :v the turn
        const char* chaves;    // rows and distinct keys
        long long linhas;
    } casos[] = {
        {"divergências do romaneio", 3,
         "BEGIN KALDO_VEN.PKG_ROMANEIO.VALIDA_ARQUIVO_REMESSA(:k, 999, 0, '1', 1, 1, NULL, 2 + :v, 0, 0, 0, 0, 0, 0); END;",
         "SELECT COUNT(*), COUNT(DISTINCT ID_ROMANEIO_DIVERGENCIA) FROM KALDO_VEN.ROMANEIO_DIVERGENCIA",
         3 * kBalconistas},
        {"bens do item", 1, "BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM(:k, 3 + :v); END;",
         "SELECT COUNT(*), COUNT(DISTINCT ID_BEM) FROM KALDO_FIS.BEM", 3 * kBalconistas},
        {"notas de entrada das cartas de frete", 1,
         "BEGIN KALDO_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE(:k + :v); END;",
         "SELECT COUNT(*), COUNT(DISTINCT SEQUENCIAL_NOTA_ENTRADA) FROM KALDO_MAT.NOTA_ENTRADA", kBalconistas},
    };
    for (const Caso& caso : casos) {
        auto erros = aoMesmoTempo(caso.vezes, [&](data::Connection& c, int k, int v) {
            data::Params p = params({{"k", k + 1}, {"v", v}});
            c.execute(caso.chamada, p);
        });
        EXPECT_EQ(erros, std::vector<std::string>{}) << caso.nome;
        auto r = db->query(caso.chaves);
        EXPECT_EQ(data::valueAsInteger(r.rows.at(0).at(0)), caso.linhas) << caso.nome;
        EXPECT_EQ(data::valueAsInteger(r.rows.at(0).at(1)), caso.linhas) << caso.nome;
    }
}

// Keys an older install gave as the table's largest plus one: installed over, the sequences
// that give them now start past them.
TEST_P(Numeracao, AnOlderDatabasesLargestPlusOneKeysAreNotGivenAgainBySequences) {
    struct Caso {
        const char* sequencia;
        const char* linha;   // a row an older install keyed itself
        long long chave;
    } casos[] = {
        {"KALDO_VEN.SQ_ROMANEIO_DIVERGENCIA",
         "INSERT INTO KALDO_VEN.ROMANEIO_DIVERGENCIA (ID_ROMANEIO_DIVERGENCIA, SEQUENCIAL_ROMANEIO, TIPO) VALUES (5, 1, 'A')",
         5},
        {"KALDO_FIS.SQ_BEM", "INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, ID_BEM) VALUES (1, 7)", 7},
        {"KALDO_MAT.SQ_NOTA_ENTRADA",
         "INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, ESPECIE, ORIGEM) VALUES (9, 'CF', 'M')", 9},
        {"KALDO_MAT.SQ_INTEGRACAO_API", "INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (3, 'X')", 3},
        {"KALDO_MAT.SQ_INTEGRACAO_RECURSO",
         "INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API) VALUES (4, 3)", 4},
    };
    for (const Caso& caso : casos) {
        db->exec(caso.linha);
        // the older install had the sequence behind its rows, or none (made now, from 1)
        db->exec(std::string("DROP SEQUENCE ") + caso.sequencia);
        db->exec(std::string("CREATE SEQUENCE ") + caso.sequencia + " START WITH 1");
    }
    db->conn().commit();
    standin::install(db->conn());
    for (const Caso& caso : casos)
        EXPECT_GT(data::valueAsInteger(db->one(std::string("SELECT ") + caso.sequencia + ".NEXTVAL FROM DUAL")), caso.chave)
            << caso.sequencia;
}

// A number taken by a query waits for another clerk's open write on its counter as any write
// does: it is given once that write ends, and refused after the lock wait, saying so, while it
// does not.
TEST_P(Numeracao, ANumberTakenByAQueryWaitsTheLockWaitBehindAnOpenWrite) {
    using namespace std::chrono;
    const int espera = postgres() ? 1500 : 600;
    LockWait lockWait(espera);
    auto outro = db->another(), balconista = db->another();
    struct Caso {
        const char* numero;
        const char* escrita;   // the other clerk's write on the counter
    } casos[] = {
        {"SELECT KALDO_MAT.GERAR_NUMERO_NFE(1, 'NS') FROM DUAL",
         "UPDATE KALDO_MAT.NUMERACAO_NOTA_SAIDA SET ULTIMO_NUMERO = ULTIMO_NUMERO WHERE CODIGO_EMPRESA = 1"},
        {"SELECT KALDO_MAT.GERAR_NUMERO_CTE(1) FROM DUAL",
         "UPDATE KALDO_PEC.NUMERACAO_CTRC SET ULTIMO_NUMERO = ULTIMO_NUMERO WHERE CODIGO_EMPRESA = 1"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.numero);
        std::string codigo, texto;
        auto toma = [&]() -> long long {
            codigo.clear();
            try {
                return data::valueAsInteger(um(*balconista, caso.numero));
            } catch (const data::DatabaseError& e) {
                codigo = e.code();
                texto = e.what();
            }
            return 0;
        };
        const long long primeiro = toma();
        balconista->commit();
        data::Params nada;
        // let go within the wait: the clerk's number follows
        outro->execute(caso.escrita, nada);
        std::thread libera([&] {
            std::this_thread::sleep_for(milliseconds(espera / 3));
            outro->commit();
        });
        const long long segundo = toma();
        libera.join();
        EXPECT_EQ(codigo, "") << texto;
        EXPECT_EQ(segundo, primeiro + 1);
        balconista->commit();

        // kept past the wait: refused when the wait is over, and nothing taken
        outro->execute(caso.escrita, nada);
        const auto inicio = steady_clock::now();
        toma();
        const auto levou = duration_cast<milliseconds>(steady_clock::now() - inicio).count();
        EXPECT_EQ(codigo, "ORA-00054");
        EXPECT_NE(texto.find("dentro do tempo de espera"), std::string::npos) << texto;
        EXPECT_GE(levou, espera - 100);
        balconista->rollback();
        outro->rollback();
        EXPECT_EQ(toma(), primeiro + 2) << texto;
        balconista->commit();
    }
}

BRENVO_BOTH_ENGINES(Numeracao);
