// The child controls of a control in collection order, kept so that every operation of
// Control.Controls costs O(log n): appending, reading the i-th, finding the index of a child,
// and removing one anywhere. A removed child leaves a hole, so that the children after it keep
// their entries; a tree of counts over the entries (a Fenwick tree) turns an index into a slot and
// back, and the holes are squeezed out once they outnumber the children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/dotnet/DotNet.h"

namespace dotnet::forms {

class ChildList {
public:
    // Each child knows its slot: `slot_of` returns where it is kept (ChildList renumbers them).
    using SlotOf = std::size_t& (*)(Object&);
    explicit ChildList(SlotOf where) : slot_of(where) {}

    std::size_t size() const { return live; }
    bool empty() const { return live == 0; }
    // The child at `index` (0 <= index < size()).
    const ObjectRef& at(std::size_t index) const;
    // The index of the child kept in `slot`.
    std::size_t index_of_slot(std::size_t slot) const;
    void push_back(ObjectRef child);
    // Removes the child kept in `slot` and returns it.
    ObjectRef erase_slot(std::size_t slot);
    // Removes every child, returning them in order.
    std::vector<ObjectRef> take_all();

    // The children in order, without holes.
    const std::vector<ObjectRef>& in_order() const;
    // Visits the children from the first to the last, or from the last to the first.
    template <typename Visit>
    void each(Visit visit) const {
        for (const ObjectRef& c : entries) {
            if (c) {
                visit(c);
            }
        }
    }
    template <typename Visit>
    void each_from_last(Visit visit) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (*it) {
                visit(*it);
            }
        }
    }

private:
    SlotOf slot_of;
    // Compacting renumbers children, which changes no index: logically const.
    mutable std::vector<ObjectRef> entries;    // null where a child was removed
    mutable std::vector<std::int32_t> counts;  // Fenwick tree over entries, 1-based
    std::size_t live = 0;
    void squeeze() const;
    std::size_t children_before(std::size_t slot) const;
};

}  // namespace dotnet::forms
