#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace win {

// The wall-clock date and time; a test may fix it, std::nullopt returns to the system's.
QDateTime currentDateTime();
void setFixedDateTime(std::optional<QDateTime> fixed);

// The short date and the long time as the user's regional settings write them (the LC_TIME
// locale of the environment, read on every call); an invalid date or time gives the empty text.
QString shortDateText(QDate date);
QString longTimeText(QTime time);

} // namespace win
