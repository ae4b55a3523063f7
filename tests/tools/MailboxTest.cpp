#include "tools/modemsim/Mailbox.h"

#include "platform/win/Clock.h"
#include "settings/Herstellerwerte.h"
#include "tests/tools/PtyLine.h"
#include "tools/modemsim/Simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using modemsim::Mailbox;
using modemsim::Modem;
using modemsim::Simulator;

namespace {

const QByteArray esc = "\x1b";
// The first twelve characters of the hex header ZRQINIT that opens a Zmodem send.
const QByteArray zmodemStart = "**\x18"
                               "B00000000";

} // namespace

// The mailbox behind the simulator's modem, the test at the line's other end; the clock is
// manual and moves only when the test moves it.
class MailboxOnPty : public ::testing::Test {
public:
    void SetUp() override {
        win::Clock::install(std::make_unique<win::ManualClock>());
        simulator_ = std::make_unique<Simulator>();
        ASSERT_TRUE(simulator_->startPty()) << simulator_->errorString().toStdString();
        simulator_->setModemOptions({.dialDelayMs = 0});
        line_ = std::make_unique<PtyLine>(simulator_->devicePath());
        ASSERT_TRUE(line_->isOpen());
    }

    void TearDown() override {
        line_.reset();
        simulator_.reset();
        win::Clock::install(nullptr);
    }

    // Sends as the DTE and waits until the simulator has it all.
    void type(const QByteArray& bytes) {
        const qsizetype expected = simulator_->received().size() + bytes.size();
        ASSERT_TRUE(line_->write(bytes));
        line_->pumpUntil([&] { return simulator_->received().size() >= expected; });
    }

    void advance(std::uint32_t ms) {
        static_cast<win::ManualClock&>(win::Clock::instance()).advance(ms);
    }

    void dial(const QString& number) {
        type("ATE0\r");
        line_->readUntil("OK\r\n");
        type("ATX3DP" + number.toLatin1() + "\r");
        advance(1);
        ASSERT_TRUE(line_->readUntil("CONNECT 2400\r\n").endsWith("CONNECT 2400\r\n"));
    }

    // Sends and reads what the mailbox has to say up to `expected`.
    QByteArray say(const QByteArray& typed, const QByteArray& expected) {
        EXPECT_TRUE(line_->write(typed));
        return line_->readUntil(expected);
    }

    void logIn() {
        EXPECT_TRUE(line_->readUntil(Mailbox::escapePrompt).endsWith(Mailbox::escapePrompt));
        EXPECT_TRUE(say(esc + esc + "\r", "Your handle? :").endsWith("Your handle? :"));
        EXPECT_TRUE(say("Umbo\r", "Command? :").endsWith("Command? :"));
    }

    std::unique_ptr<Simulator> simulator_;
    std::unique_ptr<PtyLine> line_;
};

TEST_F(MailboxOnPty, AnswersOnBothNumbersWithItsPromptsAndSaysGoodbye) {
    for (const QString& number : {MailboxNummer, MailboxNummerAusland}) {
        SCOPED_TRACE(number.toStdString());
        dial(number);
        logIn();
        const QByteArray goodbye = say("g", "Goodbye!\r\n");
        EXPECT_TRUE(goodbye.endsWith("Goodbye!\r\n"));
        advance(1400);
        EXPECT_TRUE(line_->readUntil("NO CARRIER\r\n").endsWith("NO CARRIER\r\n"));
        EXPECT_EQ(simulator_->state(), Modem::State::Command);
    }
}

// Only two ESC in a row count; the handle is echoed and edited with backspace.
TEST_F(MailboxOnPty, WantsTwoEscapesInARowAndEchoesTheHandle) {
    dial(MailboxNummer);
    line_->readUntil(Mailbox::escapePrompt);
    type(esc + "x" + esc + "\r" + esc);
    EXPECT_EQ(say(esc, "Your handle? :"), Mailbox::handlePrompt);
    EXPECT_EQ(say("\rUmbx\bo\r", "Command? :"),
              "Umbx\b \bo\r\nWelcome, Umbo!\r\n" + Mailbox::menuPrompt);
}

TEST_F(MailboxOnPty, StartsAZmodemSendOfTheFileAskedFor) {
    QTemporaryDir files;
    QFile file(files.filePath("UPDATE.ZIP"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 update");
    file.close();
    simulator_->numberPlan().setOptions(MailboxNummer, {.files = files.path()});
    dial(MailboxNummer);
    logIn();
    EXPECT_TRUE(say("D", "Enter: all files)? :").endsWith("? :"));
    const QByteArray missing = say("nothing.txt\r", "Command? :");
    EXPECT_TRUE(missing.contains("No such file.")) << missing.toStdString();
    EXPECT_TRUE(say("Dupdate.zip\r", zmodemStart).endsWith(zmodemStart));
}
