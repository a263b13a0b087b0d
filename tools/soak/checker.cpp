#include "tools/soak/checker.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "panel/layout.h"
#include "panel/row_table.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/acpi_device.h"
#include "sim/display.h"
#include "sim/siblings.h"
#include "sim/trace.h"
#include "sim/wmi_world.h"
#include "sim/world.h"
#include "tools/sim/scenario.h"
#include "tools/soak/format.h"

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace soak {
namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

[[noreturn]] void Fail(const std::string& category, const std::string& text) {
    std::fprintf(stderr, "%s%s: %s\n", kFailMarker, category.c_str(), text.c_str());
    std::fflush(stderr);
    _exit(3);
}

struct Seen {
    size_t acpiRequests = 0, colorCommands = 0, powerCommands = 0, osdCommands = 0, serviceRecords = 0;
};

// The trace lines the checks read, gathered as they are recorded (on any
// thread) and taken after each event.
std::mutex gatheredMutex;
std::vector<sim::TraceLine> gathered;

void Gather(const sim::TraceLine& line) {
    if (line.event != "display.change" && line.event != "reg.write" && line.event != "mixer.set" &&
        line.event != "wmi.method")
        return;
    std::lock_guard<std::mutex> lock(gatheredMutex);
    gathered.push_back(line);
}

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes.size() < at + 4 ? 0
                                 : uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
                                       uint32_t{bytes[at + 3]} << 24;
}

bool OneOfTheModes(uint32_t width, uint32_t height) {
    return (width == 800 && height == 480) || (width == 800 && height == 600) || (width == 1024 && height == 600);
}

std::string Field(const std::string& details, const std::string& name) {
    size_t at = details.find(name + "=");
    if (at == std::string::npos) return "";
    at += name.size() + 1;
    return details.substr(at, details.find(' ', at) - at);
}

// What the program wrote or posted since the last look, and where its knobs
// are now.
void CheckAfterEvent(const std::string& line, Seen& seen) {
    const sim::AcpiDevice& acpi = sim::TheAcpiDevice();
    for (; seen.acpiRequests < acpi.requests.size(); ++seen.acpiRequests) {
        const std::vector<uint8_t>& request = acpi.requests[seen.acpiRequests];
        if (U32(request, 0) == 2 && request.size() == 24 && U32(request, 20) > 15)
            Fail("brightness", "level " + N(U32(request, 20)) + " requested after '" + line + "'");
    }
    const sim::SiblingsWorld& siblings = sim::TheSiblings();
    for (; seen.colorCommands < siblings.colorCommands.size(); ++seen.colorCommands) {
        uint32_t w = siblings.colorCommands[seen.colorCommands].wParam;
        if ((w & 0xFFFF) != 920 || (w >> 16) < 1 || (w >> 16) > 6)
            Fail("colour command", Hex(w) + " posted after '" + line + "'");
    }
    for (; seen.powerCommands < siblings.powerCommands.size(); ++seen.powerCommands) {
        uint32_t w = siblings.powerCommands[seen.powerCommands].wParam;
        bool xp = w >= 32969 && w <= 32976, vista = (w & 0xFFFF) == 2338 && (w >> 16) >= 1 && (w >> 16) <= 4;
        if (!xp && !vista) Fail("power command", Hex(w) + " posted after '" + line + "'");
    }
    for (; seen.osdCommands < siblings.osdCommands.size(); ++seen.osdCommands) {
        uint32_t w = siblings.osdCommands[seen.osdCommands].wParam, code = w >> 16;
        if ((w & 0xFFFF) != 108 || (code != 2 && code != 3 && code != 5 && code != 8))
            Fail("osd command", Hex(w) + " posted after '" + line + "'");
    }
    const sim::DisplayWorld& display = sim::TheDisplay();
    for (; seen.serviceRecords < display.serviceRecords.size(); ++seen.serviceRecords) {
        const std::vector<uint8_t>& record = display.serviceRecords[seen.serviceRecords];
        if (!OneOfTheModes(U32(record, 20), U32(record, 24)))
            Fail("display record", N(U32(record, 20)) + "x" + N(U32(record, 24)) + " given after '" + line + "'");
    }
    std::vector<sim::TraceLine> lines;
    {
        std::lock_guard<std::mutex> lock(gatheredMutex);
        lines.swap(gathered);
    }
    for (const sim::TraceLine& entry : lines) {
        if (entry.event == "display.change" && !Field(entry.details, "width").empty() &&
            !OneOfTheModes(static_cast<uint32_t>(std::atol(Field(entry.details, "width").c_str())),
                           static_cast<uint32_t>(std::atol(Field(entry.details, "height").c_str()))))
            Fail("display mode", entry.details + " after '" + line + "'");
        if (entry.event == "reg.write" && entry.details.find("LastDispMode") != std::string::npos) {
            std::string data = Field(entry.details, "data"), type = Field(entry.details, "type");
            if (type != "4" || (data != "01000000" && data != "02000000" && data != "03000000"))
                Fail("registry", entry.details + " after '" + line + "'");
        }
        // A volume outside the control's range; a single-select list set with
        // more than one item chosen is refused too, but is no volume.
        if (entry.event == "mixer.set" && Field(entry.details, "refused") == "range")
            Fail("volume", "out-of-range mixer value: " + entry.details + " after '" + line + "'");
        // Windows is asked only for a percentage the display offers.
        if (entry.event == "wmi.method") {
            int64_t percent = std::atol(Field(entry.details, "brightness").c_str());
            std::vector<uint8_t> offered = sim::WmiLevels();
            if (percent > 100 || std::find(offered.begin(), offered.end(), percent) == offered.end())
                Fail("brightness", "WmiSetBrightness " + entry.details + " after '" + line + "'");
        }
    }
    if (!theDialog) return;
    const CQuellpadDlg& panel = *theDialog;
    // The knobs are placed when the panel is painted: look while it shows.
    if (knobWidth > 0 && panel.m_hWnd && IsWindowVisible(panel.m_hWnd)) {
        int32_t lowest = SliderTrackLeft, highest = SliderTrackLeft + SliderTrackWidth - knobWidth;
        for (int slider = 0; slider < kSliderRowCount; ++slider) {
            int knob = SliderRow(slider).firstItem;
            if (panel.itemX[knob] < lowest || panel.itemX[knob] > highest)
                Fail("knob", "row " + N(SliderRow(slider).row) + " knob at x " + N(panel.itemX[knob]) + " after '" +
                                 line + "'");
        }
    }
    if (panel.brightnessLevel > 15)
        Fail("brightness", "brightnessLevel " + N(panel.brightnessLevel) + " after '" + line + "'");
    if (panel.focusRow >= static_cast<uint32_t>(kRowCount))
        Fail("state", "focusRow " + N(panel.focusRow) + " after '" + line + "'");
    if (panel.activeItem < -1 || panel.activeItem >= kItemCount)
        Fail("state", "activeItem " + N(panel.activeItem) + " after '" + line + "'");
}

}  // namespace

