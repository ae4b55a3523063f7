/*
 * Feeds a TapCentre the bytes a sender would put on the line and compares the answers, delays,
 * hang-ups and messages that come back. A centre keeps its state between calls of receive(): a CR
 * brings the ID prompt, the logon has to follow, and only then are blocks judged. Tests that are
 * about blocks skip the first part with loggedOn(). Blocks come from block(), whose checksum
 * arithmetic is itself tied to one block written by hand.
 */
#include "tools/modemsim/TapCentre.h"

#include "tests/tools/HandMadeFrames.h"

#include <QList>

#include <gtest/gtest.h>

using modemsim::CentreOptions;
using modemsim::LetterCase;
using modemsim::Reaction;
using modemsim::TapCentre;

namespace {

const QByteArray& goodBlock = handmade::tapBlock;
const QByteArray logon = "\x1bPG1\r";
// ACK between CRs, then ESC [ p. The p is lower case while the ID= prompt is upper case, so the
// default answers mix both cases and each LetterCase setting has something to change.
const QByteArray goAhead = "\r\x06\r\x1b[p\r";
const QByteArray accepted = "\r\x06\r";
const QByteArray repeatPlease = "\r\x15\r";
const QByteArray abandoned = "\r\x1e\r";
const QByteArray logOff = "\x1b\x04\r";

// A block of the given fields with the checksum the protocol gives it.
QByteArray block(const QList<QByteArray>& fields) {
    QByteArray content = "\x02";
    for (const QByteArray& field : fields)
        content += field + "\r";
    content += "\x03";
    // STX and ETX count towards the sum; the three checksum characters and the last CR do not. The
    // mask leaves out the eighth bit, so parity cannot alter the result.
    unsigned sum = 0;
    for (const char c : content)
        sum += static_cast<unsigned char>(c) & 0x7F;
    // Each of the three low nibbles is added to 0x30, so values from 10 to 15 become ':' to '?',
    // not letters. The fields of goodBlock sum to 2728, which is 0xAA8 and is sent as "::8".
    return content + char(0x30 + ((sum >> 8) & 0xF)) + char(0x30 + ((sum >> 4) & 0xF)) +
           char(0x30 + (sum & 0xF)) + "\r";
}

QByteArray answers(const std::vector<Reaction>& reactions) {
    QByteArray all;
    for (const Reaction& reaction : reactions)
        all += reaction.answer;
    return all;
}

// Even parity in the eighth bit, as a 7E1 line carries the characters.
QByteArray withEvenParity(const QByteArray& text) {
    QByteArray line;
    for (const char c : text) {
        // 'A' (0x41) has two one bits and stays as it is; 'C' (0x43) has three and goes out as
        // 0xC3.
        const bool odd = __builtin_popcount(static_cast<unsigned char>(c)) % 2 == 1;
        line += char(static_cast<unsigned char>(c) | (odd ? 0x80 : 0));
    }
    return line;
}

TapCentre loggedOn(CentreOptions options = {}) {
    TapCentre centre(std::move(options));
    // The prompt and the go-ahead are dropped here, so a test sees only the reactions to what it
    // sends afterwards.
    centre.receive("\r" + logon);
    return centre;
}

} // namespace

TEST(TapCentre, HandMadeBlockAnchorsTheChecksum) {
    // Without this check, a mistake in block() could agree with the same mistake in the centre and
    // the tables below would still pass.
    EXPECT_EQ(block({"491711234567", "Gr}~e aus K|ln U-Mail 0.1"}), goodBlock);
}

TEST(TapCentre, CarriesAWholeSession) {
    struct Step {
        QByteArray sent;
        QByteArray answer;
        bool hangUp;
    };
    // All steps run on one centre, so their order matters. A CR before the logon repeats the
    // prompt, a CR after it gets nothing, and once the centre has hung up even a new logon with a
    // good block stays unanswered.
    const std::vector<Step> steps = {
        {"\r", "ID=", false},    {"\r", "ID=", false},
        {logon, goAhead, false}, {goodBlock, accepted, false},
        {"\r", "", false},       {goodBlock.chopped(2) + "9\r", repeatPlease, false},
        {logOff, logOff, true},  {"\r" + logon + goodBlock, "", false},
    };
    TapCentre centre;
    int acceptedCount = 0;
    for (const Step& step : steps) {
        // Percent encoding makes the control characters readable in a failure message.
        SCOPED_TRACE(step.sent.toPercentEncoding().toStdString());
        const auto reactions = centre.receive(step.sent);
        EXPECT_EQ(answers(reactions), step.answer);
        const bool hungUp = !reactions.empty() && reactions.back().hangUp;
        EXPECT_EQ(hungUp, step.hangUp);
        for (const Reaction& reaction : reactions) {
            if (!reaction.accepted)
                continue;
            ++acceptedCount;
            EXPECT_EQ(reaction.accepted->recipient, u"491711234567");
            EXPECT_EQ(reaction.accepted->text, u"Grüße aus Köln U-Mail 0.1");
        }
    }
    // The good block counts once; neither the one with the wrong checksum nor the one sent after
    // the hang-up may add to it.
    EXPECT_EQ(acceptedCount, 1);
}

