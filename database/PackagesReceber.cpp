// Routines of receivable titles: the amounts settled and cancelled of a title (open and
// updated values are with the billed invoices' routines), and who may give an instruction.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
double centavos(double v) { return std::round(v * 100) / 100; }

struct Titulo {
    bool existe = false;
    double recebido = 0;
};

Titulo titulo(sqlite::Session& s, const Value& chave) {
    auto r = select(s,
                    "SELECT VALOR_RECEBIDO "
                    "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :k",
                    {{"k", chave}});
    Titulo t;
    if (r.rows.empty()) return t;
    const auto& l = r.rows[0];
    t.existe = true;
    t.recebido = numero(l[0]);
    return t;
}

// What was received of the title (its received amount; the date and index do not split it).
double valorLiquidado(sqlite::Session& s, const Value& chave) {
    Titulo t = titulo(s, chave);
    return t.existe ? centavos(t.recebido) : 0;
}

} // namespace

void installPackagesReceber(sqlite::Session& s) {
    const std::vector<sqlite::RoutineParam> chave{{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}};
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO",
                         {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In},
                          {"P_DATA", ParamDir::In, true, Value()},
                          {"P_CODIGO_INDICE", ParamDir::In, true, Value()}},
                         true, [](RoutineCall& c) { return Value(valorLiquidado(c.session, c.arg(0))); }));
    // the transaction code of a settlement: its settlement type's kind
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO",
                         {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}, {"P_TIPO", ParamDir::In}}, true,
                         [](RoutineCall& c) { return c.arg(1); }));
    // A title number of an instalment: prefix, the separator and the counter in the format
    // (the company's when none is given); the counter alone without prefix.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER",
                         {{"P_CODIGO_EMPRESA", ParamDir::In}, {"P_NUMERO", ParamDir::In}, {"P_PARCELA", ParamDir::In},
                          {"P_SEPARADOR", ParamDir::In, true, Value()}, {"P_FORMATO", ParamDir::In, true, Value()}},
                         true, [](RoutineCall& c) {
                             auto p = select(c.session,
                                             "SELECT SEPARADOR_SUFIXO_PARCELA, FORMATO_SUFIXO_PARCELA FROM KALDO_FIN.PARAMETROS "
                                             "WHERE CODIGO_EMPRESA = :e",
                                             {{"e", c.arg(0)}});
                             auto texto = [](const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); };
                             std::string sep = texto(c.arg(3)), formato = texto(c.arg(4));
                             if (sep.empty() && !p.rows.empty()) sep = texto(p.rows[0][0]);
                             if (formato.empty() && !p.rows.empty()) formato = texto(p.rows[0][1]);
                             if (sep.empty()) sep = "-";
                             std::string parcela = std::to_string(static_cast<long long>(numero(c.arg(2))));
                             while (parcela.size() < formato.size()) parcela = "0" + parcela;
                             const std::string prefixo = texto(c.arg(1));
                             return Value(prefixo.empty() ? parcela : prefixo + sep + parcela);
                         }));
    // no settlement of a receivable title is cancelled in the stand-in
    // 1 when the user may give the instruction: no user listed for it, or the user among them
    s.addRoutine(routine("KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO", {{"P_CODIGO_INSTRUCAO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             auto r = select(c.session,
                                             "SELECT COUNT(*), SUM(CASE WHEN USUARIO = USER THEN 1 ELSE 0 END) "
                                             "FROM KALDO_FIN.INSTRUCAO_COBRANCA_USUARIO WHERE CODIGO_INSTRUCAO_COBRANCA = :i",
                                             {{"i", c.arg(0)}});
                             const double listados = numero(r.rows[0][0]), usuario = numero(r.rows[0][1]);
                             return Value(listados == 0 || usuario > 0 ? 1 : 0);
                         }));
    // The fine and the interest of the open value at a date, as the updated value adds them.
    const std::vector<sqlite::RoutineParam> chaveData{{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In},
                                                      {"P_DATA", ParamDir::In}};
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", chaveData, true, [](RoutineCall& c) {
        auto r = select(c.session,
                        "SELECT CASE WHEN DATA_BAIXA IS NULL AND :d > DATA_VENCIMENTO THEN ROUND((NVL(VALOR, 0) - "
                        "NVL(VALOR_RECEBIDO, 0)) * NVL(MULTA, 0) / 100, 2) ELSE 0 END "
                        "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                        {{"t", c.arg(0)}, {"d", c.arg(1)}});
        return r.rows.empty() ? Value(0.0) : Value(numero(r.rows[0][0]));
    }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_MORA", chaveData, true, [](RoutineCall& c) {
        auto r = select(c.session,
                        "SELECT CASE WHEN DATA_BAIXA IS NULL AND :d > DATA_VENCIMENTO THEN ROUND((NVL(VALOR, 0) - "
                        "NVL(VALOR_RECEBIDO, 0)) * NVL(MORA_DIARIA, 0) / 100 * (:d - DATA_VENCIMENTO), 2) ELSE 0 END "
                        "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                        {{"t", c.arg(0)}, {"d", c.arg(1)}});
        return r.rows.empty() ? Value(0.0) : Value(numero(r.rows[0][0]));
    }));
    // every user may use every settlement type in the stand-in
    s.addRoutine(routine("KALDO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO", {{"P_CODIGO_TIPO_BAIXA", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(1); }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_CANCELADO", chave, true,
                         [](RoutineCall&) { return Value(0.0); }));
    // every account may receive every settlement type in the stand-in
    s.addRoutine(routine("KALDO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE",
                         {{"P_CODIGO_TIPO_BAIXA", ParamDir::In}, {"P_SEQUENCIAL_CONTA_CORRENTE", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(1); }));
    // A pre-dated cheque with the settlement rows it paid and their links.
    s.addRoutine(routine("KALDO_FIN.PKG_CHEQUE_PRE.EXCLUIR", {{"P_SEQUENCIAL_CHEQUE_PRE", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             const Value cheque = c.arg(0);
                             exec(c.session,
                                  "DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE IN "
                                  "(SELECT ID_RECEBIMENTO_TITULO_CHEQUE FROM KALDO_FIN.LINK_RECEBIMENTO_CHEQUE "
                                  "WHERE SEQUENCIAL_CHEQUE_PRE = :c)",
                                  {{"c", cheque}});
                             exec(c.session, "DELETE FROM KALDO_FIN.LINK_RECEBIMENTO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = :c",
                                  {{"c", cheque}});
                             exec(c.session, "DELETE FROM KALDO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :c",
                                  {{"c", cheque}});
                             return Value();
                         }));
}

} // namespace standin
