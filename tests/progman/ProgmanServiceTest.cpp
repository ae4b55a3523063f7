/*
 * Checks the way from a bracketed command string to a desktop menu entry: first the parser alone,
 * then the group commands run directly, and last the same commands sent through a DDE
 * conversation. The fixture maps drive C: and the XDG folders into its own test folders, so the
 * entries land where the tests can look for them.
 */
#include "tools/progman-dde/ProgmanService.h"

#include "platform/dde/DdeClientConv.h"
#include "tests/support/TestDevices.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using progman::Command;

namespace {

TEST(ProgmanCommands, ARowOfBracketedCommandsIsReadInItsOrder) {
    const auto commands = progman::parseCommands(
        "[CreateGroup(Umbo)]\r\n [AddItem(C:\\UMAIL\\UMBO.EXE,U-Mail)][reload()]");
    ASSERT_TRUE(commands);
    EXPECT_EQ(*commands, (std::vector<Command>{{"CreateGroup", {"Umbo"}},
                                               {"AddItem", {"C:\\UMAIL\\UMBO.EXE", "U-Mail"}},
                                               {"reload", {}}}));
    // One bad part refuses the whole row, even after a good command as in "[reload()] rest". Empty
    // text is no error and gives a list without commands.
    for (const char* refused :
         {"CreateGroup(Umbo)", "[CreateGroup(Umbo)", "[Create Group(X)]", "[reload()] rest"})
        EXPECT_FALSE(progman::parseCommands(refused)) << refused;
    EXPECT_TRUE(progman::parseCommands("")->empty());
}

class ProgmanGroups : public ::testing::Test {
protected:
    void SetUp() override {
        devices.addDrive('C', "c");
        devices.makeFolder("c/UMAIL");
        devices.writeFile("c/UMAIL/UMBO.TXT", "manual");
        qputenv("XDG_DATA_HOME", devices.makeFolder("share").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", devices.makeFolder("config").toLocal8Bit());
    }

    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    TestDevices devices;
};

TEST_F(ProgmanGroups, DocumentsOpenWithTheDesktopsOpenerAndReservedCharactersAreQuoted) {
    EXPECT_EQ(progman::execLine("C:\\UMAIL\\UMBO.TXT"),
              "xdg-open " + devices.host("c/UMAIL/UMBO.TXT"));
    // SetUp makes no such file, so the DOS path stays instead of a host path. Each backslash is
    // doubled, the dollar sign gets a backslash, and double quotes enclose the argument.
    EXPECT_EQ(progman::execLine("C:\\MIT\\DOC$.TXT"), "xdg-open \"C:\\\\MIT\\\\DOC\\$.TXT\"");
    EXPECT_EQ(progman::execLine(""), "");
}

TEST_F(ProgmanGroups, AnItemNeedsAGroupAndGoesIntoTheLastOne) {
    progman::Groups groups;
    EXPECT_FALSE(groups.AddItem("C:\\UMAIL\\UMBO.TXT", "Doku"));
    EXPECT_FALSE(groups.ShowGroup("Fehlt"));
    EXPECT_TRUE(groups.run({"CreateGroup", {"Umbo"}}));
    // Without a title the item is named after its file: UMBO.TXT in group Umbo gives
    // progman-umbo-umbo.desktop.
    EXPECT_TRUE(groups.run({"AddItem", {"C:\\UMAIL\\UMBO.TXT"}}));
    EXPECT_TRUE(groups.run({"reload", {}}));
    EXPECT_FALSE(groups.run({"DeleteGroup", {"Umbo"}}));
    EXPECT_TRUE(QFileInfo::exists(devices.host("share/applications/progman-umbo-umbo.desktop")));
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
    EXPECT_FALSE(conversation.ExecuteMacro("kein Befehl"));
    conversation.CloseLink();
    qunsetenv("UMBO_STANDINS");
    QFile entry(devices.host("share/applications/progman-umbo-dokumentatiom.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=xdg-open " +
                                         devices.host("c/UMAIL/UMBO.TXT").toUtf8() + "\n"));
    ASSERT_TRUE(conversation.SetLink("progman", ""));
    EXPECT_TRUE(conversation.ExecuteMacro("[ExitProgman(0)]"));
}

} // namespace
