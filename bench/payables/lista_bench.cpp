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

const rtl::DateTime kHoje = rtl::DateTime::encode(2023, 12, 20);

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    long long titulos = 0;

    explicit Planta(int quantos) {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("PAGADOR", 7);
        mem.session().setSysdate(Value(kHoje));
        rtl::setNow(kHoje);
        auto exec = [&](const std::string& sql, data::Params p = {}) { mem.exec(sql, std::move(p)); };
        for (int e : {1, 2})
            exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) VALUES (" + std::to_string(e) +
                 ", 'FRIGORIFICO " + std::to_string(e) + "', 1)");
        exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (1, 'Real', ',0.00', 'R$')");
        exec("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL, CONTA_MOEDA_INTERNACIONAL) VALUES (1, 0)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
             "VALUES (1, 1, 'DUP', 'DUPLICATA')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (1, 'PAGADOR')");
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_TITULO_PAGAR) VALUES (1, 'PAGADOR', 1)");
        exec("INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES (1, 'Pagamento', 1, 'B')");
        for (int f = 1; f <= 400; ++f)
            exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, SITUACAO, TIPO_PESSOA) "
                 "VALUES (" + std::to_string(f) + ", 'FORNECEDOR " + std::to_string(f) + "', 'F" + std::to_string(f) +
                 "', '11444777000161', 'A', 'J')");
        mem.connection().startTransaction();
        data::Params p;
        for (int t = 1; t <= quantos; ++t) {
            rtl::DateTime emissao = rtl::DateTime::encode(2023, 1, 1).addDays(double(t % 350));
            bool baixado = t % 10 != 0;
            p["k"].value = Value(t);
            p["n"].value = Value("NF-" + std::to_string(t));
            p["v"].value = Value(100.0 + t % 9000);
            p["f"].value = Value(1 + t % 400);
            p["e"].value = Value(1 + t % 2);
            p["em"].value = Value(emissao);
            p["venc"].value = Value(emissao.addDays(30));
            p["b"].value = baixado ? Value(emissao.addDays(30)) : Value();
            mem.connection().execute(
                "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, "
                "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, SITUACAO_APROVACAO, "
                "USUARIO_CRIACAO, DATA_BAIXA, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_INDICE, MODALIDADE_PAGAMENTO, "
                "TIPO_DESCONTO, MULTA, MORA_DIARIA, DESCONTO, ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, "
                "VALOR_JUROS, NUMERO_TITULO_BANCO, DATA_CRIACAO) VALUES (:k, :n, :v, :f, :venc, :venc, :em, 'D', 1, 'A', "
                "'PAGADOR', :b, :e, :e, 1, '00', 'P', 2, 0.33, 0, 0, 0, 0, 0, 0, 0, '.', :em)",
                p);
            if (baixado)
                mem.connection().execute(
                    "INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, "
                    "DATA, VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_PAGAMENTO, DATA_CRIACAO, USUARIO) VALUES (:k, :k, 1, :b, :v, :v, "
                    "1, :b, 'PAGADOR')",
                    p);
            ++titulos;
        }
        mem.connection().commit();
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
