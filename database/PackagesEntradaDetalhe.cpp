// Routines of the purchase-invoice window: whether the invoice's accounts are limited by
// related invoices, the distribution rows an apportionment table adds, and an item's
// purchase quantity in the stock unit.
#include <cmath>
#include <string>

#include "database/Rotina.h"
#include "database/StandIn.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
double centavos(double v) { return std::round(v * 100) / 100; }

// What is still to distribute of the invoice: its total (an ICMS-transfer invoice of total 0:
// its credited ICMS) less its distribution rows.
double aDistribuir(sqlite::Session& s, const Value& nota) {
    return numero(first(select(
        s,
        "SELECT DECODE(NVL(N.VALOR_TOTAL, 0), 0, DECODE(NVL(C.NOTA_TRANSFERENCIA_ICMS, 0), 1, "
        "(SELECT NVL(SUM(T.IMPOSTO_CREDITADO), 0) FROM KALDO_MAT.TRIBUTACAO_ENTRADA T "
        "WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND T.CODIGO_TIPO_IMPOSTO = 1 "
        "AND T.CODIGO_TIPO_TRIBUTACAO <> 2 AND T.IMPOSTO_CREDITADO > 0), 0), N.VALOR_TOTAL) - "
        "(SELECT NVL(SUM(X.VALOR), 0) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO X "
        "WHERE X.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
        "FROM KALDO_MAT.NOTA_ENTRADA N LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C "
        "ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :n",
        {{"n", nota}})));
}

} // namespace

void installPackagesEntradaDetalhe(sqlite::Session& s) {
    // 1 when the invoice's related invoices have a distribution (its accounts must be theirs), else 0.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA.VERIFICANOTAREFERENCIADA", {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             Value n = first(select(c.session,
                                                    "SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS D "
                                                    "JOIN KALDO_MAT.NOTA_ENTRADA_CUSTO X "
                                                    "ON X.SEQUENCIAL_NOTA_ENTRADA = D.NOTA_ENTRADA_RELACIONADA "
                                                    "WHERE D.SEQUENCIAL_NOTA_ENTRADA = :n",
                                                    {{"n", c.arg(0)}}));
                             return Value(numero(n) > 0 ? 1 : 0);
                         }));
    // The purchase quantity in the material's stock unit by the unit's factor; 0 when the
    // unit has no conversion.
    s.addRoutine(routine("KALDO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA",
                         {{"P_CODIGO_MATERIAL", ParamDir::In}, {"P_QUANTIDADE", ParamDir::In},
                          {"P_UNIDADE", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             Value fator = first(select(c.session,
                                                        "SELECT MAX(FATOR_CONVERSAO) FROM KALDO_MAT.CONVERSAO_UNIDADE "
                                                        "WHERE CODIGO_MATERIAL = :m AND UNIDADE_MEDIDA_CONVERSAO = :u",
                                                        {{"m", c.arg(0)}, {"u", c.arg(2)}}));
                             return Value(numero(fator) * numero(c.arg(1)));
                         }));
    // The table's percentages of what is still to distribute, as typed rows; the last takes the rest.
    s.addRoutine(routine(
        "KALDO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO",
        {{"P_ID_TABELA_RATEIO", ParamDir::In}, {"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, false, [](RoutineCall& c) {
            sqlite::Session& ss = c.session;
            Value nota = c.arg(1);
            auto r = select(ss,
                            "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL / 100 FROM KALDO_GER.TABELA_RATEIO_ITEM "
                            "WHERE ID_TABELA_RATEIO = :r ORDER BY ID_TABELA_RATEIO_ITEM",
                            {{"r", c.arg(0)}});
            if (r.rows.empty()) throw data::DatabaseError("ORA-20001", "Tabela de rateio sem itens.");
            double total = centavos(aDistribuir(ss, nota));
            if (total <= 0) throw data::DatabaseError("ORA-20002", "Não há saldo a distribuir na nota.");
            double soma = 0;
            for (size_t i = 0; i < r.rows.size(); ++i) {
                double v = i + 1 == r.rows.size() ? centavos(total - soma) : centavos(total * numero(r.rows[i][2]));
                soma += v;
                exec(ss,
                     "INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
                     "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) "
                     "VALUES (KALDO_MAT.SQ_NOTA_ENTRADA_CUSTO.NEXTVAL, :n, :e, :o, :v, 'M')",
                     {{"n", nota}, {"e", r.rows[i][0]}, {"o", r.rows[i][1]}, {"v", Value(v)}});
            }
            return Value();
        }));
}

} // namespace standin
