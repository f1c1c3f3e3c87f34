#include "cost/advances/advance_rules.h"
#include "cost/advances/advances.h"
#include "cost/vouchers/voucher_form.h"
#include "host/templates/chooser.h"
#include "runtime/window/opening.h"

namespace cost {
namespace {

// Advances and claims say who entered them and when, and are numbered by that moment.
class DriverVoucherForm : public VoucherForm {
protected:
    DriverVoucherForm(const QString& title, const QString& data_object, const Numbering& numbering,
                      const QString& amount_column, const QString& date_column)
        : VoucherForm(title, data_object, numbering) {
        document.date_column = date_column;
        document.next_number = [=, this] { return draw_number(sqlca(), numbering, header()["录入时间"]); };
        required_fields = {{"车牌号", "车牌号"}, {amount_column, amount_column}, {date_column, date_column}};
        offer_new();
        offer_print(data_object + "_print");
    }

    void set_defaults(const Row& voucher) override {
        voucher.set({{"录入时间", voucher[document.date_column]}, {"录入人", gs_user}});
    }
};

class w_driver_yuzhi_free_main : public DriverVoucherForm {
public:
    w_driver_yuzhi_free_main()
        : DriverVoucherForm("预支管理登记", "dw_driver_yuzhi_free_main", advance_numbering, "预支金额",
                            "预支时间") {
        document.may_change = may_modify_advance;
        offer_vehicle_choice("车牌号");
        // Only an advance without claims can be changed, so all of it is still open.
        dw_master.on_editchanged = [](const Edit& edit) {
            if (edit.column == "预支金额") edit.row.set("当前余额", edit.number());
        };
    }
};

class w_driver_free_baoxiao_main : public DriverVoucherForm {
public:
    w_driver_free_baoxiao_main()
        : DriverVoucherForm("报销管理登记", "dw_driver_free_baoxiao_main", claim_numbering, "报销金额",
                            "报销时间") {
        offer_choice("预支单号", "w_car_data_yuzhi_query",
                     [this](const QString& advance) { choose(advance); });
        dw_master.on_editchanged = [this](const Edit& edit) {
            if (edit.column == "报销金额") show_remainder(edit.number());
            if (edit.column == "预支单号") show_particulars(edit.text);
        };
        dw_master.on_itemchanged = [this](const Edit& edit) {
            return edit.column == "预支单号" ? advance_typed(edit.text.trimmed()) : Verdict::accept;
        };
        // A refused number has been told of by name.
        dw_master.on_itemerror = [](const Edit& edit) {
            return edit.column == "预支单号" ? ErrorVerdict::refuse : ErrorVerdict::refuse_with_message;
        };
    }

private:
    void set_defaults(const Row& claim) override {
        DriverVoucherForm::set_defaults(claim);
        chosen_.clear();
    }

    void load(const QString& number) override {
        DriverVoucherForm::load(number);
        chosen_.clear();
        for (const char* column : copied_from_advance) chosen_.push_back({column, header()[column]});
        chosen_number_ = header()["预支单号"];
        if (!may_modify_claim(sqlca(), number)) lock();
    }

    bool choose(const QString& advance) {
        if (!report(may_claim_against(sqlca(), advance), {})) return false;
        chosen_ = particulars_of_advance(sqlca(), advance);
        chosen_number_ = advance;
        header().set("预支单号", advance);
        show_particulars(advance);
        return true;
    }

    // A number typed by hand is taken as the chooser would take it, or refused at once: a claim against no
    // advance would have no plate, and the save would ask for the plate while the number stands there.
    Verdict advance_typed(const QString& typed) {
        if (typed.isEmpty() || typed == chosen_number_.text()) return Verdict::accept;
        const QString advance = advance_numbered(sqlca(), typed);
        if (advance.isEmpty()) {
            tell("输入有误", "预支单号：没有单号为 " + typed + " 的预支单，请按 … 从列表中选择",
                 Icon::exclamation);
            return Verdict::refuse;
        }
        return choose(advance) ? Verdict::stored : Verdict::refuse;
    }

    // Any other number than the chosen one has no plate, and without a plate nothing is saved.
    void show_particulars(const QString& advance) {
        for (const auto& [column, value] : chosen_)
            header().set(column, chosen_number_ == advance ? value : null);
        show_remainder(header()["报销金额"].decimal());
    }

    void show_remainder(const Decimal& amount) {
        header().set("预支结余", header()["当前余额"].decimal() - amount);
    }

    // Told before the save, the clerk corrects the amount where the refusal puts the cursor.
    bool prepare_save() override {
        if (!DriverVoucherForm::prepare_save()) return false;
        // A claim audited meanwhile is told as such, whatever its amount.
        if (document.is_stored() && !report(may_modify_claim(sqlca(), number()), {})) return false;
        return report(claim_within_balance(header()), {});
    }

    Outcome store(Database& db) override {
        if (dw_master.has_changes()) {
            if (const Outcome allowed = document.is_stored() ? may_modify_claim(db, number()) : done();
                !allowed)
                return allowed;
            if (const Outcome fits = check_claim(db, header()); !fits) return fits;
        }
        return DriverVoucherForm::store(db);
    }

    Value chosen_number_;
    Fields chosen_;
};

// Years of spent advances would slow every claim, so it opens on those in use; 检索 finds the rest.
class w_car_data_yuzhi_query : public Chooser {
public:
    w_car_data_yuzhi_query() : Chooser("车辆信息检索", "dw_driver_free_yuzhi_date_query", "预支单号") {
        criteria.setTitle("条件检索区（注意：选择框为预支单号、输入框为车牌）");
        criteria.add_text("车牌");
        ddlb_1.setFixedWidth(fontMetrics().horizontalAdvance(QString(22, '0')));
        prefer_size(1100, 480);
    }

private:
    void open() override {
        dw_1.take_rows(DataStore("dw_advances_in_use").read_stored({}));
        for (const Row& advance : dw_1.rows()) ddlb_1.addItem(advance["预支单号"].text());
        ddlb_1.setCurrentIndex(0);
    }

    QComboBox& ddlb_1 = criteria.add_fixed_choice("预支单号", {});
};

}  // namespace

void register_advance_forms() {
    register_window<w_driver_yuzhi_free_main>("w_driver_yuzhi_free_main");
    register_window<w_driver_free_baoxiao_main>("w_driver_free_baoxiao_main");
    register_window<w_car_data_yuzhi_query>("w_car_data_yuzhi_query");
}

}  // namespace cost
