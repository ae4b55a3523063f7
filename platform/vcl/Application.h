#pragma once

#include "platform/vcl/Types.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace vcl {

class TForm;

// The program's application object: title, help file, the forms it created and the
// main form whose closing ends the run.
class TApplication {
public:
    QString Title() const { return title_; }
    // Kept apart from Qt's display name, which the window system would append to every
    // window's caption.
    void SetTitle(const QString& title) { title_ = title; }
    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& file) { helpFile_ = file; }
    // The program's file name, the caption of plain message boxes.
    QString ExeName() const { return exeName_; }
    void SetExeName(const QString& name) { exeName_ = name; }

    // Creates a form, runs its creation handler; the first form created is the main form.
    template <class Form> void CreateForm(Form*& instance) {
        instance = new Form();
        forget_.push_back([&instance] { instance = nullptr; });
        adopt(instance);
    }
    TForm* MainForm() const { return mainForm_; }
    const std::vector<TForm*>& Forms() const { return forms_; }

    // Shows the main form and serves events until it closes or Terminate is called.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Ends the program at once, as the old run time's Halt did: every modal showing ends, the
    // windows disappear, no window shows any more and Run returns.
    void Halt();
    bool Halted() const { return halted_; }

    void ShowException(const std::exception& error);
    // Destroys every form (end of the run, or a test starting afresh).
    void DestroyForms();

private:
    void adopt(TForm* form);

    QString title_;
    QString helpFile_;
    QString exeName_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    // Clears the global instance pointers once their forms are gone.
    std::vector<std::function<void()>> forget_;
    bool terminated_ = false;
    bool halted_ = false;
};

extern TApplication* Application;

} // namespace vcl
