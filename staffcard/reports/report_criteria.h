#pragma once

#include <QBoxLayout>
#include <QGroupBox>

#include "host/controls/controls.h"

// A day and a time of day, side by side.
class MomentPicker {
public:
    // Adds both to `row`, after `caption`.
    MomentPicker(QHBoxLayout& row, const QString& caption, QTime time);
    DateTime moment() const;

private:
    uo_comctl_datetime* date_ = new uo_comctl_datetime;
    TimePicker* time_;
};

// The criteria over a card report: its kind, a range that is at first the whole of today, a department and a
// category.
class uo_datetime_select : public QGroupBox {
public:
    // The data object of the kind selector; without one there is no selector.
    explicit uo_datetime_select(const QString& kinds);

    DateTime begin() const { return begin_.moment(); }
    DateTime end() const { return end_.moment(); }
    // "deptid", "userkind" or "kind"; "%" when it is empty.
    QString getitemstring(const QString& as_col) const;

    // The user has chosen that kind; ue_reset follows.
    std::function<void(const QString& as_data)> ue_setobject;
    // The user has changed the kind, the department or the category.
    std::function<void()> ue_reset;

    DataWindow& dw_kind;
    DataWindow& dw_uo;

private:
    QHBoxLayout& row_;
    MomentPicker begin_, end_;
};
