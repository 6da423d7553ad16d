// System.Windows.Forms.TableLayoutPanel's members for scripts, with its column and row styles
// (TableLayoutStyle, ColumnStyle, RowStyle and their collection) and its Controls collection,
// which places controls by column and row.
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/TableLayoutPanelObject.h"

namespace dotnet::forms {

namespace {

const wchar_t* kTable = L"System.Windows.Forms.TableLayoutPanel";
const wchar_t* kTableControls = L"System.Windows.Forms.TableLayoutControlCollection";
const wchar_t* kStyles = L"System.Windows.Forms.TableLayoutStyleCollection";
const wchar_t* kSettings = L"System.Windows.Forms.TableLayoutSettings";

TableLayoutPanelObject& table(Object* o) {
    return self_as<TableLayoutPanelObject>(o, kTable);
}

// ColumnStyles and RowStyles of a table.
class StyleCollection : public CollectionObject {
public:
    StyleCollection(ObjectRef t, bool for_columns)
        : CollectionObject(kStyles, std::move(t)), columns(for_columns) {}
    bool columns;
    std::vector<ObjectRef>& list() const {
        TableLayoutPanelObject& t = table(owner.get());
        return columns ? t.column_styles : t.row_styles;
    }
};

StyleCollection& styles(Object* o) {
    return self_as<StyleCollection>(o, kStyles);
}

void define_styles() {
    const wchar_t* size_type = L"System.Windows.Forms.SizeType";
    define_type(L"System.Windows.Forms.TableLayoutStyle", TypeKind::Class)
        .property(
            L"SizeType", size_type,
            [](Object* s) { return self_as<RecordObject>(s, L"TableLayoutStyle").fields[0]; },
            [](Object* s, const NetValue& v) {
                self_as<RecordObject>(s, L"TableLayoutStyle").fields[0] = v;
            });
    for (const auto& [name, measure] : {std::pair{L"System.Windows.Forms.ColumnStyle", L"Width"},
                                        std::pair{L"System.Windows.Forms.RowStyle", L"Height"}}) {
        const std::wstring type_name = name;
        auto make = [type_name](std::int64_t kind, const NetValue& size) -> ObjectRef {
            return make_record(type_name, {enum_value(L"System.Windows.Forms.SizeType", kind),
                                           static_cast<float>(number_of(size))});
        };
        define_type(name, TypeKind::Class)
            .inherits(L"System.Windows.Forms.TableLayoutStyle")
            .constructor({}, [make](const auto&) { return make(kAutoSize, 0.0f); })
            .constructor({size_type}, [make](const auto& a) { return make(enum_of(a[0]), 0.0f); })
            .constructor({size_type, L"System.Single"},
                         [make](const auto& a) { return make(enum_of(a[0]), a[1]); })
            .property(
                measure, L"System.Single",
                [](Object* s) { return self_as<RecordObject>(s, L"TableLayoutStyle").fields[1]; },
                [](Object* s, const NetValue& v) {
                    self_as<RecordObject>(s, L"TableLayoutStyle").fields[1] = v;
                });
    }
    define_type(kStyles, TypeKind::Class)
        .method(L"Add", {L"System.Windows.Forms.TableLayoutStyle"}, L"System.Int32",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    StyleCollection& c = styles(s);
                    return table(c.owner.get()).add_style(c.columns, object_of(a[0]));
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    styles(s).list().clear();
                    return none();
                })
        .property(L"Count", L"System.Int32",
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(styles(s).list().size());
                  })
        .indexer(L"Item", L"System.Int32", L"System.Windows.Forms.TableLayoutStyle",
                 [](Object* s, const NetValue& i) -> NetValue {
                     const auto& list = styles(s).list();
                     const std::int32_t at = int_of(i);
                     if (at < 0 || static_cast<std::size_t>(at) >= list.size()) {
                         throw NetException{L"Index was out of range."};
                     }
                     return list[static_cast<std::size_t>(at)];
                 });
}

}  // namespace

void define_table_layout_panel_types() {
    define_styles();
    const wchar_t* I = L"System.Int32";
    const wchar_t* grow = L"System.Windows.Forms.TableLayoutPanelGrowStyle";
    define_type(grow, TypeKind::Enum)
        .enum_member(L"FixedSize", 0)
        .enum_member(L"AddRows", 1)
        .enum_member(L"AddColumns", 2);
    define_type(kTableControls, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control+ControlCollection")
        .method(L"Add", {L"System.Windows.Forms.Control"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    ControlObject& owner = collection_owner(s);
                    table(&owner).check_room_for_one_more();
                    owner.add_control(object_of(a[0]));
                    return none();
                })
        .method(L"Add", {L"System.Windows.Forms.Control", I, I}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    table(&collection_owner(s)).place(object_of(a[0]), int_of(a[1]), int_of(a[2]));
                    return none();
                });
    define_type(kTable, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor(
            {}, [](const auto&) -> ObjectRef { return std::make_shared<TableLayoutPanelObject>(); })
        .property(L"Controls", kTableControls,
                  [](Object* s) -> NetValue {
                      return make_control_collection(s->shared_from_this(), kTableControls);
                  })
        .property(
            L"GrowStyle", grow, [grow](Object* s) { return enum_value(grow, table(s).grow_style); },
            [](Object* s, const NetValue& v) {
                table(s).grow_style = enum_of(v);
                table(s).layout_children();
            })
        .property(
            L"ColumnCount", I, [](Object* s) -> NetValue { return table(s).column_count; },
            [](Object* s, const NetValue& v) { table(s).set_column_count(int_of(v)); })
        .property(
            L"RowCount", I, [](Object* s) -> NetValue { return table(s).row_count; },
            [](Object* s, const NetValue& v) { table(s).set_row_count(int_of(v)); })
        .property(L"ColumnStyles", kStyles,
                  [](Object* s) -> NetValue {
                      return std::make_shared<StyleCollection>(s->shared_from_this(), true);
                  })
        .property(L"RowStyles", kStyles,
                  [](Object* s) -> NetValue {
                      return std::make_shared<StyleCollection>(s->shared_from_this(), false);
                  })
        .property(L"LayoutSettings", kSettings, [](Object* s) -> NetValue {
            return std::static_pointer_cast<Object>(
                std::make_shared<CollectionObject>(kSettings, s->shared_from_this()));
        });
    // TableLayoutPanel.LayoutSettings: the panel's grid, read and set through the panel's own
    // members (a view that keeps the panel, as a collection does).
    TypeBuilder settings = define_type(kSettings, TypeKind::Class);
    for (const wchar_t* name :
         {L"ColumnCount", L"RowCount", L"GrowStyle", L"ColumnStyles", L"RowStyles"}) {
        const PropertyInfo& p = *type_named(kTable).find_property(name, false);
        auto panel = [](Object* s) { return self_as<CollectionObject>(s, kSettings).owner.get(); };
        Setter set;
        if (p.set) {
            set = [panel, setter = p.set](Object* s, const NetValue& v) { setter(panel(s), v); };
        }
        settings.property(
            p.name, p.type, [panel, getter = p.get](Object* s) { return getter(panel(s)); }, set);
    }
}

}  // namespace dotnet::forms
