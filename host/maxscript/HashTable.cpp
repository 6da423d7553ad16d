#include "maxscript/maxscript.h"

ValueMetaClass class_tag_HashTable(L"HashTable");

HashTable* globals = nullptr;

HashTable::HashTable(size_t size) : Value(&class_tag_HashTable) {
    entries.reserve(size);
}

namespace {

const Value* as_value(const void* p) {
    return static_cast<const Value*>(p);
}
Value* as_mutable_value(const void* p) {
    return const_cast<Value*>(static_cast<const Value*>(p));
}

}  // namespace

Value* HashTable::get(const void* key) const {
    auto found = entries.find(as_value(key));
    return found == entries.end() ? nullptr : found->second;
}

Value* HashTable::put(const void* key, const void* val) {
    entries[as_value(key)] = as_mutable_value(val);
    return as_mutable_value(val);
}

Value* HashTable::put_new(const void* key, const void* val) {
    return entries.emplace(as_value(key), as_mutable_value(val)).first->second;
}

Value* HashTable::set(const void* key, const void* val) {
    auto found = entries.find(as_value(key));
    if (found == entries.end()) {
        return nullptr;
    }
    found->second = as_mutable_value(val);
    return found->second;
}

void HashTable::remove(const void* key) {
    entries.erase(as_value(key));
}

Value* HashTable::find_key(const void* val) const {
    for (const auto& entry : entries) {
        if (entry.second == val) {
            return const_cast<Value*>(entry.first);
        }
    }
    return nullptr;
}

void HashTable::map_keys_and_vals(const std::function<void(Value*, Value*)>& fn) const {
    for (const auto& entry : entries) {
        fn(const_cast<Value*>(entry.first), entry.second);
    }
}

void HashTable::gc_trace() {
    for (const auto& entry : entries) {
        mark(entry.first);
        mark(entry.second);
    }
}
