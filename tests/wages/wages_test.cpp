#include "runtime/value/clock.h"
#include "schema/schema.h"
#include "tests/support/books.h"
#include "tests/support/office.h"
#include "wages/settlement/wage_rules.h"

namespace {

constexpr auto settlement_form = "w_wages_settlement_register";
constexpr auto wage_items = "table_工资项目设置表";
constexpr auto lines = "dw_wages_settlement_detail";
constexpr auto changed_meanwhile =
    "开出此结算单之后，结算范围内的派车单、请假或加班记录，驾驶员档案或工资项目有了改动，"
    "请按“新增”重新结算！";

class Wages : public Office {
protected:
    // March has come and gone.
    Wages() { pinned_clock = DateTime(QDate(2024, 4, 2), QTime(9, 0)); }

    void given_driver(const char* code, const char* name, Fields items = {}) {
        given("ba_car_driver_info", {{"code", code}, {"driver", name}});
        if (items.empty()) return;
        items.insert(items.end(), {{"code", code}, {"driver", name}});
        given(wage_items, items);
    }

    // Types a driver of 一队 into the driver form, under `code` if one is given, and saves him.
    static void save_driver(const Screen& form, const QString& name, const QString& code = {}) {
        if (!code.isEmpty()) form.type("code", code);
        for (const auto& [column, text] :
             {std::pair("driver", name), {"driver_car", "A1"}, {"department", "一队"}})
            form.type(column, text);
        form.click("保存");
    }

    void given_two_drivers() {
        given_driver("01", "王五", {{"基本工资", 3000}});
        given_driver("02", "李军", {{"基本工资", 4000}});
    }

    Screen open_march() {
        return open(settlement_form,
                    s_open{.s_event = "ADD", .dates = QDate(2024, 3, 1), .datee = QDate(2024, 3, 31)});
    }

    Rows stored_totals() { return rows("select totalmoney from vx_wages_settlement_main order by xh"); }

    QString number_of(const char* first_day) {
        return db
            .scalar("select yw_code from vx_wages_settlement_main where settlement_dates = ?",
                    {*DateTime::parse(first_day)})
            .text();
    }

    static QString settled_by(const QString& range, const QString& number) {
        return range + " 的工资已由结算单 " + number +
               " 结算，同一天的工资只能结算一次！\n如须重新结算，请先删除该结算单。";
    }
};
ON_BOTH_DATABASES(Wages);

TEST_P(Wages, TheSamplesMonthAgreesWithACalculationByHand) {
    // On its last day the range dialog proposes the whole month.
    pinned_clock = DateTime(QDate(2024, 3, 31), QTime(14, 7, 9));
    add_sample_data(db);
    pinned_random = [](int) { return 7; };
    const Screen list = open("w_wages_settlement_list");
    on_dialog("w_wages_settlement_add", [&](Screen range) {
        on_dialog(settlement_form, [&](Screen form) { form.click("保存"); });
        range.click("确定");
    });
    list.click("新增");
    EXPECT_EQ(said(), "存盘成功!");
    // The sample's settlement paid February.
    EXPECT_EQ(rows("select settlement_dates, settlement_datee from vx_wages_settlement_main order by xh"),
              (Rows{{"2024-02-01", "2024-02-29"}, {"2024-03-01", "2024-03-31"}}));

    const QString number = "GZ24033114070907";
    EXPECT_EQ(
        rows("select driver, 产值, 提成工资, 加班补贴, 缺勤工资, 实发工资 from vx_wages_settlement_detail "
             "where yw_code = ? order by xh",
             {number}),
        (Rows{
            // 5200 + 300 + 450 + 80 + 500 - 416; his overtime was in February.
            {"张伟", null, null, null, null, "6114.00"},
            // His trip's commission 190 + 4500 + 300 + 450 + 80 + 206.90 - 360; his leave was in February.
            {"李军", "2813.00", 190, "206.90", null, "5366.90"},
            // 4500 + 300 + 450 + 80 + 200 + 413.80 - 360
            {"王建华", null, null, "413.80", 0, "5583.80"},
            // 4500 + 450 + 80 - 800 - 360
            {"陈志明", null, null, null, null, "3870.00"},
            // 190 + 4500 + 300 + 450 + 80 + 206.90 - 150 - 360 - 35.50
            {"杨红", "2296.80", 190, "206.90", 150, "5181.40"},
            // 4500 + 300 + 450 + 80 - 300 - 360
            {"黄大勇", null, null, null, 300, "4670.00"},
            // 徐国庆 and 马晓东 have left, and did nothing in March.
        }));
    EXPECT_EQ(
        rows("select settlement_dates, settlement_datee, totalmoney, human from vx_wages_settlement_main "
             "where yw_code = ?",
             {number}),
        (Rows{{"2024-03-01", "2024-03-31", "30786.10", "clerk"}}));

    list.cells().click(list.cells().find("yw_code", number));
    on_dialog(settlement_form, [&](Screen form) {
        EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(),
                    testing::ContainsRegex("2024-03-01至2024-03-31.*应发工资.*李军.*5366.90.*30,786.10"));
    });
    list.click("修改");
    on_dialog("w_wages_settlement_add", [&](Screen range) { range.click("确定"); });
    list.click("新增");
    EXPECT_EQ(said(), "2024-03-01 至 2024-03-31 的工资已由结算单 " + number +
                          " 结算，同一天的工资只能结算一次！\n如须重新结算，请先删除该结算单。");
    will_answer(Answer::yes);
    list.cells().click(list.cells().find("yw_code", number));
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录?");
    EXPECT_EQ(rows("select distinct yw_code from vx_wages_settlement_detail"),
              Rows{list.cells().column("yw_code")});
}

// Namesakes would each be paid the trips, leave and overtime of their name: the settlement waits until they
// are told apart. A trip's commission wage is the one entered for it, or else its main driver's commission.
TEST_P(Wages, ALineTakesTheRangesTripsByNameAndNamesakesAreToldApartFirst) {
    given_driver("01", "Tom", {{"基本工资", 3000}});
    given_driver("02", "王五", {{"基本工资", 4000}});
    given_driver("03", "王五", {{"借支欠款", 500}});
    given_driver("04", "新人");
    int serial = 0;
    for (const auto& [moment, driver, wages, commission] :
         {std::tuple("2024-02-29 23:59:59", "Tom", Value(1000), Value(5)),
          {"2024-03-01 00:00:00", "Tom", to_decimal("0.10"), 5},
          {"2024-03-31 23:59:59", "TOM", to_decimal("0.20"), 5},
          {"2024-04-01 00:00:00", "Tom", 1000, 5},
          {"2024-03-10 08:00:00", "王五", 70, 5},
          {"2024-03-11 08:00:00", "王五", null, 190},
          {"2024-03-12 08:00:00", "王五", 0, 190},
          {"2024-03-13 08:00:00", "王五", null, null}})
        given("vx_car_Vehicle_management", {{"yw_code", QString("DB%1").arg(++serial)},
                                            {"yw_date", *DateTime::parse(moment)},
                                            {"driver", driver},
                                            {"driver1", "新人"},
                                            {"totalmoney", 100},
                                            {"maindriver", commission},
                                            {"driverwages", wages}});
    const Screen form = open_march();
    EXPECT_EQ(form.cells(lines).column("产值"), (Values{200, 400, 400, null}));
    EXPECT_EQ(form.cells(lines).column("提成工资"), (Values{"0.30", 260, 260, null}));
    EXPECT_EQ(form.cells(lines).column("基本工资"), (Values{3000, 4000, null, 0}));
    form.click("保存");
    EXPECT_EQ(said(),
              "驾驶员 02 王五 与 03 王五 同名，分不清派车单、请假和加班记录是谁的，结算单不能保存！\n"
              "请先在驾驶员信息管理中修改姓名，把他们区分开。");
    EXPECT_EQ(stored_totals(), Rows{});

    for (const QString table : {"ba_car_driver_info", wage_items})
        db.execute("update " + table + " set driver = '王小五' where code = '03'");
    form.click("新增");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select driver, 产值, 基本工资, 实发工资 from vx_wages_settlement_detail order by xh"),
              (Rows{{"Tom", 200, 3000, "3000.30"},
                    {"王五", 400, 4000, 4260},
                    {"王小五", null, null, -500},
                    {"新人", null, 0, 0}}));
}

