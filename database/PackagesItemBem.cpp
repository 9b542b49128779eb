// The fixed assets of purchase-invoice items: the asset slots and assets an item creates,
// and the CIAP instalments of its ICMS credit.
#include <cmath>

#include "database/Rotina.h"
#include "database/StandIn.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Reads a null as 0, so an omitted amount, count or code goes through the arithmetic of this unit
// as zero. Where null and zero must differ, test isNull() first, as GERA_ITEM_ENTRADA_BEM does
// with the initial code.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// The id is drawn before the asset is inserted because criaBens needs it twice: as the asset's key
// and as the link stored in the slot.
double proximoIdBem(sqlite::Session& s) {
    return numero(first(select(s, "SELECT KALDO_FIS.SQ_BEM.NEXTVAL FROM DUAL")));
}

// Whether the codes [inicial, inicial + quantidade) are free of assets of other items.
bool codigosLivres(sqlite::Session& s, double inicial, double quantidade, const Value& item) {
    // The upper bound is exclusive: from 100 with quantity 3 the codes 100, 101 and 102 are tested
    // and 103 is not. The item's own assets don't count as taken. An asset tied to no item does,
    // because NVL turns its null item into -1, which then differs from the item asked about.
    return numero(first(select(s,
                               "SELECT COUNT(*) FROM KALDO_FIS.BEM WHERE CODIGO_BEM >= :i AND CODIGO_BEM < :f "
                               "AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :s",
                               {{"i", Value(inicial)}, {"f", Value(inicial + quantidade)}, {"s", item}}))) == 0;
}

// One asset per slot of the item without one, with consecutive codes from `inicial`.
void criaBens(sqlite::Session& s, const Value& item, double inicial) {
    // Slots that already have an asset are left out, so a repeated call fills just the open ones.
    // The order by slot id makes the numbering predictable: the lowest open slot gets the first
    // code.
    auto slots = select(s,
                        "SELECT ID_ITEM_ENTRADA_BEM FROM KALDO_MAT.ITEM_ENTRADA_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :s "
                        "AND ID_BEM IS NULL ORDER BY ID_ITEM_ENTRADA_BEM",
                        {{"s", item}});
    // The range is not tested here. GERA_ITEM_ENTRADA_BEM tests it with codigosLivres before
    // calling, while INCLUIR_BEM passes on the code it was given.
    double codigo = inicial;
    for (auto& linha : slots.rows) {
        double id = proximoIdBem(s);
        // The asset's data are copied from the item's row, with the code and id as the two values
        // that differ between assets of one item. The acquisition value is the item's unit value,
        // not its total, since one asset stands for one unit.
        exec(s,
             "INSERT INTO KALDO_FIS.BEM (CODIGO_BEM, ID_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA, DESCRICAO, "
             "COMPLEMENTO, ID_CATEGORIA, ID_MARCA_BEM, ID_MODELO_BEM, VALOR_AQUISICAO, VALOR_BASE_DEPRECIACAO, "
             "VALOR_DEPRECIACAO_ACUMULADA, VIDA_UTIL, TAXA_DEPRECIACAO, CODIGO_OBJETO_CUSTO, ID_LOCAL, RESPONSAVEL, "
             "OBSERVACAO_LOCAL, VALOR_BASE_CIAP, CREDITA_PIS, ALIQUOTA_PIS, CREDITA_COFINS, ALIQUOTA_COFINS, "
             "NUMERO_PARCELA_CIAP, VALOR_ORIGINAL_CIAP, ID_AGREGADO) "
             "SELECT :c, :id, I.CODIGO_EMPRESA, I.SEQUENCIAL_ITEM_ENTRADA, I.DESCRICAO_BEM, I.COMPLEMENTO_BEM, "
             "I.ID_CATEGORIA_BEM, I.ID_MARCA_BEM, I.ID_MODELO_BEM, I.VALOR_UNITARIO_ITEM, I.VALOR_BASE_DEPRECIACAO_BEM, "
             "I.VALOR_DEPRECIACAO_ACUMULADA, I.VIDA_UTIL_BEM, I.TAXA_DEPRECIACAO_BEM, I.CODIGO_OBJETO_CUSTO_BEM, "
             "I.ID_LOCAL_BEM, I.RESPONSAVEL_BEM, I.OBSERVACAO_LOCAL_BEM, I.VALOR_BASE_CIAP_BEM, I.CREDITA_PIS, "
             "I.ALIQUOTA_PIS, I.CREDITA_COFINS, I.ALIQUOTA_COFINS, I.NUMERO_PARCELA_CIAP_BEM, "
             "I.VALOR_ORIGINAL_CIAP_BEM, I.ID_AGREGADO FROM KALDO_MAT.ITEM_ENTRADA I "
             "WHERE I.SEQUENCIAL_ITEM_ENTRADA = :s",
             {{"c", Value(codigo)}, {"id", Value(id)}, {"s", item}});
        // Linking the slot is what takes it out of the `ID_BEM IS NULL` selection, so the next
        // call doesn't create a second asset for it.
        exec(s, "UPDATE KALDO_MAT.ITEM_ENTRADA_BEM SET ID_BEM = :id WHERE ID_ITEM_ENTRADA_BEM = :slot",
             {{"id", Value(id)}, {"slot", linha[0]}});
        // With `inicial` 500 and three open slots the assets get 500, 501 and 502.
        codigo += 1;
    }
}

} // namespace

