// Showing and hiding the panel in the simulated notebook: the fades, the
// place of each show, the auto-hide count and the caption drag that restarts
// it, the control codes, and the mouse hook.
#include <cstring>
#include <string>
#include <vector>

#include "backends/power_manager_link.h"
#include "platform/host/clock.h"
#include "platform/host/desktop.h"
#include "platform/host/gdi_objects.h"
#include "platform/host/screen.h"
#include "platform/host/input.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "tests/program/program_fixture.h"

namespace {

struct AlphaStep {
    uint64_t time;
    int alpha;
};

class Visibility : public ProgramTest {
protected:
    using Lines = std::vector<std::pair<std::string, std::string>>;
    void SetUp() override {
        ProgramTest::SetUp();
        sim::TheWorld().colorEngineRunning = true;
        sim::TheSiblings().powerManagerRunning = true;
        sim::TheRegistry().SetString("HKCU", "Software\\TORQUA", "CurrentStep", "1");
    }
    void TearDown() override {
        if (process.Started() && !process.Ended()) Quit();
    }
    void Toggle() { process.Post(UM_PANEL_CONTROL, 0, 0); }
    host::Window& PanelWindow() { return *host::Desktop::Get().Find(process.Panel()); }
    static std::vector<AlphaStep> AlphaSteps(size_t from) {
        std::vector<AlphaStep> steps;
        std::vector<sim::TraceLine> log = sim::TraceLog();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].event == "layered.alpha") {
                size_t at = log[i].details.find("alpha=");
                steps.push_back({log[i].time, std::atoi(log[i].details.c_str() + at + 6)});
            }
        return steps;
    }
    // Eleven values from `first` by `step`, 25 ms apart from `start` on.
    static void ExpectFade(const std::vector<AlphaStep>& steps, size_t at, uint64_t start, int first, int step) {
        ASSERT_GE(steps.size(), at + 11) << TraceText();
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(steps[at + i].alpha, first + i * step) << "step " << i;
            EXPECT_EQ(steps[at + i].time, start + 25u * i) << "step " << i;
        }
    }
    // A fade's eleven layered.alpha lines, from `first` by `step`.
    static Lines FadeLines(int first, int step) {
        Lines lines;
        for (int i = 0; i < 11; ++i)
            lines.push_back({"layered.alpha", "alpha=" + std::to_string(first + i * step) + " "});
        return lines;
    }
    static Lines Joined(std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    // Pushes a proposal in the power row as the keyboard does.
    void ProposePower(uint32_t choice) {
        Panel().focusRow = RowPowerMode;
        Panel().BeginCandidate(Panel().powerMode);
        Panel().ProposeChoice(choice, 10, Panel().powerMode);
    }
};

TEST_F(Visibility, FirstToggleShowsTheCentredPanelPaintedThenFadesItInAndTakesTheForeground) {
    Start();
    ASSERT_EQ(keepHidden, 1);
    ASSERT_FALSE(PanelWindow().visible);
    size_t from = sim::TraceLog().size();
    uint64_t t0 = host::Now();
    RecordPanelMessages();
    Toggle();

    ExpectMessages(sequences::kShowSequence);
    EXPECT_EQ(keepHidden, 0);
    EXPECT_EQ(Panel().panelShown, 1);
    EXPECT_EQ(autoHideArmed, 1);
    std::vector<AlphaStep> steps = AlphaSteps(from);
    ASSERT_EQ(steps.size(), 12u) << TraceText();
    EXPECT_EQ(steps[0].alpha, 0);
    EXPECT_EQ(steps[0].time, t0);  // no pause after the hiding alpha
    ExpectFade(steps, 1, t0, 5, 25);
    // Exactly these, once each: placed, shown and activated (the foreground
    // and the focus taken by the placement itself) and painted while
    // invisible, faded in, the count started; then the paint the system asks
    // for once the show's own messages are through. The panel's own
    // SetForegroundWindow after the fade finds it done: the panel is then the
    // foreground thread, so there is no other thread's input to attach.
    ExpectSequence(from, Joined({{{"layered.alpha", "alpha=0 "},
                                  {"window.pos", "x=124 y=96 cx=776 cy=408 z=TOPMOST flags=SHOWWINDOW"},
                                  {"window.show", "CQuellpad"},
                                  {"foreground.set", "CQuellpad"},
                                  {"focus.set", "CQuellpad"},
                                  {"window.paint", "copy x=0 y=0 cx=776 cy=408"}},
                                 FadeLines(5, 25),
                                 {{"timer.set", "id=1 elapse=5000"}, {"window.paint", "copy x=0 y=0 cx=776 cy=408"}}}));
    // Activated before the fade, as the system activates inside the show.
    EXPECT_EQ(sim::TraceEvents("foreground.set").back().time, t0);
    host::Window& window = PanelWindow();
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.topmost);
    EXPECT_EQ(window.alpha, 255);
    EXPECT_EQ(host::Desktop::Get().foreground, process.Panel());
    EXPECT_EQ(host::Desktop::Get().focus, process.Panel());
}