// Names that only look alike, as older books may hold them, are namesakes to the settlement as they are to
// the clerk who reads its lines: a zero-width space after the name, a zero-width joiner inside it, a word
// joiner before it, full-width letters, letters of another script or a compatibility ideograph.
TEST_P(Wages, NamesThatOnlyLookAlikeAreToldApartFirst) {
    const QString zero_width_space(QChar(0x200b)), joiner(QChar(0x200d)), word_joiner(QChar(0x2060));
    for (const auto& [name, look_alike] : {std::pair<QString, QString>("李军", "李军" + zero_width_space),
                                           {"李军", "李" + joiner + "军"},
                                           {"李军", word_joiner + "李军"},
                                           {"Tom", "Ｔｏｍ"},
                                           {"李军", QChar(0xf9e1) + QString("军")},
                                           {"Anna", QChar(0x410) + QString("nna")}}) {
        SCOPED_TRACE(look_alike.toStdString());
        given("ba_car_driver_info", {{"code", "01"}, {"driver", name}});
        given("ba_car_driver_info", {{"code", "02"}, {"driver", look_alike}});
        const Screen form = open_march();
        form.click("保存");
        EXPECT_EQ(said(), "驾驶员 01 " + name + " 与 02 " + look_alike +
                              " 同名，分不清派车单、请假和加班记录是谁的，结算单不能保存！\n"
                              "请先在驾驶员信息管理中修改姓名，把他们区分开。");
        EXPECT_EQ(stored_totals(), Rows{});
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        db.execute("delete from ba_car_driver_info");
    }
}

// 新增 in a settlement that has been saved asks for its days again, which are paid now.
TEST_P(Wages, AFailedReadBuildsNoPayrollAndASecondRunStartsAfresh) {
    given_two_drivers();
    for (const char* source : {"vx_car_Vehicle_management", "vx_ysgl_driver_overtime", "vx_ysgl_driver_leave",
                               wage_items, "ba_car_driver_info", "vx_wages_settlement_main"}) {
        const Screen range = open("w_wages_settlement_add");
        fail_statement(source);
        range.click("确定");
        EXPECT_NE(said(), "");
        EXPECT_EQ(last_message().reason, "injected failure");
        EXPECT_TRUE(range.is_open());
    }

    const Screen form = open_march();
    form.cells(lines).type(1, "实发工资", "1");
    will_answer(Answer::no);
    form.click("新增");
    EXPECT_EQ(form.cells(lines).column("实发工资"), (Values{3000, 4000}));
    form.click("保存");
    const QString first = form.value("yw_code").text();
    form.click("新增");
    EXPECT_EQ(said(), "保存所做的改变吗? | 存盘成功! | " + settled_by("2024-03-01 至 2024-03-31", first));
    EXPECT_EQ(form.value("yw_code"), first);
    form.click("保存");
    EXPECT_EQ(said(), "数据没有修改，无法保存");
    EXPECT_EQ(stored_totals(), Rows{{7000}});
    EXPECT_EQ(rows("select count(*) from vx_wages_settlement_detail group by yw_code"), Rows{{2}});
}

TEST_P(Wages, EachDeskCorrectsItsOwnLineAndTheTotalFollowsBoth) {
    given_two_drivers();
    const Screen first = open_march();
    first.click("保存");
    first.click("保存");
    EXPECT_EQ(said(), "存盘成功! | 数据没有修改，无法保存");

    const Screen second =
        open(settlement_form, s_open{.s_event = "MOD", .ywcode = first.value("yw_code").text()});
    // 实发工资 follows the part that the clerk corrects.
    second.cells(lines).type(2, "基本工资", "3950");
    EXPECT_EQ(second.cells(lines).value(2, "实发工资"), 3950);
    second.click("保存");
    first.cells(lines).type(1, "实发工资", "3000.55");
    first.click("保存");
    EXPECT_EQ(
        said(),
        "存盘成功! | 存盘成功!\n其他窗口或其他用户同时修改过这张单据，现已显示存盘后的全部内容，请核对。");
    EXPECT_EQ(rows("select driver, 基本工资, 实发工资 from vx_wages_settlement_detail order by xh"),
              (Rows{{"王五", 3000, "3000.55"}, {"李军", 3950, 3950}}));
    // The parts of the month say what was worked out; the correction is the line's own.
    EXPECT_EQ(rows("select driver, paid from vx_wages_settlement_month where item = '基本工资' order by xh"),
              (Rows{{"王五", 3000}, {"李军", 4000}}));
    EXPECT_EQ(stored_totals(), Rows{{"6950.55"}});
    EXPECT_EQ(first.cells(lines).column("实发工资"), (Values{"3000.55", 3950}));

    first.cells(lines).type(1, "实发工资", "1");
    will_answer(Answer::no);
    first.click("关闭");
    EXPECT_EQ(said(), "保存所做的改变吗?");
    EXPECT_FALSE(first.is_open());
    EXPECT_EQ(stored_totals(), Rows{{"6950.55"}});
}

TEST_P(Wages, ItemsAreTypedIntoTheGridAndDeletedByTheRegistersCode) {
    given_two_drivers();
    const Screen list = open("w_driver_wages_list");
    list.cells().key_in(2, "加班补贴", "206.90");
    list.click("保存");
    list.cells().type(2, "奖励", "50");
    will_answer(Answer::cancel);
    list.click("关闭");
    list.fill("司机", "王");
    will_answer(Answer::yes);
    list.press(Qt::Key_Return);
    EXPECT_EQ(said(), "存盘成功! | 保存所做的改变吗? | 保存所做的改变吗? | 存盘成功!");
    EXPECT_EQ(list.cells().column("driver"), Values{"王五"});

    // The register's copies are neither typed nor written here.
    for (const char* column : {"code", "driver", "department"}) {
        EXPECT_FALSE(list.cells().can_edit(1, column)) << column;
        list.cells().control().row(1).set(column, "02");
    }
    list.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows(QString("select code, driver, department from ") + wage_items + " order by xh"),
              (Rows{{"01", "王五", null}, {"02", "李军", null}}));
    list.cells().click(list.cells().find("code", "01"));
    will_answer(Answer::yes);
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除单号为01的记录? | 数据删除成功");
    EXPECT_EQ(rows(QString("select driver, 加班补贴, 奖励 from ") + wage_items),
              (Rows{{"李军", "206.90", 50}}));

    db.execute(QString("delete from ") + wage_items);
    list.click("删除");
    EXPECT_EQ(said(), "要删除的第1行（李军）已在别处被删除");
}

