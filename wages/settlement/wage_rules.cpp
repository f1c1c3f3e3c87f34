#include "wages/settlement/wage_rules.h"

#include <algorithm>
#include <map>

#include "host/words/drivers.h"
#include "host/words/wage_items.h"
#include "runtime/datawindow/cell_text.h"
#include "runtime/value/format.h"
#include "runtime/value/text.h"
#include "wages/attendance/attendance_rules.h"

namespace wages {
namespace {

const QStringList& monthly_items = monthly_wage_items;
// The rate 提成 is shown as it stands.
const QStringList standing_items = QStringList{"提成"} + monthly_items;

// 产值 and the rate 提成 are only shown.
const QStringList earnings{"提成工资", "基本工资", "房租补贴", "伙食补贴",
                           "话费补贴", "其他补贴", "加班补贴", "奖励"};
const QStringList& deductions = wage_deductions;

// Trips, records and wage items know their driver only by name.
class RowsByName {
public:
    explicit RowsByName(const std::vector<Record>& rows) {
        for (const Record& row : rows)
            if (!row["driver"].is_null()) rows_[row["driver"].text()].push_back(row);
    }

    const std::vector<Record>& of(const Record& driver) const {
        static const std::vector<Record> none;
        const auto found = rows_.find(driver["driver"].text());
        return found == rows_.end() || driver["driver"].is_null() ? none : found->second;
    }

