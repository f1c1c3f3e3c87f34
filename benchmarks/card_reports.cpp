/*
 * Compares the time a card report takes from query to painted window with the time SQLite alone
 * needs to read the same rows. A year of meals and top-ups is generated first; then each level of
 * each report is opened in its own window and timed over the last 30 days. The window reads
 * through sqlca(), the bare SELECT through a second connection to the same file.
 */
#include <sqlite3.h>

#include <QRegularExpression>

#include "benchmarks/bench.h"
#include "host/controls/controls.h"
#include "runtime/value/clock.h"
#include "staffcard/reports/card_report.h"

namespace {

constexpr int holders = 2'000, days = 365, days_reported = 30, meals_a_day = 3;

// Everybody eats every meal, and tops up once in ten days. Both end with today.
void add_a_year(Database& db) {
    const QString holder = "CardNo, UserID, UserName, DeptID, DeptName, Userkindid, Userkindname";
    // The holder repeats every 2,000 rows: rows 1 and 2,001 both belong to card 8600100001.
    const QString of_i =
        QString(
            "'8600' || (100000 + %1), 100000 + %1, '职工' || (%1), 10 + %1 % 20, '车队' || (%1 % 20), "
            "%1 % 3, '类别' || (%1 % 3)")
            .arg(QString("i % ") + QString::number(holders));
    const auto spread_over_year = [](int count) {
        // Row 1 falls on midnight 364 days ago and the last row late today. Multiplying before
        // dividing matters: the 2,190,000 meals lie 14.4 seconds apart, which whole-number
        // division would cut to 14.
        return seconds_after_midnight(
            Backend::sqlite, QString("86400 * (1 - %1) + (i - 1) * 86400 * %1 / %2").arg(days).arg(count));
    };
    const int meals = holders * days * meals_a_day, top_ups = holders * days / 10;
    // Each run of 2,000 rows is one meal for all holders and spans 8 hours, so three runs fill a
    // day.
    const QString meal = QString("((i - 1) / %1 % ").arg(holders) + QString::number(meals_a_day) + ')';
    insert_many(
        db, "POS_SALE_DETAIL",
        holder + ", usedate, eatery_id, eatery_name, machine_id, machine_name, repastid, repastname, amount",
        of_i + ", " + spread_over_year(meals) + ", i % 2, '食堂' || (i % 2), i % 8, '窗口' || (i % 8), " +
            meal + ", '餐次' || " + meal + ", i % 9 + 4.5",
        meals);
    insert_many(db, "IC_INFO_DETAIL", holder + ", TradeDate, Type, Note, amount, amount_now",
                of_i + ", " + spread_over_year(top_ups) + ", '1', '充值', 250, i % 40", top_ups);
}

QString month_select(const DataObject& report, const QString& tradekind) {
    // The named arguments go first, because the last replacement turns every :as_ word still left
    // into '%', which LIKE matches with any text. The period runs from midnight 29 days ago to
    // midnight tonight.
    return QString(report.select)
        .replace(":as_begin", '\'' + DateTime(today().addDays(1 - days_reported)).stored_text() + '\'')
        .replace(":as_until", '\'' + DateTime(today().addDays(1)).stored_text() + '\'')
        .replace(":as_tradekind", '\'' + tradekind + '\'')
        .replace(QRegularExpression(":as_\\w+"), "'%'");
}

DataWindow& control_showing(Window& window, const QString& data_object) {
    return *static_cast<DataWindow*>(window.findChild<QFrame*>(data_object));
}

// The milliseconds from 检索 to the painted report, and those of its SELECT alone.
std::vector<double> time_report(const staffcard::CardReport& report, size_t level, sqlite3* raw) {
    const std::unique_ptr<Window> window = create_window(report.class_name);
    auto* first_day = static_cast<uo_comctl_datetime*>(window->findChild<QWidget*>("开始时间"));
    first_day->setDate(today().addDays(1 - days_reported));
    // Level 0 is what the window opens with; the others are chosen by typing, as a clerk would.
    if (level > 0) {
        DataWindow& kind = control_showing(*window, report.kinds);
        kind.typed(kind.item(0).choices[level].shown);
        kind.accept_text();
    }
    // Kept in a variable because Timed holds only a pointer to the text.
    const QByteArray name = report.levels[level].data_object.toUtf8();
    DataWindow& rows = control_showing(*window, name);
    const QByteArray select = month_select(rows.object(), report.tradekind).toUtf8();
    const auto query = [&] {
        window->trigger("ue_query");
        paint(*window);
    };
    const auto read_raw = [&] {
        // Equal row counts show that both sides read the same period and level.
        if (step_through(raw, select) != rows.row_count()) throw Error("the report is wrong");
    };
    return medians(5, {{name.constData(), query}, {"its SELECT", read_raw}});
}

}  // namespace

void measure_card_reports() {
    const ScratchDatabase books(Backend::sqlite, ScratchDatabase::all_tables);
    Database db(books.location());
    add_a_year(db);
    set_sqlca(&db);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(qPrintable(books.location()), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);

    // Vectors compare by their first element, so the slowest window wins and brings its own SELECT
    // time along: {120, 40} beats {90, 10} and gives 3, not 9.
    std::vector<double> slowest{0, 1};
    for (const staffcard::CardReport& report : staffcard::card_reports())
        for (size_t level = 0; level < report.levels.size(); ++level)
            slowest = std::max(slowest, time_report(report, level, raw));
    print_figure("card_report_vs_raw", slowest[0] / slowest[1]);
    sqlite3_close(raw);
    // Cleared while db still exists, so that sqlca() never points to a destroyed database.
    set_sqlca(nullptr);
}
