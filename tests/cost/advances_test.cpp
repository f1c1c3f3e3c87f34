/*
 * Drives the advance, claim and prepayment windows as a user would, then checks both the messages
 * shown and the rows stored. An advance starts with its whole amount as balance; a claim leaves it
 * unchanged until the audit, which adds the claimed amount to 以冲金额 and takes it off 当前余额. Tests
 * store rows directly or through the forms, press buttons, and compare said(), which joins the
 * messages since it was last read. Several keep a form or list open while the stored rows change,
 * to check that the decision rests on the database and not on the screen.
 */
#include "runtime/value/clock.h"
#include "runtime/value/format.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

constexpr auto advances = "Table_车主预支登记表";
constexpr auto claims = "Table_车主报销记录表";
constexpr auto advance_form = "w_driver_yuzhi_free_main";
constexpr auto claim_form = "w_driver_free_baoxiao_main";
constexpr auto claim_list = "w_driver_free_baoxiao_list";

// The sentence stops before its verb, so a test appends 修改 or 删除 to name the action refused.
const QString claimed = "该预支单在报销管理里已有冲账单号，，为保证数据的准确性，不能再";
const QString audited = "该单已经审核，为保证数据的准确性，不能再";
const QString awaits_audit = "该预支单在报销管理里还有未审核的单据，请审核后再报销登记";
// What a claim past its advance's balance is told, naming both amounts.
QString too_much(const QString& advance, const QString& balance, const QString& amount) {
    return "报销金额不能大于当前余额'' 请重新填写!\n预支单 " + advance + " 当前余额 " + balance +
           "，报销金额 " + amount;
}
const QString no_plate = "车牌号'' 字段不能为空!";

class Advances : public Office {
protected:
    // The balance starts equal to the amount and 以冲金额 is left unset, so balances() shows null
    // there until a claim is audited. The amount may itself be null, which gives an advance that
    // no claim can be booked on.
    void given_advance(const QString& number, const Value& amount, const QString& plate = "浙A1") {
        given(advances, {{"预支单号", number},
                         {"预支时间", db.now()},
                         {"车牌号", plate},
                         {"驾驶员", "李军"},
                         {"预支金额", amount},
                         {"当前余额", amount}});
    }

    // Writes the row past the form's checks: the advance need not exist, and its balance is
    // neither read nor changed. 审核 and 预支结余 are not set, so the claim counts as unaudited and its
    // remainder reads back as null.
    void given_claim(const QString& number, const QString& advance, const Value& amount) {
        given(claims, {{"报销单号", number},
                       {"预支单号", advance},
                       {"报销时间", db.now()},
                       {"车牌号", "浙A1"},
                       {"报销金额", amount}});
    }

    Screen open_form(const char* class_name, const char* mode, const QString& number = {}) {
        return open(class_name, s_open{.s_event = mode, .ywcode = number});
    }

    void choose(const Screen& form, const QString& advance) {
        // The handler has to be in place before the click, because the click is what opens the
        // chooser.
        on_dialog("w_car_data_yuzhi_query", [=](Screen chooser) {
            chooser.cells().double_click(chooser.cells().find("预支单号", advance));
        });
        form.click("...");
    }

    QString audit(const Screen& list, const QString& claim) {
        // The row is found by what the list shows, which may be older than what is stored.
        list.cells().click(list.cells().find("报销单号", claim));
        standing_answer = Answer::yes;
        list.click("审核");
        // Cuts the question only where another message follows it, leaving the outcome to compare.
        // Messages not yet read before the audit would come back too, so read said() first.
        return said().remove("你确定要立即审核该单? | ");
    }

    Rows balances() {
        return rows("select 预支金额, 以冲金额, 当前余额 from Table_车主预支登记表 order by id");
    }
};
ON_BOTH_DATABASES(Advances);

