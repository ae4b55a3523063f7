/*
 * Checks what Qt's accessibility interface reports for the sender's windows: role and name of the
 * radio buttons under the top-level widgets, and of two picture buttons in the support window.
 */
#include "sender/Ucsuport.h"
#include "tests/sender/SenderFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QRadioButton>

namespace {

using AccessibleWindows = SenderFixture;

QAccessibleInterface* faceOf(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control);
}

TEST_F(AccessibleWindows, EveryRadioButtonOfEveryWindowIsAnnouncedAsOne) {
    int radioButtons = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QRadioButton* button : window->findChildren<QRadioButton*>()) {
            ++radioButtons;
            EXPECT_EQ(faceOf(button)->role(), QAccessible::RadioButton)
                << button->objectName().toStdString();
            // An ampersand marks the shortcut letter and is not announced, so a caption "&Ja" must
            // be named "Ja".
            EXPECT_EQ(faceOf(button)->text(QAccessible::Name), button->text().remove('&'));
        }
    }
    // With no windows built the loops would check nothing and still pass.
    EXPECT_GT(radioButtons, 10);
}

TEST_F(AccessibleWindows, ThePictureButtonsOfTheSupportWindowAreButtonsWithTheirCaptions) {
    for (TImgBtn* button : {Support->Internet, Support->BBS}) {
        EXPECT_EQ(faceOf(button)->role(), QAccessible::Button);
        EXPECT_EQ(faceOf(button)->text(QAccessible::Name), button->objectName());
    }
}

} // namespace
