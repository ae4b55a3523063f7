/*
 * Builds the old library's controls on Qt widgets, which do most of the drawing and input. Setters
 * store the design's values and then work out the display from them: a label refits itself, a
 * panel repaints, an image makes its pixmap anew. User input arrives through Qt signals or event
 * overrides and ends in runHandler with the control's own handler. Qt's signals differ in whether
 * they also report changes made by code, and the choice of signal, or a flag, decides when a
 * handler runs.
 */
#include "platform/vcl/Controls.h"

#include "platform/files/Cp1252.h"
#include "platform/vcl/Accessible.h"
#include "platform/vcl/Fonts.h"
#include "platform/vcl/Forms.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QValidator>

#include <algorithm>

namespace vcl {

// Labels take another path because they may outgrow the design's size. For other controls a
// negative measure means the size adjustSize gives: with width -1 and height 25, the control keeps
// its natural width and is made 25 high.
void SetBounds(QWidget* control, int left, int top, int width, int height) {
    if (auto* label = qobject_cast<TLabel*>(control)) {
        label->SetDesignBounds(left, top, width, height);
        return;
    }
    control->move(left, top);
    if (width < 0 || height < 0) {
        control->adjustSize();
        width = width < 0 ? control->width() : width;
        height = height < 0 ? control->height() : height;
    }
    control->resize(width, height);
}

void SetControlFont(QWidget* control, const TFontSpec& wanted) {
    // An empty family keeps the control's present one; size, bold and italic are replaced in any
    // case.
    control->setFont(ScreenFont(wanted.family.isEmpty() ? control->font().family() : wanted.family,
                                wanted.pixelSize, wanted.bold, wanted.italic));
    if (wanted.color.isValid()) {
        // Kinds of widget draw their text with different palette roles, so the colour goes into
        // the label, edit and button roles alike. An invalid colour, the default, leaves the
        // palette alone.
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, wanted.color);
        palette.setColor(QPalette::Text, wanted.color);
        palette.setColor(QPalette::ButtonText, wanted.color);
        control->setPalette(palette);
    }
}

void SetHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    control->setAccessibleDescription(hint);
}

namespace {

// Keeps a control filling its parent when the parent is resized (a sizeable window's client).
class ParentFiller : public QObject {
public:
    // As the control's child, the filler is destroyed together with it. The control must have its
    // parent by now, since the filter is installed on that parent.
    explicit ParentFiller(QWidget* control) : QObject(control), control_(control) {
        control->parentWidget()->installEventFilter(this);
        fill();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fill();
        // False lets the parent go on to handle its own resize.
        return false;
    }

private:
    void fill() { control_->setGeometry(control_->parentWidget()->rect()); }
    QWidget* control_;
};

} // namespace

void AlignClient(QWidget* control) {
    if (control->parentWidget())
        new ParentFiller(control);
    control->lower();
}

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption) {
    // Kept apart from QLabel's text, which may be replaced by a shortened form, as the folder
    // labels do; Caption() still gives the whole.
    caption_ = caption;
    setText(caption);
    nameFocusControl();
    fitToText();
}

void TLabel::SetAlignment(TAlignment alignment) {
    const Qt::Alignment horizontal = alignment == TAlignment::taCenter         ? Qt::AlignHCenter
                                     : alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                               : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
    fitToText();
}

void TLabel::SetWordWrap(bool wrap) {
    setWordWrap(wrap);
    fitToText();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fitToText();
}

void TLabel::SetDesignBounds(int left, int top, int width, int height) {
    // Until this is set, the other setters only store their values and fitToText leaves the
    // geometry alone.
    placed_ = true;
    design_ = QRect(left, top, width, height);
    fitToText();
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

// A word that is wider than the label widens it.
QSize TLabel::wrappedSize(int width) const {
    return fontMetrics()
        .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, text())
        .size();
}

