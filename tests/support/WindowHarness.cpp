#include "tests/support/WindowHarness.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

WindowHarness::WindowHarness() {
    vcl::setModalObserver([this](vcl::TForm& form) { onModal(form); });
    vcl::setBoxObserver([this](const vcl::BoxRecord& box) { boxes_.push_back(box); });
}

WindowHarness::~WindowHarness() {
    vcl::setModalObserver({});
    vcl::setBoxObserver({});
    // The message is built only when the check fails, so front() is never called on an empty
    // queue.
    EXPECT_TRUE(script_.empty()) << "a scripted window never appeared: "
                                 << script_.front().first.toStdString();
}

void WindowHarness::expectModal(const QString& formName, Action action) {
    script_.emplace_back(formName, std::move(action));
}

void WindowHarness::expectBox(const QString& button) {
    // A box is scripted like any other form, under the fixed name "MessageBox". The button name is
    // captured by value because the action runs long after this call.
    expectModal("MessageBox", [button](vcl::TForm& box) { pressButton(box, button); });
}

std::vector<QString> WindowHarness::boxTexts() const {
    std::vector<QString> texts;
    for (const auto& box : boxes_)
        texts.push_back(box.text);
    return texts;
}

void WindowHarness::onModal(vcl::TForm& form) {
    const bool isBox = form.objectName() == "MessageBox";
    // Only the front entry counts. A window out of turn leaves it in place for a later one.
    if (!script_.empty() && script_.front().first == form.objectName()) {
        // The entry leaves the queue before its action runs, because the action may open a further
        // modal window. That one enters here again and must find its own entry in front.
        Action action = std::move(script_.front().second);
        script_.pop_front();
        action(form);
        return;
    }
    if (isBox && answerOtherBoxes_) {
        form.PressDefaultButton();
        return;
    }
    const QString text = isBox ? static_cast<vcl::TMessageForm&>(form).Text() : form.Caption();
    ADD_FAILURE() << "unexpected modal window " << form.objectName().toStdString() << ": "
                  << text.toStdString();
    // A modal result lets the window close, so the test goes on with its failure noted instead of
    // waiting for an answer.
    form.SetModalResult(vcl::mrCancel);
}

namespace {

// Keys go to the window on the screen, which hands them to the control that has its focus; a
// window that a modal one blocks takes none.
QWindow* focusedWindowOf(QWidget* control) {
    QWindow* window = control->window()->windowHandle();
    EXPECT_NE(window, nullptr) << "the window of " << control->objectName().toStdString()
                               << " has never been shown";
    if (window)
        control->setFocus();
    return window;
}

} // namespace

void WindowHarness::type(QWidget* control, const QString& text) {
    QWindow* window = focusedWindowOf(control);
    if (!window)
        return;
    for (QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber()
                                ? Qt::Key(c.toUpper().unicode())
                                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
    }
}

void WindowHarness::pressKey(QWidget* control, Qt::Key key) {
    if (QWindow* window = focusedWindowOf(control))
        QTest::keyClick(window, key);
}

void WindowHarness::clearText(QWidget* control) {
    if (QWindow* window = focusedWindowOf(control)) {
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Delete);
    }
}

namespace {

// Notes whether a press reached the control.
class PressSeen : public QObject {
public:
    explicit PressSeen(QWidget* control) : control_(control) { control->installEventFilter(this); }
    ~PressSeen() override { control_->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            seen = true;
        return false;
    }

private:
    QWidget* control_;
};

// The click goes to the window on the screen at the control's place, as the user's does, so
// that a window which a modal one blocks does not get it.
bool clickInWindow(QWidget* control, QPoint where) {
    EXPECT_NE(control, nullptr);
    if (!control)
        return false;
    QWindow* window = control->window()->windowHandle();
    EXPECT_NE(window, nullptr) << "the window of " << control->objectName().toStdString()
                               << " has never been shown";
    if (!window)
        return false;
    if (window->isVisible() && !QTest::qWaitForWindowExposed(window))
        ADD_FAILURE() << "the window of " << control->objectName().toStdString()
                      << " does not appear";
    const PressSeen press(control);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      window->mapFromGlobal(control->mapToGlobal(where)));
    return press.seen;
}

} // namespace

