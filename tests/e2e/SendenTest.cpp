/*
 * Runs whole transmissions: a test types a message into the main window, the sender dials over
 * COM2, and the simulator in its own process plays modem and message centre. Results are checked
 * on both sides, by the boxes the user sees and by the simulator's log of messages and trace of
 * received bytes. What will come up has to be scripted before "Senden" is pressed, because the
 * windows appear while that click is being handled. The configuration must be written before the
 * program starts.
 */
#include "platform/comm/ComPort.h"
#include "platform/files/Dos.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/CommandLine.h"
#include "sender/Allopt.h"
#include "sender/Infopic.h"
#include "sender/Modem.h"
#include "sender/Transfer.h"
#include "sender/Usrdialo.h"
#include "tests/e2e/SimulatorProcess.h"
#include "tests/sender/SenderFixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace vcl;

namespace {

using Texts = std::vector<QString>;

// The lines of a configuration file, alike for all tests but for the line type, "Analog" or
// "ISDN". Waehlstring is what the traces show in front of the dialled number, and Anhang is the
// ending that the logged messages carry.
QStringList settings(const QString& leitung) {
    return {"Programm=Umbo-Mail",
            "Version=0.1",
            "Sprache=Deutsch",
            "Netz=D2",
            "Vorwahl=Keine",
            "Anhang=U-Mail 0.1",
            "Datum=Ja",
            "Uhrzeit=Ja",
            "Browser=C:\\NETSCAPE\\NETSCAPE",
            "ComPort=2",
            "Ansteuerung=Direkt",
            "Leitung=" + leitung,
            "Initstring=ATZ&D2M1L3",
            "Waehlstring=ATX3DP",
            "Waehlversuche=5",
            "Pause=30",
            "DTE=9600"};
}

} // namespace

// The sender in-process with the real clock, the simulator in its own process on COM2, as
// the README's first command runs them.
class EndToEnd : public SenderFixture {
protected:
    void SetUp() override {
        // An empty list stands in for the test runner's own arguments, so that the sender does not
        // take those for its own; TearDown lifts this with nullopt.
        win::setCommandLineArguments(QStringList{});
        SenderFixture::SetUp();
        // The base SetUp has to run first, since the device entry and the log lie below its root
        // folder. If the simulator does not start, the fatal assertion keeps the test body from
        // running.
        ASSERT_TRUE(simulator.start(root.path() + "/dosdevices/com2", root.path() + "/sim.log",
                                    simulatorArguments()));
        writeConfig(settings("Analog"));
    }
    void TearDown() override {
        SenderFixture::TearDown();
        win::setCommandLineArguments(std::nullopt);
    }
    // The simulator's options for the test's centres.
    virtual QStringList simulatorArguments() const { return {}; }

    // Starts the program as a user does and sends from the main window; `expect` scripts
    // what comes up from then on.
    void sendFromTheMainWindow(const QString& number, const QString& text,
                               vcl::TRadioButton* TUserdialog::*network,
                               const std::function<void()>& expect) {
        // The script is laid down inside the running main window and before send, whose last click
        // sets off the transmission.
        startAndRunMainWindow([&](TForm&) {
            expect();
            send(number, text, network);
        });
    }
    // The network picked, number and text typed, "Senden" pressed.
    static void send(const QString& number, const QString& text,
                     vcl::TRadioButton* TUserdialog::*network) {
        WindowHarness::click(Userdialog->*network);
        WindowHarness::clearText(Userdialog->Nummer);
        WindowHarness::type(Userdialog->Nummer, number);
        // Lifts the field's length limit before typing, so that texts of up to 255 characters go
        // in whole.
        Userdialog->Sendetext->SetMaxLength(TEdit::NoLimit);
        WindowHarness::clearText(Userdialog->Sendetext);
        WindowHarness::type(Userdialog->Sendetext, text);
        WindowHarness::click(Userdialog->Senden);
    }
    // A transmission that succeeds shows its window and then one box. The empty handler leaves the
    // window alone, so it has to finish and close without help.
    void expectSent() {
        harness.expectModal("Datenuebertragung", [](TForm&) {});
        harness.expectBox();
    }
    // The options window's design values put date and time into TAP messages.
    static QRegularExpression tapLine(const QString& text) {
        // The sender runs on the real clock, so date and time are matched only as two fields
        // without blanks. The text is escaped because it may hold characters with a meaning in a
        // pattern.
        return QRegularExpression("^01712092522 491711234567: " + QRegularExpression::escape(text) +
                                  " \\S+ \\S+ U-Mail 0\\.1$");
    }

