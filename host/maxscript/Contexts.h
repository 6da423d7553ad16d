// Context expressions (`with undo off (...)`, `with printAllElements on (...)`): the body runs
// with the contexts set, and they are put back however it ends. Of the contexts public
// scripts write, only printAllElements changes what our runtime does; undo, redraw, animate,
// quiet and the others have nothing to act on here, so their values are checked and the body
// runs as it is.
#pragma once

#include <string>
#include <vector>

#include "host/maxscript/Code.h"

namespace mxs::detail {

enum class ContextKind {
    PrintAllElements,
    Switch,  // any other context set on or off
    Name,    // defaultAction: a name such as #logMsg
};

// The kind of a context by its case-folded name.
ContextKind context_kind(const std::wstring& folded_name);

struct ContextNode : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    struct Setting {
        ContextKind kind;
        NodePtr value;
    };
    std::vector<Setting> settings;
    std::vector<NodePtr> labels;  // undo labels, evaluated for their errors only
    NodePtr body;
};

// Whether arrays print whole (printAllElements on) rather than cut after their first
// kArrayPrintLimit elements.
constexpr int kArrayPrintLimit = 20;
bool print_all_elements();

}  // namespace mxs::detail
