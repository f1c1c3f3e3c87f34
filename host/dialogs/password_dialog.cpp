#include "host/dialogs/dialogs.h"
#include "host/dialogs/plain_form.h"
#include "host/session/accounts.h"
#include "runtime/view/data_window.h"

namespace {

// Whatever key it is opened with, it changes only the password of the user who is signed in.
class w_modify_password : public PlainForm {
public:
    w_modify_password() : PlainForm("修改密码") {
        // A refusal puts the cursor into the line that it names.
        stand_for(old_, account_field::old_password);
        stand_for(new_, account_field::password);
        add_ok_and_cancel(
            [this] {
                if (!are_the_same(new_, repeated_)) return;
                const Outcome outcome =
                    change_own_password(sqlca(), current_user(), password_read_, old_.text(), new_.text());
                if (report(outcome, {"错误", "密码修改失败"}, {"提示", "密码修改成功!"})) finish();
            },
            AtClose::asks);
    }

private:
    // The password as it stood when the form opened: one that another desk sets meanwhile is told of.
    void open() override {
        password_read_ =
            sqlca().scalar("select password_hash from tuser where userid = ?", {current_user().id});
    }

    Value password_read_;
    QLineEdit& old_ = add_password("原密码");
    QLineEdit& new_ = add_password("新密码");
    QLineEdit& repeated_ = add_password("确认新密码");
};

}  // namespace

void register_password_dialog() {
    register_window<w_modify_password>("w_modify_password");
}
