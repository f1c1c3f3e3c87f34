#include "tests/support/killed_copy.h"

#include <gtest/gtest.h>

#include <QThread>

void kill_at_commit(QProcess& copy, BadNetwork& network, Database& db, bool stored) {
    for (int waited = 0; !network.has_struck() && waited < 60'000; waited += 20) QThread::msleep(20);
    const bool struck = network.has_struck();
    for (int waited = 0; stored && waited < 10'000; waited += 20) {
        if (db.scalar("select count(*) from pg_stat_activity where datname = current_database() and "
                      "backend_xid is not null and pid <> pg_backend_pid()")
                .integer() == 0)
            break;
        QThread::msleep(20);
    }
    copy.kill();
    copy.waitForFinished(60'000);
    EXPECT_TRUE(struck) << copy.readAll().toStdString();
    EXPECT_EQ(copy.exitStatus(), QProcess::CrashExit);
}
