/*
 * Registers the list windows for drivers' advances and for the claims against them. Each list
 * names its form, search fields and number column, and passes the rules that decide whether a
 * voucher may be changed or deleted. The buttons are tied to the handlers by name, such as
 * "ue_check", so a renamed handler needs its button changed too.
 */
#include "cost/advances/advance_rules.h"
#include "cost/advances/advances.h"
#include "cost/vouchers/voucher_list.h"
#include "host/documents/s_open.h"

namespace cost {
namespace {

class DriverVoucherList : public VoucherList {
protected:
    using VoucherList::VoucherList;

private:
    void us_add1() override { start_voucher(open_mode::add); }
    void us_add2() override {
        open_and_reread("w_ysgl_finance_pepaid_main", s_open{.s_event = prepayment_mode::paid});
    }
};

// Serves two windows, the register and the query report, which differ in title and data object but
// share the form, the buttons and the rules.
class AdvanceList : public DriverVoucherList {
public:
    AdvanceList(const QString& title, const QString& data_object)
        : DriverVoucherList({.title = title,
                             .data_object = data_object,
                             .form = "w_driver_yuzhi_free_main",
                             .criteria = {"预支编号", "车牌号", "支款人"},
                             .number_column = "预支单号",
                             .may_modify = may_modify_advance}) {
        dw_toolbar.of_add("wtb_add", "预支登记", "us_add1");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        add_common_buttons();
    }

private:
    // The check goes along with the deletion, yet delete_advance repeats it inside its
    // transaction, since a claim may be entered between the two.
    void ue_del() override { delete_current(may_delete_advance, delete_advance); }
};

class w_driver_free_baoxiao_list : public DriverVoucherList {
public:
    w_driver_free_baoxiao_list()
        : DriverVoucherList({.title = "费用报销登记管理",
                             .data_object = "dw_driver_free_baoxiao_list",
                             .form = "w_driver_free_baoxiao_main",
                             .criteria = {"报销单号", "车牌号", "驾驶员"},
                             .number_column = "报销单号",
                             .may_modify = may_modify_claim}) {
        dw_toolbar.of_add("wtb_add", "报销登记", "us_add1");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("check", "审核", "ue_check");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        add_common_buttons();
    }

private:
    void ue_del() override { delete_current(may_delete_claim, delete_claim); }

    void ue_check() override {
        const Notice failed{"数据", "该单审核失败！"};
        // The test for a current row comes first, as number() needs one. A claim that cannot be
        // audited is refused here, before the clerk is asked to confirm.
        if (!dw_report.current() || !report(may_audit_claim(sqlca(), number()), failed)) return;
        // A failed audit returns without rereading. Both a successful audit and an answer of no go
        // on to the reread, because the && skips audit_claim when the answer is no.
        if (ask("提示信息", "你确定要立即审核该单?", Answer::no, Icon::exclamation) &&
            !report(audit_claim(sqlca(), current_user(), number()), failed, {"数据", "该单审核成功！"}))
            return;
        reread_on_row();
    }
};

}  // namespace

void register_advance_lists() {
    register_window<AdvanceList>("w_driver_yuzhi_free_list", "预支管理管理", "dw_driver_yuzhi_free_list");
    register_window<AdvanceList>("w_driver_yuzhi_free_report", "预支查询报表",
                                 "dw_driver_yuzhi_free_list_report");
    register_window<w_driver_free_baoxiao_list>("w_driver_free_baoxiao_list");
}

}  // namespace cost
