// System.Collections.Hashtable and ArrayList. A Hashtable keeps its entries in the order they
// were added (.NET promises no order; scripts that walk Keys see a stable one here). Keys are
// equal as .NET's Equals says for the kinds scripts use: strings ordinally (case-sensitive),
// numbers by kind and value, objects by identity.
#include <algorithm>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

const wchar_t* kHashtable = L"System.Collections.Hashtable";
const wchar_t* kArrayList = L"System.Collections.ArrayList";
const wchar_t* kKeys = L"System.Collections.Hashtable+KeyCollection";
const wchar_t* kValues = L"System.Collections.Hashtable+ValueCollection";

void visit_objects(const std::vector<NetValue>& values,
                   const std::function<void(const ObjectRef&)>& visit) {
    for (const NetValue& v : values) {
        if (const ObjectRef o = object_of(v)) {
            visit(o);
        }
    }
}

bool same_key(const NetValue& a, const NetValue& b) {
    if (a == b) {
        return true;
    }
    const ObjectRef o = object_of(a);
    return o && o->equals(b);
}

// A list of values: ArrayList itself, and the snapshots of a Hashtable's keys and values.
class ListObject : public Object {
public:
    ListObject(const wchar_t* type_name, std::vector<NetValue> values)
        : Object(type_named(type_name)), items(std::move(values)) {}
    std::vector<NetValue> items;
    const std::vector<NetValue>* elements() const override { return &items; }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit_objects(items, visit);
    }
    std::size_t checked(std::int32_t index, bool may_be_end) const {
        const auto n = static_cast<std::int32_t>(items.size());
        if (index < 0 || index > n || (index == n && !may_be_end)) {
            throw NetException{
                L"Index was out of range. Must be non-negative and less than the size of the "
                L"collection.\nParameter name: index"};
        }
        return static_cast<std::size_t>(index);
    }
    std::int32_t index_of(const NetValue& v) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (same_key(items[i], v)) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }
};

class HashtableObject : public Object {
public:
    HashtableObject() : Object(type_named(kHashtable)) {}
    std::vector<NetValue> keys;
    std::vector<NetValue> values;

    std::size_t find(const NetValue& key) const {
        if (is_null(key)) {
            throw NetException{L"Key cannot be null.\nParameter name: key"};
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (same_key(keys[i], key)) {
                return i;
            }
        }
        return keys.size();
    }
    void put(const NetValue& key, const NetValue& value, bool adding) {
        const std::size_t at = find(key);
        if (at < keys.size()) {
            if (adding) {
                throw NetException{L"Item has already been added. Key in dictionary: '" +
                                   text_of(keys[at]) + L"'  Key being added: '" + text_of(key) +
                                   L"'"};
            }
            values[at] = value;
            return;
        }
        keys.push_back(key);
        values.push_back(value);
    }
    void remove(const NetValue& key) {
        const std::size_t at = find(key);
        if (at < keys.size()) {
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit_objects(keys, visit);
        visit_objects(values, visit);
    }
};

HashtableObject& table(Object* o) {
    return self_as<HashtableObject>(o, kHashtable);
}

ListObject& list(Object* o) {
    return self_as<ListObject>(o, kArrayList);
}

NetValue count_of(std::size_t n) {
    return static_cast<std::int32_t>(n);
}

// Sort's default order: numbers by value, strings as the invariant culture orders them
// (letters without regard to case first, lower case before upper case on a tie); values of
// different kinds cannot be compared, as in .NET.
bool sorts_before(const NetValue& a, const NetValue& b) {
    const auto* sa = std::get_if<std::wstring>(&a);
    const auto* sb = std::get_if<std::wstring>(&b);
    if (sa && sb) {
        const std::wstring fa = fold(*sa);
        const std::wstring fb = fold(*sb);
        if (fa != fb) {
            return fa < fb;
        }
        return *sa > *sb;  // 'a' (0x61) sorts before 'A' (0x41)
    }
    if (!sa && !sb && !is_null(a) && !is_null(b) && !object_of(a) && !object_of(b)) {
        return number_of(a) < number_of(b);
    }
    if (is_null(a) || is_null(b)) {
        return is_null(a) && !is_null(b);
    }
    throw NetException{L"Failed to compare two elements in the array."};
}

void define_hashtable() {
    const wchar_t* O = L"System.Object";
    const wchar_t* B = L"System.Boolean";
    define_type(kKeys, TypeKind::Class).property(L"Count", L"System.Int32", [](Object* s) {
        return count_of(self_as<ListObject>(s, kKeys).items.size());
    });
    define_type(kValues, TypeKind::Class).property(L"Count", L"System.Int32", [](Object* s) {
        return count_of(self_as<ListObject>(s, kValues).items.size());
    });
    auto contains = [](Object* s, const std::vector<NetValue>& a) -> NetValue {
        return table(s).find(a[0]) < table(s).keys.size();
    };
    define_type(kHashtable, TypeKind::Class)
        .constructor({},
                     [](const auto&) -> ObjectRef { return std::make_shared<HashtableObject>(); })
        .method(L"Add", {O, O}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    table(s).put(a[0], a[1], true);
                    return std::monostate{};
                })
        .indexer(
            L"Item", O, O,
            [](Object* s, const NetValue& key) -> NetValue {
                const std::size_t at = table(s).find(key);
                return at < table(s).keys.size() ? table(s).values[at] : NetValue{};
            },
            [](Object* s, const NetValue& key, const NetValue& v) { table(s).put(key, v, false); })
        .method(L"ContainsKey", {O}, B, contains)
        .method(L"Contains", {O}, B, contains)
        .method(L"ContainsValue", {O}, B,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    const auto& v = table(s).values;
                    return std::any_of(v.begin(), v.end(),
                                       [&a](const NetValue& x) { return same_key(x, a[0]); });
                })
        .method(L"Remove", {O}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    table(s).remove(a[0]);
                    return std::monostate{};
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) -> NetValue {
                    table(s).keys.clear();
                    table(s).values.clear();
                    return std::monostate{};
                })
        .property(L"Count", L"System.Int32",
                  [](Object* s) { return count_of(table(s).keys.size()); })
        // Snapshots: changing the table later leaves a collection already taken as it was.
        .property(L"Keys", kKeys,
                  [](Object* s) -> NetValue {
                      return std::make_shared<ListObject>(kKeys, table(s).keys);
                  })
        .property(L"Values", kValues, [](Object* s) -> NetValue {
            return std::make_shared<ListObject>(kValues, table(s).values);
        });
}

