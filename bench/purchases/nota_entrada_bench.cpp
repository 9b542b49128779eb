// The purchase-invoice browser on a year of a large plant: at scale 1, 40,000 purchase
// invoices of 400 suppliers and 30,000 received documents, with their manifestations. The
// opening search (the last 60 days of open, divergent and warned invoices), a year of every
// situation and a year of received documents, each beside its bare SQL and (for the invoices)
// beside the list's first query (bench/ListBench.h).
//
//   nota_entrada_bench [--scale=1,2,4] [benchmark flags]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ListBench.h"
#include "bench/purchases/Notas.h"

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "tests/purchases/NotaEntradaReferencia.h"

namespace {

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;

    explicit Planta(double escala) {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("COMPRADOR", 7);
        ui.acknowledgeOkBoxes();
        bench::compras::seed(mem.connection(), escala);
    }
};

// The searches: the opening one, a year of every situation, a year of received documents.
enum Busca { Abre, Ano, Recebidos };
const char* const kBuscas[] = {"abre", "ano", "recebidos"};

// The browser shown with the search `b` run; with `texto`, the invoices' list on that query.
std::unique_ptr<TF_Nota_Entrada_Novo> browser(Busca b, const std::vector<std::string>* texto = nullptr) {
    auto w = std::make_unique<TF_Nota_Entrada_Novo>(nullptr);
    if (texto) {
        data::Strings t;
        t = *texto;
        w->SQLOriginalNotaEntrada = t.text();
    }
    w->FormShow();
    auto& t = w->tela();
    if (b == Ano) {
        t.DataInicialEd->setDate(rtl::DateTime(rtl::date().value - 365));
        for (ui::CheckBox* c : {t.CkbFechadas, t.CkbCanceladas, t.CkbDenegadas}) c->setChecked(true);
    } else if (b == Recebidos) {
        t.pgPrincipal->setActivePage(t.tsImportacaoXML);
        t.cxDataInicial->setDate(rtl::DateTime(rtl::date().value - 365));
    }
    if (b != Abre || texto) w->btnLocalizaClick();
    return w;
}

data::Query& lista(TF_Nota_Entrada_Novo& w, Busca b) { return b == Recebidos ? *w.tela().Q_ImportaXML : *w.Q_Nota_Entrada; }

struct Escala {
    std::unique_ptr<Planta> planta;
    bench::Sent enviado[3], referencia[3];
};

std::function<void()> prepara(double escala) {
    auto e = std::make_shared<Escala>();
    e->planta = std::make_unique<Planta>(escala);
    sqlite::Session* s = &e->planta->mem.session();
    const std::string x = bench::scaleName(escala);
    const auto ref = nota_entrada::referencia::sqlNotaEntrada();
    for (Busca b : {Abre, Ano, Recebidos}) {
        e->enviado[b] = bench::sentBy(lista(*browser(b), b));
        if (b != Recebidos) e->referencia[b] = bench::sentBy(lista(*browser(b, &ref), b));
        benchmark::RegisterBenchmark((std::string(kBuscas[b]) + "/window/" + x).c_str(), [b](benchmark::State& st) {
            if (b == Abre) {
                bench::timeRows(st, [&] { return static_cast<long long>(browser(b)->Q_Nota_Entrada->recordCount()); });
                return;
            }
            auto w = browser(b);
            bench::timeRows(st, [&] {
                w->btnLocalizaClick();
                return static_cast<long long>(lista(*w, b).recordCount());
            });
        })->Unit(benchmark::kMillisecond);
        bench::registerBare(std::string(kBuscas[b]) + "/bare/" + x, s, &e->enviado[b]);
        if (b != Recebidos) bench::registerBare(std::string(kBuscas[b]) + "/reference/" + x, s, &e->referencia[b]);
    }
    return [e]() mutable { e.reset(); };
}

} // namespace

int main(int argc, char** argv) { return bench::runScales(argc, argv, {"abre", "ano", "recebidos"}, prepara); }
