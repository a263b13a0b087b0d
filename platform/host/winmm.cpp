// winmm stand-in: the default wave output (opened only to learn its mixer)
// and the mixer calls, answered from the simulated mixer model. Records are
// checked as the system checks them, and nothing is written past what the
// caller's record says it holds.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/host/desktop.h"
#include "platform/host/mixer_state.h"
#include "sim/world_seam.h"

namespace {

struct OpenMixer {
    size_t device;
    HWND callbackWindow;  // null without CALLBACK_WINDOW
};

std::recursive_mutex mixerMutex;
host::MixerSystem mixers;
std::map<HWAVEOUT, size_t> openWaveOuts;  // to the mixer behind each
std::map<HMIXER, OpenMixer> openMixers;
uintptr_t nextWaveHandle = 0x5000;
uintptr_t nextMixerHandle = 0x6000;

const sim::WorldPart mixerReset("mixer", [] { host::ResetMixers(); });

// What a mixer call's object is, by the object bits of its flags.
constexpr DWORD kObjectTypeMask = 0xF0000000u;

// The device a mixer object names, read as the call's flags say:
// MIXER_OBJECTF_MIXER (no object bits) a device number or an open mixer
// handle (the handle flag is optional), MIXER_OBJECTF_HMIXER an open mixer
// handle only, MIXER_OBJECTF_HWAVEOUT an open wave output, whose mixer it
// names. The other kinds of object (wave input, MIDI, auxiliary devices, and
// device numbers of those) have no mixer in this notebook.
MMRESULT DeviceOf(HMIXEROBJ object, DWORD flags, size_t* device) {
    DWORD kind = flags & kObjectTypeMask;
    if (kind == MIXER_OBJECTF_MIXER || kind == MIXER_OBJECTF_HMIXER) {
        auto it = openMixers.find(reinterpret_cast<HMIXER>(object));
        if (it != openMixers.end()) {
            *device = it->second.device;
            return MMSYSERR_NOERROR;
        }
        uintptr_t number = reinterpret_cast<uintptr_t>(object);
        if (kind == MIXER_OBJECTF_MIXER && number < mixers.devices.size()) {
            *device = number;
            return MMSYSERR_NOERROR;
        }
        return MMSYSERR_INVALHANDLE;
    }
    if (kind == MIXER_OBJECTF_HWAVEOUT) {
        auto it = openWaveOuts.find(reinterpret_cast<HWAVEOUT>(object));
        if (it == openWaveOuts.end()) return MMSYSERR_INVALHANDLE;
        if (it->second == SIZE_MAX) return MMSYSERR_NODRIVER;  // no mixer behind this output
        *device = it->second;
        return MMSYSERR_NOERROR;
    }
    if (kind & MIXER_OBJECTF_HANDLE) return MMSYSERR_INVALHANDLE;  // no such handles are open here
    return MMSYSERR_NODRIVER;
}

// A single-select list (a MUX or single-select control) has exactly one item
// selected in each channel.
bool IsSingleSelect(uint32_t type) {
    return type == MIXERCONTROL_CONTROLTYPE_SINGLESELECT || type == MIXERCONTROL_CONTROLTYPE_MUX;
}

uint32_t Reported(int64_t claimed, size_t actual) {
    return claimed >= 0 ? static_cast<uint32_t>(claimed) : static_cast<uint32_t>(actual);
}

void CopyName(CHAR* to, size_t size, const std::string& from) {
    std::memset(to, 0, size);
    std::memcpy(to, from.data(), std::min(size - 1, from.size()));
}

void FillLine(const host::MixerLineModel& line, size_t device, MIXERLINEA* record) {
    DWORD size = record->cbStruct;
    std::memset(record, 0, sizeof *record);
    record->cbStruct = size;
    record->dwDestination = line.destination;
    record->dwLineID = line.id;
    record->fdwLine = 1;  // MIXERLINE_LINEF_ACTIVE
    record->dwComponentType = line.componentType;
    record->cChannels = Reported(line.reportedChannels, line.channels);
    record->cControls = Reported(line.reportedControls, line.controls.size());
    CopyName(record->szShortName, sizeof record->szShortName, line.name);
    CopyName(record->szName, sizeof record->szName, line.name);
    record->Target.dwDeviceID = static_cast<DWORD>(device);
}

void FillControl(const host::MixerControlModel& control, MIXERCONTROLA* record) {
    std::memset(record, 0, sizeof *record);
    record->cbStruct = sizeof *record;
    record->dwControlID = control.id;
    record->dwControlType = control.type;
    record->fdwControl = control.flags;
    record->cMultipleItems = Reported(control.reportedItems, control.items);
    CopyName(record->szShortName, sizeof record->szShortName, control.name);
    CopyName(record->szName, sizeof record->szName, control.name);
    record->Bounds.dwMinimum = control.minimum;
    record->Bounds.dwMaximum = control.maximum;
    record->Metrics.cSteps = control.steps;
}

void Notify(uint32_t controlId) {
    for (auto& entry : openMixers) {
        if (!entry.second.callbackWindow) continue;
        sim::Trace("mixer.notify", "control=" + std::to_string(controlId));
        host::PostToProgram(entry.second.callbackWindow, MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(entry.first),
                            static_cast<LPARAM>(controlId));
    }
}

std::string ValuesText(const uint32_t* values, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// Checks a details record against the control; on success gives the
// entries the caller's buffer holds and the channels it addresses.
MMRESULT CheckDetails(HMIXEROBJ object, DWORD flags, const MIXERCONTROLDETAILS* details, host::MixerLineModel** line,
                      host::MixerControlModel** control) {
    size_t device;
    MMRESULT named = DeviceOf(object, flags, &device);
    if (named != MMSYSERR_NOERROR) return named;
    if (!details || details->cbStruct < sizeof(MIXERCONTROLDETAILS) || !details->paDetails) return MMSYSERR_INVALPARAM;
    // Control identifiers belong to their device: another mixer's is unknown.
    *control = nullptr;
    for (host::MixerLineModel& candidate : mixers.devices[device].lines)
        for (host::MixerControlModel& owned : candidate.controls)
            if (owned.id == details->dwControlID) {
                *line = &candidate;
                *control = &owned;
            }
    if (!*control) return MIXERR_INVALCONTROL;
    if (details->cbDetails != sizeof(uint32_t)) return MMSYSERR_INVALPARAM;
    uint32_t channels = ((*control)->flags & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : (*line)->channels;
    if (details->cChannels != 1 && details->cChannels != channels) return MMSYSERR_INVALPARAM;
    bool multiple = ((*control)->flags & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
    if (multiple ? details->cMultipleItems != (*control)->items : details->cMultipleItems != 0)
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

}  // namespace

namespace host {

MixerSystem& Mixers() { return mixers; }

void ResetMixers() {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    mixers = MixerSystem();
    openWaveOuts.clear();
    openMixers.clear();
}

MixerLineModel& AddLine(MixerDeviceModel& device, uint32_t componentType, uint32_t channels, const std::string& name) {
    MixerLineModel line;
    line.destination = static_cast<uint32_t>(device.lines.size());
    line.id = 0xFFFF0000u + line.destination;
    line.componentType = componentType;
    line.channels = channels;
    line.name = name;
    device.lines.push_back(line);
    return device.lines.back();
}

MixerControlModel& AddControl(MixerLineModel& line, uint32_t type, uint32_t flags, uint32_t minimum, uint32_t maximum,
                              uint32_t items, uint32_t value) {
    MixerControlModel control;
    control.id = mixers.nextControlId++;
    control.type = type;
    control.flags = flags;
    control.minimum = minimum;
    control.maximum = maximum;
    control.steps = maximum > minimum ? std::min<uint32_t>(maximum - minimum, 0xFFFF) : 0;
    control.items = (flags & MIXERCONTROL_CONTROLF_MULTIPLE) ? items : 0;
    line.controls.push_back(control);
    MixerControlModel& added = line.controls.back();
    added.values.assign(EntriesOf(line, added), value);
    if (IsSingleSelect(type) && added.items > 0) {
        // A single-select list always has one item chosen: the first.
        for (size_t i = 0; i < added.values.size(); ++i) added.values[i] = i % added.items == 0 ? 1 : 0;
    }
    return added;
}

size_t EntriesOf(const MixerLineModel& line, const MixerControlModel& control) {
    size_t channels = (control.flags & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.channels;
    return channels * std::max<size_t>(control.items, 1);
}

MixerControlModel* FindMixerControl(uint32_t controlId, MixerLineModel** lineFound) {
    for (MixerDeviceModel& device : mixers.devices)
        for (MixerLineModel& line : device.lines)
            for (MixerControlModel& control : line.controls)
                if (control.id == controlId) {
                    if (lineFound) *lineFound = &line;
                    return &control;
                }
    return nullptr;
}

MixerLineModel* FindMixerLine(uint32_t componentType) {
    int index = mixers.waveMapperMixer;
    if (index < 0 || static_cast<size_t>(index) >= mixers.devices.size()) return nullptr;
    for (MixerLineModel& line : mixers.devices[static_cast<size_t>(index)].lines)
        if (line.componentType == componentType) return &line;
    return nullptr;
}

void ChangeMixerControl(uint32_t controlId, uint32_t value) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    MixerControlModel* control = FindMixerControl(controlId);
    if (!control) return;
    std::fill(control->values.begin(), control->values.end(), value);
    sim::Trace("mixer.change", "control=" + std::to_string(controlId) + " value=" + std::to_string(value));
    Notify(controlId);
}

int OpenMixerHandles() {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    return static_cast<int>(openMixers.size());
}

}  // namespace host

static UINT CountMixers() {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    return static_cast<UINT>(mixers.devices.size());
}

MMRESULT waveOutOpen(LPHWAVEOUT waveOut, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR, DWORD_PTR, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    if (!waveOut || !format) return MMSYSERR_INVALPARAM;
    bool mapped = mixers.waveMapperMixer >= 0 && static_cast<size_t>(mixers.waveMapperMixer) < mixers.devices.size();
    MMRESULT result = MMSYSERR_NOERROR;
    if (deviceId != WAVE_MAPPER && deviceId >= mixers.devices.size())
        result = MMSYSERR_BADDEVICEID;
    else if (mixers.waveOutOpenFails || mixers.devices.empty())
        result = MMSYSERR_NODRIVER;
    else if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels == 0 || format->nBlockAlign == 0)
        result = WAVERR_BADFORMAT;
    sim::Trace("waveout.open", "device=" + sim::Hex(deviceId) + " channels=" + std::to_string(format->nChannels) +
                                   " rate=" + std::to_string(format->nSamplesPerSec) +
                                   " bits=" + std::to_string(format->wBitsPerSample) + " flags=" + sim::Hex(flags) +
                                   " result=" + std::to_string(result));
    if (result != MMSYSERR_NOERROR) return result;
    HWAVEOUT handle = reinterpret_cast<HWAVEOUT>(nextWaveHandle += 4);
    openWaveOuts[handle] = mapped ? static_cast<size_t>(mixers.waveMapperMixer) : SIZE_MAX;
    *waveOut = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT waveOut) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    if (!openWaveOuts.erase(waveOut)) return MMSYSERR_INVALHANDLE;
    sim::Trace("waveout.close");
    return MMSYSERR_NOERROR;
}

static MMRESULT MixerIdOf(HMIXEROBJ object, UINT* mixerId, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    if (!mixerId) return MMSYSERR_INVALPARAM;
    if (flags & ~kObjectTypeMask) return MMSYSERR_INVALFLAG;
    size_t device;
    MMRESULT result = DeviceOf(object, flags, &device);
    if (result != MMSYSERR_NOERROR) return result;
    *mixerId = static_cast<UINT>(device);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(LPHMIXER mixer, UINT mixerId, DWORD_PTR callback, DWORD_PTR, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    MMRESULT result = MMSYSERR_NOERROR;
    // The object bits say what mixerId is: a device number without them.
    size_t device = mixerId;
    if (!mixer)
        result = MMSYSERR_INVALPARAM;
    else if (flags & kObjectTypeMask)
        result = DeviceOf(reinterpret_cast<HMIXEROBJ>(static_cast<uintptr_t>(mixerId)), flags, &device);
    else if (mixerId >= mixers.devices.size())
        result = MMSYSERR_BADDEVICEID;
    if (result == MMSYSERR_NOERROR && (flags & CALLBACK_WINDOW) &&
        !host::Desktop::Get().Find(reinterpret_cast<HWND>(callback)))
        result = MMSYSERR_INVALPARAM;
    if (result == MMSYSERR_NOERROR && mixers.mixerOpenFails) result = MMSYSERR_ALLOCATED;
    sim::Trace("mixer.open",
               "id=" + std::to_string(mixerId) + " flags=" + sim::Hex(flags) + " result=" + std::to_string(result));
    if (result != MMSYSERR_NOERROR) return result;
    HMIXER handle = reinterpret_cast<HMIXER>(nextMixerHandle += 4);
    openMixers[handle] = OpenMixer{device, (flags & CALLBACK_WINDOW) ? reinterpret_cast<HWND>(callback) : nullptr};
    *mixer = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    if (!openMixers.erase(mixer)) return MMSYSERR_INVALHANDLE;
    sim::Trace("mixer.close");
    return MMSYSERR_NOERROR;
}

static MMRESULT LineInfo(HMIXEROBJ object, LPMIXERLINEA record, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    size_t device;
    MMRESULT named = DeviceOf(object, flags, &device);
    if (named != MMSYSERR_NOERROR) return named;
    if (!record || record->cbStruct < sizeof(MIXERLINEA)) return MMSYSERR_INVALPARAM;
    DWORD query = flags & MIXER_GETLINEINFOF_QUERYMASK;
    for (const host::MixerLineModel& line : mixers.devices[device].lines) {
        bool match = (query == MIXER_GETLINEINFOF_COMPONENTTYPE && line.componentType == record->dwComponentType) ||
                     (query == MIXER_GETLINEINFOF_LINEID && line.id == record->dwLineID) ||
                     (query == MIXER_GETLINEINFOF_DESTINATION && line.destination == record->dwDestination);
        if (!match) continue;
        FillLine(line, device, record);
        return MMSYSERR_NOERROR;
    }
    return query > MIXER_GETLINEINFOF_COMPONENTTYPE ? MMSYSERR_INVALFLAG : MIXERR_INVALLINE;
}

static MMRESULT LineControls(HMIXEROBJ object, LPMIXERLINECONTROLSA query, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    size_t device;
    MMRESULT named = DeviceOf(object, flags, &device);
    if (named != MMSYSERR_NOERROR) return named;
    if (!query || query->cbStruct < sizeof(MIXERLINECONTROLSA) || !query->pamxctrl ||
        query->cbmxctrl < sizeof(MIXERCONTROLA))
        return MMSYSERR_INVALPARAM;
    const host::MixerLineModel* line = nullptr;
    for (const host::MixerLineModel& candidate : mixers.devices[device].lines)
        if (candidate.id == query->dwLineID) line = &candidate;
    DWORD kind = flags & MIXER_GETLINECONTROLSF_QUERYMASK;
    if (kind == MIXER_GETLINECONTROLSF_ONEBYTYPE) {
        if (!line) return MIXERR_INVALLINE;
        for (const host::MixerControlModel& control : line->controls)
            if (control.type == query->dwControlType) {
                FillControl(control, query->pamxctrl);
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    if (kind == MIXER_GETLINECONTROLSF_ALL) {
        if (!line) return MIXERR_INVALLINE;
        // Fills as many records as the caller's array holds, never more.
        size_t count = std::min<size_t>(query->cControls, line->controls.size());
        if (query->cControls == 0) return MMSYSERR_INVALPARAM;
        uint8_t* at = reinterpret_cast<uint8_t*>(query->pamxctrl);
        for (size_t i = 0; i < count; ++i)
            FillControl(line->controls[i], reinterpret_cast<MIXERCONTROLA*>(at + i * query->cbmxctrl));
        return MMSYSERR_NOERROR;
    }
    return MMSYSERR_INVALFLAG;
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ object, LPMIXERCONTROLDETAILS details, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    host::MixerLineModel* line = nullptr;
    host::MixerControlModel* control = nullptr;
    MMRESULT result = CheckDetails(object, flags, details, &line, &control);
    if (result != MMSYSERR_NOERROR) return result;
    if ((flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) != MIXER_GETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    size_t perChannel = std::max<size_t>(control->items, 1);
    uint32_t* out = static_cast<uint32_t*>(details->paDetails);
    for (size_t i = 0; i < details->cChannels * perChannel; ++i) out[i] = control->values[i];
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ object, LPMIXERCONTROLDETAILS details, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixerMutex);
    host::MixerLineModel* line = nullptr;
    host::MixerControlModel* control = nullptr;
    MMRESULT result = CheckDetails(object, flags, details, &line, &control);
    size_t given = result == MMSYSERR_NOERROR ? details->cChannels * std::max<size_t>(control->items, 1) : 0;
    const uint32_t* in = given ? static_cast<const uint32_t*>(details->paDetails) : nullptr;
    if (result == MMSYSERR_NOERROR && (flags & MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE)
        result = MMSYSERR_INVALFLAG;
    const char* refused = "";
    if (result == MMSYSERR_NOERROR && IsSingleSelect(control->type) && control->items > 0) {
        // Exactly one item selected in each channel given, or the set is refused.
        for (size_t channel = 0; channel < details->cChannels && result == MMSYSERR_NOERROR; ++channel) {
            size_t selected = 0;
            for (size_t item = 0; item < control->items; ++item)
                if (in[channel * control->items + item]) ++selected;
            if (selected != 1) result = MMSYSERR_INVALPARAM, refused = " refused=selection";
        }
    }
    if (result == MMSYSERR_NOERROR && control->type == MIXERCONTROL_CONTROLTYPE_VOLUME)
        for (size_t i = 0; i < given; ++i)
            if (in[i] < control->minimum || in[i] > control->maximum)
                result = MMSYSERR_INVALPARAM, refused = " refused=range";
    sim::Trace("mixer.set", "control=" + std::to_string(details ? details->dwControlID : 0) +
                                " channels=" + std::to_string(details ? details->cChannels : 0) +
                                " items=" + std::to_string(details ? details->cMultipleItems : 0) +
                                // Values out of the control's range are shown with the refusal.
                                " values=" + ValuesText(in, given) + " result=" + std::to_string(result) + refused);
    if (result != MMSYSERR_NOERROR) return result;
    size_t perChannel = std::max<size_t>(control->items, 1);
    if (details->cChannels == 1) {
        // One channel given: every channel takes it.
        for (size_t i = 0; i < control->values.size(); ++i) control->values[i] = in[i % perChannel];
    } else {
        for (size_t i = 0; i < given; ++i) control->values[i] = in[i];
    }
    Notify(control->id);
    return MMSYSERR_NOERROR;
}

// The mixer's start-up questions, in the trace with their answers.
UINT mixerGetNumDevs() {
    UINT count = CountMixers();
    sim::Trace("mixer.count", "count=" + std::to_string(count));
    return count;
}

MMRESULT mixerGetID(HMIXEROBJ object, UINT* mixerId, DWORD flags) {
    MMRESULT result = MixerIdOf(object, mixerId, flags);
    sim::Trace("mixer.id", "flags=" + sim::Hex(flags) + " result=" + std::to_string(result) +
                               (result == MMSYSERR_NOERROR ? " id=" + std::to_string(*mixerId) : ""));
    return result;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ object, LPMIXERLINEA record, DWORD flags) {
    MMRESULT result = LineInfo(object, record, flags);
    std::string found;
    if (result == MMSYSERR_NOERROR)
        found = " line=" + sim::Hex(record->dwLineID) + " component=" + sim::Hex(record->dwComponentType) +
                " channels=" + std::to_string(record->cChannels) + " controls=" + std::to_string(record->cControls);
    sim::Trace("mixer.line", "flags=" + sim::Hex(flags) + " result=" + std::to_string(result) + found);
    return result;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ object, LPMIXERLINECONTROLSA query, DWORD flags) {
    MMRESULT result = LineControls(object, query, flags);
    std::string asked;
    if (query && query->cbStruct >= sizeof(MIXERLINECONTROLSA))
        asked = " line=" + sim::Hex(query->dwLineID) +
                ((flags & MIXER_GETLINECONTROLSF_QUERYMASK) == MIXER_GETLINECONTROLSF_ONEBYTYPE
                     ? " type=" + sim::Hex(query->dwControlType, 8)
                     : " count=" + std::to_string(query->cControls));
    sim::Trace("mixer.controls", "flags=" + sim::Hex(flags) + asked + " result=" + std::to_string(result));
    return result;
}
