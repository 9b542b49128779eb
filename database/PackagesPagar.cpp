// Routines of payable titles: index values, the values of a title (open, paid, updated,
// settled), the texts of payment receipts, occurrence permissions, cost lines made by the
// database (purchase invoices, apportionment tables) and document formatting.
#include <cmath>
#include <string>
#include <vector>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
double centavos(double v) { return std::round(v * 100) / 100; }

// The value of an index on a date: its latest quotation up to that day; 1 for the national
// currency and for an index without quotations.
double valorIndice(sqlite::Session& s, const Value& indice, const Value& data) {
    // the national currency (index 1 unless the configuration names another) is worth 1
    if (indice.isNull()) return 1;
    Value nacional = first(select(s, "SELECT NVL(MAX(MOEDA_NACIONAL), 1) FROM KALDO.CONFIG_KALDO"));
    if (numero(nacional) == numero(indice)) return 1;
    Value v = first(select(s,
                           "SELECT C.VALOR FROM KALDO_FIN.COTACAO_INDICE C WHERE C.CODIGO_INDICE = :i AND C.DATA = "
                           "(SELECT MAX(X.DATA) FROM KALDO_FIN.COTACAO_INDICE X WHERE X.CODIGO_INDICE = :i "
                           "AND X.DATA <= TRUNC(NVL(:d, SYSDATE)))",
                           {{"i", indice}, {"d", data}}));
    return v.isNull() ? 1 : numero(v);
}

// What a title (its key: a column or a bind) had settled, gross (VALOR_BRUTO) or net
// (VALOR_LIQUIDO): its own settlements and those through invoices. A reversed settlement
// leaves KALDO_FIN.PAGAMENTO_TITULO for KALDO_FIN.ESTORNO_PAGAMENTO_TITULO.
std::string pagoDoTitulo(const std::string& coluna, const std::string& chave) {
    return "(NVL((SELECT SUM(P." + coluna + ") FROM KALDO_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = " +
           chave + "), 0) + NVL((SELECT SUM(F." + coluna +
           ") FROM KALDO_FIN.PAGAMENTO_FATURA F WHERE F.SEQUENCIAL_TITULO_PAGAR = " + chave + "), 0))";
}

// A routine of a title's key (:k) giving the number its statement selects.
sqlite::RoutineBody numeroDoTitulo(const std::string& sql) {
    return [sql](RoutineCall& c) { return Value(numero(first(select(c.session, sql, {{"k", c.arg(0)}})))); };
}

// What is open of title T (not settled): its value less its rebate and the gross amounts
// paid, in cents and never below zero.
std::string abertoDoTitulo() {
    return "GREATEST(0, ROUND(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) - " +
           pagoDoTitulo("VALOR_BRUTO", "T.SEQUENCIAL_TITULO_PAGAR") + ", 2))";
}

// The open value of a title (0 once settled or without the title).
std::string sqlValorAberto() {
    return "SELECT NVL(MAX(CASE WHEN T.DATA_BAIXA IS NULL THEN " + abertoDoTitulo() +
           " ELSE 0 END), 0) FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR";
}

// The open value on a date (today when left out) with the fine and daily interest of a title
// past its original due date, its interest value and boleto fee, less the discount still in
// time; in cents.
std::string sqlValorAtualizado() {
    const std::string dia = "TRUNC(NVL(:P_DATA, SYSDATE))";
    const std::string atraso = dia + " - TRUNC(T.DATA_VENCIMENTO_ORIGINAL)";
    return "SELECT NVL(MAX(CASE WHEN T.DATA_BAIXA IS NULL THEN ROUND(" + abertoDoTitulo() +
           " + CASE WHEN " + atraso + " > 0 THEN NVL(T.MULTA, 0) ELSE 0 END"
           " + CASE WHEN " + atraso + " > 0 THEN (" + atraso + ") * NVL(T.MORA_DIARIA, 0) ELSE 0 END"
           " + (NVL(T.VALOR_JUROS, 0) + NVL(T.TAXA_BOLETO, 0))"
           " - CASE WHEN TRUNC(T.DATA_DESCONTO) - " + dia + " >= 0 THEN NVL(T.DESCONTO, 0) ELSE 0 END, 2)"
           " ELSE 0 END), 0) FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR";
}

