// The scenario language: plain text lines, each a verb and its words. World
// lines set up the notebook before the program starts; events and
// observations run against the running program. Areas of the notebook add
// their own verbs and observable values from their own files.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/process.h"
#include "tools/sim/scenario_file.h"


class ScenarioRun;

enum class VerbKind {
    World,  // configures the notebook; a world line after `start` begins a new run
    Event,  // acts on or observes the running program
};

struct Verb {
    std::string name;
    VerbKind kind;
    std::string usage;  // shown when a line is malformed, e.g. "screen WIDTH HEIGHT"
    // Checks the words before anything runs; returns an error text or "".
    std::function<std::string(const ScenarioLine&)> check;
    // Runs the line; returns an error text or "" (an unmet expectation is
    // reported by the run itself and is not an error).
    std::function<std::string(ScenarioRun&, const ScenarioLine&)> run;
    // A world line that can also change while the program runs: `set LINE`
    // applies it then.
    bool settable = false;
};

struct VerbRegistration {
    explicit VerbRegistration(Verb verb);
};
const Verb* FindVerb(const std::string& name);
std::vector<const Verb*> AllVerbs();

// A value that `expect NAME VALUE` can read.
struct Observable {
    std::string name;  // "focusRow", "itemEnabled[]" (takes an index), "world.brightness"
    std::function<bool(int index, int64_t* value)> read;  // false: not available now
    // Names of its values, by value (0, 1, ...), for values that are kinds
    // rather than amounts; `expect` takes them in any letter case.
    std::vector<std::string> valueNames = {};
    // Names its index may take besides a number (`look[power.Game]`): true,
    // with the number, for a name it knows; null for numbers only.
    bool (*indexName)(const std::string& word, int64_t* number) = nullptr;
    // Likewise for the values `expect` compares it with (`expect focusRow
    // power`); it still prints numbers.
    bool (*valueName)(const std::string& word, int64_t* number) = nullptr;
};
struct ObservableRegistration {
    explicit ObservableRegistration(Observable observable);
};
// Reads NAME or NAME[i]; false with an error text when unknown or unavailable.
bool ReadObservable(const std::string& name, int64_t* value, std::string* error);
std::vector<std::string> ObservableNames();
// The observable NAME or NAME[i] stands for; null with an error text when unknown.
const Observable* FindObservable(const std::string& name, std::string* error);

// A value `expect NAME[KEY] TEXT` reads as text: KEY is a word of the value's
// own (a path in the accessible tree, say), TEXT the rest of the line, its
// words joined by single blanks, compared exactly.
struct TextObservable {
    std::string name;  // "a11y.name"; listed as "a11y.name[PATH]" with `keyName` "PATH"
    std::string keyName;
    std::function<std::string(const std::string& key)> checkKey;  // error text or ""
    std::function<bool(ScenarioRun& run, const std::string& key, std::string* text, std::string* error)> read;
};
struct TextObservableRegistration {
    explicit TextObservableRegistration(TextObservable observable);
};
// The text value NAME[KEY] stands for, with its key; null when NAME is none.
const TextObservable* FindTextObservable(const std::string& word, std::string* key);
std::vector<std::string> TextObservableNames();  // "a11y.name[PATH]"

// What `expect NAME VALUE` accepts as VALUE: alternatives separated by |,
// each a number, a range LOW..HIGH (both included) or a name of the value.
std::string CheckExpectedValue(const Observable& observable, const std::string& word);  // error text or ""
bool ExpectedValueHolds(const Observable& observable, const std::string& word, int64_t value);
std::string ValueText(const Observable& observable, int64_t value);  // "2" or "2 (Highlighted)"

class ScenarioRun {
public:
    ScenarioRun(std::string outDir, std::string scenarioName, int runNumber);
    sim::Process process;
    const std::string outDir;
    const std::string scenarioName;
    const int runNumber;
    int passed = 0;
    int failed = 0;
    // Trace assertions in order: the next looks from this trace line on.
    size_t traceCursor = 0;
    // Output file path under the output folder.
    std::string OutPath(const std::string& file) const;
    void Expectation(bool met, const ScenarioLine& line, const std::string& seen);
    std::string RequireRunning() const;  // error text when the program does not run
};

// Records afresh the messages the panel's window receives (for
// `expect-sequence`): each toggle, post and quit starts the record.
void RecordPanelMessages();

// Word helpers for checks.
std::string ExpectWords(const ScenarioLine& line, size_t count);  // error when the count differs
// Error text unless the line is the verb and one of `choices`.
std::string OneOf(const ScenarioLine& line, std::initializer_list<const char*> choices);
// Word i as a number (0 when it is not one: checks run first).
int64_t IntAt(const ScenarioLine& line, size_t i);
