// The order list over a year of a large plant (headless, with the scripted driver): the
// window's opening search ("Hoje"), "Este Mês" and a search by order number, each beside its
// bare SQL and beside the query it replaced (bench/ListBench.h); also "Editar Pedido"'s
// narrowing to one order.
//
//   lista_pedidos_bench [--scale=1,2,4] [--dir=DIR] [--keep] [benchmark flags]
//
// Each scale's database file is built in DIR (default: the system's temporary folder) and
// removed afterwards unless --keep is given (a kept file is used again).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ListBench.h"
#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Database.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/orders/ListaPedidosReferencia.h"

namespace {

std::string gDir = std::filesystem::temp_directory_path().string();
bool gKeep = false;

struct Planta {
    std::string path;
    std::unique_ptr<data::Database> db;
    sqlite::Session* session = nullptr;
    long long pedidoDoAno = 0;   // an order of company 1

    explicit Planta(double escala) {
        char nome[64];
        std::snprintf(nome, sizeof nome, "brenvo_pedidos_x%g.db", escala);
        path = (std::filesystem::path(gDir) / nome).string();
        if (!gKeep || !std::filesystem::exists(path)) {
            remove();
            auto t0 = std::chrono::steady_clock::now();
            auto c = sqlite::openFile(path);
            standin::install(*c);
            bench::PlantYear y = bench::generatePlantYear(*c, escala);
            bench::completeOrderList(*c);
            std::printf("scale %g: %d orders, %d order items, %d clients built in %.1f s\n", escala, y.orders, y.items,
                        y.clients, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        auto c = sqlite::openFile(path);
        standin::install(*c);
        session = sqlite::sessionOf(*c);
        session->setUser("VENDAS", 9);
        db = std::make_unique<data::Database>("Data_Base");
        db->attach(std::move(c));
        db->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        // "Hoje" is the company's last day of orders, late in the afternoon; the order searched
        // for is one of the middle of its year.
        auto r = consulta("SELECT MAX(DATA_EMISSAO), MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
        rtl::DateTime ultimoDia = r.rows[0][0].dateTime().dateOnly();
        session->setSysdate(data::Value(rtl::DateTime(ultimoDia.value + rtl::DateTime::encodeTime(17, 0, 0).value)));
        r = consulta("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND SEQUENCIAL_PEDIDO <= " +
                     std::to_string(r.rows[0][1].integer() / 2));
        pedidoDoAno = r.rows[0][0].integer();
    }
    ~Planta() {
        db.reset();
        if (!gKeep) remove();
    }
    void remove() {
        for (const char* x : {"", "-wal", "-shm"}) std::filesystem::remove(path + x);
    }
    data::ResultSet consulta(const std::string& sql) {
        data::Params p;
        data::ResultSet r;
        db->execute(sql, p, &r);
        return r;
    }
};

// The searches: the opening one, "Este Mês" and the order number typed whole.
enum Busca { Hoje, EsteMes, Numero };
const char* const kBuscas[] = {"hoje", "este_mes", "numero"};

// The list shown with the search `b` run on it; with `texto`, on that query in place of the
// list's own.
TF_DigitacaoPedido* lista(Busca b, long long pedido, const std::vector<std::string>* texto = nullptr) {
    TF_DigitacaoPedido* l = orders::referencia::listaMostrada(texto);
    if (b == EsteMes) l->ComboPeriodo->select(4);
    if (b == Numero) {
        l->ComboCampo->select(0);
        l->Word_Search->setText(std::to_string(pedido));
    }
    if (b != Hoje || texto) l->Localiza();
    return l;
}

struct Escala {
    std::unique_ptr<Planta> planta;
    ui::testing::ScriptedDriver ui;
    bench::Sent enviado[3], referencia[3];
};

std::function<void()> prepara(double escala) {
    auto e = std::make_shared<Escala>();
    e->ui.acknowledgeOkBoxes();
    e->planta = std::make_unique<Planta>(escala);
    sqlite::Session* s = e->planta->session;
    const long long pedido = e->planta->pedidoDoAno;
    const std::string x = bench::scaleName(escala);
    const auto ref = orders::referencia::SqlListaPedidos();
    for (Busca b : {Hoje, EsteMes, Numero}) {
        TF_DigitacaoPedido* l = lista(b, pedido);
        e->enviado[b] = bench::sentBy(*l->MainTable);
        l->release();
        l = lista(b, pedido, &ref);
        e->referencia[b] = bench::sentBy(*l->MainTable);
        l->release();
        benchmark::RegisterBenchmark((std::string(kBuscas[b]) + "/window/" + x).c_str(), [b, pedido](benchmark::State& st) {
            if (b == Hoje) {
                bench::timeRows(st, [&] {
                    TF_DigitacaoPedido* l = lista(b, pedido);
                    long long n = l->MainTable->recordCount();
                    l->release();
                    return n;
                });
                return;
            }
            TF_DigitacaoPedido* l = lista(b, pedido);
            bench::timeRows(st, [&] {
                l->Localiza();
                return static_cast<long long>(l->MainTable->recordCount());
            });
            l->release();
        })->Unit(benchmark::kMillisecond);
        bench::registerBare(std::string(kBuscas[b]) + "/bare/" + x, s, &e->enviado[b]);
        bench::registerBare(std::string(kBuscas[b]) + "/reference/" + x, s, &e->referencia[b]);
    }
    // "Editar Pedido": the hidden list narrowed to one order of a company and day.
    benchmark::RegisterBenchmark(("editar_pedido/window/" + x).c_str(), [e, pedido](benchmark::State& st) {
        bench::timeRows(st, [&] {
            auto* l = new TF_DigitacaoPedido(nullptr);
            l->origem = "CA";
            auto r = e->planta->consulta("SELECT CODIGO_EMPRESA, DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                                         std::to_string(pedido));
            long long n = 0;
            if (!r.rows.empty() && l->AbrePedido(r.rows[0][0], data::Value(pedido), r.rows[0][1].dateTime().dateOnly()))
                n = l->MainTable->recordCount();
            l->release();
            return n;
        });
    })->Unit(benchmark::kMillisecond);
    return [e]() mutable { e.reset(); };
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--dir=", 0) == 0) gDir = a.substr(6);
        else if (a == "--keep") gKeep = true;
        else rest.push_back(argv[i]);
    }
    return bench::runScales(int(rest.size()), rest.data(), {"hoje", "este_mes", "numero", "editar_pedido"}, prepara);
}
