// Verbs and values of the display, the registry, the sibling programs (colour
// engine, power manager, OSD), the power source and the power scheme.
#include <cstring>

#include "platform/host/kernel_state.h"
#include "sim/display.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "sim/trace.h"
#include "sim/world.h"
#include "tools/sim/scenario.h"

namespace {

// display WIDTH HEIGHT [BPP [HZ]] | display refuse CODE | display accept | display unreadable
std::string CheckDisplay(const ScenarioLine& line) {
    // Tells the forms apart by word count, with the verb included in n: two words for accept and
    // unreadable, three for refuse CODE, and three to five for a mode.
    int64_t value;
    size_t n = line.words.size();
    if (n == 2 && (line.words[1] == "accept" || line.words[1] == "unreadable")) return "";
    // The code may be any number, zero and negatives too, since it is a result and not a size.
    // This must come before the mode test, which would refuse the word "refuse" as a number.
    if (n == 3 && line.words[1] == "refuse") return ParseInt(line.words[2], &value) ? "" : "a result code";
    if (n < 3 || n > 5) return "a mode, refuse CODE, accept or unreadable";
    // Every part of a mode must be above zero, so a depth or rate that is to stay as it is has to
    // be left out rather than written as 0.
    for (size_t i = 1; i < n; ++i)
        if (!ParseInt(line.words[i], &value) || value <= 0) return "positive numbers, not '" + line.words[i] + "'";
    return "";
}

std::string RunDisplay(ScenarioRun&, const ScenarioLine& line) {
    // The refusal, the readability and the mode are separate states. For example, accept clears a
    // refusal but does not make an unreadable display readable again; only a mode line does that.
    sim::DisplayWorld& display = sim::TheDisplay();
    const std::string& word = line.words[1];
    if (word == "accept") {
        display.refusal = 0;
    } else if (word == "refuse") {
        display.refusal = static_cast<long>(IntAt(line, 2));
    } else if (word == "unreadable") {
        display.readable = false;
    } else {
        size_t n = line.words.size();
        // Parts left out keep their present values. After a 32-bit mode at 60 Hz, "display 1024
        // 768 16" has n = 4, so the depth becomes 16 and the rate stays at 60.
        sim::SetDisplayMode(static_cast<int>(IntAt(line, 1)), static_cast<int>(IntAt(line, 2)),
                            n > 3 ? static_cast<int>(IntAt(line, 3)) : display.bitsPerPixel,
                            n > 4 ? static_cast<int>(IntAt(line, 4)) : display.refreshRate);
        display.readable = true;
    }
    return "";
}

// Appends to bytes without clearing it, so callers pass an empty vector. On a false return the
// pairs read before the bad one are still in it.
bool HexBytes(const std::string& text, std::vector<uint8_t>* bytes) {
    if (text == "-") return true;  // no bytes at all
    // Two digits make one byte, so an odd count cannot be split. It also ensures that each substr
    // below gets a full pair.
    if (text.size() % 2) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        int64_t value;
        // Each pair gets the prefix "0x" so that ParseInt reads it as hexadecimal: "2035" yields
        // the bytes 0x20 and 0x35 in that order.
        if (!ParseInt("0x" + text.substr(i, 2), &value)) return false;
        bytes->push_back(static_cast<uint8_t>(value));
    }
    return true;
}

// registry HIVE KEY | registry HIVE KEY VALUE dword N|text STRING|bytes HEX [TYPE]|delete
std::string CheckRegistry(const ScenarioLine& line) {
    // Counts the verb as well, so a key alone is n = 3, a delete is 5, a dword or text is 6, and
    // bytes are 6 or 7 depending on whether a type follows.
    size_t n = line.words.size();
    if (n < 3) return "a hive and a key";
    if (line.words[1] != "HKCU" && line.words[1] != "HKLM") return "HKCU or HKLM";
    if (n == 3) return "";
    // Delete is the only kind without data and must be settled before the next test, which refuses
    // anything shorter than six words.
    if (n == 5 && line.words[4] == "delete") return "";
    if (n < 6) return "a value name, then dword N, text STRING, bytes HEX or delete";
    const std::string& kind = line.words[4];
    int64_t number;
    std::vector<uint8_t> bytes;
    // Kind and count are tested together, so a known kind with surplus words, or delete followed
    // by data, falls through to the final message.
    if (kind == "dword" && n == 6) return ParseInt(line.words[5], &number) ? "" : "a number";
    if (kind == "text" && n == 6) return "";
    if (kind == "bytes" && (n == 6 || n == 7)) {
        // Decodes only to see whether the text is valid; the bytes are dropped, and RunRegistry
        // decodes them again for storing.
        if (!HexBytes(line.words[5], &bytes)) return "hex bytes such as 2035780a (or - for none)";
        return n == 7 && !ParseInt(line.words[6], &number) ? "a type number" : "";
    }
    return "dword N, text STRING, bytes HEX [TYPE] or delete";
}

