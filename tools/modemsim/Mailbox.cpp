/*
 * Plays the mailbox dialogue as a state machine over stage_, byte by byte, and hands the line to
 * an external sz process during a download. Replies to input return as Reactions, whereas the
 * greeting, the download's data and the closing text go through outlet_, so connected() has to
 * come before a download. While sz runs, incoming bytes go to its standard input, and
 * transferEnded() brings the menu back.
 */
#include "tools/modemsim/Mailbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace modemsim {
namespace {

constexpr char backspace = 0x08;
constexpr char cr = 0x0D;
constexpr char esc = 0x1B;

const QByteArray greeting = "\r\nkApElOrA bBs - Umbo-Software\r\n\r\n";
const QByteArray ownFileName = "LIESMICH.TXT";
const QByteArray ownFileText = "Willkommen in der Mailbox von Umbo-Software.\r\n";

} // namespace

Mailbox::Mailbox(CentreOptions options) : options_(std::move(options)) {
    if (!options_.files.isEmpty())
        return;
    // folder() takes the presence of ownFiles_ as the sign that no folder was configured. The
    // temporary folder is removed along with the mailbox.
    ownFiles_ = std::make_unique<QTemporaryDir>();
    QFile file(ownFiles_->filePath(ownFileName));
    if (file.open(QIODevice::WriteOnly))
        file.write(ownFileText);
}

// A download still running ends with the call.
Mailbox::~Mailbox() {
    if (sender_) {
        // Disconnected first, because killing the process would otherwise emit finished and run
        // transferEnded() on a mailbox being destroyed.
        sender_->disconnect();
        sender_->kill();
        sender_->waitForFinished();
    }
}

void Mailbox::connected(Outlet outlet) {
    outlet_ = std::move(outlet);
    say(greeting + escapePrompt);
}

std::vector<Reaction> Mailbox::receive(QByteArrayView data) {
    if (stage_ == Stage::Sending) {
        sender_->write(data.toByteArray());
        return {};
    }
    std::vector<Reaction> reactions;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (auto reaction = onByte(data[i]))
            reactions.push_back(std::move(*reaction));
        // What follows the request of a download is the receiver's, not the menu's.
        if (stage_ == Stage::Sending) {
            sender_->write(data.sliced(i + 1).toByteArray());
            break;
        }
    }
    return reactions;
}

std::optional<Reaction> Mailbox::onByte(char c) {
    switch (stage_) {
    case Stage::WaitingForEscape:
        // The two ESC must be adjacent: ESC, x, ESC leaves the count at 1.
        escapes_ = c == esc ? escapes_ + 1 : 0;
        if (escapes_ < 2)
            return std::nullopt;
        stage_ = Stage::Handle;
        return answer(handlePrompt);
    case Stage::Menu:
        if (c == 'D' || c == 'd') {
            stage_ = Stage::FileName;
            return answer(QByteArray(1, c) + filePrompt);
        }
        if (c == 'G' || c == 'g') {
            stage_ = Stage::Ended;
            return answer(QByteArray(1, c) + "\r\nGoodbye!\r\n", true);
        }
        return std::nullopt;
    case Stage::Handle:
    case Stage::FileName:
        if (c == cr)
            return onLine(stage_);
        // On an empty line a backspace falls through to the control character check and is
        // ignored, so the prompt is not erased.
        if (c == backspace && !line_.isEmpty()) {
            line_.chop(1);
            return answer("\b \b");
        }
        // The cast keeps a byte such as 0xE4 from being negative, and so dropped as a control
        // character, where char is signed. Characters beyond the maximum length are not echoed.
        if (uchar(c) < 0x20 || line_.size() >= maxLineLength)
            return std::nullopt;
        line_.append(c);
        return answer(QByteArray(1, c));
    case Stage::Sending:
    case Stage::Ended:
        break;
    }
    return std::nullopt;
}

std::optional<Reaction> Mailbox::onLine(Stage stage) {
    const QString line = QString::fromLatin1(std::exchange(line_, {}));
    if (stage == Stage::FileName)
        return download(line);
    // The CR that ends the escapes comes before any handle.
    if (line.isEmpty())
        return std::nullopt;
    handle_ = line;
    stage_ = Stage::Menu;
    return answer("\r\nWelcome, " + line.toLatin1() + "!\r\n" + menuPrompt);
}

std::optional<Reaction> Mailbox::download(const QString& name) {
    QStringList files = offered();
    // The name is escaped and anchored, so it matches literally and in full: liesmich.txt finds
    // LIESMICH.TXT, but * finds nothing. Only listed files can match, so a typed path leads
    // nowhere outside the folder. An empty name keeps the whole list.
    if (!name.isEmpty())
        files = files.filter(QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(name)),
            QRegularExpression::CaseInsensitiveOption));
    stage_ = Stage::Menu;
    if (files.isEmpty())
        return answer("\r\nNo such file.\r\n" + menuPrompt);
    const QDir dir(folder());
    QStringList paths;
    for (const QString& file : files)
        paths.append(dir.filePath(file));
    sender_ = std::make_unique<QProcess>();
    sender_->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(sender_.get(), &QProcess::readyReadStandardOutput,
                     [this] { outlet_(sender_->readAllStandardOutput()); });
    QObject::connect(sender_.get(), &QProcess::finished, [this] { transferEnded(); });
    // A process that fails to start emits no finished signal, so this case needs its own way back
    // to the menu. A crash does emit finished and is left to that handler.
    QObject::connect(sender_.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            transferEnded();
    });
    // Set before start(), so that a failure reported during that call passes the stage check in
    // transferEnded().
    stage_ = Stage::Sending;
    sender_->start("sz", paths);
    return answer("\r\nStart your Zmodem download now.\r\n");
}

QStringList Mailbox::offered() const {
    return QDir(folder()).entryList(QDir::Files | QDir::Readable, QDir::Name);
}

QString Mailbox::folder() const {
    return ownFiles_ ? ownFiles_->path() : options_.files;
}

// Runs inside a signal of sender_, so it leaves the process object alive; the next download
// replaces it.
void Mailbox::transferEnded() {
    if (stage_ != Stage::Sending)
        return;
    stage_ = Stage::Menu;
    // The last protocol bytes have to leave before the menu text, or that text would land in the
    // middle of the transfer.
    if (const QByteArray rest = sender_->readAllStandardOutput(); !rest.isEmpty())
        outlet_(rest);
    say("\r\nTransfer ended.\r\n" + menuPrompt);
}

Reaction Mailbox::answer(const QByteArray& text, bool hangUp) const {
    return Reaction{inLetterCase(text, options_.letterCase), std::nullopt, hangUp};
}

void Mailbox::say(const QByteArray& text) const {
    if (outlet_ && !text.isEmpty())
        outlet_(inLetterCase(text, options_.letterCase));
}

} // namespace modemsim
