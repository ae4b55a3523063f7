/*
 * Decides what answers a dialled number and reads stations written as text. dialledNumber()
 * reduces a dial string to the form of the plan's keys, and lookup() finds its station among
 * entries_, or falls back to others_. parseStation() takes the first item of a text as the kind,
 * through answerTable, and gives the others to applyOption() one by one. Changes made through
 * set() and setOptions() show at the next lookup().
 */
#include "tools/modemsim/NumberPlan.h"

#include "settings/Herstellerwerte.h"

#include <array>

namespace modemsim {
namespace {

struct AnswerName {
    Answer answer;
    const char* name;
};

// Each Answer has one row; one without a row would get an empty name from nameOf() and could not
// be written in a station text. The order is also that of the list in the error and syntax texts.
constexpr std::array<AnswerName, 10> answerTable = {{
    {Answer::UcpCentre, "ucp"},
    {Answer::TapCentre, "tap"},
    {Answer::Mailbox, "mailbox"},
    {Answer::Busy, "busy"},
    {Answer::NoCarrier, "no-carrier"},
    {Answer::NoDialTone, "no-dialtone"},
    {Answer::Voice, "voice"},
    {Answer::Error, "error"},
    {Answer::Ring, "ring"},
    {Answer::Silent, "silent"},
}};

struct StandardNumber {
    const char* number;
    Answer answer;
};

// No key here ends in "*", so these numbers match only when dialled in full.
constexpr std::array<StandardNumber, 10> standardPlan = {{
    {"01722278020", Answer::UcpCentre},
    {"01722278010", Answer::UcpCentre},
    {"01712092522", Answer::TapCentre},
    {"0100", Answer::Busy},
    {"0101", Answer::NoCarrier},
    {"0102", Answer::NoDialTone},
    {"0103", Answer::Voice},
    {"0104", Answer::Error},
    {"0105", Answer::Ring},
    {"0106", Answer::Silent},
}};

// Writes *value even when it returns false, so the caller must then discard the target, as
// parseStation() does with the whole station. Empty text fails, which refuses both "drop" and
// "drop=". Leading zeros are harmless: "07" is 7.
bool parseCount(const QString& text, int max, int* value) {
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0 && *value <= max;
}

std::optional<std::uint32_t> parseMilliseconds(const QString& text) {
    int ms = 0;
    // The limit, about twelve days, fits both int and the unsigned result.
    if (!parseCount(text, 1 << 30, &ms))
        return std::nullopt;
    return std::uint32_t(ms);
}

bool parseCase(const QString& text, LetterCase* letterCase) {
    if (text == u"lower")
        *letterCase = LetterCase::Lower;
    else if (text == u"upper")
        *letterCase = LetterCase::Upper;
    else if (text == u"as-sent")
        *letterCase = LetterCase::AsSent;
    else
        return false;
    return true;
}

// One "name" or "name=value" of a station's options.
bool applyOption(const QString& option, CentreOptions* options) {
    // Only the first "=" divides: "banner=A=B" has the value "A=B". Without one, indexOf() gives
    // -1 and left(-1) returns the whole text as the name. A value cannot hold a comma, since
    // parseStation() has split there already.
    const qsizetype equals = option.indexOf(u'=');
    const QString name = option.left(equals);
    const QString value = equals < 0 ? QString() : option.mid(equals + 1);
    if (name == u"drop")
        return parseCount(value, 1 << 20, &options->dropAnswers);
    if (name == u"mute-after")
        return parseCount(value, 1 << 20, &options->muteAfter);
    if (name == u"late") {
        const auto ms = parseMilliseconds(value);
        options->lateMs = ms.value_or(0);
        return ms.has_value();
    }
    // Kept optional, because 0 and unset differ: "late=500,late-logon=0" answers logons at once,
    // while without late-logon they wait 500 ms too.
    if (name == u"late-logon") {
        options->logonLateMs = parseMilliseconds(value);
        return options->logonLateMs.has_value();
    }
    if (name == u"lose-trn")
        return parseCount(value, 99, &options->lostTrn);
    if (name == u"case")
        return parseCase(value, &options->letterCase);
    if (name == u"refuse") {
        options->refuse = true;
        // Plain "refuse" keeps the default code; "refuse=" with nothing after it is an error.
        return equals < 0 || parseCount(value, 99, &options->refusalCode);
    }
    if (name == u"silent-bad-checksum") {
        options->silentOnBadChecksum = true;
        return equals < 0;
    }
    if (name == u"files") {
        options->files = value;
        return !value.isEmpty();
    }
    if (name == u"banner") {
        options->banner = value;
        // An empty banner is allowed, but the "=" must be there.
        return equals >= 0;
    }
    return false;
}

} // namespace

NumberPlan::NumberPlan() {
    for (const auto& entry : standardPlan)
        entries_[QString::fromLatin1(entry.number)] = Station{entry.answer, {}};
    entries_[MailboxNummer] = Station{Answer::Mailbox, {}};
    entries_[MailboxNummerAusland] = Station{Answer::Mailbox, {}};
}

void NumberPlan::set(const QString& number, const Station& station) {
    // Replaces the whole station, options included, or adds a new one. A number ending in "*"
    // becomes a prefix entry.
    entries_[number] = station;
}

void NumberPlan::setOptions(const QString& number, const CentreOptions& options) {
    // Looks for the key as written, so options for "017*" go to that prefix entry. The station is
    // changed as a copy, which leaves others_ untouched.
    const auto it = entries_.find(number);
    Station station = it == entries_.end() ? others_ : it->second;
    station.options = options;
    set(number, station);
}

Station NumberPlan::lookup(const QString& number) const {
    if (const auto exact = entries_.find(number); exact != entries_.end())
        return exact->second;
    const Station* best = &others_;
    // Below 0, so that the pattern "*", whose prefix is empty, still wins over others_.
    qsizetype bestLength = -1;
    for (const auto& [pattern, station] : entries_) {
        const QStringView prefix = QStringView(pattern).chopped(pattern.endsWith(u'*') ? 1 : 0);
        // With "017*" and "01722*" in the plan, 0172255 matches both and gets the second, as 5 is
        // more than 3. Entries without a "*" were dealt with by the exact search.
        if (pattern.endsWith(u'*') && number.startsWith(prefix) && prefix.size() > bestLength) {
            best = &station;
            bestLength = prefix.size();
        }
    }
    return *best;
}

// "T0172,227-8020" becomes "01722278020". A dial string without digits gives an empty number,
// which is looked up like any other.
QString dialledNumber(QByteArrayView dialString) {
    QString number;
    for (const char c : dialString) {
        if ((c >= '0' && c <= '9') || c == '*' || c == '#')
            number.append(QChar::fromLatin1(c));
    }
    return number;
}

QString nameOf(Answer answer) {
    for (const auto& entry : answerTable) {
        if (entry.answer == answer)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

// The name must match exactly, in lower case.
std::optional<Answer> answerNamed(const QString& name) {
    for (const auto& entry : answerTable) {
        if (name == QLatin1StringView(entry.name))
            return entry.answer;
    }
    return std::nullopt;
}

QStringList answerNames() {
    QStringList names;
    for (const auto& entry : answerTable)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

std::optional<Station> parseStation(const QString& text, QString* error) {
    // split() returns at least one item even for empty text, so first() is valid and an empty text
    // is reported as an unknown answer.
    const QStringList items = text.split(u',');
    const auto answer = answerNamed(items.first());
    if (!answer) {
        *error = QStringLiteral("unknown answer \"%1\" (one of: %2)")
                     .arg(items.first(), answerNames().join(u", "));
        return std::nullopt;
    }
    Station station{*answer, {}};
    // "tap,drop=1,case=lower" applies two options to a TAP station. A repeated option overrides
    // the earlier one, and a trailing comma fails as an empty option. Options are not checked
    // against the kind.
    for (const QString& option : items.sliced(1)) {
        if (!applyOption(option, &station.options)) {
            *error = QStringLiteral("bad station option \"%1\"").arg(option);
            return std::nullopt;
        }
    }
    return station;
}

QString stationSyntax() {
    // The option lines are written by hand and must follow applyOption(); only the kinds come from
    // answerTable.
    return QStringLiteral(
               "KIND[,OPTION...] with KIND one of %1 and the centres' OPTIONs\n"
               "  drop=N               the first N answers of each call are lost on the line\n"
               "  mute-after=N         every answer after the first N of a call is lost\n"
               "  late=MS              every answer leaves MS milliseconds late\n"
               "  late-logon=MS        TAP: the answers to logons leave MS ms late, in place of "
               "late\n"
               "  lose-trn=NN          UCP: the answers to frames with TRN NN are lost\n"
               "  case=lower|upper     answers in lower or upper case\n"
               "  refuse[=CODE]        refuses every message (UCP error CODE, default 04; TAP RS)\n"
               "  silent-bad-checksum  no answer at all to a frame with a wrong checksum\n"
               "  banner=TEXT          TAP: TEXT and CR LF before the first \"ID=\"\n"
               "  files=DIR            mailbox: the folder whose files it offers for download")
        .arg(answerNames().join(u", "));
}

} // namespace modemsim
