// A list read again after a form or a dialog stands on the document that the clerk stood on, by its key,
// whatever another desk has added meanwhile, so that the next 修改 opens that document and no other; where
// that is gone, on the row that has taken its place.

#include "tests/support/office.h"

namespace {

using Lists = Office;
ON_BOTH_DATABASES(Lists);

TEST_P(Lists, AListReadAgainAfterAFormStaysOnTheClerksRow) {
    const DateTime today = db.now();
    given("ba_car_purchase_info", {{"purchase_No", "K1"}, {"purchase_company", "东方旅行社"}});
    struct Case {
        const char *list, *form, *table, *key;
        std::function<void(const QString& number)> given;
        const char* modify = "修改";
        const char* closing = nullptr;  // Else the title bar's button.
        bool deletes = true;            // With 删除.
        bool closes_once_gone = true;   // Closes as asked after another desk deleted its document.
        const char* acting = nullptr;   // A button that the form is left by, after it has acted.
    };
    const auto trip = [&](const QString& number) {
        given("vx_car_Vehicle_management", {{"yw_code", number},
                                            {"yw_date", today},
                                            {"cc_date", today},
                                            {"plan_code", "DD" + number},
                                            {"cp", "浙A1"},
                                            {"unit", "一队"},
                                            {"driver", "李军"},
                                            {"cc_state", "已出车"}});
    };
    const auto audited_trip = [&](const QString& number) {
        trip(number);
        db.execute(
            "update vx_car_Vehicle_management set checkstates = 'Y', cc_state = '已回车' "
            "where yw_code = ?",
            {number});
    };
    const Case cases[] = {
        {"w_car_plan_register_list", "w_car_plan_register", "vx_car_sendplan_main", "yw_code",
         [&](const QString& number) {
             given("vx_car_sendplan_main", {{"yw_code", number},
                                            {"yw_date", today},
                                            {"chartered_company", "东方旅行社"},
                                            {"driver_line", "黄山"},
                                            {"state", "未分配"}});
         }},
        {"w_finance_payable_list", "w_finance_payable_main", "vx_finance_payable_main", "yw_code",
         [&](const QString& number) {
             given("vx_finance_payable_main",
                   {{"yw_code", number}, {"settlementdate", today}, {"company", "一队"}});
         }},
        {"w_finance_receivable_list", "w_finance_receivable_main2", "vx_finance_receivable_main", "yw_code",
         [&](const QString& number) {
             given("vx_finance_receivable_main",
                   {{"yw_code", number}, {"settlementdate", today}, {"company", "东方旅行社"}});
         }},
        {"w_car_leave_list", "w_car_leave_register_add", "vx_ysgl_driver_leave", "yw_code",
         [&](const QString& number) {
             given("vx_ysgl_driver_leave", {{"yw_code", number}, {"yw_date", today}, {"driver", "李军"}});
         }},
        {"w_driver_yuzhi_free_list", "w_driver_yuzhi_free_main", "Table_车主预支登记表", "预支单号",
         [&](const QString& number) {
             given("Table_车主预支登记表", {{"预支单号", number},
                                            {"预支时间", today},
                                            {"车牌号", "浙A1"},
                                            {"驾驶员", "李军"},
                                            {"预支金额", 100},
                                            {"当前余额", 100}});
         }},
        {"w_wages_settlement_list", "w_wages_settlement_register", "vx_wages_settlement_main", "yw_code",
         [&](const QString& number) {
             given("vx_wages_settlement_main", {{"yw_code", number}, {"yw_date", today}});
         }},
        {"w_car_account_audit_list", "w_car_return_account_check", "vx_car_Vehicle_management", "yw_code",
         trip, "审核", nullptr, false, true, "审核"},
        {"w_car_account_audit_list", "w_car_return_account_uncheck", "vx_car_Vehicle_management", "yw_code",
         audited_trip, "反审核", nullptr, false, true, "反审核"},
        {"w_car_return_account_list", "w_car_return_account", "vx_car_Vehicle_management", "yw_code", trip,
         "修改", nullptr, false},
        {"w_main_ba_user", "w_main_ba_user_info", "ba_car_driver_info", "code",
         [&](const QString& number) {
             given("ba_car_driver_info", {{"code", number},
                                          {"driver", "司机" + number},
                                          {"driver_car", "A1"},
                                          {"department", "一队"}});
         },
         "修改驾驶员", "关闭", false},
        // Saved unchanged with 确定, the dialog has the list read again.
        {"w_user_list", "w_user_account", "tuser", "userid",
         [&](const QString& number) {
             given("tuser", {{"userid", number},
                             {"username", "用户" + number},
                             {"operid", number.right(4)},
                             {"is_admin", "N"}});
         },
         "修改", "确定", false, false},
    };
    for (const Case& listed : cases) {
        const QString label = listed.list;
        // Several lists show one table: each starts afresh.
        db.execute(
            QString("delete from %1 where %2 between '000010' and '000014'").arg(listed.table, listed.key));
        for (const char* number : {"000011", "000012", "000013", "000014"}) listed.given(number);
        const Screen list = open(listed.list);
        const Cells rows = list.cells();
        // Besides those given here, such as the user signed in.
        const int listed_at_first = rows.row_count();
        rows.click(rows.find(listed.key, "000012"));
        const auto stands_on = [&] { return rows.value(rows.control().current_row(), listed.key); };
        const auto another_desk = [&](const QString& sql) {
            on_dialog(listed.form, [&](Screen form) {
                sql.isEmpty() ? listed.given("000010") : void(db.execute(sql.arg(listed.table, listed.key)));
                listed.closing ? form.click(listed.closing) : form.close();
            });
            list.click(listed.modify);
        };

        // Another desk adds one while the form is open, which is closed unchanged.
        another_desk({});
        EXPECT_EQ(rows.row_count(), listed_at_first + 1) << label;
        EXPECT_EQ(stands_on(), "000012") << label;

        // And deletes another, which may be listed above this one.
        another_desk("delete from %1 where %2 = '000011'");
        EXPECT_EQ(rows.row_count(), listed_at_first) << label;
        EXPECT_EQ(stands_on(), "000012") << label;

        // And deletes this one: the list stands where it stood, on the neighbour.
        if (!listed.closes_once_gone) {
            said();
            list.close();
            continue;
        }
        const int stood = rows.control().current_row();
        another_desk("delete from %1 where %2 = '000012'");
        EXPECT_EQ(rows.row_count(), listed_at_first - 1) << label;
        EXPECT_EQ(rows.control().current_row(), std::min(stood, listed_at_first - 1)) << label;

        // Deleted here, after its question, the document leaves the cursor on its neighbour too.
        if (listed.deletes) {
            rows.click(2);
            standing_answer = Answer::yes;
            list.click("删除");
            standing_answer.reset();
            EXPECT_EQ(rows.row_count(), listed_at_first - 2) << label;
            EXPECT_EQ(rows.control().current_row(), 2) << label;
        }
        // The form acts, and is closed: the list stands on the document that it acted on.
        if (listed.acting) {
            const Value acted_on = stands_on();
            on_dialog(listed.form, [&](Screen form) {
                form.click(listed.acting);
                listed.closing ? form.click(listed.closing) : form.close();
            });
            list.click(listed.modify);
            EXPECT_EQ(stands_on(), acted_on) << label;
        }
        said();
        list.close();
    }
}

}  // namespace
