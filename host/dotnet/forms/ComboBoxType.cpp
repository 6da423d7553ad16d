// System.Windows.Forms.ComboBox's members for scripts, with its item collection.
#include "host/dotnet/forms/ComboBoxObject.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kCombo = L"System.Windows.Forms.ComboBox";
const wchar_t* kItems = L"System.Windows.Forms.ComboBox+ObjectCollection";
const wchar_t* kStyle = L"System.Windows.Forms.ComboBoxStyle";

ComboBoxObject& combo(Object* o) {
    return self_as<ComboBoxObject>(o, kCombo);
}

ComboBoxObject& owner_combo(Object* items) {
    return combo(self_as<CollectionObject>(items, kItems).owner.get());
}

void define_items() {
    const wchar_t* O = L"System.Object";
    const wchar_t* I = L"System.Int32";
    define_type(kItems, TypeKind::Class)
        .method(L"Add", {O}, I,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_combo(s).add(a[0]);
                })
        .method(L"AddRange", {L"System.Object[]"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    for (const NetValue& v :
                         self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items) {
                        owner_combo(s).add(v);
                    }
                    return none();
                })
        .method(L"Insert", {I, O}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    owner_combo(s).insert(int_of(a[0]), a[1]);
                    return none();
                })
        .method(L"RemoveAt", {I}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    owner_combo(s).remove_at(int_of(a[0]));
                    return none();
                })
        .method(L"Remove", {O}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    const std::int32_t at = owner_combo(s).index_of(a[0]);
                    if (at >= 0) {
                        owner_combo(s).remove_at(at);
                    }
                    return none();
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    owner_combo(s).clear();
                    return none();
                })
        .method(L"Contains", {O}, L"System.Boolean",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_combo(s).index_of(a[0]) >= 0;
                })
        .method(L"IndexOf", {O}, I,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_combo(s).index_of(a[0]);
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(owner_combo(s).items().size());
                  })
        .indexer(L"Item", I, O, [](Object* s, const NetValue& i) -> NetValue {
            return owner_combo(s).item(int_of(i));
        });
}

}  // namespace

void define_combo_box_type() {
    TypeBuilder style = define_type(kStyle, TypeKind::Enum);
    style.enum_member(L"Simple", kSimple)
        .enum_member(L"DropDown", kDropDown)
        .enum_member(L"DropDownList", kDropDownList);
    define_items();
    define_type(kCombo, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const auto&) -> ObjectRef { return std::make_shared<ComboBoxObject>(); })
        .property(L"Items", kItems,
                  [](Object* s) -> NetValue {
                      return std::make_shared<CollectionObject>(kItems, s->shared_from_this());
                  })
        .property(
            L"SelectedIndex", L"System.Int32",
            [](Object* s) -> NetValue { return combo(s).selected_index(); },
            [](Object* s, const NetValue& v) { combo(s).set_selected_index(int_of(v)); })
        .property(
            L"SelectedItem", L"System.Object",
            [](Object* s) -> NetValue {
                const std::int32_t at = combo(s).selected_index();
                return at < 0 ? NetValue{} : combo(s).item(at);
            },
            // An item not in the list selects nothing, as in Windows Forms.
            [](Object* s, const NetValue& v) { combo(s).set_selected_index(combo(s).index_of(v)); })
        .property(
            L"DropDownStyle", kStyle,
            [](Object* s) { return enum_value(kStyle, combo(s).style()); },
            [](Object* s, const NetValue& v) { combo(s).set_style(enum_of(v)); })
        .event(L"SelectedIndexChanged", L"System.EventArgs")
        .event(L"TextChanged", L"System.EventArgs");
}

}  // namespace dotnet::forms
