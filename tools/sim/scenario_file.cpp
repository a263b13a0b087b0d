#include "tools/sim/scenario_file.h"

#include "protocol/panel_messages.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

bool ParseInt(const std::string& word, int64_t* value) {
    if (word.empty()) return false;
    const char* text = word.c_str();
    char* end = nullptr;
    bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    unsigned long long magnitude;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        magnitude = std::strtoull(digits + 2, &end, 16);
    else
        magnitude = std::strtoull(digits, &end, 10);
    if (!end || *end || end == digits ||
        (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') && end == digits + 2))
        return false;
    *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ScenarioKeyCode(const std::string& word, UINT* code, bool* alt) {
    static const struct {
        const char* name;
        UINT code;
    } names[] = {{"up", VK_UP},        {"down", VK_DOWN},     {"left", VK_LEFT}, {"right", VK_RIGHT},
                 {"pageup", VK_PRIOR}, {"pagedown", VK_NEXT}, {"home", VK_HOME}, {"end", VK_END},
                 {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB},   {"space", VK_SPACE}};
    std::string lower = word;  // names in any letter case
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string altPrefix = "alt+";
    bool withAlt = lower.compare(0, altPrefix.size(), altPrefix) == 0;
    if (withAlt) lower.erase(0, altPrefix.size());
    if (alt) *alt = withAlt;
    for (const auto& name : names)
        if (lower == name.name) {
            *code = name.code;
            return true;
        }
    for (UINT f = 1; f <= 12; ++f)
        if (lower == "f" + std::to_string(f)) {
            *code = 0x70 + f - 1;  // VK_F1 ...
            return true;
        }
    int64_t number;
    if (!ParseInt(lower, &number) || number < 0 || number > 255) return false;
    *code = static_cast<UINT>(number);
    return true;
}

bool ScenarioMessageNumber(const std::string& word, int64_t* value) {
    static const struct {
        const char* name;
        int64_t number;
    } names[] = {{"UM_PANEL_CONTROL", UM_PANEL_CONTROL},
                 {"UM_PANEL_QUIT", UM_PANEL_QUIT},
                 {"WM_POWERBROADCAST", WM_POWERBROADCAST},
                 {"WM_WTSSESSION_CHANGE", WM_WTSSESSION_CHANGE},
                 {"WM_TIMER", WM_TIMER},
                 {"WM_PAINT", WM_PAINT},
                 {"WM_CLOSE", WM_CLOSE},
                 {"WM_COMMAND", WM_COMMAND}};
    for (const auto& name : names)
        if (word == name.name) {
            *value = name.number;
            return true;
        }
    return ParseInt(word, value);
}

std::vector<std::string> ScenarioWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

bool ReadScenarioFile(const std::string& path, ScenarioFile* file) {
    std::ifstream in(path);
    if (!in) return false;
    *file = ScenarioFile();
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        ScenarioLine line{number, text, ScenarioWords(text)};
        if (line.words.empty()) continue;
        if (file->lines.empty() && !file->portable && line.words.size() == 1 && line.words[0] == "portable") {
            file->portable = true;
            continue;
        }
        file->lines.push_back(line);
    }
    return true;
}

namespace {

// What the Wine runner plays: the world lines it makes true in a prefix of
// its own, the events it sends as real input or posted messages, and the
// values Windows shows of the program. Time is real there: `wait` waits,
// and values of time are compared with the runner's tolerance.
const char* const kPortableVerbs[] = {
    "os",   "editor", "powermanager", "osd", "registry", "displayservice", "start",           "toggle",
    "post", "quit",   "wait",         "key", "click",    "expect",         "expect-sequence",
};

const char* const kPortableValues[] = {
    "window.visible",
    "window.alpha",
    "window.topmost",
    "window.x",
    "window.y",
    "world.foreground",
    "world.focus",
    "world.editorForeground",
    "world.editorFocus",
    "world.editorKeys",
    "exit",
    "post.refused",
    "world.powerCommands",
    "world.lastPowerCommand",
    "world.osdCommands",
    "world.lastOsdCommand",
    "world.displayWidth",
    "world.displayHeight",
    "world.lastDispMode",
};

// The texts of the accessible tree it reads as a screen reader in another
// process does.
const char* const kPortableTexts[] = {
    "a11y.name", "a11y.role", "a11y.state", "a11y.value", "a11y.action", "a11y.location",
};

// Why the lines the Wine runner does not play stay on the host's ground.
struct Refusal {
    const char* verb;
    const char* why;
};
const Refusal kRefusals[] = {
    {"acpi", "the ACPI device exists only in the simulated notebook"},
    {"mixer", "the mixer is the simulated notebook's (Wine has no driver the world can shape)"},
    {"endpoint", "audio endpoints are the simulated notebook's"},
    {"wmi", "the WMI brightness instance is the simulated notebook's (Wine answers none)"},
    {"crash", "the runner does not make the real program crash"},
    {"snapshot", "pictures are compared by the golden images, not by the Wine runner"},
    {"snapshot-window", "pictures are compared by the golden images, not by the Wine runner"},
    {"snapshot-fade", "pictures are compared by the golden images, not by the Wine runner"},
    {"state", "the panel's record is read inside the program only"},
    {"expect-trace", "the trace is the stand-in's record; Windows keeps none"},
    {"expect-no-trace", "the trace is the stand-in's record; Windows keeps none"},
};

bool Listed(const char* const* names, size_t count, const std::string& word) {
    for (size_t i = 0; i < count; ++i)
        if (word == names[i]) return true;
    return false;
}

}  // namespace

std::string WhyNotPortable(const ScenarioLine& line) {
    const std::string& verb = line.words[0];
    for (const Refusal& refusal : kRefusals)
        if (verb == refusal.verb) return "'" + verb + "': " + refusal.why;
    if (!Listed(kPortableVerbs, sizeof kPortableVerbs / sizeof kPortableVerbs[0], verb))
        return "'" + verb + "': the Wine runner cannot do it yet";
    if (verb == "os" && line.words.size() == 2 && line.words[1] != "5.1" && line.words[1] != "6.0")
        return "'os " + line.words[1] + "': the Wine prefix reports XP (5.1) or Vista (6.0) here";
    if (verb == "displayservice" && line.words.size() == 2 && line.words[1] == "failing")
        return "'displayservice failing': the display service of this build switches";
    if (verb == "osd" && line.words.size() == 2 && line.words[1] == "old")
        return "'osd old': the power manager of this build makes the new display only";
    if (verb == "registry" && line.words.size() >= 2 && line.words[1] != "HKCU")
        return "'registry " + line.words[1] + "': the Wine runner sets up HKCU only";
    if (verb == "registry" && (line.words.size() != 6 || (line.words[4] != "dword" && line.words[4] != "text")))
        return "'registry': the Wine runner writes dword and text values only";
    size_t open = line.words.size() >= 2 ? line.words[1].find('[') : std::string::npos;
    if (verb == "expect" && open != std::string::npos &&
        Listed(kPortableTexts, sizeof kPortableTexts / sizeof kPortableTexts[0], line.words[1].substr(0, open)))
        return "";
    if (verb == "expect" && line.words.size() >= 2 &&
        !Listed(kPortableValues, sizeof kPortableValues / sizeof kPortableValues[0], line.words[1]))
        return "'expect " + line.words[1] + "': the Wine runner cannot read it from outside the program";
    return "";
}

std::vector<std::string> PortabilityProblems(const ScenarioFile& file) {
    std::vector<std::string> problems;
    if (!file.portable) problems.push_back("no `portable` header line");
    for (const ScenarioLine& line : file.lines) {
        std::string why = WhyNotPortable(line);
        if (!why.empty()) problems.push_back("line " + std::to_string(line.number) + ": " + why);
    }
    return problems;
}

std::string ScenarioRoleName(LONG role) {
    switch (role) {
    case ROLE_SYSTEM_WINDOW: return "window";
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_GROUPING: return "grouping";
    case ROLE_SYSTEM_RADIOBUTTON: return "radiobutton";
    case ROLE_SYSTEM_SLIDER: return "slider";
    default: return std::to_string(role);
    }
}

std::string ScenarioStateNames(LONG state) {
    static const struct {
        LONG flag;
        const char* name;
    } names[] = {{STATE_SYSTEM_UNAVAILABLE, "unavailable"},
                 {STATE_SYSTEM_CHECKED, "checked"},
                 {STATE_SYSTEM_FOCUSED, "focused"},
                 {STATE_SYSTEM_INVISIBLE, "invisible"},
                 {STATE_SYSTEM_FOCUSABLE, "focusable"}};
    std::string text;
    for (const auto& name : names)
        if (state & name.flag) {
            text += (text.empty() ? "" : " ") + std::string(name.name);
            state &= ~name.flag;
        }
    if (state) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%08lX", static_cast<unsigned long>(static_cast<uint32_t>(state)));
        text += (text.empty() ? "" : " ") + std::string(rest);
    }
    return text.empty() ? "normal" : text;
}
