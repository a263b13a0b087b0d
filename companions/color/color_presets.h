// The colour engine's six presets as gamma ramps: what each preset does to
// the picture, worked out without any display so it can be checked anywhere.
#pragma once
#include <cstdint>

// One 16-bit output level per 8-bit input level and channel, laid out as the
// system's WORD[3][256] ramp.
struct GammaRamp {
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};
static_assert(sizeof(GammaRamp) == 3 * 256 * 2, "the system's ramp layout");

// How a preset bends each channel: contrast around the middle grey, then a
// gamma curve, then a gain per channel. Every ramp built from a curve is
// non-decreasing: displays refuse ramps that fall.
struct ColorCurve {
    int gamma;     // x100: 100 keeps the midtones, more lifts them (output = input ^ (100 / gamma))
    int contrast;  // percent around the middle grey; 100 keeps it
    int red;       // percent of full output per channel; 100 keeps it
    int green;
    int blue;
};

constexpr int kPresetCount = 6;
constexpr int kMyProfilePreset = 6;

// "Normal", "Gamma", "Vivid", "Theater", "Soft", "My Profile"; null outside 1..6.
const char* PresetName(int preset);
// The fixed curve of presets 1..5; My Profile's comes from the user's values.
// False outside 1..5.
bool FixedPresetCurve(int preset, ColorCurve* curve);

// My Profile's values as the user stored them (a DWORD each, when present):
// a value missing or outside its range keeps Normal's.
struct ProfileValue {
    bool present;
    uint32_t value;
};
struct ProfileValues {
    ProfileValue gamma, contrast, red, green, blue;
};
ColorCurve MyProfileCurve(const ProfileValues& values);
// The ranges MyProfileCurve accepts, for the user guide and the usage text.
constexpr int kProfileGammaMin = 50, kProfileGammaMax = 300;
constexpr int kProfileContrastMin = 50, kProfileContrastMax = 150;
constexpr int kProfileGainMin = 60, kProfileGainMax = 100;

void BuildRamp(const ColorCurve& curve, GammaRamp* ramp);

// Whether a ramp read back from the display is the one set: displays keep
// fewer bits than 16 (8 under Wine), so one 8-bit step of difference is the
// same ramp. *firstDifference gets the first entry (0..767) that differs more.
bool SameRamp(const GammaRamp& set, const GammaRamp& readBack, int* firstDifference);
