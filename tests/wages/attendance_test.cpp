/*
 * Works the leave and overtime registers through their windows and checks both what the clerk is
 * told and what is stored. The two registers differ in names, captions and rates, which the
 * `kinds` table holds, so most tests run the same steps over both rows of it, within one database.
 * Steps done "at another desk" are plain SQL between two clicks. Since said() empties the list of
 * texts, each check covers the boxes since the one before.
 */
#include "tests/support/office.h"

namespace {

struct Kind {
    const char *list, *form, *table, *amount, *item, *item_caption;
    const char* twelve_days;
};

// The last value is 12 days at the rate that the fixture gives 王五: 12 × 80.50 = 966.00 for leave,
// 12 × 120.33 = 1443.96 for overtime.
const Kind kinds[] = {
    {"w_car_leave_list", "w_car_leave_register_add", "vx_ysgl_driver_leave", "debitprice", "事假", "请假项目",
     "966.00"},
    {"w_car_overtime_list", "w_car_overtime_register_add", "vx_ysgl_driver_overtime", "overtimeprice", "加班",
     "加班项目", "1443.96"},
};

class LeaveAndOvertime : public Office {
protected:
    // The three drivers stand for three cases: 王五 has both rates, 李军 has a row of wage items with
    // no rates in it, and 新人 has no such row.
    LeaveAndOvertime() {
        for (const char* name : {"王五", "李军", "新人"}) given("ba_car_driver_info", {{"driver", name}});
        given("table_工资项目设置表",
              {{"driver", "王五"}, {"缺勤工资", to_decimal("80.50")}, {"加班补贴", to_decimal("120.33")}});
        given("table_工资项目设置表", {{"driver", "李军"}});
    }

    // Leaves days and amount empty, and the item too unless one is given. `moment` must be a date
    // that can be parsed, as the result is used unchecked.
    void given_record(const Kind& kind, const char* number, const char* moment, const char* driver,
                      const Value& item = {}) {
        given(kind.table, {{"yw_code", number},
                           {"yw_date", *DateTime::parse(moment)},
                           {"driver", driver},
                           {"item_no", item}});
    }

