#include "cost/settlement/line_checks.h"
#include "cost/settlement/settlement_note.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

// A line shows its bill as it stood before this note, until the note is audited.
class DiscountNote : public SettlementNote {
public:
    explicit DiscountNote(const Ledger& kind) : SettlementNote(kind, NoteStyle::with_discounts, "往来单位") {
        dw_1.on_itemchanged = [this](const Edit& edit) { return line_changed(edit); };
        dw_1.on_editchanged = [this](const Edit&) { post("ue_sum"); };
        dw_1.on_itemerror = [](const Edit&) { return ErrorVerdict::discard; };
    }

private:
    void ue_add() override {
        SettlementNote::ue_add();
        cb_1.setEnabled(false);
    }

    void fill_line(const Row& line, const Record& bill) override {
        SettlementNote::fill_line(line, bill);
        line.set(ledger.line_discount_so_far, bill[bill_discount]);
        if (!side.line.bill_type.isEmpty()) line.set(side.line.bill_type, bill["billtype"]);
    }

    Verdict line_changed(const Edit& edit) {
        const Row& line = edit.row;
        const bool is_amount = edit.column == side.line.payment || edit.column == line_discount;
        if (is_amount && !edit.value.is_null() && !wf_check_input_dwrow(edit)) {
            line.set(edit.column, 0);
            return Verdict::discard;
        }
        if (edit.column == "sk")
            line.set(side.line.payment,
                     is_ticked(edit.value) ? line[side.line.open] - line[line_discount].or_else(0) : 0);
        post("ue_sum");
        return Verdict::accept;
    }

    bool wf_check_input_dwrow(const Edit& edit) const {
        const auto amount = [&](const QString& column) {
            return (edit.column == column ? edit.value : edit.row[column]).decimal();
        };
        return report(
            check_entry(side, edit.row[side.line.open], {amount(side.line.payment), amount(line_discount)},
                        edit.column == line_discount ? Entered::discount : Entered::payment),
            {});
    }

    bool prepare_save() override {
        if (!begin_save(true)) return false;
        drop_lines([&](const Row& line) { return line[side.line.payment] == 0 && line[line_discount] == 0; });
        return true;
    }

    void saved() override {
        const bool audit_now = ask("正在存盘...",
                                   "存盘成功!是否立即审核?\n"
                                   "选择<是>--该单据将会立即生效;\n"
                                   "选择<否>--只保存当前单据但不生效，只到审核后，该单据才会生效！\n"
                                   "在下次打开未审核的单据时，您可以进行审核！",
                                   Answer::no);
        if (audit_now) {
            ue_update();
            cb_1.hide();
        } else {
            tell("提示", "存盘成功!");
            cb_1.setEnabled(true);
        }
    }

    void request_audit() override {
        if (header() && dw_1.row_count() == 0) return tell("温馨提示", "没有明细数据，不能审核");
        SettlementNote::request_audit();
    }

    void show_audited() override {
        SettlementNote::show_audited();
        ue_other();
    }

    // Only on screen: the stored lines keep the figures from which the note started.
    void ue_other() {
        for (const Row& line : dw_1.rows()) {
            const Record bill = stored_bill(sqlca(), side, line["po_no"]);
            line.set({{side.line.paid, bill[side.bill.paid]},
                      {ledger.line_discount_so_far, bill[bill_discount]},
                      {side.line.open, bill[bill_open]}});
        }
        dw_1.forget_changes();
    }
};

}  // namespace

void register_discount_note(const QString& class_name, const Ledger& ledger) {
    register_window<DiscountNote>(class_name, ledger);
}

}  // namespace cost
