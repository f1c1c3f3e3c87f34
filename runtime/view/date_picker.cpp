#include "runtime/view/date_picker.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "runtime/desktop/messages.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"
#include "runtime/desktop/theme.h"
#include "runtime/view/data_window.h"
#include "runtime/view/drop_down.h"

DatePicker::DatePicker() : calendar_button_(addAction(picture("calendar"), TrailingPosition)) {
    calendar_button_->setToolTip("F4");
    connect(calendar_button_, &QAction::triggered, this, &DatePicker::drop_down);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    set_locked(false);
    discard_text();
}

void DatePicker::setDate(QDate day) {
    if (is_on_offer(day)) hold({day, moment_.time()});
}

void DatePicker::hold(const DateTime& moment) {
    moment_ = moment;
    setText(shown());
    hasFocus() ? select_from_year() : setCursorPosition(0);
    setMinimumWidth(sizeHint().width());
}

bool DatePicker::is_on_offer(QDate day) const {
    return DateTime::may_be_entered(day) && !(Value(day) < range_.first.date()) &&
           !(Value(day) > range_.second.date());
}

void DatePicker::set_locked(bool locked) {
    if (isReadOnly() != locked) setReadOnly(locked);
    // With the input method on, a digit would pick a candidate instead of being typed.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    calendar_button_->setVisible(!locked && shows_day());
    QPalette colors = palette();
    colors.setColor(QPalette::Base, locked ? theme::heading : QColor(Qt::white));
    if (colors != palette()) setPalette(colors);
}

QSize DatePicker::sizeHint() const {
    const int margins_and_button = 44;
    return {fontMetrics().horizontalAdvance(shown()) + margins_and_button, QLineEdit::sizeHint().height()};
}

// The office's wall clock has no daylight-saving gaps.
QString DatePicker::shown() const {
    return QDateTime(moment_.date(), moment_.time(), Qt::UTC).toString(format_);
}

std::optional<DateTime> DatePicker::typed() const {
    if (!shows_day()) {
        const auto time = parse_time(text());
        return time ? std::optional(DateTime(moment_.date(), *time)) : std::nullopt;
    }
    const auto moment = DateTime::parse(text());
    if (!moment || !is_on_offer(moment->date())) return {};
    return shows_time() ? *moment : DateTime(moment->date(), moment_.time());
}

bool DatePicker::accept_text() {
    if (!has_pending_text()) return true;
    if (const auto moment = typed()) return pick(*moment);
    setFocus();
    const QString expected = shows_day() ? "请输入正确的日期，如 2024-03-05" : "请输入正确的时间，如 08:30";
    const QString name = field_name.isEmpty() ? label_text() : field_name;
    tell("输入有误", name.isEmpty() ? expected : name + "：" + expected, Icon::exclamation);
    select_refused_typing(*this);
    return false;
}

// Of a picker that stands for no field, as in a list's criteria, the label beside it: one of two pickers
// side by side is refused by name.
QString DatePicker::label_text() const {
    for (const QLabel* label : window()->findChildren<QLabel*>())
        if (label->buddy() == this) return label->text().remove('&').remove(':').remove(u'：').trimmed();
    return {};
}

void DatePicker::accept_text_if_date() {
    if (typed()) accept_text();
}

bool DatePicker::pick(const DateTime& moment) {
    const DateTime before = moment_;
    hold(moment);
    if (moment == before || !on_picked || on_picked(shows_time() ? Value(moment) : Value(date())))
        return true;
    hold(before);
    return false;
}

void DatePicker::drop_down() {
    if (isReadOnly() || !shows_day()) return;
    show_calendar(*this, typed().value_or(moment_).date(), [this](QDate day) {
        if (is_on_offer(day)) run_script([&] { pick({day, moment_.time()}); });
    });
}

namespace {

bool types(const QKeyEvent& key) {
    return !key.text().isEmpty() && key.text().front().isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

bool DatePicker::handle_key(const QKeyEvent& key) {
    if (is_drop_down_key(key)) {
        drop_down();
        return true;
    }
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!isReadOnly() && shows_day() && accept_text())
                if (const QDate day = date().addDays(key.key() == Qt::Key_Up ? 1 : -1); is_on_offer(day))
                    pick({day, moment_.time()});
            return true;
        case Qt::Key_Escape:
            if (!has_pending_text()) return false;
            discard_text();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Ctrl+Tab only looks at another tab or page, and takes nothing in.
            return !(key.modifiers() & Qt::ControlModifier) && !accept_text();
        case Qt::Key_Return:
        case Qt::Key_Enter: return !accept_text();
        default:
            // A date or a time is typed or pasted whole, wherever in it the cursor stands. What the clerk has
            // selected himself is replaced, as in any field.
            if (!isReadOnly() && !isModified() && !hasSelectedText() &&
                (types(key) || key.matches(QKeySequence::Paste)))
                selectAll();
            return false;
    }
}

bool DatePicker::event(QEvent* event) {
    bool handled = false;
    if (event->type() == QEvent::KeyPress)
        run_script([&] { handled = handle_key(*static_cast<QKeyEvent*>(event)); });
    handled = handled || QLineEdit::event(event);
    if (event->type() == QEvent::FocusIn && !has_pending_text()) {
        // Later, because the click that brought the cursor goes on to place it.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { select_from_year(); }, Qt::QueuedConnection);
        select_from_year();
    }
    // Over a field, it is the data window that accepts the text when the cursor leaves.
    if (event->type() == QEvent::FocusOut && !on_picked && !hasFocus())
        QTimer::singleShot(0, this, [this] {
            if (has_left_for(*this, QApplication::focusWidget())) accept_text_if_date();
        });
    return handled;
}

TimePicker::TimePicker(QTime time) {
    format_ = "HH:mm:ss";
    set_locked(false);
    hold({date(), time});
}
