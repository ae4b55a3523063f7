/*
 * Tests the matcher that finds trigger texts in a stream of bytes, without a port. scanAll feeds
 * the chunks in turn and records each match as the position of its last byte in the whole stream
 * together with its handle. The table drives one trigger through many inputs, and the later tests
 * cover several triggers at once, removal, restart and bad texts.
 */
#include "platform/comm/DataTriggers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using comm::DataTriggers;
using comm::TTriggerHandle;

namespace {

using Match = std::pair<qsizetype, TTriggerHandle>; // offset in the whole stream, handle

std::vector<Match> scanAll(DataTriggers& triggers, const std::vector<QByteArray>& chunks) {
    std::vector<Match> matches;
    qsizetype offset = 0;
    for (const QByteArray& chunk : chunks) {
        triggers.scan(chunk, [&](qsizetype index, TTriggerHandle handle) {
            // The matcher reports an index within the current chunk. With chunks of 12 and 10
            // bytes, a match ending at index 4 of the second is recorded as 12 + 4 = 16.
            matches.emplace_back(offset + index, handle);
        });
        offset += chunk.size();
    }
    return matches;
}

struct OneTriggerCase {
    const char* name;
    QByteArray text;
    bool ignoreCase;
    std::vector<QByteArray> chunks;
    std::vector<qsizetype> matchEnds;
};

// Expected positions are those of the last matching byte: in "xxOKyy" the K stands at 3. In
// "AAAAA" the text "AA" ends at 1 and 3, and the fifth A stays a partial match. "[" and "{" differ
// by the same bit as upper and lower case, so folding must be limited to real letters.
const OneTriggerCase oneTriggerCases[] = {
    {"anywhere in the data", "OK", false, {"xxOKyy"}, {3}},
    {"other letter case without ignore case", "OK", false, {"ok Ok oK"}, {}},
    {"ignore case", "id=", true, {"Login ID="}, {8}},
    {"ignore case changes letters only", "\x1b[p\r", true, {"\x1b{p\r\x1b[P\r"}, {7}},
    {"umlauts keep their case", "\xe4", true, {"\xc4\xe4"}, {1}},
    {"split over two reads", "/R/51/A//", true, {"01/00042/R/5", "1/A//0172:"}, {16}},
    {"split over many reads", "NO CARRIER", false, {"NO", " ", "CAR", "RIER"}, {9}},
    {"a false start restarts inside itself", "aab", false, {"aaab"}, {3}},
    {"a longer false start", "ABAC", false, {"ABABAC"}, {5}},
    {"every occurrence", "OK", false, {"OKOKxOK"}, {1, 3, 6}},
    {"occurrences do not overlap", "AA", false, {"AAAAA"}, {1, 3}},
    {"21 characters", "ABCDEFGHIJKLMNOPQRSTU", false, {"xABCDEFGHIJ", "KLMNOPQRSTU"}, {21}},
    {"any byte value",
     QByteArray("\x00\xff\x18", 3),
     false,
     {QByteArray("\xff\x00\xff\x18", 4)},
     {3}},
    {"a partial match at the end stays partial", "ID=", true, {"ID"}, {}},
};

// Lets a failure show the name of the case instead of a dump of its bytes.
void PrintTo(const OneTriggerCase& c, std::ostream* out) {
    *out << c.name;
}

class OneTrigger : public ::testing::TestWithParam<OneTriggerCase> {};

TEST_P(OneTrigger, MatchesWhereTheTextEnds) {
    const OneTriggerCase& c = GetParam();
    DataTriggers triggers;
    triggers.add(7, c.text, c.ignoreCase);
    std::vector<Match> expected;
    for (qsizetype end : c.matchEnds)
        expected.emplace_back(end, 7);
    EXPECT_EQ(scanAll(triggers, c.chunks), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneTrigger, ::testing::ValuesIn(oneTriggerCases),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "split
                             // over two reads" becomes "split_over_two_reads". Two cases must not
                             // end up with the same name.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(DataTriggerSet, SeveralTriggersReportInTheOrderOfTheBytesThenOfAdding) {
    DataTriggers triggers;
    triggers.add(1, "CONNECT", false);
    triggers.add(2, "NECT", false);
    triggers.add(3, "RING", false);
    // "RING" ends at 3 and the second chunk starts at 4, so "CONNECT" covers 6 to 12. "NECT" ends
    // on the same byte and comes second because it was added later.
    const std::vector<Match> expected = {{3, 3}, {12, 1}, {12, 2}};
    EXPECT_EQ(scanAll(triggers, {"RING", "\r\nCONNECT 9600"}), expected);
}

TEST(DataTriggerSet, RemovedTriggerIsSilentAndOthersGoOn) {
    DataTriggers triggers;
    triggers.add(1, "BUSY", false);
    triggers.add(2, "ERROR", false);
    EXPECT_TRUE(triggers.remove(1));
    EXPECT_FALSE(triggers.remove(1));
    EXPECT_FALSE(triggers.contains(1));
    const std::vector<Match> expected = {{9, 2}};
    EXPECT_EQ(scanAll(triggers, {"BUSY ERROR"}), expected);
}

TEST(DataTriggerSet, RestartForgetsPartialMatches) {
    DataTriggers triggers;
    triggers.add(1, "ID=", false);
    scanAll(triggers, {"ID"});
    // Without the restart, the "=" that follows would complete the "ID" already seen.
    triggers.restart();
    EXPECT_TRUE(scanAll(triggers, {"="}).empty());
}

TEST(DataTriggerSet, TextMustHaveOneToTwentyOneCharacters) {
    DataTriggers triggers;
    EXPECT_THROW(triggers.add(1, "", false), std::invalid_argument);
    EXPECT_THROW(triggers.add(2, QByteArray(22, 'x'), false), std::invalid_argument);
    // A refused text must leave no trigger behind.
    EXPECT_TRUE(triggers.empty());
}

} // namespace
