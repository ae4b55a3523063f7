#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "sender/Telbuchdatei.h"

#include <functional>

// The phone book: the file TELBUCH.UQT in the current directory, shown one entry at a time
// under its record number. Every step opens the file, works through it and closes it again;
// every change rewrites the whole book through UMBO.TMP, and every showing makes the undo
// copy UMBO2.TMP that "Abbruch" puts back.
class TTelBuchAbfrage : public vcl::TForm {
    Q_OBJECT
public:
    TTelBuchAbfrage();

    vcl::TPanel* Panel2;
    vcl::TScrollBox* ScrollBox;
    vcl::TPanel* Panel3;
    vcl::TLabel* Satznr;
    vcl::TPanel* Panel4;
    vcl::TRadioButton* EPlusButton;
    vcl::TRadioButton* TelekomButton;
    vcl::TRadioButton* Mannesmannbutton;
    vcl::TRadioButton* Scallbutton;
    vcl::TLabel* Label1;
    vcl::TEdit* EditNachname;
    vcl::TLabel* Label2;
    vcl::TEdit* EditVorname;
    vcl::TLabel* Label4;
    vcl::TEdit* EditNummer;
    vcl::TPanel* Panel1;
    vcl::TButton* Links;
    vcl::TButton* Minus;
    vcl::TButton* Plus;
    vcl::TButton* Rechts;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;

    void FormShow(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);
    void LinksClick(vcl::TObject* Sender);
    void RechtsClick(vcl::TObject* Sender);
    void PlusClick(vcl::TObject* Sender);
    void EditNachnameChange(vcl::TObject* Sender);
    void EditVornameChange(vcl::TObject* Sender);
    void EditNummerChange(vcl::TObject* Sender);

private:
    // The error texts of a save, which depend on the button that calls it.
    struct Speichermeldungen {
        QString buchOeffnen;
        QString zwischendateiSchreiben;
        QString zwischendateiOeffnen;
        QString buchSchreiben;
    };
    static const Speichermeldungen speichernBeiOK;
    static const Speichermeldungen speichernBeimBlaettern;

    void CreateControls();
    void CreateAnzeige();
    void CreateNetzButtons();
    void CreateEdits();
    void CreateButtons();

    void EintragAnzeigen(const TTelBuchEintrag& eintrag);
    TTelBuchEintrag EintragAusFenster() const;
    void EintragSpeichern(int n, const Speichermeldungen& meldungen);
    // Stores the shown entry as record n when it is marked as changed.
    void AenderungSpeichern(int n, const Speichermeldungen& meldungen);

    // Shows the entry the book holds under the number in Satznr, or its last one; false when
    // the book is missing and is not to be made.
    bool BuchZeigen();
    // Makes a new book of one empty entry and shows it; false when that is declined.
    bool NeuesBuchAnbieten();
    void NummerZeigen(int n);
    int Nummer() const;
    // Runs the steps of a handler; a failed step is reported and closes the window.
    void Schritte(const std::function<void()>& schritte);
};

extern TTelBuchAbfrage* TelBuchAbfrage;
