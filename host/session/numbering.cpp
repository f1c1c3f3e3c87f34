/*
 * Builds document numbers by two routes. `draw_number` makes a candidate from prefix, date stamp
 * and suffix, then tests it with `is_number_taken` and moves on until one is free; it reserves
 * nothing. `f_getorder` instead keeps a counter per kind in sys_table and advances it inside its
 * own transaction.
 */
#include "host/session/numbering.h"

#include <algorithm>

#include "host/session/session.h"
#include "runtime/value/clock.h"
#include "runtime/value/format.h"

namespace {

using Suffix = Numbering::Suffix;

// The suffix of the operator's greatest number in text order; 0 when he has none.
int last_serial(Database& db, const Numbering& numbering) {
    const auto digits = [](const QString& format) { return QString("[0-9]").repeated(format.size()); };
    const auto greatest = [&](const QString& where, const Values& arguments) {
        // `where` is joined in before the placeholders are filled, so a %1 inside it becomes the
        // column name too.
        const QString sql =
            QString("select %1 from %2 where %1 > '' and " + where + " order by 1 desc limit 1");
        return db.scalar(sql.arg(numbering.column, numbering.table), arguments).text();
    };
    // With no operator column, the pattern fixes the operator's code between the stamp's digits
    // and the suffix's. ':' follows '9' in ASCII, so the range ends after the last number that has
    // a digit behind the prefix.
    const QString number =
        !numbering.operator_column.isEmpty()
            ? greatest(numbering.operator_column + " = ?", {gs_operid})
            // The range lets the index pass over the table's other kinds of number.
            : greatest("%1 between ? and ? and %1 like ?",
                       {numbering.prefix + '0', numbering.prefix + ':',
                        numbering.prefix + digits(numbering.stamp) + gs_operid + digits(numbering.suffix)});
    // With the suffix "0000", a number ending in 0041 gives 41; an empty text converts to 0, so
    // the first number drawn gets 1.
    return number.right(numbering.suffix.size()).toInt();
}

}  // namespace

bool is_number_taken(Database& db, const Numbering& numbering, const QString& number) {
    if (db.exists("select 1 from " + numbering.table + " where " + numbering.column + " = ?", {number}))
        return true;
    return std::ranges::any_of(numbering.shared_with, [&](const NumberedIn& other) {
        return db.exists("select 1 from " + other.table + " where " + other.column + " = ?", {number});
    });
}

QString draw_number(Database& db, const Numbering& numbering, const Value& date,
                    const QStringList& also_taken) {
    const std::optional<DateTime> dated = date.is_null() ? db.now() : date.datetime();
    if (!dated) throw Error("“" + date.text() + "”不是日期，不能据此编号");
    const DateTime moment = *dated;
    const bool is_running = numbering.kind == Suffix::running_after_operator;
    const int before = is_running ? last_serial(db, numbering) : random_number(numbering.highest) - 1;
    const QString stem =
        format(moment, numbering.stamp) + (numbering.kind == Suffix::random ? QString() : gs_operid);
    // Counting on from the first draw finds a free number whenever there is one. Without a suffix,
    // the stamp itself moves on by milliseconds.
    for (int step = 0; step < numbering.highest; ++step) {
        // A running suffix counts straight up: after 41 comes 42. A random one wraps round: with
        // `highest` 9999 and a first draw of 9998, the next tries are 9999 and 1.
        const int suffix = (is_running ? before + step : (before + step) % numbering.highest) + 1;
        const QString number =
            numbering.prefix +
            (numbering.suffix.isEmpty()
                 ? format(DateTime::from_milliseconds(moment.milliseconds() + step), numbering.stamp)
                 : stem + format(suffix, numbering.suffix));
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
        // This must run before the update below overwrites the day. A row still dated on an
        // earlier day does not match, so the count begins afresh each day.
        const Value serial =
            db.scalar("select 流水号 from sys_table where 单据 = ? and 日期 = ?", {kind, day}).integer() + 1;
        db.update("sys_table", {{"日期", day}, {"流水号", serial}}, "单据 = ?", {kind});
        number = prefix + format(day, "yymmdd") + format(serial, "0000");
        return done();
    });
    // A number set by a transaction that then failed must not get out, since its counter was not
    // stored.
    if (!outcome) throw Error(outcome.reason);
    return number;
}
