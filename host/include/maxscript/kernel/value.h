// Script values and the collector's base class. Every script value lives on the collector's
// heap; values not reachable from a root are freed by gc(). Roots are the globals, the
// value-local frames linked into a thread's script state, what the interpreter holds, and the
// values made permanent or static.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <windows.h>
#include "../../maxheap.h"
#include "../../strclass.h"

class Value;
class ValueMetaClass;
class CallContext;

namespace mxs::detail {
class Collector;
}

// Where printed text goes (the listener, a string being built by `format`, ...).
class ScripterExport CharStream : public MaxHeapOperators {
public:
    virtual ~CharStream() = default;
    virtual void puts(const MCHAR* text) = 0;
    void puts(const std::wstring& text) { puts(text.c_str()); }
};

// A CharStream that collects into a string.
class ScripterExport StringStream : public CharStream {
public:
    void puts(const MCHAR* text) override { buffer += text; }
    using CharStream::puts;
    const std::wstring& text() const { return buffer; }
    void clear() { buffer.clear(); }

private:
    std::wstring buffer;
};

class ScripterExport Collectable : public MaxHeapOperators {
public:
    Collectable();
    virtual ~Collectable();
    Collectable(const Collectable&) = delete;
    Collectable& operator=(const Collectable&) = delete;

    // Values come from the collector's pools of small blocks.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Marks the values this one refers to; overridden by every value that holds others.
    virtual void gc_trace() {}
    // Bytes this value holds outside its own block (text, elements), for the collector's
    // pacing.
    virtual std::size_t owned_bytes() const { return 0; }

    // A permanent value is a root until made collectable again; a static value is never freed.
    void make_permanent();
    void make_collectable();
    void make_static();
    bool is_permanent() const { return (flags & (kPermanent | kStatic)) != 0; }
    // A HostValue (see hostvalue.h): asked on every property access, so it is a bit, not a cast.
    bool is_host_value() const { return (flags & kHostValue) != 0; }

    // Called from gc_trace for each value held.
    static void mark(const Collectable* held);
    static void gc();
    static void push_alloc_stack_frame();
    static void pop_alloc_stack_frame();

    // For values with static storage duration.
    struct StaticStorage {};

protected:
    // For values with static storage duration: never on the heap list, never freed.
    explicit Collectable(StaticStorage);
    // For values whose destructors have nothing to do (numbers): the collector returns their
    // `size`-byte blocks without calling them, the bulk of the work when a loop's numbers die.
    void set_plain(std::size_t size) { flags |= static_cast<unsigned>(size) << kPlainShift; }
    void set_host_value() { flags |= kHostValue; }

private:
    friend class mxs::detail::Collector;
    enum : unsigned {
        kMarked = 1,
        kPermanent = 2,
        kStatic = 4,
        kOnHeap = 8,
        kHostValue = 16,
        kPlainShift = 8
    };
    Collectable* next_on_heap = nullptr;
    Collectable* prev_on_heap = nullptr;
    unsigned flags = 0;
};

class ScripterExport Value : public Collectable {
public:
    explicit Value(ValueMetaClass* class_tag) : tag(class_tag) {}

    // The value's class, or one of the internal tags (thunks) defined below.
    ValueMetaClass* tag;

    virtual Value* apply(Value** arglist, int count, CallContext* cc = nullptr);
    virtual Value* apply_no_alloc_frame(Value** arglist, int count, CallContext* cc = nullptr) {
        return apply(arglist, count, cc);
    }
    // Printed form: sprin1 as `print` shows it (strings quoted), sprint as `format` does.
    virtual void sprin1(CharStream* s);
    virtual void sprint(CharStream* s) { sprin1(s); }

    virtual Value* eval() { return this; }
    virtual bool is_kind_of(ValueMetaClass* c) const;

    // Conversions; each raises a conversion error when the value has no such meaning.
    virtual int to_int();
    virtual float to_float();
    virtual const MCHAR* to_string();
    virtual BOOL to_bool();

    // Copies a stack value to the heap and marks it permanent (all values here already live
    // on the heap, so this marks and returns the value itself).
    Value* make_heap_permanent();
    Value* make_heap_static();

protected:
    Value(ValueMetaClass* class_tag, StaticStorage s) : Collectable(s), tag(class_tag) {}
};

// The class of a value: `classOf 1` is Integer.
class ScripterExport ValueMetaClass : public Value {
public:
    ValueMetaClass(const MCHAR* class_name);
    const MCHAR* name;
    void sprin1(CharStream* s) override { s->puts(name); }
};

extern ScripterExport ValueMetaClass value_metaclass;

// Thunk tags: a global-variable cell, a constant-global cell and a system global.
#define INTERNAL_GLOBAL_THUNK_TAG (reinterpret_cast<ValueMetaClass*>(std::uintptr_t{10}))
#define INTERNAL_CONST_GLOBAL_THUNK_TAG (reinterpret_cast<ValueMetaClass*>(std::uintptr_t{11}))
#define INTERNAL_SYS_GLOBAL_THUNK_TAG (reinterpret_cast<ValueMetaClass*>(std::uintptr_t{12}))

inline bool is_globalthunk(const Value* v) {
    return v->tag == INTERNAL_GLOBAL_THUNK_TAG;
}
inline bool is_constglobalthunk(const Value* v) {
    return v->tag == INTERNAL_CONST_GLOBAL_THUNK_TAG;
}

// The distinguished values.
class ScripterExport Undefined : public Value {
public:
    Undefined();
    void sprin1(CharStream* s) override { s->puts(L"undefined"); }
};
class ScripterExport Ok : public Value {
public:
    Ok();
    void sprin1(CharStream* s) override { s->puts(L"OK"); }
};
class ScripterExport Unsupplied : public Value {
public:
    Unsupplied();
    void sprin1(CharStream* s) override { s->puts(L"unsupplied"); }
};
class ScripterExport Boolean : public Value {
public:
    explicit Boolean(bool v);
    const bool value;
    BOOL to_bool() override { return value ? TRUE : FALSE; }
    void sprin1(CharStream* s) override { s->puts(value ? L"true" : L"false"); }
};
// Separates positional from keyword arguments in an argument list: after it come
// (name, value) pairs.
class ScripterExport KeyArgMarker : public Value {
public:
    KeyArgMarker();
};

extern ScripterExport ValueMetaClass class_tag_Undefined;
extern ScripterExport ValueMetaClass class_tag_Ok;
extern ScripterExport ValueMetaClass class_tag_Boolean;
extern ScripterExport Undefined undefined;
extern ScripterExport Ok ok;
extern ScripterExport Unsupplied unsupplied;
extern ScripterExport Boolean true_value;
extern ScripterExport Boolean false_value;
extern ScripterExport KeyArgMarker keyarg_marker;

inline Value* bool_result(bool b) {
    return b ? &true_value : &false_value;
}
