// Messages other programs post to the panel. Those the system only sends
// (creation and destruction) change nothing; the others keep their meaning:
// WM_CLOSE and the OK and Cancel commands end the program, as the dialog
// framework's defaults do, and so does the quit request, even inside the
// system's move loop or behind a backlog of toggles.
#include "platform/host/clock.h"
#include "platform/host/desktop.h"
#include "platform/host/input.h"
#include "tests/program/program_fixture.h"

namespace {

struct Posted {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
void PrintTo(const Posted& posted, std::ostream* out) { *out << posted.name; }

class SystemMessagePosted : public ProgramTest, public ::testing::WithParamInterface<Posted> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sim::TheWorld().colorEngineRunning = true;
    }
    void Toggle() { process.Post(UM_PANEL_CONTROL, 0, 0); }
    // The panel still shows and hides, quits on the quit message only, and
    // its teardown runs exactly once.
    void ExpectPanelLivesOnAndQuitsOnce() {
        ASSERT_FALSE(process.Ended()) << TraceText();
        Toggle();
        EXPECT_EQ(Panel().panelShown, 1);
        EXPECT_TRUE(IsWindowVisible(process.Panel())) << TraceText();
        Toggle();
        EXPECT_FALSE(IsWindowVisible(process.Panel()));
        EXPECT_EQ(sim::TraceCount("hook.remove"), 0) << TraceText();
        process.Post(UM_PANEL_QUIT, 0, 0);
        ASSERT_FALSE(process.Ended());
        Quit();
        ASSERT_TRUE(process.Ended()) << TraceText();
        EXPECT_EQ(process.ExitStatus(), 0);
        EXPECT_EQ(sim::TraceCount("hook.remove"), 1);
        EXPECT_EQ(sim::TraceCount("window.destroy", "win=CQuellpad"), 1);
        EXPECT_EQ(sim::LeftoverCount(), 0) << sim::Leftovers();
    }
};

TEST_P(SystemMessagePosted, IsIgnored) {
    Start();
    process.Post(GetParam().message, GetParam().wParam, GetParam().lParam);
    ExpectPanelLivesOnAndQuitsOnce();
}

// Posted while the panel is dragged by its caption: the system's move loop
// dispatches it, not the dialog's own loop.
TEST_P(SystemMessagePosted, IsIgnoredDuringACaptionDrag) {
    Start();
    Toggle();
    POINT caption{panelLeft + 40, panelTop + 300};
    host::QueueMouseMove(caption);
    host::QueueMouseButton(true, caption);
    process.RunUntilIdle();
    ASSERT_EQ(sim::TraceCount("move.begin"), 1) << TraceText();
    process.Post(GetParam().message, GetParam().wParam, GetParam().lParam);
    host::QueueMouseButton(false, POINT{caption.x + 10, caption.y});
    process.RunUntilIdle();
    Toggle();
    ExpectPanelLivesOnAndQuitsOnce();
}

INSTANTIATE_TEST_SUITE_P(Messages, SystemMessagePosted,
                         ::testing::Values(Posted{"Destroy", WM_DESTROY, 0, 0}, Posted{"NcDestroy", WM_NCDESTROY, 0, 0},
                                           Posted{"InitDialogWithoutDialog", WM_INITDIALOG, 0, 0},
                                           Posted{"InitDialogWithNumber", WM_INITDIALOG, 1, 0x7FFF0010},
                                           // Refused by PostMessage: the pointer would mean nothing.
                                           Posted{"WindowPosChanging", WM_WINDOWPOSCHANGING, 0, 17},
                                           // Not a timer procedure of the program: dropped by the dispatch.
                                           Posted{"TimerWithProcedure", WM_TIMER, 1, 17}),
                         [](const ::testing::TestParamInfo<Posted>& info) { return std::string(info.param.name); });

class EndingMessagePosted : public ProgramTest, public ::testing::WithParamInterface<Posted> {};

