#pragma once

#include "host/session/session.h"

// Users, their passwords and their one right. Passwords are stored only as Argon2id hashes.

struct Account {
    User user;
    bool keeps_master_data = false;
    QString password;  // When an account is changed, empty keeps the old one.
};

// The fields of an account as its refusals name them, for the lines of a dialog to stand for.
namespace account_field {
inline const Outcome::Place userid{"tuser", "userid"}, name{"tuser", "username"}, operid{"tuser", "operid"},
    password{"tuser", "password"}, old_password{"tuser", "old_password"};
}  // namespace account_field

bool has_users(Database& db);
// Nothing for an unknown user or a wrong password.
std::optional<User> authenticate(Database& db, const QString& userid, const QString& password);
bool may_keep_master_data(Database& db, const QString& userid);

// Only while there is no user at all.
Outcome create_first_administrator(Database& db, const Account& account);
Outcome change_own_password(Database& db, const User& user, const QString& old_password,
                            const QString& new_password);

// For administrators only. None of them can leave the office without an administrator.
Outcome add_account(Database& db, const User& by, const Account& account);
Outcome change_account(Database& db, const User& by, const Account& account);
Outcome remove_account(Database& db, const User& by, const QString& userid);
Outcome may_keep_accounts(Database& db, const User& user);
