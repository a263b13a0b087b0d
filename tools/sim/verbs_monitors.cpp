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

// monitor X Y WIDTH HEIGHT [work X Y WIDTH HEIGHT] [primary] [dpi DPI] |
// monitor remove N | monitor N dpi DPI
struct MonitorLine {
    size_t words;  // without the trailing options
    bool primary;
    int dpi;  // 0: the system DPI
};

bool ValidDpi(const std::string& word) {
    int64_t dpi;
    return ParseInt(word, &dpi) && dpi >= 96 && dpi <= 480;
}

MonitorLine Options(const ScenarioLine& line) {
    MonitorLine options{line.words.size(), false, 0};
    if (options.words >= 7 && line.words[options.words - 2] == "dpi") {
        options.dpi = static_cast<int>(IntAt(line, options.words - 1));
        options.words -= 2;
    }
    if (options.words > 5 && line.words[options.words - 1] == "primary") {
        options.primary = true;
        options.words -= 1;
    }
    return options;
}

bool ScaleLine(const ScenarioLine& line) { return line.words.size() == 4 && line.words[2] == "dpi"; }

std::string CheckMonitor(const ScenarioLine& line) {
    size_t n = line.words.size();
    int64_t value;
    if (n >= 2 && line.words[1] == "remove")
        return n == 3 && ParseInt(line.words[2], &value) && value >= 2 ? "" : "remove N, N from 2 (1 is the primary)";
    if (ScaleLine(line))
        return ParseInt(line.words[1], &value) && value >= 1 && ValidDpi(line.words[3])
                   ? ""
                   : "N dpi DPI: an attached monitor from 1 and a DPI of 96..480";
    if (n >= 7 && line.words[n - 2] == "dpi" && !ValidDpi(line.words[n - 1])) return "dpi and a DPI of 96..480";
    MonitorLine options = Options(line);
    size_t words = options.words;
    if (words != 5 && !(words == 10 && line.words[5] == "work"))
        return "X Y WIDTH HEIGHT [work X Y WIDTH HEIGHT] [primary] [dpi DPI], N dpi DPI, or remove N";
    std::string error = CheckRect(line, 1);
    if (error.empty() && words == 10) error = CheckRect(line, 6);
    if (!error.empty()) return error;
    sim::ScreenRect area = RectAt(line, 1);
    if (words == 10) {
        sim::ScreenRect work = RectAt(line, 6);
        if (work.left < area.left || work.top < area.top || work.right > area.right || work.bottom > area.bottom)
            return "a work area inside the monitor";
    }
    if (options.primary && (area.left != 0 || area.top != 0)) return "the primary monitor at 0 0";
    return "";
}

std::string RunMonitor(ScenarioRun&, const ScenarioLine& line) {
    if (line.words[1] == "remove") return sim::DetachMonitor(static_cast<int>(IntAt(line, 2)));
    if (ScaleLine(line)) return sim::SetMonitorDpi(static_cast<int>(IntAt(line, 1)), static_cast<int>(IntAt(line, 3)));
    MonitorLine options = Options(line);
    sim::ScreenRect work;
    bool hasWork = options.words >= 10;
    if (hasWork) work = RectAt(line, 6);
    return sim::AttachMonitor(RectAt(line, 1), hasWork ? &work : nullptr, options.primary, options.dpi);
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
                      "monitor X Y WIDTH HEIGHT [work X Y WIDTH HEIGHT] [primary] [dpi DPI] | monitor remove N | "
                      "monitor N dpi DPI",
                      CheckMonitor, RunMonitor, true}),
    VerbRegistration({"taskbar", VerbKind::World, "taskbar bottom|top|left|right SIZE", CheckTaskbar, RunTaskbar}),
};

const ObservableRegistration observables[] = {
    ObservableRegistration(Observable{"world.systemDpi",
                                      [](int, int64_t* value) {
                                          *value = sim::TheWorld().systemDpi;
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"world.monitors",
                                      [](int, int64_t* value) {
                                          *value = static_cast<int64_t>(sim::Monitors().size());
                                          return true;
                                      }}),
};

}  // namespace
