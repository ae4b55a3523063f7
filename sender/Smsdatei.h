#pragma once

#include "platform/files/Dos.h"

#include <QByteArray>
#include <QString>

// A saved message: one record of four texts in the slots of sender/Textsatz.h.
struct TSMSDatei {
    static constexpr int Groesse = 1024;

    QString Kennung;
    QString Netzvorwahl;
    QString Nummer;
    QString Sendetext;

    // Texts longer than a slot holds are cut to 255 characters.
    QByteArray Bytes() const;
    // Reads the first record; the caller makes sure there are Groesse bytes.
    static TSMSDatei Aus(const QByteArray& bytes);
};

// Which dialog a name is for: they look for the extension's dot in different places.
enum class TSMSDialog { Speichern, Oeffnen };

struct TSMSDateiname {
    QString Name;
    // The name is longer than this version takes without the expected dot; it is used as it is.
    bool ZuLang = false;
};

// Upper-cases the name typed in and adds ".SMS" to a long name with another extension.
TSMSDateiname SMSDateiname(const QString& eingabe, TSMSDialog dialog);

// One record by DOS path: the file is replaced by it, or left as it was when that fails; or
// opened for reading, its first record read and closed. A file shorter than one record fails
// to read.
files::IoError SMSDatei_schreiben(const QString& name, const TSMSDatei& datei);
files::IoError SMSDatei_lesen(const QString& name, TSMSDatei& datei);
