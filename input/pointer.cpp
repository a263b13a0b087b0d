// The panel worked with a finger, a pen or a mouse: knobs are dragged, a
// press on a track steps its slider, a button applies on release over it,
// and a press on empty space drags the whole panel.
#include "backends/system_version.h"
#include "input/panel_input.h"
#include "input/pointer_geometry.h"
#include "panel/layout.h"
#include "panel/row_steps.h"
#include "panel/row_table.h"

int captionDragging = 0;

namespace {
// Steps the slider of every track zone under the point whose slider is live;
// false when the point lies in no zone.
bool StepTrackZones(PanelState& state, IRowHost& host, int x, int y) {
    bool inZone = false;
    for (int zone = 0; zone < kTrackZoneCount; ++zone) {
        if (!TrackZoneHolds(state, zone, knobWidth, knobHeight, x, y)) continue;
        inZone = true;
        const TrackZone& track = kTrackZones[zone];
        // A disabled slider's track only absorbs the press.
        if (!RowItemsEnabled(state, *RowAt(static_cast<uint32_t>(track.row)))) continue;
        // The slider takes the focus and steps as its arrow key steps it.
        state.focusRow = static_cast<uint32_t>(track.row);
        StepRow(state, host, state.focusRow, track.key == VK_LEFT ? -1 : +1);
    }
    return inZone;
}
}  // namespace

void CPanelInput::OnLButtonDown(UINT, POINT pixels) {
    POINT point = ToPanelUnits(pixels);
    DisarmAutoHide();  // held down is not idle
    activeItem = HitTest(*this, vistaMode, point.x, point.y);
    if (activeItem == NoItem) {
        if (!StepTrackZones(*this, *this, point.x, point.y)) {
            // Empty space works as a title bar.
            PostMessageA(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pixels.x, pixels.y));
            captionDragging = 1;
        }
    } else {
        int item = activeItem;
        grabDx = point.x - itemX[item];
        if (itemEnabled[item]) {
            focusRow = static_cast<uint32_t>(RowOfItem(item));
            const SliderDefinition* slider = RowAt(focusRow)->slider;
            if (slider && slider->press) slider->press(*this);  // the knob's own first step
            SetCapture(m_hWnd);
        } else {
            activeItem = NoItem;
        }
        RequestFullRepaint();
    }
    Default();
}

void CPanelInput::OnMouseMove(UINT, POINT pixels) {
    POINT point = ToPanelUnits(pixels);
    if (IsKnob(activeItem)) {
        // The knob follows the pointer; its setting goes to the back-end at once.
        const RowDefinition& row = *RowAt(static_cast<uint32_t>(RowOfItem(activeItem)));
        int32_t left = DraggedKnobLeft(point.x, grabDx, *row.groupWidth);
        itemX[activeItem] = left;
        this->*row.setting = row.slider->settingAtLeft(*this, left, *row.groupWidth);
        row.slider->write(*this, *this);
        RedrawSlider(row.row);
    } else if (activeItem != NoItem) {
        RequestFullRepaint();  // a pressed button, or the keyboard's highlight
    }
    Default();
}

void CPanelInput::OnLButtonUp(UINT, POINT pixels) {
    POINT point = ToPanelUnits(pixels);
    int item = activeItem;
    if (commitPending) {
        // The pointer took over: a keyboard choice still waiting is dropped.
        KillTimer(m_hWnd, TIMER_COMMIT);
        commitPending = 0;
    }
    DisarmAutoHide();
    activeItem = NoItem;
    if (item != NoItem) {
        // Only a release over the button pressed chooses it.
        if (HitTest(*this, vistaMode, point.x, point.y) == item)
            ApplyChoice(static_cast<uint32_t>(RowOfItem(item)), item);
        RequestFullRepaint();
    }
    ReleaseCapture();
    ArmAutoHide();
    Default();
}

// The second press of a quick double click: only a track steps again.
void CPanelInput::OnLButtonDblClk(UINT, POINT pixels) {
    POINT point = ToPanelUnits(pixels);
    StepTrackZones(*this, *this, point.x, point.y);
}
