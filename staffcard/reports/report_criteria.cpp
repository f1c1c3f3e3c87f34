#include "staffcard/reports/report_criteria.h"

#include <QLabel>
#include <QLineEdit>

#include "runtime/window/window.h"

MomentPicker::MomentPicker(QHBoxLayout& row, const QString& caption, QTime time)
    : time_(new TimePicker(time)) {
    auto* label = new QLabel(caption);
    label->setBuddy(date_);
    date_->setObjectName(caption);
    time_->setObjectName(caption + "时刻");
    // A refusal names the criterion, without the colon of its label.
    date_->field_name = time_->field_name = QString(caption).remove(':');
    label->setIndent(4);
    for (QWidget* control : std::initializer_list<QWidget*>{label, date_, time_}) row.addWidget(control);
}

DateTime MomentPicker::moment() const {
    return {gf_getdate(*date_), time_->time()};
}

uo_datetime_select::uo_datetime_select(const QString& kinds)
    : QGroupBox("查询条件"),
      dw_kind(*new DataWindow(kinds, this)),
      dw_uo(*new DataWindow("d_select_uo", this)),
      row_(*new QHBoxLayout),
      begin_(row_, "开始时间", {0, 0}),
      end_(row_, "结束时间", {23, 59, 59}) {
    row_.addWidget(&dw_uo);
    row_.addStretch(1);
    row_.setSpacing(6);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 8, 6, 4);
    rows->setSpacing(0);
    rows->addWidget(&dw_kind, 0, Qt::AlignLeft);
    rows->addLayout(&row_);
    if (kinds.isEmpty()) dw_kind.hide();

    for (DataWindow* form : {&dw_kind, &dw_uo}) {
        form->insert_row();
        form->on_itemchanged = [this](const Edit& edit) {
            if (edit.column == "kind") ue_setobject(edit.value.text());
            ue_reset();
            return Verdict::accept;
        };
    }
}

QString uo_datetime_select::getitemstring(const QString& as_col) const {
    DataWindow& form = as_col == "kind" ? dw_kind : dw_uo;
    const Value chosen = form.object().find(as_col) ? form.current()[as_col] : null;
    return chosen.is_blank() ? "%" : chosen.text();
}
