#include "panel/skin_catalogue.h"

#include "panel/row_table.h"
#include "platform/win32.h"

SkinCatalogue skinCatalogue;

namespace {

// Each button's first slot, in the table's order of buttons, and the last
// slot each system loads, worked out once from the table.
struct SlotIndex {
    int firstSlot[kItemCount] = {};
    int lastSlot[2] = {SkinCatalogue::KnobSlot(Disabled), SkinCatalogue::KnobSlot(Disabled)};
    SlotIndex() {
        int next = SkinCatalogue::kFirstButtonSlot;
        for (const RowDefinition& row : kRowTable) {
            if (row.kind != RowKind::Buttons) continue;
            for (int k = 0; k < row.itemCount; ++k, next += 4) {
                firstSlot[row.firstItem + k] = next;
                for (int vista = 0; vista < 2; ++vista)
                    if (k < UsedItemCount(row, vista) && next + Disabled > lastSlot[vista])
                        lastSlot[vista] = next + Disabled;
            }
        }
    }
};

const SlotIndex& Slots() {
    static const SlotIndex index;
    return index;
}

}  // namespace

int SkinCatalogue::ButtonSlot(int item, int state) { return Slots().firstSlot[item] + state; }

int SkinCatalogue::SizeSlot(const RowDefinition& row) {
    return row.kind == RowKind::Slider ? KnobSlot(Normal) : ButtonSlot(row.firstItem, Normal);
}

int SkinCatalogue::LastSlot(int vistaMode) { return Slots().lastSlot[vistaMode ? 1 : 0]; }

int SkinCatalogue::Width(int slot) const {
    return slots[slot] ? UnitsOfLength(static_cast<int>(FreeImage_GetWidth(slots[slot])), dpi) : 0;
}

int SkinCatalogue::Height(int slot) const {
    return slots[slot] ? UnitsOfLength(static_cast<int>(FreeImage_GetHeight(slots[slot])), dpi) : 0;
}

int SkinCatalogue::LoadedCount() const {
    int count = 0;
    for (SkinImage image : slots)
        if (image) ++count;
    return count;
}

int SkinResourceId(int slot, int vistaMode) {
    if (slot == SkinCatalogue::kBackgroundSlot) return vistaMode ? 205 : 130;
    if (slot >= SkinCatalogue::KnobSlot(Normal) && slot <= SkinCatalogue::KnobSlot(Disabled))
        return 131 + slot;  // the knob: 132 Normal .. 135 Disabled
    // A button's four slots hold the looks its row names.
    for (const RowDefinition& row : kRowTable) {
        const ItemLooks* looks = vistaMode ? row.vistaLooks : row.xpLooks;
        if (!looks) continue;
        for (int k = 0; k < UsedItemCount(row, vistaMode); ++k) {
            int normal = SkinCatalogue::ButtonSlot(row.firstItem + k, Normal);
            if (slot >= normal && slot <= normal + Disabled) return looks[k].resourceId[slot - normal];
        }
    }
    return 0;
}

int SkinSetDpi(int dpi) {
    if (dpi <= kPanelDpi) return kPanelDpi;
    for (int drawn : kDrawnSkinDpis)
        if (drawn >= dpi) return drawn;
    return kDrawnSkinDpis[sizeof kDrawnSkinDpis / sizeof kDrawnSkinDpis[0] - 1];
}

SkinImage LoadPngResource(int id, int setDpi) {
    HMODULE module = GetModuleHandleA(nullptr);
    // "PNG" at 96 DPI, "PNG120" for the set drawn for 120 DPI; the drawn
    // DPIs have three digits.
    char type[7] = "PNG";
    if (setDpi != kPanelDpi && setDpi >= 100 && setDpi <= 999) {
        type[3] = static_cast<char>('0' + setDpi / 100);
        type[4] = static_cast<char>('0' + setDpi / 10 % 10);
        type[5] = static_cast<char>('0' + setDpi % 10);
        type[6] = '\0';
    }
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL handle = resource ? LoadResource(module, resource) : nullptr;
    if (!handle) return nullptr;
    DWORD size = SizeofResource(module, resource);
    // The stream reads the resource bytes in place; they stay with the module.
    FIMEMORY* stream = FreeImage_OpenMemory(static_cast<BYTE*>(LockResource(handle)), size);
    FIBITMAP* image = FreeImage_LoadFromMemory(FIF_PNG, stream, PNG_DEFAULT);
    FreeImage_CloseMemory(stream);
    return image;
}

void PremultiplyAlpha(SkinImage image) {
    // Only 32-bit images carry alpha; anything else (a resource that decoded
    // without an alpha channel) is left as it is rather than read past its rows.
    if (!image || FreeImage_GetBPP(image) != 32) return;
    unsigned width = FreeImage_GetWidth(image);
    unsigned height = FreeImage_GetHeight(image);
    BYTE* bits = FreeImage_GetBits(image);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            BYTE* pixel = bits + (static_cast<size_t>(y) * width + x) * 4;
            unsigned a = pixel[3];
            pixel[0] = static_cast<BYTE>(pixel[0] * a / 255);
            pixel[1] = static_cast<BYTE>(pixel[1] * a / 255);
            pixel[2] = static_cast<BYTE>(pixel[2] * a / 255);
        }
    }
}

namespace {
// An image of a set drawn for `from` made the size its units take at `to`.
SkinImage Resampled(SkinImage image, int from, int to) {
    if (!image || from == to) return image;
    int width = ToPixels(UnitsOfLength(static_cast<int>(FreeImage_GetWidth(image)), from), to);
    int height = ToPixels(UnitsOfLength(static_cast<int>(FreeImage_GetHeight(image)), from), to);
    SkinImage scaled = FreeImage_Rescale(image, width, height, FILTER_CATMULLROM);
    FreeImage_Unload(image);
    return scaled;
}
}  // namespace

void FillSkinCatalogue(SkinCatalogue& skin, int vistaMode, int dpi) {
    const int setDpi = SkinSetDpi(dpi);
    skin.dpi = dpi;
    for (int slot = 0; slot <= SkinCatalogue::LastSlot(vistaMode); ++slot)
        skin.slots[slot] = Resampled(LoadPngResource(SkinResourceId(slot, vistaMode), setDpi), setDpi, dpi);
    // The background has no alpha and is never premultiplied.
    for (int slot = 1; slot <= SkinCatalogue::LastSlot(vistaMode); ++slot) PremultiplyAlpha(skin.slots[slot]);
}

void FreeSkin(SkinCatalogue& skin, int vistaMode) {
    for (int slot = 0; slot <= SkinCatalogue::LastSlot(vistaMode); ++slot) {
        if (skin.slots[slot]) FreeImage_Unload(skin.slots[slot]);
        skin.slots[slot] = nullptr;
    }
}
