/*
 * Lists the customer orders and starts what can be done with the selected one. Adding, modifying
 * and viewing open the same order form in different modes, and the list is reread afterwards.
 * Deleting, auditing and reversing an audit go to the order rules, which judge the order as
 * stored, not as the list shows it. Apart from adding, each action does nothing while no row is
 * current.
 */
#include "host/documents/s_open.h"
#include "host/templates/entry_window.h"
#include "host/templates/list_window.h"
#include "plan/orders/order_rules.h"
#include "plan/windows.h"

namespace plan {
namespace {

class w_car_plan_register_list : public w_base_template_basic_list {
public:
    w_car_plan_register_list() : w_base_template_basic_list("订单管理", "dw_car_plan_register_list") {
        dw_toolbar.of_add("wtb_edit", "新增", "ue_add");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("check", "审核", "ue_sh");
        dw_toolbar.of_add("checknot", "反审核", "ue_fsh");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_find1", "查看订单", "ue_show");
        dw_toolbar.of_addseparator();
        add_closing_buttons();

        criteria.add_date_range("日期从");
        criteria.add_choice("包车单位", distinct_values("ba_car_purchase_info", "purchase_company"));
        criteria.add_choice("业务员", distinct_values("tuser", "username"));
        criteria.add_choice("运输路线", distinct_values("ba_car_transportline_info", "driverline"));
        criteria.add_text("合同编号");

        // These three need declaring by name, whereas ue_add, ue_modify and ue_del override
        // methods of the base window.
        declare("ue_sh", [this] { ue_sh(); });
        declare("ue_fsh", [this] { ue_fsh(); });
        declare("ue_show", [this] { ue_show(); });
    }

private:
    void open_order(const char* mode) {
        open_and_reread("w_car_plan_register", s_open{.s_event = mode, .ywcode = number()});
    }

    void ue_add() override { open_order(open_mode::add); }

    void ue_modify() override {
        // A refusal is shown by report and keeps the form from opening.
        if (dw_report.current() && report(may_modify_order(sqlca(), number()), {}))
            open_order(open_mode::modify);
    }

    void ue_show() {
        // Viewing asks no rule first, so an audited order can still be opened this way.
        if (dw_report.current()) open_order(open_mode::show);
    }

    void ue_del() override {
        if (!dw_report.current() ||
            !is_as_listed([this](Database& db) { return may_delete_order(db, number()); }))
            return;
        // The check above spares the clerk a pointless question. delete_order checks again inside
        // its own transaction, because the order may be audited or dispatched while the
        // confirmation is open.
        if (confirm_deletion()) delete_as_listed([this](Database& db) { return delete_order(db, number()); });
    }

    void ue_sh() {
        if (!dw_report.current()) return;
        // No check comes first: audit_order itself refuses an order that is already audited, and
        // the list then shows the stored stamp.
        show_stored(audit_order(sqlca(), current_user(), number()), {"错误", "单据审核失败"},
                    {"提示", "单据审核成功!"});
    }

    void ue_fsh() {
        if (!dw_report.current()) return;
        show_stored(reverse_order_audit(sqlca(), number()), {"错误", "反审核失败！"},
                    {"提示", "单据反审核成功!"});
    }

    // The order stays where it is in the list, and shows its stamp as the books hold it, also when another
    // desk stamped it first.
    void show_stored(const Outcome& outcome, const Notice& failed, const Notice& succeeded) {
        report(outcome, failed, succeeded);
        // A success and a refusal both read the row again; after a failure it stays as it was.
        if (outcome.kind != Outcome::Kind::failed) dw_report.reselect(dw_report.current());
    }
};

}  // namespace

void register_order_list() {
    register_window<w_car_plan_register_list>("w_car_plan_register_list");
}

}  // namespace plan
