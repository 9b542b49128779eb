/*
 * Keeps a fetched result in memory and lets callers walk, edit, filter, sort and store it through
 * named fields. rows_ holds the records, view_ the indexes of those shown in display order, and
 * pos_ is a place in view_, not in rows_. A removed row is marked gone instead of erased, so the
 * indexes hold until the rows are cleared. Edits go to buffer_ until post packs them into the row,
 * which is either written at once or, with cached updates, kept with a status for applyUpdates.
 * Event handlers may move, post or close the dataset, so several methods test the state again
 * after firing one.
 */
#include "platform/data/Dataset.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/data/DataSource.h"
#include "platform/data/DatasetFilter.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace data {

namespace {

// Raises only the letters a to z, so "nome" becomes "NOME" while accented bytes stay as they are.
// Building and searching the name index must both use it, or names would stop matching.
std::string upperName(const std::string& s)
{
    std::string u = s;
    for (auto& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

} // namespace

// Parsed form of filterText_. The pointer to it is null when the text is blank, which means no
// expression filter.
struct Dataset::FilterExpr {
    filter::Node root;
};

Dataset::Dataset() = default;

Dataset::~Dataset()
{
    // Works on a copy, because a source told of the end may detach itself and change sources_
    // during the loop.
    const auto sources = sources_;
    for (auto* s : sources) s->dataSetDestroyed();
    // The update object may have been given to another dataset since, so its back pointer is
    // cleared only when it still leads here.
    if (updateObject_ && updateObject_->dataSet_ == this) updateObject_->dataSet_ = nullptr;
}

std::string Dataset::prefix() const
{
    return name.empty() ? std::string() : name + ": ";
}

void Dataset::requireActive() const
{
    if (state_ == DatasetState::Inactive)
        throw rtl::Exception(prefix() + "Não é possível executar esta operação com o conjunto de dados fechado");
}

void Dataset::checkCanModify() const
{
    if (readOnly_) throw rtl::Exception(prefix() + "Não é possível alterar um conjunto de dados somente leitura");
}

// ---------------------------------------------------------------- lifecycle

void Dataset::open()
{
    if (active()) return;
    fire(beforeOpen);
    Result r;
    openResult(r);
    bindFields(r);
    rows_.clear();
    store_ = std::move(r.store);
    currentRow_ = -1;
    rows_.reserve(r.rows.size());
    // Asked after bindFields, since the answer depends on the lookup fields in the new layout.
    const bool calc = needsCalc();
    for (auto& values : r.rows) rows_.push_back(Row{std::move(values), PackedRow(), UpdateStatus::Unmodified, false});
    r.rows.clear();
    // Set before the calculation and filter run, so that their handlers find an open dataset.
    state_ = DatasetState::Browse;
    try {
        if (calc)
            for (auto& row : rows_) calcRow(row);
        rebuildView(false);
    } catch (...) {
        // A failing calculation or filter leaves the dataset closed.
        state_ = DatasetState::Inactive;
        rows_.clear();
        store_.clear();
        currentRow_ = -1;
        view_.clear();
        throw;
    }
    pos_ = view_.empty() ? -1 : 0;
    bof_ = true;
    // An opened dataset stands at the beginning, and at the end as well only when no row is shown.
    // A loop that runs until the end therefore skips an empty result.
    eof_ = view_.empty();
    dataEvent(DataEvent::ActiveChanged);
    dataEvent(DataEvent::StateChanged);
    fire(afterOpen);
    fire(afterScroll);
}

// Drops an edit that was not posted. Callers that want to keep it must run checkBrowseMode first,
// as refresh does.
void Dataset::close()
{
    if (!active()) return;
    fire(beforeClose);
    buffer_.clear();
    written_.clear();
    modified_ = false;
    state_ = DatasetState::Inactive;
    rows_.clear();
    store_.clear();
    currentRow_ = -1;
    view_.clear();
    pos_ = -1;
    eof_ = bof_ = true;
    closeResult();
    // Back to the fields defined in code.
    std::vector<Field*> layout;
    // Fields made for result columns stay owned but leave the layout, so references to them remain
    // valid and bindFields can use them again at the next open. Index -1 marks a field outside the
    // layout.
    for (auto& f : ownedFields_) {
        f->index_ = -1;
        if (f->persistent_) layout.push_back(f.get());
    }
    for (size_t i = 0; i < layout.size(); ++i) layout[i]->index_ = int(i);
    fields_ = std::move(layout);
    fieldIndex_.clear();
    for (auto* f : fields_) fieldIndex_.emplace_back(upperName(f->fieldName()), f);
    std::sort(fieldIndex_.begin(), fieldIndex_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    dataEvent(DataEvent::ActiveChanged);
    dataEvent(DataEvent::StateChanged);
    fire(afterClose);
}

void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    const Bookmark b = bookmark();
    close();
    open();
    // The bookmark is a row index from before the reopening, so it leads to the row now fetched at
    // that place, provided the view shows it. Otherwise the cursor stays on the first row.
    if (!isEmpty() && bookmarkValid(b)) gotoBookmark(b);
}

void Dataset::clearRows()
{
    rows_.clear();
    store_.clear();
    currentRow_ = -1;
    view_.clear();
    pos_ = -1;
    eof_ = bof_ = true;
    dataEvent(DataEvent::DataSetChanged);
}

// ---------------------------------------------------------------- fields

void Dataset::bindFields(Result& r)
{
    std::vector<Field*> layout;
    layout.reserve(r.names.size() + ownedFields_.size());
    // the data fields kept by name (the first one of a name, as they were made) and the names
    // already in the layout, each upper-cased once
    std::unordered_map<std::string, Field*> ownedByName;
    ownedByName.reserve(ownedFields_.size() + r.names.size());
    // emplace keeps the first field of a name, so later ones with the same name never replace it
    // as the match for a column.
    for (auto& f : ownedFields_)
        if (f->fieldKind() == FieldKind::Data) ownedByName.emplace(upperName(f->fieldName()), f.get());
    std::unordered_set<std::string> inLayout;
    inLayout.reserve(r.names.size() + ownedFields_.size());
    for (size_t c = 0; c < r.names.size(); ++c) {
        std::string n = r.names[c];
        std::string key = upperName(n);
        // Three columns called A become A, A_1 and A_2. The search for a free suffix also steps
        // over a real column A_1 that came earlier.
        if (inLayout.count(key)) {                // a repeated column name gets a suffix
            int k = 1;
            while (inLayout.count(key + "_" + std::to_string(k))) ++k;
            n += "_" + std::to_string(k);
            key = upperName(n);
        }
        // a column no value typed (a computed one of an empty result) is text until one does
        const bool aberto = c < r.types.size() && r.types[c] == FieldType::Unknown;
        const FieldType t = aberto ? FieldType::String : c < r.types.size() ? r.types[c] : FieldType::Unknown;
        const int size = c < r.sizes.size() ? r.sizes[c] : 0;
        auto it = ownedByName.find(key);
        Field* f = it == ownedByName.end() ? nullptr : it->second;
        if (!f) {
            ownedFields_.push_back(std::make_unique<Field>(*this, n, t, size, FieldKind::Data));
            f = ownedFields_.back().get();
            ownedByName.emplace(key, f);
            // Marks the text type as provisional, since the result could not tell the real one.
            f->typeOpen_ = aberto;
        } else if (!f->persistent_ || f->type_ == FieldType::Unknown) {
            f->type_ = t;
            f->typeOpen_ = aberto;
            if (!f->persistent_ || f->size_ == 0) f->size_ = size;
        }
        layout.push_back(f);
        inLayout.insert(std::move(key));
    }
    // Fields defined in code without a column, such as calculated and lookup fields, follow after
    // the columns. Column c of the result thus keeps layout index c, which lets fetched rows be
    // used without reordering.
    for (auto& f : ownedFields_)
        if (f->persistent_ && std::find(layout.begin(), layout.end(), f.get()) == layout.end())
            layout.push_back(f.get());
    for (auto& f : ownedFields_) f->index_ = -1;
    for (size_t i = 0; i < layout.size(); ++i) layout[i]->index_ = int(i);
    fields_ = std::move(layout);
    fieldIndex_.clear();
    for (auto* f : fields_) fieldIndex_.emplace_back(upperName(f->fieldName()), f);
    // findField searches this index by halves, so it must be sorted by the upper-cased name.
    std::sort(fieldIndex_.begin(), fieldIndex_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Sort fields are names: resolve them against the new layout.
    sortFields_.clear();
    // Has to follow the rebuilding of fieldIndex_, which fieldIndexes uses to find the names. An
    // unknown sort field makes the open fail here.
    if (!indexFieldNames_.empty()) sortFields_ = fieldIndexes(indexFieldNames_);
}

Field* Dataset::findField(const std::string& n) const
{
    const std::string key = upperName(n);
    auto it = std::lower_bound(fieldIndex_.begin(), fieldIndex_.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    if (it != fieldIndex_.end() && it->first == key) return it->second;
    // addField empties the index while the dataset is closed, so the fields are then searched one
    // by one. On an open dataset the index is complete and a miss is final.
    if (state_ == DatasetState::Inactive)
        for (auto* f : fields_)
            if (upperName(f->fieldName()) == key) return f;
    return nullptr;
}

Field& Dataset::fieldByName(const std::string& n) const
{
    Field* f = findField(n);
    if (!f) throw rtl::Exception(prefix() + "Field '" + n + "' not found");
    return *f;
}

Field& Dataset::addField(const std::string& n, FieldType type, int size, FieldKind kind)
{
    if (active()) throw rtl::Exception(prefix() + "Cannot perform this operation on an open dataset");
    for (auto& f : ownedFields_) {
        // A field left from an earlier result is turned into one defined in code. The object stays
        // the same, so pointers to it remain good, and only a name already defined in code counts
        // as a duplicate.
        if (upperName(f->fieldName()) != upperName(n)) continue;
        if (f->persistent_) throw rtl::Exception(prefix() + "Duplicate field name '" + n + "'");
        f->type_ = type;
        f->size_ = size;
        f->kind_ = kind;
        f->persistent_ = true;
        f->index_ = int(fields_.size());
        fields_.push_back(f.get());
        fieldIndex_.clear();
        return *f;
    }
    ownedFields_.push_back(std::make_unique<Field>(*this, n, type, size, kind));
    Field& f = *ownedFields_.back();
    f.persistent_ = true;
    f.index_ = int(fields_.size());
    fields_.push_back(&f);
    fieldIndex_.clear();
    return f;
}

std::vector<std::string> Dataset::fieldNames() const
{
    std::vector<std::string> out;
    for (auto* f : fields_) out.push_back(f->fieldName());
    return out;
}

// Splits names at semicolons and trims each part. "ID; NAME" gives two indexes in that order,
// empty parts are skipped, and an unknown name raises through fieldByName.
std::vector<int> Dataset::fieldIndexes(const std::string& names) const
{
    std::vector<int> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        const std::string n = rtl::trim(names.substr(start, end - start));
        if (!n.empty()) out.push_back(fieldByName(n).index());
        start = end + 1;
    }
    return out;
}

// Tells whether calcRow has work to do: calculated values come from the onCalcFields handler,
// lookup values from other datasets.
bool Dataset::needsCalc() const
{
    if (onCalcFields) return true;
    for (auto* f : fields_)
        if (f->fieldKind() == FieldKind::Lookup) return true;
    return false;
}

void Dataset::calcRow(Row& row)
{
    std::vector<Value> values = row.values.values(fields_.size());
    calcRow(values);
    row.values = PackedRow(values);
    // The decoded copy in current_ may belong to this row and would now be out of date.
    currentRow_ = -1;
}

void Dataset::calcRow(std::vector<Value>& values)
{
    // Cleared first, so a field that the handler or lookup leaves alone reads as null and not as
    // the value of the previous run.
    for (auto* f : fields_)
        if (f->calculated()) values[size_t(f->index_)] = Value();
    auto* savedPeek = peek_;
    const DatasetState savedState = state_;
    // While peek_ is set, currentValues reads from this row and writeField writes to it, so
    // handlers work on the row being calculated and not on the current one. The former pointer and
    // state are restored on both ways out, which also allows a calculation inside another.
    peek_ = &values;
    state_ = DatasetState::CalcFields;
    try {
        for (auto* f : fields_) {
            // A lookup whose dataset is unset or closed stays null instead of raising.
            if (f->fieldKind() != FieldKind::Lookup || !f->lookupDataSet || !f->lookupDataSet->active()) continue;
            std::vector<Value> keys;
            for (int k : fieldIndexes(f->keyFields)) keys.push_back(values[size_t(k)]);
            values[size_t(f->index_)] = f->lookupDataSet->lookup(f->lookupKeyFields, keys, f->lookupResultField);
        }
        // Runs after the lookups, so the handler can use the values they found.
        if (onCalcFields) onCalcFields(*this);
    } catch (...) {
        peek_ = savedPeek;
        state_ = savedState;
        throw;
    }
    peek_ = savedPeek;
    state_ = savedState;
}

Value Dataset::currentOld(int i) const
{
    // During an insert pos_ still points to a neighbouring row, whose values must not pass for the
    // old values of the new record.
    if (i < 0 || state_ == DatasetState::Insert) return Value();
    const Row* r = currentRow();
    return r ? r->asFetched().at(size_t(i)) : Value();
}

bool Dataset::fieldWritten(int i) const
{
    return i >= 0 && size_t(i) < written_.size() && written_[size_t(i)];
}

std::vector<Value> Dataset::currentValues() const
{
    // The order matters: a row under calculation or filtering comes before the edit buffer, and
    // the buffer before the stored row.
    if (peek_) return *peek_;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return buffer_;
    return currentRow() ? currentDecoded() : std::vector<Value>();
}

// Decodes the current row once and keeps it in current_ until another row is asked for. The caller
// must know that pos_ is inside view_. Code that changes the values of a row has to set
// currentRow_ to -1, or this returns the old ones. The reference is overwritten by the next
// decoding.
const std::vector<Value>& Dataset::currentDecoded() const
{
    const std::uint32_t r = view_[size_t(pos_)];
    if (currentRow_ != std::int64_t(r)) {
        rows_[r].values.valuesInto(current_, fields_.size());
        currentRow_ = r;
    }
    return current_;
}

std::vector<Value> Dataset::currentOldValues() const
{
    if (state_ == DatasetState::Insert) return {};
    const Row* r = currentRow();
    return r ? r->asFetched().values(fields_.size()) : std::vector<Value>();
}

// Takes a position in the view, not an index into rows_, and reads the stored row, so values still
// in the edit buffer do not show.
Value Dataset::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || size_t(row) >= view_.size() || fieldIndex < 0) return Value();
    return rows_[view_[size_t(row)]].values.at(size_t(fieldIndex));
}

Dataset::Row* Dataset::currentRow()
{
    if (pos_ < 0 || size_t(pos_) >= view_.size()) return nullptr;
    return &rows_[view_[size_t(pos_)]];
}

const Dataset::Row* Dataset::currentRow() const
{
    if (pos_ < 0 || size_t(pos_) >= view_.size()) return nullptr;
    return &rows_[view_[size_t(pos_)]];
}

void Dataset::requireEditing(const Field& f) const
{
    requireActive();
    // The rights are reversed during a calculation: only calculated fields may be written then,
    // while an edit or insert accepts only data fields that are not read-only.
    if (state_ == DatasetState::CalcFields) {
        if (!f.calculated())
            throw rtl::Exception(prefix() + "O campo '" + f.fieldName() + "' não pode ser alterado");
        return;
    }
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw rtl::Exception(prefix() + "O conjunto de dados não está em edição ou inclusão");
    if (f.readOnly() || f.fieldKind() != FieldKind::Data)
        throw rtl::Exception(prefix() + "O campo '" + f.fieldName() + "' não pode ser alterado");
}

void Dataset::writeField(Field& f, Value v)
{
    requireEditing(f);
    if (f.index_ < 0) throw rtl::Exception(prefix() + "Field '" + f.fieldName() + "' not found");
    const size_t i = size_t(f.index_);
    if (state_ == DatasetState::CalcFields) {
        (*peek_)[i] = std::move(v);
        return;
    }
    Value previous = buffer_[i];
    // Stored before onValidate so that the handler reads the new value from the field. When it
    // raises, the previous value returns and the field does not count as written.
    buffer_[i] = std::move(v);
    if (f.onValidate) {
        try {
            f.onValidate(f);
        } catch (...) {
            buffer_[i] = std::move(previous);
            throw;
        }
    }
    if (written_.size() < buffer_.size()) written_.resize(buffer_.size());
    written_[i] = true;
    modified_ = true;
    // Calculated fields may depend on the changed one, so they are brought up to date before
    // onChange and the sources look.
    if (needsCalc()) calcRow(buffer_);
    if (f.onChange) f.onChange(f);
    // The change handler may have posted or cancelled the record.
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        dataEvent(DataEvent::RecordChanged, &f);
}

// ---------------------------------------------------------------- navigation

int Dataset::recNo() const
{
    if (!active() || view_.empty()) return 0;
    // The new record has no row yet, so its number comes from the planned place: inserting before
    // the third row, insertAt_ is 2 and the number 3.
    if (state_ == DatasetState::Insert) return insertAt_ + 1;
    return pos_ + 1;
}

// Common path of the absolute moves. A negative ends sets the beginning flag, a positive one the
// end flag, and 0 clears both.
void Dataset::moveTo(int target, int ends)
{
    requireActive();
    checkBrowseMode();
    fire(beforeScroll);
    // Read after checkBrowseMode and the handler, because posting may itself move the cursor and
    // the event should report only this move.
    const int old = pos_;
    if (view_.empty()) {
        pos_ = -1;
        eof_ = bof_ = true;
    } else {
        // Targets outside the view land on the nearest row: with 10 rows, setRecNo(0) goes to
        // position 0 and setRecNo(99) to position 9.
        pos_ = std::clamp(target, 0, int(view_.size()) - 1);
        bof_ = ends < 0;
        eof_ = ends > 0;
    }
    dataEvent(DataEvent::DataSetScrolled, nullptr, pos_ - old);
    fire(afterScroll);
}

void Dataset::first()
{
    moveTo(0, -1);
}

void Dataset::last()
{
    moveTo(int(view_.size()) - 1, 1);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

// Moves relative to the current row and returns the distance really covered. With 10 rows and pos_
// 8, moveBy(5) aims at 13, stops at 9, sets eof_ and returns 1. Arriving exactly on the last row
// leaves eof_ false; only a step beyond it sets the flag, so a loop with next() still visits that
// row.
int Dataset::moveBy(int distance)
{
    requireActive();
    if (state_ != DatasetState::Browse) checkBrowseMode();
    fire(beforeScroll);
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
    const int old = pos_;
    eof_ = bof_ = false;
    const int n = int(view_.size());
    if (n == 0) {
        eof_ = bof_ = true;
        pos_ = -1;
    } else {
        int target = pos_ + distance;
        if (target >= n) {
            target = n - 1;
            eof_ = true;
        } else if (target < 0) {
            target = 0;
            bof_ = true;
        }
        pos_ = target;
    }
    dataEvent(DataEvent::DataSetScrolled, nullptr, pos_ - old);
    fire(afterScroll);
    return pos_ - old;
}

void Dataset::setRecNo(int recNo)
{
    moveTo(recNo - 1);
}

// ---------------------------------------------------------------- editing

void Dataset::setState(DatasetState s)
{
    if (state_ == s) return;
    state_ = s;
    dataEvent(DataEvent::StateChanged);
}

void Dataset::checkBrowseMode()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    // Sent before modified_ is tested, because a source may answer by writing fields. A record
    // nobody changed is then cancelled, so an untouched insert adds no row.
    dataEvent(DataEvent::UpdateData);
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::edit()
{
    requireActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    if (view_.empty()) {
        insert();
        return;
    }
    checkCanModify();
    fire(beforeEdit);
    if (state_ != DatasetState::Browse || !currentRow()) return;   // the handler moved on
    // The edit works on a copy. The stored row stays as it was until post, so cancel has only to
    // drop the buffer.
    buffer_ = currentRow()->values.values(fields_.size());
    written_.assign(buffer_.size(), false);
    modified_ = false;
    setState(DatasetState::Edit);
    dataEvent(DataEvent::RecordChanged);
    fire(afterEdit);
}

void Dataset::append()
{
    requireActive();
    checkBrowseMode();
    startInsert(true);
}

void Dataset::insert()
{
    requireActive();
    checkBrowseMode();
    startInsert(view_.empty() || pos_ < 0);
}

// Opens the insert buffer before the current row or after the last one.
void Dataset::startInsert(bool atEnd)
{
    checkCanModify();
    fire(beforeInsert);
    fire(beforeScroll);
    if (state_ != DatasetState::Browse) return;                     // the handler moved on
    // Only the planned place is kept and pos_ does not move, so cancelling the insert returns to
    // the row that was current before.
    insertAt_ = atEnd ? int(view_.size()) : std::clamp(pos_, 0, int(view_.size()));
    buffer_.assign(fields_.size(), Value());
    written_.assign(fields_.size(), false);
    modified_ = false;
    setState(DatasetState::Insert);
    // A failure while the new record is prepared ends the insert, so the dataset is not left in
    // Insert state with a half-filled buffer.
    try {
        if (needsCalc()) calcRow(buffer_);
        fire(onNewRecord);
    } catch (...) {
        buffer_.clear();
        written_.clear();
        setState(DatasetState::Browse);
        throw;
    }
    // Defaults set by onNewRecord do not count as changes; otherwise leaving an untouched new
    // record would post it.
    modified_ = false;
    dataEvent(DataEvent::DataSetChanged);
    fire(afterInsert);
    fire(afterScroll);
}

// Stores the buffer in a row and returns to Browse. The database is written before the row in
// memory changes, so a refused write leaves the edit open with its buffer, ready to be corrected
// or cancelled.
void Dataset::post()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    dataEvent(DataEvent::UpdateData);
    fire(beforePost);
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;   // the handler ended it
    // Checked after beforePost, which may fill them.
    for (auto* f : fields_)
        if (f->required() && f->fieldKind() == FieldKind::Data && buffer_[size_t(f->index_)].isNull())
            throw rtl::Exception(prefix() + "O campo '" + f->displayLabel() + "' deve ter um valor");
    if (needsCalc()) calcRow(buffer_);
    std::uint32_t rowIndex;
    if (state_ == DatasetState::Edit) {
        rowIndex = view_[size_t(pos_)];
        Row& r = rows_[rowIndex];
        if (!cachedUpdates_ && writesOnPost())
            writeThrough(UpdateKind::Modify, buffer_, r.asFetched().values(buffer_.size()));
        // Only the first change saves the fetched values. A field fetched as 5, posted as 6 and
        // then as 7 still has 5 in original, which is what the update must compare with. An
        // inserted row stays Inserted, as the database does not know it yet.
        if (cachedUpdates_ && r.status == UpdateStatus::Unmodified) {
            r.original = std::move(r.values);
            r.status = UpdateStatus::Modified;
        }
        r.values = PackedRow(buffer_);
    } else {
        if (!cachedUpdates_ && writesOnPost()) {
            const std::vector<Value> none(buffer_.size());
            writeThrough(UpdateKind::Insert, buffer_, none);
        }
        Row r;
        r.values = PackedRow(buffer_);
        r.status = cachedUpdates_ ? UpdateStatus::Inserted : UpdateStatus::Unmodified;
        rowIndex = std::uint32_t(rows_.size());
        rows_.push_back(std::move(r));
        // The view may have become shorter since the insert began, so the planned place is limited
        // again.
        const int at = std::clamp(insertAt_, 0, int(view_.size()));
        view_.insert(view_.begin() + at, rowIndex);
        pos_ = at;
    }
    buffer_.clear();
    written_.clear();
    modified_ = false;
    currentRow_ = -1;
    // The new values may belong elsewhere in the order, so the view is rebuilt and the row looked
    // up by its index. The rebuild also applies the filter; if it rejects the row, the cursor goes
    // to the first one.
    if (!sortFields_.empty()) {
        rebuildView(false);
        const auto it = std::find(view_.begin(), view_.end(), rowIndex);
        pos_ = it == view_.end() ? (view_.empty() ? -1 : 0) : int(it - view_.begin());
    }
    eof_ = bof_ = false;
    setState(DatasetState::Browse);
    dataEvent(DataEvent::DataSetChanged);
    fire(afterPost);
}

void Dataset::cancel()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    fire(beforeCancel);
    // The handler may have posted or ended the record itself, and then nothing is left to cancel.
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    buffer_.clear();
    written_.clear();
    modified_ = false;
    setState(DatasetState::Browse);
    if (view_.empty()) eof_ = bof_ = true;
    dataEvent(DataEvent::DataSetChanged);
    fire(afterCancel);
}

