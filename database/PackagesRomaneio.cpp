// Package routines the load-list detail window calls: gross weight of a product, the
// client's credit figures and their replicated history, batch totals of an order item,
// freight apportionment (typed and from the price tables) and the warehouse return file.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// One named bind of a statement. The name is written without the colon, so "r" fills :r, and the
// struct lets calls list their binds in braces beside the SQL.
struct Bind {
    const char* nome;
    Value valor;
};

// Turns the braced list into the parameter set the session takes. A name used several times in the
// SQL, such as :c in the credit history, is listed once.
data::Params params(std::initializer_list<Bind> binds) {
    data::Params p;
    for (const auto& b : binds) p[b.nome].value = b.valor;
    return p;
}

// The qualified name is needed: inside this unnamed namespace a plain select finds this helper
// first, and it takes a list of binds, not a parameter set.
data::ResultSet select(RoutineCall& c, const std::string& sql, std::initializer_list<Bind> binds) {
    return standin::select(c, sql, params(binds));
}

// Null means either no row or a null in the first column. Checks for existence therefore select
// the constant 1, so that null can mean just "not found".
Value primeiro(RoutineCall& c, const std::string& sql, std::initializer_list<Bind> binds = {}) {
    auto r = select(c, sql, binds);
    return r.rows.empty() ? Value() : r.rows[0][0];
}

// Null is not turned into 0 here. The aggregate queries passed to it wrap their result in
// NVL(MAX(...)) or NVL(SUM(...)), so they give a number even when nothing matches.
double numero(RoutineCall& c, const std::string& sql, std::initializer_list<Bind> binds = {}) {
    return data::valueAsFloat(primeiro(c, sql, binds));
}

// For statements whose row count doesn't matter: an update that matches nothing passes silently.
void executa(RoutineCall& c, const std::string& sql, std::initializer_list<Bind> binds = {}) {
    data::Params p = params(binds);
    c.session.execute(sql, p);
}

// Shorter form of addRoutine for this installer; funcao is true when the routine gives a value
// back and false for a procedure.
void registra(sqlite::Session& s, std::string nome, std::vector<sqlite::RoutineParam> parametros, bool funcao,
              sqlite::RoutineBody corpo) {
    s.addRoutine(routine(std::move(nome), std::move(parametros), funcao, std::move(corpo)));
}

// Rounds to cents with halves away from zero: 10.125 gives 10.13 and -10.125 gives -10.13.
double arredonda2(double v) { return std::round(v * 100.0) / 100.0; }

// Gross weight of item I (product PR, packaging EMB): its own when typed, else the net
// weight plus, for products other than bone-in, the packaging of each unit.
const char* kPesoBrutoItem =
    "NVL(I.QUANTIDADE_PESO_BRUTO, NVL(I.QUANTIDADE_FATURAR, 0) + CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0 "
    "ELSE ((NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * NVL(PR.QUANTIDADE_EMBALAGEM, 0)) + NVL(EMB.PESO, 0) + "
    "NVL(PR.TARA_PRODUCAO, 0)) * NVL(I.QUANTIDADE_FATURAR, 0) END)";

// Orders of the list with their gross weight.
struct PedidoPeso {
    // The fields are filled by position from the query in pesosPedidos, so their order must follow
    // its columns.
    Value pedido;
    double peso;
    // From RATEIO_FRETE, true when the order leaves it null. It doesn't keep the order out of the
    // apportionment; it is one of the two conditions for writing the share to the order's
    // VALOR_FRETE.
    bool rateia;
    // From COBRAR_FRETE_VENDA, false when null; the other condition for that write.
    bool cobraCliente;
};

