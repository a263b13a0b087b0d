// Runs the real program in the simulated notebook: the driver's side of a
// run (a test or the scenario runner). The program runs once per host
// process, as on Windows, where its globals start afresh with each process.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win32.h"

namespace sim {

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts the program in the world as configured and runs it until it is
    // idle, waiting for its first message, or has ended.
    void Start();
    void RunUntilIdle();
    // Moves the virtual clock on, delivering every timer due on the way.
    void Advance(uint64_t ms);

    // The panel window: class "CQuellpad", title "Quellpad"; null when none.
    HWND Panel() const;
    // Posts to the panel as the hot-key service does, then runs until idle.
    // False when the system refused it (a message carrying a pointer) or there is no panel.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam);

    bool Started() const;
    bool Ended() const;
    int ExitStatus() const;
    // Ends the program as the system ends a process, without its clean-up.
    void Terminate();

private:
    void NoteEnd();
    bool endNoted = false;
};

// What a process left behind: live GDI objects, hooks, COM initialisations
// of the UI thread, timers and WMI objects, strings and arrays, as
// "gdi=0 hooks=0 com=0 timers=0 wmi=0".
std::string Leftovers();
int LeftoverCount();

}  // namespace sim
