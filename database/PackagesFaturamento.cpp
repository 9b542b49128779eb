// Package routines the billing window calls: company permission, billing date, client
// name and the balance of a CT-e order.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

data::Params um(const Value& v) {
    data::Params p;
    p["v"].value = v;
    return p;
}

} // namespace

void installPackagesFaturamento(sqlite::Session& s) {
    // Every company is open to the user.
    s.addRoutine(routine("KALDO.PERMISSAO_EMPRESA", {{"P_CODIGO_EMPRESA", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(1); }));
    // Billing date of a company: the open controlled date when there is one, else today.
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO", {{"P_CODIGO_EMPRESA", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             auto r = select(c,
                                             "SELECT MAX(DATA_FATURAMENTO) FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO "
                                             "WHERE CODIGO_EMPRESA = :v AND SITUACAO = 'A'",
                                             um(c.arg(0)));
                             if (!r.rows.empty() && !r.rows[0][0].isNull()) return r.rows[0][0];
                             auto hoje = select(c, "SELECT TRUNC(SYSDATE) FROM DUAL");
                             return Value(data::valueAsDateTime(hoje.rows.at(0).at(0)));
                         }));
    // Name of a client as the company shows it: trade name unless the sales parameter asks
    // for the company name ('R'); the company name when there is no trade name.
    s.addRoutine(routine("KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE",
                         {{"P_CODIGO_CLIENTE", ParamDir::In}, {"P_CODIGO_EMPRESA", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             data::Params p = um(c.arg(0));
                             p["e"].value = c.arg(1);
                             auto r = select(c,
                                             "SELECT CASE WHEN NVL((SELECT MAX(TIPO_NOME_CLIENTE) FROM KALDO_VEN.PARAMETROS "
                                             "WHERE CODIGO_EMPRESA = :e), 'F') = 'R' THEN RAZAO_SOCIAL "
                                             "ELSE NVL(NOME_FANTAZIA, RAZAO_SOCIAL) END FROM KALDO_FIN.CLIENTE "
                                             "WHERE CODIGO_CLIENTE = :v",
                                             p);
                             return r.rows.empty() ? Value() : r.rows[0][0];
                         }));
    // What is left of a CT-e order (0 when there is no such order).
    s.addRoutine(routine("KALDO_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE", {{"P_ID_CTE_PEDIDO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             auto r = select(c, "SELECT NVL(SALDO, 0) FROM KALDO_FIS.CTE_PEDIDO WHERE ID_CTE_PEDIDO = :v",
                                             um(c.arg(0)));
                             return r.rows.empty() ? Value(0) : r.rows[0][0];
                         }));
}

} // namespace standin
