// The brightness device and the audio of the notebook: world lines, changes
// made outside the program, and the world's own values.
#include <cstdlib>

#include "sim/acpi_device.h"
#include "sim/audio_endpoints.h"
#include "sim/volume_world.h"
#include "sim/world.h"
#include "tools/sim/scenario.h"

namespace {

// Parses the whole word as a number from 0.0 to 1.0 and writes *scalar only on success, so
// EndpointOptions can try a word here and still treat it as something else if this returns false.
bool ParseScalar(const std::string& word, float* scalar) {
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // The end pointer catches both a word with no number at its start and one with text left over,
    // such as "0.5x". The range test is written as a negated "inside" so that NaN, for which each
    // comparison is false, is refused too.
    if (end == word.c_str() || *end || !(value >= 0.0 && value <= 1.0)) return false;
    *scalar = static_cast<float>(value);
    return true;
}

// ---- acpi ----

std::string CheckAcpi(const ScenarioLine& line) {
    int64_t level;
    if (line.words.size() != 2) return "wrong number of words";
    if (line.words[1] == "absent" || line.words[1] == "fail") return "";
    // The check order matters: the two words are accepted first, so what reaches ParseInt must be
    // a level. For example "15" passes, while "16" and "-1" get the message.
    if (!ParseInt(line.words[1], &level) || level < 0 || level > 15) return "absent, fail or a level 0..15";
    return "";
}

// The run half indexes words[1] without testing the count, so it counts on CheckAcpi having
// accepted the line.
const VerbRegistration acpi({"acpi", VerbKind::World, "acpi absent|fail|LEVEL (0..15)", CheckAcpi,
                             [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                 sim::AcpiDevice& device = sim::TheAcpiDevice();
                                 // Both flags are set from the one word on each line, so a later
                                 // acpi line fully replaces the earlier state: "acpi 7" after
                                 // "acpi fail" clears failing and makes the device present.
                                 device.present = line.words[1] != "absent";
                                 device.failing = line.words[1] == "fail";
                                 // An absent or failing device keeps its former level, because
                                 // those words carry no number to read.
                                 if (device.present && !device.failing)
                                     device.level = static_cast<uint32_t>(IntAt(line, 1));
                                 return "";
                             }});

const VerbRegistration wow64({"wow64", VerbKind::World, "wow64 on|off|missing",
                              [](const ScenarioLine& line) -> std::string {
                                  if (line.words.size() != 2) return "wrong number of words";
                                  const std::string& w = line.words[1];
                                  return w == "on" || w == "off" || w == "missing" ? "" : "on, off or missing";
                              },
                              [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                  sim::AcpiDevice& device = sim::TheAcpiDevice();
                                  // The two flags are independent in the device but tied here:
                                  // "missing" clears the export and also leaves wow64 false, while
                                  // "off" keeps the export and clears only wow64.
                                  device.isWow64ProcessExported = line.words[1] != "missing";
                                  device.wow64 = line.words[1] == "on";
                                  return "";
                              }});

// ---- mixer ----

struct ControlType {
    const char* name;
    uint32_t type;
};
// Searched from the top by ControlTypeOf. Scenario lines can still use a type without an entry
// here by giving its number.
const ControlType kControlTypes[] = {
    {"mute", MIXERCONTROL_CONTROLTYPE_MUTE},
    {"volume", MIXERCONTROL_CONTROLTYPE_VOLUME},
    {"singleselect", MIXERCONTROL_CONTROLTYPE_SINGLESELECT},
    {"mux", MIXERCONTROL_CONTROLTYPE_MUX},
    {"multipleselect", MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT},
    {"mixer", MIXERCONTROL_CONTROLTYPE_MIXER},
};

// Names are tried before numbers, and *type is written only when true is returned. CheckMixer uses
// this to validate the word, and RunMixer repeats the same call to get the value.
bool ControlTypeOf(const std::string& word, uint32_t* type) {
    for (const ControlType& known : kControlTypes)
        if (word == known.name) {
            *type = known.type;
            return true;
        }
    int64_t number;
    // The number is parsed in 64 bits so that the whole unsigned 32-bit range fits and anything
    // beyond it is refused before the cast could cut it down.
    if (!ParseInt(word, &number) || number < 0 || number > 0xFFFFFFFFLL) return false;
    *type = static_cast<uint32_t>(number);
    return true;
}

// Options after the fixed words: flags, and NAME VALUE pairs.
struct MixerOptions {
    // A -1 means the option was not given. It cannot clash with a given number, since
    // ParseMixerOptions refuses negatives and the 64-bit fields hold 0xFFFFFFFF as a positive
    // value. Channels and items have real defaults instead.
    int64_t value = -1, channels = 2, items = 0, reportChannels = -1, reportControls = -1, reportItems = -1;
    bool disabled = false, novolume = false, uniform = false;
};

std::string ParseMixerOptions(const ScenarioLine& line, size_t from, MixerOptions* options) {
    for (size_t i = from; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        if (w == "disabled") {
            options->disabled = true;
            continue;
        }
        if (w == "novolume") {
            options->novolume = true;
            continue;
        }
        if (w == "uniform") {
            options->uniform = true;
            continue;
        }
        int64_t* slot = w == "value"            ? &options->value
                        : w == "channels"       ? &options->channels
                        : w == "items"          ? &options->items
                        : w == "reportchannels" ? &options->reportChannels
                        : w == "reportcontrols" ? &options->reportControls
                        : w == "reportitems"    ? &options->reportItems
                                                : nullptr;
        if (!slot) return "an option, not '" + w + "'";
        if (i + 1 >= line.words.size() || !ParseInt(line.words[i + 1], slot) || *slot < 0 || *slot > 0xFFFFFFFFLL)
            return "a number after " + w;
        ++i;
    }
    if (options->channels == 0 || options->channels > 64) return "a channel count 1..64 (reportchannels lies)";
    if (options->items > 256) return "an item count 0..256 (reportitems lies)";
    return "";
}

// Checks one line by itself, without looking at the mixers built so far. Whether a control has a
// Speakers line to join is therefore found out only in RunMixer.
std::string CheckMixer(const ScenarioLine& line) {
    if (line.words.size() < 2) return "wrong number of words";
    const std::string& what = line.words[1];
    MixerOptions options;
    int64_t number;
    if (what == "none" || what == "headphones") return ExpectWords(line, 2);
    if (what == "fail") {
        if (line.words.size() != 3) return "wrong number of words";
        const std::string& w = line.words[2];
        return w == "waveout" || w == "nomixer" || w == "open" ? "" : "waveout, nomixer or open";
    }
    if (what == "speakers") {
        // The same scratch number is used for both words, as only their being numbers matters
        // here; RunMixer reads them again. The options start at index 4, behind the verb,
        // "speakers", MIN and MAX.
        if (line.words.size() < 4 || !ParseInt(line.words[2], &number) || !ParseInt(line.words[3], &number))
            return "MIN MAX";
        return ParseMixerOptions(line, 4, &options);
    }
    if (what == "control") {
        uint32_t type;
        if (line.words.size() < 3 || !ControlTypeOf(line.words[2], &type)) return "a control type";
        return ParseMixerOptions(line, 3, &options);
    }
    return "none, speakers, headphones, control or fail";
}

std::string RunMixer(ScenarioRun&, const ScenarioLine& line) {
    host::MixerSystem& mixers = host::Mixers();
    const std::string& what = line.words[1];
    MixerOptions options;
    if (what == "none") {
        host::ResetMixers();
        return "";
    }
    if (what == "headphones") {
        if (mixers.devices.empty()) mixers.devices.emplace_back();
        host::AddLine(mixers.devices[0], MIXERLINE_COMPONENTTYPE_DST_HEADPHONES, 2, "Headphones");
        return "";
    }
    if (what == "fail") {
        const std::string& w = line.words[2];
        if (w == "waveout") mixers.waveOutOpenFails = true;
        if (w == "nomixer") mixers.waveMapperMixer = -1;
        if (w == "open") mixers.mixerOpenFails = true;
        return "";
    }
    if (what == "speakers") {
        ParseMixerOptions(line, 4, &options);
        uint32_t minimum = static_cast<uint32_t>(IntAt(line, 2)), maximum = static_cast<uint32_t>(IntAt(line, 3));
        uint32_t value = options.value >= 0 ? static_cast<uint32_t>(options.value) : minimum;
        host::MixerLineModel& speakers = sim::AddSpeakersMixer(
            minimum, maximum, value, static_cast<uint32_t>(options.channels), options.disabled, !options.novolume);
        speakers.reportedChannels = options.reportChannels;
        speakers.reportedControls = options.reportControls;
        return "";
    }
    // control: added to the Speakers line
    host::MixerLineModel* speakers = host::FindMixerLine(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    if (!speakers) return "a 'mixer speakers' line before its controls";
    ParseMixerOptions(line, 3, &options);
    uint32_t type = 0;
    ControlTypeOf(line.words[2], &type);
    uint32_t flags = (options.uniform ? MIXERCONTROL_CONTROLF_UNIFORM : 0) |
                     (options.items ? MIXERCONTROL_CONTROLF_MULTIPLE : 0) |
                     (options.disabled ? MIXERCONTROL_CONTROLF_DISABLED : 0);
    bool isVolume = type == MIXERCONTROL_CONTROLTYPE_VOLUME;
    host::MixerControlModel& control = host::AddControl(*speakers, type, flags, 0, isVolume ? 65535 : 1,
                                                        static_cast<uint32_t>(options.items),
                                                        options.value >= 0 ? static_cast<uint32_t>(options.value) : 0);
    control.reportedItems = options.reportItems;
    return "";
}

const VerbRegistration mixer(
    {"mixer", VerbKind::World,
     "mixer none | speakers MIN MAX [value V] [channels N] [disabled] [novolume] [reportchannels N] "
     "[reportcontrols N] | control mute|mux|singleselect|multipleselect|mixer|volume|TYPE [uniform] [items N] "
     "[value V] [disabled] [reportitems N] | headphones | fail waveout|nomixer|open",
     CheckMixer, RunMixer});

// ---- endpoint ----

bool FormFactorOf(const std::string& word, uint32_t* formFactor) {
    if (word == "speakers")
        *formFactor = sim::kFormFactorSpeakers;
    else if (word == "lineout")
        *formFactor = sim::kFormFactorLineLevel;
    else if (word == "headphones")
        *formFactor = sim::kFormFactorHeadphones;
    else {
        int64_t number;
        if (!ParseInt(word, &number) || number < 0 || number > 0xFFFFFFFFLL) return false;
        *formFactor = static_cast<uint32_t>(number);
    }
    return true;
}

std::string EndpointOptions(const ScenarioLine& line, sim::AudioEndpoint* endpoint) {
    for (size_t i = 2; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        if (w == "muted")
            endpoint->muted = true;
        else if (w == "noproperty")
            endpoint->propertyReadFails = true;
        else if (w == "noactivate")
            endpoint->activationFails = true;
        else if (i == 2 && ParseScalar(w, &endpoint->scalar))
            continue;
        else
            return "a scalar 0.0..1.0 or muted, noproperty, noactivate, not '" + w + "'";
    }
    return "";
}

const VerbRegistration endpoint({"endpoint", VerbKind::World,
                                 "endpoint speakers|headphones|lineout|FORMFACTOR [SCALAR] [muted] [noproperty] "
                                 "[noactivate] (repeatable, in enumeration order)",
                                 [](const ScenarioLine& line) -> std::string {
                                     uint32_t formFactor;
                                     sim::AudioEndpoint scratch;
                                     if (line.words.size() < 2 || !FormFactorOf(line.words[1], &formFactor))
                                         return "a form factor";
                                     return EndpointOptions(line, &scratch);
                                 },
                                 [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                     sim::AudioEndpoint added;
                                     FormFactorOf(line.words[1], &added.formFactor);
                                     EndpointOptions(line, &added);
                                     // Appending is what makes the order of the scenario lines the
                                     // enumeration order; earlier endpoints stay untouched.
                                     sim::TheAudioEndpoints().endpoints.push_back(added);
                                     return "";
                                 }});

// ---- outside changes ----

Verb OutsideChange(const char* name, const char* usage) {
    return Verb{name, VerbKind::Event, usage,
                [](const ScenarioLine& line) -> std::string {
                    int64_t value;
                    if (line.words.size() != 3) return "wrong number of words";
                    const std::string& what = line.words[1];
                    if (what == "mute") return line.words[2] == "on" || line.words[2] == "off" ? "" : "on or off";
                    if (what != "brightness" && what != "volume") return "brightness, volume or mute";
                    if (!ParseInt(line.words[2], &value) || value < 0 || value > 0xFFFFFFFFLL) return "a value";
                    return "";
                },
                [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                    const std::string& what = line.words[1];
                    if (what == "brightness")
                        sim::SetBrightnessFromOutside(static_cast<uint32_t>(IntAt(line, 2)));
                    else if (what == "volume")
                        sim::SetVolumeFromOutside(static_cast<uint32_t>(IntAt(line, 2)));
                    else
                        sim::SetMuteFromOutside(line.words[2] == "on");
                    // The program takes in what it was told before the next line.
                    if (run.process.Started() && !run.process.Ended()) run.process.RunUntilIdle();
                    return "";
                }};
}

// Reached through `set`: changes made outside the program while it runs.
const VerbRegistration setBrightness(OutsideChange("set brightness", "set brightness LEVEL"));
// The name holds a blank because SettableVerb looks up "set " plus the second word of the line as
// a single verb name.
const VerbRegistration setVolume(OutsideChange("set volume", "set volume VALUE"));
const VerbRegistration setMute(OutsideChange("set mute", "set mute on|off"));

// ---- the world's own values ----

const ObservableRegistration observables[] = {
    ObservableRegistration(Observable{"world.brightness",
                                      [](int, int64_t* value) {
                                          // An absent device has no brightness, so the value is
                                          // unreadable rather than 0. A failing device still
                                          // reports its level, which lets a scenario see that a
                                          // refused change left it alone.
                                          if (!sim::TheAcpiDevice().present) return false;
                                          *value = sim::TheAcpiDevice().level;
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"world.volume", [](int, int64_t* value) { return sim::WorldVolume(value); }}),
    ObservableRegistration(Observable{"world.mute", [](int, int64_t* value) { return sim::WorldMute(value); }}),
};

}  // namespace
