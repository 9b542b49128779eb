#pragma once
// Rows in memory with fields, a current record, states, events and cached updates:
// the base of Query and MemTable.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Field.h"
#include "platform/data/PackedRow.h"
#include "platform/data/Value.h"

namespace data {

class DataSource;
class UpdateSql;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };

// What a dataset tells the data sources linked to it.
enum class DataEvent {
    ActiveChanged,    // opened or closed
    RecordChanged,    // a field (or the whole current record) changed
    DataSetChanged,   // rows changed: open, filter, insert, delete, cancel, enableControls
    DataSetScrolled,  // another record became current
    StateChanged,     // browse / edit / insert
    UpdateData,       // before post: controls write their pending text into fields
    LayoutChanged,    // fields added or their display properties changed
};

// A position that survives scrolling, filtering and sorting (not reopening by rows that moved).
struct Bookmark {
    std::int64_t id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;      // text fields match on their beginning
};

class Dataset {
public:
    Dataset();
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    std::string name;               // component name (Q_Romaneio)

    // Lifecycle.
    void open();
    void close();
    bool active() const { return state_ != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DatasetState state() const { return state_; }
    // Close and open again, staying on the same bookmark when it still exists.
    void refresh();

    // Fields. Fields added before open (persistent, calculated, lookup) keep their
    // settings across reopenings; result columns without one get a field at open.
    // A Field reference stays valid for the dataset's life.
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const { return *fields_.at(size_t(index)); }
    const std::vector<Field*>& fields() const { return fields_; }
    Field& fieldByName(const std::string& name) const;      // rtl::Exception when missing
    Field* findField(const std::string& name) const;        // case-insensitive
    Field& addField(const std::string& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    Value fieldValue(const std::string& name) const { return fieldByName(name).value(); }
    std::vector<std::string> fieldNames() const;

    // Navigation over the visible rows (filter and sort applied).
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return view_.empty(); }
    int recordCount() const { return int(view_.size()); }
    int recNo() const;                 // 1-based; 0 when empty or inactive
    void setRecNo(int recNo);

    // Editing.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();           // posts a pending edit or insert
    bool modified() const { return modified_; }   // the record in edit/insert was written
    bool canModify() const { return !readOnly_; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v) { readOnly_ = v; }
    // append, the values by field position, post (with every event).
    void appendRecord(const std::vector<Value>& values);

    // Bookmarks.
    Bookmark bookmark() const;
    Bookmark bookmarkAt(int row) const;         // of visible row `row` (0-based), without moving
    int rowOf(const Bookmark& b) const;         // visible row of a bookmark, -1 when not shown
    bool bookmarkValid(const Bookmark& b) const;
    void gotoBookmark(const Bookmark& b);       // rtl::Exception when the record is gone

    // Search. keyFields are ";"-separated; one value per field.
    bool locate(const std::string& keyFields, const std::vector<Value>& keyValues, LocateOptions opts = {});
    bool locate(const std::string& keyField, const Value& keyValue, LocateOptions opts = {}) {
        return locate(keyField, std::vector<Value>{keyValue}, opts);
    }
    // Value of resultField in the first row that matches, null when none; does not move.
    Value lookup(const std::string& keyFields, const std::vector<Value>& keyValues, const std::string& resultField);

    // Filters: an expression ("SITUACAO = 'A' AND VALOR > 0", with AND OR NOT, parentheses,
    // = <> < > <= >=, IS NULL / IS NOT NULL, a trailing * on a text for a prefix) and/or
    // the onFilterRecord callback; both apply while filtered() is on.
    void setFilter(const std::string& expression);
    const std::string& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    bool filterCaseInsensitive = false;
    void refilter();                  // re-applies the filter after rows changed by code

    // Sorting by ";"-separated field names (ascending; nulls first), "" = load order.
    void setIndexFieldNames(const std::string& names);
    const std::string& indexFieldNames() const { return indexFieldNames_; }

    // Data-aware controls.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Cached updates: post and delete keep their changes in memory (per-row status);
    // applyUpdates writes them through the update object inside the database's
    // transaction (started and committed here when none is open); a failure rolls the
    // transaction back and leaves every change pending. commitUpdates clears the log.
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    UpdateSql* updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql* u);
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    bool updatesPending() const;
    // Whether saving would write anything: a pending change or the record being edited, leaving
    // out changes only to columns the update object does not write (a selection mark). A record
    // being inserted counts; without an update object every change counts.
    bool changesToWrite() const;
    UpdateStatus updateStatus() const;        // of the current record
    void revertRecord();                      // undoes the cached change of the current record

    // Events (may throw rtl::Abort to refuse: the state stays as it was).
    using Event = std::function<void(Dataset&)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event onNewRecord, onCalcFields;
    std::function<void(Dataset&, bool& accept)> onFilterRecord;

    // Data sources linked to this dataset (called by DataSource).
    void attachSource(DataSource* s);
    void detachSource(DataSource* s);
    // Sends an event to linked sources unless controls are disabled.
    void dataEvent(DataEvent e, Field* field = nullptr, int info = 0);

