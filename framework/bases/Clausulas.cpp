/*
 * Decides whether a typed criterion may run and rewrites query texts line by line. A criterion
 * passes a scan of its raw characters, then the tokenizer and nesting, then a walk of the
 * resulting tree against the list's fields, where whatever is not listed is refused. Sorting cuts
 * the text at its last ORDER BY marker and appends a fresh clause, so the next sort finds the
 * marker again. Refusals come back as text, except in ConfereCampo, which throws.
 */
#include "framework/bases/Clausulas.h"

#include <algorithm>

#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/dialect/Tree.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Grid.h"

namespace bases {

namespace {

// What a criterion may hold besides fields, literals and parameters.
const char* const kPalavrasCriterio[] = {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IN", "IS", "NULL", "ESCAPE", "SYSDATE"};
// These names pass only when a parenthesised group follows directly; see confereNivel.
const char* const kFuncoesCriterio[] = {"UPPER", "LOWER", "TRIM", "LTRIM", "RTRIM", "SUBSTR", "LENGTH", "NVL",
                                        "COALESCE", "TRUNC", "ROUND", "ABS", "TO_DATE", "TO_CHAR", "TO_NUMBER"};
// The comma is listed because argument lists and IN lists reach the check as plain tokens of their
// group.
const char* const kOperadoresCriterio[] = {"=", "<>", "<", ">", "<=", ">=", "+", "-", "*", "/", "||", ","};

template <size_t N> bool umDe(const char* const (&lista)[N], const std::string& s) {
    return std::any_of(std::begin(lista), std::end(lista), [&](const char* x) { return s == x; });
}

// A comment, a statement separator or a database link outside literals and quoted names.
std::string marcaProibida(const std::string& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\'' || c == '"') {
            // A doubled apostrophe does not end a literal: in 'D''A' the first find gives 2,
            // position 3 is another apostrophe, so the search resumes at 4 and ends at 5.
            size_t f = t.find(c, i + 1);
            while (c == '\'' && f != std::string::npos && f + 1 < t.size() && t[f + 1] == '\'') f = t.find(c, f + 2);
            if (f == std::string::npos) return {};   // the tokenizer reports it
            i = f;
        } else if (t.compare(i, 2, "--") == 0 || t.compare(i, 2, "/*") == 0) {
            return "comentário";
        } else if (c == ';' || c == '@') {
            return std::string("\"") + c + "\"";
        }
    }
    return {};
}

// Checks one nesting level and recurses into groups; the first refusal found ends the whole walk,
// and an empty result accepts.
std::string confereNivel(const std::vector<dialect::Node>& nivel, const std::vector<std::string>& campos) {
    // A quoted name must match in exact case, a plain one in any case: for the field Nome, NOME
    // passes but "NOME" in quotes does not.
    auto campo = [&](const std::string& nome, bool aspas) {
        return std::any_of(campos.begin(), campos.end(),
                           [&](const std::string& c) { return aspas ? c == nome : rtl::sameText(c, nome); });
    };
    for (size_t i = 0; i < nivel.size(); ++i) {
        const dialect::Node& n = nivel[i];
        switch (n.type) {
        case dialect::T::String:
        case dialect::T::Number:
        case dialect::T::Bind: break;
        case dialect::T::Group:
            if (std::string r = confereNivel(n.kids, campos); !r.empty()) return r;
            break;
        case dialect::T::QIdent:
            if (!campo(n.parts.empty() ? std::string() : n.parts.front(), true))
                return n.orig + " não é um campo da lista";
            break;
        case dialect::T::Ident:
            if (campo(n.orig, false) || umDe(kPalavrasCriterio, n.text)) break;
            // Looks one token ahead on the same level: UPPER(NOME) passes, UPPER = 1 is refused
            // unless the list has a field of that name.
            if (umDe(kFuncoesCriterio, n.text) && i + 1 < nivel.size() && nivel[i + 1].type == dialect::T::Group) break;
            return "\"" + n.orig + "\" não é um campo da lista";
        case dialect::T::Op:
            if (umDe(kOperadoresCriterio, n.text)) break;
            return "\"" + n.orig + "\" não é um operador do critério";
        // Node types not handled above are refused, so a new kind of token stays out until it gets
        // its own case.
        default: return "\"" + n.orig + "\" não é permitido no critério";
        }
    }
    return {};
}

} // namespace

