// The companions' pure parts: their command line, the display service's
// record check, the power manager's command decoding and tables, and the
// hot-key service's notification-area icon.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "companions/common/command_line.h"
#include "companions/display_service/display_mode_check.h"
#include "companions/hotkey/tray_icon.h"
#include "companions/power/power_commands.h"

namespace {

TEST(CompanionCommandLine, RunQuitAndLog) {
    struct Case {
        std::vector<const char*> argv;
        bool accepted;
        CompanionAction action;
        const char* log;
    };
    const Case cases[] = {
        {{"quellpad-power"}, true, CompanionAction::Run, nullptr},
        {{"quellpad-power", "quit"}, true, CompanionAction::Quit, nullptr},
        {{"quellpad-power", "--log", "power.log"}, true, CompanionAction::Run, "power.log"},
        {{"quellpad-power", "--log"}, false, CompanionAction::Run, nullptr},
        {{"quellpad-power", "--log", ""}, false, CompanionAction::Run, nullptr},
        {{"quellpad-power", "quit", "now"}, false, CompanionAction::Run, nullptr},
        {{"quellpad-power", "Quit"}, false, CompanionAction::Run, nullptr},
        {{"quellpad-power", "--log", "a", "b"}, false, CompanionAction::Run, nullptr},
        {{"quellpad-power", "--quit"}, false, CompanionAction::Run, nullptr},
        {{"quellpad-power", "quit", nullptr}, false, CompanionAction::Run, nullptr},
    };
    for (const Case& c : cases) {
        CompanionCommandLine line;
        std::string shown;
        for (const char* word : c.argv) shown += std::string(word ? word : "(null)") + " ";
        ASSERT_EQ(ParseCompanionCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), &line), c.accepted) << shown;
        if (!c.accepted) continue;
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_STREQ(line.logPath, c.log) << shown;
    }
    EXPECT_FALSE(ParseCompanionCommandLine(0, nullptr, nullptr));
}

TEST(HotkeyCommandLine, ShowIconBesideTheCompanionWords) {
    struct Case {
        std::vector<const char*> argv;
        bool accepted;
        CompanionAction action;
        bool showIcon;
        const char* log;
    };
    const Case cases[] = {
        {{"quellpad-hotkey"}, true, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "--show-icon"}, true, CompanionAction::Run, true, nullptr},
        {{"quellpad-hotkey", "--show-icon", "--log", "k.log"}, true, CompanionAction::Run, true, "k.log"},
        {{"quellpad-hotkey", "--log", "k.log", "--show-icon"}, true, CompanionAction::Run, true, "k.log"},
        {{"quellpad-hotkey", "quit"}, true, CompanionAction::Quit, false, nullptr},
        // A log file may be called anything, the flag's name included.
        {{"quellpad-hotkey", "--log", "--show-icon"}, true, CompanionAction::Run, false, "--show-icon"},
        {{"quellpad-hotkey", "--log", "--show-icon", "--show-icon"}, true, CompanionAction::Run, true, "--show-icon"},
        {{"quellpad-hotkey", "--show-icon", "--show-icon"}, false, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "quit", "--show-icon"}, false, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "--show-icon", "quit"}, false, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "--show-icon", "--log"}, false, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "--Show-Icon"}, false, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "--show-icon", "extra"}, false, CompanionAction::Run, false, nullptr},
        {{"quellpad-hotkey", "--show-icon", nullptr}, false, CompanionAction::Run, false, nullptr},
    };
    for (const Case& c : cases) {
        HotkeyCommandLine line;
        std::string shown;
        for (const char* word : c.argv) shown += std::string(word ? word : "(null)") + " ";
        ASSERT_EQ(ParseHotkeyCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), &line), c.accepted) << shown;
        if (!c.accepted) continue;
        EXPECT_EQ(line.companion.action, c.action) << shown;
        EXPECT_EQ(line.showIcon, c.showIcon) << shown;
        EXPECT_STREQ(line.companion.logPath, c.log) << shown;
    }
    EXPECT_FALSE(ParseHotkeyCommandLine(0, nullptr, nullptr));
}

TEST(TrayIcon, MenuItemsToActions) {
    EXPECT_EQ(ActionOfTrayMenuCommand(kTrayMenuToggle), TrayAction::TogglePanel);
    EXPECT_EQ(ActionOfTrayMenuCommand(kTrayMenuHideIcon), TrayAction::HideIcon);
    EXPECT_EQ(ActionOfTrayMenuCommand(kTrayMenuExit), TrayAction::Exit);
    EXPECT_EQ(ActionOfTrayMenuCommand(0), TrayAction::None);  // dismissed
    EXPECT_EQ(ActionOfTrayMenuCommand(kTrayMenuSettings), TrayAction::ShowSettings);
    EXPECT_EQ(ActionOfTrayMenuCommand(5), TrayAction::None);
    EXPECT_EQ(ActionOfTrayMenuCommand(0x100000001ull), TrayAction::None);
}

