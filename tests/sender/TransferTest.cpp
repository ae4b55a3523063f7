/*
 * Plays whole transmissions from the main window to the closing box against the simulated modem,
 * and checks what went over the line, when it went and what the windows showed. A test first
 * chooses how the dialled number answers, then scripts the windows and boxes to come, and then
 * sends. The send returns once the transmission window has closed, so most checks read records
 * made along the way. Two parameterised suites cover failures: one lets the simulated network
 * cause them, the other calls the window's handlers directly. Times can be compared exactly
 * because they come from the manual clock.
 */
#include "platform/vcl/Dialogs.h"
#include "sender/Error.h"
#include "sender/Modem.h"
#include "tests/sender/TransferFixture.h"

#include <QTest>

using namespace vcl;

namespace {

// The access numbers the sender dials over an analogue line, `ucp` for D2 and `tap` for D1.
// setStation() must be given the same number, or the station it describes is never reached.
const QString ucp = "01722278020";
const QString tap = "01712092522";
// It begins a UCP frame as well as a TAP block, so receivedWith(STX) finds either. Being a
// separate object it can be joined with "00/"; inside one literal the digits would be read as part
// of the hex escape.
const QByteArray STX = "\x02";

// Milliseconds. The expected waits are whole multiples of it: 36 ticks are 1980 ms, 72 are 3960 ms
// and 512 are 28160 ms.
constexpr std::uint32_t tick = 55;

using Texts = std::vector<QString>;
using Intervals = std::vector<std::uint32_t>;

} // namespace

class Transmission : public TransferFixture {
protected:
    // Scripts the box that ends the dialogue and notes when it came.
    void expectEndBox() {
        harness.expectModal("MessageBox", [this](TForm& box) {
            endedAt = win::GetTickCount();
            WindowHarness::pressButton(box, "OK");
        });
    }
    // The button stays checked afterwards, so a plain send() later in the same test would go to D1
    // too.
    void sendD1(const QString& number, const QString& text) {
        Userdialog->Telekombutton->SetChecked(true);
        send(number, text);
    }
    // Clock time at which the box scripted by expectEndBox() came up; it stays 0 if none did.
    std::uint32_t endedAt = 0;
};

TEST_F(Transmission, D2MessageGoesAsOneFrameAndTheWindowCloses) {
    expectTransmission();
    harness.expectBox();
    send("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), Texts{"Gesendet!"});
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Plain);
    // The simulator's line holds the number dialled, the recipient and the text. 1234567 has
    // gained the prefix 0172, and the Anhang of the configuration follows the text after a space.
    EXPECT_EQ(messageLines(), Texts{"01722278020 01721234567: Hallo U-Mail 0.1"});
    const auto frames = receivedWith(STX);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].status, QString::fromUtf8("Übertragung..."));
    // The gauge stands at 50 when the single frame arrives and reaches 100 only with the
    // acknowledgement.
    EXPECT_EQ(frames[0].gauge, 50);
    EXPECT_TRUE(frames[0].bytes.endsWith("\x03\r"));
    EXPECT_EQ(Datenuebertragung->Laufbalken->Progress(), 100);
    EXPECT_FALSE(Datenuebertragung->Visible());
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
    // Hanging up means dropping DTR; the port itself stays open for the next transmission.
    EXPECT_TRUE(Datenuebertragung->ComPort1->Open());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
}

TEST_F(Transmission, LongD2MessagesGoInTwoPartsOfWhichTheFirstHas160Characters) {
    // The shortest text that needs a second part, and a long one. The second part carries the rest
    // plus the 11 characters of " U-Mail 0.1": 1 + 11 = 12 for length 161, 95 + 11 = 106 for 255.
    for (const int length : {161, 255}) {
        SCOPED_TRACE(length);
        // Both records outlive a transmission. Without clearing them the second pass would find
        // four frames and four messages.
        chunks.clear();
        simulator->clearRecords();
        const QString text = QString(160, 'a') + QString(length - 160, 'b');
        expectTransmission();
        harness.expectBox();
        send("1234567", text);
        const auto frames = receivedWith(STX);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_TRUE(frames[0].bytes.startsWith(STX + "00/"));
        EXPECT_TRUE(frames[1].bytes.startsWith(STX + "01/"));
        EXPECT_EQ(frames[0].gauge, 50);
        EXPECT_EQ(frames[1].gauge, 100);
        ASSERT_EQ(simulator->messages().size(), 2u);
        EXPECT_EQ(simulator->messages()[0].text, QString(160, 'a'));
        EXPECT_EQ(simulator->messages()[1].text, QString(length - 160, 'b') + " U-Mail 0.1");
        // The title keeps the last frame sent, so after the end it begins with the number of part
        // 01.
        EXPECT_EQ(Datenuebertragung->Caption().left(4), STX + "01/");
        EXPECT_EQ(Datenuebertragung->Laufbalken->Progress(), 100);
    }
}

