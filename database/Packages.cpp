// Packages of the KALDO schema, written in C++ and registered on each session.
#include <cctype>
#include <initializer_list>
#include <utility>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/rtl/CpfCnpj.h"

namespace standin {

// Defined in other translation units and matched by the linker on name and parameter types, so a
// changed parameter there needs the same change here. checkLogon hands the user's id back through
// its last argument, which SYS.LOGON reads only when the check returns true.
bool checkLogon(sqlite::Session& s, const std::string& name, const std::string& password, long long& uid);
bool checkRolePassword(sqlite::Session& s, const std::string& password);
bool roleHasPassword(sqlite::Session& s);
// Each of these adds one group of routines to the session it is given. A new group needs a
// declaration here and a call at the end of installPackages; without the call its routines are
// never registered.
void installPackagesFaturamento(sqlite::Session& s);
void installPackagesNotaFaturada(sqlite::Session& s);
void installPackagesEDoc(sqlite::Session& s);
void installPackagesPDV(sqlite::Session& s);
void installPackagesDocumentos(sqlite::Session& s);
void installPackagesCTeMDFe(sqlite::Session& s);
void installPackagesNotaSaida(sqlite::Session& s);
void installPackagesEDocEventos(sqlite::Session& s);
void installPackagesRomaneio(sqlite::Session& s);
void installPackagesGeraNota(sqlite::Session& s);
void installPackagesEntrada(sqlite::Session& s);
void installPackagesItemBem(sqlite::Session& s);
void installPackagesPagar(sqlite::Session& s);
void installPackagesPedido(sqlite::Session& s);
void installPackagesPrecoItem(sqlite::Session& s);
void installPackagesRoteirizacao(sqlite::Session& s);
void installPackagesFrete(sqlite::Session& s);
void installPackagesReceber(sqlite::Session& s);
void installPackagesDevolucao(sqlite::Session& s);
void installPackagesDevolucaoInstrucao(sqlite::Session& s);
void installPackagesEntradaDetalhe(sqlite::Session& s);
void installPackagesConferencia(sqlite::Session& s);
void installPackagesLinhaDigitavel(sqlite::Session& s);

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Blank text must return early: with no character to keep, both searches give npos and the substr
// below would throw. Past this test the second search always finds something.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Values of another type become an empty text rather than being converted, so a number passed as a
// user name reaches SYS.LOGON as empty and is refused there.
std::string text(const Value& v) { return v.type() == data::ValueType::String ? v.string() : ""; }

// Code of an "ORA-nnnnn: " line, or -1.
int oraCode(const std::string& line, size_t& textStart) {
    // Needs the prefix, five digits and at least one character after them. On -1 textStart is left
    // unset, so callers must look at the code before they use it.
    if (line.size() < 10 || line.compare(0, 4, "ORA-") != 0) return -1;
    for (size_t i = 4; i < 9; ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
    textStart = line.compare(9, 2, ": ") == 0 ? 11 : 9;
    return std::stoi(line.substr(4, 5));
}

// Splits at line feeds and drops the carriage return of a Windows line end, so "a\r\nb" gives "a"
// and "b". Empty lines are kept, and an empty text gives one empty line, never an empty list.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    // Less-or-equal lets a text that ends in a line feed yield its last empty line. The loop still
    // ends, because without a further line feed i moves to size + 1.
    while (i <= s.size()) {
        size_t e = s.find('\n', i);
        if (e == std::string::npos) e = s.size();
        std::string l = s.substr(i, e - i);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
        i = e + 1;
    }
    return out;
}

// Text without the stack lines (ORA-06512).
std::string withoutStack(const std::string& s) {
    std::string out;
    for (auto& l : lines(s)) {
        size_t t;
        if (oraCode(trim(l), t) == 6512) continue;
        if (!out.empty()) out += "\n";
        out += l;
    }
    return trim(out);
}

// A null permission flag reads as 0, so nothing is forbidden by a flag that holds no value.
Value number(const Value& v) { return v.isNull() ? Value(0) : v; }

} // namespace

