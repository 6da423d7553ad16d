// Dictionary values: key/value pairs whose keys are all names, all strings or all integers
// (the key type, fixed when the dictionary is made). Name keys compare without regard to
// case, string keys with it; integer keys by value. Pairs are kept, listed and printed in the
// order their keys were first put (the host documents no order; a fixed one keeps a script's
// output the same from run to run). `for p in d` walks the pairs as DataPair values with the
// names key and value, as they were when the loop began.
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/DataPair.h"
#include "host/maxscript/Dictionary.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/PrintDepth.h"

namespace mxs::detail {

namespace {

enum class KeyType { Name, String, Integer };

Value* make_dictionary_cf(Value** args, int count);

ConstructibleClass class_tag_Dictionary(L"Dictionary", make_dictionary_cf);

Value* key_type_name(KeyType t) {
    switch (t) {
        case KeyType::String:
            return Name::intern(L"string");
        case KeyType::Integer:
            return Name::intern(L"integer");
        case KeyType::Name:
            break;
    }
    return Name::intern(L"name");
}

// Spelled out for printing: the interned names may have been first written otherwise (the
// class `Name`, `Integer`, `String`), and names print as first written.
const MCHAR* key_type_text(KeyType t) {
    switch (t) {
        case KeyType::String:
            return L"#string";
        case KeyType::Integer:
            return L"#integer";
        case KeyType::Name:
            break;
    }
    return L"#name";
}

class DictionaryValue : public HostValue {
public:
    explicit DictionaryValue(KeyType t) : HostValue(&class_tag_Dictionary), type(t) {}
    KeyType type;

    // Raises an error naming fn_name when `key` is not of the dictionary's key type.
    void check_key(Value* key, const MCHAR* fn_name) const {
        const bool fits = (type == KeyType::Name && is_name(key)) ||
                          (type == KeyType::String && is_string(key)) ||
                          (type == KeyType::Integer && is_integral(key));
        if (!fits) {
            throw RuntimeError(std::wstring(fn_name) + L": key must be of type " +
                                   key_type_text(type) + L", got: ",
                               key);
        }
    }
    // Index of the pair with this key, or -1.
    long find(Value* key) const {
        const auto it = index.find(lookup_text(key));
        return it == index.end() ? -1 : static_cast<long>(it->second);
    }
    Value* get(Value* key) const {
        const long i = find(key);
        return i < 0 ? &undefined : pairs[static_cast<std::size_t>(i)].second;
    }
    void put(Value* key, Value* v) {
        const long i = find(key);
        if (i >= 0) {
            pairs[static_cast<std::size_t>(i)].second = v;
            return;
        }
        index.emplace(lookup_text(key), pairs.size());
        pairs.emplace_back(key, v);
    }
    bool remove(Value* key) {
        const long i = find(key);
        if (i < 0) {
            return false;
        }
        pairs.erase(pairs.begin() + i);
        index.clear();
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            index.emplace(lookup_text(pairs[k].first), k);
        }
        return true;
    }
    Array* keys() const {
        auto* out = new Array(0);
        for (const auto& [key, value] : pairs) {
            out->append(key);
        }
        return out;
    }

    Value* get_property(Value* name) override {
        if (name == Name::intern(L"count")) {
            return Integer::intern(static_cast<int>(pairs.size()));
        }
        if (name == Name::intern(L"type")) {
            return key_type_name(type);
        }
        if (name == Name::intern(L"keys")) {
            return keys();
        }
        return nullptr;
    }
    Array* to_array() override {
        auto* out = new Array(0);
        for (const auto& [key, value] : pairs) {
            out->append(make_data_pair(key, value, Name::intern(L"key"), Name::intern(L"value")));
        }
        return out;
    }
    Value* get_indexed(Value* key) override {
        check_key(key, L"Dictionary get");
        return get(key);
    }
    Value* put_indexed(Value* key, Value* v) override {
        check_key(key, L"Dictionary put");
        put(key, v);
        return v;
    }
    void gc_trace() override {
        for (const auto& [key, value] : pairs) {
            mark(key);
            mark(value);
        }
    }
    // `Dictionary #name a:1 b:2 `: the key type, then each pair followed by a space.
    void sprin1(CharStream* s) override {
        PrintDepth nested;
        if (nested.too_deep()) {
            s->puts(L"...");
            return;
        }
        s->puts(L"Dictionary ");
        s->puts(key_type_text(type));
        s->puts(L" ");
        for (const auto& [key, value] : pairs) {
            if (is_name(key)) {
                key->sprint(s);
            } else {
                key->sprin1(s);
            }
            s->puts(L":");
            value->sprin1(s);
            s->puts(L" ");
        }
    }

    DictionaryValue* copy() const {
        auto* d = new DictionaryValue(type);
        d->pairs = pairs;
        d->index = index;
        return d;
    }

private:
    // Names are interned case-insensitively, so a name's identity is its key; strings by
    // their text; integers (Integer and Integer64 alike) by value.
    std::wstring lookup_text(Value* key) const {
        if (is_name(key)) {
            return L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(key));
        }
        if (is_integral(key)) {
            return std::to_wstring(integral_value(key));
        }
        return static_cast<String*>(key)->text;
    }

    std::vector<std::pair<Value*, Value*>> pairs;
    std::unordered_map<std::wstring, std::size_t> index;
};

