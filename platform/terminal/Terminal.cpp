/*
 * Shows an emulator's screen in a scrolling widget and joins it to a communication port. Data
 * messages from the port are fed to the emulator, and to the capture file if capturing is on; the
 * emulator's change callback then repaints the inner widget and tells screen readers. Keystrokes
 * and the emulator's own answers go the other way, to the port, and only while the line is free.
 * Size, font and colours are kept here, so they can be set before an emulator is attached.
 */
#include "platform/terminal/Terminal.h"

#include "platform/files/Dos.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace terminal {

// Paints the emulator's cells; it takes no focus, the scrolling terminal has it.
class TerminalScreen : public QWidget {
public:
    // Runs while the terminal's own constructor is still in its initializer list, so it may store
    // the pointer but not call into the terminal, whose font does not exist yet.
    explicit TerminalScreen(TApdTerminal* terminal) : QWidget(terminal), terminal_(terminal) {
        setFocusPolicy(Qt::NoFocus);
    }

    void fitToEmulator() {
        const QSize cell = terminal_->CellSize();
        // The scroll area measures its bars against this fixed size: cells of 8 by 12 pixels at 80
        // columns and 24 rows give 640 by 288. Without an emulator the old size stays.
        if (TApdEmulator* emulator = terminal_->Emulator())
            setFixedSize(cell.width() * emulator->Columns(), cell.height() * emulator->Rows());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), terminal_->BackgroundColor());
        TApdEmulator* emulator = terminal_->Emulator();
        if (!emulator)
            return;
        const QSize cell = terminal_->CellSize();
        const QFontMetrics metrics(terminal_->TerminalFont());
        for (int row = 0; row < emulator->Rows(); ++row) {
            for (int column = 0; column < emulator->Columns(); ++column)
                paintCell(
                    painter, emulator->CellAt(row, column),
                    QRect(column * cell.width(), row * cell.height(), cell.width(), cell.height()),
                    metrics.ascent());
        }
        // The cursor is a two-pixel bar at the foot of its cell, drawn after the cells so that
        // none covers it; with 12-pixel cells, row 0 has it at y 10 and 11.
        const QRect cursor(emulator->CursorColumn() * cell.width(),
                           (emulator->CursorRow() + 1) * cell.height() - 2, cell.width(), 2);
        painter.fillRect(cursor, terminal_->ForegroundColor());
    }

private:
    void paintCell(QPainter& painter, const TCell& cell, const QRect& place, int ascent) {
        painter.fillRect(place, cell.background);
        if (cell.text.isEmpty())
            return;
        QFont font = terminal_->TerminalFont();
        font.setBold(cell.bold);
        font.setUnderline(cell.underline);
        painter.setFont(font);
        painter.setPen(cell.foreground);
        painter.drawText(place.left(), place.top() + ascent, cell.text);
    }

    TApdTerminal* terminal_;
};

namespace {

// A screen reader meets the terminal as a terminal, and reads the screen's lines as its value.
class TerminalAccessible : public QAccessibleWidget {
public:
    explicit TerminalAccessible(TApdTerminal* terminal)
        : QAccessibleWidget(terminal, QAccessible::Terminal) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Terminal");
        if (kind == QAccessible::Value)
            return static_cast<TApdTerminal*>(widget())->ScreenText();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleTerminal(const QString&, QObject* object) {
    if (auto* terminal = qobject_cast<TApdTerminal*>(object))
        return new TerminalAccessible(terminal);
    return nullptr;
}

void installAccessibleTerminal() {
    // The static's initializer runs once per process, so further terminals do not register the
    // factory again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessibleTerminal);
        return true;
    }();
}

} // namespace

TApdTerminal::TApdTerminal(QWidget* parent, const QString& name)
    : QScrollArea(parent), screen_(new TerminalScreen(this)) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    installAccessibleTerminal();
    setWidget(screen_);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    font_ = QFont("Terminal");
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPixelSize(12);
}

