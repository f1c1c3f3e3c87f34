#include <QComboBox>
#include <QFormLayout>

#include "host/dialogs/dialogs.h"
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
        add_ok_and_cancel([this] { close_with(sort_text()); });
    }

private:
    struct Key {
        QComboBox* column;
        QComboBox* direction;
    };

    void open() override {
        const auto* list = parameter<DataWindow*>();
        if (!list) return void(close());
        for (const auto& [name, caption] : captioned_columns(*list))
            for (const Key& key : keys_) key.column->addItem(caption, name);
    }

    QString sort_text() const {
        QStringList parts;
        for (const auto& [column, direction] : keys_)
            if (column->currentIndex() > 0)
                parts << column->currentData().toString() + ' ' + direction->currentData().toString();
        return parts.join(", ");
    }

    std::vector<Key> keys_;
};

}  // namespace

void register_sort_dialog() {
    register_window<w_set_dwsort>("w_set_dwsort");
}