std::string applicationMessage(const std::string& errorText) {
    auto ls = lines(errorText);
    for (size_t i = 0; i < ls.size(); ++i) {
        std::string l = trim(ls[i]);
        size_t t;
        int code = oraCode(l, t);
        if (code < 20000 || code > 20999) continue;
        std::string msg = l.substr(t);
        // a re-raised error repeats its code: "ORA-20001: ORA-20001: text"
        for (;;) {
            // Each round strips one more prefix: "ORA-20001: ORA-20001: text" lost its first code
            // above and loses the second here. A nested code outside the user range stops the loop
            // and stays in the message.
            size_t t2;
            int c2 = oraCode(msg, t2);
            if (c2 < 20000 || c2 > 20999) break;
            msg = msg.substr(t2);
        }
        // the message may go on over the next lines, up to the next error line
        for (size_t j = i + 1; j < ls.size(); ++j) {
            // Any ORA code ends the message, stack lines included, so the call stack never reaches
            // the user. Continuation lines are added untrimmed to keep their layout.
            size_t t3;
            if (oraCode(trim(ls[j]), t3) >= 0) break;
            msg += "\n" + ls[j];
        }
        return trim(msg);
    }
    return "";
}

// All three flags are written on each call, so none is left over from the window opened before.
// The key names must stay equal to those the GET_NO_ routines build, or the routines would read a
// key nobody sets.
void setPermissions(sqlite::Session& s, bool noInsert, bool noUpdate, bool noDelete) {
    s.set("PKG_KALDO.NO_INSERT", Value(noInsert ? 1 : 0));
    s.set("PKG_KALDO.NO_UPDATE", Value(noUpdate ? 1 : 0));
    s.set("PKG_KALDO.NO_DELETE", Value(noDelete ? 1 : 0));
}

