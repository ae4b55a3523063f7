/*
 * Sends operation 51 frames to a UcpCentre and checks its answers, the messages it takes and the
 * options that make it misbehave. Frame builds a request field by field and works out LEN and
 * checksum last, so a test can spoil one part and leave the rest consistent. Two exchanges with
 * fixed bytes anchor this arithmetic before the tables rely on it. The centre gets its clock from
 * stampTime(), which keeps the time stamp in positive answers constant.
 */
#include "tools/modemsim/UcpCentre.h"

#include "tests/tools/HandMadeFrames.h"

#include <gtest/gtest.h>

using modemsim::CentreOptions;
using modemsim::LetterCase;
using modemsim::Reaction;
using modemsim::UcpCentre;

namespace {

const QByteArray& goodFrame = handmade::ucpFrame;
// The literal is split after \x02 because the hex escape would otherwise swallow the digits that
// follow. LEN counts everything between STX and ETX, here 44 characters with the checksum
// included.
const QByteArray positiveAnswer = "\x02"
                                  "00/00044/R/51/A//01721234567:090324140507/6D\x03";
const QByteArray syntaxErrorAnswer = "\x02"
                                     "00/00022/R/51/N/02//05\x03";

// Appears in the answers as 090324140507: day, month, two-digit year, then hours, minutes and
// seconds.
QDateTime stampTime() {
    return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7));
}

QByteArray checksumOf(const QByteArray& text) {
    unsigned sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c);
    // Only the low byte of the sum is kept, as two upper-case hex digits. The characters before
    // the checksum in syntaxErrorAnswer sum to 1029, which leaves 5 and is written "05".
    return QByteArray::number(sum % 256, 16).rightJustified(2, '0').toUpper();
}

// An operation 51 frame written field by field, LEN and checksum made to fit unless given.
struct Frame {
    QByteArray trn = "00";
    // Empty means that body() computes it; any other value is sent as it stands, even if wrong.
    // The checksum member works the same way in bytes().
    QByteArray len;
    QByteArray originOrResult = "O";
    QByteArray operation = "51";
    QList<QByteArray> fields;
    QByteArray checksum;

    Frame() {
        // Operation 51 is sent with 33 fields here, and the unused ones still need their
        // separators. Indices count from 0: 0 is the recipient, 1 the originator, 12 the validity
        // period, 18 the message type, 19 the bit count and 20 the text in hex.
        for (int i = 0; i < 33; ++i)
            fields.append(QByteArray());
        fields[0] = "01721234567";
        fields[1] = "1234567";
        fields[18] = "3";
        fields[20] = "48616C6C6F"; // "Hallo"
    }

    // From TRN to the "/" before the checksum.
    QByteArray body() const {
        const QByteArray rest =
            "/" + originOrResult + "/" + operation + "/" + fields.join('/') + "/";
        // The 6 is the slash after TRN plus the five digits of LEN, the 2 is the checksum. For the
        // default frame that gives 2 + 6 + 68 + 2 = 78, sent as 00078.
        const qsizetype length = trn.size() + 6 + rest.size() + 2;
        return trn + "/" +
               (len.isEmpty() ? QByteArray::number(length).rightJustified(5, '0') : len) + rest;
    }

    QByteArray bytes() const {
        // The checksum is taken over the body with whatever LEN was set, so a wrong LEN still
        // travels under a matching checksum.
        return "\x02" + body() + (checksum.isEmpty() ? checksumOf(body()) : checksum) + "\x03";
    }
};

QByteArray negativeAnswer(const QByteArray& trn, const QByteArray& operation,
                          const QByteArray& code) {
    // LEN can be fixed at 22 because TRN, operation and code each have two characters; an argument
    // of another length would make it wrong.
    const QByteArray body = trn + "/00022/R/" + operation + "/N/" + code + "//";
    return "\x02" + body + checksumOf(body) + "\x03";
}

std::vector<Reaction> send(UcpCentre& centre, const QByteArray& bytes) {
    return centre.receive(bytes);
}

UcpCentre centreWith(CentreOptions options = {}) {
    // The function itself is passed, not a time, so the centre calls it when it needs a stamp.
    return UcpCentre(std::move(options), stampTime);
}

} // namespace

TEST(UcpCentre, HandMadeFramesAnchorTheChecksumsAndTheAnswers) {
    UcpCentre centre = centreWith();
    const auto reactions = send(centre, goodFrame);
    ASSERT_EQ(reactions.size(), 1u);
    EXPECT_EQ(reactions[0].answer, positiveAnswer);
    ASSERT_TRUE(reactions[0].accepted);
    EXPECT_EQ(reactions[0].accepted->recipient, u"01721234567");
    EXPECT_EQ(reactions[0].accepted->text, u"Grüße aus Köln U-Mail 0.1");
    EXPECT_FALSE(reactions[0].hangUp);

    QByteArray lenTooShort = goodFrame;
    lenTooShort.replace("00118", "00117");
    // Changing 8 to 7 in LEN lowers the sum by one, so the checksum goes from 73 to 72. Otherwise
    // the frame would fail on its checksum and never show that LEN is checked.
    lenTooShort.replace("/73\x03", "/72\x03");
    const auto rejected = send(centre, lenTooShort);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].answer, syntaxErrorAnswer);
    EXPECT_FALSE(rejected[0].accepted);
}