// A value refused at the close is let go at the second, and asked about with the rest: saved, the save
// refuses it again rather than storing the rest without it unsaid.
TEST_P(Wages, AnItemRefusedAtTheCloseIsRefusedAgainWhenTheRestIsSaved) {
    given_two_drivers();
    const Screen list = open("w_driver_wages_list");
    list.cells().type(1, "奖励", "50");
    list.cells().key_in(2, "加班补贴", "1.005");
    list.click("关闭");
    const QString refused = said();
    EXPECT_TRUE(refused.contains("加班补贴")) << refused;
    will_answer(Answer::yes);
    list.click("关闭");
    EXPECT_EQ(said(), "保存所做的改变吗? | " + refused);
    ASSERT_TRUE(list.is_open());
    EXPECT_EQ(list.cells().control().edit_text(), "1.005");
    EXPECT_EQ(rows(QString("select count(*) from ") + wage_items + " where 奖励 = 50"), Rows{{0}});
}

TEST_P(Wages, ADeleteKeepsWhatWasTypedIntoTheOtherRows) {
    given_two_drivers();
    const Screen list = open("w_driver_wages_list");
    list.cells().type(2, "奖励", "50");
    list.cells().click(1);
    will_answer(Answer::cancel);
    list.click("删除");
    standing_answer = Answer::yes;
    list.click("删除");
    EXPECT_EQ(
        said(),
        "保存所做的改变吗? | 保存所做的改变吗? | 存盘成功! | 是否确定删除单号为01的记录? | 数据删除成功");
    EXPECT_EQ(rows(QString("select driver, 奖励 from ") + wage_items), (Rows{{"李军", 50}}));
}

// Once he is renamed, no new settlement would find his records under his old name. A trip of a vehicle's
// driver who was never in the register is no one's to find.
TEST_P(Wages, TheOnlySettlementOfARenamedDriversRecordsStays) {
    given_two_drivers();
    given(
        "vx_ysgl_driver_leave",
        {{"yw_code", "000001"}, {"yw_date", "2024-03-04 08:00:00"}, {"driver", "王五"}, {"debitprice", 80}});
    given("vx_car_Vehicle_management",
          {{"yw_code", "DB1"}, {"yw_date", "2024-03-04 08:00:00"}, {"driver", "外援"}});
    open_march().click("保存");
    // Older books let a month be settled twice.
    db.execute(
        "insert into vx_wages_settlement_main (yw_code, yw_date, settlement_dates, settlement_datee, "
        "totalmoney) "
        "select 'GZ2', yw_date, settlement_dates, settlement_datee, totalmoney from "
        "vx_wages_settlement_main");
    db.execute(
        "insert into vx_wages_settlement_detail (yw_code, driver, 实发工资) select 'GZ2', driver, 实发工资 "
        "from "
        "vx_wages_settlement_detail");
    db.execute("update ba_car_driver_info set driver = '王武' where code = '01'");
    const Screen list = open("w_wages_settlement_list");
    standing_answer = Answer::yes;
    for (int press = 0; press < 2; ++press) list.click("删除");
    EXPECT_EQ(said(),
              "存盘成功! | 是否确定删除指定记录? | 是否确定删除指定记录? | "
              "驾驶员“王五”不在驾驶员档案中，删除此结算单后其请假记录（000001）的工资将无法结算！\n"
              "如须删除，请先在驾驶员信息管理中把这些记录的驾驶员改回“王五”。");
    EXPECT_EQ(stored_totals(), Rows{{6920}});

    // Entered after the month was settled, under the name that he had then.
    given("vx_ysgl_driver_leave",
          {{"yw_code", "000002"}, {"yw_date", "2024-03-04 09:00:00"}, {"driver", "王武"}});
    db.execute("update ba_car_driver_info set driver = '王五' where code = '01'");
    list.click("删除");
    db.execute("update vx_ysgl_driver_leave set driver = '王五'");
    list.click("删除");
    EXPECT_EQ(said(),
              "是否确定删除指定记录? | "
              "驾驶员“王武”不在驾驶员档案中，删除此结算单后其请假记录（000002）的工资将无法结算！\n"
              "如须删除，请先在驾驶员信息管理中把这些记录的驾驶员改回“王武”。 | "
              "是否确定删除指定记录?");
    EXPECT_EQ(stored_totals(), Rows{});
}

// Books from before a freed name was kept from another driver: 000003 was renamed after his March was
// settled, and 000009 now bears his old name. Settled anew, March would pay 000009 what 000003 drove, took
// off and worked over.
TEST_P(Wages, TheSettlementOfARenamedDriversOldNameStaysWhileANamesakeBearsIt) {
    given_driver("000003", "王建华", {{"基本工资", 3000}});
    given("vx_car_Vehicle_management",
          {{"yw_code", "DB1"}, {"yw_date", "2024-03-04 08:00:00"}, {"driver", "王建华"}});
    given("vx_ysgl_driver_leave",
          {{"yw_code", "Q1"}, {"yw_date", "2024-03-05 08:00:00"}, {"driver", "王建华"}, {"debitprice", 80}});
    given("vx_ysgl_driver_overtime", {{"yw_code", "J1"},
                                      {"yw_date", "2024-03-06 08:00:00"},
                                      {"driver", "王建华"},
                                      {"overtimeprice", "413.80"}});
    open_march().click("保存");
    db.execute("update ba_car_driver_info set driver = '王建国' where code = '000003'");
    given_driver("000009", "王建华");

    const Screen list = open("w_wages_settlement_list");
    standing_answer = Answer::yes;
    list.click("删除");
    EXPECT_EQ(
        said(),
        "存盘成功! | 是否确定删除指定记录? | "
        "姓名“王建华”现在属于编号 000009 的驾驶员，删除此结算单后，编号 000003 的驾驶员（现名“王建国”）的"
        "派车单（DB1）、请假记录（Q1）、加班记录（J1）重新结算时会算给编号 000009 的驾驶员！\n"
        "如须删除，请先在驾驶员信息管理中给编号 000009 的驾驶员另取姓名，再把编号 000003 的驾驶员（现名"
        "“王建国”）改回“王建华”。");
    EXPECT_EQ(stored_totals().size(), 1u);

    // Done as told, the records find their driver again.
    db.execute("update ba_car_driver_info set driver = '王建民' where code = '000009'");
    db.execute("update ba_car_driver_info set driver = '王建华' where code = '000003'");
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录?");
    EXPECT_EQ(stored_totals(), Rows{});
}

