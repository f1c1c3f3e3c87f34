#include "plan/returns/audit_rules.h"
#include "runtime/database/migrations.h"
#include "schema/schema.h"
#include "tests/support/books.h"
#include "tests/support/office.h"

namespace {

// The steps of the schema up to the last that a release had.
void migrate_as_released(Database& db, int last_step) {
    std::vector<Migration> released = read_migrations(":/schema/migrations");
    std::erase_if(released, [&](const Migration& step) { return step.number > last_step; });
    migrate(db, released);
}

// Books kept by the first release: its five steps of the schema, and its sample as it was shipped.
class OldBooks : public Office {
protected:
    OldBooks() {
        migrate_as_released(old, 5);
        add_sample_data(old, ":/tests/books/old_books");
        for (const QString& table : tables()) columns_[table] = columns_of(table);
    }

    // Every row of every table that the old books had, in the columns that they had.
    std::string kept() {
        std::ostringstream all;
        for (const auto& [table, columns] : columns_)
            for (const Record& row :
                 old.query("select " + columns.join(", ") + " from " + table + " order by 1")) {
                all << table.toStdString();
                for (const Value& value : row.values()) all << ' ' << value;
                all << '\n';
            }
        return all.str();
    }

    bool on_postgres() { return old.description().startsWith("PostgreSQL"); }

    QStringList tables() {
        return old.texts(on_postgres()
                             ? "select table_name from information_schema.tables where table_schema = "
                               "'public' and table_name <> 'schema_migration'"
                             : "select name from sqlite_schema where type = 'table' and name not like "
                               "'sqlite%' and name <> 'schema_migration'");
    }

    QStringList columns_of(const QString& table) {
        return old.texts(on_postgres()
                             ? "select column_name from information_schema.columns where table_schema = "
                               "'public' and table_name = ? order by ordinal_position"
                             : "select name from pragma_table_info(?) order by cid",
                         {table});
    }

    ScratchDatabase old_scratch{GetParam(), ScratchDatabase::nothing};
    Database old{old_scratch.location()};
    std::map<QString, QStringList> columns_;
};
ON_BOTH_DATABASES(OldBooks);

TEST_P(OldBooks, OpenUnderTodaysProgramWithEveryRowAndAmount) {
    const std::string before = kept();
    ASSERT_GT(before.size(), 10000u);
    bring_up_to_date(old);
    EXPECT_EQ(kept(), before);

    // Its audited trip was charged to the cards before charges were recorded, and its reversal still gives
    // back just what it took.
    const auto cards = [&] {
        return Rows{
            old.query("select price from ba_car_fuel_card_info where fuel_card = 'YK8801'")[0].values(),
            old.query("select dq_price from vx_car_roadcard where code = 'LK3301'")[0].values()};
    };
    const Rows charged = cards();
    ASSERT_TRUE(plan::reverse_report_audit(
        old, old.scalar("select yw_code from vx_car_Vehicle_management where checkstates = 'Y'").text()));
    EXPECT_EQ(cards(), (Rows{{charged[0][0] + Value(370)}, {charged[1][0] + Value(385)}}));
}

// Books kept by the release before this one, whose wage settlements recorded what they paid of each month's
// items. A driver's changed code followed to those parts alone, and his lines kept the code that he had.
class LastReleasesBooks : public Office {
protected:
    LastReleasesBooks() { migrate_as_released(old, 23); }

