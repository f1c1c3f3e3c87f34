#include <QLabel>

#include "host/documents/s_open.h"
#include "host/session/session.h"
#include "host/templates/entry_window.h"
#include "wages/settlement/wage_rules.h"
#include "wages/wage_list.h"
#include "wages/windows.h"

namespace wages {
namespace {

constexpr auto settlement_form = "w_wages_settlement_register";

// Asks for the range of a new settlement, at first this month up to today, and opens it. Days that may not be
// settled, such as those that a stored settlement has paid or that have not come, are refused here, and the
// dialog stays open for another range.
class w_wages_settlement_add : public w_response {
public:
    w_wages_settlement_add() : w_response("结算单") {
        QLabel &st_1 = make<QLabel>("结算范围"), &st_2 = make<QLabel>("至");
        st_1.setBuddy(&em_1);
        st_2.setBuddy(&em_2);
        body.addLayout(side_by_side({&st_1, &em_1, &st_2, &em_2}));
        body.setContentsMargins(6, 12, 6, 12);
        em_1.setFocus();
        stand_for(em_1, {settlement_form_object, "settlement_dates"});
        stand_for(em_2, {settlement_form_object, "settlement_datee"});
        add_ok_and_cancel([this] {
            if (!report(may_settle_days(sqlca(), em_1.date(), em_2.date()), save_failed)) return;
            open_window(settlement_form,
                        s_open{.s_event = open_mode::add, .dates = em_1.date(), .datee = em_2.date()});
            close();
        });
    }

private:
    void open() override {
        const QDate day = gfunc.f_get_sysdatetime().date();
        em_1.setDate({day.year(), day.month(), 1});
        em_2.setDate(day);
    }

    uo_comctl_datetime& em_1 = make<uo_comctl_datetime>();
    uo_comctl_datetime& em_2 = make<uo_comctl_datetime>();
};

class w_wages_settlement_list : public WageList {
public:
    w_wages_settlement_list() : WageList("驾驶员工资管理", "dw_wages_settlement_list") {
        add_document_buttons("ue_add1");
        add_reading_buttons();
        add_close_button();
        criteria.add_date_range("日期从");
        keeps_lines("dw_wages_settlement_detail");
        declare("ue_add1", [this] { ue_add1(); });
    }

private:
    void ue_add1() { open_and_reread("w_wages_settlement_add"); }

    void ue_mod() override {
        if (!dw_report.current()) return;
        open_and_reread(settlement_form, s_open{.s_event = open_mode::modify, .ywcode = number()});
    }

    void ue_delete() override {
        if (dw_report.current() && is_as_listed() && confirm_deletion())
            delete_as_listed([this](Database& db) { return delete_settlement(db, number()); });
    }

    // Nothing can be typed into this list, so there is nothing to write.
    void ue_save() override {
        if (!dw_report.current()) return;
        reread_on_row();
        tell(save_succeeded);
    }
};

}  // namespace

void register_settlement_list() {
    register_window<w_wages_settlement_add>("w_wages_settlement_add");
    register_window<w_wages_settlement_list>("w_wages_settlement_list");
}

}  // namespace wages
