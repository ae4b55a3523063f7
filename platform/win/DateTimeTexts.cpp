/*
 * Supplies the current moment and writes dates and times with strftime in the LC_TIME locale. The
 * moment comes from a process-wide override if one is set, otherwise from the system clock; the
 * two text functions work only on the value passed in. Each of them builds a TimeLocale for the
 * one call, so a changed environment takes effect at the next.
 */
#include "platform/win/DateTimeTexts.h"

#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace win {
namespace {

std::optional<QDateTime>& fixedDateTime() {
    static std::optional<QDateTime> fixed;
    return fixed;
}

// The environment's LC_TIME locale, falling back to C when the named locale is not installed,
// as setlocale would leave it.
class TimeLocale {
public:
    TimeLocale() : locale_(newlocale(LC_TIME_MASK, "", locale_t(0))) {
        if (locale_ == locale_t(0))
            locale_ = newlocale(LC_TIME_MASK, "C", locale_t(0));
    }
    ~TimeLocale() {
        if (locale_ != locale_t(0))
            freelocale(locale_);
    }
    // A copy would hold the same handle, and both destructors would free it.
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    QString format(const char* pattern, const std::tm& moment) const {
        char text[128];
        const std::size_t length = strftime_l(text, sizeof text, pattern, &moment, locale_);
        return decode(QByteArray(text, qsizetype(length)));
    }

private:
    QString decode(const QByteArray& bytes) const {
        if (std::strcmp(nl_langinfo_l(CODESET, locale_), "UTF-8") == 0)
            return QString::fromUtf8(bytes);
        return QString::fromLatin1(bytes);
    }

    locale_t locale_;
};

std::tm brokenDown(QDate date) {
    std::tm moment{};
    moment.tm_year = date.year() - 1900;
    moment.tm_mon = date.month() - 1;
    moment.tm_mday = date.day();
    // Qt counts Monday 1 to Sunday 7, struct tm Sunday 0 to Saturday 6: 7 % 7 gives 0 for Sunday,
    // the others keep their number.
    moment.tm_wday = date.dayOfWeek() % 7;
    moment.tm_yday = date.dayOfYear() - 1;
    return moment;
}

std::tm brokenDown(QTime time) {
    std::tm moment{};
    // Days of the month start at 1, so a zeroed field would be out of range.
    moment.tm_mday = 1;
    moment.tm_hour = time.hour();
    moment.tm_min = time.minute();
    moment.tm_sec = time.second();
    return moment;
}

} // namespace

QDateTime currentDateTime() {
    if (fixedDateTime())
        return *fixedDateTime();
    return QDateTime::currentDateTime();
}

void setFixedDateTime(std::optional<QDateTime> fixed) {
    fixedDateTime() = std::move(fixed);
}

QString shortDateText(QDate date) {
    if (!date.isValid())
        return QString();
    return TimeLocale().format("%x", brokenDown(date));
}

QString longTimeText(QTime time) {
    if (!time.isValid())
        return QString();
    return TimeLocale().format("%X", brokenDown(time));
}

} // namespace win
