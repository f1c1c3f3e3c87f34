#include "cost/settlement/settlement_rules.h"

#include <span>

#include "cost/settlement/line_checks.h"
#include "host/words/bills.h"

namespace cost {

namespace {

// Payable bills keep four places, but money changes hands in fen.
Decimal in_fen(const Value& amount) {
    return amount.decimal().rounded(2);
}

bool is_audited(Database& db, const Ledger& ledger, const QString& number) {
    const auto note =
        db.one_row("select checkstates from " + ledger.header_table() + " where yw_code = ?", {number})
            .record;
    if (!note) throw Error("结算单 " + number + " 不存在，可能已在别处被删除");
    return (*note)["checkstates"] == "Y";
}

void settle_bill(Database& db, const Side& side, const Record& bill, const Settlement& settlement) {
    const Decimal paid = in_fen(bill[side.bill.paid]) + settlement.payment;
    const Decimal discount = in_fen(bill[bill_discount]) + settlement.discount;
    const Decimal open = in_fen(bill[side.bill.amount]) - paid - discount;
    db.update(side.bill.table,
              {{side.bill.paid, paid},
               {bill_discount, discount},
               {bill_open, open},
               {"settlementtype", open == 0 ? settlement_type::paid : settlement_type::partly_paid}},
              "xh = ?", {bill["xh"]});
}

// The name on a receivable note may have been typed over, or the customer renamed since: only the name of
// another customer shows that the bill is not this note's.
bool is_bill_of(Database& db, const Side& side, const Record& bill, const Value& company) {
    if (bill["company"] == company) return true;
    return side.is_receivable &&
           !db.exists("select 1 from ba_car_purchase_info where purchase_company = ? and purchase_No <> ?",
                      {company, bill["khcode"]});
}

// Settles the bill of one stored line as the bill stands now, or only checks that it could be settled.
Outcome settle_line(Database& db, const Ledger& ledger, NoteStyle style, const Value& company,
                    const Record& line, bool settle, const std::function<void(const Value&)>& bill_moved) {
    const Side& side = ledger.side;
    // A bill reversed or deleted at another desk since the line took it in leaves the line with nothing to
    // settle: the note reads it again as it reads a bill that has moved, which takes the line off.
    if (!settle && !db.exists("select 1 from " + side.bill.table + " where yw_code = ?", {line["po_no"]})) {
        if (bill_moved) bill_moved(line["po_no"]);
        return refusal("提示", "单据 " + line["po_no"].text() +
                                   " 已被反审核或删除，这一行已从结算单上去掉，请核对后再保存！");
    }
    const Record bill = stored_bill(db, side, line["po_no"]);
    // An order or trip that is reversed, corrected and audited again raises its bill under the same number.
    if (!is_bill_of(db, side, bill, company))
        throw Error("单据 " + line["po_no"].text() + " 已不属于 " + company.text());
    const bool is_plain = style == NoteStyle::plain;
    const Settlement settlement{line[side.line.payment].decimal(),
                                is_plain ? 0 : line[line_discount].decimal()};
    // A discount that a note with discounts has put on the line would go unbooked, and the bill would
    // stay open by as much.
    if (is_plain && line[line_discount].decimal() != 0)
        return refusal_at({ledger.data_object("detail"), line_discount, 0, "po_no", line["po_no"].text()},
                          "提示",
                          "单据 " + line["po_no"].text() + " 的" + line_discount + " " +
                              Value(in_fen(line[line_discount])).text() + " 在这个窗口里不计入账款，请在 " +
                              ledger.title + " 的列表中打开这张结算单！");
    const Decimal open = in_fen(bill[bill_open]);
    if (settlement.payment == 0 && settlement.discount == 0 && open != 0) return done();

    // No note pays a bill past its open amount. Another note may have paid the bill since this line was
    // entered, or its amount have changed, as when its trip is audited again or its fee document is
    // corrected. A save stores the line as what the note found of its bill, so it stores none that the bill
    // has left behind, even where the amount still fits: the note would show, and print, figures that the
    // books never held.
    const Decimal amount = in_fen(bill[side.bill.amount]);
    const bool amount_moved = !line[side.line.amount].is_null() && amount != in_fen(line[side.line.amount]);
    const bool has_moved =
        !line[side.line.open].is_null() && (open != line[side.line.open].decimal() || amount_moved);
    const Outcome fits = check_settlement(side, open, settlement);
    // The refusal asks for the line's amount, or for its discount where the amount alone fits, on screen.
    const bool payment_fits =
        check_settlement(side, open, {.payment = settlement.payment}).kind == Outcome::Kind::done;
    const Outcome::Place entered{ledger.data_object("detail"),
                                 payment_fits ? line_discount : side.line.payment, 0, "po_no",
                                 line["po_no"].text()};
    if (has_moved && (!fits || !settle)) {
        // A bill whose own amount has changed was paid by no other note.
        const QString moved = amount_moved
                                  ? " 的" + side.line.amount + "已改为 " + Value(amount).text() + "，"
                                  : " 已被其他结算单结算过，";
        if (bill_moved) bill_moved(line["po_no"]);
        return refusal_at({entered.object, side.line.payment, 0, entered.key_column, entered.key}, "提示",
                          "单据 " + line["po_no"].text() + moved + side.line.open + "现为 " +
                              Value(open).text() +
                              (fits ? "，请核对本行金额后再保存！" : "，请修改金额或重新选择往来单位！"));
    }
    if (!fits) {
        return naming_the_bill(fits, entered, side, line["po_no"], open, settlement, !is_plain);
    }
    if (settle) settle_bill(db, side, bill, settlement);
    return done();
}

// Once one bill proves to have moved, the others are only looked at to find every bill that has moved too:
// the refusal names them all, and the note reads them all again, so that one more save is enough.
Outcome settle_lines(Database& db, const Ledger& ledger, NoteStyle style, const QString& number, bool settle,
                     const std::function<void(const Value&)>& moved = {}) {
    const Value company =
        db.scalar("select company from " + ledger.header_table() + " where yw_code = ?", {number});
    Outcome refused = done();
    QStringList told;
    for (const Record& line :
         db.query("select * from " + ledger.line_table() + " where yw_code = ? order by xh", {number})) {
        bool has_moved = false;
        const Outcome settled = settle_line(db, ledger, style, company, line, settle, [&](const Value& bill) {
            has_moved = true;
            if (moved) moved(bill);
        });
        if (settled) continue;
        if (!has_moved) {
            if (refused) return settled;
            continue;
        }
        if (refused) refused = settled;
        // The cursor goes to the first of them that is still on the note.
        else if (!refused.place.is_named())
            refused.place = settled.place;
        told << settled.refusal.text;
    }
    refused.refusal.text = told.join('\n');
    return refused;
}

// Two waiting notes on one bill could not both be audited.
Outcome check_bills_free(Database& db, const Ledger& ledger, const QString& number) {
    const std::span<const char* const> others = ledger.side.is_receivable
                                                    ? std::span<const char* const>(note_ledgers::receivable)
                                                    : note_ledgers::payable;
    for (const QString other : others) {
        const auto held = db.query(
            QString(
                "select d.po_no, m.yw_code from vx_%1_detail d join vx_%1_main m on m.yw_code = d.yw_code "
                "where coalesce(m.checkstates, '') <> 'Y' and m.yw_code <> ? and d.po_no in (select "
                "po_no from %2 where yw_code = ?) order by d.po_no, m.yw_code")
                .arg(other, ledger.line_table()),
            {number, number});
        // The cursor goes to the line, whose tick takes it off this note.
        if (!held.empty())
            return refusal_at({ledger.data_object("detail"), "sk", 0, "po_no", held.front()["po_no"].text()},
                              "提示",
                              "单据 " + held.front()["po_no"].text() + " 已在结算单 " +
                                  held.front()["yw_code"].text() + " 中，请先审核该结算单！");
    }
    return done();
}

}  // namespace

void each_open_bill(Database& db, const Side& side, const QString& party, const QString& bill_type,
                    const std::function<void(const Record&)>& take) {
    QString where = side.bill.party + " = ? and settlementtype <> ?";
    Values arguments{party, settlement_type::paid};
    if (!bill_type.isEmpty()) {
        where += " and billtype = ?";
        arguments.push_back(bill_type);
    }
    db.each_row("select * from " + side.bill.table + " where " + where + " order by yw_date desc, xh desc",
                arguments, take);
}

Record stored_bill(Database& db, const Side& side, const Value& number) {
    const OneRow bill = db.one_row("select * from " + side.bill.table + " where yw_code = ?", {number});
    if (!bill.record)
        throw Error("单据 " + number.text() +
                    (bill.many ? " 的编号不唯一" : " 不存在，可能已被反审核或删除"));
    return *bill.record;
}

Outcome may_start_note(Database& db, const Ledger& ledger, const QString& company) {
    const bool one_is_waiting = db.exists(
        "select 1 from " + ledger.guard_table + " where company = ? and coalesce(checkstates, '') <> 'Y'",
        {company});
    return one_is_waiting ? refusal("提示", "该客户还有没有审核的结算单，请审核后再做结算操作！") : done();
}

Outcome audit_note(Database& db, const Ledger& ledger, NoteStyle style, const User& auditor,
                   const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_audit_note(db, ledger, number); !allowed) return allowed;
        if (const Outcome settled = settle_lines(db, ledger, style, number, true); !settled) return settled;
        db.update(ledger.header_table(), audit_stamp(db, auditor), "yw_code = ?", {number});
        return done();
    });
}