// Follows one advance of 1000.10 through two claims to the report: 300.20 leaves 699.90, and
// 699.90 then leaves 0.
TEST_P(Advances, AnAdvanceAlwaysEqualsItsAuditedClaimsPlusItsBalance) {
    // Numbers drawn at the highest value end in 99. The second claim would get the same number as
    // the first, and the rows below expect it to end in 01 instead.
    pinned_random = [](int highest) { return highest; };
    given("table_车辆登记表", {{"车牌号码", "浙A7"}});
    given("ba_car_driver_info", {{"code", "000001"}, {"driver", "李军"}});
    const Screen report = open("w_driver_yuzhi_free_report");
    on_dialog(advance_form, [&](Screen form) {
        // Saved three times as the form fills up: without a plate, without an amount, then
        // complete. That gives the two refusals and the one success expected below.
        form.click("保存");
        on_dialog("w_car_data_query", [](Screen chooser) { chooser.cells().double_click(1); });
        form.click("...");
        form.click("保存");
        form.type("驾驶员", "李军");
        form.cells().key_in(1, "预支金额", "1000.10");
        form.click("保存");
        EXPECT_EQ(said(), no_plate + " | 预支金额'' 字段不能为空! | 存盘成功!");
        EXPECT_TRUE(printed_by([&] { form.click("打印"); }).contains("ZC24030514070999车牌号:浙A7"));
    });
    report.click("预支登记");
    EXPECT_EQ(balances(), (Rows{{"1000.10", null, "1000.10"}}));

    const Screen list = open(claim_list);
    // The first pair fixes the element type, and the braces after it convert to that type.
    for (const auto& [amount, left] : {std::pair("300.20", "699.90"), {"699.90", "0"}}) {
        QString number;
        on_dialog(claim_form, [&](Screen form) {
            number = form.value("报销单号").text();
            // The amount first: the choice has to work the remainder out again.
            form.type("报销金额", amount);
            choose(form, "ZC24030514070999");
            EXPECT_EQ(form.value("预支结余"), left);
            // Amount plus remainder gives back the balance before this claim: 300.20 + 699.90 =
            // 1000.10, so 1000.11 is the smallest amount to be refused. Decimal sums keep the cent
            // exact.
            const QString balance = (Value(amount).decimal() + Value(left).decimal()).text(),
                          past =
                              (Value(amount).decimal() + Value(left).decimal() + to_decimal("0.01")).text();
            form.type("报销金额", past);
            form.click("保存");
            EXPECT_EQ(said(),
                      too_much("ZC24030514070999", yuan(to_decimal(balance)), yuan(to_decimal(past))));
            // The cursor is left in the amount to correct.
            const DataWindow& master = form.cells().control();
            EXPECT_EQ(master.item(master.current_item()).name, "报销金额");
            form.type("报销金额", amount);
            form.click("保存");
            EXPECT_EQ(said(), "存盘成功!");
            // Five characters, such as 300.2, match whether or not the print keeps the last zero.
            EXPECT_TRUE(
                printed_by([&] { form.click("打印"); }).contains("报销金额:" + QString(amount).left(5)));
        });
        list.click("报销登记");
        // The audit must come before the next round, since the second claim is made against the
        // balance that the first one leaves.
        EXPECT_EQ(audit(list, number), "该单审核成功！");
        EXPECT_EQ(balances()[0][2], left);
    }
    // A claim keeps the balance it was made against, 1000.10 and then 699.90, although the advance
    // itself ends at 0.
    EXPECT_EQ(rows("select 报销单号, 车牌号, 驾驶员, 当前余额, 预支结余, 录入人, 审核, 审核人, 审核时间 "
                   "from Table_车主报销记录表 order by id"),
              (Rows{{"BX24030514070999", "浙A7", "李军", "1000.10", "699.90", "张三", "1", "clerk", db.now()},
                    {"BX24030514070901", "浙A7", "李军", "699.90", 0, "张三", "1", "clerk", db.now()}}));
    report.fill("车牌号", "A7");
    report.press(Qt::Key_Return);
    EXPECT_EQ((Values{report.value("compute_1"), report.value("compute_2"), report.value("compute_3")}),
              (Values{"1000.10", "1000.10", 0}));
}

