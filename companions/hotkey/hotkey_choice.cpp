#include "companions/hotkey/hotkey_choice.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Virtual-key codes are the system's (facts, not headers).
const struct {
    const char* name;
    uint32_t key;
} kNamedKeys[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},      {"Enter", 0x0D},  {"Pause", 0x13},  {"Esc", 0x1B},  {"Space", 0x20},
    {"PageUp", 0x21},    {"PageDown", 0x22}, {"End", 0x23},    {"Home", 0x24},   {"Left", 0x25}, {"Up", 0x26},
    {"Right", 0x27},     {"Down", 0x28},     {"Insert", 0x2D}, {"Delete", 0x2E},
};

const struct {
    const char* name;
    uint32_t bit;
} kModifiers[] = {{"Ctrl", kHotkeyControl}, {"Alt", kHotkeyAlt}, {"Shift", kHotkeyShift}, {"Win", kHotkeyWin}};

// Shift, Ctrl, Alt, the Windows keys and their left and right twins.
bool IsModifierKey(uint32_t key) {
    return (key >= 0x10 && key <= 0x12) || key == 0x5B || key == 0x5C || (key >= 0xA0 && key <= 0xA5);
}

bool SameWord(const std::string& word, const char* name) {
    if (word.size() != std::strlen(name)) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// 0 for a word that names no key.
uint32_t KeyOfWord(const std::string& word) {
    if (word.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
        return 0;
    }
    for (const auto& named : kNamedKeys)
        if (SameWord(word, named.name)) return named.key;
    // F1..F24 and Num0..Num9, without leading zeros.
    if ((word[0] == 'F' || word[0] == 'f') && word.size() <= 3 && word[1] >= '1' && word[1] <= '9') {
        int n = word[1] - '0';
        if (word.size() == 3) {
            if (word[2] < '0' || word[2] > '9') return 0;
            n = n * 10 + (word[2] - '0');
        }
        return n <= 24 ? 0x70 + static_cast<uint32_t>(n - 1) : 0;
    }
    if (word.size() == 4 && SameWord(word.substr(0, 3), "Num") && word[3] >= '0' && word[3] <= '9')
        return 0x60 + static_cast<uint32_t>(word[3] - '0');
    if (word.size() == 4 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        int high = HexDigit(word[2]), low = HexDigit(word[3]);
        if (high < 0 || low < 0) return 0;
        return static_cast<uint32_t>(high * 16 + low);
    }
    return 0;
}

std::string NameOfKey(uint32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    for (const auto& named : kNamedKeys)
        if (named.key == key) return named.name;
    char text[8];
    if (key >= 0x70 && key <= 0x87) {
        std::snprintf(text, sizeof text, "F%u", static_cast<unsigned>(key - 0x70 + 1));
    } else if (key >= 0x60 && key <= 0x69) {
        std::snprintf(text, sizeof text, "Num%u", static_cast<unsigned>(key - 0x60));
    } else {
        std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(key));
    }
    return text;
}

}  // namespace

bool IsUsableHotkey(HotkeyChoice choice) {
    if (choice.virtualKey < 0x01 || choice.virtualKey > 0xFE || IsModifierKey(choice.virtualKey)) return false;
    if (choice.modifiers & ~(kHotkeyAlt | kHotkeyControl | kHotkeyShift | kHotkeyWin)) return false;
    return (choice.modifiers & (kHotkeyAlt | kHotkeyControl | kHotkeyWin)) != 0;
}

bool ParseHotkey(const char* text, HotkeyChoice* choice) {
    if (!text || !choice) return false;
    HotkeyChoice parsed;
    const char* at = text;
    for (;;) {
        const char* plus = std::strchr(at, '+');
        std::string word = plus ? std::string(at, plus) : std::string(at);
        if (word.empty()) return false;
        if (!plus) {
            parsed.virtualKey = KeyOfWord(word);
            break;
        }
        bool known = false;
        for (const auto& modifier : kModifiers) {
            if (!SameWord(word, modifier.name)) continue;
            if (parsed.modifiers & modifier.bit) return false;
            parsed.modifiers |= modifier.bit;
            known = true;
        }
        if (!known) return false;
        at = plus + 1;
    }
    if (!IsUsableHotkey(parsed)) return false;
    *choice = parsed;
    return true;
}

bool FormatHotkey(HotkeyChoice choice, char* out, size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!IsUsableHotkey(choice)) return false;
    std::string text;
    for (const auto& modifier : kModifiers)
        if (choice.modifiers & modifier.bit) text += std::string(modifier.name) + "+";
    text += NameOfKey(choice.virtualKey);
    if (text.size() + 1 > size) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

HotkeyChoice HotkeyFromControlValue(uint32_t value) {
    HotkeyChoice choice;
    choice.virtualKey = value & 0xFF;
    uint32_t flags = (value >> 8) & 0xFF;
    if (flags & 0x1) choice.modifiers |= kHotkeyShift;
    if (flags & 0x2) choice.modifiers |= kHotkeyControl;
    if (flags & 0x4) choice.modifiers |= kHotkeyAlt;
    return choice;
}

uint32_t ControlValueOfHotkey(HotkeyChoice choice) {
    uint32_t flags = 0;
    if (choice.modifiers & kHotkeyShift) flags |= 0x1;
    if (choice.modifiers & kHotkeyControl) flags |= 0x2;
    if (choice.modifiers & kHotkeyAlt) flags |= 0x4;
    return (choice.virtualKey & 0xFF) | (flags << 8);
}
