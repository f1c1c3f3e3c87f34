#include "staffcard/staff/holder_rules.h"

#include "runtime/database/namesakes.h"
#include "staffcard/cards/card_status.h"

namespace staffcard {
namespace {

constexpr auto in_service = "1", has_left = "2";

// A refusal stands in the id.
Outcome may_take_id(Database& db, const Row& holder) {
    if (holder.is_stored() && holder["userid"] == holder.original("userid")) return done();
    if (std::ranges::any_of(namesakes(db, "select xh, userid from BA_user", {}, "userid", holder["userid"]),
                            [&](const Record& other) { return other["xh"] != holder["xh"]; }))
        return refusal_at(holder.place("userid"), "讯息", "用户编号已经存在!");
    return has_cards(db, holder)
               ? refusal_at(holder.place("userid"), "讯息", "该用户编码已经有发卡资料了,不能修改!")
               : done();
}

std::optional<Record> stored_holder(Database& db, const Row& holder) {
    return db
        .one_row("select status from BA_user where xh = ? and userid = ?", {holder["xh"], holder["userid"]})
        .record;
}

}  // namespace

bool has_cards(Database& db, const Row& holder) {
    return holder.is_stored() &&
           db.exists("select 1 from IC_INFO_MAIN where userid = ?", {holder.original("userid")});
}

Outcome save_holder(Database& db, DataStore& form) {
    return db.transact([&] {
        for (const Row& deleted : form.deleted_rows())
            if (const Outcome allowed = may_delete_holder(db, deleted); !allowed) return allowed;
        if (form.current())
            if (const Outcome allowed = may_take_id(db, form.current()); !allowed) return allowed;
        form.write_changes();
        return done();
    });
}

Outcome may_delete_holder(Database& db, const Row& holder) {
    return has_cards(db, holder) ? refusal("讯息", "该用户编码已经有发卡资料了,不能删除!") : done();
}

// Found by its identity: a holder whose number another window or desk has changed is told apart from one
// deleted.
Outcome is_still_registered(Database& db, const Row& holder) {
    if (stored_holder(db, holder)) return done();
    const QString named = "用户 " + holder["username"].text() + "（" + holder["userid"].text() + "）";
    const Value now = db.scalar("select userid from BA_user where xh = ?", {holder["xh"]});
    return failure(named + (now.is_null() ? "已在别处被删除" : "的“用户编号”已在别处被改为 " + now.text()) +
                   "，请重新读取后再试");
}

QString where_filled(Database& db, const QString& table, const QString& window) {
    if (db.exists("select 1 from " + table)) return {};
    return "\n列表还是空的，请先关闭本窗口，在 基础资料 → " + window + " 里添加，再来登记。";
}

bool is_holder_in_service(const Value& status) {
    return status.is_null() || status == in_service;
}

Outcome quit_holder(Database& db, const Row& holder, bool& has_live_card) {
    return db.transact([&] {
        const auto stored = stored_holder(db, holder);
        if (!stored || !is_holder_in_service((*stored)["status"]))
            return refusal("讯息2", "用户[" + holder["username"].text() + "]不是在职状态!请刷新!");
        has_live_card =
            db.exists(QString("select 1 from IC_INFO_MAIN where userid = ? and ") + card_status::is_live,
                      {holder["userid"]});
        db.update("BA_user", {{"status", has_left}}, "xh = ?", {holder["xh"]});
        return done();
    });
}

PhotoOwner photo_owner_of_holder(const Row& holder) {
    return {holder["userid"].text(), {{"code", holder["userid"]}, {"driver", holder["username"]}}};
}

}  // namespace staffcard
