// The companions' pure parts: their command line, the display service's
// record check, the power manager's command decoding and tables, and the
// hot-key service's notification-area icon.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "companions/common/command_line.h"
#include "companions/display_service/display_mode_check.h"
#include "companions/hotkey/tray_icon.h"
#include "companions/power/mode_plan.h"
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
        ASSERT_EQ(ParseCompanionCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), &line), c.accepted)
            << shown;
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
    for (long failure : {-1L, -2L, -3L, -4L, -5L, -6L, 2L})
        EXPECT_EQ(ResultOfDisplayChange(failure), kResultFailed) << failure;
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
        {0x0005006C, PowerCommandKind::Unknown, 0},      // the OSD's command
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
        EXPECT_FALSE(scheme->scheme == *SystemSchemeOfMode(mode));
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
        {0x0002006C, 1},  {0x0003006C, 2},  {0x0005006C, 3},  {0x0008006C, 4},  {0x0001006C, -1},
        {0x0004006C, -1}, {0x0000006C, -1}, {0x0002006D, -1}, {0x00030922, -1}, {0x10002006Cull, -1},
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

// As the system writes a GUID: lower case, no braces.
std::string GuidText(const SchemeGuid& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.data1, guid.data2,
                  guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                  guid.data4[6], guid.data4[7]);
    return text;
}

TEST(PowerModePlan, TheSystemsGuidsAsDocumented) {
    const struct {
        const SchemeGuid& guid;
        const char* text;
    } cases[] = {
        {kHighPerformanceScheme, "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c"},
        {kBalancedScheme, "381b4222-f694-41f0-9685-ff5bb260df2e"},
        {kPowerSaverScheme, "a1841308-3541-4fab-bc81-f71556f20b4a"},
        {kProcessorSubgroup, "54533251-82be-4824-96c1-47b60b740d00"},
        {kProcessorMaximumState, "bc5038f7-23e0-4960-96da-33abaf5935ec"},
        {kProcessorMinimumState, "893dee8e-2bef-41e0-89c6-b55d0929964c"},
        {kSystemCoolingPolicy, "94d3a615-a899-4ac5-ae2b-e4d8f634367f"},
        {OverlayGuid(PowerOverlay::BestPowerEfficiency), "961cc777-2547-4f9d-8174-7d86181b8a7a"},
        {OverlayGuid(PowerOverlay::Balanced), "00000000-0000-0000-0000-000000000000"},
        {OverlayGuid(PowerOverlay::BestPerformance), "ded574b5-45a0-4f42-8737-46345c09c238"},
    };
    for (const auto& c : cases) EXPECT_EQ(GuidText(c.guid), c.text);
}

TEST(PowerModePlan, OverlaysByWindowsAndWhatPowrProfHas) {
    const OverlayCalls none = OverlayCalls::None, scheme = OverlayCalls::ActiveOverlayScheme,
                       user = OverlayCalls::UserConfiguredPowerMode;
    const struct {
        uint32_t major, minor, build;
        bool overlayScheme, userConfigured;
        OverlayCalls expected;
    } cases[] = {
        {5, 1, 2600, true, true, none},                                           // XP
        {6, 0, 6002, true, true, none},                                           // Vista
        {6, 3, 22631, true, true, none},                                          // 8.1, whatever its build
        {10, 0, 15063, true, true, none},                                         // 10 before 1709
        {10, 0, 16299, true, false, scheme}, {10, 0, 19045, true, true, scheme},  // 10 keeps to its own call
        {10, 0, 19045, false, true, none},   {10, 0, 22000, true, true, user},
        {10, 0, 22631, true, false, scheme},  // 11 without the documented pair
        {10, 0, 22631, false, false, none},  {11, 0, 100, false, true, user},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverlayCallsOf(c.major, c.minor, c.build, c.overlayScheme, c.userConfigured), c.expected)
            << c.major << "." << c.minor << "." << c.build << " " << c.overlayScheme << c.userConfigured;
}

