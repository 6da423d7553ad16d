// The extended dialog template (DLGTEMPLATEEX followed by DLGITEMTEMPLATEEX entries) as the
// window system reads it from a module's RT_DIALOG resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DialogItemTemplate {
    std::uint32_t helpId = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::uint32_t id = 0;
    // A predefined class ("BUTTON", "STATIC", ...) from its ordinal, or the class name as written.
    std::u16string windowClass;
    bool titleIsOrdinal = false;  // an image's resource ID instead of a caption
    std::uint16_t titleOrdinal = 0;
    std::u16string title;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::u16string caption;
    bool hasFont = false;
    int pointSize = 0;
    int weight = 0;
    bool italic = false;
    std::u16string typeface;
    std::vector<DialogItemTemplate> items;
};

// Parses `size` bytes of an extended dialog template. Throws std::runtime_error naming what is
// wrong when the bytes are not one (old-style template, menu or class given, bytes ending early).
DialogTemplate ParseDialogTemplate(const void* data, std::size_t size);
