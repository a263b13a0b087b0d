// The pure decisions of the resolution, colour and power rows: tables,
// records, commands and the parsing of registry values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/registry_value.h"
#include "backends/resolution.h"

namespace {

// Exactly `text.size()` bytes on the heap, so that a read past them shows
// under the address sanitizer.
std::unique_ptr<uint8_t[]> ExactBytes(const std::string& text) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[text.size() ? text.size() : 1]);
    std::memcpy(bytes.get(), text.data(), text.size());
    return bytes;
}

TEST(ResolutionModes, DisplaySizeGivesTheRowsChoice) {
    struct Case {
        uint32_t width, height, mode;
    } cases[] = {
        {800, 600, 2}, {1024, 600, 3}, {800, 480, 1}, {1280, 800, 1}, {600, 800, 1}, {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolutionModeOfSize(c.width, c.height), c.mode) << c.width << "x" << c.height;
}

TEST(ResolutionModes, OnlyModesOneToThreeSelectATableEntry) {
    for (uint32_t mode : {0u, 4u, 5u, 0xFFFFFFFFu, 0x80000001u}) {
        EXPECT_EQ(FindResolutionMode(mode), nullptr) << mode;
        EXPECT_EQ(LastResolutionOfStoredValue(mode), -1) << mode;
    }
    for (uint32_t mode = 1; mode <= 3; ++mode) {
        ASSERT_NE(FindResolutionMode(mode), nullptr);
        EXPECT_EQ(LastResolutionOfStoredValue(mode), static_cast<int32_t>(mode));
    }
    EXPECT_EQ(FindResolutionMode(1)->width, 800u);
    EXPECT_EQ(FindResolutionMode(1)->height, 480u);
    EXPECT_EQ(FindResolutionMode(3)->width, 1024u);
}

TEST(DisplayModeRecord, ModeThreeByteForByte) {
    DisplayModeRecord record = BuildDisplayModeRecord(*FindResolutionMode(3));
    uint8_t bytes[52];
    ASSERT_EQ(sizeof record, sizeof bytes);
    std::memcpy(bytes, &record, sizeof bytes);
    uint8_t expected[52] = {};
    expected[20] = 0x00, expected[21] = 0x04;  // 1024
    expected[24] = 0x58, expected[25] = 0x02;  // 600
    expected[28] = 60;                         // refresh before depth
    expected[32] = 32;
    for (size_t i = 0; i < sizeof bytes; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

// An object laid out as COM lays one out: a pointer to a table of functions.
struct FakeService {
    void* const* table;
};
UINT32 seenSize;
DisplayModeRecord* seenRecord;
HRESULT STDMETHODCALLTYPE FakeSetMode(IDisplayService*, UINT32 size, DisplayModeRecord* record, UINT32*) {
    seenSize = size;
    seenRecord = record;
    return S_OK;
}

TEST(DisplayModeRecord, SetModeIsSlotFortyOne) {
    void* table[42] = {};
    table[41] = reinterpret_cast<void*>(&FakeSetMode);
    FakeService object{table};
    IDisplayService* service = reinterpret_cast<IDisplayService*>(&object);
    DisplayModeRecord record = BuildDisplayModeRecord(*FindResolutionMode(2));
    UINT32 status = 0;
    EXPECT_EQ(SetModeOf(service)(service, sizeof record, &record, &status), S_OK);
    EXPECT_EQ(seenSize, 52u);
    EXPECT_EQ(seenRecord, &record);
}

TEST(RegistryValues, DwordTakesAtMostFourBytesLittleEndian) {
    struct Case {
        std::string bytes;
        uint32_t value;
    } cases[] = {
        {"", 0},
        {std::string("\x03", 1), 3},
        {std::string("\x09\x01", 2), 0x109},
        {std::string("\x04\x00\x00\x00", 4), 4},
        {std::string("\xff\xff\xff\xff", 4), 0xFFFFFFFF},
        {std::string("\x01\x02\x03\x04\x05\x06", 6), 0x04030201},
    };
    for (const Case& c : cases) {
        auto bytes = ExactBytes(c.bytes);
        EXPECT_EQ(DwordFromRegistryBytes(bytes.get(), c.bytes.size()), c.value) << c.bytes.size() << " bytes";
    }
    EXPECT_EQ(DwordFromRegistryBytes(nullptr, 4), 0u);
}

TEST(RegistryValues, StepTextReadsAsAtoiWithinSixteenBytes) {
    struct Case {
        std::string text;
        int32_t value;
    } cases[] = {
        {std::string("3\0", 2), 3},
        {std::string("12\0", 3), 12},
        {std::string("-2\0", 3), -2},
        {std::string("abc\0", 4), 0},
        {std::string(" 5x\0", 4), 5},
        {" 5x", 5},  // no terminator stored
        {"+7", 7},
        {"\t\n\v\f\r 9", 9},
        {"", 0},
        {"-", 0},
        {"+-4", 0},
        {std::string{'4', '\0', '9', '9'}, 4},  // the text ends at its terminator
        {"0000000000000007", 7},                // 16 bytes, no terminator
        {"                ", 0},                // 16 blanks
        {"9999999999999999", INT32_MAX},        // saturates instead of wrapping
        {"-999999999999999", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"00000000000000123", 12},  // only the first 16 bytes count
    };
    for (const Case& c : cases) {
        auto bytes = ExactBytes(c.text);
        EXPECT_EQ(IntegerFromStepText(bytes.get(), c.text.size()), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(IntegerFromStepText(nullptr, 16), 0);
}

TEST(PowerModes, StoredStepTextGivesPowerMode) {
    struct Case {
        const char* text;
        uint32_t mode;
    } cases[] = {
        {"3", 3}, {"12", 8}, {"-2", 8}, {"abc", 0}, {" 5x", 5}, {"8", 8}, {"9", 8}, {"0", 0}, {"-2147483648", 8},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        auto bytes = ExactBytes(text);
        EXPECT_EQ(PowerModeOfStep(IntegerFromStepText(bytes.get(), text.size())), c.mode) << '"' << c.text << '"';
    }
}

TEST(PowerModes, ButtonsOfferedBySystemAndPowerSource) {
    using Buttons = std::array<int32_t, 8>;
    const Buttons mains = {1, 1, 1, 0, 1, 1, 0, 0};
    const Buttons offMains = {0, 1, 1, 1, 1, 1, 1, 1};
    const Buttons vista = {1, 1, 1, 1, 0, 0, 0, 0};
    struct Case {
        int vista;
        BYTE ac;
        Buttons enabled;
    } cases[] = {
        {0, 1, mains}, {0, 0, offMains}, {0, 255, offMains}, {0, 2, offMains},
        {1, 1, vista}, {1, 0, vista},    {1, 255, vista},
    };
    for (const Case& c : cases) EXPECT_EQ(PowerButtonsEnabled(c.vista, c.ac), c.enabled) << c.vista << "/" << int(c.ac);
}

TEST(PowerModes, SchemeGivesVistaMode) {
    struct Case {
        GUID scheme;
        uint32_t mode;
    } cases[] = {
        {{0x512A6AC6, 0xEFC1, 0x4441, {0x85, 0xC9, 0xCC, 0xCF, 0x29, 0xB6, 0x9C, 0xD2}}, 1},
        {{0x78DFEB2F, 0xE5A8, 0x40DD, {0x80, 0xB5, 0xD3, 0x5C, 0x5D, 0xD3, 0x7A, 0x26}}, 2},
        {{0x8833FF12, 0xFEEE, 0x4F7D, {0x8A, 0x41, 0xAF, 0x7D, 0xDA, 0x3A, 0xFA, 0xE6}}, 3},
        {{0xDF011ED9, 0x9131, 0x49B9, {0x80, 0x90, 0x46, 0x96, 0x3C, 0xFB, 0x65, 0xCE}}, 4},
        {{0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}}, 1},
        {{0xDF011ED9, 0x9131, 0x49B9, {0x80, 0x90, 0x46, 0x96, 0x3C, 0xFB, 0x65, 0xCF}}, 1},  // last byte differs
    };
    for (const Case& c : cases) EXPECT_EQ(PowerModeOfScheme(c.scheme), c.mode) << c.scheme.Data1;
}

TEST(Commands, SiblingCommandLayouts) {
    EXPECT_EQ(ColorModeCommand(4), 0x00040398u);
    EXPECT_EQ(ColorModeCommand(1), 0x00010398u);
    EXPECT_EQ(XpPowerCommand(1), 32969u);
    EXPECT_EQ(XpPowerCommand(8), 32976u);
    EXPECT_EQ(VistaPowerCommand(3), 0x00030922u);
    struct Case {
        uint32_t mode, osd;
    } osd[] = {{1, 0x0002006C}, {2, 0x0003006C}, {3, 0x0005006C},         {4, 0x0008006C},
               {0, 0x0000006C}, {5, 0x0000006C}, {0xFFFFFFFF, 0x0000006C}};
    for (const Case& c : osd) EXPECT_EQ(OsdCommand(c.mode), c.osd) << c.mode;
}

TEST(Commands, OnlyTheSixPresetsAreColorModes) {
    for (uint32_t mode : {0u, 7u, 9u, 0xFFFFFFFFu}) EXPECT_FALSE(IsColorPreset(mode)) << mode;
    for (uint32_t mode = 1; mode <= 6; ++mode) EXPECT_TRUE(IsColorPreset(mode)) << mode;
}

}  // namespace
