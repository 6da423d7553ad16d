#include "host/scripting/HeadlessTools.h"

#include <string>
#include <vector>

#include "host/scripting/ScriptClass.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

ValueMetaClass class_tag_Interface(L"Interface");

void check_string(Value* v, const std::wstring& what) {
    if (!is_string(v) || is_name(v)) {
        throw RuntimeError(what + L" needs a string, got: ", v);
    }
}

std::vector<std::wstring>& map_paths() {
    static auto* paths = new std::vector<std::wstring>();
    return *paths;
}

// `mapPaths`: count(), get i, add path (a folder already listed is not added again), delete i.
class MapPaths : public HostValue {
public:
    MapPaths() : HostValue(&class_tag_Interface) {}

    Value* call_method(Value* name, Value** args, int count) override {
        std::vector<std::wstring>& paths = map_paths();
        const int positional = count_positional_args(args, count);
        if (is_name_spelled(name, L"count")) {
            check_arg_count_or_throw(L"mapPaths.count", 0, positional);
            return Integer::intern(static_cast<int>(paths.size()));
        }
        if (is_name_spelled(name, L"get")) {
            check_arg_count_or_throw(L"mapPaths.get", 1, positional);
            return new String(paths[index(args[0], L"mapPaths.get")]);
        }
        if (is_name_spelled(name, L"add")) {
            check_arg_count_or_throw(L"mapPaths.add", 1, positional);
            check_string(args[0], L"mapPaths.add");
            const std::wstring path = static_cast<String*>(args[0])->text.c_str();
            for (const std::wstring& p : paths) {
                if (p == path) {
                    return &false_value;
                }
            }
            paths.push_back(path);
            return &true_value;
        }
        if (is_name_spelled(name, L"delete")) {
            check_arg_count_or_throw(L"mapPaths.delete", 1, positional);
            paths.erase(paths.begin() +
                        static_cast<std::ptrdiff_t>(index(args[0], L"mapPaths.delete")));
            return &true_value;
        }
        return nullptr;
    }
    void sprin1(CharStream* s) override { s->puts(L"<Interface:mapPaths>"); }

private:
    // The 0-based position of a 1-based index into the list.
    static std::size_t index(Value* v, const std::wstring& what) {
        const std::size_t n = map_paths().size();
        if (!is_number(v) || !is_integral(v) || integral_value(v) < 1 ||
            static_cast<unsigned long long>(integral_value(v)) > n) {
            throw RuntimeError(what + L": index out of range 1.." + std::to_wstring(n) + L", got: ",
                               v);
        }
        return static_cast<std::size_t>(integral_value(v) - 1);
    }
};

Value* kept(Value* v) {
    v->make_heap_static();
    return v;
}

}  // namespace

const std::vector<std::wstring>& script_map_paths() {
    return map_paths();
}

void install_headless_tools() {
    map_paths().clear();
    static Value* const paths = kept(new MapPaths());
    define_script_class(L"mapPaths", paths);
}
