// Moving many child widgets at once. Qt finds a widget in its parent's list by a walk from the
// front, a widget that leaves its window walks the window's whole focus chain, and a widget made
// or destroyed walks the events waiting to be delivered: moved one by one, n children of one
// parent cost n steps of n. These take them in the order the parent holds them (each then at
// the front) into about sqrt(n) holders of about sqrt(n) widgets each inside the same window,
// so that every step walks a short list: O(n sqrt n) short steps in all.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

namespace dotnet::forms {

// Puts the widgets of `order` (children of `parent`) back into `parent` in that order, the last
// on top. Each is shown or hidden as `visible` says for it.
void restack_widgets(QWidget& parent, const std::vector<QWidget*>& order,
                     const std::vector<bool>& visible);

// Takes the widgets of `leaving` (children of `parent`) out of it, hidden and without a parent,
// in O(n log n) for n children; the others stay in their order.
void detach_widgets(QWidget& parent, const std::vector<QWidget*>& leaving);

}  // namespace dotnet::forms