// A driver deleted after his month was settled cannot be renamed back: he is registered again under his code.
TEST_P(Wages, TheSettlementOfADeletedDriverSaysToRegisterHimAgain) {
    given_driver("000003", "王建华", {{"基本工资", 3000}});
    given("vx_ysgl_driver_leave",
          {{"yw_code", "Q1"}, {"yw_date", "2024-03-05 08:00:00"}, {"driver", "王建华"}, {"debitprice", 80}});
    open_march().click("保存");
    db.execute("delete from ba_car_driver_info where code = '000003'");
    const Screen list = open("w_wages_settlement_list");
    standing_answer = Answer::yes;
    list.click("删除");
    given_driver("000009", "王建华");
    list.click("删除");
    EXPECT_EQ(said(),
              "存盘成功! | 是否确定删除指定记录? | "
              "驾驶员“王建华”不在驾驶员档案中，删除此结算单后其请假记录（Q1）的工资将无法结算！\n"
              "如须删除，请先在驾驶员信息管理中重新登记已删除的编号 000003、姓名“王建华”的驾驶员。 | "
              "是否确定删除指定记录? | "
              "姓名“王建华”现在属于编号 000009 的驾驶员，删除此结算单后，编号 000003 的驾驶员的请假记录（Q1）"
              "重新结算时会算给编号 000009 的驾驶员！\n如须删除，请先在驾驶员信息管理中给编号 000009 的驾驶员"
              "另取姓名，再重新登记已删除的编号 000003、姓名“王建华”的驾驶员。");
    EXPECT_EQ(stored_totals().size(), 1u);

    // Done as told, the records find their driver again.
    db.execute("update ba_car_driver_info set driver = '王建民' where code = '000009'");
    given_driver("000003", "王建华");
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录?");
    EXPECT_EQ(stored_totals(), Rows{});
}

// Later days settled too do not find his records under his new name.
TEST_P(Wages, ARenamedDriversMonthStaysWhenALaterMonthIsSettled) {
    given_two_drivers();
    given(
        "vx_ysgl_driver_leave",
        {{"yw_code", "000001"}, {"yw_date", "2024-03-04 08:00:00"}, {"driver", "王五"}, {"debitprice", 80}});
    open_march().click("保存");
    given("vx_wages_settlement_main", {{"yw_code", "GZ2"},
                                       {"settlement_dates", *DateTime::parse("2024-04-01")},
                                       {"settlement_datee", *DateTime::parse("2024-04-30")}});
    db.execute("update ba_car_driver_info set driver = '王武' where code = '01'");
    will_answer(Answer::yes);
    open("w_wages_settlement_list").click("删除");
    EXPECT_EQ(said(),
              "存盘成功! | 是否确定删除指定记录? | "
              "驾驶员“王五”不在驾驶员档案中，删除此结算单后其请假记录（000001）的工资将无法结算！\n"
              "如须删除，请先在驾驶员信息管理中把编号 01 的驾驶员（现名“王武”）改回“王五”。");
    EXPECT_EQ(stored_totals(), (Rows{{6920}, {null}}));
}

// Its lines were worked out when it was started. A record entered or corrected meanwhile at another desk
// would be paid by no settlement once it is saved, since its day is settled then.
TEST_P(Wages, ANewSettlementIsWorkedOutAgainWhenItsRecordsChangeWhileItStandsOpen) {
    // The leave is entered on the month's last day.
    pinned_clock = DateTime(QDate(2024, 3, 31), QTime(9, 0));
    given_two_drivers();
    given("vx_car_Vehicle_management",
          {{"yw_code", "DB1"}, {"yw_date", "2024-03-04 08:00:00"}, {"driver", "李军"}, {"driverwages", 70}});
    const Screen form = open_march();
    const Screen leave = open("w_car_leave_register_add", s_open{.s_event = "ADD"});
    leave.type("driver", "王五");
    leave.type("debitprice", "80");
    leave.click("保存");
    form.click("保存");
    form.click("新增");
    db.execute("update vx_car_Vehicle_management set driverwages = 75");
    form.click("保存");
    const QString refused = changed_meanwhile;
    EXPECT_EQ(said(), "存盘成功! | " + refused + " | " + refused);
    EXPECT_EQ(stored_totals(), Rows{});

    form.click("新增");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select driver, 提成工资, 缺勤工资, 实发工资 from vx_wages_settlement_detail order by xh"),
              (Rows{{"王五", null, 80, 2920}, {"李军", 75, null, 4075}}));
    EXPECT_EQ(stored_totals(), Rows{{6995}});
}

TEST_P(Wages, ASettlementDeletedAtAnotherDeskIsNotWrittenBackFromAFormLeftOpen) {
    given_two_drivers();
    const Screen form = open_march();
    form.click("保存");
    will_answer(Answer::yes);
    open("w_wages_settlement_list").click("删除");
    form.cells(lines).type(1, "实发工资", "1");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功! | 是否确定删除指定记录? | 结算单 " + form.value("yw_code").text() +
                          " 已在别处被删除，改动没有保存！");
    EXPECT_EQ(rows("select count(*) from vx_wages_settlement_main"), Rows{{0}});
    EXPECT_EQ(rows("select count(*) from vx_wages_settlement_detail"), Rows{{0}});
    EXPECT_EQ(form.cells(lines).value(1, "实发工资"), 1);
}

// A day's wages are paid by one settlement. Books without drivers pay no one, and a settlement of no one
// would still lock its days against leave and overtime. A range that may not be settled is refused in the
// range dialog, before a sheet of wages already paid is shown, and the dialog stays for another range.
TEST_P(Wages, ARangeIsSettledOnceAndByASettlementThatPaysSomeone) {
    open_march().click("保存");
    EXPECT_EQ(said(), "结算范围内没有要结算工资的驾驶员，结算单不能保存！");
    EXPECT_EQ(stored_totals(), Rows{});

    given_two_drivers();
    // From books older than the first day that they knew.
    given("vx_wages_settlement_main",
          {{"yw_code", "GZ0"}, {"settlement_datee", *DateTime::parse("2024-01-31")}, {"totalmoney", 0}});
    open_march().click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    const QString march = settled_by("2024-03-01 至 2024-03-31", number_of("2024-03-01"));
    const struct {
        QDate first, last;
        QString answer;
    } ranges[] = {
        {{2024, 3, 1}, {2024, 3, 31}, march},
        {{2024, 2, 1}, {2024, 3, 1}, march},
        {{2024, 3, 31}, {2024, 4, 30}, march},
        {{2024, 3, 10}, {2024, 3, 12}, march},
        {{2023, 12, 1}, {2024, 2, 1}, settled_by("开始 至 2024-01-31", "GZ0")},
        {{2024, 3, 5}, {2024, 3, 4}, "结算区间的起始日期不能晚于截至日期！"},
        {{2024, 4, 2}, {2024, 4, 1}, "结算区间的起始日期不能晚于截至日期！"},
        {{2024, 2, 1}, {2024, 2, 29}, "存盘成功!"},
        {{2024, 4, 1}, {2024, 4, 1}, "存盘成功!"},
    };
    const Screen list = open("w_wages_settlement_list");
    for (const auto& [first, last, answer] : ranges) {
        const bool settles = answer == "存盘成功!";
        on_dialog("w_wages_settlement_add", [&](Screen range) {
            range.fill("结算范围", first.toString(Qt::ISODate));
            range.fill("至", last.toString(Qt::ISODate));
            if (settles) on_dialog(settlement_form, [](Screen form) { form.click("保存"); });
            range.click("确定");
            EXPECT_EQ(range.is_open(), !settles);
        });
        list.click("新增");
        EXPECT_EQ(said(), answer) << first.toString(Qt::ISODate).toStdString();
    }
    // A range over several stored settlements names each of them.
    on_dialog("w_wages_settlement_add", [&](Screen range) {
        range.fill("结算范围", "2024-01-15");
        range.fill("至", "2024-03-05");
        range.click("确定");
        range.click("取消");
    });
    list.click("新增");
    EXPECT_EQ(said(),
              "开始 至 2024-01-31 的工资已由结算单 GZ0 结算，2024-02-01 至 2024-02-29 的工资已由结算单 " +
                  number_of("2024-02-01") + " 结算，2024-03-01 至 2024-03-31 的工资已由结算单 " +
                  number_of("2024-03-01") +
                  " 结算，同一天的工资只能结算一次！\n如须重新结算，请先删除这些结算单。");
    // Settled at another desk while the dialog was being answered.
    EXPECT_FALSE(open(settlement_form,
                      s_open{.s_event = "ADD", .dates = QDate(2024, 3, 2), .datee = QDate(2024, 3, 2)})
                     .is_open());
    EXPECT_EQ(said(), march);
    EXPECT_EQ(rows("select settlement_dates, settlement_datee, totalmoney from vx_wages_settlement_main "
                   "order by xh"),
              (Rows{{null, "2024-01-31", 0},
                    {"2024-03-01", "2024-03-31", 7000},
                    {"2024-02-01", "2024-02-29", 7000},
                    {"2024-04-01", "2024-04-01", "233.33"}}));
}

