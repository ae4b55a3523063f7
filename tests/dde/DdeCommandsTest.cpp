/*
 * Checks the DDE command strings in both directions: parseCommands turns a text into a list of
 * commands with their arguments or refuses it, and commandArgument writes one argument so that
 * parseCommands reads it back. The tests share no state and need no running server or
 * conversation.
 */
#include "platform/dde/DdeCommands.h"

#include <gtest/gtest.h>

using dde::Command;

namespace {

// Blanks and line ends between commands, and blanks around a name, are dropped; the spelling of
// the name is kept. Empty parentheses and none at all both give an empty argument list.
TEST(DdeCommands, ARowOfBracketedCommandsIsReadInItsOrder) {
    const auto commands = dde::parseCommands(
        "[CreateGroup(Umbo)]\r\n [AddItem(C:\\UMAIL\\UMBO.EXE,U-Mail)][reload()] [ Exit ]");
    ASSERT_TRUE(commands);
    EXPECT_EQ(*commands, (std::vector<Command>{{"CreateGroup", {"Umbo"}},
                                               {"AddItem", {"C:\\UMAIL\\UMBO.EXE", "U-Mail"}},
                                               {"reload", {}},
                                               {"Exit", {}}}));
    // An empty text is a valid row of no commands, not a refusal.
    EXPECT_TRUE(dde::parseCommands("")->empty());
}

// Quotes hold what would end an argument; blanks around an unquoted one are not part of it,
// those inside are.
TEST(DdeCommands, QuotedArgumentsHoldParenthesesCommasAndBrackets) {
    struct Case {
        const char* text;
        Command command;
    };
    // The last case keeps the empty first argument, so the title stays in second place.
    for (const Case& c : {Case{"[AddItem(\"C:\\UMBO(1)\\UMBO.EXE\",U-Mail 0.1 Beta 3)]",
                               {"AddItem", {"C:\\UMBO(1)\\UMBO.EXE", "U-Mail 0.1 Beta 3"}}},
                          Case{"[AddItem( C:\\Umbo Mail\\UMBO.EXE , \"a,b [c]\" )]",
                               {"AddItem", {"C:\\Umbo Mail\\UMBO.EXE", "a,b [c]"}}},
                          Case{"[ShowGroup(nonexist,1)]", {"ShowGroup", {"nonexist", "1"}}},
                          Case{"[AddItem(,Titel)]", {"AddItem", {"", "Titel"}}}}) {
        SCOPED_TRACE(c.text);
        const auto commands = dde::parseCommands(c.text);
        ASSERT_TRUE(commands);
        EXPECT_EQ(*commands, std::vector<Command>{c.command});
    }
}

TEST(DdeCommands, AStringThatBreaksTheSyntaxIsRefusedWhole) {
    // Nothing is returned for the good part of a bad text: "[reload()] rest" yields no reload. In
    // the path with (1) the unquoted parenthesis already ends the arguments, and in "a"b text
    // follows the closing quote.
    for (const char* refused :
         {"CreateGroup(Umbo)", "[CreateGroup(Umbo)", "[Create Group(X)]", "[reload()] rest",
          "[AddItem(C:\\UMBO(1)\\UMBO.EXE,U-Mail)]", "[AddItem(\"C:\\UMAIL,Titel)]",
          "[AddItem(\"a\"b,c)]", "[(Umbo)]", "kein Befehl"})
        EXPECT_FALSE(dde::parseCommands(refused)) << refused;
}

// What the syntax lets stand goes as it is; the rest is quoted and reads back unchanged.
TEST(DdeCommands, AnArgumentIsQuotedOnlyWhenItMustBe) {
    EXPECT_EQ(dde::commandArgument("C:\\UMAIL\\UMBO.EXE"), "C:\\UMAIL\\UMBO.EXE");
    EXPECT_EQ(dde::commandArgument("C:\\Umbo Mail\\UMBO.EXE"), "C:\\Umbo Mail\\UMBO.EXE");
    // Each of these would change if left bare: "a,b" would become two arguments, and " vorn" would
    // lose its leading blank.
    for (const QString text : {"C:\\UMBO(1)\\UMBO.EXE", "a,b", "[x]", " vorn", "hinten "}) {
        const QString argument = dde::commandArgument(text);
        EXPECT_TRUE(argument.startsWith(u'"')) << text.toStdString();
        // The second argument t shows that the quoted text ends where it should and the comma
        // after it still separates.
        const auto commands = dde::parseCommands("[AddItem(" + argument + ",t)]");
        ASSERT_TRUE(commands) << text.toStdString();
        EXPECT_EQ(commands->front().arguments.front(), text);
    }
}

} // namespace
