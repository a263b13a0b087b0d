// Painting the panel in the simulated notebook: what reaches the window,
// which looks the rows take, and that paints leave nothing behind.
#include "panel/layout.h"
#include "panel/skin_catalogue.h"
#include "platform/host/desktop.h"
#include "platform/host/gdi_objects.h"
#include "platform/host/screen.h"
#include "protocol/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/process.h"
#include "sim/trace.h"
#include "sim/world.h"
#include "tests/program/program_fixture.h"

namespace {

class Painting : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sim::TheWorld().colorEngineRunning = true;
    }
    void TearDown() override {
        if (process.Started() && !process.Ended()) Quit();
    }
    void Start(bool vista = false) {
        if (vista) {
            sim::TheWorld().osMajor = 6;
            sim::TheWorld().osMinor = 0;
        }
        ProgramTest::Start();
        ASSERT_NE(theDialog, nullptr);
    }
    // A paint on the UI thread, as the window's WM_PAINT brings it.
    void Paint() { process.Post(WM_PAINT, 0, 0); }
    host::Image Window() {
        host::Image image;
        host::CaptureWindow(process.Panel(), &image);
        return image;
    }
    int WindowPaints() { return sim::TraceCount("window.paint"); }
};

// The background as the skin carries it, for comparing what shows through.
host::Image Background(int id) {
    FIBITMAP* image = LoadPngResource(id);
    host::Image out;
    out.width = static_cast<int>(FreeImage_GetWidth(image));
    out.height = static_cast<int>(FreeImage_GetHeight(image));
    for (int y = 0; y < out.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(image, out.height - 1 - y);
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back((row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x]);
    }
    FreeImage_Unload(image);
    return out;
}

bool Inside(const PanelState& state, int item, int x, int y) {
    return x >= state.itemX[item] && x < state.itemX[item] + state.itemWidth[item] && y >= state.itemY[item] &&
           y < state.itemY[item] + state.itemHeight[item];
}

TEST_F(Painting, VistaNeverDrawsTheColorRowOrTheLowerPowerItems) {
    Start(true);
    CQuellpadDlg& dialog = *theDialog;
    // Every item live and chosen somewhere, and the hidden items given XP
    // rectangles: none of it may show.
    for (int& enabled : dialog.itemEnabled) enabled = 1;
    dialog.colorMode = 3;
    dialog.powerMode = 6;
    dialog.focusRow = RowColorMode;
    // The Vista catalogue leaves the lower power slots empty; fill them so
    // that only the paint itself can keep them off the panel.
    for (int k = 0; k < 4; ++k) {
        dialog.itemX[Power5 + k] = 198 + 141 * k;
        dialog.itemY[Power5 + k] = 367;
        dialog.itemWidth[Power5 + k] = 139;
        dialog.itemHeight[Power5 + k] = 36;
        for (int look = 0; look < 4; ++look)
            skinCatalogue.slots[SkinCatalogue::ButtonSlot(Power5 + k, look)] =
                FreeImage_Clone(skinCatalogue.ButtonImage(Power1, look));
    }
    Paint();
    for (int slot = SkinCatalogue::ButtonSlot(Power5, 0); slot < SkinCatalogue::kSlotCount; ++slot) {
        FreeImage_Unload(skinCatalogue.slots[slot]);
        skinCatalogue.slots[slot] = nullptr;
    }

    host::Image window = Window(), background = Background(205);
    ASSERT_EQ(window.width, background.width);
    ASSERT_EQ(window.height, background.height);
    const int shown[] = {BrightnessKnob, VolumeKnob, Res800x480, Res800x600, Res1024x600,
                         Power1,         Power2,     Power3,     Power4};
    int differing = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            bool covered = false;
            for (int item : shown) covered = covered || Inside(dialog, item, x, y);
            if (!covered && window.At(x, y) != background.At(x, y)) ++differing;
        }
    EXPECT_EQ(differing, 0) << "pixels outside the Vista items differ from background 205";
    // The hidden rectangles do reach outside the shown items (y 248..250, 400..402).
    EXPECT_FALSE(Inside(dialog, Power1, 200, 249));
    EXPECT_FALSE(Inside(dialog, Power3, 200, 401));
}

