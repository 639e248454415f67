// Menus written as tables. What an item shows is asked each time its menu opens, so nothing has to keep it current.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <vector>

class QPushButton;

namespace korvel {

/// `{.name = "mnuDelete", .caption = "Delete", .run = [this] { Delete(); }, .enabled = hasFile}`
/// `{}` is a separator. An item with `items` is a submenu, shown while any of them is.
struct MenuItem {
    const char* name = "";
    QString caption = {};
    std::function<void()> run = {};
    std::function<bool()> visible = {};
    std::function<bool()> enabled = {};
    std::function<bool()> checked = {};        ///< `run` changes the state; the mark only shows it.
    std::function<QString()> captionNow = {};  ///< For a caption that changes.
    QString shortcut = {};                     ///< "Ctrl+P"; works anywhere in the owner's window.
    std::vector<MenuItem> items = {};
};
using MenuItems = std::vector<MenuItem>;

/// An item that shows `option` and flips it, then runs `changed`.
MenuItem ToggleItem(const char* name, const QString& caption, bool& option, std::function<void()> changed = {});

QMenu* NewMenu(QWidget* owner, const char* name, MenuItems items);
/// Opens on a right click in `control`, and on the menu key.
QMenu* NewContextMenu(QWidget* control, const char* name, MenuItems items);
QPushButton* NewMenuButton(const char* name, const QString& caption, MenuItems items);
/// The titles are asked again whenever the window is shown or activated, and after each command.
QMenuBar* NewMenuBar(QWidget* window, MenuItems menus);

/// Asks the conditions of every menu of `window` now.
void RefreshMenus(QWidget& window);

}  // namespace korvel