TEST_F(Transmission, D1MessageLogsOnSendsTheBlockAndLogsOff) {
    expectTransmission();
    harness.expectBox();
    sendD1("1234567", "Hallo");
    // The log-off may still be on its way when the window has closed, so it is awaited before the
    // records are read.
    ASSERT_TRUE(waitForReceived("\x1b\x04\r"));
    EXPECT_EQ(boxTexts(), Texts{"Gesendet!"});
    EXPECT_EQ(messageLines(), Texts{"01712092522 491711234567: Hallo U-Mail 0.1"});
    // Exact match, because the logon and the block contain a CR as well.
    const auto wake = receivedWith("\r", true);
    const auto logon = receivedWith("\x1bPG1\r");
    const auto block = receivedWith(STX);
    ASSERT_EQ(wake.size(), 1u);
    ASSERT_EQ(logon.size(), 1u);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(wake[0].gauge, 15);
    EXPECT_EQ(logon[0].gauge, 30);
    EXPECT_EQ(block[0].gauge, 60);
    // The block holds the recipient, a CR, the text, a CR and then ETX. The recipient is in
    // international form without a plus sign: 49, then 171, then 1234567.
    EXPECT_TRUE(block[0].bytes.startsWith(STX + "491711234567\rHallo U-Mail 0.1\r\x03"));
    // The title shows the block that went out.
    EXPECT_EQ(Datenuebertragung->Caption(), QString::fromLatin1(block[0].bytes));
    // D1 runs with seven data bits and even parity, whereas D2 and Scall use eight and none.
    EXPECT_EQ(Datenuebertragung->ComPort1->DataBits(), 7);
    EXPECT_EQ(Datenuebertragung->ComPort1->Parity(), comm::pEven);
    EXPECT_EQ(Datenuebertragung->TapStufe, 0);
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
}

