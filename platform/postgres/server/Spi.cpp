// The package routines inside the server: the C++ routines of the stand-in registered on a
// dialect::Session whose SQL runs through SPI, in the caller's transaction (its uncommitted
// rows, its session tables, its locks). Each statement runs in a subtransaction, so that a
// failed one undoes only itself; a server error there becomes a C++ data::DatabaseError,
// and a C++ exception leaving a routine becomes a server error at the boundary, after the
// routine's C++ objects are gone.
//
// The server's functions:
//   <schema>."<PKG.NAME>"("any", ...)   a package function inside SQL, row by row
//   brenvo.call(name, values)           a routine called from the workstation (OUT values back)
//   brenvo.routines()                   what the module has, for the workstation's sessions
//   brenvo.install_routines()           creates the SQL functions of the package functions
//   brenvo.get_var / brenvo.set_var     package state of the session
// The module is built with hidden symbols: what the server calls is exported.
#define PGDLLEXPORT __attribute__((visibility("default")))
extern "C" {
#include "postgres.h"

#include "access/relation.h"
#include "access/xact.h"
#include "catalog/pg_class.h"
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "funcapi.h"
#include "miscadmin.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/params.h"
#include "nodes/supportnodes.h"
#include "optimizer/clauses.h"
#include "optimizer/optimizer.h"
#include "optimizer/planmain.h"
#include "parser/analyze.h"
#include "parser/parse_coerce.h"
#include "rewrite/rewriteHandler.h"
#include "rewrite/rewriteManip.h"
#include "storage/bufmgr.h"
#include "tcop/tcopprot.h"
#include "utils/catcache.h"
#include "utils/syscache.h"
#include "parser/parse_param.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/numeric.h"
#include "utils/plancache.h"
#include "utils/resowner.h"
#include "utils/timestamp.h"
#include "utils/tuplestore.h"
}

#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/dialect/Oracle.h"
#include "platform/dialect/Session.h"
#include "platform/plsql/Interpreter.h"
#include "platform/postgres/Common.h"
#include "platform/postgres/Internal.h"
#include "platform/postgres/Wire.h"
#include "platform/postgres/server/Module.h"
#include "platform/postgres/server/Routines.h"