void PlayRun(const std::vector<std::string>& lines) {
    sim::ResetWorld();
    sim::ClearTrace();
    sim::SetTraceListener(Gather);
    ScenarioRun run("/tmp", "soak", 1);
    Seen seen;
    int number = 0;
    for (const std::string& text : lines) {
        ScenarioLine line{++number, text, Words(text)};
        const Verb* verb = FindVerb(line.words[0]);
        std::string error = verb ? (verb->check ? verb->check(line) : "") : "unknown verb";
        if (!error.empty()) Fail("generator", "'" + text + "': " + error);
        // Events after the program has ended (a posted WM_CLOSE, say) have
        // nothing to act on.
        if (verb->kind == VerbKind::Event && text != "start" && (!run.process.Started() || run.process.Ended()))
            continue;
        error = verb->run(run, line);
        if (!error.empty()) Fail("generator", "'" + text + "': " + error);
        if (run.process.Started()) CheckAfterEvent(text, seen);
    }
    if (!run.process.Ended()) {
        run.process.Terminate();
        Fail("quit", "the program did not end on the quit message");
    }
    if (run.process.ExitStatus() != 0) Fail("exit", "exit status " + N(run.process.ExitStatus()));
    // A second instance leaves through the run-time exit at once, and the
    // system reclaims what it had set up; every other run ends by its quit.
    bool exited = sim::TraceCount("process.exit", "via=exit") > 0;
    if (!exited) {
        if (sim::LeftoverCount() != 0) Fail("leftovers", sim::Leftovers());
        int64_t value = 0;
        std::string error;
        if (ReadObservable("world.localBlocks", &value, &error) && value != 0)
            Fail("leftovers", "localBlocks=" + N(value));
        if (sim::TheDisplay().liveServiceObjects != 0)
            Fail("leftovers", "display objects=" + N(sim::TheDisplay().liveServiceObjects));
    }
    if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) Fail("sanitizer", "memory leaked");
}

}  // namespace soak
