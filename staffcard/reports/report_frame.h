#pragma once

#include <QSplitter>

#include "host/templates/report_window.h"
#include "staffcard/controls/trees.h"

// The department tree beside a report. A descendant puts its criteria over the report.
class w_report_basic_dept : public w_report {
protected:
    explicit w_report_basic_dept(const QString& title = "含部门的报表框架");

    void open() override { show_outline(tv_list, department_outline(sqlca())); }
    void put_over_report(QWidget& criteria);

    u_tv& tv_list = make<u_tv>();

private:
    QSplitter& st_hpanel = make<QSplitter>(Qt::Vertical);
};
