// The five windows that show a return report, each with what sets it apart.

#include "plan/returns/audit_rules.h"
#include "plan/returns/report_form.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

const Notice audit_failed{"错误", "单据审核失败"};
const Notice audit_succeeded{"提示", "审核成功！"};

// A new report starts from the freight that was agreed at dispatch.
class w_car_return_account : public ReportForm {
    void set_defaults(const Row& trip) override {
        ReportForm::set_defaults(trip);
        trip.set("payablewages", trip["outsourceprice"]);
    }
};

// Here the clerk types the freight.
using w_car_return_account2 = ReportForm;

// Never asks about unsaved changes, but holds the clerk back once when half of the transport is missing.
class w_car_transportation_add : public ReportForm {
    bool closequery() override {
        if (std::exchange(was_held_back_, true)) return true;
        return report(check_transport_complete(sqlca(), header()), {});
    }

    bool was_held_back_ = false;
};

// What is audited is what is stored, so the auditor's corrections are saved first.
class w_car_return_account_check : public ReportForm {
public:
    w_car_return_account_check() : ReportForm("回车报账审核") { cb_update.hide(); }

private:
    void save_and_audit() {
        if (document.has_changes())
            save();
        else if (header())
            ue_sh();
    }

    void saved() override {
        ue_sh();
        ReportForm::saved();
    }

    void ue_sh() {
        const Outcome outcome = audit_report(sqlca(), current_user(), number());
        cb_1.setEnabled(outcome.kind == Outcome::Kind::failed);
        report(outcome, audit_failed, audit_succeeded);
    }

    uo_supperbutton& cb_1 = add_own_button(
        "审核(&C)", [this] { save_and_audit(); }, "check");
};

// Reverse, correct, save: the save audits the corrected report.
class w_car_return_account_uncheck : public ReportForm {
public:
    w_car_return_account_uncheck() : ReportForm("回车报账反审核") {
        add_own_button(
            "反审核(&N)", [this] { reverse(); }, "checknot");
    }

private:
    void reverse() {
        if (header())
            report(reverse_report_audit(sqlca(), number()), {"提示", "反审核失败！"},
                   {"提示", "反审核成功！"});
    }

    void saved() override {
        ue_sh();
        ReportForm::saved();
    }

    // Before the reversal the trip is still audited, which is no news to whoever opened this form.
    void ue_sh() {
        const Outcome outcome = audit_report(sqlca(), current_user(), number());
        if (outcome.kind != Outcome::Kind::refused) report(outcome, audit_failed, audit_succeeded);
    }
};

}  // namespace

void register_report_forms() {
    register_window<w_car_return_account>("w_car_return_account");
    register_window<w_car_return_account2>("w_car_return_account2");
    register_window<w_car_transportation_add>("w_car_transportation_add");
    register_window<w_car_return_account_check>("w_car_return_account_check");
    register_window<w_car_return_account_uncheck>("w_car_return_account_uncheck");
}

}  // namespace plan