    SimulatorProcess simulator;
};

// A log line holds the dialled number, the recipient and the text. The typed 1234567 gets the
// prefix of the picked network, here 0172, and the text gets the ending from the configuration.
TEST_F(EndToEnd, D2MessageGoesFromTheMainWindowToTheCentre) {
    sendFromTheMainWindow("1234567", "Hallo Welt", &TUserdialog::Mannesmannbutton,
                          [this] { expectSent(); });
    EXPECT_EQ(harness.boxTexts(), Texts{"Gesendet!"});
    EXPECT_EQ(simulator.logLines(), QStringList{"01722278020 01721234567: Hallo Welt U-Mail 0.1"});
    EXPECT_TRUE(simulator.receivedTrace().startsWith("ATX3DP01722278020^M"));
}

TEST_F(EndToEnd, UmlautsArriveAsTheyWereTyped) {
    const QString text = QString::fromUtf8("Grüße aus Köln, Ärger über § 5");
    sendFromTheMainWindow("1234567", text, &TUserdialog::Mannesmannbutton,
                          [this] { expectSent(); });
    EXPECT_EQ(simulator.logLines(),
              QStringList{"01722278020 01721234567: " + text + " U-Mail 0.1"});
}

TEST_F(EndToEnd, D1MessageGoesThroughLogonBlockAndLogoff) {
    // This network's centre is given the recipient in international form: 1234567 becomes
    // 491711234567.
    sendFromTheMainWindow("1234567", QString::fromUtf8("Schöne Grüße"), &TUserdialog::Telekombutton,
                          [this] { expectSent(); });
    EXPECT_EQ(harness.boxTexts(), Texts{"Gesendet!"});
    const QStringList lines = simulator.logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(tapLine(QString::fromUtf8("Schöne Grüße")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    const QString trace = simulator.receivedTrace();
    // The trace writes control characters with a caret. After the dial command come a carriage
    // return, the logon ESC PG1, and a block opened by STX with the recipient in its first field;
    // the session ends with ESC EOT.
    EXPECT_TRUE(trace.startsWith("ATX3DP01712092522^M^M^[PG1^M^B491711234567^M"))
        << trace.toStdString();
    EXPECT_TRUE(trace.endsWith("^M^[^D^M")) << trace.toStdString();
    // The window object outlives its closing, so the port settings of the finished transmission
    // can still be read here.
    EXPECT_EQ(Datenuebertragung->ComPort1->DataBits(), 7);
    EXPECT_EQ(Datenuebertragung->ComPort1->Parity(), comm::pEven);
    // A pseudo-terminal keeps 8 bits without parity; the request is recorded.
    EXPECT_TRUE(Datenuebertragung->ComPort1->Refused(comm::TLineSetting::Parity));
}

// The parameter is the length of the typed text, without the ending that the sender adds.
class LongD2Message : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(LongD2Message, GoesAsTwoFramesNumbered00And01) {
    const int length = GetParam();
    // 150 letters and ten digits make 160 characters, the size of the first frame. The digits mark
    // the cut: a split one place off would lose the 9 or pull in a b. For 161 the rest is a single
    // b, for 255 it is 95.
    const QString first = QString(150, 'a') + "0123456789";
    const QString rest = QString(length - 160, 'b');
    sendFromTheMainWindow("1234567", first + rest, &TUserdialog::Mannesmannbutton, [this] {
        harness.expectBox(); // the main window's note that the text will be split
        expectSent();
    });
    // Two boxes come up here, the note on splitting and the result, so only the last is compared.
    EXPECT_EQ(harness.boxTexts().back(), "Gesendet!");
    // Only the second part carries the ending; the first is full with the text alone.
    EXPECT_EQ(simulator.logLines(),
              (QStringList{"01722278020 01721234567: " + first,
                           "01722278020 01721234567: " + rest + " U-Mail 0.1"}));
    const QString trace = simulator.receivedTrace();
    EXPECT_EQ(trace.count("^B"), 2);
    EXPECT_TRUE(trace.contains("^B00/")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("^B01/")) << trace.toStdString();
}

// 161 is the shortest text that does not fit into one frame.
INSTANTIATE_TEST_SUITE_P(Lengths, LongD2Message, ::testing::Values(161, 255));

TEST_F(EndToEnd, IsdnLineTakesD2ThroughItsIsdnNumberAndRefusesD1) {
    // Replaces the analog settings from SetUp, which works because the program has not been
    // started yet.
    writeConfig(settings("ISDN"));
    startAndRunMainWindow([this](TForm&) {
        // The ISDN box counts once the modem window has been shown.
        harness.expectModal("ModemSetup", [](TForm& window) {
            EXPECT_TRUE(ModemSetup->ISDNBox->Checked());
            WindowHarness::pressButton(window, "OK");
        });
        WindowHarness::choose(Userdialog->Modem1);
        expectSent();
        send("1234567", "Hallo", &TUserdialog::Mannesmannbutton);
        // For the second message only a box is scripted and no transmission window, as the refusal
        // comes before any dialling.
        harness.expectBox();
        send("1234567", "Hallo", &TUserdialog::Telekombutton);
    });
    EXPECT_EQ(harness.boxTexts(),
              (Texts{"Gesendet!",
                     QString::fromUtf8("ISDN wird zur Zeit nur von D2 Privat unterstützt!")}));
    EXPECT_EQ(simulator.logLines(), QStringList{"01722278010 01721234567: Hallo U-Mail 0.1"});
    // One dial command for two messages: the refused one never reached the modem.
    EXPECT_EQ(simulator.receivedTrace().count("ATX3DP"), 1);
}

// SetUp asks simulatorArguments for the options, so overriding it is enough to give this test a
// centre that answers late.
class SlowCentre : public EndToEnd {
protected:
    QStringList simulatorArguments() const override {
        return {"--number", "01722278020=ucp,late=3000"};
    }
};

// Closed from its title bar while it waits for the centre, the window hangs up, so the
// next "Senden" finds the modem ready for its dial command.
TEST_F(SlowCentre, ClosingTheWaitingTransmissionWindowHangsUpForTheNextMessage) {
    startAndRunMainWindow([this](TForm&) {
        harness.expectModal("Datenuebertragung", [this](TForm& window) {
            // The logged line proves that the centre has the message while the window still waits
            // for its answer. If it does not come within ten seconds, the assertion leaves only
            // this handler and the window is not closed by it.
            ASSERT_TRUE(
                QTest::qWaitFor([this] { return simulator.logLines().size() == 1; }, 10000));
            WindowHarness::closeByTitleBar(window);
        });
        send("1234567", "Erste", &TUserdialog::Mannesmannbutton);
        // The lowered DTR is the hang-up, checked before the second message uses the port again. A
        // transmission broken off by the user reports nothing, so there is no box yet.
        EXPECT_FALSE(Datenuebertragung->ComPort1->DTR());
        EXPECT_TRUE(harness.boxTexts().empty());
        expectSent();
        send("1234567", "Zweite", &TUserdialog::Mannesmannbutton);
    });
    EXPECT_EQ(harness.boxTexts(), Texts{"Gesendet!"});
    // Both messages are logged, the first too, since it had arrived before the window was closed;
    // each took a dial command of its own.
    EXPECT_EQ(simulator.logLines(), (QStringList{"01722278020 01721234567: Erste U-Mail 0.1",
                                                 "01722278020 01721234567: Zweite U-Mail 0.1"}));
    EXPECT_EQ(simulator.receivedTrace().count("ATX3DP01722278020^M"), 2);
}
