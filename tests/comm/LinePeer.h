#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

// The far end of a serial line: a raw pseudo-terminal whose slave the port under test
// opens, while the test reads and writes its master. Scripted answers stand in for a
// modem: once a text has arrived, a reply goes back.
class LinePeer : public QObject {
public:
    LinePeer();
    ~LinePeer() override;

    QString slavePath() const { return slavePath_; }
    // Our own descriptor of the slave: keeps the pty alive and shows its line settings.
    int slaveDescriptor() const { return slave_; }

    void send(const QByteArray& bytes);
    QByteArray received() const { return received_; }
    // Waits (events served) until the text has arrived; false after a few seconds.
    bool waitFor(const QByteArray& text);
    // Each time `text` arrives, `reply` goes back.
    void answer(const QByteArray& text, const QByteArray& reply);
    // Called with each chunk as it arrives.
    std::function<void(const QByteArray&)> onReceived;
    // Closes both ends, as a vanished device would.
    void vanish();

private:
    struct Answer {
        QByteArray text;
        QByteArray reply;
    };
    void readMaster();

    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray received_;
    qsizetype answered_ = 0;
    std::vector<Answer> answers_;
};

// A devices folder of the test's own ($UMBO_DOSDEVICES), with entries such as com3.
class DevicesFolder {
public:
    DevicesFolder();
    ~DevicesFolder();
    void link(const QString& name, const QString& target);

private:
    QTemporaryDir folder_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Serves events until the condition holds; false after a few seconds.
bool waitUntil(const std::function<bool()>& condition);