void Dataset::deleteRecord()
{
    requireActive();
    // A record being inserted is in no row yet, so deleting it just means giving it up.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (view_.empty()) throw rtl::Exception(prefix() + "Não é possível executar esta operação com o conjunto de dados vazio");
    checkCanModify();
    fire(beforeDelete);
    fire(beforeScroll);
    if (!active() || state_ == DatasetState::Insert || !currentRow()) return;   // the handler moved on
    const std::uint32_t rowIndex = view_[size_t(pos_)];
    Row& r = rows_[rowIndex];
    if (cachedUpdates_) {
        // A row inserted and deleted before the updates are applied never reached the database.
        // Marked gone, it is passed over by applyUpdates and cancelUpdates alike.
        if (r.status == UpdateStatus::Inserted) {
            r.gone = true;
        } else {
            // A modified row already holds its fetched values in original, and these must survive
            // so that the delete and a later cancelUpdates can use them.
            if (r.original.empty()) r.original = r.values;
        }
        r.status = UpdateStatus::Deleted;
    } else {
        if (writesOnPost())
            writeThrough(UpdateKind::Delete, r.values.values(fields_.size()), r.asFetched().values(fields_.size()));
        r.status = UpdateStatus::Deleted;
        r.gone = true;
    }
    buffer_.clear();
    written_.clear();
    modified_ = false;
    if (state_ != DatasetState::Browse) setState(DatasetState::Browse);
    // After the erase pos_ stands on the row that followed. Deleting the last of 3 rows moves pos_
    // from 2 to 1 and sets eof_, so a loop that deletes until the end stops there.
    const bool wasLast = size_t(pos_) + 1 == view_.size();
    view_.erase(view_.begin() + pos_);
    if (view_.empty()) {
        pos_ = -1;
        eof_ = bof_ = true;
    } else {
        if (pos_ >= int(view_.size())) pos_ = int(view_.size()) - 1;
        eof_ = wasLast;
        bof_ = false;
    }
    dataEvent(DataEvent::DataSetChanged);
    fire(afterDelete);
    fire(afterScroll);
}

