/*
 * Tests user accounts through their windows and through the functions beneath them: the first
 * administrator, signing in, the user list, and the change of a password. The tests begin with
 * clerk signed in as the one administrator. A handler for a dialog is set with on_dialog before
 * the click or call that opens it, and runs while that dialog is open. said() gives the messages
 * since it was last asked, joined by " | ", so the order of the attempts decides the text
 * expected.
 */
#include "app/users/sign_in.h"
#include "host/session/accounts.h"
#include "tests/support/office.h"

namespace {

class Users : public Office {
protected:
    // Fills in the whole form and presses 确定. A refusal leaves the form open, which is why several
    // calls can follow one another in one handler; one that is accepted closes it and so must come
    // last.
    static void fill_in_account(const Screen& form, const char* userid, const char* operid,
                                const char* password, const char* repeated) {
        form.fill("登录名", userid);
        form.fill("姓名", "李四");
        form.fill("工号", operid);
        form.fill("密码", password);
        form.fill("确认密码", repeated);
        form.click("确定");
    }
};
ON_BOTH_DATABASES(Users);

TEST_P(Users, AnEmptyDatabaseAsksForItsAdministratorWhoThenSignsIn) {
    // With no user left, sign_in opens the form for the first administrator instead of the login
    // window.
    db.execute("delete from tuser");
    db.may_write = nullptr;  // Nobody is signed in yet.
    on_dialog("w_first_administrator", [](Screen form) {
        fill_in_account(form, "boss", "A1", "", "");
        // Blanks alone cannot be seen, and are no password either.
        fill_in_account(form, "boss", "A1", "   ", "   ");
        fill_in_account(form, "boss", "A1", "s3cret", "other");
        fill_in_account(form, "boss", "A1", "s3cret", "s3cret");
    });
    EXPECT_TRUE(sign_in().value().is_admin);
    EXPECT_EQ(said(), "密码不能为空! | 密码不能为空! | 两次输入的密码不一致!");
    EXPECT_TRUE(db.scalar("select password_hash from tuser").text().startsWith("$argon2id$"));
    EXPECT_TRUE(may_keep_master_data(db, "boss"));
    // The function itself refuses once there is a user, whatever window might call it.
    EXPECT_FALSE(create_first_administrator(db, {{"second", "x", "2", true}, true, "x"}));

    on_dialog("w_login", [](Screen form) {
        form.keys("boss");
        form.press(Qt::Key_Return);
        // Wrong in case, then empty, then right: two refusals. After each one the next password
        // must replace the last, or the third try would not be the right password alone.
        for (const char* password : {"S3CRET", "", "s3cret"}) {
            form.keys(password);
            form.press(Qt::Key_Return);
        }
    });
    EXPECT_EQ(sign_in().value().operid, "A1");
    EXPECT_EQ(said(), "登录名或密码不正确! | 登录名或密码不正确!");

    on_dialog("w_login", [](Screen form) { form.click("取消"); });
    EXPECT_FALSE(sign_in());
}

TEST_P(Users, OnlyAnAdministratorKeepsThemAndOneAlwaysRemains) {
    auto list = open("w_user_list");
    // CLERK is refused beside clerk, so names are compared without regard to case. The second try
    // fails on its 工号 alone, and the third is stored, as no administrator.
    on_dialog("w_user_account", [](Screen form) {
        fill_in_account(form, "CLERK", "8", "pw", "pw");
        fill_in_account(form, "lisi", "0007", "pw", "pw");
        fill_in_account(form, "lisi", "8", "pw", "pw");
    });
    list.click("新增");
    // The click takes the tick away from the only administrator. The refusal keeps the form open,
    // so 取消 has to close it.
    on_dialog("w_user_account", [](Screen form) {
        form.click("管理员");
        form.click("确定");
        form.click("取消");
    });
    list.click("修改");
    // Even a confirmed deletion is refused when it would remove the last administrator.
    will_answer(Answer::yes);
    list.click("删除");
    EXPECT_EQ(said(),
              "登录名已经存在! | 工号已经存在! | 至少要保留一名管理员! | 是否确定删除指定记录? | "
              "至少要保留一名管理员!");

    start_session(authenticate(db, "lisi", "pw").value());
    EXPECT_FALSE(open("w_user_list").is_open());
    EXPECT_FALSE(open("w_basic_car_info_wh").is_open());
    EXPECT_EQ(said(), "只有管理员才能管理用户 | 你没有修改基础资料的权限");
    // The rule holds below the windows too: lisi, who is no administrator, cannot remove clerk by
    // calling the function directly.
    EXPECT_FALSE(remove_account(db, current_user(), read_account(db, "clerk").value()));
}

// A 工号 typed with a Chinese input method still on is the code in half-width, as every other code is: stored
// so, and refused beside the same code in half-width.
TEST_P(Users, AnOperatorCodeInFullWidthIsTheCodeInHalfWidth) {
    const Screen list = open("w_user_list");
    on_dialog("w_user_account", [](Screen form) { fill_in_account(form, "wang", "Ａ０１２", "pw", "pw"); });
    list.click("新增");
    // A small full-width letter this time: both width and case are evened out before the
    // comparison, so this is A012 again.
    on_dialog("w_user_account", [](Screen form) {
        fill_in_account(form, "zhou", "ａ０１２", "pw", "pw");
        form.click("取消");
    });
    list.click("新增");
    EXPECT_EQ(said(), "工号已经存在!");
    EXPECT_EQ(rows("select userid, operid from tuser where userid in ('wang', 'zhou')"),
              (Rows{{"wang", "A012"}}));
}

// The list is read again however its form closes, by 取消 too: what another desk changed or deleted meanwhile
// shows.
TEST_P(Users, TheListIsReadAgainAfterTheFormIsCancelled) {
    given("tuser", {{"userid", "zhao"}, {"username", "赵三"}, {"operid", "0008"}, {"is_admin", "N"}});
    given("tuser", {{"userid", "qian"}, {"username", "钱五"}, {"operid", "0009"}, {"is_admin", "N"}});
    auto list = open("w_user_list");
    const Cells users = list.cells();
    users.click(users.find("userid", "zhao"));
    // Plays the other desk: the changes go straight to the database while the form is open, after
    // the list was read.
    on_dialog("w_user_account", [&](const Screen& form) {
        db.execute("update tuser set username = '赵四' where userid = 'zhao'");
        db.execute("delete from tuser where userid = 'qian'");
        form.click("取消");
    });
    list.click("修改");
    EXPECT_EQ(users.column("userid"), (Values{"clerk", "zhao"}));
    EXPECT_EQ(users.value(users.find("userid", "zhao"), "username"), "赵四");
    // The cursor is still on the same user, looked up by userid because a deletion can move the
    // rows.
    EXPECT_EQ(users.value(users.control().current_row(), "userid"), "zhao");
}

TEST_P(Users, WhoHaveBeenRemovedCanWriteNoMore) {
    given("vx_car_sendplan_main", {{"yw_code", "DD1"}, {"yw_date", db.now()}, {"state", "未分配"}});
    // Opened while the user still exists, so that the refusal comes from the action and not from
    // opening the window.
    auto list = open("w_car_plan_register_list");
    db.execute("delete from tuser");
    const std::string before = everything_in(db);
    list.click("审核");
    EXPECT_THAT(said().toStdString(), testing::HasSubstr("当前用户已被删除"));
    EXPECT_EQ(everything_in(db), before);
}

TEST_P(Users, ChangeOnlyTheirOwnPasswordAndOnlyWithTheOldOne) {
    ASSERT_TRUE(add_account(db, current_user(), {{"lisi", "李四", "8"}, false, "old"}));
    start_session(authenticate(db, "lisi", "old").value());
    // The window is given clerk, but the password changed is that of lisi, who is signed in; the
    // checks below show that clerk's stays as it was.
    auto form = open("w_modify_password", QString("clerk"));
    // Four tries in order: blanks with the wrong old password, blanks with the right one, then
    // "new" with each. The first message shows that the old password is checked before the new
    // one.
    for (const char* typed : {"  ", "new"}) {
        form.fill("新密码", typed);
        form.fill("确认新密码", typed);
        for (const char* old : {"wrong", "old"}) {
            form.fill("原密码", old);
            form.click("确定");
        }
    }
    EXPECT_EQ(said(), "原密码不正确! | 密码不能为空! | 原密码不正确! | 密码修改成功!");
    EXPECT_TRUE(authenticate(db, "lisi", "new"));
    EXPECT_FALSE(authenticate(db, "lisi", "old") || authenticate(db, "clerk", "new") ||
                 authenticate(db, "clerk", ""));

    // Removed meanwhile, he is told so, not that his password is wrong.
    db.execute("delete from tuser where userid = 'lisi'");
    const Screen late = open("w_modify_password", QString("lisi"));
    for (const char* label : {"原密码", "新密码", "确认新密码"}) late.fill(label, "new");
    late.click("确定");
    EXPECT_EQ(said(), "当前用户 lisi 已被删除，不能修改密码。请退出程序，用其他用户登录。");
}

// A name past what the register keeps is told of by the line's caption, and stays as typed to be shortened.
TEST_P(Users, ATooLongNameIsToldOfNotCut) {
    // Ten times two characters and one more make 21, one past the limit of 20; chopped(1) gives
    // exactly 20.
    const QString name = QString("欧阳").repeated(10) + "峰";
    auto list = open("w_user_list");
    on_dialog("w_user_account", [&](Screen form) {
        form.fill("登录名", "ouyang");
        form.fill("姓名", name);
        // Refused here on leaving the field, and again at 确定 while the name is still too long,
        // hence the same message twice.
        form.press(Qt::Key_Return);
        for (const char* label : {"工号", "密码", "确认密码"}) form.fill(label, "9");
        form.click("确定");
        form.fill("姓名", name.chopped(1));
        form.click("确定");
    });
    list.click("新增");
    EXPECT_EQ(said(), "姓名：最多只能输入 20 个字 | 姓名：最多只能输入 20 个字");
    // A name cut without a word would leave the same 20 characters here, so it takes the two
    // messages above to tell the difference.
    EXPECT_EQ(rows("select username from tuser where userid = 'ouyang'"), Rows{{name.chopped(1)}});
}

}  // namespace
