#include "tests/support/books.h"

#include "runtime/value/format.h"

namespace {

// Amounts differ only where they differ by a fen or more; SQLite's arithmetic leaves traces below that.
QString differ(const QString& a, const QString& b) {
    return QString("round(coalesce(%1, 0) - coalesce(%2, 0), 2) <> 0").arg(a, b);
}

const QString audited_payments_of_payable_notes = [] {
    QStringList lines;
    for (const char* ledger : {"finance_payable", "gas_payable", "partssale_payable", "repair_payable"})
        lines << QString(
                     "select d.po_no, d.付款金额 as paid from vx_%1_detail d join vx_%1_main m "
                     "on m.yw_code = d.yw_code where m.checkstates = 'Y'")
                     .arg(ledger);
    return lines.join(" union all ");
}();

// Where a list finds a document: its date, and the party that the list or a note asks for.
struct Listed {
    QString table, number, date, party;
};

const std::vector<Listed> listed{
    {"vx_car_sendplan_main", "yw_code", "yw_date", "chartered_company"},
    {"vx_car_Vehicle_management", "yw_code", "cc_date", "cp"},
    {"vx_finance_receivable_main", "yw_code", "settlementdate", "company"},
    {"vx_finance_payable_main", "yw_code", "settlementdate", "company"},
    {"vx_gas_payable_main", "yw_code", "settlementdate", "company"},
    {"vx_partssale_payable_main", "yw_code", "settlementdate", "company"},
    {"vx_repair_payable_main", "yw_code", "settlementdate", "company"},
    {"VX_qxqp_cw_custom_fy", "yw_code", "yw_date", "kh_name"},
    {"VX_qxqp_cw_custom_ys", "po_no", "po_date", "kh_name"},
    {"VX_qxqp_cw_business_fy", "yw_code", "yw_date", "gys_name"},
    {"VX_qxqp_cw_business_yf", "po_no", "po_date", "gys_name"},
    {"Table_车主预支登记表", "预支单号", "预支时间", "驾驶员"},
    {"Table_车主报销记录表", "报销单号", "报销时间", "预支单号"},
    {"vx_boutique_storage_main", "yw_code", "yw_date", "supplier_name"},
    {"vx_boutique_storage_main_xs", "yw_code", "yw_date", "supplier_name"},
    {"vx_boutique_return_main", "yw_code", "yw_date", "supplier_code"},
    {"vx_other_income_main", "yw_code", "yw_date", "costitem"},
    {"vx_other_expenditure_main", "yw_code", "yw_date", "costitem"},
    {"vx_wages_settlement_main", "yw_code", "yw_date", "yw_code"},
};

// The trips, leave and overtime whose wages no settlement has paid yet: those after the last settled day.
// Days are compared as the text of their dates, which both databases give as yyyy-mm-dd.
const QString unpaid_records = [] {
    const auto day = [](const char* moment) {
        return QString("substr(cast(%1 as text), 1, 10)").arg(moment);
    };
    QStringList records;
    for (const char* table : {"vx_car_Vehicle_management", "vx_ysgl_driver_leave", "vx_ysgl_driver_overtime"})
        records << QString(
                       "select '%1' as record, yw_code, driver from %1 where coalesce(driver, '') <> '' and "
                       "(not exists (select 1 from vx_wages_settlement_main) or %2 > (select "
                       "max(%3) from vx_wages_settlement_main))")
                       .arg(table, day("yw_date"), day("settlement_datee"));
    return records.join(" union all ");
}();

// The days of the month that a settlement's part of a month's item names by its first day.
const QString days_in_month = [] {
    const QString text = "cast(month as text)", year = "cast(substr(" + text + ", 1, 4) as integer)";
    return QString(
               "case substr(%1, 6, 2) when '02' then case when %2 % 4 = 0 and (%2 % 100 <> 0 or %2 % 400 = "
               "0) then 29 else 28 end when '04' then 30 when '06' then 30 when '09' then 30 when '11' then "
               "30 "
               "else 31 end")
        .arg(text, year);
}();

// What the stock ledger must hold of each goods document: its lines if audited, else nothing.
QString stock_booked_as_audited(const QString& header, const QString& lines, int sign) {
    const auto of_lines = [&](const char* column) {
        return QString(
                   "case when m.checkstates = 'Y' then %1 * coalesce((select sum(%2) from %3 d where "
                   "d.yw_code = m.yw_code), 0) else 0 end")
            .arg(sign)
            .arg(column, lines);
    };
    const auto booked = [](const char* column) {
        return QString("(select sum(%1) from vx_boutique_stock_info s where s.单据编号 = m.yw_code)")
            .arg(column);
    };
    return QString("select m.yw_code, m.checkstates, %1, %2 from %3 m where %4 or %5")
        .arg(of_lines("sl"), booked("数量"), header, differ(booked("数量"), of_lines("sl")),
             differ(booked("重量"), of_lines("by_4")));
}

// A bill that runs the other way, as a prepayment's, is paid with negative amounts, down to its amount.
QString paid_past_amount(const QString& table, const QString& amount, const QString& paid) {
    const QString settled = QString("coalesce(%1, 0) + coalesce(已优惠总金额, 0)").arg(paid);
    return QString(
               "select yw_code, %1, %2, 已优惠总金额 from %3 where (coalesce(%1, 0) >= 0 and round(%4 - "
               "coalesce(%1, 0), 2) > 0) or (%1 < 0 and round(%4 - %1, 2) < 0)")
        .arg(amount, paid, table, settled);
}

std::vector<Statement> all_statements() {
    std::vector<Statement> all{
        {"a bill's amount is what is paid, discounted and open",
         "select yw_code, 应收金额, 已收金额, 已优惠总金额, 未付金额 from vx_ysgl_receivable_main where "
         "应收金额 is null or " +
             differ("应收金额", "coalesce(已收金额, 0) + coalesce(已优惠总金额, 0) + coalesce(未付金额, 0)")},
        {"a bill's amount is what is paid, discounted and open",
         "select yw_code, 应付金额, 已付金额, 已优惠总金额, 未付金额 from vx_ysgl_payable_main where "
         "应付金额 is null or " +
             differ("应付金额", "coalesce(已付金额, 0) + coalesce(已优惠总金额, 0) + coalesce(未付金额, 0)")},
        {"no bill is paid past its amount",
         paid_past_amount("vx_ysgl_receivable_main", "应收金额", "已收金额")},
        {"no bill is paid past its amount", paid_past_amount("vx_ysgl_payable_main", "应付金额", "已付金额")},
        {"a receivable has been paid what audited notes paid on it",
         "select b.yw_code, b.已收金额, p.paid from vx_ysgl_receivable_main b left join (select d.po_no, "
         "sum(d.本次金额) as paid from vx_finance_receivable_detail d join vx_finance_receivable_main m on "
         "m.yw_code = d.yw_code where m.checkstates = 'Y' group by d.po_no) p on p.po_no = b.yw_code where " +
             differ("b.已收金额", "p.paid")},
        {"a payable has been paid what audited notes paid on it",
         "select b.yw_code, b.已付金额, p.paid from vx_ysgl_payable_main b left join (select po_no, "
         "sum(paid) "
         "as paid from (" +
             audited_payments_of_payable_notes + ") lines group by po_no) p on p.po_no = b.yw_code where " +
             differ("b.已付金额", "p.paid")},
        {"no order ends before it begins, nor asks for a negative total or advance",
         "select yw_code, ycdates, ycdatee, totalmoney, yfprice from vx_car_sendplan_main where ycdatee < "
         "ycdates or totalmoney < 0 or yfprice < 0"},
        {"an audited order owes its total",
         "select o.yw_code, o.totalmoney from vx_car_sendplan_main o where o.checkstates = 'Y' and not "
         "exists "
         "(select 1 from vx_ysgl_receivable_main b where b.yw_code = o.yw_code and b.billtype = '应收运费' "
         "and round(coalesce(b.应收金额, 0) - coalesce(o.totalmoney, 0), 2) = 0)"},
        {"an audited trip owes its fleet its wages",
         "select t.yw_code, t.payablewages from vx_car_Vehicle_management t where t.checkstates = 'Y' and "
         "not "
         "exists (select 1 from vx_ysgl_payable_main b where b.yw_code = t.yw_code and b.billtype = "
         "'应付运费' "
         "and round(coalesce(b.应付金额, 0) - coalesce(t.payablewages, 0), 2) = 0)"},
        {"an audited trip owes the stations what it refuelled on account",
         "select t.yw_code, f.amount, b.amount from vx_car_Vehicle_management t left join (select yw_code, "
         "sum(price) as amount from vx_car_gas_register where settlekind = '定点加油' group by yw_code) f on "
         "f.yw_code = t.yw_code left join (select by_1, sum(应付金额) as amount from vx_ysgl_payable_main "
         "where billtype = '应付加油' group by by_1) b on b.by_1 = t.yw_code where t.checkstates = 'Y' and " +
             differ("f.amount", "b.amount")},
        {"a fee document has its bill",
         "select f.yw_code from VX_qxqp_cw_custom_fy f where not exists (select 1 from "
         "vx_ysgl_receivable_main "
         "b where b.yw_code = f.yw_code) union all select f.po_no from VX_qxqp_cw_custom_ys f where not "
         "exists "
         "(select 1 from vx_ysgl_receivable_main b where b.yw_code = f.po_no) union all select f.yw_code "
         "from "
         "VX_qxqp_cw_business_fy f where not exists (select 1 from vx_ysgl_payable_main b where b.yw_code = "
         "f.yw_code) union all select f.po_no from VX_qxqp_cw_business_yf f where not exists (select 1 from "
         "vx_ysgl_payable_main b where b.yw_code = f.po_no)"},
        // Bills brought forward when the books were started are older than any order or trip in them, and
        // name none.
        {"a receivable is owed by an audited order or a customer's fee document",
         "select b.yw_code, b.billtype from vx_ysgl_receivable_main b where b.yw_date >= coalesce((select "
         "min(yw_date) from vx_car_sendplan_main), b.yw_date) and not exists (select 1 from "
         "vx_car_sendplan_main o where o.yw_code = b.yw_code and o.checkstates = 'Y' and b.billtype = "
         "'应收运费') and not exists (select 1 from VX_qxqp_cw_custom_fy f where f.yw_code = b.yw_code) and "
         "not exists (select 1 from VX_qxqp_cw_custom_ys f where f.po_no = b.yw_code)"},
        // Repairs and parts raise their bills in a workshop that keeps its own books; what it hands over
        // comes with no document here.
        {"a payable is owed for an audited trip or a fee document",
         "select b.yw_code, b.billtype, b.by_1 from vx_ysgl_payable_main b where b.billtype not in "
         "('应付维修', '应付配件采购') and b.yw_date >= coalesce((select min(yw_date) from "
         "vx_car_Vehicle_management), b.yw_date) and not exists (select 1 from vx_car_Vehicle_management t "
         "where "
         "t.checkstates = 'Y' and ((b.billtype = '应付运费' and t.yw_code = b.yw_code) or (b.billtype = "
         "'应付加油' and t.yw_code = b.by_1))) and not exists (select 1 from VX_qxqp_cw_business_fy f where "
         "f.yw_code = b.yw_code) and not exists (select 1 from VX_qxqp_cw_business_yf f where f.po_no = "
         "b.yw_code)"},
        {"a bill names its party",
         "select yw_code, company, khcode from vx_ysgl_receivable_main where coalesce(company, '') = '' or "
         "coalesce(khcode, '') = '' union all select yw_code, company, null from vx_ysgl_payable_main where "
         "coalesce(company, '') = ''"},
        {"an open receivable's customer is still the customer of that name",
         "select b.yw_code, b.company, b.khcode from vx_ysgl_receivable_main b where b.settlementtype <> "
         "'已付清' and not exists (select 1 from ba_car_purchase_info c where c.purchase_No = b.khcode and "
         "c.purchase_company = b.company)"},
        // A dispatch note may send a vehicle out on no order at all.
        {"every trip's order exists",
         "select t.yw_code, t.plan_code from vx_car_Vehicle_management t where coalesce(t.plan_code, '') <> "
         "'' "
         "and not exists (select 1 from vx_car_sendplan_main o where o.yw_code = t.plan_code)"},
        // A card number that two cards share charges both, so this holds only where numbers are unique.
        {"an audited trip took from the cards just what it used",
         "select t.yw_code, u.kind, u.amount, c.amount from vx_car_Vehicle_management t join (select "
         "yw_code, "
         "'油卡' as kind, sum(price) as amount from vx_car_gas_register where settlekind = '油卡加油' group "
         "by yw_code union all select yw_code, '路卡', sum(price) from vx_car_roadcard_use group by yw_code) "
         "u on u.yw_code = t.yw_code left join (select yw_code, kind, sum(price) as amount from "
         "vx_car_card_charge group by yw_code, kind) c on c.yw_code = t.yw_code and c.kind = u.kind where "
         "t.checkstates = 'Y' and " +
             differ("u.amount", "c.amount")},
        {"only an audited trip has taken from a card",
         "select c.yw_code, c.kind, c.price from vx_car_card_charge c where not exists (select 1 from "
         "vx_car_Vehicle_management t where t.yw_code = c.yw_code and t.checkstates = 'Y')"},
        {"an advance is its audited claims and its balance",
         "select a.预支单号, a.预支金额, a.以冲金额, a.当前余额, c.claimed from Table_车主预支登记表 a left "
         "join (select 预支单号, sum(报销金额) as claimed from Table_车主报销记录表 where 审核 = '1' group "
         "by 预支单号) c on c.预支单号 = a.预支单号 where " +
             differ("a.以冲金额", "c.claimed") + " or " +
             differ("a.预支金额", "coalesce(a.以冲金额, 0) + coalesce(a.当前余额, 0)")},
        {"a claim's advance exists",
         "select c.报销单号, c.预支单号 from Table_车主报销记录表 c where not exists (select 1 from "
         "Table_车主预支登记表 a where a.预支单号 = c.预支单号)"},
        {"stock holds what audited goods-in brought",
         stock_booked_as_audited("vx_boutique_storage_main", "vx_boutique_storage_detail", 1)},
        {"stock lost what audited goods-out took",
         stock_booked_as_audited("vx_boutique_storage_main_xs", "vx_boutique_storage_detail_xs", -1)},
        {"stock moves only for goods documents",
         "select s.单据编号, sum(s.数量) from vx_boutique_stock_info s where not exists (select 1 from "
         "vx_boutique_storage_main m where m.yw_code = s.单据编号) and not exists (select 1 from "
         "vx_boutique_storage_main_xs m where m.yw_code = s.单据编号) group by s.单据编号 having "
         "round(sum(s.数量), 2) <> 0 or round(sum(s.重量), 2) <> 0"},
        // A warehouse that holds nothing may be renamed, and the rows that brought its goods in and out then
        // name nobody; but they add up to nothing.
        {"every stock ledger row names a warehouse that exists",
         "select 仓库, 客户名称, 货物名称, sum(数量), sum(重量) from vx_boutique_stock_info s where not "
         "exists "
         "(select 1 from ba_qxqp_cangku_info w where w.mc = s.仓库) group by 仓库, 客户名称, 货物名称 having "
         "round(sum(数量), 2) <> 0 or round(sum(重量), 2) <> 0"},
        {"only an audited return has taken parts from a balance",
         "select d.yw_code, d.pjbm from vx_boutique_return_detail d join vx_boutique_return_main m on "
         "m.yw_code = d.yw_code where coalesce(m.checkstates, '') <> 'Y' and d.balance_xh is not null"},
        // A holder's money follows him to his new card, and a cancellation stores what it wrote off negated.
        {"a holder's cards hold what the ledger and the tills say",
         "select c.userid, c.amount, l.gain, m.spent from (select userid, sum(amount) as amount from "
         "IC_INFO_MAIN group by userid) c left join (select UserID, sum(case when Note in ('退卡', "
         "'无卡注销') "
         "then amount when Type in ('1', '2', '3') then amount when Type in ('-1', '-3') then -amount else 0 "
         "end) as gain from IC_INFO_DETAIL where Note <> '老卡转入值' group by UserID) l on l.UserID = "
         "c.userid "
         "left join (select UserID, sum(amount) as spent from POS_SALE_DETAIL group by UserID) m on m.UserID "
         "= "
         "c.userid where " +
             differ("c.amount", "coalesce(l.gain, 0) - coalesce(m.spent, 0)")},
        {"a wage settlement's total is the net pay of its lines",
         "select m.yw_code, m.totalmoney, l.net from vx_wages_settlement_main m left join (select yw_code, "
         "sum(实发工资) as net from vx_wages_settlement_detail group by yw_code) l on l.yw_code = m.yw_code "
         "where " +
             differ("m.totalmoney", "l.net")},
        {"a wage line has its settlement",
         "select d.yw_code, d.driver from vx_wages_settlement_detail d where not exists (select 1 from "
         "vx_wages_settlement_main m where m.yw_code = d.yw_code)"},
        // A settlement without a first day pays every day up to its last.
        {"no driver's day lies in two settlements",
         "select distinct a.driver, ma.yw_code, mb.yw_code from vx_wages_settlement_main ma join "
         "vx_wages_settlement_main mb on ma.yw_code < mb.yw_code join vx_wages_settlement_detail a on "
         "a.yw_code = ma.yw_code join vx_wages_settlement_detail b on b.yw_code = mb.yw_code and b.driver = "
         "a.driver where (ma.settlement_dates is null or ma.settlement_dates <= mb.settlement_datee) and "
         "(mb.settlement_dates is null or mb.settlement_dates <= ma.settlement_datee) and "
         "coalesce(ma.settlement_dates, ma.settlement_datee) <= ma.settlement_datee and "
         "coalesce(mb.settlement_dates, mb.settlement_datee) <= mb.settlement_datee"},
        // A month may be settled in parts, each paying its days' share of the month's items as they stood
        // then.
        {"a month's standing item at an unchanged amount adds up to it over its parts",
         "select code, month, item, sum(days), max(month_amount), sum(paid) from vx_wages_settlement_month "
         "group by code, month, item having min(month_amount) = max(month_amount) and sum(days) = " +
             days_in_month + " and " + differ("sum(paid)", "max(month_amount)")},
        {"no part of an item that is not negative pays less than nothing",
         "select yw_code, code, month, item, month_amount, paid from vx_wages_settlement_month where "
         "month_amount >= 0 and paid < 0"},
        {"a settlement's part of a month's item has its line",
         "select m.yw_code, m.driver, m.item, m.paid from vx_wages_settlement_month m where not exists "
         "(select 1 from vx_wages_settlement_detail d where d.yw_code = m.yw_code and d.driver = m.driver)"},
        // The month's wages find a driver's trips, leave and overtime by his name alone.
        {"no two drivers share a name",
         "select a.code, a.driver, b.code from ba_car_driver_info a join ba_car_driver_info b on b.driver = "
         "a.driver and b.xh > a.xh"},
        // A settlement's line says under which code it paid a name; a new settlement of its days would pay
        // the trips, leave and overtime of that name to whoever has it in the register.
        {"no name that records carry belongs to two drivers",
         "select driver, min(code), max(code) from (select code, driver from ba_car_driver_info union all "
         "select code, driver from vx_wages_settlement_detail) named where coalesce(driver, '') <> '' group "
         "by driver having count(distinct coalesce(code, '')) > 1"},
        {"an unpaid trip, leave or overtime names a driver of the register",
         "select r.record, r.yw_code, r.driver from (" + unpaid_records +
             ") r where not exists (select 1 from ba_car_driver_info d where d.driver = r.driver)"},
        // Kinds of document that share a prefix each draw numbers that neither holds.
        {"one number names one document",
         "select a.yw_code from vx_finance_payable_main a join VX_qxqp_cw_business_yf b on b.po_no = "
         "a.yw_code "
         "union all select a.yw_code from vx_other_expenditure_main a join Table_车主预支登记表 b on "
         "b.预支单号 = "
         "a.yw_code union all select a.yw_code from vx_boutique_storage_main a join vx_boutique_return_main "
         "b "
         "on b.yw_code = a.yw_code"},
        // What a holder pays himself of a meal or a top-up, and what his department pays, make up the whole.
        {"a category's two shares lie between 0 and 1 and add up to 1",
         "select userkindid, pay_user, pay_depart from BA_userkind where pay_user is null or pay_depart is "
         "null or pay_user < 0 or pay_user > 1 or pay_depart < 0 or pay_depart > 1 or round(pay_user + "
         "pay_depart, 2) <> 1"},
        {"a card in use of a holder's category carries its shares",
         "select cardno, userid from IC_INFO_MAIN where CardStatus = '1' and coalesce(Userkindid, '') <> '' "
         "and (pay_user is null or pay_depart is null)"},
        {"a holder has one card in use",
         "select userid, count(*) from IC_INFO_MAIN where CardStatus = '1' group by userid having count(*) > "
         "1"},
        // The log knows a card by its number, its holder and the moment it was made.
        {"a card is returned once",
         "select CardNo, UserId, CardMakeDate, count(*) from IC_OperLog where OperStatus = '退卡' group by "
         "CardNo, UserId, CardMakeDate having count(*) > 1"},
        // Each movement keeps the share of it that the cashier took or paid back, and a card that replaced a
        // lost or stopped one what the holder had paid of the balance it took over; a return of just what
        // they brought pays back just what they told.
        {"a returned card is paid back, of 个人支付, the sum of its movements' personal shares",
         "select r.CardNo, r.UserID, r.amount, r.personal_amount, m.told, c.carried_personal from "
         "IC_INFO_DETAIL r join IC_INFO_MAIN c on c.cardno = r.CardNo and c.userid = r.UserID and "
         "c.CardMakeDate = r.CardMakeDate left join (select CardNo, UserID, CardMakeDate, sum(case when Type "
         "= '-1' then -amount else amount end) as moved, sum(case when Type = '-1' then -personal_amount "
         "else "
         "personal_amount end) as told from IC_INFO_DETAIL where personal_amount is not null and Type in "
         "('1', '2', '-1') group by CardNo, UserID, CardMakeDate) m on m.CardNo = r.CardNo and m.UserID = "
         "r.UserID and m.CardMakeDate = r.CardMakeDate where r.Type = '-3' and (m.moved is not null or "
         "c.carried_amount is not null) and round(r.amount - coalesce(m.moved, 0) - "
         "coalesce(c.carried_amount, "
         "0), 2) = 0 and coalesce(m.told, 0) + coalesce(c.carried_personal, 0) between 0 and r.amount and " +
             differ("r.personal_amount", "coalesce(m.told, 0) + coalesce(c.carried_personal, 0)")},
        // Whatever the shares were when the money came, and whatever the tills took since.
        {"a return pays back of 个人支付 no more than it refunds, nor less than nothing",
         "select CardNo, UserID, amount, personal_amount from IC_INFO_DETAIL where Type = '-3' and "
         "personal_amount is not null and (personal_amount < 0 and amount >= 0 or personal_amount > 0 and "
         "amount <= 0 or personal_amount > amount and amount >= 0 or personal_amount < amount and amount < "
         "0)"},
        // Of a card on which every top-up told the holder's share; a carried-over balance brings what he
        // had paid of it.
        {"no card pays its holder back more of his own money than he paid in",
         "select c.cardno, c.userid, c.carried_personal, m.kept from IC_INFO_MAIN c join (select CardNo, "
         "UserID, CardMakeDate, sum(case when Type in ('1', '2') then personal_amount else -personal_amount "
         "end) as kept, sum(case when Type in ('1', '2') and personal_amount is null then 1 else 0 end) as "
         "untold from IC_INFO_DETAIL where Type in ('1', '2', '-1', '-3') group by CardNo, UserID, "
         "CardMakeDate) m on m.CardNo = c.cardno and m.UserID = c.userid and m.CardMakeDate = c.CardMakeDate "
         "where m.untold = 0 and round(coalesce(c.carried_personal, 0) + coalesce(m.kept, 0), 2) < 0"},
        // A desk that does not know whether a press was stored presses again under its name.
        {"no press of a batch or a reader button books a card twice",
         "select press, CardNo, UserID, count(*) from IC_INFO_DETAIL where press is not null group by press, "
         "CardNo, UserID having count(*) > 1"},
        {"a card number is live for one holder at most",
         "select cardno, count(distinct userid) from IC_INFO_MAIN where CardStatus in ('1', '2', '3') group "
         "by "
         "cardno having count(distinct userid) > 1"},
        {"a card in use is a holder's of the register",
         "select c.cardno, c.userid from IC_INFO_MAIN c where c.CardStatus = '1' and not exists (select 1 "
         "from BA_user u where u.userid = c.userid)"},
    };
    for (const Listed& list : listed)
        all.push_back({"a document can be found in its list",
                       QString("select '%1', %2 from %1 where %3 is null or coalesce(%4, '') = ''")
                           .arg(list.table, list.number, list.date, list.party)});
    return all;
}

// The balance of each card or part, with what audits have taken from it given back.
const std::vector<std::pair<QString, QString>> restored_balances{
    {"fuel card",
     "select xh, price + coalesce((select sum(c.price) from vx_car_card_charge c where c.kind = "
     "'油卡' and c.card_xh = f.xh), 0) from ba_car_fuel_card_info f where price is not null"},
    {"road card",
     "select xh, dq_price + coalesce((select sum(c.price) from vx_car_card_charge c where c.kind "
     "= '路卡' and c.card_xh = r.xh), 0) from vx_car_roadcard r where dq_price is not null"},
    {"part",
     "select xh, kcl + coalesce((select sum(d.sl) from vx_boutique_return_detail d where d.balance_xh "
     "= k.xh), 0) from VX_qxqp_qipei_KC_kucun_main k"},
};

}  // namespace

