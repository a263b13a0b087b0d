#include "panel/row_table.h"

#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "panel/layout.h"
#include "panel/row_backends.h"
#include "panel/row_steps.h"
#include "panel/skin_catalogue.h"
#include "res/resource_ids.h"

namespace {

// The items of each button row are one per choice the back-end knows.
static_assert(ColorMyProfile - ColorNormal + 1 == static_cast<int>(kColorPresetCount), "one colour button per preset");
static_assert(Res1024x600 - Res800x480 + 1 == kResolutionModeCount, "one resolution button per mode");
static_assert(Power8 - Power1 + 1 == kXpPowerModeCount, "one power button per XP mode");

const ItemPlace kColorPlaces[kColorPresetCount] = {{198, 248}, {292, 248}, {386, 248},
                                                   {480, 248}, {574, 248}, {668, 248}};
// Not evenly spaced: gaps of 1 and 3 pixels.
const ItemPlace kResolutionPlaces[kResolutionModeCount] = {{198, 168}, {385, 168}, {574, 168}};
const ItemPlace kXpPowerPlaces[kXpPowerModeCount] = {{198, 329}, {339, 329}, {480, 329}, {621, 329},
                                                     {198, 367}, {339, 367}, {480, 367}, {621, 367}};
// Two rows of two large buttons in the lower band; the colour row is not
// shown there.
const ItemPlace kVistaPowerPlaces[kVistaPowerModeCount] = {{198, 251}, {481, 251}, {198, 327}, {481, 327}};

const ItemLooks kColorLooks[kColorPresetCount] = {
    {{148, 147, 146, 145}}, {{140, 139, 137, 136}},  // Gamma: there is no 138
    {{160, 159, 158, 157}}, {{156, 155, 154, 153}}, {{152, 151, 150, 149}}, {{144, 143, 142, 141}},
};
const ItemLooks kResolutionLooks[kResolutionModeCount] = {
    {{164, 163, 162, 161}}, {{168, 167, 166, 165}}, {{172, 171, 170, 169}}};
const ItemLooks kXpPowerLooks[kXpPowerModeCount] = {
    {{176, 175, 174, 173}}, {{180, 179, 178, 177}}, {{184, 183, 182, 181}}, {{188, 187, 186, 185}},
    {{192, 191, 190, 189}}, {{196, 195, 194, 193}}, {{200, 199, 198, 197}}, {{204, 203, 202, 201}},
};
const ItemLooks kVistaPowerLooks[kVistaPowerModeCount] = {
    {{209, 208, 207, 206}},
    {{213, 212, 211, 210}},
    {{217, 216, 215, 214}},
    {{221, 220, 219, 218}},
};

constexpr int kBrightnessNames[] = {IDS_BRIGHTNESS_SLIDER};
constexpr int kVolumeNames[] = {IDS_VOLUME_SLIDER};
constexpr int kColorNames[kColorPresetCount] = {IDS_COLOR_NORMAL,  IDS_COLOR_GAMMA, IDS_COLOR_VIVID,
                                                IDS_COLOR_THEATER, IDS_COLOR_SOFT,  IDS_COLOR_MY_PROFILE};
constexpr int kResolutionNames[kResolutionModeCount] = {IDS_RESOLUTION_800X480, IDS_RESOLUTION_800X600,
                                                        IDS_RESOLUTION_1024X600};
constexpr int kXpPowerNames[kXpPowerModeCount] = {IDS_POWER_SUPER,     IDS_POWER_HIGH,          IDS_POWER_GAME,
                                                  IDS_POWER_DVD_MOVIE, IDS_POWER_QUIET_OFFICE,  IDS_POWER_PRESENTATION,
                                                  IDS_POWER_CD_AUDIO,  IDS_POWER_BATTERY_SAVING};
// The four large buttons of Vista read by their own captions.
constexpr int kVistaPowerNames[kVistaPowerModeCount] = {IDS_VISTA_POWER_HIGH_PERFORMANCE, IDS_VISTA_POWER_ENTERTAINMENT,
                                                        IDS_VISTA_POWER_QUIET_OFFICE, IDS_VISTA_POWER_BATTERY_SAVING};

void ReadColorChoice(PanelState& state) { ReadColorMode(state); }
void ApplyColorChoice(PanelState& state) { SendColorMode(state); }
void ApplyResolutionChoice(PanelState& state) { ApplyResolution(state); }
void ReadPowerChoice(PanelState& state) { ReadPowerMode(state); }

}  // namespace

