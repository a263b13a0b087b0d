// Windows' own display brightness (WMI): the world line and the world's
// values.
#include "sim/wmi_world.h"
#include "tools/sim/scenario.h"

namespace {

bool ParsePercent(const std::string& word, int64_t* percent) {
    return ParseInt(word, percent) && *percent >= 0 && *percent <= 100;
}

// "0,25,50,100" in any order, repeats kept, or "LOW..HIGH" for every value
// between; each 0..255 (a uint8 as WMI reports it).
bool ParseLevels(const std::string& word, std::vector<uint8_t>* levels) {
    levels->clear();
    size_t range = word.find("..");
    int64_t low, high;
    if (range != std::string::npos) {
        if (!ParseInt(word.substr(0, range), &low) || !ParseInt(word.substr(range + 2), &high) || low < 0 ||
            high > 255 || low > high)
            return false;
        for (int64_t level = low; level <= high; ++level) levels->push_back(static_cast<uint8_t>(level));
        return true;
    }
    size_t start = 0;
    while (start <= word.size()) {
        size_t comma = word.find(',', start);
        std::string part = word.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int64_t level;
        if (!ParseInt(part, &level) || level < 0 || level > 255) return false;
        levels->push_back(static_cast<uint8_t>(level));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !levels->empty();
}

std::string CheckWmi(const ScenarioLine& line) {
    if (line.words.size() < 2) return "wrong number of words";
    const std::string& what = line.words[1];
    int64_t percent;
    std::vector<uint8_t> levels;
    if (what == "absent" || what == "ok") return ExpectWords(line, 2);
    if (what == "present") {
        if (line.words.size() != 4) return "wrong number of words";
        if (!ParsePercent(line.words[2], &percent)) return "a percentage 0..100";
        if (!ParseLevels(line.words[3], &levels)) return "levels as 0,50,100 or LOW..HIGH, each 0..255";
        return "";
    }
    if (what == "current") {
        if (line.words.size() != 3) return "wrong number of words";
        return ParsePercent(line.words[2], &percent) ? "" : "a percentage 0..100";
    }
    if (what == "fail" || what == "hang") {
        if (line.words.size() != 3) return "wrong number of words";
        const std::string& call = line.words[2];
        return call == "connect" || call == "query" || call == "methods" || call == "set"
                   ? ""
                   : "connect, query, methods or set";
    }
    return "absent, present, current, fail, hang or ok";
}

std::string RunWmi(ScenarioRun&, const ScenarioLine& line) {
    const std::string& what = line.words[1];
    if (what == "absent") {
        sim::SetWmiAbsent();
    } else if (what == "present") {
        std::vector<uint8_t> levels;
        ParseLevels(line.words[3], &levels);
        sim::SetWmiPresent(static_cast<uint8_t>(IntAt(line, 2)), levels);
    } else if (what == "current") {
        sim::SetWmiBrightnessFromOutside(static_cast<uint8_t>(IntAt(line, 2)));
    } else if (what == "ok") {
        sim::ClearWmiTrouble();
    } else {
        sim::SetWmiTrouble(line.words[2], what == "hang");
    }
    return "";
}

const VerbRegistration wmi({"wmi", VerbKind::World,
                            "wmi absent | present PERCENT LEVELS | current PERCENT | fail CALL | hang CALL | ok",
                            CheckWmi, RunWmi, true});

Observable Value(const char* name, std::function<bool(int64_t*)> read) {
    return Observable{name, [read](int, int64_t* value) { return read(value); }};
}

const ObservableRegistration observables[] = {
    ObservableRegistration(Value("world.wmiBrightness",
                                 [](int64_t* v) { return sim::WmiPresent() && (*v = sim::WmiBrightness(), true); })),
    ObservableRegistration(Value("world.wmiSets", [](int64_t* v) { return *v = sim::WmiSetCalls(), true; })),
    ObservableRegistration(Value("world.wmiObjects", [](int64_t* v) { return *v = sim::LiveWmiObjects(), true; })),
};

}  // namespace
