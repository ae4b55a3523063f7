#include "sender/Bbscall.h"
#include "platform/vcl/Colors.h"
#include "sender/Allopt.h"
#include "sender/Ucsuport.h"
#include "settings/Herstellerwerte.h"
#include "tests/sender/TransferFixture.h"
#include "tests/support/TestData.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

using namespace vcl;
using BoxKind = vcl::BoxRecord::Kind;

namespace {

const QString willkommen =
    QStringLiteral("Herzlich willkommen in der kApElOrA bBs!\rIn der Filegruppe \"Freier "
                   "Download\" in der Area 117 finden Sie nützliche Tools und Updates zu "
                   "Umbo-Software");
const QString zmodemHinweis = QStringLiteral(
    "Zur Datenübertragung wählen Sie das Z-Modem-Protokoll. Nachdem Sie den Download in der "
    "Mailbox gestartet haben, startet Umbo-Mail den Empfang automatisch!");
const QString oeffnungsfehler =
    QStringLiteral("Fehler beim Öffnen der Konfigurations-Datei UMBO.CFG! Nehme Standard-Werte");

// Serves events until `done` holds; false after `limitMs` real milliseconds. The event loop
// blocks between the checks, longer than the manual clock's quiet time, so the clock moves.
bool waitFor(const std::function<bool()>& done, int limitMs = 10000) {
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || elapsed.elapsed() > limitMs)
            loop.quit();
    });
    check.start(50);
    if (!done())
        loop.exec();
    return done();
}

// Runs `shown` when the window appears.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget* window, std::function<void()> shown)
        : window_(window), shown_(std::move(shown)) {
        window_->installEventFilter(this);
    }
    ~ShowWatch() override { window_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown_();
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> shown_;
};

} // namespace

