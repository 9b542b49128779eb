// The stand-in's invoice packages: billing a load list into invoices with items, taxes and
// titles, numbering under concurrency, early billing, the traders' invoices and the
// billing-day control.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <thread>
#include <tuple>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "tests/database/Binds.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TimeZone.h"

using data::Value;
using rtl::DateTime;

namespace {

// Each TEST_F gets its own instance, hence its own call of memoryDatabase() and a new seeding. The
// helpers below add load lists and orders on top of the seed, and the expected figures in the
// tests follow from the constants here and in pedido().
class NotaSaida : public ::testing::Test {
protected:
    NotaSaida() {
        db.session().setUser("FATURISTA", 7);
        // The clock is pinned so that dates can be compared exactly: a billing called without a
        // date is refused for 12/06/2024 further down, which is this day. The user name set above
        // it comes back as the one who opens and closes billing days.
        db.session().setSysdate(Value(DateTime::encode(2024, 6, 12, 10, 30)));
        // The seed makes an interstate sale: the company is in SP, the client in MG. MG is region
        // 3, and ICMS group 5 has a 12 % line for destination 3 and category 1, which product 1
        // belongs to. Product 2 has no ICMS group but 10 % IPI. Payment condition 30 has three
        // instalments, at 30, 60 and 90 days.
        for (const char* sql : {
                 "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'FRIGORIFICO', 'SP')",
                 "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, ESPECIE) VALUES (1, '2', 'NFE')",
                 "INSERT INTO KALDO_MAT.ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('MG', 3)",
                 "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (9, 900, 'MERCADO')",
                 "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) "
                 "VALUES (20, 9, 'MERCADO BOM', 'MG')",
                 "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, SEQUENCIAL_GRUPO_ICMS, ALIQUOTA_IPI) "
                 "VALUES (1, '100', 5, 0)",
                 "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, ALIQUOTA_IPI) VALUES (2, '200', 10)",
                 "INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
                 "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (1, 5, 3, 1, '000', 12)",
                 "INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (30)",
                 "INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (1, 30, 30)",
                 "INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (2, 30, 60)",
                 "INSERT INTO KALDO_VEN.PARCELA_CONDICAO VALUES (3, 30, 90)",
             })
            db.exec(sql);
    }

    // A mestre of 0 stands for no master list and is bound as an empty Value, not as the number 0.
    void romaneio(int seq, int mestre = 0) {
        db.exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO_MESTRE, "
                "PLACA_VEICULO) VALUES (:s, 1, :m, 'ABC1234')",
                params({{"s", seq}, {"m", mestre ? Value(mestre) : Value()}}));
    }
    // An approved order with a weighed item (kg) and, when `unidades`, an item sold by unit.
    void pedido(int seq, int rom, const char* situacao = "A", bool unidades = false) {
        // Client 20, category 1, payment condition 30 and collection kind 4 tie the order to the
        // fixture's seed; the tests read the 4 back from the titles. The load list is not checked
        // here, so call romaneio() first for an order meant to be billed.
        db.exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
                "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA) "
                "VALUES (:s, 1, :r, :sit, 20, 1, 30, 4)",
                params({{"s", seq}, {"r", rom}, {"sit", situacao}}));
        // Item keys come from the order's: order 11 gets 110 and, with the unit item, 111, so
        // orders with different numbers do not collide. This item is worth 412.5 kg x 20 = 8250;
        // its 40 units do not enter the value.
        db.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:i, :s, 1, 40, 412.5, 'K', 20)",
                params({{"i", seq * 10}, {"s", seq}}));
        // The unit item is worth 3 x 100 = 300, and its 30 kg count in the invoice's net weight
        // but not in its price.
        if (unidades)
            db.exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) "
                    "VALUES (:i, :s, 2, 3, 30, 'U', 100)",
                    params({{"i", seq * 10 + 1}, {"s", seq}}));
    }
    // Runs the statement and gives the database's message, or an empty string when it succeeds, so
    // one comparison covers both outcomes. Exceptions other than DatabaseError pass through and
    // fail the test.
    std::string erro(const std::string& sql, data::Params p = {}) {
        try {
            db.exec(sql, std::move(p));
        } catch (const data::DatabaseError& e) {
            return e.what();
        }
        return "";
    }
    data::ResultSet q(const std::string& sql) { return db.query(sql); }
    // The rows as the clerk reads their values.
    using Textos = std::vector<std::vector<std::string>>;
    // Comparing as text spares the tests from telling integer from real values, or a number from
    // its text. Decimals come out with a comma, so the expected value of 1.21 is written "1,21".
    static Textos textos(const data::ResultSet& r) {
        Textos t;
        for (const auto& l : r.rows) {
            t.emplace_back();
            for (const auto& v : l) t.back().push_back(data::valueAsString(v));
        }
        return t;
    }

    // As a member with an initializer it is ready before the constructor's body runs, which is
    // what lets the body seed it.
    standin::MemoryDatabase db = standin::memoryDatabase();
};

} // namespace

