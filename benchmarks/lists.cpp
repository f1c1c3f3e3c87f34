#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include "benchmarks/bench.h"
#include "runtime/datawindow/catalog.h"
#include "runtime/value/clock.h"
#include "schema/schema.h"

namespace {

constexpr int long_list = 100'000;

// The real order list, opened as from the menu: it lists today's orders.
std::unique_ptr<Window> order_list(Database& db, int expected_rows) {
    set_sqlca(&db);
    std::unique_ptr<Window> list = create_window("w_car_plan_register_list");
    paint(*list);
    const auto* rows = static_cast<DataWindow*>(list->findChild<QFrame*>("dw_car_plan_register_list"));
    if (rows->row_count() != expected_rows || !(rows->total("totalmoney_total") > 0))
        throw Error("the list is wrong");
    return list;
}

// The raw read reads the list's rows as it does, but for the fingerprints of what only the form shows, which
// the list's own connection works out and a bare one could not: what they cost counts against the list, as
// do the lines that it reads with them.
QString list_select(const QString& data_object = "dw_car_plan_register_list") {
    const DataObject& list = data_object_named(data_object);
    return QString(list.select)
        .replace(list.digest_sql(), "''")
        .replace(":as_dates", '\'' + DateTime(today()).stored_text() + '\'')
        .replace(":as_datee", '\'' + DateTime(today().addDays(1)).stored_text() + '\'')
        .replace(":dates", '\'' + DateTime(today()).stored_text() + '\'')
        .replace(":datee", '\'' + DateTime(today().addDays(1)).stored_text() + '\'')
        .replace(QRegularExpression(":as_\\w+"), "'%'");
}

void fetch(PGconn* server, const QByteArray& select) {
    PGresult* result = PQexec(server, select.constData());
    const int rows = PQntuples(result), columns = PQnfields(result);
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < columns; ++i) PQgetvalue(result, row, i);
    PQclear(result);
    if (rows != long_list) throw Error("the raw read is wrong");
}

std::unique_ptr<QTableView> qt_table(const QString& select) {
    auto table = std::make_unique<QTableView>();
    auto* model = new QSqlQueryModel(table.get());
    model->setQuery(select);
    while (model->canFetchMore()) model->fetchMore();
    table->setModel(model);
    paint(*table);
    if (model->rowCount() != long_list) throw Error("Qt's model is wrong");
    return table;
}

// Several orders share each second, so that the list's second and third sort keys have work to do.
void add_long_list(const ScratchDatabase& books, Backend backend) {
    Database db(books.location());
    add_orders(db, long_list, "'DD2403051407' || i", seconds_after_midnight(backend, "i / 4"));
}