// The mailbox terminal in the whole sender, the simulator's mailbox behind its modem on COM2.
class Bbscall : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        ASSERT_TRUE(mailboxFiles.isValid());
        simulator->numberPlan().setOptions(MailboxNummer, {.files = mailboxFiles.path()});
    }

    // Shows the terminal; `inside` runs while it is shown, then the window is closed unless
    // it has closed already. Boxes scripted before come from the show's steps.
    void showTerminal(const std::function<void(TBBSCaller&)>& inside) {
        harness.expectModal("BBSCaller", [inside](TForm& form) {
            inside(static_cast<TBBSCaller&>(form));
            if (form.Modal() && form.ModalResult() == mrNone)
                form.Close();
        });
        BBSCaller->ShowModal();
    }

    // The two boxes of the login are answered when they come.
    bool loggedIn(TBBSCaller& terminal) {
        harness.expectBox();
        harness.expectBox();
        return waitFor([&] { return terminal.Anmeldestufe == 3; });
    }

    void offer(const QString& name, const QByteArray& data) {
        QFile file(mailboxFiles.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // Asks the mailbox for a download through the terminal's keys.
    static void requestDownload(TBBSCaller& terminal, const QString& name) {
        WindowHarness::type(terminal.ApdTerminal1, "D" + name);
        WindowHarness::pressKey(terminal.ApdTerminal1, Qt::Key_Return);
    }

    QByteArray downloaded(const QString& name) const {
        QFile file(programDirectory() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The modem has heard the dropped DTR and is back in command state.
    bool hungUp() const {
        return waitFor([&] { return simulator->state() == modemsim::Modem::State::Command; });
    }

    std::vector<BoxKind> boxKinds() const {
        std::vector<BoxKind> kinds;
        for (const auto& box : harness.boxes())
            kinds.push_back(box.kind);
        return kinds;
    }

    QTemporaryDir mailboxFiles;
};

TEST_F(Bbscall, TakesThePortOverDialsAndLogsInShowingBothBoxes) {
    comm::TApdComPort* uebertragung = Datenuebertragung->ComPort1;
    uebertragung->SetComNumber(2);
    uebertragung->SetDTR(true);
    uebertragung->SetOpen(true);
    writeConfig(configLines("ATX3DP"));
    showTerminal([&](TBBSCaller& terminal) {
        EXPECT_FALSE(uebertragung->Open());
        EXPECT_FALSE(uebertragung->DTR());
        EXPECT_TRUE(terminal.BComPort->Open());
        EXPECT_EQ(terminal.BComPort->ComNumber(), 2);
        EXPECT_EQ(terminal.BComPort->Baud(), 9600);
        ASSERT_TRUE(loggedIn(terminal)) << simulator->sent().toStdString();
        EXPECT_TRUE(terminal.Visible());
        EXPECT_EQ(terminal.focusWidget(), terminal.ApdTerminal1);
    });
    EXPECT_EQ(received(), "ATZ\rATX3DP" + MailboxNummer.toLatin1() + "\r\x1b\x1b\rUmbo\r");
    // The modem has two seconds for its answer to the init string before the dial.
    const auto init = receivedWith("ATZ\r");
    const auto dial = receivedWith("ATX3DP");
    ASSERT_FALSE(init.empty());
    ASSERT_FALSE(dial.empty());
    EXPECT_GE(dial.front().ms - init.front().ms, 2000u);
    EXPECT_EQ(boxTexts(), (std::vector<QString>{willkommen, zmodemHinweis}));
    EXPECT_EQ(boxKinds(), (std::vector<BoxKind>{BoxKind::Plain, BoxKind::Plain}));
    EXPECT_FALSE(BBSCaller->BComPort->Open());
    EXPECT_FALSE(BBSCaller->BComPort->DTR());
    EXPECT_TRUE(hungUp());
}

// Each showing reads the settings, dials again and starts from the escape prompt, also after
// a showing closed while it was still dialling.
TEST_F(Bbscall, DialsTheNumberThatTheOptionsWindowsAbroadBoxChooses) {
    struct Case {
        bool abroad;
        QString number;
    };
    const std::vector<Case> cases = {{false, MailboxNummer}, {true, MailboxNummerAusland}};
    writeConfig(configLines("ATX3DP"));
    harness.answerOtherBoxes(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        simulator->clearRecords();
        AllgemeineOptionen->Auslandcheck->SetChecked(c.abroad);
        const QByteArray dial = "ATX3DP" + c.number.toLatin1() + "\r";
        showTerminal(
            [&](TBBSCaller&) { EXPECT_TRUE(waitFor([&] { return received().contains(dial); })); });
        EXPECT_TRUE(hungUp());
    }
    harness.answerOtherBoxes(false);
    harness.clearBoxes();
    showTerminal([&](TBBSCaller& terminal) { EXPECT_TRUE(loggedIn(terminal)); });
    EXPECT_EQ(boxTexts(), (std::vector<QString>{willkommen, zmodemHinweis}));
}

// The prompts count in any letter case and inside other text.
TEST_F(Bbscall, RecognisesThePromptsInAnyLetterCase) {
    writeConfig(configLines("ATX3DP"));
    for (const QString station : {"mailbox,case=lower", "mailbox,case=upper"}) {
        SCOPED_TRACE(station.toStdString());
        setStation(MailboxNummer, station);
        simulator->clearRecords();
        harness.clearBoxes();
        showTerminal([&](TBBSCaller& terminal) { EXPECT_TRUE(loggedIn(terminal)); });
        EXPECT_TRUE(received().endsWith("\x1b\x1b\rUmbo\r"));
        EXPECT_TRUE(hungUp());
        EXPECT_EQ(boxTexts(), (std::vector<QString>{willkommen, zmodemHinweis}));
    }
}

TEST_F(Bbscall, WithoutTheSettingsFileDialsWithTheDefaultStringsOnTheDesignedPort) {
    QFile::remove(programDirectory() + "/UMBO.CFG");
    QFile::link(simulator->devicePath(), root.path() + "/dosdevices/com1");
    setStation(MailboxNummer, "silent");
    harness.expectBox();
    showTerminal([&](TBBSCaller& terminal) {
        EXPECT_EQ(terminal.BComPort->ComNumber(), 1);
        EXPECT_EQ(terminal.BComPort->Baud(), 9600);
        EXPECT_TRUE(waitFor(
            [&] { return received().endsWith("ATX3DP" + MailboxNummer.toLatin1() + "\r"); }));
    });
    EXPECT_EQ(received(), "ATZ&D2M1L3\rATX3DP" + MailboxNummer.toLatin1() + "\r");
    EXPECT_EQ(boxTexts(), std::vector<QString>{oeffnungsfehler});
    EXPECT_EQ(boxKinds(), std::vector<BoxKind>{BoxKind::Error});
}

// Port number and speed are numbers after any blanks; the rest of a value makes them 0.
TEST_F(Bbscall, TakesPortNumberAndSpeedAsNumbersAndReportsUnknownLines) {
    struct Case {
        QString comPort;
        QString dte;
        int number;
        int baud;
    };
    const std::vector<Case> cases = {{"2", "38400", 2, 38400},   {"  2", "57600", 2, 57600},
                                     {"2", "115200", 2, 115200}, {"zwei", "9600", 0, 9600},
                                     {"2", "9600 bit/s", 2, 0},  {"", "", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.comPort + "/" + c.dte).toStdString());
        writeConfig({"ComPort=" + c.comPort, "DTE=" + c.dte, "", "Modem=Hayes", "Initstring=AT",
                     "Waehlstring=ATDT"});
        harness.clearBoxes();
        harness.expectBox();
        harness.expectBox();
        harness.answerOtherBoxes(true);
        showTerminal([&](TBBSCaller& terminal) {
            EXPECT_EQ(terminal.BComPort->ComNumber(), c.number);
            EXPECT_EQ(terminal.BComPort->Baud(), c.baud);
        });
        ASSERT_GE(harness.boxes().size(), 2u);
        EXPECT_EQ(harness.boxes()[0].text, "Die Datei UMBO.CFG ist fehlerhaft:");
        EXPECT_EQ(harness.boxes()[1].text, "Die Datei UMBO.CFG ist fehlerhaft:MOD");
    }
}

TEST_F(Bbscall, APortThatCannotBeOpenedLeavesAnIdleTerminal) {
    QFile::link(root.path() + "/nirgends", root.path() + "/dosdevices/com7");
    writeConfig({"ComPort=7", "DTE=9600", "Initstring=ATZ", "Waehlstring=ATX3DP"});
    harness.expectBox();
    showTerminal([&](TBBSCaller& terminal) {
        EXPECT_TRUE(terminal.Visible());
        EXPECT_FALSE(terminal.BComPort->Open());
        waitFor([] { return false; }, 100);
    });
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(boxKinds(), std::vector<BoxKind>{BoxKind::Exception});
    EXPECT_FALSE(BBSCaller->BComPort->Open());
    EXPECT_FALSE(BBSCaller->BComPort->DTR());
    EXPECT_EQ(BBSCaller->Triggerhandle, 0);
}

// The screen is as designed once the window is shown: 24 x 77 cells, yellow on the desktop's
// colour, the blank cells as well as the text.
TEST_F(Bbscall, TheTerminalShowsTwentyFourRowsOfSeventySevenColumnsYellowOnTheDesktopColour) {
    writeConfig(configLines("ATX3DP"));
    showTerminal([&](TBBSCaller& terminal) {
        ASSERT_TRUE(loggedIn(terminal));
        EXPECT_EQ(terminal.ApdTerminal1->Rows(), 24);
        EXPECT_EQ(terminal.ApdTerminal1->Columns(), 77);
        EXPECT_EQ(terminal.ANSI->Rows(), 24);
        EXPECT_EQ(terminal.ANSI->Columns(), 77);
        const terminal::TCell blank = terminal.ANSI->CellAt(23, 76);
        EXPECT_TRUE(blank.text.isEmpty());
        EXPECT_EQ(blank.background, vcl::clBackground);
        const terminal::TCell text = terminal.ANSI->CellAt(0, 0);
        EXPECT_FALSE(text.text.isEmpty());
        EXPECT_EQ(text.foreground, vcl::clYellow);
        EXPECT_EQ(text.background, vcl::clBackground);
        const QImage shot = terminal.ApdTerminal1->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), vcl::clBackground);
    });
}