// Each row laid out in the groups its comments name.
// clang-format off
constexpr RowDefinition kRowTable[kRowCount] = {
    {
        RowBrightness, RowKind::Slider,
        /* items */ BrightnessKnob, 1, 1,
        /* names: row, items on XP, on Vista */ IDS_ROW_BRIGHTNESS, kBrightnessNames, kBrightnessNames,
        /* setting, shown */ &PanelState::brightnessLevel, nullptr,
        /* looks */ nullptr, nullptr,
        /* size */ &knobWidth, &knobHeight,
        /* places */ nullptr, nullptr,
        /* gated, skips disabled, key reads choice */ true, false, false,
        /* read, step, apply */ nullptr, &StepBrightnessRow, nullptr,
        /* slider */ &kBrightnessSlider,
    },
    {
        RowVolume, RowKind::Slider,
        /* items */ VolumeKnob, 1, 1,
        /* names: row, items on XP, on Vista */ IDS_ROW_VOLUME, kVolumeNames, kVolumeNames,
        /* setting, shown */ &PanelState::volumeValue, nullptr,
        /* looks */ nullptr, nullptr,
        /* size */ &knobWidth, &knobHeight,
        /* places */ nullptr, nullptr,
        /* gated, skips disabled, key reads choice */ true, false, false,
        /* read, step, apply */ nullptr, &StepVolumeRow, nullptr,
        /* slider */ &kVolumeSlider,
    },
    {
        // The engine's presets are all offered: no button is skipped.
        RowColorMode, RowKind::Buttons,
        /* items */ ColorNormal, kColorPresetCount, kColorPresetCount,
        /* names: row, items on XP, on Vista */ IDS_ROW_COLOR_MODE, kColorNames, kColorNames,
        /* setting, shown */ &PanelState::colorMode, &PanelState::colorRowShown,
        /* looks */ kColorLooks, kColorLooks,
        /* size */ &colorButtonWidth, &colorButtonHeight,
        /* places */ kColorPlaces, kColorPlaces,
        /* gated, skips disabled, key reads choice */ true, false, true,
        /* read, step, apply */ &ReadColorChoice, &StepButtonRow, &ApplyColorChoice,
        /* slider */ nullptr,
    },
    {
        RowResolution, RowKind::Buttons,
        /* items */ Res800x480, kResolutionModeCount, kResolutionModeCount,
        /* names: row, items on XP, on Vista */ IDS_ROW_RESOLUTION, kResolutionNames, kResolutionNames,
        /* setting, shown */ &PanelState::resolutionMode, &PanelState::resolutionRowShown,
        /* looks */ kResolutionLooks, kResolutionLooks,
        /* size */ &resolutionButtonWidth, &resolutionButtonHeight,
        /* places */ kResolutionPlaces, kResolutionPlaces,
        /* gated, skips disabled, key reads choice */ false, true, false,
        /* read, step, apply */ &ReadCurrentResolution, &StepButtonRow, &ApplyResolutionChoice,
        /* slider */ nullptr,
    },
    {
        RowPowerMode, RowKind::Buttons,
        /* items */ Power1, kXpPowerModeCount, kVistaPowerModeCount,
        /* names: row, items on XP, on Vista */ IDS_ROW_POWER_MODE, kXpPowerNames, kVistaPowerNames,
        /* setting, shown */ &PanelState::powerMode, &PanelState::powerRowShown,
        /* looks */ kXpPowerLooks, kVistaPowerLooks,
        /* size */ &powerButtonWidth, &powerButtonHeight,
        /* places */ kXpPowerPlaces, kVistaPowerPlaces,
        /* gated, skips disabled, key reads choice */ false, true, false,
        /* read, step, apply */ &ReadPowerChoice, &StepButtonRow, &SendPowerMode,
        /* slider */ nullptr,
    },
};
// clang-format on

