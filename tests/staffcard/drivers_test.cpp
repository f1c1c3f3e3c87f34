/*
 * Plays a clerk at the driver form and the driver list, then compares the messages shown and the
 * rows left in the database. A test stores its rows with the given calls, opens one or more
 * screens, types and clicks, and reads said(), which returns what was said since it was last read.
 * Dialog handlers and answers to questions must be set before the click that needs them. Several
 * tests open two forms before either saves, so that the second works on what it read earlier.
 */
#include "staffcard/drivers/driver_rules.h"
#include "staffcard/templates/person_form.h"
#include "tests/staffcard/staff_office.h"

namespace {

class Drivers : public StaffOffice {
protected:
    // The two fields that a new form from open_driver still lacks, as it opens with a code and a
    // licence class. 一队 is one of the units that StaffOffice stores.
    static void fill_in(const Screen& form, const QString& name) {
        form.type("driver", name);
        form.type("department", "一队");
    }

    // Ordered by xh and not by code, so a row keeps its place when its driver is renumbered:
    // 000001 turned into 000009 still comes before 000002.
    Rows wage_items() {
        return rows("select code, driver, 提成, 其他 from table_工资项目设置表 order by xh");
    }
};
ON_BOTH_DATABASES(Drivers);

TEST_P(Drivers, AClerkRegistersTwoDriversUnderTheSelectedLicenceClass) {
    given_driver("000123", "老张", "B1");
    auto list = open("w_main_ba_user");
    choose_branch(list, "B1");
    on_dialog("w_main_ba_user_info", [&](Screen form) {
        form.click("保存");
        form.click("新增");
        fill_in(form, "李四");
        form.type("birthday", "1980-05-06");
        form.type("ly_date", "2020-01-02");
        form.click("保存");
        form.type("telephone", "13300000000");
        form.click("保存");
        form.click("新增");
        fill_in(form, "王五");
        form.click("保存");
        form.click("关闭");
    });
    list.click("新增驾驶员");

    EXPECT_EQ(said(), "请先保存单据 | 保存成功! | 保存成功! | 保存成功!");
    // Numbering goes on from the largest code, 000123, to 000124 and 000125. 王五 was given no
    // dates, so he gets the current day of the test, and for ly_date its time as well.
    EXPECT_EQ(rows("select code, driver_car, birthday, ly_date from ba_car_driver_info where code > '000123' "
                   "order by code"),
              (Rows{{"000124", "B1", "1980-05-06", "2020-01-02"},
                    {"000125", "B1", "2024-03-05", "2024-03-05 14:07:09"}}));
    // 李四 was saved twice and still has one row of wage items.
    EXPECT_EQ(wage_items(), (Rows{{"000124", "李四", 0, 0}, {"000125", "王五", 0, 0}}));
    EXPECT_EQ(list.value("driver"), "王五");
}

TEST_P(Drivers, TheFormRefusesWhatIsMissingOrAlreadyTaken) {
    given_driver("A00123", "老张");
    auto form = open("w_main_ba_user_info", s_open{.s_event = "ADD"});
    EXPECT_EQ(form.value("code"), "000001");
    // One field changes per step and the others keep their text, so the answers show the order of
    // the checks: 12345 is first stopped for the missing licence class, and for its length only
    // once A1 is typed. The blank in "12345 " does not count as a sixth character. a00123 is
    // refused because of the stored A00123, so case does not tell codes apart.
    const std::tuple<const char*, const char*, QString> steps[] = {
        {"code", "", "驾驶员编号不能为空!"},         {"code", "12345", "准驾车型不能为空!"},
        {"driver_car", "A1", "请输入6位用户编号!"},  {"code", "12345 ", "请输入6位用户编号!"},
        {"code", "A00123", "驾驶员姓名不能为空!"},   {"driver", "李四", "部门不能为空!"},
        {"department", "一队", "用户编号已经存在!"}, {"code", "12345X", "保存成功!"},
        {"code", "a00123", "用户编号已经存在!"},
    };
    for (const auto& [column, text, answer] : steps) {
        form.type(column, text);
        form.click("保存");
        EXPECT_EQ(said(), answer) << column << " = " << text;
    }
    EXPECT_EQ(wage_items(), (Rows{{"12345X", "李四", 0, 0}}));
}

// Trips, leave and overtime know their driver by name alone, so a name names one driver, in service or not,
// whichever desk registers him first.
TEST_P(Drivers, NoTwoDriversShareAName) {
    given_driver("000002", "李军");
    given_driver("000003", "Tom", "A1", "Y");
    const auto taken = [](const QString& driver) {
        return "驾驶员 " + driver +
               " 已经用了这个姓名！\n同名的驾驶员分不清派车单、请假和加班记录，请另取一个能把他们区分开的姓名"
               "。";
    };
    // Both new forms open before either is saved, when the next free number is 000004. The second
    // gets another code, so that only its name can be refused.
    const Screen first = open_driver("ADD"), second = open_driver("ADD"),
                 renamed = open_driver("MOD", "000003");
    second.type("code", "000010");
    // Case and trailing blanks make no new name: "TOM " meets Tom, who holds his name though he
    // has quit. Once 000003 is saved as 汤姆, the name Tom is free and second may take it.
    const std::tuple<Screen, const char*, QString> steps[] = {
        {first, "李军", taken("000002 李军")},
        {first, "TOM ", taken("000003 Tom")},
        {renamed, "李军", taken("000002 李军")},
        {first, "张三", "保存成功!"},
        {second, "张三", taken("000004 张三")},
        {renamed, "汤姆", "保存成功!"},
        {second, "Tom", "保存成功!"},
    };
    for (const auto& [form, name, answer] : steps) {
        fill_in(form, name);
        form.click("保存");
        EXPECT_EQ(said(), answer) << name;
        if (answer != "保存成功!") {
            // fill_in types the department last, so it is the refusal that brings the cursor back
            // to the name.
            const DataWindow& fields = form.cells().control();
            EXPECT_EQ(fields.current_item(), fields.object().index_of("driver")) << name;
        }
    }
    EXPECT_EQ(rows("select code, driver from ba_car_driver_info order by code"),
              (Rows{{"000002", "李军"}, {"000003", "汤姆"}, {"000004", "张三"}, {"000010", "Tom"}}));
}

TEST_P(Drivers, YesOnClosingIsAWholeSaveOrKeepsTheFormOpen) {
    auto form = open_driver("ADD");
    fill_in(form, "李四");
    form.type("birthday", "1980-05-06");
    // The failure strikes once. The first closing meets it, leaves no wage items behind and keeps
    // the form open with its text; the second writes driver and wage items and closes.
    fail_statement("insert into ba_car_driver_info");
    will_answer(Answer::yes);
    form.click("关闭");
    EXPECT_EQ(said(), "数据未保存，是否保存? | 保存失败!");
    EXPECT_EQ(wage_items(), Rows{});

    will_answer(Answer::yes);
    form.click("关闭");
    EXPECT_EQ(said(), "数据未保存，是否保存?");
    EXPECT_FALSE(form.is_open());
    EXPECT_EQ(rows("select birthday from ba_car_driver_info"), Rows{{"1980-05-06"}});
    EXPECT_EQ(wage_items().size(), 1);
}

TEST_P(Drivers, ADeletionIsWrittenByTheSaveAndSparesTheWageItems) {
    auto form = open_driver("ADD");
    fill_in(form, "写错了");
    will_answer(Answer::yes);
    // This row was never stored, so 新增 may follow without a save. Once 李四 is stored, his deletion
    // waits for 保存.
    form.click("删除");
    form.click("新增");
    fill_in(form, "李四");
    form.click("保存");
    will_answer(Answer::yes);
    form.click("删除");
    form.click("保存");
    form.click("关闭");
    EXPECT_EQ(said(), "要删除第 1 行资料吗? | 保存成功! | 要删除第 1 行资料吗? | 保存成功!");
    EXPECT_EQ(rows("select * from ba_car_driver_info"), Rows{});
    EXPECT_EQ(wage_items(), (Rows{{"000001", "李四", 0, 0}}));
}

TEST_P(Drivers, WageItemsFollowTheirDriverAndAreNeverInherited) {
    const auto given_wage_items = [&](const char* code, const char* name, int other) {
        given("table_工资项目设置表", {{"code", code}, {"driver", name}, {"提成", 0}, {"其他", other}});
    };
    given_driver("000001", "老张");
    given_wage_items("000001", "老张", 1);
    // Items left by drivers no longer in the register. The newcomer is numbered 000002 and named
    // 李四, so he meets one leftover by his code and another, 000008, by his name; he starts from 0,
    // and the old amounts 2 and 8 are gone.
    given_wage_items("000002", "已删除", 2);
    given_wage_items("000008", "李四", 8);
    given_wage_items("000009", "也已删除", 9);
    auto newcomer = open_driver("ADD");
    fill_in(newcomer, "李四");
    newcomer.click("保存");

    // Both forms read 000001 before other_desk renumbers him to 000009. The later save of form
    // must find him there and not bring the old code back: his own amount 1 stays, and the
    // leftover 9 is gone.
    auto form = open_driver("MOD", "000001"), other_desk = open_driver("MOD", "000001");
    other_desk.type("code", "000009");
    other_desk.click("保存");
    form.type("driver", "张伟");
    form.type("department", "二队");
    form.click("保存");
    EXPECT_EQ(said(), "保存成功! | 保存成功! | 保存成功!");
    EXPECT_EQ(wage_items(), (Rows{{"000009", "张伟", 0, 1}, {"000002", "李四", 0, 0}}));
    EXPECT_EQ(rows("select department from table_工资项目设置表 order by xh"), (Rows{{"二队"}, {"一队"}}));
}

TEST_P(Drivers, ADriverKeepsHisNameUntilTheWagesOfHisTripsAndRecordsAreSettled) {
    given_driver("000001", "老张");
    given("vx_car_Vehicle_management",
          {{"yw_code", "DB1"}, {"yw_date", "2024-02-28 08:00:00"}, {"driver", "老张"}});
    // Leave and overtime are numbered apart, and may share a number.
    for (const char* table : {"vx_ysgl_driver_leave", "vx_ysgl_driver_overtime"})
        given(table, {{"yw_code", "000001"}, {"yw_date", "2024-03-01 08:00:00"}, {"driver", "老张"}});
    auto form = open_driver("MOD", "000001");
    // A settlement pays the whole of its last day: the trip of 28 February leaves the refusal once
    // 29 February is settled, the leave and overtime of 1 March at 08:00 only when that day is
    // settled too.
    for (const char* settled_until : {"", "2024-02-29", "2024-03-01"}) {
        if (*settled_until)
            given("vx_wages_settlement_main",
                  {{"yw_code", QString("GZ") + settled_until}, {"settlement_datee", settled_until}});
        form.type("driver", "张老三");
        form.click("保存");
    }
    EXPECT_EQ(
        said(),
        "驾驶员“老张”还有未结算工资的派车单（DB1）、请假记录（000001）、加班记录（000001），"
        "结算工资之前不能修改姓名！ | "
        "驾驶员“老张”还有未结算工资的请假记录（000001）、加班记录（000001），结算工资之前不能修改姓名！ | "
        "保存成功!");
    EXPECT_EQ(db.texts("select driver from ba_car_driver_info"), QStringList{"张老三"});
}

// Older books may hold namesakes, whose wages wait until they are told apart. The records of their name stay
// with the one who keeps it.
TEST_P(Drivers, NamesakesAreToldApartThoughTheirRecordsWaitForTheirWages) {
    given_driver("000001", "老张");
    given_driver("000002", "老张");
    given("vx_ysgl_driver_overtime",
          {{"yw_code", "JB1"}, {"yw_date", "2024-03-01 08:00:00"}, {"driver", "老张"}});
    // The order matters: 000002 may drop the name because 000001 still bears it. After that 000001
    // is its last bearer, so JB1 holds him to it.
    for (const char* code : {"000002", "000001"}) {
        const Screen form = open_driver("MOD", code);
        form.type("driver", QString("老张") + code);
        form.click("保存");
    }
    EXPECT_EQ(said(), "保存成功! | 驾驶员“老张”还有未结算工资的加班记录（JB1），结算工资之前不能修改姓名！");
    EXPECT_EQ(db.texts("select driver from ba_car_driver_info order by code"),
              (QStringList{"老张", "老张000002"}));
}

// A month whose settlement was deleted, to be made anew, is unpaid again though later months are settled.
// Before the first settlement the books were kept elsewhere.
TEST_P(Drivers, ADriverKeepsHisNameWhileADayBetweenSettlementsIsUnpaid) {
    given_driver("000001", "老张");
    for (const auto& [number, moment] :
         {std::pair("QJ1", "2024-01-15 08:00:00"), {"QJ2", "2024-03-10 08:00:00"}})
        given("vx_ysgl_driver_leave", {{"yw_code", number}, {"yw_date", moment}, {"driver", "老张"}});
    auto form = open_driver("MOD", "000001");
    // The settlements come out of order, so the latest settled day is not enough to go by: with
    // February and April stored, QJ2 of 10 March is still unpaid, and only March, stored last,
    // frees the name. QJ1 lies before 1 February, the first settled day, and is named in no
    // refusal.
    for (const auto& [number, first, last] : {std::tuple("GZ1", "2024-02-01", "2024-02-29"),
                                              {"GZ2", "2024-04-01", "2024-04-30"},
                                              {"GZ3", "2024-03-01", "2024-03-31"}}) {
        given("vx_wages_settlement_main",
              {{"yw_code", number}, {"settlement_dates", first}, {"settlement_datee", last}});
        form.type("driver", "张老三");
        form.click("保存");
    }
    EXPECT_EQ(said(),
              "驾驶员“老张”还有未结算工资的请假记录（QJ2），结算工资之前不能修改姓名！ | "
              "驾驶员“老张”还有未结算工资的请假记录（QJ2），结算工资之前不能修改姓名！ | 保存成功!");
    EXPECT_EQ(db.texts("select driver from ba_car_driver_info"), QStringList{"张老三"});
}

// Deleted, he would get no line in the month's settlement, and a newcomer of his name would be paid his
// overtime. The list and the form that has just saved him both delete a driver.
TEST_P(Drivers, ADriverWithUnpaidRecordsStaysInTheRegisterFromWhereverHeIsDeleted) {
    given("vx_wages_settlement_main",
          {{"yw_code", "GZ1"}, {"settlement_dates", "2024-02-01"}, {"settlement_datee", "2024-02-29"}});
    given_driver("000001", "老张");
    given("vx_ysgl_driver_overtime",
          {{"yw_code", "JB1"}, {"yw_date", "2024-03-01 08:00:00"}, {"driver", "老张"}});
    standing_answer = Answer::yes;
    const Screen list = open("w_main_ba_user_bak");
    list.click("删除");
    EXPECT_EQ(said(),
              "是否确定删除指定记录? | "
              "驾驶员“老张”还有未结算工资的加班记录（JB1），结算工资之前不能删除！");
    EXPECT_EQ(list.cells().column("driver"), Values{"老张"});

    auto form = open_driver("ADD");
    fill_in(form, "李四");
    form.click("保存");
    given("vx_car_Vehicle_management",
          {{"yw_code", "DB1"}, {"yw_date", "2024-03-02 08:00:00"}, {"driver", "李四"}});
    form.click("删除");
    form.click("保存");
    EXPECT_EQ(said(),
              "保存成功! | 要删除第 1 行资料吗? | "
              "驾驶员“李四”还有未结算工资的派车单（DB1），结算工资之前不能删除！");

    given("vx_wages_settlement_main",
          {{"yw_code", "GZ2"}, {"settlement_dates", "2024-03-01"}, {"settlement_datee", "2024-03-31"}});
    // The refusal did not drop the deletion: with March settled, 保存 alone carries it out, without
    // asking again.
    form.click("保存");
    // A deletion that goes through in the list opens the driver form next, so a handler must be
    // waiting, though it has nothing to check.
    on_dialog("w_main_ba_user_info", [](Screen) {});
    list.click("删除");
    EXPECT_EQ(said(), "保存成功! | 是否确定删除指定记录?");
    EXPECT_EQ(rows("select driver from ba_car_driver_info"), Rows{});
}

TEST_P(Drivers, TheDriverShownQuitsWhoeverHoldsHisCodeByNow) {
    given_driver("000001", "老张");
    auto form = open_driver("MOD", "000001");
    // This runs while 老张 is the only driver, so it moves him alone, before 老李 takes 000001. The
    // form still shows 000001, and going by that code would make 老李 quit.
    db.execute("update ba_car_driver_info set code = '000009'");
    given_driver("000001", "老李");
    will_answer(Answer::yes);
    form.click("离职");
    EXPECT_EQ(said(), "用户[老张]确认要离职吗? | 离职成功!");
    EXPECT_EQ(db.texts("select driver from ba_car_driver_info where quit = 'Y'"), QStringList{"老张"});
    EXPECT_EQ((Values{form.value("code"), form.value("quit")}), (Values{"000009", "Y"}));
}

// A driver who comes back into service is paid his stored wage items by every settlement of the month: where
// they, or all drivers' items with his, pass what a settlement keeps, as older books may hold them, the save
// that brings him back is refused by his name and his items, in 离职, and he stays out; his items lowered,
// it goes through. No window of ours brings a driver back, so the rule is asked as any would. A new driver
// comes in with items of nothing, which are no fault of his beside others past the limit.
TEST_P(Drivers, ADriverComesBackIntoServiceOnlyWithWageItemsThatASettlementKeeps) {
    // The items of 老李, who comes back, and those of 老张, who is in service; past is the part of the
    // refusal that differs by case.
    struct Case {
        Fields his, others;
        QString past;
    };
    const QString largest = "超过了工资结算最多能记的 99,999,999,999.99";
    // The limit holds for the total and for one driver's pay. Each 60,000,000,000 passes alone,
    // but two make 120,000,000,000. In the second case 99,999,999,999.99 + 5 = 100,000,000,004.99
    // is too much for 老李 by himself.
    const Case cases[] = {
        {{{"基本工资", to_decimal("60000000000")}},
         {{"基本工资", to_decimal("60000000000")}},
         "结算金额：由“各驾驶员的工资项目”算出 120,000,000,000.00，" + largest},
        {{{"基本工资", to_decimal("99999999999.99")}, {"房租补贴", 5}},
         {},
         "实发工资：由“基本工资”和“房租补贴”算出 100,000,000,004.99，" + largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.past.toStdString());
        db.execute("delete from ba_car_driver_info");
        db.execute("delete from table_工资项目设置表");
        given_driver("000001", "老张");
        given_driver("000002", "老李", "A1", "Y");
        for (const auto& [code, name, items] :
             {std::tuple("000001", "老张", c.others), std::tuple("000002", "老李", c.his)}) {
            Fields row{{"code", code}, {"driver", name}};
            row.insert(row.end(), items.begin(), items.end());
            given("table_工资项目设置表", row);
        }
        DataStore form("dw_car_driver");
        form.retrieve({"000002"});
        form.current().set("quit", "N");
        const Outcome refused = staffcard::save_driver(db, form);
        EXPECT_EQ(refused.refusal.text,
                  "驾驶员 000002 老李 的工资项目：" + c.past +
                      "，他在职时每次工资结算都会被拒绝！\n请先在“驾驶员工资管理：工资项目”中"
                      "改正他的工资项目。");
        EXPECT_EQ(refused.place.column, "quit");
        EXPECT_EQ(db.scalar("select quit from ba_car_driver_info where code = '000002'"), "Y");
        db.execute("update table_工资项目设置表 set 基本工资 = 3000 where code = '000002'");
        // Saved again without a new retrieve: the form still holds the refused change of quit, and
        // the lowered items are seen because each save looks them up anew.
        EXPECT_TRUE(staffcard::save_driver(db, form));
        EXPECT_EQ(db.scalar("select quit from ba_car_driver_info where code = '000002'"), "N");
    }
    // Both older drivers are in service by now, so their items pass the limit before 小王 adds his
    // zeros.
    db.execute("update table_工资项目设置表 set 基本工资 = 60000000000");
    auto newcomer = open_driver("ADD");
    fill_in(newcomer, "小王");
    newcomer.click("保存");
    EXPECT_EQ(said(), "保存成功!");
}

TEST_P(Drivers, CardsAreLeftAloneOverRefusedTextOrWithoutADepartmentId) {
    given_driver("000001", "老张");
    given("IC_INFO_MAIN", {{"userid", "000001"}, {"CardStatus", "1"}, {"deptid", "01"}});
    auto form = open_driver("MOD", "000001");
    auto& person = dynamic_cast<PersonForm&>(form.window());
    QString changes;
    EXPECT_TRUE(person.wf_update_deptid(changes));
    EXPECT_EQ(changes, "");
    form.cells().key_in(1, "sex", "?");
    EXPECT_FALSE(person.wf_update_deptid(changes));
    EXPECT_TRUE(said().endsWith("dw数据错误!"));
}

TEST_P(Drivers, OnlyAStoredDriverInServiceCanQuit) {
    given_driver("000001", "老张");
    given_driver("000002", "老李");
    auto form = open_driver("MOD", "000001"), other_desk = open_driver("MOD", "000001");
    // An unsaved code stops the quitting before any question is asked. 000002 is the code of 老李,
    // whose quit has to stay null.
    form.type("code", "000002");
    form.click("离职");
    form.type("code", "000001");
    form.click("保存");
    will_answer(Answer::yes);
    form.click("离职");
    form.click("离职");
    EXPECT_EQ(
        said(),
        "请先保存资料! | 保存成功! | 用户[老张]确认要离职吗? | 离职成功! | 用户[老张]不是在职状态!请刷新!");
    // A date that the record lacks is shown as 1900-01-01, but not stored so.
    EXPECT_EQ(rows("select quit, birthday from ba_car_driver_info order by code"),
              (Rows{{"Y", null}, {null, null}}));

    // other_desk read the driver before he quit, so it still asks, and learns only afterwards that
    // he is out of service or, once the row is deleted, that the change failed.
    will_answer(Answer::yes);
    other_desk.click("离职");
    db.execute("delete from ba_car_driver_info");
    will_answer(Answer::yes);
    other_desk.click("离职");
    EXPECT_EQ(
        said(),
        "用户[老张]确认要离职吗? | 用户[老张]不是在职状态!请刷新! | 用户[老张]确认要离职吗? | 离职失败!");
}

TEST_P(Drivers, TheListShowsByClassByViewAndBySearchAndIsNeverEditable) {
    given_driver("000001", "张伟");
    given_driver("000002", "张'三", "B1", "Y");
    given_driver("100003", "李张", null);
    auto list = open("w_main_ba_user");
    // Gives the last digit of each code shown, in list order, so "12" stands for 000001 and
    // 000002.
    const auto codes = [&] {
        EXPECT_FALSE(list.cells().can_edit(1, "driver"));
        QStringList shown;
        for (const Value& code : list.cells().column("code")) shown << code.text().right(1);
        return shown.join("");
    };
    const auto search = [&](const QString& code, const QString& name, Qt::Key key = Qt::Key_Return) {
        on_dialog("w_response_userid", [&](Screen dialog) {
            // Text that has been cleared must not narrow the search; left in place, it would match
            // no driver.
            dialog.type("username", "要清除的");
            dialog.click("清除条件");
            dialog.cells().key_in(1, "userid", code);
            if (!name.isEmpty()) dialog.cells().key_in(1, "username", name);
            dialog.press(key);
            EXPECT_FALSE(dialog.is_open());
        });
        list.press(Qt::Key_Q, Qt::ControlModifier);
        return codes();
    };
    EXPECT_EQ(codes(), "123");
    // A code is matched from its start, so 0 finds 000001 and 000002 but not 100003. Escape keeps
    // the earlier result, where a search for 1 would show "3". A blank code is ignored, a name
    // matches anywhere in the text, and a quote is an ordinary character.
    EXPECT_EQ(search("0", ""), "12");
    EXPECT_EQ(search("1", "", Qt::Key_Escape), "12");
    EXPECT_EQ(search(" ", "张"), "123");
    EXPECT_EQ(search("", "'"), "2");
    // Choosing a branch ends the search, while a search stays within the chosen view: three names
    // hold 张, but among those who quit only 000002 is found.
    choose_branch(list, "A1");
    EXPECT_EQ(codes(), "1");
    list.click("离职驾驶员");
    EXPECT_EQ(codes(), "2");
    EXPECT_EQ(search("", "张"), "2");
    list.click("所有驾驶员");
    EXPECT_EQ(codes(), "123");

    given_driver("000004", "新人", "C1");
    list.click("刷新");
    choose_branch(list, "C1");
    EXPECT_EQ(codes(), "4");
    // No code starts with 9, so the list has no driver to change. The C1 branch stays selected all
    // the same and gives the form opened below its licence class.
    search("9", "");
    list.click("修改驾驶员");
    list.press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(said(), "请选择会员记录!");
    on_dialog("w_main_ba_user_info", [](Screen form) { EXPECT_EQ(form.value("driver_car"), "C1"); });
    list.press(Qt::Key_C, Qt::ControlModifier);
}

TEST_P(Drivers, TheListPrintsTheRowsInViewAndTheFormItsDriver) {
    given_driver("000001", "张伟");
    given_driver("000002", "李军", "B1");
    auto list = open("w_main_ba_user");
    choose_branch(list, "B1");
    const QString roll = printed_by([&] { list.click("打印"); });
    EXPECT_TRUE(roll.contains("000002李军") && roll.contains("共1条记录") && !roll.contains("张伟"))
        << roll.toStdString();

    on_dialog("w_main_ba_user_info", [&](Screen form) {
        EXPECT_FALSE(form.cells().can_edit(1, "driver") || form.can_click("保存") ||
                     form.can_click("本地上传"));
        EXPECT_TRUE(printed_by([&] { form.click("打印"); }).contains("编号000002姓名李军"));
    });
    list.cells().double_click(1);
}

}  // namespace
