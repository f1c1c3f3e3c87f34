#include "runtime/datawindow/catalog.h"
#include "tests/support/office.h"

namespace {

class Stores : public Office {
protected:
    Stores() {
        given("ba_car_fuel_card_info", {{"fuel_card", "b"}, {"price", to_decimal("10.50")}});
        given("ba_car_fuel_card_info",
              {{"fuel_card", "A"}, {"price", to_decimal("2.25")}, {"memo", "O'Hara"}});
        given("ba_car_fuel_card_info", {});
        cards.retrieve();
    }

    Outcome write(DataStore& store) {
        return db.transact([&] {
            store.write_changes();
            return done();
        });
    }

    Values numbers() {
        Values shown;
        for (const Row& row : cards.rows()) shown.push_back(row["fuel_card"]);
        return shown;
    }

    DataStore cards{"dw_test_cards"};
};
ON_BOTH_DATABASES(Stores);

TEST_P(Stores, EveryDefinitionLoadsAndItsSelectRuns) {
    for (const QString& name : data_object_names()) {
        // The members have a table only in their own test.
        if (name.startsWith("dw_faulty") || name.startsWith("test_member")) continue;
        try {
            DataWindow control(name);
            control.retrieve(Values(control.object().arguments.size()));
            for (const Item& item : control.object().items)
                if (!item.list.isEmpty()) control.child(item.name).object().index_of(item.list_shown);
        } catch (const Error& error) {
            ADD_FAILURE() << name.toStdString() << ": " << error.what();
        }
    }
}

// A refusal over another desk's change or deletion names the row, so that the clerk finds it after the rows
// have moved: every object that writes a table says which column names its rows.
TEST(Definitions, EveryObjectThatWritesNamesItsRows) {
    for (const QString& name : data_object_names()) {
        if (name.startsWith("dw_faulty") || name.startsWith("test_member") || name.startsWith("dw_test"))
            continue;
        const DataObject& object = data_object_named(name);
        if (object.table.isEmpty() || object.read_only || object.style == Style::page ||
            object.style == Style::report)
            continue;
        const bool keyed =
            std::ranges::any_of(object.items, [](const Item& item) { return item.key && !item.identity; });
        if (!object.named_by.isEmpty()) {
            for (const QString& column : object.named_by)
                EXPECT_TRUE(object.find(column)) << name.toStdString();
        } else if (object.style == Style::grid || !keyed) {
            ADD_FAILURE() << name.toStdString() << " names its rows by nothing";
        }
    }
}

TEST(Definitions, AFaultNamesItsFileAndLine) {
    const char* faults[] = {
        R"(columns = [{ name = "a", type = "money" }])",
        R"(columns = [{ name = "a", captoin = "x" }])",
        R"(columns = [{ name = "a", compute = "1 +" }])",
        R"(show = ["nothing"])",
        R"(extends = "nothing")",
        R"(columns = ])",
    };
    int number = 0;
    for (const char* fault : faults) {
        const QString name = QString("dw_faulty_%1").arg(++number);
        const auto load = [&] {
            register_data_objects("faulty.toml", '[' + name + "]\n\n" + fault + '\n');
            data_object_named(name);
        };
        EXPECT_THAT(load, testing::ThrowsMessage<Error>(testing::StartsWith("faulty.toml:3: "))) << fault;
    }
}

TEST_P(Stores, ExpressionsAreWorkedOutForARow) {
    const std::pair<const char*, Value> cases[] = {
        {"1 + 2 * -3 - 7 / 2", "-8.5"},
        {"'共' + count(fuel_card for all) + \"行\"", "共2行"},
        {"sum(doubled for all)", "25.50"},
        {"if(PRICE > '2.2' and not isNull(memo), 'yes', 'no')", "yes"},
        {"if(有效 = 'Y' or 有效 <> 'Y', 1, 0)", 0},
        {"if(有效 = 'Y' or price < 3, 1, 0)", 1},
        {"if(memo = 'o''hara' and lower(trim(' A ')) like '[a-c]' and fuel_card not in ('b'), 1, 0)", 1},
        {"mod(getrow(), 2) + currentRow() + rgb(1, 1, 1)", 65794},
        {"string(price, '0.0') + ' ' + string(today(), 'yyyy') + page() + '/' + pageCount()", "2.3 20241/1"},
        {"if(isRowNew(), 1, price / 0)", null},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(cards.evaluate(expression, 2), expected) << expression;

    for (const QString& malformed :
         QStringList{"", "1 +", "(1", "'open", "nothing", "mod(1)", "1 2", "price not 1",
                     QString(100'000, '('), QString(100'000, '-'), QString("not ").repeated(50'000)})
        EXPECT_THROW(cards.evaluate(malformed, 1), Error) << malformed.left(20).toStdString();
    EXPECT_EQ(cards.evaluate(QString("1+").repeated(50'000) + "0", 1), 50'000);
}

TEST_P(Stores, SortAndFilterKeepTheCurrentRowAndFeedTheTotals) {
    cards.set_sort("fuel_card A");
    EXPECT_EQ(numbers(), (Values{"b", "A", null}));
    cards.sort();
    EXPECT_EQ(numbers(), (Values{null, "A", "b"}));
    EXPECT_EQ(cards.current()["fuel_card"], "b");

    cards.row(3).set("price", 99);
    cards.set_filter("price < 5");
    EXPECT_EQ(cards.total("price_total"), "101.25");
    cards.filter();
    EXPECT_EQ(cards.total("price_total"), "2.25");

    ASSERT_TRUE(write(cards));
    cards.retrieve();
    EXPECT_EQ(numbers(), Values{"A"});
    EXPECT_EQ(cards.filtered_count(), 2);
    EXPECT_EQ(rows("select price from ba_car_fuel_card_info where xh = 1"), Rows{{99}});
}

TEST_P(Stores, WriteOnlyWhatChangedAndFindRowsByTheirOldKey) {
    DataStore by_number("dw_test_cards_by_number");
    by_number.retrieve();
    db.execute("update ba_car_fuel_card_info set memo = 'other desk' where xh = 1");
    by_number.row(1).set({{"fuel_card", "renamed"}, {"PRICE", to_decimal("1.005")}});
    by_number.row(3).set("memo", "null key");
    by_number.delete_row(2);
    by_number.insert_row();
    EXPECT_EQ(by_number.modified_count(), 2);

    ASSERT_TRUE(write(by_number));
    EXPECT_FALSE(by_number.has_changes());
    EXPECT_EQ(rows("select fuel_card, price, memo from ba_car_fuel_card_info order by xh"),
              (Rows{{"renamed", "1.01", "other desk"}, {null, null, "null key"}}));

    cards.row(2).set("price", 1);
    EXPECT_EQ(write(cards).reason, "第2行已在别处被删除，请重新读取后再试");
}

TEST_P(Stores, ARollbackLeavesThemReadyToBeSavedAgain) {
    DataStore vehicles("dw_test_vehicles");
    const Row vehicle = vehicles.insert_row();
    EXPECT_EQ(vehicles.current_row(), 1);
    vehicle.set("车牌号码", "浙A1");
    fail_statement("commit");
    EXPECT_FALSE(db.transact([&] {
        vehicle.set("车牌号码", "inside");
        vehicles.write_changes();
        return done();
    }));
    EXPECT_EQ(vehicle.state(), RowState::new_modified);
    EXPECT_EQ((Values{vehicle["xh"], vehicle["车牌号码"]}), (Values{null, "浙A1"}));

    ASSERT_TRUE(write(vehicles));
    EXPECT_EQ(rows("select xh, 车牌号码, 车辆状态 from table_车辆登记表"),
              (Rows{{vehicle["xh"], "浙A1", "可用"}}));
}

// A delete, a value typed over a cell, or a read of what another desk stored, compares each cell as this desk
// read it with what is stored, on either database: a row stored again in another form of the same value is
// no change, and is deleted or overwritten; a real change, case alone included, is refused by the cell and
// what it holds now, and a read takes it in, so that the screen shows what the checks compare.
TEST_P(Stores, ADeleteOrATypedCellSeesEveryRealChangeOfAStoredValueAndNoOther) {
    struct Stored {
        const char* column;
        QString as_read, again, changed;  // As SQL writes them.
        QString told;
        Value typed;  // Over it, in a form.
    };
    // Texts about as long as a fingerprint, which a list reads in full up to 50 characters.
    const auto quoted = [](const QString& text) { return "'" + text + "'"; };
    const QString fifty(50, 'a'), longer = fifty + "b", longest = fifty + QString(10, u'长');
    // Counted by characters, not by the bytes of their UTF-8, on both databases.
    const QString fifty_chinese(50, u'程'), mixed = QString(25, u'程') + QString(26, 'x');
    const Stored cells[] = {
        {"memo", quoted(fifty), quoted(fifty + "  "), quoted(longer), "“备注”已在别处被改为 " + longer, "z"},
        {"memo", quoted(longer), quoted(longer + " "), quoted(fifty + "B"),
         "“备注”已在别处被改为 " + fifty + "B", "z"},
        {"memo", quoted(longer), quoted(longer), quoted(fifty + "ｂ"), "“备注”已在别处被改为 " + fifty + "ｂ",
         "z"},
        {"memo", quoted(longest), quoted(longest), quoted(fifty), "“备注”已在别处被改为 " + fifty, "z"},
        {"memo", quoted(longer), quoted(longer), "null", "“备注”已在别处被清空", "z"},
        {"memo", quoted(fifty_chinese), quoted(fifty_chinese + " "), quoted(fifty_chinese + "站"),
         "“备注”已在别处被改为 " + fifty_chinese + "站", "z"},
        {"memo", quoted(fifty_chinese + "站"), quoted(fifty_chinese + "站  "), quoted(fifty_chinese + "点"),
         "“备注”已在别处被改为 " + fifty_chinese + "点", "z"},
        {"memo", quoted(mixed), quoted(mixed + " "), quoted(mixed.chopped(1) + "X"),
         "“备注”已在别处被改为 " + mixed.chopped(1) + "X", "z"},
        {"memo", quoted(mixed), quoted(mixed), "''", "“备注”已在别处被清空", "z"},
        {"memo", "null", "''", "'x'", "“备注”已在别处被改为 x", "z"},
        {"memo", "''", "null", "'y'", "“备注”已在别处被改为 y", "z"},
        {"memo", "'Tom'", "'Tom '", "'TOM'", "“备注”已在别处被改为 TOM", "Jim"},
        {"memo", "'Tom'", "'Tom'", "''", "“备注”已在别处被清空", "Jim"},
        {"memo", "'杭州 西湖'", "'杭州 西湖  '", "'杭州  西湖'", "“备注”已在别处被改为 杭州  西湖", "z"},
        {"totalmoney", "206.9", "206.90", "206.91", "“包车总金额”已在别处被改为 206.91", 300},
        {"totalmoney", "0", "0.00", "null", "“包车总金额”已在别处被清空", 300},
        {"days", "2", "2.0", "3", "“天数”已在别处被改为 3", 5},
        {"yw_date", "'2026-03-05 08:30:00'", "'2026-03-05 08:30:00.000'", "'2026-03-05 08:31:00'",
         "“单据日期”已在别处被改为 2026-03-05 08:31:00", QDate(2026, 4, 1)},
        {"yw_date", "'2026-03-05'", "'2026-03-05 00:00:00'", "'2026-03-06'",
         "“单据日期”已在别处被改为 2026-03-06", QDate(2026, 4, 1)},
        {"plan_tonnum", "12.3456", "12.3456", "13", "“计划吨位”已在别处被改为 13.00", 14},
    };
    DataStore orders("dw_test_order_cells"), form("dw_test_order_form");
    // A list that shows no 备注 holds only its fingerprint, and sees the same changes.
    DataStore listed("dw_test_order_listed");
    ASSERT_TRUE(listed.object().items[listed.object().index_of("memo")].digested);
    const auto as_read = [&] { return db.check([&] { return orders.may_delete_as_read(orders.row(1)); }); };
    const auto as_listed = [&] { return db.check([&] { return listed.may_delete_as_read(listed.row(1)); }); };
    for (const Stored& cell : cells) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(cell.column, cell.as_read, cell.again).toStdString());
        const auto stored_as = [&](const QString& value) {
            db.execute(QString("update vx_car_sendplan_main set %1 = %2").arg(cell.column, value));
        };
        db.execute("delete from vx_car_sendplan_main");
        db.execute(QString("insert into vx_car_sendplan_main (yw_code, %1) values ('T1', %2)")
                       .arg(cell.column, cell.as_read));
        orders.retrieve();
        listed.retrieve();
        EXPECT_TRUE(as_read());
        EXPECT_TRUE(as_listed());
        stored_as(cell.again);
        EXPECT_TRUE(as_read());
        EXPECT_TRUE(as_listed());
        stored_as(cell.changed);
        EXPECT_EQ(as_read().refusal.text, "要删除的单据编号为 T1 的记录中" + cell.told + "，请核对后再删除");
        EXPECT_EQ(as_listed().refusal.text, as_read().refusal.text);

        // Read as it was, stored meanwhile as `stored`, then typed over.
        const auto typed_over = [&](const QString& stored) {
            stored_as(cell.as_read);
            form.retrieve();
            stored_as(stored);
            form.row(1).set(cell.column, cell.typed);
            return write(form);
        };
        EXPECT_TRUE(typed_over(cell.again));
        EXPECT_EQ(typed_over(cell.changed).reason, cell.told + "，请重新读取后再试");

        // Read as it was, stored meanwhile as `stored`: whether it is still as stored, and whether a read
        // again takes in a change.
        const auto read_again = [&](const QString& stored) {
            stored_as(cell.as_read);
            form.retrieve();
            stored_as(stored);
            const bool as_stored = form.equals_stored({});
            return std::pair(as_stored, form.reread({}));
        };
        EXPECT_EQ(read_again(cell.again), std::pair(true, false));
        EXPECT_EQ(read_again(cell.changed), std::pair(false, true));
        orders.retrieve();
        EXPECT_EQ(form.row(1)[cell.column].text(), orders.row(1)[cell.column].text());
    }
}

// A list reads the lines of the documents that it shows, few or many, and a delete compares them: a line that
// another desk changed meanwhile, in a long text too, added, deleted or renumbered with its document, is
// refused by its line; the others are as read.
TEST_P(Stores, TheLinesOfFewOrOfManyListedDocumentsSeeEveryChangeOfAnotherDesk) {
    const QString long_memo(60, u'程');
    const struct {
        QString sql;
        QString told;
    } changes[] = {
        {"update vx_car_dispatch_detail set memo = memo || '站' where yw_code = 'T0002'",
         "第1行（水泥）的“明细备注”已在别处被改为 " + long_memo + "站"},
        {"update vx_car_dispatch_detail set price = 2 where yw_code = 'T0002'",
         "第1行（水泥）的“运费单价”已在别处被改为 2.0000"},
        {"insert into vx_car_dispatch_detail (yw_code, goodsname) values ('T0002', '矿粉')",
         "第2行（矿粉）已在别处被添加"},
        {"delete from vx_car_dispatch_detail where yw_code = 'T0002'", "第1行（水泥）已在别处被删除"},
        {"update vx_car_dispatch_detail set yw_code = 'T9999' where yw_code = 'T0002'",
         "第1行（水泥）已在别处被删除"},
    };
    for (const int documents : {3, 501}) {
        SCOPED_TRACE(documents);
        db.execute("delete from vx_car_sendplan_main");
        db.execute("delete from vx_car_dispatch_detail");
        ASSERT_TRUE(db.transact([&] {
            for (int number = 1; number <= documents; ++number) {
                const QString code = QString("T%1").arg(number, 4, 10, QChar('0'));
                db.insert("vx_car_sendplan_main", {{"yw_code", code}});
                db.insert("vx_car_dispatch_detail",
                          {{"yw_code", code}, {"goodsname", "水泥"}, {"memo", long_memo}, {"price", 1}});
            }
            return done();
        }));
        DataStore listed("dw_test_order_listed"), lines("dw_test_freight_lines");
        const auto as_read = [&] {
            return db.check([&] { return lines.may_delete_owned_as_read("T0002", "yw_code", "要删除的"); });
        };
        for (const auto& [sql, told] : changes) {
            SCOPED_TRACE(sql.toStdString());
            db.execute("delete from vx_car_dispatch_detail where yw_code in ('T0002', 'T9999')");
            db.insert("vx_car_dispatch_detail",
                      {{"yw_code", "T0002"}, {"goodsname", "水泥"}, {"memo", long_memo}, {"price", 1}});
            ASSERT_EQ(listed.retrieve(), documents);
            ASSERT_EQ(lines.retrieve_owned_by(listed, "yw_code", "yw_code"), documents);
            EXPECT_TRUE(as_read());
            db.execute(sql);
            EXPECT_EQ(as_read().refusal.text, "要删除的" + told + "，请核对后再删除");
            EXPECT_TRUE(
                db.check([&] { return lines.may_delete_owned_as_read("T0003", "yw_code", "要删除的"); }));
        }
    }
}

// A list reads beside it the lines of exactly the documents that it lists, however many they are and whatever
// their numbers hold: each number is bound whole, never split at a comma, cut at a quote or read as null.
TEST_P(Stores, AListReadsTheLinesOfExactlyItsDocuments) {
    const QStringList odd{"A,B", "O'Hara", R"(C:\D)", "{E}", "F G", "NULL", R"("H")", R"(I\")", "李军"};
    // What a number mangled would find instead.
    const QStringList others{"A", "B", "OHara", R"(C:\\D)", "E", "F", "H", R"(I")", "null2"};
    DataStore orders("dw_test_order_cells"), trips("dw_car_dispatch_undone_trips");
    for (const int plain : {0, 600}) {
        SCOPED_TRACE(plain);
        for (const char* table : {"vx_car_sendplan_main", "vx_car_Vehicle_management"})
            db.execute(QString("delete from ") + table);
        QStringList listed = odd;
        for (int i = 1; i <= plain; ++i) listed << "P" + QString::number(i);
        QStringList expected;
        ASSERT_TRUE(db.transact([&] {
            for (const QString& number : listed) given("vx_car_sendplan_main", {{"yw_code", number}});
            for (const QString& number : listed + others)
                for (const char* trip : {"/1", "/2"}) {
                    given("vx_car_Vehicle_management", {{"yw_code", number + trip}, {"plan_code", number}});
                    if (listed.contains(number)) expected << number;
                }
            return done();
        }));
        orders.retrieve();
        ASSERT_EQ(trips.retrieve_owned_by(orders, "yw_code", "plan_code"), expected.size());
        QStringList read;
        for (const Row& trip : trips.rows()) read << trip["plan_code"].text();
        read.sort();
        expected.sort();
        EXPECT_EQ(read, expected);
    }
}

TEST_P(Stores, RowsCanBeSharedOrCopied) {
    DataStore shared("dw_test_card_form"), copy("dw_test_cards"), unlike("dw_test_vehicles");
    shared.share_rows_of(cards);
    cards.copy_rows_to(copy);
    shared.row(1).set("price", 7);
    EXPECT_EQ((Values{cards.row(1)["price"], copy.row(1)["price"]}), (Values{7, "10.50"}));
    EXPECT_THROW(unlike.share_rows_of(cards), Error);
}

}  // namespace
