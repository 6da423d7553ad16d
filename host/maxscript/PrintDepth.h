// Printing a value that contains itself (an array appended to itself) must end: nested
// printing deeper than this shows "..." instead.
#pragma once

namespace mxs::detail {

class PrintDepth {
public:
    PrintDepth() { ++depth; }
    ~PrintDepth() { --depth; }
    PrintDepth(const PrintDepth&) = delete;
    PrintDepth& operator=(const PrintDepth&) = delete;
    bool too_deep() const { return depth > kMaxDepth; }

private:
    static constexpr int kMaxDepth = 64;
    static thread_local int depth;
};

}  // namespace mxs::detail