    ScratchDatabase old_scratch{GetParam(), ScratchDatabase::nothing};
    Database old{old_scratch.location()};
};
ON_BOTH_DATABASES(LastReleasesBooks);

// 赵刚 was 000001 when the first half of March was settled, and 000005 since. Once the line says so, he may
// take back his own name, and the code that nothing was paid under is free again.
TEST_P(LastReleasesBooks, ALineTakesTheCodeThatItsDriverWasGivenSince) {
    old.insert("ba_car_unit_info", {{"车属单位", "一队"}});
    for (const auto& [code, driver] : {std::pair("000005", "赵刚"), {"000002", "李军"}}) {
        old.insert("ba_car_driver_info",
                   {{"code", code}, {"driver", driver}, {"driver_car", "A1"}, {"department", "一队"}});
        old.insert("table_工资项目设置表", {{"code", code}, {"driver", driver}, {"基本工资", 3000}});
    }
    old.insert("vx_wages_settlement_main", {{"yw_code", "GZ1"},
                                            {"yw_date", *DateTime::parse("2024-03-15 17:00:00")},
                                            {"settlement_dates", *DateTime::parse("2024-03-01")},
                                            {"settlement_datee", *DateTime::parse("2024-03-15")},
                                            {"totalmoney", "2903.22"}});
    for (const auto& [line_code, part_code, driver] :
         {std::tuple("000001", "000005", "赵刚"), {"000002", "000002", "李军"}}) {
        old.insert("vx_wages_settlement_detail", {{"yw_code", "GZ1"},
                                                  {"code", line_code},
                                                  {"driver", driver},
                                                  {"基本工资", "1451.61"},
                                                  {"实发工资", "1451.61"}});
        old.insert("vx_wages_settlement_month", {{"yw_code", "GZ1"},
                                                 {"code", part_code},
                                                 {"driver", driver},
                                                 {"month", *DateTime::parse("2024-03-01")},
                                                 {"item", "基本工资"},
                                                 {"days", 15},
                                                 {"month_amount", 3000},
                                                 {"paid", "1451.61"}});
    }
    bring_up_to_date(old);
    EXPECT_EQ(broken_statements(old), QStringList{});

    set_sqlca(&old);
    for (const char* driver : {"赵刚一", "赵刚"}) {
        const Screen form = open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = "000005"});
        form.type("driver", driver);
        form.click("保存");
    }
    const Screen newcomer = open("w_main_ba_user_info", s_open{.s_event = "ADD"});
    for (const auto& [column, text] :
         {std::pair("code", "000001"), {"driver", "赵六"}, {"driver_car", "A1"}, {"department", "一队"}})
        newcomer.type(column, text);
    newcomer.click("保存");
    EXPECT_EQ(said(), "保存成功! | 保存成功! | 保存成功!");
    EXPECT_EQ(old.query("select code, driver from ba_car_driver_info order by xh").size(), 3u);
    EXPECT_EQ(broken_statements(old), QStringList{});
}

// A note without discounts kept on its lines what would remain after it; the others, and now every note, the
// bill's open amount as it stood, beside what had been paid and discounted by then.
TEST_P(LastReleasesBooks, ALineThatKeptWhatRemainedKeepsItsBillsOpenAmount) {
    const QStringList receivable{"yw_code",      "po_no",    "应收金额", "已收金额",
                                 "已优惠总金额", "未收金额", "本次金额"};
    const QStringList parts{"yw_code",      "po_no",    "应付金额", "已结金额",
                            "已优惠总金额", "未付金额", "付款金额"};
    const auto given_line = [&](const char* table, const QStringList& columns, const Values& values) {
        Fields line;
        for (int i = 0; i < columns.size(); ++i) line.push_back({columns[i], values[i]});
        old.insert(table, line);
    };
    old.insert("vx_finance_receivable_main",
               {{"yw_code", "CW1"}, {"company", "东方"}, {"settlementdate", *DateTime::parse("2024-03-01")}});
    // What remained; as the bill stood, also from before discounts were shown as 0; nothing paid.
    for (const Values& line :
         {Values{"CW1", "B1", 15800, 0, null, 10730, 5070}, Values{"CW1", "B2", 1000, 300, 50, 650, 100},
          Values{"CW1", "B3", 500, 100, null, 400, 200}, Values{"CW1", "B4", 70, 0, null, 70, 0}})
        given_line("vx_finance_receivable_detail", receivable, line);
    given_line("vx_partssale_payable_detail", parts, {"PJ1", "B5", 100, 0, 0, 40, 60});
    // The notes with discounts, numbered by their ledger and the moment, always kept the bill as it stood,
    // even one that did not add up, as an opening balance entered with its paid part but its whole amount
    // still open.
    given_line("vx_finance_receivable_detail", receivable,
               {"YS010930150000", "B6", 1000, 300, null, 1000, 200});
    given_line("vx_partssale_payable_detail", parts, {"PJ010930150000", "B7", 100, 20, 0, 100, 60});
    bring_up_to_date(old);

    set_sqlca(&old);
    const Screen note = open("w_finance_receivable_main2", s_open{.s_event = "SHOW", .ywcode = "CW1"});
    EXPECT_EQ(note.cells("dw_finance_receivable_detail").column("未收金额"), (Values{15800, 650, 400, 70}));
    for (const auto& [table, column, bill, open] :
         {std::tuple("vx_partssale_payable_detail", "未付金额", "B5", 100),
          {"vx_partssale_payable_detail", "未付金额", "B7", 100},
          {"vx_finance_receivable_detail", "未收金额", "B6", 1000}})
        EXPECT_EQ(old.scalar(QString("select %1 from %2 where po_no = ?").arg(column, table), {bill}), open)
            << bill;
    EXPECT_EQ(broken_statements(old), QStringList{});
}