// The key's year and month are those of the issuer's wall clock, as dhEmi states them: 00:30
// of 1 January at a São Paulo plant is still December in Amazonas.
TEST(ChaveAcesso, TheYearAndMonthAreTheIssuersWallClocks) {
    // The hour is given in the workstation's zone and the key needs it in the issuer's. 00:30 in
    // São Paulo is 23:30 of 31 December in Amazonas, hence 2612; 01:30 UTC is 22:30 of the day
    // before in SP, also 2612. 03:00 UTC is exactly midnight in SP, the first instant that gives
    // 2701.
    struct Caso {
        const char* estacao;
        const char* uf;
        DateTime emissao;
        const char* aamm;
    } casos[] = {
        {"America/Sao_Paulo", "AM", DateTime::encode(2027, 1, 1, 0, 30), "2612"},
        {"America/Sao_Paulo", "SP", DateTime::encode(2027, 1, 1, 0, 30), "2701"},
        {"UTC", "SP", DateTime::encode(2027, 1, 1, 1, 30), "2612"},
        {"UTC", "SP", DateTime::encode(2027, 1, 1, 3, 0), "2701"},
    };
    for (const Caso& c : casos) {
        rtl::setWorkstationZone(c.estacao);
        // The access key opens with two digits for the state, followed by the four of year and
        // month, so substr(2, 4) takes the part under test.
        EXPECT_EQ(standin::chaveAcesso(c.uf, c.emissao, "11222333000181", "55", "1", "1", 1, "1").substr(2, 4), c.aamm)
            << c.estacao << " " << c.uf;
    }
}

// The NFC-e's dates carry the offset the plant's zone keeps at that time.
TEST(ChaveAcesso, NfceDatesCarryThePlantsOffset) {
    // This is a plain TEST without the fixture, so it opens a database of its own; the function
    // needs none of the seeded rows.
    auto db = standin::memoryDatabase();
    // The first two rows share a zone but not an offset: Brazil still kept summer time in January
    // 2018, giving -02:00, and had dropped it by 2026, giving -03:00. A fixed offset per zone
    // would fail the second row. Just the first entry spells std::tuple, because it sets the
    // element type that the braced ones convert to.
    for (auto [zona, data, esperado] :
         {std::tuple{"America/Sao_Paulo", DateTime::encode(2026, 12, 31, 22, 30), "2026-12-31T22:30:00-03:00"},
          {"America/Sao_Paulo", DateTime::encode(2018, 1, 15, 10, 0), "2018-01-15T10:00:00-02:00"},
          {"America/Manaus", DateTime::encode(2026, 12, 31, 22, 30), "2026-12-31T22:30:00-04:00"}}) {
        rtl::setWorkstationZone(zona);
        data::Params p;
        p["d"].value = Value(data);
        EXPECT_EQ(db.query("SELECT KALDO_PDV.FORMAT_DATE_NFCE(:d) FROM DUAL", p).rows.at(0).at(0), Value(esperado)) << zona;
    }
}

