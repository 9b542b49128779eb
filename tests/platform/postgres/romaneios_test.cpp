// The billing window's load-list queries on the server against the queries they replaced
// (kept in tests/billing/RomaneioReferencia.cpp): the same lists and the same values in every
// column, on a small plant year with redeliveries and invoices of no origin.
#include <gtest/gtest.h>

#include "bench/billing/PlantYear.h"
#include "billing/Romaneios.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/postgres/Postgres.h"
#include "tests/billing/RomaneioReferencia.h"
#include "tests/platform/postgres/Engines.h"
#include "tests/platform/postgres/SessaoJanelas.h"
#include "tests/support/MesmasLinhas.h"

using namespace engines;
using rtl::DateTime;

namespace {

// Fills a query the caller owns and leaves it open, so the caller can read rows or field types
// from it. The SQL goes in before the parameters that belong to it, and all four status flags are
// bound to 1, so both versions of the search run with the same switches.
void abre(data::Query& q, const std::vector<std::string>& sql, const DateTime& inicial, const DateTime& final_, int empresa) {
    q.sql = sql;
    q.paramByName("DATA_INICIAL").setDateTime(inicial);
    q.paramByName("DATA_FINAL").setDateTime(final_);
    q.paramByName("CODIGO_EMPRESA").setInteger(empresa);
    for (const char* p : {"PENDENTES", "APTOS", "FATURADOS", "AURORIZADOS"}) q.paramByName(p).setInteger(1);
    q.open();
}

// Rows-only form of the overload above: the query is local, so its rows are read out before it
// goes out of scope.
support::Linhas abre(const std::vector<std::string>& sql, const DateTime& inicial, const DateTime& final_, int empresa) {
    data::Query q;
    abre(q, sql, inicial, final_, empresa);
    return support::linhasDe(q);
}

support::Linhas naoFaturados(const std::vector<std::string>& sql, int empresa) {
    data::Query q;
    q.sql = sql;
    q.paramByName("codigo_empresa").setInteger(empresa);
    q.open();
    return support::linhasDe(q);
}

// Serves both versions of the dashboard SQL. A text that names :DIA_SEGUINTE also gets the
// following day, so 20/12/2023 binds 21/12/2023 there; a text without it gets the day alone.
support::Linhas painel(const std::vector<std::string>& sql, DateTime dia, int empresa) {
    data::Query q;
    q.sql = sql;
    q.paramByName("DATA_FATURAMENTO").setDateTime(dia);
    if (q.text().find(":DIA_SEGUINTE") != std::string::npos) q.paramByName("DIA_SEGUINTE").setDateTime(dia.addDays(1));
    q.paramByName("CODIGO_EMPRESA").setInteger(empresa);
    q.open();
    return support::linhasDe(q);
}

support::Linhas mdfe(const std::vector<std::string>& sql, DateTime inicial, DateTime final_, int empresa) {
    data::Query q;
    q.sql = sql;
    q.paramByName("DATA_INICIAL").setDateTime(inicial);
    // The test looks for the longer name because ":DATA_FINAL" is a prefix of it and would be
    // found in either text. Only one of the two end dates is bound: the day after the end, or the
    // end itself.
    if (q.text().find(":DATA_FINAL_SEGUINTE") != std::string::npos)
        q.paramByName("DATA_FINAL_SEGUINTE").setDateTime(final_.addDays(1));
    else
        q.paramByName("DATA_FINAL").setDateTime(final_);
    q.paramByName("CODIGO_EMPRESA").setInteger(empresa);
    for (const char* p : {"SEM_MDFE", "ABERTO", "EMITIDO", "DENEGADO", "CANCELADO", "ENCERRADO"}) q.paramByName(p).setInteger(1);
    q.open();
    return support::linhasDe(q);
}

} // namespace

// Adds nothing to the shared plant fixture; it gives these tests their own suite name.
class RomaneiosNoServidor : public PlantaNoServidor {};