TApdTerminal::~TApdTerminal() {
    // The port's handler captures this object, so it has to go first. The port must still exist
    // here, or have been replaced through SetComPort before.
    detach();
}

// A screen reader hears what the line brought as a change of the terminal's value.
void TApdTerminal::announceScreen() {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, ScreenText());
    QAccessible::updateAccessibility(&event);
}

QString TApdTerminal::ScreenText() const {
    if (!emulator_)
        return {};
    QStringList rows;
    for (int row = 0; row < emulator_->Rows(); ++row)
        rows.append(emulator_->RowText(row));
    // Only empty rows at the end go; those between stay, so A, an empty row and B give three
    // lines.
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows.join(u'\n');
}

void TApdTerminal::detach() {
    if (port_ && handlerId_)
        port_->RemoveTriggerHandler(handlerId_);
    handlerId_ = 0;
}

void TApdTerminal::SetComPort(comm::TApdComPort* port) {
    detach();
    port_ = port;
    if (port_)
        handlerId_ = port_->AddTriggerHandler(
            [this](const comm::TTriggerMessage& message) { onMessage(message); });
}

void TApdTerminal::SetEmulator(TApdEmulator* emulator) {
    emulator_ = emulator;
    if (!emulator_)
        return;
    // Size and colours come before the callbacks, so setting up a new emulator does not repaint or
    // announce; fitToEmulator asks for the repaint at the end.
    emulator_->SetSize(rows_, columns_);
    emulator_->SetDefaultColors(foreground_, background_);
    emulator_->OnChange = [this] {
        screen_->update();
        announceScreen();
    };
    emulator_->OnAnswer = [this](const QByteArray& bytes) {
        // Runs inside Feed, while a message is being handled; an answer that finds the line
        // claimed or closed is dropped, not queued.
        if (lineFree())
            port_->PutBlock(bytes);
    };
    screen_->fitToEmulator();
}

void TApdTerminal::SetSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    if (emulator_)
        emulator_->SetSize(rows, columns);
    screen_->fitToEmulator();
}

void TApdTerminal::SetTerminalFont(const QFont& font) {
    font_ = font;
    screen_->fitToEmulator();
}

void TApdTerminal::SetColors(const QColor& foreground, const QColor& background) {
    foreground_ = foreground;
    background_ = background;
    // The control is the terminal's colour where the screen of cells does not reach.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    if (emulator_)
        emulator_->SetDefaultColors(foreground, background);
    screen_->update();
}

QSize TApdTerminal::CellSize() const {
    const QFontMetrics metrics(font_);
    return {std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))),
            std::max(1, metrics.height())};
}

void TApdTerminal::keyPressEvent(QKeyEvent* event) {
    const QByteArray bytes = TApdEmulator::KeyBytes(event->key(), event->text());
    // Keys with no bytes, and all keys while the line is not free, go to the scroll area, where
    // the arrows scroll.
    if (bytes.isEmpty() || !lineFree()) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    port_->PutBlock(bytes);
    event->accept();
}

bool TApdTerminal::lineFree() const {
    return port_ && port_->Open() && !port_->LineClaimed();
}

void TApdTerminal::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    screen_->update();
}

void TApdTerminal::onMessage(const comm::TTriggerMessage& message) {
    if (message.kind != comm::TTriggerMessage::Avail || message.data.isEmpty())
        return;
    if (emulator_)
        emulator_->Feed(message.data);
    // The capture gets the bytes as they came, escape sequences included and still in the line's
    // character set, with or without an emulator.
    if (Capture)
        capture(message.data);
}

void TApdTerminal::capture(const QByteArray& bytes) {
    // The path is resolved and the file opened anew for each message, so a changed CaptureFile
    // counts from the next one; QFile closes the file on leaving.
    const files::HostPath path = files::resolveForCreate(CaptureFile);
    QFile file(path.path);
    if (path.ok() && file.open(QIODevice::Append))
        file.write(bytes);
}

} // namespace terminal
