#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "backends/acpi_request.h"
#include "backends/hotkey_acpi_device.h"
#include "sim/acpi_device.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Request(const uint8_t (&bytes)[kAcpiRequestMaxSize], uint32_t length) { return Bytes(bytes, bytes + length); }

TEST(AcpiRequest, EvaluateWithoutArgumentsIsTwentyBytesOfKindMethodAndZeros) {
    uint8_t request[kAcpiRequestMaxSize];
    uint32_t length = BuildEvaluateRequest(kMethodGPLV, request);
    EXPECT_EQ(Request(request, length), (Bytes{1, 0, 0, 0, 'G', 'P', 'L', 'V', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(AcpiRequest, EvaluateWithIntegerInBothLayouts) {
    uint8_t entry[kAcpiArgumentEntrySize];
    BuildIntegerArgument(0x0000000B, entry);
    EXPECT_EQ(Bytes(entry, entry + 8), (Bytes{0, 0, 4, 0, 0x0B, 0, 0, 0}));

    uint8_t request[kAcpiRequestMaxSize];
    // A 32-bit process names the entry by its address.
    uint32_t length = BuildEvaluateWithIntegerRequest(kMethodSPLV, entry, false, 0x0012FE40, request);
    EXPECT_EQ(Request(request, length),
              (Bytes{2, 0, 0, 0, 'S', 'P', 'L', 'V', 1, 0, 0, 0, 8, 0, 0, 0, 0x40, 0xFE, 0x12, 0x00}));
    // WOW64 and 64-bit builds carry the entry itself.
    length = BuildEvaluateWithIntegerRequest(kMethodSPLV, entry, true, 0x0012FE40, request);
    EXPECT_EQ(Request(request, length),
              (Bytes{2, 0, 0, 0, 'S', 'P', 'L', 'V', 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 4, 0, 0x0B, 0, 0, 0}));
}

// An output buffer with Count and the given entries (type, data) from offset 12.
struct Output {
    uint8_t bytes[kAcpiOutputSize] = {};
    uint32_t at = 12;
    explicit Output(uint32_t count) { std::memcpy(bytes + 8, &count, 4); }
    Output& Entry(uint16_t type, uint16_t dataLength, Bytes data) {
        std::memcpy(bytes + at, &type, 2);
        std::memcpy(bytes + at + 2, &dataLength, 2);
        if (!data.empty()) std::memcpy(bytes + at + 4, data.data(), data.size());
        at += dataLength + 4u < 8u ? 8u : dataLength + 4u;
        return *this;
    }
};

TEST(AcpiAnswer, FirstArgumentAcceptedByItsLength) {
    struct Case {
        uint16_t type;
        uint16_t dataLength;
        bool accepted;
        uint32_t copied;
    } cases[] = {
        {0, 0, true, 8},    {0, 1, true, 8},       {0, 2, true, 8},   {0, 3, true, 8},  {0, 4, true, 8},
        {0, 5, true, 9},    {0, 96, true, 100},    {0, 97, false, 0}, {2, 6, true, 10},  // string
        {3, 96, true, 100}, {3, 0xFFFF, false, 0},
    };
    for (const Case& c : cases) {
        Output output(1);
        output.Entry(c.type, c.dataLength, {0x0B, 0x0C, 0x0D, 0x0E});
        uint8_t area[kAcpiArgumentArea + 8];
        std::memset(area, 0xEE, sizeof area);
        bool found = FindOutputArgument(output.bytes, 0, area, kAcpiArgumentArea);
        EXPECT_EQ(found, c.accepted) << "DataLength " << c.dataLength;
        if (!found) continue;
        EXPECT_EQ(ArgumentInteger(area), 0x0E0D0C0Bu) << "DataLength " << c.dataLength;
        EXPECT_EQ(area[c.copied], 0xEE) << "copied past the entry, DataLength " << c.dataLength;
    }
}

TEST(AcpiAnswer, CountAndBufferEndBoundEveryRead) {
    uint8_t area[kAcpiArgumentArea];
    Output none(0);
    EXPECT_FALSE(FindOutputArgument(none.bytes, 0, area, sizeof area));

    // The second entry is found after a longer first one.
    Output two(2);
    two.Entry(2, 10, {'a'}).Entry(0, 4, {7, 0, 0, 0});
    ASSERT_TRUE(FindOutputArgument(two.bytes, 1, area, sizeof area));
    EXPECT_EQ(ArgumentInteger(area), 7u);
    EXPECT_FALSE(FindOutputArgument(two.bytes, 2, area, sizeof area));

    // A Count far beyond what fits: stepping stops at the buffer's end.
    Output lying(0xFFFFFFFF);
    EXPECT_FALSE(FindOutputArgument(lying.bytes, 0xFFFFFFFE, area, sizeof area));
    EXPECT_TRUE(FindOutputArgument(lying.bytes, 93, area, sizeof area));   // the last 8-byte entry that fits
    EXPECT_FALSE(FindOutputArgument(lying.bytes, 94, area, sizeof area));  // would end at 772

    // An entry that would end past the buffer is absent.
    Output crossing(2);
    crossing.Entry(3, 700, {});
    crossing.Entry(3, 60, {});  // at 716, 64 bytes: ends at 780
    EXPECT_FALSE(FindOutputArgument(crossing.bytes, 1, area, sizeof area));
}

// The device object against the simulated driver, without a running program.
class HotkeyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetWorld();
        sim::ClearTrace();
        sim::TheAcpiDevice().present = true;
        sim::TheAcpiDevice().level = 9;
        sim::RunWorldStartHooks();
    }
    void TearDown() override { device.Close(); }
    HotkeyAcpiDevice device;
};

TEST_F(HotkeyDevice, ReadsAndSetsTheLevel) {
    ASSERT_TRUE(device.Open());
    uint32_t level = 99;
    EXPECT_TRUE(device.GetBrightness(kMethodGPLV, level));
    EXPECT_EQ(level, 9u);
    uint32_t result = 99;
    EXPECT_TRUE(device.SetBrightness(kMethodSPLV, 4, result));
    EXPECT_EQ(result, 4u);
    EXPECT_EQ(sim::TheAcpiDevice().level, 4u);
    const auto& requests = sim::TheAcpiDevice().requests;
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].size(), 20u);
    // A 64-bit process cannot name the entry by a 32-bit address.
    EXPECT_EQ(requests[1], (Bytes{2, 0, 0, 0, 'S', 'P', 'L', 'V', 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 4, 0, 4, 0, 0, 0}));
}

