#include "schema/schema.h"

#include <QRegularExpression>

#include "runtime/database/migrations.h"
#include "runtime/database/sql_tokens.h"
#include "runtime/value/clock.h"

namespace {

// In the sample scripts, {-3 08:30} is that time three days ago, {-3} that day's midnight,
// and {#-3} that day as it stands in a document number.
QString dated_around_today(QString script) {
    static const QRegularExpression placeholder(R"(\{(#?)([-+]?\d+)(?: (\d\d:\d\d))?\})");
    for (auto found = placeholder.match(script); found.hasMatch(); found = placeholder.match(script)) {
        const QDate day = today().addDays(found.captured(2).toInt());
        const DateTime moment(day, parse_time(found.captured(3)).value_or(QTime(0, 0)));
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
