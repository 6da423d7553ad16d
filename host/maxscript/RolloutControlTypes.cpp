// The table of rollout control types; see RolloutControlTypes.h. Default alignments follow the
// host's reference pages per control; heights are those of the host's standard controls at its
// default font; a width of 0 is measured from the caption.
#include "host/maxscript/RolloutControlTypes.h"

#include <array>
#include <sstream>

#include "host/maxscript/CaseFold.h"

namespace mxs::detail {

namespace {

using A = RolloutAlign;

const std::array<RolloutControlType, 24> kTypes = {{
    {L"button", L"pressed rightclick", A::Center, 21, 0, true},
    {L"checkbutton", L"changed rightclick", A::Center, 21, 0, true},
    {L"checkbox", L"changed", A::Left, 15, 0, true},
    {L"spinner", L"changed entered buttondown buttonup", A::Right, 16, 0, true},
    {L"edittext", L"changed entered", A::Left, 17, 0, true},
    {L"label", L"", A::Center, 13, 0, true},
    {L"listbox", L"selected doubleclicked rightclick", A::Left, 134, 0, true},
    {L"multilistbox", L"selected selectionend doubleclicked rightclick", A::Left, 134, 0, true},
    {L"dropdownlist", L"selected rightclick", A::Left, 21, 0, true},
    {L"combobox", L"selected entered changed doubleclicked rightclick", A::Left, 134, 0, true},
    {L"radiobuttons", L"changed rightclick", A::Center, 15, 0, true},
    {L"progressbar", L"clicked", A::Left, 10, 0, true},
    {L"slider", L"changed buttondown buttonup rightclick", A::Center, 44, 0, true},
    {L"colorpicker", L"changed", A::Left, 20, 0, true},
    {L"mapbutton", L"picked rightclick", A::Center, 21, 0, true},
    {L"materialbutton", L"picked rightclick", A::Center, 21, 0, true},
    {L"bitmap", L"", A::Center, 50, 50, true},
    {L"imgtag",
     L"click dblclick lbuttondown lbuttonup mbuttondown mbuttonup rbuttondown rbuttonup "
     L"mousedown mouseup mouseover mouseout rightclick",
     A::Center, 50, 50, true},
    {L"timer", L"tick", A::Left, 0, 0, false},
    {L"hyperlink", L"", A::Left, 13, 0, true},
    {L"groupbox", L"", A::Left, 50, 0, true},
    {L"subrollout", L"", A::Center, 100, 0, true},
    // A .NET control raises the events of its .NET type, which only the bridge knows.
    {L"dotnetcontrol", L"*", A::Left, 100, 0, true},
    {L"pickbutton", L"picked rightclick", A::Center, 21, 0, true},
}};

const wchar_t* const kRolloutEvents =
    L"open close resized moved oktoclose help rolledup lbuttondown lbuttonup lbuttondblclk "
    L"mbuttondown mbuttonup rbuttondown rbuttonup mousemove";

bool listed(const wchar_t* list, const std::wstring& event) {
    if (std::wstring(list) == L"*") {
        return true;
    }
    std::wistringstream words(list);
    const std::wstring folded = fold_case(event);
    std::wstring w;
    while (words >> w) {
        if (w == folded) {
            return true;
        }
    }
    return false;
}

}  // namespace

const RolloutControlType* find_rollout_control_type(const std::wstring& name) {
    const std::wstring folded = fold_case(name);
    for (const RolloutControlType& t : kTypes) {
        if (folded == t.name) {
            return &t;
        }
    }
    return nullptr;
}

bool rollout_event_allowed(const RolloutControlType* type, const std::wstring& event) {
    return listed(type ? type->events : kRolloutEvents, event);
}

}  // namespace mxs::detail
