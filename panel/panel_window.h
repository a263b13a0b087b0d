// The panel's window as the panel layer knows it: the dialog, the state
// record every part reads by field name, and the host the rows' operations
// reach. Painting is defined here (panel/painting.cpp); input builds on it
// (input/panel_input.h) and the shell's panel class on that. What painting
// needs of a layer above it asks through the one pure member below.
#pragma once
#include <cstdint>

#include "backends/volume_control.h"
#include "panel/dpi_scale.h"
#include "panel/panel_state.h"
#include "panel/row_table.h"
#include "platform/framework/framework.h"

class CPanelWindow : public CDialog, public PanelState, public IRowHost {
public:
    CPanelWindow(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    VolumeControl volume;
    VolumeControl& Volume() override { return volume; }

    // The DPI of the monitor the panel is on. The record is in 96-DPI units;
    // units x dpi / 96 are the screen's pixels (panel/dpi_scale.h).
    int dpi = kPanelDpi;

    void OnPaint();
    LRESULT OnEraseBkgnd(WPARAM dc, LPARAM);
    // The knob of a slider row placed from its back-end, and only its strip
    // drawn; nothing for a row that is no slider.
    void RedrawSlider(uint32_t row);
    // The whole client area invalidated without erasing.
    void RequestFullRepaint() override;

    // After every paint and strip redraw: the focus, states and values that
    // changed since the last look go to a screen reader (the shell's).
    virtual void NoteAccessibleChanges() const = 0;
};
