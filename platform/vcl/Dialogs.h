#pragma once

#include "platform/vcl/Forms.h"

#include <QString>

#include <functional>
#include <vector>

namespace vcl {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using TMsgDlgButtons = std::vector<TMsgDlgBtn>;

// Flags of Application->MessageBox, as the old API numbered them.
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNO = 0x0004,
    MB_ICONHAND = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONASTERISK = 0x0040,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A message box as it was shown, for tests and logs.
struct BoxRecord {
    enum class Kind { Error, Warning, Information, Confirmation, Plain, Exception };
    Kind kind;
    QString caption;
    QString text;
};
using BoxObserver = std::function<void(const BoxRecord&)>;
void setBoxObserver(BoxObserver observer);

// The layer's message box: a modal form with symbol, text and buttons.
class TMessageForm : public TForm {
    Q_OBJECT
public:
    TMessageForm(BoxRecord::Kind kind, const QString& caption, const QString& text,
                 const TMsgDlgButtons& buttons);
    BoxRecord::Kind Kind() const { return kind_; }
    QString Text() const { return text_; }

private:
    BoxRecord::Kind kind_;
    QString text_;
};

TModalResult MessageDlg(const QString& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                        int helpContext = 0);
// A plain box with the program's file name as caption and one OK button.
void ShowMessage(const QString& text);
// The old API's box: caption and flags given by the caller; returns IDOK, IDYES, ...
int MessageBox(const QString& text, const QString& caption, unsigned flags);
// The application's exception box.
void ShowExceptionBox(QString text);

} // namespace vcl
