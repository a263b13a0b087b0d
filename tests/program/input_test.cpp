// The keyboard and the pointer in the whole program: keys and button events
// queued as the hardware delivers them, and what then reached the driver,
// the audio system, the display and the sibling programs.
#include <cstring>
#include <vector>

#include "backends/color_engine_link.h"
#include "platform/host/input.h"
#include "platform/host/mixer_state.h"
#include "sim/acpi_device.h"
#include "sim/audio_endpoints.h"
#include "sim/display.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "sim/volume_world.h"
#include "tests/program/program_fixture.h"

namespace {

class Input : public ProgramTest {
protected:
    // Every row present on XP: brightness 9, volume 30000 of 0..65535 and
    // muted, colour Normal, 1024x600, power mode 3 on mains power.
    void XpWorld(int acLineStatus = 1, uint32_t volumeMin = 0, uint32_t volumeMax = 65535) {
        sim::TheAcpiDevice().present = true;
        sim::TheAcpiDevice().level = 9;
        host::MixerLineModel& speakers = sim::AddSpeakersMixer(volumeMin, volumeMax, 30000, 2, false);
        host::AddControl(speakers, MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, 1);
        sim::TheWorld().colorEngineRunning = true;
        sim::TheDisplay().service = sim::DisplayServiceState::Present;
        sim::TheSiblings().powerManagerRunning = true;
        sim::ThePower().acLineStatus = acLineStatus;
        sim::TheRegistry().SetDword("HKCU", "Software\\ZEL0100", "TINTARO_MODE", 1);
        sim::TheRegistry().SetString("HKCU", "Software\\TORQUA", "CurrentStep", "3");
    }
    void VistaWorld() {
        sim::TheWorld().osMajor = 6;
        sim::TheWorld().osMinor = 0;
        sim::TheAcpiDevice().present = true;
        sim::TheAcpiDevice().level = 9;
        sim::TheAudioEndpoints().endpoints = {sim::AudioEndpoint{}};
        sim::TheDisplay().service = sim::DisplayServiceState::Present;
        sim::TheSiblings().powerManagerRunning = true;
        sim::TheSiblings().osd = sim::OsdKind::New;
        sim::ThePower().activeScheme = sim::PowerManagerScheme(3);
    }
    void StartShown() {
        Start();
        ASSERT_NE(theDialog, nullptr);
        process.Post(UM_PANEL_CONTROL, 0, 0);
        ASSERT_EQ(Panel().panelShown, 1);
    }
    void Key(UINT key) {
        KeyDown(key);
        KeyUp(key);
    }
    void KeyDown(UINT key, bool repeat = false) {
        host::QueueKey(key, true, repeat);
        process.RunUntilIdle();
    }
    void KeyUp(UINT key) {
        host::QueueKey(key, false);
        process.RunUntilIdle();
    }
    POINT Screen(int x, int y) {
        RECT rect;
        GetWindowRect(Panel().m_hWnd, &rect);
        return POINT{rect.left + x, rect.top + y};
    }
    void Press(int x, int y) {
        host::QueueMouseButton(true, Screen(x, y));
        process.RunUntilIdle();
    }
    void Move(int x, int y) {
        host::QueueMouseMove(Screen(x, y));
        process.RunUntilIdle();
    }
    void Release(int x, int y) {
        host::QueueMouseButton(false, Screen(x, y));
        process.RunUntilIdle();
    }
    // Longer than a double click takes.
    void Pause() { process.Advance(600); }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // Levels written to the driver (SPLV requests), in order.
    static std::vector<uint32_t> WrittenLevels() {
        std::vector<uint32_t> levels;
        for (const std::vector<uint8_t>& request : sim::TheAcpiDevice().requests) {
            if (request.size() < 12 || std::memcmp(request.data() + 4, "SPLV", 4) != 0) continue;
            uint32_t level;
            std::memcpy(&level, request.data() + request.size() - 4, 4);
            levels.push_back(level);
        }
        return levels;
    }
    static int VolumeWrites() { return sim::TraceCount("mixer.set", "control=1 "); }
    static size_t PowerCommands() { return sim::TheSiblings().powerCommands.size(); }
    static size_t ColorCommands() { return sim::TheSiblings().colorCommands.size(); }
    static size_t ServiceRecords() { return sim::TheDisplay().serviceRecords.size(); }
    static int FullPaints() { return sim::TraceCount("window.paint", "copy x=0 y=0 cx=776 cy=408"); }
};

// --- Keyboard -----------------------------------------------------------

TEST_F(Input, KeyFilter) {
    XpWorld();
    StartShown();
    struct Case {
        UINT message;
        UINT key;
        BOOL consumed;
        uint32_t focusAfter;  // from row 2
    } cases[] = {
        {WM_KEYDOWN, VK_PRIOR, TRUE, 1}, {WM_KEYDOWN, VK_UP, TRUE, 1},    {WM_KEYDOWN, VK_NEXT, TRUE, 3},
        {WM_KEYDOWN, VK_DOWN, TRUE, 3},  {WM_KEYUP, VK_PRIOR, TRUE, 2},   {WM_KEYUP, VK_NEXT, TRUE, 2},
        {WM_KEYUP, VK_UP, TRUE, 2},      {WM_KEYUP, VK_DOWN, TRUE, 2},    {WM_KEYUP, VK_LEFT, TRUE, 2},
        {WM_KEYUP, VK_RIGHT, TRUE, 2},   {WM_KEYUP, VK_RETURN, FALSE, 2}, {WM_KEYDOWN, VK_HOME, FALSE, 2},
        {WM_KEYDOWN, VK_END, FALSE, 2},  {WM_KEYDOWN, VK_TAB, FALSE, 2},  {WM_KEYDOWN, 0, FALSE, 2},
        {WM_KEYDOWN, 0xFF, FALSE, 2},    {WM_CHAR, VK_UP, FALSE, 2},      {WM_SYSKEYDOWN, VK_DOWN, FALSE, 2},
    };
    for (const Case& c : cases) {
        Panel().focusRow = 2;
        autoHideArmed = 0;
        MSG msg{Panel().m_hWnd, c.message, c.key, 0, 0, POINT{0, 0}};
        EXPECT_EQ(Panel().PreTranslateMessage(&msg), c.consumed) << c.message << " " << c.key;
        EXPECT_EQ(Panel().focusRow, c.focusAfter) << c.message << " " << c.key;
        // Every key press restarts the idle count; nothing else does.
        EXPECT_EQ(autoHideArmed, c.message == WM_KEYDOWN ? 1 : 0) << c.message << " " << c.key;
    }
}

TEST_F(Input, KeysTheDialogWouldTakeLeaveThePanelAlone) {
    XpWorld();
    StartShown();
    for (UINT key : {VK_TAB, VK_SPACE, VK_HOME, VK_END}) Key(key);
    EXPECT_FALSE(process.Ended());
    EXPECT_EQ(Panel().panelShown, 1);
    EXPECT_EQ(WrittenLevels().size(), 0u);
}

TEST_F(Input, SlidersAtTheirLimits) {
    XpWorld();
    StartShown();
    struct Case {
        uint32_t level;
        UINT key;
        std::vector<uint32_t> written;
    } brightness[] = {
        {0, VK_LEFT, {}}, {15, VK_RIGHT, {}}, {7, VK_LEFT, {6}}, {7, VK_RIGHT, {8}}, {14, VK_RIGHT, {15}},
    };
    Panel().focusRow = RowBrightness;
    for (const Case& c : brightness) {
        sim::SetBrightnessFromOutside(c.level);
        process.RunUntilIdle();
        sim::TheAcpiDevice().requests.clear();
        int paints = FullPaints();
        Key(c.key);
        EXPECT_EQ(WrittenLevels(), c.written) << "level " << c.level;
        EXPECT_EQ(FullPaints(), paints + 1) << "level " << c.level;  // repainted also at the limit
    }

    struct VolumeCase {
        uint32_t value;
        UINT key;
        int writes;
        int64_t after;
    } volume[] = {
        {0, VK_LEFT, 1, 0},           // step 0: written, at exactly the minimum
        {65535, VK_RIGHT, 0, 65535},  // step 15: not written
        {30000, VK_RIGHT, 1, 30583},  // between steps 6 and 7: the one above 6
        {30000, VK_LEFT, 1, 21845},
    };
    Panel().focusRow = RowVolume;
    for (const VolumeCase& c : volume) {
        sim::SetVolumeFromOutside(c.value);
        process.RunUntilIdle();
        int writes = VolumeWrites();
        Key(c.key);
        EXPECT_EQ(VolumeWrites(), writes + c.writes) << c.value;
        int64_t now = -1;
        sim::WorldVolume(&now);
        EXPECT_EQ(now, c.after) << c.value;
    }
}

TEST_F(Input, AnEmptyVolumeRangeChangesNothing) {
    XpWorld(1, 5, 5);
    StartShown();
    ASSERT_EQ(Panel().itemEnabled[VolumeKnob], 1);
    Panel().focusRow = RowVolume;
    int writes = sim::TraceCount("mixer.set");
    Key(VK_LEFT);
    Key(VK_RIGHT);
    EXPECT_EQ(sim::TraceCount("mixer.set"), writes);
    // Dragged, the knob stays at the one value there is.
    Press(Panel().itemX[VolumeKnob] + 10, 100);
    Move(700, 100);
    Release(700, 100);
    EXPECT_EQ(Panel().volumeValue, 5u);
}

TEST_F(Input, BatteryPowerWalkSendsTheLastChoiceOnce) {
    XpWorld(0);  // on battery: Power1 disabled
    StartShown();
    ASSERT_EQ(Panel().powerMode, 3u);
    Panel().focusRow = RowPowerMode;
    const int expected[] = {Power4, Power5, Power6, Power7};
    for (int item : expected) {
        Key(VK_RIGHT);
        EXPECT_EQ(Panel().activeItem, item);
        process.Advance(1500);  // each press restarts the 2 s
        EXPECT_EQ(PowerCommands(), 0u);
    }
    process.Advance(499);
    EXPECT_EQ(PowerCommands(), 0u);
    process.Advance(1);
    ASSERT_EQ(PowerCommands(), 1u);
    EXPECT_EQ(sim::TheSiblings().powerCommands[0].wParam, 32968u + 7);
    EXPECT_EQ(Panel().activeItem, -1);
    // On from 8 wraps past the disabled 1.
    Key(VK_RIGHT);
    EXPECT_EQ(Panel().activeItem, Power8);
    Key(VK_RIGHT);
    EXPECT_EQ(Panel().activeItem, Power2);
    // Back to the current choice (7) cancels: nothing more is sent.
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(Panel().activeItem, Power7);
    EXPECT_EQ(Panel().commitPending, 0);
    process.Advance(5000);
    EXPECT_EQ(PowerCommands(), 1u);
}

TEST_F(Input, UpDownAndEnterCommitFirst) {
    XpWorld();
    StartShown();
    Panel().focusRow = RowResolution;
    Key(VK_LEFT);  // 1024x600 -> 800x600
    ASSERT_EQ(Panel().commitPending, 1);
    sim::ClearTrace();
    Key(VK_DOWN);
    EXPECT_EQ(ServiceRecords(), 1u);
    EXPECT_EQ(Panel().resolutionMode, 2u);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowColorMode));
    ExpectInOrder({{"display.service.setmode", ""}, {"window.paint", "cx=776"}});

    Key(VK_RIGHT);  // Normal -> Gamma
    sim::ClearTrace();
    Key(VK_RETURN);
    EXPECT_EQ(ColorCommands(), 1u);
    EXPECT_EQ(sim::TheSiblings().colorCommands[0].wParam, ColorModeCommand(2));
    EXPECT_EQ(Panel().panelShown, 0);
    ExpectInOrder({{"post", "TINTARO"}, {"window.hide", "CQuellpad"}});
    process.Advance(5000);
    EXPECT_EQ(ColorCommands(), 1u);  // nothing left to commit
}

