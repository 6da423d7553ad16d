// The values of System.Windows.Forms.MouseButtons and of the modifier flags and key-code mask of
// System.Windows.Forms.Keys. The bridge registers those enumerations from these constants and
// the controls build their event arguments and the keyboard and mouse state from them, so what
// a script compares with the enumerations is what the controls report.
#pragma once

#include <cstdint>

namespace dotnet {

// MouseButtons: flags, one bit a button.
struct MouseButtons {
    static constexpr std::int64_t kNone = 0;
    static constexpr std::int64_t kLeft = 0x100000;
    static constexpr std::int64_t kRight = 0x200000;
    static constexpr std::int64_t kMiddle = 0x400000;
    static constexpr std::int64_t kXButton1 = 0x800000;
    static constexpr std::int64_t kXButton2 = 0x1000000;
};

// Keys: a key code in the low 16 bits, modifier flags above it.
struct Keys {
    static constexpr std::int64_t kKeyCode = 0xFFFF;  // the key-code part
    static constexpr std::int64_t kShift = 0x10000;
    static constexpr std::int64_t kControl = 0x20000;
    static constexpr std::int64_t kAlt = 0x40000;
    // The modifier part: .NET's Int32 0xFFFF0000, a negative number.
    static constexpr std::int64_t kModifiers = ~kKeyCode;
};

}  // namespace dotnet
