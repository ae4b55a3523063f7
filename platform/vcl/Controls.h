#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vcl {

// Properties every control shares, kept as free functions so that each control can stay a
// plain Qt widget subclass.
struct TFontSpec {
    QString family;
    int pixelSize = 13;
    bool bold = false;
    bool italic = false;
    QColor color;
};
void SetBounds(QWidget* control, int left, int top, int width = -1, int height = -1);
void SetControlFont(QWidget* control, const TFontSpec& font);
void SetHint(QWidget* control, const QString& hint);
// Makes a control fill its parent, now and whenever the parent is resized, and stand behind
// its siblings.
void AlignClient(QWidget* control);

enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

// A label sizes itself to its text (AutoSize, on by default as in the old library): the
// design's size came about that way in the old fonts, so where the text needs more room in the
// font drawn here, the label grows (a centred one to both sides, a right-aligned one to the
// left, a word-wrapping one downwards); it never shrinks below the design's size. A label
// placed without a size is its text's size.
class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(QWidget* parent, const QString& name, const QString& caption = {});
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetAlignment(TAlignment alignment);
    void SetWordWrap(bool wrap);
    void SetTransparent(bool transparent);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // The design's place and size (negative: the text's); SetBounds gives them.
    void SetDesignBounds(int left, int top, int width, int height);
    // The label names this control: it carries the label's caption for screen readers.
    void SetFocusControl(QWidget* control);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
    QSize wrappedSize(int width) const;
    void nameFocusControl();

    QString caption_;
    QWidget* focusControl_ = nullptr;
    bool autoSize_ = true;
    bool placed_ = false;
    QRect design_;
};

// An edit whose change handler runs on every change of its text, also one made by code;
// its maximum length limits typing only (of a pasted text, what fits goes in). It accepts
// only characters of the Windows set.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int NoLimit = -1;
    TEdit(QWidget* parent, const QString& name, const QString& text = {});
    QString Text() const { return text(); }
    void SetText(const QString& text);
    int MaxLength() const { return maxLength_; }
    // NoLimit, or the number of characters typing may bring the text to (0: none).
    void SetMaxLength(int length) { maxLength_ = length; }

    TNotifyEvent OnChange;

private:
    friend class TEditValidator;
    QString lastText_;
    int maxLength_ = NoLimit;
    bool settingByCode_ = false;
};

class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(QWidget* parent, const QString& name, const QString& caption);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    // Escape presses the cancel button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel) { cancel_ = isCancel; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    // What a press does: the click handler, then the button's modal result ends a modal
    // showing of its form.
    void Click();

    TNotifyEvent OnClick;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// Radio buttons of one parent form a group. Checking an unchecked one, by the user or by
// code, unchecks the others and runs its click handler; checking the checked one does nothing.
// The arrow keys move to the next or previous button of the group that can be used, around
// the end, and check it.
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    TRadioButton(QWidget* parent, const QString& name, const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    QString Caption() const { return text(); }

    TNotifyEvent OnClick;

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<TRadioButton*> group() const;
    void uncheck();
};

// A check box; setting it from code runs its click handler when the state changes.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TCheckBox(QWidget* parent, const QString& name, const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    QString Caption() const { return text(); }

    TNotifyEvent OnClick;
};

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(QWidget* parent, const QString& name, const QString& caption);
};

// A captioned frame; the programs here place separate radio buttons in it.
using TRadioGroup = TGroupBox;

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A panel with bevels and a centred caption; a left click on the panel itself runs its
// click handler.
class TPanel : public QFrame {
    Q_OBJECT
public:
    TPanel(QWidget* parent, const QString& name);
    TBevelCut BevelOuter() const { return outer_; }
    TBevelCut BevelInner() const { return inner_; }
    void SetBevelOuter(TBevelCut cut);
    void SetBevelInner(TBevelCut cut);
    // The gap between the outer and the inner bevel.
    void SetBorderWidth(int width);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Runs the click handler, as a left click does.
    virtual void Click() { runHandler(OnClick, this); }

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TBevelCut outer_ = TBevelCut::bvRaised;
    TBevelCut inner_ = TBevelCut::bvNone;
    int borderWidth_ = 0;
    QString caption_;
};

// A box that holds controls, without border. Its contents are placed to fit, so it has no
// scroll bars.
class TScrollBox : public QFrame {
    Q_OBJECT
public:
    TScrollBox(QWidget* parent, const QString& name);
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A picture control. Its bitmap is shown at its own size, top left or centred, or stretched
// over the control. A release of the left button inside the control is a click, and the
// click comes before the mouse-up, as the old controls had it.
class TImage : public QLabel {
    Q_OBJECT
public:
    TImage(QWidget* parent, const QString& name);
    // A picture from the program's resources, drawn at the control's size.
    void LoadPicture(const QString& resource, bool center = true);

    TBitmap* Picture() { return &bitmap_; }
    // Shows the bitmap again after it was changed through Picture().
    void PictureChanged() { showBitmap(); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    // Draws the control now.
    void Repaint() { repaint(); }

    TNotifyEvent OnClick;

protected:
    virtual void Click() { runHandler(OnClick, this); }
    virtual void MouseDown(TMouseButton, int, int) {}
    virtual void MouseUp(TMouseButton, int, int) {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showBitmap();

    TBitmap bitmap_;
    bool stretch_ = false;
    bool center_ = false;
};

} // namespace vcl

namespace vcl {

enum class TComboBoxStyle {
    csDropDown,    // the text may be typed freely or picked from the list
    csDropDownList // only the list's entries can be picked
};

// A combo box in the old styles. Its change handler runs when the user types or picks an
// entry, not when code sets the text; a typed text holds only characters of the Windows set.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    TComboBox(QWidget* parent, const QString& name, const QStringList& items = {},
              TComboBoxStyle style = TComboBoxStyle::csDropDown);
    QString Text() const { return currentText(); }
    // In a list-only box, a text that no entry has selects nothing.
    void SetText(const QString& text);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    // The entry whose text is shown, or -1.
    int ItemIndex() const;
    void SetItemIndex(int index);

    TNotifyEvent OnChange;
};

} // namespace vcl
