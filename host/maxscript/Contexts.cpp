#include "host/maxscript/Contexts.h"

#include "host/maxscript/Operators.h"

namespace mxs::detail {

namespace {

thread_local bool all_elements = false;

// Puts printAllElements back as it was, however the body ends.
class AllElementsSetting {
public:
    AllElementsSetting() : saved(all_elements) {}
    ~AllElementsSetting() { all_elements = saved; }
    AllElementsSetting(const AllElementsSetting&) = delete;
    AllElementsSetting& operator=(const AllElementsSetting&) = delete;

private:
    bool saved;
};

}  // namespace

ContextKind context_kind(const std::wstring& folded_name) {
    if (folded_name == L"printallelements") {
        return ContextKind::PrintAllElements;
    }
    if (folded_name == L"defaultaction") {
        return ContextKind::Name;
    }
    return ContextKind::Switch;
}

bool print_all_elements() {
    return all_elements;
}

Value* ContextNode::eval(Frame& f) {
    AllElementsSetting put_back;
    for (const NodePtr& label : labels) {
        Value* text = label->eval(f);
        if (!is_string(text) || is_name(text)) {
            throw RuntimeError(L"An undo label must be a string, got: ", text);
        }
    }
    for (const Setting& s : settings) {
        Value* v = s.value->eval(f);
        if (s.kind == ContextKind::Name) {
            if (!is_name(v)) {
                throw RuntimeError(L"defaultAction needs a name, got: ", v);
            }
            continue;
        }
        const bool on = truth(v);
        if (s.kind == ContextKind::PrintAllElements) {
            all_elements = on;
        }
    }
    return body->eval(f);
}

}  // namespace mxs::detail