TEST_F(Painting, KnobsFollowTheirRowsState) {
    Start();
    CQuellpadDlg& dialog = *theDialog;
    // No brightness device and no audio: both knobs disabled, in the middle,
    // and nothing asked of the device.
    Paint();
    EXPECT_EQ(dialog.itemX[BrightnessKnob], 435);
    EXPECT_EQ(dialog.itemY[BrightnessKnob], 5);
    EXPECT_EQ(dialog.itemX[VolumeKnob], 435);
    EXPECT_EQ(dialog.itemY[VolumeKnob], 86);
    EXPECT_EQ(sim::TraceCount("device.ioctl"), 0);

    // Live knobs are re-read: a read that gets no level stores 0, and an
    // empty volume range leaves the volume knob at the left end.
    dialog.itemEnabled[BrightnessKnob] = dialog.itemEnabled[VolumeKnob] = 1;
    dialog.brightnessLevel = 9;
    dialog.volumeMin = dialog.volumeMax = 0;
    dialog.itemX[BrightnessKnob] = 600;
    Paint();
    EXPECT_EQ(dialog.brightnessLevel, 0u);
    EXPECT_EQ(dialog.itemX[BrightnessKnob], 218);
    EXPECT_EQ(dialog.itemX[VolumeKnob], 218);
}

TEST_F(Painting, EachPaintCopiesToTheWindowOnce) {
    Start();
    const struct {
        const char* what;
        void (*act)(sim::Process&);
        const char* copy;
    } cases[] = {
        {"full paint", [](sim::Process& p) { p.Post(WM_PAINT, 0, 0); }, "copy x=0 y=0 cx=776 cy=408"},
        {"brightness strip", [](sim::Process&) { theDialog->RedrawBrightnessSlider(); }, "copy x=218 y=5 cx=523 cy=73"},
        {"volume strip", [](sim::Process&) { theDialog->RedrawVolumeSlider(); }, "copy x=218 y=86 cx=523 cy=73"},
        // What the audio thread's report turns into on the UI thread.
        {"volume change", [](sim::Process& p) { p.Post(UM_VOLUME_CHANGED, 0, 0); }, "copy x=218 y=86 cx=523 cy=73"},
    };
    for (const auto& c : cases) {
        sim::ClearTrace();
        c.act(process);
        EXPECT_EQ(WindowPaints(), 1) << c.what;
        EXPECT_EQ(sim::TraceCount("window.paint", c.copy), 1) << c.what;
    }
}

TEST_F(Painting, ThousandsOfPaintsLeaveTheDrawingResourcesAsTheyWere) {
    Start();
    CQuellpadDlg& dialog = *theDialog;
    for (int& enabled : dialog.itemEnabled) enabled = 1;
    dialog.volumeMax = 65535;
    int before = host::LiveGdiObjects();
    sim::SetTraceMuted(true);
    // Ten thousand in a row, each kind in turn.
    for (int i = 0; i < 10000; ++i) {
        if (i % 3 == 0)
            dialog.OnPaint();
        else if (i % 3 == 1)
            dialog.RedrawBrightnessSlider();
        else
            dialog.RedrawVolumeSlider();
    }
    sim::SetTraceMuted(false);
    EXPECT_EQ(host::LiveGdiObjects(), before);
}

TEST_F(Painting, ARefusedSurfaceLeavesThePaintIncompleteAndTheNextStartsAfresh) {
    Start();
    int before = host::LiveGdiObjects();
    host::Image unpainted = Window();

    // Nothing can be created: nothing reaches the window.
    host::SetGdiRefusal(true);
    Paint();
    EXPECT_EQ(WindowPaints(), 0);
    EXPECT_EQ(Window().pixels, unpainted.pixels);
    EXPECT_EQ(host::LiveGdiObjects(), before);

    // The panel surface is made but no scratch surface: the background alone
    // reaches the window.
    host::RefuseGdiAfter(3);
    Paint();
    host::Image partial = Window();
    EXPECT_EQ(partial.pixels, Background(130).pixels);
    EXPECT_EQ(host::LiveGdiObjects(), before);

    host::SetGdiRefusal(false);
    Paint();
    host::Image complete = Window();
    EXPECT_NE(complete.pixels, partial.pixels);
    EXPECT_EQ(host::LiveGdiObjects(), before);
    // The same as a paint that never saw a refusal.
    Paint();
    EXPECT_EQ(Window().pixels, complete.pixels);
}

TEST_F(Painting, AMinimisedPanelShowsItsIconCentred) {
    Start();
    host::Desktop::Get().Find(process.Panel())->style |= 0x20000000L;  // WS_MINIMIZE
    int before = host::LiveGdiObjects();
    Paint();
    // (776 - 32 + 1) / 2, (408 - 32 + 1) / 2
    EXPECT_EQ(sim::TraceCount("window.paint", "icon x=372 y=188 cx=32 cy=32"), 1);
    EXPECT_EQ(WindowPaints(), 1);
    EXPECT_EQ(host::LiveGdiObjects(), before);
}

}  // namespace
