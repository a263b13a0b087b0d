// A scenario file as lines of words, read the same way by quellpad-sim and
// by the runner of the real program under Wine (tools/win): no verb is
// known here, only the text. Also which lines the Wine runner can play: a
// scenario that says `portable` on a line of its own, before any other, is
// played in both worlds and must be made only of such lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

struct ScenarioLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;  // words[0] is the verb
};

struct ScenarioFile {
    bool portable = false;            // the header line `portable`
    std::vector<ScenarioLine> lines;  // every line with words, the header left out
};

// A number: decimal, negative, or 0x hexadecimal.
bool ParseInt(const std::string& word, int64_t* value);
// A key's name (`up`, `Enter`, `F4`... in any letter case) or a code
// 0..255, with `alt+` in front for the key pressed while Alt is held.
bool ScenarioKeyCode(const std::string& word, UINT* code, bool* alt = nullptr);
// How both worlds print an accessible node's role and state (`slider`,
// `focused focusable`), so that a scenario reads the same in either.
std::string ScenarioRoleName(LONG role);
std::string ScenarioStateNames(LONG state);
// A message's number, or one of the names `post` takes (UM_PANEL_CONTROL...).
bool ScenarioMessageNumber(const std::string& word, int64_t* value);

// The words of a line, up to a `#`.
std::vector<std::string> ScenarioWords(const std::string& text);
// False when the file cannot be read.
bool ReadScenarioFile(const std::string& path, ScenarioFile* file);

// Why the Wine runner cannot play the line, or "" when it can.
std::string WhyNotPortable(const ScenarioLine& line);
// One text per line the Wine runner cannot play: "line N: WHY".
std::vector<std::string> PortabilityProblems(const ScenarioFile& file);