// Cancelled orders are left out, and a null situation counts as active. The inner joins also drop
// orders without items, which thus get no share of the freight. The order by key decides which one
// comes last and takes the rounding difference in rateia.
std::vector<PedidoPeso> pesosPedidos(RoutineCall& c, const Value& romaneio) {
    // kPesoBrutoItem relies on the aliases I, PR and EMB of this query. For an item with no typed
    // gross weight, 10 to bill, individual packaging 0.1 * 5, packaging weight 1 and tare 0.5, it
    // gives 10 + 2 * 10 = 30; for a 'CCO' product just 10. The MAX around the order's flags is
    // there because of the GROUP BY.
    auto r = select(c,
                    std::string("SELECT P.SEQUENCIAL_PEDIDO, SUM(") + kPesoBrutoItem +
                        "), NVL(MAX(P.RATEIO_FRETE), 1), NVL(MAX(P.COBRAR_FRETE_VENDA), 0)"
                        "  FROM KALDO_VEN.PEDIDO P"
                        "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                        "  LEFT JOIN KALDO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM"
                        " WHERE P.SEQUENCIAL_ROMANEIO = :r AND NVL(P.SITUACAO, 'A') <> 'C'"
                        " GROUP BY P.SEQUENCIAL_PEDIDO ORDER BY P.SEQUENCIAL_PEDIDO",
                    {{"r", romaneio}});
    std::vector<PedidoPeso> out;
    for (auto& row : r.rows)
        out.push_back({row[0], data::valueAsFloat(row[1]), data::valueAsInteger(row[2]) != 0,
                       data::valueAsInteger(row[3]) != 0});
    return out;
}

// The total apportioned by gross weight; the last order takes what rounding leaves over.
void rateia(RoutineCall& c, const Value& romaneio, double total, bool comCliente) {
    // Read anew on each call, so the shares follow the weights stored at that moment.
    auto pedidos = pesosPedidos(c, romaneio);
    double pesoTotal = 0;
    for (auto& p : pedidos) pesoTotal += p.peso;
    double distribuido = 0;
    for (size_t i = 0; i < pedidos.size(); ++i) {
        // A total of 100 over three equal weights gives 33.33, 33.33 and then 100 - 66.66 = 33.34,
        // so the shares add up to the total. Without any weight the earlier orders get 0 and the
        // last one takes everything; this also avoids a division by zero. A single order is the
        // last one and gets the full total.
        double parte = i + 1 == pedidos.size() ? arredonda2(total - distribuido)
                       : pesoTotal > 0         ? arredonda2(total * pedidos[i].peso / pesoTotal)
                                               : 0;
        // Adds the rounded share, not the exact one; the last order's remainder depends on that.
        distribuido += parte;
        // The freight to pay is written for each order in the list, whatever its two flags say.
        executa(c, "UPDATE KALDO_VEN.PEDIDO SET VALOR_FRETE_PAGAR = :v WHERE SEQUENCIAL_PEDIDO = :p",
                {{"v", Value(parte)}, {"p", pedidos[i].pedido}});
        // The freight charged to the client changes just for orders with both flags and when the
        // caller asks for it. Other orders keep the VALOR_FRETE they had, and their share is not
        // spread over the rest.
        if (comCliente && pedidos[i].cobraCliente && pedidos[i].rateia)
            executa(c, "UPDATE KALDO_VEN.PEDIDO SET VALOR_FRETE = :v WHERE SEQUENCIAL_PEDIDO = :p",
                    {{"v", Value(parte)}, {"p", pedidos[i].pedido}});
    }
    // Runs after the loop and outside it, so the list gets its total even when it has no orders to
    // share it.
    executa(c, "UPDATE KALDO_VEN.ROMANEIO SET VALOR_FRETE = :v WHERE SEQUENCIAL_ROMANEIO = :r",
            {{"v", Value(arredonda2(total))}, {"r", romaneio}});
}

// The carrier's freight calculation of the list (normal or transshipment load) and its
// price item for the list's delivery sector.
const char* kCalculoDoRomaneio =
    "  FROM KALDO_VEN.ROMANEIO R"
    "  JOIN KALDO_VEN.TRANSPORTADORA_FRETE_VENDA TF ON TF.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA"
    "   AND TF.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
    "  JOIN KALDO_VEN.CALCULO_FRETE CF ON CF.ID_CALCULO_FRETE = CASE WHEN NVL(R.TRANSBORDO_CARGA, 0) = 1"
    "   OR NVL(R.POSSUI_ROMANEIO_TRANSBORDO, 0) = 1 THEN TF.ID_CALCULO_TRANSBORDO ELSE TF.ID_CALCULO_FRETE END"
    "  JOIN KALDO_VEN.PRECO_FRETE_DESTINO PD ON PD.ID_PRECO_FRETE_DESTINO = CF.ID_PRECO_FRETE_DESTINO"
    "  LEFT JOIN KALDO_VEN.PRECO_FRETE_DESTINO_ITEM PI ON PI.ID_PRECO_FRETE_DESTINO = PD.ID_PRECO_FRETE_DESTINO"
    "   AND NVL(PI.ID_SETOR_ENTREGA, NVL(R.ID_SETOR_ENTREGA, 0)) = NVL(R.ID_SETOR_ENTREGA, 0)"
    " WHERE R.SEQUENCIAL_ROMANEIO = :r";

