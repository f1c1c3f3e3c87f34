#pragma once

#include "runtime/database/database.h"

// Who sits at this desk, and how the desk is set up.

struct User {
    QString id;  // What is typed to sign in.
    QString name;
    QString operid;  // At most four characters, because it goes into document numbers.
    bool is_admin = false;
};

// Fills the globals below from the user, the database and the settings file.
void start_session(const User& user);
const User& current_user();

inline QString gs_user, gs_userid, gs_operid, gs_opername;
inline const QString gs_softname = "transport-office";  // The application's name in sys_right.
inline QString gs_company;

// From the settings file.
inline const QString settings_file = "settings.ini";
inline QString gs_currentpath;  // Where the desk keeps files of its own.
inline QString gs_picpath;      // Where choosing a picture starts.
inline int gi_port = 1;         // Of the card reader.
inline int gl_maxage = 60;
inline bool gb_debug = false;

struct n_global {
    QString gs_appname = "运输业务管理系统";
};
inline const n_global gvar;

struct n_func {
    DateTime f_get_sysdatetime() const { return sqlca().now(); }
};
inline const n_func gfunc;

// The company line at the head of a print.
QString gf_zgs();
