/*
 * Plays the message centre's side of a TAP session. receive() gathers bytes in unit_ across calls
 * until a CR completes a line or a block, which onLine() or onBlock() turns into a Reaction or
 * into silence. A valid logon moves stage_ from LoggedOut to TakingBlocks, where blocks are
 * answered, and a log-off moves it to Ended, after which input is ignored.
 */
#include "tools/modemsim/TapCentre.h"

#include "platform/files/Cp1252.h"
#include "tools/modemsim/GermanText.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <utility>

namespace modemsim {
namespace {

constexpr char stx = 0x02;
constexpr char etx = 0x03;
constexpr char eot = 0x04;
constexpr char ack = 0x06;
constexpr char cr = 0x0D;
constexpr char nak = 0x15;
constexpr char esc = 0x1B;
constexpr char rs = 0x1E;

// Longer than any block or line a caller sends; what goes beyond is noise.
constexpr qsizetype maxUnitLength = 4 * TapCentre::maxBlockLength;

// Starting from a QByteArray makes each + append a character; the bare char values would be added
// as numbers.
const QByteArray accepted = QByteArray() + cr + ack + cr;
const QByteArray repeat = QByteArray() + cr + nak + cr;
const QByteArray abandoned = QByteArray() + cr + rs + cr;

bool isLogOff(QByteArrayView line) {
    return line == QByteArrayView("\x04", 1) || line == QByteArrayView("\x1b\x04", 2);
}

// Three characters 0x30 to 0x3F: the lowest twelve bits of the sum of the 7-bit values.
QByteArray blockChecksum(QByteArrayView stxToEtx) {
    // STX, "1", CR, "A", CR, ETX add up to 145, which is 0x91, and give "091". A hex digit above 9
    // becomes one of ":" to "?".
    unsigned sum = 0;
    for (const char c : stxToEtx)
        sum += static_cast<unsigned char>(c) & 0x7F;
    const char digits[] = {char(0x30 + ((sum >> 8) & 0xF)), char(0x30 + ((sum >> 4) & 0xF)),
                           char(0x30 + (sum & 0xF))};
    return QByteArray(digits, sizeof digits);
}

bool isPagerId(QByteArrayView id) {
    return !id.isEmpty() && id.size() <= 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty password passes, so "PG1" alone logs on.
bool isPassword(QByteArrayView password) {
    return password.size() <= TapCentre::maxPasswordLength &&
           std::all_of(password.begin(), password.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

TapCentre::TapCentre(CentreOptions options) : options_(std::move(options)) {}

std::vector<Reaction> TapCentre::receive(QByteArrayView data) {
    std::vector<Reaction> reactions;
    for (const char received : data) {
        if (stage_ == Stage::Ended)
            break;
        // Drops the eighth bit, so a line with parity reads the same as one without.
        const char c = char(received & 0x7F);
        // A new STX discards what had gathered, so the rest of a broken block cannot spoil the
        // next one.
        if (c == stx) {
            unit_.clear();
            inBlock_ = true;
        }
        unit_.append(c);
        // The fields of a block end in CR too, so a CR closes a block only once its ETX has
        // arrived; a line ends at its first CR.
        if (c == cr && (!inBlock_ || unit_.contains(etx))) {
            const QByteArray unit = std::exchange(unit_, {});
            auto reaction =
                std::exchange(inBlock_, false) ? onBlock(unit) : onLine(unit.chopped(1));
            if (reaction)
                reactions.push_back(std::move(*reaction));
        } else if (unit_.size() > maxUnitLength) {
            // Going back to line mode lets the next CR or STX start afresh.
            unit_.clear();
            inBlock_ = false;
        }
    }
    return reactions;
}

std::optional<Reaction> TapCentre::onLine(QByteArrayView line) {
    if (isLogOff(line)) {
        stage_ = Stage::Ended;
        return Reaction{QByteArray() + esc + eot + cr, {}, true};
    }
    if (line.startsWith("\x1bPG"))
        return logOn(line.sliced(1));
    // An empty line asks for the "ID=" prompt, but only before logon.
    if (!line.isEmpty() || stage_ != Stage::LoggedOut)
        return std::nullopt;
    QByteArray greeting;
    // greeted_ is set at the first prompt, so later ones come without the banner.
    if (!std::exchange(greeted_, true) && !options_.banner.isEmpty())
        greeting = cp1252::encode(options_.banner) + "\r\n";
    return Reaction{cased(greeting + "ID="), {}, false};
}

// logon: "PG1" and the password, after the ESC.
Reaction TapCentre::logOn(QByteArrayView logon) {
    // sliced(3) is reached only after "PG1" has matched, so the line is long enough. A refusal
    // leaves stage_ alone, and the caller may try again.
    if (!logon.startsWith("PG1") || !isPassword(logon.sliced(3)))
        return Reaction{repeat, {}, false, false, options_.logonLateMs};
    stage_ = Stage::TakingBlocks;
    return Reaction{accepted + esc + cased("[p") + cr, {}, false, false, options_.logonLateMs};
}

// block: STX, the fields each closed by CR, ETX, the checksum, CR.
std::optional<Reaction> TapCentre::onBlock(QByteArrayView block) const {
    if (stage_ != Stage::TakingBlocks)
        return std::nullopt;
    // receive() passes on only blocks that start with STX and contain an ETX, so the index is at
    // least 1.
    const qsizetype etxAt = block.indexOf(etx);
    if (block.sliced(etxAt + 1).chopped(1) != blockChecksum(block.first(etxAt + 1))) {
        if (options_.silentOnBadChecksum)
            return std::nullopt;
        return Reaction{repeat, {}, false};
    }
    const QByteArrayView fields = block.sliced(1, etxAt - 1);
    // "123", CR, "text", CR splits into "123", "text" and an empty part; that empty third part
    // shows that the last field was closed.
    const QList<QByteArray> parts = fields.toByteArray().split(cr);
    const bool wellFormed = block.size() <= maxBlockLength && parts.size() == 3 &&
                            parts[2].isEmpty() && isPagerId(parts[0]);
    // The checksum was right, so sending the block again would not help: it is abandoned with RS,
    // not answered with NAK.
    if (!wellFormed || options_.refuse)
        return Reaction{abandoned, {}, false};
    return Reaction{accepted, Submission{QString::fromLatin1(parts[0]), restoreGerman(parts[1])},
                    false};
}

} // namespace modemsim
