/*
 * Lists trips and leads from them to the windows that enter, change, audit or reverse a return
 * report, or to deleting the trip. TripList holds the filters and the shared event handlers; its
 * two subclasses pick the data object and the toolbar, whose buttons name the events. A handler
 * first asks the rules about the stored trip, then opens a window with the trip's and the order's
 * numbers. The rules are asked again when something is stored, as the trip may have changed by
 * then.
 */
#include "host/documents/s_open.h"
#include "host/templates/list_window.h"
#include "plan/returns/audit_rules.h"
#include "plan/returns/report_rules.h"
#include "plan/trips/trips.h"
#include "plan/windows.h"

namespace plan {
namespace {

// The trips that left in a date range, and the ways from one of them to its return report.
class TripList : public w_base_template_basic_list {
protected:
    TripList(const QString& title, const QString& data_object)
        : w_base_template_basic_list(title, data_object) {
        criteria.add_date_range("日期从");
        criteria.add_fixed_choice("回车状态", {"未出车", trip_state::out, trip_state::returned});
        criteria.add_text("车属单位");
        criteria.add_text("车牌");
        criteria.add_text("驾驶员");
    }

    // ReportForm needs the order's number for more than display: it presets the income as the
    // order's total shared among its trips, so 9000 over 3 trips gives 3000.
    s_open current_trip(const char* mode) const {
        return {.s_event = mode, .ywcode = number(), .ddcode = dw_report.current()["plan_code"].text()};
    }

    virtual Outcome may_modify() const { return may_modify_report(sqlca(), number()); }

private:
    // An empty list tells the user so; a list with rows but no current one just returns false.
    bool has_trip_to_report() const {
        if (dw_report.row_count() == 0) tell("提示", "没有需要报账的单据！");
        return bool(dw_report.current());
    }

    void ue_add() override {
        if (has_trip_to_report() && report(may_start_report(sqlca(), number()), {}))
            open_and_reread("w_car_return_account", current_trip(open_mode::add));
    }

    void ue_modify() override {
        if (has_trip_to_report() && report(may_modify(), {}))
            open_and_reread("w_car_return_account", current_trip(open_mode::modify));
    }

    void ue_del() override {
        // Asked here to spare the user a pointless question, and again inside delete_trip, since
        // the trip may be audited while the question is open.
        if (!dw_report.current() ||
            !is_as_listed([this](Database& db) { return may_delete_trip(db, number()); },
                          {"提示", "删除失败！"}))
            return;
        if (!ask(gvar.gs_appname, "会将调度单一并删除，需要重新对订单进行派车。你确定要删除吗?")) return;
        delete_as_listed([this](Database& db) { return delete_trip(db, number()); }, {"提示", "删除失败！"},
                         {"提示", "删除成功！"});
    }
};

class w_car_return_account_list : public TripList {
public:
    w_car_return_account_list() : TripList("回车报账", "dw_car_return_account_list") {
        for (const ReportPage& rows : report_pages) keeps_lines(rows.data_object, rows.page);
        dw_toolbar.of_add("wtb_edit", "登记", "ue_add");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        dw_toolbar.of_addseparator();
        add_closing_buttons();
    }
};

class w_car_account_audit_list : public TripList {
public:
    w_car_account_audit_list() : TripList("报账审核", "dw_car_return_account_audit_list") {
        dw_toolbar.of_add("check", "审核", "ue_check");
        dw_toolbar.of_add("checknot", "反审核", "ue_uncheck");
        dw_toolbar.of_addseparator();
        add_closing_buttons();
        // Unlike ue_check, this handler overrides nothing, so its event name is bound to it here
        // for the 反审核 button.
        declare("ue_uncheck", [this] { ue_uncheck(); });
    }

private:
    // Stricter than the base: a trip that has not returned is refused as well. An empty state
    // counts as returned.
    Outcome may_modify() const override { return may_modify_returned_report(sqlca(), number()); }

    void ue_check() override {
        if (dw_report.current() && report(may_open_for_audit(sqlca(), number()), {}))
            open_and_reread("w_car_return_account_check", current_trip(open_mode::modify));
    }

    void ue_uncheck() {
        if (dw_report.current() && report(may_open_for_reversal(sqlca(), number()), {}))
            open_and_reread("w_car_return_account_uncheck", current_trip(open_mode::modify));
    }
};

}  // namespace

// The classes are local to this source file, so other code reaches them by these registered names.
void register_report_lists() {
    register_window<w_car_return_account_list>("w_car_return_account_list");
    register_window<w_car_account_audit_list>("w_car_account_audit_list");
}

}  // namespace plan
