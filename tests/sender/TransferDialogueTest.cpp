#include "sender/Error.h"
#include "sender/Modem.h"
#include "tests/sender/TransferFixture.h"

#include <QTest>
#include <QTimer>

using namespace vcl;

namespace {

const QString ucp = "01722278020";
const QString tap = "01712092522";
const QByteArray STX = "\x02";

using Texts = std::vector<QString>;

} // namespace

class Dialogue : public TransferFixture {
protected:
    void sendOn(bool d1, const QString& text) {
        if (d1)
            Userdialog->Telekombutton->SetChecked(true);
        send("1234567", text);
    }

    // The dialogue's sends as letters: C the TAP wake-up CR, L the logon, B the block,
    // E the log-off, and for UCP the last digit of each frame's transaction number.
    QString dialogueSends() const {
        QString letters;
        for (const Seen& chunk : chunks) {
            if (!chunk.bytes.startsWith("AT"))
                letters += letterOf(chunk.bytes);
        }
        return letters;
    }
    std::uint32_t firstDialogueSendMs() const {
        for (const Seen& chunk : chunks) {
            if (!chunk.bytes.startsWith("AT"))
                return chunk.ms;
        }
        return 0;
    }

    // Runs `what` once, `delayMs` on the clock after the first send of the sender that
    // begins with `text`, or after the simulator's first answer that holds it.
    void onceAfter(const QByteArray& text, bool answer, std::uint32_t delayMs,
                   std::function<void()> what) {
        const auto watch = [text, answer, delayMs, what,
                            done = std::make_shared<bool>(false)](const QByteArray& bytes) {
            if (*done || !(answer ? bytes.contains(text) : bytes.startsWith(text)))
                return;
            *done = true;
            win::Clock::instance().schedule(delayMs, what);
        };
        QObject::connect(
            simulator.get(),
            answer ? &modemsim::Simulator::dataSent : &modemsim::Simulator::dataReceived, watch);
    }

private:
    static QChar letterOf(const QByteArray& bytes) {
        if (bytes == "\r")
            return u'C';
        if (bytes.contains("\x1bPG1\r"))
            return u'L';
        if (bytes.contains("\x1b\x04\r"))
            return u'E';
        if (bytes.startsWith(STX + "0") && bytes.mid(3, 1) == "/")
            return QChar::fromLatin1(bytes[2]);
        if (bytes.startsWith(STX))
            return u'B';
        return u'?';
    }
};

// Centres whose answers come late or not at all: an answer counts only for the send it
// answers, so a late one neither ends a step early nor stands for a lost one.
struct LateAnswers {
    const char* name;
    bool d1;
    const char* station;
    int length;                // of the message
    const char* sends;         // as Dialogue::dialogueSends() writes them
    std::uint32_t endsAfterMs; // from the dialogue's first send to its closing box
    const char* box;
};

const LateAnswers lateAnswers[] = {
    // Two logons (at 0 and after 36 ticks), each go-ahead 2.5 s later; the second comes
    // after the block and is no acknowledgement of it.
    {"TapLogonAnsweredTwiceLateBlockRefused", true, "tap,late-logon=2500,refuse", 5, "CLLBBBB",
     10420, "Fehler beim Senden!"},
    // The block's CR ACK CR might be a go-ahead's until the second go-ahead has come whole.
    {"TapLogonAnsweredTwiceLateBlockTaken", true, "tap,late-logon=2500", 5, "CLLBE", 4780,
     "Gesendet!"},
    // Part 0 is resent after 510 ticks and each of its sends answered 29 s later; the
    // answer to the resend (TRN 00) comes while part 1 waits for its own.
    {"UcpPartZeroAnsweredTwiceLatePartOneNever", false, "ucp,late=29000,lose-trn=1", 200, "001111",
     68930, "Fehler beim Senden!"},
    {"UcpRightNumberAfterAWrongOne", false, "ucp,late=29000", 200, "0011", 58000, "Gesendet!"},
};

void PrintTo(const LateAnswers& c, std::ostream* out) {
    *out << c.name;
}

class LateAnswer : public Dialogue, public ::testing::WithParamInterface<LateAnswers> {};

