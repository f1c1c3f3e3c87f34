#pragma once

#include <QProcess>

#include "runtime/database/database.h"
#include "tests/support/bad_network.h"

// Kills `copy`, a copy of the program that the test started, with SIGKILL once the commit at which `network`
// is to fail is on its way, and the server, if it hears it (`stored`), has stored it; `db` looks at the
// server directly. The copy's own words are told where the commit never came.
void kill_at_commit(QProcess& copy, BadNetwork& network, Database& db, bool stored);
