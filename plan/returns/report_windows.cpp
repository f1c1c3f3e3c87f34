// The five windows that show a return report, each with what sets it apart.

#include "host/documents/entered_lines.h"
#include "plan/returns/audit_rules.h"
#include "plan/returns/report_form.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

// A new report starts from the freight that was agreed at dispatch.
class w_car_return_account : public ReportForm {
    void set_defaults(const Row& trip) override {
        ReportForm::set_defaults(trip);
        trip.set("payablewages", trip["outsourceprice"]);
    }
};

// Here the clerk types the freight.
using w_car_return_account2 = ReportForm;

// Holds the clerk back once when half of the transport is missing; then asks about unsaved changes as every
// report does.
class w_car_transportation_add : public ReportForm {
    bool closequery() override {
        if (!std::exchange(was_held_back_, true) && !report(check_transport_complete(sqlca(), header()), {}))
            return false;
        return ReportForm::closequery();
    }

    bool was_held_back_ = false;
};

// A save in these two forms goes on to the audit, unless the trip is audited already.
class AuditingForm : public ReportForm {
protected:
    using ReportForm::ReportForm;

    void ue_sh() {
        const Outcome outcome =
            audit_as_shown([this] { return audit_report(sqlca(), current_user(), number()); });
        if (outcome) audited();
        report(outcome, {"错误", "单据审核失败"}, {"提示", "审核成功！"});
    }

    virtual void audited() = 0;

    // Corrections that are meant for the audit must not slip in after another desk's.
    bool awaits_audit = false;

private:
    Outcome store(Database& db) override {
        const Outcome unaudited = may_open_for_audit(db, number());
        if (awaits_audit && !unaudited) return unaudited;
        is_due_ = bool(unaudited);
        // Asked now, because the save takes in what other desks have stored.
        was_as_shown_ = document.equals_stored();
        return ReportForm::store(db);
    }

    // The audit runs inside the save, once its commit is done, and the save's own success is told after it,
    // whatever the audit said: "审核成功！", then "存盘成功!".
    void saved() override {
        if (!was_as_shown_) load(number());
        if (is_due_ && was_as_shown_) {
            // 回车报账反审核 has no 审核 of its own.
            const AuditAfterSave auditing(document, "回车报账审核");
            ue_sh();
        } else if (is_due_) {
            tell(changed_by_another_desk("审核").refusal);
        }
        ReportForm::saved();
    }

    bool is_due_ = false;
    bool was_as_shown_ = true;
};

// What is audited is what is stored, so the auditor's corrections are saved first. Alt+C is 关闭's: 审核 is
// Alt+A, as elsewhere.
class w_car_return_account_check : public AuditingForm {
public:
    w_car_return_account_check() : AuditingForm("回车报账审核") {
        cb_update.hide();
        awaits_audit = true;
    }

private:
    void save_and_audit() {
        if (document.has_changes())
            save();
        else if (header())
            ue_sh();
    }

    void audited() override {
        cb_1.setEnabled(false);
        document.set_read_only(true);
    }

    uo_supperbutton& cb_1 = add_own_button(
        "审核(&A)", [this] { save_and_audit(); }, "check");
};

// Reverse, correct, save: the save audits the corrected report.
class w_car_return_account_uncheck : public AuditingForm {
public:
    w_car_return_account_uncheck() : AuditingForm("回车报账反审核") {
        add_own_button(
            "反审核(&N)", [this] { reverse(); }, "checknot");
    }

private:
    void reverse() {
        if (!header()) return;
        if (report(reverse_report_audit(sqlca(), number()), {"提示", "反审核失败！"},
                   {"提示", "反审核成功！"}))
            awaits_audit = true;
    }

    void audited() override { awaits_audit = false; }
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
