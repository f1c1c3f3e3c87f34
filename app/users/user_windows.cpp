/*
 * Lists the users and lets an administrator add, change and delete them. The list checks the right
 * to do so before it reads anything, then opens the form by its registered class name and passes
 * it the account of the current row. The form does not rely on that row: it reads the account
 * again by its id, keeps that copy, and hands it to the save together with what was typed.
 */
#include "app/users/user_windows.h"

#include <QCheckBox>

#include "app/users/account_form.h"
#include "host/templates/entry_window.h"
#include "host/templates/list_window.h"

namespace {

// Opened with the Account to change, or with nothing for a new one.
class w_user_account : public AccountForm {
public:
    w_user_account() : AccountForm("用户") {
        form.addRow("权限", &keeps_master_data_);
        form.addRow("", &is_admin_);
        stand_for(keeps_master_data_, account_field::keeps_master_data);
        stand_for(is_admin_, account_field::is_admin);
        add_ok_and_cancel([this] { save(); }, AtClose::asks);
    }

private:
    void open() override {
        Account account = parameter<Account>();
        // An empty id marks a new account, so a stored one must be passed with its id.
        is_new_ = account.user.id.isEmpty();
        // What the save tells apart from what another desk changes meanwhile: the account as shown here.
        if (!is_new_) {
            const auto stored = read_account(sqlca(), account.user.id);
            if (!stored) {
                tell("提示", "用户 " + account.user.name + "（" + account.user.id + "）已在别处被删除");
                return close_with(true);
            }
            // The list may be out of date, so the form shows and compares with what is stored now.
            account = as_read_ = *stored;
        }
        show_account(account);
        // The id finds the stored account again after a save, so it is fixed once the account
        // exists.
        userid_.setEnabled(is_new_);
        if (!is_new_) password_.setPlaceholderText("不修改请留空");
    }

    void show_account(const Account& account) {
        userid_.setText(account.user.id);
        name_.setText(account.user.name);
        operid_.setText(account.user.operid);
        is_admin_.setChecked(account.user.is_admin);
        keeps_master_data_.setChecked(account.keeps_master_data);
        for (QLineEdit* password : {&password_, &repeated_}) password->clear();
    }

    void save() {
        const auto account = typed_account(is_admin_.isChecked(), keeps_master_data_.isChecked());
        if (!account) return;
        bool took_in_others = false;
        // as_read_ is the base of the comparison. If it has operid 0002 and the form still says
        // 0002, this clerk left the field alone, whatever another desk has stored since.
        const Outcome outcome =
            is_new_ ? add_account(sqlca(), current_user(), *account)
                    : change_account(sqlca(), current_user(), as_read_, *account, took_in_others);
        if (!report(outcome, save_failed)) return;
        // Shown as stored before the clerk is told, and then in the list, read again.
        if (took_in_others) {
            // If the account has gone by now, the form keeps showing what was typed.
            if (const auto stored = read_account(sqlca(), as_read_.user.id)) show_account(*stored);
            tell(save_succeeded.title, saved_beside_others("保存成功!", true, "这个用户的资料"));
        }
        finish(true);
    }

    QCheckBox& keeps_master_data_ = make<QCheckBox>("修改基础资料");
    QCheckBox& is_admin_ = make<QCheckBox>("管理员");
    bool is_new_ = true;
    // Filled by open() for a stored account only; save() reads it only when is_new_ is false.
    Account as_read_;
};

class w_user_list : public w_base_template_basic_list {
public:
    w_user_list() : w_base_template_basic_list("用户与权限", "dw_user_list") {
        dw_toolbar.of_add("wtb_edit", "新增", "ue_add");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_close", "关闭", "ue_close");
        criteria.hide();
    }

private:
    void open() override {
        // A refused user is told why and the window closes with no user read. The cast to void
        // gives both branches the same type.
        report(may_keep_accounts(sqlca(), current_user()), {}) ? reread() : void(close());
    }
    void search() override { reread(); }
    void reread() override { dw_report.retrieve({gs_softname}); }
    void ue_add() override { open_and_reread("w_user_account", {}); }

    // The account as the list shows it.
    static Account listed(const Row& row) {
        // The password stays empty, and any userright above 0 counts as the right to keep master
        // data.
        return {{row["userid"].text(), row["username"].text(), row["operid"].text(), row["is_admin"] == "Y"},
                row["userright"] > 0};
    }

    void ue_modify() override {
        if (const Row row = dw_report.current()) open_and_reread("w_user_account", listed(row));
    }

    // Looked at before the question, as every list looks. Refused or not, the list then shows the users as
    // stored.
    void ue_del() override {
        const Row row = dw_report.current();
        if (!row) return;
        // The question is asked only when the removal is allowed. The outcome of the removal is
        // reported too, since things can change while the question stands open.
        if (report(may_remove_account(sqlca(), listed(row)), delete_failed) && confirm_deletion())
            report(remove_account(sqlca(), current_user(), listed(row)), delete_failed);
        reread_on_row();
    }
};

}  // namespace

void register_user_windows() {
    register_window<w_user_list>("w_user_list");
    register_window<w_user_account>("w_user_account");
}
