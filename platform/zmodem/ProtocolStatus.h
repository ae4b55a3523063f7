#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Gauge.h"
#include "platform/zmodem/Receiver.h"

#include <functional>

namespace zmodem {

// The transfer status window: file, size, bytes so far, errors, state and a gauge, with a
// button that cancels the transfer. Shown (not modally) while a transfer runs.
class TApdProtocolStatus : public vcl::TForm {
    Q_OBJECT
public:
    TApdProtocolStatus();

    void ShowTransfer(const QString& protocolName);
    void UpdateDisplay(const Progress& progress);
    void HideTransfer() { Hide(); }

    vcl::TLabel* Protokoll;
    vcl::TLabel* Datei;
    vcl::TLabel* Groesse;
    vcl::TLabel* Empfangen;
    vcl::TLabel* Fehler;
    vcl::TLabel* Zustand;
    vcl::TGauge* Fortschritt;
    vcl::TButton* Abbruch;

    std::function<void()> OnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    vcl::TLabel* valueLabel(const QString& name, const QString& title, int top);
};

} // namespace zmodem
