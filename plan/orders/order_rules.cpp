#include "plan/orders/order_rules.h"

#include "host/lists/empty_lists.h"
#include "host/words/bills.h"
#include "runtime/value/format.h"

namespace plan {
namespace {

Value customer_code(Database& db, const Value& name) {
    return db.scalar("select purchase_No from ba_car_purchase_info where purchase_company = ?", {name});
}

// Finance finds a customer's bills by name and by code, so each must lead to exactly one customer.
Outcome check_sole_customer(Database& db, const Value& name) {
    if (db.scalar("select count(*) from ba_car_purchase_info where purchase_company = ?", {name}) != 1)
        return refusal("系统提示", "该托运单位名称不唯一，不能审核，请检查基础资料里面的托运单位信息" +
                                       where_list_is_filled(db, "ddw_car_purchase", "客户"));
    const Value code = customer_code(db, name);
    if (code.is_null())
        return refusal("系统提示",
                       "该托运单位编码为空不唯一，不能审核，请检查基础资料里面的托运单位编码信息");
    if (db.scalar("select count(*) from ba_car_purchase_info where purchase_No = ?", {code}) != 1)
        return refusal("系统提示", "该托运单位编码不唯一，不能审核，请检查基础资料里面的托运编码信息");
    return done();
}

// What both kinds of receivable say about an order of which `received` has come in.
template <class Order>
Fields receivable_for(const Order& order, const Value& received, const Value& entered_by) {
    return {
        {"yw_code", order["yw_code"]},
        {"yw_date", order["yw_date"]},
        {"company", order["chartered_company"]},
        {"chartered_contacts", order["chartered_contacts"]},
        {"应收金额", order["totalmoney"]},
        {"已收金额", received},
        {"未付金额", order["totalmoney"] - received},
        {"本次金额", 0},
        {"trip", order["driver_line"]},
        {"billtype", bill_type::freight_receivable},
        {"salesman", order["salesman"]},
        {"settlementtype", settlement_type::on_account},
        {"human", entered_by},
    };
}

// What makes an order one that cannot be, in the clerk's words, and the field that says so, or nothing: its
// use ending before it begins, or a charter that the customer would be paid for.
struct Impossibility {
    QString column, text;
};

template <class Order>
Impossibility impossibility_of(const Order& order) {
    const QDate first = order["ycdates"].date(), last = order["ycdatee"].date();
    if (first.isValid() && last.isValid() && last < first)
        return {"ycdatee", "用车日期止 " + last.toString("yyyy-MM-dd") + " 早于用车日期起 " +
                               first.toString("yyyy-MM-dd")};
    for (const auto& [column, caption] : {std::pair("totalmoney", "包车总金额"), {"yfprice", "预收金额"}})
        if (const Value amount = order[column]; !amount.is_null() && amount.decimal() < 0)
            return {column, QString(caption) + " " + yuan(amount.decimal()) + " 不能是负数"};
    return {};
}

// Refused over the field that is to be mended, where a form `shows` the order.
template <class Order>
Outcome check_possible(const Order& order, const QString& refused, const Row& shows = {}) {
    const auto [column, impossibility] = impossibility_of(order);
    if (impossibility.isEmpty()) return done();
    return refusal_at(shows.place(column), "提示", impossibility + "，" + refused);
}

// Deleting one trip hands the order back to the dispatcher, while its other trips still stand on it.
bool is_dispatched(Database& db, const Record& order) {
    return order["state"] == order_state::dispatched ||
           db.exists("select 1 from vx_car_Vehicle_management where plan_code = ?", {order["yw_code"]});
}

void stamp(Database& db, const QString& number, const char* flag, const QString& auditor, const Value& when) {
    db.update("vx_car_sendplan_main", {{"checkstates", flag}, {"checkman", auditor}, {"checkdate", when}},
              "yw_code = ?", {number});
}

}  // namespace

Record stored_order(Database& db, const Value& number) {
    const auto order = db.one_row("select * from vx_car_sendplan_main where yw_code = ?", {number}).record;
    if (!order) throw Error("订单 " + number.text() + " 不存在，可能已在别处被删除");
    return *order;
}

bool is_audited(const Record& document) {
    return document["checkstates"] == "Y";
}

void set_order_state(Database& db, const Value& number, const char* state) {
    db.update("vx_car_sendplan_main", {{"state", state}}, "yw_code = ?", {number});
}

Outcome audit_order(Database& db, const User& auditor, const QString& number) {
    return db.transact([&] {
        const Record order = stored_order(db, number);
        if (is_audited(order)) return refusal("提示", "该单据已经审核，无需再审核");
        // An order stored before such orders were refused would raise a bill that runs the wrong way.
        if (const Outcome possible = check_possible(order, "不能审核！"); !possible) return possible;
        if (const Outcome sole = check_sole_customer(db, order["chartered_company"]); !sole) return sole;

        // The advance stays out of the bill: finance books it when it settles.
        Fields bill = receivable_for(order, 0, auditor.name);
        bill.push_back({"khcode", customer_code(db, order["chartered_company"])});
        db.insert("vx_ysgl_receivable_main", bill);
        stamp(db, number, "Y", auditor.id, db.now());
        return done();
    });
}

Outcome reverse_order_audit(Database& db, const QString& number) {
    return db.transact([&] {
        const Record order = stored_order(db, number);
        if (order["checkstates"].or_else("N") == "N") return refusal("提示", "该单据未审核，无需反审核");
        if (is_dispatched(db, order)) return refusal("提示", "该单据已调拨，不允许反审核");
        if (db.exists("select 1 from vx_ysgl_receivable_main where yw_code = ? and settlementtype <> ?",
                      {number, settlement_type::on_account}))
            return refusal("提示", "已结账不允许修改,如须修改，请先更改账务信息！", Icon::stop);
        if (const Outcome free = check_no_note_waits_on(db, note_ledgers::receivable, "?", {number}); !free)
            return free;

        db.execute("delete from vx_ysgl_receivable_main where yw_code = ?", {number});
        stamp(db, number, "N", "", null);
        return done();
    });
}

Outcome check_no_note_waits_on(Database& db, std::span<const char* const> ledgers, const QString& bills,
                               const Values& arguments) {
    for (const QString ledger : ledgers) {
        const Value note = db.scalar(
            QString("select min(m.yw_code) from vx_%1_main m join vx_%1_detail d on d.yw_code = m.yw_code "
                    "where coalesce(m.checkstates, '') <> 'Y' and d.po_no in (%2)")
                .arg(ledger, bills),
            arguments);
        if (!note.is_null())
            return refusal("提示", "结算单 " + note.text() + " 还未审核，其中有本单的账款，不允许反审核！");
    }
    return done();
}

Outcome may_modify_order(Database& db, const QString& number) {
    return is_audited(stored_order(db, number)) ? refusal("提示", "该订单已被审核，不允许修改！") : done();
}

Outcome may_delete_order(Database& db, const QString& number) {
    const Record order = stored_order(db, number);
    if (is_audited(order)) return refusal("提示", "该订单已被审核，不允许删除！");
    if (is_dispatched(db, order)) return refusal("提示", "该订单已被调度，不允许删除！");
    // Its tonnage is on a vehicle, whatever state word a trip has written over it since.
    if (db.exists("select 1 from vx_car_dispatch_detail where ordercode = ?", {number}))
        return refusal("提示", "单号分配不能删除");
    return done();
}

Outcome delete_order(Database& db, const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_order(db, number); !allowed) return allowed;
        db.execute("delete from vx_car_sendplan_main where yw_code = ?", {number});
        return done();
    });
}

