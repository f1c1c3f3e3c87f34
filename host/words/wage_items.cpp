/*
 * Nets a driver's monthly items into one signed sum and measures it against the largest amount a
 * settlement can hold, first for one driver and then for all rows together. Items are read through
 * a callback, so the sum does not depend on where they are kept. An empty text means that the
 * amounts fit; driver_wage_items_fit turns any other into a refusal.
 */
#include "host/words/wage_items.h"

#include "runtime/datawindow/cell_text.h"

// With 基本工资 5000, 借支欠款 300 and 公积金 200 the result is 4500. 缺勤工资 is a deduction too, but it is not
// in monthly_wage_items and so is not asked for here.
Decimal month_of_wage_items(const std::function<Decimal(const QString& item)>& item_of) {
    Decimal net;
    for (const QString& item : monthly_wage_items)
        net += wage_deductions.contains(item) ? -item_of(item) : item_of(item);
    return net;
}

std::map<QString, Record> stored_wage_items(Database& db) {
    std::map<QString, Record> items;
    for (const Record& row : db.query("select xh, code, driver, " + monthly_wage_items.join(", ") +
                                      " from table_工资项目设置表 order by xh"))
        items.emplace(row["xh"].text(), row);
    return items;
}

namespace {

const QString kept_by = "工资结算";

QString own_month_past_limit(const std::function<Decimal(const QString& item)>& own_items) {
    const Decimal own = month_of_wage_items(own_items);
    // The sign is dropped for the compare, so deductions far above the pay are refused as well.
    if (own.abs() <= largest_amount(2)) return {};
    QStringList from;
    for (const QString& item : monthly_wage_items)
        if (own_items(item) != 0) from << item;
    return past_limit("实发工资", from, own, largest_amount(2), 2, kept_by);
}

QString all_months_past_limit(const std::vector<Decimal>& all_months) {
    Decimal all;
    for (const Decimal& month : all_months) all += month;
    if (all.abs() <= largest_amount(2)) return {};
    return past_limit("结算金额", {"各驾驶员的工资项目"}, all, largest_amount(2), 2, kept_by);
}

}  // namespace

QString wage_items_past_limit_of(const std::function<Decimal(const QString& item)>& own_items,
                                 const std::vector<Decimal>& all_months) {
    const QString own = own_month_past_limit(own_items);
    return own.isEmpty() ? all_months_past_limit(all_months) : own;
}

Outcome driver_wage_items_fit(Database& db, const Value& code, const Outcome::Place& place) {
    const std::map<QString, Record> stored = stored_wage_items(db);
    std::vector<Decimal> all, others;
    const Record* his = nullptr;
    for (const auto& [xh, row] : stored) {
        const Decimal month = month_of_wage_items([&](const QString& item) { return row[item].decimal(); });
        all.push_back(month);
        if (row["code"] == code)
            his = &row;
        else
            others.push_back(month);
    }
    // Without a row of items for this driver there is nothing to measure.
    if (!his) return done();
    QString past = own_month_past_limit([&](const QString& item) { return (*his)[item].decimal(); });
    // With the others at 99,999,999,000.00 and his month at 2,000.00, the sum of
    // 100,000,001,000.00 is refused.
    if (past.isEmpty() && all_months_past_limit(others).isEmpty()) past = all_months_past_limit(all);
    if (past.isEmpty()) return done();
    return refusal_at(
        place, "讯息",
        "驾驶员 " + code.text() + " " + (*his)["driver"].text() + " 的工资项目：" + past +
            "，他在职时每次工资结算都会被拒绝！\n请先在“驾驶员工资管理：工资项目”中改正他的工资项目。");
}
