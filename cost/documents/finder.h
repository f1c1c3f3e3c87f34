#pragma once

#include "cost/bases/datawin_base.h"
#include "cost/bases/window_ancestors.h"
#include "host/controls/criteria.h"

namespace cost {

// 记录定位: lists all documents of one kind, narrows the list by filters, and closes with the number of the
// one picked. Opened with a str_query that names the list; a descendant says what 检索 looks for.
class Finder : public w_public_respone {
protected:
    struct Look {
        QString number_column = "yw_code";
        QString date_column = "yw_date";
        QString audited;  // An expression that holds for an audited document.
        QString audited_caption = "已审核";
        QString date_caption = "单据日期从:";
        QString confirm_caption = "确 定";
        bool striped = false;
    };

    explicit Finder(const Look& look);

    void open() override;
    virtual void search() = 0;

    // Conditions for filter_by(), from what the criteria show.
    QString by_number_and_dates() const;
    QString by_state() const;
    // In place of the filter so far.
    void filter_by(const QString& condition);

    u_dw& dw_1;
    QComboBox* ddlb_1 = nullptr;  // 单据状况

private:
    void choose();

    const Look look_;
    Criteria& criteria = make<Criteria>();
    QLineEdit* sle_1 = nullptr;  // 单号
};

}  // namespace cost
