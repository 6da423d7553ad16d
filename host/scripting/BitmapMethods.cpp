#include "host/scripting/BitmapMethods.h"

#include "host/scripting/MAXWrapper.h"
#include "host/scripting/ScriptBitmaps.h"
#include "standin/ScriptRuntime.h"
#include "stdmat.h"

namespace {

ValueMetaClass class_tag_BoundMethod(L"BoundMethod");

bool is_file_name(Value* name) {
    static Value* filename = Name::intern(L"filename");
    static Value* file_name = Name::intern(L"file_name");
    return name == filename || name == file_name;
}

// `bitmap.reload()`: reads the file again; every map using the file sees the new image.
class ReloadMethod : public Value {
public:
    explicit ReloadMethod(MAXWrapper* w) : Value(&class_tag_BoundMethod), wrapper(w) {}

    Value* apply(Value** args, int count, CallContext*) override {
        check_arg_count_or_throw(L"reload", 0, count_positional_args(args, count));
        auto* bitmap = dynamic_cast<BitmapTex*>(wrapper->target());
        if (!bitmap) {
            throw RuntimeError(L"reload needs a bitmap texture, got: ", wrapper);
        }
        bitmap->ReloadBitmapAndUpdate();
        return &ok;
    }
    void gc_trace() override { mark(wrapper); }
    void sprin1(CharStream* s) override { s->puts(L"reload()"); }

private:
    MAXWrapper* wrapper;
};

}  // namespace

Value* bitmap_property(MAXWrapper* wrapper, BitmapTex* bitmap, Value* name) {
    static Value* reload = Name::intern(L"reload");
    if (is_file_name(name)) {
        const MCHAR* current = bitmap->GetMapName();
        StringText& kept = wrapper->file_name_text();
        if (kept.view() != std::wstring_view(current ? current : L"")) {
            kept = StringText(current);
        }
        return new String(kept);
    }
    if (name == reload) {
        return new ReloadMethod(wrapper);
    }
    if (is_name_spelled(name, L"bitmap")) {
        return bitmap_of_texture(bitmap);
    }
    return nullptr;
}

Value* set_bitmap_property(BitmapTex* bitmap, Value* name, Value* v) {
    // `tex.bitmap = openBitmap f`: the texture takes the bitmap's file.
    if (std::wstring file; is_name_spelled(name, L"bitmap")) {
        if (!file_name_of_bitmap(v, file)) {
            throw RuntimeError(L"bitmap needs a bitmap, got: ", v);
        }
        bitmap->SetMapName(file.c_str());
        return v;
    }
    if (!is_file_name(name)) {
        return nullptr;
    }
    if (!is_string(v) || is_name(v)) {
        throw RuntimeError(L"filename needs a string, got: ", v);
    }
    bitmap->SetMapName(static_cast<String*>(v)->text.c_str());
    return v;
}
