/*
 * Runs the current test again in a child process and kills that child around a commit, so that a
 * test can see what a crash leaves behind. The two share only the environment variable and the
 * child's output.
 */
#include "tests/support/killed_copy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

std::unique_ptr<QProcess> start_copy_of_this_test(const QString& variable, const QStringList& asked,
                                                  QProcess::ProcessChannelMode channels) {
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, asked.join('\n'));
    copy->setProcessEnvironment(environment);
    copy->setProcessChannelMode(channels);
    // Null outside a running test, so this must be called from within one.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    copy->start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    return copy;
}

void kill_at_commit(QProcess& copy, BadNetwork& network, Database& db, bool stored) {
    for (int waited = 0; !network.has_struck() && waited < 60'000; waited += 20) QThread::msleep(20);
    const bool struck = network.has_struck();
    for (int waited = 0; stored && waited < 10'000; waited += 20) {
        // A session holds a transaction id from its first write until its transaction ends; none
        // left means the commit is through.
        if (db.scalar("select count(*) from pg_stat_activity where datname = current_database() and "
                      "backend_xid is not null and pid <> pg_backend_pid()")
                .integer() == 0)
            break;
        QThread::msleep(20);
    }
    // Killed even if the commit never came, so that no child outlives the test and its output is
    // complete.
    copy.kill();
    copy.waitForFinished(60'000);
    EXPECT_TRUE(struck) << copy.readAll().toStdString();
    // A copy that ended by itself before the kill fails here.
    EXPECT_EQ(copy.exitStatus(), QProcess::CrashExit);
}
