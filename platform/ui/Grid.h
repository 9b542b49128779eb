#pragma once
// Data grids: views with columns bound to fields, bands, grouping, footers, sorting, the
// grid's own filter, multi-select, custom-draw colours and master-detail levels.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/ui/Component.h"

namespace ui {

class GridView;
class EditMask;

enum class ColumnKind { Text, CheckBox, Button, PickList, LookupCombo, Memo, Date, Number, Image, Hyperlink };
enum class SortOrder { None, Ascending, Descending };
enum class SummaryKind { None, Sum, Count, Min, Max, Average };
enum class FilterOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike, IsNull, IsNotNull };

class GridColumn : public Component {
public:
    explicit GridColumn(Component* owner);
    ~GridColumn() override;

    GridView* view() const { return view_; }
    std::string fieldName;
    data::Field* field() const;
    // Caption: the field's display label unless set (set empty, the head stays blank).
    std::string caption() const;
    void setCaption(const std::string& c) {
        caption_ = c;
        captionSet_ = true;
    }
    int width = 64;
    bool visible = true;
    bool readOnly = false;
    std::string displayFormat;
    ColumnKind kind = ColumnKind::Text;
    int alignment = -1;                   // -1: the field's
    std::string cellHint;                 // shown at the pointer over a data cell of the column
    // Check-box columns: stored values; a change is posted at once.
    std::string valueChecked = "1", valueUnchecked = "0";
    bool immediatePost = true;
    // Pick lists and button columns.
    std::vector<std::string> pickList;
    std::vector<std::string> buttons;
    std::vector<std::string> buttonHints;
    std::function<void(int buttonIndex)> onButtonClick;
    // Cells that edit or show a value beside their buttons: whether a data row's cell shows
    // them (every row's when unset).
    std::function<bool(int dataRow)> showButtons;
    bool buttonsShown(int dataRow) const { return !buttons.empty() && (!showButtons || showButtons(dataRow)); }
    // A key that presses the first button while the column has the focus (0: none).
    int buttonKey = 0;
    void clickButton(int index = 0) { if (onButtonClick) onButtonClick(index); }
    // Lookup columns: list dataset, key and shown fields.
    data::DataSource* listSource = nullptr;
    std::string listKeyField, listField;
    int band = 0;                         // banded views
    // Sorting and grouping (the view keeps the order in which sorts were set).
    SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SortOrder o);
    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int i);            // -1: not grouped
    // Footer and group footer summaries.
    SummaryKind footerKind = SummaryKind::None;
    std::string footerFormat;             // display format of the footer value
    std::function<void(std::string& text)> onGetFooterText;
    SummaryKind groupFooterKind = SummaryKind::None;
    // Position among the view's columns.
    int index() const;
    void setIndex(int i);

    // Events: display text of a cell; the check of a value typed into a cell (set
    // `error` to refuse it with `errorText`); a cell's new value (after it is written).
    std::function<void(int row, std::string& text)> onGetDisplayText;
    std::function<void(data::Value& value, bool& error, std::string& errorText)> onValidate;
    Notify onChange;

private:
    friend class GridView;
    GridView* view_ = nullptr;
    // The field as the view last resolved it: for which dataset, refresh and name.
    struct Resolved {
        data::Field* field = nullptr;
        const data::Dataset* dataSet = nullptr;
        std::uint64_t refresh = 0;
        std::string name;
    };
    mutable Resolved resolved_;
    std::string caption_;
    bool captionSet_ = false;
    SortOrder sortOrder_ = SortOrder::None;
    int groupIndex_ = -1;
};

struct GridBand {
    std::string caption;
    int width = 0;
    bool visible = true;
};

// One row of what the view shows: a group header or a data row.
struct GridRow {
    bool isGroup = false;
    int level = 0;                        // group depth
    int dataRow = -1;                     // data rows: the dataset's row (0-based, its order),
                                          // or GridView::InsertRow
    int groupId = -1;                     // group headers: id for expand and summaries
    std::string groupText;                // "CAMPO: valor"
    bool expanded = false;
};

// What custom draw gets and may change; tests read it back through cellStyle().
struct CellDraw {
    const GridView* view = nullptr;
    int dataRow = -1;
    GridColumn* column = nullptr;
    data::Value value;
    std::string text;
    bool selected = false, focused = false;
    Color brush = clWindow;
    Color fontColor = clWindowText;
    unsigned fontStyle = 0;
    bool done = false;
    // A value of the same row by field name (null when missing).
    data::Value valueOf(const std::string& fieldName) const;
};

struct FilterCondition {
    GridColumn* column;
    FilterOp op;
    data::Value value;
};

