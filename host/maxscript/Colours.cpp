// Colour names (`red`, `gray`, ...) and a colour's hue, saturation and value. Each colour name
// gives a new colour at each read, so that changing `c.r` of one never changes the name's
// colour. Hue, saturation and value are on the colour's own 0..255 scale, hue going once round
// the colour circle from red.
#include <algorithm>
#include <cmath>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/SystemGlobals.h"

namespace mxs::detail {

namespace {

template <int R, int G, int B>
Value* named_colour(Value**, int) {
    return new ComponentValue(&class_tag_Color, {float(R), float(G), float(B), 255.0f});
}

}  // namespace

Value* colour_hsv_get(ComponentValue* colour, Value* name) {
    const std::wstring which = fold_case(static_cast<String*>(name)->text);
    const float r = colour->c[0], g = colour->c[1], b = colour->c[2];
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float range = high - low;
    if (which == L"value" || which == L"v") {
        return Float::intern(high);
    }
    if (which == L"saturation" || which == L"s") {
        return Float::intern(high > 0.0f ? range / high * 255.0f : 0.0f);
    }
    if (which != L"hue" && which != L"h") {
        return nullptr;
    }
    if (range <= 0.0f) {
        return Float::intern(0.0f);
    }
    float sixths;  // position on the circle in sixths, 0..6
    if (high == r) {
        sixths = (g - b) / range;
        if (sixths < 0.0f) {
            sixths += 6.0f;
        }
    } else if (high == g) {
        sixths = (b - r) / range + 2.0f;
    } else {
        sixths = (r - g) / range + 4.0f;
    }
    return Float::intern(sixths / 6.0f * 255.0f);
}

bool colour_hsv_set(ComponentValue* colour, Value* name, float to) {
    const std::wstring which = fold_case(static_cast<String*>(name)->text);
    int part;  // 0 hue, 1 saturation, 2 value
    if (which == L"hue" || which == L"h") {
        part = 0;
    } else if (which == L"saturation" || which == L"s") {
        part = 1;
    } else if (which == L"value" || which == L"v") {
        part = 2;
    } else {
        return false;
    }
    float hsv[3];
    for (int i = 0; i < 3; ++i) {
        hsv[i] = colour_hsv_get(colour, Name::intern(i == 0   ? L"h"
                                                     : i == 1 ? L"s"
                                                              : L"v"))
                     ->to_float();
    }
    hsv[part] = to;
    // Back from hue, saturation and value to red, green and blue.
    const float value = hsv[2];
    const float chroma = value * std::clamp(hsv[1], 0.0f, 255.0f) / 255.0f;
    float sixths = std::fmod(hsv[0] / 255.0f * 6.0f, 6.0f);
    if (sixths < 0.0f) {
        sixths += 6.0f;
    }
    const float middle = chroma * (1.0f - std::fabs(std::fmod(sixths, 2.0f) - 1.0f));
    const float low = value - chroma;
    const float rgb[6][3] = {{chroma, middle, 0}, {middle, chroma, 0}, {0, chroma, middle},
                             {0, middle, chroma}, {middle, 0, chroma}, {chroma, 0, middle}};
    const int sector = std::min(static_cast<int>(sixths), 5);
    for (int i = 0; i < 3; ++i) {
        colour->c[static_cast<std::size_t>(i)] = rgb[sector][i] + low;
    }
    return true;
}

void define_colour_builtins() {
    define_system_global(L"red", named_colour<255, 0, 0>);
    define_system_global(L"green", named_colour<0, 255, 0>);
    define_system_global(L"blue", named_colour<0, 0, 255>);
    define_system_global(L"white", named_colour<255, 255, 255>);
    define_system_global(L"black", named_colour<0, 0, 0>);
    define_system_global(L"gray", named_colour<128, 128, 128>);
    define_system_global(L"yellow", named_colour<255, 255, 0>);
    define_system_global(L"orange", named_colour<255, 128, 0>);
    define_system_global(L"brown", named_colour<128, 64, 0>);
}

}  // namespace mxs::detail
