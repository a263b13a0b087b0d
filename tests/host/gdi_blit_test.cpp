// The GDI stand-in's pixel work: what the panel's paint relies on.
#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/host/gdi_objects.h"
#include "platform/host/screen.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace {

BITMAPINFO Info(int width, int height, int bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A memory DC with a 32-bit surface selected, released with the fixture.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Surface(int width, int height, bool bottomUp = true) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = Info(width, bottomUp ? height : -height, 32);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Surface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    uint32_t& At(int x, int y) { return *host::FindBitmap(bitmap)->At(x, y); }
    void Fill(uint32_t pixel) {
        for (uint32_t& p : host::FindBitmap(bitmap)->pixels) p = pixel;
    }
};

const BLENDFUNCTION kPremultiplied = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

class GdiBlit : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetWorld();
        sim::ClearTrace();
        before = host::LiveGdiObjects();
    }
    void TearDown() override { EXPECT_EQ(host::LiveGdiObjects(), before); }
    int before = 0;
};

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

TEST_F(GdiBlit, AlphaBlendIsPremultipliedSourceOver) {
    // (source, destination): each channel is s + d * (255 - sa) / 255, give or take the rounding.
    const struct {
        uint32_t source, destination;
    } cases[] = {
        {0x80193264, 0xFF1E140A},  // (b100 g50 r25 a128) over opaque (b10 g20 r30)
        {0x00000000, 0xFF102030},  // fully transparent: the destination stays
        {0xFFC86432, 0xFF102030},  // opaque: the source replaces it
        {0x40404040, 0x00000000},  // over transparent black
    };
    for (const auto& c : cases) {
        Surface source(1, 1), target(1, 1);
        source.Fill(c.source);
        target.Fill(c.destination);
        ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, kPremultiplied));
        uint32_t seen = target.At(0, 0);
        int sa = Channel(c.source, 24);
        for (int shift : {0, 8, 16, 24}) {
            double expected = Channel(c.source, shift) + Channel(c.destination, shift) * (255 - sa) / 255.0;
            EXPECT_NEAR(Channel(seen, shift), expected, 1.0) << std::hex << c.source << " over " << c.destination;
        }
    }
}

TEST_F(GdiBlit, AlphaBlendRefusesASourceRectangleOutsideTheSource) {
    Surface source(4, 4), target(8, 8);
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 5, 4, source.dc, 0, 0, 5, 4, kPremultiplied));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 1, 0, 4, 4, kPremultiplied));
    // The destination is clipped instead.
    EXPECT_TRUE(AlphaBlend(target.dc, 6, 6, 4, 4, source.dc, 0, 0, 4, 4, kPremultiplied));
}

TEST_F(GdiBlit, StretchDIBitsHonoursRowOrderAndPadding) {
    // Three pixels wide, two high: the 24-bit rows are padded to 12 bytes.
    // Top row red, bottom row blue, as each orientation lays them out.
    const uint8_t red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    for (bool bottomUp : {true, false}) {
        uint8_t rows24[2][12] = {};
        uint32_t rows32[2][3] = {};
        for (int x = 0; x < 3; ++x) {
            const uint8_t* first = bottomUp ? blue : red;
            const uint8_t* second = bottomUp ? red : blue;
            for (int c = 0; c < 3; ++c) {
                rows24[0][3 * x + c] = first[c];
                rows24[1][3 * x + c] = second[c];
            }
            rows32[0][x] = bottomUp ? 0x800000FF : 0x80FF0000;
            rows32[1][x] = bottomUp ? 0x80FF0000 : 0x800000FF;
        }
        for (bool destinationBottomUp : {true, false}) {
            Surface target(3, 2, destinationBottomUp);
            BITMAPINFO info24 = Info(3, bottomUp ? 2 : -2, 24);
            EXPECT_EQ(
                StretchDIBits(target.dc, 0, 0, 3, 2, 0, 0, 3, 2, rows24, &info24, DIB_RGB_COLORS, SRCCOPY | CAPTUREBLT),
                2);
            EXPECT_EQ(target.At(2, 0) & 0xFFFFFF, 0xFF0000u) << bottomUp;
            EXPECT_EQ(target.At(2, 1) & 0xFFFFFF, 0x0000FFu) << bottomUp;
            BITMAPINFO info32 = Info(3, bottomUp ? 2 : -2, 32);
            StretchDIBits(target.dc, 0, 0, 3, 2, 0, 0, 3, 2, rows32, &info32, DIB_RGB_COLORS, SRCCOPY | CAPTUREBLT);
            // 32-bit pixels arrive whole, alpha included.
            EXPECT_EQ(target.At(0, 0), 0x80FF0000u) << bottomUp;
            EXPECT_EQ(target.At(0, 1), 0x800000FFu) << bottomUp;
        }
    }
}

