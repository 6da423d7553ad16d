#include "host/scripting/ScriptBitmaps.h"

#include <filesystem>
#include <string>
#include <vector>

#include "host/classes/images/FileLookup.h"
#include "host/classes/images/ImageFile.h"
#include "host/classes/scene/Scene.h"
#include "host/scripting/HeadlessTools.h"
#include "host/scripting/ScriptClass.h"
#include "host/text/ScriptPaths.h"
#include "standin/ScriptRuntime.h"
#include "stdmat.h"

namespace {

ValueMetaClass class_tag_Bitmap(L"Bitmap");

Scene* bitmap_scene = nullptr;

// A load-only bitmap: what was read of its file.
class BitmapValue : public HostValue {
public:
    BitmapValue(std::wstring file, int w, int h)
        : HostValue(&class_tag_Bitmap), file_name(std::move(file)), width(w), height(h) {}

    Value* get_property(Value* name) override {
        if (is_name_spelled(name, L"width")) {
            return Integer::intern(width);
        }
        if (is_name_spelled(name, L"height")) {
            return Integer::intern(height);
        }
        if (is_name_spelled(name, L"filename") || is_name_spelled(name, L"fileName")) {
            return new String(file_name);
        }
        return nullptr;
    }
    // `close b`: the file is read whole when the bitmap is opened, so there is nothing left to
    // let go of.
    Value* call_method(Value* name, Value** args, int count) override {
        if (!is_name_spelled(name, L"close")) {
            return nullptr;
        }
        check_arg_count_or_throw(L"close", 0, count_positional_args(args, count));
        return &ok;
    }
    const std::wstring& file() const { return file_name; }
    void sprin1(CharStream* s) override {
        s->puts(L"BitMap:");
        s->puts(file_name);
    }

private:
    std::wstring file_name;
    int width;
    int height;
};

std::string utf8(const std::wstring& text) {
    return script_paths::native_path(text).string();
}

// Where a file name finds its file: "" when nowhere.
std::string locate(const std::wstring& name) {
    std::vector<std::string> folders;
    if (bitmap_scene && !bitmap_scene->Folder().empty()) {
        folders.push_back(bitmap_scene->Folder());
    }
    for (const std::wstring& folder : script_map_paths()) {
        folders.push_back(utf8(folder));
    }
    return LocateFile(utf8(name), folders);
}

// The bitmap of the file name gives, undefined when no such file is found; an error naming the
// file when it is there but no image.
Value* open_bitmap(const std::wstring& name, const MCHAR* fn_name) {
    const std::string path = locate(name);
    if (path.empty()) {
        return &undefined;
    }
    FloatImage image;
    std::string error;
    if (!ReadImageFile(path, image, error)) {
        throw RuntimeError(std::wstring(fn_name) + L": cannot read the image " +
                           script_paths::script_text(std::filesystem::u8path(path)) + L": " +
                           script_paths::script_text(std::filesystem::u8path(error)));
    }
    return new BitmapValue(script_paths::script_text(std::filesystem::u8path(path)), image.width,
                           image.height);
}

Value* open_bitmap_cf(Value** args, int count) {
    check_arg_count_or_throw(L"openBitmap", 1, count_positional_args(args, count));
    if (!is_string(args[0]) || is_name(args[0])) {
        throw RuntimeError(L"openBitmap needs a file name, got: ", args[0]);
    }
    return open_bitmap(static_cast<String*>(args[0])->text.c_str(), L"openBitmap");
}

}  // namespace

void install_script_bitmaps(Scene& scene) {
    bitmap_scene = &scene;
    static Value* const open = [] {
        Value* made = new Primitive(L"openBitmap", open_bitmap_cf);
        made->make_heap_static();
        return made;
    }();
    define_script_class(L"openBitmap", open);
}

Value* bitmap_of_texture(BitmapTex* texture) {
    const MCHAR* name = texture->GetMapName();
    if (!name || !*name) {
        return &undefined;
    }
    return open_bitmap(name, L"bitmap");
}

bool file_name_of_bitmap(Value* v, std::wstring& file_name) {
    if (v->tag != &class_tag_Bitmap) {
        return false;
    }
    file_name = static_cast<BitmapValue*>(v)->file();
    return true;
}
