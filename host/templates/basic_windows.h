#pragma once

#include "host/controls/toolbar.h"

// A sheet with a toolbar over whatever the descendant adds to `body`.
class w_main : public Window {
protected:
    explicit w_main(const QString& title, Kind kind = Kind::sheet);

    rvt_vo_toolbar& ivo_toolbar;
    QVBoxLayout& body;
};

// A dialog: whatever the descendant adds to `body`, over a row of buttons at the right.
class w_response : public Window {
protected:
    explicit w_response(const QString& title, Kind kind = Kind::response);

    QPushButton& add_button(const QString& caption, std::function<void()> action,
                            const QString& picture_name = {});
    // 确定, which Enter presses, and 取消.
    void add_ok_and_cancel(std::function<void()> ok);

    QVBoxLayout& body;
    QHBoxLayout& buttons;
};

// The same, but its opener goes on.
class w_popup : public w_response {
protected:
    explicit w_popup(const QString& title) : w_response(title, Kind::popup) {}
};
