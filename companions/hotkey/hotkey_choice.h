// The hot key the user chose: the modifiers and key RegisterHotKey takes,
// kept as text ("Ctrl+Alt+Q") so that it reads back the same in the registry
// and in the icon's tooltip, and the word the settings dialog's hot-key
// control holds. A pure part, built on the host too.
#pragma once
#include <cstddef>
#include <cstdint>

// RegisterHotKey's modifier bits (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN).
constexpr uint32_t kHotkeyAlt = 0x1;
constexpr uint32_t kHotkeyControl = 0x2;
constexpr uint32_t kHotkeyShift = 0x4;
constexpr uint32_t kHotkeyWin = 0x8;

struct HotkeyChoice {
    uint32_t modifiers = 0;  // the bits above
    uint32_t virtualKey = 0;
};

inline bool operator==(const HotkeyChoice& a, const HotkeyChoice& b) {
    return a.modifiers == b.modifiers && a.virtualKey == b.virtualKey;
}
inline bool operator!=(const HotkeyChoice& a, const HotkeyChoice& b) { return !(a == b); }

constexpr HotkeyChoice kDefaultHotkey{kHotkeyControl | kHotkeyAlt, 'Q'};

// Where the choice is kept for the user: a REG_SZ under HKEY_CURRENT_USER,
// beside the hidden icon. None (or one that does not parse): the default.
constexpr char kHotkeyKey[] = "Software\\Quellpad";
constexpr char kHotkeyValue[] = "Hotkey";

// A key of its own (not a modifier, 0x01..0xFE) with Ctrl, Alt or Win:
// Shift alone, or nothing, would take a key away from typing.
bool IsUsableHotkey(HotkeyChoice choice);

// "Ctrl+Alt+Q": modifiers in any order, each at most once, then the key, one
// '+' between words, in any case. Keys are A-Z, 0-9, F1-F24, the named ones
// (Space, Enter, Tab, Backspace, Esc, Pause, Insert, Delete, Home, End,
// PageUp, PageDown, Left, Up, Right, Down, Num0-Num9) and any other as its
// virtual-key code "0xBA". False, leaving *choice alone, for anything else
// or a choice that is not usable.
bool ParseHotkey(const char* text, HotkeyChoice* choice);

// The text ParseHotkey reads back, modifiers as Ctrl+Alt+Shift+Win. False,
// with out[0] = '\0' where there is room, for a choice that is not usable or
// a buffer too small.
bool FormatHotkey(HotkeyChoice choice, char* out, size_t size);

// The hot-key control's word (HKM_GETHOTKEY, HKM_SETHOTKEY): the key in the
// low byte and HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4 and
// HOTKEYF_EXT 8 in the high one. The control knows no Win key and the
// extended-key flag means nothing to RegisterHotKey.
HotkeyChoice HotkeyFromControlValue(uint32_t value);
uint32_t ControlValueOfHotkey(HotkeyChoice choice);
