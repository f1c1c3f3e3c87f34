/*
 * Keeps menus by name and shows a list of items as a popup, whose chosen entry triggers an event
 * on the window. Each action carries its event name as data, which is read back after the choice.
 * Unlike window names, menu names are matched with their case.
 */
#include "runtime/window/popup_menu.h"

#include <QApplication>
#include <QTimer>

namespace {

std::map<QString, std::vector<MenuItem>> menus;

}  // namespace

void register_menu(const QString& class_name, std::vector<MenuItem> items) {
    menus[class_name] = std::move(items);
}

std::vector<MenuItem> menu_named(const QString& class_name) {
    if (!menus.contains(class_name)) throw Error("没有菜单 " + class_name);
    return menus[class_name];
}

void pop_up_menu(Window& window, const std::vector<MenuItem>& items, const QWidget& control,
                 QPoint position) {
    QMenu menu(&window);
    for (const MenuItem& item : items) {
        QAction* action = item.caption.isEmpty() ? menu.addSeparator() : menu.addAction(item.caption);
        action->setData(item.event);
        action->setEnabled(item.enabled);
    }
    // From the keyboard the first item stands ready, so that Enter runs it.
    if (QApplication::mouseButtons() == Qt::NoButton)
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled()) {
                // Runs once the menu's event loop turns; with the menu as its context, it is
                // dropped if the menu goes first.
                QTimer::singleShot(0, &menu, [&menu, action] { menu.setActiveAction(action); });
                break;
            }
    const QAction* chosen =
        choose_from_menu ? choose_from_menu(menu) : menu.exec(control.mapToGlobal(position));
    // Null when the menu was dismissed without a choice.
    if (chosen) window.trigger(chosen->data().toString());
}
