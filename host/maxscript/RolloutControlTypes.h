// The kinds of control a `rollout` or `utility` clause may define: their names, the events
// their handlers may name, and where the automatic layout puts them by default. The parser
// checks clauses against this table; the rollout runtime builds controls from it.
#pragma once

#include <string>

namespace mxs::detail {

enum class RolloutAlign { Left, Center, Right };

struct RolloutControlType {
    const wchar_t* name;    // lower case, as compared
    const wchar_t* events;  // the events a handler may name, lower case, separated by spaces
    RolloutAlign align;     // the layout's default alignment
    int height;             // default height in pixels
    int width;              // default width; 0: from the caption's text
    bool takes_space;       // false for controls the layout skips (a timer has no window)
};

// The type of that name (compared without regard to case), or null.
const RolloutControlType* find_rollout_control_type(const std::wstring& name);

// Whether a handler of `event` (any case) is allowed on a control of `type`; a null type is
// the rollout itself.
bool rollout_event_allowed(const RolloutControlType* type, const std::wstring& event);

}  // namespace mxs::detail
