// What a screen reader costs the panel once it has asked for the panel's
// object: a full paint and a key press in a button row, each then also
// comparing the panel with what the last events told (the same operations
// without a reader are FullPaint and ButtonRowKey). The object is given up
// at the end, so the other benchmarks run without a reader whatever order
// they run in.
#include <benchmark/benchmark.h>

#include "bench/measure.h"
#include "panel/layout.h"
#include "shell/accessible_panel.h"
#include "shell/quellpad_dlg.h"

namespace {

using bench::MeasureAgainstFloor;

const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// As a screen reader's first request does: the panel makes its object.
void AskForTheObject() {
    LRESULT answer =
        SendMessageA(theDialog->m_hWnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    IAccessible* object = nullptr;
    if (answer > 0 && SUCCEEDED(ObjectFromLresult(answer, kIidAccessible, 0, reinterpret_cast<void**>(&object))))
        object->Release();
}

void FullPaintWithScreenReader(benchmark::State& state) {
    AskForTheObject();
    MeasureAgainstFloor(state, static_cast<size_t>(panelWidth) * panelHeight * 4, [] { theDialog->OnPaint(); });
    ReleaseAccessiblePanel();
}
BENCHMARK(FullPaintWithScreenReader)->Unit(benchmark::kMicrosecond);

// Right and Left in turn in the resolution row, each with its paint: the
// candidate's focus event every time.
void ButtonRowKeyWithScreenReader(benchmark::State& state) {
    AskForTheObject();
    CQuellpadDlg& dialog = *theDialog;
    dialog.focusRow = RowResolution;
    int press = 0;
    MeasureAgainstFloor(state, static_cast<size_t>(panelWidth) * panelHeight * 4, [&] {
        dialog.HandleNavigationKey((press++ & 1) ? VK_LEFT : VK_RIGHT);
        dialog.OnPaint();
    });
    dialog.CommitPendingChoice();
    ReleaseAccessiblePanel();
}
BENCHMARK(ButtonRowKeyWithScreenReader)->Unit(benchmark::kMicrosecond);

}  // namespace
