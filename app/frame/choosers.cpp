#include "app/frame/choosers.h"

#include "host/templates/chooser.h"
#include "runtime/value/clock.h"
#include "runtime/window/opening.h"

namespace {

class w_order_chooser : public Chooser {
public:
    w_order_chooser() : Chooser("选择订单（不关联订单请按取消）", "dw_order_chooser", "yw_code") {
        criteria.add_date_range("日期从");
        criteria.uo_1->setDate(today().addMonths(-1));
        criteria.add_text("包车单位");
    }
};

}  // namespace

void register_choosers() {
    register_window<w_order_chooser>("w_order_chooser");
}
