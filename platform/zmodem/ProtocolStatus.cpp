#include "platform/zmodem/ProtocolStatus.h"

#include <QCloseEvent>

namespace zmodem {

using namespace vcl;

namespace {

constexpr int titleWidth = 110;
constexpr int rowHeight = 22;

// A negative count means unknown, as when the sender announced no size, and shows as "?".
QString byteCount(std::int64_t bytes) {
    return bytes < 0 ? QStringLiteral("?") : QString::number(bytes);
}

// A value can be far wider than its row (a received name, a system's error text): the row shows
// it shortened, a screen reader and the tip get it whole.
void showValue(TLabel* label, const QString& value, Qt::TextElideMode shortening) {
    label->SetCaption(value);
    const QString shown = label->fontMetrics().elidedText(value, shortening, label->width());
    label->setText(shown);
    label->setToolTip(shown == value ? QString() : value);
    label->setAccessibleName(value);
}

} // namespace

TApdProtocolStatus::TApdProtocolStatus() {
    setObjectName("ProtokollStatus");
    SetDesign({.caption = "Dateiübertragung",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 380,
               .clientHeight = 210,
               .fontFamily = "Arial",
               .fontPixelSize = 13});
    Protokoll = valueLabel("Protokoll", "Protokoll:", 10);
    Datei = valueLabel("Datei", "Datei:", 10 + rowHeight);
    Groesse = valueLabel("Groesse", "Dateigröße:", 10 + 2 * rowHeight);
    Empfangen = valueLabel("Empfangen", "Empfangen:", 10 + 3 * rowHeight);
    Fehler = valueLabel("Fehler", "Fehler:", 10 + 4 * rowHeight);
    Zustand = valueLabel("Zustand", "Status:", 10 + 5 * rowHeight);
    for (TLabel* shortened : {Datei, Zustand})
        shortened->SetAutoSize(false);
    Fortschritt = new TGauge(Client(), "Fortschritt");
    SetBounds(Fortschritt, 10, 145, 360, 20);
    Abbruch = new TButton(Client(), "Abbruch", "&Abbruch");
    SetBounds(Abbruch, 150, 175, 80, 27);
    Abbruch->OnClick = [this](TObject*) {
        if (OnCancel)
            OnCancel();
    };
}

// The window system's close request cancels as Abbruch does: a transfer without its window
// could be cancelled by nothing, and the windows below it would take input again.
void TApdProtocolStatus::closeEvent(QCloseEvent* event) {
    event->ignore();
    Abbruch->Click();
}

TLabel* TApdProtocolStatus::valueLabel(const QString& name, const QString& title, int top) {
    auto* caption = new TLabel(Client(), name + "Titel", title);
    SetBounds(caption, 10, top, titleWidth, rowHeight - 4);
    auto* value = new TLabel(Client(), name);
    SetBounds(value, 10 + titleWidth, top, 360 - titleWidth, rowHeight - 4);
    caption->SetFocusControl(value);
    return value;
}

void TApdProtocolStatus::ShowTransfer(const QString& protocolName) {
    Protokoll->SetCaption(protocolName);
    // A default Progress clears what the previous transfer left: empty name, size "?", zero
    // counts, gauge at 0.
    UpdateDisplay(Progress{});
    Show();
}

void TApdProtocolStatus::UpdateDisplay(const Progress& progress) {
    showValue(Datei, progress.fileName, Qt::ElideMiddle);
    Groesse->SetCaption(byteCount(progress.fileSize));
    Empfangen->SetCaption(byteCount(progress.bytesReceived));
    Fehler->SetCaption(QString::number(progress.errors));
    showValue(Zustand, progress.status, Qt::ElideRight);
    const bool sized = progress.fileSize > 0;
    Fortschritt->SetRange(0, 100);
    Fortschritt->SetProgress(
        sized ? int(std::min<std::int64_t>(100, progress.bytesReceived * 100 / progress.fileSize))
              : 0);
}

} // namespace zmodem
