#include <algorithm>

#include <QLabel>

#include "host/session/session.h"
#include "host/templates/entry_window.h"
#include "wages/settlement/wage_rules.h"
#include "wages/wage_list.h"
#include "wages/windows.h"

namespace wages {
namespace {

// The row that was shown, whatever code the register has given it since.
Outcome delete_wage_items(Database& db, const Value& xh) {
    return db.transact([&] {
        const bool found = db.execute("delete from table_工资项目设置表 where xh = ?", {xh}) > 0;
        return found ? done() : failure("没有这个编号的记录");
    });
}

// Each driver's standing pay and deductions. The rows come from the driver register.
class w_driver_wages_list : public WageList {
public:
    w_driver_wages_list() : WageList("驾驶员工资管理", "dw_driver_wages_list") {
        dw_toolbar.of_add("wtb_save", "保存", "ue_save");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        add_reading_buttons();
        dw_toolbar.of_addseparator();
        add_close_button();

        criteria.add_text("司机");
        QLabel& hint = make<QLabel>(
            "此处的资料来源于驾驶员信息中，当新增加一位驾驶员保存后，会自动写入数据到这里，"
            "你只需要设置相应工资即可");
        hint.setStyleSheet("color: red");
        criteria.layout()->addWidget(&hint);
        dw_report.set_read_only(false);
        dw_report.on_itemchanged = [this](const Edit& edit) {
            const QString past =
                wage_items_past_limit(sqlca(), dw_report.rows(), edit.row, edit.column, edit.value);
            if (past.isEmpty()) return Verdict::accept;
            tell("输入有误",
                 past + "，请改正“" + dw_report.object().field_name(dw_report.current_item()) + "”",
                 Icon::exclamation);
            return Verdict::refuse;
        };
        // Told already, the amount stays selected in its cell for the one that is meant.
        dw_report.on_itemerror = [](const Edit& edit) {
            return edit.value.is_null() ? ErrorVerdict::refuse_with_message : ErrorVerdict::refuse;
        };
    }

private:
    void search() override {
        if (settle_changes()) WageList::search();
    }

    bool closequery() override { return settle_changes(); }

    bool settle_changes() {
        if (!dw_report.accept_text()) return false;
        return !dw_report.has_changes() || settle_unsaved_changes([this] { return save(); });
    }

    void ue_save() override {
        if (dw_report.current() || dw_report.has_changes()) save();
    }

    // Each desk writes only the items that it changed: what another desk changed beside them is read in,
    // and the clerk is told so.
    bool save() {
        bool took_in = false;
        const auto write = [&] {
            // The items as typed are checked again with what another desk has stored meanwhile.
            std::vector<std::pair<Row, QString>> typed;
            for (const Row& row : dw_report.rows())
                for (const Item& item : dw_report.object().items)
                    if (item.kind == ItemKind::column && row.is_modified(item.name))
                        typed.emplace_back(row, item.name);
            dw_report.write_changes();
            if (const Outcome fits = stored_wage_items_fit(sqlca(), dw_report.object(), typed); !fits)
                return fits;
            took_in = dw_report.reread_as_retrieved();
            return done();
        };
        if (!dw_report.accept_text()) return false;
        const Outcome stored = dw_report.show_stored_where_refused(sqlca().transact(write));
        const Notice saved{save_succeeded.title,
                           saved_beside_others(save_succeeded.text, took_in, "这些资料")};
        if (!report(stored, save_failed, saved)) return false;
        reread_on_row();
        return true;
    }

    bool others_changed() {
        const int current = dw_report.current_row();
        return dw_report.deleted_count() > 0 || std::ranges::any_of(dw_report.rows(), [=](const Row& row) {
                   return row.number() != current && row.state() != RowState::not_modified;
               });
    }

    void ue_del() override {
        if (!dw_report.current() || !dw_report.accept_text()) return;
        // As it was read: the grid is read again if the other rows are saved first.
        const Value code = dw_report.current().original("code"), xh = dw_report.current().original("xh");
        // The grid is read again after the delete, which would drop what was typed into the other rows.
        if (others_changed() && !settle_unsaved_changes([this] { return save(); })) return;
        if (!is_as_listed() || !ask(gvar.gs_appname, "是否确定删除单号为" + code.text() + "的记录?")) return;
        delete_as_listed([&](Database& db) { return delete_wage_items(db, xh); }, delete_failed,
                         delete_succeeded);
    }
};

}  // namespace

void register_item_list() {
    register_window<w_driver_wages_list>("w_driver_wages_list");
}

}  // namespace wages
