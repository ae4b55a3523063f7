/*
 * Drives the receiver without any line: frames built by the helpers go in through receive, and
 * what it sends back is collected by a callback and parsed into headers to compare. The fixture's
 * receiver works in a temporary folder, where the tests then look at the stored files. They cover
 * whole sessions, damaged or misplaced data, timeouts, cancels, files already present and names
 * that carry paths. answers() empties the collected bytes, so a test calls it to drop the replies
 * to earlier steps before checking the next one.
 */
#include "platform/zmodem/Receiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace zmodem;

namespace {

// The name ends with a NUL and the size appears twice: A.TXT with 3 bytes gives "A.TXT", NUL, "3
// 14605736543 100755 0 1 3", NUL.
QByteArray fileInfo(const QByteArray& name, std::int64_t size) {
    return name + '\0' + QByteArray::number(size) + " 14605736543 100755 0 1 " +
           QByteArray::number(size) + '\0';
}

// The i / 256 term makes successive blocks of 256 bytes differ: byte 0 is 0, byte 256 is (1792 +
// 1) & 0xFF = 1. A block stored at the wrong place therefore shows up in the comparison.
QByteArray sampleData(int size) {
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char((i * 7 + i / 256) & 0xFF));
    return data;
}

// A receiver with a download folder of its own; what it sends is read back as headers.
class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Built on the first call, after SetUp has checked the folder; later calls return the same
    // receiver with its state.
    Receiver& receiver() {
        if (!receiver_) {
            receiver_.emplace(folder.path(), Receiver::Events{
                                                 .send = [this](const QByteArray& b) { sent += b; },
                                                 .progress = {},
                                                 .finished = [this](Outcome o) { outcome = o; },
                                             });
        }
        return *receiver_;
    }

    // The headers sent since the last call.
    std::vector<Header> answers() {
        std::vector<Header> headers;
        // The reader is new on each call, so the collected bytes must hold whole headers; one
        // split over two calls would not be put together.
        FrameReader reader([&](const FrameReader::Event& event) {
            if (event.kind == FrameReader::Event::Header)
                headers.push_back(event.header);
        });
        reader.feed(sent);
        sent.clear();
        return headers;
    }

    void send(const QByteArray& bytes) { receiver().receive(bytes); }
    void sendFile(const QByteArray& name, std::int64_t size) {
        send(binaryHeader(Header::at(ZFILE, 0), Check::Crc32) +
             dataSubpacket(fileInfo(name, size), ZCRCW, Check::Crc32));
    }
    // The default end, ZCRCE, closes the frame without asking for an answer, so a test can send
    // ZEOF right after it.
    void sendData(std::uint32_t position, const QByteArray& data, SubpacketEnd end = ZCRCE) {
        send(binaryHeader(Header::at(ZDATA, position), Check::Crc32) +
             dataSubpacket(data, end, Check::Crc32));
    }
    QByteArray stored(const QString& name) const {
        QFile file(folder.filePath(name));
        // The marker tells a file that cannot be opened from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    QByteArray sent;
    std::optional<Outcome> outcome;

private:
    // Declared last and so destroyed first, while the folder and the members its callbacks write
    // to still exist.
    std::optional<Receiver> receiver_;
};

// The receiver's invitation to send. The tests expect it at the start, after ZRQINIT, after a
// finished file, and on a timeout while no file is on offer.
const Header ready = [] {
    Header header;
    header.type = ZRINIT;
    header.args[3] = CANFDX | CANOVIO | CANFC32;
    return header;
}();

} // namespace

TEST_F(ReceiverTest, WholeSessionStoresTheFileAndAnswersEachStep) {
    const QByteArray data = sampleData(3000);
    receiver().start();
    EXPECT_EQ(answers(), std::vector<Header>{ready});
    send(hexHeader(Header::at(ZRQINIT, 0)));
    EXPECT_EQ(answers(), std::vector<Header>{ready});

    sendFile("TOOL.ZIP", data.size());
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZRPOS, 0)});

    // One frame with three kinds of subpacket end: ZCRCG goes on without an answer, ZCRCQ goes on
    // but asks for one, and ZCRCE closes the frame silently. The single answer is thus ZACK 2000,
    // for the first two blocks of 1000 bytes.
    send(binaryHeader(Header::at(ZDATA, 0), Check::Crc32) +
         dataSubpacket(data.first(1000), ZCRCG, Check::Crc32) +
         dataSubpacket(data.sliced(1000, 1000), ZCRCQ, Check::Crc32) +
         dataSubpacket(data.sliced(2000), ZCRCE, Check::Crc32));
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZACK, 2000)});

    send(hexHeader(Header::at(ZEOF, 3000)));
    EXPECT_EQ(answers(), std::vector<Header>{ready});
    send(hexHeader(Header::at(ZFIN, 0)));
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZFIN, 0)});

    EXPECT_EQ(outcome, Outcome::Received);
    EXPECT_EQ(stored("TOOL.ZIP"), data);
    EXPECT_EQ(QFileInfo(folder.filePath("TOOL.ZIP")).permissions() &
                  (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
              0)
        << "a downloaded file is data";
    EXPECT_EQ(receiver().progress().filesDone, 1);
}

