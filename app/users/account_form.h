#pragma once

#include "host/dialogs/plain_form.h"
#include "host/session/accounts.h"
#include "runtime/view/data_window.h"

// The lines of one account: those of the first administrator, and of any user that the user list keeps.
class AccountForm : public PlainForm {
protected:
    // A refusal of the account puts the cursor into the line that it names.
    explicit AccountForm(const QString& title) : PlainForm(title) {
        stand_for(userid_, account_field::userid);
        stand_for(name_, account_field::name);
        stand_for(operid_, account_field::operid);
        stand_for(password_, account_field::password);
        take_in_as_code(operid_);
    }

    // What was typed, trimmed; nothing, and the user told, when the two passwords differ.
    std::optional<Account> typed_account(bool is_admin, bool keeps_master_data) const {
        if (!are_the_same(password_, repeated_)) return std::nullopt;
        return Account{{userid_.text().trimmed(), name_.text().trimmed(), operid_.text().trimmed(), is_admin},
                       keeps_master_data,
                       password_.text()};
    }

    QLineEdit& userid_ = add_line("登录名", 20);
    QLineEdit& name_ = add_line("姓名", 20);
    QLineEdit& operid_ = add_line("工号", 4);
    QLineEdit& password_ = add_password("密码");
    QLineEdit& repeated_ = add_password("确认密码");
};
