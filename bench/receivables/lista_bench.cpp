// The receivable titles list opening on a year of a large plant: at scale 1, 24,000
// receivable titles of 400 clients over two companies, nine in ten settled, the rest open or
// overdue; one in four billed (tied to its invoice and order), half with a boleto, one in
// twenty with an inconsistency, one in ten in dollars. "Abertos" is the list's first search;
// "Todos" also takes the settled and the overdue titles of the year; "Numero" narrows all of
// them by the start of the number. Each search beside its bare SQL and beside the list's first
// query (bench/ListBench.h).
//
//   receber_lista_bench [--scale=1,2,4] [benchmark flags]
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/ListBench.h"
#include "bench/receivables/Titulos.h"
#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "tests/receivables/TituloReceberReferencia.h"

namespace {

using data::Value;

using bench::receber::kHoje;

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};

    explicit Planta(int quantos) {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("RECEBEDOR", 7);
        mem.session().setSysdate(Value(kHoje));
        rtl::setNow(kHoje);
        bench::receber::seed(mem.connection(), quantos);
        F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    }
    ~Planta() {
        for (ui::Form* f : std::initializer_list<ui::Form*>{F_PesquisaGlobal, F_PesquisaGlobal2}) f->release();
        F_PesquisaGlobal = nullptr;
        F_PesquisaGlobal2 = nullptr;
        rtl::clearNow();
    }
};

enum class Busca { Abertos, Todos, Numero };

// The list shown and searched: its query as the window sent it (with `texto` as its design
// text when given).
TF_Titulo_Receber_Novo* lista(Busca busca, const std::vector<std::string>* texto = nullptr) {
    auto* l = new TF_Titulo_Receber_Novo(nullptr);
    l->show();   // the first search, "Abertos"
    if (texto) {
        data::Strings t;
        t = *texto;
        l->sql_anterior = t.text();
    }
    if (busca != Busca::Abertos) {
        l->CheckBox2->setChecked(true);
        l->CheckBox3->setChecked(true);
    }
    if (busca == Busca::Numero) {
        l->ComboBox1->select(0);   // "Numero Titulo"
        l->ComboBox2->setItemIndex(1);   // "Iniciado"
        l->Word_Search->setText("NF-12");
    }
    if (texto || busca != Busca::Abertos) l->B_PesquisaClick();
    return l;
}

struct Escala {
    std::unique_ptr<Planta> planta;
    ui::testing::ScriptedDriver ui;
    std::map<std::string, bench::Sent> enviado, referencia;
};

const std::pair<const char*, Busca> kBuscas[] = {{"abertos", Busca::Abertos}, {"todos", Busca::Todos}, {"numero", Busca::Numero}};

std::function<void()> prepara(double escala) {
    auto e = std::make_shared<Escala>();
    e->planta = std::make_unique<Planta>(int(24000 * escala));
    sqlite::Session* s = &e->planta->mem.session();
    const std::string x = bench::scaleName(escala);
    const auto ref = receber::referencia::SqlTituloReceber();
    for (auto [nome, busca] : kBuscas)
        bench::registerSearch(nome, x, s, ref, e->enviado[nome], e->referencia[nome],
                              [busca = busca](const std::vector<std::string>* texto, bench::Sent* enviado) {
                                  TF_Titulo_Receber_Novo* l = lista(busca, texto);
                                  if (enviado) *enviado = bench::sentBy(*l->Q_Titulo_Receber);
                                  long long n = l->Q_Titulo_Receber->recordCount();
                                  l->release();
                                  return n;
                              });
    return [e]() mutable { e.reset(); };
}

} // namespace

int main(int argc, char** argv) { return bench::runScales(argc, argv, {"abertos", "todos", "numero"}, prepara); }
