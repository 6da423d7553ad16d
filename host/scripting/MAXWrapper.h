// The script value of a host object: its parameter blocks' parameters are its properties, by
// internal name (names are interned without regard to case), and so are the properties of the
// interfaces its class publishes. The wrapper holds a reference to
// the object, so a deleted object leaves a wrapper that says so instead of a dangling pointer.
#pragma once

#include "maxscript/maxscript.h"
#include "ref.h"

class IParamBlock2;
struct ParamDef;

extern ValueMetaClass class_tag_MAXWrapper;

class MAXWrapper : public HostValue {
public:
    explicit MAXWrapper(ReferenceTarget* target);
    ~MAXWrapper() override;

    // The wrapped object; raises an error when it was deleted.
    ReferenceTarget* target();

    Value* get_property(Value* name) override;
    Value* set_property(Value* name, Value* v) override;
    const void* host_object() const override;
    void sprin1(CharStream* s) override;

    // The block and definition of the parameter called `name`, or false.
    bool find_parameter(Value* name, IParamBlock2*& block, ParamDef*& def);

    // The text of the last file name read through this wrapper (of a bitmap): the strings made
    // from the same name share it, as a refill reads every entry's name once per row.
    StringText& file_name_text() { return file_name; }

private:
    // Holds the reference to the wrapped object; the reference machinery clears the slot when
    // the object is deleted. A wrapper that goes hands its object to the end of the
    // collection, where the object is deleted if nothing else refers to it (as dropping a
    // reference does).
    class Holder : public ReferenceMaker {
    public:
        explicit Holder(ReferenceTarget* t) { ReplaceReference(0, t); }
        ~Holder() override;
        ReferenceTarget* target = nullptr;

        int NumRefs() override { return 1; }
        RefTargetHandle GetReference(int i) override { return i == 0 ? target : nullptr; }
        void SetReference(int i, RefTargetHandle t) override {
            if (i == 0) {
                target = t;
            }
        }
        RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                                   BOOL) override {
            return REF_SUCCEED;
        }
    };

    Holder holder;  // in the wrapper itself: a loop over wrappers reads one block each
    StringText file_name;
    const ReferenceTarget* made_for;  // the object wrapped at first, the key of its entry
};

// The wrapper of a host object; installed as MAXClass::make_wrapper_for's maker.
Value* make_host_wrapper(ReferenceTarget* ref);

// The Texmap a parameter receives from a script value: a wrapped map, or null for undefined.
class Texmap;
Texmap* texmap_from_value(Value* v);
