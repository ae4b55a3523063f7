/*
 * Feeds byte strings to the terminal emulator and checks the rows, cell colours, cursor and
 * replies that come out. The fixture gives each of its tests a fresh emulator of 24 rows and 77
 * columns and collects what the emulator sends back in answers. Rows and columns in the checks
 * count from 0, while those inside escape sequences count from 1. The last two tests do without
 * the fixture: one checks key encoding, the other what a screen reader is told.
 */
#include "platform/terminal/Emulator.h"
#include "platform/terminal/Terminal.h"

#include <QAccessible>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using terminal::TApdEmulator;

namespace {

class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        emulator.SetSize(24, 77);
        emulator.SetDefaultColors(Qt::yellow, Qt::darkCyan);
        emulator.OnAnswer = [this](const QByteArray& bytes) { answers += bytes; };
    }
    TApdEmulator emulator;
    QByteArray answers;
};

} // namespace

TEST_F(EmulatorTest, LinesAndCursorFollowTheText) {
    emulator.Feed("Press <esc> twice\r\nYour handle? :");
    EXPECT_EQ(emulator.RowText(0), "Press <esc> twice");
    EXPECT_EQ(emulator.RowText(1), "Your handle? :");
    EXPECT_EQ(emulator.CursorRow(), 1);
    // The prompt is 14 characters long and fills columns 0 to 13, so the cursor waits in column
    // 14.
    EXPECT_EQ(emulator.CursorColumn(), 14);
}

TEST_F(EmulatorTest, AnsiSequencesPlaceClearAndColour) {
    // The position 3;5 is row 2, column 4 here. "Rot" fills columns 4 to 6 and "normal" starts at
    // 8, so the cell at column 9 lies past the reset and must show the default colours again.
    emulator.Feed("old text\x1b[2J\x1b[3;5H\x1b[1;31mRot\x1b[0m normal");
    EXPECT_EQ(emulator.RowText(0), "");
    EXPECT_EQ(emulator.RowText(2), "    Rot normal");
    const terminal::TCell red = emulator.CellAt(2, 4);
    EXPECT_TRUE(red.bold);
    EXPECT_GT(red.foreground.red(), 100);
    EXPECT_LT(red.foreground.green(), 100);
    const terminal::TCell plain = emulator.CellAt(2, 9);
    EXPECT_EQ(plain.foreground, QColor(Qt::yellow)) << "the terminal's own colour by default";
    EXPECT_EQ(plain.background, QColor(Qt::darkCyan));
}

TEST_F(EmulatorTest, PcCharacterSetShowsUmlautsAndBoxLines) {
    // The literal is split after \xe1 because a hex escape takes all the hex digits that follow,
    // and the "e" would be one.
    emulator.Feed("\xc9\xcd\xbb Gr\x81\xe1"
                  "e \x84\x94\x81");
    EXPECT_EQ(emulator.RowText(0), QString::fromUtf8("╔═╗ Grüße äöü"));
}

TEST_F(EmulatorTest, TheLastColumnIsTheSeventySeventh) {
    emulator.Feed(QByteArray(80, 'x'));
    EXPECT_EQ(emulator.RowText(0).size(), 77);
    EXPECT_EQ(emulator.RowText(1), "xxx");
}

TEST_F(EmulatorTest, CursorReportIsAnsweredOnTheLine) {
    emulator.Feed("\x1b[5;10H\x1b[6n");
    EXPECT_EQ(answers, QByteArray("\x1b[5;10R"));
}

// Inputs that crash or hang the ANSI library when they reach it unguarded (the fuzz target's
// corpus starts with them): whole, split at every byte, the terminal shows what follows.
TEST_F(EmulatorTest, NoLineInputCrashesOrHangsTheTerminal) {
    const QDir cases(UMBO_TEST_DATA "/line-input");
    const QStringList names = cases.entryList(QDir::Files);
    ASSERT_GE(names.size(), 3);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(cases.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        emulator.Clear();
        emulator.Feed(input);
        for (char c : input)
            emulator.Feed(QByteArrayView(&c, 1));
        // Going to row 24, column 1 and resetting the attributes makes the check independent of
        // where the input left the cursor.
        emulator.Feed("\x1b[24;1H\x1b[0mweiter");
        EXPECT_EQ(emulator.RowText(23), "weiter");
    }
}

TEST_F(EmulatorTest, ARepeatRepeatsTheLastCharacterShownUpToTheLine) {
    // The first repeat has no character before it and must show nothing. One "-" and three repeats
    // make four; 1000 repeats of "=" end at the 77th column.
    emulator.Feed("\x1b[b-\x1b[3b\r\n=\x1b[1000b");
    EXPECT_EQ(emulator.RowText(0), "----");
    EXPECT_EQ(emulator.RowText(1), QString(77, '='));
}

TEST_F(EmulatorTest, SequencesSplitOverReadsAndLongParameterListsStillWork) {
    // The cuts fall after the ESC, after a separator and before the final letter, so the parser
    // must keep its state between calls.
    for (const char* piece : {"\x1b", "[1;", "31", "mRot"})
        emulator.Feed(piece);
    EXPECT_GT(emulator.CellAt(0, 0).foreground.red(), 100);
    EXPECT_LT(emulator.CellAt(0, 0).foreground.green(), 100);
    emulator.Feed("\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0mX");
    EXPECT_EQ(emulator.CellAt(0, 3).foreground, QColor(Qt::yellow))
        << "sixteen parameters are taken";
}

TEST(TerminalKeys, KeysBecomeWhatAMailboxExpects) {
    // Keys with text are sent in the PC character set, arrows as escape sequences, and Shift alone
    // sends nothing.
    struct Case {
        int key;
        QString text;
        QByteArray bytes;
    } cases[] = {{Qt::Key_A, "a", "a"},
                 {Qt::Key_Return, "\r", "\r"},
                 {Qt::Key_Escape, "\x1b", "\x1b"},
                 {Qt::Key_Backspace, "\b", "\b"},
                 {Qt::Key_Up, "", "\x1b[A"},
                 {Qt::Key_Left, "", "\x1b[D"},
                 {Qt::Key_Adiaeresis, QString::fromUtf8("ä"), "\x84"},
                 {Qt::Key_Shift, "", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TApdEmulator::KeyBytes(c.key, c.text), c.bytes) << c.key;
}

TEST(TerminalAccessibility, AScreenReaderMeetsATerminalAndReadsItsScreen) {
    TApdEmulator emulator;
    QWidget window;
    terminal::TApdTerminal terminal(&window, "ApdTerminal1");
    terminal.SetEmulator(&emulator);
    emulator.Feed("Willkommen\r\n\r\nYour handle? :");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&terminal);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Terminal);
    EXPECT_EQ(reader->text(QAccessible::Name), "Terminal");
    // The blank row between the lines is kept, but the unused rows below the last text add
    // nothing.
    EXPECT_EQ(reader->text(QAccessible::Value), "Willkommen\n\nYour handle? :");
}
