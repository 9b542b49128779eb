// The console's lists (a load list's invoices, CT-e, trips) find their rows through indexes:
// none reads a large table whole.
#include "platform/data/Query.h"
#include "tests/edoc/FixtureCTe.h"
#include "tests/support/PlanoConsulta.h"

namespace {

// The large tables each list's open text reads whole, by list name.
using Varreduras = std::vector<std::pair<std::string, std::vector<std::string>>>;

} // namespace

TEST_F(EdocCTe, TheConsolesListsReadNoLargeTableWhole) {
    romaneioFaturado(1, 2);
    Varreduras achadas;
    auto anota = [&](const char* nome, data::Query& q) {
        EXPECT_TRUE(q.active()) << nome;
        achadas.push_back({nome, support::varreduras(mem.session(), q)});
        if (!achadas.back().second.empty()) ADD_FAILURE() << nome << ":\n" << support::planoDe(mem.session(), q.text());
    };
    abreRomaneio({1}, [&](TF_eDoc& f) { anota("load list", *f.tela().Q_Romaneio); });
    abreCTe({cte(1)}, [&](TF_eDoc& f) { anota("CT-e", *f.tela().Q_Cte); });
    abreViagem({1}, [&](TF_eDoc& f) { anota("trip", *f.tela().Q_Viagem); });
    for (const auto& [nome, tabelas] : achadas) EXPECT_EQ(tabelas, std::vector<std::string>{}) << nome;
}