DictionaryValue* dictionary_arg(Value* v, const MCHAR* fn_name) {
    if (v->tag != &class_tag_Dictionary) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a Dictionary, got: ", v);
    }
    return static_cast<DictionaryValue*>(v);
}

KeyType key_type_of(Value* key) {
    if (is_name(key)) {
        return KeyType::Name;
    }
    if (is_string(key)) {
        return KeyType::String;
    }
    if (is_integral(key)) {
        return KeyType::Integer;
    }
    throw RuntimeError(L"Dictionary keys must be names, strings or integers, got: ", key);
}

// `Dictionary()`, `Dictionary #string`, `Dictionary #(k, v) ...`, `Dictionary a:1 b:2`: the key
// type is the one named, else that of the first key given, else #name.
Value* make_dictionary_cf(Value** args, int count) {
    const int n = count_positional_args(args, count);
    int first_pair = 0;
    KeyType type = KeyType::Name;
    bool typed = false;
    if (n >= 1 && is_name(args[0])) {
        const std::wstring& t = static_cast<String*>(args[0])->text;
        if (args[0] == Name::intern(L"string")) {
            type = KeyType::String;
        } else if (args[0] == Name::intern(L"integer")) {
            type = KeyType::Integer;
        } else if (args[0] != Name::intern(L"name")) {
            throw RuntimeError(L"Dictionary: unknown key type: #" + t);
        }
        typed = true;
        first_pair = 1;
    }
    for (int i = first_pair; i < n; ++i) {
        if (!is_array(args[i]) || static_cast<Array*>(args[i])->count() != 2) {
            throw RuntimeError(L"Dictionary needs #(key, value) arrays, got: ", args[i]);
        }
    }
    if (!typed && first_pair < n) {
        type = key_type_of(static_cast<Array*>(args[first_pair])->data[0]);
    }
    auto* d = new DictionaryValue(type);
    for (int i = first_pair; i < n; ++i) {
        Array* pair = static_cast<Array*>(args[i]);
        d->check_key(pair->data[0], L"Dictionary");
        d->put(pair->data[0], pair->data[1]);
    }
    for (int i = n + 1; i + 1 < count; i += 2) {
        d->check_key(args[i], L"Dictionary");
        d->put(args[i], args[i + 1]);
    }
    return d;
}

Value* get_dict_value_cf(Value** args, int count) {
    positional(L"getDictValue", args, count, 2);
    DictionaryValue* d = dictionary_arg(args[0], L"getDictValue");
    d->check_key(args[1], L"getDictValue");
    return d->get(args[1]);
}

// `putDictValue d key value putOnlyIfNew:false`; returns OK.
Value* put_dict_value_cf(Value** args, int count) {
    positional(L"putDictValue", args, count, 3);
    DictionaryValue* d = dictionary_arg(args[0], L"putDictValue");
    d->check_key(args[1], L"putDictValue");
    if (!bool_key_arg(args, count, L"putOnlyIfNew", false, L"putDictValue") ||
        d->find(args[1]) < 0) {
        d->put(args[1], args[2]);
    }
    return &ok;
}

// `setDictValue d key value`: changes the value of a key the dictionary has.
Value* set_dict_value_cf(Value** args, int count) {
    positional(L"setDictValue", args, count, 3);
    DictionaryValue* d = dictionary_arg(args[0], L"setDictValue");
    d->check_key(args[1], L"setDictValue");
    if (d->find(args[1]) < 0) {
        throw RuntimeError(L"setDictValue: no such key: ", args[1]);
    }
    d->put(args[1], args[2]);
    return &ok;
}

Value* has_dict_value_cf(Value** args, int count) {
    positional(L"hasDictValue", args, count, 2);
    DictionaryValue* d = dictionary_arg(args[0], L"hasDictValue");
    d->check_key(args[1], L"hasDictValue");
    return bool_result(d->find(args[1]) >= 0);
}

// True when the key was there.
Value* remove_dict_value_cf(Value** args, int count) {
    positional(L"removeDictValue", args, count, 2);
    DictionaryValue* d = dictionary_arg(args[0], L"removeDictValue");
    d->check_key(args[1], L"removeDictValue");
    return bool_result(d->remove(args[1]));
}

Value* get_dict_keys_cf(Value** args, int count) {
    positional(L"getDictKeys", args, count, 1);
    return dictionary_arg(args[0], L"getDictKeys")->keys();
}

Value* get_dict_key_type_cf(Value** args, int count) {
    positional(L"getDictKeyType", args, count, 1);
    return key_type_name(dictionary_arg(args[0], L"getDictKeyType")->type);
}

}  // namespace

bool is_dictionary(const Value* v) {
    return v->tag == &class_tag_Dictionary;
}

Value* copy_dictionary(Value* dictionary) {
    return static_cast<DictionaryValue*>(dictionary)->copy();
}

void define_dictionary_builtins() {
    define_constant(L"Dictionary", &class_tag_Dictionary);
    define_primitive(L"getDictValue", get_dict_value_cf);
    define_primitive(L"putDictValue", put_dict_value_cf);
    define_primitive(L"setDictValue", set_dict_value_cf);
    define_primitive(L"hasDictValue", has_dict_value_cf);
    define_primitive(L"removeDictValue", remove_dict_value_cf);
    define_primitive(L"getDictKeys", get_dict_keys_cf);
    define_primitive(L"getDictKeyType", get_dict_key_type_cf);
}

}  // namespace mxs::detail
