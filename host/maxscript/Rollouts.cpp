// Rollouts as values: the `__rolloutDefinition`, `__rolloutControl` and `__rolloutGroup`
// primitives a `rollout`/`utility` definition compiles into, control properties and events,
// and the functions that open them: createDialog and destroyDialog, the dialog's position and
// size, rollout floaters and sub-rollouts. Without a display, opening a rollout runs its
// `open` handler and marks it open; the editor shows open rollouts as windows.
#include "host/maxscript/Rollouts.h"

#include <algorithm>
#include <cwctype>
#include <sstream>
#include <tuple>

#include "host/maxscript/BitArrays.h"
#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Code.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/StackRoot.h"
#include "maxscript/compiler/thunks.h"
#include "standin/ScriptRollouts.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

ValueMetaClass class_tag_RolloutClass(L"RolloutClass");
ValueMetaClass class_tag_RolloutControl(L"RolloutControl");
ValueMetaClass class_tag_RolloutFloater(L"RolloutFloater");

Value* name_of(const wchar_t* text) {
    return Name::intern(text);
}
Value* point2(int x, int y) {
    return new ComponentValue(&class_tag_Point2, {float(x), float(y), 0.0f, 0.0f});
}
// Runs a handler with as many of `args` as it declares, `undefined` for the rest.
Value* run_handler(Value* handler, std::vector<Value*> args) {
    if (handler->tag == &class_tag_MAXScriptFunction) {
        auto* code = static_cast<FunctionCode*>(static_cast<MAXScriptFunction*>(handler)->code);
        args.resize(static_cast<std::size_t>(code->positional_count), &undefined);
    }
    return handler->apply(args.data(), static_cast<int>(args.size()));
}

using Entries = std::vector<std::pair<Value*, Value*>>;  // interned name → value

Value* find_entry(const Entries& entries, Value* name) {
    for (const auto& e : entries) {
        if (e.first == name) {
            return e.second;
        }
    }
    return nullptr;
}
void put_entry(Entries& entries, Value* name, Value* v) {
    for (auto& e : entries) {
        if (e.first == name) {
            e.second = v;
            return;
        }
    }
    entries.emplace_back(name, v);
}

class RolloutValue;

RolloutDisplay* display = nullptr;
// The rollouts whose dialogs are open: kept from the collector while their windows show.
std::vector<Value*> open_dialogs;

void property_changed(RolloutValue* r, Value* control);

class ControlValue : public HostValue {
public:
    ControlValue(const RolloutControlType* t, std::wstring n)
        : HostValue(&class_tag_RolloutControl), type(t), name(std::move(n)) {
        layout.type = t;
    }
    const RolloutControlType* type;  // null for a group's start or end
    std::wstring name;
    RolloutValue* owner = nullptr;
    LayoutItem layout;
    Entries props;
    Entries handlers;         // event → function
    Value* dotnet = nullptr;  // the .NET control a dotNetControl wraps

    bool is(const wchar_t* type_name) const {
        return type && std::wstring(type->name) == type_name;
    }
    bool caption_is_text() const {
        return !is(L"edittext") && !is(L"listbox") && !is(L"multilistbox") &&
               !is(L"dropdownlist") && !is(L"combobox");
    }

    Value* get_property(Value* p) override {
        if (p == name_of(L"pos")) {
            return point2(layout.box.x, layout.box.y);
        }
        if (p == name_of(L"width")) {
            return Integer::intern(layout.box.width);
        }
        if (p == name_of(L"height")) {
            return Integer::intern(layout.box.height);
        }
        if (p == name_of(L"name")) {
            return new String(name);
        }
        p = alias(p);
        if (Value* v = find_entry(props, p)) {
            return v;
        }
        if (p == name_of(L"text") && (is(L"listbox") || is(L"dropdownlist"))) {
            return selected_text();
        }
        if (p == name_of(L"selected") && (is(L"listbox") || is(L"dropdownlist"))) {
            return selected_text();
        }
        // A handler is a sub-property named by its event, where no property has that name
        // (a list's `.selected` is its selected item, whatever its `selected` handler).
        if (Value* h = find_entry(handlers, p)) {
            return h;
        }
        if (dotnet != nullptr && dotnet->is_host_value()) {
            return static_cast<HostValue*>(dotnet)->get_property(p);
        }
        return nullptr;
    }

    // `ro.lst.selected 2` calls the handler even where a property has the event's name.
    Value* call_method(Value* p, Value** args, int count) override {
        Value* h = find_entry(handlers, p);
        return h ? run_handler(h, std::vector<Value*>(args, args + count)) : nullptr;
    }

    Value* set_property(Value* p, Value* v) override {
        Value* result = set_own_property(p, v);
        if (result != nullptr && owner != nullptr) {
            property_changed(owner, this);
        }
        return result;
    }