TEST_F(RomaneiosNoServidor, TheSearchesReturnTheListsAndValuesOfTheQueriesTheyReplaced) {
    Db& base = planta();
    // Every seventh order becomes a redelivery, but only every fourteenth gets a control row
    // below. Order 7 is therefore flagged without one, while order 14 has both, under key 900014.
    base.exec("UPDATE KALDO_VEN.PEDIDO SET REENTREGA = 1 WHERE MOD(SEQUENCIAL_PEDIDO, 7) = 0");
    base.exec("INSERT INTO KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, SITUACAO, "
              "SEQUENCIAL_ROMANEIO_REENTREGA) SELECT 900000 + SEQUENCIAL_PEDIDO, SEQUENCIAL_PEDIDO, 'F', SEQUENCIAL_ROMANEIO "
              "FROM KALDO_VEN.PEDIDO WHERE MOD(SEQUENCIAL_PEDIDO, 14) = 0");
    // By remainder of nine, 2 and 5 lose their origin and 0 becomes 'M' in the next statement; the
    // other six keep theirs. Invoice 11 ends up null, invoice 18 'M'.
    base.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ORIGEM = NULL WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 9) IN (2, 5)");
    base.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ORIGEM = 'M' WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 9) = 0");
    // documents in every state and form; invoices at the day's last second and the next midnight
    base.exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = SUBSTR('ADPGCP', 1 + MOD(ID_NOTA_FISCAL, 6), 1), "
              "FORMA_EMISSAO = 1 + MOD(ID_NOTA_FISCAL, 5)");
    // Invoices 1, 98, 195 and so on get the last second of the 20th, and 2, 99, 196 the midnight
    // one second later, so they straddle the boundary between two of the days the dashboard is
    // asked for below.
    base.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET DATA_SAIDA = TO_DATE('20/12/2023 23:59:59', 'DD/MM/YYYY HH24:MI:SS') "
              "WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 97) = 1");
    base.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET DATA_SAIDA = TO_DATE('21/12/2023', 'DD/MM/YYYY') "
              "WHERE MOD(SEQUENCIAL_NOTA_SAIDA, 97) = 2");
    // Uncommitted changes are visible only to the session that made them, so they are committed
    // before the window session is set up.
    base.conn().commit();
    data::Database db("Data_Base");
    ligaSessaoDasJanelas(base, db, "FATURISTA", 7);
    // The end is a millionth of a day, about 0.09 seconds, short of one full day after yearEnd().
    const DateTime ano = bench::yearStart(), fim = bench::yearEnd().addDays(1 - 1e-6);
    for (int empresa : {0, 2}) {
        const std::string caso = "the year, company " + std::to_string(empresa);
        support::Linhas antes = abre(billing::referencia::SqlRomaneio(), ano, fim, empresa);
        // Two empty results would compare as equal, so the reference search must first return more
        // than 20 rows.
        EXPECT_GT(antes.linhas.size(), 20u) << caso;
        support::esperaMesmasLinhas(abre(billing::SqlRomaneio(), ano, fim, empresa), antes, caso);
        support::esperaMesmasLinhas(naoFaturados(billing::SqlRomaneiosNaoFaturados(), empresa),
                                    naoFaturados(billing::referencia::SqlRomaneiosNaoFaturados(), empresa),
                                    "lists to bill, company " + std::to_string(empresa));
    }
    {
        // the counts worked out once for the search keep the field types of the subqueries they replaced
        data::Query novo, antes;
        // Uses the overload that leaves the query open, since field types are read from the query
        // and not from the extracted rows.
        abre(novo, billing::SqlRomaneio(), ano, fim, 0);
        abre(antes, billing::referencia::SqlRomaneio(), ano, fim, 0);
        for (const char* c : {"ZAZADARI", "QTD_CTE", "QTD_CTE_AUTORIZADOS", "NOTAS_FISCAIS"})
            EXPECT_EQ(novo.fieldByName(c).dataType(), antes.fieldByName(c).dataType()) << c;
    }
    for (DateTime dia : {DateTime::encode(2023, 12, 20), DateTime::encode(2023, 12, 21), bench::yearEnd()})
        for (int empresa : {1, 2})
            support::esperaMesmasLinhas(painel(billing::SqlPainel(), dia, empresa),
                                        painel(billing::referencia::SqlPainel(), dia, empresa),
                                        "dashboard, company " + std::to_string(empresa));
    // Passes yearEnd() and not fim, because mdfe adds the day itself where the SQL wants the
    // following date; fim would push that limit almost a day too far.
    for (int empresa : {0, 1})
        support::esperaMesmasLinhas(mdfe(billing::SqlMDFe(), ano, bench::yearEnd(), empresa),
                                    mdfe(billing::referencia::SqlMDFe(), ano, bench::yearEnd(), empresa),
                                    "manifests of the year, company " + std::to_string(empresa));
    // By now every query has gone out of scope, including the two in the block above, so none is
    // still open on the database.
    db.close();
}
