// `macroScript` definitions and `macros.run`: the tools a script defines for the host's menus,
// toolbars and quad menus, kept by category and name. Running one runs its body, or, when the
// body has event handlers, its `on execute` handler.
#include <string>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/FunctionGroup.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/StackRoot.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

// One tool: its name and category as written, the function of its body, and whether that
// function returns the handlers (`#(#event, handler, ...)`) instead of being the tool itself.
struct MacroEntry {
    std::wstring name;
    std::wstring category;
    Value* body;
    bool handlers;
};

// `macros`: the registered tools live as long as the session, so the group that holds them
// keeps their functions from the collector.
class MacroTable : public FunctionGroup {
public:
    MacroTable() : FunctionGroup(L"macros") {}
    std::vector<MacroEntry> entries;  // a tool's id is its index + 1

    void gc_trace() override {
        FunctionGroup::gc_trace();
        for (const MacroEntry& e : entries) {
            mark(e.body);
        }
    }
};

MacroTable* table = nullptr;

// A tool defined again (same category and name, ignoring case) replaces the earlier one and
// keeps its id, as the host does when a script is run again.
Value* macro_script_cf(Value** args, int count) {
    positional(L"macroScript", args, count, 1);
    const std::wstring& name = text_arg(args[0], L"macroScript");
    Value* category = key_arg(args, count, Name::intern(L"category"));
    const std::wstring category_text =
        category == &unsupplied ? L"" : text_arg(category, L"macroScript category");
    Value* body = key_arg(args, count, Name::intern(L"body"));
    const bool handlers = bool_key_arg(args, count, L"handlers", false, L"macroScript");
    for (std::size_t i = 0; i < table->entries.size(); ++i) {
        MacroEntry& e = table->entries[i];
        if (fold_case(e.name) == fold_case(name) &&
            fold_case(e.category) == fold_case(category_text)) {
            e = {name, category_text, body, handlers};
            return Integer::intern(static_cast<int>(i) + 1);
        }
    }
    table->entries.push_back({name, category_text, body, handlers});
    return Integer::intern(static_cast<int>(table->entries.size()));
}

const MacroEntry* find_macro(Value** args, int count) {
    const int n = positional(L"macros.run", args, count, 1, 2);
    if (n == 1) {
        const int id = integer_arg(args[0], L"macros.run");
        if (id < 1 || id > static_cast<int>(table->entries.size())) {
            throw RuntimeError(L"macros.run: no macroScript has the id ", args[0]);
        }
        return &table->entries[static_cast<std::size_t>(id) - 1];
    }
    const std::wstring category = fold_case(text_arg(args[0], L"macros.run"));
    const std::wstring name = fold_case(text_arg(args[1], L"macros.run"));
    for (const MacroEntry& e : table->entries) {
        if (fold_case(e.category) == category && fold_case(e.name) == name) {
            return &e;
        }
    }
    throw RuntimeError(L"macros.run: no macroScript \"" + text_arg(args[1], L"macros.run") +
                       L"\" in the category \"" + text_arg(args[0], L"macros.run") + L"\"");
}

// `macros.run "Category" "Name"` or `macros.run id`: runs the tool; true once it has run.
Value* run_cf(Value** args, int count) {
    const MacroEntry* e = find_macro(args, count);
    Value* body = e->body;
    Value* result = body->apply(nullptr, 0);
    if (e->handlers && is_array(result)) {
        StackRoot keep(result);
        const auto& items = static_cast<Array*>(result)->data;
        for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
            if (is_name_spelled(items[i], L"execute")) {
                items[i + 1]->apply(nullptr, 0);
                break;
            }
        }
    }
    return &true_value;
}

}  // namespace

void define_macro_script_builtins() {
    table = new MacroTable;
    define_constant(L"macros", table);
    table->add_function(L"run", run_cf);
    define_primitive(L"macroScript", macro_script_cf);
}

}  // namespace mxs::detail
