// The hot-key service's settings as they are stored: the hot key's text and
// the hot-key control's word, and the Start-up switch's record, with the
// names the panel and the setup share with the service.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/brightness.h"
#include "companions/hotkey/hotkey_choice.h"
#include "companions/hotkey/startup_approval.h"
#include "companions/hotkey/user_settings.h"

namespace {

const uint32_t kCtrlAlt = kHotkeyControl | kHotkeyAlt;

TEST(HotkeyText, ParsesWhatAUserOrTheServiceWrites) {
    struct Case {
        const char* text;
        HotkeyChoice choice;
    } cases[] = {
        {"Ctrl+Alt+Q", {kCtrlAlt, 'Q'}},
        {"alt+ctrl+q", {kCtrlAlt, 'Q'}},  // any order, any case
        {"Win+Shift+F9", {kHotkeyWin | kHotkeyShift, 0x78}},
        {"Ctrl+F24", {kHotkeyControl, 0x87}},
        {"Alt+7", {kHotkeyAlt, '7'}},
        {"Ctrl+Alt+Shift+Win+PageDown", {kCtrlAlt | kHotkeyShift | kHotkeyWin, 0x22}},
        {"Ctrl+Num0", {kHotkeyControl, 0x60}},
        {"Ctrl+space", {kHotkeyControl, 0x20}},
        {"Ctrl+Alt+0xBA", {kCtrlAlt, 0xBA}},
        {"Ctrl+Alt+0xfe", {kCtrlAlt, 0xFE}},
    };
    for (const auto& c : cases) {
        HotkeyChoice parsed;
        ASSERT_TRUE(ParseHotkey(c.text, &parsed)) << c.text;
        EXPECT_EQ(parsed.modifiers, c.choice.modifiers) << c.text;
        EXPECT_EQ(parsed.virtualKey, c.choice.virtualKey) << c.text;
    }
}

TEST(HotkeyText, RefusesWhatIsNoUsableKeyAndLeavesTheChoice) {
    const char* refused[] = {
        "",
        "Q",
        "Shift+Q",  // no Ctrl, Alt or Win: taken from typing
        "Ctrl+Ctrl+Q",
        "Ctrl+",
        "+Q",  // a modifier twice, an empty word
        "Ctrl++Q",
        "Ctrl+Alt",
        "Ctrl+Alt+Shift",
        "Ctrl+Q+W",
        "Ctrl Alt Q",
        "Ctrl+Foo",
        "Hyper+Q",
        "Ctrl+F0",
        "Ctrl+F25",
        "Ctrl+F1x",
        "Ctrl+Num10",
        "Ctrl+0x00",
        "Ctrl+0xFF",
        "Ctrl+0x10",
        "Ctrl+0x5B",
        "Ctrl+0xA5",  // no key, beyond, modifiers as keys
        "Ctrl+0xG1",
        "Ctrl+0x1",
    };
    for (const char* text : refused) {
        HotkeyChoice kept{kHotkeyWin, 'K'};
        EXPECT_FALSE(ParseHotkey(text, &kept)) << '"' << text << '"';
        EXPECT_EQ(kept, (HotkeyChoice{kHotkeyWin, 'K'})) << text;
    }
    HotkeyChoice choice;
    EXPECT_FALSE(ParseHotkey(nullptr, &choice));
    EXPECT_FALSE(ParseHotkey("Ctrl+Q", nullptr));
}

// Whatever the control or a user makes usable reads back as itself.
TEST(HotkeyText, EveryUsableKeyReadsBackAsWritten) {
    const uint32_t modifierSets[] = {kHotkeyControl, kHotkeyAlt, kHotkeyWin, kCtrlAlt | kHotkeyShift,
                                     kCtrlAlt | kHotkeyShift | kHotkeyWin};
    int written = 0;
    for (uint32_t modifiers : modifierSets) {
        for (uint32_t key = 0; key <= 0x100; ++key) {
            HotkeyChoice choice{modifiers, key};
            char text[40];
            bool usable = IsUsableHotkey(choice);
            ASSERT_EQ(FormatHotkey(choice, text, sizeof text), usable) << key;
            if (!usable) {
                EXPECT_STREQ(text, "");
                continue;
            }
            HotkeyChoice back;
            ASSERT_TRUE(ParseHotkey(text, &back)) << text;
            EXPECT_EQ(back, choice) << text;
            ++written;
        }
    }
    EXPECT_EQ(written, 5 * (0xFE - 11));  // 0x01..0xFE but the eleven modifier keys
}

TEST(HotkeyText, NamesAsTheTooltipShowsThem) {
    struct Case {
        HotkeyChoice choice;
        const char* text;
    } cases[] = {
        {kDefaultHotkey, "Ctrl+Alt+Q"},
        {{kHotkeyWin | kHotkeyShift | kHotkeyAlt | kHotkeyControl, 0x78}, "Ctrl+Alt+Shift+Win+F9"},
        {{kHotkeyControl, 0x65}, "Ctrl+Num5"},
        {{kHotkeyAlt, 0x2E}, "Alt+Delete"},
        {{kCtrlAlt, 0xBA}, "Ctrl+Alt+0xBA"},
    };
    for (const auto& c : cases) {
        char text[40];
        ASSERT_TRUE(FormatHotkey(c.choice, text, sizeof text));
        EXPECT_STREQ(text, c.text);
    }
    char small[10] = "x";
    EXPECT_FALSE(FormatHotkey(kDefaultHotkey, small, sizeof small));  // needs 11
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(FormatHotkey({kHotkeyShift, 'Q'}, small, sizeof small));
}

TEST(HotkeyControl, WordToChoiceAndBack) {
    struct Case {
        uint32_t word;
        HotkeyChoice choice;
    } cases[] = {
        {0x0651, {kCtrlAlt, 'Q'}},       // HOTKEYF_CONTROL | HOTKEYF_ALT
        {0x0178, {kHotkeyShift, 0x78}},  // Shift alone: not usable, as the control's rules forbid
        {0x0E21, {kCtrlAlt, 0x21}},      // HOTKEYF_EXT dropped: PageUp on its own keys
        {0x0000, {0, 0}},                // the control emptied
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotkeyFromControlValue(c.word), c.choice) << std::hex << c.word;
        EXPECT_EQ(ControlValueOfHotkey(c.choice), c.word & 0x07FF) << std::hex << c.word;
    }
    // The control has no Win key: it shows the rest.
    EXPECT_EQ(ControlValueOfHotkey({kHotkeyWin | kHotkeyControl, 'K'}), 0x0200u | 'K');
}

