/*
 * Both choosers close with a str_select, so the return document reads a supplier and a pick of
 * parts in the same way. The supplier chooser gives one code. The part chooser keeps the ticked
 * codes in a list of its own beside the grid, because a search replaces the rows.
 */
#include <QShortcut>

#include "accessory/returns/str_select.h"
#include "accessory/windows.h"
#include "host/templates/chooser.h"
#include "runtime/window/opening.h"

namespace accessory {

namespace {

class w_parts_supplier_chooser : public Chooser {
public:
    w_parts_supplier_chooser() : Chooser("选择供货商", "dw_parts_supplier_chooser", "gys_type") {
        criteria.add_text("供货商名称");
        searches_codes = true;
    }

private:
    std::any value_of(const Row& supplier) const override {
        return str_select{{supplier["gys_type"].text()}};
    }
};

// Closes with the ticked parts or, when there are none, with the current one. Ticks outlast a new search.
class w_parts_chooser : public Chooser {
public:
    w_parts_chooser() : Chooser("选择配件", "dw_parts_chooser", "配件编码") {
        criteria.add_text("配件编码");
        criteria.add_text("配件名称");
        dw_1.set_read_only(false);
        // In a grid that takes ticks, Enter would only move on.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            new QShortcut(
                key, &dw_1, [this] { act([&] { choose(); }); }, Qt::WidgetWithChildrenShortcut);
        // Keeps ticked_ in the order of ticking: ticking A, then B, then clearing A leaves B
        // alone.
        dw_1.on_itemchanged = [this](const Edit& tick) {
            const QString code = tick.row["配件编码"].text();
            tick.value == "Y" ? ticked_.append(code) : void(ticked_.removeAll(code));
            return Verdict::accept;
        };
    }

private:
    void search() override {
        Chooser::search();
        // Has to come after the base's search, since the ticks go onto the rows that it brings. A
        // ticked code that the new search does not show stays in the list and is still handed
        // over.
        for (const QString& code : ticked_) dw_1.row_where("配件编码", code).set("xz", "Y");
    }

    std::any value_of(const Row& part) const override {
        return str_select{ticked_.isEmpty() ? QStringList{part["配件编码"].text()} : ticked_};
    }

    QStringList ticked_;
};

}  // namespace

void register_return_choosers() {
    register_window<w_parts_supplier_chooser>("w_parts_supplier_chooser");
    register_window<w_parts_chooser>("w_parts_chooser");
}

}  // namespace accessory
