#include "tools/progman-dde/ProgmanService.h"

#include "platform/dde/DdeClientConv.h"
#include "tests/support/TestDevices.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class ProgmanGroups : public ::testing::Test {
protected:
    void SetUp() override {
        devices.addDrive('C', "c");
        devices.makeFolder("c/UMAIL");
        devices.writeFile("c/UMAIL/UMBO.TXT", "manual");
        // Entries go below this folder instead of into the menu of the user who runs the tests.
        qputenv("XDG_DATA_HOME", devices.makeFolder("share").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", devices.makeFolder("config").toLocal8Bit());
    }

    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    TestDevices devices;
};

// A document opens with the desktop's opener in its own folder; a command whose program does
// not exist cannot become an entry.
TEST_F(ProgmanGroups, DocumentsOpenWithTheDesktopsOpenerInTheirFolder) {
    const auto document = progman::startOf("C:\\UMAIL\\UMBO.TXT");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->exec, "xdg-open " + devices.host("c/UMAIL/UMBO.TXT"));
    EXPECT_EQ(document->path, devices.host("c/UMAIL"));
    // No command at all, a document that does not exist and a program that cannot be found.
    for (const char* missing : {"", "C:\\MIT\\DOC$.TXT", "umbo-no-such-program"})
        EXPECT_FALSE(progman::startOf(missing)) << missing;
}

TEST_F(ProgmanGroups, AnItemNeedsAGroupAndGoesIntoTheLastOne) {
    progman::Groups groups;
    EXPECT_FALSE(groups.AddItem("C:\\UMAIL\\UMBO.TXT", "Doku"));
    EXPECT_FALSE(groups.run({"DeleteGroup", {"Umbo"}}));
    EXPECT_FALSE(groups.ShowGroup("Fehlt"));
    EXPECT_TRUE(groups.run({"CreateGroup", {"Umbo"}}));
    // Without a title the entry is named after the file: group Umbo and UMBO.TXT give
    // progman-umbo-umbo.desktop.
    EXPECT_TRUE(groups.run({"AddItem", {"C:\\UMAIL\\UMBO.TXT"}}));
    EXPECT_FALSE(groups.run({"AddItem", {"C:\\UMAIL\\FEHLT.TXT"}}));
    // Command names are accepted in lower case too.
    EXPECT_TRUE(groups.run({"reload", {}}));
    EXPECT_TRUE(QFileInfo::exists(devices.host("share/applications/progman-umbo-umbo.desktop")));
    // Neither the failed AddItem nor the reload changes the current group.
    EXPECT_EQ(groups.currentGroup(), "Umbo");
}

// With no Program Manager answering, the client starts the project's stand-in, which makes
// the menu entries.
TEST_F(ProgmanGroups, TheStandInIsStartedAndMakesTheEntries) {
    qputenv("UMBO_STANDINS", UMBO_BUILD_DIR "/setup/standins");
    dde::TDdeClientConv conversation(nullptr, "DdeClientConv1");
    conversation.SetServiceApplication("progman");
    ASSERT_TRUE(conversation.SetLink("progman", ""));
    EXPECT_TRUE(conversation.ExecuteMacro("[CreateGroup(Umbo)]\r\n"));
    EXPECT_TRUE(conversation.ExecuteMacro("[AddItem(C:\\UMAIL\\UMBO.TXT,Dokumentatiom)]\r\n"));
    // Text without brackets is no command, and a parenthesis inside an argument spoils the whole
    // macro.
    EXPECT_FALSE(conversation.ExecuteMacro("kein Befehl"));
    EXPECT_FALSE(conversation.ExecuteMacro("[AddItem(C:\\UMAIL(1)\\UMBO.TXT,Doku)]"));
    conversation.CloseLink();
    qunsetenv("UMBO_STANDINS");
    QFile entry(devices.host("share/applications/progman-umbo-dokumentatiom.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=xdg-open " +
                                         devices.host("c/UMAIL/UMBO.TXT").toUtf8() + "\n"));
    // The conversation object can be linked again after CloseLink. ExitProgman comes last, because
    // the macros before it need a running partner.
    ASSERT_TRUE(conversation.SetLink("progman", ""));
    EXPECT_TRUE(conversation.ExecuteMacro("[ExitProgman(0)]"));
}

} // namespace