TEST_F(Input, VistaPowerCyclesWithinFourAndTheFocusSkipsTheColorRow) {
    VistaWorld();
    StartShown();
    ASSERT_EQ(Panel().powerMode, 3u);
    Panel().focusRow = RowResolution;
    Key(VK_DOWN);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowPowerMode));
    const int right[] = {Power4, Power1, Power2, Power3, Power4};
    for (int item : right) {
        Key(VK_RIGHT);
        EXPECT_EQ(Panel().activeItem, item);
    }
    Key(VK_UP);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowResolution));
    ASSERT_EQ(PowerCommands(), 1u);
    EXPECT_EQ(sim::TheSiblings().osdCommands.size(), 1u);
    EXPECT_EQ(Panel().powerMode, 4u);
}

// On Vista the colour row is not drawn: even with the colour engine's window
// there and no other row available, it is never focused, stepped or committed.
TEST_F(Input, VistaNeverWorksTheHiddenColorRow) {
    sim::TheWorld().osMajor = 6;
    sim::TheWorld().osMinor = 0;
    sim::TheWorld().colorEngineRunning = true;
    StartShown();
    ASSERT_EQ(Panel().colorRowShown, 0);
    ASSERT_EQ(Panel().rowAvailable[RowColorMode], 1);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));
    for (UINT key : {VK_RIGHT, VK_LEFT, VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}) Key(key);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));
    // A focus left there by any other way still steps nothing.
    Panel().focusRow = RowColorMode;
    for (UINT key : {VK_RIGHT, VK_LEFT, VK_RIGHT}) Key(key);
    EXPECT_EQ(Panel().commitPending, 0);
    process.Advance(3000);
    EXPECT_EQ(ColorCommands(), 0u);
}