    Value* set_own_property(Value* p, Value* v) {
        if (p == name_of(L"pos")) {
            auto* pt = static_cast<ComponentValue*>(v);
            if (!is_component_value(v) || pt->size() != 2) {
                throw RuntimeError(L"pos needs a Point2, got: ", v);
            }
            layout.box.x = static_cast<int>(pt->c[0]);
            layout.box.y = static_cast<int>(pt->c[1]);
            return v;
        }
        if (p == name_of(L"width")) {
            layout.box.width = integer_arg(v, L"width");
            return v;
        }
        if (p == name_of(L"height")) {
            layout.box.height = integer_arg(v, L"height");
            return v;
        }
        p = alias(p);
        if (p == name_of(L"value") && find_entry(props, name_of(L"range"))) {
            v = clamped(v);
        }
        if (p == name_of(L"range") && find_entry(props, name_of(L"value"))) {
            check_range(v);
            put_entry(props, p, v);
            put_entry(props, name_of(L"value"), clamped(find_entry(props, name_of(L"value"))));
            return v;
        }
        if (p == name_of(L"items")) {
            array_arg(v, L"items");
        }
        if (find_entry(props, p) != nullptr) {
            put_entry(props, p, v);
            return v;
        }
        if (dotnet != nullptr && dotnet->is_host_value()) {
            return static_cast<HostValue*>(dotnet)->set_property(p, v);
        }
        return nullptr;
    }

    // `.caption` and `.text` are one property where the caption is the control's text;
    // `.state` is `.checked` of a check box or check button.
    Value* alias(Value* p) const {
        if (p == name_of(L"text") && caption_is_text()) {
            return name_of(L"caption");
        }
        if (p == name_of(L"state") && (is(L"checkbox") || is(L"checkbutton"))) {
            return name_of(L"checked");
        }
        return p;
    }
    static void check_range(Value* v) {
        if (v->tag != &class_tag_Point3) {
            throw RuntimeError(L"range needs a Point3 of minimum, maximum and value, got: ", v);
        }
    }
    // A value kept inside `.range` (a Point3 of minimum, maximum and value).
    Value* clamped(Value* v) {
        auto* range = static_cast<ComponentValue*>(find_entry(props, name_of(L"range")));
        const double x =
            std::max<double>(range->c[0], std::min<double>(number_arg(v, L"value"), range->c[1]));
        if (find_entry(props, name_of(L"type")) == name_of(L"integer")) {
            return Integer::intern(static_cast<int>(x));
        }
        return Float::intern(static_cast<float>(x));
    }
    Value* selected_text() {
        Value* items = find_entry(props, name_of(L"items"));
        Value* sel = find_entry(props, name_of(L"selection"));
        if (!items || !sel || !is_array(items) || !is_integer(sel)) {
            return &undefined;
        }
        const auto& data = static_cast<Array*>(items)->data;
        const int i = sel->to_int();
        return i >= 1 && i <= static_cast<int>(data.size()) ? data[static_cast<std::size_t>(i - 1)]
                                                            : &undefined;
    }

    void gc_trace() override;
    void sprin1(CharStream* s) override {
        std::wstring kind = type ? type->name : L"group";
        kind[0] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(kind[0])));
        s->puts((kind + L"Control:" + name).c_str());
    }
};

class RolloutValue : public HostValue {
public:
    RolloutValue() : HostValue(&class_tag_RolloutClass) {}
    std::wstring name;
    std::wstring title;
    bool utility = false;
    int width = 160;           // the command panel's rollout width, unless the script sets one
    bool width_given = false;  // `rollout ro "T" width:N`
    int height = 0;            // 0: as tall as its controls
    int defined_height = 0;    // `rollout ro "T" height:N`, else 0
    Value* body = nullptr;
    std::vector<ControlValue*> controls;  // with the groups' starts and ends, in order
    Entries handlers;                     // the rollout's own events
    std::vector<std::pair<Value*, std::pair<Value*, Value*>>> locals;  // name → getter, setter
    bool open = false;
    bool in_dialog = false;
    int x = 0, y = 0;
    Value* floater = nullptr;

    ControlValue* control(Value* n) {
        for (ControlValue* c : controls) {
            if (c->type && name_of(c->name.c_str()) == n) {
                return c;
            }
        }
        return nullptr;
    }

