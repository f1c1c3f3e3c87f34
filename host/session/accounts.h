#pragma once

#include "host/session/session.h"

// Users, their passwords and their one right. Passwords are stored only as Argon2id hashes.

struct Account {
    User user;
    bool keeps_master_data = false;
    QString password;  // When an account is changed, empty keeps the old one.
    // As read: the stored hash, by which a change knows that another desk has set a new password meanwhile.
    Value password_read;
};

// The fields of an account as its refusals name them, for the lines of a dialog to stand for.
namespace account_field {
inline const Outcome::Place userid{"tuser", "userid"}, name{"tuser", "username"}, operid{"tuser", "operid"},
    password{"tuser", "password"}, old_password{"tuser", "old_password"}, is_admin{"tuser", "is_admin"},
    keeps_master_data{"tuser", "userright"};
}  // namespace account_field

bool has_users(Database& db);
// Nothing for an unknown user or a wrong password.
std::optional<User> authenticate(Database& db, const QString& userid, const QString& password);
bool may_keep_master_data(Database& db, const QString& userid);
// The account as stored; nothing when there is no such user.
std::optional<Account> read_account(Database& db, const QString& userid);

// Only while there is no user at all.
Outcome create_first_administrator(Database& db, const Account& account);
// `password_read` is the hash as it was when the form was opened: a new password that another desk has set
// since is refused by name.
Outcome change_own_password(Database& db, const User& user, const Value& password_read,
                            const QString& old_password, const QString& new_password);

// For administrators only. None of them can leave the office without an administrator.
Outcome add_account(Database& db, const User& by, const Account& account);
// Writes only what differs from the account `as_read`. A field that another desk has changed meanwhile, and
// this desk too, is refused by name; what it changed beside them stays, and `took_in_others` says so. A user
// removed meanwhile is refused by name.
Outcome change_account(Database& db, const User& by, const Account& as_read, const Account& account,
                       bool& took_in_others);
// `as_listed` is the account as the list showed it: one that another desk has changed since is refused by
// name, the field and what it holds now, and one removed meanwhile is told so.
Outcome remove_account(Database& db, const User& by, const Account& as_listed);
// The same look alone, before the question, as every list looks.
Outcome may_remove_account(Database& db, const Account& as_listed);
Outcome may_keep_accounts(Database& db, const User& user);
