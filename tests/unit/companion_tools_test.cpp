// The companion tools' side of the protocol: what quellpadctl and the hot key
// post to the panel.
#include <gtest/gtest.h>

#include "protocol/panel_messages.h"
#include "tools/win/panel_requests.h"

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

}  // namespace