    // Runs the clauses' function and takes its controls, handlers and locals.
    void build() {
        Value* definition = body->apply(nullptr, 0);
        StackRoot keep(definition);
        check_definition(definition);
        const auto& parts = static_cast<Array*>(definition)->data;
        controls.clear();
        handlers.clear();
        locals.clear();
        for (Value* c : static_cast<Array*>(parts[0])->data) {
            auto* control = static_cast<ControlValue*>(c);
            control->owner = this;
            controls.push_back(control);
        }
        const auto& h = static_cast<Array*>(parts[1])->data;
        for (std::size_t i = 0; i + 2 < h.size(); i += 3) {
            Value* event = name_of(fold_case(text_arg(h[i + 1], L"rollout")).c_str());
            if (is_name_spelled(h[i], name.c_str())) {
                put_entry(handlers, event, h[i + 2]);
            } else if (ControlValue* c = control(h[i])) {
                put_entry(c->handlers, event, h[i + 2]);
            }
        }
        const auto& l = static_cast<Array*>(parts[2])->data;
        for (std::size_t i = 0; i + 2 < l.size(); i += 3) {
            locals.push_back({l[i], {l[i + 1], l[i + 2]}});
        }
        lay_out();
    }

    // The clauses' function of a definition returns `#(controls, handlers, locals)`; the
    // primitive can be called by any script, so what came back is checked before it is used.
    static void check_definition(Value* definition) {
        const auto bad = [definition] {
            return RuntimeError(L"rollout: not the clauses of a rollout definition: ", definition);
        };
        if (!is_array(definition) || static_cast<Array*>(definition)->data.size() != 3) {
            throw bad();
        }
        for (Value* part : static_cast<Array*>(definition)->data) {
            if (!is_array(part)) {
                throw bad();
            }
        }
        for (Value* c : static_cast<Array*>(static_cast<Array*>(definition)->data[0])->data) {
            if (c->tag != &class_tag_RolloutControl) {
                throw bad();
            }
        }
    }

    int lay_out() {
        std::vector<LayoutItem> items;
        for (ControlValue* c : controls) {
            items.push_back(c->layout);
        }
        const int used = layout_rollout(items, width);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            controls[i]->layout.box = items[i].box;
        }
        return used;
    }

    Value* fire(const wchar_t* event, std::vector<Value*> args = {}) {
        Value* h = find_entry(handlers, name_of(event));
        return h ? run_handler(h, std::move(args)) : nullptr;
    }

    // Opens the rollout (in a dialog, a floater or a sub-rollout): a rollout opened again
    // starts from fresh locals and controls, as its clauses run again.
    void open_now() {
        if (opened_before) {
            build();
        }
        opened_before = true;
        open = true;
        fire(L"open");
    }
    void close_now() {
        if (!open) {
            return;
        }
        fire(L"close");
        open = false;
        in_dialog = false;
        floater = nullptr;
    }
    bool opened_before = false;

    Value* get_property(Value* p) override {
        if (ControlValue* c = control(p)) {
            return c;
        }
        for (auto& l : locals) {
            if (l.first == p) {
                return l.second.first->apply(nullptr, 0);
            }
        }
        if (p == name_of(L"open") || p == name_of(L"isDisplayed")) {
            return bool_result(open);
        }
        if (p == name_of(L"inDialog")) {
            return bool_result(in_dialog);
        }
        if (p == name_of(L"title")) {
            return new String(title);
        }
        if (p == name_of(L"name")) {
            return new String(name);
        }
        if (p == name_of(L"width")) {
            return Integer::intern(width);
        }
        if (p == name_of(L"height")) {
            return Integer::intern(height > 0 ? height : lay_out());
        }
        if (p == name_of(L"controls")) {
            auto* a = new Array;
            for (ControlValue* c : controls) {
                if (c->type) {
                    a->append(c);
                }
            }
            return a;
        }
        return nullptr;
    }
    Value* set_property(Value* p, Value* v) override {
        Value* result = set_own_property(p, v);
        if (result != nullptr) {
            property_changed(this, nullptr);
        }
        return result;
    }
    Value* set_own_property(Value* p, Value* v) {
        for (auto& l : locals) {
            if (l.first == p) {
                return l.second.second->apply(&v, 1);
            }
        }
        if (p == name_of(L"title")) {
            title = text_arg(v, L"title");
            return v;
        }
        if (p == name_of(L"width")) {
            width = integer_arg(v, L"width");
            lay_out();
            return v;
        }
        if (p == name_of(L"height")) {
            height = integer_arg(v, L"height");
            return v;
        }
        return nullptr;
    }
    void gc_trace() override {
        mark(body);
        for (ControlValue* c : controls) {
            mark(c);
        }
        for (auto& h : handlers) {
            mark(h.second);
        }
        for (auto& l : locals) {
            mark(l.second.first);
            mark(l.second.second);
        }
        mark(floater);
    }
    void sprin1(CharStream* s) override { s->puts((L"Rollout:" + name).c_str()); }
};

void property_changed(RolloutValue* r, Value* control) {
    if (display != nullptr && r->open && (r->in_dialog || r->floater != nullptr)) {
        display->PropertyChanged(r, control);
    }
}

// Opens `r` as a dialog, shown by the display when there is one.
void open_dialog(RolloutValue* r) {
    r->in_dialog = true;
    r->open_now();
    r->lay_out();
    if (r->open && r->in_dialog) {
        open_dialogs.push_back(r);
        if (display != nullptr) {
            display->DialogOpened(r);
        }
    }
}