void Dataset::appendRecord(const std::vector<Value>& values)
{
    append();
    try {
        // Values are matched by place in the layout. Extra values are ignored, and places of
        // calculated or lookup fields are skipped but still use up their value.
        for (size_t i = 0; i < values.size() && i < fields_.size(); ++i)
            if (fields_[i]->fieldKind() == FieldKind::Data) fields_[i]->setValue(values[i]);
        post();
    } catch (...) {
        // Ends the half-made insert. If the record has already left Insert state, cancel does
        // nothing on an open dataset.
        cancel();
        throw;
    }
}

// ---------------------------------------------------------------- bookmarks and search

Bookmark Dataset::bookmark() const
{
    if (!active() || state_ == DatasetState::Insert || pos_ < 0 || size_t(pos_) >= view_.size()) return {};
    // The id is the index in rows_, which sorting and filtering do not change, so a bookmark
    // outlives a rebuilt view.
    return Bookmark{std::int64_t(view_[size_t(pos_)])};
}

Bookmark Dataset::bookmarkAt(int row) const
{
    if (!active() || row < 0 || size_t(row) >= view_.size()) return {};
    return Bookmark{std::int64_t(view_[size_t(row)])};
}

int Dataset::rowOf(const Bookmark& b) const
{
    if (!active() || b.id < 0) return -1;
    const auto it = std::find(view_.begin(), view_.end(), std::uint32_t(b.id));
    return it == view_.end() ? -1 : int(it - view_.begin());
}

