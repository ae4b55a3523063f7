#pragma once

#include "sender/Mobilnetz.h"

#include <QString>

#include <cstdint>

// What a frame is built from besides the text: the recipient and the user's options as the
// windows hold them at the moment of sending.
struct TSendedaten {
    TMobilnetz Netz = TMobilnetz::mnD2;
    QString Nummer{};     // the recipient without the network prefix
    QString Anhang{};     // appended to every message shorter than 160 characters
    bool Datum = false;   // TAP messages carry the date ...
    bool Uhrzeit = false; // ... and the time before the appendix
    QString Datumstext{}; // the date and time as the user's regional settings write them
    QString Uhrzeittext{};
};

// The sum of the characters' codes in the Windows character set, wrapping past 65535.
std::uint16_t Zeichensumme(const QString& text);

// The frame that submits one message, or one part of a long one, to the message centre:
// a UCP operation 51 frame for Mannesmann D2, a TAP block for every other network. A UCP
// frame goes on the line followed by CR; a TAP block already ends with its CR. Frames are
// never shortened, so a long message goes out whole and its LEN counts what is sent.
QString Sendeblock(const TSendedaten& daten, std::uint8_t teil, const QString& text);
