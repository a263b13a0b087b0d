#include "sim/process.h"

#include "platform/framework/framework.h"
#include "platform/host/host_seam.h"
#include "protocol/panel_messages.h"
#include "sim/trace.h"
#include "sim/wmi_world.h"
#include "sim/world.h"

namespace sim {

std::string Leftovers() {
    return "gdi=" + std::to_string(host::LiveGdiObjects()) + " hooks=" + std::to_string(host::LiveHooks()) +
           " com=" + std::to_string(host::LiveComInitialisations()) + " timers=" + std::to_string(host::LiveTimers()) +
           " wmi=" + std::to_string(LiveWmiObjects());
}

int LeftoverCount() {
    return host::LiveGdiObjects() + host::LiveHooks() + host::LiveComInitialisations() + host::LiveTimers() +
           LiveWmiObjects();
}

Process::~Process() {
    if (host::ProcessStarted() && !host::ProcessEnded()) host::TerminateProcess(1);
    host::JoinProcess();
}

void Process::Start() {
    RunWorldStartHooks();
    AfxSetInstanceHandle(host::ProgramModule());
    Trace("process.start", "os=" + std::to_string(TheWorld().osMajor) + "." + std::to_string(TheWorld().osMinor) +
                               " screen=" + std::to_string(TheWorld().screenWidth) + "x" +
                               std::to_string(TheWorld().screenHeight));
    host::StartProcess([] { return AfxWinMain(); });
    NoteEnd();
}

void Process::RunUntilIdle() {
    host::RunUntilIdle();
    NoteEnd();
}

void Process::Advance(uint64_t ms) {
    host::Advance(ms);
    NoteEnd();
}

HWND Process::Panel() const { return FindWindowA(PANEL_WINDOW_CLASS, PANEL_WINDOW_TITLE); }

bool Process::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND panel = Panel();
    bool posted = panel && host::PostToProgram(panel, message, wParam, lParam);
    RunUntilIdle();
    return posted;
}

bool Process::Started() const { return host::ProcessStarted(); }
bool Process::Ended() const { return host::ProcessEnded(); }
int Process::ExitStatus() const { return host::ProcessExitStatus(); }

void Process::Terminate() {
    host::TerminateProcess(1);
    NoteEnd();
}

void Process::NoteEnd() {
    if (endNoted || !host::ProcessEnded()) return;
    endNoted = true;
    host::JoinProcess();
    SetTraceMuted(false);
    Trace("process.end", "status=" + std::to_string(host::ProcessExitStatus()) + " " + Leftovers());
}

}  // namespace sim
