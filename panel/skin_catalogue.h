// The skin: PNG images carried as resources, decoded at start-up and
// premultiplied, held for the life of the process; the set of one DPI at a
// time, the DPI of the monitor the panel is on.
#pragma once
#include "panel/dpi_scale.h"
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
    int dpi = kPanelDpi;  // the DPI the images held are for

    SkinImage Background() const { return slots[kBackgroundSlot]; }
    SkinImage KnobImage(int state) const { return slots[KnobSlot(state)]; }
    SkinImage ButtonImage(int item, int state) const { return slots[ButtonSlot(item, state)]; }
    // An image's size in 96-DPI units, whatever DPI it is for; empty slots
    // read as 0 x 0.
    int Width(int slot) const;
    int Height(int slot) const;
    int LoadedCount() const;
};

// The process's catalogue.
extern SkinCatalogue skinCatalogue;

// The resource id of every slot for XP (vistaMode 0) or Vista; 0 for a slot
// that stays empty.
int SkinResourceId(int slot, int vistaMode);

// The DPIs the skin is drawn for besides 96 (resource types "PNG120" ...).
constexpr int kDrawnSkinDpis[] = {120, 144, 168, 192};
// The drawn set a DPI's images come from: its own where it is drawn, else the
// nearest larger one, resampled (the largest beyond the drawn range).
int SkinSetDpi(int dpi);

// Decodes PNG resource `id` of the program's own module from the set drawn
// for `setDpi` ("PNG" at 96); null when it is missing or not a PNG.
SkinImage LoadPngResource(int id, int setDpi = kPanelDpi);
// Premultiplies the colours of a 32-bit image by its alpha, in place.
void PremultiplyAlpha(SkinImage image);
// The first half of loading the skin: every slot decoded for `dpi`, then
// premultiplied; a DPI without a drawn set of its own is resampled from the
// one SkinSetDpi names (Catmull-Rom), each image to its units' scaled size.
void FillSkinCatalogue(SkinCatalogue& skin, int vistaMode, int dpi = kPanelDpi);
// Releases every image (after the panel window is destroyed).
void FreeSkin(SkinCatalogue& skin, int vistaMode);
