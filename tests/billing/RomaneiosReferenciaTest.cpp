// The billing window's load-list queries against the queries they replaced (kept in
// RomaneioReferencia.cpp): the same lists and the same values in every column, on a small
// plant year (masters and their child lists, redeliveries, remittance invoices, returns,
// multi-CT-e and CT-e loads, trip monitoring, MDF-e), over the searches a clerk makes; and
// the searches read no large table whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

#include "bench/billing/PlantYear.h"
#include "billing/Romaneios.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "tests/billing/RomaneioReferencia.h"
#include "tests/support/MesmasLinhas.h"
#include "tests/support/PlanoConsulta.h"

using data::Value;
using rtl::DateTime;

namespace {

struct Busca {
    const char* nome;
    DateTime inicial, final_;
    int empresa = 0;
    int pendentes = 1, aptos = 1, faturados = 1, autorizados = 1;
};

class RomaneiosComoAntes : public ::testing::Test {
protected:
    RomaneiosComoAntes() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("FATURISTA", 7);
        mem.session().setSysdate(Value(bench::serverClock()));
        bench::generatePlantYear(mem.connection(), 0.01);
        mem.connection().commit();
    }

    static void prepara(data::Query& q, const std::vector<std::string>& sql, const Busca& b) {
        q.sql = sql;
        q.paramByName("DATA_INICIAL").setDateTime(b.inicial);
        q.paramByName("DATA_FINAL").setDateTime(b.final_);
        q.paramByName("CODIGO_EMPRESA").setInteger(b.empresa);
        q.paramByName("PENDENTES").setInteger(b.pendentes);
        q.paramByName("APTOS").setInteger(b.aptos);
        q.paramByName("FATURADOS").setInteger(b.faturados);
        q.paramByName("AURORIZADOS").setInteger(b.autorizados);
    }
    static support::Linhas linhas(const std::vector<std::string>& sql, const Busca& b) {
        data::Query q;
        prepara(q, sql, b);
        q.open();
        return support::linhasDe(q);
    }
    static support::Linhas naoFaturados(const std::vector<std::string>& sql, int empresa) {
        data::Query q;
        q.sql = sql;
        q.paramByName("codigo_empresa").setInteger(empresa);
        q.open();
        return support::linhasDe(q);
    }

    std::vector<Busca> buscas() const {
        const DateTime ano = bench::yearStart(), fim = bench::yearEnd().addDays(1 - 1e-6);
        const DateTime mes = DateTime::encode(2023, 6, 1), fimMes = DateTime::encode(2023, 6, 30, 23, 59, 59);
        return {
            {"the year, every state", ano, fim},
            {"the year, company 2", ano, fim, 2},
            {"a month, pending and ready", mes, fimMes, 0, 1, 1, 0, 0},
            {"a month, billed and authorised, company 1", mes, fimMes, 1, 0, 0, 1, 1},
            {"one day", DateTime::encode(2023, 12, 31), DateTime::encode(2023, 12, 31, 23, 59, 59)},
        };
    }

    void esperaComoAntes(const std::string& caso) {
        for (const Busca& b : buscas()) {
            support::Linhas antes = linhas(billing::referencia::SqlRomaneio(), b);
            support::esperaMesmasLinhas(linhas(billing::SqlRomaneio(), b), antes, caso + ", " + b.nome);
        }
        for (int empresa : {0, 1, 2}) {
            support::Linhas antes = naoFaturados(billing::referencia::SqlRomaneiosNaoFaturados(), empresa);
            support::esperaMesmasLinhas(naoFaturados(billing::SqlRomaneiosNaoFaturados(), empresa), antes,
                                        caso + ", lists to bill of company " + std::to_string(empresa));
        }
    }

    long long exec(const std::string& sql) { return mem.exec(sql); }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
};

} // namespace

TEST_F(RomaneiosComoAntes, TheSearchesReturnTheListsAndValuesOfTheQueriesTheyReplaced) {
    EXPECT_GT(linhas(billing::SqlRomaneio(), buscas()[0]).linhas.size(), 50u);
    esperaComoAntes("plant year");
    // the counts the window shows keep their field types
    data::Query antes, novo;
    prepara(antes, billing::referencia::SqlRomaneio(), buscas()[0]);
    prepara(novo, billing::SqlRomaneio(), buscas()[0]);
    antes.open();
    novo.open();
    for (const char* c : {"NOTAS_FISCAIS", "NOTAS_IMPRESSAS", "PEDIDOS", "PEDIDOS_FATURADOS", "DATA_FATURAMENTO",
                          "ZAZADARI", "QTD_CTE", "QTD_CTE_AUTORIZADOS"})
        EXPECT_EQ(novo.fieldByName(c).dataType(), antes.fieldByName(c).dataType()) << c;
}