TEST_F(HotkeyDevice, Wow64AsTheSystemAnswers) {
    struct Case {
        bool exported, wow64, expected;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        HotkeyAcpiDevice fresh;
        sim::TheAcpiDevice().isWow64ProcessExported = c.exported;
        sim::TheAcpiDevice().wow64 = c.wow64;
        ASSERT_TRUE(fresh.Open());
        EXPECT_EQ(fresh.wow64Process, c.expected);
        fresh.Close();
    }
}

TEST_F(HotkeyDevice, FailuresAndOddAnswersGiveZero) {
    ASSERT_TRUE(device.Open());
    uint32_t level = 99, result = 99;
    sim::TheAcpiDevice().failing = true;
    EXPECT_FALSE(device.GetBrightness(kMethodGPLV, level));
    EXPECT_EQ(level, 0u);
    EXPECT_FALSE(device.SetBrightness(kMethodSPLV, 3, result));
    EXPECT_EQ(result, 0u);

    sim::TheAcpiDevice().failing = false;
    sim::TheAcpiDevice().answerCrafted = true;
    sim::TheAcpiDevice().answer = Bytes(12, 0);  // Count 0
    level = 99;
    EXPECT_TRUE(device.GetBrightness(kMethodGPLV, level));
    EXPECT_EQ(level, 0u);

    Output tooLong(1);
    tooLong.Entry(3, 97, {5, 0, 0, 0});
    sim::TheAcpiDevice().answer.assign(tooLong.bytes, tooLong.bytes + kAcpiOutputSize);
    level = 99;
    EXPECT_TRUE(device.GetBrightness(kMethodGPLV, level));
    EXPECT_EQ(level, 0u);
}

TEST_F(HotkeyDevice, CloseWithoutOpenDoesNothing) {
    sim::TheAcpiDevice().present = false;
    EXPECT_FALSE(device.Open());
    device.Close();
    HotkeyAcpiDevice never;
    never.Close();
    EXPECT_EQ(sim::TraceCount("device.close"), 0);
}

}  // namespace
