/*
 * Holds the rules for advances and claims and the statements that change them. The may_ functions
 * answer without writing, so windows can ask early; the deletions and the audit ask again inside
 * their own transaction, because another desk may have changed the books since. An advance is
 * locked by any claim that names it, a claim by its audit. Money moves from an advance's balance
 * to its offset amount in audit_claim alone.
 */
#include "cost/advances/advance_rules.h"

#include "runtime/value/format.h"

namespace cost {
namespace {

constexpr auto audited = "1";

std::optional<Record> find_advance(Database& db, const Value& number) {
    return db.one_row("select * from Table_车主预支登记表 where 预支单号 = ?", {number}).record;
}

std::optional<Record> find_claim(Database& db, const QString& number) {
    return db.one_row("select * from Table_车主报销记录表 where 报销单号 = ?", {number}).record;
}

// The action is the verb that ends the message, so changing and deleting share one rule. Audited
// claims count as well as open ones.
Outcome unless_claimed(Database& db, const QString& advance, const QString& action) {
    if (!db.exists("select 1 from Table_车主报销记录表 where 预支单号 = ?", {advance})) return done();
    return refusal("温馨提示", "该预支单在报销管理里已有冲账单号，，为保证数据的准确性，不能再" + action);
}

// Refuses on finding an audited row, so a number that no claim has is let through.
Outcome unless_audited(Database& db, const QString& claim, const QString& action) {
    if (!db.exists("select 1 from Table_车主报销记录表 where 报销单号 = ? and 审核 = ?", {claim, audited}))
        return done();
    return refusal("温馨提示", "该单已经审核，为保证数据的准确性，不能再" + action);
}

}  // namespace

Outcome may_modify_advance(Database& db, const QString& number) {
    return unless_claimed(db, number, "修改");
}

Outcome may_delete_advance(Database& db, const QString& number) {
    return unless_claimed(db, number, "删除");
}

Outcome delete_advance(Database& db, const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_advance(db, number); !allowed) return allowed;
        db.execute("delete from Table_车主预支登记表 where 预支单号 = ?", {number});
        return done();
    });
}

QString advance_numbered(Database& db, const QString& typed) {
    const auto advance = find_advance(db, typed);
    return advance ? (*advance)["预支单号"].text() : QString();
}

Fields particulars_of_advance(Database& db, const QString& number) {
    const auto advance = find_advance(db, number);
    if (!advance) throw Error("预支单 " + number + " 不存在，可能已在别处被删除");
    Fields particulars;
    for (const char* column : copied_from_advance) particulars.push_back({column, (*advance)[column]});
    return particulars;
}

// The coalesce matters: a null 审核 compared with <> would give null, and the open claim would be
// overlooked. In the same way a null `except` becomes 0, since id <> null would match no row and
// let every advance through.
Outcome may_claim_against(Database& db, const QString& advance, const Value& except) {
    if (!db.exists(
            "select 1 from Table_车主报销记录表 where 预支单号 = ? and coalesce(审核, '') <> ? and id <> ?",
            {advance, audited, except.or_else(0)}))
        return done();
    return refusal("温馨提示", "该预支单在报销管理里还有未审核的单据，请审核后再报销登记");
}

// The order counts. The balance is copied afresh from the stored advance before the remainder is
// worked out, so a form opened earlier cannot pass on an old balance. With 500 stored and 600
// claimed the remainder is -100 and the claim is refused.
Outcome check_claim(Database& db, const Row& claim) {
    const QString advance = claim["预支单号"].text();
    if (const Outcome allowed = may_claim_against(db, advance, claim["id"]); !allowed) return allowed;
    claim.set(particulars_of_advance(db, advance));
    claim.set("预支结余", claim["当前余额"].decimal() - claim["报销金额"].decimal());
    return claim_within_balance(claim);
}

Outcome claim_within_balance(const Row& claim) {
    // A remainder of exactly 0 passes: a claim may use up the whole balance.
    if (!(claim["预支结余"] < 0)) return done();
    return refusal_at(claim.place("报销金额"), "温馨提示...",
                      "报销金额不能大于当前余额'' 请重新填写!\n预支单 " + claim["预支单号"].text() +
                          " 当前余额 " + yuan(claim["当前余额"].decimal()) + "，报销金额 " +
                          yuan(claim["报销金额"].decimal()),
                      Icon::stop);
}

Outcome may_modify_claim(Database& db, const QString& number) {
    return unless_audited(db, number, "修改");
}

Outcome may_delete_claim(Database& db, const QString& number) {
    return unless_audited(db, number, "删除");
}

Outcome delete_claim(Database& db, const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_claim(db, number); !allowed) return allowed;
        db.execute("delete from Table_车主报销记录表 where 报销单号 = ?", {number});
        return done();
    });
}

Outcome may_audit_claim(Database& db, const QString& number) {
    const auto claim = find_claim(db, number);
    if (!claim) return failure("报销单 " + number + " 不存在，可能已在别处被删除");
    if ((*claim)["审核"] == audited) return refusal("提示", "该单已经审核，无需再审核！");
    const auto advance = find_advance(db, (*claim)["预支单号"]);
    // audit_claim works out the new balance from this amount, so a null one has to stop the audit
    // here.
    if (!advance || (*advance)["预支金额"].is_null()) return refusal("提醒", "原预支金额为0,不能报销审核！");
    return done();
}

Outcome audit_claim(Database& db, const User& auditor, const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_audit_claim(db, number); !allowed) return allowed;
        // Both lookups are dereferenced unchecked. They rely on may_audit_claim having found the
        // two records just before, in the same transaction.
        const Record claim = *find_claim(db, number), advance = *find_advance(db, claim["预支单号"]);
        // The balance is worked out from the full amount, not from the old balance, so offset and
        // balance add up to it again. An advance of 1,000 with 200 offset and a claim of 300 ends
        // with 500 offset and 500 left.
        const Decimal offset = advance["以冲金额"].decimal() + claim["报销金额"].decimal();
        db.update("Table_车主报销记录表", {{"审核", audited}, {"审核人", auditor.id}, {"审核时间", db.now()}},
                  "报销单号 = ?", {number});
        db.update("Table_车主预支登记表", {{"以冲金额", offset}, {"当前余额", advance["预支金额"] - offset}},
                  "预支单号 = ?", {claim["预支单号"]});
        return done();
    });
}

}  // namespace cost
