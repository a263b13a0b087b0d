// The skin: PNG images carried as resources, decoded once at start-up and
// premultiplied, held for the life of the process.
#pragma once
#include "platform/win32.h"

#include <FreeImage.h>

enum SkinState : int { Normal = 0, Focused = 1, Highlighted = 2, Disabled = 3 };

// A decoded image as the decoder returns it; null for an empty slot.
typedef FIBITMAP* SkinImage;

struct SkinCatalogue {
    static constexpr int kSlotCount = 73;
    static constexpr int kBackgroundSlot = 0;
    static constexpr int KnobSlot(int state) { return 1 + state; }
    static constexpr int ButtonSlot(int item, int state) { return 5 + 4 * (item - 2) + state; }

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