class GridView : public Component {
public:
    explicit GridView(Component* owner);
    ~GridView() override;

    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* ds);
    data::Dataset* dataSet() const { return link_.dataSet(); }

    // Columns.
    GridColumn* addColumn(const std::string& fieldName, const std::string& caption = {}, std::string name = {});
    void addColumn(GridColumn* c);
    void removeColumn(GridColumn* c);
    const std::vector<GridColumn*>& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    GridColumn* column(int i) const { return columns_.at(size_t(i)); }
    GridColumn* columnByFieldName(const std::string& f) const;
    std::vector<GridColumn*> visibleColumns() const;
    // One column per field of the open dataset (what a grid without columns shows).
    void createAllColumns();
    // Widths from the longest text of each visible column (caption included), over
    // the rows of a short list; of a long one, over the rows shown at the top and
    // around the focused row and an even sample of the others.
    void bestFit();
    // The rows a fit measures (all of a short list; of a long one, those shown at the top,
    // around the focused row and an even sample).
    std::vector<int> fitRows() const;

    // Banded views.
    std::vector<GridBand> bands;
    std::vector<GridColumn*> bandColumns(int band) const;

    // Options.
    bool readOnly = false;                // no cell editing
    bool multiSelect = false;
    bool allowSorting = true;             // title clicks sort inside the grid
    bool showFooter = false;
    bool showGroupFooter = false;
    bool allowGrouping = true;
    bool columnAutoWidth = false;         // the columns share the grid's width
    bool cellAutoHeight = false;          // rows grow to fit wrapped (memo) texts
    // Text lines of the column heads: a caption breaks at its line breaks ("\r", "\n") over
    // them; on a head of one line a break reads as a space.
    int headerLines = 1;

    // The row the dataset is inserting or appending, not yet posted: shown at its place
    // (before the row it was inserted at, last when appended), focused and editable; its
    // values are the dataset's current ones. It goes when the insert is cancelled.
    static constexpr int InsertRow = -2;
    bool inserting() const;

    // The new-item row: a row at the top of an editable grid reading `newItemRowText`. A click
    // on it, Up from the first row or a key typed into an empty grid appends a record, which is
    // edited in its place (any appended record is); once posted it goes to its place among
    // the rows and the row reads its text again.
    static constexpr int NewItemRow = -3;
    bool newItemRow = false;
    // Enter under a window's enterAsTab goes on to the next cell to type in, as Tab does (on the
    // next row after the last); off, it moves to the next column, after the last to the first.
    bool goToNextCellOnEnter = false;
    std::string newItemRowText = "Clique aqui para incluir um novo registro";
    // The view shows the row now: switched on, over an open dataset that may be edited.
    bool showsNewItemRow() const;
    // Appends the record the row edits (a pending one written first, as a move writes it);
    // false when the row is not shown or the dataset did not go into insert state.
    bool startNewItem();

    // The rows the view shows, in display order (the new-item row, groups, then data rows
    // under expanded groups).
    const std::vector<GridRow>& viewRows() const;
    // Data rows only, in display order; filtered and sorted, under expanded groups.
    std::vector<int> displayRows() const;
    // Data rows in display order as if every group were expanded (what a walk after
    // fullExpand sees).
    std::vector<int> filteredRows() const;
    int displayRowCount() const { return int(displayRows().size()); }
    // A cell's value and text (display format, events) for a dataset row; the row being
    // edited or inserted reads its unposted values.
    data::Value value(int dataRow, const std::string& fieldName) const;
    data::Value value(int dataRow, const GridColumn* c) const;
    std::string displayText(int dataRow, const GridColumn* c) const;

    // Grouping.
    void fullExpand();
    void fullCollapse();
    void setExpanded(int groupId, bool expanded);
    bool expanded(int groupId) const;
    std::vector<GridColumn*> groupedColumns() const;
    std::function<void(int groupId, bool expanded)> onGroupExpandChanged;

    // Sorting: the title click (with Shift: adds to the sort); onTitleClick replaces it.
    void clickTitle(GridColumn* c, bool shift = false);
    std::function<void(GridColumn*)> onTitleClick;
    // After a title click changed the grid's own sort.
    std::function<void()> onSortingChanged;
    void clearSorting();
    std::vector<GridColumn*> sortedColumns() const;

    // The grid's own filter (on top of the dataset's): conditions are ANDed.
    void addFilter(GridColumn* c, FilterOp op, const data::Value& v = {});
    void clearFilter();
    const std::vector<FilterCondition>& filterConditions() const { return filter_; }
    std::function<bool(int dataRow)> onFilterRecord;
    void refresh() { changed(); }
    // While updating, a renderer does not repaint (counted).
    void beginUpdate() { ++updating_; }
    void endUpdate() { if (updating_ > 0 && --updating_ == 0) changed(); }
    bool updating() const { return updating_ > 0; }
    class Grid* grid() const { return grid_; }

    // Focus: the dataset's current record and the focused column.
    int focusedDataRow() const;           // -1 when none
    int focusedIndex() const;             // position among displayRows(), -1 when hidden
    // Moves the dataset to a row of the display (scroll events run).
    void focusDisplayRow(int displayIndex);
    void focusDataRow(int dataRow);
    GridColumn* focusedColumn() const;
    void setFocusedColumn(GridColumn* c);
    // Runs before the focus leaves a column for another; throwing (rtl::Abort) keeps it.
    std::function<void(GridColumn* leaving)> onColumnExit;
    // Next visible column, wrapping to the first after the last.
    void nextColumn();

    // Selection (multi-select: Ctrl adds, Shift extends; single: the focused row).
    void selectRow(int dataRow, bool ctrl = false, bool shift = false);
    void unselectRow(int dataRow);
    bool isSelected(int dataRow) const;
    int selectedCount() const;
    // Selected rows in display order.
    std::vector<int> selectedRows() const;
    // Bookmarks of the selected rows in display order.
    std::vector<data::Bookmark> selectedBookmarks();
    // Bookmarks of the rows the view shows, in display order.
    std::vector<data::Bookmark> displayBookmarks();
    void selectAll();
    void selectNone();
    void invertSelection();

    // Ticks, clears or inverts a check-box column on the rows the view shows (its own
    // filter applied, every group), each row posted; the current row stays.
    enum class Mark { Tick, Clear, Invert };
    void markShownRows(GridColumn* c, Mark m);

    // Summaries over the filtered data rows (all groups), and per group.
    data::Value footerValue(const GridColumn* c) const;
    std::string footerText(const GridColumn* c) const;
    data::Value groupSummary(int groupId, const GridColumn* c) const;

    // Editing: writes a cell of a row through its field (the dataset goes into edit
    // state; check-box columns are posted at once). False when the cell is read-only.
    bool setCellValue(int dataRow, GridColumn* c, const data::Value& v);
    bool setCellText(int dataRow, GridColumn* c, const std::string& text);
    bool toggleCheck(int dataRow, GridColumn* c);
    bool canEdit(int dataRow, GridColumn* c) const;
    std::function<void(GridColumn*, bool& allow)> onEditing;

    // A user's click on a cell: focuses row and column; a check-box cell toggles.
    void clickCell(int dataRow, GridColumn* c);
    void dblClickCell(int dataRow, GridColumn* c);

    // Custom draw: the event may change colours and font of a cell.
    std::function<void(CellDraw&)> onCustomDrawCell;
    CellDraw cellStyle(int dataRow, GridColumn* c) const;

    Notify onFocusedRecordChanged, onSelectionChanged, onDblClick;
    // After a user's click on a cell has focused it (the column may be null).
    std::function<void(int dataRow, GridColumn* column)> onCellClick;

    // Master-detail: a detail view shows, for a master row, the rows of its own dataset
    // whose detailKeyFields equal the master row's masterKeyFields.
    void addDetail(GridView* detail, const std::string& masterKeyFields, const std::string& detailKeyFields);
    const std::vector<GridView*>& details() const { return details_; }
    GridView* master() const { return master_; }
    std::vector<int> detailRows(int masterDataRow, const GridView* detail) const;
    // The detail levels show under every master row (fullExpand, until fullCollapse).
    bool detailsExpanded() const { return !details_.empty() && allExpanded_; }
    std::uint64_t refreshCount() const { return refreshes_; }   // grows with each change
    // The rows of `detail` of each of `masterRows` (in their order), in one pass over the detail.
    std::vector<std::vector<int>> detailRows(const std::vector<int>& masterRows, const GridView* detail) const;

