// The four looks (SkinState) of a knob or button and their colours.
#pragma once

#include <array>

namespace skingen {

enum class Look { Normal = 0, Focused = 1, Highlighted = 2, Disabled = 3 };

constexpr std::array<Look, 4> kAllLooks = {Look::Normal, Look::Focused, Look::Highlighted, Look::Disabled};

struct Rgb {
    double r, g, b;  // 0..255
};

struct LookPalette {
    Rgb upperTop, upperBottom;  // glossy upper half of the face
    Rgb lowerTop, lowerBottom;  // darker lower half
    Rgb rim;                    // soft, mostly transparent outer rim
    Rgb caption;                // caption and glyph colour
    double captionAlpha;        // < 1 dims the caption (Disabled)
    Rgb shadow;                 // one-pixel text shadow below the caption
    double shadowAlpha;
};

const LookPalette& paletteFor(Look look);
const char* lookName(Look look);

}  // namespace skingen