namespace postgres::server {

using namespace postgres::detail;
using data::Value;
using data::ValueType;

namespace {

struct CiLess {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            int x = std::toupper(static_cast<unsigned char>(a[i])), y = std::toupper(static_cast<unsigned char>(b[i]));
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

constexpr double kServerEpoch = 36526;   // 2000-01-01 as a day number
constexpr double kUsecPerDay = 86400.0 * 1e6;

double daysOf(Timestamp t) { return kServerEpoch + double(t) / kUsecPerDay; }

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- values <-> datums ---------------------------------------------------------------

Value valueOfDatum(Datum d, Oid t, int32 typmod) {
    switch (t) {
    case INT2OID: return Value((long long)DatumGetInt16(d));
    case INT4OID: return Value((long long)DatumGetInt32(d));
    case INT8OID: return Value((long long)DatumGetInt64(d));
    case OIDOID: return Value((long long)DatumGetObjectId(d));
    case BOOLOID: return Value((long long)(DatumGetBool(d) ? 1 : 0));
    case FLOAT4OID: return Value(double(DatumGetFloat4(d)));
    case FLOAT8OID: return Value(DatumGetFloat8(d));
    case NUMERICOID: {
        char* s = DatumGetCString(DirectFunctionCall1(numeric_out, d));
        Value v = valueOfText(s, int(std::strlen(s)), kNumeric, columnValueType(kNumeric, typmod, nullptr));
        pfree(s);
        return v;
    }
    case TEXTOID:
    case VARCHAROID:
    case BPCHAROID: {
        text* x = DatumGetTextPP(d);
        size_t n = VARSIZE_ANY_EXHDR(x);
        if (n == 0) return Value();   // '' is NULL
        return Value(std::string(VARDATA_ANY(x), n));
    }
    case UNKNOWNOID:
    case CSTRINGOID: {
        const char* s = DatumGetCString(d);
        if (!*s) return Value();
        return Value(std::string(s));
    }
    case TIMESTAMPOID: return Value(rtl::DateTime(daysOf(DatumGetTimestamp(d))));
    case TIMESTAMPTZOID:
        return Value(rtl::DateTime(daysOf(DatumGetTimestamp(DirectFunctionCall1(timestamptz_timestamp, d)))));
    case DATEOID: return Value(rtl::DateTime(daysOf(DatumGetTimestamp(DirectFunctionCall1(date_timestamp, d)))));
    case BYTEAOID: {
        bytea* b = DatumGetByteaPP(d);
        const auto* p = reinterpret_cast<const std::uint8_t*>(VARDATA_ANY(b));
        return Value(data::Blob(p, p + VARSIZE_ANY_EXHDR(b)));
    }
    default: {
        Oid out;
        bool varlena;
        getTypeOutputInfo(t, &out, &varlena);
        char* s = OidOutputFunctionCall(out, d);
        Value v = *s ? Value(std::string(s)) : Value();
        pfree(s);
        return v;
    }
    }
}

// The datum of a value for a server type, as Oracle converts it; false for NULL.
bool datumOf(const Value& v, Oid t, Datum& out) {
    bool binary = false;
    std::optional<std::string> text = paramText(v, t, binary);
    if (!text) return false;
    if (t == BYTEAOID || binary) {
        bytea* b = static_cast<bytea*>(palloc(VARHDRSZ + text->size()));
        SET_VARSIZE(b, VARHDRSZ + text->size());
        std::memcpy(VARDATA(b), text->data(), text->size());
        out = PointerGetDatum(b);
        return true;
    }
    if (t == TEXTOID || t == VARCHAROID || t == BPCHAROID) {
        out = PointerGetDatum(cstring_to_text_with_len(text->data(), int(text->size())));
        return true;
    }
    Oid in, ioparam;
    getTypeInputInfo(t == InvalidOid ? UNKNOWNOID : t, &in, &ioparam);
    out = OidInputFunctionCall(in, const_cast<char*>(text->c_str()), ioparam, -1);
    return true;
}

const char* serverTypeName(ValueType t) {
    switch (t) {
    case ValueType::Integer:
    case ValueType::Float: return "numeric";
    case ValueType::DateTime: return "timestamp";
    case ValueType::Blob: return "bytea";
    default: return "text";
    }
}

// ---- server errors <-> C++ -----------------------------------------------------------

// The outcome of a piece run under PG_TRY: kept behind a pointer, so that a longjmp does not
// lose what was written into it.
struct Outcome {
    std::exception_ptr cxx;
    ErrorData* error = nullptr;
};

data::DatabaseError errorOf(ErrorData* e, const std::string& stmt) {
    ErrorFields f;
    f.state = unpack_sql_state(e->sqlerrcode);
    f.message = e->message ? e->message : "";
    f.schema = e->schema_name ? e->schema_name : "";
    f.table = e->table_name ? e->table_name : "";
    f.column = e->column_name ? e->column_name : "";
    f.constraint = e->constraint_name ? e->constraint_name : "";
    return mapError(f, stmt);
}

// The plan setting of the routine running now: the caller's one is set aside (to the
// server's choice) when the routine runs its first statement, and given back when it returns.
struct PlanSetting {
    int nest = -1;   // the setting's nest level, once set aside
};
PlanSetting* gPlanSetting = nullptr;

void serverChoosesPlans() {
    if (!gPlanSetting || gPlanSetting->nest >= 0 || plan_cache_mode == PLAN_CACHE_MODE_AUTO) return;
    gPlanSetting->nest = NewGUCNestLevel();
    (void)set_config_option("plan_cache_mode", "auto", PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SAVE, true, 0, false);
}

// Runs `body` in a subtransaction: a server error rolls it back and is raised as a C++
// data::DatabaseError; a C++ exception rolls it back and goes on. `body` keeps no C++
// object with a destructor alive across the server calls that may fail.
template <class F>
void inSubtransaction(const std::string& stmt, F&& body) {
    serverChoosesPlans();
    Outcome outcome;
    Outcome* o = &outcome;
    MemoryContext oldcontext = CurrentMemoryContext;
    ResourceOwner oldowner = CurrentResourceOwner;
    BeginInternalSubTransaction(nullptr);
    MemoryContextSwitchTo(oldcontext);
    PG_TRY();
    {
        try {
            body();
        } catch (...) {
            o->cxx = std::current_exception();
        }
        if (o->cxx) RollbackAndReleaseCurrentSubTransaction();
        else ReleaseCurrentSubTransaction();
        MemoryContextSwitchTo(oldcontext);
        CurrentResourceOwner = oldowner;
    }
    PG_CATCH();
    {
        MemoryContextSwitchTo(oldcontext);
        o->error = CopyErrorData();
        FlushErrorState();
        RollbackAndReleaseCurrentSubTransaction();
        MemoryContextSwitchTo(oldcontext);
        CurrentResourceOwner = oldowner;
    }
    PG_END_TRY();
    if (outcome.cxx) std::rethrow_exception(outcome.cxx);
    if (outcome.error) {
        data::DatabaseError e = errorOf(outcome.error, stmt);
        FreeErrorData(outcome.error);
        throw e;
    }
}

// A name as the server quotes it ("a""b" for a"b).
std::string quotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char ch : name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

// The text with its binds $n numbered by `to` (quoted texts and names left alone).
std::string renumbered(const std::string& sql, const std::vector<int>& to) {
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        char ch = sql[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            size_t e = i + 1;
            while (e < sql.size() && std::isdigit(static_cast<unsigned char>(sql[e]))) ++e;
            out += "$" + std::to_string(to.at(size_t(std::stoi(sql.substr(i + 1, e - i - 1)) - 1)));
            i = e - 1;
            continue;
        }
        out += ch;
    }
    return out;
}

// ---- the session ----------------------------------------------------------------------

// Binds of a statement: their types as the server's parser found them (the hook below),
// kept for as long as the plan (a plan made again after DDL asks the hook again).
struct PlanParams {
    Oid* types = nullptr;
    int count = 0;
};

void setupParams(ParseState* ps, void* arg) {
    auto* p = static_cast<PlanParams*>(arg);
    setup_parse_variable_parameters(ps, &p->types, &p->count);
}

struct Plan {
    SPIPlanPtr plan = nullptr;    // null when it could not be prepared without its binds' types
    PlanParams* params = nullptr;
    bool typedOnly = false;   // its binds must take the values' own types
    // the pages of its tables when its plan was made (none yet: not run since it was prepared),
    // and its runs since
    std::vector<std::pair<Oid, BlockNumber>> tables;
    unsigned runs = 0;
};

// The statement prepared as the session keeps it: with the plan made once when its binds are
// no range.
SPIPlanPtr prepareKept(const Translation& tr, PlanParams* params) {
    SPIPrepareOptions o;
    std::memset(&o, 0, sizeof o);
    o.parserSetup = setupParams;
    o.parserSetupArg = params;
    o.parseMode = RAW_PARSE_DEFAULT;
    // a statement whose binds are no range runs with the plan made once, as the workstation's
    // do: a routine's key lookups are planned once per session, not for each of their first runs
    if (tr.rangePlaces.empty()) o.cursorOptions = CURSOR_OPT_GENERIC_PLAN;
    SPIPlanPtr plan = SPI_prepare_extended(tr.sql.c_str(), &o);
    if (plan) SPI_keepplan(plan);
    return plan;
}

// Pages of a table now; 0 when it is gone.
BlockNumber pagesOf(Oid table) {
    Relation r = try_relation_open(table, AccessShareLock);
    if (!r) return 0;
    BlockNumber n = RelationGetNumberOfBlocks(r);
    relation_close(r, AccessShareLock);
    return n;
}

// Notes the pages of the tables the statement reads or writes, as its plan is made now.
void notePages(Plan& p) {
    p.tables.clear();
    ListCell* s;
    foreach (s, SPI_plan_get_plan_sources(p.plan)) {
        ListCell* r;
        foreach (r, static_cast<CachedPlanSource*>(lfirst(s))->relationOids)
            if (get_rel_relkind(lfirst_oid(r)) == RELKIND_RELATION) p.tables.emplace_back(lfirst_oid(r), 0);
    }
    for (auto& t : p.tables) t.second = pagesOf(t.first);
    if (p.tables.empty()) p.tables.emplace_back(InvalidOid, 0);   // nothing to watch
}

// A table of the plan grew past twice its pages (and two more) since the plan was made: a
// table that was empty or small then (a new database's invoices and titles, filled by the day's
// billings) is read by an index now, not scanned whole at every run.
bool outgrown(const Plan& p) {
    for (const auto& [table, pages] : p.tables)
        if (table != InvalidOid && pagesOf(table) >= 2 * pages + 2) return true;
    return false;
}

class SpiSession : public dialect::Session, public plsql::Host {
public:
    SpiSession() { registerRoutines(*this); }

