#include "host/dotnet/SystemTypes.h"

#include <unordered_map>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/Conversions.h"
#include "host/dotnet/InputValues.h"
#include "host/dotnet/ObjectGraph.h"

namespace dotnet {

void define_drawing_types();
void define_font_types();
void define_forms_enums();
void define_input_state();
void define_string_type();
void define_collection_types();
void define_string_builder_type();
void define_string_writer_type();
void define_reflection_types();
void define_regex_types();
void define_file_system_types();
void define_date_time_types();
void define_math_environment_types();
void define_xml_types();
void define_text_field_parser_type();

namespace {

// System.Type: the object GetType() gives.
class TypeObject : public Object {
public:
    explicit TypeObject(const Type& described)
        : Object(type_named(L"System.Type")), about(&described) {}
    const Type* about;
    std::wstring to_string() const override { return about->full_name(); }
};

const Type& described(Object* self) {
    return *self_as<TypeObject>(self, L"System.Type").about;
}

struct Field {
    const wchar_t* name;
    const wchar_t* type;
    bool settable;
};

RecordObject& record(Object* self) {
    return self_as<RecordObject>(self, L"System.ValueType");
}

// A record type: field i is the property fields[i].
TypeBuilder define_record(const std::wstring& name, TypeKind kind, const wchar_t* base,
                          std::initializer_list<Field> fields) {
    TypeBuilder b = define_type(name, kind);
    if (base) {
        b.inherits(base);
    }
    std::size_t i = 0;
    for (const Field& f : fields) {
        Setter set;
        if (f.settable) {
            set = [i](Object* self, const NetValue& v) { record(self).fields.at(i) = v; };
        }
        b.property(
            f.name, f.type, [i](Object* self) { return record(self).fields.at(i); }, set);
        ++i;
    }
    return b;
}

void define_primitives() {
    define_type(L"System.Object", TypeKind::Primitive, Primitive::Object);
    define_type(L"System.ValueType", TypeKind::Class);
    define_type(L"System.Enum", TypeKind::Class).inherits(L"System.ValueType");
    define_type(L"System.Array", TypeKind::Class);
    define_type(L"System.Void", TypeKind::Primitive);
    define_type(L"System.Boolean", TypeKind::Primitive, Primitive::Boolean);
    define_type(L"System.Int32", TypeKind::Primitive, Primitive::Int32);
    define_type(L"System.Int16", TypeKind::Primitive, Primitive::Int32);
    define_type(L"System.Byte", TypeKind::Primitive, Primitive::Int32);
    define_type(L"System.Int64", TypeKind::Primitive, Primitive::Int64);
    define_type(L"System.Single", TypeKind::Primitive, Primitive::Single);
    define_type(L"System.Double", TypeKind::Primitive, Primitive::Double);
    define_type(L"System.Decimal", TypeKind::Primitive, Primitive::Decimal);
    define_type(L"System.Type", TypeKind::Class)
        .property(L"FullName", L"System.String",
                  [](Object* self) -> NetValue { return described(self).full_name(); })
        .property(L"Name", L"System.String",
                  [](Object* self) -> NetValue { return described(self).short_name(); })
        .property(L"IsEnum", L"System.Boolean",
                  [](Object* self) -> NetValue { return described(self).is_enum(); })
        .property(L"IsArray", L"System.Boolean", [](Object* self) -> NetValue {
            return described(self).kind() == TypeKind::Array;
        });
    define_type(L"dotNetMXSValue", TypeKind::Class);
    define_type(L"System.ComponentModel.Component", TypeKind::Class)
        .method(L"Dispose", {}, L"System.Void",
                [](Object* self, const std::vector<NetValue>&) -> NetValue {
                    self->dispose();
                    return std::monostate{};
                });
}

void define_event_args() {
    define_type(L"System.EventArgs", TypeKind::Class)
        .static_property(L"Empty", L"System.EventArgs",
                         [](Object*) -> NetValue { return make_event_args(); });
    define_record(L"System.ComponentModel.CancelEventArgs", TypeKind::Class, L"System.EventArgs",
                  {{L"Cancel", L"System.Boolean", true}});
    define_record(L"System.Windows.Forms.MouseEventArgs", TypeKind::Class, L"System.EventArgs",
                  {{L"Button", L"System.Windows.Forms.MouseButtons", false},
                   {L"Clicks", L"System.Int32", false},
                   {L"X", L"System.Int32", false},
                   {L"Y", L"System.Int32", false},
                   {L"Delta", L"System.Int32", false}})
        .property(L"Location", L"System.Drawing.Point", [](Object* self) -> NetValue {
            const RecordObject& r = record(self);
            return make_record(L"System.Drawing.Point", {r.fields[2], r.fields[3]});
        });
    define_record(L"System.Windows.Forms.ItemCheckEventArgs", TypeKind::Class, L"System.EventArgs",
                  {{L"Index", L"System.Int32", false},
                   {L"NewValue", L"System.Windows.Forms.CheckState", true},
                   {L"CurrentValue", L"System.Windows.Forms.CheckState", false}});
    define_record(
        L"System.Windows.Forms.KeyEventArgs", TypeKind::Class, L"System.EventArgs",
        {{L"KeyData", L"System.Windows.Forms.Keys", false}, {L"Handled", L"System.Boolean", true}})
        .property(L"KeyCode", L"System.Windows.Forms.Keys",
                  [](Object* self) -> NetValue {
                      return enum_value(L"System.Windows.Forms.Keys",
                                        enum_of(record(self).fields[0]) & Keys::kKeyCode);
                  })
        .property(L"Modifiers", L"System.Windows.Forms.Keys",
                  [](Object* self) -> NetValue {
                      return enum_value(L"System.Windows.Forms.Keys",
                                        enum_of(record(self).fields[0]) & Keys::kModifiers);
                  })
        .property(L"KeyValue", L"System.Int32", [](Object* self) -> NetValue {
            return static_cast<std::int32_t>(enum_of(record(self).fields[0]) & Keys::kKeyCode);
        });
}

}  // namespace

void define_bridge_types() {
    static const bool defined = [] {
        define_primitives();
        define_forms_enums();
        define_event_args();
        define_drawing_types();
        define_font_types();
        define_input_state();
        define_string_type();
        define_collection_types();
        define_string_builder_type();
        define_string_writer_type();
        define_reflection_types();
        define_regex_types();
        define_file_system_types();
        define_date_time_types();
        define_math_environment_types();
        define_xml_types();
        define_text_field_parser_type();
        return true;
    }();
    (void)defined;
}

ObjectRef type_object(const Type& t) {
    static std::unordered_map<const Type*, ObjectRef> objects;
    ObjectRef& o = objects[&t];
    if (!o) {
        o = std::make_shared<TypeObject>(t);
    }
    return o;
}

ObjectRef make_record(const std::wstring& type_name, std::vector<NetValue> fields) {
    return std::make_shared<RecordObject>(type_named(type_name), std::move(fields));
}

ObjectRef make_event_args() {
    return make_record(L"System.EventArgs", {});
}

ObjectRef make_cancel_event_args(bool cancel) {
    return make_record(L"System.ComponentModel.CancelEventArgs", {cancel});
}

ObjectRef make_mouse_event_args(std::int64_t button, int clicks, int x, int y, int delta) {
    return make_record(
        L"System.Windows.Forms.MouseEventArgs",
        {enum_value(L"System.Windows.Forms.MouseButtons", button), clicks, x, y, delta});
}

ObjectRef make_item_check_event_args(int index, int new_value, int current_value) {
    return make_record(L"System.Windows.Forms.ItemCheckEventArgs",
                       {index, enum_value(L"System.Windows.Forms.CheckState", new_value),
                        enum_value(L"System.Windows.Forms.CheckState", current_value)});
}

ObjectRef make_key_event_args(std::int64_t key_data) {
    return make_record(L"System.Windows.Forms.KeyEventArgs",
                       {enum_value(L"System.Windows.Forms.Keys", key_data), false});
}

NetValue enum_value(const std::wstring& type_name, std::int64_t value) {
    return EnumValue{&type_named(type_name), value};
}

}  // namespace dotnet
