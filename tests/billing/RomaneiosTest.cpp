// The load-list query's states, period bounds and filters, the MDF-e list and the
// period presets, on the stand-in database.
#include "billing/Romaneios.h"

#include "platform/data/Query.h"
#include "tests/billing/Fixture.h"

using rtl::DateTime;

namespace {

// Each box is 1 or 0 and starts at 1, so an omitted argument or `{}` asks for lists in every
// state. The tests fill it by position, so the field order carries meaning: `{0, 1, 0, 0}` asks
// only for the lists in state A.
struct Caixas {
    int pendentes = 1, aptos = 1, faturados = 1, autorizados = 1;
};

} // namespace

// Each test writes its own lists, orders and invoices through the fixture, runs the load-list
// query and compares the states it gives. A list written without a date falls on 12 June 2024, the
// day the shortcuts below search.
class Estados : public Faturamento {
protected:
    // Opens the load-list query on the period.
    static void abre(data::Query& q, DateTime ini, DateTime fim, Caixas c = {}, int empresa = 0)
    {
        q.sql = billing::SqlRomaneio();
        q.paramByName("DATA_INICIAL").setDateTime(ini);
        q.paramByName("DATA_FINAL").setDateTime(fim);
        q.paramByName("CODIGO_EMPRESA").setInteger(empresa);
        q.paramByName("PENDENTES").setInteger(c.pendentes);
        q.paramByName("APTOS").setInteger(c.aptos);
        q.paramByName("FATURADOS").setInteger(c.faturados);
        q.paramByName("AURORIZADOS").setInteger(c.autorizados);
        q.open();
    }
    // The caller passes the query and gets it back open, so a test can read the count columns and
    // the number of rows, which the map of `estados` does not hold. Company 0 takes the lists of
    // every company.
    static void abreDoDia(data::Query& q, int empresa = 0)
    {
        abre(q, DateTime::encode(2024, 6, 12), DateTime::encode(2024, 6, 12, 23, 59, 59), {}, empresa);
    }
    // TIPO_ROMANEIO of each listed load list.
    std::map<int, std::string> estados(DateTime ini, DateTime fim, Caixas c = {}, int empresa = 0)
    {
        data::Query q;
        abre(q, ini, fim, c, empresa);
        // Keyed by list number, so the order of the rows does not matter. A list returned twice
        // would collapse into one entry; the tests that must notice this check `recordCount()`
        // instead.
        std::map<int, std::string> out;
        for (q.first(); !q.eof(); q.next())
            out[int(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger())] = q.fieldByName("TIPO_ROMANEIO").asString();
        return out;
    }
    std::map<int, std::string> doDia() { return estados(DateTime::encode(2024, 6, 12), DateTime::encode(2024, 6, 12, 23, 59, 59)); }
};

// The numbers opening the comments below are rules, not lists: rule 1 is tried by lists 1 and 2,
// so list 3 belongs to rule 2. All the lists stand in one database and are read by one search, so
// rows of one list counted on another would show.
TEST_F(Estados, EachRuleOfTheStateTable)
{
    // 1: orders to bill with plate, state and seal
    romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
    pedido(101, 1, "A");
    // 1: released for billing and no invoice yet, though every order is billed
    romaneio({.seq = 2, .liberadoPor = "SUPERVISOR"});
    pedido(102, 2, "F");
    // 2: modality 9 with a seal and no plate
    romaneio({.seq = 3, .lacre = "L3", .modalidade = 9});
    pedido(103, 3, "A");
    // 3: modality 0 with a seal and no plate
    romaneio({.seq = 4, .lacre = "L4"});
    // Apart from the seal's text, the modality is all that separates this list from list 3, and it
    // alone turns A into P.
    pedido(104, 4, "A");
    // 4: billed, one of two invoices still to authorise
    romaneio({.seq = 5, .placa = "ABC1D23", .uf = "SP", .lacre = "L5"});
    pedido(105, 5, "F");
    pedido(106, 5, "F");
    // One printed invoice out of two leaves the list in F; it takes both to reach I, as on list 6.
    nota(1, 105, "I");
    nota(2, 106, "D");
    // 5: billed and every invoice authorised (or cancelled)
    romaneio({.seq = 6, .placa = "ABC1D23", .uf = "SP", .lacre = "L6"});
    pedido(107, 6, "F");
    pedido(108, 6, "F");
    nota(3, 107, "I");
    nota(4, 108, "C");
    // 6: billed orders without an invoice yet
    romaneio({.seq = 7, .placa = "ABC1D23", .uf = "SP", .lacre = "L7"});
    // With no invoices, the printed count and the total are both zero and therefore equal. The
    // list must still give F, not I.
    pedido(109, 7, "F");
    // 4 beats 1's release clause: released, billed and invoiced
    romaneio({.seq = 8, .liberadoPor = "SUPERVISOR"});
    pedido(110, 8, "F");
    // This invoice is the difference from list 2: the same release with a billed order gives A
    // without it and F with it.
    nota(5, 110, "D");

    // every invoice cancelled or denied: they count as printed, so the list is authorised
    romaneio({.seq = 9, .placa = "ABC1D23", .uf = "SP", .lacre = "L9"});
    pedido(111, 9, "F");
    pedido(112, 9, "F");
    nota(6, 111, "C");
    nota(7, 112, "R");

    std::map<int, std::string> want = {{1, "A"}, {2, "A"}, {3, "A"}, {4, "P"}, {5, "F"},
                                       {6, "I"}, {7, "F"}, {8, "F"}, {9, "I"}};
    // Comparing whole maps also fails when a list is missing or an unexpected one appears.
    EXPECT_EQ(doDia(), want);
}

