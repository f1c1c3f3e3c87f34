#include <cstdio>

#include "app/frame/menu.h"
#include "benchmarks/bench.h"
#include "host/session/session.h"
#include "schema/schema.h"

namespace {

constexpr int old_rows = 200'000;

// A table of documents or movements, and what makes a copy of one of its rows an old, finished one.
struct History {
    const char* table;
    std::vector<std::pair<const char*, const char*>> finished = {};  // Column, SQL of its value.
};

const History histories[] = {
    {"vx_car_sendplan_main", {{"state", "'已调度'"}, {"checkstates", "'Y'"}}},
    {"vx_car_Vehicle_management", {{"cc_state", "'已回车'"}, {"checkstates", "'Y'"}}},
    {"vx_car_gas_register"},
    {"vx_car_Illegal_register"},
    {"vx_car_accident_register"},
    {"vx_car_roadcard_use"},
    {"vx_car_vehicle_event"},
    {"vx_car_dispatch_main"},
    {"vx_car_dispatch_detail"},
    {"vx_ysgl_receivable_main",
     {{"已收金额", "应收金额"}, {"已优惠总金额", "0"}, {"未付金额", "0"}, {"settlementtype", "'已付清'"}}},
    {"vx_ysgl_payable_main",
     {{"已付金额", "应付金额"}, {"已优惠总金额", "0"}, {"未付金额", "0"}, {"settlementtype", "'已付清'"}}},
    {"vx_finance_receivable_main", {{"checkstates", "'Y'"}}},
    {"vx_finance_receivable_detail"},
    {"vx_finance_payable_main", {{"checkstates", "'Y'"}}},
    {"vx_finance_payable_detail"},
    {"vx_gas_payable_main", {{"checkstates", "'Y'"}}},
    {"vx_gas_payable_detail"},
    {"vx_partssale_payable_main", {{"checkstates", "'Y'"}}},
    {"vx_partssale_payable_detail"},
    {"vx_repair_payable_main", {{"checkstates", "'Y'"}}},
    {"vx_repair_payable_detail"},
    {"IC_INFO_MAIN", {{"CardStatus", "'0'"}}},
    {"IC_INFO_DETAIL"},
    {"IC_OperLog"},
    {"POS_SALE_DETAIL"},
    {"VX_qxqp_cw_custom_fy", {{"by_5", "1"}}},
    {"VX_qxqp_cw_custom_ys", {{"by_5", "1"}}},
    {"VX_qxqp_cw_business_fy", {{"by_5", "1"}}},
    {"VX_qxqp_cw_business_yf", {{"by_5", "1"}}},
    {"Table_车主预支登记表", {{"以冲金额", "预支金额"}, {"当前余额", "0"}}},
    {"Table_车主报销记录表", {{"审核", "'Y'"}}},
    {"vx_ysgl_finance_pepaid"},
    {"vx_other_income_main"},
    {"vx_other_expenditure_main"},
    {"vx_ysgl_driver_leave"},
    {"vx_ysgl_driver_overtime"},
    {"vx_wages_settlement_main"},
    {"vx_wages_settlement_detail"},
    {"vx_boutique_storage_main", {{"checkstates", "'Y'"}}},
    {"vx_boutique_storage_detail"},
    {"vx_boutique_storage_main_xs", {{"checkstates", "'Y'"}}},
    {"vx_boutique_storage_detail_xs"},
    {"vx_boutique_stock_info"},
    {"vx_boutique_return_main", {{"checkstates", "'Y'"}}},
    {"vx_boutique_return_detail"},
    {"VX_qxqp_repair_ruzhang_main", {{"zt", "'已付清'"}}},
};

// The columns through which documents, their lines, bills and cards find each other. Each copy gets numbers
// of its own, so that it is a document of its own with its own lines.
// Old cards were those of holders who have gone, each with a card or two of his own.
const QStringList numbers{"yw_code",  "po_no",    "plan_code", "ordercode", "预支单号",
                          "报销单号", "单据编号", "cardno",    "userid"};

struct Column {
    QString name;
    bool is_date;
};

std::vector<Column> columns_of(Database& db, Backend backend, const QString& table) {
    std::vector<Column> columns;
    const QString sql = backend == Backend::sqlite
                            ? "select name, type from pragma_table_info(?)"
                            : "select column_name, data_type from information_schema.columns "
                              "where table_name = lower(?) order by ordinal_position";
    for (const Record& column : db.query(sql, {table})) {
        const QString name = column.values()[0].text(), type = column.values()[1].text();
        // The database numbers rows itself.
        if (name.compare("xh", Qt::CaseInsensitive) != 0 && name.compare("id", Qt::CaseInsensitive) != 0)
            columns.push_back({name, type.startsWith("datetime") || type.startsWith("timestamp")});
    }
    return columns;
}

// Copies the sample's rows of each table until it holds `old_rows` more, two to four years old.
void add_history(Database& db, Backend backend) {
    const QString days_back = "(730 + i % 700)";
    for (const History& history : histories) {
        const int sample_rows = db.scalar(QString("select count(*) from ") + history.table).integer();
        if (sample_rows == 0) throw Error(QString("the sample has no rows in ") + history.table);
        QStringList names, values;
        for (const Column& column : columns_of(db, backend, history.table)) {
            names << column.name;
            const auto finished = std::ranges::find_if(history.finished, [&](const auto& pair) {
                return column.name.compare(pair.first, Qt::CaseInsensitive) == 0;
            });
            if (finished != history.finished.end())
                values << finished->second;
            else if (numbers.contains(column.name, Qt::CaseInsensitive))
                values << column.name + " || 'H' || i";
            else if (column.is_date && backend == Backend::sqlite)
                values << "strftime('%Y-%m-%d %H:%M:%f', " + column.name + ", '-' || " + days_back +
                              " || ' days')";
            else if (column.is_date)
                values << column.name + " - " + days_back + " * interval '1 day'";
            else
                values << column.name;
        }
        const int copies = (old_rows + sample_rows - 1) / sample_rows;
        db.execute(
            "insert into " + QString(history.table) + " (" + names.join(", ") +
                ") with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) select " +
                values.join(", ") + " from " + history.table + " cross join n limit ?",
            {copies, old_rows});
        if (backend == Backend::postgres) db.execute(QString("vacuum analyze ") + history.table);
    }
}

// Two desks' books: the sample alone, and the sample with years of history.
struct Books {
    explicit Books(Backend backend)
        : backend(backend),
          young(backend, ScratchDatabase::all_tables),
          old(backend, ScratchDatabase::all_tables) {
        Database young_db(young.location()), old_db(old.location());
        add_sample_data(young_db);
        add_sample_data(old_db);
        add_history(old_db, backend);
    }
    Backend backend;
    ScratchDatabase young, old;
};

// What the clerk sees first after choosing the entry: its window, or the chooser that it asks with.
void open_entry(const MenuEntry& entry) {
    const auto parameter = entry.parameter ? entry.parameter() : std::optional(std::any());
    if (!parameter) return;
    const std::unique_ptr<Window> window = create_window(entry.class_name, *parameter);
    paint(*window);
}

struct Growth {
    QString entry;
    double ratio;
};

// What has to read all that ever happened, so that its time grows with the books: the balances of stock,
// and the list of every freight dispatch document, with which the freight dispatch asks for one to change.
const QStringList reads_all_history{"配件库存管理", "调度信息检索", "货运调度：修改", "货运调度：查看"};

std::vector<Growth> entry_growth(Backend backend) {
    const Books books(backend);
    Database young(books.young.location()), old(books.old.location());
    set_sqlca(&young);
    start_session(first_user(young));
    std::vector<Growth> growth;
    for (const MenuGroup& group : main_menu()) {
        for (const MenuEntry& entry : group.entries) {
            if (entry.class_name.isEmpty() || reads_all_history.contains(entry.caption)) continue;
            const auto on = [&](Database& db) {
                return [&] {
                    set_sqlca(&db);
                    open_entry(entry);
                };
            };
            const auto times = medians(5, {{"with history", on(old)}, {"the sample alone", on(young)}});
            growth.push_back({entry.caption, times[0] / times[1]});
            std::fprintf(stderr, "  %s: %.2f\n", qPrintable(entry.caption), growth.back().ratio);
        }
    }
    set_sqlca(nullptr);
    return growth;
}

}  // namespace

void measure_entries() {
    // A chooser is worked by nobody: it shows itself, and is cancelled.
    work_response_window = [](Window& window) {
        paint(window);
        window.close();
    };
    Growth worst{"", 0};
    for (const Backend backend : {Backend::sqlite, Backend::postgres})
        for (const Growth& growth : entry_growth(backend))
            if (growth.ratio > worst.ratio) worst = growth;
    std::fprintf(stderr, "  (the worst: %s)\n", qPrintable(worst.entry));
    print_figure("entry_growth", worst.ratio);
    work_response_window = nullptr;
}
