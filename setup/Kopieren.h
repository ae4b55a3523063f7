#pragma once

#include "platform/dde/DdeClientConv.h"
#include "platform/files/TextFile.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Gauge.h"

#include <cstdint>
#include <stdexcept>

// Raised when a program file cannot be copied; the application's exception box shows it.
class Kopierfehler : public std::runtime_error {
public:
    explicit Kopierfehler(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The copy window. Its first activation is the install run: the install log, the program
// files, the first UMBO.CFG, then the support window and the end page.
class TDateienkopieren : public vcl::TForm {
    Q_OBJECT
public:
    TDateienkopieren();

    vcl::TGroupBox* GroupBox1;
    vcl::TLabel* Statuslabel;
    vcl::TGauge* Laufbalken;
    vcl::TButton* Abbruch;
    dde::TDdeClientConv* DdeClientConv1;

    QString WindowsVerzeichnis;

    void FormShow(vcl::TObject* Sender);
    void FormHide(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

    QString Windowsverzeichnis_holen();
    int Installart_herausfinden();
    void Dateien_kopieren(int anzahl);
    void Hilfsprogramme_kopieren();
    bool Datei_kopieren(const QString& quelle, const QString& ziel, std::uint8_t& fortschritt);
    void Konfigurationsdatei_schreiben();
    void Gruppe_einfuegen();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void WindowsVerzeichnisSuchen();
    void ProtokollkopfSchreiben(const QString& datum, const QString& zeit);
    void SetStatus(const QString& text);
    // Copies one file of the source folder to the same name in the target; Kopierfehler if not.
    void Kopieren(const QString& name);
    // One conversation with Program Manager; what it answers does not matter.
    void Programmanager_befehlen(const QStringList& befehle);

    files::TextFile Installationsprotokoll;
    // The progress count, one for the whole run.
    std::uint8_t fortschritt_ = 1;
    bool begonnen_ = false;
    bool arbeitet_ = false;
};

extern TDateienkopieren* Dateienkopieren;
