#include "runtime/database/sql_tokens.h"
#include "schema/schema.h"
#include "tests/support/books.h"
#include "tests/support/office.h"

namespace {

class Statements : public Office {
protected:
    Statements() { add_sample_data(db); }
};
ON_BOTH_DATABASES(Statements);

TEST_P(Statements, HoldForTheSample) {
    EXPECT_EQ(broken_statements(db), QStringList{});
}

// Each fault that a desk could leave behind is named by the statement that it breaks.
TEST_P(Statements, NameWhatIsWrong) {
    const struct {
        const char* fault;
        const char* breaks;
    } cases[] = {
        {"update vx_ysgl_receivable_main set 未付金额 = 0 where settlementtype = '挂账'",
         "a bill's amount is what is paid, discounted and open"},
        {"update vx_ysgl_payable_main set 应付金额 = null, 未付金额 = null where billtype = '应付运费'",
         "a bill's amount is what is paid, discounted and open"},
        {"update vx_ysgl_receivable_main set 已收金额 = 应收金额 + 0.01, 未付金额 = -0.01 where "
         "settlementtype = "
         "'挂账'",
         "no bill is paid past its amount"},
        {"update vx_ysgl_payable_main set 已付金额 = 应付金额 - 0.01, 未付金额 = 0.01 where 应付金额 < 0",
         "no bill is paid past its amount"},
        {"update vx_gas_payable_main set checkstates = null",
         "a payable has been paid what audited notes paid"},
        {"delete from vx_ysgl_receivable_main where yw_code in (select yw_code from vx_car_sendplan_main)",
         "an audited order owes its total"},
        {"delete from vx_car_sendplan_main where yw_code in (select plan_code from "
         "vx_car_Vehicle_management)",
         "every trip's order exists"},
        {"delete from vx_car_card_charge where kind = '路卡'",
         "an audited trip took from the cards just what"},
        {"update vx_car_roadcard set dq_price = dq_price - 1", "a balance lost just what audits took"},
        {"update Table_车主预支登记表 set 当前余额 = 当前余额 - 1", "an advance is its audited claims"},
        {"delete from vx_boutique_stock_info where 数量 > 0", "stock holds what audited goods-in brought"},
        {"update IC_INFO_MAIN set amount = amount + 1 where CardStatus = '1'", "a holder's cards hold what"},
        {"update VX_qxqp_cw_business_fy set yw_date = null", "a document can be found in its list"},
        {"update vx_other_income_main set costitem = ''", "a document can be found in its list"},
        {"update vx_wages_settlement_detail set 实发工资 = 实发工资 + 1 where driver = '李军'",
         "a wage settlement's total is the net pay of its lines"},
        {"delete from vx_wages_settlement_main", "a wage line has its settlement"},
        {"insert into vx_wages_settlement_detail (yw_code, driver, 实发工资) select 'GZ2', driver, 实发工资 "
         "from "
         "vx_wages_settlement_detail where driver = '李军'; insert into vx_wages_settlement_main (yw_code, "
         "yw_date, settlement_dates, settlement_datee, totalmoney) select 'GZ2', yw_date, settlement_datee, "
         "settlement_datee, (select 实发工资 from vx_wages_settlement_detail where yw_code = 'GZ2') from "
         "vx_wages_settlement_main",
         "no driver's day lies in two settlements"},
        {"update ba_car_driver_info set driver = driver || '二'", "an unpaid trip, leave or overtime names"},
        {"insert into ba_car_driver_info (code, driver, quit) values ('000099', '李军', 'Y')",
         "no two drivers share a name"},
        // The sample has settled February, of 29 days.
        {"insert into vx_wages_settlement_month (yw_code, code, driver, month, item, days, month_amount, "
         "paid) select yw_code, code, driver, settlement_dates, '基本工资', 29, 基本工资, 基本工资 - 0.01 "
         "from vx_wages_settlement_detail d join vx_wages_settlement_main m using (yw_code) where driver = "
         "'李军'",
         "a month's standing item at an unchanged amount adds up to it over its parts"},
        {"insert into vx_wages_settlement_month (yw_code, code, driver, month, item, days, month_amount, "
         "paid) select yw_code, code, driver, settlement_dates, '基本工资', 1, 基本工资, -0.01 from "
         "vx_wages_settlement_detail d join vx_wages_settlement_main m using (yw_code) where driver = '李军'",
         "no part of an item that is not negative pays less than nothing"},
        {"insert into vx_wages_settlement_month (yw_code, code, driver, month, item, days, month_amount, "
         "paid) select 'GZ2', code, driver, settlement_dates, '基本工资', 29, 基本工资, 基本工资 from "
         "vx_wages_settlement_detail d join vx_wages_settlement_main m using (yw_code) where driver = '李军'",
         "a settlement's part of a month's item has its line"},
        {"update vx_wages_settlement_detail set code = '000099' where driver = '李军'",
         "no name that records carry belongs to two drivers"},
        {"update vx_other_expenditure_main set yw_code = (select min(预支单号) from Table_车主预支登记表)",
         "one number names one document"},
        {"update IC_INFO_MAIN set CardStatus = '1'", "a holder has one card in use"},
        {"update BA_userkind set pay_user = 1.5 where userkindid = '01'", "a category's two shares lie"},
        {"update BA_userkind set pay_depart = 0.6 where userkindid = '02'", "a category's two shares lie"},
        {"update IC_INFO_MAIN set pay_depart = null", "a card in use of a holder's category carries"},
        {"insert into IC_OperLog (CardNo, CardMakeDate, UserId, OperStatus) select CardNo, CardMakeDate, "
         "UserId, "
         "OperStatus from IC_OperLog where OperStatus = '退卡'",
         "a card is returned once"},
        {"update IC_INFO_MAIN set cardno = '8600000001' where CardStatus = '2'",
         "a card number is live for one holder at most"},
        {"update ba_qxqp_cangku_info set mc = mc || '二'",
         "every stock ledger row names a warehouse that exists"},
        {"delete from BA_user where userid in (select userid from IC_INFO_MAIN where CardStatus = '1')",
         "a card in use is a holder's of the register"},
    };
    const Openings before = openings(db);
    for (const auto& [fault, breaks] : cases) {
        EXPECT_FALSE(db.transact([&, fault = fault, breaks = breaks] {
            for (const QString& statement : sql_statements(fault)) db.execute(statement);
            const QStringList broken = broken_statements(db, &before);
            EXPECT_TRUE(
                std::ranges::any_of(broken, [&](const QString& line) { return line.startsWith(breaks); }))
                << fault << "\n"
                << broken.join('\n').toStdString();
            return silent_refusal();
        }));
    }
}

// A batch's result that says a card was topped up names what its press booked, to the cent.
TEST_P(Statements, NameABatchResultWithoutItsAmount) {
    given("IC_INFO_DETAIL",
          {{"UserID", "000099"}, {"Type", "2"}, {"amount", -50}, {"personal_amount", -15}, {"press", "p"}});
    const struct {
        const char* result;
        bool holds;
    } cases[] = {
        {"充值成功! 本次取出: 50.00，退还个人: 15.00", true},
        {"充值失败!不是在用卡,不能充值取款!", true},
        {"充值成功!", false},
        {"充值成功! 本次充值: 150.00，个人应支付: 15.00", false},
        {"充值成功! 本次取出: 50.00，退还个人: 5.00", false},
        {"充值成功! 本次充值: 50.00，个人应支付: 15.00", false},
        {"充值成功! 本次取出: 15.00，退还个人: 50.00", false},
    };
    for (const auto& [result, holds] : cases)
        EXPECT_EQ(results_without_their_amounts(db, {{"000099", result}}).isEmpty(), holds) << result;
}

}  // namespace
