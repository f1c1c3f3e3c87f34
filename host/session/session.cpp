/*
 * Keeps the signed-in user and sets up the desk's globals from that user, the database and the
 * settings file. `start_session` also hooks a check into the database connection that looks the
 * user up in tuser again.
 */
#include "host/session/session.h"

#include <QStandardPaths>

#include "runtime/desktop/profile.h"

namespace {

User signed_in;

QString setting(const QString& key, const QString& fallback) {
    return profile_string(settings_file, "desk", key, fallback);
}

// An administrator may remove a user who is still signed in at another desk.
Outcome is_still_a_user(Database& db) {
    if (db.exists("select 1 from tuser where userid = ?", {signed_in.id})) return done();
    return failure_in_own_words("当前用户已被删除，不能再修改数据。请退出程序，用其他用户登录。");
}

}  // namespace

void start_session(const User& user) {
    // Set before the hook below, which reads the id from here each time it runs.
    signed_in = user;
    sqlca().may_write = is_still_a_user;
    gs_userid = user.id;
    gs_user = gs_opername = user.name;
    gs_operid = user.operid;
    gs_company = gf_zgs();

    gs_currentpath = setting("folder", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    gs_picpath =
        setting("picture_folder", QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // Text that is no number turns into 0, not into the fallback, which stands in only for a
    // missing entry.
    gi_port = setting("card_reader_port", "1").toInt();
    gl_maxage = setting("age_limit", "60").toInt();
    gb_debug = setting("debug", "false") == "true";
}

const User& current_user() {
    return signed_in;
}

QString gf_zgs() {
    return sqlca().scalar("select CorpName from BA_Corp order by xh limit 1").text();
}
