// The value classes' common behaviour, the distinguished values and the class tags.
#include <cwchar>

#include "host/maxscript/ScriptCalls.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

ValueMetaClass value_metaclass(L"ValueMetaClass");
ValueMetaClass class_tag_Undefined(L"UndefinedClass");
ValueMetaClass class_tag_Ok(L"OkClass");
ValueMetaClass class_tag_Unsupplied(L"UnsuppliedClass");
ValueMetaClass class_tag_Boolean(L"BooleanClass");
ValueMetaClass class_tag_KeyArgMarker(L"KeyArgMarker");

Undefined undefined;
Ok ok;
Unsupplied unsupplied;
Boolean true_value(true);
Boolean false_value(false);
KeyArgMarker keyarg_marker;

ValueMetaClass::ValueMetaClass(const MCHAR* class_name)
    : Value(&value_metaclass, StaticStorage{}), name(class_name) {}

Undefined::Undefined() : Value(&class_tag_Undefined, StaticStorage{}) {}
Ok::Ok() : Value(&class_tag_Ok, StaticStorage{}) {}
Unsupplied::Unsupplied() : Value(&class_tag_Unsupplied, StaticStorage{}) {}
Boolean::Boolean(bool v) : Value(&class_tag_Boolean, StaticStorage{}), value(v) {}
KeyArgMarker::KeyArgMarker() : Value(&class_tag_KeyArgMarker, StaticStorage{}) {}

Value* Value::apply(Value**, int, CallContext*) {
    throw mxs::detail::NotCallableError(this);
}

void Value::sprin1(CharStream* s) {
    if (tag == INTERNAL_GLOBAL_THUNK_TAG || tag == INTERNAL_CONST_GLOBAL_THUNK_TAG ||
        tag == INTERNAL_SYS_GLOBAL_THUNK_TAG) {
        s->puts(L"<global>");
        return;
    }
    s->puts(L"<");
    s->puts(tag->name);
    s->puts(L">");
}

bool Value::is_kind_of(ValueMetaClass* c) const {
    return tag == c;
}

namespace {

[[noreturn]] void conversion_error(Value* v, const MCHAR* type_name) {
    throw RuntimeError(L"Unable to convert: " + printed_for_message(v) + L" to type: " + type_name);
}

}  // namespace

int Value::to_int() {
    conversion_error(this, L"Integer");
}
float Value::to_float() {
    conversion_error(this, L"Float");
}
const MCHAR* Value::to_string() {
    conversion_error(this, L"String");
}
BOOL Value::to_bool() {
    conversion_error(this, L"Boolean");
}

Value* Value::make_heap_permanent() {
    make_permanent();
    return this;
}

Value* Value::make_heap_static() {
    make_static();
    return this;
}
