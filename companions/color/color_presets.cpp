#include "companions/color/color_presets.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Preset {
    const char* name;
    ColorCurve curve;
};
// The documented table (docs/user-guide.md, "The colour engine"): keep both in step.
// Black stays black in every preset: some displays (Wine's among them)
// refuse a ramp that starts above 0.
const Preset kPresets[kPresetCount] = {
    {"Normal", {100, 100, 100, 100, 100}},      // the identity: the picture as the display makes it
    {"Gamma", {140, 100, 100, 100, 100}},       // lighter midtones and shadows
    {"Vivid", {110, 120, 100, 100, 100}},       // more contrast, midtones a little lighter
    {"Theater", {85, 110, 100, 94, 84}},        // darker midtones, warmer whites for films
    {"Soft", {115, 100, 92, 90, 86}},           // dimmer, warmer whites, lighter midtones, for long reading
    {"My Profile", {100, 100, 100, 100, 100}},  // the user's values, Normal's where none are set
};

constexpr int kOneStep = 256;  // one 8-bit level in 16-bit units (257, less the rounding)

int Within(const ProfileValue& value, int low, int high, int fallback) {
    if (!value.present || value.value < static_cast<uint32_t>(low) || value.value > static_cast<uint32_t>(high))
        return fallback;
    return static_cast<int>(value.value);
}

void BuildChannel(const ColorCurve& curve, int gain, uint16_t* channel) {
    double exponent = 100.0 / curve.gamma;
    for (int level = 0; level < 256; ++level) {
        double x = level / 255.0;
        double y = 0.5 + (x - 0.5) * curve.contrast / 100.0;
        if (y < 0) y = 0;
        if (y > 1) y = 1;
        y = std::pow(y, exponent) * gain / 100.0;
        channel[level] = static_cast<uint16_t>(std::lround(y * 65535.0));
    }
}

}  // namespace

const char* PresetName(int preset) {
    if (preset < 1 || preset > kPresetCount) return nullptr;
    return kPresets[preset - 1].name;
}

bool FixedPresetCurve(int preset, ColorCurve* curve) {
    if (preset < 1 || preset >= kMyProfilePreset) return false;
    *curve = kPresets[preset - 1].curve;
    return true;
}

ColorCurve MyProfileCurve(const ProfileValues& values) {
    const ColorCurve& normal = kPresets[0].curve;
    ColorCurve curve;
    curve.gamma = Within(values.gamma, kProfileGammaMin, kProfileGammaMax, normal.gamma);
    curve.contrast = Within(values.contrast, kProfileContrastMin, kProfileContrastMax, normal.contrast);
    curve.red = Within(values.red, kProfileGainMin, kProfileGainMax, normal.red);
    curve.green = Within(values.green, kProfileGainMin, kProfileGainMax, normal.green);
    curve.blue = Within(values.blue, kProfileGainMin, kProfileGainMax, normal.blue);
    return curve;
}

void BuildRamp(const ColorCurve& curve, GammaRamp* ramp) {
    BuildChannel(curve, curve.red, ramp->red);
    BuildChannel(curve, curve.green, ramp->green);
    BuildChannel(curve, curve.blue, ramp->blue);
}

bool SameRamp(const GammaRamp& set, const GammaRamp& readBack, int* firstDifference) {
    const uint16_t* wanted[3] = {set.red, set.green, set.blue};
    const uint16_t* got[3] = {readBack.red, readBack.green, readBack.blue};
    for (int channel = 0; channel < 3; ++channel)
        for (int level = 0; level < 256; ++level)
            if (std::abs(static_cast<int>(wanted[channel][level]) - static_cast<int>(got[channel][level])) > kOneStep) {
                if (firstDifference) *firstDifference = channel * 256 + level;
                return false;
            }
    return true;
}
