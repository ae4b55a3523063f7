#pragma once

#include "platform/comm/Modem.h"

#include <QPointer>

namespace comm {

// Dials PhoneNumber through a modem: one dialling sequence per Dial, without redial. The
// sequence reports OnDialStart, then either the modem's CONNECT or a failure. For the
// answers VOICE, NO CARRIER, NO DIALTONE and ERROR the modem raises its event first and
// the dialler its own second; BUSY only the dialler reports; a time-out, a failed
// connection and RING only the modem.
class TApdModemDialer : public QObject {
    Q_OBJECT
public:
    explicit TApdModemDialer(QObject* owner = nullptr);
    ~TApdModemDialer() override;

    TApdModem* Modem() const { return modem_; }
    void SetModem(TApdModem* modem);
    QString PhoneNumber() const { return phoneNumber_; }
    void SetPhoneNumber(const QString& number) { phoneNumber_ = number; }

    // Starts a sequence and returns at once; a sequence still running is abandoned first.
    // Raises EAPDException when the modem's port is not open.
    void Dial();
    // Ends the sequence: a dial in progress is abandoned with the modem's cancel string,
    // and the modem stops watching the line.
    void Cancel();
    bool Dialing() const { return dialing_; }

    TModemEvent OnDialStart;
    TModemEvent OnBusy;
    TModemEvent OnError;
    TModemEvent OnNoCarrier;
    TModemEvent OnNoDialTone;
    TModemEvent OnVoice;

private:
    void onResult(TDialResult result);
    void raise(const TModemEvent& event);

    QPointer<TApdModem> modem_;
    QString phoneNumber_;
    bool dialing_ = false;
    unsigned sequence_ = 0;
};

} // namespace comm