TEST_F(Estados, BoxesChooseTheStatesAndNoneGivesAnEmptyList)
{
    romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
    pedido(101, 1, "A");
    // No plate and no seal, so an order still to bill leaves the list in P.
    romaneio({.seq = 2});
    pedido(102, 2, "A");
    romaneio({.seq = 3});
    pedido(103, 3, "F");
    nota(1, 103, "I");
    auto dia = DateTime::encode(2024, 6, 12), fim = DateTime::encode(2024, 6, 12, 23, 59, 59);
    romaneio({.seq = 4});
    pedido(104, 4, "F");
    nota(2, 104, "C");
    // With every box at 0 the query must return nothing, rather than treat the absence of a choice
    // as no filter.
    EXPECT_TRUE(estados(dia, fim, {0, 0, 0, 0}).empty());
    EXPECT_EQ(estados(dia, fim, {1, 0, 0, 0}), (std::map<int, std::string>{{2, "P"}}));
    EXPECT_EQ(estados(dia, fim, {0, 1, 0, 0}), (std::map<int, std::string>{{1, "A"}}));
    // No list here is in state F. The empty result shows that lists 3 and 4, billed and already
    // authorised, do not come under the billed box.
    EXPECT_EQ(estados(dia, fim, {0, 0, 1, 0}), (std::map<int, std::string>{}));
    EXPECT_EQ(estados(dia, fim, {0, 0, 0, 1}), (std::map<int, std::string>{{3, "I"}, {4, "I"}}));
}

TEST_F(Estados, ChildListIsNeverListedAndItsMasterCountsItsOrders)
{
    romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
    pedido(101, 1, "A");
    // `.mestre = 1` makes list 2 a child of list 1. It has its own plate and seal, so it is not
    // left out for lack of them.
    romaneio({.seq = 2, .placa = "ABC1D23", .uf = "SP", .lacre = "L2", .mestre = 1});
    pedido(102, 2, "A");
    pedido(103, 2, "C");

    data::Query q;
    abreDoDia(q, 1);
    // The count comes first because the fields below are read from the current row, and because it
    // would reveal a master repeated once for each child or order.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 1);
    // Order 101 of the master and order 102 of the child make 2.
    EXPECT_EQ(q.fieldByName("PEDIDOS").asInteger(), 2);   // the cancelled order does not count
    EXPECT_EQ(q.fieldByName("RM").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("SELECAO_EDOC").asInteger(), 0);
}

TEST_F(Estados, PeriodRunsFromMidnightToTheLastSecondAndSkipsListsWithNothingToBill)
{
    // Half an hour before midnight: a period ending at the start of 12 June would lose this list.
    // Lists 2 and 3 lie just outside, on either side.
    romaneio({.seq = 1, .data = DateTime::encode(2024, 6, 12, 23, 30), .lacre = "L"});
    pedido(101, 1, "A");
    romaneio({.seq = 2, .data = DateTime::encode(2024, 6, 13, 0, 0, 1)});
    pedido(102, 2, "A");
    romaneio({.seq = 3, .data = DateTime::encode(2024, 6, 11, 23, 59, 59)});
    pedido(103, 3, "A");
    romaneio({.seq = 4});
    pedido(104, 4, "A", 0);              // nothing left to bill
    // Listed when the company is 0 and dropped when it is 1, which the two checks below compare.
    romaneio({.seq = 5, .empresa = 2});
    pedido(105, 5, "A");

    EXPECT_EQ(doDia(), (std::map<int, std::string>{{1, "P"}, {5, "P"}}));
    auto dia = DateTime::encode(2024, 6, 12), fim = DateTime::encode(2024, 6, 12, 23, 59, 59);
    EXPECT_EQ(estados(dia, fim, {}, 1), (std::map<int, std::string>{{1, "P"}}));
}