TEST_P(Wages, OfTwoDesksThatSettleTheSameMonthTheSecondIsRefused) {
    given_two_drivers();
    const auto range = [&](QDate first, QDate last) {
        return open(settlement_form, s_open{.s_event = "ADD", .dates = first, .datee = last});
    };
    // A range opened before two others were settled at other desks is refused at its save by each of them.
    const Screen first = open_march(), second = open_march(), february = range({2024, 2, 1}, {2024, 2, 29}),
                 over_both = range({2024, 2, 15}, {2024, 3, 10});
    first.click("保存");
    second.click("保存");
    EXPECT_EQ(said(), "存盘成功! | " + settled_by("2024-03-01 至 2024-03-31", first.value("yw_code").text()));
    EXPECT_EQ(stored_totals(), Rows{{7000}});
    EXPECT_EQ(rows("select count(*) from vx_wages_settlement_detail"), Rows{{2}});
    february.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    over_both.click("保存");
    EXPECT_EQ(said(), "2024-02-01 至 2024-02-29 的工资已由结算单 " + february.value("yw_code").text() +
                          " 结算，2024-03-01 至 2024-03-31 的工资已由结算单 " +
                          first.value("yw_code").text() +
                          " 结算，同一天的工资只能结算一次！\n如须重新结算，请先删除这些结算单。");
    EXPECT_EQ(rows("select count(*) from vx_wages_settlement_main"), Rows{{2}});
}

// Each part of a month pays its own days' share of the month, and reads no other settlement: two desks settle
// the halves at once, and what a clerk corrects in one half changes nothing in the other.
TEST_P(Wages, TwoDesksThatSettleHalvesOfAMonthPayItsItemsOnce) {
    given_two_drivers();
    const auto half = [&](int first, int last) {
        return open(settlement_form,
                    s_open{.s_event = "ADD", .dates = QDate(2024, 3, first), .datee = QDate(2024, 3, last)});
    };
    const Screen first = half(1, 15), second = half(16, 31);
    second.click("保存");
    first.cells(lines).type(1, "基本工资", "3000");
    first.click("保存");
    const Screen again = open(settlement_form, s_open{.s_event = "MOD", .ywcode = number_of("2024-03-16")});
    again.cells(lines).type(2, "基本工资", "2000");
    again.click("保存");
    EXPECT_EQ(said(), "存盘成功! | 存盘成功! | 存盘成功!");
    EXPECT_EQ(rows("select d.driver, d.基本工资 from vx_wages_settlement_detail d join "
                   "vx_wages_settlement_main m using "
                   "(yw_code) order by m.settlement_dates, d.xh"),
              (Rows{{"王五", 3000}, {"李军", "1935.48"}, {"王五", "1548.39"}, {"李军", 2000}}));
    // Each half's net pay follows its own correction.
    EXPECT_EQ(stored_totals(), (Rows{{"3548.39"}, {"4935.48"}}));
    EXPECT_EQ(broken_statements(db), QStringList{});
}

// Its lines were worked out over its range: moved, it would free days that it paid, or lock days that nothing
// pays. The form shows the range and does not take it, and the save refuses a moved one.
TEST_P(Wages, ASettlementKeepsTheRangeThatItsLinesWereWorkedOutOver) {
    given_two_drivers();
    const Screen form = open_march();
    form.click("保存");
    const QString number = form.value("yw_code").text();
    const Screen stored = open(settlement_form, s_open{.s_event = "MOD", .ywcode = number});
    for (const Screen& screen : {form, stored})
        for (const char* column : {"settlement_dates", "settlement_datee"})
            EXPECT_FALSE(screen.cells("dw_wages_settlement_main").can_edit(1, column)) << column;

    stored.cells("dw_wages_settlement_main")
        .control()
        .current()
        .set("settlement_datee", DateTime(QDate(2024, 4, 30), QTime(0, 0)));
    stored.click("保存");
    EXPECT_EQ(
        said(),
        "存盘成功! | 结算单 " + number +
            " 的结算区间 2024-03-01 至 2024-03-31 不能修改！\n如须另行结算，请先删除该结算单，再重新结算。");
    stored.cells(lines).type(1, "实发工资", "3000.50");
    stored.cells("dw_wages_settlement_main")
        .control()
        .current()
        .set("settlement_datee", DateTime(QDate(2024, 3, 31), QTime(0, 0)));
    stored.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select settlement_dates, settlement_datee, totalmoney from vx_wages_settlement_main"),
              (Rows{{"2024-03-01", "2024-03-31", "7000.50"}}));
}

