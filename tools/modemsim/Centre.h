#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace modemsim {

enum class LetterCase { AsSent, Lower, Upper };

// How a simulated message centre misbehaves, the way some real ones do.
struct CentreOptions {
    int dropAnswers = 0;      // the first n answers of each call are lost on the line
    int muteAfter = -1;       // every answer after the first n of a call is lost (-1: none)
    std::uint32_t lateMs = 0; // every answer leaves this much later
    // TAP: the answer to each logon leaves this much later, in place of lateMs.
    std::optional<std::uint32_t> logonLateMs{};
    int lostTrn = -1; // UCP: the answers to frames of this transaction number are lost (-1: none)
    LetterCase letterCase = LetterCase::AsSent;
    bool refuse = false;              // every message is refused
    int refusalCode = 4;              // UCP error code of a refusal (04: operation not allowed)
    bool silentOnBadChecksum = false; // no answer at all to a frame with a wrong checksum
    QString banner{};                 // TAP: text the centre sends before its first "ID="
    QString files{};                  // mailbox: the folder whose files it offers for download
};

// A message the centre has taken for delivery.
struct Submission {
    QString recipient; // the address as the frame gave it
    QString text;      // readable, German characters restored
};

// What a centre does in response to what it has received.
struct Reaction {
    QByteArray answer;
    std::optional<Submission> accepted;
    bool hangUp = false;                   // the centre clears the line after its answer
    bool lost = false;                     // the answer is lost on the line (the centre did act)
    std::optional<std::uint32_t> lateMs{}; // this answer's delay, in place of the station's
};

// Sends to the caller unprompted: a station's greeting, a download in progress.
using Outlet = std::function<void(const QByteArray& bytes)>;

// A station's side of a call, free of any line: bytes in, reactions out.
class Centre {
public:
    virtual ~Centre() = default;
    virtual std::vector<Reaction> receive(QByteArrayView data) = 0;
    // The call has connected; a station that speaks first or on its own keeps the outlet,
    // which stays valid for as long as the station lives.
    virtual void connected(Outlet outlet) { (void)outlet; }
};

QByteArray inLetterCase(QByteArray text, LetterCase letterCase);

} // namespace modemsim
