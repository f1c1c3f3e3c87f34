#include "plan/returns/report_rules.h"

#include "host/documents/entered_lines.h"
#include "host/words/bills.h"
#include "host/words/drivers.h"
#include "plan/orders/order_rules.h"
#include "plan/returns/arithmetic.h"
#include "plan/returns/cards.h"
#include "plan/trips/trips.h"

namespace plan {
namespace {

Outcome claim_rows(const Register& kind, const Row& trip, const DateTime& now) {
    if (const Outcome kept = drop_lines_without(*kind.rows, {kind.deciding_column}); !kept) return kept;
    for (const Row& row : kind.rows->rows())
        row.set({{"yw_code", trip["yw_code"]}, {"yw_date", now}, {"cp", trip["cp"]}});
    return done();
}

// The stored rows' total replaces whatever was typed into that cost.
void ue_sum(Database& db, const Register& kind, const Row& trip) {
    if (kind.trip_column.isEmpty()) return;
    const Value total = db.scalar(
        "select sum(price) from " + kind.rows->object().table + " where yw_code = ?", {trip["yw_code"]});
    trip.set(kind.trip_column, total.decimal());
}

// What an audit books from a trip's stored rows: its card charges, the stations' bills and the fleet's.
struct Booking {
    std::vector<CardUse> cards;
    std::vector<Values> bills;

    bool operator==(const Booking&) const = default;
};

Booking booking(Database& db, const QString& trip_number) {
    Booking booked{card_totals(db, trip_number), {}};
    for (const Record& fuel :
         db.query("select gas_station, price from vx_car_gas_register where yw_code = ? and "
                  "settlekind = ? order by xh",
                  {trip_number, fuel_payment::on_account}))
        booked.bills.push_back(fuel.values());
    const Record trip = stored_trip(db, trip_number);
    booked.bills.push_back({trip["unit"], trip["payablewages"]});
    return booked;
}

}  // namespace

Outcome may_start_report(Database& db, const QString& trip_number) {
    if (stored_trip(db, trip_number)["cc_state"] == trip_state::returned)
        return refusal("提示", "此派车单已经回车报账过！");
    return done();
}

Outcome may_modify_report(Database& db, const QString& trip_number) {
    if (db.exists("select 1 from vx_ysgl_payable_main where yw_code = ? and settlementtype <> ?",
                  {trip_number, settlement_type::on_account}))
        return refusal("提示", "已结账不允许修改,如须修改，请先更改账务信息！", Icon::stop);
    return done();
}

Outcome may_modify_returned_report(Database& db, const QString& trip_number) {
    if (stored_trip(db, trip_number)["cc_state"].or_else(trip_state::returned) != trip_state::returned)
        return refusal("提示", "此派车单未回车登记，不允许修改！");
    return may_modify_report(db, trip_number);
}

void preset_report(Database& db, const Row& trip, const QString& order_number) {
    trip.set("hc_date", db.now());
    const auto order =
        db.one_row("select totalmoney from vx_car_sendplan_main where yw_code = ?", {order_number}).record;
    const Value trips =
        db.scalar("select count(*) from vx_car_Vehicle_management where plan_code = ?", {order_number});
    if (order && trips > 0) trip.set("singleincome", (*order)["totalmoney"] / trips);
}

Outcome store_report(Database& db, DataStore& header, const std::vector<Register>& registers) {
    return db.transact([&] {
        const Row trip = header.current();
        const QString number = trip["yw_code"].text();
        const bool audited = is_audited(stored_trip(db, number));
        if (const Outcome allowed = may_modify_report(db, number); !allowed) return allowed;
        if (trip.is_modified("driver"))
            if (const Outcome known = may_record_for(db, trip, "driver"); !known) return known;
        // Its bills and card charges stand as the audit booked them until a reversal takes them back.
        const Booking booked = booking(db, number);
        // The sums of the rows, and the totals that the form worked out while the clerk typed, count what
        // this desk read. They are no correction of his, and are worked out again below from what is stored.
        QStringList sums{"totalmoney", "singleprofit"};
        for (const Register& kind : registers)
            if (!kind.trip_column.isEmpty()) sums << kind.trip_column;
        header.reselect(trip, sums);

        const DateTime now = db.now();
        for (const Register& kind : registers) {
            if (const Outcome claimed = claim_rows(kind, trip, now); !claimed) return claimed;
            kind.rows->write_changes();
            ue_sum(db, kind, trip);
        }
        // Wages are paid on the total, so it must also count what another desk has stored meanwhile.
        header.write_changes();
        header.reselect(trip);
        work_out_profit(trip);
        header.write_changes();

        if (audited && booking(db, number) != booked) return refusal("提示", "单据已审核不允许修改");
        return done();
    });
}

Outcome may_delete_trip(Database& db, const QString& trip_number) {
    return is_audited(stored_trip(db, trip_number)) ? refusal("提示", "单据已审核不允许删除！") : done();
}

Outcome delete_trip(Database& db, const QString& trip_number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_trip(db, trip_number); !allowed) return allowed;
        const Record trip = stored_trip(db, trip_number);
        const Value& order = trip["plan_code"];
        if (db.exists(
                "select 1 from vx_lygl_receivable_main where yw_code = ? and settlementtype not in ('', ?)",
                {order, settlement_type::on_account}))
            return refusal("提示", "该单据已结算，不允许删除！");

        // Only the charter receivable goes: the order stays audited, and so keeps its freight bill.
        db.execute("delete from vx_lygl_receivable_main where yw_code = ?", {order});
        db.execute("delete from vx_car_Vehicle_management where yw_code = ?", {trip_number});
        delete_report_rows(db, trip_number);
        set_order_state(db, order, order_state::open);
        bring_vehicle_back(db, trip["cp"], trip_number);
        return done();
    });
}

Outcome check_transport_complete(Database& db, const Row& trip) {
    const bool has_order = db.exists("select 1 from vx_car_sendplan_main where yw_code in (?, ?)",
                                     {trip["yw_code"], trip["plan_code"]});
    const bool has_trip =
        db.exists("select 1 from vx_car_Vehicle_management where yw_code = ?", {trip["yw_code"]});
    if (has_order == has_trip) return done();
    return refusal("提示", has_trip ? "承运单信息不能为空，请先填写承运单信息保存后，再保存点保存！"
                                    : "报账信息不能为空，请先填写报账信息保存后，再保存点保存！");
}

}  // namespace plan
