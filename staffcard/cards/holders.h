#pragma once

#include "runtime/database/database.h"

namespace staffcard {

enum class HolderId { highest, next };

// Six digits. Without any holder both are "000001".
QString wf_get_maxuserid(Database& db, HolderId which);

// Copies a holder's changed department and category onto the live cards, and says in `changes` what it
// changed. A null id is left alone, and so is a card that has none. The outcome is for report_steps().
Outcome wf_update_deptid(Database& db, const QString& userid, const Value& deptid, const Value& userkindid,
                         QString& changes);

}  // namespace staffcard
