#include "panel/accessible_model.h"

#include "panel/layout.h"
#include "panel/row_table.h"
#include "res/resource_ids.h"

namespace {

const RowDefinition* ShownRow(const PanelState& state, int row) {
    const RowDefinition* definition = row >= 0 ? RowAt(static_cast<uint32_t>(row)) : nullptr;
    return definition && RowShown(state, static_cast<uint32_t>(row)) ? definition : nullptr;
}

// The item's position in its row (from 1), or 0 when the row does not use it.
int PositionOfItem(int item, int vistaMode) {
    int row = RowOfItem(item);
    if (row < 0) return 0;
    const RowDefinition& definition = *RowAt(static_cast<uint32_t>(row));
    int position = item - definition.firstItem + 1;
    return position <= UsedItemCount(definition, vistaMode) ? position : 0;
}

int PositionOfRow(const PanelState& state, int row) {
    int position = 0;
    for (int r = 0; r < kRowCount; ++r) {
        if (!ShownRow(state, r)) continue;
        ++position;
        if (r == row) return position;
    }
    return 0;
}

AccessibleNode RowNode(int row) { return AccessibleNode{AccessibleNode::Row, row, NoItem}; }
AccessibleNode ItemNode(int item) { return AccessibleNode{AccessibleNode::Item, RowOfItem(item), item}; }
AccessibleNode NoNode() { return AccessibleNode{AccessibleNode::None, -1, NoItem}; }

bool Contains(const RECT& rect, int x, int y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

}  // namespace

int AccessibleRowCount(const PanelState& state) {
    int count = 0;
    for (int r = 0; r < kRowCount; ++r) count += ShownRow(state, r) ? 1 : 0;
    return count;
}

int AccessibleRowAt(const PanelState& state, int position) {
    for (int r = 0; r < kRowCount; ++r)
        if (ShownRow(state, r) && --position == 0) return r;
    return -1;
}

int AccessibleItemCount(int row, int vistaMode) {
    const RowDefinition* definition = row >= 0 ? RowAt(static_cast<uint32_t>(row)) : nullptr;
    return definition ? UsedItemCount(*definition, vistaMode) : 0;
}

int AccessibleItemAt(int row, int vistaMode, int position) {
    if (position < 1 || position > AccessibleItemCount(row, vistaMode)) return -1;
    return RowAt(static_cast<uint32_t>(row))->firstItem + position - 1;
}

LONG AccessibleChildId(const PanelState& state, int vistaMode, const AccessibleNode& node) {
    switch (node.kind) {
    case AccessibleNode::Panel: return 0;
    case AccessibleNode::Row: return PositionOfRow(state, node.row);
    case AccessibleNode::Item: {
        int row = PositionOfRow(state, node.row);
        int position = PositionOfItem(node.item, vistaMode);
        return row && position ? kAccessibleItemScale * row + position : -1;
    }
    default: return -1;
    }
}

bool AccessibleNodeOf(const PanelState& state, int vistaMode, LONG childId, AccessibleNode* node) {
    if (childId == 0) {
        *node = AccessibleNode{};
        return true;
    }
    if (childId < 0) return false;
    int row = AccessibleRowAt(
        state, static_cast<int>(childId < kAccessibleItemScale ? childId : childId / kAccessibleItemScale));
    if (row < 0) return false;
    if (childId < kAccessibleItemScale) {
        *node = RowNode(row);
        return true;
    }
    int item = AccessibleItemAt(row, vistaMode, static_cast<int>(childId % kAccessibleItemScale));
    if (item < 0) return false;
    *node = ItemNode(item);
    return true;
}

int AccessibleChildCount(const PanelState& state, int vistaMode, const AccessibleNode& node) {
    if (node.kind == AccessibleNode::Panel) return AccessibleRowCount(state);
    if (node.kind == AccessibleNode::Row) return AccessibleItemCount(node.row, vistaMode);
    return 0;
}

AccessibleNode AccessibleChild(const PanelState& state, int vistaMode, const AccessibleNode& node, int position) {
    if (node.kind == AccessibleNode::Panel) {
        int row = AccessibleRowAt(state, position);
        return row < 0 ? NoNode() : RowNode(row);
    }
    if (node.kind == AccessibleNode::Row) {
        int item = AccessibleItemAt(node.row, vistaMode, position);
        return item < 0 ? NoNode() : ItemNode(item);
    }
    return NoNode();
}

AccessibleNode AccessibleParent(const AccessibleNode& node) {
    if (node.kind == AccessibleNode::Item) return RowNode(node.row);
    if (node.kind == AccessibleNode::Row) return AccessibleNode{};
    return NoNode();
}

int AccessibleNameId(const AccessibleNode& node, int vistaMode) {
    switch (node.kind) {
    case AccessibleNode::Panel: return IDS_ACCESSIBLE_PANEL;
    case AccessibleNode::Row: return RowAt(static_cast<uint32_t>(node.row))->nameId;
    case AccessibleNode::Item: {
        const RowDefinition& row = *RowAt(static_cast<uint32_t>(node.row));
        return (vistaMode ? row.vistaItemNames : row.xpItemNames)[node.item - row.firstItem];
    }
    default: return 0;
    }
}

LONG AccessibleRole(const AccessibleNode& node) {
    switch (node.kind) {
    case AccessibleNode::Panel: return ROLE_SYSTEM_CLIENT;
    case AccessibleNode::Row: return ROLE_SYSTEM_GROUPING;
    case AccessibleNode::Item:
        return RowAt(static_cast<uint32_t>(node.row))->kind == RowKind::Slider ? ROLE_SYSTEM_SLIDER
                                                                               : ROLE_SYSTEM_RADIOBUTTON;
    default: return 0;
    }
}

DWORD AccessibleState(const PanelState& state, int vistaMode, const AccessibleNode& node) {
    switch (node.kind) {
    case AccessibleNode::Panel: return state.panelShown ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_INVISIBLE;
    case AccessibleNode::Row: {
        int count = AccessibleItemCount(node.row, vistaMode);
        for (int k = 1; k <= count; ++k)
            if (state.itemEnabled[AccessibleItemAt(node.row, vistaMode, k)]) return 0;
        return STATE_SYSTEM_UNAVAILABLE;
    }
    case AccessibleNode::Item: {
        DWORD flags = 0;
        const RowDefinition& row = *RowAt(static_cast<uint32_t>(node.row));
        if (row.kind == RowKind::Buttons && ChoiceOfItem(row, node.item) == state.*row.setting)
            flags |= STATE_SYSTEM_CHECKED;
        if (!state.itemEnabled[node.item]) return flags | STATE_SYSTEM_UNAVAILABLE;
        flags |= STATE_SYSTEM_FOCUSABLE;
        if (state.panelShown && AccessibleFocus(state, vistaMode) == node) flags |= STATE_SYSTEM_FOCUSED;
        return flags;
    }
    default: return 0;
    }
}

int32_t VolumePercent(uint32_t value, uint32_t volumeMin, uint32_t volumeMax) {
    if (volumeMax <= volumeMin || value <= volumeMin) return 0;
    if (value >= volumeMax) return 100;
    uint64_t range = volumeMax - volumeMin;
    return static_cast<int32_t>((static_cast<uint64_t>(value - volumeMin) * 100 + range / 2) / range);
}

int32_t BrightnessPercent(uint32_t level) {
    if (level >= 15) return 100;
    return static_cast<int32_t>((level * 200 + 15) / 30);  // level x 100 / 15, rounded
}

uint32_t StepOfPercent(int32_t percent) {
    if (percent <= 0) return 0;
    if (percent >= 100) return 15;
    return static_cast<uint32_t>((percent * 15 + 50) / 100);
}

bool AccessibleValue(const PanelState& state, const AccessibleNode& node, int32_t* value) {
    // An unavailable slider has no value at all, not 0.
    if (node.kind != AccessibleNode::Item || !IsKnob(node.item) || !state.itemEnabled[node.item]) return false;
    *value = RowAt(static_cast<uint32_t>(node.row))->slider->accessibleValue(state);
    return true;
}

RECT AccessibleClientRect(const PanelState& state, int vistaMode, const AccessibleNode& node) {
    RECT rect{0, 0, panelWidth, panelHeight};
    if (node.kind == AccessibleNode::Item) {
        const RowDefinition& row = *RowAt(static_cast<uint32_t>(node.row));
        if (row.kind == RowKind::Slider) {
            int32_t top = row.slider->knobTop;
            return RECT{SliderTrackLeft, top, SliderTrackLeft + SliderTrackWidth, top + SliderStripHeight};
        }
        return RECT{state.itemX[node.item], state.itemY[node.item], state.itemX[node.item] + state.itemWidth[node.item],
                    state.itemY[node.item] + state.itemHeight[node.item]};
    }
    if (node.kind == AccessibleNode::Row) {
        // Across the panel, its caption included, from its items' top to their bottom.
        int count = AccessibleItemCount(node.row, vistaMode);
        for (int k = 1; k <= count; ++k) {
            RECT item = AccessibleClientRect(state, vistaMode, ItemNode(AccessibleItemAt(node.row, vistaMode, k)));
            if (k == 1 || item.top < rect.top) rect.top = item.top;
            if (k == 1 || item.bottom > rect.bottom) rect.bottom = item.bottom;
        }
    }
    return rect;
}

AccessibleNode AccessibleNodeAt(const PanelState& state, int vistaMode, int x, int y) {
    if (!Contains(AccessibleClientRect(state, vistaMode, AccessibleNode{}), x, y)) return NoNode();
    for (int position = AccessibleRowCount(state); position >= 1; --position) {
        int row = AccessibleRowAt(state, position);
        if (!Contains(AccessibleClientRect(state, vistaMode, RowNode(row)), x, y)) continue;
        for (int k = 1; k <= AccessibleItemCount(row, vistaMode); ++k) {
            AccessibleNode item = ItemNode(AccessibleItemAt(row, vistaMode, k));
            if (Contains(AccessibleClientRect(state, vistaMode, item), x, y)) return item;
        }
        return RowNode(row);
    }
    return AccessibleNode{};
}

AccessibleNode AccessibleFocus(const PanelState& state, int vistaMode) {
    int row = static_cast<int>(state.focusRow);
    const RowDefinition* definition = ShownRow(state, row);
    if (!definition) return AccessibleNode{};
    if (definition->kind == RowKind::Slider) return ItemNode(definition->firstItem);
    if (RowOfItem(state.activeItem) == row && PositionOfItem(state.activeItem, vistaMode))
        return ItemNode(state.activeItem);
    int chosen = ItemOfChoice(*definition, state.*definition->setting);
    if (RowOfItem(chosen) == row && PositionOfItem(chosen, vistaMode)) return ItemNode(chosen);
    return RowNode(row);
}

AccessibleSnapshot TakeAccessibleSnapshot(const PanelState& state, int vistaMode) {
    AccessibleSnapshot snapshot;
    snapshot.focus = AccessibleChildId(state, vistaMode, AccessibleFocus(state, vistaMode));
    for (int item = 0; item < kItemCount; ++item) {
        AccessibleNode node = ItemNode(item);
        LONG child = AccessibleChildId(state, vistaMode, node);
        if (child <= 0) continue;
        snapshot.itemChild[item] = child;
        snapshot.itemState[item] = AccessibleState(state, vistaMode, node) &
                                   (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED);
    }
    for (int k = 0; k < kSliderRowCount; ++k) {
        AccessibleNode node = ItemNode(SliderRow(k).firstItem);
        snapshot.valueChild[k] = AccessibleChildId(state, vistaMode, node);
        AccessibleValue(state, node, &snapshot.value[k]);
    }
    return snapshot;
}

int AccessibleChanges(const AccessibleSnapshot& before, const AccessibleSnapshot& now,
                      AccessibleEvent (&events)[kMaxAccessibleEvents]) {
    int count = 0;
    if (now.focus != before.focus && now.focus >= 0) events[count++] = {EVENT_OBJECT_FOCUS, now.focus};
    for (int item = 0; item < kItemCount; ++item)
        if (now.itemChild[item] > 0 && now.itemState[item] != before.itemState[item])
            events[count++] = {EVENT_OBJECT_STATECHANGE, now.itemChild[item]};
    for (int k = 0; k < kSliderRowCount; ++k)
        if (now.valueChild[k] > 0 && now.value[k] != before.value[k])
            events[count++] = {EVENT_OBJECT_VALUECHANGE, now.valueChild[k]};
    return count;
}
