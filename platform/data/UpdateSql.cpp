/*
 * Writes one record's change: picks the statement for the kind, binds its parameters from the
 * dataset's fields and executes it on the query's database. The check made beforehand and the
 * actual run both go through parametros, so they decide by the same rule whether anything is sent.
 * Binding needs an attached dataset, and running needs that dataset to be a Query.
 */
#include "platform/data/UpdateSql.h"

#include <cctype>
#include <strings.h>

#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"

namespace data {

namespace {

// The text without comments and blanks at its start.
std::string leadingCode(const std::string& s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            const size_t j = s.find('\n', i);
            i = j == std::string::npos ? n : j + 1;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t j = s.find("*/", i + 2);
            i = j == std::string::npos ? n : j + 2;
        } else {
            break;
        }
    }
    return s.substr(i);
}

} // namespace

UpdateSql::~UpdateSql()
{
    // The dataset may have been given another update object since; its pointer is cleared only
    // while it still leads here, or it would outlive this object.
    if (dataSet_ && dataSet_->updateObject() == this) dataSet_->setUpdateObject(nullptr);
}

Strings& UpdateSql::sql(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify: return modifySql;
    case UpdateKind::Insert: return insertSql;
    case UpdateKind::Delete: return deleteSql;
    }
    return modifySql;
}

void UpdateSql::apply(UpdateKind kind)
{
    if (!dataSet_) throw rtl::Exception((name.empty() ? "" : name + ": ") + "No dataset");
    run(kind, dataSet_->currentValues(), dataSet_->currentOldValues());
}

namespace {
const Value& valorEm(const std::vector<Value>& v, int i) {
    // Static, so the returned reference stays valid. An index outside the row reads as null, which
    // lets a record without old values pass through the same code.
    static const Value none;
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : none;
}
} // namespace

// The statement's parameters for these values; OUT envia: false when it sends nothing.
Params UpdateSql::parametros(UpdateKind kind, const std::string& text, const std::vector<Value>& newValues,
                             const std::vector<Value>& oldValues, bool& envia) const
{
    Params params;
    envia = false;
    if (leadingCode(text).empty()) return params;   // only comments: nothing to write
    if (!dataSet_) throw rtl::Exception((name.empty() ? "" : name + ": ") + "No dataset");
    Dataset& ds = *dataSet_;
    // For a modify statement with :QTD and :OLD_ID, an edit to another field leaves writesFields
    // true and changed false, so nothing is sent. One with only OLD_ parameters leaves
    // writesFields false and is sent.
    bool writesFields = false, changed = false;
    for (const auto& n : parseParamNames(text)) {
        Param& p = params[n];
        // The prefix counts only when the rest names a field. With a field OLD_PRECO and no PRECO,
        // ":OLD_PRECO" falls through and binds that field's new value.
        if (n.size() > 4 && strncasecmp(n.c_str(), "OLD_", 4) == 0) {
            if (Field* f = ds.findField(n.substr(4))) {
                p.value = valorEm(oldValues, f->index());
                p.declared = valueTypeOf(f->dataType());
                continue;
            }
        }
        if (Field* f = ds.findField(n)) {
            p.value = valorEm(newValues, f->index());
            p.declared = valueTypeOf(f->dataType());
            writesFields = true;
            if (!(p.value == valorEm(oldValues, f->index()))) changed = true;
        }
    }
    // A change only to columns the statement does not write (selection marks,
    // computed columns) sends nothing: rewriting the values as read could overwrite
    // what another session changed meanwhile.
    envia = !(kind == UpdateKind::Modify && writesFields && !changed && !writesShownValues);
    return params;
}

bool UpdateSql::writes(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues)
{
    bool envia = false;
    const std::string text = sql(kind).text();
    // The parameters are dropped; only the decision in envia matters here.
    parametros(kind, text, newValues, oldValues, envia);
    return envia;
}

void UpdateSql::run(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues)
{
    const std::string text = sql(kind).text();
    // Tested before the dataset, so a statement of comments alone returns quietly even with none
    // attached.
    if (leadingCode(text).empty()) return;          // only comments: nothing to write
    // The cast gives null both for no dataset and for one that is not a Query; the two end in the
    // same exception.
    auto* query = dynamic_cast<Query*>(dataSet_);
    if (!query) throw rtl::Exception((name.empty() ? "" : name + ": ") + "No dataset");
    bool envia = false;
    Params params = parametros(kind, text, newValues, oldValues, envia);
    if (!envia) return;

    // Adapts the parameters in place from the original text, the same text that sqlForDatabase
    // converts, so this has to come before execute.
    paramsForDatabase(text, params);
    query->database().execute(sqlForDatabase(text), params);
}

} // namespace data