// The freight payable note in the shape of a fee document wrote over its lines, at its audit, what the audit
// left of each bill. Now that every note shows its lines as stored, such a line takes back the bill as the
// note found it, wherever its figures tell it apart.
TEST_P(LastReleasesBooks, AToolbarNotesLineThatKeptWhatItsAuditLeftKeepsTheBillAsFound) {
    const QStringList columns{"yw_code",      "po_no",    "应付金额", "已结金额",
                              "已优惠总金额", "未付金额", "付款金额", "本次优惠金额"};
    for (const char* note : {"GYF1", "GYF2"})
        old.insert("vx_finance_payable_main", {{"yw_code", note},
                                               {"company", "东方"},
                                               {"settlementdate", *DateTime::parse("2024-03-01")},
                                               {"checkstates", "Y"}});
    // Paid in full after 600 paid before; with a discount; a part of a bill that still stands as the audit
    // left it; and audited in the other freight window, which kept the bill as found.
    for (const auto& [bill, paid, open] : {std::tuple("B3", 400, 600), {"B4", 300, 700}})
        old.insert("vx_ysgl_payable_main", {{"yw_code", bill},
                                            {"company", "东方"},
                                            {"应付金额", 1000},
                                            {"已付金额", paid},
                                            {"未付金额", open}});
    for (const Values& line :
         {Values{"GYF1", "B1", 1000, 1000, 0, 0, 400, 0}, Values{"GYF1", "B2", 500, 300, 20, 180, 300, 20},
          Values{"GYF1", "B4", 1000, 300, 0, 700, 300, 0}, Values{"GYF2", "B3", 1000, 0, 0, 1000, 400, 0}}) {
        Fields fields;
        for (int i = 0; i < columns.size(); ++i) fields.push_back({columns[i], line[i]});
        old.insert("vx_finance_payable_detail", fields);
    }
    bring_up_to_date(old);
    Rows lines;
    for (const Record& line : old.query("select po_no, 已结金额, 已优惠总金额, 未付金额, 付款金额 from "
                                        "vx_finance_payable_detail order by po_no"))
        lines.push_back(line.values());
    EXPECT_EQ(lines, (Rows{{"B1", 600, 0, 400, 400},
                           {"B2", 0, 0, 500, 300},
                           {"B3", 0, 0, 1000, 400},
                           {"B4", 0, 0, 1000, 300}}));

    set_sqlca(&old);
    const Screen note = open("w_finance_payable_main2", s_open{.s_event = "SHOW", .ywcode = "GYF1"});
    EXPECT_EQ(note.cells("dw_finance_payable_detail").column("未付金额"), (Values{400, 500, 1000}));
    EXPECT_EQ(broken_statements(old), QStringList{});
}

}  // namespace
