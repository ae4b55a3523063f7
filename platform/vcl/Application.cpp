/*
 * Holds the forms in order of creation and serves events until the run is ended. The first form
 * adopted is the one Run() shows; Terminate() and Halt() set flags that outlast the run until
 * DestroyForms() resets them.
 */
#include "platform/vcl/Application.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QEventLoop>

namespace vcl {

TApplication* Application = nullptr;

void TApplication::adopt(TForm* form) {
    if (!mainForm_)
        mainForm_ = form;
    forms_.push_back(form);
    // The form is registered first, so its creation handler already finds it in Forms() and
    // through MainForm().
    form->DoCreate();
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    mainForm_->Show();
    // Not exec(): nothing but Terminate ends the run, as with the old message loop.
    QEventLoop loop;
    while (!terminated_)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate() {
    terminated_ = true;
    EndModalShowings();
    // Run() may be asleep waiting for events; this one wakes it to test terminated_ again.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
}

void TApplication::Halt() {
    halted_ = true;
    for (TForm* form : forms_) {
        if (form->Modal())
            form->SetModalResult(mrCancel);
        form->Hide();
    }
    Terminate();
}

void TApplication::ShowException(const std::exception& error) {
    ShowExceptionBox(QString::fromUtf8(error.what()));
}

void TApplication::DestroyForms() {
    // Newest first, so the main form goes last.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
    for (const auto& forget : forget_)
        forget();
    forget_.clear();
    mainForm_ = nullptr;
    terminated_ = false;
    halted_ = false;
}

} // namespace vcl
