// The stand-in as the simulated notebook sees it: everything the world (sim/)
// may set up in the stand-in, and how the driver runs the program. This is the
// only stand-in header a unit of sim/ includes; what the stand-in reads of the
// world is sim/world_seam.h. One section per area: a new area of the notebook
// whose answers the stand-in gives adds its section here.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace host {

// ---- The program's run (the driver's side of the virtual clock) ----
uint64_t Now();
// Starts the program's UI thread with `main` and runs it until it is idle
// (waiting for a message with none due) or has ended.
void StartProcess(std::function<int()> main);
// Lets the program run until it is idle again, without moving the clock.
void RunUntilIdle();
// Moves the clock forward by `ms`, delivering every timer that falls due on
// the way, in order; returns with the program idle at the new time.
void Advance(uint64_t ms);
bool ProcessStarted();
bool ProcessEnded();
int ProcessExitStatus();
// Ends a running program without any of its own clean-up, as the system
// ends a process; nothing it does afterwards is seen.
void TerminateProcess(int status);
// Waits for the program's thread after it ended (safe to call twice).
void JoinProcess();
// True on the program's UI thread.
bool OnProgramThread();
HMODULE ProgramModule();
// Queues a posted message for the UI thread; false (nothing queued) for a
// message that carries a pointer.
bool PostToProgram(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs `call` on the program's UI thread, as the system runs a call another
// program makes on one of the program's objects (an accessible object): when
// the program next waits for a message. Returns with the program idle again.
void CallOnProgramThread(std::function<void()> call);

// ---- What a process leaves behind ----
int LiveGdiObjects();
int LiveComInitialisations();  // on the UI thread
int LiveHooks();
int LiveTimers();

// ---- Modules and their exports ----
// Functions a module exports; `available` lets the world decide at run time.
void RegisterExport(const std::string& module, const std::string& name, FARPROC function,
                    std::function<bool()> available = nullptr);
// A module that LoadLibraryA can load (user32 and kernel32 are always there).
void RegisterLoadableModule(const std::string& module, std::function<bool()> available);

// ---- Device files: the world answers CreateFileA and DeviceIoControl ----
struct DeviceHandler {
    std::function<bool()> open;  // false: the device is not there
    std::function<BOOL(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)> control;
};
void RegisterDevice(const std::string& path, DeviceHandler handler);

// ---- COM: the classes CoCreateInstance can create ----
// The factory returns the object's IUnknown-derived interface for `iid`, or
// a failure code.
using ComFactory = std::function<HRESULT(REFIID iid, void** object)>;
void RegisterComClass(const CLSID& clsid, ComFactory factory);
void UnregisterComClass(const CLSID& clsid);
std::string GuidText(const GUID& guid);

// ---- Other programs' windows ----
// Creates a top-level window of another program (visible, not the program's).
HWND CreateForeignWindow(const std::string& className, const std::string& title,
                         std::function<LRESULT(UINT, WPARAM, LPARAM)> handler);
// Creates a visible child window of another program's window, with a control
// id; it is no top-level window, so it has no place in the z-order.
HWND CreateForeignChild(HWND parent, int controlId, const std::string& className, const std::string& title,
                        std::function<LRESULT(UINT, WPARAM, LPARAM)> handler);
// Removes a window of another program, as when that program closes it.
void RemoveForeignWindow(HWND window);
// Every top-level window on the desktop, the program's and other programs'.
std::vector<HWND> TopLevelWindows();
// A message the system sends a window: handled at once on the program's
// thread and by other programs' windows; queued for the program's thread when
// the driver sends it (only that thread runs the program's code).
void SendFromSystem(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A monitor's scale changed: each window of the program on it hears of its
// new DPI (WM_DPICHANGED), where the system tells programs so.
void NoteMonitorScaleChanged();
// The desktop as it is before the program starts: no windows, no queue.
void ResetDesktop();
// Makes a window the foreground window, with the keyboard focus (the desktop
// before the program runs).
void SetDesktopForeground(HWND window);

// ---- The messages one of the program's windows receives ----
// Every message its window procedure is called with, in order: sent (a call
// of the procedure from the system or a SendMessage) or posted (dispatched
// from its thread's queue: posted messages, input, paint and timers).
struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    bool posted;
};
// Starts recording afresh for `window` (nullptr: stops).
void RecordMessages(HWND window);
std::vector<ReceivedMessage> RecordedMessages();

// ---- The multimedia mixer: devices, destination lines and controls ----
struct MixerControlModel {
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t flags = 0;  // MIXERCONTROL_CONTROLF_*
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t steps = 0;
    uint32_t items = 0;  // multiple-item count (MIXERCONTROL_CONTROLF_MULTIPLE)
    std::string name;
    // channel-major: entry [channel * max(items, 1) + item]; sized by the
    // line's channel count (1 for a uniform control)
    std::vector<uint32_t> values;
    // What the driver claims in the control's record, when it lies.
    int64_t reportedItems = -1;
};

struct MixerLineModel {
    uint32_t id = 0;
    uint32_t destination = 0;
    uint32_t componentType = 0;
    uint32_t channels = 2;
    std::string name;
    std::vector<MixerControlModel> controls;
    // What the driver claims in the line's record, when it lies.
    int64_t reportedChannels = -1;
    int64_t reportedControls = -1;
};

struct MixerDeviceModel {
    std::string name = "Simulated Mixer";
    std::vector<MixerLineModel> lines;
};

struct MixerSystem {
    std::vector<MixerDeviceModel> devices;
    int waveMapperMixer = 0;  // mixer behind the default wave output; -1: none
    bool waveOutOpenFails = false;
    bool mixerOpenFails = false;
    uint32_t nextControlId = 1;  // ids handed out by AddControl
};

MixerSystem& Mixers();
void ResetMixers();
MixerLineModel& AddLine(MixerDeviceModel& device, uint32_t componentType, uint32_t channels, const std::string& name);
// Every entry of the new control holds `value`, except in a single-select
// list (MUX, single select), which starts with its first item selected.
MixerControlModel& AddControl(MixerLineModel& line, uint32_t type, uint32_t flags, uint32_t minimum, uint32_t maximum,
                              uint32_t items, uint32_t value);
// The first destination line of this component type; null when none.
MixerLineModel* FindMixerLine(uint32_t componentType);
// A change made outside the program: every entry of the control takes the
// value, and every open handle's callback window is told.
void ChangeMixerControl(uint32_t controlId, uint32_t value);

// ---- WMI: root\wmi's display brightness and how its calls behave ----
// The world fills it; wmi.cpp answers the program's calls from it.

// The calls that can be made to fail or to hang.
enum class WmiCall {
    Connect,  // IWbemLocator::ConnectServer
    Query,    // the WmiMonitorBrightness query (its enumerator's Next)
    Methods,  // the WmiMonitorBrightnessMethods query and the class's definition
    Set,      // WmiSetBrightness (its call result's status)
    Count
};

enum class WmiTrouble {
    None,
    Fails,  // the call answers WBEM_E_FAILED
    Hangs,  // no answer: a wait with a time limit runs out (the clock moves on by it)
};

struct WmiSystem {
    // One display with brightness control (both classes have its instance),
    // or none: every query then answers no instance, as on a machine whose
    // display offers none (and as Wine answers).
    bool monitorPresent = false;
    std::string instanceName = "DISPLAY\\QPD0776\\4&1f2e3d4c&0&UID265988_0";
    uint8_t currentBrightness = 100;  // percent
    std::vector<uint8_t> levels;      // WmiMonitorBrightness.Level, as reported
    WmiTrouble trouble[static_cast<int>(WmiCall::Count)] = {};

    uint32_t setCalls = 0;  // WmiSetBrightness calls that succeeded, the level kept or not
};

WmiSystem& Wmi();
// Back to no display; objects, strings and arrays still held keep counting.
void ResetWmi();
// WMI objects, strings (BSTR) and arrays handed out or allocated and not yet
// released, freed or cleared.
int LiveWmiObjects();

}  // namespace host
