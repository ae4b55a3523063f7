/*
 * Builds frames with the encoding functions and feeds the bytes to a FrameReader, so many checks
 * are round trips; known checksums and a literal header tie the encoding to the protocol. The
 * read() helper collects the reported events. Given a check, it also asks for a subpacket whenever
 * a header arrives, since the reader has to be told that data follow. Damage is done to finished
 * frames, whose checksums then no longer match.
 */
#include "platform/zmodem/Frames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zmodem;

namespace {

std::vector<FrameReader::Event> read(const QByteArray& bytes,
                                     std::optional<Check> subpacketAfterHeader = {}) {
    std::vector<FrameReader::Event> events;
    // The callback needs the very reader it is handed to, so it goes through a pointer that is set
    // after construction and before feed() produces the first event.
    FrameReader* self = nullptr;
    FrameReader reader([&](const FrameReader::Event& event) {
        events.push_back(event);
        // Asked for inside the event, because the subpacket's bytes follow in the same feed();
        // once that returns, they have already been read.
        if (event.kind == FrameReader::Event::Header && subpacketAfterHeader)
            self->expectSubpacket(*subpacketAfterHeader);
    });
    self = &reader;
    reader.feed(bytes);
    return events;
}

QByteArray everyByte() {
    QByteArray bytes;
    for (int c = 0; c < 256; ++c)
        bytes.append(char(c));
    return bytes;
}

} // namespace

TEST(ZmodemChecks, KnownValues) {
    // The standard check values of CRC-16/XMODEM and CRC-32 for these nine digits.
    EXPECT_EQ(crc16("123456789"), 0x31C3);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

TEST(ZmodemHeaders, HexHeaderIsTheOneEverySenderKnows) {
    // The start of a download: ZRQINIT, as sz sends it.
    EXPECT_EQ(hexHeader(Header::at(ZRQINIT, 0)), QByteArray("**\x18"
                                                            "B00000000000000\r\x8a\x11"));
    // This header lacks the XON byte, 0x11, that ends the one above.
    EXPECT_EQ(hexHeader(Header::at(ZFIN, 0)).right(2), QByteArray("\r\x8a"));
}

TEST(ZmodemHeaders, PositionIsLowByteFirst) {
    const Header header = Header::at(ZRPOS, 0x01020304);
    EXPECT_EQ(header.args, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
    EXPECT_EQ(header.position(), 0x01020304u);
}

TEST(ZmodemHeaders, EachKindReadsBack) {
    const Header header = Header::at(ZDATA, 0x18131190); // bytes that need escaping
    const QByteArray frames[] = {hexHeader(header), binaryHeader(header, Check::Crc16),
                                 binaryHeader(header, Check::Crc32)};
    for (const QByteArray& frame : frames) {
        // The noise in front makes the reader look for the start of the header.
        const auto events = read("noise" + frame);
        ASSERT_EQ(events.size(), 1u) << frame.toHex().constData();
        EXPECT_EQ(events[0].kind, FrameReader::Event::Header);
        EXPECT_EQ(events[0].header, header);
    }
}

TEST(ZmodemHeaders, DamagedHeaderIsReportedNotTaken) {
    QByteArray frame = binaryHeader(Header::at(ZDATA, 100), Check::Crc32);
    // Turns the low position byte from 100 into 101, while the checksum still belongs to 100.
    frame[4] = char(frame[4] ^ 0x01);
    const auto events = read(frame);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FrameReader::Event::BadHeader);
}

TEST(ZmodemSubpackets, EveryByteValueSurvivesEscapingWithBothChecks) {
    for (Check check : {Check::Crc16, Check::Crc32}) {
        const QByteArray data = everyByte() + everyByte();
        const QByteArray wire =
            binaryHeader(Header::at(ZDATA, 0), check) + dataSubpacket(data, ZCRCW, check);
        // XON and XOFF, plain and with the high bit set: software flow control on a serial line
        // may swallow them, so they have to travel escaped.
        for (char raw : {char(0x11), char(0x13), char(0x91), char(0x93)})
            EXPECT_EQ(wire.indexOf(raw), -1) << "flow control byte on the line";
        const auto events = read(wire, check);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].kind, FrameReader::Event::Subpacket);
        EXPECT_EQ(events[1].data, data);
        EXPECT_EQ(events[1].end, ZCRCW);
    }
}

TEST(ZmodemSubpackets, FlowControlOnTheLineIsIgnored) {
    QByteArray wire = binaryHeader(Header::at(ZDATA, 0), Check::Crc16) +
                      dataSubpacket("abc", ZCRCE, Check::Crc16);
    // Three bytes before the end is behind the data, in the packet's closing part; the reader has
    // to drop the two bytes even there.
    wire.insert(wire.size() - 3, "\x11\x13");
    const auto events = read(wire, Check::Crc16);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].data, QByteArray("abc"));
}

TEST(ZmodemSubpackets, DamagedDataIsReported) {
    QByteArray packet = dataSubpacket("hello world", ZCRCG, Check::Crc32);
    // Overwrites the second l of hello after the checksum was computed.
    packet[3] = 'X';
    const auto events =
        read(binaryHeader(Header::at(ZDATA, 0), Check::Crc32) + packet, Check::Crc32);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, FrameReader::Event::BadSubpacket);
}

TEST(ZmodemSubpackets, LongerThanTheLargestBlockIsReported) {
    const QByteArray data(FrameReader::maxSubpacket + 1, 'x');
    const auto events = read(binaryHeader(Header::at(ZDATA, 0), Check::Crc32) +
                                 dataSubpacket(data, ZCRCW, Check::Crc32),
                             Check::Crc32);
    // Just a lower bound, since the rest of the overlong packet may cause further events.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1].kind, FrameReader::Event::BadSubpacket);
}

TEST(ZmodemSession, FiveCansCancelFourDoNot) {
    // ZDLE is the same byte as CAN, 0x18. The x breaks the run at four; a fifth in a row is what
    // cancels.
    EXPECT_TRUE(read(QByteArray(4, ZDLE) + "x").empty());
    const auto events = read(QByteArray(5, ZDLE));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FrameReader::Event::Cancelled);
}

TEST(ZmodemSubpackets, LineEndOfAHexHeaderIsNotData) {
    // The header's line end comes after its checksum, when a subpacket is already awaited. Taken
    // as data, those bytes would stand before the zero byte and spoil the packet's check.
    const QByteArray wire =
        hexHeader(Header::at(ZSINIT, 0)) + dataSubpacket(QByteArray(1, '\0'), ZCRCW, Check::Crc16);
    const auto events = read(wire, Check::Crc16);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, FrameReader::Event::Subpacket);
    EXPECT_EQ(events[1].data, QByteArray(1, '\0'));
}
