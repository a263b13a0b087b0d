// The panel's view of the settings rebuilt while it runs: at each show, on a
// change of power source, and at logon or console connect.
#include <cstring>

#include "backends/power_manager_link.h"
#include "platform/host/clock.h"
#include "sim/display.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "tests/program/program_fixture.h"

namespace {

const char kTorqua[] = "Software\\TORQUA";
const char kBrivanta[] = "Software\\Brivanta";

class Refresh : public ProgramTest {
protected:
    void TearDown() override {
        if (process.Started() && !process.Ended()) Quit();
    }
    void Toggle() { process.Post(UM_PANEL_CONTROL, 0, 0); }
    void SetColorEngine(bool running) {
        sim::TheWorld().colorEngineRunning = running;
        sim::SyncSiblingWindows();
    }
    PanelState StateNow() { return static_cast<PanelState&>(Panel()); }
    static bool SameState(const PanelState& a, const PanelState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(Refresh, ColorEngineQuittingWhileHiddenMovesTheFocusOffItsRowAtTheNextShow) {
    sim::TheWorld().colorEngineRunning = true;
    Start();
    Toggle();
    Panel().focusRow = RowColorMode;  // where the keyboard left it
    Toggle();
    SetColorEngine(false);
    EXPECT_EQ(Panel().itemEnabled[ColorNormal], 1);  // nothing noticed while hidden

    Toggle();
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));
    EXPECT_EQ(Panel().rowAvailable[RowColorMode], 0);
    for (int item = ColorNormal; item <= ColorMyProfile; ++item) EXPECT_EQ(Panel().itemEnabled[item], 0) << item;

    // Back again: the row returns; a focus elsewhere stays where it is.
    Toggle();
    SetColorEngine(true);
    Panel().focusRow = RowPowerMode;
    Toggle();
    EXPECT_EQ(Panel().rowAvailable[RowColorMode], 1);
    for (int item = ColorNormal; item <= ColorMyProfile; ++item) EXPECT_EQ(Panel().itemEnabled[item], 1) << item;
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowPowerMode));

    Toggle();
    SetColorEngine(false);
    Toggle();
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowPowerMode));
}

TEST_F(Refresh, PowerSourceChangeReprobesThePowerButtonsThenReadsTheModeAndRepaintsAfter100ms) {
    sim::TheSiblings().powerManagerRunning = true;
    sim::TheRegistry().SetString("HKCU", kTorqua, "CurrentStep", "2");
    Start();
    Toggle();
    ASSERT_EQ(Panel().powerMode, 2u);

    // On battery the manager switches itself to battery saving.
    sim::ThePower().acLineStatus = 0;
    sim::TheRegistry().SetString("HKCU", kTorqua, "CurrentStep", "8");
    uint64_t t0 = host::Now();
    int from = static_cast<int>(sim::TraceLog().size());
    process.Post(WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);

    int probe = sim::TraceFind("power.status", "ac=0", from);
    ASSERT_GE(probe, 0) << TraceText();
    EXPECT_EQ(sim::TraceLog()[probe].time, t0);
    int read = sim::TraceFind("reg.read", "CurrentStep", probe);
    ASSERT_GE(read, 0) << TraceText();
    EXPECT_EQ(sim::TraceLog()[read].time, t0 + 100);
    int paint = sim::TraceFind("window.paint", "copy x=0 y=0 cx=776 cy=408", read);
    ASSERT_GE(paint, 0) << TraceText();
    EXPECT_EQ(sim::TraceLog()[paint].time, t0 + 100);

    EXPECT_EQ(Panel().powerMode, 8u);
    std::array<int32_t, kXpPowerModeCount> expected = PowerButtonsEnabled(0, 0);
    for (int i = 0; i < kXpPowerModeCount; ++i) EXPECT_EQ(Panel().itemEnabled[Power1 + i], expected[i]) << i;
}

TEST_F(Refresh, OtherPowerEventsChangeNothing) {
    sim::TheSiblings().powerManagerRunning = true;
    Start();
    Toggle();
    sim::ThePower().acLineStatus = 0;  // a probe would show
    PanelState before = StateNow();
    size_t lines = sim::TraceLog().size();
    for (WPARAM event : {WPARAM(PBT_APMQUERYSUSPEND), WPARAM(PBT_APMSUSPEND), WPARAM(PBT_APMRESUMESUSPEND),
                         WPARAM(PBT_APMRESUMEAUTOMATIC), WPARAM(9), WPARAM(11), ~WPARAM(0)})
        process.Post(WM_POWERBROADCAST, event, 0);
    EXPECT_TRUE(SameState(before, StateNow()));
    EXPECT_EQ(sim::TraceLog().size(), lines) << TraceText();
}

// The display may have been left elsewhere by another user or the console:
// the resolution last chosen in the panel is put back when it differs.
TEST_F(Refresh, LogonAndConsoleConnectRestoreTheLastResolutionOnlyWhenItDiffers) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    sim::SetDisplayMode(1024, 600, 32, 60);
    sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 3);
    Start();
    ASSERT_EQ(sim::TheDisplay().serviceRecords.size(), 0u);

    const struct {
        WPARAM event;
        int width, height;  // the display as the session finds it
        bool stored;        // LastDispMode present
        bool restored;
    } cases[] = {
        {WTS_SESSION_LOGON, 800, 480, true, true},   {WTS_SESSION_LOGON, 1024, 600, true, false},
        {WTS_CONSOLE_CONNECT, 800, 600, true, true}, {WTS_CONSOLE_CONNECT, 1024, 600, true, false},
        {WTS_SESSION_LOGON, 800, 480, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "event " << c.event << " display " << c.width << "x" << c.height);
        sim::SetDisplayMode(c.width, c.height, 32, 60);
        if (!c.stored) sim::TheRegistry().DeleteValue("HKCU", kBrivanta, "LastDispMode");
        size_t records = sim::TheDisplay().serviceRecords.size();
        int lines = static_cast<int>(sim::TraceLog().size());
        process.Post(WM_WTSSESSION_CHANGE, c.event, 0);
        EXPECT_EQ(sim::TheDisplay().serviceRecords.size(), records + (c.restored ? 1 : 0));
        EXPECT_EQ(sim::TheWorld().screenWidth, c.restored ? 1024 : c.width);
        if (c.restored) {
            EXPECT_EQ(Panel().resolutionMode, 3u);
        }
        // Nothing is repainted.
        EXPECT_EQ(sim::TraceFind("window.paint", "", lines), -1);
    }
}

TEST_F(Refresh, OtherSessionEventsChangeNothing) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 3);
    Start();
    sim::SetDisplayMode(800, 480, 32, 60);  // a logon would restore
    PanelState before = StateNow();
    size_t lines = sim::TraceLog().size();
    for (WPARAM event : {WPARAM(WTS_CONSOLE_DISCONNECT), WPARAM(WTS_REMOTE_CONNECT), WPARAM(WTS_REMOTE_DISCONNECT),
                         WPARAM(WTS_SESSION_LOGOFF), WPARAM(WTS_SESSION_LOCK), WPARAM(WTS_SESSION_UNLOCK), WPARAM(0),
                         WPARAM(9), ~WPARAM(0)})
        process.Post(WM_WTSSESSION_CHANGE, event, 0);
    EXPECT_TRUE(SameState(before, StateNow()));
    EXPECT_EQ(sim::TraceLog().size(), lines) << TraceText();
    EXPECT_EQ(sim::TheWorld().screenWidth, 800);
}

}  // namespace
