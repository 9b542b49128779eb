// Package routines of what the e-document console does after a send: the cancellation of
// an NF-e or CT-e in the database, the undoing of a billing, Supplier Pay, the purchase
// entry note of a freight letter, the replication switch and a few functions of the print
// layouts. None commits: the console owns the transaction.
#include <cmath>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

using apoio::texto;
// Treats null as zero, for counts and for amounts that may be missing.
double numero(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }

// Spanish words of 0..999 ("cien" alone, "ciento" before more).
std::string centenasEspanhol(int n) {
    // Numbers up to 29 are single words in Spanish, so they are looked up whole. The empty entry
    // at 0 keeps each word at the index of its number.
    static const char* unidades[] = {"",          "uno",        "dos",          "tres",       "cuatro",
                                     "cinco",     "seis",       "siete",        "ocho",       "nueve",
                                     "diez",      "once",       "doce",         "trece",      "catorce",
                                     "quince",    "dieciséis",  "diecisiete",   "dieciocho",  "diecinueve",
                                     "veinte",    "veintiuno",  "veintidós",    "veintitrés", "veinticuatro",
                                     "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
    // The first three entries are placeholders, since values below 30 are answered from the table
    // above.
    static const char* dezenas[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta",
                                    "noventa"};
    // Holds "ciento", the form used before a remainder; exactly 100 is handled before this table
    // is read.
    static const char* centenas[] = {"",           "ciento",      "doscientos", "trescientos", "cuatrocientos",
                                     "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};
    if (n == 100) return "cien";
    // The index requires n between 0 and 999. Below 100 the entry is empty, so no space is put in
    // front, and 0 gives an empty string.
    std::string r = centenas[n / 100];
    int d = n % 100;
    if (d == 0) return r;
    if (!r.empty()) r += " ";
    // Otherwise the tens and units are joined by "y": 245 becomes "doscientos", then "cuarenta",
    // then "y cinco".
    if (d < 30) return r + unidades[d];
    r += dezenas[d / 10];
    if (d % 10) r += std::string(" y ") + unidades[d % 10];
    return r;
}

// A whole amount in Spanish words ("un millón doscientos mil cuatro"), up to the billions.
std::string extensoEspanhol(long long n) {
    // Needed because none of the three groups below would add a word for zero.
    if (n == 0) return "cero";
    std::string r;
    // Puts a space between the groups but none before the first one.
    auto junta = [&](const std::string& s) { r += (r.empty() || s.empty() ? "" : " ") + s; };
    // Expects an amount of zero or more. 2001100 splits into 2 millions, 1 thousand and 100, which
    // reads "dos millones mil cien".
    long long milhoes = n / 1000000, milhares = (n / 1000) % 1000, resto = n % 1000;
    if (milhoes > 0) {
        // One million takes the singular. Larger counts call the function again, since they can
        // exceed 999: 1500 millions become "mil quinientos millones".
        if (milhoes == 1) junta("un millón");
        else junta(extensoEspanhol(milhoes) + " millones");
    }
    // A single thousand is just "mil", without a number in front.
    if (milhares > 0) junta(milhares == 1 ? "mil" : centenasEspanhol(int(milhares)) + " mil");
    if (resto > 0) junta(centenasEspanhol(int(resto)));
    return r;
}

} // namespace

// Routines that can refuse a call make their checks and raise the error before their first update,
// so a refused call has changed nothing itself. Keep that order when adding a check.
void installPackagesEDocEventos(sqlite::Session& s) {
    // The session's user as the packages' audit columns see it (the database user here).
    s.addRoutine(routine("KALDO.PKG_KALDO.SET_USUARIO", {{"P_USUARIO", ParamDir::In}}, false,
                         [](RoutineCall&) { return Value(); }));

    // The cancellation of an NF-e and of its outgoing invoice: with `reimprime_nota` 1 only
    // the printed form is spoiled (the note goes back to typing and prints again); otherwise
    // the invoice and its titles are cancelled. A second call for a cancelled note only
    // keeps its justification.
    s.addRoutine(routine(
        "KALDO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE",
        {{"P_ID_NOTA_FISCAL", ParamDir::In},
         {"P_REIMPRIME_NOTA", ParamDir::In, true, Value(0)},
         {"P_JUSTIFICATIVA", ParamDir::In, true, Value()},
         {"P_DATA_CANCELAMENTO", ParamDir::In, true, Value()},
         {"P_MOTIVO_CANCELAMENTO", ParamDir::In, true, Value()},
         {"P_ID_RECEPCAO_FISICA", ParamDir::In, true, Value()},
         {"P_SEQUENCIA_PEDIDO_DESTINO", ParamDir::In, true, Value()}},
        false, [](RoutineCall& c) {
            Value id = c.arg(0);
            // The query is there for the existence test; the current status is not used in what
            // follows.
            auto nf = select(c, "SELECT SITUACAO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", params({{"id", id}}));
            if (nf.rows.empty()) sqlite::raiseApplicationError(-20111, "Nota fiscal " + texto(id) + " não encontrada.");
            // Trimmed before it is measured, so spaces at either end do not help to reach 15
            // characters. The minimum applies to a reprint as well, and the trimmed text is what
            // gets stored.
            std::string just = rtl::trim(texto(c.arg(2)));
            if (rtl::length(just) < 15)
                sqlite::raiseApplicationError(-20112, "A justificativa do cancelamento deve ter ao menos 15 caracteres.");
            // Without a date from the caller, the session's own current date is used.
            Value data = c.arg(3).isNull() ? Value(c.session.sysdate()) : c.arg(3);
            // 'D' is the status GERAR_NFE gives a new note. This branch returns before the check
            // for settled titles, and it leaves the titles and the cancellation date alone,
            // because the sale itself stands.
            if (data::valueAsInteger(c.arg(1)) == 1) {
                exec(c.session, "UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'D', JUSTIFICATIVA_CANCELAMENTO = :j "
                        "WHERE ID_NOTA_FISCAL = :id",
                     {{"id", id}, {"j", Value(just)}});
                exec(c.session, "UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = :id", {{"id", id}});
                return Value();
            }
            // A single settled title on any invoice linked to the note is enough to refuse. This
            // must run before the updates, which would mark that title as cancelled too.
            auto baixados = select(c,
                                   "SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_MAT.NOTA_SAIDA NS "
                                   "ON NS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA WHERE NS.ID_NOTA_FISCAL = :id "
                                   "AND T.DATA_BAIXA IS NOT NULL",
                                   params({{"id", id}}));
            // COUNT returns a row even when no title matches, so the first row can be read
            // directly.
            if (numero(baixados.rows[0][0]) > 0)
                sqlite::raiseApplicationError(-20113, "A nota fiscal possui título a receber baixado. Cancele a baixa "
                                                      "do título antes de cancelar a nota.");
            // NVL keeps the date and user of the first cancellation, while the justification is
            // replaced at each call. The status is not set here: the last update makes it 'C' when
            // the company's UTILIZA_NFE is not 1, and a company without parameters counts as 0.
            // For the others this routine leaves the status as it was.
            exec(c.session, "UPDATE KALDO_NFE.NOTA_FISCAL SET JUSTIFICATIVA_CANCELAMENTO = :j, "
                    "DATA_CANCELAMENTO = NVL(DATA_CANCELAMENTO, :d), USUARIO_CANCELAMENTO = NVL(USUARIO_CANCELAMENTO, USER) "
                    "WHERE ID_NOTA_FISCAL = :id",
                 {{"id", id}, {"j", Value(just)}, {"d", data}});
            // Titles are reached through the invoice, as they carry its sequence and not the id of
            // the NF-e.
            exec(c.session, "UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA IN "
                    "(SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :id)",
                 {{"id", id}});
            exec(c.session, "UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = :id", {{"id", id}});
            // A note that never went to the authority is cancelled here and now.
            exec(c.session, "UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = :id AND "
                    "NVL((SELECT MAX(P.UTILIZA_NFE) FROM KALDO_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = "
                    "KALDO_NFE.NOTA_FISCAL.CODIGO_EMPRESA), 0) <> 1",
                 {{"id", id}});
            return Value();
        }));

    // The cancellation (type 'C') or denial ('G') of a CT-e: its receivable titles cancelled.
    s.addRoutine(routine("KALDO_FIS.PKG_CTE.CANCELAR_CTE",
                         {{"P_ID_CTE", ParamDir::In}, {"P_DATA_CANCELAMENTO", ParamDir::In}, {"P_TIPO", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             Value id = c.arg(0);
                             // Without this test an unknown id would pass in silence, since the
                             // updates would match no row.
                             if (select(c, "SELECT 1 FROM KALDO_FIS.CTE WHERE ID_CTE = :id", params({{"id", id}})).rows.empty())
                                 sqlite::raiseApplicationError(-20121, "CT-e " + texto(id) + " não encontrado.");
                             Value data = c.arg(1);
                             // The date may arrive as text and is converted here so that a real
                             // date is stored. Null is left alone, because the UPDATE replaces it
                             // with the current time.
                             if (!data.isNull() && data.type() == data::ValueType::String)
                                 data = Value(rtl::strToDateTime(texto(data)));
                             // Unlike in CANCELAR_NFE, a second call overwrites the date and the
                             // user.
                             exec(c.session, "UPDATE KALDO_FIS.CTE SET DATA_CANCELAMENTO = NVL(:d, SYSDATE), "
                                     "USUARIO_CANCELAMENTO = USER WHERE ID_CTE = :id",
                                  {{"id", id}, {"d", data}});
                             // A CT-e is tied to its titles by a link table, so each title listed
                             // there for this id is cancelled.
                             exec(c.session, "UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO = 'C' WHERE SEQUENCIAL_TITULO_RECEBER IN "
                                     "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :id)",
                                  {{"id", id}});
                             return Value();
                         }));

    // Supplier Pay, the credit-analysis service behind the package: each call needs the
    // order's transaction; the cancellation stamps the note.
    auto transacao = [](RoutineCall& c) {
        // MAX gives one row even for an unknown note, with nulls in it. The null transaction then
        // leads to the refusal below, so an unknown note and an order without a transaction get
        // the same error.
        auto r = select(c,
                        "SELECT MAX(P.SUPPLIER_CODIGO_TRANSACAO), MAX(NF.NUMERO_DOCUMENTO) FROM KALDO_NFE.NOTA_FISCAL NF "
                        "JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL "
                        "JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO WHERE NF.ID_NOTA_FISCAL = :id",
                        params({{"id", c.arg(0)}}));
        if (r.rows.empty() || r.rows[0][0].isNull())
            sqlite::raiseApplicationError(-20141, "Supplier Pay: a nota " + texto(r.rows.empty() ? Value() : r.rows[0][1]) +
                                                      " não possui transação de crédito pré-autorizada.");
    };
    // The three routines share one body: they check the transaction and change no data.
    // `transacao` is captured by value because the stored lambda is called after this function has
    // returned, when a reference to the local would be dangling.
    for (const char* nome : {"KALDO_VEN.PKG_SUPPLIER_PAY.REVALIDARPREAUTORIZACAO", "KALDO_VEN.PKG_SUPPLIER_PAY.ENVIARFATURAMENTO",
                             "KALDO_VEN.PKG_SUPPLIER_PAY.SOLICITARBOLETOS"})
        s.addRoutine(routine(nome, {{"P_ID_NOTA_FISCAL", ParamDir::In}}, false, [transacao](RoutineCall& c) {
            transacao(c);
            return Value();
        }));
    s.addRoutine(routine("KALDO_VEN.PKG_SUPPLIER_PAY.CANCELARFATURAMENTO", {{"P_ID_NOTA_FISCAL", ParamDir::In}}, false,
                         [transacao](RoutineCall& c) {
                             transacao(c);
                             // Reached only when the transaction check did not raise. Each call
                             // writes the current time again.
                             exec(c.session, "UPDATE KALDO_NFE.NOTA_FISCAL SET SUPPLIER_PAY_DATA_CANCELADA = SYSDATE "
                                     "WHERE ID_NOTA_FISCAL = :id",
                                  {{"id", c.arg(0)}});
                             return Value();
                         }));

    // The purchase entry note of each freight letter of a CT-e that has none yet.
    s.addRoutine(routine(
        "KALDO_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE", {{"P_ID_CTE", ParamDir::In}}, false, [](RoutineCall& c) {
            // The NOT EXISTS makes a repeated call harmless: letters that already have an entry
            // note are left out, and a CT-e with nothing pending inserts nothing.
            auto cartas = select(c,
                                 "SELECT CF.SEQUENCIAL_CARTA_FRETE, CF.TOTAL_SUBCONTRATACAO, C.CODIGO_EMPRESA, C.NUMERO_DOCUMENTO "
                                 "FROM KALDO_FIS.CTE_CARTA_FRETE CF JOIN KALDO_FIS.CTE C ON C.ID_CTE = CF.ID_CTE "
                                 "WHERE CF.ID_CTE = :id AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA NE "
                                 "WHERE NE.SEQUENCIAL_CARTA_FRETE = CF.SEQUENCIAL_CARTA_FRETE)",
                                 params({{"id", c.arg(0)}}));
            // The note takes the CT-e's document number and the letter's subcontracting total. Two
            // letters of one CT-e thus share the number and are told apart by
            // SEQUENCIAL_CARTA_FRETE, the column the query above tests.
            for (const auto& r : cartas.rows)
                exec(c.session,
                     "INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, DATA_EMISSAO, "
                     "CODIGO_EMPRESA, ESPECIE, DATA_ENTRADA, VALOR_TOTAL, SITUACAO, SEQUENCIAL_CARTA_FRETE) "
                     "VALUES (KALDO_MAT.SQ_NOTA_ENTRADA.NEXTVAL, :num, TRUNC(SYSDATE), :e, 'CF', TRUNC(SYSDATE), :v, 'D', "
                     ":cf)",
                     {{"num", r[3]}, {"e", r[2]}, {"v", r[1]}, {"cf", r[0]}});
            return Value();
        }));

    // Functions the layouts of the print forms read.
    s.addRoutine(routine("KALDO_MAT.COMPOSICAO_VIRTUAL", {{"P_CODIGO_MATERIAL", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(0); }));
    s.addRoutine(routine("KALDO.EXTENSO_ESPANHOL", {{"P_VALOR", ParamDir::In}, {"P_CODIGO_INDICE", ParamDir::In, true, Value()}},
                         true, [](RoutineCall& c) {
                             // Rounding comes before the split, so 9.999 becomes 10.00 and not 9
                             // with 100 cents. A null amount reads "CERO".
                             double v = std::round(numero(c.arg(0)) * 100) / 100;
                             long long inteiro = (long long)std::floor(v);
                             // Rounded rather than cut, because the fraction of a double can fall
                             // just under the cent and would lose one.
                             int cent = int(std::llround((v - double(inteiro)) * 100));
                             // 1234.50 gives "MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100". Whole
                             // amounts get no "CON" part, and cents below ten have no leading
                             // zero, as in "5/100".
                             return Value(rtl::upperAccents(extensoEspanhol(inteiro)) +
                                          (cent > 0 ? " CON " + std::to_string(cent) + "/100" : std::string()));
                         }));
    s.addRoutine(routine("KALDO_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE",
                         {{"P_ID_RELACIONAMENTO_RETENCAO_IVA", ParamDir::In}}, true, [](RoutineCall& c) {
                             // Returns the number of the withholding receipt for this
                             // relationship, taken from the first row if there are several, or
                             // null if there is none.
                             auto r = select(c,
                                             "SELECT NUMERO_COMPROVANTE_RETENCAO FROM KALDO_FIS.COMPROVANTE_RETENCAO_IVA "
                                             "WHERE ID_RELACIONAMENTO_RETENCAO_IVA = :id",
                                             params({{"id", c.arg(0)}}));
                             return r.rows.empty() ? Value() : r.rows[0][0];
                         }));
}

} // namespace standin