TEST_F(NotaSaida, BillingALoadListWritesInvoicesItemsTaxesTitlesAndBillsTheOrders) {
    romaneio(1);
    pedido(11, 1, "A", true);
    pedido(12, 1, "E");   // pending: stays as it is
    // Invoice 77 puts the series' highest number above zero, so the billing must continue at 78.
    // It has no load list, which keeps it out of the queries by SEQUENCIAL_ROMANEIO below.
    db.exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE) "
            "VALUES (500, 77, 1, '2')");
    // The date passed is the day after the pinned clock, so the checks on the exit date and on the
    // due dates tell the argument from SYSDATE.
    db.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1, :d); END;",
            params({{"d", DateTime::encode(2024, 6, 13)}}));

    auto n = q("SELECT NOTA_SAIDA, SERIE, ESPECIE, SITUACAO, ORIGEM, SEQUENCIAL_PEDIDO, TOTAL_PRODUTOS, VALOR_IPI, "
               "VALOR_TOTAL, PESO_LIQUIDO, TRUNC(DATA_SAIDA), SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA "
               "WHERE SEQUENCIAL_ROMANEIO = 1");
    // One invoice for two orders: order 12 is pending and gets none.
    ASSERT_EQ(n.rows.size(), 1u);
    const auto& r = n.rows[0];
    EXPECT_EQ(r[0], Value(78));   // after the series' highest number
    EXPECT_EQ(r[1], Value("2"));
    EXPECT_EQ(r[3], Value("G"));
    EXPECT_EQ(r[4], Value("A"));
    EXPECT_EQ(r[5], Value(11));
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[6]), 412.5 * 20 + 300);   // weight x price + units x price
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[7]), 30);                   // 10 % IPI of the unit item
    // 8550 of products plus 30 of IPI. The 990 of ICMS is not added, being already inside the
    // price.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[8]), 8580);
    // 412.5 kg of the weighed item plus 30 kg of the unit item.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r[9]), 442.5);
    EXPECT_EQ(data::valueAsDateTime(r[10]), DateTime::encode(2024, 6, 13));

    auto nfe = q("SELECT F.SITUACAO, F.NUMERO_DOCUMENTO, F.NOME_DEST, F.CODIGO_ENTIDADE_DEST FROM KALDO_NFE.NOTA_FISCAL F "
                 "JOIN KALDO_MAT.NOTA_SAIDA N ON N.ID_NOTA_FISCAL = F.ID_NOTA_FISCAL WHERE N.SEQUENCIAL_ROMANEIO = 1");
    EXPECT_EQ(nfe.rows.at(0), (std::vector<Value>{"D", 78, "MERCADO BOM", 900}));
    // The NF-e is complete enough to be sent: company, key, totals and its items.
    auto envio = q("SELECT F.CODIGO_EMPRESA, LENGTH(F.CHAVE_ACESSO), F.VALOR_TOTAL, F.ESPECIE, "
                   "(SELECT COUNT(*) FROM KALDO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = F.ID_NOTA_FISCAL) "
                   "FROM KALDO_NFE.NOTA_FISCAL F JOIN KALDO_MAT.NOTA_SAIDA N ON N.ID_NOTA_FISCAL = F.ID_NOTA_FISCAL "
                   "WHERE N.SEQUENCIAL_ROMANEIO = 1");
    // 44 is the full length of an access key, and the two items are the order's weighed and unit
    // ones.
    EXPECT_EQ(envio.rows.at(0), (std::vector<Value>{1, 44, 8580.0, "NFE", 2}));

    auto itens = q("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, CODIGO_NATUREZA_OPERACAO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO "
                   "ORDER BY SEQUENCIAL_PRODUTO");
    ASSERT_EQ(itens.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(itens.rows[0][1]), 412.5);   // the weighed item bills its weight
    EXPECT_DOUBLE_EQ(data::valueAsFloat(itens.rows[1][1]), 3);       // the unit item its quantity
    EXPECT_EQ(data::valueAsString(itens.rows[1][2]), "6101");        // another state

    auto impostos = q("SELECT CODIGO_TIPO_IMPOSTO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO FROM KALDO_FIS.TRIBUTACAO_SAIDA "
                      "ORDER BY CODIGO_TIPO_IMPOSTO, ALIQUOTA");
    // Product 2 has no ICMS group yet still gets an ICMS line, at 0 %. The sorting by tax and rate
    // puts that line first, then ICMS at 12 % of 8250 = 990, then IPI at 10 % of 300 = 30; the
    // indexes below depend on that order.
    ASSERT_EQ(impostos.rows.size(), 3u);   // ICMS 0 % and 12 %, IPI 10 %
    EXPECT_DOUBLE_EQ(data::valueAsFloat(impostos.rows[1][3]), 990);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(impostos.rows[2][3]), 30);

    auto titulos = q("SELECT T.NUMERO_TITULO, T.VALOR, TRUNC(T.DATA_VENCIMENTO), T.ID_ESPECIE_COBRANCA, R.SEQUENCIAL_PEDIDO "
                     "FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                     "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER ORDER BY T.NUMERO_TITULO");
    // One title per instalment of condition 30, numbered invoice-instalment: 78-1 to 78-3. 8580 /
    // 3 = 2860 divides evenly, so no cent is left over in this case.
    ASSERT_EQ(titulos.rows.size(), 3u);
    EXPECT_EQ(titulos.rows[0][0], Value("78-1"));
    EXPECT_DOUBLE_EQ(data::valueAsFloat(titulos.rows[0][1]), 2860);
    double soma = 0;
    for (auto& t : titulos.rows) soma += data::valueAsFloat(t[1]);
    EXPECT_DOUBLE_EQ(soma, 8580);
    // The third instalment falls 90 days after the billing date of 13 June, which is 11 September;
    // counted from the pinned clock it would be the 10th.
    EXPECT_EQ(data::valueAsDateTime(titulos.rows[2][2]), DateTime::encode(2024, 9, 11));
    EXPECT_EQ(titulos.rows[2][3], Value(4));

    EXPECT_EQ(q("SELECT SEQUENCIAL_PEDIDO, SITUACAO FROM KALDO_VEN.PEDIDO ORDER BY 1").rows,
              (std::vector<std::vector<Value>>{{11, "F"}, {12, "E"}}));
}

