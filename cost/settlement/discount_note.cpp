#include "cost/settlement/settlement_note.h"
#include "host/documents/entered_lines.h"
#include "host/documents/questions.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

// A line shows its bill as it stood before this note, also once the note is audited.
class DiscountNote : public SettlementNote {
public:
    explicit DiscountNote(const Ledger& kind) : SettlementNote(kind, NoteStyle::with_discounts, "往来单位") {
        lines.check_amounts([this](const Edit& tick) {
            const Value rest = tick.row[side.line.open] - tick.row[line_discount].or_else(0);
            tick.row.set(side.line.payment, is_ticked(tick.value) ? rest : 0);
        });
    }

private:
    void ue_add() override {
        SettlementNote::ue_add();
        cb_1.setEnabled(false);
    }

    bool prepare_save() override { return begin_save() && report(lines.drop_idle(), {}); }

    void saved() override {
        if (ask_to_audit({}, document.saved_text())) {
            {
                const AuditAfterSave auditing(document);
                ue_update();
            }
            cb_1.hide();
        } else {
            // The question has said it already; the clerk who answers 否 goes on typing in the note.
            tell_in_passing(document.saved_text());
            cb_1.setEnabled(true);
        }
    }

    void request_audit() override {
        if (header() && dw_1.row_count() == 0) return tell("温馨提示", "没有明细数据，不能审核");
        SettlementNote::request_audit();
    }
};

}  // namespace

void register_discount_note(const QString& class_name, const Ledger& ledger) {
    register_window<DiscountNote>(class_name, ledger);
}

}  // namespace cost
