#include "host/dotnet/forms/DataGridViewObject.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "host/dotnet/forms/ComboBoxObject.h"
#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

namespace {

NetException index_out_of_range() {
    return NetException{
        L"Index was out of range. Must be non-negative and less than the size of "
        L"the collection.\r\nParameter name: index"};
}

std::size_t checked(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw index_out_of_range();
    }
    return static_cast<std::size_t>(index);
}

GridCellObject& cell_at(const ObjectRef& row, std::size_t column) {
    return static_cast<GridCellObject&>(*static_cast<GridRowObject&>(*row).cells[column]);
}

ObjectRef new_cell(DataGridViewObject* grid, int row, int column) {
    auto c = std::make_shared<GridCellObject>();
    c->grid = grid;
    c->row = row;
    c->column = column;
    return c;
}

}  // namespace

GridColumnObject::GridColumnObject(const wchar_t* type_name, bool is_check_box)
    : Object(type_named(type_name)), check_box(is_check_box) {}

int GridColumnObject::index() const {
    if (grid == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < grid->columns.size(); ++i) {
        if (grid->columns[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

GridCellObject::GridCellObject() : Object(type_named(L"System.Windows.Forms.DataGridViewCell")) {}

void GridCellObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    if (const ObjectRef o = object_of(value)) {
        visit(o);
    }
}

GridRowObject::GridRowObject() : Object(type_named(L"System.Windows.Forms.DataGridViewRow")) {}

void GridRowObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const ObjectRef& c : cells) {
        visit(c);
    }
    if (const ObjectRef o = object_of(tag)) {
        visit(o);
    }
}

DataGridViewObject::DataGridViewObject()
    : ControlObject(type_named(L"System.Windows.Forms.DataGridView"), new QTableWidget) {
    widget()->resize(240, 150);
    table()->verticalHeader()->setDefaultSectionSize(22);
    new_entry_row = std::make_shared<GridRowObject>();
    QObject::connect(table(), &QTableWidget::itemChanged, qt_guard(),
                     [this](QTableWidgetItem* item) { user_edited(item); });
    watch_control_input(*this);
    sync_row_count();
}

DataGridViewObject::~DataGridViewObject() {
    // Rows, cells and columns that scripts still hold belong to no grid any more.
    for (const ObjectRef& c : columns) {
        static_cast<GridColumnObject&>(*c).grid = nullptr;
    }
    for (const ObjectRef& r : rows) {
        static_cast<GridRowObject&>(*r).grid = nullptr;
        for (const ObjectRef& c : static_cast<GridRowObject&>(*r).cells) {
            static_cast<GridCellObject&>(*c).grid = nullptr;
        }
    }
}

void DataGridViewObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    ControlObject::each_child(visit);
    for (const ObjectRef& c : columns) {
        visit(c);
    }
    for (const ObjectRef& r : rows) {
        visit(r);
    }
}

int DataGridViewObject::add_column(const ObjectRef& column) {
    auto& c = self_as<GridColumnObject>(column.get(), L"System.Windows.Forms.DataGridViewColumn");
    if (c.grid != nullptr) {
        throw NetException{L"Provided column already belongs to the DataGridView control."};
    }
    c.grid = this;
    columns.push_back(column);
    const int at = static_cast<int>(columns.size()) - 1;
    for (const ObjectRef& r : rows) {
        static_cast<GridRowObject&>(*r).cells.push_back(
            new_cell(this, static_cast<GridRowObject&>(*r).index, at));
    }
    if (table() != nullptr) {
        const QSignalBlocker quiet(table());
        table()->setColumnCount(static_cast<int>(columns.size()));
        show_column(c);
    }
    sync_row_count();
    return at;
}

void DataGridViewObject::remove_column(int index) {
    const std::size_t at = checked(index, columns.size());
    static_cast<GridColumnObject&>(*columns[at]).grid = nullptr;
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(at));
    for (const ObjectRef& r : rows) {
        auto& cells = static_cast<GridRowObject&>(*r).cells;
        static_cast<GridCellObject&>(*cells[at]).grid = nullptr;
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t c = at; c < cells.size(); ++c) {
            static_cast<GridCellObject&>(*cells[c]).column = static_cast<int>(c);
        }
    }
    if (table() != nullptr) {
        const QSignalBlocker quiet(table());
        table()->removeColumn(static_cast<int>(at));
    }
}

void DataGridViewObject::show_column(const GridColumnObject& c) {
    const int at = c.index();
    if (table() == nullptr || at < 0) {
        return;
    }
    const QSignalBlocker quiet(table());
    table()->setHorizontalHeaderItem(at,
                                     new QTableWidgetItem(QString::fromStdWString(c.header_text)));
    table()->setColumnWidth(at, c.width);
    for (int r = 0; r < table()->rowCount(); ++r) {
        if (QTableWidgetItem* item = table()->item(r, at)) {
            item->setFlags(c.read_only ? item->flags() & ~Qt::ItemIsEditable
                                       : item->flags() | Qt::ItemIsEditable);
        }
    }
}

