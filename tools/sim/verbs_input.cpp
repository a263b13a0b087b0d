// The user's hands: keys and the left button, in client coordinates of the
// panel (turned into screen coordinates with the panel's position at the
// moment of the event). Each event runs the program until it is idle.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/host/desktop.h"
#include "platform/host/input.h"
#include "sim/trace.h"
#include "tools/sim/scenario.h"

namespace {


std::string CheckKey(const ScenarioLine& line) {
    UINT code;
    if (line.words.size() != 2) return "wrong number of words";
    if (!ScenarioKeyCode(line.words[1], &code)) return "a key name or a code 0..255, with alt+ in front for Alt held";
    return "";
}

// Coordinates any 32-bit value; how far they reach is the platform's business.
std::string CheckPoints(const ScenarioLine& line, size_t minimum, size_t maximum) {
    if (line.words.size() < minimum + 1 || line.words.size() > maximum + 1) return "wrong number of words";
    int64_t value;
    for (size_t i = 1; i < line.words.size(); ++i)
        if (!ParseInt(line.words[i], &value) || value < INT32_MIN || value > INT32_MAX)
            return "a 32-bit number, not '" + line.words[i] + "'";
    return "";
}

int64_t Coordinate(const ScenarioLine& line, size_t i) {
    int64_t value = 0;
    ParseInt(line.words[i], &value);
    return value;
}

// Points are worked out in 64 bits and stop at the 32-bit limits.
LONG Limited(int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Keys held down: a second keydown of a held key is an auto-repeat.
bool held[256];

void Key(ScenarioRun& run, UINT code, bool down, bool alt) {
    bool repeat = down && held[code];
    held[code] = down;
    sim::Trace(down ? "input.keydown" : "input.keyup",
               "key=" + sim::Hex(code, 2) + (alt ? " alt" : "") + (repeat ? " repeat" : ""));
    host::QueueKey(code, down, repeat, alt);
    run.process.RunUntilIdle();
}

POINT ToScreen(ScenarioRun& run, int64_t x, int64_t y) {
    host::Desktop& desktop = host::Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    host::Window* panel = desktop.Find(run.process.Panel());
    int64_t left = panel ? panel->x : 0, top = panel ? panel->y : 0;
    return POINT{Limited(left + x), Limited(top + y)};
}

enum class Pointer { Move, Press, Release };

void PointerEvent(ScenarioRun& run, Pointer kind, int64_t clientX, int64_t clientY) {
    POINT screen = ToScreen(run, clientX, clientY);
    LONG x = Limited(clientX), y = Limited(clientY);
    const char* event = kind == Pointer::Move ? "input.move" : kind == Pointer::Press ? "input.press" : "input.release";
    sim::Trace(event, "x=" + std::to_string(x) + " y=" + std::to_string(y) + " screen=" + std::to_string(screen.x) +
                          "," + std::to_string(screen.y));
    if (kind == Pointer::Move)
        host::QueueMouseMove(screen);
    else
        host::QueueMouseButton(kind == Pointer::Press, screen);
    run.process.RunUntilIdle();
}

using Body = void (*)(ScenarioRun&, const ScenarioLine&);

// An event verb that needs the running program.
Verb InputVerb(const char* name, const char* usage, std::function<std::string(const ScenarioLine&)> check, Body body) {
    return Verb{name, VerbKind::Event, usage, std::move(check),
                [body](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                    std::string error = run.RequireRunning();
                    if (!error.empty()) return error;
                    body(run, line);
                    return "";
                }};
}

void KeyOf(ScenarioRun& run, const ScenarioLine& line, bool down) {
    UINT code = 0;
    bool alt = false;
    ScenarioKeyCode(line.words[1], &code, &alt);
    Key(run, code, down, alt);
}

const VerbRegistration key(InputVerb("key", "key [alt+]NAME|CODE", CheckKey,
                                     [](ScenarioRun& run, const ScenarioLine& line) {
                                         KeyOf(run, line, true);
                                         KeyOf(run, line, false);
                                     }));
const VerbRegistration keydown(InputVerb("keydown", "keydown [alt+]NAME|CODE", CheckKey,
                                         [](ScenarioRun& run, const ScenarioLine& line) { KeyOf(run, line, true); }));
const VerbRegistration keyup(InputVerb("keyup", "keyup [alt+]NAME|CODE", CheckKey,
                                       [](ScenarioRun& run, const ScenarioLine& line) { KeyOf(run, line, false); }));

auto CheckPoint = [](const ScenarioLine& line) { return CheckPoints(line, 2, 2); };

const VerbRegistration press(InputVerb("press", "press X Y", CheckPoint,
                                       [](ScenarioRun& run, const ScenarioLine& line) {
                                           PointerEvent(run, Pointer::Press, Coordinate(line, 1), Coordinate(line, 2));
                                       }));
const VerbRegistration move(InputVerb("move", "move X Y", CheckPoint, [](ScenarioRun& run, const ScenarioLine& line) {
    PointerEvent(run, Pointer::Move, Coordinate(line, 1), Coordinate(line, 2));
}));
const VerbRegistration release(InputVerb("release", "release X Y", CheckPoint,
                                         [](ScenarioRun& run, const ScenarioLine& line) {
                                             PointerEvent(run, Pointer::Release, Coordinate(line, 1),
                                                          Coordinate(line, 2));
                                         }));
const VerbRegistration click(InputVerb("click", "click X Y", CheckPoint,
                                       [](ScenarioRun& run, const ScenarioLine& line) {
                                           PointerEvent(run, Pointer::Press, Coordinate(line, 1), Coordinate(line, 2));
                                           PointerEvent(run, Pointer::Release, Coordinate(line, 1),
                                                        Coordinate(line, 2));
                                       }));
// Two clicks at once: the platform makes the second press a double click.
const VerbRegistration dblclick(
    InputVerb("dblclick", "dblclick X Y", CheckPoint, [](ScenarioRun& run, const ScenarioLine& line) {
        for (int i = 0; i < 2; ++i) {
            PointerEvent(run, Pointer::Press, Coordinate(line, 1), Coordinate(line, 2));
            PointerEvent(run, Pointer::Release, Coordinate(line, 1), Coordinate(line, 2));
        }
    }));

// A turn of the wheel with the pointer at a client point of the panel: DELTA
// is 120 a notch, positive away from the user; precision wheels send less.
const VerbRegistration wheel(InputVerb(
    "wheel", "wheel X Y DELTA",
    [](const ScenarioLine& line) -> std::string {
        std::string error = CheckPoints(line, 3, 3);
        if (!error.empty()) return error;
        if (Coordinate(line, 3) < -32768 || Coordinate(line, 3) > 32767) return "DELTA from -32768 to 32767";
        return "";
    },
    [](ScenarioRun& run, const ScenarioLine& line) {
        int64_t x = Coordinate(line, 1), y = Coordinate(line, 2), delta = Coordinate(line, 3);
        POINT screen = ToScreen(run, x, y);
        sim::Trace("input.wheel", "x=" + std::to_string(x) + " y=" + std::to_string(y) +
                                      " delta=" + std::to_string(delta) + " screen=" + std::to_string(screen.x) + "," +
                                      std::to_string(screen.y));
        host::QueueMouseWheel(static_cast<int>(delta), screen);
        run.process.RunUntilIdle();
    }));

// Press at the first point, STEPS moves (8 unless given) evenly to the
// second, release there. The points are client points of the panel where it
// stood at the press: a panel dragged by its caption moves under the pointer.
const VerbRegistration drag(InputVerb(
    "drag", "drag X1 Y1 X2 Y2 [STEPS]",
    [](const ScenarioLine& line) -> std::string {
        std::string error = CheckPoints(line, 4, 5);
        if (!error.empty()) return error;
        if (line.words.size() == 6 && (Coordinate(line, 5) < 1 || Coordinate(line, 5) > 10000))
            return "STEPS from 1 to 10000";
        return "";
    },
    [](ScenarioRun& run, const ScenarioLine& line) {
        int64_t x1 = Coordinate(line, 1), y1 = Coordinate(line, 2), x2 = Coordinate(line, 3), y2 = Coordinate(line, 4);
        int64_t steps = line.words.size() == 6 ? Coordinate(line, 5) : 8;
        POINT origin = ToScreen(run, 0, 0);
        auto client = [&](int64_t step, int64_t from, int64_t to) { return from + (to - from) * step / steps; };
        PointerEvent(run, Pointer::Press, x1, y1);
        for (int64_t step = 1; step <= steps; ++step) {
            // Screen points fixed at the press, whatever the panel does meanwhile.
            POINT now = ToScreen(run, 0, 0);
            PointerEvent(run, Pointer::Move, client(step, x1, x2) + origin.x - now.x,
                         client(step, y1, y2) + origin.y - now.y);
        }
        POINT now = ToScreen(run, 0, 0);
        PointerEvent(run, Pointer::Release, x2 + origin.x - now.x, y2 + origin.y - now.y);
    }));

}  // namespace