    Screen open_new(const Kind& kind) { return open(kind.form, s_open{.s_event = "ADD"}); }
};
ON_BOTH_DATABASES(LeaveAndOvertime);

TEST_P(LeaveAndOvertime, AClerkEntersARecordAndCorrectsItFromTheList) {
    for (const Kind& kind : kinds) {
        // Makes 000042 the next number. Its empty days keep it out of the query at the end.
        given_record(kind, "000041", "2024-02-01", "李军");
        const Screen list = open(kind.list);
        // Matches none of the drivers, yet the record added below has to appear in the list.
        list.fill("司机", "别人");
        // Queued before the click, because the form is opened and worked while the click is still
        // being delivered. The first save, with no driver, is refused and leaves the form open.
        on_dialog(kind.form, [&](Screen form) {
            form.click("保存");
            form.type("driver", "王五");
            form.type("item_no", kind.item);
            form.cells().key_in(1, "days", "12");
            EXPECT_EQ(form.value(kind.amount), kind.twelve_days);
            form.click("保存");
        });
        list.click("新增");
        EXPECT_EQ(said(), "司机'' 字段不能为空! | 存盘成功!");
        EXPECT_EQ(list.cells().column(kind.amount), Values{kind.twelve_days});

        // 李军 has no rate, so the amount typed by hand stays and the clerk is told so. Closing then
        // asks about the changes, and the yes saves them.
        on_dialog(kind.form, [&](Screen form) {
            form.type(kind.amount, "99.95");
            form.type("driver", "李军");
            will_answer(Answer::yes);
            form.click("关闭");
        });
        list.click("修改");
        // Comparing with a QString compares the text; two `const char*` would compare addresses.
        EXPECT_EQ(said(), QString(kind.amount == QString("debitprice") ? "扣款金额" : "加班金额") +
                              "仍是 99.95，没有按 李军 的日工资重算：要重算，请重新输入天数 | "
                              "保存所做的改变吗? | 存盘成功!");
        EXPECT_EQ(
            rows(QString("select yw_code, yw_date, driver, item_no, days, %1, human from %2 where days > 0")
                     .arg(kind.amount, kind.table)),
            (Rows{{"000042", "2024-03-05 14:07:09", "李军", kind.item, 12, "99.95", "clerk"}}));
    }
}

TEST_P(LeaveAndOvertime, WithoutWageItemsTheAmountIsZeroAndWithoutARateEmpty) {
    const Screen form = open_new(kinds[0]);
    // One form takes both drivers in turn: no wage items at all count as a rate of zero, while
    // items without a rate leave the amount empty, even though a 0 stood there before.
    for (const auto& [driver, amount] : {std::pair<const char*, Value>("新人", 0), {"李军", null}}) {
        form.type("driver", driver);
        form.type("days", "3");
        EXPECT_EQ(form.value("debitprice"), amount) << driver;
    }
}

// The amount is so many days at the rate of the driver that the record names: it follows whichever of the two
// is typed, and one that the clerk typed over by hand, now or when it was stored, stays while another driver
// is chosen, until he types the days again.
TEST_P(LeaveAndOvertime, TheAmountFollowsTheDriverAndTheDaysUnlessTypedByHand) {
    // Rates unlike those of 王五 show whose was used: 2 days make 100.00 and 120.50 here, but 161.00
    // and 240.66 for him.
    given("ba_car_driver_info", {{"driver", "赵六"}});
    given("table_工资项目设置表", {{"driver", "赵六"}, {"缺勤工资", 50}, {"加班补贴", to_decimal("60.25")}});
    // `reopened` is null for a new record, "0.00" for one stored with an amount typed by hand, and
    // other text for one stored at his rate. `kept` is null where no notice is expected, and ""
    // where the notice says that the amount stays empty.
    struct Case {
        const char* what;
        const char* reopened;  // A record of 王五 for 2 days, stored at his rate or by hand, opened again.
        std::vector<std::pair<QString, QString>> typed;
        Value leave, overtime;
        // An amount that stays for the driver chosen last, told to the clerk; empty where he emptied it.
        const char* kept = nullptr;
    };
    // Stands in the cases for the amount column, whose real name differs between the kinds; it is
    // swapped in as the text is typed.
    const QString amount = "amount";
    // In the last case the days typed again end the hold of the 99.95, so the new driver's rate
    // applies: 3 × 50 = 150.00 and 3 × 60.25 = 180.75.
    const Case cases[] = {
        {"the days before the driver", nullptr, {{"days", "2"}, {"driver", "王五"}}, "161.00", "240.66"},
        {"another driver",
         nullptr,
         {{"driver", "王五"}, {"days", "2"}, {"driver", "赵六"}},
         "100.00",
         "120.50"},
        {"one without wage items", nullptr, {{"driver", "王五"}, {"days", "2"}, {"driver", "新人"}}, 0, 0},
        {"a stored record", "at his rate", {{"driver", "赵六"}}, "100.00", "120.50"},
        {"a stored record typed by hand", "0.00", {{"driver", "赵六"}}, 0, 0, "0.00"},
        {"typed by hand",
         nullptr,
         {{"driver", "王五"}, {"days", "2"}, {amount, "99.95"}, {"driver", "赵六"}},
         "99.95",
         "99.95",
         "99.95"},
        {"emptied by hand",
         nullptr,
         {{"driver", "王五"}, {"days", "2"}, {amount, ""}, {"driver", "赵六"}},
         {},
         {},
         ""},
        {"the days typed again",
         nullptr,
         {{"driver", "王五"}, {"days", "2"}, {amount, "99.95"}, {"days", "3"}, {"driver", "赵六"}},
         "150.00",
         "180.75"},
    };
    for (const Kind& kind : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(kind.form, c.what).toStdString());
            // The stored rows are compared as a whole below, so the record of the case before has
            // to go.
            db.execute(QString("delete from ") + kind.table);
            if (c.reopened)
                given(kind.table, {{"yw_code", "000001"},
                                   {"yw_date", *DateTime::parse("2024-03-04")},
                                   {"driver", "王五"},
                                   {"days", 2},
                                   {kind.amount, QString(c.reopened) == "0.00"          ? "0.00"
                                                 : kind.amount == QString("debitprice") ? "161.00"
                                                                                        : "240.66"}});
            const Screen form =
                c.reopened ? open(kind.form, s_open{.s_event = open_mode::modify, .ywcode = "000001"})
                           : open_new(kind);
            for (const auto& [column, text] : c.typed)
                form.type(column == amount ? kind.amount : column, text);
            const Value expected = kind.amount == QString("debitprice") ? c.leave : c.overtime;
            EXPECT_EQ(form.value(kind.amount), expected);
            form.click("保存");
            const QString field = kind.amount == QString("debitprice") ? "扣款金额" : "加班金额";
            const QString stays = c.kept && *c.kept ? QString("仍是 ") + c.kept : "仍是空的";
            // The notice comes when the driver is chosen, and so before the text of the save.
            EXPECT_EQ(said(),
                      (c.kept ? field + stays + "，没有按 赵六 的日工资重算：要重算，请重新输入天数 | "
                              : QString()) +
                          "存盘成功!");
            // Each case ends by typing a driver, so the last text typed is the name that must be
            // stored.
            EXPECT_EQ(rows(QString("select driver, %1 from %2").arg(kind.amount, kind.table)),
                      (Rows{{c.typed.back().second, expected}}));
        }
}