bool Dataset::bookmarkValid(const Bookmark& b) const
{
    if (!active() || b.id < 0 || size_t(b.id) >= rows_.size()) return false;
    // Being in rows_ is not enough: a row hidden by the filter or deleted has no place in the view
    // to go to.
    return std::find(view_.begin(), view_.end(), std::uint32_t(b.id)) != view_.end();
}

void Dataset::gotoBookmark(const Bookmark& b)
{
    requireActive();
    const auto it = b.id < 0 ? view_.end() : std::find(view_.begin(), view_.end(), std::uint32_t(b.id));
    if (it == view_.end()) throw rtl::Exception(prefix() + "Registro não encontrado");
    moveTo(int(it - view_.begin()));
}

namespace {

bool isText(const Value& v) { return v.type() == ValueType::String; }

// Matches a field value against a search key (locate, lookup, filters).
bool matches(const Value& v, const Value& key, bool caseInsensitive, bool partial)
{
    // A null key finds only nulls. An empty text key finds nulls too, and in text fields also
    // empty strings.
    if (key.isNull() || (isText(key) && key.string().empty() && !isText(v))) return v.isNull();
    if (v.isNull()) return false;
    if (isText(v) || isText(key)) {
        if (!isText(v) && v.type() != ValueType::Blob) {
            // Number or date against a text key: compare as the field's type.
            try {
                const Value k = convertForField(fieldTypeOf(v.type()), key);
                return k.isNull() ? false : valueAsFloat(k) == valueAsFloat(v);
            } catch (const rtl::Exception&) {
                // A key that cannot be read as the field's type, such as letters against a number,
                // matches no row instead of making the search fail.
                return false;
            }
        }
        std::string a = valueAsString(v), b = valueAsString(key);
        if (caseInsensitive) {
            a = rtl::upperAccents(a);
            b = rtl::upperAccents(b);
        }
        // A partial key must stand at the start of the value: "Sil" finds "Silva", but "ilva" does
        // not.
        if (partial) return a.compare(0, b.size(), b) == 0;
        return a == b;
    }
    if (v.type() == ValueType::Blob || key.type() == ValueType::Blob) return v == key;
    return valueAsFloat(v) == valueAsFloat(key);
}

} // namespace

