#include "platform/data/Query.h"

#include <cctype>

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"

namespace data {

// ---------------------------------------------------------------- parameters

void QueryParam::setValue(const Value& v)
{
    value_ = v;
    if (type_ == FieldType::Unknown) type_ = fieldTypeOf(v.type());
    bound_ = true;
}

void QueryParam::setString(const std::string& v)
{
    value_ = Value(v);
    type_ = FieldType::String;
    bound_ = true;
}

void QueryParam::setInteger(std::int64_t v)
{
    value_ = Value(static_cast<long long>(v));
    type_ = FieldType::Integer;
    bound_ = true;
}

void QueryParam::setFloat(double v)
{
    value_ = Value(v);
    type_ = FieldType::Float;
    bound_ = true;
}

void QueryParam::setBoolean(bool v)
{
    value_ = Value(v ? 1 : 0);
    type_ = FieldType::Boolean;
    bound_ = true;
}

void QueryParam::setDateTime(rtl::DateTime v)
{
    value_ = Value(v);
    type_ = FieldType::DateTime;
    bound_ = true;
}

void QueryParam::setDate(rtl::DateTime v)
{
    value_ = Value(v.dateOnly());
    type_ = FieldType::Date;
    bound_ = true;
}

void QueryParam::setBlob(const Blob& v)
{
    value_ = Value(v);
    type_ = FieldType::Blob;
    bound_ = true;
}

void QueryParam::setMemo(const std::string& v)
{
    value_ = Value(v);
    type_ = FieldType::Memo;
    bound_ = true;
}

void QueryParam::clear()
{
    value_ = Value();
    bound_ = true;
}

QueryParam* QueryParams::find(const std::string& name) const
{
    NameLess less;
    for (auto& p : items_)
        if (!less(p->name(), name) && !less(name, p->name())) return p.get();
    return nullptr;
}

QueryParam& QueryParams::byName(const std::string& name) const
{
    QueryParam* p = find(name);
    if (!p) throw rtl::Exception("Parameter '" + name + "' not found");
    return *p;
}

QueryParam& QueryParams::add(const std::string& name, ParamDir dir, FieldType type)
{
    QueryParam* p = find(name);
    if (!p) {
        items_.push_back(std::make_unique<QueryParam>(name));
        p = items_.back().get();
    }
    p->setParamType(dir);
    if (type != FieldType::Unknown) p->setDataType(type);
    return *p;
}

void QueryParams::rebuild(const std::vector<std::string>& names)
{
    std::vector<std::unique_ptr<QueryParam>> next;
    next.reserve(names.size());
    NameLess less;
    for (const auto& n : names) {
        std::unique_ptr<QueryParam> kept;
        for (auto& p : items_)
            if (p && !less(p->name(), n) && !less(n, p->name())) {
                kept = std::move(p);
                break;
            }
        next.push_back(kept ? std::move(kept) : std::make_unique<QueryParam>(n));
    }
    items_ = std::move(next);
}

Params QueryParams::toParams() const
{
    Params out;
    for (auto& p : items_) {
        Param& q = out[p->name()];
        q.value = p->value();
        q.dir = p->paramType();
        q.declared = valueTypeOf(p->dataType());
    }
    return out;
}

void QueryParams::readBack(const Params& params)
{
    for (auto& p : items_) {
        if (p->paramType() == ParamDir::In) continue;
        auto it = params.find(p->name());
        if (it != params.end()) p->setValue(it->second.value);
    }
}

// ---------------------------------------------------------------- SQL text

namespace {

bool nameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Walks an SQL text; calls onParam(name) for each :name and copies the text for the
// database into `out` (when given) with "::" made ":".
template <class OnParam>
void scanSql(const std::string& s, OnParam onParam, std::string* out)
{
    const size_t n = s.size();
    size_t i = 0;
    auto copy = [&](size_t from, size_t to) {
        if (out) out->append(s, from, to - from);
    };
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (c == '\'' && j + 1 < n && s[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(n, j + 1);
            if (out && c == '\'') {
                // A doubled colon is a colon in literals too (time formats in switched blocks).
                for (size_t k = i; k < j; ++k) {
                    *out += s[k];
                    if (s[k] == ':' && k + 1 < j && s[k + 1] == ':') ++k;
                }
            } else {
                copy(i, j);
            }
            i = j;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            size_t j = s.find('\n', i);
            if (j == std::string::npos) j = n;
            copy(i, j);
            i = j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t j = s.find("*/", i + 2);
            j = j == std::string::npos ? n : j + 2;
            copy(i, j);
            i = j;
        } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            if (out) *out += ':';
            i += 2;
        } else if (c == ':' && i + 1 < n && s[i + 1] == '"') {
            const size_t end = s.find('"', i + 2);
            if (end == std::string::npos) {
                copy(i, n);
                i = n;
            } else {
                onParam(s.substr(i + 2, end - i - 2));
                if (out) *out += ":" + quotedParamName(s.substr(i + 2, end - i - 2));
                i = end + 1;
            }
        } else if (c == ':' && i + 1 < n && nameChar(s[i + 1])) {
            size_t j = i + 1;
            while (j < n && nameChar(s[j])) ++j;
            onParam(s.substr(i + 1, j - i - 1));
            copy(i, j);
            i = j;
        } else {
            if (out) *out += c;
            ++i;
        }
    }
}

} // namespace

