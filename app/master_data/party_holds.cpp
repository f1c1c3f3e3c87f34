#include "app/master_data/party_holds.h"

#include "host/words/bills.h"

namespace {

// Who is owed each type of bill.
constexpr std::pair<const char*, const char*> creditors[] = {
    {bill_type::freight_payable, "select 1 from ba_car_unit_info where 车属单位 = ?"},
    {bill_type::fuel_payable, "select 1 from ba_car_gasstation_info where gas_station = ?"},
    {bill_type::repair_payable, "select 1 from ba_car_repair_info where repair = ?"},
    {bill_type::parts_payable, "select 1 from ba_car_supplier_info where supplier = ?"},
};

Hold unsettled(const QString& column, const QString& table, const QString& bill_column) {
    return {column,
            QString("select yw_code from %1 where %2 = ? and coalesce(settlementtype, '') <> '%3'")
                .arg(table, bill_column, settlement_type::paid),
            "还有未结清的账款"};
}

}  // namespace

Hold unsettled_receivables(const QString& column, const QString& bill_column) {
    return unsettled(column, "vx_ysgl_receivable_main", bill_column);
}

// A payable knows its party by name alone, so it holds every party of that name, unless its type shows that
// it belongs to a namesake of another kind.
Hold unsettled_payables(const QString& column, const QString& own_type) {
    Hold hold = unsettled(column, "vx_ysgl_payable_main", "company");
    for (const auto& [type, namesake] : creditors)
        if (type != own_type)
            hold.query +=
                QString(" and not (coalesce(billtype, '') = '%1' and exists (%2))").arg(type, namesake);
    return hold;
}

Hold unaudited(const QString& column, const QString& documents, const QString& table,
               const QString& party_column) {
    return {column,
            "select yw_code from " + table + " where " + party_column +
                " = ? and coalesce(checkstates, '') <> 'Y'",
            "还有未审核的" + documents};
}
