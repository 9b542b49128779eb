// Opening a 100,000-row query into a dataset and reading every field of every row,
// against stepping the same statement with the raw sqlite3 API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench/RawCursor.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/sqlite/Sqlite.h"
#include "bench/Ratios.h"

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "SELECT ID, NOME, VALOR, DATA, CODIGO FROM BENCH_ROWS";

// One in-memory table that both benchmarks read over the same SQLite connection, so they differ in
// the reading layer and not in the data. handle is borrowed from the connection that db holds and
// must not be closed on its own.
struct Fixture {
    data::Database db{"Data_Base"};
    sqlite3* handle = nullptr;

    Fixture()
    {
        auto c = sqlite::openMemory();
        // Taken before the move below, after which c no longer holds the connection.
        handle = static_cast<sqlite3*>(c->nativeHandle());
        db.attach(std::move(c));
        db.execute("CREATE TABLE BENCH_ROWS (ID NUMBER(10), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE, CODIGO NUMBER(5))");
        data::Query ins;
        ins.sql = {"INSERT INTO BENCH_ROWS VALUES (:ID, :NOME, :VALOR, :DATA, :CODIGO)"};
        db.startTransaction();
        for (int i = 0; i < kRows; ++i) {
            ins.paramByName("ID").setInteger(i);
            ins.paramByName("NOME").setString("CLIENTE " + std::to_string(i));
            ins.paramByName("VALOR").setFloat(i * 1.25);
            ins.paramByName("DATA").setDateTime(rtl::DateTime(45000 + i % 365));
            // Every tenth row, from row 0, has a null CODIGO, 10,000 in all, so that reading meets
            // nulls too. The parameter is reused from row to row: without clear(), row 10 would
            // repeat the 9 of the row before.
            if (i % 10) ins.paramByName("CODIGO").setInteger(i % 97);
            else ins.paramByName("CODIGO").clear();
            ins.execSql();
        }
        db.commit();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Dataset(benchmark::State& state)
{
    // Builds the table ahead of the timed loop.
    fixture();
    data::Query q;
    q.sql = {kSelect};
    for (auto _ : state) {
        // Closing first makes each pass run the query again instead of going over a dataset
        // already open.
        q.close();
        q.open();
        // The field pointers are collected once a pass, which keeps that work out of the row loop.
        std::vector<data::Field*> fields = q.fields();
        long long sum = 0;
        for (q.first(); !q.eof(); q.next())
            for (auto* f : fields) {
                const data::Value& v = f->value();
                // The sum is there to make each value be read: a float of 13.75 adds 13, the
                // string CLIENTE 11 adds its 10 characters, and a null falls to default and adds
                // nothing.
                switch (v.type()) {
                case data::ValueType::Integer: sum += v.integer(); break;
                case data::ValueType::Float: sum += static_cast<long long>(v.floating()); break;
                case data::ValueType::String: sum += static_cast<long long>(v.string().size()); break;
                case data::ValueType::DateTime: sum += static_cast<long long>(v.dateTime().value); break;
                default: break;
                }
            }
        if (q.recordCount() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Dataset)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RawSqlite(benchmark::State& state)
{
    sqlite3* h = fixture().handle;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepare and finalize stay inside the timed loop, as the dataset's close and open do.
        if (sqlite3_prepare_v2(h, kSelect, -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            return;
        }
        long long sum = 0;
        const long long rows = bench::readAllRows(st, sum);
        sqlite3_finalize(st);
        if (rows != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The names have to match the functions registered above, so renaming one means changing it
    // here too.
    return bench::runWithRatios(argc, argv, {{"dataset reading", "BM_Dataset", "BM_RawSqlite", 1.3}});
}