std::string CriterioRecusado(const std::string& criterio, const std::vector<std::string>& campos) {
    if (std::string m = marcaProibida(criterio); !m.empty()) return "O critério não pode conter " + m + ".";
    std::vector<dialect::Node> nivel;
    // An unclosed quote, which marcaProibida lets through with an empty result, is turned into a
    // message here.
    try {
        std::vector<dialect::Node> t = dialect::tokenize(criterio);
        size_t i = 0;
        nivel = dialect::nest(t, i, false, criterio);
    } catch (const std::exception&) {
        return "O critério tem aspas ou parênteses sem par.";
    }
    // confereNivel returns a fragment without a full stop; this completes it, as in: No critério,
    // "SALDO" não é um campo da lista.
    std::string r = confereNivel(nivel, campos);
    return r.empty() ? r : "No critério, " + r + ".";
}

// Three choices share LIKE, so the caller has to tell them apart when it places the wildcards.
std::string OperadorPesquisa(const std::string& operador) {
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") return "LIKE";
    for (const char* op : {"=", "<", "<=", ">", ">=", "<>"})
        if (operador == op) return op;
    return {};
}

// The comparison is case-sensitive, which suits a name that Aspas later puts in quotes.
void ConfereCampo(const data::Dataset& q, const std::string& campo) {
    const std::vector<std::string> campos = q.fieldNames();
    if (std::find(campos.begin(), campos.end(), campo) == campos.end())
        throw rtl::Exception("Selecione um campo da lista para a pesquisa!");
}

// For example, A"B becomes "A""B".
std::string Aspas(const std::string& nome) {
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

int UltimaLinhaCom(const data::Strings& sql, const std::string& marca) {
    for (int i = sql.count() - 1; i >= 0; --i)
        if (sql[i].find(marca) != std::string::npos) return i;
    return -1;
}

bool ContemTexto(const data::Strings& sql, const std::string& texto) {
    return sql.text().find(texto) != std::string::npos;
}

void OrdenaPorCampo(data::Query& q, const std::string& campo, bool marcaWhereSempre, const std::string& direcao) {
    ui::BusyCursor espera;
    bool temWhere = ContemTexto(q.sql, MarcaWhere);
    std::vector<std::string> linhas = q.sql.lines();
    int o = UltimaLinhaCom(q.sql, MarcaOrderBy);
    bool cortou = o > 0;
    if (cortou) linhas.resize(size_t(o));
    if (marcaWhereSempre ? !cortou : !temWhere) linhas.push_back(MarcaWhere);
    linhas.push_back(MarcaOrderBy);
    std::string ordem = "ORDER BY " + Aspas(campo);
    if (!direcao.empty()) ordem += " " + direcao;
    linhas.push_back(ordem);
    // The text is built in a copy and assigned only after the query is closed.
    q.close();
    q.sql = linhas;
    q.open();
}

data::Query* QueryDaGrade(const ui::GridView* view) {
    if (!view) return nullptr;
    return dynamic_cast<data::Query*>(view->dataSet());
}

Permissoes LePermissoes() {
    data::Query q;
    q.sql = {"SELECT NVL(kaldo.pkg_kaldo.get_NO_INSERT,0) NO_INSERT, NVL(kaldo.pkg_kaldo.get_NO_UPDATE,0) NO_UPDATE, "
             "NVL(kaldo.pkg_kaldo.get_NO_DELETE,0) NO_DELETE from DUAL"};
    q.open();
    // Only the value 1 forbids; null and other values count as allowed.
    auto um = [&](const char* c) {
        data::Field& f = q.fieldByName(c);
        return !f.isNull() && f.asString() == "1";
    };
    // The values fill the struct by position, so their order must follow its fields: insert,
    // update, delete.
    Permissoes p{um("NO_INSERT"), um("NO_UPDATE"), um("NO_DELETE")};
    q.close();
    return p;
}

} // namespace bases
