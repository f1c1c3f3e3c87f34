/*
 * Offers the registration calls for the fee documents and their finders.
 */
#pragma once

namespace cost {

void register_fee_documents();
void register_fee_finders();

}  // namespace cost