// StepRow is what Left and Right do to a row, for whatever steps a row
// without a key.
TEST_F(Input, StepRowStepsARowAsLeftAndRightDo) {
    XpWorld();
    StartShown();
    ASSERT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));
    for (int direction : {+1, +1, -1}) Panel().StepRow(RowBrightness, direction);
    EXPECT_EQ(WrittenLevels(), (std::vector<uint32_t>{10, 11, 10}));
    Panel().StepRow(RowVolume, +1);  // 30000 of 0..65535 is step 6: on to step 7
    EXPECT_EQ(Panel().volumeValue, 7u * 4369);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));  // the focus stays

    Panel().focusRow = RowPowerMode;
    Panel().StepRow(RowPowerMode, -1);  // mode 3 on mains: the candidate 2, committed 2 s later
    EXPECT_EQ(Panel().activeItem, Power2);
    EXPECT_EQ(Panel().commitPending, 1);
    process.Advance(2000);
    ASSERT_EQ(PowerCommands(), 1u);
    EXPECT_EQ(Panel().powerMode, 2u);
}

TEST_F(Input, ColorModeFromOutsideThePresetsStepsInside) {
    XpWorld();
    sim::TheRegistry().SetDword("HKCU", "Software\\ZEL0100", "TINTARO_MODE", 9);
    StartShown();
    Panel().focusRow = RowColorMode;
    Key(VK_LEFT);
    EXPECT_EQ(Panel().activeItem, ColorMyProfile);
    process.Advance(2000);
    ASSERT_EQ(ColorCommands(), 1u);
    EXPECT_EQ(sim::TheSiblings().colorCommands[0].wParam, ColorModeCommand(6));

    sim::TheRegistry().SetDword("HKCU", "Software\\ZEL0100", "TINTARO_MODE", 0);
    Key(VK_RIGHT);
    EXPECT_EQ(Panel().activeItem, ColorNormal);
}