// Searches the view from the top and returns a position in it, or -1, so filtered and deleted rows
// are not found. Fields and keys are paired by order, and a row must match them all.
int Dataset::findRow(const std::vector<int>& idx, const std::vector<Value>& keys, LocateOptions opts)
{
    if (idx.size() != keys.size()) throw rtl::Exception(prefix() + "Wrong number of key values");
    for (size_t p = 0; p < view_.size(); ++p) {
        const auto& v = rows_[view_[p]].values;
        bool ok = true;
        for (size_t k = 0; k < idx.size() && ok; ++k)
            ok = matches(v.at(size_t(idx[k])), keys[k], opts.caseInsensitive, opts.partialKey);
        if (ok) return int(p);
    }
    return -1;
}

bool Dataset::locate(const std::string& keyFields, const std::vector<Value>& keyValues, LocateOptions opts)
{
    requireActive();
    checkBrowseMode();
    const int p = findRow(fieldIndexes(keyFields), keyValues, opts);
    // A miss leaves the cursor where it is, though a pending edit has been ended by then.
    if (p < 0) return false;
    moveTo(p);
    return true;
}

Value Dataset::lookup(const std::string& keyFields, const std::vector<Value>& keyValues, const std::string& resultField)
{
    requireActive();
    // Neither moves the cursor nor ends an edit, so calcRow can call it on another dataset at any
    // time. It reads stored rows, so an edit not yet posted there is not seen.
    const int p = findRow(fieldIndexes(keyFields), keyValues, {});
    if (p < 0) return Value();
    return rows_[view_[size_t(p)]].values.at(size_t(fieldByName(resultField).index()));
}