std::string RunRegistry(ScenarioRun&, const ScenarioLine& line) {
    sim::Registry& registry = sim::TheRegistry();
    const std::string& hive = line.words[1];
    const std::string& key = line.words[2];
    size_t n = line.words.size();
    // Creates the key without any value, so a scenario can tell an empty key from one that holds
    // something. The words for name and kind do not exist in this form and must not be read.
    if (n == 3) {
        registry.CreateKey(hive, key);
        return "";
    }
    const std::string& name = line.words[3];
    const std::string& kind = line.words[4];
    if (kind == "delete") {
        registry.DeleteValue(hive, key, name);
    } else if (kind == "dword") {
        registry.SetDword(hive, key, name, static_cast<uint32_t>(IntAt(line, 5)));
    } else if (kind == "text") {
        registry.SetString(hive, key, name, line.words[5]);
    } else {
        // Reached only for bytes, as CheckRegistry admits no other kind. The result of HexBytes
        // can be ignored for the same reason.
        std::vector<uint8_t> bytes;
        HexBytes(line.words[5], &bytes);
        // The type is free to differ from what the bytes look like, so a scenario can store, say,
        // four bytes under any type number. The bytes are moved, as the local vector is not needed
        // afterwards.
        registry.SetValue(hive, key, name, n == 7 ? static_cast<uint32_t>(IntAt(line, 6)) : 3 /* REG_BINARY */,
                          std::move(bytes));
    }
    return "";
}

std::string CheckScheme(const ScenarioLine& line) {
    GUID guid;
    if (line.words.size() != 2) return "wrong number of words";
    const std::string& word = line.words[1];
    // The three words are compared first, and only another word is tried as a GUID. The parse goes
    // into a scratch GUID, which leaves the active scheme alone during the check.
    if (word == "fail" || word == "nofunction" || word == "nolibrary" || sim::ParseGuid(word, &guid)) return "";
    return "a scheme GUID, fail, nofunction or nolibrary";
}

std::string RunScheme(ScenarioRun&, const ScenarioLine& line) {
    // The answer and the active scheme are kept apart. The three failing answers do not touch
    // activeScheme, so world.schemeMode goes on showing the scheme set before.
    sim::PowerWorld& power = sim::ThePower();
    const std::string& word = line.words[1];
    if (word == "fail") {
        power.answer = sim::SchemeAnswer::CallFails;
    } else if (word == "nofunction") {
        power.answer = sim::SchemeAnswer::NoFunction;
    } else if (word == "nolibrary") {
        power.answer = sim::SchemeAnswer::NoLibrary;
    } else {
        // Needed along with the GUID: after an earlier "scheme fail" the answer would otherwise
        // stay a failure although a scheme had been given.
        power.answer = sim::SchemeAnswer::Scheme;
        sim::ParseGuid(word, &power.activeScheme);
    }
    return "";
}

