// A grid's refresh over lists of growing length: the view rebuilt, the columns fitted
// to their contents and the cells of one screen drawn (text and custom-draw style),
// as the renderer asks for them after a window reopens its query.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/Ratios.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Grid.h"

namespace {

// Caps the rows drawn per pass, so drawing costs about the same for 1000 and 100000 rows and the
// growth measured comes from refresh and bestFit.
constexpr int kScreenRows = 40;

// Member order matters: source takes the address of table, so table is built first and destroyed
// last.
struct Fixture {
    data::MemTable table;
    data::DataSource source{&table};
    ui::GridView view{nullptr};

    explicit Fixture(int rows) {
        table.addField("ROMANEIO", data::FieldType::Integer);
        table.addField("CLIENTE", data::FieldType::String, 40);
        table.addField("UF", data::FieldType::String, 2);
        table.addField("PESO_BRUTO", data::FieldType::Float);
        table.addField("PESO_LIQUIDO", data::FieldType::Float);
        table.addField("VALOR_TOTAL", data::FieldType::Float);
        table.addField("VALOR_FRETE", data::FieldType::Float);
        table.addField("OBSERVACAO", data::FieldType::String, 60);
        table.createTable();
        // Row 0 is MG, rows 1 and 2 are SP, row 3 is MG again: about a third of the rows take the
        // custom-draw branch. Client names repeat after 977 rows.
        for (int i = 0; i < rows; ++i)
            table.appendRecord({i, "CLIENTE " + std::to_string(i % 977), i % 3 ? "SP" : "MG", 1000.0 + i * 0.37,
                                980.0 + i * 0.35, 12345.678 + i * 11.1, 150.5 + i % 100, "OBSERVACAO DO ROMANEIO"});
        table.first();
        for (const char* f : {"PESO_BRUTO", "PESO_LIQUIDO", "VALOR_TOTAL", "VALOR_FRETE"})
            table.fieldByName(f).setDisplayFormat("###,###,##0.00");
        view.setDataSource(&source);
        for (data::Field* f : table.fields()) view.addColumn(f->fieldName());
        view.onCustomDrawCell = [](ui::CellDraw& d) {
            if (d.valueOf("UF") == data::Value("MG")) d.fontColor = ui::clRed;
        };
    }
};

// Keeps one fixture per row count, because the library may call GridRefresh several times while it
// settles the iteration count, and filling 100000 rows again each time would be slow. The
// unique_ptr keeps the fixture's address fixed.
Fixture& fixture(int rows) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& f = made[rows];
    if (!f) f = std::make_unique<Fixture>(rows);
    return *f;
}

void GridRefresh(benchmark::State& state) {
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.view.refresh();
        f.view.bestFit();
        // The summed text lengths go to DoNotOptimize, so the compiler can't drop the drawing
        // calls as unused.
        std::size_t drawn = 0;
        const auto& rows = f.view.viewRows();
        for (std::size_t r = 0; r < rows.size() && r < kScreenRows; ++r)
            for (ui::GridColumn* c : f.view.visibleColumns()) {
                drawn += f.view.displayText(rows[r].dataRow, c).size();
                drawn += f.view.cellStyle(rows[r].dataRow, c).text.size();
            }
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(GridRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Both names must match the benchmarks registered above, argument included.
    return bench::runWithRatios(argc, argv, {{"grid refresh, 100 times the rows", "GridRefresh/100000", "GridRefresh/1000", 0}});
}