// The stand-in blends rows of its own where the processor allows; every
// pixel must be what pixman gives, however odd: premultiplied or not,
// opaque and clear runs (which skip the arithmetic), rows whose width
// leaves a remainder.
TEST_F(GdiBlit, AlphaBlendGivesExactlyPixmansPixels) {
    std::mt19937 random(20261216);
    auto pick = [&](int x) -> uint32_t {
        uint32_t any = random();
        switch ((x / 8 + random() % 2) % 5) {
        case 0: return 0xFF000000u | any;  // opaque
        case 1: return 0;                  // clear
        case 2: {                          // premultiplied
            uint32_t a = any >> 24, pixel = a << 24;
            for (int shift : {0, 8, 16}) pixel |= (((any >> shift) & 0xFF) * a / 255) << shift;
            return pixel;
        }
        default: return any;  // colour above its alpha: the sum saturates
        }
    };
    // Last, every source alpha (a row each) over every destination value (a
    // column each), where the rounding of the division shows.
    for (int width : {1, 7, 8, 9, 16, 23, 40, 256}) {
        const bool everyPair = width == 256;
        const int height = everyPair ? 256 : 3;
        Surface source(width, height), target(width, height);
        auto& in = host::FindBitmap(source.bitmap)->pixels;
        auto& out = host::FindBitmap(target.bitmap)->pixels;
        for (int i = 0; i < width * height; ++i) {
            in[i] = everyPair ? static_cast<uint32_t>(i / width) << 24 | (random() & 0x3F3F3F) : pick(i % width);
            out[i] = everyPair ? static_cast<uint32_t>(i % width) * 0x01010101u : random();
        }
        std::vector<uint32_t> expected(out.begin(), out.end()), from(in.begin(), in.end());
        pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, from.data(), width * 4);
        pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, expected.data(), width * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, width, height);
        pixman_image_unref(s);
        pixman_image_unref(d);
        ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, width, height, source.dc, 0, 0, width, height, kPremultiplied));
        for (int i = 0; i < width * height; ++i)
            ASSERT_EQ(out[i], expected[i]) << "width " << width << " pixel " << i << std::hex << " source " << in[i];
    }
}

// 24-bit rows of any width, from any column, arrive opaque and whole.
TEST_F(GdiBlit, TwentyFourBitRowsExpandExactly) {
    std::mt19937 random(7);
    for (int width : {1, 2, 3, 4, 5, 8, 9, 10, 11, 17, 37}) {
        const int height = 2, stride = (width * 3 + 3) / 4 * 4;
        std::vector<uint8_t> bits(static_cast<size_t>(stride) * height);
        for (uint8_t& b : bits) b = static_cast<uint8_t>(random());
        BITMAPINFO info = Info(width, -height, 24);  // top-down
        for (int from : {0, 1}) {
            if (from >= width) continue;
            int w = width - from;
            Surface target(w, height, false);
            ASSERT_EQ(StretchDIBits(target.dc, 0, 0, w, height, from, 0, w, height, bits.data(), &info, DIB_RGB_COLORS,
                                    SRCCOPY),
                      height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = &bits[static_cast<size_t>(y) * stride + 3 * (from + x)];
                    uint32_t expected = 0xFF000000u | p[0] | p[1] << 8 | p[2] << 16;
                    ASSERT_EQ(target.At(x, y), expected) << "width " << width << " from " << from << " x " << x;
                }
        }
    }
}

