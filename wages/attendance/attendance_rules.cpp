#include "wages/attendance/attendance_rules.h"

#include "host/session/numbering.h"
#include "runtime/value/format.h"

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
        db.execute(QString("delete from %1 where xh = ?").arg(kind.table), {xh});
        return done();
    });
}

Outcome may_record_for(Database& db, const Value& driver) {
    if (driver.text().trimmed().isEmpty() ||
        db.exists("select 1 from ba_car_driver_info where driver = ?", {driver}))
        return done();
    return refusal("讯息", "驾驶员“" + driver.text() + "”不在驾驶员档案中，请从列表中选择！");
}

}  // namespace wages
