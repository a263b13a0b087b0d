// The panel as it paints in telling states, compared pixel for pixel with
// the reference images under tests/golden. A mismatch writes what was
// painted as NAME_err.png to the build's golden folder. With
// QUELLPAD_REGENERATE_GOLDEN=1 each case writes NAME.png there instead and
// is reported skipped (nothing was compared), for `make golden` to copy back
// after the images have been looked at.
//
// Each case sets the state record while the program waits, then has the
// window painted: the captured surface is the panel whether or not it is
// shown. Only the knob positions come from the back-ends.
#include <sys/stat.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "panel/layout.h"
#include "platform/host/input.h"
#include "platform/host/screen.h"
#include "sim/acpi_device.h"
#include "sim/audio_endpoints.h"
#include "sim/display.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "protocol/panel_messages.h"
#include "sim/volume_world.h"
#include "tests/program/program_fixture.h"

namespace {

class Golden : public ProgramTest {
protected:
    void TearDown() override {
        if (process.Started() && !process.Ended()) Quit();
    }
    void StartOn(bool vista, bool colorEngine) {
        if (vista) {
            sim::TheWorld().osMajor = 6;
            sim::TheWorld().osMinor = 0;
        }
        sim::TheWorld().colorEngineRunning = colorEngine;
        Start();
        ASSERT_NE(theDialog, nullptr);
    }
    // What scripts/wine-run-xp.sh gives the program under Wine: no hot-key
    // device and no mixer behind Wine's silent sound device; our colour
    // engine, power manager and display service; the engine's last preset
    // Gamma, the power manager's step Presentation, on mains; the screen at
    // 1024 x 600. A test may add the device and a mixer before it.
    void StartAsXpUnderWine() {
        sim::TheDisplay().service = sim::DisplayServiceState::Present;
        sim::SetDisplayMode(1024, 600, 32, 60);
        sim::TheSiblings().powerManagerRunning = true;
        sim::ThePower().acLineStatus = 1;
        sim::TheRegistry().SetDword("HKCU", "Software\\ZEL0100", "TINTARO_MODE", 2);
        sim::TheRegistry().SetString("HKCU", "Software\\TORQUA", "CurrentStep", "6");
        StartOn(false, true);
    }
    // The left button pressed and released at a client point of the panel.
    void Click(int x, int y) {
        RECT rect;
        GetWindowRect(process.Panel(), &rect);
        POINT point{rect.left + x, rect.top + y};
        host::QueueMouseMove(point);
        host::QueueMouseButton(true, point);
        host::QueueMouseButton(false, point);
        process.RunUntilIdle();
    }
    static void SetRow(CQuellpadDlg& panel, int row, int first, int last, int live) {
        panel.rowAvailable[row] = live;
        for (int item = first; item <= last; ++item) panel.itemEnabled[item] = live;
    }
    // Paints on the UI thread and compares the window's surface.
    void Compare(const std::string& name) {
        process.Post(WM_PAINT, 0, 0);
        host::Image painted;
        ASSERT_TRUE(host::CaptureWindow(process.Panel(), &painted));
        ASSERT_GT(painted.width, 0);
        std::string out = QUELLPAD_GOLDEN_OUT;
        mkdir(out.c_str(), 0755);

        const char* regenerate = std::getenv("QUELLPAD_REGENERATE_GOLDEN");
        if (regenerate && std::string(regenerate) == "1") {
            ASSERT_TRUE(host::WritePng(painted, out + "/" + name + ".png"));
            GTEST_SKIP() << "regenerated " << out << "/" << name << ".png, compared with nothing";
        }
        host::Image reference;
        ASSERT_TRUE(host::ReadPng(std::string(QUELLPAD_GOLDEN_DIR) + "/" + name + ".png", &reference))
            << "no reference image " << name << ".png: regenerate with `make golden`";
        int differing = 0, firstX = -1, firstY = -1;
        if (reference.width == painted.width && reference.height == painted.height) {
            for (int y = 0; y < painted.height; ++y)
                for (int x = 0; x < painted.width; ++x)
                    if (painted.At(x, y) != reference.At(x, y) && differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
        } else {
            differing = -1;
        }
        if (differing != 0) {
            std::string err = out + "/" + name + "_err.png";
            host::WritePng(painted, err);
            FAIL() << name << ": "
                   << (differing < 0 ? std::string("size differs")
                                     : std::to_string(differing) + " pixels differ, the first at (" +
                                           std::to_string(firstX) + ", " + std::to_string(firstY) + ")")
                   << "; painted image written to " << err;
        }
    }
};

// Every row available on a notebook on mains power, as the start-up probes
// find it; the brightness row has the keyboard focus. The power manager
// offers no DVD, CD or battery modes on mains.
TEST_F(Golden, XpEveryRowFocusOnBrightness) {
    sim::TheAcpiDevice().present = true;
    sim::TheAcpiDevice().level = 0;
    sim::AddSpeakersMixer(0, 65535, 0, 2, false);
    StartAsXpUnderWine();  // the rest as under Wine
    CQuellpadDlg& panel = Panel();
    for (int row = 0; row < kRowCount; ++row) EXPECT_EQ(panel.rowAvailable[row], 1) << row;
    EXPECT_EQ(panel.focusRow, 0u);
    EXPECT_EQ(panel.colorMode, 2u);
    EXPECT_EQ(panel.resolutionMode, 3u);
    EXPECT_EQ(panel.powerMode, 6u);
    Compare("xp_every_row_focus_brightness");
}

// States set on the record by hand: the brightness and volume rows
// unavailable, the resolution row and the power buttons up to lastPower
// available, then the choices and the focus as given.
struct SetByHand {
    const char* image;
    bool vista;
    bool colorEngine;
    int lastPower;
    uint32_t colorMode;  // 0: as the start-up read it
    uint32_t resolutionMode;
    uint32_t powerMode;
    uint32_t focusRow;
    int activeItem;
};
const SetByHand kSetByHand[] = {
    // No colour engine and no brightness device: their items disabled.
    {"xp_without_colour_engine_or_brightness", false, false, Power8, 1, 1, 1, RowResolution, -1},
    // Vista: no colour row, four power buttons, the power row focused.
    {"vista_focus_power", true, false, Power4, 0, 2, 2, RowPowerMode, -1},
    // In the focused colour row the chosen Vivid is Focused and the pressed
    // Theater Highlighted; the other rows show their choice Highlighted.
    {"xp_chosen_focused_beside_highlighted", false, true, Power8, 3, 1, 3, RowColorMode, ColorTheater},
};

void PrintTo(const SetByHand& c, std::ostream* out) { *out << c.image; }

class GoldenSetByHand : public Golden, public ::testing::WithParamInterface<SetByHand> {};

TEST_P(GoldenSetByHand, Paints) {
    const SetByHand& c = GetParam();
    StartOn(c.vista, c.colorEngine);
    CQuellpadDlg& panel = Panel();
    SetRow(panel, RowBrightness, BrightnessKnob, BrightnessKnob, 0);
    SetRow(panel, RowVolume, VolumeKnob, VolumeKnob, 0);
    SetRow(panel, RowResolution, Res800x480, Res1024x600, 1);
    SetRow(panel, RowPowerMode, Power1, c.lastPower, 1);
    if (c.colorMode) panel.colorMode = c.colorMode;
    panel.resolutionMode = c.resolutionMode;
    panel.powerMode = c.powerMode;
    panel.focusRow = c.focusRow;
    panel.activeItem = c.activeItem;
    Compare(c.image);
    EXPECT_EQ(panel.itemX[BrightnessKnob], 435);  // without a device, in the middle of its track
}

INSTANTIATE_TEST_SUITE_P(, GoldenSetByHand, ::testing::ValuesIn(kSetByHand),
                         [](const ::testing::TestParamInfo<SetByHand>& info) { return std::string(info.param.image); });

// Vista with nothing of the notebook but one speakers endpoint at full
// volume and the power manager, on its balanced scheme: what the start-up
// probes find under Wine with a silent sound device and the power manager's
// stand-in (scripts/wine-run.sh compares its screenshot with this image).
// The volume row has the focus; without the display service the resolution
// buttons are disabled.
TEST_F(Golden, VistaVolumeAndPowerManagerOnly) {
    sim::AudioEndpoint speakers;
    speakers.scalar = 1.0f;
    sim::TheAudioEndpoints().endpoints = {speakers};
    sim::TheSiblings().powerManagerRunning = true;
    sim::SetDisplayMode(1024, 600, 32, 60);
    StartOn(true, false);
    CQuellpadDlg& panel = Panel();
    EXPECT_EQ(panel.rowAvailable[RowBrightness], 0);
    EXPECT_EQ(panel.rowAvailable[RowVolume], 1);
    EXPECT_EQ(panel.rowAvailable[RowResolution], 0);
    EXPECT_EQ(panel.rowAvailable[RowPowerMode], 1);
    EXPECT_EQ(panel.focusRow, static_cast<uint32_t>(RowVolume));
    EXPECT_EQ(panel.resolutionMode, 3u);
    EXPECT_EQ(panel.powerMode, 1u);
    Compare("vista_volume_and_power_manager");
}

// The same two notebooks at 150 % and 200 %, as the system DPI (what Wine's
// LogPixels gives; scripts/wine-run-dpi.sh compares the Vista ones): the
// panel painted from the skin drawn for that DPI, every place scaled.
struct AtScale {
    const char* image;
    bool vista;
    int dpi;
};
const AtScale kAtScale[] = {
    {"vista_volume_and_power_manager_dpi144", true, 144},
    {"vista_volume_and_power_manager_dpi192", true, 192},
    {"xp_under_wine_dpi144", false, 144},
    {"xp_under_wine_dpi192", false, 192},
};

void PrintTo(const AtScale& c, std::ostream* out) { *out << c.image; }

class GoldenAtScale : public Golden, public ::testing::WithParamInterface<AtScale> {};

TEST_P(GoldenAtScale, Paints) {
    const AtScale& c = GetParam();
    sim::TheWorld().systemDpi = c.dpi;
    if (c.vista) {
        sim::AudioEndpoint speakers;
        speakers.scalar = 1.0f;
        sim::TheAudioEndpoints().endpoints = {speakers};
        sim::TheSiblings().powerManagerRunning = true;
        sim::SetDisplayMode(1920, 1200, 32, 60);
        StartOn(true, false);
    } else {
        StartAsXpUnderWine();
    }
    CQuellpadDlg& panel = Panel();
    EXPECT_EQ(panel.dpi, c.dpi);
    EXPECT_EQ(panel.itemX[Power1], 198);  // the layout keeps its units
    Compare(c.image);
}

INSTANTIATE_TEST_SUITE_P(, GoldenAtScale, ::testing::ValuesIn(kAtScale),
                         [](const ::testing::TestParamInfo<AtScale>& info) { return std::string(info.param.image); });

// XP under Wine (scripts/wine-run-xp.sh compares its screenshots with these
// three): the panel on a notebook as StartAsXpUnderWine makes it.
TEST_F(Golden, XpUnderWineAsShown) {
    StartAsXpUnderWine();
    CQuellpadDlg& panel = Panel();
    EXPECT_EQ(panel.rowAvailable[RowBrightness], 0);
    EXPECT_EQ(panel.rowAvailable[RowVolume], 0);
    EXPECT_EQ(panel.focusRow, static_cast<uint32_t>(RowResolution));
    EXPECT_EQ(panel.colorMode, 2u);
    EXPECT_EQ(panel.powerMode, 6u);
    Compare("xp_under_wine");
}

// The engine's own command chose Soft: it stored 5 and told the panel.
TEST_F(Golden, XpUnderWineSoftChosenThroughTheEngine) {
    StartAsXpUnderWine();
    sim::TheRegistry().SetDword("HKCU", "Software\\ZEL0100", "TINTARO_MODE", 5);
    process.Post(UM_PANEL_CONTROL, 2, 0);
    EXPECT_EQ(Panel().colorMode, 5u);
    Compare("xp_under_wine_soft_from_engine");
}

// Vivid and then Game clicked in the shown panel, where scripts/wine-run-xp.sh
// clicks them: both chosen, the focus followed to the power row.
TEST_F(Golden, XpUnderWineVividAndGameClicked) {
    StartAsXpUnderWine();
    process.Post(UM_PANEL_CONTROL, 0, 0);
    CQuellpadDlg& panel = Panel();
    ASSERT_EQ(panel.panelShown, 1);
    Click(198 + 94 * 2 + 46, 248 + 36);  // Vivid
    Click(480 + 69, 329 + 18);           // Game
    EXPECT_EQ(panel.colorMode, 3u);
    EXPECT_EQ(panel.powerMode, 3u);
    EXPECT_EQ(panel.focusRow, static_cast<uint32_t>(RowPowerMode));
    Compare("xp_under_wine_after_clicks");
}

}  // namespace
