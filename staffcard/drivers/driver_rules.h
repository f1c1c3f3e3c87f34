#pragma once

#include "host/words/drivers.h"
#include "runtime/datawindow/data_store.h"

namespace staffcard {

// One above the greatest code. It is only a proposal: the save checks it again.
QString wf_getno(Database& db);

// Writes the driver that `form` holds, or the deletion of the one it held. His wage items follow a changed
// code, name or department; a new driver, or one who has none, gets a row of them, all zero. A driver keeps
// his name, and stays in the register, while a trip, leave or overtime of his waits for its wages. No two
// drivers share a name, and none takes a name that trips, leave, overtime or settlement lines of another
// still carry. Nor does a driver come back into service, or anew, with wage items that no settlement could
// keep. A refusal stands in the field that it refuses.
Outcome save_driver(Database& db, DataStore& form);
// Deletes that row of `list` and writes the deletion, on the same terms. A refusal puts the row back.
Outcome delete_driver(Database& db, DataStore& list, int row);

Outcome not_in_service(const QString& name);
// The driver as the form shows him, found by the key of his row.
Outcome quit_driver(Database& db, const Row& shown);

}  // namespace staffcard
