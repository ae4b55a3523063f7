/*
 * Puts windows with VCL behaviour on top of Qt widgets: design size and border, plain and modal
 * showing, closing, and the Enter and Escape buttons. A modal showing enters its form and a local
 * event loop in two shared lists, runs the show handler, then alternates between that loop and the
 * close handler until a result stands or the program terminates. Setting a result only records it
 * and quits the loop; ShowModal itself decides whether the window goes away.
 */
#include "platform/vcl/Forms.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Fonts.h"
#include "platform/vcl/Menus.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace vcl {
namespace {

ModalObserver& modalObserver() {
    static ModalObserver observer;
    return observer;
}

// The event loops of the running modal showings, entered and removed together with the forms in
// modalForms.
std::vector<QEventLoop*>& modalLoops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

// The windows of the modal showings that run, the innermost last.
std::vector<const TForm*>& modalForms() {
    static std::vector<const TForm*> forms;
    return forms;
}

// The innermost modal showing runs with its window hidden: the windows below it stay
// disabled, and a window shown now is the one that takes the user's input.
bool modalShowingHidden() {
    return !modalForms().empty() && !modalForms().back()->isVisible();
}

bool terminated() {
    return Application && Application->Terminated();
}

// The area that controls are placed in. Its size is the design's; a window with a sizeable
// border lets the user make it larger or smaller, the controls staying where they are.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return designed; }
    // Invalid until SetClientSize first runs, which is how SetBorderStyle knows there is no size
    // to apply yet.
    QSize designed;
};

} // namespace

void setModalObserver(ModalObserver observer) {
    modalObserver() = std::move(observer);
}

TForm::TForm() : QWidget(nullptr), layout_(new QVBoxLayout(this)), client_(new ClientArea(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The window takes exactly the layout's size hint, so a menu bar adds to the height and leaves
    // the client area its design size.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    layout_->addWidget(client_);
    client_->setObjectName("ClientArea");
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    static_cast<ClientArea*>(client_)->designed = QSize(width, height);
    if (!sizeable_) {
        client_->setFixedSize(width, height);
        return;
    }
    // Lifts the limits setFixedSize left behind if the border was not sizeable before; otherwise
    // the user could not resize the area.
    client_->setMinimumSize(0, 0);
    client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    client_->resize(width, height);
    client_->updateGeometry();
    adjustSize();
}

void TForm::SetBorderStyle(TBorderStyle style) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style == TBorderStyle::bsSingle)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style == TBorderStyle::bsSizeable)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (style == TBorderStyle::bsDialog)
        flags |= Qt::Dialog;
    // Qt hides a visible window when its flags are set this way, so a form on screen would need
    // showing again.
    setWindowFlags(flags);
    sizeable_ = style == TBorderStyle::bsSizeable;
    layout_->setSizeConstraint(sizeable_ ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    // How the size is applied depends on sizeable_, so a size set earlier is applied again under
    // the new border.
    if (const QSize designed = static_cast<ClientArea*>(client_)->designed; designed.isValid())
        SetClientSize(designed.width(), designed.height());
}

void TForm::SetFormFont(const QString& family, int pixelSize) {
    setFont(ScreenFont(family, pixelSize));
}

void TForm::SetProgramIcon() {
    setWindowIcon(QIcon(":/icon.svg"));
}

void TForm::SetDesign(const TFormDesign& design) {
    SetCaption(design.caption);
    SetBorderStyle(design.border);
    SetPosition(design.position);
    if (design.position == TPosition::poDesigned)
        move(design.left, design.top);
    SetClientSize(design.clientWidth, design.clientHeight);
    SetFormFont(design.fontFamily, design.fontPixelSize);
    SetProgramIcon();
}

void TForm::SetMenu(TMainMenu* menu) {
    layout_->setMenuBar(menu);
}

void TForm::DoCreate() {
    runHandler(OnCreate, this);
}

