// Package routines the billed-invoice windows call: tax lines, titles, undoing billing and
// cancelling an invoice, weights, the boleto's bank number, prescriptions, and the text
// functions their queries use.
#include <cmath>
#include <string>

#include "database/Numeracao.h"
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Gives the handlers short calls for SQL with named binds, run in the session of the routine call.
// It keeps a reference to that call, so an instance must not outlive the handler that made it.
struct Consulta {
    RoutineCall& c;
    // Binds go in by name, so a statement may repeat a name and still needs one entry for it, as
    // the statements below do with `:n` and `:emissao`.
    data::ResultSet operator()(const std::string& sql, std::initializer_list<std::pair<const char*, Value>> binds = {}) {
        data::Params p;
        for (auto& [n, v] : binds) p[n].value = v;
        data::ResultSet r;
        c.session.execute(sql, p, &r);
        return r;
    }
    // For statements whose rows nobody reads: no result set is passed to the session.
    void exec(const std::string& sql, std::initializer_list<std::pair<const char*, Value>> binds = {}) {
        data::Params p;
        for (auto& [n, v] : binds) p[n].value = v;
        c.session.execute(sql, p, nullptr);
    }
    // Takes the first column of the first row. The result is null both when no row matches and
    // when the column itself is null, so a caller that must tell the two apart has to run the
    // query itself and look at `rows`, as CANCELAR_NOTA_SAIDA does.
    Value valor(const std::string& sql, std::initializer_list<std::pair<const char*, Value>> binds = {}) {
        auto r = (*this)(sql, binds);
        return r.rows.empty() || r.rows[0].empty() ? Value() : r.rows[0][0];
    }
};

using apoio::digitos;
using apoio::texto;

// Refuses an operation with a message for the user. Oracle leaves the codes from ORA-20000 to
// ORA-20999 to applications, so this one can't be mistaken for an error of the database itself. It
// does not return, which is why callers go on without an else.
[[noreturn]] void recusa(const std::string& texto) { throw data::DatabaseError("ORA-20001", texto); }

// Rebuilds the invoice's tax lines from its items: one ICMS line per nature and rate, one
// IPI line when the items carry IPI.
void tributacao(Consulta& q, const Value& nota) {
    // The old lines are removed before the new ones are inserted, so the routine can be run again
    // after the items change without doubling the tax.
    q.exec("DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n", {{"n", nota}});
    // An item's base is quantity times price for unit 'U', otherwise weight times price, with the
    // quantity standing in for a null weight. The price is net of the percentage discount, and
    // each item is rounded to cents before the sum. A weight of 10.5 at 20.00 with 10% off gives
    // 189.00, and at a rate of 18 a tax of 34.02. A null nature joins the 5101 group and a null
    // rate the group of rate 0, which gets tributation type 2 instead of 1.
    q.exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
           "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) "
           "SELECT :n, 1, DECODE(NVL(I.ALIQUOTA_ICMS, 0), 0, 2, 1), TO_CHAR(NVL(I.CODIGO_NATUREZA_OPERACAO, 5101)), "
           "SUM(ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, NVL(I.PESO, I.QUANTIDADE)) * "
           "(I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2)), NVL(I.ALIQUOTA_ICMS, 0), "
           "ROUND(SUM(ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, NVL(I.PESO, I.QUANTIDADE)) * "
           "(I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100), 2)) * NVL(I.ALIQUOTA_ICMS, 0) / 100, 2) "
           "FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :n "
           "GROUP BY NVL(I.CODIGO_NATUREZA_OPERACAO, 5101), NVL(I.ALIQUOTA_ICMS, 0)",
           {{"n", nota}});
    // There is no GROUP BY, so the whole invoice yields at most one line. HAVING drops it when the
    // IPI adds up to zero and also when there are no items, since a null sum is not greater than
    // 0. The tax is the sum of the items' own VALOR_IPI and isn't recomputed from the rate; the
    // line shows the lowest nature and the highest rate found.
    q.exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
           "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) "
           "SELECT :n, 2, 1, TO_CHAR(MIN(NVL(I.CODIGO_NATUREZA_OPERACAO, 5101))), 0, MAX(NVL(I.ALIQUOTA_IPI, 0)), "
           "SUM(I.VALOR_IPI) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :n "
           "HAVING SUM(NVL(I.VALOR_IPI, 0)) > 0",
           {{"n", nota}});
}

