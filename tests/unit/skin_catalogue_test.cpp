#include <gtest/gtest.h>

#include <set>

#include "panel/panel_state.h"
#include "panel/skin_catalogue.h"

namespace {

TEST(PremultiplyAlpha, ScalesColorsByAlphaWithTruncation) {
    struct Case {
        BYTE in[4];  // blue, green, red, alpha
        BYTE out[4];
    } cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}}, {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{9, 80, 200, 0}, {0, 0, 0, 0}},           {{254, 1, 255, 128}, {127, 0, 128, 128}},
        {{1, 1, 1, 254}, {0, 0, 0, 254}},
    };
    FreeImage_Initialise(TRUE);
    FIBITMAP* image = FreeImage_Allocate(static_cast<int>(std::size(cases)), 1, 32);
    for (size_t i = 0; i < std::size(cases); ++i)
        std::copy(cases[i].in, cases[i].in + 4, FreeImage_GetBits(image) + 4 * i);
    PremultiplyAlpha(image);
    for (size_t i = 0; i < std::size(cases); ++i)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(FreeImage_GetBits(image)[4 * i + c], cases[i].out[c]) << i << ":" << c;
    FreeImage_Unload(image);
    FreeImage_DeInitialise();
}

TEST(PremultiplyAlpha, LeavesImagesWithoutAlphaAndEmptySlotsAlone) {
    FreeImage_Initialise(TRUE);
    FIBITMAP* rgb = FreeImage_Allocate(3, 2, 24);
    BYTE* bits = FreeImage_GetBits(rgb);
    bits[0] = 200;
    bits[1] = 100;
    bits[2] = 50;
    PremultiplyAlpha(rgb);
    EXPECT_EQ(bits[0], 200);
    EXPECT_EQ(bits[2], 50);
    PremultiplyAlpha(nullptr);
    FreeImage_Unload(rgb);
    FreeImage_DeInitialise();
}

TEST(SkinResourceId, MapsEverySlotForXpAndVista) {
    EXPECT_EQ(SkinResourceId(0, 0), 130);
    EXPECT_EQ(SkinResourceId(0, 1), 205);
    const int knob[] = {132, 133, 134, 135};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(SkinResourceId(SkinCatalogue::KnobSlot(s), 0), knob[s]);
    const int gamma[] = {140, 139, 137, 136};  // the one group with a gap: no 138
    for (int s = 0; s < 4; ++s) EXPECT_EQ(SkinResourceId(SkinCatalogue::ButtonSlot(ColorGamma, s), 0), gamma[s]);
    EXPECT_EQ(SkinResourceId(5, 0), 148);
    EXPECT_EQ(SkinResourceId(40, 0), 169);  // Res1024x600 Disabled
    EXPECT_EQ(SkinResourceId(41, 0), 176);
    EXPECT_EQ(SkinResourceId(41, 1), 209);
    EXPECT_EQ(SkinResourceId(56, 1), 218);
    EXPECT_EQ(SkinResourceId(72, 0), 201);
    for (int slot = 57; slot < 73; ++slot) EXPECT_EQ(SkinResourceId(slot, 1), 0);

    // XP uses 73 distinct resources and Vista 57, neither 131 nor 138.
    for (int vista = 0; vista <= 1; ++vista) {
        std::set<int> ids;
        for (int slot = 0; slot < SkinCatalogue::kSlotCount; ++slot)
            if (SkinResourceId(slot, vista)) ids.insert(SkinResourceId(slot, vista));
        EXPECT_EQ(ids.size(), vista ? 57u : 73u);
        EXPECT_FALSE(ids.count(131));
        EXPECT_FALSE(ids.count(138));
    }
}

// The slots as the shipped skin lays them out, now worked out from the row
// table: the buttons' four in item order after the knobs', and a system loads
// up to its last used button (the four lower power buttons are XP's only).
TEST(SkinCatalogue, SlotsFollowTheRowTable) {
    EXPECT_EQ(SkinCatalogue::ButtonSlot(ColorNormal, Normal), 5);
    EXPECT_EQ(SkinCatalogue::ButtonSlot(Res800x480, Normal), 29);
    EXPECT_EQ(SkinCatalogue::ButtonSlot(Power1, Normal), 41);
    EXPECT_EQ(SkinCatalogue::ButtonSlot(Power8, Disabled), 72);
    EXPECT_EQ(SkinCatalogue::LastSlot(0), 72);
    EXPECT_EQ(SkinCatalogue::LastSlot(1), 56);
}

}  // namespace