TEST_P(EndingMessagePosted, EndsTheProgramCleanly) {
    Start();
    process.Post(UM_PANEL_CONTROL, 0, 0);
    process.Post(GetParam().message, GetParam().wParam, GetParam().lParam);
    ASSERT_TRUE(process.Ended()) << TraceText();
    EXPECT_EQ(process.ExitStatus(), 0);
    EXPECT_EQ(sim::TraceCount("hook.remove"), 1);
    EXPECT_EQ(sim::LeftoverCount(), 0) << sim::Leftovers();
}

// Posted while a caption press holds the panel in the system's move loop,
// which never looks at the dialog's flag: the program ends all the same, the
// loop first.
TEST_P(EndingMessagePosted, EndsTheProgramDuringACaptionDrag) {
    Start();
    process.Post(UM_PANEL_CONTROL, 0, 0);
    POINT caption{panelLeft + 40, panelTop + 300};
    host::QueueMouseMove(caption);
    host::QueueMouseButton(true, caption);
    process.RunUntilIdle();
    ASSERT_EQ(sim::TraceCount("move.begin"), 1) << TraceText();
    process.Post(GetParam().message, GetParam().wParam, GetParam().lParam);
    ASSERT_TRUE(process.Ended()) << TraceText();
    EXPECT_EQ(process.ExitStatus(), 0);
    EXPECT_EQ(sim::TraceCount("move.end"), 1);
    EXPECT_EQ(sim::TraceCount("hook.remove"), 1);
    EXPECT_EQ(sim::LeftoverCount(), 0) << sim::Leftovers();
}

INSTANTIATE_TEST_SUITE_P(Messages, EndingMessagePosted,
                         ::testing::Values(Posted{"Close", WM_CLOSE, 0, 0}, Posted{"Ok", WM_COMMAND, IDOK, 0},
                                           Posted{"Cancel", WM_COMMAND, IDCANCEL, 0},
                                           Posted{"QuitRequest", UM_PANEL_QUIT, kQuitCode, 0}),
                         [](const ::testing::TestParamInfo<Posted>& info) { return std::string(info.param.name); });

// Others may post toggles faster than the panel fades (a quarter of a second
// each): a quit posted behind a backlog of them ends the program after the
// one toggle the loop was already waiting for, not after all of them.
class QuitRequestPosted : public ProgramTest {};

TEST_F(QuitRequestPosted, OvertakesABacklogOfToggles) {
    Start();
    for (int i = 0; i < 40; ++i) host::PostToProgram(process.Panel(), UM_PANEL_CONTROL, kControlToggle, 0);
    uint64_t t0 = host::Now();
    Quit();
    ASSERT_TRUE(process.Ended()) << TraceText();
    EXPECT_EQ(process.ExitStatus(), 0);
    EXPECT_LE(sim::TraceCount("window.show"), 1) << TraceText();
    EXPECT_LT(host::Now() - t0, 2 * 275u);
    EXPECT_EQ(sim::TraceCount("hook.remove"), 1);
    EXPECT_EQ(sim::LeftoverCount(), 0) << sim::Leftovers();
}

// A modal loop of the system's that no flag shows and that ends on WM_QUIT
// alone, as a dialog box of the system's does (Wine opens one for a posted
// system command); it dispatches the panel's messages meanwhile.
TEST_F(QuitRequestPosted, EndsAModalLoopOfTheSystemsThatOnlyWmQuitEnds) {
    Start();
    bool loopEnded = false;
    host::CallOnProgramThread([&] {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
        loopEnded = true;
    });
    process.Post(UM_PANEL_CONTROL, kControlToggle, 0);
    ASSERT_TRUE(IsWindowVisible(process.Panel())) << TraceText();
    Quit();
    process.Advance(500);
    ASSERT_TRUE(process.Ended()) << TraceText();
    EXPECT_TRUE(loopEnded);
    EXPECT_EQ(process.ExitStatus(), 0);
    EXPECT_EQ(sim::TraceCount("hook.remove"), 1);
    EXPECT_EQ(sim::LeftoverCount(), 0) << sim::Leftovers();
}

}  // namespace