TEST(UcpCentre, ChecksEveryPartOfTheFrame) {
    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
        const char* error; // nullptr: accepted
    };
    // Two hex digits make one character, so these are 320 and 322 digits long; the limit of 160 is
    // about characters.
    const QByteArray text160 = QByteArray(160, 'A').toHex();
    const QByteArray text161 = QByteArray(161, 'A').toHex();
    // Codes expected here: 01 for the checksum, 02 for the form of the frame, 03 for the
    // operation, 23 for the message type and 24 for a text that is too long. The default frame has
    // the checksum F5, so its lower-case form f5 really differs. bytes() includes STX and ETX, so
    // its size less 1 is one more than the true LEN: 79, not 78.
    const std::vector<Case> cases = {
        {"a good frame", [](Frame&) {}, nullptr},
        {"a wrong checksum", [](Frame& f) { f.checksum = "00"; }, "01"},
        {"a checksum in lower case", [](Frame& f) { f.checksum = checksumOf(f.body()).toLower(); },
         nullptr},
        {"a checksum of one digit", [](Frame& f) { f.checksum = "7"; }, "02"},
        {"LEN one too many",
         [](Frame& f) { f.len = QByteArray::number(f.bytes().size() - 1).rightJustified(5, '0'); },
         "02"},
        {"LEN of four digits",
         [](Frame& f) { f.len = QByteArray::number(f.bytes().size() - 2).rightJustified(4, '0'); },
         "02"},
        {"a TRN of one digit", [](Frame& f) { f.trn = "1"; }, "02"},
        {"a result instead of an operation", [](Frame& f) { f.originOrResult = "R"; }, "02"},
        {"operation 52", [](Frame& f) { f.operation = "52"; }, "03"},
        {"one field missing", [](Frame& f) { f.fields.removeLast(); }, "02"},
        {"one field too many", [](Frame& f) { f.fields.append(QByteArray()); }, "02"},
        {"the fields shifted by one",
         [](Frame& f) {
             // Inserting one field and dropping the last keeps the count at 33, so only the
             // contents of the fields can give the shift away.
             f.fields.insert(2, QByteArray());
             f.fields.removeLast();
         },
         "02"},
        {"message type 2", [](Frame& f) { f.fields[18] = "2"; }, "23"},
        {"no message type", [](Frame& f) { f.fields[18] = ""; }, "02"},
        {"a bit count with text", [](Frame& f) { f.fields[19] = "0040"; }, "02"},
        {"an odd number of hex digits", [](Frame& f) { f.fields[20] = "48616"; }, "02"},
        {"a text that is not hex", [](Frame& f) { f.fields[20] = "4G"; }, "02"},
        {"a text in lower-case hex", [](Frame& f) { f.fields[20] = "48616c6c6f"; }, nullptr},
        {"an empty text", [](Frame& f) { f.fields[20] = ""; }, nullptr},
        {"160 characters", [text160](Frame& f) { f.fields[20] = text160; }, nullptr},
        {"161 characters", [text161](Frame& f) { f.fields[20] = text161; }, "24"},
        {"a recipient with a letter", [](Frame& f) { f.fields[0] = "0172x"; }, "02"},
        {"a recipient of 17 digits", [](Frame& f) { f.fields[0] = QByteArray(17, '1'); }, "02"},
        {"no recipient", [](Frame& f) { f.fields[0] = ""; }, "02"},
        {"no originator", [](Frame& f) { f.fields[1] = ""; }, "02"},
        {"a validity period of letters", [](Frame& f) { f.fields[12] = "ABC"; }, "02"},
        {"a validity period", [](Frame& f) { f.fields[12] = "2403101200"; }, nullptr},
        {"a reserved field filled", [](Frame& f) { f.fields[31] = "1"; }, "02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        // Has to come before bytes(), which then fits LEN and checksum to the changed fields.
        c.change(frame);
        UcpCentre centre = centreWith();
        const auto reactions = send(centre, frame.bytes());
        ASSERT_EQ(reactions.size(), 1u);
        if (c.error) {
            // A TRN that does not have two digits cannot be echoed; the centre answers with 00
            // instead.
            const QByteArray trn = frame.trn.size() == 2 ? frame.trn : "00";
            EXPECT_EQ(reactions[0].answer, negativeAnswer(trn, frame.operation, c.error));
            EXPECT_FALSE(reactions[0].accepted);
        } else {
            EXPECT_TRUE(reactions[0].answer.contains("/R/51/A//01721234567:090324140507/"));
            EXPECT_TRUE(reactions[0].accepted);
        }
    }
}