void measure_long_list() {
    const ScratchDatabase books(Backend::sqlite, ScratchDatabase::all_tables);
    add_long_list(books, Backend::sqlite);
    Database db(books.location());
    malloc_trim(0);
    const double before = resident_megabytes();
    std::unique_ptr<QWidget> list = order_list(db, long_list), table;
    const double added = resident_megabytes() - before;

    sqlite3* raw = nullptr;
    sqlite3_open_v2(qPrintable(books.location()), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    QSqlDatabase qt = QSqlDatabase::addDatabase("QSQLITE");
    qt.setDatabaseName(books.location());
    qt.open();
    const auto filter_and_sort = [&] {
        auto& rows = *static_cast<DataWindow*>(list->findChild<QFrame*>("dw_car_plan_register_list"));
        rows.set_filter("chartered_company like '%旅行社%' and totalmoney > 5000");
        rows.set_sort("chartered_company A, totalmoney D");
        rows.filter();
        paint(*list);
    };
    const auto read_raw = [&] {
        if (step_through(raw, list_select().toUtf8()) != long_list) throw Error("the raw read is wrong");
    };
    const auto times =
        medians(7, {{"the order list", [&] { list = order_list(db, long_list); }, [&] { list.reset(); }},
                    {"stepping with sqlite3", read_raw},
                    {"QSqlQueryModel", [&] { table = qt_table(list_select()); }, [&] { table.reset(); }},
                    {"filter and sort", filter_and_sort}});
    sqlite3_close(raw);
    print_figure("list_vs_raw", times[0] / times[1]);
    print_figure("list_vs_qt_model", times[0] / times[2]);
    print_figure("list_memory_mb", added);
    print_figure("filter_sort_vs_list", times[3] / times[0]);
    set_sqlca(nullptr);
}

// Trips of today that have come back, reported, each with a fuel line, every second with a road card, every
// tenth with a fine and every fiftieth with an accident, as 回车报账 lists them with its four registers.
void add_trips(Database& db, int count,
               const QString& moment = seconds_after_midnight(Backend::sqlite, "i / 2")) {
    insert_many(
        db, "vx_car_Vehicle_management",
        "yw_code, yw_date, plan_code, cp, unit, driver, driver1, seatnum, selfno, cc_date, yj_date, "
        "qs_place, md_place, cc_memo, human, cc_state, hc_date, qs_mileage, hc_mileage, bc_trip, ccyf, "
        "toll_price, car_wash, park_price, live_price, qt_price, fine_price, oil_price, luqiao_price, "
        "oilnum, standardoilnum, hc_memo, singleincome, maindriverate, maindriver, copilotrate, copilot, "
        "payablewages, totalmoney, singleprofit, tasknum, checkstates",
        "'PC' || i, " + moment +
            ", 'DD' || i, '浙A' || (10000 + i % 900), '第' || (i % 5 + 1) || "
            "'车队', '司机' || (i % 300), '', 45, 'Z' || (i % 900), " +
            moment + ", " + moment + ", '杭州', '上海' || (i % 40), '车上备矿泉水', 'clerk', '已回车', " +
            moment +
            ", 1000 + i, 1350.5, 350.5, 500, i % 90 + 0.5, 20, 15, 100, 0, 0, 480.25, 60, 70.2, "
            "65, '按时回车', 4800, 0.05, 240, 0.03, 144, 3600, 1046.25, 3753.75, 1, "
            "case when i % 3 = 0 then 'Y' else 'N' end",
        count);
    insert_many(db, "vx_car_gas_register",
                "yw_code, yw_date, cp, gas_date, oil_no, gas_station, settlekind, beforeprice, gas_volume, "
                "price, memo, human",
                "'PC' || i, " + moment + ", '浙A' || (10000 + i % 900), " + moment +
                    ", '0#', '中石化' || (i % 20), '现金', 7.2, 66.7, 480.25, '', 'clerk'",
                count);
    insert_many(db, "vx_car_roadcard_use", "yw_code, yw_date, cp, roadcode, price, memo",
                "'PC' || (2 * i), " + moment + ", '浙A' || (10000 + i % 900), 'LK' || (i % 50), 60, ''",
                count / 2);
    insert_many(db, "vx_car_Illegal_register",
                "yw_code, yw_date, cp, illegal_date, illegal_zt, illegalproject, fine_price, illegalpoints, "
                "driver, illegalplace, human, memo",
                "'PC' || (10 * i), " + moment + ", '浙A' || (10000 + i % 900), " + moment +
                    ", '未处理', '超速', 200, 3, '司机' || (i % 300), '沪杭高速', 'clerk', ''",
                count / 10);
    insert_many(db, "vx_car_accident_register",
                "yw_code, yw_date, cp, accident_date, accident_place, driver, accident_respon, fine_price, "
                "bear_price, bx_price, accident_explain, human",
                "'PC' || (50 * i), " + moment + ", '浙A' || (10000 + i % 900), " + moment +
                    ", '沪杭高速', '司机' || (i % 300), '次要', 500, 300, 200, '追尾', 'clerk'",
                count / 50);
}

// 回车报账's list of today's trips, with the lines of its four registers, over the raw read of its rows.
double trip_list_vs_raw() {
    const ScratchDatabase books(Backend::sqlite, ScratchDatabase::all_tables);
    Database db(books.location());
    add_trips(db, long_list);
    set_sqlca(&db);
    const auto open_list = [&] {
        std::unique_ptr<Window> list = create_window("w_car_return_account_list");
        paint(*list);
        const auto* rows = static_cast<DataWindow*>(list->findChild<QFrame*>("dw_car_return_account_list"));
        if (rows->row_count() != long_list) throw Error("the trip list is wrong");
        return list;
    };
    sqlite3* raw = nullptr;
    sqlite3_open_v2(qPrintable(books.location()), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const QByteArray select = list_select("dw_car_return_account_list").toUtf8();
    std::unique_ptr<Window> list;
    const auto times = medians(7, {{"the trip list", [&] { list = open_list(); }, [&] { list.reset(); }},
                                   {"stepping the trips with sqlite3", [&] {
                                        if (step_through(raw, select) != long_list)
                                            throw Error("the raw read of the trips is wrong");
                                    }}});
    sqlite3_close(raw);
    list.reset();
    set_sqlca(nullptr);
    return times[0] / times[1];
}

double server_list_vs_raw() {
    const ScratchDatabase books(Backend::postgres, ScratchDatabase::all_tables);
    add_long_list(books, Backend::postgres);
    Database db(books.location());
    PGconn* raw = PQconnectdb(qPrintable(books.location()));
    PQclear(PQexec(raw, "set jit = off"));  // As on our own connection.
    // The server's own LIKE is far slower on case-blind text than the one that our connection puts in its
    // place.
    const QByteArray select = list_select().replace(" like ", " ~~# ").toUtf8();

    std::unique_ptr<Window> list;
    const auto times = medians(
        7, {{"the order list on a server", [&] { list = order_list(db, long_list); }, [&] { list.reset(); }},
            {"fetching with libpq", [&] { fetch(raw, select); }}});
    PQfinish(raw);
    list.reset();
    set_sqlca(nullptr);
    return times[0] / times[1];
}

double day_list_growth(Backend backend) {
    constexpr int of_the_day = 100;
    const ScratchDatabase small_books(backend, ScratchDatabase::all_tables),
        large_books(backend, ScratchDatabase::all_tables);
    Database small(small_books.location()), large(large_books.location());
    for (const auto& [db, count] : {std::pair(&small, 10'000), {&large, 1'000'000}}) {
        add_orders(*db, count - of_the_day, "'DD' || i", seconds_after_midnight(backend, "0 - i * 300"));
        add_orders(*db, of_the_day, "'TODAY' || i", seconds_after_midnight(backend, "i * 300"));
    }
    const auto times = medians(31, {{"a day among 1,000,000", [&] { order_list(large, of_the_day); }},
                                    {"a day among 10,000", [&] { order_list(small, of_the_day); }}});
    set_sqlca(nullptr);
    return times[0] / times[1];
}

// A list that reads the lines of its documents with it, hidden, so that a delete compares them: how long it
// takes to open, built and painted, over 5,000 settlement notes of the day with 3 lines each, in
// milliseconds; its rows alone and their lines alone are read beside it for the scale.
double note_list_with_lines(Backend backend) {
    constexpr int notes = 5'000;
    const ScratchDatabase books(backend, ScratchDatabase::all_tables);
    Database db(books.location());
    const QString moment = seconds_after_midnight(backend, "i % 80000");
    insert_many(db, "vx_finance_payable_main", "yw_code, yw_date, settlementdate, company, checkstates",
                "'YF' || i, " + moment + ", " + moment + ", '一队', 'N'", notes);
    insert_many(db, "vx_finance_payable_detail", "yw_code, po_no, company, 付款金额, memo",
                QString("'YF' || (i % %1 + 1), 'B' || i, '一队', i % 100 + 0.5, '备注' || i").arg(notes),
                3 * notes);
    set_sqlca(&db);
    DataStore rows("dw_finance_payable_list");
    DataStore lines("dw_finance_payable_detail");
    const Values all = {DateTime(today()), DateTime(today().addDays(1)), "%", "%"};
    if (rows.retrieve(all) != notes) throw Error("the list is wrong");
    std::unique_ptr<Window> list;
    const auto times = medians(7, {{"the note list with its lines",
                                    [&] {
                                        list = create_window("w_finance_payable_list");
                                        paint(*list);
                                    },
                                    [&] { list.reset(); }},
                                   {"the note list's rows alone",
                                    [&] {
                                        if (rows.retrieve(all) != notes) throw Error("the list is wrong");
                                    }},
                                   {"their lines alone", [&] {
                                        if (lines.retrieve_owned_by(rows, "yw_code", "yw_code") != 3 * notes)
                                            throw Error("the lines are wrong");
                                    }}});
    list.reset();
    set_sqlca(nullptr);
    return times[0];
}

}  // namespace

void measure_lists() {
    print_figure("note_list_with_lines_ms_sqlite", note_list_with_lines(Backend::sqlite));
    print_figure("note_list_with_lines_ms_postgres", note_list_with_lines(Backend::postgres));
    measure_long_list();
    print_figure("server_list_vs_raw", server_list_vs_raw());
    print_figure("day_list_growth",
                 std::max(day_list_growth(Backend::sqlite), day_list_growth(Backend::postgres)));
}

void measure_trip_list() {
    print_figure("trip_list_vs_raw", trip_list_vs_raw());
}

// Books of five years on SQLite, to try the long lists and the long work by hand: the sample's, with 108,000
// orders, 60,000 trips and 204,000 freight bills more, of which 48,000 of 东方旅行社 are open. Where the file
// is there already, as the books of `./run --demo`, they are added to it.
void make_old_books() {
    const QString path = qEnvironmentVariable("OFFICE_OLD_BOOKS", "/tmp/old-books.sqlite");
    const bool fresh = !QFile::exists(path);
    Database db(path);
    if (fresh) {
        bring_up_to_date(db);
        add_sample_data(db);
    }
    add_orders(db, 108'000, "'DO' || i", seconds_after_midnight(Backend::sqlite, "0 - i * 1460"));
    add_trips(db, 60'000, seconds_after_midnight(Backend::sqlite, "0 - i * 2628"));
    insert_many(
        db, "vx_ysgl_receivable_main",
        "yw_code, yw_date, company, khcode, trip, 应收金额, 已收金额, 已优惠总金额, 未付金额, 本次金额, "
        "billtype, settlementtype, human",
        "'DO' || i, " + seconds_after_midnight(Backend::sqlite, "0 - i * 773") +
            ", case when i % 17 < 4 then '东方旅行社' else '西湖国际旅游公司' end, "
            "case when i % 17 < 4 then 'K001' else 'K002' end, '黄山', i % 9973 + 0.5, 0, 0, "
            "i % 9973 + 0.5, 0, '应收运费', '挂账', 'clerk'",
        204'000);
    std::printf("%s\n", qPrintable(path));
}
