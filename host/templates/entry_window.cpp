/*
 * Builds an entry form whose buttons, apart from 关闭, start hidden, and settles unsaved input
 * before it is lost. A descendant calls offer() or offer_new() to wire and show a button; a click
 * then goes through act(), and 新增 goes on to the ue_add event.
 */
#include "host/templates/entry_window.h"

w_public_window::w_public_window(const QString& title, const QString& data_object)
    : w_response(title),
      dw_master(make<DataWindow>(data_object)),
      cb_new(add_button("新增(&N)", nullptr, "New!")),
      cb_delete(add_button("删除(&D)", nullptr, "Notfound!")),
      cb_update(add_button("保存(&U)", nullptr, "Save!")),
      cb_2(add_button("打印(&P)", nullptr, "Print!")),
      cb_close(make_close_button("关闭(&C)", "Close!")) {
    body.addWidget(&dw_master);
    dw_master.setFocus();
    buttons.addWidget(&cb_close);
    for (QPushButton* button : {&cb_new, &cb_delete, &cb_update, &cb_2}) button->hide();
    declare("ue_add", [this] { ue_add(); });
}

void w_public_window::offer(QPushButton& button, std::function<void()> action) {
    connect(&button, &QPushButton::clicked, this,
            [this, &button, action = std::move(action)] { act(action, button.text()); });
    // The constructor hid the button, so one never offered stays out of sight. Offering the same
    // button twice would connect both actions to its click.
    button.show();
}

void w_public_window::offer_new() {
    offer(cb_new, [this] {
        if (may_discard_input(starting_anew_title)) trigger("ue_add");
    });
}

QPushButton& w_public_window::add_own_button(const QString& caption, std::function<void()> action,
                                             const QString& picture_name) {
    QPushButton& button = make_button(caption, std::move(action), picture_name);
    // Relies on cb_close being in the layout already, as the constructor sees to.
    buttons.insertWidget(buttons.indexOf(&cb_close), &button);
    return button;
}

bool settle_unsaved_changes(const std::function<bool()>& save, const QString& title) {
    // Where no question may be asked, the changes count as unsettled and `save` is not called.
    if (!Window::may_ask_at_close()) return false;
    const Answer answer = ask_or_cancel(title, "保存所做的改变吗?");
    // Saved at its close, a window first takes up the refused text that the close let go of, so that the
    // save refuses it again instead of storing the rest without it unsaid.
    if (answer == Answer::yes && Window::closing()) Window::closing()->take_up_let_go();
    // Yes gives the result of the save, No gives true, and cancelling gives false.
    return answer == Answer::yes ? save() : answer == Answer::no;
}
