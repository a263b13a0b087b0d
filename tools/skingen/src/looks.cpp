#include "looks.h"

namespace skingen {

namespace {

// Colours of the four looks: the upper face of each look
// lies in the stated range, the lower face is darker.
const LookPalette kNormal = {
    {168, 179, 188}, {121, 136, 148},  // upper: light grey to mid grey
    {50, 63, 76},    {74, 89, 102},    // lower: dark slate, slight glow at the bottom
    {205, 216, 226},                   // rim
    {255, 255, 255}, 1.0,
    {10, 20, 30},    0.7,
};

const LookPalette kFocused = {
    {104, 176, 255},
    {66, 150, 255},
    {1, 58, 129},
    {14, 86, 172},
    {96, 176, 255},
    {255, 255, 255},
    1.0,
    {0, 24, 70},
    0.6,
};

const LookPalette kHighlighted = {
    {150, 214, 255},
    {119, 198, 255},
    {71, 174, 255},
    {98, 190, 255},
    {170, 224, 255},
    {255, 255, 255},
    1.0,
    {0, 70, 150},
    0.75,
};

const LookPalette kDisabled = {
    {94, 115, 131},  {70, 93, 110}, {24, 50, 69}, {46, 71, 90}, {120, 140, 156},
    {150, 166, 180}, 0.85,          {0, 10, 20},  0.35,
};

}  // namespace

const LookPalette& paletteFor(Look look) {
    switch (look) {
    case Look::Normal: return kNormal;
    case Look::Focused: return kFocused;
    case Look::Highlighted: return kHighlighted;
    case Look::Disabled: return kDisabled;
    }
    return kNormal;
}

const char* lookName(Look look) {
    switch (look) {
    case Look::Normal: return "Normal";
    case Look::Focused: return "Focused";
    case Look::Highlighted: return "Highlighted";
    case Look::Disabled: return "Disabled";
    }
    return "?";
}

}  // namespace skingen
