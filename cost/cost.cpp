#include "cost/cost.h"

#include "cost/customers/customer_chooser.h"
#include "cost/payable/payable.h"
#include "cost/receivable/receivable.h"
#include "cost/reports/finance_totals.h"
#include "runtime/datawindow/catalog.h"

void register_cost() {
    register_data_objects(":/cost");
    cost::register_customer_chooser();
    cost::register_receivable_windows();
    cost::register_payable_windows();
    cost::register_finance_totals();
}