TEST_F(Estados, ReturnedInvoiceAndRedeliveryCounts)
{
    romaneio({.seq = 1});
    pedido(101, 1, "F");
    nota(1, 101, "I");
    // Without this return list 1 would be listed as I, its only order being billed and its invoice
    // authorised. With it, the list leaves the result altogether.
    exec("INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 1)");
    // A redelivered order counts its billed redeliveries on this list, not its invoices.
    romaneio({.seq = 2, .placa = "ABC1D23", .uf = "SP", .lacre = "L2"});
    pedido(102, 2, "F", 10, 1);
    nota(2, 102, "D");
    exec("INSERT INTO KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, SITUACAO, "
         "SEQUENCIAL_ROMANEIO_REENTREGA) VALUES (1, 102, 'F', 2)");
    EXPECT_EQ(doDia(), (std::map<int, std::string>{{2, "I"}}));
}

TEST_F(Estados, CountsTakeOrdersWithItemsToBillAndInvoicesOfRemittancesOnAccountOfAnOrder)
{
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, GERA_DOC_SEM_VALIDADE_FISCAL) "
         "VALUES (2, 'SEM VALIDADE', 1)");
    romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
    pedido(101, 1, "F");
    nota(1, 101, "I");
    nota(6, 101, "I");
    // Origin 'M' keeps invoice 6 out of both invoice counts although it is authorised; order 101
    // still counts through invoice 1.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ORIGEM = 'M' WHERE SEQUENCIAL_NOTA_SAIDA = 6");
    // billed to order 101 as a remittance on account of order 102: counts for 102
    pedido(102, 1, "F");
    nota(2, 101, "C");
    // The invoice must count once, for order 102, and not a second time for order 101, to which it
    // was written.
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SQ_PEDIDO_REMESSA_CONTA_ORDEM = 102 WHERE SEQUENCIAL_NOTA_SAIDA = 2");
    pedido(103, 1, "C");
    // The two counts part here: the cancelled order is left out of `PEDIDOS`, but its invoice
    // stays in `NOTAS_FISCAIS`.
    nota(3, 103, "A");
    // Inserted directly so that the order has no item row at all, while order 105 has an item with
    // nothing to bill. Neither order counts, nor do their invoices 4 and 5.
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (104, 1, 'F')");
    nota(4, 104, "A");
    pedido(105, 1, "F", 0);
    nota(5, 105, "A");
    pedido(106, 1, "F");
    exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 106");
    nota(7, 106, "G");
    romaneio({.seq = 2});   // no orders
    romaneio({.seq = 3});   // cancelled
    pedido(301, 3, "A");
    exec("UPDATE KALDO_VEN.ROMANEIO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 3");
    romaneio({.seq = 4});   // only orders without items to bill
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (401, 4, 'A')");
    pedido(402, 4, "A", 0);

    data::Query q;
    abreDoDia(q);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 1);
    // orders 101, 102, 103 (cancelled) and 106; invoices 1, 2 (cancelled), 3 and 7 (denied, of a
    // category without fiscal validity)
    EXPECT_EQ(q.fieldByName("PEDIDOS").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("PEDIDOS_FATURADOS").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("NOTAS_FISCAIS").asInteger(), 4);
    // Invoices 1, 2 and 7 count as printed and invoice 3, in 'A', does not: 3 of 4, hence the
    // state F below.
    EXPECT_EQ(q.fieldByName("NOTAS_IMPRESSAS").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("TIPO_ROMANEIO").asString(), "F");
}

