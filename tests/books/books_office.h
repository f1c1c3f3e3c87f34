#pragma once

#include "tests/plan/returns_office.h"

// An office in the middle of things: trip DB1 is out and reported but not audited, order DD2 waits for its
// audit and DD3 for vehicles, and the fleet 一队 is owed the bills B1 and B2.
class BooksOffice : public ReturnsOffice {
protected:
    BooksOffice() {
        change(trips, "DB1", {{"payablewages", 800}});
        given_fuel("油卡加油", "YK1", 200);
        given_fuel("定点加油", null, 300);
        given_road_card_use("LK1", 15);
        given("ba_car_word_list", {{"kind", "pay"}, {"word", "现金"}});
        // The repair bills below are owed to a shop of the fleet's name.
        given("ba_car_repair_info", {{"repair", "一队"}});
        given_order("DD2");
        given_order("DD3", {{"checkstates", "Y"}, {"plan_tonnum", 30}, {"surplusnum", 30}});
        for (const char* number : {"B1", "B2"}) given_repair_bill(number);
    }

    // A repair bill of 100 that the fleet 一队 is owed.
    void given_repair_bill(const QString& number) {
        given("vx_ysgl_payable_main", {{"yw_code", number},
                                       {"yw_date", db.now()},
                                       {"company", "一队"},
                                       {"应付金额", 100},
                                       {"未付金额", 100},
                                       {"本次金额", 0},
                                       {"billtype", "应付维修"},
                                       {"settlementtype", "挂账"}});
    }

    // A saved freight settlement note, not yet audited, that pays that much of each of the bills.
    void given_note(const QString& number, const QStringList& bills, const Value& payment) {
        given("vx_finance_payable_main",
              {{"yw_code", number}, {"settlementdate", db.now()}, {"company", "一队"}});
        for (const QString& bill : bills)
            given("vx_finance_payable_detail",
                  {{"yw_code", number}, {"po_no", bill}, {"company", "一队"}, {"付款金额", payment}});
    }

    Screen open_document(const QString& class_name, const char* mode, const QString& number = {}) {
        return open(class_name, s_open{.s_event = mode, .ywcode = number});
    }

    // Opens a list with the cursor on that document.
    Screen open_list_at(const QString& class_name, const QString& number) {
        const Screen list = open(class_name);
        list.cells().click(list.cells().find("yw_code", number));
        return list;
    }
};
