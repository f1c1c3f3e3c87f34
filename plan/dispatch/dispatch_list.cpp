#include "host/documents/s_open.h"
#include "host/templates/entry_window.h"
#include "host/templates/list_window.h"
#include "plan/dispatch/dispatch_rules.h"
#include "plan/orders/order_rules.h"
#include "plan/windows.h"

namespace plan {
namespace {

// Before the question only the act's own rule and the compare with what is stored run, and nothing more.
Outcome nothing_more(Database&, const QString&) {
    return done();
}

class w_car_dispatch_register_list : public w_base_template_basic_list {
public:
    w_car_dispatch_register_list()
        : w_base_template_basic_list("调度配送", "dw_car_dispatch_register_list1") {
        dw_toolbar.of_add("wtb_edit", "调度", "ue_add");
        dw_toolbar.of_add("wtb_undo", "撤销", "ue_return");
        dw_toolbar.of_add("wtb_find1", "查看", "ue_view");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_find1", "查看订单", "ue_show");
        dw_toolbar.of_addseparator();
        add_closing_buttons();

        criteria.add_date_range("单据日期从");
        criteria.add_choice("包车单位", distinct_values("ba_car_purchase_info", "purchase_company"));
        criteria.add_choice("路线名称", distinct_values("ba_car_transportline_info", "driverline"));
        criteria.add_choice("调度状态", {"未调度", order_state::dispatched}, {{"未调度", order_state::open}});

        declare("ue_show", [this] { open_current("w_car_plan_register", open_mode::show); });
        declare("ue_return", [this] {
            if (dw_report.current()) undo(number());
        });
    }

private:
    // What 撤销 would take away is read with the orders, so that it deletes only what this desk has read.
    void search() override {
        w_base_template_basic_list::search();
        read_undone();
    }
    void reread() override {
        w_base_template_basic_list::reread();
        read_undone();
    }
    void read_undone() { undone.read(dw_report); }

    void open_current(const QString& class_name, const char* mode) {
        if (dw_report.current()) open_and_reread(class_name, s_open{.s_event = mode, .ywcode = number()});
    }

    void ue_view() override { open_current("w_car_dispatch_register1", open_mode::show); }
    void ue_modify() override { open_current("w_car_dispatch_register1", open_mode::modify); }

    void ue_add() override {
        if (!dw_report.current() || !report(may_dispatch(sqlca(), number()), {})) return;
        const auto plates = open_for<s_open>("w_car_dispatch_register1",
                                             s_open{.s_event = open_mode::add, .ywcode = number()});
        if (plates && !plates->ywcode.isEmpty()) reread_on_row();
    }

    using Rule = std::function<Outcome(Database&, const QString&)>;

    // What an act takes away of the order is taken only as this desk read it: `allowed` by its own rule, then
    // `as_listed` compares it with what is stored, and only then does `rule` act.
    std::function<Outcome(Database&)> as_read(const QString& order, const Rule& allowed,
                                              Outcome (UndoneAsRead::*as_listed)(const QString&),
                                              const Rule& rule) {
        return [=, this](Database& db) {
            if (const Outcome may = allowed(db, order); !may) return may;
            const Outcome same = (undone.*as_listed)(order);
            return same ? rule(db, order) : same;
        };
    }

    void undo(const QString& order) {
        const auto undoing = [&](const Rule& rule) {
            return as_read(order, may_undo_dispatch, &UndoneAsRead::is_stored_as_read, rule);
        };
        if (!is_as_listed(undoing(nothing_more), {"错误", "撤销失败"})) return;
        if (!ask(gvar.gs_appname, "是否确定撤销单号为" + order + "的记录?")) return;
        delete_as_listed(undoing(undo_dispatch), {"错误", "撤销失败"}, {"提示", "撤销成功"});
    }

    UndoneAsRead undone;

    // The freight document is deleted only as this desk read it, as 撤销 deletes the trips.
    void ue_del() override {
        const QString order = number();
        const auto deleting = [&](const Rule& rule) {
            return as_read(order, may_delete_freight_rows, &UndoneAsRead::is_freight_as_read, rule);
        };
        if (!dw_report.current() || !is_as_listed(deleting(nothing_more))) return;
        if (!ask(gvar.gs_appname, "是否确定删除单号为" + order + "的记录?")) return;
        if (!delete_as_listed(deleting(delete_freight_rows), delete_failed, delete_succeeded)) return;
        post_script(*this, [=, this] { undo(order); });
    }
};

}  // namespace

void register_dispatch_list() {
    register_window<w_car_dispatch_register_list>("w_car_dispatch_register_list");
}

}  // namespace plan
