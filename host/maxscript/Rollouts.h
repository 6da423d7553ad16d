// Rollouts and their controls as script values: what a `rollout` or `utility` definition
// makes, and what createDialog, floaters and the editor open.
#pragma once

#include <string>
#include <vector>

#include "host/maxscript/RolloutControlTypes.h"
#include "maxscript/maxscript.h"

namespace mxs::detail {

struct RolloutControl;

// Where the automatic layout put a control.
struct RolloutBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The layout's inputs of one control and its result.
struct LayoutItem {
    const RolloutControlType* type = nullptr;  // null for a group's start or end
    bool group_start = false;
    std::wstring caption;
    std::vector<std::wstring> labels;  // radio buttons' labels
    int width = -1, height = -1;       // -1: the type's default
    int lines = -1;                    // a list's height in lines (`height:` of a list)
    int across = 1;
    int align = -1;  // RolloutAlign, -1: the type's default
    int offset_x = 0, offset_y = 0;
    bool has_pos = false;
    int pos_x = 0, pos_y = 0;
    RolloutBox box;  // the result
};

// Places the items down a rollout `width` pixels wide, as the host's automatic layout does;
// returns the height the items take.
int layout_rollout(std::vector<LayoutItem>& items, int width);

void define_rollout_builtins();

}  // namespace mxs::detail
