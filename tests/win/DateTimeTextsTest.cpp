/*
 * Checks the short date and long time texts under several locale settings, and the current time
 * that tests can fix. The locale tests change the process environment, which the texts follow anew
 * on each call, so the fixture saves LC_ALL and LC_TIME and puts them back. A German locale is
 * looked for among the installed ones first, then compiled into a temporary folder that LOCPATH
 * names; tests that need it are skipped when neither works.
 */
#include "platform/win/DateTimeTexts.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <locale.h>

#include <optional>

namespace {

// Sets the regional settings that the date and time texts follow, and puts the user's back.
// A German locale is compiled into a private folder when the system has none installed.
class RegionalSettings : public testing::Test {
protected:
    // LOCPATH goes before its folder does, or later locale lookups would search a deleted path.
    // Clearing the pointer lets a repeated run of the suite compile again.
    static void TearDownTestSuite() {
        if (compiled_)
            qunsetenv("LOCPATH");
        delete compiled_;
        compiled_ = nullptr;
    }
    void TearDown() override {
        restore("LC_ALL", savedAll_);
        restore("LC_TIME", savedTime_);
    }

    static constexpr const char* german = "de_DE.UTF-8";

    static void useTimeLocale(const char* name) {
        // LC_ALL outranks LC_TIME, so a value left by the user would hide the one set here.
        qunsetenv("LC_ALL");
        qputenv("LC_TIME", name);
    }

    static bool germanAvailable() {
        if (installed(german))
            return true;
        // The pointer stays set even when localedef fails, so the attempt is made once per suite
        // and later tests go straight to the final check.
        if (!compiled_) {
            compiled_ = new QTemporaryDir;
            const int result = QProcess::execute(
                "localedef", {"-i", "de_DE", "-f", "UTF-8", compiled_->filePath(german)});
            // localedef gives 1 when it wrote the locale but had warnings, so that counts as well;
            // a failed start or a crash gives a negative result.
            if (result == 0 || result == 1)
                qputenv("LOCPATH", compiled_->path().toLocal8Bit());
        }
        return installed(german);
    }

    static bool installed(const char* name) {
        const locale_t locale = newlocale(LC_TIME_MASK, name, locale_t(0));
        if (locale == locale_t(0))
            return false;
        freelocale(locale);
        return true;
    }

private:
    // nullopt keeps an unset variable apart from one set to an empty text, so restore() can unset
    // it again.
    static std::optional<QByteArray> saved(const char* name) {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }
    static void restore(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    static inline QTemporaryDir* compiled_ = nullptr;
    // Initialized while the fixture is constructed, before a test body can change the environment.
    std::optional<QByteArray> savedAll_ = saved("LC_ALL");
    std::optional<QByteArray> savedTime_ = saved("LC_TIME");
};

TEST_F(RegionalSettings, CLocaleWritesMonthDayYearAndTwentyFourHours) {
    struct Case {
        QDate date;
        QTime time;
        const char* dateText;
        const char* timeText;
    };
    useTimeLocale("C");
    for (const Case& c : {Case{QDate(1996, 3, 15), QTime(14, 5, 9), "03/15/96", "14:05:09"},
                          Case{QDate(2000, 1, 1), QTime(0, 0, 0), "01/01/00", "00:00:00"},
                          Case{QDate(1999, 12, 31), QTime(23, 59, 59), "12/31/99", "23:59:59"}}) {
        EXPECT_EQ(win::shortDateText(c.date), c.dateText);
        EXPECT_EQ(win::longTimeText(c.time), c.timeText);
    }
}

TEST_F(RegionalSettings, GermanLocaleWritesDayMonthYear) {
    if (!germanAvailable())
        GTEST_SKIP() << german << " is not installed";
    useTimeLocale(german);
    EXPECT_EQ(win::shortDateText(QDate(1996, 3, 15)), "15.03.1996");
    EXPECT_EQ(win::longTimeText(QTime(14, 5, 9)), "14:05:09");
}

TEST_F(RegionalSettings, LocaleThatIsNotInstalledFallsBackToC) {
    useTimeLocale("xx_XX.nonexistent");
    EXPECT_EQ(win::shortDateText(QDate(1996, 3, 15)), "03/15/96");
}

TEST_F(RegionalSettings, ChangedSettingsCountFromTheNextCall) {
    if (!germanAvailable())
        GTEST_SKIP() << german << " is not installed";
    const QDate date(1996, 3, 15);
    useTimeLocale("C");
    EXPECT_EQ(win::shortDateText(date), "03/15/96");
    useTimeLocale(german);
    EXPECT_EQ(win::shortDateText(date), "15.03.1996");
    // LC_TIME is still German here, so the text changes back only because LC_ALL takes precedence.
    qputenv("LC_ALL", "C");
    EXPECT_EQ(win::shortDateText(date), "03/15/96");
}

TEST_F(RegionalSettings, InvalidDateOrTimeGivesEmptyText) {
    EXPECT_TRUE(win::shortDateText(QDate()).isEmpty());
    EXPECT_TRUE(win::longTimeText(QTime()).isEmpty());
}

TEST(CurrentDateTime, FixedUntilReleased) {
    const QDateTime fixed(QDate(1996, 3, 15), QTime(14, 5, 9));
    win::setFixedDateTime(fixed);
    EXPECT_EQ(win::currentDateTime(), fixed);
    EXPECT_EQ(win::currentDateTime(), fixed);
    // The fixed time outlives the test unless it is released; the real clock cannot still read
    // 1996.
    win::setFixedDateTime(std::nullopt);
    EXPECT_NE(win::currentDateTime(), fixed);
}

} // namespace
