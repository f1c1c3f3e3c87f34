#include "host/session/numbering.h"

#include "runtime/value/clock.h"
#include "runtime/value/format.h"

bool is_number_taken(Database& db, const Numbering& numbering, const QString& number) {
    return db.exists("select 1 from " + numbering.table + " where " + numbering.column + " = ?", {number});
}

QString draw_number(Database& db, const Numbering& numbering, const Value& date,
                    const QStringList& also_taken) {
    constexpr int suffixes = 9999;
    const DateTime moment = date.is_null() ? db.now() : *date.datetime();
    const int drawn = random_number(suffixes);
    // Counting on from the first draw finds a free number whenever there is one. Without a suffix,
    // the stamp itself moves on by milliseconds.
    for (int step = 0; step < suffixes; ++step) {
        const QString number =
            numbering.prefix +
            (numbering.suffix.isEmpty()
                 ? format(DateTime::from_milliseconds(moment.milliseconds() + step), numbering.stamp)
                 : format(moment, numbering.stamp) +
                       format((drawn - 1 + step) % suffixes + 1, numbering.suffix));
        if (!also_taken.contains(number) && !is_number_taken(db, numbering, number)) return number;
    }
    throw Error("没有可用的单据编号");
}

QString f_getorder(const QString& kind, const QString& prefix, Database& db) {
    QString number;
    const Outcome outcome = db.transact([&] {
        const QDate day = db.now().date();
        if (!db.exists("select 1 from sys_table where 单据 = ?", {kind}))
            db.insert("sys_table", {{"单据", kind}, {"单据头", prefix}});
        const Value serial =
            db.scalar("select 流水号 from sys_table where 单据 = ? and 日期 = ?", {kind, day}).integer() + 1;
        db.update("sys_table", {{"日期", day}, {"流水号", serial}}, "单据 = ?", {kind});
        number = prefix + format(day, "yymmdd") + format(serial, "0000");
        return done();
    });
    if (!outcome) throw Error(outcome.reason);
    return number;
}