// The NF-e says what the books say: each item's nature, tax situation and ICMS as billed, and
// the NF-e's totals those of the invoice's tax lines (an interstate sale taxed at 12 % here).
TEST_F(NotaSaida, TheNFeCarriesTheBilledNatureSituationAndIcmsOfEachItem) {
    // Situation 020 differs from the 000 that product 2 ends up with, so the check shows that each
    // item's situation is taken from its own ICMS group line. The change leaves the rate at 12 and
    // the base at the full 8250.
    db.exec("UPDATE KALDO_VEN.ITEM_GRUPO_ICMS SET CODIGO_SITUACAO_TRIBUTARIA = '020'");
    romaneio(1);
    pedido(11, 1, "A", true);
    db.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;");
    auto itens = q("SELECT I.SEQUENCIAL_PRODUTO, I.CFOP, I.CST_ICMS, I.BASE_ICMS, I.ALIQUOTA_ICMS, I.VALOR_ICMS, "
                   "NVL(I.VALOR_IPI, 0) FROM KALDO_NFE.ITEM_NOTA I JOIN KALDO_MAT.NOTA_SAIDA N "
                   "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL ORDER BY I.SEQUENCIAL_PRODUTO");
    // Item 1 carries the ICMS, 8250 x 12 % = 990, and no IPI; item 2, without an ICMS group, has
    // zeros there and its 30 of IPI.
    EXPECT_EQ(textos(itens), (Textos{{"1", "6101", "020", "8250", "12", "990", "0"}, {"2", "6101", "000", "0", "0", "0", "30"}}));
    // The tax lines are summed because the invoice has two for ICMS, at 12 % and at 0 %; the
    // NF-e's header must equal their total.
    auto totais = q("SELECT F.VALOR_BASE_ICMS, F.VALOR_ICMS, (SELECT SUM(IMPOSTO_DEBITADO) FROM KALDO_FIS.TRIBUTACAO_SAIDA "
                    "WHERE CODIGO_TIPO_IMPOSTO = 1) FROM KALDO_NFE.NOTA_FISCAL F");
    EXPECT_EQ(textos(totais), (Textos{{"8250", "990", "990"}}));
}

// An invoice whose items were typed without their own ICMS takes its tax line's, shared by the
// items' values: the last item takes the cent the shares leave.
TEST_F(NotaSaida, ItemsWithoutTheirOwnIcmsShareTheirNaturesTaxLine) {
    // The invoice is written straight into the tables, not through FATURAMENTO, so its items have
    // no ICMS values of their own.
    db.exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, CODIGO_CLIENTE, "
            "TOTAL_PRODUTOS, VALOR_TOTAL) VALUES (700, 90, 1, '2', 20, 30, 30)");
    for (int i : {1, 2, 3})
        db.exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
                "QUANTIDADE, VALOR_UNITARIO, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO) "
                "VALUES (:i, 700, 1, 1, 10, '000', 6102)",
                params({{"i", i}}));
    // 12 % of 30 would be 3.60; the line says 3.61 so that three equal shares cannot add up to it.
    // Each share is 3.61 / 3 = 1.2033, rounded to 1.20, and the last item gets 3.61 - 2.40 = 1.21.
    db.exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_NATUREZA_OPERACAO, "
            "BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES (700, 1, '6102', 30, 12, 3.61)");
    // With no billing behind this invoice, the NF-e has to be generated by a direct call.
    db.exec("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(700, 'A', 1); END;");
    auto itens = q("SELECT CFOP, BASE_ICMS, VALOR_ICMS FROM KALDO_NFE.ITEM_NOTA ORDER BY NUMERO_ITEM");
    EXPECT_EQ(textos(itens), (Textos{{"6102", "10", "1,2"}, {"6102", "10", "1,2"}, {"6102", "10", "1,21"}}));
    EXPECT_EQ(textos(q("SELECT VALOR_BASE_ICMS, VALOR_ICMS FROM KALDO_NFE.NOTA_FISCAL")), (Textos{{"30", "3,61"}}));
}

