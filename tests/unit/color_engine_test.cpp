// The colour engine's pure parts: the ramp of each preset, My Profile from
// the user's values, the comparison with a ramp read back, and what the
// engine makes of the commands and command lines it gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/color_engine_link.h"
#include "companions/color/color_commands.h"
#include "companions/color/color_presets.h"

namespace {

GammaRamp RampOf(int preset) {
    ColorCurve curve;
    if (preset == kMyProfilePreset)
        curve = MyProfileCurve(ProfileValues{});
    else
        EXPECT_TRUE(FixedPresetCurve(preset, &curve)) << preset;
    GammaRamp ramp;
    BuildRamp(curve, &ramp);
    return ramp;
}

const uint16_t* Channel(const GammaRamp& ramp, int channel) {
    return channel == 0 ? ramp.red : channel == 1 ? ramp.green : ramp.blue;
}

TEST(ColorPresets, NormalAndAnUnsetProfileAreTheIdentity) {
    for (int preset : {1, kMyProfilePreset}) {
        GammaRamp ramp = RampOf(preset);
        for (int channel = 0; channel < 3; ++channel)
            for (int level = 0; level < 256; ++level)
                ASSERT_EQ(Channel(ramp, channel)[level], level * 257) << preset << " " << channel << " " << level;
    }
}

// Displays refuse a ramp that falls: no preset, nor My Profile at the corners
// of its ranges, makes one. The fixed presets stay mild besides, within half
// the range of the identity (a display may refuse a ramp far from it; My
// Profile may go further, and the engine then says the display refused it).
TEST(ColorPresets, EveryRampRisesAndTheFixedOnesStayMild) {
    struct Named {
        std::string name;
        ColorCurve curve;
        bool fixed;
    };
    std::vector<Named> curves;
    for (int preset = 1; preset < kMyProfilePreset; ++preset) {
        ColorCurve curve;
        ASSERT_TRUE(FixedPresetCurve(preset, &curve));
        curves.push_back({PresetName(preset), curve, true});
    }
    for (int gamma : {kProfileGammaMin, kProfileGammaMax})
        for (int contrast : {kProfileContrastMin, kProfileContrastMax})
            for (int gain : {kProfileGainMin, kProfileGainMax})
                curves.push_back(
                    {"profile " + std::to_string(gamma) + "/" + std::to_string(contrast) + "/" + std::to_string(gain),
                     {gamma, contrast, gain, gain, gain},
                     false});
    for (const Named& named : curves) {
        GammaRamp ramp;
        BuildRamp(named.curve, &ramp);
        for (int channel = 0; channel < 3; ++channel) {
            const uint16_t* levels = Channel(ramp, channel);
            for (int level = 1; level < 256; ++level)
                ASSERT_GE(levels[level], levels[level - 1])
                    << named.name << " channel " << channel << " level " << level;
            for (int level = 0; named.fixed && level < 256; ++level)
                ASSERT_LE(std::abs(levels[level] / 256 - level), 64)
                    << named.name << " channel " << channel << " level " << level;
        }
    }
}

TEST(ColorPresets, BlackStaysBlackInEveryPreset) {
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        GammaRamp ramp = RampOf(preset);
        EXPECT_EQ(ramp.red[0] + ramp.green[0] + ramp.blue[0], 0) << preset;
    }
}

TEST(ColorPresets, EachPresetDoesWhatItsNameSays) {
    GammaRamp normal = RampOf(1), gamma = RampOf(2), vivid = RampOf(3), theater = RampOf(4), soft = RampOf(5);
    EXPECT_GT(gamma.green[64], normal.green[64]);      // lighter shadows
    EXPECT_LT(vivid.green[40], normal.green[40]);      // darker darks,
    EXPECT_EQ(vivid.green[255], 65535);                // full whites
    EXPECT_LT(theater.green[128], normal.green[128]);  // darker midtones,
    EXPECT_GT(theater.red[255], theater.blue[255]);    // warmer whites
    EXPECT_LT(soft.green[255], normal.green[255]);     // dimmer,
    EXPECT_GT(soft.red[255], soft.blue[255]);          // warmer whites
    EXPECT_STREQ(PresetName(1), "Normal");
    EXPECT_STREQ(PresetName(6), "My Profile");
    EXPECT_EQ(PresetName(0), nullptr);
    EXPECT_EQ(PresetName(7), nullptr);
    ColorCurve curve;
    EXPECT_FALSE(FixedPresetCurve(kMyProfilePreset, &curve));
    EXPECT_FALSE(FixedPresetCurve(0, &curve));
}

TEST(ColorPresets, MyProfileTakesTheValuesWithinTheirRanges) {
    ProfileValues values{};
    values.gamma = {true, 180};
    values.contrast = {true, 151};  // out of range: Normal's
    values.red = {true, 60};
    values.green = {false, 70};  // not stored
    values.blue = {true, 0xFFFFFFFF};
    ColorCurve curve = MyProfileCurve(values);
    EXPECT_EQ(curve.gamma, 180);
    EXPECT_EQ(curve.contrast, 100);
    EXPECT_EQ(curve.red, 60);
    EXPECT_EQ(curve.green, 100);
    EXPECT_EQ(curve.blue, 100);
}

