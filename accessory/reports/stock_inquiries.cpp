/*
 * Defines two stock inquiries and registers them by name. The first builds on the list template
 * and fills its toolbar itself; the second builds on the report window, which brings the toolbar
 * and the search button along. Both get their warehouse criterion from the same helper.
 */
#include "accessory/reports/report_window.h"
#include "accessory/windows.h"
#include "host/dialogs/dialogs.h"
#include "host/templates/list_window.h"

namespace accessory {

namespace {

// A warehouse that is no longer used still has its history.
void add_warehouse_choice(Criteria& criteria) {
    criteria.add_choice("仓库", distinct_values("ba_qxqp_cangku_info", "mc"));
}

class w_car_boutique_kucun_case_search : public w_base_template_basic_list {
public:
    w_car_boutique_kucun_case_search()
        : w_base_template_basic_list("配件库存管理", "dw_car_boutique_kc_case_search") {
        dw_toolbar.of_setbkbmp("res\\back1.bmp");
        dw_toolbar.of_add("wtb_find", "检索", "ue_query");
        dw_toolbar.of_add("wtb_refresh", "刷新", "ue_reset");
        dw_toolbar.of_add("wtb_sort", "排序", "ue_sort");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_print", "打印", "ue_print");
        dw_toolbar.of_add("export", "导出", "ue_daochu");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_close", "关闭", "ue_close");
        criteria.add_text("客户名称");
        criteria.add_text("货物名称");
        add_warehouse_choice(criteria);
    }

private:
    void ue_daochu() override {
        // An empty list writes no workbook, and the clerk gets no message about it.
        if (dw_report.row_count() > 0) export_to_workbook(dw_report);
    }
};

class w_car_boutique_kucun_mingxi_search : public w_report_class {
public:
    w_car_boutique_kucun_mingxi_search() : w_report_class("出入库明细报表", "dw_car_boutique_kucun_mingxi") {
        // These four calls follow the order of the data object's arguments: dates, goods,
        // customer, warehouse. The list above asks for the customer before the goods, so its calls
        // cannot simply be copied here; two swapped texts would each be compared with the wrong
        // column.
        criteria.add_date_range("开单日期从:");
        criteria.add_text("货物名称");
        criteria.add_text("客户名称");
        add_warehouse_choice(criteria);
    }
};

}  // namespace

void register_stock_inquiries() {
    register_window<w_car_boutique_kucun_case_search>("w_car_boutique_kucun_case_search");
    register_window<w_car_boutique_kucun_mingxi_search>("w_car_boutique_kucun_mingxi_search");
}

}  // namespace accessory
