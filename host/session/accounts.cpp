/*
 * Keeps the accounts in tuser, with their hashed passwords, and each account's right to keep
 * master data in sys_right. A change or removal starts from a copy that the caller read earlier;
 * it reads the row again inside its transaction and compares the two, so that another desk's edits
 * to the compared fields are not overwritten unseen. Adding, changing and removing go through
 * as_administrator, which checks who asks and that an administrator remains. Passwords are hashed
 * before the transaction opens, and refusals come back as an Outcome.
 */
#include "host/session/accounts.h"

#include <sodium.h>

#include <QRegularExpression>

#include "runtime/database/namesakes.h"

namespace {

// Both set_master_data_right and may_keep_master_data find the right under this menu_id, so
// another number here would leave the rights already stored unread.
constexpr int master_data_menu = 204;

// Slow on purpose, so it is called before a transaction and never inside one. Blanks alone are no password:
// they cannot be seen, and are as good as none.
Value hashed(const QString& password) {
    // Null is how callers learn that there is no usable password; each of them refuses it with its
    // own message.
    if (password.trimmed().isEmpty()) return null;
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error("内存不足，无法处理密码");
    // The hash is zero-terminated text that carries its own salt and cost settings, so one column
    // is enough for matches() to verify it later, even after the limits above are changed.
    return hash;
}

// An account without a stored hash matches no password, not even an empty one. sodium_init gives 1
// when the library is already initialised, so only a negative result counts as failure.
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
    // The account's own stored row is skipped by its userid; otherwise saving an unchanged 工号
    // would be refused as a duplicate of itself.
    if (std::ranges::any_of(namesakes(db, "select userid, operid from tuser", {}, "operid", user.operid),
                            [&](const Record& other) { return other["userid"] != user.id; }))
        return refusal_at(account_field::operid, "提示", "工号已经存在!");
    return done();
}

// Deleting first makes this work whether or not a row exists, and leaves one row either way. An
// unticked right is stored as 0, which may_keep_master_data reads as no. Call it inside a
// transaction, since a failure between the two statements would lose the right.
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
    // Nor one that only looks like another's, as ｏｕｙａｎｇ does ouyang.
    if (!namesakes(db, "select userid from tuser", {}, "userid", account.user.id).empty())
        return refusal_at(account_field::userid, "提示", "登录名已经存在!");
    if (const Outcome sound = check_account(db, account.user); !sound) return sound;
    // Checked last, so that a form with several mistakes hears of the login name and the other
    // fields before the password.
    if (hash.is_null()) return refusal_at(account_field::password, "提示", "密码不能为空!");
    Fields fields = fields_of(account.user);
    fields.push_back({"password_hash", hash});
    db.insert("tuser", fields);
    set_master_data_right(db, account);
    return done();
}

// The right of `by` is checked inside the same transaction as the action, so it cannot rest on an
// older answer. The administrators are looked for after the action, when its effect can be seen:
// if the only one unticks his own 管理员 or removes himself, none is left and the action is refused.
Outcome as_administrator(Database& db, const User& by, const std::function<Outcome()>& action) {
    return db.transact([&] {
        if (const Outcome allowed = may_keep_accounts(db, by); !allowed) return allowed;
        if (const Outcome outcome = action(); !outcome) return outcome;
        return db.exists("select 1 from tuser where is_admin = 'Y'")
                   ? done()
                   : refusal("提示", "至少要保留一名管理员!");
    });
}

// A field of an account as a change sees it: its caption, where it stands, and as read, as typed and as
// stored now.
struct AccountField {
    QString caption;
    Outcome::Place place;
    QString column;  // In tuser; the right to keep master data has its own table.
    Value read, typed, now;
};

// Lines up three states of each field so that change_account can tell who changed what. Ticks
// become words because the same values are both compared and shown in messages.
std::vector<AccountField> fields_of_account(const Account& read, const Account& typed, const Account& now) {
    const auto ticked = [](bool on) { return Value(on ? "勾选" : "不勾选"); };
    return {
        {"姓名", account_field::name, "username", read.user.name, typed.user.name, now.user.name},
        {"工号", account_field::operid, "operid", read.user.operid, typed.user.operid, now.user.operid},
        {"管理员", account_field::is_admin, "is_admin", ticked(read.user.is_admin),
         ticked(typed.user.is_admin), ticked(now.user.is_admin)},
        {"修改基础资料",
         account_field::keeps_master_data,
         {},
         ticked(read.keeps_master_data),
         ticked(typed.keeps_master_data),
         ticked(now.keeps_master_data)},
    };
}

}  // namespace