TEST_P(LeaveAndOvertime, TwoFormsNeverStoreOneNumberEvenPastSixDigits) {
    given_record(kinds[0], "999999", "2024-02-01", "李军");
    // Both forms are open before the first one saves, so the second has to get its number past one
    // taken meanwhile. Going from 999999 to 1000000 needs numbers compared as numbers: as text,
    // "999999" is the greater and would be followed by 1000000 twice.
    for (const Screen& form : {open_new(kinds[0]), open_new(kinds[0])}) {
        form.type("driver", "王五");
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
    }
    // Ordered by xh, since by text "1000000" would come before "999999".
    EXPECT_EQ(db.texts("select yw_code from vx_ysgl_driver_leave order by xh"),
              (QStringList{"999999", "1000000", "1000001"}));
}

// The wages would never find a record under the name that he had when the form was opened.
TEST_P(LeaveAndOvertime, ARecordNamesADriverOfTheRegisterWhenItIsSaved) {
    for (const Kind& kind : kinds) {
        const Screen form = open_new(kind);
        form.type("driver", "王五");
        form.cells().key_in(1, "days", "2");
        // The form still holds the old name, so its first save is refused. It goes through once
        // the new name is typed.
        db.execute("update ba_car_driver_info set driver = '王武' where driver = '王五'");
        form.click("保存");
        form.type("driver", "王武");
        form.click("保存");
        // Renamed once it was paid, a record keeps its name through a correction.
        db.execute("update ba_car_driver_info set driver = '王五' where driver = '王武'");
        // 王武 is no longer in the register now, but the stored record already bears that name, so
        // changing its days alone is accepted. The renaming back also gives the second kind its 王五
        // again.
        form.type("days", "3");
        form.click("保存");
        EXPECT_EQ(said(), "驾驶员“王五”不在驾驶员档案中，请从列表中选择！ | 存盘成功! | 存盘成功!");
        EXPECT_EQ(rows(QString("select driver, days from ") + kind.table), (Rows{{"王武", 3}}));
    }
}