// ---------------------------------------------------------------- filter and sort

void Dataset::setFilter(const std::string& expression)
{
    if (expression == filterText_) return;
    std::shared_ptr<FilterExpr> parsed;
    if (!rtl::trim(expression).empty()) {
        parsed = std::make_shared<FilterExpr>();
        // Parsed before anything is stored, so an expression that raises leaves the former filter
        // in force.
        parsed->root = filter::parse(expression);
    }
    filterText_ = expression;
    filterExpr_ = std::move(parsed);
    if (active() && filtered_) {
        checkBrowseMode();
        rebuildView(false);
        first();
        dataEvent(DataEvent::DataSetChanged);
    }
}

void Dataset::setFiltered(bool on)
{
    if (on == filtered_) return;
    // Ends a pending edit before the switch, because its post may rebuild the view and should do
    // so under the old setting.
    if (active()) checkBrowseMode();
    filtered_ = on;
    if (active()) {
        rebuildView(false);
        first();
        dataEvent(DataEvent::DataSetChanged);
    }
}

void Dataset::refilter()
{
    requireActive();
    checkBrowseMode();
    rebuildView(true);
    dataEvent(DataEvent::DataSetChanged);
}

bool Dataset::accepts(size_t rowIndex)
{
    const PackedRow& row = rows_[rowIndex].values;
    bool ok = true;
    // The expression reads the packed row directly. Only when it accepts is the row decoded for
    // onFilterRecord, so the handler can narrow the choice further but never sees rows the
    // expression refused.
    if (filterExpr_)
        ok = filter::eval(filterExpr_->root, [&](const std::string& n) { return row.at(size_t(fieldByName(n).index())); },
                          filterCaseInsensitive);
    if (!ok || !onFilterRecord) return ok;
    std::vector<Value> values = row.values(fields_.size());
    auto* saved = peek_;
    // Lets the handler read the fields of the row under test through currentValues, although the
    // cursor stands elsewhere.
    peek_ = &values;
    try {
        onFilterRecord(*this, ok);
    } catch (...) {
        peek_ = saved;
        throw;
    }
    peek_ = saved;
    return ok;
}