TEST_F(NotaSaida, RefusalsNameTheLoadListAndLeaveNothingBehind) {
    romaneio(1);
    pedido(11, 1, "E");
    romaneio(2);
    pedido(21, 2);
    // The fixture has a single client, so the UPDATE needs no WHERE. Order 21 still points to
    // client 20, which now finds nobody.
    db.exec("UPDATE KALDO_FIN.CLIENTE SET CODIGO_CLIENTE = 21");   // order 21's client is gone
    // List 9 does not exist, list 1 has just a pending order, and list 2 has an approved order
    // whose client is missing, so each row stops at a different check.
    struct Case {
        int romaneio;
        const char* mensagem;
    } cases[] = {
        {9, "ORA-20001: Romaneio 9 não encontrado."},
        {1, "ORA-20003: O romaneio 1 não possui pedidos aprovados com itens a faturar."},
        {2, "ORA-20004: O cliente 20 do pedido 21 (romaneio 2) não está cadastrado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.romaneio);
        EXPECT_EQ(erro("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", params({{"r", c.romaneio}})), c.mensagem);
    }
    // The three checks cover what a half-done billing would leave: an invoice, a row in the number
    // counter, an order already marked as billed. An empty counter table also means that the
    // refusals used up no number.
    EXPECT_TRUE(q("SELECT 1 FROM KALDO_MAT.NOTA_SAIDA").rows.empty());
    EXPECT_TRUE(q("SELECT 1 FROM KALDO_MAT.NUMERACAO_NOTA_SAIDA").rows.empty());
    EXPECT_EQ(q("SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 21").rows[0][0], Value("A"));

    // A controlled company bills only on an open day.
    db.exec("UPDATE KALDO_FIN.CLIENTE SET CODIGO_CLIENTE = 20");
    // Until here the control was off, so the earlier refusals had nothing to do with the day. The
    // client's code is restored first; otherwise list 2 would still have a missing client.
    db.exec("UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
    EXPECT_EQ(erro("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(2); END;"),
              "ORA-20002: A data de faturamento 12/06/2024 não está aberta: o romaneio 2 não foi faturado.");
    db.exec("BEGIN KALDO_MAT.PKG_NOTA_SAIDA.ABRIR_DATA_FATURAMENTO(1, :d); END;",
            params({{"d", DateTime::encode(2024, 6, 12)}}));
    // The same call that was refused above now bills list 2: opening the pinned day was all it
    // lacked.
    db.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(2); END;");
    EXPECT_EQ(q("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA").rows[0][0], Value(1));
}

// The invoice counter is held from the moment of numbering to the commit, so a billing writes
// everything else first: the list's invoices, NF-e, items and titles, then the numbers of each
// series at once (two series here, by the orders' categories), in the order the invoices were
// written, into the invoice, its NF-e and key, and its titles.
TEST_F(NotaSaida, ABillingTakesTheCounterOncePerSeriesAfterWritingItsInvoices) {
    // Category 2 brings its own series, 9. Category 1 has no row in this table, and its orders
    // come out in the company's series, 2.
    db.exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, SERIE) VALUES (2, '9')");
    romaneio(1);
    for (int p : {11, 12, 13}) pedido(p, 1);
    // The order in the middle changes series, so the numbers must be counted per series and not
    // along the list.
    db.exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 12");
    std::vector<std::string> enviados;
    // SQLite calls the hook as each statement starts to run, so the vector keeps the true order of
    // execution. The callback is a C function pointer and cannot capture; the vector reaches it
    // through the context argument.
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* st, void*) {
            // sqlite3_sql returns the prepared text with its parameters still as placeholders, so
            // the searches below match table names and keywords, not values. Upper-casing makes
            // them independent of how the SQL was written.
            std::string t = sqlite3_sql(static_cast<sqlite3_stmt*>(st));
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            static_cast<std::vector<std::string>*>(ctx)->push_back(t);
            return 0;
        },
        &enviados);
    db.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;");
    // The hook comes off before the checks run, so their own queries do not enter the list. It
    // also holds a pointer to a local vector, while the database belongs to the fixture and
    // outlives it.
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);

    // Position of the last statement that contains both texts, or -1 when there is none.
    auto ultimo = [&](const char* a, const char* b) {
        long n = -1;
        for (size_t i = 0; i < enviados.size(); ++i)
            if (enviados[i].find(a) != std::string::npos && enviados[i].find(b) != std::string::npos) n = long(i);
        return n;
    };
    auto primeiro = [&](const char* a) {
        for (size_t i = 0; i < enviados.size(); ++i)
            if (enviados[i].find(a) != std::string::npos) return long(i);
        return -1L;
    };
    // The first statement of any kind that names the counter table, a read included. Its position
    // must come after the last insert of titles, NF-e items and NF-e headers.
    const long contador = primeiro("NUMERACAO_NOTA_SAIDA");
    // -1 would mean that the counter was not touched at all, and the comparisons below would say
    // nothing.
    ASSERT_GE(contador, 0);
    EXPECT_GT(contador, ultimo("INSERT", "TITULO_RECEBER"));
    EXPECT_GT(contador, ultimo("INSERT", "ITEM_NOTA"));
    EXPECT_GT(contador, ultimo("INSERT", "NOTA_FISCAL"));
    // Three invoices but two updates: series 2 takes its two numbers in one step and series 9 its
    // single one in another.
    EXPECT_EQ(std::count_if(enviados.begin(), enviados.end(),
                            [](const std::string& t) { return t.find("UPDATE") != std::string::npos &&
                                                              t.find("NUMERACAO_NOTA_SAIDA") != std::string::npos; }),
              2)
        << "once per series";

    // SUBSTR counts from 1, so position 23 starts the key's three digits of series and nine of
    // number: 002000000001 is series 2, number 1. Keeping instalment 3 alone gives one row per
    // invoice. Orders 11 and 13 get 1 and 2 in series 2, while order 12 starts at 1 in series 9.
    EXPECT_EQ(textos(q("SELECT N.SEQUENCIAL_PEDIDO, N.SERIE, N.NOTA_SAIDA, F.NUMERO_DOCUMENTO, SUBSTR(F.CHAVE_ACESSO, 23, 12), "
                       "T.NUMERO_TITULO FROM KALDO_MAT.NOTA_SAIDA N JOIN KALDO_NFE.NOTA_FISCAL F "
                       "ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL JOIN KALDO_FIN.TITULO_RECEBER T "
                       "ON T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND T.PARCELA = 3 ORDER BY 1")),
              (Textos{{"11", "2", "1", "1", "002000000001", "1-3"},
                      {"12", "9", "1", "1", "009000000001", "1-3"},
                      {"13", "2", "2", "2", "002000000002", "2-3"}}));
    for (const auto& r : q("SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL").rows) {
        const std::string k = data::valueAsString(r[0]);
        // The last digit is computed from the 43 before it, and these include the invoice number.
        // A key completed before numbering would carry a wrong digit, so it has to be worked out
        // again once the number is known.
        EXPECT_EQ(k.back(), standin::digitoChave(k.substr(0, 43))) << k;
    }
}