    // Raw access for fast readers (grids, exports): value of field index i in visible row r.
    Value valueAt(int row, int fieldIndex) const;

protected:
    // A subclass produces the result: columns and rows (Query runs its SQL; MemTable
    // starts empty with its defined fields). Rows are kept packed, one block each.
    struct Result {
        std::vector<std::string> names;
        std::vector<FieldType> types;
        std::vector<int> sizes;
        std::vector<PackedRow> rows;
        PackedRow::Store store;                          // where rows may lie
    };
    virtual void openResult(Result& out) = 0;
    virtual void closeResult() {}
    // Writes one cached change (Query: through the update object); the default does nothing.
    virtual void applyRow(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues);
    // Database transaction hooks for applyUpdates (none for in-memory datasets).
    virtual bool inTransaction() const { return false; }
    virtual void startTransaction() {}
    virtual void commitTransaction() {}
    virtual void rollbackTransaction() {}
    // Post and delete without cached updates (Query writes through its update object at once).
    virtual bool writesOnPost() const { return false; }

    // Drops every row (no events); the dataset stays open.
    void clearRows();
    // For subclasses that run SQL on behalf of the current record.
    std::vector<Value> currentValues() const;
    std::vector<Value> currentOldValues() const;

private:
    friend class Field;
    friend class UpdateSql;

    struct Row {
        PackedRow values;
        PackedRow original;                             // as fetched, once changed under cached updates
        UpdateStatus status = UpdateStatus::Unmodified;
        bool gone = false;                              // deleted and nothing left to write
        const PackedRow& asFetched() const { return original.empty() ? values : original; }
    };
    struct FilterExpr;

    inline const Value& currentValue(int index) const;
    const std::vector<Value>& currentDecoded() const;
    Value currentOld(int index) const;
    bool fieldWritten(int index) const;
    void writeField(Field& f, Value v);
    void bindFields(Result& r);
    void rebuildView(bool keepPosition);
    bool accepts(size_t rowIndex);
    void calcRow(std::vector<Value>& values);
    void calcRow(Row& row);
    bool needsCalc() const;
    void setState(DatasetState s);
    void startInsert(bool atEnd);
    void writeThrough(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues);
    void moveTo(int pos, int ends = 0);   // ends: -1 at the beginning, 1 at the end
    Row* currentRow();
    const Row* currentRow() const;
    void requireActive() const;
    void requireEditing(const Field& f) const;
    void checkCanModify() const;
    int compareRows(std::uint32_t a, std::uint32_t b) const;
    int findRow(const std::vector<int>& fields, const std::vector<Value>& keys, LocateOptions opts);
    std::vector<int> fieldIndexes(const std::string& names) const;
    std::string prefix() const;
    void fire(const Event& e) { if (e) e(*this); }

    std::vector<std::unique_ptr<Field>> ownedFields_;
    std::vector<Field*> fields_;                  // the current layout
    std::vector<std::pair<std::string, Field*>> fieldIndex_;   // sorted by upper-case name
    PackedRow::Store store_;                      // blocks of the rows as fetched
    std::vector<Row> rows_;                       // a bookmark is an index here
    std::vector<std::uint32_t> view_;             // visible rows, in order
    int pos_ = -1;                                // index into view_
    bool eof_ = true, bof_ = true;
    DatasetState state_ = DatasetState::Inactive;

    // Edit buffer of the current record while editing or inserting.
    std::vector<Value> buffer_;
    std::vector<bool> written_;
    bool modified_ = false;
    int insertAt_ = -1;                           // view position of an insert
    // Row read instead of the current one (filter and calculated fields).
    std::vector<Value>* peek_ = nullptr;
    // The current row unpacked, so that fields read it by reference; which row it holds.
    mutable std::vector<Value> current_;
    mutable std::int64_t currentRow_ = -1;

    std::string filterText_;
    std::shared_ptr<FilterExpr> filterExpr_;
    bool filtered_ = false;
    std::string indexFieldNames_;
    std::vector<int> sortFields_;

    int disableCount_ = 0;
    bool cachedUpdates_ = false;
    bool readOnly_ = false;
    UpdateSql* updateObject_ = nullptr;
    std::vector<DataSource*> sources_;
    inline static const Value nullValue_{};
};

inline const Value& Dataset::currentValue(int i) const
{
    const std::vector<Value>* v;
    if (peek_) {
        v = peek_;
    } else if (state_ == DatasetState::Browse) {
        if (pos_ < 0 || size_t(pos_) >= view_.size()) return nullValue_;
        const std::uint32_t r = view_[size_t(pos_)];
        v = currentRow_ == std::int64_t(r) ? &current_ : &currentDecoded();
    } else if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        v = &buffer_;
    } else {
        return nullValue_;
    }
    return size_t(i) < v->size() ? (*v)[size_t(i)] : nullValue_;   // -1 never fits
}

inline const Value& Field::value() const
{
    return owner_->currentValue(index_);
}

} // namespace data
