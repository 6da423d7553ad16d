// Value-local frames: native code keeps script values alive across calls that may collect by
// linking a frame of slots into the thread's script state. The collector reads every linked
// frame's slots.
#pragma once

#include <cstddef>

#include "../kernel/value.h"

struct MAXScript_TLS;

// The head of a frame; `count` value slots follow it directly.
struct ValueLocalsHeader {
    std::size_t count;
    ValueLocalsHeader* link;
};

ScripterExport MAXScript_TLS* get_MAXScript_TLS();
ScripterExport void link_value_locals(ValueLocalsHeader* frame, MAXScript_TLS* tls = nullptr);
ScripterExport void unlink_value_locals(ValueLocalsHeader* frame, MAXScript_TLS* tls = nullptr);

#define one_value_local(n1)         \
    struct {                        \
        ValueLocalsHeader header;   \
        Value* n1;                  \
    } vl = {{1, nullptr}, nullptr}; \
    link_value_locals(&vl.header)
#define two_value_locals(n1, n2)             \
    struct {                                 \
        ValueLocalsHeader header;            \
        Value *n1, *n2;                      \
    } vl = {{2, nullptr}, nullptr, nullptr}; \
    link_value_locals(&vl.header)
#define three_value_locals(n1, n2, n3)                \
    struct {                                          \
        ValueLocalsHeader header;                     \
        Value *n1, *n2, *n3;                          \
    } vl = {{3, nullptr}, nullptr, nullptr, nullptr}; \
    link_value_locals(&vl.header)
#define one_value_local_tls(n1)     \
    struct {                        \
        ValueLocalsHeader header;   \
        Value* n1;                  \
    } vl = {{1, nullptr}, nullptr}; \
    link_value_locals(&vl.header, _tls)
#define three_value_locals_tls(n1, n2, n3)            \
    struct {                                          \
        ValueLocalsHeader header;                     \
        Value *n1, *n2, *n3;                          \
    } vl = {{3, nullptr}, nullptr, nullptr, nullptr}; \
    link_value_locals(&vl.header, _tls)
#define pop_value_locals() unlink_value_locals(&vl.header)
#define pop_value_locals_tls() unlink_value_locals(&vl.header, _tls)

// Unlinks the innermost value-local frame (the one linked when the scope was entered) when
// the scope is left, normally or by an exception.
class ScripterExport MXS_Exit_ValueLocal_Scope {
public:
    explicit MXS_Exit_ValueLocal_Scope(bool validateFrame = true, MAXScript_TLS* tls = nullptr);
    ~MXS_Exit_ValueLocal_Scope();
    MXS_Exit_ValueLocal_Scope(const MXS_Exit_ValueLocal_Scope&) = delete;
    MXS_Exit_ValueLocal_Scope& operator=(const MXS_Exit_ValueLocal_Scope&) = delete;

private:
    MAXScript_TLS* tls;
    ValueLocalsHeader* frame;
    bool validate;
};
