#pragma once

#include "platform/terminal/InputGuard.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

#include <vterm.h>

namespace terminal {

// One character place of the screen.
struct TCell {
    QString text; // empty for a blank
    QColor foreground;
    QColor background;
    bool bold = false;
    bool underline = false;
};

// ANSI emulation (on libvterm): the bytes from the line in the PC character set (code page
// 437, as mailboxes send it), a screen of cells, and the answers that the emulation owes the
// other side (cursor reports and the like). Colours the line leaves at default are the
// terminal's own.
class TApdEmulator : public QObject {
    Q_OBJECT
public:
    explicit TApdEmulator(QObject* owner = nullptr);
    ~TApdEmulator() override;

    void SetSize(int rows, int columns);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    void SetDefaultColors(const QColor& foreground, const QColor& background);

    void Feed(QByteArrayView bytes);
    // Resets the screen to blank with the cursor at home.
    void Clear();

    TCell CellAt(int row, int column) const;
    // A row's characters with trailing blanks removed.
    QString RowText(int row) const;
    int CursorRow() const { return cursorRow_; }
    int CursorColumn() const { return cursorColumn_; }

    // What a key means on the line: text in the PC character set, special keys as ANSI
    // sequences.
    static QByteArray KeyBytes(int qtKey, const QString& text);

    std::function<void(const QByteArray&)> OnAnswer;
    std::function<void()> OnChange;

private:
    static int damage(VTermRect rect, void* user);
    static int moveCursor(VTermPos pos, VTermPos old, int visible, void* user);
    static void output(const char* bytes, size_t length, void* user);
    void changed();

    int rows_ = 24;
    int columns_ = 80;
    InputGuard guard_;
    VTerm* vterm_;
    VTermScreen* screen_;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    QColor foreground_ = Qt::lightGray;
    QColor background_ = Qt::black;
};

} // namespace terminal