// Distance of the trip: the routed kilometres, else the delivery sector's.
const char* kDistancia =
    "SELECT CASE WHEN NVL(R.KM_TOTAL_VIAGEM_ROTEIRIZACAO, 0) <> 0 THEN R.KM_TOTAL_VIAGEM_ROTEIRIZACAO"
    " ELSE NVL(S.DISTANCIA_KM, 0) END"
    "  FROM KALDO_VEN.ROMANEIO R LEFT JOIN KALDO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA"
    " WHERE R.SEQUENCIAL_ROMANEIO = :r";

// Works in two steps: first the trip's distance, then the tariff of the band that holds it for the
// vehicle's type.
double valorTarifa(RoutineCall& c, const Value& romaneio) {
    double distancia = numero(c, kDistancia, {{"r", romaneio}});
    // BETWEEN includes both ends, so with bands 0 to 100 and 100 to 200 a trip of 100 km matches
    // both, and MAX takes the higher tariff. No matching band, or a list without a vehicle, gives
    // 0.
    return numero(c,
                  "SELECT NVL(MAX(V.VALOR_TARIFA), 0) FROM KALDO_VEN.ROMANEIO R"
                  "  JOIN KALDO_VEN.TRANSPORTADORA_FRETE_VENDA TF ON TF.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA"
                  "   AND TF.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
                  "  JOIN KALDO_VEN.CALCULO_FRETE CF ON CF.ID_CALCULO_FRETE = TF.ID_CALCULO_FRETE"
                  "  JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO"
                  "  JOIN KALDO_VEN.V_FRETE_DESTINO_FAIXA_KM V ON V.ID_PRECO_FRETE_DESTINO = CF.ID_PRECO_FRETE_DESTINO"
                  "   AND V.CODIGO_TIPO = EQ.CODIGO_TIPO AND :d BETWEEN V.DISTANCIA_INICIAL AND V.DISTANCIA_KM_VIAGEM"
                  " WHERE R.SEQUENCIAL_ROMANEIO = :r",
                  {{"r", romaneio}, {"d", Value(distancia)}});
}

// What the warehouse reported is checked against the list's orders: problems become
// inconsistencies of the list ('O' mandatory, 'A' warning).
void divergencia(RoutineCall& c, const Value& romaneio, const char* tipo, const std::string& texto) {
    // Adds a row and lets the caller go on: neither type raises an error here, and the same text
    // recorded twice gives two rows.
    executa(c,
            "INSERT INTO KALDO_VEN.ROMANEIO_DIVERGENCIA (ID_ROMANEIO_DIVERGENCIA, SEQUENCIAL_ROMANEIO, TIPO, DESCRICAO) "
            "VALUES (KALDO_VEN.SQ_ROMANEIO_DIVERGENCIA.NEXTVAL, :r, :t, :d)",
            {{"r", romaneio}, {"t", Value(tipo)}, {"d", Value(texto)}});
}

std::string texto(const Value& v) { return data::valueAsString(v); }

} // namespace

