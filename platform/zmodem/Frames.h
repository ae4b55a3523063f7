#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <functional>

// The Zmodem wire format: headers, data subpackets, ZDLE escaping and the two checks.
namespace zmodem {

constexpr char ZPAD = '*';
constexpr char ZDLE = 0x18; // also CAN: five in a row cancel the session
constexpr char ZBIN = 'A';
constexpr char ZHEX = 'B';
constexpr char ZBIN32 = 'C';
constexpr char XON = 0x11;

enum FrameType : std::uint8_t {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZNAK = 6,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
    ZFERR = 12,
    ZCRC = 13, // asks with a length for the CRC-32 of a file's first bytes, answers it
};

// How a data subpacket ends, and what the sender expects after it.
enum SubpacketEnd : std::uint8_t {
    ZCRCE = 'h', // frame ends, a header follows
    ZCRCG = 'i', // frame goes on
    ZCRCQ = 'j', // frame goes on, ZACK expected
    ZCRCW = 'k', // frame ends, ZACK expected
};

// ZRINIT capability flags (ZF0).
enum : std::uint8_t { CANFDX = 0x01, CANOVIO = 0x02, CANFC32 = 0x20 };

std::uint16_t crc16(QByteArrayView bytes, std::uint16_t crc = 0);
// `crc` is the check of the bytes before these, so a long file is checked piece by piece.
std::uint32_t crc32(QByteArrayView bytes, std::uint32_t crc = 0);

struct Header {
    std::uint8_t type = ZRQINIT;
    // ZP0..ZP3: a file position, lowest byte first; read backwards they are ZF0..ZF3.
    std::array<std::uint8_t, 4> args{};

    static Header at(std::uint8_t type, std::uint32_t position);
    std::uint32_t position() const;
    std::uint8_t flags0() const { return args[3]; }
    bool operator==(const Header&) const = default;
};

enum class Check { Crc16, Crc32 };

QByteArray hexHeader(const Header& header);
QByteArray binaryHeader(const Header& header, Check check);
// The data, its end marker and check, escaped.
QByteArray dataSubpacket(QByteArrayView data, SubpacketEnd end, Check check);
// ZDLE escaping of the control characters that flow control or modems eat.
QByteArray escaped(QByteArrayView bytes);
// Eight CANs and eight backspaces: the receiver gives up the session.
QByteArray abortSequence();

// Reads headers and data subpackets from the received bytes. After a header that carries
// data (ZFILE, ZSINIT, ZDATA) its reader asks for a subpacket with expectSubpacket(); until
// then everything but a header is skipped.
class FrameReader {
public:
    struct Event {
        enum Kind { Header, Subpacket, BadHeader, BadSubpacket, Cancelled };
        Kind kind = Header;
        zmodem::Header header;
        Check check = Check::Crc16; // of the header, and of the subpackets that follow it
        QByteArray data;
        SubpacketEnd end = ZCRCE;
    };
    using Listener = std::function<void(const Event&)>;

    static constexpr qsizetype maxSubpacket = 8192;

    explicit FrameReader(Listener listener) : listener_(std::move(listener)) {}
    void feed(QByteArrayView bytes);
    void expectSubpacket(Check check);
    // Forgets a partly read frame.
    void reset();

private:
    enum class State { Seek, Pad, PadZdle, HexHeader, BinaryHeader, Subpacket, SubpacketCheck };

    qsizetype plainRun(QByteArrayView bytes);
    void byte(char c);
    void escapedByte(char c);
    void plainByte(char c);
    void binaryValue(std::uint8_t value);
    void hexDigit(char c);
    void finishHeader(QByteArrayView bytes, QByteArrayView check);
    void finishSubpacket();
    void fail(Event::Kind kind);
    void report(Event event);
    static qsizetype checkSize(Check check) { return check == Check::Crc32 ? 4 : 2; }

    Listener listener_;
    State state_ = State::Seek;
    Check check_ = Check::Crc16;
    bool escape_ = false;
    int cancels_ = 0;
    int lineEndAfterHex_ = 0;
    QByteArray collected_;
    QByteArray checkBytes_;
    SubpacketEnd end_ = ZCRCE;
};

} // namespace zmodem
