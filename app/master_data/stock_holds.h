#pragma once

#include "app/master_data/holds.h"

// The balances of goods are grouped by the names of warehouse and customer, so a new name would split them.
// `ledger_column` is where the stock ledger has the name.
Hold goods_in_stock(const QString& column, const QString& ledger_column);

Holds warehouse_holds();
Holds part_holds();
Holds parts_supplier_holds();
