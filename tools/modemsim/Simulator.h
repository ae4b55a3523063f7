#pragma once

#include "tools/modemsim/Modem.h"
#include "tools/modemsim/NumberPlan.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <vector>

namespace modemsim {

// The Hayes modem simulator on a line: a pseudo-terminal of its own, whose other end
// (devicePath()) a program opens as its serial port, or a device it is given. It runs on
// the Qt event loop and the one clock; install a manual clock before starting it.
class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(QObject* parent = nullptr);
    ~Simulator() override;

    // Opens a raw pseudo-terminal; false with errorString() when it cannot.
    bool startPty();
    // Serves a device that exists, such as a serial line with a null-modem cable.
    bool openDevice(const QString& path);
    // The pseudo-terminal's slave or the device served.
    QString devicePath() const { return devicePath_; }
    QString errorString() const { return error_; }
    // A symbolic link to devicePath(), removed again with the simulator. An existing
    // symbolic link of that name is replaced; any other file stays and the call fails.
    bool createLink(const QString& linkPath);

    NumberPlan& numberPlan() { return plan_; }
    void setModemOptions(const ModemOptions& options) { modem_.setOptions(options); }
    const ModemOptions& modemOptions() const { return modem_.options(); }
    // Appends a line for every accepted message to the file (UTF-8).
    bool setLogFile(const QString& path);

    // Every message accepted since the start, in order.
    const std::vector<AcceptedMessage>& messages() const { return messages_; }
    // Every byte the DTE sent, and every byte sent to it.
    const QByteArray& received() const { return received_; }
    const QByteArray& sent() const { return sent_; }
    void clearRecords();

    Modem::State state() const { return modem_.state(); }
    // The station clears the line: NO CARRIER.
    void dropLine() { modem_.stationHangsUp(); }
    // What the DTE's dropping DTR does to the modem, for a DTE that cannot show it. On the
    // simulator's own pseudo-terminal a DTE shows it by setting the output speed to 0.
    void dropDtr() { modem_.dtrDropped(); }

signals:
    void messageAccepted(const modemsim::AcceptedMessage& message);
    void dataReceived(const QByteArray& bytes);
    void dataSent(const QByteArray& bytes);
    // The line is gone (a served device closed by its other end); nothing more is read.
    void lineLost(const QString& reason);

private:
    void serve(int fd);
    void readLine();
    void receive(const QByteArray& bytes);
    // The DTE changed its line settings; an output speed of 0 is its DTR dropping.
    void readDteSpeed();
    void write(const QByteArray& bytes);
    void flush();
    void accept(const AcceptedMessage& message);
    void closeLine();

    NumberPlan plan_;
    Modem modem_;
    int fd_ = -1;
    int ptySlaveFd_ = -1;  // held open so that the pseudo-terminal lives while no one has it
    bool packets_ = false; // the pty's master reads packets: data, or news of the settings
    bool dteHungUp_ = false;
    QString devicePath_;
    QString linkPath_;
    QString error_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    QByteArray unwritten_;
    QFile log_;
    std::vector<AcceptedMessage> messages_;
    QByteArray received_;
    QByteArray sent_;
};

} // namespace modemsim
