// DataGridView's members for scripts, with its columns (text and check box), rows, cells and
// their collections, and CellValueChanged's DataGridViewCellEventArgs.
#include "host/dotnet/forms/DataGridViewObject.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kGrid = L"System.Windows.Forms.DataGridView";
const wchar_t* kColumn = L"System.Windows.Forms.DataGridViewColumn";
const wchar_t* kTextColumn = L"System.Windows.Forms.DataGridViewTextBoxColumn";
const wchar_t* kCheckColumn = L"System.Windows.Forms.DataGridViewCheckBoxColumn";
const wchar_t* kRow = L"System.Windows.Forms.DataGridViewRow";
const wchar_t* kCell = L"System.Windows.Forms.DataGridViewCell";
const wchar_t* kColumns = L"System.Windows.Forms.DataGridViewColumnCollection";
const wchar_t* kRows = L"System.Windows.Forms.DataGridViewRowCollection";
const wchar_t* kCells = L"System.Windows.Forms.DataGridViewCellCollection";
const wchar_t* I = L"System.Int32";
const wchar_t* S = L"System.String";
const wchar_t* B = L"System.Boolean";
const wchar_t* O = L"System.Object";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

DataGridViewObject& grid(Object* o) {
    return self_as<DataGridViewObject>(o, kGrid);
}

GridColumnObject& column(Object* o) {
    return self_as<GridColumnObject>(o, kColumn);
}

GridRowObject& row(Object* o) {
    return self_as<GridRowObject>(o, kRow);
}

GridCellObject& cell(Object* o) {
    return self_as<GridCellObject>(o, kCell);
}

DataGridViewObject& owner_grid(Object* collection, const wchar_t* type_name) {
    return grid(self_as<CollectionObject>(collection, type_name).owner.get());
}

NetValue collection_of(const wchar_t* type_name, Object* owner) {
    return std::static_pointer_cast<Object>(
        std::make_shared<CollectionObject>(type_name, owner->shared_from_this()));
}

// A column's change shows in its grid at once.
template <typename Field>
Setter column_setter(Field GridColumnObject::*field, Field (*convert)(const NetValue&)) {
    return [field, convert](Object* s, const NetValue& v) {
        GridColumnObject& c = column(s);
        c.*field = convert(v);
        if (c.grid != nullptr) {
            c.grid->show_column(c);
        }
    };
}

std::wstring text_value(const NetValue& v) {
    return string_of(v);
}

int int_value(const NetValue& v) {
    return int_of(v);
}

bool bool_value(const NetValue& v) {
    return bool_of(v);
}

ObjectRef new_column(const wchar_t* type_name, bool check_box) {
    return std::make_shared<GridColumnObject>(type_name, check_box);
}

void define_column_types() {
    define_type(kColumn, TypeKind::Class)
        .constructor({}, [](Args) { return new_column(kColumn, false); })
        .property(
            L"Name", S, [](Object* s) -> NetValue { return column(s).name; },
            column_setter(&GridColumnObject::name, &text_value))
        .property(
            L"HeaderText", S, [](Object* s) -> NetValue { return column(s).header_text; },
            column_setter(&GridColumnObject::header_text, &text_value))
        .property(
            L"Width", I, [](Object* s) -> NetValue { return column(s).width; },
            column_setter(&GridColumnObject::width, &int_value))
        .property(
            L"ReadOnly", B, [](Object* s) -> NetValue { return column(s).read_only; },
            column_setter(&GridColumnObject::read_only, &bool_value))
        .property(L"Index", I, [](Object* s) -> NetValue { return column(s).index(); });
    define_type(kTextColumn, TypeKind::Class).inherits(kColumn).constructor({}, [](Args) {
        return new_column(kTextColumn, false);
    });
    define_type(kCheckColumn, TypeKind::Class).inherits(kColumn).constructor({}, [](Args) {
        return new_column(kCheckColumn, true);
    });

    define_type(kColumns, TypeKind::Class)
        .method(L"Add", {S, S}, I,
                [](Object* s, Args a) -> NetValue {
                    const ObjectRef c = new_column(kTextColumn, false);
                    column(c.get()).name = string_of(a[0]);
                    column(c.get()).header_text = string_of(a[1]);
                    return owner_grid(s, kColumns).add_column(c);
                })
        .method(L"Add", {kColumn}, I,
                [](Object* s, Args a) -> NetValue {
                    return owner_grid(s, kColumns).add_column(object_of(a[0]));
                })
        .method(L"RemoveAt", {I}, V,
                [](Object* s, Args a) -> NetValue {
                    owner_grid(s, kColumns).remove_column(int_of(a[0]));
                    return none();
                })
        .method(L"Clear", {}, V,
                [](Object* s, Args) -> NetValue {
                    DataGridViewObject& g = owner_grid(s, kColumns);
                    g.clear_rows();
                    while (!g.columns.empty()) {
                        g.remove_column(static_cast<int>(g.columns.size()) - 1);
                    }
                    return none();
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(owner_grid(s, kColumns).columns.size());
                  })
        .indexer(L"Item", I, kColumn, [](Object* s, const NetValue& i) -> NetValue {
            return owner_grid(s, kColumns).column(int_of(i));
        });
}

