#include "host/documents/document_window.h"
#include "host/session/session.h"
#include "host/words/drivers.h"
#include "wages/attendance/attendance_rules.h"
#include "wages/wage_list.h"
#include "wages/windows.h"

namespace wages {
namespace {

// An amount other than the one that the driver's rate gives for the days was typed by hand, now or when it
// was stored, as a leave that is paid deducts nothing.
bool is_typed_by_hand(const Attendance& kind, const Row& record) {
    return record[kind.amount_column] != daily_rate(sqlca(), kind, record["driver"]) * record["days"];
}

class AttendanceForm : public DocumentWindow {
public:
    AttendanceForm(const Attendance& kind, const QString& title, const QString& data_object)
        : DocumentWindow(title, data_object), kind_(kind) {
        document.numbering = {.table = kind.table};
        document.next_number = [kind] { return next_record_number(sqlca(), kind); };
        required_fields = {{"yw_code", "单据编号"}, {"driver", "司机"}};
        offer_new();
        offer_delete(
            [](Database&, const QString&) { return done(); },
            [=, this](Database& db, const QString&) { return delete_record(db, kind, header()["xh"]); });
        // No mode enables it: clerks delete from the list.
        cb_delete.hide();
        prefer_size(620, 0);

        // The amount is so many days at the driver's rate: it follows the days as they are typed, and the
        // driver once he is chosen. The clerk may type it over by hand: that stays while another driver is
        // chosen, until the days are typed again.
        dw_master.on_editchanged = [kind](const Edit& edit) {
            if (edit.column == "days")
                edit.row.set(kind.amount_column,
                             daily_rate(sqlca(), kind, edit.row["driver"]) * edit.number());
        };
        dw_master.on_itemchanged = [kind, this](const Edit& edit) {
            if (edit.column != "driver") return Verdict::accept;
            const Value worked_out = daily_rate(sqlca(), kind, edit.value) * edit.row["days"];
            if (!is_typed_by_hand(kind, edit.row)) {
                edit.row.set(kind.amount_column, worked_out);
            } else if (const Value kept = edit.row[kind.amount_column]; kept != worked_out) {
                // A stored amount whose driver's rate has changed since looks typed by hand too: the clerk
                // sees that it stayed, and how to have it worked out for the driver he chose.
                // An amount that the clerk emptied is told as empty, not as 0.00, which it does not hold.
                const int column = dw_master.object().index_of(kind.amount_column);
                const QString stays =
                    kept.is_blank()
                        ? "仍是空的"
                        : "仍是 " + kept.decimal().rounded(dw_master.object().items[column].places).text();
                tell_in_passing(dw_master.object().field_name(column) + stays + "，没有按 " +
                                edit.value.text() + " 的日工资重算：要重算，请重新输入天数");
            }
            return Verdict::accept;
        };
    }

private:
    void set_defaults(const Row& record) override { record.set("human", gs_userid); }

    // A stored record keeps the name under which it was paid.
    Outcome store(Database& db) override {
        const Row record = header();
        if (!record.is_stored() || record.is_modified("driver"))
            if (const Outcome known = may_record_for(db, record, "driver"); !known) return known;
        if (const Outcome open = may_store_record(db, kind_, record); !open) return open;
        return DocumentWindow::store(db);
    }

    void saved() override {
        DocumentWindow::saved();
        load(number());
    }

    const Attendance kind_;
};

class AttendanceList : public WageList {
public:
    AttendanceList(const Attendance& kind, const QString& title, const QString& data_object,
                   const QString& form_class)
        : WageList(title, data_object), kind_(kind), form_class_(form_class) {
        add_document_buttons("ue_add");
        add_reading_buttons();
        dw_toolbar.of_addseparator();
        add_close_button();

        criteria.add_date_range("日期从");
        criteria.add_text("司机");
        criteria.add_text(dw_report.describe("item_no_t.text"));
    }

private:
    void ue_add() override { open_and_reread(form_class_, s_open{.s_event = open_mode::add}); }

    void ue_mod() override {
        if (dw_report.current())
            open_and_reread(form_class_, s_open{.s_event = open_mode::modify, .ywcode = number()});
    }

    void ue_delete() override {
        const Row record = dw_report.current();
        if (record && is_as_listed() && confirm_deletion())
            delete_as_listed([&](Database& db) { return delete_record(db, kind_, record["xh"]); });
    }

    const Attendance kind_;
    const QString form_class_;
};

}  // namespace

void register_attendance_windows() {
    constexpr auto leave_form = "w_car_leave_register_add", overtime_form = "w_car_overtime_register_add";
    register_window<AttendanceForm>(leave_form, leave, "驾驶员请假登记", "dw_driver_leave_register");
    register_window<AttendanceForm>(overtime_form, overtime, "驾驶员加班登记", "dw_driver_overtime_register");
    register_window<AttendanceList>("w_car_leave_list", leave, "请假管理", "dw_driver_leave_list",
                                    leave_form);
    register_window<AttendanceList>("w_car_overtime_list", overtime, "加班管理", "dw_driver_overtime_list",
                                    overtime_form);
}

}  // namespace wages
