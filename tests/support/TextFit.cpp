/*
 * Finds texts that a window cannot show whole, by comparing the size each text needs with the size
 * its control offers. One function per kind of control turns it into rooms, pairs of needed and
 * given size, and roomsOf picks the function by the control's type. cutOffTexts then reports each
 * room that is too small, and for controls with text also checks whether a parent cuts off the
 * area they draw in. Styles and font metrics supply the sizes, so results depend on the style and
 * fonts in use.
 */
#include "tests/support/TextFit.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

namespace {

struct Room {
    QString text;
    QSize needed;
    QSize given;
};

// A doubled ampersand shows as one, a single one only marks the shortcut letter. The pairs are
// parked as \x01 while the single ones are removed: "A&&B &C" becomes "A&B C".
QString shownText(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove('&')
        .replace('\x01', '&');
}

// Measures the text as a single line; the height is the font's, whatever the letters.
QSize lineSize(const QWidget* control, const QString& text) {
    const QFontMetrics metrics(control->font());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

std::vector<Room> labelRooms(const QLabel* label) {
    // A label that shows a picture has no text to measure.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    const QRect inside = label->contentsRect();
    if (label->wordWrap()) {
        // The width is fixed and the height practically open, so wrapped text shows its excess as
        // height. A single word wider than the label still comes out too wide.
        const QRect wrapped = label->fontMetrics().boundingRect(QRect(0, 0, inside.width(), 100000),
                                                                Qt::TextWordWrap, label->text());
        return {{label->text(), wrapped.size(), inside.size()}};
    }
    return {{label->text(), lineSize(label, label->text()), inside.size()}};
}

std::vector<Room> buttonRooms(const QAbstractButton* button) {
    if (button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // For check boxes and radio buttons the style leaves out the mark, so only the space beside it
    // counts as room.
    const QStyle::SubElement element =
        qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
        : qobject_cast<const QCheckBox*>(button)  ? QStyle::SE_CheckBoxContents
                                                  : QStyle::SE_PushButtonContents;
    const QRect inside = button->style()->subElementRect(element, &option, button);
    const QString text = shownText(button->text());
    return {{text, lineSize(button, text), inside.size()}};
}

std::vector<Room> groupRooms(const QGroupBox* box) {
    if (box->title().isEmpty())
        return {};
    const QString text = shownText(box->title());
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The caption starts some way in, so its need is counted from the box's left edge. A caption
    // at x 8 that is 60 wide has right() 67 and needs 68.
    return {{text, QSize(label.right() + 1, label.height()), box->size()}};
}

std::vector<Room> comboRooms(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    std::vector<Room> rooms;
    // Every entry is measured, not just the current one, since any of them may be chosen later. An
    // empty box gives no rooms.
    for (int i = 0; i < box->count(); ++i)
        rooms.push_back({box->itemText(i), lineSize(box, box->itemText(i)), field.size()});
    return rooms;
}

std::vector<Room> panelRooms(const vcl::TPanel* panel) {
    if (panel->Caption().isEmpty())
        return {};
    const QString text = shownText(panel->Caption());
    return {{text, lineSize(panel, text), panel->size()}};
}

std::vector<Room> roomsOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return labelRooms(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return buttonRooms(button);
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return groupRooms(box);
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return comboRooms(box);
    if (const auto* panel = qobject_cast<const vcl::TPanel*>(control))
        return panelRooms(panel);
    // Other kinds of control give no rooms and so are left out of the clipping check too.
    return {};
}

std::string describe(const QSize& size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::string nameOf(const QWidget* window, const QWidget* control) {
    return (window->objectName() + '/' + control->objectName()).toStdString();
}

// Where a control draws its text: a label only the part its alignment gives the text,
// another control the whole of it.
QRect textArea(const QWidget* control, const std::vector<Room>& rooms) {
    const auto* label = qobject_cast<const QLabel*>(control);
    if (!label)
        return control->rect();
    const QRect inside = label->contentsRect();
    // Needs at least one room. The text is limited to the label's inside because any excess is
    // already reported as a room too small. A text 40 wide, aligned right in 100, covers x 60 to
    // 99.
    const QSize text = rooms.front().needed.boundedTo(inside.size());
    return QStyle::alignedRect(Qt::LeftToRight, label->alignment(), text, inside);
}

// A control whose text reaches outside a parent is cut off there.
void checkClipping(const QWidget* window, const QWidget* control, const QRect& area,
                   std::vector<std::string>& faults) {
    // Climbs parent by parent up to and including the window, since a text that fits its direct
    // parent may still be cut off by one further out.
    for (const QWidget* at = control; at != window && at->parentWidget(); at = at->parentWidget()) {
        const QRect outer = at->parentWidget()->rect();
        const QRect place(control->mapTo(at->parentWidget(), area.topLeft()), area.size());
        if (!outer.contains(place)) {
            faults.push_back(nameOf(window, control) + ": reaches outside " +
                             at->parentWidget()->objectName().toStdString());
            // The innermost parent that clips is enough, so a control gets at most one such fault.
            return;
        }
    }
}

} // namespace

std::vector<std::string> cutOffTexts(const QWidget* window) {
    std::vector<std::string> faults;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the window did, so the window itself
        // may be hidden. Names with "qt_" belong to Qt's own inner widgets.
        if (!control->isVisibleTo(window) || control->objectName().startsWith("qt_"))
            continue;
        const std::vector<Room> rooms = roomsOf(control);
        for (const Room& room : rooms) {
            // Both directions must fit; an exact match counts as fitting.
            if (room.needed.width() <= room.given.width() &&
                room.needed.height() <= room.given.height())
                continue;
            faults.push_back(nameOf(window, control) + ": \"" + room.text.toStdString() +
                             "\" needs " + describe(room.needed) + ", has " + describe(room.given));
        }
        if (!rooms.empty())
            checkClipping(window, control, textArea(control, rooms), faults);
    }
    return faults;
}

std::vector<std::string> cutOffTextsOfEveryWindow() {
    std::vector<std::string> faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<vcl::TForm*>(window);
        if (!form)
            continue;
        // Showing the form settles its fonts and layout before measuring. The qualified call goes
        // straight to QWidget's version.
        form->QWidget::show();
        for (const std::string& fault : cutOffTexts(form))
            faults.push_back(fault);
        // Each form ends hidden, even one that was on the screen before.
        form->hide();
    }
    return faults;
}
