/*
 * Stores a freight document and brings the tonnage and state of its orders into line with it, in
 * one transaction. The document's stored lines are summed by order before and after the write, and
 * each order is posted the difference between the two sums. An order that cannot take its share
 * ends the posting with a failure.
 */
#include "plan/freight/freight_rules.h"

#include "plan/dispatch/dispatch_rules.h"
#include "plan/orders/order_rules.h"

namespace plan {
namespace {

using TonnageByOrder = std::map<QString, Decimal>;

// Several lines on one order add up to one entry; a document with no stored lines gives an empty
// map.
TonnageByOrder stored_tonnage(Database& db, const Value& document) {
    TonnageByOrder tonnage;
    for (const Record& line :
         db.query("select ordercode, dispatchnum from vx_car_dispatch_detail where yw_code = ?", {document}))
        tonnage[line["ordercode"].text()] += line["dispatchnum"].decimal();
    return tonnage;
}

// Expects the order as it was before posting. With 40 allotted and 60 open, posting 60 makes it
// allotted, 20 partly allotted, and -40 open again.
const char* state_after(const Record& order, const Decimal& more) {
    // Vehicles are out on it, whatever becomes of its tonnage.
    if (order["state"] == order_state::dispatched) return order_state::dispatched;
    if (order["alreadynum"].decimal() + more == 0) return order_state::open;
    return order["surplusnum"] == more ? order_state::allotted : order_state::partly_allotted;
}

Outcome post_tonnage(Database& db, const QString& order_number, const Decimal& more) {
    const auto order =
        db.one_row("select * from vx_car_sendplan_main where yw_code = ?", {order_number}).record;
    if (!order || more == 0) return done();
    const Decimal dispatched = (*order)["alreadynum"].decimal() + more;
    // Another desk may have handed out the rest of the order since this one was ticked.
    const Value& planned = (*order)["plan_tonnum"];
    // With 80 of 100 handed out, 30 more would make 110 and fails, naming the 20 left. Tonnage
    // given back is never refused here, and an order without a planned tonnage has no limit.
    if (!planned.is_null() && more > 0 && dispatched > planned) {
        const Decimal open = planned.decimal() - (*order)["alreadynum"].decimal();
        return failure(
            QString("订单 %1 只剩 %2 未调度").arg(order_number, open.without_trailing_zeros().text()));
    }
    db.update("vx_car_sendplan_main",
              {{"alreadynum", dispatched},
               {"surplusnum", (*order)["plan_tonnum"].decimal() - dispatched},
               {"state", state_after(*order, more)}},
              "yw_code = ?", {order_number});
    return done();
}

}  // namespace

Outcome store_freight_document(Database& db, DataStore& header, DataStore& lines) {
    return db.transact([&] {
        const Value document = header.current()["yw_code"];
        // Has to be read before write_changes, which replaces the very lines it sums.
        const TonnageByOrder before = stored_tonnage(db, document);
        header.write_changes();
        lines.write_changes();
        if (const Outcome ready = check_ready_for_posting(header); !ready) return ready;

        TonnageByOrder difference = stored_tonnage(db, document);
        // An order cut from 30 to 20 ends at -10. One whose line was removed is absent from the
        // new sums, starts at zero and ends at -30.
        for (const auto& [order, tonnage] : before) difference[order] -= tonnage;
        for (const auto& [order, more] : difference)
            if (const Outcome posted = post_tonnage(db, order, more); !posted) return posted;
        return done();
    });
}

}  // namespace plan
