/*
 * Runs a single dialling sequence over a modem and turns the results the modem passes to its
 * listener into events of its own. dialing_ decides whether a result still counts, and the first
 * one other than Ring ends the sequence. sequence_ changes with each Dial and Cancel, so a posted
 * start notice can tell that its sequence is over.
 */
#include "platform/comm/ModemDialer.h"

#include "platform/comm/Handlers.h"

namespace comm {

TApdModemDialer::TApdModemDialer(QObject* owner) : QObject(owner) {}

TApdModemDialer::~TApdModemDialer() {
    // The listener captures this dialler and must not outlive it.
    if (modem_)
        modem_->SetResultListener({});
}

void TApdModemDialer::SetModem(TApdModem* modem) {
    if (modem == modem_)
        return;
    Cancel();
    if (modem_)
        modem_->SetResultListener({});
    modem_ = modem;
    if (modem_)
        modem_->SetResultListener([this](TDialResult result) { onResult(result); });
}

void TApdModemDialer::Dial() {
    if (!modem_ || !modem_->ComPort())
        throw EAPDException("Der Wähler hat kein Modem an einer Schnittstelle");
    Cancel();
    modem_->Dial(phoneNumber_);
    // Set only after the modem's Dial has returned, so an exception leaves the dialler idle.
    dialing_ = true;
    const unsigned sequence = ++sequence_;
    modem_->ComPort()->Post([this, sequence, alive = QPointer<TApdModemDialer>(this)] {
        // If a first Dial gets sequence 2 and a second follows at once, Cancel and Dial raise it
        // to 4, and the first notice is dropped.
        if (alive && dialing_ && sequence == sequence_)
            raise(OnDialStart);
    });
}

void TApdModemDialer::Cancel() {
    dialing_ = false;
    ++sequence_;
    if (modem_)
        modem_->Cancel();
}

void TApdModemDialer::onResult(TDialResult result) {
    if (!dialing_)
        return;
    if (result == TDialResult::Ring)
        return;
    // Cleared before the event, so a handler may call Dial again.
    dialing_ = false;
    switch (result) {
    case TDialResult::Busy:
        raise(OnBusy);
        break;
    case TDialResult::Voice:
        raise(OnVoice);
        break;
    case TDialResult::NoCarrier:
        raise(OnNoCarrier);
        break;
    case TDialResult::NoDialTone:
        raise(OnNoDialTone);
        break;
    case TDialResult::Error:
        raise(OnError);
        break;
    // A connection, a time-out and a failed connection end the sequence without an event here.
    default:
        break;
    }
}

void TApdModemDialer::raise(const TModemEvent& event) {
    if (const TModemEvent handler = event)
        runGuarded([&] { handler(this); });
}

} // namespace comm