std::vector<std::string> parseParamNames(const std::string& sql)
{
    std::vector<std::string> names;
    NameLess less;
    scanSql(sql, [&](const std::string& name) {
        for (const auto& n : names)
            if (!less(n, name) && !less(name, n)) return;
        names.push_back(name);
    }, nullptr);
    return names;
}

std::string quotedParamName(const std::string& name)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out = "QP_";
    for (unsigned char c : name) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

void paramsForDatabase(const std::string& sql, Params& params)
{
    if (sql.find(":\"") == std::string::npos) return;
    Params quoted;
    for (const auto& [name, p] : params) quoted[quotedParamName(name)] = p;
    params.insert(quoted.begin(), quoted.end());
}

std::string sqlForDatabase(const std::string& sql)
{
    if (sql.find("::") == std::string::npos && sql.find(":\"") == std::string::npos) return sql;
    std::string out;
    out.reserve(sql.size());
    scanSql(sql, [](const std::string&) {}, &out);
    return out;
}

// ---------------------------------------------------------------- query

class Query::MasterLink : public DataLink {
public:
    explicit MasterLink(Query& q) : q_(q) {}
    void activeChanged() override { q_.masterChanged(); }
    void dataSetChanged() override { q_.masterChanged(); }
    void dataSetScrolled(int) override { q_.masterChanged(); }
    void recordChanged(Field* f) override
    {
        if (!f) q_.masterChanged();
    }

private:
    Query& q_;
};

Query::Query(std::string databaseName) : databaseName_(std::move(databaseName))
{
    sql.onChange = [this] { sqlChanged(); };
}

Query::~Query()
{
    if (openOn_) openOn_->removeDataSet(this);
}

void Query::sqlChanged()
{
    if (active()) close();
    paramsDirty_ = true;
    prepared_ = false;
}

Database& Query::database() const
{
    return Database::byName(databaseName_);
}

QueryParams& Query::params()
{
    if (paramsDirty_ && paramCheck) {
        params_.rebuild(parseParamNames(sql.text()));
        paramsDirty_ = false;
    }
    return params_;
}

void Query::prepare()
{
    params();
    prepared_ = true;
}

void Query::setDataSource(DataSource* master)
{
    if (master == master_) return;
    masterLink_.reset();
    master_ = master;
    if (master) {
        masterLink_ = std::make_unique<MasterLink>(*this);
        master->addLink(masterLink_.get());
    }
}

void Query::bindMaster()
{
    if (!master_ || !master_->dataSet()) return;
    Dataset& m = *master_->dataSet();
    if (!m.active()) return;
    for (int i = 0; i < params_.count(); ++i) {
        QueryParam& p = params_[i];
        if (p.bound()) continue;
        if (Field* f = m.findField(p.name())) {
            p.value_ = f->value();
            if (p.type_ == FieldType::Unknown) p.type_ = f->dataType();
        }
    }
}

