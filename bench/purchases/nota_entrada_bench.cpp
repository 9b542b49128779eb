// The purchase-invoice browser on a year of a large plant: 40,000 purchase invoices of 400
// suppliers and 30,000 received documents, with their manifestations.
#include <benchmark/benchmark.h>

#include <string>

#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "purchases/U_Nota_Entrada_Novo.h"

namespace {

constexpr int kNotas = 40000;
constexpr int kRecebidos = 30000;
constexpr int kFornecedores = 400;

data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;

    Planta() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("COMPRADOR", 7);
        standin::seedDemo(mem.connection());
        standin::seedDemoNotasEntrada(mem.connection());
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        ui.acknowledgeOkBoxes();
        db.startTransaction();
        for (int f = 1; f <= kFornecedores; ++f)
            mem.exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, SITUACAO) "
                     "VALUES (:f, :n, :c, 'SP', 'A')",
                     binds({{"f", 20000 + f}, {"n", data::Value("FORNECEDOR " + std::to_string(f))},
                            {"c", data::Value(std::to_string(30000000000000LL + f))}}));
        const char* situacoes[] = {"A", "F", "F", "F", "D", "V", "C"};
        for (int n = 1; n <= kNotas; ++n)
            mem.exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                     "NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO, "
                     "ORIGEM, CODIGO_INDICE, VALOR_TOTAL, ID_MODELO_DOCUMENTO_EFD, CHAVE_ACESSO_NFE) VALUES (:s, :e, :f, "
                     ":s, '1', 'NFE', TRUNC(SYSDATE) - :d - 1, TRUNC(SYSDATE) - :d, 9001, :sit, 'M', 1, 1000, 55, :k)",
                     binds({{"s", 100000 + n}, {"e", n % 5 ? 1 : 2}, {"f", 20001 + n % kFornecedores},
                            {"d", n % 365}, {"sit", data::Value(situacoes[n % 7])},
                            {"k", data::Value("3524" + std::to_string(10000000000LL + n) + std::string(30, '0'))}}));
        for (int r = 1; r <= kRecebidos; ++r) {
            std::string k = "3524" + std::to_string(20000000000LL + r) + std::string(30, '1');
            mem.exec("INSERT INTO KALDO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, SERIE, NNF, "
                     "SITUACAO_NFE, TIPO_CONSULTA, DHEMI, CNPJ_EMITENTE, VALOR_TOTAL, XML_DOWNLOAD, "
                     "CIENCIAOPERACAO_CONFIRMADA) VALUES (:id, 1, :k, '1', :id, 'AUTORIZADA', 'NFE', SYSDATE - :d, :c, 10, "
                     "'N', 'N')",
                     binds({{"id", 100000 + r}, {"k", data::Value(k)}, {"d", r % 365},
                            {"c", data::Value(std::to_string(30000000000000LL + r % kFornecedores))}}));
            if (r % 3 == 0)
                mem.exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) "
                         "VALUES (:id, :k, '2')",
                         binds({{"id", 100000 + r}, {"k", data::Value(k)}}));
        }
        db.commit();
    }
};

Planta& planta() {
    static Planta p;
    return p;
}

// The browser shown: the last 60 days of open, divergent and warned invoices.
void BM_AbreNotasEntrada(benchmark::State& st) {
    planta();
    for (auto _ : st) {
        TF_Nota_Entrada_Novo b(nullptr);
        b.FormShow();
        benchmark::DoNotOptimize(b.Q_Nota_Entrada->recordCount());
    }
}
BENCHMARK(BM_AbreNotasEntrada)->Unit(benchmark::kMillisecond);

// A year of every situation.
void BM_PesquisaAnoNotasEntrada(benchmark::State& st) {
    planta();
    TF_Nota_Entrada_Novo b(nullptr);
    b.FormShow();
    auto& t = b.tela();
    t.DataInicialEd->setDate(rtl::DateTime(rtl::date().value - 365));
    for (ui::CheckBox* c : {t.CkbFechadas, t.CkbCanceladas, t.CkbDenegadas}) c->setChecked(true);
    for (auto _ : st) {
        b.btnLocalizaClick();
        benchmark::DoNotOptimize(b.Q_Nota_Entrada->recordCount());
    }
}
BENCHMARK(BM_PesquisaAnoNotasEntrada)->Unit(benchmark::kMillisecond);

// A year of received documents on "Importação XML".
void BM_PesquisaAnoRecebidos(benchmark::State& st) {
    planta();
    TF_Nota_Entrada_Novo b(nullptr);
    b.FormShow();
    auto& t = b.tela();
    t.pgPrincipal->setActivePage(t.tsImportacaoXML);
    t.cxDataInicial->setDate(rtl::DateTime(rtl::date().value - 365));
    for (auto _ : st) {
        b.btnLocalizaClick();
        benchmark::DoNotOptimize(t.Q_ImportaXML->recordCount());
    }
}
BENCHMARK(BM_PesquisaAnoRecebidos)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
