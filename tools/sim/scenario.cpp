#include "tools/sim/scenario.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {
std::map<std::string, Verb>& Verbs() {
    static std::map<std::string, Verb> verbs;
    return verbs;
}
std::map<std::string, Observable>& Observables() {
    static std::map<std::string, Observable> observables;
    return observables;
}
std::map<std::string, TextObservable>& TextObservables() {
    static std::map<std::string, TextObservable> observables;
    return observables;
}
}  // namespace

VerbRegistration::VerbRegistration(Verb verb) { Verbs()[verb.name] = std::move(verb); }

const Verb* FindVerb(const std::string& name) {
    auto it = Verbs().find(name);
    return it == Verbs().end() ? nullptr : &it->second;
}

std::vector<const Verb*> AllVerbs() {
    std::vector<const Verb*> verbs;
    for (auto& entry : Verbs()) verbs.push_back(&entry.second);
    return verbs;
}

ObservableRegistration::ObservableRegistration(Observable observable) {
    Observables()[observable.name] = std::move(observable);
}

TextObservableRegistration::TextObservableRegistration(TextObservable observable) {
    TextObservables()[observable.name] = std::move(observable);
}

const TextObservable* FindTextObservable(const std::string& word, std::string* key) {
    size_t open = word.find('[');
    if (open == std::string::npos || word.back() != ']') return nullptr;
    auto it = TextObservables().find(word.substr(0, open));
    if (it == TextObservables().end()) return nullptr;
    *key = word.substr(open + 1, word.size() - open - 2);
    return &it->second;
}

std::vector<std::string> TextObservableNames() {
    std::vector<std::string> names;
    for (auto& entry : TextObservables()) names.push_back(entry.first + "[" + entry.second.keyName + "]");
    return names;
}

namespace {

// The index of NAME[INDEX]: a number, or a name the observable knows.
bool ParseIndex(const Observable& observable, const std::string& word, int64_t* index) {
    return ParseInt(word, index) || (observable.indexName && observable.indexName(word, index));
}

}  // namespace

const Observable* FindObservable(const std::string& name, std::string* error) {
    size_t open = name.find('[');
    if (open != std::string::npos && name.back() != ']') {
        *error = "a value name or NAME[INDEX], not " + name;
        return nullptr;
    }
    bool indexed = open != std::string::npos;
    std::string index = indexed ? name.substr(open + 1, name.size() - open - 2) : "";
    auto it = Observables().find(indexed ? name.substr(0, open) + "[]" : name);
    int64_t parsed;
    if (it == Observables().end()) {
        *error = indexed && !ParseInt(index, &parsed) ? "a value name or NAME[INDEX], not " + name
                                                      : "a known value name, not " + name;
        return nullptr;
    }
    if (indexed && !ParseIndex(it->second, index, &parsed)) {
        *error = it->second.indexName ? "NAME[INDEX] with INDEX a number or a row's or an item's name, not " + name
                                      : "a value name or NAME[INDEX], not " + name;
        return nullptr;
    }
    return &it->second;
}

bool ReadObservable(const std::string& name, int64_t* value, std::string* error) {
    const Observable* observable = FindObservable(name, error);
    if (!observable) return false;
    size_t open = name.find('[');
    int64_t index = -1;
    if (open != std::string::npos) ParseIndex(*observable, name.substr(open + 1, name.size() - open - 2), &index);
    if (!observable->read(static_cast<int>(index), value)) {
        *error = name + " is not available now";
        return false;
    }
    return true;
}

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + separator.size();
    }
}

// One alternative: a number, a name of the observable's values, or LOW..HIGH.
bool Alternative(const Observable& observable, const std::string& text, int64_t* low, int64_t* high) {
    for (size_t i = 0; i < observable.valueNames.size(); ++i)
        if (Lower(text) == Lower(observable.valueNames[i])) return *low = *high = static_cast<int64_t>(i), true;
    if (observable.valueName && observable.valueName(text, low)) return *high = *low, true;
    std::vector<std::string> ends = Split(text, "..");
    if (ends.size() == 1) return ParseInt(text, low) && (*high = *low, true);
    return ends.size() == 2 && ParseInt(ends[0], low) && ParseInt(ends[1], high) && *low <= *high;
}

}  // namespace

std::string CheckExpectedValue(const Observable& observable, const std::string& word) {
    int64_t low, high;
    for (const std::string& part : Split(word, "|"))
        if (!Alternative(observable, part, &low, &high)) {
            std::string names;
            for (const std::string& name : observable.valueNames) names += (names.empty() ? "" : ", ") + name;
            return "a number, a range LOW..HIGH" + (names.empty() ? "" : ", one of " + names) +
                   (observable.valueName ? ", a row's or an item's name" : "") +
                   " or several of them separated by |, not '" + part + "'";
        }
    return "";
}

bool ExpectedValueHolds(const Observable& observable, const std::string& word, int64_t value) {
    int64_t low, high;
    for (const std::string& part : Split(word, "|"))
        if (Alternative(observable, part, &low, &high) && low <= value && value <= high) return true;
    return false;
}

std::string ValueText(const Observable& observable, int64_t value) {
    std::string text = std::to_string(value);
    if (value >= 0 && static_cast<size_t>(value) < observable.valueNames.size())
        text += " (" + observable.valueNames[static_cast<size_t>(value)] + ")";
    return text;
}

std::vector<std::string> ObservableNames() {
    std::vector<std::string> names;
    for (auto& entry : Observables()) names.push_back(entry.first);
    return names;
}

ScenarioRun::ScenarioRun(std::string out, std::string name, int number)
    : outDir(std::move(out)), scenarioName(std::move(name)), runNumber(number) {}

std::string ScenarioRun::OutPath(const std::string& file) const { return outDir + "/" + file; }

void ScenarioRun::Expectation(bool met, const ScenarioLine& line, const std::string& seen) {
    if (met) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAILED line %d: %s (saw %s)\n", line.number, line.text.c_str(), seen.c_str());
    std::fflush(stdout);
}

std::string ScenarioRun::RequireRunning() const {
    if (!process.Started()) return "the program to be started first (start)";
    if (process.Ended()) return "a running program, but it has ended";
    return "";
}

std::string ExpectWords(const ScenarioLine& line, size_t count) {
    return line.words.size() == count ? "" : "wrong number of words";
}

std::string OneOf(const ScenarioLine& line, std::initializer_list<const char*> choices) {
    if (line.words.size() != 2) return "wrong number of words";
    for (const char* choice : choices)
        if (line.words[1] == choice) return "";
    return "one of the listed words";
}

int64_t IntAt(const ScenarioLine& line, size_t i) {
    int64_t value = 0;
    if (i < line.words.size()) ParseInt(line.words[i], &value);
    return value;
}