void define_array_list() {
    const wchar_t* O = L"System.Object";
    const wchar_t* I = L"System.Int32";
    const wchar_t* V = L"System.Void";
    using Args = const std::vector<NetValue>&;
    define_type(kArrayList, TypeKind::Class)
        .constructor({},
                     [](const auto&) -> ObjectRef {
                         return std::make_shared<ListObject>(kArrayList, std::vector<NetValue>{});
                     })
        .method(L"Add", {O}, I,
                [](Object* s, Args a) -> NetValue {
                    list(s).items.push_back(a[0]);
                    return count_of(list(s).items.size() - 1);
                })
        .method(L"AddRange", {L"System.Array"}, V,
                [](Object* s, Args a) -> NetValue {
                    const auto& more =
                        self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items;
                    list(s).items.insert(list(s).items.end(), more.begin(), more.end());
                    return std::monostate{};
                })
        .indexer(
            L"Item", I, O,
            [](Object* s, const NetValue& i) -> NetValue {
                return list(s).items[list(s).checked(int_of(i), false)];
            },
            [](Object* s, const NetValue& i, const NetValue& v) {
                list(s).items[list(s).checked(int_of(i), false)] = v;
            })
        .property(L"Count", I, [](Object* s) { return count_of(list(s).items.size()); })
        .method(L"Contains", {O}, L"System.Boolean",
                [](Object* s, Args a) -> NetValue { return list(s).index_of(a[0]) >= 0; })
        .method(L"IndexOf", {O}, I,
                [](Object* s, Args a) -> NetValue { return list(s).index_of(a[0]); })
        .method(L"Insert", {I, O}, V,
                [](Object* s, Args a) -> NetValue {
                    ListObject& l = list(s);
                    l.items.insert(l.items.begin() +
                                       static_cast<std::ptrdiff_t>(l.checked(int_of(a[0]), true)),
                                   a[1]);
                    return std::monostate{};
                })
        .method(L"Remove", {O}, V,
                [](Object* s, Args a) -> NetValue {
                    ListObject& l = list(s);
                    const std::int32_t at = l.index_of(a[0]);
                    if (at >= 0) {
                        l.items.erase(l.items.begin() + at);
                    }
                    return std::monostate{};
                })
        .method(L"RemoveAt", {I}, V,
                [](Object* s, Args a) -> NetValue {
                    ListObject& l = list(s);
                    l.items.erase(l.items.begin() +
                                  static_cast<std::ptrdiff_t>(l.checked(int_of(a[0]), false)));
                    return std::monostate{};
                })
        .method(L"Clear", {}, V,
                [](Object* s, Args) -> NetValue {
                    list(s).items.clear();
                    return std::monostate{};
                })
        .method(L"Reverse", {}, V,
                [](Object* s, Args) -> NetValue {
                    std::reverse(list(s).items.begin(), list(s).items.end());
                    return std::monostate{};
                })
        .method(L"Sort", {}, V,
                [](Object* s, Args) -> NetValue {
                    std::stable_sort(list(s).items.begin(), list(s).items.end(), sorts_before);
                    return std::monostate{};
                })
        .method(L"ToArray", {}, L"System.Object[]", [](Object* s, Args) -> NetValue {
            return make_array(type_named(L"System.Object"), list(s).items);
        });
}

}  // namespace

void define_collection_types() {
    define_hashtable();
    define_array_list();
}

}  // namespace dotnet
