#include "host/controls/date_picker.h"
#include "host/documents/document_window.h"
#include "plan/orders/order_rules.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

class w_car_plan_register : public DocumentWindow {
public:
    w_car_plan_register() : DocumentWindow("客户订单", "dw_car_plan_register_main") {
        document.numbering = order_numbering;
        // The bill was raised from the order as audited; another desk may have done that since this form
        // opened.
        document.may_change = [this](Database& db, const QString& number) {
            return dw_master.has_changes() ? may_modify_order(db, number) : done();
        };
        required_fields = {
            {"chartered_company", "包车单位"}, {"chartered_phone", "联系电话"}, {"driver_line", "行车路线"}};
        offer_new();
        offer_delete(may_delete_unallotted_order, delete_unallotted_order);
        offer_print("dw_car_plan_print");
        declare("ue_update", [this] {
            if (header()) report(post_charter_receivable(sqlca(), header()), save_failed);
        });
        prefer_size(960, 0);

        show_pickers(true);
        dw_master.on_editchanged = [this](const Edit& edit) { assist_typing(edit); };
        dw_master.on_itemchanged = [](const Edit& edit) {
            if (edit.column == "chartered_company") fill_in_contact(edit.row, edit.text);
            return Verdict::accept;
        };
        // Named as every other refusal of a typed value is, beside the column's place.
        dw_master.on_itemerror = [this](const Edit& edit) {
            const DataObject& fields = dw_master.object();
            // A customer who is not in the register is no format to correct: the clerk is told to choose one.
            if (fields.items[fields.index_of(edit.column)].strict) return ErrorVerdict::refuse_with_message;
            tell("数据类型不匹配",
                 fields.field_name(fields.index_of(edit.column)) + "：" +
                     QString("请在数据窗口第%1列输入正确的格式!").arg(dw_master.current_item() + 1));
            return ErrorVerdict::refuse;
        };
    }

private:
    // A stored order shows its own use dates, as another desk may have changed them; the pickers are for a
    // new one, and would otherwise write their dates over those at the next save.
    void show_pickers(bool shown) {
        dw_master.cover_field("ycdates", shown ? &uo_ycq : nullptr);
        dw_master.cover_field("ycdatee", shown ? &uo_ycz : nullptr);
    }

    void load(const QString& number) override {
        DocumentWindow::load(number);
        show_pickers(false);
    }

    void ue_add() override {
        show_pickers(true);
        DocumentWindow::ue_add();
    }

    void set_defaults(const Row& order) override {
        order.set({{"human", gs_userid}, {"state", order_state::open}});
        cb_delete.setEnabled(false);
    }

    // Each keystroke goes straight into the order, so that the customer's details appear while typing.
    // The salesman's commission follows its rate and the total, whichever is typed last, so that a total
    // corrected after the rate is not paid out at the old commission; typed by hand, it stays until either
    // changes again.
    void assist_typing(const Edit& edit) {
        dw_master.accept_text();
        if (edit.column == "commission_rate")
            edit.row.set("commissionprice", edit.number() * edit.row["totalmoney"]);
        else if (edit.column == "totalmoney" && !edit.row["commission_rate"].is_null())
            edit.row.set("commissionprice", edit.number() * edit.row["commission_rate"]);
    }

    static void fill_in_contact(const Row& order, const QString& company) {
        const auto customer =
            sqlca()
                .one_row("select * from ba_car_purchase_info where purchase_company = ?", {company})
                .record;
        const auto detail = [&](const char* column) { return customer ? (*customer)[column] : ""; };
        order.set({{"chartered_contacts", detail("purchase_contacts")},
                   {"chartered_phone", detail("purchase_phone")},
                   {"jt_place", detail("purchase_place")}});
    }

    void wf_setdate() {
        uo_ycq.copy_date_to(header(), "ycdates");
        uo_ycz.copy_date_to(header(), "ycdatee");
    }

    bool prepare_save() override {
        if (!DocumentWindow::prepare_save()) return false;
        wf_setdate();
        return true;
    }

    Outcome store(Database& db) override { return store_order(db, document); }

    void saved() override {
        cb_delete.setEnabled(is_mode(open_mode::add));
        DocumentWindow::saved();
    }

    uo_comctl_datetime_nodefault& uo_ycq = make<uo_comctl_datetime_nodefault>();
    uo_comctl_datetime_nodefault& uo_ycz = make<uo_comctl_datetime_nodefault>();
};

}  // namespace

void register_order_form() {
    register_window<w_car_plan_register>("w_car_plan_register");
}

}  // namespace plan