    // ---- dialect::Session ----
    void addRoutine(dialect::Routine r) override {
        r.name = dialect::upper(r.name);
        std::string key = r.name;
        routines_[key] = std::move(r);
        translations_.clear();
    }
    const dialect::Routine* findRoutine(const std::string& name) const override {
        auto it = routines_.find(name);
        if (it != routines_.end()) return &it->second;
        std::string r = resolve(dialect::upper(name));
        return r.empty() ? nullptr : &routines_.find(r)->second;
    }
    Value get(const std::string& key) const override {
        auto it = vars_.find(key);
        return it == vars_.end() ? Value() : it->second;
    }
    void set(const std::string& key, Value v) override {
        vars_[key] = std::move(v);
        ++changes_;
    }
    void setSysdate(Value fixed) override {
        if (fixed.isNull()) setSysdateDays(std::nullopt);
        else if (fixed.type() == ValueType::DateTime) setSysdateDays(fixed.dateTime().value);
        else if (fixed.type() == ValueType::Float) setSysdateDays(fixed.floating());
        else if (fixed.type() == ValueType::Integer) setSysdateDays(double(fixed.integer()));
        else throw data::DatabaseError("ORA-01858", "a non-numeric character was found where a numeric was expected");
    }
    rtl::DateTime sysdate() const override { return rtl::DateTime(sysdateDays()); }
    std::string user() const override { return sessionUser(); }
    void setUser(const std::string& name, long long uid) override {
        setSessionUser(dialect::upper(name), uid);
        ++changes_;
    }
    const std::vector<std::string>& sessionSetup() const override { return setup_; }
    long long execute(const std::string& sql, data::Params& params, data::ResultSet* out) override;
    std::string engineText(const std::string& sql) override { return translation(sql)->sql; }
    void* nativeHandle() const override { return nullptr; }

    // ---- plsql::Host ----
    bool hasRoutine(const std::string& name) const override { return findRoutine(name) != nullptr; }
    Value callRoutine(const std::string& name, std::vector<plsql::RoutineArg>& args) override {
        const dialect::Routine* r = findRoutine(name);
        if (!r) throw data::DatabaseError("ORA-06550", "PLS-00201: identifier '" + dialect::upper(name) + "' must be declared");
        return dialect::invoke(*r, *this, args);
    }
    // A routine cannot end the caller's transaction inside the server: its COMMIT is kept
    // and done by the workstation's session when the routine returns.
    void commit() override { commitRequested_ = true; }
    void rollback() override {
        throw data::DatabaseError("ORA-02089", "ROLLBACK is not allowed in a routine running in the server");
    }

    bool takeCommitRequest() { return std::exchange(commitRequested_, false); }
    // How often the routines changed the session's user or package state, and that state as
    // wire values: the user, its number, then each variable's name and value.
    unsigned long long stateChanges() const { return changes_; }
    std::string state() const {
        std::string out;
        postgres::wire::put(out, Value(sessionUser()));
        postgres::wire::put(out, Value(sessionUid()));
        for (const auto& [k, v] : vars_) {
            postgres::wire::put(out, Value(k));
            postgres::wire::put(out, v);
        }
        return out;
    }
    const std::map<std::string, dialect::Routine, CiLess>& routines() const { return routines_; }

    // Rows of a catalog query with text binds, as texts ("" for NULL).
    std::vector<std::vector<std::string>> catalog(const char* sql, const std::vector<std::string>& args) {
        std::vector<std::vector<std::string>> rows;
        auto* out = &rows;
        inSubtransaction(sql, [&] {
            std::vector<Oid> types(args.size(), TEXTOID);
            std::vector<Datum> values;
            for (const auto& a : args) values.push_back(PointerGetDatum(cstring_to_text_with_len(a.data(), int(a.size()))));
            int rc = SPI_execute_with_args(sql, int(args.size()), types.data(), values.data(), nullptr, true, 0);
            if (rc < 0) throw data::DatabaseError("ORA-00900", std::string("SPI: ") + SPI_result_code_string(rc), sql);
            for (uint64 i = 0; i < SPI_processed; ++i) {
                out->emplace_back();
                for (int k = 1; k <= SPI_tuptable->tupdesc->natts; ++k) {
                    char* v = SPI_getvalue(SPI_tuptable->vals[i], SPI_tuptable->tupdesc, k);
                    out->back().push_back(v ? v : "");
                }
            }
        });
        return rows;
    }

    // The query of a lookup routine as a SQL function beside its own, "NAME#lookup" with every
    // parameter typed, for the planner to read it inside the calling statement (its body is
    // checked as the sessions read it); false when the routine has none or it does not translate.
    bool installLookup(const dialect::Routine& routine, const std::string& schema, const std::string& name,
                                   const std::string& returns) {
        if (routine.lookup.empty() || routine.lookupKinds.size() != routine.params.size()) return false;
        for (const auto& p : routine.params)
            if (p.dir != data::ParamDir::In || !p.defaultValue.isNull()) return false;
        try {
            auto tr = translation(routine.lookup);
            if (tr->kind != StatementKind::Query || tr->hidden != 0) return false;
            std::vector<int> to;
            for (const auto& b : tr->binds) {
                size_t i = 0;
                while (i < routine.params.size() && dialect::upper(routine.params[i].name) != dialect::upper(b)) ++i;
                if (i == routine.params.size()) return false;
                to.push_back(int(i) + 1);
            }
            std::string args, body = "SELECT (" + renumbered(tr->sql, to) + " LIMIT 1)::" + returns;
            for (size_t i = 0; i < routine.lookupKinds.size(); ++i)
                args += std::string(i ? ", " : "") + serverTypeName(routine.lookupKinds[i]);
            const std::string quoted = quotedName(name + "#lookup");
            std::string dollar = "$lookup$";
            runRaw("SET LOCAL search_path = public, brenvo, pg_catalog", routine.name);
            runRaw("CREATE OR REPLACE FUNCTION " + schema + "." + quoted + "(" + args + ") RETURNS " + returns +
                       " LANGUAGE sql STABLE AS " + dollar + body + dollar,
                   routine.name);
            runRaw("SET LOCAL search_path = pg_catalog, pg_temp", routine.name);
            return true;
        } catch (const data::DatabaseError&) {
            runRaw("SET LOCAL search_path = pg_catalog, pg_temp", routine.name);
            return false;
        }
    }

