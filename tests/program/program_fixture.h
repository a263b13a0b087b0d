// Whole-program tests: the real program in the simulated notebook. Each test
// is a process of its own (the program starts once per process).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_seam.h"
#include "protocol/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/process.h"
#include "sim/trace.h"
#include "sim/world.h"
#include "tools/sequences/panel_sequences.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetWorld();
        sim::ClearTrace();
    }
    // XP on a 1024 x 600 screen unless the test set the world up otherwise.
    void Start() { process.Start(); }
    void Quit() { process.Post(UM_PANEL_QUIT, kQuitCode, 0); }
    CQuellpadDlg& Panel() { return *theDialog; }
    // The trace as text, one line each, for failure messages.
    static std::string TraceText() {
        std::string text;
        for (const sim::TraceLine& line : sim::TraceLog()) text += line.Text() + "\n";
        return text;
    }
    // Asserts that the events occur in this order in the trace, each matched
    // by its event and a part of its details; other lines may come between.
    static void ExpectInOrder(std::initializer_list<std::pair<const char*, const char*>> events) {
        int at = 0;
        for (const auto& event : events) {
            int found = sim::TraceFind(event.first, event.second, at);
            ASSERT_GE(found, 0) << "missing " << event.first << " " << event.second << " after line " << at << "\n"
                                << TraceText();
            at = found + 1;
        }
    }
    // Asserts that from trace line `from` on, the lines of the events this
    // list names are exactly these, in this order and number: each compared
    // by its event and a part of its details. Lines of other events are left
    // out. On a difference both sequences are printed side by side.
    static void ExpectSequence(size_t from, const std::vector<std::pair<std::string, std::string>>& wanted) {
        std::vector<sim::TraceLine> seen;
        std::vector<sim::TraceLine> log = sim::TraceLog();
        for (size_t i = from; i < log.size(); ++i) {
            bool named =
                std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == log[i].event; });
            if (named) seen.push_back(log[i]);
        }
        bool same = seen.size() == wanted.size();
        std::string table;
        for (size_t i = 0; i < std::max(seen.size(), wanted.size()); ++i) {
            bool match = i < seen.size() && i < wanted.size() && seen[i].event == wanted[i].first &&
                         seen[i].details.find(wanted[i].second) != std::string::npos;
            same = same && match;
            std::string want = i < wanted.size() ? wanted[i].first + " " + wanted[i].second : "(nothing)";
            char row[32];
            std::snprintf(row, sizeof row, "%s %2zu  ", match ? " " : "!", i + 1);
            table += row + want + "\n        seen: " + (i < seen.size() ? seen[i].Text() : "(nothing)") + "\n";
        }
        if (!same)
            ADD_FAILURE() << "expected " << wanted.size() << " lines, seen " << seen.size()
                          << " (! marks a difference):\n"
                          << table;
    }
    // Records afresh the messages the panel's window receives.
    void RecordPanelMessages() { host::RecordMessages(process.Panel()); }
    // The messages recorded are the named table's (tools/sequences), the
    // same the Wine run holds the real program to.
    static void ExpectMessages(const sequences::NamedSequence& table) {
        std::vector<sequences::Received> received;
        for (const host::ReceivedMessage& message : host::RecordedMessages())
            received.push_back(sequences::Received{message.message, message.wParam, message.posted});
        std::string difference = sequences::Compare(table, received);
        EXPECT_TRUE(difference.empty()) << difference;
    }
    sim::Process process;
};
