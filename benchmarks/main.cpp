/*
 * Runs the benchmarks named on the command line and holds the tools they share for filling books,
 * timing, painting and printing. A typical measurement fills a scratch database through
 * insert_many, whose arguments are SQL text over a row number i, then sets rival pieces of work
 * against each other with medians. Figures go to stdout and the timings behind them to stderr, so
 * the two can be split. main sets up the application and the message handler before a measurement
 * opens a window.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdio>
#include <fstream>

#include "app/app.h"
#include "benchmarks/bench.h"
#include "runtime/desktop/theme.h"
#include "runtime/value/clock.h"

// The sides take turns within each round, so a slow spell of the machine falls on all of them and
// their ratios hold. Results are milliseconds in the order of `sides`; `rounds` must be at least
// 1.
std::vector<double> medians(int rounds, const std::vector<Timed>& sides) {
    std::vector<std::vector<double>> timings(sides.size());
    // Round 0 only warms the caches.
    for (int round = 0; round <= rounds; ++round) {
        for (size_t side = 0; side < sides.size(); ++side) {
            // Outside the timer, so that dropping the last round's window is not counted.
            sides[side].prepare();
            QElapsedTimer timer;
            timer.start();
            sides[side].work();
            if (round > 0) timings[side].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> result;
    for (size_t side = 0; side < sides.size(); ++side) {
        std::ranges::sort(timings[side]);
        // Of 7 sorted timings this takes index 3, the fourth; an even count would give the upper
        // of the middle two.
        result.push_back(timings[side][rounds / 2]);
        std::fprintf(stderr, "  (%s, %.2f ms)\n", sides[side].name, result.back());
    }
    return result;
}

void print_figure(const char* name, double figure) {
    std::printf("%s: %.2f\n", name, figure);
    // A figure is out even if a later measurement throws.
    std::fflush(stdout);
}

void insert_many(Database& db, const QString& table, const QString& columns, const QString& values,
                 int count) {
    // With a count of 3, n yields 1, then 2 and 3, and stops as 3 < 3 fails. The first row comes
    // unconditionally, so a count of 0 still inserts one.
    db.execute("insert into " + table + " (" + columns +
                   ") with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) select " +
                   values + " from n",
               {count});
    // A server gathers its statistics by itself in time; a SQLite file never does.
    if (db.description().startsWith("PostgreSQL")) db.execute("vacuum analyze " + table);
}

void add_orders(Database& db, int count, const QString& number, const QString& date) {
    const QString columns =
        "yw_code, yw_date, startdate, ycdates, ycdatee, checkdate, selfno, contract_code, chartered_company, "
        "chartered_contacts, "
        "chartered_phone, jt_place, days, people, models, driver_line, settlekind, yfprice, commissionprice, "
        "commission_rate, "
        "totalmoney, 返佣, lqprice, fpprice, zsprice, tcprice, oilprice, salesman, human, checkman, memo, "
        "state, checkstates";
    // `date` fills the five columns from yw_date to checkdate; the values must keep the order of
    // `columns`.
    insert_many(db, "vx_car_sendplan_main", columns,
                number + ", " + QStringList(5, date).join(", ") +
                    ", 'Z' || i, 'HT-' || (i % 9000), '东方国际旅行社' || (i % 300), '王丽', '138057' || "
                    "(10000 + i % 90000), "
                    "'杭州市延安路' || (i % 500) || '号', i % 7 + 1, i % 50 + 4, '大型客车', '杭州—线路' || "
                    "(i % 40), '银行转账', "
                    "i % 1000, i % 200 + 0.25, 0.05, i % 9973 + 0.5, i % 30, 'Y', 'N', 'Y', 'N', 'Y', "
                    "'业务员' || (i % 12), 'clerk', 'boss', "
                    "'车上备矿泉水', case when i % 3 = 0 then '未分配' else '已调度' end, case when i % 5 = "
                    "0 then 'N' else 'Y' end",
                count);
}

double resident_megabytes() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    // statm counts pages: 25,000 of 4,096 bytes make 102.4 MB.
    return double(resident * sysconf(_SC_PAGESIZE)) / 1e6;
}

User first_user(Database& db) {
    const Record first = db.query("select * from tuser order by xh").front();
    return {first["userid"].text(), first["username"].text(), first["operid"].text(),
            first["is_admin"] == "Y"};
}

// Gives SQL, not a moment. The parentheses keep "i / 4" whole, as || binds tighter than / in
// SQLite. At i / 4, order 100,000 falls at 06:56:40, still today.
QString seconds_after_midnight(Backend backend, const QString& seconds) {
    return QString(backend == Backend::sqlite ? "strftime('%Y-%m-%d %H:%M:%f', '%1', (%2) || ' seconds')"
                                              : "timestamp '%1' + (%2) * interval '1 second'")
        .arg(today().toString(Qt::ISODate), seconds);
}

// A fixed size makes each run lay out and draw the same area; grab renders without the window
// being shown.
void paint(QWidget& window) {
    window.resize(1366, 700);
    window.grab();
}

// Each value is fetched, so that decoding is part of the cost. A select that fails to prepare
// gives 0 rows, which the callers' row counts catch.
int step_through(sqlite3* db, const QByteArray& select) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, select.constData(), -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    int rows = 0;
    for (; sqlite3_step(statement) == SQLITE_ROW; ++rows) {
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_TEXT)
                sqlite3_column_text(statement, i);
            else
                sqlite3_column_double(statement, i);
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

// Without arguments it measures everything; otherwise only what they name.
int main(int argc, char** argv) {
    theme::set_locale();
    QApplication application(argc, argv);
    theme::apply();
    register_everything();
    answer_timeout_ms = -1;  // A million rows are inserted in one statement.
    // Nobody is there to answer, so a message ends the run with its text. measure_day wraps this
    // handler and still passes it messages with several buttons.
    answer_message = [](const Message& message) -> Answer {
        throw std::runtime_error((message.notice.text + message.reason).toStdString());
    };

    // "books" alone leaves the list non-empty, so no measurement runs beside it.
    const QStringList chosen = QApplication::arguments().mid(1);
    for (const auto& [name, measure] : {std::pair("lists", &measure_lists),
                                        {"trips", &measure_trip_list},
                                        {"audits", &measure_audits},
                                        {"day", &measure_day},
                                        {"cards", &measure_card_reports},
                                        {"entries", &measure_entries},
                                        {"start", &measure_start},
                                        {"stock", &measure_stock},
                                        {"wages", &measure_wages},
                                        {"typing", &measure_typing}})
        if (chosen.isEmpty() || chosen.contains(name)) measure();
    // Only when asked: it writes books to try by hand.
    if (chosen.contains("books")) make_old_books();
}
