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

// Why the books do not pair the number that a card carries with the holder that it carries: the number is
// another holder's, or nobody's. Empty where they pair.
QString unpaired_card(Database& db, const QString& cardno, const QString& userid);

}  // namespace staffcard
