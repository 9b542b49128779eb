#pragma once
// An SQL statement on a Database: parameters parsed from its text, bound by name, run
// with execSql or opened as a dataset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Strings.h"

namespace data {

class Database;
class DataSource;

// One bind parameter: a typed value with a direction.
class QueryParam {
public:
    explicit QueryParam(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    FieldType dataType() const { return type_; }
    void setDataType(FieldType t) { type_ = t; }
    ParamDir paramType() const { return dir_; }
    void setParamType(ParamDir d) { dir_ = d; }

    const Value& value() const { return value_; }
    void setValue(const Value& v);
    void setString(const std::string& v);
    void setInteger(std::int64_t v);
    void setFloat(double v);
    void setCurrency(double v) { setFloat(v); }
    void setBoolean(bool v);                     // 1 / 0
    void setDateTime(rtl::DateTime v);
    void setDate(rtl::DateTime v);               // time cut off
    void setBlob(const Blob& v);                 // BLOB
    void setMemo(const std::string& v);          // CLOB / long text
    void clear();                                // null, type kept

    bool isNull() const { return value_.isNull(); }
    bool bound() const { return bound_; }
    std::string asString() const { return valueAsString(value_); }
    double asFloat() const { return valueAsFloat(value_); }
    std::int64_t asInteger() const { return valueAsInteger(value_); }
    rtl::DateTime asDateTime() const { return valueAsDateTime(value_); }
    bool asBoolean() const { return valueAsBoolean(value_); }

private:
    friend class Query;
    std::string name_;
    Value value_;
    FieldType type_ = FieldType::Unknown;
    ParamDir dir_ = ParamDir::In;
    bool bound_ = false;
};

// Parameters in order of first appearance; names case-insensitive.
class QueryParams {
public:
    int count() const { return int(items_.size()); }
    QueryParam& operator[](int i) { return *items_.at(size_t(i)); }
    const QueryParam& operator[](int i) const { return *items_.at(size_t(i)); }
    QueryParam* find(const std::string& name) const;
    QueryParam& byName(const std::string& name) const;    // rtl::Exception "Parameter 'X' not found"
    QueryParam& add(const std::string& name, ParamDir dir = ParamDir::In, FieldType type = FieldType::Unknown);
    void clear() { items_.clear(); }
    // Keeps the parameters named in `names` (in that order), their values kept; new ones null.
    void rebuild(const std::vector<std::string>& names);
    // For the driver: values by name (OUT values are read back with readBack).
    Params toParams() const;
    void readBack(const Params& p);

private:
    std::vector<std::unique_ptr<QueryParam>> items_;
};

// Names of the :name parameters of an SQL text in order of first appearance: "::" is a
// literal colon; nothing inside quotes, double quotes or comments counts.
std::vector<std::string> parseParamNames(const std::string& sql);
// The text as the database gets it: "::" outside comments and double quotes becomes ":".
// A :"quoted name" parameter (a field alias with blanks or accents) reaches the
// database as :QP_<hex of the name>.
std::string sqlForDatabase(const std::string& sql);
std::string quotedParamName(const std::string& name);
/// OUT params: gains each value under its quoted-parameter name when the text has one.
void paramsForDatabase(const std::string& sql, Params& params);

class Query : public Dataset {
public:
    explicit Query(std::string databaseName = "Data_Base");
    ~Query() override;

    // The statement as lines. Changing it closes an open query and re-derives the
    // parameters (values of the remaining ones are kept).
    Strings sql;
    std::string text() const { return sql.text(); }

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string name) { databaseName_ = std::move(name); }
    Database& database() const;               // raises when no database has that name

    QueryParams& params();
    QueryParam& paramByName(const std::string& name) { return params().byName(name); }
    int paramCount() { return params().count(); }
    bool paramCheck = true;                   // re-derive parameters when the text changes

    // Runs a statement that returns no rows (DML, DDL, a PL/SQL block).
    void execSql();
    long long rowsAffected() const { return rowsAffected_; }
    void prepare();
    void unprepare() { prepared_ = false; }
    bool prepared() const { return prepared_; }

    // Master-detail: parameters not bound by code take the value of the master's field of
    // the same name; the query reopens when the master scrolls or its record changes.
    void setDataSource(DataSource* master);
    DataSource* dataSource() const { return master_; }

    // Unidirectional and request-live flags are kept for callers; rows are always in memory.
    bool uniDirectional = false;
    bool requestLive = false;

protected:
    void openResult(Result& out) override;
    void closeResult() override;
    void applyRow(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues) override;
    bool inTransaction() const override;
    void startTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool writesOnPost() const override;

private:
    class MasterLink;
    void sqlChanged();
    void bindMaster();
    void masterChanged();
    Database& prepareRun(std::string& statement, Params& p);

    std::string databaseName_;
    QueryParams params_;
    bool paramsDirty_ = false;
    bool prepared_ = false;
    long long rowsAffected_ = 0;
    DataSource* master_ = nullptr;
    std::unique_ptr<MasterLink> masterLink_;
    bool reopening_ = false;
    friend class Database;
    Database* openOn_ = nullptr;              // the database that lists it as open
};

} // namespace data
