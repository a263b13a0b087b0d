// The program's start-up in the simulated notebook: the display, power and
// colour probes, the first focus row and the restore of the last resolution.
#include "platform/host/kernel_state.h"
#include "sim/display.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "tests/program/program_fixture.h"

namespace {

const char kBrivanta[] = "Software\\Brivanta";

class Startup : public ProgramTest {
protected:
    static int64_t StoredLastMode() {
        const sim::RegistryValue* value = sim::TheRegistry().GetValue("HKCU", kBrivanta, "LastDispMode");
        return value && value->data.size() == 4 ? static_cast<int32_t>(value->data[0] | value->data[1] << 8 |
                                                                       value->data[2] << 16 | value->data[3] << 24)
                                                : -1;
    }
};

// Without the hot-key device and audio (not yet in this notebook) the first
// available row takes the focus.
TEST_F(Startup, DisplayObjectAloneFocusesTheResolutionRow) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    sim::TheSiblings().powerManagerRunning = true;
    Start();
    EXPECT_EQ(Panel().focusRow, 2u);
    EXPECT_EQ(Panel().activeItem, -1);
    EXPECT_EQ(Panel().rowAvailable[RowResolution], 1);
    EXPECT_EQ(Panel().rowAvailable[RowPowerMode], 1);
}

TEST_F(Startup, PowerManagerAloneFocusesThePowerRow) {
    sim::TheSiblings().powerManagerRunning = true;
    Start();
    EXPECT_EQ(Panel().focusRow, 4u);
}

TEST_F(Startup, NothingAvailableFocusesRowZero) {
    Start();
    for (int row = 0; row < kRowCount; ++row) EXPECT_EQ(Panel().rowAvailable[row], 0) << row;
    EXPECT_EQ(Panel().focusRow, 0u);
    EXPECT_EQ(Panel().activeItem, -1);
}

TEST_F(Startup, LastResolutionRestoredThroughTheSystemWithoutDisplayObject) {
    sim::SetDisplayMode(1024, 600, 16, 60);
    sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 1);
    Start();
    EXPECT_EQ(Panel().resolutionMode, 1u);
    EXPECT_EQ(sim::TheWorld().screenWidth, 800);
    EXPECT_EQ(sim::TheWorld().screenHeight, 480);
    EXPECT_EQ(sim::TheDisplay().bitsPerPixel, 16);
    EXPECT_EQ(sim::TraceCount("display.change", "width=800 height=480 bpp=16 hz=60 flags=1 result=0"), 1);
    EXPECT_EQ(StoredLastMode(), 1);
    // The resolution row stays unavailable: its buttons need the object.
    EXPECT_EQ(Panel().rowAvailable[RowResolution], 0);
}

TEST_F(Startup, LastResolutionRestoredThroughTheDisplayObject) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    sim::SetDisplayMode(800, 600, 32, 60);
    sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 3);
    Start();
    EXPECT_EQ(Panel().resolutionMode, 3u);
    EXPECT_EQ(sim::TheDisplay().serviceRecords.size(), 1u);
    EXPECT_EQ(sim::TheDisplay().changeRequests, 0);
    EXPECT_EQ(sim::TheWorld().screenWidth, 1024);
    // The object the application created is released when it ends.
    EXPECT_EQ(sim::TheDisplay().liveServiceObjects, 1);
    Quit();
    ASSERT_TRUE(process.Ended());
    EXPECT_EQ(sim::TheDisplay().liveServiceObjects, 0);
}

TEST_F(Startup, StoredResolutionEqualToTheCurrentIsNotApplied) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    sim::SetDisplayMode(800, 600, 32, 60);
    sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 2);
    Start();
    EXPECT_EQ(Panel().resolutionMode, 2u);
    EXPECT_TRUE(sim::TheDisplay().serviceRecords.empty());
    EXPECT_EQ(sim::TraceCount("display.change"), 0);
    EXPECT_EQ(sim::TraceCount("reg.write"), 0);
}

TEST_F(Startup, RefusedRestoreKeepsTheStoredMode) {
    sim::TheDisplay().refusal = -2;
    sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 2);
    Start();
    // The panel shows the requested choice until the next read of the mode.
    EXPECT_EQ(Panel().resolutionMode, 2u);
    EXPECT_EQ(sim::TheWorld().screenWidth, 1024);
    EXPECT_EQ(sim::TraceCount("reg.write"), 0);
    EXPECT_EQ(StoredLastMode(), 2);
}

TEST_F(Startup, ColorAndPowerModesReadOnXp) {
    sim::TheWorld().colorEngineRunning = true;
    sim::TheSiblings().powerManagerRunning = true;
    sim::ThePower().acLineStatus = 1;
    sim::TheRegistry().SetDword("HKLM", "Software\\ZEL0100", "TINTARO_MODE", 5);
    sim::TheRegistry().SetString("HKCU", "Software\\TORQUA", "CurrentStep", "6");
    Start();
    EXPECT_EQ(Panel().colorMode, 5u);
    EXPECT_EQ(Panel().powerMode, 6u);
    EXPECT_EQ(Panel().itemEnabled[Power1], 1);
    EXPECT_EQ(Panel().itemEnabled[Power4], 0);
    // The colour mode is read once the panel has become layered.
    ExpectInOrder({{"layered.alpha", ""}, {"reg.open", "ZEL0100"}});
}

TEST_F(Startup, PowerModeFromTheActiveSchemeOnVista) {
    sim::TheWorld().osMajor = 6;
    sim::TheWorld().osMinor = 0;
    sim::TheSiblings().powerManagerRunning = true;
    sim::ThePower().activeScheme = sim::PowerManagerScheme(3);
    Start();
    EXPECT_EQ(Panel().powerMode, 3u);
    EXPECT_EQ(Panel().itemEnabled[Power4], 1);
    EXPECT_EQ(Panel().itemEnabled[Power5], 0);
    EXPECT_EQ(host::LiveLocalAllocations(), 0);
    EXPECT_EQ(sim::TraceCount("module.free", "powrprof"), 1);
}

}  // namespace
