#pragma once

#include "platform/comm/ComPort.h"
#include "platform/terminal/Emulator.h"

#include <QFont>
#include <QScrollArea>

namespace terminal {

class TerminalScreen;

// The terminal window: shows what arrives on its port through its emulator and sends the
// user's keystrokes to the port. The screen of Rows x Columns cells scrolls both ways when
// the control is smaller. While a file transfer has claimed the line the terminal neither
// hears nor sends. Capturing to the capture file is off unless switched on.
class TApdTerminal : public QScrollArea {
    Q_OBJECT
public:
    TApdTerminal(QWidget* parent, const QString& name);
    ~TApdTerminal() override;

    void SetComPort(comm::TApdComPort* port);
    comm::TApdComPort* ComPort() const { return port_; }
    void SetEmulator(TApdEmulator* emulator);
    TApdEmulator* Emulator() const { return emulator_; }
    // The screen's lines without trailing blanks, up to the last that holds anything.
    QString ScreenText() const;

    // The screen's size; an emulator attached later takes it as well.
    void SetSize(int rows, int columns);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    void SetTerminalFont(const QFont& font);
    QFont TerminalFont() const { return font_; }
    void SetColors(const QColor& foreground, const QColor& background);
    QColor ForegroundColor() const { return foreground_; }
    QColor BackgroundColor() const { return background_; }

    QString CaptureFile = "APD.CAP";
    bool Capture = false;

    // The screen's cell size in pixels.
    QSize CellSize() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void onMessage(const comm::TTriggerMessage& message);
    void capture(const QByteArray& bytes);
    void detach();
    void announceScreen();
    // Open and not claimed by a file transfer.
    bool lineFree() const;

    comm::TApdComPort* port_ = nullptr;
    int handlerId_ = 0;
    TApdEmulator* emulator_ = nullptr;
    TerminalScreen* screen_;
    int rows_ = 24;
    int columns_ = 80;
    QFont font_;
    QColor foreground_ = Qt::yellow;
    QColor background_ = Qt::black;
};

} // namespace terminal
