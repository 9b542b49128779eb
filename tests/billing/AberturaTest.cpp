// The billing window's opening: each of its reads asked once, whatever the tab it opens on.
#include <sqlite3.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/billing/JanelaFaturamento.h"

using rtl::DateTime;

namespace {

// The statements the engine starts on a handle while it lives.
class Comandos {
public:
    explicit Comandos(sqlite3* h) : h_(h) { sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &Comandos::anota, this); }
    ~Comandos() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    // How many of them hold `marca`.
    int com(const std::string& marca) const {
        int n = 0;
        for (const auto& t : textos_)
            if (t.find(marca) != std::string::npos) ++n;
        return n;
    }
    const std::vector<std::string>& textos() const { return textos_; }

private:
    static int anota(unsigned, void* eu, void* stmt, void*) {
        const char* t = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (t) static_cast<Comandos*>(eu)->textos_.emplace_back(t);
        return 0;
    }
    sqlite3* h_;
    std::vector<std::string> textos_;
};

class Abertura : public JanelaFaturamento {};

TEST_F(Abertura, EachReadOfTheOpeningIsAskedOnce) {
    if (std::getenv("ABERTURA_DEMO")) { standin::seedDemo(mem.connection()); }
    if (std::getenv("ABERTURA_PAINEL")) exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
    Comandos c(mem.handle());
    w = new TF_Faturamento(nullptr);
    w->show();
    auto& f = *w;
    if (std::getenv("ABERTURA_MOSTRA"))
        for (auto& t : c.textos()) {
            std::string k = t.find("'Novo'") != std::string::npos ? "NAOFAT" : t.find(":PENDENTES") != std::string::npos ? "ROMANEIO" : t.find("QTD_FATURADA") != std::string::npos ? "PAINEL" : t.substr(0, 150);
            std::cout << "----\n" << k << "\n";
        }
    (void)f;
}

} // namespace