    // A statement in the server's own SQL, without binds.
    void runRaw(const std::string& sql, const std::string& orig) {
        inSubtransaction(orig, [&] {
            int rc = SPI_execute(sql.c_str(), false, 0);
            if (rc < 0) throw data::DatabaseError("ORA-00900", std::string("SPI: ") + SPI_result_code_string(rc), orig);
        });
    }

private:
    std::string resolve(const std::string& name) const {
        std::string found, suffix = "." + name;
        for (const auto& [k, v] : routines_)
            if (k.size() > suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0) {
                if (!found.empty()) return "";
                found = k;
            }
        return found;
    }

    std::string columnType(const std::string& table, const std::string& column) {
        auto& cols = columnTypes_[table];
        if (cols.empty()) {
            auto dot = table.find('.');
            for (auto& row : catalog(kColumnTypesQuery, {lower(table.substr(0, dot)), lower(table.substr(dot + 1))}))
                cols[row[0]] = row[1];
            if (cols.empty()) cols[""] = "";
        }
        auto it = cols.find(dialect::upper(column));
        return it == cols.end() ? "" : it->second;
    }

    std::string sequence(const std::string& name) {
        auto rows = catalog("SELECT upper(schemaname) FROM pg_catalog.pg_sequences WHERE sequencename = $1", {lower(name)});
        return rows.size() == 1 ? rows[0][0] + "." + name : "";
    }

    bool isSessionTable(const std::string& name) {
        if (!sessionTablesLoaded_) {
            for (auto& row : catalog("SELECT upper(name) FROM brenvo.session_table", {})) sessionTables_.insert(row[0]);
            sessionTablesLoaded_ = true;
        }
        return sessionTables_.count(name) > 0;
    }

    std::shared_ptr<const Translation> translation(const std::string& sql) {
        auto it = translations_.find(sql);
        if (it != translations_.end()) return it->second;
        TranslateContext ctx;
        ctx.isRoutine = [this](const std::string& q) { return routines_.count(q) > 0; };
        ctx.resolveRoutine = [this](const std::string& q) { return resolve(q); };
        ctx.isSessionTable = [this](const std::string& t) { return isSessionTable(t); };
        ctx.resolveSequence = [this](const std::string& s) { return sequence(s); };
        ctx.columnType = [this](const std::string& t, const std::string& c) { return columnType(t, c); };
        auto t = std::make_shared<const Translation>(translate(sql, ctx));
        if (translations_.size() > 2000) translations_.clear();
        translations_[sql] = t;
        return t;
    }

    Plan& prepare(const Translation& tr, const std::string& orig, const data::Params& params, bool typed) {
        std::string key = (typed ? "T|" : "U|") + tr.sql;
        if (typed)
            for (const auto& b : tr.binds) key += "|" + std::to_string(typeOfValue(params.find(b)->second.value));
        auto it = plans_.find(key);
        if (it != plans_.end()) return it->second;
        Plan p;
        p.params = new PlanParams;
        p.params->count = int(tr.binds.size());
        p.params->types = static_cast<Oid*>(MemoryContextAllocZero(TopMemoryContext, sizeof(Oid) * (tr.binds.size() + 1)));
        if (typed)
            for (size_t i = 0; i < tr.binds.size(); ++i) p.params->types[i] = typeOfValue(params.find(tr.binds[i])->second.value);
        Plan* out = &p;
        try {
            inSubtransaction(orig, [&] {
                out->plan = prepareKept(tr, out->params);
                if (!out->plan)
                    throw data::DatabaseError("ORA-00900", std::string("SPI: ") + SPI_result_code_string(SPI_result), orig);
            });
        } catch (const data::DatabaseError& e) {
            // binds the parser cannot type by themselves: kept as such, so that the statement
            // is prepared with the values' own types from now on, not tried again each time
            if (!typed && !tr.binds.empty() && (e.code() == "ORA-00932" || e.code() == "ORA-00904")) {
                p.typedOnly = true;
                if (plans_.size() > 1000) plans_.clear();
                plans_[key] = p;
            }
            throw;
        }
        if (plans_.size() > 1000) plans_.clear();   // the plans kept stay allocated; rare
        return plans_[key] = p;
    }

    static bool fits(const Plan& p, const Translation& tr, const data::Params& params) {
        for (size_t i = 0; i < tr.binds.size(); ++i) {
            const Value& v = params.find(tr.binds[i])->second.value;
            Oid t = p.params->types[i];
            if (t == InvalidOid || t == UNKNOWNOID || !bindFits(t, v)) return false;
        }
        return true;
    }

    long long runStatement(const Translation& tr, const std::string& orig, data::Params& params, data::ResultSet* out) {
        for (const auto& b : tr.binds)
            if (!params.count(b)) throw data::DatabaseError("ORA-01008", "not all variables bound (:" + b + ")", orig);
        Plan* p;
        bool typed = false;
        try {
            p = &prepare(tr, orig, params, false);
            // a bind the statement leaves open, or a fraction where it expects a whole number:
            // prepared again with the values' own types
            if (p->typedOnly || !fits(*p, tr, params)) typed = true;
        } catch (const data::DatabaseError& e) {
            if (tr.binds.empty() || (e.code() != "ORA-00932" && e.code() != "ORA-00904")) throw;
            typed = true;
        }
        if (typed) return execute(prepare(tr, orig, params, true), tr, orig, params, out);
        try {
            return execute(*p, tr, orig, params, out);
        } catch (const data::DatabaseError& e) {
            // a bind the parser typed in one place and left open in another (an argument of
            // a routine's function): the values' own types
            if (tr.binds.empty() || e.code() != "ORA-00932") throw;
            p->typedOnly = true;
            return execute(prepare(tr, orig, params, true), tr, orig, params, out);
        }
    }