// However a month's days are split, in whatever order they are settled, and when a part is made anew, the
// days a to b of a month of D days pay round(A × b ÷ D) − round(A × (a − 1) ÷ D) of its item A as it stands
// when the part is made. An item lowered or raised in the month reaches only the later parts, for their own
// days. What a clerk corrects in a part is that part's own, however far it lies from the month's item.
TEST_P(Wages, AMonthsStandingItemsArePaidOnceHoweverItsDaysAreSplit) {
    given_driver("01", "王五", {{"基本工资", 3000}, {"公积金", to_decimal("360.50")}});
    given_driver("02", "李军", {{"基本工资", 3000}});
    given("vx_ysgl_driver_overtime",
          {{"yw_code", "1"}, {"yw_date", "2024-03-10 08:00:00"}, {"driver", "李军"}, {"overtimeprice", 150}});
    // A step settles its days, corrects the stored settlement that begins on its first day, deletes the first
    // that is stored, or sets 王五's item in the wage items. A correction types 王五's item, which moves his
    // 实发工资 by as much, before the first save of a new settlement or into a stored one.
    enum Act { settle, correct, remove, set };
    struct Step {
        QDate first, last;
        Act act = settle;
        QString amount = {};
        const char* item = "基本工资";
    };
    const QDate march_1(2024, 3, 1), march_16(2024, 3, 16), february_20(2024, 2, 20);
    const struct {
        std::vector<Step> steps;
        Rows paid;  // His 基本工资 and 公积金, by settlement.
        Decimal total;
    } cases[] = {
        {{{march_1, {2024, 3, 15}}, {march_16, {2024, 3, 31}}},
         {{"2024-03-01", "1451.61", "174.44"}, {"2024-03-16", "1548.39", "186.06"}},
         to_decimal("5789.50")},
        {{{{2024, 3, 11}, {2024, 3, 20}}, {march_1, {2024, 3, 10}}, {{2024, 3, 21}, {2024, 3, 31}}},
         {{"2024-03-11", "967.74", "116.29"},
          {"2024-03-01", "967.74", "116.29"},
          {"2024-03-21", "1064.52", "127.92"}},
         to_decimal("5789.50")},
        {{{february_20, {2024, 3, 10}}, {{2024, 3, 11}, {2024, 3, 31}}, {{2024, 2, 1}, {2024, 2, 19}}},
         {{"2024-02-20", "2002.22", "240.60"},
          {"2024-03-11", "2032.26", "244.21"},
          {"2024-02-01", "1965.52", "236.19"}},
         to_decimal("11429.00")},
        // Each part by itself would round to 1034.48, 931.03 and 1034.48, a fen short of the month.
        {{{{2024, 2, 1}, {2024, 2, 10}}, {{2024, 2, 11}, {2024, 2, 19}}, {{2024, 2, 20}, {2024, 2, 29}}},
         {{"2024-02-01", "1034.48", "124.31"},
          {"2024-02-11", "931.04", "111.88"},
          {"2024-02-20", "1034.48", "124.31"}},
         to_decimal("5639.50")},
        {{{march_1, {2024, 3, 15}},
          {march_16, {2024, 3, 31}},
          {.act = remove},
          {march_1, {2024, 3, 10}},
          {{2024, 3, 11}, {2024, 3, 15}}},
         {{"2024-03-16", "1548.39", "186.06"},
          {"2024-03-01", "967.74", "116.29"},
          {"2024-03-11", "483.87", "58.15"}},
         to_decimal("5789.50")},
        // A one-off bonus on a whole month.
        {{{march_1, {2024, 3, 31}}, {march_1, {}, correct, "50", "奖励"}},
         {{"2024-03-01", 3000, "360.50"}},
         to_decimal("5839.50")},
        // Lowered after the first half, the item takes nothing back from the days already paid.
        {{{march_1, {2024, 3, 15}}, {.act = set, .amount = "0"}, {march_16, {2024, 3, 31}}},
         {{"2024-03-01", "1451.61", "174.44"}, {"2024-03-16", "0.00", "186.06"}},
         to_decimal("4241.11")},
        {{{{2024, 2, 1}, {2024, 2, 14}}, {.act = set, .amount = "1000"}, {{2024, 2, 15}, {2024, 2, 29}}},
         {{"2024-02-01", "1448.28", "174.03"}, {"2024-02-15", "517.24", "186.47"}},
         to_decimal("4605.02")},
        {{{march_1, {2024, 3, 10}},
          {.act = set, .amount = "1000"},
          {{2024, 3, 11}, {2024, 3, 20}},
          {.act = set, .amount = "3100"},
          {.act = set, .amount = "0", .item = "公积金"},
          {{2024, 3, 21}, {2024, 3, 31}}},
         {{"2024-03-01", "967.74", "116.29"},
          {"2024-03-11", "322.58", "116.29"},
          {"2024-03-21", "1100.00", "0.00"}},
         to_decimal("5307.74")},
        // The first half is corrected to the whole month: the second still pays its days, and so does the
        // first half made anew.
        {{{march_1, {2024, 3, 15}},
          {march_1, {}, correct, "3000"},
          {march_16, {2024, 3, 31}},
          {.act = remove},
          {march_1, {2024, 3, 15}}},
         {{"2024-03-16", "1548.39", "186.06"}, {"2024-03-01", "1451.61", "174.44"}},
         to_decimal("5789.50")},
        {{{march_1, {2024, 3, 15}, settle, "1000"}, {march_16, {2024, 3, 31}}},
         {{"2024-03-01", "1000.00", "174.44"}, {"2024-03-16", "1548.39", "186.06"}},
         to_decimal("5337.89")},
        // Past the month, or below nothing: stored as typed.
        {{{march_1, {2024, 3, 15}},
          {march_16, {2024, 3, 31}},
          {march_1, {}, correct, "1451.62"},
          {march_16, {}, correct, "-4451.62"},
          {march_16, {}, correct, "50", "奖励"}},
         {{"2024-03-01", "1451.62", "174.44"}, {"2024-03-16", "-4451.62", "186.06"}},
         to_decimal("-160.50")},
        {{{february_20, {2024, 3, 10}},
          {february_20, {}, correct, "2500"},
          {{2024, 3, 11}, {2024, 3, 31}},
          {{2024, 2, 1}, {2024, 2, 19}}},
         {{"2024-02-20", "2500.00", "240.60"},
          {"2024-03-11", "2032.26", "244.21"},
          {"2024-02-01", "1965.52", "236.19"}},
         to_decimal("11926.78")},
    };
    for (const auto& [steps, paid, total] : cases) {
        QStringList said_by_steps;
        for (const Step& step : steps) {
            if (step.act == remove) {
                ASSERT_TRUE(wages::delete_settlement(
                    db,
                    db.scalar("select yw_code from vx_wages_settlement_main order by xh limit 1").text()));
                continue;
            }
            if (step.act == set) {
                db.execute(QString("update %1 set %2 = ? where code = '01'").arg(wage_items, step.item),
                           {to_decimal(step.amount)});
                continue;
            }
            const Screen form =
                step.act == settle
                    ? open(settlement_form, s_open{.s_event = "ADD", .dates = step.first, .datee = step.last})
                    : open(settlement_form,
                           s_open{.s_event = "MOD",
                                  .ywcode = number_of(qPrintable(step.first.toString(Qt::ISODate)))});
            if (!step.amount.isEmpty()) {
                const Cells wages = form.cells(lines);
                const int his = wages.find("driver", "王五");
                wages.type(his, step.item, step.amount);
            }
            form.click("保存");
            said_by_steps << "存盘成功!";
        }
        const QString first_day = steps.front().first.toString(Qt::ISODate);
        EXPECT_EQ(said(), said_by_steps.join(" | ")) << first_day.toStdString();
        EXPECT_EQ(
            rows("select m.settlement_dates, d.基本工资, d.公积金 from vx_wages_settlement_detail d join "
                 "vx_wages_settlement_main m using (yw_code) where d.driver = '王五' order by m.xh"),
            paid)
            << first_day.toStdString();
        EXPECT_EQ(db.scalar("select sum(totalmoney) from vx_wages_settlement_main").decimal(), total)
            << first_day.toStdString();
        EXPECT_EQ(broken_statements(db), QStringList{}) << first_day.toStdString();
        for (const char* table :
             {"vx_wages_settlement_main", "vx_wages_settlement_detail", "vx_wages_settlement_month"})
            db.execute(QString("delete from ") + table);
        db.execute(QString("update %1 set 基本工资 = 3000, 公积金 = case code when '01' then 360.50 end")
                       .arg(wage_items));
    }
}

