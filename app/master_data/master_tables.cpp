#include "app/master_data/master_tables.h"

#include "host/session/accounts.h"
#include "host/templates/unique_rows.h"

namespace {

MasterTable word_list(const QString& caption, const QString& kind) {
    return {caption, "dw_master_words", {"word"}, kind};
}

}  // namespace

const std::vector<MasterTable>& master_tables() {
    static const std::vector<MasterTable> tables{
        {"车辆", "dw_master_vehicles", {"车牌号码"}},
        {"客户", "dw_master_customers", {"purchase_no", "purchase_company"}},
        {"车队与单位", "dw_master_units", {"单位编号", "车属单位"}},
        {"运输路线", "dw_master_routes", {"driverline"}},
        {"车型", "dw_master_vehicle_types", {"type"}},
        {"加油站", "dw_master_gas_stations", {"gas_no", "gas_station"}},
        {"修理厂", "dw_master_repair_shops", {"repairid", "repair"}},
        {"供应商", "dw_master_suppliers", {"id", "supplier"}},
        {"油卡", "dw_master_fuel_cards", {"fuel_card"}},
        {"路卡", "dw_master_road_cards", {"code"}},
        word_list("付款方式", "pay"),
        word_list("乘务员", "steward"),
        word_list("油料编号", "oil_no"),
        word_list("违章项目", "illegal_item"),
        word_list("事故责任", "accident"),
        word_list("地点", "drive_place"),
    };
    return tables;
}

Outcome may_change_master_data(Database& db, const User& user) {
    return may_keep_master_data(db, user.id) ? done() : refusal("提示", "你没有修改基础资料的权限");
}

Outcome store_master_data(Database& db, const User& user, const MasterTable& table, DataStore& rows) {
    return db.transact([&] {
        if (const Outcome allowed = may_change_master_data(db, user); !allowed) return allowed;
        const Fields scope = table.word_kind.isEmpty() ? Fields() : Fields{{"kind", table.word_kind}};
        return write_unique_rows(db, rows, table.unique_columns, scope);
    });
}