TEST_F(ReceiverTest, SixteenBitChecksAreAcceptedToo) {
    receiver().start();
    // The kind of header tells the reader which check the data after it carries, so both are built
    // with Crc16.
    send(binaryHeader(Header::at(ZFILE, 0), Check::Crc16) +
         dataSubpacket(fileInfo("A.TXT", 3), ZCRCW, Check::Crc16));
    send(binaryHeader(Header::at(ZDATA, 0), Check::Crc16) +
         dataSubpacket("abc", ZCRCW, Check::Crc16));
    send(hexHeader(Header::at(ZEOF, 3)));
    EXPECT_EQ(stored("A.TXT"), QByteArray("abc"));
}

TEST_F(ReceiverTest, DamagedDataIsAskedForAgainFromTheLastGoodByte) {
    receiver().start();
    sendFile("A.BIN", 8);
    answers();
    // The check is computed over "5678" before the first byte is changed, so it no longer matches.
    // The four good bytes before it are kept, and the receiver asks for position 4 instead of
    // starting over.
    QByteArray damaged = dataSubpacket("5678", ZCRCE, Check::Crc32);
    damaged[0] = 'X';
    send(binaryHeader(Header::at(ZDATA, 0), Check::Crc32) +
         dataSubpacket("1234", ZCRCG, Check::Crc32) + damaged);
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZRPOS, 4)});
    EXPECT_EQ(receiver().progress().errors, 1);

    sendData(4, "5678");
    send(hexHeader(Header::at(ZEOF, 8)));
    EXPECT_EQ(stored("A.BIN"), QByteArray("12345678"));
}

TEST_F(ReceiverTest, DataOrEndAtAnotherPositionIsNotTaken) {
    receiver().start();
    sendFile("A.BIN", 8);
    answers();
    // Nothing is stored yet, so data for position 2 would leave a gap: it is dropped and position
    // 0 asked for. The end at 8 does not match either and gets no answer; once all 8 bytes are
    // there, the same end is accepted.
    sendData(2, "xxxx");
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZRPOS, 0)});
    send(hexHeader(Header::at(ZEOF, 8)));
    EXPECT_TRUE(answers().empty()) << "an early end is ignored";
    sendData(0, "12345678");
    send(hexHeader(Header::at(ZEOF, 8)));
    EXPECT_EQ(answers(), std::vector<Header>{ready});
    EXPECT_EQ(stored("A.BIN"), QByteArray("12345678"));
}

TEST_F(ReceiverTest, TimeOutAsksAgainForWhatIsAwaited) {
    receiver().start();
    answers();
    // The repeated request follows the state: the invitation before any offer, and ZRPOS 4 once 4
    // of the 8 bytes are stored.
    receiver().timeout();
    EXPECT_EQ(answers(), std::vector<Header>{ready});
    sendFile("A.BIN", 8);
    sendData(0, "1234", ZCRCW);
    answers();
    receiver().timeout();
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZRPOS, 4)});
}

TEST_F(ReceiverTest, SessionInfoIsAcknowledged) {
    receiver().start();
    answers();
    // Header and subpacket together draw one ZACK, at position 0.
    send(binaryHeader(Header::at(ZSINIT, 0), Check::Crc32) +
         dataSubpacket(QByteArray(1, '\0'), ZCRCW, Check::Crc32));
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZACK, 0)});
}