TEST_F(Input, PowerWalkFromStepZeroWithEveryButtonDisabledEnds) {
    XpWorld();
    sim::TheSiblings().powerManagerRunning = false;  // every power button disabled
    sim::TheRegistry().SetString("HKCU", "Software\\TORQUA", "CurrentStep", "0");
    StartShown();
    Panel().focusRow = RowPowerMode;
    Panel().powerMode = 0;
    for (UINT key : {VK_RIGHT, VK_LEFT}) {
        Key(key);
        EXPECT_GE(Panel().activeItem, Power1);
        EXPECT_LE(Panel().activeItem, Power8);
    }
    process.Advance(3000);
    EXPECT_EQ(PowerCommands(), 0u);
}

// --- Pointer ------------------------------------------------------------

TEST_F(Input, KnobDragStaysOnTheTrackAlsoOutsideThePanel) {
    XpWorld();
    StartShown();
    int knob = Panel().itemX[BrightnessKnob];
    Press(knob + 20, 40);  // grabDx 20
    ASSERT_EQ(Panel().activeItem, BrightnessKnob);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));
    struct Case {
        int x, y;  // client point of the pointer
        uint32_t level;
        int32_t knobLeft;  // where the level's knob is drawn
    } cases[] = {
        {-900, 40, 0, 218}, {267, 900, 1, 246}, {266, 40, 0, 218}, {2000, -300, 15, 652},
        {672, 40, 15, 652}, {671, 40, 14, 623}, {455, 40, 7, 420},
    };
    for (const Case& c : cases) {
        sim::TheAcpiDevice().requests.clear();
        Move(c.x, c.y);
        EXPECT_EQ(WrittenLevels(), std::vector<uint32_t>{c.level}) << c.x << "," << c.y;
        EXPECT_EQ(Panel().itemX[BrightnessKnob], c.knobLeft) << c.x << "," << c.y;
        EXPECT_EQ(sim::TheAcpiDevice().level, c.level);
    }
    Release(2000, 2000);
    EXPECT_EQ(Panel().activeItem, -1);
    sim::TheAcpiDevice().requests.clear();
    Move(300, 40);  // no button: nothing
    EXPECT_TRUE(WrittenLevels().empty());
}

