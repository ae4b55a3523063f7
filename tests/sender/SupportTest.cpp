/*
 * Checks the support window: its texts, the button that starts a browser and asks it over DDE for
 * the home page, and the button that opens the mailbox terminal. The browser is a small shell
 * script on drive C: that leaves a marker file, and a recording server plays its DDE side.
 * showSupport shows the window, runs the test's clicks inside it and reports whether the window
 * closed by itself. The browser path is set in the options form before the click, which is when it
 * matters.
 */
#include "platform/win/Clock.h"
#include "sender/Allopt.h"
#include "sender/Ucsuport.h"
#include "settings/Herstellerwerte.h"
#include "tests/dde/RecordingServer.h"
#include "tests/sender/SenderFixture.h"

#include <QTest>

using namespace vcl;

namespace {

// Suffix of the marker file: the script C:\NETSCAPE\NETSCAPE creates NETSCAPE.gestartet next to
// itself.
const QString browserStarted = "gestartet";

// The support window in the whole sender, with a browser program on drive C: that notes
// its start, and a recording server for the browser's URL service.
class Support : public SenderFixture {
protected:
    // The base comes first, because the browser's folder is made on its drive C:.
    void SetUp() override {
        SenderFixture::SetUp();
        win::Clock::install(std::make_unique<win::ManualClock>());
        qputenv("UMBO_STANDINS", standIns.path().toLocal8Bit());
        QDir(root.path()).mkpath("c/NETSCAPE");
        QFile browser(root.path() + "/c/NETSCAPE/NETSCAPE");
        browser.open(QIODevice::WriteOnly);
        browser.write("#!/bin/sh\ntouch \"$0." + browserStarted.toLatin1() + "\"\n");
        // Closing writes out the buffered script. A program file that is still open for writing
        // could not be started either.
        browser.close();
        browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Undoes the additions of SetUp before the base shuts the sender down; the clock and the
    // environment would otherwise reach into later tests.
    void TearDown() override {
        qunsetenv("UMBO_STANDINS");
        win::Clock::install(std::make_unique<win::RealClock>());
        SenderFixture::TearDown();
    }

    bool browserWasStarted() const {
        // A started program can take long to appear on a loaded machine.
        return QTest::qWaitFor(
            [&] { return QFile::exists(root.path() + "/c/NETSCAPE/NETSCAPE." + browserStarted); },
            30000);
    }

    // Shows the support window; `inside` runs while it is shown. True when the window
    // closed by itself.
    bool showSupport(const std::function<void(TSupport&)>& inside) {
        // The script below captures by reference, which holds because ShowModal does not return
        // before it is done.
        bool closedByItself = false;
        harness.expectModal("Support", [&](TForm& form) {
            inside(static_cast<TSupport&>(form));
            // Lets pending events run, so that a close asked for by the click has taken effect
            // before it is checked.
            QTest::qWait(0);
            closedByItself = !form.Modal() || form.ModalResult() != mrNone;
            // A window that is still open must be closed here, or ShowModal would not return.
            if (!closedByItself)
                WindowHarness::pressButton(form, "OK");
        });
        ::Support->ShowModal();
        EXPECT_TRUE(harness.scriptDone());
        return closedByItself;
    }

    // QTest sends the click to exactly the widget it is given, so the image inside the button has
    // to be looked up first.
    void clickInternet(TSupport& support) {
        QWidget* face = support.Internet->findChild<QWidget*>("InternetImage");
        QTest::mouseClick(face, Qt::LeftButton, {}, {10, 10});
    }

    QTemporaryDir standIns;
    // Answers only after listen(); a test that does not call it runs without a DDE server.
    RecordingServer browser{"Netscape", "WWW_OpenURL"};
};

TEST_F(Support, TheWindowShowsTheMakersAddressAndNumber) {
    // The leading colons are needed: within this namespace a bare Support means the fixture class,
    // not the global form.
    EXPECT_EQ(::Support->objectName(), "Support");
    EXPECT_EQ(::Support->Caption(), "Umbo-Mail 0.1");
    EXPECT_EQ(::Support->Label2->Caption(), HomepageAdresse);
    EXPECT_EQ(::Support->Label4->Caption(), "+49-30-23125456");
    // The number for calls from abroad puts 0049 in place of the first character of the domestic
    // one, which mid(1) drops.
    EXPECT_EQ(MailboxNummerAusland, "0049" + MailboxNummer.mid(1));
    EXPECT_EQ(::Support->Label5->Caption(), "2.400-28.800 BPS V.34  /  64.000 BPS ISDN X.75");
    EXPECT_EQ(::Support->Label6->Caption(), "Login: Umbo");
    EXPECT_TRUE(::Support->Internet->ImgStretch());
    EXPECT_TRUE(::Support->Internet->ImgCenter());
    EXPECT_FALSE(::Support->BBS->ImgCenter());
    EXPECT_TRUE(::Support->Internet->toolTip().startsWith("Wenn Sie den Pfad für Ihren Browser"));
    EXPECT_EQ(::Support->BBS->toolTip(),
              "Mit einem Klick kommen Sie automatisch in die Umbo-Support-Mailbox");
}

TEST_F(Support, TheInternetButtonStartsTheBrowserAndRequestsTheHomePage) {
    ASSERT_TRUE(browser.listen());
    // The reply is stored under the exact text of the request, so it must match what the click
    // sends.
    browser.replies[HomepageAnfrage()] = QByteArray(4, '\1');
    const bool closed = showSupport([&](TSupport& support) {
        AllgemeineOptionen->WWWPfad->SetText("C:\\NETSCAPE\\NETSCAPE");
        clickInternet(support);
    });
    // A click that succeeds leaves the window open; showSupport then closes it with OK.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(browserWasStarted());
    EXPECT_TRUE(harness.boxes().empty());
    EXPECT_EQ(browser.topics, QStringList{"WWW_OpenURL"});
    // Spelled out here and not taken from HomepageAnfrage(), so that a change in the request's
    // format is noticed.
    EXPECT_EQ(browser.requests, QStringList{HomepageAdresse + ",,0xFFFFFFFF,0x3,,,"});
}

TEST_F(Support, APathWithoutBackslashIsReportedAndTheRequestGoesOutAllTheSame) {
    ASSERT_TRUE(browser.listen());
    // "C:NETSCAPE" names a drive but has no backslash and is reported like the empty path.
    for (const char* path : {"", "netscape", "C:NETSCAPE"}) {
        SCOPED_TRACE(path);
        // Server and harness go on recording over all rounds, so both are emptied for each path.
        browser.requests.clear();
        harness.clearBoxes();
        const bool closed = showSupport([&](TSupport& support) {
            harness.expectBox("OK");
            AllgemeineOptionen->WWWPfad->SetText(path);
            clickInternet(support);
        });
        // The faulty path also closes the window, unlike the successful click.
        EXPECT_TRUE(closed);
        EXPECT_EQ(harness.boxTexts(), std::vector<QString>{"Der Browserpfad ist fehlerhaft!"});
        EXPECT_EQ(browser.requests, QStringList{HomepageAnfrage()});
    }
}

TEST_F(Support, WithoutAnyBrowserTheClickEndsSilently) {
    const bool closed = showSupport([&](TSupport& support) {
        // The path has a backslash and so brings no message, but no program lies there and the
        // server does not listen. The click must end without a box and without a connection.
        AllgemeineOptionen->WWWPfad->SetText("C:\\NIRGENDS\\NETSCAPE");
        clickInternet(support);
    });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(harness.boxes().empty());
    EXPECT_FALSE(::Support->DdeClientConv1->Connected());
}

TEST_F(Support, ASecondClickReplacesTheConversation) {
    ASSERT_TRUE(browser.listen());
    showSupport([&](TSupport& support) {
        AllgemeineOptionen->WWWPfad->SetText("C:\\NETSCAPE\\NETSCAPE");
        clickInternet(support);
        clickInternet(support);
        EXPECT_TRUE(support.DdeClientConv1->Connected());
    });
    // Each click opens a conversation of its own and sends its own request, so both counts are 2,
    // while the client stays connected after the second.
    EXPECT_EQ(browser.topics.size(), 2);
    EXPECT_EQ(browser.requests.size(), 2);
}

// Without a settings file and a port the terminal reports both and is shown all the same.
TEST_F(Support, TheBbsButtonShowsTheMailboxTerminal) {
    // The link for com1 leads to a file that does not exist, so opening the port fails.
    QFile::link(root.path() + "/nirgends", root.path() + "/dosdevices/com1");
    showSupport([&](TSupport& support) {
        // Registered in the order of appearance: two boxes, then the terminal, which is closed at
        // once.
        harness.expectBox();
        harness.expectBox();
        harness.expectModal("BBSCaller", [](TForm& terminal) { terminal.Close(); });
        QTest::mouseClick(support.BBS->findChild<QWidget*>("BBSImage"), Qt::LeftButton, {},
                          {10, 10});
    });
    // Must stop the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(harness.boxes().size(), 2u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(harness.boxes()[1].kind, BoxRecord::Kind::Exception);
}

} // namespace
