#include "backends/volume_out_master.h"

#include <cstdlib>
#include <cstring>

CVolumeOutMaster* activeMixer = nullptr;

namespace {

const char kMessageWindowClass[] = "Master Output Volume Msg Wnd Class";
const char kMessageWindowTitle[] = "Master Output Volume Msg Wnd";

// Fills the details record both reading and writing use.
void DescribeDetails(MIXERCONTROLDETAILS& details, uint32_t controlId, uint32_t channels, uint32_t items,
                     uint32_t* entries) {
    std::memset(&details, 0, sizeof details);
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    details.cChannels = channels;
    details.cMultipleItems = items;
    details.cbDetails = sizeof(uint32_t);
    details.paDetails = entries;
}

// The value SetLineSwitches writes to a control of this type (the line
// unmuted, every source selected); false for the types it leaves alone.
bool SwitchValue(uint32_t controlType, uint32_t* value) {
    switch (controlType) {
    case MIXERCONTROL_CONTROLTYPE_MUTE: *value = 0; return true;
    case MIXERCONTROL_CONTROLTYPE_SINGLESELECT:
    case MIXERCONTROL_CONTROLTYPE_MUX:
    case MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT:
    case MIXERCONTROL_CONTROLTYPE_MIXER: *value = 1; return true;
    default: return false;
    }
}

uint32_t* AllocateEntries(uint32_t count) {
    return count ? static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))) : nullptr;
}

}  // namespace

uint32_t MixerDetailEntryCount(uint32_t channels, uint32_t items, bool multiple) {
    if (channels == 0 || channels > kMaxMixerChannels) return 0;
    if (!multiple) return channels;
    if (items == 0 || items > kMaxMixerDetailEntries) return 0;
    uint64_t entries = static_cast<uint64_t>(channels) * items;
    return entries > kMaxMixerDetailEntries ? 0 : static_cast<uint32_t>(entries);
}

CVolumeOutMaster::CVolumeOutMaster() {
    mixerOpened = OpenMixer() ? 1 : 0;
    if (!mixerOpened) return;
    activeMixer = this;
    if (!FindSpeakersVolume()) {
        CloseMixer();
        activeMixer = nullptr;
    }
}

CVolumeOutMaster::~CVolumeOutMaster() {
    if (mixerOpened) CloseMixer();
    activeMixer = nullptr;
}

HMIXEROBJ CVolumeOutMaster::MixerObject() const { return reinterpret_cast<HMIXEROBJ>(mixerHandle); }

