/*
 * Builds menus from items that each steer one QAction. A user's choice or shortcut triggers the
 * action, which leads to Click and from there to the item's handler. Caption and shortcut are kept
 * apart and joined again whenever the shortcut changes.
 */
#include "platform/vcl/Menus.h"

#include <QMenu>

namespace vcl {

QString germanShortcutText(const QKeySequence& key) {
    // The portable form is the same in every system language, so the replacements find their
    // words: Ctrl+Shift+F becomes "Strg+Umschalt+F".
    QString text = key.toString(QKeySequence::PortableText);
    text.replace("Ctrl+", "Strg+");
    text.replace("Shift+", "Umschalt+");
    text.replace("Del", "Entf");
    text.replace("Ins", "Einfg");
    return text;
}

TMenuItem::TMenuItem(QObject* owner, const QString& name, const QString& caption, QMenu* submenu)
    : QObject(owner), caption_(caption),
      action_(submenu ? submenu->menuAction() : new QAction(this)), submenu_(submenu) {
    setObjectName(name);
    action_->setObjectName(name);
    updateText();
    // An item made with a submenu uses that menu's own action, which only opens it and so is not
    // connected.
    if (!submenu_)
        connect(action_, &QAction::triggered, this, [this] { Click(); });
}

void TMenuItem::updateText() {
    QString text = caption_;
    // In a menu the text after a tab stands in the shortcut column.
    if (!shortcut_.isEmpty())
        text += '\t' + germanShortcutText(shortcut_);
    action_->setText(text);
}

void TMenuItem::SetVisible(bool visible) {
    visible_ = visible;
    action_->setVisible(visible);
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    action_->setEnabled(enabled);
}

void TMenuItem::SetShortCut(const QKeySequence& key) {
    shortcut_ = key;
    action_->setShortcut(key);
    action_->setShortcutContext(Qt::WindowShortcut);
    updateText();
}

TMenuItem* TMenuItem::Add(const QString& name, const QString& caption) {
    // The first item added turns a command into a drop-down; later ones join the same menu.
    if (!submenu_) {
        submenu_ = new QMenu(caption_);
        action_->setMenu(submenu_);
    }
    auto* item = new TMenuItem(this, name, caption, nullptr);
    submenu_->addAction(item->action_);
    return item;
}

TMenuItem* TMenuItem::AddSeparator(const QString& name) {
    TMenuItem* item = Add(name, QString());
    item->action_->setSeparator(true);
    return item;
}

void TMenuItem::Click() {
    if (!enabled_ || !visible_)
        return;
    runHandler(OnClick, this);
}

TMainMenu::TMainMenu(QWidget* form, const QString& name) : QMenuBar(form) {
    setObjectName(name);
    // Keeps the bar inside the window, where the form's layout places it, even on systems with a
    // global menu bar.
    setNativeMenuBar(false);
}

TMenuItem* TMainMenu::Add(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    auto* item = new TMenuItem(this, name, caption, menu);
    addMenu(menu);
    return item;
}

} // namespace vcl
