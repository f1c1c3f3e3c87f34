/*
 * Measures what the stock balance window costs over the SELECT beneath it, on SQLite and on
 * PostgreSQL, and prints the worse of the two ratios. Both timed functions count their rows
 * against the same expected number, so a reading that lost or gained balances fails instead of
 * giving a figure.
 */
#include <QRegularExpression>

#include "benchmarks/bench.h"
#include "runtime/datawindow/catalog.h"

namespace {

// 5 warehouses, 199 customers and 4 kinds of goods, in every combination.
constexpr int balances = 5 * 199 * 4;
constexpr auto balance_list = "dw_car_boutique_kc_case_search";

void open_balance_inquiry() {
    const std::unique_ptr<Window> inquiry = create_window("w_car_boutique_kucun_case_search");
    inquiry->resize(1366, 700);
    inquiry->grab();
    const auto* rows = static_cast<DataWindow*>(inquiry->findChild<QFrame*>(balance_list));
    if (rows->row_count() != balances || !(rows->total("compute_1") > 0))
        throw Error("the balances are wrong");
}

void select_balances(Database& db) {
    int rows = 0;
    // Each named argument such as :is_x becomes the literal '%', so the statement runs without
    // bound values.
    db.read(QString(data_object_named(balance_list).select).replace(QRegularExpression(":is_\\w+"), "'%'"),
            {}, [&](Cursor& cursor) {
                while (cursor.next()) ++rows;
            });
    if (rows != balances) throw Error("the raw read is wrong");
}

double stock_balance_vs_raw(Backend backend) {
    const ScratchDatabase books(backend, ScratchDatabase::all_tables);
    Database db(books.location());
    // 5, 199 and 4 share no factor, so any 3,980 consecutive values of i give each combination
    // once. Quantities run from -30 to 59, so goods move both in and out.
    insert_many(db, "vx_boutique_stock_info", "仓库, 客户名称, 货物名称, 数量, 重量, 单据编号, 日期",
                "'仓库' || (i % 5), '恒丰建材' || (i % 199), '水泥' || (i % 4), i % 90 - 30, i % 41 - 14.75, "
                "'JPC' || (i / 3), " +
                    seconds_after_midnight(backend, "0 - i * 60"),
                1'000'000);
    // The window is created by name and is handed no database, while select_balances gets db
    // directly. The global pointer is cleared before db is destroyed.
    set_sqlca(&db);
    const auto times = medians(7, {{"the balance inquiry", open_balance_inquiry},
                                   {"its SELECT alone", [&] { select_balances(db); }}});
    set_sqlca(nullptr);
    return times[0] / times[1];
}

}  // namespace

void measure_stock() {
    print_figure("stock_balance_vs_raw",
                 std::max(stock_balance_vs_raw(Backend::sqlite), stock_balance_vs_raw(Backend::postgres)));
}
