/*
 * Books a trip's return report when it is audited and undoes the booking on reversal. Both run in
 * a transaction and read the trip inside it, so checks and writes go by the stored row. An audit
 * charges the cards, inserts the payable bills, brings the vehicle back and stamps the trip last;
 * a reversal checks the bills before it undoes anything. The trip's number ties the bills to it:
 * the freight bill has it as yw_code, the fuel bills carry it in by_1.
 */
#include "plan/returns/audit_rules.h"

#include "host/lists/empty_lists.h"
#include "host/words/bills.h"
#include "host/words/vehicle_status.h"
#include "plan/orders/order_rules.h"
#include "plan/returns/cards.h"
#include "plan/returns/report_rules.h"
#include "plan/trips/trips.h"

namespace plan {
namespace {

constexpr auto payables = "vx_ysgl_payable_main";

// Drawn on the trip's date, like the bill itself. A fuel bill needs a number of its own because
// one trip may have several.
QString wf_get_ois_code(Database& db, const Record& trip) {
    return draw_number(db, {payables, "JY", "yymmddhhmmss", "00"}, trip["yw_date"]);
}

// A bill carries the date of its trip, not of the audit. An amount left empty, as on a trip audited before
// anything was reported, is owed as nothing: a bill without an amount could never be settled.
void raise_bill(Database& db, const User& auditor, const Record& trip, const Value& empty_or_amount,
                Fields bill) {
    // An amount of 350 starts as 350 payable, 0 paid and 350 unpaid; an empty one starts as 0 in
    // all three.
    const Value amount = empty_or_amount.or_else(0);
    bill.insert(bill.end(), {{"yw_date", trip["yw_date"]},
                             {"driver1", trip["driver"]},
                             {"cp", trip["cp"]},
                             {"应付金额", amount},
                             {"已付金额", 0},
                             {"未付金额", amount},
                             {"本次金额", 0},
                             {"settlementtype", settlement_type::on_account},
                             {"salesman", auditor.id},
                             {"human", auditor.id}});
    db.insert(payables, bill);
}

void raise_fuel_bills(Database& db, const User& auditor, const Record& trip) {
    // Refuellings paid by card are left out, since charge_cards has already booked them. The rest
    // are billed row by row, so two refuellings at one station give two bills.
    const auto refuellings = db.query(
        "select gas_station, price from vx_car_gas_register where yw_code = ? and settlekind = ? order by xh",
        {trip["yw_code"], fuel_payment::on_account});
    for (const Record& fuel : refuellings)
        raise_bill(db, auditor, trip, fuel["price"],
                   {{"yw_code", wf_get_ois_code(db, trip)},
                    {"company", fuel["gas_station"]},
                    {"billtype", bill_type::fuel_payable},
                    {"memo", "原回车报账单号为" + trip["yw_code"].text()},
                    {"by_1", trip["yw_code"]}});
}

// The bill reuses the trip's number as its own. check_bills_untouched tells it from the fuel bills
// by that, and may_modify_report looks for a settled bill under the same number.
void raise_freight_bill(Database& db, const User& auditor, const Record& trip) {
    raise_bill(
        db, auditor, trip, trip["payablewages"],
        {{"yw_code", trip["yw_code"]}, {"company", trip["unit"]}, {"billtype", bill_type::freight_payable}});
}

// Deleting a bill would lose whatever has been paid on it.
Outcome check_bills_untouched(Database& db, const Record& trip) {
    const Value& number = trip["yw_code"];
    const auto bills = db.query(
        "select yw_code, 已付金额, settlementtype from vx_ysgl_payable_main where yw_code = ? or by_1 = ?",
        {number, number});
    const auto is_paid = [](const Record& bill) { return bill["已付金额"] > 0; };
    // A bill with no settlementtype counts as on account, so it does not block the reversal.
    const auto is_settled = [](const Record& bill) {
        return bill["settlementtype"].or_else(settlement_type::on_account) != settlement_type::on_account;
    };
    const auto is_freight = [&](const Record& bill) { return bill["yw_code"] == number; };

    // Payments are looked at before the settlement type, so a bill that is both paid and settled
    // is refused for its payment.
    if (std::ranges::any_of(bills, is_paid)) return refusal("提示", "已有付款金额，不允许反审核");
    if (db.exists("select 1 from vx_ysgl_receivable_main where yw_code = ? and 已收金额 > 0", {number}))
        return refusal("提示", "已有收款金额，不允许反审核");
    // A trip without an open freight bill, such as one just reversed, has nothing left to take back.
    if (!is_audited(trip) || std::ranges::none_of(bills, is_freight) ||
        std::ranges::any_of(bills, is_settled))
        return refusal("提示", "已结算，不允许反审核");
    return check_no_note_waits_on(db, note_ledgers::payable,
                                  "select yw_code from vx_ysgl_payable_main where yw_code = ? or by_1 = ?",
                                  {number, number});
}

// The audit passes "Y", a name and a time; the reversal passes "N", an empty name and a null date,
// which wipes the earlier stamp.
void stamp(Database& db, const QString& trip_number, const Value& state, const char* flag,
           const QString& auditor, const Value& when) {
    db.update(trip_table,
              {{"cc_state", state}, {"checkstates", flag}, {"checkman", auditor}, {"checkdate", when}},
              "yw_code = ?", {trip_number});
}

}  // namespace

Outcome audit_report(Database& db, const User& auditor, const QString& trip_number) {
    return db.transact([&] {
        // Another desk may have audited the trip since the list or the form was read. Reading it
        // again here refuses the second audit before any card is charged or bill raised twice.
        const Record trip = stored_trip(db, trip_number);
        if (is_audited(trip)) return refusal("提示", "单据已审核不允许审核");
        // A dispatch note names no unit, and no settlement note could find a bill that is owed to nobody.
        if (trip["unit"].is_blank())
            return refusal_at({"dw_car_return_account_main", "unit"}, "提示",
                              "运输公司'' 字段不能为空!" + where_list_is_filled(db, "ddw_car_unit"),
                              Icon::stop);

        // This throws when a card row names no card, so it runs before the bills are inserted.
        charge_cards(db, trip_number);
        raise_fuel_bills(db, auditor, trip);
        raise_freight_bill(db, auditor, trip);
        bring_vehicle_back(db, trip["cp"], trip_number);
        stamp(db, trip_number, trip_state::returned, "Y", auditor.name, db.now());
        return done();
    });
}

Outcome reverse_report_audit(Database& db, const QString& trip_number) {
    return db.transact([&] {
        const Record trip = stored_trip(db, trip_number);
        // This has to come before the delete below, which removes the bills whatever has been paid
        // on them.
        if (const Outcome untouched = check_bills_untouched(db, trip); !untouched) return untouched;

        refund_cards(db, trip_number);
        // The condition is the one that check_bills_untouched selects by, so the bills deleted are
        // the bills checked. Change both together.
        db.execute("delete from vx_ysgl_payable_main where yw_code = ? or by_1 = ?",
                   {trip_number, trip_number});
        set_vehicle_status(db, trip["cp"], vehicle_status::out);
        stamp(db, trip_number, trip_state::out, "N", "", null);
        return done();
    });
}

Outcome may_open_for_audit(Database& db, const QString& trip_number) {
    return is_audited(stored_trip(db, trip_number)) ? refusal("提示", "单据已审核不允许重复操作！") : done();
}

// A first check only: may_modify_report looks at the settlement type of the freight bill.
// Payments, fuel bills and waiting notes are checked by reverse_report_audit itself.
Outcome may_open_for_reversal(Database& db, const QString& trip_number) {
    if (!is_audited(stored_trip(db, trip_number))) return refusal("提示", "该单据未审核,不能反审核");
    return may_modify_report(db, trip_number);
}

}  // namespace plan
