// Verbs and values of the monitors: more than one, the taskbar's edge of the
// primary one, monitors that come and go while the program runs.
#include "sim/monitors.h"
#include "tools/sim/scenario.h"

namespace {

// The four numbers from word `first` on as a rectangle X Y WIDTH HEIGHT.
sim::ScreenRect RectAt(const ScenarioLine& line, size_t first) {
    int x = static_cast<int>(IntAt(line, first)), y = static_cast<int>(IntAt(line, first + 1));
    return sim::ScreenRect{x, y, x + static_cast<int>(IntAt(line, first + 2)),
                           y + static_cast<int>(IntAt(line, first + 3))};
}

std::string CheckRect(const ScenarioLine& line, size_t first) {
    int64_t value;
    for (size_t i = first; i < first + 4; ++i) {
        if (!ParseInt(line.words[i], &value)) return "numbers X Y WIDTH HEIGHT, not '" + line.words[i] + "'";
        // Edges stay well inside 32 bits.
        bool size = i >= first + 2;
        if (size ? value <= 0 || value > 100000 : value < -100000 || value > 100000)
            return size ? "a width and height of 1..100000" : "a place within -100000..100000";
    }
    return "";
}

// monitor X Y WIDTH HEIGHT [work X Y WIDTH HEIGHT] [primary] | monitor remove N
std::string CheckMonitor(const ScenarioLine& line) {
    size_t n = line.words.size();
    int64_t value;
    if (n >= 2 && line.words[1] == "remove")
        return n == 3 && ParseInt(line.words[2], &value) && value >= 2 ? "" : "remove N, N from 2 (1 is the primary)";
    bool primary = n > 5 && line.words.back() == "primary";
    size_t words = primary ? n - 1 : n;
    if (words != 5 && !(words == 10 && line.words[5] == "work"))
        return "X Y WIDTH HEIGHT [work X Y WIDTH HEIGHT] [primary], or remove N";
    std::string error = CheckRect(line, 1);
    if (error.empty() && words == 10) error = CheckRect(line, 6);
    if (!error.empty()) return error;
    sim::ScreenRect area = RectAt(line, 1);
    if (words == 10) {
        sim::ScreenRect work = RectAt(line, 6);
        if (work.left < area.left || work.top < area.top || work.right > area.right || work.bottom > area.bottom)
            return "a work area inside the monitor";
    }
    if (primary && (area.left != 0 || area.top != 0)) return "the primary monitor at 0 0";
    return "";
}

std::string RunMonitor(ScenarioRun&, const ScenarioLine& line) {
    if (line.words[1] == "remove") return sim::DetachMonitor(static_cast<int>(IntAt(line, 2)));
    bool primary = line.words.back() == "primary";
    sim::ScreenRect work;
    bool hasWork = line.words.size() >= 10;
    if (hasWork) work = RectAt(line, 6);
    return sim::AttachMonitor(RectAt(line, 1), hasWork ? &work : nullptr, primary);
}

std::string CheckTaskbar(const ScenarioLine& line) {
    int64_t size;
    if (line.words.size() != 3) return "an edge (bottom, top, left or right) and a size";
    const std::string& edge = line.words[1];
    if (edge != "bottom" && edge != "top" && edge != "left" && edge != "right")
        return "bottom, top, left or right, not '" + edge + "'";
    if (!ParseInt(line.words[2], &size) || size < 0 || size > 100000) return "a size of 0..100000";
    return "";
}

std::string RunTaskbar(ScenarioRun&, const ScenarioLine& line) {
    const std::string& edge = line.words[1];
    sim::SetTaskbar(edge == "bottom" ? sim::ScreenEdge::Bottom
                    : edge == "top"  ? sim::ScreenEdge::Top
                    : edge == "left" ? sim::ScreenEdge::Left
                                     : sim::ScreenEdge::Right,
                    static_cast<int>(IntAt(line, 2)));
    return "";
}

const VerbRegistration verbs[] = {
    VerbRegistration({"monitor", VerbKind::World,
                      "monitor X Y WIDTH HEIGHT [work X Y WIDTH HEIGHT] [primary] | monitor remove N", CheckMonitor,
                      RunMonitor, true}),
    VerbRegistration({"taskbar", VerbKind::World, "taskbar bottom|top|left|right SIZE", CheckTaskbar, RunTaskbar}),
};

const ObservableRegistration observables[] = {
    ObservableRegistration(Observable{"world.monitors", [](int, int64_t* value) {
                                          *value = static_cast<int64_t>(sim::Monitors().size());
                                          return true;
                                      }}),
};

}  // namespace