class MDFe : public Faturamento {
protected:
    // Returns the numbers in the order the query gives them, so the expected vectors also fix the
    // order and would reveal a repeated list.
    std::vector<int> lista(int empresa, int semMdfe = 1, int emitidos = 1)
    {
        data::Query q;
        q.sql = billing::SqlMDFe();
        q.paramByName("DATA_INICIAL").setDateTime(DateTime::encode(2024, 6, 12));
        // The upper bound is the midnight after the last day and is itself outside the period, so
        // these two values cover 12 June alone.
        q.paramByName("DATA_FINAL_SEGUINTE").setDateTime(DateTime::encode(2024, 6, 13));
        q.paramByName("CODIGO_EMPRESA").setInteger(empresa);
        q.paramByName("SEM_MDFE").setInteger(semMdfe);
        q.paramByName("EMITIDO").setInteger(emitidos);
        // With these four boxes off, only lists without a manifest or with an issued one can come
        // back, according to the two arguments.
        for (auto p : {"ABERTO", "DENEGADO", "CANCELADO", "ENCERRADO"}) q.paramByName(p).setInteger(0);
        q.open();
        std::vector<int> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(int(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger()));
        return out;
    }
    void SetUp() override
    {
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (5, 'TRANSPORTES')");
        // 1: authorised, with an issued MDF-e; 2: authorised, no MDF-e; 3: an invoice not authorised;
        // 4: no carrier
        for (int r = 1; r <= 4; ++r) {
            romaneio({.seq = r, .transportadora = r == 4 ? 0 : 5});
            pedido(100 + r, r, "F");
            nota(r, 100 + r, r == 3 ? "D" : "I");
        }
        exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, NUMERO_MDFE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO) "
             "VALUES (9, 'A', 77, 1, 1)");
    }
};

TEST_F(MDFe, CompanyZeroMatchesTheManifestsCompanySoListsWithoutOneDrop)
{
    EXPECT_EQ(lista(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(lista(1, 1, 0), (std::vector<int>{2}));
    EXPECT_EQ(lista(1, 0, 1), (std::vector<int>{1}));
    // List 2 is missing even though the box for lists without a manifest is on: it has no manifest
    // whose company could match.
    EXPECT_EQ(lista(0), (std::vector<int>{1}));
}

// A billed list is listed when none of its invoices is still to print, a cancelled invoice
// counting as printed; a list not yet billed is not.
TEST_F(MDFe, ListsWithEveryInvoiceCancelledAreWithoutMDFeAndListsNotBilledAreNotListed)
{
    romaneio({.seq = 5, .transportadora = 5});
    pedido(105, 5, "F");
    nota(5, 105, "C");
    romaneio({.seq = 6, .transportadora = 5});
    // This list has no invoice still to print either, so it is the unbilled order that must keep
    // it out.
    pedido(106, 6, "A");
    EXPECT_EQ(lista(1), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(lista(1, 1, 0), (std::vector<int>{2, 5}));
}

TEST(Periodos, PresetsOnAMondayAndAcrossMonths)
{
    struct Caso {
        int item;
        DateTime d, ini, fim;
    };
    DateTime segunda = DateTime::encode(2024, 6, 10, 9, 15);   // a Monday
    DateTime quinta = DateTime::encode(2024, 6, 13, 9, 15);
    // Weeks run from Monday to Sunday, so on Sunday 9 June last week is 27 May to 2 June, not the
    // week that Sunday closes. Last month seen from 1 March 2024 ends on the 29th, a leap year's
    // February.
    Caso casos[] = {
        {billing::Hoje, segunda, segunda, segunda},
        {billing::Ontem, segunda, segunda.addDays(-1), segunda.addDays(-1)},
        {billing::EstaSemana, segunda, DateTime::encode(2024, 6, 10), segunda},
        {billing::EstaSemana, quinta, DateTime::encode(2024, 6, 10), quinta},
        {billing::SemanaPassada, segunda, DateTime::encode(2024, 6, 3), DateTime::encode(2024, 6, 9)},
        {billing::SemanaPassada, quinta, DateTime::encode(2024, 6, 3), DateTime::encode(2024, 6, 9)},
        {billing::SemanaPassada, DateTime::encode(2024, 6, 9, 22), DateTime::encode(2024, 5, 27), DateTime::encode(2024, 6, 2)},
        {billing::EsteMes, quinta, DateTime::encode(2024, 6, 1), quinta},
        {billing::MesPassado, DateTime::encode(2024, 3, 1, 8), DateTime::encode(2024, 2, 1), DateTime::encode(2024, 2, 29)},
    };
    for (auto& c : casos) {
        DateTime ini, fim;
        ASSERT_TRUE(billing::DatasPeriodo(c.item, c.d, ini, fim));
        // The preset's value doubles as the index of its caption, so the captions must keep the
        // order of the presets.
        EXPECT_EQ(ini, c.ini) << billing::PeriodoItens()[size_t(c.item)];
        EXPECT_EQ(fim, c.fim) << billing::PeriodoItens()[size_t(c.item)];
    }
    // The custom period returns false and leaves the start it was given. The reference day is
    // Thursday and the start Monday, so an overwritten start would show.
    DateTime ini = segunda, fim = segunda;
    EXPECT_FALSE(billing::DatasPeriodo(billing::PeriodoPersonalizado, quinta, ini, fim));
    EXPECT_EQ(ini, segunda);
}