void Query::masterChanged()
{
    if (reopening_ || !active() || !master_) return;
    Dataset* m = master_->dataSet();
    if (!m || !m->active()) return;
    reopening_ = true;
    try {
        disableControls();
        close();
        open();
        enableControls();
    } catch (...) {
        enableControls();
        reopening_ = false;
        throw;
    }
    reopening_ = false;
}

// Checks that there is a statement and binds its parameters (the master's values too).
Database& Query::prepareRun(std::string& statement, Params& p)
{
    const std::string text = sql.text();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw rtl::Exception((name.empty() ? "" : name + ": ") + "No SQL statement available");
    Database& db = database();
    params();
    bindMaster();
    p = params_.toParams();
    paramsForDatabase(text, p);
    statement = sqlForDatabase(text);
    return db;
}

void Query::openResult(Result& out)
{
    std::string statement;
    Params p;
    Database& db = prepareRun(statement, p);
    ResultSet rs;
    // The type of the first value of each column that the driver gives no type (a computed
    // one), seen while the rows stream in: only the columns still without one are looked at.
    std::vector<ValueType> first;
    std::vector<size_t> untyped;   // columns whose type no row has shown yet
    size_t seen = 0;               // cells of the widest row so far
    auto note = [&](size_t cells, auto typeOf) {
        if (cells > seen) {
            first.resize(cells, ValueType::Null);
            for (size_t c = seen; c < cells; ++c)
                if (c >= rs.columns.size() || rs.columns[c].type == ValueType::Null) untyped.push_back(c);
            seen = cells;
        }
        for (size_t k = 0; k < untyped.size();) {
            const size_t c = untyped[k];
            if (c < cells && (first[c] = typeOf(c)) != ValueType::Null) {
                untyped[k] = untyped.back();
                untyped.pop_back();
            } else {
                ++k;
            }
        }
    };
    auto take = [&](std::vector<Value>& row) {
        note(row.size(), [&](size_t c) { return row[c].type(); });
        out.rows.emplace_back(row);
    };
    rs.onRow = take;
    rs.store = &out.store;
    rs.onPackedRow = [&](PackedRow& row) {
        note(row.size(), [&](size_t c) { return row.isNull(c) ? ValueType::Null : row.cell(c).type; });
        out.rows.push_back(std::move(row));
    };
    db.execute(statement, p, &rs);
    for (auto& row : rs.rows) take(row);   // a driver that keeps them
    rs.rows.clear();
    const size_t n = rs.columns.size();
    out.names.resize(n);
    out.types.resize(n);
    out.sizes.resize(n);
    for (size_t c = 0; c < n; ++c) {
        out.names[c] = rs.columns[c].name;
        out.sizes[c] = rs.columns[c].size;
        FieldType t = fieldTypeOf(rs.columns[c].type);
        if (t == FieldType::Unknown) {
            // A computed column: typed by its first value, a number being an Oracle NUMBER
            // that keeps decimals whatever that first value holds.
            // Without a first value the type stays open (the dataset makes it text until the
            // first value written tells it).
            t = c < first.size() ? fieldTypeOf(first[c]) : FieldType::Unknown;
            if (t == FieldType::Integer) t = FieldType::Float;
        }
        out.types[c] = t;
    }
    db.addDataSet(this);
    openOn_ = &db;
}

void Query::closeResult()
{
    if (openOn_) openOn_->removeDataSet(this);
    openOn_ = nullptr;
}

void Query::execSql()
{
    std::string statement;
    Params p;
    Database& db = prepareRun(statement, p);
    rowsAffected_ = db.execute(statement, p, nullptr);
    params_.readBack(p);
}

void Query::applyRow(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues)
{
    if (UpdateSql* u = updateObject()) u->run(kind, newValues, oldValues);
}

bool Query::inTransaction() const
{
    return database().inTransaction();
}

void Query::startTransaction()
{
    database().startTransaction();
}

void Query::commitTransaction()
{
    database().commit();
}

void Query::rollbackTransaction()
{
    database().rollback();
}

bool Query::writesOnPost() const
{
    return updateObject() != nullptr;
}

} // namespace data
