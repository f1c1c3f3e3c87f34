#include "schema/schema.h"

#include <algorithm>

#include <QRegularExpression>

#include "runtime/database/migrations.h"
#include "runtime/database/sql_tokens.h"
#include "runtime/value/clock.h"

namespace {

// In the sample scripts, {-3 08:30} is that time three days ago, {-3} that day's midnight, and {#-3} that day
// as it stands in a document number. {M-1/12 08:30} is the 12th of last month and {M0/31} the last day of
// this one: a day past the month's end is its last.
QString dated_around_today(QString script) {
    static const QRegularExpression placeholder(
        R"(\{(#?)(?:M([-+]?\d+)/(\d+)|([-+]?\d+))(?: (\d\d:\d\d))?\})");
    for (auto found = placeholder.match(script); found.hasMatch(); found = placeholder.match(script)) {
        QDate day = today().addDays(found.captured(4).toInt());
        if (found.hasCaptured(2)) {
            const QDate month =
                QDate(today().year(), today().month(), 1).addMonths(found.captured(2).toInt());
            day = month.addDays(std::min(found.captured(3).toInt(), month.daysInMonth()) - 1);
        }
        const DateTime moment(day, parse_time(found.captured(5)).value_or(QTime(0, 0)));
        script.replace(found.captured(), found.captured(1).isEmpty() ? '\'' + moment.stored_text() + '\''
                                                                     : day.toString("yyMMdd"));
    }
    return script;
}

}  // namespace

void bring_up_to_date(Database& db) {
    migrate(db, read_migrations(":/schema/migrations"));
}

void add_sample_data(Database& db, const QString& folder) {
    const Outcome outcome = db.transact([&] {
        for (const Migration& file : read_migrations(folder))
            for (const QString& statement : sql_statements(dated_around_today(file.script)))
                db.execute(statement);
        return done();
    });
    if (!outcome) throw Error(outcome.reason);
}
