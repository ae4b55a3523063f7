/*
 * Runs the built modemsim program as a separate process and checks it from outside: its help, its
 * exit codes, and one whole session. In the session the program prints the path of its
 * pseudo-terminal first, then a line for the message it accepts. The test dials through the
 * symbolic link as a serial program would, then ends the process and looks at what is left on
 * disk.
 */
#include "tests/tools/HandMadeFrames.h"
#include "tests/tools/PtyLine.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString program() {
    return QStringLiteral(UMBO_BUILD_DIR "/tools/modemsim/modemsim");
}

// Waits until a whole line is buffered. When nothing more comes for 10 seconds or the process has
// ended, it returns what there is, perhaps nothing, so the caller's check fails instead of
// hanging.
QByteArray nextLine(QProcess& process) {
    while (!process.canReadLine() && process.waitForReadyRead(10000)) {
    }
    return process.readLine().trimmed();
}

} // namespace

TEST(ModemsimProgram, ExplainsItselfAndItsNumbers) {
    QProcess process;
    process.start(program(), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* text :
         {"--pty", "--device", "--link", "--log", "--number", "--silence", "01722278020",
          "01712092522", "0100", "busy", "drop=N", "late=MS", "late-logon=MS", "lose-trn=NN"})
        EXPECT_TRUE(help.contains(QLatin1StringView(text))) << text;
}

TEST(ModemsimProgram, RefusesOptionsThatDoNotParse) {
    for (const QStringList& arguments :
         {QStringList{"--number", "0100"}, QStringList{"--number", "0100=ucp,drop=x"},
          QStringList{"--silence", "long"}, QStringList{"--pty", "--device", "/dev/null"}}) {
        QProcess process;
        process.start(program(), arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
    }
}

TEST(ModemsimProgram, ServesAPtyPrintsWhatItAcceptsAndCleansUp) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("com2"));
    const QString log = dir.filePath(QStringLiteral("messages.log"));
    QProcess process;
    process.start(program(), {QStringLiteral("--link"), link, QStringLiteral("--log"), log,
                              QStringLiteral("--dial-delay"), QStringLiteral("0"),
                              QStringLiteral("--number"), QStringLiteral("0190=ucp")});
    const QString path = QString::fromLocal8Bit(nextLine(process));
    ASSERT_TRUE(path.startsWith(u"/dev/pts/")) << path.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);

    PtyLine line(link);
    ASSERT_TRUE(line.isOpen());
    line.write("ATE0\r");
    // Echo is still on while ATE0 itself is typed, so the command comes back once; the later
    // answers start straight with CR LF.
    EXPECT_EQ(line.readUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
    line.write("ATDP0190\r");
    EXPECT_EQ(line.readUntil("CONNECT 2400\r\n"), "\r\nCONNECT 2400\r\n");
    line.write(handmade::ucpFrame + "\r");
    EXPECT_TRUE(line.readUntil("\x03").contains("/R/51/A//01721234567:"));

    const QByteArray accepted = "0190 01721234567: Grüße aus Köln U-Mail 0.1";
    EXPECT_EQ(nextLine(process), accepted);
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The normal exit with code 0 and the vanished link show that the program handles the
    // termination signal and tidies up, rather than being killed by it.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), accepted + "\n");
}