// The titles of an invoice: one per instalment of the payment condition (one at sight
// without instalments), the value split evenly with the rounding on the last.
void geraTitulos(Consulta& q, const Value& nota, const Value& agente, const Value& especie, const Value& condicao) {
    // The positions in this SELECT are used below as nr[0] to nr[5], so a column added in the
    // middle would shift the values bound to the titles. Call this once per invoice: titles
    // already there are neither looked up nor removed.
    auto n = q("SELECT N.VALOR_TOTAL, N.DATA_EMISSAO, N.NOTA_SAIDA, N.SEQUENCIAL_PEDIDO, N.CODIGO_CLIENTE, "
               "N.CODIGO_EMPRESA FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = :n",
               {{"n", nota}});
    if (n.rows.empty()) recusa("Nota fiscal de saída não encontrada.");
    auto& nr = n.rows[0];
    // Sorting by days puts the titles in due order, so instalment 1 is the earliest and the
    // rounding difference falls on the latest.
    auto parcelas = q("SELECT QUANTIDADE_DIAS FROM KALDO_VEN.PARCELA_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :c "
                      "ORDER BY QUANTIDADE_DIAS",
                      {{"c", condicao}});
    std::vector<long long> dias;
    for (auto& r : parcelas.rows) dias.push_back(data::valueAsInteger(r[0]));
    // Zero days makes a single title due on the issue date, and keeps the division by the number
    // of instalments below from dividing by zero.
    if (dias.empty()) dias.push_back(0);
    double total = data::valueAsFloat(nr[0]);
    // Rounded to the nearest cent, halves up, so the plain instalments may together come to
    // slightly more or less than their share.
    double parte = std::floor(total / double(dias.size()) * 100 + 0.5) / 100;
    double soma = 0;
    for (size_t i = 0; i < dias.size(); ++i) {
        // The last title takes what the others left, so the titles add up to the invoice total.
        // 100.00 in three gives 33.33, 33.33 and 33.34; 200.00 in three gives 66.67, 66.67 and
        // 66.66.
        double valor = i + 1 == dias.size() ? std::floor((total - soma) * 100 + 0.5) / 100 : parte;
        soma += valor;
        // The key is drawn apart from the INSERT because the relationship row further down needs
        // the same value.
        Value id = q.valor("SELECT KALDO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
        // Invoice 1234 gives the titles 1234-1, 1234-2 and so on.
        std::string numero = texto(nr[2]) + "-" + std::to_string(i + 1);
        // The row is selected from ESPECIE_COBRANCA, which supplies the bank, title kind, fine and
        // daily interest, so `especie` must name an existing row. These values are copied into the
        // title, and VALOR_ATUALIZADO later reads the fine and interest from there. Adding a
        // number to a date moves it by that many days, and both due dates start out equal.
        q.exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO, "
               "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, ID_ESPECIE_COBRANCA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
               "CODIGO_EMPRESA, EMPRESA_LOCAL, PARCELA, SITUACAO, SITUACAO_DUPLICATA, ORIGEM, CODIGO_BANCO, "
               "ID_ESPECIE_TITULO, MULTA, MORA_DIARIA, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO, "
               "MANUAL, CODIGO_INDICE) "
               "SELECT :id, :num, :emissao, :emissao + :dias, :emissao + :dias, :valor, E.ID_ESPECIE_COBRANCA, :cliente, "
               ":agente, :empresa, :empresa, :parcela, 'G', 'G', 'F', E.CODIGO_BANCO, E.SEQUENCIAL_ESPECIE_TITULO, "
               "E.MULTA, E.MORA, :empresa, E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_EMPENHO, 0, 1 "
               "FROM KALDO_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :especie",
               {{"id", id},
                {"num", Value(numero)},
                {"emissao", nr[1]},
                {"dias", Value(dias[i])},
                {"valor", Value(valor)},
                {"cliente", nr[4]},
                {"agente", agente},
                {"empresa", nr[5]},
                {"parcela", Value(static_cast<long long>(i + 1))},
                {"especie", especie}});
        // This row is the link between invoice and title: CANCELAR_NOTA_SAIDA goes through it to
        // find the titles to delete.
        q.exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
               "SEQUENCIAL_TITULO_RECEBER, TITULO_ADIANTAMENTO) VALUES (:pedido, :nota, :id, 0)",
               {{"pedido", nr[3]}, {"nota", nota}, {"id", id}});
    }
}

} // namespace

