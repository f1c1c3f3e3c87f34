#include "app/master_data/master_data.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QShortcut>

#include "app/master_data/master_tables.h"
#include "host/templates/grid_window.h"
#include "runtime/window/opening.h"

namespace {

class w_basic_car_info_wh : public w_grid_template {
public:
    w_basic_car_info_wh() : w_grid_template("基础资料维护", master_tables().front().data_object) {
        add_standard_buttons();
        for (const MasterTable& table : master_tables()) kinds_.addItem(table.caption);
        kinds_.setFixedWidth(kinds_.sizeHintForColumn(0) + 60);
        kinds_.setCurrentRow(0);
        body.setDirection(QBoxLayout::LeftToRight);
        body.insertWidget(0, &kinds_);
        setFocusProxy(&kinds_);
        // From anywhere in the window, a tool bar's button or the list itself included, so that the clerk who
        // has lost his place finds the list with the one key that he knows for it.
        auto* to_list = new QShortcut(QKeySequence("Shift+F6"), this);
        to_list->setContext(Qt::WidgetWithChildrenShortcut);
        connect(to_list, &QShortcut::activated, this, [this] {
            if (accept_kept_typing()) kinds_.setFocus(Qt::BacktabFocusReason);
        });
        // Queued, so that the list has finished with the click before a question can send it back.
        connect(
            &kinds_, &QListWidget::currentRowChanged, this,
            [this] { run_script([&] { show_chosen_table(); }); }, Qt::QueuedConnection);
    }

private:
    const MasterTable& table() const { return master_tables()[shown_]; }

    // A newcomer starts with the list of tables: ↓ and ↑ choose one, Enter or Tab goes into it, and Shift+F6
    // comes back, so that 新增 adds a row to the table that he has chosen.
    void open() override {
        if (!report(may_change_master_data(sqlca(), current_user()), {})) return void(close());
        retrieve();
        post_script(*this, [this] { kinds_.setFocus(Qt::OtherFocusReason); });
    }

    void keyPressEvent(QKeyEvent* key) override {
        const bool is_enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (is_enter && kinds_.hasFocus()) return dw_master.setFocus(Qt::TabFocusReason);
        w_grid_template::keyPressEvent(key);
    }
    void retrieve() override { dw_master.retrieve({table().word_kind}); }
    Outcome store(Database& db) override { return store_master_data(db, current_user(), table(), dw_master); }

    // The save asks again, but by then the row could be brought back only by dropping all other changes.
    Outcome may_delete_row(Database& db) override {
        return may_delete_current_row(db, table().holds, dw_master);
    }

    void show_chosen_table() {
        if (kinds_.currentRow() == shown_) return;
        if (!settle_changes()) return kinds_.setCurrentRow(shown_);
        shown_ = kinds_.currentRow();
        dw_master.set_data_object(table().data_object);
        retrieve();
    }

    QListWidget& kinds_ = make<QListWidget>();
    int shown_ = 0;
};

}  // namespace

void register_master_data() {
    register_window<w_basic_car_info_wh>("w_basic_car_info_wh");
}