TEST_F(Input, PressesAtTheTrackEnds) {
    XpWorld();
    StartShown();
    struct Case {
        uint32_t level;  // brightness before
        int x, y;
        int32_t levelAfter;  // -1: a caption drag, nothing stepped
    } cases[] = {
        {7, 217, 40, -1},
        {7, 218, 40, 6},
        {7, 740, 40, 8},
        {7, 741, 40, -1},
        {0, 217, 40, -1},
        {15, 741, 40, -1},
        {15, 740, 40, 15},  // on the knob at the right end: grabbed
        {0, 340, 40, 1},
        {7, 216, 100, -1},
        {7, 5, 40, -1},
        // Level 7 puts the knob on 420..508: the column right after it is track.
        {7, 508, 40, 7},
        {7, 509, 40, 8},
        {7, 419, 40, 6},
    };
    for (const Case& c : cases) {
        sim::SetBrightnessFromOutside(c.level);
        process.Post(UM_PANEL_CONTROL, 1, 0);  // the knob drawn where the level is
        int drags = sim::TraceCount("move.begin");
        Pause();
        Press(c.x, c.y);
        Release(c.x, c.y);
        uint32_t expected = c.levelAfter < 0 ? c.level : static_cast<uint32_t>(c.levelAfter);
        EXPECT_EQ(sim::TheAcpiDevice().level, expected) << c.level << " at " << c.x << "," << c.y;
        EXPECT_EQ(sim::TraceCount("move.begin"), drags + (c.levelAfter < 0 ? 1 : 0)) << c.x << "," << c.y;
        EXPECT_EQ(captionDragging, 0);
    }
}

TEST_F(Input, ButtonsApplyOnReleaseOverThemselves) {
    XpWorld();
    StartShown();
    ASSERT_EQ(Panel().resolutionMode, 3u);
    struct Case {
        int pressX, pressY, releaseX, releaseY;
        size_t records;
    } cases[] = {
        {250, 200, 450, 200, 0},   // onto another button
        {250, 200, 250, -50, 0},   // outside the panel
        {250, 200, 250, 5000, 0},  // far outside
        {600, 200, 600, 200, 0},   // the current choice
        {250, 200, 250, 230, 1},   // over itself: 800x480
    };
    for (const Case& c : cases) {
        Pause();
        Press(c.pressX, c.pressY);
        EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowResolution));
        Release(c.releaseX, c.releaseY);
        EXPECT_EQ(ServiceRecords(), c.records) << c.pressX << " -> " << c.releaseX << "," << c.releaseY;
    }
    EXPECT_EQ(Panel().resolutionMode, 1u);

    // A disabled button: no focus, no grab, no drag.
    sim::TheWorld().colorEngineRunning = false;
    sim::SyncSiblingWindows();
    Click(300, 280);  // Gamma: the engine is gone, its buttons disable themselves
    ASSERT_EQ(Panel().itemEnabled[ColorGamma], 0);
    int drags = sim::TraceCount("move.begin");
    Panel().focusRow = RowPowerMode;
    Pause();
    Press(300, 280);
    EXPECT_EQ(Panel().activeItem, -1);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowPowerMode));
    Release(300, 280);
    EXPECT_EQ(sim::TraceCount("move.begin"), drags);
}

TEST_F(Input, AReleaseDropsAPendingKeyboardChoice) {
    XpWorld();
    StartShown();
    Panel().focusRow = RowPowerMode;
    Key(VK_RIGHT);
    ASSERT_EQ(Panel().commitPending, 1);
    Click(450, 200);  // 800x600: the pointer's own choice still applies
    EXPECT_EQ(ServiceRecords(), 1u);
    EXPECT_EQ(Panel().commitPending, 0);
    process.Advance(3000);
    EXPECT_EQ(PowerCommands(), 0u);
    EXPECT_EQ(Panel().powerMode, 3u);
}

TEST_F(Input, PressingTheVolumeKnobUnmutes) {
    XpWorld();
    StartShown();
    int64_t mute = -1;
    ASSERT_TRUE(sim::WorldMute(&mute));
    ASSERT_EQ(mute, 1);
    int writes = VolumeWrites();
    Press(Panel().itemX[VolumeKnob] + 40, 120);
    EXPECT_EQ(Panel().activeItem, VolumeKnob);
    sim::WorldMute(&mute);
    EXPECT_EQ(mute, 0);
    Release(Panel().itemX[VolumeKnob] + 40, 120);
    EXPECT_EQ(VolumeWrites(), writes);  // not moved: the volume is left as it was
}

TEST_F(Input, DoubleClicks) {
    XpWorld();
    StartShown();
    sim::SetBrightnessFromOutside(7);
    process.Post(UM_PANEL_CONTROL, 1, 0);
    Click(230, 40);
    Click(230, 40);  // within 500 ms and 2 px: the second press is a double click
    EXPECT_EQ(sim::TraceCount("move.begin"), 0);
    EXPECT_EQ(sim::TheAcpiDevice().level, 5u);

    Click(250, 200);
    Click(251, 201);
    EXPECT_EQ(ServiceRecords(), 1u);  // applied once
    EXPECT_EQ(Panel().resolutionMode, 1u);

    // The second press of a double click on empty space starts no drag.
    Click(5, 5);
    Click(5, 5);
    EXPECT_EQ(sim::TraceCount("move.begin"), 1);
}

