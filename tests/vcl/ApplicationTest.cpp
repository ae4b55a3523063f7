/*
 * Checks that setting the application's title leaves Qt's display name untouched, and that an
 * exception escaping a guarded call ends up in a box captioned with that title. The fixture
 * publishes its own application object through the global pointer for the length of each test.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHarness.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vcl;

namespace {

class WithApplication : public ::testing::Test {
protected:
    void SetUp() override { Application = &application; }
    void TearDown() override { Application = nullptr; }
    TApplication application;
};

} // namespace

// Qt's display name would follow every window title that does not end with it on the title
// bar ("Info — Umbo-Mail 0.1"), so the application's title must stay out of it.
TEST_F(WithApplication, TitleLeavesTheWindowCaptionsAlone) {
    const QString displayName = QGuiApplication::applicationDisplayName();
    application.SetTitle("Umbo-Mail 0.1");
    EXPECT_EQ(application.Title(), "Umbo-Mail 0.1");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
}

TEST_F(WithApplication, ExceptionBoxHasTheTitleAndEndsTheTextWithAFullStopWhereTheOldOneDid) {
    application.SetTitle("Umbo-Mail 0.1");
    struct Case {
        const char* message;
        QString shown;
    };
    // In these cases a full stop is added after a letter, a digit or a question mark, but not
    // after a full stop, an exclamation mark or a closing bracket. An empty text stays empty.
    const Case cases[] = {
        {"E/A-Fehler 5", "E/A-Fehler 5."},
        {"Schon zu Ende.", "Schon zu Ende."},
        {"Kaputt!", "Kaputt!"},
        {"Port (COM2)", "Port (COM2)"},
        {"Wirklich?", "Wirklich?."},
        {"", ""},
    };
    WindowHarness harness;
    harness.answerOtherBoxes(true);
    for (const Case& c : cases)
        guarded([&] { throw std::runtime_error(c.message); });
    // Stops the test on a wrong count, since the loop below indexes both sequences together.
    ASSERT_EQ(harness.boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(harness.boxes()[i].kind, BoxRecord::Kind::Exception);
        EXPECT_EQ(harness.boxes()[i].caption, "Umbo-Mail 0.1");
        EXPECT_EQ(harness.boxes()[i].text, cases[i].shown) << cases[i].message;
    }
}
