/*
 * Builds Qt menus, menu bars and menu buttons from `MenuItem` tables, where each entry becomes a
 * `TableAction` that keeps its row. `AddItems` turns rows into actions, and a row with `items`
 * goes through `NewMenu` again for its submenu. `RefreshItems` makes the actions ask their
 * conditions when a menu opens, when a bar's window is shown or activated, and after a command.
 * Shortcuts bypass the menu, so they ask the conditions themselves before they run the command.
 */
#include "platform/ui/menus.h"

#include <QShortcut>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"

namespace korvel {
namespace {

// An absent condition counts as true. A present one starts from false, so if it ends without a
// result the item is hidden, disabled or unchecked.
bool Holds(const std::function<bool()>& condition) {
    bool holds = !condition;
    if (condition)
        RunGuarded([&] { holds = condition(); });
    return holds;
}

void RefreshItems(QWidget& menu);

class TableAction : public QAction {
public:
    TableAction(MenuItem item, QWidget& menu, QWidget& owner) : QAction(&menu), item_(std::move(item)) {
        setObjectName(item_.name);
        setCheckable(item_.checked != nullptr);
        SetCaption(item_.caption);
        connect(this, &QAction::triggered, this, [this, &owner] { Run(owner); });
        // The shortcut belongs to the owner, so it works while the menu is closed. This action is
        // its context object, so the connection ends with the action.
        if (!item_.shortcut.isEmpty())
            new QShortcut(QKeySequence(item_.shortcut), &owner, this, [this, &owner] { RunIfOffered(owner); });
        if (!item_.items.empty())
            setMenu(NewMenu(&owner, "", std::move(item_.items)));
    }

    void Refresh() {
        bool visible = Holds(item_.visible);
        // The submenu is refreshed first, because its title shows only while some entry other than
        // a separator is visible. Two hidden items around a separator hide the title too.
        if (QMenu* submenu = menu(); submenu && visible) {
            RefreshItems(*submenu);
            visible = std::ranges::any_of(
                submenu->actions(), [](const QAction* item) { return item->isVisible() && !item->isSeparator(); });
        }
        setVisible(visible);
        // A hidden item keeps its old enabled and checked state, so `IsOffered` asks the
        // conditions instead of reading the action.
        if (!visible)
            return;
        setEnabled(Holds(item_.enabled));
        setChecked(item_.checked && Holds(item_.checked));
        if (item_.captionNow)
            RunGuarded([this] { SetCaption(item_.captionNow()); });
    }

private:
    void SetCaption(const QString& caption) {
        setText(item_.shortcut.isEmpty() ? caption : caption + '\t' + item_.shortcut);
    }

    void Run(QWidget& owner) {
        // The command may destroy the owner, and this action with it. The guarded window pointer
        // is a local, so nothing of `this` is used afterwards.
        const QPointer<QWidget> window = owner.window();
        RunGuarded(item_.run);
        if (window) {
            for (QMenuBar* bar : window->findChildren<QMenuBar*>())
                RefreshItems(*bar);
        }
    }

    // A shortcut must not reach an item whose menu is hidden or disabled.
    bool IsOffered() const {
        // Climbs from this action's menu to the `TableAction` that opens it, and so on until a
        // menu has none. One refused title on the way refuses the shortcut.
        const auto* above = qobject_cast<QMenu*>(parent());
        const auto* title = above ? dynamic_cast<TableAction*>(above->menuAction()) : nullptr;
        return (!title || title->IsOffered()) && Holds(item_.visible) && Holds(item_.enabled);
    }

    void RunIfOffered(QWidget& owner) {
        if (IsOffered())
            Run(owner);
    }

    MenuItem item_;
};

void RefreshItems(QWidget& menu) {
    for (QAction* action : menu.actions()) {
        if (auto* item = dynamic_cast<TableAction*>(action))
            item->Refresh();
    }
}

void AddItems(QWidget& menu, QWidget& owner, MenuItems items) {
    for (MenuItem& item : items) {
        // Must be read before `item` is moved from. An item with only `captionNow` has an empty
        // caption too, but is no separator.
        const bool isSeparator = item.caption.isEmpty() && !item.captionNow;
        auto* action = new TableAction(std::move(item), menu, owner);
        action->setSeparator(isSeparator);
        menu.addAction(action);
    }
}

}  // namespace

// `option` is held by reference, so it must outlive the menu.
MenuItem ToggleItem(const char* name, const QString& caption, bool& option, std::function<void()> changed) {
    return {.name = name,
            .caption = caption,
            .run =
                [&option, changed = std::move(changed)] {
                    option = !option;
                    if (changed)
                        changed();
                },
            .checked = [&option] { return option; }};
}

QMenu* NewMenu(QWidget* owner, const char* name, MenuItems items) {
    auto* menu = Named(name, new QMenu(owner));
    AddItems(*menu, *owner, std::move(items));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { RefreshItems(*menu); });
    return menu;
}

QMenu* NewContextMenu(QWidget* control, const char* name, MenuItems items) {
    QMenu* menu = NewMenu(control, name, std::move(items));
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [menu, control](QPoint point) { menu->popup(control->mapToGlobal(point)); });
    return menu;
}

QPushButton* NewMenuButton(const char* name, const QString& caption, MenuItems items) {
    QPushButton* button = NewButton(name, caption);
    button->setMenu(NewMenu(button, "", std::move(items)));
    return button;
}

QMenuBar* NewMenuBar(QWidget* window, MenuItems menus) {
    auto* bar = new QMenuBar(window);
    bar->setNativeMenuBar(false);
    AddItems(*bar, *window, std::move(menus));
    // The bar may be destroyed before its window, hence the guarded pointer.
    WatchEvents(window, [bar = QPointer<QMenuBar>(bar)](QEvent& event) {
        if (bar && (event.type() == QEvent::Show || event.type() == QEvent::WindowActivate))
            RefreshItems(*bar);
        return false;
    });
    return bar;
}

void RefreshMenus(QWidget& window) {
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        RefreshItems(*bar);
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        // A submenu is refreshed by the action that opens it, so only menus without such an action
        // are started here.
        if (!dynamic_cast<TableAction*>(menu->menuAction()))
            RefreshItems(*menu);
    }
}

}  // namespace korvel
