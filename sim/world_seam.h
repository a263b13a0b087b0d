// The simulated notebook as the stand-in sees it: everything the stand-in
// (platform/host) reads of the world to answer the program, and the trace it
// records into. This is the only sim/ header a stand-in unit includes; what
// the world sets up in the stand-in is platform/host/host_seam.h. One section
// per area: a new area whose state the stand-in answers from adds its section
// here.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sim {

// ---- The core of the world ----
struct World {
    // The system
    int osMajor = 5;  // 5.1 is XP, 6.0 Vista
    int osMinor = 1;
    int screenWidth = 1024;
    int screenHeight = 600;
    // The system DPI: the primary monitor's scale at sign-in, what
    // GetDeviceCaps answers for LOGPIXELSX (96 is 100 %).
    int systemDpi = 96;
    bool layeredAvailable = true;     // user32 exports SetLayeredWindowAttributes
    bool instanceRunning = false;     // another instance already holds the mutex
    bool colorEngineRunning = false;  // the colour engine's window exists
    // Program resources that are missing or damaged (not a PNG) in this run.
    std::set<int> missingResources;
    std::set<int> damagedResources;
};

World& TheWorld();

// Parts of the notebook, the stand-in's own state among them, register their
// reset once (from a static initialiser of their unit); ResetWorld runs them.
struct WorldPart {
    WorldPart(const char* name, std::function<void()> reset);
};

// ---- The trace: what crosses the program's boundary ----
void Trace(const std::string& event, const std::string& details = std::string());
// While muted nothing is recorded: a process that has ended does not act.
void SetTraceMuted(bool muted);
// The thread that calls: "ui" (the program's UI thread), the name a thread
// of the simulated system gave itself (such as "audio"), or "driver" (the
// test or the scenario runner). Trace lines that matter for threads carry it.
std::string ThreadName();
std::string Hex(uint64_t value, int digits = 0);
std::string Quote(const std::string& text);

// ---- The display: the primary display's current mode ----
// The mode's size is the world's screen size.
struct DisplaySettings {
    bool readable = true;  // EnumDisplaySettingsA answers for the current mode
    int bitsPerPixel = 32;
    int refreshRate = 60;
    long refusal = 0;  // what ChangeDisplaySettingsA answers; 0 switches
};
DisplaySettings CurrentDisplaySettings();
// Counts a ChangeDisplaySettingsA call.
void NoteDisplayChangeRequest();
// Sets the current mode (and so the screen size).
void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate);

// ---- Monitors ----
// Each monitor in virtual-screen coordinates with its work area (what the
// taskbar leaves). The primary one is the display: at 0,0, of its current
// mode's size. Without any other, it is the only one.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct MonitorArea {
    int id = 0;  // the same while the monitor stays attached
    ScreenRect area;
    ScreenRect work;
    bool primary = false;
    // Its scale as a DPI (96 is 100 %). Windows before 8.1 scales every
    // monitor alike, by the system DPI: the stand-in answers that there.
    int dpi = 96;
};
// Every attached monitor: the primary first, then the others in the order
// they were added.
std::vector<MonitorArea> Monitors();

// ---- Power ----
int AcLineStatus();  // 0 battery, 1 mains, 255 unknown

// ---- The registry (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE) ----
// Hive "HKCU" or "HKLM"; key paths and value names compare without case.
struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};
bool RegistryKeyExists(const std::string& hive, const std::string& path);
void CreateRegistryKey(const std::string& hive, const std::string& path);
// Null when the key or the value is not there.
const RegistryValue* FindRegistryValue(const std::string& hive, const std::string& path, const std::string& name);
void SetRegistryValue(const std::string& hive, const std::string& path, const std::string& name, uint32_t type,
                      std::vector<uint8_t> data);

}  // namespace sim
