/*
 * Lays out the two basic window frames: a sheet with its toolbar on top, and a dialog with its
 * button row at the bottom. Descendants fill `body`, which takes the spare height in both.
 */
#include "host/templates/basic_windows.h"

w_main::w_main(const QString& title, Kind kind)
    : Window(kind, title), ivo_toolbar(make<rvt_vo_toolbar>(*this)), body(*new QVBoxLayout) {
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins({});
    all->setSpacing(0);
    all->addWidget(&ivo_toolbar);
    // The outer layout takes ownership of `body` here, and the window owns the outer layout, so
    // neither needs deleting.
    all->addLayout(&body, 1);
    body.setContentsMargins(10, 8, 10, 10);
    body.setSpacing(8);
    prefer_size(1180, 620);
}

w_response::w_response(const QString& title, Kind kind)
    : Window(kind, title), body(*new QVBoxLayout), buttons(*side_by_side({nullptr})) {
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(14, 12, 14, 12);
    all->setSpacing(10);
    all->addLayout(&body, 1);
    all->addLayout(&buttons);
    body.setSpacing(8);
    buttons.setSpacing(8);
}

QPushButton& w_response::add_button(const QString& caption, std::function<void()> action,
                                    const QString& picture_name) {
    QPushButton& button = make_button(caption, std::move(action), picture_name);
    buttons.addWidget(&button);
    return button;
}

void w_response::add_ok_and_cancel(std::function<void()> ok) {
    // The order matters: `Chooser::caption_buttons` renames the last two buttons by position, 确定
    // first and then 取消.
    set_default_button(add_button("确定(&O)", std::move(ok)));
    buttons.addWidget(&make_close_button("取消(Esc)"));
}