TEST_P(LateAnswer, CountsOnlyForTheSendItAnswers) {
    const LateAnswers& c = GetParam();
    setStation(c.d1 ? tap : ucp, c.station);
    std::uint32_t endedAt = 0;
    expectTransmission();
    harness.expectModal("MessageBox", [&endedAt](TForm& box) {
        endedAt = win::GetTickCount();
        WindowHarness::pressButton(box, "OK");
    });
    sendOn(c.d1, QString(c.length, 'a'));
    EXPECT_EQ(boxTexts(), Texts{QString::fromUtf8(c.box)});
    EXPECT_EQ(dialogueSends(), c.sends);
    EXPECT_EQ(endedAt - firstDialogueSendMs(), c.endsAfterMs);
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
}

INSTANTIATE_TEST_SUITE_P(Centres, LateAnswer, ::testing::ValuesIn(lateAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogue, TheWindowSystemsCloseRequestHangsUpAndTheNextTransmissionDials) {
    setStation(ucp, "ucp,drop=1000");
    onceAfter(STX, false, 1000, [] { WindowHarness::closeByTitleBar(*Datenuebertragung); });
    expectTransmission();
    send("1234567", "Hallo");
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(Datenuebertragung->Visible());
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return simulator->state() == modemsim::Modem::State::Command; }, 5000));
    letTimePass(600 * 55);
    EXPECT_EQ(dialogueSends(), "0");
    sendAgainAndSucceed(ucp);
    EXPECT_EQ(simulator->messages().size(), 2u);
}

// The line fails while the dialogue waits; the error window stays open for a minute.
struct LineFailure {
    const char* name;
    bool d1;
    const char* station;
    const char* after;   // what went over the line shortly before
    bool answer;         // it came from the simulator
    bool stationHangsUp; // else the line goes away altogether
    const char* sends;   // of the whole transmission
};

const LineFailure lineFailures[] = {
    {"NoCarrierWhileUcpWaits", false, "ucp,drop=1000", "\x02", false, true, "0"},
    {"LineGoneWhileTapWaitsForId", true, "tap,drop=1000", "\r", false, false, "C"},
    {"LineGoneInTheWaitAfterConnect", false, "ucp", "CONNECT", true, false, ""},
};

void PrintTo(const LineFailure& c, std::ostream* out) {
    *out << c.name;
}

class FailureInTheDialogue : public Dialogue, public ::testing::WithParamInterface<LineFailure> {};

TEST_P(FailureInTheDialogue, EndsItBeforeTheErrorWindowShows) {
    const LineFailure& c = GetParam();
    setStation(c.d1 ? tap : ucp, c.station);
    setMeldungen(true);
    onceAfter(c.after, c.answer, 100, [this, &c] {
        // The simulator must not go inside its own signal.
        QTimer::singleShot(0, [this, &c] {
            if (c.stationHangsUp)
                simulator->dropLine();
            else
                simulator.reset();
        });
    });
    expectTransmission();
    harness.expectModal("Fehler", [this](TForm& window) {
        EXPECT_EQ(window.Caption(), "Verbindungsfehler!");
        EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
        letTimePass(60 * 1000);
        WindowHarness::pressButton(window, "OK");
    });
    sendOn(c.d1, "Hallo");
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(dialogueSends(), c.sends);
    EXPECT_EQ(Datenuebertragung->Statuslabel->Caption(), QString::fromUtf8("Übertragung..."));
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
    EXPECT_FALSE(Datenuebertragung->Visible());
}

INSTANTIATE_TEST_SUITE_P(Lines, FailureInTheDialogue, ::testing::ValuesIn(lineFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The hang-up that NO CARRIER and a failed connection call for does not depend on their
// report being shown: one that comes while an earlier report's error window is open
// hangs up as well, and that window keeps its texts.
TEST_F(Dialogue, AHangUpReportedWhileTheErrorWindowIsOpenStillDropsDtr) {
    for (const auto handler :
         {&TDatenuebertragung::ModemModemNoCarrier, &TDatenuebertragung::ModemConnectFailed}) {
        setStation(ucp, "ring");
        setMeldungen(true);
        expectTransmission();
        harness.expectModal("Fehler", [handler](TForm& window) {
            EXPECT_TRUE(Datenuebertragung->ComPort1->DTR());
            (Datenuebertragung->*handler)(nullptr);
            EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
            EXPECT_EQ(window.Caption(), "Es klingelt!");
            WindowHarness::pressButton(window, "OK");
        });
        send("1234567", "Hallo");
        EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
        EXPECT_EQ(Fehler->Caption(), "Es klingelt!");
        EXPECT_EQ(Fehler->Fehlertext->Caption(),
                  QString::fromUtf8("Auf der Leitung ruft gerade jemand an!"));
    }
}