void define_row_types() {
    define_type(kCell, TypeKind::Class)
        .property(
            L"Value", O, [](Object* s) { return cell(s).value; },
            [](Object* s, const NetValue& v) {
                GridCellObject& c = cell(s);
                if (c.grid != nullptr) {
                    c.grid->set_value(c, v);
                } else {
                    c.value = v;
                }
            })
        .property(L"RowIndex", I, [](Object* s) -> NetValue { return cell(s).row; })
        .property(L"ColumnIndex", I, [](Object* s) -> NetValue { return cell(s).column; });
    define_type(kCells, TypeKind::Class)
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      const auto& r = row(self_as<CollectionObject>(s, kCells).owner.get());
                      return static_cast<std::int32_t>(r.cells.size());
                  })
        .indexer(L"Item", I, kCell, [](Object* s, const NetValue& i) -> NetValue {
            const auto& cells = row(self_as<CollectionObject>(s, kCells).owner.get()).cells;
            const int at = int_of(i);
            if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) {
                throw NetException{
                    L"Index was out of range. Must be non-negative and less than "
                    L"the size of the collection.\r\nParameter name: index"};
            }
            return cells[static_cast<std::size_t>(at)];
        });
    define_type(kRow, TypeKind::Class)
        .property(L"Cells", kCells, [](Object* s) { return collection_of(kCells, s); })
        .property(L"Index", I, [](Object* s) -> NetValue { return row(s).index; })
        .property(L"IsNewRow", B,
                  [](Object* s) -> NetValue { return row(s).grid == nullptr && row(s).index >= 0; })
        .property(
            L"Tag", O, [](Object* s) { return row(s).tag; },
            [](Object* s, const NetValue& v) { row(s).tag = v; });

    auto add = [](Object* s, std::vector<NetValue> values) -> NetValue {
        return owner_grid(s, kRows).add_row(values);
    };
    define_type(kRows, TypeKind::Class)
        .method(L"Add", {}, I, [add](Object* s, Args) { return add(s, {}); })
        // Add(count): that many empty rows; the index of the last.
        .method(L"Add", {I}, I,
                [add](Object* s, Args a) -> NetValue {
                    const int n = int_of(a[0]);
                    if (n <= 0) {
                        throw NetException{L"Value of '" + std::to_wstring(n) +
                                           L"' is not valid for 'count'. 'count' must be greater "
                                           L"than 0."};
                    }
                    NetValue last;
                    for (int i = 0; i < n; ++i) {
                        last = add(s, {});
                    }
                    return last;
                })
        // Add(params object[] values): an array of the cells' values, or the values one by one.
        .method(L"Add", {L"System.Object[]"}, I,
                [add](Object* s, Args a) {
                    return add(s,
                               self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items);
                })
        .method(L"Add", {S}, I, [add](Object* s, Args a) { return add(s, a); })
        .method(L"Add", {O, O}, I, [add](Object* s, Args a) { return add(s, a); })
        .method(L"Add", {O, O, O}, I, [add](Object* s, Args a) { return add(s, a); })
        .method(L"Add", {O, O, O, O}, I, [add](Object* s, Args a) { return add(s, a); })
        .method(L"RemoveAt", {I}, V,
                [](Object* s, Args a) -> NetValue {
                    owner_grid(s, kRows).remove_row(int_of(a[0]));
                    return none();
                })
        .method(L"Remove", {kRow}, V,
                [](Object* s, Args a) -> NetValue {
                    const GridRowObject& r = row(object_of(a[0]).get());
                    if (r.grid == &owner_grid(s, kRows)) {
                        owner_grid(s, kRows).remove_row(r.index);
                    }
                    return none();
                })
        .method(L"Clear", {}, V,
                [](Object* s, Args) -> NetValue {
                    owner_grid(s, kRows).clear_rows();
                    return none();
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue { return owner_grid(s, kRows).row_count(); })
        .indexer(L"Item", I, kRow, [](Object* s, const NetValue& i) -> NetValue {
            return owner_grid(s, kRows).row(int_of(i));
        });
}

}  // namespace

void define_data_grid_view_types() {
    define_column_types();
    define_row_types();
    define_type(L"System.Windows.Forms.DataGridViewCellEventArgs", TypeKind::Class)
        .inherits(L"System.EventArgs")
        .property(L"ColumnIndex", I,
                  [](Object* s) {
                      return self_as<RecordObject>(s, L"DataGridViewCellEventArgs").fields[0];
                  })
        .property(L"RowIndex", I, [](Object* s) {
            return self_as<RecordObject>(s, L"DataGridViewCellEventArgs").fields[1];
        });
    define_type(kGrid, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](Args) -> ObjectRef { return std::make_shared<DataGridViewObject>(); })
        .property(L"Columns", kColumns, [](Object* s) { return collection_of(kColumns, s); })
        .property(L"Rows", kRows, [](Object* s) { return collection_of(kRows, s); })
        .property(
            L"ColumnCount", I,
            [](Object* s) -> NetValue { return static_cast<std::int32_t>(grid(s).columns.size()); })
        .property(
            L"AllowUserToAddRows", B,
            [](Object* s) -> NetValue { return grid(s).allow_user_to_add_rows; },
            [](Object* s, const NetValue& v) { grid(s).set_allow_user_to_add_rows(bool_of(v)); })
        .event(L"CellValueChanged", L"System.Windows.Forms.DataGridViewCellEventArgs");
}

}  // namespace dotnet::forms
