// The payables list opening on a year of a large plant: at scale 1, 24,000 payable titles
// of 400 suppliers over two companies, nine in ten settled with their payment, the rest
// open or overdue. "Abertos" is the list's first search; "Todos" also takes the settled
// and the overdue titles of the year. Each search beside its bare SQL and beside the
// list's first query (bench/ListBench.h).
//
//   pagar_lista_bench [--scale=1,2,4] [benchmark flags]
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/ListBench.h"
#include "bench/payables/Titulos.h"
#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/payables/TituloPagarReferencia.h"

namespace {

using data::Value;

using bench::pagar::kHoje;

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    long long titulos = 0;

    explicit Planta(int quantos) {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("PAGADOR", 7);
        mem.session().setSysdate(Value(kHoje));
        rtl::setNow(kHoje);
        bench::pagar::seed(mem.connection(), quantos);
        titulos = quantos;
        F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }
    ~Planta() {
        for (ui::Form* f : std::initializer_list<ui::Form*>{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5})
            f->release();
        F_PesquisaGlobal = nullptr;
        F_PesquisaGlobal2 = nullptr;
        F_PesquisaGlobal5 = nullptr;
        rtl::clearNow();
    }
};

// The list shown, with "Todos" when `todos`: its search as the window sent it.
TF_Titulo_Pagar* lista(bool todos, const std::vector<std::string>* texto = nullptr) {
    auto* l = new TF_Titulo_Pagar(nullptr);
    if (texto) {
        l->show();   // the designed text is kept when the list is created
        data::Strings t;
        t = *texto;
        l->sql_titulo_pagar = t.text();
        l->B_PesquisaClick();
    } else {
        l->show();
    }
    if (todos) {
        for (const char* c : {"CheckBox2", "CheckBox3"}) dynamic_cast<ui::CheckBox*>(l->findComponent(c))->setChecked(true);
        l->B_PesquisaClick();
    }
    return l;
}

struct Escala {
    std::unique_ptr<Planta> planta;
    ui::testing::ScriptedDriver ui;
    std::map<std::string, bench::Sent> enviado, referencia;
};

std::function<void()> prepara(double escala) {
    auto e = std::make_shared<Escala>();
    e->planta = std::make_unique<Planta>(int(24000 * escala));
    sqlite::Session* s = &e->planta->mem.session();
    const std::string x = bench::scaleName(escala);
    const auto ref = pagar::referencia::SqlTituloPagar();
    for (auto [busca, todos] : {std::pair<const char*, bool>{"abertos", false}, {"todos", true}})
        bench::registerSearch(busca, x, s, ref, e->enviado[busca], e->referencia[busca],
                              [todos = todos](const std::vector<std::string>* texto, bench::Sent* enviado) {
                                  TF_Titulo_Pagar* l = lista(todos, texto);
                                  if (enviado) *enviado = bench::sentBy(*l->Q_TituloPagar);
                                  long long n = l->Q_TituloPagar->recordCount();
                                  l->release();
                                  return n;
                              });
    return [e]() mutable { e.reset(); };
}

} // namespace

int main(int argc, char** argv) { return bench::runScales(argc, argv, {"abertos", "todos"}, prepara); }
