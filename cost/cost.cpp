/*
 * Registers what the cost module offers: first the data objects under the resource path :/cost,
 * then the windows, one call for each group. A group added to the module needs its own call here
 * to be registered along with the others.
 */
#include "cost/cost.h"

#include "cost/advances/advances.h"
#include "cost/fees/fee_windows.h"
#include "cost/parties/parties.h"
#include "cost/payable/payable.h"
#include "cost/receivable/receivable.h"
#include "cost/reports/finance_reports.h"
#include "cost/sundries/sundries.h"
#include "runtime/datawindow/catalog.h"

void register_cost() {
    register_data_objects(":/cost");
    cost::register_customer_chooser();
    cost::register_creditor_chooser();
    cost::register_receivable_windows();
    cost::register_payable_windows();
    cost::register_fee_documents();
    cost::register_fee_finders();
    cost::register_advance_forms();
    cost::register_advance_lists();
    cost::register_prepayment_windows();
    cost::register_sundry_windows();
    cost::register_finance_totals();
    cost::register_dealings_reports();
}
