/*
 * Opens a calendar below a field, or above it where the screen ends too soon, and hands the chosen
 * day to the caller's function.
 */
#include "runtime/view/drop_down.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "runtime/value/datetime.h"

bool is_drop_down_key(const QKeyEvent& key) {
    return key.key() == Qt::Key_F4 || (key.key() == Qt::Key_Down && key.modifiers() & Qt::AltModifier);
}

void show_under(QWidget& popup, const QWidget& field) {
    const QRect screen = field.screen()->availableGeometry();
    QPoint at = field.mapToGlobal(QPoint(0, field.height()));
    // With the field's top at 1000, its height 24, a popup of 200 and a screen ending at 1039,
    // 1024 + 200 is too low: the popup moves to 800 and ends where the field begins.
    if (at.y() + popup.height() > screen.bottom()) at.ry() -= field.height() + popup.height();
    at.setX(std::min(at.x(), screen.right() - popup.width()));
    popup.move(at);
    popup.show();
}

void show_calendar(QWidget& field, QDate day, const std::function<void(QDate)>& picked) {
    auto* popup = new QFrame(&field, Qt::Popup);
    popup->setObjectName("calendar");
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Only a day that could be typed: what the clerk types into the calendar itself, as "08:30", would
    // otherwise be the year 830.
    calendar->setDateRange(DateTime::first_day_entered(), DateTime::last_day_entered());
    calendar->setSelectedDate(day);
    (new QVBoxLayout(popup))->setContentsMargins({});
    popup->layout()->addWidget(calendar);
    for (const auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
        QObject::connect(calendar, signal, &field, [=](QDate chosen) {
            // The popup is deleted on close, but only from the event loop, so the copy of picked
            // held here is still alive for the call.
            popup->close();
            picked(chosen);
        });
    // show_under places the popup by its size, which must be settled first.
    popup->adjustSize();
    show_under(*popup, field);
    calendar->setFocus();
}