private:
    class Link : public data::DataLink {
    public:
        GridView* view = nullptr;
        void activeChanged() override { view->dataChanged(true); }
        void dataSetChanged() override { view->dataChanged(false); }
        void recordChanged(data::Field*) override { view->changed(); }
        void layoutChanged(data::Field*) override { view->changed(); }
        void dataSetScrolled(int) override {
            view->notifyGrid();
            if (view->onFocusedRecordChanged) view->onFocusedRecordChanged();
        }
        void updateData() override;
        void stateChanged() override;
    };
    friend class GridColumn;
    friend class Grid;
    void changed();
    void notifyGrid();
    void selectionChanged();
    void dataChanged(bool reset);
    void rebuild() const;
    void buildRows() const;
    bool pendingRow(int dataRow) const;
    int fieldIndex(const std::string& name) const;
    // A column's field, looked up by name once per refresh.
    data::Field* fieldOf(const GridColumn* c) const;
    data::Field* resolve(GridColumn::Resolved& r, const std::string& name) const;
    bool passesFilter(int row) const;
    std::vector<int> rowsForSummary(int groupId) const;
    data::Value summarize(const std::vector<int>& rows, const GridColumn* c, SummaryKind k) const;
    data::Bookmark bookmarkOf(int dataRow);

    Link link_;
    std::vector<GridColumn*> columns_;
    std::vector<GridColumn*> sortOrder_;
    std::vector<FilterCondition> filter_;
    // Selection by row key: the row's bookmark where the dataset gives one by row,
    // else the row's position (kept while rows neither move nor come and go).
    std::int64_t rowKey(int dataRow) const;
    std::set<std::int64_t> selected_;
    std::int64_t anchor_ = -1;
    mutable int lastCount_ = -1;
    GridColumn* focusedColumn_ = nullptr;
    std::set<std::string> expandedKeys_;
    bool allExpanded_ = false;

    mutable bool dirty_ = true;
    std::uint64_t refreshes_ = 1;         // counts changed(): resolved fields last one refresh
    mutable std::vector<GridColumn::Resolved> byName_;
    mutable std::vector<GridRow> rows_;
    mutable std::vector<int> filtered_;
    mutable std::vector<std::string> groupKeys_;            // by groupId
    mutable std::vector<std::vector<int>> groupMembers_;    // by groupId

    std::vector<GridView*> details_;
    GridView* master_ = nullptr;
    class Grid* grid_ = nullptr;
    int updating_ = 0;
    std::string masterKeys_, detailKeys_;
};

