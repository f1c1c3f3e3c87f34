#include "plan/returns/audit_rules.h"
#include "runtime/database/migrations.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

// Books kept by the first release: its five steps of the schema, and its sample as it was shipped.
class OldBooks : public Office {
protected:
    OldBooks() {
        std::vector<Migration> released = read_migrations(":/schema/migrations");
        std::erase_if(released, [](const Migration& step) { return step.number > 5; });
        migrate(old, released);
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

}  // namespace
