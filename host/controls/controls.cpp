/*
 * Implements a tree whose owner can veto a change of the current item, and a helper that reads a
 * picker's date. Each change runs through moved, which either reports the new item's data or
 * returns to the old item.
 */
#include "host/controls/controls.h"

#include <QScopedValueRollback>
#include <QTimer>

#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"
#include "runtime/desktop/theme.h"

QDate gf_getdate(const uo_comctl_datetime& picker) {
    return picker.date();
}

u_tv::u_tv() {
    setHeaderHidden(true);
    // Marked like a list's current row, on which the dark icons can still be seen.
    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, theme::current_row);
    colors.setColor(QPalette::HighlightedText, theme::text);
    setPalette(colors);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* to, QTreeWidgetItem* from) {
        // `to` is null when the tree loses its current item, as when it is cleared. While
        // going_back_ is set, the return to the old item is neither questioned nor reported.
        if (to && !going_back_) run_script([&] { moved(*to, from); });
    });
}

void u_tv::moved(const QTreeWidgetItem& to, QTreeWidgetItem* from) {
    // The first item to become current has no predecessor, so it is reported without asking.
    if (from && on_selectionchanging && !on_selectionchanging()) {
        // Later, because the click that brought us here goes on to select its item.
        QTimer::singleShot(0, this, [this, back = QPersistentModelIndex(indexFromItem(from))] {
            // If the old item has been removed meanwhile, the persistent index is invalid and the
            // tree is left without a current item.
            const QScopedValueRollback going_back(going_back_, true);
            setCurrentIndex(back);
        });
    } else if (on_selectionchanged) {
        on_selectionchanged(data_of(to));
    }
}

QTreeWidgetItem* u_tv::insert_last(QTreeWidgetItem* parent, const QString& caption, const QString& data,
                                   const QString& picture_name) {
    // Without a parent the item goes to the top level. Either way the tree owns it.
    auto* item = new QTreeWidgetItem(parent ? parent : invisibleRootItem(), {caption});
    item->setData(0, Qt::UserRole, data);
    item->setIcon(0, picture(picture_name));
    return item;
}

QString u_tv::data_of(const QTreeWidgetItem& item) {
    return item.data(0, Qt::UserRole).toString();
}