void close_dialog(RolloutValue* r) {
    if (!r->in_dialog) {
        return;
    }
    const auto at = std::find(open_dialogs.begin(), open_dialogs.end(), r);
    if (at != open_dialogs.end()) {
        if (display != nullptr) {
            display->DialogClosed(r);
        }
        open_dialogs.erase(at);
    }
    r->close_now();
}

void ControlValue::gc_trace() {
    mark(owner);
    mark(dotnet);
    for (auto& p : props) {
        mark(p.second);
    }
    for (auto& h : handlers) {
        mark(h.second);
    }
}

class FloaterValue : public HostValue {
public:
    FloaterValue() : HostValue(&class_tag_RolloutFloater) {}
    std::wstring title;
    int x = 0, y = 0, width = 0, height = 0;
    bool open = true;
    std::vector<RolloutValue*> rollouts;

    Value* get_property(Value* p) override {
        if (p == name_of(L"title")) {
            return new String(title);
        }
        if (p == name_of(L"open")) {
            return bool_result(open);
        }
        if (p == name_of(L"pos")) {
            return point2(x, y);
        }
        if (p == name_of(L"size")) {
            return point2(width, height);
        }
        if (p == name_of(L"rollouts")) {
            auto* a = new Array;
            for (RolloutValue* r : rollouts) {
                a->append(r);
            }
            return a;
        }
        return nullptr;
    }
    Value* set_property(Value* p, Value* v) override {
        if (p == name_of(L"title")) {
            title = text_arg(v, L"title");
            return v;
        }
        return nullptr;
    }
    void gc_trace() override {
        for (RolloutValue* r : rollouts) {
            mark(r);
        }
    }
    void sprin1(CharStream* s) override { s->puts((L"RolloutFloater:" + title).c_str()); }
};

bool is_rollout_value(Value* v) {
    return v->tag == &class_tag_RolloutClass;
}
RolloutValue* rollout_arg(Value* v, const wchar_t* fn) {
    if (!is_rollout_value(v)) {
        throw RuntimeError(std::wstring(fn) + L" needs a rollout, got: ", v);
    }
    return static_cast<RolloutValue*>(v);
}
FloaterValue* floater_arg(Value* v, const wchar_t* fn) {
    if (v->tag != &class_tag_RolloutFloater) {
        throw RuntimeError(std::wstring(fn) + L" needs a rollout floater, got: ", v);
    }
    return static_cast<FloaterValue*>(v);
}
Value* key(Value** args, int count, const wchar_t* k) {
    return key_arg(args, count, name_of(k));
}
bool given(Value* v) {
    return v != &unsupplied;
}
std::pair<int, int> point_arg(Value* v, const wchar_t* fn) {
    auto* p = static_cast<ComponentValue*>(v);
    if (!is_component_value(v) || p->size() != 2) {
        throw RuntimeError(std::wstring(fn) + L" needs a Point2, got: ", v);
    }
    return {static_cast<int>(p->c[0]), static_cast<int>(p->c[1])};
}

// `__rolloutDefinition "name" ["title"] width: height: utility: body:`.
Value* rollout_definition_cf(Value** args, int count) {
    const int n = positional(L"rollout", args, count, 1, 2);
    auto* r = new RolloutValue;
    StackRoot keep(r);
    r->name = text_arg(args[0], L"rollout");
    r->title = n > 1 ? text_arg(args[1], L"rollout title") : L"";
    r->utility = bool_key_arg(args, count, L"utility", false, L"rollout");
    if (Value* w = key(args, count, L"width"); given(w)) {
        r->width = integer_arg(w, L"rollout width");
        r->width_given = true;
    }
    if (Value* h = key(args, count, L"height"); given(h)) {
        r->height = r->defined_height = integer_arg(h, L"rollout height");
    }
    r->body = key(args, count, L"body");
    r->build();
    return r;
}

// A property's value when no keyword set it.
Value* default_value(const ControlValue& c, const std::wstring& prop) {
    if (prop == L"enabled" || prop == L"visible") {
        return &true_value;
    }
    if (prop == L"checked" || prop == L"labelontop" || prop == L"multiline" ||
        prop == L"readonly") {
        return &false_value;
    }
    if (prop == L"tooltip" || prop == L"address" || prop == L"filename" || prop == L"text") {
        return new String(L"");
    }
    if (prop == L"items" || prop == L"labels" || prop == L"rollouts") {
        return new Array;
    }
    if (prop == L"range") {
        return new ComponentValue(&class_tag_Point3, {0.0f, 100.0f, 0.0f, 0.0f});
    }
    if (prop == L"type") {
        return name_of(L"float");
    }
    if (prop == L"scale") {
        return Float::intern(0.1f);
    }
    if (prop == L"interval") {
        return Integer::intern(1000);
    }
    if (prop == L"active") {
        return &true_value;
    }
    if (prop == L"state") {
        return Integer::intern(1);
    }
    if (prop == L"columns" || prop == L"ticks") {
        return Integer::intern(0);
    }
    if (prop == L"color") {
        return c.is(L"progressbar") ? new ComponentValue(&class_tag_Color, {30, 10, 190, 255})
                                    : new ComponentValue(&class_tag_Color, {0, 0, 0, 255});
    }
    if (prop == L"map" || prop == L"material" || prop == L"bitmap") {
        return &undefined;
    }
    return Integer::intern(0);
}

