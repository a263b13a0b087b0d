// A scenario file as lines of words, read the same way by quellpad-sim and
// by the runner of the real program under Wine (tools/win): no verb is
// known here, only the text. Also which lines the Wine runner can play: a
// scenario that says `portable` on a line of its own, before any other, is
// played in both worlds and must be made only of such lines.
#pragma once
#include <string>
#include <vector>

struct ScenarioLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;  // words[0] is the verb
};

struct ScenarioFile {
    bool portable = false;  // the header line `portable`
    std::vector<ScenarioLine> lines;  // every line with words, the header left out
};

// The words of a line, up to a `#`.
std::vector<std::string> ScenarioWords(const std::string& text);
// False when the file cannot be read.
bool ReadScenarioFile(const std::string& path, ScenarioFile* file);

// Why the Wine runner cannot play the line, or "" when it can.
std::string WhyNotPortable(const ScenarioLine& line);
// One text per line the Wine runner cannot play: "line N: WHY".
std::vector<std::string> PortabilityProblems(const ScenarioFile& file);