    long long execute(Plan& plan, const Translation& tr, const std::string& orig, data::Params& params,
                      data::ResultSet* out) {
        Plan* p = &plan;
        const int n = int(tr.binds.size());
        std::vector<const Value*> values;
        for (const auto& b : tr.binds) values.push_back(&params.find(b)->second.value);
        long long count = 0;
        long long* pcount = &count;
        data::ResultSet* rs = out;
        inSubtransaction(orig, [&] {
            ParamListInfo pl = makeParamList(n);
            for (int i = 0; i < n; ++i) {
                Oid t = p->params->types[i];
                if (t == InvalidOid) t = UNKNOWNOID;
                ParamExternData& x = pl->params[i];
                x.ptype = t;
                x.pflags = PARAM_FLAG_CONST;
                x.isnull = !datumOf(*values[size_t(i)], t, x.value);
                if (x.isnull) x.value = Datum(0);
            }
            pl->numParams = n;
            // the plan is made by its first run; made again, every sixteenth run, once its tables
            // have outgrown the sizes it was made for
            if (p->runs++ % 16 == 0) {
                if (p->tables.empty()) {
                    notePages(*p);
                } else if (outgrown(*p)) {
                    if (SPIPlanPtr again = prepareKept(tr, p->params)) {
                        SPI_freeplan(p->plan);
                        p->plan = again;
                        notePages(*p);
                    }
                }
            }
            SPIExecuteOptions o;
            std::memset(&o, 0, sizeof o);
            o.params = pl;
            int rc = SPI_execute_plan_extended(p->plan, &o);
            if (rc < 0) throw data::DatabaseError("ORA-00900", std::string("SPI: ") + SPI_result_code_string(rc), orig);
            *pcount = (long long)SPI_processed;
            if (!SPI_tuptable || !rs) return;
            TupleDesc d = SPI_tuptable->tupdesc;
            int cols = d->natts - tr.hidden;
            rs->columns.clear();
            rs->rows.clear();
            bool byHeading = !tr.star && int(tr.headings.size()) == cols;
            for (int i = 0; i < cols; ++i) {
                Form_pg_attribute a = TupleDescAttr(d, i);
                data::Column c;
                c.type = columnValueType(a->atttypid, a->atttypmod, &c.size);
                c.name = byHeading ? tr.headings[size_t(i)] : dialect::upper(NameStr(a->attname));
                if (c.name == "CTID") c.name = "ROWID";
                rs->columns.push_back(c);
            }
            std::vector<Value> row;
            for (uint64 k = 0; k < SPI_processed; ++k) {
                row.clear();
                for (int i = 0; i < cols; ++i) {
                    bool isnull = false;
                    Datum v = SPI_getbinval(SPI_tuptable->vals[k], d, i + 1, &isnull);
                    Form_pg_attribute a = TupleDescAttr(d, i);
                    row.push_back(isnull ? Value() : valueOfDatum(v, a->atttypid, a->atttypmod));
                }
                if (rs->onRow) rs->onRow(row);
                else rs->rows.push_back(row);
            }
        });
        return count;
    }

    std::map<std::string, dialect::Routine, CiLess> routines_;
    std::map<std::string, Value, CiLess> vars_;
    std::vector<std::string> setup_;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> translations_;
    std::unordered_map<std::string, Plan> plans_;
    std::unordered_map<std::string, std::map<std::string, std::string>> columnTypes_;
    std::set<std::string> sessionTables_;
    bool sessionTablesLoaded_ = false;
    bool commitRequested_ = false;
    unsigned long long changes_ = 0;
    plsql::Interpreter interpreter_;

};

long long SpiSession::execute(const std::string& sql, data::Params& params, data::ResultSet* out) {
    auto tr = translation(sql);
    switch (tr->kind) {
    case StatementKind::Empty: return 0;
    case StatementKind::Block: plsql::runBlock(interpreter_, sql, params, *this); return 0;
    case StatementKind::Commit: commit(); return 0;
    case StatementKind::Rollback: rollback(); return 0;
    case StatementKind::Ddl:
    case StatementKind::SessionTable:
        for (const auto& b : tr->before) runRaw(b, sql);
        runRaw(tr->sql, sql);
        columnTypes_.clear();
        translations_.clear();
        sessionTablesLoaded_ = false;
        sessionTables_.clear();
        return 0;
    case StatementKind::SetRole:
        throw data::DatabaseError("ORA-01031", "SET ROLE is not allowed in a routine running in the server", sql);
    case StatementKind::LockTable: runRaw(tr->sql, sql); return 0;
    case StatementKind::Query:
    case StatementKind::Dml: return runStatement(*tr, sql, params, out);
    }
    return 0;
}

SpiSession* gSession = nullptr;

SpiSession& session() {
    if (!gSession) gSession = new SpiSession;   // lives as long as the server process
    return *gSession;
}

// ---- the boundary ---------------------------------------------------------------------

// Runs `body` connected to SPI; a C++ exception becomes a server error once the body's
// objects are gone. The routine's statements keep the server's choice between a plan kept
// and one made each time, whatever the calling statement asked for itself (a search
// planned for its values would otherwise have every routine it calls plan its statements
// again, row by row); a routine that runs no statement leaves the setting alone (setting it
// aside cost more than a calculation called for each item of a search).
template <class F>
Datum boundary(F&& body) {
    char message[4096];
    message[0] = 0;
    bool connected = false;
    PlanSetting setting;
    PlanSetting* outer = std::exchange(gPlanSetting, &setting);
    auto restore = [&] {
        if (setting.nest >= 0) AtEOXact_GUC(true, setting.nest);
        gPlanSetting = outer;
    };
    try {
        Datum d = body(connected);
        restore();
        return d;
    } catch (const std::exception& e) {
        std::strncpy(message, e.what(), sizeof message - 1);
        message[sizeof message - 1] = 0;
    } catch (...) {
        std::strcpy(message, "ORA-06502: PL/SQL: numeric or value error");
    }
    if (connected) SPI_finish();
    restore();
    raiseError(message);
}

std::string textOf(FunctionCallInfo fcinfo, int i) {
    text* t = PG_GETARG_TEXT_PP(i);
    return std::string(VARDATA_ANY(t), VARSIZE_ANY_EXHDR(t));
}

Datum textDatum(const std::string& s) { return PointerGetDatum(cstring_to_text_with_len(s.data(), int(s.size()))); }

// What a call site of a server function keeps for the statement: the routine it stands for
// and, for a function declared STABLE, the results of the arguments it was called with.
struct CallSite {
    const dialect::Routine* routine = nullptr;
    std::unordered_map<std::string, Value>* results = nullptr;   // STABLE only
    MemoryContextCallback release;
};

constexpr size_t kMaxKeptResults = 10000;

void releaseResults(void* arg) {
    auto* site = static_cast<CallSite*>(arg);
    delete site->results;
    site->results = nullptr;
}

// The call site of a server function, found once per statement.
CallSite& callSiteOf(FunctionCallInfo fcinfo) {
    if (fcinfo->flinfo->fn_extra) return *static_cast<CallSite*>(fcinfo->flinfo->fn_extra);
    Oid fn = fcinfo->flinfo->fn_oid;
    char* name = get_func_name(fn);
    char* nsp = get_namespace_name(get_func_namespace(fn));
    std::string q = dialect::upper(nsp ? nsp : "") + "." + (name ? name : "");
    const dialect::Routine* r = session().findRoutine(q);
    if (!r) throw data::DatabaseError("ORA-06550", "PLS-00201: identifier '" + q + "' must be declared");
    auto* site = static_cast<CallSite*>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(CallSite)));
    site->routine = r;
    if (r->readsOnly && func_volatile(fn) == PROVOLATILE_STABLE) {
        site->results = new std::unordered_map<std::string, Value>;
        site->release.func = releaseResults;
        site->release.arg = site;
        MemoryContextRegisterResetCallback(fcinfo->flinfo->fn_mcxt, &site->release);
    }
    fcinfo->flinfo->fn_extra = site;
    return *site;
}