TEST_F(RomaneiosComoAntes, AgriculturalCompaniesRedeliveriesAndUnbillableOrdersCountAsBefore) {
    // the greatest client name in place of the remarks; a redelivered order billed on another
    // list; orders with nothing left to bill; a list whose own orders are all cancelled
    exec("UPDATE KALDO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI' WHERE CODIGO_EMPRESA = 2");
    exec("UPDATE KALDO_VEN.PEDIDO SET REENTREGA = 1 WHERE MOD(SEQUENCIAL_PEDIDO, 7) = 0");
    exec("INSERT INTO KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, SITUACAO, "
         "SEQUENCIAL_ROMANEIO_REENTREGA) SELECT 900000 + SEQUENCIAL_PEDIDO, SEQUENCIAL_PEDIDO, 'F', SEQUENCIAL_ROMANEIO "
         "FROM KALDO_VEN.PEDIDO WHERE MOD(SEQUENCIAL_PEDIDO, 14) = 0");
    exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_FATURAR = 0 WHERE MOD(SEQUENCIAL_PEDIDO, 5) = 0");
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = (SELECT MIN(SEQUENCIAL_ROMANEIO) "
         "FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO_MESTRE IS NULL)");
    exec("UPDATE KALDO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = 'SUPERVISOR' WHERE MOD(SEQUENCIAL_ROMANEIO, 3) = 0");
    // invoices made by hand ('M'), which the counts leave out and the last exit date does not,
    // some of them the last ones of their list
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ORIGEM = 'M', DATA_SAIDA = DATA_SAIDA + 3 WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 9) = 0");
    // invoices of no origin, which the counts take
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ORIGEM = NULL WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 9) IN (2, 5)");
    // orders of no charge species or of one the species table lacks
    exec("UPDATE KALDO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = CASE WHEN MOD(SEQUENCIAL_PEDIDO, 2) = 0 THEN NULL ELSE 99 END"
         " WHERE MOD(SEQUENCIAL_PEDIDO, 11) IN (3, 4)");
    // clients that are their representative's own entity (counted where the representative's
    // commission is of the reseller composition)
    const std::string dele = "FROM KALDO_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE"
                             " AND MOD(P.CODIGO_REPRESENTANTE, 3) = MOD(CLIENTE.CODIGO_CLIENTE, 2)";
    exec("UPDATE KALDO_FIN.CLIENTE SET ID_ENTIDADE = (SELECT 100000 + MAX(P.CODIGO_REPRESENTANTE) " + dele +
         ") WHERE MOD(CODIGO_CLIENTE, 3) <> 1 AND EXISTS (SELECT 1 " + dele + ")");
    mem.connection().commit();
    support::Linhas ano = linhas(billing::SqlRomaneio(), buscas()[0]);
    int zazadari = 0;
    for (size_t c = 0; c < ano.colunas.size(); ++c)
        if (ano.colunas[c] == "ZAZADARI")
            for (const auto& l : ano.linhas) zazadari += data::valueAsInteger(l[c]) > 0;
    EXPECT_GT(zazadari, 10);
    esperaComoAntes("edge cases");
}

TEST_F(RomaneiosComoAntes, TheYearsSearchReadsNoLargeTableWhole) {
    data::Query q;
    prepara(q, billing::SqlRomaneio(), buscas()[0]);
    EXPECT_EQ(support::varreduras(mem.session(), q.text()), std::vector<std::string>{})
        << support::planoDe(mem.session(), q.text());
}

