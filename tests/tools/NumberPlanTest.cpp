/*
 * Checks how the simulator decides what a dialled number meets. A NumberPlan maps numbers and
 * prefixes to stations, each an answer with options; lookup falls back to a default station when
 * nothing matches. The free functions around it are checked too: cleaning a dial string, parsing a
 * station's description and turning answers into names and back.
 */
#include "tools/modemsim/NumberPlan.h"

#include <gtest/gtest.h>

using modemsim::Answer;
using modemsim::LetterCase;
using modemsim::NumberPlan;
using modemsim::Station;

TEST(NumberPlan, KnowsTheCentresAndTheFailingNumbers) {
    struct Case {
        const char* number;
        Answer answer;
    };
    // The last three cases have no entry of their own and get the default, NoCarrier. 017222780200
    // is a centre's number with one digit more, which shows that a plain entry does not match as a
    // prefix.
    const std::vector<Case> cases = {
        {"01722278020", Answer::UcpCentre},
        {"01722278010", Answer::UcpCentre},
        {"01712092522", Answer::TapCentre},
        {"03023125456", Answer::Mailbox},
        {"00493023125456", Answer::Mailbox},
        {"0100", Answer::Busy},
        {"0101", Answer::NoCarrier},
        {"0102", Answer::NoDialTone},
        {"0103", Answer::Voice},
        {"0104", Answer::Error},
        {"0105", Answer::Ring},
        {"0106", Answer::Silent},
        {"0107", Answer::NoCarrier},
        {"017222780200", Answer::NoCarrier},
        {"", Answer::NoCarrier},
    };
    const NumberPlan plan;
    for (const Case& c : cases)
        EXPECT_EQ(plan.lookup(QString::fromLatin1(c.number)).answer, c.answer) << c.number;
}

TEST(NumberPlan, PrefersExactNumbersThenLongerPrefixes) {
    NumberPlan plan;
    plan.set(QStringLiteral("0168*"), Station{Answer::Busy, {}});
    plan.set(QStringLiteral("01681*"), Station{Answer::TapCentre, {}});
    plan.set(QStringLiteral("016810"), Station{Answer::Voice, {}});
    plan.setOthers(Station{Answer::Silent, {}});
    // 01681234 fits both 0168* and 01681*, and the longer prefix wins although it was set later.
    // 016810 fits both as well, but its exact entry goes first. 01689 fits just 0168*, and 0169
    // fits none, so it gets the station for the others.
    EXPECT_EQ(plan.lookup(QStringLiteral("01681234")).answer, Answer::TapCentre);
    EXPECT_EQ(plan.lookup(QStringLiteral("016810")).answer, Answer::Voice);
    EXPECT_EQ(plan.lookup(QStringLiteral("01689")).answer, Answer::Busy);
    EXPECT_EQ(plan.lookup(QStringLiteral("0169")).answer, Answer::Silent);
}

TEST(NumberPlan, SetsOptionsAndKeepsTheAnswer) {
    NumberPlan plan;
    plan.setOptions(QStringLiteral("01712092522"), {.dropAnswers = 2});
    const Station tap = plan.lookup(QStringLiteral("01712092522"));
    EXPECT_EQ(tap.answer, Answer::TapCentre);
    EXPECT_EQ(tap.options.dropAnswers, 2);
    // Options belong to one number, so another centre keeps its defaults.
    EXPECT_EQ(plan.lookup(QStringLiteral("01722278020")).options.dropAnswers, 0);
}

TEST(NumberPlan, TakesTheNumberOutOfADialString) {
    EXPECT_EQ(modemsim::dialledNumber("P0172-227 80 20"), u"01722278020");
    // The dial modifiers, comma, W and semicolon go, while * and # stay because they can be
    // dialled.
    EXPECT_EQ(modemsim::dialledNumber("T,0W172*#;"), u"0172*#");
    EXPECT_EQ(modemsim::dialledNumber(""), u"");
}

TEST(NumberPlan, ParsesStations) {
    QString error;
    const auto plain = modemsim::parseStation(QStringLiteral("busy"), &error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->answer, Answer::Busy);

    const auto full = modemsim::parseStation(
        QStringLiteral("tap,drop=2,mute-after=4,late=1500,late-logon=2500,lose-trn=1,case=upper,"
                       "refuse=5,silent-bad-checksum,banner=Hallo Welt"),
        &error);
    ASSERT_TRUE(full) << error.toStdString();
    EXPECT_EQ(full->answer, Answer::TapCentre);
    EXPECT_EQ(full->options.dropAnswers, 2);
    EXPECT_EQ(full->options.muteAfter, 4);
    EXPECT_EQ(full->options.lateMs, 1500u);
    EXPECT_EQ(full->options.logonLateMs, 2500u);
    EXPECT_EQ(full->options.lostTrn, 1);
    EXPECT_EQ(full->options.letterCase, LetterCase::Upper);
    // One option sets two fields: refuse=5 turns refusing on and gives the code. Without a value,
    // as further down, the code is 4.
    EXPECT_TRUE(full->options.refuse);
    EXPECT_EQ(full->options.refusalCode, 5);
    EXPECT_TRUE(full->options.silentOnBadChecksum);
    EXPECT_EQ(full->options.banner, u"Hallo Welt");

    const auto mailbox = modemsim::parseStation(QStringLiteral("mailbox,files=/srv/bbs"), &error);
    ASSERT_TRUE(mailbox) << error.toStdString();
    EXPECT_EQ(mailbox->answer, Answer::Mailbox);
    EXPECT_EQ(mailbox->options.files, u"/srv/bbs");

    const auto refusing = modemsim::parseStation(QStringLiteral("ucp,refuse"), &error);
    ASSERT_TRUE(refusing);
    EXPECT_EQ(refusing->options.refusalCode, 4);
}

TEST(NumberPlan, RejectsStationsThatDoNotParse) {
    // The cases cover unknown answers and options, missing or empty values, numbers that are
    // negative, malformed or too large (100 for a two-digit code), and a value given to a plain
    // switch.
    for (const char* text :
         {"", "modem", "ucp,drop", "ucp,drop=-1", "ucp,late=soon", "ucp,case=title",
          "ucp,refuse=100", "ucp,silent-bad-checksum=1", "ucp,banner", "ucp,fast", "ucp,mute-after",
          "mailbox,files=", "tap,late-logon", "ucp,lose-trn=100", "ucp,lose-trn=x"}) {
        // A new string for each text, so that a message left by an earlier one cannot satisfy the
        // check below.
        QString error;
        EXPECT_FALSE(modemsim::parseStation(QString::fromLatin1(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(NumberPlan, NamesEveryAnswerBothWays) {
    for (const QString& name : modemsim::answerNames())
        EXPECT_EQ(modemsim::nameOf(modemsim::answerNamed(name).value()), name);
}