TEST(TrayIcon, CallbacksOfBothVersions) {
    const TrayCallbackVersion original = TrayCallbackVersion::Original;
    const TrayCallbackVersion keyboard = TrayCallbackVersion::Keyboard;
    struct Case {
        const char* what;
        TrayCallbackVersion version;
        uint64_t wParam;
        uint64_t lParam;
        TrayAction action;
    };
    const Case cases[] = {
        {"left click", original, 1, 0x0202, TrayAction::TogglePanel},
        {"right click", original, 1, 0x0205, TrayAction::ShowMenu},
        {"left press", original, 1, 0x0201, TrayAction::None},
        {"double click", original, 1, 0x0203, TrayAction::None},
        {"mouse move", original, 1, 0x0200, TrayAction::None},
        {"another icon's click", original, 2, 0x0202, TrayAction::None},
        {"NIN_SELECT unknown to version 0", original, 1, 0x0400, TrayAction::None},
        {"NIN_SELECT", keyboard, 1, 0x0400, TrayAction::TogglePanel},
        {"NIN_KEYSELECT", keyboard, 1, 0x0401, TrayAction::TogglePanel},
        {"menu key or Shift+F10", keyboard, 1, 0x007B, TrayAction::ShowMenu},
        // The button releases before NIN_SELECT and WM_CONTEXTMENU: once only.
        {"left release", keyboard, 1, 0x0202, TrayAction::None},
        {"right release", keyboard, 1, 0x0205, TrayAction::None},
        {"balloon shown", keyboard, 1, 0x0402, TrayAction::None},
        {"another icon's NIN_SELECT", keyboard, 2, 0x0400, TrayAction::None},
        {"version 4's layout: event with the id above it", keyboard, 0x00640032, 0x00010400, TrayAction::None},
        {"bits above the event", keyboard, 1, 0x100000400ull, TrayAction::None},
        {"bits above the id", keyboard, 0x100000001ull, 0x0400, TrayAction::None},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeTrayCallback(c.version, 1, c.wParam, c.lParam), c.action) << c.what;
}

std::vector<unsigned char> RecordBytes(uint32_t width, uint32_t height, uint32_t refresh, uint32_t depth) {
    std::vector<unsigned char> bytes(52, 0);
    const uint32_t fields[4] = {width, height, refresh, depth};
    for (int f = 0; f < 4; ++f)
        for (int b = 0; b < 4; ++b) bytes[20 + 4 * f + b] = static_cast<unsigned char>(fields[f] >> (8 * b));
    return bytes;
}

TEST(DisplayModeRecordCheck, ReadsWhatThePanelBuilds) {
    // The panel's own record for each of its three modes passes unchanged.
    for (uint32_t choice = 1; choice <= 3; ++choice) {
        DisplayModeRecord record = BuildDisplayModeRecord(*FindResolutionMode(choice));
        RequestedDisplayMode mode{};
        ASSERT_TRUE(CheckDisplayModeRecord(sizeof record, &record, &mode)) << choice;
        EXPECT_EQ(mode.width, record.width);
        EXPECT_EQ(mode.height, record.height);
        EXPECT_EQ(mode.refreshRate, 60u);
        EXPECT_EQ(mode.bitsPerPixel, 32u);
    }
}

TEST(DisplayModeRecordCheck, RefusesBadRecords) {
    struct Case {
        const char* what;
        uint32_t size;
        std::vector<unsigned char> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"panel's 800x600", 52, RecordBytes(800, 600, 60, 32), true},
        {"default refresh 0", 52, RecordBytes(1024, 600, 0, 16), true},
        {"default refresh 1", 52, RecordBytes(1024, 600, 1, 24), true},
        {"smallest", 52, RecordBytes(320, 200, 24, 8), true},
        {"largest", 52, RecordBytes(8192, 8192, 240, 32), true},
        {"size 51", 51, RecordBytes(800, 600, 60, 32), false},
        {"size 53", 53, RecordBytes(800, 600, 60, 32), false},
        {"size 0", 0, RecordBytes(800, 600, 60, 32), false},
        {"width 0", 52, RecordBytes(0, 600, 60, 32), false},
        {"width 319", 52, RecordBytes(319, 600, 60, 32), false},
        {"width 8193", 52, RecordBytes(8193, 600, 60, 32), false},
        {"height 199", 52, RecordBytes(800, 199, 60, 32), false},
        {"height -1", 52, RecordBytes(800, 0xFFFFFFFF, 60, 32), false},
        {"refresh 23", 52, RecordBytes(800, 600, 23, 32), false},
        {"refresh 241", 52, RecordBytes(800, 600, 241, 32), false},
        {"depth 0", 52, RecordBytes(800, 600, 60, 0), false},
        {"depth 15", 52, RecordBytes(800, 600, 60, 15), false},
        {"depth 64", 52, RecordBytes(800, 600, 60, 64), false},
        {"refresh and depth swapped", 52, RecordBytes(800, 600, 32, 60), false},
    };
    for (const Case& c : cases) {
        RequestedDisplayMode mode{};
        EXPECT_EQ(CheckDisplayModeRecord(c.size, c.bytes.data(), &mode), c.accepted) << c.what;
    }
    RequestedDisplayMode mode{};
    EXPECT_FALSE(CheckDisplayModeRecord(52, nullptr, &mode));
    // The fields the panel leaves zero are not the service's to judge.
    std::vector<unsigned char> bytes = RecordBytes(800, 480, 60, 32);
    std::memset(bytes.data(), 0xAB, 20);
    std::memset(bytes.data() + 36, 0xCD, 16);
    EXPECT_TRUE(CheckDisplayModeRecord(52, bytes.data(), &mode));
    EXPECT_EQ(mode.width, 800u);
}

