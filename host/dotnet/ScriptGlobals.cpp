// The bridge's script globals: dotNetObject, dotNetClass, dotNetMXSValue, the dotNet interface,
// colorMan, the message boxes and the listing functions.
#include "host/dotnet/DotNet.h"
#include "host/dotnet/ScriptProgress.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

namespace {

void define_global(const MCHAR* name, Value* v) {
    Value* key = Name::intern(name);
    v->make_heap_static();
    globals->put(key, new ConstGlobalThunk(key, v));
}

void define_function(const MCHAR* name, primitive_fn fn) {
    define_global(name, new ::Primitive(name, fn));
}

int positional(const MCHAR* fn, Value** args, int count, int at_least, int at_most) {
    const int n = count_positional_args(args, count);
    if (n < at_least || n > at_most) {
        check_arg_count_or_throw(fn, n < at_least ? at_least : at_most, n);
    }
    return n;
}

const std::wstring& string_argument(const MCHAR* fn, Value* v) {
    if (!is_string(v) || is_name(v)) {
        throw RuntimeError(std::wstring(fn) + L" needs a string, got: ", v);
    }
    return static_cast<String*>(v)->text;
}

ObjectRef object_argument(const MCHAR* fn, Value* v) {
    ObjectRef o = object_behind(v);
    if (!o) {
        throw RuntimeError(std::wstring(fn) + L" needs a dotNetObject, got: ", v);
    }
    return o;
}

// A type given by name or by dotNetClass.
const Type& type_argument(const MCHAR* fn, Value* v) {
    if (auto* c = dynamic_cast<DotNetClassValue*>(v)) {
        return c->net_type();
    }
    const std::wstring& name = string_argument(fn, v);
    const std::size_t nesting = array_nesting(name);
    if (nesting > kDeepestArrayNesting) {
        throw RuntimeError(std::wstring(fn) + L": .NET array types nest at most " +
                           std::to_wstring(kDeepestArrayNesting) + L" deep, got " +
                           std::to_wstring(nesting) + L" levels of \"[]\"");
    }
    const Type* t = find_type(name);
    if (!t) {
        throw RuntimeError(std::wstring(fn) + L": cannot find the .NET type ", v);
    }
    return *t;
}

Value* dotnet_object_cf(Value** args, int count) {
    const int n = positional(L"dotNetObject", args, count, 1, count);
    return construct(type_argument(L"dotNetObject", args[0]), args + 1, n - 1);
}

Value* dotnet_class_cf(Value** args, int count) {
    positional(L"dotNetClass", args, count, 1, 1);
    if (auto* o = DotNetObjectValue::of(args[0])) {
        return DotNetClassValue::of(o->net_type());
    }
    return DotNetClassValue::of(type_argument(L"dotNetClass", args[0]));
}

Value* dotnet_mxs_value_cf(Value** args, int count) {
    positional(L"dotNetMXSValue", args, count, 1, 1);
    return to_script(make_script_value_holder(args[0]));
}

Value* add_event_handler_cf(Value** args, int count) {
    positional(L"addEventHandler", args, count, 3, 3);
    add_event_handler(*object_argument(L"dotNet.addEventHandler", args[0]),
                      string_argument(L"dotNet.addEventHandler", args[1]), args[2]);
    return &ok;
}

Value* remove_event_handler_cf(Value** args, int count) {
    positional(L"removeEventHandler", args, count, 3, 3);
    remove_event_handler(*object_argument(L"dotNet.removeEventHandler", args[0]),
                         string_argument(L"dotNet.removeEventHandler", args[1]), args[2]);
    return &ok;
}

Value* remove_all_event_handlers_cf(Value** args, int count) {
    const int n = positional(L"removeAllEventHandlers", args, count, 1, 2);
    remove_all_event_handlers(
        *object_argument(L"dotNet.removeAllEventHandlers", args[0]),
        n == 2 ? string_argument(L"dotNet.removeAllEventHandlers", args[1]) : L"");
    return &ok;
}

Value* set_lifetime_control_cf(Value** args, int count) {
    positional(L"setLifetimeControl", args, count, 2, 2);
    const ObjectRef o = object_argument(L"dotNet.setLifetimeControl", args[0]);
    if (args[1] == Name::intern(L"dotnet")) {
        keep_alive(o);
    } else if (args[1] == Name::intern(L"mxs")) {
        release(*o);
    } else {
        throw RuntimeError(L"dotNet.setLifetimeControl needs #mxs or #dotNet, got: ", args[1]);
    }
    return &ok;
}

Value* value_to_dotnet_object_cf(Value** args, int count) {
    positional(L"ValueToDotNetObject", args, count, 2, 2);
    const Type& t = type_argument(L"dotNet.ValueToDotNetObject", args[1]);
    return to_script(to_net_or_throw(args[0], &t));
}

// dotNet.combineEnums: the bitwise or of enumeration values of one type.
Value* combine_enums_cf(Value** args, int count) {
    const int n = positional(L"combineEnums", args, count, 1, count);
    const Type* type = nullptr;
    std::int64_t bits = 0;
    for (int i = 0; i < n; ++i) {
        NetValue v;
        const auto* e = net_value_of(args[i], v) ? std::get_if<EnumValue>(&v) : nullptr;
        if (!e || (type && e->type != type)) {
            throw RuntimeError(L"dotNet.combineEnums needs enumeration values of one type, got: ",
                               args[i]);
        }
        type = e->type;
        bits |= e->value;
    }
    return to_script(EnumValue{type, bits});
}

Value* load_assembly_cf(Value** args, int count) {
    positional(L"loadAssembly", args, count, 1, 1);
    string_argument(L"dotNet.loadAssembly", args[0]);
    return &ok;  // every type the host knows is loaded already
}

// The dotNet interface: `dotNet.addEventHandler obj "Click" fn` and its companions.
class DotNetInterface : public HostValue {
public:
    DotNetInterface() : HostValue(&class_tag_dotNetMethod) {}
    Value* get_property(Value* name) override {
        static const std::pair<const wchar_t*, primitive_fn> members[] = {
            {L"addEventHandler", add_event_handler_cf},
            {L"removeEventHandler", remove_event_handler_cf},
            {L"removeAllEventHandlers", remove_all_event_handlers_cf},
            {L"setLifetimeControl", set_lifetime_control_cf},
            {L"ValueToDotNetObject", value_to_dotnet_object_cf},
            {L"loadAssembly", load_assembly_cf},
            {L"combineEnums", combine_enums_cf},
        };
        static std::map<std::wstring, Value*> functions = [] {
            std::map<std::wstring, Value*> made;
            for (const auto& m : members) {
                auto* p = new ::Primitive(m.first, m.second);
                p->make_heap_static();
                made[fold(m.first)] = p;
            }
            return made;
        }();
        const auto it = functions.find(fold(static_cast<String*>(name)->text));
        return it == functions.end() ? nullptr : it->second;
    }
    void sprin1(CharStream* s) override { s->puts(L"<Interface:dotNet>"); }
};

Value* keyword_string(Value** args, int count, const wchar_t* key) {
    Value* v = key_arg(args, count, Name::intern(key));
    if (v != &unsupplied) {
        string_argument(key, v);
    }
    return v;
}

MessageBoxRequest box_request(const MCHAR* fn, Value** args, int count, int buttons) {
    positional(fn, args, count, 1, 1);
    MessageBoxRequest r;
    r.text = string_argument(fn, args[0]);
    Value* title = keyword_string(args, count, L"title");
    r.title = title == &unsupplied ? L"MAXScript" : static_cast<String*>(title)->text;
    r.buttons = buttons;
    return r;
}

Value* message_box_cf(Value** args, int count) {
    show_message_box(box_request(L"messageBox", args, count, 0));
    return &ok;
}

Value* query_box_cf(Value** args, int count) {
    const DialogAnswer a = show_message_box(box_request(L"queryBox", args, count, 4));
    return bool_result(a == DialogAnswer::Yes || a == DialogAnswer::OK);
}

Value* yes_no_cancel_box_cf(Value** args, int count) {
    const DialogAnswer a = show_message_box(box_request(L"yesNoCancelBox", args, count, 3));
    return Name::intern(a == DialogAnswer::Yes  ? L"yes"
                        : a == DialogAnswer::No ? L"no"
                                                : L"cancel");
}

const Type& listed_type(const MCHAR* fn, Value** args, int count) {
    positional(fn, args, count, 1, 1);
    if (auto* c = dynamic_cast<DotNetClassValue*>(args[0])) {
        return c->net_type();
    }
    if (auto* o = DotNetObjectValue::of(args[0])) {
        return o->net_type();
    }
    throw RuntimeError(std::wstring(fn) + L" needs a dotNetObject or dotNetClass, got: ", args[0]);
}

std::wstring params_text(const std::vector<TypeRef>& params) {
    std::wstring text;
    for (std::size_t i = 0; i < params.size(); ++i) {
        text += (i ? L", " : L"") + params[i].full_name();
    }
    return text;
}

Value* show_properties_cf(Value** args, int count) {
    const Type& t = listed_type(L"showProperties", args, count);
    std::wstring out;
    t.each_property([&out](const PropertyInfo& p) {
        out += L"  ." + p.name + L" : <" + p.type.full_name() + L">" +
               (p.set ? L"" : L", read-only") + (p.is_static ? L", static" : L"") + L"\n";
    });
    write_script_output(out);
    return &ok;
}

Value* show_methods_cf(Value** args, int count) {
    const Type& t = listed_type(L"showMethods", args, count);
    std::wstring out;
    t.each_method([&out](const MethodInfo& m) {
        for (const Overload& o : m.overloads) {
            const std::wstring params = params_text(o.params);
            out += L"  ." + m.name + (params.empty() ? L"" : L" " + params) + L" -> <" +
                   o.result.full_name() + L">" + (m.is_static ? L", static" : L"") + L"\n";
        }
    });
    write_script_output(out);
    return &ok;
}

Value* show_events_cf(Value** args, int count) {
    const Type& t = listed_type(L"showEvents", args, count);
    std::wstring out;
    t.each_event([&out](const EventInfo& e) {
        out += L"  ." + e.name + L" : <" + e.args_type.full_name() + L">\n";
    });
    write_script_output(out);
    return &ok;
}

}  // namespace

void install_dotnet_bridge() {
    static const bool installed = [] {
        init_MAXScript();
        install_object_graph();
        define_bridge_types();
        define_dialog_types();
        define_function(L"dotNetObject", dotnet_object_cf);
        define_function(L"dotNetClass", dotnet_class_cf);
        define_function(L"dotNetMXSValue", dotnet_mxs_value_cf);
        define_global(L"dotNet", new DotNetInterface());
        define_global(L"colorMan", make_color_manager());
        define_function(L"messageBox", message_box_cf);
        define_function(L"queryBox", query_box_cf);
        define_function(L"yesNoCancelBox", yes_no_cancel_box_cf);
        define_function(L"showProperties", show_properties_cf);
        define_function(L"showMethods", show_methods_cf);
        define_function(L"showEvents", show_events_cf);
        define_progress_functions();
        return true;
    }();
    (void)installed;
}

}  // namespace dotnet
