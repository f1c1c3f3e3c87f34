#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"
#include "runtime/window/opening.h"
#include "staffcard/card_desks/amount_entry.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/common/lookups.h"
#include "staffcard/templates/single_grid_window.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// The holders who have passed the age limit, over the cards of the one chosen. When there is nobody, it
// closes while it opens, with a close value that tells its opener so.
class w_popup_remind : public w_main_ba {
public:
    w_popup_remind()
        : w_main_ba("d_popup_remind", "提醒", Kind::popup),
          dw_detail(make<DataWindow>("d_list_ic_info_main")) {
        setWindowIcon(message_picture("warning"));
        gb_title.setTitle("用户");
        body.setStretch(0, 3);
        body.addWidget(framed("该用户的卡", dw_detail), 2);
        for (QWidget* button : {&cb_new, &cb_delete, &cb_update}) button->hide();
        cb_edit.setText("停用卡(&S)");
        cb_edit.setIcon(picture("stopcard"));
        DataWindow::keep_enter_off(cb_edit);
        dw_master.on_rowfocuschanged = [this](int) { show_cards(); };
        prefer_size(860, 540);
    }

private:
    void open() override {
        w_main_ba::open();
        setWindowTitle("提醒:  年龄超过 " + QString::number(gl_maxage) + " 岁用户");
        if (dw_master.row_count() == 0) close_with(true);
    }

    void ue_refresh() override {
        dw_detail.reset();
        dw_master.retrieve({gf_getsqltime().date().addYears(-gl_maxage)});
    }

    // Emptied first: should the reading fail, another holder's card must not be left there to be stopped.
    void show_cards() {
        dw_detail.reset();
        dw_detail.retrieve({dw_master.current()["userid"]});
    }

    void edit_clicked() override {
        const Row card = dw_detail.current();
        if (!card) return tell("讯息", "该用户没有卡!");
        if (card["cardstatus"].or_else(card_status::in_use) != card_status::in_use)
            return tell("讯息", "该卡不是在用卡,不能停用!");
        if (!confirm_for_holder(card, "确定要停用吗?")) return;
        const n_iccard service;
        const bool stopped = service.of_stopcard(card["id"], card["userid"].text(), gs_user, Locking::lock);
        if (stopped) {
            dw_master.current().set("cardstatus", card_status::stopped);
            card.set("cardstatus", card_status::stopped);
        } else {
            // Stopped after all: the list shows it.
            if_stored_after_all(*this, [this] { ue_refresh(); });
        }
        if (stopped || !service.told_all()) tell("讯息", stopped ? "停用卡成功!" : "停用卡失败!");
        ue_refresh();
    }

    u_dw_grid& dw_detail;
};

}  // namespace

void register_age_reminder() {
    register_window<w_popup_remind>("w_popup_remind");
}

}  // namespace staffcard