const VerbRegistration verbs[] = {
    VerbRegistration({"display", VerbKind::World,
                      "display WIDTH HEIGHT [BPP [HZ]] | display refuse CODE|accept|unreadable", CheckDisplay,
                      RunDisplay, true}),
    VerbRegistration({"displayservice", VerbKind::World, "displayservice present|absent|failing",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"present", "absent", "failing"});
                      },
                      [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                          const std::string& word = line.words[1];
                          sim::TheDisplay().service = word == "present"   ? sim::DisplayServiceState::Present
                                                      : word == "failing" ? sim::DisplayServiceState::Failing
                                                                          : sim::DisplayServiceState::Absent;
                          return "";
                      },
                      true}),
    VerbRegistration({"registry", VerbKind::World,
                      "registry HKCU|HKLM KEY [VALUE dword N | text STRING | bytes HEX [TYPE] | delete]", CheckRegistry,
                      RunRegistry, true}),
    VerbRegistration({"powermanager", VerbKind::World, "powermanager running|absent",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"running", "absent"});
                      },
                      [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                          sim::TheSiblings().powerManagerRunning = line.words[1] == "running";
                          return "";
                      },
                      true}),
    VerbRegistration({"osd", VerbKind::World, "osd new|old|absent",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"new", "old", "absent"});
                      },
                      [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                          const std::string& word = line.words[1];
                          sim::TheSiblings().osd = word == "new"   ? sim::OsdKind::New
                                                   : word == "old" ? sim::OsdKind::Old
                                                                   : sim::OsdKind::Absent;
                          return "";
                      },
                      true}),
    VerbRegistration({"power-source", VerbKind::World, "power-source ac|battery|unknown",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"ac", "battery", "unknown"});
                      },
                      [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                          const std::string& word = line.words[1];
                          sim::ThePower().acLineStatus = word == "ac" ? 1 : word == "battery" ? 0 : 255;
                          return "";
                      },
                      true}),
    VerbRegistration(
        {"scheme", VerbKind::World, "scheme GUID|fail|nofunction|nolibrary", CheckScheme, RunScheme, true}),
};

// `set WHAT ...`: an outside change registered as the verb "set WHAT" (the
// brightness and audio areas have theirs), or a world line declared settable.
const Verb* SettableVerb(const ScenarioLine& line, ScenarioLine* shifted) {
    // Finds the verb behind a `set` line and fills *shifted with the line that verb expects; on
    // null, *shifted must not be used. The check and the run of `set` both call it, so they agree
    // on the verb.
    if (line.words.size() < 2) return nullptr;
    // An outside change comes first and gets the line unshortened. "set brightness 5" finds the
    // verb "set brightness", whose check expects three words with "set" as the first.
    if (const Verb* change = FindVerb("set " + line.words[1])) {
        *shifted = line;
        return change;
    }
    const Verb* world = FindVerb(line.words[1]);
    // Event verbs are refused here, so "set start" is no valid line, and neither is "set set ...",
    // which keeps `set` from calling itself.
    if (!world || world->kind != VerbKind::World || !world->settable) return nullptr;
    *shifted = line;
    // Drops "set" so the world verb sees its usual form: "set display 1024 768" becomes the words
    // "display 1024 768". Only the words are shortened; the text of the line stays whole.
    shifted->words.erase(shifted->words.begin());
    return world;
}

// Verbs are looked up when a line is handled and not when this object is built, so the order in
// which the verbs are registered does not matter.
const VerbRegistration set({"set", VerbKind::Event,
                            "set LINE (a world line marked 'also with set', while the program runs)",
                            [](const ScenarioLine& line) -> std::string {
                                ScenarioLine shifted;
                                const Verb* verb = SettableVerb(line, &shifted);
                                if (!verb) return "set, then a world line that can change while the program runs";
                                // Passes the shortened line to the found verb's own check, so a
                                // world line obeys the same rules with `set` as without it.
                                return verb->check(shifted);
                            },
                            [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                ScenarioLine shifted;
                                const Verb* verb = SettableVerb(line, &shifted);
                                // The change first, then what follows from it.
                                sim::Trace("world.set", line.text.substr(line.text.find("set") + 4));
                                // If the verb reports an error, the sibling windows are not
                                // brought up to date and the program is not run, though the trace
                                // already holds the attempted change.
                                std::string error = verb->run(run, shifted);
                                if (!error.empty()) return error;
                                // Must follow the change, since it works from the state the verb
                                // has just set, and must precede the run below, so that the
                                // program meets the siblings as they are now.
                                sim::SyncSiblingWindows();
                                // What the program was told of the change (a display change) runs now.
                                if (run.process.Started() && !run.process.Ended()) run.process.RunUntilIdle();
                                return "";
                            }});

Observable Value(const char* name, std::function<bool(int64_t*)> read) {
    // Adapts a reader without an index to the form Observable needs. The index is ignored, and
    // read is captured by value because the lambda outlives this call.
    return Observable{name, [read](int, int64_t* value) { return read(value); }};
}

