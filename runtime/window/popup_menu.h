#pragma once

#include <QMenu>

#include "runtime/window/window.h"

struct MenuItem {
    QString caption;  // Empty for a separator.
    QString event;
    QString name;
    bool enabled = true;
};

// A menu that one library defines and another pops up.
void register_menu(const QString& class_name, std::vector<MenuItem> items);
std::vector<MenuItem> menu_named(const QString& class_name);

// Shows the items at that place of `control`, and triggers the chosen one's event on `window`.
void pop_up_menu(Window& window, const std::vector<MenuItem>& items, const QWidget& control, QPoint position);

// Tests set this to choose in the user's place.
inline std::function<QAction*(QMenu&)> choose_from_menu;
