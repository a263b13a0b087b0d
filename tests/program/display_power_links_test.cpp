// The resolution, colour and power back-ends against the simulated notebook:
// what they read, what they switch, and what reaches the sibling programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "panel/row_backends.h"
#include "platform/host/kernel_state.h"
#include "shell/shell_globals.h"
#include "sim/display.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace {

const char kBrivanta[] = "Software\\Brivanta";
const char kZel[] = "Software\\ZEL0100";
const char kTorqua[] = "Software\\TORQUA";

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Each case of a table gets a fresh notebook through Fresh(); the fixture's
// own SetUp and TearDown frame the whole test.
class Links : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Finish(); }
    void Fresh() {
        Finish();
        sim::ResetWorld();
        sim::ClearTrace();
        vistaMode = 0;
        state = PanelState();
        CoInitialize(nullptr);
        comUp = true;
    }
    void Finish() {
        if (displayService) displayService->Release();
        displayService = nullptr;
        if (comUp) CoUninitialize();
        comUp = false;
    }
    // The sibling windows and the display object appear as the world says.
    void Begin() {
        sim::RunWorldStartHooks();
        if (sim::TheDisplay().service != sim::DisplayServiceState::Absent) {
            ASSERT_EQ(CreateDisplayService(&displayService), S_OK);
        }
    }
    static int64_t StoredLastMode() {
        const sim::RegistryValue* value = sim::TheRegistry().GetValue("HKCU", kBrivanta, "LastDispMode");
        if (!value) return -1;
        int32_t stored = 0;
        std::memcpy(&stored, value->data.data(), std::min<size_t>(4, value->data.size()));
        return stored;
    }
    PanelState state;
    bool comUp = false;
};

// --- Resolution ---------------------------------------------------------

TEST_F(Links, CurrentResolutionFromTheDisplayMode) {
    struct Case {
        int width, height;
        uint32_t mode;
    } cases[] = {
        {800, 600, 2},
        {1024, 600, 3},
        {800, 480, 1},
        {1280, 800, 1},
    };
    Begin();
    for (const Case& c : cases) {
        sim::SetDisplayMode(c.width, c.height, 32, 60);
        state.resolutionMode = 0;
        ReadCurrentResolution(state);
        EXPECT_EQ(state.resolutionMode, c.mode) << c.width << "x" << c.height;
    }
    sim::TheDisplay().readable = false;
    state.resolutionMode = 3;
    ReadCurrentResolution(state);
    EXPECT_EQ(state.resolutionMode, 1u);
}

TEST_F(Links, LastResolutionOnlyWhenAValidModeIsStored) {
    struct Case {
        const char* what;
        bool stored;
        uint32_t type;
        std::vector<uint8_t> bytes;
        int32_t last;
    } cases[] = {
        {"missing", false, 0, {}, -1},
        {"0", true, 4, {0, 0, 0, 0}, -1},
        {"4", true, 4, {4, 0, 0, 0}, -1},
        {"-1", true, 4, {0xff, 0xff, 0xff, 0xff}, -1},
        {"2", true, 4, {2, 0, 0, 0}, 2},
        {"one byte 3", true, 3, {3}, 3},
        {"longer than 4 bytes", true, 3, {2, 0, 0, 0, 0}, -1},
        {"text 2", true, 1, {'2', 0}, -1},
    };
    Begin();
    for (const Case& c : cases) {
        sim::TheRegistry().Clear();
        if (c.stored) sim::TheRegistry().SetValue("HKCU", kBrivanta, "LastDispMode", c.type, c.bytes);
        EXPECT_EQ(ReadLastResolution(), c.last) << c.what;
    }
}

TEST_F(Links, ServiceGetsTheRecordAndTheModeIsRemembered) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    Begin();
    state.resolutionMode = 3;
    sim::SetDisplayMode(800, 600, 32, 60);
    EXPECT_EQ(ApplyResolution(state), 1);
    ASSERT_EQ(sim::TheDisplay().serviceRecords.size(), 1u);
    std::vector<uint8_t> expected(52, 0);
    expected[21] = 0x04;  // 1024
    expected[24] = 0x58;  // 600
    expected[25] = 0x02;
    expected[28] = 60;
    expected[32] = 32;
    EXPECT_EQ(sim::TheDisplay().serviceRecords[0], expected);
    EXPECT_EQ(sim::TheWorld().screenWidth, 1024);
    EXPECT_EQ(sim::TheDisplay().changeRequests, 0);
    EXPECT_EQ(StoredLastMode(), 3);
    const sim::RegistryValue* value = sim::TheRegistry().GetValue("HKCU", kBrivanta, "LastDispMode");
    EXPECT_EQ(value->type, 4u);
    EXPECT_EQ(value->data.size(), 4u);
}

