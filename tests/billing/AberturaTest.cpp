// The billing window's opening: each of its reads asked once, whatever the tab it opens on.
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "tests/billing/JanelaFaturamento.h"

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

private:
    static int anota(unsigned, void* eu, void* stmt, void*) {
        const char* t = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (t) static_cast<Comandos*>(eu)->textos_.emplace_back(t);
        return 0;
    }
    sqlite3* h_;
    std::vector<std::string> textos_;
};

class Abertura : public JanelaFaturamento {
protected:
    // The statements of the window's reads, by a word of their text.
    static std::map<std::string, int> leituras(const Comandos& c) {
        return {{"painel", c.com("QTD_FATURADA")},
                {"controle do dia", c.com("DESC_ABERTURA")},
                {"busca", c.com(":PENDENTES")},
                {"a faturar", c.com("'Novo'")},
                {"expedidos", c.com("P.SEQUENCIAL_ROMANEIO IS NULL")}};
    }
};

TEST_F(Abertura, EachReadOfTheOpeningIsAskedOnce) {
    // a plant that shows the billing day's dashboard, on the billing tab and on the expedition tab
    exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
    for (int expedicao : {0, 1}) {
        SCOPED_TRACE(expedicao ? "expedition tab" : "billing tab");
        exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = " + std::to_string(expedicao));
        Comandos c(mem.handle());
        w = new TF_Faturamento(nullptr);
        w->show();
        EXPECT_EQ(w->pgcPrincipal->activePage(), expedicao ? w->tbsExpedicao : w->tbsFaturamento);
        EXPECT_EQ(leituras(c), (std::map<std::string, int>{
                                   {"painel", 1}, {"controle do dia", 1}, {"busca", expedicao ? 0 : 1},
                                   {"a faturar", 0}, {"expedidos", 0}}));
        // the load-list tab, shown in the expedition mode
        Comandos aba(mem.handle());
        if (expedicao) w->pgcPrincipal->selectPage(w->tbsRomaneio);
        if (expedicao) { EXPECT_EQ(leituras(aba), (std::map<std::string, int>{
                                     {"painel", 0}, {"controle do dia", 0}, {"busca", 0}, {"a faturar", 1},
                                     {"expedidos", 1}}));
        }
        w->release();
        w = nullptr;
    }
}

} // namespace
