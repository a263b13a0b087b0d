#include "tests/program/program_fixture.h"

#include "panel/skin_catalogue.h"

namespace {

TEST_F(ProgramTest, StartsHiddenCentredLayeredAndQuitsCleanly) {
    Start();
    ASSERT_FALSE(process.Ended()) << TraceText();
    HWND panel = process.Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ(panelLeft, 124);
    EXPECT_EQ(panelTop, 96);
    EXPECT_EQ(Panel().fadeEnabled, 1);
    EXPECT_EQ(keepHidden, 1);
    EXPECT_EQ(vistaMode, 0);
    EXPECT_EQ(Panel().colorRowShown, 1);
    ExpectInOrder({{"class.register", "name=\"CQuellpad\" proc=DefDlgProc"},
                   {"com.init", "model=sta"},
                   {"com.create", "{7160A13D-73DA-4CEA-95B9-37356478588A}"},
                   {"dialog.create", "class=\"CQuellpad\" style=0x90000040"},
                   {"window.icon", "big="},
                   {"window.icon", "small="},
                   {"mutex.create", "name=\"VORNEX_QUELLPAD\" owner=1 existed=0"},
                   {"window.title", "title=\"Quellpad\""},
                   {"window.pos", "x=124 y=96 cx=776 cy=408 z=TOP flags=SHOWWINDOW->NOACTIVATE"},
                   {"window.exstyle", "to=0x80000"},
                   {"layered.alpha", "alpha=255 key=0x0 flags=2"},
                   {"hook.set", "type=WH_MOUSE"},
                   {"wts.register", "flags=0"}});
    EXPECT_EQ(sim::TraceCount("window.show"), 0) << TraceText();

    size_t quit = sim::TraceLog().size();
    RecordPanelMessages();
    Quit();
    ExpectMessages(sequences::kTeardownSequence);
    ASSERT_TRUE(process.Ended());
    EXPECT_EQ(process.ExitStatus(), 0);
    // Teardown: the dialog ends, its window goes (hook removed), then COM.
    ExpectSequence(quit, {{"hook.remove", ""},
                          {"window.destroy", "win=CQuellpad"},
                          {"com.uninit", "count=0"},
                          {"process.end", "status=0 gdi=0 hooks=0 com=0"}});
}

TEST_F(ProgramTest, SecondInstanceLeavesQuietly) {
    sim::TheWorld().instanceRunning = true;
    Start();
    ASSERT_TRUE(process.Ended());
    EXPECT_EQ(process.ExitStatus(), 0);
    EXPECT_EQ(sim::TraceCount("window.show"), 0);
    EXPECT_EQ(sim::TraceCount("mutex.create", "existed=1"), 1);
    EXPECT_EQ(sim::TraceCount("hook.set"), 0);
    EXPECT_EQ(sim::TraceCount("process.exit", "status=0 via=exit"), 1) << TraceText();
}

TEST_F(ProgramTest, QuitNeedsTheQuitCodeAndZeroLParam) {
    Start();
    process.Post(UM_PANEL_QUIT, kQuitCode, 1);
    process.Post(UM_PANEL_QUIT, kQuitCode + 1, 0);
    process.Post(UM_PANEL_QUIT, 0, 0);
    EXPECT_FALSE(process.Ended());
    EXPECT_TRUE(IsWindow(process.Panel()));
    Quit();
    EXPECT_TRUE(process.Ended());
}

TEST_F(ProgramTest, VistaHidesTheColorRow) {
    sim::TheWorld().osMajor = 6;
    sim::TheWorld().osMinor = 0;
    Start();
    EXPECT_EQ(vistaMode, 1);
    EXPECT_EQ(Panel().colorRowShown, 0);
    EXPECT_EQ(Panel().resolutionRowShown, 1);
    EXPECT_EQ(Panel().powerRowShown, 1);
    EXPECT_EQ(skinCatalogue.LoadedCount(), 57);
    EXPECT_EQ(Panel().itemWidth[Power1], 280);
    EXPECT_EQ(Panel().itemWidth[Power5], 0);
}

TEST_F(ProgramTest, XpLoadsEveryImage) {
    Start();
    EXPECT_EQ(skinCatalogue.LoadedCount(), 73);
    EXPECT_EQ(Panel().itemWidth[Power8], 139);
    EXPECT_EQ(Panel().itemHeight[Power8], 36);
    EXPECT_EQ(FreeImage_GetBPP(skinCatalogue.Background()), 24u);
    EXPECT_EQ(FreeImage_GetBPP(skinCatalogue.KnobImage(Normal)), 32u);
}

TEST_F(ProgramTest, WithoutLayeredWindowsThereIsNoFade) {
    sim::TheWorld().layeredAvailable = false;
    Start();
    EXPECT_EQ(Panel().fadeEnabled, 0);
    EXPECT_EQ(setLayeredAttributes, nullptr);
    EXPECT_EQ(sim::TraceCount("layered.alpha"), 0);
    Quit();
    EXPECT_EQ(process.ExitStatus(), 0);
}

TEST_F(ProgramTest, MissingOrDamagedResourcesLeaveOnlyTheirSlotsEmpty) {
    sim::TheWorld().missingResources = {164, 147};  // Res800x480 Normal; ColorNormal Focused
    sim::TheWorld().damagedResources = {200};       // Power7 Normal on XP
    Start();
    ASSERT_FALSE(process.Ended());
    EXPECT_EQ(skinCatalogue.LoadedCount(), 70);
    EXPECT_EQ(skinCatalogue.slots[SkinCatalogue::ButtonSlot(Res800x480, Normal)], nullptr);
    EXPECT_EQ(skinCatalogue.slots[SkinCatalogue::ButtonSlot(ColorNormal, Focused)], nullptr);
    EXPECT_EQ(skinCatalogue.slots[SkinCatalogue::ButtonSlot(Power7, Normal)], nullptr);
    // The resolution group takes its size from the missing image.
    EXPECT_EQ(Panel().itemWidth[Res800x600], 0);
    EXPECT_EQ(Panel().itemWidth[ColorNormal], 92);
    EXPECT_EQ(panelWidth, 776);
    Quit();
    EXPECT_EQ(process.ExitStatus(), 0);
}

TEST_F(ProgramTest, MissingBackgroundGivesThePanelNoSize) {
    sim::TheWorld().missingResources = {130};
    Start();
    ASSERT_FALSE(process.Ended());
    EXPECT_EQ(panelWidth, 0);
    EXPECT_EQ(panelHeight, 0);
    EXPECT_EQ(panelLeft, 512);
    Quit();
    EXPECT_EQ(process.ExitStatus(), 0);
}

struct Centring {
    int width, height;
    int left, top;
};

class CentringTest : public ProgramTest, public ::testing::WithParamInterface<Centring> {};

TEST_P(CentringTest, CentresWithAnArithmeticShift) {
    sim::TheWorld().screenWidth = GetParam().width;
    sim::TheWorld().screenHeight = GetParam().height;
    Start();
    EXPECT_EQ(panelLeft, GetParam().left);
    EXPECT_EQ(panelTop, GetParam().top);
    RECT rect;
    GetWindowRect(process.Panel(), &rect);
    EXPECT_EQ(rect.left, GetParam().left);
    EXPECT_EQ(rect.top, GetParam().top);
    EXPECT_EQ(rect.right - rect.left, 776);
}

INSTANTIATE_TEST_SUITE_P(Screens, CentringTest,
                         ::testing::Values(Centring{800, 480, 12, 36}, Centring{1024, 600, 124, 96},
                                           Centring{1024, 768, 124, 180}, Centring{640, 480, -68, 36},
                                           Centring{639, 271, -69, -69}));

}  // namespace