TEST_F(Visibility, SecondToggleFadesOutFrom250AndHidesAfterTheLastPause) {
    Start();
    Toggle();
    size_t from = sim::TraceLog().size();
    uint64_t t0 = host::Now();
    RecordPanelMessages();
    Toggle();

    ExpectMessages(sequences::kHideSequence);
    std::vector<AlphaStep> steps = AlphaSteps(from);
    ASSERT_EQ(steps.size(), 11u) << TraceText();
    ExpectFade(steps, 0, t0, 250, -25);
    ExpectSequence(from, Joined({{{"timer.kill", "id=1"}}, FadeLines(250, -25), {{"window.hide", "CQuellpad"}}}));
    EXPECT_EQ(sim::TraceEvents("window.hide").back().time, t0 + 275);
    EXPECT_FALSE(PanelWindow().visible);
    EXPECT_EQ(PanelWindow().alpha, 0);
    EXPECT_EQ(Panel().panelShown, 0);
    EXPECT_EQ(autoHideArmed, 0);
    EXPECT_EQ(panelLeft, 124);
    EXPECT_EQ(panelTop, 96);
}

// The panel draws every pixel of its client area on each paint: the paint
// that showing leaves behind must not first erase it to the dialog's colour,
// which would flash on the screen between two pictures of the panel.
TEST_F(Visibility, AShowNeverErasesThePanelToTheDialogColor) {
    Start();
    for (int show = 0; show < 2; ++show) {
        Toggle();
        process.Advance(100);
        EXPECT_GE(sim::TraceCount("window.paint", "win=CQuellpad copy x=0 y=0 cx=776 cy=408"), show + 1);
        EXPECT_EQ(sim::TraceCount("window.paint", "win=CQuellpad erase"), 0) << TraceText();
        Toggle();
    }
    // A paint asked for with erasing is drawn whole all the same.
    Toggle();
    InvalidateRect(process.Panel(), nullptr, TRUE);
    process.RunUntilIdle();
    EXPECT_EQ(sim::TraceCount("window.paint", "win=CQuellpad erase"), 0);
    host::Image image;
    ASSERT_TRUE(host::CaptureWindow(process.Panel(), &image));
    for (int y = 0; y < image.height; y += 17)
        for (int x = 0; x < image.width; x += 13) ASSERT_NE(image.At(x, y), host::kDialogColor) << x << "," << y;
}

// Hiding the foreground panel hands the foreground back to the window that
// had it, so every show takes it from that window as the first did.
TEST_F(Visibility, EveryShowTakesTheForegroundFromTheWindowThatHadIt) {
    Start();
    HWND shell = host::Desktop::Get().foreground;
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell, process.Panel());
    for (int show = 0; show < 2; ++show) {
        size_t from = sim::TraceLog().size();
        Toggle();
        EXPECT_EQ(host::Desktop::Get().foreground, process.Panel()) << show;
        EXPECT_EQ(host::Desktop::Get().focus, process.Panel()) << show;
        EXPECT_GE(sim::TraceFind("foreground.set", "win=CQuellpad", static_cast<int>(from)), 0) << show;
        Toggle();
        EXPECT_FALSE(PanelWindow().visible);
        EXPECT_EQ(host::Desktop::Get().foreground, shell) << show;
        EXPECT_EQ(sim::TraceEvents("foreground.set").back().details, "win=Progman");
    }
}