void TForm::placeOnScreen() {
    if (position_ != TPosition::poScreenCenter)
        return;
    // The size must be final before centring. On a 1920x1080 area at 0,0 the centre is 959,539, so
    // a 400x300 window goes to 759,389.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TForm::Show() {
    if (isVisible() || (Application && Application->Halted()))
        return;
    runHandler(OnShow, this);
    // A show handler may have ended the program.
    if (Application && Application->Halted())
        return;
    placeOnScreen();
    // Must come before show(), as Qt does not apply a changed modality to a window already
    // visible.
    if (modalShowingHidden())
        setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

// Hiding a form during its own modal showing does not end it: the loop keeps running, and
// ShowModal returns only after a result or termination.
void TForm::Hide() {
    hide();
    // A window that stood in for a hidden modal one is an ordinary window again.
    if (!loop_)
        setWindowModality(Qt::NonModal);
}

TModalResult TForm::ShowModal() {
    // A second modal showing inside the first would never give its loop back.
    if (loop_ || isVisible())
        throw std::logic_error("Ein sichtbares Fenster kann nicht modal gemacht werden");
    if (Application && Application->Halted())
        return mrCancel;
    // Clears the result of an earlier showing, which would otherwise end this one before it
    // appears.
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    // The showing is modal from the show handler on, so a Close there ends it at once.
    QEventLoop loop;
    loop_ = &loop;
    modalLoops().push_back(&loop);
    modalForms().push_back(this);
    runHandler(OnShow, this);
    while (true) {
        // Tested before the result, so termination gives mrCancel without asking the close
        // handler.
        if (terminated()) {
            modalResult_ = mrCancel;
            break;
        }
        if (modalResult_ == mrNone) {
            appearModal();
            // Quitting the loop only leads back to the checks above. With a result already set in
            // the show handler, exec is skipped and the window never appears.
            loop.exec();
            continue;
        }
        if (closeModal())
            break;
    }
    // The loop is a local object, so its pointer must leave the list before the return;
    // EndModalShowings would otherwise call into a dead one.
    std::erase(modalLoops(), &loop);
    std::erase(modalForms(), this);
    loop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::appearModal() {
    if (isVisible())
        return;
    placeOnScreen();
    show();
    raise();
    activateWindow();
    // The zero timer fires once the event loop runs, so the observer meets a working modal window.
    // By then the showing may be over or the observer removed, hence the second test.
    if (modalObserver())
        QTimer::singleShot(0, this, [this] {
            if (loop_ && modalObserver())
                modalObserver()(*this);
        });
}

// Without a handler the action stays caHide and the showing ends. On caNone the result is cleared,
// which sends ShowModal back into its loop.
bool TForm::closeModal() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        guarded([&] { OnClose(this, action); });
    if (action == TCloseAction::caNone) {
        modalResult_ = mrNone;
        return false;
    }
    return true;
}

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (loop_ && result != mrNone)
        loop_->quit();
}

// In a modal showing this only sets mrCancel; the close handler is asked later, by closeModal, and
// so not twice.
void TForm::Close() {
    if (loop_) {
        SetModalResult(mrCancel);
        return;
    }
    // The close handler may ask to close again; that has no further effect.
    if (closing_)
        return;
    const QScopedValueRollback closing(closing_, true);
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        guarded([&] { OnClose(this, action); });
    if (action == TCloseAction::caNone)
        return;
    Hide();
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from hiding the window itself, so the close handler can still
    // refuse.
    event->ignore();
    Close();
}

// Returns the first match among all nested children. Visibility is judged relative to the form, so
// a button on a hidden panel is passed over.
TButton* TForm::usableButton(bool (TButton::*kind)() const) const {
    for (TButton* button : findChildren<TButton*>()) {
        if ((button->*kind)() && button->isVisibleTo(const_cast<TForm*>(this)) &&
            button->isEnabled())
            return button;
    }
    return nullptr;
}

bool TForm::PressDefaultButton() {
    TButton* button = usableButton(&TButton::Default);
    if (!button)
        return false;
    button->Click();
    return true;
}

bool TForm::PressCancelButton() {
    TButton* button = usableButton(&TButton::Cancel);
    if (!button)
        return false;
    button->Click();
    return true;
}

void TForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // A focused, enabled button takes Enter ahead of the default button; with focus on a
        // Cancel button, Enter cancels.
        if (auto* focused = dynamic_cast<TButton*>(focusWidget());
            focused && focused->isEnabled()) {
            focused->Click();
            return;
        }
        if (PressDefaultButton())
            return;
    }
    if (event->key() == Qt::Key_Escape && PressCancelButton())
        return;
    QWidget::keyPressEvent(event);
}

// Each ShowModal then checks for termination again. If the program is not terminating and no
// result is set, it simply starts its loop anew.
void EndModalShowings() {
    for (QEventLoop* loop : modalLoops())
        loop->quit();
}

} // namespace vcl
