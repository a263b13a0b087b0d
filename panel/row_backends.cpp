#include "panel/row_backends.h"

#include "backends/brightness.h"
#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "backends/volume_control.h"
#include "panel/accessible_model.h"
#include "panel/knob_position.h"
#include "panel/row_steps.h"

namespace {

// A read that gets none stores 0; a source that has gone takes the row with
// it, as a device that never opened leaves it.
void ReadBrightness(PanelState& state, IRowHost&) {
    IBrightness& source = TheBrightness();
    source.GetLevel(state.brightnessLevel);
    if (!source.Available()) SetRowAvailable(state, RowBrightness, 0);
}

void WriteBrightness(const PanelState& state, IRowHost&) { TheBrightness().SetLevel(state.brightnessLevel); }

int32_t BrightnessKnobLeft(const PanelState& state, int knobWidth) {
    return BrightnessKnobX(state.itemEnabled[BrightnessKnob], state.brightnessLevel, knobWidth);
}

uint32_t BrightnessAtLeft(const PanelState&, int32_t left, int knobWidth) {
    return BrightnessLevelAtLeft(left, knobWidth);
}

void ReadVolume(PanelState& state, IRowHost& host) { state.volumeValue = host.Volume().GetValue(); }

void WriteVolume(const PanelState& state, IRowHost& host) { host.Volume().SetValue(state.volumeValue); }

int32_t VolumeKnobLeft(const PanelState& state, int knobWidth) {
    return VolumeKnobX(state.itemEnabled[VolumeKnob], state.volumeValue, state.volumeMin, state.volumeMax, knobWidth);
}

uint32_t VolumeAtLeft(const PanelState& state, int32_t left, int knobWidth) {
    return VolumeValueAtLeft(left, state.volumeMin, state.volumeMax, knobWidth);
}

// A muted knob would move silently.
void UnmuteVolume(IRowHost& host) { host.Volume().Unmute(); }

// Screen readers speak sliders in percent, as the system's own sliders.
int32_t BrightnessValue(const PanelState& state) { return BrightnessPercent(state.brightnessLevel); }

bool PutBrightness(PanelState& state, IRowHost&, int32_t percent) {
    state.brightnessLevel = StepOfPercent(percent);  // the nearest level
    TheBrightness().SetLevel(state.brightnessLevel);
    return true;
}

int32_t VolumeValue(const PanelState& state) {
    return VolumePercent(state.volumeValue, state.volumeMin, state.volumeMax);
}

bool PutVolume(PanelState& state, IRowHost& host, int32_t percent) {
    if (state.volumeMax == state.volumeMin) return false;  // no steps to go to
    VolumeControl& volume = host.Volume();
    volume.Unmute();  // as the keys do
    state.volumeStep = StepOfPercent(percent);
    state.volumeValue = VolumeValueOfStep(state.volumeStep, state.volumeMin, state.volumeMax);
    volume.SetValue(state.volumeValue);
    return true;
}

}  // namespace

const SliderDefinition kBrightnessSlider = {&ReadBrightness, &WriteBrightness, &BrightnessKnobLeft, &BrightnessAtLeft,
                                            nullptr,         /* knob top */ 5, &BrightnessValue,    &PutBrightness};
const SliderDefinition kVolumeSlider = {&ReadVolume,   &WriteVolume,      &VolumeKnobLeft, &VolumeAtLeft,
                                        &UnmuteVolume, /* knob top */ 86, &VolumeValue,    &PutVolume};

void ProbeBrightness(PanelState& state) { SetRowAvailable(state, RowBrightness, OpenBrightness() ? 1 : 0); }

void ProbeDisplayService(PanelState& state) { SetRowAvailable(state, RowResolution, FindDisplayService() ? 1 : 0); }

void ReadCurrentResolution(PanelState& state) { state.resolutionMode = CurrentResolutionMode(); }

int ApplyResolution(const PanelState& state) { return SwitchResolution(state.resolutionMode); }

void RestoreLastResolution(PanelState& state, int32_t lastResolution) {
    uint32_t stored = static_cast<uint32_t>(lastResolution);
    if (!FindResolutionMode(stored) || stored == state.resolutionMode) return;
    state.resolutionMode = stored;
    ApplyResolution(state);
}

void ProbeColorEngine(PanelState& state) { SetRowAvailable(state, RowColorMode, ColorEngineRunning() ? 1 : 0); }

int ReadColorMode(PanelState& state) { return ReadStoredColorMode(&state.colorMode); }

int SendColorMode(PanelState& state) {
    ColorPost posted = PostColorMode(state.colorMode);
    if (posted == ColorPost::NoEngine) SetRowItemsEnabled(state, RowColorMode, 0);
    return posted == ColorPost::Posted ? 1 : 0;
}

void ProbePowerModes(PanelState& state) {
    PowerModesFound found = FindPowerModes();
    state.rowAvailable[RowPowerMode] = found.running ? 1 : 0;
    // Buttons one by one: the power source decides which modes are offered.
    const RowDefinition& row = *RowAt(RowPowerMode);
    for (uint32_t mode = 1; mode <= kXpPowerModeCount; ++mode)
        state.itemEnabled[ItemOfChoice(row, mode)] = found.offered[mode - 1];
}

int ReadPowerMode(PanelState& state) { return ReadCurrentPowerMode(&state.powerMode); }

void SendPowerMode(PanelState& state) { state.powerMode = PostPowerMode(state.powerMode); }
