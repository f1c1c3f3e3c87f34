/*
 * Builds the windows for sundry income and expenditure from one form class and one list class, and
 * adds a list of returned trips. A Direction supplies whatever differs between the two kinds, and
 * the names of data objects, tables and windows are put together from its word. The list opens its
 * form by such a name, so the names registered at the end must match what Direction::name gives.
 */
#include "cost/sundries/sundries.h"

#include "cost/advances/advance_rules.h"
#include "cost/vouchers/voucher_form.h"
#include "cost/vouchers/voucher_list.h"
#include "host/controls/date_picker.h"
#include "host/session/session.h"
#include "runtime/value/clock.h"

namespace cost {
namespace {

// Income and expenditure are kept alike, under names that differ by one word.
struct Direction {
    // Names columns too: the day column is this word plus "date", and the list's choice of expense
    // items is read from the column called by the word itself.
    QString word;
    QString title;
    QString prefix;
    // Other kinds of document under the same prefix.
    std::vector<NumberedIn> shared_with;

    // With the word "income", name("dw", "main") gives "dw_other_income_main".
    QString name(const char* kind, const char* part) const { return kind + ("_other_" + word + '_') + part; }
};

class SundryForm : public VoucherForm {
public:
    // The running part after the time stamp has two digits, hence the highest value of 99.
    explicit SundryForm(const Direction& direction)
        : VoucherForm(direction.title + "登记", direction.name("dw", "main"),
                      {.table = direction.name("vx", "main"),
                       .prefix = direction.prefix,
                       .stamp = "yymmddhhmmss",
                       .suffix = "00",
                       .highest = 99,
                       .shared_with = direction.shared_with}),
          day_column_(direction.word + "date") {
        required_fields = {{"costitem", "费用项目"}, {"cp", "车牌", "ddw_car_vehicles"}};
        offer_new();
        offer_print(direction.name("dw", "print"));
        offer_vehicle_choice("cp");
        dw_master.cover_field(day_column_, &uo_dates);
    }

private:
    // A stored voucher shows its own day; the picker is for a new one.
    void load(const QString& number) override {
        VoucherForm::load(number);
        dw_master.cover_field(day_column_, nullptr);
    }

    void set_defaults(const Row& voucher) override { voucher.set("human", gs_user); }

    void wf_setdate() { uo_dates.copy_date_to(header(), day_column_); }

    bool prepare_save() override {
        // The picker's date is copied only once the base class has accepted the voucher, so a
        // refused save does not touch the day in the header.
        if (!VoucherForm::prepare_save()) return false;
        wf_setdate();
        return true;
    }

    const QString day_column_;  // When the money came in or went out; yw_date is when it was entered.
    uo_comctl_datetime_nodefault& uo_dates = make<uo_comctl_datetime_nodefault>();
};

class SundryList : public VoucherList {
public:
    explicit SundryList(const Direction& direction)
        : VoucherList({.title = direction.title,
                       .data_object = direction.name("dw", "list"),
                       .form = direction.name("w", "main"),
                       .criteria = {"单据编号", "车牌"}}) {
        criteria.add_choice("费用项目", distinct_values(direction.name("vx", "info"), direction.word));
        dw_toolbar.of_add("wtb_edit", "新增", "ue_add");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        add_common_buttons();
    }

private:
    void ue_add() override { start_voucher(open_mode::add); }

    void ue_del() override {
        // The question comes last: nothing is asked when no row is current or the row is no longer
        // as listed.
        if (!dw_report.current() || !is_as_listed() || !confirm_deletion()) return;
        delete_as_listed([this](Database& db) {
            // A table name cannot be a bound parameter, so it is joined into the statement, while
            // the number is bound.
            db.execute("delete from " + dw_report.object().table + " where yw_code = ?", {number()});
            return done();
        });
    }
};

// Only for looking: trips are made by dispatching and changed in their return reports.
class w_car_return_management_list : public w_base_template_basic_list {
public:
    w_car_return_management_list()
        : w_base_template_basic_list("回车记录", "dw_car_vehicle_management_list") {
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_search", "检 索", "ue_query");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_refresh", "条件重置(&R)", "ue_reset", "条件重置");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_edit", "增加", "ue_add");
        dw_toolbar.of_add("modify", "修改", "ue_mod");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_print", "打 印", "ue_print");
        dw_toolbar.of_add("wtb_close", "关闭", "ue_close");
        // The buttons are found by caption, so these texts must equal those given to of_add above,
        // and the loop must come after those calls.
        for (const char* idle : {"增加", "修改", "删除"}) dw_toolbar.of_setenabled(idle, false);

        // Without a range it would read every trip that the company has ever made.
        criteria.add_date_range("出车日期从");
        // addMonths keeps to days that exist: on 31 March it gives 28 February, or the 29th in a
        // leap year.
        criteria.uo_1->setDate(today().addMonths(-1));
    }
};

}  // namespace

void register_sundry_windows() {
    // Expenditure vouchers share ZC with the advances, so the numbering is told the advances'
    // table and column as well; income names no other table.
    const Direction income{"income", "其他收入", "SR"},
        expenditure{"expenditure", "其他支出", "ZC", {{advance_numbering.table, advance_numbering.column}}};
    register_window<SundryForm>("w_other_income_main", income);
    register_window<SundryList>("w_other_income_list", income);
    register_window<SundryForm>("w_other_expenditure_main", expenditure);
    register_window<SundryList>("w_other_expenditure_list", expenditure);
    register_window<w_car_return_management_list>("w_car_return_management_list");
}

}  // namespace cost