bool CVolumeOutMaster::OpenMixer() {
    if (mixerGetNumDevs() == 0) return false;

    // The default wave output is opened only to learn which mixer it uses.
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof format);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.nAvgBytesPerSec = 44100;
    format.nBlockAlign = 2;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    HWAVEOUT waveOut = nullptr;
    if (waveOutOpen(&waveOut, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    UINT id = 0;
    MMRESULT found = mixerGetID(reinterpret_cast<HMIXEROBJ>(waveOut), &id, MIXER_OBJECTF_HWAVEOUT);
    waveOutClose(waveOut);
    if (found != MMSYSERR_NOERROR) return false;
    mixerId = id;

    WNDCLASSEXA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MixerWindowProc;
    windowClass.lpszClassName = kMessageWindowClass;
    RegisterClassExA(&windowClass);
    messageWindow = CreateWindowExA(0, kMessageWindowClass, kMessageWindowTitle, WS_POPUP | WS_DISABLED, 0, 0, 0, 0,
                                    nullptr, nullptr, nullptr, nullptr);
    if (!messageWindow) return false;
    ShowWindow(messageWindow, SW_HIDE);

    HMIXER handle = nullptr;
    if (mixerOpen(&handle, mixerId, reinterpret_cast<DWORD_PTR>(messageWindow), 0, CALLBACK_WINDOW) ==
        MMSYSERR_NOERROR) {
        mixerHandle = handle;
        return true;
    }
    DestroyWindow(messageWindow);
    messageWindow = nullptr;
    return false;
}

bool CVolumeOutMaster::FindSpeakersVolume() {
    if (!mixerOpened) return false;

    MIXERLINEA line;
    std::memset(&line, 0, sizeof line);
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoA(MixerObject(), &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR) return false;

    MIXERCONTROLA control;
    std::memset(&control, 0, sizeof control);
    control.cbStruct = sizeof control;
    MIXERLINECONTROLSA query;
    std::memset(&query, 0, sizeof query);
    query.cbStruct = sizeof query;
    query.dwLineID = line.dwLineID;
    query.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    query.cControls = 1;
    query.cbmxctrl = sizeof control;
    query.pamxctrl = &control;
    if (mixerGetLineControlsA(MixerObject(), &query, MIXER_GETLINECONTROLSF_ONEBYTYPE) == MMSYSERR_NOERROR &&
        (control.fdwControl & MIXERCONTROL_CONTROLF_DISABLED) == 0)
        controlAvailable = 1;

    // The line alone keeps the mixer open; without a usable volume control
    // the row is unavailable, but the line's switches still work.
    lineId = line.dwLineID;
    volumeControlId = control.dwControlID;
    // A control flagged uniform acts on all channels as one: it is read and
    // written with a single channel whatever the line has.
    channelCount = (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.cChannels;
    minimum = control.Bounds.dwMinimum;
    maximum = control.Bounds.dwMaximum;
    lineReady = 1;
    return true;
}

void CVolumeOutMaster::CloseMixer() {
    mixerClose(mixerHandle);
    DestroyWindow(messageWindow);
    lineReady = 0;
    mixerOpened = 0;
}

bool CVolumeOutMaster::HasVolumeControl() { return controlAvailable != 0; }

void CVolumeOutMaster::EnableLine() { SetLineSwitches(); }

uint32_t CVolumeOutMaster::GetMin() { return controlAvailable ? minimum : kNoVolumeValue; }
uint32_t CVolumeOutMaster::GetMax() { return controlAvailable ? maximum : kNoVolumeValue; }

uint32_t CVolumeOutMaster::GetValue() {
    if (!controlAvailable) return kNoVolumeValue;
    uint32_t count = MixerDetailEntryCount(channelCount, 0, false);
    uint32_t* entries = AllocateEntries(count);
    if (!entries) return kNoVolumeValue;
    MIXERCONTROLDETAILS details;
    DescribeDetails(details, volumeControlId, channelCount, 0, entries);
    uint32_t value = mixerGetControlDetailsA(MixerObject(), &details, MIXER_GETCONTROLDETAILSF_VALUE) ==
                             MMSYSERR_NOERROR
                         ? entries[0]
                         : kNoVolumeValue;
    std::free(entries);
    return value;
}

void CVolumeOutMaster::SetValue(uint32_t value) {
    // Out-of-range values are ignored, not clamped.
    if (!controlAvailable || value < minimum || value > maximum) return;
    uint32_t count = MixerDetailEntryCount(channelCount, 0, false);
    uint32_t* entries = AllocateEntries(count);
    if (!entries) return;
    // Every channel alike: a balance other than centred is lost.
    for (uint32_t i = 0; i < count; ++i) entries[i] = value;
    MIXERCONTROLDETAILS details;
    DescribeDetails(details, volumeControlId, channelCount, 0, entries);
    mixerSetControlDetails(MixerObject(), &details, MIXER_SETCONTROLDETAILSF_VALUE);
    std::free(entries);
}

void CVolumeOutMaster::SetChangeCallback(VolumeChangeCallback function, uint32_t data) {
    changeCallback = function;
    callbackData = data;
}

void CVolumeOutMaster::SetLineSwitches() {
    if (!lineReady) return;
    MIXERLINEA line;
    std::memset(&line, 0, sizeof line);
    line.cbStruct = sizeof line;
    line.dwLineID = lineId;
    if (mixerGetLineInfoA(MixerObject(), &line, MIXER_GETLINEINFOF_LINEID) != MMSYSERR_NOERROR) return;
    uint32_t controlCount = line.cControls;
    if (controlCount == 0 || controlCount > kMaxMixerControls) return;

    MIXERCONTROLA* controls = static_cast<MIXERCONTROLA*>(std::calloc(controlCount, sizeof(MIXERCONTROLA)));
    if (!controls) return;
    for (uint32_t i = 0; i < controlCount; ++i) controls[i].cbStruct = sizeof(MIXERCONTROLA);
    MIXERLINECONTROLSA query;
    std::memset(&query, 0, sizeof query);
    query.cbStruct = sizeof query;
    query.dwLineID = lineId;
    query.cControls = controlCount;
    query.cbmxctrl = sizeof(MIXERCONTROLA);
    query.pamxctrl = controls;
    if (mixerGetLineControlsA(MixerObject(), &query, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR) {
        std::free(controls);
        return;
    }

    for (uint32_t i = 0; i < controlCount; ++i) {
        const MIXERCONTROLA& control = controls[i];
        uint32_t value;
        if (!SwitchValue(control.dwControlType, &value)) continue;
        uint32_t channels = (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.cChannels;
        bool multiple = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
        uint32_t items = multiple ? control.cMultipleItems : 0;
        // Counts come from the driver: a product that overflows or exceeds
        // any real mixer skips the control rather than size a buffer.
        uint32_t count = MixerDetailEntryCount(channels, items, multiple);
        uint32_t* entries = AllocateEntries(count);
        if (!entries) continue;
        for (uint32_t e = 0; e < count; ++e) entries[e] = value;
        MIXERCONTROLDETAILS details;
        DescribeDetails(details, control.dwControlID, channels, items, entries);
        mixerSetControlDetails(MixerObject(), &details, MIXER_SETCONTROLDETAILSF_VALUE);
        std::free(entries);
    }
    std::free(controls);
}

void CVolumeOutMaster::OnControlChange(uint32_t controlId) {
    if (controlId != volumeControlId) return;
    uint32_t value = GetValue();
    if (value != kNoVolumeValue && changeCallback) changeCallback(value, callbackData);
}

LRESULT CALLBACK MixerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MIXM_CONTROL_CHANGE && activeMixer) activeMixer->OnControlChange(static_cast<uint32_t>(lParam));
    return DefWindowProcA(window, message, wParam, lParam);
}
