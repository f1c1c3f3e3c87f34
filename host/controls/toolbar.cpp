/*
 * Turns clicks and Alt+digit shortcuts into named events of the window that owns the bar. of_add
 * makes an action and keeps the event name in its data, by which enable_event and button_of later
 * find it, while of_setenabled goes by caption or position. The icon is settled as the button is
 * added, so another act for an event has to be registered before that.
 */
#include "host/controls/toolbar.h"

#include <QDir>

#include "host/session/session.h"
#include "runtime/desktop/pictures.h"

rvt_vo_toolbar::rvt_vo_toolbar(Window& window) : igo_event(window) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize({22, 22});
}

void rvt_vo_toolbar::of_add(const QString& picture_name, const QString& caption, const QString& event,
                            const QString& tip) {
    QAction* button = addAction(act_picture(acts_.value(event, event), picture_name), caption.trimmed());
    // Only a text given this way keeps its accelerator on the button.
    button->setIconText(button->text());
    button->setData(event);
    buttons_ << button;
    button->setToolTip(tip.isEmpty() ? caption : tip);
    if (buttons_.size() <= 10) {
        // The tenth button gets Alt+0, since 10 % 10 is 0; from the eleventh on there is no
        // shortcut.
        button->setShortcut(QString("Alt+%1").arg(buttons_.size() % 10));
        button->setToolTip(button->toolTip() + " (" + button->shortcut().toString() + ")");
    }
    // Enter from the last field, or the last line, goes to the save.
    if (event == "ue_save") DataWindow::lead_enter_to(igo_event, *widgetForAction(button));
    connect(button, &QAction::triggered, this, [this, event, caption] {
        // Closing weighs typed text itself: only what the window would keep can stop it.
        event == "ue_close" ? igo_event.trigger(event)
                            : igo_event.act([&] { igo_event.trigger(event); }, caption);
    });
}

void rvt_vo_toolbar::of_setbkbmp(QString file) {
    background_.load(QDir(gs_currentpath).filePath(file.replace('\\', '/')));
    update();
}

void rvt_vo_toolbar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);
    if (!background_.isNull()) QPainter(this).drawTiledPixmap(rect(), background_);
}

void rvt_vo_toolbar::of_setenabled(const QString& caption, bool enabled) {
    // The texts compared were trimmed in of_add, so a caption passed with blanks around it matches
    // nothing. Buttons that share a caption change together.
    for (QAction* button : buttons_)
        if (button->text() == caption) button->setEnabled(enabled);
}

void rvt_vo_toolbar::of_setenabled(int position, bool enabled) {
    // A position outside the list, such as 0, gives nullptr from value() and changes nothing.
    if (QAction* button = buttons_.value(position - 1)) button->setEnabled(enabled);
}

void rvt_vo_toolbar::enable_event(const QString& event, bool enabled) {
    for (QAction* button : buttons_)
        if (button->data() == event) button->setEnabled(enabled);
}

QWidget* rvt_vo_toolbar::button_of(const QString& event) const {
    for (QAction* button : buttons_)
        if (button->data() == event) return widgetForAction(button);
    return nullptr;
}

void rvt_vo_toolbar::put_at_far_end(QWidget& control) {
    auto* rest = new QWidget;
    rest->setLayout(side_by_side({nullptr, &control}));
    rest->layout()->setContentsMargins({});
    // Expanding lets this widget take the width that the buttons leave over.
    rest->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(rest);
}
