#include "host/documents/s_open.h"
#include "host/templates/entry_window.h"
#include "host/templates/list_window.h"
#include "plan/dispatch/dispatch_rules.h"
#include "plan/orders/order_rules.h"
#include "plan/windows.h"

namespace plan {
namespace {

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
    // What 撤销 would take away is read with the orders, so that it deletes only what this desk has read:
    // for all orders of the dates, which the other criteria only narrow.
    void search() override {
        w_base_template_basic_list::search();
        read_undone();
    }
    void reread() override {
        w_base_template_basic_list::reread();
        read_undone();
    }
    void read_undone() {
        const auto [from, until] = criteria.dates();
        undone.read(from, until);
    }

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

    void undo(const QString& order) {
        const auto as_read = [&](const std::function<Outcome(Database&, const QString&)>& rule) {
            return [&, rule](Database& db) {
                const Outcome allowed = may_undo_dispatch(db, order);
                if (!allowed) return allowed;
                const Outcome same = undone.is_stored_as_read(db, order);
                return same ? rule(db, order) : same;
            };
        };
        if (!is_as_listed(as_read([](Database&, const QString&) { return done(); }), {"错误", "撤销失败"}))
            return;
        if (!ask(gvar.gs_appname, "是否确定撤销单号为" + order + "的记录?")) return;
        delete_as_listed(as_read(undo_dispatch), {"错误", "撤销失败"}, {"提示", "撤销成功"});
    }

    UndoneAsRead undone;

    void ue_del() override {
        const QString order = number();
        // The freight document is deleted only as this desk read it, as 撤销 deletes the trips.
        const auto as_read = [&](const std::function<Outcome(Database&, const QString&)>& rule) {
            return [&, rule](Database& db) {
                const Outcome allowed = may_delete_freight_rows(db, order);
                if (!allowed) return allowed;
                const Outcome same = undone.is_freight_as_read(db, order);
                return same ? rule(db, order) : same;
            };
        };
        if (!dw_report.current() || !is_as_listed(as_read([](Database&, const QString&) { return done(); })))
            return;
        if (!ask(gvar.gs_appname, "是否确定删除单号为" + order + "的记录?")) return;
        if (!delete_as_listed(as_read(delete_freight_rows), delete_failed, delete_succeeded)) return;
        post_script(*this, [=, this] { undo(order); });
    }
};

}  // namespace

void register_dispatch_list() {
    register_window<w_car_dispatch_register_list>("w_car_dispatch_register_list");
}

}  // namespace plan