TEST_F(NotaSaida, TwoClerksBillingAtOnceNeverShareAnInvoiceNumber) {
    // Six lists of two orders each: 12 invoices, all in series 2, competing for one run of
    // numbers.
    const int listas = 6;
    for (int r = 1; r <= listas; ++r) {
        romaneio(r);
        pedido(r * 10, r);
        pedido(r * 10 + 1, r);
    }
    standin::createUser(db.connection(), "ANA", "a1", 201);
    standin::createUser(db.connection(), "BETO", "b2", 202);
    // Two sessions of different users on the same database, so each has its own transaction.
    auto a = sqlite::openSession(db.handle(), "ANA", "a1");
    auto b = sqlite::openSession(db.handle(), "BETO", "b2");

    // One clerk's billing holds its numbers until it commits; the other waits or is refused
    // and tries again, never taking the same number.
    a->startTransaction();
    data::Params p = params({{"r", 1}});
    a->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", p);
    data::Params p2 = params({{"r", 2}});
    bool recusado = false;
    // Starting the transaction is inside the try because the refusal may come there as well as in
    // the billing.
    try {
        b->startTransaction();
        b->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", p2);
    } catch (const data::DatabaseError&) {
        recusado = true;
        b->rollback();
    }
    // The first clerk has to commit before the second tries again: both run in this one thread,
    // and until then the numbering stays held.
    a->commit();
    if (!recusado) b->commit();
    else {
        // A refused billing is run again from its start in a new transaction, as the rollback
        // undid whatever it had written.
        b->startTransaction();
        b->execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", p2);
        b->commit();
    }

    // The rest in two threads, each retrying when the other holds the lock.
    auto fatura = [](data::Connection& c, int primeira) {
        // Steps of two keep the threads on separate lists: starting at 3 bills 3 and 5, starting
        // at 4 bills 4 and 6. No list is billed twice, so what they compete for is the numbering.
        for (int r = primeira; r <= listas; r += 2)
            for (;;) {
                try {
                    c.startTransaction();
                    data::Params pr = params({{"r", r}});
                    c.execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:r); END;", pr);
                    c.commit();
                    break;
                } catch (const data::DatabaseError& e) {
                    // The rollback comes before the error is examined, so neither a retry nor a
                    // rethrow leaves a transaction open.
                    c.rollback();
                    // busy: the other clerk holds the numbering
                    if (std::string(e.what()).find("ORA-00054") == std::string::npos) throw;
                    std::this_thread::yield();
                }
            }
    };
    std::thread ta([&] { fatura(*a, 3); });
    std::thread tb([&] { fatura(*b, 4); });
    // Both threads must be finished before the fixture's own session reads the result.
    ta.join();
    tb.join();

    auto numeros = q("SELECT NOTA_SAIDA, SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA ORDER BY NOTA_SAIDA").rows;
    ASSERT_EQ(numeros.size(), size_t(2 * listas));
    std::set<long long> vistos, chaves;
    for (size_t i = 0; i < numeros.size(); ++i) {
        // The rows are sorted by number, so row i must hold i + 1. A number lost in a refused
        // attempt would show as a gap, and a shared one as a repeat.
        EXPECT_EQ(data::valueAsInteger(numeros[i][0]), long(i) + 1);   // no gap, no repeat
        chaves.insert(data::valueAsInteger(numeros[i][1]));
    }
    // The set drops duplicates, so equal sizes mean that the 12 invoice keys are all different.
    EXPECT_EQ(chaves.size(), numeros.size());
}