// Net amounts settled up to a date, in the title's currency when that is foreign (the
// settlement's quotation converts it).
std::string sqlValorLiquidado() {
    const std::string ate = " AND TRUNC(DATA) <= TRUNC(NVL(:P_DATA, SYSDATE))";
    return "SELECT NVL((SELECT SUM(CASE WHEN :P_CODIGO_INDICE <> (SELECT MAX(MOEDA_NACIONAL) FROM KALDO.CONFIG_KALDO) "
           "THEN DECODE(NVL(VALOR_COTACAO, 0), 0, VALOR_LIQUIDO, VALOR_LIQUIDO / VALOR_COTACAO) ELSE VALOR_LIQUIDO END) "
           "FROM KALDO_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR" + ate + "), 0) "
           "+ NVL((SELECT SUM(VALOR_LIQUIDO) FROM KALDO_FIN.PAGAMENTO_FATURA "
           "WHERE SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR" + ate + "), 0) FROM DUAL";
}

// The texts of a party's titles chosen for receipts (key 0 of KALDO.CLAUSULA_IN), joined by
// ", "; with a payment date, only the titles paid on that day.
Value concatena(RoutineCall& c, const std::string& expressao) {
    auto r = select(c.session,
                    "SELECT " + expressao + " FROM KALDO_FIN.TITULO_PAGAR T "
                    "WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0) "
                    "AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :p "
                    "AND (:d IS NULL OR EXISTS (SELECT 1 FROM KALDO_FIN.PAGAMENTO_TITULO P "
                    "WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:d)) "
                    "OR EXISTS (SELECT 1 FROM KALDO_FIN.PAGAMENTO_FATURA F "
                    "WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(F.DATA) = TRUNC(:d))) "
                    "ORDER BY T.SEQUENCIAL_TITULO_PAGAR",
                    {{"p", c.arg(0)}, {"d", c.arg(1)}});
    std::string out;
    for (const auto& l : r.rows) {
        std::string t = data::valueAsString(l[0]);
        if (t.empty()) continue;
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out.empty() ? Value() : Value(out);
}

std::string digitos(const Value& v) {
    std::string s = data::valueAsString(v), d;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') d += ch;
    return d;
}

// "999.999.999-99"; a text of another length goes as given.
Value formataCpf(const Value& v) {
    std::string d = digitos(v);
    if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
    return v;
}

// Cost lines written by the database: the total split by each line's share, the last one
// taking what rounding left over.
void gravaLinhas(sqlite::Session& s, const Value& tituloChave, double total,
                 const std::vector<std::vector<Value>>& linhas /* empenho, objeto, parte */, const char* origem) {
    double soma = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        double v = i + 1 == linhas.size() ? centavos(total - soma) : centavos(total * numero(linhas[i][2]));
        soma += v;
        exec(s,
             "INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
             "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES (KALDO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :t, :e, :o, :v, :or)",
             {{"t", tituloChave}, {"e", linhas[i][0]}, {"o", linhas[i][1]}, {"v", v}, {"or", Value(origem)}});
    }
}

} // namespace

