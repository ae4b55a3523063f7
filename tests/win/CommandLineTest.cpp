/*
 * Puts a substitute argument list in place of the real one and checks how it falls apart into
 * words; teardown withdraws it again.
 */
#include "platform/win/CommandLine.h"

#include <gtest/gtest.h>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void TearDown() override { win::setCommandLineArguments(std::nullopt); }
};

TEST_F(CommandLineTest, SplitsAtBlanksAndControlCharacters) {
    // The third literal is split after \x01, because c is a hex digit and would be read into the
    // escape.
    win::setCommandLineArguments(QStringList{"-N:4711", "/S:Hallo Welt",
                                             "a\tb\x01"
                                             "c",
                                             "", "  "});
    EXPECT_EQ(win::commandLineWords(), (QStringList{"-N:4711", "/S:Hallo", "Welt", "a", "b", "c"}));
}

TEST_F(CommandLineTest, KeepsQuotesAsCharacters) {
    win::setCommandLineArguments(QStringList{"\"/S:Hallo", "Welt\""});
    EXPECT_EQ(win::commandLineWords(), (QStringList{"\"/S:Hallo", "Welt\""}));
}

} // namespace