Outcome may_delete_unallotted_order(Database& db, const QString& number) {
    const Value state = stored_order(db, number)["state"];
    if (state == order_state::allotted || state == order_state::partly_allotted || state == "部分已分配")
        return refusal("提示", "单号分配不能删除");
    return may_delete_order(db, number);
}

Outcome delete_unallotted_order(Database& db, const QString& number) {
    return db.transact([&] {
        const Outcome allowed = may_delete_unallotted_order(db, number);
        return allowed ? delete_order(db, number) : allowed;
    });
}

Outcome store_order(Database& db, const Document& order) {
    const Row form = order.header();
    if (const Outcome possible = check_possible(form, "订单不能保存！", form); !possible) return possible;
    // The keys typed after a refusal are to mend the date that this desk typed.
    const char* typed_date = form.is_modified("ycdatee")   ? "ycdatee"
                             : form.is_modified("ycdates") ? "ycdates"
                                                           : nullptr;
    if (const Outcome stored = order.store(db); !stored) return stored;
    // The form writes only what it changed: with the other date changed at another desk meanwhile, the
    // order would end before it begins. The form then shows that date as stored, beside the clerk's own.
    Outcome possible =
        check_possible(stored_order(db, order.number()),
                       "这张订单刚在别处被修改过，订单不能保存！现已显示存盘的内容，请核对后再保存。", form);
    order.is_refused_over_stored = !possible;
    if (!possible && typed_date) possible.place = form.place(typed_date);
    return possible;
}

Outcome post_charter_receivable(Database& db, const Row& order) {
    return db.transact([&] {
        if (const Outcome possible = check_possible(order, "不能记入包车应收款！", order); !possible)
            return possible;
        Fields receivable = receivable_for(order, order["yfprice"].or_else(0), order["human"]);
        receivable.push_back({"chartered_phone", order["chartered_phone"]});
        db.execute("delete from vx_lygl_receivable_main where yw_code = ?", {order["yw_code"]});
        db.insert("vx_lygl_receivable_main", receivable);
        return done();
    });
}

}  // namespace plan
