// A table from values to values; keys compare by identity (names are interned, so a name key
// finds its entry whatever the spelling's case). The global variables live in `globals`.
#pragma once

#include <functional>
#include <unordered_map>

#include "../kernel/value.h"

extern ScripterExport ValueMetaClass class_tag_HashTable;

class ScripterExport HashTable : public Value {
public:
    explicit HashTable(size_t size = 17);

    // The value stored under `key`, or null.
    Value* get(const void* key) const;
    // Stores `val` under `key`, replacing any entry; returns `val`.
    Value* put(const void* key, const void* val);
    // Stores only when no entry exists; returns the entry's value afterwards.
    Value* put_new(const void* key, const void* val);
    // Replaces an existing entry; returns null when there is none.
    Value* set(const void* key, const void* val);
    void remove(const void* key);
    // A key whose entry holds `val`, or null.
    Value* find_key(const void* val) const;
    int num_entries() const { return static_cast<int>(entries.size()); }
    void map_keys_and_vals(const std::function<void(Value* key, Value* val)>& fn) const;

    void gc_trace() override;

private:
    std::unordered_map<const Value*, Value*> entries;
};

extern ScripterExport HashTable* globals;
