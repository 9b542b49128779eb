/*
 * Turns the records of a dataset into the rows a grid shows, and writes cell edits back to that
 * dataset. GridView holds the columns, filter, sort order, selection and group state; a change
 * there marks the row list dirty, and the next reader of the rows rebuilds it, so row indexes and
 * group ids hold only until the next change. The focused row is the dataset's current record, so
 * focusing a row moves the dataset's cursor. Grid is the control: it keeps the text of one open
 * cell editor and hands it to the view, which checks, validates and stores it in the field. Typed
 * text must be posted before the focus moves, or it would belong to another cell.
 */
#include "platform/rtl/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NumberKinds.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"

namespace ui {

namespace {
// Used by displayText for a column that has neither a format of its own nor a field.
const std::string kSemFormato;

// True while an unposted record exists. The cell setters compare it before and after onValidate to
// learn whether the handler ended the record.
bool editingRecord(const data::Dataset* ds) {
    return ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert;
}

// Dates count as numbers, so they compare by their numeric value and a footer format applies to
// them too.
bool isNumber(const data::Value& v) {
    return v.type() == data::ValueType::Integer || v.type() == data::ValueType::Float ||
           v.type() == data::ValueType::DateTime;
}

// Text goes through parseNumber with its result ignored; d starts at 0, so text that yields no
// number adds 0 to a summary.
double numberOf(const data::Value& v) {
    switch (v.type()) {
    case data::ValueType::Integer: return double(v.integer());
    case data::ValueType::Float: return v.floating();
    case data::ValueType::DateTime: return v.dateTime().value;
    default: {
        double d = 0;
        text::parseNumber(data::valueAsString(v), d);
        return d;
    }
    }
}

// Nulls first; numbers and dates by value; texts by bytes.
int compareValues(const data::Value& a, const data::Value& b) {
    // Two nulls tie, null against 5 gives -1 and 5 against null gives 1. A descending sort
    // reverses the result, which puts the nulls last.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        double x = numberOf(a), y = numberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Reached when at least one side is text; both are then compared as strings, so "10" comes
    // before "9".
    std::string x = data::valueAsString(a), y = data::valueAsString(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// SQL-style LIKE with % and _, case-insensitive.
bool likeMatch(const std::u32string& s, size_t i, const std::u32string& p, size_t j) {
    // Matches s from i against p from j. With "casa" and "c%a", the c matches, then % tries the
    // rest "a" at positions 1, 2 and 3; only position 3 also reaches the end of the text.
    while (j < p.size()) {
        if (p[j] == U'%') {
            // k runs up to s.size() inclusive so that % can also stand for nothing, as a trailing
            // % must when the text is used up.
            for (size_t k = i; k <= s.size(); ++k)
                if (likeMatch(s, k, p, j + 1)) return true;
            return false;
        }
        // Even _ needs a character to stand for, so a pattern longer than the text fails here.
        if (i >= s.size()) return false;
        if (p[j] != U'_' && text::upper(s[i]) != text::upper(p[j])) return false;
        ++i;
        ++j;
    }
    // The whole text must be consumed: "ab" does not match "abc", while "ab%" does.
    return i == s.size();
}

// Splits on both separators and skips empty parts: "A; B,,C" gives A, B, C. Spaces are dropped
// wherever they stand, inside a name too.
std::vector<std::string> splitFields(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ';' || c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

} // namespace

// ---- GridColumn

GridColumn::GridColumn(Component* owner) : Component(owner) {}

// Unhooks the column from the view's lists, filter and focus, which hold plain pointers to it.
GridColumn::~GridColumn() {
    if (view_) view_->removeColumn(this);
}

data::Field* GridColumn::field() const { return view_ ? view_->fieldOf(this) : nullptr; }

// A caption that was set wins even when it is empty, because captionSet_ is tested and not the
// text. Otherwise the field's label is used, and the bare field name when there is no field.
std::string GridColumn::caption() const {
    if (captionSet_) return caption_;
    if (data::Field* f = field()) return f->displayLabel();
    return fieldName;
}

// Without a view only the order is stored; addColumn enters the column in the view's sort list
// later.
void GridColumn::setSortOrder(SortOrder o) {
    sortOrder_ = o;
    if (!view_) return;
    auto& so = view_->sortOrder_;
    // The column is taken out before it is added at the end, so setting it again makes it the last
    // sort key: with A, B sorted, a new order on A gives B, A.
    so.erase(std::remove(so.begin(), so.end(), this), so.end());
    if (o != SortOrder::None) so.push_back(this);
    view_->changed();
}

// Any negative index means not grouped and is stored as -1, the value groupedColumns leaves out.
void GridColumn::setGroupIndex(int i) {
    groupIndex_ = i < 0 ? -1 : i;
    if (view_) view_->changed();
}

int GridColumn::index() const {
    if (!view_) return -1;
    auto& c = view_->columns_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

// The upper bound is taken after the erase, when the list is one shorter: with three columns,
// index 5 becomes 2 and the column lands at the end.
void GridColumn::setIndex(int i) {
    if (!view_) return;
    auto& c = view_->columns_;
    c.erase(std::find(c.begin(), c.end(), this));
    i = std::clamp(i, 0, int(c.size()));
    c.insert(c.begin() + i, this);
}

// ---- GridView

GridView::GridView(Component* owner) : Component(owner) { link_.view = this; }

// Clears the pointers others hold to this view: its grid, its columns, its details and its master.
// A column destroyed later then finds no view and does not call back into this one.
GridView::~GridView() {
    if (grid_) {
        // The grid may know this view as the one assigned to it, as the one it created itself, or
        // as both, so each pointer is checked on its own.
        if (grid_->view_ == this) grid_->view_ = nullptr;
        if (grid_->own_ == this) grid_->own_ = nullptr;
    }
    for (GridColumn* c : columns_) c->view_ = nullptr;
    for (GridView* d : details_) d->master_ = nullptr;
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
}

// The new source holds other records, so this is a full reset: the open editor, the selection and
// the group exceptions are dropped.
void GridView::setDataSource(data::DataSource* ds) {
    link_.setDataSource(ds);
    dataChanged(true);
}

// dirty_ makes the next reader rebuild the rows, and the new refreshes_ number makes every cached
// field lookup stale. Both happen even while updating_ holds back the repaint of the grid.
void GridView::changed() {
    dirty_ = true;
    ++refreshes_;
    notifyGrid();
}

// Sends the repaint without touching the row list. It climbs to the master, and from there to the
// master's own master, as long as the details are expanded.
void GridView::notifyGrid() {
    if (grid_ && !updating_) grid_->changed(Prop::Data);
    if (master_ && master_->detailsExpanded()) master_->notifyGrid();   // its rows show under the master's
}

// Rows are keyed by their bookmark: a selection holds while rows move, come and go.
std::int64_t GridView::rowKey(int dataRow) const {
    // The -1 given without a dataset is also the value of an unset anchor_, which selectRow tests
    // with >= 0.
    data::Dataset* ds = dataSet();
    return ds ? ds->bookmarkAt(dataRow).id : -1;
}

// A reset means other data: editor, selection and group exceptions go. Without a reset the
// selection stays, as it is keyed by bookmark, unless the dataset is closed or gone.
void GridView::dataChanged(bool reset) {
    if (reset && grid_) grid_->dropEditor();
    data::Dataset* ds = dataSet();
    // -1 tells a closed dataset from an open one with no records.
    int count = ds && ds->active() ? ds->recordCount() : -1;
    bool keep = !reset && ds && ds->active();
    if (!keep) {
        selected_.clear();
        anchor_ = -1;
    }
    if (reset) expandedKeys_.clear();
    lastCount_ = count;
    changed();
}

GridColumn* GridView::addColumn(const std::string& fieldName, const std::string& caption, std::string name) {
    // The column is created on the view's owner, or on the view itself when it has none. An empty
    // name is built from the view's name and the field: view "V" and field "Price" give "VPrice".
    Component* o = owner() ? owner() : this;
    if (name.empty()) name = this->name() + fieldName;
    auto* c = o->create<GridColumn>(std::move(name));
    c->fieldName = fieldName;
    if (!caption.empty()) c->setCaption(caption);
    addColumn(c);
    return c;
}

void GridView::addColumn(GridColumn* c) {
    // Adding a column twice changes nothing. A column of another view is taken out there first, so
    // that it is listed in one view at a time.
    if (c->view_ == this) return;
    if (c->view_) c->view_->removeColumn(c);
    c->view_ = this;
    columns_.push_back(c);
    // An order set while the column had no view was only stored in the column; here it becomes the
    // last sort key.
    if (c->sortOrder_ != SortOrder::None) sortOrder_.push_back(c);
    changed();
}

// Drops each pointer the view holds to the column but does not destroy it. The destructor of
// GridColumn also comes through here.
void GridView::removeColumn(GridColumn* c) {
    columns_.erase(std::remove(columns_.begin(), columns_.end(), c), columns_.end());
    sortOrder_.erase(std::remove(sortOrder_.begin(), sortOrder_.end(), c), sortOrder_.end());
    // passesFilter reads the column of each condition, so the conditions of a removed column must
    // go too; rows they hid can then show again.
    filter_.erase(std::remove_if(filter_.begin(), filter_.end(), [c](auto& f) { return f.column == c; }), filter_.end());
    if (focusedColumn_ == c) focusedColumn_ = nullptr;
    c->view_ = nullptr;
    changed();
}

GridColumn* GridView::columnByFieldName(const std::string& f) const {
    for (GridColumn* c : columns_)
        if (text::sameText(c->fieldName, f)) return c;
    return nullptr;
}

std::vector<GridColumn*> GridView::visibleColumns() const {
    std::vector<GridColumn*> v;
    // A hidden band hides its columns. A band below 0 or past the end of bands hides nothing: with
    // two bands, a column in band 5 depends on its own flag.
    for (GridColumn* c : columns_)
        if (c->visible && (bands.empty() || c->band < 0 || size_t(c->band) >= bands.size() || bands[size_t(c->band)].visible))
            v.push_back(c);
    return v;
}

// Fields that already have a column are skipped, so calling this again adds only what is missing.
void GridView::createAllColumns() {
    data::Dataset* ds = dataSet();
    if (!ds) return;
    for (data::Field* f : ds->fields())
        if (f->visible() && !columnByFieldName(f->fieldName())) addColumn(f->fieldName());
}

// Sets each visible column to the widest of its title, its cells in the rows from fitRows and,
// when shown, its footer. Every measured cell goes through displayText, so its handlers run here
// too.
void GridView::bestFit() {
    auto rows = fitRows();
    Font font;
    for (GridColumn* c : visibleColumns()) {
        // the title, with its sort mark when sorted
        int widest = driver().textWidth(c->caption() + (c->sortOrder() != SortOrder::None ? " \u25B2" : ""), font);
        // The cells of a check box column are not measured as text; 16 is the least width kept for
        // them.
        if (c->kind == ColumnKind::CheckBox) widest = std::max(widest, 16);
        else
            for (int r : rows) widest = std::max(widest, driver().textWidth(displayText(r, c), font));
        if (showFooter && (c->footerKind != SummaryKind::None || c->onGetFooterText))
            widest = std::max(widest, driver().textWidth(footerText(c), font));
        c->width = widest + 10;
    }
    changed();
}

// Picks the rows to measure, so that fitting a large dataset does not format every cell.
std::vector<int> GridView::fitRows() const {
    std::vector<int> rows = displayRows();
    const size_t shown = 100, sample = 200, n = rows.size();
    // Up to 400 rows (2 * 100 + 200) are all measured. Past that come the first 100, about 100
    // around the focus and 200 spread over the whole list.
    if (n <= 2 * shown + sample) return rows;
    std::vector<size_t> at;
    auto take = [&](size_t from, size_t count) {
        for (size_t i = from; i < std::min(n, from + count); ++i) at.push_back(i);
    };
    take(0, shown);
    auto focused = std::find(rows.begin(), rows.end(), focusedDataRow());
    if (focused != rows.end()) {
        size_t pos = size_t(focused - rows.begin());
        // The test keeps the unsigned subtraction from wrapping: position 20 starts at 0, position
        // 500 starts at 450 and ends at 549.
        take(pos > shown / 2 ? pos - shown / 2 : 0, shown);
    }
    // With 10000 rows this takes every 50th one: 0, 50, 100, up to 9950. The index stays below n
    // because k stays below sample.
    for (size_t k = 0; k < sample; ++k) at.push_back(k * n / sample);
    // The three picks can overlap; sorting and removing duplicates measures each row once and
    // keeps the display order.
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<int> out;
    for (size_t i : at) out.push_back(rows[i]);
    return out;
}

std::vector<GridColumn*> GridView::bandColumns(int band) const {
    std::vector<GridColumn*> v;
    for (GridColumn* c : columns_)
        if (c->band == band) v.push_back(c);
    return v;
}

int GridView::fieldIndex(const std::string& name) const {
    data::Dataset* ds = dataSet();
    if (!ds || !ds->active()) return -1;
    // names read in turn by custom draw and summaries, each resolved once per refresh
    auto it = std::find_if(byName_.begin(), byName_.end(), [&](const GridColumn::Resolved& r) { return r.name == name; });
    if (it == byName_.end()) {
        // The cache is emptied as a whole at 32 names, which bounds the linear search above. The
        // iterator is taken anew from the insert, since clear() ends the old one.
        if (byName_.size() >= 32) byName_.clear();
        it = byName_.insert(byName_.end(), GridColumn::Resolved{});
    }
    data::Field* f = resolve(*it, name);
    return f ? f->index() : -1;
}

bool GridView::inserting() const {
    data::Dataset* ds = dataSet();
    return ds && ds->active() && ds->state() == data::DatasetState::Insert;
}

// The current record while edited or inserted: its values are in the edit buffer.
bool GridView::pendingRow(int dataRow) const {
    // While inserting, recNo() tells where the new record goes, so only InsertRow reads the
    // buffer. While editing it is the current record: recNo() 3 is data row 2.
    data::Dataset* ds = dataSet();
    if (!ds || !ds->active()) return false;
    if (ds->state() == data::DatasetState::Insert) return dataRow == InsertRow;
    return ds->state() == data::DatasetState::Edit && dataRow >= 0 && dataRow == ds->recNo() - 1;
}

data::Value GridView::value(int dataRow, const std::string& fieldName) const {
    data::Dataset* ds = dataSet();
    int fi = fieldIndex(fieldName);
    if (!ds || fi < 0) return {};
    // The fields hold the unposted values of the current record, so a cell shows what was just
    // typed; other rows are read by position.
    if (pendingRow(dataRow)) return ds->field(fi).value();
    return ds->valueAt(dataRow, fi);
}

// The field of a name, looked up again after a refresh, for another dataset or name,
// or once it left the dataset's layout (reopened while its controls were off).
data::Field* GridView::resolve(GridColumn::Resolved& r, const std::string& name) const {
    data::Dataset* ds = dataSet();
    // A name that was not found is cached as null as well, so a column without a field is not
    // searched again until the next refresh.
    if (r.refresh == refreshes_ && r.dataSet == ds && r.name == name && (!r.field || r.field->index() >= 0))
        return r.field;
    r.field = ds && !name.empty() ? ds->findField(name) : nullptr;
    r.dataSet = ds;
    r.refresh = refreshes_;
    r.name = name;
    return r.field;
}

// Each column carries its own cache slot, so columns do not take up places in the byName_ list.
data::Field* GridView::fieldOf(const GridColumn* c) const { return resolve(c->resolved_, c->fieldName); }

data::Value GridView::value(int dataRow, const GridColumn* c) const {
    data::Dataset* ds = dataSet();
    data::Field* f = fieldOf(c);
    if (!ds || !ds->active() || !f || f->index() < 0) return {};
    if (pendingRow(dataRow)) return f->value();
    return ds->valueAt(dataRow, f->index());
}

// Gives the text of a cell by column kind and value type. Grouping, fitting and drawing read it,
// so they agree on what a cell says.
std::string GridView::displayText(int dataRow, const GridColumn* c) const {
    data::Value v = value(dataRow, c);
    std::string s;
    data::Field* f = c->field();
    // The column's own format goes before the field's. It is applied below to integers and floats
    // only.
    const std::string& fmt = !c->displayFormat.empty() ? c->displayFormat : (f ? f->displayFormat() : kSemFormato);
    if (c->kind == ColumnKind::CheckBox) {
        s = data::valueAsString(v);
    } else if (c->kind == ColumnKind::LookupCombo && c->listSource && c->listSource->dataSet()) {
        data::Dataset* ls = c->listSource->dataSet();
        // With a null key or a closed list dataset the text stays empty; the bare key is not shown
        // in its place.
        if (!v.isNull() && ls->active()) s = data::valueAsString(ls->lookup(c->listKeyField, {v}, c->listField));
    } else if (!v.isNull() && (v.type() == data::ValueType::Integer || v.type() == data::ValueType::Float)) {
        // a number without a format of its own: the Brazilian format of its kind (money, weight)
        const std::string& numero = fmt.empty() && !(f && f->onGetText) ? kindFormat(c->fieldName) : fmt;
        s = numero.empty() ? data::valueAsString(v) : rtl::formatFloat(numero, numberOf(v));
    } else {
        s = data::valueAsString(v);
    }
    // The handler gets the finished text and may replace it. As buildRows groups by this text, a
    // handler can also change which rows fall into one group.
    if (c->onGetDisplayText) c->onGetDisplayText(dataRow, s);
    return s;
}

// The conditions are joined by "and"; the first one that fails ends the check. A column may have
// several, such as a lower and an upper bound.
bool GridView::passesFilter(int row) const {
    for (const FilterCondition& fc : filter_) {
        data::Value v = value(row, fc.column);
        bool ok = true;
        switch (fc.op) {
        case FilterOp::IsNull: ok = v.isNull(); break;
        case FilterOp::IsNotNull: ok = !v.isNull(); break;
        case FilterOp::Like:
        case FilterOp::NotLike: {
            // A null cell matches no pattern, so it fails Like and passes NotLike.
            bool m = !v.isNull() && likeMatch(text::decode(data::valueAsString(v)), 0,
                                              text::decode(data::valueAsString(fc.value)), 0);
            ok = fc.op == FilterOp::Like ? m : !m;
            break;
        }
        default: {
            // With a null on either side, just one case passes: NotEqual with exactly one null. A
            // null cell is unequal to 5, but an Equal against null does not find null cells;
            // IsNull does.
            if (v.isNull() || fc.value.isNull()) {
                ok = fc.op == FilterOp::NotEqual && v.isNull() != fc.value.isNull();
                break;
            }
            int c = compareValues(v, fc.value);
            switch (fc.op) {
            case FilterOp::Equal: ok = c == 0; break;
            case FilterOp::NotEqual: ok = c != 0; break;
            case FilterOp::Less: ok = c < 0; break;
            case FilterOp::LessEqual: ok = c <= 0; break;
            case FilterOp::Greater: ok = c > 0; break;
            case FilterOp::GreaterEqual: ok = c >= 0; break;
            default: break;
            }
        }
        }
        if (!ok) return false;
    }
    // The handler is asked last, so it sees only rows that passed the conditions, and it can only
    // narrow the result.
    return !onFilterRecord || onFilterRecord(row);
}

std::vector<GridColumn*> GridView::groupedColumns() const {
    std::vector<GridColumn*> g;
    if (!allowGrouping) return g;
    for (GridColumn* c : columns_)
        if (c->groupIndex_ >= 0) g.push_back(c);
    // The stable sort leaves columns with the same index in column order. The indexes may have
    // gaps: 2 and 5 become levels 0 and 1.
    std::stable_sort(g.begin(), g.end(), [](auto* a, auto* b) { return a->groupIndex_ < b->groupIndex_; });
    return g;
}

std::vector<GridColumn*> GridView::sortedColumns() const { return sortOrder_; }


void GridView::rebuild() const {
    if (!dirty_) return;
    // Cleared before the build, so a handler called from buildRows that asks for the rows does not
    // start another build, and a change made by a handler leaves the list dirty again.
    dirty_ = false;
    buildRows();
    const bool newItem = showsNewItemRow();
    if (inserting()) {
        // the unposted row goes before the row it was inserted at, last when appended (in the
        // new-item row when the view shows one)
        data::Dataset* ds = dataSet();
        // While inserting, the record number marks the place of the new record: recNo() 3 puts it
        // before data row 2.
        const int at = ds->recNo() - 1;
        auto before = std::find_if(rows_.begin(), rows_.end(), [at](const GridRow& r) { return !r.isGroup && r.dataRow == at; });
        const int level = int(groupedColumns().size());
        // A place that is not on display, hidden by the filter or inside a collapsed group, counts
        // as appended too.
        const bool appended = at < 0 || before == rows_.end();
        if (appended && newItem) {
            // The record being inserted takes the place of the new-item row at the top. The return
            // keeps an empty second one from being added below.
            rows_.insert(rows_.begin(), GridRow{false, 0, InsertRow, -1, {}, true});
            return;
        }
        // The level equals the number of groups, which is the level buildRows gives ordinary data
        // rows.
        rows_.insert(appended ? rows_.end() : before, GridRow{false, level, InsertRow, -1, {}, true});
    }
    if (newItem) rows_.insert(rows_.begin(), GridRow{false, 0, NewItemRow, -1, {}, true});
}

// The view, the dataset and the grid must each allow writing.
bool GridView::showsNewItemRow() const {
    data::Dataset* ds = dataSet();
    return newItemRow && !readOnly && ds && ds->active() && !ds->readOnly() && !(grid_ && grid_->readOnly());
}

bool GridView::startNewItem() {
    if (!showsNewItemRow()) return false;
    // The open text belongs to the current record, so it is written before append() leaves that
    // record. A refused value raises and no record is started.
    if (grid_) grid_->postEditor();
    data::Dataset* ds = dataSet();
    ds->append();
    changed();
    // The state is read again so that the caller learns whether the record is still being inserted
    // after append() and the notifications.
    return ds->state() == data::DatasetState::Insert;
}

// Fills four lists: filtered_ with the sorted data rows, rows_ with what is shown, and groupKeys_
// and groupMembers_, both indexed by group id. The unposted and new-item rows are added afterwards
// by rebuild().
void GridView::buildRows() const {
    rows_.clear();
    filtered_.clear();
    groupKeys_.clear();
    groupMembers_.clear();
    data::Dataset* ds = dataSet();
    if (!ds || !ds->active()) return;
    int n = ds->recordCount();
    lastCount_ = n;
    // Without any filter each data row is taken, without reading a value.
    if (filter_.empty() && !onFilterRecord) {
        filtered_.resize(size_t(n));
        std::iota(filtered_.begin(), filtered_.end(), 0);
    } else {
        for (int r = 0; r < n; ++r)
            if (passesFilter(r)) filtered_.push_back(r);
    }
    // sort keys: grouped columns first, then the sorted ones in the order they were set
    std::vector<std::pair<int, bool>> keys;    // field index, descending
    // Grouped columns must lead, so that equal groups lie next to each other for the pass below. A
    // column that is both grouped and sorted is listed twice; the second entry can decide nothing,
    // as its values tie there.
    for (GridColumn* c : groupedColumns())
        if (data::Field* f = fieldOf(c); f && f->index() >= 0) keys.emplace_back(f->index(), c->sortOrder_ == SortOrder::Descending);
    for (GridColumn* c : sortOrder_)
        if (data::Field* f = fieldOf(c); f && f->index() >= 0) keys.emplace_back(f->index(), c->sortOrder_ == SortOrder::Descending);
    if (!keys.empty())
        std::stable_sort(filtered_.begin(), filtered_.end(), [&](int a, int b) {
            // The first key that differs decides. With a 3 and a 5, compareValues gives -1;
            // ascending puts the 3 first, descending the 5. Full ties keep the dataset's order,
            // because the sort is stable.
            for (auto [fi, desc] : keys) {
                int r = compareValues(ds->valueAt(a, fi), ds->valueAt(b, fi));
                if (r) return desc ? r > 0 : r < 0;
            }
            return false;
        });

    std::vector<GridColumn*> groups = groupedColumns();
    if (groups.empty()) {
        rows_.reserve(filtered_.size());
        for (int r : filtered_) rows_.push_back({false, 0, r, -1, {}, true});
        return;
    }
    std::vector<std::string> current(groups.size());
    std::vector<int> openIds(groups.size(), -1);
    // Needed because current starts with empty texts: a first row whose group texts are empty
    // would otherwise open no group and leave the ids at -1.
    bool first = true;
    for (int r : filtered_) {
        // Becomes the outermost level whose text differs from the row before; groups.size() means
        // that no group changes.
        size_t changedAt = groups.size();
        std::vector<std::string> vals(groups.size());
        // Groups break on the shown text and not on the value, so two numbers that round to the
        // same text share a group.
        for (size_t g = 0; g < groups.size(); ++g) vals[g] = displayText(r, groups[g]);
        for (size_t g = 0; g < groups.size(); ++g)
            if (first || vals[g] != current[g]) {
                // Each level from here inwards starts a new group. From (SP, Fruit) to (SP, Meat)
                // only level 1 opens; from (SP, Meat) to (RJ, Meat) both open, though the inner
                // text is the same.
                changedAt = g;
                break;
            }
        first = false;
        std::string key;
        for (size_t g = 0; g < groups.size(); ++g) {
            // The key grows by the whole path, also for levels that did not change, since deeper
            // levels need it. "Meat" under SP and under RJ thus get different keys and expand on
            // their own.
            key += vals[g] + '\x1f';
            if (g < changedAt) continue;
            current[g] = vals[g];
            int id = int(groupKeys_.size());
            // Ids are handed out anew by each build. The key is what expandedKeys_ remembers, so a
            // group keeps its state when the rows are rebuilt.
            groupKeys_.push_back(std::to_string(g) + '\x1e' + key);
            groupMembers_.emplace_back();
            openIds[g] = id;
            bool parentsOpen = true;
            // A header shows only when all groups around it are open. The group is registered
            // either way, so its id and its summary exist while it is hidden.
            for (size_t p = 0; p < g; ++p) parentsOpen = parentsOpen && expanded(openIds[p]);
            if (parentsOpen) {
                GridColumn* c = groups[g];
                rows_.push_back({true, int(g), -1, id, c->caption() + ": " + vals[g], expanded(id)});
            }
        }
        // The row counts in its group at every level, collapsed or not, which keeps group
        // summaries independent of what is open.
        for (size_t g = 0; g < groups.size(); ++g) groupMembers_[size_t(openIds[g])].push_back(r);
        bool open = true;
        for (size_t g = 0; g < groups.size(); ++g) open = open && expanded(openIds[g]);
        if (open) rows_.push_back({false, int(groups.size()), r, -1, {}, true});
    }
}

// The reference points at the cached list, which a later rebuild overwrites; callers that change
// the view in between need a copy.
const std::vector<GridRow>& GridView::viewRows() const {
    rebuild();
    return rows_;
}

// Data rows on display, including the unposted one but without group headers and the new-item row.
// An index in this list is therefore not an index in viewRows().
std::vector<int> GridView::displayRows() const {
    rebuild();
    std::vector<int> v;
    for (const GridRow& r : rows_)
        if (!r.isGroup && r.dataRow != NewItemRow) v.push_back(r.dataRow);
    return v;
}

// Sorted rows that pass the filter, those of collapsed groups too. The unposted InsertRow is not
// among them.
std::vector<int> GridView::filteredRows() const {
    rebuild();
    return filtered_;
}

void GridView::fullExpand() {
    allExpanded_ = true;
    // The set lists exceptions to allExpanded_, so its entries would mean the opposite once that
    // flag changes.
    expandedKeys_.clear();
    changed();
}

void GridView::fullCollapse() {
    allExpanded_ = false;
    expandedKeys_.clear();
    changed();
}

// With allExpanded_ on, a listed key is a collapsed group; with it off, a listed key is an open
// one. An unknown id counts as collapsed.
bool GridView::expanded(int groupId) const {
    if (groupId < 0 || size_t(groupId) >= groupKeys_.size()) return false;
    bool listed = expandedKeys_.count(groupKeys_[size_t(groupId)]) > 0;
    return allExpanded_ ? !listed : listed;       // the set holds exceptions
}

void GridView::setExpanded(int groupId, bool on) {
    // Brings the keys up to date before the id is looked up in them.
    rebuild();
    if (groupId < 0 || size_t(groupId) >= groupKeys_.size()) return;
    const std::string& k = groupKeys_[size_t(groupId)];
    bool was = expanded(groupId);
    // Only a state that differs from the default is listed: collapsing a group while allExpanded_
    // is on inserts its key, opening it again erases it. k is not used after changed(), whose
    // listeners may rebuild the list it points into.
    if (on != allExpanded_) expandedKeys_.insert(k);
    else expandedKeys_.erase(k);
    changed();
    if (was != on && onGroupExpandChanged) onGroupExpandChanged(groupId, on);
}

void GridView::clickTitle(GridColumn* c, bool shift) {
    // A title handler replaces the built-in sorting completely.
    if (onTitleClick) {
        onTitleClick(c);
        return;
    }
    if (!allowSorting || !c) return;
    // An unsorted or descending column becomes ascending, an ascending one descending. A click
    // does not return a column to unsorted; clearSorting() does.
    SortOrder next = c->sortOrder_ == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    if (!shift) {
        // Loops over a copy, because setSortOrder erases from sortOrder_. With shift the other
        // columns keep their order and the clicked one becomes the last key.
        for (GridColumn* o : std::vector<GridColumn*>(sortOrder_))
            if (o != c) o->setSortOrder(SortOrder::None);
    }
    c->setSortOrder(next);
    if (onSortingChanged) onSortingChanged();
}

void GridView::clearSorting() {
    // Again a copy, since each call removes its column from the list being walked.
    for (GridColumn* o : std::vector<GridColumn*>(sortOrder_)) o->setSortOrder(SortOrder::None);
}

void GridView::addFilter(GridColumn* c, FilterOp op, const data::Value& v) {
    // The condition keeps the plain column pointer and each row check reads through it, so c must
    // not be null.
    filter_.push_back({c, op, v});
    changed();
}

void GridView::clearFilter() {
    filter_.clear();
    changed();
}

// Gives InsertRow while a record is inserted, -1 when there is no record, and otherwise the
// zero-based position of the current record.
int GridView::focusedDataRow() const {
    data::Dataset* ds = dataSet();
    if (inserting()) return InsertRow;
    if (!ds || !ds->active() || ds->isEmpty()) return -1;
    return ds->recNo() - 1;
}

// -1 also when the current record exists but is filtered out or lies in a collapsed group.
int GridView::focusedIndex() const {
    int r = focusedDataRow();
    auto rows = displayRows();
    auto it = std::find(rows.begin(), rows.end(), r);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

void GridView::focusDataRow(int dataRow) {
    data::Dataset* ds = dataSet();
    if (!ds || !ds->active() || dataRow < 0 || dataRow >= ds->recordCount()) return;
    // The cell setters call this before each write, possibly with an edit under way, so the cursor
    // is left alone when the record is already current.
    if (ds->recNo() - 1 != dataRow) ds->setRecNo(dataRow + 1);
}

void GridView::focusDisplayRow(int displayIndex) {
    auto rows = displayRows();
    if (displayIndex >= 0 && displayIndex < int(rows.size())) focusDataRow(rows[size_t(displayIndex)]);
}

// Falls back to the first visible column without storing it, so focusedColumn_ may stay null while
// this returns a column.
GridColumn* GridView::focusedColumn() const {
    if (focusedColumn_ && focusedColumn_->visible) return focusedColumn_;
    auto v = visibleColumns();
    return v.empty() ? nullptr : v.front();
}

void GridView::setFocusedColumn(GridColumn* c) {
    // The editor belongs to the old column and must be written first. A refused value raises here,
    // which leaves the focus where it was.
    if (grid_ && c != focusedColumn_) grid_->postEditor();
    if (onColumnExit && focusedColumn_ && c != focusedColumn_) onColumnExit(focusedColumn_);
    focusedColumn_ = c;
    changed();
}

void GridView::nextColumn() {
    if (grid_) grid_->postEditor();
    auto v = visibleColumns();
    if (v.empty()) return;
    auto it = std::find(v.begin(), v.end(), focusedColumn());
    // Wraps from the last visible column to the first and stays in the same row.
    GridColumn* proxima = (it == v.end() || it + 1 == v.end()) ? v.front() : *(it + 1);
    if (onColumnExit && focusedColumn_ && proxima != focusedColumn_) onColumnExit(focusedColumn_);
    focusedColumn_ = proxima;
    changed();
}

void GridView::selectRow(int dataRow, bool ctrl, bool shift) {
    if (dataRow == InsertRow) return;     // unposted: nothing to select yet
    // A plain click starts afresh, and a view without multiSelect holds one row at most.
    if (!multiSelect || (!ctrl && !shift)) selected_.clear();
    std::int64_t key = rowKey(dataRow);
    if (multiSelect && shift && anchor_ >= 0) {
        auto rows = displayRows();
        // The anchor is found by its key, since its row may have moved since it was set. With the
        // anchor at position 5 and a click at position 2, the ends are swapped and 2 to 5 are
        // selected.
        auto a = std::find_if(rows.begin(), rows.end(), [&](int r) { return rowKey(r) == anchor_; });
        auto b = std::find(rows.begin(), rows.end(), dataRow);
        if (a != rows.end() && b != rows.end()) {
            if (a > b) std::swap(a, b);
            // anchor_ is left as it is, so the next shift click stretches the range from the same
            // row again.
            for (auto it = a; it <= b; ++it) selected_.insert(rowKey(*it));
        }
    } else if (multiSelect && ctrl && selected_.count(key)) {
        selected_.erase(key);
    } else {
        selected_.insert(key);
        anchor_ = key;
    }
    focusDataRow(dataRow);
    selectionChanged();
}

void GridView::selectionChanged() {
    // Repaints without marking the rows dirty: a selection changes neither the rows nor their
    // order.
    notifyGrid();
    if (onSelectionChanged) onSelectionChanged();
}

void GridView::unselectRow(int dataRow) {
    if (selected_.erase(rowKey(dataRow))) selectionChanged();
}

bool GridView::isSelected(int dataRow) const { return selected_.count(rowKey(dataRow)) > 0; }

// Counts selected records still in the dataset, whether on display or not, so it can exceed
// selectedRows().size(). Keys of records that are gone stay in selected_ and are passed over here.
int GridView::selectedCount() const {
    int n = 0;
    data::Dataset* ds = dataSet();
    int rows = ds && ds->active() ? ds->recordCount() : 0;
    for (int r = 0; r < rows; ++r) n += selected_.count(rowKey(r)) > 0;
    return n;
}

std::vector<int> GridView::selectedRows() const {
    std::vector<int> out;
    for (int r : displayRows())
        if (selected_.count(rowKey(r))) out.push_back(r);
    return out;
}

data::Bookmark GridView::bookmarkOf(int dataRow) {
    data::Dataset* ds = dataSet();
    return ds ? ds->bookmarkAt(dataRow) : data::Bookmark{};
}

std::vector<data::Bookmark> GridView::selectedBookmarks() {
    std::vector<data::Bookmark> out;
    for (int r : selectedRows()) out.push_back(bookmarkOf(r));
    return out;
}

std::vector<data::Bookmark> GridView::displayBookmarks() {
    std::vector<data::Bookmark> out;
    for (int r : displayRows()) out.push_back(bookmarkOf(r));
    return out;
}

void GridView::selectAll() {
    if (!multiSelect) return;
    // Adds to the selection, so rows selected earlier and hidden since then stay selected.
    for (int r : displayRows()) selected_.insert(rowKey(r));
    selectionChanged();
}

void GridView::selectNone() {
    selected_.clear();
    anchor_ = -1;
    selectionChanged();
}

// Builds the new set from the rows on display; selected rows that are hidden drop out of the
// selection.
void GridView::invertSelection() {
    if (!multiSelect) return;
    std::set<std::int64_t> next;
    for (int r : displayRows())
        if (!selected_.count(rowKey(r))) next.insert(rowKey(r));
    selected_ = std::move(next);
    selectionChanged();
}

data::Value GridView::summarize(const std::vector<int>& rows, const GridColumn* c, SummaryKind k) const {
    if (k == SummaryKind::None) return {};
    if (k == SummaryKind::Count) {
        long long n = 0;
        // A column without a field name counts rows, any other its non-null cells.
        for (int r : rows)
            if (c->fieldName.empty() || !value(r, c).isNull()) ++n;
        return data::Value(n);
    }
    // Nulls take no part: 10, null and 20 give a sum of 30 and an average of 15, not 10. With no
    // value at all the result is null, not 0.
    bool any = false, allInt = true;
    double acc = 0;
    long long cnt = 0;
    data::Value best;
    for (int r : rows) {
        data::Value v = value(r, c);
        if (v.isNull()) continue;
        if (v.type() != data::ValueType::Integer) allInt = false;
        double d = numberOf(v);
        if (k == SummaryKind::Min || k == SummaryKind::Max) {
            // The any test takes the first value as it is. best starts as null, which sorts below
            // every value, so Min would otherwise never replace it. The value itself is kept, so
            // the lowest date is still a date.
            if (!any || (k == SummaryKind::Min ? compareValues(v, best) < 0 : compareValues(v, best) > 0)) best = v;
        }
        acc += d;
        ++cnt;
        any = true;
    }
    if (!any) return {};
    switch (k) {
    // A sum of integers is given back as an integer, so it shows no decimals; one value of another
    // type makes it floating.
    case SummaryKind::Sum: return allInt ? data::Value((long long)std::llround(acc)) : data::Value(acc);
    case SummaryKind::Average: return data::Value(acc / double(cnt));
    default: return best;
    }
}

// Covers the rows of collapsed groups but neither filtered-out rows nor the unposted one.
data::Value GridView::footerValue(const GridColumn* c) const { return summarize(filteredRows(), c, c->footerKind); }

std::string GridView::footerText(const GridColumn* c) const {
    data::Value v = footerValue(c);
    std::string s;
    if (!v.isNull())
        s = !c->footerFormat.empty() && isNumber(v) ? rtl::formatFloat(c->footerFormat, numberOf(v))
                                                    : data::valueAsString(v);
    // Called even when the summary is null, so a handler can supply a footer text of its own.
    if (c->onGetFooterText) c->onGetFooterText(s);
    return s;
}

data::Value GridView::groupSummary(int groupId, const GridColumn* c) const {
    rebuild();
    if (groupId < 0 || size_t(groupId) >= groupMembers_.size()) return {};
    // A group footer without a kind of its own uses that of the column's footer.
    SummaryKind k = c->groupFooterKind != SummaryKind::None ? c->groupFooterKind : c->footerKind;
    return summarize(groupMembers_[size_t(groupId)], c, k);
}

bool GridView::canEdit(int dataRow, GridColumn* c) const {
    data::Dataset* ds = dataSet();
    if (!ds || !ds->active() || !c || readOnly || c->readOnly) return false;
    // InsertRow exists just while a record is being inserted; other rows must lie within the
    // records of the dataset.
    if (dataRow == InsertRow ? !inserting() : dataRow < 0 || dataRow >= ds->recordCount()) return false;
    data::Field* f = c->field();
    if (!f || f->readOnly() || ds->readOnly()) return false;
    // With autoEdit off a cell does not start an edit by itself; the dataset must already be
    // editing or inserting.
    if (dataSource() && !dataSource()->autoEdit && ds->state() == data::DatasetState::Browse) return false;
    bool allow = true;
    // The handler is asked last and can only forbid. Moving between cells checks many columns
    // through here, so it may run several times for one key and should have no side effects.
    if (onEditing) onEditing(c, allow);
    return allow;
}

bool GridView::setCellValue(int dataRow, GridColumn* c, const data::Value& v) {
    // Values are written to the current record, so the row must become current before anything is
    // checked or set.
    focusDataRow(dataRow);
    if (!canEdit(dataRow, c)) return false;
    data::Dataset* ds = dataSet();
    data::Value nv = v;
    // The handler may change nv, and the changed value is what gets stored. An error raises before
    // the field is touched.
    if (c->onValidate) {
        const bool pending = editingRecord(ds);
        bool error = false;
        std::string errorText = "Valor inválido";
        c->onValidate(nv, error, errorText);
        if (error) throw rtl::Exception(errorText);
        // Going on would call edit() below and open the record again after the handler posted or
        // cancelled it.
        if (pending && !editingRecord(ds)) return false;   // the check ended the record
    }
    if (ds->state() == data::DatasetState::Browse) ds->edit();
    c->field()->setValue(nv);
    if (c->onChange) c->onChange();
    // The state is tested again because onChange may already have posted or cancelled the record.
    if (c->kind == ColumnKind::CheckBox && c->immediatePost &&
        (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert))
        ds->post();
    // The value can affect filter, order and groups, so the rows are rebuilt when next read.
    dirty_ = true;
    return true;
}

bool GridView::setCellText(int dataRow, GridColumn* c, const std::string& s) {
    focusDataRow(dataRow);
    if (!canEdit(dataRow, c)) return false;
    data::Dataset* ds = dataSet();
    // A text outside a non-empty pick list is refused without an exception, before the record is
    // put into edit.
    if (c->kind == ColumnKind::PickList && !c->pickList.empty() &&
        std::find(c->pickList.begin(), c->pickList.end(), s) == c->pickList.end())
        return false;
    if (c->onValidate) {
        const bool pending = editingRecord(ds);
        data::Value nv(s);
        bool error = false;
        std::string errorText = "Valor inválido";
        c->onValidate(nv, error, errorText);
        if (error) throw rtl::Exception(errorText);
        if (pending && !editingRecord(ds)) return false;   // the check ended the record
        // A text changed by the handler is stored through setCellValue, which runs onValidate once
        // more on the new value; the handler must accept what it produced itself.
        if (!(nv == data::Value(s))) return setCellValue(dataRow, c, nv);
    }
    if (ds->state() == data::DatasetState::Browse) ds->edit();
    c->field()->setText(s);
    if (c->onChange) c->onChange();
    if (c->kind == ColumnKind::CheckBox && c->immediatePost) ds->post();
    dirty_ = true;
    return true;
}

bool GridView::toggleCheck(int dataRow, GridColumn* c) {
    // Whatever differs from valueChecked counts as unchecked, a null included, so the first toggle
    // ticks the box.
    bool on = text::sameText(data::valueAsString(value(dataRow, c)), c->valueChecked);
    return setCellValue(dataRow, c, data::Value(on ? c->valueUnchecked : c->valueChecked));
}

void GridView::clickCell(int dataRow, GridColumn* c) {
    runUserAction([&] {
        if (dataRow == NewItemRow) {
            // the new-item row: a record to type in, the clicked column focused
            if (!startNewItem()) return;
            // When the clicked column cannot be edited, the first visible one that can takes the
            // focus; if there is none, the clicked one keeps it.
            if (c && !canEdit(InsertRow, c))
                for (GridColumn* k : visibleColumns())
                    if (canEdit(InsertRow, k)) {
                        c = k;
                        break;
                    }
            if (c) setFocusedColumn(c);
            // The handler gets InsertRow, since the new-item row has become a record by now.
            if (onCellClick) onCellClick(InsertRow, c);
            return;
        }
        focusDataRow(dataRow);
        if (c) setFocusedColumn(c);
        // Toggled before onCellClick, so the handler reads the new value.
        if (c && c->kind == ColumnKind::CheckBox) toggleCheck(dataRow, c);
        if (onCellClick) onCellClick(dataRow, c);
    }, grid_);
}

void GridView::dblClickCell(int dataRow, GridColumn* c) {
    runUserAction([&] {
        focusDataRow(dataRow);
        if (c) setFocusedColumn(c);
        // A handler replaces the opening of the editor.
        if (onDblClick) onDblClick();
        else if (grid_) grid_->showEditor();
    }, grid_);
}

void GridView::markShownRows(GridColumn* c, Mark m) {
    data::Dataset* ds = dataSet();
    data::Field* f = c ? c->field() : nullptr;
    if (!ds || !ds->active() || ds->isEmpty() || !f) return;
    std::vector<data::Bookmark> rows;
    // Taken as bookmarks before the first write: each post can change the order or what passes the
    // filter, and row numbers would then point at other records.
    for (int r : filteredRows()) rows.push_back(bookmarkOf(r));
    data::Bookmark back = ds->bookmark();
    ds->disableControls();
    try {
        for (const data::Bookmark& b : rows) {
            ds->gotoBookmark(b);
            bool on = text::sameText(f->asString(), c->valueChecked);
            // Tick wants every box on, Invert the opposite of its state, and any other mark wants
            // it off. Records already as wanted are not edited or posted.
            bool want = m == Mark::Tick || (m == Mark::Invert && !on);
            if (want == on) continue;
            ds->edit();
            f->setString(want ? c->valueChecked : c->valueUnchecked);
            ds->post();
        }
        ds->gotoBookmark(back);
    } catch (...) {
        // The controls must be enabled again on failure too. The cursor is not put back then, so
        // it stays where the error left it.
        ds->enableControls();
        throw;
    }
    ds->enableControls();
}

void GridView::Link::updateData() {
    // Writes the open text into the record when the link asks for it. If the editor's own write
    // leads here, writing_ stops the second round.
    if (view->grid_) view->grid_->postEditor();
}

void GridView::Link::stateChanged() {
    Grid* g = view->grid_;
    data::Dataset* ds = dataSet();
    // While the record is being edited or inserted the editor stays. Once that ends, its text has
    // no record to go to, so it is dropped and not written.
    if (!g || !ds || ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert) return;
    g->rowWritten_ = false;
    g->dropEditor();
}

data::Value CellDraw::valueOf(const std::string& fieldName) const {
    return view ? view->value(dataRow, fieldName) : data::Value();
}

CellDraw GridView::cellStyle(int dataRow, GridColumn* c) const {
    CellDraw d;
    d.view = this;
    d.dataRow = dataRow;
    d.column = c;
    d.value = c ? value(dataRow, c) : data::Value();
    d.text = c ? displayText(dataRow, c) : std::string();
    d.selected = isSelected(dataRow);
    d.focused = focusedDataRow() == dataRow;
    // Set before the handler runs, so custom drawing can override the selection colours.
    if (d.selected) {
        d.brush = clHighlight;
        d.fontColor = clHighlightText;
    }
    if (onCustomDrawCell) onCustomDrawCell(d);
    return d;
}

void GridView::addDetail(GridView* detail, const std::string& masterKeyFields, const std::string& detailKeyFields) {
    detail->master_ = this;
    // The two key lists are paired by position, so both must name the same number of fields;
    // otherwise detailRows finds nothing.
    detail->masterKeys_ = masterKeyFields;
    detail->detailKeys_ = detailKeyFields;
    details_.push_back(detail);
}

// Returns one list per master row, in the same order, empty where nothing matches. The details are
// read once into a map, so many masters do not each scan them.
std::vector<std::vector<int>> GridView::detailRows(const std::vector<int>& masterRows, const GridView* detail) const {
    std::vector<std::vector<int>> out(masterRows.size());
    if (!detail || detail->master_ != this) return out;
    auto mk = splitFields(detail->masterKeys_);
    auto dk = splitFields(detail->detailKeys_);
    if (mk.size() != dk.size()) return out;
    // a row's keys as one text; a null key matches nothing
    auto chave = [](const GridView& v, int r, const std::vector<std::string>& campos, std::string& k) {
        k.clear();
        for (auto& c : campos) {
            data::Value x = v.value(r, c);
            if (x.isNull()) return false;
            k += data::valueAsString(x);
            // The separator keeps keys apart: (1, 23) and (12, 3) would both read "123" without
            // it.
            k += '\x1f';
        }
        return true;
    };
    std::unordered_map<std::string, std::vector<int>> porChave;
    std::string k;
    // Goes through the detail's own filter and order, which each result list keeps.
    for (int r : detail->filteredRows())
        if (chave(*detail, r, dk, k)) porChave[k].push_back(r);
    for (size_t i = 0; i < masterRows.size(); ++i)
        if (chave(*this, masterRows[i], mk, k))
            if (auto it = porChave.find(k); it != porChave.end()) out[i] = it->second;
    return out;
}

std::vector<int> GridView::detailRows(int masterDataRow, const GridView* detail) const {
    // front() is valid because the result has one entry per master row, even when the keys do not
    // fit.
    return detailRows(std::vector<int>{masterDataRow}, detail).front();
}

// ---- Grid

Grid::Grid(Component* owner) : Control(owner) { initColor(clWindow); }

Grid::~Grid() {
    // A view may outlive the grid, and its destructor reads grid_, so both back pointers are
    // cleared.
    if (view_) view_->grid_ = nullptr;
    if (own_) own_->grid_ = nullptr;
}

// Does not return null: an assigned view goes first, otherwise the grid creates its own on first
// use. A grid named "G" names it "GView".
GridView* Grid::view() const {
    if (view_) return view_;
    if (!own_) {
        Grid* self = const_cast<Grid*>(this);
        own_ = self->create<GridView>(name().empty() ? std::string("View") : name() + "View");
        own_->grid_ = self;
    }
    return own_;
}

void Grid::setView(GridView* v) {
    // The old view must stop notifying this grid. Passing null brings the grid's own view back, as
    // view() falls back to it.
    if (view_) view_->grid_ = nullptr;
    view_ = v;
    if (v) v->grid_ = this;
    changed(Prop::Data);
}

void Grid::setReadOnly(bool v) {
    view()->readOnly = v;
    Control::setReadOnly(v);
    view()->refresh();   // the new-item row comes or goes
}

bool Grid::moveToNextCell() {
    // Moves to the next editable cell, which can fail at the end of the rows. Otherwise
    // nextColumn() goes round within the row and the move succeeds.
    if (view()->goToNextCellOnEnter && editsCells()) return moveToCell(true);
    view()->nextColumn();
    changed(Prop::Data);
    return true;
}

// Looks at the focused row only, so the answer can change with the record.
bool Grid::editsCells() const {
    if (readOnly()) return false;
    GridView* v = view();
    int row = v->focusedDataRow();
    for (GridColumn* c : v->visibleColumns())
        if (v->canEdit(row, c)) return true;
    return false;
}

bool Grid::takesEnter() const { return editing_ || editsCells(); }

bool Grid::moveToCell(bool forward) {
    if (readOnly()) return false;
    GridView* v = view();
    auto colunas = v->visibleColumns();
    int i = v->focusedIndex();
    if (colunas.empty() || i < 0) return false;
    int n = int(colunas.size());
    int atual = int(std::find(colunas.begin(), colunas.end(), v->focusedColumn()) - colunas.begin());
    // The focused column may not be among the visible ones. Starting just outside the row then
    // makes each of its columns a candidate: forward begins at 0, backward at n - 1.
    if (atual >= n) atual = forward ? -1 : n;
    auto linhas = v->displayRows();
    // the rest of this row, then the whole next (previous) one
    for (int passo = 0; passo < 2; ++passo) {
        int linha = i + (passo == 0 ? 0 : (forward ? 1 : -1));
        if (linha < 0 || linha >= int(linhas.size())) return false;
        // With three columns and the focus on column 1 of row 4, forward tries column 2, then
        // columns 0 to 2 of row 5. If none can be edited the focus stays put.
        int de = passo == 0 ? atual + (forward ? 1 : -1) : (forward ? 0 : n - 1);
        for (int k = de; k >= 0 && k < n; k += forward ? 1 : -1) {
            if (!v->canEdit(linhas[size_t(linha)], colunas[size_t(k)])) continue;
            postEditor();         // a refused value raises and keeps the editor where it is
            if (linha != i) v->focusDisplayRow(linha);
            v->setFocusedColumn(colunas[size_t(k)]);
            changed(Prop::Data);
            return true;
        }
    }
    return false;
}

// The order of the tests matters: Enter comes first, then an open editor takes the key, and only
// without one does a space toggle a check box or a character open the editor.
void Grid::defaultKeyPress(char32_t ch) {
    GridView* v = view();
    if (ch == U'\r') {
        // Enter writes the editor and goes on to the next cell to type in
        postEditor();
        moveToCell(true);
        return;
    }
    if (editing_ && editMask_) {
        // The mask gets the key itself, not a new text, because it decides where the character
        // goes. Other control characters are ignored.
        if (ch == 8) editMask_->backspace();
        else if (ch >= 32) editMask_->type(ch);
        editText_ = editMask_->editText();
        changed(Prop::Data);
        return;
    }
    if (editing_) {
        if (ch == 8) {
            // Decoded first so that backspace removes a whole character; an accented letter takes
            // more than one byte in UTF-8.
            std::u32string t = text::decode(editText_);
            if (!t.empty()) t.pop_back();
            setEditText(text::encode(t));
        } else if (ch >= 32) {
            setEditText(editText_ + text::encode(ch));
        }
        return;
    }
    GridColumn* c = v->focusedColumn();
    if (ch == U' ' && c && c->kind == ColumnKind::CheckBox) {
        v->toggleCheck(v->focusedDataRow(), c);
        return;
    }
    if (ch >= 32 && !readOnly()) {
        // typed into an empty grid: into the new-item row
        if (v->focusedDataRow() == -1 && !v->startNewItem()) return;
        // The character becomes the start of the new text and replaces what the cell held. In a
        // cell that cannot be edited it is ignored.
        showEditor(text::encode(ch));
    }
}

void Grid::defaultKeyDown(int k, ShiftState) {
    // The test for 0 keeps a column whose buttonKey is 0 from matching. The button goes before F2,
    // so it may use that key.
    if (GridColumn* c = view()->focusedColumn(); c && k != 0 && k == c->buttonKey && c->buttonsShown(view()->focusedDataRow())) {
        c->clickButton(0);
        return;
    }
    if (k == key::F2) {
        if (!editing_) showEditor();
        return;
    }
    // Written before the record changes, so the text goes to its own row. A refused value raises
    // and the focus does not move.
    if (editing_ && (k == key::Up || k == key::Down || k == key::PageUp || k == key::PageDown)) postEditor();
    keyNavigate(k);
}

bool Grid::showEditor(const std::optional<std::string>& text) {
    // An editor already open stays as it is, and the given text is not used.
    if (editing_) return true;
    GridView* v = view();
    int row = v->focusedDataRow();
    GridColumn* c = v->focusedColumn();
    // Check boxes and buttons have no text editor. InsertRow is let through, as it names a record
    // that can be typed into.
    if ((row < 0 && row != GridView::InsertRow) || !c || c->kind == ColumnKind::CheckBox || c->kind == ColumnKind::Button || !v->canEdit(row, c))
        return false;
    data::Dataset* ds = v->dataSet();
    if (ds->state() == data::DatasetState::Browse) ds->edit();
    editRow_ = row;
    editColumn_ = c;
    // A given text replaces the cell's content; without one, editing starts from the field's text.
    editText_ = text ? *text : (c->field() ? c->field()->text() : std::string());
    const std::string mask = c->field() ? c->field()->editMask() : std::string();
    editMask_ = mask.empty() ? nullptr : std::make_unique<EditMask>(mask);
    if (editMask_) {
        // a typed character starts the cell afresh, as typing over an unmasked cell does
        if (text) {
            for (char32_t ch : text::decode(*text)) editMask_->type(ch);
        } else {
            editMask_->setText(editText_);
        }
        editText_ = editMask_->editText();
    }
    // Set last, so that notifications caused by edit() above find no half-prepared editor to write
    // or drop.
    editing_ = true;
    changed(Prop::Data);
    return true;
}

void Grid::setEditText(const std::string& s) {
    if (!editing_ || s == editText_) return;
    // With a mask the text is what the mask makes of s, which can differ from s.
    if (editMask_) {
        editMask_->setText(s);
        editText_ = editMask_->editText();
    } else {
        editText_ = s;
    }
    changed(Prop::Data);
}

void Grid::postEditor() {
    // Writing to the dataset can come back here through the link; writing_ keeps the same text
    // from being written twice.
    if (!editing_ || writing_) return;
    writing_ = true;
    // Resets the flag on an exception as well; if it stayed set, no later text could be written.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{writing_};
    // A mask that reports itself blank is written as empty text, so its fixed characters do not
    // end up in the field.
    GridView* v = view();
    // a refused value raises and leaves the editor open
    v->setCellText(editRow_, editColumn_,
                   !editMask_ ? editText_ : editMask_->blank() ? std::string() : editMask_->text());
    // Only an exception keeps the editor open. A false from setCellText, as for a text outside the
    // pick list, closes it just like a success.
    editing_ = false;
    editMask_.reset();
    data::Dataset* ds = v->dataSet();
    // Remembers that the grid has written to a record still unposted. It is false when the write
    // posted the record at once, as a column with immediatePost can.
    rowWritten_ = ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert);
    changed(Prop::Data);
}

// Discards the typed text and leaves the record as it is.
void Grid::dropEditor() {
    if (!editing_) return;
    editing_ = false;
    editMask_.reset();
    changed(Prop::Data);
}

// Returns whether there was something to cancel. The first call closes the editor; on an inserted
// record that stays open, a second one cancels the record.
bool Grid::cancelEdit() {
    data::Dataset* ds = view()->dataSet();
    if (!editing_) {
        // Esc on a row being inserted drops it
        if (!view()->inserting()) return false;
        ds->cancel();
        return true;
    }
    dropEditor();
    // Opening the editor put the record into edit. If nothing was written or modified since, that
    // edit is ended too; otherwise earlier changes in the row are kept.
    if (ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert) && !rowWritten_ &&
        !ds->modified())
        ds->cancel();
    return true;
}

void Grid::postEdit() {
    postEditor();
    data::Dataset* ds = view()->dataSet();
    // Without rowWritten_ the record is not posted, so an edit begun elsewhere is left to whoever
    // began it.
    if (rowWritten_ && ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert))
        ds->post();     // a refused row keeps the focus here
}

void Grid::exit() {
    // Must come before the base call: if writing or posting raises, Control::exit() is not
    // reached.
    postEdit();
    Control::exit();
}

void Grid::mouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (onMouseUp) onMouseUp(button, shift, x, y);
}

void Grid::keyNavigate(int k) {
    GridView* v = view();
    // -1 when the current record is not on display; Down and Up then both lead to the first row.
    int i = v->focusedIndex();
    int n = v->displayRowCount();
    // Up from the first row goes into the new-item row
    if (k == key::Up && i <= 0 && !v->inserting() && v->startNewItem()) return;
    // An empty list has no valid index: n - 1 would be -1.
    if (n == 0) return;
    if (k == key::Down) v->focusDisplayRow(std::min(n - 1, i + 1));
    else if (k == key::Up) v->focusDisplayRow(std::max(0, i - 1));
    else if (k == key::Home) v->focusDisplayRow(0);
    else if (k == key::End) v->focusDisplayRow(n - 1);
}

} // namespace ui