// A 24-bit image lying in the surface's own memory (its bits pointer handed
// back) is read whole before the wider 32-bit rows overwrite it.
TEST_F(GdiBlit, AnImageInTheSurfacesOwnBitsIsReadBeforeItIsOverwritten) {
    const int width = 4, height = 3, stride = width * 3;
    Surface target(width, height, false);
    auto& pixels = host::FindBitmap(target.bitmap)->pixels;
    uint8_t* bits = reinterpret_cast<uint8_t*>(pixels.data());
    for (int i = 0; i < width * height * 4; ++i) bits[i] = static_cast<uint8_t>(i * 7 + 1);
    std::vector<uint8_t> image(bits, bits + stride * height);
    BITMAPINFO info = Info(width, -height, 24);
    ASSERT_EQ(StretchDIBits(target.dc, 0, 0, width, height, 0, 0, width, height, bits, &info, DIB_RGB_COLORS, SRCCOPY),
              height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &image[static_cast<size_t>(y) * stride + 3 * x];
            EXPECT_EQ(target.At(x, y), 0xFF000000u | p[0] | p[1] << 8 | p[2] << 16) << x << "," << y;
        }
}

// A 24-bit image changed in place shows the change on the next copy,
// however small: the stand-in keeps nothing of the caller's bits.
TEST_F(GdiBlit, AnImageChangedInPlaceIsCopiedAnew) {
    uint8_t rows[2][12] = {};  // 3 x 2, bottom-up: the second row in memory is the top one
    BITMAPINFO info = Info(3, 2, 24);
    Surface target(3, 2);
    for (uint32_t red : {0u, 40u, 41u, 41u}) {
        rows[1][8] = static_cast<uint8_t>(red);  // the top row's third pixel
        ASSERT_EQ(StretchDIBits(target.dc, 0, 0, 3, 2, 0, 0, 3, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY), 2);
        EXPECT_EQ(target.At(2, 0), 0xFF000000u | red << 16) << red;
        // Part of the image, from its top right pixel.
        Surface corner(1, 1);
        ASSERT_EQ(StretchDIBits(corner.dc, 0, 0, 1, 1, 2, 1, 1, 1, rows, &info, DIB_RGB_COLORS, SRCCOPY), 1);
        EXPECT_EQ(corner.At(0, 0), 0xFF000000u | red << 16) << red;
    }
}

