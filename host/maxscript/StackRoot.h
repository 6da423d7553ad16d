// Keeps a value alive while native code holds it across calls that may collect: the value
// sits in the thread's rooted value stack until the StackRoot goes away.
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

class StackRoot {
public:
    explicit StackRoot(Value* v) : tls(get_MAXScript_TLS()), index(tls->stack_top) {
        if (index >= tls->value_stack.size()) {
            throw CallStackOverflowException();
        }
        tls->value_stack[index] = v;
        tls->stack_top = index + 1;
    }
    ~StackRoot() { tls->stack_top = index; }
    StackRoot(const StackRoot&) = delete;
    StackRoot& operator=(const StackRoot&) = delete;

private:
    MAXScript_TLS* tls;
    std::size_t index;
};

}  // namespace mxs::detail
