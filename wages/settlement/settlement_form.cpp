#include "host/documents/document_window.h"
#include "host/session/session.h"
#include "runtime/window/opening.h"
#include "wages/settlement/wage_rules.h"
#include "wages/windows.h"

namespace wages {
namespace {

// The lines are worked out once, when the settlement is started. After that they are the clerk's to correct,
// 实发工资 included: it follows what he types into its parts, and the header's total follows the lines.
class w_wages_settlement_register : public DocumentWindow {
public:
    w_wages_settlement_register() : DocumentWindow("工资结算", "dw_wages_settlement_main") {
        document.parts.push_back(&dw_1);
        document.numbering = {.table = "vx_wages_settlement_main",
                              .prefix = "GZ",
                              .stamp = "yymmddhhmmss",
                              .suffix = "00",
                              .highest = 99};
        dw_1.on_itemchanged = [this](const Edit& edit) {
            follow_net_pay(edit.row, edit.column, edit.value);
            // 结算金额 adds up the lines' 实发工资: a line that takes it past what it keeps is refused where
            // it is typed, rather than by the save.
            Decimal total;
            for (const Row& line : dw_1.rows())
                total += (line.number() == edit.row.number() && edit.column == "实发工资" ? edit.value
                                                                                          : line["实发工资"])
                             .decimal();
            return refuses_past_limit(dw_master, "totalmoney", total) ? Verdict::refuse : Verdict::accept;
        };
        body.addWidget(&dw_1, 1);
        offer_new();
        offer_print("dw_wages_settlement_print");
        add_own_button(
            "导出", [this] { open_window("w_dw_export", &dw_1); }, "export!");
        prefer_size(1680, 660);
    }

private:
    // The lines come first, so that a failed read leaves no empty payroll to be saved.
    // What the lines were worked out from is read first: a record changed meanwhile then shows at the save.
    // Days that may not be settled are refused before anything is worked out: a sheet of wages already paid
    // would only invite a second payment. The form then keeps what it showed, or, when it has just opened,
    // closes.
    void ue_add() override {
        if (const Outcome allowed = may_settle_days(sqlca(), opened_with().dates, opened_with().datee);
            !allowed) {
            report(allowed, save_failed);
            if (!header()) close();
            return;
        }
        std::vector<Values> counted = counted_records(sqlca(), opened_with().dates, opened_with().datee);
        const auto lines = wage_lines(sqlca(), opened_with().dates, opened_with().datee);
        counted_ = std::move(counted);
        DocumentWindow::ue_add();
        for (const Fields& line : lines) dw_1.insert_row().set(line);
        document.set_number(number());
        dw_1.set_row(dw_1.row_count());
        dw_1.setFocus();
    }

    void set_defaults(const Row& header) override {
        header.set({{"settlement_dates", opened_with().dates},
                    {"settlement_datee", opened_with().datee},
                    {"human", gs_userid}});
    }

    bool prepare_save() override {
        if (!DocumentWindow::prepare_save()) return false;
        if (document.has_changes()) return true;
        tell("提示", "数据没有修改，无法保存");
        return false;
    }

    Outcome store(Database& db) override {
        const Outcome outcome = store_settlement(db, document, counted_);
        if (outcome) ue_sum(db);
        return outcome;
    }

    // From the stored lines, because another desk may have corrected some of them meanwhile.
    void ue_sum(Database& db) {
        header().set("totalmoney", stored_net_pay(db, number()));
        dw_master.write_changes();
    }

    void saved() override {
        DocumentWindow::saved();
        if (!document.equals_stored()) load(number());
    }

    std::any close_value() override { return {}; }

    u_dw_grid& dw_1 = make<u_dw_grid>("dw_wages_settlement_detail");
    std::vector<Values> counted_;  // Of a new settlement.
};

}  // namespace

void register_settlement_form() {
    register_window<w_wages_settlement_register>("w_wages_settlement_register");
}

}  // namespace wages