// Works from the design's rectangle and not from the present geometry, so repeated fits do not add
// up. A centred label designed at left 50 and 100 wide, whose text needs 120, has 20 extra and
// moves to left 40; right-aligned it moves to 30.
void TLabel::fitToText() {
    if (!placed_)
        return;
    const QSize text = sizeHint();
    QSize size(design_.width() < 0 ? text.width() : design_.width(),
               design_.height() < 0 ? text.height() : design_.height());
    if (autoSize_) {
        const bool wraps = wordWrap() && size.width() > 0;
        size = size.expandedTo(wraps ? wrappedSize(size.width()) : text);
    }
    // A negative design width counts as 0 here, so all of the text's width is extra: a centred
    // text 60 wide placed at left 100 starts at 70, with its middle on the design's left edge.
    const int extra = size.width() - std::max(design_.width(), 0);
    int left = design_.left();
    if (alignment() & Qt::AlignHCenter)
        left -= extra / 2;
    else if (alignment() & Qt::AlignRight)
        left -= extra;
    setGeometry(left, design_.top(), size.width(), size.height());
}

void TLabel::SetTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
}

void TLabel::SetFocusControl(QWidget* control) {
    // Not owned, yet used again by each later SetCaption, so the control has to live as long as
    // the caption may change.
    focusControl_ = control;
    setBuddy(control);
    nameFocusControl();
}

// A label that a label names keeps its own text as its name: a reader says the value, and the
// buddy relation tells it the title.
void TLabel::nameFocusControl() {
    if (focusControl_ && !qobject_cast<QLabel*>(focusControl_))
        focusControl_->setAccessibleName(QString(caption_).remove('&'));
}

// Typing may not lengthen the text past the maximum, nor bring in characters that the
// Windows character set lacks; a text set by code is taken as it is, and shortening or editing
// it stays possible. Of a pasted text, as much goes in as fits, as the old edit controls did.
class TEditValidator : public QValidator {
public:
    explicit TEditValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}
    // Qt asks before it emits textChanged, so lastText_ still holds the text from before the
    // change and the two can be compared.
    State validate(QString& input, int& cursor) const override {
        if (edit_->settingByCode_)
            return Acceptable;
        const qsizetype kept = keptBeforeInsertion(input, cursor);
        if (kept < 0)
            return Acceptable;
        // Only the inserted characters are tested; others that code put into the text do not block
        // typing beside them.
        if (!cp1252::representable(input.mid(kept, cursor - kept)))
            return Invalid;
        const int limit = edit_->maxLength_;
        if (limit == TEdit::NoLimit || input.size() <= limit)
            return Acceptable;
        // Room is what the limit leaves after the kept text on both sides. With limit 5 and
        // "abcd", pasting "XYZ" after "ab" gives "abXYZcd" with the cursor at 5 and kept 2: room
        // is 5 - (2 + 2) = 1, the text becomes "abXcd" and the cursor 3.
        const qsizetype room = std::max<qsizetype>(0, limit - (input.size() - cursor + kept));
        input = input.left(kept + room) + input.mid(cursor);
        cursor = int(kept + room);
        // If nothing fitted, the cut text equals the earlier one and the input is refused. Where a
        // selection was replaced or text deleted it differs, and is accepted even if still over
        // the limit.
        return input == edit_->lastText_ ? Invalid : Acceptable;
    }

private:
    // What was typed or pasted ends at the cursor, after the part of the earlier text that was
    // kept before it; the rest of the earlier text follows unchanged. Returns the length of
    // that kept part, or -1 for a change of another kind (an undo).
    qsizetype keptBeforeInsertion(const QString& input, int cursor) const {
        const QString& before = edit_->lastText_;
        const qsizetype after = input.size() - cursor;
        if (after > before.size() || input.mid(cursor) != before.right(after))
            return -1;
        // The cap keeps the front part from running into the tail when letters repeat: typing "a"
        // between the two of "aa" gives "aaa" with cursor 2 and one character after it, so at most
        // 2 - 1 = 1 counts as kept and one "a" as typed.
        const qsizetype keepable = std::min<qsizetype>(cursor, before.size() - after);
        qsizetype kept = 0;
        while (kept < keepable && input[kept] == before[kept])
            ++kept;
        return kept;
    }

    TEdit* edit_;
};

