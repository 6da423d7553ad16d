// The keyboard and mouse state that System.Windows.Forms.Control reports through its static
// ModifierKeys and MouseButtons. Tests set it; the window system installs a source that reads
// the real state.
#pragma once

#include <cstdint>
#include <functional>

namespace dotnet {

// Keys modifier values (Keys::kShift, kControl, kAlt, or'ed) and MouseButtons values
// (InputValues.h).
void set_modifier_keys(std::int64_t keys);
std::int64_t modifier_keys();
std::int64_t mouse_buttons();

// Adds a live source (the window system's keyboard and mouse) to the stored state: what scripts
// read is both or'ed together. Empty functions remove the sources.
void set_input_state_source(std::function<std::int64_t()> modifier_keys_source,
                            std::function<std::int64_t()> mouse_buttons_source);

}  // namespace dotnet
