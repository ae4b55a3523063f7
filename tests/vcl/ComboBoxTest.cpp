/*
 * Checks how a combo box keeps its text, its selected index and its change handler in step, both
 * in the style that takes free text and in the one limited to its entries. Values set by code
 * leave the change count alone, while typing and the arrow key raise it.
 */
#include "platform/vcl/Controls.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHarness.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

const QStringList speeds{"1200", "2400", "9600"};

struct ComboBoxTest : ::testing::Test {
    QWidget window;
    int changes = 0;
    TComboBox* make(TComboBoxStyle style) {
        auto* box = new TComboBox(&window, "Box", speeds, style);
        box->OnChange = [this](TObject*) { ++changes; };
        window.show();
        return box;
    }
};

TEST_F(ComboBoxTest, FreeTextRunsTheChangeHandlerForTypingButNotForCode) {
    TComboBox* box = make(TComboBoxStyle::csDropDown);
    EXPECT_EQ(box->Text(), "");
    box->SetText("14400");
    EXPECT_EQ(box->Text(), "14400");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    WindowHarness::clearText(box->lineEdit());
    // The euro sign belongs to the Windows set but Ā does not, so four of the five typed
    // characters arrive.
    WindowHarness::type(box->lineEdit(), QStringLiteral("96€0Ā"));
    EXPECT_EQ(box->Text(), QStringLiteral("96€0"))
        << "characters outside the Windows set are refused";
    EXPECT_GT(changes, 0);
    box->SetText("2400");
    EXPECT_EQ(box->ItemIndex(), 1);
}

TEST_F(ComboBoxTest, PickingAnEntryRunsTheChangeHandler) {
    TComboBox* box = make(TComboBoxStyle::csDropDown);
    box->SetItemIndex(0);
    EXPECT_EQ(box->Text(), "1200");
    EXPECT_EQ(changes, 0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->Text(), "2400");
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, AListOnlyBoxShowsOnlyItsEntries) {
    TComboBox* box = make(TComboBoxStyle::csDropDownList);
    box->SetText("9600");
    EXPECT_EQ(box->ItemIndex(), 2);
    // An unknown text clears the earlier choice of "9600" instead of leaving it selected.
    box->SetText("14400");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    box->SetItems({"300", "9600"});
    EXPECT_EQ(box->Items(), (QStringList{"300", "9600"}));
    EXPECT_EQ(changes, 0);
}

} // namespace
