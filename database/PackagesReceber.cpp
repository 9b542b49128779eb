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

// Null counts as 0 here, so sums over no rows and amounts left out by the caller can go straight
// into comparisons and arithmetic.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

} // namespace

// Registers the routines in the session under their full package names. A body reads its arguments
// by position, so c.arg(n) must follow the order of the parameter list beside it. The flag after
// that list tells a function (true), whose Value is the result, from a procedure (false), which
// returns an empty Value. The bodies capture nothing and reach the database through c.session, so
// they don't depend on this call's locals.
void installPackagesReceber(sqlite::Session& s) {
    // Parameter list shared by the routines that take just the title's key. Adding a parameter
    // here changes the signature of each of them.
    const std::vector<sqlite::RoutineParam> chave{{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}};
    // what was received of the title (its received amount; the date and index do not split it)
    s.addRoutine(lookup("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO",
                        {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In},
                         {"P_DATA", ParamDir::In, true, Value()},
                         {"P_CODIGO_INDICE", ParamDir::In, true, Value()}},
                        {data::ValueType::Float, data::ValueType::DateTime, data::ValueType::Float},
                        "SELECT NVL(MAX(ROUND(NVL(VALOR_RECEBIDO, 0), 2)), 0) FROM KALDO_FIN.TITULO_RECEBER "
                        "WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER"));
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
                             // Read before the arguments are looked at, since either the separator
                             // or the format may have to come from it. A company without a
                             // parameter row leaves p.rows empty, which the fallbacks below test
                             // before they touch row 0.
                             auto p = select(c.session,
                                             "SELECT SEPARADOR_SUFIXO_PARCELA, FORMATO_SUFIXO_PARCELA FROM KALDO_FIN.PARAMETROS "
                                             "WHERE CODIGO_EMPRESA = :e",
                                             {{"e", c.arg(0)}});
                             // Null and empty text are treated alike from here on, so an empty
                             // separator passed by the caller falls back just as a missing one
                             // does.
                             auto texto = [](const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); };
                             // Separator and format are resolved apart: the argument first, then
                             // the company's value. A caller may give one and leave the other to
                             // the company.
                             std::string sep = texto(c.arg(3)), formato = texto(c.arg(4));
                             if (sep.empty() && !p.rows.empty()) sep = texto(p.rows[0][0]);
                             if (formato.empty() && !p.rows.empty()) formato = texto(p.rows[0][1]);
                             // Last resort for the separator. The format has no such default: when
                             // it stays empty, the counter is written without padding.
                             if (sep.empty()) sep = "-";
                             // Just the length of the format matters, not its characters. With the
                             // format "000", instalment 7 becomes "007"; with "0", instalment 12
                             // stays "12", since a longer counter is not cut. The cast drops
                             // decimals, and a null instalment is written as 0.
                             std::string parcela = std::to_string(static_cast<long long>(numero(c.arg(2))));
                             while (parcela.size() < formato.size()) parcela = "0" + parcela;
                             // Prefix "1234", separator "/" and counter "007" give "1234/007". An
                             // empty prefix drops the separator too, so the result is "007" and
                             // not "/007".
                             const std::string prefixo = texto(c.arg(1));
                             return Value(prefixo.empty() ? parcela : prefixo + sep + parcela);
                         }));
    // no settlement of a receivable title is cancelled in the stand-in
    // 1 when the user may give the instruction: no user listed for it, or the user among them
    s.addRoutine(routine("KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO", {{"P_CODIGO_INSTRUCAO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             // An aggregate without GROUP BY gives one row even when the
                             // instruction has no users listed, so row 0 can be read without a
                             // test. In that case the COUNT is 0 and the SUM is null.
                             auto r = select(c.session,
                                             "SELECT COUNT(*), SUM(CASE WHEN USUARIO = USER THEN 1 ELSE 0 END) "
                                             "FROM KALDO_FIN.INSTRUCAO_COBRANCA_USUARIO WHERE CODIGO_INSTRUCAO_COBRANCA = :i",
                                             {{"i", c.arg(0)}});
                             // numero turns the null SUM of an unlisted instruction into 0.
                             const double listados = numero(r.rows[0][0]), usuario = numero(r.rows[0][1]);
                             // The list restricts as soon as it has one row. No rows gives 1;
                             // three rows without the current user give 0; three rows with the
                             // user among them give 1.
                             return Value(listados == 0 || usuario > 0 ? 1 : 0);
                         }));
    // The fine and the interest of the open value at a date, as the updated value adds them.
    const std::vector<sqlite::RoutineParam> chaveData{{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In},
                                                      {"P_DATA", ParamDir::In}};
    // Both charges share chaveData and the same conditions: the title is not settled and the date
    // is past the due date. On the due date itself the charge is still 0, and a null date also
    // gives 0 because the comparison is then not true.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", chaveData, true, [](RoutineCall& c) {
        // A flat percentage of what is still open, whatever the delay. With a value of 1000, 200
        // received and MULTA 2, the fine is 800 * 2 / 100 = 16.00.
        auto r = select(c.session,
                        "SELECT CASE WHEN DATA_BAIXA IS NULL AND :d > DATA_VENCIMENTO THEN ROUND((NVL(VALOR, 0) - "
                        "NVL(VALOR_RECEBIDO, 0)) * NVL(MULTA, 0) / 100, 2) ELSE 0 END "
                        "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                        {{"t", c.arg(0)}, {"d", c.arg(1)}});
        // A title that doesn't exist gives 0 instead of null, so a sum that includes the fine is
        // not turned into null.
        return r.rows.empty() ? Value(0.0) : Value(numero(r.rows[0][0]));
    }));
    // Simple interest: the daily percentage on the open amount times the days past due, with
    // nothing compounded and the fine left out of the base.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_MORA", chaveData, true, [](RoutineCall& c) {
        // With 800 open, MORA_DIARIA 0.1 and 10 days late: 800 * 0.1 / 100 * 10 = 8.00. Rounding
        // comes last, after the days are multiplied in; rounding the daily amount first would
        // multiply its error by the days.
        auto r = select(c.session,
                        "SELECT CASE WHEN DATA_BAIXA IS NULL AND :d > DATA_VENCIMENTO THEN ROUND((NVL(VALOR, 0) - "
                        "NVL(VALOR_RECEBIDO, 0)) * NVL(MORA_DIARIA, 0) / 100 * (:d - DATA_VENCIMENTO), 2) ELSE 0 END "
                        "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                        {{"t", c.arg(0)}, {"d", c.arg(1)}});
        // Same rule as the fine: 0 for an unknown title.
        return r.rows.empty() ? Value(0.0) : Value(numero(r.rows[0][0]));
    }));
    // every user may use every settlement type in the stand-in
    s.addRoutine(routine("KALDO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO", {{"P_CODIGO_TIPO_BAIXA", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(1); }));
    // The key is not looked up, so an unknown title gives 0 as well.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_CANCELADO", chave, true,
                         [](RoutineCall&) { return Value(0.0); }));
    // every account may receive every settlement type in the stand-in
    s.addRoutine(routine("KALDO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE",
                         {{"P_CODIGO_TIPO_BAIXA", ParamDir::In}, {"P_SEQUENCIAL_CONTA_CORRENTE", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(1); }));
    // 1 when the title has the company's bank-withdrawal instruction.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO", chave, true, [](RoutineCall& c) {
        // The instruction that counts is a parameter of the title's own company, so the title has
        // to be joined to reach it. If that company has no parameter row, or its
        // CODIGO_INSTRUCAO_CANCELAMENTO is null, nothing matches and the count is 0.
        auto r = select(c.session,
                        "SELECT COUNT(*) FROM KALDO_FIN.INSTRUCAO_TITULO I "
                        "JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
                        "JOIN KALDO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
                        "WHERE I.SEQUENCIAL_TITULO_RECEBER = :t "
                        "AND I.CODIGO_INSTRUCAO_COBRANCA = P.CODIGO_INSTRUCAO_CANCELAMENTO",
                        {{"t", c.arg(0)}});
        // The same instruction may be on the title more than once; the result is still 1.
        return Value(numero(r.rows[0][0]) > 0 ? 1 : 0);
    }));
    // The portfolio the title is in now: its borderô's; null when none.
    s.addRoutine(routine("KALDO_FIN.CARTEIRA_ATUAL", chave, true, [](RoutineCall& c) {
        // The inner join drops a title without borderô, so it gives no row, just as an unknown
        // title does.
        auto r = select(c.session,
                        "SELECT B.ID_CARTEIRA_COBRANCA FROM KALDO_FIN.TITULO_RECEBER T "
                        "JOIN KALDO_FIN.BORDERO B ON B.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO "
                        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                        {{"t", c.arg(0)}});
        // Null has two sources here: no row at all, or a borderô whose own portfolio is null.
        // Callers can't tell them apart.
        return r.rows.empty() ? Value() : r.rows[0][0];
    }));
    // A complementary or substitute title: a copy of the source title with the number,
    // accounting item, charging species, bank, account and due date given, for its open ("VA")
    // or updated ("VT") value, tied to the source by a conversion of origin "B".
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR",
                         {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}, {"P_NUMERO_TITULO", ParamDir::In},
                          {"P_CONTA_CONTABIL", ParamDir::In}, {"P_ESPECIE_COBRANCA", ParamDir::In},
                          {"P_BANCO", ParamDir::In}, {"P_CONTA_CORRENTE", ParamDir::In},
                          {"P_DATA_VENCIMENTO", ParamDir::In}, {"P_ORIGEM_PROCESSO", ParamDir::In},
                          {"P_TIPO_VALOR", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             // The body first runs its checks (the source exists, it has no
                             // earlier conversion, it has a value to convert) and inserts
                             // afterwards. A refusal therefore leaves no title and no conversion
                             // rows behind. Keep new checks above the first insert.
                             const Value origem = c.arg(0);
                             // the source's row held to the end of the transaction: a second
                             // generation from it waits for this one and then sees its title
                             if (exec(c.session, "UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_TITULO_RECEBER = "
                                                 "SEQUENCIAL_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                                      {{"t", origem}}) == 0)
                                 throw data::DatabaseError("ORA-20001", "Título de origem não encontrado!");
                             // Source and destination of a conversion sit in two rows tied by
                             // SEQUENCIAL_CONVERSAO, hence the self-join: O finds the conversion
                             // from the source, D gives the title it generated. The join to
                             // TITULO_RECEBER skips the rows whose destination is null and those
                             // whose generated title is gone, so such a conversion doesn't block a
                             // new one. MIN brings the result down to one row, null when nothing
                             // matches.
                             const Value gerado = first(select(
                                 c.session,
                                 "SELECT MIN(D.SEQUENCIAL_TITULO_DESTINO) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER O "
                                 "JOIN KALDO_FIN.ITEM_CONVERSAO_RECEBER D ON D.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO "
                                 "JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_DESTINO "
                                 "WHERE O.SEQUENCIAL_TITULO_ORIGEM = :t AND O.ORIGEM = 'B'",
                                 {{"t", origem}}));
                             if (!gerado.isNull())
                                 throw data::DatabaseError("ORA-20001", "O título já foi convertido na chave " +
                                                                            data::valueAsString(gerado) +
                                                                            ". Desfaça essa conversão antes de gerar outra.");
                             // SQL text, not a number: it goes into both the check and the insert
                             // below, so the amount tested and the amount stored come from the
                             // same expression. It refers to the alias T, which a query that takes
                             // it must give to TITULO_RECEBER. Texts other than "VA" lead to the
                             // updated value.
                             const std::string valor = data::valueAsString(c.arg(8)) == "VA"
                                                           ? "KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE))"
                                                           : "KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE))";
                             // A null amount is read as 0 by numero and is refused too.
                             if (numero(first(select(c.session, "SELECT " + valor + " FROM KALDO_FIN.TITULO_RECEBER T "
                                                                "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                                                     {{"t", origem}}))) <= 0)
                                 throw data::DatabaseError("ORA-20001", "O título não tem valor em aberto para converter "
                                                                        "(já foi recebido ou baixado): nenhum título foi gerado.");
                             // The key is drawn by itself and not inside the insert, because the
                             // conversion row further down needs it again. Drawing it after the
                             // checks avoids using up a number on a refused call.
                             const Value novo = select(c.session, "SELECT KALDO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").rows.at(0).at(0);
                             // The SELECT on the source's key supplies the copied columns, while
                             // the binds replace number, accounting item, species, bank, account
                             // and due date even when they are null. DATA_BAIXA and VALOR_RECEBIDO
                             // are not in the list, so the source's settlement is not carried
                             // over. An account of 0 or null is stored as null, and the due date
                             // given also becomes the original due date.
                             exec(c.session,
                                  "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, "
                                  "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, CODIGO_EMPENHO, ID_ESPECIE_COBRANCA, "
                                  "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_CLIENTE, CODIGO_CLIENTE_EMITENTE, "
                                  "CODIGO_REPRESENTANTE, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_EMPRESA_ORIGEM, "
                                  "SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE, CODIGO_OBJETO_CUSTO, MULTA, MORA_DIARIA, ORIGEM, "
                                  "SEQUENCIAL_NOTA_SAIDA, SITUACAO, SITUACAO_APROVACAO, USUARIO_CRIACAO, DATA_CRIACAO, MANUAL) "
                                  "SELECT :novo, :numero, " + valor + ", :venc, :venc, TRUNC(SYSDATE), :empenho, :especie, "
                                  ":banco, :conta, T.CODIGO_CLIENTE, T.CODIGO_CLIENTE_EMITENTE, T.CODIGO_REPRESENTANTE, "
                                  "T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA_ORIGEM, T.SEQUENCIAL_ESPECIE_TITULO, "
                                  "T.CODIGO_INDICE, T.CODIGO_OBJETO_CUSTO, T.MULTA, T.MORA_DIARIA, T.ORIGEM, T.SEQUENCIAL_NOTA_SAIDA, "
                                  "T.SITUACAO, T.SITUACAO_APROVACAO, USER, SYSDATE, T.MANUAL "
                                  "FROM KALDO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                                  {{"novo", novo},
                                   {"numero", c.arg(1)},
                                   {"empenho", c.arg(2)},
                                   {"especie", c.arg(3)},
                                   {"banco", c.arg(4)},
                                   {"conta", numero(c.arg(5)) == 0 ? Value() : c.arg(5)},
                                   {"venc", c.arg(6)},
                                   {"t", origem}});
                             // One conversion number, drawn once, for the two item rows that
                             // follow; it is their sole link to each other.
                             const Value conversao =
                                 select(c.session, "SELECT KALDO_FIN.SQ_CONVERSAO_TITULO_RECEBER.NEXTVAL FROM DUAL")
                                     .rows.at(0).at(0);
                             // The 'B' written here is what the earlier-conversion check above and
                             // EXCLUI_TITULO_COMPLEMENTAR filter on, so the three have to change
                             // together.
                             const std::string item =
                                 "INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM, "
                                 "SEQUENCIAL_TITULO_DESTINO, ORIGEM, SEQUENCIAL_CONVERSAO) VALUES "
                                 "(KALDO_FIN.SQ_ITEM_CONVERSAO_RECEBER.NEXTVAL, :o, :d, 'B', :c)";
                             // Source 10 converted into title 25 under conversion 7 is stored as
                             // two rows: (10, null, 7) here and (null, 25, 7) next. Searching for
                             // source 10 leads to 7, and 7 leads to 25.
                             exec(c.session, item, {{"o", origem}, {"d", Value()}, {"c", conversao}});
                             exec(c.session, item, {{"o", Value()}, {"d", novo}, {"c", conversao}});
                             // The new key is not returned; a caller finds the title through the
                             // conversion rows.
                             return Value();
                         }));
    // The titles generated from the source title removed with their conversions.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.EXCLUI_TITULO_COMPLEMENTAR", chave, false, [](RoutineCall& c) {
        // Shared by the two deletes below, which must both bind :t. It reads the source-side rows,
        // where the title's key and the 'B' are found.
        const std::string conversoes = "SELECT SEQUENCIAL_CONVERSAO FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER "
                                       "WHERE SEQUENCIAL_TITULO_ORIGEM = :t AND ORIGEM = 'B'";
        // Titles go first: their keys are known just through the conversion rows, and once those
        // were deleted the generated titles could no longer be found. The null destination of the
        // source-side row matches no title in the IN.
        exec(c.session,
             "DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_DESTINO "
             "FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO IN (" + conversoes + "))",
             {{"t", c.arg(0)}});
        // Deleting by conversion number removes both rows of the pair. A delete by source title
        // would leave the destination row, whose SEQUENCIAL_TITULO_ORIGEM is null.
        exec(c.session, "DELETE FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO IN (" + conversoes + ")",
             {{"t", c.arg(0)}});
        // The source title itself is not touched, and with the conversion gone it can be converted
        // again. A title without conversions passes through with nothing deleted.
        return Value();
    }));
    // The title a credit-bureau boleto is drawn on: the item's number, issue, due date and
    // value over the first of the item's titles (client, account, species), its key kept in
    // the item's SEQUENCIAL_TITULO_GERADO.
    s.addRoutine(routine("KALDO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN", {{"P_ID_SERASA_PEFIN_ITEM", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             const Value item = c.arg(0);
                             // The item's own title wins; without it, the lowest title key among
                             // its documents is taken, so repeated calls on the same data start
                             // from the same title.
                             const Value origem = first(select(
                                 c.session,
                                 "SELECT NVL(I.SEQUENCIAL_TITULO_RECEBER, (SELECT MIN(D.SEQUENCIAL_TITULO_RECEBER) FROM "
                                 "KALDO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D WHERE D.ID_SERASA_PEFIN_ITEM = I.ID_SERASA_PEFIN_ITEM)) "
                                 "FROM KALDO_FIN.SERASA_PEFIN_ITEM I WHERE I.ID_SERASA_PEFIN_ITEM = :i",
                                 {{"i", item}}));
                             if (origem.isNull())
                                 throw data::DatabaseError("ORA-20001", "Item do PEFIN sem título de origem!");
                             // Same sequence as the complementary titles, so the keys of both
                             // kinds can share the table without clashing.
                             const Value novo = select(c.session, "SELECT KALDO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").rows.at(0).at(0);
                             // Number, value, due date, issue date and company come from the item
                             // when filled, and otherwise from the source title, except the issue
                             // date, which falls back to today. The two tables have no join
                             // condition between them; each is fixed by its own key, which keeps
                             // the product to one row. ORIGEM, SITUACAO_APROVACAO and MANUAL are
                             // fixed values here, unlike in the complementary title, which copies
                             // them.
                             exec(c.session,
                                  "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, "
                                  "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, CODIGO_EMPENHO, ID_ESPECIE_COBRANCA, "
                                  "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_CLIENTE, CODIGO_CLIENTE_EMITENTE, "
                                  "CODIGO_REPRESENTANTE, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_EMPRESA_ORIGEM, "
                                  "SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE, CODIGO_OBJETO_CUSTO, MULTA, MORA_DIARIA, ORIGEM, "
                                  "SITUACAO, SITUACAO_APROVACAO, USUARIO_CRIACAO, DATA_CRIACAO, MANUAL) "
                                  "SELECT :novo, NVL(I.NUMERO_TITULO, T.NUMERO_TITULO), NVL(I.VALOR, T.VALOR), "
                                  "NVL(I.DATA_VENCIMENTO, T.DATA_VENCIMENTO), NVL(I.DATA_VENCIMENTO, T.DATA_VENCIMENTO), "
                                  "NVL(I.DATA_EMISSAO, TRUNC(SYSDATE)), T.CODIGO_EMPENHO, T.ID_ESPECIE_COBRANCA, T.CODIGO_BANCO, "
                                  "T.SEQUENCIAL_CONTA_CORRENTE, T.CODIGO_CLIENTE, T.CODIGO_CLIENTE_EMITENTE, T.CODIGO_REPRESENTANTE, "
                                  "NVL(I.CODIGO_EMPRESA, T.CODIGO_EMPRESA), T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA_ORIGEM, "
                                  "T.SEQUENCIAL_ESPECIE_TITULO, T.CODIGO_INDICE, T.CODIGO_OBJETO_CUSTO, T.MULTA, T.MORA_DIARIA, 'D', "
                                  "T.SITUACAO, 'A', USER, SYSDATE, 1 "
                                  "FROM KALDO_FIN.TITULO_RECEBER T, KALDO_FIN.SERASA_PEFIN_ITEM I "
                                  "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t AND I.ID_SERASA_PEFIN_ITEM = :i",
                                  {{"novo", novo}, {"t", origem}, {"i", item}});
                             // Written after the insert, so if that throws, the item does not
                             // point to a title that was not created.
                             exec(c.session,
                                  "UPDATE KALDO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = :novo "
                                  "WHERE ID_SERASA_PEFIN_ITEM = :i",
                                  {{"novo", novo}, {"i", item}});
                             // Returned as the function's result, so the caller needn't read the
                             // item again to find the title.
                             return novo;
                         }));
    // A pre-dated cheque with the settlement rows it paid and their links.
    s.addRoutine(routine("KALDO_FIN.PKG_CHEQUE_PRE.EXCLUIR", {{"P_SEQUENCIAL_CHEQUE_PRE", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             const Value cheque = c.arg(0);
                             // The order matters: the settlement rows are found through the link
                             // rows, so they must go while the links still exist.
                             exec(c.session,
                                  "DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE IN "
                                  "(SELECT ID_RECEBIMENTO_TITULO_CHEQUE FROM KALDO_FIN.LINK_RECEBIMENTO_CHEQUE "
                                  "WHERE SEQUENCIAL_CHEQUE_PRE = :c)",
                                  {{"c", cheque}});
                             // The links hold the cheque's key, so they go before the cheque
                             // itself and none is left pointing to a deleted one.
                             exec(c.session, "DELETE FROM KALDO_FIN.LINK_RECEBIMENTO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = :c",
                                  {{"c", cheque}});
                             exec(c.session, "DELETE FROM KALDO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :c",
                                  {{"c", cheque}});
                             return Value();
                         }));
}

} // namespace standin