    // For rows summed by name. Null when the driver has none.
    Value sum_of(const Record& driver, const QString& column) const {
        return of(driver).empty() ? null : of(driver).front()[column];
    }

private:
    struct Before {
        bool operator()(const QString& a, const QString& b) const { return compare_text(a, b) < 0; }
    };
    std::map<QString, std::vector<Record>, Before> rows_;
};

// Namesakes are told apart by their codes.
const Record* items_of(const Record& driver, const RowsByName& all_items) {
    const std::vector<Record>& named = all_items.of(driver);
    for (const Record& items : named)
        if (named.size() == 1 || items["code"] == driver["code"]) return &items;
    return nullptr;
}

Decimal net_pay(const Fields& line) {
    Decimal net;
    for (const auto& [column, amount] : line) {
        if (earnings.contains(column)) net += amount.decimal();
        if (deductions.contains(column)) net -= amount.decimal();
    }
    return net;
}

// What a settlement of these days takes from trips, leave and overtime, driver by driver.
struct Counted {
    std::vector<Record> trips, extra_days, days_off;
};

// The days of each month from the first day to the last, as days of that month.
struct MonthDays {
    QDate month;  // Its first day.
    int first, last;
};

std::vector<MonthDays> months_of(QDate first_day, QDate last_day) {
    std::vector<MonthDays> months;
    for (QDate day = first_day; day.isValid() && day <= last_day;) {
        const QDate month(day.year(), day.month(), 1);
        const QDate until = std::min(last_day, month.addMonths(1).addDays(-1));
        months.push_back({month, day.day(), until.day()});
        day = until.addDays(1);
    }
    return months;
}

// What a settlement of these days pays of a driver's item, and its part of each month. The days 1 to d of a
// month of D days have earned round(A × d ÷ D) of its amount A, so the days a to b earn what days 1 to b have
// less what days 1 to a − 1 have. The parts of a month at one amount then add up to it, to the cent, however
// its days are split and in whatever order they are settled, and no part reads another: an item changed in
// the month reaches only what is settled after the change, for its own days.
struct ItemPay {
    Value amount;  // Null when the item is.
    std::vector<Fields> parts;
};

ItemPay pay_of(const Value& month_amount, const QString& item, const std::vector<MonthDays>& months) {
    if (month_amount.is_null()) return {null, {}};
    const Decimal whole = month_amount.decimal();
    ItemPay pay;
    Decimal total;
    for (const auto& [month, first, last] : months) {
        const auto earned = [&](int days) { return (whole * days / month.daysInMonth()).rounded(2); };
        const Decimal part = earned(last) - earned(first - 1);
        total += part;
        if (whole != 0)
            pay.parts.push_back({{"month", month},
                                 {"item", item},
                                 {"days", last - first + 1},
                                 {"month_amount", whole},
                                 {"paid", part}});
    }
    pay.amount = total;
    return pay;
}

Counted counted(Database& db, QDate first_day, QDate last_day) {
    const auto summed = [&](const QString& table, const QString& sums) {
        return db.query("select driver, " + sums + " from " + table +
                            " where yw_date >= ? and yw_date < ? group by driver order by driver",
                        {first_day, DateTime::after(last_day)});
    };
    // A trip's commission wage is what the clerk entered for it, or else the main driver's commission
    // that its return report worked out.
    return {summed("vx_car_Vehicle_management",
                   "sum(totalmoney) as 产值, sum(coalesce(driverwages, maindriver)) as 提成工资"),
            summed(overtime.table, "sum(overtimeprice) as 加班补贴"),
            summed(leave.table, "sum(debitprice) as 缺勤工资")};
}

}  // namespace

std::vector<Values> counted_records(Database& db, QDate first_day, QDate last_day) {
    std::vector<Values> all;
    const Counted sums = counted(db, first_day, last_day);
    for (const auto* records : {&sums.trips, &sums.extra_days, &sums.days_off}) {
        for (const Record& record : *records) all.push_back(record.values());
        all.emplace_back();  // Where one kind ends.
    }
    // Who is paid, and his standing items, are read from these as well.
    for (const QString& read :
         {QString("select xh, code, driver, department, quit from ba_car_driver_info order by xh"),
          "select code, driver, " + standing_items.join(", ") + " from table_工资项目设置表 order by xh"}) {
        for (const Record& row : db.query(read)) all.push_back(row.values());
        all.emplace_back();
    }
    return all;
}

namespace {

struct WorkedOut {
    std::vector<Fields> lines;
    std::vector<Fields> parts;  // Of the months' items, each with the code and name of its driver.
};

WorkedOut worked_out(Database& db, QDate first_day, QDate last_day) {
    const Counted sums = counted(db, first_day, last_day);
    const RowsByName trips(sums.trips), extra_days(sums.extra_days), days_off(sums.days_off);
    const RowsByName all_items(db.query("select * from table_工资项目设置表 order by xh"));
    const std::vector<MonthDays> months = months_of(first_day, last_day);

    WorkedOut worked;
    std::vector<Fields>& lines = worked.lines;
    for (const Record& driver :
         db.query("select code, driver, department, quit from ba_car_driver_info order by xh")) {
        // One who has left is paid for what he still did in those days, and for nothing else.
        if (!is_driver_in_service(driver["quit"]) && trips.of(driver).empty() &&
            extra_days.of(driver).empty() && days_off.of(driver).empty())
            continue;
        Fields line{{"code", driver["code"]},
                    {"driver", driver["driver"]},
                    {"department", driver["department"]},
                    {"产值", trips.sum_of(driver, "产值")},
                    {"提成工资", trips.sum_of(driver, "提成工资")},
                    {"加班补贴", extra_days.sum_of(driver, "加班补贴")},
                    {"缺勤工资", days_off.sum_of(driver, "缺勤工资")}};
        const Record* items = items_of(driver, all_items);
        line.push_back({"提成", items ? (*items)["提成"] : 0});
        for (const QString& item : monthly_items) {
            ItemPay pay = pay_of(items ? (*items)[item] : 0, item, months);
            line.push_back({item, pay.amount});
            for (Fields& part : pay.parts) {
                part.insert(part.begin(), {{"code", driver["code"]}, {"driver", driver["driver"]}});
                worked.parts.push_back(std::move(part));
            }
        }
        line.push_back({"实发工资", net_pay(line)});
        lines.push_back(std::move(line));
    }
    return worked;
}

}  // namespace

std::vector<Fields> wage_lines(Database& db, QDate first_day, QDate last_day) {
    return worked_out(db, first_day, last_day).lines;
}

std::vector<Record> settlements_of_days(Database& db, QDate first_day, QDate last_day) {
    // Found by the days they paid, however many settlements the books have kept; in the order of their days.
    std::vector<Record> found = db.query(
        "select yw_code, settlement_dates, settlement_datee from vx_wages_settlement_main "
        "where settlement_datee >= ? and (settlement_dates is null or settlement_dates < ?)",
        {DateTime(first_day), DateTime::after(last_day)});
    const auto first = [](const Record& settlement) {
        const Value day = settlement["settlement_dates"];
        return std::pair(day.is_null() ? QDate() : day.date(), settlement["yw_code"].text());
    };
    std::ranges::sort(found, {}, first);
    return found;
}

std::optional<Record> settlement_of_days(Database& db, QDate first_day, QDate last_day) {
    std::vector<Record> found = settlements_of_days(db, first_day, last_day);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

QString settled_by(const Record& settlement) {
    const Value first = settlement["settlement_dates"];
    return QString("%1 至 %2 的工资已由结算单 %3 结算")
        .arg(first.is_null() ? "开始" : format(first, "yyyy-mm-dd"),
             format(settlement["settlement_datee"], "yyyy-mm-dd"), settlement["yw_code"].text());
}

namespace {

// Its lines were worked out over its range: moved, it would free days that it has paid, or lock days that
// no settlement pays.
Outcome keeps_its_range(Database& db, const Row& header) {
    const auto stored = db.one_row(
                              "select settlement_dates, settlement_datee from vx_wages_settlement_main "
                              "where yw_code = ?",
                              {header.original("yw_code")})
                            .record;
    if (!stored || ((*stored)["settlement_dates"] == header["settlement_dates"] &&
                    (*stored)["settlement_datee"] == header["settlement_datee"]))
        return done();
    return refusal_at(
        header.place(header.is_modified("settlement_dates") ? "settlement_dates" : "settlement_datee"),
        "讯息",
        QString("结算单 %1 的结算区间 %2 至 %3 不能修改！\n"
                "如须另行结算，请先删除该结算单，再重新结算。")
            .arg(header.original("yw_code").text(), format((*stored)["settlement_dates"], "yyyy-mm-dd"),
                 format((*stored)["settlement_datee"], "yyyy-mm-dd")));
}

}  // namespace

Outcome may_settle_days(Database& db, QDate first_day, QDate last_day) {
    // The refusal stands in the day to be mended.
    const Outcome::Place first{settlement_form_object, "settlement_dates"},
        last{settlement_form_object, "settlement_datee"};
    if (!first_day.isValid() || !last_day.isValid())
        return refusal_at(first_day.isValid() ? last : first, "讯息", "结算区间不能为空！");
    if (first_day > last_day) return refusal_at(first, "讯息", "结算区间的起始日期不能晚于截至日期！");
    // A day's wages are paid by one settlement.
    // Each that the range runs over is named, so that the clerk who would settle it again deletes them all.
    if (const std::vector<Record> others = settlements_of_days(db, first_day, last_day); !others.empty()) {
        QStringList settled;
        for (const Record& other : others) settled << settled_by(other);
        return refusal_at(first, "讯息",
                          settled.join("，") + "，同一天的工资只能结算一次！\n如须重新结算，请先删除" +
                              (others.size() == 1 ? "该结算单。" : "这些结算单。"));
    }
    // Leave and overtime of a settled day are refused, and a trip on it is paid by no later settlement.
    if (const QDate today = db.now().date(); last_day > today)
        return refusal_at(last, "讯息",
                          QString("结算区间的截至日期 %1 晚于今天 %2，还没到的日子不能结算工资！")
                              .arg(last_day.toString(Qt::ISODate), today.toString(Qt::ISODate)));
    return done();
}

namespace {

Outcome may_settle(Database& db, const Row& header, const std::vector<Values>& counted) {
    const Value first = header["settlement_dates"], last = header["settlement_datee"];
    if (const Outcome allowed = may_settle_days(db, first.is_moment() ? first.date() : QDate(),
                                                last.is_moment() ? last.date() : QDate());
        !allowed)
        return allowed;
    if (counted_records(db, first.date(), last.date()) != counted)
        return refusal("讯息",
                       "开出此结算单之后，结算范围内的派车单、请假或加班记录，驾驶员档案或工资项目有了改动，"
                       "请按“新增”重新结算！");
    return done();
}

// Trips, leave and overtime know their driver only by name: each of two lines of one name would pay them, and
// the clerk could not tell two names apart that only look alike.
Outcome no_namesakes(const std::vector<Fields>& lines) {
    const auto field = [](const Fields& line, const char* column) {
        return std::ranges::find(line, QString(column), &Field::column)->value;
    };
    for (auto line = lines.begin(); line != lines.end(); ++line)
        for (auto other = std::next(line); other != lines.end(); ++other)
            if (is_same_name(field(*line, "driver").text(), field(*other, "driver").text()))
                return refusal(
                    "讯息",
                    QString(
                        "驾驶员 %1 %2 与 %3 %4 同名，分不清派车单、请假和加班记录是谁的，结算单不能保存！\n"
                        "请先在驾驶员信息管理中修改姓名，把他们区分开。")
                        .arg(field(*line, "code").text(), field(*line, "driver").text(),
                             field(*other, "code").text(), field(*other, "driver").text()));
    return done();
}

// What it pays of the months' items, for the drivers whom it pays, as the rule worked it out: the month, its
// days, and the item as it stood. A clerk's correction of a line is the line's own and changes no part.
void record_month_parts(Database& db, const QString& number, const std::vector<Fields>& parts) {
    const QStringList paid =
        db.texts("select code from vx_wages_settlement_detail where yw_code = ?", {number});
    for (Fields part : parts) {
        if (!paid.contains(part.front().value.text())) continue;
        part.insert(part.begin(), {"yw_code", number});
        db.insert("vx_wages_settlement_month", part);
    }
}

}  // namespace

QString wage_items_past_limit(Database& db, const std::vector<Row>& shown, const Row& items,
                              const QString& column, const Value& typed) {
    if (!monthly_items.contains(column)) return {};
    const auto amount = [&](const Row& row, const QString& item) {
        return (row.number() == items.number() && item == column ? typed : row[item]).decimal();
    };
    // The others as shown where the list holds them, or else as stored.
    std::map<QString, Decimal> month_by_row;
    for (const auto& [xh, row] : stored_wage_items(db))
        month_by_row[xh] = month_of_wage_items([&](const QString& item) { return row[item].decimal(); });
    for (const Row& row : shown)
        if (month_by_row.contains(row["xh"].text()) || !row.is_stored())
            month_by_row[row["xh"].text()] =
                month_of_wage_items([&](const QString& item) { return amount(row, item); });
    std::vector<Decimal> all;
    for (const auto& [xh, month] : month_by_row) all.push_back(month);
    return wage_items_past_limit_of([&](const QString& item) { return amount(items, item); }, all);
}

Outcome stored_wage_items_fit(Database& db, const DataObject& grid,
                              const std::vector<std::pair<Row, QString>>& typed) {
    const std::map<QString, Record> stored = stored_wage_items(db);
    std::vector<Decimal> all;
    for (const auto& [xh, row] : stored)
        all.push_back(month_of_wage_items([&](const QString& item) { return row[item].decimal(); }));
    // A row past its own limit first, then all of them past theirs.
    for (const std::vector<Decimal>& others : {std::vector<Decimal>(), all})
        for (const auto& [row, column] : typed) {
            const auto found = stored.find(row["xh"].text());
            if (!monthly_items.contains(column) || found == stored.end()) continue;
            const QString past = wage_items_past_limit_of(
                [&](const QString& item) { return found->second[item].decimal(); }, others);
            if (!past.isEmpty())
                return refusal_at(row.place(column), "输入有误",
                                  past + "，请改正“" + grid.field_name(grid.index_of(column)) + "”",
                                  Icon::exclamation);
        }
    return done();
}

void follow_net_pay(const Row& line, const QString& column, const Value& typed) {
    const int sign = earnings.contains(column) ? 1 : deductions.contains(column) ? -1 : 0;
    if (sign == 0) return;
    const Decimal moved = typed.decimal() - line[column].decimal();
    if (moved != Decimal()) line.set("实发工资", line["实发工资"].decimal() + (sign > 0 ? moved : -moved));
}

Outcome store_settlement(Database& db, const Document& settlement, const std::vector<Values>& counted) {
    const Row header = settlement.header();
    if (header.is_stored()) {
        const QString number = header.original("yw_code").text();
        if (!settlement.exists(db, number))
            return refusal("讯息", "结算单 " + number + " 已在别处被删除，改动没有保存！");
        if (const Outcome allowed = keeps_its_range(db, header); !allowed) return allowed;
        // Two desks that correct two parts of one line are both paid for.
        for (const Row& line : settlement.parts.back()->rows())
            settlement.parts.back()->add_own_change_to_stored(line, "实发工资");
        return settlement.store(db);
    }
    if (const Outcome allowed = may_settle(db, header, counted); !allowed) return allowed;
    const WorkedOut worked =
        worked_out(db, header["settlement_dates"].date(), header["settlement_datee"].date());
    if (const Outcome apart = no_namesakes(worked.lines); !apart) return apart;
    if (const Outcome stored = settlement.store(db); !stored) return stored;
    // Made on books without drivers, it would pay no one and still lock its days against leave and overtime.
    if (!db.exists("select 1 from vx_wages_settlement_detail where yw_code = ?", {settlement.number()}))
        return refusal("讯息", "结算范围内没有要结算工资的驾驶员，结算单不能保存！");
    record_month_parts(db, settlement.number(), worked.parts);
    return done();
}

Decimal stored_net_pay(Database& db, const QString& number) {
    return db.scalar("select sum(实发工资) from vx_wages_settlement_detail where yw_code = ?", {number})
        .decimal();
}

namespace {

// The month's wages find a driver's trips, leave and overtime by his name, and a driver may be renamed once
// their days are settled. Were the only settlement of such a day deleted, a new one could not find them again
// under his new name, whether later days are settled or not: they would be paid to no one, or to whoever
// bears the old name now, as a namesake of older books may. Leave and overtime always name a driver of the
// register; a trip names its vehicle's driver, who may never have been one, so only a trip whose driver this
// settlement paid counts.
Outcome may_delete_settlement(Database& db, const QString& number) {
    const auto days_of = [](const Record& settlement) {
        const Value first = settlement["settlement_dates"];
        return std::pair(first.is_null() ? QDate(1900, 1, 1) : first.date(),
                         settlement["settlement_datee"].date());
    };
    const auto settlement = db.one_row(
                                  "select settlement_dates, settlement_datee from "
                                  "vx_wages_settlement_main where yw_code = ?",
                                  {number})
                                .record;
    if (!settlement || (*settlement)["settlement_datee"].is_null()) return done();
    const auto [from, until] = days_of(*settlement);
    std::vector<std::pair<QDate, QDate>> others;
    for (const Record& other : db.query("select settlement_dates, settlement_datee from "
                                        "vx_wages_settlement_main where yw_code <> ? and settlement_datee "
                                        "is not null",
                                        {number}))
        others.push_back(days_of(other));
    const auto settled_elsewhere = [&](const Value& moment) {
        return std::ranges::any_of(others, [day = moment.date()](const auto& days) {
            return days.first <= day && day <= days.second;
        });
    };
    // A name that this settlement paid to a driver who no longer bears it. Lines of older books may lack the
    // code; their name counts only once it is gone from the register.
    const QString paid_elsewhere =
        "exists (select 1 from vx_wages_settlement_detail l where l.yw_code = ? and l.driver = r.driver and "
        "coalesce(l.code, '') <> '' and not exists (select 1 from ba_car_driver_info d where d.driver = "
        "l.driver and d.code = l.code))";
    const QString name_gone = "not exists (select 1 from ba_car_driver_info d where d.driver = r.driver)";
    const QString paid_here =
        "exists (select 1 from vx_wages_settlement_detail l where l.yw_code = ? and l.driver = r.driver)";
    struct Lost {
        QStringList trips, days_off, extra_days;
    };
    std::map<QString, Lost> lost;  // By the name that the records carry.
    QStringList names;             // In the order in which they were found.
    for (const auto& [table, list, is_trip] : {std::tuple("vx_car_Vehicle_management", &Lost::trips, true),
                                               {"vx_ysgl_driver_leave", &Lost::days_off, false},
                                               {"vx_ysgl_driver_overtime", &Lost::extra_days, false}}) {
        const QString lost_here = is_trip ? paid_here + " and (" + name_gone + " or " + paid_elsewhere + ")"
                                          : "(" + name_gone + " or " + paid_elsewhere + ")";
        const Values arguments = is_trip ? Values{from, DateTime::after(until), number, number}
                                         : Values{from, DateTime::after(until), number};
        for (const Record& record :
             db.query(QString("select yw_code, yw_date, driver from %1 r where yw_date >= ? and yw_date < ? "
                              "and coalesce(driver, '') <> '' and %2 order by yw_date, yw_code")
                          .arg(table, lost_here),
                      arguments)) {
            if (settled_elsewhere(record["yw_date"])) continue;
            const QString name = record["driver"].text();
            if (!lost.contains(name)) names << name;
            (lost[name].*list) << record["yw_code"].text();
        }
    }
    if (names.isEmpty()) return done();
    const QString name = names.front();
    const Lost& records = lost[name];
    QStringList what;
    for (const auto& [numbers, caption] : {std::pair(&records.trips, "派车单"),
                                           {&records.days_off, "请假记录"},
                                           {&records.extra_days, "加班记录"}})
        if (!numbers->isEmpty()) what << caption + QString("（") + numbers->join("、") + "）";
    const auto paid_to = db.one_row(
                               "select l.code, d.driver from vx_wages_settlement_detail l join "
                               "ba_car_driver_info d on d.code = l.code where l.yw_code = ? and l.driver = ?",
                               {number, name})
                             .record;
    // A driver deleted since is put back under his code and old name, which stay his.
    const QString paid_code =
        db.scalar("select code from vx_wages_settlement_detail where yw_code = ? and driver = ?",
                  {number, name})
            .text();
    const QString his = paid_to ? "编号 " + (*paid_to)["code"].text() + " 的驾驶员（现名“" +
                                      (*paid_to)["driver"].text() + "”）"
                        : paid_code.isEmpty() ? "这些记录的驾驶员"
                                              : "编号 " + paid_code + " 的驾驶员";
    const QString put_back = paid_to || paid_code.isEmpty()
                                 ? "把" + his + "改回“" + name + "”"
                                 : "重新登记已删除的编号 " + paid_code + "、姓名“" + name + "”的驾驶员";
    const QStringList holders =
        db.texts("select code from ba_car_driver_info where driver = ? order by code", {name});
    if (holders.isEmpty())
        return refusal("讯息", "驾驶员“" + name + "”不在驾驶员档案中，删除此结算单后其" + what.join("、") +
                                   "的工资将无法结算！\n如须删除，请先在驾驶员信息管理中" + put_back + "。");
    const QString bearer = "编号 " + holders.join("、") + " 的驾驶员";
    return refusal("讯息", "姓名“" + name + "”现在属于" + bearer + "，删除此结算单后，" + his + "的" +
                               what.join("、") + "重新结算时会算给" + bearer +
                               "！\n如须删除，请先在驾驶员信息管理中给" + bearer + "另取姓名，再" + put_back +
                               "。");
}

}  // namespace

Outcome delete_settlement(Database& db, const QString& number) {
    return db.transact([&] {
        if (const Outcome allowed = may_delete_settlement(db, number); !allowed) return allowed;
        for (const char* table :
             {"vx_wages_settlement_main", "vx_wages_settlement_detail", "vx_wages_settlement_month"})
            db.execute(QString("delete from ") + table + " where yw_code = ?", {number});
        return done();
    });
}

}  // namespace wages
