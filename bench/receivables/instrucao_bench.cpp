// The collection-instruction window opening on a year of a large plant: 24,000 receivable
// titles of 400 clients over two companies, nine in ten settled; the window lists the open
// ones of every company, and a search narrows them by number.
#include <benchmark/benchmark.h>

#include <string>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "receivables/U_Instrucao_Titulo.h"

namespace {

using data::Value;

const rtl::DateTime kHoje = rtl::DateTime::encode(2023, 12, 20);

// The order of the members matters: db attaches to the handle of mem, so mem is built first and
// destroyed after it.
struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    long long titulos = 0;

    explicit Planta(int quantos) {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("RECEBEDOR", 7);
        // The database's clock and the program's clock get the same day, so the age of a title
        // does not depend on when the benchmark runs. The second one is global to the process,
        // which is why the destructor clears it.
        mem.session().setSysdate(Value(kHoje));
        rtl::setNow(kHoje);
        auto exec = [&](const std::string& sql) { mem.exec(sql); };
        for (int e : {1, 2})
            exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) VALUES (" + std::to_string(e) +
                 ", 'FRIGORIFICO " + std::to_string(e) + "', 1)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
             "VALUES (1, 1, 'DM', 'DUPLICATA')");
        for (int c = 1; c <= 400; ++c)
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (" + std::to_string(c) + ", 'CLIENTE " +
                 std::to_string(c) + "')");
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        // One transaction holds all the titles; in SQLite each insert would otherwise be committed
        // on its own.
        mem.connection().startTransaction();
        data::Params p;
        // All eight parameters are overwritten in each pass, so nothing carries over from one
        // title to the next. Of 24,000 titles, 2,400 have t divisible by 10 and stay open, all in
        // company 1, because 1 + t % 2 is 1 for an even t.
        for (int t = 1; t <= quantos; ++t) {
            const rtl::DateTime emissao = rtl::DateTime::encode(2023, 1, 1).addDays(double(t % 350));
            const bool baixado = t % 10 != 0;
            p["k"].value = Value(t);
            p["n"].value = Value("NF-" + std::to_string(t));
            p["v"].value = Value(100.0 + t % 9000);
            p["c"].value = Value(1 + t % 400);
            p["e"].value = Value(1 + t % 2);
            p["em"].value = Value(emissao);
            p["venc"].value = Value(emissao.addDays(30));
            // The null is what leaves a title open; the others are settled on their due date.
            p["b"].value = baixado ? Value(emissao.addDays(30)) : Value();
            mem.connection().execute(
                "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
                "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA, "
                "CODIGO_EMPRESA_LOCAL, CODIGO_INDICE, DATA_BAIXA) VALUES (:k, :n, :v, :c, :venc, :venc, :em, 'D', 1, :e, :e, 1, :b)",
                p);
            ++titulos;
        }
        mem.connection().commit();
        // These two pointers are global, not members, so nothing frees the windows unless the
        // destructor does.
        F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    }
    // The body runs before the members are destroyed, so the windows are released while the
    // database is still there. The pointers are then nulled so that they do not dangle.
    ~Planta() {
        F_PesquisaGlobal->release();
        F_PesquisaGlobal2->release();
        F_PesquisaGlobal = nullptr;
        F_PesquisaGlobal2 = nullptr;
        rtl::clearNow();
    }
};

// Built on the first call and shared by both benchmarks, so the inserts happen once, and outside
// the timed loop.
Planta& planta() {
    static Planta p(24000);
    return p;
}

// Each timed pass covers building the window, showing it, the search if asked for, the count and
// the release. The plant is fetched first because the window needs an attached database.
void abre(benchmark::State& state, bool pesquisa) {
    Planta& p = planta();
    ui::testing::ScriptedDriver ui;
    long long linhas = 0;
    for (auto _ : state) {
        auto* janela = new TF_Instrucao_Titulo(nullptr);
        janela->show();
        // The window has already been shown, so a pass with the search costs the opening plus the
        // search, and its count is that of the narrowed list.
        if (pesquisa) {
            janela->ComboBox1->setItemIndex(1);   // "Numero"
            janela->Word_Search->setText("NF-1");
            janela->B_PesquisaClick();
        }
        // The query is reached through the window, so the count is taken before the release. The
        // counter reports the last pass only.
        linhas = janela->Q_Titulo->recordCount();
        janela->release();
    }
    state.counters["linhas"] = double(linhas);
    state.counters["titulos"] = double(p.titulos);
}

void BM_InstrucaoAbre(benchmark::State& state) { abre(state, false); }
void BM_InstrucaoPesquisa(benchmark::State& state) { abre(state, true); }

// Three passes are fixed here instead of a number the library would choose from the running time.
BENCHMARK(BM_InstrucaoAbre)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InstrucaoPesquisa)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
