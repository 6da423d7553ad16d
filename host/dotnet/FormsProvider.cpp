#include "host/dotnet/FormsProvider.h"

#include "host/dotnet/NetType.h"

namespace dotnet {

namespace {

struct ProviderState {
    std::function<void()> provide;
    bool called = false;
};

ProviderState& state() {
    static ProviderState s;
    return s;
}

bool starts_with(const std::wstring& s, const wchar_t* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// "Windows.Forms." is reached with "System." in front, as any name is.
bool in_forms_namespace(const std::wstring& folded) {
    return starts_with(folded, L"system.windows.forms.") ||
           starts_with(folded, L"windows.forms.") || starts_with(folded, L"maxcustomcontrols.");
}

}  // namespace

void set_forms_provider(std::function<void()> provide) {
    state().provide = std::move(provide);
}

bool forms_provided() {
    return state().called;
}

void provide_forms_for(const std::wstring& name, bool found_outside_forms) {
    ProviderState& s = state();
    if (s.called || !s.provide) {
        return;
    }
    // A short name nothing else answers may be a control's ("Button"), so the provider is
    // asked for it too (a misspelt short name then starts the window system, which costs time
    // but changes no result); a dotted name outside the Forms namespaces never is a control's.
    // System.Drawing's painting types (Bitmap, Graphics) live with the window system, whose
    // image library and fonts they paint with.
    const std::wstring folded = fold(name);
    const bool short_name = folded.find(L'.') == std::wstring::npos;
    const bool painting =
        starts_with(folded, L"system.drawing.") || starts_with(folded, L"drawing.");
    if (!in_forms_namespace(folded) && (found_outside_forms || !(short_name || painting))) {
        return;
    }
    // Marked first: the provider registers types, and may look some up by name.
    s.called = true;
    s.provide();
}

}  // namespace dotnet