// A new surface reads as zero wherever nothing was drawn, whether it is
// drawn on in part, read as a source or blended onto.
TEST_F(GdiBlit, ANewSurfaceReadsAsZeroUntilDrawnOn) {
    Surface dot(1, 1);
    dot.Fill(0xFF123456);
    {
        Surface partial(4, 3);
        ASSERT_TRUE(BitBlt(partial.dc, 1, 1, 1, 1, dot.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(partial.At(1, 1), 0xFF123456u);
        EXPECT_EQ(partial.At(0, 0), 0u);
        EXPECT_EQ(partial.At(3, 2), 0u);
    }
    {
        Surface fresh(2, 2), target(2, 2);
        target.Fill(0xFFFFFFFF);
        ASSERT_TRUE(BitBlt(target.dc, 0, 0, 2, 2, fresh.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(target.At(1, 1), 0u);
    }
    {
        Surface blended(2, 2);
        ASSERT_TRUE(AlphaBlend(blended.dc, 1, 1, 1, 1, dot.dc, 0, 0, 1, 1, kPremultiplied));
        EXPECT_EQ(blended.At(1, 1), 0xFF123456u);
        EXPECT_EQ(blended.At(0, 0), 0u);
    }
}

TEST_F(GdiBlit, BitBltReachesTheWindowSurfaceAndTheScreen) {
    HWND window = host::CreateForeignWindow("Board", "Board", [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    host::Window* record = host::Desktop::Get().Find(window);
    record->x = 100;
    record->y = 50;
    record->width = 4;
    record->height = 3;
    record->visible = true;
    Surface source(4, 3);
    source.Fill(0x00336699);
    source.At(3, 2) = 0x00ABCDEF;
    HDC dc = GetDC(window);
    EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 3, source.dc, 0, 0, SRCCOPY));
    ReleaseDC(window, dc);
    EXPECT_EQ(sim::TraceCount("window.paint", "win=Board copy x=0 y=0 cx=4 cy=3"), 1);

    host::Image image;
    ASSERT_TRUE(host::CaptureWindow(window, &image));
    EXPECT_EQ(image.At(0, 0), 0x336699u);
    EXPECT_EQ(image.At(3, 2), 0xABCDEFu);

    host::Image screen = host::ComposeScreen();
    EXPECT_EQ(screen.At(100, 50), 0x336699u);
    EXPECT_EQ(screen.At(103, 52), 0xABCDEFu);
    EXPECT_EQ(screen.At(99, 50), host::kDesktopColor);

    // A layered window shows through its alpha, and not at all before one is set.
    record->exStyle |= WS_EX_LAYERED;
    EXPECT_EQ(host::ComposeScreen().At(100, 50), host::kDesktopColor);
    record->alpha = 128;
    uint32_t half = host::ComposeScreen().At(100, 50);
    EXPECT_NEAR(Channel(half, 16), (0x33 + 0x1C) / 2, 1);
    EXPECT_NEAR(Channel(half, 0), (0x99 + 0x2B) / 2, 1);
    host::Desktop::Get().Remove(window);
}

// BeginPaint has the window erase its background when the update region asks
// for it (a show, a resize, an invalidation with erasing); a dialog's default
// erase paints the dialog brush.
TEST_F(GdiBlit, APaintErasesADialogWhenItsUpdateRegionAsks) {
    WNDCLASSA dialogClass = {};
    dialogClass.lpfnWndProc = DefDlgProcA;
    dialogClass.cbWndExtra = DLGWINDOWEXTRA;
    dialogClass.lpszClassName = "EraseBoard";
    ASSERT_NE(RegisterClassA(&dialogClass), 0);
    HWND window = CreateWindowExA(0, "EraseBoard", "", WS_POPUP, 10, 10, 4, 3, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    struct Step {
        const char* what;
        BOOL invalidateErasing;  // -1: nothing, the show's own update region
        int erases;              // erases so far
    } steps[] = {{"after the show", -1, 1}, {"without erasing", FALSE, 1}, {"erasing", TRUE, 2}};
    for (const Step& step : steps) {
        if (step.invalidateErasing >= 0) InvalidateRect(window, nullptr, step.invalidateErasing);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        ASSERT_NE(dc, nullptr);
        EXPECT_FALSE(paint.fErase) << step.what;  // the dialog erased it
        EndPaint(window, &paint);
        EXPECT_EQ(sim::TraceCount("window.paint", "win=EraseBoard erase x=0 y=0 cx=4 cy=3"), step.erases) << step.what;
    }
    host::Image image;
    ASSERT_TRUE(host::CaptureWindow(window, &image));
    EXPECT_EQ(image.At(0, 0), host::kDialogColor);
    EXPECT_EQ(image.At(3, 2), host::kDialogColor);
    DestroyWindow(window);
}

TEST_F(GdiBlit, ABitmapStillSelectedIsNotDeleted) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = Info(2, 2, 32);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(host::LiveGdiObjects(), before + 2);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(dc);
}

TEST_F(GdiBlit, RefusalCutsCreationOffAfterAnAllowance) {
    host::RefuseGdiAfter(1);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    BITMAPINFO info = Info(2, 2, 32);
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    host::SetGdiRefusal(false);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
