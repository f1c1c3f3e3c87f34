/*
 * Lets a user in through one of two forms and hands the result back as a User. sign_in() asks the
 * database whether it has users: if so, w_login checks a name and password, otherwise
 * w_first_administrator creates an account and signs in with it. Both work on sqlca(), which must
 * be set before sign_in() is called.
 */
#include "app/users/sign_in.h"

#include <QLabel>

#include "app/users/account_form.h"
#include "runtime/window/opening.h"

namespace {

// Plain text in one weight: rich text and the bold face of a Chinese font would each slow the start.
QWidget* banner(const QString& subtitle) {
    auto* panel = new QFrame;
    panel->setStyleSheet("background: #2563a8; color: white; border-radius: 6px");
    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(22, 16, 22, 18);
    lines->setSpacing(2);
    auto* name = new QLabel(gvar.gs_appname);
    name->setFont(QFont(name->font().family(), 17));
    lines->addWidget(name);
    lines->addWidget(new QLabel(subtitle));
    return panel;
}

class w_login : public PlainForm {
public:
    w_login() : PlainForm("登录") {
        setObjectName("w_login");
        body.insertWidget(0, banner("请输入登录名和密码"));
        // A failed attempt keeps the window open and the login name in place; only the password is
        // cleared.
        add_ok_and_cancel([this] {
            if (const auto user = authenticate(sqlca(), userid_.text(), password_.text()))
                return close_with(*user);
            tell("登录", "登录名或密码不正确!", Icon::stop);
            password_.clear();
            password_.setFocus();
        });
    }

private:
    QLineEdit& userid_ = add_line("登录名", 20);
    QLineEdit& password_ = add_password("密码");
};

class w_first_administrator : public AccountForm {
public:
    w_first_administrator() : AccountForm("建立管理员") {
        setObjectName("w_first_administrator");
        body.insertWidget(0, banner("这是一个新的数据库，请先建立第一位管理员"));
        operid_.setText("0001");
        add_ok_and_cancel([this] {
            const auto account = typed_account(true, true);
            // Differing passwords give no account, and a refusal makes report() false; either way
            // the form stays open.
            if (account && report(create_first_administrator(sqlca(), *account), {"错误", "建立管理员失败"}))
                close_with(account->user);
        });
    }
};

}  // namespace

std::optional<User> sign_in() {
    const std::any user = has_users(sqlca()) ? open_window(std::make_unique<w_login>())
                                             : open_window(std::make_unique<w_first_administrator>());
    // Closed without a user, the window leaves the any empty. any_cast wants the exact type, so
    // both forms must close with a User.
    return user.has_value() ? std::optional(std::any_cast<User>(user)) : std::nullopt;
}
