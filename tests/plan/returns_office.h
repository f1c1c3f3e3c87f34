/*
 * Puts one trip, DB1 of order DD1, and three cards into the database before a test body runs.
 * given_fuel and given_road_card_use then add spending rows under that trip's number, and
 * open_report opens a screen on the same trip and order. balances() and stored() read the tables
 * directly, so a test compares what was saved and not what a screen shows.
 */
#pragma once

#include "tests/plan/plan_office.h"

constexpr auto trips = "vx_car_Vehicle_management";
constexpr auto fuel_grid = "dw_car_return_gas_list";
constexpr auto road_card_grid = "dw_car_return_roadcard_list";

// An office in which trip DB1 of order DD1 is out, and which has two fuel cards and a road card.
class ReturnsOffice : public PlanOffice {
protected:
    ReturnsOffice() {
        given_order("DD1", {{"state", "已调度"}, {"checkstates", "Y"}});
        given_trip("DB1", "DD1", "浙A1");
        given("ba_car_fuel_card_info", {{"fuel_card", "YK1"}, {"price", to_decimal("1000.30")}});
        given("ba_car_fuel_card_info", {{"fuel_card", "YK2"}, {"price", 50}});
        given("vx_car_roadcard", {{"code", "LK1"}, {"dq_price", 20}});
    }

    Screen open_report(const QString& class_name, const char* mode = "MOD") {
        return open(class_name, s_open{.s_event = mode, .ywcode = "DB1", .ddcode = "DD1"});
    }

    void given_fuel(const char* payment, const Value& card, const Value& amount,
                    const char* station = "城北") {
        given("vx_car_gas_register", {{"yw_code", "DB1"},
                                      {"gas_station", station},
                                      {"settlekind", payment},
                                      {"gas_code", card},
                                      {"gas_volume", 1},
                                      {"price", amount}});
    }

    void given_road_card_use(const Value& card, const Value& amount) {
        given("vx_car_roadcard_use", {{"yw_code", "DB1"}, {"roadcode", card}, {"price", amount}});
    }

    // Of YK1, YK2 and LK1.
    Values balances() {
        // Sorting by fuel_card puts YK1 in row 0 and YK2 in row 1; a further card that sorts
        // before them would shift both.
        const Rows fuel = rows("select price from ba_car_fuel_card_info order by fuel_card");
        return {fuel[0][0], fuel[1][0], db.scalar("select dq_price from vx_car_roadcard")};
    }

    // The column names go into the SQL as text, so "a, b" gives two values in that order; DB1's
    // row must exist.
    Values stored(const QString& columns) {
        return rows("select " + columns + " from vx_car_Vehicle_management where yw_code = 'DB1'").at(0);
    }
};
