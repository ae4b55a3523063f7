/*
 * Builds one form with a control of each kind and asks Qt's accessibility interface for the role,
 * name and checked state a screen reader would get. SetUp() links titles to controls and gives one
 * panel a click handler, since names and roles depend on both. The tests read the result through
 * toldOf(), which queries afresh each time and so sees later changes.
 */
#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Gauge.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct Told {
    QAccessible::Role role;
    QString name;
    bool checked = false;
};

Told toldOf(QWidget* control) {
    // Qt keeps the interface and owns it, so it must not be deleted here.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    // A control without an interface yields values that match no expected row, so the test fails
    // with a message and does not crash.
    if (!face)
        return {QAccessible::NoRole, "(none)"};
    return {face->role(), face->text(QAccessible::Name), bool(face->state().checked)};
}

// One control of each kind, as the windows build them: what a screen reader is told of it.
class Accessible : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientSize(400, 300);
        auto* title = new TLabel(form.Client(), "NummerLabel", "&Nummer:");
        number = new TEdit(form.Client(), "Nummer");
        // This link is where the edit field gets its name from: it has no caption of its own and
        // is announced as "Nummer:", without the ampersand.
        title->SetFocusControl(number);
        auto* speedTitle = new TLabel(form.Client(), "BaudLabel", "Geschwindigkeit:");
        speed = new TComboBox(form.Client(), "Baud", {"2400", "9600"});
        speedTitle->SetFocusControl(speed);
        auto* fileTitle = new TLabel(form.Client(), "DateiTitel", "Datei:");
        fileValue = new TLabel(form.Client(), "Datei", "BRIEF.SMS");
        // The target is a label with its own caption, which wins over the title: the name stays
        // "BRIEF.SMS", not "Datei:".
        fileTitle->SetFocusControl(fileValue);
        group = new TGroupBox(form.Client(), "RadioGroup1", "Netz");
        d1 = new TRadioButton(group, "D1Button", "D&1-Netz");
        d2 = new TRadioButton(group, "D2Button", "D2-Netz");
        d2->SetChecked(true);
        check = new TCheckBox(form.Client(), "Datumcheck", "&Datum");
        button = new TButton(form.Client(), "OK", "&OK");
        pictureButton = new TPanel(form.Client(), "Internet");
        pictureButton->SetCaption("Internet");
        // This panel has to report itself as a button, while Panel1, with neither handler nor
        // caption, stays a plain pane.
        pictureButton->OnClick = [this](TObject*) { ++pictureClicks; };
        pane = new TPanel(form.Client(), "Panel1");
        gauge = new TGauge(form.Client(), "Fortschritt");
        files = new TFileListBox(form.Client(), "FileListBox1");
    }

    TForm form;
    TEdit* number;
    TComboBox* speed;
    TLabel* fileValue;
    TGroupBox* group;
    TRadioButton* d1;
    TRadioButton* d2;
    TCheckBox* check;
    TButton* button;
    TPanel* pictureButton;
    TPanel* pane;
    TGauge* gauge;
    TFileListBox* files;
    // GoogleTest builds a new fixture for each test, so the count starts at 0 every time.
    int pictureClicks = 0;
};

TEST_F(Accessible, EachControlHasTheRoleOfItsOldKindAndTheNameTheUserSees) {
    const struct {
        QWidget* control;
        QAccessible::Role role;
        QString name;
        bool checked;
    } cases[] = {
        {number, QAccessible::EditableText, "Nummer:", false},
        {speed, QAccessible::ComboBox, "Geschwindigkeit:", false},
        {fileValue, QAccessible::StaticText, "BRIEF.SMS", false},
        {group, QAccessible::Grouping, "Netz", false},
        {d1, QAccessible::RadioButton, "D1-Netz", false},
        {d2, QAccessible::RadioButton, "D2-Netz", true},
        {check, QAccessible::CheckBox, "Datum", false},
        {button, QAccessible::Button, "OK", false},
        {pictureButton, QAccessible::Button, "Internet", false},
        {pane, QAccessible::Pane, "", false},
        {gauge, QAccessible::ProgressBar, "", false},
        {files, QAccessible::List, "", false},
    };
    for (const auto& c : cases) {
        const Told told = toldOf(c.control);
        const std::string control = c.control->objectName().toStdString();
        // The object name tells which row failed, as the loop sets no trace.
        EXPECT_EQ(told.role, c.role) << control;
        EXPECT_EQ(told.name, c.name) << control;
        EXPECT_EQ(told.checked, c.checked) << control;
    }
}

TEST_F(Accessible, RadioButtonsStayRadioButtonsThatCodeCanUncheck) {
    d1->SetChecked(true);
    EXPECT_TRUE(toldOf(d1).checked);
    EXPECT_FALSE(toldOf(d2).checked);
    // Qt's own auto-exclusive buttons ignore an attempt to uncheck the checked one. Here it must
    // work and leave the group with no choice at all.
    d1->SetChecked(false);
    EXPECT_FALSE(d1->Checked());
    EXPECT_FALSE(d2->Checked());
    EXPECT_EQ(toldOf(d1).role, QAccessible::RadioButton);
}

TEST_F(Accessible, ANameGivenLaterAndTheCaptionOfAPanelButtonReachTheReader) {
    fileValue->SetCaption("NOTIZ.SMS");
    EXPECT_EQ(toldOf(fileValue).name, "NOTIZ.SMS");
    pictureButton->SetCaption("BBS");
    EXPECT_EQ(toldOf(pictureButton).name, "BBS");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pictureButton);
    ASSERT_TRUE(face->actionInterface());
    // Pressing through the interface, as a screen reader does, has to run OnClick exactly once.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pictureClicks, 1);
}

} // namespace
