// The panel's rows, each described once: its items, its setting, its flags,
// its skin group, where its items lie, and how its choice is read, stepped
// and applied. Layout, hit test, looks, painting, keyboard, pointer and the
// deferred commit all work row by row from this table; nothing else knows
// which item numbers belong to which row.
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "platform/win32.h"

class VolumeControl;
struct RowDefinition;

enum class RowKind {
    Slider,   // one knob; changes reach the back-end at once
    Buttons,  // one button per choice; a choice is applied on release or by the deferred commit
};

// What a row's operations reach beyond the record: the audio back-end the
// panel holds, and what a step asks of the panel (a repaint, the keyboard's
// candidate). The panel implements it.
class IRowHost {
public:
    virtual VolumeControl& Volume() = 0;
    // The whole client area invalidated without erasing.
    virtual void RequestFullRepaint() = 0;
    // The candidate a key in a button row moves on from, and the candidate
    // proposed (input/deferred_commit.cpp).
    virtual UINT BeginCandidate(UINT current) = 0;
    virtual void ProposeChoice(UINT candidate, UINT itemOffset, UINT current) = 0;

protected:
    ~IRowHost() = default;
};

// What a slider row adds: its knob placed along the track from the setting,
// and the setting read from and written to its back-end.
struct SliderDefinition {
    // Reads the back-end's value into `setting`; called for a live knob only.
    // A source that has gone takes the row with it (unavailable, its knob
    // disabled).
    void (*read)(PanelState& state, IRowHost& host);
    // Hands `setting` to the back-end (the knob was dragged).
    void (*write)(const PanelState& state, IRowHost& host);
    // The knob's left edge for `setting`, or the middle of the track when the
    // knob is disabled.
    int32_t (*knobLeft)(const PanelState& state, int knobWidth);
    // The setting a knob dragged to `left` stands for.
    uint32_t (*settingAtLeft)(const PanelState& state, int32_t left, int knobWidth);
    // What a press on the live knob does first; null for nothing.
    void (*press)(IRowHost& host);
    // The knob's top edge, client pixels; its strip on the track starts there.
    int32_t knobTop;
    // The slider's value as a screen reader reads it.
    int32_t (*accessibleValue)(const PanelState& state);
    // A value a screen reader puts: taken to the nearest of the steps the
    // keys make and handed to the back-end. False, nothing done, when the
    // slider has no steps to go to.
    bool (*putAccessibleValue)(PanelState& state, IRowHost& host, int32_t value);
};

// The slider rows of the table (two zones of the track each).
constexpr int kSliderRowCount = 2;

// The left and top edge of an item, client pixels.
struct ItemPlace {
    int32_t x;
    int32_t y;
};

// The skin resources of one button: its Normal, Focused, Highlighted and
// Disabled images.
struct ItemLooks {
    int resourceId[4];
};

struct RowDefinition {
    PanelRow row;
    RowKind kind;
    // Items firstItem .. firstItem + itemCount - 1; on Vista only the first
    // vistaItemCount of them are used (drawn, found, chosen).
    int firstItem;
    int itemCount;
    int vistaItemCount;
    // The names a screen reader speaks (string ids, res/resource_ids.h): the
    // row's, and its items' on XP and on Vista, one for each item.
    int nameId;
    const int* xpItemNames;
    const int* vistaItemNames;
    // The setting the row shows: the level or raw value of a slider, the
    // 1-based choice of a button row (button i stands for choice
    // i - firstItem + 1).
    uint32_t PanelState::*setting;
    // The row-shown flag; null for a row that is always drawn.
    int32_t PanelState::*shown;

    // The skin group: the resources of each used item's looks on XP and on
    // Vista (null for the knobs, which share the knob's slots), and the
    // layout values that keep the items' size (the Normal image of the
    // group's first slot, SkinCatalogue::SizeSlot).
    const ItemLooks* xpLooks;
    const ItemLooks* vistaLooks;
    int* groupWidth;
    int* groupHeight;
    // Where the items lie on XP and on Vista, one place per used item; null
    // for a knob, which painting places from its setting at its slider's
    // knob top.
    const ItemPlace* xpPlaces;
    const ItemPlace* vistaPlaces;

    // Left/Right, and the commit, need the row's items enabled (they are
    // enabled and disabled together). Rows without the gate step whatever
    // their items say.
    bool gated;
    // The keyboard's candidate passes over disabled buttons.
    bool skipsDisabled;
    // A key press first reads the current choice back from the back-end.
    bool keyReadsChoice;

    // Reads the row's current choice from its back-end into `setting`; null
    // for the sliders, which painting reads every time (slider->read).
    void (*readChoice)(PanelState& state);
    // One step of the row, as Left (direction -1) or Right (+1) gives it.
    void (*step)(PanelState& state, IRowHost& host, const RowDefinition& row, int direction);
    // Hands `setting` to the back-end; null for the sliders, whose steps and
    // drags write the back-end themselves.
    void (*apply)(PanelState& state);
    // The knob's operations; null for a button row.
    const SliderDefinition* slider;
};

// The rows in item order: the order in which they are painted and hit-tested.
extern const RowDefinition kRowTable[kRowCount];

// The definition of PanelRow `row`, or null for a number that is no row.
const RowDefinition* RowAt(uint32_t row);
// The row an item belongs to, or -1.
int RowOfItem(int item);
// The item is a slider's knob.
bool IsKnob(int item);
// The slider rows in table order, 0 .. kSliderRowCount - 1.
const RowDefinition& SliderRow(int ordinal);

// The items the row uses on this system.
int UsedItemCount(const RowDefinition& row, int vistaMode);
// The row is drawn and hit-tested.
bool RowShown(const PanelState& state, uint32_t row);
// The row's items are enabled (the gate of Left/Right and of the commit).
bool RowItemsEnabled(const PanelState& state, const RowDefinition& row);
// Enables or disables every item of the row.
void SetRowItemsEnabled(PanelState& state, PanelRow row, int32_t enabled);
// The row's back-end is there (rowAvailable), and so its items are enabled.
void SetRowAvailable(PanelState& state, PanelRow row, int32_t available);

// The choice a button stands for, or 0 when the item is not one of the row's.
uint32_t ChoiceOfItem(const RowDefinition& row, int item);
// The button of a choice, and the offset between the two (item = choice + offset).
int ItemOfChoice(const RowDefinition& row, uint32_t choice);
int ItemOffset(const RowDefinition& row);
