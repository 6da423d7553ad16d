#include "HostScriptClasses.h"

#include "BitmapTexture.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper.h"

namespace {

ValueMetaClass class_tag_MAXClass(L"MAXClass");

// A constructible host class: calling it creates an object through the class descriptor and
// sets the keyword arguments as properties of the new object's wrapper.
class ScriptClass : public Value {
public:
    ScriptClass(const MCHAR* class_name, ClassDesc* desc)
        : Value(&class_tag_MAXClass), name(class_name), cd(desc) {}

    Value* apply(Value** args, int count, CallContext*) override {
        check_arg_count_or_throw(name, 0, count_positional_args(args, count));
        auto* made = static_cast<ReferenceTarget*>(cd->Create(FALSE));
        one_value_local(wrapper);
        MXS_Exit_ValueLocal_Scope scope;
        vl.wrapper = MAXClass::make_wrapper_for(made);
        auto* wrapper = static_cast<HostValue*>(vl.wrapper);
        try {
            for (int i = count_positional_args(args, count) + 1; i + 1 < count; i += 2) {
                if (!wrapper->set_property(args[i], args[i + 1])) {
                    throw RuntimeError(std::wstring(L"Unknown property for ") + name + L": ",
                                       args[i]);
                }
            }
        } catch (...) {
            made->DeleteThis();  // nothing refers to it yet
            throw;
        }
        return wrapper;
    }
    void sprin1(CharStream* s) override { s->puts(name); }

private:
    const MCHAR* name;
    ClassDesc* cd;
};

void define_class(const MCHAR* name, Value* cls) {
    Value* key = Name::intern(name);
    globals->put(key, new ConstGlobalThunk(key, cls));
}

}  // namespace

void install_host_script_classes() {
    auto* bitmap = new ScriptClass(L"BitmapTexture", GetBitmapTextureDesc());
    bitmap->make_heap_static();
    define_class(L"BitmapTexture", bitmap);
    define_class(L"BitmapTex", bitmap);
}
