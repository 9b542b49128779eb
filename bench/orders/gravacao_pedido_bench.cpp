// "Grava" on the demo's order 10011 in the order window (headless, on the host's demo
// database): the window opened from the order list on the order, its observation changed and
// saved. The order is on a pending load list, so the save also closes it (and the next round
// reopens it first). And "Grava" of a new order typed from zero: agent, client, delivery date,
// species and two items of the agent's table, stored open.
//
//   gravacao_pedido_bench [benchmark flags]
//   BRENVO_DEMO_DB=<file> gravacao_pedido_bench: on a copy of a database the host's demo ran on
//
// A save takes some 40 ms (debug build, 2026); in the release build some 7 ms, and a new
// order's about 1.3 ms (the item window stored its items). A save that waits seconds is
// waiting for another session's write lock: it waits once and ends with the busy database's
// message (the credit update of the window's opening stops at the first such wait).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "database/StandIn.h"
#include "framework/routines/Sessao.h"
#include "host/Seed.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"

namespace {

constexpr long long kPedido = 10011;
data::Database* gDb = nullptr;

void reabre() {
    data::Params p;
    p["p"].value = data::Value(kPedido);
    gDb->execute("UPDATE KALDO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :p", p);
    gDb->commit();
}

rtl::DateTime emissao() {
    data::Params p;
    p["p"].value = data::Value(kPedido);
    data::ResultSet r;
    gDb->execute("SELECT DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", p, &r);
    return data::valueAsDateTime(r.rows.at(0).at(0));
}

void BM_GravaPedido(benchmark::State& state) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    ui.answerWhen("Fechar o pedido?", ui::Result_No);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reabre();
        auto* lista = new TF_DigitacaoPedido(nullptr);
        lista->origem = "CA";
        if (!lista->AbrePedido(data::Value(1), data::Value(kPedido), emissao())) std::fprintf(stderr, "pedido não aberto\n");
        auto* janela = new TF_DigitacaoPedidoDetalhe(nullptr);
        janela->MainTable = lista->MainTable;
        janela->Altera();
        janela->show();
        lista->MainTable->fieldByName("OBS_CONT").setString("Entrega " + std::to_string(++n));
        state.ResumeTiming();
        try {
            janela->B_GravaClick();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "recusado: %s: %s\n", e.what(), ui.lastMessage() ? ui.lastMessage()->text.c_str() : "");
        }
        state.PauseTiming();
        janela->release();
        lista->release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GravaPedido)->Unit(benchmark::kMillisecond)->Iterations(5);

// The item editor, opened by the order window once its header is settled: two products typed,
// each stored.
void digitaItens(TF_DigitacaoPedidoDetalheProduto& e) {
    const std::pair<const char*, double> itens[] = {{"3001", 100}, {"3002", 50}};
    for (const auto& [produto, quantidade] : itens) {
        e.MainTable->fieldByName("CODIGO_PRODUTO").setString(produto);
        e.DBEdit1->exit();
        e.DBEdit2->enter();
        e.MainTable->fieldByName("QUANTIDADE").setFloat(quantidade);
        e.DBEdit2->exit();
        e.B_Novo->click();
    }
    e.B_Sair->click();
}

void BM_GravaPedidoNovo(benchmark::State& state) {
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    ui.answerWhen("Fechar o pedido?", ui::Result_No);
    ui.onEveryModal("TF_DigitacaoPedidoDetalheProduto",
                    [](ui::Form& f) { digitaItens(dynamic_cast<TF_DigitacaoPedidoDetalheProduto&>(f)); });
    for (auto _ : state) {
        state.PauseTiming();
        auto* lista = new TF_DigitacaoPedido(nullptr);
        lista->origem = "CA";
        lista->AbrePedido(data::Value(1), data::Value(-1), rtl::date());
        auto* janela = new TF_DigitacaoPedidoDetalhe(nullptr);
        janela->MainTable = lista->MainTable;
        janela->Novo();
        janela->show();
        data::Query& q = *lista->MainTable;
        q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setInteger(1);
        janela->DBEdit1Exit();
        janela->DBEdit4Enter();
        q.fieldByName("CODIGO_ENTIDADE_CLIENTE").setInteger(1021);
        janela->DBEdit4Exit();
        janela->CheckBox1->setChecked(true);
        janela->CheckBox1Click();
        q.fieldByName("DATA_ENTREGA").setDateTime(rtl::DateTime(rtl::date().value + 1));
        janela->AdrockDBDateTimeEdit1Exit();
        q.fieldByName("ID_ESPECIE_COBRANCA").setInteger(1);
        janela->DBEdit11Exit();   // the header settled: the items
        if (janela->Q_Item_Pedido->recordCount() != 2)
            std::fprintf(stderr, "itens: %d (%s)\n", janela->Q_Item_Pedido->recordCount(),
                         ui.lastMessage() ? ui.lastMessage()->text.c_str() : "");
        state.ResumeTiming();
        try {
            janela->B_GravaClick();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "recusado: %s: %s\n", e.what(), ui.lastMessage() ? ui.lastMessage()->text.c_str() : "");
        }
        state.PauseTiming();
        janela->release();
        lista->release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GravaPedidoNovo)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    const auto arquivo = std::filesystem::temp_directory_path() / ("gravacao_pedido_" + std::to_string(getpid()) + ".db");
    // BRENVO_DEMO_DB: a copy of a database the host's demo ran on, instead of fresh demo rows
    const char* demo = std::getenv("BRENVO_DEMO_DB");
    if (demo) std::filesystem::copy_file(demo, arquivo, std::filesystem::copy_options::overwrite_existing);
    {
        auto c = sqlite::openFile(arquivo.string());
        standin::install(*c);
        host::completaStandIn(*c);
        host::semeiaDemo(*c);
        // the host's demo seeds, in its order
        standin::seedDemo(*c);
        standin::seedDemoEDoc(*c);
        standin::seedDemoNotasFaturadas(*c);
        standin::seedDemoNotasEntrada(*c);
        standin::seedDemoImportacao(*c);
        standin::seedDemoPagar(*c);
        standin::seedDemoReceber(*c);
        standin::seedDemoInstrucoes(*c);
        standin::seedDemoDocumentos(*c);
        standin::seedDemoFrete(*c);
        standin::seedDemoDevolucao(*c);
        standin::seedDemoRoteirizacao(*c, std::filesystem::temp_directory_path().string());
        standin::advanceSequences(*c);
        c->commit();
        data::Database db{"Data_Base"};
        db.attach(sqlite::attach(static_cast<sqlite3*>(c->nativeHandle())));
        gDb = &db;
        sqlite::sessionOf(*c)->setUser("DEMO", 100);
        data::Params e;
        e["e"].value = data::Value(1);
        c->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", e);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gDb = nullptr;
    }
    std::error_code ec;
    std::filesystem::remove(arquivo, ec);
    return 0;
}