namespace {

constexpr int SliderRowsOfTable() {
    int count = 0;
    for (const RowDefinition& row : kRowTable) count += row.kind == RowKind::Slider ? 1 : 0;
    return count;
}
static_assert(SliderRowsOfTable() == kSliderRowCount, "kSliderRowCount counts the table's sliders");

constexpr int ButtonsOfTable() {
    int count = 0;
    for (const RowDefinition& row : kRowTable) count += row.kind == RowKind::Buttons ? row.itemCount : 0;
    return count;
}
static_assert(SkinCatalogue::kFirstButtonSlot + 4 * ButtonsOfTable() == SkinCatalogue::kSlotCount,
              "SkinCatalogue::kSlotCount holds four slots for every button of the table");

// Every string id the table names is in the string table, and apart from
// every other the program speaks: a row or an item added without a string
// of its own, or with another's, does not build.
#define QP_STRING(id, text) id,
constexpr int kStringIds[] = {
#include "res/strings.inc"
};
#undef QP_STRING

constexpr bool InStringTable(int id) {
    for (int known : kStringIds)
        if (known == id) return true;
    return false;
}

// The ids in the order a table walk meets them: the panel's and the
// action's, then each row's, then its items' on XP and on Vista.
struct NameIds {
    int id[2 + kRowCount + 2 * kItemCount] = {};
    int count = 0;
};
constexpr NameIds TableNameIds() {
    NameIds names;
    names.id[names.count++] = IDS_ACCESSIBLE_PANEL;
    names.id[names.count++] = IDS_ACTION_CHOOSE;
    for (const RowDefinition& row : kRowTable) {
        names.id[names.count++] = row.nameId;
        for (int k = 0; k < row.itemCount; ++k) names.id[names.count++] = row.xpItemNames[k];
        // A Vista caption that is the XP one is the same string, not another.
        for (int k = 0; k < row.vistaItemCount; ++k)
            if (row.vistaItemNames[k] != row.xpItemNames[k]) names.id[names.count++] = row.vistaItemNames[k];
    }
    return names;
}

constexpr bool NamesKnownAndApart() {
    constexpr NameIds names = TableNameIds();
    for (int i = 0; i < names.count; ++i) {
        if (!InStringTable(names.id[i])) return false;
        for (int j = 0; j < i; ++j)
            if (names.id[j] == names.id[i]) return false;
    }
    return true;
}
static_assert(NamesKnownAndApart(), "each row and item names a string of its own in res/strings.inc");

// Where each PanelRow stands in the table, and the row of each item, worked
// out once from the table.
struct RowIndex {
    int tablePosition[kRowCount];
    int rowOfItem[kItemCount];
    int sliderPosition[kSliderRowCount];
    RowIndex() {
        for (int& position : tablePosition) position = -1;
        for (int& row : rowOfItem) row = -1;
        int sliders = 0;
        for (int position = 0; position < kRowCount; ++position) {
            const RowDefinition& row = kRowTable[position];
            tablePosition[row.row] = position;
            for (int k = 0; k < row.itemCount; ++k) rowOfItem[row.firstItem + k] = row.row;
            if (row.kind == RowKind::Slider) sliderPosition[sliders++] = position;
        }
    }
};

const RowIndex& Index() {
    static const RowIndex index;
    return index;
}

}  // namespace

const RowDefinition* RowAt(uint32_t row) {
    if (row >= static_cast<uint32_t>(kRowCount)) return nullptr;
    int position = Index().tablePosition[row];
    return position < 0 ? nullptr : &kRowTable[position];
}

int RowOfItem(int item) {
    if (item < 0 || item >= kItemCount) return -1;
    return Index().rowOfItem[item];
}

int UsedItemCount(const RowDefinition& row, int vistaMode) { return vistaMode ? row.vistaItemCount : row.itemCount; }

bool IsKnob(int item) {
    const RowDefinition* row = RowAt(static_cast<uint32_t>(RowOfItem(item)));
    return row && row->kind == RowKind::Slider;
}

const RowDefinition& SliderRow(int ordinal) { return kRowTable[Index().sliderPosition[ordinal]]; }

bool RowShown(const PanelState& state, uint32_t row) {
    const RowDefinition* definition = RowAt(row);
    if (!definition) return true;
    return !definition->shown || state.*definition->shown != 0;
}

bool RowItemsEnabled(const PanelState& state, const RowDefinition& row) {
    return state.itemEnabled[row.firstItem] != 0;
}

void SetRowItemsEnabled(PanelState& state, PanelRow row, int32_t enabled) {
    const RowDefinition* definition = RowAt(row);
    if (!definition) return;
    for (int k = 0; k < definition->itemCount; ++k) state.itemEnabled[definition->firstItem + k] = enabled;
}

void SetRowAvailable(PanelState& state, PanelRow row, int32_t available) {
    SetRowItemsEnabled(state, row, available);
    state.rowAvailable[row] = available;
}

uint32_t ChoiceOfItem(const RowDefinition& row, int item) {
    if (item < row.firstItem || item >= row.firstItem + row.itemCount) return 0;
    return static_cast<uint32_t>(item - ItemOffset(row));
}

int ItemOfChoice(const RowDefinition& row, uint32_t choice) { return static_cast<int>(choice) + ItemOffset(row); }

int ItemOffset(const RowDefinition& row) { return row.firstItem - 1; }