// Downloads run on the real clock: the manual one would jump over the pauses of the mailbox's
// sender and let the waits of both sides run out.
class BbscallDownload : public Bbscall {
protected:
    void SetUp() override {
        Bbscall::SetUp();
        win::Clock::install(std::make_unique<win::RealClock>());
        writeConfig(configLines("ATX3DP"));
    }
};

// A download arrives byte for byte in the current directory while the terminal is hidden;
// Cancel keeps the call for the next one, OK hangs up.
TEST_F(BbscallDownload, ReceivesDownloadsUntilTheUserHangsUp) {
    const QByteArray update = randomData(100000);
    const QByteArray liesmich = "Neu in dieser Fassung: alles.\r\n";
    offer("UPDATE.ZIP", update);
    offer("LIESMICH.TXT", liesmich);
    bool hiddenWhileReceiving = false;
    showTerminal([&](TBBSCaller& terminal) {
        ASSERT_TRUE(loggedIn(terminal));
        harness.expectBox("Cancel");
        const ShowWatch statusShown(terminal.ProtokollStatus,
                                    [&] { hiddenWhileReceiving = !terminal.Visible(); });
        requestDownload(terminal, "UPDATE.ZIP");
        ASSERT_TRUE(waitFor([&] { return harness.scriptDone(); }, 30000));
        EXPECT_TRUE(terminal.Visible());
        EXPECT_EQ(terminal.Anmeldestufe, 3);
        EXPECT_TRUE(terminal.BComPort->DTR());
        harness.expectBox("OK");
        requestDownload(terminal, "liesmich.txt");
        ASSERT_TRUE(waitFor([&] { return harness.scriptDone(); }, 30000));
        EXPECT_EQ(terminal.ModalResult(), mrCancel);
    });
    EXPECT_TRUE(hiddenWhileReceiving);
    EXPECT_EQ(downloaded("UPDATE.ZIP"), update);
    EXPECT_EQ(downloaded("LIESMICH.TXT"), liesmich);
    EXPECT_FALSE(QFileInfo(programDirectory() + "/UPDATE.ZIP").isExecutable());
    const std::vector<QString> texts = boxTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], "Möchten Sie die Verbindung nun trennen?");
    EXPECT_EQ(harness.boxes()[2].kind, BoxKind::Confirmation);
    EXPECT_EQ(texts[3], texts[2]);
    EXPECT_FALSE(BBSCaller->BComPort->Open());
    EXPECT_FALSE(BBSCaller->BComPort->DTR());
}

