/*
 * Describes each kind of master data, with the columns that must be unique and the holds that
 * protect its rows, and saves the edits to one kind. The master data window picks a kind by its
 * position in the table, then passes that same entry to the checks and to the save. A save goes
 * through the user's right, the holds and the write, in that order.
 */
#include "app/master_data/master_tables.h"

#include "app/master_data/party_holds.h"
#include "app/master_data/stock_holds.h"
#include "host/session/accounts.h"
#include "host/templates/unique_rows.h"
#include "host/words/bills.h"

namespace {

// The small lists share one data object and one column, `word`; `kind` alone tells them apart,
// both when the window retrieves and when it saves.
MasterTable word_list(const QString& caption, const QString& kind) {
    return {caption, "dw_master_words", {"word"}, {}, kind};
}

// A trip finds its vehicle by plate to send it out and bring it back.
const Holds vehicle_holds{unaudited("车牌号码", "派车单", "vx_car_Vehicle_management", "cp")};

// Receivables are looked up by code and by name, the other documents by name alone. Changing just
// purchase_no therefore meets only the first hold, while deleting the row meets them all.
const Holds customer_holds{
    unsettled_receivables("purchase_no", "khcode"),
    unsettled_receivables("purchase_company", "company"),
    unaudited("purchase_company", "订单", "vx_car_sendplan_main", "chartered_company"),
    unaudited("purchase_company", "结算单", "vx_finance_receivable_main"),
    goods_in_stock("purchase_company", "客户名称"),
    unaudited("purchase_company", "入库单", "vx_boutique_storage_main", "supplier_name"),
    unaudited("purchase_company", "出库单", "vx_boutique_storage_main_xs", "supplier_name"),
};

// The holds are all on the name, so a change to 单位编号 alone is not held up.
const Holds unit_holds{
    unsettled_payables("车属单位", bill_type::freight_payable),
    unaudited("车属单位", "派车单", "vx_car_Vehicle_management", "unit"),
    unaudited("车属单位", "结算单", "vx_finance_payable_main"),
    // A trip, and so its freight bill, takes the name from its vehicle.
    {"车属单位", "select 车牌号码 from table_车辆登记表 where 车属单位 = ?", "名下还有车辆"},
};

// A null checkstates counts as unaudited, thanks to coalesce. The query selects the trip's number
// because the refusal shows the first value it returns.
const Holds gas_station_holds{
    unsettled_payables("gas_station", bill_type::fuel_payable),
    {"gas_station",
     "select t.yw_code from vx_car_gas_register g join vx_car_Vehicle_management t on t.yw_code = g.yw_code "
     "where g.gas_station = ? and g.settlekind = '定点加油' and coalesce(t.checkstates, '') <> 'Y'",
     "还有未审核的定点加油记录"},
    unaudited("gas_station", "结算单", "vx_gas_payable_main"),
};

// A trip's audit charges the cards that its fuel and road-card rows name by number.
const Holds fuel_card_holds{
    {"fuel_card",
     "select t.yw_code from vx_car_gas_register g join vx_car_Vehicle_management t on t.yw_code = g.yw_code "
     "where g.gas_code = ? and g.settlekind = '油卡加油' and coalesce(t.checkstates, '') <> 'Y'",
     "还有未审核的油卡加油记录"},
};

// Unlike the fuel card's query, this has no settlekind to filter by: any use of the card on an
// unaudited trip holds it.
const Holds road_card_holds{
    {"code",
     "select t.yw_code from vx_car_roadcard_use u join vx_car_Vehicle_management t on t.yw_code = u.yw_code "
     "where u.roadcode = ? and coalesce(t.checkstates, '') <> 'Y'",
     "还有未审核的路卡记录"},
};

// The bill type keeps repair bills holding the shop even if a gas station has the same name, while
// that station's fuel bills do not hold it.
const Holds repair_shop_holds{
    unsettled_payables("repair", bill_type::repair_payable),
    unaudited("repair", "结算单", "vx_repair_payable_main"),
};

const Holds supplier_holds{
    unsettled_payables("supplier", bill_type::parts_payable),
    unaudited("supplier", "结算单", "vx_partssale_payable_main"),
};

}  // namespace

// The window uses a row's position here as its index and opens on the first. A kind without holds
// can be changed or deleted freely, as far as holds go. 配件库存 lets one pjbm recur under different
// `ck`, but not twice under the same one.
const std::vector<MasterTable>& master_tables() {
    static const std::vector<MasterTable> tables{
        {"车辆", "dw_master_vehicles", {"车牌号码"}, vehicle_holds},
        {"客户", "dw_master_customers", {"purchase_no", "purchase_company"}, customer_holds},
        {"车队与单位", "dw_master_units", {"单位编号", "车属单位"}, unit_holds},
        {"运输路线", "dw_master_routes", {"driverline"}},
        {"车型", "dw_master_vehicle_types", {"type"}},
        {"加油站", "dw_master_gas_stations", {"gas_no", "gas_station"}, gas_station_holds},
        {"修理厂", "dw_master_repair_shops", {"repairid", "repair"}, repair_shop_holds},
        {"供应商", "dw_master_suppliers", {"id", "supplier"}, supplier_holds},
        {"油卡", "dw_master_fuel_cards", {"fuel_card"}, fuel_card_holds},
        {"路卡", "dw_master_road_cards", {"code"}, road_card_holds},
        {"仓库", "dw_master_warehouses", {"mc"}, warehouse_holds()},
        {"配件目录", "dw_master_parts", {"配件编码"}, part_holds()},
        {"配件供货商", "dw_master_parts_suppliers", {"gys_type", "gys_name"}, parts_supplier_holds()},
        {.caption = "配件库存",
         .data_object = "dw_master_part_balances",
         .unique_columns = {"pjbm"},
         .unique_within = "ck"},
        word_list("付款方式", "pay"),
        word_list("乘务员", "steward"),
        word_list("油料编号", "oil_no"),
        word_list("违章项目", "illegal_item"),
        word_list("事故责任", "accident"),
        word_list("地点", "drive_place"),
        {"收入项目", "dw_other_income_info", {"income"}},
        {"支出项目", "dw_other_expenditure_info", {"expenditure"}},
    };
    return tables;
}

Outcome may_change_master_data(Database& db, const User& user) {
    return may_keep_master_data(db, user.id) ? done() : refusal("提示", "你没有修改基础资料的权限");
}

Outcome store_master_data(Database& db, const User& user, const MasterTable& table, DataStore& rows) {
    return db.transact([&] {
        // The window asked this on opening, but the right may have been withdrawn since.
        if (const Outcome allowed = may_change_master_data(db, user); !allowed) return allowed;
        // Must come before the write: the check compares the stored values with the edited ones,
        // and after the write it would find no difference.
        if (const Outcome free = check_holds(db, table.holds, rows); !free) return free;
        // 付款方式 gives kind = pay as its scope; 车辆 gives no fields.
        const Fields scope = table.word_kind.isEmpty() ? Fields() : Fields{{"kind", table.word_kind}};
        return write_unique_rows(db, rows, table.unique_columns, scope, table.unique_within);
    });
}
