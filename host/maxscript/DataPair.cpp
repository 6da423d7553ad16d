// DataPair values: see DataPair.h.
#include "host/maxscript/DataPair.h"

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/PrintDepth.h"

namespace mxs::detail {

namespace {

Value* make_data_pair_cf(Value** args, int count);

ConstructibleClass class_tag_DataPair(L"DataPair", make_data_pair_cf);

class DataPairValue : public HostValue {
public:
    DataPairValue(Value* a, Value* b, Value* n1, Value* n2)
        : HostValue(&class_tag_DataPair), v{a, b}, names{n1, n2} {}
    Value* v[2];
    Value* names[2];  // both null for a pair made without names

    // 0 or 1 for `.v1`/`.v2` or a name the pair was given, else -1.
    int which(Value* name) const {
        if (name == Name::intern(L"v1") || (names[0] && name == names[0])) {
            return 0;
        }
        if (name == Name::intern(L"v2") || (names[1] && name == names[1])) {
            return 1;
        }
        return -1;
    }
    Value* get_property(Value* name) override {
        const int i = which(name);
        return i < 0 ? nullptr : v[i];
    }
    Value* set_property(Value* name, Value* value) override {
        const int i = which(name);
        return i < 0 ? nullptr : (v[i] = value);
    }
    void gc_trace() override {
        mark(v[0]);
        mark(v[1]);
        mark(names[0]);
        mark(names[1]);
    }
    // `(DataPair 1 2)`, or `(DataPair key:#a value:1)` for a pair with names.
    void sprin1(CharStream* s) override {
        PrintDepth nested;
        if (nested.too_deep()) {
            s->puts(L"...");
            return;
        }
        s->puts(L"(DataPair ");
        for (int i = 0; i < 2; ++i) {
            if (i) {
                s->puts(L" ");
            }
            if (names[i]) {
                names[i]->sprint(s);
                s->puts(L":");
            }
            v[i]->sprin1(s);
        }
        s->puts(L")");
    }
};

// `DataPair()`, `DataPair a b` or `DataPair name1:a name2:b`.
Value* make_data_pair_cf(Value** args, int count) {
    const int n = count_positional_args(args, count);
    const int keywords = n < count ? (count - n - 1) / 2 : 0;
    if (n == 0 && keywords == 0) {
        return make_data_pair(&undefined, &undefined);
    }
    if (n == 2 && keywords == 0) {
        return make_data_pair(args[0], args[1]);
    }
    if (n == 0 && keywords == 2) {
        if (args[1] == args[3]) {
            throw RuntimeError(L"DataPair needs two different names, got: ", args[1]);
        }
        return make_data_pair(args[2], args[4], args[1], args[3]);
    }
    throw RuntimeError(
        L"DataPair needs two values, or two named values: DataPair a b, "
        L"DataPair name1:a name2:b");
}

}  // namespace

Value* make_data_pair(Value* v1, Value* v2, Value* name1, Value* name2) {
    return new DataPairValue(v1, v2, name1, name2);
}

bool is_data_pair(const Value* v) {
    return v->tag == &class_tag_DataPair;
}

Value* copy_data_pair(Value* pair) {
    auto* p = static_cast<DataPairValue*>(pair);
    return new DataPairValue(p->v[0], p->v[1], p->names[0], p->names[1]);
}

void define_data_pair_builtins() {
    define_constant(L"DataPair", &class_tag_DataPair);
}

}  // namespace mxs::detail