void WindowHarness::click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    // Check boxes and radio buttons react to a click on their mark or caption only.
    const bool marked = button->inherits("QRadioButton") || button->inherits("QCheckBox");
    clickInWindow(button, marked ? QPoint(6, button->height() / 2) : button->rect().center());
}

bool WindowHarness::clickOnScreen(QWidget* control) {
    return clickInWindow(control, control ? control->rect().center() : QPoint());
}

namespace {

// The menu bar or drop-down menu that shows an entry.
QWidget* menuOf(QAction* action) {
    for (QObject* holder : action->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(holder) || qobject_cast<QMenu*>(holder))
            return static_cast<QWidget*>(holder);
    }
    return nullptr;
}

QRect placeIn(QWidget* menu, QAction* action) {
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        return bar->actionGeometry(action);
    return static_cast<QMenu*>(menu)->actionGeometry(action);
}

void closeOpenMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

// Opens the menus from the bar down and clicks the entry, as the user does: a hidden entry
// cannot be reached, a disabled one does nothing, and a window that a modal one blocks takes
// none of the clicks.
void WindowHarness::choose(vcl::TMenuItem* item) {
    ASSERT_NE(item, nullptr);
    std::vector<std::pair<QWidget*, QAction*>> steps;
    for (QAction* action = item->Action(); action;) {
        QWidget* menu = menuOf(action);
        ASSERT_NE(menu, nullptr) << "the entry " << item->objectName().toStdString()
                                 << " is in no menu";
        steps.insert(steps.begin(), {menu, action});
        auto* dropDown = qobject_cast<QMenu*>(menu);
        action = dropDown ? dropDown->menuAction() : nullptr;
    }
    for (const auto& [menu, action] : steps) {
        const QRect place = placeIn(menu, action);
        if (!menu->isVisible() || !action->isVisible() || place.isEmpty())
            break;
        clickInWindow(menu, place.center());
    }
    closeOpenMenus();
}

void WindowHarness::pressButton(vcl::TForm& form, const QString& buttonName) {
    auto* button = form.findChild<QAbstractButton*>(buttonName);
    ASSERT_NE(button, nullptr) << "no button " << buttonName.toStdString() << " on "
                               << form.objectName().toStdString();
    click(button);
}

// The close request goes the way the window system's does: from the platform window to
// the widget as a spontaneous close event.
void WindowHarness::closeByTitleBar(vcl::TForm& form) {
    if (QWindow* window = form.windowHandle())
        window->close();
    else
        ADD_FAILURE() << form.objectName().toStdString() << " has no window to close";
}

namespace {

QPoint itemPlace(QListWidget* list, const QString& text) {
    // MatchFixedString ignores case unless MatchCaseSensitive is added.
    const auto found = list->findItems(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        ADD_FAILURE() << "no entry " << text.toStdString() << " in "
                      << list->objectName().toStdString();
        // The negative x tells both callers to skip the click.
        return {-1, -1};
    }
    // The item's rectangle is relative to the viewport, so an entry scrolled out of sight would
    // give a point outside it.
    list->scrollToItem(found.front());
    return list->visualItemRect(found.front()).center();
}

} // namespace

void WindowHarness::clickItem(QListWidget* list, const QString& text) {
    const QPoint place = itemPlace(list, text);
    if (place.x() >= 0)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place);
}

void WindowHarness::doubleClickItem(QListWidget* list, const QString& text) {
    const QPoint place = itemPlace(list, text);
    if (place.x() < 0)
        return;
    // The second press of a double click arrives as the double click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, place);
}

void WindowHarness::chooseItem(QComboBox* box, const QString& text) {
    const int wanted = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_GE(wanted, 0) << "no entry " << text.toStdString() << " in "
                         << box->objectName().toStdString();
    box->setFocus();
    // Each round presses one arrow key towards the wanted entry: from index 0 to 3 that is
    // normally three times Down. The check inside ends the loop when a key has no effect, which
    // would otherwise repeat forever.
    while (box->currentIndex() != wanted) {
        const int before = box->currentIndex();
        QTest::keyClick(box, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(box->currentIndex(), before) << "the box does not move";
    }
}
