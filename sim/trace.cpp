/*
 * Records trace lines in memory, copies them to optional streams and hands them to one listener.
 * Any thread may record, since one mutex guards the log and its settings. The searches work on a
 * copy of the log, so they hold no lock while they compare.
 */
#include "sim/trace.h"

#include <mutex>

#include "platform/host/host_seam.h"

namespace sim {
namespace {
std::mutex traceMutex;
// Never destroyed: the program's static objects may still act at exit.
std::vector<TraceLine>& lines = *new std::vector<TraceLine>;
FILE* echo = nullptr;
FILE* file = nullptr;
bool muted = false;
std::function<void(const TraceLine&)> listener;
}  // namespace

std::string TraceLine::Text() const {
    std::string text = "t=" + std::to_string(time) + " " + event;
    if (!details.empty()) text += " " + details;
    return text;
}

void Trace(const std::string& event, const std::string& details) {
    // Filled under the lock but called after its release: the mutex is not recursive, so a
    // listener that itself traces or reads the log would otherwise deadlock.
    std::function<void(const TraceLine&)> notify;
    TraceLine line{host::Now(), event, details};
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        if (muted) return;
        lines.push_back(line);
        if (echo) {
            std::fprintf(echo, "%s\n", line.Text().c_str());
            std::fflush(echo);
        }
        if (file) {
            std::fprintf(file, "%s\n", line.Text().c_str());
            std::fflush(file);
        }
        notify = listener;
    }
    if (notify) notify(line);
}

void SetTraceListener(std::function<void(const TraceLine&)> newListener) {
    std::lock_guard<std::mutex> lock(traceMutex);
    listener = std::move(newListener);
}

std::vector<TraceLine> TraceLog() {
    std::lock_guard<std::mutex> lock(traceMutex);
    return lines;
}

void ClearTrace() {
    std::lock_guard<std::mutex> lock(traceMutex);
    lines.clear();
}

void SetTraceEcho(FILE* stream) {
    std::lock_guard<std::mutex> lock(traceMutex);
    echo = stream;
}

void SetTraceFile(FILE* stream) {
    // The stream stays the caller's. Nothing here closes it, so it must remain open until another
    // stream or null replaces it.
    std::lock_guard<std::mutex> lock(traceMutex);
    file = stream;
}

void SetTraceMuted(bool value) {
    std::lock_guard<std::mutex> lock(traceMutex);
    muted = value;
}

std::vector<TraceLine> TraceEvents(const std::string& event) {
    std::vector<TraceLine> found;
    for (const TraceLine& line : TraceLog())
        if (line.event == event) found.push_back(line);
    return found;
}

// An empty `detailsPart` is found in any text, so the default counts by event alone.
int TraceCount(const std::string& event, const std::string& detailsPart) {
    int count = 0;
    for (const TraceLine& line : TraceLog())
        if (line.event == event && line.details.find(detailsPart) != std::string::npos) ++count;
    return count;
}

// To walk through matches, pass the last result plus one; a start past the end gives -1.
int TraceFind(const std::string& event, const std::string& detailsPart, int from) {
    std::vector<TraceLine> log = TraceLog();
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(log.size()); ++i)
        if (log[i].event == event && log[i].details.find(detailsPart) != std::string::npos) return i;
    return -1;
}

namespace {
// Only the pointer is kept, so the text must outlive its use by the thread, as a literal does.
thread_local const char* threadName = nullptr;
}

std::string ThreadName() {
    if (host::OnProgramThread()) return "ui";
    return threadName ? threadName : "driver";
}

void SetThreadName(const char* name) { threadName = name; }

// `digits` is a minimum width: Hex(0x1F, 4) gives "0x001F", and Hex(0x1F) gives "0x1F".
std::string Hex(uint64_t value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace sim