// The properties each type has, beyond caption, enabled, visible and tooltip.
const wchar_t* type_props(const std::wstring& type) {
    static const std::pair<const wchar_t*, const wchar_t*> kProps[] = {
        {L"checkbox", L"checked"},
        {L"checkbutton", L"checked"},
        {L"spinner", L"range type scale value"},
        {L"slider", L"range type ticks value"},
        {L"edittext", L"text labelontop multiline readonly"},
        {L"listbox", L"items selection"},
        {L"dropdownlist", L"items selection"},
        {L"multilistbox", L"items selection"},
        {L"combobox", L"items selection text"},
        {L"radiobuttons", L"labels columns state"},
        {L"progressbar", L"value color"},
        {L"colorpicker", L"color"},
        {L"mapbutton", L"map"},
        {L"materialbutton", L"material"},
        {L"bitmap", L"filename bitmap"},
        {L"imgtag", L"filename bitmap"},
        {L"timer", L"interval active ticks"},
        {L"hyperlink", L"address color"},
        {L"subrollout", L"rollouts"},
    };
    for (const auto& [name, props] : kProps) {
        if (type == name) {
            return props;
        }
    }
    return L"";
}

// The keyword that sets a property at creation, where it is not the property's name; null
// where no keyword sets it (a spinner's value comes from its range).
const wchar_t* keyword_for(const std::wstring& type, const std::wstring& prop) {
    if (prop == L"state" && type == L"radiobuttons") {
        return L"default";
    }
    if (prop == L"value" && (type == L"spinner" || type == L"slider")) {
        return nullptr;
    }
    return prop.c_str();
}