TEdit::TEdit(QWidget* parent, const QString& name, const QString& text)
    : QLineEdit(text, parent), lastText_(text) {
    setObjectName(name);
    setValidator(new TEditValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (now == lastText_)
            return;
        // Updated before the handler runs, so that a handler which sets the text again is compared
        // with the current one.
        lastText_ = now;
        runHandler(OnChange, this);
    });
}

void TEdit::SetText(const QString& text) {
    // While the flag is up the validator accepts everything, so the text goes in whole whatever
    // its length or characters.
    settingByCode_ = true;
    setText(text);
    settingByCode_ = false;
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    // Otherwise Qt would let a focused button in a dialog take over Enter from the default button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    setDefault(isDefault);
}

void TButton::Click() {
    runHandler(OnClick, this);
    // Read after the handler has run, so a handler can still set or clear the result that ends the
    // form.
    if (modalResult_ == mrNone)
        return;
    if (auto* form = dynamic_cast<TForm*>(window()); form && form->Modal())
        form->SetModalResult(modalResult_);
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent) {
    setObjectName(name);
}

// Qt keeps the buttons of one parent exclusive, so that screen readers announce radio
// buttons; only it would never let the checked one go.
void TRadioButton::uncheck() {
    // Runs no click handler; that is left to SetChecked, so the siblings lose their mark silently.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

// Qt calls this for a user's click, which thus takes the same path as code does: a click on the
// checked button returns early and runs no handler.
void TRadioButton::nextCheckState() {
    SetChecked(true);
}

QList<TRadioButton*> TRadioButton::group() const {
    // Direct children only, so radio buttons inside a nested box form a group of their own.
    return parentWidget()->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly);
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == isChecked())
        return;
    // Unchecking by code may leave the group with no button checked, and runs no handler.
    if (!checked) {
        uncheck();
        return;
    }
    // The others go first, so the handler finds this button as the only checked one.
    for (TRadioButton* sibling : group()) {
        if (sibling != this)
            sibling->uncheck();
    }
    setChecked(true);
    runHandler(OnClick, this);
}

void TRadioButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                     : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                 : 0;
    if (step == 0) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    const QList<TRadioButton*> buttons = group();
    const qsizetype count = buttons.size();
    const qsizetype at = buttons.indexOf(this);
    for (qsizetype i = 1; i < count; ++i) {
        // The remainder keeps the sign in C++, hence the added count: from button 0 of 3, a step
        // of -1 gives -1, then 2, the last one. Starting at i = 1 and stopping before count tries
        // each other button once.
        TRadioButton* next = buttons[((at + step * i) % count + count) % count];
        // Asks for visibility relative to the parent, so the test also holds while the whole
        // window is hidden.
        if (next->isVisibleTo(parentWidget()) && next->isEnabled()) {
            next->setFocus(Qt::OtherFocusReason);
            next->SetChecked(true);
            break;
        }
    }
    event->accept();
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent) {
    setObjectName(name);
    // Qt emits clicked for a press but not for setChecked, so SetChecked calls the handler itself
    // and neither way runs it twice.
    connect(this, &QAbstractButton::clicked, this, [this] { runHandler(OnClick, this); });
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == isChecked())
        return;
    setChecked(checked);
    runHandler(OnClick, this);
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent) {
    setObjectName(name);
}

TPanel::TPanel(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    installAccessibleControls();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    outer_ = cut;
    update();
}

void TPanel::SetBevelInner(TBevelCut cut) {
    inner_ = cut;
    update();
}

