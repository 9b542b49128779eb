// The e-document console's CT-e lists against the queries they replaced (through the whole
// CT-e view), on both engines: the same rows and values for trips whose CT-e travel by an
// order or by their own trip, moved to a later trip, not closed, issued by another carrier, with
// insurance rows and manual categories, for load lists whose invoice two CT-e carry, and for
// the CT-e tab.
#include <gtest/gtest.h>

#include "bench/edoc/Console.h"
#include "database/StandIn.h"
#include "edoc/ListasCTe.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "tests/platform/postgres/Engines.h"
#include "tests/support/MesmasLinhas.h"

using namespace engines;

namespace {

// Expands to several string literals separated by commas, so each becomes its own line in the
// vector it is used in. The last literal has no comma after it: COLUNAS_ANTES relies on that to
// join one more column to the same line, and a user of either macro must write the comma that
// follows.
#define COLUNAS_ANTES_SEM_CHAVE                                                                                        \
    "SELECT CASE WHEN C.SITUACAO IN ('P', 'D') AND NVL(CC.DOCUMENTO_MANUAL, 0) = 0 THEN 1 ELSE 0 END SEL,",             \
        "       NVL(C.MODELO_DOCUMENTO_FISCAL, '57') MODELO_DOCUMENTO_FISCAL, C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO,", \
        "       SUBSTR(KALDO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO), 1, 100) SITUACAO, C.ID_CATEGORIA_CTE,",       \
        "       C.DESTINATARIO_ID_ENTIDADE, C.DEST_NOME DESTINATARIO_RAZAO_SOCIAL, C.DATA_EMISSAO, C.VALOR_TOTAL_CARGA,", \
        "       NVL(C.VALOR_PREST_SERVICO_TOTAL, 0) VALOR_PRESTACAO_SERVICO_TOTAL, C.USUARIO_CRIACAO, C.FORMA_EMISSAO,", \
        "       C.EMIT_CPF_CNPJ CNPJ, C.CODIGO_EMPRESA,",                                                               \
        "       SUBSTR(KALDO_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO), 1, 100) MODO, C.ID_CTE, V.ID_CTE_VIAGEM,", \
        "       NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL, S.NUMERO_AVERBACAO,",                                     \
        "       DECODE(S.SITUACAO_AVERBACAO, 'A', 'Aut', 'P', 'Proc', 'C', 'Canc') SITUACAO_AVERBACAO"
// the trip list has the CT-e's key too; the load list's text has not
#define COLUNAS_ANTES COLUNAS_ANTES_SEM_CHAVE ", C.CHAVE_ACESSO"
// The subquery picks at most one insurance row per CT-e, the lowest ID among those with
// RESPONSAVEL_SEGURO 4, so a CT-e with several rows is not listed several times. The left join
// keeps a CT-e that has none.
#define SEGURO_ANTES                                                                                                  \
    "  LEFT JOIN KALDO_FIS.CTE_SEGURO S ON S.ID_CTE_SEGURO = (SELECT MIN(S2.ID_CTE_SEGURO) FROM KALDO_FIS.CTE_SEGURO S2" \
    " WHERE S2.ID_CTE = C.ID_CTE AND S2.RESPONSAVEL_SEGURO = 4)"

// A CT-e belongs to the highest trip ID among its order rows, and to its own ID_CTE_VIAGEM only
// when it has no such row. With order rows on P+3 and P+4 it is listed under P+4 alone. The
// carrier's CNPJ is reduced to digits before it is compared, and a CT-e whose issuer CNPJ is null
// fails that comparison and drops out.
const std::vector<std::string> kViagemAntes = {
    COLUNAS_ANTES,
    "  FROM KALDO_FIS.V_CTE C",
    "  JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = NVL((SELECT MAX(VP.ID_CTE_VIAGEM)",
    "       FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP WHERE VP.ID_CTE = C.ID_CTE), C.ID_CTE_VIAGEM)",
    "  JOIN KALDO_VEN.ENTIDADE EV ON EV.ID_ENTIDADE = V.EMITENTE_ID_ENTIDADE",
    "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
    SEGURO_ANTES,
    " WHERE V.ID_CTE_VIAGEM IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
    "   AND NVL(C.FECHADO, 0) = 1",
    "   AND KALDO.SO_NUMERO(EV.CPF_CNPJ) = C.EMIT_CPF_CNPJ",
    " ORDER BY C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO"};

// Unlike the trip query, this one joins the issuer with a left join and compares no CNPJ, so a
// CT-e without an issuer stays in the list. The IDs come from key 15 of CLAUSULA_IN, apart from
// the trips' key 14.
const std::vector<std::string> kCTeAntes = {
    "SELECT C.ID_CTE, NVL(C.MODELO_DOCUMENTO_FISCAL, '57') MODELO_DOCUMENTO_FISCAL, C.ESPECIE, C.SERIE,",
    "       C.NUMERO_DOCUMENTO, C.SITUACAO, C.FORMA_EMISSAO, C.CHAVE_ACESSO, C.CODIGO_EMPRESA, C.DATA_EMISSAO,",
    "       C.TIPO_CTE, C.DESTINATARIO_ID_ENTIDADE, C.DEST_NOME DESTINATARIO_RAZAO_SOCIAL, C.USUARIO_CRIACAO,",
    "       C.VALOR_TOTAL_CARGA, CASE WHEN C.SITUACAO IN ('P', 'D') AND NVL(CC.DOCUMENTO_MANUAL, 0) = 0 THEN 1 ELSE 0 END SEL,",
    "       C.ID_CTE ID_NOTA_FISCAL, SUBSTR(KALDO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO), 1, 100) SITUACAO_NOTA,",
    "       DECODE(C.TIPO_CTE, 0, 'Normal', 1, 'Complemento de Valores', 2, 'Anulação de Valores', 3, 'Substitutivo')",
    "         DESCRICAO_TIPO_CTE,",
    "       SUBSTR(KALDO_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO), 1, 100) MODO,",
    "       C.NUMERO_PROTOCOLO || ' - ' || TO_CHAR(C.DATA_AUTORIZACAO, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO,",
    "       C.NUMERO_PROTOCOLO_CANCELAMENTO || ' - ' || TO_CHAR(C.DATA_CANCELAMENTO, 'dd/mm/yyyy HH24:MI:SS')",
    "         PROTOCOLO_CANCELAMENTO,",
    "       KALDO.SO_NUMERO(E.CPF_CNPJ) CNPJ, E.NOME, NVL(C.VALOR_PREST_SERVICO_TOTAL, 0) VALOR_PREST_SERVICO_TOTAL,",
    "       NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL, S.NUMERO_AVERBACAO,",
    "       DECODE(S.SITUACAO_AVERBACAO, 'A', 'Aut', 'P', 'Proc', 'C', 'Canc') SITUACAO_AVERBACAO,",
    "       NULL LINHA_DIGITAVEL, NVL(C.CTE_IMPORTADO_TERCEIRO, 0) CTE_IMPORTADO_TERCEIRO",
    "  FROM KALDO_FIS.V_CTE C",
    "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE",
    "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
    SEGURO_ANTES,
    " WHERE C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 15)",
    "   AND NVL(C.FECHADO, 0) = 1",
    " ORDER BY C.NUMERO_DOCUMENTO"};

// Starts from the order rows, so it gives one row per invoice carried, with the trip of that order
// row rather than the CT-e's latest. It filters neither on FECHADO nor on the carrier, and has no
// ORDER BY.
const std::vector<std::string> kRomaneioAntes = {
    COLUNAS_ANTES_SEM_CHAVE,
    "  FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
    "  JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = VP.ID_CTE_VIAGEM",
    "  JOIN KALDO_FIS.V_CTE C ON C.ID_CTE = VP.ID_CTE",
    "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA",
    "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
    SEGURO_ANTES,
    " WHERE NS.SEQUENCIAL_ROMANEIO = :sequencial_romaneio"};

constexpr int P = bench::console::kPrimeiro;   // the first list and trip; CT-e 10 P + i carry its invoices

// Each comparison runs the old and the new query in the same test on the same engine, so a
// difference comes from the SQL and not from the engine. The data is laid through the fixture's
// main connection and read through a second session held by base.
class ListasViagem : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A skip raised inside the base SetUp only leaves that function, so this one must stop by
        // itself before it dereferences db.
        if (!db) return;
        // The seed has to come first: the updates below change its rows, and an UPDATE that
        // matches no row raises no error, which would leave its case untested.
        bench::console::seed(db->conn(), 1, 8);
        auto x = [&](const std::string& sql) { db->exec(sql); };
        // trip P+1's carrier has its CNPJ formatted, its CT-e's issuer the same digits bare; CT-e
        // 10(P+2) is another carrier's; CT-e 10(P+5)+4 has no issuer
        x("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES (900001, 'TRANSPORTES UM', "
          "'11.222.333/0001-81'), (900002, 'TRANSPORTES UM', '11222333000181'), (900003, 'OUTRA', '99888777000100')");
        // 11.222.333/0001-81 and 11222333000181 are the same digits on two different entities, so
        // the trip keeps its five CT-e only if the query compares digits, not the raw text or the
        // entity's ID.
        x("UPDATE KALDO_FIS.CTE_VIAGEM SET EMITENTE_ID_ENTIDADE = 900001 WHERE ID_CTE_VIAGEM = " + std::to_string(P + 1));
        x("UPDATE KALDO_FIS.CTE SET EMITENTE_ID_ENTIDADE = 900002 WHERE ID_CTE_VIAGEM = " + std::to_string(P + 1));
        x("UPDATE KALDO_FIS.CTE SET EMITENTE_ID_ENTIDADE = 900003 WHERE ID_CTE = " + cte(2, 0));
        // The two lists must differ on this CT-e: the trip list loses it, the CT-e tab still shows
        // it.
        x("UPDATE KALDO_FIS.CTE SET EMITENTE_ID_ENTIDADE = NULL WHERE ID_CTE = " + cte(5, 4));
        // CT-e 10(P+3) also carries an invoice of list P+4 on trip P+4, the later trip
        x("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, ID_CTE, SEQUENCIAL_NOTA_SAIDA) "
          "VALUES (9000001, " + std::to_string(P + 4) + ", " + cte(3, 0) + ", " + cte(4, 1) + ")");
        // CT-e of trip P+5 by its own trip only: closed, not closed, and one an order puts on trip P+6
        x("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, "
          "EMITENTE_ID_ENTIDADE, FECHADO, ID_CTE_VIAGEM) VALUES "
          "(9100001, 'A', 1, 9100001, '1', 'CTE', 1030, 1, " + std::to_string(P + 5) + "), "
          "(9100002, 'A', 1, 9100002, '1', 'CTE', 1030, NULL, " + std::to_string(P + 5) + "), "
          "(9100003, 'A', 1, 9100003, '1', 'CTE', 1030, 1, " + std::to_string(P + 5) + ")");
        // The order row wins over the CT-e's own trip, so 9100003 is listed under P+6 although its
        // ID_CTE_VIAGEM says P+5.
        x("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, ID_CTE, SEQUENCIAL_NOTA_SAIDA) "
          "VALUES (9000002, " + std::to_string(P + 6) + ", 9100003, " + cte(5, 2) + ")");
        // a named addressee, insurance rows (the first of the issuer's), a manual category
        x("UPDATE KALDO_FIS.CTE SET DESTINATARIO_ID_ENTIDADE = 900003 WHERE ID_CTE = " + cte(5, 0));
        // Inserted out of ID order on purpose of the MIN: the expected row is 800001, shown as
        // AV-1 and 'Proc'. 800000 is lower but has RESPONSAVEL_SEGURO 1, and 800002 comes later.
        x("INSERT INTO KALDO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, RESPONSAVEL_SEGURO, NUMERO_AVERBACAO, "
          "SITUACAO_AVERBACAO) VALUES (800002, " + cte(5, 1) + ", 4, 'AV-2', 'A'), (800001, " + cte(5, 1) +
          ", 4, 'AV-1', 'P'), (800000, " + cte(5, 1) + ", 1, 'AV-0', 'C')");
        x("INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, DOCUMENTO_MANUAL) VALUES (90, 'MANUAL', 1)");
        // Situation P would give SEL 1, but the manual category turns it to 0.
        x("UPDATE KALDO_FIS.CTE SET ID_CATEGORIA_CTE = 90, SITUACAO = 'P' WHERE ID_CTE = " + cte(5, 2));
        x("UPDATE KALDO_FIS.CTE SET SITUACAO = 'D' WHERE ID_CTE = " + cte(5, 3));
        // The session opened next sees these rows only once they are committed.
        db->conn().commit();
        auto c = db->another();
        standin::sessionOf(*c)->setUser("FATURISTA", 7);
        // The user is set while c still holds the session, since attach takes it over by move.
        base.attach(std::move(c));
    }
    // The second session is closed before the base class tears down the database it came from.
    void TearDown() override {
        base.close();
        StandInTest::TearDown();
    }

    // Gives the number as text, ready to be joined into SQL: cte(5, 2) is (P + 5) * 10 + 2. It
    // serves for invoices as well as CT-e. The second argument must stay within 0 to 9, as cte(3,
    // 10) would equal cte(4, 0).
    static std::string cte(int lista, int nota) { return std::to_string((long long)(P + lista) * 10 + nota); }

    // Replaces the list under one key and leaves the other keys alone. An empty vector leaves the
    // list empty, and duplicates are inserted as given, which the tests use. Call it before abre,
    // which reads whatever list is there.
    void clausula(int chave, const std::vector<long long>& ids) {
        executa("DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE = " + std::to_string(chave));
        for (long long v : ids)
            executa("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (" + std::to_string(chave) + ", " +
                    std::to_string(v) + ")");
    }
    void executa(const std::string& sql) {
        data::Query q;
        q.sql = {sql};
        q.execSql();
    }
    // A romaneio of 0 means the query has no such parameter, so 0 cannot be asked for as a load
    // list. Rows are put in order by CT-e and trip before they are compared, because the load
    // list's query promises no order.
    static support::Linhas abre(const std::vector<std::string>& sql, long long romaneio = 0) {
        data::Query q;
        q.sql = sql;
        if (romaneio) q.paramByName("sequencial_romaneio").setInteger(romaneio);
        q.open();
        return support::ordenadas(support::linhasDe(q), {"ID_CTE", "ID_CTE_VIAGEM"});
    }

    data::Database base{"Data_Base"};
};

} // namespace

