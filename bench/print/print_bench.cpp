// A 1,000-page dot-matrix job to ESC/P bytes, and banded report pages.
#include <benchmark/benchmark.h>

#include "platform/print/EscP.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/report/Report.h"

namespace {

// An invoice form per page: header, 40 item lines in two fonts, totals.
print::Job invoiceJob(int pages) {
    // The lowest line printed is 62 and the rightmost text starts at column 130 with 14
    // characters, so the form stays within 66 by 160.
    print::MatrixPrinter p(66, 160, print::Seis, print::S20cpp);
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    for (int page = 0; page < pages; ++page) {
        // Skipped for page 0, so 1,000 pages take 999 calls and no empty page trails the job.
        if (page) p.Novapagina();
        p.ImpF(2, 120, "000123", {print::expandido, print::negrito});
        p.Imp(5, 5, "FRIGORÍFICO EXEMPLO LTDA - AV. DAS INDÚSTRIAS, 1000");
        p.Imp(6, 5, "12.345.678/0001-90");
        for (int i = 0; i < 40; ++i) {
            int line = 20 + i;
            p.Imp(line, 5, "0001234");
            p.Imp(line, 15, "CARNE BOVINA DESOSSADA CONGELADA - CORTE TRASEIRO");
            p.ImpF(line, 80, "KG", {print::comp12});
            p.Imp(line, 90, "     1.234,567");
            p.Imp(line, 110, "        12,34");
            p.Imp(line, 130, "    15.234,56");
        }
        p.Imp(62, 130, "  1.234.567,89");
    }
    p.Fechar();
    return p.lastJob();
}

void BM_MatrixJobToEscP(benchmark::State& state) {
    // Composed before the timed loop, so that only the conversion to bytes is measured.
    print::Job job = invoiceJob(1000);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = print::toEscP(job);
        // Each pass converts the same job, so the last size stands for all of them when multiplied
        // by the iterations below.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // This flag multiplies the value by the iterations and divides by elapsed time: 1,000 pages
    // over 10 iterations in 2 seconds reports 5,000 pages/s.
    state.counters["pages/s"] = benchmark::Counter(double(job.pages.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MatrixJobToEscP)->Unit(benchmark::kMillisecond);

void BM_ComposeMatrixJob(benchmark::State& state) {
    // Here composing is itself the timed work, including destroying the temporary job.
    for (auto _ : state) benchmark::DoNotOptimize(invoiceJob(1000).pages.size());
    // Must be kept equal to the argument of invoiceJob above, since the job is gone by now.
    state.counters["pages/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ComposeMatrixJob)->Unit(benchmark::kMillisecond);

void BM_ReportPages(benchmark::State& state) {
    std::vector<report::RowsPipeline::Row> rows;
    // Integer division gives each client 50 adjacent rows: i = 0 to 49 is client 0, and i = 4999
    // is client 99, so there are 100 clients.
    for (int i = 0; i < 5000; ++i)
        rows.push_back({{"CLIENTE", "CLIENTE " + std::to_string(i / 50)}, {"NUMERO", i}, {"VALOR", i * 10.25}});
    report::RowsPipeline pipe(rows);
    report::Report rep;
    // The report holds a pointer, so pipe has to outlive the runs below.
    rep.pipeline = &pipe;
    rep.addBand(report::BandKind::PageHeader, "H", 20).label("T", 0, 0, 190, 8, "Listagem");
    report::Band& f = rep.addBand(report::BandKind::PageFooter, "F", 8);
    report::Item n;
    n.kind = report::ItemKind::SysData;
    n.sysData = report::SysDataKind::PageNofM;
    n.text = "Página: ";
    f.add(n);
    report::Group& g = rep.addGroup("CLIENTE", 8, 8);
    g.header->dataText("C", 0, 0, 100, 6, "CLIENTE");
    g.footer->label("E", 0, 0, 100, 6, "Fim");
    report::Band& d = rep.addBand(report::BandKind::Detail, "D", 5);
    d.dataText("N", 0, 0, 30, 5, "NUMERO", "000000");
    d.dataText("V", 40, 0, 40, 5, "VALOR", "#,0.00;-#,0.00");
    size_t pages = 0;
    // Bands and rows are set up once; each iteration runs the whole report again over the same
    // pipeline.
    for (auto _ : state) pages = rep.run().pages.size();
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReportPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
