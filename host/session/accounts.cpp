#include "host/session/accounts.h"

#include <sodium.h>

#include <QRegularExpression>

namespace {

constexpr int master_data_menu = 204;

// Slow on purpose, so it is called before a transaction and never inside one. Blanks alone are no password:
// they cannot be seen, and are as good as none.
Value hashed(const QString& password) {
    if (password.trimmed().isEmpty()) return null;
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error("内存不足，无法处理密码");
    return hash;
}

bool matches(const Value& hash, const QString& password) {
    const QByteArray bytes = password.toUtf8();
    return !hash.is_blank() && sodium_init() >= 0 &&
           crypto_pwhash_str_verify(hash.bytes().constData(), bytes.constData(), bytes.size()) == 0;
}

Outcome check_account(Database& db, const User& user) {
    static const QRegularExpression operator_code("^[0-9A-Za-z]{1,4}$");
    if (user.id.trimmed().isEmpty()) return refusal_at(account_field::userid, "提示", "登录名不能为空!");
    if (user.name.trimmed().isEmpty()) return refusal_at(account_field::name, "提示", "姓名不能为空!");
    if (!operator_code.match(user.operid).hasMatch())
        return refusal_at(account_field::operid, "提示", "工号应为 1 至 4 位字母或数字!");
    if (db.exists("select 1 from tuser where operid = ? and userid <> ?", {user.operid, user.id}))
        return refusal_at(account_field::operid, "提示", "工号已经存在!");
    return done();
}

void set_master_data_right(Database& db, const Account& account) {
    db.execute("delete from sys_right where appname = ? and userid = ? and menu_id = ?",
               {gs_softname, account.user.id, master_data_menu});
    db.insert("sys_right", {{"appname", gs_softname},
                            {"userid", account.user.id},
                            {"menu_id", master_data_menu},
                            {"userright", int(account.keeps_master_data)}});
}

Fields fields_of(const User& user) {
    return {{"userid", user.id},
            {"username", user.name},
            {"operid", user.operid},
            {"is_admin", user.is_admin ? "Y" : "N"}};
}

Outcome insert_account(Database& db, const Account& account, const Value& hash) {
    if (db.exists("select 1 from tuser where userid = ?", {account.user.id}))
        return refusal_at(account_field::userid, "提示", "登录名已经存在!");
    if (const Outcome sound = check_account(db, account.user); !sound) return sound;
    if (hash.is_null()) return refusal_at(account_field::password, "提示", "密码不能为空!");
    Fields fields = fields_of(account.user);
    fields.push_back({"password_hash", hash});
    db.insert("tuser", fields);
    set_master_data_right(db, account);
    return done();
}

Outcome as_administrator(Database& db, const User& by, const std::function<Outcome()>& action) {
    return db.transact([&] {
        if (const Outcome allowed = may_keep_accounts(db, by); !allowed) return allowed;
        if (const Outcome outcome = action(); !outcome) return outcome;
        return db.exists("select 1 from tuser where is_admin = 'Y'")
                   ? done()
                   : refusal("提示", "至少要保留一名管理员!");
    });
}

}  // namespace

bool has_users(Database& db) {
    return db.exists("select 1 from tuser");
}

std::optional<User> authenticate(Database& db, const QString& userid, const QString& password) {
    const auto row = db.one_row("select * from tuser where userid = ?", {userid.trimmed()}).record;
    if (!row || !matches((*row)["password_hash"], password)) return {};
    return User{(*row)["userid"].text(), (*row)["username"].text(), (*row)["operid"].text(),
                (*row)["is_admin"] == "Y"};
}

bool may_keep_master_data(Database& db, const QString& userid) {
    return db.scalar("select userright from sys_right where appname = ? and userid = ? and menu_id = ?",
                     {gs_softname, userid, master_data_menu}) > 0;
}

Outcome may_keep_accounts(Database& db, const User& user) {
    if (db.exists("select 1 from tuser where userid = ? and is_admin = 'Y'", {user.id})) return done();
    return refusal("提示", "只有管理员才能管理用户");
}

Outcome create_first_administrator(Database& db, const Account& account) {
    const Value hash = hashed(account.password);
    return db.transact([&] {
        return has_users(db) ? refusal("提示", "管理员已经在别处建立，请重新启动程序后登录")
                             : insert_account(db, account, hash);
    });
}

Outcome change_own_password(Database& db, const User& user, const QString& old_password,
                            const QString& new_password) {
    if (!db.exists("select 1 from tuser where userid = ?", {user.id}))
        return refusal("提示",
                       "当前用户 " + user.id + " 已被删除，不能修改密码。请退出程序，用其他用户登录。",
                       Icon::stop);
    if (!authenticate(db, user.id, old_password))
        return refusal_at(account_field::old_password, "提示", "原密码不正确!");
    const Value hash = hashed(new_password);
    if (hash.is_null()) return refusal_at(account_field::password, "提示", "密码不能为空!");
    return db.transact([&] {
        return db.update("tuser", {{"password_hash", hash}}, "userid = ?", {user.id})
                   ? done()
                   : failure("用户已被删除");
    });
}

Outcome add_account(Database& db, const User& by, const Account& account) {
    const Value hash = hashed(account.password);
    return as_administrator(db, by, [&] { return insert_account(db, account, hash); });
}

Outcome change_account(Database& db, const User& by, const Account& account) {
    Fields fields = fields_of(account.user);
    if (!account.password.isEmpty()) {
        const Value hash = hashed(account.password);
        if (hash.is_null())
            return refusal_at(account_field::password, "提示", "密码不能只是空格!不修改密码请留空。");
        fields.push_back({"password_hash", hash});
    }
    return as_administrator(db, by, [&] {
        if (const Outcome sound = check_account(db, account.user); !sound) return sound;
        if (!db.update("tuser", fields, "userid = ?", {account.user.id})) return failure("用户已被删除");
        set_master_data_right(db, account);
        return done();
    });
}

Outcome remove_account(Database& db, const User& by, const QString& userid) {
    return as_administrator(db, by, [&] {
        db.execute("delete from sys_right where userid = ?", {userid});
        db.execute("delete from tuser where userid = ?", {userid});
        return done();
    });
}
