#include "platform/zmodem/Frames.h"

namespace zmodem {

namespace {

constexpr char XOFF = 0x13;
constexpr char ZRUB0 = 'l';
constexpr char ZRUB1 = 'm';
constexpr qsizetype headerBytes = 5;

// Entry n is what eight shifts make of byte n, lowest bit first, so crc32 needs one lookup per
// byte.
std::array<std::uint32_t, 256> crc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

QByteArray headerBytesOf(const Header& header) {
    QByteArray bytes(1, char(header.type));
    for (std::uint8_t arg : header.args)
        bytes.append(char(arg));
    return bytes;
}

void appendBigEndian16(QByteArray& bytes, std::uint16_t value) {
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

void appendLittleEndian32(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

QByteArray checkOf(QByteArrayView bytes, Check check) {
    QByteArray value;
    // The byte orders differ: CRC-32 0x11223344 goes out as 44 33 22 11, CRC-16 0x1234 as 12 34.
    if (check == Check::Crc32)
        appendLittleEndian32(value, crc32(bytes));
    else
        appendBigEndian16(value, crc16(bytes));
    return value;
}

// The check of a subpacket covers its data and its end marker.
QByteArray subpacketCheck(QByteArrayView data, SubpacketEnd end, Check check) {
    const char marker = char(end);
    const QByteArrayView markerView(&marker, 1);
    QByteArray value;
    if (check == Check::Crc32)
        appendLittleEndian32(value, crc32(markerView, crc32(data)));
    else
        appendBigEndian16(value, crc16(markerView, crc16(data)));
    return value;
}

// Bytes that a subpacket cannot take as they come: ZDLE, and flow control, which is dropped.
constexpr std::array<bool, 256> specialInSubpacket = [] {
    std::array<bool, 256> special{};
    for (int c : {0x18, 0x11, 0x13, 0x91, 0x93})
        special[std::size_t(c)] = true;
    return special;
}();

bool mustEscape(char c, char previous) {
    switch (std::uint8_t(c)) {
    case 0x18: // ZDLE
    case 0x10:
    case 0x11:
    case 0x13:
    case 0x90:
    case 0x91:
    case 0x93:
        return true;
    case 0x0D:
    case 0x8D: // "@" CR is a command to some packet networks
        return (previous & 0x7F) == '@';
    default:
        return false;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool flowControl(char c) {
    return (c & 0x7F) == XON || (c & 0x7F) == XOFF;
}

FrameReader::Event eventOf(FrameReader::Event::Kind kind, Check check) {
    FrameReader::Event event;
    event.kind = kind;
    event.check = check;
    return event;
}

} // namespace

// Works highest bit first. Passing an earlier result as crc continues it, so a block may be
// checked in pieces.
std::uint16_t crc16(QByteArrayView bytes, std::uint16_t crc) {
    for (char c : bytes) {
        crc ^= std::uint16_t(std::uint8_t(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

std::uint32_t crc32(QByteArrayView bytes, std::uint32_t crc) {
    static const auto table = crc32Table();
    crc = ~crc;
    for (char c : bytes)
        crc = table[(crc ^ std::uint8_t(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

Header Header::at(std::uint8_t type, std::uint32_t position) {
    Header header{type, {}};
    for (int i = 0; i < 4; ++i)
        header.args[size_t(i)] = std::uint8_t((position >> (8 * i)) & 0xFF);
    return header;
}

std::uint32_t Header::position() const {
    std::uint32_t position = 0;
    // Starts at the highest byte: args 45 23 01 00 (hex) give 0x00012345.
    for (int i = 3; i >= 0; --i)
        position = (position << 8) | args[size_t(i)];
    return position;
}

QByteArray hexHeader(const Header& header) {
    const QByteArray bytes = headerBytesOf(header);
    // The literal is split because "\x18B" would be read as one longer hex escape.
    QByteArray frame{"**\x18"
                     "B"};
    frame.append((bytes + checkOf(bytes, Check::Crc16)).toHex());
    frame.append("\r\x8a");
    if (header.type != ZFIN && header.type != ZACK)
        frame.append(XON);
    return frame;
}

QByteArray binaryHeader(const Header& header, Check check) {
    const QByteArray bytes = headerBytesOf(header);
    QByteArray frame{"*\x18"};
    frame.append(check == Check::Crc32 ? ZBIN32 : ZBIN);
    return frame + escaped(bytes + checkOf(bytes, check));
}

QByteArray dataSubpacket(QByteArrayView data, SubpacketEnd end, Check check) {
    return escaped(data) + ZDLE + char(end) + escaped(subpacketCheck(data, end, check));
}

QByteArray escaped(QByteArrayView bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    char previous = 0;
    for (char c : bytes) {
        if (mustEscape(c, previous)) {
            out.append(ZDLE);
            // XON 0x11 goes out as 18 51, ZDLE itself as 18 58.
            out.append(char(c ^ 0x40));
        } else {
            out.append(c);
        }
        // Holds the unescaped byte, as the CR rule looks at the data.
        previous = c;
    }
    return out;
}

QByteArray abortSequence() {
    return QByteArray(8, ZDLE) + QByteArray(8, '\b');
}

void FrameReader::feed(QByteArrayView bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (state_ == State::Subpacket && !escape_ && lineEndAfterHex_ == 0) {
            const qsizetype taken = plainRun(bytes.sliced(at));
            if (taken > 0) {
                at += taken;
                continue;
            }
        }
        byte(bytes[at++]);
    }
}

// Data bytes that need no escape go into the subpacket in one piece.
qsizetype FrameReader::plainRun(QByteArrayView bytes) {
    const qsizetype room = std::min(bytes.size(), maxSubpacket - collected_.size());
    qsizetype run = 0;
    while (run < room && !specialInSubpacket[std::uint8_t(bytes[run])])
        ++run;
    if (run > 0) {
        cancels_ = 0;
        collected_.append(bytes.first(run));
    }
    return run;
}

void FrameReader::expectSubpacket(Check check) {
    state_ = State::Subpacket;
    check_ = check;
    escape_ = false;
    collected_.clear();
    collected_.reserve(maxSubpacket);
}

void FrameReader::reset() {
    state_ = State::Seek;
    escape_ = false;
    collected_.clear();
}

void FrameReader::byte(char c) {
    cancels_ = c == ZDLE ? cancels_ + 1 : 0;
    // Tested for equality, so a longer run of CANs reports once. The count comes before the state
    // switch and thus works in the middle of any frame.
    if (cancels_ == 5) {
        reset();
        report(eventOf(Event::Cancelled, check_));
        return;
    }
    if (lineEndAfterHex_ > 0) {
        --lineEndAfterHex_;
        // Ignoring the top bit lets the 0x8A that hexHeader sends count as LF. Another byte ends
        // the skipping and is handled normally.
        if ((c & 0x7F) == '\r' || (c & 0x7F) == '\n')
            return;
        lineEndAfterHex_ = 0;
    }
    switch (state_) {
    case State::Seek:
        if (c == ZPAD)
            state_ = State::Pad;
        break;
    case State::Pad:
        if (c == ZDLE)
            state_ = State::PadZdle;
        else if (c != ZPAD)
            state_ = State::Seek;
        break;
    case State::PadZdle:
        collected_.clear();
        escape_ = false;
        if (c == ZHEX) {
            state_ = State::HexHeader;
        } else if (c == ZBIN || c == ZBIN32) {
            check_ = c == ZBIN32 ? Check::Crc32 : Check::Crc16;
            state_ = State::BinaryHeader;
        } else {
            state_ = State::Seek;
        }
        break;
    case State::HexHeader:
        hexDigit(c);
        break;
    default:
        escapedByte(c);
    }
}

void FrameReader::escapedByte(char c) {
    // Senders escape these characters, so a bare one was put in by flow control and is no data.
    if (flowControl(c))
        return;
    if (!escape_) {
        if (c == ZDLE)
            escape_ = true;
        else
            plainByte(c);
        return;
    }
    if (c == ZDLE)
        return; // a run of CANs: counted in byte()
    escape_ = false;
    // End markers count only inside a subpacket; after ZDLE in a binary header, 'h' to 'k' reach
    // the failure branch.
    if (state_ == State::Subpacket && c >= char(ZCRCE) && c <= char(ZCRCW)) {
        end_ = SubpacketEnd(c);
        checkBytes_.clear();
        state_ = State::SubpacketCheck;
    } else if (c == ZRUB0) {
        plainByte(0x7F);
    } else if (c == ZRUB1) {
        plainByte(char(0xFF));
    } else if ((c & 0x60) == 0x40) {
        // Undoes the 0x40 flip for 0x40 to 0x5F and the same range with the top bit set: 0x58
        // gives 0x18.
        plainByte(char(c ^ 0x40));
    } else {
        fail(state_ == State::BinaryHeader ? Event::BadHeader : Event::BadSubpacket);
    }
}

void FrameReader::plainByte(char c) {
    switch (state_) {
    case State::BinaryHeader:
        collected_.append(c);
        // Complete after 5 + 2 = 7 bytes with CRC-16, or 5 + 4 = 9 with CRC-32.
        if (collected_.size() == headerBytes + checkSize(check_))
            finishHeader(QByteArrayView(collected_).first(headerBytes),
                         QByteArrayView(collected_).sliced(headerBytes));
        break;
    case State::Subpacket:
        // Exactly 8192 bytes are accepted; one more fails the subpacket, which bounds the buffer
        // when an end marker is lost.
        if (collected_.size() == maxSubpacket)
            fail(Event::BadSubpacket);
        else
            collected_.append(c);
        break;
    case State::SubpacketCheck:
        checkBytes_.append(c);
        if (checkBytes_.size() == checkSize(check_))
            finishSubpacket();
        break;
    default:
        break;
    }
}

void FrameReader::hexDigit(char c) {
    if (hexValue(c) < 0) {
        fail(Event::BadHeader);
        return;
    }
    collected_.append(c);
    if (collected_.size() < 2 * (headerBytes + 2))
        return;
    check_ = Check::Crc16;
    lineEndAfterHex_ = 2; // CR LF end a hex header and belong to no subpacket
    const QByteArray bytes = QByteArray::fromHex(collected_);
    finishHeader(QByteArrayView(bytes).first(headerBytes),
                 QByteArrayView(bytes).sliced(headerBytes));
}

void FrameReader::finishHeader(QByteArrayView bytes, QByteArrayView check) {
    // Set before reporting, because the listener may switch to Subpacket at once and a later Seek
    // would undo that.
    state_ = State::Seek;
    if (checkOf(bytes, check_) != check) {
        report(eventOf(Event::BadHeader, check_));
        return;
    }
    Event event = eventOf(Event::Header, check_);
    event.header.type = std::uint8_t(bytes[0]);
    for (int i = 0; i < 4; ++i)
        event.header.args[size_t(i)] = std::uint8_t(bytes[i + 1]);
    report(event);
}

void FrameReader::finishSubpacket() {
    state_ = State::Seek;
    if (subpacketCheck(collected_, end_, check_) != checkBytes_) {
        report(eventOf(Event::BadSubpacket, check_));
        return;
    }
    Event event = eventOf(Event::Subpacket, check_);
    event.data = std::move(collected_);
    event.end = end_;
    collected_.clear();
    report(event);
}

void FrameReader::fail(Event::Kind kind) {
    const Event event = eventOf(kind, check_);
    // Comes before the report for the same reason as in finishHeader: a state the listener chooses
    // must survive.
    reset();
    report(event);
}

void FrameReader::report(Event event) {
    listener_(event);
}

} // namespace zmodem
