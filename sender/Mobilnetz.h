#pragma once

#include <QString>

// The network a message goes to.
enum class TMobilnetz { mnD1, mnD2, mnEPlus, mnScall };

// The number prefix of the network's subscribers, as the main window shows it before the number.
inline QString Netzvorwahl(TMobilnetz netz) {
    switch (netz) {
    case TMobilnetz::mnD1:
        return QStringLiteral("0171");
    case TMobilnetz::mnD2:
        return QStringLiteral("0172");
    case TMobilnetz::mnEPlus:
        return QStringLiteral("0177");
    case TMobilnetz::mnScall:
        break;
    }
    return QStringLiteral("01681");
}
