#pragma once
// The modify, insert and delete statements that write a dataset's cached changes.
// ":FIELD" binds the record's new value, ":OLD_FIELD" the value as read.
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Strings.h"

namespace data {

class Query;

class UpdateSql {
public:
    UpdateSql() = default;
    ~UpdateSql();
    UpdateSql(const UpdateSql&) = delete;
    UpdateSql& operator=(const UpdateSql&) = delete;

    std::string name;                 // component name (UPD_Romaneio)

    // May be replaced at any time; a text that is only comments writes nothing.
    Strings modifySql;
    Strings insertSql;
    Strings deleteSql;
    Strings& sql(UpdateKind kind);

    // The record shows values its query works out where none is stored yet (defaults): a
    // posted record is written even when the fields the statement writes kept what was read.
    bool writesShownValues = false;

    // The dataset whose updates this object writes (set by Dataset::setUpdateObject).
    Dataset* dataSet() const { return dataSet_; }

    // Runs the statement of `kind` for the current record of the dataset.
    void apply(UpdateKind kind);
    // Whether the statement of `kind` would send anything for these values: not when it is only
    // comments, nor for a change only to columns a modify statement does not write.
    bool writes(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues);

private:
    friend class Dataset;
    friend class Query;
    // Runs the statement of `kind` with the given values on the dataset's database.
    void run(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues);
    Params parametros(UpdateKind kind, const std::string& text, const std::vector<Value>& newValues,
                      const std::vector<Value>& oldValues, bool& envia) const;
    Dataset* dataSet_ = nullptr;
};

} // namespace data
