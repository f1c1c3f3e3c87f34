#pragma once

#include "host/controls/controls.h"
#include "host/templates/basic_windows.h"

// The bare entry form: dw_master over the five usual buttons. It does nothing by itself; apart from
// 关闭, a button only appears once the descendant has offered it.
class w_public_window : public w_response {
protected:
    w_public_window(const QString& title, const QString& data_object);

    void offer(QPushButton& button, std::function<void()> action);
    // Offers 新增, which fires ue_add once may_discard_input() agrees.
    void offer_new();
    // Whether what the form holds may make way for something else; it may ask, under that title, and save.
    virtual bool may_discard_input(const QString& /*title*/) { return true; }
    // A further button, just before 关闭.
    QPushButton& add_own_button(const QString& caption, std::function<void()> action,
                                const QString& picture_name);

    virtual void ue_add() {}

    DataWindow& dw_master;
    uo_supperbutton& cb_new;
    uo_supperbutton& cb_delete;
    uo_supperbutton& cb_update;
    uo_supperbutton& cb_2;  // 打印
    uo_supperbutton& cb_close;
};

// The words of every save.
inline const Notice save_succeeded{"正在存盘...", "存盘成功!"};
inline const Notice save_failed{"存盘失败...", "请检查输入是否正确!", Icon::information, true};
inline const Notice delete_succeeded{"提示", "数据删除成功"};
inline const Notice delete_failed{"错误", "数据删除失败"};
// A save's success, and, where it has brought in what another desk stored meanwhile beside this desk's own
// changes, that the clerk is to look at `what` again.
inline QString saved_beside_others(const QString& saved, bool took_in, const QString& what = "这张单据") {
    return took_in ? saved + "\n其他窗口或其他用户同时修改过" + what + "，现已显示存盘后的全部内容，请核对。"
                   : saved;
}

// The question before unsaved changes are lost, by closing or by starting anew. True when the window may go
// on: after No, or after Yes and a successful `save`.
inline constexpr auto closing_title = "正在关闭...", starting_anew_title = "询问";
bool settle_unsaved_changes(const std::function<bool()>& save, const QString& title = closing_title);
