/*
 * Keeps an order's state, its trips and the status of their vehicles in step while the order is
 * dispatched, changed, undone or deleted. Dispatching, undoing and deleting each run in a
 * transaction and ask their rule again inside it, since an answer given before the user's question
 * may have aged. The first step that refuses ends the act, and its Outcome goes back to the
 * caller. UndoneAsRead holds what the desk has read: read() fills it, and its compare has to run
 * before the matching delete.
 */
#include "plan/dispatch/dispatch_rules.h"

#include "host/words/drivers.h"
#include "host/words/vehicle_status.h"
#include "plan/orders/order_rules.h"

namespace plan {
namespace {

// An audited trip has bills and card deductions that only its reversal can take back.
Outcome has_audited_trip() {
    return refusal("提示", "该订单已有审核的回车报账，不允许撤销！");
}

// Only a stored 'Y' counts as audited; a number that no trip has gives false.
bool is_trip_audited(Database& db, const Value& number) {
    return db.exists("select 1 from vx_car_Vehicle_management where yw_code = ? and checkstates = 'Y'",
                     {number});
}

// Whether a trip that `trips` saved earlier is still there, that is, whether the dispatch is its own.
bool has_own_stored_trip(Database& db, DataStore& trips) {
    // The row's own flag is not enough: another desk may have undone the dispatch since this grid
    // saved the trip, and then the order has to pass may_dispatch again.
    const auto is_in_database = [&](const Row& trip) {
        return trip.is_stored() && is_number_taken(db, trip_numbering, trip["yw_code"].text());
    };
    return std::ranges::any_of(trips.rows(), is_in_database) ||
           std::ranges::any_of(trips.deleted_rows(), is_in_database);
}

// The vehicle, in that column of the trip, was ticked in a list that may be minutes old.
Outcome may_send_out(Database& db, const Row& trip, const QString& column) {
    // The status is read afresh and refuses only a vehicle in repair or out of service. One that
    // is already out passes here and is left to is_out_once.
    const Value plate = trip[column];
    const Value status = db.scalar("select 车辆状态 from table_车辆登记表 where 车牌号码 = ?", {plate});
    if (status != vehicle_status::in_repair && status != vehicle_status::out_of_service) return done();
    return refusal_at(trip.place(column), "提示",
                      QString("%1 现在的状态是“%2”，不能调度").arg(plate.text(), status.text()));
}

// One vehicle is out on one trip at a time, whichever desks ticked it: asked once this desk's trips are
// written, so that two new trips of this grid are caught too.
Outcome is_out_once(Database& db, const Row& trip, const QString& column) {
    const Value plate = trip[column];
    // The trip's own number is excluded because its row is already written and would otherwise
    // find itself. Trips in another state than out do not block the vehicle.
    const QStringList others = db.texts(
        "select yw_code from vx_car_Vehicle_management where cp = ? and cc_state = ? and yw_code <> ? "
        "order by yw_code",
        {plate, trip_state::out, trip["yw_code"]});
    if (others.isEmpty()) return done();
    return refusal_at(
        trip.place(column), "提示",
        QString("车辆 %1 已由派车单 %2 出车，尚未回车，不能再调度！").arg(plate.text(), others.join("、")),
        Icon::stop);
}

}  // namespace

Outcome may_dispatch(Database& db, const QString& order_number) {
    const Record order = stored_order(db, order_number);
    if (order["state"] == order_state::dispatched)
        return refusal("提示", "此单已进行过调度，不需要重复调度!");
    if (!is_audited(order)) return refusal("提示", "该单据未审核，不能调度");
    return done();
}

QString new_trip_number(Database& db, DataStore& trips) {
    // Rows not yet saved are unknown to the database, so their numbers are handed over as taken;
    // otherwise two vehicles ticked in a row could draw the same one.
    QStringList in_grid;
    for (const Row& trip : trips.rows()) in_grid << trip["yw_code"].text();
    return draw_number(db, trip_numbering, null, in_grid);
}

// Works in a fixed order: check and clear removed trips, check the remaining ones, write, look for
// vehicles that are out twice, then set the statuses. Refusals can come after rows have been
// deleted or written, so all of it has to stay in the one transaction.
Outcome store_trips(Database& db, DataStore& trips, const QStringList& shown_out) {
    return db.transact([&] {
        Values removed_plates;
        std::vector<Row> sent_out;
        for (const Row& removed : trips.deleted_rows()) {
            if (is_trip_audited(db, removed["yw_code"])) return has_audited_trip();
            delete_report_rows(db, removed["yw_code"]);
            removed_plates.push_back(removed["cp"]);
        }
        for (const Row& trip : trips.rows()) {
            // An audited trip that was not touched passes, so the order's other trips can still be
            // saved.
            if (trip.state() == RowState::data_modified && is_trip_audited(db, trip["yw_code"]))
                return refusal("提示", "单据已审核不允许修改");
            // A stored trip whose driver is unchanged is not asked about him again.
            if (!trip.is_stored() || trip.is_modified("driver"))
                if (const Outcome known = may_record_for(db, trip, "driver"); !known) return known;
            // Picks the trips that is_out_once has to check. A new trip is left out if its plate
            // is in shown_out; a stored one is checked only if its plate was changed, so saving
            // another field does not question a vehicle that is already out.
            if (trip["cc_state"] == trip_state::out &&
                (trip.is_stored() ? trip.is_modified("cp") : !shown_out.contains(trip["cp"].text())))
                sent_out.push_back(trip);
            if (trip.is_stored()) continue;
            if (const Outcome allowed = may_send_out(db, trip, "cp"); !allowed) return allowed;
            // The number was drawn when the vehicle was ticked, and another desk may have stored
            // it since. The rows in sent_out refer to the grid, so is_out_once later reads the new
            // number.
            if (is_number_taken(db, trip_numbering, trip["yw_code"].text()))
                trip.set("yw_code", new_trip_number(db, trips));
        }
        trips.write_changes();
        for (const Row& trip : sent_out)
            if (const Outcome once = is_out_once(db, trip, "cp"); !once) return once;

        // Releasing comes before the loop that marks vehicles as out. If a plate was removed in
        // one row and ticked again in another, the reverse order could leave it released although
        // its new trip is out.
        for (const Value& plate : removed_plates) release_vehicle(db, plate);
        // The state comes from the stored trip, not from the grid, which may still show an
        // untouched trip as out after its return was recorded elsewhere.
        for (const Row& trip : trips.rows())
            if (stored_trip(db, trip["yw_code"])["cc_state"] == trip_state::out)
                set_vehicle_status(db, trip["cp"], vehicle_status::out);
        return done();
    });
}

Outcome dispatch_order(Database& db, const QString& order_number, DataStore& trips,
                       const QStringList& shown_out) {
    return db.transact([&] {
        // The first save marks the order as dispatched, so a second save from the same window
        // would be refused by may_dispatch if its own trips did not exempt it.
        if (!has_own_stored_trip(db, trips))
            if (const Outcome allowed = may_dispatch(db, order_number); !allowed) return allowed;
        if (const Outcome stored = store_trips(db, trips, shown_out); !stored) return stored;
        // Saving two trips marks the order as dispatched; removing both and saving again leaves no
        // rows and opens it again.
        set_order_state(db, order_number,
                        trips.row_count() > 0 ? order_state::dispatched : order_state::open);
        return done();
    });
}

Outcome may_undo_dispatch(Database& db, const QString& order_number) {
    if (stored_order(db, order_number)["state"] == order_state::open)
        return refusal("提示", "该单据未分配，无法撤销！");
    // One audited trip blocks the undo of the whole order, however many others it has.
    if (db.exists("select 1 from vx_car_Vehicle_management where plan_code = ? and checkstates = 'Y'",
                  {order_number}))
        return has_audited_trip();
    return done();
}

// Each store takes the data object of the report page with the same index; is_stored_as_read
// relies on this pairing when it names the page in a refusal.
UndoneAsRead::UndoneAsRead() {
    for (size_t page = 0; page < std::size(report_pages); ++page)
        report_rows_[page].set_data_object(report_pages[page].data_object);
}

// The trips have to be read first, because the report rows are found by the trips' numbers.
// Freight rows hang on the order's own number instead.
void UndoneAsRead::read(const DataStore& orders) {
    trips_.retrieve_owned_by(orders, "yw_code", "plan_code");
    for (DataStore& rows : report_rows_) rows.retrieve_owned_by(trips_, "yw_code", "yw_code");
    freight_.retrieve_owned_by(orders, "yw_code", "yw_code");
    freight_lines_.retrieve_owned_by(orders, "yw_code", "yw_code");
}

Outcome UndoneAsRead::is_stored_as_read(const QString& order_number) {
    const QString lead = "要撤销的单据编号为 " + order_number + " 的记录中派车单";
    if (const Outcome trips = trips_.may_delete_owned_as_read(order_number, "plan_code", lead, "撤销");
        !trips)
        return trips;
    // A trip is its order's as SQL finds it, whatever the case of the order number's letters: as the undo
    // deletes it.
    for (const Row& trip : trips_.rows()) {
        // trips_ holds the trips of all listed orders, so those of other orders are passed over.
        if (trip["plan_code"] != Value(order_number)) continue;
        for (size_t page = 0; page < std::size(report_pages); ++page)
            if (const Outcome same = report_rows_[page].may_delete_owned_as_read(
                    trip["yw_code"], "yw_code",
                    lead + " " + trip["yw_code"].text() + " 的" + report_pages[page].page, "撤销");
                !same)
                return same;
    }
    return done();
}

Outcome UndoneAsRead::is_freight_as_read(const QString& order_number) {
    if (const Outcome main = freight_.may_delete_owned_as_read(order_number, "yw_code", "要删除的"); !main)
        return main;
    return freight_lines_.may_delete_owned_as_read(
        order_number, "yw_code", "要删除的调度单号为 " + order_number + " 的记录中货物明细");
}

Outcome undo_dispatch(Database& db, const QString& order_number) {
    return db.transact([&] {
        if (const Outcome allowed = may_undo_dispatch(db, order_number); !allowed) return allowed;
        // Numbers and plates are read before the delete, since afterwards nothing would tell which
        // report rows and vehicles belonged to the order.
        const auto trips =
            db.query("select yw_code, cp from vx_car_Vehicle_management where plan_code = ?", {order_number});
        db.execute("delete from vx_car_Vehicle_management where plan_code = ?", {order_number});
        for (const Record& trip : trips) {
            delete_report_rows(db, trip["yw_code"]);
            release_vehicle(db, trip["cp"]);
        }
        set_order_state(db, order_number, order_state::open);
        return done();
    });
}

Outcome may_delete_freight_rows(Database& db, const QString& order_number) {
    if (stored_order(db, order_number)["state"] == order_state::dispatched)
        return refusal("提示", "此订单已调度登记，不允许再删除！");
    return done();
}

// An order without a freight document matches no rows and still ends in done().
Outcome delete_freight_rows(Database& db, const QString& order_number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_freight_rows(db, order_number); !allowed) return allowed;
        db.execute("delete from vx_car_dispatch_detail where yw_code = ?", {order_number});
        db.execute("delete from vx_car_dispatch_main where yw_code = ?", {order_number});
        return done();
    });
}