TEST_F(Links, WithoutServiceOnlyTheSizeChanges) {
    sim::SetDisplayMode(1024, 600, 16, 75);
    Begin();
    state.resolutionMode = 1;
    EXPECT_EQ(ApplyResolution(state), 1);
    EXPECT_EQ(sim::TheWorld().screenWidth, 800);
    EXPECT_EQ(sim::TheWorld().screenHeight, 480);
    EXPECT_EQ(sim::TheDisplay().bitsPerPixel, 16);
    EXPECT_EQ(sim::TheDisplay().refreshRate, 75);
    EXPECT_EQ(sim::TraceCount("display.change", "flags=1"), 1);
    EXPECT_EQ(StoredLastMode(), 1);
}

TEST_F(Links, FailedSwitchLeavesLastModeUnchanged) {
    struct Case {
        const char* what;
        sim::DisplayServiceState service;
        long refusal;
        bool readable;
    } cases[] = {
        {"system fails", sim::DisplayServiceState::Absent, -1, true},
        {"system bad mode", sim::DisplayServiceState::Absent, -2, true},
        {"system asks for a restart", sim::DisplayServiceState::Absent, 1, true},
        {"mode unreadable", sim::DisplayServiceState::Absent, 0, false},
        {"service fails", sim::DisplayServiceState::Failing, 0, true},
    };
    for (const Case& c : cases) {
        Fresh();
        sim::TheDisplay().service = c.service;
        sim::TheDisplay().refusal = c.refusal;
        sim::TheDisplay().readable = c.readable;
        sim::TheRegistry().SetDword("HKCU", kBrivanta, "LastDispMode", 2);
        Begin();
        state.resolutionMode = 1;
        EXPECT_EQ(ApplyResolution(state), 0) << c.what;
        EXPECT_EQ(StoredLastMode(), 2) << c.what;
        EXPECT_EQ(sim::TheWorld().screenWidth, 1024) << c.what;
        EXPECT_EQ(sim::TraceCount("reg.write"), 0) << c.what;
        EXPECT_EQ(state.resolutionMode, 1u) << c.what;
    }
}

TEST_F(Links, ModeOutsideTheTableSwitchesNothing) {
    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    Begin();
    for (uint32_t mode : {0u, 4u, 0xFFFFFFFFu}) {
        state.resolutionMode = mode;
        EXPECT_EQ(ApplyResolution(state), 0) << mode;
    }
    EXPECT_TRUE(sim::TheDisplay().serviceRecords.empty());
    EXPECT_EQ(sim::TraceCount("reg.write"), 0);
}

TEST_F(Links, RestoreOnlyWhenTheStoredModeDiffers) {
    Begin();
    state.resolutionMode = 3;
    RestoreLastResolution(state, 3);
    RestoreLastResolution(state, -1);
    RestoreLastResolution(state, 7);
    EXPECT_EQ(sim::TraceCount("display.change"), 0);
    EXPECT_EQ(state.resolutionMode, 3u);
    RestoreLastResolution(state, 2);
    EXPECT_EQ(state.resolutionMode, 2u);
    EXPECT_EQ(sim::TheWorld().screenWidth, 800);
    EXPECT_EQ(sim::TheWorld().screenHeight, 600);
}

TEST_F(Links, ProbeCreatesTheServiceWhenItAppears) {
    Begin();
    for (int item = 8; item <= 10; ++item) state.itemEnabled[item] = 1;
    ProbeDisplayService(state);
    EXPECT_EQ(state.rowAvailable[RowResolution], 0);
    for (int item = 8; item <= 10; ++item) EXPECT_EQ(state.itemEnabled[item], 0) << item;

    sim::TheDisplay().service = sim::DisplayServiceState::Present;
    ProbeDisplayService(state);
    EXPECT_NE(displayService, nullptr);
    EXPECT_EQ(state.rowAvailable[RowResolution], 1);
    for (int item = 8; item <= 10; ++item) EXPECT_EQ(state.itemEnabled[item], 1) << item;
    ProbeDisplayService(state);  // kept, not created again
    EXPECT_EQ(sim::TheDisplay().liveServiceObjects, 1);
}