TEST_P(Advances, AClaimHoldsItsAdvanceAndAnAuditHoldsItsClaimEvenAgainstAFormLeftOpen) {
    given_advance("ZC1", 1000);
    // Both windows are opened before the claim exists, so the refusals below can only come from
    // looking at the stored rows again.
    const Screen advance = open_form(advance_form, "MOD", "ZC1"),
                 advance_list = open("w_driver_yuzhi_free_list");
    given_claim("BX1", "ZC1", 300);
    advance.type("预支金额", "200");
    advance.click("保存");
    advance_list.click("修改");
    advance_list.click("删除");
    EXPECT_EQ(said(), claimed + "修改 | " + claimed + "修改 | " + claimed + "删除");

    // The claim form and the second list are loaded while BX1 is still unaudited, and go on
    // showing it so after the audit.
    const Screen claim = open_form(claim_form, "MOD", "BX1"), list = open(claim_list),
                 stale_list = open(claim_list);
    EXPECT_EQ(audit(list, "BX1"), "该单审核成功！");
    EXPECT_EQ(audit(stale_list, "BX1"), "该单已经审核，无需再审核！");
    claim.type("报销金额", "1");
    claim.click("保存");
    stale_list.click("修改");
    stale_list.click("删除");
    EXPECT_EQ(said(), audited + "修改 | " + audited + "修改 | " + audited + "删除");
    EXPECT_EQ(balances(), (Rows{{1000, 300, 700}}));
    // The 1 typed into the open form was not stored; the claim stays at the 300 that was booked.
    EXPECT_EQ(rows("select 报销金额 from Table_车主报销记录表"), Rows{{300}});

    // No button or cell may be usable, for an audited claim opened to modify as for an advance
    // opened only to show.
    for (const Screen& locked : {open_form(claim_form, "MOD", "BX1"), open_form(advance_form, "SHOW", "ZC1")})
        EXPECT_FALSE(locked.can_click("...") || locked.can_click("保存") ||
                     locked.cells().can_edit(1, "备注"));
}

TEST_P(Advances, AnUnauditedClaimCanBeDeletedAndThenItsAdvance) {
    given_advance("ZC1", 1000);
    given_claim("BX1", "ZC1", 300);
    const Screen form = open_form(advance_form, "MOD", "ZC1");
    // The order matters: the advance can go only once its claim is gone. The balance is the same
    // in both rounds, because an unaudited claim had taken nothing from it.
    for (const char* class_name : {claim_list, "w_driver_yuzhi_free_list"}) {
        EXPECT_EQ(balances(), (Rows{{1000, null, 1000}}));
        const Screen list = open(class_name);
        // The no comes first and must delete nothing; two questions but a single success message
        // show that.
        for (const Answer answer : {Answer::no, Answer::yes}) {
            will_answer(answer);
            list.click("删除");
        }
        EXPECT_EQ(said(), "是否确定删除指定记录? | 是否确定删除指定记录? | 数据删除成功");
        EXPECT_EQ(list.cells().row_count(), 0);
    }
    // The form still holds the deleted advance, and saving must not bring it back.
    form.click("保存");
    EXPECT_EQ(said(), "请检查输入是否正确!");
}

// The form chooses ZC1 at a balance of 1000, which another claim then lowers to 700 before the
// form is saved.
TEST_P(Advances, AClaimIsSavedAgainstItsAdvanceAsThatIsStoredNow) {
    given_advance("ZC1", 1000);
    const Screen form = open_form(claim_form, "ADD");
    choose(form, "ZC1");
    form.type("报销金额", "800");

    given_claim("BX1", "ZC1", 300);
    form.click("保存");
    // Choosing the advance is refused even in the form of the very claim that awaits audit.
    choose(open_form(claim_form, "MOD", "BX1"), "ZC1");
    EXPECT_EQ(said(), awaits_audit + " | " + awaits_audit);

    EXPECT_EQ(audit(open(claim_list), "BX1"), "该单审核成功！");
    form.click("保存");
    // The balance is now 700, so 800 is refused and exactly 700 is accepted. Saving 600 afterwards
    // changes the same row, which is not blocked by its own unaudited claim, and leaves 100.
    for (const char* amount : {"700", "600"}) {
        form.type("报销金额", amount);
        form.click("保存");
    }
    EXPECT_EQ(said(), too_much("ZC1", "700.00", "800.00") + " | 存盘成功! | 存盘成功!");
    EXPECT_EQ(rows("select 当前余额, 报销金额, 预支结余 from Table_车主报销记录表 where 审核 = '0'"),
              (Rows{{700, 600, 100}}));
}