// Registers each routine under its full schema name. Handlers read arguments by position, so the
// order of a parameter list and the c.arg indexes must change together. The flag after the list is
// true for routines that return a result and false for procedures, whose handlers return an empty
// Value. What must last between calls is kept in session variables.
void installPackages(sqlite::Session& s) {
    // Current company of the session.
    s.addRoutine(routine("KALDO.PKG_KALDO.SET_EMPRESA", {{"P_CODIGO_EMPRESA", ParamDir::In}}, false,
                  [](RoutineCall& c) {
                      c.session.set("PKG_KALDO.EMPRESA", c.arg(0));
                      return Value();
                  }));
    s.addRoutine(routine("KALDO.PKG_KALDO.GET_EMPRESA", {}, true,
                  [](RoutineCall& c) { return c.session.get("PKG_KALDO.EMPRESA"); }));
    // Permissions of the session's user on the window being opened: 1 forbids.
    for (const char* what : {"INSERT", "UPDATE", "DELETE"}) {
        // Built per turn and copied into the handler, which runs long after this loop's variables
        // are gone; a capture by reference would dangle.
        std::string key = std::string("PKG_KALDO.NO_") + what;
        s.addRoutine(routine(std::string("KALDO.PKG_KALDO.GET_NO_") + what, {}, true,
                      [key](RoutineCall& c) { return number(c.session.get(key)); }));
    }
    // The session's language settings: the driver already speaks the Brazilian formats.
    s.addRoutine(routine("KALDO.SET_NLS_PARAMETERS", {}, false,
                  [](RoutineCall& c) {
                      c.session.set("NLS_PARAMETERS", Value(1));
                      return Value();
                  }));
    // User messages of database errors.
    s.addRoutine(routine("KALDO.PKG_ERRO.MENSAGEM_ERRO", {{"P_MENSAGEM", ParamDir::In}}, true,
                  [](RoutineCall& c) {
                      // A user message wins over everything else in the text. Without one the
                      // whole error is shown, less its stack lines, so the user still sees
                      // something. MENSAGEM_PKG has no such fallback and returns an empty text.
                      std::string t = text(c.arg(0));
                      std::string m = applicationMessage(t);
                      return Value(m.empty() ? withoutStack(t) : m);
                  }));
    s.addRoutine(routine("KALDO.PKG_ERRO.MENSAGEM_PKG", {{"P_MENSAGEM", ParamDir::In}}, true,
                  [](RoutineCall& c) { return Value(applicationMessage(text(c.arg(0)))); }));

    // "N" for a CNPJ that no company may be registered with: wrong check digits (letters
    // allowed in its first twelve characters) or one character repeated throughout.
    s.addRoutine(routine("KALDO_MAT.CNPJ", {{"P_CNPJ", ParamDir::In}}, true,
                         [](RoutineCall& c) { return Value(rtl::isRegistrableCnpj(text(c.arg(0))) ? "S" : "N"); }));

    // Digits of a text (CNPJ and registration comparisons); null when there are none.
    s.addRoutine(routine("KALDO.SO_NUMERO", {{"P_TEXTO", ParamDir::In}}, true, [](RoutineCall& c) {
        // Integers are written out first, so a number and its text compare alike; values of other
        // types count as having no digits. "12.345-6" gives "123456".
        std::string in = c.arg(0).type() == data::ValueType::String ? c.arg(0).string()
                         : c.arg(0).type() == data::ValueType::Integer ? std::to_string(c.arg(0).integer())
                                                                        : "";
        std::string out;
        for (char ch : in)
            if (std::isdigit(static_cast<unsigned char>(ch))) out += ch;
        // Null rather than an empty text, in line with Oracle, where an empty string is null.
        return out.empty() ? Value() : Value(out);
    }));
    // Description of a fleet vehicle; null when there is no such vehicle.
    s.addRoutine(routine("KALDO_FRO.DESCRICAO_EQUIPAMENTO", {{"P_CODIGO_EQUIPAMENTO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             data::Params p;
                             p["c"].value = c.arg(0);
                             data::ResultSet r;
                             c.session.execute("SELECT DESCRICAO FROM KALDO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :c", p,
                                               &r);
                             // A vehicle whose description is null gives the same result as a
                             // missing vehicle.
                             return r.rows.empty() ? Value() : r.rows[0][0];
                         }));

    // Logon of a second session and the KALDO_USER role.
    s.addRoutine(routine("SYS.LOGON", {{"USER_NAME", ParamDir::In}, {"PASSWORD", ParamDir::In}}, false,
                  [](RoutineCall& c) {
                      long long uid = 0;
                      std::string user = text(c.arg(0));
                      // An empty name is refused before the check runs. Both refusals raise the
                      // same error, and the session takes the new user only after a successful
                      // check, so a failed logon leaves its identity as it was.
                      if (user.empty() || !checkLogon(c.session, user, text(c.arg(1)), uid))
                          throw data::DatabaseError("ORA-01017", "invalid username/password; logon denied");
                      c.session.setUser(user, uid);
                      return Value();
                  }));
    s.addRoutine(routine("SYS.SET_ROLE", {{"ROLE", ParamDir::In}, {"PASSWORD", ParamDir::In}}, false,
                  [](RoutineCall& c) {
                      std::string role = text(c.arg(0));
                      // Role names are compared in upper case, as Oracle treats unquoted names, so
                      // "kaldo_user" is accepted.
                      for (auto& ch : role) ch = char(std::toupper(static_cast<unsigned char>(ch)));
                      if (role != "KALDO_USER")
                          throw data::DatabaseError("ORA-01919", "role '" + role + "' does not exist");
                      if (!checkRolePassword(c.session, text(c.arg(1))))
                          throw data::DatabaseError("ORA-01979", "missing or invalid password for role 'KALDO_USER'");
                      // Reached only when role and password have both passed; a refused request
                      // throws before it and leaves the flag untouched.
                      c.session.set("ROLE.KALDO_USER", Value(1));
                      return Value();
                  }));
    s.addRoutine(routine("SYS.ROLE_HAS_PASSWORD", {}, true,
                         [](RoutineCall& c) { return Value((long long)(roleHasPassword(c.session) ? 1 : 0)); }));
    // State registration as printed: the stand-in keeps no per-state masks, the number goes as given.
    s.addRoutine(routine("KALDO.FORMATA_RG_INSCRICAO",
                         {{"P_INSCRICAO", ParamDir::In}, {"P_TIPO_PESSOA", ParamDir::In}, {"P_UF", ParamDir::In}}, true,
                         [](RoutineCall& c) { return c.arg(0); }));
    // Export contract of an invoice: the stand-in has no production contracts.
    s.addRoutine(routine("KALDO_PCP.NUMERO_CONTRATO", {{"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(); }));
    // Fiscal values of an entry invoice: the stand-in keeps them on the invoice itself.
    for (auto [name, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"KALDO_MAT.F_NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"},
             {"KALDO_MAT.NATUREZA_DEVOLUCAO", "CODIGO_NATUREZA_OPERACAO"},
             {"KALDO_MAT.F_ALIQUOTA_ICMS", "ALIQUOTA_ICMS"},
             {"KALDO_MAT.F_BASE_ICMS", "BASE_ICMS"},
             {"KALDO_MAT.F_VALOR_ICMS", "VALOR_ICMS"},
             {"KALDO_MAT.F_VALOR_IPI", "VALOR_IPI"},
             {"KALDO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR", "BASE_ICMS_SUBSTITUICAO"},
             {"KALDO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR", "VALOR_ICMS_SUBSTITUICAO"}}) {
        // The column name comes from the fixed table above, since an identifier cannot be bound;
        // the invoice itself goes in as :s. The text is built once at registration and copied into
        // the handler.
        std::string sql = std::string("SELECT ") + column +
                          " FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s";
        s.addRoutine(routine(name, {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, true, [sql](RoutineCall& c) {
            data::Params p;
            p["s"].value = c.arg(0);
            data::ResultSet r;
            c.session.execute(sql, p, &r);
            return r.rows.empty() ? Value() : r.rows[0][0];
        }));
    }
    // Fiscal values of an outgoing invoice: the stand-in sums its tax lines (tax type 1 ICMS,
    // 2 IPI, 3 ICMS substitution); the nature of operation is that of its first ICMS line.
    for (auto [name, expr] : std::initializer_list<std::pair<const char*, const char*>>{
             {"KALDO_VEN.CODIGO_NATUREZA", "MIN(CASE WHEN CODIGO_TIPO_IMPOSTO = 1 THEN CODIGO_NATUREZA_OPERACAO END)"},
             {"KALDO_FIS.ALIQUOTA_ICMS", "NVL(MAX(CASE WHEN CODIGO_TIPO_IMPOSTO = 1 THEN ALIQUOTA END), 0)"},
             {"KALDO_FIS.BASE_ICMS", "NVL(SUM(CASE WHEN CODIGO_TIPO_IMPOSTO = 1 THEN BASE_CALCULO END), 0)"},
             {"KALDO_FIS.VALOR_ICMS", "NVL(SUM(CASE WHEN CODIGO_TIPO_IMPOSTO = 1 THEN IMPOSTO_DEBITADO END), 0)"},
             {"KALDO_FIS.BASE_ICMS_SUBSTITUICAO", "NVL(SUM(CASE WHEN CODIGO_TIPO_IMPOSTO = 3 THEN BASE_CALCULO END), 0)"},
             {"KALDO_FIS.VALOR_ICMS_SUBSTITUICAO",
              "NVL(SUM(CASE WHEN CODIGO_TIPO_IMPOSTO = 3 THEN IMPOSTO_DEBITADO END), 0)"},
             {"KALDO_FIS.VALOR_IPI", "NVL(SUM(CASE WHEN CODIGO_TIPO_IMPOSTO = 2 THEN IMPOSTO_DEBITADO END), 0)"},
             {"KALDO_VEN.DESCRICAO_NATUREZA",
              "(SELECT MIN(N.DESCRICAO) FROM KALDO_MAT.NATUREZA_OPERACAO N WHERE TO_CHAR(N.CODIGO_NATUREZA_OPERACAO) = "
              "(SELECT MIN(T.CODIGO_NATUREZA_OPERACAO) FROM KALDO_FIS.TRIBUTACAO_SAIDA T"
              " WHERE T.SEQUENCIAL_NOTA_SAIDA = :s AND T.CODIGO_TIPO_IMPOSTO = 1))"}}) {
        // The CASE leaves null for lines of another tax, which the aggregates skip: ICMS bases of
        // 100 and 50 beside an IPI base of 80 give BASE_ICMS 150. Where several ICMS lines differ,
        // MIN takes the lowest nature code and MAX the highest rate.
        std::string sql = std::string("SELECT ") + expr +
                          " FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s";
        s.addRoutine(routine(name, {{"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, true, [sql](RoutineCall& c) {
            data::Params p;
            p["s"].value = c.arg(0);
            data::ResultSet r;
            c.session.execute(sql, p, &r);
            // An aggregate over no tax lines still gives one row, so the NVL values come out as 0
            // and the nature code as null. DESCRICAO_NATUREZA has no outer aggregate: it gives one
            // equal row per tax line, of which the first is read, and no row without lines.
            return r.rows.empty() ? Value() : r.rows[0][0];
        }));
    }
    // The groups all register on this same session.
    installPackagesFaturamento(s);
    installPackagesNotaFaturada(s);
    installPackagesEDoc(s);
    installPackagesPDV(s);
    installPackagesDocumentos(s);
    installPackagesCTeMDFe(s);
    installPackagesNotaSaida(s);
    installPackagesEDocEventos(s);
    installPackagesRomaneio(s);
    installPackagesGeraNota(s);
    installPackagesEntrada(s);
    installPackagesItemBem(s);
    installPackagesPagar(s);
    installPackagesPedido(s);
    installPackagesPrecoItem(s);
    installPackagesRoteirizacao(s);
    installPackagesFrete(s);
    installPackagesDevolucao(s);
    installPackagesReceber(s);
    installPackagesDevolucaoInstrucao(s);
    installPackagesEntradaDetalhe(s);
    installPackagesConferencia(s);
    installPackagesLinhaDigitavel(s);
}

} // namespace standin