// Gives the wParam of the newest command. With no commands yet it returns false, so the value is
// unreadable instead of looking like a command of 0.
bool Last(const std::vector<sim::SiblingCommand>& commands, int64_t* value) {
    if (commands.empty()) return false;
    *value = commands.back().wParam;
    return true;
}

const ObservableRegistration observables[] = {
    ObservableRegistration(
        Value("world.displayWidth", [](int64_t* v) { return *v = sim::TheWorld().screenWidth, true; })),
    ObservableRegistration(
        Value("world.displayHeight", [](int64_t* v) { return *v = sim::TheWorld().screenHeight, true; })),
    ObservableRegistration(
        Value("world.displayBpp", [](int64_t* v) { return *v = sim::TheDisplay().bitsPerPixel, true; })),
    ObservableRegistration(
        Value("world.displayHz", [](int64_t* v) { return *v = sim::TheDisplay().refreshRate, true; })),
    ObservableRegistration(
        Value("world.displayChanges", [](int64_t* v) { return *v = sim::TheDisplay().changeRequests, true; })),
    ObservableRegistration(
        Value("world.serviceRecords",
              [](int64_t* v) { return *v = static_cast<int64_t>(sim::TheDisplay().serviceRecords.size()), true; })),
    ObservableRegistration(
        Value("world.serviceObjects", [](int64_t* v) { return *v = sim::TheDisplay().liveServiceObjects, true; })),
    ObservableRegistration(Value("world.lastDispMode",
                                 [](int64_t* v) {
                                     // -1 when nothing is stored; the stored 4 bytes otherwise.
                                     const sim::RegistryValue* value =
                                         sim::TheRegistry().GetValue("HKCU", "Software\\Brivanta", "LastDispMode");
                                     if (!value || value->data.size() != 4) return *v = -1, true;
                                     int32_t stored;
                                     std::memcpy(&stored, value->data.data(), 4);
                                     return *v = stored, true;
                                 })),
    ObservableRegistration(
        Value("world.colorCommands",
              [](int64_t* v) { return *v = static_cast<int64_t>(sim::TheSiblings().colorCommands.size()), true; })),
    ObservableRegistration(
        Value("world.powerCommands",
              [](int64_t* v) { return *v = static_cast<int64_t>(sim::TheSiblings().powerCommands.size()), true; })),
    ObservableRegistration(
        Value("world.osdCommands",
              [](int64_t* v) { return *v = static_cast<int64_t>(sim::TheSiblings().osdCommands.size()), true; })),
    ObservableRegistration(
        Value("world.lastColorCommand", [](int64_t* v) { return Last(sim::TheSiblings().colorCommands, v); })),
    ObservableRegistration(
        Value("world.lastPowerCommand", [](int64_t* v) { return Last(sim::TheSiblings().powerCommands, v); })),
    ObservableRegistration(
        Value("world.lastOsdCommand", [](int64_t* v) { return Last(sim::TheSiblings().osdCommands, v); })),
    ObservableRegistration(Value("world.lastOsdControl",
                                 [](int64_t* v) {
                                     // 1 when the OSD was told its control 108, 0 when lParam was 0.
                                     const auto& commands = sim::TheSiblings().osdCommands;
                                     if (commands.empty()) return false;
                                     uintptr_t control = reinterpret_cast<uintptr_t>(sim::OsdControlWindow());
                                     uintptr_t lParam = commands.back().lParam;
                                     *v = lParam == 0 ? 0 : (control && lParam == control ? 1 : -1);
                                     return true;
                                 })),
    ObservableRegistration(Value("world.schemeMode",
                                 [](int64_t* v) {
                                     // The power manager's mode (1..4) of the active scheme; 0 for another.
                                     *v = 0;
                                     for (int mode = 1; mode <= 4; ++mode)
                                         if (sim::ThePower().activeScheme == sim::PowerManagerScheme(mode)) *v = mode;
                                     return true;
                                 })),
    ObservableRegistration(
        Value("world.schemeQueries", [](int64_t* v) { return *v = sim::ThePower().schemeQueries, true; })),
    ObservableRegistration(
        Value("world.localBlocks", [](int64_t* v) { return *v = host::LiveLocalAllocations(), true; })),
};

}  // namespace