TEST(StartupApproval, RecordsAsTaskManagerWritesThem) {
    uint8_t record[kStartupApprovedSize];
    StartupApprovedRecord(true, 0x01D93BC88D430DD4ull, record);
    EXPECT_EQ(std::vector<uint8_t>(record, record + 12), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    StartupApprovedRecord(false, 0x01D93BC88D430DD4ull, record);
    // The time low byte first, as in a record Task Manager wrote.
    EXPECT_EQ(std::vector<uint8_t>(record, record + 12),
              (std::vector<uint8_t>{3, 0, 0, 0, 0xD4, 0x0D, 0x43, 0x8D, 0xC8, 0x3B, 0xD9, 0x01}));
    EXPECT_TRUE(StartupOnByRecord(nullptr, 0));  // no value: on
    struct Case {
        std::vector<uint8_t> bytes;
        bool on;
    } cases[] = {
        {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {{3, 0, 0, 0, 0xD4, 0x0D, 0x43, 0x8D, 0xC8, 0x3B, 0xD9, 0x01}, false},
        {{6, 0, 0, 0}, true},   // even: on
        {{0x63, 0x60}, false},  // odd: off, however long
        {{2}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(StartupOnByRecord(c.bytes.data(), c.bytes.size()), c.on) << int(c.bytes[0]);
}

TEST(StartupApproval, KeyAndSystems) {
    EXPECT_STREQ(StartupApprovedKey(false),
                 "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
    EXPECT_STREQ(StartupApprovedKey(true),
                 "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run32");
    struct Case {
        uint32_t major, minor;
        bool available;
    } cases[] = {{5, 1, false}, {6, 0, false}, {6, 1, false}, {6, 2, true}, {6, 3, true}, {10, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(StartupSwitchAvailable(c.major, c.minor), c.available) << c.major << '.' << c.minor;
}

// Names shared by programs that never include one another's code.
TEST(HotkeySettingsNames, AsThePanelAndTheSetupUseThem) {
    EXPECT_STREQ(kPanelBrightnessKey, kWindowsBrightnessKey);
    EXPECT_STREQ(kPanelBrightnessValue, kWindowsBrightnessValue);
    EXPECT_STREQ(kSetupBrightnessKey, kMachineBrightnessKey);

    std::ifstream file(QUELLPAD_SOURCE_DIR "/installer/quellpad.nsi");
    ASSERT_TRUE(file) << "installer/quellpad.nsi";
    std::stringstream script;
    script << file.rdbuf();
    // The panel's entry, then each companion's RUN attribute.
    EXPECT_NE(script.str().find("WriteRegStr HKLM \"${RUN_KEY}\" \"" + std::string(kStartupEntryNames[0]) + "\""),
              std::string::npos);
    ASSERT_EQ(kStartupEntryCount, 4u);
    for (size_t i = 1; i < kStartupEntryCount; ++i)
        EXPECT_NE(script.str().find(std::string(" \"") + kStartupEntryNames[i] + "\" \""), std::string::npos)
            << kStartupEntryNames[i];
    // The settings the uninstaller's "My settings" removes.
    for (const char* value : {"\"Hotkey\"", "\"HideTrayIcon\"", "\"UseWindowsBrightness\"",
                              "Explorer\\StartupApproved\"", "${STARTUP_APPROVED_KEY}\\Run32\""})
        EXPECT_NE(script.str().find(value), std::string::npos) << value;
}

}  // namespace
