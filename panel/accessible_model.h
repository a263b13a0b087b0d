// What a screen reader is told about the panel, worked out from the state
// record alone: the tree of its shown rows and their items, each node's name
// (a string id), role, state, value and rectangle, the node under a point,
// the keyboard's node, and the events that tell how one moment of the panel
// became the next. The accessible object (shell/accessible_panel.cpp) answers
// from these.
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "panel/row_table.h"

// A node of the tree: the panel itself, one of its rows, or an item of a row
// (a slider's knob stands for the slider).
struct AccessibleNode {
    enum Kind { Panel, Row, Item, None };
    Kind kind = Panel;
    int row = -1;       // PanelRow of a row or an item
    int item = NoItem;  // PanelItem of an item
    bool operator==(const AccessibleNode& other) const {
        return kind == other.kind && row == other.row && item == other.item;
    }
};

// Child ids, as the panel's object answers them and its events carry them:
// 0 the panel, r the r-th shown row (from 1, top to bottom), and
// kAccessibleItemScale r + k the k-th item of that row (from 1, in item
// order). A path "r.k" names the same node.
constexpr LONG kAccessibleItemScale = 100;

// The rows shown, top to bottom, and the items a row uses on this system.
int AccessibleRowCount(const PanelState& state);
int AccessibleRowAt(const PanelState& state, int position);  // PanelRow, or -1
int AccessibleItemCount(int row, int vistaMode);
int AccessibleItemAt(int row, int vistaMode, int position);  // PanelItem, or -1

LONG AccessibleChildId(const PanelState& state, int vistaMode, const AccessibleNode& node);
// False for an id that names no node.
bool AccessibleNodeOf(const PanelState& state, int vistaMode, LONG childId, AccessibleNode* node);
int AccessibleChildCount(const PanelState& state, int vistaMode, const AccessibleNode& node);
// The position-th child (from 1); kind None when there is none.
AccessibleNode AccessibleChild(const PanelState& state, int vistaMode, const AccessibleNode& node, int position);
AccessibleNode AccessibleParent(const AccessibleNode& node);

// The string id of the node's name (res/resource_ids.h).
int AccessibleNameId(const AccessibleNode& node, int vistaMode);
LONG AccessibleRole(const AccessibleNode& node);
// STATE_SYSTEM_* flags: invisible (the panel hidden), unavailable (an item
// disabled; a row whose items all are), checked (a row's current choice),
// focusable, focused (the keyboard's node, while the panel is shown).
DWORD AccessibleState(const PanelState& state, int vistaMode, const AccessibleNode& node);
// A slider's value, as its row's SliderDefinition reads it: in percent, as
// the system's own sliders speak it (the brightness level of 0..15, the
// volume of its range). False for nodes without a value, and for an
// unavailable slider.
bool AccessibleValue(const PanelState& state, const AccessibleNode& node, int32_t* value);
// The node's rectangle in client pixels: an item's own, a slider's track
// strip, a row's band across the panel, the whole panel.
RECT AccessibleClientRect(const PanelState& state, int vistaMode, const AccessibleNode& node);
// The deepest node at a client point; kind None outside the panel.
AccessibleNode AccessibleNodeAt(const PanelState& state, int vistaMode, int x, int y);
// The keyboard's node: the slider of the focused slider row; in a focused
// button row the keyboard's candidate, else the current choice, else the row.
AccessibleNode AccessibleFocus(const PanelState& state, int vistaMode);

// The volume in percent of its range for a raw value; a brightness level in
// percent of 0..15; and the step of 0..15 nearest to a percentage (a
// brightness level, or the volume's key step).
int32_t VolumePercent(uint32_t value, uint32_t volumeMin, uint32_t volumeMax);
int32_t BrightnessPercent(uint32_t level);
uint32_t StepOfPercent(int32_t percent);

// What the events compare: the keyboard's node, each item's unavailable and
// checked flags, the sliders' values. Fixed size: taking one allocates nothing.
struct AccessibleSnapshot {
    LONG focus = 0;
    LONG itemChild[kItemCount] = {};  // 0: the item is not in the tree
    DWORD itemState[kItemCount] = {};
    int32_t value[kSliderRowCount] = {};  // the sliders in table order
    LONG valueChild[kSliderRowCount] = {};
};
AccessibleSnapshot TakeAccessibleSnapshot(const PanelState& state, int vistaMode);

struct AccessibleEvent {
    DWORD event;  // EVENT_OBJECT_*
    LONG child;
};
constexpr int kMaxAccessibleEvents = 1 + kItemCount + kSliderRowCount;
// The events from `before` to `now`, in order: the focus, then each item's
// state, then each slider's value. Returns their count.
int AccessibleChanges(const AccessibleSnapshot& before, const AccessibleSnapshot& now,
                      AccessibleEvent (&events)[kMaxAccessibleEvents]);