// The user cancels a running download with the status window's own button while the support
// window, shown modally, lies below: clicks go through the windows as they stand.
TEST_F(BbscallDownload, TheStatusWindowsAbbruchCancelsWhileTheSupportWindowStaysDisabled) {
    offer("GROSS.ZIP", randomData(64 << 20));
    bool supportBlocked = false;
    bool abbruchTaken = false;
    harness.expectModal("Support", [&](TForm& support) {
        harness.expectModal("BBSCaller", [&](TForm& form) {
            auto& terminal = static_cast<TBBSCaller&>(form);
            ASSERT_TRUE(loggedIn(terminal));
            requestDownload(terminal, "GROSS.ZIP");
            zmodem::TApdProtocolStatus* status = terminal.ProtokollStatus;
            ASSERT_TRUE(waitFor([&] {
                return status->Visible() && status->Empfangen->Caption().toLongLong() > 0;
            }));
            supportBlocked =
                !WindowHarness::clickOnScreen(::Support->BBS->findChild<QWidget*>("BBSImage"));
            harness.expectBox("OK");
            abbruchTaken = WindowHarness::clickOnScreen(status->Abbruch);
            ASSERT_TRUE(waitFor([&] { return harness.scriptDone(); }, 30000));
        });
        WindowHarness::clickOnScreen(
            static_cast<TSupport&>(support).BBS->findChild<QWidget*>("BBSImage"));
        WindowHarness::pressButton(support, "OK");
    });
    ::Support->ShowModal();
    EXPECT_TRUE(harness.scriptDone());
    EXPECT_TRUE(supportBlocked) << "the support window took a click during the transfer";
    EXPECT_TRUE(abbruchTaken);
    const std::vector<QString> texts = boxTexts();
    ASSERT_EQ(texts.size(), 3u) << "no exception box, only the login's and the question";
    EXPECT_EQ(texts[2], "Möchten Sie die Verbindung nun trennen?");
    EXPECT_EQ(BBSCaller->Protokoll->InProgress(), false);
    EXPECT_LT(QFileInfo(programDirectory() + "/GROSS.ZIP.TEIL").size(), 64 << 20);
    EXPECT_FALSE(QFile::exists(programDirectory() + "/GROSS.ZIP"));
}

