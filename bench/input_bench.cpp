// What one step of the user's hands costs: a knob-drag move, a key press
// in a button row and a wheel notch on a slider, each beside its floor. The program is started by the
// painting benchmarks' main().
#include <benchmark/benchmark.h>

#include "bench/measure.h"
#include "panel/layout.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"

namespace {

using bench::MeasureAgainstFloor;

// One move of a grabbed brightness knob: the level for the new place written
// to the driver and the slider strip redrawn. The pointer swings between two
// places, so every move writes a new level.
void KnobDragMove(benchmark::State& state) {
    CQuellpadDlg& dialog = *theDialog;
    dialog.activeItem = BrightnessKnob;
    dialog.grabDx = 40;
    int move = 0;
    MeasureAgainstFloor(state, static_cast<size_t>(SliderTrackWidth) * SliderStripHeight * 4, [&] {
        POINT point{(move++ & 1) ? 300 : 600, 40};
        dialog.OnMouseMove(MK_LBUTTON, point);
    });
    dialog.activeItem = NoItem;
}
BENCHMARK(KnobDragMove)->Unit(benchmark::kMicrosecond);

// Right and Left in turn in the resolution row: the candidate moved, the
// commit armed or dropped, and the full repaint that follows.
void ButtonRowKey(benchmark::State& state) {
    CQuellpadDlg& dialog = *theDialog;
    dialog.focusRow = RowResolution;
    int press = 0;
    MeasureAgainstFloor(state, static_cast<size_t>(panelWidth) * panelHeight * 4, [&] {
        dialog.HandleNavigationKey((press++ & 1) ? VK_LEFT : VK_RIGHT);
        dialog.OnPaint();
    });
    dialog.CommitPendingChoice();
}
BENCHMARK(ButtonRowKey)->Unit(benchmark::kMicrosecond);

// One notch of the wheel over the brightness row's label, away and towards in
// turn: the row found under the pointer, the level written to the driver and
// the full repaint that follows.
void WheelNotchOnSlider(benchmark::State& state) {
    CQuellpadDlg& dialog = *theDialog;
    int32_t shown = dialog.panelShown;
    dialog.panelShown = 1;  // the wheel turns the shown panel only
    dialog.focusRow = RowBrightness;
    RECT window;
    GetWindowRect(dialog.m_hWnd, &window);
    LPARAM at = MAKELPARAM(window.left + 40, window.top + 30);
    int notch = 0;
    MeasureAgainstFloor(state, static_cast<size_t>(panelWidth) * panelHeight * 4, [&] {
        dialog.OnMouseWheel(MAKEWPARAM(0, (notch++ & 1) ? -WHEEL_DELTA : WHEEL_DELTA), at);
        dialog.OnPaint();
    });
    dialog.panelShown = shown;
}
BENCHMARK(WheelNotchOnSlider)->Unit(benchmark::kMicrosecond);

}  // namespace