// Files already in the folder: only the part of an interrupted download whose bytes are the
// start of the offered file is continued; everything else stays as it is.
TEST_F(ReceiverTest, ExistingFilesStayUnlessTheyAreTheStartOfThisDownload) {
    const QByteArray offered = "new version of the tool";
    // existing and contents describe the file laid down beforehand, result the file that must hold
    // the offer afterwards. continued means the part is used up by the download instead of staying
    // beside it.
    struct Case {
        const char* what;
        QString existing;
        QByteArray contents;
        bool continued;
        QString result;
    };
    // A part that stays also keeps its name occupied: the download goes to TOOL_1.ZIP although no
    // TOOL.ZIP exists.
    const std::vector<Case> cases = {
        {"part whose bytes are the start", "TOOL.ZIP.TEIL", offered.left(7), true, "TOOL.ZIP"},
        {"part in another letter case", "tool.zip.teil", offered.left(3), true, "TOOL.ZIP"},
        {"part with other bytes", "TOOL.ZIP.TEIL", "old ver", false, "TOOL_1.ZIP"},
        {"part as long as the offer", "TOOL.ZIP.TEIL", offered, false, "TOOL_1.ZIP"},
        {"shorter file of the name", "TOOL.ZIP", offered.left(7), false, "TOOL_1.ZIP"},
        {"shorter file with other bytes", "TOOL.ZIP", "older", false, "TOOL_1.ZIP"},
        {"longer file of the name", "TOOL.ZIP", offered + "and more", false, "TOOL_1.ZIP"},
        {"file in another letter case", "tool.zip", "older", false, "TOOL_1.ZIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseFolder;
        // Hides the fixture's receiver() but fills the same sent, so answers() reads this one's
        // replies.
        Receiver receiver(
            caseFolder.path(),
            {.send = [this](const QByteArray& b) { sent += b; }, .progress = {}, .finished = {}});
        // The file closes when the lambda returns, so its bytes are written before the receiver
        // looks at the folder.
        const auto store = [&](const QString& name, const QByteArray& bytes) {
            QFile file(caseFolder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        store(c.existing, c.contents);
        receiver.start();
        answers();
        receiver.receive(binaryHeader(Header::at(ZFILE, 0), Check::Crc32) +
                         dataSubpacket(fileInfo("tool.zip", offered.size()), ZCRCW, Check::Crc32));
        std::uint32_t from = 0;
        // Only a part shorter than the 23 bytes on offer leads to a check: one of 7 bytes asks for
        // ZCRC 7, while one of 23 has nothing left to continue.
        if (c.contents.size() < offered.size() &&
            c.existing.endsWith("teil", Qt::CaseInsensitive)) {
            // Asked for the check of the part's length; the sender's answer decides.
            EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZCRC, c.contents.size())});
            // The sender's side of the check: the CRC of the offer's first bytes. For 7 bytes that
            // is "new ver", which matches the first part but not "old ver".
            receiver.receive(binaryHeader(Header::at(ZCRC, crc32(offered.left(c.contents.size()))),
                                          Check::Crc32));
            from = c.continued ? std::uint32_t(c.contents.size()) : 0;
        }
        EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZRPOS, from)});
        // Data starts at the agreed position, yet the end names the whole size: with 7 bytes kept,
        // 16 more are sent and ZEOF still says 23.
        receiver.receive(binaryHeader(Header::at(ZDATA, from), Check::Crc32) +
                         dataSubpacket(offered.mid(from), ZCRCE, Check::Crc32) +
                         hexHeader(Header::at(ZEOF, offered.size())));
        QFile result(caseFolder.filePath(c.result));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), offered);
        QFile before(caseFolder.filePath(c.existing));
        EXPECT_EQ(before.open(QIODevice::ReadOnly) ? before.readAll() : "<gone>",
                  c.continued ? QByteArray("<gone>") : c.contents);
        // A continued part turns into the finished file, which leaves one file; otherwise the old
        // file and the new one stand side by side.
        EXPECT_EQ(QDir(caseFolder.path()).entryList(QDir::Files).size(), c.continued ? 1 : 2);
    }
}

// An interrupted download leaves its part under a name of its own, never the file's name.
TEST_F(ReceiverTest, AnInterruptedDownloadLeavesOnlyItsPart) {
    receiver().start();
    sendFile("big.zip", 8);
    // Four of eight bytes, with an end that keeps the frame open, so the cancel falls in the
    // middle of the data.
    sendData(0, "1234", ZCRCG);
    receiver().cancel();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"BIG.ZIP.TEIL"});
    EXPECT_EQ(stored("BIG.ZIP.TEIL"), QByteArray("1234"));
}

// A sender that does not answer the check: the part stays and the download starts afresh.
TEST_F(ReceiverTest, APartThatCannotBeCheckedStays) {
    QFile part(folder.filePath("BIG.ZIP.TEIL"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("1234");
    // The object lives until the test ends, so it is closed by hand to get its 4 bytes into the
    // file before the receiver reads it.
    part.close();
    receiver().start();
    answers();
    sendFile("BIG.ZIP", 8);
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZCRC, 4)});
    // The timeout stands in for the missing CRC: the receiver gives up on the part and asks for
    // the file from 0.
    receiver().timeout();
    EXPECT_EQ(answers(), std::vector<Header>{Header::at(ZRPOS, 0)});
    sendData(0, "abcdefgh");
    send(hexHeader(Header::at(ZEOF, 8)));
    EXPECT_EQ(stored("BIG.ZIP.TEIL"), QByteArray("1234"));
    EXPECT_EQ(stored("BIG_1.ZIP"), QByteArray("abcdefgh"));
}

