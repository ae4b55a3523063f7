/*
 * Checks DDE conversations between a client and a recording server over local sockets, then the
 * channel beneath them: where the sockets lie and how messages are framed. The conversation tests
 * start a server, link the client to it and compare both the client's results and what the server
 * noted. A manual clock lets time-outs pass without real waiting, and a temporary folder supplies
 * the programs that a link may start. The channel tests call the socket and framing functions
 * directly.
 */
#include "platform/dde/DdeChannel.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/win/Clock.h"
#include "tests/dde/RecordingServer.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

using dde::TDdeClientConv;

namespace {

class Dde : public ::testing::Test {
protected:
    void SetUp() override {
        win::Clock::install(std::make_unique<win::ManualClock>());
        // Service applications are looked up in this folder, so a test can provide a program of
        // its own.
        qputenv("UMBO_STANDINS", standIns.path().toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("UMBO_STANDINS");
        // The clock and the environment belong to the whole process, so both are put back for the
        // tests that follow.
        win::Clock::install(std::make_unique<win::RealClock>());
    }

    // A stand-in that only notes that it was started.
    QString writeStandIn(const QString& name) const {
        const QString path = standIns.filePath(name);
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        // The script creates a file named after itself with .started added, which a test can look
        // for.
        script.write("#!/bin/sh\ntouch \"$0.started\"\n");
        // Closed before the permissions change, because a file still open for writing cannot be
        // executed on Linux.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir standIns;
    TDdeClientConv conv{nullptr, "DdeClientConv1"};
};

TEST_F(Dde, ServiceAndTopicCompareWithoutCase) {
    RecordingServer server("Netscape", "WWW_OpenURL");
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(conv.SetLink("NETSCAPE", "www_openurl"));
    EXPECT_TRUE(conv.Connected());
    // Ignoring case affects the comparison alone: the client keeps the service name as it was
    // given, and the server receives the topic as the client wrote it.
    EXPECT_EQ(conv.DdeService(), "NETSCAPE");
    EXPECT_EQ(server.topics, QStringList{"www_openurl"});
}

TEST_F(Dde, AnUnknownTopicIsRefused) {
    RecordingServer server("Netscape", "WWW_OpenURL");
    ASSERT_TRUE(server.listen());
    EXPECT_FALSE(conv.SetLink("Netscape", "WWW_Activate"));
    EXPECT_FALSE(conv.Connected());
    // Without a conversation a request yields no value instead of raising an exception.
    EXPECT_FALSE(conv.RequestData("x").has_value());
}

TEST_F(Dde, TransactionsReachTheServerAndCarryTheirReplies) {
    RecordingServer server("Progman", "PROGMAN");
    server.replies["Groups"] = "Zubehör\r\n";
    ASSERT_TRUE(server.listen());
    ASSERT_TRUE(conv.SetLink("progman", "progman"));
    EXPECT_EQ(conv.RequestData("Groups"), std::optional<QByteArray>("Zubehör\r\n"));
    // A refused request gives no value, which differs from an empty reply, and does not end the
    // conversation.
    EXPECT_EQ(conv.RequestData("Unbekannt"), std::nullopt);
    EXPECT_TRUE(conv.PokeData("Feld", "Wert"));
    EXPECT_TRUE(conv.ExecuteMacro("[CreateGroup(Umbo-Mail)]"));
    // The empty macro still reaches the server, as its list of commands shows below; the false
    // result is the server's refusal.
    EXPECT_FALSE(conv.ExecuteMacro(""));
    EXPECT_EQ(server.requests, (QStringList{"Groups", "Unbekannt"}));
    EXPECT_EQ(server.pokes, QStringList{"Feld=Wert"});
    EXPECT_EQ(server.commands, (QStringList{"[CreateGroup(Umbo-Mail)]", ""}));
    EXPECT_TRUE(conv.Connected());
}

TEST_F(Dde, SetLinkReplacesTheConversationAndManualModeWaitsForOpenLink) {
    RecordingServer server("Netscape", "WWW_OpenURL");
    ASSERT_TRUE(server.listen());
    ASSERT_TRUE(conv.SetLink("Netscape", "WWW_OpenURL"));
    conv.SetConnectMode(dde::TDataMode::ddeManual);
    // In manual mode SetLink drops the existing conversation and stores the new names, but it does
    // not connect, hence false. OpenLink then uses those names.
    EXPECT_FALSE(conv.SetLink("Netscape", "WWW_OpenURL"));
    EXPECT_FALSE(conv.Connected());
    EXPECT_TRUE(conv.OpenLink());
    conv.CloseLink();
    EXPECT_FALSE(conv.Connected());
    // Two topics, from the first SetLink and from OpenLink: the one in manual mode never got as
    // far as the server.
    EXPECT_EQ(server.topics.size(), 2);
}

TEST_F(Dde, ASilentServerTimesOutAndEndsTheConversation) {
    QLocalServer silent;
    // A socket file left by an earlier run would make listen() fail.
    QLocalServer::removeServer(dde::socketPath("Stumm"));
    ASSERT_TRUE(silent.listen(dde::socketPath("Stumm")));
    // Holding the accepted sockets keeps the connection open, so the client meets silence and not
    // a closed line. The list is declared after the server and so is destroyed first, before the
    // server could delete the sockets as its children.
    std::vector<std::unique_ptr<QLocalSocket>> held;
    QObject::connect(&silent, &QLocalServer::newConnection,
                     [&] { held.emplace_back(silent.nextPendingConnection()); });
    EXPECT_FALSE(conv.SetLink("Stumm", "Topic"));
    EXPECT_FALSE(conv.Connected());
}

TEST_F(Dde, WithoutAServerTheServiceApplicationIsStartedAndTriedOnceMore) {
    const QString standIn = writeStandIn("netscape");
    conv.SetServiceApplication("netscape");
    EXPECT_FALSE(conv.SetLink("Netscape", "WWW_OpenURL"));
    // The program runs in a process of its own and may not have written its mark yet when SetLink
    // returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(standIn + ".started"); }));
}

TEST_F(Dde, ServiceApplicationsThatCannotStartFailTheLink) {
    // No program at all, one that is not found and a DOS path that leads nowhere: each must simply
    // give false.
    for (const char* program : {"", "umbo-no-such-program", "C:\\NIRGENDS\\NETSCAPE"}) {
        SCOPED_TRACE(program);
        conv.SetServiceApplication(program);
        EXPECT_FALSE(conv.SetLink("Netscape", "WWW_OpenURL"));
    }
}

TEST_F(Dde, AServiceHasOneServer) {
    RecordingServer first("Netscape");
    RecordingServer second("NETSCAPE");
    EXPECT_TRUE(first.listen());
    // The two names differ in case alone, so they lead to the same socket, which the first server
    // already holds.
    EXPECT_FALSE(second.listen());
}

TEST_F(Dde, AStaleSocketIsTakenOver) {
    {
        // This server opens and closes the socket in the normal way before the leftover is made.
        RecordingServer gone("Netscape");
        ASSERT_TRUE(gone.listen());
    }
    // Opening for writing leaves a plain file at the socket's path with nobody listening behind
    // it. The next server must replace it and not take the name for occupied.
    QFile(dde::socketPath("Netscape")).open(QIODevice::WriteOnly);
    RecordingServer server("Netscape");
    EXPECT_TRUE(server.listen());
}

TEST(DdeChannel, TheFolderIsPrivateAndNamesCannotLeaveIt) {
    const QString folder = dde::serviceFolder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Access for the owner and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const char* service : {"..", "a/b", "Netscape", "x y"}) {
        SCOPED_TRACE(service);
        // Even .. and a name with a slash must give a path directly inside the folder, so a
        // service name can neither climb out of it nor name a subfolder.
        EXPECT_EQ(QFileInfo(dde::socketPath(service)).absolutePath(), folder);
    }
    EXPECT_EQ(dde::socketPath("netscape"), dde::socketPath("NetScape"));
    // An empty name gives no path at all, which callers must be ready for.
    EXPECT_TRUE(dde::socketPath("").isEmpty());
}

TEST(DdeChannel, AFolderOthersMayEnterIsNotUsed) {
    const QString folder = dde::serviceFolder();
    // The extra right to enter for others turns mode 0700 into 0701. That is enough for the folder
    // to be refused, and with no folder a server cannot listen.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ExeOther));
    EXPECT_TRUE(dde::serviceFolder().isEmpty());
    RecordingServer server("Netscape");
    EXPECT_FALSE(server.listen());
    // The folder is shared with the other tests, so it gets its private mode back.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DdeChannel, FramesRoundTripAndArriveInPieces) {
    // The data contains a NUL byte and the text has umlauts, so a framing that relied on
    // terminators or on ASCII would lose something.
    const dde::Message sent{dde::MessageKind::Poke, "Größe", QByteArray("\0\1", 2)};
    QByteArray wire = dde::frame(sent) + dde::frame({dde::MessageKind::Nack, {}, {}});
    QByteArray buffer;
    std::vector<dde::Message> taken;
    for (char byte : wire) {
        buffer += byte;
        // takeFrame gives nothing while a frame is incomplete, and otherwise removes it from the
        // buffer. The loop thus ends once no complete frame is left, and the second frame starts
        // cleanly.
        while (auto message = dde::takeFrame(buffer))
            taken.push_back(*message);
    }
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].kind, dde::MessageKind::Poke);
    EXPECT_EQ(taken[0].text, "Größe");
    EXPECT_EQ(taken[0].data, sent.data);
    EXPECT_EQ(taken[1].kind, dde::MessageKind::Nack);
}

TEST(DdeChannel, MalformedFramesHaveNoKnownKind) {
    for (QByteArray wire : {QByteArray::fromHex("7fffffff00"), QByteArray::fromHex("0000000163")}) {
        SCOPED_TRACE(wire.toHex().toStdString());
        const auto message = dde::takeFrame(wire);
        // Malformed input must yield a message of kind 0 and not the empty result, which would
        // mean that more bytes are awaited; the receiver could then wait without end.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(int(message->kind), 0);
    }
}

} // namespace