const std::vector<Statement>& statements_of_the_books() {
    static const std::vector<Statement> all = all_statements();
    return all;
}

Openings openings(Database& db) {
    Openings found;
    for (const auto& [what, sql] : restored_balances)
        for (const Record& row : db.query(sql)) {
            const Values& values = row.values();
            found[what + ' ' + values[0].text()] = values[1].decimal();
        }
    return found;
}

QStringList broken_statements(Database& db, const Openings* before) {
    QStringList broken;
    for (const Statement& statement : statements_of_the_books())
        for (const Record& row : db.query(statement.offending)) {
            QStringList values;
            for (const Value& value : row.values()) values << value.text();
            broken << statement.says + ": " + values.join(' ');
        }
    if (!before) return broken;
    const Openings now = openings(db);
    for (const auto& [what, balance] : *before)
        if (!now.contains(what) || now.at(what) != balance)
            broken << "a balance lost just what audits took: " + what + " opened with " +
                          Value(balance).text() + ", now " +
                          (now.contains(what) ? Value(now.at(what)).text() : "gone");
    return broken;
}

QStringList results_without_their_amounts(Database& db, const std::vector<BatchResult>& results) {
    QStringList broken;
    for (const auto& [userid, result] : results) {
        if (!result.startsWith("充值成功!")) continue;
        const std::vector<Record> booked = db.query(
            "select amount, personal_amount from IC_INFO_DETAIL where UserID = ? and press is not null order "
            "by id desc limit 1",
            {userid});
        // Which way the money went matters as much as how much: the cashier collects the share or pays it
        // back.
        const auto names_what_was_booked = [&] {
            if (booked.empty()) return false;
            const Decimal amount = booked.front()["amount"].decimal(),
                          personal = booked.front()["personal_amount"].decimal();
            return result.contains(amount < 0
                                       ? "本次取出: " + yuan(-amount) + "，退还个人: " + yuan(-personal)
                                       : "本次充值: " + yuan(amount) + "，个人应支付: " + yuan(personal));
        };
        if (!names_what_was_booked())
            broken << "no batch result is without its amount: " + userid + " " + result;
    }
    return broken;
}