// --- Colour -------------------------------------------------------------

TEST_F(Links, ColorModeFromCurrentUserBeforeLocalMachine) {
    struct Case {
        const char* what;
        bool userKey;
        std::vector<uint8_t> user;  // empty: the key has no such value
        std::vector<uint8_t> machine;
        int result;
        uint32_t colorMode;
    } cases[] = {
        {"both hold one", true, {2, 0, 0, 0}, {5, 0, 0, 0}, 1, 2},
        {"user key without the value", true, {}, {5, 0, 0, 0}, 1, 5},
        {"no user key", false, {}, {6, 0, 0, 0}, 1, 6},
        {"user value too long", true, {1, 0, 0, 0, 0, 0, 0, 0}, {4, 0, 0, 0}, 1, 4},
        {"nothing stored", false, {}, {}, 0, 3},
        {"nine", true, {9, 0, 0, 0}, {}, 1, 9},
        {"two bytes", true, {1, 1}, {}, 1, 0x101},
        {"text 4", true, {'4', 0}, {}, 1, 0x34},
    };
    Begin();
    for (const Case& c : cases) {
        sim::TheRegistry().Clear();
        if (c.userKey) sim::TheRegistry().CreateKey("HKCU", kZel);
        if (!c.user.empty()) sim::TheRegistry().SetValue("HKCU", kZel, "TINTARO_MODE", 4, c.user);
        if (!c.machine.empty()) sim::TheRegistry().SetValue("HKLM", kZel, "TINTARO_MODE", 4, c.machine);
        state.colorMode = 3;
        EXPECT_EQ(ReadColorMode(state), c.result) << c.what;
        EXPECT_EQ(state.colorMode, c.colorMode) << c.what;
    }
    // With the value under the current user the machine is not consulted.
    sim::TheRegistry().Clear();
    sim::ClearTrace();
    sim::TheRegistry().SetDword("HKCU", kZel, "TINTARO_MODE", 2);
    sim::TheRegistry().SetDword("HKLM", kZel, "TINTARO_MODE", 5);
    ReadColorMode(state);
    EXPECT_EQ(sim::TraceCount("reg.open", "HKLM"), 0);
}

TEST_F(Links, ColorModeReachesTheEngineAsItsCommand) {
    sim::TheWorld().colorEngineRunning = true;
    Begin();
    state.colorMode = 4;
    EXPECT_EQ(SendColorMode(state), 1);
    ASSERT_EQ(sim::TheSiblings().colorCommands.size(), 1u);
    EXPECT_EQ(sim::TheSiblings().colorCommands[0].wParam, 0x00040398u);
    EXPECT_EQ(sim::TheSiblings().colorCommands[0].lParam, 0u);
    // The engine keeps the preset, so the next read sees it.
    state.colorMode = 1;
    ReadColorMode(state);
    EXPECT_EQ(state.colorMode, 4u);
}

TEST_F(Links, UnknownColorModeIsNeverSent) {
    sim::TheWorld().colorEngineRunning = true;
    sim::TheRegistry().SetDword("HKCU", kZel, "TINTARO_MODE", 9);
    Begin();
    for (int item = 2; item <= 7; ++item) state.itemEnabled[item] = 1;
    ReadColorMode(state);
    EXPECT_EQ(state.colorMode, 9u);
    EXPECT_EQ(SendColorMode(state), 0);
    state.colorMode = 0;
    EXPECT_EQ(SendColorMode(state), 0);
    EXPECT_TRUE(sim::TheSiblings().colorCommands.empty());
    for (int item = 2; item <= 7; ++item) EXPECT_EQ(state.itemEnabled[item], 1) << item;
}