// Orders two rows by the sort fields, the first difference deciding. Nulls come before everything
// and equal each other, and blobs have no order.
int Dataset::compareRows(std::uint32_t a, std::uint32_t b) const
{
    for (int i : sortFields_) {
        // Nulls and text are settled on the packed cells, which spares the decoding below for the
        // commonest comparisons.
        const PackedRow::Cell cx = rows_[a].values.cell(size_t(i));
        const PackedRow::Cell cy = rows_[b].values.cell(size_t(i));
        if (cx.type == ValueType::Null || cy.type == ValueType::Null) {
            if (cx.type != cy.type) return cx.type == ValueType::Null ? -1 : 1;
            continue;
        }
        if (cx.type == ValueType::String && cy.type == ValueType::String) {
            const int c = cx.bytes.compare(cy.bytes);
            if (c) return c < 0 ? -1 : 1;
            continue;
        }
        const Value x = rows_[a].values.at(size_t(i)), y = rows_[b].values.at(size_t(i));
        if (isText(x) || isText(y)) {
            const int c = valueAsString(x).compare(valueAsString(y));
            if (c) return c < 0 ? -1 : 1;
            continue;
        }
        if (x.type() == ValueType::Blob || y.type() == ValueType::Blob) continue;
        const double dx = valueAsFloat(x), dy = valueAsFloat(y);
        if (dx != dy) return dx < dy ? -1 : 1;
    }
    return 0;
}

// Builds the list of shown rows anew from rows_, then sorts it. Without keepPosition pos_ is left
// untouched and may no longer fit, so the caller must set it afterwards.
void Dataset::rebuildView(bool keepPosition)
{
    const std::int64_t keep = keepPosition && pos_ >= 0 && size_t(pos_) < view_.size() ? view_[size_t(pos_)] : -1;
    view_.clear();
    view_.reserve(rows_.size());
    const bool filtering = filtered_ && (filterExpr_ || onFilterRecord);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        if (r.gone || r.status == UpdateStatus::Deleted) continue;
        if (!filtering || accepts(i)) view_.push_back(std::uint32_t(i));
    }
    if (!sortFields_.empty())
        std::stable_sort(view_.begin(), view_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return compareRows(a, b) < 0;
        });
    if (!keepPosition) return;
    const auto it = keep < 0 ? view_.end() : std::find(view_.begin(), view_.end(), std::uint32_t(keep));
    if (it != view_.end())
        pos_ = int(it - view_.begin());
    else
        pos_ = view_.empty() ? -1 : std::clamp(pos_, 0, int(view_.size()) - 1);
    eof_ = bof_ = view_.empty();
}

void Dataset::setIndexFieldNames(const std::string& names)
{
    if (active()) {
        checkBrowseMode();
        // Resolved before anything is stored, so an unknown name raises and leaves the current
        // order alone. On a closed dataset the names are only noted, and bindFields resolves them
        // at the next open.
        const auto idx = fieldIndexes(names);
        indexFieldNames_ = names;
        sortFields_ = idx;
        rebuildView(false);
        first();
        dataEvent(DataEvent::DataSetChanged);
    } else {
        indexFieldNames_ = names;
    }
}

// ---------------------------------------------------------------- controls

void Dataset::disableControls()
{
    // Calls nest: the sources hear nothing until enableControls has been called as many times.
    ++disableCount_;
}

void Dataset::enableControls()
{
    if (disableCount_ == 0) return;
    // Events are dropped and not queued while the count is above 0, so this single one tells the
    // sources to read everything again.
    if (--disableCount_ == 0 && active()) dataEvent(DataEvent::DataSetChanged);
}