void TPanel::SetBorderWidth(int width) {
    borderWidth_ = width;
    update();
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The widget that got the press also gets the release, wherever the mouse is by then; dragging
    // off the panel before letting go therefore cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

namespace {

// Light falls from the top left: raised has light top and left edges, lowered has them dark. The
// bottom and right lines are drawn last and so own the corners they share.
void drawBevel(QPainter& painter, QRect rect, TBevelCut cut, const QPalette& palette) {
    if (cut == TBevelCut::bvNone)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = cut == TBevelCut::bvRaised ? light : dark;
    const QColor bottomRight = cut == TBevelCut::bvRaised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    drawBevel(painter, outer, outer_, palette());
    // One pixel for the outer bevel's line plus the gap: a border width of 2 puts the inner bevel
    // 3 pixels further in.
    const int inset = 1 + borderWidth_;
    drawBevel(painter, outer.adjusted(inset, inset, -inset, -inset), inner_, palette());
    if (!caption_.isEmpty())
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
}

TScrollBox::TScrollBox(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
}

TImage::TImage(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
}

// Scales to the size the control has now, so the bounds must be set first. The picture does not
// enter bitmap_; a later SetStretch, SetCenter or PictureChanged replaces it by what bitmap_
// holds.
void TImage::LoadPicture(const QString& resource, bool center) {
    const QPixmap picture(resource);
    setPixmap(picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    showBitmap();
}

void TImage::SetCenter(bool center) {
    center_ = center;
    showBitmap();
}

void TImage::showBitmap() {
    setAlignment(center_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if (bitmap_.Empty()) {
        clear();
        return;
    }
    setPixmap(stretch_
                  ? bitmap_.Pixmap().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  : bitmap_.Pixmap());
}

namespace {

TMouseButton mouseButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    // Covers the left button and also any further ones, such as side buttons.
    default:
        return TMouseButton::mbLeft;
    }
}

} // namespace

void TImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    guarded([&] { MouseDown(mouseButtonOf(event->button()), at.x(), at.y()); });
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at))
        guarded([this] { Click(); });
    // Reported for every button and also for a release outside the control, so the coordinates may
    // be negative or beyond its size.
    guarded([&] { MouseUp(mouseButtonOf(event->button()), at.x(), at.y()); });
}

void TImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (stretch_ && !bitmap_.Empty())
        showBitmap();
}

} // namespace vcl

namespace vcl {

// Typing into the edit of a combo box brings in only characters the Windows set has.
class WindowsCharsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Tests the whole text, not just what was typed as the edit's validator does.
    State validate(QString& input, int&) const override {
        return cp1252::representable(input) ? Acceptable : Invalid;
    }
};

TComboBox::TComboBox(QWidget* parent, const QString& name, const QStringList& items,
                     TComboBoxStyle style)
    : QComboBox(parent) {
    setObjectName(name);
    addItems(items);
    if (style == TComboBoxStyle::csDropDown) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        setValidator(new WindowsCharsValidator(this));
        // Adding entries to an empty box makes Qt select the first; a free-text box starts empty
        // instead, while a list-only box keeps that first entry.
        setCurrentIndex(-1);
        // textEdited comes from typing and not from setEditText, and activated from a pick by the
        // user, so setting the text by code leaves OnChange alone.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { runHandler(OnChange, this); });
    }
    connect(this, &QComboBox::activated, this, [this] { runHandler(OnChange, this); });
}

void TComboBox::SetText(const QString& text) {
    if (isEditable()) {
        setEditText(text);
        return;
    }
    // The fixed-string match ignores case unless told otherwise. A text not found gives -1, which
    // clears the selection.
    setCurrentIndex(findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    // Taken before clear() empties the box. A typed text survives the change of list; in a
    // list-only box the selection is lost if the new list lacks that entry.
    const QString text = Text();
    clear();
    addItems(items);
    SetText(text);
}

int TComboBox::ItemIndex() const {
    // Searches by the text shown and not by Qt's current index, so an entry's text that was typed
    // counts as well. Among equal entries the first is returned.
    return findText(Text(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void TComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) {
        SetText({});
        return;
    }
    setCurrentIndex(index);
    if (isEditable())
        setEditText(itemText(index));
}

} // namespace vcl