TEST_F(Links, EngineGoneBeforeASendDisablesTheButtons) {
    sim::TheWorld().colorEngineRunning = true;
    Begin();
    for (int item = 2; item <= 7; ++item) state.itemEnabled[item] = 1;
    state.rowAvailable[RowColorMode] = 1;
    sim::TheWorld().colorEngineRunning = false;
    sim::SyncSiblingWindows();
    state.colorMode = 2;
    EXPECT_EQ(SendColorMode(state), 0);
    for (int item = 2; item <= 7; ++item) EXPECT_EQ(state.itemEnabled[item], 0) << item;
    EXPECT_EQ(state.rowAvailable[RowColorMode], 1);
    EXPECT_EQ(sim::TraceCount("post"), 0);
}

// --- Power --------------------------------------------------------------

TEST_F(Links, PowerButtonsFollowThePowerManagerAndSource) {
    using Buttons = std::array<int32_t, 8>;
    struct Case {
        int vista;
        bool running;
        int ac;
        int row;
        Buttons enabled;
    } cases[] = {
        {0, true, 1, 1, {1, 1, 1, 0, 1, 1, 0, 0}},   {0, true, 0, 1, {0, 1, 1, 1, 1, 1, 1, 1}},
        {0, true, 255, 1, {0, 1, 1, 1, 1, 1, 1, 1}}, {1, true, 0, 1, {1, 1, 1, 1, 0, 0, 0, 0}},
        {1, true, 1, 1, {1, 1, 1, 1, 0, 0, 0, 0}},   {0, false, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, false, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Fresh();
        vistaMode = c.vista;
        sim::TheSiblings().powerManagerRunning = c.running;
        sim::ThePower().acLineStatus = c.ac;
        Begin();
        for (int item = 11; item <= 18; ++item) state.itemEnabled[item] = 1;
        ProbePowerModes(state);
        Buttons seen;
        for (size_t i = 0; i < seen.size(); ++i) seen[i] = state.itemEnabled[11 + i];
        EXPECT_EQ(seen, c.enabled) << "vista=" << c.vista << " running=" << c.running << " ac=" << c.ac;
        EXPECT_EQ(state.rowAvailable[RowPowerMode], c.row);
    }
}

TEST_F(Links, StoredStepReadsAsPowerMode) {
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<uint8_t> bytes;
        int result;
        uint32_t powerMode;
    } cases[] = {
        {"3", 1, Bytes(std::string("3\0", 2)), 1, 3},
        {"12", 1, Bytes(std::string("12\0", 3)), 1, 8},
        {"-2", 1, Bytes(std::string("-2\0", 3)), 1, 8},
        {"abc", 1, Bytes(std::string("abc\0", 4)), 1, 0},
        {"blank 5x", 1, Bytes(std::string(" 5x\0", 4)), 1, 5},
        {"16 bytes, no terminator", 3, Bytes("   0000000000006"), 1, 6},
        {"17 bytes", 1, Bytes("00000000000000002"), 0, 7},
        {"a dword", 4, {3, 0, 0, 0}, 1, 0},
        {"empty", 1, {}, 1, 0},
    };
    Begin();
    for (const Case& c : cases) {
        sim::TheRegistry().SetValue("HKCU", kTorqua, "CurrentStep", c.type, c.bytes);
        state.powerMode = 7;
        EXPECT_EQ(ReadPowerMode(state), c.result) << c.what;
        EXPECT_EQ(state.powerMode, c.powerMode) << c.what;
    }
    sim::TheRegistry().Clear();
    state.powerMode = 7;
    EXPECT_EQ(ReadPowerMode(state), 0);
    EXPECT_EQ(state.powerMode, 7u);
}

TEST_F(Links, XpSendsTheStepCommand) {
    sim::TheSiblings().powerManagerRunning = true;
    Begin();
    for (uint32_t mode : {1u, 8u, 0u, 9u}) {
        state.powerMode = mode;
        SendPowerMode(state);
    }
    // 0 and 9 are no step of the power manager: nothing is sent for them.
    const auto& commands = sim::TheSiblings().powerCommands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, 32969u);
    EXPECT_EQ(commands[1].wParam, 32976u);
    EXPECT_EQ(commands[1].lParam, 0u);
    // The power manager keeps the step, so the next read sees it.
    state.powerMode = 1;
    ReadPowerMode(state);
    EXPECT_EQ(state.powerMode, 8u);
}