TEST(PowerModePlan, SourceSettingsAndOverlayOfEachMode) {
    const SchemeGuid* hp = &kHighPerformanceScheme;
    const SchemeGuid* balanced = &kBalancedScheme;
    const SchemeGuid* saver = &kPowerSaverScheme;
    const OverlayCalls none = OverlayCalls::None, scheme = OverlayCalls::ActiveOverlayScheme,
                       user = OverlayCalls::UserConfiguredPowerMode;
    const struct {
        int mode;
        OverlayCalls calls;
        bool systemSchemeExists;
        const SchemeGuid* source;
        PowerOverlay overlay;
    } cases[] = {
        {1, none, true, hp, PowerOverlay::BestPerformance},
        {1, none, false, balanced, PowerOverlay::BestPerformance},   // Balanced alone
        {1, scheme, true, balanced, PowerOverlay::BestPerformance},  // the slider stays alive
        {1, user, true, balanced, PowerOverlay::BestPerformance},
        {2, none, true, balanced, PowerOverlay::Balanced},
        {3, user, true, balanced, PowerOverlay::Balanced},
        {4, none, true, saver, PowerOverlay::BestPowerEfficiency},
        {4, none, false, balanced, PowerOverlay::BestPowerEfficiency},
        {4, scheme, true, balanced, PowerOverlay::BestPowerEfficiency},
    };
    for (const auto& c : cases) {
        ModePlan plan = PlanMode(c.mode, c.calls, c.systemSchemeExists);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " calls " << static_cast<int>(c.calls) << " exists "
                                        << c.systemSchemeExists);
        ASSERT_NE(plan.source, nullptr);
        EXPECT_TRUE(*plan.source == *c.source);
        // Own settings exactly where the scheme is a copy of Balanced.
        EXPECT_EQ(plan.settings != nullptr, c.source == balanced);
        EXPECT_EQ(plan.setsOverlay, c.calls != none);
        EXPECT_EQ(plan.overlay, c.overlay);
    }
    for (int mode : {0, 5}) {
        ModePlan plan = PlanMode(mode, user, true);
        EXPECT_EQ(plan.source, nullptr);
        EXPECT_EQ(plan.settings, nullptr);
        EXPECT_FALSE(plan.setsOverlay);
    }
}

// The modes' own settings: the same three in each, in their ranges, never
// higher in a later mode, and no two neighbours alike on either source.
TEST(PowerModePlan, OwnSettingsDifferInModeOrder) {
    const SchemeGuid* expected[kModeSettingCount] = {&kProcessorMaximumState, &kProcessorMinimumState,
                                                     &kSystemCoolingPolicy};
    const ModeSetting* settings[4];
    for (int mode = 1; mode <= 4; ++mode) {
        settings[mode - 1] = PlanMode(mode, OverlayCalls::UserConfiguredPowerMode, true).settings;
        ASSERT_NE(settings[mode - 1], nullptr) << mode;
        for (int i = 0; i < kModeSettingCount; ++i) {
            const ModeSetting& s = settings[mode - 1][i];
            EXPECT_TRUE(*s.subgroup == kProcessorSubgroup);
            EXPECT_TRUE(*s.setting == *expected[i]) << mode << " " << i;
            uint32_t top = expected[i] == &kSystemCoolingPolicy ? kActiveCooling : 100;
            EXPECT_LE(s.ac, top);
            EXPECT_LE(s.dc, top);
        }
        // The minimum state never above the maximum.
        EXPECT_LE(settings[mode - 1][1].ac, settings[mode - 1][0].ac) << mode;
        EXPECT_LE(settings[mode - 1][1].dc, settings[mode - 1][0].dc) << mode;
    }
    for (int mode = 1; mode < 4; ++mode) {
        bool acDiffers = false, dcDiffers = false;
        for (int i = 0; i < kModeSettingCount; ++i) {
            const ModeSetting& higher = settings[mode - 1][i];
            const ModeSetting& lower = settings[mode][i];
            EXPECT_GE(higher.ac, lower.ac) << "mode " << mode << " setting " << i;
            EXPECT_GE(higher.dc, lower.dc) << "mode " << mode << " setting " << i;
            acDiffers = acDiffers || higher.ac != lower.ac;
            dcDiffers = dcDiffers || higher.dc != lower.dc;
        }
        EXPECT_TRUE(acDiffers) << "modes " << mode << " and " << mode + 1 << " alike on mains";
        EXPECT_TRUE(dcDiffers) << "modes " << mode << " and " << mode + 1 << " alike on battery";
    }
}

TEST(PowerManagerCommands, SchemesMadeStatusNamesEachMode) {
    const bool none[4] = {false, false, false, false};
    const bool some[4] = {false, true, false, true};
    const bool all[4] = {true, true, true, true};
    EXPECT_EQ(SchemesMadeStatus(none), 16);
    EXPECT_EQ(SchemesMadeStatus(some), 16 + 2 + 8);
    EXPECT_EQ(SchemesMadeStatus(all), 31);
}

}  // namespace
