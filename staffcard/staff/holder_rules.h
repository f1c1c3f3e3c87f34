#pragma once

#include "runtime/datawindow/data_store.h"
#include "staffcard/photos/photo_owner.h"

// The staff register. `holder` is a row of `holder_record`.
namespace staffcard {

// Whether a card, of any status, was ever issued under the holder's stored id. That id is all that ties the
// card to its holder, who then keeps it and stays in the register.
bool has_cards(Database& db, const Row& holder);

// Writes the holder that `form` holds, or the deletion of the one it held.
Outcome save_holder(Database& db, DataStore& form);
Outcome may_delete_holder(Database& db, const Row& holder);
// Fails when another desk has meanwhile deleted that holder, or given it another id.
Outcome is_still_registered(Database& db, const Row& holder);

// Nothing while `table` has rows; otherwise where under 基础资料 the `window` that fills it is.
QString where_filled(Database& db, const QString& table, const QString& window);

bool is_holder_in_service(const Value& status);
// Leaves the cards alone, and says in `has_live_card` whether one is still to be returned.
Outcome quit_holder(Database& db, const Row& holder, bool& has_live_card);

// A holder's photograph is kept with the driver of the same number. Both registers count from 000001, so
// that driver is the holder only when the name is the same too.
PhotoOwner photo_owner_of_holder(const Row& holder);

}  // namespace staffcard
