#pragma once

#include "platform/comm/ComPort.h"
#include "platform/terminal/Emulator.h"

#include <QFont>
#include <QScrollArea>

namespace terminal {

class TerminalScreen;

// The terminal window: shows what arrives on its port through its emulator and sends the
// user's keystrokes to the port. The screen of Rows x Columns cells scrolls both ways when
// the control is smaller. Capturing to the capture file is off unless switched on.
class TApdTerminal : public QScrollArea {
    Q_OBJECT
public:
    TApdTerminal(QWidget* parent, const QString& name);
    ~TApdTerminal() override;

    void SetComPort(comm::TApdComPort* port);
    comm::TApdComPort* ComPort() const { return port_; }
    void SetEmulator(TApdEmulator* emulator);
    TApdEmulator* Emulator() const { return emulator_; }

    void SetSize(int rows, int columns);
    int Rows() const;
    int Columns() const;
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

    comm::TApdComPort* port_ = nullptr;
    int handlerId_ = 0;
    TApdEmulator* emulator_ = nullptr;
    TerminalScreen* screen_;
    QFont font_;
    QColor foreground_ = Qt::yellow;
    QColor background_ = Qt::black;
};

} // namespace terminal