void Dataset::attachSource(DataSource* s)
{
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Dataset::detachSource(DataSource* s)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void Dataset::dataEvent(DataEvent e, Field* field, int info)
{
    if (disableCount_ > 0 || sources_.empty()) return;
    // A source may attach or detach others while it is notified, so the loop runs over a copy.
    const auto sources = sources_;
    for (auto* s : sources) s->notify(e, field, info);
}

// ---------------------------------------------------------------- cached updates

void Dataset::setCachedUpdates(bool on)
{
    if (on == cachedUpdates_) return;
    if (active() && !on) {
        checkBrowseMode();
        // Changes not yet taken over by commitUpdates are undone here, because without the cache
        // nothing would write them later.
        cancelUpdates();
    }
    cachedUpdates_ = on;
}

void Dataset::setUpdateObject(UpdateSql* u)
{
    if (updateObject_ && updateObject_->dataSet_ == this) updateObject_->dataSet_ = nullptr;
    updateObject_ = u;
    // The link runs both ways and is checked from both ends, since an update object holds one
    // dataset at a time and may have moved on.
    if (u) u->dataSet_ = this;
}

bool Dataset::updatesPending() const
{
    for (const auto& r : rows_)
        if (!r.gone && r.status != UpdateStatus::Unmodified) return true;
    return false;
}

bool Dataset::changesToWrite() const
{
    if (!active()) return false;
    if (state_ == DatasetState::Insert) return true;
    // Without an update object each pending row counts. With one, a modified row counts only if
    // the object would write something for its new and old values, so a row edited back to its
    // fetched values need not count.
    if (!updateObject_) return updatesPending() || state_ == DatasetState::Edit;
    const size_t width = fields_.size();
    const std::vector<Value> none(width);
    for (const auto& r : rows_) {
        if (r.gone || r.status == UpdateStatus::Unmodified) continue;
        if (r.status != UpdateStatus::Modified) return true;
        if (updateObject_->writes(UpdateKind::Modify, r.values.values(width), r.asFetched().values(width))) return true;
    }
    return state_ == DatasetState::Edit && updateObject_->writes(UpdateKind::Modify, currentValues(), currentOldValues());
}

UpdateStatus Dataset::updateStatus() const
{
    if (state_ == DatasetState::Insert) return UpdateStatus::Inserted;
    const Row* r = currentRow();
    return r ? r->status : UpdateStatus::Unmodified;
}

void Dataset::applyRow(UpdateKind, const std::vector<Value>&, const std::vector<Value>&) {}

void Dataset::writeThrough(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues)
{
    // Stored at once: committed with the row unless the caller holds a transaction.
    const bool own = !inTransaction();
    if (own) startTransaction();
    try {
        applyRow(kind, newValues, oldValues);
    } catch (...) {
        // Rolls back only a transaction begun here, and only if it is still open, as the failure
        // may have ended it. The caller's transaction is left for the caller to decide.
        if (own && inTransaction()) rollbackTransaction();
        throw;
    }
    if (own) commitTransaction();
}

// Sends the pending rows as deletes, then modifications, then inserts, so a new record can take a
// key that a deleted one frees. The rows keep their status afterwards: commitUpdates must follow
// once the changes are stored, or the next call would send them again.
void Dataset::applyUpdates()
{
    requireActive();
    if (!cachedUpdates_) throw rtl::Exception(prefix() + "Cached updates not enabled");
    checkBrowseMode();
    const bool own = !inTransaction();
    if (own) startTransaction();
    try {
        const size_t width = fields_.size();
        const std::vector<Value> none(width);
        for (auto& r : rows_)
            if (!r.gone && r.status == UpdateStatus::Deleted)
                applyRow(UpdateKind::Delete, r.values.values(width), r.asFetched().values(width));
        for (auto& r : rows_)
            if (!r.gone && r.status == UpdateStatus::Modified)
                applyRow(UpdateKind::Modify, r.values.values(width), r.asFetched().values(width));
        for (auto& r : rows_)
            if (!r.gone && r.status == UpdateStatus::Inserted) applyRow(UpdateKind::Insert, r.values.values(width), none);
    } catch (...) {
        if (inTransaction()) rollbackTransaction();
        throw;
    }
    if (own) commitTransaction();
}

// Makes the present values the new starting point for later changes. Deleted rows are marked gone
// but stay in rows_, so the indexes held in view_ and in bookmarks do not shift.
void Dataset::commitUpdates()
{
    for (auto& r : rows_) {
        if (r.status == UpdateStatus::Deleted) r.gone = true;
        else r.status = UpdateStatus::Unmodified;
        r.original = PackedRow();
    }
}

// Takes the rows back to their state before the cached changes: inserted ones go, modified ones
// regain their fetched values, and deleted ones return to the view through the rebuild.
void Dataset::cancelUpdates()
{
    if (!active()) return;
    // The open edit goes first, since its buffer belongs to a row that may be about to vanish.
    cancel();
    for (auto& r : rows_) {
        if (r.gone) continue;
        if (r.status == UpdateStatus::Inserted) {
            r.gone = true;
            continue;
        }
        if (!r.original.empty()) r.values = std::move(r.original);
        r.original = PackedRow();
        r.status = UpdateStatus::Unmodified;
    }
    currentRow_ = -1;
    rebuildView(true);
    if (!view_.empty()) eof_ = bof_ = false;
    dataEvent(DataEvent::DataSetChanged);
}

void Dataset::revertRecord()
{
    requireActive();
    cancel();
    Row* r = currentRow();
    if (!r || r->status == UpdateStatus::Unmodified) return;
    // An inserted row has no fetched values to return to, so reverting removes it and the view is
    // rebuilt. A modified row gets its values back in place, without being sorted or filtered
    // again.
    if (r->status == UpdateStatus::Inserted) {
        r->gone = true;
        r->status = UpdateStatus::Deleted;
        rebuildView(true);
    } else {
        if (!r->original.empty()) r->values = std::move(r->original);
        r->original = PackedRow();
        r->status = UpdateStatus::Unmodified;
        currentRow_ = -1;
    }
    dataEvent(DataEvent::DataSetChanged);
}

} // namespace data
