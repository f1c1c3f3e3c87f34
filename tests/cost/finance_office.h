#pragma once

#include "tests/support/office.h"

// How the bills and a note's lines are called on one side of the books.
struct SideNames {
    QString bills, amount, paid;
    QString line_open, payment, payment_total;
};
inline const SideNames receivable{
    "vx_ysgl_receivable_main", "应收金额", "已收金额", "未收金额", "本次金额", "实收金额"};
inline const SideNames payable{
    "vx_ysgl_payable_main", "应付金额", "已付金额", "未付金额", "付款金额", "sfprice"};

struct NoteCase {
    QString window, ledger, prefix, bill_type;
    SideNames side = payable;

    bool has_discounts() const { return prefix != "CW"; }
    QString headers() const { return "vx_" + ledger + "_main"; }
    QString lines() const { return "vx_" + ledger + "_detail"; }
};

inline const NoteCase receivable_note{"w_finance_receivable_main2", "finance_receivable", "YS", "应收运费",
                                      receivable},
    freight_note{"w_finance_payable_main", "finance_payable", "YF", "应付运费"},
    fuel_note{"w_gas_payable_main_new", "gas_payable", "JY", "应付加油"},
    parts_note{"w_partssale_payable_main_new", "partssale_payable", "PJ", "应付配件采购"},
    repair_note{"w_repair_payable_main_new", "repair_payable", "WX", "应付维修"},
    plain_receivable_note{"w_finance_receivable_main", "finance_receivable", "CW", "应收运费", receivable},
    plain_fuel_note{"w_gas_payable_main", "gas_payable", "CW", "应付加油"},
    plain_parts_note{"w_partssale_payable_main", "partssale_payable", "CW", "应付配件采购"},
    plain_repair_note{"w_repair_payable_main", "repair_payable", "CW", "应付维修"},
    // The freight payable note in the shape of a fee document.
    toolbar_note{"w_finance_payable_main2", "finance_payable", "GYF", "应付运费"};

// An office that deals with one counterparty, 东方, and short ways to give it bills and to work notes.
class FinanceOffice : public Office {
protected:
    FinanceOffice() {
        given("BA_Corp", {{"CorpName", "通达运输"}});
        given("ba_car_purchase_info", {{"purchase_No", "K1"}, {"purchase_company", "东方"}});
        given("ba_car_word_list", {{"kind", "pay"}, {"word", "现金"}});
        // The same name in each register of creditors, so that every note can be made out to it.
        given("ba_car_unit_info", {{"单位编号", "D9"}, {"车属单位", "东方"}});
        given("ba_car_gasstation_info", {{"gas_no", "G9"}, {"gas_station", "东方"}});
        given("ba_car_repair_info", {{"repairid", "R9"}, {"repair", "东方"}});
        given("ba_car_supplier_info", {{"id", "S9"}, {"supplier", "东方"}});
    }

    // Raised today and untouched; `details` changes that.
    void given_bill(const NoteCase& kind, const QString& number, const Value& amount,
                    const Fields& details = {}) {
        Fields bill{{"yw_code", number},        {"yw_date", db.now()},        {"company", "东方"},
                    {kind.side.amount, amount}, {"未付金额", amount},         {"本次金额", 0},
                    {"settlementtype", "挂账"}, {"billtype", kind.bill_type}, {"cp", "浙A1"}};
        if (kind.side.bills == receivable.bills) bill.push_back({"khcode", "K1"});
        given(kind.side.bills, bill);
        change(kind.side.bills, number, details);
    }

    // Settled today, not audited, and paying 10 of the bill B1.
    void given_note(const NoteCase& kind, const QString& number, const Fields& details = {}) {
        given(kind.headers(), {{"yw_code", number},
                               {"settlementdate", db.now()},
                               {"company", "东方"},
                               {kind.side.payment_total, 10}});
        given(kind.lines(),
              {{"yw_code", number}, {"po_no", "B1"}, {kind.side.line_open, 100}, {kind.side.payment, 10}});
        change(kind.headers(), number, details);
    }

    // As another desk would, behind the open windows' backs.
    void change(const QString& table, const QString& number, const Fields& fields) {
        if (!fields.empty()) db.update(table, fields, "yw_code = ?", {number});
    }

    Screen open_note(const NoteCase& kind, const char* mode, const QString& number = {}) {
        return open(kind.window, s_open{.s_event = mode, .ywcode = number});
    }

    void choose_party(const NoteCase& kind, const Screen& note) {
        if (kind.side.bills == payable.bills) return note.type("company", "东方");
        on_dialog("w_company_data_query", [](Screen chooser) { chooser.click("选择返回"); });
        note.click("选择");
    }

    // A new note with the open bills of 东方.
    Screen start_note(const NoteCase& kind) {
        const Screen note = open_note(kind, "ADD");
        choose_party(kind, note);
        return note;
    }

    static Cells lines_of(const NoteCase& kind, const Screen& note) {
        return note.cells("dw_" + kind.ledger + "_detail");
    }

    // Saves without auditing, and gives the number.
    QString save(const NoteCase& kind, const Screen& note) {
        if (kind.has_discounts()) will_answer(Answer::no);
        note.click("保存");
        EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
        return note.value("yw_code").text();
    }

    // Paid, discount, open and state of each bill, by number.
    Rows balances(const NoteCase& kind) {
        return rows("select " + kind.side.paid + ", 已优惠总金额, 未付金额, settlementtype from " +
                    kind.side.bills + " order by yw_code");
    }

    void empty_the_books(const NoteCase& kind) {
        for (const QString& table : {kind.headers(), kind.lines(), kind.side.bills})
            db.execute("delete from " + table);
    }
};
