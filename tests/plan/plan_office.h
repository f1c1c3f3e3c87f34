#pragma once

#include "tests/support/office.h"

// An office with one customer and three vehicles, and short ways to put orders and trips into its books.
class PlanOffice : public Office {
protected:
    PlanOffice() {
        given("BA_Corp", {{"CorpName", "通达运输"}});
        given("ba_car_purchase_info", {{"purchase_No", "K1"},
                                       {"purchase_company", "东方旅行社"},
                                       {"purchase_contacts", "王丽"},
                                       {"purchase_phone", "138"},
                                       {"purchase_place", "延安路"}});
        given("ba_car_unit_info", {{"单位编号", "D1"}, {"车属单位", "一队"}});
        for (const char* station : {"城北", "城南"})
            given("ba_car_gasstation_info", {{"gas_station", station}});
        // Trips are paid to the drivers of the register.
        for (const auto& [code, name] : {std::pair("000001", "李军"), {"000002", "王五"}})
            given("ba_car_driver_info",
                  {{"code", code}, {"driver", name}, {"driver_car", "A1"}, {"department", "一队"}});
        for (const char* plate : {"浙A1", "浙A2", "浙A3"})
            given("table_车辆登记表",
                  {{"车牌号码", plate}, {"车属单位", "一队"}, {"司机姓名", "李军"}, {"座位数量", 45}});
    }

    // Taken today for 东方旅行社, not yet audited; `details` adds to that or changes it.
    void given_order(const QString& number, const Fields& details = {}) {
        given("vx_car_sendplan_main", {{"yw_code", number},
                                       {"yw_date", db.now()},
                                       {"chartered_company", "东方旅行社"},
                                       {"chartered_phone", "138"},
                                       {"driver_line", "黄山"},
                                       {"totalmoney", 5000},
                                       {"state", "未分配"}});
        change("vx_car_sendplan_main", number, details);
    }

    // Out since today, and its vehicle with it.
    void given_trip(const QString& number, const QString& order, const QString& plate,
                    const Fields& details = {}) {
        given("vx_car_Vehicle_management", {{"yw_code", number},
                                            {"yw_date", db.now()},
                                            {"cc_date", db.now()},
                                            {"plan_code", order},
                                            {"cp", plate},
                                            {"unit", "一队"},
                                            {"driver", "李军"},
                                            {"cc_state", "已出车"}});
        change("vx_car_Vehicle_management", number, details);
        db.execute("update table_车辆登记表 set 车辆状态 = '出车' where 车牌号码 = ?", {plate});
    }

    // As another desk would, behind the open windows' backs.
    void change(const QString& table, const QString& number, const Fields& fields) {
        if (!fields.empty()) db.update(table, fields, "yw_code = ?", {number});
    }

    // Adds a row to the fuel of the return report open in `form`, as a clerk types it.
    static void add_fuel(const Screen& form, const QString& payment, const QString& litres) {
        const Cells fuel = form.cells("dw_car_return_gas_list");
        fuel.right_click(1, "新增");
        const int row = fuel.row_count();
        fuel.type(row, "gas_station", "城北");
        fuel.type(row, "settlekind", payment);
        if (fuel.can_edit(row, "gas_code")) fuel.type(row, "gas_code", "YK1");
        fuel.type(row, "beforeprice", "7.35");
        fuel.type(row, "gas_volume", litres);
    }

    QStringList vehicle_states() {
        return db.texts("select 车辆状态 from table_车辆登记表 order by 车牌号码");
    }
};