TEST(TapCentre, JudgesEveryBlock) {
    struct Case {
        const char* what;
        QByteArray sent;
        QByteArray answer;
    };
    // The checksum of goodBlock ends in 8, so putting 0 there makes it wrong. In the length cases
    // the 8 stands for STX, two field CRs, ETX, three checksum characters and the last CR, and the
    // 12 for the pager ID: 236 letters make exactly 256 characters.
    const std::vector<Case> cases = {
        {"a good block", goodBlock, accepted},
        {"a wrong checksum", goodBlock.chopped(2) + "0\r", repeatPlease},
        {"a checksum too short", goodBlock.chopped(3) + "\r", repeatPlease},
        {"a third field", block({"491711234567", "Hallo", "x"}), abandoned},
        {"no message field", block({"491711234567"}), abandoned},
        {"a pager ID with a letter", block({"49171x", "Hallo"}), abandoned},
        {"an empty pager ID", block({"", "Hallo"}), abandoned},
        {"256 characters", block({"491711234567", QByteArray(256 - 8 - 12, 'a')}), accepted},
        {"257 characters", block({"491711234567", QByteArray(257 - 8 - 12, 'a')}), abandoned},
        {"even parity on every character", withEvenParity(goodBlock), accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new centre for each case keeps one refusal from influencing the next.
        TapCentre centre = loggedOn();
        const auto reactions = centre.receive(c.sent);
        EXPECT_EQ(answers(reactions), c.answer);
        EXPECT_EQ(!reactions.empty() && reactions[0].accepted.has_value(), c.answer == accepted);
    }
}

TEST(TapCentre, TakesABlockByteByByte) {
    TapCentre centre = loggedOn();
    QByteArray answered;
    // Joining the answers to all the single bytes also shows that no unfinished part of the block
    // was answered.
    for (const char c : goodBlock)
        answered += answers(centre.receive(QByteArray(1, c)));
    EXPECT_EQ(answered, accepted);
}

TEST(TapCentre, ReadsTheTextThroughParityAndRestoresGermanCharacters) {
    TapCentre centre = loggedOn();
    const auto reactions =
        centre.receive(withEvenParity(block({"491711234567", "@ 5 {pfel, [rger"})));
    ASSERT_EQ(reactions.size(), 1u);
    ASSERT_TRUE(reactions[0].accepted);
    // In the German 7-bit set '@' stands for §, '{' for ä and '[' for Ä.
    EXPECT_EQ(reactions[0].accepted->text, u"§ 5 äpfel, Ärger");
}

TEST(TapCentre, AnswersTheLogon) {
    struct Case {
        const char* what;
        QByteArray sent;
        QByteArray answer;
    };
    // A password of six characters passes and one of seven does not. A second logon is answered
    // again, not taken for a block.
    const std::vector<Case> cases = {
        {"paging service 1", logon, goAhead},
        {"with a password", "\x1bPG1ABC123\r", goAhead},
        {"with a password too long", "\x1bPG1ABCDEFG\r", repeatPlease},
        {"another service", "\x1bPG3\r", repeatPlease},
        {"in even parity", withEvenParity(logon), goAhead},
        {"repeated when the go-ahead got lost", logon + logon, goAhead + goAhead},
        {"a block before the logon", goodBlock, ""},
        {"log-off with EOT alone", "\x04\r", logOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapCentre centre;
        EXPECT_EQ(answers(centre.receive("\r")), "ID=");
        EXPECT_EQ(answers(centre.receive(c.sent)), c.answer);
    }
}

TEST(TapCentre, AnswersEachLogonLateWhenToldTo) {
    TapCentre centre({.lateMs = 100, .logonLateMs = 2500});
    EXPECT_FALSE(centre.receive("\r").at(0).lateMs);
    // The refused service and the repeated logon have to wait as well, while the prompt before and
    // the block after carry no delay, although lateMs is set too.
    for (const QByteArray& sent : {QByteArray("\x1bPG3\r"), logon, logon}) {
        const auto reactions = centre.receive(sent);
        ASSERT_EQ(reactions.size(), 1u);
        EXPECT_EQ(reactions[0].lateMs, 2500u);
    }
    EXPECT_FALSE(centre.receive(goodBlock).at(0).lateMs);
}

TEST(TapCentre, SendsItsBannerBeforeTheFirstIdOnly) {
    TapCentre centre({.banner = QStringLiteral("Telekom D1 Paging")});
    EXPECT_EQ(answers(centre.receive("\r")), "Telekom D1 Paging\r\nID=");
    EXPECT_EQ(answers(centre.receive("\r")), "ID=");
}

TEST(TapCentre, AnswersInTheLetterCaseItIsGiven) {
    TapCentre lower({.letterCase = LetterCase::Lower, .banner = QStringLiteral("D1")});
    EXPECT_EQ(answers(lower.receive("\r" + logon)), "d1\r\nid=" + goAhead);
    TapCentre upper({.letterCase = LetterCase::Upper});
    EXPECT_EQ(answers(upper.receive("\r" + logon)), "ID=\r\x06\r\x1b[P\r");
}

TEST(TapCentre, RefusesEveryBlockWhenToldTo) {
    TapCentre centre = loggedOn({.refuse = true});
    const auto reactions = centre.receive(goodBlock);
    EXPECT_EQ(answers(reactions), abandoned);
    EXPECT_FALSE(reactions.at(0).accepted);
}

TEST(TapCentre, StaysSilentOnABadChecksumWhenToldTo) {
    TapCentre centre = loggedOn({.silentOnBadChecksum = true});
    // No reaction at all, not one with an empty answer; the session goes on, as the next block
    // shows.
    EXPECT_TRUE(centre.receive(goodBlock.chopped(2) + "0\r").empty());
    EXPECT_EQ(answers(centre.receive(goodBlock)), accepted);
}