TEST_F(Input, TheIdleTimerWaitsForTheRelease) {
    XpWorld();
    StartShown();
    for (int x : {5, 600}) {  // empty space (a caption drag), then a button
        Press(x, 5);
        process.Advance(20000);
        EXPECT_EQ(Panel().panelShown, 1) << x;
        Release(x + 30, 5);
        process.Advance(4999);
        EXPECT_EQ(Panel().panelShown, 1) << x;
        if (x == 600) {
            process.Advance(1);
            EXPECT_EQ(Panel().panelShown, 0);
        } else {
            Press(300, 40);  // a track press holds it too; its release restarts the count
            Release(300, 40);
        }
    }
}

TEST_F(Input, CaptionDragMovesThePanelAndTheNextShowKeepsIt) {
    XpWorld();
    StartShown();
    RECT before;
    GetWindowRect(Panel().m_hWnd, &before);
    Press(100, 300);
    EXPECT_EQ(captionDragging, 1);
    host::QueueMouseMove(POINT{before.left + 60, before.top + 250});
    host::QueueMouseButton(false, POINT{before.left + 60, before.top + 250});
    process.RunUntilIdle();
    EXPECT_EQ(captionDragging, 0);
    RECT after;
    GetWindowRect(Panel().m_hWnd, &after);
    EXPECT_EQ(after.left, before.left - 40);
    EXPECT_EQ(after.top, before.top - 50);
    process.Post(UM_PANEL_CONTROL, 0, 0);
    EXPECT_EQ(panelLeft, after.left);
    EXPECT_EQ(panelTop, after.top);
}

// --- Bad input ----------------------------------------------------------

class BadInput : public Input {
protected:
    // Nothing outside a range reached the panel's fields or the outside world.
    void ExpectSound() {
        ASSERT_FALSE(process.Ended());
        const PanelState& panel = Panel();
        for (int knob : {BrightnessKnob, VolumeKnob}) {
            EXPECT_GE(panel.itemX[knob], 218);
            EXPECT_LE(panel.itemX[knob], 652);
        }
        EXPECT_LE(panel.brightnessLevel, 15u);
        EXPECT_LE(panel.focusRow, 4u);
        EXPECT_GE(panel.activeItem, -1);
        EXPECT_LE(panel.activeItem, 18);
        for (uint32_t level : WrittenLevels()) EXPECT_LE(level, 15u);
        for (const sim::SiblingCommand& command : sim::TheSiblings().colorCommands) {
            EXPECT_GE(command.wParam >> 16, 1u);
            EXPECT_LE(command.wParam >> 16, 6u);
        }
        for (const sim::SiblingCommand& command : sim::TheSiblings().powerCommands) {
            EXPECT_GE(command.wParam, 32969u);
            EXPECT_LE(command.wParam, 32976u);
        }
        for (const std::vector<uint8_t>& record : sim::TheDisplay().serviceRecords) {
            uint32_t width;
            std::memcpy(&width, record.data() + 20, 4);
            EXPECT_TRUE(width == 800 || width == 1024) << width;
        }
    }
};

TEST_F(BadInput, EveryKeyCodeUpAndDownInAnyOrder) {
    XpWorld();
    StartShown();
    for (UINT key = 0; key < 256; ++key) KeyUp(key);  // key-ups never pressed
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        UINT key = (seed >> 8) & 0xFF;
        if (key == VK_RETURN && !Panel().panelShown) continue;
        if ((seed >> 20) & 1)
            KeyDown(key, (seed >> 21) & 1);
        else
            KeyUp(key);
        if (i % 300 == 0) process.Advance(2500);
    }
    process.Advance(3000);
    ExpectSound();
}

TEST_F(BadInput, PointerEventsAnywhere) {
    XpWorld();
    StartShown();
    Release(300, 40);  // a release without a press
    Move(300, 40);     // moves with no button
    Move(-40000, 70000);
    const int xs[] = {-32768, -1, 0, 217, 218, 306, 307, 740, 741, 775, 776, 32767, 100000};
    const int ys[] = {-32768, -1, 0, 4, 5, 77, 78, 86, 158, 159, 248, 407, 408, 32767};
    for (int x : xs)
        for (int y : ys) {
            Press(x, y);
            Move(x * 3, y - 50);
            Release(-x, y);
            Click(x, y);
            Click(x, y);  // a double click
        }
    process.Advance(3000);
    ExpectSound();
}