TEST_F(Transmission, CentreThatNeverAnswersGetsFiveFramesThenGivesUp) {
    // 1000 is far more than the five frames sent, so none of them gets an answer.
    setStation(ucp, "ucp,drop=1000");
    expectTransmission();
    expectEndBox();
    send("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), Texts{"Fehler beim Senden!"});
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    const auto frames = receivedWith(STX);
    ASSERT_EQ(frames.size(), 5u);
    // The first frame is given much longer than the resends. From the first frame to the box it
    // takes 512 + 4 * 72 = 800 ticks, which is 44000 ms.
    EXPECT_EQ(intervals(frames), (Intervals{512 * tick, 72 * tick, 72 * tick, 72 * tick}));
    EXPECT_EQ(endedAt - frames[4].ms, 72 * tick);
    EXPECT_EQ(statuses(frames),
              (Texts{QString::fromUtf8("Übertragung..."), "2. Sendeversuch...",
                     "3. Sendeversuch...", "4. Sendeversuch...", "5. Sendeversuch..."}));
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
    // Both must be back at 0, or the next transmission would begin in the middle of a wait.
    EXPECT_EQ(Datenuebertragung->UcpQuittung, 0);
    EXPECT_EQ(Datenuebertragung->UcpTimer, 0);
}

TEST_F(Transmission, TapCentreThatNeverSaysIdGetsFiveWakeUpsThenTheLoginFails) {
    setStation(tap, "tap,drop=1000");
    expectTransmission();
    expectEndBox();
    sendD1("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), Texts{"Fehler beim Login!"});
    const auto wake = receivedWith("\r", true);
    ASSERT_EQ(wake.size(), 5u);
    // Unlike a UCP frame, the first wake-up waits no longer than the others. The login is given up
    // 5 * 36 ticks, or 9900 ms, after it.
    EXPECT_EQ(intervals(wake), (Intervals{36 * tick, 36 * tick, 36 * tick, 36 * tick}));
    EXPECT_EQ(endedAt - wake[4].ms, 36 * tick);
    EXPECT_EQ(statuses(wake),
              (Texts{QString::fromUtf8("Übertragung..."), "2. Loginversuch...",
                     "3. Loginversuch...", "4. Loginversuch...", "5. Loginversuch..."}));
    // The logon answers the centre's ID request, so without one it must not go out.
    EXPECT_TRUE(receivedWith("\x1bPG1\r").empty());
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
}

TEST_F(Transmission, LostIdAndAnUnansweredBlockShareTheFiveSends) {
    // The first ID is lost, the second wake-up gets through, and the centre falls silent before it
    // acknowledges the block.
    setStation(tap, "tap,drop=1,mute-after=3");
    expectTransmission();
    expectEndBox();
    sendD1("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), Texts{"Fehler beim Senden!"});
    const auto wake = receivedWith("\r", true);
    ASSERT_EQ(wake.size(), 2u);
    EXPECT_EQ(wake[1].status, "2. Loginversuch...");
    const auto blocks = receivedWith(STX);
    // Wake-ups and blocks draw on one count of five. The second wake-up is attempt 2, the first
    // block goes out under that same attempt, and its resends are 3, 4 and 5: two wake-ups and
    // four blocks.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(statuses(blocks), (Texts{"2. Loginversuch...", "3. Sendeversuch...",
                                       "4. Sendeversuch...", "5. Sendeversuch..."}));
    EXPECT_EQ(intervals(blocks), (Intervals{36 * tick, 36 * tick, 36 * tick}));
    // A resent block is followed by one CR more than the first.
    EXPECT_TRUE(blocks[0].bytes.endsWith("\r") && !blocks[0].bytes.endsWith("\r\r"));
    EXPECT_TRUE(blocks[1].bytes.endsWith("\r\r"));
}

