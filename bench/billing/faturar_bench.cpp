// The billing road on a year of a large plant: billing one load list of 20 orders, and
// the dashboard's invoice list ("Documentos Inconsistentes") of a day and of the
// contingency invoices of every earlier day.
#include <benchmark/benchmark.h>

#include "billing/Faturar.h"
#include "billing/U_DocumentosInconsistentes.h"
#include "billing/U_Faturamento.h"
#include "database/StandIn.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

// The past year is 365 days of 120 invoices, 43,800 in all. kPedidosPorLista sizes just the lists
// that lista() adds for billing; the year's own lists hold 10 orders.
constexpr int kDias = 365, kNotasPorDia = 120, kPedidosPorLista = 20;
const rtl::DateTime kHoje = rtl::DateTime::encode(2024, 12, 31);

struct Ano {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    // Far above the year's list keys, which end at 4,380.
    int proximaLista = 900000;

    Ano() {
        db.attach(sqlite::attach(mem.handle()));
        // Puts the session's clock at 0.4 of a day past midnight, 09:36 on kHoje, so the SYSDATE
        // in lista() falls on the newest day of the data.
        mem.session().setSysdate(data::Value(rtl::DateTime(kHoje.value + 0.4)));
        for (const char* sql : {"INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) "
                                "VALUES (1, 'FRIGORIFICO', 'FRIG')",
                                "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)",
                                "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (1, 'CLIENTE', 'SP')",
                                "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, '1')"})
            mem.exec(sql);
        data::Query rom, ped, nfe, ns;
        rom.sql = {"INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (:R, 1, :D)"};
        ped.sql = {"INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                   "CODIGO_CLIENTE) VALUES (:P, 1, :R, 'F', 1)"};
        nfe.sql = {"INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, NUMERO_DOCUMENTO) "
                   "VALUES (:N, :S, :F, :N)"};
        ns.sql = {"INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                  "SITUACAO, DATA_SAIDA, SEQUENCIAL_ROMANEIO, ORIGEM, ID_NOTA_FISCAL) "
                  "VALUES (:N, :N, :N, 1, 'I', :D, :R, 'A', :N)"};
        db.startTransaction();
        int n = 0;
        for (int dia = 0; dia < kDias; ++dia) {
            // Days run backwards: dia 0 is kHoje and dia 364 is 2 January 2024, so the lowest keys
            // belong to the newest rows.
            rtl::DateTime d(kHoje.value - dia);
            for (int i = 0; i < kNotasPorDia; ++i, ++n) {
                // Ten orders to a list: n 0 to 9 give list 1 and n 10 opens list 2. As 120 is a
                // multiple of 10, no list spans two days and its date agrees with that of its
                // invoices.
                int r = n / 10 + 1;
                if (n % 10 == 0) {
                    rom.paramByName("R").setInteger(r);
                    rom.paramByName("D").setDateTime(d);
                    rom.execSql();
                }
                ped.paramByName("P").setInteger(n + 1);
                ped.paramByName("R").setInteger(r);
                ped.execSql();
                nfe.paramByName("N").setInteger(n + 1);
                // i 0, 50 and 100 take situation P with emission form 2, three a day and 1,095
                // over the year; the rest take A with form 1.
                nfe.paramByName("S").setString(i % 50 == 0 ? "P" : "A");
                nfe.paramByName("F").setInteger(i % 50 == 0 ? 2 : 1);
                nfe.execSql();
                // N stands in four places of the statement, so this one setting fills the
                // invoice's key, its number, its order and its NF-e.
                ns.paramByName("N").setInteger(n + 1);
                ns.paramByName("D").setDateTime(d);
                ns.paramByName("R").setInteger(r);
                ns.execSql();
            }
        }
        db.commit();
        // The keys above were written directly instead of drawn from the sequences, so the
        // sequences have to move past them before billing adds rows.
        standin::advanceSequences(mem.connection());
    }

    // A list ready to bill with its orders, each with one item.
    int lista() {
        int r = ++proximaLista;
        mem.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (" +
                 std::to_string(r) + ", 1, SYSDATE)");
        for (int p = 0; p < kPedidosPorLista; ++p) {
            // A hundred keys belong to each list: list 900001 takes 90000100 to 90000119 for its
            // orders, and each item reuses its order's key. More than 100 orders to a list would
            // run into the next list's keys.
            std::string seq = std::to_string(r * 100 + p);
            mem.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                     "CODIGO_CLIENTE) VALUES (" + seq + ", 1, " + std::to_string(r) + ", 'A', 1)");
            mem.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                     "QUANTIDADE_FATURAR, QUANTIDADE_PESO, VALOR_UNITARIO) VALUES (" + seq + ", " + seq + ", 1, 10, 480.5, 21.9)");
        }
        return r;
    }
};

Ano& ano() {
    // Built on the first call and kept until the process ends, so the benchmarks share one
    // database and the lists added by one are still there for the next.
    static Ano a;
    return a;
}

// Times the transaction from start to commit. Each pass gets a new list, made while the clock is
// paused, so no list is billed twice; the tables grow by at least 41 rows a pass.
void BM_FaturaRomaneio(benchmark::State& state) {
    Ano& a = ano();
    for (auto _ : state) {
        state.PauseTiming();
        int r = a.lista();
        state.ResumeTiming();
        a.db.startTransaction();
        a.mem.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(" + std::to_string(r) + "); END;");
        a.db.commit();
    }
}
BENCHMARK(BM_FaturaRomaneio)->Unit(benchmark::kMillisecond);

// The dashboard's list of one counter, as its click opens it.
void painel(benchmark::State& state, int contador) {
    // Called for its effect: the year is built here, ahead of the timed loop.
    Ano& a = ano();
    ui::testing::ScriptedDriver ui;
    TF_Faturamento f(nullptr);
    for (auto _ : state) {
        TF_DocumentosInconsistentes w(nullptr, f);
        data::Query& q = *w.Q_DocumentosInconsistentes;
        // Everything goes off first and the counter's own blocks come on after; in the other order
        // this call would switch those off again.
        U_KALDO::AtivaBlocoSQL(q, billing::todosBlocosPainel(), false);
        U_KALDO::AtivaBlocoSQL(q, billing::blocosPainel(contador), true);
        // The date is optional: where the counter's SQL has no such parameter, find gives null and
        // the search goes on without it.
        if (auto* p = q.params().find("data_faturamento")) p->setDateTime(kHoje);
        q.paramByName("codigo_empresa").setInteger(1);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    (void)a;
}
void BM_PainelAutorizadasDoDia(benchmark::State& s) { painel(s, 1); }
void BM_PainelContingenciasAnteriores(benchmark::State& s) { painel(s, 5); }
BENCHMARK(BM_PainelAutorizadasDoDia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainelContingenciasAnteriores)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
