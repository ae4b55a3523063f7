/*
 * Starts small shell scripts through WinExec and checks its return codes and the arguments that
 * arrive. Each test has its own drive C: in a temporary folder, reached through a link in a device
 * folder that an environment variable names. The scripts write their arguments to one record file,
 * which the tests wait for and compare.
 */
#include "platform/win/WinExec.h"
#include "platform/files/Dos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drive C: of its own, with a program that writes down the arguments it was given.
class WinExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(root.path()).mkpath("dosdevices");
        QDir(root.path()).mkpath("c/NETSCAPE");
        // The link c: is what turns the folder c into a drive.
        QFile::link(root.path() + "/c", root.path() + "/dosdevices/c:");
        qputenv("UMBO_DOSDEVICES", (root.path() + "/dosdevices").toLocal8Bit());
        // Reset only after the variable is set, so that no current folder from an earlier setting
        // remains.
        files::resetCurrentDirectories();
        writeProgram("c/NETSCAPE/NETSCAPE", true);
        writeProgram("c/NETSCAPE/README.TXT", false);
    }
    void TearDown() override {
        // The variable goes first, so the reset no longer sees the temporary drive.
        qunsetenv("UMBO_DOSDEVICES");
        files::resetCurrentDirectories();
    }

    // Writes a script that prints each of its arguments on a line of its own into the record file.
    // Without the execute permission it is just a file that cannot be started.
    void writeProgram(const QString& name, bool executable) const {
        QFile program(root.filePath(name));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record().toLocal8Bit() + "\"\n");
        program.close();
        if (executable)
            program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString record() const { return root.filePath("arguments"); }

    QByteArray recordedArguments() const {
        // WinExec does not wait for the program to finish, so the record is polled until it has
        // content. If nothing arrives in time, the result is empty and the comparison fails.
        if (!QTest::qWaitFor([&] { return QFile(record()).size() > 0; }))
            return {};
        QFile file(record());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir root;
};

TEST_F(WinExecTest, FailuresGiveTheOldCodes) {
    struct Case {
        const char* command;
        unsigned result;
    };
    // A missing last part gives file not found and a missing folder path not found; a folder, or a
    // file that may not be executed, is an invalid program. Blanks alone count as an empty
    // command.
    for (const Case& c : {Case{"", win::weFileNotFound}, Case{"   ", win::weFileNotFound},
                          Case{"C:\\NETSCAPE\\FEHLT", win::weFileNotFound},
                          Case{"C:\\NIRGENDS\\NETSCAPE", win::wePathNotFound},
                          Case{"C:\\NETSCAPE\\README.TXT", win::weInvalidProgram},
                          Case{"C:\\NETSCAPE", win::weInvalidProgram},
                          Case{"umbo-no-such-program", win::weFileNotFound}}) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(win::WinExec(c.command, win::SW_SHOWNORMAL), c.result);
    }
}

TEST_F(WinExecTest, ADosPathStartsItsProgramWithDosPathArgumentsMapped) {
    // The lower-case path still finds the upper-case names. The DOS path argument arrives as a
    // host path in the spelling on disk, and $(touch) arrives literally because no shell expands
    // it.
    EXPECT_GE(win::WinExec("c:\\netscape\\netscape -x C:\\NETSCAPE\\readme.txt $(touch)",
                           win::SW_SHOWNORMAL),
              32u);
    EXPECT_EQ(recordedArguments(),
              "-x\n" + QFile::encodeName(root.filePath("c/NETSCAPE/README.TXT")) + "\n$(touch)\n");
}

TEST_F(WinExecTest, AProgramNameWithoutExtensionFindsTheExe) {
    QFile::remove(root.filePath("c/NETSCAPE/NETSCAPE"));
    writeProgram("c/NETSCAPE/BROWSER.EXE", true);
    EXPECT_GE(win::WinExec("C:\\NETSCAPE\\BROWSER", win::SW_SHOWNORMAL), 32u);
    // With no arguments, printf still writes one line end.
    EXPECT_EQ(recordedArguments(), "\n");
}

// The old system handed the rest of a command line to the program whole, so a path with
// blanks stays one path, for the program as for its argument; words that name nothing that
// exists stay words.
TEST_F(WinExecTest, WordsThatTogetherNameAnExistingPathStayOnePath) {
    // The double blank must survive, so words may not simply be split and joined again with one
    // blank.
    QDir(root.path()).mkpath("c/Umbo Mail/Alte  Briefe");
    writeProgram("c/Umbo Mail/UMBO.EXE", true);
    writeProgram("c/Umbo Mail/Alte  Briefe/BRIEF.TXT", false);
    EXPECT_GE(win::WinExec("C:\\Umbo Mail\\UMBO.EXE -a C:\\Umbo Mail\\Alte  Briefe\\BRIEF.TXT "
                           "C:\\Umbo Mail\\NEU.TXT",
                           win::SW_SHOWNORMAL),
              32u);
    // NEU.TXT does not exist, so its path stays split at the blank. C:\Umbo is mapped alone and,
    // with nothing on disk to take the spelling from, becomes UMBO; Mail\NEU.TXT has no drive and
    // is passed on as written.
    EXPECT_EQ(recordedArguments(),
              "-a\n" + QFile::encodeName(root.filePath("c/Umbo Mail/Alte  Briefe/BRIEF.TXT")) +
                  "\n" + QFile::encodeName(root.filePath("c/UMBO")) + "\nMail\\NEU.TXT\n");
}

} // namespace
