#include "tools/netscape-dde/UrlService.h"
#include "platform/dde/DdeChannel.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/win/Clock.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

TEST(UrlService, TheUrlIsTheItemsFirstArgument) {
    struct Case {
        const char* item;
        const char* url;
    };
    // Unquoted, the first comma ends the address. In quotes it runs to the closing quote, so the
    // comma in ?x=1,2 stays, and \" stands for a plain quote. An item without a comma is the
    // address as a whole.
    for (const Case& c : {
             Case{"http://www.umbo-mail.de/,,0xFFFFFFFF,0x3,,,", "http://www.umbo-mail.de/"},
             Case{"\"http://a.de/?x=1,2\",,0xFFFFFFFF,0x3", "http://a.de/?x=1,2"},
             Case{"\"http://a.de/\\\"q\\\"\"", "http://a.de/\"q\""},
             Case{"http://a.de/", "http://a.de/"},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(urlservice::urlOfItem(c.item), c.url);
    }
}

TEST(UrlService, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    for (const Case& c :
         {Case{"http://www.umbo-mail.de/", true}, Case{"HTTPS://a.de/x", true},
          Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false}, Case{"--help", false},
          Case{"javascript:alert(1)", false}, Case{"http://", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(urlservice::isWebAddress(c.url), c.web);
    }
}

// A refused request or a reply that is not exactly four bytes gives nullopt, so the comparison
// with 1u or 0u fails and nothing is read past the data.
std::optional<quint32> windowOf(const std::optional<QByteArray>& reply) {
    if (!reply || reply->size() != 4)
        return std::nullopt;
    return qFromLittleEndian<quint32>(reply->constData());
}

TEST(UrlService, ARequestOpensTheAddressAndRepliesTheWindow) {
    QStringList opened;
    dde::TDdeServer server(urlservice::service, urlservice::handlers([&](const QString& url) {
                               opened << url;
                               return true;
                           }));
    ASSERT_TRUE(server.Listen());
    dde::TDdeClientConv conv(nullptr, "conv");
    ASSERT_TRUE(conv.SetLink("Netscape", "WWW_OpenURL"));
    EXPECT_EQ(windowOf(conv.RequestData("http://www.umbo-mail.de/,,0xFFFFFFFF,0x3,,,")), 1u);
    // A refused address still gets an answer, window 0, and not a failed request; the list
    // compared next shows that the callback never saw it.
    EXPECT_EQ(windowOf(conv.RequestData("file:///bin/sh,,0xFFFFFFFF,0x3,,,")), 0u);
    EXPECT_EQ(opened, QStringList{"http://www.umbo-mail.de/"});
    EXPECT_FALSE(conv.SetLink("Netscape", "WWW_Activate"));
}

// The real stand-in, started by the client as the service application "netscape", hands the
// address to the desktop's opener; the test's opener writes down what it was given.
TEST(UrlService, TheStandInIsStartedAndOpensWithTheDesktopsOpener) {
    QTemporaryDir bin;
    const QString record = bin.filePath("opened");
    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + record.toLocal8Bit() + "\"\n");
    opener.close();
    // Without execute permission the search through PATH would pass this file over.
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    qputenv("UMBO_STANDINS", UMBO_BUILD_DIR "/sender/standins");

    dde::TDdeClientConv conv(nullptr, "DdeClientConv1");
    conv.SetServiceApplication("netscape");
    ASSERT_TRUE(conv.SetLink("Netscape", "WWW_OpenURL"));
    EXPECT_EQ(windowOf(conv.RequestData("http://www.umbo-mail.de/,,0xFFFFFFFF,0x3,,,")), 1u);
    // The shell creates the record before it writes the line: wait for the whole line.
    const auto recorded = [&] {
        QFile written(record);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorded().endsWith('\n'); }, 15000));
    // printf writes one line for each argument, so equality also shows that the opener ran once
    // and with a single argument.
    EXPECT_EQ(recorded(), "http://www.umbo-mail.de/\n");

    ASSERT_TRUE(conv.SetLink("Netscape", "WWW_Exit"));
    EXPECT_TRUE(conv.RequestData("").has_value());
    conv.CloseLink();
    EXPECT_TRUE(QTest::qWaitFor([] {
        QLocalSocket probe;
        probe.connectToServer(dde::socketPath("Netscape"));
        return probe.state() != QLocalSocket::ConnectedState;
    }));

    // The environment belongs to the whole test process, and the folder put into PATH goes away
    // with the test.
    qputenv("PATH", path);
    qunsetenv("UMBO_STANDINS");
}

} // namespace