// A number typed by hand is taken as the chooser takes it, or refused at once.
TEST_P(Advances, ARetypedAdvanceNumberIsTheAdvanceThatItNames) {
    given_advance("ZC1", 1000);
    given_advance("ZC2", 5000, "浙A2");
    const Screen form = open_form(claim_form, "ADD");
    choose(form, "ZC1");
    form.type("报销金额", "100");
    form.type("预支单号", "ZC9");
    EXPECT_EQ(said(), "预支单号：没有单号为 ZC9 的预支单，请按 … 从列表中选择");
    // An unknown number clears the balance taken from the earlier choice, so the old figures
    // cannot be saved under it.
    EXPECT_EQ(form.value("当前余额"), null);
    // The cursor stays in the number, and the keys after the message replace it.
    form.keys("ZC2");
    form.press(Qt::Key_Tab);
    EXPECT_EQ(form.value("车牌号"), "浙A2");

    // Escape drops the half-typed number, so the save goes through with ZC2: 5000 - 100 = 4900.
    form.cells().key_in(1, "预支单号", "x");
    form.press(Qt::Key_Escape);
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");

    given_claim("BX1", "ZC1", 300);
    const Screen reopened = open_form(claim_form, "MOD", form.value("报销单号").text());
    // Lower case still finds ZC1, whose unaudited claim causes the refusal. Escape then brings
    // back ZC2 with its 5000.
    reopened.type("预支单号", "zc1");
    reopened.press(Qt::Key_Escape);
    EXPECT_EQ(reopened.value("当前余额"), 5000);
    reopened.click("保存");
    EXPECT_EQ(said(), awaits_audit + " | 存盘成功!");
    EXPECT_EQ(rows("select 预支单号, 车牌号, 预支结余 from Table_车主报销记录表 order by id"),
              (Rows{{"ZC2", "浙A2", 4900}, {"ZC1", "浙A1", null}}));
}

TEST_P(Advances, TheAuditBooksTheStoredClaimNotTheListedOne) {
    given_advance("ZC1", 1000);
    given_advance("ZC2", null);
    given_claim("changed", "ZC1", 300);
    given_claim("deleted", "ZC1", 1);
    given_claim("of no amount", "ZC2", 1);
    given_claim("of no advance", "ZC3", 1);
    const Screen list = open(claim_list);
    // Changed behind the open list, which still shows 300 for this claim and still has a row for
    // the deleted one.
    db.execute("update Table_车主报销记录表 set 报销金额 = 150.5 where 报销单号 = 'changed'");
    db.execute("delete from Table_车主报销记录表 where 报销单号 = 'deleted'");

    EXPECT_EQ(audit(list, "deleted"), "该单审核失败！");
    EXPECT_EQ(audit(list, "of no amount"), "原预支金额为0,不能报销审核！");
    // A missing advance gets the same message as one whose amount is null.
    EXPECT_EQ(audit(list, "of no advance"), "原预支金额为0,不能报销审核！");
    list.cells().click(1);
    // Overrides, for the next question, the standing yes that audit() left behind.
    will_answer(Answer::no);
    list.click("审核");
    EXPECT_EQ(said(), "你确定要立即审核该单?");
    EXPECT_EQ(last_message().preset, Answer::no);
    // Neither the three failed audits nor the declined one may leave a claim marked.
    EXPECT_EQ(rows("select 1 from Table_车主报销记录表 where 审核 = '1'"), Rows{});

    EXPECT_EQ(audit(list, "changed"), "该单审核成功！");
    // Books the stored 150.50, not the listed 300: 1000 - 150.50 = 849.50. The advance without an
    // amount stays null throughout.
    EXPECT_EQ(balances(), (Rows{{1000, "150.50", "849.50"}, {null, null, null}}));
}

