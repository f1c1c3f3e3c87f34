#include "wages/attendance/attendance_rules.h"

#include "host/session/numbering.h"
#include "runtime/value/format.h"
#include "wages/settlement/wage_rules.h"

namespace wages {

QString next_record_number(Database& db, const Attendance& kind) {
    const Value greatest = db.scalar(QString("select max(yw_code) from ") + kind.table);
    // A seventh digit sorts before 999999, so the next number may be taken already.
    for (int serial = greatest.text().right(6).toInt() + 1;; ++serial)
        if (const QString number = format(serial, "000000"); !is_number_taken(db, {kind.table}, number))
            return number;
}

Value daily_rate(Database& db, const Attendance& kind, const Value& driver) {
    const auto items = db.one_row("select * from table_工资项目设置表 where driver = ?", {driver}).record;
    return items ? (*items)[kind.rate_column] : 0;
}

// By xh, because the number of a record that another desk has deleted is given out again.
Outcome delete_record(Database& db, const Attendance& kind, const Value& xh) {
    return db.transact([&] {
        const Value day = db.scalar(QString("select yw_date from %1 where xh = ?").arg(kind.table), {xh});
        if (const Outcome open = may_change_day(db, kind, day); !open) return open;
        db.execute(QString("delete from %1 where xh = ?").arg(kind.table), {xh});
        return done();
    });
}

Outcome may_change_day(Database& db, const Attendance& kind, const Value& day) {
    if (!day.is_moment()) return done();
    const auto settlement = settlement_of_days(db, day.date(), day.date());
    if (!settlement) return done();
    return refusal("讯息", settled_by(*settlement) + QString("，不能再登记、修改或删除其间的%1记录！\n"
                                                             "如须更改，请先删除该结算单，改后重新结算。")
                                                         .arg(kind.name));
}

// A day typed into a settled range is mended in its field; a stored record of a settled day is not changed.
Outcome may_store_record(Database& db, const Attendance& kind, const Row& record) {
    const auto on_day_typed = [&] {
        Outcome open = may_change_day(db, kind, record["yw_date"]);
        if (!open) open.place = record.place("yw_date");
        return open;
    };
    if (!record.is_stored()) return on_day_typed();
    const bool counted_anew =
        std::ranges::any_of(std::initializer_list<QString>{"yw_date", "driver", "days", kind.amount_column},
                            [&](const QString& column) { return record.is_modified(column); });
    if (!counted_anew) return done();
    if (const Outcome open = may_change_day(db, kind, record.original("yw_date")); !open) return open;
    return on_day_typed();
}

}  // namespace wages