TEST(UcpCentre, FindsFramesInTheStream) {
    struct Case {
        const char* what;
        QList<QByteArray> chunks;
        std::size_t answers;
    };
    const QByteArray frame = Frame().bytes();
    // A centre must keep an unfinished frame between calls, skip what lies outside STX and ETX,
    // and start afresh when a new STX arrives inside a frame.
    const std::vector<Case> cases = {
        {"noise before and CR after", {"\r\nxyz" + frame + "\r"}, 1},
        {"a frame in pieces", {frame.left(5), frame.mid(5, 40), frame.mid(45)}, 1},
        {"two frames at once", {frame + "\r" + frame + "\r"}, 2},
        {"a frame without ETX", {frame.chopped(1) + "\r"}, 0},
        {"a broken-off frame, then a whole one", {frame.left(30) + frame}, 1},
        {"only noise", {"ATDP0172\r"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UcpCentre centre = centreWith();
        std::size_t answers = 0;
        for (const QByteArray& chunk : c.chunks) {
            // Only positive answers are counted, so a refusal would not pass for a frame that was
            // found.
            for (const Reaction& reaction : send(centre, chunk))
                answers += reaction.answer.contains("/R/51/A//") ? 1 : 0;
        }
        EXPECT_EQ(answers, c.answers);
    }
}

TEST(UcpCentre, RestoresTheGermanCharactersAndTheWindowsCharacterSet) {
    Frame frame;
    // Brackets and braces stand for umlauts as in the German 7-bit set, while 0xE9 is é in the
    // Windows character set; both have to work in one text.
    frame.fields[20] = QByteArray("@ 5 {pfel, [rger \xE9t\xE9").toHex().toUpper();
    UcpCentre centre = centreWith();
    const auto reactions = send(centre, frame.bytes());
    ASSERT_EQ(reactions.size(), 1u);
    ASSERT_TRUE(reactions[0].accepted);
    EXPECT_EQ(reactions[0].accepted->text, u"§ 5 äpfel, Ärger été");
}

TEST(UcpCentre, RefusesWithTheCodeItIsGiven) {
    struct Case {
        int code;
        const char* answered;
    };
    // Codes below ten are padded to two digits.
    for (const Case& c : {Case{4, "04"}, Case{5, "05"}, Case{24, "24"}}) {
        UcpCentre centre = centreWith({.refuse = true, .refusalCode = c.code});
        const auto reactions = send(centre, goodFrame);
        ASSERT_EQ(reactions.size(), 1u);
        EXPECT_EQ(reactions[0].answer, negativeAnswer("00", "51", c.answered));
        EXPECT_FALSE(reactions[0].accepted);
    }
}

TEST(UcpCentre, StaysSilentOnABadChecksumWhenToldTo) {
    UcpCentre centre = centreWith({.silentOnBadChecksum = true});
    Frame bad;
    bad.checksum = "00";
    EXPECT_TRUE(send(centre, bad.bytes()).empty());
    EXPECT_EQ(send(centre, goodFrame).size(), 1u);
    Frame badLength;
    badLength.len = "00001";
    // Silence covers the checksum only: this frame has a matching checksum over its wrong LEN and
    // is still refused aloud.
    EXPECT_EQ(send(centre, badLength.bytes()).at(0).answer, negativeAnswer("00", "51", "02"));
}

TEST(UcpCentre, AnswersInTheLetterCaseItIsGiven) {
    UcpCentre lower = centreWith({.letterCase = LetterCase::Lower});
    // The checksum is made after the change of case. r and a are each 32 above R and A, which adds
    // 0x40 to 6D and gives AD, itself written in lower case.
    EXPECT_EQ(send(lower, goodFrame).at(0).answer,
              "\x02"
              "00/00044/r/51/a//01721234567:090324140507/ad\x03");
    UcpCentre upper = centreWith({.letterCase = LetterCase::Upper});
    // The default answer has no lower-case letters, so Upper leaves it unchanged.
    EXPECT_EQ(send(upper, goodFrame).at(0).answer, positiveAnswer);
}

TEST(UcpCentre, EchoesTheTransactionNumber) {
    Frame second;
    second.trn = "01";
    UcpCentre centre = centreWith();
    EXPECT_TRUE(send(centre, second.bytes())
                    .at(0)
                    .answer.startsWith("\x02"
                                       "01/00044/R/51/A//"));
}

TEST(UcpCentre, LosesTheAnswersToOneTransactionNumberWhenToldTo) {
    Frame first;
    Frame second;
    second.trn = "01";
    // The option is a number and matches the TRN "01". The reaction is still returned, only marked
    // as lost, so the caller can tell it from silence.
    UcpCentre centre = centreWith({.lostTrn = 1});
    const auto toFirst = send(centre, first.bytes());
    const auto toSecond = send(centre, second.bytes());
    ASSERT_EQ(toFirst.size(), 1u);
    ASSERT_EQ(toSecond.size(), 1u);
    EXPECT_FALSE(toFirst[0].lost);
    EXPECT_TRUE(toSecond[0].lost);
    // The centre took the message all the same.
    EXPECT_TRUE(toSecond[0].accepted);
}
