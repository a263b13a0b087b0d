// The message sequences the panel's window receives at a show, a hide and
// its teardown, as tables of expected messages with flags (sent or posted,
// optional, wParam compared). The same tables are compared with what the
// stand-in delivers (tests/program) and with what Windows delivers under
// Wine (recorded by the test-only hook of tools/win), so the stand-in's
// order of messages is held to the system's.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace sequences {

enum MessageFlags : unsigned {
    kSent = 1,      // a call of the window procedure (SendMessage, the system)
    kPosted = 2,    // dispatched from the queue
    kOptional = 4,  // may be missing: sent only with an input method, which the stand-in has not
    kWParam = 8,    // wParam compared too
};

struct ExpectedMessage {
    UINT message;
    unsigned flags;
    WPARAM wParam;
};

struct Received {
    UINT message;
    WPARAM wParam;
    bool posted;
};

struct NamedSequence {
    const char* name;
    const ExpectedMessage* messages;
    size_t count;
};

// From the toggle that shows the hidden panel until it waits again.
extern const NamedSequence kShowSequence;
// From the toggle that hides the shown panel until it waits again.
extern const NamedSequence kHideSequence;
// From the quit request to the hidden panel until its window is gone.
extern const NamedSequence kTeardownSequence;
// Every table, by name.
extern const NamedSequence* const kAllSequences[3];
const NamedSequence* FindSequence(const std::string& name);

// Messages no table speaks of: the pointer over a window that appears, icon
// and object queries, input-method notes, the auto-hide timer. Left out of
// what is compared.
bool Ignored(UINT message);

// Compares the messages received with the table. Empty when they agree;
// otherwise the two side by side, each difference marked with "!".
std::string Compare(const NamedSequence& expected, const std::vector<Received>& received);

const char* MessageName(UINT message);

// One received message per line, as the hook writes them: "sent|posted
// MESSAGE WPARAM" in hexadecimal (0x0046 0x0). False for a line of another form.
bool ParseReceived(const std::string& line, Received* out);
std::string FormatReceived(const Received& message);

}  // namespace sequences
