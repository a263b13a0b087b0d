// The panel's fixed geometry and the hit test.
#pragma once
#include "panel/panel_state.h"

constexpr int SliderTrackLeft = 218;
constexpr int SliderTrackWidth = 523;
constexpr int SliderStripHeight = 73;

// The background's size, and so the window's; set once at start-up.
extern int panelWidth, panelHeight;

// Group sizes, read from the decoded skin images once at start-up.
extern int knobWidth, knobHeight;
extern int colorButtonWidth, colorButtonHeight;
extern int resolutionButtonWidth, resolutionButtonHeight;
extern int powerButtonWidth, powerButtonHeight;

struct SkinCatalogue;

// The layout half of loading the skin: group sizes from the images, item
// rectangles for XP or Vista, the colour row's flags from whether the colour
// engine runs.
void LayoutItems(PanelState& state, const SkinCatalogue& skin, int vistaMode, int colorEngineFound);

// The item under a client point, or -1. The first match in item order wins;
// items of hidden rows, and the four lower power items on Vista, are never found.
int HitTest(const PanelState& state, int vistaMode, int x, int y);