// An administrator's ANALYZE of the file (routine maintenance with the stock sqlite3 tool, in a
// process of its own) leaves the plans as they were: a session opening the file plans the year's
// search as before, and so does one that was open meanwhile.
class RomaneiosNoArquivo : public ::testing::Test {
protected:
    RomaneiosNoArquivo() {
        for (const char* x : {"", "-wal", "-shm"}) std::remove((arquivo + x).c_str());
        q.sql = billing::SqlRomaneio();
        for (const char* p : {"PENDENTES", "APTOS", "FATURADOS", "AURORIZADOS"}) q.paramByName(p).setInteger(1);
        q.paramByName("DATA_INICIAL").setDateTime(bench::yearStart());
        q.paramByName("DATA_FINAL").setDateTime(bench::yearEnd());
        q.paramByName("CODIGO_EMPRESA").setInteger(0);
        aberta = sqlite::openFile(arquivo);
        standin::install(*aberta);
        bench::generatePlantYear(*aberta, 0.01);
        antes = support::planoDe(*sqlite::sessionOf(*aberta), q.text());
    }
    ~RomaneiosNoArquivo() override {
        aberta.reset();
        for (const char* x : {"", "-wal", "-shm"}) std::remove((arquivo + x).c_str());
    }
    void analisa() {
        sqlite3* ferramenta = nullptr;
        ASSERT_EQ(sqlite3_open(arquivo.c_str(), &ferramenta), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(ferramenta, "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(ferramenta);
    }
    const std::string arquivo = ::testing::TempDir() + "/romaneios_analisados.db";
    data::Query q;
    std::unique_ptr<data::Connection> aberta;
    std::string antes;
};

TEST_F(RomaneiosNoArquivo, TheYearsSearchKeepsItsPlanAfterTheFileIsAnalyzed) {
    analisa();
    auto nova = sqlite::openFile(arquivo);
    standin::useInstalled(*nova);
    EXPECT_EQ(support::planoDe(*sqlite::sessionOf(*nova), q.text()), antes);
    EXPECT_EQ(support::varreduras(*sqlite::sessionOf(*nova), q.text()), std::vector<std::string>{});
    EXPECT_EQ(support::planoDe(*sqlite::sessionOf(*aberta), q.text()), antes);
}

// No other session opens the file after the ANALYZE: the open one goes on planning as before
// from its next statement.
TEST_F(RomaneiosNoArquivo, ASessionOpenWhileTheFileIsAnalyzedKeepsTheYearsPlan) {
    data::Params nada;
    data::ResultSet linhas;
    aberta->execute("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO", nada, &linhas);
    analisa();
    sqlite::Session& s = *sqlite::sessionOf(*aberta);
    aberta->execute("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO", nada, &linhas);
    EXPECT_TRUE(support::planoDe(s, q.text()) == antes) << support::planoDe(s, q.text());
    EXPECT_EQ(support::varreduras(s, q.text()), std::vector<std::string>{});
    // and again at the next ANALYZE
    analisa();
    aberta->execute("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO", nada, &linhas);
    EXPECT_TRUE(support::planoDe(s, q.text()) == antes) << support::planoDe(s, q.text());
}

namespace {

support::Linhas painel(const std::vector<std::string>& sql, DateTime dia, int empresa, data::Query* q = nullptr) {
    data::Query local;
    data::Query& p = q ? *q : local;
    p.sql = sql;
    p.paramByName("DATA_FATURAMENTO").setDateTime(dia);
    if (p.text().find(":DIA_SEGUINTE") != std::string::npos) p.paramByName("DIA_SEGUINTE").setDateTime(dia.addDays(1));
    p.paramByName("CODIGO_EMPRESA").setInteger(empresa);
    p.open();
    return support::linhasDe(p);
}

} // namespace

TEST_F(RomaneiosComoAntes, TheDashboardCountsTheDayAndTheEarlierContingencyAsBefore) {
    // documents in every state and form, some of them still in contingency on earlier days; an
    // invoice that left at the day's first and last second, and one at the next midnight
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = SUBSTR('ADPGCP', 1 + MOD(ID_NOTA_FISCAL, 6), 1), "
         "FORMA_EMISSAO = 1 + MOD(ID_NOTA_FISCAL, 5)");
    const DateTime dia = DateTime::encode(2023, 12, 20);
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET DATA_SAIDA = TO_DATE('20/12/2023 23:59:59', 'DD/MM/YYYY HH24:MI:SS') "
         "WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 97) = 1");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET DATA_SAIDA = TO_DATE('21/12/2023', 'DD/MM/YYYY') "
         "WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 97) = 2");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET DATA_SAIDA = TO_DATE('20/12/2023', 'DD/MM/YYYY') "
         "WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 97) = 3");
    int contados = 0;
    for (DateTime d : {dia, dia.addDays(1), bench::yearStart(), bench::yearEnd(), DateTime::encode(2024, 3, 1)})
        for (int empresa : {1, 2}) {
            support::Linhas antes = painel(billing::referencia::SqlPainel(), d, empresa);
            support::Linhas agora = painel(billing::SqlPainel(), d, empresa);
            support::esperaMesmasLinhas(agora, antes, "dashboard of day " + std::to_string(d.value) + ", company " + std::to_string(empresa));
            for (size_t c = 0; c + 1 < antes.linhas[0].size(); ++c) contados += int(data::valueAsInteger(antes.linhas[0][c]));
        }
    EXPECT_GT(contados, 50);
}

