#include "platform/plsql/Runtime.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace plsql {
namespace {

using data::DatabaseError;
using data::Value;
using data::ValueType;

[[noreturn]] void valueError(const std::string& detail) {
    throw DatabaseError("ORA-06502", "PL/SQL: numeric or value error" + (detail.empty() ? "" : ": " + detail));
}

bool isNumeric(const Value& v) { return v.type() == ValueType::Integer || v.type() == ValueType::Float; }

double asDouble(const Value& v) {
    switch (v.type()) {
    case ValueType::Integer: return double(v.integer());
    case ValueType::Float: return v.floating();
    case ValueType::DateTime: return v.dateTime().value;
    default: return 0;
    }
}

bool isTrue(const Value& v) { return isNumeric(v) && asDouble(v) != 0; }

Value boolean(std::optional<bool> b) { return b ? Value(*b ? 1 : 0) : Value(); }
std::optional<bool> tri(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return isTrue(v);
}

Value nullIfEmpty(Value v) {
    if (v.type() == ValueType::String && v.string().empty()) return Value();
    return v;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

size_t charLength(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool likeMatch(const std::u32string& s, const std::u32string& p, std::optional<char32_t> esc) {
    // tokens of the pattern: literal char, '_' any one, '%' any run
    struct Tok { int kind; char32_t c; };   // 0 literal, 1 one, 2 run
    std::vector<Tok> pt;
    for (size_t i = 0; i < p.size(); ++i) {
        if (esc && p[i] == *esc) {
            if (i + 1 >= p.size()) throw DatabaseError("ORA-01424", "missing or illegal character following the escape character");
            pt.push_back({0, p[++i]});
        } else if (p[i] == U'%') {
            pt.push_back({2, 0});
        } else if (p[i] == U'_') {
            pt.push_back({1, 0});
        } else {
            pt.push_back({0, p[i]});
        }
    }
    std::vector<char> row(s.size() + 1, 0), next(s.size() + 1, 0);
    row[0] = 1;
    for (const Tok& t : pt) {
        std::fill(next.begin(), next.end(), 0);
        if (t.kind == 2) {
            char any = 0;
            for (size_t j = 0; j <= s.size(); ++j) {
                any = any || row[j];
                next[j] = any;
            }
        } else {
            for (size_t j = 0; j < s.size(); ++j)
                if (row[j] && (t.kind == 1 || s[j] == t.c)) next[j + 1] = 1;
        }
        row.swap(next);
    }
    return row[s.size()] != 0;
}

// Rounds half away from zero to `scale` decimals, on the value's 15 significant digits
// (so 2.345 rounds to 2.35 as the decimal number it stands for).
double roundTo(double d, int scale) {
    if (!std::isfinite(d) || d == 0) return d;
    const std::string buf = rtl::cNumberText(std::fabs(d), 'e', 14);
    std::string digits(1, buf[0]);
    digits.append(buf, 2, 14);
    int exp = std::atoi(buf.c_str() + buf.find('e') + 1);
    int keep = exp + 1 + scale;
    if (keep >= 15) return d;
    if (keep < 0) return 0.0;
    long long v = 0;
    for (int i = 0; i < keep; ++i) v = v * 10 + (digits[i] - '0');
    if (digits[keep] >= '5') ++v;
    double r = scale >= 0 ? double(v) / std::pow(10.0, scale) : double(v) * std::pow(10.0, -scale);
    return d < 0 ? -r : r;
}

// A binary result kept to 15 significant digits, as decimal arithmetic would give it
// (0.1 + 0.2 = 0.3).
double decimal15(double d) {
    if (!std::isfinite(d) || d == 0) return d;
    return rtl::cNumber(rtl::cNumberText(d, 'g', 15));
}

std::string formatNumber(double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string((long long)d);
    std::string s = rtl::cNumberText(d, 'g', 15);
    if (s.find('e') != std::string::npos && std::isfinite(d)) {   // no exponent, as Oracle shows it
        int exp = int(std::floor(std::log10(std::fabs(d))));
        s = rtl::cNumberText(decimal15(d), 'f', std::max(0, 14 - exp));
        if (s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
        }
    }
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);           // Oracle shows .5, not 0.5
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

// Text to number, Oracle style: blanks around allowed, '.' as the decimal point.
std::optional<Value> parseNumber(const std::string& in) {
    size_t b = in.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    size_t e = in.find_last_not_of(" \t\r\n");
    std::string s = in.substr(b, e - b + 1);
    const char* c = s.c_str();
    char* end = nullptr;
    bool plainInt = s.find_first_of(".eE") == std::string::npos;
    if (plainInt) {
        errno = 0;
        long long v = std::strtoll(c, &end, 10);
        if (*end == 0 && errno == 0 && end != c) return Value(v);
    }
    if (s.find_first_of("xXpP") != std::string::npos || s.find("inf") != std::string::npos ||
        s.find("INF") != std::string::npos || s.find("nan") != std::string::npos || s.find("NAN") != std::string::npos)
        return std::nullopt;
    std::size_t used = 0;
    double d = rtl::cNumber(s, &used);
    if (used != s.size() || used == 0) return std::nullopt;
    return Value(d);
}

struct Record {
    const std::vector<data::Column>* columns = nullptr;
    const std::vector<Value>* row = nullptr;
};

enum class Flow { Normal, Exit };

class Runner {
public:
    Runner(const Program& p, data::Params& binds, Host& host) : prog_(p), binds_(binds), host_(host) {
        vars_.resize(p.slotTypes.size());
        recs_.resize(p.slotTypes.size());
    }

    void run() {
        for (const auto& name : prog_.procedures)
            if (!host_.hasRoutine(name))
                throw DatabaseError("ORA-06550", "PLS-00201: identifier '" + name + "' must be declared", prog_.text);
        execBlock(prog_.block);
    }

private:
    const Program& prog_;
    data::Params& binds_;
    Host& host_;
    std::vector<Value> vars_;
    std::vector<Record> recs_;
    std::optional<long long> rowcount_;
    std::vector<DatabaseError> errors_;    // exceptions being handled, innermost last

    // ---- conversions ----
    Value runScalar(const std::string& sql, Value arg) {
        data::Params p;
        p["V"].value = std::move(arg);
        data::ResultSet rs;
        host_.execute(sql, p, &rs);
        if (rs.rows.empty() || rs.rows[0].empty()) return Value();
        return nullIfEmpty(rs.rows[0][0]);
    }

    Value toNumber(const Value& v) {
        switch (v.type()) {
        case ValueType::Null:
        case ValueType::Integer:
        case ValueType::Float: return v;
        case ValueType::String: {
            auto n = parseNumber(v.string());
            if (!n) valueError("character to number conversion error");
            return *n;
        }
        default: valueError("conversion to number");
        }
    }

    Value toText(const Value& v) {
        switch (v.type()) {
        case ValueType::Null: return v;
        case ValueType::String: return nullIfEmpty(v);
        case ValueType::Integer: return Value(std::to_string(v.integer()));
        case ValueType::Float: return Value(formatNumber(v.floating()));
        case ValueType::DateTime: return runScalar("SELECT TO_CHAR(TO_DATE(:V)) FROM DUAL", v);
        case ValueType::Blob: {
            static const char* hex = "0123456789ABCDEF";
            std::string s;
            for (auto b : v.blob()) { s += hex[b >> 4]; s += hex[b & 15]; }
            return nullIfEmpty(Value(s));
        }
        }
        return Value();
    }

    Value toDate(const Value& v) {
        switch (v.type()) {
        case ValueType::Null:
        case ValueType::DateTime: return v;
        case ValueType::Integer:
        case ValueType::Float: return Value(rtl::DateTime(asDouble(v)));
        case ValueType::String: {
            Value d = runScalar("SELECT TO_DATE(:V) FROM DUAL", v);
            if (d.type() == ValueType::String) valueError("character to date conversion error");
            return toDate(d);
        }
        default: valueError("conversion to date");
        }
    }

    Value convert(const VarType& t, Value v) {
        v = nullIfEmpty(std::move(v));
        if (v.isNull()) {
            if (t.notNull) valueError("");
            return v;
        }
        switch (t.kind) {
        case VarType::Any: return v;
        case VarType::Number: {
            Value n = toNumber(v);
            if (t.scale >= 0 || t.precision > 0) {
                double d = asDouble(n);
                if (t.scale >= 0 && n.type() == ValueType::Float) {
                    d = roundTo(d, t.scale);
                    n = Value(d);
                }
                if (t.precision > 0 && std::fabs(d) >= std::pow(10.0, t.precision - std::max(t.scale, 0)))
                    valueError("number precision too large");
            }
            return n;
        }
        case VarType::Integer: {
            Value n = toNumber(v);
            if (n.type() == ValueType::Float) {
                double d = roundTo(n.floating(), 0);
                if (!(std::fabs(d) < 9.2e18)) valueError("number precision too large");
                n = Value((long long)d);
            }
            if (t.precision > 0 && t.precision < 19 && std::fabs(double(n.integer())) >= std::pow(10.0, t.precision))
                valueError("number precision too large");
            return n;
        }
        case VarType::Varchar: {
            Value s = toText(v);
            if (t.length > 0 && !s.isNull() && charLength(s.string()) > size_t(t.length))
                valueError("character string buffer too small");
            return s;
        }
        case VarType::Date: return toDate(v);
        case VarType::Boolean:
            if (v.type() != ValueType::Integer) valueError("conversion to BOOLEAN");
            return Value(v.integer() != 0 ? 1 : 0);
        }
        return v;
    }

    // ---- binds and targets ----
    data::Param& bind(const std::string& name) {
        auto it = binds_.find(name);
        if (it == binds_.end()) throw DatabaseError("ORA-01008", "not all variables bound", prog_.text);
        return it->second;
    }

    void assign(const Target& t, Value v) {
        if (t.kind == Target::Var) {
            vars_[t.slot] = convert(prog_.slotTypes[t.slot], std::move(v));
        } else if (t.kind == Target::Bind) {
            bind(t.name).value = nullIfEmpty(std::move(v));
        }
    }

    data::Params params(const SqlTemplate& t) {
        data::Params p;
        for (const auto& b : t.blockBinds) {
            data::Param q = bind(b);
            q.dir = data::ParamDir::In;
            p[b] = std::move(q);
        }
        for (const auto& r : t.refs) {
            Value v;
            switch (r.kind) {
            case SqlRef::Var: v = vars_[r.slot]; break;
            case SqlRef::Field: v = field(r.slot, r.field); break;
            case SqlRef::SqlCode: v = sqlCode(); break;
            case SqlRef::SqlErrm: v = sqlErrm(); break;
            case SqlRef::RowCount: v = rowcount_ ? Value(*rowcount_) : Value(); break;
            case SqlRef::Found: v = rowcount_ ? Value(*rowcount_ > 0 ? 1 : 0) : Value(); break;
            case SqlRef::NotFound: v = rowcount_ ? Value(*rowcount_ == 0 ? 1 : 0) : Value(); break;
            }
            p[r.bindName].value = std::move(v);
        }
        return p;
    }

    Value field(int slot, const std::string& name) {
        const Record& r = recs_[slot];
        if (!r.columns) throw DatabaseError("ORA-01001", "invalid cursor", prog_.text);
        for (size_t i = 0; i < r.columns->size(); ++i)
            if (sameName((*r.columns)[i].name, name)) return i < r.row->size() ? (*r.row)[i] : Value();
        throw DatabaseError("ORA-06550", "PLS-00302: component '" + name + "' must be declared", prog_.text);
    }

    Value sqlCode() const {
        if (errors_.empty()) return Value(0);
        int n = errors_.back().number();
        return Value(n == 1403 ? 100 : -n);
    }
    Value sqlErrm() const {
        if (errors_.empty()) return Value("ORA-0000: normal, successful completion");
        return Value(std::string(errors_.back().what()));
    }

    // ---- expressions ----
    std::optional<int> compare(const Value& a, const Value& b) {
        if (a.isNull() || b.isNull()) return std::nullopt;
        // GCC 12 at -O3 reads an unbounded length into the memcmp of two byte vectors compared
        // here (a known false positive of that compiler).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
        auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif
        if (a.type() == ValueType::DateTime || b.type() == ValueType::DateTime) {
            Value x = toDate(a), y = toDate(b);
            return cmp(x.dateTime().value, y.dateTime().value);
        }
        if (isNumeric(a) || isNumeric(b)) {
            Value x = toNumber(a), y = toNumber(b);
            if (x.type() == ValueType::Integer && y.type() == ValueType::Integer) return cmp(x.integer(), y.integer());
            return cmp(asDouble(x), asDouble(y));
        }
        if (a.type() == ValueType::String && b.type() == ValueType::String) return cmp(a.string().compare(b.string()), 0);
        if (a.type() == ValueType::Blob && b.type() == ValueType::Blob) return cmp(a.blob(), b.blob());
        valueError("inconsistent datatypes in comparison");
    }

    Value arith(Expr::Kind k, const Value& a, const Value& b) {
        if (a.isNull() || b.isNull()) return Value();
        bool da = a.type() == ValueType::DateTime, db = b.type() == ValueType::DateTime;
        if (da || db) {
            if (k == Expr::Add && da != db) return Value(rtl::DateTime(asDouble(da ? a : toNumber(a)) + asDouble(da ? toNumber(b) : b)));
            if (k == Expr::Sub && da && db) return Value(a.dateTime().value - b.dateTime().value);
            if (k == Expr::Sub && da) return Value(rtl::DateTime(a.dateTime().value - asDouble(toNumber(b))));
            valueError("invalid date arithmetic");
        }
        Value x = toNumber(a), y = toNumber(b);
        if (x.type() == ValueType::Integer && y.type() == ValueType::Integer) {
            long long i = x.integer(), j = y.integer(), r = 0;
            switch (k) {
            case Expr::Add: if (!__builtin_add_overflow(i, j, &r)) return Value(r); break;
            case Expr::Sub: if (!__builtin_sub_overflow(i, j, &r)) return Value(r); break;
            case Expr::Mul: if (!__builtin_mul_overflow(i, j, &r)) return Value(r); break;
            case Expr::Div:
                if (j == 0) throw DatabaseError("ORA-01476", "divisor is equal to zero");
                if (!(i == std::numeric_limits<long long>::min() && j == -1) && i % j == 0) return Value(i / j);
                break;
            default: break;
            }
        }
        double i = asDouble(x), j = asDouble(y);
        switch (k) {
        case Expr::Add: return Value(decimal15(i + j));
        case Expr::Sub: return Value(decimal15(i - j));
        case Expr::Mul: return Value(decimal15(i * j));
        default:
            if (j == 0) throw DatabaseError("ORA-01476", "divisor is equal to zero");
            return Value(decimal15(i / j));
        }
    }

    Value selectDual(const SqlTemplate& t) {
        data::Params p = params(t);
        data::ResultSet rs;
        host_.execute(t.sql, p, &rs);
        if (rs.rows.empty() || rs.rows[0].empty()) return Value();
        return nullIfEmpty(rs.rows[0][0]);
    }

    Value callRoutine(const Expr& e) {
        std::vector<RoutineArg> args(e.args.size());
        for (size_t i = 0; i < e.args.size(); ++i) {
            args[i].name = e.argNames[i];
            args[i].value = eval(*e.args[i]);
            args[i].dir = e.argTargets[i].kind == Target::None ? data::ParamDir::In : data::ParamDir::InOut;
        }
        std::vector<Value> passed;
        for (const auto& a : args) passed.push_back(a.value);
        Value r = host_.callRoutine(e.name, args);
        for (size_t i = 0; i < args.size(); ++i)
            if (e.argTargets[i].kind != Target::None && !(args[i].value == passed[i])) assign(e.argTargets[i], args[i].value);
        return nullIfEmpty(std::move(r));
    }

    Value eval(const Expr& e) {
        switch (e.kind) {
        case Expr::Literal: return e.value;
        case Expr::Var: return vars_[e.slot];
        case Expr::Bind: return nullIfEmpty(bind(e.name).value);
        case Expr::Field: return field(e.slot, e.name);
        case Expr::SqlCode: return sqlCode();
        case Expr::SqlErrm: return sqlErrm();
        case Expr::SqlAttr:
            if (e.name == "ROWCOUNT") return rowcount_ ? Value(*rowcount_) : Value();
            if (e.name == "FOUND") return rowcount_ ? Value(*rowcount_ > 0 ? 1 : 0) : Value();
            if (e.name == "NOTFOUND") return rowcount_ ? Value(*rowcount_ == 0 ? 1 : 0) : Value();
            return Value(0);
        case Expr::Neg: {
            Value v = eval(*e.args[0]);
            if (v.isNull()) return v;
            return arith(Expr::Sub, Value(0), v);
        }
        case Expr::Not: {
            auto b = tri(eval(*e.args[0]));
            return b ? Value(*b ? 0 : 1) : Value();
        }
        case Expr::And: {
            auto a = tri(eval(*e.args[0]));
            if (a && !*a) return Value(0);
            auto b = tri(eval(*e.args[1]));
            if (b && !*b) return Value(0);
            return a && b ? Value(1) : Value();
        }
        case Expr::Or: {
            auto a = tri(eval(*e.args[0]));
            if (a && *a) return Value(1);
            auto b = tri(eval(*e.args[1]));
            if (b && *b) return Value(1);
            return a && b ? Value(0) : Value();
        }
        case Expr::Add:
        case Expr::Sub:
        case Expr::Mul:
        case Expr::Div: {
            Value a = eval(*e.args[0]);
            Value b = eval(*e.args[1]);
            return arith(e.kind, a, b);
        }
        case Expr::Concat: {
            Value a = toText(eval(*e.args[0]));
            Value b = toText(eval(*e.args[1]));
            std::string s = (a.isNull() ? "" : a.string()) + (b.isNull() ? "" : b.string());
            return nullIfEmpty(Value(std::move(s)));
        }
        case Expr::Eq:
        case Expr::Ne:
        case Expr::Lt:
        case Expr::Le:
        case Expr::Gt:
        case Expr::Ge: {
            Value a = eval(*e.args[0]);
            Value b = eval(*e.args[1]);
            auto c = compare(a, b);
            if (!c) return Value();
            bool r = e.kind == Expr::Eq   ? *c == 0
                     : e.kind == Expr::Ne ? *c != 0
                     : e.kind == Expr::Lt ? *c < 0
                     : e.kind == Expr::Le ? *c <= 0
                     : e.kind == Expr::Gt ? *c > 0
                                          : *c >= 0;
            return Value(r ? 1 : 0);
        }
        case Expr::IsNull: return Value(eval(*e.args[0]).isNull() ? 1 : 0);
        case Expr::IsNotNull: return Value(eval(*e.args[0]).isNull() ? 0 : 1);
        case Expr::Like: {
            Value s = toText(eval(*e.args[0]));
            Value p = toText(eval(*e.args[1]));
            std::optional<char32_t> esc;
            if (e.args.size() > 2) {
                Value x = toText(eval(*e.args[2]));
                if (x.isNull()) return Value();
                auto u = decode(x.string());
                if (u.size() != 1) throw DatabaseError("ORA-01425", "escape character must be character string of length 1");
                esc = u[0];
            }
            if (s.isNull() || p.isNull()) return Value();
            bool m = likeMatch(decode(s.string()), decode(p.string()), esc);
            return Value(m != e.negated ? 1 : 0);
        }
        case Expr::Between: {
            Value v = eval(*e.args[0]);
            Value lo = eval(*e.args[1]);
            Value hi = eval(*e.args[2]);
            auto a = compare(v, lo), b = compare(v, hi);
            std::optional<bool> ra = a ? std::optional<bool>(*a >= 0) : std::nullopt;
            std::optional<bool> rb = b ? std::optional<bool>(*b <= 0) : std::nullopt;
            std::optional<bool> r;
            if ((ra && !*ra) || (rb && !*rb)) r = false;
            else if (ra && rb) r = true;
            if (r && e.negated) r = !*r;
            return boolean(r);
        }
        case Expr::In: {
            Value v = eval(*e.args[0]);
            bool unknown = false;
            bool found = false;
            for (size_t i = 1; i < e.args.size() && !found; ++i) {
                auto c = compare(v, eval(*e.args[i]));
                if (!c) unknown = true;
                else if (*c == 0) found = true;
            }
            std::optional<bool> r;
            if (found) r = true;
            else if (!unknown) r = false;
            if (r && e.negated) r = !*r;
            return boolean(r);
        }
        case Expr::Nvl: {
            Value a = eval(*e.args[0]);
            return a.isNull() ? eval(*e.args[1]) : a;
        }
        case Expr::Call:
            if (host_.hasRoutine(e.name)) return callRoutine(e);
            return selectDual(e.sql);
        case Expr::Name:
            if (host_.hasRoutine(e.name)) return callRoutine(e);
            return selectDual(e.sql);
        case Expr::Sql: return selectDual(e.sql);
        }
        return Value();
    }

    // ---- statements ----
    void assignRow(const std::vector<Target>& into, const data::ResultSet& rs, const std::vector<Value>* row) {
        if (rs.columns.size() > into.size() || (row && row->size() > into.size()))
            throw DatabaseError("ORA-00913", "too many values", prog_.text);
        size_t n = row ? row->size() : rs.columns.size();
        if (n < into.size() && !(row == nullptr && rs.columns.empty()))
            throw DatabaseError("ORA-00947", "not enough values", prog_.text);
        for (size_t i = 0; i < into.size(); ++i) assign(into[i], row && i < row->size() ? (*row)[i] : Value());
    }

    Flow exec(const StmtList& list) {
        for (const auto& s : list)
            if (exec(*s) == Flow::Exit) return Flow::Exit;
        return Flow::Normal;
    }

    long long bound(const Expr& e) {
        Value v = toNumber(eval(e));
        if (v.isNull()) valueError("FOR loop bound is null");
        if (v.type() == ValueType::Float) return (long long)roundTo(v.floating(), 0);
        return v.integer();
    }

    Flow exec(const Stmt& s) {
        switch (s.kind) {
        case Stmt::Assign: assign(s.target, eval(*s.expr)); break;
        case Stmt::If:
            for (size_t i = 0; i < s.conds.size(); ++i)
                if (isTrue(eval(*s.conds[i]))) return exec(s.branches[i]);
            if (s.branches.size() > s.conds.size()) return exec(s.branches.back());
            break;
        case Stmt::Loop:
            while (exec(s.body) != Flow::Exit) {}
            break;
        case Stmt::While:
            while (isTrue(eval(*s.expr)))
                if (exec(s.body) == Flow::Exit) break;
            break;
        case Stmt::ForRange: {
            long long lo = bound(*s.expr), hi = bound(*s.expr2);
            for (long long i = s.reverse ? hi : lo; s.reverse ? i >= lo : i <= hi; s.reverse ? --i : ++i) {
                vars_[s.target.slot] = Value(i);
                if (exec(s.body) == Flow::Exit) break;
            }
            vars_[s.target.slot] = Value();
            break;
        }
        case Stmt::ForQuery: {
            data::Params p = params(s.sql);
            data::ResultSet rs;
            host_.execute(s.sql.sql, p, &rs);
            Record saved = recs_[s.target.slot];
            for (const auto& row : rs.rows) {
                recs_[s.target.slot] = Record{&rs.columns, &row};
                if (exec(s.body) == Flow::Exit) break;
            }
            recs_[s.target.slot] = saved;
            break;
        }
        case Stmt::Exit:
            if (!s.expr || isTrue(eval(*s.expr))) return Flow::Exit;
            break;
        case Stmt::Sql: {
            data::Params p = params(s.sql);
            if (!s.returning) {
                rowcount_ = host_.execute(s.sql.sql, p, nullptr);
                break;
            }
            data::ResultSet rs;
            host_.execute(s.sql.sql, p, &rs);
            rowcount_ = (long long)rs.rows.size();
            if (rs.rows.size() > 1)
                throw DatabaseError("ORA-01422", "exact fetch returns more than requested number of rows", s.sql.sql);
            assignRow(s.into, rs, rs.rows.empty() ? nullptr : &rs.rows[0]);
            break;
        }
        case Stmt::SelectInto: {
            data::Params p = params(s.sql);
            data::ResultSet rs;
            host_.execute(s.sql.sql, p, &rs);
            if (rs.rows.empty()) {
                rowcount_ = 0;
                throw DatabaseError("ORA-01403", "no data found", s.sql.sql);
            }
            if (rs.rows.size() > 1) {
                rowcount_ = 2;
                throw DatabaseError("ORA-01422", "exact fetch returns more than requested number of rows", s.sql.sql);
            }
            assignRow(s.into, rs, &rs.rows[0]);
            rowcount_ = 1;
            break;
        }
        case Stmt::Call: callRoutine(*s.call); break;
        case Stmt::Commit: host_.commit(); break;
        case Stmt::Rollback: host_.rollback(); break;
        case Stmt::Null: break;
        case Stmt::Raise:
            if (s.code == 0) throw DatabaseError(errors_.back());
            throw predefinedError(s.code);
        case Stmt::RaiseAppError: {
            Value c = toNumber(eval(*s.expr));
            Value m = toText(eval(*s.expr2));
            long long code = c.isNull() ? 0 : c.type() == ValueType::Integer ? c.integer() : (long long)c.floating();
            if (code < -20999 || code > -20000)
                throw DatabaseError("ORA-21000", "error number argument to raise_application_error of " +
                                                     std::to_string(code) + " is out of range");
            char buf[16];
            std::snprintf(buf, sizeof buf, "ORA-%05lld", -code);
            throw DatabaseError(buf, m.isNull() ? std::string() : m.string());
        }
        case Stmt::Nested: return execBlock(*s.block);
        }
        return Flow::Normal;
    }

    static DatabaseError predefinedError(int code) {
        switch (code) {
        case 1403: return DatabaseError("ORA-01403", "no data found");
        case 1: return DatabaseError("ORA-00001", "unique constraint violated");
        case 1422: return DatabaseError("ORA-01422", "exact fetch returns more than requested number of rows");
        case 1476: return DatabaseError("ORA-01476", "divisor is equal to zero");
        case 1722: return DatabaseError("ORA-01722", "invalid number");
        default: return DatabaseError("ORA-06502", "PL/SQL: numeric or value error");
        }
    }

    Flow execBlock(const Block& b) {
        for (const auto& d : b.decls) {
            Value v = d.init ? eval(*d.init) : Value();
            vars_[d.slot] = convert(prog_.slotTypes[d.slot], std::move(v));
        }
        if (b.handlers.empty()) return exec(b.body);
        std::optional<DatabaseError> caught;
        const Handler* handler = nullptr;
        try {
            return exec(b.body);
        } catch (const DatabaseError& e) {
            for (const auto& h : b.handlers) {
                if (h.others || std::find(h.codes.begin(), h.codes.end(), e.number()) != h.codes.end()) {
                    handler = &h;
                    break;
                }
            }
            if (!handler) throw;
            caught.emplace(e);
        }
        errors_.push_back(*caught);
        struct Pop {
            std::vector<DatabaseError>& v;
            ~Pop() { v.pop_back(); }
        } pop{errors_};
        return exec(handler->body);
    }
};

} // namespace

void execute(const Program& program, data::Params& binds, Host& host) {
    Runner(program, binds, host).run();
}

} // namespace plsql