// `__rolloutControl #type "name" [caption] keywords...`.
Value* rollout_control_cf(Value** args, int count) {
    const int n = positional(L"rollout control", args, count, 2, 3);
    const std::wstring type_name = text_arg(args[0], L"rollout control");
    const RolloutControlType* type = find_rollout_control_type(type_name);
    if (type == nullptr) {
        throw RuntimeError(L"Unknown rollout control type: ", args[0]);
    }
    auto* c = new ControlValue(type, text_arg(args[1], L"rollout control"));
    StackRoot keep(c);
    std::wstring caption;
    if (n > 2) {
        caption =
            is_string(args[2]) ? std::wstring(args[2]->to_string()) : printed_for_message(args[2]);
    } else if (c->caption_is_text() && !c->is(L"label")) {
        caption = c->name;
    }
    put_entry(c->props, name_of(L"caption"), new String(caption));
    c->layout.caption = caption;
    for (const wchar_t* p : {L"enabled", L"visible", L"tooltip"}) {
        Value* k = key(args, count, p);
        put_entry(c->props, name_of(p), given(k) ? k : default_value(*c, p));
    }
    std::wistringstream words(type_props(type_name));
    std::wstring prop;
    while (words >> prop) {
        const wchar_t* kw = keyword_for(type_name, prop);
        Value* k = kw ? key(args, count, kw) : &unsupplied;
        put_entry(c->props, name_of(prop.c_str()), given(k) ? k : default_value(*c, prop));
    }
    // An integer spinner steps by 1 unless told; a float one by 0.1.
    if (c->is(L"spinner") && !given(key(args, count, L"scale")) &&
        find_entry(c->props, name_of(L"type")) == name_of(L"integer")) {
        put_entry(c->props, name_of(L"scale"), Integer::intern(1));
    }
    // A spinner or slider starts at the value its range gives; a list at its first item.
    if (Value* range = find_entry(c->props, name_of(L"range"))) {
        ControlValue::check_range(range);
        if (find_entry(c->props, name_of(L"value"))) {
            auto* r = static_cast<ComponentValue*>(range);
            put_entry(c->props, name_of(L"value"), c->clamped(Float::intern(r->c[2])));
        }
    }
    // A multi-selection list's selection is a BitArray of item numbers, empty unless given.
    if (c->is(L"multilistbox")) {
        Value* sel = key(args, count, L"selection");
        put_entry(c->props, name_of(L"selection"),
                  bitarray_from(given(sel) && !is_integer(sel) ? sel : new Array));
    }
    if (c->is(L"listbox") || c->is(L"dropdownlist") || c->is(L"combobox")) {
        if (!given(key(args, count, L"selection"))) {
            const bool any =
                !static_cast<Array*>(find_entry(c->props, name_of(L"items")))->data.empty();
            put_entry(c->props, name_of(L"selection"), Integer::intern(any ? 1 : 0));
        }
    }
    if (c->is(L"dotnetcontrol")) {
        // The bridge, when the host has one, has defined the global `dotNetObject`.
        Value* cell = globals->get(name_of(L"dotNetObject"));
        Value* maker = cell ? static_cast<GlobalThunk*>(cell)->cell : nullptr;
        if (maker == nullptr || !is_function(maker)) {
            throw RuntimeError(L"dotNetControl needs the .NET bridge, which is not loaded: ",
                               args[2]);
        }
        Value* type_text = n > 2 ? args[2] : &undefined;
        c->dotnet = maker->apply(&type_text, 1);
    }
    LayoutItem& l = c->layout;
    if (Value* v = key(args, count, L"width"); given(v)) {
        l.width = integer_arg(v, L"width");
    }
    if (Value* v = key(args, count, L"height"); given(v)) {
        const bool lines = c->is(L"listbox") || c->is(L"multilistbox") || c->is(L"combobox");
        (lines ? l.lines : l.height) = integer_arg(v, L"height");
    }
    if (Value* v = key(args, count, L"across"); given(v)) {
        l.across = integer_arg(v, L"across");
    }
    if (Value* labels = find_entry(c->props, name_of(L"labels")); labels && is_array(labels)) {
        for (Value* label : static_cast<Array*>(labels)->data) {
            l.labels.push_back(is_string(label) ? label->to_string() : printed_for_message(label));
        }
    }
    if (Value* v = key(args, count, L"align"); given(v)) {
        const std::wstring a = fold_case(text_arg(v, L"align"));
        if (a != L"left" && a != L"center" && a != L"right") {
            throw RuntimeError(L"align: must be #left, #center or #right, got: ", v);
        }
        l.align = int(a == L"left"     ? RolloutAlign::Left
                      : a == L"center" ? RolloutAlign::Center
                                       : RolloutAlign::Right);
    }
    if (Value* v = key(args, count, L"offset"); given(v)) {
        std::tie(l.offset_x, l.offset_y) = point_arg(v, L"offset:");
    }
    if (Value* v = key(args, count, L"pos"); given(v)) {
        std::tie(l.pos_x, l.pos_y) = point_arg(v, L"pos:");
        l.has_pos = true;
    }
    return c;
}

// `__rolloutGroup "Title"` starts a group, `__rolloutGroup undefined` ends it.
Value* rollout_group_cf(Value** args, int count) {
    positional(L"group", args, count, 1);
    auto* c = new ControlValue(nullptr, L"");
    c->layout.group_start = args[0] != &undefined;
    if (c->layout.group_start) {
        c->layout.caption = text_arg(args[0], L"group");
        put_entry(c->props, name_of(L"caption"), args[0]);
    }
    return c;
}

// The host places a new dialog in the middle of its main window; without one, of a
// 1920 x 1080 desktop.
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;

// `createDialog ro [width height [x y]] width: height: pos: style: modal: ...`.
Value* create_dialog_cf(Value** args, int count) {
    const int n = positional(L"createDialog", args, count, 1, 5);
    RolloutValue* r = rollout_arg(args[0], L"createDialog");
    if (r->open) {
        return &true_value;
    }
    // A dialog is 200 pixels wide unless the call or the rollout's definition says otherwise.
    int w = n > 1 ? integer_arg(args[1], L"createDialog width") : r->width_given ? r->width : 200;
    int h = n > 2 ? integer_arg(args[2], L"createDialog height") : r->defined_height;
    if (Value* v = key(args, count, L"width"); given(v))
        w = integer_arg(v, L"createDialog width");
    if (Value* v = key(args, count, L"height"); given(v))
        h = integer_arg(v, L"createDialog height");
    r->width = w;
    r->height = h > 0 ? h : r->lay_out();
    r->x = (kDesktopWidth - r->width) / 2;
    r->y = (kDesktopHeight - r->height) / 2;
    if (n > 4) {
        r->x = integer_arg(args[3], L"createDialog x");
        r->y = integer_arg(args[4], L"createDialog y");
    }
    if (Value* v = key(args, count, L"pos"); given(v)) {
        std::tie(r->x, r->y) = point_arg(v, L"createDialog pos:");
    }
    open_dialog(r);
    return &true_value;
}

Value* destroy_dialog_cf(Value** args, int count) {
    positional(L"destroyDialog", args, count, 1);
    close_dialog(rollout_arg(args[0], L"destroyDialog"));
    return &ok;
}

