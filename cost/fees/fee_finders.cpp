/*
 * Registers four search windows that list stored documents by number, date and audit state. The
 * registrations share one class and differ in the number and date columns, the confirm caption and
 * the striping handed to its constructor. Picking a state filters by state alone, while search()
 * filters by number and dates and empties the state box.
 */
#include <QLabel>

#include "cost/documents/finder.h"
#include "cost/fees/fee_windows.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

// Each way of narrowing the list replaces the one before.
class FeeFinder : public Finder {
public:
    FeeFinder(const QString& number_column, const QString& date_column, const QString& confirm_caption,
              bool striped)
        : Finder({.number_column = number_column,
                  .date_column = date_column,
                  .audited = "by_5 = 1",
                  .confirm_caption = confirm_caption,
                  .striped = striped}) {
        connect(ddlb_1, &QComboBox::currentIndexChanged, this,
                [this] { run_script([&] { filter_by(by_state()); }); });
        buttons.insertWidget(
            0, &make_button(
                   "万能条件过滤", [this] { open_window("w_set_dwfilter", &dw_1); }, "wtb_find"));
        QLabel& st_6 = make<QLabel>(
            "使用说明 : "
            "此处默认打开最近30天的数据，如果要查询全部，请选择时间进行查询，如果还不能满足可以点万能条件过滤"
            "或者输入单号进行过滤，找出您要的记录。");
        st_6.setStyleSheet("color: #d21f1f");
        st_6.setWordWrap(true);
        body.addWidget(&st_6);
    }

private:
    void search() override {
        // The box must not name a state that no longer narrows the list, and could not be chosen again.
        const QSignalBlocker quietly(ddlb_1);
        // With no index selected, choosing the same state again counts as a change and fires
        // currentIndexChanged. The signal also fires on changes made by code, so unblocked this
        // line would run the state filter from within the search.
        ddlb_1->setCurrentIndex(-1);
        filter_by(by_number_and_dates());
    }
};

}  // namespace

void register_fee_finders() {
    register_window<FeeFinder>("w_query_cw_custom_fy_find", "vx_qxqp_cw_custom_fy_yw_code", "yw_date",
                               "选中返回", false);
    register_window<FeeFinder>("w_query_cw_custom_ys_find", "po_no", "po_date", "确 定", false);
    register_window<FeeFinder>("w_query_cw_business_fy_find", "yw_code", "yw_date", "确 定", true);
    register_window<FeeFinder>("w_query_cw_business_yf_find", "po_no", "po_date", "确 定", false);
}

}  // namespace cost