const dialect::Routine& routineOf(FunctionCallInfo fcinfo) { return *callSiteOf(fcinfo).routine; }

std::vector<dialect::RoutineArg> argsOf(FunctionCallInfo fcinfo) {
    std::vector<dialect::RoutineArg> args(size_t(PG_NARGS()));
    for (int i = 0; i < PG_NARGS(); ++i)
        if (!PG_ARGISNULL(i)) args[size_t(i)].value = valueOfDatum(PG_GETARG_DATUM(i), get_fn_expr_argtype(fcinfo->flinfo, i), -1);
    return args;
}

} // namespace

} // namespace postgres::server

using namespace postgres::server;

#define BRENVO_FN(name)                  \
    extern "C" {                         \
    PG_FUNCTION_INFO_V1(name);           \
    }                                    \
    extern "C" PGDLLEXPORT Datum name(PG_FUNCTION_ARGS)

// A package function inside SQL: its arguments as given ("any"), its result in the type the
// function was created with.
BRENVO_FN(brenvo_routine) {
    Oid ret = get_fn_expr_rettype(fcinfo->flinfo);
    Value result;
    bool isnull = true;
    Datum d = boundary([&](bool& connected) -> Datum {
        CallSite& site = callSiteOf(fcinfo);
        auto args = argsOf(fcinfo);
        // a function that only reads: once per distinct arguments in the statement
        std::string key;
        bool found = false;
        if (site.results) {
            for (const auto& a : args) postgres::wire::put(key, a.value);
            auto it = site.results->find(key);
            found = it != site.results->end();
            if (found) result = it->second;
        }
        if (!found) {
            SPI_connect();
            connected = true;
            result = dialect::invoke(*site.routine, session(), args);
            SPI_finish();
            connected = false;
            if (site.results && site.results->size() < kMaxKeptResults) site.results->emplace(std::move(key), result);
        }
        Datum out = Datum(0);
        isnull = !datumOf(result, ret, out);
        return out;
    });
    if (isnull) PG_RETURN_NULL();
    return d;
}

namespace {

// Puts the arguments of a lookup's call in place of its parameters; `depth`: the queries
// around the node, by which the arguments' columns lie further out.
struct InPlace {
    List* args;
    int depth;
};

::Node* inPlace(::Node* node, void* arg) {
    auto* c = static_cast<InPlace*>(arg);
    if (!node) return nullptr;
    if ((reinterpret_cast<const ::Node*>(node)->type == T_Param)) {
        auto* p = reinterpret_cast<Param*>(node);
        if (p->paramkind == PARAM_EXTERN && p->paramid >= 1 && p->paramid <= list_length(c->args)) {
            ::Node* a = static_cast<::Node*>(copyObjectImpl(list_nth(c->args, p->paramid - 1)));
            if (c->depth > 0) IncrementVarSublevelsUp(a, c->depth, 0);
            return a;
        }
    }
    if ((reinterpret_cast<const ::Node*>(node)->type == T_Query)) {
        ++c->depth;
        ::Node* q = reinterpret_cast<::Node*>(query_tree_mutator(reinterpret_cast<Query*>(node), reinterpret_cast<::Node* (*)()>(reinterpret_cast<void (*)()>(inPlace)), c, 0));
        --c->depth;
        return q;
    }
    return expression_tree_mutator(node, reinterpret_cast<::Node* (*)()>(reinterpret_cast<void (*)()>(inPlace)), c);
}

// The call of a lookup routine as its query inside the calling statement: the body of its
// "NAME#lookup" function with the call's arguments in place; nullptr (the routine runs as it
// is) when an argument is of a kind the parameter does not take as it is, or varies.
::Node* lookupInPlace(SupportRequestSimplify* req) {
    FuncExpr* call = req->fcall;
    if (!req->root) return nullptr;
    char* name = get_func_name(call->funcid);
    if (!name) return nullptr;
    Oid nsp = get_func_namespace(call->funcid);
    char lookupName[NAMEDATALEN * 2];
    snprintf(lookupName, sizeof lookupName, "%s#lookup", name);
    catclist* list = SearchSysCacheList1(PROCNAMEARGSNSP, CStringGetDatum(lookupName));
    HeapTuple found = nullptr;
    for (int i = 0; i < list->n_members; ++i) {
        HeapTuple t = &list->members[i]->tuple;
        if (reinterpret_cast<Form_pg_proc>(GETSTRUCT(t))->pronamespace == nsp) found = t;
    }
    if (!found) {
        ReleaseSysCacheList(list);
        return nullptr;
    }
    auto* form = reinterpret_cast<Form_pg_proc>(GETSTRUCT(found));
    const Oid fn = form->oid;
    const int nparams = form->pronargs;
    Oid* types = static_cast<Oid*>(palloc(sizeof(Oid) * size_t(nparams + 1)));
    for (int i = 0; i < nparams; ++i) types[i] = form->proargtypes.values[i];
    bool isnull = false;
    Datum src = SysCacheGetAttr(PROCOID, found, Anum_pg_proc_prosrc, &isnull);
    char* sqlText = isnull ? nullptr : TextDatumGetCString(src);
    const Oid rettype = form->prorettype;
    ReleaseSysCacheList(list);
    if (!sqlText || rettype != call->funcresulttype || list_length(call->args) > nparams) return nullptr;
    // the arguments in the parameters' types; those left out null
    List* args = NIL;
    for (int i = 0; i < nparams; ++i) {
        if (i >= list_length(call->args)) {
            args = lappend(args, makeNullConst(types[i], -1, InvalidOid));
            continue;
        }
        ::Node* a = static_cast<::Node*>(list_nth(call->args, i));
        Oid t = exprType(a);
        if (t == UNKNOWNOID || contain_volatile_functions(a) || contain_subplans(a)) return nullptr;
        if (t != types[i]) {
            if (!can_coerce_type(1, &t, &types[i], COERCION_IMPLICIT)) return nullptr;
            a = coerce_to_target_type(nullptr, a, t, types[i], -1, COERCION_IMPLICIT, COERCE_IMPLICIT_CAST, -1);
            if (!a) return nullptr;
        }
        args = lappend(args, a);
    }
    List* raw = pg_parse_query(sqlText);
    if (list_length(raw) != 1) return nullptr;
    Query* q = parse_analyze_fixedparams(linitial_node(RawStmt, raw), sqlText, types, nparams, nullptr);
    List* rewritten = QueryRewrite(q);
    if (list_length(rewritten) != 1) return nullptr;
    q = linitial_node(Query, rewritten);
    if (q->commandType != CMD_SELECT || q->rtable != NIL || list_length(q->targetList) != 1 || q->hasAggs ||
        q->hasTargetSRFs || q->cteList != NIL)
        return nullptr;
    ::Node* body = reinterpret_cast<::Node*>(linitial_node(TargetEntry, q->targetList)->expr);
    if (exprType(body) != rettype) return nullptr;
    InPlace c{args, 0};
    ::Node* out = inPlace(body, &c);
    req->root->parse->hasSubLinks = true;   // the query is a subquery of the caller's now
    record_plan_function_dependency(req->root, fn);
    return out;
}

} // namespace