Value* get_dialog_pos_cf(Value** args, int count) {
    positional(L"GetDialogPos", args, count, 1);
    RolloutValue* r = rollout_arg(args[0], L"GetDialogPos");
    return r->in_dialog ? point2(r->x, r->y) : point2(0, 0);
}
Value* set_dialog_pos_cf(Value** args, int count) {
    positional(L"SetDialogPos", args, count, 2);
    RolloutValue* r = rollout_arg(args[0], L"SetDialogPos");
    std::tie(r->x, r->y) = point_arg(args[1], L"SetDialogPos");
    property_changed(r, nullptr);
    if (r->in_dialog) {
        r->fire(L"moved", {point2(r->x, r->y)});
    }
    return &ok;
}
Value* get_dialog_size_cf(Value** args, int count) {
    positional(L"GetDialogSize", args, count, 1);
    RolloutValue* r = rollout_arg(args[0], L"GetDialogSize");
    return r->in_dialog ? point2(r->width, r->height) : point2(0, 0);
}
// Moving or resizing a dialog from a script is a change its `moved` or `resized` handler hears,
// as one the user makes.
Value* set_dialog_size_cf(Value** args, int count) {
    positional(L"SetDialogSize", args, count, 2);
    RolloutValue* r = rollout_arg(args[0], L"SetDialogSize");
    std::tie(r->width, r->height) = point_arg(args[1], L"SetDialogSize");
    r->lay_out();
    property_changed(r, nullptr);
    if (r->in_dialog) {
        r->fire(L"resized", {point2(r->width, r->height)});
    }
    return &ok;
}

void close_floater_now(FloaterValue* f) {
    if (!f->open) {
        return;
    }
    if (display != nullptr) {
        display->FloaterClosed(f);
    }
    for (RolloutValue* r : f->rollouts) {
        r->close_now();
    }
    f->rollouts.clear();
    f->open = false;
    open_dialogs.erase(std::remove(open_dialogs.begin(), open_dialogs.end(), f),
                       open_dialogs.end());
}

// `newRolloutFloater "Title" width height [x y]`.
Value* new_rollout_floater_cf(Value** args, int count) {
    const int n = positional(L"newRolloutFloater", args, count, 3, 5);
    auto* f = new FloaterValue;
    f->title = text_arg(args[0], L"newRolloutFloater");
    f->width = integer_arg(args[1], L"newRolloutFloater width");
    f->height = integer_arg(args[2], L"newRolloutFloater height");
    f->x = n > 3 ? integer_arg(args[3], L"newRolloutFloater x") : (kDesktopWidth - f->width) / 2;
    f->y = n > 4 ? integer_arg(args[4], L"newRolloutFloater y") : (kDesktopHeight - f->height) / 2;
    open_dialogs.push_back(f);
    if (display != nullptr) {
        display->FloaterOpened(f);
    }
    return f;
}

// `addRollout ro [floater] rolledUp:`: into a floater, or (a utility's) into the panel.
Value* add_rollout_cf(Value** args, int count) {
    const int n = positional(L"addRollout", args, count, 1, 2);
    RolloutValue* r = rollout_arg(args[0], L"addRollout");
    if (r->open) {
        return &ok;
    }
    if (n > 1) {
        FloaterValue* f = floater_arg(args[1], L"addRollout");
        f->rollouts.push_back(r);
        r->floater = f;
        r->open_now();
        if (display != nullptr && f->open) {
            display->RolloutAdded(f, r);
        }
        return &ok;
    }
    r->open_now();
    return &ok;
}

Value* remove_rollout_cf(Value** args, int count) {
    const int n = positional(L"removeRollout", args, count, 1, 2);
    RolloutValue* r = rollout_arg(args[0], L"removeRollout");
    if (n > 1) {
        FloaterValue* f = floater_arg(args[1], L"removeRollout");
        const auto at = std::find(f->rollouts.begin(), f->rollouts.end(), r);
        if (at != f->rollouts.end()) {
            f->rollouts.erase(at);
            if (display != nullptr && f->open) {
                display->RolloutRemoved(f, r);
            }
        }
    }
    r->close_now();
    return &ok;
}

Value* close_rollout_floater_cf(Value** args, int count) {
    positional(L"closeRolloutFloater", args, count, 1);
    close_floater_now(floater_arg(args[0], L"closeRolloutFloater"));
    return &ok;
}

// `addSubRollout subRolloutControl ro rolledUp:`.
Value* add_sub_rollout_cf(Value** args, int count) {
    positional(L"addSubRollout", args, count, 2);
    auto* sub = static_cast<ControlValue*>(args[0]);
    if (args[0]->tag != &class_tag_RolloutControl || !sub->is(L"subrollout")) {
        throw RuntimeError(L"addSubRollout needs a subRollout control, got: ", args[0]);
    }
    RolloutValue* r = rollout_arg(args[1], L"addSubRollout");
    static_cast<Array*>(find_entry(sub->props, name_of(L"rollouts")))->append(r);
    r->open_now();
    return &ok;
}

}  // namespace

