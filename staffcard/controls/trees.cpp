/*
 * Builds, shows and searches trees of two levels. department_outline reads the departments into a
 * TreeOutline, show_outline draws such an outline in a u_tv, and gf_findtreeitem finds an item
 * again by its caption or its data.
 */
#include "staffcard/controls/trees.h"

#include <QSplitter>

#include "host/session/session.h"

TreeOutline department_outline(Database& db) {
    // The company's name as 单位信息设置 holds it, which may still be empty.
    TreeOutline outline{.root = gf_zgs()};
    for (const Record& department : db.query("select deptid, deptname from BA_depart order by deptid")) {
        const QString id = department["deptid"].text();
        // The id stands in the caption for the reader and in the data for the code: 财务部 with id
        // 012 becomes 财务部(012) and 012.
        outline.branches.push_back({department["deptname"].text() + '(' + id + ')', id});
    }
    return outline;
}

void show_outline(u_tv& tree, const TreeOutline& outline) {
    tree.clear();
    QTreeWidgetItem* root = tree.insert_last(nullptr, outline.root, all_branches, "bitmaps\\tree.ico");
    for (const auto& [caption, data] : outline.branches)
        tree.insert_last(root, caption, data, "bitmaps\\folder_close.ico");
    root->setExpanded(true);
    tree.setCurrentItem(root);
}

QWidget* beside_tree(u_tv& tree, QWidget& content) {
    auto* st_vpanel = new QSplitter(Qt::Horizontal);
    st_vpanel->addWidget(&tree);
    st_vpanel->addWidget(&content);
    // Only the content stretches, so the tree keeps its width when the window grows.
    st_vpanel->setStretchFactor(1, 1);
    st_vpanel->setSizes({220, 900});
    st_vpanel->setChildrenCollapsible(false);
    return st_vpanel;
}

QTreeWidgetItem* gf_findtreeitem(u_tv& tree, FindBy find_by, const QString& sought) {
    for (QTreeWidgetItemIterator item(&tree); *item; ++item)
        if ((find_by == FindBy::data ? u_tv::data_of(**item) : (*item)->text(0)) == sought) return *item;
    return nullptr;
}
