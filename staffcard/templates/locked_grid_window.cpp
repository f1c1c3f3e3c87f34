#include "staffcard/templates/locked_grid_window.h"

#include "host/templates/unique_rows.h"
#include "runtime/window/opening.h"

w_basic_ba::w_basic_ba(const QString& data_object, const QString& key_column)
    : w_grid_template("用户信息", data_object), is_keycolumn(key_column) {
    const auto button = [this](const char* caption, const char* event, const char* picture_name) {
        return &make_button(caption, std::bind(&Window::trigger, this, event), picture_name);
    };
    declare("ue_edit", [this] { dw_master.set_read_only(false); });
    declare("ue_password", [this] { change_password(); });

    ivo_toolbar.hide();
    body.addWidget(framed("用户信息", dw_master), 1);
    QPushButton* const save = button("确定(&O)", "ue_save", "check");
    body.addLayout(side_by_side({
        button("刷新(&R)", "ue_refresh", "OutputSkip!"),
        button("新增(&N)", "ue_add", "New!"),
        button("删除(&D)", "ue_del", "Notfound!"),
        button("编辑(&E)", "ue_edit", "Editobject!"),
        nullptr,
        button("保存(&S)", "ue_password", "password"),
        save,
    }));
    // 保存 here sets a password; the row is saved by 确定.
    lead_enter_to(*save);
}

void w_basic_ba::retrieve() {
    dw_master.retrieve();
    dw_master.set_read_only(true);
}

void w_basic_ba::ue_add() {
    dw_master.set_read_only(false);
    w_grid_template::ue_add();
}

void w_basic_ba::ue_del() {
    if (!dw_master.current()) return tell("提示", "请先选择需要删除的数据！");
    const QString key = is_keyvalue();
    if (!ask("提示", "您是否要删除用户编号为[" + key + "]的用户信息信息?\r\n删除后不可恢复!")) return;
    const Outcome outcome = sqlca().transact([&] {
        dw_master.delete_row(dw_master.current_row());
        return store(sqlca());
    });
    report(outcome, {"提示", "删除用户编号为[" + key + "]的用户信息失败!"});
    if (outcome.kind != Outcome::Kind::failed) return;
    retrieve();
    dw_master.set_row(dw_master.row_where(is_keycolumn, key).number());
}

Outcome w_basic_ba::store(Database& db) {
    return write_unique_rows(db, dw_master, {is_keycolumn});
}

void w_basic_ba::change_password() {
    if (is_keyvalue().isEmpty()) return tell("提示", "没有选择要修改密码的用户！");
    open_window("w_modify_password", is_keyvalue());
}