void define_rollout_builtins() {
    define_primitive(L"__rolloutDefinition", rollout_definition_cf);
    define_primitive(L"__rolloutControl", rollout_control_cf);
    define_primitive(L"__rolloutGroup", rollout_group_cf);
    define_primitive(L"createDialog", create_dialog_cf);
    define_primitive(L"destroyDialog", destroy_dialog_cf);
    define_primitive(L"GetDialogPos", get_dialog_pos_cf);
    define_primitive(L"SetDialogPos", set_dialog_pos_cf);
    define_primitive(L"GetDialogSize", get_dialog_size_cf);
    define_primitive(L"SetDialogSize", set_dialog_size_cf);
    define_primitive(L"newRolloutFloater", new_rollout_floater_cf);
    define_primitive(L"addRollout", add_rollout_cf);
    define_primitive(L"removeRollout", remove_rollout_cf);
    define_primitive(L"closeRolloutFloater", close_rollout_floater_cf);
    define_primitive(L"addSubRollout", add_sub_rollout_cf);
    add_gc_root_provider([] {
        for (Value* r : open_dialogs) {
            Collectable::mark(r);
        }
    });
}

}  // namespace mxs::detail

bool is_rollout(Value* v) {
    return v != nullptr && mxs::detail::is_rollout_value(v);
}

Value* fire_rollout_event(Value* rollout, const MCHAR* control, const MCHAR* event,
                          std::vector<Value*> args) {
    using namespace mxs::detail;
    auto* r = rollout_arg(rollout, L"fire_rollout_event");
    // The caller's new values are reachable from nothing else while the handler runs.
    auto* held = new Array;
    StackRoot keep(held);
    held->data = args;
    if (control == nullptr) {
        return r->fire(fold_case(event).c_str(), std::move(args));
    }
    ControlValue* c = r->control(Name::intern(control));
    if (c == nullptr) {
        return nullptr;
    }
    Value* h = find_entry(c->handlers, Name::intern(fold_case(event).c_str()));
    return h ? run_handler(h, std::move(args)) : nullptr;
}

std::wstring rollout_title(Value* rollout) {
    return mxs::detail::rollout_arg(rollout, L"rollout_title")->title;
}

RolloutDialogRect rollout_dialog_rect(Value* rollout) {
    auto* r = mxs::detail::rollout_arg(rollout, L"rollout_dialog_rect");
    return {r->x, r->y, r->width, r->height > 0 ? r->height : r->lay_out()};
}

std::vector<RolloutControlView> rollout_control_views(Value* rollout) {
    using namespace mxs::detail;
    auto* r = rollout_arg(rollout, L"rollout_control_views");
    std::vector<RolloutControlView> views;
    for (ControlValue* c : r->controls) {
        if (c->type == nullptr && !c->layout.group_start) {
            continue;
        }
        RolloutControlView v;
        v.control = c->type ? c : nullptr;
        v.type = c->type ? c->type->name : L"group";
        v.name = c->name;
        v.caption = c->type ? std::wstring(c->get_property(name_of(L"caption"))->to_string())
                            : c->layout.caption;
        v.x = c->layout.box.x;
        v.y = c->layout.box.y;
        v.width = c->layout.box.width;
        v.height = c->layout.box.height;
        views.push_back(std::move(v));
    }
    return views;
}

void close_rollout_dialog(Value* rollout) {
    mxs::detail::close_dialog(mxs::detail::rollout_arg(rollout, L"close_rollout_dialog"));
}

void rollout_dialog_moved(Value* rollout, int x, int y) {
    auto* r = mxs::detail::rollout_arg(rollout, L"rollout_dialog_moved");
    r->x = x;
    r->y = y;
    r->fire(L"moved", {mxs::detail::point2(x, y)});
}

void rollout_dialog_resized(Value* rollout, int width, int height) {
    auto* r = mxs::detail::rollout_arg(rollout, L"rollout_dialog_resized");
    r->width = width;
    r->height = height;
    r->fire(L"resized", {mxs::detail::point2(width, height)});
}

RolloutDisplay* set_rollout_display(RolloutDisplay* d) {
    RolloutDisplay* before = mxs::detail::display;
    mxs::detail::display = d;
    return before;
}

std::wstring floater_title(Value* floater) {
    return mxs::detail::floater_arg(floater, L"floater_title")->title;
}

RolloutDialogRect floater_rect(Value* floater) {
    auto* f = mxs::detail::floater_arg(floater, L"floater_rect");
    return {f->x, f->y, f->width, f->height};
}

void close_floater(Value* floater) {
    mxs::detail::close_floater_now(mxs::detail::floater_arg(floater, L"close_floater"));
}