// The handlers capture nothing: session and arguments reach them through the RoutineCall. Those
// that act on data return an empty Value, while those that queries use as functions return their
// result.
void installPackagesNotaFaturada(sqlite::Session& s) {
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO", {{"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, false,
             [](RoutineCall& c) {
                 Consulta q{c};
                 tributacao(q, c.arg(0));
                 return Value();
             }));
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.GERA_TITULO",
             {{"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}, {"P_AGENTE", ParamDir::In}, {"P_ESPECIE", ParamDir::In},
              {"P_CONDICAO", ParamDir::In}},
             false, [](RoutineCall& c) {
                 Consulta q{c};
                 geraTitulos(q, c.arg(0), c.arg(1), c.arg(2), c.arg(3));
                 return Value();
             }));
    // Net weight of an invoice from its items; gross adds the products' packing.
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.CALCULA_PESO_B", {{"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, false,
             [](RoutineCall& c) {
                 Consulta q{c};
                 // The packing of an item is its quantity times the product's gross weight less
                 // its net weight. Ten units weighing 50 in all, of a product with 5.2 gross and
                 // 5.0 net, give 50 net and 52 gross. GREATEST keeps a product whose gross weight
                 // is missing or below the net from lowering the total. The outer NVL stores 0 for
                 // an invoice without items.
                 q.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET "
                        "PESO_LIQUIDO = (SELECT NVL(SUM(I.PESO), 0) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I "
                        "WHERE I.SEQUENCIAL_NOTA_SAIDA = :n), "
                        "PESO_BRUTO = (SELECT NVL(SUM(I.PESO + NVL(I.QUANTIDADE, 0) * "
                        "GREATEST(NVL(P.PESO_BRUTO, 0) - NVL(P.PESO_LIQUIDO, 0), 0)), 0) "
                        "FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                        "WHERE I.SEQUENCIAL_NOTA_SAIDA = :n) WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                        {{"n", c.arg(0)}});
                 return Value();
             }));
    // Cancels an invoice of an order: the invoice is cancelled and its unsettled titles go;
    // with a reprint the order is flagged to be billed again.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.CANCELAR_NOTA_SAIDA",
             {{"P_SEQUENCIAL_PEDIDO", ParamDir::In}, {"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In},
              {"P_REIMPRIMIR_NOTA", ParamDir::In}},
             false, [](RoutineCall& c) {
                 Consulta q{c};
                 // Read as a result set and not through valor(), so a missing invoice can be told
                 // from one whose status is null.
                 auto sit = q("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n", {{"n", c.arg(1)}});
                 if (sit.rows.empty()) recusa("Nota fiscal de saída não encontrada.");
                 // Both refusals come before the first write, so a refused call leaves the invoice
                 // and its titles as they were.
                 if (texto(sit.rows[0][0]) == "C") recusa("A nota fiscal de saída já está cancelada.");
                 q.exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = :n", {{"n", c.arg(1)}});
                 // Titles with a settlement date are kept, since DATA_BAIXA marks them as settled.
                 // The others are found through the relationship rows that geraTitulos writes.
                 q.exec("DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NULL AND SEQUENCIAL_TITULO_RECEBER IN "
                        "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                        "WHERE SEQUENCIAL_NOTA_SAIDA = :n)",
                        {{"n", c.arg(1)}});
                 // Just the value 1 sets the flag; with another value the order's flag is left as
                 // it is, not cleared.
                 if (data::valueAsInteger(c.arg(2)) == 1)
                     q.exec("UPDATE KALDO_VEN.PEDIDO SET REIMPRIMIR_NOTA = 1 WHERE SEQUENCIAL_PEDIDO = :p", {{"p", c.arg(0)}});
                 return Value();
             }));
    // Value of an index on a date: 1 for the national currency (index 1 or none), else its
    // last quotation up to the date (1 when it has none).
    s.addRoutine(routine("KALDO_FIN.DESCRICAO_TITULO_RECEBER", {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}}, true,
             [](RoutineCall& c) {
                 Consulta q{c};
                 // The outer join keeps a title without a kind, which is then described with the
                 // general word: title 1234-1 reads "TÍTULO 1234-1".
                 return q.valor("SELECT NVL(E.DESCRICAO, 'TÍTULO') || ' ' || T.NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER T "
                                "LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.ID_ESPECIE_TITULO = T.ID_ESPECIE_TITULO "
                                "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                                {{"t", c.arg(0)}});
             }));
    s.addRoutine(routine("KALDO_FIN.DESCRICAO_REPRESENTANTE", {{"P_CODIGO_REPRESENTANTE", ParamDir::In}}, true,
             [](RoutineCall& c) {
                 Consulta q{c};
                 return q.valor("SELECT RAZAO_SOCIAL FROM KALDO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :r",
                                {{"r", c.arg(0)}});
             }));
    s.addRoutine(routine("KALDO_FIN.DATA_LIQUIDACAO", {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}}, true, [](RoutineCall& c) {
        Consulta q{c};
        // Null means that the title is still open, but also that no such title exists.
        return q.valor("SELECT DATA_BAIXA FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                       {{"t", c.arg(0)}});
    }));
    // The title's bank number: kept when it has one; otherwise the next number of the bank
    // (numbering 'B') or of the account, taken under its row's lock, which must still be inside
    // the account's range (a number past it is given back).
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO", {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}}, false,
             [](RoutineCall& c) {
                 Consulta q{c};
                 // The title's own bank wins over that of its billing kind. The account is the
                 // correspondent one, else the title's own, else the bank's. The outer joins keep
                 // the title's row even without a bank, so a missing registration is reported by
                 // its own message further down and not as a missing title.
                 auto t = q("SELECT T.NUMERO_TITULO_BANCO, NVL(T.CODIGO_BANCO, E.CODIGO_BANCO), "
                            "NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE)), "
                            "NVL(B.TIPO_NUMERACAO_BOLETO, 'B') FROM KALDO_FIN.TITULO_RECEBER T "
                            "LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
                            "LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = NVL(T.CODIGO_BANCO, E.CODIGO_BANCO) "
                            "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                            {{"t", c.arg(0)}});
                 if (t.rows.empty()) recusa("Título a receber não encontrado.");
                 auto& r = t.rows[0];
                 // A null or zero counts as having no number. Leaving here makes the call
                 // repeatable: a title keeps its number and no new one is used up.
                 if (!r[0].isNull() && data::valueAsFloat(r[0]) > 0) return Value();
                 // Whatever is not 'C' is numbered by bank, including a bank with no setting, for
                 // which the query supplies 'B'.
                 bool porBanco = texto(r[3]) != "C";
                 long long proximo = 0;
                 try {
                     // The counter and its key must be chosen together: the bank's counter goes
                     // with the bank code in r[1], the account's counter with the account in r[2].
                     proximo = proximoNumero(c.session, porBanco ? kNossoNumeroBanco : kNossoNumeroConta,
                                             {porBanco ? r[1] : r[2]});
                 } catch (const data::DatabaseError& e) {
                     // ORA-01403 is Oracle's "no data found" and ORA-01400 its refusal to insert a
                     // null. Here they are turned into a message saying whether the bank or the
                     // account is not registered. Other errors are passed on unchanged, so they
                     // aren't reported as a missing registration.
                     if (e.code() != "ORA-01403" && e.code() != "ORA-01400") throw;
                     recusa(porBanco ? "O banco do título não está cadastrado: o nosso número não foi gerado."
                                     : "A conta corrente do título não está cadastrada: o nosso número não foi gerado.");
                 }
                 // The limit is read from the account even when the number came from the bank's
                 // counter. An account without an end number, or no account at all, means no
                 // limit.
                 Value fim = q.valor("SELECT NOSSO_NUMERO_FIM FROM KALDO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c",
                                     {{"c", r[2]}});
                 // The end number itself may still be used: with an end of 5000 the number 5000 is
                 // accepted and 5001 refused.
                 if (!fim.isNull() && proximo > data::valueAsInteger(fim))
                     recusa("A faixa de nosso número da conta corrente acabou.");
                 // Written after the range check, so a refused number never reaches the title.
                 q.exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :n WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                        {{"n", Value(proximo)}, {"t", c.arg(0)}});
                 return Value();
             }));
    // What is open of a title at a date (today when left out, as the title windows call it):
    // its value less what was received; updated, plus the fine once due and the daily interest
    // of each day past the due date.
    const std::vector<data::ValueType> tituloData{data::ValueType::Float, data::ValueType::DateTime};
    // The SQL refers to the parameter by its declared name, so renaming one means renaming the
    // other. A title of 1000 with 300 received has 700 open; a settled one gives 0 whatever amount
    // was received.
    s.addRoutine(lookup("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO",
                        {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}, {"P_DATA", ParamDir::In, true, Value()}}, tituloData,
                        "SELECT CASE WHEN DATA_BAIXA IS NULL THEN NVL(VALOR, 0) - NVL(VALOR_RECEBIDO, 0) ELSE 0 END "
                        "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER"));
    // What is open of a post-dated cheque at a date: its value until it is settled.
    s.addRoutine(routine("KALDO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO",
                         {{"P_SEQUENCIAL_CHEQUE_PRE", ParamDir::In}, {"P_DATA", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             Consulta q{c};
                             // A settlement after the date asked about doesn't count yet: a cheque
                             // settled on the 10th is still open at its full value on the 9th and
                             // gives 0 on the 10th.
                             return q.valor("SELECT CASE WHEN DATA_BAIXA IS NULL OR DATA_BAIXA > :d THEN NVL(VALOR, 0) "
                                            "ELSE 0 END FROM KALDO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :c",
                                            {{"c", c.arg(0)}, {"d", c.arg(1)}});
                         }));
    // Fine and interest are percentages of the open balance, and the interest is simple, not
    // compounded. With 1000 open, a fine of 2, daily interest of 0.1 and 10 days of delay the
    // factor is 1 + 0.02 + 0.01, which gives 1030.00. On the due date itself the comparison is
    // still false, so nothing is added. A settled title gives 0.
    s.addRoutine(lookup("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO",
                        {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}, {"P_DATA", ParamDir::In}}, tituloData,
                        "SELECT CASE WHEN DATA_BAIXA IS NOT NULL THEN 0 ELSE "
                        "ROUND((NVL(VALOR, 0) - NVL(VALOR_RECEBIDO, 0)) * CASE WHEN :P_DATA > DATA_VENCIMENTO "
                        "THEN 1 + NVL(MULTA, 0) / 100 + NVL(MORA_DIARIA, 0) / 100 * (:P_DATA - DATA_VENCIMENTO) "
                        "ELSE 1 END, 2) END FROM KALDO_FIN.TITULO_RECEBER "
                        "WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER"));
    // The instalment of a title as three digits.
    s.addRoutine(routine("KALDO_FIN.PARCELA", {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}}, true, [](RoutineCall& c) {
        Consulta q{c};
        // A title without an instalment number counts as the first and gives 001; instalment 2
        // gives 002.
        return q.valor("SELECT LPAD(NVL(PARCELA, 1), 3, '0') FROM KALDO_FIN.TITULO_RECEBER "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                       {{"t", c.arg(0)}});
    }));
    // An amount in Portuguese words, upper case.
    s.addRoutine(routine("KALDO.EXTENSO", {{"P_VALOR", ParamDir::In}}, true, [](RoutineCall& c) {
        // A null amount stays null, so it isn't spelled out as zero.
        if (c.arg(0).isNull()) return Value();
        return Value(rtl::upperAccents(rtl::extenso(data::valueAsFloat(c.arg(0)))));
    }));
    // The cedente code as the bank prints it: the code, a dash and its digit.
    s.addRoutine(routine("KALDO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE", {{"P_BANCO", ParamDir::In}, {"P_CODIGO", ParamDir::In}},
             true, [](RoutineCall& c) {
                 std::string d = texto(c.arg(1));
                 // A code of one character, or none, has no separate digit to split off and goes
                 // back without a dash.
                 if (d.size() < 2) return Value(d);
                 // The last character is taken as the digit: 1234567 becomes 123456-7. The digit
                 // is not calculated or checked here.
                 return Value(d.substr(0, d.size() - 1) + "-" + d.substr(d.size() - 1));
             }));
    // Issues the prescriptions of an invoice under the agronomist's open registration: one for
    // each item whose unit product has a prescription for its order item's culture.
    s.addRoutine(routine("KALDO_AGR.PKG_EMISSAO_RECEITUARIO.IMPRIME_RECEITUARIO",
             {{"P_ID_AGRONOMO", ParamDir::In}, {"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, false, [](RoutineCall& c) {
                 Consulta q{c};
                 // MIN yields one row even when nothing matches, so the absence of an open
                 // registration shows up as a null. With several open, the lowest id is used. A
                 // registration whose ENCERRADO is null counts as open.
                 Value art = q.valor("SELECT MIN(ID_AGRONOMO_ART) FROM KALDO_AGR.AGRONOMO_ART WHERE ID_AGRONOMO = :a "
                                     "AND NVL(ENCERRADO, 0) = 0",
                                     {{"a", c.arg(0)}});
                 if (art.isNull()) recusa("O agrônomo não possui ART em aberto.");
                 // The billed product may be a box, so the query goes through its material to the
                 // product in the material's own unit with one per box, and looks up the order
                 // item and prescription under that one. Grouping by item with MIN keeps one
                 // prescription when several match. NOT EXISTS leaves out items already issued, so
                 // a second call for the invoice issues just what is missing.
                 auto itens = q("SELECT I.ID_ITEM_SAIDA_PRODUTO, MIN(R.ID_RECEITUARIO) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I "
                                "JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
                                "JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                "JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL "
                                "JOIN KALDO_VEN.PRODUTO U ON U.CODIGO_MATERIAL = P.CODIGO_MATERIAL "
                                "AND U.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA AND NVL(U.QUANTIDADE_CAIXA, 1) = 1 "
                                "JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO "
                                "AND IP.SEQUENCIAL_PRODUTO = U.SEQUENCIAL_PRODUTO "
                                "JOIN KALDO_AGR.RECEITUARIO R ON R.SEQUENCIAL_PRODUTO = U.SEQUENCIAL_PRODUTO "
                                "AND R.ID_CULTURA = IP.ID_CULTURA "
                                "WHERE I.SEQUENCIAL_NOTA_SAIDA = :n AND NOT EXISTS (SELECT 1 FROM KALDO_AGR.EMISSAO_RECEITUARIO E "
                                "WHERE E.ID_ITEM_SAIDA_PRODUTO = I.ID_ITEM_SAIDA_PRODUTO) GROUP BY I.ID_ITEM_SAIDA_PRODUTO "
                                "ORDER BY I.ID_ITEM_SAIDA_PRODUTO",
                                {{"n", c.arg(1)}});
                 // the numbers are taken one session at a time: the next is read after the last commit
                 if (!itens.rows.empty()) q.exec("LOCK TABLE KALDO_AGR.EMISSAO_RECEITUARIO IN EXCLUSIVE MODE", {});
                 // Each INSERT reads the highest number again and so sees the row added before it:
                 // after 120 come 121 and 122. The first prescription in an empty table gets 1.
                 // The lock above has to be held until the transaction ends, or two sessions could
                 // read the same maximum.
                 for (auto& r : itens.rows)
                     q.exec("INSERT INTO KALDO_AGR.EMISSAO_RECEITUARIO (ID_EMISSAO_RECEITUARIO, ID_ITEM_SAIDA_PRODUTO, "
                            "ID_RECEITUARIO, ID_AGRONOMO_ART, NUMERO_RECEITA) SELECT KALDO_AGR.SQ_EMISSAO_RECEITUARIO.NEXTVAL, "
                            ":i, :r, :art, NVL(MAX(NUMERO_RECEITA), 0) + 1 FROM KALDO_AGR.EMISSAO_RECEITUARIO",
                            {{"i", r[0]}, {"r", r[1]}, {"art", art}});
                 return Value();
             }));
    // The volumes of an order item: its weighed batches as a count of boxes.
    s.addRoutine(routine("KALDO_VEN.PKG_ITEM_PEDIDO_LOTE.VOLUMES",
             {{"P_SEQUENCIAL_ITEM_PEDIDO", ParamDir::In}, {"P_CODIGO_MATERIAL", ParamDir::In}}, true,
             [](RoutineCall& c) {
                 Consulta q{c};
                 Value n = q.valor("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :i",
                                   {{"i", c.arg(0)}});
                 long long k = data::valueAsInteger(n);
                 // An item without batches gives null and not "0 VOLUMES". One batch gives "1
                 // VOLUME" and three give "3 VOLUMES".
                 return k == 0 ? Value() : Value(std::to_string(k) + (k == 1 ? " VOLUME" : " VOLUMES"));
             }));
    // Text functions of the queries.
    s.addRoutine(routine("KALDO.FORMATA_CNPJ", {{"P_CNPJ", ParamDir::In}}, true, [](RoutineCall& c) {
        // Working on the digits alone lets an already punctuated number come out in the same form
        // as a bare one.
        std::string d = digitos(texto(c.arg(0)));
        // Fourteen digits make a CNPJ: 12345678000190 becomes 12.345.678/0001-90.
        if (d.size() == 14)
            return Value(d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
                         d.substr(12, 2));
        // Eleven digits make a CPF, so one function serves companies and persons: 12345678901
        // becomes 123.456.789-01.
        if (d.size() == 11)
            return Value(d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2));
        // With another number of digits the argument goes back as it came, not reduced to its
        // digits. The check digits are not verified in any of the cases.
        return c.arg(0);
    }));
    s.addRoutine(routine("KALDO.RETIRA_ESPACOS", {{"P_TEXTO", ParamDir::In}}, true, [](RoutineCall& c) {
        std::string t = texto(c.arg(0)), r;
        // Just the space character is dropped, inside the text as well as at its ends; tabs and
        // line breaks stay.
        for (char ch : t)
            if (ch != ' ') r += ch;
        // Text made up of spaces gives null, in line with Oracle, where an empty string is a null.
        return r.empty() ? Value() : Value(r);
    }));
    s.addRoutine(routine("KALDO.RETIRA_ESPACOS_ENTER", {{"P_TEXTO", ParamDir::In}}, true, [](RoutineCall& c) {
        std::string t = texto(c.arg(0)), r;
        // Unlike RETIRA_ESPACOS this also drops carriage returns and line feeds, and nothing is
        // put in their place: "A B", a line break and "C" come out as "ABC".
        for (char ch : t)
            if (ch != ' ' && ch != '\r' && ch != '\n') r += ch;
        // Text with nothing but spaces and line breaks gives null, the same rule as in
        // RETIRA_ESPACOS.
        return r.empty() ? Value() : Value(r);
    }));
}

} // namespace standin