// What a settlement paid him stays his under the code that the register gives him meanwhile, and the rest of
// the month pays its days of his new 基本工资.
TEST_P(Wages, ADriverWhoseCodeChangedKeepsWhatHeWasPaid) {
    given_driver("000001", "王五", {{"基本工资", 3000}});
    given("ba_car_unit_info", {{"车属单位", "一队"}});
    open(settlement_form, s_open{.s_event = "ADD", .dates = QDate(2024, 3, 1), .datee = QDate(2024, 3, 15)})
        .click("保存");
    const Screen driver = open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = "000001"});
    for (const auto& [column, text] :
         {std::pair("code", "000009"), {"driver_car", "A1"}, {"department", "一队"}})
        driver.type(column, text);
    driver.click("保存");
    db.execute(QString("update ") + wage_items + " set 基本工资 = 3100");
    open(settlement_form, s_open{.s_event = "ADD", .dates = QDate(2024, 3, 16), .datee = QDate(2024, 3, 31)})
        .click("保存");
    EXPECT_EQ(said(), "存盘成功! | 保存成功! | 存盘成功!");
    EXPECT_EQ(rows("select code, 基本工资 from vx_wages_settlement_detail order by xh"),
              (Rows{{"000009", "1451.61"}, {"000009", "1600.00"}}));
    EXPECT_EQ(broken_statements(db), QStringList{});

    // His old code is free again, since nothing paid under it remains.
    const Screen newcomer = open("w_main_ba_user_info", s_open{.s_event = "ADD"});
    EXPECT_EQ(newcomer.value("code"), "000010");
    save_driver(newcomer, "赵六", "000001");
    EXPECT_EQ(said(), "保存成功!");
}

// A name that the records of a driver, renamed or deleted, still carry is not given to another: a settlement
// of their days made anew would pay him what the other did. Nor is the code under which a deleted driver was
// paid, by which his lines say whom they paid.
TEST_P(Wages, AFreedNameOrCodeDoesNotBringAnotherDriversRecords) {
    pinned_clock = DateTime(QDate(2026, 1, 5), QTime(9, 0));
    given("ba_car_unit_info", {{"车属单位", "一队"}});
    given_driver("000001", "赵刚", {{"基本工资", 3000}});
    given_driver("000002", "李军", {{"基本工资", 3000}});
    given(
        "vx_ysgl_driver_leave",
        {{"yw_code", "000001"}, {"yw_date", "2025-12-04 08:00:00"}, {"driver", "赵刚"}, {"debitprice", 100}});
    open(settlement_form, s_open{.s_event = "ADD", .dates = QDate(2025, 12, 1), .datee = QDate(2025, 12, 31)})
        .click("保存");
    const QString december = number_of("2025-12-01");
    const auto name = [&](const QString& code, const QString& driver) {
        const Screen form = code.isEmpty()
                                ? open("w_main_ba_user_info", s_open{.s_event = "ADD"})
                                : open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = code});
        save_driver(form, driver);
        return form.value("code").text();
    };
    EXPECT_EQ(name("000001", "赵刚一"), "000001");
    will_answer(Answer::yes);
    open("w_wages_settlement_list").click("删除");
    const QString refused =
        "姓名“赵刚”还记在以前那位驾驶员的记录上：结算单 " + december +
        " 中编号 000001 的工资、请假记录 000001。\n这个姓名不能再给另一位驾驶员，否则重新结算工资时会把这些"
        "记录算给他，请另取一个能区分开的姓名。";
    EXPECT_EQ(name("", "赵刚"), "000003");
    EXPECT_EQ(name("000002", "赵刚"), "000002");
    EXPECT_EQ(said(),
              "存盘成功! | 保存成功! | 是否确定删除指定记录? | "
              "驾驶员“赵刚”不在驾驶员档案中，删除此结算单后其请假记录（000001）的工资将无法结算！\n"
              "如须删除，请先在驾驶员信息管理中把编号 000001 的驾驶员（现名“赵刚一”）改回“赵刚”。 | " +
                  refused + " | " + refused);
    EXPECT_EQ(rows("select code, driver from ba_car_driver_info order by xh"),
              (Rows{{"000001", "赵刚一"}, {"000002", "李军"}}));
    // His own name he may take back.
    EXPECT_EQ(name("000001", "赵刚"), "000001");
    EXPECT_EQ(said(), "保存成功!");
    EXPECT_EQ(broken_statements(db), QStringList{});

    db.execute("delete from ba_car_driver_info where code = '000001'");
    const Screen form = open("w_main_ba_user_info", s_open{.s_event = "ADD"});
    EXPECT_EQ(form.value("code"), "000003");
    save_driver(form, "赵六", "000001");
    EXPECT_EQ(said(), "用户编号 000001 的工资已付给已删除的驾驶员 赵刚，请另取一个编号!");
    EXPECT_EQ(name("", "赵刚"), "000003");
    // Without the settlement, as older books may be, the leave alone carries the name.
    db.execute("delete from vx_wages_settlement_detail");
    EXPECT_EQ(name("", "赵刚"), "000003");
    EXPECT_EQ(said(), refused +
                          " | 姓名“赵刚”还记在以前那位驾驶员的记录上：请假记录 000001。\n这个姓名不能再给"
                          "另一位驾驶员，否则重新结算工资时会把这些记录算给他，请另取一个能区分开的姓名。");
    EXPECT_EQ(rows("select code, driver from ba_car_driver_info order by xh"), (Rows{{"000002", "李军"}}));
}

// On 12-29 the dialog proposes December up to today, and a range that ends after today is refused: its days
// would be locked against leave and overtime, and a trip on them would be paid by no later settlement.
TEST_P(Wages, NoDayThatHasNotComeIsSettled) {
    pinned_clock = DateTime(QDate(2026, 12, 29), QTime(9, 0));
    given_two_drivers();
    const Screen list = open("w_wages_settlement_list");
    for (const QString last_day : {"2026-12-31", ""}) {
        on_dialog("w_wages_settlement_add", [&](Screen range) {
            if (last_day.isEmpty()) on_dialog(settlement_form, [&](Screen form) { form.click("保存"); });
            if (!last_day.isEmpty()) range.fill("至", last_day);
            range.click("确定");
            EXPECT_EQ(range.is_open(), !last_day.isEmpty());
        });
        list.click("新增");
    }
    EXPECT_EQ(said(),
              "结算区间的截至日期 2026-12-31 晚于今天 2026-12-29，还没到的日子不能结算工资！ | 存盘成功!");
    EXPECT_EQ(rows("select settlement_dates, settlement_datee from vx_wages_settlement_main"),
              (Rows{{"2026-12-01", "2026-12-29"}}));
}

