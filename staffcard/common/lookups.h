#pragma once

#include "runtime/database/database.h"

// The server's time; this desk's when the server cannot be asked.
DateTime gf_getsqltime(Database& db = sqlca());

// Empty when there is no such department, or the database cannot be asked.
QString gf_get_deptname(const QString& deptid, Database& db = sqlca());
