#include "cost/reports/finance_reports.h"
#include "host/templates/list_window.h"

namespace cost {

namespace {

// What has passed between the company and its counterparties in a period, in one of three views.
class DealingsReport : public w_base_template_basic_list {
protected:
    struct View {
        QString caption;
        QString data_object;
    };

    // It opens on the second view, which lists all bills.
    DealingsReport(const QString& title, const std::vector<View>& views)
        : w_base_template_basic_list(title, views[1].data_object) {
        add_closing_buttons("关闭");
        auto* ddlb_2 = new QComboBox;
        for (const View& view : views) ddlb_2->addItem(view.caption);
        ddlb_2->setPlaceholderText(views[1].caption);
        ddlb_2->setCurrentIndex(-1);
        connect(ddlb_2, &QComboBox::currentIndexChanged, this, [=, this](int chosen) {
            run_script([&] { dw_report.set_data_object(views[chosen].data_object); });
        });
        criteria.add_control(*ddlb_2);
        criteria.add_date_range("日期从");
    }

private:
    // There is nothing to list until the days are chosen.
    void open() override {}
};

class w_car_cw_bus_yf_report : public DealingsReport {
public:
    w_car_cw_bus_yf_report()
        : DealingsReport("应付费用来往账款", {{"预付款明细", "dw_car_cw_business_yfk_report"},
                                              {"应付账款总账明细", "dw_car_repair_cw_yfzk"},
                                              {"应付费用录入明细", "dw_car_repair_cw_yf_fukuanshishou"}}) {
        criteria.add_choice("所属车队", distinct_values("ba_car_unit_info", "车属单位"));
    }
};

class w_car_cw_bus_ys_report : public DealingsReport {
public:
    w_car_cw_bus_ys_report()
        : DealingsReport("客户来往账款", {{"预收款明细", "dw_car_cw_custom_ysk_report"},
                                          {"应收账款明细", "dw_car_repair_cw_yszk"},
                                          {"实收账款明细", "dw_car_repair_cw_ys_fukuanshishou"}}) {
        criteria.add_text("名称");
    }
};

}  // namespace

void register_dealings_reports() {
    register_window<w_car_cw_bus_yf_report>("w_car_cw_bus_yf_report");
    register_window<w_car_cw_bus_ys_report>("w_car_cw_bus_ys_report");
}

}  // namespace cost