// Rows loaded with keys of their own (a plant's year moved in, the demo) leave each sequence's
// next key free once the sequences are advanced: a billing after them writes its invoice, NF-e
// with its items, titles and tax lines under new keys.
TEST_F(NotaSaida, ABillingAfterRowsLoadedWithTheirOwnKeysTakesFreeKeys) {
    // The rows name their own keys and so bypass the sequences: invoice and NF-e 40, NF-e items 1
    // and 2, invoice item 3, title 5. A sequence still at its start would run into them.
    for (const char* sql : {
             "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, ID_NOTA_FISCAL) "
             "VALUES (40, 40, 1, '2', 40)",
             "INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (40, 'A')",
             "INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL) VALUES (1, 40)",
             "INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL) VALUES (2, 40)",
             "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA) VALUES (3, 40)",
             "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO) VALUES (5, '40-1')",
         })
        db.exec(sql);
    // This must come after the loaded rows, whose highest keys it has to pass, and before the
    // billing, which draws new ones.
    standin::advanceSequences(db.connection());
    romaneio(1);
    pedido(11, 1, "A", true);
    EXPECT_EQ(erro("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(1); END;"), "");
    // The order has two items, and the lowest new key is 3, right after the loaded 1 and 2: the
    // sequence moved past them without a gap.
    EXPECT_EQ(textos(q("SELECT COUNT(*), MIN(I.ID_ITEM_NOTA) FROM KALDO_NFE.ITEM_NOTA I JOIN KALDO_MAT.NOTA_SAIDA N "
                       "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.SEQUENCIAL_ROMANEIO = 1")),
              (Textos{{"2", "3"}}));
}

TEST_F(NotaSaida, EarlyBillingTiesTheOrdersToTheAdvanceInvoiceOnce) {
    romaneio(1);
    pedido(11, 1);
    // The advance invoice has key 50 but number 900. The call takes the key, while the refusal
    // below quotes the number, which is what the clerk knows.
    db.exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA) VALUES (50, 900, 1)");
    db.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO_ANTECIPADO(1, 50); END;");
    EXPECT_EQ(q("SELECT SEQUENCIAL_PEDIDO_FATURADO, SEQUENCIAL_ROMANEIO FROM KALDO_MAT.NOTA_SAIDA").rows[0],
              (std::vector<Value>{11, 1}));
    EXPECT_EQ(q("SELECT SITUACAO FROM KALDO_VEN.PEDIDO").rows[0][0], Value("F"));

    romaneio(2);
    pedido(21, 2);
    // The invoice already holds order 11, so a second list cannot take it over, even though its
    // own order is approved and not billed.
    EXPECT_EQ(erro("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO_ANTECIPADO(2, 50); END;"),
              "ORA-20011: A nota fiscal 900 já está vinculada ao pedido 11.");
}

TEST_F(NotaSaida, TraderInvoicesFollowTheDistributionsOnce) {
    romaneio(1);
    pedido(11, 1);
    db.exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (30, 'ACOUGUE', 'MG')");
    db.exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI (ID_DISTRIBUICAO_ZAZADARI, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE) "
            "VALUES (1, 11, 30)");
    // 4 units weighing 100 kg, of the same product as the order's item.
    db.exec("INSERT INTO KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM (ID_DISTRIBUICAO_ZAZADARI_ITEM, ID_DISTRIBUICAO_ZAZADARI, "
            "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO_ZAZADARI) VALUES (1, 1, 1, 4, 100)");
    // The second run must find the distribution already invoiced and add nothing; the single row
    // expected below proves it.
    for (int vez = 0; vez < 2; ++vez) db.exec("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.GERA_NOTA_ZAZADARI(1, SYSDATE); END;");
    auto n = q("SELECT CODIGO_CLIENTE, TOTAL_PRODUTOS FROM KALDO_MAT.NOTA_SAIDA");
    ASSERT_EQ(n.rows.size(), 1u);
    EXPECT_EQ(n.rows[0][0], Value(30));
    // 100 kg x 20, the price of the order's item, since the distribution states none. By units it
    // would be 4 x 20 = 80. The invoice goes to the trader, client 30, not to the order's client
    // 20.
    EXPECT_DOUBLE_EQ(data::valueAsFloat(n.rows[0][1]), 2000);
}