TEST_F(Transmission, AnswersInEitherLetterCaseCount) {
    // The D2 case stands first because sendD1() leaves the D1 button checked and nothing here
    // resets it.
    const struct {
        bool d1;
        const char* station;
    } cases[] = {{false, "ucp,case=lower"}, {true, "tap,case=upper"}, {true, "tap,case=lower"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        // Boxes and chunks add up over the passes, and the checks below expect those of one
        // transmission.
        harness.clearBoxes();
        chunks.clear();
        setStation(c.d1 ? tap : ucp, c.station);
        expectTransmission();
        harness.expectBox();
        if (c.d1)
            sendD1("1234567", "Hallo");
        else
            send("1234567", "Hallo");
        EXPECT_EQ(boxTexts(), Texts{"Gesendet!"});
        // One frame or block shows that the answer was recognised at once; an overlooked answer
        // would have led to a resend.
        EXPECT_EQ(receivedWith(STX).size(), 1u);
    }
}

TEST_F(Transmission, NegativeResultIsNoAcknowledgementAndTheFrameIsResent) {
    setStation(ucp, "ucp,refuse");
    expectTransmission();
    expectEndBox();
    send("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), Texts{"Fehler beim Senden!"});
    // A refusal is treated like silence: the frame goes out five times before the sender gives up.
    EXPECT_EQ(receivedWith(STX).size(), 5u);
    EXPECT_TRUE(simulator->messages().empty());
    // Makes sure the centre did answer, and negatively; otherwise the test would pass with a mute
    // one too.
    EXPECT_TRUE(simulator->sent().contains("/R/51/N/"));
}

TEST_F(Transmission, AbbruchWhileDiallingAbandonsTheDial) {
    setStation(ucp, "silent");
    // The button is pressed as soon as the window is shown, while the dial is still running.
    expectTransmission([](TForm& window) { WindowHarness::pressButton(window, "Abbruch"); });
    send("1234567", "Hallo");
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
    EXPECT_FALSE(Datenuebertragung->ModemWahl->Dialing());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
    // The second CR comes from abandoning the dial. A dial that ends with the modem's own report
    // leaves just one.
    ASSERT_TRUE(waitForReceived("ATDT01722278020\r\r"));
    // 200 seconds are well past the 90 second dial timeout, so a timeout report or a redial would
    // show by now.
    letTimePass(200 * 1000);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(received(), "ATDT01722278020\r\r");
}

TEST_F(Transmission, AbbruchDuringTheWaitAfterConnectLetsTheFirstFrameGoIntoTheDroppedLine) {
    std::uint32_t connectedAt = 0;
    std::uint32_t cancelledAt = 0;
    QObject::connect(simulator.get(), &modemsim::Simulator::dataSent, [&](const QByteArray& b) {
        // The simulator sends other answers as well; the cancel is to be timed from CONNECT alone.
        if (!b.contains("CONNECT"))
            return;
        connectedAt = win::GetTickCount();
        win::Clock::instance().schedule(100, [&] {
            cancelledAt = win::GetTickCount();
            // Falls in the middle of the 200 ms that the sender waits between CONNECT and its
            // first frame.
            Datenuebertragung->Abbruch->Click();
        });
    });
    expectTransmission();
    send("1234567", "Hallo");
    // The frame leaves 100 ms after the cancel, so it may arrive only after send() has returned.
    ASSERT_TRUE(waitForReceived("\x03\r"));
    const auto frames = receivedWith(STX);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(cancelledAt - connectedAt, 100u);
    EXPECT_EQ(frames[0].ms - connectedAt, 200u);
    // DTR was already off when the frame arrived: cancelling hangs up but does not call back the
    // frame that is due.
    EXPECT_FALSE(frames[0].dtr);
    EXPECT_EQ(Datenuebertragung->UcpQuittung, 0);
    EXPECT_EQ(Datenuebertragung->UcpTimer, 0);
    // 600 ticks exceed the 512 that a first frame waits for its answer, so a resend would have
    // been recorded.
    letTimePass(600 * tick);
    EXPECT_EQ(receivedWith(STX).size(), 1u);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(Transmission, CreatingTheWindowAtStartUpTouchesNothing) {
    EXPECT_FALSE(Datenuebertragung->ComPort1->Open());
    EXPECT_EQ(Datenuebertragung->Statuslabel->Caption(), "Modem initialisieren...");
    // Real time, for bytes that may still be on the way through the pseudo-terminal.
    QTest::qWait(3 * quietMs);
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(Transmission, IsdnWithD2DialsTheIsdnAccessNumber) {
    ModemSetup->ISDNBox->SetChecked(true);
    expectTransmission();
    harness.expectBox();
    send("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), Texts{"Gesendet!"});
    // The number ends in 010, where the analogue access ends in 020.
    EXPECT_TRUE(received().startsWith("ATDT01722278010\r"));
    EXPECT_EQ(Datenuebertragung->ComPort1->DataBits(), 8);
    EXPECT_EQ(Datenuebertragung->ComPort1->Parity(), comm::pNone);
}

TEST_F(Transmission, IsdnWithAnotherNetworkIsRefusedWithoutTouchingThePort) {
    ModemSetup->ISDNBox->SetChecked(true);
    // No transmission window is scripted, only the box: the refusal comes before the window would
    // open.
    harness.expectBox();
    sendD1("1234567", "Hallo");
    EXPECT_EQ(boxTexts(),
              Texts{QString::fromUtf8("ISDN wird zur Zeit nur von D2 Privat unterstützt!")});
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Information);
    EXPECT_FALSE(Datenuebertragung->ComPort1->Open());
    EXPECT_FALSE(Datenuebertragung->Visible());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
    // Still eight, so the seven data bits of D1 have not been applied either.
    EXPECT_EQ(Datenuebertragung->ComPort1->DataBits(), 8);
}

TEST_F(Transmission, ScallDialsItsPrefixAndTheNumberWithEightDataBits) {
    Userdialog->Scallbutton->SetChecked(true);
    expectTransmission();
    send("1234567", "42");
    // The dial string is the prefix 01681 followed directly by the number entered, 1234567.
    ASSERT_TRUE(received().startsWith("ATDT016811234567\r"));
    EXPECT_EQ(Datenuebertragung->ComPort1->DataBits(), 8);
    EXPECT_EQ(Datenuebertragung->ComPort1->Parity(), comm::pNone);
    // The caption is set even when the error window is not shown, which is why no "Fehler" window
    // is scripted.
    EXPECT_EQ(Fehler->Caption(), "Verbindungsfehler!");
}

TEST_F(Transmission, BusyEndsTheSequenceAndSendenStartsAFreshOne) {
    setStation(ucp, "busy");
    expectTransmission();
    send("1234567", "Hallo");
    EXPECT_EQ(Fehler->Caption(), "Besetzt!");
    // After a busy signal there is no connection to hang up, and DTR stays on.
    EXPECT_TRUE(Datenuebertragung->ComPort1->DTR());
    letTimePass(200 * 1000);
    // No redial follows, although the configuration holds Waehlversuche=5 and Pause=30.
    EXPECT_EQ(received(), "ATDT01722278020\r");
    sendAgainAndSucceed(ucp);
}

// Settings of UMBO.CFG that the transmission applies as it reads them.
class TransmissionSettings : public Transmission {};

TEST_F(TransmissionSettings, ComPortThatIsNoNumberStopsBeforeThePortOpens) {
    // The bad line follows the valid ComPort=2, so it is the later line that stops the
    // transmission.
    writeConfig(configLines("ATDT", {"ComPort=x"}));
    // Scripted ahead of the window because the settings are read, and the error reported, before
    // the window runs.
    harness.expectBox();
    expectTransmission([](TForm& window) {
        EXPECT_EQ(Datenuebertragung->Statuslabel->Caption(), "Modem initialisieren...");
        // After the exception nothing goes on that would close the window, so the test has to.
        WindowHarness::pressButton(window, "Abbruch");
    });
    send("1234567", "Hallo");
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Exception);
    EXPECT_EQ(harness.boxes()[0].text, QString::fromUtf8("'x' ist kein gültiger Integerwert."));
    EXPECT_FALSE(Datenuebertragung->ComPort1->Open());
    EXPECT_FALSE(Datenuebertragung->Visible());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
    QTest::qWait(3 * quietMs);
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(TransmissionSettings, UnknownAnsteuerungIsReportedAndTheTransmissionGoesOn) {
    writeConfig(configLines("ATDT", {"Ansteuerung=isdn"}));
    harness.expectBox();
    expectTransmission();
    harness.expectBox();
    send("1234567", "Hallo");
    // The value is reported in capitals though the file has "isdn". The order of the texts shows
    // that the report precedes the transmission.
    EXPECT_EQ(boxTexts(), (Texts{"Fehler in UMBO.CFG! Ansteuerung: ISDN !", "Gesendet!"}));
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(ModemSetup->Modemkonfiguration.Ansteuerung, "ISDN");
    // An unknown value is stored in Modemkonfiguration, but the port still works with dlComm.
    EXPECT_EQ(Datenuebertragung->ComPort1->DeviceLayer(), comm::dlComm);
}

TEST_F(TransmissionSettings, LinesApplyAsTheyAreRead) {
    // The lines follow the defaults of configLines(), which start with DTE=9600 and
    // Ansteuerung=Direkt. In the third case DTE is thus read as 9600, 4800 and 38400, and the last
    // one must hold. Where a case leaves a setting out, its default is expected: 9600 baud in the
    // fossil case.
    const struct {
        QStringList lines;
        std::int32_t baud;
        comm::TDeviceLayer layer;
        QString ansteuerung;
    } cases[] = {
        {{"DTE=57600"}, 57600, comm::dlComm, "DIREKT"},
        {{"DTE=115200"}, 115200, comm::dlComm, "DIREKT"},
        {{"DTE=4800", "DTE=38400"}, 38400, comm::dlComm, "DIREKT"},
        {{"Ansteuerung=fossil"}, 9600, comm::dlFossil, "FOSSIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(' ').toStdString());
        harness.clearBoxes();
        // The driver takes effect when the port opens.
        Datenuebertragung->ComPort1->SetOpen(false);
        writeConfig(configLines("ATDT", c.lines));
        expectTransmission();
        harness.expectBox();
        send("1234567", "Hallo");
        EXPECT_EQ(boxTexts(), Texts{"Gesendet!"});
        EXPECT_EQ(Datenuebertragung->ComPort1->Baud(), c.baud);
        EXPECT_EQ(Datenuebertragung->ComPort1->DeviceLayer(), c.layer);
        // The value is kept in capitals whatever its case in the file: "Direkt" becomes "DIREKT".
        EXPECT_EQ(ModemSetup->Modemkonfiguration.Ansteuerung, c.ansteuerung);
    }
}

TEST_F(TransmissionSettings, WithoutTheFileThePortKeepsItsDesignSettings) {
    for (const bool meldungen : {false, true}) {
        SCOPED_TRACE(meldungen);
        harness.clearBoxes();
        QFile::remove(programDirectory() + "/UMBO.CFG");
        setMeldungen(meldungen);
        // The missing file is reported only while messages are switched on; a box scripted without
        // them would never come.
        if (meldungen)
            harness.expectBox();
        expectTransmission();
        harness.expectBox();
        send("1234567", "Hallo");
        const Texts expected = meldungen
                                   ? Texts{QString::fromUtf8("Fehler beim Öffnen der Datei "
                                                             "UMBO.CFG! Nehme Standard-Werte"),
                                           "Gesendet!"}
                                   : Texts{"Gesendet!"};
        EXPECT_EQ(boxTexts(), expected);
        // Pulse dialling and, below, 2400 baud are the design values. The configuration file would
        // have given ATDT and 9600, so a file still being read would show here.
        EXPECT_TRUE(received().startsWith("ATDP01722278020\r"));
        EXPECT_EQ(Datenuebertragung->ComPort1->ComNumber(), 2);
        EXPECT_EQ(Datenuebertragung->ComPort1->Baud(), 2400);
        EXPECT_EQ(Datenuebertragung->ComPort1->DeviceLayer(), comm::dlComm);
    }
}

// The modem's and the dialler's failures, as the simulated network gives them.
struct NetworkFailure {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits and
    // underscores.
    const char* name;
    // In the notation of setStation().
    const char* station;
    const char* caption;
    const char* text;
    // False only for the no-carrier row, whose report hangs up.
    bool dtrStaysOn;
};

// The texts tell which handler reported. For no-carrier they are those of ModemModemNoCarrier; had
// the dialler been first, the caption would be "Fehler beim Verbindungsaufbau" from
// ModemWahlNoCarrier.
const NetworkFailure networkFailures[] = {
    {"Busy", "busy", "Besetzt!", "Das Modem meldete ein Besetztzeichen!", true},
    {"NoCarrier", "no-carrier", "Verbindungsfehler!",
     "Mit der Gegenstelle kam keine Verbindung zustande!", false},
    {"NoDialTone", "no-dialtone", "Kein Wählton!",
     "Auf der Leitung ist kein Wählton! Sollte das Modem erst ein Amt holen, überprüfen Sie den "
     "Initstring. Es muß ggf. mit ATX3 initialisiert werden!",
     true},
    {"Voice", "voice", "Keine Datenleitung!", "Das Modem meldet eine menschliche Gegenstelle!",
     true},
    {"Error", "error", "Modem-Fehler!", "Das Modem meldete einen Fehler!", true},
    {"Ring", "ring", "Es klingelt!", "Auf der Leitung ruft gerade jemand an!", true},
    {"NoAnswer", "silent", "Gegenstelle antwortet nicht!", "Die Gegenstelle hat nicht geantwortet!",
     true},
};

// GoogleTest finds this overload through the argument's type and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const NetworkFailure& c, std::ostream* out) {
    *out << c.name;
}

class FailureFromTheNetwork : public Transmission,
                              public ::testing::WithParamInterface<NetworkFailure> {};

// VOICE, NO CARRIER, NO DIALTONE and ERROR the modem reports before the dialler would; the
// modem's report ends the dialler's sequence, so there is no second one.
TEST_P(FailureFromTheNetwork, IsReportedOnceAndEndsTheTransmission) {
    const NetworkFailure& c = GetParam();
    setStation(ucp, c.station);
    // With messages off the error window would not open, and the script below would wait in vain.
    setMeldungen(true);
    expectTransmission();
    harness.expectModal("Fehler", [&c](TForm& window) {
        EXPECT_EQ(window.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Fehler->Fehlertext->Caption(), QString::fromUtf8(c.text));
        WindowHarness::pressButton(window, "OK");
    });
    send("1234567", "Hallo");
    // Set by the first report; it keeps further reports of the same transmission from being shown.
    EXPECT_TRUE(Datenuebertragung->Gemeldet);
    EXPECT_EQ(Datenuebertragung->ComPort1->DTR(), c.dtrStaysOn);
    EXPECT_FALSE(Datenuebertragung->ModemWahl->Dialing());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
    // No redial follows, and nothing else is reported.
    letTimePass(200 * 1000);
    // Exactly one dial, even after 200 seconds on the clock. A second error window would have had
    // no script.
    EXPECT_EQ(received().count("ATDT01722278020\r"), 1);
    EXPECT_TRUE(boxTexts().empty());
}

// Yields names such as Answers/FailureFromTheNetwork.IsReportedOnceAndEndsTheTransmission/Busy.
INSTANTIATE_TEST_SUITE_P(Answers, FailureFromTheNetwork, ::testing::ValuesIn(networkFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transmission, TheDialTimesOutAfter90Seconds) {
    setStation(ucp, "silent");
    expectTransmission();
    send("1234567", "Hallo");
    EXPECT_EQ(Fehler->Caption(), "Gegenstelle antwortet nicht!");
    // Counted from the arrival of the dial command, as the steps before it take time on the clock
    // too.
    const std::uint32_t waited = win::GetTickCount() - receivedWith("ATDT").front().ms;
    EXPECT_GE(waited, 90u * 1000);
    // The second of leeway covers what passes on the clock besides the timeout itself.
    EXPECT_LT(waited, 91u * 1000);
}

TEST_F(Transmission, TheLineLostWhileDiallingFailsTheConnection) {
    setStation(ucp, "silent");
    setMeldungen(true);
    // Destroying the simulator takes away the far end of the line. After this the test must not
    // call received() or setStation(), which use the simulator.
    expectTransmission([this](TForm&) { simulator.reset(); });
    harness.expectModal("Fehler", [](TForm& window) {
        EXPECT_EQ(window.Caption(), "Verbindungsfehler!");
        WindowHarness::pressButton(window, "OK");
    });
    send("1234567", "Hallo");
    EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
    EXPECT_FALSE(Datenuebertragung->Visible());
}

// Each failure handler on its own, during a dial that nothing answers.
struct Handler {
    const char* name;
    // Called with nullptr as the sender object, so a handler tested here must do without it.
    void (TDatenuebertragung::*handler)(TObject*);
    const char* caption;
    const char* text;
    // The opposite sense of NetworkFailure::dtrStaysOn.
    bool dropsDtr;
};

// Dialler and modem report similar events with different texts, so a mix-up between, say,
// ModemWahlVoice and ModemModemVoice is noticed. Only ModemModemNoCarrier and ModemConnectFailed
// drop DTR.
const Handler handlers[] = {
    {"Besetzt", &TDatenuebertragung::Besetzt, "Besetzt!", "Das Modem meldete ein Besetztzeichen!",
     false},
    {"ModemWahlError", &TDatenuebertragung::ModemWahlError, "Fehler beim Wählen!",
     "Beim Wahlvorgang ist ein Fehler aufgetreten!", false},
    {"ModemWahlNoCarrier", &TDatenuebertragung::ModemWahlNoCarrier, "Fehler beim Verbindungsaufbau",
     "Mit der Gegenstelle konnte keine Verbindung aufgebaut werden!", false},
    {"ModemWahlNoDialTone", &TDatenuebertragung::ModemWahlNoDialTone, "Kein Wählzeichen!",
     "Das Modem konnte nicht wählen, da kein Wählton vorhanden ist. Wenn Sie aus einer "
     "Telefonanlage wählen wollen, müssen Sie das Modem zusätzlich mit X3 initialisieren!",
     false},
    {"ModemWahlVoice", &TDatenuebertragung::ModemWahlVoice,
     "Die Gegenstelle ist keine Datenleitung!",
     "Mit der Gegenstelle konnte keine Verbindung aufgebaut werden, da sie anscheinend eine reine "
     "Sprachleitung ist!",
     false},
    {"ModemDialTimedOut", &TDatenuebertragung::ModemDialTimedOut, "Gegenstelle antwortet nicht!",
     "Die Gegenstelle hat nicht geantwortet!", false},
    {"ModemModemError", &TDatenuebertragung::ModemModemError, "Modem-Fehler!",
     "Das Modem meldete einen Fehler!", false},
    {"ModemModemNoCarrier", &TDatenuebertragung::ModemModemNoCarrier, "Verbindungsfehler!",
     "Mit der Gegenstelle kam keine Verbindung zustande!", true},
    {"ModemModemNoDialTone", &TDatenuebertragung::ModemModemNoDialTone, "Kein Wählton!",
     "Auf der Leitung ist kein Wählton! Sollte das Modem erst ein Amt holen, überprüfen Sie den "
     "Initstring. Es muß ggf. mit ATX3 initialisiert werden!",
     false},
    {"ModemModemRing", &TDatenuebertragung::ModemModemRing, "Es klingelt!",
     "Auf der Leitung ruft gerade jemand an!", false},
    {"ModemModemVoice", &TDatenuebertragung::ModemModemVoice, "Keine Datenleitung!",
     "Das Modem meldet eine menschliche Gegenstelle!", false},
    {"ModemConnectFailed", &TDatenuebertragung::ModemConnectFailed, "Verbindungsfehler!",
     "Mit der Gegenstelle kam keine Verbindung zustande!", true},
};

void PrintTo(const Handler& h, std::ostream* out) {
    *out << h.name;
}

// The twelve handlers run with messages on and off, which makes 24 tests.
class FailureHandler : public Transmission,
                       public ::testing::WithParamInterface<std::tuple<Handler, bool>> {};

TEST_P(FailureHandler, ReportsOnceWithItsTextsAndClosesTheWindowEveryTime) {
    const auto& [h, meldungen] = GetParam();
    setStation(ucp, "silent");
    setMeldungen(meldungen);
    // The init-capture gives the lambda a reference of its own, since before C++20 a structured
    // binding cannot be captured by name.
    expectTransmission([&h = h](TForm&) { (Datenuebertragung->*h.handler)(nullptr); });
    if (meldungen)
        harness.expectModal("Fehler", [&h = h](TForm& window) {
            EXPECT_EQ(Fehler->Fehlertext->Caption(), QString::fromUtf8(h.text));
            WindowHarness::pressButton(window, "OK");
        });
    send("1234567", "Hallo");
    // Checked in both modes: the caption is set whether or not the window opens.
    EXPECT_EQ(Fehler->Caption(), QString::fromUtf8(h.caption));
    EXPECT_TRUE(Datenuebertragung->Gemeldet);
    EXPECT_EQ(Datenuebertragung->ComPort1->DTR(), !h.dropsDtr);
    EXPECT_FALSE(Datenuebertragung->Visible());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
    // The second CR shows that the report also abandoned the running dial.
    ASSERT_TRUE(waitForReceived("ATDT01722278020\r\r"));

    // A later report of the same transmission only runs the closing steps again.
    Fehler->SetCaption("Fehler");
    // DTR and JetztSenden are put back to their values during a transmission, so that the second
    // call leaves a visible trace. JetztSenden must return to "N", being one of the closing steps,
    // while the caption and DTR must stay, even for the two handlers that hang up the first time.
    Datenuebertragung->ComPort1->SetDTR(true);
    Userdialog->JetztSenden->SetCaption("J");
    (Datenuebertragung->*h.handler)(nullptr);
    EXPECT_EQ(Fehler->Caption(), "Fehler");
    EXPECT_TRUE(Datenuebertragung->ComPort1->DTR());
    EXPECT_EQ(Userdialog->JetztSenden->Caption(), "N");
}

INSTANTIATE_TEST_SUITE_P(Handlers, FailureHandler,
                         ::testing::Combine(::testing::ValuesIn(handlers), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives, for example, Besetzt_MeldungenJ and Besetzt_MeldungenN.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_MeldungenJ" : "_MeldungenN");
                         });

TEST_F(Transmission, AReportAfterASuccessfulTransmissionIsShown) {
    expectTransmission();
    harness.expectBox();
    send("1234567", "Hallo");
    // Switched on only now, so the successful transmission ran without it.
    setMeldungen(true);
    harness.expectModal("Fehler", [](TForm& window) { WindowHarness::pressButton(window, "OK"); });
    // Called outside a transmission. The window can open only if the success left Gemeldet unset;
    // a leftover flag would suppress the report.
    Datenuebertragung->ModemModemRing(nullptr);
    EXPECT_EQ(Fehler->Caption(), "Es klingelt!");
    EXPECT_TRUE(Datenuebertragung->Gemeldet);
}
