// The e-document console opened on one load list of a year of a large plant: 60,000
// invoices on 12,000 load lists, with titles, orders and their NF-e; each list travels on a
// trip whose CT-e carry its invoices and has its MDF-e.
#include <benchmark/benchmark.h>

#include <string>

#include "database/StandIn.h"
#include "edoc/U_eDoc.h"
#include "edoc/testing/ManagerStandin.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

constexpr int kRomaneios = 12000;
constexpr int kNotasPorRomaneio = 5;
constexpr int kPrimeiro = 500000;   // far from the demo's numbers

data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

struct Planta {
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    edoc::testing::ManagerStandin manager{{"11222333000181", "MATRIZ", "faturista", "bench"}};
    TF_eDoc* console = nullptr;

    Planta() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("FATURISTA", 7);
        standin::seedDemo(mem.connection());
        standin::seedDemoEDoc(mem.connection());
        mem.exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :porta, EDOC_USUARIO = "
                 "'faturista', EDOC_GRUPO = 'MATRIZ', EDOC_SENHA = 'bench'",
                 binds({{"porta", data::Value(manager.port())}}));
        db.startTransaction();
        for (int r = kPrimeiro; r < kPrimeiro + kRomaneios; ++r) {
            int dia = (r - kPrimeiro) / 40;
            mem.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO) "
                     "VALUES (:r, 1, TRUNC(SYSDATE) - :d, TRUNC(SYSDATE) - :d, 'F')",
                     binds({{"r", r}, {"d", dia}}));
            for (int i = 0; i < kNotasPorRomaneio; ++i) {
                long long s = static_cast<long long>(r) * 10 + i;
                auto b = binds({{"s", data::Value(s)}, {"r", r}, {"d", dia}});
                mem.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
                         "SEQUENCIAL_ROMANEIO, SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, ID_ESPECIE_COBRANCA) "
                         "VALUES (:s, :s, 1, :r, 'F', 1, 1)", b);
                mem.exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, MODELO, ESPECIE, SERIE, "
                         "NUMERO_DOCUMENTO, SITUACAO, FORMA_EMISSAO, NOME_DEST, DATA_EMISSAO, DATA_SAIDA_ENTRADA, "
                         "VALOR_TOTAL) VALUES (:s, 1, '55', 'NFE', '1', :s, 'A', 1, 'CLIENTE', TRUNC(SYSDATE) - :d, "
                         "TRUNC(SYSDATE) - :d, 1000)", b);
                mem.exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
                         "CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, ID_NOTA_FISCAL, SITUACAO) VALUES (:s, :s, :s, 1, :r, :s, 'G')",
                         b);
                mem.exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (:s, 1000)", b);
                mem.exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, "
                         "SEQUENCIAL_TITULO_RECEBER) VALUES (:s, :s)", b);
                mem.exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, "
                         "EMITENTE_ID_ENTIDADE, FECHADO, ID_CTE_VIAGEM, DATA_EMISSAO) VALUES (:s, 'A', 1, :s, '1', 'CTE', "
                         "1030, 1, :r, TRUNC(SYSDATE) - :d)", b);
                mem.exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, ID_CTE, "
                         "SEQUENCIAL_NOTA_SAIDA) VALUES (:s, :r, :s, :s)", b);
            }
            auto b = binds({{"r", r}, {"d", dia}});
            mem.exec("INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, EMITENTE_ID_ENTIDADE, CODIGO_EMPRESA) "
                     "VALUES (:r, 1030, 1)", b);
            mem.exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, NUMERO_MDFE, SERIE, MODELO_CODIGO_DOCUMENTO, "
                     "DATA_EMISSAO, FORMA_EMISSAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO_FECHAMENTO) "
                     "VALUES (:r, 'A', :r, 1, '58', TRUNC(SYSDATE) - :d, 1, 1, :r, 'F')", b);
        }
        db.commit();
        ui.acknowledgeOkBoxes();
        console = new TF_eDoc(nullptr);
    }
    ~Planta() { console->release(); }
};

Planta& planta() {
    static Planta p;
    return p;
}

// From the load-list key to the console shown with its list, its parameters and the
// manager's mode read.
void BM_ConsoleRomaneio(benchmark::State& state) {
    Planta& p = planta();
    int romaneio = kPrimeiro + kRomaneios / 2;
    for (auto _ : state) {
        U_KALDO::LimpaClausulaIn(14);
        U_KALDO::InsereClausulaIn(14, data::Value(romaneio));
        int linhas = 0;
        p.ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = f.tela().Q_Romaneio->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        p.console->gerenciarRomaneio();
        if (linhas != kNotasPorRomaneio) state.SkipWithError("wrong row count");
        if (p.console->tela().Q_Romaneio->active()) state.SkipWithError("the console kept its list open");
    }
}
BENCHMARK(BM_ConsoleRomaneio)->Unit(benchmark::kMillisecond);

// The console on one trip's CT-e ("Viagem") and on one load list's MDF-e.
void BM_ConsoleViagem(benchmark::State& state) {
    Planta& p = planta();
    int viagem = kPrimeiro + kRomaneios / 3;
    for (auto _ : state) {
        U_KALDO::LimpaClausulaIn(14);
        U_KALDO::InsereClausulaIn(14, data::Value(viagem));
        int linhas = 0;
        p.ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = f.tela().Q_Viagem->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        p.console->gerenciarViagem();
        if (linhas != kNotasPorRomaneio) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ConsoleViagem)->Unit(benchmark::kMillisecond);

void BM_ConsoleMDFe(benchmark::State& state) {
    Planta& p = planta();
    int mdfe = kPrimeiro + kRomaneios / 4;
    for (auto _ : state) {
        U_KALDO::LimpaClausulaIn(16);
        U_KALDO::InsereClausulaIn(16, data::Value(mdfe));
        int linhas = 0;
        p.ui.onModal<TF_eDoc>([&](TF_eDoc& f) {
            linhas = f.tela().Q_MDFe->recordCount();
            f.setModalResult(ui::Result_OK);
        });
        p.console->gerenciarMDFe();
        if (linhas != 1) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ConsoleMDFe)->Unit(benchmark::kMillisecond);

// The load-list query alone.
void BM_ConsultaRomaneio(benchmark::State& state) {
    Planta& p = planta();
    U_KALDO::LimpaClausulaIn(14);
    U_KALDO::InsereClausulaIn(14, data::Value(kPrimeiro + 1));
    data::Query& q = *p.console->tela().Q_Romaneio;
    for (auto _ : state) {
        q.close();
        q.open();
        if (q.recordCount() != kNotasPorRomaneio) state.SkipWithError("wrong row count");
    }
    q.close();
}
BENCHMARK(BM_ConsultaRomaneio)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
