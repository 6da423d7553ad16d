// A host class in scripts: calling it creates an object through the class descriptor and sets
// the keyword arguments as properties of the new object's wrapper (`BitmapTex filename:"a.png"`).
#pragma once

#include "maxscript/maxscript.h"
#include "maxtypes.h"

class ClassDesc;
class ReferenceTarget;

extern ValueMetaClass class_tag_MAXClass;

class ScriptClass : public Value {
public:
    ScriptClass(const MCHAR* class_name, ClassDesc* desc);

    Value* apply(Value** args, int count, CallContext* cc = nullptr) override;
    void sprin1(CharStream* s) override { s->puts(name); }

    // True when obj is an object of this class.
    bool is_class_of(ReferenceTarget* obj);
    // The super class ID of the class's objects.
    SClass_ID super_class_id() const;

    // The class of obj that scripts were last given, or null when they have none.
    static ScriptClass* of(ReferenceTarget* obj);

private:
    const MCHAR* name;
    ClassDesc* cd;
};

// Makes `name` a constant global holding cls.
void define_script_class(const MCHAR* name, Value* cls);
