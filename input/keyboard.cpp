// The panel worked from the keyboard: Up and Down move the focus between
// rows, Left and Right change the focused row, Enter dismisses the panel.
#include "backends/color_engine_link.h"
#include "backends/hotkey_acpi_device.h"
#include "backends/system_version.h"
#include "input/button_rows.h"
#include "input/navigation.h"
#include "shell/quellpad_dlg.h"

namespace {
bool IsNavigationKey(WPARAM key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
    }
}
}  // namespace

// The dialog's own key handling is never applied: it would move a focus
// between controls the panel does not have, and Enter would end the dialog.
BOOL CQuellpadDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        RestartAutoHide();  // any key counts as input, auto-repeats included
        if (IsNavigationKey(msg->wParam)) {
            HandleNavigationKey(static_cast<UINT>(msg->wParam));
            return TRUE;
        }
        if (msg->wParam == VK_RETURN) {
            OnPanelControl(0, 0);
            return TRUE;
        }
        return FALSE;
    }
    if (msg->message == WM_KEYUP && IsNavigationKey(msg->wParam)) return TRUE;
    return FALSE;
}

void CQuellpadDlg::HandleNavigationKey(UINT key) {
    Walk walk;
    switch (key) {
    case VK_PRIOR:
    case VK_UP:
    case VK_NEXT:
    case VK_DOWN:
        // A choice still waiting is applied before its row loses the focus.
        CommitPendingChoice();
        focusRow = NextFocusRow(*this, focusRow, (key == VK_PRIOR || key == VK_UP) ? Walk::Back : Walk::On);
        RequestFullRepaint();
        return;
    case VK_LEFT: walk = Walk::Back; break;
    case VK_RIGHT: walk = Walk::On; break;
    default: return;
    }
    // A row that is not drawn is never stepped.
    if (!RowShown(*this, focusRow)) return;

    switch (focusRow) {
    case RowBrightness: {
        if (!itemEnabled[BrightnessKnob]) return;
        hotkeyAcpiDevice.GetBrightness(kMethodGPLV, brightnessLevel);
        uint32_t result;
        if (walk == Walk::Back && brightnessLevel != 0) {
            --brightnessLevel;
            hotkeyAcpiDevice.SetBrightness(kMethodSPLV, brightnessLevel, result);
        } else if (walk == Walk::On && brightnessLevel < 15) {
            ++brightnessLevel;
            hotkeyAcpiDevice.SetBrightness(kMethodSPLV, brightnessLevel, result);
        }
        RequestFullRepaint();
        return;
    }
    case RowVolume: {
        if (!itemEnabled[VolumeKnob]) return;
        // An empty range has no steps to go to.
        if (volumeMax != volumeMin) {
            volume.Unmute();
            volumeValue = volume.GetValue();
            volumeStep = VolumeStepOf(volumeValue, volumeMin, volumeMax);
            if (walk == Walk::Back) {
                // Written also from step 0: that puts the volume at exactly its minimum.
                if (volumeStep > 0) --volumeStep;
                volumeValue = VolumeValueOfStep(volumeStep, volumeMin, volumeMax);
                volume.SetValue(volumeValue);
            } else if (volumeStep < 15) {
                ++volumeStep;
                volumeValue = VolumeValueOfStep(volumeStep, volumeMin, volumeMax);
                volume.SetValue(volumeValue);
            }
        }
        RequestFullRepaint();
        return;
    }
    case RowColorMode: {
        if (!itemEnabled[ColorNormal]) return;
        ReadColorMode(*this);
        const ButtonRow& row = *ButtonRowOf(RowColorMode, vistaMode);
        // The engine's presets are all offered: no button is skipped.
        uint32_t candidate = StepChoice(BeginCandidate(colorMode), static_cast<uint32_t>(row.choices), walk);
        ProposeChoice(candidate, static_cast<UINT>(row.itemOffset), colorMode);
        return;
    }
    case RowResolution:
    case RowPowerMode: {
        const ButtonRow& row = *ButtonRowOf(static_cast<int>(focusRow), vistaMode);
        uint32_t& current = CurrentChoice(*this, row);
        uint32_t candidate =
            StepCandidate(*this, BeginCandidate(current), static_cast<uint32_t>(row.choices), row.itemOffset, walk);
        ProposeChoice(candidate, static_cast<UINT>(row.itemOffset), current);
        return;
    }
    default: return;
    }
}
