#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The modem simulator as the README runs it: its own process on a pseudo-terminal, linked
// into a devices folder, logging accepted messages and tracing the line.
class SimulatorProcess {
public:
    // Starts `modemsim --pty --link linkPath --log logPath --trace` with the extra arguments;
    // false when it does not come up with its line.
    bool start(const QString& linkPath, const QString& logPath, const QStringList& extra = {});
    ~SimulatorProcess();

    // The lines of the log file, each an accepted message.
    QStringList logLines() const;
    // What the DTE sent, in the trace's caret notation (CR as ^M, STX as ^B), all in one.
    QString receivedTrace();

private:
    QProcess process_;
    QString logPath_;
    QString trace_;
};
