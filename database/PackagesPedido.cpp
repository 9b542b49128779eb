// Package routines of sales order entry: the value of an order item, the order's own checks
// and chain distribution, due dates of a payment condition, discount agreements, the
// species a condition admits, working days and delivery places.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "database/Rotina.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Reads a null argument or column as 0.0, so the arithmetic and the `!= 0` and `> 0` tests below
// need no null check of their own.
double num(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
// Null becomes an empty string. valorItem relies on this: a product without a weight unit arrives
// as "" and falls back to its other unit.
std::string txt(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// Builds an input-only parameter list in the order given. The routine bodies read their arguments
// by position with c.arg(n), so adding or moving a name here shifts every index after it.
std::vector<sqlite::RoutineParam> entradas(std::initializer_list<const char*> nomes) {
    std::vector<sqlite::RoutineParam> p;
    for (const char* n : nomes) p.push_back({n, ParamDir::In});
    return p;
}

// Value of an item: unit price times the quantity its state and units call for.
double valorItem(double expedido, const std::string& tipoUnidade, double quantidadePeso, double valorUnitario,
                 double quantidadeExpedido, double quantidade, double pesoMedioEstoque, const std::string& unidadePeso,
                 const std::string& unidadeMedida, double pesoLiquido) {
    // The weight unit wins when there is one. With "KG" as weight unit and "CX" as measure unit
    // the item counts as KG; with an empty weight unit it counts as CX.
    const std::string unidade = unidadePeso.empty() ? unidadeMedida : unidadePeso;
    // A zero stock average, which is also what a null becomes through num, is replaced by the
    // product's net weight.
    const double pesoMedio = pesoMedioEstoque != 0 ? pesoMedioEstoque : pesoLiquido;
    double q;
    // An item ordered in units but priced by the kilo needs a weight: the recorded one once
    // shipped, otherwise units times average weight. For 10 units of 2.5 kg at 4.00, q is 25 and
    // the value 100.00; once shipped with a recorded weight of 24.8, the value is 99.20. In all
    // three branches a shipped item whose recorded figure is still 0 is valued from the ordered
    // quantity.
    if (tipoUnidade == "U" && unidade == "KG")
        q = expedido == 1 && quantidadePeso != 0 ? quantidadePeso : quantidade * pesoMedio;
    else if (tipoUnidade == "U")
        q = expedido == 1 && quantidadeExpedido != 0 ? quantidadeExpedido : quantidade;
    else
        q = expedido == 1 && quantidadePeso != 0 ? quantidadePeso : quantidade;
    // Returned unrounded, so each caller decides when to round: one does it per item, the other
    // only after summing the order.
    return valorUnitario * q;
}

// The discount agreement that fits best: the most specific row whose filled columns match.
Value desconto(RoutineCall& c, const char* coluna) {
    // A null column in the agreement takes the argument's value through NVL and so matches
    // whatever was passed, while a filled column must be equal. The sort sits in the inner query
    // because ROWNUM has to pick its row after the ordering. MAX over that one row, or over none,
    // always yields a row, so no agreement gives 0. The column name is concatenated since an
    // identifier cannot be bound; it comes from the fixed list in installPackagesPedido.
    auto r = select(c.session,
                    std::string("SELECT NVL(MAX(") + coluna + "), 0) FROM (SELECT " + coluna +
                        " FROM KALDO_VEN.CONDICAO_DESCONTO"
                        " WHERE NVL(CODIGO_EMPRESA, :e) = :e AND NVL(CODIGO_REPRESENTANTE, :r) = :r"
                        "   AND NVL(CODIGO_CLIENTE, :c) = :c AND NVL(ID_ESPECIE_COBRANCA, :s) = :s"
                        "   AND NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, :p) = :p"
                        " ORDER BY CODIGO_CLIENTE DESC, CODIGO_REPRESENTANTE DESC, ID_ESPECIE_COBRANCA DESC,"
                        "          SEQUENCIAL_CONDICAO_PAGAMENTO DESC, CODIGO_EMPRESA DESC) X WHERE ROWNUM = 1",
                    {{"e", c.arg(0)}, {"r", c.arg(1)}, {"c", c.arg(2)}, {"s", c.arg(3)}, {"p", c.arg(4)}});
    return first(r);
}

// Day 1 is Sunday and day 7 Saturday, so a Saturday moves two days on and a Sunday one, while a
// weekday stays as it is. Only weekends are skipped; there is no holiday calendar in the loop.
rtl::DateTime proximoDiaUtil(rtl::DateTime d) {
    // The time of day is dropped first, so the result is a plain date even when no day is added.
    d = d.dateOnly();
    while (d.dayOfWeek() == 1 || d.dayOfWeek() == 7) d = d.addDays(1);
    return d;
}

} // namespace

// Registers each routine on the session under its full schema, package and routine name. The flag
// after the parameters is true for the routines that hand back a value and false for those run for
// their effect, which return an empty Value. The bodies hold no state between calls: they work
// from their arguments and reach the database through c.session.
void installPackagesPedido(sqlite::Session& s) {
    s.addRoutine(routine("KALDO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL",
                         entradas({"P_EXPEDIDO", "P_TIPO_UNIDADE_MEDIDA", "P_QUANTIDADE_PESO", "P_VALOR_UNITARIO",
                                   "P_QUANTIDADE_EXPEDIDO", "P_QUANTIDADE", "P_PESO_MEDIO_ESTOQUE", "P_CODIGO_UNIDADE_PESO",
                                   "P_CODIGO_UNIDADE_MEDIDA", "P_PESO_LIQUIDO", "P_CODIGO_PAIS_EMPRESA", "P_CODIGO_INDICE",
                                   "P_MOEDA_ESTRANGEIRA1", "P_DECIMAIS"}),
                         true, [](RoutineCall& c) {
                             // Arguments 0 to 9 follow valorItem's own parameter order, so the
                             // parameter list above and this call must change together.
                             double v = valorItem(num(c.arg(0)), txt(c.arg(1)), num(c.arg(2)), num(c.arg(3)),
                                                  num(c.arg(4)), num(c.arg(5)), num(c.arg(6)), txt(c.arg(7)),
                                                  txt(c.arg(8)), num(c.arg(9)));
                             // Missing decimals mean two places, a factor of 100. An explicit 0 is
                             // kept and rounds to whole units.
                             double casas = std::pow(10.0, c.arg(13).isNull() ? 2.0 : num(c.arg(13)));
                             // nearbyint follows the current rounding mode, which by default sends
                             // exact halves to the even neighbour: 2.125 with two decimals becomes
                             // 212.5, then 212, and returns 2.12.
                             return Value(std::nearbyint(v * casas) / casas);
                         }));
    // Items of an order whose price still waits for a release.
    s.addRoutine(routine("KALDO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO",
                         entradas({"P_SEQUENCIAL_PEDIDO", "P_SEQUENCIAL_TABELA_PRECO", "P_CODIGO_EMPRESA", "P_CODIGO_CLIENTE",
                                   "P_SEQUENCIAL_CONDICAO_PAGAMENTO", "P_DATA_EMISSAO", "P_SEQUENCIAL_REGIAO_VENDA",
                                   "P_CODIGO_REPRESENTANTE", "P_ID_ESPECIE_COBRANCA", "P_ID_SECAO_COMERCIAL",
                                   "P_QUANTIDADE_PREVISTA"}),
                         true, [](RoutineCall& c) {
                             // The result depends on the order alone. It counts log rows, so an
                             // item with two unreleased entries adds 2, and an entry whose
                             // LIBERACAO is null counts as unreleased.
                             return first(select(c.session,
                                                 "SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOG L"
                                                 "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO"
                                                 " WHERE I.SEQUENCIAL_PEDIDO = :p AND NVL(L.LIBERACAO, 0) = 0",
                                                 {{"p", c.arg(0)}}));
                         }));
    // Quantity of a product in the table's counting unit (one to one here).
    s.addRoutine(routine("KALDO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR",
                         entradas({"P_SEQUENCIAL_TABELA_PRECO", "P_SEQUENCIAL_PRODUTO", "P_QUANTIDADE"}), true,
                         [](RoutineCall& c) { return Value(num(c.arg(2))); }));

    // An order may close when it exists and has items.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", entradas({"P_SEQUENCIAL_PEDIDO"}), true,
                         [](RoutineCall& c) -> Value {
                             // The items are counted in a subquery rather than a join, so an order
                             // without items still returns its row. That is what keeps "not found"
                             // and "no items" apart in the checks that follow.
                             auto r = select(c.session,
                                             "SELECT (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I"
                                             "         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), P.CODIGO_CLIENTE"
                                             "  FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :p",
                                             {{"p", c.arg(0)}});
                             // The answer is the message itself, and only the first failing check
                             // is reported: existence, then items, then customer.
                             if (r.rows.empty()) return Value("Pedido não encontrado.");
                             if (num(r.rows[0][0]) == 0) return Value("O pedido não possui itens.");
                             if (r.rows[0][1].isNull()) return Value("O pedido não possui cliente.");
                             // Null means there is no objection to closing the order.
                             return Value();
                         }));
    // Chain distribution: one order per store of the distribution rows, with the stores'
    // quantities; the distributed order itself is cancelled. Nothing when already generated.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", entradas({"P_SEQUENCIAL_PEDIDO"}), false,
                         [](RoutineCall& c) -> Value {
                             Value pedido = c.arg(0);
                             auto p = select(c.session,
                                             "SELECT NVL(DISTRIBUICAO_REDE, 0), SITUACAO FROM KALDO_VEN.PEDIDO"
                                             " WHERE SEQUENCIAL_PEDIDO = :p",
                                             {{"p", pedido}});
                             // Only an order marked for distribution and still in state 'A' goes
                             // on; anything else leaves quietly without an error. A distributed
                             // order ends in state 'C', so a repeated call already stops here.
                             if (p.rows.empty() || num(p.rows[0][0]) != 1 || txt(p.rows[0][1]) != "A") return Value();
                             // Second guard against doubling: orders that name this one as their
                             // origin show that the distribution has been made, even if the order
                             // is in state 'A' again.
                             if (num(first(select(c.session,
                                                  "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :p",
                                                  {{"p", pedido}}))) > 0)
                                 return Value();
                             // the store of each of the 50 columns and its quantity, per item
                             std::string colunas;
                             // Appends the columns in pairs, store then quantity, from 1 to 50.
                             // The index arithmetic in the reading loop depends on this order and
                             // on the three item columns placed before them.
                             for (int n = 1; n <= 50; ++n)
                                 colunas += ", D.CODIGO_CLIENTE_" + std::to_string(n) + ", D.QUANTIDADE_" + std::to_string(n);
                             auto linhas = select(c.session,
                                                  "SELECT I.SEQUENCIAL_PRODUTO, I.TIPO_UNIDADE_MEDIDA, I.VALOR_UNITARIO" + colunas +
                                                      "  FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE D"
                                                      "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO"
                                                      " WHERE I.SEQUENCIAL_PEDIDO = :p ORDER BY I.SEQUENCIAL_ITEM_PEDIDO",
                                                  {{"p", pedido}});
                             // The map is keyed by store code, so orders are created in ascending
                             // store order, and each store's items keep the item order of the
                             // query.
                             std::map<long long, std::vector<std::vector<Value>>> lojas;   // store -> items
                             for (const auto& l : linhas.rows)
                                 for (size_t n = 0; n < 50; ++n) {
                                     // Columns 0 to 2 hold product, unit type and price, so pair n
                                     // starts at 3 + 2n: the first store is at 3 with its quantity
                                     // at 4, the fiftieth at 101 with its quantity at 102.
                                     const Value& loja = l[3 + 2 * n];
                                     const Value& qtde = l[4 + 2 * n];
                                     // A pair counts only with both a store and a positive
                                     // quantity; blank, zero and negative entries create nothing.
                                     if (loja.isNull() || qtde.isNull() || data::valueAsFloat(qtde) <= 0) continue;
                                     // A store that appears in several items, or in several
                                     // columns of one item, still gets a single order, with one
                                     // line for each pair.
                                     lojas[data::valueAsInteger(loja)].push_back({l[0], l[1], l[2], qtde});
                                 }
                             // Leaves before anything is written, so an order with no usable
                             // distribution rows is not cancelled.
                             if (lojas.empty()) return Value();
                             for (const auto& [loja, itens] : lojas) {
                                 // The key is drawn before the inserts because the header and all
                                 // its items need the same value.
                                 Value novo = first(select(c.session, "SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"));
                                 // The header is copied from the source order with the store as
                                 // customer. The new key also serves as order number, and the
                                 // order starts in state 'A' with FECHADO 1. DISTRIBUICAO_REDE is
                                 // set to 0 so that a store's order is not distributed in its
                                 // turn, and SEQUENCIAL_PEDIDO_ORIGEM is the link that both the
                                 // guard above and DESFAZ_PEDIDO_DISTRIB_REDE search by.
                                 exec(c.session,
                                      "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO,"
                                      " FECHADO, DATA_EMISSAO, DATA_ENTREGA, DATA_CRIACAO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
                                      " SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO,"
                                      " ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, CODIGO_MODALIDADE_FRETE, TIPO_FRETE,"
                                      " USUARIO_DIGITACAO, SEQUENCIAL_PEDIDO_ORIGEM, DISTRIBUICAO_REDE, MERCADO)"
                                      " SELECT :n, :n, CODIGO_EMPRESA, 'A', 1, DATA_EMISSAO, DATA_ENTREGA, SYSDATE, :c,"
                                      " CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO,"
                                      " SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA,"
                                      " CODIGO_MODALIDADE_FRETE, TIPO_FRETE, USER, :p, 0, MERCADO"
                                      "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                      {{"n", novo}, {"c", Value(loja)}, {"p", pedido}});
                                 // Product, unit type and price come from the source item. The
                                 // store's quantity fills both QUANTIDADE and QUANTIDADE_ORIGINAL,
                                 // so the two start out equal.
                                 for (const auto& i : itens)
                                     exec(c.session,
                                          "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,"
                                          " SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO, QUANTIDADE, QUANTIDADE_ORIGINAL)"
                                          " VALUES (KALDO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :n, :pr, :t, :v, :q, :q)",
                                          {{"n", novo}, {"pr", i[0]}, {"t", i[1]}, {"v", i[2]}, {"q", i[3]}});
                             }
                             // Runs once, after every store has its order, and is reached only
                             // when at least one was created.
                             exec(c.session,
                                  "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE"
                                  " WHERE SEQUENCIAL_PEDIDO = :p",
                                  {{"p", pedido}});
                             return Value();
                         }));
    // Cancels an order as of a date with a reason; a billed order keeps its invoices' rule:
    // it is refused while one of them is not cancelled.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.CANCELAR", entradas({"P_SEQUENCIAL_PEDIDO", "P_DATA", "P_SEQUENCIAL_MOTIVO"}),
                         false, [](RoutineCall& c) -> Value {
                             auto p = select(c.session, "SELECT SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                             {{"p", c.arg(0)}});
                             // Failures are thrown here as database errors with an ORA code,
                             // unlike VALIDAR_PEDIDO, which returns its message as a value. Codes
                             // from 20000 to 20999 are the range Oracle leaves to applications.
                             if (p.rows.empty())
                                 throw data::DatabaseError("ORA-20001", "ORA-20001: Pedido não encontrado.");
                             // One invoice in a state other than 'C' is enough to refuse; an order
                             // without invoices passes with a count of 0.
                             if (num(first(select(c.session,
                                                  "SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :p"
                                                  "   AND SITUACAO <> 'C'",
                                                  {{"p", c.arg(0)}}))) > 0)
                                 throw data::DatabaseError("ORA-20002", "ORA-20002: Pedido possui nota fiscal não cancelada.");
                             // The cancellation date is the caller's argument, not the current
                             // time, while the user is taken from the session.
                             exec(c.session,
                                  "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :d,"
                                  " SEQUENCIAL_MOTIVO_CANCELAMENTO = :m, USUARIO_CANCELAMENTO = USER"
                                  " WHERE SEQUENCIAL_PEDIDO = :p",
                                  {{"p", c.arg(0)}, {"d", c.arg(1)}, {"m", c.arg(2)}});
                             return Value();
                         }));
    // Moves an order to another company: a copy with its items under a new key in the target
    // company, the original cancelled.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA",
                         entradas({"P_SEQUENCIAL_PEDIDO_ORIGEM", "P_CODIGO_EMPRESA_DESTINO"}), false,
                         [](RoutineCall& c) -> Value {
                             Value pedido = c.arg(0), destino = c.arg(1);
                             // The company and the order are both checked before a key is drawn or
                             // a row written, so a refused move leaves the data as it was.
                             if (num(first(select(c.session, "SELECT COUNT(*) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e",
                                                  {{"e", destino}}))) == 0)
                                 throw data::DatabaseError("ORA-20001", "ORA-20001: Empresa de destino não cadastrada.");
                             if (num(first(select(c.session, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                                  {{"p", pedido}}))) == 0)
                                 throw data::DatabaseError("ORA-20001", "ORA-20001: Pedido não encontrado.");
                             Value novo = first(select(c.session, "SELECT KALDO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"));
                             // SITUACAO and FECHADO are read from the source row, so the copy
                             // keeps the state the order had. This must therefore run before the
                             // source is cancelled, or the copy would be born with state 'C'. Only
                             // the company, key, number, creation time and entry user differ; the
                             // source's key is stored as the origin.
                             exec(c.session,
                                  "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO,"
                                  " FECHADO, DATA_EMISSAO, DATA_ENTREGA, DATA_CRIACAO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
                                  " SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO,"
                                  " ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA, CODIGO_MODALIDADE_FRETE,"
                                  " TIPO_FRETE, USUARIO_DIGITACAO, MERCADO, OBSERVACAO, SEQUENCIAL_PEDIDO_ORIGEM)"
                                  " SELECT :n, :n, :e, SITUACAO, FECHADO, DATA_EMISSAO, DATA_ENTREGA, SYSDATE, CODIGO_CLIENTE,"
                                  " CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO,"
                                  " SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA,"
                                  " CODIGO_MODALIDADE_FRETE, TIPO_FRETE, USER, MERCADO, OBSERVACAO, SEQUENCIAL_PEDIDO"
                                  "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p",
                                  {{"n", novo}, {"e", destino}, {"p", pedido}});
                             // Each item gets a key of its own under the new order. Prices and
                             // both quantities are carried over as they stand, while shipping
                             // figures such as EXPEDIDO and QUANTIDADE_PESO are not among the
                             // copied columns.
                             exec(c.session,
                                  "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
                                  " TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO, QUANTIDADE, QUANTIDADE_ORIGINAL, MODO_EMBARQUE)"
                                  " SELECT KALDO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :n, SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA,"
                                  " VALOR_UNITARIO, QUANTIDADE, QUANTIDADE_ORIGINAL, MODO_EMBARQUE"
                                  "  FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :p ORDER BY SEQUENCIAL_ITEM_PEDIDO",
                                  {{"n", novo}, {"p", pedido}});
                             // Comes last because both inserts above read from the source order.
                             // The source keeps its items; only its state, date and user change.
                             exec(c.session,
                                  "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE,"
                                  " USUARIO_CANCELAMENTO = USER WHERE SEQUENCIAL_PEDIDO = :p",
                                  {{"p", pedido}});
                             return Value();
                         }));
    // Removes the orders that name the given one as their origin, together with their items.
    // Without such orders both statements simply match no rows.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", entradas({"P_SEQUENCIAL_PEDIDO"}), false,
                         [](RoutineCall& c) -> Value {
                             // Items go first: they are found through their orders' origin link,
                             // which would be gone once the order rows were deleted.
                             exec(c.session,
                                  "DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO"
                                  " FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :p)",
                                  {{"p", c.arg(0)}});
                             exec(c.session, "DELETE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :p",
                                  {{"p", c.arg(0)}});
                             return Value();
                         }));
    // Due dates the condition's instalments give from the delivery date (today without one).
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS",
                         entradas({"P_DATA_ENTREGA", "P_SEQUENCIAL_CONDICAO_PAGAMENTO", "P_CODIGO_EMPRESA"}), true,
                         [](RoutineCall& c) -> Value {
                             // Without a delivery date the day comes from the database clock
                             // rather than the local machine. Both branches drop the time of day.
                             rtl::DateTime base = c.arg(0).isNull()
                                                      ? data::valueAsDateTime(first(select(c.session, "SELECT TRUNC(SYSDATE) FROM DUAL")))
                                                      : data::valueAsDateTime(c.arg(0)).dateOnly();
                             // One row per instalment, and a null term counts as 0 days, that is,
                             // due on the base date.
                             auto r = select(c.session,
                                             "SELECT NVL(QUANTIDADE_DIAS, 0) FROM KALDO_VEN.PARCELA_CONDICAO"
                                             " WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :c ORDER BY QUANTIDADE_DIAS",
                                             {{"c", c.arg(1)}});
                             std::string t;
                             // The separator is added only once there is text before it. From a
                             // base on the 10th, terms of 0 and 15 days give the 10th and the 25th
                             // of that month, joined by " - ". Weekend dates are left as they
                             // fall; VENCIMENTO_PRORROGADO is the routine that shifts them.
                             for (const auto& l : r.rows)
                                 t += (t.empty() ? "" : " - ") + rtl::formatDateTime("dd/mm/yyyy", base.addDays(num(l[0])));
                             // A condition without instalments gives null instead of an empty
                             // text.
                             return t.empty() ? Value() : Value(t);
                         }));

    // Pairs of function name and table column, giving six functions that differ only in the column
    // they read. A further discount column needs just one more pair.
    const std::pair<const char*, const char*> descontos[] = {
        {"DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL"}, {"DESCONTO_PROMOCIONAL_ATE", "DESCONTO_PROMOCIONAL_ATE"},
        {"DESCONTO_ESPECIAL", "DESCONTO_ESPECIAL"},       {"DESCONTO_ESPECIAL_ATE", "DESCONTO_ESPECIAL_ATE"},
        {"DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO"},   {"DESCONTO_FINANCEIRO_ATE", "DESCONTO_FINANCEIRO_ATE"}};
    // Each closure keeps its own std::string with the column name, because it runs long after this
    // loop has ended. The parameter order must stay as it is: desconto binds arguments 0 to 4 to
    // company, representative, customer, species and condition.
    for (auto [funcao, coluna] : descontos)
        s.addRoutine(routine(std::string("KALDO_VEN.PKG_CONDICAO_DESCONTO.") + funcao,
                             entradas({"P_CODIGO_EMPRESA", "P_CODIGO_REPRESENTANTE", "P_CODIGO_CLIENTE",
                                       "P_ID_ESPECIE_COBRANCA", "P_SEQUENCIAL_CONDICAO_PAGAMENTO"}),
                             true, [coluna = std::string(coluna)](RoutineCall& c) { return desconto(c, coluna.c_str()); }));

    // A species may be used with a condition unless it is paid at once ('AV') and the
    // condition has a term.
    s.addRoutine(routine("KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA",
                         entradas({"P_ID_ESPECIE_COBRANCA", "P_SEQUENCIAL_CONDICAO_PAGAMENTO"}), true,
                         [](RoutineCall& c) -> Value {
                             // The longest term of the condition decides. With no instalments the
                             // maximum is null and becomes 0, so such a condition counts as having
                             // no term.
                             auto r = select(c.session,
                                             "SELECT E.TIPO, (SELECT NVL(MAX(QUANTIDADE_DIAS), 0) FROM KALDO_VEN.PARCELA_CONDICAO"
                                             "                 WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :c)"
                                             "  FROM KALDO_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :e",
                                             {{"e", c.arg(0)}, {"c", c.arg(1)}});
                             // An unknown species is refused with 0.
                             if (r.rows.empty()) return Value(0);
                             // For type 'AV', terms of 0 and 30 days give a maximum of 30 and the
                             // answer 0, while a single term of 0 days gives 1. Any other type
                             // gets 1 whatever the terms.
                             return Value(txt(r.rows[0][0]) == "AV" && num(r.rows[0][1]) > 0 ? 0 : 1);
                         }));
    // The first working day (Monday to Friday) on or after the date.
    s.addRoutine(routine("KALDO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", entradas({"P_CODIGO_EMPRESA", "P_DATA"}), true,
                         [](RoutineCall& c) -> Value {
                             // No date in, no date out. Only the date counts for the result, so it
                             // is the same for every company.
                             if (c.arg(1).isNull()) return Value();
                             return Value(proximoDiaUtil(data::valueAsDateTime(c.arg(1))));
                         }));
    // A delivery place as one line: street, number, district and city.
    s.addRoutine(routine("KALDO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA", entradas({"P_CODIGO_CLIENTE", "P_LOCAL_ENTREGA"}), true,
                         [](RoutineCall& c) {
                             // The place is matched together with its customer, so an id that
                             // belongs to another customer finds no row.
                             return first(select(c.session,
                                                 "SELECT ENDERECO || ', ' || NUMERO || ' - ' || BAIRRO || ' - ' || CIDADE || '/' || UF"
                                                 "  FROM KALDO_FIN.LOCAL_ENTREGA WHERE CODIGO_CLIENTE = :c AND ID_LOCAL_ENTREGA = :l",
                                                 {{"c", c.arg(0)}, {"l", c.arg(1)}}));
                         }));
    // The amount a card pre-authorisation asks for: the order's items at their value, plus the
    // increase its billing species gives for pre-authorisations.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO", entradas({"P_SEQUENCIAL_PEDIDO"}), true,
                         [](RoutineCall& c) -> Value {
                             // The first ten columns follow valorItem's parameter order. NVL on
                             // ROTULO keeps the unlabelled items, since comparing null with <> is
                             // never true and would drop them. The left join keeps the items of an
                             // order without a billing species, with an increase of 0.
                             auto r = select(c.session,
                                             "SELECT I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE_PESO, I.VALOR_UNITARIO,"
                                             "       I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"
                                             "       PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, NVL(E.PREC_ACRESC_PRE_AUTORIZADO, 0)"
                                             "  FROM KALDO_VEN.ITEM_PEDIDO I"
                                             "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
                                             "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                                             "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA"
                                             " WHERE I.SEQUENCIAL_PEDIDO = :p AND NVL(I.ROTULO, ' ') <> 'CANCELADO'",
                                             {{"p", c.arg(0)}});
                             // An order with no items left after the filter gives null, not an
                             // amount of 0.
                             if (r.rows.empty()) return Value();
                             double total = 0;
                             // The same valuation as CALCULAR_VALOR_TOTAL, but the unrounded
                             // values are summed so that fractions of a cent are not lost item by
                             // item.
                             for (const auto& i : r.rows)
                                 total += valorItem(num(i[0]), txt(i[1]), num(i[2]), num(i[3]), num(i[4]), num(i[5]),
                                                    num(i[6]), txt(i[7]), txt(i[8]), num(i[9]));
                             // The percentage belongs to the order's species and is equal on every
                             // row, so the first row is enough. A total of 200.00 with an increase
                             // of 2.5 gives 205.00, rounded here once to two decimals.
                             return Value(std::nearbyint(total * (1 + num(r.rows[0][10]) / 100) * 100) / 100);
                         }));
    // The increase lives on the billing species here; nothing to bring up to date.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", entradas({"P_SEQUENCIAL_PEDIDO"}), false,
                         [](RoutineCall&) { return Value(); }));
    // The customer's e-mail about a new payment link is the outside sender's business here.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO", entradas({"P_SEQUENCIAL_PEDIDO"}), false,
                         [](RoutineCall&) { return Value(); }));
}

} // namespace standin
