// Stand-in only: the host's colour manager, its table of interface colours by the names scripts
// give `colorMan.getColor` (#background, #window, ...). The host's theme is dark. The
// application builds its widget palette from this table, so a control that a script colours
// with these matches every other widget of the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maxapi.h"

// One colour, 8 bits a channel as the colour manager keeps it.
struct InterfaceColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

inline bool operator==(const InterfaceColor& a, const InterfaceColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The colour named `name` (without regard to case); false when the table has no such name.
CoreExport bool FindInterfaceColor(const std::wstring& name, InterfaceColor& out);

// The colour named `name`, which must be in the table (throws std::out_of_range otherwise): for
// the host's own code, which asks only for the names the table starts with.
CoreExport InterfaceColor GetInterfaceColor(const std::wstring& name);

// Replaces or adds the colour named `name`. Windows already open keep the palette they have.
CoreExport void SetInterfaceColor(const std::wstring& name, InterfaceColor color);

// Every name in the table, spelled as the colour manager spells it.
CoreExport std::vector<std::wstring> InterfaceColorNames();
