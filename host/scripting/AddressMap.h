// A map from addresses to values in one array (open addressing with linear probing): a look-up
// reads one or two neighbouring slots where a node-based map reads a bucket and then a node
// somewhere else in memory, which is what a loop over a thousand objects pays for. Erasing
// moves the entries of the same run back, so the array never fills up with tombstones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Mapped>
class AddressMap {
public:
    // The value stored for `key`, or null.
    Mapped* find(const void* key) {
        if (slots.empty()) {
            return nullptr;
        }
        for (std::size_t i = home(key);; i = next(i)) {
            if (slots[i].key == key) {
                return &slots[i].value;
            }
            if (slots[i].key == nullptr) {
                return nullptr;
            }
        }
    }

    // Stores `value` for `key` (not null), replacing what it had.
    void put(const void* key, Mapped value) {
        if (Mapped* known = find(key)) {
            *known = value;
            return;
        }
        if (2 * (used + 1) > slots.size()) {
            grow();
        }
        std::size_t i = home(key);
        while (slots[i].key != nullptr) {
            i = next(i);
        }
        slots[i] = Slot{key, value};
        ++used;
    }

    void erase(const void* key) {
        if (slots.empty()) {
            return;
        }
        std::size_t hole = home(key);
        while (slots[hole].key != key) {
            if (slots[hole].key == nullptr) {
                return;
            }
            hole = next(hole);
        }
        // Each later entry of the run whose home is not between the hole and itself would be
        // cut off from its home by the hole: it moves into the hole.
        for (std::size_t i = next(hole); slots[i].key != nullptr; i = next(i)) {
            const std::size_t h = home(slots[i].key);
            const bool reachable = hole <= i ? (hole < h && h <= i) : (hole < h || h <= i);
            if (!reachable) {
                slots[hole] = slots[i];
                hole = i;
            }
        }
        slots[hole] = Slot{};
        --used;
    }

    std::size_t size() const { return used; }

private:
    struct Slot {
        const void* key = nullptr;
        Mapped value{};
    };

    std::size_t home(const void* key) const {
        // Fibonacci hashing: addresses of blocks of one size differ in their middle bits.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> shift);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots.size() - 1); }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots);
        const std::size_t capacity = old.empty() ? 64 : 2 * old.size();
        slots.resize(capacity);
        shift = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) {
            --shift;
        }
        used = 0;
        for (const Slot& s : old) {
            if (s.key != nullptr) {
                put(s.key, s.value);
            }
        }
    }

    std::vector<Slot> slots;  // a power of two long, at most half full
    std::size_t used = 0;
    unsigned shift = 64;  // 64 - log2(slots.size())
};
