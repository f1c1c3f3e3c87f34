#pragma once

#include <QString>
#include <any>
#include <functional>
#include <optional>
#include <vector>

struct MenuEntry {
    QString caption;  // Empty for a separator.
    QString class_name;
    // Supplies the open parameter, perhaps by asking the user; nothing calls the opening off.
    std::function<std::optional<std::any>()> parameter;
    // For a window that closes itself, with a value, when it has nothing to show: what the user is told then.
    QString nothing_to_show;
};

struct MenuGroup {
    QString caption;
    std::vector<MenuEntry> entries;
};

// Every entry window of the program, by line of business.
const std::vector<MenuGroup>& main_menu();

// The first entry that opens that class; nullptr when there is none.
const MenuEntry* find_menu_entry(const QString& class_name);