// The grid control: shows a view (and its detail levels). A grid made in the older
// style (columns on the grid itself) uses the grid's own default view.
class Grid : public Control {
public:
    explicit Grid(Component* owner);
    ~Grid() override;
    GridView* view() const;
    void setView(GridView* v);
    // Shortcuts to the view.
    data::DataSource* dataSource() const { return view()->dataSource(); }
    void setDataSource(data::DataSource* ds) { view()->setDataSource(ds); }
    GridColumn* addColumn(const std::string& fieldName, const std::string& caption = {}) {
        return view()->addColumn(fieldName, caption);
    }
    const std::vector<GridColumn*>& columns() const { return view()->columns(); }
    void setReadOnly(bool v) override;
    bool moveToNextCell() override;
    // Tab, Shift+Tab (and Enter where the view goes to the next cell): the editor written, the focus on the next (previous) cell that
    // can be edited: further along the row, else on the next (previous) row; false on the
    // last (first) such cell, or when the grid edits nothing.
    bool moveToCell(bool forward) override;
    bool takesEnter() const override;
    // Some cell of the focused row can be edited.
    bool editsCells() const;
    // Space toggles a focused check-box cell; other characters open the cell's editor;
    // arrows, Home and End move the focused row; F2 opens the editor.
    void defaultKeyPress(char32_t ch) override;
    void defaultKeyDown(int key, ShiftState shift) override;
    void keyNavigate(int key);

    // A mouse button released over the grid, on its cells or its heads, after what the press
    // and the drag did (a column sized by dragging its head's border has its new width;
    // `x`, `y` in the grid's pixels). A renderer applies the widths the handler sets.
    std::function<void(MouseButton button, ShiftState shift, int x, int y)> onMouseUp;
    void mouseUp(MouseButton button = MouseButton::Left, ShiftState shift = 0, int x = 0, int y = 0);

    // In-cell editing of the focused cell. Typing on an editable cell opens the editor with
    // the typed character (F2 and a double click open it with the cell's text); Enter, Tab,
    // another row or column, or leaving the grid write it through the cell's field (a
    // refused value keeps it open); Esc closes it unwritten. Leaving the grid also posts
    // the row the editor wrote into.
    bool editing() const { return editing_; }
    const std::string& editText() const { return editText_; }
    // The editor's text as typed into a renderer's own editor.
    void setEditText(const std::string& s);
    // The edited cell's field has an edit mask: the editor shows it with its blanks, typed
    // characters fill its positions (a refused one is dropped), Backspace clears the last,
    // and the field gets the mask's saved text (nothing when no position was filled).
    bool editMasked() const { return editMask_ != nullptr; }
    // Opens the editor on the focused cell with `text`, else with the cell's edit text;
    // false when the cell cannot be edited.
    bool showEditor(const std::optional<std::string>& text = std::nullopt);
    // Writes the editor's text into the cell's field and closes it (nothing when closed).
    void postEditor();
    bool cancelEdit() override;
    void postEdit() override;
    void exit() override;
    // Columns set on the grid itself (the older data grid) rather than on a view of its own.
    bool usesOwnView() const { return view_ == nullptr; }

private:
    friend class GridView;
    void dropEditor();
    GridView* view_ = nullptr;
    mutable GridView* own_ = nullptr;
    bool editing_ = false;
    bool writing_ = false;
    bool rowWritten_ = false;        // the editor wrote into the row being edited
    std::string editText_;
    std::unique_ptr<EditMask> editMask_;
    int editRow_ = -1;
    GridColumn* editColumn_ = nullptr;
};

} // namespace ui
