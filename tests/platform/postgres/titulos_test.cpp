// The payables and receivables lists' queries on the server against the queries they replaced
// (kept in tests/payables/TituloPagarReferencia.cpp and tests/receivables/
// TituloReceberReferencia.cpp): the same titles and the same values in every column, over the
// benchmark's titles (settled, open, overdue, foreign, with boletos and inconsistencies) and
// the lists' searches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bench/payables/Titulos.h"
#include "bench/receivables/Titulos.h"
#include "database/StandIn.h"
#include "framework/shell/Library.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "tests/payables/TituloPagarReferencia.h"
#include "tests/platform/postgres/Engines.h"
#include "tests/receivables/TituloReceberReferencia.h"
#include "tests/support/MesmasLinhas.h"

using namespace engines;

namespace {

struct Busca {
    const char* nome;
    bool abertos, liquidados, vencidos;
    const char* texto = "";   // the first field's search text
};

const Busca kBuscas[] = {
    {"Abertos", true, false, false},
    {"Todos", true, true, true},
    {"Vencidos e liquidados", false, true, true},
    {"Número", true, true, true, "NF-12"},
};

} // namespace

// A server database with the stand-in, the titles seeded by `semeia`, and the windows' session
// of `usuario` on the titles' day (skipped without a server).
class TitulosNoServidor : public ::testing::Test {
protected:
    void abre(void (*semeia)(data::Connection&, int), const char* usuario, rtl::DateTime hoje) {
        if (serverUri().empty())
            GTEST_SKIP() << "no PostgreSQL server: set BRENVO_PG_URI (and PGPASSFILE), e.g. with .ci/pg-server start";
        base_ = std::make_unique<Db>(Engine::PostgreSQL, true);
        semeia(base_->conn(), 400);
        base_->conn().commit();
        auto c = base_->another();
        dialect::Session* s = standin::sessionOf(*c);
        s->setUser(usuario, 7);
        s->setSysdate(data::Value(hoje));
        rtl::setNow(hoje);
        db_ = std::make_unique<data::Database>("Data_Base");
        db_->attach(std::move(c));
        ui_.acknowledgeOkBoxes();
        dialogos_.emplace();
    }
    void TearDown() override {
        dialogos_.reset();
        if (db_) db_->close();
        rtl::clearNow();
    }
    data::Database& db() { return *db_; }

    // Each search of kBuscas through the list with the old text and with the new one:
    // `procura` (search, text) gives the rows the list shows, sorted.
    static void comparaBuscas(const std::function<support::Linhas(const Busca&, const std::string&)>& procura,
                              const std::string& antigo, const std::string& novo) {
        for (const Busca& b : kBuscas) {
            support::Linhas esperado = procura(b, antigo);
            EXPECT_FALSE(esperado.linhas.empty()) << b.nome;
            support::esperaMesmasLinhas(procura(b, novo), esperado, b.nome);
        }
    }

private:
    std::unique_ptr<Db> base_;
    std::unique_ptr<data::Database> db_;
    ui::testing::ScriptedDriver ui_;
    std::optional<shell::DialogosProprios> dialogos_;   // the lists' search dialogs
};

TEST_F(TitulosNoServidor, ThePayablesListReturnsTheRowsAndValuesOfTheQueryItReplaced) {
    abre(bench::pagar::seed, "PAGADOR", bench::pagar::kHoje);
    if (IsSkipped()) return;
    auto* l = new TF_Titulo_Pagar(nullptr);
    l->show();
    const std::string novo = l->sql_titulo_pagar;
    data::Strings antigo;
    antigo = pagar::referencia::SqlTituloPagar();
    auto procura = [&](const Busca& b, const std::string& texto) {
        l->sql_titulo_pagar = texto;
        dynamic_cast<ui::CheckBox*>(l->findComponent("CheckBox1"))->setChecked(b.abertos);
        dynamic_cast<ui::CheckBox*>(l->findComponent("CheckBox2"))->setChecked(b.liquidados);
        dynamic_cast<ui::CheckBox*>(l->findComponent("CheckBox3"))->setChecked(b.vencidos);
        dynamic_cast<ui::ComboBox*>(l->findComponent("ComboBox1"))->select(0);
        dynamic_cast<ui::Edit*>(l->findComponent("Word_Search"))->setText(b.texto);
        l->B_PesquisaClick();
        return support::ordenadas(support::linhasDe(*l->Q_TituloPagar), "SEQUENCIAL_TITULO_PAGAR");
    };
    comparaBuscas(procura, antigo.text(), novo);
    l->release();
}

TEST_F(TitulosNoServidor, TheReceivablesListReturnsTheRowsAndValuesOfTheQueryItReplaced) {
    abre(bench::receber::seed, "RECEBEDOR", bench::receber::kHoje);
    if (IsSkipped()) return;
    db().execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    auto* l = new TF_Titulo_Receber_Novo(nullptr);
    l->show();
    const std::string novo = l->sql_anterior;
    data::Strings antigo;
    antigo = receber::referencia::SqlTituloReceber();
    auto procura = [&](const Busca& b, const std::string& texto) {
        l->sql_anterior = texto;
        l->CheckBox1->setChecked(b.abertos);
        l->CheckBox2->setChecked(b.liquidados);
        l->CheckBox3->setChecked(b.vencidos);
        l->ComboBox1->select(0);   // "Numero Titulo"
        if (*b.texto) l->ComboBox2->setItemIndex(1);   // "Iniciado"
        l->Word_Search->setText(b.texto);
        l->B_PesquisaClick();
        return support::ordenadas(support::linhasDe(*l->Q_Titulo_Receber), "CHAVE");
    };
    comparaBuscas(procura, antigo.text(), novo);
    l->release();
}
