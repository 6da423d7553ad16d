// Stand-in only: the bookkeeping behind references, kept out of the SDK's own header.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

// The bookkeeping behind references (not part of the SDK's surface): the makers referring to a
// target, or the targets a maker refers to, each object once with the number of references
// between the two, in the order of its first reference. Adding, removing and finding cost the
// same however many objects are listed (a long list gets a hash index), so that a map with
// 100,000 sub-maps, or a bitmap shared by 100,000 slots, costs no more per reference than a
// small one.
template <class T>
class RefList {
public:
    // Adds one reference to item.
    void Add(T* item) {
        const std::size_t at = Position(item);
        if (at != kNone) {
            ++cells[at].count;
            return;
        }
        cells.push_back({item, 1});
        ++live;
        if (indexed) {
            index[item] = cells.size() - 1;
        } else if (cells.size() > kSearched) {
            Reindex();
        }
    }
    // Removes one reference to item, or with `all` every one; false when there was none.
    bool Remove(T* item, bool all = false) {
        const std::size_t at = Position(item);
        if (at == kNone) {
            return false;
        }
        if (!all && --cells[at].count > 0) {
            return true;
        }
        --live;
        if (!indexed) {
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
        // Left as a gap until gaps outnumber the items, so that removing costs the same
        // wherever the item is.
        cells[at] = {nullptr, 0};
        index.erase(item);
        if (cells.size() > 2 * live) {
            Reindex();
        }
        return true;
    }
    bool Contains(T* item) const { return Position(item) != kNone; }
    bool Empty() const { return live == 0; }
    // The items in order.
    std::vector<T*> Items() const {
        std::vector<T*> items;
        items.reserve(live);
        for (const Cell& s : cells) {
            if (s.item) {
                items.push_back(s.item);
            }
        }
        return items;
    }
    // For walks that do not change the list: cell i holds an item, or null for a gap.
    std::size_t Cells() const { return cells.size(); }
    T* ItemAt(std::size_t i) const { return cells[i].item; }

private:
    struct Cell {
        T* item;
        int count;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Lists up to this long are searched instead of indexed.
    static constexpr std::size_t kSearched = 8;

    std::size_t Position(T* item) const {
        if (indexed) {
            const auto it = index.find(item);
            return it == index.end() ? kNone : it->second;
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].item == item) {
                return i;
            }
        }
        return kNone;
    }
    // Closes the gaps and indexes every item.
    void Reindex() {
        std::vector<Cell> kept;
        kept.reserve(live);
        for (const Cell& s : cells) {
            if (s.item) {
                kept.push_back(s);
            }
        }
        cells.swap(kept);
        index.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            index[cells[i].item] = i;
        }
        indexed = true;
    }

    std::vector<Cell> cells;
    std::unordered_map<T*, std::size_t> index;
    bool indexed = false;
    std::size_t live = 0;
};
