#pragma once

namespace cost {

// w_company_data_query, which closes with a customer's code.
void register_customer_chooser();

}  // namespace cost
