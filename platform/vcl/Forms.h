#pragma once

#include "platform/vcl/Types.h"

#include <QEventLoop>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace vcl {

class TMainMenu;
class TButton;

enum class TBorderStyle { bsDialog, bsSingle, bsSizeable };
enum class TPosition { poDesigned, poScreenCenter };

// What a window's design gives of its frame: caption, border, place, client area and font.
struct TFormDesign {
    QString caption;
    TBorderStyle border = TBorderStyle::bsDialog;
    TPosition position = TPosition::poScreenCenter;
    // The window's place on the screen, for TPosition::poDesigned.
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    QString fontFamily = "System";
    int fontPixelSize = 13;
};

// A window with the old forms' semantics: controls placed in a client area of fixed pixel
// size below the menu bar; ShowModal runs the show handler before the window is visible,
// then a nested event loop until a modal result is set, then the close handler.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetClientSize(int width, int height);
    void SetBorderStyle(TBorderStyle style);
    void SetPosition(TPosition position) { position_ = position; }
    void SetFormFont(const QString& family, int pixelSize);
    void SetProgramIcon();
    void SetMenu(TMainMenu* menu);
    // Caption, border, place, client area, font and the program's icon in one go.
    void SetDesign(const TFormDesign& design);

    // The area that controls are placed in; (0,0) is its upper left corner.
    QWidget* Client() const { return client_; }

    // After the application's Terminate the showing ends at once with mrCancel, without the
    // close handler.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);
    bool Modal() const { return loop_ != nullptr; }
    // While the innermost modal showing runs with its window hidden, a window shown takes
    // its place: it is the one that takes input, the windows below stay disabled.
    void Show();
    void Hide();
    bool Visible() const { return isVisible(); }
    // Asks the window to close: a modal window ends its showing, the main form ends the run.
    void Close();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

    // Runs the creation handler; the application calls it once after construction.
    void DoCreate();
    // Presses the default button, as Enter does.
    bool PressDefaultButton();
    // Presses the cancel button, as Escape does.
    bool PressCancelButton();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeOnScreen();
    // Makes a modal showing visible, once.
    void appearModal();
    // Returns true when the window may close now.
    bool closeModal();
    // The first usable button of the kind, or nullptr.
    TButton* usableButton(bool (TButton::*kind)() const) const;

    QVBoxLayout* layout_;
    QWidget* client_;
    TPosition position_ = TPosition::poDesigned;
    bool sizeable_ = false;
    TModalResult modalResult_ = mrNone;
    QEventLoop* loop_ = nullptr;
    bool closing_ = false;
};

// Ends every modal showing; the application's Terminate calls it.
void EndModalShowings();

// Tests watch modal windows: the observer is called from inside the modal loop, once the
// window is visible.
using ModalObserver = std::function<void(TForm&)>;
void setModalObserver(ModalObserver observer);

} // namespace vcl
