// Pictures of a run: the simulated screen, and the panel's own surface
// whether or not it is shown.
#include "platform/host/screen.h"
#include "tools/sim/scenario.h"

namespace {

std::string CheckPngName(const ScenarioLine& line) {
    if (line.words.size() != 2) return "wrong number of words";
    const std::string& name = line.words[1];
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0) return "a file name ending in .png";
    if (name.find("..") != std::string::npos || name[0] == '/') return "a file name inside the output folder";
    return "";
}

std::string Write(ScenarioRun& run, const host::Image& image, const std::string& name) {
    std::string path = run.OutPath(name);
    if (!host::WritePng(image, path)) return "could not write " + path;
    return "";
}

const VerbRegistration snapshot({"snapshot", VerbKind::Event, "snapshot FILE.png", CheckPngName,
                                 [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                     return Write(run, host::ComposeScreen(), line.words[1]);
                                 }});

const VerbRegistration snapshotWindow({"snapshot-window", VerbKind::Event, "snapshot-window FILE.png", CheckPngName,
                                       [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                           std::string error = run.RequireRunning();
                                           if (!error.empty()) return error;
                                           host::Image image;
                                           if (!host::CaptureWindow(run.process.Panel(), &image) || image.width == 0)
                                               return "the panel has no window yet";
                                           return Write(run, image, line.words[1]);
                                       }});

}  // namespace
