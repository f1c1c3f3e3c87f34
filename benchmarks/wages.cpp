/*
 * Checks that working out one month's wages does not slow down as the books grow. Two payrolls
 * with the same drivers and the same density of trips are built, one holding the month alone and
 * one holding 1,000,000 trips, and the ratio of their times is printed for the slower back end.
 */
#include "benchmarks/bench.h"
#include "runtime/value/clock.h"
#include "wages/attendance/attendance_rules.h"
#include "wages/settlement/wage_rules.h"

namespace {

constexpr int drivers = 300;
constexpr int days = 30;
constexpr int trips_of_the_month = drivers * days;

// Books that end yesterday. Each driver makes a trip a day, and has a day off and an extra day a month.
class Payroll {
public:
    Payroll(Backend backend, int trips) : scratch_(backend, ScratchDatabase::all_tables) {
        const QString driver = QString("'司机' || (i % %1)").arg(drivers);
        insert_many(db_, "ba_car_driver_info", "code, driver", "'D' || i, " + driver, drivers);
        insert_many(db_, "table_工资项目设置表", "code, driver, 基本工资, 公积金",
                    "'D' || i, " + driver + ", 4500, 360.50", drivers);
        const auto add = [&](const QString& table, const QString& amount, int count, int per_day) {
            // Spreads the rows evenly backwards from midnight. For 9,000 trips at 300 a day the
            // step is 288 seconds: i = 9,000 falls 288 seconds before midnight, i = 1 exactly 30
            // days before it.
            const QString date = seconds_after_midnight(
                backend, QString("(i - 1 - %1) * %2").arg(count).arg(86'400 / per_day));
            insert_many(db_, table, "yw_code, yw_date, driver, " + amount,
                        "'N' || i, " + date + ", " + driver + ", 206.90", count);
        };
        add("vx_car_Vehicle_management", "totalmoney", trips, drivers);
        // For the month this adds 9,000 / 30 = 300 rows of each kind at 10 a day, one for each
        // driver.
        for (const wages::Attendance& kind : {wages::leave, wages::overtime})
            add(kind.table, kind.amount_column, trips / days, drivers / days);
    }

    void work_out_the_month() {
        if (wages::wage_lines(db_, today().addDays(-days), today().addDays(-1)).size() != drivers)
            throw Error("a driver is missing from the payroll");
    }

private:
    // Must stay above db_, which is opened from its location and has to be destroyed first.
    ScratchDatabase scratch_;
    Database db_{scratch_.location()};
};

double wage_run_growth(Backend backend) {
    Payroll month(backend, trips_of_the_month), years(backend, 1'000'000);
    const auto times = medians(31, {{"wages among 1,000,000 trips", [&] { years.work_out_the_month(); }},
                                    {"wages of the month alone", [&] { month.work_out_the_month(); }}});
    return times[0] / times[1];
}

}  // namespace

void measure_wages() {
    print_figure("wage_run_growth",
                 std::max(wage_run_growth(Backend::sqlite), wage_run_growth(Backend::postgres)));
}