bool has_users(Database& db) {
    return db.exists("select 1 from tuser");
}

// An unknown user and a wrong password give the same empty result. Blanks around the login name
// are ignored, but those in the password count.
std::optional<User> authenticate(Database& db, const QString& userid, const QString& password) {
    const auto row = db.one_row("select * from tuser where userid = ?", {userid.trimmed()}).record;
    if (!row || !matches((*row)["password_hash"], password)) return {};
    return User{(*row)["userid"].text(), (*row)["username"].text(), (*row)["operid"].text(),
                (*row)["is_admin"] == "Y"};
}

// The typed password stays empty, which change_account takes as no change. The stored hash goes
// along as password_read, by which a later save notices that the password was set meanwhile.
std::optional<Account> read_account(Database& db, const QString& userid) {
    const auto row = db.one_row("select * from tuser where userid = ?", {userid}).record;
    if (!row) return {};
    return Account{{(*row)["userid"].text(), (*row)["username"].text(), (*row)["operid"].text(),
                    (*row)["is_admin"] == "Y"},
                   may_keep_master_data(db, userid),
                   {},
                   (*row)["password_hash"]};
}

bool may_keep_master_data(Database& db, const QString& userid) {
    return db.scalar("select userright from sys_right where appname = ? and userid = ? and menu_id = ?",
                     {gs_softname, userid, master_data_menu}) > 0;
}

// Asks the table rather than user.is_admin, which was read at login and may have been withdrawn
// since.
Outcome may_keep_accounts(Database& db, const User& user) {
    if (db.exists("select 1 from tuser where userid = ? and is_admin = 'Y'", {user.id})) return done();
    return refusal("提示", "只有管理员才能管理用户");
}

// There is no administrator yet to authorise this, so it bypasses as_administrator. The empty
// table is its permission instead, and that is tested in the transaction that inserts.
Outcome create_first_administrator(Database& db, const Account& account) {
    const Value hash = hashed(account.password);
    return db.transact([&] {
        return has_users(db) ? refusal("提示", "管理员已经在别处建立，请重新启动程序后登录")
                             : insert_account(db, account, hash);
    });
}

Outcome change_own_password(Database& db, const User& user, const Value& password_read,
                            const QString& old_password, const QString& new_password) {
    const auto removed = [&] {
        return refusal("提示",
                       "当前用户 " + user.id + " 已被删除，不能修改密码。请退出程序，用其他用户登录。",
                       Icon::stop);
    };
    // Whoever set it meanwhile, the old password that this clerk types is no longer the one to check.
    const auto set_meanwhile = [&] {
        return refusal_at(account_field::old_password, "提示",
                          "“密码”已在别处被修改，请重新打开本窗口后再试");
    };
    const auto stored = db.one_row("select password_hash from tuser where userid = ?", {user.id}).record;
    if (!stored) return removed();
    // Compared before the old password is checked, so that a password replaced elsewhere is
    // reported as such and not as a typing mistake.
    if ((*stored)["password_hash"] != password_read) return set_meanwhile();
    if (!authenticate(db, user.id, old_password))
        return refusal_at(account_field::old_password, "提示", "原密码不正确!");
    const Value hash = hashed(new_password);
    if (hash.is_null()) return refusal_at(account_field::password, "提示", "密码不能为空!");
    return db.transact([&] {
        // Hashing takes time, and another desk may have removed the user or set the password
        // during it, so both checks are repeated where the update happens.
        const auto now = db.one_row("select password_hash from tuser where userid = ?", {user.id}).record;
        if (!now) return removed();
        if ((*now)["password_hash"] != password_read) return set_meanwhile();
        db.update("tuser", {{"password_hash", hash}}, "userid = ?", {user.id});
        return done();
    });
}

Outcome add_account(Database& db, const User& by, const Account& account) {
    const Value hash = hashed(account.password);
    return as_administrator(db, by, [&] { return insert_account(db, account, hash); });
}

