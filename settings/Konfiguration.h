#pragma once

#include <QString>

// The settings of UMBO.CFG, seventeen texts named after their keys, in key order.
struct TKonfiguration {
    QString Programm;
    QString Version;
    QString Sprache;
    QString Netz;
    QString Vorwahl;
    QString Anhang;
    QString Datum;
    QString Uhrzeit;
    QString Browser;
    QString ComPort;
    QString Ansteuerung;
    QString Leitung;
    QString Initstring;
    QString Waehlstring;
    QString Waehlversuche;
    QString Pause;
    QString DTE;

    bool operator==(const TKonfiguration&) const = default;
};
