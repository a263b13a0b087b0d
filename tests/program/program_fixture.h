// Whole-program tests: the real program in the simulated notebook. Each test
// is a process of its own (the program starts once per process).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "shell/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/process.h"
#include "sim/trace.h"
#include "sim/world.h"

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
    // Asserts that the events occur in this order in the trace.
    static void ExpectInOrder(std::initializer_list<std::pair<const char*, const char*>> events) {
        int at = 0;
        for (const auto& event : events) {
            int found = sim::TraceFind(event.first, event.second, at);
            ASSERT_GE(found, 0) << "missing " << event.first << " " << event.second << " after line " << at << "\n"
                                << TraceText();
            at = found + 1;
        }
    }
    sim::Process process;
};
