/*
 * Two database lookups that answer with a fallback, the workstation's clock or an empty string,
 * when the query throws an Error.
 */
#include "staffcard/common/lookups.h"

#include "runtime/value/clock.h"

DateTime gf_getsqltime(Database& db) {
    try {
        return db.now();
    } catch (const Error&) {
        return workstation_now();
    }
}

QString gf_get_deptname(const QString& deptid, Database& db) {
    try {
        return db.scalar("select deptname from BA_depart where deptid = ?", {deptid}).text();
    } catch (const Error&) {
        return {};
    }
}