// The dispatch form multiplies a trip's singleincome by this: 0.15 on an income of 800 gives 120.
Value commission_factor(Database& db, const QString& driver) {
    const auto wage_item =
        db.one_row("select 提成 from table_工资项目设置表 where driver = ?", {driver}).record;
    return wage_item ? (*wage_item)["提成"] : 0;
}

// The row is tested before its columns are read, and pending changes before plate and number, so
// that those two are judged as stored.
Outcome check_ready_for_posting(DataStore& header) {
    if (!header.current()) return refusal("提示", "没有数据，不能审核");
    if (header.has_changes()) return refusal("提示", "请先保存数据");
    if (header.current()["cp"].is_blank())
        return refusal_at(header.current().place("cp"), "提示", "没有车牌信息，不能审核");
    if (header.current()["yw_code"].is_blank()) return refusal("提示", "没有单据信息，不能审核");
    return done();
}

// Call it after the note has been written: with changes still pending the check refuses, and the
// vehicle's status stays as it was.
Outcome reserve_vehicle(Database& db, DataStore& note) {
    const Outcome ready = check_ready_for_posting(note);
    if (ready) set_vehicle_status(db, note.current()["cp"], vehicle_status::reserved);
    return ready;
}

Outcome may_delete_dispatch_note(Database& db, const QString& trip_number) {
    return is_trip_audited(db, trip_number) ? refusal("提示", "单据已审核不允许删除！") : done();
}

// Report rows are deleted with the note, in one transaction, so that none stay behind without
// their trip.
Outcome delete_dispatch_note(Database& db, const QString& trip_number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_dispatch_note(db, trip_number); !allowed) return allowed;
        delete_report_rows(db, trip_number);
        db.execute("delete from vx_car_Vehicle_management where yw_code = ?", {trip_number});
        return done();
    });
}

}  // namespace plan
