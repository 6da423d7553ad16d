// System.Windows.Forms.DataGridView over a Qt table widget: columns (text or check box), rows
// of cells whose Value is any .NET value, shown by its text (a check box column shows a
// Boolean as a check). A cell's Value set by a script or edited by the user raises
// CellValueChanged, as in Windows Forms. With AllowUserToAddRows (the default) the grid ends
// with the empty row for new entries, which Rows counts, as scripts meet it in Windows Forms.
#pragma once

#include <QTableWidget>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class DataGridViewObject;

class GridColumnObject : public Object {
public:
    GridColumnObject(const wchar_t* type_name, bool check_box);
    std::wstring name;
    std::wstring header_text;
    int width = 100;
    bool read_only = false;
    const bool check_box;
    DataGridViewObject* grid = nullptr;  // the grid whose Columns hold it
    int index() const;
};

class GridCellObject : public Object {
public:
    GridCellObject();
    NetValue value;
    DataGridViewObject* grid = nullptr;
    int row = -1;  // in the grid, while it is in one
    int column = -1;
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
};

class GridRowObject : public Object {
public:
    GridRowObject();
    std::vector<ObjectRef> cells;
    NetValue tag;
    DataGridViewObject* grid = nullptr;
    int index = -1;
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
};

class DataGridViewObject : public ControlObject {
public:
    DataGridViewObject();
    ~DataGridViewObject() override;
    QTableWidget* table() const { return static_cast<QTableWidget*>(widget()); }

    std::vector<ObjectRef> columns;
    std::vector<ObjectRef> rows;  // the data rows, without the row for new entries
    bool allow_user_to_add_rows = true;

    // Columns.Add: returns the column's index. A column in a grid already is refused.
    int add_column(const ObjectRef& column);
    void remove_column(int index);
    // Rows.Add with the cells' values (fewer than the columns leave the rest null); returns
    // the new row's index.
    int add_row(const std::vector<NetValue>& values);
    void remove_row(int index);
    void clear_rows();
    // Rows.Count: the data rows, and the row for new entries when there is one.
    int row_count() const;
    // The row at `index` (the new-entry row when it is the last); .NET's exception outside.
    ObjectRef row(int index);
    const ObjectRef& column(int index) const;

    // Sets a cell's value and shows it; raises CellValueChanged.
    void set_value(GridCellObject& cell, const NetValue& v);
    void set_allow_user_to_add_rows(bool on);
    // The grid shows the column's header, width and editing as they now are.
    void show_column(const GridColumnObject& c);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;

private:
    ObjectRef new_entry_row;
    void show_cell(const GridCellObject& cell);
    void renumber_rows(std::size_t from);
    void sync_row_count();
    void user_edited(QTableWidgetItem* item);
};

}  // namespace dotnet::forms