TEST_P(Advances, TheChooserOpensOnAdvancesInUseAndFindsTheRest) {
    // One transaction holds all 502 inserts; if it fails, the assertion ends the test.
    ASSERT_TRUE(db.transact([&] {
        given_advance("old and spent", 0, "浙B9");
        given_advance("old and open", 10);
        for (int n = 1; n <= 500; ++n) given_advance(QString("ZC%1").arg(1000 + n), 0);
        return done();
    }));
    const Screen chooser = open("w_car_data_yuzhi_query");
    // Of 502 advances only the oldest, with nothing left, is missing. The next oldest stays listed
    // because it still has 10.
    EXPECT_EQ(chooser.cells().row_count(), 501);
    EXPECT_EQ(chooser.value("预支单号"), "old and open");
    // Part of a plate is enough and the blanks around it are ignored. The search also reaches the
    // advance that the opening list left out.
    chooser.fill("车牌", " B9 ");
    chooser.click("检索");
    EXPECT_EQ(chooser.cells().column("预支单号"), Values{"old and spent"});
    chooser.fill("车牌", "");
    chooser.fill("预支单号", "ZC1007");
    chooser.click("检索");
    EXPECT_EQ(chooser.cells().column("预支单号"), Values{"ZC1007"});
}

// Recomputes the stored totals from the audited claims. The 审核 test sits in the join, not in a
// where clause, so an advance without audited claims keeps its row and counts as 0.
TEST_P(Advances, TheSampleAdvancesAddUp) {
    add_sample_data(db);
    EXPECT_EQ(
        rows("select 预支单号, coalesce(以冲金额, 0), 当前余额 from Table_车主预支登记表 order by id"),
        rows("select a.预支单号, coalesce(sum(报销金额), 0), round(预支金额 - coalesce(sum(报销金额), 0), 2) "
             "from Table_车主预支登记表 a left join Table_车主报销记录表 c on c.预支单号 = a.预支单号 "
             "and 审核 = '1' group by a.id order by a.id"));
}

TEST_P(Advances, PrepaymentsReceivedAndPaidShareOneRegister) {
    // Both entries draw 427; the second is expected to move on to 428.
    pinned_random = [](int) { return 427; };
    given("ba_car_word_list", {{"kind", "drive_place"}, {"word", "黄山"}});
    given("ba_car_supplier_info", {{"supplier", "万通汽配"}});
    const Screen list = open("w_ysgl_finance_pepaid_list");
    for (const auto& [title, caption, party] :
         {std::tuple("预收款登记", "预收金额", "黄山"), {"预付款登记", "预付金额", "万通汽配"}}) {
        on_dialog("w_ysgl_finance_pepaid_main", [&](Screen form) {
            form.click("新增");
            DataWindow& fields = form.cells().control();
            EXPECT_EQ(form.window().windowTitle(), title);
            EXPECT_EQ(fields.describe("yfprice_t.text"), caption);
            // The choice of company depends on the kind: places from the word list when receiving,
            // suppliers when paying.
            EXPECT_EQ(fields.child("company").field(0, 1), party);
            form.click("保存");
            form.type("company", party);
            // Zero is refused as if the amount were empty, while a negative amount is saved.
            for (const char* amount : {"0", "-5.5"}) {
                form.type("yfprice", amount);
                form.click("保存");
            }
        });
        list.click(title);
        EXPECT_EQ(said(), "单位'' 字段不能为空! | 金额'' 字段不能为空! | 存盘成功!");
    }
    on_dialog("w_ysgl_finance_pepaid_main", [&](Screen form) {
        form.type("yfprice", "20");
        form.click("保存");
        form.type("yw_date", "");
        form.click("保存");
        // Answers the question asked when the dialog closes with the date cleared but not saved.
        will_answer(Answer::no);
    });
    list.click("修改");
    EXPECT_EQ(said(), "存盘成功! | 日期'' 字段不能为空! | 保存所做的改变吗?");
    EXPECT_EQ(list.cells().column("yw_code"), (Values{"SK2403050427", "SK2403050428"}));
    EXPECT_EQ(list.cells().column("human"), (Values{"张三", "clerk"}));
    // One entry was raised to 20 and the other is still -5.5, which add up to 14.50.
    EXPECT_EQ(list.value("compute_3"), "14.50");
    EXPECT_FALSE(list.can_click("删除"));
}

}  // namespace
