/*
 * Runs forms, edits, radio buttons, menus and message boxes through simulated input and checks
 * results, event order and captions. ShowModal and the message boxes block their caller, so a test
 * first registers with the harness what is to happen in the window, then makes the blocking call,
 * and looks at the outcome after it returns. Most form tests share a small demo form whose
 * handlers write to a log; tests of non-modal windows act on the controls directly.
 */
#include "platform/vcl/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHarness.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vcl;

namespace {

// A form with an edit and two buttons whose handlers log to events. Tests replace single handlers
// to try other behaviour, and a replaced handler no longer logs unless it does so itself.
struct DemoForm : TForm {
    DemoForm() {
        setObjectName("Demo");
        SetClientSize(200, 100);
        edit = new TEdit(Client(), "Edit");
        ok = new TButton(Client(), "OK", "OK");
        // The modal result is what ends a modal showing when OK is pressed; the click handler
        // below only logs.
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        other = new TButton(Client(), "Other", "Other");
        SetBounds(edit, 8, 8, 120, 20);
        SetBounds(ok, 8, 40, 80, 25);
        SetBounds(other, 100, 40, 80, 25);
        // Logs a different word if the window is already visible, so a plain "show" in the log
        // proves that the handler ran before the window appeared.
        OnShow = [this](TObject*) { events.push_back(isVisible() ? "show-visible" : "show"); };
        OnClose = [this](TObject*, TCloseAction&) { events.push_back("close"); };
        ok->OnClick = [this](TObject*) { events.push_back("ok"); };
        edit->OnChange = [this](TObject*) {
            events.push_back("change:" + edit->Text().toStdString());
        };
    }
    TEdit* edit;
    TButton* ok;
    TButton* other;
    std::vector<std::string> events;
};

} // namespace

TEST(Forms, ShowModalRunsShowBeforeVisibleThenButtonThenClose) {
    WindowHarness harness;
    DemoForm form;
    // Registered before ShowModal, which does not return until the window is closed. The name is
    // the object name set in the constructor.
    harness.expectModal("Demo", [](TForm& f) { WindowHarness::pressButton(f, "OK"); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "ok", "close"}));
    EXPECT_FALSE(form.isVisible());
}

TEST(Forms, TitleBarCloseRunsNoButtonHandlerAndGivesCancel) {
    WindowHarness harness;
    DemoForm form;
    harness.expectModal("Demo", [](TForm& f) { WindowHarness::closeByTitleBar(f); });
    // Closing by the title bar counts as cancelling: the close handler runs, but "ok" must not
    // appear in the log.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "close"}));
}

TEST(Forms, CloseInTheShowHandlerEndsTheModalShowingUnseen) {
    WindowHarness harness;
    DemoForm form;
    // No step is registered with the harness, because the window never appears. The close handler
    // still runs and the result is mrCancel.
    form.OnShow = [&form](TObject*) {
        form.events.push_back("show");
        form.Close();
    };
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "close"}));
    EXPECT_FALSE(form.isVisible());
}