TEST_F(NotaSaida, BillingDaysOpenOneAtATimeAndStayClosed) {
    // Takes a day of June 2024 and gives the refusal's text, or an empty string when the day was
    // opened.
    auto abre = [&](int dia) {
        return erro("BEGIN KALDO_MAT.PKG_NOTA_SAIDA.ABRIR_DATA_FATURAMENTO(1, :d); END;",
                    params({{"d", DateTime::encode(2024, 6, dia)}}));
    };
    auto fecha = [&](int dia) {
        return erro("BEGIN KALDO_MAT.PKG_NOTA_SAIDA.FECHAR_DATA_FATURAMENTO(1, :d); END;",
                    params({{"d", DateTime::encode(2024, 6, dia)}}));
    };
    // The calls build on one another, so their order matters. A day goes from not opened to open
    // to closed and does not return; the 13th is refused while the 12th is open and accepted once
    // it is closed.
    EXPECT_EQ(abre(12), "");
    EXPECT_EQ(abre(12), "ORA-20020: A data de faturamento 12/06/2024 já está aberta.");
    EXPECT_EQ(abre(13), "ORA-20022: A data de faturamento 12/06/2024 ainda está aberta: feche-a antes de abrir outra.");
    EXPECT_EQ(fecha(13), "ORA-20023: A data de faturamento 13/06/2024 não está aberta.");
    EXPECT_EQ(fecha(12), "");
    EXPECT_EQ(abre(12), "ORA-20021: A data de faturamento 12/06/2024 já foi fechada e não pode ser reaberta.");
    EXPECT_EQ(abre(13), "");
    // Two rows remain, so the refused calls left none. The 12th is closed with both users
    // recorded; the 13th is open, with no closing user yet.
    EXPECT_EQ(q("SELECT SITUACAO, USUARIO_ABERTURA, USUARIO_FECHAMENTO FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO "
                "ORDER BY DATA_FATURAMENTO")
                  .rows,
              (std::vector<std::vector<Value>>{{"F", "FATURISTA", "FATURISTA"}, {"A", "FATURISTA", Value()}}));
}

// The NF-e number the windows take is of the series the company gives the document's kind; the
// company's own entry invoices (returns it issues) count in their series, a supplier's do not.
TEST_F(NotaSaida, EachKindOfNFeIsNumberedInItsOwnSeries) {
    // Together with the company's series 2 from the fixture, this gives three separate series to
    // number.
    db.exec("UPDATE KALDO_VEN.PARAMETROS SET SERIE_DEVOLUCAO_SAIDA = '3', SERIE_MATERIA_PRIMA = '4'");
    db.exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SERIE, ESPECIE) "
            "VALUES (1, 40, 1, '2', 'NFE')");
    db.exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SERIE, ORIGEM) "
            "VALUES (1, 70, 1, '3', 'D')");
    // The supplier's invoice shares series 3 with the return but has origin M. If it counted, the
    // first DS number would be 901 instead of 71.
    db.exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, SERIE, ORIGEM) "
            "VALUES (2, 900, 1, '3', 'M')");
    // Each call uses up a number, so the rows must run in this order. NS and NEP share series 2,
    // which goes 41, 42, 43 after the existing 40; DS goes on from 70 in series 3; NE opens series
    // 4 at 1.
    struct {
        const char* tipo;
        long long numero;
    } casos[] = {{"NS", 41}, {"DS", 71}, {"NE", 1}, {"NEP", 42}, {"DS", 72}, {"NS", 43}};
    for (const auto& c : casos)
        EXPECT_EQ(data::valueAsInteger(q("SELECT KALDO_MAT.GERAR_NUMERO_NFE(1, '" + std::string(c.tipo) + "') FROM DUAL")
                                           .rows.at(0)
                                           .at(0)),
                  c.numero)
            << c.tipo;
    // The counter keeps one row per series with the last number given, so invoices of different
    // kinds in one series go on from the same row.
    EXPECT_EQ(q("SELECT SERIE, ULTIMO_NUMERO FROM KALDO_MAT.NUMERACAO_NOTA_SAIDA ORDER BY SERIE").rows,
              (std::vector<std::vector<Value>>{{"2", 43}, {"3", 72}, {"4", 1}}));
}