TEST_F(BadInput, InputDuringTheFades) {
    XpWorld();
    Start();
    // Queued behind the toggle, so they arrive while it fades in.
    host::QueueKey(VK_RIGHT, true);
    host::QueueMouseButton(true, POINT{500, 150});
    host::QueueMouseMove(POINT{900, 150});
    host::QueueKey(VK_RIGHT, false);
    host::QueueMouseButton(false, POINT{900, 150});
    process.Post(UM_PANEL_CONTROL, 0, 0);
    ASSERT_EQ(Panel().panelShown, 1);
    // And while it fades out.
    host::QueueKey(VK_DOWN, true);
    host::QueueMouseButton(true, POINT{400, 300});
    host::QueueMouseButton(false, POINT{400, 300});
    process.Post(UM_PANEL_CONTROL, 0, 0);
    EXPECT_EQ(Panel().panelShown, 0);
    process.Advance(6000);
    ExpectSound();
}

// --- Wheel ---------------------------------------------------------------

class Wheel : public Input {
protected:
    // A turn with the pointer at a client point of the panel.
    void Turn(int x, int y, int delta) {
        host::QueueMouseWheel(delta, Screen(x, y));
        process.RunUntilIdle();
    }
    static int BrightnessWrites() { return static_cast<int>(WrittenLevels().size()); }
};

// Points on each row: its label at the left, a gap between its buttons, and
// one row's items.
TEST_F(Wheel, ANotchFocusesAndStepsTheRowUnderThePointer) {
    XpWorld();
    StartShown();
    struct Case {
        const char* where;
        int x, y, delta;
        PanelRow row;
        int brightnessLevel;  // written, or -1
        int volumeWrites;
        int candidate;  // the highlighted button, or NoItem
    } cases[] = {
        {"brightness label, away", 40, 30, 120, RowBrightness, 10, 0, NoItem},
        {"brightness track, towards", 700, 30, -120, RowBrightness, 8, 0, NoItem},
        {"volume label", 40, 100, 120, RowVolume, -1, 1, NoItem},
        {"resolution gap between buttons", 384, 175, -120, RowResolution, -1, 0, Res800x600},
        {"colour button", 300, 255, 120, RowColorMode, -1, 0, ColorGamma},
        {"power lower line, label side", 20, 370, -120, RowPowerMode, -1, 0, Power2},
    };
    for (const Case& c : cases) {
        Panel().focusRow = RowBrightness == c.row ? RowVolume : RowBrightness;
        Panel().activeItem = NoItem;
        sim::SetBrightnessFromOutside(9);
        process.RunUntilIdle();
        sim::TheAcpiDevice().requests.clear();
        int volumeWrites = VolumeWrites();
        int paints = FullPaints();
        Turn(c.x, c.y, c.delta);
        EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(c.row)) << c.where;
        EXPECT_GT(FullPaints(), paints) << c.where;
        std::vector<uint32_t> levels;
        if (c.brightnessLevel >= 0) levels.push_back(static_cast<uint32_t>(c.brightnessLevel));
        EXPECT_EQ(WrittenLevels(), levels) << c.where;
        EXPECT_EQ(VolumeWrites(), volumeWrites + c.volumeWrites) << c.where;
        if (c.candidate != NoItem) {
            EXPECT_EQ(Panel().activeItem, c.candidate) << c.where;
            EXPECT_EQ(Panel().commitPending, 1) << c.where;
        }
        process.Advance(2000);  // a candidate reaches its back-end as the keyboard's does
        EXPECT_EQ(Panel().commitPending, 0) << c.where;
    }
    EXPECT_EQ(ServiceRecords(), 1u);
    EXPECT_EQ(ColorCommands(), 1u);
    EXPECT_EQ(PowerCommands(), 1u);
}

TEST_F(Wheel, FinerDeltasMakeANotchOnOneRow) {
    XpWorld();
    StartShown();
    // Brightness at 9; y 30 is the brightness row, y 100 the volume row.
    struct Part {
        int y, delta;
    };
    struct Case {
        const char* name;
        std::vector<Part> turns;
        std::vector<uint32_t> written;
    } cases[] = {
        {"three thirds of a notch", {{30, 40}, {30, 40}, {30, 40}}, {10}},
        {"just short of a notch", {{30, 119}}, {}},
        {"two notches at once", {{30, 240}}, {10, 11}},
        {"a notch and a half, then the other half", {{30, -180}, {30, -60}}, {8, 7}},
        {"back and forth", {{30, 100}, {30, -100}, {30, 100}}, {}},
        {"the rest dropped on another row", {{30, 60}, {100, 60}, {30, 60}}, {}},
    };
    for (const Case& c : cases) {
        sim::SetBrightnessFromOutside(9);
        Turn(390, 160, 0);  // away from both rows: the rest is dropped
        sim::TheAcpiDevice().requests.clear();
        for (const Part& turn : c.turns) Turn(40, turn.y, turn.delta);
        EXPECT_EQ(WrittenLevels(), c.written) << c.name;
    }
}

