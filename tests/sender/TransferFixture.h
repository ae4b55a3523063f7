#pragma once

#include "platform/files/Dos.h"
#include "platform/win/Clock.h"
#include "sender/Infopic.h"
#include "sender/Transfer.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"
#include "tools/modemsim/Simulator.h"

#include <QStringList>

#include <memory>
#include <vector>

// The sender with the modem simulator on COM2 over a pseudo-terminal, and the manual clock:
// a wait runs out as soon as nothing else is going on, so a give-up after 44 seconds takes
// a moment and comes in the same order every time.
class TransferFixture : public SenderFixture {
protected:
    // Real milliseconds without events before the clock jumps; well above the time the
    // pseudo-terminal takes to carry an answer.
    static constexpr int quietMs = 30;

    void SetUp() override;
    void TearDown() override;

    static QStringList configLines(const QString& waehlstring = "ATDT",
                                   const QStringList& extra = {});
    // A station in the simulator's own notation ("tap,drop=1", "busy").
    void setStation(const QString& number, const QString& station);
    void setMeldungen(bool on);

    // Fills the main window and presses "Senden"; returns when the transmission window has
    // closed. Modal windows and boxes on the way must be scripted before.
    void send(const QString& number, const QString& text);
    // Scripts the transmission window, which then runs by itself (or with `whileShown`).
    void expectTransmission(WindowHarness::Action whileShown = {});
    // After a first transmission to the UCP centre `number` (and no box yet): "Senden" once
    // more, now answered, dials a second time and ends in "Gesendet!".
    void sendAgainAndSucceed(const QString& number);
    // Lets `ms` pass on the clock and serves what that brings.
    void letTimePass(std::uint32_t ms);

    // The bytes the simulator received since the start.
    QByteArray received() const { return simulator->received(); }
    // Serves events until the simulator has received `text`; false after a few seconds.
    bool waitForReceived(const QByteArray& text);
    // What the simulator received, chunk by chunk, with the clock's time and the window's
    // state when it arrived.
    struct Seen {
        std::uint32_t ms;
        QByteArray bytes;
        QString status;
        int gauge;
        bool dtr;
    };
    // The chunks that contain `text`, or that are exactly `text` when `whole` is set.
    std::vector<Seen> receivedWith(const QByteArray& text, bool whole = false) const;
    static std::vector<std::uint32_t> intervals(const std::vector<Seen>& seen);
    static std::vector<QString> statuses(const std::vector<Seen>& seen);
    std::vector<QString> messageLines() const;
    std::vector<QString> boxTexts() const { return harness.boxTexts(); }

    win::ManualClock* clock = nullptr;
    std::unique_ptr<modemsim::Simulator> simulator;
    std::vector<Seen> chunks;
};