TEST(DisplayModeRecordCheck, SystemAnswersBecomeResults) {
    EXPECT_EQ(ResultOfDisplayChange(0), kResultOk);
    EXPECT_EQ(ResultOfDisplayChange(1), kResultRestartNeeded);  // stored for the next start: still no failure
    for (long failure : {-1L, -2L, -3L, -4L, -5L, -6L, 2L}) EXPECT_EQ(ResultOfDisplayChange(failure), kResultFailed) << failure;
    EXPECT_LT(kResultFailed, 0);
    EXPECT_LT(kResultInvalidArgument, 0);
}

TEST(PowerManagerCommands, DecodesWhatThePanelPosts) {
    struct Case {
        uint64_t wParam;
        PowerCommandKind kind;
        int value;
    };
    const Case cases[] = {
        {32969, PowerCommandKind::XpStep, 1},
        {32976, PowerCommandKind::XpStep, 8},
        {32968, PowerCommandKind::Unknown, 0},
        {32977, PowerCommandKind::Unknown, 0},
        {0x000180C9, PowerCommandKind::Unknown, 0},  // an XP step with a high word
        {0x00010922, PowerCommandKind::VistaMode, 1},
        {0x00040922, PowerCommandKind::VistaMode, 4},
        {0x00000922, PowerCommandKind::Unknown, 0},
        {0x00050922, PowerCommandKind::Unknown, 0},
        {0xFFFF0922, PowerCommandKind::Unknown, 0},
        {0x0005006C, PowerCommandKind::Unknown, 0},  // the OSD's command
        {0x100010922ull, PowerCommandKind::Unknown, 0},  // bits beyond a command's 32
    };
    for (const Case& c : cases) {
        PowerCommand command = DecodePowerManagerCommand(c.wParam);
        EXPECT_EQ(command.kind, c.kind) << std::hex << c.wParam;
        EXPECT_EQ(command.value, c.value) << std::hex << c.wParam;
    }
}

TEST(PowerManagerCommands, TheTablesAnswerThePanel) {
    const int schemes[] = {3, 0, 3, 2, 1, 2, 4, 5};
    for (int step = 1; step <= 8; ++step) EXPECT_EQ(XpSchemeOfStep(step), schemes[step - 1]) << step;
    EXPECT_EQ(XpSchemeOfStep(0), -1);
    EXPECT_EQ(XpSchemeOfStep(9), -1);

    // The scheme made for each mode is the one the panel reads back as that mode.
    for (int mode = 1; mode <= 4; ++mode) {
        const VistaModeScheme* scheme = VistaSchemeOfMode(mode);
        ASSERT_NE(scheme, nullptr);
        GUID guid;
        std::memcpy(&guid, &scheme->scheme, sizeof guid);
        EXPECT_EQ(PowerModeOfScheme(guid), static_cast<uint32_t>(mode));
        EXPECT_FALSE(scheme->scheme == scheme->builtIn);
    }
    EXPECT_EQ(VistaSchemeOfMode(0), nullptr);
    EXPECT_EQ(VistaSchemeOfMode(5), nullptr);
    EXPECT_STREQ(VistaSchemeOfMode(2)->name, "Entertainment Mode");
}

TEST(PowerManagerCommands, OsdNamesTheModeThePanelSent) {
    // The panel's OSD code is the step of the same name: 2, 3, 5, 8.
    const struct {
        uint64_t wParam;
        int mode;
    } cases[] = {
        {0x0002006C, 1}, {0x0003006C, 2}, {0x0005006C, 3}, {0x0008006C, 4},
        {0x0001006C, -1}, {0x0004006C, -1}, {0x0000006C, -1}, {0x0002006D, -1},
        {0x00030922, -1}, {0x10002006Cull, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(OsdModeOfCommand(c.wParam), c.mode) << std::hex << c.wParam;
    const int steps[] = {2, 3, 5, 8};
    for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(StepOfVistaMode(mode), steps[mode - 1]);
}

TEST(PowerManagerCommands, StepTextIsWhatThePanelParses) {
    char text[16];
    EXPECT_EQ(StepText(5, text, sizeof text), 1);
    EXPECT_STREQ(text, "5");
    EXPECT_EQ(StepText(5, text, 1), -1);  // no room for the terminator
    EXPECT_EQ(StepText(5, nullptr, 16), -1);
}

}  // namespace