TEST_F(Links, VistaSendsToPowerManagerAndOsd) {
    struct Case {
        const char* what;
        sim::OsdKind osd;
        uint32_t mode;
        uint32_t sentMode;
        uint32_t powerCommand;
        size_t osdCommands;
        uint32_t osdCommand;
        bool control;
    } cases[] = {
        {"mode 3, new OSD", sim::OsdKind::New, 3, 3, 0x00030922, 1, 0x0005006C, true},
        {"mode 3, old OSD", sim::OsdKind::Old, 3, 3, 0x00030922, 1, 0x0005006C, false},
        {"mode 3, no OSD", sim::OsdKind::Absent, 3, 3, 0x00030922, 0, 0, false},
        {"mode 0", sim::OsdKind::New, 0, 1, 0x00010922, 1, 0x0002006C, true},
        {"mode 5", sim::OsdKind::New, 5, 1, 0x00010922, 1, 0x0002006C, true},
        {"mode 4", sim::OsdKind::New, 4, 4, 0x00040922, 1, 0x0008006C, true},
    };
    for (const Case& c : cases) {
        Fresh();
        vistaMode = 1;
        sim::TheSiblings().powerManagerRunning = true;
        sim::TheSiblings().osd = c.osd;
        Begin();
        state.powerMode = c.mode;
        SendPowerMode(state);
        const sim::SiblingsWorld& siblings = sim::TheSiblings();
        EXPECT_EQ(state.powerMode, c.sentMode) << c.what;
        ASSERT_EQ(siblings.powerCommands.size(), 1u) << c.what;
        EXPECT_EQ(siblings.powerCommands[0].wParam, c.powerCommand) << c.what;
        ASSERT_EQ(siblings.osdCommands.size(), c.osdCommands) << c.what;
        if (c.osdCommands) {
            EXPECT_EQ(siblings.osdCommands[0].wParam, c.osdCommand) << c.what;
            uintptr_t control = reinterpret_cast<uintptr_t>(sim::OsdControlWindow());
            EXPECT_EQ(siblings.osdCommands[0].lParam, c.control ? control : 0u) << c.what;
            if (c.control) {
                EXPECT_NE(control, 0u) << c.what;
            }
        }
        // The power manager activated the mode's scheme.
        EXPECT_EQ(PowerModeOfScheme(sim::ThePower().activeScheme), c.sentMode) << c.what;
    }
}

TEST_F(Links, NothingIsSentWithoutThePowerManager) {
    sim::TheSiblings().osd = sim::OsdKind::New;
    Begin();
    for (int vista : {0, 1}) {
        vistaMode = vista;
        state.powerMode = 0;
        SendPowerMode(state);
        EXPECT_EQ(state.powerMode, 0u);
    }
    EXPECT_EQ(sim::TraceCount("post"), 0);
}

TEST_F(Links, VistaReadsTheActiveScheme) {
    struct Case {
        const char* what;
        sim::SchemeAnswer answer;
        int schemeMode;
        uint32_t powerMode;
        int loaded;
    } cases[] = {
        {"scheme 2", sim::SchemeAnswer::Scheme, 2, 2, 1},
        {"scheme 4", sim::SchemeAnswer::Scheme, 4, 4, 1},
        {"another scheme", sim::SchemeAnswer::Scheme, 0, 1, 1},
        {"failing call", sim::SchemeAnswer::CallFails, 3, 1, 1},
        {"no function", sim::SchemeAnswer::NoFunction, 3, 1, 1},
        {"no library", sim::SchemeAnswer::NoLibrary, 3, 1, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        vistaMode = 1;
        sim::ThePower().answer = c.answer;
        if (c.schemeMode) sim::ThePower().activeScheme = sim::PowerManagerScheme(c.schemeMode);
        Begin();
        int blocksBefore = host::LiveLocalAllocations();
        EXPECT_EQ(ReadPowerMode(state), 1) << c.what;
        EXPECT_EQ(state.powerMode, c.powerMode) << c.what;
        EXPECT_EQ(host::LiveLocalAllocations(), blocksBefore) << c.what << ": the scheme's buffer was kept";
        EXPECT_EQ(sim::TraceCount("module.load", "found=1"), c.loaded) << c.what;
        // From the system folder, never by a bare name the program's folder could answer.
        EXPECT_EQ(sim::TraceCount("module.load", "name=\"C:\\WINDOWS\\system32\\PowrProf.dll\""), 1) << c.what;
        EXPECT_EQ(sim::TraceCount("module.free"), c.loaded) << c.what;
    }
}

}  // namespace
