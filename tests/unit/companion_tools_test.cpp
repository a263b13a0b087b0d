// The companion tools' side of the protocol: what quellpadctl and the hot key
// post to the panel, and how the sibling stand-ins read the panel's commands.
#include <gtest/gtest.h>

#include "shell/panel_messages.h"
#include "tools/win/panel_requests.h"
#include "tools/win/sibling_commands.h"

namespace {

TEST(PanelRequests, EachVerbPostsTheMessageThePanelHandles) {
    struct Case {
        const char* verb;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"toggle", 0x049A, 0},
        {"brightness", 0x049A, 1},
        {"color", 0x049A, 2},
        {"quit", 0x0490, kQuitCode},
    };
    for (const Case& c : cases) {
        PanelRequest request{};
        ASSERT_TRUE(PanelRequestFor(c.verb, &request)) << c.verb;
        EXPECT_EQ(request.message, c.message) << c.verb;
        EXPECT_EQ(request.wParam, c.wParam) << c.verb;
        EXPECT_EQ(request.lParam, 0) << c.verb;
    }
}

TEST(PanelRequests, UnknownWordsAreRefused) {
    for (const char* verb : {"", "Toggle", "colour", "quit ", "show", "toggle|quit"}) {
        PanelRequest request{};
        EXPECT_FALSE(PanelRequestFor(verb, &request)) << '"' << verb << '"';
    }
    PanelRequest request{};
    EXPECT_FALSE(PanelRequestFor(nullptr, &request));
}

TEST(SiblingCommands, PowerManagerReadsBothCommandForms) {
    struct Case {
        WPARAM wParam;
        int step;
    };
    const Case cases[] = {
        {32969, 1},       {32976, 8},       // XP: 32968 + step
        {32968, -1},      {32977, -1},      // just outside the eight steps
        {0x000180C9, -1},                   // 32969 with a high word is no XP step
        {0x00010922, 2},  {0x00020922, 3},  // Vista modes kept as the step of the same name
        {0x00030922, 5},  {0x00040922, 8},
        {0x00000922, -1}, {0x00050922, -1},
        {0x0005006C, -1},                   // the OSD's command, not the power manager's
    };
    for (const Case& c : cases) EXPECT_EQ(PowerStepOfCommand(c.wParam), c.step) << std::hex << c.wParam;
}

}  // namespace
