#pragma once

#include "tools/modemsim/Centre.h"

#include <QString>
#include <QStringList>

#include <map>

namespace modemsim {

// What answers when a number is dialled.
enum class Answer {
    UcpCentre,
    TapCentre,
    Mailbox,
    Busy,
    NoCarrier,
    NoDialTone,
    Voice,
    Error,
    Ring,
    Silent
};

struct Station {
    Answer answer = Answer::NoCarrier;
    CentreOptions options; // for the centres and the mailbox
};

// The numbers the simulated telephone network knows. A number ending in "*" stands for
// every number that begins with it; an exact number wins over a prefix, a longer prefix
// over a shorter one, and a number the plan does not know gets the answer for others.
class NumberPlan {
public:
    // The message centres' access numbers, the support mailbox (national and from abroad)
    // and one number for each failure:
    // 0100 BUSY, 0101 NO CARRIER, 0102 NO DIALTONE, 0103 VOICE, 0104 ERROR, 0105 RING,
    // 0106 nothing at all; every other number NO CARRIER.
    NumberPlan();

    void set(const QString& number, const Station& station);
    // Keeps the number's answer; a number not in the plan becomes one with the answer
    // it had as an unknown number.
    void setOptions(const QString& number, const CentreOptions& options);
    void setOthers(const Station& station) { others_ = station; }

    Station lookup(const QString& number) const;
    const std::map<QString, Station>& entries() const { return entries_; }
    const Station& others() const { return others_; }

private:
    std::map<QString, Station> entries_;
    Station others_;
};

// The number in a dial string: its digits, "*" and "#", without dial modifiers.
QString dialledNumber(QByteArrayView dialString);

QString nameOf(Answer answer);
std::optional<Answer> answerNamed(const QString& name);
QStringList answerNames();

// A station written as "KIND[,OPTION...]", for example "tap,drop=1,case=lower"; see
// stationSyntax() for the options. nullopt with *error set when it does not parse.
std::optional<Station> parseStation(const QString& text, QString* error);
QString stationSyntax();

} // namespace modemsim