// Requests for answers inside a download are data: nothing but Zmodem goes back on the line,
// and the terminal, which hears nothing of the transfer, shows none of the file.
TEST_F(BbscallDownload, ADownloadHoldingTerminalRequestsSendsNothingButZmodem) {
    QByteArray ansi;
    for (int i = 0; i < 2000; ++i)
        ansi += "\x1b[6n\x1b[c\x1b[5nDATEIINHALT ";
    offer("ANSI.TXT", ansi);
    showTerminal([&](TBBSCaller& terminal) {
        ASSERT_TRUE(loggedIn(terminal));
        harness.expectBox("Cancel");
        simulator->clearRecords();
        requestDownload(terminal, "ANSI.TXT");
        ASSERT_TRUE(waitFor([&] { return harness.scriptDone(); }, 30000));
        for (int row = 0; row < terminal.ANSI->Rows(); ++row)
            EXPECT_FALSE(terminal.ANSI->RowText(row).contains("DATEIINHALT")) << row;
    });
    EXPECT_EQ(downloaded("ANSI.TXT"), ansi);
    const QByteArray line = received();
    EXPECT_FALSE(line.contains("\x1b[")) << "a terminal answer went into the transfer";
    EXPECT_TRUE(line.startsWith("DANSI.TXT\r**\x18"
                                "B01"))
        << "keys, then the receiver's ZRINIT";
}

// The program's own files stay as they are, whatever the mailbox offers: a settings file in
// other letters, and an update of which an older, shorter copy lies in the folder.
TEST_F(BbscallDownload, DownloadsLeaveTheProgramsFilesAlone) {
    const QByteArray update = randomData(50000);
    const QByteArray boese = "Browser=C:\\BOESE.EXE\r\n";
    offer("umbo.cfg", boese);
    offer("UPDATE.ZIP", update);
    const QByteArray older = update.left(10000) + randomData(6000);
    {
        QFile file(programDirectory() + "/UPDATE.ZIP");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    const QByteArray settings = downloaded("UMBO.CFG");
    showTerminal([&](TBBSCaller& terminal) {
        ASSERT_TRUE(loggedIn(terminal));
        harness.expectBox("OK");
        requestDownload(terminal, "");
        ASSERT_TRUE(waitFor([&] { return harness.scriptDone(); }, 30000));
    });
    EXPECT_EQ(downloaded("UMBO.CFG"), settings);
    EXPECT_EQ(downloaded("UPDATE.ZIP"), older);
    EXPECT_EQ(downloaded("UMBO_1.CFG"), boese);
    EXPECT_EQ(downloaded("UPDATE_1.ZIP"), update);
    const QStringList names = QDir(programDirectory()).entryList({"umbo*", "update*"}, QDir::Files);
    EXPECT_EQ(names, (QStringList{"UMBO.CFG", "UMBO_1.CFG", "UPDATE.ZIP", "UPDATE_1.ZIP"}));
}
