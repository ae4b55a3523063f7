#pragma once

#include "platform/vcl/Types.h"

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>

class QMenu;

namespace vcl {

// A menu entry: a drop-down of the menu bar when it has items, a command otherwise.
// Shortcuts are shown with the German key names ("Strg+F").
class TMenuItem : public QObject {
    Q_OBJECT
public:
    QString Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    void SetShortCut(const QKeySequence& key);

    // Adds an item below this one (which becomes a drop-down menu).
    TMenuItem* Add(const QString& name, const QString& caption);
    TMenuItem* AddSeparator(const QString& name);
    QAction* Action() const { return action_; }
    // What choosing the entry does: nothing when it is disabled or hidden.
    void Click();

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    TMenuItem(QObject* owner, const QString& name, const QString& caption, QMenu* submenu);
    void updateText();

    QString caption_;
    QKeySequence shortcut_;
    QAction* action_;
    QMenu* submenu_;
    bool visible_ = true;
    bool enabled_ = true;
    int helpContext_ = 0;
};

class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    TMainMenu(QWidget* form, const QString& name);
    TMenuItem* Add(const QString& name, const QString& caption);
};

// "Strg+F" for Ctrl+F: the key names the old German desktop showed.
QString germanShortcutText(const QKeySequence& key);

} // namespace vcl