// Under Wine the ramp comes back rounded to 8 bits (multiples of 257).
TEST(ColorPresets, ARampReadBackWithFewerBitsIsTheSame) {
    GammaRamp set = RampOf(4), back = set;
    for (uint16_t* level = back.red; level < back.red + 768; ++level)
        *level = static_cast<uint16_t>((*level + 128) / 257 * 257);
    int entry = -1;
    EXPECT_TRUE(SameRamp(set, back, &entry));
    back.blue[200] = static_cast<uint16_t>(set.blue[200] + 600);
    EXPECT_FALSE(SameRamp(set, back, &entry));
    EXPECT_EQ(entry, 2 * 256 + 200);
    EXPECT_FALSE(SameRamp(RampOf(3), RampOf(1), &entry));  // the display kept Normal
}

TEST(ColorEngineCommands, WhatTheEngineMakesOfEachCommand) {
    struct Case {
        uint64_t wParam;
        EngineRequest request;
        int preset;
    };
    const Case cases[] = {
        {ColorModeCommand(4), EngineRequest::SelectPreset, 4},  // as the panel sends it
        {0x00010398, EngineRequest::SelectPreset, 1},
        {0x00060398, EngineRequest::SelectPreset, 6},
        {0x00030399, EngineRequest::SelectPresetElsewhere, 3},
        {0x00000398, EngineRequest::NotAPreset, 0},
        {0x00070398, EngineRequest::NotAPreset, 7},
        {0xFFFF0399, EngineRequest::NotAPreset, 0xFFFF},
        {0x00030397, EngineRequest::Unknown, 0},
        {0x00000002, EngineRequest::Unknown, 0},             // IDCANCEL
        {0x000580C9, EngineRequest::Unknown, 0},             // a power manager's command
        {0x0000000100030398ull, EngineRequest::Unknown, 0},  // a 64-bit wParam with high bits set
        {0x8000000000040399ull, EngineRequest::Unknown, 0},
    };
    for (const Case& c : cases) {
        EngineCommand command = DecodeEngineCommand(c.wParam);
        EXPECT_EQ(command.request, c.request) << std::hex << c.wParam;
        EXPECT_EQ(command.preset, c.preset) << std::hex << c.wParam;
    }
    EXPECT_EQ(EngineCommandFor(EngineRequest::SelectPreset, 4), ColorModeCommand(4));
    EXPECT_EQ(EngineCommandFor(EngineRequest::SelectPresetElsewhere, 5), 0x00050399u);
}

TEST(ColorEngineCommands, TheRampIsAppliedAgainAfterResetsOnly) {
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        bool again;
    };
    const Case cases[] = {
        {0x007E, 32, true},                                                    // a display change, any depth
        {0x0218, 7, true},           {0x0218, 0x12, true}, {0x0218, 6, true},  // resumes
        {0x0218, 4, false},          {0x0218, 10, false},                      // suspend, power source
        {0x02B1, 1, true},           {0x02B1, 3, true},    {0x02B1, 5, true},
        {0x02B1, 8, true},           {0x02B1, 2, false},   {0x02B1, 7, false},  // disconnect, lock
        {0x0111, 0x00030398, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResetsRamp(c.message, c.wParam), c.again) << std::hex << c.message << " " << c.wParam;
}

TEST(ColorEngineCommands, CommandLines) {
    struct Case {
        std::vector<const char*> words;
        EngineAction action;
        int preset;
        const char* log;
    };
    const Case cases[] = {
        {{}, EngineAction::Run, 0, nullptr},
        {{"--log", "c.log"}, EngineAction::Run, 0, "c.log"},
        {{"quit"}, EngineAction::Quit, 0, nullptr},
        {{"QUIT"}, EngineAction::Quit, 0, nullptr},
        {{"3"}, EngineAction::Select, 3, nullptr},
        {{"Theater", "--log", "x"}, EngineAction::Select, 4, "x"},
        {{"myprofile"}, EngineAction::Select, 6, nullptr},
        {{"0"}, EngineAction::Usage, 0, nullptr},
        {{"7"}, EngineAction::Usage, 0, nullptr},
        {{"33"}, EngineAction::Usage, 0, nullptr},
        {{"-1"}, EngineAction::Usage, 0, nullptr},
        {{"frobnicate"}, EngineAction::Usage, 0, nullptr},
        {{"soft", "vivid"}, EngineAction::Usage, 0, nullptr},
        {{"--log"}, EngineAction::Usage, 0, nullptr},
        {{"--log", ""}, EngineAction::Usage, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"quellpad-color"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        EngineCommandLine line = ParseEngineCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == EngineAction::Usage) {
            EXPECT_NE(line.error, nullptr) << shown;
        } else {
            EXPECT_EQ(line.preset, c.preset) << shown;
        }
        if (c.log) {
            EXPECT_STREQ(line.logPath, c.log) << shown;
        }
    }
}

}  // namespace
