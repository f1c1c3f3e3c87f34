#include "cost/settlement/line_checks.h"
#include "cost/settlement/settlement_note.h"
#include "host/controls/date_picker.h"
#include "host/documents/entered_lines.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

// A line keeps its bill's open amount as it stood before this note, as every note does; this one shows beside
// it, as the clerk ticks and enters amounts, what will remain open after it, under a caption of its own, so
// that 未收金额 means the same in every window and on the print.
class PlainNote : public SettlementNote {
protected:
    explicit PlainNote(const PlainNoteKind& kind)
        : SettlementNote(kind.ledger, NoteStyle::plain, kind.party_caption, kind.bill_type) {
        document.next_number = running_number;
        // Its audit books no discount, so none can be typed.
        dw_1.set_protected(line_discount, true);
        dw_1.set_property("open_after", "visible", "1");
        dw_master.cover_field("settlementdate", &uo_dates);
        dw_1.on_itemchanged = [this](const Edit& edit) { return line_changed(edit); };
    }

    void ue_add() override {
        SettlementNote::ue_add();
        dw_master.cover_field("settlementdate", &uo_dates);
    }

    // A stored note shows its own settlement date; the picker is for a new one.
    void load(const QString& number) override {
        SettlementNote::load(number);
        dw_master.cover_field("settlementdate", nullptr);
    }

    virtual void tick_changed(const Row& line, bool ticked) {
        line.set(side.line.payment, ticked ? line[side.line.open] : 0);
        show_remainder(line, line[side.line.payment]);
    }

    // The total is the lines' sum: the amount is typed on the first ticked line, or else the first line is
    // ticked, where only its tick opens the amount (`filled_by`).
    bool has_total(const QString& caption) {
        if (header()[side.payment_total].decimal() != 0) return true;
        Row line = dw_1.row(1);
        for (const Row& ticked : dw_1.rows())
            if (is_ticked(ticked["sk"])) {
                line = ticked;
                break;
            }
        return refuse_blank(line.place(side.line.payment), caption);
    }

    // The tick says which bills the note pays: a line left unticked is not paid, so it is never asked for a
    // payment. What was typed on it would go with it, so the clerk is sent to its tick, to pay it or to take
    // back what he typed there.
    bool keep_ticked_lines() {
        const QString act = side.is_receivable ? "收款" : "付款";
        for (const Row& line : dw_1.rows())
            if (!is_ticked(line["sk"]) && line.holds_entry())
                return report(
                    refused_in_line(line, "sk",
                                    QString("第%1行没有勾选“%2”，不%3，在这一行输入的内容不会保存："
                                            "要%3请勾选，不%3请清除输入的内容！")
                                        .arg(line.number())
                                        .arg(dw_1.object().field_name(dw_1.object().index_of("sk")), act)),
                    {});
        // A ticked line that pays nothing of an open bill would only mark that bill as partly paid.
        return report(lines.drop([this](const Row& line) {
            return !is_ticked(line["sk"]) ||
                   (line[side.line.payment].decimal() == 0 && line[side.line.open] != 0);
        }),
                      {});
    }

    void wf_setdate() { uo_dates.copy_date_to(header(), "settlementdate"); }

private:
    static QString running_number() {
        const QString kind = "财务管理";
        return f_getorder(kind, sqlca().scalar("select 单据头 from sys_table where 单据 = ?", {kind}).text());
    }

    Verdict line_changed(const Edit& edit) {
        post_script(*this, [this] { lines.sum(); });
        if (edit.column == "sk") tick_changed(edit.row, is_ticked(edit.value));
        // What remains follows the amount that counts, as the footer does: the one in the line, never a text
        // still being typed or refused, which may stay in the cell after it was taken back.
        if (edit.column != side.line.payment || wf_check_data(edit)) {
            if (!lines.totals_fit(edit)) return Verdict::refuse;
            if (edit.column == side.line.payment) show_remainder(edit.row, edit.value);
            return Verdict::accept;
        }
        // The amount is taken back, and the cursor stays in its cell for the amount that is meant.
        show_remainder(edit.row, 0);
        return Verdict::take_back;
    }

    // An amount past what the bill holds is taken back.
    bool wf_check_data(const Edit& edit) const { return lines.check_plain_payment(edit); }

    void show_remainder(const Row& line, const Value& payment) const {
        line.set("open_after", line[side.line.open] - payment.or_else(0));
    }

    uo_comctl_datetime_nodefault& uo_dates = make<uo_comctl_datetime_nodefault>();
};

class PlainReceivableNote : public PlainNote {
public:
    explicit PlainReceivableNote(const PlainNoteKind& kind) : PlainNote(kind) {}

private:
    // This note may be audited while it is only shown.
    void open() override {
        PlainNote::open();
        cb_1.setEnabled(true);
    }

    bool prepare_save() override {
        if (!begin_save()) return false;
        // Asked before the lines are dropped as well, so that the clerk reads the refusal beside them.
        lines.sum();
        if (!has_total("实收金额") || !keep_ticked_lines() || !has_total("实收金额")) return false;
        wf_setdate();
        return true;
    }
};

// Payments can be typed, on any line, from a tick until the next untick.
class PlainPayableNote : public PlainNote {
public:
    explicit PlainPayableNote(const PlainNoteKind& kind) : PlainNote(kind) {
        dw_1.set_protected(side.line.payment, true);
    }

private:
    Outcome may_settle_with(const QString&) const override { return done(); }

    void tick_changed(const Row& line, bool ticked) override {
        dw_1.set_protected(side.line.payment, !ticked);
        PlainNote::tick_changed(line, ticked);
    }

    bool prepare_save() override {
        if (!begin_save() || !has_total("实付金额") || !keep_ticked_lines()) return false;
        wf_setdate();
        return true;
    }
};

}  // namespace

void register_plain_note(const QString& class_name, const PlainNoteKind& kind) {
    kind.ledger.side.is_receivable ? register_window<PlainReceivableNote>(class_name, kind)
                                   : register_window<PlainPayableNote>(class_name, kind);
}

}  // namespace cost
