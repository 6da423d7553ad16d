#include <algorithm>

#include "host/maxscript/Collector.h"
#include "host/maxscript/Contexts.h"
#include "host/maxscript/PrintDepth.h"
#include "maxscript/maxscript.h"

using mxs::detail::Collector;
using mxs::detail::PrintDepth;

thread_local int PrintDepth::depth = 0;

ValueMetaClass class_tag_Array(L"Array");

Array::Array(int init_size) : Value(&class_tag_Array) {
    data.reserve(static_cast<std::size_t>(init_size > 0 ? init_size : 0));
    Collector::note_allocated_bytes(data.capacity() * sizeof(Value*));
}

Value* Array::append(Value* v) {
    mxs::detail::counting_growth(data, [&] { data.push_back(v); });
    return v;
}

std::size_t Array::owned_bytes() const {
    return data.capacity() * sizeof(Value*);
}

void Array::gc_trace() {
    for (Value* v : data) {
        mark(v);
    }
}

void Array::sprin1(CharStream* s) {
    PrintDepth nested;
    if (nested.too_deep()) {
        s->puts(L"...");
        return;
    }
    // Only the first elements print, unless printAllElements is on (as the host prints).
    const std::size_t shown =
        mxs::detail::print_all_elements()
            ? data.size()
            : std::min(data.size(), static_cast<std::size_t>(mxs::detail::kArrayPrintLimit));
    s->puts(L"#(");
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) {
            s->puts(L", ");
        }
        data[i]->sprin1(s);
    }
    s->puts(shown < data.size() ? L", ...)" : L")");
}