// The three PKG_ITEM_ENTRADA routines share the slot table: one creates slots and may fill them,
// one empties slots whose asset is gone, and one fills the empty slots. A null ID_BEM is the mark
// of an open slot in all of them.
void installPackagesItemBem(sqlite::Session& s) {
    // The item's asset slots, one per unit of `P_QUANTIDADE`; the assets themselves when the
    // codes from the item's initial code are free (else the caller includes them).
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM",
                         {{"P_SEQUENCIAL_ITEM_ENTRADA", ParamDir::In}, {"P_QUANTIDADE", ParamDir::In, true}},
                         false, [](RoutineCall& c) {
                             Value item = c.arg(0);
                             // Quantities are rounded to whole units, halves away from zero, so
                             // 2.5 asks for 3 slots.
                             long long quantidade = std::llround(numero(c.arg(1)));
                             long long tem = std::llround(numero(first(select(
                                 c.session,
                                 "SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :s",
                                 {{"s", item}}))));
                             // Counting starts at the slots already there, so just the missing
                             // ones are added: with 3 present and a quantity of 5 the loop runs
                             // for 3 and 4. When the quantity is not above the count, nothing is
                             // added and no slot is removed.
                             for (long long i = tem; i < quantidade; ++i)
                                 exec(c.session,
                                      "INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA) "
                                      "VALUES (KALDO_MAT.SQ_ITEM_ENTRADA_BEM.NEXTVAL, :s)",
                                      {{"s", item}});
                             Value inicial = first(select(
                                 c.session,
                                 "SELECT CODIGO_BEM_INICIAL FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :s",
                                 {{"s", item}}));
                             // Without an initial code, or with a code of the range taken by
                             // another item, the slots stay without assets and no error is raised.
                             // INCLUIR_BEM can fill them afterwards.
                             if (!inicial.isNull() && codigosLivres(c.session, numero(inicial), double(quantidade), item))
                                 criaBens(c.session, item, numero(inicial));
                             return Value();
                         }));
    // Slots whose asset no longer exists lose it.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM", {{"P_SEQUENCIAL_ITEM_ENTRADA", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             // Deletes no asset itself. A slot whose asset still exists is
                             // untouched; the others become open again, and criaBens can give them
                             // a new asset.
                             exec(c.session,
                                  "UPDATE KALDO_MAT.ITEM_ENTRADA_BEM SET ID_BEM = NULL WHERE SEQUENCIAL_ITEM_ENTRADA = :s "
                                  "AND ID_BEM IS NOT NULL AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.BEM B "
                                  "WHERE B.ID_BEM = KALDO_MAT.ITEM_ENTRADA_BEM.ID_BEM)",
                                  {{"s", c.arg(0)}});
                             return Value();
                         }));
    // The assets of the item's slots without one, from the code given (19th argument).
    std::vector<sqlite::RoutineParam> incluir;
    // The order of these names matters: the handler below reads its arguments by position, so a
    // name added or moved before the 19th shifts the index it uses.
    for (const char* p : {"P_SEQUENCIAL_NOTA_ENTRADA", "P_QUANTIDADE", "P_SEQUENCIAL_ITEM_ENTRADA", "P_DESCRICAO",
                          "P_COMPLEMENTO", "P_ID_CATEGORIA", "P_ID_MARCA_BEM", "P_ID_MODELO_BEM", "P_VALOR_TOTAL",
                          "P_VALOR_BASE_DEPRECIACAO", "P_VIDA_UTIL", "P_TAXA_DEPRECIACAO",
                          "P_VALOR_DEPRECIACAO_ACUMULADA", "P_CODIGO_OBJETO_CUSTO", "P_ID_LOCAL", "P_RESPONSAVEL",
                          "P_ID_BEM", "P_OBSERVACAO_LOCAL", "P_CODIGO_BEM_INICIAL", "P_VALOR_BASE_CIAP",
                          "P_CREDITA_PIS", "P_ALIQUOTA_PIS", "P_CREDITA_COFINS", "P_ALIQUOTA_COFINS", "P_ID_AGREGADO",
                          "P_NUMERO_PARCELA_CIAP", "P_VALOR_ORIGINAL_CIAP"})
        incluir.push_back({p, ParamDir::In, true});
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.INCLUIR_BEM", incluir, false, [](RoutineCall& c) {
        // Index 2 is P_SEQUENCIAL_ITEM_ENTRADA and index 18 is P_CODIGO_BEM_INICIAL. The asset's
        // description, values and rates come from the item's row inside criaBens, so that row must
        // hold them before this call.
        criaBens(c.session, c.arg(2), numero(c.arg(18)));
        return Value();
    }));
    // The instalments of the item's CIAP credit: equal values, the remainder in the last one.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA",
                         {{"P_SEQUENCIAL_ITEM_ENTRADA", ParamDir::In},
                          {"P_NUMERO_PARCELAS", ParamDir::In},
                          {"P_VALOR_CREDITO", ParamDir::In, true},
                          {"P_VALOR_PARCELA", ParamDir::In, true}},
                         false, [](RoutineCall& c) {
                             Value item = c.arg(0);
                             long long n = std::llround(numero(c.arg(1)));
                             // The instalment is rounded to four decimals before use, so the
                             // remainder computed for the last one matches the values really
                             // stored.
                             double credito = numero(c.arg(2)), parcela = std::round(numero(c.arg(3)) * 10000) / 10000;
                             // The old instalments go first, so a new call replaces the plan
                             // instead of adding to it. With a count of zero the item ends up with
                             // none.
                             exec(c.session, "DELETE FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :s",
                                  {{"s", item}});
                             for (long long i = 1; i <= n; ++i) {
                                 // A credit of 1000 in 48 instalments of 20.8333 stores 47 times
                                 // 20.8333, which is 979.1651, and 20.8349 in the last, so the sum
                                 // is exactly the credit. With a single instalment the whole
                                 // credit goes into it, whatever P_VALOR_PARCELA says.
                                 double v = i < n ? parcela : std::round((credito - parcela * double(n - 1)) * 10000) / 10000;
                                 exec(c.session,
                                      "INSERT INTO KALDO_MAT.ITEM_ENTRADA_BEM_CIAP (ID_ITEM_ENTRADA_BEM_CIAP, "
                                      "SEQUENCIAL_ITEM_ENTRADA, NUMERO_PARCELA, VALOR) "
                                      "VALUES (KALDO_MAT.SQ_ITEM_ENTRADA_BEM_CIAP.NEXTVAL, :s, :n, :v)",
                                      {{"s", item}, {"n", Value(double(i))}, {"v", Value(v)}});
                             }
                             return Value();
                         }));
}

} // namespace standin
