#pragma once

#include "platform/files/Dos.h"
#include "platform/vcl/Application.h"
#include "platform/win/CommandLine.h"
#include "sender/Infopic.h"
#include "sender/Umbo.h"
#include "tests/support/WindowHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The whole message sender in-process, with a program directory and a drive C: of its own.
class SenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("dosdevices");
        QDir(root.path()).mkpath("c/UMAIL");
        QFile::link(root.path() + "/c", root.path() + "/dosdevices/c:");
        qputenv("UMBO_DOSDEVICES", (root.path() + "/dosdevices").toLocal8Bit());
        savedDirectory = QDir::currentPath();
        QDir::setCurrent(programDirectory());
        files::resetCurrentDirectories();
        win::setCommandLineArguments(QStringList{});
        UmboInitialisieren();
    }

    void TearDown() override {
        UmboBeenden();
        QDir::setCurrent(savedDirectory);
        files::resetCurrentDirectories();
        qunsetenv("UMBO_DOSDEVICES");
        win::setCommandLineArguments(std::nullopt);
    }

    QString programDirectory() const { return root.path() + "/c/UMAIL"; }

    // Writes UMBO.CFG in the program directory, CR LF after each line.
    void writeConfig(const QStringList& lines) const {
        QFile file(programDirectory() + "/UMBO.CFG");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toLatin1() + "\r\n");
    }

    // Shows the start window and presses OK; the main window's showing runs `inMain`.
    void startAndRunMainWindow(const std::function<void(vcl::TForm&)>& inMain) {
        Startinfo->Show();
        harness.expectModal("Userdialog", [inMain](vcl::TForm& main) {
            inMain(main);
            main.Close();
        });
        WindowHarness::click(Startinfo->OK);
    }

    QTemporaryDir root;
    QString savedDirectory;
    WindowHarness harness;
};
