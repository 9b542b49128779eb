// The billing window's opening on the server: the statements it sends, first and again in the
// same session.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/billing/PlantYear.h"
#include "billing/U_Faturamento.h"
#include "platform/data/Database.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/postgres/Engines.h"
#include "tests/platform/postgres/SessaoJanelas.h"

using namespace engines;

namespace {

// The quoted fields of a line of libpq's trace ("Parse" "b3" "SELECT ..."), unescaped enough to
// tell statements apart.
std::vector<std::string> campos(const std::string& linha) {
    std::vector<std::string> out;
    for (size_t i = linha.find('"'); i != std::string::npos; i = linha.find('"', i + 1)) {
        std::string f;
        for (++i; i < linha.size() && linha[i] != '"'; ++i) f += linha[i] == '\\' && i + 1 < linha.size() ? linha[++i] : linha[i];
        out.push_back(f);
    }
    return out;
}

// How many times the session of `db` ran each statement text while `passo` ran; `nomes`: the
// session's prepared statements (name -> text), kept from one call to the next.
std::map<std::string, int> executados(data::Database& db, std::map<std::string, std::string>& nomes,
                                      const std::function<void()>& passo) {
    auto* conn = static_cast<PGconn*>(db.handle());
    char* buf = nullptr;
    size_t len = 0;
    FILE* trace = open_memstream(&buf, &len);
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    passo();
    PQuntrace(conn);
    std::fclose(trace);
    const std::string texto(buf, len);
    std::free(buf);
    std::map<std::string, int> vezes;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        const std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (linha.rfind("F\t", 0) != 0) continue;
        auto f = campos(linha);
        if (linha.find("\tParse\t") != std::string::npos && f.size() >= 2) nomes[f[0]] = f[1];
        else if (linha.find("\tBind\t") != std::string::npos && f.size() >= 2) ++vezes[nomes[f[1]]];
        else if (linha.find("\tQuery\t") != std::string::npos && !f.empty()) ++vezes[f[0]];
    }
    return vezes;
}

int quantos(const std::map<std::string, int>& vezes, const std::string& trecho) {
    int n = 0;
    for (const auto& [sql, k] : vezes)
        if (sql.find(trecho) != std::string::npos) n += k;
    return n;
}

} // namespace

class FaturamentoNoServidor : public PlantaNoServidor {};

// The server's date is asked once per opening (the "Hoje" search takes the one the window
// read), and the columns of a load list are read from the server only at the first opening on
// the session.
TEST_F(FaturamentoNoServidor, AnOpeningAsksTheDateOnceAndTheLoadListColumnsOnlyTheFirstTime) {
    Db& base = planta();
    base.conn().commit();
    data::Database db("Data_Base");
    ligaSessaoDasJanelas(base, db, "FATURISTA", 7);
    db.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    ui::testing::ScriptedDriver ui;
    ui.acknowledgeOkBoxes();
    long long hoje = -1;
    auto abre = [&] {
        auto* w = new TF_Faturamento(nullptr);
        w->show();
        hoje = w->Q_Romaneio->recordCount();
        EXPECT_EQ(w->DataInicial->dateOr().dateOnly().value, bench::serverClock().dateOnly().value);
        w->release();
    };
    const std::string colunas = "FM.NOME MOTORISTA_NOME";
    std::map<std::string, std::string> nomes;
    for (int vez : {1, 2}) {
        auto vezes = executados(db, nomes, abre);
        EXPECT_EQ(quantos(vezes, "brenvo.sysdate()"), 1) << "opening " << vez;
        EXPECT_EQ(quantos(vezes, colunas), vez == 1 ? 1 : 0) << "opening " << vez;
        EXPECT_EQ(quantos(vezes, "ROMANEIOS_BUSCA"), 1) << "opening " << vez;
        EXPECT_GE(hoje, 0);
    }
    db.close();
}
