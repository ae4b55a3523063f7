/*
 * Runs the modem simulator as a child process and collects what it leaves: the device name from
 * standard output, the trace from standard error and the messages from the log file. start comes
 * first, since it sets the log path and launches the process the readers depend on.
 */
#include "tests/e2e/SimulatorProcess.h"

#include <QFile>
#include <QFileInfo>

bool SimulatorProcess::start(const QString& linkPath, const QString& logPath,
                             const QStringList& extra) {
    logPath_ = logPath;
    process_.start(QStringLiteral(UMBO_BUILD_DIR "/tools/modemsim/modemsim"),
                   QStringList{"--pty", "--link", linkPath, "--log", logPath, "--trace"} + extra);
    if (!process_.waitForStarted(10000))
        return false;
    // One wakeup may bring just part of a line, so wait on. The loop also ends when the child
    // exits or stays silent for ten seconds.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    const QString device = QString::fromLocal8Bit(process_.readLine().trimmed());
    return !device.isEmpty() && QFileInfo(linkPath).symLinkTarget() == device;
}

SimulatorProcess::~SimulatorProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asks the child to end and kills it if ten seconds are not enough.
    process_.terminate();
    if (!process_.waitForFinished(10000))
        process_.kill();
}

QStringList SimulatorProcess::logLines() const {
    QFile log(logPath_);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString SimulatorProcess::receivedTrace() {
    // Reading empties the pipe, so each call adds what is new to trace_ and returns the whole.
    const QStringList lines =
        QString::fromUtf8(process_.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("<< ")))
            trace_ += line.mid(3);
    }
    return trace_;
}
