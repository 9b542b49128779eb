// The list windows' searches on the embedded database and on a PostgreSQL server side by side,
// each engine built from the same rows at each scale (1x and 2x unless told; x1 is the plant
// year of every area, as the embedded benches have it):
//   ano       a year of a large plant (bench::generatePlantYear): the billing window's
//             "Localiza" (every state, the whole year), its opening search "Hoje", the order
//             list's "Este Mês", its search by order number and an order's "Editar Pedido"//   pagar     the payables list's "Abertos" and "Todos" (24,000 titles a scale)
//   receber   the receivables list's "Abertos", "Todos" and a number prefix (24,000 titles)
//   compras   the purchase-invoice browser's opening, a year of every situation and a year of
//             received documents (40,000 invoices, 30,000 received documents)
//   console   the e-document console's lists of a load list, a trip, an MDF-e and a CT-e (12,000 lists)
// An opening (a window opened with its search) is timed twice: a workstation's first one, in a
// session that has not opened it yet (its statements planned then), and one within a session
// that opened it before. The summary gives each search's server / embedded ratio (goal 1.5x,
// openings within the session 2x and under 20 ms; first openings have no goal) and the
// server's cost of each doubling (goal 2.1x). Then, on the server at the first scale,
// workstations searching at once: each workstation a process of its own with its own session,
// all searching together, each search's median beside its median alone (goal 1.5x; the
// console, whose manager stand-in lives in this process, is left out). Last, on the plant year
// on both engines, clerks billing load lists of company 1 at once, each a process with its own
// session, beside one clerk alone: a billing is what "Faturar" sends in its transaction (the
// invoices of the list's family, the titles' numbers, the commit); lists a second, a billing's
// median and p95 (goals on the server: clerks at once bill 3x the lists a second of one alone,
// a billing's p95 among them at most 3x its median alone; a billing alone at most 1.5x the
// embedded engine's). Then every search once more, after the administrator's routine
// maintenance (ANALYZE of the file with the stock sqlite3 tool, VACUUM (ANALYZE) of the grown
// server database; --no-analyze leaves it out): each beside its time before (goal 1.2x).
//
//   BRENVO_PG_URI=postgresql://... list_searches_bench [--scale=1,2] [--only=ano,pagar,...] [--keep]
//       [--workstations=8 (0: none)] [--clerks=8 (0: none)] [--billings=16 (each clerk's)]
//       [--no-analyze] [--reuse=RUN] [benchmark flags]
//
// The databases are made for the run and dropped afterwards (--keep leaves them, for the
// searches' plans: their names are printed; --reuse=RUN searches those of the run RUN again,
// the number in their names, and keeps them). Without BRENVO_PG_URI only the embedded runs are
// made.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/ListBench.h"
#include "bench/Ratios.h"
#include "bench/billing/PlantYear.h"
#include "bench/edoc/Console.h"
#include "bench/payables/Titulos.h"
#include "bench/purchases/Notas.h"
#include "bench/receivables/Titulos.h"
#include "billing/Faturar.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento.h"
#include "database/StandIn.h"
#include "edoc/U_eDoc.h"
#include "edoc/testing/ManagerStandin.h"
#include "framework/shell/Library.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "orders/U_DigitacaoPedido.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Database.h"
#include "platform/postgres/Postgres.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "receivables/U_Titulo_Receber_Novo.h"

