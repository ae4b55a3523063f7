#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QLocalSocket;

namespace dde {

struct Message;

enum class TDataMode { ddeAutomatic, ddeManual };

// A client conversation with the server of a service and topic, with the old component's
// behaviour: SetLink closes what it holds and, in automatic mode, connects at once; when no
// server answers, the service application is started (minimised, without activation) and
// the connection is tried once more. Every wait runs the event loop on the program's clock.
class TDdeClientConv : public QObject {
    Q_OBJECT
public:
    TDdeClientConv(QObject* parent, const QString& name);
    ~TDdeClientConv() override;

    QString DdeService() const { return service_; }
    QString DdeTopic() const { return topic_; }
    QString ServiceApplication() const { return serviceApplication_; }
    void SetServiceApplication(const QString& program) { serviceApplication_ = program; }
    TDataMode ConnectMode() const { return connectMode_; }
    void SetConnectMode(TDataMode mode) { connectMode_ = mode; }
    // How long a transaction waits for its reply.
    std::uint32_t TimeOut() const { return timeOutMs_; }
    void SetTimeOut(std::uint32_t ms) { timeOutMs_ = ms; }

    bool SetLink(const QString& service, const QString& topic);
    bool OpenLink();
    void CloseLink();
    bool Connected() const;

    // The server's reply; nothing without a conversation, on refusal or after the time-out.
    std::optional<QByteArray> RequestData(const QString& item);
    bool PokeData(const QString& item, const QByteArray& data);
    bool ExecuteMacro(const QString& command);

    // How long a started service application has to begin answering.
    static constexpr std::uint32_t StartupWaitMs = 5000;

private:
    bool connectToService();
    bool waitForServer();
    bool startServiceApplication() const;
    std::optional<Message> transact(const Message& message);

    QString service_;
    QString topic_;
    QString serviceApplication_;
    TDataMode connectMode_ = TDataMode::ddeAutomatic;
    std::uint32_t timeOutMs_ = 1000;
    QLocalSocket* socket_ = nullptr;
    QByteArray received_;
};

// The stand-in of a service application that a program in `programFolder` finds beside itself,
// in its "standins" folder, names compared without case.
QString standInBeside(const QString& programFolder, const QString& program);

} // namespace dde
