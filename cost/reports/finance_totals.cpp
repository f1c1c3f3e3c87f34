#include "cost/reports/finance_reports.h"
#include "host/templates/list_window.h"

namespace cost {

namespace {

class w_car_cw_mouth_yunfei_total_list : public w_base_template_basic_list {
public:
    w_car_cw_mouth_yunfei_total_list()
        : w_base_template_basic_list("月度财务（收入支出利润）总报表", "dw_car_cw_mouth_yuefei_total_list") {
        add_closing_buttons("关闭");
        criteria.add_date_range("日期从");
    }

private:
    // There is nothing to add up until the days are chosen.
    void open() override {}
};

}  // namespace

void register_finance_totals() {
    register_window<w_car_cw_mouth_yunfei_total_list>("w_car_cw_mouth_yunfei_total_list");
}

}  // namespace cost
