#pragma once

#include <QProcess>
#include <memory>

#include "runtime/database/database.h"
#include "tests/support/bad_network.h"

// Another copy of the program, as a child process that runs the test now running, with `asked` in the
// environment variable `variable`, one value a line: the copy's test finds it there and does what it asks.
std::unique_ptr<QProcess> start_copy_of_this_test(
    const QString& variable, const QStringList& asked,
    QProcess::ProcessChannelMode channels = QProcess::SeparateChannels);

// Kills `copy`, a copy of the program that the test started, with SIGKILL once the commit at which `network`
// is to fail is on its way, and the server, if it hears it (`stored`), has stored it; `db` looks at the
// server directly. The copy's own words are told where the commit never came.
void kill_at_commit(QProcess& copy, BadNetwork& network, Database& db, bool stored);