// The planner's support of a lookup routine's function: its call read in place.
BRENVO_FN(brenvo_routine_support) {
    ::Node* req = reinterpret_cast<::Node*>(PG_GETARG_POINTER(0));
    if (!(reinterpret_cast<const ::Node*>(req)->type == T_SupportRequestSimplify)) PG_RETURN_POINTER(nullptr);
    PG_RETURN_POINTER(lookupInPlace(reinterpret_cast<SupportRequestSimplify*>(req)));
}

// A pipelined function: its rows, in the columns the function was created with.
BRENVO_FN(brenvo_routine_rows) {
    boundary([&](bool& connected) -> Datum {
        const dialect::Routine& r = routineOf(fcinfo);
        if (!r.table) throw data::DatabaseError("ORA-22905", "cannot access rows from a non-nested table item");
        auto args = argsOf(fcinfo);
        std::vector<Value> vals(r.params.size());
        for (size_t i = 0; i < args.size() && i < vals.size(); ++i) vals[i] = args[i].value;
        for (size_t i = args.size(); i < vals.size(); ++i) vals[i] = r.params[i].defaultValue;
        SPI_connect();
        connected = true;
        dialect::RoutineCall call{session(), vals};
        data::ResultSet rows = r.table(call);
        SPI_finish();
        connected = false;
        InitMaterializedSRF(fcinfo, 0);
        auto* rsinfo = reinterpret_cast<ReturnSetInfo*>(fcinfo->resultinfo);
        TupleDesc desc = rsinfo->setDesc;
        std::vector<Datum> values(size_t(desc->natts));
        std::vector<bool> nulls(size_t(desc->natts));
        std::unique_ptr<bool[]> n(new bool[size_t(desc->natts)]);
        for (const auto& row : rows.rows) {
            for (int i = 0; i < desc->natts; ++i) {
                Value v = size_t(i) < row.size() ? row[size_t(i)] : Value();
                n[size_t(i)] = !datumOf(v, TupleDescAttr(desc, i)->atttypid, values[size_t(i)]);
            }
            tuplestore_putvalues(rsinfo->setResult, desc, values.data(), n.get());
        }
        return Datum(0);
    });
    return Datum(0);
}

namespace {

// A routine called from the workstation: brenvo.call_routine(name, values in declaration
// order) gives back a flag ('C' when the routine committed, '-' otherwise), the result and
// every value again (OUT ones written), then, when the routine changed the session's user or
// package state, that whole state as one text value (the workstation keeps it to set it
// again on a new connection). brenvo.call_as_owner runs with the rights of the
// extension's owner (SECURITY DEFINER) and only the routines of SYS, which check logons and
// roles against what no clerk may read.
Datum callFromWorkstation(FunctionCallInfo fcinfo, bool asOwner) {
    std::string reply;
    boundary([&](bool& connected) -> Datum {
        std::string name = textOf(fcinfo, 0);
        std::vector<Value> vals = PG_ARGISNULL(1) ? std::vector<Value>() : postgres::wire::decode(textOf(fcinfo, 1));
        SpiSession& s = session();
        const dialect::Routine* r = s.findRoutine(name);
        if (!r) throw data::DatabaseError("ORA-06550", "PLS-00201: identifier '" + dialect::upper(name) + "' must be declared");
        if (asOwner && !runsAsOwner(r->name))
            throw data::DatabaseError("ORA-01031", "insufficient privileges: " + r->name + " runs with the caller's rights");
        vals.resize(r->params.size());
        s.takeCommitRequest();
        const unsigned long long changes = s.stateChanges();
        SPI_connect();
        connected = true;
        dialect::RoutineCall call{s, vals};
        Value result = r->body ? r->body(call) : Value();
        SPI_finish();
        connected = false;
        reply = s.takeCommitRequest() ? "C" : "-";
        postgres::wire::put(reply, r->isFunction ? result : Value());
        for (const auto& v : vals) postgres::wire::put(reply, v);
        if (s.stateChanges() != changes) postgres::wire::put(reply, Value(s.state()));
        return Datum(0);
    });
    PG_RETURN_DATUM(textDatum(reply));
}

} // namespace

