/*
 * Cuts the incoming bytes into frames and builds the centre's reply to each. receive collects a
 * frame in frame_, across calls if need be, and passes it to answer, which has judge decide. judge
 * checks the checksum, header, operation and data fields in that order and stops at the first
 * failure; result wraps the outcome with its length and checksum. Only receive changes state: the
 * others read views into frame_, which must stay unchanged until the reply is built.
 */
#include "tools/modemsim/UcpCentre.h"

#include "tools/modemsim/GermanText.h"

#include <algorithm>
#include <array>

namespace modemsim {
namespace {

constexpr char stx = 0x02;
constexpr char etx = 0x03;
// Longer than any frame of operation 51; what goes beyond is not a frame.
constexpr qsizetype maxFrameLength = 2048;

enum class FieldKind { Numeric, Hex, Reserved };

struct FieldRule {
    const char* name;
    FieldKind kind;
    qsizetype maxLength;
};

// The data fields of operation 51 in their order.
constexpr std::array<FieldRule, 33> submitFields = {{
    {"AdC", FieldKind::Numeric, 16},
    {"OAdC", FieldKind::Numeric, 16},
    {"AC", FieldKind::Numeric, 16},
    {"NRq", FieldKind::Numeric, 1},
    {"NAdC", FieldKind::Numeric, 16},
    {"NT", FieldKind::Numeric, 1},
    {"NPID", FieldKind::Numeric, 4},
    {"LRq", FieldKind::Numeric, 1},
    {"LRAd", FieldKind::Numeric, 16},
    {"LPID", FieldKind::Numeric, 4},
    {"DD", FieldKind::Numeric, 1},
    {"DDT", FieldKind::Numeric, 10},
    {"VP", FieldKind::Numeric, 10},
    {"RPID", FieldKind::Numeric, 4},
    {"SCTS", FieldKind::Numeric, 12},
    {"Dst", FieldKind::Numeric, 1},
    {"Rsn", FieldKind::Numeric, 3},
    {"DSCTS", FieldKind::Numeric, 12},
    {"MT", FieldKind::Numeric, 1},
    {"NB", FieldKind::Numeric, 4},
    {"AMsg", FieldKind::Hex, maxFrameLength},
    {"MMS", FieldKind::Numeric, 1},
    {"PR", FieldKind::Numeric, 1},
    {"DCs", FieldKind::Numeric, 1},
    {"MCLs", FieldKind::Numeric, 1},
    {"RPI", FieldKind::Numeric, 1},
    {"CPg", FieldKind::Reserved, 0},
    {"RPLy", FieldKind::Reserved, 0},
    {"OTOA", FieldKind::Numeric, 4},
    {"HPLMN", FieldKind::Numeric, 16},
    {"XSer", FieldKind::Hex, 400},
    {"RES4", FieldKind::Reserved, 0},
    {"RES5", FieldKind::Reserved, 0},
}};

// Positions in submitFields and in the split data fields alike, so a row added or moved in the
// table shifts them.
enum Field { AdC = 0, OAdC = 1, MT = 18, NB = 19, AMsg = 20 };

bool allOf(QByteArrayView text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isNumber(QByteArrayView text, qsizetype length) {
    return text.size() == length && allOf(text, isDigit);
}

// An empty value passes for every kind, as it has no character to fail the test; fieldError asks
// for the mandatory fields itself.
bool fitsRule(QByteArrayView value, const FieldRule& rule) {
    if (value.size() > rule.maxLength)
        return false;
    switch (rule.kind) {
    case FieldKind::Numeric:
        return allOf(value, isDigit);
    case FieldKind::Hex:
        return value.size() % 2 == 0 && allOf(value, isHexDigit);
    case FieldKind::Reserved:
        return value.isEmpty();
    }
    return false;
}

// The sum modulo 256. Without the cast, bytes from 0x80 up would count as negative where char is
// signed.
unsigned char byteSum(QByteArrayView text) {
    unsigned sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c);
    return static_cast<unsigned char>(sum);
}

QByteArray twoDigits(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

// The first failed check of the frame's data fields, in the order a centre makes them.
std::optional<int> fieldError(const QList<QByteArrayView>& fields) {
    if (fields.size() != qsizetype(submitFields.size()))
        return UcpCentre::SyntaxError;
    for (std::size_t i = 0; i < submitFields.size(); ++i) {
        // The table lets AMsg run to the frame limit, so a text that is too long passes here and
        // gets MessageTooLong below, not SyntaxError.
        if (!fitsRule(fields[i], submitFields[i]))
            return UcpCentre::SyntaxError;
    }
    if (fields[AdC].isEmpty() || fields[OAdC].isEmpty() || fields[MT].isEmpty())
        return UcpCentre::SyntaxError;
    if (fields[MT] != "3")
        return UcpCentre::MessageTypeNotSupported;
    if (!fields[NB].isEmpty())
        return UcpCentre::SyntaxError;
    // Two hex digits make one character: 320 digits are 160 characters and pass, 322 are 161 and
    // fail.
    if (fields[AMsg].size() / 2 > UcpCentre::maxTextLength)
        return UcpCentre::MessageTooLong;
    return std::nullopt;
}

// Keeps empty parts, so that fields hold their positions: "a//b" gives "a", "" and "b". The parts
// point into text and are valid only as long as it is.
QList<QByteArrayView> split(QByteArrayView text, char separator) {
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

UcpCentre::UcpCentre(CentreOptions options, TimeSource now)
    : options_(std::move(options)), now_(std::move(now)) {}

std::vector<Reaction> UcpCentre::receive(QByteArrayView data) {
    std::vector<Reaction> reactions;
    for (const char c : data) {
        // An STX inside a frame starts over, so a frame that lost its ETX does not spoil the next
        // one.
        if (c == stx) {
            frame_.clear();
            inFrame_ = true;
        } else if (inFrame_ && c == etx) {
            inFrame_ = false;
            if (auto reaction = answer(frame_))
                reactions.push_back(std::move(*reaction));
        } else if (inFrame_) {
            frame_.append(c);
            // Past the limit the frame is dropped unanswered, and everything up to the next STX is
            // skipped.
            inFrame_ = frame_.size() <= maxFrameLength;
        }
    }
    return reactions;
}

// content: the frame between STX and ETX. An answer to a frame of the lost transaction
// number is judged like any other and then lost on the line.
std::optional<Reaction> UcpCentre::answer(QByteArrayView content) const {
    auto reaction = judge(content);
    // The answer starts with STX, so mid(1, 3) is the transaction number and its slash: "07/" for
    // a lostTrn of 7. A negative lostTrn loses nothing.
    if (reaction && options_.lostTrn >= 0)
        reaction->lost = reaction->answer.mid(1, 3) == twoDigits(options_.lostTrn) + "/";
    return reaction;
}

// content: the frame between STX and ETX.
std::optional<Reaction> UcpCentre::judge(QByteArrayView content) const {
    const QList<QByteArrayView> parts = split(content, '/');
    // A negative result needs a number and an operation even when the frame has no readable ones;
    // "00" and "51" fill in.
    const QByteArrayView trn = parts.size() > 1 && isNumber(parts[0], 2) ? parts[0] : "00";
    const QByteArrayView ot = parts.size() > 4 && isNumber(parts[3], 2) ? parts[3] : "51";
    const auto negative = [&](int error) {
        return Reaction{result(trn, ot, "N/" + twoDigits(error) + "//"), {}, false};
    };

    const qsizetype checksumAt = content.lastIndexOf('/') + 1;
    const QByteArrayView checksum = content.sliced(checksumAt);
    if (parts.size() < 5 || checksum.size() != 2 || !allOf(checksum, isHexDigit))
        return negative(SyntaxError);
    // The sum runs up to and including the slash before the checksum. Comparing numbers accepts
    // hex digits in either case.
    if (checksum.toByteArray().toUInt(nullptr, 16) != byteSum(content.first(checksumAt))) {
        if (options_.silentOnBadChecksum)
            return std::nullopt;
        return negative(ChecksumError);
    }
    // The length counts everything between STX and ETX, separators and checksum included. At least
    // five parts are certain by now, so the indices hold.
    if (!isNumber(parts[0], 2) || !isNumber(parts[1], 5) ||
        parts[1].toByteArray().toInt() != content.size() || parts[2] != "O")
        return negative(SyntaxError);
    if (!isNumber(parts[3], 2))
        return negative(SyntaxError);
    if (parts[3] != "51")
        return negative(OperationNotSupported);

    // Drops the four header parts and the checksum: 38 parts leave the 33 data fields.
    const QList<QByteArrayView> fields = parts.sliced(4, parts.size() - 5);
    if (const auto error = fieldError(fields))
        return negative(*error);
    // Stands after the checks, so a malformed frame still gets its own error code.
    if (options_.refuse)
        return negative(options_.refusalCode);

    const QByteArray recipient = fields[AdC].toByteArray();
    const QByteArray stamp = now_().toString(u"ddMMyyhhmmss").toLatin1();
    return Reaction{result(trn, ot, "A//" + recipient + ":" + stamp + "/"),
                    Submission{QString::fromLatin1(recipient),
                               restoreGerman(QByteArray::fromHex(fields[AMsg].toByteArray()))},
                    false};
}

// outcome: "A/MVP/SM/" or "N/EC/SM/", the part of the result that says how it went.
QByteArray UcpCentre::result(QByteArrayView trn, QByteArrayView ot, QByteArrayView outcome) const {
    const QByteArray rest = "/R/" + ot.toByteArray() + "/" + outcome.toByteArray();
    // Number, slash, five length digits, rest and two checksum digits. For operation 51 and
    // outcome "N/01//" rest has 12 characters, so the length is 2 + 1 + 5 + 12 + 2 = 22, sent as
    // "00022".
    const qsizetype length = trn.size() + 1 + 5 + rest.size() + 2;
    // The letter case is settled before the sum is taken, because changing a letter's case changes
    // its byte.
    const QByteArray body = inLetterCase(
        trn.toByteArray() + "/" + QByteArray::number(length).rightJustified(5, '0') + rest,
        options_.letterCase);
    QByteArray checksum = QByteArray::number(byteSum(body), 16).rightJustified(2, '0');
    checksum = options_.letterCase == LetterCase::Lower ? checksum.toLower() : checksum.toUpper();
    return stx + body + checksum + etx;
}

} // namespace modemsim
