#include "staffcard/templates/department_window.h"

#include "host/session/session.h"

w_main_basic_dept::w_main_basic_dept(const QString& list_object, const QString& detail_object,
                                     const QString& title)
    : TreeListWindow(title, list_object), dw_detail(make<DataWindow>(detail_object)) {
    st_hpanel.addWidget(framed({}, dw_detail));
    st_hpanel.setStretchFactor(0, 4);
    st_hpanel.setStretchFactor(1, 1);

    dw_detail.on_editchanged = [this](const Edit&) { ib_modify = true; };
    dw_detail.on_itemchanged = [this](const Edit&) {
        ib_modify = true;
        return Verdict::accept;
    };
    // A descendant that offers a card operation declares its event anew.
    for (const char* event : {"ue_makecard", "ue_hangupcard", "ue_unhangupcard", "ue_stopcard",
                              "ue_unstopcard", "ue_readcard", "ue_clearcard"})
        declare(event, [this] { wf_judge(); });
    bind_control_key(Qt::Key_F, "ue_makecard");
}

void w_main_basic_dept::open() {
    add_buttons();
    TreeListWindow::open();
}

void w_main_basic_dept::add_buttons() {
    ivo_toolbar.of_add("bitmaps\\top-refresh.gif", " 刷新(&R) ", "ue_refresh", "数据刷新");
    ivo_toolbar.of_add("bitmaps\\top-find.bmp", " 查询(&Q)", "ue_find", "查询项目");
    ivo_toolbar.of_addseparator();
    ivo_toolbar.of_add("bitmaps\\makecard.gif", " 发卡(&F) ", "ue_makecard", "发卡");
    ivo_toolbar.of_add("bitmaps\\hangupcard.gif", " 挂失卡(&H) ", "ue_hangupcard", "挂失卡");
    ivo_toolbar.of_add("bitmaps\\unhangupcard.gif", " 解锁挂失(&U) ", "ue_unhangupcard", "解锁挂失");
    ivo_toolbar.of_add("bitmaps\\stopcard.gif", " 停用卡(&S) ", "ue_stopcard", "停用卡");
    ivo_toolbar.of_add("bitmaps\\unstopcard.gif", " 解锁停用(&S) ", "ue_unstopcard", "解锁停用");
    ivo_toolbar.of_add("bitmaps\\clearcard.gif", " 注销卡(&C) ", "ue_clearcard", "注销卡");
    ivo_toolbar.of_addseparator();
    ivo_toolbar.of_add("bitmaps\\top-print.bmp", " 打印(&P) ", "ue_print", "打印列表");
    ivo_toolbar.of_addseparator();
    ivo_toolbar.of_add("bitmaps\\top-exit.gif", " 退出(&X) ", "ue_close", "退出");
}

bool w_main_basic_dept::wf_judge() {
    if (!ib_modify) return true;
    const Answer answer = ask_or_cancel(gvar.gs_appname, "数据有改动，是否保存?", Answer::yes);
    if (answer == Answer::yes) {
        take_up_let_go();
        ue_save();
    }
    if (answer == Answer::no) ib_modify = false;
    return !ib_modify;
}

void w_main_basic_dept::ue_add() {
    if (!wf_judge()) return;
    dw_detail.reset();
    dw_detail.insert_row();
    open_new_driver();
}

void w_main_basic_dept::ue_cancel() {
    ib_modify = false;
    dw_detail.discard_text();
    follow_current_row();
    TreeListWindow::ue_cancel();
}

void w_main_basic_dept::follow_current_row() {
    if (dw_list.current() && dw_list.on_rowfocuschanged) dw_list.on_rowfocuschanged(dw_list.current_row());
}

void w_main_basic_dept::ue_delete() {
    const Row member = dw_detail.current();
    if (!shows_members() || !member) return;
    if (!member.is_stored()) return tell(gvar.gs_appname, "新增状态下不能删除操作，可作取消操作!");
    if (!ask(gvar.gs_appname, "是否确定删除指定记录?")) return;

    const Row listed = dw_list.row_where("vch_memberno", member.original("vch_memberno"));
    const Outcome outcome = sqlca().transact([&] {
        dw_detail.delete_row(member.number());
        dw_detail.write_changes();
        return done();
    });
    if (!report(outcome, {gvar.gs_appname, "数据删除失败"})) return;
    ib_modify = false;
    if (!listed) return;
    dw_list.delete_row(listed.number());
    ue_cancel();
}

bool w_main_basic_dept::is_member_complete() {
    const std::pair<const char*, const char*> required[] = {{"vch_memberno", "会员编号不能为空!"},
                                                            {"vch_membername", "会员名称不能为空!"},
                                                            {"ch_member_typeno", "会员类型不能为空!"}};
    for (const auto& [column, complaint] : required) {
        if (!dw_detail.current()[column].is_blank()) continue;
        return report(refusal_at(dw_detail.current().place(column), gvar.gs_appname, complaint), {});
    }
    return true;
}

void w_main_basic_dept::ue_save() {
    if (!shows_members() || !dw_detail.accept_text()) return;
    const Row member = dw_detail.current();
    if (!member) return tell(gvar.gs_appname, "不存在保存数据，请核实!");
    if (!is_member_complete()) return;

    const bool is_new = !member.is_stored();
    const Outcome outcome = sqlca().transact([&] {
        dw_detail.write_changes();
        return done();
    });
    if (!report(outcome, {gvar.gs_appname, "数据出现异常，保存失败!"})) return;
    ib_modify = false;

    const Row listed = is_new ? dw_list.insert_row() : dw_list.current();
    for (const char* column :
         {"vch_memberno", "vch_membername", "ch_member_typeno", "vch_linktel", "ch_cardflag", "dt_limit",
          "num_limit", "vch_create_operid", "dt_create", "ch_state"})
        listed.set(column, member[column]);
    dw_list.set_row(listed.number());
}
