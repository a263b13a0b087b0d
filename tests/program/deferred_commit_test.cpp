// Keyboard choices in the button rows wait 2 s before they reach their
// back-end. The proposals are made as the keyboard handler makes them, while
// the program is idle between messages.
#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "platform/host/clock.h"
#include "sim/display.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "tests/program/program_fixture.h"

namespace {

class DeferredCommit : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sim::TheWorld().colorEngineRunning = true;
        sim::TheSiblings().powerManagerRunning = true;
        sim::TheDisplay().service = sim::DisplayServiceState::Present;
        sim::SetDisplayMode(1024, 600, 32, 60);
        sim::TheRegistry().SetString("HKCU", "Software\\TORQUA", "CurrentStep", "1");
        sim::TheRegistry().SetDword("HKCU", "Software\\ZEL0100", "TINTARO_MODE", 1);
    }
    void TearDown() override {
        if (process.Started() && !process.Ended()) Quit();
    }
    void StartShown() {
        Start();
        process.Post(UM_PANEL_CONTROL, 0, 0);
        ASSERT_EQ(Panel().powerMode, 1u);
    }
    // One Left/Right press in the power row, as the keyboard makes it.
    void ProposePower(uint32_t choice) {
        Panel().focusRow = RowPowerMode;
        Panel().BeginCandidate(Panel().powerMode);
        Panel().ProposeChoice(choice, 10, Panel().powerMode);
    }
    static size_t PowerCommands() { return sim::TheSiblings().powerCommands.size(); }
    // Everything any row's back-end was told.
    static size_t BackEndCalls() {
        return sim::TheSiblings().powerCommands.size() + sim::TheSiblings().colorCommands.size() +
               sim::TheDisplay().serviceRecords.size() + sim::TheDisplay().changeRequests;
    }
};

TEST_F(DeferredCommit, FourProposalsInARowSendOnlyTheLastOnce2sAfterIt) {
    StartShown();
    for (uint32_t choice : {2u, 3u, 4u, 5u}) {
        ProposePower(choice);
        process.Advance(1500);  // never long enough to commit
    }
    EXPECT_EQ(PowerCommands(), 0u);
    EXPECT_EQ(Panel().activeItem, Power5);
    process.Advance(499);
    EXPECT_EQ(PowerCommands(), 0u);
    process.Advance(1);
    ASSERT_EQ(PowerCommands(), 1u);
    EXPECT_EQ(sim::TheSiblings().powerCommands[0].wParam, XpPowerCommand(5));
    EXPECT_EQ(Panel().powerMode, 5u);
    EXPECT_EQ(Panel().commitPending, 0);
    EXPECT_EQ(Panel().activeItem, -1);
    EXPECT_EQ(sim::TraceCount("timer.kill", "id=2"), 4) << TraceText();  // three restarts, then the expiry
    process.Advance(5000);
    EXPECT_EQ(PowerCommands(), 1u);
}

TEST_F(DeferredCommit, SteppingBackToTheCurrentChoiceCancels) {
    StartShown();
    ProposePower(2);
    process.Advance(1000);
    ProposePower(1);
    EXPECT_EQ(Panel().commitPending, 0);
    EXPECT_EQ(Panel().activeItem, Power1);  // the current choice stays highlighted
    process.Advance(3000);
    EXPECT_EQ(PowerCommands(), 0u);
    EXPECT_EQ(Panel().activeItem, Power1);
    EXPECT_EQ(Panel().powerMode, 1u);
}

TEST_F(DeferredCommit, CommitWithNothingPendingChangesNothing) {
    StartShown();
    Panel().focusRow = RowPowerMode;
    Panel().activeItem = Power4;
    size_t lines = sim::TraceLog().size();
    Panel().CommitPendingChoice();
    EXPECT_EQ(Panel().activeItem, Power4);
    EXPECT_EQ(Panel().powerMode, 1u);
    EXPECT_EQ(sim::TraceLog().size(), lines);
}

// Each row commits through its own back-end, by the focused row and the
// highlighted item; a choice equal to the current one, an item outside the
// row, and the colour row without its engine send nothing.
TEST_F(DeferredCommit, ExpiryAppliesTheHighlightedItemOfTheFocusedRow) {
    StartShown();
    ASSERT_EQ(Panel().resolutionMode, 3u);
    ASSERT_EQ(Panel().colorMode, 1u);
    const struct {
        const char* what;
        int row;
        int activeItem;  // as the proposal, or a pointer press, left it
        bool colorEnabled;
        uint32_t PanelState::*mode;
        uint32_t modeAfter;
        int calls;
    } cases[] = {
        {"power", RowPowerMode, Power6, true, &PanelState::powerMode, 6, 1},
        {"power, the current mode", RowPowerMode, Power6, true, &PanelState::powerMode, 6, 0},
        {"power, item of another row", RowPowerMode, Res800x600, true, &PanelState::powerMode, 6, 0},
        {"power, press on empty space", RowPowerMode, NoItem, true, &PanelState::powerMode, 6, 0},
        {"resolution", RowResolution, Res800x480, true, &PanelState::resolutionMode, 1, 1},
        {"resolution, no item", RowResolution, NoItem, true, &PanelState::resolutionMode, 1, 0},
        {"colour", RowColorMode, ColorVivid, true, &PanelState::colorMode, 3, 1},
        {"colour, engine gone", RowColorMode, ColorSoft, false, &PanelState::colorMode, 3, 0},
        {"colour, power item", RowColorMode, Power2, true, &PanelState::colorMode, 3, 0},
        {"slider row", RowVolume, Power2, true, &PanelState::powerMode, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int item = ColorNormal; item <= ColorMyProfile; ++item) Panel().itemEnabled[item] = c.colorEnabled;
        Panel().focusRow = static_cast<uint32_t>(c.row);
        // Pending as after a proposal; the highlight may have moved since.
        Panel().ProposeChoice(2, 0, 1);
        Panel().activeItem = c.activeItem;
        size_t calls = BackEndCalls();
        process.Advance(2000);
        EXPECT_EQ(Panel().commitPending, 0);
        EXPECT_EQ(Panel().activeItem, -1);
        EXPECT_EQ(Panel().*c.mode, c.modeAfter);
        EXPECT_EQ(BackEndCalls(), calls + c.calls);
    }
    EXPECT_EQ(sim::TheSiblings().powerCommands.back().wParam, XpPowerCommand(6));
    EXPECT_EQ(sim::TheSiblings().colorCommands.back().wParam, ColorModeCommand(3));
    EXPECT_EQ(sim::TheWorld().screenWidth, 800);
}

// The same choices committed at once, as Up, Down and the hiding toggle do.
TEST_F(DeferredCommit, CommitNowAppliesOnceAndClearsTheHighlight) {
    StartShown();
    ProposePower(4);
    Panel().CommitPendingChoice();
    EXPECT_EQ(PowerCommands(), 1u);
    EXPECT_EQ(Panel().powerMode, 4u);
    EXPECT_EQ(Panel().activeItem, -1);
    EXPECT_EQ(Panel().commitPending, 0);
    process.Advance(3000);  // the timer went with the commit
    EXPECT_EQ(PowerCommands(), 1u);

    // Pending on the current mode (the mode changed under the candidate):
    // nothing is sent, the highlight still goes.
    ProposePower(2);
    Panel().powerMode = 2;
    Panel().CommitPendingChoice();
    EXPECT_EQ(PowerCommands(), 1u);
    EXPECT_EQ(Panel().activeItem, -1);
}

}  // namespace
