/*
 * Lets the user pick up to three sort keys and turns them into a sort string. The base dialog
 * returns that string to its opener, and sort_as_chosen() applies it to the list; w_sort takes its
 * columns from an rpt_s_column instead and sorts the report itself.
 */
#include <QComboBox>
#include <QFormLayout>

#include "host/dialogs/dialogs.h"
#include "host/dialogs/rpt_s_column.h"
#include "host/templates/basic_windows.h"

namespace {

class w_set_dwsort : public w_response {
public:
    w_set_dwsort() : w_response("排序") {
        auto* form = new QFormLayout;
        for (const char* caption : {"主要关键字", "次要关键字", "第三关键字"}) {
            const Key key{&make<QComboBox>(), &make<QComboBox>()};
            key.column->setObjectName(caption);
            key.column->setMinimumWidth(180);
            key.column->addItem("（无）");
            key.direction->addItem("升序", "A");
            key.direction->addItem("降序", "D");
            form->addRow(caption, side_by_side({key.column, key.direction}));
            keys_.push_back(key);
        }
        body.addLayout(form);
        add_ok_and_cancel([this] { accept(sort_text()); });
    }

protected:
    virtual rpt_s_column columns() const { return rpt_s_column::all_of(parameter<DataWindow*>()); }
    virtual void accept(const QString& keys) { close_with(keys); }

private:
    struct Key {
        QComboBox* column;
        QComboBox* direction;
    };

    void open() override {
        const rpt_s_column offered = columns();
        // present() dereferences `adw`, so this test has to come first.
        if (!offered.adw) return void(close());
        for (const auto& [name, caption] : offered.present())
            for (const Key& key : keys_) key.column->addItem(caption, name);
    }

    // Index 0 is "（无）" and is skipped, so gaps close up: "id" descending, none, "name" ascending
    // gives "id D, name A".
    QString sort_text() const {
        QStringList parts;
        for (const auto& [column, direction] : keys_)
            if (column->currentIndex() > 0)
                parts << column->currentData().toString() + ' ' + direction->currentData().toString();
        return parts.join(", ");
    }

    std::vector<Key> keys_;
};

// Sorts the report itself; with no column chosen, back into its usual order.
class w_sort : public w_set_dwsort {
    rpt_s_column columns() const override { return parameter<rpt_s_column>(); }

    void accept(const QString& keys) override {
        const rpt_s_column offered = columns();
        DataWindow& report = *offered.adw;
        // From "id A" this looks up "id". If the report lacks that column, an empty choice sets an
        // empty sort instead.
        const bool has_usual_order = report.object().find(offered.sort_head.section(' ', 0, 0)).has_value();
        report.set_sort(keys.isEmpty() && has_usual_order ? offered.sort_head : keys);
        report.sort();
        close();
    }
};

}  // namespace

void register_sort_dialog() {
    register_window<w_set_dwsort>("w_set_dwsort");
    register_window<w_sort>("w_sort");
}

void sort_as_chosen(DataWindow& list) {
    // No answer and an answer without keys both become an empty string here, and the list then
    // keeps its present order.
    const QString keys = open_for<QString>("w_set_dwsort", &list).value_or("");
    if (keys.trimmed().isEmpty()) return;
    list.set_sort(keys);
    list.sort();
}
