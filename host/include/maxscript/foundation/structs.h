// Structure definitions and their instances.
#pragma once

#include <string>
#include <vector>

#include "../kernel/value.h"

extern ScripterExport ValueMetaClass class_tag_StructDef;
extern ScripterExport ValueMetaClass class_tag_Struct;
extern ScripterExport ValueMetaClass class_tag_StructMethod;

class Struct;

// A member is a field (with an initialiser, or none) or a member function. Field
// initialisers are compiled functions of no arguments, run for each new instance.
class ScripterExport StructDef : public Value {
public:
    // Names compare caselessly through their interned values, but print as the definition
    // spells them: the interned spelling is whichever script used the name first.
    StructDef(Value* struct_name, std::wstring spelled);
    struct Member {
        Value* name;
        Value* init;  // initialiser or member function; null for a field without one
        bool is_function;
        bool is_private = false;  // reachable only from the definition's own functions
        std::wstring spelled;
    };
    Value* name;
    std::wstring spelled;
    std::vector<Member> members;
    // Private handlers run with the new instance as `this`: after construction (`on create`)
    // and on the copy made by `copy` (`on clone`). Null when not defined.
    Value* create_handler = nullptr;
    Value* clone_handler = nullptr;

    // Member index by (interned) name, or -1.
    int member_index(const Value* member_name) const;
    // Construction: positional arguments fill the public fields in declaration order, keyword
    // arguments by name; naming a private field is an error.
    Value* apply(Value** arglist, int count, CallContext* cc = nullptr) override;
    // A new instance with the same member values; runs the clone handler on it.
    Value* copy_of(Struct* original);
    void gc_trace() override;
    void sprin1(CharStream* s) override;
};

class ScripterExport Struct : public Value {
public:
    explicit Struct(StructDef* def);
    StructDef* definition;
    std::vector<Value*> member_data;
    void gc_trace() override;
    void sprin1(CharStream* s) override;
};

// A member function taken from an instance (`inst.label`): calling it runs the function
// with `this` bound to the instance. Taken from the definition (`MyStruct.helper`), `this` is
// the definition itself.
class ScripterExport StructMethod : public Value {
public:
    StructMethod(Value* inst, Value* fn);
    Value* instance;  // a Struct, or the StructDef
    Value* function;
    Value* apply(Value** arglist, int count, CallContext* cc = nullptr) override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;
};

inline bool is_struct(const Value* v) {
    return v->tag == &class_tag_Struct;
}
inline bool is_structdef(const Value* v) {
    return v->tag == &class_tag_StructDef;
}
