#include "runtime/desktop/pictures.h"
#include "runtime/value/text.h"
#include "runtime/window/opening.h"
#include "staffcard/cards/holders.h"
#include "staffcard/common/lookups.h"
#include "staffcard/staff/holder_rules.h"
#include "staffcard/templates/person_form.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// A card has room for six bytes of id, and a Chinese character takes two. Trailing blanks are not stored.
bool fills_id_on_card(const QString& userid) {
    const QString id = without_trailing_blanks(userid);
    return id.size() + std::ranges::count_if(id, [](QChar c) { return c.unicode() > 127; }) == 6;
}

class w_main_ba_user_info_bak1016 : public PersonForm {
public:
    w_main_ba_user_info_bak1016()
        : PersonForm("d_info_ba_user", "用户信息",
                     {.code = "userid", .name = "username", .joined = "joindate"}) {
        cb_loadpic.setText("上传照片");
        cb_makecard.setIcon(picture("makecard"));
        buttons.insertWidget(buttons.indexOf(&cb_out), &cb_makecard);
        cb_makecard.show();
        // From the last field Enter goes to 保存, never to 制卡 or to the photograph's buttons.
        lead_enter_to(cb_update);
        prefer_size(760, 0);
    }

private:
    void open() override {
        PersonForm::open();
        // A lost or stopped card is replaced from the stored record.
        cb_makecard.setEnabled(!is_mode(open_mode::show));
        show_highest_id();
        lock_id_if_in_use();
    }

    void ue_refresh() override {
        PersonForm::ue_refresh();
        lock_id_if_in_use();
    }

    void lock_id_if_in_use() { dw_master.set_protected("userid", has_cards(sqlca(), dw_master.current())); }

    void show_highest_id() {
        gb_title.setTitle("当前最大用户编号:  " + wf_get_maxuserid(sqlca(), HolderId::highest));
    }

    void set_defaults(const Row& holder) override {
        lock_id_if_in_use();
        const DateTime now = gf_getsqltime();
        holder.set({{"userid", wf_get_maxuserid(sqlca(), HolderId::next)},
                    {"deptid", opened_with().deptid},
                    {"opename", gs_user},
                    {"birthday", now.date()},
                    {"joindate", now.date()},
                    {"regdate", now}});
    }

    std::optional<Fault> first_fault(const Row& holder) const override {
        if (holder["userid"].is_blank()) return Fault{"userid", "用户编号不能为空!"};
        if (!fills_id_on_card(code())) return Fault{"userid", "请输入6位用户编号!"};
        if (holder["username"].is_blank()) return Fault{"username", "用户姓名不能为空!"};
        // Over an empty list the clerk must first learn where it is filled.
        if (holder["deptid"].is_blank())
            return Fault{"deptid", "部门不能为空!" + where_filled(sqlca(), "BA_depart", "部门信息设置")};
        if (holder["userkindid"].is_blank())
            return Fault{"userkindid",
                         "用户类别不能为空!" + where_filled(sqlca(), "BA_userkind", "用户类别设置")};
        return {};
    }

    void update_clicked() override {
        // Even an untouched new record is checked, so that 保存 says what it lacks.
        if (dw_master.has_changes()) ib_save = true;
        PersonForm::update_clicked();
        if (!ib_save) show_highest_id();
    }

    Outcome store(Database& db) override { return save_holder(db, dw_master); }

    bool ue_before_delete() override { return report(may_delete_holder(sqlca(), dw_master.current()), {}); }

    bool is_in_service(const Row& holder) const override { return is_holder_in_service(holder["status"]); }

    bool record_quitting(const Row& holder) override {
        bool has_live_card = false;
        const Outcome outcome = quit_holder(sqlca(), holder, has_live_card);
        return report(outcome, {"讯息", "离职失败!"},
                      {"讯息", has_live_card ? "离职成功,请到退卡模块做退卡处理!" : "离职成功!"});
    }

    CardIssue card_for(const Row& holder) const override {
        CardIssue issue = PersonForm::card_for(holder);
        issue.deptid = holder["deptid"].text();
        issue.userkindid = holder["userkindid"].text();
        issue.cardkind = holder["opename"].text();
        return issue;
    }

    // Read again afterwards, which shows the card's status and locks the id.
    void make_card() override {
        if (!is_saved() || !report(is_still_registered(sqlca(), dw_master.current()), {"", "制卡失败!"}))
            return;
        PersonForm::make_card();
        ue_refresh();
    }

    PhotoOwner photo_owner(const Row& holder) const override { return photo_owner_of_holder(holder); }

    s_open identity_of(const Row& holder) const override {
        const auto given = [&](const char* column) {
            return holder[column].is_blank() ? "" : holder[column].text();
        };
        return {.deptid = given("deptid"), .userid = given("userid")};
    }
};

}  // namespace

void register_holder_form() {
    register_window<w_main_ba_user_info_bak1016>("w_main_ba_user_info_bak1016");
}

}  // namespace staffcard
