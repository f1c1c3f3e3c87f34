#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include "benchmarks/bench.h"
#include "runtime/datawindow/catalog.h"
#include "runtime/value/clock.h"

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
// the list's own connection works out and a bare one could not: what they cost counts against the list.
QString list_select() {
    const DataObject& list = data_object_named("dw_car_plan_register_list");
    return QString(list.select)
        .replace(list.digest_sql(), "''")
        .replace(":as_dates", '\'' + DateTime(today()).stored_text() + '\'')
        .replace(":as_datee", '\'' + DateTime(today().addDays(1)).stored_text() + '\'')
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