int DataGridViewObject::add_row(const std::vector<NetValue>& values) {
    if (columns.empty()) {
        throw NetException{
            L"Rows cannot be programmatically added to the DataGridView's rows "
            L"collection when the control has no columns."};
    }
    if (values.size() > columns.size()) {
        throw NetException{L"The row has more values than the DataGridView has columns."};
    }
    auto row = std::make_shared<GridRowObject>();
    row->grid = this;
    row->index = static_cast<int>(rows.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        row->cells.push_back(new_cell(this, row->index, static_cast<int>(c)));
        if (c < values.size()) {
            static_cast<GridCellObject&>(*row->cells.back()).value = values[c];
        }
    }
    rows.push_back(row);
    sync_row_count();
    for (const ObjectRef& c : row->cells) {
        show_cell(static_cast<GridCellObject&>(*c));
    }
    return row->index;
}

void DataGridViewObject::remove_row(int index) {
    const std::size_t at = checked(index, rows.size());
    auto& row = static_cast<GridRowObject&>(*rows[at]);
    row.grid = nullptr;
    row.index = -1;
    for (const ObjectRef& c : row.cells) {
        static_cast<GridCellObject&>(*c).grid = nullptr;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
    if (table() != nullptr) {
        const QSignalBlocker quiet(table());
        table()->removeRow(static_cast<int>(at));
    }
    renumber_rows(at);
}

void DataGridViewObject::clear_rows() {
    while (!rows.empty()) {
        remove_row(static_cast<int>(rows.size()) - 1);
    }
}

int DataGridViewObject::row_count() const {
    return static_cast<int>(rows.size()) + (allow_user_to_add_rows && !columns.empty() ? 1 : 0);
}

ObjectRef DataGridViewObject::row(int index) {
    if (index == static_cast<int>(rows.size()) && row_count() > index) {
        auto& fresh = static_cast<GridRowObject&>(*new_entry_row);
        fresh.cells.resize(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!fresh.cells[c]) {
                fresh.cells[c] = new_cell(nullptr, index, static_cast<int>(c));
            }
        }
        fresh.index = index;
        return new_entry_row;
    }
    return rows[checked(index, rows.size())];
}

const ObjectRef& DataGridViewObject::column(int index) const {
    return columns[checked(index, columns.size())];
}

void DataGridViewObject::set_value(GridCellObject& cell, const NetValue& v) {
    cell.value = v;
    if (cell.grid != this) {
        return;
    }
    show_cell(cell);
    raise_event(
        *this, L"CellValueChanged",
        make_record(L"System.Windows.Forms.DataGridViewCellEventArgs", {cell.column, cell.row}));
}

void DataGridViewObject::set_allow_user_to_add_rows(bool on) {
    allow_user_to_add_rows = on;
    sync_row_count();
}

void DataGridViewObject::show_cell(const GridCellObject& cell) {
    if (table() == nullptr || cell.row < 0 || cell.column < 0) {
        return;
    }
    const auto& column =
        static_cast<const GridColumnObject&>(*columns[static_cast<std::size_t>(cell.column)]);
    const QSignalBlocker quiet(table());
    auto* item = new QTableWidgetItem;
    if (column.check_box) {
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        const bool on = std::holds_alternative<bool>(cell.value) && std::get<bool>(cell.value);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setText(is_null(cell.value) ? QString()
                                          : QString::fromStdWString(item_text(cell.value)));
        if (column.read_only) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    }
    table()->setItem(cell.row, cell.column, item);
}

void DataGridViewObject::renumber_rows(std::size_t from) {
    for (std::size_t r = from; r < rows.size(); ++r) {
        auto& row = static_cast<GridRowObject&>(*rows[r]);
        row.index = static_cast<int>(r);
        for (const ObjectRef& c : row.cells) {
            static_cast<GridCellObject&>(*c).row = static_cast<int>(r);
        }
    }
    sync_row_count();
}

void DataGridViewObject::sync_row_count() {
    if (table() == nullptr) {
        return;
    }
    const QSignalBlocker quiet(table());
    table()->setRowCount(row_count());
    if (row_count() > static_cast<int>(rows.size())) {
        // The row for new entries starts empty.
        for (int c = 0; c < table()->columnCount(); ++c) {
            table()->setItem(static_cast<int>(rows.size()), c, new QTableWidgetItem);
        }
    }
}

// The user's edit: the text typed (or the check) becomes the cell's value; typing into the row
// for new entries makes it a data row first, as Windows Forms does.
void DataGridViewObject::user_edited(QTableWidgetItem* item) {
    if (is_disposed() || item->column() >= static_cast<int>(columns.size())) {
        return;
    }
    const auto& column =
        static_cast<GridColumnObject&>(*columns[static_cast<std::size_t>(item->column())]);
    const NetValue typed = column.check_box ? NetValue(item->checkState() == Qt::Checked)
                                            : NetValue(item->text().toStdWString());
    const int row_index = item->row();
    const auto column_index = static_cast<std::size_t>(item->column());
    if (row_index >= static_cast<int>(rows.size())) {
        add_row({});  // replaces the edited item
    }
    set_value(cell_at(rows[static_cast<std::size_t>(row_index)], column_index), typed);
}

}  // namespace dotnet::forms
