#pragma once

#include "cost/bases/structures.h"
#include "runtime/database/database.h"

// Whom the company deals with, and how a document comes to name one of them.
namespace cost {

struct PartyTable {
    QString table;
    QString code, name, address;
};

inline const PartyTable customer_table{"ba_car_purchase_info", "purchase_No", "purchase_company",
                                       "purchase_place"};

// A kind of counterparty that the company may owe money to.
struct CreditorKind {
    QString choose_type;
    QString caption;
    QString data_object;
    PartyTable master;
};

inline const std::vector<CreditorKind> creditor_kinds{
    {choose_type::fleet,
     "运费结算单位",
     "ddw_car_unit_chedui_query",
     {"ba_car_unit_info", "单位编号", "车属单位", "地址"}},
    {choose_type::parts_supplier,
     "配件采购供货商",
     "dw_car_supplier_info",
     {"ba_car_supplier_info", "id", "supplier", "address"}},
    {choose_type::gas_station,
     "加油费结算单位",
     "dw_car_gasstation_info",
     {"ba_car_gasstation_info", "gas_no", "gas_station", "gas_address"}},
    {choose_type::repair_shop,
     "汽车修理厂",
     "ddw_repair_info_choose",
     {"ba_car_repair_info", "repairid", "repair", "repairaddress"}},
};

struct Party {
    PartyTable master;
    QString code, name, address;
};

// With empty texts when nobody has that code.
Party stored_party(Database& db, const PartyTable& master, const QString& code);

// Those that a code typed by hand may name: customers, or creditors of every kind.
std::vector<Party> parties_with_code(Database& db, bool customers, const QString& code);
// The customers that a name, or a code, typed by hand may name.
std::vector<Party> customers_called(Database& db, const QString& name_or_code);
// Tells the clerk why what he typed into `field` names no single party: nobody has it `by` (编号,
// 名称或编号), or `named` parties do. `button` is the chooser's, and `list` where the parties are filled.
void tell_no_single_party(const QString& field, const QString& party, const QString& by, const QString& typed,
                          size_t named, const QString& button, const QString& list);

// Each opens its chooser, and gives nothing when that is cancelled. `typed` is what the clerk has begun to
// type into a field that opens the chooser.
std::optional<Party> choose_customer(const QString& typed = {});
std::optional<Party> choose_creditor();

// w_company_data_query, which closes with a customer's code.
void register_customer_chooser();
// w_company_chedui_data_query, which closes with a str_win_open_choose.
void register_creditor_chooser();

}  // namespace cost