// Registers the routines in the session; as the bodies read c.arg(n) by position, a parameter list
// and its body must change together. Some bodies call other routines by name inside their SQL, as
// the credit history does with the three PKG_CLIENTE figures. Those names have to be known when
// the statement runs, so renaming one means searching the SQL texts too.
void installPackagesRomaneio(sqlite::Session& s) {
    // Gross weight of a quantity of a product: the net weight plus the packaging of each box.
    registra(s, "KALDO_VEN.PESO_BRUTO_PRODUTO",
             {{"P_SEQUENCIAL_PRODUTO"}, {"P_PESO"}, {"P_QUANTIDADE_PECA"}, {"P_QUANTIDADE_CAIXA"}}, true,
             [](RoutineCall& c) {
                 double peso = data::valueAsFloat(c.arg(1));
                 double caixas = data::valueAsFloat(c.arg(3));
                 // Packaging weight of one box, 0 for a 'CCO' product. It is the same sum as in
                 // kPesoBrutoItem, so a change to the rule belongs in both places.
                 double embalagem =
                     numero(c,
                            "SELECT CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0 ELSE (NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * "
                            "NVL(PR.QUANTIDADE_EMBALAGEM, 0)) + NVL(EMB.PESO, 0) + NVL(PR.TARA_PRODUCAO, 0) END"
                            "  FROM KALDO_VEN.PRODUTO PR LEFT JOIN KALDO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM"
                            " WHERE PR.SEQUENCIAL_PRODUTO = :p",
                            {{"p", c.arg(0)}});
                 // A net weight of 100 in 5 boxes with 2 of packaging each gives 100 + 2 * 5 =
                 // 110. The weight passed in is taken as net for the whole quantity, so it is not
                 // multiplied.
                 return Value(peso + embalagem * caixas);
             });

    // Credit figures of a client: its limit, its open titles and its orders not yet billed.
    registra(s, "KALDO_FIN.PKG_CLIENTE.LIMITE_CREDITO", {{"P_CODIGO_CLIENTE"}}, true, [](RoutineCall& c) {
        // MAX makes the query return a row for an unknown client too, whose limit is then 0.
        return Value(numero(c, "SELECT NVL(MAX(LIMITE_CREDITO), 0) FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :c",
                            {{"c", c.arg(0)}}));
    });
    registra(s, "KALDO_FIN.PKG_CLIENTE.VALOR_DEBITO", {{"P_CODIGO_CLIENTE"}}, true, [](RoutineCall& c) {
        // Open means without DATA_BAIXA and not cancelled; a null situation counts as active.
        // Overdue titles and those not yet due are summed alike.
        return Value(numero(c,
                            "SELECT NVL(SUM(VALOR), 0) FROM KALDO_FIN.TITULO_RECEBER WHERE CODIGO_CLIENTE = :c "
                            "AND DATA_BAIXA IS NULL AND NVL(SITUACAO, 'A') <> 'C'",
                            {{"c", c.arg(0)}}));
    });
    registra(s, "KALDO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES",
             {{"P_CODIGO_CLIENTE"}, {"P_SEQUENCIAL_PEDIDO", ParamDir::In, true, Value(0)},
              {"P_CONSIDERA_LIBERADOS", ParamDir::In, true, Value(0)}},
             true, [](RoutineCall& c) {
                 // Each item is rounded to cents before the sum. Two items of 3 * 1.111 give 3.33
                 // + 3.33 = 6.66, where rounding the sum would give 6.67. Orders in situation 'F'
                 // or 'C' are left out, and a null situation stays in.
                 return Value(numero(c,
                                     "SELECT NVL(SUM(ROUND(NVL(I.QUANTIDADE, 0) * NVL(I.VALOR_UNITARIO, 0), 2)), 0)"
                                     "  FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ITEM_PEDIDO I"
                                     "    ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                                     " WHERE P.CODIGO_CLIENTE = :c AND NVL(P.SITUACAO, 'A') NOT IN ('F', 'C')",
                                     {{"c", c.arg(0)}}));
             });
    // Refreshes the client's replicated credit history: one new row with today's figures.
    registra(s, "KALDO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE",
             {{"P_CODIGO_CLIENTE"}, {"P_ATUALIZOU", ParamDir::InOut}, {"P_EMPRESA_LOCAL"}}, false,
             [](RoutineCall& c) {
                 // The inner SELECT names the limit L and the debt D, so the three stored figures
                 // come from one reading and agree with each other. With a limit of 1000, open
                 // titles of 300 and pending orders of 200, D is 500 and 500 is available. The
                 // available value is not held at 0: it goes negative when the debt passes the
                 // limit. Earlier rows stay as they were.
                 executa(c,
                         "INSERT INTO KALDO_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, "
                         "DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, VALOR_DISPONIVEL, "
                         "OBSERVACAO_ATUALIZACAO, SITUACAO_ATUALIZACAO) "
                         "SELECT KALDO_VEN.SQ_HISTORICO_LIMITE_CREDITO.NEXTVAL, :c, SYSDATE, L, D, L - D, "
                         "'ATUALIZADO EM ' || TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI'), 1 FROM ("
                         "SELECT KALDO_FIN.PKG_CLIENTE.LIMITE_CREDITO(:c) L, KALDO_FIN.PKG_CLIENTE.VALOR_DEBITO(:c) + "
                         "KALDO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(:c, 0, 0) D FROM DUAL)",
                         {{"c", c.arg(0)}});
                 // Tells the caller through the InOut argument that the history was written. It is
                 // set after the insert, so an error there leaves the argument as it came.
                 c.arg(1) = Value(1);
                 return Value();
             });

    // Totals the item's batches into its dispatched quantities.
    registra(s, "KALDO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO", {{"P_SEQUENCIAL_ITEM_PEDIDO"}}, false,
             [](RoutineCall& c) {
                 // The EXISTS keeps an item without batches as it is; without it the NVL sums
                 // would overwrite typed quantities with 0. Batches of 10 (weight 20, packaging 1)
                 // and 5 (weight 9, no packaging) give 15 dispatched and to bill, weight 29 and
                 // gross weight 30. That gross weight is then the one kPesoBrutoItem uses, since
                 // it prefers a filled QUANTIDADE_PESO_BRUTO.
                 executa(c,
                         "UPDATE KALDO_VEN.ITEM_PEDIDO SET"
                         " QUANTIDADE_EXPEDIDO = (SELECT NVL(SUM(QUANTIDADE), 0) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L"
                         "   WHERE L.SEQUENCIAL_ITEM_PEDIDO = :i),"
                         " QUANTIDADE_FATURAR = (SELECT NVL(SUM(QUANTIDADE), 0) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L"
                         "   WHERE L.SEQUENCIAL_ITEM_PEDIDO = :i),"
                         " QUANTIDADE_PESO = (SELECT NVL(SUM(PESO), 0) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L"
                         "   WHERE L.SEQUENCIAL_ITEM_PEDIDO = :i),"
                         " QUANTIDADE_PESO_BRUTO = (SELECT NVL(SUM(NVL(PESO, 0) + NVL(PESO_EMBALAGEM, 0)), 0)"
                         "   FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = :i)"
                         " WHERE SEQUENCIAL_ITEM_PEDIDO = :i"
                         "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = :i)",
                         {{"i", c.arg(0)}});
                 return Value();
             });

    // A batch that moved to another order item: the reception mismatches recorded for it
    // no longer hold.
    registra(s, "KALDO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO", {{"P_ID_ITEM_PEDIDO_LOTE"}}, false,
             [](RoutineCall& c) {
                 // Limited to this one batch; mismatches of the item's other batches stay.
                 executa(c, "DELETE FROM KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO WHERE ID_ITEM_PEDIDO_LOTE = :l",
                         {{"l", c.arg(0)}});
                 return Value();
             });

    // Typed freight: the list's rate per kilogram over the vehicle's capacity (the real gross
    // weight when the load is heavier), apportioned to the orders by gross weight.
    registra(s, "KALDO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_MANUAL", {{"P_SEQUENCIAL_ROMANEIO"}}, false,
             [](RoutineCall& c) {
                 // The left join keeps a list without a vehicle: its capacity is 0, so the real
                 // weight is charged.
                 auto r = select(c,
                                 "SELECT NVL(R.VALOR_FRETE_TABELA, 0), NVL(EQ.CAPACIDADE_CARGA, 0)"
                                 "  FROM KALDO_VEN.ROMANEIO R LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ"
                                 "    ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO WHERE R.SEQUENCIAL_ROMANEIO = :r",
                                 {{"r", c.arg(0)}});
                 // This has to leave the body, since row 0 is read right after it.
                 if (r.rows.empty()) sqlite::raiseApplicationError(-20001, "Romaneio não encontrado.");
                 double taxa = data::valueAsFloat(r.rows[0][0]), capacidade = data::valueAsFloat(r.rows[0][1]);
                 double peso = 0;
                 // The same weights that rateia will use, so the charge and its apportionment rest
                 // on one rule for gross weight.
                 for (auto& p : pesosPedidos(c, c.arg(0))) peso += p.peso;
                 // The capacity is the minimum charged. At a rate of 0.25 and a capacity of 12000,
                 // a load of 9000 costs 3000 and a load of 14000 costs 3500. The false leaves the
                 // freight charged to the clients as it is.
                 rateia(c, c.arg(0), taxa * (peso > capacidade ? peso : capacidade), false);
                 return Value();
             });

    // Freight from the carrier's price table: the value of the list's table type plus the
    // expenses the calculation uses, apportioned to the orders by gross weight.
    registra(s, "KALDO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO", {{"P_SEQUENCIAL_ROMANEIO"}}, false,
             [](RoutineCall& c) {
                 // The columns are read by position below, so a new one belongs at the end. The
                 // price item is left-joined in kCalculoDoRomaneio; without one for the sector,
                 // the type falls back to 'P' and is charged by weight.
                 auto r = select(c,
                                 std::string("SELECT NVL(PI.TIPO_VALOR, 'P'), NVL(R.VALOR_FRETE_TABELA, 0),"
                                             " NVL((SELECT EQ.CAPACIDADE_CARGA FROM KALDO_FRO.EQUIPAMENTO EQ"
                                             "       WHERE EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO), 0),"
                                             " NVL(CF.DESCONSIDERAR_CAPACIDADE, 0), NVL(PD.TIPO_CALCULO_FRETE, 0),"
                                             " NVL(R.VALOR_PEDAGIO, 0) + NVL(R.VALOR_SEGURO, 0) +"
                                             " NVL(R.DESPESA_ADICIONAL_FRETE, 0) + NVL(R.VALOR_DESCARGA, 0)") +
                                     kCalculoDoRomaneio,
                                 {{"r", c.arg(0)}});
                 // No row means that one of the inner joins failed: the carrier has no entry for
                 // the list's company, or its calculation or price table is missing. An unknown
                 // list ends here too.
                 if (r.rows.empty())
                     sqlite::raiseApplicationError(
                         -20002, "Transportadora sem cálculo de frete de venda para a empresa do romaneio.");
                 const auto& l = r.rows[0];
                 std::string tipo = texto(l[0]);
                 double taxa = data::valueAsFloat(l[1]), capacidade = data::valueAsFloat(l[2]);
                 bool desconsidera = data::valueAsInteger(l[3]) == 1;
                 double peso = 0;
                 for (auto& p : pesosPedidos(c, c.arg(0))) peso += p.peso;
                 double base;
                 // The order of the tests matters: calculation type 1 uses the distance tariff
                 // whatever the price item's type, so it is tested before the typed rate is
                 // considered.
                 if (data::valueAsInteger(l[4]) == 1 || tipo == "V") base = valorTarifa(c, c.arg(0));
                 else if (tipo == "F" || tipo == "C" || tipo == "FB") base = taxa;
                 else if (tipo == "M") base = taxa * numero(c, kDistancia, {{"r", c.arg(0)}});
                 else base = taxa * (capacidade >= peso && !desconsidera ? capacidade : peso);
                 // The expenses are added after the base, so neither weight nor distance
                 // multiplies them: a base of 1600 and 150 of expenses apportion 1750. The true
                 // also passes the shares on to orders that charge freight to the client.
                 rateia(c, c.arg(0), base + data::valueAsFloat(l[5]), true);
                 return Value();
             });

    // Calculation type of the list's price table (1: tariff by distance band) and the list's
    // tariff for its vehicle's fleet type and distance.
    registra(s, "KALDO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.TIPO_CALCULO_TABELA_FRETE", {{"P_SEQUENCIAL_ROMANEIO"}}, true,
             [](RoutineCall& c) {
                 // numero gives a floating value, and the cast makes the result an integer for
                 // callers that compare it with 1. A list without a calculation gives 0.
                 return Value(std::int64_t(
                     numero(c, std::string("SELECT NVL(MAX(PD.TIPO_CALCULO_FRETE), 0)") + kCalculoDoRomaneio,
                            {{"r", c.arg(0)}})));
             });
    // The same function the automatic calculation uses for its base, so both give the same tariff;
    // the expenses are not in it.
    registra(s, "KALDO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.VALOR_FRETE_ROMANEIO", {{"P_SEQUENCIAL_ROMANEIO"}}, true,
             [](RoutineCall& c) { return Value(valorTarifa(c, c.arg(0))); });

    // Warehouse return file. Line checks (p_valida_totais 0) clear the list's earlier
    // inconsistencies at line 1; total checks compare what was received with what was ordered.
    registra(s, "KALDO_VEN.PKG_ROMANEIO.VALIDA_ARQUIVO_REMESSA",
             {{"P_SEQUENCIAL_ROMANEIO"}, {"P_SEQUENCIAL_PEDIDO"}, {"P_QUANTIDADE_CARACTERES"}, {"P_CODIGO_PRODUTO"},
              {"P_QUANTIDADE"}, {"P_PESO"}, {"P_CODIGO_BARRAS"}, {"P_LINHA"}, {"P_QUANTIDADE_EXPEDIDO"},
              {"P_QUANTIDADE_PESO"}, {"P_QUANTIDADE_NOTA"}, {"P_PESO_NOTA"}, {"P_VALIDA_TOTAIS"},
              {"P_VALIDA_TOTAL_GERAL"}},
             false, [](RoutineCall& c) {
                 const Value romaneio = c.arg(0), pedido = c.arg(1), produto = c.arg(3);
                 const std::string linha = texto(c.arg(7));
                 // One routine serves two kinds of call: line by line with 0, and per order and
                 // product with 1. Values other than 1 are treated as a line check.
                 bool totais = data::valueAsInteger(c.arg(12)) == 1;
                 if (!totais) {
                     if (data::valueAsInteger(c.arg(7)) == 1)
                         executa(c, "DELETE FROM KALDO_VEN.ROMANEIO_DIVERGENCIA WHERE SEQUENCIAL_ROMANEIO = :r",
                                 {{"r", romaneio}});
                     // An order outside the list ends the check of the line, since looking for the
                     // product in it would just add a second message for the same cause. In this
                     // mode a line records at most one inconsistency.
                     if (primeiro(c,
                                  "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p AND SEQUENCIAL_ROMANEIO = :r",
                                  {{"p", pedido}, {"r", romaneio}})
                             .isNull()) {
                         divergencia(c, romaneio, "O",
                                     "Linha " + linha + ": o pedido " + texto(pedido) + " não pertence ao romaneio.");
                         return Value();
                     }
                     // The stored product code goes through KALDO.SO_NUMERO before it is compared,
                     // so the file's code must come in that same form. The weight is tested just
                     // when the product was found.
                     if (primeiro(c,
                                  "SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR"
                                  "    ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                                  " WHERE I.SEQUENCIAL_PEDIDO = :p AND KALDO.SO_NUMERO(PR.CODIGO_PRODUTO) = :c",
                                  {{"p", pedido}, {"c", produto}})
                             .isNull())
                         divergencia(c, romaneio, "O",
                                     "Linha " + linha + ": o produto " + texto(produto) + " não consta no pedido " +
                                         texto(pedido) + ".");
                     else if (data::valueAsFloat(c.arg(5)) <= 0)
                         divergencia(c, romaneio, "A", "Linha " + linha + ": peso não informado.");
                     return Value();
                 }
                 // Summed because a product may be on several items of the order. A product that
                 // isn't on the order gives 0, so whatever was received of it shows up as a
                 // difference.
                 double pedida = numero(c,
                                        "SELECT NVL(SUM(I.QUANTIDADE), 0) FROM KALDO_VEN.ITEM_PEDIDO I"
                                        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                                        " WHERE I.SEQUENCIAL_PEDIDO = :p AND KALDO.SO_NUMERO(PR.CODIGO_PRODUTO) = :c",
                                        {{"p", pedido}, {"c", produto}});
                 double recebida = data::valueAsFloat(c.arg(8));
                 // The tolerance absorbs floating-point noise: 10 against 10.00005 passes, 10
                 // against 9.5 is recorded. Shortage and surplus are both reported. Nothing is
                 // cleared in this mode, so these warnings join those of the line checks.
                 if (std::fabs(pedida - recebida) > 0.0001)
                     divergencia(c, romaneio, "A",
                                 "Pedido " + texto(pedido) + ", produto " + texto(produto) + ": recebido " +
                                     texto(Value(recebida)) + ", pedido " + texto(Value(pedida)) + ".");
                 return Value();
             });
    // Books the staged file: each order item takes what the warehouse loaded.
    registra(s, "KALDO_VEN.PKG_ROMANEIO.IMPORTACAO_REMESSA", {{"P_SEQUENCIAL_ROMANEIO"}}, false, [](RoutineCall& c) {
        // Staged rows of the same order and product are summed. The EXISTS repeats the match of
        // the subqueries, so items that are not in the file are left alone; without it their
        // quantities would become null and they would be marked as loaded.
        executa(c,
                "UPDATE KALDO_VEN.ITEM_PEDIDO I SET"
                " QUANTIDADE_EXPEDIDO = (SELECT SUM(T.QUANTIDADE) FROM KALDO_VEN.TEMP_REMESSA_ARMAZENAGEM T"
                "   JOIN KALDO_VEN.PRODUTO PR ON KALDO.SO_NUMERO(PR.CODIGO_PRODUTO) = T.CODIGO_PRODUTO"
                "  WHERE T.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO),"
                " QUANTIDADE_PESO = (SELECT SUM(T.PESO) FROM KALDO_VEN.TEMP_REMESSA_ARMAZENAGEM T"
                "   JOIN KALDO_VEN.PRODUTO PR ON KALDO.SO_NUMERO(PR.CODIGO_PRODUTO) = T.CODIGO_PRODUTO"
                "  WHERE T.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO),"
                " EXPEDIDO = 1"
                " WHERE EXISTS (SELECT 1 FROM KALDO_VEN.TEMP_REMESSA_ARMAZENAGEM T"
                "   JOIN KALDO_VEN.PRODUTO PR ON KALDO.SO_NUMERO(PR.CODIGO_PRODUTO) = T.CODIGO_PRODUTO"
                "  WHERE T.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)"
                "   AND I.SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r)",
                {{"r", c.arg(0)}});
        // Has to be a second statement: inside the first, QUANTIDADE_EXPEDIDO would still read as
        // its value before the update. The NVL lets items with a null MODO_EMBARQUE through, as
        // null <> 'B' is not true in SQL. Items with 'B' keep the quantity to bill they had.
        executa(c, "UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_FATURAR = QUANTIDADE_EXPEDIDO WHERE EXPEDIDO = 1"
                   " AND NVL(MODO_EMBARQUE, ' ') <> 'B'"
                   " AND SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r)",
                {{"r", c.arg(0)}});
        return Value();
    });
    // Removes what an import did: the file, its inconsistencies and the loaded quantities.
    registra(s, "KALDO_VEN.PKG_ROMANEIO.DESFAZER_IMPORTACAO_REMESSA", {{"P_SEQUENCIAL_ROMANEIO"}}, false,
             [](RoutineCall& c) {
                 // Clears the import mark on the list, whether or not there were items to undo.
                 executa(c, "UPDATE KALDO_VEN.ROMANEIO SET ARQUIVO_IMPORTADO = NULL WHERE SEQUENCIAL_ROMANEIO = :r",
                         {{"r", c.arg(0)}});
                 executa(c, "DELETE FROM KALDO_VEN.ROMANEIO_DIVERGENCIA WHERE SEQUENCIAL_ROMANEIO = :r",
                         {{"r", c.arg(0)}});
                 // EXPEDIDO must go back to 0 together with the quantities: the import's second
                 // update picks items by that flag, so one left at 1 would be taken as loaded even
                 // if the next file didn't contain it. Items with MODO_EMBARQUE 'B' keep their
                 // quantities and flag.
                 executa(c,
                         "UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0, EXPEDIDO = 0"
                         " WHERE NVL(MODO_EMBARQUE, ' ') <> 'B' AND SEQUENCIAL_PEDIDO IN"
                         " (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r)",
                         {{"r", c.arg(0)}});
                 return Value();
             });
}

} // namespace standin
