/*
 * Three choosers that differ in data object, key column and criteria, registered under the names
 * by which they are opened. The two that list dated documents start their range a month back.
 */
#include "app/frame/choosers.h"

#include "host/documents/s_open.h"
#include "host/templates/chooser.h"
#include "runtime/value/clock.h"
#include "runtime/window/opening.h"

namespace {

class w_order_chooser : public Chooser {
public:
    w_order_chooser() : Chooser("选择订单（不关联订单请按取消）", "dw_order_chooser", "yw_code") {
        criteria.add_date_range("日期从");
        // One calendar month, not 30 days: on 31 March addMonths gives the last day of February.
        criteria.uo_1->setDate(today().addMonths(-1));
        criteria.add_text("包车单位");
    }
};

// Closes with the s_open that starts the chosen trip's return report.
class w_trip_chooser : public Chooser {
public:
    w_trip_chooser() : Chooser("选择要报账的派车单", "dw_trip_chooser", "yw_code") {
        criteria.add_date_range("出车日期从");
        criteria.uo_1->setDate(today().addMonths(-1));
        criteria.add_text("车牌");
    }

private:
    // Hands over the trip's own code together with its plan_code, in add mode, instead of a bare
    // key.
    std::any value_of(const Row& trip) const override {
        return s_open{
            .s_event = open_mode::add, .ywcode = trip["yw_code"].text(), .ddcode = trip["plan_code"].text()};
    }
};

class w_holder_chooser : public Chooser {
public:
    w_holder_chooser() : Chooser("选择用户", "dw_holder_chooser", "userid") {
        criteria.add_text("用户编号");
        criteria.add_text("用户姓名");
    }
};

}  // namespace

void register_choosers() {
    register_window<w_order_chooser>("w_order_chooser");
    register_window<w_trip_chooser>("w_trip_chooser");
    register_window<w_holder_chooser>("w_holder_chooser");
}
