#pragma once

#include <QHash>
#include <QToolBar>

#include "runtime/window/window.h"

// The button bar of a window. A button triggers the window's event of the given name; from the keyboard,
// Alt+1 presses the first, Alt+2 the second, and so on.
class rvt_vo_toolbar : public QToolBar {
public:
    explicit rvt_vo_toolbar(Window& window);

    void of_add(const QString& picture_name, const QString& caption, const QString& event,
                const QString& tip = {});
    // Before the first button a separator would separate nothing, and is left out.
    void of_addseparator() {
        if (!buttons_.isEmpty()) addSeparator();
    }
    // In this window `event` does something else than its name does elsewhere: its button, added after
    // this, keeps the picture that it names instead of the program's icon for the act.
    void does_its_own(const QString& event) { acts_[event] = QString(); }
    // In this window `event` does what `act` does elsewhere: its button, added after this, shows that icon.
    void does_as(const QString& event, const QString& act) { acts_[event] = act; }
    // Tiles that picture from the desk's folder behind the buttons. Without the file the bar stays plain.
    void of_setbkbmp(QString file);

    void of_setenabled(const QString& caption, bool enabled);
    // Buttons count from 1; separators do not count.
    void of_setenabled(int position, bool enabled);
    // Whichever button fires that event.
    void enable_event(const QString& event, bool enabled);
    // The button that fires `event`, for Enter from a form's last field to lead to; null without one.
    QWidget* button_of(const QString& event) const;
    // After the last button has been added: `control` stands at the right end of the bar.
    void put_at_far_end(QWidget& control);

private:
    void paintEvent(QPaintEvent* event) override;

    Window& igo_event;
    QList<QAction*> buttons_;
    QHash<QString, QString> acts_;
    QPixmap background_;
};

using u_toolbar = rvt_vo_toolbar;