// A settlement counts its days' records when it is made: one entered, changed or deleted on those days
// afterwards would never be paid or deducted, or would leave the settlement wrong.
TEST_P(LeaveAndOvertime, ASettledDayKeepsItsRecordsUntilItsSettlementIsDeleted) {
    for (const Kind& kind : kinds) {
        // The clock stands at 2024-03-05, so a new record falls on the last settled day, and the
        // stored one of 2 March lies within the range.
        given("vx_wages_settlement_main", {{"yw_code", "GZ1"},
                                           {"settlement_dates", *DateTime::parse("2024-03-01")},
                                           {"settlement_datee", *DateTime::parse("2024-03-05")}});
        given_record(kind, "000001", "2024-03-02", "王五");

        const Screen added = open_new(kind);
        added.type("driver", "王五");
        added.click("保存");
        const Screen paid = open(kind.form, s_open{.s_event = open_mode::modify, .ywcode = "000001"});
        paid.cells().key_in(1, "days", "2");
        paid.click("保存");
        const Screen list = open(kind.list);
        // Reaches back to the record of 2 March, so that there is a row to delete.
        list.fill("日期从", "2024-03-01");
        list.press(Qt::Key_Return);
        will_answer(Answer::yes);
        list.click("删除");
        const QString refused =
            QString("2024-03-01 至 2024-03-05 的工资已由结算单 GZ1 结算，不能再登记、修改或删除其间的") +
            (QString(kind.table).endsWith("leave") ? "请假" : "加班") + "记录！";
        // Adding, changing and deleting are refused once each. The filter drops the question that
        // comes before the delete.
        EXPECT_EQ(said().split(" | ").filter(refused).size(), 3) << said().toStdString();
        EXPECT_EQ(rows(QString("select yw_code, days from ") + kind.table), (Rows{{"000001", null}}));

        // With the settlement gone, the two forms left open save what was typed into them earlier,
        // without typing it again.
        db.execute("delete from vx_wages_settlement_main");
        added.click("保存");
        paid.click("保存");
        EXPECT_EQ(said(), "存盘成功! | 存盘成功!");
        EXPECT_EQ(rows(QString("select yw_date, days from ") + kind.table + " order by yw_code"),
                  (Rows{{"2024-03-02 00:00:00", 2}, {"2024-03-05 14:07:09", null}}));
    }
}

TEST_P(LeaveAndOvertime, TheListSearchesAndDeletesOnlyTheRecordThatItShows) {
    for (const Kind& kind : kinds) {
        // The first and the last minute of 5 March belong to the day searched, and midnight of the
        // 6th does not.
        given_record(kind, "000001", "2024-03-05 00:00", "王五", kind.item);
        given_record(kind, "000002", "2024-03-06 00:00", "王五", kind.item);
        given_record(kind, "000003", "2024-03-05 23:59", "李军");
        const Screen list = open(kind.list);
        // A blank stands for no condition, and part of a name is enough: 军 finds 李军.
        const auto found_by = [&](const char* driver, const char* item) {
            list.fill("司机", driver);
            list.fill(kind.item_caption, item);
            list.press(Qt::Key_Return);
            return list.cells().column("yw_code");
        };
        EXPECT_EQ(found_by(" ", " "), (Values{"000001", "000003"}));
        EXPECT_EQ(found_by(" ", kind.item), Values{"000001"});
        EXPECT_EQ(found_by("军", " "), Values{"000003"});

        // Another desk deletes it, and its number goes to the next record.
        db.execute(QString("delete from %1 where yw_code = '000003'").arg(kind.table));
        // The list still shows 李军 under 000003, while the books now hold 新人 under it. Deleting by
        // number alone would take away a record that the clerk never saw.
        given_record(kind, "000003", "2024-03-05 23:59", "新人");
        standing_answer = Answer::yes;
        list.click("删除");
        // Refused before the question: the clerk is not asked about a record that is gone.
        EXPECT_EQ(said(), "要删除的单据编号为 000003 的记录已在别处被删除");
        EXPECT_EQ(list.cells().column("driver"), (Values{"王五", "新人"}));

        // Fails the first delete only, so the same click works the second time. 新人 being left
        // shows that the row of 王五 was the one deleted.
        fail_statement("delete");
        list.click("删除");
        EXPECT_EQ(said(), "是否确定删除指定记录? | 数据删除失败");
        list.click("删除");
        EXPECT_EQ(said(), "是否确定删除指定记录?");
        EXPECT_EQ(list.cells().column("driver"), Values{"新人"});
    }
}

}  // namespace