TEST_F(Visibility, AutoHideFiresFiveSecondsAfterTheShowWithoutCommittingAPendingChoice) {
    Start();
    Toggle();
    uint64_t shown = host::Now();  // the count starts once the fade is over
    size_t fadeOut = sim::TraceEvents("layered.alpha").size();
    process.Advance(3500);
    ProposePower(3);  // due at shown + 5500, after the auto-hide
    ASSERT_EQ(Panel().commitPending, 1);
    process.Advance(1499);
    EXPECT_TRUE(PanelWindow().visible);
    EXPECT_EQ(sim::TraceCount("layered.alpha", "alpha=250 "), 0);

    process.Advance(1);
    ASSERT_EQ(sim::TraceEvents("layered.alpha").size(), fadeOut + 11) << TraceText();
    EXPECT_EQ(sim::TraceEvents("layered.alpha")[fadeOut].time, shown + 5000);
    EXPECT_FALSE(PanelWindow().visible);
    EXPECT_EQ(Panel().panelShown, 0);
    EXPECT_EQ(autoHideArmed, 0);
    // Hidden by the count: the candidate still waits for its own timer.
    EXPECT_EQ(Panel().commitPending, 1);
    EXPECT_TRUE(sim::TheSiblings().powerCommands.empty());
}

TEST_F(Visibility, ToggleWithAChoicePendingAppliesItBeforeTheFadeOut) {
    Start();
    Toggle();
    ProposePower(3);
    Toggle();
    std::string command = "to=OHMBERRY msg=0x0111 wParam=" + sim::Hex(XpPowerCommand(3), 8);
    ExpectInOrder(
        {{"timer.kill", "id=2"}, {"post", command.c_str()}, {"timer.kill", "id=1"}, {"layered.alpha", "alpha=250 "}});
    EXPECT_EQ(Panel().powerMode, 3u);
    EXPECT_EQ(Panel().commitPending, 0);
    EXPECT_EQ(Panel().activeItem, -1);
    process.Advance(3000);
    EXPECT_EQ(sim::TheSiblings().powerCommands.size(), 1u);
}

// The pointer handler starts a caption drag by stopping the count and posting
// the panel WM_NCLBUTTONDOWN; the system's move loop then follows the
// pointer, and the hook turns the release into the end of the drag.
TEST_F(Visibility, CaptionDragMovesThePanelRestartsTheCountAndPlacesTheNextShow) {
    Start();
    Toggle();
    process.Advance(4000);
    POINT press{124 + 400, 96 + 200};
    host::QueueMouseButton(true, press);
    process.RunUntilIdle();
    Panel().DisarmAutoHide();
    captionDragging = 1;
    host::PostToProgram(process.Panel(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(press.x, press.y));
    host::QueueMouseMove(POINT{press.x - 60, press.y + 20});
    process.RunUntilIdle();
    EXPECT_EQ(PanelWindow().x, 64);
    EXPECT_EQ(PanelWindow().y, 116);

    // Held far longer than the count: the panel stays.
    process.Advance(6000);
    EXPECT_TRUE(PanelWindow().visible);
    EXPECT_EQ(autoHideArmed, 0);

    host::QueueMouseButton(false, POINT{press.x - 100, press.y + 50});
    process.RunUntilIdle();
    uint64_t dropped = host::Now();
    EXPECT_EQ(PanelWindow().x, 24);
    EXPECT_EQ(PanelWindow().y, 146);
    EXPECT_EQ(captionDragging, 0);
    EXPECT_EQ(autoHideArmed, 1);
    ExpectInOrder({{"move.end", "x=24 y=146"}, {"timer.set", "id=1 elapse=5000"}});

    process.Advance(4999);
    EXPECT_TRUE(PanelWindow().visible);
    process.Advance(1);
    EXPECT_EQ(sim::TraceEvents("layered.alpha").back().time, dropped + 5000 + 250);
    EXPECT_FALSE(PanelWindow().visible);
    EXPECT_EQ(panelLeft, 24);
    EXPECT_EQ(panelTop, 146);

    Toggle();
    EXPECT_GE(sim::TraceFind("window.pos", "x=24 y=146 cx=776 cy=408 z=TOPMOST"), 0) << TraceText();
    EXPECT_EQ(PanelWindow().x, 24);
}

TEST_F(Visibility, MouseHookFollowsOnlyTheCaptionDragOfThePanel) {
    Start();
    HWND panel = process.Panel();
    HWND other = host::Desktop::Get().FindByClassAndTitle("Progman", "Program Manager")->handle;
    const struct {
        int code;
        UINT message;
        bool onPanel;
        UINT hitTest;
        int before, after;
        bool posts;
    } cases[] = {
        {HC_ACTION, WM_NCLBUTTONDOWN, true, HTCAPTION, 0, 1, false},
        {HC_ACTION, WM_NCLBUTTONDOWN, true, HTCLIENT, 0, 0, false},
        {HC_ACTION, WM_NCLBUTTONDOWN, false, HTCAPTION, 0, 0, false},
        {HC_ACTION, WM_NCLBUTTONUP, false, HTCAPTION, 1, 0, false},
        {HC_ACTION, WM_LBUTTONUP, true, HTCLIENT, 0, 0, false},
        {HC_ACTION, WM_LBUTTONUP, false, HTCLIENT, 1, 1, false},
        {HC_ACTION, WM_MOUSEMOVE, true, HTCLIENT, 1, 1, false},
        {HC_ACTION, WM_LBUTTONUP, true, HTCLIENT, 1, 0, true},
        {3 /* HC_NOREMOVE */, WM_LBUTTONUP, true, HTCLIENT, 1, 1, false},
        {3, WM_NCLBUTTONUP, true, HTCAPTION, 1, 1, false},
    };
    host::Desktop& desktop = host::Desktop::Get();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " message " << c.message << " panel " << c.onPanel);
        captionDragging = c.before;
        MOUSEHOOKSTRUCT record{};
        record.pt = POINT{300, 200};
        record.hwnd = c.onPanel ? panel : other;
        record.wHitTestCode = c.hitTest;
        CQuellpadDlg::MouseHookProc(c.code, c.message, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(captionDragging, c.after);
        ASSERT_EQ(desktop.posted.size(), c.posts ? 1u : 0u);
        if (c.posts) {
            const MSG& posted = desktop.posted.front();
            EXPECT_EQ(posted.hwnd, panel);
            EXPECT_EQ(posted.message, static_cast<UINT>(WM_NCLBUTTONUP));
            EXPECT_EQ(posted.wParam, static_cast<WPARAM>(HTCAPTION));
            EXPECT_EQ(posted.lParam, MAKELPARAM(300, 200));
            desktop.posted.clear();
        }
    }
}

