#include "staffcard/drivers/driver_rules.h"

#include <algorithm>

#include "host/words/wage_items.h"
#include "runtime/database/namesakes.h"

namespace staffcard {
namespace {

std::optional<Record> stored_driver(Database& db, const Value& xh) {
    return db.one_row("select code, driver, department, quit from ba_car_driver_info where xh = ?", {xh})
        .record;
}

// A deleted driver leaves his wage items behind. Under the same code they would become this driver's, and
// under the same name they would hide his own.
void drop_leftover_wage_items(Database& db, const char* column, const Value& value) {
    db.execute(QString("delete from table_工资项目设置表 where %1 = ? and not exists "
                       "(select 1 from ba_car_driver_info d where d.code = table_工资项目设置表.code)")
                   .arg(column),
               {value});
}

void provide_wage_items(Database& db, const Record& driver) {
    if (db.exists("select 1 from table_工资项目设置表 where code = ?", {driver["code"]})) return;
    Fields items{
        {"code", driver["code"]}, {"driver", driver["driver"]}, {"department", driver["department"]}};
    for (const char* item : {"提成", "基本工资", "房租补贴", "伙食补贴", "话费补贴", "其他补贴", "加班补贴",
                             "奖励", "借支欠款", "缺勤工资", "公积金", "其他"})
        items.push_back({item, 0});
    db.insert("table_工资项目设置表", items);
}

// Trips, leave and overtime know their driver only by name, and the month's wages find them so. Renamed or
// deleted before they are paid, he would be paid without them, and a namesake would be paid for them.
Outcome keeps_name_until_paid(Database& db, const Value& name, const QString& forbidden) {
    // A record is paid once a settlement's days cover it, and one of the days before the first settlement
    // was paid before the books were kept here. The rest are the gaps between settlements, which a deleted
    // settlement leaves, and the days after the last.
    std::vector<std::pair<DateTime, DateTime>> settled;  // From the first day to the end of the last.
    for (const Record& settlement : db.query("select settlement_dates, settlement_datee from "
                                             "vx_wages_settlement_main where settlement_datee is not null")) {
        const DateTime first(settlement["settlement_dates"].is_null()
                                 ? QDate(1900, 1, 1)
                                 : settlement["settlement_dates"].date());
        const DateTime after = DateTime::after(settlement["settlement_datee"].date());
        if (first < after) settled.push_back({first, after});
    }
    std::ranges::sort(settled);
    QString unpaid;
    Values unpaid_days;
    DateTime from = settled.empty() ? DateTime(QDate(1900, 1, 1)) : settled.front().first;
    for (const auto& [first, after] : settled) {
        if (from < first) {
            unpaid += "yw_date >= ? and yw_date < ? or ";
            unpaid_days.push_back(from);
            unpaid_days.push_back(first);
        }
        from = std::max(from, after);
    }
    unpaid += "yw_date >= ?";
    unpaid_days.push_back(from);
    // All of them, of every kind: the clerk settles or moves each before he tries again.
    QStringList records;
    for (const auto& [table, what] : {std::pair("vx_car_Vehicle_management", "派车单"),
                                      {"vx_ysgl_driver_leave", "请假记录"},
                                      {"vx_ysgl_driver_overtime", "加班记录"}}) {
        Values arguments{name};
        arguments.insert(arguments.end(), unpaid_days.begin(), unpaid_days.end());
        const QStringList numbers =
            db.texts(QString("select yw_code from %1 where driver = ? and (%2) order by yw_date, yw_code")
                         .arg(table, unpaid),
                     arguments);
        if (!numbers.isEmpty()) records << QString(what) + "（" + numbers.join("、") + "）";
    }
    if (records.isEmpty()) return done();
    return refusal("讯息", "驾驶员“" + name.text() + "”还有未结算工资的" + records.join("、") +
                               "，结算工资之前不能" + forbidden + "！");
}

// Trips, leave and overtime know their driver only by name: two drivers of one name, in service or not, could
// not be told apart there, and each would be paid what either did.
// Nor can two whose names only look alike, as 李军 and 李军 followed by a zero-width space, or Tom and
// Ｔｏｍ.
Outcome name_is_free(Database& db, const Row& driver) {
    for (const Record& other :
         namesakes(db, "select xh, code, driver from ba_car_driver_info order by code, xh", {}, "driver",
                   driver["driver"]))
        if (other["xh"] != driver["xh"])
            return refusal("讯息", "驾驶员 " + other["code"].text() + " " + other["driver"].text() +
                                       " 已经用了这个姓名！\n同名的驾驶员分不清派车单、请假和加班记录，"
                                       "请另取一个能把他们区分开的姓名。");
    return done();
}

// The month's wages find trips, leave and overtime by name, and a settlement's line says under which code it
// paid a name. Once its driver is renamed or deleted, a name that they still carry stays his: given to
// another driver, new or renamed, a settlement made anew of those days would pay the other for them. It is
// his own when the lines that carry it carry his code, before or after this save.
Outcome not_anothers_name(Database& db, const Value& name, const Value& code_before,
                          const Value& code_after) {
    const Values codes{name, code_before.is_null() ? code_after : code_before, code_after};
    QStringList records;
    const auto others_line = db.one_row(
        "select yw_code, code from vx_wages_settlement_detail where driver = ? and coalesce(code, '') <> "
        "coalesce(?, '') and coalesce(code, '') <> coalesce(?, '') order by xh limit 1",
        codes);
    if (others_line.record)
        records << "结算单 " + (*others_line.record)["yw_code"].text() + " 中编号 " +
                       (*others_line.record)["code"].text() + " 的工资";
    const bool his_own =
        !others_line.record && db.exists("select 1 from vx_wages_settlement_detail where driver = ?", {name});
    if (!his_own)
        for (const auto& [table, what] : {std::pair("vx_car_Vehicle_management", "派车单"),
                                          {"vx_ysgl_driver_leave", "请假记录"},
                                          {"vx_ysgl_driver_overtime", "加班记录"}}) {
            const Value number =
                db.scalar(QString("select yw_code from %1 where driver = ? order by yw_date, yw_code limit 1")
                              .arg(table),
                          {name});
            if (!number.is_null()) records << what + QString(" ") + number.text();
        }
    if (records.isEmpty()) return done();
    return refusal("讯息", "姓名“" + name.text() + "”还记在以前那位驾驶员的记录上：" + records.join("、") +
                               "。\n这个姓名不能再给另一位驾驶员，否则重新结算工资时会把这些记录算给他，"
                               "请另取一个能区分开的姓名。");
}

// As the rows are stored now: the list may have been read before another desk renamed one of them.
Outcome may_delete(Database& db, DataStore& drivers) {
    for (const Row& row : drivers.deleted_rows()) {
        if (!row.is_stored()) continue;
        if (const auto stored = stored_driver(db, row.original("xh")))
            if (const Outcome allowed = keeps_name_until_paid(db, (*stored)["driver"], "删除"); !allowed)
                return allowed;
    }
    return done();
}

}  // namespace

// A code that wage settlements have paid a deleted driver under is not given out again: their lines say by it
// whom they paid.
QString wf_getno(Database& db) {
    const int greatest = db.scalar(
                               "select max(code) from (select code from ba_car_driver_info union all "
                               "select code from vx_wages_settlement_detail union all select code from "
                               "vx_wages_settlement_month) codes")
                             .text()
                             .right(6)
                             .toInt();
    return QString::number(std::max(greatest, 0) + 1).rightJustified(6, '0');
}

Outcome save_driver(Database& db, DataStore& form) {
    const auto refused = [&](const char* column, Outcome outcome) {
        outcome.place = form.current().place(column);
        return outcome;
    };
    return db.transact([&] {
        const Row driver = form.current();
        const auto before = stored_driver(db, driver["xh"]);
        const auto is_changing = [&](const char* column) {
            return driver.is_modified(column) && (!before || (*before)[column] != driver[column]);
        };
        // Wage items and canteen cards know a driver by code.
        if (is_changing("code") &&
            std::ranges::any_of(
                namesakes(db, "select xh, code from ba_car_driver_info", {}, "code", driver["code"]),
                [&](const Record& other) { return other["xh"] != driver["xh"]; }))
            return refused("code", refusal("讯息", "用户编号已经存在!"));
        // Nor one that settlements paid another, since deleted, driver under.
        if (is_changing("code"))
            if (const auto paid =
                    db.one_row("select driver from (select xh, code, driver from vx_wages_settlement_detail "
                               "union all select xh, code, driver from vx_wages_settlement_month) paid "
                               "where code = ? and driver <> ? order by xh limit 1",
                               {driver["code"], driver["driver"]});
                paid.record)
                return refused(
                    "code",
                    refusal("讯息", "用户编号 " + driver["code"].text() + " 的工资已付给已删除的驾驶员 " +
                                        (*paid.record)["driver"].text() + "，请另取一个编号!"));
        if (is_changing("driver")) {
            if (const Outcome free = name_is_free(db, driver); !free) return refused("driver", free);
            if (const Outcome free = not_anothers_name(db, driver["driver"],
                                                       before ? (*before)["code"] : Value(), driver["code"]);
                !free)
                return refused("driver", free);
        }
        // Namesakes of older books are told apart by renaming one of them: the records of their name stay
        // with the one who keeps it.
        if (before && is_changing("driver") &&
            !db.exists("select 1 from ba_car_driver_info where driver = ? and xh <> ?",
                       {(*before)["driver"], driver["xh"]}))
            if (const Outcome allowed = keeps_name_until_paid(db, (*before)["driver"], "修改姓名"); !allowed)
                return refused("driver", allowed);
        if (const Outcome allowed = may_delete(db, form); !allowed) return allowed;
        for (const char* column : {"code", "driver"})
            if (is_changing(column)) drop_leftover_wage_items(db, column, driver[column]);
        form.write_changes();

        const auto after = stored_driver(db, driver["xh"]);
        if (before && after)
            db.update("table_工资项目设置表",
                      {{"code", (*after)["code"]},
                       {"driver", (*after)["driver"]},
                       {"department", (*after)["department"]}},
                      "code = ?", {(*before)["code"]});
        // What settlements have paid him stays his under his new code.
        if (before && after && (*before)["code"] != (*after)["code"])
            for (const char* paid : {"vx_wages_settlement_detail", "vx_wages_settlement_month"})
                db.update(paid, {{"code", (*after)["code"]}}, "code = ?", {(*before)["code"]});
        if (after) provide_wage_items(db, *after);
        // Back in service, or new, he is paid his stored items by every settlement of the month: items that
        // no settlement could keep would refuse them all, by his line.
        if (after && is_driver_in_service((*after)["quit"]) &&
            (!before || !is_driver_in_service((*before)["quit"])))
            return driver_wage_items_fit(db, (*after)["code"], form.current().place("quit"));
        return done();
    });
}

Outcome delete_driver(Database& db, DataStore& list, int row) {
    return db.transact([&] {
        list.delete_row(row);
        if (const Outcome allowed = may_delete(db, list); !allowed) return allowed;
        list.write_changes();
        return done();
    });
}

Outcome not_in_service(const QString& name) {
    return refusal("讯息1", "用户[" + name + "]不是在职状态!请刷新!");
}

Outcome quit_driver(Database& db, const Row& shown) {
    const Value xh = shown["xh"];
    return db.transact([&] {
        const auto driver = stored_driver(db, xh);
        if (!driver)
            return failure("驾驶员 " + shown["driver"].text() + "（" + shown["code"].text() +
                           "）已在别处被删除");
        if (!is_driver_in_service((*driver)["quit"])) return not_in_service((*driver)["driver"].text());
        db.update("ba_car_driver_info", {{"quit", "Y"}}, "xh = ?", {xh});
        return done();
    });
}

}  // namespace staffcard
