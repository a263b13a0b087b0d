#include "catalogue.h"

#include <algorithm>

namespace skingen {

namespace {

// id(Normal) = b + 3, Focused = b + 2, Highlighted = b + 1, Disabled = b.
std::array<int, 4> fromBase(int b) { return {b + 3, b + 2, b + 1, b}; }

}  // namespace

Size groupSize(Group group) {
    switch (group) {
    case Group::Knob: return {89, 73};
    case Group::Color: return {92, 73};
    case Group::Resolution: return {186, 73};
    case Group::PowerXp: return {139, 36};
    case Group::PowerVista: return {280, 73};
    }
    return {0, 0};
}

const char* groupTitle(Group group) {
    switch (group) {
    case Group::Knob: return "Slider knob (items 0, 1)";
    case Group::Color: return "Colour mode buttons, XP (items 2..7)";
    case Group::Resolution: return "Resolution buttons (items 8..10)";
    case Group::PowerXp: return "Power mode buttons, XP (items 11..18)";
    case Group::PowerVista: return "Power mode buttons, Vista (items 11..14)";
    }
    return "";
}

const std::vector<BackgroundSpec>& backgrounds() {
    static const std::vector<BackgroundSpec> list = {
        {130, false, "Background XP"},
        {205, true, "Background Vista"},
    };
    return list;
}

const std::vector<ItemSpec>& items() {
    static const std::vector<ItemSpec> list = {
        // The knob is the one group in ascending order: slots 1..4 hold 132, 133,
        // 134 and 135, Normal first.
        {"Knob", Group::Knob, {132, 133, 134, 135}, "", PowerIcon::None},
        {"ColorNormal", Group::Color, fromBase(145), "Normal", PowerIcon::None},
        {"ColorGamma", Group::Color, {140, 139, 137, 136}, "Gamma", PowerIcon::None},
        {"ColorVivid", Group::Color, fromBase(157), "Vivid", PowerIcon::None},
        {"ColorTheater", Group::Color, fromBase(153), "Theater", PowerIcon::None},
        {"ColorSoft", Group::Color, fromBase(149), "Soft", PowerIcon::None},
        {"ColorMyProfile", Group::Color, fromBase(141), "My Profile", PowerIcon::None},
        {"Res800x480", Group::Resolution, fromBase(161), "800x480", PowerIcon::None},
        {"Res800x600", Group::Resolution, fromBase(165), "800x600", PowerIcon::None},
        {"Res1024x600", Group::Resolution, fromBase(169), "1024x600", PowerIcon::None},
        {"Power1 XP", Group::PowerXp, fromBase(173), "Super", PowerIcon::None},
        {"Power2 XP", Group::PowerXp, fromBase(177), "High", PowerIcon::None},
        {"Power3 XP", Group::PowerXp, fromBase(181), "Game", PowerIcon::None},
        {"Power4 XP", Group::PowerXp, fromBase(185), "DVD Movie", PowerIcon::None},
        {"Power5 XP", Group::PowerXp, fromBase(189), "Quiet Office", PowerIcon::None},
        {"Power6 XP", Group::PowerXp, fromBase(193), "Presentation", PowerIcon::None},
        {"Power7 XP", Group::PowerXp, fromBase(197), "CD Audio", PowerIcon::None},
        {"Power8 XP", Group::PowerXp, fromBase(201), "Battery Saving", PowerIcon::None},
        {"Power1 Vista", Group::PowerVista, fromBase(206), "High Performance Mode", PowerIcon::Gauge},
        {"Power2 Vista", Group::PowerVista, fromBase(210), "Entertainment Mode", PowerIcon::ClapperDisc},
        {"Power3 Vista", Group::PowerVista, fromBase(214), "Quiet Office Mode", PowerIcon::Folders},
        {"Power4 Vista", Group::PowerVista, fromBase(218), "Battery Saving Mode", PowerIcon::Battery},
    };
    return list;
}

std::vector<int> allIds() {
    std::vector<int> ids;
    for (const auto& bg : backgrounds()) ids.push_back(bg.id);
    for (const auto& item : items())
        for (int id : item.ids) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace skingen