TEST_F(Visibility, ControlCodesOtherThanTheToggleNeverShowThePanel) {
    Start();
    process.Post(UM_PANEL_CONTROL, 1, 0);
    process.Post(UM_PANEL_CONTROL, 2, 0);
    EXPECT_EQ(keepHidden, 1);
    EXPECT_EQ(Panel().panelShown, 0);
    EXPECT_FALSE(PanelWindow().visible);
    EXPECT_EQ(sim::TraceCount("window.show"), 0);
    EXPECT_EQ(sim::TraceCount("timer.set"), 0);

    // Unknown codes, and a timer the panel does not own: nothing at all.
    size_t before = sim::TraceLog().size();
    for (WPARAM code : {WPARAM(3), WPARAM(4), WPARAM(0x49A), ~WPARAM(0)}) process.Post(UM_PANEL_CONTROL, code, 0);
    process.Post(WM_TIMER, 7, 0);
    EXPECT_EQ(sim::TraceLog().size(), before) << TraceText();
    EXPECT_EQ(keepHidden, 1);

    // Shown, codes 1 and 2 leave the toggle state and the count alone.
    Toggle();
    before = sim::TraceLog().size();
    process.Post(UM_PANEL_CONTROL, 1, 0);
    process.Post(UM_PANEL_CONTROL, 2, 0);
    EXPECT_EQ(Panel().panelShown, 1);
    EXPECT_EQ(autoHideArmed, 1);
    EXPECT_EQ(sim::TraceFind("timer.", "", static_cast<int>(before)), -1) << TraceText();
}

TEST_F(Visibility, WithoutLayeredWindowsThereIsNoAlphaCallAndNoPause) {
    sim::TheWorld().layeredAvailable = false;
    Start();
    ASSERT_EQ(Panel().fadeEnabled, 0);
    uint64_t t0 = host::Now();
    Toggle();
    EXPECT_TRUE(PanelWindow().visible);
    EXPECT_EQ(host::Now(), t0);
    // The system ignores the layered style it does not know: the panel is
    // on the screen, opaque.
    host::Image screen = host::ComposeScreen();
    host::Image panel;
    ASSERT_TRUE(host::CaptureWindow(process.Panel(), &panel));
    const host::Window& window = PanelWindow();
    for (int y = 0; y < panel.height; y += 31)
        for (int x = 0; x < panel.width; x += 29)
            ASSERT_EQ(screen.At(window.x + x, window.y + y), panel.At(x, y)) << x << "," << y;
    Toggle();
    EXPECT_FALSE(PanelWindow().visible);
    EXPECT_EQ(host::Now(), t0);
    EXPECT_EQ(sim::TraceCount("layered.alpha"), 0);
}

}  // namespace
