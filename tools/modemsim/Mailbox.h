#pragma once

#include "tools/modemsim/Centre.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace modemsim {

// A support mailbox (BBS): asks for ESC twice, then for the caller's handle, then offers its
// main menu, where "D" downloads by Zmodem (lrzsz's sz on pipes) and "G" says goodbye and
// clears the line. Its files are those of a folder (CentreOptions::files); without one it
// offers a short text of its own. Its texts come in the letter case of the options.
class Mailbox final : public Centre {
public:
    static inline const QByteArray escapePrompt = "Press <esc> twice to enter the mailbox\r\n";
    static inline const QByteArray handlePrompt = "\r\nYour handle? :";
    static inline const QByteArray menuPrompt = "\r\n[D]ownload  [G]oodbye\r\nCommand? :";
    static inline const QByteArray filePrompt = "\r\nFile name (Enter: all files)? :";
    static constexpr qsizetype maxLineLength = 64;

    explicit Mailbox(CentreOptions options = {});
    ~Mailbox() override;

    std::vector<Reaction> receive(QByteArrayView data) override;
    void connected(Outlet outlet) override;

    // The handle the caller gave, empty until then.
    QString handle() const { return handle_; }

private:
    enum class Stage { WaitingForEscape, Handle, Menu, FileName, Sending, Ended };

    std::optional<Reaction> onByte(char c);
    std::optional<Reaction> onLine(Stage stage);
    std::optional<Reaction> download(const QString& name);
    QStringList offered() const;
    QString folder() const;
    void transferEnded();
    // The mailbox's own texts, in the letter case of its options.
    Reaction answer(const QByteArray& text, bool hangUp = false) const;
    void say(const QByteArray& text) const;

    CentreOptions options_;
    Outlet outlet_;
    Stage stage_ = Stage::WaitingForEscape;
    int escapes_ = 0;
    QByteArray line_;
    QString handle_;
    std::unique_ptr<QTemporaryDir> ownFiles_;
    std::unique_ptr<QProcess> sender_;
};

} // namespace modemsim
