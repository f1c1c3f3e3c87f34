#include "plan/returns/arithmetic.h"

namespace plan {
namespace {

// The cash drawn at departure (ccyf) is an advance on these, not a cost of its own.
const QStringList cost_columns{"payablewages", "maindriver", "copilot",  "fine_price",
                               "luqiao_price", "toll_price", "car_wash", "park_price",
                               "live_price",   "oil_price",  "qt_price"};

Decimal held_costs(const Row& trip) {
    Decimal total;
    for (const QString& column : cost_columns) total += trip[column].decimal();
    return total;
}

void set_costs(const Row& trip, const Decimal& total, const Decimal& income) {
    trip.set({{"totalmoney", total}, {"singleprofit", income - total}});
}

// The income is what the commission at its rate is a share of, and what the costs are taken from. A
// commission without a rate, typed by hand, stays as it is.
void follow_income(const Row& trip, const Value& income) {
    if (!trip["maindriverate"].is_null()) trip.set("maindriver", trip["maindriverate"] * income);
    set_costs(trip, held_costs(trip), income.decimal().rounded(2));
}

}  // namespace

void work_out_from_income(const Row& trip) {
    follow_income(trip, trip["singleincome"]);
}

void work_out_profit(const Row& trip) {
    set_costs(trip, held_costs(trip), trip["singleincome"].decimal());
}

void follow_trip_typing(const Row& trip, const QString& column, const Decimal& typed) {
    if (column == "qs_mileage") trip.set("bc_trip", trip["hc_mileage"] - typed);
    if (column == "hc_mileage") trip.set("bc_trip", typed - trip["qs_mileage"]);
    if (column == "maindriverate") {
        trip.set("maindriver", typed * trip["singleincome"]);
        work_out_profit(trip);
    }
    if (column == "singleincome") follow_income(trip, typed);
    if (cost_columns.contains(column))
        set_costs(trip, held_costs(trip) - trip[column].decimal() + typed.rounded(2),
                  trip["singleincome"].decimal());
}

void follow_fuel_typing(const Row& fuel, const QString& column, const Decimal& typed) {
    if (column == "beforeprice") fuel.set("price", typed * fuel["gas_volume"]);
    if (column == "gas_volume") fuel.set("price", typed * fuel["beforeprice"]);
}

void follow_register_typing(const Row& trip, const QString& cost, const std::vector<Row>& lines,
                            const Row& line, const Decimal& typed) {
    Decimal total;
    for (const Row& each : lines)
        total += line && each.number() == line.number() ? typed.rounded(2) : each["price"].decimal();
    if (trip[cost].decimal() == total) return;
    trip.set(cost, total);
    work_out_profit(trip);
}

}  // namespace plan
