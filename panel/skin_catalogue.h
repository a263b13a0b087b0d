// The skin: PNG images carried as resources, decoded once at start-up and
// premultiplied, held for the life of the process.
#pragma once
#include "platform/win32.h"

#include <FreeImage.h>

enum SkinState : int { Normal = 0, Focused = 1, Highlighted = 2, Disabled = 3 };

struct RowDefinition;

// A decoded image as the decoder returns it; null for an empty slot.
typedef FIBITMAP* SkinImage;

// The slots: the background, the knobs' four looks (shared by every
// slider), then four for each button in the row table's order of buttons.
// The table's static_assert holds kSlotCount to its buttons.
struct SkinCatalogue {
    static constexpr int kSlotCount = 73;
    static constexpr int kBackgroundSlot = 0;
    static constexpr int KnobSlot(int state) { return 1 + state; }
    static constexpr int kFirstButtonSlot = 1 + Disabled + 1;  // after the knobs' four
    // The slot of a button's look; the table decides where each button's
    // four stand.
    static int ButtonSlot(int item, int state);
    // The slot whose Normal image gives the size of a row's items.
    static int SizeSlot(const RowDefinition& row);
    // The last slot a system loads: its last used button's.
    static int LastSlot(int vistaMode);

    SkinImage slots[kSlotCount] = {};

    SkinImage Background() const { return slots[kBackgroundSlot]; }
    SkinImage KnobImage(int state) const { return slots[KnobSlot(state)]; }
    SkinImage ButtonImage(int item, int state) const { return slots[ButtonSlot(item, state)]; }
    // Empty slots read as 0 x 0.
    int Width(int slot) const;
    int Height(int slot) const;
    int LoadedCount() const;
};

// The process's catalogue.
extern SkinCatalogue skinCatalogue;

// The resource id of every slot for XP (vistaMode 0) or Vista; 0 for a slot
// that stays empty.
int SkinResourceId(int slot, int vistaMode);

// Decodes PNG resource `id` of the program's own module; null when it is
// missing or not a PNG.
SkinImage LoadPngResource(int id);
// Premultiplies the colours of a 32-bit image by its alpha, in place.
void PremultiplyAlpha(SkinImage image);
// The first half of loading the skin: every slot decoded, then premultiplied.
void FillSkinCatalogue(SkinCatalogue& skin, int vistaMode);
// Releases every image (after the panel window is destroyed).
void FreeSkin(SkinCatalogue& skin, int vistaMode);
