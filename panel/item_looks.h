// Which of its four skin looks an item is drawn in. Pure: decided from the
// state record alone.
#pragma once
#include "panel/panel_state.h"
#include "panel/skin_catalogue.h"

// The look of any item (knob or button) in a full paint.
SkinState ItemImageState(const PanelState& state, int item);

// The look of a knob when only its slider strip is redrawn: a grabbed knob
// shows Highlighted even while another row has the keyboard focus.
SkinState SliderRedrawState(const PanelState& state, int knob);
