/*
 * Registers a factory with Qt that hands out a PanelAccessible for a TPanel and null for other
 * objects, which leaves those to Qt's own handling. Role, name and actions are worked out from the
 * panel at each query, so a click handler assigned later counts at once.
 */
#include "platform/vcl/Accessible.h"

#include "platform/vcl/Controls.h"

#include <QAccessibleWidget>

namespace vcl {
namespace {

class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

    QAccessible::Role role() const override {
        return panel()->OnClick ? QAccessible::Button : QAccessible::Pane;
    }

    QString text(QAccessible::Text kind) const override {
        // A name set through setAccessibleName wins; only without one does the caption serve,
        // minus its mnemonic marks.
        if (kind == QAccessible::Name && panel()->accessibleName().isEmpty())
            return QString(panel()->Caption()).remove('&');
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        if (panel()->OnClick)
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && panel()->OnClick)
            panel()->Click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TPanel* panel() const { return static_cast<TPanel*>(widget()); }
};

QAccessibleInterface* accessibleControl(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<TPanel*>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    // The static's initialiser runs once, so later calls register nothing.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
}

} // namespace vcl