namespace {

using data::Value;

data::Database* gDb = nullptr;
ui::testing::ScriptedDriver* gUi = nullptr;

data::ResultSet consulta(const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    gDb->execute(sql, p, &r);
    return r;
}

void executa(const std::string& sql) {
    data::Params p;
    gDb->execute(sql, p);
}

edoc::testing::ManagerStandin& manager() {
    static edoc::testing::ManagerStandin m{{"11222333000181", "MATRIZ", "faturista", "bench"}};
    return m;
}

// A search: `setup` readies its window on the session of gDb and gives what one search does
// (the rows it found). An opening's search opens its window: it is timed in a new session of
// the process each time (the workstation's first opening) and in a session that opened it
// before.
struct Search {
    const char* name;
    bool opening = false;
    std::function<std::function<long long()>()> setup;
};

struct Area {
    const char* name;
    std::function<void(data::Connection&, double)> seed;
    // a new session as the window's user leaves it (user, clock, company)
    std::function<void(dialect::Session&)> user;
    std::function<void()> company;
    std::vector<Search> searches;
};

// A window made by `make` and kept for the searches; released with them.
template <class W>
std::shared_ptr<W> kept(W* w) {
    return std::shared_ptr<W>(w, [](W* x) { x->release(); });
}

// ---- a year of the plant: billing and orders ----

long long gPedido = 0;       // an order number of company 1 from the middle of the year
long long gSequencial = 0;   // its key
rtl::DateTime gEmissao;      // its issue day

long long abreFaturamento() {
    auto w = kept(new TF_Faturamento(nullptr));
    w->show();
    return w->Q_Romaneio->recordCount();
}

std::function<long long()> localiza() {
    auto w = kept(new TF_Faturamento(nullptr));
    w->show();
    const auto& itens = w->combo_empresas->items();
    w->combo_empresas->select(int(std::find(itens.begin(), itens.end(), "<Todas>") - itens.begin()));
    for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
    w->ComboPeriodo->select(billing::PeriodoPersonalizado);
    w->DataInicial->setDate(bench::yearStart());
    w->DataFinal->setDate(bench::yearEnd());
    return [w] {
        w->b_executaClick();
        return (long long)w->Q_Romaneio->recordCount();
    };
}

std::function<long long()> pedidos(std::function<void(TF_DigitacaoPedido&)> prepare) {
    auto l = kept(new TF_DigitacaoPedido(nullptr));
    l->show();
    prepare(*l);
    return [l] {
        l->Localiza();
        return (long long)l->MainTable->recordCount();
    };
}

Area ano() {
    Area a{"ano",
           [](data::Connection& c, double s) {
               bench::generatePlantYear(c, s);
               bench::completeOrderList(c);
           },
           [](dialect::Session& s) {
               s.setUser("VENDAS", 9);
               s.setSysdate(Value(bench::serverClock()));
           },
           [] {
               executa("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
               auto r = consulta("SELECT NUMERO_PEDIDO, SEQUENCIAL_PEDIDO, DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE "
                                 "SEQUENCIAL_PEDIDO = (SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE "
                                 "CODIGO_EMPRESA = 1 AND SEQUENCIAL_PEDIDO <= (SELECT MAX(SEQUENCIAL_PEDIDO) / 2 FROM "
                                 "KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1))");
               gPedido = data::valueAsInteger(r.rows.at(0).at(0));
               gSequencial = data::valueAsInteger(r.rows.at(0).at(1));
               gEmissao = rtl::DateTime(std::floor(r.rows.at(0).at(2).dateTime().value));
           },
           {}};
    a.searches = {
        {"faturamento_localiza", false, localiza},
        {"faturamento_abre_hoje", true, [] { return std::function<long long()>(abreFaturamento); }},
        {"pedidos_este_mes", false, [] { return pedidos([](TF_DigitacaoPedido& l) { l.ComboPeriodo->select(4); }); }},
        {"pedidos_numero", false,
         [] {
             return pedidos([](TF_DigitacaoPedido& l) {
                 l.ComboCampo->select(0);
                 l.Word_Search->setText(std::to_string(gPedido));
             });
         }},
        // "Editar Pedido" of the billing window: the order list on the one order
        {"editar_pedido", true,
         [] {
             return std::function<long long()>([] {
                 auto l = kept(new TF_DigitacaoPedido(nullptr));
                 l->origem = "CA";
                 if (!l->AbrePedido(Value(1), Value(gSequencial), gEmissao)) return 0LL;
                 return (long long)l->MainTable->recordCount();
             });
         }},
    };
    return a;
}

// ---- payables and receivables ----

std::function<long long()> pagar(bool todos) {
    auto p = std::make_shared<shell::DialogosProprios>();   // the lists' search dialogs
    return [p, todos] {
        auto l = kept(new TF_Titulo_Pagar(nullptr));
        l->show();
        if (todos) {
            for (const char* c : {"CheckBox2", "CheckBox3"})
                dynamic_cast<ui::CheckBox*>(l->findComponent(c))->setChecked(true);
            l->B_PesquisaClick();
        }
        return (long long)l->Q_TituloPagar->recordCount();
    };
}

enum class Receber { Abertos, Todos, Numero };

std::function<long long()> receber(Receber busca) {
    auto p = std::make_shared<shell::DialogosProprios>();   // the lists' search dialogs
    return [p, busca] {
        auto l = kept(new TF_Titulo_Receber_Novo(nullptr));
        l->show();
        if (busca != Receber::Abertos) {
            l->CheckBox2->setChecked(true);
            l->CheckBox3->setChecked(true);
        }
        if (busca == Receber::Numero) {
            l->ComboBox1->select(0);        // "Numero Titulo"
            l->ComboBox2->setItemIndex(1);   // "Iniciado"
            l->Word_Search->setText("NF-12");
        }
        if (busca != Receber::Abertos) l->B_PesquisaClick();
        return (long long)l->Q_Titulo_Receber->recordCount();
    };
}

Area titulosPagar() {
    return {"pagar",
            [](data::Connection& c, double s) { bench::pagar::seed(c, int(24000 * s)); },
            [](dialect::Session& s) {
                s.setUser("PAGADOR", 7);
                s.setSysdate(Value(bench::pagar::kHoje));
                rtl::setNow(bench::pagar::kHoje);
            },
            [] {},
            {{"abertos", false, [] { return pagar(false); }}, {"todos", false, [] { return pagar(true); }}}};
}

Area titulosReceber() {
    return {"receber",
            [](data::Connection& c, double s) { bench::receber::seed(c, int(24000 * s)); },
            [](dialect::Session& s) {
                s.setUser("RECEBEDOR", 7);
                s.setSysdate(Value(bench::receber::kHoje));
                rtl::setNow(bench::receber::kHoje);
            },
            [] { executa("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;"); },
            {{"abertos", false, [] { return receber(Receber::Abertos); }},
             {"todos", false, [] { return receber(Receber::Todos); }},
             {"numero", false, [] { return receber(Receber::Numero); }}}};
}

// ---- purchases ----

enum class Compra { Abre, Ano, Recebidos };

std::function<long long()> compras(Compra b) {
    auto make = [b] {
        auto w = std::make_shared<TF_Nota_Entrada_Novo>(nullptr);
        w->FormShow();
        auto& t = w->tela();
        if (b == Compra::Ano) {
            t.DataInicialEd->setDate(rtl::DateTime(rtl::date().value - 365));
            for (ui::CheckBox* c : {t.CkbFechadas, t.CkbCanceladas, t.CkbDenegadas}) c->setChecked(true);
        } else if (b == Compra::Recebidos) {
            t.pgPrincipal->setActivePage(t.tsImportacaoXML);
            t.cxDataInicial->setDate(rtl::DateTime(rtl::date().value - 365));
        }
        return w;
    };
    if (b == Compra::Abre)
        return [make] { return (long long)make()->Q_Nota_Entrada->recordCount(); };
    auto w = make();
    return [w, b] {
        w->btnLocalizaClick();
        return (long long)(b == Compra::Recebidos ? w->tela().Q_ImportaXML : w->Q_Nota_Entrada)->recordCount();
    };
}

Area notasEntrada() {
    return {"compras",
            [](data::Connection& c, double s) { bench::compras::seed(c, s); },
            [](dialect::Session& s) { s.setUser("COMPRADOR", 7); },
            [] { executa("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;"); },
            {{"abre", true, [] { return compras(Compra::Abre); }},
             {"ano", false, [] { return compras(Compra::Ano); }},
             {"recebidos", false, [] { return compras(Compra::Recebidos); }}}};
}

// ---- the e-document console ----

constexpr int kRomaneiosConsole = bench::console::kRomaneios;

// The console on the list `clausula` holds `chave` (the load list's, the trip's or the MDF-e's).
std::function<long long()> console(int clausula, int chave, void (TF_eDoc::*gerencia)(), data::Query* TelaEDoc::*lista) {
    auto c = kept(new TF_eDoc(nullptr));
    return [=] {
        U_KALDO::LimpaClausulaIn(clausula);
        U_KALDO::InsereClausulaIn(clausula, Value(chave));
        long long linhas = 0;
        gUi->onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = (f.tela().*lista)->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        ((*c).*gerencia)();
        return linhas;
    };
}

Area consoleEDoc() {
    using bench::console::kPrimeiro;
    return {"console",
            [](data::Connection& c, double s) { bench::console::seed(c, manager().port(), int(kRomaneiosConsole * s)); },
            [](dialect::Session& s) { s.setUser("FATURISTA", 7); },
            [] {},
            {{"romaneio", false,
              [] { return console(14, kPrimeiro + kRomaneiosConsole / 2, &TF_eDoc::gerenciarRomaneio, &TelaEDoc::Q_Romaneio); }},
             {"viagem", false,
              [] { return console(14, kPrimeiro + kRomaneiosConsole / 3, &TF_eDoc::gerenciarViagem, &TelaEDoc::Q_Viagem); }},
             {"mdfe", false,
              [] { return console(16, kPrimeiro + kRomaneiosConsole / 4, &TF_eDoc::gerenciarMDFe, &TelaEDoc::Q_MDFe); }},
             // the CT-e tab on one CT-e (list r's CT-e are 10 r + i)
             {"cte", false,
              [] {
                  return console(15, (kPrimeiro + kRomaneiosConsole * 2 / 5) * 10,
                                 &TF_eDoc::gerenciarCTe, &TelaEDoc::Q_Cte);
              }}}};
}

// ---- engines ----

struct Engine {
    std::string name;   // "SQLite", "PostgreSQL"
    bool server = false;
};

std::string gUri;   // the server's address, empty without one
std::string gRun = std::to_string(getpid());

std::string databaseName(const Area& a, double scale) {
    return "brenvo_listas_" + gRun + "_" + a.name + "_" + std::to_string(int(scale * 10));
}
std::string fileName(const Area& a, double scale) {
    return (std::filesystem::temp_directory_path() / (databaseName(a, scale) + ".db")).string();
}

std::unique_ptr<data::Connection> connect(const Engine& e, const Area& a, double scale) {
    if (e.server) return postgres::open(gUri, {}, databaseName(a, scale));
    return sqlite::openFile(fileName(a, scale));
}

void drop(const Engine& e, const Area& a, double scale) {
    if (e.server) {
        auto admin = postgres::open(gUri);
        data::Params p;
        admin->execute("DROP DATABASE IF EXISTS " + databaseName(a, scale) + " WITH (FORCE)", p);
        return;
    }
    for (const char* x : {"", "-wal", "-shm"}) std::filesystem::remove(fileName(a, scale) + x);
}

void build(const Engine& e, const Area& a, double scale) {
    auto t0 = std::chrono::steady_clock::now();
    drop(e, a, scale);
    if (e.server) {
        auto admin = postgres::open(gUri);
        data::Params p;
        admin->execute("CREATE DATABASE " + databaseName(a, scale), p);
        auto c = connect(e, a, scale);
        postgres::installExtension(*c, BRENVO_PG_MODULE);
    }
    auto c = connect(e, a, scale);
    standin::install(*c);
    a.user(*standin::sessionOf(*c));
    a.seed(*c, scale);
    rtl::clearNow();
    standin::analyze(*c);
    std::printf("%s %s %s built in %.1f s\n", e.name.c_str(), a.name, bench::scaleName(scale).c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// The windows' database ("Data_Base") on a new session of the engine, as the host leaves it.
void use(const Engine& e, const Area& a, double scale) {
    auto c = connect(e, a, scale);
    standin::useInstalled(*c);
    a.user(*standin::sessionOf(*c));
    gDb->close();
    gDb->attach(std::move(c));
    a.company();
}

// An opening's first time in a session is "<search>_primeira".
std::string searchName(const Search& s, bool primeira) { return std::string(s.name) + (primeira ? "_primeira" : ""); }

// The searches timed again after the administrator's maintenance are "<...>/analisada".
std::string benchName(const Area& a, const Search& s, const Engine& e, double scale, bool primeira = false,
                      bool analisada = false) {
    return std::string(a.name) + "/" + searchName(s, primeira) + "/" + e.name + "/" + bench::scaleName(scale) +
           (analisada ? "/analisada" : "");
}

// The search timed on the engine; `primeira`: an opening, each time in a new session.
void add(const Engine& e, const Area& a, const Search& s, double scale, bool primeira, bool analisada = false) {
    benchmark::RegisterBenchmark(benchName(a, s, e, scale, primeira, analisada).c_str(), [e, a, s, scale, primeira](benchmark::State& state) {
        ui::testing::ScriptedDriver ui;
        ui.acknowledgeOkBoxes();
        gUi = &ui;
        use(e, a, scale);
        long long rows = 0;
        {
            std::function<long long()> search = s.setup();
            if (s.opening && !primeira) search();   // the session opened it before
            for (auto _ : state) {
                if (primeira) {
                    state.PauseTiming();
                    use(e, a, scale);
                    state.ResumeTiming();
                }
                rows = search();
            }
        }
        state.counters["rows"] = double(rows);
        gDb->close();
        rtl::clearNow();
        gUi = nullptr;
    })->Unit(benchmark::kMillisecond);
}

// The administrator's routine maintenance of the database: ANALYZE of the file with the stock
// sqlite3 tool (its own connection), VACUUM (ANALYZE) of the server's database.
void maintain(const Engine& e, const Area& a, double scale) {
    if (e.server) {
        auto c = postgres::open(gUri, {}, databaseName(a, scale));
        postgres::analyze(*c);   // VACUUM (ANALYZE)
        return;
    }
    sqlite3* h = nullptr;
    if (sqlite3_open(fileName(a, scale).c_str(), &h) == SQLITE_OK) sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// ---- processes at once ----

// Writes or reads the whole of `n` bytes (a pipe between this process and its workstations).
void escreve(int fd, const void* p, size_t n) {
    for (const char* c = static_cast<const char*>(p); n > 0;) {
        ssize_t k = ::write(fd, c, n);
        if (k <= 0) return;
        c += k;
        n -= size_t(k);
    }
}
bool le(int fd, void* p, size_t n) {
    for (char* c = static_cast<char*>(p); n > 0;) {
        ssize_t k = ::read(fd, c, n);
        if (k <= 0) return false;
        c += k;
        n -= size_t(k);
    }
    return true;
}

// What `n` processes at once did: each one's times in ms (empty: it failed), and the wall time
// from their start together to the last one's end, in seconds.
struct AoMesmoTempo {
    std::vector<std::vector<double>> tempos;
    double segundos = 0;
    bool falhou() const {
        return std::any_of(tempos.begin(), tempos.end(), [](const std::vector<double>& t) { return t.empty(); });
    }
};

// `n` processes, each with its own session (this one holds none meanwhile): each readies
// itself with `prepara`(i), then all start together and each runs `roda`(i), which gives its
// times. A process whose work throws is reported failed, with its error on standard error.
AoMesmoTempo aoMesmoTempo(int n, const std::string& nome, const std::function<void(int)>& prepara,
                          const std::function<std::vector<double>(int)>& roda) {
    AoMesmoTempo out;
    int pronto[2], vai[2], volta[2];
    if (::pipe(pronto) || ::pipe(vai) || ::pipe(volta)) return out;
    std::fflush(nullptr);
    std::vector<pid_t> filhos;
    for (int i = 0; i < n; ++i) {
        const pid_t p = ::fork();
        if (p != 0) {
            if (p > 0) filhos.push_back(p);
            continue;
        }
        ::close(pronto[0]);
        ::close(vai[1]);
        ::close(volta[0]);
        std::vector<double> t;
        char c = 1;
        bool avisou = false;
        try {
            prepara(i);
            escreve(pronto[1], &c, 1);
            avisou = true;
            le(vai[0], &c, 1);
            t = roda(i);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "process %d of %s: %s\n", i + 1, nome.c_str(), x.what());
            t.clear();
            if (!avisou) escreve(pronto[1], &c, 1);
        }
        const std::uint32_t k = std::uint32_t(t.size());
        escreve(volta[1], &k, sizeof k);
        escreve(volta[1], t.data(), t.size() * sizeof(double));
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(vai[0]);
    ::close(volta[1]);
    char c;
    for (size_t i = 0; i < filhos.size(); ++i) le(pronto[0], &c, 1);
    const std::string todos(filhos.size(), '\1');
    const auto t0 = std::chrono::steady_clock::now();
    escreve(vai[1], todos.data(), todos.size());
    for (size_t i = 0; i < filhos.size(); ++i) {
        std::uint32_t k = 0;
        if (!le(volta[0], &k, sizeof k)) break;
        std::vector<double> t(k);
        if (!le(volta[0], t.data(), k * sizeof(double))) break;
        out.tempos.push_back(std::move(t));
    }
    out.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (pid_t p : filhos) ::waitpid(p, nullptr, 0);
    for (int fd : {pronto[0], vai[1], volta[0]}) ::close(fd);
    if (out.tempos.size() < size_t(n)) out.tempos.resize(size_t(n));   // the missing ones failed
    return out;
}

double quantil(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}
double mediana(std::vector<double> v) { return quantil(std::move(v), 0.5); }

double ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// `n` workstations searching `vezes` times each, together: each one's median in ms.
std::vector<double> workstations(const Engine& e, const Area& a, const Search& s, double scale, int n, int vezes) {
    auto search = std::make_shared<std::function<long long()>>();
    AoMesmoTempo r = aoMesmoTempo(
        n, std::string(a.name) + "/" + s.name,
        [&](int) {
            auto* ui = new ui::testing::ScriptedDriver;   // the process's, until it ends
            ui->acknowledgeOkBoxes();
            gUi = ui;
            use(e, a, scale);
            *search = s.setup();
            (*search)();
        },
        [&](int) {
            std::vector<double> t;
            for (int k = 0; k < vezes; ++k) {
                const auto t0 = std::chrono::steady_clock::now();
                (*search)();
                t.push_back(ms(t0));
            }
            return std::vector<double>{mediana(t)};
        });
    std::vector<double> out;
    for (const auto& t : r.tempos) out.push_back(t.empty() ? -1 : t[0]);
    return out;
}

// Each search of the server alone (one workstation) and `n` at once.
void workstationsAtOnce(const Engine& e, const std::vector<Area>& areas, double scale, int n) {
    std::printf("\n%d workstations at once on the server, %s (each search's median in ms):\n", n,
                bench::scaleName(scale).c_str());
    for (const Area& a : areas) {
        if (std::string(a.name) == "console") continue;
        for (const Search& s : a.searches) {
            const double so = mediana(workstations(e, a, s, scale, 1, 7));
            const std::vector<double> juntas = workstations(e, a, s, scale, n, 7);
            const bool falhou = so < 0 || juntas.size() != size_t(n) ||
                                std::any_of(juntas.begin(), juntas.end(), [](double x) { return x < 0; });
            const std::string nome = std::string(a.name) + "/" + s.name;
            if (falhou) {
                std::printf("%-40s failed\n", nome.c_str());
                continue;
            }
            const double m = mediana(juntas), pior = *std::max_element(juntas.begin(), juntas.end());
            std::printf("%-40s alone %8.1f  at once %8.1f (slowest %8.1f)  %5.2fx (goal 1.5x)%s\n", nome.c_str(), so, m,
                        pior, m / so, m / so > 1.5 ? "  over" : "");
        }
    }
}

// ---- clerks billing at once ----

// Lists billed a second and a billing's times, of one run of clerks.
struct Faturamentos {
    double porSegundo = -1, mediana = -1, p95 = -1;
    int tentativas = 0;   // billings tried again after a lock wait gave up (ORA-00054)
};

// `clerks` clerks at once, each a process with its own session as the host leaves it, each
// billing `billings` lists of company 1 of the plant year in turn (new lists, made here): a
// billing is "Faturar"'s transaction, tried again when a lock wait gives up.
Faturamentos clerksBilling(const Engine& e, const Area& a, double scale, int clerks, int billings) {
    // lists of a day of the year before, billed on that day: the year's searches timed after
    // them find what they found before
    const rtl::DateTime dia(bench::yearStart().value - 200);
    std::vector<long long> listas;
    {
        auto c = connect(e, a, scale);
        standin::useInstalled(*c);
        listas = bench::addListsToBill(*c, 1, clerks * billings, dia);
    }
    AoMesmoTempo r = aoMesmoTempo(
        clerks, std::string("billing on ") + e.name,
        [&](int) {
            auto* ui = new ui::testing::ScriptedDriver;
            gUi = ui;
            use(e, a, scale);
        },
        [&](int i) {
            std::vector<double> t;
            data::Database& db = *gDb;
            int outras = 0;
            for (int k = 0; k < billings; ++k) {
                const Value romaneio(listas[size_t(i * billings + k)]);
                const auto t0 = std::chrono::steady_clock::now();
                for (;;) {
                    try {
                        db.startTransaction();
                        U_KALDO::detail::executa(billing::blocoFaturamento(true),
                                                 {{"seq_romaneio", romaneio}, {"data", Value(dia)}});
                        U_KALDO::detail::executa(billing::blocoNumeroTitulos(), {{"ROMANEIO", romaneio}});
                        db.commit();
                        break;
                    } catch (const data::DatabaseError& x) {
                        if (db.inTransaction()) db.rollback();
                        if (x.code() != "ORA-00054") throw;
                        ++outras;
                    }
                }
                t.push_back(ms(t0));
            }
            t.push_back(-outras);   // the last value: the billings tried again
            return t;
        });
    Faturamentos f;
    if (r.falhou()) return f;
    std::vector<double> todos;
    for (auto& t : r.tempos) {
        f.tentativas += int(-t.back());
        todos.insert(todos.end(), t.begin(), t.end() - 1);
    }
    f.porSegundo = double(todos.size()) / r.segundos;
    f.mediana = mediana(todos);
    f.p95 = quantil(todos, 0.95);
    return f;
}

} // namespace

// The clerks' billing on both engines, alone and at once, as the summary's lines.
std::vector<std::string> billingSummary(const std::vector<Engine>& engines, const Area& a, double scale, int clerks,
                                        int billings) {
    std::vector<std::string> out;
    char b[256];
    std::map<std::string, Faturamentos> sozinho;
    std::printf("\nclerks billing load lists of company 1, %s (%d billings each):\n", bench::scaleName(scale).c_str(),
                billings);
    for (const Engine& e : engines) {
        const Faturamentos um = clerksBilling(e, a, scale, 1, billings);
        const Faturamentos juntos = clerksBilling(e, a, scale, clerks, billings);
        sozinho[e.name] = um;
        if (um.porSegundo < 0 || juntos.porSegundo < 0) {
            std::snprintf(b, sizeof b, "billing on %s: failed", e.name.c_str());
            out.push_back(b);
            continue;
        }
        std::printf("%-11s one clerk: %6.1f lists/s, median %6.1f ms, p95 %6.1f ms;  %d at once: %6.1f lists/s, "
                    "median %6.1f ms, p95 %6.1f ms (%d tried again)\n",
                    e.name.c_str(), um.porSegundo, um.mediana, um.p95, clerks, juntos.porSegundo, juntos.mediana,
                    juntos.p95, juntos.tentativas);
        const double vazao = juntos.porSegundo / um.porSegundo, espera = juntos.p95 / um.mediana;
        std::snprintf(b, sizeof b, "%-62s %7.2fx%s", ("billing: " + std::to_string(clerks) + " clerks' lists a second / one clerk's, " + e.name).c_str(),
                      vazao, e.server ? (vazao < 3 ? " (goal at least 3x)  under" : " (goal at least 3x)") : "");
        out.push_back(b);
        std::snprintf(b, sizeof b, "%-62s %7.2fx%s", ("billing: p95 among " + std::to_string(clerks) + " / median alone, " + e.name).c_str(),
                      espera, e.server ? (espera > 3 ? " (goal 3x)  over" : " (goal 3x)") : "");
        out.push_back(b);
    }
    if (engines.size() > 1 && sozinho[engines[0].name].mediana > 0 && sozinho[engines[1].name].mediana > 0) {
        const double r = sozinho[engines[1].name].mediana / sozinho[engines[0].name].mediana;
        std::snprintf(b, sizeof b, "%-62s %7.2fx (goal 1.5x)%s", "billing alone: server / embedded (median)", r,
                      r > 1.5 ? "  over" : "");
        out.push_back(b);
    }
    return out;
}

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const std::vector<double> scales = bench::takeScales(args, {1, 2});
    std::set<std::string> only;
    bool keep = false, reuse = false;
    int estacoes = 8, balconistas = 8, faturamentos = 16;
    bool analisa = true;
    for (auto it = args.begin(); it != args.end();) {
        std::string a = *it;
        if (a.rfind("--reuse=", 0) == 0) {
            gRun = a.substr(8);
            reuse = keep = true;
            it = args.erase(it);
            continue;
        }
        if (a == "--keep") {
            keep = true;
            it = args.erase(it);
            continue;
        }
        if (a.rfind("--workstations=", 0) == 0) {
            estacoes = std::atoi(a.c_str() + 15);
            it = args.erase(it);
            continue;
        }
        if (a == "--no-analyze") {
            analisa = false;
            it = args.erase(it);
            continue;
        }
        if (a.rfind("--clerks=", 0) == 0) {
            balconistas = std::atoi(a.c_str() + 9);
            it = args.erase(it);
            continue;
        }
        if (a.rfind("--billings=", 0) == 0) {
            faturamentos = std::max(1, std::atoi(a.c_str() + 11));
            it = args.erase(it);
            continue;
        }
        if (a.rfind("--only=", 0) != 0) {
            ++it;
            continue;
        }
        for (size_t s = 7; s <= a.size();) {
            size_t e = a.find(',', s);
            if (e == std::string::npos) e = a.size();
            only.insert(a.substr(s, e - s));
            s = e + 1;
        }
        it = args.erase(it);
    }
    bench::initializeScaled(args);

    std::vector<Engine> engines{{"SQLite", false}};
    if (const char* uri = std::getenv("BRENVO_PG_URI"); uri && *uri) {
        gUri = uri;
        engines.push_back({"PostgreSQL", true});
    } else {
        std::printf("PostgreSQL: BRENVO_PG_URI not set, no server runs\n");
    }
    std::vector<Area> areas;
    for (Area a : {ano(), titulosPagar(), titulosReceber(), notasEntrada(), consoleEDoc()})
        if (only.empty() || only.count(a.name)) areas.push_back(std::move(a));

    auto db = std::make_unique<data::Database>("Data_Base");
    gDb = db.get();
    std::map<std::string, double> times;
    std::vector<std::string> faturamento;   // the billing's summary lines
    for (double scale : scales) {
        benchmark::ClearRegisteredBenchmarks();
        for (const Area& a : areas)
            for (const Engine& e : engines)
                if (!reuse) build(e, a, scale);
        // each search on one engine beside the same on the other, interleaved
        for (const Area& a : areas)
            for (const Search& s : a.searches)
                for (const Engine& e : engines) {
                    add(e, a, s, scale, false);
                    if (s.opening) add(e, a, s, scale, true);
                }
        bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (auto& [k, v] : reporter.times) times[k] = v;
        gDb->close();
        if (engines.size() > 1 && estacoes > 0 && scale == scales.front())
            workstationsAtOnce(engines[1], areas, scale, estacoes);
        // it bills lists of the year: the year's database grows
        if (balconistas > 0 && scale == scales.front())
            for (const Area& a : areas)
                if (std::string(a.name) == "ano") faturamento = billingSummary(engines, a, scale, balconistas, faturamentos);
        // last, the searches again after the administrator's maintenance
        if (analisa && scale == scales.front()) {
            benchmark::ClearRegisteredBenchmarks();
            for (const Area& a : areas)
                for (const Engine& e : engines) maintain(e, a, scale);
            for (const Area& a : areas)
                for (const Search& s : a.searches)
                    for (const Engine& e : engines) {
                        add(e, a, s, scale, false, true);
                        if (s.opening) add(e, a, s, scale, true, true);
                    }
            bench::RatioReporter depois;
            benchmark::RunSpecifiedBenchmarks(&depois);
            for (auto& [k, v] : depois.times) times[k] = v;
            gDb->close();
        }
        for (const Area& a : areas)
            for (const Engine& e : engines)
                if (!keep) drop(e, a, scale);
                else std::printf("kept: %s\n", e.server ? databaseName(a, scale).c_str() : fileName(a, scale).c_str());
    }
    benchmark::ClearRegisteredBenchmarks();
    gDb = nullptr;
    db.reset();

    auto time = [&](const Area& a, const Search& s, const Engine& e, double scale, bool primeira = false,
                    bool analisada = false) {
        auto it = times.find(benchName(a, s, e, scale, primeira, analisada));
        return it == times.end() ? 0.0 : it->second;
    };
    auto line = [](const std::string& what, double a, double b, double goal) {
        if (a <= 0 || b <= 0) return;
        std::printf("%-62s %7.2fx (goal %gx)%s\n", what.c_str(), a / b, goal, a / b > goal ? "  over" : "");
    };
    std::printf("\n");
    for (const Area& a : areas)
        for (const Search& s : a.searches) {
            const std::string search = std::string(a.name) + "/" + s.name;
            for (double scale : scales) {
                const std::string at = search + " " + bench::scaleName(scale) + (s.opening ? ", within the session" : "");
                const double emb = time(a, s, engines[0], scale);
                const double srv = engines.size() > 1 ? time(a, s, engines[1], scale) : 0;
                std::printf("%-62s %9.1f ms embedded %9.1f ms server%s\n", at.c_str(), emb, srv,
                            s.opening && srv > 20 ? "  (goal under 20 ms: over)" : "");
                line(at + ": server / embedded", srv, emb, s.opening ? 2 : 1.5);
            }
            if (s.opening)
                for (double scale : scales) {
                    const std::string at = search + " " + bench::scaleName(scale) + ", a workstation's first opening";
                    std::printf("%-62s %9.1f ms embedded %9.1f ms server\n", at.c_str(), time(a, s, engines[0], scale, true),
                                engines.size() > 1 ? time(a, s, engines[1], scale, true) : 0.0);
                }
            for (double scale : scales)
                for (bool primeira : {false, true}) {
                    if (primeira && !s.opening) continue;
                    const double emb = time(a, s, engines[0], scale, primeira, true);
                    const double srv = engines.size() > 1 ? time(a, s, engines[1], scale, primeira, true) : 0;
                    if (emb <= 0 && srv <= 0) continue;
                    const std::string at = search + " " + bench::scaleName(scale) +
                                           (primeira ? ", first opening" : "") + " after ANALYZE";
                    std::printf("%-62s %9.1f ms embedded %9.1f ms server\n", at.c_str(), emb, srv);
                    line(at + ": embedded / before", emb, time(a, s, engines[0], scale, primeira), 1.2);
                    if (engines.size() > 1) {
                        line(at + ": server / before", srv, time(a, s, engines[1], scale, primeira), 1.2);
                        if (!primeira) line(at + ": server / embedded", srv, emb, s.opening ? 2 : 1.5);
                    }
                }
            if (engines.size() > 1)
                for (double scale : scales)
                    for (double d : scales)
                        if (d == 2 * scale)
                            line(search + " server " + bench::scaleName(d) + " / " + bench::scaleName(scale) + " (doubling)",
                                 time(a, s, engines[1], d), time(a, s, engines[1], scale), 2.1);
        }
    for (const std::string& l : faturamento) std::printf("%s\n", l.c_str());
    benchmark::Shutdown();
    return 0;
}
