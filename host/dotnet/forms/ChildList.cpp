#include "host/dotnet/forms/ChildList.h"

namespace dotnet::forms {

namespace {

std::size_t lowest_bit(std::size_t i) {
    return i & (~i + 1);
}

}  // namespace

std::size_t ChildList::children_before(std::size_t slot) const {
    std::size_t sum = 0;
    for (std::size_t i = slot; i > 0; i -= lowest_bit(i)) {
        sum += static_cast<std::size_t>(counts[i - 1]);
    }
    return sum;
}

const ObjectRef& ChildList::at(std::size_t index) const {
    // Descends the tree: the slot whose count of children up to it first exceeds `index`.
    std::size_t top = 1;
    while (top * 2 <= counts.size()) {
        top *= 2;
    }
    std::size_t pos = 0;
    std::size_t left = index;
    for (std::size_t step = top; step > 0; step /= 2) {
        if (pos + step <= counts.size() &&
            static_cast<std::size_t>(counts[pos + step - 1]) <= left) {
            pos += step;
            left -= static_cast<std::size_t>(counts[pos - 1]);
        }
    }
    return entries[pos];
}

std::size_t ChildList::index_of_slot(std::size_t slot) const {
    return children_before(slot);
}

void ChildList::push_back(ObjectRef child) {
    const std::size_t slot = entries.size();
    slot_of(*child) = slot;
    entries.push_back(std::move(child));
    // Node slot+1 covers the entries (slot+1 - lowest_bit(slot+1), slot]; all but the new one
    // are already counted in the nodes below it.
    const std::size_t node = slot + 1;
    const std::size_t covered = children_before(slot) - children_before(node - lowest_bit(node));
    counts.push_back(static_cast<std::int32_t>(covered + 1));
    ++live;
}

ObjectRef ChildList::erase_slot(std::size_t slot) {
    ObjectRef removed = std::move(entries[slot]);
    entries[slot] = nullptr;
    for (std::size_t i = slot + 1; i <= counts.size(); i += lowest_bit(i)) {
        --counts[i - 1];
    }
    --live;
    if (entries.size() - live > live) {
        squeeze();
    }
    return removed;
}

std::vector<ObjectRef> ChildList::take_all() {
    squeeze();
    std::vector<ObjectRef> all;
    all.swap(entries);
    counts.clear();
    live = 0;
    return all;
}

const std::vector<ObjectRef>& ChildList::in_order() const {
    if (entries.size() != live) {
        squeeze();
    }
    return entries;
}

void ChildList::squeeze() const {
    std::vector<ObjectRef> kept;
    kept.reserve(live);
    for (ObjectRef& c : entries) {
        if (c) {
            slot_of(*c) = kept.size();
            kept.push_back(std::move(c));
        }
    }
    entries.swap(kept);
    // Every slot holds a child: node i counts the lowest_bit(i) entries it covers.
    counts.resize(entries.size());
    for (std::size_t i = 1; i <= counts.size(); ++i) {
        counts[i - 1] = static_cast<std::int32_t>(lowest_bit(i));
    }
}

}  // namespace dotnet::forms