TEST_F(ReceiverTest, NamesWithPathsLandInTheDownloadFolder) {
    QTemporaryDir outside;
    const QString target = outside.filePath("victim");
    // The target does not exist, so writing through the link would create it. The link still
    // occupies the name, even in lower case, hence VICTIM_1 below.
    QFile::link(target, folder.filePath("victim"));
    struct Case {
        QByteArray sent;
        QString stored;
    } cases[] = {{"../../escape.txt", "ESCAPE.TXT"},
                 {"/etc/passwd", "PASSWD"},
                 {"C:\\DOS\\..\\AUTOEXEC.BAT", "AUTOEXEC.BAT"},
                 {"victim", "VICTIM_1"}};
    receiver().start();
    // All four files travel in one session; each ZEOF must leave the receiver ready for the next
    // offer.
    for (const Case& c : cases) {
        sendFile(c.sent, 2);
        sendData(0, "ok");
        send(hexHeader(Header::at(ZEOF, 2)));
        EXPECT_EQ(stored(c.stored), QByteArray("ok")) << c.sent.constData();
    }
    EXPECT_FALSE(QFile::exists(target)) << "a symbolic link in the folder is not followed";
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).absoluteFilePath("../escape.txt")));
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).absoluteFilePath("../ESCAPE.TXT")));
}

// Everything up to the last slash or backslash goes, so "dir/" leaves nothing and becomes
// DOWNLOAD. Dots at either end are dropped, other characters become an underscore, and DOS device
// names such as CON get one in front. "x.teil" turns into X_TEIL, so a sent name cannot pass for
// the part of an interrupted download.
TEST(SafeFileName, KeepsOnlyHarmlessCharactersInUpperCase) {
    struct Case {
        QByteArray sent;
        QString safe;
    } cases[] = {{"readme.txt", "README.TXT"},
                 {"umbo.cfg", "UMBO.CFG"},
                 {"a b;c|d", "A_B_C_D"},
                 {".profile", "PROFILE"},
                 {"name.", "NAME"},
                 {"..", "DOWNLOAD"},
                 {"", "DOWNLOAD"},
                 {"dir/", "DOWNLOAD"},
                 {"\x1b[31mred", "__31MRED"},
                 {"\xe4rger.txt", "_RGER.TXT"},
                 {"con", "_CON"},
                 {"nul.txt", "_NUL.TXT"},
                 {"x.teil", "X_TEIL"},
                 {QByteArray(100, 'x'), QString(64, 'X')}};
    // Some of these names hold control bytes, so a failure prints them in hex.
    for (const Case& c : cases)
        EXPECT_EQ(safeFileName(c.sent), c.safe) << c.sent.toHex().constData();
}

TEST_F(ReceiverTest, CancelsEitherWay) {
    receiver().start();
    sendFile("A.BIN", 8);
    // Five ZDLE in a row are the peer's cancel, accepted here while a file is awaited.
    send(QByteArray(5, ZDLE));
    EXPECT_EQ(outcome, Outcome::CancelledByPeer);
    EXPECT_FALSE(receiver().running());

    // This callback assigns instead of appending, so sent ends up with the last message alone and
    // can be compared with the whole abort sequence.
    Receiver second(folder.path(), {.send = [this](const QByteArray& b) { sent = b; },
                                    .progress = {},
                                    .finished = [this](Outcome o) { outcome = o; }});
    second.start();
    second.cancel();
    EXPECT_EQ(outcome, Outcome::CancelledHere);
    EXPECT_EQ(sent, abortSequence());
}

TEST_F(ReceiverTest, AFolderThatCannotBeWrittenEndsTheSession) {
    // The folder is never created, so the failure appears when the offered file is to be opened,
    // not at the start. The abort comes after the invitation already sent, hence endsWith.
    Receiver nowhere(folder.filePath("missing"),
                     {.send = [this](const QByteArray& b) { sent += b; },
                      .progress = {},
                      .finished = [this](Outcome o) { outcome = o; }});
    nowhere.start();
    nowhere.receive(binaryHeader(Header::at(ZFILE, 0), Check::Crc32) +
                    dataSubpacket(fileInfo("A.BIN", 2), ZCRCW, Check::Crc32));
    EXPECT_EQ(outcome, Outcome::FileError);
    EXPECT_TRUE(sent.endsWith(abortSequence()));
}