// One who has left is paid for what he still did in the range, as anyone is, and for nothing else.
TEST_P(Wages, ALeaverHasALineOnlyWhenTheRangeHoldsATripLeaveOrOvertimeOfHis) {
    given_two_drivers();
    const std::tuple<const char*, const char*, const char*, const char*, int> leavers[] = {
        {"03", "老赵", "vx_car_Vehicle_management", "driverwages", 70},
        {"04", "老钱", "vx_ysgl_driver_leave", "debitprice", 80},
        {"05", "老孙", "vx_ysgl_driver_overtime", "overtimeprice", 50},
        {"06", "老李", "vx_ysgl_driver_overtime", "overtimeprice", 60},
    };
    for (const auto& [code, name, table, amount, money] : leavers) {
        given_driver(code, name, {{"基本工资", 1000}});
        const bool in_april = QString(code) == "06";
        given(table, {{"yw_code", code},
                      {"yw_date", *DateTime::parse(in_april ? "2024-04-01 00:00:01" : "2024-03-31 15:00:00")},
                      {"driver", name},
                      {amount, money}});
    }
    db.execute("update ba_car_driver_info set quit = 'Y' where code >= '03'");
    db.execute("update ba_car_driver_info set quit = 'N' where code = '02'");
    const Cells wages = open_march().cells(lines);
    EXPECT_EQ(wages.column("driver"), (Values{"王五", "李军", "老赵", "老钱", "老孙"}));
    EXPECT_EQ(wages.column("实发工资"), (Values{3000, 4000, 1070, 920, 1050}));
}

// What another desk stores of the items while this desk types them counts at the save: items that keep within
// what a settlement keeps where they are typed, and pass it only with what the other desk stored meanwhile,
// are refused where they were typed and store nothing, where both were stored and every settlement of the
// month was refused over them.
TEST_P(Wages, ItemsPastWhatASettlementKeepsOnlyWithAnotherDesksAreRefusedAtTheSave) {
    const QString limit = "，超过了工资结算最多能记的 99,999,999,999.99，请改正“基本工资”";
    const std::pair<const char*, QString> others[] = {
        {"update table_工资项目设置表 set 基本工资 = 60000000000 where code = '02'",
         "结算金额：由“各驾驶员的工资项目”算出 120,000,000,000.00" + limit},
        {"update table_工资项目设置表 set 房租补贴 = 60000000000 where code = '01'",
         "实发工资：由“基本工资”和“房租补贴”算出 120,000,000,000.00" + limit},
    };
    for (const auto& [other_desk, refusal] : others) {
        SCOPED_TRACE(other_desk);
        db.execute(QString("delete from ") + wage_items);
        db.execute("delete from ba_car_driver_info");
        given_driver("01", "王五", {{"基本工资", 0}});
        given_driver("02", "李军", {{"基本工资", 0}});
        const Screen list = open("w_driver_wages_list");
        const Cells items = list.cells();
        const int row = items.find("driver", "王五");
        items.type(row, "基本工资", "60000000000");
        EXPECT_EQ(said(), "");
        db.execute(other_desk);
        list.click("保存");
        EXPECT_EQ(said(), refusal);
        EXPECT_EQ(rows(QString("select 基本工资 from ") + wage_items + " where code = '01'"), Rows{{0}});
        EXPECT_EQ(items.control().current_row(), row);
        EXPECT_EQ(items.control().item(items.control().current_item()).name, "基本工资");
        // Typed over, the amount that keeps within it is stored.
        list.keys("39999999999.99");
        list.click("保存");
        said();
        EXPECT_EQ(rows(QString("select 基本工资 from ") + wage_items + " where code = '01'"),
                  Rows{{to_decimal("39999999999.99")}});
        list.close();
        said();
    }
}

// Another desk moves the register's codes while the grid is open: 删除 is refused over the code that it
// shows, and once the grid is read again takes away the row that was shown.
TEST_P(Wages, AnItemRowIsDeletedAsItWasShownThoughTheRegisterMovedTheCodes) {
    given_two_drivers();
    const Screen list = open("w_driver_wages_list");
    for (const auto& [from, to] : {std::pair("02", "03"), {"01", "02"}})
        for (const QString table : {"ba_car_driver_info", wage_items})
            db.execute("update " + table + " set code = ? where code = ?", {to, from});
    list.cells().click(list.cells().find("driver", "李军"));
    standing_answer = Answer::yes;
    list.click("删除");
    EXPECT_EQ(said(), "要删除的第2行（李军）中“编号”已在别处被改为 03，请核对后再删除");
    list.click("删除");
    said();
    EXPECT_EQ(rows(QString("select code, driver from ") + wage_items + " order by xh"),
              (Rows{{"02", "王五"}}));
}

// What the lines were worked out from besides trips, leave and overtime: who is in service, and his items.
TEST_P(Wages, ASettlementLeftOpenWhileTheRegisterOrTheItemsChangeIsNotSavedAsItWas) {
    given_two_drivers();
    const char* changes[] = {
        "update ba_car_driver_info set quit = 'Y' where code = '02'",
        "update table_工资项目设置表 set 基本工资 = 4500 where code = '02'",
        "insert into ba_car_driver_info (code, driver) values ('03', '新人')",
    };
    for (const char* change : changes) {
        const Screen form = open_march();
        db.execute(change);
        form.click("保存");
        EXPECT_EQ(said(), changed_meanwhile) << change;
        db.execute("delete from vx_wages_settlement_detail");
        db.execute("delete from vx_wages_settlement_main");
    }
}

// The sample pays last month whatever today is, and leaves this month to the demo's first 新增.
TEST_P(Wages, TheSampleLeavesThisMonthToSettleOnAnyDay) {
    for (const QDate day : {QDate(2027, 1, 1), QDate(2026, 12, 31), QDate(2027, 1, 31), QDate(2024, 3, 1),
                            QDate(2024, 3, 31), QDate(2026, 12, 1)}) {
        pinned_clock = DateTime(day, QTime(9, 0));
        ScratchDatabase books(GetParam(), ScratchDatabase::all_tables);
        Database sample(books.location());
        add_sample_data(sample);
        const QString when = day.toString(Qt::ISODate);
        EXPECT_EQ(broken_statements(sample), QStringList{}) << when.toStdString();
        const QDate first(day.year(), day.month(), 1);
        EXPECT_EQ(wages::settlement_of_days(sample, first, first.addMonths(1).addDays(-1)), std::nullopt)
            << when.toStdString();
        // What the sample's settlement has settled it has paid.
        const Record paid = *sample
                                 .one_row(
                                     "select yw_code, settlement_dates, settlement_datee from "
                                     "vx_wages_settlement_main")
                                 .record;
        for (const char* table :
             {"vx_car_Vehicle_management", "vx_ysgl_driver_leave", "vx_ysgl_driver_overtime"})
            for (const Record& unpaid :
                 sample.query(QString("select yw_code, driver from ") + table +
                                  " r where yw_date >= ? and yw_date < ? and not exists (select 1 from "
                                  "vx_wages_settlement_detail d where d.yw_code = ? and d.driver = r.driver)",
                              {paid["settlement_dates"].date(), paid["settlement_datee"].date().addDays(1),
                               paid["yw_code"]}))
                ADD_FAILURE() << when.toStdString() << " " << table << " "
                              << unpaid["yw_code"].text().toStdString();
    }
}

}  // namespace