Outcome store_note(Database& db, Document& note, const Ledger& ledger, NoteStyle style,
                   const std::function<void(const Value& bill)>& moved) {
    // The header's totals are the sums of the lines as stored: two desks that correct two lines are both
    // counted, and a total that this desk worked out before the other desk's line is no change to refuse.
    DataStore& header = *note.parts.front();
    std::vector<std::pair<QString, QString>> totals{{ledger.side.payment_total, ledger.side.line.payment}};
    if (!ledger.amount_total.isEmpty()) totals.emplace_back(ledger.amount_total, ledger.side.line.amount);
    if (note.header().is_stored())
        for (const auto& [total, lines] : totals)
            if (note.header().is_modified(total)) header.reselect(note.header(), {total});
    if (const Outcome stored = note.store(db); !stored) return stored;
    for (const auto& [total, lines] : totals) {
        const Value sum = db.scalar("select round(sum(" + lines + "), 2) from " + ledger.line_table() +
                                        " where yw_code = ?",
                                    {note.number()})
                              .or_else(0);
        if (note.header()[total] != sum) note.header().set(total, sum);
    }
    header.write_changes();
    if (const Outcome free = check_bills_free(db, ledger, note.number()); !free) return free;
    return settle_lines(db, ledger, style, note.number(), false, moved);
}

Outcome may_audit_note(Database& db, const Ledger& ledger, const QString& number) {
    return is_audited(db, ledger, number) ? refusal("提示", "该单据已经审核，无需再审核") : done();
}

Outcome may_modify_note(Database& db, const Ledger& ledger, const QString& number) {
    return is_audited(db, ledger, number) ? refusal("提示", "该单已经审核，不允许修改！") : done();
}

// A note that another desk has already deleted is no obstacle.
Outcome may_delete_note(Database& db, const Ledger& ledger, const QString& number) {
    const bool audited = db.exists(
        "select 1 from " + ledger.header_table() + " where yw_code = ? and checkstates = 'Y'", {number});
    return audited ? refusal("提示", "单据已审核不允许删除！", Icon::stop) : done();
}

Outcome delete_note(Database& db, const Ledger& ledger, const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_note(db, ledger, number); !allowed) return allowed;
        for (const QString& table : {ledger.header_table(), ledger.line_table()})
            db.execute("delete from " + table + " where yw_code = ?", {number});
        return done();
    });
}

Fields audit_stamp(Database& db, const User& auditor) {
    return {{"checkstates", "Y"}, {"checkman", auditor.id}, {"checkdate", db.now()}};
}

}  // namespace cost
