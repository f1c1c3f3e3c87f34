#pragma once

#include <QMap>

#include "host/controls/controls.h"

// The date picker of the document forms. It always holds a date, and keeps the time of day that it was given.
class uo_comctl_datetime_nodefault : public uo_comctl_datetime {
public:
    DateTime of_getdatetime() const;
    // False, and nothing changes, for null or a day outside the picker's range.
    bool of_setdatetime(const Value& moment);
    // "yyyy年M月d日 HH:mm". False, and nothing changes, for a format that shows no date.
    bool of_setformat(const QString& format);

    // The first and last day on offer; null is no limit. False when the first is after the last.
    bool of_setrange(const Value& first, const Value& last);
    std::pair<Value, Value> of_getrange() const { return range_; }

    // Puts the day shown into that column of the form's row, unless the picker is hidden or the row already
    // holds that day, so that a form nobody changed stays unchanged.
    void copy_date_to(const Row& row, const QString& column) const;

    // The parts of the calendar that drops down.
    enum { mcsc_background, mcsc_text, mcsc_titlebk, mcsc_titletext, mcsc_monthbk, mcsc_trailingtext };
    // A colour is red + 256 × green + 65536 × blue. An unknown part gives -1, or false.
    int of_getmcolor(int part) const;
    bool of_setmcolor(int part, int rgb);

private:
    void childEvent(QChildEvent* event) override;

    QMap<int, QColor> calendar_colors_;
};
