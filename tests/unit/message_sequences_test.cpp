// The comparison of received messages with a message table: what the
// stand-in and the real program under Wine are both held to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sequences/panel_sequences.h"

namespace {

using sequences::ExpectedMessage;
using sequences::NamedSequence;
using sequences::Received;

const ExpectedMessage kTable[] = {
    {0x0400, sequences::kPosted | sequences::kWParam, 7},
    {0x0006, sequences::kSent | sequences::kWParam, 1},
    {0x0281, sequences::kSent | sequences::kOptional, 0},
    {0x0007, sequences::kSent, 0},
};
const NamedSequence kSequence = {"sample", kTable, sizeof kTable / sizeof kTable[0]};

TEST(MessageSequences, ComparesKindWParamAndOrderLeavingOutOptionalAndIgnoredMessages) {
    struct Case {
        const char* what;
        std::vector<Received> received;
        bool same;
    };
    const Case cases[] = {
        {"exactly the table", {{0x0400, 7, true}, {0x0006, 1, false}, {0x0281, 0, false}, {0x0007, 9, false}}, true},
        {"the optional message missing", {{0x0400, 7, true}, {0x0006, 1, false}, {0x0007, 0, false}}, true},
        {"ignored messages between",
         {{0x0400, 7, true}, {0x0020, 0, false}, {0x0006, 1, false}, {0x0000, 0, false}, {0x0007, 0, false}},
         true},
        {"a wParam compared differs", {{0x0400, 7, true}, {0x0006, 0, false}, {0x0007, 0, false}}, false},
        {"sent where posted is expected", {{0x0400, 7, false}, {0x0006, 1, false}, {0x0007, 0, false}}, false},
        {"two swapped", {{0x0400, 7, true}, {0x0007, 0, false}, {0x0006, 1, false}}, false},
        {"one missing", {{0x0400, 7, true}, {0x0006, 1, false}}, false},
        {"one more at the end", {{0x0400, 7, true}, {0x0006, 1, false}, {0x0007, 0, false}, {0x0008, 0, false}}, false},
        {"nothing received", {}, false},
    };
    for (const Case& c : cases) {
        std::string difference = sequences::Compare(kSequence, c.received);
        EXPECT_EQ(difference.empty(), c.same) << c.what << "\n" << difference;
        if (!c.same) EXPECT_NE(difference.find("  ! "), std::string::npos) << c.what;
    }
}

TEST(MessageSequences, TheHookLinesReadBackAsWritten) {
    for (const Received& message : {Received{0x049A, 0, true}, Received{0x0014, 0x901004F, false}}) {
        Received read{};
        ASSERT_TRUE(sequences::ParseReceived(sequences::FormatReceived(message), &read));
        EXPECT_EQ(read.message, message.message);
        EXPECT_EQ(read.wParam, message.wParam);
        EXPECT_EQ(read.posted, message.posted);
    }
    Received read{};
    EXPECT_FALSE(sequences::ParseReceived("queued 0x0046 0x0", &read));
    EXPECT_FALSE(sequences::ParseReceived("sent 0x0046", &read));
}

}  // namespace