TEST_F(Wheel, AtTheLimitsAsTheArrowKeys) {
    XpWorld();
    StartShown();
    for (uint32_t level : {0u, 15u}) {
        sim::SetBrightnessFromOutside(level);
        process.RunUntilIdle();
        sim::TheAcpiDevice().requests.clear();
        Turn(40, 30, level == 0 ? -120 : 120);
        EXPECT_EQ(BrightnessWrites(), 0) << level;
    }
    sim::SetVolumeFromOutside(65535);
    process.RunUntilIdle();
    int writes = VolumeWrites();
    Turn(40, 100, 120);
    EXPECT_EQ(VolumeWrites(), writes);
    // A button row wraps round as Right does: 1024x600 -> 800x480.
    Turn(400, 175, 120);
    EXPECT_EQ(Panel().activeItem, Res800x480);
}

// No driver and no colour engine: those two rows are not available.
TEST_F(Wheel, WhereTheWheelDoesNothing) {
    XpWorld();
    sim::TheAcpiDevice().present = false;
    sim::TheWorld().colorEngineRunning = false;
    StartShown();
    Panel().focusRow = RowResolution;
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"left of the panel", -5, 100},
        {"below the panel", 40, 408},
        {"between the volume and resolution rows", 40, 164},
        {"the brightness row without its driver", 40, 30},
        {"the colour row without its engine", 300, 255},
        {"a grabbed knob", 40, 100},
        {"the hidden panel", 40, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        if (name == "a grabbed knob") Press(Panel().itemX[VolumeKnob] + 5, 100);
        if (name == "the hidden panel") process.Post(UM_PANEL_CONTROL, 0, 0);
        uint32_t focus = Panel().focusRow;
        int volume = VolumeWrites(), paints = FullPaints();
        Turn(c.x, c.y, 120);
        Turn(c.x, c.y, -240);
        EXPECT_EQ(Panel().focusRow, focus);
        EXPECT_EQ(BrightnessWrites(), 0);
        EXPECT_EQ(VolumeWrites(), volume);
        EXPECT_EQ(Panel().commitPending, 0);
        EXPECT_EQ(FullPaints(), paints);
        if (name == "a grabbed knob") Release(Panel().itemX[VolumeKnob] + 5, 100);
    }
}

TEST_F(Wheel, VistaHasNoColorRowToTurn) {
    VistaWorld();
    StartShown();
    Panel().focusRow = RowVolume;
    int paints = FullPaints();
    // Below the resolution row, where the colour row begins on XP, and above
    // the power row's upper line.
    int below = Panel().itemY[Res800x480] + Panel().itemHeight[Res800x480];
    ASSERT_LT(below, Panel().itemY[Power1]);
    Turn(40, below, 120);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowVolume));
    EXPECT_EQ(FullPaints(), paints);
    Turn(40, 260, 120);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowPowerMode));
    EXPECT_EQ(Panel().activeItem, Power4);  // from mode 3
}

TEST_F(Wheel, ANewRowCommitsAPendingChoiceAndEveryNotchRestartsTheIdleCount) {
    XpWorld();
    StartShown();
    Panel().focusRow = RowResolution;
    Key(VK_LEFT);  // 1024x600 -> 800x600, waiting
    sim::ClearTrace();
    Turn(40, 30, 120);
    EXPECT_EQ(ServiceRecords(), 1u);
    EXPECT_EQ(Panel().resolutionMode, 2u);
    EXPECT_EQ(Panel().focusRow, static_cast<uint32_t>(RowBrightness));
    ExpectInOrder({{"display.service.setmode", ""}, {"device.ioctl", ""}});

    process.Advance(4000);
    Turn(40, 30, 60);  // half a notch is no input
    process.Advance(999);
    Turn(40, 30, 60);  // the notch made: the count starts again
    process.Advance(4999);
    EXPECT_EQ(Panel().panelShown, 1);
    process.Advance(1);
    EXPECT_EQ(Panel().panelShown, 0);
}

}  // namespace