TEST_F(RomaneiosComoAntes, TheDashboardAndTheListsToBillReadNoLargeTableWhole) {
    data::Query p;
    painel(billing::SqlPainel(), bench::yearEnd(), 1, &p);
    EXPECT_EQ(support::varreduras(mem.session(), p.text()), std::vector<std::string>{})
        << support::planoDe(mem.session(), p.text());
    data::Query n;
    n.sql = billing::SqlRomaneiosNaoFaturados();
    n.paramByName("codigo_empresa").setInteger(1);
    EXPECT_EQ(support::varreduras(mem.session(), n.text()), std::vector<std::string>{})
        << support::planoDe(mem.session(), n.text());
}

namespace {

support::Linhas mdfe(const std::vector<std::string>& sql, DateTime inicial, DateTime final_, int empresa,
                     data::Query* q = nullptr) {
    data::Query local;
    data::Query& m = q ? *q : local;
    m.sql = sql;
    m.paramByName("DATA_INICIAL").setDateTime(inicial);
    if (m.text().find(":DATA_FINAL_SEGUINTE") != std::string::npos)
        m.paramByName("DATA_FINAL_SEGUINTE").setDateTime(final_.addDays(1));
    else
        m.paramByName("DATA_FINAL").setDateTime(final_);
    m.paramByName("CODIGO_EMPRESA").setInteger(empresa);
    for (const char* p : {"SEM_MDFE", "ABERTO", "EMITIDO", "DENEGADO", "CANCELADO", "ENCERRADO"}) m.paramByName(p).setInteger(1);
    m.open();
    return support::linhasDe(m);
}

} // namespace

TEST_F(RomaneiosComoAntes, TheManifestListFindsTheListsOfItsPeriodAsBefore) {
    // a list dated at the period's last second, one at the next day's midnight
    exec("UPDATE KALDO_VEN.ROMANEIO SET DATA = TO_DATE('30/06/2023 23:59:59', 'DD/MM/YYYY HH24:MI:SS') "
         "WHERE MOD(SEQUENCIAL_ROMANEIO, 11) = 1");
    exec("UPDATE KALDO_VEN.ROMANEIO SET DATA = TO_DATE('01/07/2023', 'DD/MM/YYYY') WHERE MOD(SEQUENCIAL_ROMANEIO, 11) = 2");
    const DateTime ano = bench::yearStart(), fim = bench::yearEnd();
    const DateTime mes = DateTime::encode(2023, 6, 1), fimMes = DateTime::encode(2023, 6, 30);
    size_t achadas = 0;
    for (auto [inicial, final_] : {std::pair{ano, fim}, {mes, fimMes}, {fimMes, fimMes}, {fim, fim}})
        for (int empresa : {0, 1, 2}) {
            support::Linhas antes = mdfe(billing::referencia::SqlMDFe(), inicial, final_, empresa);
            support::esperaMesmasLinhas(mdfe(billing::SqlMDFe(), inicial, final_, empresa), antes,
                                        "manifests from day " + std::to_string(inicial.value) + ", company " +
                                            std::to_string(empresa));
            achadas += antes.linhas.size();
        }
    EXPECT_GT(achadas, 20u);
    data::Query q;
    mdfe(billing::SqlMDFe(), fim, fim, 0, &q);
    EXPECT_EQ(support::varreduras(mem.session(), q.text()), std::vector<std::string>{})
        << support::planoDe(mem.session(), q.text());
}
