#pragma once

#include "host/controls/controls.h"

// The data of a tree's root, and the LIKE pattern that finds everything.
inline const QString all_branches = "%";

// What a tree of two levels shows.
struct TreeOutline {
    struct Branch {
        QString caption;
        QString data;
    };

    QString root;
    std::vector<Branch> branches;
};

// The company, and under it every department with its id as data.
TreeOutline department_outline(Database& db);

// Replaces what the tree shows, and selects its root.
void show_outline(u_tv& tree, const TreeOutline& outline);

// The tree at the left of `content`, with a bar between them that can be dragged.
QWidget* beside_tree(u_tv& tree, QWidget& content);

enum class FindBy { caption, data };

// The first item that matches, each before its children; nullptr when there is none.
QTreeWidgetItem* gf_findtreeitem(u_tv& tree, FindBy find_by, const QString& sought);