void installPackagesPagar(sqlite::Session& s) {
    const std::vector<sqlite::RoutineParam> chaveData{{"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In},
                                                      {"P_DATA", ParamDir::In, true, Value()}};
    s.addRoutine(routine("KALDO_FIN.VALOR_INDICE", {{"P_CODIGO_INDICE", ParamDir::In}, {"P_DATA", ParamDir::In}}, true,
                         [](RoutineCall& c) { return Value(valorIndice(c.session, c.arg(0), c.arg(1))); }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO", {{"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In}}, true,
                         numeroDoTitulo("SELECT " + pagoDoTitulo("VALOR_BRUTO", ":k") + " FROM DUAL")));
    const std::vector<data::ValueType> tituloData{data::ValueType::Float, data::ValueType::DateTime};
    s.addRoutine(lookup("KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO", chaveData, tituloData, sqlValorAberto()));
    // Of an advance: what came back through its refund titles; of a title: what advances paid of it.
    s.addRoutine(routine("KALDO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO",
                         {{"P_ID_ADIANTAMENTO_FORNECEDOR", ParamDir::In}}, true, [](RoutineCall& c) {
                             return Value(numero(first(select(
                                 c.session,
                                 "SELECT SUM(T.VALOR_RECEBIDO) FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO R JOIN "
                                 "KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
                                 "WHERE R.ID_ADIANTAMENTO_FORNECEDOR = :a",
                                 {{"a", c.arg(0)}}))));
                         }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
                         {{"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In}}, true, [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT SUM(VALOR_PAGO) FROM KALDO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO "
                                                 "WHERE SEQUENCIAL_TITULO_ADIANTAMENTO = :t",
                                                 {{"t", c.arg(0)}}));
                         }));
    s.addRoutine(lookup("KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO", chaveData, tituloData, sqlValorAtualizado()));
    s.addRoutine(lookup("KALDO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO",
                        {{"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In}, {"P_DATA", ParamDir::In},
                         {"P_CODIGO_INDICE", ParamDir::In, true, Value()}},
                        {data::ValueType::Float, data::ValueType::DateTime, data::ValueType::Float}, sqlValorLiquidado()));
    s.addRoutine(routine("KALDO_FIN.VALOR_LIQUIDO_PAGAR", {{"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In}}, true,
                         numeroDoTitulo("SELECT " + pagoDoTitulo("VALOR_LIQUIDO", ":k") + " FROM DUAL")));
    // The name a title is paid to: its client's or its supplier's.
    s.addRoutine(routine("KALDO_FIN.DESCRICAO_TITULO", {{"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT NVL(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) FROM KALDO_FIN.TITULO_PAGAR T "
                                                 "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
                                                 "LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
                                                 "WHERE T.SEQUENCIAL_TITULO_PAGAR = :k",
                                                 {{"k", c.arg(0)}}));
                         }));
    const std::vector<sqlite::RoutineParam> parteData{{"P_CODIGO", ParamDir::In}, {"P_DATA", ParamDir::In, true, Value()}};
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO", parteData, true,
                         [](RoutineCall& c) { return concatena(c, "T.NUMERO_TITULO"); }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO", parteData, true,
                         [](RoutineCall& c) { return concatena(c, "TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY')"); }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO", parteData, true,
                         [](RoutineCall& c) { return concatena(c, "TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY')"); }));
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO", parteData, true,
                         [](RoutineCall& c) { return concatena(c, "T.OBSERVACAO"); }));
    // Releases of short due dates: the stand-in keeps none.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
                         {{"P_CODIGO_EMPRESA", ParamDir::In}, {"P_CODIGO_FORNECEDOR", ParamDir::In},
                          {"P_NUMERO_TITULO", ParamDir::In}, {"P_USUARIO", ParamDir::In}, {"P_DATA_VENCIMENTO", ParamDir::In}},
                         true, [](RoutineCall&) { return Value(0); }));
    // A kind of occurrence is open to everybody until users are listed for it.
    s.addRoutine(routine("KALDO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO", {{"P_ID_OCORRENCIA_PAGAR", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KALDO_FIN.OCORRENCIA_PAGAR_USUARIO "
                                                 "WHERE ID_OCORRENCIA_PAGAR = :o) OR EXISTS (SELECT 1 FROM "
                                                 "KALDO_FIN.OCORRENCIA_PAGAR_USUARIO WHERE ID_OCORRENCIA_PAGAR = :o "
                                                 "AND UPPER(USUARIO) = UPPER(USER)) THEN 1 ELSE 0 END FROM DUAL",
                                                 {{"o", c.arg(0)}}));
                         }));
    s.addRoutine(routine("KALDO.FORMATA_CPF", {{"P_CPF", ParamDir::In}}, true,
                         [](RoutineCall& c) { return formataCpf(c.arg(0)); }));
    // "B" for a blocked supplier, else its registered situation.
    s.addRoutine(routine("KALDO_MAT.SITUACAO_FORNECEDOR", {{"P_CODIGO_FORNECEDOR", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT DECODE(NVL(BLOQUEADO, 0), 1, 'B', SITUACAO) FROM KALDO_MAT.FORNECEDOR "
                                                 "WHERE CODIGO_FORNECEDOR = :f",
                                                 {{"f", c.arg(0)}}));
                         }));
    s.addRoutine(routine("KALDO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, true, [](RoutineCall& c) {
                             auto r = select(c.session,
                                             "SELECT DISTINCT NUMERO_ORDEM_COMPRA FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE "
                                             "WHERE SEQUENCIAL_NOTA_ENTRADA = :n ORDER BY 1",
                                             {{"n", c.arg(0)}});
                             std::string out;
                             for (const auto& l : r.rows) out += (out.empty() ? "" : ", ") + data::valueAsString(l[0]);
                             return out.empty() ? Value() : Value(out);
                         }));
    // The account (CONTA) a commitment books to for a company and cost object: with the unified
    // chart the commitment's code is the account's.
    s.addRoutine(routine("KALDO_FIN.PROCURA_CONTA_EMPENHO",
                         {{"P_CODIGO_EMPENHO", ParamDir::In}, {"P_CODIGO_EMPRESA", ParamDir::In},
                          {"P_CODIGO_OBJETO_CUSTO", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             return c.arg(0).isNull() ? Value() : Value(data::valueAsString(c.arg(0)));
                         }));
    s.addRoutine(routine("KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {{"P_CODIGO_CONTA_CONTABIL", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT CASE WHEN EXISTS (SELECT 1 FROM KALDO_FIS.CONTA_CONTABIL "
                                                 "WHERE CODIGO_CONTA_PAI = :c) THEN 1 ELSE 0 END FROM DUAL",
                                                 {{"c", c.arg(0)}}));
                         }));
    // The box quantities a purchase invoice brings to the plant's transfer orders: the stand-in
    // keeps no transfer stock, so the call only has to exist.
    s.addRoutine(routine("KALDO_PCP.PKG_ORDEM_TRANSFERENCIA.ATUALIZA_QTDE_CX_NOTA_ENTRADA",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, false, [](RoutineCall&) { return Value(); }));
    // The cost lines of an invoice's title follow its value: its lines scaled to it.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}, {"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In},
                          {"P_DATA_VENCIMENTO", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             sqlite::Session& ss = c.session;
                             Value t = c.arg(1);
                             double total = numero(first(select(
                                 ss, "SELECT VALOR FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t", {{"t", t}})));
                             auto r = select(ss,
                                             "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR "
                                             "FROM KALDO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t "
                                             "ORDER BY ID_CUSTO_TITULO_PAGAR",
                                             {{"t", t}});
                             if (r.rows.empty()) return Value();
                             double soma = 0;
                             for (const auto& l : r.rows) soma += numero(l[2]);
                             for (auto& l : r.rows) l[2] = Value(soma != 0 ? numero(l[2]) / soma : 1.0 / double(r.rows.size()));
                             exec(ss, "DELETE FROM KALDO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t", {{"t", t}});
                             gravaLinhas(ss, t, total, r.rows, "N");
                             return Value();
                         }));
    // The lines of an apportionment table applied to a title's value.
    s.addRoutine(routine("KALDO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
                         {{"P_ID_TABELA_RATEIO", ParamDir::In}, {"P_SEQUENCIAL_TITULO_PAGAR", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             sqlite::Session& ss = c.session;
                             Value t = c.arg(1);
                             double total = numero(first(select(
                                 ss, "SELECT VALOR FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t", {{"t", t}})));
                             auto r = select(ss,
                                             "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL / 100 "
                                             "FROM KALDO_GER.TABELA_RATEIO_ITEM WHERE ID_TABELA_RATEIO = :r "
                                             "ORDER BY ID_TABELA_RATEIO_ITEM",
                                             {{"r", c.arg(0)}});
                             if (r.rows.empty())
                                 throw data::DatabaseError("ORA-20001", "Tabela de rateio sem itens.");
                             gravaLinhas(ss, t, total, r.rows, "T");
                             return Value();
                         }));
}

} // namespace standin
