#pragma once

#include "accessory/documents/stock_rules.h"
#include "accessory/returns/return_rules.h"
#include "host/session/numbering.h"

// The goods that customers keep in our warehouses. Their only record is the ledger vx_boutique_stock_info,
// which is only ever appended to: a balance is the sum of its rows, and may fall below zero.
namespace accessory {

// All that tells goods-out from goods-in.
struct GoodsMovement {
    QString title;
    QString stem;  // Of the names of its windows and data objects.
    QString prefix;
    StockTables tables;
    int sign;  // Of what an audit adds to the stock.
    // Other kinds of document under the same prefix.
    std::vector<NumberedIn> shared_with = {};
};

inline const GoodsMovement goods_in{
    "采购入库",
    "car_boutique_cg_storage",
    "JPC",
    {"vx_boutique_storage_main", "vx_boutique_storage_detail", "客户", cost::customer_table, true},
    +1,
    {return_tables.header}};
inline const GoodsMovement goods_out{
    "销售出库",
    "car_boutique_xs_storage",
    "XSC",
    {"vx_boutique_storage_main_xs", "vx_boutique_storage_detail_xs", "客户", cost::customer_table, true},
    -1};

Outcome audit_goods(Database& db, const GoodsMovement& movement, const User& user, const QString& number);
Outcome reverse_goods(Database& db, const GoodsMovement& movement, const User& user, const QString& number);

}  // namespace accessory
