#include <QChildEvent>

#include "host/controls/date_picker.h"

namespace {

struct CalendarPart {
    QPalette::ColorRole role;
    bool is_in_title = false;
    // Qt paints the days of the neighbouring months as disabled.
    QPalette::ColorGroup group = QPalette::Active;
};

// In the order of the mcsc_ names.
const std::vector<CalendarPart> calendar_parts{
    {QPalette::Window},
    {QPalette::Text},
    {QPalette::Highlight, true},
    {QPalette::HighlightedText, true},
    {QPalette::Base},
    {QPalette::Text, false, QPalette::Disabled},
};

void paint(QWidget& calendar, const CalendarPart& part, const QColor& color) {
    QWidget* whole = part.is_in_title ? calendar.findChild<QWidget*>("qt_calendar_navigationbar") : &calendar;
    // Under a style sheet a palette is not handed down.
    for (QWidget* widget : whole->findChildren<QWidget*>() + QWidgetList{whole}) {
        QPalette colors = widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (part.role != QPalette::Text ||
                (group == QPalette::Disabled) == (part.group == QPalette::Disabled))
                colors.setColor(group, part.role, color);
        widget->setPalette(colors);
    }
}

}  // namespace

int uo_comctl_datetime_nodefault::of_getmcolor(int part) const {
    if (part < 0 || part >= std::ssize(calendar_parts)) return -1;
    const CalendarPart& which = calendar_parts[part];
    const QColor color = calendar_colors_.value(part, QPalette().color(which.group, which.role));
    return color.red() | color.green() << 8 | color.blue() << 16;
}

bool uo_comctl_datetime_nodefault::of_setmcolor(int part, int rgb) {
    if (of_getmcolor(part) < 0) return false;
    calendar_colors_[part] = QColor(rgb & 255, rgb >> 8 & 255, rgb >> 16 & 255);
    return true;
}

// The calendar is made anew each time that it drops down.
void uo_comctl_datetime_nodefault::childEvent(QChildEvent* event) {
    if (!event->polished() || event->child()->objectName() != "calendar") return;
    for (const int part : calendar_colors_.keys())
        paint(*static_cast<QWidget*>(event->child()), calendar_parts[part], calendar_colors_[part]);
}
