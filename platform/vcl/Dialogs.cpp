/*
 * Turns requests for message boxes into modal forms and gives back the button that closed them.
 * The public calls differ only in how they work out kind, caption and buttons; they meet in
 * showBox, which reports the box to the observer, builds a TMessageForm and runs it. The form
 * measures its text and lays itself out once, in its constructor. The observer is the one piece of
 * state the calls share, and it stays set until it is replaced.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace vcl {
namespace {

// The observer lives inside the function, so it is built at first use and can be set even while
// other globals are still being initialised. It starts out empty, which is why showBox tests it
// before calling.
BoxObserver& boxObserver() {
    static BoxObserver observer;
    return observer;
}

// The button that Escape presses: Cancel, else No, else OK, as in the old boxes.
TMsgDlgBtn cancelButtonOf(const TMsgDlgButtons& buttons) {
    for (TMsgDlgBtn candidate : {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo}) {
        if (std::find(buttons.begin(), buttons.end(), candidate) != buttons.end())
            return candidate;
    }
    // OK is the answer even when the list holds no such button; for a list of Yes alone, no button
    // of the form then becomes the cancel button.
    return TMsgDlgBtn::mbOK;
}

constexpr int margin = 12;
constexpr int symbolSize = 32;

struct ButtonSpec {
    QString name;
    QString caption;
    TModalResult result;
};

// The "&" marks the access key, so Alt+J presses "&Ja". The name becomes the button's object name
// and stays the same whatever the caption says.
ButtonSpec specOf(TMsgDlgBtn button) {
    switch (button) {
    case TMsgDlgBtn::mbYes:
        return {"Yes", "&Ja", mrYes};
    case TMsgDlgBtn::mbNo:
        return {"No", "&Nein", mrNo};
    case TMsgDlgBtn::mbCancel:
        return {"Cancel", "&Abbruch", mrCancel};
    case TMsgDlgBtn::mbOK:
        break;
    }
    return {"OK", "&OK", mrOk};
}

QStyle::StandardPixmap symbolOf(BoxRecord::Kind kind) {
    switch (kind) {
    case BoxRecord::Kind::Error:
    case BoxRecord::Kind::Exception:
        return QStyle::SP_MessageBoxCritical;
    case BoxRecord::Kind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case BoxRecord::Kind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case BoxRecord::Kind::Information:
    case BoxRecord::Kind::Plain:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The plain box, like the old ShowMessage, shows its text without a symbol.
int symbolWidthOf(BoxRecord::Kind kind) {
    return kind == BoxRecord::Kind::Plain ? 0 : symbolSize;
}

QString captionOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtError:
        return "Fehler";
    case TMsgDlgType::mtWarning:
        return "Warnung";
    case TMsgDlgType::mtInformation:
        return "Information";
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Bestätigen");
    case TMsgDlgType::mtCustom:
        break;
    }
    // A custom box has no heading of its own and takes the program's file name, or an empty
    // caption while no Application object exists.
    return Application ? Application->ExeName() : QString();
}

BoxRecord::Kind kindOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtError:
        return BoxRecord::Kind::Error;
    case TMsgDlgType::mtWarning:
        return BoxRecord::Kind::Warning;
    case TMsgDlgType::mtInformation:
        return BoxRecord::Kind::Information;
    case TMsgDlgType::mtConfirmation:
        return BoxRecord::Kind::Confirmation;
    case TMsgDlgType::mtCustom:
        break;
    }
    return BoxRecord::Kind::Plain;
}

TModalResult showBox(BoxRecord::Kind kind, const QString& caption, const QString& text,
                     const TMsgDlgButtons& buttons) {
    // The observer hears of the box before it opens, because ShowModal returns only after the box
    // has been closed.
    if (boxObserver())
        boxObserver()({kind, caption, text});
    TMessageForm box(kind, caption, text, buttons);
    return box.ShowModal();
}

constexpr int buttonWidth = 75;
constexpr int buttonHeight = 25;

} // namespace

void setBoxObserver(BoxObserver observer) {
    boxObserver() = std::move(observer);
}

// The controls are created with Client() as their parent and are not deleted here. Position and
// size are worked out from top to bottom: symbol and text first, then the button row, and the
// form's own size last.
TMessageForm::TMessageForm(BoxRecord::Kind kind, const QString& caption, const QString& text,
                           const TMsgDlgButtons& buttons)
    : kind_(kind), text_(text) {
    setObjectName("MessageBox");
    SetCaption(caption);
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFormFont("MS Sans Serif", 13);

    const int symbolWidth = symbolWidthOf(kind);
    if (symbolWidth > 0) {
        auto* symbol = new TImage(Client(), "Image");
        symbol->setPixmap(QApplication::style()->standardIcon(symbolOf(kind)).pixmap(symbolSize));
        SetBounds(symbol, margin, margin, symbolSize, symbolSize);
    }

    auto* message = new TLabel(Client(), "Message", text);
    message->setWordWrap(true);
    const QFontMetrics metrics(font());
    // The text wraps at 400 pixels; the height of 2000 is only room to measure in, and the
    // returned rectangle is as large as the wrapped text needs.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, 400, 2000), Qt::TextWordWrap, text);
    // Beside a symbol the text starts at 12 * 2 + 32 = 56, without one at the margin of 12.
    const int textLeft = symbolWidth > 0 ? margin * 2 + symbolWidth : margin;
    SetBounds(message, textLeft, margin, textRect.width() + 4, textRect.height() + 4);
    message->setAccessibleName(text);

    // Each button takes 75 pixels and a gap of 8, less the gap after the last: two buttons need 2
    // * 83 - 8 = 158.
    const int rowWidth = int(buttons.size()) * (buttonWidth + 8) - 8;
    // The wider of text and button row decides. With a symbol and a text 100 wide, the text needs
    // 56 + 100 + 12 + 4 = 172 and two buttons need 158 + 24 = 182, so the form is 182 wide and the
    // row starts at 12.
    const int width = std::max(textLeft + textRect.width() + margin + 4, rowWidth + 2 * margin);
    // The symbol is square, so its width serves as its height here, and as 0 in a plain box.
    const int top = margin + std::max(symbolWidth, textRect.height() + 4) + margin;
    int left = (width - rowWidth) / 2;
    const TMsgDlgBtn cancel = cancelButtonOf(buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ButtonSpec look = specOf(buttons[i]);
        auto* button = new TButton(Client(), look.name, look.caption);
        button->SetModalResult(look.result);
        // The first button of the list is the default one and also gets the focus, so the order in
        // which callers list the buttons matters.
        button->SetDefault(i == 0);
        button->SetCancel(buttons[i] == cancel);
        SetBounds(button, left, top, buttonWidth, buttonHeight);
        left += buttonWidth + 8;
        if (i == 0)
            button->setFocus();
    }
    SetClientSize(width, top + buttonHeight + margin);
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int) {
    return showBox(kindOf(type), captionOf(type), text, buttons);
}

void ShowMessage(const QString& text) {
    showBox(BoxRecord::Kind::Plain, captionOf(TMsgDlgType::mtCustom), text, {TMsgDlgBtn::mbOK});
}

int MessageBox(const QString& text, const QString& caption, unsigned flags) {
    // The low four bits choose the buttons and the next four the symbol: MB_YESNO |
    // MB_ICONQUESTION is 0x24, which splits into 0x04 and 0x20. A button value not handled here
    // gives a single OK, an icon value not handled gives a plain box.
    const unsigned buttonsOf = flags & 0x0F;
    const TMsgDlgButtons buttons =
        buttonsOf == MB_YESNO      ? TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}
        : buttonsOf == MB_OKCANCEL ? TMsgDlgButtons{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}
                                   : TMsgDlgButtons{TMsgDlgBtn::mbOK};
    const unsigned icon = flags & 0xF0;
    const BoxRecord::Kind kind = icon == MB_ICONHAND          ? BoxRecord::Kind::Error
                                 : icon == MB_ICONEXCLAMATION ? BoxRecord::Kind::Warning
                                 : icon == MB_ICONQUESTION    ? BoxRecord::Kind::Confirmation
                                 : icon == MB_ICONASTERISK    ? BoxRecord::Kind::Information
                                                              : BoxRecord::Kind::Plain;
    const TModalResult result = showBox(kind, caption, text, buttons);
    // A box closed without a result counts as cancelled. Other results go out with their number
    // unchanged, so the mr constants have to agree with the ID constants that callers compare
    // against.
    return result == mrNone ? IDCANCEL : int(result);
}

void ShowExceptionBox(QString text) {
    // The old exception box added a full stop unless the message was empty or ended in a
    // character coded at or below the full stop's ("!", ")" and "." among them).
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    // Exception boxes carry the application's title, not the file name that captionOf gives.
    const QString caption = Application ? Application->Title() : QString();
    showBox(BoxRecord::Kind::Exception, caption, text, {TMsgDlgBtn::mbOK});
}

} // namespace vcl
