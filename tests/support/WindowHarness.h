#pragma once

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// Drives the real windows in-process: modal windows and message boxes are answered from a
// script, in the order they appear, and every box shown is recorded.
class WindowHarness {
public:
    using Action = std::function<void(vcl::TForm&)>;

    WindowHarness();
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    // The next modal window must be the form of this object name; the action runs on it
    // while it is shown (it normally ends by pressing a button).
    void expectModal(const QString& formName, Action action);
    // The next modal window must be a message box; the named button ("OK", "Yes", "No",
    // "Cancel") is pressed.
    void expectBox(const QString& button = "OK");
    // Boxes that no script entry expects are answered with their first button.
    void answerOtherBoxes(bool answer) { answerOtherBoxes_ = answer; }

    bool scriptDone() const { return script_.empty(); }
    const std::vector<vcl::BoxRecord>& boxes() const { return boxes_; }
    std::vector<QString> boxTexts() const;
    void clearBoxes() { boxes_.clear(); }

    // Real key events into a control, so length limits and validators apply.
    static void type(QWidget* control, const QString& text);
    static void pressKey(QWidget* control, Qt::Key key);
    static void clearText(QWidget* control);
    // Clicks where the user makes them: through the window on the screen, so that a window
    // which a modal one blocks does not get them. clickOnScreen returns whether the control
    // got the press.
    static void click(QAbstractButton* button);
    static bool clickOnScreen(QWidget* control);
    static void choose(vcl::TMenuItem* item);
    static void pressButton(vcl::TForm& form, const QString& buttonName);
    static void closeByTitleBar(vcl::TForm& form);
    // Mouse clicks on the entry of a list that shows this text.
    static void clickItem(QListWidget* list, const QString& text);
    static void doubleClickItem(QListWidget* list, const QString& text);
    // Picks the entry of a closed combo box with the arrow keys, as a user can.
    static void chooseItem(QComboBox* box, const QString& text);

    template <class Control> static Control* find(QWidget* form, const QString& name) {
        return form->findChild<Control*>(name);
    }

private:
    void onModal(vcl::TForm& form);

    std::deque<std::pair<QString, Action>> script_;
    std::vector<vcl::BoxRecord> boxes_;
    bool answerOtherBoxes_ = false;
};