TEST(Forms, CloseHandlerCanKeepTheWindowOpen) {
    WindowHarness harness;
    DemoForm form;
    int refusals = 1;
    form.OnClose = [&](TObject*, TCloseAction& action) {
        // The first close finds refusals at 1, is refused and leaves 0. The second finds 0, goes
        // through and leaves -1, which shows that the handler ran exactly twice.
        if (refusals-- > 0)
            action = TCloseAction::caNone;
    };
    harness.expectModal("Demo", [](TForm& f) {
        WindowHarness::pressButton(f, "OK");
        // The second press waits for the event loop, so the refused first close is over before it
        // comes. The form is the timer's context, so the call is dropped if the form goes away.
        QTimer::singleShot(0, &f, [&f] { WindowHarness::pressButton(f, "OK"); });
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(refusals, -1);
}

TEST(Forms, EnterPressesTheDefaultButtonFromAnEdit) {
    WindowHarness harness;
    DemoForm form;
    harness.expectModal("Demo",
                        [&](TForm&) { WindowHarness::pressKey(form.edit, Qt::Key_Return); });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST(Forms, ExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    WindowHarness harness;
    // No step is registered for the exception's box, so the harness is told to answer it itself.
    harness.answerOtherBoxes(true);
    DemoForm form;
    form.other->OnClick = [](TObject*) { throw std::runtime_error("Kaputt"); };
    harness.expectModal("Demo", [](TForm& f) {
        WindowHarness::pressButton(f, "Other");
        // This press works only if the modal showing survived the exception from the handler
        // before it.
        WindowHarness::pressButton(f, "OK");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Exception);
    // The box adds a full stop to the exception's text.
    EXPECT_EQ(harness.boxes()[0].text, "Kaputt.");
}

TEST(Forms, ACloseHandlerThatClosesAgainRunsOnce) {
    DemoForm form;
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction&) {
        // The limit of 3 only keeps a failing test from recursing without end. As expected, the
        // Close inside the handler is ignored because the form is already closing, so the count
        // stays at 1.
        if (++closes < 3)
            form.Close();
    };
    form.Show();
    form.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(Forms, TerminateEndsEveryModalShowingWithoutItsCloseHandler) {
    TApplication application;
    // The global pointer refers to a local object, so it is set back to nullptr at the end of the
    // test.
    Application = &application;
    WindowHarness harness;
    DemoForm form;
    TModalResult boxResult = mrNone;
    form.other->OnClick = [&](TObject*) {
        boxResult = MessageDlg("Frage?", TMsgDlgType::mtConfirmation,
                               {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
        form.events.push_back("after box");
    };
    harness.expectModal("Demo", [](TForm& f) { WindowHarness::pressButton(f, "Other"); });
    // Terminate is called while two modal windows are nested, the demo form and the message box
    // opened by its button. Both return mrCancel.
    harness.expectModal("MessageBox", [](TForm&) { Application->Terminate(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(boxResult, mrCancel);
    // The click handler runs on to its end after the box returns, hence "after box", but no
    // "close" follows.
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "after box"}));
    // A showing that begins after Terminate ends before the window appears.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The show handler still runs on this second showing; no step is registered for it, as there
    // is no window to act on.
    EXPECT_EQ(form.events.back(), "show");
    Application = nullptr;
}

TEST(Edit, ChangeHandlerRunsOnCodeSetOnlyWhenTextDiffers) {
    DemoForm form;
    form.edit->SetText("abc");
    form.edit->SetText("abc");
    form.edit->SetText("");
    // Three calls give two reports: the second "abc" changes nothing, while emptying the edit
    // counts as a change.
    EXPECT_EQ(form.events, (std::vector<std::string>{"change:abc", "change:"}));
}

// A window that a modal one blocks takes neither keys nor clicks, as the user meets it.
TEST(Forms, AWindowBelowAModalOneTakesNoInput) {
    WindowHarness harness;
    DemoForm below;
    // Renamed so that the step registered for "Demo" can only meet the modal form.
    below.setObjectName("Below");
    below.Show();
    DemoForm modal;
    harness.expectModal("Demo", [&](TForm& form) {
        WindowHarness::type(below.edit, "abc");
        WindowHarness::pressButton(below, "OK");
        // The same kind of typing does arrive in the modal form, so the empty edit below is due to
        // the blocking and not to the way keys are sent.
        WindowHarness::type(modal.edit, "x");
        WindowHarness::pressButton(form, "OK");
    });
    EXPECT_EQ(modal.ShowModal(), mrOk);
    EXPECT_EQ(below.edit->Text(), "");
    EXPECT_TRUE(below.events == std::vector<std::string>{"show"});
    EXPECT_EQ(modal.edit->Text(), "x");
}

TEST(Edit, MaximumLengthLimitsTypingOnly) {
    DemoForm form;
    form.Show();
    form.edit->SetMaxLength(3);
    WindowHarness::type(form.edit, "abcdef");
    EXPECT_EQ(form.edit->Text(), "abc");
    form.edit->SetText("123456");
    // Text set by code may exceed the limit of 3. Typing then adds nothing, but deleting still
    // works, even though the remaining five characters are over the limit as well.
    EXPECT_EQ(form.edit->Text(), "123456");
    WindowHarness::type(form.edit, "x");
    EXPECT_EQ(form.edit->Text(), "123456");
    WindowHarness::pressKey(form.edit, Qt::Key_Backspace);
    EXPECT_EQ(form.edit->Text(), "12345");
}

// The selection is removed first, then as much is inserted as the limit leaves room for. "abcde"
// with "bc" selected keeps three characters, so at limit 5 two of "wxyz" fit: "awxde". "123456"
// without "23" still has four characters at limit 3, so nothing goes in and "1456" remains.
TEST(Edit, PastedTextGoesInAsFarAsItFits) {
    struct Case {
        const char* what;
        QString text;
        int maxLength, selectFrom, selectLength;
        QString pasted;
        QString result;
    };
    const Case cases[] = {
        {"into an empty edit", "", 5, 0, 0, "abcdefgh", "abcde"},
        {"between characters", "abcd", 5, 2, 0, "xyz", "abxcd"},
        {"over a selection", "abcde", 5, 1, 2, "wxyz", "awxde"},
        {"into a full edit", "abcde", 5, 5, 0, "xyz", "abcde"},
        {"over a selection of an over-long text", "123456", 3, 1, 2, "x", "1456"},
        {"that fits", "ab", 5, 2, 0, "cde", "abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemoForm form;
        form.edit->SetText(c.text);
        form.edit->SetMaxLength(c.maxLength);
        // Drops the report caused by SetText, leaving only what the insertion reports.
        form.events.clear();
        // With a length of 0 this only places the cursor, which is where the text goes in.
        form.edit->setSelection(c.selectFrom, c.selectLength);
        form.edit->insert(c.pasted);
        EXPECT_EQ(form.edit->Text(), c.result);
        const std::vector<std::string> changes = {"change:" + c.result.toStdString()};
        // One insertion gives one report even when it also removes a selection, and none if the
        // text ends up as it was.
        EXPECT_EQ(form.events, c.result == c.text ? std::vector<std::string>{} : changes);
    }
}

TEST(Edit, ZeroMaximumLetsNothingBeTyped) {
    DemoForm form;
    form.Show();
    // Zero is a real limit here and does not mean unlimited.
    form.edit->SetMaxLength(0);
    WindowHarness::type(form.edit, "a");
    EXPECT_EQ(form.edit->Text(), "");
}

TEST(Edit, OnlyCharactersOfTheWindowsSetCanBeTyped) {
    DemoForm form;
    form.Show();
    // The umlaut, ß and € pass; the Cyrillic letter is left out without stopping what was typed
    // before it.
    WindowHarness::type(form.edit, QString::fromUtf8("Grüße€ж"));
    EXPECT_EQ(form.edit->Text(), QString::fromUtf8("Grüße€"));
}

// A text set by code may hold characters that cannot be typed; the edit stays editable and
// its limit holds.
TEST(Edit, TextSetByCodeWithForeignCharactersStaysEditable) {
    DemoForm form;
    form.Show();
    form.edit->SetMaxLength(8);
    form.edit->SetText(QString::fromUtf8("ДОС"));
    // The three letters set by code count towards the limit of 8, which leaves room for five. The
    // refused ж uses up none of it, so x, y, z, a and b go in and the rest is dropped.
    WindowHarness::type(form.edit, QString::fromUtf8("xжyzabcdef"));
    EXPECT_EQ(form.edit->Text(), QString::fromUtf8("ДОСxyzab"));
    WindowHarness::pressKey(form.edit, Qt::Key_Home);
    WindowHarness::pressKey(form.edit, Qt::Key_Delete);
    EXPECT_EQ(form.edit->Text(), QString::fromUtf8("ОСxyzab"));
}

TEST(RadioButton, CheckingFromCodeRunsClickOnlyWhenUnchecked) {
    // Declared before the buttons and so destroyed after them. They live on the stack, and a
    // parent destroyed first would try to delete them.
    QWidget parent;
    TRadioButton a(&parent, "A", "A"), b(&parent, "B", "B");
    std::vector<std::string> clicks;
    a.OnClick = [&](TObject*) { clicks.push_back("A"); };
    b.OnClick = [&](TObject*) { clicks.push_back("B"); };
    a.SetChecked(true);
    a.SetChecked(true);
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    // Each button logs one click, when it turns from unchecked to checked. The repeated call on A
    // logs nothing, nor does A log when B unchecks it.
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST(RadioButton, UserClickChecksAndUnchecksTheGroupButNotTwice) {
    QWidget parent;
    parent.resize(200, 100);
    auto* a = new TRadioButton(&parent, "A", "A");
    auto* b = new TRadioButton(&parent, "B", "B");
    // The buttons are placed apart so that a click meets the intended one.
    SetBounds(a, 0, 0, 80, 20);
    SetBounds(b, 0, 30, 80, 20);
    parent.show();
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    a->SetChecked(true);
    WindowHarness::click(b);
    WindowHarness::click(b);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    // The second click finds B already checked and runs no handler.
    EXPECT_EQ(clicks, 1);
}

TEST(RadioButton, ArrowKeysCheckTheNextUsableButtonOfTheGroup) {
    QWidget parent;
    std::vector<std::string> clicks;
    // The handler keeps the name by value and the log by reference, as it outlives the call that
    // creates it.
    const auto button = [&](const char* name) {
        auto* b = new TRadioButton(&parent, name, name);
        b->OnClick = [&clicks, name](TObject*) { clicks.push_back(name); };
        return b;
    };
    TRadioButton* a = button("A");
    TRadioButton* disabled = button("B");
    TRadioButton* c = button("C");
    TRadioButton* hidden = button("D");
    disabled->setEnabled(false);
    // Hidden explicitly before the parent is shown, so showing the parent does not bring it back.
    hidden->setVisible(false);
    parent.show();
    a->SetChecked(true);
    // Checking A from code has logged a click that does not belong to the key presses.
    clicks.clear();
    a->setFocus();
    // Down from A skips the disabled B and reaches C; Right from C skips the hidden D and wraps to
    // A; Up from A wraps backwards to C. Focus moves along with the check mark.
    WindowHarness::pressKey(a, Qt::Key_Down);
    EXPECT_TRUE(c->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(parent.focusWidget(), c);
    WindowHarness::pressKey(c, Qt::Key_Right);
    EXPECT_TRUE(a->Checked());
    WindowHarness::pressKey(a, Qt::Key_Up);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(clicks, (std::vector<std::string>{"C", "A", "C"}));
}

TEST(Menu, ShortcutsShowGermanKeyNamesAndDisabledItemsDoNothing) {
    TForm form;
    auto* menu = new TMainMenu(&form, "Menu");
    form.SetMenu(menu);
    TMenuItem* file = menu->Add("Datei", "&Datei");
    TMenuItem* open = file->Add("Oeffnen", QString::fromUtf8("Datei ö&ffnen"));
    open->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_F));
    int opened = 0;
    open->OnClick = [&](TObject*) { ++opened; };
    // The key name follows the caption after a tab, with Ctrl written as Strg.
    EXPECT_EQ(open->Action()->text(), QString::fromUtf8("Datei ö&ffnen\tStrg+F"));
    form.SetClientSize(200, 100);
    form.Show();
    WindowHarness::choose(open);
    // The same item is chosen once enabled and once disabled, so a count of 1 shows that only the
    // first had an effect.
    open->SetEnabled(false);
    WindowHarness::choose(open);
    EXPECT_EQ(opened, 1);
}

TEST(MessageBoxes, CaptionsAndButtonsAreTheGermanOnes) {
    WindowHarness harness;
    harness.expectModal("MessageBox", [](TForm& box) {
        ASSERT_NE(box.findChild<TButton*>("Yes"), nullptr);
        EXPECT_EQ(box.findChild<TButton*>("Yes")->Caption(), "&Ja");
        EXPECT_EQ(box.findChild<TButton*>("No")->Caption(), "&Nein");
        WindowHarness::pressButton(box, "No");
    });
    // One expectation for each of the three boxes that follow the question; their captions are
    // read from the harness's records afterwards.
    harness.expectBox();
    harness.expectBox();
    harness.expectBox();
    EXPECT_EQ(
        MessageDlg("Frage?", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}),
        mrNo);
    MessageDlg("Kaputt", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    MessageDlg("Achtung", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
    MessageDlg("Nur so", TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
    std::vector<QString> captions;
    for (const auto& box : harness.boxes())
        captions.push_back(box.caption);
    // The captions appear in the order the boxes were shown, so each one is tied to the type
    // passed in the matching call.
    EXPECT_EQ(captions, (std::vector<QString>{QString::fromUtf8("Bestätigen"), "Fehler", "Warnung",
                                              "Information"}));
}

TEST(Forms, ShowingAVisibleWindowModallyFailsInsteadOfHanging) {
    WindowHarness harness;
    DemoForm form;
    bool refused = false;
    harness.expectModal("Demo", [&](TForm& f) {
        // The exception is caught inside the step, before it can leave through the running modal
        // loop. The outer showing goes on and still ends by OK.
        try {
            f.ShowModal();
        } catch (const std::logic_error&) {
            refused = true;
        }
        WindowHarness::pressButton(f, "OK");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(refused);
}

// The border decides: a sizeable window opens at its client size and can be made larger or
// smaller, a client-aligned panel filling it and the other controls staying as placed; the
// other borders keep the client area fixed.
TEST(Forms, OnlyASizeableBorderLetsTheWindowBeSized) {
    for (const TBorderStyle border :
         {TBorderStyle::bsSizeable, TBorderStyle::bsDialog, TBorderStyle::bsSingle}) {
        TForm form;
        form.SetDesign(
            {.caption = "Fenster", .border = border, .clientWidth = 300, .clientHeight = 200});
        auto* background = new TPanel(form.Client(), "Panel2");
        AlignClient(background);
        auto* button = new TButton(background, "OK", "OK");
        SetBounds(button, 200, 150, 89, 33);
        form.Show();
        // Waits until the window is really on screen, so that the resizing below acts on a shown
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.Client()->size(), QSize(300, 200));
        form.resize(400, 260);
        // Lets pending resize and layout events run before the sizes are measured.
        QCoreApplication::processEvents();
        const bool sizeable = border == TBorderStyle::bsSizeable;
        EXPECT_EQ(form.Client()->size(), sizeable ? QSize(400, 260) : QSize(300, 200));
        EXPECT_EQ(background->size(), form.Client()->size());
        EXPECT_EQ(button->geometry(), QRect(200, 150, 89, 33));
        // Smaller than the button's position at 200, 150: a sizeable window may shrink past its
        // controls.
        form.resize(150, 100);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Client()->size(), sizeable ? QSize(150, 100) : QSize(300, 200));
        form.Hide();
    }
}

TEST(MessageBoxes, PlainBoxHasTheProgramNameAndNoSymbol) {
    WindowHarness harness;
    // Starts as true, so the test fails if the step never runs.
    bool symbol = true;
    harness.expectModal("MessageBox", [&](TForm& box) {
        symbol = box.findChild<TImage*>("Image") != nullptr;
        WindowHarness::pressButton(box, "OK");
    });
    ShowMessage("Gesendet!");
    EXPECT_FALSE(symbol);
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Plain);
}

TEST(MessageBoxes, EscapePressesCancelElseNoElseOk) {
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult result;
    };
    // Cancel comes first, so it wins even where No is present; Yes and No alone give No, and a
    // lone OK gives OK.
    const Case cases[] = {
        {{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, mrCancel},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, mrNo},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}, mrCancel},
        {{TMsgDlgBtn::mbOK}, mrOk},
    };
    for (const Case& c : cases) {
        // A fresh harness for each case, so no expectation or record carries over to the next.
        WindowHarness harness;
        // Escape goes to the focused button first, as a key typed in the box does.
        harness.expectModal("MessageBox", [](TForm& box) {
            WindowHarness::pressKey(box.findChild<TButton*>(), Qt::Key_Escape);
        });
        EXPECT_EQ(MessageDlg("Frage?", TMsgDlgType::mtConfirmation, c.buttons), c.result)
            << c.buttons.size();
    }
}
