/*
 * Ends the program from inside window handlers and checks what the windows do afterwards. The
 * fixture puts a new application into the global pointer for each test and creates two forms
 * through it, so handlers and fixture act on the same object. Teardown destroys the forms while
 * that application still exists.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class Halt : public ::testing::Test {
protected:
    void SetUp() override {
        Application = new TApplication();
        Application->CreateForm(main);
        Application->CreateForm(page);
    }
    void TearDown() override {
        Application->DestroyForms();
        delete Application;
        Application = nullptr;
    }
    TForm* main = nullptr;
    TForm* page = nullptr;
};

// Ending the program inside a modal showing ends that showing; no window shows afterwards.
TEST_F(Halt, EndsTheModalShowingAndNoWindowShowsAfterwards) {
    bool shownAgain = false;
    // The zero timer delays the halt until the modal loop runs, so it ends a showing that is
    // already open.
    page->OnShow = [](TObject*) { QTimer::singleShot(0, [] { Application->Halt(); }); };
    EXPECT_EQ(page->ShowModal(), mrCancel);
    EXPECT_TRUE(Application->Halted());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(page->Visible());
    page->OnShow = [&shownAgain](TObject*) { shownAgain = true; };
    EXPECT_EQ(page->ShowModal(), mrCancel);
    main->Show();
    EXPECT_FALSE(shownAgain);
    EXPECT_FALSE(main->Visible());
}

TEST_F(Halt, AShowHandlerThatEndsTheProgramLeavesItsWindowHidden) {
    main->OnShow = [](TObject*) { Application->Halt(); };
    main->Show();
    EXPECT_FALSE(main->Visible());
}

} // namespace
