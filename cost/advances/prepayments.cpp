/*
 * Provides the form and the list for money received or paid ahead of a bill. The list opens the
 * form with a mode in s_open, and the form's open() turns that mode into a new voucher of the
 * matching kind. The kinds share one table and numbering but differ in title, data object and the
 * user value stored in "human".
 */
#include "cost/advances/advances.h"
#include "cost/vouchers/voucher_form.h"
#include "cost/vouchers/voucher_list.h"
#include "host/session/session.h"

namespace cost {
namespace {

// Money received or paid ahead of a bill. Which of the two is not stored, and shows only while it is new.
class w_ysgl_finance_pepaid_main : public VoucherForm {
public:
    w_ysgl_finance_pepaid_main()
        : VoucherForm("借还款登记", "dw_ysgl_finance_pepaid_main",
                      {"vx_ysgl_finance_pepaid", "SK", "yymmdd", "0000"}) {
        required_fields = {{"company", "单位"}, {"yfprice", "金额"}};
        // Makes ue_add1 callable by name, as it is no override of a VoucherForm method.
        declare("ue_add1", [this] { ue_add1(); });
        // Starts another voucher of the kind the window was opened for. In any mode but paid, a
        // stored voucher's included, that is a receipt.
        offer(cb_new, [this] {
            if (may_discard_input(starting_anew_title)) is_mode(prepayment_mode::paid) ? ue_add1() : ue_add();
        });
    }

private:
    void open() override {
        // That mode does not say which kind is wanted.
        if (parameter<s_open>().s_event == open_mode::add) return;
        // The base opens first, then a new voucher is started if one of the two modes was given.
        // For any other event the base's open() is all that runs.
        VoucherForm::open();
        if (is_mode(prepayment_mode::received)) ue_add();
        if (is_mode(prepayment_mode::paid)) ue_add1();
    }

    void ue_add() override { start("预收款登记", "dw_prepayment_received", gs_user); }
    void ue_add1() { start("预付款登记", "dw_prepayment_paid", gs_userid); }

    // The data object is exchanged before the voucher is started, and "human" is filled in
    // afterwards, on the new row. VoucherForm::ue_add must stay qualified: a plain ue_add() would
    // call the override above, which calls start again without end.
    void start(const QString& title, const QString& data_object, const QString& entered_by) {
        setWindowTitle(title);
        if (dw_master.object().name != data_object) dw_master.set_data_object(data_object);
        VoucherForm::ue_add();
        header().set("human", entered_by);
    }

    // Adds to the base's checks that an amount of 0 is refused as if it were blank. Negative
    // amounts pass this test.
    bool prepare_save() override {
        return VoucherForm::prepare_save() &&
               (header()["yfprice"] != 0 || refuse_blank(header().place("yfprice"), "金额"));
    }
};

class w_ysgl_finance_pepaid_list : public VoucherList {
public:
    w_ysgl_finance_pepaid_list()
        : VoucherList({.title = "借还款管理",
                       .data_object = "dw_ysgl_finance_pepaid_list",
                       .form = "w_ysgl_finance_pepaid_main",
                       .criteria = {"单据编号", "往来单位", "经办人"}}) {
        dw_toolbar.of_add("wtb_add", "预收款登记", "us_add1");
        dw_toolbar.of_add("wtb_edit", "预付款登记", "us_add2");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        // Nothing is ever taken out of this register.
        dw_toolbar.of_setenabled("删除", false);
        add_common_buttons();
    }

private:
    // These modes reach the form as s_event; open_mode::add would leave it without a voucher, as
    // its open() returns at once.
    void us_add1() override { start_voucher(prepayment_mode::received); }
    void us_add2() override { start_voucher(prepayment_mode::paid); }
};

}  // namespace

void register_prepayment_windows() {
    register_window<w_ysgl_finance_pepaid_main>("w_ysgl_finance_pepaid_main");
    register_window<w_ysgl_finance_pepaid_list>("w_ysgl_finance_pepaid_list");
}

}  // namespace cost