// Merges three states: as this desk read the account, as it was typed, and as it is stored now.
// Suppose 工号 was read as 12. Typed 15 and still stored as 12, it is written; typed 12 but stored
// as 13, the 13 stays and took_in_others is set; typed 15 but stored as 13, the save is refused.
// Both desks typing 15 is no conflict.
Outcome change_account(Database& db, const User& by, const Account& as_read, const Account& account,
                       bool& took_in_others) {
    took_in_others = false;
    Value hash;
    if (!account.password.isEmpty()) {
        hash = hashed(account.password);
        if (hash.is_null())
            return refusal_at(account_field::password, "提示", "密码不能只是空格!不修改密码请留空。");
    }
    return as_administrator(db, by, [&] {
        const auto stored = read_account(db, as_read.user.id);
        if (!stored)
            return refusal(
                "提示", "用户 " + as_read.user.name + "（" + as_read.user.id + "）已在别处被删除，不能保存");
        // What will be stored: this desk's changes over what the other desks stored. Only that is checked, so
        // that a 工号 that this desk never touched is not refused for what another desk has done with it.
        User merged = account.user;
        if (merged.name == as_read.user.name) merged.name = stored->user.name;
        if (merged.operid == as_read.user.operid) merged.operid = stored->user.operid;
        Fields changed;
        for (const AccountField& field : fields_of_account(as_read, account, *stored)) {
            const bool mine = field.typed != field.read, theirs = field.now != field.read;
            if (mine && theirs && field.now != field.typed)
                return refusal_at(
                    field.place, "提示",
                    "“" + field.caption + "”已在别处被改为 " + field.now.text() + "，请重新打开本窗口后再试");
            // A later refusal can leave this true, so it means something only when the change was
            // stored.
            took_in_others = took_in_others || (theirs && !mine);
            // The master data right has no column in tuser; it takes part in the conflict check
            // here and is written separately at the end.
            if (mine && !field.column.isEmpty())
                changed.push_back({field.column, field.column == "is_admin"
                                                     ? Value(account.user.is_admin ? "Y" : "N")
                                                     : field.typed});
        }
        if (const Outcome sound = check_account(db, merged); !sound) return sound;
        const bool password_set_meanwhile = stored->password_read != as_read.password_read;
        if (!hash.is_null()) {
            if (password_set_meanwhile)
                return refusal_at(account_field::password, "提示",
                                  "“密码”已在别处被修改，请重新打开本窗口后再试");
            changed.push_back({"password_hash", hash});
        }
        // With a new password typed, a password set elsewhere has already been refused above;
        // without one, the other desk's password simply stays and counts as taken in.
        took_in_others = took_in_others || (password_set_meanwhile && hash.is_null());
        if (!changed.empty()) db.update("tuser", changed, "userid = ?", {as_read.user.id});
        // Written only when this desk changed the tick, so a right that another desk granted
        // meanwhile is not reset to the old one.
        if (account.keeps_master_data != as_read.keeps_master_data) set_master_data_right(db, account);
        return done();
    });
}

namespace {

// A user whom another window or desk has changed since the list showed him is not removed unseen: that change
// would be lost without a word. One removed already is told so.
Outcome is_as_listed(Database& db, const Account& as_listed) {
    const QString named = "要删除的用户 " + as_listed.user.name + "（" + as_listed.user.id + "）";
    const auto stored = read_account(db, as_listed.user.id);
    if (!stored) return refusal("提示", named + "已在别处被删除");
    // Passing the listed account as both read and typed leaves only the stored values to differ.
    // The first field that does is named with its new value.
    for (const AccountField& field : fields_of_account(as_listed, as_listed, *stored))
        if (field.now != field.read)
            return refusal("提示", named + "的“" + field.caption + "”已在别处被改为 " + field.now.text() +
                                       "，请核对后再删除");
    return done();
}

}  // namespace

Outcome may_remove_account(Database& db, const Account& as_listed) {
    return db.check([&] { return is_as_listed(db, as_listed); });
}

Outcome remove_account(Database& db, const User& by, const Account& as_listed) {
    return as_administrator(db, by, [&] {
        // Repeats the check of may_remove_account, because the account can change while the clerk
        // is still answering the question.
        if (Outcome same = is_as_listed(db, as_listed); !same) return same;
        // Not limited to gs_softname, so the user's rights under every appname go too; rows left
        // behind would pass to a later account with the same userid.
        db.execute("delete from sys_right where userid = ?", {as_listed.user.id});
        db.execute("delete from tuser where userid = ?", {as_listed.user.id});
        return done();
    });
}
