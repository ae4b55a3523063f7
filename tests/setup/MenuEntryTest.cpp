#include "platform/dde/DdeClientConv.h"
#include "tests/setup/DesktopLauncher.h"
#include "tests/setup/InstallFixture.h"

#include <QFileInfo>

using namespace vcl;

namespace {

// Installs into a target folder of each kind, then starts both menu entries as a desktop's
// launcher does. The installed program and the document opener are scripts that write down
// the folder they run in and what they were given.
class MenuEntries : public InstallFixture {
protected:
    void SetUp() override {
        InstallFixture::SetUp();
        writeSource("UMBO.EXE",
                    "#!/bin/sh\n{ pwd -P; printf '%s\\n' \"$0\" \"$@\"; } > \"$0.log\"\n");
        QFile::setPermissions(devices.host("c/INSTALL/UMBO.EXE"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        devices.writeFile("bin/xdg-open",
                          "#!/bin/sh\nprintf '%s|%s\\n' \"$(pwd -P)\" \"$*\" >> \"$0.log\"\n");
    }

    void installInto(const QString& target) {
        startIn("c/INSTALL");
        throughPages({.onDirectories = [target](TForm&) {
            WindowHarness::clearText(Verzeichnisse->Edit1);
            WindowHarness::type(Verzeichnisse->Edit1, target);
        }});
        expectCopyWindow();
        expectEnd();
        runInstaller();
    }

    QString entry(const QString& name) const {
        return devices.host("share/applications/progman-umbo-" + name + ".desktop");
    }

    // The lines a script wrote into `log`, once there are `count` of them.
    static QStringList logLines(const QString& log, int count) {
        QStringList lines;
        (void)QTest::qWaitFor(
            [&] {
                QFile file(log);
                lines = file.open(QIODevice::ReadOnly)
                            ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                            : QStringList();
                return lines.size() >= count;
            },
            10000);
        return lines;
    }
};

TEST_F(MenuEntries, StartTheInstalledFilesInTheInstallationFolderWhateverItsName) {
    for (const QString target : {"C:\\UMAIL", "C:\\Umbo Mail", "C:\\Grüße", "C:\\UMBO(1)",
                                 "C:\\A$%&'#", "C:\\Umbo (2) 100% `~"}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(devices.host("bin/xdg-open.log"));
        installInto(target);
        const files::HostPath folder = files::resolveExisting(target);
        ASSERT_TRUE(folder.ok());
        const QString canonical = QFileInfo(folder.path).canonicalFilePath();
        const QString program = folder.path + "/UMBO.EXE";
        const QString document = folder.path + "/UMBO.TXT";
        // The end page opens the documents, each as one path.
        EXPECT_EQ(logLines(devices.host("bin/xdg-open.log"), 2).size(), 2);
        EXPECT_TRUE(logLines(devices.host("bin/xdg-open.log"), 2)
                        .contains(QFileInfo(devices.host("c/INSTALL")).canonicalFilePath() + "|" +
                                  document));

        EXPECT_EQ(launchDesktopEntry(entry("u-mail-0-1-beta-3").toStdString()), "");
        EXPECT_EQ(logLines(program + ".log", 2), QStringList({canonical, program}));
        EXPECT_EQ(launchDesktopEntry(entry("dokumentatiom").toStdString()), "");
        EXPECT_TRUE(
            logLines(devices.host("bin/xdg-open.log"), 3).contains(canonical + "|" + document));
    }
}

// What the installed sender starts of its own is in the target, where it looks for it.
TEST_F(MenuEntries, TheTargetHoldsEverythingTheInstalledSenderNeeds) {
    installInto("C:\\Umbo Mail");
    const files::HostPath folder = files::resolveExisting("C:\\Umbo Mail");
    ASSERT_TRUE(folder.ok());
    EXPECT_TRUE(QFileInfo(folder.path + "/UMBO.EXE").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(folder.path + "/UMBO.CFG"));
    const QString browser = dde::standInBeside(folder.path, "netscape");
    ASSERT_FALSE(browser.isEmpty());
    QFile installed(browser);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), devices.readFile("c/INSTALL/standins/netscape"));
    // The install log lists the program files alone.
    QFile log(folder.path + "/UNINSTAL.TXT");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_EQ(logged.count("\r\n"), 15);
    EXPECT_FALSE(logged.contains("standins"));
}

} // namespace