BRENVO_FN(brenvo_call) { return callFromWorkstation(fcinfo, false); }
BRENVO_FN(brenvo_call_as_owner) { return callFromWorkstation(fcinfo, true); }

// What the module has: name, whether it is a function, its parameters (name, direction,
// whether it has a default and the default, as wire values) and the server type of its result.
BRENVO_FN(brenvo_routines) {
    struct Row {
        std::string name, params, result;
        bool function;
    };
    std::vector<Row> rows;
    boundary([&](bool&) -> Datum {
        for (const auto& [k, r] : session().routines()) {
            Row row{r.name, {}, r.table ? "table" : serverTypeName(r.result), r.isFunction};
            for (const auto& p : r.params) {
                postgres::wire::put(row.params, Value(p.name));
                postgres::wire::put(row.params, Value((long long)p.dir));
                postgres::wire::put(row.params, Value((long long)(p.hasDefault ? 1 : 0)));
                postgres::wire::put(row.params, p.defaultValue);
            }
            rows.push_back(std::move(row));
        }
        return Datum(0);
    });
    InitMaterializedSRF(fcinfo, 0);
    auto* rsinfo = reinterpret_cast<ReturnSetInfo*>(fcinfo->resultinfo);
    for (const auto& row : rows) {
        Datum values[4] = {textDatum(row.name), BoolGetDatum(row.function), textDatum(row.params), textDatum(row.result)};
        bool nulls[4] = {false, false, false, false};
        tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
    }
    return Datum(0);
}

// Creates (or makes again) the SQL functions of the package functions, each in its package's
// schema, one per number of arguments it may be called with; returns how many. Run by the
// database's owner (the function runs as the extension's owner, who may create C functions).
BRENVO_FN(brenvo_install_routines) {
    long long made = 0;
    boundary([&](bool& connected) -> Datum {
        SPI_connect();
        connected = true;
        SpiSession& s = session();
        auto who = s.catalog("SELECT (SELECT probin FROM pg_catalog.pg_proc WHERE oid = 'brenvo.sysdate()'::pg_catalog.regprocedure), "
                             "(SELECT pg_catalog.pg_has_role(session_user, d.datdba, 'MEMBER') FROM pg_catalog.pg_database d "
                             " WHERE d.datname = pg_catalog.current_database()), pg_catalog.quote_ident(session_user::text)",
                             {});
        if (who.size() != 1 || who[0][1] != "t")
            throw data::DatabaseError("ORA-01031", "insufficient privileges: only the database's owner installs the routines");
        std::string module, owner = who[0][2];
        for (char ch : who[0][0]) module += ch == '\'' ? std::string("''") : std::string(1, ch);
        s.runRaw("CREATE OR REPLACE FUNCTION brenvo.routine_support(internal) RETURNS internal AS '" + module +
                     "', 'brenvo_routine_support' LANGUAGE C STRICT",
                 "brenvo.routine_support");
        std::set<std::string> schemas;
        for (const auto& [k, routine] : s.routines()) {
            if (!routine.isFunction && !routine.table) continue;
            auto dot = routine.name.find('.');
            std::string schema = lower(routine.name.substr(0, dot)), name = routine.name.substr(dot + 1);
            if (schema == "sys") continue;
            if (schemas.insert(schema).second && s.catalog("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = $1", {schema}).empty())
                s.runRaw("CREATE SCHEMA " + schema + " AUTHORIZATION " + owner, schema);
            size_t required = 0;
            for (size_t i = 0; i < routine.params.size(); ++i)
                if (!routine.params[i].hasDefault && routine.params[i].dir != data::ParamDir::Out) required = i + 1;
            std::string returns, symbol = "brenvo_routine";
            if (routine.table) {
                symbol = "brenvo_routine_rows";
                returns = "TABLE (";
                for (size_t c = 0; c < routine.columns.size(); ++c)
                    returns += std::string(c ? ", " : "") + "\"" + lower(routine.columns[c]) + "\" " +
                               serverTypeName(c < routine.columnTypes.size() ? routine.columnTypes[c] : ValueType::Null);
                returns += ")";
            } else {
                returns = serverTypeName(routine.result);
            }
            const std::string quoted = quotedName(name);
            const bool lookup = !routine.table && s.installLookup(routine, schema, name, returns);
            for (size_t n = required; n <= routine.params.size(); ++n) {
                std::string args;
                for (size_t i = 0; i < n; ++i) args += std::string(i ? ", " : "") + "\"any\"";
                std::string fn = schema + "." + quoted + "(" + args + ")";
                std::string create = "CREATE OR REPLACE FUNCTION " + fn + " RETURNS " + returns + " AS '" + module +
                                     "', '" + symbol + "' LANGUAGE C " +
                                     (routine.readsOnly && !routine.table ? "STABLE" : "VOLATILE") +
                                     (lookup ? " SUPPORT brenvo.routine_support" : "");
                try {
                    s.runRaw(create, fn);
                } catch (const data::DatabaseError&) {
                    // another result type than before: made again (views on it go with it)
                    s.runRaw("DROP FUNCTION IF EXISTS " + fn + " CASCADE", fn);
                    s.runRaw(create, fn);
                }
                ++made;
            }
        }
        SPI_finish();
        connected = false;
        return Datum(0);
    });
    PG_RETURN_INT64(made);
}

// Package state of the session: brenvo.get_var(name) and brenvo.set_var(name, value), the
// value as a wire value.
BRENVO_FN(brenvo_get_var) {
    std::string reply;
    boundary([&](bool&) -> Datum {
        postgres::wire::put(reply, session().get(textOf(fcinfo, 0)));
        return Datum(0);
    });
    PG_RETURN_DATUM(textDatum(reply));
}

BRENVO_FN(brenvo_set_var) {
    boundary([&](bool&) -> Datum {
        auto v = PG_ARGISNULL(1) ? std::vector<Value>() : postgres::wire::decode(textOf(fcinfo, 1));
        session().set(textOf(fcinfo, 0), v.empty() ? Value() : v[0]);
        return Datum(0);
    });
    PG_RETURN_VOID();
}