TEST_P(ListasViagem, TheTripListsReturnTheRowsAndValuesOfTheQueriesTheyReplaced) {
    struct Caso {
        const char* nome;
        std::vector<long long> viagens;
        size_t linhas;   // the reference's
    };
    // The seed gives five CT-e a trip. The 16 are five of P, five of P+5 (four with an issuer,
    // plus 9100001) and six of P+6 (its five plus 9100003). 9100002 is not closed, and naming P+5
    // twice adds nothing because the list is read with IN.
    const std::vector<Caso> casos = {
        {"a trip whose carrier's CNPJ is formatted", {P + 1}, 5},
        {"a trip with another carrier's CT-e", {P + 2}, 4},
        {"a trip one of whose CT-e moved to a later trip", {P + 3}, 4},
        {"the later trip", {P + 4}, 6},
        {"trips by their own trip, an insured and a manual CT-e, one listed twice", {P + 5, P + 6, P + 5, P}, 16},
        {"no such trip", {999999}, 0},
    };
    for (const Caso& c : casos) {
        clausula(14, c.viagens);
        support::Linhas antes = abre(kViagemAntes);
        // Checking the reference's own count keeps two results that are wrongly empty from passing
        // as equal.
        EXPECT_EQ(antes.linhas.size(), c.linhas) << c.nome;
        support::esperaMesmasLinhas(abre(edoc::SqlViagem()), antes, c.nome);
    }
    executa("DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14");
    // Filled from the table itself, so trips without a case of their own are compared too.
    executa("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 14, ID_CTE_VIAGEM FROM KALDO_FIS.CTE_VIAGEM");
    support::esperaMesmasLinhas(abre(edoc::SqlViagem()), abre(kViagemAntes), "every trip");

    for (long long romaneio : {P + 1LL, P + 4LL, P + 5LL, 1005LL, 999999LL}) {
        const std::string caso = "load list " + std::to_string(romaneio);
        support::Linhas antes = abre(kRomaneioAntes, romaneio);
        if (romaneio == P + 4) {
            EXPECT_EQ(antes.linhas.size(), 6u) << caso;   // one invoice on two CT-e
        }
        support::esperaMesmasLinhas(abre(edoc::SqlViagemDoRomaneio(), romaneio), antes, caso);
    }
}


TEST_P(ListasViagem, TheCTeListReturnsTheRowsAndValuesOfTheQueryItReplaced) {
    // closed and not, with an addressee, insured, manual, without issuer, one twice, one unknown
    const std::vector<long long> ctes = {std::stoll(cte(5, 0)), std::stoll(cte(5, 1)), std::stoll(cte(5, 2)),
                                         std::stoll(cte(5, 3)), std::stoll(cte(5, 4)), 9100001,
                                         9100002, 9100001, 999999};
    clausula(15, ctes);
    support::Linhas antes = abre(kCTeAntes);
    // Nine IDs give six rows: the five of trip P+5 and 9100001 once. 9100002 is not closed, 999999
    // does not exist, and the repeated ID adds no row.
    EXPECT_EQ(antes.linhas.size(), 6u);
    support::esperaMesmasLinhas(abre(edoc::SqlCTe()), antes, "the CT-e tab");
    // An empty list must give no rows, not every CT-e.
    clausula(15, {});
    EXPECT_TRUE(abre(edoc::SqlCTe()).linhas.empty());
}

BRENVO_BOTH_ENGINES(ListasViagem);
