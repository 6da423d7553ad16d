#include "standin/InterfaceColors.h"

#include <cwctype>
#include <map>
#include <stdexcept>

namespace {

std::wstring Folded(const std::wstring& name) {
    std::wstring folded = name;
    for (wchar_t& c : folded) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return folded;
}

struct Entry {
    std::wstring spelling;
    InterfaceColor color;
};

// By folded name. The dark theme's colours: grey panels under light text, darker fields for
// lists and edits, a blue selection.
std::map<std::wstring, Entry>& Table() {
    static std::map<std::wstring, Entry> table = [] {
        const Entry entries[] = {
            {L"background", {68, 68, 68}},         // panels, dialogs, buttons
            {L"text", {220, 220, 220}},            // captions on the background
            {L"window", {43, 43, 43}},             // lists, edit fields
            {L"windowText", {220, 220, 220}},      // text in lists and fields
            {L"itemHilight", {86, 132, 205}},      // selected items
            {L"hilightText", {255, 255, 255}},     // text on a selection
            {L"hilight", {98, 98, 98}},            // the lit edge of raised frames
            {L"shadow", {33, 33, 33}},             // the shaded edge of frames
            {L"toolTipBackground", {52, 52, 52}},  // tool tips
            {L"toolTipText", {220, 220, 220}},
        };
        std::map<std::wstring, Entry> built;
        for (const Entry& entry : entries) {
            built[Folded(entry.spelling)] = entry;
        }
        return built;
    }();
    return table;
}

}  // namespace

bool FindInterfaceColor(const std::wstring& name, InterfaceColor& out) {
    const auto it = Table().find(Folded(name));
    if (it == Table().end()) {
        return false;
    }
    out = it->second.color;
    return true;
}

InterfaceColor GetInterfaceColor(const std::wstring& name) {
    InterfaceColor color;
    if (!FindInterfaceColor(name, color)) {
        throw std::out_of_range("the colour manager has no colour with that name");
    }
    return color;
}

void SetInterfaceColor(const std::wstring& name, InterfaceColor color) {
    Entry& entry = Table()[Folded(name)];
    if (entry.spelling.empty()) {
        entry.spelling = name;
    }
    entry.color = color;
}

std::vector<std::wstring> InterfaceColorNames() {
    std::vector<std::wstring> names;
    for (const auto& [folded, entry] : Table()) {
        names.push_back(entry.spelling);
    }
    return names;
}
