#include "staffcard/reports/report_frame.h"

#include "runtime/window/opening.h"
#include "staffcard/reports/report_criteria.h"
#include "staffcard/windows.h"

w_report_basic_dept::w_report_basic_dept(const QString& title) : w_report(title) {
    st_hpanel.addWidget(&dw_report);
    st_hpanel.setStretchFactor(0, 1);
    st_hpanel.setChildrenCollapsible(false);
    body.addWidget(beside_tree(tv_list, st_hpanel), 1);
}

void w_report_basic_dept::put_over_report(QWidget& criteria) {
    st_hpanel.insertWidget(st_hpanel.indexOf(&dw_report), &criteria);
    // Each gets no more than it needs; the rest is the report's.
    st_hpanel.setSizes(QList<int>(st_hpanel.count() - 1, 1) << height());
}

namespace staffcard {
namespace {

// The frame with a range and a grid of criteria, but with no buttons and no report.
class w_report_basic_dept_bak : public w_report_basic_dept {
public:
    w_report_basic_dept_bak() {
        ivo_toolbar.hide();
        auto* row = new QHBoxLayout;
        MomentPicker(*row, "查询时间:", {0, 0});
        MomentPicker(*row, "至", {23, 59, 59});
        row->addStretch();
        put_over_report(*framed({}, row));
        put_over_report(*framed("查询的条件", make<u_dw_grid>()));
    }
};

}  // namespace

void register_report_frame() {
    register_window<w_report_basic_dept_bak>("w_report_basic_dept_bak");
}

}  // namespace staffcard
